#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ph {

class Component;
struct Time;
struct TaskRecord;

// A routine owned by a behaviour that runs across frames:
//   TimedTask Door::Halt() { co_await WaitSeconds(0.5f); CheckChild(); }
//   StartTask(Halt());
// It runs at once up to its first wait, then resumes in the task phase of later frames.
// Tasks end when their owner stops them, is destroyed or its object is deactivated.
class TimedTask {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;
    TimedTask get_return_object() { return TimedTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedTask() = default;
  explicit TimedTask(Handle h) : handle_(h) {}
  TimedTask(TimedTask&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  TimedTask& operator=(TimedTask&& o) noexcept;
  TimedTask(const TimedTask&) = delete;
  ~TimedTask();
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_{};
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

struct TaskRecord {
  TimedTask::Handle handle;
  const Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  long afterFrame = 0;
  std::function<bool()> until;
  bool cancelled = false;
  bool running = false;
};

// Waits: co_await one of these inside a TimedTask.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedTask::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitAwaiter WaitSeconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
inline WaitAwaiter WaitRealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

class TaskScheduler {
 public:
  explicit TaskScheduler(const Time& time) : time_(time) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;

  void Start(const Component* owner, TimedTask task);
  void StopAll(const Component* owner);
  // Resumes every task whose wait is over. Tasks started meanwhile wait for the next frame's phase.
  void RunDue();
  size_t Count() const;
  size_t CountFor(const Component* owner) const;
  void Clear();

 private:
  friend struct WaitAwaiter;
  void Resume(TaskRecord& r);
  void Collect();
  const Time& time_;
  std::vector<std::unique_ptr<TaskRecord>> tasks_;
  bool running_ = false;
};

}  // namespace ph
