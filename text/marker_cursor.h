// A cursor over GBK text for cutting fields out of pages: it moves past a marker only when it
// finds it, cuts up to a marker without moving, and reads the digits in front of it. Marker
// searches step over double-byte characters as FindMarker does.
#pragma once

#include "text/gbk.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// What a search does to the cursor when its marker is missing.
enum class MissingMarker {
    // The cursor stays where it is; later searches start from the last marker found.
    KeepsPlace,
    // The cursor is lost: every later search and cut fails, so one missing marker empties
    // every field searched from it.
    LosesPlace,
};

// One field: it begins begin_offset bytes after the first byte of its start marker and ends
// right before its end marker, or dropped bytes earlier (the closing quote of an attribute).
struct FieldRule {
    std::string_view start_marker;
    std::size_t begin_offset;
    std::string_view end_marker;
    std::size_t dropped;
};

class MarkerCursor {
public:
    explicit MarkerCursor(
        std::string_view text, std::size_t position = 0, MissingMarker missing = MissingMarker::KeepsPlace)
        : m_text(text)
        , m_position(position)
        , m_missing(missing)
    {
    }

    // Finds marker from the cursor and moves to offset bytes after its first byte; false when
    // the marker is missing (the cursor then keeps or loses its place as it was made to).
    bool SkipTo(std::string_view marker, std::size_t offset);

    // Finds marker from the cursor and moves to the byte after it.
    bool SkipPast(std::string_view marker) { return SkipTo(marker, marker.size()); }

    // The text from the cursor up to the next end marker, less the dropped bytes right before
    // it (a closing quote); empty when the marker is missing or nothing is left between. The
    // cursor does not move. Control bytes are dropped as every cut drops them.
    Text CutUpTo(std::string_view end_marker, std::size_t dropped = 0) const;

    // Moves to the field's beginning and cuts it. Empty, with the cursor unmoved, when the
    // start marker is missing; empty, with the cursor moved, when the end marker is missing or
    // leaves nothing between.
    Text CutField(FieldRule const& rule);

    // Moves past expected when the text at the cursor begins with it.
    bool Take(std::string_view expected);

    // Reads 1 to max_digits decimal digits at the cursor and moves past them; none, and the
    // cursor stays, when there is no digit or a further digit follows the last one allowed.
    std::optional<int> ReadNumber(std::size_t max_digits);

    // The first byte of marker at or after the cursor.
    std::optional<std::size_t> Find(std::string_view marker) const;

    bool IsLost() const { return m_lost; }
    bool AtEnd() const { return m_lost || m_position >= m_text.size(); }
    std::size_t Position() const { return m_position; }

private:
    std::string_view m_text;
    std::size_t m_position;
    MissingMarker m_missing;
    bool m_lost {false};
};

// A 64-bit count held to the 32-bit range, as the page counts are kept.
std::int32_t ClampToInt32(std::int64_t count);

}
