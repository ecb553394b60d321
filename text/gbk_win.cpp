#include "text/gbk.h"

#include "text/gbk_sequences.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

// The platform's own code page 936: the euro at 0x80 and the user-defined areas as the
// private-use characters from U+E000 on.
constexpr UINT GbkCodePage = 936;
constexpr std::size_t Utf16PerCodePoint = 2;

// Windows' code page 936 also gives private-use characters to some eighty codes outside the
// user-defined areas (A2AB, A6D9, FE50, …), which GBK leaves unassigned and glibc's CP936 does
// not convert. They are read as codes that cannot be mapped, so that a page reads alike on
// every platform: the user-defined areas end at U+E765, the private-use area at U+F8FF.
constexpr wchar_t FirstPrivateUseBeyondTheAreas = 0xE766;
constexpr wchar_t LastPrivateUseCharacter = 0xF8FF;

bool IsPrivateUseBeyondTheAreas(wchar_t character)
{
    return character >= FirstPrivateUseBeyondTheAreas && character <= LastPrivateUseCharacter;
}

bool HasPrivateUseBeyondTheAreas(std::wstring_view wide)
{
    return std::any_of(wide.begin(), wide.end(), IsPrivateUseBeyondTheAreas);
}

// The UTF-16 of bytes in code page, or none when any of them cannot be converted.
std::optional<std::wstring> WideFrom(UINT code_page, std::string_view bytes)
{
    if (bytes.empty())
        return std::wstring();
    int const size = static_cast<int>(bytes.size());
    int const length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    return wide;
}

// The bytes of UTF-16 text in code page; a character the code page has no place for becomes
// GbkReplacementCharacter (no "best fit" look-alike).
std::string BytesFrom(UINT code_page, std::wstring_view wide)
{
    if (wide.empty())
        return {};
    DWORD const flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    char const replacement[] = {GbkReplacementCharacter, '\0'};
    char const* default_char = code_page == CP_UTF8 ? nullptr : replacement;
    int const size = static_cast<int>(wide.size());
    int const length
        = WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, default_char, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, default_char, nullptr);
    return bytes;
}

// The length of the GBK character at the start of rest as its first byte announces it.
std::size_t GbkCharacterLength(std::string_view rest)
{
    return rest.size() >= 2 && IsGbkLeadByte(static_cast<unsigned char>(rest[0])) ? 2 : 1;
}

}

std::string GbkToUtf8(std::string_view gbk)
{
    // A page converts whole; only a text with a code that cannot be mapped is walked
    // character by character, each run of good characters still converted in one call.
    if (auto wide = WideFrom(GbkCodePage, gbk); wide && !HasPrivateUseBeyondTheAreas(*wide))
        return BytesFrom(CP_UTF8, *wide);
    std::string utf8;
    utf8.reserve(gbk.size() * 3 / 2);
    std::size_t run_start = 0;
    std::size_t position = 0;
    auto flush_run = [&] {
        if (position > run_start)
            utf8 += BytesFrom(CP_UTF8, *WideFrom(GbkCodePage, gbk.substr(run_start, position - run_start)));
    };
    while (position < gbk.size()) {
        std::string_view const rest = gbk.substr(position);
        std::size_t const length = GbkCharacterLength(rest);
        if (auto wide = WideFrom(GbkCodePage, rest.substr(0, length));
            wide && !HasPrivateUseBeyondTheAreas(*wide)) {
            position += length;
            continue;
        }
        flush_run();
        utf8 += Utf8ReplacementCharacter;
        position += UnmappedGbkLength(rest);
        run_start = position;
    }
    flush_run();
    return utf8;
}

Text Utf8ToGbk(std::string_view utf8)
{
    // Arguments and literals are short: each UTF-8 sequence is converted on its own, so that a
    // broken one becomes one GbkReplacementCharacter wherever it stands.
    Text gbk;
    gbk.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        std::string_view const rest = utf8.substr(position);
        std::size_t const length = Utf8SequenceLength(rest);
        position += length;
        auto const wide = WideFrom(CP_UTF8, rest.substr(0, length));
        // A character beyond the Basic Multilingual Plane (two UTF-16 units) has no GBK code.
        if (!wide || wide->size() >= Utf16PerCodePoint || HasPrivateUseBeyondTheAreas(*wide))
            gbk += GbkReplacementCharacter;
        else
            gbk += BytesFrom(GbkCodePage, *wide);
    }
    return gbk;
}

}
