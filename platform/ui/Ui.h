#pragma once

#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneCall.h"

namespace ph {

class World;

// The user interface lives in screen space, under a UiCanvas. Sizes of UI elements are in reference pixels
// of the canvas (`referenceWidth` x `referenceHeight`, scaled to the screen keeping the aspect: the canvas
// fits the shorter side). A UI element's object position is its centre, relative to the anchor, in units of
// `unitPixels` reference pixels: 1 by default; 72 makes a 720-high canvas measure positions as the game's
// camera of half-height 5 measures the world, so menus can move their pictures to world positions. An
// element turned about z (its own rotation and its parents') is drawn turned about its centre; it is hit
// where its unturned rectangle is.
class UiCanvas : public Component {
  PH_COMPONENT_TYPE(UiCanvas)
 public:
  float referenceWidth = 1280;
  float referenceHeight = 720;
  int sortingOrder = 0;  // canvases draw in this order, above the scene
  float unitPixels = 1;  // reference pixels per unit of an element's position

  float scale() const;  // screen pixels per reference pixel
};

// The active canvases that are not inside another canvas, in drawing order (sorting order, then scene order).
std::vector<UiCanvas*> RootCanvasesInOrder(const World& world);

enum class UiAnchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// A rectangle of the interface: where it sits and how big it is.
class UiRect : public Component {
  PH_COMPONENT_TYPE(UiRect)
 public:
  UiAnchor anchor = UiAnchor::Center;
  Vec2 size{100, 100};  // reference pixels, times the object's scale

  // Screen rectangle in pixels (origin bottom left): x, y, w, h.
  void ScreenRect(float& x, float& y, float& w, float& h) const;
  // Degrees about z, counter-clockwise, of the element and its parents below the canvas.
  float ScreenAngle() const;
  bool ContainsScreenPoint(Vec2 p) const;
  // The centre of the rectangle on the screen (pixels, origin bottom left).
  Vec2 ScreenCenter() const;
  // The local position that puts the centre at `screen`, parents' places and scales as they stand.
  Vec3 LocalPositionFor(Vec2 screen) const;
};

enum class UiFill { None, Horizontal };

// A picture on the interface. `catchesTouches` makes it count for "pointer over the interface".
class UiImage : public Component {
  PH_COMPONENT_TYPE(UiImage)
 public:
  SpriteRef sprite;
  Color color;
  bool catchesTouches = true;
  UiFill fill = UiFill::None;
  float fillAmount = 1;  // 0..1 from the left, with UiFill::Horizontal
  bool preserveAspect = false;
  void SetNativeSize();  // the rect takes the sprite's pixel size
};

// A text label.
class UiText : public Component {
  PH_COMPONENT_TYPE(UiText)
 public:
  std::string text;
  float fontSize = 32;  // reference pixels
  Color color{0.2f, 0.2f, 0.25f, 1};
  std::string alignment = "center";  // "left", "center", "right"
  bool catchesTouches = false;
};

// A pressable control. Click handlers run when a press that began on it is released on it while it is
// interactable. While held it shows its pressed look (darker).
class UiButton : public Component {
  PH_COMPONENT_TYPE(UiButton)
 public:
  bool interactable = true;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  std::vector<SceneCall> onClickCalls;  // bound in the scene file, called first
  Event<> onClick;                      // added by code

  bool isPressed() const { return pressed_; }
  void Click();  // as if pressed and released

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace ph
