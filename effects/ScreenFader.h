#pragma once

#include "platform/assets/Sprite.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A picture over the whole screen whose alpha covers the scene's arrival and departure: a scene starts covered
// and clears; the scene changers set FadingDirection to 1 and wait FadingSpeed seconds before they leave. The
// alpha moves in the frame step (real frame time, so a paused game still clears), so every run fades alike; the
// overlay pass only draws it.
class ScreenFader : public Behaviour, public OverlayDrawer {
  PH_COMPONENT_TYPE(ScreenFader)
 public:
  static constexpr float kDefaultFadingSpeed = 0.8f;
  static Ref<ScreenFader> instance;
  SpriteRef FadingTexture;
  float FadingSpeed = kDefaultFadingSpeed;  // alpha per second
  float a = 1;                              // 0 clear .. 1 covered
  int Depth = -1000;                        // overlay depth: lower draws above
  int FadingDirection = -1;                 // -1 clears the scene, +1 covers it

  void sceneLoaded(int direction);

  void OnCreated() override;
  void OnFrame() override;
  void OnOverlay(Overlay& overlay) override;
};

}  // namespace ph
