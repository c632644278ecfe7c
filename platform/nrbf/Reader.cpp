/*
 * Decodes the bytes of an MS-NRBF stream into a Graph in one forward pass, then patches forward
 * references. ReadStream takes top-level records until MessageEnd, while ReadObjectRecord,
 * ReadClass, the array readers and ReadValueRecord call each other as records nest. The readers
 * share the cursor pos_, the growing graph, the id tables and stack_, where the values of nested
 * records gather until Commit moves them into Graph::values as one run. A reader that returns
 * false has put its reason in error_, and its callers must pass the false straight up because the
 * graph is then half built.
 */
#include "platform/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/nrbf/Utf8.h"

namespace ph::nrbf {
namespace {

// Bytes one raw value of the type takes, 0 when it varies (Char, Decimal).
std::size_t FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

// Types that can be written as a raw value.
bool IsValuePrimitive(std::uint8_t type) {
  // The gap in the enum at 4 is refused, and so are Null (17) and String (18), for which
  // ReadPrimitive has no case.
  return (type >= 1 && type <= 16 && type != 4);
}

// Names just the records that FailRecord can meet out of place. Object records and BinaryLibrary
// are accepted wherever a record is read, so they need no name here.
const char* RecordName(std::uint8_t type) {
  switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    default: return "record";
  }
}

// Where a forward reference must be written once its object is known.
struct Fixup {
  // The place is kept as object and slot, not as an index into Graph::values, because the object's
  // run has no start until its values are committed.
  std::uint32_t object;
  std::uint32_t slot;
  std::int32_t id;
  std::size_t offset;
};

// Object ids to indices. The ids BinaryFormatter writes lie near zero and
// get plain vectors, bounded by the input's size; others a hash map.
class IdTable {
 public:
  explicit IdTable(std::size_t denseLimit) : denseLimit_(denseLimit) {}

  // False when the id is already there.
  bool Insert(std::int32_t id, std::uint32_t index) {
    // Ids 5 and -5 share the key 5, so the sign must pick the vector. Id 0 counts as positive,
    // which leaves slot 0 of negative_ unused.
    const std::uint64_t key = Key(id);
    if (key >= denseLimit_) return sparse_.emplace(id, index).second;
    std::vector<std::uint32_t>& side = id >= 0 ? positive_ : negative_;
    if (key >= side.size()) {
      // Growth at least doubles, so ids that count upwards do not cause a resize each. From empty,
      // key 5 gives size 6 and key 6 then gives max(7, 12) = 12. The cap cannot cut the key off,
      // since key < denseLimit_ here.
      side.resize(static_cast<std::size_t>(std::min<std::uint64_t>(denseLimit_, std::max<std::uint64_t>(key + 1, 2 * side.size()))));
    }
    std::uint32_t& slot = side[static_cast<std::size_t>(key)];  // index + 1, 0 when absent
    if (slot != 0) return false;
    // The shift by one lets the zeros that resize fills in mean "absent": index 0 is stored as 1,
    // and Find takes the 1 off again.
    slot = index + 1;
    return true;
  }

  std::optional<std::uint32_t> Find(std::int32_t id) const {
    const std::uint64_t key = Key(id);
    if (key >= denseLimit_) {
      auto found = sparse_.find(id);
      if (found == sparse_.end()) return std::nullopt;
      return found->second;
    }
    const std::vector<std::uint32_t>& side = id >= 0 ? positive_ : negative_;
    if (key >= side.size() || side[static_cast<std::size_t>(key)] == 0) return std::nullopt;
    return side[static_cast<std::size_t>(key)] - 1;
  }

 private:
  static std::uint64_t Key(std::int32_t id) {
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
    return id >= 0 ? static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(-std::int64_t{id});
  }

  std::size_t denseLimit_;
  std::vector<std::uint32_t> positive_;
  std::vector<std::uint32_t> negative_;
  std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

class Decoder {
 public:
  // Both tables get a dense limit that follows the input's size, so a short stream naming id
  // 2000000000 costs one hash entry and not a huge vector. With 1000 bytes of input, ids from
  // -1063 to 1063 are dense.
  Decoder(std::span<const std::uint8_t> bytes, const ReadLimits& limits, std::vector<RecordTrace>* trace)
      : data_(bytes.data()),
        size_(bytes.size()),
        limits_(limits),
        elementBudget_(limits.maxElements),
        ids_(bytes.size() + 64),
        metadata_(bytes.size() + 64),
        trace_(trace) {}

  // Good for one call per Decoder, as the graph or the error is moved out of it.
  Result<Graph> Run() {
    if (!ReadStream()) return Error{std::move(error_)};
    return std::move(graph_);
  }

 private:
  // Slot of the value being read, for forward references; object == kNoSlot
  // at top level.
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  struct Slot {
    std::uint32_t object = kNoSlot;
    std::uint32_t index = 0;
  };

  // The first failure is kept and later ones are dropped, so the message names the innermost
  // cause. It returns false so that a reader can fail and leave in one statement.
  [[gnu::noinline]] bool Fail(std::size_t offset, const std::string& what) {
    if (error_.empty()) error_ = what + " at byte offset " + std::to_string(offset);
    return false;
  }

  // Readers check what is left before they advance pos_, so pos_ stays at or below size_ and the
  // subtraction cannot wrap.
  std::size_t Left() const { return size_ - pos_; }

  bool Need(std::size_t n, const char* what) {
    if (Left() < n) [[unlikely]] return FailEnd(what);
    return true;
  }

  [[gnu::noinline]] bool FailEnd(const char* what) {
    return Fail(pos_, std::string("unexpected end of data reading ") + what);
  }

  template <class T>
  T Load() {
    // Does no bounds check: the caller must have made sure that sizeof(T) bytes are left, through
    // Need or a check over a whole array. The copy by memcpy is needed because values in the
    // stream are not aligned. They are little-endian, hence the byte swap on big-endian machines.
    T value;
    std::memcpy(&value, data_ + pos_, sizeof(T));
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
      auto* b = reinterpret_cast<unsigned char*>(&value);
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
    }
    pos_ += sizeof(T);
    return value;
  }

  template <class T>
  bool Read(T* out, const char* what) {
    if (!Need(sizeof(T), what)) return false;
    *out = Load<T>();
    return true;
  }

  bool ReadCount(std::int32_t* out, const char* what) {
    // The offset is taken before the read so that the error points at the number itself. After
    // success the count is at least 0, which is what lets callers cast it to an unsigned type.
    std::size_t at = pos_;
    if (!Read(out, what)) return false;
    if (*out < 0) return Fail(at, std::string("negative ") + what + " " + std::to_string(*out));
    return true;
  }

  bool ReadString(std::string* out, const char* what) {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    // The length comes in groups of 7 bits, lowest first, with the top bit set when another byte
    // follows. The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    for (int i = 0;; ++i) {
      std::uint8_t byte;
      if (!Read(&byte, what)) return false;
      // Four bytes supply 28 bits, so a fifth may add just 3 more for a 31-bit length. The test
      // also refuses a fifth byte with its continuation bit set, so the loop ends and the shift
      // never goes past 28.
      if (i == 4 && byte > 0x07) return Fail(at, std::string("invalid length prefix of ") + what);
      length |= std::uint32_t{byte & 0x7Fu} << (7 * i);
      if ((byte & 0x80) == 0) break;
    }
    if (!Need(length, what)) return false;
    std::string_view text(reinterpret_cast<const char*>(data_ + pos_), length);
    // The whole text is checked before it is copied, so the strings and names in the graph are
    // valid UTF-8. FindInvalidUtf8 gives the text's size when nothing is wrong, otherwise the
    // position that is added to pos_ for the error.
    std::size_t bad = FindInvalidUtf8(text);
    if (bad != text.size()) return Fail(pos_ + bad, std::string("invalid UTF-8 in ") + what);
    out->assign(text);
    pos_ += length;
    return true;
  }

  // Callers may pass a pointer into graph_.values, so nothing in here may grow that vector. The
  // decimal case grows graph_.decimals only.
  bool ReadPrimitive(PrimitiveType type, Value* out) {
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t b;
        if (!Read(&b, "Boolean")) return false;
        *out = b != 0;
        return true;
      }
      case PrimitiveType::Byte: return ReadInto<std::uint8_t>(out, "Byte");
      case PrimitiveType::SByte: return ReadInto<std::int8_t>(out, "SByte");
      case PrimitiveType::Int16: return ReadInto<std::int16_t>(out, "Int16");
      case PrimitiveType::UInt16: return ReadInto<std::uint16_t>(out, "UInt16");
      case PrimitiveType::Int32: return ReadInto<std::int32_t>(out, "Int32");
      case PrimitiveType::UInt32: return ReadInto<std::uint32_t>(out, "UInt32");
      case PrimitiveType::Int64: return ReadInto<std::int64_t>(out, "Int64");
      case PrimitiveType::UInt64: return ReadInto<std::uint64_t>(out, "UInt64");
      case PrimitiveType::Single: return ReadInto<float>(out, "Single");
      case PrimitiveType::Double: return ReadInto<double>(out, "Double");
      case PrimitiveType::TimeSpan: {
        std::int64_t ticks;
        if (!Read(&ticks, "TimeSpan")) return false;
        *out = TimeSpan{ticks};
        return true;
      }
      case PrimitiveType::DateTime: {
        std::uint64_t raw;
        if (!Read(&raw, "DateTime")) return false;
        *out = DateTime{raw};
        return true;
      }
      case PrimitiveType::Char: {
        if (!Need(1, "Char")) return false;
        char32_t code;
        // A Char takes as many bytes as its UTF-8 form, so the cursor moves by the decoded length.
        // Left() keeps a sequence cut off by the end of the data from being read past it.
        std::size_t length = DecodeUtf8(data_ + pos_, Left(), &code);
        if (length == 0) return Fail(pos_, "invalid UTF-8 in Char");
        pos_ += length;
        *out = Char{code};
        return true;
      }
      case PrimitiveType::Decimal: {
        std::string text;
        // Decimals are stored as text. The value gets the index the text is about to have, so it
        // must be taken before the push_back below.
        if (!ReadString(&text, "Decimal")) return false;
        *out = Decimal{static_cast<std::uint32_t>(graph_.decimals.size())};
        graph_.decimals.push_back(std::move(text));
        return true;
      }
      default:
        return Fail(pos_, "invalid primitive type " + std::to_string(static_cast<int>(type)));
    }
  }

  template <class T>
  bool ReadInto(Value* out, const char* what) {
    T value;
    if (!Read(&value, what)) return false;
    *out = value;
    return true;
  }

  bool ReadPrimitiveType(PrimitiveType* out) {
    std::size_t at = pos_;
    std::uint8_t type;
    if (!Read(&type, "primitive type")) return false;
    if (!IsValuePrimitive(type)) return Fail(at, "invalid primitive type " + std::to_string(type));
    *out = static_cast<PrimitiveType>(type);
    return true;
  }

  bool ReadAdditionalInfo(TypeInfo* type) {
    switch (type->binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return ReadPrimitiveType(&type->primitive);
      case BinaryType::SystemClass:
        return ReadString(&type->className, "class name");
      case BinaryType::Class:
        // The name comes before the library id in the stream, and && keeps that order and skips
        // the second read when the first fails.
        return ReadString(&type->className, "class name") && Read(&type->libraryId, "library id");
      default:
        return true;
    }
  }

  bool ReadBinaryType(BinaryType* out) {
    std::size_t at = pos_;
    std::uint8_t type;
    if (!Read(&type, "binary type")) return false;
    if (type > 7) return Fail(at, "invalid binary type " + std::to_string(type));
    *out = static_cast<BinaryType>(type);
    return true;
  }

  // Records are traced when their type byte is read; the id follows once known.
  void Trace(std::size_t at, std::uint8_t type) {
    if (trace_ != nullptr) trace_->push_back({at, static_cast<RecordType>(type), 0});
  }
  // Writes to the newest trace entry, so it must be called before any nested record is traced.
  // Register does so ahead of the members or elements.
  void TraceId(std::int32_t id) {
    if (trace_ != nullptr && !trace_->empty()) trace_->back().id = id;
  }

  bool ReadLibrary() {
    std::size_t at = pos_;
    std::int32_t id;
    std::string name;
    if (!Read(&id, "library id") || !ReadString(&name, "library name")) return false;
    TraceId(id);
    // emplace leaves an existing entry alone and reports it, so a second library with the same id
    // is an error and not a replacement.
    if (!graph_.libraries.emplace(id, std::move(name)).second) {
      return Fail(at, "duplicate library id " + std::to_string(id));
    }
    return true;
  }

  // Adds an object with the given id and an empty entry in the list for its
  // kind, filled in once read. *index is the object's index.
  bool Register(std::int32_t id, std::size_t at, ObjectKind kind, std::uint32_t* index) {
    TraceId(id);
    *index = static_cast<std::uint32_t>(graph_.objects.size());
    // The id becomes known before the object's contents are read, so a member that refers back to
    // its own object or to an enclosing one resolves at once and needs no fixup.
    if (!ids_.Insert(id, *index)) return Fail(at, "duplicate object id " + std::to_string(id));
    std::size_t entry;
    switch (kind) {
      case ObjectKind::Class:
        entry = graph_.classes.size();
        graph_.classes.emplace_back();
        break;
      case ObjectKind::Array:
        entry = graph_.arrays.size();
        graph_.arrays.emplace_back();
        break;
      default:
        entry = graph_.strings.size();
        graph_.strings.emplace_back();
        break;
    }
    // objects has not grown since *index was taken, so this entry lands exactly there. The entry
    // in the kind's list stays empty until the reader of the record stores the finished one.
    graph_.objects.push_back(Object{id, kind, static_cast<std::uint32_t>(entry)});
    return true;
  }

  bool ReadReference(Slot slot, std::size_t at, Value* out) {
    std::int32_t id;
    if (!Read(&id, "reference")) return false;
    TraceId(id);
    if (auto found = ids_.Find(id)) {
      *out = Ref{*found};
      return true;
    }
    if (slot.object == kNoSlot) return Fail(at, "unexpected MemberReference record");
    fixups_.push_back({slot.object, slot.index, id, at});
    *out = Ref{kNoSlot};
    return true;
  }

  bool ReadClass(RecordType type, std::size_t at, Value* out) {
    std::int32_t id;
    if (!Read(&id, "object id")) return false;
    std::uint32_t layoutIndex;
    if (type == RecordType::ClassWithId) {
      std::size_t metaAt = pos_;
      std::int32_t metadataId;
      if (!Read(&metadataId, "metadata id")) return false;
      // Runs of ClassWithId records mostly name the same class.
      if (metadataId == lastMetadataId_ && lastLayout_ != kNoSlot) {
        layoutIndex = lastLayout_;
      } else {
        // Only records that carry a layout of their own are in metadata_, so a ClassWithId cannot
        // name an object that was itself written as ClassWithId. Entries are never replaced, which
        // keeps the remembered pair valid for the rest of the stream.
        auto found = metadata_.Find(metadataId);
        if (!found) return Fail(metaAt, "ClassWithId names unknown class metadata id " + std::to_string(metadataId));
        layoutIndex = *found;
        lastMetadataId_ = metadataId;
        lastLayout_ = layoutIndex;
      }
    } else {
      ClassLayout layout;
      layout.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
      layout.hasTypes = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
      std::int32_t count;
      if (!ReadString(&layout.name, "class name") || !ReadCount(&count, "member count")) return false;
      // Every member name takes at least one byte.
      if (static_cast<std::size_t>(count) > Left()) return Fail(pos_ - 4, "member count exceeds the data left");
      // The count has been held against the bytes left, so a tiny stream claiming two billion
      // members fails before this allocates anything.
      layout.memberNames.resize(static_cast<std::size_t>(count));
      for (std::string& name : layout.memberNames) {
        if (!ReadString(&name, "member name")) return false;
      }
      if (layout.hasTypes) {
        if (!Need(layout.memberNames.size(), "member types")) return false;
        layout.memberTypes.resize(layout.memberNames.size());
        // The stream holds the type bytes of all members first and then their extra data in the
        // same order. Two passes are therefore needed: for Primitive and Class members it reads
        // two type bytes, then the primitive type, then the class name and library id.
        for (TypeInfo& member : layout.memberTypes) {
          if (!ReadBinaryType(&member.binaryType)) return false;
        }
        for (TypeInfo& member : layout.memberTypes) {
          if (!ReadAdditionalInfo(&member)) return false;
        }
      }
      // System classes carry no library id. For the others the BinaryLibrary record must already
      // have been read, since libraries get no fixups.
      if (!layout.system) {
        std::size_t libAt = pos_;
        std::int32_t libraryId;
        if (!Read(&libraryId, "library id")) return false;
        auto library = graph_.libraries.find(libraryId);
        if (library == graph_.libraries.end()) return Fail(libAt, "unknown library id " + std::to_string(libraryId));
        layout.library = library->second;
      }
      layoutIndex = static_cast<std::uint32_t>(graph_.layouts.size());
      // Must run before the layout is moved away, and exactly once per layout, so that flat_ and
      // graph_.layouts share their indices. A typed class without members counts as flat, because
      // all_of is true for an empty list.
      flat_.push_back(layout.hasTypes && std::all_of(layout.memberTypes.begin(), layout.memberTypes.end(),
                                                     [](const TypeInfo& t) { return t.binaryType == BinaryType::Primitive; }));
      graph_.layouts.push_back(std::move(layout));
      // The result can be ignored: an id that is already here also belongs to a registered object,
      // so Register below fails on it.
      metadata_.Insert(id, layoutIndex);
    }

    std::uint32_t index;
    // Comes after the layout, whose bytes hold no nested records, and before the member values,
    // which may.
    if (!Register(id, at, ObjectKind::Class, &index)) return false;
    // Nested records may grow graph_.layouts, so the layout is looked up anew each time.
    const std::size_t count = graph_.layouts[layoutIndex].memberNames.size();
    const bool typed = graph_.layouts[layoutIndex].hasTypes;
    if (count > Left()) return FailEnd("member values");  // each takes a byte at least
    std::uint32_t first;
    if (flat_[layoutIndex]) {
      // Nothing nests in these, so their values go straight into the graph.
      if (graph_.values.size() + count > 0xFFFFFFFFu) return Fail(at, "too many values");
      first = static_cast<std::uint32_t>(graph_.values.size());
      graph_.values.resize(graph_.values.size() + count);
      const std::vector<TypeInfo>& types = graph_.layouts[layoutIndex].memberTypes;
      for (std::size_t i = 0; i < count; ++i) {
        // Enclosing objects still hold their values on stack_, so writing here cannot split their
        // runs.
        if (!ReadPrimitive(types[i].primitive, &graph_.values[first + i])) return false;
      }
      graph_.classes[graph_.objects[index].index] = ClassObject{layoutIndex, first, static_cast<std::uint32_t>(count)};
      *out = Ref{index};
      return true;
    }
    const std::size_t base = stack_.size();
    // Reserves this object's slots, and nested records then work above them. Each of those cuts
    // stack_ back to its own base on success, so the size is base + count again after every
    // member.
    stack_.resize(base + count);
    for (std::size_t i = 0; i < count; ++i) {
      BinaryType binaryType = BinaryType::Object;
      PrimitiveType primitive = PrimitiveType::None;
      if (typed) {
        const TypeInfo& member = graph_.layouts[layoutIndex].memberTypes[i];
        binaryType = member.binaryType;
        primitive = member.primitive;
      }
      // Read into a local because a nested record can make stack_ reallocate, which would leave a
      // pointer to the slot dangling. Without declared types each member is read as a record.
      Value value;
      bool ok = binaryType == BinaryType::Primitive
                    ? ReadPrimitive(primitive, &value)
                    : ReadValueRecord(Slot{index, static_cast<std::uint32_t>(i)}, &value, nullptr);
      if (!ok) return false;
      stack_[base + i] = value;
    }
    if (!Commit(base, &first)) return false;
    // The entry is found through its indices, not a reference kept from Register, because nested
    // records may have grown both vectors.
    graph_.classes[graph_.objects[index].index] = ClassObject{layoutIndex, first, static_cast<std::uint32_t>(count)};
    *out = Ref{index};
    return true;
  }

  // Moves the values a record gathered on stack_ from base up into the graph.
  // Records nested in it have moved theirs already, so they are contiguous.
  bool Commit(std::size_t base, std::uint32_t* first) {
    if (graph_.values.size() + (stack_.size() - base) > 0xFFFFFFFFu) return Fail(pos_, "too many values");
    *first = static_cast<std::uint32_t>(graph_.values.size());
    // An outer object with members 1, X and 2, where X holds 7 and 8, ends up as 7, 8, 1, X, 2:
    // the inner run is committed first and the outer one follows unbroken.
    graph_.values.insert(graph_.values.end(), stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
    stack_.resize(base);
    return true;
  }

  // The budget is shared by all arrays of the stream. Input size alone would not bound memory,
  // since one ObjectNullMultiple record of 5 bytes can stand for millions of elements. Both tests
  // come before the subtraction, so the budget cannot wrap, and the second lets the count fit in
  // 32 bits.
  bool TakeElements(std::uint64_t count, std::size_t at) {
    if (count > elementBudget_ || count > 0xFFFFFFFFu) {
      return Fail(at, "array of " + std::to_string(count) + " elements exceeds the limit of " +
                          std::to_string(limits_.maxElements) + " elements");
    }
    elementBudget_ -= count;
    return true;
  }

  // Elements of an array whose elements are records, nulls possibly grouped.
  // Memory grows with the data actually read, not with the declared length.
  bool ReadElementRecords(std::uint32_t index, std::uint64_t length, std::uint32_t* first) {
    const std::size_t base = stack_.size();
    while (stack_.size() - base < length) {
      // Elements are pushed one by one, so the height above base is the index of the next element.
      // A nested record leaves the height as it found it.
      const auto slot = static_cast<std::uint32_t>(stack_.size() - base);
      std::uint64_t nulls = length - slot;
      Value value;
      if (!ReadValueRecord(Slot{index, slot}, &value, &nulls)) return false;
      // Zero means that one value was read, anything else is the size of a null group. For length
      // 5, a value, a group of 3 and a value fill slots 0, 1 to 3 and 4, with 5, 4 and 1 passed in
      // as the room left.
      if (nulls == 0) {
        stack_.push_back(value);
      } else {
        stack_.insert(stack_.end(), static_cast<std::size_t>(nulls), Value{Null{}});
      }
    }
    return Commit(base, first);
  }

  bool ReadPrimitiveElements(PrimitiveType type, std::uint64_t length, std::size_t at, std::uint32_t* first) {
    std::size_t fixed = FixedSize(type);
    // Char and Decimal vary in size but take at least one byte each. For 1000 Int32 values, 4000
    // bytes must be left, and this one check is what lets the loops below read without checks of
    // their own.
    std::uint64_t least = fixed == 0 ? length : length * fixed;  // length < 2^41, no overflow
    if (least > Left()) return Fail(at, "array of " + std::to_string(length) + " elements exceeds the data left");
    // Nothing nests in these, so they go straight into the graph.
    std::vector<Value>& values = graph_.values;
    if (values.size() + length > 0xFFFFFFFFu) return Fail(at, "too many values");
    *first = static_cast<std::uint32_t>(values.size());
    const auto n = static_cast<std::size_t>(length);
    values.resize(values.size() + n);
    // Stays valid through the loops because nothing in them grows graph_.values.
    Value* elements = values.data() + *first;
    switch (type) {
      case PrimitiveType::Boolean:
        for (std::size_t i = 0; i < n; ++i) elements[i] = data_[pos_++] != 0;
        break;
      case PrimitiveType::Int32: Bulk<std::int32_t>(elements, n); break;
      case PrimitiveType::Single: Bulk<float>(elements, n); break;
      case PrimitiveType::Byte: Bulk<std::uint8_t>(elements, n); break;
      case PrimitiveType::Double: Bulk<double>(elements, n); break;
      case PrimitiveType::Int64: Bulk<std::int64_t>(elements, n); break;
      default:
        // Takes the remaining types one at a time. Char and Decimal need this, as the check above
        // covers just their smallest size.
        for (std::size_t i = 0; i < n; ++i) {
          if (!ReadPrimitive(type, &elements[i])) return false;
        }
        break;
    }
    return true;
  }

  // Fixed-size values whose bytes are known to be there.
  template <class T>
  void Bulk(Value* elements, std::size_t n) {
    // Load does not check bounds, so the caller must have compared n * sizeof(T) with what is
    // left.
    for (std::size_t i = 0; i < n; ++i) elements[i] = Load<T>();
  }

  bool ReadArraySingle(RecordType type, std::size_t at, Value* out) {
    std::int32_t id;
    std::int32_t length;
    if (!Read(&id, "object id")) return false;
    std::size_t lengthAt = pos_;
    if (!ReadCount(&length, "array length")) return false;
    // Built up as a local and moved into the graph once the elements are read, because nested
    // arrays can make graph_.arrays reallocate meanwhile.
    ArrayObject array;
    array.lengths = {length};
    if (type == RecordType::ArraySinglePrimitive) {
      if (!ReadPrimitiveType(&array.element.primitive)) return false;
      array.element.binaryType = BinaryType::Primitive;
    } else {
      array.element.binaryType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    // The budget is charged before the id is registered or an element is stored, so an oversized
    // length fails early and the error points at the length.
    if (!TakeElements(static_cast<std::uint64_t>(length), lengthAt)) return false;
    std::uint32_t index;
    if (!Register(id, at, ObjectKind::Array, &index)) return false;
    array.count = static_cast<std::uint32_t>(length);
    bool ok = type == RecordType::ArraySinglePrimitive
                  ? ReadPrimitiveElements(array.element.primitive, array.count, lengthAt, &array.first)
                  : ReadElementRecords(index, array.count, &array.first);
    if (!ok) return false;
    graph_.arrays[graph_.objects[index].index] = std::move(array);
    *out = Ref{index};
    return true;
  }

  bool ReadBinaryArray(std::size_t at, Value* out) {
    std::int32_t id;
    std::uint8_t kind;
    std::int32_t rank;
    if (!Read(&id, "object id")) return false;
    std::size_t kindAt = pos_;
    if (!Read(&kind, "array type")) return false;
    if (kind > 5) return Fail(kindAt, "invalid binary array type " + std::to_string(kind));
    ArrayObject array;
    array.kind = static_cast<ArrayKind>(kind);
    std::size_t rankAt = pos_;
    if (!Read(&rank, "array rank")) return false;
    bool rectangular = array.kind == ArrayKind::Rectangular || array.kind == ArrayKind::RectangularOffset;
    // Only the rectangular kinds have several dimensions. A jagged array has rank 1, its elements
    // being references to other arrays. The upper bound is the most dimensions a .NET array can
    // have.
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) {
      return Fail(rankAt, "invalid array rank " + std::to_string(rank));
    }
    std::size_t lengthsAt = pos_;
    // The product saturates at 2^40, far above any element limit.
    constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;
    std::uint64_t total = 1;
    bool empty = false;
    array.lengths.resize(static_cast<std::size_t>(rank));
    for (std::int32_t& length : array.lengths) {
      if (!ReadCount(&length, "array length")) return false;
      empty = empty || length == 0;
      auto n = static_cast<std::uint64_t>(length);
      // Divides before multiplying so that the product cannot overflow, with n != 0 guarding the
      // division. Lengths 3 and 4 give 12. Lengths 2^20, 2^20 and 2 reach 2^40 and stay there,
      // because 2^40 > 2^40 / 2, and TakeElements refuses that total as it does not fit in 32
      // bits.
      total = n != 0 && total > kSaturated / n ? kSaturated : total * n;
    }
    if (empty) total = 0;
    if (array.kind == ArrayKind::SingleOffset || array.kind == ArrayKind::JaggedOffset ||
        array.kind == ArrayKind::RectangularOffset) {
      array.lowerBounds.resize(static_cast<std::size_t>(rank));
      for (std::int32_t& bound : array.lowerBounds) {
        // Read without a sign check, unlike the lengths, since a lower bound may be negative.
        if (!Read(&bound, "lower bound")) return false;
      }
    }
    if (!ReadBinaryType(&array.element.binaryType) || !ReadAdditionalInfo(&array.element)) return false;
    if (!TakeElements(total, lengthsAt)) return false;
    std::uint32_t index;
    if (!Register(id, at, ObjectKind::Array, &index)) return false;
    array.count = static_cast<std::uint32_t>(total);  // total is within the element limit
    // Only primitive elements are stored raw. Strings, classes and nested arrays arrive as
    // records, even where the element type is declared.
    bool ok = array.element.binaryType == BinaryType::Primitive
                  ? ReadPrimitiveElements(array.element.primitive, total, lengthsAt, &array.first)
                  : ReadElementRecords(index, total, &array.first);
    if (!ok) return false;
    graph_.arrays[graph_.objects[index].index] = std::move(array);
    *out = Ref{index};
    return true;
  }

  bool ReadObjectString(std::size_t at, Value* out) {
    std::int32_t id;
    std::string string;
    // The text can be read before the id is registered because a string holds no references.
    if (!Read(&id, "object id") || !ReadString(&string, "string")) return false;
    std::uint32_t index;
    if (!Register(id, at, ObjectKind::String, &index)) return false;
    graph_.strings[graph_.objects[index].index] = std::move(string);
    *out = Ref{index};
    return true;
  }

  // An object record: a class, an array or a string.
  bool ReadObjectRecord(RecordType type, std::size_t at, Value* out) {
    // Nested records are read by recursion, so this limit is what bounds the use of the call
    // stack. With maxDepth 2, a top-level object and one inside it pass, and a third level fails.
    if (depth_ >= limits_.maxDepth) {
      return Fail(at, "records nested deeper than the limit of " + std::to_string(limits_.maxDepth));
    }
    ++depth_;
    bool ok;
    switch (type) {
      case RecordType::BinaryObjectString:
        ok = ReadObjectString(at, out);
        break;
      case RecordType::BinaryArray:
        ok = ReadBinaryArray(at, out);
        break;
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        ok = ReadArraySingle(type, at, out);
        break;
      default:
        // Whatever is not a string or an array is taken for a class, so callers must test the type
        // byte with IsObjectRecord first.
        ok = ReadClass(type, at, out);
        break;
    }
    --depth_;
    return ok;
  }

  static bool IsObjectRecord(std::uint8_t type) {
    return (type >= 1 && type <= 7) || (type >= 15 && type <= 17);
  }

  static bool IsKnownRecord(std::uint8_t type) {
    return type <= 17 || type == 21 || type == 22;
  }

  bool FailRecord(std::uint8_t type, std::size_t at) {
    if (!IsKnownRecord(type)) return Fail(at, "unknown record type " + std::to_string(type));
    return Fail(at, std::string("unexpected ") + RecordName(type) + " record");
  }

  // A record standing for one member or element value. Inside arrays, nulls
  // points at the number of elements still to come; a null group sets it to
  // the nulls it covers and leaves *out alone. Elsewhere nulls is nullptr.
  bool ReadValueRecord(Slot slot, Value* out, std::uint64_t* nulls) {
    // *nulls is both input and output: the room is saved here, and the zero written next is the
    // answer for every record but a null group.
    const std::uint64_t room = nulls != nullptr ? *nulls : 0;
    if (nulls != nullptr) *nulls = 0;
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type;
      if (!Read(&type, "record type")) return false;
      Trace(at, type);
      if (IsObjectRecord(type)) return ReadObjectRecord(static_cast<RecordType>(type), at, out);
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          // A library may be declared right in front of the value that needs it. It fills no slot,
          // so the loop goes on to the next record.
          continue;
        case RecordType::MemberReference:
          return ReadReference(slot, at, out);
        case RecordType::ObjectNull:
          *out = Null{};
          return true;
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType primitive;
          // A primitive written as a record names its own type, which is how untyped members and
          // Object elements hold primitives.
          return ReadPrimitiveType(&primitive) && ReadPrimitive(primitive, out);
        }
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          // A group covers several slots, which only an array can supply. Class members are read
          // one record per slot and pass nullptr.
          if (nulls == nullptr) return FailRecord(type, at);
          std::int64_t count;
          if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
            std::uint8_t small;
            if (!Read(&small, "null count")) return false;
            count = small;
          } else {
            std::int32_t large;
            if (!Read(&large, "null count")) return false;
            count = large;
          }
          // Zero has to fail because the caller reads it as "one value". The upper bound keeps a
          // group inside its array: with 2 elements to come, a group of 3 is refused. The sign is
          // tested first, so the cast is exact.
          if (count <= 0 || static_cast<std::uint64_t>(count) > room) {
            return Fail(at, "null group of " + std::to_string(count) + " does not fit the array");
          }
          *nulls = static_cast<std::uint64_t>(count);
          return true;
        }
        default:
          return FailRecord(type, at);
      }
    }
  }

  bool ReadStream() {
    // The size is tested first because data_[0] does not exist in empty input. The header's type
    // byte is consumed here, which is why pos_ starts at 1.
    if (size_ == 0 || data_[0] != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      return Fail(0, "not an NRBF stream: no SerializedStreamHeader record");
    }
    pos_ = 1;
    // Guesses from the size (a value takes 1 to 8 bytes, an object 10 or
    // more), so that the vectors seldom move; they only bound capacity.
    graph_.values.reserve(std::min<std::size_t>(size_ / 3, std::size_t{1} << 21));
    graph_.objects.reserve(std::min<std::size_t>(size_ / 24, std::size_t{1} << 16));
    graph_.classes.reserve(std::min<std::size_t>(size_ / 32, std::size_t{1} << 16));
    stack_.reserve(std::min<std::size_t>(size_ / 8, std::size_t{1} << 16));
    std::int32_t rootId, headerId, major, minor;
    Trace(0, data_[0]);
    // The root id is only remembered for now, since the object it names comes later in the stream.
    // The header id is read to move past it and is not used.
    if (!Read(&rootId, "root id") || !Read(&headerId, "header id")) return false;
    TraceId(rootId);
    std::size_t versionAt = pos_;
    if (!Read(&major, "major version") || !Read(&minor, "minor version")) return false;
    if (major != 1 || minor != 0) {
      return Fail(versionAt, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type;
      if (!Read(&type, "record type")) return false;
      Trace(at, type);
      // Ends the loop without looking at what follows, so bytes after MessageEnd are not read.
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return false;
        continue;
      }
      if (!IsObjectRecord(type)) return FailRecord(type, at);
      // Top-level objects need no slot: the graph already lists them, and others reach them by id.
      Value ignored;
      if (!ReadObjectRecord(static_cast<RecordType>(type), at, &ignored)) return false;
    }
    // Runs after the last record, when all ids are known and each object's run has its final
    // start. An id still missing now is in no record, and the error points at the reference that
    // names it.
    for (const Fixup& fixup : fixups_) {
      auto found = ids_.Find(fixup.id);
      if (!found) return Fail(fixup.offset, "dangling reference to object id " + std::to_string(fixup.id));
      const Object& object = graph_.objects[fixup.object];
      // Strings have no slots, so an object that is not a class here is an array.
      std::uint32_t first = object.kind == ObjectKind::Class ? graph_.classes[object.index].first
                                                              : graph_.arrays[object.index].first;
      graph_.values[first + fixup.slot] = Ref{*found};
    }
    auto root = ids_.Find(rootId);
    // Offset 1 is where the root id stands, right after the header's type byte.
    if (!root) return Fail(1, "root object id " + std::to_string(rootId) + " is not in the stream");
    graph_.root = *root;
    return true;
  }

  // Borrowed from the caller, so the input must outlive Run. The finished graph holds copies and
  // does not point into it.
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  ReadLimits limits_;
  // What remains of maxElements for the whole stream.
  std::uint64_t elementBudget_;
  std::uint32_t depth_ = 0;
  Graph graph_;
  IdTable ids_;
  // Object id of a class record to index into graph_.layouts, while ids_ leads to graph_.objects.
  IdTable metadata_;
  std::vector<Fixup> fixups_;
  std::vector<Value> stack_;  // values of the records being read, innermost last
  std::vector<bool> flat_;    // per layout: typed, all members primitive
  // The last class id looked up and its layout. Since 0 could be a real id, lastLayout_ == kNoSlot
  // is what says that nothing is remembered yet.
  std::int32_t lastMetadataId_ = 0;
  std::uint32_t lastLayout_ = kNoSlot;
  std::vector<RecordTrace>* trace_;
  std::string error_;
};

}  // namespace

// The trace may be null. Records are appended as they are met, so after a failure it still shows
// how far decoding got, the last entry being the last record begun.
Result<Graph> Decode(std::span<const std::uint8_t> bytes, const ReadLimits& limits, std::vector<RecordTrace>* trace) {
  return Decoder(bytes, limits, trace).Run();
}

}  // namespace ph::nrbf
