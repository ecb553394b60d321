#include "sellers/item_search_entry.h"

#include "collect/page_lookups.h"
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

    std::optional<LookupPlan> LookupAfterProbe(Session const& session) const override
    {
        if (!NeedsCredit(session.form))
            return std::nullopt;
        return CreditPlan(session);
    }

    std::optional<std::vector<Text>> RowCells(Session& session, Text status) const override
    {
        Form const& form = session.form;
        SellerRow row {
            m_entry.nickname, std::move(status), m_entry.title, m_entry.location, {}, {}, m_entry.item_link};
        if (NeedsCredit(form)) {
            SellerCredit credit = RunLookup<SellerCredit>(session, CreditPlan(session));
            if (!PassesCreditAndDate(session, {DecimalText(credit.level.number), credit.date}))
                return std::nullopt;
            row.level_name = credit.level.name;
            row.date = std::move(credit.date);
        }
        return row.Cells();
    }

private:
    static bool NeedsCredit(Form const& form)
    {
        return form.IsChecked(Control::选择框创店时间) || form.IsChecked(Control::选择框显示信誉);
    }

    // The seller's credit page: the level and the shop's opening date.
    LookupPlan CreditPlan(Session const& session) const
    {
        return AddressLookup("credit", session.endpoints, m_entry.seller_link, LookupSellerCredit);
    }

    ItemEntry const& m_entry;
};

}

PageScan ListItemEntries(Session& session, std::string_view block, ItemEntryCutter cut, ItemEntrySkip skip)
{
    EntryWalk const walk = [cut, skip](Session& s, std::string_view text, EntryTake const& take) {
        ItemEntryScanner scanner(text);
        while (auto entry_text = scanner.Next()) {
            if (skip && skip(s, *entry_text))
                continue;
            ItemEntry const entry = cut(*entry_text);
            if (entry.nickname.empty())
                break;
            take(ItemPipelineEntry(entry));
        }
        return PageScan::MoreMayFollow;
    };
    return ListSellerEntries(session, block, walk, DuplicateTest::WhileBoxChecked);
}

}
