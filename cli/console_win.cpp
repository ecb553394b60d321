#include "cli/console.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <optional>

namespace velmora::cli {

namespace {

struct LocalRelease {
    void operator()(wchar_t** block) const { LocalFree(block); }
};

std::string Utf8Of(wchar_t const* wide)
{
    int const length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back(); // the terminating NUL
    return utf8;
}

// The console mode of a standard handle; none when it is not a console. _isatty is true for
// NUL as well; only a console has a console mode.
std::optional<DWORD> ConsoleModeOf(DWORD standard_handle)
{
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(standard_handle), &mode))
        return std::nullopt;
    return mode;
}

// Room for a long row or log line, so that each reaches the console in one write.
constexpr unsigned ConsoleBufferBytes = 64 * 1024;

// A console with the UTF-8 code page takes a character whole or not at all, and the C runtime
// hands an unbuffered stream (standard error always, standard output on a console) to it a byte
// at a time: every Chinese character of the log came out as replacement characters. Buffered,
// each line arrives whole: std::cerr is flushed after every output operation, the rows after
// every row. The progress line's erase sequence needs the console's terminal mode. A file or a
// pipe is left as it is.
void PrepareConsole(FILE* stream, DWORD standard_handle)
{
    auto const mode = ConsoleModeOf(standard_handle);
    if (!mode)
        return;
    setvbuf(stream, nullptr, _IOFBF, ConsoleBufferBytes);
    SetConsoleMode(GetStdHandle(standard_handle), *mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

} // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    std::unique_ptr<wchar_t*, LocalRelease> const wide(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide)
        return {argv + 1, argv + argc};
    std::vector<std::string> arguments;
    for (int index = 1; index < count; ++index)
        arguments.push_back(Utf8Of(wide.get()[index]));
    return arguments;
}

void PrepareStandardStreams()
{
    // Text mode would write every LF as CR LF: the rows' formats choose their own line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    PrepareConsole(stdout, STD_OUTPUT_HANDLE);
    PrepareConsole(stderr, STD_ERROR_HANDLE);
}

bool StandardErrorIsTerminal()
{
    return ConsoleModeOf(STD_ERROR_HANDLE).has_value();
}

} // namespace velmora::cli
