#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;

namespace ph {

enum class ShapeKind { Box, Circle, Polygon };

// A 2D shape in the object's local x-y plane, projected through the object's full transform. A trigger
// detects and never collides. Polygons of more than 8 points are split into a fan around their centre, so
// they should be star-shaped around it.
class HitShape : public Component {
  PH_COMPONENT_TYPE(HitShape)
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec2 offset;
  Vec2 size{1, 1};
  float radius = 0.5f;
  std::vector<Vec2> points;
  bool isTrigger = false;

  // World-space box around the shape as it stands now.
  Bounds bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  void MarkShapeChanged();  // after changing the geometry fields at run time

  void OnEnabled() override;
  void OnDisabled() override;

  uint64_t order() const { return order_; }

 private:
  friend class Physics2D;
  friend struct PhysicsImpl;
  friend class Body2D;
  uint64_t order_;
  b2Body* ownBody_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  float linear_[4] = {0, 0, 0, 0};
  bool geometryDirty_ = true;
  bool queued_ = false;
  bool inWorld_ = false;
  bool movedThisStep_ = false;
  bool outOfReach_ = false;          // its object stands where Box2D must not go
  std::vector<HitShape*> partners_;  // shapes touching this one, kept symmetric

 public:
  HitShape();
};

enum class BodyType { Dynamic, Kinematic, Static };

// A simulated body for the shapes of its object. Dynamic bodies fall and collide; kinematic ones move only by
// their velocities. Frozen axes keep their values through the step.
class Body2D : public Component {
  PH_COMPONENT_TYPE(Body2D)
 public:
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezeRotation = false;

  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // An angular impulse, as a torque applied for one instant.
  void AddTorqueImpulse(float torque);
  void FreezeAll() {
    freezePositionX = freezePositionY = freezeRotation = true;
    ApplySettings();
  }
  // Brings the body in line with the fields changed at run time: its type, gravity scale and freezing.
  void ApplySettings();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class Physics2D;
  friend struct PhysicsImpl;
  b2Body* body_ = nullptr;
  float pendingAngular_ = 0;
  Vec2 pendingVelocity_;
};

}  // namespace ph
