/*
 * Converts a room's saved state to and from the binary format of .NET's BinaryFormatter.
 * EncodeRoomSave checks the data and streams it as records through SaveWriter, while
 * DecodeRoomSave parses bytes into an nrbf::Graph from which GraphReader picks the members by
 * name. ToGraph builds such a graph directly from the data, numbering objects as SaveWriter does.
 * The member tables, ForEachArray and StringIds are shared by both routes, so a change to order or
 * numbering must be made there. Failures in encoding and decoding come back as an Error with a
 * message.
 */
#include "roomstate/MyLevelData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <unordered_map>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Utf8.h"
#include "platform/nrbf/Writer.h"

namespace ph {

using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::ClassObject;
using nrbf::Error;
using nrbf::PrimitiveType;
using nrbf::Result;
using nrbf::TypeInfo;
using nrbf::Value;

namespace {

// Ids follow a fixed plan: the root is 1, the library 2, the twelve arrays 3 to 14, and strings
// and structs draw from one counter that starts at 15.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstArrayId = 3;
constexpr std::int32_t kArrayCount = 12;
constexpr std::int32_t kFirstFreeId = kFirstArrayId + kArrayCount;

TypeInfo PrimitiveArrayOf(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, 0}; }

// The first twelve entries must stand in the order of ForEachArray, since values are matched to
// these names by position alone. Swapping two entries in one place only would store each array
// under the other's name. CameraX is last because its value is written after the twelve
// references.
const std::array<nrbf::MemberInfo, 13>& RootMembers() {
  static const std::array<nrbf::MemberInfo, 13> members = {{
      {"arrayOfPositionsX", PrimitiveArrayOf(PrimitiveType::Single)},
      {"arrayOfPositionsY", PrimitiveArrayOf(PrimitiveType::Single)},
      {"arrayOfPositionsZ", PrimitiveArrayOf(PrimitiveType::Single)},
      {"arrayOfLocalScaleX", PrimitiveArrayOf(PrimitiveType::Single)},
      {"arrayOfBaseSortingOrder", PrimitiveArrayOf(PrimitiveType::Int32)},
      {"arrayOfSortingLayerName", {BinaryType::StringArray, PrimitiveType::None, {}, 0}},
      {"arrayOfIsAllowToDrag", PrimitiveArrayOf(PrimitiveType::Boolean)},
      {"arrayOfActiveStatus", PrimitiveArrayOf(PrimitiveType::Boolean)},
      {"arrayOfGeneratorObjectUsed", PrimitiveArrayOf(PrimitiveType::Int32)},
      {"arrayOfSwitcherObjectsUsed", PrimitiveArrayOf(PrimitiveType::Boolean)},
      {"arrayOfStateChangerObjectsUsed", PrimitiveArrayOf(PrimitiveType::Int32)},
      {"arrayOfStructure", {BinaryType::Class, PrimitiveType::None, "serializationInfo[]", kLibraryId}},
      {"CameraX", {BinaryType::Primitive, PrimitiveType::Single, {}, 0}},
  }};
  return members;
}

const std::array<nrbf::MemberInfo, 2>& StructMembers() {
  static const std::array<nrbf::MemberInfo, 2> members = {{
      {"childIndex", {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
      {"parentIndex", {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
  }};
  return members;
}

// Describes one element, so the name lacks the brackets that the root's member type carries.
const TypeInfo& StructElementType() {
  static const TypeInfo type{BinaryType::Class, PrimitiveType::None, "serializationInfo", kLibraryId};
  return type;
}

// Object ids of strings as BinaryFormatter gives them: its counter also
// advances when it looks up a string it has written before, unless that
// string was the one looked up just before. Matching it keeps our files
// byte for byte what BinaryFormatter writes.
class StringIds {
 public:
  // The counter belongs to the caller and is advanced through the pointer, so the structs that
  // follow continue from where the strings stopped.
  explicit StringIds(std::int32_t* nextId) : nextId_(nextId) {}

  // The id of `text`, and whether it is written now rather than referenced.
  std::pair<std::int32_t, bool> Lookup(std::string_view text) {
    // With the counter at 15, the names A, A, B, A give A new as 15, A again without a step, B new
    // as 16, and A as 15 once more but with a step. The counter ends at 18, so the first struct
    // gets -18.
    if (hasPrevious_ && text == previous_) return {previousId_, false};
    auto [id, inserted] = Find(text, *nextId_);
    ++*nextId_;
    hasPrevious_ = true;
    previous_ = text;
    previousId_ = id;
    return {id, inserted};
  }

 private:
  // A room has a handful of distinct layer names: a short list beats hashing.
  std::pair<std::int32_t, bool> Find(std::string_view text, std::int32_t id) {
    // An empty map means the short list is still in use. It takes 16 distinct texts; the 17th
    // copies them all into the map, and from then on only the map is searched and extended.
    if (ids_.empty()) {
      for (const auto& [known, knownId] : few_) {
        if (known == text) return {knownId, false};
      }
      if (few_.size() < 16) {
        few_.emplace_back(text, id);
        return {id, true};
      }
      ids_.insert(few_.begin(), few_.end());
    }
    auto [at, inserted] = ids_.emplace(text, id);
    return {at->second, inserted};
  }

  std::int32_t* nextId_;
  // The views point into the caller's strings, which must stay alive and unchanged as long as this
  // object is used.
  std::vector<std::pair<std::string_view, std::int32_t>> few_;
  std::unordered_map<std::string_view, std::int32_t> ids_;
  bool hasPrevious_ = false;
  std::string_view previous_;
  std::int32_t previousId_ = 0;
};

// Compares bit patterns instead of values: 0.0 and -0.0 differ, while a NaN equals a NaN with the
// same bits. An ordinary float comparison would say the opposite in both cases.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  }
  return true;
}

// Calls visit(name, array) for the twelve arrays in member order.
template <class Data, class Visit>
void ForEachArray(Data& d, Visit&& visit) {
  // Data may be const or not, so the same list serves the reader that fills the arrays and the
  // writers that only read them.
  visit("arrayOfPositionsX", d.arrayOfPositionsX);
  visit("arrayOfPositionsY", d.arrayOfPositionsY);
  visit("arrayOfPositionsZ", d.arrayOfPositionsZ);
  visit("arrayOfLocalScaleX", d.arrayOfLocalScaleX);
  visit("arrayOfBaseSortingOrder", d.arrayOfBaseSortingOrder);
  visit("arrayOfSortingLayerName", d.arrayOfSortingLayerName);
  visit("arrayOfIsAllowToDrag", d.arrayOfIsAllowToDrag);
  visit("arrayOfActiveStatus", d.arrayOfActiveStatus);
  visit("arrayOfGeneratorObjectUsed", d.arrayOfGeneratorObjectUsed);
  visit("arrayOfSwitcherObjectsUsed", d.arrayOfSwitcherObjectsUsed);
  visit("arrayOfStateChangerObjectsUsed", d.arrayOfStateChangerObjectsUsed);
  visit("arrayOfStructure", d.arrayOfStructure);
}

// Whatever is neither float nor int32 falls through to Boolean, so a new element type needs a
// branch of its own.
template <class T>
constexpr PrimitiveType PrimitiveFor() {
  if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
  else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
  else return PrimitiveType::Boolean;
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::Int32: return "Int32";
    default: return "Boolean";
  }
}

// Copies the members of one graph into a MyLevelData. The graph is held by reference and must
// outlive the reader. An empty error_ means that all has gone well so far, and the helpers report
// failure by filling it.
class GraphReader {
 public:
  explicit GraphReader(const nrbf::Graph& graph) : graph_(graph) {}

  Result<MyLevelData> Run() {
    const ClassObject* root = graph_.AsClass(graph_.Root());
    if (root == nullptr || !graph_.IsClass(*root, "MyLevelData")) {
      return Error{"the root object is " + Describe(graph_.Root()) + ", not a MyLevelData"};
    }
    root_ = root;
    MyLevelData data;
    ForEachArray(data, [this](std::string_view name, auto& out) {
      // After the first failure the remaining arrays are skipped, so the message names the first
      // bad member in visiting order and is not overwritten.
      if (error_.empty()) ReadArray(name, out);
    });
    if (!error_.empty()) return Error{std::move(error_)};
    const Value* camera = Find("CameraX");
    if (camera == nullptr) return Error{std::move(error_)};
    const float* x = std::get_if<float>(camera);
    if (x == nullptr) return Error{"member CameraX is not a Single"};
    data.CameraX = *x;
    return data;
  }

 private:
  std::string Describe(const nrbf::Object& object) const {
    if (const ClassObject* c = graph_.AsClass(object)) return "a " + graph_.LayoutOf(*c).name;
    if (object.kind == nrbf::ObjectKind::Array) return "an array";
    return "a string";
  }

  // Looks the member up by name, so the order of members in the graph does not matter. A null
  // result comes with error_ set.
  const Value* Find(std::string_view name) {
    const Value* value = graph_.Member(*root_, name);
    if (value == nullptr) error_ = "MyLevelData has no member " + std::string(name);
    return value;
  }

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Returns the array only if it is present, not null, one-dimensional and counted from zero. Each
  // other path sets error_ before returning null, so the callers just stop.
  const ArrayObject* Array(std::string_view name) {
    const Value* value = Find(name);
    if (value == nullptr) return nullptr;
    auto fail = [&](const char* what) {
      Fail("member " + std::string(name) + what);
      return nullptr;
    };
    if (std::holds_alternative<nrbf::Null>(*value)) return fail(" is null");
    const ArrayObject* array = graph_.AsArray(*value);
    if (array == nullptr) return fail(" is not an array");
    // Lower bounds may be left out, which counts as zero. Lengths {4} with bounds {1} are refused,
    // as are lengths {2, 2}.
    if (array->lengths.size() != 1 || (!array->lowerBounds.empty() && array->lowerBounds[0] != 0)) {
      return fail(" is not a one-dimensional array");
    }
    return array;
  }

  template <class T>
  void ReadArray(std::string_view name, std::vector<T>& out) {
    const ArrayObject* array = Array(name);
    if (array == nullptr) return;
    constexpr PrimitiveType want = PrimitiveFor<T>();
    // The declared element type is tested before the values, so even an empty Int32 array is
    // refused where Single is wanted.
    if (array->element.binaryType != BinaryType::Primitive || array->element.primitive != want) {
      Fail("member " + std::string(name) + " is not an array of " + PrimitiveName(want));
      return;
    }
    std::span<const Value> elements = graph_.Elements(*array);
    out.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const T* value = std::get_if<T>(&elements[i]);
      if (value == nullptr) {
        Fail("member " + std::string(name) + " holds a value that is not " + PrimitiveName(want));
        return;
      }
      out[i] = *value;
    }
  }

  void ReadArray(std::string_view name, std::vector<std::optional<std::string>>& out) {
    const ArrayObject* array = Array(name);
    if (array == nullptr) return;
    if (array->element.binaryType != BinaryType::String) {
      Fail("member " + std::string(name) + " is not an array of String");
      return;
    }
    std::span<const Value> elements = graph_.Elements(*array);
    out.reserve(elements.size());
    for (const Value& element : elements) {
      if (std::holds_alternative<nrbf::Null>(element)) {
        // A null name becomes an empty optional and keeps its place, so later names stay at their
        // own index.
        out.emplace_back();
      } else if (const std::string* text = graph_.AsString(element)) {
        out.emplace_back(*text);
      } else {
        // One entry is added per element read, so the size of out is the index of the element that
        // failed.
        Fail(std::string(name) + "[" + std::to_string(out.size()) + "] is not a string");
        return;
      }
    }
  }

  void ReadArray(std::string_view name, std::vector<serializationInfo>& out) {
    const ArrayObject* array = Array(name);
    if (array == nullptr) return;
    const TypeInfo& element = array->element;
    bool classElements = element.binaryType == BinaryType::Class || element.binaryType == BinaryType::SystemClass;
    // A namespace or an enclosing class in front of the name is accepted: "Game.serializationInfo"
    // and "Outer+serializationInfo" pass, but "MyserializationInfo" does not.
    if (!classElements || !(element.className == "serializationInfo" || element.className.ends_with(".serializationInfo") ||
                            element.className.ends_with("+serializationInfo"))) {
      Fail("member " + std::string(name) + " is not an array of serializationInfo");
      return;
    }
    std::span<const Value> elements = graph_.Elements(*array);
    out.reserve(elements.size());
    // Entries share a few layouts; member positions are found once per layout.
    std::uint32_t layout = 0xFFFFFFFFu;
    std::size_t child = 0;
    std::size_t parent = 0;
    for (const Value& value : elements) {
      auto fail = [&](const char* what) {
        Fail(std::string(name) + "[" + std::to_string(out.size()) + "] " + what);
      };
      const ClassObject* entry = graph_.AsClass(value);
      if (entry == nullptr) return fail("is not a serializationInfo");
      // The starting value of layout stands for none found yet, so the first entry does the
      // lookup; later ones repeat it only when their layout differs from the one before.
      if (entry->layout != layout) {
        if (!graph_.IsClass(*entry, "serializationInfo")) return fail("is not a serializationInfo");
        const auto& names = graph_.LayoutOf(*entry).memberNames;
        // A name that is not found gives names.size(). For an entry with one value per name this
        // lies past the last value, so the range test below yields a null pointer and the entry is
        // refused.
        child = std::find(names.begin(), names.end(), "childIndex") - names.begin();
        parent = std::find(names.begin(), names.end(), "parentIndex") - names.begin();
        layout = entry->layout;
      }
      std::span<const Value> values = graph_.Values(*entry);
      const std::int32_t* childIndex = child < values.size() ? std::get_if<std::int32_t>(&values[child]) : nullptr;
      const std::int32_t* parentIndex = parent < values.size() ? std::get_if<std::int32_t>(&values[parent]) : nullptr;
      if (childIndex == nullptr || parentIndex == nullptr) {
        return fail("lacks Int32 members childIndex and parentIndex");
      }
      out.push_back({*childIndex, *parentIndex});
    }
  }

  const nrbf::Graph& graph_;
  const ClassObject* root_ = nullptr;
  std::string error_;
};

// Writes one save. It keeps a reference to the data and a view of the library name, so both must
// outlive it, and Run is meant for a single call because it takes the output away and leaves the
// id counter advanced.
class SaveWriter {
 public:
  SaveWriter(const MyLevelData& data, std::string_view library) : data_(data), library_(library) {}

  Result<std::vector<std::uint8_t>> Run() {
    // Checked before the first byte is written, so a refused save produces no partial output and
    // the later casts of array sizes to int32 lose nothing.
    if (auto error = Check(); !error.empty()) return Error{std::move(error)};
    const MyLevelData& d = data_;
    // Sizes the reservation only and need not be exact. A struct after the first takes 17 bytes: 9
    // for its record with two ids, and 8 for the two indices. An object's 32 bytes cover 22 of
    // numbers and flags and leave 10 for its layer name's record. 100 objects and 200 structs thus
    // add 3200 and 3400.
    std::size_t estimate = 1024 + library_.size() + 32 * d.arrayOfPositionsX.size() + 17 * d.arrayOfStructure.size() +
                           4 * d.arrayOfGeneratorObjectUsed.size() + d.arrayOfSwitcherObjectsUsed.size() +
                           4 * d.arrayOfStateChangerObjectsUsed.size();
    for (const auto& name : d.arrayOfSortingLayerName) estimate += name ? name->size() : 0;
    out_.Reserve(estimate);
    out_.Header(kRootId);
    out_.Library(kLibraryId, library_);
    out_.ClassWithMembersAndTypes(kRootId, "MyLevelData", RootMembers(), kLibraryId);
    // The root holds only references to ids 3 to 14; the arrays themselves follow after CameraX,
    // numbered in the same order, which is how each reference finds its array.
    for (std::int32_t i = 0; i < kArrayCount; ++i) out_.MemberReference(kFirstArrayId + i);
    out_.Single(d.CameraX);
    std::int32_t id = kFirstArrayId;
    ForEachArray(d, [this, &id](std::string_view, const auto& array) { Write(id++, array); });
    out_.MessageEnd();
    return out_.Take();
  }

 private:
  std::string Check() const {
    if (!nrbf::IsValidUtf8(library_)) return "the library name is not valid UTF-8";
    std::string error;
    ForEachArray(data_, [&error](std::string_view name, const auto& array) {
      // Array lengths are stored as signed 32-bit numbers, which sets this limit.
      if (error.empty() && array.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        error = "member " + std::string(name) + " has more than 2^31-1 entries";
      }
    });
    for (std::size_t i = 0; error.empty() && i < data_.arrayOfSortingLayerName.size(); ++i) {
      const auto& name = data_.arrayOfSortingLayerName[i];
      if (name && (!nrbf::IsValidUtf8(*name) || name->size() > std::numeric_limits<std::int32_t>::max())) {
        error = "arrayOfSortingLayerName[" + std::to_string(i) + "] is not valid UTF-8";
      }
    }
    return error;
  }

  template <class T>
  void Write(std::int32_t id, const std::vector<T>& values) {
    out_.ArraySinglePrimitive(id, PrimitiveFor<T>(), std::span<const T>(values));
  }

  // std::vector<bool> packs its bits and cannot be viewed as a span, so the array's header is
  // written first and then one byte per flag.
  void Write(std::int32_t id, const std::vector<bool>& values) {
    out_.ArraySinglePrimitive(id, static_cast<std::int32_t>(values.size()), PrimitiveType::Boolean);
    for (bool value : values) out_.Byte(value ? 1 : 0);
  }

  // Equal strings are written once and referenced after, as BinaryFormatter
  // does for a string instance it has already written.
  void Write(std::int32_t id, const std::vector<std::optional<std::string>>& values) {
    out_.ArraySingleString(id, static_cast<std::int32_t>(values.size()));
    StringIds ids(&nextId_);
    std::uint32_t nulls = 0;
    for (const auto& value : values) {
      // Nulls are counted and written as one run before the next string, or after the last one.
      // The names null, null, A, null give a run of two, the string A and a run of one.
      if (!value) {
        ++nulls;
        continue;
      }
      out_.Nulls(nulls);
      nulls = 0;
      auto [stringId, isNew] = ids.Lookup(*value);
      if (isNew) {
        out_.ObjectString(stringId, *value);
      } else {
        out_.MemberReference(stringId);
      }
    }
    out_.Nulls(nulls);
  }

  // Value types are written inline with negative ids; all but the first
  // reuse the first one's layout.
  void Write(std::int32_t id, const std::vector<serializationInfo>& values) {
    const std::int32_t length = static_cast<std::int32_t>(values.size());
    out_.BinaryArray(id, nrbf::ArrayKind::Single, std::span<const std::int32_t>(&length, 1), {},
                     StructElementType());
    std::int32_t first = 0;
    for (const serializationInfo& value : values) {
      // The counter itself stays positive and only the id is negated: at 15 the struct becomes -15
      // and the counter moves to 16.
      std::int32_t elementId = -nextId_++;
      // Zero can mark that no struct is written yet because the ids are never zero. For three
      // structs starting at -15, the first carries the layout and -16 and -17 refer back to -15.
      if (first == 0) {
        first = elementId;
        out_.ClassWithMembersAndTypes(elementId, "serializationInfo", StructMembers(), kLibraryId);
      } else {
        out_.ClassWithId(elementId, first);
      }
      out_.Int32(value.childIndex);
      out_.Int32(value.parentIndex);
    }
  }

  const MyLevelData& data_;
  std::string_view library_;
  nrbf::Writer out_;
  std::int32_t nextId_ = kFirstFreeId;
};

}  // namespace

// The eight arrays that describe placed objects share one size and are read by the same index; the
// other four have sizes of their own. Numbers start at zero, flags at false and names at null.
MyLevelData::MyLevelData(std::size_t size, std::size_t allObjectSize, std::size_t generatorSize,
                         std::size_t switcherSize, std::size_t StateChangerSize)
    : arrayOfPositionsX(size),
      arrayOfPositionsY(size),
      arrayOfPositionsZ(size),
      arrayOfLocalScaleX(size),
      arrayOfBaseSortingOrder(size),
      arrayOfSortingLayerName(size),
      arrayOfIsAllowToDrag(size),
      arrayOfActiveStatus(size),
      arrayOfGeneratorObjectUsed(generatorSize),
      arrayOfSwitcherObjectsUsed(switcherSize),
      arrayOfStateChangerObjectsUsed(StateChangerSize),
      arrayOfStructure(allObjectSize) {}

// Floats are compared through SameBits, and CameraX likewise by its bits, so two equal saves hold
// identical stored numbers.
bool MyLevelData::operator==(const MyLevelData& o) const {
  return SameBits(arrayOfPositionsX, o.arrayOfPositionsX) && SameBits(arrayOfPositionsY, o.arrayOfPositionsY) &&
         SameBits(arrayOfPositionsZ, o.arrayOfPositionsZ) && SameBits(arrayOfLocalScaleX, o.arrayOfLocalScaleX) &&
         arrayOfBaseSortingOrder == o.arrayOfBaseSortingOrder &&
         arrayOfSortingLayerName == o.arrayOfSortingLayerName && arrayOfIsAllowToDrag == o.arrayOfIsAllowToDrag &&
         arrayOfActiveStatus == o.arrayOfActiveStatus && arrayOfGeneratorObjectUsed == o.arrayOfGeneratorObjectUsed &&
         arrayOfSwitcherObjectsUsed == o.arrayOfSwitcherObjectsUsed &&
         arrayOfStateChangerObjectsUsed == o.arrayOfStateChangerObjectsUsed &&
         arrayOfStructure == o.arrayOfStructure &&
         std::bit_cast<std::uint32_t>(CameraX) == std::bit_cast<std::uint32_t>(o.CameraX);
}

// Builds the graph with the ids SaveWriter would give. Sizes and UTF-8 are not checked here, so
// array lengths must fit in int32.
nrbf::Graph ToGraph(const MyLevelData& data, std::string_view libraryName) {
  using nrbf::Object;
  using nrbf::Ref;
  nrbf::Graph graph;
  graph.libraries[kLibraryId] = std::string(libraryName);
  auto layoutOf = [&](std::string_view name, const auto& members) {
    nrbf::ClassLayout layout{std::string(name), std::string(libraryName), false, true, {}, {}};
    for (const auto& member : members) {
      layout.memberNames.emplace_back(member.name);
      layout.memberTypes.push_back(member.type);
    }
    graph.layouts.push_back(std::move(layout));
  };
  // Stores the body in the list for its kind and adds an entry to graph.objects. The Ref returned
  // is the position in graph.objects, not the object id: the root has id 1 but position 0.
  auto add = [&graph](std::int32_t objectId, auto body) {
    using Body = decltype(body);
    std::uint32_t entry;
    nrbf::ObjectKind kind;
    if constexpr (std::is_same_v<Body, ClassObject>) {
      kind = nrbf::ObjectKind::Class;
      entry = static_cast<std::uint32_t>(graph.classes.size());
      graph.classes.push_back(body);
    } else if constexpr (std::is_same_v<Body, ArrayObject>) {
      kind = nrbf::ObjectKind::Array;
      entry = static_cast<std::uint32_t>(graph.arrays.size());
      graph.arrays.push_back(std::move(body));
    } else {
      kind = nrbf::ObjectKind::String;
      entry = static_cast<std::uint32_t>(graph.strings.size());
      graph.strings.push_back(std::move(body));
    }
    graph.objects.push_back(Object{objectId, kind, entry});
    return Ref{static_cast<std::uint32_t>(graph.objects.size() - 1)};
  };
  // Values are laid out as the reader lays them out: each object's once it
  // is complete, so an array's elements follow those of the structs in it.
  auto commit = [&graph](const std::vector<Value>& values) {
    auto first = static_cast<std::uint32_t>(graph.values.size());
    graph.values.insert(graph.values.end(), values.begin(), values.end());
    return first;
  };

  // Added first so that it becomes layout 0, which the root names; the struct layout added later
  // becomes layout 1, which each struct names.
  layoutOf("MyLevelData", RootMembers());
  add(kRootId, ClassObject{0, 0, 13});
  // The root's 13 values take positions 0 to 12 before anything else is committed. Positions 0 to
  // 11 are filled with references as the arrays are visited, and 12 is CameraX.
  graph.values.resize(13);
  graph.values[12] = data.CameraX;
  std::int32_t id = kFirstArrayId;
  std::int32_t nextId = kFirstFreeId;
  std::uint32_t member = 0;
  ForEachArray(data, [&](std::string_view, const auto& values) {
    using T = typename std::decay_t<decltype(values)>::value_type;
    ArrayObject array{nrbf::ArrayKind::Single, {static_cast<std::int32_t>(values.size())}, {}, {}, 0,
                      static_cast<std::uint32_t>(values.size())};
    // An empty array is entered first to claim its place ahead of its strings and structs. The
    // finished one replaces it at the end of the visit, once the position of its elements is
    // known.
    Ref self = add(id++, ArrayObject{});
    graph.values[member++] = self;
    std::vector<Value> elements;
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      array.element.binaryType = BinaryType::String;
      StringIds ids(&nextId);
      // Leads from a string's id to its object, so a repeated name points to the one already
      // added.
      std::unordered_map<std::int32_t, Ref> refs;
      for (const auto& value : values) {
        if (!value) {
          elements.emplace_back(nrbf::Null{});
          continue;
        }
        auto [stringId, isNew] = ids.Lookup(*value);
        if (isNew) refs[stringId] = add(stringId, std::string(*value));
        elements.emplace_back(refs[stringId]);
      }
    } else if constexpr (std::is_same_v<T, serializationInfo>) {
      array.element = StructElementType();
      // An empty array adds no struct layout, just as SaveWriter writes the layout only with the
      // first struct.
      if (!values.empty()) layoutOf("serializationInfo", StructMembers());
      for (const serializationInfo& value : values) {
        // Each struct's two values are committed at once, the array's references only after the
        // loop. With two structs and the next free position at 100, the values take 100 to 103 and
        // the references 104 and 105.
        std::uint32_t first = commit({Value{value.childIndex}, Value{value.parentIndex}});
        elements.emplace_back(add(-nextId++, ClassObject{1, first, 2}));
      }
    } else {
      array.element = {BinaryType::Primitive, PrimitiveFor<T>(), {}, 0};
      for (T value : values) elements.emplace_back(value);
    }
    array.first = commit(elements);
    graph.arrays[graph.objects[self.index].index] = std::move(array);
  });
  graph.root = 0;
  return graph;
}

Result<MyLevelData> FromGraph(const nrbf::Graph& graph) {
  // Run begins by fetching the root object, so its position is tested first; a graph without
  // objects is refused whatever its root says.
  if (graph.root >= graph.objects.size()) return Error{"the graph has no root object"};
  return GraphReader(graph).Run();
}

// The library name goes into the file but is not kept in MyLevelData, so encoding a decoded save
// again needs the same name passed in to give the same bytes.
Result<std::vector<std::uint8_t>> EncodeRoomSave(const MyLevelData& data, std::string_view libraryName) {
  return SaveWriter(data, libraryName).Run();
}

// Stops at the first stage that fails: bytes that do not parse return the decoder's own error, and
// a graph of the wrong shape returns GraphReader's.
Result<MyLevelData> DecodeRoomSave(std::span<const std::uint8_t> bytes) {
  Result<nrbf::Graph> graph = nrbf::Decode(bytes);
  if (!graph) return graph.error();
  return FromGraph(*graph);
}

}  // namespace ph
