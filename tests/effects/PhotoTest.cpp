/*
 * Takes photos in the shipped rooms with the real SDL renderer and follows each picture from the
 * click to an item that can be dragged. Open must come first in a test, as it loads the room,
 * installs the renderer and finds the recorder and the button that Click uses. A photo begins
 * without an Interactable, gains one as it settles on the floor, and from then on can be put away
 * or give way to newer ones.
 */
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "effects/ScreenRecorder.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteView.h"
#include "platform/sdl/SdlGraphics.h"
#include "platform/ui/Ui.h"
#include "tests/activities/ActivityRoom.h"

namespace ph::test {
namespace {

// The camera button of every room, with the game's own off-screen rendering.
class PhotoTest : public ActivityRoom {
 protected:
  void Open(const std::string& room) {
    LoadRoom(room);
    graphics_ = std::make_unique<SdlGraphics>(d.world);
    Graphics::Install(graphics_.get());
    recorder = d.world.FindObjectOfType<ScreenRecorder>();
    ASSERT_NE(recorder, nullptr);
    button = Get<UiButton>("Photo Camera/Button");
  }
  // The renderer is uninstalled first, while graphics_ still owns it, so nothing can draw through
  // it as the room is taken down.
  void TearDown() override {
    Graphics::Install(nullptr);
    ActivityRoom::TearDown();
  }
  void Click() {
    float x, y, w, h;
    button->sceneObject().GetComponent<UiRect>()->ScreenRect(x, y, w, h);
    d.Tap({x + w / 2, y + h / 2});
  }

  std::unique_ptr<SdlGraphics> graphics_;
  ScreenRecorder* recorder = nullptr;
  UiButton* button = nullptr;
};

class EveryRoomPhotoTest : public PhotoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryRoomPhotoTest, TheCameraButtonFlashesAndDropsThePictureIntoTheRoomAsAnItem) {
  Open(GetParam());
  Click();
  EXPECT_EQ(Get<AnimationPlayer>("Photo Camera/Flash")->currentState(), "Flash");
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/camera_shutter.wav"), 1);
  ASSERT_EQ(recorder->photos().size(), 1u);
  SceneObject* photo = recorder->photos()[0].get();
  EXPECT_FALSE(button->interactable) << "one photo at a time";
  EXPECT_EQ(photo->GetComponent<Interactable>(), nullptr);
  // The button is not interactable yet, so this second click must add no photo.
  Click();
  EXPECT_EQ(recorder->photos().size(), 1u);

  Seconds(0.6f);
  EXPECT_TRUE(button->interactable);
  EXPECT_NEAR(photo->position().y, -2.42f, 1e-4);
  EXPECT_NE(photo->GetComponent<Interactable>(), nullptr);
  EXPECT_NE(photo->GetComponent<HitShape>(), nullptr);
  // The picture is what the camera saw: the room, not one plain colour.
  const Image& picture = *recorder->photoTexture;
  // Fixed at 384 by 216, which keeps the two pixels compared below inside the picture.
  ASSERT_EQ(picture.width, 384);
  ASSERT_EQ(picture.height, 216);
  EXPECT_NE(picture.GetPixel(20, 20), picture.GetPixel(200, 180));
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(photo->localScale().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoomPhotoTest,
                         ::testing::Values("3. Bedroom Scene", "4. Washroom Scene", "5. Kitchen Scene",
                                           "6. Lounge Scene", "7. Lawn Scene"));

TEST_F(PhotoTest, TwoPhotosAndOneGoesOntoTheShelfWhileTheOldestGiveWayPastSix) {
  Open("3. Bedroom Scene");
  Look(-3);
  Click();
  // Longer than the 0.6 s after which the button is found usable again above, so the next click
  // counts.
  Seconds(1.1f);
  Click();
  Seconds(1.1f);
  ASSERT_EQ(recorder->photos().size(), 2u);
  // Held as Ref, not as raw pointers: the first photo is destroyed later in the test, and its Ref
  // then tests false.
  Ref<SceneObject> first = recorder->photos()[0], second = recorder->photos()[1];
  // The two lie on each other; by the top left corner, clear of the toys lying on the floor in front.
  Vec3 at = second->GetComponent<HitShape>()->bounds().center + Vec3{-1.6f, 0.9f, 0};
  Down(at);
  SceneObject* photo = ItemMover::selectedItem.get();
  ASSERT_TRUE(photo == first.get() || photo == second.get());
  MoveTo({-7.6f, 3.3f, 0}, 10);
  Up(finger_);
  Seconds(0.6f);
  ASSERT_NE(photo->parent(), nullptr);
  // The photo hangs on a point of the shelf, so the shelf itself is two levels up.
  EXPECT_EQ(photo->parent()->parent(), Find("Shelf"));

  // Five more make 2 + 5 = 7 photos, one too many for six: the first goes and the second moves to
  // the front of the list.
  for (int i = 0; i < 5; ++i) {
    Click();
    Seconds(1.1f);
  }
  d.Step();
  EXPECT_EQ(recorder->photos().size(), ScreenRecorder::kMostPhotos);
  EXPECT_FALSE(first) << "the oldest gave way, destroyed";
  EXPECT_EQ(recorder->photos()[0], second);
}

}  // namespace
}  // namespace ph::test
