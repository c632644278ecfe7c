/*
 * Turns typed calls into the byte layout of MS-NRBF records, appended to one growing buffer. A
 * record method writes its type byte through Record and then its fields, so the order of the
 * statements is the wire format. Class and array methods here write only the head of a record, and
 * the caller must follow with the member values or elements it announces. A stream opens with
 * Header and closes with MessageEnd.
 */
#include "platform/nrbf/Writer.h"

#include <type_traits>

namespace ph::nrbf {

// The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the top bit
// set while more follow. Length 300 gives 0xAC (the cast drops the higher bits) and then 0x02;
// empty text is a single 0 byte.
void Writer::String(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    Byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  Byte(static_cast<std::uint8_t>(length));
  Bytes(text.data(), text.size());
}

void Writer::Primitive(const Value& value, const Graph* graph) {
  std::visit(
      [this, graph](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // bool must be tested before is_arithmetic, which is also true for it; this way it is one
        // byte holding exactly 0 or 1.
        if constexpr (std::is_same_v<T, bool>) {
          Byte(v ? 1 : 0);
        } else if constexpr (std::is_arithmetic_v<T>) {
          Raw(v);
        } else if constexpr (std::is_same_v<T, Char>) {
          // A Char goes out as bare UTF-8 with no length prefix, since the lead byte tells how
          // many bytes follow. U+20AC takes the three-byte branch and becomes E2 82 AC.
          char32_t c = v.code;
          if (c < 0x80) {
            Byte(static_cast<std::uint8_t>(c));
          } else if (c < 0x800) {
            Byte(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
          } else if (c < 0x10000) {
            Byte(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
          } else {
            Byte(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
          }
        } else if constexpr (std::is_same_v<T, Decimal>) {
          // Decimals travel as text. Without a graph, or with an index beyond its table, "0" keeps
          // the field present, so the bytes after it stay aligned.
          String(graph != nullptr && v.index < graph->decimals.size() ? graph->DecimalText(v) : "0");
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
          Raw(v.ticks);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          Raw(v.raw);
        }
      },
      value);
}

// Matches the exact stored type, with no conversions. Values without a primitive form, such as
// Null and Ref, give None.
PrimitiveType PrimitiveTypeOf(const Value& value) {
  return std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
        else if constexpr (std::is_same_v<T, std::uint8_t>) return PrimitiveType::Byte;
        else if constexpr (std::is_same_v<T, std::int8_t>) return PrimitiveType::SByte;
        else if constexpr (std::is_same_v<T, std::int16_t>) return PrimitiveType::Int16;
        else if constexpr (std::is_same_v<T, std::uint16_t>) return PrimitiveType::UInt16;
        else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
        else if constexpr (std::is_same_v<T, std::uint32_t>) return PrimitiveType::UInt32;
        else if constexpr (std::is_same_v<T, std::int64_t>) return PrimitiveType::Int64;
        else if constexpr (std::is_same_v<T, std::uint64_t>) return PrimitiveType::UInt64;
        else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
        else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
        else if constexpr (std::is_same_v<T, Char>) return PrimitiveType::Char;
        else if constexpr (std::is_same_v<T, Decimal>) return PrimitiveType::Decimal;
        else if constexpr (std::is_same_v<T, TimeSpan>) return PrimitiveType::TimeSpan;
        else if constexpr (std::is_same_v<T, DateTime>) return PrimitiveType::DateTime;
        else return PrimitiveType::None;
      },
      value);
}

// Always 17 bytes: the record byte and four 32-bit integers, the last two fixed.
void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);
  Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(id);
  String(name);
}

// Writes what a type needs beyond its binaryType byte. It is separate from Type because Members
// puts all the type bytes before the first extra. Kinds in the default case have no extra, so
// nothing is written.
void Writer::TypeExtra(const TypeInfo& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<std::uint8_t>(type.primitive));
      break;
    case BinaryType::SystemClass:
      String(type.className);
      break;
    case BinaryType::Class:
      String(type.className);
      Int32(type.libraryId);
      break;
    default:
      break;
  }
}

void Writer::Type(const TypeInfo& type) {
  Byte(static_cast<std::uint8_t>(type.binaryType));
  TypeExtra(type);
}

// Three passes, because the format stores names, type bytes and extras as separate runs. For a
// Primitive member a and a Class member b: count 2, "a", "b", both type bytes, a's primitive code,
// then b's class name and library id. Merging the loops would interleave them and break the
// layout.
void Writer::Members(std::span<const MemberInfo> members) {
  Int32(static_cast<std::int32_t>(members.size()));
  for (const MemberInfo& member : members) String(member.name);
  for (const MemberInfo& member : members) Byte(static_cast<std::uint8_t>(member.type.binaryType));
  for (const MemberInfo& member : members) TypeExtra(member.type);
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, std::string_view name, std::span<const MemberInfo> members,
                                      std::int32_t libraryId) {
  Record(RecordType::ClassWithMembersAndTypes);
  Int32(id);
  String(name);
  Members(members);
  Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                            std::span<const MemberInfo> members) {
  Record(RecordType::SystemClassWithMembersAndTypes);
  Int32(id);
  String(name);
  Members(members);
}

// Carries member names but no types, so the record itself does not say how the values after it are
// encoded.
void Writer::ClassWithMembers(std::int32_t id, std::string_view name, std::span<const std::string_view> members,
                              std::int32_t libraryId) {
  Record(RecordType::ClassWithMembers);
  Int32(id);
  String(name);
  Int32(static_cast<std::int32_t>(members.size()));
  for (std::string_view member : members) String(member);
  Int32(libraryId);
}

void Writer::SystemClassWithMembers(std::int32_t id, std::string_view name,
                                    std::span<const std::string_view> members) {
  Record(RecordType::SystemClassWithMembers);
  Int32(id);
  String(name);
  Int32(static_cast<std::int32_t>(members.size()));
  for (std::string_view member : members) String(member);
}

// metadataId is the id of an earlier object whose class layout is reused, so names and types are
// not repeated; only the member values follow.
void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
  Record(RecordType::ClassWithId);
  Int32(id);
  Int32(metadataId);
}

void Writer::ObjectString(std::int32_t id, std::string_view value) {
  Record(RecordType::BinaryObjectString);
  Int32(id);
  String(value);
}

void Writer::MemberReference(std::int32_t id) {
  Record(RecordType::MemberReference);
  Int32(id);
}

void Writer::ObjectNull() { Record(RecordType::ObjectNull); }

// Picks the shortest form: nothing for 0, one byte for 1, two bytes up to 255, the largest count a
// byte holds, and five bytes from 256 on.
void Writer::Nulls(std::uint32_t count) {
  if (count == 0) return;
  if (count == 1) {
    ObjectNull();
  } else if (count < 256) {
    Record(RecordType::ObjectNullMultiple256);
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Record(RecordType::ObjectNullMultiple);
    Int32(static_cast<std::int32_t>(count));
  }
}

void Writer::MemberPrimitiveTyped(const Value& value, const Graph* graph) {
  Record(RecordType::MemberPrimitiveTyped);
  // The type code must come first, as Primitive writes only the raw value.
  Byte(static_cast<std::uint8_t>(PrimitiveTypeOf(value)));
  Primitive(value, graph);
}

void Writer::ArraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(id);
  Int32(length);
  Byte(static_cast<std::uint8_t>(type));
}

// length counts elements, not records: one Nulls(5) fills five of them.
void Writer::ArraySingleObject(std::int32_t id, std::int32_t length) {
  Record(RecordType::ArraySingleObject);
  Int32(id);
  Int32(length);
}

void Writer::ArraySingleString(std::int32_t id, std::int32_t length) {
  Record(RecordType::ArraySingleString);
  Int32(id);
  Int32(length);
}

void Writer::BinaryArray(std::int32_t id, ArrayKind kind, std::span<const std::int32_t> lengths,
                         std::span<const std::int32_t> lowerBounds, const TypeInfo& element) {
  Record(RecordType::BinaryArray);
  Int32(id);
  Byte(static_cast<std::uint8_t>(kind));
  // The rank comes from lengths, so a 2 by 3 array writes 2, 2, 3. lowerBounds gets no count of
  // its own: pass one per dimension for kinds that carry bounds, otherwise none.
  Int32(static_cast<std::int32_t>(lengths.size()));
  for (std::int32_t length : lengths) Int32(length);
  for (std::int32_t bound : lowerBounds) Int32(bound);
  Type(element);
}

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

}  // namespace ph::nrbf
