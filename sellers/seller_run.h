// The seller tab's run: its state is the caption of 按钮搜索卖家 ("开始" idle, "停止" running);
// what its collectors share: the row, the credit and date tests, the next-page rule and the
// end of a run.
#pragma once

#include "collect/entry_pipeline.h"
#include "collect/run_collection.h"
#include "form/session.h"

#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

// The cells of one seller row, columns 1 to 7.
struct SellerRow {
    Text nickname; // 1 卖家ID
    Text status; // 2 状态
    Text title_or_shop; // 3 宝贝标题 (item search) or 店铺地址 (shop search)
    Text location; // 4 所在地
    Text level_name; // 5 信用值
    Text date; // 6 开店时间
    Text item_link; // 7 宝贝地址

    std::vector<Text> Cells() const;
};

// What is known of a seller for the credit and date tests; what is not known (yet) is not
// tested.
struct SellerStanding {
    std::optional<std::string_view> level_number; // the level in decimal
    std::optional<std::string_view> date; // the shop's opening date as its page writes it
};

// The seller tab's credit and date tests, reading the controls now: while 选择框显示信誉 is
// checked the level number must pass the credit filter (CreditFilterList), and while
// 选择框创店时间 is checked the date must fall in the date window of the time panel.
bool PassesCreditAndDate(Session const& session, SellerStanding const& standing);

// The end page typed in 编辑框结束页; 0 when it is no number.
int ReadEndPage(Form const& form);

// The seller tab's next-page rule: a page is the last unless it is below both the page count
// and the end page in 编辑框结束页.
bool IsLastSellerPage(Session& session);

// The steps every seller collector shares: the button 按钮搜索卖家, the end line
// "数据采集完毕 。。。" and the next-page rule.
CollectorSteps SellerCollectorSteps();

// Runs a seller entry through the entry pipeline into the seller list 超级列表框店铺.
void ListSellerEntry(Session& session, PipelineEntry const& entry, DuplicateTest duplicates);

// Back to idle: the caption "开始" and 图片框5 hidden. The hint panel stays and nothing is
// logged. The stop click and the collectors' natural end both come here.
void EndSellerRun(Form& form);

}
