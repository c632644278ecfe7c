/*
 * Checks the walk that matches the hit shapes under an item with the areas the item accepts, and
 * the helpers that collect an object's sprite parts. WalkDropAreas takes the shapes in the order
 * given and hands each usable area to one callback and shapes that are no area to another. The
 * first callback can take an offer by returning true, which ends the walk. The part helpers feed
 * the lowest and highest order and the change of layer.
 */
#include "core/DropWalk.h"
#include "core/SpriteParts.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

class DropWalkTest : public RoomFixture {
 protected:
  struct Seen {
    std::vector<std::string> offers;  // "Area#index@point"
    std::vector<std::string> others;
  };
  // Runs one walk and records what both callbacks receive. takeAt is the zero-based number of the
  // offer to accept; the default -1 matches none, so the walk runs to its end.
  Seen Walk(Interactable& item, const std::vector<HitShape*>& shapes, AreaRule rule, int takeAt = -1) {
    Seen seen;
    WalkDropAreas(
        item, shapes, rule, "walking",
        [&](const AreaOffer& o) {
          seen.offers.push_back(o.area.sceneObject().name + "#" + std::to_string(o.index) + "@" +
                                (o.point ? o.point->name : "-"));
          return static_cast<int>(seen.offers.size()) - 1 == takeAt;
        },
        [&](HitShape& h) { seen.others.push_back(h.sceneObject().name); });
    return seen;
  }
  static HitShape* ShapeOf(PlacingObjectData* a) { return a->sceneObject().GetComponent<HitShape>(); }
};

TEST_F(DropWalkTest, OffersEveryListedEntryOfEachAreaInShapeOrder) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 3, 1.0f);
  PlacingObjectData* full = AddArea("Full", {4, 1, 0}, {1, 1}, 1);
  d.world.CreateObject("Taken", full->arrayOfPoints[0].get());
  PlacingObjectData* rug = AddArea("Rug", {0, -3, 0}, {3, 1}, 0);
  PlacingObjectData* unlisted = AddArea("Unlisted", {0, 0, 0}, {1, 1}, 1);
  PlacingObjectData* off = AddArea("Off", {0, 0, 0}, {1, 1}, 0);
  off->SetEnabled(false);
  SceneObject* cup = AddItem("Cup", {0.9f, 1, 0});
  auto* item = cup->GetComponent<Interactable>();
  // The shelf is listed twice: entries 1 and 3 are that very shape.
  item->arrayOfAreasToCollideWith = {ShapeOf(full), ShapeOf(shelf), ShapeOf(rug), ShapeOf(shelf), ShapeOf(off)};
  d.Step();
  std::vector<HitShape*> shapes = {
      floor->GetComponent<HitShape>(), ShapeOf(unlisted), ShapeOf(full), ShapeOf(off), ShapeOf(shelf), ShapeOf(rug)};

  Seen items = Walk(*item, shapes, AreaRule::EnabledAreas);
  // The full area gives no offer, and the shelf gives one for each of its two entries, both at
  // point 2, the nearest to x = 0.9. The rug has no points, so its offer carries none. The
  // unlisted area appears in neither list.
  EXPECT_EQ(items.offers, (std::vector<std::string>{"Shelf#1@Shelf Point 2", "Shelf#3@Shelf Point 2", "Rug#2@-"}));
  EXPECT_EQ(items.others, (std::vector<std::string>{"Floor", "Off"})) << "a disabled area is no area for items";
  // Full 1, shelf 2 and rug 1 make four. The count has to be read before the next walk adds its
  // own lines.
  EXPECT_EQ(d.log.Count("walking"), 4) << "one line per listed entry, the full area's included";

  // Under AnyArea the disabled area is offered too, and it comes first because its shape precedes
  // the shelf's.
  Seen characters = Walk(*item, shapes, AreaRule::AnyArea);
  EXPECT_EQ(characters.offers,
            (std::vector<std::string>{"Off#4@-", "Shelf#1@Shelf Point 2", "Shelf#3@Shelf Point 2", "Rug#2@-"}));
  EXPECT_EQ(characters.others, (std::vector<std::string>{"Floor"}));

  Seen taken = Walk(*item, shapes, AreaRule::EnabledAreas, 0);
  EXPECT_EQ(taken.offers.size(), 1u) << "a taken offer ends the walk";
  // Both shapes stand before the shelf in the list, so they were seen before the offer was taken.
  EXPECT_EQ(taken.others, (std::vector<std::string>{"Floor", "Off"}));
}

TEST_F(DropWalkTest, SpritePartsAreEverySpriteThenEverySkinnedPart) {
  SceneObject* toy = AddItem("Toy", {0, 0, 0}, 3);
  SceneObject* arm = d.world.CreateObject("Arm", toy);
  arm->AddComponent<SkinnedSpriteView>()->sortingOrder = 1;
  SceneObject* hat = d.world.CreateObject("Hat", arm);
  hat->AddComponent<SpriteView>()->sortingOrder = 8;
  hat->SetActive(false);
  std::vector<std::string> all, active;
  for (const SpritePart& p : SpritePartsOf(*toy)) all.push_back(p.view->sceneObject().name);
  for (const SpritePart& p : SpritePartsOf(*toy, Parts::ActiveOnly)) active.push_back(p.view->sceneObject().name);
  // Hat is a child of Arm but comes before it, since plain sprites are gathered ahead of skinned
  // ones.
  EXPECT_EQ(all, (std::vector<std::string>{"Toy", "Hat", "Arm"}));
  EXPECT_EQ(active, (std::vector<std::string>{"Toy", "Arm"}));
  EXPECT_EQ(LowestSortingOrder(*toy), 1);
  EXPECT_EQ(HighestSortingOrder(*toy), 8);
  SetSortingLayer(*toy, "Drag_Layer", Parts::ActiveOnly);
  EXPECT_EQ(hat->GetComponent<SpriteView>()->sortingLayerName, "Default");
  EXPECT_EQ(arm->GetComponent<SkinnedSpriteView>()->sortingLayerName, "Drag_Layer");
  EXPECT_EQ(LowestSortingOrder(*d.world.CreateObject("Nothing drawn")), 0);
}

}  // namespace
}  // namespace ph::test
