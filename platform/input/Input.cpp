/*
 * Turns device events that arrive between frames into one settled state per frame. The feeding
 * calls only append to queue_; NewFrame ages last frame's touches, applies what it can and leaves
 * the rest queued, so a quick gesture spreads over several frames instead of vanishing. It then
 * derives the primary pointer and its button flags from the touches, or from the mouse when there
 * are none.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace ph {

Vec2 Input::OnScreen(Vec2 p) {
  if (IsUsablePoint(p)) return p;
  // No device reports such a place; the game gets the nearest one that is a place.
  Vec2 q{ClampCoordinate(p.x), ClampCoordinate(p.y)};
  // The flag is never cleared, so a device that keeps sending bad points logs one line per Input,
  // not one per event.
  if (!warnedOffScreen_) LogWarning("Input at " + ToString(p) + " is off any screen; taken as " + ToString(q));
  warnedOffScreen_ = true;
  return q;
}

void Input::TouchDown(int f, Vec2 p) { queue_.push_back({Kind::TouchDown, f, OnScreen(p)}); }
void Input::TouchMove(int f, Vec2 p) { queue_.push_back({Kind::TouchMove, f, OnScreen(p)}); }
void Input::TouchUp(int f, Vec2 p) { queue_.push_back({Kind::TouchUp, f, OnScreen(p)}); }
void Input::TouchCancel(int f) { queue_.push_back({Kind::TouchCancel, f, {}}); }
void Input::MouseDown(Vec2 p) {
  p = OnScreen(p);
  queue_.push_back({Kind::MouseDown, 0, p});
  if (mouseAsTouch) TouchDown(kMouseFinger, p);
}
void Input::MouseMove(Vec2 p) {
  p = OnScreen(p);
  queue_.push_back({Kind::MouseMove, 0, p});
  if (mouseAsTouch) TouchMove(kMouseFinger, p);
}
void Input::MouseUp(Vec2 p) {
  p = OnScreen(p);
  queue_.push_back({Kind::MouseUp, 0, p});
  if (mouseAsTouch) TouchUp(kMouseFinger, p);
}
void Input::BackKey(bool down) { queue_.push_back({down ? Kind::BackDown : Kind::BackUp, 0, {}}); }

void Input::NewFrame() {
  // Fingers that ended last frame are gone; the rest stand still unless an event moves them.
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; }),
      touches_.end());
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  bool mouseDownNow = false, mouseUpNow = false;
  backDown_ = false;
  backAsked_ = false;
  withheld_ = false;

  // Apply queued events; a finger takes at most one phase per frame, the rest waits for later frames.
  std::vector<int> touched;
  bool mouseTouched = false;
  std::vector<Event> later;
  for (const Event& e : queue_) {
    auto find = [&](int f) {
      return std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == f; });
    };
    bool isTouch = e.kind == Kind::TouchDown || e.kind == Kind::TouchMove || e.kind == Kind::TouchUp ||
                   e.kind == Kind::TouchCancel;
    bool isMouse = e.kind == Kind::MouseDown || e.kind == Kind::MouseMove || e.kind == Kind::MouseUp;
    if (isTouch) {
      // Once an event of a finger waits, its later ones wait too, which keeps their order. Down,
      // move and up queued together for finger 0 give Began, Moved and Ended in three successive
      // frames.
      if (std::find(touched.begin(), touched.end(), e.finger) != touched.end()) {
        later.push_back(e);
        continue;
      }
      auto it = find(e.finger);
      if (e.kind == Kind::TouchDown) {
        // A second down for a finger still tracked restarts its entry in place, so an id appears
        // only once in touches_.
        if (it == touches_.end())
          touches_.push_back({e.finger, e.pos, TouchPhase::Began});
        else
          *it = {e.finger, e.pos, TouchPhase::Began};
      } else if (it != touches_.end()) {
        if (e.kind == Kind::TouchMove) {
          it->phase = TouchPhase::Moved;
          it->position = e.pos;
        } else if (e.kind == Kind::TouchUp) {
          it->phase = TouchPhase::Ended;
          it->position = e.pos;
        } else {
          it->phase = TouchPhase::Cancelled;
        }
      }
      touched.push_back(e.finger);
    } else if (isMouse) {
      // A press and a release must not both take effect in one frame, or a click would read as
      // down and up at once.
      if (mouseTouched && e.kind != Kind::MouseMove) {
        later.push_back(e);
        continue;
      }
      mousePointer_ = e.pos;
      if (e.kind == Kind::MouseDown) {
        mouseHeld_ = true;
        mouseDownNow = true;
        mouseTouched = true;
      } else if (e.kind == Kind::MouseUp) {
        mouseHeld_ = false;
        mouseUpNow = true;
        mouseTouched = true;
      }
    } else if (e.kind == Kind::BackDown) {
      // Repeated downs without an up between them count as one press. Back events are never
      // deferred: a down and an up queued together leave backDown_ true and backHeld_ false.
      if (!backHeld_) backDown_ = true;
      backHeld_ = true;
    } else if (e.kind == Kind::BackUp) {
      backHeld_ = false;
    }
  }
  // Events fed before the next frame land behind the ones still waiting.
  queue_ = std::move(later);

  // The primary pointer follows the first touch.
  if (!touches_.empty()) {
    // New touches are added at the end and removal keeps the order, so the front is the oldest.
    const Touch& t = touches_.front();
    pointer_ = t.position;
    buttonDown_ = t.phase == TouchPhase::Began;
    buttonUp_ = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    buttonHeld_ = !buttonUp_;
  } else {
    pointer_ = mousePointer_;
    buttonDown_ = mouseDownNow;
    buttonUp_ = mouseUpNow;
    buttonHeld_ = mouseHeld_;
  }
}

}  // namespace ph
