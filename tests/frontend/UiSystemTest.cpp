/*
 * Drives a canvas in a headless world with touches and mouse moves, and checks which element is
 * hit, clicked or selected and what the scene underneath gets to see. Input given to the driver
 * takes effect when Step runs the frame, while HitTest answers at once from the present layout.
 * Points are in screen pixels from the bottom left, so a positive y offset from Centre is up; the
 * draw list counts y downwards instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/FrameCollector.h"
#include "platform/ui/Ui.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

// A 1280 x 720 screen with a canvas at its reference size, so reference pixels are screen pixels.
class UiSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is shared by the whole process, so entries from an earlier test would otherwise
    // be counted here.
    Journal().clear();
    SceneObject* cam = d.world.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    canvasObject = d.world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<UiCanvas>();
  }
  // An element centred at `at` (screen pixels from the centre) of `size`.
  SceneObject* Element(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = d.world.CreateObject(name, parent ? parent : canvasObject);
    o->SetLocalPosition({at.x, at.y, 0});
    o->AddComponent<UiRect>()->size = size;
    return o;
  }
  UiButton* Button(const std::string& name, Vec2 at, int* clicks) {
    SceneObject* o = Element(name, at, {200, 80});
    o->AddComponent<UiImage>();
    auto* b = o->AddComponent<UiButton>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  static Vec2 Centre(Vec2 offset = {}) { return {640 + offset.x, 360 + offset.y}; }

  HeadlessDriver d;
  SceneObject* canvasObject = nullptr;
  UiCanvas* canvas = nullptr;
};

TEST_F(UiSystemTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  int clicks = 0, other = 0;
  UiButton* b = Button("Play", {0, 0}, &clicks);
  Button("Other", {400, 0}, &other);
  struct Case {
    const char* what;
    Vec2 down, up;
    bool interactable;
    int expected;
  } cases[] = {
      {"tap on it", Centre(), Centre({90, 30}), true, 1},
      {"released outside", Centre(), Centre({300, 0}), true, 0},
      {"pressed outside, released on it", Centre({300, 0}), Centre(), true, 0},
      {"pressed on another button, released on it", Centre({400, 0}), Centre(), true, 0},
      {"not interactable", Centre(), Centre(), false, 0},
  };
  for (const auto& c : cases) {
    clicks = 0;
    b->interactable = c.interactable;
    // Press, move and release get a frame each. Play spans 100 pixels sideways and 40 up and down
    // from the centre, so a release at (90, 30) still lands on it.
    d.TouchDown(c.down);
    d.Step();
    d.TouchMove(c.up);
    d.Step();
    d.TouchUp(c.up);
    d.Step();
    d.Step();
    EXPECT_EQ(clicks, c.expected) << c.what;
  }
  // Never reset in the loop, so this covers the five cases together.
  EXPECT_EQ(other, 0);
  b->interactable = true;
  d.MouseDown(Centre());
  d.Step();
  EXPECT_TRUE(b->isPressed());
  d.MouseMove(Centre({300, 0}));
  d.Step();
  EXPECT_FALSE(b->isPressed()) << "the pressed look follows the pointer";
  // Coming back before the release is enough for a click; leaving only drops the pressed look.
  // `clicks` is still 0 here, left by the last case.
  d.MouseMove(Centre());
  d.Step();
  d.MouseUp(Centre());
  d.Step();
  EXPECT_EQ(clicks, 1) << "the mouse clicks too";
  EXPECT_FALSE(b->isPressed());
}

TEST_F(UiSystemTest, ClickHandlersRunBeforeTheFrameBehaviours) {
  int clicks = 0;
  Button("Play", {0, 0}, &clicks);
  SceneObject* o = d.world.CreateObject("watcher");
  auto* p = o->AddComponent<Probe>();
  // -1 means no release was seen at all, 0 that the behaviour ran before the click handler.
  int clicksSeenInFrame = -1;
  p->onFrame = [&](Probe&) {
    if (d.world.input.GetMouseButtonUp()) clicksSeenInFrame = clicks;
  };
  d.Tap(Centre());
  EXPECT_EQ(clicksSeenInFrame, 1);
}

TEST_F(UiSystemTest, PointerOverTheInterfaceCountsOnlyElementsThatCatchTouches) {
  SceneObject* picture = Element("Picture", {-300, 0}, {100, 100});
  auto* image = picture->AddComponent<UiImage>();
  SceneObject* label = Element("Label", {300, 0}, {100, 100});
  auto* text = label->AddComponent<UiText>();
  text->text = "hello";
  struct Case {
    const char* what;
    Vec2 at;
    std::function<void()> change;
    bool over;
  } cases[] = {
      {"an image", Centre({-300, 0}), [] {}, true},
      {"beside it", Centre({-360, 0}), [] {}, false},
      {"a label that does not catch touches", Centre({300, 0}), [] {}, false},
      {"a label that does", Centre({300, 0}), [&] { text->catchesTouches = true; }, true},
      {"an image that does not", Centre({-300, 0}), [&] { image->catchesTouches = false; }, false},
      {"a disabled image", Centre({-300, 0}), [&] { image->catchesTouches = true, image->SetEnabled(false); }, false},
      {"an inactive canvas", Centre({300, 0}), [&] { canvasObject->SetActive(false); }, false},
  };
  // The changes add up from case to case: the label keeps catching touches once switched on, so in
  // the last case only the inactive canvas can explain the miss.
  for (const auto& c : cases) {
    c.change();
    d.MouseMove(c.at);
    d.Step();
    EXPECT_EQ(d.world.input.IsPointerOverUi(), c.over) << c.what;
    EXPECT_EQ(d.ui.IsPointerOverUi(), c.over) << c.what;
  }
}

TEST_F(UiSystemTest, ATouchThatBeginsOnTheInterfaceDoesNotReachTheSceneBelow) {
  int clicks = 0;
  Button("Play", {0, 0}, &clicks);
  SceneObject* item = d.world.CreateObject("Item");
  // 4 units at 72 pixels reach 144 pixels from the centre, so the tap 100 above it clears the
  // button's 40 and still hits the item.
  item->AddComponent<HitShape>()->size = {4, 4};
  item->AddComponent<Probe>()->label = "item";
  d.Step();
  auto downs = [] {
    auto j = JournalOf("item");
    return std::count(j.begin(), j.end(), "PointerDown");
  };
  d.Tap(Centre());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs(), 0);
  d.Tap(Centre({0, 100}));  // beside the button, still on the item
  EXPECT_EQ(downs(), 1);
}

TEST_F(UiSystemTest, TheTopElementIsTheLastDrawn) {
  int under = 0, over = 0, otherCanvas = 0;
  Button("Under", {0, 0}, &under);
  Button("Over", {50, 0}, &over);
  // Under spans x from -100 to 100 and Over from -50 to 150, so 20 lies on both.
  EXPECT_EQ(d.ui.HitTest(Centre({20, 0}))->name, "Over") << "later sibling";
  d.Tap(Centre({20, 0}));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);

  SceneObject* top = d.world.CreateObject("Top Canvas");
  top->AddComponent<UiCanvas>()->sortingOrder = 5;
  SceneObject* o = d.world.CreateObject("Cover", top);
  o->AddComponent<UiRect>()->size = {200, 200};
  o->AddComponent<UiButton>()->onClick.Add([&] { ++otherCanvas; });
  canvasObject->SetSiblingIndex(1);  // scene order alone would put the first canvas on top
  d.Tap(Centre({20, 0}));
  EXPECT_EQ(otherCanvas, 1) << "the canvas with the higher sorting order";
  EXPECT_EQ(over, 1);
  top->GetComponent<UiCanvas>()->sortingOrder = -5;
  d.Tap(Centre({20, 0}));
  EXPECT_EQ(over, 2);
}

TEST_F(UiSystemTest, APressedButtonStaysSelectedUntilAPressLandsElsewhere) {
  int clicks = 0;
  UiButton* b = Button("Play", {0, 0}, &clicks);
  EXPECT_FALSE(d.world.input.IsUiElementSelected());
  d.Tap(Centre());
  EXPECT_TRUE(d.world.input.IsUiElementSelected());
  EXPECT_EQ(d.ui.selected(), &b->sceneObject());
  d.MouseMove(Centre({0, 250}));
  d.Step();
  EXPECT_TRUE(d.world.input.IsUiElementSelected()) << "moving does not deselect";
  d.Tap(Centre({0, 250}));
  EXPECT_FALSE(d.world.input.IsUiElementSelected());
  d.Tap(Centre());
  // No Step follows: the selection is checked against the active state when asked, not at the next
  // frame.
  b->sceneObject().SetActive(false);
  EXPECT_FALSE(d.world.input.IsUiElementSelected()) << "an inactive element is not selected";
}

TEST_F(UiSystemTest, ElementsFollowAnchorsScaleAndTheirParents) {
  canvas->referenceWidth = 640;
  canvas->referenceHeight = 360;  // twice as large on the 1280 x 720 screen
  SceneObject* corner = Element("Corner", {-50, -50}, {100, 100});
  corner->GetComponent<UiRect>()->anchor = UiAnchor::TopRight;
  corner->AddComponent<UiImage>();
  // Scaled by 2, Corner's centre is 100 pixels in from the top right and it is 200 wide, so it
  // begins at x = 1080; the next probe at 1070 just misses it.
  EXPECT_EQ(d.ui.HitTest({1280 - 100, 720 - 100}), corner);
  EXPECT_EQ(d.ui.HitTest({1280 - 210, 720 - 100}), nullptr);
  SceneObject* child = Element("Child", {-120, 0}, {40, 40}, corner);
  child->GetComponent<UiRect>()->anchor = UiAnchor::TopRight;
  child->AddComponent<UiImage>();
  // The child's offset is taken from its parent's centre, in spite of the anchor: 1180 - 240 =
  // 940. Measured from the parent's top right corner it would be centred at (1040, 720), and this
  // point would miss it.
  EXPECT_EQ(d.ui.HitTest({1280 - 100 - 240, 720 - 100}), child);
}

TEST_F(UiSystemTest, PositionsInUnitsAndTurnedElementsDrawTurnedAboutTheirCentre) {
  canvas->unitPixels = 72;  // a 720-high canvas measured as a camera of half-height 5 measures the world
  SceneObject* play = Element("Play", {0, 1.25f}, {200, 100});
  play->AddComponent<UiImage>();
  // Only the position is in units: 1.25 * 72 = 90 pixels up, while the height stays 100 pixels.
  // Play thus covers 40 to 140 above the centre, with 135 inside and 30 outside.
  EXPECT_EQ(d.ui.HitTest(Centre({0, 90 + 45})), play);
  EXPECT_EQ(d.ui.HitTest(Centre({0, 30})), nullptr);
  play->SetLocalEulerAngles({0, 0, 90});
  DrawList list;
  CollectFrame(d.world, list);
  auto mine = list.CommandsOf(play->GetComponent<UiImage>());
  ASSERT_EQ(mine.size(), 1u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  const DrawCommand& c = list.commands[mine[0]];
  // The command's vertices are a slice of the shared list; their smallest and largest coordinates
  // give the drawn bounds.
  for (uint32_t i = c.first; i < c.first + c.count; ++i) {
    Vec2 p = list.vertices[i].position;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // A quarter turn: 100 wide and 200 high, about the same centre (y runs down in the draw list).
  EXPECT_NEAR(maxX - minX, 100, 0.01);
  EXPECT_NEAR(maxY - minY, 200, 0.01);
  EXPECT_NEAR((minX + maxX) / 2, 640, 0.01);
  EXPECT_NEAR((minY + maxY) / 2, 360 - 90, 0.01);
  // 90 sideways is inside the unturned half width of 100 but outside the turned one of 50, so only
  // the unturned rectangle can give this hit.
  EXPECT_EQ(d.ui.HitTest(Centre({90, 90})), play) << "hit where its unturned rectangle is";
}

}  // namespace
}  // namespace ph::test
