#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/World.h"

namespace ph {

class HitShape;
class SceneObject;
struct PhysicsImpl;

struct RaycastHit {
  HitShape* shape = nullptr;
  Vec2 point;
  float distance = 0;
};

// 2D shapes and bodies on Box2D. Queries report shapes in a fixed order: overlaps in scene order, ray hits
// nearest first (scene order on ties). Shapes moved by their objects are brought up to date before any
// query, so a query always sees this frame's transforms. Disabled shapes and shapes of inactive objects are
// not in the world at all.
// The physics of a world is one of its modules: Physics2D::Of(world).
class Physics2D : public WorldModule, public ShapeTracker {
 public:
  explicit Physics2D(World& world);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  static Physics2D& Of(World& world) { return world.Module<Physics2D>(); }

  std::vector<HitShape*> OverlapCircleAll(Vec2 center, float radius, int layerMask = PhysicsLayers::DefaultQueryMask());
  std::vector<HitShape*> OverlapPointAll(Vec2 point, int layerMask = PhysicsLayers::DefaultQueryMask());
  // Shapes that contain the origin come first, at distance 0.
  std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction,
                                     float distance = std::numeric_limits<float>::infinity(),
                                     int layerMask = PhysicsLayers::DefaultQueryMask());
  Vec2 gravity{0, -9.81f};

  // Moves bodies, follows moved objects and records contacts; contact callbacks are delivered here,
  // after the step, in the order the contacts were found.
  void Step(float dt);

  // Called by shapes, bodies and objects.
  void Add(HitShape& s);
  void Remove(HitShape& s);
  void MarkMoved(SceneObject& o);
  void ShapesMoved(SceneObject& o) override { MarkMoved(o); }
  void BodyChanged(SceneObject& o);
  void Sync();
  size_t ShapeCount() const;

  Phase phase() const override { return Phase::Physics; }
  void RunPhase() override { Step(world_.time.deltaTime); }

 private:
  friend class HitShape;
  friend class Body2D;
  World& world_;
  std::unique_ptr<PhysicsImpl> impl_;
};

}  // namespace ph
