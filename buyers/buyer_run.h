// What both buyer collectors share: the tests a nickname passes before it is listed.
#pragma once

#include "buyers/nickname_scanner.h"
#include "collect/entry_pipeline.h"
#include "text/gbk.h"

namespace velmora {

enum class LongNicknames {
    Keep,
    Skip, // item ratings: a nickname of more than 20 bytes is neither listed nor remembered
};

constexpr std::size_t LongestItemRatingNickname = 20;

// How a rating page's nicknames are cut.
struct RatingLayout {
    NicknameEnd nickname_end;
    int cut_limit;
    LongNicknames long_nicknames;
};

// Lists the nicknames of a rating page (spaces removed) through the entry pipeline: the
// duplicate test (always), the length test (item ratings), remembering the name, the mask test
// (a nickname holding "**" is never probed), the status probe and the online-only filter. Every nickname that
// reaches the mask test is remembered in SeenNames, listed or not. The row shows the nickname and the status.
// Returns why the scan of the page ended.
ScanEnd ListBuyers(Run& run, std::string_view page, RatingLayout const& layout);

}
