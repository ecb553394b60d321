// One cell as a CSV field, as the window's and velmora-cli's CSV write it. A field reads back
// as its cell (RFC 4180), with a "'" before a cell that a spreadsheet would run as a formula,
// and no field begins with what starts a formula.
//
// Input: the cell's UTF-8 text.
#include "export/csv_lines.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view FormulaStarts = "=+-@\t\r";

// The cell a field stands for, as a spreadsheet reads a quoted or a bare field; none for a
// field that is neither.
std::optional<std::string> ReadField(std::string_view field)
{
    if (field.empty() || field.front() != '"')
        return field.find_first_of(",\"\r\n") == std::string_view::npos ? std::optional(std::string(field))
                                                                        : std::nullopt;
    if (field.size() < 2 || field.back() != '"')
        return std::nullopt;
    std::string cell;
    std::string_view inner = field.substr(1, field.size() - 2);
    for (std::size_t at = 0; at < inner.size(); ++at) {
        if (inner[at] == '"') {
            if (at + 1 >= inner.size() || inner[at + 1] != '"')
                return std::nullopt;
            ++at;
        }
        cell += inner[at];
    }
    return cell;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace velmora;
    std::string_view const cell(reinterpret_cast<char const*>(data), size);
    std::string const field = CsvField(cell);
    auto const read = ReadField(field);
    VELMORA_FUZZ_CHECK(read.has_value());
    bool const guarded = !cell.empty() && FormulaStarts.find(cell.front()) != std::string_view::npos;
    VELMORA_FUZZ_CHECK(*read == (guarded ? "'" + std::string(cell) : std::string(cell)));
    VELMORA_FUZZ_CHECK(read->empty() || FormulaStarts.find(read->front()) == std::string_view::npos);
    return 0;
}
