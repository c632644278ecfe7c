/*
 * Decides where a dropped item ends up and how it is drawn there. InteractedWith looks for an area
 * or floor around the drop point, then straight below it, and hands the item to PlaceInArea,
 * DetectNearestGround or ResetMe. Those reparent or move it, start the tweens and set its sorting
 * order through the shared sorting methods. The start values taken in OnCreated and OnStarted are
 * what ResetMe goes back to, so both must have run before it.
 */
#include "core/Interactable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/DropWalk.h"
#include "core/ItemMover.h"
#include "core/LoopPlayer.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

PH_DEFINE_COMPONENT(Interactable, Behaviour, arrayOfAreasToCollideWith, isAllowToDrag, isCheckDownwards,
                    isAllowToChangeAnimation, animationToTrigger, isAllowToResetAnimationOnTouch, tappingSound,
                    arrayOfObjectPlacedSounds, isLoopType, ClipVolume, myAudioSource, originalScale, originalPosition,
                    originalRotation, initParent, initSortingOrder, initAllowToDrag, DetectOnlyGroundWithinSomething,
                    DetectOnlyGroundWithinNothing, lastInteractedWithObject, boundsArea)
PH_DEFINE_METHODS(Interactable, PH_METHOD(Interactable, StartAction), PH_METHOD(Interactable, EndAction),
                  PH_METHOD(Interactable, ResetMe), PH_METHOD(Interactable, InteractedWith))

namespace {
constexpr const char* kGround = "Ground";
constexpr float kPointMove = 0.25f;
constexpr float kFall = 0.5f;

// Floor to land on. An enabled area is never floor: it takes an item onto itself or not at all.
bool IsGround(const HitShape& h) {
  if (h.sceneObject().tag != kGround) return false;
  auto* area = h.sceneObject().GetComponent<PlacingObjectData>();
  return !area || !area->enabled();
}
}  // namespace

void Interactable::OnCreated() {
  originalScale = sceneObject().localScale();
  originalPosition = sceneObject().localPosition();
  initSortingOrder = 0;
  initAllowToDrag = isAllowToDrag;
  sceneObject().layer = world().physicsLayers.Index("InteractableObject");
}

void Interactable::OnStarted() {
  initParent = sceneObject().parent();
  originalRotation = sceneObject().localRotation();
  initSortingOrder = GetLowesetSortingOrder();
  // The width of what is drawn: the first active sprite, else the first active skinned part.
  for (const SpritePart& part : SpritePartsOf(sceneObject(), Parts::ActiveOnly))
    if (part.enabled()) {
      // Without an enabled part boundsArea keeps its earlier value. InteractedWith uses a quarter
      // of this width as its search radius, so an item 2 wide searches 0.5 around its position.
      boundsArea = part.bounds().size.x;
      break;
    }
  if (isLoopType) myAudioSource = AddLoopPlayer(sceneObject(), ClipVolume);
}

// Sorting ----------------------------------------------------------------------------------------------------

int Interactable::GetLowesetSortingOrder() { return LowestSortingOrder(sceneObject()); }

int Interactable::GetHighestSortingOrder() { return HighestSortingOrder(sceneObject()); }

// Orders are worked out in wide integers and saturate at the ends of int: an item far off (or at no number
// at all) still gets an order, never an overflow.
void Interactable::ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer) {
  // All parts shift by the same amount, which keeps their order among themselves. Parts at 3, 5
  // and 6 placed at 100 shift by 97 and become 100, 102 and 103.
  long long d = static_cast<long long>(l) - GetLowesetSortingOrder();
  for (const SpritePart& part : SpritePartsOf(sceneObject())) {
    *part.sortingLayerName = sortingOrderLayer;
    *part.sortingOrder = SaturatingInt(static_cast<double>(*part.sortingOrder + d));
  }
}

int Interactable::DepthValue(float y) {
  // Height in hundredths, measured down from maxHeightFromCenter. With a maximum of 5, y = -1
  // gives |500 - (-100)| = 600 and y = 2 gives 300, so lower items get the higher value and are
  // drawn in front.
  long long a = SaturatingInt(y * 100.0f);
  long long b = SaturatingInt(MainScript::maxHeightFromCenter * 100.0f);
  return SaturatingInt(static_cast<double>(std::llabs(b - a)));
}

void Interactable::ChangeMySortingOrderAccordingToWorld() { SortByDepthAt(sceneObject().position().y, 0); }

void Interactable::SortByDepthAt(float y, int lowestOrder) {
  // The 35.0 makes the product a double, so a large depth saturates instead of overflowing int. A
  // depth of 600 gives order 21000, raised to lowestOrder if that is higher.
  int order = std::max(SaturatingInt(DepthValue(y) * 35.0), lowestOrder);
  if (ItemMover::instance) {
    float s = ItemMover::instance->ScaleAt(y);
    // Replaces whatever local scale the item had; without an ItemMover the scale stays as it is.
    sceneObject().SetLocalScale({s, s, s});
  }
  ChangeMySortingOrderAccordingToPlace(order, "Default");
}

// Sounds -------------------------------------------------------------------------------------------------------

namespace {
const SoundClipRef& Pick(const std::vector<SoundClipRef>& clips) {
  // The list must not be empty; the callers check this first.
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}
void PlayEffect(const SoundClipRef& clip) {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(clip);
}
}  // namespace

void Interactable::PlayARandomPlaceOrItemSound(const std::vector<SoundClipRef>& PODSounds, bool isLoop,
                                               SoundPlayer* mySource) {
  // The area's sounds take precedence over the item's own. A looping area without a player stays
  // silent and does not fall back to the item's sounds.
  if (!PODSounds.empty()) {
    const SoundClipRef& clip = Pick(PODSounds);
    if (!isLoop) {
      PlayEffect(clip);
    } else if (mySource) {
      mySource->clip = clip;
      mySource->Play();
    }
    return;
  }
  if (arrayOfObjectPlacedSounds.empty()) return;
  if (!isLoopType)
    PlayEffect(Pick(arrayOfObjectPlacedSounds));
  else
    PlayLoopSound();
}

void Interactable::PlayLoopSound() {
  if (!myAudioSource || arrayOfObjectPlacedSounds.empty()) return;
  myAudioSource->clip = Pick(arrayOfObjectPlacedSounds);
  myAudioSource->Play();
}

void Interactable::StopLoopSound() {
  if (!myAudioSource) return;
  myAudioSource->Stop();
  myAudioSource->clip = nullptr;
}

// Reset and events ---------------------------------------------------------------------------------------------

void Interactable::ResetMe() {
  SceneObject& o = sceneObject();
  // The parent comes first because the local scale and position set next are relative to it.
  o.SetParent(initParent.get(), true);
  o.SetLocalScale(originalScale);
  o.SetLocalPosition(originalPosition);
  o.SetRotation(originalRotation);
  isAllowToDrag = initAllowToDrag;
  ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Default");
}

void Interactable::StartAction() {
  if (OnTouchDown.HasSubscribers()) OnTouchDown.Invoke();
}

void Interactable::EndAction() {
  if (OnTouchEnded.HasSubscribers()) OnTouchEnded.Invoke();
}

// Drop resolution ----------------------------------------------------------------------------------------------

void Interactable::SortForArea(PlacingObjectData& area, float landingY) {
  // By the depth of where the item comes to rest, not of where it was let go; and never behind the area.
  if (area.isToUseWorldSpace)
    SortByDepthAt(landingY, area.getSortingOrderToPlace());
  else
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
}

void Interactable::PlayOnOwnPlayer(const AnimationClipRef& clip) {
  if (!clip) return;
  if (auto* a = sceneObject().GetComponent<AnimationPlayer>()) a->Play(clip->name);
}

void Interactable::MoveOntoPoint(PlacingObjectData& area, SceneObject& point) {
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  SceneObject& o = sceneObject();
  o.SetParent(&point, true);
  o.SetLocalScale(originalScale);
  o.SetLocalRotation(originalRotation);
  // Sorted by the point's height, since the item has not moved there yet. It has to follow
  // SetLocalScale: in a world-space area SortByDepthAt sets a scale by depth, which originalScale
  // would otherwise overwrite.
  SortForArea(area, point.position().y);
  // The tween ends a quarter of a second later, when the area or the point may be gone; the
  // callback therefore holds Refs and checks the area.
  Ref<PlacingObjectData> a(&area);
  Ref<SceneObject> p(&point);
  MotionTween::Move(o, point.position(), kPointMove).OnComplete([a, p] {
    if (a) a->PlayObjectPlacedEvent(p.get());
  });
}

void Interactable::PlaceInArea(const AreaOffer& offer, bool foundBelow) {
  SceneObject& o = sceneObject();
  PlacingObjectData& area = offer.area;
  // An area without points takes the item where it was let go. If the area was found below, the
  // item keeps its x and drops to the area's height.
  if (!offer.point) {
    o.SetParent(&area.sceneObject(), true);
    o.SetLocalScale(originalScale);
    SortForArea(area, foundBelow ? area.sceneObject().position().y : o.position().y);
    if (foundBelow) MotionTween::Move(o, {o.position().x, area.sceneObject().position().y, 0}, kFall);
    PlayOnOwnPlayer(animationToTrigger);
    lastInteractedWithObject = &area.sceneObject();
    return;
  }
  MoveOntoPoint(area, *offer.point);
  if (area.isTouchedObjectReset) {
    Ref<Interactable> self(this);
    // Shrinks for as long as the move onto the point takes, so the item vanishes on arrival;
    // ResetMe then restores its scale, parent and place.
    MotionTween::Scale(o, Vec3{0, 0, 0}, kPointMove).OnComplete([self] {
      if (self) self->ResetMe();
    });
    if (!foundBelow) return;  // a bin at the drop point leaves the last area as it was
  }
  // The area's clip goes before the item's own animation, and it plays on the item, while the
  // branch below plays the item's clip on the area.
  if (area.clipToPlay) {
    PlayOnOwnPlayer(area.clipToPlay);
  } else if (!foundBelow && animationToTrigger && area.enabled()) {
    // Sits exactly on the point at once and the area plays the item's animation; no placed event.
    MotionTween::PauseAll(o);
    o.SetLocalPosition({0, 0, 0});
    if (auto* anim = area.sceneObject().GetComponent<AnimationPlayer>()) anim->Play(animationToTrigger->name);
    if (auto* areaItem = area.sceneObject().GetComponent<Interactable>()) areaItem->isAllowToChangeAnimation = false;
  }
  lastInteractedWithObject = &area.sceneObject();
}

void Interactable::InteractedWith() {
  Vec2 at = sceneObject().position().xy();
  auto& physics = Physics2D::Of(world());

  bool groundFound = false;
  auto hits = physics.OverlapCircleAll(at, boundsArea * 0.25f);
  // With this flag set, areas around the drop point are ignored and any shape tagged Ground will
  // do, even one that carries an enabled area.
  if (DetectOnlyGroundWithinSomething) {
    groundFound = std::any_of(hits.begin(), hits.end(), [](HitShape* h) { return h->sceneObject().tag == kGround; });
  } else {
    auto placed = [&](const AreaOffer& offer) {
      PlaceInArea(offer, false);
      return true;
    };
    // Only notes the floor. The walk goes on, so an area later in the list still wins over ground
    // met earlier.
    auto ground = [&](HitShape& h) { groundFound |= h.sceneObject().tag == kGround; };
    if (WalkDropAreas(*this, hits, AreaRule::EnabledAreas, "Object is dragged inside an area", placed, ground)) return;
  }
  if (groundFound) {
    ChangeMySortingOrderAccordingToWorld();
    return;
  }
  // Without the downward check the item falls past any areas to the nearest floor.
  if (!isCheckDownwards) {
    DetectNearestGround(false);
    return;
  }

  groundFound = false;
  auto below = physics.RaycastAll(at, {0, -1});
  if (DetectOnlyGroundWithinNothing) {
    groundFound = std::any_of(below.begin(), below.end(),
                              [](const RaycastHit& h) { return h.shape->sceneObject().tag == kGround; });
  } else {
    auto placed = [&](const AreaOffer& offer) {
      PlaceInArea(offer, true);
      return true;
    };
    auto ground = [&](HitShape& h) { groundFound |= h.sceneObject().tag == kGround; };
    if (WalkDropAreas(*this, ShapesOf(below), AreaRule::EnabledAreas,
                      "We raycasted and get an area with points or nor..", placed, ground))
      return;
  }
  // Floor below means a fall onto the nearest one; with neither area nor floor below, the item
  // goes home.
  if (groundFound)
    DetectNearestGround(false);
  else
    ResetMe();
}

int Interactable::FindNearestAvailableChildPointInArea(int Index) {
  if (Index < 0 || Index >= static_cast<int>(arrayOfAreasToCollideWith.size())) return -1;
  HitShape* shape = arrayOfAreasToCollideWith[static_cast<size_t>(Index)].get();
  auto* area = shape ? shape->sceneObject().GetComponent<PlacingObjectData>() : nullptr;
  if (!area || area->arrayOfPoints.empty()) return -1;
  Vec3 me = sceneObject().position();
  // Lower is better: a free point scores its distance, the point the item already hangs on scores
  // -1 and so beats every free one, and a missing or taken point scores 100. Scores of 2, 100 and
  // 1 select index 2.
  auto score = [&](const Ref<SceneObject>& point) -> float {
    if (!point) return 100;
    if (point->childCount() == 0) return Vec3::Distance(me, point->position());
    if (sceneObject().parent() == point.get()) return -1;
    return 100;
  };
  int result = 0;
  float best = score(area->arrayOfPoints[0]);
  // The first point starts as the choice, so it must be ruled out here if unusable; otherwise a
  // full area would return 0 instead of -1.
  if (best == 100) result = -1;
  for (size_t i = 1; i < area->arrayOfPoints.size(); ++i) {
    float d = score(area->arrayOfPoints[i]);
    if (d < best) {
      result = static_cast<int>(i);
      best = d;
    }
  }
  return result;
}

void Interactable::DetectNearestGround(bool onGround) {
  SceneObject& o = sceneObject();
  // Runs once the item is at rest, because its sorting order and scale depend on its final height.
  // A box is also frozen so that physics no longer moves it.
  auto settle = [](Interactable& item) {
    item.ChangeMySortingOrderAccordingToWorld();
    if (item.sceneObject().tag == "box")
      if (auto* body = item.sceneObject().GetComponent<Body2D>()) body->FreezeAll();
  };
  // With onGround the item stays where it is if floor lies within 0.1 of it; otherwise the call
  // repeats as a fall.
  if (onGround) {
    auto hits = Physics2D::Of(world()).OverlapCircleAll(o.position().xy(), 0.1f);
    if (std::any_of(hits.begin(), hits.end(), [](HitShape* h) { return IsGround(*h); })) {
      settle(*this);
      return;
    }
    DetectNearestGround(false);
    return;
  }
  SceneObject* best = nullptr;
  float bestDistance = 100;
  for (const RaycastHit& hit : Physics2D::Of(world()).RaycastAll(o.position().xy(), {0, -1})) {
    SceneObject& g = hit.shape->sceneObject();
    if (!IsGround(*hit.shape)) continue;
    // Measured between the objects' positions, not to the point the ray hit. Floors 100 or more
    // away are not considered.
    float d = Vec3::Distance(o.position(), g.position());
    if (d < bestDistance) {
      best = &g;
      bestDistance = d;
    }
  }
  if (!best) {
    // Nothing to fall onto within reach: the item goes home rather than hang in the air.
    LogWarning(o.Path() + ": no floor below; back to its place");
    ResetMe();
    return;
  }
  Ref<Interactable> self(this);
  // Only y changes, and the item comes to rest at the floor object's own position. The Ref covers
  // an item destroyed during the half-second fall.
  MotionTween::MoveY(o, best->position().y, kFall).OnComplete([self, settle] {
    if (self) settle(*self);
  });
}

}  // namespace ph
