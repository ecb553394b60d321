// What both buyer collectors share: the tests a nickname passes before it is listed.
#pragma once

#include "collect/entry_pipeline.h"
#include "form/session.h"
#include "text/gbk.h"

namespace velmora {

enum class LongNicknames {
    Keep,
    Skip, // item ratings: a nickname of more than 20 bytes is neither listed nor remembered
};

constexpr std::size_t LongestItemRatingNickname = 20;

// Runs one nickname through the entry pipeline into the buyer list 超级列表框1: the duplicate
// test (always), the length test (item ratings), remembering the name, the mask test (a
// nickname holding "**" is never probed), the status probe and the online-only filter of
// 选择框仅在线. Every nickname that reaches the mask test is remembered in SeenNames, listed or
// not. The row shows the nickname and the status.
EntryOutcome ListBuyer(Session& session, Text const& nickname, LongNicknames long_nicknames);

}
