#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace ph {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin at the bottom left
  TouchPhase phase = TouchPhase::Began;
};

// The device-free input model. Front ends and the headless driver feed events; behaviours read the state of
// the current frame. The primary pointer is the mouse, or the first touch while a finger is down.
class Input {
 public:
  // Reading
  int touchCount() const { return withheld_ ? 0 : static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(withheld_ ? -1 : index)); }
  bool GetMouseButtonDown() const { return !withheld_ && buttonDown_; }
  bool GetMouseButton() const { return !withheld_ && buttonHeld_; }
  bool GetMouseButtonUp() const { return !withheld_ && buttonUp_; }
  Vec3 mousePosition() const { return {pointer_.x, pointer_.y, 0}; }
  bool GetBackKey() const {
    backAsked_ = true;
    return !withheld_ && backHeld_;
  }
  bool GetBackKeyDown() const {
    backAsked_ = true;
    return !withheld_ && backDown_;
  }
  // The back key went down this frame and nothing asked about it; for front ends, after the frame.
  bool BackKeyDownUnheard() const { return backDown_ && !backAsked_; }
  bool IsPointerOverUi() const { return pointerOverUi ? pointerOverUi() : false; }
  bool IsUiElementSelected() const { return uiElementSelected ? uiElementSelected() : false; }

  // The mouse also acts as a finger (id -1) while its button is down, so the game plays with a mouse.
  bool mouseAsTouch = true;
  static constexpr int kMouseFinger = -1;

  // Hooks the user interface layer fills in.
  std::function<bool()> pointerOverUi;
  std::function<bool()> uiElementSelected;

  // Feeding (applied at the start of the next frame, one phase per finger per frame). Positions that are not
  // finite or lie beyond kFarthestCoordinate are taken as the nearest usable place, with one warning.
  void TouchDown(int fingerId, Vec2 screen);
  void TouchMove(int fingerId, Vec2 screen);
  void TouchUp(int fingerId, Vec2 screen);
  void TouchCancel(int fingerId);
  void MouseDown(Vec2 screen);
  void MouseMove(Vec2 screen);
  void MouseUp(Vec2 screen);
  void BackKey(bool down);

  // Called by the world at the start of each frame.
  void NewFrame();
  // Something drawn over everything took this frame's input (a full-screen advertisement): from now until
  // the next frame nobody else sees touches, buttons or the back key. Fingers keep being tracked.
  void Withhold() { withheld_ = true; }
  bool withheld() const { return withheld_; }
  bool HasPendingEvents() const { return !queue_.empty(); }

 private:
  enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, BackDown, BackUp };
  struct Event {
    Kind kind;
    int finger;
    Vec2 pos;
  };
  Vec2 OnScreen(Vec2 p);
  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  bool warnedOffScreen_ = false;
  Vec2 pointer_;
  Vec2 mousePointer_;
  bool mouseHeld_ = false;
  bool buttonDown_ = false, buttonHeld_ = false, buttonUp_ = false;
  bool backHeld_ = false, backDown_ = false;
  mutable bool backAsked_ = false;  // this frame
  bool withheld_ = false;
};

}  // namespace ph
