/*
 * Feeds the item entries of one page into the shared entry pipeline. ListItemEntries wraps a scan
 * of the block in an EntryWalk and turns each cut entry into an ItemPipelineEntry. That entry's
 * lookup plan and row cells decide whether the seller's credit page is read, and whether the row
 * passes the credit and date tests.
 */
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

    std::optional<LookupPlan> LookupAfterProbe(Run const& run) const override
    {
        // With neither the date nor the credit shown, no credit lookup is planned.
        if (!NeedsCredit(run.settings))
            return std::nullopt;
        return CreditPlan(run);
    }

    std::optional<std::vector<Text>> RowCells(Run& run, Text status) const override
    {
        // The level and date cells stay empty unless the credit lookup below is made.
        SellerRow row {
            m_entry.nickname, std::move(status), m_entry.title, m_entry.location, {}, {}, m_entry.item_link};
        if (NeedsCredit(run.settings)) {
            SellerCredit credit = RunLookup<SellerCredit>(run, CreditPlan(run));
            // Returning nullopt drops the row.
            if (!PassesCreditAndDate(run, {DecimalText(credit.level.number), credit.date}))
                return std::nullopt;
            row.level_name = credit.level.name;
            row.date = std::move(credit.date);
        }
        return row.Cells();
    }

private:
    static bool NeedsCredit(RunSettings const& settings)
    {
        return settings.ShowDate() || settings.ShowCredit();
    }

    // The seller's credit page: the level and the shop's opening date.
    LookupPlan CreditPlan(Run const& run) const
    {
        // The image host is captured by value, so the page reader does not hold on to the run.
        return AddressLookup("credit", m_entry.seller_link,
            CreditPageAddress(run.endpoints, m_entry.seller_link),
            [image_host = run.endpoints.ImageHost](
                PageRead const& read) { return ReadCreditPage(read.body, image_host); });
    }

    // A reference: the ItemEntry must outlive this object. In ListItemEntries the entry is a local
    // that lives through the take call.
    ItemEntry const& m_entry;
};

}

PageScan ListItemEntries(Run& run, std::string_view block, ItemEntryCutter cut, ItemEntrySkip skip)
{
    EntryWalk const walk = [cut, skip](Run& s, std::string_view text, EntryTake const& take) {
        ItemEntryScanner scanner(text);
        while (auto entry_text = scanner.Next()) {
            if (skip && skip(s, *entry_text))
                continue;
            ItemEntry const entry = cut(*entry_text);
            // An empty nickname ends the scan of the whole page, not just this entry.
            if (entry.nickname.empty())
                break;
            take(ItemPipelineEntry(entry));
        }
        return PageScan::MoreMayFollow;
    };
    // Duplicates are tested while the duplicate setting is chosen, before the pipeline's other
    // tests.
    return ListPageEntries(run, block, walk, DuplicateTest::WhileChosen);
}

}
