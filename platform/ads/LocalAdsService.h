#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/scene/Object.h"

namespace ph {

class World;
class SceneObject;
class UiImage;
class UiText;

// How the local service answers loads: with an ad, with no fill, with a network error, or with an ad after a
// long wait. Latencies are seconds of the world's unscaled time, so headless runs are repeatable.
struct LocalAdsSettings {
  enum class Answer { Fill, NoFill, Error, Slow };
  Answer answer = Answer::Fill;
  double latency = 0.5;
  double initLatency = 0.2;

  static constexpr double kSlowLatency = 6;
  // "fill", "nofill", "error" or "slow", with an optional latency: "slow:10", "fill:0".
  static bool Parse(std::string_view text, LocalAdsSettings& out, std::string& why);
  std::string Describe() const;
};

// A box on a full-screen creative, in its own pixels: left, top, width, height.
struct CreativeBox {
  float x = 0, y = 0, w = 0, h = 0;
};

// The house ads shown in place of an ad network, named in assets/ads/creatives.json so art can be swapped.
// Full-screen cards are drawn as large as the interface's 1280x720 allows; the boxes say where on a card the
// service draws its close button, the countdown and the progress bar.
struct AdCreatives {
  std::vector<std::string> banners, interstitials, rewarded;  // sprite paths, used in turn
  std::string closeButton;                                    // the close button
  std::string timer;                                          // behind the countdown until it may close
  double interstitialCloseAfter = 3;                          // seconds before the card can be closed
  CreativeBox interstitialClose{1142, 40, 96, 96};
  double rewardedSeconds = 5;  // the "video" to watch for the reward
  AdReward reward{"reward", 1};
  CreativeBox rewardedClose{1020, 44, 88, 88};
  CreativeBox rewardedCountdown{1132, 30, 116, 116};
  CreativeBox rewardedProgress{140, 668, 1000, 20};

  // A missing or broken file logs an error naming the file and key, and keeps the defaults (plain cards).
  static AdCreatives Load(const std::string& file);
};

// Our own ads service for a desktop: it serves house creatives from the assets, drawn with the interface
// layer above everything else. A banner is a strip at its position; an interstitial covers the screen and
// can be closed after a short countdown; a rewarded ad counts down its "video" and grants the reward only
// at the end, and can be closed early without it. While a full-screen ad shows it takes all input (the room
// underneath gets none), and the back key closes it when it may be closed. Tapping a banner or a card raises
// opening and leaving-application; nothing is opened on a desktop. Loads fail as with no network while the
// network is unreachable (--offline).
class LocalAdsService : public AdsService {
 public:
  explicit LocalAdsService(World& world, LocalAdsSettings settings = {});
  ~LocalAdsService() override;

  LocalAdsSettings settings;
  // Read from assets/ads/creatives.json on first use unless set before.
  void SetCreatives(AdCreatives creatives);

  // The screen rectangle (pixels, origin bottom left) of the close button of the full-screen ad showing,
  // and whether it can be pressed now; for tests and scripts.
  bool CloseButtonRect(float& x, float& y, float& w, float& h) const;
  bool ShowingFullScreen() const { return showing_.id != 0; }

 protected:
  void OnInitialize() override;
  void OnLoad(Slot& ad, const AdRequest& request) override;
  void OnShow(Slot& ad) override;
  void OnBannerVisibility(Slot& ad) override;
  void OnDestroy(Slot& ad) override;
  void OnFrame() override;
  void Describe(nlohmann::json& state) const override;
  const char* Name() const override { return "local"; }

 private:
  struct Answer {
    long id;
    double at;
    bool fill;
    AdError error;
  };
  struct Banner {
    long id;
    Ref<SceneObject> root;
    Ref<SceneObject> strip;
    bool pressed = false;
  };
  struct FullScreen {
    long id = 0;
    AdFormat format = AdFormat::Interstitial;
    double openedAt = -1;
    bool rewarded = false;
    bool closePressed = false;
    bool cardPressed = false;
    Ref<SceneObject> root;
    Ref<SceneObject> card;
    Ref<SceneObject> close;
    Ref<UiImage> closeImage;
    Ref<UiImage> timer;
    Ref<UiText> countdown;
    Ref<UiImage> progress;
  };

  const AdCreatives& creatives();
  std::string NextCreative(const std::vector<std::string>& list, size_t& turn);
  double Now() const;
  void UpdateBanners();
  void BuildBanner(Banner& b, const Slot& slot);
  void UpdateFullScreen();
  void BuildFullScreen(const Slot& slot);
  void CloseFullScreen();
  void DestroyObject(Ref<SceneObject>& o);
  double ShownFor() const;
  bool Closable() const;

  World& world_;
  bool haveCreatives_ = false;
  AdCreatives creatives_;
  size_t bannerTurn_ = 0, interstitialTurn_ = 0, rewardedTurn_ = 0;
  double initAt_ = -1;
  std::vector<Answer> answers_;
  std::vector<Banner> banners_;
  FullScreen showing_;
  std::vector<Ref<SceneObject>> leftovers_;
};

}  // namespace ph
