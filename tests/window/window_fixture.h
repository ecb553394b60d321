// A main window for the tests: loopback endpoints, a recording desktop, shown offscreen and
// without its embedded browsers unless a test asks for them.
#pragma once

#include "app/qt/main_window.h"
#include "app/qt/qt_event_pump.h"
#include "app/qt/qt_form.h"
#include "app/qt/surface_input.h"
#include "app/qt/tab_control.h"
#include "form/desktop.h"
#include "market/sample_market.h"
#include "support/recording_desktop.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora::testing {

inline Endpoints WindowTestEndpoints()
{
    Endpoints endpoints = Endpoints::Marketplace();
    for (auto name : Endpoints::Names())
        endpoints.Set(name, "127.0.0.1:9");
    endpoints.BannerPageUrl = "http://127.0.0.1:9/banner.htm";
    endpoints.HelpPageUrl = "http://127.0.0.1:9/help.htm";
    endpoints.MakerShopUrl = "http://127.0.0.1:9/shop.htm";
    endpoints.SupportContact = "12345678";
    endpoints.LoginScheme = "http://";
    endpoints.ExampleShopAddress = "http://127.0.0.1:9/example-shop/";
    endpoints.ExampleItemAddress = "http://127.0.0.1:9/item.htm?id=4242";
    return endpoints;
}

// Every row of a result list, column 0 first, as the window shows it.
inline std::vector<std::vector<Text>> ListRows(Form const& form, Control list)
{
    std::vector<std::vector<Text>> rows;
    for (int row = 0; row < form.RowCount(list); ++row) {
        auto& cells = rows.emplace_back();
        for (int column = 0; column < ListColumnCount(list); ++column)
            cells.push_back(form.Cell(list, row, column));
    }
    return rows;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { OpenWindow({EmbeddedBrowsers::None, {}}); }

    void OpenWindow(WindowOptions options)
    {
        window = std::make_unique<MainWindow>(endpoints, pump, desktop, std::move(options));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QtForm& form() { return window->GetForm(); }
    Session& session() { return window->GetSession(); }
    QWidget* widget(Control control) { return window->Widget(control); }

    // A click of the left mouse button in the middle of the control.
    void Click(Control control)
    {
        QWidget* target = widget(control);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // The centre of a control, in window coordinates.
    QPoint Centre(Control control) { return CentreInWindow(*widget(control)); }

    // What a user does with the mouse: a click at the control's centre, which reaches
    // whatever the window shows there.
    void ClickOnSurface(Control control) { ClickAt(*window, Centre(control)); }

    // The centre of a row of a result list, in window coordinates.
    QPoint RowCentre(Control list, int row)
    {
        auto* tree = static_cast<QTreeWidget*>(widget(list));
        QRect const rect = tree->visualItemRect(tree->topLevelItem(row));
        return tree->viewport()->mapTo(window.get(), rect.center());
    }

    void ShowTab(int index)
    {
        QTabBar* bar = window->Tabs().Bar();
        ClickAt(*window, bar->mapTo(window.get(), bar->tabRect(index).center()));
    }

    Endpoints endpoints = WindowTestEndpoints();
    QtEventPump pump;
    testing::RecordingDesktop desktop;
    std::unique_ptr<MainWindow> window;
};

// A window whose endpoints are those of a sample marketplace started for the test.
class MarketWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.Start());
        endpoints = market.Endpoints();
        WindowTest::SetUp();
    }

    market::SampleMarket market;
};

}
