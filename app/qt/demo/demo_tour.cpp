/*
 * Drives the main window through a fixed sequence of mouse clicks and text replacements at its
 * controls' centres, saving screenshots along the way. Tour wraps the window and its form: input
 * goes through the window's ordinary input path, while row counts, cells and the status log are
 * read back from the form and converted from GBK to UTF-8. RunDemoTour sets the credit and date
 * panels, then runs a shop search, an item search and a shop-buyer run in that order. It prints a
 * summary and returns 1 when a picture failed or any run left its list empty.
 */
#include "app/qt/demo/demo_tour.h"

#include "app/qt/main_window.h"
#include "app/qt/qt_form.h"
#include "app/qt/surface_input.h"
#include "app/qt/tab_control.h"

#include <QPixmap>
#include <QTabBar>

#include <iostream>
#include <string>

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr char const* ShopKeyword = "羽绒服";
constexpr char const* ItemKeyword = "连衣裙";
constexpr char const* LastPage = "2";
constexpr char const* OpenedAfter = "2006-01-01";
// Index of the buyer tab in the tab bar, counted from 0.
constexpr int BuyerTab = 1;
// Columns of the seller list shown in the summary.
constexpr int NicknameColumn = 1;
constexpr int CreditColumn = 5;
constexpr int OpenedColumn = 6;

class Tour {
public:
    Tour(MainWindow& window, fs::path folder)
        : m_window(window)
        , m_form(window.GetForm())
        , m_folder(std::move(folder))
    {
    }

    // The control's centre is mapped into window coordinates and clicked there, so the click
    // reaches the handler the same way a user's would.
    void Click(Control control) { ClickAt(m_window, CentreInWindow(*m_window.Widget(control))); }

    void Replace(Control control, char const* utf8)
    {
        ReplaceTextAt(m_window, CentreInWindow(*m_window.Widget(control)), QString::fromUtf8(utf8));
    }

    void ShowTab(int index)
    {
        QTabBar* bar = m_window.Tabs().Bar();
        // Tab rectangles are in the bar's own coordinates, so the centre is mapped into the
        // window's before clicking.
        ClickAt(m_window, bar->mapTo(&m_window, bar->tabRect(index).center()));
    }

    void Picture(char const* file_name, std::string const& what)
    {
        fs::path const path = m_folder / file_name;
        // Grabs the window as it is rendered; a failed save is reported and marks the tour as
        // failed, but the tour goes on.
        if (m_window.grab().save(QString::fromStdString(path.string()), "PNG")) {
            std::cout << "  " << path.string() << "  " << what << "\n";
            return;
        }
        std::cerr << "velmora-demo: the picture " << path.string() << " cannot be saved\n";
        m_failed = true;
    }

    int Rows(Control list) const { return m_form.RowCount(list); }

    std::string Cell(Control list, int row, int column) const
    {
        return GbkToUtf8(m_form.Cell(list, row, column));
    }

    // The status log's last line, without its middle dot.
    std::string LastLogLine() const
    {
        std::string log = GbkToUtf8(m_form.GetText(Control::编辑框提示));
        // Trailing line breaks are stripped first, so that rfind finds the break before the last
        // non-empty line: "a\r\n·b\r\n" gives "·b", and then "b" once the dot is dropped.
        while (log.ends_with("\r\n"))
            log.resize(log.size() - 2);
        auto const start = log.rfind("\r\n");
        std::string line = start == std::string::npos ? log : log.substr(start + 2);
        std::string const dot = "·";
        return line.starts_with(dot) ? line.substr(dot.size()) : line;
    }

    bool Failed() const { return m_failed; }

private:
    MainWindow& m_window;
    QtForm& m_form;
    fs::path m_folder;
    bool m_failed {false};
};

}

int RunDemoTour(MainWindow& window, fs::path const& folder)
{
    std::error_code error;
    // The error code keeps create_directories from throwing; if the folder cannot be made, each
    // later save fails and Picture reports it.
    fs::create_directories(folder, error);
    Tour tour(window, folder);
    std::cout
        << "velmora-demo: a tour of the window on the sample marketplace, by mouse clicks and key presses\n"
        << "pictures:\n";

    // The credit levels and the opening dates: both columns on, every level, shops opened
    // after a date.
    tour.Click(Control::选择框显示信誉);
    tour.Click(Control::选择框创店时间);
    tour.Click(Control::按钮卖家信用);
    tour.Click(Control::选择框1);
    tour.Picture("credit_panel.png", "信誉设置: every credit level checked");
    tour.Click(Control::按钮2);
    tour.Click(Control::按钮卖家时间);
    tour.Click(Control::单选框晚于);
    tour.Replace(Control::编辑框晚于, OpenedAfter);
    tour.Picture("time_panel.png", std::string("时间设置: shops opened after ") + OpenedAfter);
    tour.Click(Control::按钮1);

    // A shop search, then an item search; each click on 开始 returns when its run has ended.
    tour.Replace(Control::编辑框关键字, ShopKeyword);
    tour.Replace(Control::编辑框结束页, LastPage);
    tour.Click(Control::按钮搜索卖家);
    int const shop_rows = tour.Rows(Control::超级列表框店铺);
    std::string const shop_end = tour.LastLogLine();
    // Left empty when the search found no rows, so Cell is never asked for row 0 of an empty list.
    std::string const shop_example = shop_rows > 0 ? tour.Cell(Control::超级列表框店铺, 0, NicknameColumn)
            + " " + tour.Cell(Control::超级列表框店铺, 0, CreditColumn) + " "
            + tour.Cell(Control::超级列表框店铺, 0, OpenedColumn)
                                                   : "";
    tour.Picture("shop_search.png",
        std::string("店铺搜索 ") + ShopKeyword + ", pages 1 to " + LastPage + ", finished");

    // The item search keeps the end page and the credit and date settings made above; only the
    // mode and the keyword change.
    tour.Click(Control::单选框宝贝搜索);
    tour.Replace(Control::编辑框关键字, ItemKeyword);
    tour.Click(Control::按钮搜索卖家);
    int const item_rows = tour.Rows(Control::超级列表框店铺);
    std::string const item_end = tour.LastLogLine();
    tour.Picture("item_search.png",
        std::string("宝贝搜索 ") + ItemKeyword + ", pages 1 to " + LastPage + ", finished");

    // The buyers of the example shop.
    tour.Click(Control::按钮关闭);
    tour.ShowTab(BuyerTab);
    tour.Click(Control::按钮采集买家1);
    int const buyer_rows = tour.Rows(Control::超级列表框1);
    std::string const buyer_end = tour.LastLogLine();
    tour.Picture("buyer_tab.png", "买家采集: the example shop's buyers, finished");

    std::cout << "collected:\n"
              << "  shop search " << ShopKeyword << " (credit levels, opened after " << OpenedAfter
              << "): " << shop_rows << " sellers; " << shop_end << " first: " << shop_example << "\n"
              << "  item search " << ItemKeyword << " (credit levels, opened after " << OpenedAfter
              << "): " << item_rows << " sellers; " << item_end << "\n"
              << "  buyers of the example shop: " << buyer_rows << " buyers; " << buyer_end << "\n";
    // Any of the three runs with an empty list makes the exit status 1, even when every picture
    // was saved.
    bool const collected = shop_rows > 0 && item_rows > 0 && buyer_rows > 0;
    if (!collected)
        std::cerr << "velmora-demo: a run of the tour collected nothing\n";
    return tour.Failed() || !collected ? 1 : 0;
}

}
