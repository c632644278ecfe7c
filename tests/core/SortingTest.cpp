/*
 * Checks how an item's place in the room sets its draw order and size, and what an item without
 * sprites, a looping item and a reset do. ChangeMySortingOrderAccordingToWorld turns the height
 * into an order through DepthValue, then shifts all sprite parts by one amount so that they keep
 * their layering. ChangeMyScaleAccordingToWorld takes the scale from the same height. Orders are
 * kept within the range of int even for extreme positions.
 */
#include <limits>

#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

class SortingTest : public RoomFixture {};

TEST_F(SortingTest, PartsShiftTogetherAndKeepTheirLayering) {
  SceneObject* item = AddItem("Toy", {0, 0, 0}, 3);
  SceneObject* part = d.world.CreateObject("Part", item);
  part->AddComponent<SpriteView>()->sortingOrder = 5;
  SceneObject* skin = d.world.CreateObject("Skin", part);
  skin->SetActive(false);  // inactive parts count too
  skin->AddComponent<SkinnedSpriteView>()->sortingOrder = 4;
  auto* it = item->GetComponent<Interactable>();
  EXPECT_EQ(it->GetLowesetSortingOrder(), 3);
  EXPECT_EQ(it->GetHighestSortingOrder(), 5);
  // The lowest part goes from 3 to 10, a shift of 7, so 5 becomes 12 and 4 becomes 11.
  it->ChangeMySortingOrderAccordingToPlace(10, "Default");
  EXPECT_EQ(item->GetComponent<SpriteView>()->sortingOrder, 10);
  EXPECT_EQ(part->GetComponent<SpriteView>()->sortingOrder, 12);
  EXPECT_EQ(skin->GetComponent<SkinnedSpriteView>()->sortingOrder, 11);
  EXPECT_EQ(skin->GetComponent<SkinnedSpriteView>()->sortingLayerName, "Default");
}

// The height times 100 is cut to a whole number, taken from 500, and multiplied by 35. For y =
// -1.234 that is 500 + 123 = 623 and 21805. Both 0.009 and -0.009 cut to 0 and give 17500;
// rounding down would set them apart.
TEST_F(SortingTest, DepthRuleTruncatesTowardsZero) {
  // The expected orders rest on this height: 5.0 * 100 is the 500 in the depth.
  ASSERT_FLOAT_EQ(MainScript::maxHeightFromCenter, 5.0f);
  struct Case {
    float y;
    int order;
  } cases[] = {{5.0f, 0}, {-1.234f, 21805}, {0.009f, 17500}, {-0.009f, 17500}, {4.999f, 35}, {-2.0f, 24500}};
  for (const auto& c : cases) {
    SceneObject* item = AddItem("Item", {0, c.y, 0}, 7);
    SceneObject* part = d.world.CreateObject("Part", item);
    part->AddComponent<SpriteView>()->sortingOrder = 9;
    item->GetComponent<Interactable>()->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(item->GetComponent<SpriteView>()->sortingOrder, c.order) << "y = " << c.y;
    EXPECT_EQ(part->GetComponent<SpriteView>()->sortingOrder, c.order + 2) << "y = " << c.y;
    d.world.DestroyImmediate(item);
  }
}

TEST_F(SortingTest, DepthRuleSaturatesForPlacesFarOffOrNoNumberAtAll) {
  // Not a number counts as height 0.
  EXPECT_EQ(Interactable::DepthValue(std::numeric_limits<float>::quiet_NaN()), 500);
  // 500 - 1000000000 is negative; the result is its size without the sign.
  EXPECT_EQ(Interactable::DepthValue(1e7f), 999999500);
  EXPECT_EQ(Interactable::DepthValue(-1e30f), std::numeric_limits<int>::max());
  struct Case {
    float y;
    int base;  // the order the item's lowest part gets
  } cases[] = {{-1e6f, std::numeric_limits<int>::max()},
               {std::numeric_limits<float>::quiet_NaN(), 500 * 35},
               {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()}};
  for (const auto& c : cases) {
    // The two parts lie as far apart as int allows, so the gap between them overflows unless the
    // shift is done in a wider type or clamped. The upper part must end at the maximum in all
    // cases.
    SceneObject* item = AddItem("Item", {0, 0, 0}, std::numeric_limits<int>::min());
    SceneObject* part = d.world.CreateObject("Part", item);
    part->AddComponent<SpriteView>()->sortingOrder = std::numeric_limits<int>::max();
    item->SetPosition({0, c.y, 0});
    item->GetComponent<Interactable>()->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(item->GetComponent<SpriteView>()->sortingOrder, c.base) << c.y;
    EXPECT_EQ(part->GetComponent<SpriteView>()->sortingOrder, std::numeric_limits<int>::max()) << c.y;
    d.world.DestroyImmediate(item);
  }
}

// The scale is 0.4 from y = 0 upwards and 1.0 from -2 downwards, with a straight line between: y =
// -1 is halfway, 0.4 + 0.6 / 2 = 0.7.
TEST_F(SortingTest, DepthScalingByHeight) {
  struct Case {
    float y, scale;
  } cases[] = {{0.5f, 0.4f}, {0, 0.4f}, {-1, 0.7f}, {-2, 1.0f}, {-3, 1.0f}};
  SceneObject* o = d.world.CreateObject("Thing");
  for (const auto& c : cases) {
    o->SetPosition({1, c.y, 0});
    mover->ChangeMyScaleAccordingToWorld(o);
    EXPECT_NEAR(o->localScale().x, c.scale, 1e-5) << c.y;
    EXPECT_EQ(o->localScale().x, o->localScale().y);
    EXPECT_EQ(o->localScale().x, o->localScale().z);
  }
  mover->TopYLimit = 3;  // cancels out of the formula
  o->SetPosition({1, -1, 0});
  mover->ChangeMyScaleAccordingToWorld(o);
  EXPECT_NEAR(o->localScale().x, 0.7f, 1e-5);
}

TEST_F(SortingTest, AnItemWithoutSpritePartsHasOrderZeroAndIsLeftAlone) {
  SceneObject* o = d.world.CreateObject("Ghost");
  o->SetPosition({0, -3, 0});
  auto* shape = o->AddComponent<HitShape>();
  shape->size = {0.5f, 0.5f};
  auto* it = o->AddComponent<Interactable>();
  d.Step();
  EXPECT_EQ(it->GetLowesetSortingOrder(), 0);
  EXPECT_EQ(it->GetHighestSortingOrder(), 0);
  // The hit shape stands in for the missing sprite: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(it->boundsArea, 0.25f);  // nothing drawn to measure
  it->ChangeMySortingOrderAccordingToWorld();
  it->InteractedWith();  // on the floor: settles without a sprite to sort
  EXPECT_EQ(o->position().y, -3);
  DragItem({0, -2.8f, 0}, {2, -3.5f, 0});  // and it can be dragged like any item
  Release();
  EXPECT_NEAR(o->position().x, 2, 0.05);
}

TEST_F(SortingTest, LoopTypeItemUsesTheFirstPlayerOfItsObject) {
  SceneObject* o = AddItem("Radio", {0, -3, 0});
  auto* first = o->AddComponent<SoundPlayer>();
  auto* it = o->GetComponent<Interactable>();
  it->isLoopType = true;
  it->arrayOfObjectPlacedSounds = {Sound("tune.wav")};
  d.Step();
  // A second player is on the object after the step, yet the item uses the one that was there
  // first and sets it to loop at half volume.
  EXPECT_EQ(o->GetComponents<SoundPlayer>().size(), 2u);
  EXPECT_EQ(it->myAudioSource.get(), first);
  EXPECT_TRUE(first->loop);
  EXPECT_FLOAT_EQ(first->volume, 0.5f);
}

TEST_F(SortingTest, ResetMeReturnsToTheStartPointEvenIfTaken) {
  PlacingObjectData* shelf = AddArea("Shelf", {3, 1, 0}, {2, 0.5f}, 1);
  SceneObject* point = shelf->arrayOfPoints[0].get();
  SceneObject* item = AddItem("Cup", {0, 0, 0});
  item->SetParent(point, false);
  item->SetLocalPosition({0, 0, 0});
  // The start is recorded by this step, so the item must already sit on its point.
  d.Step();
  auto* it = item->GetComponent<Interactable>();
  item->SetParent(nullptr);
  item->SetPosition({-4, -3, 0});
  item->SetLocalScale({2, 2, 2});
  SceneObject* other = AddItem("Other", {0, 0, 0});
  // The point now has another child, which would make it taken for a drop; ResetMe does not check
  // for that.
  other->SetParent(point);
  it->ResetMe();
  EXPECT_EQ(item->parent(), point);
  EXPECT_EQ(item->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(item->localScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace ph::test
