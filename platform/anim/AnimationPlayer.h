#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Component.h"

namespace ph {

// Plays animation states by name. The controller's clips are `clips`; the first one is the resting state,
// played when the player is first enabled. Disabling the player freezes the pose where it is.
// Animation events call handlers that behaviours of the same object register by name:
//   sceneObject().GetComponent<AnimationPlayer>()->SetEventHandler("OnCurtainOpen", [this] { OnCurtainOpen(); });
class AnimationPlayer : public Component {
  PH_COMPONENT_TYPE(AnimationPlayer)
 public:
  std::vector<AnimationClipRef> clips;
  float speed = 1;

  // Starts the state named `state` from its beginning. An unknown name logs a warning and changes nothing.
  void Play(const std::string& state);
  // Back to the pose the object had before any animation touched it, and the resting state from its start.
  void Rebind();
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  bool IsPlaying(const std::string& state) const { return current_ == state; }
  const AnimationClip* FindClip(const std::string& state) const;
  // The first clip's name, or "" without clips.
  std::string RestingState() const;

  void SetEventHandler(const std::string& function, std::function<void(const AnimationEvent&)> handler);
  void SetEventHandler(const std::string& function, std::function<void()> handler);

  void OnEnabled() override;
  void OnFrame() override;

 private:
  struct Saved {
    Vec3 position, scale, euler;
    Color color;
    bool active;
    std::string sprite;
  };
  void Apply(const AnimationClip& clip, float t);
  void FireEvents(const AnimationClip& clip, float from, float to);
  void RememberPose();
  std::string current_;
  float time_ = 0;
  bool everEnabled_ = false;
  std::map<std::string, std::function<void(const AnimationEvent&)>> handlers_;
  std::map<std::string, Saved> restPose_;  // by track target path
};

}  // namespace ph
