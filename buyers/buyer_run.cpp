/*
 * Turns each nickname that a NicknameScanner cuts from a rating page into a pipeline entry, so
 * that the shared entry pipeline runs its tests and writes its row. The entry supplies the length
 * test, the mask test and the row's two cells. ListBuyers drives the scanner and reports how its
 * scan ended.
 */
#include "buyers/buyer_run.h"

#include "text/marker_search.h"

namespace velmora {

namespace {

constexpr std::string_view MaskMarker = "**";

class BuyerPipelineEntry final : public PipelineEntry {
public:
    BuyerPipelineEntry(Text const& nickname, LongNicknames long_nicknames)
        : m_nickname(nickname)
        , m_long_nicknames(long_nicknames)
    {
    }

    Text const& Nickname() const override { return m_nickname; }

    bool PassesUnremembered(Run const&) const override
    {
        return m_long_nicknames == LongNicknames::Keep || m_nickname.size() <= LongestItemRatingNickname;
    }

    bool PassesBeforeProbe(Run const&) const override { return !ContainsMarker(m_nickname, MaskMarker); }

    std::optional<std::vector<Text>> RowCells(Run&, Text status) const override
    {
        return std::vector<Text> {m_nickname, std::move(status)};
    }

private:
    // This refers to the scanner's nickname of the current loop turn, so the entry must not
    // outlive the take call that receives it.
    Text const& m_nickname;
    LongNicknames m_long_nicknames;
};

}

ScanEnd ListBuyers(Run& run, std::string_view page, RatingLayout const& layout)
{
    ScanEnd end = ScanEnd::NotYet;
    EntryWalk const walk = [&layout, &end](Run&, std::string_view text, EntryTake const& take) {
        NicknameScanner scanner(text, layout.nickname_end, layout.cut_limit);
        while (auto nickname = scanner.Next())
            take(BuyerPipelineEntry(*nickname, layout.long_nicknames));
        end = scanner.End();
        // The walk always reports that more may follow; whether the page was the last is left to
        // the caller, through the returned end.
        return PageScan::MoreMayFollow;
    };
    ListPageEntries(run, page, walk, DuplicateTest::Always);
    return end;
}

}
