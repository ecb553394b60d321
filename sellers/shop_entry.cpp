#include "sellers/shop_entry.h"

#include "text/marker_cursor.h"
#include "text/marker_search.h"

namespace velmora {

namespace {

Text const& EntryDelimiter()
{
    return "大图模式增加"_gbk;
}

Text const& MallIconMarker()
{
    return "商城店铺icon"_gbk;
}

constexpr std::string_view TitleMarker = "<dt>";
// href=" up to the byte before class (the closing quote is left out).
constexpr FieldRule AddressRule {"href=", 6, "class", 1};
constexpr std::string_view TagEndMarker = ">";
constexpr FieldRule ShopNicknameRule {">", 1, "<", 0};
constexpr std::string_view CellMarker = "<td>";
constexpr FieldRule LocationRule {"<p>", 3, "</p>", 0};
// data-rank=" up to the byte before href (the closing quote is left out).
constexpr FieldRule CreditRule {"data-rank=", 11, "href", 1};

}

std::optional<std::string_view> ShopEntryScanner::Next()
{
    if (m_done || m_yielded >= m_max_entries)
        return std::nullopt;
    auto delimiter = FindMarker(m_region, EntryDelimiter(), m_search_start);
    if (!delimiter) {
        m_done = true;
        return std::nullopt;
    }
    ++m_yielded;
    std::size_t const begin = *delimiter + ShopEntryBeginOffset;
    auto next = FindMarker(m_region, EntryDelimiter(), begin);
    // The byte before the next delimiter, or the region's last byte, is left out.
    std::size_t const end = next ? *next - 1 : m_region.size() - 1;
    m_search_start = end;
    if (end <= begin)
        return std::string_view {};
    return m_region.substr(begin, end - begin);
}

bool HasMallIcon(std::string_view entry)
{
    return ContainsMarker(entry, MallIconMarker());
}

std::optional<ShopEntry> CutShopEntry(std::string_view entry, std::string_view rating_host)
{
    // Each marker is searched from the one before it; a missing one loses the cursor's place,
    // which empties every field after it.
    MarkerCursor cursor(entry, 0, MissingMarker::LosesPlace);
    if (!cursor.SkipTo(TitleMarker, 0))
        return std::nullopt;
    Text const rating_link = "http://" + Text(rating_host) + "/";

    ShopEntry cut;
    cut.shop_address = cursor.CutField(AddressRule);
    cursor.SkipPast(TagEndMarker);
    cursor.SkipTo(rating_link, 0);
    cut.nickname = cursor.CutField(ShopNicknameRule);
    cursor.SkipTo(CellMarker, 0);
    cut.location = cursor.CutField(LocationRule);
    cut.credit_value = cursor.CutField(CreditRule);
    return cut;
}

void ScanShopEntries(std::string_view region, std::string_view rating_host, MallIconSwitch mall_icons,
    ShopEntryHandler& handler)
{
    ShopEntryScanner scanner(region);
    while (auto entry = scanner.Next()) {
        if (mall_icons == MallIconSwitch::On && HasMallIcon(*entry) && handler.PassesOverMallShop())
            continue;
        auto cut = CutShopEntry(*entry, rating_host);
        if (!cut)
            return;
        handler.Take(*cut);
    }
}

}
