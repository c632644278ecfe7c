/*
 * Decides whether the machine has a way out to a network from the kernel's own tables, without
 * sending anything. SystemNetworkReachable reads both routing tables and hands them to
 * HasDefaultRoute, with SysInterfaceUp as the interface check. HasDefaultRoute opens no files
 * itself, so it works on any text; Rows splits that text into columns, and the first matching
 * route ends the search.
 */
#include "platform/system/Network.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace ph {

namespace {
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;
constexpr unsigned long kIfUp = 0x1;
constexpr unsigned long kIfLoopback = 0x8;
constexpr unsigned long kIfRunning = 0x40;

// Reads at most 64 KiB into a fixed buffer, since files under /proc report a size of 0. A file
// that cannot be opened gives an empty string, which then counts as no routes.
std::string ReadSmallFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) return {};
  std::string text(64 * 1024, '\0');
  f.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(f.gcount()));
  return text;
}

unsigned long Hex(const std::string& s) { return std::strtoul(s.c_str(), nullptr, 16); }

bool IsZeros(const std::string& s) { return !s.empty() && s.find_first_not_of('0') == std::string::npos; }

std::vector<std::vector<std::string>> Rows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string f; fields >> f;) row.push_back(f);
    if (!row.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

bool SysInterfaceUp(const std::string& name) {
  // The name becomes one part of a path, so names that would lead to another directory are turned
  // down.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
  std::string flags = ReadSmallFile("/sys/class/net/" + name + "/flags");
  if (flags.empty()) return false;
  unsigned long f = Hex(flags);  // "0x1003"

  return (f & kIfUp) && (f & kIfRunning) && !(f & kIfLoopback);
}
}  // namespace

bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                     const std::function<bool(const std::string&)>& interfaceUp) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
  for (const auto& r : Rows(ipv4Routes)) {
    if (r.size() < 8 || r[0] == "Iface" || r[0] == "lo") continue;
    if (!IsZeros(r[1]) || !IsZeros(r[7])) continue;
    unsigned long flags = Hex(r[3]);
    if ((flags & kRouteUp) && !(flags & kRouteReject) && interfaceUp(r[0])) return true;
  }
  // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
  for (const auto& r : Rows(ipv6Routes)) {
    if (r.size() < 10 || r[9] == "lo") continue;
    if (!IsZeros(r[0]) || Hex(r[1]) != 0) continue;
    unsigned long flags = Hex(r[8]);
    if ((flags & kRouteUp) && !(flags & kRouteReject) && interfaceUp(r[9])) return true;
  }
  return false;
}

bool SystemNetworkReachable() {
#ifdef __linux__
  using Clock = std::chrono::steady_clock;
  static Clock::time_point checkedAt;
  static bool checked = false, reachable = false;
  Clock::time_point now = Clock::now();
  // `checked` makes the first call read the tables whatever the clock says.
  if (!checked || now - checkedAt > std::chrono::seconds(1)) {
    reachable =
        HasDefaultRoute(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"), SysInterfaceUp);
    checked = true;
    checkedAt = now;
  }
  return reachable;
#else
  return true;
#endif
}

}  // namespace ph
