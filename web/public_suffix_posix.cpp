#include "web/public_suffix.h"

#include "web/address_parts.h"

#include <libpsl.h>

namespace velmora {
namespace {

// The newer of libpsl's built-in list and the system's (Debian's publicsuffix package); read
// once, from disk, never from the network.
psl_ctx_t const* List()
{
    static psl_ctx_t const* const list = [] {
        psl_ctx_t const* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

}

bool IsPublicSuffix(std::string_view domain)
{
    if (domain.empty() || IsIpAddress(domain))
        return false;
    std::string const name(domain);
    // Without its "*" rule the list counts only the suffixes it names.
    if (psl_ctx_t const* list = List())
        return psl_is_public_suffix2(list, name.c_str(), PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE) != 0;
    // Without a list, a top-level name alone is the one suffix known.
    return name.find('.') == std::string::npos;
}

std::string RegistrableDomain(std::string_view domain)
{
    std::string const name(domain);
    if (domain.empty() || IsIpAddress(domain) || IsPublicSuffix(domain))
        return name;
    psl_ctx_t const* list = List();
    char const* registrable = list ? psl_registrable_domain(list, name.c_str()) : nullptr;
    return registrable ? std::string(registrable) : name;
}

}
