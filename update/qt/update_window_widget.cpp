/*
 * Builds the update window, a fixed-size top-level widget with a canvas and a hidden progress bar,
 * and drives it through an AutoUpdate that gets this widget as its window. Host calls pass through
 * a wrapper that queues posted calls onto this widget. One abandonment object feeds the pump and
 * desktop wrappers the check uses; Dismiss and an accepted close set it. While Start's check runs,
 * deletion is held back and asked for again afterwards.
 */
#include "update/qt/update_window_widget.h"

#include "text/qt/gbk_qstring.h"
#include "update/qt/progress_canvas.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>

namespace velmora {

// The program's host, with the download's events delivered to this window's thread through
// queued calls. A call still queued when the window is gone is dropped with it.
class UpdateWindowWidget::WindowBoundHost final : public UpdateHost {
public:
    WindowBoundHost(UpdateHost& host, QObject* window)
        : m_host(host)
        , m_window(window)
    {
    }

    Text MainWindowCaption() const override { return m_host.MainWindowCaption(); }
    void SetMainWindowAlwaysOnTop(bool on) override { m_host.SetMainWindowAlwaysOnTop(on); }
    void MinimiseMainWindow() override { m_host.MinimiseMainWindow(); }
    void ShowMainWindow() override { m_host.ShowMainWindow(); }
    bool StartScript(std::filesystem::path const& script) override { return m_host.StartScript(script); }
    void EndProgram() override { m_host.EndProgram(); }
    void PostToUserInterface(std::function<void()> call) override
    {
        // With the window as context, Qt runs the call on the window's thread and drops it if the
        // window is deleted first.
        QMetaObject::invokeMethod(m_window, std::move(call), Qt::QueuedConnection);
    }

private:
    UpdateHost& m_host;
    QObject* m_window;
};

// Members are built in declaration order, so m_abandonment exists before both wrappers take it;
// AutoUpdate comes last, in the body.
UpdateWindowWidget::UpdateWindowWidget(
    UpdateHost& host, Desktop& desktop, EventPump& pump, Endpoints endpoints, ProgramFile program)
    : QWidget(nullptr)
    , m_canvas(new ProgressCanvas(this))
    , m_progress_bar(new QProgressBar(this))
    , m_host(std::make_unique<WindowBoundHost>(host, this))
    , m_check_pump(pump, m_abandonment)
    , m_check_desktop(desktop, m_abandonment)
{
    setObjectName("自动更新");
    setWindowTitle("自动更新");
    setFixedSize(DesignedSize);
    m_canvas->setObjectName("画板1");
    m_canvas->setGeometry(CanvasPlace);
    m_progress_bar->setObjectName("下载进度条");
    m_progress_bar->setGeometry(ProgressBarPlace);
    m_progress_bar->setRange(0, 100);
    m_progress_bar->setValue(0);
    m_progress_bar->setVisible(false);
    m_update = std::make_unique<AutoUpdate>(
        *this, *m_host, m_check_desktop, m_check_pump, std::move(endpoints), std::move(program));
}

UpdateWindowWidget::UpdateWindowWidget(std::unique_ptr<UpdateHost> host, Desktop& desktop, EventPump& pump,
    Endpoints endpoints, ProgramFile program)
    : UpdateWindowWidget(*host, desktop, pump, std::move(endpoints), std::move(program))
{
    // The reference taken from *host above stays valid after the move, as moving a unique_ptr
    // keeps the object where it is.
    m_owned_host = std::move(host);
}

// The download's thread ends (and is waited for) before the window's parts go.
UpdateWindowWidget::~UpdateWindowWidget()
{
    m_update.reset();
}

void UpdateWindowWidget::Start()
{
    // The flag spans the check, with its message boxes and manifest fetch; event() holds back a
    // deletion asked for meanwhile, and it is asked for again here.
    m_checking = true;
    m_update->OnWindowCreated();
    m_checking = false;
    if (m_delete_after_check)
        deleteLater();
}

bool UpdateWindowWidget::IsBusy() const
{
    // Busy while Start's check is on the stack or while the download's state is Running.
    return m_checking || m_update->Transfer().State() == DownloadState::Running;
}

void UpdateWindowWidget::Dismiss()
{
    // Abandoning first lets a check waiting in the wrapped pump or desktop give up.
    m_abandonment.Abandon();
    hide();
    deleteLater();
}

bool UpdateWindowWidget::event(QEvent* event)
{
    // The check is on the stack below the event loop that would delete the window.
    if (event->type() == QEvent::DeferredDelete && m_checking) {
        // Swallowing the event drops it, so this flag is what makes Start post a new deleteLater.
        m_delete_after_check = true;
        return true;
    }
    return QWidget::event(event);
}

void UpdateWindowWidget::Show()
{
    show();
}

void UpdateWindowWidget::Destroy()
{
    hide();
    deleteLater();
}

void UpdateWindowWidget::SetCaption(Text const& caption)
{
    setWindowTitle(ToQString(caption));
}
int UpdateWindowWidget::ProgressPosition() const
{
    return m_progress_bar->value();
}
void UpdateWindowWidget::SetProgressPosition(int position)
{
    m_progress_bar->setValue(position);
}
int UpdateWindowWidget::CanvasWidth() const
{
    return m_canvas->width();
}
int UpdateWindowWidget::CanvasHeight() const
{
    return m_canvas->height();
}
void UpdateWindowWidget::SetCanvasWritePosition(int x, int y)
{
    m_canvas->SetWritePosition(x, y);
}
void UpdateWindowWidget::WriteCanvasLine(Text const& line)
{
    m_canvas->WriteLine(ToQString(line));
}

void UpdateWindowWidget::FillCanvasRectangle(CanvasRectangle rectangle)
{
    m_canvas->FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
}

void UpdateWindowWidget::closeEvent(QCloseEvent* event)
{
    if (m_update->OnCloseRequest() == CloseAnswer::Refuse) {
        event->ignore();
        return;
    }
    // The program ends; a check waiting for the manifest gives up at once.
    m_abandonment.Abandon();
    event->accept();
}

}
