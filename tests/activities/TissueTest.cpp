/*
 * Plays the washroom's toilet paper roll and tissue box with simulated touches. Both are driven as
 * a SheetDispenser, whose tmpTissue is the sheet now ready; pulling it out turns it into a loose
 * item and brings up the next until the supply ends. The roll refuses pulls while a new sheet
 * slides in, so its tests must let time pass, whereas the box can be emptied without waiting.
 * Other tests cover the holder's changing looks and the freeze behind a pop-up, and the last one
 * needs no room at all.
 */
#include <algorithm>

#include "activities/TissueRollScript.h"
#include "activities/TpSpriteChangeScript.h"
#include "activities/tissueHandler.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/render/SpriteView.h"
#include "progress/AchievementStarScript.h"
#include "tests/activities/ActivityRoom.h"
#include "tests/activities/Rooms.h"

namespace ph::test {
namespace {

class TissueTest : public ActivityRoom {
 protected:
  void SetUp() override {
    ActivityRoom::SetUp();
    LoadRoom("4. Washroom Scene");
    Look(-8);
  }
  // Looks the component up on each call, because a new visit replaces the room's objects and a
  // kept pointer would not follow.
  TissueRollScript* Roll() const { return Get<TissueRollScript>("Toilet Paper Holder"); }
  tissueHandler* Box() const { return Get<tissueHandler>("Tissue Box"); }
  // A sheet still in its dispenser is on ItemMover's ignoring list and leaves it when pulled out.
  // The list belongs to the ItemMover instance, so a room must be loaded first.
  bool Ignored(const SceneObject* o) const {
    auto& list = ItemMover::instance->ignoringItems;
    return std::find(list.begin(), list.end(), o) != list.end();
  }
  // Takes the ready sheet by its middle and lets it go at `to`.
  SceneObject* Pull(SheetDispenser* dispenser, Vec3 to) {
    // Read before the touch, since a successful pull puts the next sheet into tmpTissue. The
    // result is therefore the sheet that was ready beforehand, even if the dispenser ignored the
    // pull, or null if it was empty.
    SceneObject* sheet = dispenser->tmpTissue;
    // With no sheet ready, the touch lands on the dispenser itself, so an empty one can be tried
    // too.
    Vec3 at = sheet ? sheet->GetComponent<HitShape>()->bounds().center : dispenser->sceneObject().position();
    Down({at.x, at.y, 0});
    MoveTo(to, 5);
    Up(to);
    return sheet;
  }
};

TEST_F(TissueTest, APulledSheetBecomesAnOrdinaryItemAndTheRollSlidesInTheNext) {
  TissueRollScript* roll = Roll();
  SceneObject* first = roll->tmpTissue;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Toilet Paper 1");
  EXPECT_EQ(first->parent(), Find("Toilet Paper Holder/Slot"));
  // The roll's sheet hangs 0.505 below the slot, unlike the box's, which sits exactly at its slot.
  Vec3 ready = Find("Toilet Paper Holder/Slot")->position() - Vec3{0, 0.505f, 0};
  EXPECT_EQ(first->position(), ready);
  EXPECT_TRUE(Ignored(first));
  // The counter holds the number of the next sheet to make: with sheet 1 ready it is already 2.
  EXPECT_EQ(roll->counter, 2);

  Tap(Find("Toilet Paper Holder")->position() + Vec3{0.3f, 0.3f, 0});  // the holder, not the sheet
  EXPECT_EQ(roll->tmpTissue.get(), first);

  Pull(roll, {-3, -1, 0});
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/tissue_pull.wav"), 1);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(Ignored(first));
  EXPECT_TRUE(roll->stop) << "the next sheet slides in";
  SceneObject* second = roll->tmpTissue;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, "Toilet Paper 2");
  EXPECT_TRUE(Ignored(second));
  // No time has passed for the slide since the first pull, so stop is still set and the second
  // sheet must stay on the roll.
  Pull(roll, {-2, -1, 0});
  EXPECT_EQ(roll->tmpTissue.get(), second) << "a pull during the slide is ignored";

  Seconds(0.6f);  // the first sheet has fallen to the floor and lies there like any item
  EXPECT_NEAR(first->position().y, -2, 1e-4);
  EXPECT_EQ(first->GetComponent<SpriteView>()->sortingLayerName, "Default");
  EXPECT_EQ(first->GetComponent<Interactable>()->tappingSound.get()->name, "sounds/tap.wav");
  Down(first->GetComponent<HitShape>()->bounds().center);
  EXPECT_EQ(ItemMover::selectedItem.get(), first);
  Up(finger_);
  // Together with the 0.6 s above this makes 1.6 s, enough for the slide to end and clear stop.
  Seconds(1.0f);
  EXPECT_FALSE(roll->stop);
  EXPECT_EQ(second->position(), ready);
  EXPECT_EQ(second->GetComponent<SpriteView>()->maskInteraction, MaskInteraction::None);
}

TEST_F(TissueTest, TheRollGivesItsSheetsOnceAVisitAndIsFullAgainOnTheNext) {
  for (int i = 1; i <= 5; ++i) {
    SceneObject* sheet = Pull(Roll(), {-5.0f + float(i), -1, 0});
    ASSERT_NE(sheet, nullptr) << i;
    EXPECT_EQ(sheet->name, "Toilet Paper " + std::to_string(i));
    // Covers the slide of the next sheet. With a shorter wait a pull could be ignored, and the
    // numbers in the names would fall behind i.
    Seconds(1.6f);
  }
  EXPECT_EQ(Roll()->tmpTissue, nullptr);
  // The same flag that blocks pulls during a slide stays set once the fifth sheet is gone.
  EXPECT_TRUE(Roll()->stop) << "empty for the rest of the visit";
  EXPECT_FALSE(Get<AnimationPlayer>("Toilet Paper Holder")->enabled());
  for (int i = 1; i <= 5; ++i) EXPECT_NE(d.world.Find("Toilet Paper " + std::to_string(i)), nullptr);
  EXPECT_EQ(d.world.Find("Toilet Paper 6"), nullptr);

  Visit();
  Look(-8);
  ASSERT_NE(Roll()->tmpTissue, nullptr);
  EXPECT_EQ(Roll()->tmpTissue->name, "Toilet Paper 1");
  EXPECT_FALSE(Roll()->stop);
  // The sheets pulled on the last visit are gone, and the new roll has made just its first.
  EXPECT_EQ(d.world.Find("Toilet Paper 2"), nullptr);
}

TEST_F(TissueTest, TheBoxReadiesEachTissueAboveItselfAndTakesTouchesAtAnyTime) {
  tissueHandler* box = Box();
  // Kept to check that a new tissue is drawn exactly one step above the box.
  int boxOrder = Get<SpriteView>("Tissue Box")->sortingOrder;
  SceneObject* first = box->tmpTissue;
  EXPECT_EQ(first->position(), Find("Tissue Box/Slot")->position());
  auto* anim = Get<AnimationPlayer>("Tissue Box");
  Down(first->GetComponent<HitShape>()->bounds().center);
  EXPECT_TRUE(anim->enabled()) << "the box puffs while the tissue comes out";
  MoveTo({-3, -1, 0}, 4);
  Up(finger_);
  EXPECT_FALSE(anim->enabled());
  EXPECT_EQ(Find("Tissue Box")->localScale(), Vec3(1, 1, 1)) << "back at its first pose";
  SceneObject* second = box->tmpTissue;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, "Tissue 2");
  EXPECT_EQ(second->GetComponent<SpriteView>()->sortingOrder, boxOrder + 1);
  SceneObject* pulled = Pull(box, {-2, -1, 0});
  EXPECT_EQ(pulled, second) << "no wait between tissues";
  // Tissues 3 and 4 follow with no pause. The fourth pull empties the box, leaving the counter at
  // 5, one past the last tissue.
  Pull(box, {-1, -1, 0});
  Pull(box, {0, -1, 0});
  EXPECT_EQ(box->tmpTissue, nullptr);
  EXPECT_EQ(box->counter, 5);
  EXPECT_NE(d.world.Find("Tissue 4"), nullptr);
}

TEST_F(TissueTest, TheHolderCyclesItsLooksOnTap) {
  SceneObject* holder = Find("Toilet Paper Holder");
  auto* looks = holder->GetComponent<TpSpriteChangeScript>();
  auto* back = Get<SpriteView>("Toilet Paper Holder/Back");
  auto* cover = Get<SpriteView>("Toilet Paper Holder/Cover");
  for (int tap = 0; tap < 4; ++tap) {
    Tap(holder->position() + Vec3{0, 0.4f, 0});
    // Taps 0 to 3 expect looks 0, 1, 2 and 0, so the fourth tap proves the wrap.
    size_t look = size_t(tap % 3);
    EXPECT_EQ(back->sprite, looks->tpCloseSprite[look]) << tap;
    EXPECT_EQ(cover->sprite, looks->tpOpenSprite[look]) << tap;
  }
  // index_ is the look the next tap will show: the fourth tap showed look 0 and moved it on to 1.
  EXPECT_EQ(looks->index_, 1);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 4);
}

TEST_F(TissueTest, TheFirstSheetsFreezeWithTheRoomWhileAPopUpBlocksPlay) {
  auto* stars = AchievementStarScript::OnMainCamera(d.world);
  ASSERT_NE(stars, nullptr);
  SceneObject* paper = Roll()->tmpTissue;
  SceneObject* tissue = Box()->tmpTissue;
  // Exactly one entry is required, so a sheet listed twice fails as well as a missing one.
  auto listed = [&](SceneObject* o) { return std::count(stars->dragObject.begin(), stars->dragObject.end(), o) == 1; };
  EXPECT_TRUE(listed(paper));
  EXPECT_TRUE(listed(tissue));
  stars->DisableInteractiveItems();
  // The paper is checked by its component being switched off and the tissue by its drag
  // permission; both must come back when the pop-up is done.
  EXPECT_FALSE(paper->GetComponent<Interactable>()->enabled());
  EXPECT_FALSE(tissue->GetComponent<Interactable>()->isAllowToDrag);
  stars->EnableInteractiveItems();
  EXPECT_TRUE(paper->GetComponent<Interactable>()->enabled());
  EXPECT_TRUE(tissue->GetComponent<Interactable>()->isAllowToDrag);

  Pull(Roll(), {-3, -1, 0});
  Seconds(2);
  EXPECT_FALSE(listed(Roll()->tmpTissue)) << "later sheets are not listed";
}

// Scene data with lists of different lengths, or none, shows what it has and never reads past a list.
TEST(TpSpriteChangeTest, UnevenOrEmptyListsAreSafe) {
  HeadlessDriver d;
  SceneObject* holder = d.world.CreateObject("Holder");
  // Back must be created before Cover, because the checks below take them as children 0 and 1.
  d.world.CreateObject("Back", holder)->AddComponent<SpriteView>();
  d.world.CreateObject("Cover", holder)->AddComponent<SpriteView>();
  auto* looks = holder->AddComponent<TpSpriteChangeScript>();
  looks->tpDoor = holder;
  holder->AddComponent<HitShape>();
  looks->OnTouchBegin();  // at the origin, inside the holder: nothing to show
  EXPECT_EQ(looks->index_, 0);
  // Two looks for the back but one for the cover: the first touch shows entry 0 of both, the
  // second moves the back to entry 1 and leaves the cover as it was. index_ then wraps to 0 after
  // two touches, following the longer list.
  looks->tpCloseSprite = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
  looks->tpOpenSprite = {std::make_shared<Sprite>()};
  looks->OnTouchBegin();
  looks->OnTouchBegin();
  EXPECT_EQ(holder->GetChild(0)->GetComponent<SpriteView>()->sprite, looks->tpCloseSprite[1]);
  EXPECT_EQ(holder->GetChild(1)->GetComponent<SpriteView>()->sprite, looks->tpOpenSprite[0]) << "kept";
  EXPECT_EQ(looks->index_, 0);
}

}  // namespace
}  // namespace ph::test
