/*
 * Plays keyframed clips on an object and its descendants. Each frame OnFrame finds the clip of the
 * current state, and Advance moves the time on, lets Apply write the pose and FireEvents call the
 * events passed. The first time a property is animated its value is saved in restPose_, from which
 * Rebind restores it. Start is the common way into a state and raises pass_, so code that has just
 * called an event can tell that its handler started another.
 */
#include "platform/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

namespace ph {

PH_DEFINE_COMPONENT(AnimationPlayer, Component, clips, speed)

namespace {
// A frame longer than this many passes of a looping state skips the passes beyond (and their events).
constexpr int kMaxPassesPerFrame = 64;

SceneObject* Target(SceneObject& root, const std::string& path) {
  return path.empty() ? &root : root.FindDescendant(path);
}

// Linear between neighbouring keys and held flat outside them: keys of 10 at 0 s and 20 at 2 s
// give 12.5 at 0.5 s. Needs keys in time order and at least one. Two keys at the same time make a
// jump to the later one, and no division by zero, because t lies before b and not before a.
float Sample(const std::vector<Keyframe>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].time) {
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
    }
  return keys.back().value;
}

// The key in force at `t`: the last one at or before it, else the first.
const Keyframe& StepKey(const std::vector<Keyframe>& keys, float t) {
  const Keyframe* k = &keys.front();
  for (const auto& key : keys)
    if (key.time <= t) k = &key;
  return *k;
}

// The first component found wins, so an object with both a sprite view and an interface image has
// the sprite view coloured. SpriteOf keeps the same order.
Color* ColorOf(SceneObject& o) {
  if (auto* v = o.GetComponent<SpriteView>()) return &v->color;
  if (auto* v = o.GetComponent<SkinnedSpriteView>()) return &v->color;
  if (auto* v = o.GetComponent<UiImage>()) return &v->color;
  if (auto* v = o.GetComponent<UiText>()) return &v->color;
  return nullptr;
}

SpriteRef* SpriteOf(SceneObject& o) {
  if (auto* v = o.GetComponent<SpriteView>()) return &v->sprite;
  if (auto* v = o.GetComponent<SkinnedSpriteView>()) return &v->sprite;
  if (auto* v = o.GetComponent<UiImage>()) return &v->sprite;
  return nullptr;
}

// The number a track drives on an object, for every property but the sprite.
struct Channel {
  enum Kind { Position, Rotation, Scale, Colour, Active } kind;
  int index;  // axis x, y, z or colour r, g, b, a
};

Channel ChannelOf(TrackProperty p) {
  switch (p) {
    case TrackProperty::PositionX:
      return {Channel::Position, 0};
    case TrackProperty::PositionY:
      return {Channel::Position, 1};
    case TrackProperty::PositionZ:
      return {Channel::Position, 2};
    case TrackProperty::RotationY:
      return {Channel::Rotation, 1};
    case TrackProperty::RotationZ:
      return {Channel::Rotation, 2};
    case TrackProperty::ScaleX:
      return {Channel::Scale, 0};
    case TrackProperty::ScaleY:
      return {Channel::Scale, 1};
    case TrackProperty::ScaleZ:
      return {Channel::Scale, 2};
    case TrackProperty::ColorR:
      return {Channel::Colour, 0};
    case TrackProperty::ColorG:
      return {Channel::Colour, 1};
    case TrackProperty::ColorB:
      return {Channel::Colour, 2};
    case TrackProperty::ColorA:
      return {Channel::Colour, 3};
    case TrackProperty::Active:
    case TrackProperty::Sprite:
      break;
  }
  // Reached for Active and for Sprite. Sprite tracks are handled separately by Apply and Rebind
  // before a channel is needed.
  return {Channel::Active, 0};
}

float& Axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& Part(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

float ReadValue(SceneObject& o, TrackProperty p) {
  Channel ch = ChannelOf(p);
  switch (ch.kind) {
    case Channel::Position: {
      Vec3 v = o.localPosition();
      return Axis(v, ch.index);
    }
    case Channel::Rotation: {
      Vec3 v = o.localEulerAngles();
      return Axis(v, ch.index);
    }
    case Channel::Scale: {
      Vec3 v = o.localScale();
      return Axis(v, ch.index);
    }
    case Channel::Colour: {
      Color* c = ColorOf(o);
      return c ? Part(*c, ch.index) : 0;
    }
    case Channel::Active:
      break;
  }
  return o.activeSelf() ? 1 : 0;
}

// Position, rotation and scale are read, changed on one axis and set back whole, so tracks on the
// other axes are kept. Colour is written through a pointer, and is ignored on an object without a
// coloured component.
void WriteValue(SceneObject& o, TrackProperty p, float value) {
  Channel ch = ChannelOf(p);
  switch (ch.kind) {
    case Channel::Position: {
      Vec3 v = o.localPosition();
      Axis(v, ch.index) = value;
      o.SetLocalPosition(v);
      break;
    }
    case Channel::Rotation: {
      Vec3 v = o.localEulerAngles();
      Axis(v, ch.index) = value;
      o.SetLocalEulerAngles(v);
      break;
    }
    case Channel::Scale: {
      Vec3 v = o.localScale();
      Axis(v, ch.index) = value;
      o.SetLocalScale(v);
      break;
    }
    case Channel::Colour:
      if (Color* c = ColorOf(o)) Part(*c, ch.index) = value;
      break;
    case Channel::Active:
      o.SetActive(value > 0.5f);
      break;
  }
}

// An event carries one argument: the text if there is one, else a float other than 0, else the
// integer. A float of exactly 0 is therefore passed as the integer parameter.
nlohmann::json ArgumentOf(const AnimationEvent& e) {
  if (!e.stringParameter.empty()) return e.stringParameter;
  if (e.floatParameter != 0) return e.floatParameter;
  return e.intParameter;
}
}  // namespace

// Both names go through StateNameOf before they are compared. Empty entries are skipped and the
// first match wins. Returning a reference lets callers keep the clip while clips changes.
AnimationClipRef AnimationPlayer::FindClipRef(const std::string& state) const {
  const std::string wanted = StateNameOf(state);
  for (const auto& c : clips)
    if (c && StateNameOf(c->name) == wanted) return c;
  return nullptr;
}

const AnimationClip* AnimationPlayer::FindClip(const std::string& state) const { return FindClipRef(state).get(); }

std::string AnimationPlayer::RestingState() const {
  return !clips.empty() && clips.front() ? StateNameOf(clips.front()->name) : std::string();
}

void AnimationPlayer::SetEventHandler(const std::string& function, std::function<void(const AnimationEvent&)> h) {
  handlers_[function] = std::move(h);
}

void AnimationPlayer::SetEventHandler(const std::string& function, std::function<void()> h) {
  handlers_[function] = [h = std::move(h)](const AnimationEvent&) { h(); };
}

void AnimationPlayer::Start(const std::string& state) {
  current_ = state;
  time_ = 0;
  // Lets events placed at time 0 fire on the first Advance, which would otherwise count the
  // starting moment as already passed.
  atStart_ = true;
  ++pass_;
}

void AnimationPlayer::OnEnabled() {
  // The resting state starts on the first enabling, unless Play has already chosen one. Later
  // enablings go on from the time reached before.
  if (!everEnabled_ && current_.empty()) Start(RestingState());
  everEnabled_ = true;
  if (AnimationClipRef clip = FindClipRef(current_)) Apply(*clip, time_);
}

// An unknown state is logged and the current one goes on. On a disabled player the state is just
// recorded, and OnEnabled applies its pose.
void AnimationPlayer::Play(const std::string& state) {
  AnimationClipRef clip = FindClipRef(state);
  if (!clip) {
    LogWarning(sceneObject().Path() + ": no animation state '" + state + "'");
    return;
  }
  Start(StateNameOf(state));
  if (IsActiveAndEnabled()) Apply(*clip, 0);
}

// Puts back the saved values first, then starts the resting state on top, so properties animated
// by other states don't linger.
void AnimationPlayer::Rebind() {
  for (const auto& [animated, saved] : restPose_) {
    SceneObject* o = Target(sceneObject(), animated.path);
    if (!o) continue;
    if (animated.property == TrackProperty::Sprite) {
      if (SpriteRef* s = SpriteOf(*o)) *s = saved.sprite;
    } else {
      WriteValue(*o, animated.property, saved.value);
    }
  }
  Start(RestingState());
  if (AnimationClipRef clip = FindClipRef(current_)) Apply(*clip, 0);
}

void AnimationPlayer::OnFrame() {
  if (current_.empty()) {
    if (RestingState().empty()) return;
    Start(RestingState());  // clips given after the player was enabled
  }
  // Held here: a handler may replace `clips`.
  AnimationClipRef clip = FindClipRef(current_);
  // A negative speed counts as 0, so time stands still instead of running backwards.
  if (clip) Advance(*clip, world().time.deltaTime * std::max(speed, 0.0f));
}

void AnimationPlayer::Advance(const AnimationClip& c, float step) {
  bool withFrom = atStart_;
  atStart_ = false;
  float from = time_;
  float to = time_ + step;
  if (c.loop && c.length > 0) {
    // Plays out whole passes before the final pose. In a clip of 1 s, a step of 0.3 from 0.9 fires
    // the events after 0.9 up to 1, then those from 0 to 0.2, with time 0 included. If a handler
    // starts another state, disables or destroys the player, the rest of the step is dropped. Past
    // the pass limit, fmod keeps just the position within the clip.
    for (int passes = 1; to >= c.length; ++passes) {
      time_ = c.length;
      if (!FireEvents(c, from, c.length, withFrom)) return;
      from = 0;
      withFrom = true;
      to -= c.length;
      if (passes == kMaxPassesPerFrame) to = std::fmod(to, c.length);
    }
  } else {
    // A clip that doesn't loop stays on its last pose, and so does a looping one of length 0. From
    // then on from equals to and withFrom is false, so the events at the end don't repeat.
    to = std::min(to, c.length);
  }
  time_ = to;
  // The pose comes before the events, so handlers find the objects where the animation has put
  // them.
  Apply(c, to);
  FireEvents(c, from, to, withFrom);
}

void AnimationPlayer::Apply(const AnimationClip& clip, float t) {
  for (const auto& track : clip.tracks) {
    SceneObject* o = Target(sceneObject(), track.path);
    if (!o || track.keys.empty()) continue;
    Animated animated{track.path, track.property};
    bool isSprite = track.property == TrackProperty::Sprite;
    SpriteRef* sprite = isSprite ? SpriteOf(*o) : nullptr;
    if (isSprite && !sprite) continue;
    // Must come before the first write, or the rest pose would be an animated value.
    if (!restPose_.count(animated))
      restPose_[animated] = isSprite ? Saved{0, *sprite} : Saved{ReadValue(*o, track.property), nullptr};
    if (isSprite) {
      const std::string& name = StepKey(track.keys, t).sprite;
      // Compares names first, so a sprite is looked up when the key changes and not in every
      // frame.
      if (!*sprite || (*sprite)->name != name) *sprite = Assets::Sprite(name);
    } else if (track.property == TrackProperty::Active) {
      WriteValue(*o, track.property, StepKey(track.keys, t).value);
    } else {
      WriteValue(*o, track.property, Sample(track.keys, t));
    }
  }
}

// Calls the events after from and up to to, with from itself included when withFrom is set. Events
// must be in time order, as the loop stops at the first later one. False tells Advance that a
// handler destroyed or disabled the player or started a state, even the same one again.
bool AnimationPlayer::FireEvents(const AnimationClip& clip, float from, float to, bool withFrom) {
  Ref<AnimationPlayer> self(this);
  const unsigned pass = pass_;
  for (const auto& e : clip.events) {
    if (e.time > to) break;
    if (e.time < from || (e.time == from && !withFrom)) continue;
    CallEvent(e);
    if (!self || pass_ != pass || !IsActiveAndEnabled()) return false;
  }
  return true;
}

// A handler set from code takes the event alone. Without one, it goes to all active components of
// the object that have a method of that name.
void AnimationPlayer::CallEvent(const AnimationEvent& e) {
  if (auto h = handlers_.find(e.function); h != handlers_.end()) {
    auto handler = h->second;  // the handler may replace itself
    handler(e);
    return;
  }
  bool called = false;
  SceneObject& o = sceneObject();
  Ref<SceneObject> alive(&o);
  // A called method may destroy the object or change its components, so both are checked again on
  // every turn, alive first.
  for (size_t i = 0; alive && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (const MethodInfo* m = MethodRegistry::Find(c->Type(), e.function)) {
      m->call(*c, ArgumentOf(e));
      called = true;
    }
  }
  // insert reports whether the name is new, so a player warns once per function and not on every
  // loop.
  if (!called && alive && unhandled_.insert(e.function).second)
    LogWarning(o.Path() + ": animation event '" + e.function + "' has no handler");
}

}  // namespace ph
