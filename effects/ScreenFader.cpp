#include "effects/ScreenFader.h"

#include <algorithm>

#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(ScreenFader, Behaviour, FadingTexture, FadingSpeed, a, Depth, FadingDirection)
PH_DEFINE_METHODS(ScreenFader, PH_METHOD(ScreenFader, sceneLoaded))
PH_RUN_STATIC(Ref<ScreenFader>, ScreenFader::instance);

void ScreenFader::OnCreated() { instance = this; }

void ScreenFader::sceneLoaded(int direction) { FadingDirection = direction; }

void ScreenFader::OnFrame() {
  // Real frame time: a pop-up that pauses the game (time scale 0) at a scene's start is not left half covered.
  a = std::clamp(a + static_cast<float>(FadingDirection) * FadingSpeed * world().time.unscaledDeltaTime, 0.0f, 1.0f);
}

void ScreenFader::OnOverlay(Overlay& overlay) {
  overlay.DrawTexture(0, 0, static_cast<float>(overlay.screenWidth()), static_cast<float>(overlay.screenHeight()),
                      FadingTexture, Color{1, 1, 1, a}, Depth);
}

}  // namespace ph
