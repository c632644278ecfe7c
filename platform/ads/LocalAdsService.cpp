/*
 * Plays the part of an ad network: loads are answered from the settings after a delay, and ads are
 * interface objects built in the world. The hooks called by the base class mostly record what was
 * asked: a time for initialization, a queued answer for a load, the ad to present for a show.
 * OnFrame does the work, in the order clean-up, initialization, due answers, full-screen ad,
 * banners, and raises the events from there. Slots are looked up by id in the base class, while
 * the objects drawn for them are held through Ref in banners_, showing_ and leftovers_.
 */
#include "platform/ads/LocalAdsService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/system/Application.h"
#include "platform/ui/Ui.h"

namespace ph {

// Settings ------------------------------------------------------------------------------------------------------

bool LocalAdsSettings::Parse(std::string_view text, LocalAdsSettings& out, std::string& why) {
  std::string_view mode = text, seconds;
  if (size_t colon = text.find(':'); colon != std::string_view::npos) {
    mode = text.substr(0, colon);
    seconds = text.substr(colon + 1);
  }
  LocalAdsSettings s;
  if (mode == "fill") {
    s.answer = Answer::Fill;
  } else if (mode == "nofill") {
    s.answer = Answer::NoFill;
  } else if (mode == "error") {
    s.answer = Answer::Error;
  } else if (mode == "slow") {
    s.answer = Answer::Slow;
    s.latency = kSlowLatency;
  } else {
    why = "expected fill, nofill, error or slow (with an optional :SECONDS), got '" + std::string(text) + "'";
    return false;
  }
  // The second test is for a colon with nothing after it: "fill:" leaves seconds empty just as
  // "fill" does, but has to be refused.
  if (!seconds.empty() || text.find(':') != std::string_view::npos) {
    std::string v(seconds);
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // strtod stops at the first character it can't read, so "2x" is caught by *end. An empty text
    // leaves nothing unread and would pass as 0, and "inf" and "nan" are numbers to strtod, so
    // these have tests of their own.
    if (v.empty() || !end || *end || !std::isfinite(d) || d < 0 || d > 3600) {
      why = "the latency after ':' must be seconds from 0 to 3600, got '" + v + "'";
      return false;
    }
    s.latency = d;
  }
  // The result is written once everything has been accepted, so after a refusal the caller's
  // settings are unchanged and why holds the reason.
  out = s;
  return true;
}

std::string LocalAdsSettings::Describe() const {
  // Indexed by the value of answer, so the order here must match the Answer enum. %g drops
  // trailing zeros: a slow answer reads "slow, answers after 6 s".
  const char* names[] = {"fill", "nofill", "error", "slow"};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", latency);
  return std::string(names[int(answer)]) + ", answers after " + buf + " s";
}

// Creatives -----------------------------------------------------------------------------------------------------

namespace {
// Reads one file's keys, each checked; what is wrong is logged with the file and the key, and left out.
class CreativesReader {
 public:
  explicit CreativesReader(std::string file) : file_(std::move(file)) {}

  void Bad(const std::string& key, const std::string& what) const {
    LogError("Ad creatives " + file_ + ": '" + key + "': " + what);
  }
  // An unknown key is reported and otherwise ignored, so a misspelt name shows up in the log while
  // the rest of the section is still read.
  void OnlyKeys(const nlohmann::json& j, const std::string& where, std::initializer_list<const char*> known) const {
    for (const auto& item : j.items())
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return item.key() == k; }))
        Bad(where + item.key(), "unknown key");
  }
  // Null stands for both a missing section and one of the wrong type; just the latter is logged.
  // The pointer goes into j, so it is valid as long as the parsed document is.
  const nlohmann::json* Section(const nlohmann::json& j, const char* key) const {
    if (!j.contains(key)) return nullptr;
    if (!j[key].is_object()) {
      Bad(key, "expected an object");
      return nullptr;
    }
    return &j[key];
  }
  // Checks entry by entry: a bad one is logged and skipped while the good ones around it are kept.
  // The quoted value is cut to 80 characters to keep the log line short.
  void Sprites(const nlohmann::json& j, const std::string& key, std::vector<std::string>& into) const {
    if (!j.contains("sprites")) return;
    const auto& v = j["sprites"];
    if (!v.is_array()) return Bad(key + ".sprites", "expected a list of sprite paths");
    for (const auto& e : v) {
      if (e.is_string())
        into.push_back(e.get<std::string>());
      else
        Bad(key + ".sprites", "expected a sprite path, got " + e.dump().substr(0, 80));
    }
  }
  void Path(const nlohmann::json& j, const char* key, std::string& into) const {
    if (!j.contains(key)) return;
    if (j[key].is_string())
      into = j[key].get<std::string>();
    else
      Bad(key, "expected a sprite path");
  }
  // On a missing or bad value the target keeps what it had, which is how the defaults in
  // AdCreatives survive a partly wrong file. Zero is accepted and means no wait.
  void Seconds(const nlohmann::json& j, const std::string& where, const char* key, double& into) const {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 600)
      return Bad(where + key, "expected seconds from 0 to 600");
    into = v.get<double>();
  }
  void Box(const nlohmann::json& j, const std::string& where, const char* key, CreativeBox& into) const {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    bool ok = v.is_array() && v.size() == 4;
    // Stops at the first entry that fails. The size was checked before, so the indexing here and
    // the width and height tests below stay inside the array; those two must be above zero, while
    // left and top may be negative.
    for (size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>());
    if (!ok || v[2].get<double>() <= 0 || v[3].get<double>() <= 0)
      return Bad(where + key, "expected [left, top, width, height] in the card's pixels");
    into = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
  }

 private:
  std::string file_;
};
}  // namespace

// Does not throw for a file that is absent or can't be parsed. The creatives start as defaults and
// the readers overwrite them key by key, so one wrong value costs that value and nothing else.
AdCreatives AdCreatives::Load(const std::string& file) {
  AdCreatives c;
  std::ifstream f(file);
  if (!f) {
    LogError("Ad creatives " + file + " not found; the local ads show plain cards");
    return c;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(f);
  } catch (const std::exception& e) {
    LogError("Ad creatives " + file + " unreadable: " + e.what() + "; the local ads show plain cards");
    return c;
  }
  CreativesReader r(file);
  if (!j.is_object()) {
    r.Bad("", "expected an object");
    return c;
  }
  r.OnlyKeys(j, "", {"banner", "interstitial", "rewarded", "closeButton", "timer"});
  r.Path(j, "closeButton", c.closeButton);
  r.Path(j, "timer", c.timer);
  if (const auto* b = r.Section(j, "banner")) {
    r.OnlyKeys(*b, "banner.", {"sprites"});
    r.Sprites(*b, "banner", c.banners);
  }
  if (const auto* i = r.Section(j, "interstitial")) {
    r.OnlyKeys(*i, "interstitial.", {"sprites", "closeAfter", "close"});
    r.Sprites(*i, "interstitial", c.interstitials);
    r.Seconds(*i, "interstitial.", "closeAfter", c.interstitialCloseAfter);
    r.Box(*i, "interstitial.", "close", c.interstitialClose);
  }
  if (const auto* w = r.Section(j, "rewarded")) {
    r.OnlyKeys(*w, "rewarded.", {"sprites", "seconds", "reward", "close", "countdown", "progress"});
    r.Sprites(*w, "rewarded", c.rewarded);
    r.Seconds(*w, "rewarded.", "seconds", c.rewardedSeconds);
    r.Box(*w, "rewarded.", "close", c.rewardedClose);
    r.Box(*w, "rewarded.", "countdown", c.rewardedCountdown);
    r.Box(*w, "rewarded.", "progress", c.rewardedProgress);
    if (w->contains("reward")) {
      const auto& g = (*w)["reward"];
      // is_object comes first because value() throws on anything else. A missing "type" or
      // "amount" turns into a null, which fails its type test, so the reward is replaced as a pair
      // or not at all.
      if (g.is_object() && g.value("type", nlohmann::json()).is_string() &&
          g.value("amount", nlohmann::json()).is_number())
        c.reward = {g["type"].get<std::string>(), g["amount"].get<double>()};
      else
        r.Bad("rewarded.reward", "expected {\"type\": TEXT, \"amount\": NUMBER}");
    }
  }
  return c;
}

// Service -------------------------------------------------------------------------------------------------------

namespace {
// Reference pixels of the ads' own canvas; a density-independent pixel is two of them (a phone held sideways
// is about 360 of those tall).
constexpr float kReferenceWidth = 1280, kReferenceHeight = 720, kDp = 2;
// The full-screen canvas sorts one above the banners, so a banner still on screen is covered by an
// interstitial or rewarded ad.
constexpr int kBannerOrder = 32000, kFullScreenOrder = 32001;
const Color kCream{1.0f, 0.969f, 0.91f, 1};
const Color kCoral{1.0f, 0.624f, 0.604f, 1};
const Color kYellow{0.961f, 0.788f, 0.369f, 1};
const Color kPlum{0.369f, 0.29f, 0.369f, 1};
const Color kShade{0.16f, 0.13f, 0.17f, 1};

SceneObject* Element(World& w, const std::string& name, SceneObject* parent, UiAnchor anchor, Vec2 at, Vec2 size) {
  SceneObject* o = w.CreateObject(name, parent);
  o->SetLocalPosition({at.x, at.y, 0});
  auto* r = o->AddComponent<UiRect>();
  r->anchor = anchor;
  r->size = size;
  return o;
}

UiImage* Picture(SceneObject* o, SpriteRef sprite, Color color, bool catches, bool keepAspect = false) {
  auto* i = o->AddComponent<UiImage>();
  i->sprite = std::move(sprite);
  i->color = color;
  i->catchesTouches = catches;
  i->preserveAspect = keepAspect;
  return i;
}

// False for an object that is gone or inactive in the hierarchy, so callers can pass a Ref without
// checking it first.
bool Contains(const Ref<SceneObject>& o, Vec2 p) {
  SceneObject* s = o.get();
  UiRect* r = s && s->activeInHierarchy() ? s->GetComponent<UiRect>() : nullptr;
  return r && r->ContainsScreenPoint(p);
}
}  // namespace

LocalAdsService::LocalAdsService(World& world, LocalAdsSettings s) : settings(s), world_(world) {}

// Uses world_, which is held by reference, so the world must outlive this service. References that
// are already empty are skipped by DestroyObject.
LocalAdsService::~LocalAdsService() {
  for (Banner& b : banners_) DestroyObject(b.root);
  DestroyObject(showing_.root);
  for (auto& o : leftovers_) DestroyObject(o);
}

// Setting the flag here is what keeps creatives() from reading the file later, so creatives given
// before the first use replace the file altogether.
void LocalAdsService::SetCreatives(AdCreatives c) {
  creatives_ = std::move(c);
  haveCreatives_ = true;
}

const AdCreatives& LocalAdsService::creatives() {
  if (!haveCreatives_) SetCreatives(AdCreatives::Load(Assets::PathOf("ads/creatives.json")));
  return creatives_;
}

// Goes round the list, with a separate counter per format: three sprites give 0, 1, 2, 0 and so
// on. An empty list returns an empty name, which the builders take as a plain card, and leaves the
// counter alone.
std::string LocalAdsService::NextCreative(const std::vector<std::string>& list, size_t& turn) {
  if (list.empty()) return {};
  return list[turn++ % list.size()];
}

// Unscaled time keeps answers and countdowns running when the game slows or pauses its own time
// scale.
double LocalAdsService::Now() const { return world_.time.unscaledTime; }

void LocalAdsService::OnInitialize() { initAt_ = Now() + settings.initLatency; }

// Decides the outcome now but queues it, so the answer comes from a later OnFrame even with a
// latency of 0. The network is tested when the load is made, not when the answer falls due. The
// cases run in order of precedence: an empty unit id wins over an unreachable network, which wins
// over the settings. Fill and Slow both end in an ad and differ in latency.
void LocalAdsService::OnLoad(Slot& ad, const AdRequest&) {
  // Drops an answer still waiting for this slot, so loading it again restarts the wait and yields
  // one answer instead of two.
  answers_.erase(std::remove_if(answers_.begin(), answers_.end(), [&](const Answer& a) { return a.id == ad.id; }),
                 answers_.end());
  Answer a{ad.id, Now() + settings.latency, false, {}};
  if (ad.unitId.empty())
    a.error = {AdErrorCode::InvalidRequest, "Invalid request: no ad unit id"};
  else if (!Application::networkReachable())
    a.error = {AdErrorCode::Network, "Network error: no connection"};
  else if (settings.answer == LocalAdsSettings::Answer::Error)
    a.error = {AdErrorCode::Network, "Network error (local ads set to error)"};
  else if (settings.answer == LocalAdsSettings::Answer::NoFill)
    a.error = {AdErrorCode::NoFill, "No fill (local ads set to nofill)"};
  else
    a.fill = true;
  answers_.push_back(std::move(a));
}

// Records the ad without drawing it. The empty root tells UpdateFullScreen to build the card and
// raise Opened on the next frame, and the clock starts there, not here.
void LocalAdsService::OnShow(Slot& ad) {
  showing_ = {};
  showing_.id = ad.id;
  showing_.format = ad.format;
}

// Nothing to do at once: UpdateBanners compares the visible flag of the slots with the strips on
// screen in each frame.
void LocalAdsService::OnBannerVisibility(Slot&) {}

// Forgets the slot wherever it is used: a waiting answer, a banner strip or the full-screen ad.
// The ids must go from these lists so that no later frame reports on a destroyed ad. A full-screen
// ad removed this way disappears without Closed being raised here.
void LocalAdsService::OnDestroy(Slot& ad) {
  answers_.erase(std::remove_if(answers_.begin(), answers_.end(), [&](const Answer& a) { return a.id == ad.id; }),
                 answers_.end());
  for (auto it = banners_.begin(); it != banners_.end(); ++it)
    if (it->id == ad.id) {
      leftovers_.push_back(it->root);
      banners_.erase(it);
      break;
    }
  if (showing_.id == ad.id) {
    leftovers_.push_back(showing_.root);
    showing_ = {};
  }
  // Inside a frame the objects go at its end; otherwise with the next frame (never while the world is being
  // torn down).
  if (world_.InFrame())
    for (auto& o : leftovers_) DestroyObject(o);
}

// Also clears the caller's reference, so a second call with the same one does nothing.
void LocalAdsService::DestroyObject(Ref<SceneObject>& o) {
  if (SceneObject* s = o.get()) world_.Destroy(s);
  o = nullptr;
}

// Runs the service for one frame. The full-screen ad goes before the banners, so it can withhold
// the input before they look for a tap.
void LocalAdsService::OnFrame() {
  for (auto& o : leftovers_) DestroyObject(o);
  leftovers_.clear();
  double now = Now();
  // A negative initAt_ means no initialization is waiting. It is reset before the completion call,
  // so the completion is reported once per OnInitialize.
  if (initAt_ >= 0 && now >= initAt_) {
    initAt_ = -1;
    CompleteInitialization({{{"local", true}}});
  }
  // Due answers are moved out before any is delivered, so a new load or a destroy made in response
  // can change answers_ without breaking this loop.
  std::vector<Answer> due;
  for (auto it = answers_.begin(); it != answers_.end();) {
    if (now >= it->at) {
      due.push_back(std::move(*it));
      it = answers_.erase(it);
    } else {
      ++it;
    }
  }
  for (Answer& a : due) {
    if (a.fill)
      Loaded(a.id);
    else
      FailedToLoad(a.id, std::move(a.error));
  }
  UpdateFullScreen();
  UpdateBanners();
}

// Banners -------------------------------------------------------------------------------------------------------

void LocalAdsService::BuildBanner(Banner& b, const Slot& slot) {
  SceneObject* root = world_.CreateObject("Ads Banner");
  world_.DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<UiCanvas>();
  canvas->referenceWidth = kReferenceWidth;
  canvas->referenceHeight = kReferenceHeight;
  canvas->sortingOrder = kBannerOrder;
  UiAnchor anchor = UiAnchor::Top;
  switch (slot.position) {
    case AdPosition::Top:
      anchor = UiAnchor::Top;
      break;
    case AdPosition::Bottom:
      anchor = UiAnchor::Bottom;
      break;
    case AdPosition::TopLeft:
      anchor = UiAnchor::TopLeft;
      break;
    case AdPosition::TopRight:
      anchor = UiAnchor::TopRight;
      break;
    case AdPosition::BottomLeft:
      anchor = UiAnchor::BottomLeft;
      break;
    case AdPosition::BottomRight:
      anchor = UiAnchor::BottomRight;
      break;
    case AdPosition::Center:
      anchor = UiAnchor::Center;
      break;
  }
  SceneObject* strip = Element(world_, "Banner " + slot.unitId, root, anchor, {}, {});
  Picture(strip, nullptr, kCream, true);
  SceneObject* art = Element(world_, "Creative", strip, anchor, {}, {});
  std::string sprite = NextCreative(creatives().banners, bannerTurn_);
  Picture(art, sprite.empty() ? nullptr : Assets::Sprite(sprite), Color(1, 1, 1, 1), false, true);
  b.root = root;
  b.strip = strip;
}

// First brings the strips in line with the slots, then sizes them and looks for taps. A hidden
// banner is destroyed, not just switched off, so showing it again builds a new strip with the next
// creative in turn.
void LocalAdsService::UpdateBanners() {
  for (const auto& [id, slot] : slots()) {
    if (slot.format != AdFormat::Banner) continue;
    bool shown = slot.visible && slot.state == AdState::Loaded;
    // id comes from a structured binding, which C++17 does not let a lambda capture by reference,
    // hence the copy in the capture list.
    auto it = std::find_if(banners_.begin(), banners_.end(), [&, id = id](const Banner& b) { return b.id == id; });
    if (shown && it == banners_.end()) {
      banners_.push_back({id, nullptr, nullptr});
      BuildBanner(banners_.back(), slot);
    } else if (!shown && it != banners_.end()) {
      DestroyObject(it->root);
      banners_.erase(it);
    }
  }
  // The strip follows the screen: a smart banner spans its whole width.
  const Input& in = world_.input;
  Vec2 p = in.mousePosition().xy();
  for (Banner& b : banners_) {
    const Slot* slot = FindSlot(b.id);
    SceneObject* strip = b.strip.get();
    if (!slot || !strip) continue;
    auto* canvas = b.root->GetComponent<UiCanvas>();
    // The lower limit avoids dividing by zero when the canvas has no scale yet. Screen pixels
    // divided by the scale are canvas units: 1920 pixels at a scale of 1.5 make a smart banner
    // 1280 wide.
    float k = std::max(canvas->scale(), 1e-3f);
    Vec2 size;
    switch (slot->size) {
      case AdSize::Banner:
        size = {320 * kDp, 50 * kDp};
        break;
      case AdSize::SmartBanner:
        size = {float(world_.screen.width) / k, 50 * kDp};
        break;
      case AdSize::MediumRectangle:
        size = {300 * kDp, 250 * kDp};
        break;
      case AdSize::Leaderboard:
        size = {728 * kDp, 90 * kDp};
        break;
    }
    UiAnchor anchor = strip->GetComponent<UiRect>()->anchor;
    // The position is that of the strip's centre relative to its anchor, so it is moved inwards by
    // half its size to lie wholly on the screen. A 640 by 100 banner sits at (320, -50) for
    // TopLeft, at (0, 50) for Bottom and at (0, 0) for Center.
    float sx = (anchor == UiAnchor::TopLeft || anchor == UiAnchor::BottomLeft)     ? 0.5f
               : (anchor == UiAnchor::TopRight || anchor == UiAnchor::BottomRight) ? -0.5f
                                                                                   : 0;
    float sy = (anchor == UiAnchor::Top || anchor == UiAnchor::TopLeft || anchor == UiAnchor::TopRight) ? -0.5f
               : anchor == UiAnchor::Center                                                             ? 0
                                                                                                        : 0.5f;
    strip->SetLocalPosition({size.x * sx, size.y * sy, 0});
    strip->GetComponent<UiRect>()->size = size;
    if (SceneObject* art = strip->FindChild("Creative")) art->GetComponent<UiRect>()->size = size;
    // A tap: pressed and released on the strip.
    if (in.GetMouseButtonDown()) b.pressed = Contains(b.strip, p);
    if (in.GetMouseButtonUp()) {
      if (b.pressed && Contains(b.strip, p)) {
        Log("Ads: banner '" + slot->unitId + "' tapped (a desktop opens nothing)");
        Opened(b.id);
        LeftApplication(b.id);
        Closed(b.id);
      }
      b.pressed = false;
    }
  }
}

// Full-screen ads -----------------------------------------------------------------------------------------------

double LocalAdsService::ShownFor() const { return showing_.openedAt < 0 ? 0 : Now() - showing_.openedAt; }

// A rewarded ad may be closed as soon as it is on screen, an interstitial once its wait is over.
// creatives_ can be read directly because a root exists only after BuildFullScreen has loaded
// them.
bool LocalAdsService::Closable() const {
  if (!showing_.root) return false;
  return showing_.format == AdFormat::Rewarded || ShownFor() >= creatives_.interstitialCloseAfter;
}

// Lays out the card and its controls, then fills in showing_. openedAt is set last and starts both
// the countdown and the reward's clock.
void LocalAdsService::BuildFullScreen(const Slot& slot) {
  const AdCreatives& c = creatives();
  bool rewarded = slot.format == AdFormat::Rewarded;
  SceneObject* root = world_.CreateObject(rewarded ? "Ads Rewarded" : "Ads Interstitial");
  world_.DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<UiCanvas>();
  canvas->referenceWidth = kReferenceWidth;
  canvas->referenceHeight = kReferenceHeight;
  canvas->sortingOrder = kFullScreenOrder;
  // Full-screen ads cover the game as they do on a phone.
  Picture(Element(world_, "Shade", root, UiAnchor::Center, {}, {100000, 100000}), nullptr, kShade, true);

  std::string name =
      rewarded ? NextCreative(c.rewarded, rewardedTurn_) : NextCreative(c.interstitials, interstitialTurn_);
  SpriteRef art = name.empty() ? nullptr : Assets::Sprite(name);
  // The card as large as the interface allows, keeping its shape; a missing picture is a plain card.
  Vec2 artSize{kReferenceWidth, kReferenceHeight};
  if (art && !art->placeholder && art->width > 0 && art->height > 0) artSize = {float(art->width), float(art->height)};
  // The smaller of the two ratios makes the whole card fit: a 1000 by 1000 picture gets min(1.28,
  // 0.72) and is drawn 720 by 720.
  float k = std::min(kReferenceWidth / artSize.x, kReferenceHeight / artSize.y);
  SceneObject* card = Element(world_, "Card", root, UiAnchor::Center, {}, {artSize.x * k, artSize.y * k});
  Picture(card, art, art ? Color(1, 1, 1, 1) : kCream, true, true);
  // A box given in the card's pixels (from its top left), in the canvas' reference pixels from its centre.
  auto place = [&](const char* what, SceneObject* parent, const CreativeBox& b) {
    // Finds the box's centre, takes it relative to the card's centre and scales it. The vertical
    // part is turned round because the box counts down from the top and the canvas counts up. The
    // default interstitial close box (1142, 40, 96, 96) on a plain card has a scale of 1 and lands
    // at (550, 272).
    Vec2 at{(b.x + b.w * 0.5f - artSize.x * 0.5f) * k, (artSize.y * 0.5f - b.y - b.h * 0.5f) * k};
    return Element(world_, what, parent, UiAnchor::Center, at, {b.w * k, b.h * k});
  };

  SceneObject* close = place("Close", root, rewarded ? c.rewardedClose : c.interstitialClose);
  SpriteRef closeArt = c.closeButton.empty() ? nullptr : Assets::Sprite(c.closeButton);
  showing_.closeImage = Picture(close, closeArt, closeArt ? Color(1, 1, 1, 1) : kCoral, true);
  float closeSize = (rewarded ? c.rewardedClose : c.interstitialClose).h * k;
  if (rewarded) {
    SceneObject* bar = place("Progress", root, c.rewardedProgress);
    showing_.progress = Picture(bar, nullptr, kYellow, false);
    showing_.progress->fill = UiFill::Horizontal;
    showing_.progress->fillAmount = 0;
    SceneObject* label = place("Countdown", root, c.rewardedCountdown);
    auto* t = label->AddComponent<UiText>();
    t->fontSize = c.rewardedCountdown.h * k * 0.5f;
    t->color = kPlum;
    showing_.countdown = t;
  } else {
    // Until it may close, the close button's place shows the seconds left.
    SceneObject* label = Element(world_, "Countdown", close, UiAnchor::Center, {}, {closeSize, closeSize});
    SpriteRef timer = c.timer.empty() ? nullptr : Assets::Sprite(c.timer);
    showing_.timer = Picture(label, timer, timer ? Color(1, 1, 1, 1) : kCream, false);
    auto* t = label->AddComponent<UiText>();
    t->fontSize = closeSize * 0.5f;
    t->color = kPlum;
    showing_.countdown = t;
  }
  showing_.root = root;
  showing_.card = card;
  showing_.close = close;
  showing_.openedAt = Now();
}

// Does nothing while no ad is showing, which an id of 0 stands for. Otherwise it builds the card
// on the first frame, updates the countdown and handles the input, in that order, so an
// interstitial whose wait ends in this frame can be closed in it.
void LocalAdsService::UpdateFullScreen() {
  if (!showing_.id) return;
  const Slot* slot = FindSlot(showing_.id);
  if (!slot) return;
  if (!showing_.root) {
    BuildFullScreen(*slot);
    Log(std::string("Ads: showing the ") + AdFormatName(slot->format) + " '" + slot->unitId + "'");
    Opened(showing_.id);
  }
  const AdCreatives& c = creatives();
  double shown = ShownFor();
  if (showing_.format == AdFormat::Rewarded) {
    // With 5 seconds to watch and 3.2 gone, 1.8 are left: the label rounds up to 2 and the bar is
    // at 0.64. The flag is set before EarnedReward so that the reward is granted once per showing.
    double left = std::max(0.0, c.rewardedSeconds - shown);
    if (!showing_.rewarded && left <= 0) {
      showing_.rewarded = true;
      Log("Ads: the rewarded '" + slot->unitId + "' was watched to the end");
      EarnedReward(showing_.id, c.reward);
    }
    if (UiImage* bar = showing_.progress.get())
      bar->fillAmount = c.rewardedSeconds > 0 ? float(std::min(1.0, shown / c.rewardedSeconds)) : 1;
    if (UiText* t = showing_.countdown.get())
      t->text = showing_.rewarded ? "\u2713" : std::to_string(int(std::ceil(left)));
  } else {
    double left = std::max(0.0, c.interstitialCloseAfter - shown);
    if (UiText* t = showing_.countdown.get()) t->text = left > 0 ? std::to_string(int(std::ceil(left))) : "";
    // The timer picture and the close picture share one place and swap when the wait ends. Hiding
    // the close picture does not block the button by itself; the Closable test on release does.
    if (UiImage* i = showing_.timer.get()) i->SetEnabled(left > 0);
    if (UiImage* i = showing_.closeImage.get()) i->SetEnabled(left <= 0);
  }

  // Everything drawn underneath waits: this frame's input is the ad's.
  Input& in = world_.input;
  Vec2 p = in.mousePosition().xy();
  // The input has to be read before Withhold, which takes it away from whatever looks later in the
  // frame.
  bool down = in.GetMouseButtonDown(), up = in.GetMouseButtonUp(), back = in.GetBackKeyDown();
  in.Withhold();
  if (down) {
    showing_.closePressed = Contains(showing_.close, p);
    // The close button lies over the card, so it is tested first and a press on it does not count
    // for the card too. A press is remembered until release, and both must fall on the same target
    // to count.
    showing_.cardPressed = !showing_.closePressed && Contains(showing_.card, p);
  }
  if (up) {
    bool close = showing_.closePressed && Contains(showing_.close, p);
    bool card = showing_.cardPressed && Contains(showing_.card, p);
    showing_.closePressed = showing_.cardPressed = false;
    // Returning here matters: CloseFullScreen clears showing_, and the back key test below must
    // not run for an ad that has gone.
    if (close && Closable()) return CloseFullScreen();
    if (card) {
      Log("Ads: the " + std::string(AdFormatName(slot->format)) + " '" + slot->unitId +
          "' was tapped (a desktop opens nothing)");
      LeftApplication(showing_.id);
    }
  }
  if (back && Closable()) CloseFullScreen();
}

// Keeps the id and clears showing_ before raising Closed, so a listener already finds no ad
// showing and can start another without it being wiped afterwards.
void LocalAdsService::CloseFullScreen() {
  long id = showing_.id;
  if (const Slot* slot = FindSlot(id))
    Log(std::string("Ads: the ") + AdFormatName(slot->format) + " '" + slot->unitId + "' was closed" +
        (slot->format == AdFormat::Rewarded && !showing_.rewarded ? " before the end, without a reward" : ""));
  DestroyObject(showing_.root);
  showing_ = {};
  Closed(id);
}

// The rectangle is filled in even when the result is false because the wait isn't over. Without a
// close button the four values are left untouched.
bool LocalAdsService::CloseButtonRect(float& x, float& y, float& w, float& h) const {
  SceneObject* o = showing_.close.get();
  UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
  if (!r) return false;
  r->ScreenRect(x, y, w, h);
  return Closable();
}

// Reports the state as JSON. "showing" is null without a full-screen ad, and banners whose slot is
// gone are left out.
void LocalAdsService::Describe(nlohmann::json& j) const {
  j["settings"] = settings.Describe();
  j["networkReachable"] = Application::networkReachable();
  nlohmann::json banners = nlohmann::json::array();
  for (const Banner& b : banners_)
    if (auto it = slots().find(b.id); it != slots().end()) banners.push_back(it->second.unitId);
  j["bannersShown"] = banners;
  if (showing_.id) {
    const auto it = slots().find(showing_.id);
    j["showing"] = {{"format", AdFormatName(showing_.format)},
                    {"unit", it == slots().end() ? "" : it->second.unitId},
                    {"seconds", ShownFor()},
                    {"closable", Closable()},
                    {"rewardGranted", showing_.rewarded}};
  } else {
    j["showing"] = nullptr;
  }
}

}  // namespace ph
