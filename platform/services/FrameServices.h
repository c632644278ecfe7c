#pragma once

namespace ph {

class World;
class HttpClient;
class AdsService;

// Delivers what the outside services have for a world, once per frame: right after input is taken and
// before any behaviour starts or steps, web answers first, then the ads' work and events. It installs its
// services as the current ones while it lives, and again at each frame (a run or a test with several worlds
// sees each world's own during its frames). Neither service is owned; both must outlive it.
class FrameServices {
 public:
  FrameServices(World& world, HttpClient& http, AdsService& ads);
  ~FrameServices();
  FrameServices(const FrameServices&) = delete;
  FrameServices& operator=(const FrameServices&) = delete;

  HttpClient& http() const { return *http_; }
  AdsService& ads() const { return *ads_; }
  void SetHttp(HttpClient& http);
  void SetAds(AdsService& ads);

 private:
  void Pump();
  World& world_;
  HttpClient* http_;
  AdsService* ads_;
  int subscription_;
};

}  // namespace ph
