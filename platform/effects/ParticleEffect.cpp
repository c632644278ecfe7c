/*
 * Emits and moves particles, and swings parts on a spring. Playing starts a cycle, with a burst if
 * one is set; each frame then ages and moves the live particles, removes the expired ones and
 * emits new ones from an accumulated rate. Stopping ends emission but lets live particles fly on,
 * while disabling drops them too. The spring records its rest angle when it starts and skips
 * frames until then.
 */
#include "platform/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(ParticleEffect, Component, PH_FIELD(ParticleEffect, duration, 1.0f),
                    PH_FIELD(ParticleEffect, looping, true), PH_FIELD(ParticleEffect, rate, 10.0f),
                    PH_FIELD(ParticleEffect, burst, 0), PH_FIELD(ParticleEffect, lifetime, 1.0f),
                    PH_FIELD(ParticleEffect, speed, 1.0f), PH_FIELD(ParticleEffect, spread, 30.0f),
                    PH_FIELD(ParticleEffect, direction, 90.0f), PH_FIELD(ParticleEffect, gravity, Vec2(0, 0)),
                    PH_FIELD(ParticleEffect, startSize, 0.1f), PH_FIELD(ParticleEffect, endSize, 0.1f),
                    PH_FIELD(ParticleEffect, startColor, Color(1, 1, 1, 1)),
                    PH_FIELD(ParticleEffect, endColor, Color(1, 1, 1, 0)), PH_FIELD(ParticleEffect, sprite),
                    PH_FIELD(ParticleEffect, sortingLayerName, "Default"), PH_FIELD(ParticleEffect, sortingOrder, 0),
                    PH_FIELD(ParticleEffect, playOnAwake, false))

PH_DEFINE_COMPONENT(PolyLine, Component, PH_FIELD(PolyLine, positions), PH_FIELD(PolyLine, startWidth, 0.05f),
                    PH_FIELD(PolyLine, endWidth, 0.05f), PH_FIELD(PolyLine, startColor, Color(0, 0, 0, 1)),
                    PH_FIELD(PolyLine, endColor, Color(0, 0, 0, 1)), PH_FIELD(PolyLine, material, ""),
                    PH_FIELD(PolyLine, sortingLayerName, "Default"), PH_FIELD(PolyLine, sortingOrder, 0))

PH_DEFINE_COMPONENT(SpringBone, Component, PH_FIELD(SpringBone, stiffness, 40.0f), PH_FIELD(SpringBone, damping, 6.0f),
                    PH_FIELD(SpringBone, influence, 30.0f), PH_FIELD(SpringBone, maxAngle, 25.0f),
                    PH_FIELD(SpringBone, animate, true))

void ParticleEffect::OnCreated() {
  if (playOnAwake) PlaySelf();
}

void ParticleEffect::Play() {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true)) e->PlaySelf();
}

void ParticleEffect::Stop() {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true)) e->StopSelf();
}

void ParticleEffect::Clear() { particles_.clear(); }

bool ParticleEffect::isPlaying() const {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true))
    if (e->emitting_ || !e->particles_.empty()) return true;
  return false;
}

void ParticleEffect::PlaySelf() {
  if (emitting_) return;  // playing an effect that plays changes nothing
  emitting_ = true;
  // Clears the clock and any fraction of a particle left from the last run, so each run begins
  // alike.
  cycleTime_ = 0;
  emitDebt_ = 0;
  if (burst > 0) Emit(burst);
}

void ParticleEffect::StopSelf() { emitting_ = false; }

void ParticleEffect::OnDisabled() {
  emitting_ = false;
  particles_.clear();
}

void ParticleEffect::Emit(int n) {
  std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
  Vec3 origin = sceneObject().position();
  for (int i = 0; i < n; ++i) {
    // `unit` gives -0.5 to 0.5, so `spread` is the full width of the cone: direction 90 and spread
    // 30 give angles from 75 to 105 degrees.
    float a = (direction + spread * unit(rng_)) * kDegToRad;
    Particle p;
    p.position = origin.xy();
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    // The floor keeps the divisions by `lifetime` in SizeOf and ColorOf away from zero.
    p.lifetime = std::max(lifetime, 0.01f);
    particles_.push_back(p);
  }
}

void ParticleEffect::OnFrame() {
  float dt = world().time.deltaTime;
  // Live particles move before new ones are emitted, so a new particle stays at the emitter with
  // age 0 until the next frame.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!emitting_) return;
  cycleTime_ += dt;
  emitDebt_ += rate * dt;
  // Whole particles are emitted and the fraction is carried over: rate 10 and a 0.25 s frame owe
  // 2.5, so 2 are emitted and 0.5 waits for the next frame.
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  // Limits a long frame to 1000 particles from the rate. The debt has already been reduced by the
  // full `n`, so the surplus is dropped, not postponed.
  if (n > 0) Emit(std::min(n, 1000));
  if (cycleTime_ >= duration) {
    if (looping) {
      // Keeps the overshoot so cycles do not drift: with a duration of 1, a clock at 1.02 goes on
      // from 0.02.
      cycleTime_ -= duration;
      if (burst > 0) Emit(burst);
    } else {
      emitting_ = false;
    }
  }
}

float ParticleEffect::SizeOf(const Particle& p) const {
  float t = Clamp01(p.age / p.lifetime);
  return startSize + (endSize - startSize) * t;
}

Color ParticleEffect::ColorOf(const Particle& p) const {
  return Color::Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
}

void SpringBone::OnStarted() {
  SceneObject* parent = sceneObject().parent();
  lastParentPos_ = parent ? parent->position() : sceneObject().position();
  restZ_ = sceneObject().localEulerAngles().z;
  started_ = true;
}

void SpringBone::OnFrame() {
  if (!started_ || !animate) return;
  float dt = world().time.deltaTime;
  // A paused frame would divide by zero below.
  if (dt <= 0) return;
  SceneObject* parent = sceneObject().parent();
  Vec3 pos = parent ? parent->position() : sceneObject().position();
  // Only motion along x drives the swing. With stiffness 40 and influence 30, a steady speed of 1
  // balances the spring at -3 degrees, since 40 * 3 equals 30 * 1 * 0.1 * 40.
  float vx = (pos.x - lastParentPos_.x) / dt;
  lastParentPos_ = pos;
  // The part lags behind the parent's sideways motion and springs back.
  float accel = -stiffness * angle_ - damping * velocity_ - influence * vx * 0.1f * stiffness;
  velocity_ += accel * dt;
  angle_ = std::clamp(angle_ + velocity_ * dt, -maxAngle, maxAngle);
  Vec3 e = sceneObject().localEulerAngles();
  sceneObject().SetLocalEulerAngles({e.x, e.y, restZ_ + angle_});
}

}  // namespace ph
