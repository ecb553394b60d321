/*
 * TabControl builds a tab widget from a bare QTabBar and pages that each cover the whole control.
 * The bar is kept on top, and each page is a transparent child that draws only the pane frame
 * below the strip. The constructor adds one tab and one page per title. Changing the bar's current
 * tab shows only the matching page, and resizeEvent keeps every page at the control's full size.
 */
#include "app/qt/tab_control.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace velmora {

namespace {

// A page: transparent except for the pane frame below the tab strip.
class TabPage final : public QWidget {
public:
    TabPage(QTabBar* bar, QWidget* parent)
        : QWidget(parent)
        , m_bar(bar)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        int const overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        // The frame starts the overlap above the bar's bottom, so the tabs join it: a bar 24 high
        // with an overlap of 2 gives a frame top of 22.
        int const pane_top = m_bar->height() - overlap;
        option.rect = QRect(0, pane_top, width(), height() - pane_top);
        option.shape = QTabBar::RoundedNorth;
        option.tabBarSize = m_bar->size();
        option.tabBarRect = m_bar->geometry();
        // Lets the style leave the frame open under the current tab.
        option.selectedTabRect = m_bar->tabRect(m_bar->currentIndex());
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }

private:
    QTabBar* m_bar;
};

}

TabControl::TabControl(QStringList const& titles, QWidget* parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    // The pages draw the frame, so the bar draws no base line of its own.
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    for (auto const& title : titles) {
        m_bar->addTab(title);
        m_pages.push_back(new TabPage(m_bar, this));
    }
    // The bar keeps its natural size at the top left rather than stretching across the control.
    m_bar->resize(m_bar->sizeHint());
    // Pages made after the bar would otherwise cover it.
    m_bar->raise();
    connect(m_bar, &QTabBar::currentChanged, this, &TabControl::ShowPage);
    // Shows the first page; with no titles there are no pages to show.
    ShowPage(m_bar->currentIndex());
}

QWidget* TabControl::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int TabControl::CurrentIndex() const
{
    return m_bar->currentIndex();
}

void TabControl::SetCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void TabControl::resizeEvent(QResizeEvent*)
{
    // Hidden pages are sized too, so a page already has its full size when it is shown.
    for (auto* page : m_pages)
        page->setGeometry(rect());
}

void TabControl::ShowPage(int index)
{
    for (int i = 0; i < PageCount(); ++i)
        m_pages[static_cast<std::size_t>(i)]->setVisible(i == index);
    // Raised again so that the page just shown does not cover the strip.
    m_bar->raise();
    // The pages are transparent over the strip: without a full repaint, an X display kept the
    // seller page's update and help buttons drawn on the buyer page, where clicks miss them.
    update();
}

}
