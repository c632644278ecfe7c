/*
 * Hooks Pump to the world's afterInput event for as long as the object lives; the constructor and
 * setters install services, and the destructor unsubscribes before it uninstalls them.
 */
#include "platform/services/FrameServices.h"

#include "platform/ads/AdsService.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/World.h"

namespace ph {

FrameServices::FrameServices(World& world, HttpClient& http, AdsService& ads)
    : world_(world), http_(&http), ads_(&ads) {
  HttpClient::Install(*http_);
  AdsService::Install(*ads_);
  subscription_ = world_.afterInput.Add([this] { Pump(); }, this);
}

FrameServices::~FrameServices() {
  world_.afterInput.Remove(subscription_);
  HttpClient::Uninstall(*http_);
  AdsService::Uninstall(*ads_);
}

void FrameServices::SetHttp(HttpClient& http) {
  HttpClient::Uninstall(*http_);
  http_ = &http;
  HttpClient::Install(http);
}

void FrameServices::SetAds(AdsService& ads) {
  AdsService::Uninstall(*ads_);
  ads_ = &ads;
  AdsService::Install(ads);
}

// Installs before pumping, since another world's frame may have made its own services current in
// between.
void FrameServices::Pump() {
  HttpClient::Install(*http_);
  AdsService::Install(*ads_);
  http_->Pump();
  ads_->Pump();
}

}  // namespace ph
