#include "platform/anim/AnimationPlayer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Methods.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(AnimationPlayer, Component, PH_FIELD(AnimationPlayer, clips),
                    PH_FIELD(AnimationPlayer, speed, 1.0f))

namespace {
SceneObject* Target(SceneObject& root, const std::string& path) {
  return path.empty() ? &root : root.FindDescendant(path);
}

float Sample(const std::vector<Keyframe>& keys, float t) {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].time) {
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      float span = b.time - a.time;
      float u = span > 0 ? (t - a.time) / span : 1;
      return a.value + (b.value - a.value) * u;
    }
  return keys.back().value;
}

const Keyframe* StepKey(const std::vector<Keyframe>& keys, float t) {
  const Keyframe* k = keys.empty() ? nullptr : &keys.front();
  for (const auto& key : keys)
    if (key.time <= t) k = &key;
  return k;
}
}  // namespace

const AnimationClip* AnimationPlayer::FindClip(const std::string& state) const {
  for (const auto& c : clips)
    if (c && c->name == state) return c.get();
  return nullptr;
}

std::string AnimationPlayer::RestingState() const {
  return !clips.empty() && clips.front() ? clips.front()->name : std::string();
}

void AnimationPlayer::SetEventHandler(const std::string& function, std::function<void(const AnimationEvent&)> h) {
  handlers_[function] = std::move(h);
}

void AnimationPlayer::SetEventHandler(const std::string& function, std::function<void()> h) {
  handlers_[function] = [h = std::move(h)](const AnimationEvent&) { h(); };
}

void AnimationPlayer::RememberPose() {
  // The pose before any animation: what Rebind goes back to.
  for (const auto& clip : clips) {
    if (!clip) continue;
    for (const auto& track : clip->tracks) {
      if (restPose_.count(track.path)) continue;
      SceneObject* o = Target(sceneObject(), track.path);
      if (!o) continue;
      Saved s{o->localPosition(), o->localScale(), o->localEulerAngles(), Color(), o->activeSelf(), ""};
      if (auto* v = o->GetComponent<SpriteView>()) {
        s.color = v->color;
        s.sprite = v->sprite ? v->sprite->name : "";
      } else if (auto* k = o->GetComponent<SkinnedSpriteView>()) {
        s.color = k->color;
      }
      restPose_[track.path] = s;
    }
  }
}

void AnimationPlayer::OnEnabled() {
  if (!everEnabled_) {
    everEnabled_ = true;
    RememberPose();
    if (current_.empty()) {
      current_ = RestingState();
      time_ = 0;
      if (const AnimationClip* c = FindClip(current_)) Apply(*c, 0);
    }
  }
}

void AnimationPlayer::Play(const std::string& state) {
  const AnimationClip* c = FindClip(state);
  if (!c) {
    LogWarning(sceneObject().Path() + ": no animation state '" + state + "'");
    return;
  }
  if (!everEnabled_) RememberPose();
  current_ = state;
  time_ = 0;
  if (enabled()) {
    Apply(*c, 0);
    FireEvents(*c, -1, 0);
  }
}

void AnimationPlayer::Rebind() {
  for (const auto& [path, s] : restPose_) {
    SceneObject* o = Target(sceneObject(), path);
    if (!o) continue;
    o->SetLocalPosition(s.position);
    o->SetLocalScale(s.scale);
    o->SetLocalEulerAngles(s.euler);
    if (auto* v = o->GetComponent<SpriteView>()) {
      v->color = s.color;
      if (!s.sprite.empty()) v->sprite = Assets::Sprite(s.sprite);
    } else if (auto* k = o->GetComponent<SkinnedSpriteView>()) {
      k->color = s.color;
    }
    if (o != &sceneObject()) o->SetActive(s.active);
  }
  current_ = RestingState();
  time_ = 0;
}

void AnimationPlayer::OnFrame() {
  const AnimationClip* c = FindClip(current_);
  if (!c) return;
  float before = time_;
  float after = time_ + world().time.deltaTime * speed;
  if (c->loop && c->length > 0) {
    // Events of every lap we passed, each once.
    Ref<AnimationPlayer> self(this);
    while (after >= c->length && self) {
      FireEvents(*c, before, c->length);
      after -= c->length;
      before = -1;
      if (current_ != c->name) return;  // an event changed the state
    }
    time_ = after;
    Apply(*c, time_);
    FireEvents(*c, before, time_);
  } else {
    time_ = std::min(after, std::max(c->length, 0.0f));
    Apply(*c, time_);
    if (before < c->length || c->length == 0) FireEvents(*c, before, time_);
  }
}

void AnimationPlayer::Apply(const AnimationClip& clip, float t) {
  for (const auto& track : clip.tracks) {
    SceneObject* o = Target(sceneObject(), track.path);
    if (!o || track.keys.empty()) continue;
    float v = Sample(track.keys, t);
    switch (track.property) {
      case TrackProperty::PositionX: {
        Vec3 p = o->localPosition();
        p.x = v;
        o->SetLocalPosition(p);
        break;
      }
      case TrackProperty::PositionY: {
        Vec3 p = o->localPosition();
        p.y = v;
        o->SetLocalPosition(p);
        break;
      }
      case TrackProperty::PositionZ: {
        Vec3 p = o->localPosition();
        p.z = v;
        o->SetLocalPosition(p);
        break;
      }
      case TrackProperty::RotationZ: {
        Vec3 e = o->localEulerAngles();
        o->SetLocalEulerAngles({e.x, e.y, v});
        break;
      }
      case TrackProperty::RotationY: {
        Vec3 e = o->localEulerAngles();
        o->SetLocalEulerAngles({e.x, v, e.z});
        break;
      }
      case TrackProperty::ScaleX:
      case TrackProperty::ScaleY:
      case TrackProperty::ScaleZ: {
        Vec3 s = o->localScale();
        (track.property == TrackProperty::ScaleX ? s.x : track.property == TrackProperty::ScaleY ? s.y : s.z) = v;
        o->SetLocalScale(s);
        break;
      }
      case TrackProperty::ColorR:
      case TrackProperty::ColorG:
      case TrackProperty::ColorB:
      case TrackProperty::ColorA: {
        Color* c = nullptr;
        if (auto* sv = o->GetComponent<SpriteView>())
          c = &sv->color;
        else if (auto* k = o->GetComponent<SkinnedSpriteView>())
          c = &k->color;
        if (!c) break;
        (track.property == TrackProperty::ColorR   ? c->r
         : track.property == TrackProperty::ColorG ? c->g
         : track.property == TrackProperty::ColorB ? c->b
                                                   : c->a) = v;
        break;
      }
      case TrackProperty::Active:
        if (const Keyframe* k = StepKey(track.keys, t)) o->SetActive(k->value > 0.5f);
        break;
      case TrackProperty::Sprite:
        if (const Keyframe* k = StepKey(track.keys, t))
          if (auto* sv = o->GetComponent<SpriteView>(); sv && !k->sprite.empty())
            sv->sprite = Assets::Sprite(k->sprite);
        break;
    }
  }
}

void AnimationPlayer::FireEvents(const AnimationClip& clip, float from, float to) {
  // Events at times in (from, to]; an event at 0 fires when the state starts (from = -1).
  Ref<AnimationPlayer> self(this);
  const std::string state = current_;
  for (const auto& e : clip.events) {
    if (!(e.time > from && e.time <= to)) continue;
    if (!self || current_ != state) return;
    auto h = handlers_.find(e.function);
    if (h != handlers_.end()) {
      auto fn = h->second;
      fn(e);
      continue;
    }
    // Otherwise every behaviour of the object with an operation of that name.
    bool called = false;
    SceneObject& o = sceneObject();
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      if (const MethodInfo* m = MethodRegistry::Find(c->Type(), e.function)) {
        nlohmann::json arg;
        if (!e.stringParameter.empty())
          arg = e.stringParameter;
        else if (e.floatParameter != 0)
          arg = e.floatParameter;
        else
          arg = e.intParameter;
        m->call(*c, arg);
        called = true;
      }
    }
    if (!called) LogWarning(o.Path() + ": animation event '" + e.function + "' has no handler");
  }
}

}  // namespace ph
