/*
 * Tests garments dragged from a rack onto a character, and threads and lines stretched between two
 * points. The garment tests call AddRack first, which fills the garments list so that one index
 * stands for the hanger, the garment and the dress it gives. The thread tests hand an inactive
 * template to the component under test and then look at the thread it made. Drags are followed by
 * Release, and where something slides or is created the world is stepped before the result is
 * read.
 */
#include "characters/AttacherObjects.h"
#include "characters/ClothAttacherObjects.h"
#include "characters/GenerateLineRendererScript.h"
#include "characters/ThreadRenderer.h"
#include "core/SpriteParts.h"
#include "platform/assets/Assets.h"
#include "platform/fx/Rope.h"
#include "tests/characters/CharacterRoom.h"

namespace ph::test {
namespace {

// Holds the rack and its garments as plain pointers into the world of the fixture, so they stay
// null and empty in the tests that never call AddRack.
class ClothingAndThreadsTest : public CharacterRoom {
 protected:
  // A rack at (6, -2) with three hangers; garment i hangs on hanger i and gives dress i.
  void AddRack() {
    rack = d.world.CreateObject("Rack");
    rack->SetPosition({6, -2, 0});
    for (int i = 0; i < 3; ++i) {
      SceneObject* hanger = d.world.CreateObject("Hanger " + std::to_string(i), rack);
      // Hangers stand at x = 5, 6 and 7 and y = 1 in the world; a garment hangs half a unit lower,
      // at y = 0.5.
      hanger->SetLocalPosition({float(i) - 1, 3, 0});
      if (i == 2) d.world.CreateObject("Hook", hanger);  // the garment is not the hanger's first child
      SceneObject* g = d.world.CreateObject("Dress " + std::to_string(i), hanger);
      g->SetActive(false);
      g->tag = "dress";
      g->SetLocalPosition({0, -0.5f, 0});
      auto* view = g->AddComponent<SpriteView>();
      view->sprite = Assets::Sprite(Svg("garment", 60, 100, false));
      view->sortingOrder = 50;
      auto* shape = g->AddComponent<HitShape>();
      // The size of the 60 × 100 picture at 100 pixels to the unit.
      shape->size = {0.6f, 1};
      shape->isTrigger = true;
      auto* cloth = g->AddComponent<ClothAttacherObjects>();
      // The index and the target tag are set while the garment is still inactive, so they are in
      // place when it wakes.
      cloth->currentIndexHolding = i;
      cloth->targetObjectTag = "Character";
      g->SetActive(true);
      garments.push_back(cloth);
    }
    d.Step();
  }
  // A thread template of five points, hanging by a rope.
  SceneObject* AddThreadTemplate() {
    SceneObject* t = d.world.CreateObject("Thread");
    // The template stays inactive for good: the tests expect Threads() to be 1 or 0 while it
    // exists, so it must not be counted itself.
    t->SetActive(false);
    std::vector<Ref<SceneObject>> points;
    for (int i = 0; i < 5; ++i) points.emplace_back(d.world.CreateObject("P" + std::to_string(i), t));
    // The rope and the renderer get the same five points, in the same order, so what the rope
    // moves is what the renderer draws.
    t->AddComponent<Rope>()->points = points;
    t->AddComponent<ThreadRenderer>()->arrayOfThreadPoints = points;
    t->AddComponent<PolyLine>();
    return t;
  }
  int Threads() { return int(d.world.FindObjectsOfType<ThreadRenderer>().size()); }

  SceneObject* rack = nullptr;
  std::vector<ClothAttacherObjects*> garments;
};

TEST_F(ClothingAndThreadsTest, AGarmentChangesTheDressAndGoesBackToItsPlaceOnTheRack) {
  AddRack();
  CharacterManager* girl = AddCharacter("Girl", {0, -3, 0});
  ClothAttacherObjects* stripes = garments[2];
  SceneObject& g = stripes->sceneObject();
  Vec3 home = g.position();
  DragItem(home, {0, -1.5f, 0});  // on her chest, clear of the floor
  Release();
  EXPECT_EQ(girl->currentDressNumber, 2);
  // Dress 0 is the one worn at the start, so this checks both that it went off and that dress 2
  // alone came on.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(girl->arrayOfDress[size_t(i)]->activeSelf(), i == 2) << i;
  EXPECT_EQ(g.parent(), rack->GetChild(2));
  // The Hook is child 0 of the third hanger, so the garment has to come back as child 1; put back
  // in front it would have index 0.
  EXPECT_EQ(g.GetSiblingIndex(), 1);
  EXPECT_EQ(g.position(), home);
  EXPECT_EQ(g.localScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(d.log.Contains("Girl Character Character"));
}

TEST_F(ClothingAndThreadsTest, AGarmentTaggedOtherwisePassesOverTheCharacterAndTheFloorSendsItBack) {
  AddRack();
  CharacterManager* girl = AddCharacter("Girl", {0, -3, 0});
  SceneObject& g = garments[1]->sceneObject();
  // Changed after AddRack, so the garment keeps its index 1 and its target tag and differs from a
  // dress by its own tag only.
  g.tag = "pants";
  Vec3 home = g.position();
  DragItem(home, {0, -2.9f, 0});  // the girl and the floor below the garment
  Release();
  EXPECT_EQ(girl->currentDressNumber, 0);
  EXPECT_TRUE(girl->arrayOfDress[0]->activeSelf());
  EXPECT_EQ(g.parent(), rack->GetChild(1));
  EXPECT_EQ(g.position(), home);
}

TEST_F(ClothingAndThreadsTest, AGarmentInMidAirGoesBackToTheRackOnTheReleasedLayer) {
  AddRack();
  SceneObject& g = garments[0]->sceneObject();
  Vec3 home = g.position();
  DragItem(home, {-3, 2, 0});  // the floor is far below
  Release();
  EXPECT_EQ(g.parent(), rack->GetChild(0));
  EXPECT_EQ(g.position(), home);
  // The layer after a garment's release is named "Default_Layer", while the attacher's test below
  // expects "Default": the two names are not interchangeable.
  EXPECT_EQ(g.GetComponent<SpriteView>()->sortingLayerName, "Default_Layer");
}

// A garment let go over a hand of the character: the character is looked for above the shape that was hit.
TEST_F(ClothingAndThreadsTest, AGarmentOnABodyPartFindsItsWearerAbove) {
  AddRack();
  CharacterManager* girl = AddCharacter("Girl", {0, -1, 0});  // her hands clear of the floor
  // The tag moves from the root, which has the CharacterManager, to the hand area, which has none.
  // The dress can then change only if the search starts at the hand and climbs to the root.
  Part(girl, "LeftHand")->tag = "Character";
  girl->sceneObject().tag = "Untagged";
  SceneObject* hand = Part(girl, "LeftHand");
  DragItem(garments[1]->sceneObject().position(), hand->position());
  Release();
  EXPECT_EQ(girl->currentDressNumber, 1);
}

TEST_F(ClothingAndThreadsTest, TheLooksSwapOnTheGarmentWithinTheirListsAndTheTouchAreaFitsThem) {
  AddRack();
  ClothAttacherObjects* g = garments[1];
  SpriteRef folded = Assets::Sprite(Svg("folded", 64, 40, false)),
            unfolded = Assets::Sprite(Svg("unfolded", 66, 110, false));
  // This garment holds index 1: the folded list has an entry 1, the unfolded list ends at entry 0.
  g->arrayOfFoldedTextures = {Assets::Sprite(Svg("other", 10, 10, false)), folded};
  g->arrayOfUnfoldedTextures = {unfolded};  // one look short
  g->DressSprite();
  d.Step();
  EXPECT_EQ(g->mySpriteRenderer->sprite, folded);
  auto* box = g->sceneObject().GetComponent<HitShape>();
  // The touch area takes the size of the new picture: 64 × 40 pixels give 0.64 × 0.4 units, where
  // AddRack had set 0.6 × 1.
  EXPECT_NEAR(box->size.x, 0.64f, 1e-4);
  EXPECT_NEAR(box->size.y, 0.4f, 1e-4);
  g->resetDressSprite(g->mySpriteRenderer.get());  // its unfolded look is missing: it stays as it is
  EXPECT_EQ(g->mySpriteRenderer->sprite, folded);
  // Index 5 is past the end of both lists, so the picture has to stay and a warning has to name
  // the entry.
  g->currentIndexHolding = 5;
  g->DressSprite();
  EXPECT_EQ(g->mySpriteRenderer->sprite, folded);
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "has no entry 5"));
}

TEST_F(ClothingAndThreadsTest, AThreadAttacherSlidesBackIn025sAndItsThreadEndFollowsIt) {
  SceneObject* tie = d.world.CreateObject("Tie");
  tie->SetPosition({-4, -2, 0});
  SceneObject* kite = AddItem("Kite", {-2, 1, 0}, 300, {0.8f, 0.8f});
  // Taken off at once, before the attacher is added, so that the drag is answered by the attacher
  // and not by the item's own Interactable.
  d.world.DestroyImmediate(kite->GetComponent<Interactable>());
  kite->SetActive(false);
  SceneObject* end = d.world.CreateObject("Tail", kite);
  auto* attacher = kite->AddComponent<AttacherObjects>();
  attacher->startingStaticPoint = tie;
  attacher->endingMovingPoint = end;
  attacher->ThreadPrefab = AddThreadTemplate();
  attacher->threadColor = {0.5f, 0.3f, 0.6f, 0.2f};
  attacher->threadWidth = 0.04f;
  kite->SetActive(true);
  // The thread is looked for only after two frames, since it is made after the kite is switched
  // on.
  d.Step(2);
  ASSERT_EQ(Threads(), 1);
  auto* line = attacher->threadUsing->sceneObject().GetComponent<PolyLine>();
  // The colour was given with alpha 0.2, yet the line is expected to be opaque: only red, green
  // and blue are taken over.
  EXPECT_EQ(line->startColor, (Color{0.5f, 0.3f, 0.6f, 1}));
  EXPECT_EQ(line->endWidth, 0.04f);
  EXPECT_EQ(line->positionCount(), 5);
  EXPECT_EQ(attacher->threadUsing->arrayOfThreadPoints[0]->position(), tie->position());

  DragItem({-2, 1.3f, 0}, {3, 2, 0});
  Release();
  // Still away from home right after the release; the exact comparison after 0.25 s then shows
  // that the slide ends on the starting place and not merely near it.
  EXPECT_NE(kite->position(), (Vec3{-2, 1, 0}));
  d.StepSeconds(0.25f);
  EXPECT_EQ(kite->position(), (Vec3{-2, 1, 0}));
  EXPECT_EQ(*SpritePartsOf(*kite)[0].sortingLayerName, "Default");
  EXPECT_EQ(*SpritePartsOf(*kite)[0].sortingOrder, 300);
  // The thread's end point and the last position of the drawn line must both have followed the
  // tail home.
  EXPECT_EQ(attacher->endPoint->position(), end->position());
  EXPECT_EQ(line->positions.back(), end->position());

  // Hidden and shown again (the drawer does it): one thread at a time, the new one driven.
  kite->SetActive(false);
  d.Step();
  EXPECT_EQ(Threads(), 0);
  kite->SetActive(true);
  d.Step();
  EXPECT_EQ(Threads(), 1);
  // Off and on with no frame between, so the old thread has had no step in which to go before a
  // new one is asked for; there must still be one in the end.
  kite->SetActive(false);
  kite->SetActive(true);
  d.Step(2);
  EXPECT_EQ(Threads(), 1);
}

TEST_F(ClothingAndThreadsTest, AnAttacherIsHeldOnlyByAnAreaThatListsIt) {
  // Both areas lie at the same place, so the position cannot decide between them: the list and the
  // free points do.
  PlacingObjectData* hook = AddArea("Hook", {4, 1, 0}, {1, 1}, 2, 0.4f);
  PlacingObjectData* other = AddArea("Other", {4, 1, 0}, {1, 1}, 1);
  SceneObject* kite = AddItem("Kite", {-2, 1, 0}, 300, {0.8f, 0.8f});
  d.world.DestroyImmediate(kite->GetComponent<Interactable>());
  auto* attacher = kite->AddComponent<AttacherObjects>();
  attacher->arrayOfAreasToCollideWith = {other->sceneObject().GetComponent<HitShape>(),
                                         hook->sceneObject().GetComponent<HitShape>()};
  // Fills the only point of the first area in the list, so the search has to go on to the second.
  d.world.CreateObject("Taken", other->arrayOfPoints[0].get());
  d.Step(2);
  // The pointer moves 6.3 to the right, which takes the kite from x = -2 to 4.3, right of the
  // areas' centre at 4 and so nearer to the hook's second point.
  DragItem({-2, 1.3f, 0}, {4.3f, 1.3f, 0});
  Release();
  EXPECT_EQ(kite->parent(), hook->arrayOfPoints[1].get()) << "the nearer free point of the second entry";
  EXPECT_TRUE(d.log.Contains("Object is dragged inside an area"));
}

TEST_F(ClothingAndThreadsTest, ALineBetweenTwoPointsIsMadeOnceAndCanBeTakenAway) {
  SceneObject* a = d.world.CreateObject("A");
  a->SetPosition({-1, 2, 0});
  SceneObject* b = d.world.CreateObject("B");
  b->SetActive(false);
  b->SetPosition({2, 0, 0});
  // The component sits on the object that is also its moving end, which is why B is kept inactive
  // until the fields are filled.
  auto* line = b->AddComponent<GenerateLineRendererScript>();
  line->startingStaticPoint = a;
  line->endingMovingPoint = b;
  line->ThreadPrefab = AddThreadTemplate();
  b->SetActive(true);
  d.Step(2);
  ASSERT_TRUE(line->thread);
  // Moved after the line was made: one frame later the end of the line must be at the new place.
  b->SetPosition({3, 1, 0});
  d.Step();
  EXPECT_EQ(line->endPoint->position(), (Vec3{3, 1, 0}));
  line->destroyThread();
  d.Step();
  EXPECT_EQ(Threads(), 0);
}

TEST_F(ClothingAndThreadsTest, AThreadTemplateWithoutPointsIsReportedAndNothingDrivesIt) {
  SceneObject* kite = d.world.CreateObject("Kite");
  kite->SetActive(false);
  auto* attacher = kite->AddComponent<AttacherObjects>();
  // An object without a ThreadRenderer: the attacher has to log a warning and leave its end point
  // null.
  attacher->ThreadPrefab = d.world.CreateObject("Empty");
  attacher->ThreadPrefab->SetActive(false);
  kite->SetActive(true);
  d.Step(2);
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "has no ThreadRenderer with points"));
  EXPECT_FALSE(attacher->endPoint);
}

}  // namespace
}  // namespace ph::test
