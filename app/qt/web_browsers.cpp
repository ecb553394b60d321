/*
 * Builds the two embedded browser views on the toolkit's default profile, each view owning its
 * page through the Qt parent. Both kinds of page drop script console messages. The banner page
 * loads its own content, hands each main-frame link click to open_outside, and answers a
 * new-window request with a throwaway page whose first navigation is handed outside and refused.
 */
#include "app/qt/web_browsers.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace velmora {

namespace {

class QuietPage : public QWebEnginePage {
public:
    explicit QuietPage(QObject* parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent)
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, QString const&, int, QString const&) override
    {
    }
};

// A page that only exists to learn where a new window would go: its first navigation is the
// link's address, which goes outside; the page is dropped after it.
class NewWindowPage final : public QWebEnginePage {
public:
    NewWindowPage(QObject* parent, std::function<void(QUrl const&)> open_outside)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent)
        , m_open_outside(std::move(open_outside))
    {
    }

protected:
    bool acceptNavigationRequest(QUrl const& url, NavigationType, bool) override
    {
        // The flag stops a second request that arrives before deleteLater takes effect from
        // opening the address twice.
        if (!m_opened) {
            m_opened = true;
            m_open_outside(url);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(QUrl const&)> m_open_outside;
    bool m_opened {false};
};

class BannerPage final : public QuietPage {
public:
    BannerPage(QObject* parent, std::function<void(QUrl const&)> open_outside)
        : QuietPage(parent)
        , m_open_outside(std::move(open_outside))
    {
    }

protected:
    bool acceptNavigationRequest(QUrl const& url, NavigationType type, bool main_frame) override
    {
        // Only main-frame link clicks are diverted; the banner's own load, its frames and its
        // other navigations still load in place.
        if (type != NavigationTypeLinkClicked || !main_frame)
            return true;
        m_open_outside(url);
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType) override { return new NewWindowPage(this, m_open_outside); }

private:
    std::function<void(QUrl const&)> m_open_outside;
};

}

QWebEngineView* MakeBannerView(QWidget* parent, std::function<void(QUrl const&)> open_outside)
{
    auto* view = new QWebEngineView(parent);
    view->setPage(new BannerPage(view, std::move(open_outside)));
    return view;
}

QWebEngineView* MakeBrowserView(QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->setPage(new QuietPage(view));
    return view;
}

}
