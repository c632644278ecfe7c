/*
 * Gives each live object a numbered slot in one global table and resolves a slot and generation
 * back to a pointer. Slots are reused, so unregistering raises the slot's generation and older
 * pairs stop matching.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace ph {

namespace {
struct Entry {
  Object* object = nullptr;
  uint32_t gen = 1;
};
struct Table {
  std::vector<Entry> entries{Entry{}};  // slot 0 means "no object"
  std::vector<uint32_t> free;
};
Table& TheTable() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  Table& t = TheTable();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.entries.size());
    t.entries.push_back({});
  }
  t.entries[slot_].object = this;
  gen_ = t.entries[slot_].gen;
}

Object::~Object() { Unregister(); }

void Object::Unregister() {
  // The destructor calls this again after an early Unregister; a second pass would put the slot on
  // the free list twice.
  if (!alive_) return;
  alive_ = false;
  Table& t = TheTable();
  t.entries[slot_].object = nullptr;
  ++t.entries[slot_].gen;
  t.free.push_back(slot_);
}

Object* Object::Lookup(uint32_t slot, uint32_t gen) {
  Table& t = TheTable();
  if (slot >= t.entries.size()) return nullptr;
  const Entry& e = t.entries[slot];
  return e.gen == gen ? e.object : nullptr;
}

}  // namespace ph
