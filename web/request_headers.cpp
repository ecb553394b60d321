/*
 * Parses and builds header text line by line. ForEachLine splits on LF and drops a trailing CR,
 * and every lookup matches the name before a line's colon, ignoring letter case.
 * CompleteRequestHeaders first rewrites the caller's lines to end in CR LF, dropping a
 * Content-Length when it will set its own. It then appends each default only when the caller gave
 * no line of that name.
 */
#include "web/request_headers.h"

#include "text/decimal.h"
#include "text/letter_case.h"
#include "text/spaces.h"

namespace velmora {
namespace {

constexpr std::string_view HeaderLineEnd = "\r\n";

bool IsNamed(std::string_view line, std::string_view name)
{
    // The size test only guards the index: "Accept:" alone counts, while "Accept :" with a blank
    // before the colon, and "Accepted: x", do not.
    return line.size() > name.size() && line[name.size()] == ':' && StartsWithIgnoringCase(line, name);
}

// Calls visit for every line of a header text without its line end: CR LF, or a bare LF as
// libcurl and servers also take for one.
template<typename Visit> void ForEachLine(std::string_view header_text, Visit visit)
{
    while (!header_text.empty()) {
        std::size_t const end = header_text.find('\n');
        // Without a further LF, the rest of the text is the last line, even without a line end.
        std::string_view line = header_text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        visit(line);
        if (end == std::string_view::npos)
            return;
        header_text.remove_prefix(end + 1);
    }
}

void AppendLine(Text& header_text, std::string_view name, std::string_view value)
{
    header_text += name;
    header_text += ": ";
    header_text += value;
    header_text += HeaderLineEnd;
}

}

std::optional<std::string> HeaderValue(std::string_view header_text, std::string_view name)
{
    std::optional<std::string> value;
    ForEachLine(header_text, [&](std::string_view line) {
        // value is set once, so later lines of the same name are walked but change nothing.
        if (!value && IsNamed(line, name))
            value = TrimSpaces(line.substr(name.size() + 1));
    });
    return value;
}

bool HasHeaderLine(std::string_view header_text, std::string_view name)
{
    bool found = false;
    ForEachLine(header_text, [&](std::string_view line) { found = found || IsNamed(line, name); });
    return found;
}

Text CompleteRequestHeaders(
    std::string_view extra_headers, std::string_view url, HttpVerb verb, std::string_view post_data)
{
    bool sets_length = verb == HttpVerb::Post && !post_data.empty();
    Text headers;
    ForEachLine(extra_headers, [&](std::string_view line) {
        // The body's own length is the only true one: a caller's Content-Length is replaced.
        if (sets_length && IsNamed(line, "Content-Length"))
            return;
        headers += line;
        headers += HeaderLineEnd;
    });
    if (!HasHeaderLine(headers, "Accept"))
        AppendLine(headers, "Accept", DefaultAcceptValue);
    if (!HasHeaderLine(headers, "Referer")) {
        // A line break inside the address would start a header of its own.
        Text referer(url);
        std::erase_if(referer, [](char character) { return character == '\r' || character == '\n'; });
        AppendLine(headers, "Referer", referer);
    }
    if (!HasHeaderLine(headers, "Accept-Language"))
        AppendLine(headers, "Accept-Language", DefaultAcceptLanguageValue);
    // Content-Type and Content-Length are added only for a POST with a body; any other request
    // keeps whatever Content-Length the caller gave.
    if (sets_length) {
        if (!HasHeaderLine(headers, "Content-Type"))
            AppendLine(headers, "Content-Type", FormContentTypeValue);
        // Example: the post data "a=1&b=2" gives Content-Length: 7.
        AppendLine(headers, "Content-Length", DecimalText(static_cast<std::int64_t>(post_data.size())));
    }
    return headers;
}

std::vector<std::string> HeaderLines(std::string_view header_text)
{
    std::vector<std::string> lines;
    ForEachLine(header_text, [&](std::string_view line) {
        if (!line.empty())
            lines.emplace_back(line);
    });
    return lines;
}

}
