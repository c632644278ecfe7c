/*
 * Animates scene objects and sprites over time; the functions that create tweens and the manager
 * that steps them are both defined here. A function such as Move captures the start value at the
 * call, wraps start and target in a function of eased progress, and registers it through Make with
 * the manager of the object's world. Update then advances the elapsed time, calls that function
 * and finally the completion callback. Handle and manager share one TweenState, so Kill and the
 * pause calls merely set flags that Update acts on.
 */
#include "platform/tween/MotionTween.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenManager.h"

namespace ph {

// Maps 0 to 0, 1 to 1 and 0.5 to 0.5 * 1.5 = 0.75. Past 1 the curve turns back down, so callers
// keep t within 0 to 1.
float DefaultEase(float t) { return t * (2.0f - t); }

// Holds one callback, so a second call replaces the first. Set on a tween that has already ended,
// it is stored but does not run.
MotionTween& MotionTween::OnComplete(std::function<void()> fn) {
  if (state_) state_->onComplete = std::move(fn);
  return *this;
}

// Leaves the object at the value it has reached; Update then skips the tween and drops it from the
// list.
void MotionTween::Kill() {
  if (state_) state_->killed = true;
}

bool MotionTween::IsActive() const { return state_ && !state_->killed && !state_->completed; }

namespace {

// Tweens land exactly on their target, not a rounding error away from it.
Vec3 LerpTo(Vec3 from, Vec3 to, float t) { return t >= 1.0f ? to : Vec3::Lerp(from, to, t); }
Color LerpTo(Color from, Color to, float t) { return t >= 1.0f ? to : Color::Lerp(from, to, t); }
float LerpTo(float from, float to, float t) { return t >= 1.0f ? to : from + (to - from) * t; }

// Targets beyond any place in the game would carry the object there: they are cut to the nearest usable
// value (a coordinate that is no number keeps the start's), with a warning.
Vec3 Reachable(const SceneObject& o, Vec3 to, Vec3 from, const char* what) {
  if (IsUsablePoint(to)) return to;
  Vec3 r{ClampCoordinate(to.x, from.x), ClampCoordinate(to.y, from.y), ClampCoordinate(to.z, from.z)};
  LogWarning(o.Path() + ": " + what + " to " + ToString(to) + " is out of reach; it goes to " + ToString(r));
  return r;
}

// Nothing is applied yet: the object first changes in Update. The target is also the key by which
// PauseAll, KillAll and CountFor find the tween.
MotionTween Make(SceneObject& o, float duration, std::function<void(float)> apply) {
  auto s = std::make_shared<TweenState>();
  s->target = &o;
  s->duration = duration;
  s->apply = std::move(apply);
  return TweenManager::Of(o.world()).Add(std::move(s));
}

}  // namespace

MotionTween MotionTween::Move(SceneObject& o, Vec3 to, float duration) {
  Vec3 from = o.position();
  to = Reachable(o, to, from, "a move");
  // The function outlives this call, so it holds a Ref and tests it on each step instead of
  // keeping `o`.
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, from, to](float t) {
    if (r) r->SetPosition(LerpTo(from, to, t));
  });
}

MotionTween MotionTween::MoveLocal(SceneObject& o, Vec3 to, float duration) {
  Vec3 from = o.localPosition();
  to = Reachable(o, to, from, "a move");
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, from, to](float t) {
    if (r) r->SetLocalPosition(LerpTo(from, to, t));
  });
}

namespace {
MotionTween MoveAxis(SceneObject& o, int axis, float to, float duration, bool local) {
  Vec3 start = local ? o.localPosition() : o.position();
  float from = axis == 0 ? start.x : axis == 1 ? start.y : start.z;
  // Reachable checks whole points, so the single coordinate fills all three and x is read back.
  to = Reachable(o, {to, to, to}, {from, from, from}, "a move").x;
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, axis, from, to, local](float t) {
    if (!r) return;
    // The position is read afresh on each step and one coordinate replaced, so a MoveX and a MoveY
    // can run on the same object together. Two Moves would overwrite each other.
    Vec3 p = local ? r->localPosition() : r->position();
    float v = LerpTo(from, to, t);
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    local ? r->SetLocalPosition(p) : r->SetPosition(p);
  });
}
}  // namespace

MotionTween MotionTween::MoveX(SceneObject& o, float x, float d) { return MoveAxis(o, 0, x, d, false); }
MotionTween MotionTween::MoveY(SceneObject& o, float y, float d) { return MoveAxis(o, 1, y, d, false); }
MotionTween MotionTween::MoveZ(SceneObject& o, float z, float d) { return MoveAxis(o, 2, z, d, false); }
MotionTween MotionTween::MoveLocalX(SceneObject& o, float x, float d) { return MoveAxis(o, 0, x, d, true); }
MotionTween MotionTween::MoveLocalY(SceneObject& o, float y, float d) { return MoveAxis(o, 1, y, d, true); }

MotionTween MotionTween::Scale(SceneObject& o, Vec3 to, float duration) {
  Vec3 from = o.localScale();
  to = Reachable(o, to, from, "a scale");
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, from, to](float t) {
    if (r) r->SetLocalScale(LerpTo(from, to, t));
  });
}

MotionTween MotionTween::Rotate(SceneObject& o, Vec3 euler, float duration) {
  Quat from = o.rotation();
  Quat to = Quat::Euler(euler);
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, from, to](float t) {
    if (r) r->SetRotation(t >= 1.0f ? to : Quat::Slerp(from, to, t));
  });
}

MotionTween MotionTween::RotateLocal(SceneObject& o, Vec3 euler, float duration) {
  Quat from = o.localRotation();
  Quat to = Quat::Euler(euler);
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, from, to](float t) {
    if (r) r->SetLocalRotation(t >= 1.0f ? to : Quat::Slerp(from, to, t));
  });
}

MotionTween MotionTween::RotateAdd(SceneObject& o, float degrees, Vec3 axis, float duration) {
  Quat from = o.rotation();
  Ref<SceneObject> r(&o);
  return Make(o, duration, [r, from, degrees, axis](float t) {
    // Interpolating between end rotations would lose whole turns, since 360 degrees ends where it
    // began; scaling the angle keeps them, with 180 degrees at eased progress 0.5. Each step
    // starts from the original rotation, so rounding errors do not pile up.
    if (r) r->SetRotation((Quat::AngleAxis(degrees * t, axis) * from).Normalized());
  });
}

MotionTween MotionTween::Fade(SpriteView& sprite, float alpha, float duration) {
  Color from = sprite.color;
  // Only alpha differs from the present colour, but each step writes the whole colour: a change
  // made to red, green or blue during the fade is overwritten.
  Color to = from;
  to.a = alpha;
  return ColorTo(sprite, to, duration);
}

MotionTween MotionTween::ColorTo(SpriteView& sprite, Color to, float duration) {
  Color from = sprite.color;
  Ref<SpriteView> r(&sprite);
  // Registered under the sprite's object, so KillAll on that object reaches colour tweens too. The
  // sprite needs its own Ref, as the manager watches only the object.
  return Make(sprite.sceneObject(), duration, [r, from, to](float t) {
    if (r) r->color = LerpTo(from, to, t);
  });
}

MotionTween MotionTween::Custom(SceneObject& owner, float duration, std::function<void(float)> apply) {
  return Make(owner, duration, std::move(apply));
}

// Affects the tweens listed now; one started later runs. The elapsed time is kept, so PlayAll
// carries on from the same point.
void MotionTween::PauseAll(SceneObject& o) {
  TweenManager::Of(o.world()).ForEach(o, [](TweenState& s) { s.paused = true; });
}
void MotionTween::PlayAll(SceneObject& o) {
  TweenManager::Of(o.world()).ForEach(o, [](TweenState& s) { s.paused = false; });
}
void MotionTween::KillAll(SceneObject& o) {
  TweenManager::Of(o.world()).ForEach(o, [](TweenState& s) { s.killed = true; });
}
void MotionTween::CompleteAll(SceneObject& o) {
  // Taken first: the callbacks may start tweens, which the list must not see.
  std::vector<std::shared_ptr<TweenState>> running;
  TweenManager::Of(o.world()).ForEachShared(o, [&](const std::shared_ptr<TweenState>& s) { running.push_back(s); });
  for (auto& s : running) {
    // Checked here rather than when the list was taken, because an earlier callback may have
    // killed or paused this tween.
    if (s->killed || s->completed || s->paused) continue;
    s->elapsed = s->duration;
    // Set before the callbacks, so a CompleteAll called from inside one does not complete this
    // tween twice.
    s->completed = true;
    s->apply(1.0f);
    if (s->onComplete && s->target) s->onComplete();
  }
}

// Paused tweens count as well.
int MotionTween::CountFor(SceneObject& o) {
  int n = 0;
  TweenManager::Of(o.world()).ForEach(o, [&](TweenState& s) {
    if (!s.killed && !s.completed) ++n;
  });
  return n;
}

MotionTween TweenManager::Add(std::shared_ptr<TweenState> s) {
  tweens_.push_back(s);
  return MotionTween(std::move(s));
}

// Walks the list itself, so fn must not add tweens: growing the vector would invalidate the loop.
void TweenManager::ForEach(const SceneObject& target, const std::function<void(TweenState&)>& fn) {
  for (auto& s : tweens_)
    if (s->target.get() == &target) fn(*s);
}

void TweenManager::ForEachShared(const SceneObject& target,
                                 const std::function<void(const std::shared_ptr<TweenState>&)>& fn) {
  for (auto& s : tweens_)
    if (s->target.get() == &target) fn(s);
}

void TweenManager::Update() {
  const float dt = time_.deltaTime;
  const size_t n = tweens_.size();  // tweens added by callbacks start next frame
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, since a callback that adds a tween can move the vector's storage.
    auto s = tweens_[i];
    if (s->killed || s->completed || s->paused) continue;
    if (!s->target) {
      s->killed = true;
      continue;
    }
    s->elapsed += dt;
    // A duration of zero or less ends at the first Update and avoids dividing by zero. With
    // duration 2 and elapsed 0.5, t is 0.25 and apply gets 0.25 * 1.75 = 0.4375.
    float t = s->duration <= 0 ? 1.0f : std::min(1.0f, s->elapsed / s->duration);
    s->apply(t >= 1.0f ? 1.0f : DefaultEase(t));
    if (t >= 1.0f) {
      s->completed = true;
      if (s->onComplete && s->target) s->onComplete();
    }
  }
  // Removal waits until the loop is over, so that the indexes above stay valid.
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(),
                     [](const std::shared_ptr<TweenState>& s) { return s->killed || s->completed || !s->target; }),
      tweens_.end());
}

size_t TweenManager::Count() const {
  size_t n = 0;
  for (const auto& s : tweens_)
    if (!s->killed && !s->completed) ++n;
  return n;
}

}  // namespace ph
