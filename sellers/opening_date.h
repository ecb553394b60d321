// The shop's opening date as a credit page and a shop page write it.
#pragma once

#include "text/gbk.h"

#include <cstddef>
#include <string_view>

namespace velmora {

// The text between the "</span>" that follows the first label 创店时间 at or after from and
// the next "<"; empty when a marker is missing. Untrimmed, as the page writes it.
Text CutOpeningDate(std::string_view page, std::size_t from = 0);

}
