/*
 * Holds the server addresses the program uses, with defaults from Marketplace, and lets each be
 * read or replaced by its text name. EndpointNames and FieldNamed's pointer list run in the same
 * order, so the name at position i picks the field at position i. The static_assert checks only
 * that the counts match, not the order. UpdatePublicKey, LoginScheme and the two example addresses
 * are not reachable by name.
 */
#include "web/endpoints.h"

#include <array>

// The maker's minisign public key, given to the build (-DVELMORA_UPDATE_PUBLIC_KEY=RW…).
#ifndef VELMORA_UPDATE_PUBLIC_KEY
#define VELMORA_UPDATE_PUBLIC_KEY ""
#endif

namespace velmora {

namespace {

constexpr std::array<std::string_view, 14> EndpointNames = {
    "ItemSearchHost",
    "ShopSearchHost",
    "RatingHost",
    "ItemHost",
    "HomeHost",
    "LoginHost",
    "ImageHost",
    "StatusHost",
    "MallHost",
    "UpdateServer",
    "BannerPageUrl",
    "HelpPageUrl",
    "MakerShopUrl",
    "SupportContact",
};

// Templated on Self so that Get's const object yields Text const* and Set's yields Text*, with one
// lookup for both. The search is linear and exact, case included; an unknown name gives a null
// pointer.
template<typename Self> auto* FieldNamed(Self& endpoints, std::string_view name)
{
    using FieldPointer = decltype(&endpoints.ItemSearchHost);
    FieldPointer fields[] = {
        &endpoints.ItemSearchHost,
        &endpoints.ShopSearchHost,
        &endpoints.RatingHost,
        &endpoints.ItemHost,
        &endpoints.HomeHost,
        &endpoints.LoginHost,
        &endpoints.ImageHost,
        &endpoints.StatusHost,
        &endpoints.MallHost,
        &endpoints.UpdateServer,
        &endpoints.BannerPageUrl,
        &endpoints.HelpPageUrl,
        &endpoints.MakerShopUrl,
        &endpoints.SupportContact,
    };
    static_assert(std::size(fields) == EndpointNames.size());
    for (std::size_t i = 0; i < EndpointNames.size(); ++i) {
        if (EndpointNames[i] == name)
            return fields[i];
    }
    return FieldPointer {nullptr};
}

}

Endpoints Endpoints::Marketplace()
{
    Endpoints endpoints;
    endpoints.ItemSearchHost = "s.taobao.com";
    endpoints.ShopSearchHost = "shopsearch.taobao.com";
    endpoints.RatingHost = "rate.taobao.com";
    endpoints.ItemHost = "item.taobao.com";
    endpoints.HomeHost = "www.taobao.com";
    endpoints.LoginHost = "login.taobao.com";
    endpoints.ImageHost = "pics.taobaocdn.com";
    endpoints.StatusHost = "amos.im.alisoft.com";
    endpoints.MallHost = "www.tmall.com";
    endpoints.UpdateServer = "update.velmora.net";
    endpoints.BannerPageUrl = "http://update.velmora.net/banner.htm";
    endpoints.HelpPageUrl = "http://update.velmora.net/help.htm";
    endpoints.MakerShopUrl = "http://velmora.taobao.com/";
    endpoints.SupportContact = "800012345";
    endpoints.UpdatePublicKey = VELMORA_UPDATE_PUBLIC_KEY;
    endpoints.ExampleShopAddress = "http://velmora.taobao.com/";
    endpoints.ExampleItemAddress = "http://item.taobao.com/item.htm?id=12867574371";
    return endpoints;
}

std::span<std::string_view const> Endpoints::Names()
{
    return EndpointNames;
}

bool Endpoints::Set(std::string_view name, Text value)
{
    // The fields are plain members, so the pointer stays valid through the assignment below.
    auto* field = FieldNamed(*this, name);
    if (!field)
        return false;
    *field = std::move(value);
    return true;
}

std::optional<Text> Endpoints::Get(std::string_view name) const
{
    auto* field = FieldNamed(*this, name);
    if (!field)
        return std::nullopt;
    // Returns a copy, so later Set calls do not change what the caller holds.
    return *field;
}

Text Endpoints::LoginPageUrl() const
{
    return LoginScheme + LoginHost + "/member/login.jhtml?f=top&redirectURL=http%3A%2F%2F" + HomeHost + "%2F";
}

}
