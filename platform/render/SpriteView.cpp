/*
 * Defines the field tables of the sprite components and works out the space they cover. SpriteRect
 * gives a rectangle around the pivot in local units, and TransformRect carries it through the
 * object's matrix into a world box.
 */
#include "platform/render/SpriteView.h"

#include <algorithm>

#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace ph {

PH_ENUM_NAMES(DrawMode, {DrawMode::Simple, "Simple"}, {DrawMode::Sliced, "Sliced"});
PH_ENUM_NAMES(MaskInteraction, {MaskInteraction::None, "None"},
              {MaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
              {MaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"});

PH_DEFINE_COMPONENT(SpriteView, Component, sprite, color, flipX, sortingLayerName, sortingOrder, drawMode, size,
                    maskInteraction, isMask)

PH_DEFINE_COMPONENT(SkinnedSpriteView, Component, sprite, color, sortingLayerName, sortingOrder)

Bounds TransformRect(const SceneObject& o, Vec2 mn, Vec2 mx) {
  const Mat4& m = o.localToWorld();
  // All four corners are needed because a rotation can make any of them the outermost: a 2 x 1
  // rectangle turned by 90 degrees gives a box 1 wide and 2 high.
  Vec3 corners[4] = {m.MultiplyPoint({mn.x, mn.y, 0}), m.MultiplyPoint({mx.x, mn.y, 0}),
                     m.MultiplyPoint({mn.x, mx.y, 0}), m.MultiplyPoint({mx.x, mx.y, 0})};
  Vec3 a = corners[0], b = corners[0];
  for (const Vec3& c : corners) {
    a = {std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)};
    b = {std::max(b.x, c.x), std::max(b.y, c.y), std::max(b.z, c.z)};
  }
  return Bounds::FromMinMax(a, b);
}

namespace {
void SpriteRect(const Sprite* s, Vec2 drawnSize, bool sliced, Vec2& mn, Vec2& mx) {
  if (!s) {
    mn = mx = {0, 0};
    return;
  }
  // The drawn size counts only in sliced mode and with a positive side. Otherwise the picture's
  // own size is used: 200 pixels at 100 per unit make 2 units.
  Vec2 size = sliced && (drawnSize.x > 0 || drawnSize.y > 0) ? drawnSize : s->WorldSize();
  // The pivot lands on the local origin: size 2 x 4 with pivot (0.5, 0) runs from (-1, 0) to (1,
  // 4).
  mn = {-s->pivot.x * size.x, -s->pivot.y * size.y};
  mx = {mn.x + size.x, mn.y + size.y};
}
}  // namespace

void SpriteView::LocalRect(Vec2& mn, Vec2& mx) const {
  SpriteRect(sprite.get(), size, drawMode == DrawMode::Sliced, mn, mx);
}

Bounds SpriteView::bounds() const {
  if (!sprite) return {sceneObject().position(), {0, 0, 0}};
  Vec2 mn, mx;
  LocalRect(mn, mx);
  return TransformRect(sceneObject(), mn, mx);
}

Bounds SkinnedSpriteView::bounds() const {
  if (!sprite) return {sceneObject().position(), {0, 0, 0}};
  Vec2 mn, mx;
  SpriteRect(sprite.get(), {}, false, mn, mx);
  return TransformRect(sceneObject(), mn, mx);
}

}  // namespace ph
