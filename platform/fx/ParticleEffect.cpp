/*
 * Runs particle effects, draws them and lines as canvas pieces, and swings parts behind their
 * moving pivot. Play, Stop and Clear reach the effects below as well, but each effect keeps its
 * own particles, cycle clock and emission debt. A frame first moves and expires live particles,
 * then emits for the time that passed, splitting it where cycles end. The spring remembers the
 * angle it last wrote, which lets it tell its own swing from a turn made by other code.
 */
#include "platform/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(ParticleEffect, Component, duration, looping, rate, burst, lifetime, speed, spread, direction,
                    gravity, startSize, endSize, startColor, endColor, sprite, sortingLayerName, sortingOrder,
                    playOnAwake)

PH_DEFINE_COMPONENT(PolyLine, Component, positions, startWidth, endWidth, startColor, endColor, material,
                    sortingLayerName, sortingOrder)

PH_DEFINE_COMPONENT(SpringBone, Component, stiffness, damping, influence, maxAngle, animate, tip)

namespace {
// Bounds that keep a badly configured effect from eating the frame.
constexpr float kShortestCycle = 0.01f;
// Counted per effect, not shared with its children; Emit stops adding once it is reached.
constexpr size_t kMostParticles = 5000;
// The spring's step; longer frames take several.
constexpr float kSpringStep = 1.0f / 120.0f;
}  // namespace

void ParticleEffect::OnEnabled() {
  if (playOnAwake) PlaySelf();
}

void ParticleEffect::Play() {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true)) e->PlaySelf();
}

void ParticleEffect::Stop() {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true)) e->emitting_ = false;
}

void ParticleEffect::Clear() {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true)) e->particles_.clear();
}

bool ParticleEffect::isPlaying() const {
  for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true))
    if (e->emitting_ || !e->particles_.empty()) return true;
  return false;
}

void ParticleEffect::PlaySelf() {
  // Being disabled is checked here, per effect, so Play on a parent can start some children and
  // leave others untouched.
  if (emitting_ || !IsActiveAndEnabled()) return;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burst);
}

void ParticleEffect::OnDisabled() {
  emitting_ = false;
  particles_.clear();
}

void ParticleEffect::Emit(int n) {
  std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
  const Vec3 origin = sceneObject().position();
  const Quat turn = sceneObject().rotation();
  for (int i = 0; i < n && particles_.size() < kMostParticles; ++i) {
    float a = (direction + spread * unit(rng_)) * kDegToRad;
    Particle p;
    p.position = origin.xy();
    // The object's rotation turns the direction at the moment of emission; turning the emitter
    // later does not bend particles already in flight.
    p.velocity = (turn * Vec3(std::cos(a), std::sin(a), 0)).xy() * speed;
    p.lifetime = std::max(lifetime, 0.01f);
    particles_.push_back(p);
  }
}

void ParticleEffect::OnFrame() {
  const float dt = world().time.deltaTime;
  for (auto& p : particles_) {
    p.age += dt;
    // Position uses the velocity from the start of the frame plus half the gravity term, so it
    // must come before the velocity update. That is exact for constant gravity, so the path does
    // not depend on frame rate: from rest, gravity -10 over 0.1 s moves -0.05 and leaves a
    // velocity of -1.
    p.position = p.position + p.velocity * dt + gravity * (0.5f * dt * dt);
    p.velocity = p.velocity + gravity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  const float cycle = std::max(duration, kShortestCycle);
  // Uses up the frame in parts that end at cycle boundaries. With duration 1, the clock at 0.9 and
  // a 0.25 s frame, the first part is 0.1, then the burst fires and the remaining 0.15 belongs to
  // the next cycle. The minimum cycle length keeps a duration of zero from looping forever.
  for (float left = dt; emitting_ && left > 0;) {
    float part = std::min(left, cycle - cycleTime_);
    emitDebt_ += rate * part;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += part;
    left -= part;
    if (cycleTime_ < cycle) continue;
    if (looping) {
      cycleTime_ = 0;
      Emit(burst);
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

void SpringBone::OnEnabled() {
  // Starting from the current pivot keeps a move made while disabled from counting as a sudden
  // jump.
  lastPivot_ = sceneObject().position();
  velocity_ = 0;
  // Once the spring has written an angle, the local z includes swing, so reading it as the rest
  // angle here would make the part drift.
  if (!wrote_) restZ_ = sceneObject().localEulerAngles().z;
}

void SpringBone::OnFrame() {
  SceneObject& o = sceneObject();
  const Vec3 pivot = o.position();
  const Vec3 moved = pivot - lastPivot_;
  // Stored before the early returns, so motion made while `animate` is off is not released as one
  // kick later.
  lastPivot_ = pivot;
  const float dt = world().time.deltaTime;
  if (!animate) {
    velocity_ = 0;
    return;
  }
  if (dt <= 0) return;
  Vec3 e = o.localEulerAngles();
  if (!wrote_ || std::fabs(DeltaAngle(written_, e.z)) > 1e-3f) restZ_ = e.z;  // turned by someone else

  // In the parent's axes: the pivot's motion, and where the part points at rest.
  Vec3 v = moved * (1.0f / dt);
  // Motion is in world axes, but the local angles are relative to the parent; both must share axes
  // before they are compared.
  if (SceneObject* parent = o.parent()) v = parent->rotation().Inverse() * v;
  Vec3 u = Quat::Euler(e.x, e.y, restZ_) * Vec3(tip.x, tip.y, 0);
  float reach = u.xy().Length();
  // A part turned over (flipped about y) swings the other way round its own z.
  float facing = (Quat::Euler(e.x, e.y, 0) * Vec3(0, 0, 1)).z;
  float target = 0;
  if (reach > 0) {
    // Motion across the part drags its end behind.
    float across = (u.y * v.x - u.x * v.y) / reach;
    // A part hanging along (0, -1) and carried at speed 1 towards +x has `across` -1. Influence 30
    // asks for -30 degrees, clamped to -25 by a `maxAngle` of 25, which turns the lower end
    // towards -x, behind the motion.
    target = std::clamp(influence * across, -maxAngle, maxAngle) * (facing < 0 ? -1.0f : 1.0f);
  }
  // Rounds up so no step exceeds `kSpringStep`: a 0.02 s frame is 2.4 steps long and takes 3. Long
  // steps could make a stiff spring overshoot and grow.
  int steps = std::max(1, static_cast<int>(std::ceil(dt / kSpringStep)));
  float h = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    velocity_ += (stiffness * (target - angle_) - damping * velocity_) * h;
    angle_ += velocity_ * h;
    if (std::fabs(angle_) > maxAngle) {
      angle_ = std::copysign(maxAngle, angle_);
      // Without this, speed built up against the limit would hold the part there before it could
      // swing back.
      velocity_ = 0;
    }
  }
  o.SetLocalEulerAngles({e.x, e.y, restZ_ + angle_});
  // Read back instead of reusing the sum, so the comparison next frame is with the angle as the
  // object reports it.
  written_ = o.localEulerAngles().z;
  wrote_ = true;
}

// Drawing ----------------------------------------------------------------------------------------------------

void ParticleEffect::Draw(SceneCanvas& canvas) const {
  if (particles_.empty()) return;
  float ppu = canvas.PixelsPerUnit();
  // The largest visible particle sets the scale given to the sprite's piece; fully transparent
  // ones are ignored, as they are not drawn.
  float maxSize = 0;
  for (const auto& p : particles_)
    if (ColorOf(p).a > 0) maxSize = std::max(maxSize, SizeOf(p) * ppu);
  if (sprite)
    canvas.BeginPiece(sortingLayerName, sortingOrder, sprite, BuiltinTexture::White,
                      maxSize / float(std::max(sprite->width, 1)));
  else
    canvas.BeginPiece(sortingLayerName, sortingOrder, nullptr, BuiltinTexture::SoftDot);
  for (const auto& p : particles_) {
    float size = SizeOf(p) * ppu;
    Color c = ColorOf(p);
    if (size <= 0 || c.a <= 0) continue;
    Vec2 t = canvas.ToTarget({p.position.x, p.position.y, 0});
    canvas.AddRect(t.x - size * 0.5f, t.y - size * 0.5f, size, size, c);
  }
}

void PolyLine::Draw(SceneCanvas& canvas) const {
  int n = positionCount();
  if (n < 2) return;
  const size_t count = static_cast<size_t>(n);
  std::vector<Vec2> pts(count);
  std::vector<float> along(count, 0);
  for (int i = 0; i < n; ++i) pts[size_t(i)] = canvas.ToTarget(positions[size_t(i)]);
  // Lengths are measured after conversion to the target, so width and colour follow the line as
  // drawn.
  for (int i = 1; i < n; ++i) along[size_t(i)] = along[size_t(i - 1)] + (pts[size_t(i)] - pts[size_t(i - 1)]).Length();
  float total = along.back();
  float ppu = canvas.PixelsPerUnit();
  std::vector<Vec2> left(count), right(count);
  std::vector<Color> colors(count);
  for (int i = 0; i < n; ++i) {
    // When all points coincide there is no length to divide by, so the index spreads the values
    // instead.
    float t = total > 0 ? along[size_t(i)] / total : float(i) / float(n - 1);
    float half = (startWidth + (endWidth - startWidth) * t) * ppu * 0.5f;
    colors[size_t(i)] = Color::Lerp(startColor, endColor, t);
    Vec2 d0 = i > 0 ? pts[size_t(i)] - pts[size_t(i - 1)] : pts[1] - pts[0];
    Vec2 d1 = i < n - 1 ? pts[size_t(i + 1)] - pts[size_t(i)] : d0;
    auto unit = [](Vec2 d) {
      float len = d.Length();
      return len > 0 ? d * (1 / len) : Vec2{1, 0};
    };
    Vec2 a = unit(d0), b = unit(d1);
    Vec2 normal{-(a.y + b.y), a.x + b.x};
    float len = normal.Length();
    // The summed normals cancel when the line doubles straight back; the incoming segment's normal
    // stands in.
    normal = len > 1e-4f ? normal * (1 / len) : Vec2{-a.y, a.x};
    // Mitre joins, limited so sharp turns do not spike.
    float cosHalf = normal.x * -a.y + normal.y * a.x;
    // A right-angle turn has `cosHalf` about 0.71, which widens the join to 1.41 times `half`. The
    // 0.5 floor caps it at twice `half`, reached at a 120 degree turn.
    float miter = half / std::max(cosHalf, 0.5f);
    left[size_t(i)] = pts[size_t(i)] + normal * miter;
    right[size_t(i)] = pts[size_t(i)] - normal * miter;
  }
  canvas.BeginPiece(sortingLayerName, sortingOrder, nullptr);
  // Neighbouring quads share their edge points, so the strip has no gaps at the joins.
  for (size_t i = 0; i + 1 < count; ++i)
    canvas.AddPolygon({{left[i], {0, 0}, colors[i]},
                       {left[i + 1], {1, 0}, colors[i + 1]},
                       {right[i + 1], {1, 1}, colors[i + 1]},
                       {right[i], {0, 1}, colors[i]}});
}

}  // namespace ph
