/*
 * Grows and shrinks a row of buttons one after another, and shows or hides the character belonging
 * to the button pressed. animalButtonsR keeps the whole row, while animalButtons is a working list
 * that Unfold consumes from the front and Fold from the back; once it is empty, the row is done,
 * charButtonPressed flips and the list is refilled. pressAnimalButton looks at pointsOccupied to
 * choose between arrival and departure, then leaves the ending to the Arrived or Left task. The
 * call button is off while the row moves, and a pressed row button stays off until its task gives
 * it back.
 */
#include "progress/CallCharacter.h"

#include "core/Interactable.h"
#include "core/SoundManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "platform/ui/Ui.h"

namespace ph {

PH_DEFINE_COMPONENT(CallCharacter, Behaviour, characters, characterAnimation, points, pointsOccupied, characterButton,
                    animalButtons, animalButtonsR, audioClipList, effectPS, charButtonPressed)
PH_DEFINE_METHODS(CallCharacter, PH_METHOD(CallCharacter, characterButtonPressed),
                  PH_METHOD(CallCharacter, pressAnimalButton))

namespace {
// Time for one button, not for the row: the tweens are chained, so five buttons take about half a
// second.
constexpr float kButtonSeconds = 0.1f;
constexpr float kVisitSeconds = 2.5f;

void SetInteractable(const Ref<SceneObject>& o, bool on) {
  if (o)
    if (auto* button = o->GetComponent<UiButton>()) button->interactable = on;
}

void SetPlayer(const Ref<SceneObject>& o, bool on) {
  if (o)
    if (auto* player = o->GetComponent<AnimationPlayer>()) player->SetEnabled(on);
}

template <class T>
const T* Pick(const std::vector<T>& list) {
  // An empty list gives null, so callers test the pointer first. The index relies on Range leaving
  // out its upper bound: three entries give 0, 1 or 2.
  if (list.empty()) return nullptr;
  return &list[size_t(Random::Range(0, int(list.size())))];
}

void PlayRandomSound(const std::vector<SoundClipRef>& clips) {
  if (const SoundClipRef* clip = Pick(clips); clip && SoundManager::instance) SoundManager::instance->PlayEffect(*clip);
}
}  // namespace

void CallCharacter::OnStarted() {
  if (pointsOccupied.size() != characters.size()) {
    LogError(sceneObject().Path() + ": CallCharacter has " + std::to_string(characters.size()) + " characters and " +
             std::to_string(pointsOccupied.size()) + " entries in pointsOccupied");
    // Missing entries start as false, meaning the character is away, and surplus ones are dropped,
    // so that each character has a flag.
    pointsOccupied.resize(characters.size(), false);
  }
}

void CallCharacter::characterButtonPressed() {
  if (charButtonPressed) {
    for (const auto& b : animalButtons) SetInteractable(b, false);
    SetInteractable(characterButton, false);
    Fold();
  } else {
    SetInteractable(characterButton, false);
    Unfold();
  }
}

void CallCharacter::Unfold() {
  // With three buttons, the fourth call lands here. The refilled list is what Fold will take its
  // buttons from.
  if (animalButtons.empty()) {
    charButtonPressed = true;
    SetInteractable(characterButton, true);
    animalButtons = animalButtonsR;
    for (const auto& b : animalButtons) SetInteractable(b, true);
    return;
  }
  Ref<SceneObject> next = animalButtons.front();
  Ref<CallCharacter> self(this);
  // An empty slot is dropped without a tween. Each such call shortens the list, so the recursion
  // ends.
  if (!next) {
    animalButtons.erase(animalButtons.begin());
    Unfold();
    return;
  }
  MotionTween::Scale(*next, 1, kButtonSeconds).OnComplete([self, next] {
    // The component may be gone by the time the tween ends.
    if (!self) return;
    SetPlayer(next, true);
    if (!self->animalButtons.empty()) self->animalButtons.erase(self->animalButtons.begin());
    self->Unfold();
  });
}

void CallCharacter::Fold() {
  if (animalButtons.empty()) {
    charButtonPressed = false;
    SetInteractable(characterButton, true);
    animalButtons = animalButtonsR;
    return;
  }
  Ref<SceneObject> last = animalButtons.back();
  Ref<CallCharacter> self(this);
  if (!last) {
    animalButtons.pop_back();
    Fold();
    return;
  }
  // The button's player stops before the shrinking starts, and Unfold starts it only after the
  // growing ends, so that animation and tween don't overlap here.
  SetPlayer(last, false);
  MotionTween::Scale(*last, 0, kButtonSeconds).OnComplete([self] {
    if (!self) return;
    if (!self->animalButtons.empty()) self->animalButtons.pop_back();
    // An Arrived or Left task that ends during the fold switches its button back on, so the
    // buttons still waiting are switched off again at every step.
    for (const auto& b : self->animalButtons) SetInteractable(b, false);
    SetInteractable(self->characterButton, false);
    self->Fold();
  });
}

void CallCharacter::pressAnimalButton(int index) {
  size_t i = size_t(index);
  // The sign is tested first, because a negative index turns into a huge size_t. animalButtonsR
  // isn't required to reach this far; its size is tested at each use.
  if (index < 0 || i >= characters.size() || i >= points.size() || i >= characterAnimation.size() ||
      i >= pointsOccupied.size() || !characters[i] || !points[i]) {
    LogError(sceneObject().Path() + ": no character " + std::to_string(index) + " to call");
    return;
  }
  if (i < animalButtonsR.size()) SetInteractable(animalButtonsR[i], false);
  SceneObject& who = *characters[i];
  auto* player = who.GetComponent<AnimationPlayer>();
  const std::string state = characterAnimation[i] ? characterAnimation[i]->name : "";
  if (!pointsOccupied[i]) {
    Log("Here 1");
    who.SetPosition(points[i]->position());
    who.SetActive(true);
    for (SkinnedSpriteView* part : who.GetComponentsInChildren<SkinnedSpriteView>(true))
      part->sortingLayerName = "Default";
    if (auto* item = who.GetComponent<Interactable>()) item->InteractedWith();
    PlayRandomSound(audioClipList);
    if (const Ref<ParticleEffect>* effect = Pick(effectPS); effect && *effect) {
      (*effect)->sceneObject().SetPosition(points[i]->position());
      (*effect)->Play();
    }
    if (player && !state.empty()) player->Play(state);
    // Set at once, whereas Left clears its flag only after the wait. The button is off meanwhile,
    // so it doesn't offer a second press halfway.
    pointsOccupied[i] = true;
    StartTask(Arrived(index));
  } else {
    PlayRandomSound(audioClipList);
    Log("Here 2");
    // Leaving plays the same state as arriving; the character stays active until Left hides it.
    if (player && !state.empty()) player->Play(state);
    StartTask(Left(index));
  }
}

TimedTask CallCharacter::Arrived(int index) {
  co_await WaitSeconds(kVisitSeconds);
  size_t i = size_t(index);
  if (i < animalButtonsR.size()) SetInteractable(animalButtonsR[i], true);
  // The object is looked up again after the wait, as it may have been destroyed meanwhile.
  if (SceneObject* who = characters[i].get())
    if (auto* player = who->GetComponent<AnimationPlayer>()) {
      player->Rebind();
      player->Play("BreathingAnimation");
    }
}

TimedTask CallCharacter::Left(int index) {
  co_await WaitSeconds(kVisitSeconds);
  size_t i = size_t(index);
  pointsOccupied[i] = false;
  if (SceneObject* who = characters[i].get()) {
    who->SetActive(false);
    if (auto* player = who->GetComponent<AnimationPlayer>()) player->Rebind();
  }
  if (i < animalButtonsR.size()) SetInteractable(animalButtonsR[i], true);
}

}  // namespace ph
