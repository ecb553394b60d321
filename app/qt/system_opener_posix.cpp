#include "app/qt/system_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace velmora {

namespace {

// The desktop's opener on free desktops: it picks the user's browser, or fails with a
// status other than 0 when it finds none.
constexpr char const* DesktopOpener = "xdg-open";

}

bool StartSystemOpener(QUrl const& url, std::function<void()> on_failure)
{
    QString const opener = QStandardPaths::findExecutable(QString::fromLatin1(DesktopOpener));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // Owned by the application until it ends: the opener usually hands the address on and
    // ends at once, a browser it starts lives on without it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(process, &QProcess::finished, process,
        [process, on_failure](int exit_code, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || exit_code != 0)
                on_failure();
            process->deleteLater();
        });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, on_failure](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            on_failure();
            process->deleteLater();
        });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    return true;
}

}
