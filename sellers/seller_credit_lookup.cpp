#include "sellers/seller_credit.h"

#include "web/fetch_page.h"
#include "web/page_address.h"

namespace velmora {

SellerCredit LookupSellerCredit(
    EventPump& pump, Endpoints const& endpoints, std::string_view link, RetryHooks const& retry)
{
    // The link was cut from a page: an address outside the marketplace is a failed read.
    if (!IsMarketplaceAddress(endpoints, link))
        return ReadCreditPage({}, endpoints.ImageHost);
    return ReadCreditPage(FetchPage(pump, link, {.retry = retry}).body, endpoints.ImageHost);
}

}
