/*
 * Tests the form-state helpers on an in-memory form. It covers the status log's line format and
 * ResetRun's clearing of the current tab's list and of the run fields in CollectionState. It also
 * covers whole-name matching in SeenNames, RunGate's one-run-at-a-time control of the start
 * buttons, and MemoryForm's designed start state, radio groups and row handling.
 */
#include "app/window_run.h"
#include "form/collection_state.h"
#include "form/memory_form.h"
#include "form/run_gate.h"
#include "form/status_log.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StatusLog, WritesMiddleDotLineAndCrLf)
{
    MemoryForm form;
    // Every line gets the same two-byte prefix and ends in CRLF. An empty text still writes the
    // prefix and the CRLF.
    StatusLog(form, "开始采集数据 。。。"_gbk);
    StatusLog(form, "正在采集第"_gbk + "1" + "页。。。"_gbk);
    StatusLog(form, "");
    EXPECT_EQ(form.GetText(Control::编辑框提示),
        "\xA1\xA4" + "开始采集数据 。。。"_gbk + "\r\n\xA1\xA4" + "正在采集第1页。。。"_gbk
            + "\r\n\xA1\xA4\r\n");
}

TEST(ResetRun, ClearsOnlyTheCurrentTabsListAndTheRunFields)
{
    MemoryForm form;
    // Every field starts away from its reset value, so each check below shows whether ResetRun
    // changed it or kept it.
    CollectionState state {7, 3, 2, "http://x", "a/b/", "42", "/1/", "16", "1", {}};
    form.InsertRow(Control::超级列表框店铺, 0, "1");
    form.InsertRow(Control::超级列表框1, 0, "1");
    form.SetText(Control::编辑框提示, "old log");

    // Tab 1 is 超级列表框1; only that list is cleared, and the row in 超级列表框店铺 survives.
    form.SetCurrentTab(1);
    ResetRun(form, state);
    EXPECT_EQ(form.RowCount(Control::超级列表框1), 0);
    EXPECT_EQ(form.RowCount(Control::超级列表框店铺), 1);
    EXPECT_EQ(form.GetText(Control::编辑框提示), "");
    // RowCounter and CurrentPage go back to 1, not 0; PageCount goes to 0.
    EXPECT_EQ(state.RowCounter, 1);
    EXPECT_EQ(state.PageCount, 0);
    EXPECT_EQ(state.CurrentPage, 1);
    EXPECT_EQ(state.CurrentUrl, "");
    EXPECT_EQ(state.SeenNames, "");
    // Kept: the seller id, the credit filter and the category ids.
    EXPECT_EQ(state.SellerUserId, "42");
    EXPECT_EQ(state.CreditFilterList, "/1/");
    EXPECT_EQ(state.CategoryId, "16");
    EXPECT_EQ(state.RootCategoryId, "1");

    // On tab 0, the list cleared is 超级列表框店铺.
    form.SetCurrentTab(0);
    ResetRun(form, state);
    EXPECT_EQ(form.RowCount(Control::超级列表框店铺), 0);
}

TEST(SeenNames, WholeNamesOnly)
{
    CollectionState state;
    RememberName(state, "abc");
    RememberName(state, "中文"_gbk);
    // Each name is stored followed by "/", so the list builds up as a run of name-slash pairs.
    EXPECT_EQ(state.SeenNames, "abc/" + "中文"_gbk + "/");
    EXPECT_TRUE(IsNameSeen(state, "abc"));
    EXPECT_TRUE(IsNameSeen(state, "中文"_gbk));
    // Matches are on whole names between separators. "ab" and "bc" are substrings but not names,
    // and "c/中文" spans a separator.
    EXPECT_FALSE(IsNameSeen(state, "ab"));
    EXPECT_FALSE(IsNameSeen(state, "bc"));
    EXPECT_FALSE(IsNameSeen(state, "c/中文"_gbk));
}

TEST(RunGate, OneRunAtATime)
{
    MemoryForm form;
    RunGate gate;
    // TryBegin disables the other start buttons and leaves the pressed one enabled, so it can take
    // a stop click.
    ASSERT_TRUE(gate.TryBegin(form, Control::按钮采集买家1));
    EXPECT_FALSE(form.IsEnabled(Control::按钮搜索卖家));
    EXPECT_FALSE(form.IsEnabled(Control::按钮采集买家2));
    EXPECT_TRUE(form.IsEnabled(Control::按钮采集买家1));
    // A second run cannot begin while one is active.
    EXPECT_FALSE(gate.TryBegin(form, Control::按钮搜索卖家));

    // A stop click holds the stopped button until its collector returns.
    gate.HoldStopped(form, Control::按钮采集买家1);
    // The held button is disabled too, and it still cannot begin a run.
    EXPECT_FALSE(form.IsEnabled(Control::按钮采集买家1));
    EXPECT_FALSE(gate.TryBegin(form, Control::按钮采集买家1));
    {
        // Ending the scope ends the run, and every start button is enabled again.
        RunScope returning(gate, form);
    }
    EXPECT_FALSE(gate.IsRunActive());
    for (Control button : StartButtons)
        EXPECT_TRUE(form.IsEnabled(button));
    EXPECT_TRUE(gate.TryBegin(form, Control::按钮搜索卖家));
}

TEST(MemoryForm, StartsAsDesignedAndKeepsRadioGroupsExclusive)
{
    MemoryForm form;
    EXPECT_EQ(form.GetText(Control::按钮搜索卖家), "开始"_gbk);
    EXPECT_EQ(form.GetText(Control::编辑框结束页), "10");
    EXPECT_TRUE(form.IsChecked(Control::单选框店铺搜索));
    EXPECT_TRUE(form.IsChecked(Control::选择框去重复));
    EXPECT_FALSE(form.IsEnabled(Control::按钮卖家信用));
    EXPECT_FALSE(form.IsVisible(Control::分组框提示));
    EXPECT_EQ(form.ColumnTitle(Control::超级列表框店铺, 3), "店铺地址"_gbk);

    // Choosing 单选框宝贝搜索 clears 单选框店铺搜索 in the same group.
    form.SetChecked(Control::单选框宝贝搜索, true);
    EXPECT_FALSE(form.IsChecked(Control::单选框店铺搜索));
    // 单选框介于 is in another group: it clears 单选框所有时间 and leaves 单选框宝贝搜索 checked.
    form.SetChecked(Control::单选框介于, true);
    EXPECT_TRUE(form.IsChecked(Control::单选框宝贝搜索));
    EXPECT_FALSE(form.IsChecked(Control::单选框所有时间));
}

TEST(MemoryForm, RowsInsertAtTheirIndex)
{
    MemoryForm form;
    form.InsertRow(Control::超级列表框1, 0, "1");
    form.SetCell(Control::超级列表框1, 0, 1, "a");
    form.InsertRow(Control::超级列表框1, 1, "2");
    form.SetCell(Control::超级列表框1, 1, 2, "x");
    // A cell set past the last row is dropped and adds no row.
    form.SetCell(Control::超级列表框1, 5, 1, "ignored");
    // Each row has as many cells as the list has columns, three here, with unset cells empty.
    EXPECT_EQ(form.Row(Control::超级列表框1, 0), (std::vector<Text> {"1", "a", ""}));
    EXPECT_EQ(form.Row(Control::超级列表框1, 1), (std::vector<Text> {"2", "", "x"}));
    // With no row selected, SelectedRow gives -1.
    EXPECT_EQ(form.SelectedRow(Control::超级列表框1), -1);
    form.SelectRow(Control::超级列表框1, 1);
    EXPECT_EQ(form.SelectedRow(Control::超级列表框1), 1);
}

}
}
