/*
 * Slides a drawer of characters into and out of view, scrolls it sideways and seats characters
 * that are dropped on it. The stop flag rules the touch handling: ClosePanel sets it at once,
 * while OpenPanel clears it only when the camera has arrived. Both methods start parallel tweens
 * and finish in the camera tween's callback, which also gives the button back. Touches come from
 * MainScript's events: the first records the starting positions, moves scroll the strip or shift
 * characters aside, and the release seats the held character. OnStarted has to measure the strip
 * before its first ClosePanel, since the slides use those positions.
 */
#include "progress/CharacterBarController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/AttacherObjects.h"
#include "characters/CharacterManager.h"
#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/AchievementStarScript.h"

namespace ph {

PH_DEFINE_COMPONENT(CharacterBarController, Behaviour, isAutoGetStandingPoints, arrayOfStandingPoints,
                    CharacterScalingUpFactor, isScrollingOff, isCharacterPanelOpen, CharacterScalingDownFactor,
                    MakeScalingUpFactor_CharacterScale, characterPanelTransform, characterPanelButton,
                    ButtonYPositionWithHiddenPanel, ButtonYPositionWithShowingPanel, myCamera, myBarRenderer, stop,
                    location, onTouchMove, panelHeight, originalPositionY, cameraInitPositionY, minimum_CameraX,
                    maximum_CameraX, TouchStartingPosition, currentTouchPosition, PanelStartingPostion)
PH_DEFINE_METHODS(CharacterBarController, PH_METHOD(CharacterBarController, PanelButtonFunction),
                  PH_METHOD(CharacterBarController, OpenPanel), PH_METHOD(CharacterBarController, ClosePanel))

PH_RUN_STATIC(Ref<CharacterBarController>, CharacterBarController::instance);

namespace {

// All parts of a slide share this time, so that strip, camera, button and characters arrive
// together.
constexpr float kSlideSeconds = 0.8f;
constexpr float kShiftSeconds = 0.25f;

// Having a child is the only record of a point being taken, so reparenting a character frees one
// point and fills another in a single step.
SceneObject* CharacterOn(const Ref<SceneObject>& point) {
  return point && point->childCount() > 0 ? point->GetChild(0) : nullptr;
}

// Depth is left out, so that differing z values don't make a point seem farther away.
float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The hand objects of a character: its grips' holders, hidden while it stands in the drawer.
std::vector<SceneObject*> HandsOf(SceneObject& character) {
  std::vector<SceneObject*> out;
  if (auto* cm = character.GetComponent<CharacterManager>())
    for (const auto& hand : cm->arrayOfHands)
      if (hand) out.push_back(hand.get());
  return out;
}

// The button's look while the drawer is open (its chevron points down), a child named "Close".
void ShowCloseLook(const Ref<SceneObject>& button, bool open) {
  if (!button) return;
  if (SceneObject* look = button->FindChild("Close")) look->SetActive(open);
}

}  // namespace

void CharacterBarController::OnCreated() { instance = this; }

int CharacterBarController::FindTheNearestChildPoint(const SceneObject& character) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    const Ref<SceneObject>& point = arrayOfStandingPoints[i];
    if (!point) continue;
    float d = Distance2D(character.position(), point->position());
    // The strict comparison keeps the lower index on a tie. Null entries are skipped but still
    // count in the index.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int CharacterBarController::FindTheNearestChild_WithoutParent(const SceneObject& character) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i) {
    const Ref<SceneObject>& point = arrayOfStandingPoints[i];
    if (!point || point->childCount() > 0) continue;
    float d = Distance2D(character.position(), point->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void CharacterBarController::OnEnabled() {
  // Added with this object as the owner, so that OnDisabled can remove exactly these three.
  // Without the removal, a second enabling would have each touch handled twice.
  MainScript::OnMouseDown.Add([this](Vec3 p) { OnTouchBegin(p); }, this);
  MainScript::OnMouseMoved.Add([this] { OnTouchMoved(); }, this);
  MainScript::OnMouseEnded.Add([this] { OnTouchEnded(); }, this);
}

void CharacterBarController::OnDisabled() {
  MainScript::OnMouseDown.RemoveAll(this);
  MainScript::OnMouseMoved.RemoveAll(this);
  MainScript::OnMouseEnded.RemoveAll(this);
}

void CharacterBarController::OnStarted() {
  myCamera = Camera::main();
  myBarRenderer = sceneObject().GetComponent<SpriteView>();
  if (!myCamera) LogError("CharacterBar: no main camera in the scene");
  if (!myBarRenderer) LogError("CharacterBar: '" + sceneObject().Path() + "' has no SpriteView");
  PanelSetup();
  // Read only after PanelSetup has moved the strip: this is the closed height that both slides are
  // reckoned from.
  originalPositionY = sceneObject().localPosition().y;
  if (myCamera) cameraInitPositionY = myCamera->sceneObject().position().y;

  if (isAutoGetStandingPoints) {
    // The strip's direct children replace whatever the list held, in child order.
    arrayOfStandingPoints.clear();
    for (SceneObject* child : sceneObject().children()) arrayOfStandingPoints.emplace_back(child);
  }
  if (MakeScalingUpFactor_CharacterScale)
    for (const auto& point : arrayOfStandingPoints)
      if (SceneObject* c = CharacterOn(point))
        if (auto* item = c->GetComponent<Interactable>())
          item->originalScale = {CharacterScalingUpFactor, CharacterScalingUpFactor, 1};

  if (characterPanelTransform) {
    characterPanelButton = characterPanelTransform->GetComponent<UiButton>();
    if (characterPanelButton)
      characterPanelButton->onClick.Add([this] { PanelButtonFunction(); }, this);
    else
      LogError("CharacterBar: '" + characterPanelTransform->Path() + "' has no UiButton");
  }
  // The closed state is reached through the ordinary slide, so the button only starts to respond
  // once that has ended.
  ClosePanel();
}

void CharacterBarController::PanelSetup() {
  if (!myCamera || !myBarRenderer) return;
  SceneObject& strip = sceneObject();
  const Screen& screen = world().screen;
  // A minimised window has no height: keep what the last real size gave.
  float halfWidth = screen.height > 0    ? myCamera->orthographicSize * float(screen.width) / float(screen.height)
                    : lastHalfWidth_ > 0 ? lastHalfWidth_
                                         : myCamera->halfWidth();
  lastHalfWidth_ = halfWidth;
  Bounds b = myBarRenderer->bounds();
  panelHeight = b.size.y;
  Vec3 p = strip.position();
  float cameraY = myCamera->sceneObject().position().y;
  // For a centred sprite this puts the upper edge maxHeightFromCenter below the camera. With the
  // camera at 0, a limit of 5 and a height of 2, the centre goes to -6 and the edge to -5.
  strip.SetPosition({p.x, cameraY - MainScript::maxHeightFromCenter - 0.5f * panelHeight, p.z});
  float x = strip.localPosition().x, w = b.size.x;
  // The limits keep both ends of the strip from coming inside the view. With x 0, half width 9 and
  // strip width 24, they are -3 and 3.
  minimum_CameraX = halfWidth + x - 0.5f * w;
  maximum_CameraX = x + 0.5f * w - halfWidth;
  if (isScrollingOff) {
    // Cleared before the call below, which would otherwise recurse without end.
    isScrollingOff = false;
    Vec2 current = myBarRenderer->drawMode == DrawMode::Sliced ? myBarRenderer->size : Vec2{w, panelHeight};
    myBarRenderer->drawMode = DrawMode::Sliced;
    // Brings the strip to the view's width. In the example of half width 9 and strip width 24, at
    // scale 1 and x 0, the minimum of -3 gives 24 - 6 = 18; the second pass then finds both limits
    // at 0, which leaves nothing to scroll.
    myBarRenderer->size = {current.x + 2 * minimum_CameraX, current.y};
    PanelSetup();
  }
}

bool CharacterBarController::WithinStrip(Vec3 p) const {
  // Without a renderer no point is within the strip, so touches don't start a scroll and drops are
  // left alone.
  return myBarRenderer && myBarRenderer->bounds().Contains2D(p.xy());
}

void CharacterBarController::PanelButtonFunction() {
  // A character still held over the strip is seated before the drawer moves. OnTouchEnded also
  // clears CameraController::stop, which the call below sets again.
  if (ItemMover::selectedItem) OnTouchEnded();
  if (stop)
    OpenPanel();
  else
    ClosePanel();
}

void CharacterBarController::OpenPanel() {
  if (characterPanelButton) characterPanelButton->interactable = false;
  CameraController::stop = true;
  // The callback in ClosePanel left the strip inactive, so it has to be switched on before it can
  // be seen sliding.
  sceneObject().SetActive(true);

  for (const auto& point : arrayOfStandingPoints) {
    SceneObject* c = CharacterOn(point);
    if (!c) continue;
    MotionTween::Scale(*c, Vec3{CharacterScalingUpFactor, CharacterScalingUpFactor, CharacterScalingUpFactor},
                       kSlideSeconds);
    // A seated character has its placing area off and its hands hidden; OnTouchEnded does the same
    // for one dropped in while the drawer is open.
    if (auto* area = c->GetComponent<PlacingObjectData>()) area->SetEnabled(false);
    for (SceneObject* hand : HandsOf(*c)) hand->SetActive(false);
  }

  if (characterPanelTransform)
    MotionTween::MoveLocalY(*characterPanelTransform, ButtonYPositionWithShowingPanel, kSlideSeconds);
  // The strip hangs on the camera, which goes down by panelHeight while the strip goes up by the
  // same amount locally. In the world the strip therefore stays put and the view comes down to it.
  MotionTween::MoveLocalY(sceneObject(), originalPositionY + panelHeight, kSlideSeconds);
  if (!myCamera) return;
  Ref<CharacterBarController> self(this);
  MotionTween::MoveY(myCamera->sceneObject(), cameraInitPositionY - panelHeight, kSlideSeconds).OnComplete([self] {
    if (!self) return;
    CharacterBarController& bar = *self;
    // Released only on arrival, so that touches during the slide neither scroll the strip nor
    // shift characters.
    CameraController::stop = false;
    bar.stop = false;
    if (bar.characterPanelButton) bar.characterPanelButton->interactable = true;
    bar.isCharacterPanelOpen = true;
    ShowCloseLook(bar.characterPanelTransform, true);
    // A character can be dragged out unless the star script shows it as locked; without a star
    // script, none is held back.
    AchievementStarScript* stars = AchievementStarScript::OnMainCamera(bar.world());
    for (const auto& point : bar.arrayOfStandingPoints)
      if (SceneObject* c = CharacterOn(point))
        if (auto* item = c->GetComponent<Interactable>()) item->isAllowToDrag = !(stars && stars->IsShownLocked(*c));
  });
}

void CharacterBarController::ClosePanel() {
  if (characterPanelButton) characterPanelButton->interactable = false;
  CameraController::stop = true;
  // Set before the slide rather than after it, so that scrolling ends at once and the next press
  // of the button opens the drawer.
  stop = true;

  for (const auto& point : arrayOfStandingPoints)
    if (SceneObject* c = CharacterOn(point))
      if (auto* item = c->GetComponent<Interactable>()) item->isAllowToDrag = false;

  for (AttacherObjects* thread : sceneObject().GetComponentsInChildren<AttacherObjects>())
    thread->ResetAttacherObject();

  for (const auto& point : arrayOfStandingPoints)
    if (SceneObject* c = CharacterOn(point))
      MotionTween::Scale(*c, Vec3{CharacterScalingDownFactor, CharacterScalingDownFactor, CharacterScalingDownFactor},
                         kSlideSeconds);

  if (characterPanelTransform)
    MotionTween::MoveLocalY(*characterPanelTransform, ButtonYPositionWithHiddenPanel, kSlideSeconds);
  MotionTween::MoveLocalY(sceneObject(), originalPositionY, kSlideSeconds);
  if (!myCamera) return;
  Ref<CharacterBarController> self(this);
  MotionTween::MoveY(myCamera->sceneObject(), cameraInitPositionY, kSlideSeconds).OnComplete([self] {
    if (!self) return;
    CharacterBarController& bar = *self;
    CameraController::stop = false;
    // Hidden only now, since the strip must remain visible while it slides out.
    bar.sceneObject().SetActive(false);
    if (bar.characterPanelButton) bar.characterPanelButton->interactable = true;
    bar.isCharacterPanelOpen = false;
    ShowCloseLook(bar.characterPanelTransform, false);
  });
}

void CharacterBarController::OnTouchBegin(Vec3 screenPosition) {
  if (!myCamera) return;
  location = myCamera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
  location.z = 0;
  if (stop || !WithinStrip(location)) return;
  // Keeps the camera stopped while the finger is on the strip; OnTouchEnded lets it go.
  CameraController::stop = true;
  // Pointer and strip positions are both kept from the start of the touch, so each move is
  // reckoned from there and small errors don't add up.
  TouchStartingPosition = world().input.mousePosition();
  PanelStartingPostion = sceneObject().localPosition();
  onTouchMove = true;
}

void CharacterBarController::OnTouchMoved() {
  if (stop || !onTouchMove || !myCamera) return;
  Vec3 pointer = world().input.mousePosition();
  location = myCamera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
  location.z = 0;
  SceneObject* dragged = ItemMover::selectedItem.get();
  if (!dragged && WithinStrip(location)) {
    currentTouchPosition = pointer;
    // Both screen points are converted with the camera where it is now, so its own position
    // cancels out. If the strip began at 1 and the pointer went 2.5 units right, x is 3.5, which a
    // maximum of 3 cuts to 3.
    float moved =
        myCamera->ScreenToWorldPoint(currentTouchPosition).x - myCamera->ScreenToWorldPoint(TouchStartingPosition).x;
    // A strip narrower than the view has its range upside down: below the minimum gives the minimum, anything
    // else above the maximum the maximum.
    float x = PanelStartingPostion.x + moved;
    if (x < minimum_CameraX)
      x = minimum_CameraX;
    else if (x > maximum_CameraX)
      x = maximum_CameraX;
    Vec3 local = sceneObject().localPosition();
    sceneObject().SetLocalPosition({x, local.y, local.z});
  }
  if (dragged && dragged->tag == "Character" && WithinStrip(dragged->position())) MakeRoomFor(*dragged);
}

void CharacterBarController::MakeRoomFor(const SceneObject& dragged) {
  // n is the point to be freed, e the free point with the lowest index. If they are the same,
  // neither loop below runs.
  int n = FindTheNearestChildPoint(dragged);
  if (n < 0) return;
  int e = -1;
  for (size_t i = 0; i < arrayOfStandingPoints.size(); ++i)
    if (arrayOfStandingPoints[i] && arrayOfStandingPoints[i]->childCount() == 0) {
      e = static_cast<int>(i);
      break;
    }
  // Every point taken: nowhere to shift to, and the drop will be refused.
  if (e < 0) return;
  auto shift = [&](int from, int to) {
    SceneObject* c = CharacterOn(arrayOfStandingPoints[static_cast<size_t>(from)]);
    SceneObject* target = arrayOfStandingPoints[static_cast<size_t>(to)].get();
    if (!c || !target) return;
    // Keeping the world position leaves the character where it is seen, so the tween to local 0
    // slides it across instead of making it jump.
    c->SetParent(target, true);
    MotionTween::MoveLocalX(*c, 0, kShiftSeconds);
  };
  // Shifting starts next to the gap, so that each target is already empty. With n 1 and e 4, the
  // moves are 3 to 4, 2 to 3 and 1 to 2, leaving 1 free; with n 2 and e 0, they are 1 to 0 and 2
  // to 1.
  if (n < e)
    for (int k = e - 1; k >= n; --k) shift(k, k + 1);
  else
    for (int k = e + 1; k <= n; ++k) shift(k, k - 1);
}

void CharacterBarController::OnTouchEnded() {
  // Both flags are reset before the tests below, because every release ends the scroll, whether or
  // not a character is held.
  onTouchMove = false;
  CameraController::stop = false;
  SceneObject* character = ItemMover::selectedItem.get();
  if (!character || character->tag != "Character" || !WithinStrip(character->position())) return;
  int i = FindTheNearestChild_WithoutParent(*character);
  // A full drawer takes nobody: the character is dropped into the room as usual.
  if (i < 0) return;
  // Let go of only after a free point is found; until then the character stays the held item,
  // ready for the ordinary drop.
  ItemMover::selectedItem = nullptr;
  SetSortingLayer(*character, "Character_Layer", Parts::ActiveOnly);
  character->SetParent(nullptr, true);
  SceneObject& point = *arrayOfStandingPoints[static_cast<size_t>(i)];
  character->SetParent(&point, true);
  // Position and scale are set after the reparenting, which keeps the world placement and so
  // rewrites the local values.
  character->SetLocalPosition({0, 0, 0});
  character->SetLocalScale({CharacterScalingUpFactor, CharacterScalingUpFactor, 1});
  if (auto* anim = character->GetComponent<AnimationPlayer>()) anim->Play(anim->RestingState());
  if (auto* item = character->GetComponent<Interactable>()) item->StopLoopSound();
  // Goes from the hand to its first child, the grip, and on to the grip's first child, the thing
  // held. That is silenced and reset before the hand is hidden.
  for (SceneObject* hand : HandsOf(*character)) {
    SceneObject* grip = hand->childCount() > 0 ? hand->GetChild(0) : nullptr;
    if (SceneObject* held = grip && grip->childCount() > 0 ? grip->GetChild(0) : nullptr)
      if (auto* item = held->GetComponent<Interactable>()) {
        item->StopLoopSound();
        item->ResetMe();
      }
    hand->SetActive(false);
  }
  if (auto* area = character->GetComponent<PlacingObjectData>()) area->SetEnabled(false);
}

}  // namespace ph
