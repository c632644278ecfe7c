/*
 * Turns a button click into a draggable photo object. TakePhoto checks the size, hides the listed
 * objects, renders the camera, shows them again and hands over to DropPhoto, which makes the
 * sprite and tweens it down from the button. The end of that fall adds the shape and the
 * Interactable and turns the button back on. The picture passes from field to field as one shared
 * image, without a copy of its pixels.
 */
#include "effects/ScreenRecorder.h"

#include <algorithm>

#include "core/Interactable.h"
#include "core/SoundManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

PH_ENUM_NAMES(ScreenRecorder::Format, {ScreenRecorder::Format::RAW, "RAW"}, {ScreenRecorder::Format::JPG, "JPG"},
              {ScreenRecorder::Format::PNG, "PNG"}, {ScreenRecorder::Format::PPM, "PPM"});

PH_DEFINE_COMPONENT(ScreenRecorder, Behaviour, captureWidth, captureHeight, hideGameObjects, optimizeForManyScreenshots,
                    format, folder, counter, captureScreenshot, captureVideo, CameraPicClickSound, myCamera,
                    forClicking, Flash, areasToCollideWith)

namespace {
// Where the photo lands, on the floor in front of the room.
constexpr float kLandingY = -2.42f;
// A capture is kept within what a phone screen shows at most, so a bad size cannot take all memory.
constexpr int kLargestSide = 4096;
}  // namespace

void ScreenRecorder::OnStarted() {
  myCamera = sceneObject().GetComponent<Camera>();
  if (!myCamera) LogError(sceneObject().Path() + ": ScreenRecorder sits on an object without a camera");
  // The handler is registered under this as its key, so that OnDestroyed can remove it; a button
  // that outlives the recorder would otherwise call into a destroyed object.
  if (forClicking) forClicking->onClick.Add([this] { TakePhoto(); }, this);
}

void ScreenRecorder::OnDestroyed() {
  if (forClicking) forClicking->onClick.RemoveAll(this);
}

void ScreenRecorder::TakePhoto() {
  if (!myCamera) return;
  // Each side must lie between 1 and 4096. The default 1920x1080 passes, while 5000x1080 is
  // refused before anything is hidden or rendered.
  if (captureWidth < 1 || captureHeight < 1 || captureWidth > kLargestSide || captureHeight > kLargestSide) {
    LogError(sceneObject().Path() + ": a photo of " + std::to_string(captureWidth) + "x" +
             std::to_string(captureHeight) + " pixels cannot be taken");
    return;
  }
  if (Flash)
    if (auto* anim = Flash->GetComponent<AnimationPlayer>()) anim->Play("Flash");
  // These must be off before RenderCamera and back on after it, so that they are absent from the
  // picture only.
  for (const auto& o : hideGameObjects)
    if (o) o->SetActive(false);
  rect = {0, 0, captureWidth, captureHeight};
  renderTexture = Graphics::Current().RenderCamera(*myCamera, captureWidth, captureHeight);
  screenShot = renderTexture;
  photoTexture = screenShot;
  photoTexture->Touch();  // its pixels are new: drawn from them from now on
  for (const auto& o : hideGameObjects)
    if (o) o->SetActive(true);
  // From here photoTexture is the field that keeps the image, and DropPhoto builds the sprite from
  // it.
  renderTexture = nullptr;
  screenShot = nullptr;
  DropPhoto();
}

Vec3 ScreenRecorder::ButtonWorldPoint() const {
  auto* r = forClicking ? forClicking->sceneObject().GetComponent<UiRect>() : nullptr;
  if (!r || !myCamera) return {0, 0, 0};
  float x, y, w, h;
  r->ScreenRect(x, y, w, h);
  // Takes the middle of the button: a rectangle at x = 100 with width 80 gives screen x 140. The
  // depth is then set to 0; without a button rectangle or camera the photo starts at the origin.
  Vec3 p = myCamera->ScreenToWorldPoint({x + w * 0.5f, y + h * 0.5f, 0});
  return {p.x, p.y, 0};
}

void ScreenRecorder::DropPhoto() {
  if (SoundManager::instance && SoundManager::instance->effectSource)
    SoundManager::instance->effectSource->PlayOneShot(CameraPicClickSound);

  // The oldest photo gives way, so a room full of photos stays within bounds.
  photos_.erase(std::remove_if(photos_.begin(), photos_.end(), [](const Ref<SceneObject>& p) { return !p; }),
                photos_.end());
  // Room is made before the new photo is added: with 6 in the list the oldest goes, 5 remain and
  // the new one makes 6 again.
  while (photos_.size() >= kMostPhotos) {
    world().Destroy(photos_.front().get());
    photos_.erase(photos_.begin());
  }

  SceneObject* photo = world().CreateObject("Photo");
  auto* view = photo->AddComponent<SpriteView>();
  view->sprite = MakeImageSprite(photoTexture, rect.x, rect.y, rect.width, rect.height, {0.5f, 0.5f}, 100, "photo");
  view->sortingLayerName = "Default";
  view->sortingOrder = 1000;
  photos_.push_back(photo);
  // Off until the fall ends, so a second click cannot start another photo meanwhile.
  if (forClicking) forClicking->interactable = false;
  photo->SetPosition(ButtonWorldPoint());
  photo->SetLocalScale({0, 0, 0});
  MotionTween::Scale(*photo, 1, 1);
  Ref<ScreenRecorder> self(this);
  Ref<SceneObject> p(photo);
  // The callback may run after the recorder or the photo is gone, so it holds references to both
  // and tests them before use.
  MotionTween::MoveY(*photo, kLandingY, 0.5f).OnComplete([self, p] {
    if (!p) return;
    auto* shape = p->AddComponent<HitShape>();
    shape->shape = ShapeKind::Polygon;
    // Half of the sprite's size at the 100 pixels per unit given to MakeImageSprite: 1920x1080
    // gives 9.6 by 5.4, so the corners match the picture's edges around its centred pivot.
    // Changing that 100 means changing the 200 here.
    Vec2 half{self ? self->rect.width / 200.0f : 0.5f, self ? self->rect.height / 200.0f : 0.5f};
    shape->points = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    shape->MarkShapeChanged();
    auto* item = p->AddComponent<Interactable>();
    item->originalScale = {1, 1, 1};  // still growing; its own size is the whole picture
    if (self) item->arrayOfAreasToCollideWith = self->areasToCollideWith;
    if (self && self->forClicking) self->forClicking->interactable = true;
  });
}

}  // namespace ph
