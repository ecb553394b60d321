/*
 * Keeps every control's state in maps filled once by the constructor and reads and writes it
 * through StateOf and ListOf, which throw std::out_of_range for a control the form does not hold.
 * Plain controls and the two result lists are kept apart, so a list call on an ordinary control
 * throws even though the control exists. Row selection is stored on its own in m_selected_rows:
 * SelectRow sets it and ClearRows drops it. The two observers are the only way a caller sees
 * appended log text and new rows as they happen.
 */
#include "form/memory_form.h"

#include <stdexcept>

namespace velmora {

MemoryForm::MemoryForm()
{
    for (auto const& definition : ControlDefinitions()) {
        ControlState state;
        state.text = Utf8ToGbk(definition.caption);
        state.checked = definition.checked;
        state.enabled = definition.enabled;
        state.visible = definition.visible;
        state.place = definition.place;
        // A combo box starts with its caption as its single item, so ItemCount is 1 and
        // SelectItem(0) puts the caption back.
        if (definition.kind == ControlKind::ComboBox)
            state.items.push_back(state.text);
        m_controls.emplace(definition.control, std::move(state));
    }
    // The number of column titles fixes each row's width: InsertRow gives a new row one cell per
    // title.
    auto add_list = [this](Control list, std::span<ColumnDefinition const> columns) {
        ListState state;
        for (auto const& column : columns)
            state.column_titles.push_back(Utf8ToGbk(column.title));
        m_lists.emplace(list, std::move(state));
    };
    add_list(Control::超级列表框店铺, SellerListColumns());
    add_list(Control::超级列表框1, BuyerListColumns());
}

MemoryForm::ControlState& MemoryForm::StateOf(Control control)
{
    auto found = m_controls.find(control);
    if (found == m_controls.end())
        throw std::out_of_range("the form has no such control");
    return found->second;
}

MemoryForm::ControlState const& MemoryForm::StateOf(Control control) const
{
    // The lookup changes nothing, so the non-const overload serves both.
    return const_cast<MemoryForm*>(this)->StateOf(control);
}

MemoryForm::ListState& MemoryForm::ListOf(Control list)
{
    auto found = m_lists.find(list);
    if (found == m_lists.end())
        throw std::out_of_range("the control is not a result list");
    return found->second;
}

MemoryForm::ListState const& MemoryForm::ListOf(Control list) const
{
    return const_cast<MemoryForm*>(this)->ListOf(list);
}

Text MemoryForm::GetText(Control control) const
{
    return StateOf(control).text;
}
void MemoryForm::SetText(Control control, Text const& text)
{
    StateOf(control).text = text;
}
void MemoryForm::AppendText(Control control, Text const& text)
{
    StateOf(control).text += text;
    // The observer gets only the appended piece, not the whole text.
    if (m_text_appended)
        m_text_appended(control, text);
}
bool MemoryForm::IsChecked(Control control) const
{
    return StateOf(control).checked;
}

void MemoryForm::SetChecked(Control control, bool checked)
{
    // Radio buttons of one group exclude each other, as in the window.
    auto const& definition = DefinitionOf(control);
    // Only checking a radio button clears its group, the button itself included, before it is set;
    // unchecking one leaves the other buttons of its parent as they are.
    if (checked && definition.kind == ControlKind::RadioButton) {
        for (auto const& other : ControlDefinitions()) {
            if (other.kind == ControlKind::RadioButton && other.parent == definition.parent)
                StateOf(other.control).checked = false;
        }
    }
    StateOf(control).checked = checked;
}

bool MemoryForm::IsEnabled(Control control) const
{
    return StateOf(control).enabled;
}
void MemoryForm::SetEnabled(Control control, bool enabled)
{
    StateOf(control).enabled = enabled;
}
bool MemoryForm::IsVisible(Control control) const
{
    return StateOf(control).visible;
}
void MemoryForm::SetVisible(Control control, bool visible)
{
    StateOf(control).visible = visible;
}
Rect MemoryForm::Place(Control control) const
{
    return StateOf(control).place;
}

void MemoryForm::Move(Control control, int left, int top)
{
    // Only the position changes; the width and height stay.
    auto& place = StateOf(control).place;
    place.left = left;
    place.top = top;
}

void MemoryForm::SetFocus(Control control)
{
    m_focus = control;
}
Control MemoryForm::FocusedControl() const
{
    return m_focus;
}
int MemoryForm::CurrentTab() const
{
    return m_current_tab;
}
void MemoryForm::ClearItems(Control combo_box)
{
    // The text keeps its current value when the items are cleared.
    StateOf(combo_box).items.clear();
}
void MemoryForm::AddItem(Control combo_box, Text const& item)
{
    StateOf(combo_box).items.push_back(item);
}

void MemoryForm::SelectItem(Control combo_box, int index)
{
    auto& state = StateOf(combo_box);
    // An index outside the items is ignored; a valid one copies that item into the text and leaves
    // the items unchanged.
    if (index >= 0 && index < static_cast<int>(state.items.size()))
        state.text = state.items[index];
}

int MemoryForm::ItemCount(Control combo_box) const
{
    return static_cast<int>(StateOf(combo_box).items.size());
}
int MemoryForm::RowCount(Control list) const
{
    return static_cast<int>(ListOf(list).rows.size());
}

void MemoryForm::ClearRows(Control list)
{
    ListOf(list).rows.clear();
    // Dropping the selection makes SelectedRow return -1 until SelectRow is called again.
    m_selected_rows.erase(list);
}

void MemoryForm::InsertRow(Control list, int index, Text const& first_cell)
{
    // The observer runs before the list is looked up, so it is called even when the control is not
    // a result list and ListOf then throws.
    if (m_row_inserting)
        m_row_inserting(list);
    auto& state = ListOf(list);
    // The other cells of the new row stay empty until SetCell fills them.
    std::vector<Text> row(state.column_titles.size());
    row[0] = first_cell;
    // An index past the end appends, as a report list does.
    auto position = index < 0 || index > static_cast<int>(state.rows.size()) ? state.rows.end()
                                                                             : state.rows.begin() + index;
    // A negative index appends too: with 3 rows, index 1 puts the new row second, and index 3 or 7
    // puts it last.
    state.rows.insert(position, std::move(row));
}

void MemoryForm::SetCell(Control list, int row, int column, Text const& text)
{
    auto& state = ListOf(list);
    // A row or column out of range is ignored, and the call does nothing.
    if (row < 0 || row >= static_cast<int>(state.rows.size()) || column < 0
        || column >= static_cast<int>(state.column_titles.size()))
        return;
    state.rows[row][column] = text;
}

Text MemoryForm::Cell(Control list, int row, int column) const
{
    auto const& state = ListOf(list);
    // Out of range, the answer is an empty text, the same as an empty cell.
    if (row < 0 || row >= static_cast<int>(state.rows.size()) || column < 0
        || column >= static_cast<int>(state.column_titles.size()))
        return {};
    return state.rows[row][column];
}

int MemoryForm::SelectedRow(Control list) const
{
    auto found = m_selected_rows.find(list);
    // SelectRow stores any number unchecked; a stored row at or past the current row count reads
    // as -1.
    if (found == m_selected_rows.end() || found->second >= RowCount(list))
        return -1;
    return found->second;
}

Text MemoryForm::ColumnTitle(Control list, int column) const
{
    auto const& titles = ListOf(list).column_titles;
    // A column outside the titles gives an empty title.
    return column >= 0 && column < static_cast<int>(titles.size()) ? titles[column] : Text {};
}

void MemoryForm::SetColumnTitle(Control list, int column, Text const& title)
{
    auto& titles = ListOf(list).column_titles;
    if (column >= 0 && column < static_cast<int>(titles.size()))
        titles[column] = title;
}

bool MemoryForm::IsAlwaysOnTop() const
{
    return m_always_on_top;
}
void MemoryForm::SetAlwaysOnTop(bool on)
{
    m_always_on_top = on;
}

std::vector<Text> MemoryForm::Row(Control list, int row) const
{
    auto const& state = ListOf(list);
    // An out-of-range row gives an empty vector, not a row of empty cells.
    if (row < 0 || row >= static_cast<int>(state.rows.size()))
        return {};
    return state.rows[row];
}

} // namespace velmora
