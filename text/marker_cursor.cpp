/*
 * Moves a position through GBK text by markers: SkipTo advances only when its marker is found,
 * CutUpTo cuts from the position without moving, and CutField chains the two. A lost cursor makes
 * Find return nothing, so every search and cut built on it fails too.
 */
#include "text/marker_cursor.h"

#include "text/cut.h"
#include "text/decimal.h"
#include "text/marker_search.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

constexpr int DecimalBase = 10;

}

std::optional<std::size_t> MarkerCursor::Find(std::string_view marker) const
{
    if (m_lost)
        return std::nullopt;
    return FindMarker(m_text, marker, m_position);
}

bool MarkerCursor::SkipTo(std::string_view marker, std::size_t offset)
{
    auto found = Find(marker);
    if (!found) {
        if (m_missing == MissingMarker::LosesPlace)
            m_lost = true;
        return false;
    }
    // The offset counts from the marker's first byte: a 9-byte marker found at 100 with offset 9
    // leaves the cursor at 109.
    m_position = *found + offset;
    return true;
}

Text MarkerCursor::CutUpTo(std::string_view end_marker, std::size_t dropped) const
{
    auto end = Find(end_marker);
    // The dropped bytes must fit between cursor and end marker: with the cursor at 10, dropped 1
    // and the end marker at 10, 10 < 11 gives the empty text.
    if (!end || *end < m_position + dropped)
        return {};
    return CutBetween(m_text, m_position, *end - dropped);
}

Text MarkerCursor::CutField(FieldRule const& rule)
{
    if (!SkipTo(rule.start_marker, rule.begin_offset))
        return {};
    return CutUpTo(rule.end_marker, rule.dropped);
}

bool MarkerCursor::Take(std::string_view expected)
{
    // The size check comes first, so substr is never asked to start past the end, where it would
    // throw.
    if (m_lost || expected.empty() || m_position > m_text.size()
        || !m_text.substr(m_position).starts_with(expected))
        return false;
    m_position += expected.size();
    return true;
}

std::optional<int> MarkerCursor::ReadNumber(std::size_t max_digits)
{
    if (AtEnd())
        return std::nullopt;
    std::string_view const rest = m_text.substr(m_position);
    std::size_t count = 0;
    int value = 0;
    while (count < rest.size() && count < max_digits && IsAsciiDigit(rest[count])) {
        value = value * DecimalBase + (rest[count] - '0');
        ++count;
    }
    // With "2024" and max_digits 2 the loop stops at 20, but another digit follows, so the result
    // is none and the cursor stays.
    if (count == 0 || (count < rest.size() && IsAsciiDigit(rest[count])))
        return std::nullopt;
    m_position += count;
    return value;
}

std::int32_t ClampToInt32(std::int64_t count)
{
    // 3,000,000,000 becomes 2,147,483,647; -3,000,000,000 becomes -2,147,483,648.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}
