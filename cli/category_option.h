// Which of the shop search's category labels a --category value names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct CategoryChoice {
    std::string label; // UTF-8, as the category box shows it; empty when none was chosen
    std::vector<std::string> candidates; // when none was chosen: the labels it could mean
};

// The label typed, with its ASCII letters in any case ("mp3/mp4/ipod/录音笔"), or the one label
// that contains the text ("女装" is "女装/女士精品"); "所有类目" stands for every category. A
// group heading ("3C数码") chooses nothing and offers the group's labels; a text in several
// labels offers those.
CategoryChoice ChooseCategory(std::string_view typed);

// "所有类目" and every label, in the order of the category box.
std::vector<std::string> CategoryLabels();

} // namespace velmora::cli
