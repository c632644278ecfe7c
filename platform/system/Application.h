#pragma once

#include <functional>
#include <string>

namespace ph {

// What the game asks of the application around it. Calls are made on the frame-loop thread.
class Application {
 public:
  // Ends the run after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();

  // Hands a link to the system's browser or store app (logged as "Opening link URL").
  static void OpenLink(const std::string& url);
  static void SetLinkOpener(std::function<void(const std::string&)> opener);

  // Whether the network can be reached; false with --offline.
  static bool networkReachable();
  static void SetNetworkReachable(bool reachable);
};

}  // namespace ph
