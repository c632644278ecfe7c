/*
 * Lands a dropped character, keeps its draw order in step with its depth in the room, and switches
 * its outfits and arm layers. InteractedWith drives the landing: it tries areas, then ground, and
 * hands over to ResetMyCharacter when it finds neither. ResetMyCharacter may call InteractedWith
 * once more from the pick-up position, with stopRecursion ending the loop. Arm changes come from
 * animation events and are held to one per animation by stopAnimationEvent.
 */
#include "characters/CharacterManager.h"

#include <cmath>
#include <string>

#include "core/DropWalk.h"
#include "core/ItemMover.h"
#include "core/PlacingObjectData.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/CharacterBarController.h"

namespace ph {

PH_DEFINE_COMPONENT(CharacterManager, Interactable, arrayOfDress, arrayOfPants, currentDressNumber, currentPantNumber,
                    AutoGetParts, arrayOfHands, arrayOfBodyParts, stopRecursion, stopAnimationEvent, isInCharacterBar)
PH_DEFINE_METHODS(CharacterManager, PH_METHOD(CharacterManager, ChangeLeftHandSorting),
                  PH_METHOD(CharacterManager, ChangeRightHandSorting),
                  PH_METHOD(CharacterManager, ResetMyAnimatorEventValues), PH_METHOD(CharacterManager, ChangeMyDressTo),
                  PH_METHOD(CharacterManager, ChangeMyPantTo), PH_METHOD(CharacterManager, ResetMyCharacter))

namespace {
constexpr float kDropRadius = 0.15f;
constexpr float kFeetRadius = 0.1f;
constexpr float kPointMove = 0.25f;
constexpr float kFall = 0.5f;
constexpr float kNeighbourReach = 2.0f;
constexpr float kPropReach = 0.2f;
constexpr float kFromTheDrawerY = -3.5f;
constexpr int kOrdersPerHundredth = 42;
constexpr int kOrdersBetweenCharacters = 10;

void PlayState(SceneObject& o, const AnimationClipRef& clip) {
  if (!clip) return;
  if (auto* anim = o.GetComponent<AnimationPlayer>()) anim->Play(clip->name);
}

// Turns every outfit of `outfits` off and entry `index` on; an index the list does not have changes nothing.
bool SwitchOutfit(std::vector<Ref<SceneObject>>& outfits, int index, const SceneObject& who, const char* what) {
  // Checked before anything is switched off, so a bad index cannot leave the character undressed.
  if (index < 0 || index >= static_cast<int>(outfits.size())) {
    LogWarning(who.Path() + ": CharacterManager." + what + " has no entry " + std::to_string(index) +
               "; the outfit stays as it is");
    return false;
  }
  // Everything goes off before the chosen entry goes on, so an object listed twice still ends up
  // active when it is chosen. A null entry at the chosen index leaves the whole list off and still
  // returns true.
  for (auto& outfit : outfits)
    if (outfit) outfit->SetActive(false);
  if (auto& chosen = outfits[static_cast<size_t>(index)]) chosen->SetActive(true);
  return true;
}
}  // namespace

void CharacterManager::OnStarted() {
  Interactable::OnStarted();
  // Authored data may hold a shorter list, and slots 0 (left) and 1 (right) are written by index
  // below.
  if (arrayOfHands.size() < 2) arrayOfHands.resize(2);
  if (AutoGetParts) {
    sceneObject().ForEachInHierarchy(
        [this](SceneObject& part) {
          // The hand is taken as the first child of the arm part, so a part without children has
          // none to give.
          if (part.childCount() == 0) return;
          if (part.name == "LeftArm_3") arrayOfHands[0] = part.GetChild(0);
          if (part.name == "RightArm_3") arrayOfHands[1] = part.GetChild(0);
        },
        false);
  }
  // Rebuilt from the hierarchy rather than added to, so entries already in the list are not
  // doubled.
  arrayOfBodyParts.clear();
  for (PlacingObjectData* area : sceneObject().GetComponentsInChildren<PlacingObjectData>(false))
    arrayOfBodyParts.emplace_back(area);
  GetActiveDressNumber();
  GetActivePantNumber();
  // A character authored standing in the room (not in the drawer) is drawn at its depth from the start; its
  // rig's orders are authored from 0.
  if (!sceneObject().parent())
    ChangeMySortingOrderAccordingToPlace(
        DepthValue(sceneObject().position().y) * kOrdersPerHundredth + kOrdersBetweenCharacters, "Default");
}

// Outfits -----------------------------------------------------------------------------------------------------

void CharacterManager::GetActiveDressNumber() {
  // The loop does not stop at a match, so the last active entry wins: with entries 1 and 3 active
  // the number becomes 3. With none active it keeps its previous value.
  for (size_t i = 0; i < arrayOfDress.size(); ++i) {
    if (!arrayOfDress[i] || !arrayOfDress[i]->activeSelf()) continue;
    Log(std::to_string(i) + " " + sceneObject().name);
    currentDressNumber = static_cast<int>(i);
  }
}

void CharacterManager::GetActivePantNumber() {
  for (size_t i = 0; i < arrayOfPants.size(); ++i)
    if (arrayOfPants[i] && arrayOfPants[i]->activeSelf()) currentPantNumber = static_cast<int>(i);
}

// Changes what is shown but not currentDressNumber; ClothAttacherObjects stores the number itself
// before it calls this.
void CharacterManager::ChangeMyDressTo(int index) { SwitchOutfit(arrayOfDress, index, sceneObject(), "arrayOfDress"); }

void CharacterManager::ChangeMyPantTo(int index) { SwitchOutfit(arrayOfPants, index, sceneObject(), "arrayOfPants"); }

// Landing ------------------------------------------------------------------------------------------------------

bool CharacterManager::PlaceInArea(PlacingObjectData& area, SceneObject* point, bool foundBelow) {
  SceneObject& o = sceneObject();
  // An area without a point becomes the parent itself. At the drop position the character stays
  // where it was let go; found below, it keeps its x and falls to the area's y in half a second.
  // This path plays no sound or clip and raises no placed event.
  if (!point) {
    o.SetParent(&area.sceneObject(), true);
    o.SetLocalScale(originalScale);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    if (foundBelow) MotionTween::Move(o, {o.position().x, area.sceneObject().position().y, 0}, kFall);
    lastInteractedWithObject = &area.sceneObject();
    return true;
  }
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  o.SetParent(point, true);
  o.SetLocalScale(originalScale);
  ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
  // The callback runs when the tween ends, after this call has returned, so it holds Refs instead
  // of the local references and tests the area before using it.
  Ref<PlacingObjectData> placedIn(&area);
  Ref<SceneObject> placedOn(point);
  MotionTween::Move(o, point->position(), kPointMove).OnComplete([placedIn, placedOn] {
    if (placedIn) placedIn->PlayObjectPlacedEvent(placedOn.get());
  });
  PlayState(o, area.clipToPlay);
  lastInteractedWithObject = &area.sceneObject();
  return true;
}

// Tries the landings in a fixed order and stops at the first that works: an area within 0.15 of
// the drop, ground at the drop, an area straight below, ground below, and last the return to where
// the character came from.
void CharacterManager::InteractedWith() {
  SceneObject& o = sceneObject();
  // Must come before any sorting: ChangeMySortingOrderAccordingToWorld looks for shapes on this
  // layer alone, and this character has to be found among them to be ranked.
  o.layer = world().physicsLayers.Index("InteractableObject");
  isInCharacterBar = false;
  for (auto& hand : arrayOfHands)
    if (hand) hand->SetActive(true);
  if (auto* own = o.GetComponent<PlacingObjectData>()) own->SetEnabled(true);

  // A character whose animation may not change skips both area searches, so PlaceInArea never
  // seats it from here.
  if (!isAllowToChangeAnimation) {
    DetectNearestGround(true);
    return;
  }

  auto& physics = Physics2D::Of(world());
  const Vec2 at = o.position().xy();
  bool groundFound = false;
  // Both walks share this flag. The second walk is reached only while the flag is still false, so
  // afterwards it speaks for the downward ray alone.
  auto ground = [&](HitShape& h) { groundFound |= h.sceneObject().tag == "Ground"; };

  auto atDrop = [&](const AreaOffer& offer) { return PlaceInArea(offer.area, offer.point, false); };
  if (WalkDropAreas(*this, physics.OverlapCircleAll(at, kDropRadius), AreaRule::AnyArea,
                    "Object is dragged inside an area", atDrop, ground))
    return;
  // With ground at the drop itself the character stays put, and just its order and scale are
  // settled.
  if (groundFound) {
    ChangeMySortingOrderAccordingToWorld();
    return;
  }

  auto below = [&](const AreaOffer& offer) { return PlaceInArea(offer.area, offer.point, true); };
  if (WalkDropAreas(*this, ShapesOf(physics.RaycastAll(at, {0, -1})), AreaRule::AnyArea,
                    "We raycasted and get an area with points or nor..", below, ground))
    return;
  if (groundFound)
    DetectNearestGround(false);
  else
    ResetMyCharacter();
}

// Looks at what touches a small circle at the character's position. A character among the hits
// re-ranks the whole group, while a prop re-sorts this character alone. The loop runs through all
// hits, so a later one can overwrite the order set by an earlier one.
void CharacterManager::ChangeMySortingOrderAccordingToWorld() {
  SceneObject& me = sceneObject();
  const int interactables = 1 << world().physicsLayers.Index("InteractableObject");
  auto hits = Physics2D::Of(world()).OverlapCircleAll(me.position().xy(), kFeetRadius, interactables);
  auto scaleByDepth = [&] {
    if (ItemMover::instance) ItemMover::instance->ChangeMyScaleAccordingToWorld(&me);
  };
  int bonus = 0;
  for (HitShape* h : hits) {
    if (h->sceneObject().GetComponent<CharacterManager>()) {
      Log("Charatcer with character");
      scaleByDepth();
      int e = 0;
      // Walked backwards, so at equal depth the characters nearer the front of the hit list get
      // the higher orders. Those in the drawer or too far away are skipped without using up a step
      // of e.
      for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        auto* other = (*it)->sceneObject().GetComponent<CharacterManager>();
        if (!other || other->isInCharacterBar) continue;
        // A shape can touch the small circle while its object's position lies far off, hence this
        // second test on the positions.
        if (Vec3::Distance(other->sceneObject().position(), me.position()) > kNeighbourReach) continue;
        long long t = DepthValue(other->sceneObject().position().y);
        // Two characters that both have a depth value of 5 get 5 * 42 + 0 + 10 = 220 and 5 * 42 +
        // 10 + 10 = 230, so their orders differ. The sum is formed in double, so it cannot
        // overflow an int before SaturatingInt converts it.
        other->ChangeMySortingOrderAccordingToPlace(
            SaturatingInt(double(t) * kOrdersPerHundredth + e * kOrdersBetweenCharacters + kOrdersBetweenCharacters),
            "Default");
        ++e;
      }
    } else if (h->sceneObject().GetComponent<Interactable>()) {
      Log("Charatcer with Interactable");
      for (HitShape* prop : hits) {
        SceneObject& p = prop->sceneObject();
        auto* item = p.GetComponent<Interactable>();
        if (p.name == me.name || !item) continue;
        if (Vec3::Distance(p.position(), me.position()) > kPropReach) continue;
        // A prop positioned higher than the character lends its highest order as the bonus, and
        // the last such prop counts. With a depth value of 5 and a bonus of 12 the character gets
        // 17; with no such prop it gets 5.
        if (p.position().y > me.position().y) bonus = item->GetHighestSortingOrder();
      }
      long long g = DepthValue(me.position().y);
      scaleByDepth();
      ChangeMySortingOrderAccordingToPlace(SaturatingInt(double(g) + bonus), "Default");
    }
  }
}

// Return -------------------------------------------------------------------------------------------------------

void CharacterManager::ResetMyCharacter() {
  SceneObject& o = sceneObject();
  Log("Resetting the Character Position.");
  o.SetRotation(originalRotation);
  CharacterBarController* drawer = CharacterBarController::instance.get();
  int point = -1;
  // The pick-up height tells whether the character came from the drawer: -4 asks for a standing
  // point, -2 does not. A point that stays at -1, lies outside the list or is null leads to the
  // floor branch below.
  if (ItemMover::previousPosition.y <= kFromTheDrawerY && drawer) point = drawer->FindTheNearestChild_WithoutParent(o);
  SceneObject* standing = point >= 0 && point < static_cast<int>(drawer->arrayOfStandingPoints.size())
                              ? drawer->arrayOfStandingPoints[static_cast<size_t>(point)].get()
                              : nullptr;
  if (standing) {
    o.SetParent(standing, true);
    o.SetLocalPosition({0, 0, 0});
    isInCharacterBar = true;
    ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Character_Layer");
  } else {
    // Also a character from a drawer that is missing or full: it goes back where it was picked up.
    o.SetParent(nullptr, true);
    o.SetPosition(ItemMover::previousPosition);
    // The first pass sets the flag and tries to land again from the pick-up position. If that also
    // fails, the nested call finds the flag set, puts the character back and goes no further.
    // Clearing the flag afterwards makes the next drop start afresh.
    if (!stopRecursion) {
      stopRecursion = true;
      InteractedWith();
    }
    stopRecursion = false;
  }
  if (drawer) {
    float f = drawer->CharacterScalingUpFactor;
    o.SetLocalScale({f, f, 1});
  }
}

// Arm layering -------------------------------------------------------------------------------------------------

void CharacterManager::ChangeArmSorting(const char* forearm, int orderNumber) {
  if (stopAnimationEvent) return;
  // Set before the order is measured. Without it a repeated event could measure the arm it has
  // already moved and push it further out each time.
  stopAnimationEvent = true;
  // For a body drawn from 10 to 30, an orderNumber of 1 gives the arm 31 and any other value gives
  // it 9.
  int order = orderNumber == 1 ? GetHighestSortingOrder() + 1 : GetLowesetSortingOrder() - 1;
  SceneObject* meshes = sceneObject().FindChild("SpriteMeshes");
  SceneObject* arm = nullptr;
  if (meshes)
    meshes->ForEachInHierarchy([&](SceneObject& part) {
      // The walk cannot be left early, so the test on arm keeps the first part with that name.
      if (!arm && part.name == forearm) arm = &part;
    });
  auto* view = arm ? arm->GetComponent<SkinnedSpriteView>() : nullptr;
  if (!view) {
    LogWarning(sceneObject().Path() + ": no SpriteMeshes part " + forearm + " to bring in front or behind");
    return;
  }
  view->sortingOrder = order;
}

void CharacterManager::ChangeLeftHandSorting(int orderNumber) { ChangeArmSorting("LeftArm_2", orderNumber); }

void CharacterManager::ChangeRightHandSorting(int orderNumber) { ChangeArmSorting("RightArm_2", orderNumber); }

// Opens the latch for both arms; until this runs, further arm events are ignored.
void CharacterManager::ResetMyAnimatorEventValues() { stopAnimationEvent = false; }

}  // namespace ph
