#include "sellers/seller_credit.h"

#include "web/fetch_page.h"
#include "web/page_address.h"

namespace velmora {

Text CreditPageAddress(Endpoints const& endpoints, std::string_view link)
{
    // The link was cut from a page: an address outside the marketplace is a failed read.
    return IsMarketplaceAddress(endpoints, link) ? Text(link) : Text();
}

SellerCredit LookupSellerCredit(
    EventPump& pump, Endpoints const& endpoints, std::string_view link, RetryHooks const& retry)
{
    Text const address = CreditPageAddress(endpoints, link);
    if (address.empty())
        return ReadCreditPage({}, endpoints.ImageHost);
    return ReadCreditPage(FetchPage(pump, address, {.retry = retry}).body, endpoints.ImageHost);
}

}
