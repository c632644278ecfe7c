#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Image.h"
#include "platform/assets/SoundClip.h"
#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Ui.h"

namespace ph {

// The room photo, on the object that carries the scene camera. A click of the camera button flashes the
// screen, renders what the camera sees into a picture in memory and drops it out of the button into the
// room, where it becomes an ordinary item to drag. Nothing is written to storage. The button stays off until
// the photo has landed. At most kMostPhotos photos stay in the room: a new one takes the place of the oldest.
class ScreenRecorder : public Behaviour {
  PH_COMPONENT_TYPE(ScreenRecorder)
 public:
  enum class Format { RAW, JPG, PNG, PPM };
  struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  static constexpr size_t kMostPhotos = 6;

  int captureWidth = 1920;
  int captureHeight = 1080;
  std::vector<Ref<SceneObject>> hideGameObjects;
  bool optimizeForManyScreenshots = true;
  Format format = Format::PPM;
  std::string folder;
  PixelRect rect;
  std::shared_ptr<Image> renderTexture;
  std::shared_ptr<Image> screenShot;
  int counter = 0;
  bool captureScreenshot = false;
  bool captureVideo = false;
  SoundClipRef CameraPicClickSound;
  Ref<Camera> myCamera;
  std::shared_ptr<Image> photoTexture;
  Ref<UiButton> forClicking;
  Ref<SceneObject> Flash;
  // Where a photo may be put down (shelves, tables), as an item's own list.
  std::vector<Ref<HitShape>> areasToCollideWith;

  void OnStarted() override;
  void OnDestroyed() override;

  // The click of the camera button.
  void TakePhoto();
  // The photos in the room, oldest first.
  const std::vector<Ref<SceneObject>>& photos() const { return photos_; }

 private:
  void DropPhoto();
  Vec3 ButtonWorldPoint() const;
  std::vector<Ref<SceneObject>> photos_;
};

}  // namespace ph
