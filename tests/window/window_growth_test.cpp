// A window that grows: the lists fill what a larger or maximised window gives, the controls
// keep their places, the window cannot shrink below the size it opens at.
#include "window_fixture.h"

#include "app/window_growth.h"
#include "screenshots.h"

#include <QHeaderView>
#include <QScreen>

#include <filesystem>

namespace velmora::testing {
namespace {

QRect Designed(Control control)
{
    Rect const place = DefinitionOf(control).place;
    return {place.left, place.top, place.width, place.height};
}

TEST_F(WindowTest, OpensAtItsSmallestSize)
{
    EXPECT_EQ(window->size(), QSize(MainWindowDefaultWidth, MainWindowDefaultHeight));
    EXPECT_EQ(window->minimumSize(), QSize(MainWindowDefaultWidth, MainWindowDefaultHeight));
    for (Control control :
        {Control::选择夹1, Control::超级列表框店铺, Control::超级列表框1, Control::分组框3})
        EXPECT_EQ(widget(control)->geometry(), Designed(control)) << DefinitionOf(control).name;
    window->resize(MainWindowDefaultWidth - 100, MainWindowDefaultHeight - 100);
    QTest::qWait(0);
    EXPECT_EQ(window->size(), QSize(MainWindowDefaultWidth, MainWindowDefaultHeight));
}

TEST_F(WindowTest, TheListsFillAMaximisedWindow)
{
    form().InsertRow(Control::超级列表框店铺, 0, "1");
    form().SetCell(Control::超级列表框店铺, 0, 7, "http://127.0.0.1:9/item.htm?id=1");
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->width() > MainWindowDefaultWidth; }));
    int const grown_width = window->width() - MainWindowDefaultWidth;
    int const grown_height = window->height() - MainWindowDefaultHeight;
    ASSERT_GT(grown_height, 0);

    QRect const designed = Designed(Control::超级列表框店铺);
    auto* list = static_cast<QTreeWidget*>(widget(Control::超级列表框店铺));
    EXPECT_EQ(list->geometry(), designed.adjusted(0, 0, grown_width, grown_height));
    // The list reaches the window's right and bottom edges as far as it did at the default size.
    QPoint const far_corner = list->mapTo(window.get(), list->rect().bottomRight());
    EXPECT_EQ(window->width() - far_corner.x(),
        MainWindowDefaultWidth - (designed.right() + DefinitionOf(Control::选择夹1).place.left));
    // What lies there is the list, for the mouse too.
    EXPECT_TRUE(IsControlOrInside(WidgetAt(*window, far_corner - QPoint(20, 20)), *list));
    // Every column is in sight, 宝贝地址 the last.
    QHeaderView* header = list->header();
    int const last = header->count() - 1;
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width());
    // It takes the room the grown list has, so that its address can be read.
    int const designed_last = SellerListColumns()[static_cast<std::size_t>(last)].width;
    EXPECT_GT(header->sectionSize(last), designed_last + grown_width / 2);
    // The controls keep their places.
    for (Control control :
        {Control::按钮搜索卖家, Control::按钮提取卖家, Control::分组框1, Control::编辑框关键字})
        EXPECT_EQ(widget(control)->geometry(), Designed(control)) << DefinitionOf(control).name;
    // The banner strip stays at the bottom.
    EXPECT_EQ(widget(Control::分组框3)->geometry(), Designed(Control::分组框3).translated(0, grown_height));

    window->grab().save(ScreenshotPath(QStringLiteral("grown_window.png")));

    // The buyer list fills it alike, reached by a click on its tab.
    ShowTab(1);
    EXPECT_EQ(widget(Control::超级列表框1)->geometry(),
        Designed(Control::超级列表框1).adjusted(0, 0, grown_width, grown_height));
    EXPECT_TRUE(widget(Control::超级列表框1)->isVisible());

    // Back to the default size: as designed.
    window->showNormal();
    window->resize(MainWindowDefaultWidth, MainWindowDefaultHeight);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->width() == MainWindowDefaultWidth; }));
    EXPECT_EQ(widget(Control::超级列表框1)->geometry(), Designed(Control::超级列表框1));
    EXPECT_EQ(header->sectionSize(last), designed_last);
}

}
}
