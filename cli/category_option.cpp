#include "cli/category_option.h"

#include "sellers/category_texts.h"
#include "text/letter_case.h"

#include <algorithm>

namespace velmora::cli {

namespace {

constexpr std::string_view AllCategoriesLabel = "所有类目";

bool EqualIgnoringAsciiCase(std::string_view first, std::string_view second)
{
    return std::ranges::equal(first, second, {}, AsciiLower, AsciiLower);
}

bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part)
{
    return !std::ranges::search(text, part, {}, AsciiLower, AsciiLower).empty();
}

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
    if (typed.empty())
        return {};
    for (std::string const& label : CategoryLabels()) {
        if (EqualIgnoringAsciiCase(label, typed))
            return {label, {}};
    }
    CategoryChoice choice;
    for (CategoryRow const& row : CategoryTable()) {
        if (EqualIgnoringAsciiCase(row.group_heading, typed))
            choice.candidates.emplace_back(row.name);
    }
    if (!choice.candidates.empty())
        return choice;
    for (CategoryRow const& row : CategoryTable()) {
        if (ContainsIgnoringAsciiCase(row.name, typed))
            choice.candidates.emplace_back(row.name);
    }
    if (choice.candidates.size() == 1) {
        choice.label = choice.candidates.front();
        choice.candidates.clear();
    }
    return choice;
}

} // namespace velmora::cli
