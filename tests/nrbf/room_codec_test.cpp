// MyLevelData <-> room save bytes: round trips, the exact records written,
// and what reading accepts and refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"
#include "roomstate/MyLevelData.h"
#include "tests/nrbf/TestSupport.h"

namespace ph {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::TypeInfo;

// Based on the source directory, so the fixtures are found from any working directory.
const std::filesystem::path kFixtures = std::filesystem::path(PLAYHOUSE_SOURCE_DIR) / "tests/nrbf/fixtures";

class RoomRoundTrip : public ::testing::TestWithParam<test::NamedRoom> {};

// Takes each room through bytes and back, then checks the two halves of the path separately:
// ToGraph against the graph the reader builds, and FromGraph without any bytes in between.
TEST_P(RoomRoundTrip, DecodesToTheSameRoomAndGraph) {
  const MyLevelData room = GetParam().make();
  auto bytes = EncodeRoomSave(room);
  ASSERT_TRUE(bytes) << bytes.error().message;
  EXPECT_EQ(*EncodeRoomSave(room), *bytes) << "encoding is not deterministic";

  auto decoded = DecodeRoomSave(*bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  // This compares the room as it was made, with any NaN still in it. Only the graph comparison
  // below uses a cleaned copy.
  EXPECT_TRUE(*decoded == room);

  // Graphs compare floats by value, so NaN is left out here.
  MyLevelData noNaN = room;
  // Only the arrays are cleaned. CameraX stays as it is, so a room with NaN there would fail the
  // graph comparison.
  for (auto* array : {&noNaN.arrayOfPositionsX, &noNaN.arrayOfPositionsY, &noNaN.arrayOfPositionsZ,
                      &noNaN.arrayOfLocalScaleX}) {
    // NaN is the only float that differs from itself.
    std::replace_if(array->begin(), array->end(), [](float f) { return f != f; }, 0.0f);
  }
  auto graph = nrbf::Decode(*EncodeRoomSave(noNaN));
  ASSERT_TRUE(graph) << graph.error().message;
  EXPECT_TRUE(*graph == ToGraph(noNaN)) << "ToGraph differs from the graph read back";
  // Uses the original room again, since the result is compared as a room and not as a graph.
  auto mapped = FromGraph(ToGraph(room));
  ASSERT_TRUE(mapped) << mapped.error().message;
  EXPECT_TRUE(*mapped == room);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomRoundTrip, ::testing::ValuesIn(test::AllRooms()),
                         [](const auto& info) { return std::string(info.param.name); });

// All five sizes differ, so swapping two constructor arguments or sizing an array by the wrong one
// shows up.
TEST(RoomSave, FiveSizeConstructorAllocatesZeroedArrays) {
  MyLevelData room(3, 4, 5, 6, 7);
  EXPECT_EQ(room.arrayOfPositionsX, std::vector<float>(3, 0.0f));
  EXPECT_EQ(room.arrayOfLocalScaleX.size(), 3u);
  // The names start out as null, which is not the same as an empty string. Both can be saved.
  EXPECT_EQ(room.arrayOfSortingLayerName, std::vector<std::optional<std::string>>(3));
  EXPECT_EQ(room.arrayOfActiveStatus, std::vector<bool>(3, false));
  EXPECT_EQ(room.arrayOfStructure, std::vector<serializationInfo>(4));
  EXPECT_EQ(room.arrayOfGeneratorObjectUsed, std::vector<std::int32_t>(5, 0));
  EXPECT_EQ(room.arrayOfSwitcherObjectsUsed, std::vector<bool>(6, false));
  EXPECT_EQ(room.arrayOfStateChangerObjectsUsed, std::vector<std::int32_t>(7, 0));
  EXPECT_EQ(room.CameraX, 0.0f);
}

// Written by BinaryFormatter (Mono 6.8) from SampleRoom() in a library named
// like ours: the bytes we write must be the same, and read back the same.
TEST(RoomSave, MatchesWhatBinaryFormatterWrites) {
  const std::vector<std::uint8_t> mono = test::ReadBytes(kFixtures / "sample-room.mono.bin");
  // Stops here when the fixture could not be read, and not with a confusing byte mismatch.
  ASSERT_FALSE(mono.empty());
  auto ours = EncodeRoomSave(test::SampleRoom());
  ASSERT_TRUE(ours);
  // Compares whole streams, so ids, record order and the sharing of strings all have to agree with
  // BinaryFormatter, not just the values.
  EXPECT_EQ(*ours, mono);
  auto decoded = DecodeRoomSave(mono);
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_TRUE(*decoded == test::SampleRoom());
}

TEST(RoomSave, WritesThePrescribedRecordSequence) {
  MyLevelData room = test::SampleRoom();
  auto bytes = EncodeRoomSave(room);
  ASSERT_TRUE(bytes);
  std::vector<nrbf::RecordTrace> trace;
  // The third argument collects type, id and offset of each record read. The empty braces keep the
  // default limits.
  auto graph = nrbf::Decode(*bytes, {}, &trace);
  ASSERT_TRUE(graph) << graph.error().message;

  using T = RecordType;
  // The id next to each type depends on the record: the root id for the header, the library's id,
  // the target of a reference, the object's own id elsewhere, and 0 where there is none.
  std::vector<std::pair<RecordType, std::int32_t>> want = {
      {T::SerializedStreamHeader, 1}, {T::BinaryLibrary, 2}, {T::ClassWithMembersAndTypes, 1}};
  // Twelve references for the twelve array members. CameraX is a plain float inside the root
  // record and has no record of its own.
  for (std::int32_t id = 3; id <= 14; ++id) want.push_back({T::MemberReference, id});
  // Ids 3 to 7 are the four float arrays and the sorting orders. The arrays follow the root in
  // member order.
  for (std::int32_t id = 3; id <= 7; ++id) want.push_back({T::ArraySinglePrimitive, id});
  // "Default", null, the non-ASCII name, "Default" again (which uses up
  // id 17, as in BinaryFormatter), "".
  want.insert(want.end(), {{T::ArraySingleString, 8},
                           {T::BinaryObjectString, 15},
                           {T::ObjectNull, 0},
                           {T::BinaryObjectString, 16},
                           {T::MemberReference, 15},
                           {T::BinaryObjectString, 18}});
  // Ids 9 to 13 are the two status arrays and the three arrays of used objects.
  for (std::int32_t id = 9; id <= 13; ++id) want.push_back({T::ArraySinglePrimitive, id});
  // Structs stored inside the array have negative ids, going on from the count after 18. The first
  // one carries the full class description and the others refer back to it.
  want.insert(want.end(), {{T::BinaryArray, 14},
                           {T::ClassWithMembersAndTypes, -19},
                           {T::ClassWithId, -20},
                           {T::ClassWithId, -21},
                           {T::ClassWithId, -22},
                           {T::MessageEnd, 0}});
  std::vector<std::pair<RecordType, std::int32_t>> got;
  for (const auto& record : trace) got.push_back({record.type, record.id});
  EXPECT_EQ(got, want);
  // MessageEnd is a single byte, so its offset plus one must be the size of the stream.
  EXPECT_EQ(trace.back().offset + 1, bytes->size()) << "nothing may follow MessageEnd";

  const nrbf::ClassObject& root = *graph->AsClass(graph->Root());
  const nrbf::ClassLayout& layout = graph->LayoutOf(root);
  EXPECT_EQ(layout.name, "MyLevelData");
  ASSERT_EQ(layout.memberNames.size(), 13u);
  EXPECT_EQ(layout.memberNames.front(), "arrayOfPositionsX");
  EXPECT_EQ(layout.memberNames.back(), "CameraX");
  auto primitiveArray = [](PrimitiveType p) { return TypeInfo{BinaryType::PrimitiveArray, p, {}, 0}; };
  // One entry per member, in member order. Only the string array, the struct array and CameraX are
  // not primitive arrays. Adding or moving a member of the saved class means changing this list
  // too.
  std::vector<TypeInfo> types = {primitiveArray(PrimitiveType::Single),  primitiveArray(PrimitiveType::Single),
                                 primitiveArray(PrimitiveType::Single),  primitiveArray(PrimitiveType::Single),
                                 primitiveArray(PrimitiveType::Int32),   {BinaryType::StringArray, {}, {}, 0},
                                 primitiveArray(PrimitiveType::Boolean), primitiveArray(PrimitiveType::Boolean),
                                 primitiveArray(PrimitiveType::Int32),   primitiveArray(PrimitiveType::Boolean),
                                 primitiveArray(PrimitiveType::Int32),
                                 {BinaryType::Class, {}, "serializationInfo[]", 2},
                                 {BinaryType::Primitive, PrimitiveType::Single, {}, 0}};
  EXPECT_EQ(layout.memberTypes, types);
  const nrbf::ArrayObject* structure = graph->AsArray(*graph->Member(root, "arrayOfStructure"));
  ASSERT_NE(structure, nullptr);
  EXPECT_EQ(structure->kind, nrbf::ArrayKind::Single);
  // The array names its element class without brackets, while the member that holds it is declared
  // as "serializationInfo[]". Both point to library 2.
  EXPECT_EQ(structure->element, (TypeInfo{BinaryType::Class, {}, "serializationInfo", 2}));
}

// The name passed to EncodeRoomSave changes only the text: the library keeps id 2 and stays the
// only one. Reading does not depend on it, as the last check shows.
TEST(RoomSave, LibraryNameIsOneSetting) {
  auto defaultGraph = nrbf::Decode(*EncodeRoomSave(test::SampleRoom()));
  ASSERT_TRUE(defaultGraph);
  EXPECT_EQ(defaultGraph->libraries, (std::map<std::int32_t, std::string>{{2, std::string(kRoomSaveLibrary)}}));

  const std::string other = "Playhouse, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
  auto bytes = EncodeRoomSave(test::SampleRoom(), other);
  ASSERT_TRUE(bytes);
  auto graph = nrbf::Decode(*bytes);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->libraries, (std::map<std::int32_t, std::string>{{2, other}}));
  EXPECT_TRUE(*DecodeRoomSave(*bytes) == test::SampleRoom());
}

TEST(RoomSave, RefusesToWriteStringsThatAreNotUtf8) {
  MyLevelData room = test::SampleRoom();
  // C3 opens a two-byte sequence and needs a byte from 80 to BF after it, which "(" is not. The
  // error must name the member and the index, so the faulty entry can be found.
  room.arrayOfSortingLayerName[2] = std::string("bad \xC3(");
  auto bytes = EncodeRoomSave(room);
  ASSERT_FALSE(bytes);
  EXPECT_NE(bytes.error().message.find("arrayOfSortingLayerName[2]"), std::string::npos) << bytes.error().message;
}

// Streams another writer could produce for the same room, built by hand.
struct Variant {
  // Also used as the test name, so only letters, digits and underscores.
  const char* name;
  std::string rootClass = "MyLevelData";
  std::string structClass = "serializationInfo";
  std::string library = std::string(kRoomSaveLibrary);
  std::int32_t libraryId = 2;
  std::int32_t rootId = 1;
  // Array number k gets the id firstArrayId + 10 * k, so 3 gives 3, 13 and so on up to 113.
  std::int32_t firstArrayId = 3;
  bool reverse = false;        // members in reverse order
  bool extras = false;         // members the game does not know
  bool binaryArrays = false;   // BinaryArray records instead of ArraySingle*
  bool inlineArrays = false;   // arrays written as member values
  bool untyped = false;        // ClassWithMembers, MemberPrimitiveTyped values
  bool arraysFirst = false;    // arrays before the root, referenced backwards
  // This and the next three hold a member name from kMemberNames and affect only that member.
  std::string omit;            // member left out
  std::string nullMember;      // member written as null
  std::string wrongType;       // member written with another type
  std::string rankTwo;         // member written as a 1 x n rectangular array
};

// The position in this list is the number k by which HandBuilt knows an array. The first twelve
// are arrays, and CameraX at 12 is handled apart.
const char* const kMemberNames[13] = {
    "arrayOfPositionsX",          "arrayOfPositionsY",          "arrayOfPositionsZ",
    "arrayOfLocalScaleX",         "arrayOfBaseSortingOrder",    "arrayOfSortingLayerName",
    "arrayOfIsAllowToDrag",       "arrayOfActiveStatus",        "arrayOfGeneratorObjectUsed",
    "arrayOfSwitcherObjectsUsed", "arrayOfStateChangerObjectsUsed", "arrayOfStructure",
    "CameraX"};

// Collects the members with functions that write their values, applies the changes the variant
// asks for, and only then writes the stream. The class record and the values come from the same
// list, so they stay in step when members are added, dropped or reversed.
std::vector<std::uint8_t> HandBuilt(const MyLevelData& room, const Variant& v) {
  nrbf::Writer w;
  // Strings count up from 1000 and structs down from -1000, clear of the array and root ids the
  // variants use. A clash would be refused as a duplicate id.
  std::int32_t nextId = 1000;
  std::int32_t nextStructId = -1000;

  // Picks the record that opens an array. A rank-two member comes first, then the wish for
  // BinaryArray, then the short form for primitives and strings. Structs have no short form and
  // use BinaryArray in either case.
  auto arrayHeader = [&](std::int32_t id, std::size_t length, const std::string& member, TypeInfo element) {
    const auto n = static_cast<std::int32_t>(length);
    if (member == v.rankTwo) {
      // 1 x n has as many elements as n, so the values written next still fit and only the shape
      // is wrong.
      std::int32_t lengths[2] = {1, n};
      w.BinaryArray(id, nrbf::ArrayKind::Rectangular, lengths, {}, element);
    } else if (v.binaryArrays) {
      w.BinaryArray(id, nrbf::ArrayKind::Single, std::span<const std::int32_t>(&n, 1), {}, element);
    } else if (element.binaryType == BinaryType::Primitive) {
      w.ArraySinglePrimitive(id, n, element.primitive);
    } else if (element.binaryType == BinaryType::String) {
      w.ArraySingleString(id, n);
    } else {
      w.BinaryArray(id, nrbf::ArrayKind::Single, std::span<const std::int32_t>(&n, 1), {}, element);
    }
  };
  // Writes a whole primitive array. For the wrong type it converts the values to double along with
  // the header, so the stream stays well formed and the room decoder has to notice the type
  // itself.
  auto primitives = [&](std::int32_t id, const std::string& member, PrimitiveType type, const auto& values) {
    if (member == v.wrongType) {
      arrayHeader(id, values.size(), member, {BinaryType::Primitive, PrimitiveType::Double, {}, 0});
      for (auto value : values) w.Primitive(nrbf::Value{static_cast<double>(value)});
      return;
    }
    arrayHeader(id, values.size(), member, {BinaryType::Primitive, type, {}, 0});
    for (auto value : values) w.Primitive(nrbf::Value{value});
  };
  // Writes array k as a full record with the given id, either between other objects or as a member
  // value. Only the strings (5) and the structs (11) need more than a list of primitives.
  auto writeArray = [&](int k, std::int32_t id) {
    const std::string member = kMemberNames[k];
    switch (k) {
      case 0: return primitives(id, member, PrimitiveType::Single, room.arrayOfPositionsX);
      case 1: return primitives(id, member, PrimitiveType::Single, room.arrayOfPositionsY);
      case 2: return primitives(id, member, PrimitiveType::Single, room.arrayOfPositionsZ);
      case 3: return primitives(id, member, PrimitiveType::Single, room.arrayOfLocalScaleX);
      case 4: return primitives(id, member, PrimitiveType::Int32, room.arrayOfBaseSortingOrder);
      case 6: return primitives(id, member, PrimitiveType::Boolean, room.arrayOfIsAllowToDrag);
      case 7: return primitives(id, member, PrimitiveType::Boolean, room.arrayOfActiveStatus);
      case 8: return primitives(id, member, PrimitiveType::Int32, room.arrayOfGeneratorObjectUsed);
      case 9: return primitives(id, member, PrimitiveType::Boolean, room.arrayOfSwitcherObjectsUsed);
      case 10: return primitives(id, member, PrimitiveType::Int32, room.arrayOfStateChangerObjectsUsed);
      case 5: {
        if (member == v.wrongType) {
          // Only the array's own type changes to Object. The string records that follow are valid
          // elements of either kind.
          w.ArraySingleObject(id, static_cast<std::int32_t>(room.arrayOfSortingLayerName.size()));
        } else {
          arrayHeader(id, room.arrayOfSortingLayerName.size(), member, {BinaryType::String, {}, {}, 0});
        }
        // No grouping or sharing here, unlike BinaryFormatter.
        for (const auto& name : room.arrayOfSortingLayerName) {
          // A missing name becomes a null record, while an empty one is still written as a string.
          if (name) {
            w.ObjectString(nextId++, *name);
          } else {
            w.ObjectNull();
          }
        }
        return;
      }
      case 11: {
        // The element type names the class and library the struct records below will use, so both
        // change together with the variant.
        TypeInfo element{BinaryType::Class, {}, v.structClass, v.libraryId};
        if (member == v.wrongType) element = {BinaryType::Object, {}, {}, 0};
        arrayHeader(id, room.arrayOfStructure.size(), member, element);
        // Zero means that no struct has been written yet, which works because the struct ids start
        // at -1000. The first id is then kept as the layout for the later ones.
        std::int32_t first = 0;
        for (const serializationInfo& entry : room.arrayOfStructure) {
          std::int32_t structId = nextStructId--;
          if (first == 0) {
            first = structId;
            // Untyped wins over extras here, and the values below are chosen in the same order.
            // With both set, the structs have no "depth".
            if (v.untyped) {
              std::string_view names[2] = {"parentIndex", "childIndex"};
              w.ClassWithMembers(structId, v.structClass, names, v.libraryId);
            } else if (v.extras) {
              // The extra member sits between the two known ones, so a reader going by position
              // instead of name would take it for childIndex.
              nrbf::MemberInfo members[3] = {{"parentIndex", {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
                                             {"depth", {BinaryType::Primitive, PrimitiveType::Int64, {}, 0}},
                                             {"childIndex", {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}}};
              w.ClassWithMembersAndTypes(structId, v.structClass, members, v.libraryId);
            } else {
              nrbf::MemberInfo members[2] = {{"parentIndex", {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
                                             {"childIndex", {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}}};
              w.ClassWithMembersAndTypes(structId, v.structClass, members, v.libraryId);
            }
          } else {
            // Has the layout of the first struct, so the values below must come in the same order
            // and number for each entry.
            w.ClassWithId(structId, first);
          }
          // Without types in the layout each value has to bring its own, also in the structs that
          // only refer to the first one.
          if (v.untyped) {
            w.MemberPrimitiveTyped(entry.parentIndex);
            w.MemberPrimitiveTyped(entry.childIndex);
          } else {
            w.Int32(entry.parentIndex);
            if (v.extras) w.Primitive(std::int64_t{42});
            w.Int32(entry.childIndex);
          }
        }
        return;
      }
    }
  };

  struct Member {
    std::string name;
    TypeInfo type;
    // Writes the value when called. Values may only follow the class record, which in turn needs
    // the final list of members.
    std::function<void()> value;
  };
  std::vector<Member> members;
  // Number and id of the arrays to write as records of their own, before or after the root.
  std::vector<std::pair<int, std::int32_t>> deferred;
  for (int k = 0; k < 12; ++k) {
    std::string name = kMemberNames[k];
    // Of the primitive arrays, 0 to 3 hold floats, 4, 8 and 10 integers, and the remaining 6, 7
    // and 9 booleans.
    TypeInfo type = k == 5    ? TypeInfo{BinaryType::StringArray, {}, {}, 0}
                    : k == 11 ? TypeInfo{BinaryType::Class, {}, v.structClass + "[]", v.libraryId}
                              : TypeInfo{BinaryType::PrimitiveArray,
                                         k < 4 ? PrimitiveType::Single
                                               : (k == 4 || k == 8 || k == 10) ? PrimitiveType::Int32
                                                                               : PrimitiveType::Boolean,
                                         {}, 0};
    // A member declared as Object may hold any record. The odd array therefore does not contradict
    // its declaration, and the refusal comes from checking the array itself.
    if (name == v.wrongType || name == v.rankTwo) type = {BinaryType::Object, {}, {}, 0};
    std::int32_t id = v.firstArrayId + 10 * k;
    std::function<void()> value;
    // A null member is not added to the deferred arrays, so no array is written for it.
    if (name == v.nullMember) {
      value = [&w] { w.ObjectNull(); };
    } else if (v.inlineArrays) {
      value = [&writeArray, k, id] { writeArray(k, id); };
    } else {
      deferred.push_back({k, id});
      // The id is captured by value, because the function runs after the loop has moved on.
      value = [&w, id] { w.MemberReference(id); };
    }
    members.push_back({name, type, value});
  }
  // The wrong type is tested before untyped, so this value is written bare and relies on the type
  // in the class record.
  if (v.wrongType == "CameraX") {
    members.push_back({"CameraX", {BinaryType::Primitive, PrimitiveType::Double, {}, 0},
                       [&] { w.Primitive(nrbf::Value{static_cast<double>(room.CameraX)}); }});
  } else if (v.untyped) {
    // The type stays empty, since ClassWithMembers writes only the names.
    members.push_back({"CameraX", {}, [&] { w.MemberPrimitiveTyped(room.CameraX); }});
  } else {
    members.push_back({"CameraX", {BinaryType::Primitive, PrimitiveType::Single, {}, 0}, [&] { w.Single(room.CameraX); }});
  }
  if (v.extras) {
    // Lands between the Z positions and the scales. Like each value here, it carries its own type
    // when the class record has none.
    members.insert(members.begin() + 3, {"saveVersion", {BinaryType::Primitive, PrimitiveType::Int64, {}, 0},
                                         [&] {
                                           if (v.untyped) {
                                             w.MemberPrimitiveTyped(std::int64_t{3});
                                           } else {
                                             w.Primitive(std::int64_t{3});
                                           }
                                         }});
    // Counted with saveVersion already in the list, so index 7 is right after the layer names. The
    // string is a record of its own and reads the same with or without declared types.
    members.insert(members.begin() + 7, {"comment", {BinaryType::String, {}, {}, 0},
                                         [&] { w.ObjectString(nextId++, "left by the player"); }});
    // A boxed number under an Object member needs the type in front even in a typed class.
    members.push_back({"boxed", {BinaryType::Object, {}, {}, 0}, [&] { w.MemberPrimitiveTyped(2.5); }});
  }
  // Only the member goes. An omitted array is still among the deferred ones and gets written as an
  // object that nothing refers to.
  std::erase_if(members, [&](const Member& m) { return m.name == v.omit; });
  // Comes after the extras and the omission, so it turns round the complete list.
  if (v.reverse) std::reverse(members.begin(), members.end());
  w.Header(v.rootId);
  // The library comes before the root and before the arrays that may precede it, as the struct
  // array names the library too.
  w.Library(v.libraryId, v.library);
  auto writeDeferred = [&] {
    for (auto [k, id] : deferred) writeArray(k, id);
  };
  // With inline arrays the deferred list is empty, so neither call writes anything.
  if (v.arraysFirst) writeDeferred();
  if (v.untyped) {
    // The views point into the members' own strings, so the list must not change until the class
    // record is written.
    std::vector<std::string_view> names;
    for (const auto& m : members) names.push_back(m.name);
    w.ClassWithMembers(v.rootId, v.rootClass, names, v.libraryId);
  } else {
    std::vector<nrbf::MemberInfo> infos;
    for (const auto& m : members) infos.push_back({m.name, m.type});
    w.ClassWithMembersAndTypes(v.rootId, v.rootClass, infos, v.libraryId);
  }
  // Runs in the order of the names just written. With inline arrays this is where the whole arrays
  // go.
  for (const auto& m : members) m.value();
  if (!v.arraysFirst) writeDeferred();
  w.MessageEnd();
  return w.Take();
}

// Starts from the defaults, which describe the usual layout, so each case states only what
// differs. The name is kept as a pointer and has to outlive the variant, as a literal does.
Variant Named(const char* name, std::function<void(Variant&)> change = {}) {
  Variant v;
  v.name = name;
  if (change) change(v);
  return v;
}

class AcceptedVariant : public ::testing::TestWithParam<Variant> {};

// Each variant is tried with all rooms, so odd contents such as empty arrays meet each way of
// writing them.
TEST_P(AcceptedVariant, ReadsTheSameRoom) {
  for (const auto& named : test::AllRooms()) {
    const MyLevelData room = named.make();
    auto decoded = DecodeRoomSave(HandBuilt(room, GetParam()));
    ASSERT_TRUE(decoded) << named.name << ": " << decoded.error().message;
    EXPECT_TRUE(*decoded == room) << named.name;
  }
}

// Library name, ids, member order, extra members and a namespace in front of the class names make
// no difference to the room that is read.
INSTANTIATE_TEST_SUITE_P(
    Streams, AcceptedVariant,
    ::testing::Values(Named("AsWeWriteIt"),
                      Named("OtherLibraryAndIds",
                            [](Variant& v) {
                              v.library = "Playhouse.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
                              v.libraryId = 9;
                              v.rootId = 70;
                              v.firstArrayId = 200;
                            }),
                      Named("ReversedMembers", [](Variant& v) { v.reverse = true; }),
                      Named("ExtraMembers", [](Variant& v) { v.extras = true; }),
                      Named("BinaryArrays", [](Variant& v) { v.binaryArrays = true; }),
                      Named("InlineArrays", [](Variant& v) { v.inlineArrays = true; }),
                      Named("Untyped", [](Variant& v) { v.untyped = true; }),
                      Named("ArraysBeforeRoot", [](Variant& v) { v.arraysFirst = true; }),
                      Named("Namespaced",
                            [](Variant& v) {
                              v.rootClass = "Playhouse.Rooms.MyLevelData";
                              v.structClass = "Playhouse.Rooms.serializationInfo";
                            }),
                      Named("Everything",
                            [](Variant& v) {
                              v.library = "X";
                              // Library and array ids may be negative as well. The arrays here run
                              // from -400 to -290, still clear of the struct ids that start at
                              // -1000.
                              v.libraryId = -5;
                              v.rootId = 9;
                              v.firstArrayId = -400;
                              // Leaves out inlineArrays, which would leave arraysFirst nothing to
                              // move. Since untyped is set, the extra members appear in the root
                              // but not in the structs.
                              v.reverse = v.extras = v.binaryArrays = v.untyped = v.arraysFirst = true;
                            })),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
  Variant variant;
  // The whole message, compared for equality.
  const char* message;
};

class RefusedVariant : public ::testing::TestWithParam<Refused> {};

// These messages carry no byte offset, unlike those for malformed streams: the stream itself can
// be read, and what is refused is its meaning as a room.
TEST_P(RefusedVariant, NamesTheMember) {
  auto decoded = DecodeRoomSave(HandBuilt(test::SampleRoom(), GetParam().variant));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message, GetParam().message);
}

// Each case changes one thing in an otherwise accepted stream. The last one shows that a root
// class whose name merely begins with MyLevelData does not pass, although a namespace in front of
// the name does.
INSTANTIATE_TEST_SUITE_P(
    Streams, RefusedVariant,
    ::testing::Values(
        Refused{Named("MissingArray", [](Variant& v) { v.omit = "arrayOfPositionsY"; }),
                "MyLevelData has no member arrayOfPositionsY"},
        Refused{Named("MissingCamera", [](Variant& v) { v.omit = "CameraX"; }), "MyLevelData has no member CameraX"},
        Refused{Named("NullArray", [](Variant& v) { v.nullMember = "arrayOfActiveStatus"; }),
                "member arrayOfActiveStatus is null"},
        Refused{Named("DoubleForFloat", [](Variant& v) { v.wrongType = "arrayOfLocalScaleX"; }),
                "member arrayOfLocalScaleX is not an array of Single"},
        Refused{Named("DoubleForInt", [](Variant& v) { v.wrongType = "arrayOfBaseSortingOrder"; }),
                "member arrayOfBaseSortingOrder is not an array of Int32"},
        Refused{Named("DoubleForBool", [](Variant& v) { v.wrongType = "arrayOfSwitcherObjectsUsed"; }),
                "member arrayOfSwitcherObjectsUsed is not an array of Boolean"},
        Refused{Named("ObjectsForStrings", [](Variant& v) { v.wrongType = "arrayOfSortingLayerName"; }),
                "member arrayOfSortingLayerName is not an array of String"},
        Refused{Named("ObjectsForStructs", [](Variant& v) { v.wrongType = "arrayOfStructure"; }),
                "member arrayOfStructure is not an array of serializationInfo"},
        Refused{Named("DoubleCamera", [](Variant& v) { v.wrongType = "CameraX"; }), "member CameraX is not a Single"},
        Refused{Named("RankTwo", [](Variant& v) { v.rankTwo = "arrayOfPositionsZ"; }),
                "member arrayOfPositionsZ is not a one-dimensional array"},
        Refused{Named("OtherStruct", [](Variant& v) { v.structClass = "Vector2"; }),
                "member arrayOfStructure is not an array of serializationInfo"},
        Refused{Named("OtherRoot", [](Variant& v) { v.rootClass = "MyLevelDataOld"; }),
                "the root object is a MyLevelDataOld, not a MyLevelData"}),
    [](const auto& info) { return std::string(info.param.variant.name); });

}  // namespace
}  // namespace ph
