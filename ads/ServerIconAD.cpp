/*
 * Downloads a list of icon ads and then a picture for each entry, so that icon slots can pick the
 * ones that are ready. OnCreated starts GetRequest, which waits for a connection, repeats failed
 * downloads and hands the body to ReadList; a readable list then starts one GetTextureForAds task
 * per entry. Those tasks hold positions in fetchedAds, so the list must not be shrunk or reordered
 * while they run. adsFetched says that the list is in, and an entry's ready flag that its picture
 * is too.
 */
#include "ads/ServerIconAD.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "platform/services/ServiceOptions.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"

namespace ph {

PH_DEFINE_COMPONENT(ServerIconAD, Behaviour, fetchedAds, adsFetched, waitTime, fetchURL, iconsPlacements,
                    attachedObjects, showIcon, indexToShow, lastEscape)
PH_DEFINE_METHODS(ServerIconAD, PH_METHOD(ServerIconAD, EnableMenuIconAd), PH_METHOD(ServerIconAD, DisableMenuIconAd),
                  PH_METHOD(ServerIconAD, EnablePopupIconAd), PH_METHOD(ServerIconAD, DisablePopupIconAd))

PH_RUN_STATIC(Ref<ServerIconAD>, ServerIconAD::serverAdInstance);

void ServerIconAD::OnCreated() {
  // A later copy returns before the request is started, so it does not fetch the list again.
  if (serverAdInstance && serverAdInstance.get() != this) {
    world().Destroy(&sceneObject());
    return;
  }
  serverAdInstance = this;
  world().DontDestroyOnLoad(&sceneObject());
  StartTask(GetRequest(fetchURL.empty() ? ServiceOptions::Current().iconAdsLink : fetchURL));
}

TimedTask ServerIconAD::GetRequest(std::string uri) {
  for (;;) {
    // Being offline does not use up one of the kMaxListTries, so this wait can last the whole run.
    if (!Application::networkReachable()) {
      co_await WaitSeconds(waitTime);
      if (waitTime < 10) ++waitTime;
      continue;
    }
    HttpRequest request = HttpClient::Current().GetText(uri);
    co_await WaitUntil([&request] { return request.done(); });
    const HttpResponse& answer = request.response();
    if (answer.networkError || answer.status != 200) {
      ++listTries_;
      std::string why = answer.networkError ? answer.error : "HTTP " + std::to_string(answer.status);
      std::string what = "Icon ad list " + PrintableForLog(uri) + " not loaded (" + PrintableForLog(why) + ")";
      // The sixth failure ends the task, so the pauses used are 1, 2, 4, 8 and 16 seconds; the 30
      // second cap would matter only with more tries.
      if (listTries_ >= kMaxListTries) {
        LogWarning(what + "; no more tries this run, no icons");
        co_return;
      }
      // A server in trouble is not asked again at once: 1, 2, 4, ... seconds, up to the cap.
      double pause = std::min(std::pow(2.0, listTries_ - 1), kMaxListRetrySeconds);
      LogWarning(what + "; trying again in " + std::to_string(static_cast<int>(pause)) + " s");
      co_await WaitSeconds(pause);
      continue;
    }
    // A body that is no list is not asked for again: adsFetched stays false and the slots keep
    // finding nothing.
    if (!ReadList(answer.body)) co_return;
    for (size_t i = 0; i < fetchedAds.size(); ++i) StartTask(GetTextureForAds(i));
    adsFetched = true;
    co_return;
  }
}

bool ServerIconAD::ReadList(const std::string& body) {
  fetchedAds.clear();
  // With exceptions turned off, a body that fails to parse gives a discarded value, and only then
  // is the record format tried.
  nlohmann::json list = nlohmann::json::parse(body, nullptr, false);
  bool read = false;
  if (list.is_discarded()) {
    read = ReadRecords(body);
  } else if (list.is_array()) {
    int skipped = 0;
    for (const nlohmann::json& entry : list) {
      if (entry.is_object())
        fetchedAds.push_back(IconAd::FromJson(entry));
      else
        ++skipped;
    }
    if (skipped > 0) LogWarning("Icon ad list: " + std::to_string(skipped) + " entries that are not objects skipped");
    read = true;
  } else {
    LogWarning("Icon ad list is not a list but " + JsonKind(list) + "; no icons this run");
  }
  if (read && fetchedAds.size() > kMaxAds) {
    LogWarning("Icon ad list holds " + std::to_string(fetchedAds.size()) + " ads; the first " +
               std::to_string(kMaxAds) + " are kept");
    fetchedAds.resize(kMaxAds);
  }
  return read;
}

// The list as the first servers wrote it: each object after exactly one character ("[" or ","), no "}" inside a
// value; what follows the last "}" is ignored. Empty pieces ("}}") are skipped.
bool ServerIconAD::ReadRecords(const std::string& body) {
  // For the body [{"a":1},{"a":2} with no closing bracket, the pieces are [{"a":1 and ,{"a":2.
  // Dropping the first character and putting the brace back leaves two whole objects.
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t close; (close = body.find('}', from)) != std::string::npos; from = close + 1)
    pieces.push_back(body.substr(from, close - from));
  for (const std::string& piece : pieces) {
    std::string record = piece.empty() ? piece : piece.substr(1);
    if (std::all_of(record.begin(), record.end(), [](unsigned char c) { return std::isspace(c); })) continue;
    bool ok = false;
    IconAd ad = IconAd::CreateIconFromJSON(record + "}", &ok);
    if (!ok) {
      LogWarning("Icon ad list is not a list (at '" + PrintableForLog(record + "}", 60) + "'); no icons this run");
      return false;
    }
    fetchedAds.push_back(std::move(ad));
  }
  // No records were found: a blank body passes as an empty list, while any other text is refused.
  if (fetchedAds.empty() && !std::all_of(body.begin(), body.end(), [](unsigned char c) { return std::isspace(c); })) {
    LogWarning("Icon ad list holds no ads ('" + PrintableForLog(body, 60) + "'); no icons this run");
    return false;
  }
  return true;
}

TimedTask ServerIconAD::GetTextureForAds(size_t index) {
  // Link and id are copied because they are used after the wait; the entry itself is looked up
  // again by index once the picture is there.
  const std::string link = fetchedAds[index].image_link;
  const int id = fetchedAds[index].id;
  if (!IsHttpLink(link)) {
    LogWarning("Icon ad " + std::to_string(id) + ": picture link is not an http(s) link: '" + PrintableForLog(link) +
               "'");
    co_return;
  }
  HttpRequest request = HttpClient::Current().GetImage(link);
  co_await WaitUntil([&request] { return request.done(); });
  const HttpResponse& answer = request.response();
  // An answer without a picture counts as a failure too. The entry then stays not ready, and slots
  // pass over it.
  if (!answer.ok() || !answer.image) {
    std::string why = !answer.error.empty() ? answer.error : "HTTP " + std::to_string(answer.status);
    LogWarning("Icon ad " + std::to_string(id) + ": picture " + PrintableForLog(link) + " not loaded (" +
               PrintableForLog(why) + ")");
    co_return;
  }
  IconAd& ad = fetchedAds[index];
  ad.myTexture = answer.image;
  ad.spriteRunTime = MakeImageSprite(ad.myTexture, 0, 0, ad.myTexture->width, ad.myTexture->height, {0.5f, 0.5f}, 100,
                                     "icon ad " + std::to_string(id));
  // Set last, because a slot takes spriteRunTime as soon as it sees ready.
  ad.ready = true;
}

// Both bounds are inclusive. Positions past the end and empty references are skipped, so a scene
// may fill fewer placements.
void ServerIconAD::SetPlacementsActive(size_t from, size_t to, bool active) {
  for (size_t i = from; i <= to && i < iconsPlacements.size(); ++i)
    if (iconsPlacements[i]) iconsPlacements[i]->SetActive(active);
}

// The order of iconsPlacements matters: 0 and 1 are switched as the menu icons, 2 as the popup
// icon.
void ServerIconAD::EnableMenuIconAd() { SetPlacementsActive(0, 1, true); }
void ServerIconAD::DisableMenuIconAd() { SetPlacementsActive(0, 1, false); }
void ServerIconAD::EnablePopupIconAd() { SetPlacementsActive(2, 2, true); }
void ServerIconAD::DisablePopupIconAd() { SetPlacementsActive(2, 2, false); }

}  // namespace ph
