#include "app/qt/system_opener.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora {

namespace {

// The desktop's opener on free desktops: it picks the user's browser, or fails with a
// status other than 0 when it finds none.
constexpr char const* DesktopOpener = "xdg-open";

}

bool StartSystemOpener(QUrl const& url, QObject* receiver, std::function<void()> on_failure)
{
    QString const opener = QStandardPaths::findExecutable(QString::fromLatin1(DesktopOpener));
    if (opener.isEmpty())
        return OpenWithToolkit(url, receiver, std::move(on_failure));
    // Owned by nothing: it deletes itself once it has ended. The opener usually hands the
    // address on and ends at once, but where it starts the browser itself it lives as long
    // as the browser, and a process object destroyed while its process runs would end it:
    // one still running when the program ends is left running, its object never destroyed.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // The failure is told through the receiver, so that it is not told once the receiver
    // (the desktop that shows the message) has gone.
    QObject::connect(
        process, &QProcess::finished, receiver, [on_failure](int exit_code, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || exit_code != 0)
                on_failure();
        });
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, receiver, [on_failure](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            on_failure();
    });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    return true;
}

}
