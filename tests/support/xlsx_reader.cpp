/*
 * Reads the bytes of an xlsx file into a Sheet for tests. ZipParts walks the zip central directory
 * and returns each part by name, either stored or inflated with zlib, or else a text telling why
 * it could not. ReadFirstSheet uses regular expressions to pull the shared strings, the cell
 * styles and the first worksheet out of those parts. It types each cell as text, number or date,
 * keeps its number format, and reads the row count, the frozen rows and the column widths.
 */
#include "support/xlsx_reader.h"

#include <zlib.h>

#include <cstdint>
#include <regex>

namespace velmora::testing {

namespace {

constexpr std::uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr std::uint32_t DirectoryEntrySignature = 0x02014b50;
constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::size_t EndOfDirectorySize = 22;
constexpr std::size_t DirectoryEntrySize = 46;
constexpr std::size_t LocalHeaderSize = 30;
constexpr int Stored = 0;
constexpr int Deflated = 8;
constexpr int RawDeflateWindow = -15;

// Reads size bytes as an unsigned little-endian value, with the lowest byte first: bytes 50 4b 05
// 06 give 0x06054b50. Callers keep at + size within bytes.
std::uint32_t Little(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Negative window bits select raw deflate, without a zlib header, as zip stores it. The output
// buffer is exactly the size the directory records, and any result that does not end the stream or
// differs in length gives nullopt.
std::optional<std::string> Inflate(std::string_view packed, std::size_t size)
{
    std::string out(size, '\0');
    z_stream stream {};
    if (inflateInit2(&stream, RawDeflateWindow) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int const result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out != size)
        return std::nullopt;
    return out;
}

std::string Unescaped(std::string text)
{
    static std::pair<char const*, char const*> const entities[]
        = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // Entities are replaced one kind at a time, with &amp; last, so "&amp;lt;" ends as "&lt;" and
    // not "<".
    for (auto const& [entity, character] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), character);
    }
    return text;
}

std::string Attribute(std::string const& tag, std::string const& name)
{
    std::smatch match;
    // The word boundary keeps a short name such as s from matching the tail of a longer attribute
    // name; an absent attribute gives an empty string.
    std::regex const pattern("\\b" + name + "=\"([^\"]*)\"");
    return std::regex_search(tag, match, pattern) ? match[1].str() : std::string();
}

// The built-in number formats that show dates, by id (14 to 22 and 45 to 47).
bool IsBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

bool IsDateCode(std::string const& code)
{
    return code.find('y') != std::string::npos || code.find('d') != std::string::npos;
}

}

std::variant<std::map<std::string, std::string>, std::string> ZipParts(std::string_view bytes)
{
    if (bytes.size() < EndOfDirectorySize)
        return "too short for a zip file";
    // The end record starts at least 22 bytes before the end, and scanning backwards from there
    // passes over a trailing zip comment.
    std::size_t end = bytes.size() - EndOfDirectorySize;
    while (Little(bytes, end, 4) != EndOfDirectorySignature) {
        if (end == 0)
            return "no end of the central directory";
        --end;
    }
    // Offset 10 of the end record holds the total entry count, and offset 16 holds the start of
    // the central directory.
    std::size_t const entries = Little(bytes, end + 10, 2);
    std::size_t at = Little(bytes, end + 16, 4);
    std::map<std::string, std::string> parts;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        if (at + DirectoryEntrySize > bytes.size() || Little(bytes, at, 4) != DirectoryEntrySignature)
            return "a broken central directory entry";
        int const method = static_cast<int>(Little(bytes, at + 10, 2));
        std::size_t const packed_size = Little(bytes, at + 20, 4);
        std::size_t const size = Little(bytes, at + 24, 4);
        std::size_t const name_length = Little(bytes, at + 28, 2);
        std::size_t const extra_length = Little(bytes, at + 30, 2);
        std::size_t const comment_length = Little(bytes, at + 32, 2);
        std::size_t const local = Little(bytes, at + 42, 4);
        std::string const name(bytes.substr(at + DirectoryEntrySize, name_length));
        at += DirectoryEntrySize + name_length + extra_length + comment_length;

        if (local + LocalHeaderSize > bytes.size() || Little(bytes, local, 4) != LocalHeaderSignature)
            return "a broken local header for " + name;
        // The data follows the local header's own name and extra fields, whose lengths may differ
        // from the directory's, so they are read from the local header.
        std::size_t const data
            = local + LocalHeaderSize + Little(bytes, local + 26, 2) + Little(bytes, local + 28, 2);
        if (data + packed_size > bytes.size())
            return "the data of " + name + " runs past the end";
        std::string_view const packed = bytes.substr(data, packed_size);
        if (method == Stored) {
            parts[name] = std::string(packed);
        } else if (method == Deflated) {
            auto inflated = Inflate(packed, size);
            if (!inflated)
                return "cannot inflate " + name;
            parts[name] = std::move(*inflated);
        } else {
            return "unknown compression for " + name;
        }
    }
    return parts;
}

std::variant<Sheet, std::string> ReadFirstSheet(std::string_view xlsx_bytes)
{
    auto zip = ZipParts(xlsx_bytes);
    if (auto* problem = std::get_if<std::string>(&zip))
        return *problem;
    auto& parts = std::get<std::map<std::string, std::string>>(zip);
    if (!parts.contains("xl/worksheets/sheet1.xml"))
        return "no first sheet";

    std::vector<std::string> shared;
    std::regex const item("<si>(.*?)</si>");
    std::regex const text_run("<t(?: [^>]*)?>([^<]*)</t>");
    // operator[] inserts an empty part when the file has none, so a workbook without shared
    // strings or styles still reads.
    std::string const& strings = parts["xl/sharedStrings.xml"];
    for (auto it = std::sregex_iterator(strings.begin(), strings.end(), item); it != std::sregex_iterator();
         ++it) {
        // Each string joins all of its <t> runs, so rich text with several runs reads as one
        // string.
        std::string const inner = (*it)[1].str();
        std::string text;
        for (auto run = std::sregex_iterator(inner.begin(), inner.end(), text_run);
             run != std::sregex_iterator(); ++run)
            text += Unescaped((*run)[1].str());
        shared.push_back(text);
    }

    // The number format of each cell style (s="N" is the Nth <xf> of <cellXfs>).
    std::string const& styles = parts["xl/styles.xml"];
    std::map<int, std::string> codes;
    std::regex const format("<numFmt [^>]*>");
    for (auto it = std::sregex_iterator(styles.begin(), styles.end(), format); it != std::sregex_iterator();
         ++it) {
        std::string const tag = it->str();
        codes[std::stoi(Attribute(tag, "numFmtId"))] = Unescaped(Attribute(tag, "formatCode"));
    }
    std::vector<int> style_formats;
    std::size_t const xfs_begin = styles.find("<cellXfs");
    std::size_t const xfs_end = styles.find("</cellXfs>");
    // Only <xf> tags inside <cellXfs> are counted, so <cellStyleXfs> entries do not shift the
    // style indices.
    if (xfs_begin != std::string::npos && xfs_end != std::string::npos) {
        std::string const xfs = styles.substr(xfs_begin, xfs_end - xfs_begin);
        std::regex const xf("<xf [^>]*>");
        for (auto it = std::sregex_iterator(xfs.begin(), xfs.end(), xf); it != std::sregex_iterator(); ++it)
            style_formats.push_back(std::stoi(Attribute(it->str(), "numFmtId")));
    }

    Sheet sheet;
    std::string const& xml = parts["xl/worksheets/sheet1.xml"];
    // Matches both self-closing and full cells; a self-closing cell has an empty inner part, so
    // its written value is empty.
    std::regex const cell("<c ([^>]*?)(?:/>|>(.*?)</c>)");
    std::regex const value("<v>([^<]*)</v>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
        std::string const tag = (*it)[1].str();
        std::string const inner = (*it)[2].str();
        std::string const reference = Attribute(tag, "r");
        std::string const type = Attribute(tag, "t");
        std::smatch found;
        std::string const written = std::regex_search(inner, found, value) ? Unescaped(found[1].str()) : "";
        // Cells start as numbers; with t="s" the value is an index into shared, so <v>3</v> reads
        // shared[3].
        SheetCell read {SheetCellType::Number, written, {}};
        if (type == "s") {
            read = {SheetCellType::Text, shared.at(static_cast<std::size_t>(std::stoi(written))), {}};
        } else if (type == "inlineStr" || type == "str") {
            std::smatch run;
            read = {SheetCellType::Text,
                std::regex_search(inner, run, text_run) ? Unescaped(run[1].str()) : written, {}};
        } else {
            std::string const style = Attribute(tag, "s");
            // A cell without s gets format id 0; with s="2" it takes the numFmtId of the third
            // <xf>.
            int const format_id
                = style.empty() ? 0 : style_formats.at(static_cast<std::size_t>(std::stoi(style)));
            // shown_as is the custom code, or "built-in N" for an id that has none.
            read.shown_as
                = codes.contains(format_id) ? codes[format_id] : "built-in " + std::to_string(format_id);
            if (IsBuiltInDateFormat(format_id) || (codes.contains(format_id) && IsDateCode(codes[format_id])))
                read.type = SheetCellType::Date;
        }
        sheet.cells[reference] = read;
    }
    std::regex const row("<row [^>]*>");
    // Only <row> tags carrying attributes match the pattern.
    sheet.row_count = static_cast<int>(
        std::distance(std::sregex_iterator(xml.begin(), xml.end(), row), std::sregex_iterator()));
    std::smatch pane;
    if (std::regex_search(xml, pane, std::regex("<pane [^>]*state=\"frozen\"[^>]*>"))) {
        // Only a frozen pane sets frozen_rows, taken from ySplit, or 0 when ySplit is absent.
        std::string const split = Attribute(pane.str(), "ySplit");
        sheet.frozen_rows = split.empty() ? 0 : std::stoi(split);
    }
    std::regex const column("<col [^>]*>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), column); it != std::sregex_iterator(); ++it) {
        std::string const tag = it->str();
        // Each <col> gives the same width to every column from min through max: min="2" max="4"
        // width="12.5" sets columns 2, 3 and 4.
        for (int index = std::stoi(Attribute(tag, "min")); index <= std::stoi(Attribute(tag, "max")); ++index)
            sheet.column_widths[index] = std::stod(Attribute(tag, "width"));
    }
    return sheet;
}

}
