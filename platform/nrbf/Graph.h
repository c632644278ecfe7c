#pragma once

// The neutral object graph an MS-NRBF stream decodes to: classes with named
// members, arrays, strings, primitives and nulls, independent of the .NET
// library a class came from.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ph::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayKind : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// A member's or array element's declared type. className/libraryId are set
// for SystemClass and Class, primitive for Primitive and PrimitiveArray.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;
  std::string className;
  std::int32_t libraryId = 0;

  bool operator==(const TypeInfo&) const = default;
};

struct Null {
  bool operator==(const Null&) const = default;
};
struct Char {
  char32_t code = 0;
  bool operator==(const Char&) const = default;
};
// A decimal's text lives in Graph::decimals, which keeps values trivially copyable.
struct Decimal {
  std::uint32_t index = 0;
  bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};
// Ticks in the low 62 bits, the kind in the top two.
struct DateTime {
  std::uint64_t raw = 0;
  bool operator==(const DateTime&) const = default;
};
// An index into Graph::objects.
struct Ref {
  std::uint32_t index = 0;
  bool operator==(const Ref&) const = default;
};

using Value = std::variant<Null, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                           std::uint32_t, std::int64_t, std::uint64_t, float, double, Char, Decimal, TimeSpan,
                           DateTime, Ref>;

// Member names and types, shared by every object of one class record
// (a ClassWithId reuses the layout of the record it names).
struct ClassLayout {
  std::string name;
  std::string library;  // empty for system classes
  bool system = false;
  bool hasTypes = false;
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> memberTypes;

  bool operator==(const ClassLayout&) const = default;
};

// Member values and array elements live in Graph::values, each object's in
// one run: [first, first + count).
struct ClassObject {
  std::uint32_t layout = 0;  // index into Graph::layouts
  std::uint32_t first = 0;   // values parallel to the layout's memberNames
  std::uint32_t count = 0;

  bool operator==(const ClassObject&) const = default;
};

struct ArrayObject {
  ArrayKind kind = ArrayKind::Single;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> lowerBounds;  // empty unless an *Offset kind
  TypeInfo element;
  std::uint32_t first = 0;  // elements, row-major for rectangular arrays
  std::uint32_t count = 0;

  bool operator==(const ArrayObject&) const = default;
};

enum class ObjectKind : std::uint8_t { Class, Array, String };

// An object of the stream; what it holds is in the graph's list for its kind.
struct Object {
  std::int32_t id = 0;
  ObjectKind kind = ObjectKind::Class;
  std::uint32_t index = 0;  // into Graph::classes, arrays or strings

  bool operator==(const Object&) const = default;
};

struct Graph {
  std::vector<Object> objects;
  std::vector<ClassObject> classes;
  std::vector<ArrayObject> arrays;
  std::vector<std::string> strings;  // UTF-8
  std::vector<ClassLayout> layouts;
  std::map<std::int32_t, std::string> libraries;
  std::vector<Value> values;
  std::vector<std::string> decimals;
  std::uint32_t root = 0;  // index into objects

  bool operator==(const Graph&) const = default;

  const Object& Root() const { return objects[root]; }

  // The object a value refers to, or nullptr for nulls and primitives.
  const Object* Deref(const Value& value) const;
  // What an object (or the object a value refers to) is, or nullptr when it
  // is something else.
  const ClassObject* AsClass(const Object& object) const;
  const ArrayObject* AsArray(const Object& object) const;
  const std::string* AsString(const Object& object) const;
  const ClassObject* AsClass(const Value& value) const;
  const ArrayObject* AsArray(const Value& value) const;
  const std::string* AsString(const Value& value) const;

  std::span<const Value> Values(const ClassObject& object) const { return Run(object.first, object.count); }
  std::span<const Value> Elements(const ArrayObject& array) const { return Run(array.first, array.count); }
  const std::string& DecimalText(const Decimal& value) const { return decimals[value.index]; }
  const ClassLayout& LayoutOf(const ClassObject& object) const { return layouts[object.layout]; }
  const Value* Member(const ClassObject& object, std::string_view name) const;
  // True when the class is `name`, with or without a namespace or outer class.
  bool IsClass(const ClassObject& object, std::string_view name) const;

 private:
  std::span<const Value> Run(std::uint32_t first, std::uint32_t count) const {
    if (first > values.size() || count > values.size() - first) return {};
    return {values.data() + first, count};
  }
};

}  // namespace ph::nrbf
