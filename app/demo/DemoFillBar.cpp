/*
 * Sets an image's fill from world time alone, keeping no state between frames.
 */
#include "app/demo/DemoFillBar.h"

#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

namespace ph {

PH_DEFINE_COMPONENT(DemoFillBar, Behaviour, period)

void DemoFillBar::OnFrame() {
  auto* image = sceneObject().GetComponent<UiImage>();
  if (!image || period <= 0) return;
  float phase = std::fmod(static_cast<float>(world().time.time), period) / period;
  // With period 4, second 1 gives phase 0.25 and second 3 gives 0.75, both half full.
  image->fillAmount = phase < 0.5f ? phase * 2 : 2 - phase * 2;
}

}  // namespace ph
