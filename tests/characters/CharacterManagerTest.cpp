/*
 * Characters are built in the bare `CharacterRoom` and the tests check where they land when let go
 * and which sorting order they get. The usual course is to add a character, perhaps an area or a
 * drawer, drag the character, release it and read its parent, position and order. Several cases
 * follow the fallback for a drop with nothing below: back to the place it was picked up from, and
 * one more attempt there. The expected orders are written as sums so that the depth rule stays
 * visible: 500 plus a hundred for each unit below zero, times 42, plus 10.
 */
#include "core/SpriteParts.h"
#include "tests/characters/CharacterRoom.h"

namespace ph::test {
namespace {

class CharacterManagerTest : public CharacterRoom {
 protected:
  // A ledge of floor at y = -1 for the depth cases (the room's floor line is y = -2).
  void AddLedge() {
    // Tagged as ground like a floor, and one unit above the room's floor line, so a character can
    // come to rest at a second depth.
    SceneObject* ledge = d.world.CreateObject("Ledge");
    ledge->tag = "Ground";
    ledge->SetPosition({-6, -1, 0});
    auto* s = ledge->AddComponent<HitShape>();
    s->size = {4, 0.6f};
    s->isTrigger = true;
    d.Step();
  }
};

TEST_F(CharacterManagerTest, StartFindsHandsBodyAreasAndOutfitsAndStandsAtItsDepth) {
  CharacterManager* girl = AddCharacter("Girl", {0, -3, 0});
  EXPECT_EQ(girl->arrayOfHands[0].get(), Part(girl, "LeftHand"));
  EXPECT_EQ(girl->arrayOfHands[1].get(), Part(girl, "RightHand"));
  EXPECT_EQ(girl->arrayOfBodyParts.size(), 2u);
  EXPECT_EQ(girl->currentDressNumber, 0);
  EXPECT_EQ(girl->currentPantNumber, 1);
  EXPECT_TRUE(d.log.Contains("0 Girl"));
  EXPECT_TRUE(girl->isInCharacterBar);
  EXPECT_EQ(girl->initSortingOrder, 3);
  // For feet at y = -3 this is 800 * 42 + 10 = 33610.
  EXPECT_EQ(Lowest(girl), (500 + 300) * 42 + 10);
}

TEST_F(CharacterManagerTest, OntoAFreeBedPointIn025sWithThePlacedEventCarryingThePoint) {
  PlacingObjectData* bed = AddArea("Bed", {3, -1, 0}, {2, 1}, 2, 1.0f);  // points at x = 2.5 and 3.5
  bed->sortingOrderOfPlacingObject = 900;
  CharacterManager* girl = AddCharacter("Girl", {-3, -3, 0});
  Accept(&girl->sceneObject(), bed);
  std::vector<SceneObject*> placed;
  bed->OnObjectPlaced.Add([&](SceneObject* p) { placed.push_back(p); });
  // Dropped at x = 3.3, which is 0.2 from the second point and 0.8 from the first, so the second
  // must be chosen.
  DragCharacter(girl, {3.3f, -1, 0});
  Release();
  SceneObject* point = bed->arrayOfPoints[1].get();
  EXPECT_EQ(girl->sceneObject().parent(), point);
  EXPECT_FALSE(girl->isInCharacterBar);
  EXPECT_TRUE(girl->arrayOfHands[0]->activeSelf());
  // The bed's own order replaces the one worked out from depth.
  EXPECT_EQ(Lowest(girl), 900);
  // Parent and order change at the moment of release, but the event waits until the move of 0.25 s
  // has ended.
  EXPECT_TRUE(placed.empty());
  d.StepSeconds(0.25f);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], point);
  EXPECT_NEAR(girl->sceneObject().position().x, 3.5f, 1e-4);
  EXPECT_EQ(girl->lastInteractedWithObject.get(), &bed->sceneObject());
}

TEST_F(CharacterManagerTest, AFullBedIsIgnoredAndTheCharacterFallsToTheFloorBelow) {
  PlacingObjectData* bed = AddArea("Bed", {3, -1, 0}, {2, 1}, 2, 1.0f);
  // A point counts as taken when it has a child, so one object under each fills the bed.
  for (auto& p : bed->arrayOfPoints) d.world.CreateObject("Sleeper", p.get());
  CharacterManager* girl = AddCharacter("Girl", {-3, -3, 0});
  Accept(&girl->sceneObject(), bed);
  DragCharacter(girl, {3.3f, -1, 0});
  Release();
  d.StepSeconds(0.5f);
  EXPECT_EQ(girl->sceneObject().parent(), nullptr);
  EXPECT_NEAR(girl->sceneObject().position().y, -2, 1e-4);
  EXPECT_EQ(Lowest(girl), (500 + 200) * 35);  // the fall ends with the item rule's sorting
}

TEST_F(CharacterManagerTest, WithItsAnimationTakenOverItIsOnlySettledOnTheFloor) {
  PlacingObjectData* bed = AddArea("Bed", {3, -1, 0}, {2, 1}, 2, 1.0f);
  CharacterManager* girl = AddCharacter("Girl", {-3, -3, 0});
  Accept(&girl->sceneObject(), bed);
  // The bed is free and accepts her, so this flag alone makes the difference from a drop that ends
  // on a point.
  girl->isAllowToChangeAnimation = false;
  // Picking up restarts the resting animation only when allowed, so the flag survives the drag.
  DragCharacter(girl, {3.3f, -1, 0});
  Release();
  d.StepSeconds(0.5f);
  EXPECT_EQ(girl->sceneObject().parent(), nullptr);
  EXPECT_NEAR(girl->sceneObject().position().y, -2, 1e-4);
}

TEST_F(CharacterManagerTest, LandingNowhereGoesBackToThePickUpSpotAndIsResolvedOnceMore) {
  CharacterManager* girl = AddCharacter("Girl", {1, -3, 0});
  DragCharacter(girl, {15, 0, 0});  // beyond the floor: nothing below
  Release();
  // The first attempt finds nothing and sends her back; the second, at the old spot, finds the
  // floor, so the message appears once.
  EXPECT_EQ(d.log.Count("Resetting the Character Position."), 1);
  EXPECT_EQ(girl->sceneObject().position(), (Vec3{1, -3, 0}));
  EXPECT_FALSE(girl->stopRecursion);
  EXPECT_EQ(Lowest(girl), (500 + 300) * 42 + 10);  // landed on the floor there, by the character's rule
  EXPECT_TRUE(d.log.Contains("Charatcer with character"));
}

TEST_F(CharacterManagerTest, TheSecondFailureEndsWithoutAThirdAttempt) {
  CharacterManager* girl = AddCharacter("Girl", {1, -3, 0});
  floor->SetActive(false);  // nowhere to land, not even where it was picked up
  DragCharacter(girl, {15, 0, 0});
  Release();
  // Both attempts fail and each one logs the message; a third would make it 3.
  EXPECT_EQ(d.log.Count("Resetting the Character Position."), 2);
  EXPECT_EQ(girl->sceneObject().position(), (Vec3{1, -3, 0}));
  // The flag must be down again when the drop is over, so that the next one gets its second
  // attempt too.
  EXPECT_FALSE(girl->stopRecursion);
}

TEST_F(CharacterManagerTest, FromTheDrawerRowItGoesToTheNearestFreeStandingPoint) {
  CharacterBarController* drawer = AddDrawer(3);  // points at x = -2, -1, 0
  // Takes the point at x = 0, straight above where she was picked up, so the nearest free one is
  // at x = -1, with index 1.
  d.world.CreateObject("Someone", drawer->arrayOfStandingPoints[2].get());
  CharacterManager* girl = AddCharacter("Girl", {0, -4, 0});
  DragCharacter(girl, {15, 0, 0});
  Release();
  EXPECT_EQ(girl->sceneObject().parent(), drawer->arrayOfStandingPoints[1].get());
  EXPECT_EQ(girl->sceneObject().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(girl->isInCharacterBar);
  // Back in the drawer, the order she started with applies again, not the one for depth.
  EXPECT_EQ(Lowest(girl), girl->initSortingOrder);
  EXPECT_EQ(*SpritePartsOf(girl->sceneObject())[0].sortingLayerName, "Character_Layer");
  EXPECT_EQ(girl->sceneObject().localScale(), (Vec3{0.7f, 0.7f, 1}));
}

// A full drawer, or one without points, never puts two characters on one point: the character goes back to
// where it was picked up instead, as from anywhere else.
TEST_F(CharacterManagerTest, AFullOrEmptyDrawerSendsItBackToThePickUpSpot) {
  // With 0 the drawer has no points at all; with 2 both are given an occupant, so neither case
  // leaves a free one.
  for (int points : {0, 2}) {
    SCOPED_TRACE(points);
    CharacterBarController* drawer = AddDrawer(points);
    for (auto& p : drawer->arrayOfStandingPoints) d.world.CreateObject("Someone", p.get());
    CharacterManager* girl = AddCharacter("Girl", {1, -4, 0});
    DragCharacter(girl, {15, 0, 0});
    Release();
    EXPECT_EQ(girl->sceneObject().parent(), nullptr);
    EXPECT_EQ(girl->sceneObject().position(), (Vec3{1, -4, 0}));
    // One child means the first occupant and nobody else.
    for (auto& p : drawer->arrayOfStandingPoints) EXPECT_EQ(p->childCount(), 1);
    // Character and drawer are removed and a frame is run, so the next round does not meet this
    // round's objects.
    d.world.Destroy(&girl->sceneObject());
    d.world.Destroy(&drawer->sceneObject());
    d.Step();
  }
}

TEST_F(CharacterManagerTest, DepthOrdersFortyTwoPerHundredthTenBetweenLevelCharactersAndThePropBonus) {
  AddLedge();
  CharacterManager* girl = AddCharacter("Girl", {-3, -3, 0});
  DragCharacter(girl, {-6, -1, 0});
  Release();
  EXPECT_EQ(Lowest(girl), (500 + 100) * 42 + 10);  // 25210
  EXPECT_NEAR(girl->sceneObject().localScale().x, 0.7f, 1e-5);

  CharacterManager* boy = AddCharacter("Boy", {-3, -3, 0});
  DragCharacter(boy, {-5.7f, -1, 0});
  Release();
  // Both stand at y = -1 and would get 25210. The one dropped last takes it, and the girl already
  // there moves up by 10.
  EXPECT_EQ(Lowest(boy), 25210);
  EXPECT_EQ(Lowest(girl), 25220);

  // A prop just behind the feet: the order is the prop's highest plus the character's own depth value.
  CharacterManager* baby = AddCharacter("Baby", {3, -3, 0});
  // The box is 0.05 higher than the baby's feet, which puts it just behind.
  SceneObject* box = AddItem("Box", {-7.5f, -0.95f, 0}, 700);
  d.Step();
  DragCharacter(baby, {-7.5f, -1, 0});
  Release();
  EXPECT_TRUE(d.log.Contains("Charatcer with Interactable"));
  // 600 is the depth value for y = -1, added here without the factor of 42.
  EXPECT_EQ(Lowest(baby), 600 + box->GetComponent<Interactable>()->GetHighestSortingOrder());
}

TEST_F(CharacterManagerTest, OutfitsSwitchOneAtATimeAndAnIndexOutOfRangeChangesNothing) {
  CharacterManager* girl = AddCharacter("Girl", {0, -3, 0});
  girl->ChangeMyDressTo(2);
  EXPECT_FALSE(girl->arrayOfDress[0]->activeSelf());
  EXPECT_TRUE(girl->arrayOfDress[2]->activeSelf());
  // The outfits are counted from 0, and 3 is past the last one: the dress in use stays on and a
  // warning is logged.
  girl->ChangeMyDressTo(3);
  EXPECT_TRUE(girl->arrayOfDress[2]->activeSelf());
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "has no entry 3"));
  girl->ChangeMyPantTo(0);
  EXPECT_TRUE(girl->arrayOfPants[0]->activeSelf());
  EXPECT_FALSE(girl->arrayOfPants[1]->activeSelf());
  // The number is asked for again after the refused change and has to match the dress that is
  // still active.
  girl->GetActiveDressNumber();
  EXPECT_EQ(girl->currentDressNumber, 2);
}

TEST_F(CharacterManagerTest, AnArmComesInFrontOrBehindOncePerAnimation) {
  CharacterManager* girl = AddCharacter("Girl", {0, -3, 0});
  auto* forearm = Part(girl, "LeftArm_2")->GetComponent<SkinnedSpriteView>();
  int highest = girl->GetHighestSortingOrder();
  girl->ChangeLeftHandSorting(1);
  EXPECT_EQ(forearm->sortingOrder, highest + 1);
  // If the second call acted, it would start from the raised order and give `highest + 2`.
  girl->ChangeLeftHandSorting(1);
  EXPECT_EQ(forearm->sortingOrder, highest + 1);
  // Lifts the once-per-animation limit, so that the other arm can be moved.
  girl->ResetMyAnimatorEventValues();
  int lowest = girl->GetLowesetSortingOrder();
  girl->ChangeRightHandSorting(0);
  EXPECT_EQ(Part(girl, "RightArm_2")->GetComponent<SkinnedSpriteView>()->sortingOrder, lowest - 1);

  girl->ResetMyAnimatorEventValues();
  // Removed at once, not at the end of a frame, because the next line must already find the part
  // missing.
  d.world.DestroyImmediate(Part(girl, "LeftArm_2"));
  girl->ChangeLeftHandSorting(1);  // a rig without the part is left alone
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "LeftArm_2"));
}

}  // namespace
}  // namespace ph::test
