// The public suffix list (com, com.cn, co.uk, …) as the system's libpsl has it: no cookie is
// kept for a public suffix, and the cookie store counts its cookies per registrable domain.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Whether domain (lower case, without a leading dot) is a public suffix: a name under which
// anyone may register, so that a cookie for it would go to every site below it. Only names
// the list holds count; a name it does not know (localhost, an IP address) is none.
bool IsPublicSuffix(std::string_view domain);

// The registrable domain that domain lies in (example.com for shop.example.com,
// example.com.cn for www.example.com.cn); domain itself for an IP address, a public suffix or
// a name the list does not know.
std::string RegistrableDomain(std::string_view domain);

}
