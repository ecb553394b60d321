// The proxy every request of the program goes through. A run chooses it (velmora-cli's
// --proxy, the window's proxy setting); with none chosen, the usual variables decide as libcurl
// reads them: http_proxy for http:// addresses, https_proxy (or HTTPS_PROXY) for https://, then
// all_proxy (or ALL_PROXY), except for the hosts that no_proxy (or NO_PROXY) names.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The schemes a proxy address may have.
constexpr std::string_view ProxySchemes[] = {"http://", "https://", "socks5h://"};

// Chooses the proxy for every later request; empty: the variables decide.
void ChooseProxy(std::string proxy);
std::string ChosenProxy();

// Whether the text is a proxy address: one of ProxySchemes, then a host, optionally with
// user:password@ before it and a port after it.
bool IsProxyAddress(std::string_view proxy);

// The proxy a request to this address goes through: the chosen one, or the one the variables
// give for its scheme and host; empty: none.
std::string ProxyFor(std::string_view url);

// The proxy as a failed read names it: its scheme, host and port, without user or password.
std::string ProxyShown(std::string_view proxy);

}
