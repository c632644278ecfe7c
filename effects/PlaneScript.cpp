/*
 * Moves a plane by two means that take turns: chains of tweens for take-off and landing, and Fly,
 * frame by frame, for the waypoint loop. objectOn picks the chain a tap starts, stop blocks taps
 * while a chain runs, and takeOff lets Fly run. TakeOff raises takeOff only at the end of its
 * chain and Land lowers it before its first tween, so the two do not pull at the plane together.
 */
#include "effects/PlaneScript.h"

#include "core/PointerPoll.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(PlaneScript, Behaviour, trailPoint, flipPoint, landingPoint, touchPoint, stop, location, objectOn,
                    takeOff, previousPosition, planePosition, i, planeSpeed, doOnce)

namespace {
// Where the take-off run ends and where the climb ends, on the lawn.
constexpr Vec3 kRunwayEnd{-0.35f, -3.11f, 0};
constexpr Vec3 kClimbEnd{4.2f, 0.55f, 0};
}  // namespace

void PlaneScript::OnStarted() {
  // Kept as the parking spot: the last tween of Land returns here.
  planePosition = sceneObject().position();
  stop = objectOn = takeOff = doOnce = false;
  i = 0;
}

bool PlaneScript::flipped() const {
  auto* view = sceneObject().GetComponent<SpriteView>();
  return view && view->flipX;
}

void PlaneScript::Flip(bool value) {
  if (auto* view = sceneObject().GetComponent<SpriteView>()) view->flipX = value;
}

void PlaneScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTap();
  // Tested after the tap, so a tap that begins the landing stops Fly in the same frame.
  if (takeOff) Fly();
}

void PlaneScript::Fly() {
  int count = static_cast<int>(trailPoint.size());
  if (count == 0) return;
  if (i < 0 || i >= count) i = 0;
  SceneObject* waypoint = trailPoint[static_cast<size_t>(i)].get();
  if (!waypoint) {
    i = (i + 1) % count;
    return;
  }
  Vec3 target = waypoint->position();
  Vec3 now = Vec3::MoveTowards(previousPosition, target, planeSpeed * world().time.deltaTime);
  sceneObject().SetPosition(now);
  // A flag missing from a shorter flipPoint list means no flip.
  bool flipHere = i < static_cast<int>(flipPoint.size()) && flipPoint[static_cast<size_t>(i)];
  // The flip happens on the first frame of a leg, not on arrival. doOnce holds until the waypoint
  // is reached; without it the plane would flip on every frame of the leg.
  if (flipHere && !doOnce) {
    Flip(!flipped());
    doOnce = true;
  }
  previousPosition = now;
  if (Vec3::Approximately(now, target)) {
    doOnce = false;
    i = (i + 1) % count;
  }
}

void PlaneScript::OnTap() {
  location = PointerWorldPoint(world());
  if (stop) return;
  if (!ShapeBoundsContain(sceneObject().GetComponent<HitShape>(), location)) return;
  stop = true;
  if (!objectOn)
    TakeOff();
  else
    Land();
}

void PlaneScript::TakeOff() {
  SceneObject& o = sceneObject();
  float speed = GameManager::gameSpeed;
  Ref<PlaneScript> self(this);
  MotionTween::Move(o, kRunwayEnd, speed + 0.5f).OnComplete([self, speed] {
    if (!self) return;
    SceneObject& plane = self->sceneObject();
    // Tilt and climb start together, but only the end of the climb carries the chain on.
    MotionTween::Rotate(plane, {0, 0, 30}, speed);
    MotionTween::Move(plane, kClimbEnd, speed + 1).OnComplete([self, speed] {
      if (!self) return;
      MotionTween::Rotate(self->sceneObject(), {0, 0, 0}, speed);
      // Fly steps from previousPosition, so it must be set before takeOff is raised; otherwise a
      // second flight would jump to where the first one left its loop.
      self->previousPosition = self->sceneObject().position();
      self->stop = false;
      self->objectOn = true;
      self->takeOff = true;
    });
  });
}

void PlaneScript::Land() {
  takeOff = false;
  SceneObject& o = sceneObject();
  float speed = GameManager::gameSpeed;
  // A missing point of the landing path is left out: the plane heads for the next one.
  Vec3 home = planePosition;
  // With no touchPoint the parking spot stands in, and with no landingPoint the touch position
  // does. If both are missing, all three moves go to planePosition.
  Vec3 touch = touchPoint ? touchPoint->position() : home;
  Vec3 landing = landingPoint ? landingPoint->position() : touch;
  // A plane at x = 3 with its landing point at x = 1 gives dx = 2 and is flipped; at equal x it
  // keeps the side it faces.
  float dx = o.position().x - landing.x;
  if (dx > 0) Flip(true);
  if (dx < 0) Flip(false);
  Ref<PlaneScript> self(this);
  MotionTween::Move(o, landing, speed + 1).OnComplete([self, speed, touch] {
    if (!self) return;
    SceneObject& plane = self->sceneObject();
    self->Flip(false);
    MotionTween::Rotate(plane, {0, 0, -30}, speed);
    MotionTween::Move(plane, touch, speed + 1).OnComplete([self, speed] {
      if (!self) return;
      SceneObject& p = self->sceneObject();
      MotionTween::Rotate(p, {0, 0, 0}, speed);
      MotionTween::Move(p, self->planePosition, speed + 1).OnComplete([self] {
        if (!self) return;
        // Only here, at the end of the chain, are taps accepted again. Landing may have cut a leg
        // short, so doOnce and i are reset for the next flight to begin cleanly at the first
        // waypoint.
        self->objectOn = false;
        self->doOnce = false;
        self->stop = false;
        self->i = 0;
      });
    });
  });
}

}  // namespace ph
