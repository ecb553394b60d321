#include "buyers/nickname_scanner.h"

#include "text/spaces.h"

namespace velmora {

namespace {

constexpr std::string_view NicknameMarker = "displayUserNick";
// The marker and the three bytes ":" after it.
constexpr std::size_t NicknameOffset = 18;

// Seller rating pages end a nickname before the comma and the closing quote before it; item
// rating pages before the next quote.
constexpr std::string_view CommaEnd = ",";
constexpr std::size_t ClosingQuote = 1;
constexpr std::string_view QuoteEnd = "\"";

}

NicknameScanner::NicknameScanner(std::string_view page_text, NicknameEnd end, int cut_limit)
    : m_cursor(page_text)
    , m_nickname_end(end)
    , m_cut_limit(cut_limit)
{
}

std::optional<Text> NicknameScanner::Next()
{
    if (m_end != ScanEnd::NotYet)
        return std::nullopt;
    if (m_cuts_made >= m_cut_limit) {
        m_end = ScanEnd::CutLimitReached;
        return std::nullopt;
    }
    ++m_cuts_made;
    if (!m_cursor.SkipTo(NicknameMarker, NicknameOffset)) {
        m_end = ScanEnd::MarkerRanOut;
        return std::nullopt;
    }
    Text nickname
        = TrimSpaces(m_nickname_end == NicknameEnd::BeforeQuote ? m_cursor.CutUpTo(QuoteEnd)
                                                                : m_cursor.CutUpTo(CommaEnd, ClosingQuote));
    if (nickname.empty()) {
        m_end = ScanEnd::EmptyNickname;
        return std::nullopt;
    }
    return nickname;
}

}
