#include "update/auto_update.h"

#include "text/decimal.h"
#include "text/spaces.h"
#include "update/manifest.h"
#include "update/version.h"
#include "web/fetch_page.h"
#include "web/read_failure.h"

#include <optional>

namespace velmora {

namespace {

// The check's boxes wait for the user; they do not close by themselves.
constexpr int UntimedMessageBox = 0;
constexpr int OkInformation = StyleOk | StyleInformation | StyleSystemModal;
constexpr int YesNoInformation = StyleYesNo | StyleInformation | StyleSystemModal;

}

bool IsSuccessReply(PageRead const& read)
{
    return read.status == 0 || IsSuccessStatus(read.status);
}

void AutoUpdate::OnWindowCreated()
{
    m_host.SetMainWindowAlwaysOnTop(false);
    m_host.MinimiseMainWindow();
    m_window.Show();
    PrepareProgressCanvas();
    Text const running_version = RunningVersion(m_host.MainWindowCaption());
    CheckForUpdate(Text(UpdateProductName), "http://" + m_endpoints.UpdateServer + Text(UpdateManifestPath),
        running_version);
}

void AutoUpdate::CheckForUpdate(
    Text const& product_name, Text const& manifest_url, Text const& running_version)
{
    if (!HasUpdateKey()) {
        m_desktop.ShowMessageBox(
            Utf8ToGbk(NoUpdateKeyMessage), OkInformation, "自动升级"_gbk, UntimedMessageBox);
        m_host.ShowMainWindow();
        m_window.Destroy();
        return;
    }
    PageRead manifest_read = FetchPage(m_pump, manifest_url);
    std::string manifest_text = std::move(manifest_read.body);
    // An error page is no manifest: it reads as a failed connection.
    if (!IsSuccessReply(manifest_read))
        manifest_text.clear();
    if (ManifestLines(manifest_text).empty()) {
        m_desktop.ShowMessageBox(
            "服务器连接失败，请稍候再试。"_gbk, OkInformation, "自动升级"_gbk, UntimedMessageBox);
        // The update window stays for the user to close; the main window is back meanwhile.
        m_host.ShowMainWindow();
        return;
    }

    UpdateManifest const manifest = ReadUpdateManifest(manifest_text, product_name);
    if (!IsNewerVersion(manifest.newest_version, running_version)) {
        m_desktop.ShowMessageBox("暂时还没有新版本！"_gbk, OkInformation, "无需升级"_gbk, UntimedMessageBox);
        m_host.ShowMainWindow();
        m_window.Destroy();
        return;
    }
    MessageBoxAnswer const answer
        = m_desktop.ShowMessageBox(NewVersionQuestion(manifest.newest_version, manifest.notes),
            YesNoInformation, "发现新版"_gbk, UntimedMessageBox);
    if (answer != MessageBoxAnswer::Yes) {
        // 否, or the question closed: the main window comes back as it was before the check.
        m_host.ShowMainWindow();
        m_window.Destroy();
        return;
    }
    m_window.Show();
    StartUpdateDownload(manifest.download_address, {manifest.newest_version, running_version});
}
}
