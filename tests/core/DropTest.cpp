/*
 * These tests follow an item from its release to its resting place: a free point of an area that
 * accepts it, the floor, or its start. DragItem carries the item and lifts the finger, the 0.06 s
 * step that often follows outlasts the release delay so that the drop has been decided, and longer
 * steps let the move, fall or shrinking finish. Accept() has to link the item to an area first,
 * since an unlisted area is passed over. A point counts as taken when it has a child.
 */
#include "platform/anim/AnimationPlayer.h"
#include "platform/render/Assets.h"
#include "tests/core/RoomFixture.h"

namespace ph::test {
namespace {

class DropTest : public RoomFixture {};

TEST_F(DropTest, ItemGoesToTheNearestFreePointAndThePlacedEventFollowsTheMove) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 3, 1.0f);  // points at x = -1, 0, 1
  shelf->arrayOfObjectPlacedSounds = {Sound("place.wav"), Sound("place2.wav")};
  d.world.CreateObject("Occupant", shelf->arrayOfPoints[0].get());
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  Accept(cup, shelf);
  std::vector<SceneObject*> placed;
  shelf->OnObjectPlaced.Add([&](SceneObject* p) { placed.push_back(p); });
  d.Step();
  // Released at x = 0.7: point 1 is 0.7 away, point 2 is 0.3 away.
  DragItem({-3, -2.8f, 0}, {0.7f, 1.2f, 0});
  d.StepSeconds(0.06f);
  SceneObject* point2 = shelf->arrayOfPoints[2].get();
  EXPECT_EQ(cup->parent(), point2);
  EXPECT_TRUE(placed.empty());  // not before the 0.25 s move ends
  // Either of the two sounds may be chosen, so the sum is checked: one play for one placement.
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/place.wav") + d.sound.Count("oneshot", "sounds/place2.wav"), 1);
  d.StepSeconds(0.25f);
  ASSERT_EQ(placed.size(), 1u);
  // The event hands over the point the item landed on, not the item or the area.
  EXPECT_EQ(placed[0], point2);
  EXPECT_NEAR(cup->position().x, point2->position().x, 1e-4);
  EXPECT_NEAR(cup->position().y, point2->position().y, 1e-4);
  EXPECT_TRUE(d.log.Contains("Object is dragged inside an area"));
  EXPECT_EQ(cup->GetComponent<Interactable>()->lastInteractedWithObject.get(), &shelf->sceneObject());
}

// With both points taken the shelf gives no place, so the drop goes on to what lies below instead
// of leaving the cup in the air.
TEST_F(DropTest, AFullShelfIsIgnoredAndTheItemFallsToTheFloor) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 2);
  for (auto& p : shelf->arrayOfPoints) d.world.CreateObject("Taken", p.get());
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  Accept(cup, shelf);
  d.Step();
  DragItem({-3, -2.8f, 0}, {0, 1.2f, 0});
  d.StepSeconds(0.06f);
  EXPECT_EQ(cup->parent(), nullptr);
  d.StepSeconds(0.5f);
  EXPECT_NEAR(cup->position().y, -2, 1e-4);  // the floor's line
  // Depth at y = -2 is 500 + 200 = 700, and 700 * 35 = 24500.
  EXPECT_EQ(cup->GetComponent<SpriteView>()->sortingOrder, (500 + 200) * 35);
  EXPECT_EQ(cup->GetComponent<SpriteView>()->sortingLayerName, "Default");
}

// The shelf is never passed to Accept(), and its Ground tag must not make it count as floor: the
// cup falls past it to y = -2.
TEST_F(DropTest, AShelfThatDoesNotListTheItemIsIgnoredEvenWhenTaggedGround) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 2);
  shelf->sceneObject().tag = "Ground";
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  d.Step();
  DragItem({-3, -2.8f, 0}, {0, 1.2f, 0});
  d.StepSeconds(0.6f);
  EXPECT_EQ(cup->parent(), nullptr);
  EXPECT_NEAR(cup->position().y, -2, 1e-4);
}

TEST_F(DropTest, OnTheFloorItStaysWhereReleased) {
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  d.Step();
  DragItem({-3, -2.8f, 0}, {2, -3.8f, 0});
  d.StepSeconds(0.06f);
  Vec3 p = cup->position();
  EXPECT_NEAR(p.x, 2, 1e-3);
  EXPECT_NEAR(p.y, -4, 1e-3);
  // Computed from the actual position because the depth is truncated: a y of -3.9999 instead of -4
  // would give 899, not 900.
  EXPECT_EQ(cup->GetComponent<SpriteView>()->sortingOrder, Interactable::DepthValue(p.y) * 35);
  d.StepSeconds(0.6f);
  // The release at y = -4 is already below the floor's line at -2, so no fall follows.
  EXPECT_EQ(cup->position(), p);
}

// The checks bracket the fall: just begun after 0.06 s, still above the floor after 0.36 s, landed
// after 0.61 s.
TEST_F(DropTest, InMidAirItFallsInHalfASecondOrGoesHomeWithNothingBelow) {
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  d.Step();
  DragItem({-3, -2.8f, 0}, {1, 2, 0});
  d.StepSeconds(0.06f);
  EXPECT_GT(cup->position().y, 1.0f);
  EXPECT_EQ(cup->GetComponent<SpriteView>()->sortingLayerName, "Default_Layer");  // until it lands
  d.StepSeconds(0.3f);
  EXPECT_GT(cup->position().y, -2);
  d.StepSeconds(0.25f);
  EXPECT_NEAR(cup->position().y, -2, 1e-4);
  EXPECT_EQ(cup->GetComponent<SpriteView>()->sortingLayerName, "Default");

  DragItem({1, -1.8f, 0}, {12, 2, 0});  // beyond the floor's end: nothing below
  d.StepSeconds(0.06f);
  // Going home is immediate, with no move to wait for, and it also restores the starting scale.
  EXPECT_EQ(cup->position(), Vec3(-3, -3, 0));
  EXPECT_EQ(cup->localScale(), Vec3(1, 1, 1));
}

TEST_F(DropTest, OnAWorldSpaceAreaItTakesTheSizeAndOrderOfWhereItLandsNeverBehindTheArea) {
  // A rug on the floor whose one point is at y = -3.5; items released over it, low and high.
  PlacingObjectData* rug = AddArea("Rug", {0, -3.5f, 0}, {3, 1}, 1);
  rug->isToUseWorldSpace = true;
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  Accept(cup, rug);
  d.Step();
  // At y = -3.5 the depth is 850, so the order is 850 * 35 = 29750. A reference sprite at 40000
  // lies above that, which is why the last case expects 40001, one in front of the rug.
  const int depthOrder = Interactable::DepthValue(-3.5f) * 35;
  struct Case {
    float releaseY;
    int rugOrder;  // the rug's own sprite, its reference; 0: no reference
    int expectedOrder;
  } cases[] = {{-3.3f, 0, depthOrder}, {1, 0, depthOrder}, {4.9f, 0, depthOrder}, {4.9f, 40000, 40001}};
  for (const auto& c : cases) {
    // The reference stays on the rug once added, so the case that needs it has to come last.
    if (c.rugOrder) {
      auto* view = rug->sceneObject().AddComponent<SpriteView>();
      view->sortingOrder = c.rugOrder;
      rug->objectForReference_SP = view;
    }
    // The cup starts each round where the last one left it, so the touch aims at the middle of its
    // sprite rather than a fixed place.
    Vec3 at = cup->GetComponent<SpriteView>()->bounds().center;
    DragItem(at, {0.1f, c.releaseY, 0});
    d.StepSeconds(0.6f);
    SCOPED_TRACE("released at y = " + std::to_string(c.releaseY));
    EXPECT_EQ(cup->parent(), rug->arrayOfPoints[0].get());
    EXPECT_NEAR(cup->position().y, -3.5f, 1e-4);
    EXPECT_NEAR(cup->localScale().x, 1.0f, 1e-5);  // the depth scale at -3.5, not at the release height
    EXPECT_EQ(cup->GetComponent<SpriteView>()->sortingOrder, c.expectedOrder);
  }
}

// The bin first takes the paper as a child of its point and shrinks it. About a third of a second
// after the lift the placed event has fired once, and the paper is back at its start, unparented
// and at full size.
TEST_F(DropTest, TheBinTakesTheItemThenItReappearsAtItsStart) {
  PlacingObjectData* bin = AddArea("Bin", {3, -3, 0}, {1, 1}, 1);
  bin->isTouchedObjectReset = true;
  int placed = 0;
  bin->OnObjectPlaced.Add([&](SceneObject*) { ++placed; });
  SceneObject* paper = AddItem("Paper", {-3, -3, 0});
  Accept(paper, bin);
  d.Step();
  DragItem({-3, -2.8f, 0}, {3, -2.8f, 0});
  d.StepSeconds(0.06f);
  EXPECT_EQ(paper->parent(), bin->arrayOfPoints[0].get());
  d.StepSeconds(0.15f);
  EXPECT_LT(paper->localScale().x, 0.8f);  // shrinking
  d.StepSeconds(0.12f);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(paper->parent(), nullptr);
  EXPECT_EQ(paper->position(), Vec3(-3, -3, 0));
  EXPECT_EQ(paper->localScale(), Vec3(1, 1, 1));
}

// With animationToTrigger set there is no 0.25 s move: the box is at the point's origin by the
// first check, the stand plays the clip, and the placed event stays silent even after another half
// second.
TEST_F(DropTest, AnItemThatTriggersAnAnimationSitsOnThePointAtOnceWithoutAPlacedEvent) {
  PlacingObjectData* stand = AddArea("Stand", {2, 1, 0}, {1, 1}, 1);
  auto* standAnim = stand->sceneObject().AddComponent<AnimationPlayer>();
  standAnim->clips = {Assets::Animation("Idle"), Assets::Animation("Spin")};
  int placed = 0;
  stand->OnObjectPlaced.Add([&](SceneObject*) { ++placed; });
  SceneObject* box = AddItem("MusicBox", {-3, -3, 0});
  box->GetComponent<Interactable>()->animationToTrigger = Assets::Animation("Spin");
  Accept(box, stand);
  d.Step();
  DragItem({-3, -2.8f, 0}, {2.2f, 0.9f, 0});
  d.StepSeconds(0.06f);
  EXPECT_EQ(box->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(standAnim->currentState(), "Spin");
  d.StepSeconds(0.5f);
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(box->localPosition(), Vec3(0, 0, 0));

  // Picking it up again puts the stand back to its resting state.
  DragItem({2, 1.2f, 0}, {-2, -3, 0});
  EXPECT_EQ(standAnim->currentState(), "Idle");
}

// InteractedWith() is called directly, with no drag before it. The cup's own point has a child,
// the cup itself, and must still count as available or the cup would be sent elsewhere.
TEST_F(DropTest, ARestoredItemOnItsPointStaysThere) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 2, 1.0f);
  SceneObject* cup = AddItem("Cup", {0, 0, 0});
  Accept(cup, shelf);
  cup->SetParent(shelf->arrayOfPoints[1].get(), false);
  d.Step();
  cup->GetComponent<Interactable>()->InteractedWith();
  d.StepSeconds(0.3f);
  EXPECT_EQ(cup->parent(), shelf->arrayOfPoints[1].get());
}

TEST_F(DropTest, ABoxFreezesItsBodyWhenItLands) {
  SceneObject* box = AddItem("Crate", {-3, -3, 0});
  box->tag = "box";
  auto* body = box->AddComponent<Body2D>();
  // Without gravity on the body, the drop's own fall is what brings the crate down.
  body->gravityScale = 0;
  d.Step();
  DragItem({-3, -2.8f, 0}, {1, 2, 0});
  d.StepSeconds(0.3f);
  // The half-second fall is still running, and freezing now would be too early.
  EXPECT_FALSE(body->freezePositionX);
  d.StepSeconds(0.4f);
  EXPECT_TRUE(body->freezePositionX && body->freezePositionY && body->freezeRotation);
}

// The rug accepts the cup both times and lies under both releases, so the flag alone decides
// between rug and floor.
TEST_F(DropTest, DropPointLooksForGroundOnlyWhenAskedTo) {
  PlacingObjectData* rug = AddArea("Rug", {0, -3, 0}, {3, 1}, 0);
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  Accept(cup, rug);
  cup->GetComponent<Interactable>()->DetectOnlyGroundWithinSomething = true;
  d.Step();
  DragItem({-3, -2.8f, 0}, {0.5f, -3, 0});
  d.StepSeconds(0.06f);
  EXPECT_EQ(cup->parent(), nullptr);  // the rug is not looked at; the floor is found

  cup->GetComponent<Interactable>()->DetectOnlyGroundWithinSomething = false;
  DragItem({0.5f, -3, 0}, {0.2f, -3, 0});
  d.StepSeconds(0.06f);
  EXPECT_EQ(cup->parent(), &rug->sceneObject());  // an area without points: it stays inside it
}

TEST_F(DropTest, NearestPointScores) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 3, 1.0f);
  SceneObject* cup = AddItem("Cup", {0.9f, 1, 0});
  Accept(cup, shelf);
  auto* it = cup->GetComponent<Interactable>();
  d.Step();
  // The argument is an index into the item's list of accepted areas, and the result is an index
  // into that area's points. From x = 0.9, point 2 at x = 1 is nearest.
  EXPECT_EQ(it->FindNearestAvailableChildPointInArea(0), 2);
  d.world.CreateObject("x", shelf->arrayOfPoints[2].get());
  EXPECT_EQ(it->FindNearestAvailableChildPointInArea(0), 1);
  // Point 0 is the farthest, at x = -1, and point 1 is free, yet the current parent wins.
  cup->SetParent(shelf->arrayOfPoints[0].get());  // its own point beats every free one
  EXPECT_EQ(it->FindNearestAvailableChildPointInArea(0), 0);
  // The cup must leave point 0 first, or its own point would still be returned.
  cup->SetParent(nullptr);
  d.world.CreateObject("y", shelf->arrayOfPoints[1].get());
  d.world.CreateObject("z", shelf->arrayOfPoints[0].get());
  EXPECT_EQ(it->FindNearestAvailableChildPointInArea(0), -1);
  EXPECT_EQ(it->FindNearestAvailableChildPointInArea(5), -1);  // no such area
}

}  // namespace
}  // namespace ph::test
