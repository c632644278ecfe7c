#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <string>

namespace ph {

// Base of everything a Ref can point at. Destroyed objects are unregistered at once, so every Ref to them
// reads as empty from then on, even while their memory waits for the end of the frame.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return gen_; }
  bool IsAlive() const { return alive_; }

  static Object* Lookup(uint32_t slot, uint32_t gen);

 protected:
  // Marks the object destroyed for every Ref; the memory stays valid until its owner frees it.
  void Unregister();

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
  bool alive_ = true;
};

// A weak reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit by design, like assigning a pointer
    if (p && p->IsAlive()) {
      slot_ = p->Slot();
      gen_ = p->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const {
    if (slot_ == 0) return nullptr;
    return static_cast<T*>(Object::Lookup(slot_, gen_));
  }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(T* p) const { return get() == p; }  // without it clang finds a plain pointer ambiguous
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace ph
