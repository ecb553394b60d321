/*
 * Turns the space-separated CategoryChoices into the category box's entries. It also maps a chosen
 * entry to the cat and rootCat ids of the shop search host's category link block. The ids come
 * from the last href= that ends before the text's first occurrence. ResolveCategory stores both
 * ids in the collection state, as empty texts when nothing is found.
 */
#include "sellers/category_box.h"

#include "sellers/category_texts.h"
#include "text/marker_search.h"
#include "text/text_between.h"

namespace velmora {

namespace {

constexpr std::string_view LinkStart = "href=";

// The last "href=" (exact case) that ends at or before limit.
std::optional<std::size_t> FindLastLinkStart(std::string_view block, std::size_t limit)
{
    std::optional<std::size_t> last;
    std::size_t from = 0;
    // Every "href=" is scanned in order and the last whose marker ends by limit is kept. A marker
    // that starts before limit but runs past it does not count.
    while (auto found = FindMarker(block, LinkStart, from)) {
        if (*found + LinkStart.size() > limit)
            break;
        last = found;
        from = *found + LinkStart.size();
    }
    return last;
}

}

std::vector<Text> CategoryBoxEntries()
{
    std::vector<Text> entries;
    std::string_view choices = CategoryChoices();
    while (true) {
        // When no blank is left, the rest is the last entry. Two blanks in a row give an empty
        // entry.
        auto blank = choices.find(' ');
        entries.emplace_back(choices.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        choices.remove_prefix(blank + 1);
    }
    return entries;
}

CategoryIds FindCategoryIds(std::string_view link_block, std::string_view category_text)
{
    // The all-categories text is answered before any search, so it never matches a link.
    if (category_text == "所有类别"_gbk)
        return {};
    auto occurrence = FindMarkerIgnoringCase(link_block, category_text);
    if (!occurrence)
        return {};
    auto link_start = FindLastLinkStart(link_block, *occurrence);
    if (!link_start)
        return {};
    // The link runs from href= up to where the category text starts, so both ids are read from
    // that link's address, each up to the next "&".
    std::string_view link = link_block.substr(*link_start, *occurrence - *link_start);
    return {TextBetween(link, "&amp;cat=", "&"), TextBetween(link, "rootCat=", "&")};
}

void ResolveCategory(CollectionState& state, Endpoints const& endpoints, Text const& category_text)
{
    auto ids = FindCategoryIds(CategoryLinkBlock(endpoints.ShopSearchHost), category_text);
    state.CategoryId = std::move(ids.category_id);
    state.RootCategoryId = std::move(ids.root_category_id);
}

}
