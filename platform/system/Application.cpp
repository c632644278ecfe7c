/*
 * Keeps the quit flag, the network override and the link opener in one function-local static that
 * the methods share. Quit just sets the flag; the loop has to poll it.
 */
#include "platform/system/Application.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/system/Links.h"
#include "platform/system/Network.h"

namespace ph {

namespace {
struct State {
  bool quit = false;
  // Empty means the system is asked; a set value overrides it.
  std::optional<bool> reachable;
  LinkOpener* opener = nullptr;
};
State& TheState() {
  static State s;
  return s;
}
}  // namespace

void Application::Quit() {
  Log("Application quit requested");
  TheState().quit = true;
}
bool Application::quitRequested() { return TheState().quit; }
void Application::ClearQuit() { TheState().quit = false; }

bool Application::OpenLink(const std::string& url) {
  // A refused link may hold control characters, so it is escaped for the log; an accepted one is
  // plain ASCII.
  if (!IsOpenableLink(url)) {
    LogWarning("Link not opened (only http and https links are): " + PrintableForLog(url));
    return false;
  }
  Log("Opening link " + url);
  return TheState().opener ? TheState().opener->Open(url) : false;
}
void Application::SetLinkOpener(LinkOpener* opener) { TheState().opener = opener; }

bool Application::networkReachable() {
  const auto& r = TheState().reachable;
  return r ? *r : SystemNetworkReachable();
}
void Application::SetNetworkReachable(bool reachable) { TheState().reachable = reachable; }
void Application::UseSystemNetworkCheck() { TheState().reachable.reset(); }
// An empty optional does not equal false, so a lost connection alone does not count as offline.
bool Application::offline() { return TheState().reachable == false; }

}  // namespace ph
