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

    bool PassesUnremembered(Session&) const override
    {
        return m_long_nicknames == LongNicknames::Keep || m_nickname.size() <= LongestItemRatingNickname;
    }

    bool PassesBeforeProbe(Session&) const override { return !ContainsMarker(m_nickname, MaskMarker); }

    std::optional<std::vector<Text>> RowCells(Session&, Text status) const override
    {
        return std::vector<Text> {m_nickname, std::move(status)};
    }

private:
    Text const& m_nickname;
    LongNicknames m_long_nicknames;
};

}

EntryOutcome ListBuyer(Session& session, Text const& nickname, LongNicknames long_nicknames)
{
    return ListEntry(
        session, BuyerPipelineEntry(nickname, long_nicknames), DuplicateTest::Always, Control::超级列表框1);
}

}
