#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/nrbf/Graph.h"

namespace ph::nrbf {

struct MemberInfo {
  std::string_view name;
  TypeInfo type;
};

// Appends MS-NRBF records. It does no checking of its own: the caller
// decides the sequence, ids and values (hand-built test streams included).
class Writer {
 public:
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), used_}; }
  std::vector<std::uint8_t> Take() {
    bytes_.resize(used_);
    used_ = 0;
    return std::move(bytes_);
  }
  void Reserve(std::size_t n) { Room(n); }

  void Byte(std::uint8_t value) { *Room(1) = value; ++used_; }
  void Bytes(const void* data, std::size_t n) {
    if (n == 0) return;
    std::memcpy(Room(n), data, n);
    used_ += n;
  }
  void Int32(std::int32_t value) { Raw(value); }
  void Single(float value) { Raw(value); }
  // LengthPrefixedString; text must be UTF-8.
  void String(std::string_view text);
  // A primitive's raw value (no record byte); Null and Ref write nothing.
  // Decimals take their text from the graph.
  void Primitive(const Value& value, const Graph* graph = nullptr);

  void Header(std::int32_t rootId, std::int32_t headerId = -1);
  void Library(std::int32_t id, std::string_view name);
  void ClassWithMembersAndTypes(std::int32_t id, std::string_view name, std::span<const MemberInfo> members,
                                std::int32_t libraryId);
  void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name, std::span<const MemberInfo> members);
  void ClassWithMembers(std::int32_t id, std::string_view name, std::span<const std::string_view> members,
                        std::int32_t libraryId);
  void SystemClassWithMembers(std::int32_t id, std::string_view name, std::span<const std::string_view> members);
  void ClassWithId(std::int32_t id, std::int32_t metadataId);
  void ObjectString(std::int32_t id, std::string_view value);
  void MemberReference(std::int32_t id);
  void ObjectNull();
  // `count` consecutive null elements, as BinaryFormatter groups them.
  void Nulls(std::uint32_t count);
  void MemberPrimitiveTyped(const Value& value, const Graph* graph = nullptr);
  // Header of the array; the caller writes the raw values.
  void ArraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type);
  template <class T>
  void ArraySinglePrimitive(std::int32_t id, PrimitiveType type, std::span<const T> values);
  void ArraySingleObject(std::int32_t id, std::int32_t length);
  void ArraySingleString(std::int32_t id, std::int32_t length);
  void BinaryArray(std::int32_t id, ArrayKind kind, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const TypeInfo& element);
  void MessageEnd();

 private:
  template <class T>
  void Raw(T value) {
    static_assert(std::endian::native == std::endian::little, "the writer assumes a little-endian host");
    Bytes(&value, sizeof(T));
  }
  // Space for n more bytes at the end; bytes_ is kept at its capacity and
  // used_ says how much of it is written.
  std::uint8_t* Room(std::size_t n) {
    if (bytes_.size() - used_ < n) bytes_.resize(std::max(used_ + n, 2 * bytes_.size() + 256));
    return bytes_.data() + used_;
  }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Members(std::span<const MemberInfo> members);
  void Type(const TypeInfo& type);
  void TypeExtra(const TypeInfo& type);

  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

PrimitiveType PrimitiveTypeOf(const Value& value);

template <class T>
void Writer::ArraySinglePrimitive(std::int32_t id, PrimitiveType type, std::span<const T> values) {
  ArraySinglePrimitive(id, static_cast<std::int32_t>(values.size()), type);
  Bytes(values.data(), values.size_bytes());
}

}  // namespace ph::nrbf
