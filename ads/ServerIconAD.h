#pragma once

#include <string>
#include <vector>

#include "ads/IconAd.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Fetches the cross-promotion icon list once per run, then each icon's picture; icon slots (TSIconAds) show
// the ads once they are ready. The first one of the run stays across scene changes with its placements; a
// later copy removes itself when created. The list's link is `fetchURL`, or the run's setting
// (ServiceOptions::iconAdsLink) when that is empty.
//
// Nothing here waits on the network inside a frame: requests are answered on the frame loop, and end with
// this object. While the network is unreachable the list is asked for again after waits of 1, 2, ... 10 s;
// a request that fails or answers other than 200 is tried again after pauses that double up to
// kMaxListRetrySeconds, at most kMaxListTries times a run. Every failure logs one warning.
class ServerIconAD : public Behaviour {
  PH_COMPONENT_TYPE(ServerIconAD)
 public:
  static constexpr int kMaxListTries = 6;
  static constexpr double kMaxListRetrySeconds = 30;
  static constexpr size_t kMaxAds = 64;  // more than any placement shows; the rest of a longer list is left out

  std::vector<IconAd> fetchedAds;
  bool adsFetched = false;
  int waitTime = 1;
  std::string fetchURL;
  std::vector<Ref<SceneObject>> iconsPlacements;
  std::vector<Ref<SceneObject>> attachedObjects;
  static Ref<ServerIconAD> serverAdInstance;
  bool showIcon = false;
  int indexToShow = 0;
  bool lastEscape = false;

  TimedTask GetRequest(std::string uri);
  TimedTask GetTextureForAds(size_t ad);
  void EnableMenuIconAd();
  void DisableMenuIconAd();
  void EnablePopupIconAd();
  void DisablePopupIconAd();

  // Reads a list body into fetchedAds: as a JSON array, or else record by record (each object after one
  // character, cut at its "}"). False, with one warning, when it is not a list.
  bool ReadList(const std::string& body);
  int listTries() const { return listTries_; }

  void OnCreated() override;

 private:
  void SetPlacementsActive(size_t from, size_t to, bool active);
  bool ReadRecords(const std::string& body);
  int listTries_ = 0;
};

}  // namespace ph
