// How many credit levels the marketplace has, and how many level boxes the credit panel
// 分组框5 holds for them.
#pragma once

namespace velmora {

// The credit levels are numbered 1 to 20: five each of hearts, blue diamonds, crowns and
// supreme crowns.
constexpr int HighestCreditLevel = 20;

// The level boxes carry the tags 1 to 21: one box for each level, tagged with its number, and
// the extra box 选择框0, tagged one past the highest level.
constexpr int CreditLevelBoxCount = HighestCreditLevel + 1;

}
