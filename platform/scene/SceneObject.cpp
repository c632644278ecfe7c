/*
 * Keeps the tree of scene objects: parent and child links, paths, transforms and owned components.
 * Position, rotation and scale are stored relative to the parent, while the world matrix is a
 * cache that a change marks dirty and the next read rebuilds. The World holds the list of roots
 * and is told about reparenting, activation, moved shapes and components added through
 * AddComponent.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

SceneObject::SceneObject(World& world) : world_(&world) {}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int SceneObject::GetSiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : world_->roots();
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

// The index counts the siblings left after this one is taken out: in [A, B, C], moving A to 1
// gives [B, A, C], and 5 is clamped to 2, giving [B, C, A]. A root keeps its place.
void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

SceneObject* SceneObject::FindChild(const std::string& childName) const {
  for (SceneObject* c : children_)
    if (c->name == childName) return c;
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(const std::string& path) const {
  const SceneObject* o = this;
  size_t start = 0;
  // Each part takes the first child of that name and never goes back to try a later namesake.
  // "Shelf/Point 1" looks up "Shelf", then continues at offset 6 with "Point 1".
  while (o && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    o = o->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::Path() const {
  std::string p = name;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!newParent || !newParent->IsChildOf(this));
  // Repeats the assert for builds that drop it. IsChildOf counts the object itself, so
  // self-parenting is refused too; a cycle would make the walks up parent_ endless.
  if (newParent && newParent->IsChildOf(this)) return;
  Vec3 wp{};
  Quat wr{};
  Vec3 ws{};
  if (worldPositionStays) {
    // Read before the links change, because these getters go through the current parents.
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  bool wasRoot = parent_ == nullptr;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    if (wasRoot && inScene_) {
      auto& roots = world_->roots_;
      roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    persistent_ = false;
  } else if (inScene_) {
    world_->roots_.push_back(this);
  }
  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(wp);
      localRotation_ = (newParent->rotation().Inverse() * wr).Normalized();
      Vec3 ps = newParent->lossyScale();
      // A world scale of 2 under a parent scale of 4 is stored as 0.5. A parent axis flattened to
      // 0 gives 0 instead of a division by zero.
      auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  MarkTransformDirty();
  world_->OnParentChanged(*this);
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // activeInHierarchy_ is not set here; the World receives its old value along with the object.
  bool was = activeInHierarchy_;
  activeSelf_ = value;
  world_->OnActiveChanged(*this, was);
}

void SceneObject::MarkTransformDirty() {
  // A dirty object's subtree is dirty already and its shapes are already queued.
  if (worldDirty_) return;
  worldDirty_ = true;
  // Rises once per change from clean to dirty, so several moves with no matrix read in between
  // count as one.
  ++transformVersion_;
  if (!shapes_.empty()) world_->MarkShapeMoved(*this);
  for (SceneObject* c : children_) c->MarkTransformDirty();
}

const Mat4& SceneObject::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent cleans the ancestors first. Otherwise a clean object could sit under a
    // dirty one, and the early return in MarkTransformDirty would leave its matrix stale.
    localToWorld_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

void SceneObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkTransformDirty();
}

Vec3 SceneObject::position() const { return localToWorld().Translation(); }

void SceneObject::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkTransformDirty();
}

void SceneObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkTransformDirty();
}

Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* o = parent_; o; o = o->parent_) s = Vec3::Scale(s, o->localScale_);
  return s;
}

void SceneObject::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  MarkTransformDirty();
}

Quat SceneObject::rotation() const {
  Quat q = localRotation_;
  for (const SceneObject* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
  return q.Normalized();
}

void SceneObject::SetRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
  MarkTransformDirty();
}

void SceneObject::Rotate(Vec3 e, bool worldSpace) {
  Quat r = Quat::Euler(e);
  // With r on the left the turn is about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

// Takes ownership without telling the World; AddComponent does both. The raw pointer survives
// growth of components_, since the vector moves the unique_ptrs and not the components.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  assert(type.create && "abstract component types cannot be added");
  auto c = type.create();
  return AddComponent(std::move(c));
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = AttachComponent(std::move(c));
  world_->OnComponentAdded(*raw);
  return raw;
}

}  // namespace ph
