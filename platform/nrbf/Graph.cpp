/*
 * Turns values and objects of a decoded graph into what they hold, giving nullptr when a kind or
 * index does not fit. A value goes through Deref to an Object, whose kind picks the list its index
 * points into, so the Value overloads only chain Deref with the Object ones. Member and IsClass
 * work from the class's layout instead, and LayoutOf takes a valid layout index for granted.
 */
#include "platform/nrbf/Graph.h"

namespace ph::nrbf {

const Object* Graph::Deref(const Value& value) const {
  const Ref* ref = std::get_if<Ref>(&value);
  if (ref == nullptr || ref->index >= objects.size()) return nullptr;
  return &objects[ref->index];
}

const ClassObject* Graph::AsClass(const Object& object) const {
  return object.kind == ObjectKind::Class && object.index < classes.size() ? &classes[object.index] : nullptr;
}

const ArrayObject* Graph::AsArray(const Object& object) const {
  return object.kind == ObjectKind::Array && object.index < arrays.size() ? &arrays[object.index] : nullptr;
}

const std::string* Graph::AsString(const Object& object) const {
  return object.kind == ObjectKind::String && object.index < strings.size() ? &strings[object.index] : nullptr;
}

const ClassObject* Graph::AsClass(const Value& value) const {
  const Object* object = Deref(value);
  return object ? AsClass(*object) : nullptr;
}

const ArrayObject* Graph::AsArray(const Value& value) const {
  const Object* object = Deref(value);
  return object ? AsArray(*object) : nullptr;
}

const std::string* Graph::AsString(const Value& value) const {
  const Object* object = Deref(value);
  return object ? AsString(*object) : nullptr;
}

const Value* Graph::Member(const ClassObject& object, std::string_view name) const {
  const ClassLayout& layout = LayoutOf(object);
  std::span<const Value> values = Values(object);
  // The first of equal names wins, and a run shorter than the name list ends the search.
  for (std::size_t i = 0; i < layout.memberNames.size() && i < values.size(); ++i) {
    if (layout.memberNames[i] == name) return &values[i];
  }
  return nullptr;
}

bool Graph::IsClass(const ClassObject& object, std::string_view name) const {
  std::string_view full = LayoutOf(object).name;
  if (full == name) return true;
  if (full.size() <= name.size() || !full.ends_with(name)) return false;
  // For "A.B+C" and "C" this is full[5 - 1 - 1], a '+', so they match.
  char separator = full[full.size() - name.size() - 1];
  return separator == '.' || separator == '+';
}

}  // namespace ph::nrbf
