/*
 * Turns the window's desktop calls into UTF-8 lines through write_line, converting from GBK. A
 * message box answers Ok at once, so its style and time limit are not used.
 */
#include "cli/console_desktop.h"

#include "text/spaces.h"

namespace velmora::cli {

MessageBoxAnswer ConsoleDesktop::ShowMessageBox(
    Text const& text, int style, Text const& caption, int limit_milliseconds)
{
    m_write_line("velmora-cli: " + GbkToUtf8(caption) + ": " + GbkToUtf8(TrimSpaces(text)));
    return MessageBoxAnswer::Ok;
}

bool ConsoleDesktop::OpenWithSystemHandler(Text const& url)
{
    m_write_line("velmora-cli: would open " + GbkToUtf8(url));
    return true;
}

void ConsoleDesktop::StartProgram(Text const& command_line)
{
    m_write_line("velmora-cli: would start " + GbkToUtf8(command_line));
}

} // namespace velmora::cli
