/*
 * Drives the update window. StartUpdateDownload refuses to start without a parsable key, a full
 * program path or an unreplaced program file; otherwise it hands a task to Download. That
 * component's events are posted back to the user-interface thread and land in OnDownloadEvent,
 * which draws progress, verifies the finished file against its minisign signature and passes on to
 * WriteReplaceScript. The progress position doubles as the busy flag: OnCloseRequest refuses while
 * it is nonzero, so every path that gives up puts it back to 0.
 */
#include "update/auto_update.h"

#include "export/whole_file.h"
#include "text/spaces.h"
#include "update/fresh_file.h"
#include "update/minisign.h"
#include "update/replace_script.h"
#include "web/fetch_page.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int FullPercent = 100;
constexpr int TextOffsetFromCentre = 5;
constexpr int TextTop = 3;
constexpr int BarOrigin = -1;
// The minisign signature lies at the download address with this added.
constexpr std::string_view SignatureSuffix = ".minisig";
constexpr int UpdateRefusalStyle = StyleOk | StyleInformation | StyleSystemModal;
// The update's boxes wait for the user; they do not close by themselves.
constexpr int UntimedUpdateMessage = 0;

// Writes the script as a file of its own, runnable by the owner only.
bool WriteFreshScript(std::filesystem::path const& script, std::string const& text)
{
    std::FILE* file = CreateFreshFile(script, FreshFileMode::OwnerAll);
    if (!file)
        return false;
    bool const written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even when the write fell short; success needs both a full write and a
    // clean close.
    return std::fclose(file) == 0 && written;
}

}

int DownloadPercent(std::int64_t done, double total)
{
    // A total of 0 or below gives 0 rather than a division by it.
    if (total <= 0)
        return 0;
    // 1,500 of 4,000 bytes is 37.5, floored to 37; the clamp keeps a count above the total at 100.
    double const percent = std::floor(static_cast<double>(done) / total * FullPercent);
    return static_cast<int>(std::clamp(percent, 0.0, static_cast<double>(FullPercent)));
}

Text NewVersionQuestion(Text const& newest_version, Text const& notes)
{
    Text message = "最新版本："_gbk + newest_version + "\r\n\r\n";
    // Notes that hold only blanks or full-width spaces are left out of the question.
    if (!RemoveSpaces(notes).empty())
        message += notes + "\r\n";
    return message + "是否现在开始更新？"_gbk;
}

AutoUpdate::AutoUpdate(UpdateWindow& window, UpdateHost& host, Desktop& desktop, EventPump& pump,
    Endpoints endpoints, ProgramFile program)
    : m_window(window)
    , m_host(host)
    , m_desktop(desktop)
    , m_pump(pump)
    , m_endpoints(std::move(endpoints))
    , m_program(std::move(program))
{
}

void AutoUpdate::PrepareProgressCanvas()
{
    // A canvas 200 wide puts the percentage at x 95, y 3.
    m_drawing.text_x = m_window.CanvasWidth() / 2 - TextOffsetFromCentre;
    m_drawing.text_y = TextTop;
    m_drawing.bar_left = BarOrigin;
    m_drawing.bar_top = BarOrigin;
    m_drawing.bar_bottom = m_window.CanvasHeight();
    m_window.SetCanvasWritePosition(m_drawing.text_x, m_drawing.text_y);
}

bool AutoUpdate::HasUpdateKey() const
{
    // Only a key that parses counts, not one merely present.
    return ReadMinisignPublicKey(m_endpoints.UpdatePublicKey).has_value();
}

void AutoUpdate::StartUpdateDownload(Text const& address, ExpectedRelease release)
{
    // Every refusal returns before m_release or m_task is touched, so a refused start leaves the
    // last task as it was.
    if (!HasUpdateKey()) {
        ShowUpdateRefusal(Utf8ToGbk(NoUpdateKeyMessage));
        return;
    }
    if (!m_program.IsNamedInFull()) {
        ShowUpdateRefusal("程序所在的文件夹无法确定，不能更新。"_gbk);
        return;
    }
    if (m_program.replaced_while_running) {
        ShowUpdateRefusal("程序文件已被替换或删除，请重新启动程序后再更新。"_gbk);
        return;
    }
    // The component calls the routine on its own thread; the window is changed on the
    // user-interface thread only.
    // A call that arrives after this object has gone (the download stopped as the window
    // closed) is dropped: a failure then is no news for anyone.
    auto routine = [this, alive = std::weak_ptr<int>(m_lifetime)](int, DownloadEvent const& event) {
        // The event is copied into the posted call because the routine runs on the download
        // thread; whether this object still lives is checked on the user-interface thread, right
        // before it would be used.
        m_host.PostToUserInterface([event, this, alive] {
            if (!alive.expired())
                OnDownloadEvent(event);
        });
    };
    // The release is stored before the task starts, so JudgeDownload compares against the release
    // this download was asked for.
    m_release = std::move(release);
    PrepareUpdateTask(m_task, address, DownloadTargetPath(m_program), std::move(routine));
    m_download.AddTask(m_task);
}

void AutoUpdate::OnDownloadEvent(DownloadEvent const& event)
{
    if (auto const* started = std::get_if<DownloadStarted>(&event)) {
        m_window.SetProgressPosition(0);
        m_drawing.total_size = static_cast<double>(started->total_size);
        m_window.SetCaption("正在更新"_gbk);
    } else if (std::holds_alternative<DownloadProgress>(event)) {
        ShowProgress();
    } else if (std::holds_alternative<DownloadFinished>(event)) {
        m_window.SetProgressPosition(FullPercent);
        // Anything but an Install verdict discards the file.
        if (JudgeDownload() != UpdateVerdict::Install) {
            // Nothing of an update that cannot be verified is kept, and the program stays.
            std::error_code ignored;
            // The error code keeps a failed removal from throwing; the refusal is shown either
            // way.
            std::filesystem::remove(DownloadTargetPath(m_program), ignored);
            m_window.SetProgressPosition(0);
            ShowUpdateRefusal("更新文件无法验证，程序没有更改。"_gbk);
            return;
        }
        WriteReplaceScript();
    } else if (std::holds_alternative<DownloadFailed>(event)) {
        // The download has removed its partial file; nothing is under way any more.
        m_window.SetProgressPosition(0);
        ShowUpdateRefusal("更新文件下载失败，程序没有更改。"_gbk);
    }
}

void AutoUpdate::ShowProgress()
{
    int const percent = DownloadPercent(m_download.BytesDone(), m_drawing.total_size);
    m_window.SetProgressPosition(percent);
    // The bar grows from bar_left by a hundredth of the width per percent: width 300 at 40 percent
    // gives a right edge of -1 + 120 = 119.
    int const right = static_cast<int>(m_drawing.bar_left + m_window.CanvasWidth() / 100.0 * percent);
    m_window.WriteCanvasLine(std::to_string(percent) + "%");
    m_window.FillCanvasRectangle({m_drawing.bar_left, m_drawing.bar_top, right, m_drawing.bar_bottom});
}

UpdateVerdict AutoUpdate::JudgeDownload()
{
    // The signature is read through m_pump from the download address with ".minisig" added; a
    // failed read means the file stays unverified.
    PageRead const signature_read = FetchPage(m_pump, m_task.address + Text(SignatureSuffix));
    if (!IsSuccessReply(signature_read))
        return UpdateVerdict::Unverified;
    ExistingFile const download = ReadWholeFile(DownloadTargetPath(m_program));
    if (download.outcome != ReadOutcome::Read)
        return UpdateVerdict::Unverified;
    return JudgeUpdate(download.bytes, signature_read.body, m_endpoints.UpdatePublicKey, m_release);
}

void AutoUpdate::ShowUpdateRefusal(Text const& message)
{
    m_desktop.ShowMessageBox(message, UpdateRefusalStyle, "自动升级"_gbk, UntimedUpdateMessage);
}

CloseAnswer AutoUpdate::OnCloseRequest()
{
    // A nonzero position means a download or install is under way.
    if (m_window.ProgressPosition() != 0)
        return CloseAnswer::Refuse;
    m_host.EndProgram();
    return CloseAnswer::Allow;
}

void AutoUpdate::WriteReplaceScript()
{
    // Without a full path there is nowhere to put the script; the bar goes back to 0, so the
    // window can close.
    if (!m_program.IsNamedInFull()) {
        m_window.SetProgressPosition(0);
        return;
    }
    ScriptKind const kind = NativeScriptKind();
    auto const script = ReplaceScriptPath(kind, m_program);
    // Each step runs only after the one before succeeded: the downloaded file gets the program's
    // mode, then the script is written fresh, then started.
    bool const started = GiveProgramMode(m_program.FullPath(), DownloadTargetPath(m_program))
        && WriteFreshScript(script, ReplaceScriptText(kind, m_program, CurrentProcessId()))
        && m_host.StartScript(script);
    if (!started) {
        m_window.SetProgressPosition(0);
        return;
    }
    // The program ends only once the script has started; any earlier failure leaves it running.
    m_host.EndProgram();
}

}
