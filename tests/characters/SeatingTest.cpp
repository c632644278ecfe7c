/*
 * Tests how a taken seat closes others, and how the flags in GameManager follow who is in an area.
 * AddPiece builds a tagged piece with its seats and collects them in `seats`, in the order they
 * are made; the tests then seat a character by dragging, or put a plain object under a seat's
 * point, and step the world before asking which seats are open. The flags are static, so they
 * belong to no single area or scene.
 */
#include "characters/PutCharacterInPlacingObjectHandler.h"
#include "characters/SittingScript.h"
#include "tests/characters/CharacterRoom.h"

namespace ph::test {
namespace {

class SeatingTest : public CharacterRoom {
 protected:
  // A piece tagged `tag` at (x, -1) with `n` one-point seats 1 unit apart.
  SittingScript* AddPiece(const std::string& tag, int n, float x = 3) {
    SceneObject* piece = d.world.CreateObject(tag);
    piece->SetActive(false);
    piece->tag = tag;
    piece->SetPosition({x, -1, 0});
    // Seat 0 is at the piece's own position and the others follow to its right: at x = 3 two seats
    // stand at 3 and 4.
    for (int i = 0; i < n; ++i) seats.push_back(AddSeat(piece, "Seat " + std::to_string(i), float(i)));
    auto* s = piece->AddComponent<SittingScript>();
    piece->SetActive(true);
    d.Step();
    return s;
  }
  // Both callers keep the piece inactive meanwhile, so the point and isAutoGet are there before
  // the seat wakes.
  PlacingObjectData* AddSeat(SceneObject* parent, const std::string& name, float x) {
    SceneObject* seat = d.world.CreateObject(name, parent);
    seat->tag = "hasPoints";
    seat->SetLocalPosition({x, 0, 0});
    auto* shape = seat->AddComponent<HitShape>();
    shape->size = {0.9f, 0.8f};
    shape->isTrigger = true;
    d.world.CreateObject("Point", seat);
    auto* area = seat->AddComponent<PlacingObjectData>();
    area->isAutoGet = true;
    return area;
  }
  // A seat counts as open only when both its area and its hit shape are enabled; switching off
  // either one closes it.
  static bool Open(PlacingObjectData* seat) {
    return seat->enabled() && seat->sceneObject().GetComponent<HitShape>()->enabled();
  }
  std::vector<PlacingObjectData*> seats;
};

TEST_F(SeatingTest, AStoolTakesOneCharacterAndOpensAgainWhenItLeaves) {
  AddPiece("stool", 2);
  CharacterManager* girl = AddCharacter("Girl", {-3, -3, 0});
  for (auto* seat : seats) Accept(&girl->sceneObject(), seat);
  DragCharacter(girl, {3, -1, 0});
  Release();
  ASSERT_EQ(girl->sceneObject().parent(), seats[0]->arrayOfPoints[0].get());
  // The seats are opened and closed as frames pass, not by the release itself, hence a step before
  // each look.
  d.Step();
  EXPECT_TRUE(Open(seats[0])) << "the taken seat still takes its character back";
  EXPECT_FALSE(Open(seats[1]));
  d.StepSeconds(0.25f);  // settled on the seat
  DragCharacter(girl, {-3, -3, 0});
  Release();
  d.Step();
  EXPECT_TRUE(Open(seats[0]));
  EXPECT_TRUE(Open(seats[1]));
}

TEST_F(SeatingTest, AClosedToiletIsNotLookedAtAndAnOpenOneIs) {
  SittingScript* tp = AddPiece("tp", 2);
  SceneObject* closed = d.world.CreateObject("Lid Closed");
  SceneObject* open = d.world.CreateObject("Lid Open");
  open->SetActive(false);
  tp->closeTp = closed;
  tp->openTp = open;
  // Anything under the point makes the seat taken; no character is needed.
  d.world.CreateObject("Someone", seats[0]->arrayOfPoints[0].get());
  d.Step(2);
  // Seat 0 is taken, but with the open lid hidden seat 1 stays open even after two frames. Once
  // the lids are swapped, a single frame closes it.
  EXPECT_TRUE(Open(seats[1]));
  closed->SetActive(false);
  open->SetActive(true);
  d.Step();
  EXPECT_FALSE(Open(seats[1]));
}

TEST_F(SeatingTest, ASofaClosesTheWholeGroupOfATakenSeatWithinAsManyFramesAsItHasGroups) {
  SceneObject* sofa = d.world.CreateObject("Sofa");
  sofa->SetActive(false);
  sofa->tag = "sofa";
  auto* script = sofa->AddComponent<SittingScript>();
  for (int g = 0; g < 3; ++g) {
    SceneObject* group = d.world.CreateObject("Group " + std::to_string(g), sofa);
    // Seats go into the list group after group, so seat s of group g has index 2g + s: index 3 is
    // the second seat of group 1.
    for (int s = 0; s < 2; ++s) seats.push_back(AddSeat(group, "Seat " + std::to_string(s), float(g * 2 + s)));
    script->sofaSittingAreaSet.emplace_back(group);
  }
  sofa->SetActive(true);
  d.Step();
  d.world.CreateObject("Someone", seats[3]->arrayOfPoints[0].get());  // group 1, its second seat
  // Three frames for three groups, so that the taken group has had its turn wherever the round
  // began.
  d.Step(3);
  // i / 2 is the group: seats 2 and 3 must be closed, and 0, 1, 4 and 5 open. Unlike the stool,
  // the sofa closes the taken seat too.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Open(seats[size_t(i)]), i / 2 != 1) << i;
}

TEST_F(SeatingTest, TheTubFlagFollowsItsBatherAndOtherAreasKeepNoFlag) {
  // The area's name decides which flag its handler keeps: this one goes with characterInTub, while
  // "Shelf" goes with none.
  PlacingObjectData* tub = AddArea("placingObjectInTub", {3, -1, 0}, {2, 1}, 1);
  tub->sceneObject().AddComponent<PutCharacterInPlacingObjectHandler>();
  PlacingObjectData* shelf = AddArea("Shelf", {-6, -1, 0}, {2, 1}, 1);
  shelf->sceneObject().AddComponent<PutCharacterInPlacingObjectHandler>();
  CharacterManager* girl = AddCharacter("Girl", {-3, -3, 0});
  Accept(&girl->sceneObject(), tub);
  Accept(&girl->sceneObject(), shelf);
  DragCharacter(girl, {3, -1, 0});
  Release();
  EXPECT_FALSE(GameManager::characterInTub) << "not before the move onto the point ends";
  d.StepSeconds(0.25f);
  EXPECT_TRUE(GameManager::characterInTub);
  DragCharacter(girl, {-6, -1, 0});  // onto the shelf, which keeps no flag
  Release();
  // Long enough for the move onto the shelf to end, so a flag set late would show up here.
  d.StepSeconds(0.3f);
  EXPECT_FALSE(GameManager::characterInTub);
  EXPECT_FALSE(GameManager::characterOnBed || GameManager::characterInTp || GameManager::characterInTp1);
}

// On entering a room right after a save: the area that held someone takes them again; one that did not
// stays as the room made it. Only the first handler takes the save; the room being left never does.
TEST_F(SeatingTest, AfterASaveAnAreaThatHeldSomeoneIsSwitchedOnAndTheSaveIsTakenOnce) {
  // Set before the handlers are added, as if the save had been made in the room before. The flag
  // for the tub stays false, which makes it the area that must be left alone.
  GameManager::stateSaved = true;
  GameManager::characterOnBed = true;
  PlacingObjectData* bed = AddArea("bedPlacingAreaForSleeping", {3, -1, 0}, {2, 1}, 1);
  bed->SetEnabled(false);
  // Both the bed's area and its shape are switched off, so the checks below show that the handler
  // brings back the two of them.
  bed->sceneObject().GetComponent<HitShape>()->SetEnabled(false);
  PlacingObjectData* tub = AddArea("placingObjectInTub", {-3, -1, 0}, {2, 1}, 1);
  tub->SetEnabled(false);
  bed->sceneObject().AddComponent<PutCharacterInPlacingObjectHandler>();
  tub->sceneObject().AddComponent<PutCharacterInPlacingObjectHandler>();
  d.Step();
  EXPECT_TRUE(d.log.Contains("Character On Bed After State Saved2 = True"));
  EXPECT_TRUE(bed->enabled());
  EXPECT_TRUE(bed->sceneObject().GetComponent<HitShape>()->enabled());
  EXPECT_FALSE(tub->enabled()) << "left as it was";
  EXPECT_FALSE(GameManager::stateSaved);
  // With nobody under the bed's point, the next frame's look clears the flag that came with the
  // save.
  d.Step();
  EXPECT_FALSE(GameManager::characterOnBed) << "found empty";

  // The handlers have had their first frame by now, so a save made from here on must pass them by,
  // even over three frames.
  GameManager::stateSaved = true;  // this room is being left
  d.Step(3);
  EXPECT_TRUE(GameManager::stateSaved) << "kept for the next room";
}

}  // namespace
}  // namespace ph::test
