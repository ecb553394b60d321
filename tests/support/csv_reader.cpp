/*
 * Reads CSV in one pass with a position cursor, adding each field to the current record and each
 * finished record to the result. A field counts as quoted only when its first byte is a quote. An
 * error carries the offset where reading stopped.
 */
#include "support/csv_reader.h"

namespace velmora::testing {

namespace {

constexpr std::string_view RecordEnd = "\r\n";

}

std::variant<std::vector<CsvRecord>, CsvError> ReadCsv(std::string_view text)
{
    std::vector<CsvRecord> records;
    std::size_t position = 0;
    CsvRecord record;
    while (position < text.size()) {
        std::string field;
        if (text[position] == '"') {
            ++position;
            for (;;) {
                if (position >= text.size())
                    return CsvError {position, "quoted field not closed"};
                char const character = text[position++];
                if (character != '"') {
                    field += character;
                    continue;
                }
                // Two quotes in a row stand for one, so "a""b" reads as a"b; a lone quote closes
                // the field.
                if (position < text.size() && text[position] == '"') {
                    field += '"';
                    ++position;
                    continue;
                }
                break;
            }
        } else {
            while (position < text.size() && text[position] != ',' && text[position] != '\r'
                && text[position] != '\n') {
                if (text[position] == '"')
                    return CsvError {position, "quote inside a plain field"};
                field += text[position++];
            }
        }
        record.push_back(std::move(field));
        if (position == text.size())
            break;
        if (text[position] == ',') {
            ++position;
            // A comma that ends the text leaves one more, empty field: a, reads as the field a
            // followed by an empty field.
            if (position == text.size())
                record.emplace_back();
            continue;
        }
        if (text.substr(position, RecordEnd.size()) != RecordEnd)
            return CsvError {position, "a record must end with CR LF"};
        position += RecordEnd.size();
        records.push_back(std::move(record));
        record.clear();
    }
    // The last record may end without CR LF; an empty text yields no records.
    if (!record.empty())
        records.push_back(std::move(record));
    return records;
}

}
