/*
 * Matches a typed --category value against the category labels in three rounds. First it looks for
 * a whole label in any letter case, then for a group heading, then for any label containing the
 * text.
 */
#include "cli/category_option.h"

#include "sellers/category_texts.h"
#include "text/letter_case.h"

namespace velmora::cli {

namespace {

constexpr std::string_view AllCategoriesLabel = "所有类目";

} // namespace

std::vector<std::string> CategoryLabels()
{
    std::vector<std::string> labels {std::string(AllCategoriesLabel)};
    for (CategoryRow const& row : CategoryTable())
        labels.emplace_back(row.name);
    return labels;
}

CategoryChoice ChooseCategory(std::string_view typed)
{
    // An empty value chooses nothing and offers nothing.
    if (typed.empty())
        return {};
    for (std::string const& label : CategoryLabels()) {
        if (EqualsIgnoringCase(label, typed))
            return {label, {}};
    }
    CategoryChoice choice;
    for (CategoryRow const& row : CategoryTable()) {
        if (EqualsIgnoringCase(row.group_heading, typed))
            choice.candidates.emplace_back(row.name);
    }
    if (!choice.candidates.empty())
        return choice;
    for (CategoryRow const& row : CategoryTable()) {
        if (ContainsIgnoringCase(row.name, typed))
            choice.candidates.emplace_back(row.name);
    }
    // A label is chosen only when exactly one label contains the text. Two or more stay as
    // candidates, and none leaves both the label and the candidates empty.
    if (choice.candidates.size() == 1) {
        choice.label = choice.candidates.front();
        choice.candidates.clear();
    }
    return choice;
}

} // namespace velmora::cli
