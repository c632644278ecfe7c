#pragma once

#include <random>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"

namespace ph {

// A particle emitter. Play, Stop and Clear act on this effect and every ParticleEffect below it (its child
// effects), like one system; an effect that is disabled or on an inactive object ignores them. Particles
// live in world space once emitted: moving the emitter leaves them where they fly.
//
// While it plays, a cycle of `duration` seconds starts with `burst` particles and emits `rate` a second;
// a looping effect starts cycle after cycle until stopped, a one-shot stops emitting after one.
class ParticleEffect : public Component, public Drawable {
  PH_COMPONENT_TYPE(ParticleEffect)
 public:
  float duration = 1;      // seconds of one cycle
  bool looping = true;     // start another cycle after each until stopped
  float rate = 10;         // particles per second while emitting
  int burst = 0;           // particles emitted at once when a cycle starts
  float lifetime = 1;      // seconds
  float speed = 1;         // world units per second
  float spread = 30;       // degrees, the whole width of the cone around `direction`
  float direction = 90;    // degrees in the object's own axes, 0 = +x, 90 = up
  Vec2 gravity{0, 0};      // world units per second squared
  float startSize = 0.1f;  // world units
  float endSize = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  SpriteRef sprite;  // drawn per particle; none draws soft dots
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool playOnAwake = false;  // play whenever the effect becomes enabled

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  // Starts emitting; an effect already emitting goes on unchanged.
  void Play();
  // Stops emitting; live particles fly on until their lifetime ends.
  void Stop();
  // Removes live particles.
  void Clear();
  // Emitting, or particles still alive, here or in a child effect.
  bool isPlaying() const;
  bool isEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;
  // Each live particle as a square of its size and colour, the sprite's or a soft dot.
  void Draw(SceneCanvas& canvas) const override;

 private:
  void PlaySelf();
  void Emit(int n);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  std::minstd_rand rng_{12345};
};

// A line through world points, drawn as a strip whose width and colour run from start to end.
class PolyLine : public Component, public Drawable {
  PH_COMPONENT_TYPE(PolyLine)
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor{0, 0, 0, 1};
  Color endColor{0, 0, 0, 1};
  std::string material;  // a named look; empty draws plain colour
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  void SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
  }
  // A strip with mitre joins; width and colour follow the distance along the line.
  void Draw(SceneCanvas& canvas) const override;
};

// Makes a body part swing behind its own pivot's movement, like a spring: the end at `tip` trails behind as
// the part is carried across, then swings back and settles on its rest angle. The rest angle is the part's
// own rotation, so an animation or the game may turn the part while it swings. Off (`animate` false), the
// part holds its pose.
class SpringBone : public Component {
  PH_COMPONENT_TYPE(SpringBone)
 public:
  float stiffness = 40;  // pull back towards the rest angle, per second squared
  float damping = 6;     // how fast the swing dies down, per second
  float influence = 30;  // degrees of swing per world unit per second of motion across the part
  float maxAngle = 25;   // degrees either side of the rest angle
  bool animate = true;   // the on/off flag
  Vec2 tip{0, -1};       // where the part points from its pivot, in its own axes: it hangs down

  // Degrees away from the rest angle.
  float swingAngle() const { return angle_; }

  void OnEnabled() override;
  void OnFrame() override;

 private:
  Vec3 lastPivot_;
  float restZ_ = 0;
  float angle_ = 0;
  float velocity_ = 0;  // degrees per second
  bool wrote_ = false;
  float written_ = 0;  // the local z angle last written
};

}  // namespace ph
