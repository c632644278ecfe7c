/*
 * Layers environment variables over the struct's defaults and holds one process-wide set of
 * options.
 */
#include "platform/services/ServiceOptions.h"

#include <cstdlib>

namespace ph {

ServiceOptions ServiceOptions::FromEnvironment() {
  ServiceOptions o;
  // An empty variable counts as unset.
  if (const char* v = std::getenv("PLAYHOUSE_ADS"); v && *v) o.ads = v;
  if (const char* v = std::getenv("PLAYHOUSE_ICON_ADS"); v && *v) o.iconAdsLink = v;
  return o;
}

// Starts from the plain defaults; the environment is not read here.
ServiceOptions& ServiceOptions::Current() {
  static ServiceOptions current;
  return current;
}

}  // namespace ph
