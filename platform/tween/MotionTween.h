#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace ph {

class SceneObject;
class SpriteView;

// Every tween eases out quadratically (fast start, gentle arrival). Tweens run on scaled time, so a time
// scale of 0 holds them; a tween ends without completing when its object is destroyed.
float DefaultEase(float t);

struct TweenState {
  Ref<SceneObject> target;
  float duration = 0;
  float elapsed = 0;
  bool paused = false;
  bool killed = false;
  bool completed = false;
  std::function<void(float eased)> apply;
  std::function<void()> onComplete;
  std::function<bool()> targetAlive;
};

// A handle to a running tween; keeping it is optional.
class MotionTween {
 public:
  MotionTween() = default;
  explicit MotionTween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

  // Runs when the tween reaches its end (not when killed or paused for good).
  MotionTween& OnComplete(std::function<void()> fn);
  void Kill();
  bool IsActive() const;
  bool IsComplete() const { return state_ && state_->completed; }

  static MotionTween Move(SceneObject& o, Vec3 to, float duration);
  static MotionTween MoveLocal(SceneObject& o, Vec3 to, float duration);
  static MotionTween MoveX(SceneObject& o, float x, float duration);
  static MotionTween MoveY(SceneObject& o, float y, float duration);
  static MotionTween MoveZ(SceneObject& o, float z, float duration);
  static MotionTween MoveLocalX(SceneObject& o, float x, float duration);
  static MotionTween MoveLocalY(SceneObject& o, float y, float duration);
  static MotionTween Scale(SceneObject& o, Vec3 to, float duration);
  static MotionTween Scale(SceneObject& o, float uniform, float duration) {
    return Scale(o, Vec3{uniform, uniform, uniform}, duration);
  }
  // To an absolute world (or local) rotation given as Euler degrees, the shortest way.
  static MotionTween Rotate(SceneObject& o, Vec3 euler, float duration);
  static MotionTween RotateLocal(SceneObject& o, Vec3 euler, float duration);
  // Adds a rotation of `degrees` about a world axis, whole turns included (360 is one full turn).
  static MotionTween RotateAdd(SceneObject& o, float degrees, Vec3 worldAxis, float duration);
  static MotionTween Fade(SpriteView& sprite, float alpha, float duration);
  static MotionTween ColorTo(SpriteView& sprite, Color to, float duration);
  // Any value: apply(eased 0..1) each frame. `owner` ties its lifetime to an object.
  static MotionTween Custom(SceneObject& owner, float duration, std::function<void(float)> apply);

  static void PauseAll(SceneObject& o);
  static void PlayAll(SceneObject& o);
  static void KillAll(SceneObject& o);
  // Runs the object's tweens to their ends now, completion callbacks included, as if their time were up.
  // Paused tweens stay where they are; tweens the callbacks start run on as usual.
  static void CompleteAll(SceneObject& o);
  static int CountFor(SceneObject& o);

 private:
  std::shared_ptr<TweenState> state_;
};

}  // namespace ph
