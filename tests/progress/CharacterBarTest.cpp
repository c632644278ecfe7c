#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SpriteParts.h"
#include "platform/ui/Ui.h"
#include "progress/AchievementStarScript.h"
#include "progress/CharacterBarController.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// The room with a drawer under the camera as the rooms have it: a strip 20 × 3 with eight standing points
// 2.2 apart, the first three holding a character each, and its button at the bottom of the screen.
class CharacterBarTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    World& w = d.world;
    strip = w.CreateObject("CharacterBar", camera);
    strip->SetActive(false);
    strip->SetLocalPosition({0, -6.5f, 10});
    auto* view = strip->AddComponent<SpriteView>();
    view->sprite = Assets::Sprite(Svg("strip", 2000, 300, false));
    view->sortingLayerName = "Character_Layer";
    for (int i = 0; i < 8; ++i)
      w.CreateObject("Point " + std::to_string(i), strip)->SetLocalPosition({-7.7f + 2.2f * float(i), -0.74f, 0});
    for (int i = 0; i < 3; ++i) kids.push_back(Character("Kid " + std::to_string(i), Point(i)));

    SceneObject* canvas = w.CreateObject("DrawerTab");
    canvas->AddComponent<UiCanvas>()->unitPixels = 72;
    handle = w.CreateObject("Handle", canvas);
    handle->SetLocalPosition({0, 0.667f, 0});
    auto* rect = handle->AddComponent<UiRect>();
    rect->anchor = UiAnchor::Bottom;
    rect->size = {128, 96};
    handle->AddComponent<UiImage>();
    handle->AddComponent<UiButton>();

    bar = strip->AddComponent<CharacterBarController>();
    bar->isAutoGetStandingPoints = true;
    bar->characterPanelTransform = handle;
    bar->ButtonYPositionWithHiddenPanel = 0.667f;
    bar->ButtonYPositionWithShowingPanel = 3.667f;
    strip->SetActive(true);
    d.StepSeconds(0.9f);  // every room starts with it closing
  }

  SceneObject* Point(int i) const { return strip->GetChild(i); }

  // A character 0.6 × 2 standing at its origin.
  SceneObject* Character(const std::string& name, SceneObject* point) {
    SceneObject* c = d.world.CreateObject(name, point);
    c->tag = "Character";
    auto* v = c->AddComponent<SpriteView>();
    v->sprite = Assets::Sprite(Svg("kid", 60, 200));
    v->sortingLayerName = "Character_Layer";
    v->sortingOrder = 5;
    auto* s = c->AddComponent<HitShape>();
    s->size = {0.6f, 2};
    s->offset = {0, 1};
    c->AddComponent<Interactable>();
    return c;
  }

  void PressHandle() { d.Tap(handle->GetComponent<UiRect>()->ScreenCenter()); }
  void Open() {
    PressHandle();
    d.StepSeconds(0.85f);
  }
  // A finger on the character's middle carries it so that its feet end at `feet`.
  void Carry(SceneObject* c, Vec3 feet, int moves = 8) {
    Vec3 from = c->position() + Vec3{0, 1, 0};
    d.TouchDown(Screen(from));
    d.Step();
    for (int i = 1; i <= moves; ++i) {
      d.TouchMove(Screen(Vec3::Lerp(from, feet + Vec3{0, 1, 0}, float(i) / float(moves))));
      d.Step();
    }
  }
  void LetGo() {
    d.TouchUp(d.world.input.mousePosition().xy());
    d.Step();
  }
  float CameraY() const { return camera->position().y; }

  SceneObject* strip = nullptr;
  SceneObject* handle = nullptr;
  CharacterBarController* bar = nullptr;
  std::vector<SceneObject*> kids;
};

TEST_F(CharacterBarTest, EveryRoomStartsClosedWithTheCharactersShrunk) {
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_TRUE(bar->stop);
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_FLOAT_EQ(bar->panelHeight, 3);
  EXPECT_FLOAT_EQ(strip->position().y, -6.5f);  // its top edge just below the room
  EXPECT_FLOAT_EQ(CameraY(), 0);
  EXPECT_FLOAT_EQ(kids[0]->localScale().x, 0.1f);
  EXPECT_FALSE(kids[0]->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_EQ(bar->arrayOfStandingPoints.size(), 8u);
}

TEST_F(CharacterBarTest, OpensAndClosesInEightTenthsOfASecondMovingTheCameraByTheStripsHeight) {
  PressHandle();
  d.StepSeconds(0.4f);
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_LT(CameraY(), -0.5f);
  EXPECT_GT(CameraY(), -3);
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_FALSE(handle->GetComponent<UiButton>()->interactable);  // not while it moves
  d.StepSeconds(0.35f);
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  d.StepSeconds(0.1f);
  EXPECT_TRUE(bar->isCharacterPanelOpen);
  EXPECT_FALSE(bar->stop);
  EXPECT_FLOAT_EQ(CameraY(), -3);
  EXPECT_FLOAT_EQ(strip->localPosition().y, -3.5f);
  EXPECT_FLOAT_EQ(strip->position().y, -6.5f);  // camera and strip meet: the strip fills the view's bottom
  EXPECT_FLOAT_EQ(handle->localPosition().y, 3.667f);
  EXPECT_TRUE(handle->GetComponent<UiButton>()->interactable);
  EXPECT_FALSE(CameraController::stop);
  for (SceneObject* k : kids) {
    EXPECT_FLOAT_EQ(k->localScale().x, 0.7f);
    EXPECT_TRUE(k->GetComponent<Interactable>()->isAllowToDrag);
  }

  PressHandle();
  d.StepSeconds(0.75f);
  EXPECT_TRUE(strip->activeSelf());
  d.StepSeconds(0.1f);
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_FLOAT_EQ(CameraY(), 0);
  EXPECT_FLOAT_EQ(strip->localPosition().y, -6.5f);
  EXPECT_FLOAT_EQ(handle->localPosition().y, 0.667f);
  EXPECT_FLOAT_EQ(kids[1]->localScale().x, 0.1f);
  EXPECT_FALSE(kids[1]->GetComponent<Interactable>()->isAllowToDrag);
}

TEST_F(CharacterBarTest, ACharacterDraggedOutStaysInTheRoom) {
  Open();
  Carry(kids[0], {-7.7f, -2.5f, 0});  // straight up: over the strip it stays nearest its own point
  LetGo();
  Release();
  EXPECT_EQ(kids[0]->parent(), nullptr);
  EXPECT_EQ(Point(0)->childCount(), 0);
  EXPECT_EQ(kids[1]->parent(), Point(1));
  EXPECT_NEAR(kids[0]->position().x, -7.7, 0.01);
  EXPECT_NEAR(kids[0]->position().y, -2.5, 0.01);
  EXPECT_EQ(SpritePartsOf(*kids[0])[0].sortingLayerName[0], "Default");
}

TEST_F(CharacterBarTest, DraggedAlongTheDrawerTheOthersShiftToMakeRoomInAQuarterSecond) {
  Open();
  // From point 0 over point 1, then over point 2: each time the kid there moves one place to the free point.
  Carry(kids[0], Point(1)->position(), 4);
  EXPECT_EQ(kids[1]->parent(), Point(0));
  float x = kids[1]->localPosition().x;
  EXPECT_GT(x, 0.3f);  // still sliding from where it stood
  EXPECT_LT(x, 2.2f);
  for (int i = 1; i <= 4; ++i) {
    d.TouchMove(Screen(Vec3::Lerp(Point(1)->position(), Point(2)->position(), float(i) / 4) + Vec3{0, 1, 0}));
    d.Step();
  }
  EXPECT_EQ(kids[2]->parent(), Point(1));
  LetGo();
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr);  // the drawer took it: it is not also dropped in the room
  d.StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(kids[1]->localPosition().x, 0);
  EXPECT_FLOAT_EQ(kids[2]->localPosition().x, 0);
  EXPECT_EQ(kids[0]->parent(), Point(2));
  EXPECT_EQ(kids[0]->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(kids[0]->localScale(), (Vec3{0.7f, 0.7f, 1}));
  EXPECT_EQ(SpritePartsOf(*kids[0])[0].sortingLayerName[0], "Character_Layer");
  Release();
  EXPECT_EQ(kids[0]->parent(), Point(2));
}

TEST_F(CharacterBarTest, DroppedOnTheDrawerFromTheRoomItTakesTheNearestFreePoint) {
  Open();
  Carry(kids[0], {-7.7f, -2.5f, 0});  // straight up: over the strip it stays nearest its own point
  LetGo();
  Release();
  ASSERT_EQ(Point(0)->childCount(), 0);
  Carry(kids[0], Point(2)->position());
  LetGo();
  Release();
  EXPECT_EQ(kids[0]->parent(), Point(3));  // point 2 is taken; 3 is nearer than 0
  EXPECT_EQ(kids[1]->parent(), Point(1));
  EXPECT_EQ(kids[2]->parent(), Point(2));
  EXPECT_EQ(kids[0]->localScale(), (Vec3{0.7f, 0.7f, 1}));
}

TEST_F(CharacterBarTest, AFullDrawerTakesNobodyAndShiftsNobody) {
  for (int i = 3; i < 8; ++i) kids.push_back(Character("Kid " + std::to_string(i), Point(i)));
  SceneObject* visitor = Character("Visitor", nullptr);
  visitor->SetPosition({0, -2.5f, 0});
  Open();
  Carry(visitor, Point(4)->position());
  LetGo();
  Release();
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(Point(i)->childCount(), 1) << i;
    EXPECT_EQ(Point(i)->GetChild(0), kids[static_cast<size_t>(i)]);
  }
  EXPECT_FALSE(visitor->IsChildOf(strip));
}

TEST_F(CharacterBarTest, AFingerScrollsTheStripWithinItsRange) {
  Open();
  ASSERT_NEAR(bar->maximum_CameraX, 10 - 1280.0f / 720.0f * 5, 1e-4);
  ASSERT_NEAR(bar->minimum_CameraX, -bar->maximum_CameraX, 1e-4);
  struct Case {
    Vec3 from, to;
    float x;
  } cases[] = {
      {{4, -6, 0}, {5, -6, 0}, 1},                     // follows the finger
      {{4, -6, 0}, {9, -6, 0}, bar->maximum_CameraX},  // never past its end
      {{4, -6, 0}, {-8, -6, 0}, bar->minimum_CameraX},
      {{4, 0, 0}, {9, -6, 0}, 0},  // a touch that begins in the room is not a scroll
  };
  for (const Case& c : cases) {
    strip->SetLocalPosition({0, strip->localPosition().y, 10});
    DragItem(c.from, c.to, 6);
    Release();
    EXPECT_NEAR(strip->localPosition().x, c.x, 1e-3) << c.to.x;
  }
}

TEST_F(CharacterBarTest, ALockedCharacterStaysInTheDrawer) {
  auto* stars = camera->AddComponent<AchievementStarScript>();
  stars->charactersToUnlock.emplace_back(kids[2]);
  SceneObject* lock = d.world.CreateObject("Lock", kids[2]);
  lock->tag = "lock";
  d.Step();
  Open();
  EXPECT_TRUE(kids[1]->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_FALSE(kids[2]->GetComponent<Interactable>()->isAllowToDrag);
  Carry(kids[2], {2, -2.5f, 0});  // the finger scrolls the strip instead
  LetGo();
  Release();
  EXPECT_EQ(kids[2]->parent(), Point(2));
  EXPECT_EQ(kids[2]->localPosition(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace ph::test
