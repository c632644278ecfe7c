/*
 * Simulates a thread as points whose velocity is implied by the difference between their current
 * and previous positions. A frame first lays the points out if that is still to be done; otherwise
 * it is split into steps. A step moves the free points, then repeatedly corrects the spacing and
 * writes the results back to the objects.
 */
#include "platform/fx/Rope.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(Rope, Component, points, length, slack, gravity, damping, iterations, pinFirst, pinLast)

namespace {
constexpr float kStep = 1.0f / 60.0f;  // one step a frame at 60 a second; longer frames take several
constexpr int kMostSteps = 8;
constexpr int kMostIterations = 64;
}  // namespace

void Rope::OnEnabled() { laid_ = false; }

void Rope::Settle() {
  const size_t n = points.size();
  previous_.assign(n, Vec3{});
  // Returns before `laid_` is set, so OnFrame tries again until both ends exist.
  if (n < 2 || !points.front() || !points.back()) return;
  Vec3 a = points.front()->position(), b = points.back()->position();
  float total = length > 0 ? length : Vec3::Distance(a, b) * std::max(slack, 1.0f);
  // With five points, ends 4 apart, no `length` and slack 1.15, the thread is 4.6 long and each of
  // its 4 segments is 1.15.
  segment_ = total / float(n - 1);
  for (size_t i = 0; i < n; ++i) {
    if (!points[i]) continue;
    bool pinned = (i == 0 && pinFirst) || (i == n - 1 && pinLast);
    if (!pinned) points[i]->SetPosition(Vec3::Lerp(a, b, float(i) / float(n - 1)));
    // Equal current and previous positions mean no velocity, so the thread starts at rest.
    previous_[i] = points[i]->position();
  }
  laid_ = true;
}

void Rope::OnFrame() {
  if (points.size() < 2) return;
  if (!laid_ || previous_.size() != points.size()) {
    Settle();
    return;
  }
  float dt = world().time.deltaTime;
  if (!(dt > 0)) return;
  // The small subtraction keeps rounding from adding a step to a frame of exactly 1/60 s. A 0.05 s
  // frame takes 3 steps; past 8 the steps grow longer instead of more numerous.
  int steps = std::clamp(int(std::ceil(dt / kStep - 1e-4f)), 1, kMostSteps);
  for (int i = 0; i < steps; ++i) Step(dt / float(steps));
}

void Rope::Step(float dt) {
  const size_t n = points.size();
  std::vector<Vec3> now(n);
  std::vector<bool> fixed(n);
  for (size_t i = 0; i < n; ++i) {
    // A missing point acts as fixed at its last known position, so its neighbours still hang from
    // it.
    fixed[i] = !points[i] || (i == 0 && pinFirst) || (i == n - 1 && pinLast);
    now[i] = points[i] ? points[i]->position() : previous_[i];
  }
  // Damping is given per 60th of a second; a shorter step keeps more.
  float keep = std::pow(std::clamp(damping, 0.0f, 1.0f), dt / kStep);
  Vec3 pull{gravity.x * dt * dt, gravity.y * dt * dt, 0};
  for (size_t i = 0; i < n; ++i) {
    if (fixed[i]) {
      previous_[i] = now[i];
      continue;
    }
    Vec3 velocity = (now[i] - previous_[i]) * keep;
    previous_[i] = now[i];
    now[i] = now[i] + velocity + pull;
  }
  const int passes = std::clamp(iterations, 1, kMostIterations);
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i + 1 < n; ++i) {
      if (fixed[i] && fixed[i + 1]) continue;
      Vec3 d = now[i + 1] - now[i];
      float len = d.Length();
      if (len < 1e-6f) continue;
      // Stretched to 1.5 with a segment of 1, the correction is 0.5 along the link; a link that is
      // too short gives a negative one and is pushed apart.
      Vec3 fix = d * ((len - segment_) / len);
      if (fixed[i])
        now[i + 1] = now[i + 1] - fix;
      else if (fixed[i + 1])
        now[i] = now[i] + fix;
      else {
        now[i] = now[i] + fix * 0.5f;
        now[i + 1] = now[i + 1] - fix * 0.5f;
      }
    }
  for (size_t i = 0; i < n; ++i)
    if (!fixed[i]) points[i]->SetPosition({now[i].x, now[i].y, 0});
}

}  // namespace ph
