/*
 * Holds the root of the component type chain and reports changes of the enabled flag to the world.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

const TypeInfo& Component::StaticType() {
  static const TypeInfo type{"Component", nullptr, {}, nullptr};
  return type;
}

World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag already has its new value when the world is told; without an owner there is no world
  // to tell.
  if (owner_) owner_->world().OnComponentEnabledChanged(*this);
}

}  // namespace ph
