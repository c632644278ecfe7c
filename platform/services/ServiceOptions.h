#pragma once

#include <string>

namespace ph {

// The outside services' settings of a run, from the command line or the environment.
struct ServiceOptions {
  static constexpr const char* kDefaultIconAdsLink = "http://127.0.0.1:8765/list.json";

  std::string ads = "fill";                       // --ads, PLAYHOUSE_ADS: how the local ads service answers
  std::string iconAdsLink = kDefaultIconAdsLink;  // --icon-ads, PLAYHOUSE_ICON_ADS: the icon-ad list
  bool offline = false;                           // --offline

  // The defaults with PLAYHOUSE_ADS and PLAYHOUSE_ICON_ADS applied.
  static ServiceOptions FromEnvironment();
  // What the run uses; behaviours read the icon-ad link here.
  static ServiceOptions& Current();
};

}  // namespace ph
