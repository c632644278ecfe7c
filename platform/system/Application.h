#pragma once

#include <string>

namespace ph {

class LinkOpener;

// What the game asks of the application around it. Calls are made on the frame-loop thread.
class Application {
 public:
  // Ends the run after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();

  // Hands an http(s) link to the link opener, logged as "Opening link URL". Any other scheme (the store
  // app's market:// links among them), and any link holding what a link may not hold unencoded, is refused
  // with a warning and never reaches the opener. With no opener (headless runs) links are only logged.
  // Returns whether the link was handed over.
  static bool OpenLink(const std::string& url);
  static void SetLinkOpener(LinkOpener* opener);  // not owned; null: links are only logged

  // Whether the network can be reached: the machine's own answer (SystemNetworkReachable), unless a value
  // was set (false with --offline; tests set what they need).
  static bool networkReachable();
  static void SetNetworkReachable(bool reachable);
  static void UseSystemNetworkCheck();
  // The network was switched off for this run: no web request or ad load leaves the game.
  static bool offline();
};

}  // namespace ph
