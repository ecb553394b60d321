/*
 * QtForm carries out the Form operations on the widgets MainWindow built. Each call finds a
 * control's widget through WidgetOf, which throws out_of_range when the window has none. It then
 * chooses a branch by the control's kind from DefinitionOf and casts to the matching Qt class,
 * converting Text to and from QString at that point. Multi-line edit boxes keep their exact bytes
 * in m_multi_line_texts, because the widget holds only the converted line breaks. Combo box and
 * list calls go through AsComboBox and AsList, which throw invalid_argument for any other widget;
 * item, row and column indexes out of range are ignored, clamped or read as empty.
 */
#include "app/qt/qt_form.h"

#include "app/qt/hyperlink_label.h"
#include "app/qt/main_window.h"
#include "app/qt/tab_control.h"
#include "text/qt/gbk_qstring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextCursor>
#include <QTreeWidget>
#include <QWebEngineView>

#include <stdexcept>

namespace velmora {

namespace {

// The log's CR LF line ends become the widget's line breaks.
QString ShownLines(std::string_view gbk)
{
    // Example: the bytes "a\r\nb" show as "a", a line break, then "b"; a lone CR or LF is left as
    // it is.
    QString shown = ToQString(gbk);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// Throws rather than returning null, so a list operation on a control of another kind fails at
// once instead of touching the wrong widget.
QTreeWidget* AsList(QWidget& widget)
{
    auto* list = qobject_cast<QTreeWidget*>(&widget);
    if (!list)
        throw std::invalid_argument("the control is not a result list");
    return list;
}

// The panels: group boxes directly on the window, shown over the tab control on demand.
bool IsPanel(Control control)
{
    auto const& definition = DefinitionOf(control);
    // A group box placed inside a tab page has a parent control and is therefore not a panel.
    return definition.kind == ControlKind::GroupBox && definition.parent == Control::None;
}

QComboBox* AsComboBox(QWidget& widget)
{
    auto* combo_box = qobject_cast<QComboBox*>(&widget);
    if (!combo_box)
        throw std::invalid_argument("the control is not a combo box");
    return combo_box;
}

}

// Keeps only a reference, so the window must outlive this form.
QtForm::QtForm(MainWindow& window)
    : m_window(window)
{
}

QWidget& QtForm::WidgetOf(Control control) const
{
    // Widget returns null for a control the window did not build.
    QWidget* widget = m_window.Widget(control);
    if (!widget)
        throw std::out_of_range("the window has no such control");
    return *widget;
}

Text QtForm::GetText(Control control) const
{
    QWidget& widget = WidgetOf(control);
    // The static casts below rely on each definition's kind matching the class of widget that
    // MainWindow made for it.
    switch (DefinitionOf(control).kind) {
    case ControlKind::MultiLineEditBox: {
        // Read from the stored bytes, not the widget, so CR LF ends come back exactly as set; a
        // box never set reads as empty.
        auto found = m_multi_line_texts.find(control);
        return found == m_multi_line_texts.end() ? Text {} : found->second;
    }
    case ControlKind::EditBox:
        return ToText(static_cast<QLineEdit&>(widget).text());
    case ControlKind::ComboBox:
        return ToText(static_cast<QComboBox&>(widget).currentText());
    case ControlKind::Label:
    case ControlKind::Hyperlink:
        return ToText(static_cast<QLabel&>(widget).text());
    case ControlKind::GroupBox:
        return ToText(static_cast<QGroupBox&>(widget).title());
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return ToText(static_cast<QAbstractButton&>(widget).text());
    case ControlKind::TabControl: {
        // A tab control's text is the current tab's title, read from the bar of the window's tab
        // control.
        auto* bar = m_window.Tabs().Bar();
        return ToText(bar->tabText(bar->currentIndex()));
    }
    case ControlKind::WebBrowser:
        // A browser's text is its current address; a widget of another class reads as empty.
        if (auto* browser = qobject_cast<QWebEngineView*>(&widget))
            return ToText(browser->url().toString());
        return {};
    case ControlKind::PictureBox:
    case ControlKind::ResultList:
        return {};
    }
    // Reached only for a kind value outside the listed cases.
    return {};
}

void QtForm::SetText(Control control, Text const& text)
{
    QWidget& widget = WidgetOf(control);
    switch (DefinitionOf(control).kind) {
    case ControlKind::MultiLineEditBox: {
        // The bytes are stored first, then the widget gets the converted lines.
        m_multi_line_texts[control] = text;
        static_cast<QPlainTextEdit&>(widget).setPlainText(ShownLines(text));
        break;
    }
    case ControlKind::EditBox:
        static_cast<QLineEdit&>(widget).setText(ToQString(text));
        break;
    case ControlKind::ComboBox:
        // Picks the entry with that text, if there is one.
        static_cast<QComboBox&>(widget).setCurrentText(ToQString(text));
        break;
    case ControlKind::Label:
    case ControlKind::Hyperlink:
        static_cast<QLabel&>(widget).setText(ToQString(text));
        break;
    case ControlKind::GroupBox:
        static_cast<QGroupBox&>(widget).setTitle(ToQString(text));
        break;
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        static_cast<QAbstractButton&>(widget).setText(ToQString(text));
        break;
    case ControlKind::WebBrowser:
        if (auto* browser = qobject_cast<QWebEngineView*>(&widget))
            browser->load(QUrl(ToQString(text)));
        break;
    // Tabs are chosen with SetCurrentTab; the kinds listed here ignore text.
    case ControlKind::TabControl:
    case ControlKind::PictureBox:
    case ControlKind::ResultList:
        break;
    }
}

void QtForm::AppendText(Control control, Text const& text)
{
    QWidget& widget = WidgetOf(control);
    if (DefinitionOf(control).kind != ControlKind::MultiLineEditBox) {
        // Other kinds read, join and write back. A combo box then picks the entry matching the
        // joined text, and kinds that SetText ignores stay unchanged.
        SetText(control, GetText(control) + text);
        return;
    }
    // Only the new part is inserted, at the document's end, so a long log is not reset on each
    // line. Example: stored "a\r\n" plus "b\r\n" stores "a\r\nb\r\n" and inserts only "b" and a
    // line break.
    m_multi_line_texts[control] += text;
    auto& edit = static_cast<QPlainTextEdit&>(widget);
    // A cursor of its own, so the widget's own caret is not moved to the end.
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ShownLines(text));
    // Scrolls to the bottom so that the newest line shows.
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
}

bool QtForm::IsChecked(Control control) const
{
    auto* button = qobject_cast<QAbstractButton*>(&WidgetOf(control));
    // A control that is not a button reads as unchecked.
    return button && button->isChecked();
}

void QtForm::SetChecked(Control control, bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(&WidgetOf(control));
    if (!button)
        return;
    // A radio button of a group can be unchecked by the program, as in the window
    // definition's toolkit; the toolkit itself refuses that for exclusive buttons.
    bool const exclusive = button->autoExclusive();
    if (!checked && exclusive)
        button->setAutoExclusive(false);
    button->setChecked(checked);
    // Restores exclusivity, so the user's own clicks still keep the group exclusive.
    if (!checked && exclusive)
        button->setAutoExclusive(true);
}

bool QtForm::IsEnabled(Control control) const
{
    return WidgetOf(control).isEnabled();
}

void QtForm::SetEnabled(Control control, bool enabled)
{
    WidgetOf(control).setEnabled(enabled);
}

bool QtForm::IsVisible(Control control) const
{
    // Checks the control's own hidden flag, so a control on a tab page that is not shown still
    // counts as visible.
    return !WidgetOf(control).isHidden();
}

void QtForm::SetVisible(Control control, bool visible)
{
    QWidget& widget = WidgetOf(control);
    widget.setVisible(visible);
    // A panel just shown lies above the lists and above every other panel.
    if (visible && IsPanel(control))
        widget.raise();
}

Rect QtForm::Place(Control control) const
{
    // Geometry is in the parent's coordinates, the same ones that Move takes.
    QRect const place = WidgetOf(control).geometry();
    return {place.left(), place.top(), place.width(), place.height()};
}

void QtForm::Move(Control control, int left, int top)
{
    WidgetOf(control).move(left, top);
}

void QtForm::SetFocus(Control control)
{
    WidgetOf(control).setFocus(Qt::OtherFocusReason);
}

Control QtForm::FocusedControl() const
{
    QWidget* focused = m_window.focusWidget();
    // Returns the first control whose widget is the window's focus widget, or Control::None when
    // no definition maps to it.
    for (auto const& definition : ControlDefinitions()) {
        if (m_window.Widget(definition.control) == focused)
            return definition.control;
    }
    return Control::None;
}

int QtForm::CurrentTab() const
{
    return m_window.Tabs().CurrentIndex();
}

void QtForm::SetCurrentTab(int tab)
{
    m_window.Tabs().SetCurrentIndex(tab);
}

void QtForm::ClearItems(Control combo_box)
{
    AsComboBox(WidgetOf(combo_box))->clear();
}

void QtForm::AddItem(Control combo_box, Text const& item)
{
    AsComboBox(WidgetOf(combo_box))->addItem(ToQString(item));
}

void QtForm::SelectItem(Control combo_box, int index)
{
    auto* box = AsComboBox(WidgetOf(combo_box));
    // An index out of range leaves the selection unchanged.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

int QtForm::ItemCount(Control combo_box) const
{
    return AsComboBox(WidgetOf(combo_box))->count();
}

int QtForm::RowCount(Control list) const
{
    return AsList(WidgetOf(list))->topLevelItemCount();
}

void QtForm::ClearRows(Control list)
{
    AsList(WidgetOf(list))->clear();
}

void QtForm::InsertRow(Control list, int index, Text const& first_cell)
{
    auto* tree = AsList(WidgetOf(list));
    // The tree owns the row once it is inserted.
    auto* row = new QTreeWidgetItem();
    row->setText(0, ToQString(first_cell));
    // An index past the end appends, as a report list does.
    int const count = tree->topLevelItemCount();
    // Example: with 3 rows, index 5 or -1 appends at 3, and index 1 puts the row before the old
    // second row.
    tree->insertTopLevelItem(index < 0 || index > count ? count : index, row);
}

void QtForm::SetCell(Control list, int row, int column, Text const& text)
{
    auto* tree = AsList(WidgetOf(list));
    // Columns beyond the header's count are ignored; topLevelItem gives null for a missing row,
    // which is then ignored too.
    if (column < 0 || column >= tree->columnCount())
        return;
    if (auto* item = tree->topLevelItem(row))
        item->setText(column, ToQString(text));
}

Text QtForm::Cell(Control list, int row, int column) const
{
    auto* tree = AsList(WidgetOf(list));
    if (column < 0 || column >= tree->columnCount())
        return {};
    auto* item = tree->topLevelItem(row);
    return item ? ToText(item->text(column)) : Text {};
}

int QtForm::SelectedRow(Control list) const
{
    auto* tree = AsList(WidgetOf(list));
    auto const selected = tree->selectedItems();
    // With several rows selected, the first entry of selectedItems is reported; -1 when none is
    // selected.
    return selected.isEmpty() ? -1 : tree->indexOfTopLevelItem(selected.first());
}

Text QtForm::ColumnTitle(Control list, int column) const
{
    auto* tree = AsList(WidgetOf(list));
    if (column < 0 || column >= tree->columnCount())
        return {};
    // Column titles are the texts of the tree's header item.
    return ToText(tree->headerItem()->text(column));
}

void QtForm::SetColumnTitle(Control list, int column, Text const& title)
{
    auto* tree = AsList(WidgetOf(list));
    if (column >= 0 && column < tree->columnCount())
        tree->headerItem()->setText(column, ToQString(title));
}

bool QtForm::IsAlwaysOnTop() const
{
    return m_window.IsAlwaysOnTop();
}

void QtForm::SetAlwaysOnTop(bool on)
{
    m_window.SetAlwaysOnTop(on);
}

}
