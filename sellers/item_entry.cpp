/*
 * Splits a block of search results into item entries and cuts each entry's fields in one of two
 * layouts, list or enlarged. Each FieldRule names a start marker, the offset from that marker's
 * first byte where the field begins, an end marker, and how many bytes before the end marker are
 * dropped. Fields are cut in order, each searched from where the previous cut left the cursor.
 */
#include "sellers/item_entry.h"

#include "text/marker_cursor.h"
#include "text/marker_search.h"

namespace velmora {

namespace {

// href="…"target: the link begins after href=" and its closing quote is dropped.
constexpr FieldRule ItemLinkRule {"href", 6, "target", 1};
// The nickname is the text between the next ">" and the "<" after it.
constexpr FieldRule ItemNicknameRule {">", 1, "<", 0};

// List layout.
constexpr FieldRule ListTitleRule {"title", 7, ">", 1};
constexpr FieldRule ListLocationRule {"place", 7, "<", 0};
constexpr std::string_view ListSellerMarker = "seller";
constexpr std::size_t ListSellerLinkSearchOffset = 5;
constexpr FieldRule ListSellerLinkRule {"href", 6, "target", 1};

// Enlarged layout.
constexpr FieldRule EnlargedTitleRule {"title", 7, "\"", 0};
constexpr FieldRule EnlargedLocationRule {"\"loc\"", 6, "<", 0};
// The word seller and the ten bytes after it: seller"><ahref="
constexpr FieldRule EnlargedSellerLinkRule {"seller", 16, "target", 1};

}

std::optional<std::string_view> ItemEntryScanner::Next()
{
    // At most m_max_entries entries are yielded; once the cap is reached or no marker remains,
    // every later call gives nullopt.
    if (m_done || m_yielded >= m_max_entries)
        return std::nullopt;
    auto marker = FindMarker(m_block, ItemEntryMarker, m_position);
    if (!marker) {
        m_done = true;
        return std::nullopt;
    }
    ++m_yielded;
    std::size_t begin = *marker + ItemEntryMarker.size();
    // The entry runs from just after its marker to the next marker; the last entry runs to the end
    // of the block.
    auto next = FindMarker(m_block, ItemEntryMarker, begin);
    if (!next) {
        m_done = true;
        return m_block.substr(begin);
    }
    // The next search starts on the byte before the next marker.
    m_position = *next - 1;
    return m_block.substr(begin, *next - begin);
}

ItemEntry CutListItemEntry(std::string_view entry)
{
    MarkerCursor cursor(entry);
    ItemEntry cut;
    cut.item_link = cursor.CutField(ItemLinkRule);
    cut.title = cursor.CutField(ListTitleRule);
    cut.location = cursor.CutField(ListLocationRule);
    // The seller link's "href" is searched from the seller marker on, not from just after the
    // location.
    cursor.SkipTo(ListSellerMarker, ListSellerLinkSearchOffset);
    cut.seller_link = cursor.CutField(ListSellerLinkRule);
    cut.nickname = cursor.CutField(ItemNicknameRule);
    return cut;
}

ItemEntry CutEnlargedItemEntry(std::string_view entry)
{
    MarkerCursor cursor(entry);
    ItemEntry cut;
    cut.item_link = cursor.CutField(ItemLinkRule);
    cut.title = cursor.CutField(EnlargedTitleRule);
    cut.location = cursor.CutField(EnlargedLocationRule);
    // In this layout the seller rule starts at the word seller itself, so no separate skip is
    // needed.
    cut.seller_link = cursor.CutField(EnlargedSellerLinkRule);
    cut.nickname = cursor.CutField(ItemNicknameRule);
    return cut;
}

}
