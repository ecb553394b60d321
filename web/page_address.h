// Addresses cut from pages: which may be opened in the browser and which may be read by a
// lookup. A page can put any address into its links; only web pages open, and only the
// marketplace's own hosts are read.
#pragma once

#include "web/endpoints.h"

#include <string_view>

namespace velmora {

// An http:// or https:// address (either in any letter case) with a host.
bool IsWebAddress(std::string_view address);

// A web address whose host belongs to the marketplace: an endpoint's host, or a host in the
// same domain as an endpoint's host, on that endpoint's port: the port the endpoint names, or
// when it names none, the default of the address's scheme (80, 443). The domain of a host name
// is the name without its first label, when at least two labels remain (shop33015.example.com
// and www.example.com share example.com). An endpoint given as an IP address matches only
// itself. An address with a user name ("user@host") is none.
bool IsMarketplaceAddress(Endpoints const& endpoints, std::string_view address);

}
