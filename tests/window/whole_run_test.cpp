// A kept run comes back whole, by the user's own clicks and keys: the question names it, its
// tab, search mode and settings return with its rows, and a restored row opens what it opened
// during the run. The window keeps its settings across starts, and the run history lists,
// opens, exports and deletes the journal's runs.
#include "app/form_run_settings.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_desktop.h"
#include "app/qt/qt_event_pump.h"
#include "app/qt/qt_form.h"
#include "app/qt/run_history_window.h"
#include "app/qt/surface_input.h"
#include "app/qt/tab_control.h"
#include "app/qt/window_settings_file.h"
#include "app/window_run.h"
#include "collect/run_live_mark.h"
#include "collect/run_recorder.h"
#include "collect/run_settings_record.h"
#include "export/qt/save_file_dialog.h"
#include "file_dialog_hands.h"
#include "question_hands.h"
#include "screenshots.h"
#include "support/files.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "text/qt/gbk_qstring.h"
#include "window_fixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// These are the seller list's column titles for an item search, kept with a run in the journal.
// The restore test reads columns 3 and 7 back from them.
std::vector<Text> const ItemSearchTitles = {"序号"_gbk, "卖家ID"_gbk, "状态"_gbk, "宝贝标题"_gbk,
    "所在地"_gbk, "信用值"_gbk, "开店时间"_gbk, "宝贝地址"_gbk};
// The buyer list's three column titles, kept with each buyer run.
std::vector<Text> const BuyerTitles = {"序号"_gbk, "买家ID"_gbk, "状态"_gbk};

// Each row has eight cells, one for each of ItemSearchTitles. The second row has " -  " as its
// status and empty credit and date cells, so empty cells are restored as well. Its last cell is
// the address that the double click on row 1 must open.
std::vector<JournalRow> const SellerRows = {
    {"1", "小丸子"_gbk, "在线"_gbk, "羽绒服 短款"_gbk, "杭州"_gbk, "一钻"_gbk, "2011-05-01",
        "http://127.0.0.1:9/item.htm?id=1"},
    {"2", "懒懒的熊"_gbk, " -  ", "羽绒服 长款"_gbk, "上海"_gbk, "", "", "http://127.0.0.1:9/item.htm?id=2"},
};
// Three cells for each row, matching BuyerTitles.
std::vector<JournalRow> const BuyerRows = {{"1", "甲"_gbk, "在线"_gbk}, {"2", "乙"_gbk, " -  "}};

// Questions asked in real message boxes, answered by the test's hands; browsers only recorded.
class QuestionsShownDesktop final : public Desktop {
public:
    // Message boxes go to a real QtDesktop so that QuestionHands can see, photograph and answer a
    // real box. The other three calls go to RecordingDesktop, which records URLs and programs
    // instead of opening them.
    MessageBoxAnswer ShowMessageBox(Text const& text, int style, Text const& caption, int limit) override
    {
        return shown.ShowMessageBox(text, style, caption, limit);
    }
    bool OpenWithSystemHandler(Text const& url) override { return recorded.OpenWithSystemHandler(url); }
    void StartProgram(Text const& command_line) override { recorded.StartProgram(command_line); }
    bool ProgramExists(Text const& path) override { return recorded.ProgramExists(path); }

    QtDesktop shown;
    RecordingDesktop recorded;
};

// Each test prepares the journal and then opens a MainWindow. Some tests do it in the other order.
// The window is driven with clicks and keys at widget centres, as a user would drive it.
class WholeRunTest : public ::testing::Test {
protected:
    // The picture is saved under picture_name, which tests change to name their own picture. A
    // test that has reset the window leaves none.
    void TearDown() override
    {
        if (window)
            window->grab().save(ScreenshotPath(picture_name));
    }

    // Each call opens its own RunJournal on the fixture's file. It begins a run with the
    // description and adds the rows at position 0. The run is ended only when end is given. A run
    // left without an end is what OfferRestore asks about, and the history shows it as 没有正常结束.
    RunId Keep(RunDescription const& description, std::vector<JournalRow> const& rows,
        std::optional<RunEnd> end = std::nullopt)
    {
        RunJournal journal(journal_path);
        EXPECT_TRUE(journal.IsUsable()) << journal.Problem();
        auto const run = journal.BeginRun(description);
        EXPECT_TRUE(run);
        EXPECT_TRUE(journal.AddRows(*run, 0, rows));
        if (end) {
            EXPECT_TRUE(journal.EndRun(*run, *end));
        }
        return *run;
    }

    // Builds the window with the fixture's endpoints, pump and desktop, and hands its session to
    // the fixture's recorder. KeepSettingsIn is called only when place names a file. The wait for
    // exposure makes sure that later clicks land on a shown window.
    void Start(WindowSettingsPlace place = {})
    {
        window = std::make_unique<MainWindow>(
            WindowTestEndpoints(), pump, desktop, WindowOptions {EmbeddedBrowsers::None, {}});
        KeepRunsIn(window->GetSession(), recorder);
        if (!place.file.empty())
            window->KeepSettingsIn(std::move(place));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The point is the control's centre in window coordinates, so the event goes through the
    // window as a user's click would.
    void ClickOn(Control control) { ClickAt(*window, CentreInWindow(*window->Widget(control))); }
    void TypeOver(Control control, QString const& text)
    {
        ReplaceTextAt(*window, CentreInWindow(*window->Widget(control)), text);
    }

    // Selects the tab by clicking the centre of its rectangle on the bar, mapped into the window,
    // rather than by setting the index.
    void ShowTab(int index)
    {
        QTabBar* bar = window->Tabs().Bar();
        ClickAt(*window, bar->mapTo(window.get(), bar->tabRect(index).center()));
    }

    // The row's rectangle is in viewport coordinates. It is mapped into the window because ClickAt
    // and DoubleClickAt take window points. The list widget is taken to be a QTreeWidget.
    QPoint RowCentre(Control list, int row)
    {
        auto* tree = static_cast<QTreeWidget*>(window->Widget(list));
        return tree->viewport()->mapTo(window.get(), tree->visualItemRect(tree->topLevelItem(row)).center());
    }

    // Saves the picture of the box that QuestionHands took while answering it.
    static void SaveQuestion(QuestionHands const& hands, char const* name)
    {
        hands.picture.save(ScreenshotPath(QString::fromLatin1(name)));
    }

    TemporaryFolder const folder {"whole-run"};
    // Members are initialised in declaration order. folder must come before journal_path, and
    // journal_path before recorder, which opens that path.
    fs::path const journal_path = folder / "runs.sqlite";
    RunRecorder recorder {journal_path, "velmora"};
    QtEventPump pump;
    QuestionsShownDesktop desktop;
    // Stays empty until Start. Tests reset it to let the window go, with or without a close,
    // before starting again.
    std::unique_ptr<MainWindow> window;
    // TearDown uses this name unless the test chooses another.
    QString picture_name = QStringLiteral("whole_run.png");
};

TEST_F(WholeRunTest, AnItemSearchComesBackWholeIntoAWindowInShopMode)
{
    Start();
    QtForm& form = window->GetForm();
    RunSettingsValues settings = FormRunSettings(form, CollectorId::ItemSearch).Snapshot();
    settings.keyword = "羽绒服"_gbk;
    settings.end_page = "3";
    settings.online_only = true;
    // Flipped from the form's own value, so the restore must set it and cannot leave it as it was.
    settings.skip_duplicates = !settings.skip_duplicates;
    settings.show_credit = true;
    settings.credit_levels = {1, 6, 16};
    settings.show_date = true;
    settings.date_window = DateWindow::After;
    settings.date_after = "2010-01-01";
    settings.item_address = "http://127.0.0.1:9/item.htm?id=99";
    // The run is kept after the window has opened. The settings are stored as a SettingsRecord, so
    // the restore can give back every field.
    Keep({"velmora", "卖家采集", "items", "羽绒服", SettingsRecord(settings), "超级列表框店铺",
             ItemSearchTitles},
        SellerRows);

    // The user has switched to the shop search and typed another keyword since.
    ClickOn(Control::单选框店铺搜索);
    // The form now differs from the run in both its mode and its keyword, so the restore has to
    // put both back.
    TypeOver(Control::编辑框关键字, QStringLiteral("连衣裙"));
    ASSERT_TRUE(form.IsChecked(Control::单选框店铺搜索));
    ASSERT_TRUE(form.IsEnabled(Control::组合框类别));

    {
        QuestionHands hands(QMessageBox::Yes);
        OfferRestore(window->GetSession());
        EXPECT_EQ(hands.questions, 1);
        // The run's start time is the local time of the run and is not known in advance. The
        // pattern therefore takes any month, day, hour and minute, with the run's kind, keyword
        // and row count fixed.
        QRegularExpression const question(
            QStringLiteral("^上次采集（宝贝搜索 羽绒服，1?[0-9]月[1-3]?[0-9]日 [0-2][0-9]:[0-5][0-9] "
                           "开始，共2条数据）没有正常结束，是否恢复？$"));
        EXPECT_TRUE(question.match(hands.text).hasMatch()) << hands.text.toStdString();
        SaveQuestion(hands, "restore_question_named.png");
    }

    EXPECT_TRUE(form.IsChecked(Control::单选框宝贝搜索));
    // 组合框类别 is enabled in shop search (checked above), so it being disabled shows that the item
    // search's boxes are back.
    EXPECT_FALSE(form.IsEnabled(Control::组合框类别)) << "the item search's boxes";
    EXPECT_TRUE(form.IsEnabled(Control::按钮卖家信用));
    EXPECT_TRUE(form.IsEnabled(Control::按钮卖家时间));
    // Comparing whole records covers every kept setting, not only the fields checked one by one
    // below.
    EXPECT_EQ(
        SettingsRecord(FormRunSettings(form, CollectorId::ItemSearch).Snapshot()), SettingsRecord(settings));
    EXPECT_EQ(form.GetText(Control::编辑框关键字), "羽绒服"_gbk);
    EXPECT_EQ(form.ColumnTitle(Control::超级列表框店铺, 3), "宝贝标题"_gbk);
    EXPECT_EQ(form.ColumnTitle(Control::超级列表框店铺, 7), "宝贝地址"_gbk);
    EXPECT_EQ(form.CurrentTab(), 0);
    EXPECT_EQ(ListRows(window->GetForm(), Control::超级列表框店铺), SellerRows);

    // A double click on row 1 must open that row's eighth cell. The desktop only records the URL.
    DoubleClickAt(*window, RowCentre(Control::超级列表框店铺, 1));
    EXPECT_EQ(desktop.recorded.opened_urls, std::vector<Text> {SellerRows[1][7]});
    picture_name = QStringLiteral("restored_item_search.png");
}

TEST_F(WholeRunTest, ABuyerRunComesBackOnTheBuyerTab)
{
    RunSettingsValues settings = DesignedRunSettings(CollectorId::ItemBuyers);
    settings.item_address = "http://127.0.0.1:9/item.htm?id=777";
    settings.online_only = true;
    // The run's subject is the item address converted to UTF-8, while the settings keep it as GBK.
    Keep({"velmora", "买家采集", "item-buyers", GbkToUtf8(settings.item_address), SettingsRecord(settings),
             "超级列表框1", BuyerTitles},
        BuyerRows);
    Start();
    QtForm& form = window->GetForm();
    ASSERT_EQ(form.CurrentTab(), 0);

    {
        QuestionHands hands(QMessageBox::Yes);
        OfferRestore(window->GetSession());
        EXPECT_EQ(hands.questions, 1);
        EXPECT_TRUE(
            hands.text.startsWith(QStringLiteral("上次采集（宝贝买家 http://127.0.0.1:9/item.htm?id=777，")))
            << hands.text.toStdString();
    }
    // The run was kept for 超级列表框1, so the restore switches from tab 0 to tab 1. This is checked
    // both in the form and on the bar that is shown.
    EXPECT_EQ(form.CurrentTab(), 1);
    EXPECT_EQ(window->Tabs().Bar()->currentIndex(), 1) << "the buyer tab is the one shown";
    EXPECT_EQ(ListRows(window->GetForm(), Control::超级列表框1), BuyerRows);
    EXPECT_EQ(form.GetText(Control::编辑框宝贝地址), settings.item_address);
    EXPECT_TRUE(form.IsChecked(Control::选择框仅在线));
    // The seller list stays empty, because the run's rows went to the buyer list.
    EXPECT_EQ(form.RowCount(Control::超级列表框店铺), 0);
    picture_name = QStringLiteral("restored_buyer_run.png");
}

TEST_F(WholeRunTest, ARunKeptWithoutItsSettingsComesBackInItsSearchMode)
{
    RunId const run = Keep(
        {"velmora", "卖家采集", "items", "羽绒服", "编辑框关键字=羽绒服", "超级列表框店铺", ItemSearchTitles},
        SellerRows);
    {
        // As an older version kept it: its settings the controls' texts, which are not read back.
        // The fixture's recorder opens the journal on its own thread meanwhile: this connection
        // waits for its lock as the program's own connections do.
        constexpr int LockWaitMilliseconds = 10000;
        sqlite3* database = nullptr;
        // The test writes through its own connection and changes only settings_format, leaving the
        // stored text and the rows untouched.
        ASSERT_EQ(sqlite3_open(journal_path.c_str(), &database), SQLITE_OK);
        sqlite3_busy_timeout(database, LockWaitMilliseconds);
        std::string const sql = "UPDATE runs SET settings_format = 1 WHERE id = " + std::to_string(run);
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
    }
    Start();
    QtForm& form = window->GetForm();
    // The window is switched to shop search first, so the restore has to choose item search from
    // the run's kind alone.
    ClickOn(Control::单选框店铺搜索);
    QuestionHands hands(QMessageBox::Yes);
    OfferRestore(window->GetSession());
    EXPECT_EQ(hands.questions, 1);
    EXPECT_TRUE(form.IsChecked(Control::单选框宝贝搜索));
    EXPECT_FALSE(form.IsEnabled(Control::组合框类别));
    EXPECT_EQ(ListRows(form, Control::超级列表框店铺), SellerRows);
}

TEST_F(WholeRunTest, TheWindowStartsWithTheSettingsItHadWhenLastClosed)
{
    // The file lies in nested folders, which are made before the file is written.
    WindowSettingsPlace const place {folder / "config" / "velmora" / "window.ini", {}};
    fs::create_directories(place.file.parent_path());
    // Another part of the program keeps its own key in the same file.
    std::ofstream(place.file) << "[network]\nproxy=http://127.0.0.1:3128\n";
    // A width of 151 is unlikely to be any column's default, so reading it back after the restart
    // proves it was kept.
    constexpr int WiderColumn = 2, WiderWidth = 151;
    QSize const size {620, 640};

    Start(place);
    ClickOn(Control::单选框店铺搜索);
    TypeOver(Control::编辑框关键字, QStringLiteral("毛衣"));
    TypeOver(Control::编辑框所在地, QStringLiteral("杭州"));
    TypeOver(Control::编辑框结束页, QStringLiteral("5"));
    ClickOn(Control::选择框仅在线);
    ClickOn(Control::选择框显示信誉);
    ClickOn(Control::选择框掌柜名);
    static_cast<QTreeWidget*>(window->Widget(Control::超级列表框店铺))
        ->setColumnWidth(WiderColumn, WiderWidth);
    window->resize(size);
    ShowTab(1);
    TypeOver(Control::编辑框宝贝地址, QStringLiteral("http://127.0.0.1:9/item.htm?id=55"));
    RunSettingsValues const before = FormRunSettings(window->GetForm(), CollectorId::ShopSearch).Snapshot();
    ASSERT_EQ(before.keyword, "毛衣"_gbk);
    // The window is closed before it is let go. The next start must find the settings it had at
    // that close.
    window->close();
    window.reset();

    // A new window on the same file. Mode, settings, tab, column width and size must all come back
    // from it.
    Start(place);
    QtForm& form = window->GetForm();
    EXPECT_EQ(
        SettingsRecord(FormRunSettings(form, CollectorId::ShopSearch).Snapshot()), SettingsRecord(before));
    EXPECT_TRUE(form.IsChecked(Control::单选框店铺搜索));
    EXPECT_TRUE(form.IsEnabled(Control::组合框类别)) << "the shop search's boxes";
    EXPECT_TRUE(form.IsEnabled(Control::按钮卖家信用));
    EXPECT_EQ(form.CurrentTab(), 1);
    EXPECT_EQ(static_cast<QTreeWidget*>(window->Widget(Control::超级列表框店铺))->columnWidth(WiderColumn),
        WiderWidth);
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(
        QSettings(QString::fromStdString(place.file.string()), QSettings::IniFormat).value("network/proxy"),
        QStringLiteral("http://127.0.0.1:3128"));
    picture_name = QStringLiteral("settings_kept.png");
}

// The window is never closed. The settings must reach the file when the run starts, or the next
// start would not find them.
TEST_F(WholeRunTest, ARunKeepsTheSettingsAsItStartsForAWindowThatNeverCloses)
{
    WindowSettingsPlace const place {folder / "config" / "velmora" / "window.ini", {}};
    Start(place);
    QtForm& form = window->GetForm();
    ClickOn(Control::单选框店铺搜索);
    TypeOver(Control::编辑框关键字, QStringLiteral("毛衣"));
    TypeOver(Control::编辑框结束页, QStringLiteral("1"));
    RunSettingsValues const started = FormRunSettings(form, CollectorId::ShopSearch).Snapshot();
    // The run ends once SellerStartButton reads 开始 again; the wait allows up to 30 seconds.
    ClickOn(SellerStartButton);
    // The marketplace's port refuses, so the run ends at its first page.
    constexpr int RunEndLimitMilliseconds = 30000;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.GetText(SellerStartButton) == "开始"_gbk; }, RunEndLimitMilliseconds));
    // The window goes without its close, as a killed program's does.
    window.reset();

    Start(place);
    EXPECT_TRUE(window->GetForm().IsChecked(Control::单选框店铺搜索));
    EXPECT_EQ(SettingsRecord(FormRunSettings(window->GetForm(), CollectorId::ShopSearch).Snapshot()),
        SettingsRecord(started));
}

TEST_F(WholeRunTest, ASettingsFileThatCannotBeReadIsIgnoredWithOneLine)
{
    // This window has no settings file, so its snapshot is the designed settings that each
    // unreadable file must fall back to.
    Start();
    RunSettingsValues const designed = FormRunSettings(window->GetForm(), CollectorId::ItemSearch).Snapshot();
    window.reset();

    struct Case {
        char const* name;
        // Each case makes the settings file unreadable in a different way, including a folder
        // standing where the file should be.
        void (*make)(fs::path const& file);
    } const cases[] = {
        {"a folder", [](fs::path const& file) { fs::create_directories(file); }},
        {"an unknown setting", [](fs::path const& file) { std::ofstream(file) << "[tabs]\ncolour=red\n"; }},
        {"no levels", [](fs::path const& file) { std::ofstream(file) << "[tabs]\nlevels=one,two\n"; }},
        {"no collector",
            [](fs::path const& file) { std::ofstream(file) << "[tabs]\ncollector=everything\n"; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so no case reads what an earlier case wrote.
        TemporaryFolder const config("unreadable-settings");
        fs::path const file = config / "window.ini";
        c.make(file);
        Start({file, {}});
        QString const log = ToQString(window->GetForm().GetText(Control::编辑框提示));
        // The unreadable file is reported with exactly one line in the status log, and the window
        // starts with the designed settings.
        EXPECT_EQ(log.count(UnreadableSettingsLine()), 1) << log.toStdString();
        EXPECT_EQ(SettingsRecord(FormRunSettings(window->GetForm(), CollectorId::ItemSearch).Snapshot()),
            SettingsRecord(designed));
        // The window is let go in each pass, so the next case starts with a new window reading its
        // own file.
        window.reset();
    }
}

TEST_F(WholeRunTest, TheRunHistoryListsOpensExportsAndDeletesRuns)
{
    RunSettingsValues items = DesignedRunSettings(CollectorId::ItemSearch);
    items.keyword = "连衣裙"_gbk;
    // Three runs: an item search that finished, a shop-buyers run with no end, and a stopped run
    // of velmora-cli with no rows. The history must show them newest first.
    RunId const item_search = Keep(
        {"velmora", "卖家采集", "items", "连衣裙", SettingsRecord(items), "超级列表框店铺", ItemSearchTitles},
        SellerRows, RunEnd::Finished);
    RunSettingsValues shop = DesignedRunSettings(CollectorId::ShopBuyers);
    shop.shop_address = "http://127.0.0.1:9/shop/1/";
    RunId const shop_buyers = Keep({"velmora", "买家采集", "shop-buyers", "http://127.0.0.1:9/shop/1/",
                                       SettingsRecord(shop), "超级列表框1", BuyerTitles},
        BuyerRows);
    RunId const stopped
        = Keep({"velmora-cli", "买家采集", "item-buyers", "http://127.0.0.1:9/item.htm?id=3",
                   SettingsRecord(DesignedRunSettings(CollectorId::ItemBuyers)), "超级列表框1", BuyerTitles},
            {}, RunEnd::Stopped);
    Start();
    QtForm& form = window->GetForm();
    // The session gets a real save dialog, so that SaveDialogHands can answer it during the
    // export.
    QtSaveFileChooser chooser(window.get());
    window->GetSession().save_file_chooser = &chooser;

    ASSERT_NE(window->HistoryButton(), nullptr);
    EXPECT_EQ(static_cast<QPushButton*>(window->HistoryButton())->text(), QStringLiteral("采集记录"));
    ClickAt(*window, CentreInWindow(*window->HistoryButton()));
    auto* history = static_cast<RunHistoryWindow*>(window->HistoryWindow());
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    QTreeWidget* list = history->List();

    // Newest first: start, kind, keyword or address, rows, how it ended.
    struct Line {
        char const* kind;
        char const* subject;
        char const* rows;
        char const* end;
    } const lines[] = {
        {"宝贝买家", "http://127.0.0.1:9/item.htm?id=3", "0", "已停止"},
        {"店铺买家", "http://127.0.0.1:9/shop/1/", "2", "没有正常结束"},
        {"宝贝搜索", "连衣裙", "2", "正常结束"},
    };
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The start column shows the local date and time to the minute; the pattern fixes only its
    // form.
    QRegularExpression const local_time(
        QStringLiteral("^20[0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]$"));
    for (int row = 0; row < 3; ++row) {
        QTreeWidgetItem const* item = list->topLevelItem(row);
        Line const& line = lines[row];
        EXPECT_TRUE(local_time.match(item->text(0)).hasMatch()) << item->text(0).toStdString();
        EXPECT_EQ(item->text(1), QString::fromUtf8(line.kind));
        EXPECT_EQ(item->text(2), QString::fromUtf8(line.subject));
        EXPECT_EQ(item->text(3), QString::fromUtf8(line.rows));
        EXPECT_EQ(item->text(4), QString::fromUtf8(line.end));
    }
    history->grab().save(ScreenshotPath(QStringLiteral("run_history.png")));

    // choose clicks the row's centre in the history list. The history's own point is used, because
    // the list lies inside that window.
    auto choose = [&](int row) {
        QRect const rect = list->visualItemRect(list->topLevelItem(row));
        ClickAt(*history, list->viewport()->mapTo(history, rect.center()));
    };
    auto press = [&](QPushButton* button) { ClickAt(*history, CentreInWindow(*button)); };

    // 打开: the item search into the seller list, in its mode.
    ClickOn(Control::单选框店铺搜索);
    choose(2);
    press(history->OpenButton());
    EXPECT_EQ(ListRows(window->GetForm(), Control::超级列表框店铺), SellerRows);
    EXPECT_TRUE(form.IsChecked(Control::单选框宝贝搜索));
    EXPECT_EQ(form.GetText(Control::编辑框关键字), "连衣裙"_gbk);
    EXPECT_EQ(form.CurrentTab(), 0);

    // 导出: the buyers through the buyer list's own export.
    TemporaryFolder const saved("history-export");
    {
        SaveDialogHands hands(QString::fromStdString(saved.Path().string()), QStringLiteral("buyers.txt"));
        choose(1);
        press(history->ExportButton());
        EXPECT_EQ(hands.answered, 1);
    }
    EXPECT_EQ(form.CurrentTab(), 1);
    // The export writes one buyer ID per line with CRLF endings, in GBK. The run then counts its 2
    // exported rows in the journal.
    EXPECT_EQ(FileBytes(saved / "buyers.txt"), std::optional<std::string>("甲\r\n乙\r\n"_gbk));
    {
        RunJournal journal(journal_path, RunJournal::Access::Read);
        EXPECT_EQ(journal.Run(shop_buyers)->exported_rows, 2);
    }

    // 删除: 否 keeps the run, 是 deletes it.
    for (auto [answer, rows_left] : {std::pair {QMessageBox::No, 3}, std::pair {QMessageBox::Yes, 2}}) {
        QuestionHands hands(answer);
        choose(0);
        press(history->DeleteButton());
        EXPECT_EQ(hands.questions, 1);
        EXPECT_EQ(list->topLevelItemCount(), rows_left);
    }
    RunJournal journal(journal_path, RunJournal::Access::Read);
    EXPECT_FALSE(journal.Run(stopped));
    EXPECT_TRUE(journal.Run(item_search));
    // With the stopped run gone, the shop-buyers run is the newest and moves to the top.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("店铺买家"));
    picture_name = QStringLiteral("history_opened_run.png");
}

TEST_F(WholeRunTest, TheRunHistoryClosesByItsButtonAndByEsc)
{
    Start();
    // The first pass closes with the 关闭 button and the second with Esc. Each pass opens a new
    // history window.
    for (bool const by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "Esc" : "关闭");
        ClickAt(*window, CentreInWindow(*window->HistoryButton()));
        auto* history = static_cast<RunHistoryWindow*>(window->HistoryWindow());
        ASSERT_NE(history, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
        EXPECT_EQ(history->CloseButton()->text(), QStringLiteral("关闭"));
        if (by_key)
            QTest::keyClick(history->List(), Qt::Key_Escape);
        else
            ClickAt(*history, CentreInWindow(*history->CloseButton()));
        // Closed and let go: the next click opens a new one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->HistoryWindow() == nullptr; }));
    }
}

TEST_F(WholeRunTest, TheRunHistoryReadsOlderRunsAsItsListIsScrolledToTheEnd)
{
    // More runs than one page of the list's reading, the newest one still being made elsewhere.
    constexpr int Runs = 150;
    // Each run is begun but never ended. The loop leaves newest holding the last id begun.
    RunId newest = 0;
    {
        RunJournal journal(journal_path);
        for (int run = 1; run <= Runs; ++run)
            newest = *journal.BeginRun({"velmora-cli", "买家采集", "shop-buyers",
                "http://127.0.0.1:9/shop/" + std::to_string(run) + "/", "", "超级列表框1", BuyerTitles});
    }
    // The mark marks the newest run as still being made. It is held until the test ends, so the
    // delete below finds the run live.
    auto const mark = RunLiveMark::Take(journal_path, newest);
    ASSERT_TRUE(mark);
    Start();
    ClickAt(*window, CentreInWindow(*window->HistoryButton()));
    auto* history = static_cast<RunHistoryWindow*>(window->HistoryWindow());
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    QTreeWidget* list = history->List();
    int const first_page = list->topLevelItemCount();
    // The history window reads a first page of runs, fewer than the 150 kept.
    EXPECT_LT(first_page, Runs) << "the list starts with one page of runs";

    // The End key takes the list to its last run, and the next page comes.
    QRect const top = list->visualItemRect(list->topLevelItem(0));
    ClickAt(*history, list->viewport()->mapTo(history, top.center()));
    // The first End moves to the last run read so far. After the second End, all 150 runs must be
    // listed.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->topLevelItemCount(), Runs);
    // The oldest run, shop/1/, comes last in the list.
    EXPECT_EQ(list->topLevelItem(Runs - 1)->text(2), QStringLiteral("http://127.0.0.1:9/shop/1/"));

    // The run being made keeps its record: 是 to the question, then a notice.
    QTest::keyClick(list, Qt::Key_Home);
    int questions = 0;
    {
        QuestionHands hands(QMessageBox::Yes);
        ClickAt(*history, CentreInWindow(*history->DeleteButton()));
        questions = hands.questions;
    }
    // Answering 是 brings up a second box, the notice. The run stays in both the list and the
    // journal.
    EXPECT_EQ(questions, 2) << "the question, then the notice that the run goes on";
    EXPECT_EQ(list->topLevelItemCount(), Runs);
    RunJournal journal(journal_path, RunJournal::Access::Read);
    EXPECT_TRUE(journal.Run(newest));
}

}
}
