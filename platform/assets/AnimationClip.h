#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ph {

// What a keyframed track drives on its target.
enum class TrackProperty {
  PositionX,
  PositionY,
  PositionZ,  // local position
  RotationZ,  // local Euler z, degrees
  RotationY,  // local Euler y, degrees
  ScaleX,
  ScaleY,
  ScaleZ,  // local scale
  ColorR,
  ColorG,
  ColorB,
  ColorA,  // colour of the target's SpriteView, else its SkinnedSpriteView, UiImage or UiText
  Active,  // own active flag (value > 0.5)
  Sprite,  // sprite swap on the SpriteView (else SkinnedSpriteView, UiImage): keys carry sprite names
};

struct Keyframe {
  float time = 0;
  float value = 0;
  std::string sprite;  // for Sprite tracks
};

struct AnimationTrack {
  std::string path;  // target below the player's object ("" is the object itself, "Arm/Hand" a descendant)
  TrackProperty property = TrackProperty::PositionX;
  std::vector<Keyframe> keys;  // sorted by time; values are interpolated linearly, sprites and flags step
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // a handler set on the player, or a method of the components of its object
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

// A clip: tracks and events over `length` seconds (at least up to its last key and event). Loaded from
// assets/animations/NAME.json (docs/animation-format.md); the state that plays it has the clip's name.
struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
  bool missing = false;  // no file: a state with this name that changes nothing
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// The state a clip plays as: its name after the last '/'. Clips in a folder of their own (one set per rig,
// "characters/pet/SittingAnimation") share state names with other sets, so a seat can ask any character
// to play "SittingAnimation".
inline std::string StateNameOf(const std::string& clipName) {
  size_t slash = clipName.rfind('/');
  return slash == std::string::npos ? clipName : clipName.substr(slash + 1);
}

}  // namespace ph
