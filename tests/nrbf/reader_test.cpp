// The neutral reader: every kind of record BinaryFormatter writes for a class
// graph, and malformed input of every sort.

#include <gtest/gtest.h>

#include <functional>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/nrbf/TestSupport.h"

namespace ph::nrbf {
namespace {

namespace fs = std::filesystem;
// PLAYHOUSE_SOURCE_DIR has to be defined by the build as a string. Every path below hangs off it,
// so fixtures and corpus are found whatever directory the tests run in.
const fs::path kSource = PLAYHOUSE_SOURCE_DIR;

// Reads a member and checks that it holds exactly type T. On a missing or differently typed member
// it records a failure and returns T{}, so the remaining checks of the test still run and std::get
// does not throw.
template <class T>
T Get(const Graph& graph, const ClassObject& object, std::string_view member) {
  const Value* value = graph.Member(object, member);
  EXPECT_NE(value, nullptr) << member;
  // EXPECT_NE above does not stop the function, so null is tested again before the dereference. A
  // missing member therefore reports two failures.
  if (value == nullptr || !std::holds_alternative<T>(*value)) {
    ADD_FAILURE() << member << " has another type";
    return T{};
  }
  return std::get<T>(*value);
}

// Copies the elements into a vector, because std::span has no operator== and the tests compare
// whole arrays. A null array gives an empty vector, just as an empty array does, so assert on the
// pointer first where the difference matters.
std::vector<Value> Elements(const Graph& graph, const ArrayObject* array) {
  if (array == nullptr) return {};
  std::span<const Value> elements = graph.Elements(*array);
  return {elements.begin(), elements.end()};
}

// Each value holds a std::int32_t, so comparing with this list checks the stored type as well as
// the number.
std::vector<Value> Values(std::initializer_list<std::int32_t> ints) {
  std::vector<Value> values;
  for (std::int32_t i : ints) values.emplace_back(i);
  return values;
}

// Written by BinaryFormatter (Mono 6.8) from AllKinds in tests/nrbf/peer/SavePeer.cs.
TEST(Reader, ReadsEveryKindBinaryFormatterWrites) {
  auto graph = Decode(test::ReadBytes(kSource / "tests/nrbf/fixtures/all-kinds.mono.bin"));
  // ASSERT rather than EXPECT: everything after this line dereferences the graph.
  ASSERT_TRUE(graph) << graph.error().message;
  const Graph& g = *graph;
  const ClassObject* root = g.AsClass(g.Root());
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(g.IsClass(*root, "AllKinds"));
  EXPECT_EQ(g.LayoutOf(*root).library, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

  // Most of the integers lie outside the range of the same width with the other signedness: 200
  // does not fit a signed byte, 65000 no Int16, 4000000000 no Int32. Mixing up signed and unsigned
  // would change the value or its type.
  EXPECT_EQ(Get<bool>(g, *root, "flag"), true);
  EXPECT_EQ(Get<std::uint8_t>(g, *root, "u8"), 200);
  EXPECT_EQ(Get<std::int8_t>(g, *root, "i8"), -100);
  // This letter takes two bytes in UTF-8. A reader that took one byte per char would also misread
  // each member that follows.
  EXPECT_EQ(Get<Char>(g, *root, "letter").code, U'\u00e9');
  EXPECT_EQ(g.DecimalText(Get<Decimal>(g, *root, "money")), "123.456");
  EXPECT_EQ(Get<double>(g, *root, "real"), -1.25);
  EXPECT_EQ(Get<std::int16_t>(g, *root, "i16"), -30000);
  EXPECT_EQ(Get<std::int32_t>(g, *root, "i32"), -2000000000);
  EXPECT_EQ(Get<std::int64_t>(g, *root, "i64"), -9000000000000000000);
  EXPECT_EQ(Get<float>(g, *root, "single"), 0.5f);
  // A .NET tick is 100 ns, so this is 123.456789 seconds.
  EXPECT_EQ(Get<TimeSpan>(g, *root, "span").ticks, 1234567890);
  // 2024-05-06 07:08:09, kind Utc (1) in the top two bits.
  EXPECT_EQ(Get<DateTime>(g, *root, "when").raw, 638505760890000000ull | (1ull << 62));
  EXPECT_EQ(Get<std::uint16_t>(g, *root, "u16"), 65000);
  EXPECT_EQ(Get<std::uint32_t>(g, *root, "u32"), 4000000000u);
  EXPECT_EQ(Get<std::uint64_t>(g, *root, "u64"), 18000000000000000000ull);

  const Value& text = *g.Member(*root, "text");
  ASSERT_NE(g.AsString(text), nullptr);
  EXPECT_EQ(*g.AsString(text), "Schlafzimmer ü");
  EXPECT_TRUE(std::holds_alternative<Null>(*g.Member(*root, "none")));
  EXPECT_EQ(*g.Member(*root, "again"), text) << "a shared string is one object";
  // The object refers to itself. The cycle shows up as a Ref equal to the root's, not as a nested
  // copy, so code that walks a graph has to expect loops.
  EXPECT_EQ(*g.Member(*root, "self"), Value{Ref{g.root}});

  const ArrayObject* jagged = g.AsArray(*g.Member(*root, "jagged"));
  ASSERT_NE(jagged, nullptr);
  EXPECT_EQ(jagged->kind, ArrayKind::Jagged);
  // The element type describes the inner arrays, each an array of Int32, and not the integers
  // inside them.
  EXPECT_EQ(jagged->element, (TypeInfo{BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0}));
  ASSERT_EQ(Elements(g, jagged).size(), 3u);
  ASSERT_NE(g.AsArray(Elements(g, jagged)[0]), nullptr) << "forward reference resolved";
  EXPECT_EQ(Elements(g, g.AsArray(Elements(g, jagged)[0])), Values({1, 2}));
  EXPECT_TRUE(Elements(g, g.AsArray(Elements(g, jagged)[1])).empty());
  EXPECT_TRUE(std::holds_alternative<Null>(Elements(g, jagged)[2]));

  const ArrayObject* grid = g.AsArray(*g.Member(*root, "grid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->kind, ArrayKind::Rectangular);
  // The lengths are per dimension, while the elements come as one flat list: 2 x 3 gives six
  // values.
  EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(Elements(g, grid), Values({1, 2, 3, 4, 5, 6}));

  const ArrayObject* offset = g.AsArray(*g.Member(*root, "offset"));
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->kind, ArrayKind::SingleOffset);
  // The lower bound is kept beside the data and does not shift it: Elements still counts from 0,
  // so the value 10, at index 5 in .NET, is element 0 here.
  EXPECT_EQ(offset->lowerBounds, std::vector<std::int32_t>{5});
  EXPECT_EQ(Elements(g, offset), Values({10, 11, 12}));

  const ArrayObject* mixed = g.AsArray(*g.Member(*root, "mixed"));
  ASSERT_NE(mixed, nullptr);
  ASSERT_EQ(Elements(g, mixed).size(), 8u);
  EXPECT_EQ(Elements(g, mixed)[0], Value{std::int32_t{7}});
  EXPECT_EQ(*g.AsString(Elements(g, mixed)[1]), "seven");
  // Nulls take up one element each even when the stream groups them: the run at 2 to 4 is followed
  // by 7.5 at index 5.
  for (int i : {2, 3, 4, 7}) EXPECT_TRUE(std::holds_alternative<Null>(Elements(g, mixed)[i])) << i;
  EXPECT_EQ(Elements(g, mixed)[5], Value{7.5});
  EXPECT_EQ(Elements(g, mixed)[6], Value{Char{U'x'}});

  const ArrayObject* nulls = g.AsArray(*g.Member(*root, "manyNulls"));
  ASSERT_NE(nulls, nullptr);
  // A run of 300 does not fit the one-byte count of ObjectNullMultiple256, so this array needs the
  // record with a four-byte count.
  EXPECT_EQ(Elements(g, nulls), std::vector<Value>(300, Null{}));

  const ClassObject* pair = g.AsClass(*g.Member(*root, "pair"));
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(g.IsClass(*pair, "serializationInfo"));
  EXPECT_EQ(Get<std::int32_t>(g, *pair, "childIndex"), 3);
  EXPECT_EQ(Get<std::int32_t>(g, *pair, "parentIndex"), 4);

  const ClassObject* list = g.AsClass(*g.Member(*root, "list"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(g.LayoutOf(*list).system);
  // Only the start is compared, since the rest of a generic type's name spells out its type
  // argument together with that argument's assembly.
  EXPECT_TRUE(g.LayoutOf(*list).name.starts_with("System.Collections.Generic.List`1"));
  EXPECT_EQ(Get<std::int32_t>(g, *list, "_size"), 2);
  // The backing array is longer than the list: _size says 2, and the two trailing zeros are spare
  // capacity.
  EXPECT_EQ(Elements(g, g.AsArray(*g.Member(*list, "_items"))), Values({4, 5, 0, 0}));
}

// The record kinds BinaryFormatter does not write for this graph.
TEST(Reader, ReadsUntypedClassesAndOffsetArrays) {
  Writer w;
  w.Header(1);
  std::string_view names[] = {"a", "b", "c"};
  // This record lists member names without types, so the values after it must describe themselves,
  // as a typed primitive, a reference or a null does.
  w.SystemClassWithMembers(1, "Bag", names);
  w.MemberPrimitiveTyped(std::int16_t{-2});
  // Object 2 is written further down, so this reference points forward.
  w.MemberReference(2);
  w.ObjectNull();
  std::int32_t lengths[] = {2, 2};
  std::int32_t bounds[] = {1, -1};
  // 2 x 2 makes four elements, which the next records must fill exactly: two from the null group,
  // one string and one reference to that string.
  w.BinaryArray(2, ArrayKind::RectangularOffset, lengths, bounds, {BinaryType::Object, {}, {}, 0});
  w.Nulls(2);
  w.ObjectString(3, "x");
  w.MemberReference(3);
  w.Library(4, "Lib");
  // The span takes only the first name, so this class has the single member "a". Library 4 has to
  // be written before it.
  w.ClassWithMembers(5, "Top", std::span<const std::string_view>(names, 1), 4);
  // A Decimal is an index into its graph's list of texts. The writer therefore needs a graph to
  // look it up in, here Decimal{0} for "-0.5".
  Graph decimals;
  decimals.decimals = {"-0.5"};
  w.MemberPrimitiveTyped(Decimal{0}, &decimals);
  w.MessageEnd();
  auto graph = Decode(w.bytes());
  ASSERT_TRUE(graph) << graph.error().message;
  const Graph& g = *graph;
  const ClassObject& bag = *g.AsClass(g.Root());
  EXPECT_FALSE(g.LayoutOf(bag).hasTypes);
  EXPECT_EQ(Get<std::int16_t>(g, bag, "a"), -2);
  const ArrayObject* array = g.AsArray(*g.Member(bag, "b"));
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->lowerBounds, (std::vector<std::int32_t>{1, -1}));
  ASSERT_EQ(Elements(g, array).size(), 4u);
  // Both elements hold the same reference, so the string is one shared object and not two equal
  // copies.
  EXPECT_EQ(Elements(g, array)[2], Elements(g, array)[3]);
  EXPECT_EQ(*g.AsString(Elements(g, array)[3]), "x");
  // The four objects are the bag, the array, the string and Top. The library is not counted.
  // Nothing refers to Top, so it is fetched by position.
  ASSERT_EQ(g.objects.size(), 4u);
  const ClassObject& top = *g.AsClass(g.objects[3]);
  EXPECT_EQ(g.LayoutOf(top).library, "Lib");
  EXPECT_EQ(g.DecimalText(Get<Decimal>(g, top, "a")), "-0.5");
}

// Appends raw bytes after what the Writer produced, for record types and length prefixes that are
// invalid.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, std::initializer_list<std::uint8_t> b) {
  a.insert(a.end(), b);
  return a;
}

// One broken stream and its expected error. build both returns the bytes and fills in the offset,
// so it has to run before the offset is used. message holds the text in front of the " at byte
// offset N" that the test adds.
struct Malformed {
  const char* name;
  std::function<std::vector<std::uint8_t>(std::size_t* offset)> build;  // sets the offset the error names
  std::string message;                                                  // "%" stands for that offset
};

// A header, and then a class whose one member `m` is read as a record.
Writer WithObjectMember() {
  Writer w;
  w.Header(1);
  MemberInfo member{"m", {BinaryType::Object, {}, {}, 0}};
  w.SystemClassWithMembersAndTypes(1, "C", std::span<const MemberInfo>(&member, 1));
  // The stream stops right before the value of `m`, so the next record a caller writes is read as
  // that value.
  return w;
}

// The fixed offsets below follow from the layout. The header takes 17 bytes, so the first record's
// type is at 17 and its id at 18 to 21. What follows starts at 22: an array's length, a string's
// length prefix or the kind of a BinaryArray.
std::vector<Malformed> MalformedInputs() {
  // The count of bytes written so far is the offset at which the next write starts, so this is
  // called just before the faulty part.
  auto at = [](Writer& w, std::size_t* offset) { *offset = w.bytes().size(); };
  return {
      {"Empty", [](std::size_t* o) { return *o = 0, std::vector<std::uint8_t>{}; },
       "not an NRBF stream: no SerializedStreamHeader record"},
      {"NotAHeader", [](std::size_t* o) { return *o = 0, std::vector<std::uint8_t>{5, 1, 0, 0, 0}; },
       "not an NRBF stream: no SerializedStreamHeader record"},
      {"OtherVersion",
       [](std::size_t* o) {
         // A header spelled out byte by byte: the type at 0, the root id at 1, the header id at 5,
         // major version 2 at 9 and minor version 0 at 13.
         std::vector<std::uint8_t> b = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0, 11};
         // The comma operator sets the offset first and then yields the bytes. Other entries use
         // the same form.
         return *o = 9, b;
       },
       "unsupported format version 2.0"},
      {"UnknownRecord",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         at(w, o);
         return Concat(w.Take(), {51});
       },
       "unknown record type 51"},
      {"UnknownRecordInsideAClass",
       [&](std::size_t* o) {
         Writer w = WithObjectMember();
         at(w, o);
         return Concat(w.Take(), {200});
       },
       "unknown record type 200"},
      {"MethodCall",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         at(w, o);
         // 21 is a record type the format defines, but one for remote calls and not for object
         // graphs. Hence "unexpected" here and "unknown" for 51.
         return Concat(w.Take(), {21});
       },
       "unexpected MethodCall record"},
      {"DanglingReference",
       [&](std::size_t* o) {
         Writer w = WithObjectMember();
         // References may point forward, so a missing target is certain only once the rest has
         // been read. The error still has to name the place of the reference.
         at(w, o);
         w.MemberReference(99);
         w.MessageEnd();
         return w.Take();
       },
       "dangling reference to object id 99"},
      {"ReferenceAtTopLevel",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         at(w, o);
         // A reference is a value inside another record and cannot stand on its own between
         // objects, whatever id it names.
         w.MemberReference(1);
         return w.Take();
       },
       "unexpected MemberReference record"},
      {"MissingRoot",
       [](std::size_t* o) {
         Writer w;
         w.Header(5);
         w.ObjectString(1, "a");
         w.MessageEnd();
         // The error points at the root id in the header, one byte after the record type, and not
         // at the end of the stream where the lack is noticed.
         return *o = 1, w.Take();
       },
       "root object id 5 is not in the stream"},
      {"DuplicateId",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.ObjectString(1, "a");
         at(w, o);
         w.ObjectString(1, "b");
         w.MessageEnd();
         return w.Take();
       },
       "duplicate object id 1"},
      {"HugePrimitiveArray",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         // No elements follow, yet the expected message is about the limit: the length is held
         // against the limit before the data left.
         w.ArraySinglePrimitive(1, 0x7FFFFFFF, PrimitiveType::Int32);
         return *o = 22, w.Take();
       },
       "array of 2147483647 elements exceeds the limit of 4194304 elements"},
      {"ArrayLongerThanTheData",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.ArraySinglePrimitive(1, 1000, PrimitiveType::Double);
         // Ten Int32 give 40 bytes where 1000 doubles need 8000. The length is well under the
         // element limit, so only the comparison with the data left can refuse it.
         for (int i = 0; i < 10; ++i) w.Int32(0);
         return *o = 22, w.Take();
       },
       "array of 1000 elements exceeds the data left"},
      {"NegativeLength",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.ArraySingleObject(1, -1);
         return *o = 22, w.Take();
       },
       "negative array length -1"},
      {"HugeSparseArray",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.ArraySingleObject(1, 0x7FFFFFFF);
         // A five-byte record can stand for two billion nulls, so for object arrays the size of
         // the data says little about the length and the element limit has to catch it.
         w.Nulls(0x7FFFFFFF);
         return *o = 22, w.Take();
       },
       "array of 2147483647 elements exceeds the limit of 4194304 elements"},
      {"HugeRectangularArray",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         // The true product is close to 2 to the 93rd and does not fit 64 bits. The expected
         // message names 1099511627776, 2 to the 40th, so the count stops at a cap and does not
         // wrap around to something small.
         std::int32_t lengths[] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
         w.BinaryArray(1, ArrayKind::Rectangular, lengths, {}, {BinaryType::Object, {}, {}, 0});
         return *o = 27, w.Take();
       },
       "array of 1099511627776 elements exceeds the limit of 4194304 elements"},
      {"NullGroupTooLong",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.ArraySingleObject(1, 3);
         w.ObjectNull();
         at(w, o);
         // One of three elements is already filled, so a group of 3 would run one past the end.
         w.Nulls(3);
         return w.Take();
       },
       "null group of 3 does not fit the array"},
      {"NullGroupOutsideAnArray",
       [&](std::size_t* o) {
         Writer w = WithObjectMember();
         at(w, o);
         // A member takes exactly one value, so a group of nulls has no meaning here, though a
         // single ObjectNull would be fine.
         w.Nulls(5);
         w.MessageEnd();
         return w.Take();
       },
       "unexpected ObjectNullMultiple256 record"},
      {"HugeString",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.Byte(6);
         w.Int32(1);
         at(w, o);
         *o += 5;  // the length is read, the bytes are missing
         // Each prefix byte carries seven bits, lowest first: four times 0x7F and then 0x07 make
         // 2147483647. Only one byte of text follows.
         return Concat(w.Take(), {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'});
       },
       "unexpected end of data reading string"},
      {"StringLengthOverflow",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.Byte(6);
         w.Int32(1);
         at(w, o);
         // The fifth byte may add only the few bits that still fit. 0x7F would make 35 bits, so
         // the prefix itself is refused, at its first byte.
         return Concat(w.Take(), {0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
       },
       "invalid length prefix of string"},
      {"BadUtf8",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         // C0 AF is an overlong form of "/", which UTF-8 forbids. The text starts at 23, after its
         // one-byte length, so the bad byte is at 25.
         w.ObjectString(1, "ab\xC0\xAF");
         return *o = 25, w.Take();
       },
       "invalid UTF-8 in string"},
      {"HugeMemberCount",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.Byte(4);
         w.Int32(1);
         w.String("C");
         at(w, o);
         // Every member name needs at least its length byte, so a count above the number of bytes
         // left cannot be right and can be refused before any name is read.
         w.Int32(0x7FFFFFFF);
         return w.Take();
       },
       "member count exceeds the data left"},
      {"UnknownLibrary",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.Byte(3);
         w.Int32(1);
         w.String("C");
         w.Int32(0);
         at(w, o);
         // The class record ends with its library id, and no library record came before it.
         w.Int32(4);
         return w.Take();
       },
       "unknown library id 4"},
      {"UnknownMetadata",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.Byte(1);
         w.Int32(1);
         at(w, o);
         // ClassWithId borrows the layout of an earlier class record. Here there is none to borrow
         // from.
         w.Int32(7);
         return w.Take();
       },
       "ClassWithId names unknown class metadata id 7"},
      {"BadPrimitiveType",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         // String has a code of its own among the primitive types, but a primitive array may not
         // use it. The type byte follows the four-byte length, at 26.
         w.ArraySinglePrimitive(1, 1, PrimitiveType::String);
         return *o = 26, w.Take();
       },
       "invalid primitive type 18"},
      {"BadBinaryType",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.Byte(4);
         w.Int32(1);
         w.String("C");
         w.Int32(1);
         w.String("m");
         at(w, o);
         // The binary types run from 0 to 7, so 8 is the first invalid one.
         w.Byte(8);
         return w.Take();
       },
       "invalid binary type 8"},
      {"BadArrayRank",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         std::int32_t lengths[] = {1, 1};
         // Single means one dimension, but two lengths make the writer state rank 2. The rank
         // follows the kind byte, at 23.
         w.BinaryArray(1, ArrayKind::Single, lengths, {}, {BinaryType::Object, {}, {}, 0});
         return *o = 23, w.Take();
       },
       "invalid array rank 2"},
      {"BadArrayKind",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.BinaryArray(1, static_cast<ArrayKind>(9), {}, {}, {});
         return *o = 22, w.Take();
       },
       "invalid binary array type 9"},
      {"DeepNesting",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         for (int depth = 0; depth < 1000; ++depth) {
           // The arrays at depth 0 to 63 use up the 64 levels, so the next one is the first too
           // many. Each array record takes 9 bytes, which puts it at 17 + 64 * 9 = 593.
           if (depth == 64) at(w, o);
           w.ArraySingleObject(depth + 1, 1);
         }
         return w.Take();
       },
       "records nested deeper than the limit of 64"},
      {"NoMessageEnd",
       [&](std::size_t* o) {
         Writer w;
         w.Header(1);
         w.ObjectString(1, "a");
         // The only object is complete, but the stream must still end with MessageEnd, so the
         // error lies exactly at the end of the data.
         at(w, o);
         return w.Take();
       },
       "unexpected end of data reading record type"},
  };
}

// Each input goes through the reader, the room decoder and the check the fuzzer uses. The message
// is compared in full, so rewording an error or moving its offset has to be matched in the table
// above.
TEST(Reader, RejectsMalformedInputNamingTheOffset) {
  for (const Malformed& input : MalformedInputs()) {
    SCOPED_TRACE(input.name);
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes = input.build(&offset);
    auto graph = Decode(bytes);
    // ASSERT leaves the whole test, so the inputs after a failing one are not tried. SCOPED_TRACE
    // tells which one it was.
    ASSERT_FALSE(graph);
    EXPECT_EQ(graph.error().message, input.message + " at byte offset " + std::to_string(offset));
    EXPECT_FALSE(DecodeRoomSave(bytes));
    EXPECT_EQ(test::CheckNrbfInput(bytes), "");
  }
}

// Two room saves plus a stream with many other kinds of record, so the loops below cut and damage
// both the plain and the rare ones.
std::vector<std::vector<std::uint8_t>> ValidStreams() {
  return {*EncodeRoomSave(test::SampleRoom()), *EncodeRoomSave(test::EmptyRoom()),
          test::ReadBytes(kSource / "tests/nrbf/fixtures/all-kinds.mono.bin")};
}

TEST(Reader, RejectsEveryTruncation) {
  for (const auto& bytes : ValidStreams()) {
    ASSERT_TRUE(Decode(bytes));
    // Stops one short of the full size. MessageEnd is the last byte, so even the longest prefix is
    // incomplete and has to fail.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      std::span<const std::uint8_t> prefix(bytes.data(), size);
      auto graph = Decode(prefix);
      ASSERT_FALSE(graph) << "prefix of " << size << " bytes";
      ASSERT_NE(graph.error().message.find(" at byte offset "), std::string::npos) << graph.error().message;
    }
  }
}

// Every byte of valid streams overwritten with a few values: errors or sound
// results, nothing else.
TEST(Reader, SurvivesSingleByteDamage) {
  // Taken by value, since the loop writes into the bytes.
  for (auto bytes : ValidStreams()) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t original = bytes[i];
      // 0xFF and 0x7F in the top byte of a little-endian Int32 make it negative or huge, and 0x00
      // clears a count or type. Adding one gives a neighbouring id or type, and the cast wraps 255
      // to 0.
      for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F},
                                 static_cast<std::uint8_t>(original + 1)}) {
        bytes[i] = value;
        // A damaged stream may still be a valid one, so success or failure of the decoding is not
        // asserted, only that the check has nothing to report.
        std::string problem = test::CheckNrbfInput(bytes);
        ASSERT_EQ(problem, "") << "byte " << i << " set to " << int(value);
      }
      // Put back so that the next position is tested with a single damaged byte.
      bytes[i] = original;
    }
  }
}

TEST(Reader, LimitsAreSettings) {
  const std::vector<std::uint8_t> bytes = *EncodeRoomSave(test::LargeRoom());
  EXPECT_TRUE(Decode(bytes));
  // The first field of ReadLimits is the nesting depth and the second the number of elements in an
  // array.
  auto few = Decode(bytes, ReadLimits{64, 100});
  ASSERT_FALSE(few);
  EXPECT_NE(few.error().message.find("exceeds the limit of 100 elements"), std::string::npos);
  // The inline structs are the only records inside others.
  EXPECT_TRUE(Decode(bytes, ReadLimits{2, ReadLimits{}.maxElements}));
  // With a depth of 1 the array of structs itself still fits, but the struct records inside it do
  // not.
  auto shallow = Decode(bytes, ReadLimits{1, ReadLimits{}.maxElements});
  ASSERT_FALSE(shallow);
  EXPECT_NE(shallow.error().message.find("nested deeper than the limit of 1"), std::string::npos);
}

TEST(Reader, ReplaysFuzzCorpusAndRegressions) {
  std::size_t replayed = 0;
  for (const char* dir : {"tests/fuzz/regressions", "tests/fuzz/corpus"}) {
    for (const auto& entry : fs::directory_iterator(kSource / dir)) {
      // Skips subdirectories, which are not searched, and dot files.
      if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
      EXPECT_EQ(test::CheckNrbfInput(test::ReadBytes(entry.path())), "") << entry.path();
      ++replayed;
    }
  }
  // Without this the test would pass on empty directories, having checked nothing. A missing
  // directory makes the iterator throw.
  EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace ph::nrbf
