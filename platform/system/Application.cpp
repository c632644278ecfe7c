#include "platform/system/Application.h"

#include "platform/core/Log.h"
#include "platform/core/RunState.h"

namespace ph {

namespace {
struct State {
  bool quit = false;
  bool reachable = true;
  std::function<void(const std::string&)> opener;
};
State& TheState() {
  static State s;
  return s;
}
}  // namespace

// The way links open stays as the front end set it.
PH_ON_NEW_RUN(TheState().quit = false; TheState().reachable = true);

void Application::Quit() {
  Log("Application quit requested");
  TheState().quit = true;
}
bool Application::quitRequested() { return TheState().quit; }
void Application::ClearQuit() { TheState().quit = false; }

void Application::OpenLink(const std::string& url) {
  Log("Opening link " + url);
  if (TheState().opener) TheState().opener(url);
}
void Application::SetLinkOpener(std::function<void(const std::string&)> opener) {
  TheState().opener = std::move(opener);
}

bool Application::networkReachable() { return TheState().reachable; }
void Application::SetNetworkReachable(bool reachable) { TheState().reachable = reachable; }

}  // namespace ph
