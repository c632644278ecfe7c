#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ph {

// Whether this machine can reach a network: a default route (IPv4 or IPv6) through an interface that is up
// and is not the loopback. It reads the kernel's routing tables (/proc/net/route, /proc/net/ipv6_route) and
// interface flags, which costs a few small file reads and never waits on the network; the answer is kept
// for a second. Elsewhere than Linux it answers true.
bool SystemNetworkReachable();

// The rule above on routing tables given as text; `interfaceUp` says whether an interface is up and running.
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                     const std::function<bool(const std::string&)>& interfaceUp);

}  // namespace ph
