#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ph {

// Multicast callback list. Subscribers run in subscription order. A delivery goes to the list as it was
// when Invoke started: adds and removes made by a subscriber take effect from the next Invoke.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a key for Remove. `owner` lets one object drop all its handlers at once.
  int Add(Handler h, const void* owner = nullptr) {
    int key = ++nextKey_;
    Detach();
    entries_->push_back({key, owner, std::make_shared<Handler>(std::move(h))});
    return key;
  }
  void Remove(int key) {
    Detach();
    auto& v = *entries_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.key == key; }), v.end());
  }
  // Removes the first handler registered by `owner`, as removing one delegate does.
  void Remove(const void* owner) {
    if (!owner) return;
    Detach();
    auto& v = *entries_;
    auto it = std::find_if(v.begin(), v.end(), [&](const Entry& e) { return e.owner == owner; });
    if (it != v.end()) v.erase(it);
  }
  void RemoveAll(const void* owner) {
    Detach();
    auto& v = *entries_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.owner == owner; }), v.end());
  }
  void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }

  bool HasSubscribers() const { return !entries_->empty(); }
  size_t Count() const { return entries_->size(); }

  void Invoke(Args... args) const {
    if (entries_->empty()) return;
    auto snapshot = entries_;  // keeps this delivery's list alive and unchanged
    for (const auto& e : *snapshot) (*e.fn)(args...);
  }

 private:
  struct Entry {
    int key;
    const void* owner;
    std::shared_ptr<Handler> fn;
  };
  // Copy on write while a delivery holds the current list.
  void Detach() {
    if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<Entry>>(*entries_);
  }
  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  int nextKey_ = 0;
};

}  // namespace ph
