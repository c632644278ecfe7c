#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ph {

class World;
class Body2D;
class HitShape;
struct PhysicsImpl;

// A node of the scene graph. Positions, scales and rotations are 3D; drawing and 2D shapes project onto
// the x-y plane. Children are kept in order; a new parent keeps the world position by default.
class SceneObject : public Object {
 public:
  std::string name;
  std::string tag;
  int layer = 0;  // physics layer index (see Physics2D::LayerIndex)

  World& world() const { return *world_; }

  // Hierarchy
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  bool IsChildOf(const SceneObject* ancestor) const;  // true for itself too
  SceneObject* Root();
  SceneObject* FindChild(const std::string& childName) const;  // direct child by name
  SceneObject* FindDescendant(const std::string& path) const;  // "A/B/C" below this object
  std::string Path() const;

  // Activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool IsTemplate() const { return isTemplate_; }

  // Transform
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 lossyScale() const;
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  // Rotates by Euler angles about the object's own axes (local) or the world axes.
  void Rotate(Vec3 eulers, bool worldSpace = false);
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().InverseAffine(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocal().MultiplyPoint(p); }
  // Bumped whenever the world transform may have changed.
  uint64_t transformVersion() const { return transformVersion_; }

  // Components
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  // Attaches a component built elsewhere (its defaults and fields already set).
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first walk, self first. Inactive subtrees are skipped unless includeInactive.
  template <class F>
  void ForEachInHierarchy(F&& fn, bool includeInactive = true);

 private:
  friend class World;
  friend class HitShape;
  friend class Body2D;
  friend class Physics2D;
  friend struct PhysicsImpl;
  explicit SceneObject(World& world);

  void MarkTransformDirty();
  void UpdateActiveInHierarchy();
  Component* AttachComponent(std::unique_ptr<Component> c);

  World* world_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Quat localRotation_{};
  mutable Mat4 localToWorld_{};
  mutable bool worldDirty_ = true;
  uint64_t transformVersion_ = 1;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool inScene_ = false;  // part of the live scene (not staged, not a template)
  bool destroyQueued_ = false;
  bool persistent_ = false;
  std::vector<HitShape*> shapes_;  // enabled HitShapes, so moves can tell physics
  Body2D* body2D_ = nullptr;       // the enabled Body2D, if any
};

template <class T>
struct RefTypeName {
  static std::string Get() {
    if constexpr (std::is_same_v<T, SceneObject>)
      return "SceneObject";
    else
      return T::StaticType().name;
  }
  static T* Cast(Object* o, int index = 0) {
    auto* so = dynamic_cast<SceneObject*>(o);
    if constexpr (std::is_same_v<T, SceneObject>) {
      return index == 0 ? so : nullptr;
    } else {
      if (auto* c = dynamic_cast<T*>(o)) return c;
      if (!so) return nullptr;
      auto all = so->template GetComponents<T>();
      return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
    }
  }
};

template <class T>
T* SceneObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(AddComponent(T::StaticType()));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class F>
void SceneObject::ForEachInHierarchy(F&& fn, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  fn(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInHierarchy(fn, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_ || isTemplate_)
    if (T* t = GetComponent<T>()) return t;
  for (SceneObject* c : children_)
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<SceneObject*>(this)->ForEachInHierarchy(
      [&](SceneObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
      },
      includeInactive || isTemplate_);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace ph
