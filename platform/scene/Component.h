#pragma once

#include "platform/scene/Object.h"

namespace ph {

class SceneObject;
class World;
class HitShape;
struct TypeInfo;

// Anything attached to a SceneObject. The runtime calls the hooks below on the frame-loop thread:
//   OnCreated   once, when the object is first active in the hierarchy (at load, copy or later activation)
//   OnEnabled   each time the component becomes enabled while its object is active
//   OnStarted   once, before the component's first OnFrame (at the start of the next frame)
//   OnFrame     once per frame while enabled and active
//   OnDisabled  each time it stops being enabled-and-active, and before OnDestroyed
//   OnDestroyed once, when it or its object is destroyed (only if OnCreated ran)
//   OnCollisionBegin / OnTriggerBegin / OnTriggerEnd  after the physics step, for this object's shapes
//   OnPointerDown / OnPointerUp  when the primary pointer goes down on, or is released after pressing,
//                                one of this object's shapes
// Within one phase, components are called in scene-file order (object depth first, then component order).
// Hooks may create, enable, disable and destroy objects; destruction and scene changes apply at frame end.
class Component : public Object {
 public:
  static const TypeInfo& StaticType();
  virtual const TypeInfo& Type() const { return StaticType(); }

  SceneObject& sceneObject() const { return *owner_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an active object, and created.
  bool IsActiveAndEnabled() const { return enabledDelivered_; }

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStarted() {}
  virtual void OnFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnCollisionBegin(HitShape& /*other*/) {}
  virtual void OnTriggerBegin(HitShape& /*other*/) {}
  virtual void OnTriggerEnd(HitShape& /*other*/) {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}

  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledDelivered_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool inUpdateList_ = false;
};

}  // namespace ph

// In a component class: declares its type information (the table is PH_DEFINE_COMPONENT in its .cpp).
#define PH_COMPONENT_TYPE(Class)                                       \
 public:                                                               \
  static const ::ph::TypeInfo& StaticType();                           \
  const ::ph::TypeInfo& Type() const override { return StaticType(); } \
                                                                       \
 private:
