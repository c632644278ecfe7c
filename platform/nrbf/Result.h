/*
 * Carries a codec outcome as a variant, with the value at index 0 and the Error at index 1. A
 * caller tests ok() first and then reads value() or error(), whose asserts hold it to that order.
 */
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace ph::nrbf {

struct Error {
  std::string message;
};

// Either a value or an Error; the codec never throws or logs.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  // Moves out of an expiring Result; the reference dies with a temporary, so store what it yields
  // by value.
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const {
    assert(!ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Error> state_;
};

}  // namespace ph::nrbf
