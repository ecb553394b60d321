/*
 * Message boxes and browser launching through a Desktop. TimedMessageBox pads the text with a
 * space on each side, uses 提示 when no caption is given, and turns the answer into the platform's
 * number less one. OpenInBrowser opens the given address, or the maker's shop when it is empty,
 * either in a fixed browser path or through the system handler, and shows the address in a message
 * when that handler fails.
 */
#include "form/desktop.h"

namespace velmora {

namespace {

constexpr std::string_view FixedBrowserPath = "C:\\Program Files\\Internet Explorer\\iexplore.exe";

// The answers as the platform numbers them; TimedMessageBox gives the number less one.
struct PlatformAnswer {
    MessageBoxAnswer answer;
    int number;
};
constexpr PlatformAnswer PlatformAnswers[] = {
    {MessageBoxAnswer::NotShown, 0},
    {MessageBoxAnswer::Ok, 1},
    {MessageBoxAnswer::Cancel, 2},
    {MessageBoxAnswer::Abort, 3},
    {MessageBoxAnswer::Retry, 4},
    {MessageBoxAnswer::Ignore, 5},
    {MessageBoxAnswer::Yes, 6},
    {MessageBoxAnswer::No, 7},
    {MessageBoxAnswer::TimedOut, 32000},
};

// An answer missing from the table counts as 0, the same as NotShown.
int PlatformAnswerNumber(MessageBoxAnswer answer)
{
    for (auto const& platform : PlatformAnswers) {
        if (platform.answer == answer)
            return platform.number;
    }
    return 0;
}

}

int TimedMessageBox(
    Desktop& desktop, Text const& text, int style, Text const& caption, int limit_milliseconds)
{
    Text const& shown_caption = caption.empty() ? "提示"_gbk : caption;
    // Ok gives 0, No gives 6, a timeout 31999, and a box not shown -1.
    return PlatformAnswerNumber(
               desktop.ShowMessageBox(" " + text + " ", style, shown_caption, limit_milliseconds))
        - 1;
}

void OpenInBrowser(Desktop& desktop, Endpoints const& endpoints, Text const& url, BrowserChoice choice)
{
    Text const& address = url.empty() ? endpoints.MakerShopUrl : url;
    if (choice == BrowserChoice::FixedBrowser) {
        // Only where that browser exists; elsewhere nothing opens, as with a missing handler.
        if (desktop.ProgramExists(Text(FixedBrowserPath)))
            desktop.StartProgram(Text(FixedBrowserPath) + " " + address);
        return;
    }
    // Only the system handler's failure is reported; a missing fixed browser above stays silent.
    if (!desktop.OpenWithSystemHandler(address))
        TellNoBrowser(desktop, address);
}

void TellNoBrowser(Desktop& desktop, Text const& address)
{
    TimedMessageBox(desktop, "无法打开浏览器，请复制下面的地址：\r\n"_gbk + address,
        StyleOk | StyleInformation, {}, NoBrowserMessageLimitMilliseconds);
}

}
