/*
 * Reads and writes the main window's INI settings through QSettings, with every key placed under
 * an optional per-window group. Loading first checks that the file can be read, then shows the tab
 * settings. Column widths, current tab and geometry are applied only when those succeed; otherwise
 * one status line is logged and the window keeps its designed state. Saving replaces the whole
 * tabs group, rewrites the widths, tab and geometry keys and leaves every other key in the file
 * alone.
 */
#include "app/qt/window_settings_file.h"

#include "app/kept_tab_settings.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_form.h"
#include "form/status_log.h"
#include "text/qt/gbk_qstring.h"

#include <QHeaderView>
#include <QSettings>
#include <QTreeWidget>

#include <fstream>
#include <system_error>

namespace velmora {

namespace {

// The result lists, by the names their column widths are kept under.
struct KeptList {
    Control list;
    char const* name;
};
constexpr KeptList ResultLists[]
    = {{Control::超级列表框店铺, "seller-list"}, {Control::超级列表框1, "buyer-list"}};

// The groups of the file, under the window's own group.
constexpr char const* TabsGroup = "tabs";
constexpr char const* WindowGroup = "window";
constexpr char const* ColumnsGroup = "columns";
constexpr char const* TabKey = "tab";
constexpr char const* GeometryKey = "geometry";

QString Key(WindowSettingsPlace const& place, char const* group, QString const& name = {})
{
    // For example, place group "demo", group "window" and name "geometry" give
    // "demo/window/geometry"; with an empty place group the result is "window/geometry".
    QString key = place.group.isEmpty() ? QString() : place.group + u'/';
    key += QString::fromLatin1(group);
    if (!name.isEmpty())
        key += u'/' + name;
    return key;
}

QString ListKey(WindowSettingsPlace const& place, KeptList const& list)
{
    return Key(place, ColumnsGroup, QString::fromLatin1(list.name));
}

QString FileName(std::filesystem::path const& file)
{
    return QString::fromStdString(file.string());
}

// QSettings takes a file it cannot open for one without keys; a file that is there must open.
bool CanRead(std::filesystem::path const& file)
{
    std::error_code error;
    // A missing file counts as readable, because QSettings then finds no keys; only a failure of
    // the existence check itself counts against it.
    if (!std::filesystem::exists(file, error))
        return !error;
    return std::filesystem::is_regular_file(file, error) && std::ifstream(file).good();
}

bool ShowTabs(MainWindow& window, QSettings& settings, WindowSettingsPlace const& place)
{
    settings.beginGroup(Key(place, TabsGroup));
    QStringList const names = settings.childKeys();
    std::vector<KeptSetting> kept;
    for (QString const& name : names) {
        // An INI value with an unquoted comma reads as a list: it is the text as written.
        QVariant const value = settings.value(name);
        QString const text
            = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
        kept.emplace_back(name.toStdString(), text.toStdString());
    }
    settings.endGroup();
    // An empty tabs group is not a failure: there is nothing to show, and the rest of the file may
    // still apply.
    if (kept.empty())
        return true;
    return ShowKeptTabSettings(window.GetSession(), kept);
}

void ShowColumnWidths(MainWindow& window, QSettings& settings, WindowSettingsPlace const& place)
{
    for (KeptList const& list : ResultLists) {
        // Both kept lists are cast to tree widgets. Only columns present in both the stored list
        // and the tree are touched, and a non-number or a width of zero or below is skipped.
        auto* tree = static_cast<QTreeWidget*>(window.Widget(list.list));
        QStringList const widths = settings.value(ListKey(place, list)).toStringList();
        for (int column = 0; column < widths.size() && column < tree->columnCount(); ++column) {
            bool is_number = false;
            int const width = widths[column].toInt(&is_number);
            if (is_number && width > 0)
                tree->setColumnWidth(column, width);
        }
    }
}

}

QString UnreadableSettingsLine()
{
    return QStringLiteral("窗口设置文件无法读取，本次使用默认设置。。。");
}

void LoadWindowSettings(MainWindow& window, WindowSettingsPlace const& place)
{
    if (place.file.empty())
        return;
    bool readable = CanRead(place.file);
    if (readable) {
        QSettings settings(FileName(place.file), QSettings::IniFormat);
        // A file that fails here gets none of its widths, tab or geometry applied, so the window
        // stays wholly at its defaults.
        readable = settings.status() == QSettings::NoError && ShowTabs(window, settings, place);
        if (readable) {
            ShowColumnWidths(window, settings, place);
            QVariant const tab = settings.value(Key(place, WindowGroup, TabKey));
            if (tab.isValid())
                window.GetForm().SetCurrentTab(tab.toInt());
            QByteArray const geometry = settings.value(Key(place, WindowGroup, GeometryKey)).toByteArray();
            if (!geometry.isEmpty())
                window.restoreGeometry(geometry);
        }
    }
    if (!readable)
        StatusLog(window.GetForm(), ToText(UnreadableSettingsLine()));
}

void SaveWindowSettings(MainWindow& window, WindowSettingsPlace const& place)
{
    if (place.file.empty())
        return;
    std::error_code ignored;
    // A failure to make the folder is not reported here.
    std::filesystem::create_directories(place.file.parent_path(), ignored);
    QSettings settings(FileName(place.file), QSettings::IniFormat);
    // Clearing the tabs group first means a setting that KeptTabSettings no longer yields does not
    // linger from an earlier save.
    settings.remove(Key(place, TabsGroup));
    settings.beginGroup(Key(place, TabsGroup));
    for (auto const& [name, value] : KeptTabSettings(window.GetForm()))
        settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    settings.endGroup();
    for (KeptList const& list : ResultLists) {
        auto* tree = static_cast<QTreeWidget*>(window.Widget(list.list));
        QStringList widths;
        for (int column = 0; column < tree->columnCount(); ++column)
            widths << QString::number(tree->columnWidth(column));
        settings.setValue(ListKey(place, list), widths);
    }
    settings.setValue(Key(place, WindowGroup, TabKey), window.GetForm().CurrentTab());
    settings.setValue(Key(place, WindowGroup, GeometryKey), window.saveGeometry());
    // sync writes the changes to the file now rather than when settings is destroyed.
    settings.sync();
}

}
