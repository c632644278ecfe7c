/*
 * Places interface elements on the screen and handles presses on buttons. A UiRect gets its pixel
 * rectangle from an anchor point on the screen, the positions and scales of its objects up to the
 * nearest canvas, and that canvas's scale. Hit tests and centres are derived from this rectangle,
 * and LocalPositionFor goes the opposite way, from a screen point to a local position. Nothing is
 * cached, so changes to the screen or the hierarchy show at the next call.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_ENUM_NAMES(UiAnchor, {UiAnchor::Center, "Center"}, {UiAnchor::Top, "Top"}, {UiAnchor::Bottom, "Bottom"},
              {UiAnchor::Left, "Left"}, {UiAnchor::Right, "Right"}, {UiAnchor::TopLeft, "TopLeft"},
              {UiAnchor::TopRight, "TopRight"}, {UiAnchor::BottomLeft, "BottomLeft"},
              {UiAnchor::BottomRight, "BottomRight"});
PH_ENUM_NAMES(UiFill, {UiFill::None, "None"}, {UiFill::Horizontal, "Horizontal"});

PH_DEFINE_COMPONENT(UiCanvas, Component, referenceWidth, referenceHeight, sortingOrder, unitPixels)
PH_DEFINE_COMPONENT(UiRect, Component, anchor, size)
PH_DEFINE_COMPONENT(UiImage, Component, sprite, color, catchesTouches, fill, fillAmount, preserveAspect)
PH_DEFINE_COMPONENT(UiText, Component, text, fontSize, color, alignment, catchesTouches)
PH_DEFINE_COMPONENT(UiButton, Component, interactable, pressedTint, onClickCalls)

std::vector<UiCanvas*> RootCanvasesInOrder(const World& world) {
  std::vector<UiCanvas*> canvases;
  for (UiCanvas* c : world.FindObjectsOfType<UiCanvas>())
    if (c->IsActiveAndEnabled()) {
      SceneObject* p = c->sceneObject().parent();
      // A canvas below another canvas is left out, so the result holds only the outermost ones.
      if (!p || !p->GetComponentInParent<UiCanvas>()) canvases.push_back(c);
    }
  // Lower sortingOrder comes first, and the stable sort keeps canvases with equal orders in the
  // order they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const UiCanvas* a, const UiCanvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

float UiCanvas::scale() const {
  const auto& s = world().screen;
  if (referenceWidth <= 0 || referenceHeight <= 0) return 1;
  // The smaller ratio makes the whole reference area fit: a 1000 x 500 reference on a 2000 x 1500
  // screen gives min(2, 3) = 2.
  return std::min(float(s.width) / referenceWidth, float(s.height) / referenceHeight);
}

void UiRect::ScreenRect(float& x, float& y, float& w, float& h) const {
  const SceneObject& o = sceneObject();
  UiCanvas* canvas = o.GetComponentInParent<UiCanvas>();
  float k = canvas ? canvas->scale() : 1;
  const auto& screen = world().screen;
  float sw = float(screen.width), sh = float(screen.height);
  // The anchor point on the screen, then the offset in reference pixels through the parents.
  float ax = sw * 0.5f, ay = sh * 0.5f;
  switch (anchor) {
    // Screen y grows upwards, so the top edge is the screen height and the bottom edge is 0.
    case UiAnchor::Top:
      ay = sh;
      break;
    case UiAnchor::Bottom:
      ay = 0;
      break;
    case UiAnchor::Left:
      ax = 0;
      break;
    case UiAnchor::Right:
      ax = sw;
      break;
    case UiAnchor::TopLeft:
      ax = 0, ay = sh;
      break;
    case UiAnchor::TopRight:
      ax = sw, ay = sh;
      break;
    case UiAnchor::BottomLeft:
      ax = 0, ay = 0;
      break;
    case UiAnchor::BottomRight:
      ax = sw, ay = 0;
      break;
    case UiAnchor::Center:
      break;
  }
  Vec3 offset{0, 0, 0};
  Vec3 scale{1, 1, 1};
  // Walks from the element up to the canvas, whose own transform is left out. An object's scale
  // applies to the offsets below it, not to its own position.
  for (const SceneObject* p = &o; p && !p->GetComponent<UiCanvas>(); p = p->parent()) {
    offset = Vec3::Scale(offset, p->localScale()) + p->localPosition();
    scale = Vec3::Scale(scale, p->localScale());
  }
  float unit = canvas ? canvas->unitPixels : 1;
  // The absolute value keeps the size positive for mirrored elements. Sizes are not multiplied by
  // unitPixels, offsets are.
  w = size.x * std::fabs(scale.x) * k;
  h = size.y * std::fabs(scale.y) * k;
  // With k 2, unit 1, a 1920 x 1080 screen, anchor Top, offset (0, -50) and size 100 x 40, w is
  // 200 and h 80, so x = 960 - 100 = 860 and y = 1080 - 100 - 40 = 940.
  x = ax + offset.x * unit * k - w * 0.5f;
  y = ay + offset.y * unit * k - h * 0.5f;
}

float UiRect::ScreenAngle() const {
  float degrees = 0;
  for (const SceneObject* p = &sceneObject(); p && !p->GetComponent<UiCanvas>(); p = p->parent())
    degrees += p->localEulerAngles().z;
  return degrees;
}

bool UiRect::ContainsScreenPoint(Vec2 p) const {
  float x, y, w, h;
  ScreenRect(x, y, w, h);
  // An element scaled to nothing (a button still to grow) is not there to be pressed.
  if (w <= 0 || h <= 0) return false;
  return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

Vec2 UiRect::ScreenCenter() const {
  float x, y, w, h;
  ScreenRect(x, y, w, h);
  return {x + w * 0.5f, y + h * 0.5f};
}

// Shifts the present local position by the distance still to go, so the anchor need not be worked
// out again. With k 2 and a parent scale of 1.5, 30 pixels become 30 / 3 = 10 local units.
Vec3 UiRect::LocalPositionFor(Vec2 screen) const {
  const SceneObject& o = sceneObject();
  UiCanvas* canvas = o.GetComponentInParent<UiCanvas>();
  float k = (canvas ? canvas->scale() : 1) * (canvas ? canvas->unitPixels : 1);
  Vec3 parents{1, 1, 1};
  for (const SceneObject* p = o.parent(); p && !p->GetComponent<UiCanvas>(); p = p->parent())
    parents = Vec3::Scale(parents, p->localScale());
  Vec2 now = ScreenCenter();
  Vec3 local = o.localPosition();
  // An axis scaled to zero cannot be moved on the screen, so it keeps its value.
  if (k * parents.x != 0) local.x += (screen.x - now.x) / (k * parents.x);
  if (k * parents.y != 0) local.y += (screen.y - now.y) / (k * parents.y);
  return local;
}

void UiImage::SetNativeSize() {
  if (!sprite) return;
  if (auto* r = sceneObject().GetComponent<UiRect>()) r->size = {float(sprite->width), float(sprite->height)};
}

void UiButton::Click() {
  if (!interactable) return;
  // The calls in onClickCalls run before the onClick listeners.
  for (const auto& c : onClickCalls) c.Invoke();
  onClick.Invoke();
}

}  // namespace ph
