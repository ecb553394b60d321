#include "sellers/item_search_entry.h"

#include "sellers/seller_credit.h"
#include "sellers/seller_run.h"
#include "text/decimal.h"

namespace velmora {

namespace {

class ItemPipelineEntry final : public PipelineEntry {
public:
    explicit ItemPipelineEntry(ItemEntry const& entry)
        : m_entry(entry)
    {
    }

    Text const& Nickname() const override { return m_entry.nickname; }

    std::optional<std::vector<Text>> RowCells(Session& session, Text status) const override
    {
        Form const& form = session.form;
        SellerRow row {
            m_entry.nickname, std::move(status), m_entry.title, m_entry.location, {}, {}, m_entry.item_link};
        if (form.IsChecked(Control::选择框创店时间) || form.IsChecked(Control::选择框显示信誉)) {
            SellerCredit credit = LookupSellerCredit(session.pump, session.endpoints, m_entry.seller_link);
            if (!PassesCreditAndDate(session, {DecimalText(credit.level.number), credit.date}))
                return std::nullopt;
            row.level_name = credit.level.name;
            row.date = std::move(credit.date);
        }
        return row.Cells();
    }

private:
    ItemEntry const& m_entry;
};

}

PageScan ListItemEntries(Session& session, std::string_view block, ItemEntryCutter cut, ItemEntrySkip skip)
{
    ItemEntryScanner scanner(block);
    while (auto entry_text = scanner.Next()) {
        if (skip && skip(session, *entry_text))
            continue;
        ItemEntry const entry = cut(*entry_text);
        if (entry.nickname.empty())
            break;
        ListSellerEntry(session, ItemPipelineEntry(entry), DuplicateTest::WhileBoxChecked);
    }
    return PageScan::MoreMayFollow;
}

}
