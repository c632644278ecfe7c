#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/Sprite.h"
#include "platform/scene/Component.h"

namespace ph {

// Plays animation states by name; a state plays the clip of that name from `clips` (see
// docs/animation-format.md); a clip in a folder plays as the state named after its file ("characters/kid/
// SittingAnimation" is the state "SittingAnimation", and Play takes either). The first clip is the resting
// state, played when the player is first enabled.
// Disabling the player freezes the pose where it is; enabling it again goes on from there.
//
// Each frame (OnFrame) the state advances by deltaTime × speed, its pose is written, then the events it
// passed are called, each once per pass, in time order; events at time 0 are called on the state's first
// frame. An event calls the handler set with SetEventHandler for its function name, or else that method
// (PH_DEFINE_METHODS) of every enabled component of the player's object:
//   sceneObject().GetComponent<AnimationPlayer>()->SetEventHandler("OnCurtainOpen", [this] { OnCurtainOpen(); });
// Handlers may play a state (the frame's later events are then dropped), disable or destroy the player.
class AnimationPlayer : public Component {
  PH_COMPONENT_TYPE(AnimationPlayer)
 public:
  std::vector<AnimationClipRef> clips;
  float speed = 1;

  // Starts the state named `state` from its beginning and shows its first pose. An unknown name logs a
  // warning and changes nothing.
  void Play(const std::string& state);
  // Puts everything the player ever animated back as it was before, then starts the resting state and
  // shows its first pose.
  void Rebind();
  const std::string& currentState() const { return current_; }
  // Seconds into the current pass of the state.
  float stateTime() const { return time_; }
  bool IsPlaying(const std::string& state) const { return current_ == StateNameOf(state); }
  const AnimationClip* FindClip(const std::string& state) const;
  // The first clip's state, or "" without clips.
  std::string RestingState() const;

  void SetEventHandler(const std::string& function, std::function<void(const AnimationEvent&)> handler);
  void SetEventHandler(const std::string& function, std::function<void()> handler);

  void OnEnabled() override;
  void OnFrame() override;

 private:
  struct Animated {
    std::string path;
    TrackProperty property;
    auto operator<=>(const Animated&) const = default;
  };
  struct Saved {
    float value = 0;
    SpriteRef sprite;
  };
  AnimationClipRef FindClipRef(const std::string& state) const;
  void Start(const std::string& state);
  void Advance(const AnimationClip& clip, float step);
  void Apply(const AnimationClip& clip, float t);
  // Calls the events in [from, to], or (from, to] unless `withFrom`; false when the player should stop.
  bool FireEvents(const AnimationClip& clip, float from, float to, bool withFrom);
  void CallEvent(const AnimationEvent& e);

  std::string current_;
  float time_ = 0;
  bool atStart_ = false;  // the state's time 0 is yet to be passed
  unsigned pass_ = 0;     // counts state starts, so a frame notices a handler that started one
  bool everEnabled_ = false;
  std::map<std::string, std::function<void(const AnimationEvent&)>> handlers_;
  std::map<Animated, Saved> restPose_;
  std::set<std::string> unhandled_;  // event functions already warned about
};

}  // namespace ph
