/*
 * Turns two clock hands by running angles and counts hours from the moments the minute hand's
 * angle wraps round. Each frame writes the angles, advances them, reads the minute hand back,
 * updates the count and fades the two looks by it. previousZ carries the reading over to the next
 * frame.
 */
#include "activities/ClockScript.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(ClockScript, Behaviour, hourHand, minuteHand, minuteHandSpeed, dayTime, nightTime, z1, z2,
                    timeCount, previousZ, newZ, amount, amount1, skipFirstTime)

namespace {
// Applied per frame, not per second: going from 1 to 0 takes about 1539 frames.
constexpr float kFadeStep = 0.00065f;

void SetLookAlpha(SceneObject* look, float alpha) {
  if (!look) return;
  for (SpriteView* v : look->GetComponentsInChildren<SpriteView>(true)) v->color = {1, 1, 1, alpha};
}
}  // namespace

void ClockScript::OnStarted() {
  z1 = 0;
  z2 = 0;
  amount = 1;
  amount1 = 0;
  skipFirstTime = true;
  if (minuteHand) previousZ = minuteHand->eulerAngles().z;
}

void ClockScript::OnFrame() {
  if (minuteHand) minuteHand->SetEulerAngles({0, 0, z1});
  if (hourHand) hourHand->SetEulerAngles({0, 0, z2});
  float dt = world().time.deltaTime;
  z1 -= minuteHandSpeed * dt;
  z2 -= (minuteHandSpeed / 12) * dt;

  newZ = minuteHand ? minuteHand->eulerAngles().z : previousZ;
  // With a positive speed the angle falls, so the reading rises only at a wrap, such as from 1 to
  // 359.
  if (newZ > previousZ) {
    // The hand starts at 0 and wraps as soon as it moves, before an hour has passed, so that first
    // wrap is not counted.
    if (skipFirstTime) {
      skipFirstTime = false;
    } else {
      ++timeCount;
      Log("timeCount = " + std::to_string(timeCount));
      if (timeCount == 24) timeCount = 0;
    }
  }

  if (timeCount >= 12 && timeCount <= 23) {
    amount -= kFadeStep;
    amount1 += kFadeStep;
  } else if (timeCount >= 0 && timeCount <= 11) {
    amount += kFadeStep;
    amount1 -= kFadeStep;
  }
  SetLookAlpha(dayTime.get(), amount);
  SetLookAlpha(nightTime.get(), amount1);
  previousZ = newZ;
}

}  // namespace ph
