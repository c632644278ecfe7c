/*
 * Turns the frame's pointer state into button presses and clicks. The constructor subscribes to
 * the world's after-input event and installs two query hooks on its input. From then on AfterInput
 * keeps the press state, ButtonAt finds the button and HitTest decides which element covers a
 * point. A press lives in pressed_ from button down to button up, and only a release over that
 * same button clicks it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

namespace ph {

UiSystem::UiSystem(World& world) : world_(world) {
  subscription_ = world_.afterInput.Add([this] { AfterInput(); }, this);
  world_.input.pointerOverUi = [this] { return IsPointerOverUi(); };
  world_.input.uiElementSelected = [this] { return selected() != nullptr; };
}

// The event handler and both hooks capture this, so they have to go before the object does.
UiSystem::~UiSystem() {
  world_.afterInput.Remove(subscription_);
  world_.input.pointerOverUi = nullptr;
  world_.input.uiElementSelected = nullptr;
}

namespace {
bool CatchesTouches(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* i = dynamic_cast<const UiImage*>(c.get()); i && i->catchesTouches) return true;
    if (auto* t = dynamic_cast<const UiText*>(c.get()); t && t->catchesTouches) return true;
    if (dynamic_cast<const UiButton*>(c.get())) return true;
  }
  return false;
}
}  // namespace

SceneObject* UiSystem::HitTest(Vec2 screen) const {
  std::vector<UiCanvas*> canvases = RootCanvasesInOrder(world_);
  SceneObject* top = nullptr;
  // Canvases come in drawing order, so a later hit replaces an earlier one: sorting order 10 beats
  // 0 at the same point.
  for (UiCanvas* canvas : canvases)
    canvas->sceneObject().ForEachInHierarchy(
        [&](SceneObject& o) {
          UiRect* r = o.GetComponent<UiRect>();
          if (r && r->IsActiveAndEnabled() && CatchesTouches(o) && r->ContainsScreenPoint(screen)) top = &o;
        },
        false);
  return top;
}

bool UiSystem::IsPointerOverUi() const { return HitTest(world_.input.mousePosition().xy()) != nullptr; }

SceneObject* UiSystem::selected() const {
  SceneObject* s = selected_.get();
  return s && s->activeInHierarchy() ? s : nullptr;
}

UiButton* UiSystem::ButtonAt(Vec2 screen) const {
  SceneObject* hit = HitTest(screen);
  if (!hit) return nullptr;
  // Climbing lets a label inside a button press that button. An element with no button above it
  // blocks the buttons drawn beneath it.
  for (SceneObject* o = hit; o; o = o->parent())
    if (auto* b = o->GetComponent<UiButton>(); b && b->IsActiveAndEnabled()) return b;
  return nullptr;
}

void UiSystem::AfterInput() {
  const Input& in = world_.input;
  Vec2 p = in.mousePosition().xy();
  if (in.GetMouseButtonDown()) {
    if (UiButton* old = pressed_.get()) old->pressed_ = false;
    UiButton* b = ButtonAt(p);
    if (b && !b->interactable) b = nullptr;
    pressed_ = b;
    selected_ = b ? &b->sceneObject() : nullptr;
    if (b) b->pressed_ = true;
  }
  UiButton* b = pressed_.get();
  if (!b) return;
  // Sliding off drops the pressed look but keeps the press, so coming back and releasing still
  // clicks.
  bool over = ButtonAt(p) == b;
  if (in.GetMouseButtonUp()) {
    b->pressed_ = false;
    pressed_ = nullptr;
    if (over && b->interactable) b->Click();
  } else {
    b->pressed_ = over && in.GetMouseButton();
  }
}

}  // namespace ph
