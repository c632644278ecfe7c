/*
 * Runs coroutines in slices across frames. Start takes the coroutine out of its TimedTask, links
 * its promise to a heap-allocated TaskRecord and runs it to its first wait. The wait writes its
 * condition into that record, and RunDue resumes the coroutine in a later frame once the condition
 * holds. Stopping a task marks it as cancelled; Collect then destroys the coroutine and drops the
 * record, but leaves a task that is still running for a later pass.
 */
#include "platform/time/TimedTask.h"

#include <algorithm>
#include <cassert>

#include "platform/time/Time.h"

namespace ph {

namespace {
// The scheduler and clock of the task being resumed, so waits know where they stand.
TaskScheduler* g_current = nullptr;
const Time* g_time = nullptr;
}  // namespace

TimedTask& TimedTask::operator=(TimedTask&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

TimedTask::~TimedTask() {
  if (handle_) handle_.destroy();
}

// Runs inside Resume, which has just set g_time. The wake time counts from the present frame:
// WaitSeconds(0.5) at time 2.0 wakes at 2.5.
void WaitAwaiter::await_suspend(TimedTask::Handle h) const {
  TaskRecord* r = h.promise().record;
  assert(r && g_time && "a TimedTask waits only when started through a behaviour");
  r->wait = kind;
  r->until = until;
  switch (kind) {
    case WaitKind::GameSeconds:
      r->wakeAt = g_time->time + seconds;
      break;
    case WaitKind::RealSeconds:
      r->wakeAt = g_time->unscaledTime + seconds;
      break;
    case WaitKind::NextFrame:
      r->afterFrame = g_time->frameCount;
      break;
    default:
      break;
  }
  // A wait started in the task phase never resumes in the same phase.
  r->afterFrame = g_time->frameCount;
}

TaskScheduler::~TaskScheduler() { Clear(); }

void TaskScheduler::Start(const Component* owner, TimedTask task) {
  auto h = task.Release();
  if (!h) return;
  auto rec = std::make_unique<TaskRecord>();
  rec->handle = h;
  rec->owner = owner;
  h.promise().record = rec.get();
  // The record lives on the heap, so this reference holds even if the task starts others and
  // tasks_ grows.
  TaskRecord& r = *rec;
  tasks_.push_back(std::move(rec));
  Resume(r);
  if (!running_) Collect();
}

void TaskScheduler::Resume(TaskRecord& r) {
  // Saved and put back because a running task may start another, which nests a second Resume
  // inside this one.
  TaskScheduler* prevSched = g_current;
  const Time* prevTime = g_time;
  g_current = this;
  g_time = &time_;
  r.running = true;
  r.wait = WaitKind::None;
  r.handle.resume();
  r.running = false;
  g_current = prevSched;
  g_time = prevTime;
}

void TaskScheduler::StopAll(const Component* owner) {
  for (auto& r : tasks_)
    if (r->owner == owner) r->cancelled = true;
  if (!running_) Collect();
}

void TaskScheduler::RunDue() {
  running_ = true;
  // The count is fixed before the loop, so tasks started by a resumed one are not visited in this
  // pass.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    TaskRecord& r = *tasks_[i];
    if (r.cancelled || r.running || r.handle.done()) continue;
    // A wait begun in frame 10 is passed over for the rest of frame 10 and looked at from frame 11
    // on, even for WaitSeconds(0).
    if (r.afterFrame >= time_.frameCount) continue;
    bool due = false;
    switch (r.wait) {
      case WaitKind::GameSeconds:
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        due = time_.time >= r.wakeAt - 1e-9;
        break;
      case WaitKind::RealSeconds:
        due = time_.unscaledTime >= r.wakeAt - 1e-9;
        break;
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::Until:
        due = !r.until || r.until();
        break;
      case WaitKind::None:
        due = false;
        break;
    }
    if (due) Resume(r);
  }
  running_ = false;
  Collect();
}

void TaskScheduler::Collect() {
  auto it = std::remove_if(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<TaskRecord>& r) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so a task that stops
    // itself stays until it has returned to Resume.
    if (r->running) return false;
    if (r->cancelled || r->handle.done()) {
      r->handle.destroy();
      return true;
    }
    return false;
  });
  tasks_.erase(it, tasks_.end());
}

size_t TaskScheduler::Count() const {
  size_t n = 0;
  for (const auto& r : tasks_)
    if (!r->cancelled && !r->handle.done()) ++n;
  return n;
}

size_t TaskScheduler::CountFor(const Component* owner) const {
  size_t n = 0;
  for (const auto& r : tasks_)
    if (r->owner == owner && !r->cancelled && !r->handle.done()) ++n;
  return n;
}

void TaskScheduler::Clear() {
  for (auto& r : tasks_) r->cancelled = true;
  bool was = running_;
  running_ = false;
  Collect();
  running_ = was;
}

}  // namespace ph
