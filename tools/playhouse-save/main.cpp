// playhouse-save: shows a room save as JSON and writes one from JSON.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/core/ReadFile.h"
#include "roomstate/MyLevelData.h"

namespace {

// Floats are kept as float so that every value prints and parses back exactly.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  float>;

constexpr const char* kUsage =
    "Usage:\n"
    "  playhouse-save dump FILE                     print a room save as JSON\n"
    "  playhouse-save write [--library NAME] JSON_FILE OUT\n"
    "                                               write a room save from such JSON\n"
    "  playhouse-save --help                        show this help\n"
    "\n"
    "The JSON has one key per MyLevelData member (arrayOfPositionsX ... CameraX);\n"
    "arrayOfStructure holds {\"childIndex\": i, \"parentIndex\": j} objects, string\n"
    "arrays may hold null, and floats that are not finite are written as the\n"
    "strings \"NaN\", \"Infinity\" and \"-Infinity\".\n"
    "--library sets the library name stored in the file (default: the game's).\n"
    "Exit status: 0 on success, 1 when a file cannot be read, is not a valid room\n"
    "save or JSON, or cannot be written, 2 on wrong usage.\n";

// Carries the one error message a user sees. Helpers throw it from any depth, Write catches it
// once to put the file name in front, and main prints it and exits with 1. It does not derive from
// std::exception, so only a handler for Failure itself (or a catch-all) stops it.
struct Failure {
  std::string message;
};

// JSON has no numbers for NaN and the infinities, and the library would print them as null. The
// three strings used here are the ones JsonToFloat turns back.
Json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

// Json is built on ordered_map, so the keys print in the order they are added here. Each name must
// also stand in kMembers and be read in FromJson, or a dumped save could not be written back.
Json ToJson(const ph::MyLevelData& d) {
  Json out = Json::object();
  auto floats = [&out](const char* name, const std::vector<float>& values) {
    Json array = Json::array();
    for (float value : values) array.push_back(FloatToJson(value));
    out[name] = std::move(array);
  };
  // Serves the integer and the bool arrays alike: elements of a const vector<bool> read as plain
  // bool, so they print as true and false, which FromJson insists on.
  auto plain = [&out](const char* name, const auto& values) {
    Json array = Json::array();
    for (auto value : values) array.push_back(value);
    out[name] = std::move(array);
  };
  floats("arrayOfPositionsX", d.arrayOfPositionsX);
  floats("arrayOfPositionsY", d.arrayOfPositionsY);
  floats("arrayOfPositionsZ", d.arrayOfPositionsZ);
  floats("arrayOfLocalScaleX", d.arrayOfLocalScaleX);
  plain("arrayOfBaseSortingOrder", d.arrayOfBaseSortingOrder);
  Json names = Json::array();
  // A missing name becomes null and so stays distinct from an empty one.
  for (const auto& name : d.arrayOfSortingLayerName) names.push_back(name ? Json(*name) : Json(nullptr));
  out["arrayOfSortingLayerName"] = std::move(names);
  plain("arrayOfIsAllowToDrag", d.arrayOfIsAllowToDrag);
  plain("arrayOfActiveStatus", d.arrayOfActiveStatus);
  plain("arrayOfGeneratorObjectUsed", d.arrayOfGeneratorObjectUsed);
  plain("arrayOfSwitcherObjectsUsed", d.arrayOfSwitcherObjectsUsed);
  plain("arrayOfStateChangerObjectsUsed", d.arrayOfStateChangerObjectsUsed);
  Json structure = Json::array();
  for (const auto& entry : d.arrayOfStructure) {
    structure.push_back(Json{{"childIndex", entry.childIndex}, {"parentIndex", entry.parentIndex}});
  }
  out["arrayOfStructure"] = std::move(structure);
  out["CameraX"] = FloatToJson(d.CameraX);
  return out;
}

// Accepts whole numbers as well as fractions, so 3 and 3.0 read the same, and the three strings in
// exactly this spelling. `where` names the element for the message, such as arrayOfPositionsX[2].
float JsonToFloat(const Json& value, const std::string& where) {
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  throw Failure{where + " is not a number"};
}

// Refuses anything written as a fraction, even 3.0, and anything outside -2147483648 to
// 2147483647, rather than rounding or wrapping it.
std::int32_t JsonToInt(const Json& value, const std::string& where) {
  if (!value.is_number_integer()) throw Failure{where + " is not an integer"};
  // The parser stores whole numbers without a minus sign as unsigned, and these are compared as
  // unsigned. Read as int64 first, 18446744073709551615 would turn into -1 and pass the range
  // check below.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw Failure{where + " does not fit in 32 bits"};
    }
    return static_cast<std::int32_t>(value.get<std::uint64_t>());
  }
  std::int64_t number = value.get<std::int64_t>();
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
    throw Failure{where + " does not fit in 32 bits"};
  }
  return static_cast<std::int32_t>(number);
}

// Strict in both directions: each of the thirteen members must be there with the right type, and
// no other key may be. The first problem found throws a Failure, so a partly filled result is
// never returned.
ph::MyLevelData FromJson(const Json& in) {
  if (!in.is_object()) throw Failure{"the JSON is not an object"};
  static const char* const kMembers[] = {
      "arrayOfPositionsX",       "arrayOfPositionsY",          "arrayOfPositionsZ",
      "arrayOfLocalScaleX",      "arrayOfBaseSortingOrder",    "arrayOfSortingLayerName",
      "arrayOfIsAllowToDrag",    "arrayOfActiveStatus",        "arrayOfGeneratorObjectUsed",
      "arrayOfSwitcherObjectsUsed", "arrayOfStateChangerObjectsUsed", "arrayOfStructure",
      "CameraX"};
  // Unknown keys are looked for first, so a misspelled member is reported under the name the user
  // typed and not as a missing one.
  for (const auto& item : in.items()) {
    const std::string& key = item.key();
    if (std::find_if(std::begin(kMembers), std::end(kMembers), [&](const char* m) { return key == m; }) ==
        std::end(kMembers)) {
      throw Failure{"unknown member " + key};
    }
  }
  // Returns a reference into `in` rather than a copy, after making sure that the member exists and
  // is an array; the loops below rely on both.
  auto array = [&in](const char* name) -> const Json& {
    auto found = in.find(name);
    if (found == in.end()) throw Failure{"missing member " + std::string(name)};
    if (!found->is_array()) throw Failure{"member " + std::string(name) + " is not an array"};
    return *found;
  };
  auto at = [](const char* name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; };
  ph::MyLevelData d;
  auto floats = [&](const char* name, std::vector<float>& out) {
    const Json& values = array(name);
    for (std::size_t i = 0; i < values.size(); ++i) out.push_back(JsonToFloat(values[i], at(name, i)));
  };
  auto ints = [&](const char* name, std::vector<std::int32_t>& out) {
    const Json& values = array(name);
    for (std::size_t i = 0; i < values.size(); ++i) out.push_back(JsonToInt(values[i], at(name, i)));
  };
  auto bools = [&](const char* name, std::vector<bool>& out) {
    const Json& values = array(name);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!values[i].is_boolean()) throw Failure{at(name, i) + " is not true or false"};
      out.push_back(values[i].get<bool>());
    }
  };
  floats("arrayOfPositionsX", d.arrayOfPositionsX);
  floats("arrayOfPositionsY", d.arrayOfPositionsY);
  floats("arrayOfPositionsZ", d.arrayOfPositionsZ);
  floats("arrayOfLocalScaleX", d.arrayOfLocalScaleX);
  ints("arrayOfBaseSortingOrder", d.arrayOfBaseSortingOrder);
  const Json& names = array("arrayOfSortingLayerName");
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An entry added without a value stands for null, the reverse of what ToJson does.
    if (names[i].is_null()) {
      d.arrayOfSortingLayerName.emplace_back();
    } else if (names[i].is_string()) {
      d.arrayOfSortingLayerName.emplace_back(names[i].get<std::string>());
    } else {
      throw Failure{at("arrayOfSortingLayerName", i) + " is not a string or null"};
    }
  }
  bools("arrayOfIsAllowToDrag", d.arrayOfIsAllowToDrag);
  bools("arrayOfActiveStatus", d.arrayOfActiveStatus);
  ints("arrayOfGeneratorObjectUsed", d.arrayOfGeneratorObjectUsed);
  bools("arrayOfSwitcherObjectsUsed", d.arrayOfSwitcherObjectsUsed);
  ints("arrayOfStateChangerObjectsUsed", d.arrayOfStateChangerObjectsUsed);
  const Json& structure = array("arrayOfStructure");
  for (std::size_t i = 0; i < structure.size(); ++i) {
    const Json& entry = structure[i];
    std::string where = at("arrayOfStructure", i);
    // Both keys are checked before they are read because operator[] on a const object must not be
    // given a key that is absent. Further keys in an entry are ignored.
    if (!entry.is_object() || !entry.contains("childIndex") || !entry.contains("parentIndex")) {
      throw Failure{where + " is not an object with childIndex and parentIndex"};
    }
    d.arrayOfStructure.push_back(
        {JsonToInt(entry["childIndex"], where + ".childIndex"), JsonToInt(entry["parentIndex"], where + ".parentIndex")});
  }
  // The only member that is a single number, so it does not go through the array lookup and needs
  // its own check for being absent.
  auto camera = in.find("CameraX");
  if (camera == in.end()) throw Failure{"missing member CameraX"};
  d.CameraX = JsonToFloat(*camera, "CameraX");
  return d;
}

// Parser messages quote the input; a long quote is cut.
std::string Cut(std::string text) {
  // A message of 250 bytes comes out as its first 200 and three dots.
  if (text.size() > 200) text = text.substr(0, 200) + "...";
  return text;
}

// Far above any room: a save of 100,000 items takes about 3 MB.
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// Reads saves and JSON alike, so the limit of 64 MiB (67,108,864 bytes) holds for both commands.
// The reason from ReadWholeFile goes into the message together with the path.
std::string ReadFile(const std::string& path) {
  std::string bytes, why;
  if (!ph::ReadWholeFile(path, kMaxInputBytes, bytes, &why)) throw Failure{"cannot read " + path + ": " + why};
  return bytes;
}

int Dump(const std::string& path) {
  std::string file = ReadFile(path);
  // The span only views the bytes of `file`, so `file` has to outlive the decoding.
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  auto data = ph::DecodeRoomSave(bytes);
  if (!data) throw Failure{path + " is not a valid room save: " + data.error().message};
  // By default dump throws on a string that is not valid UTF-8, and main has no handler for that
  // exception. With replace, the bad bytes print as the replacement character and the rest of the
  // save can still be read.
  std::cout << ToJson(*data).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  return 0;
}

// Parses, checks and encodes everything before the output is opened. Opening truncates the file,
// so this order leaves an existing save untouched when the JSON is bad.
int Write(const std::string& jsonPath, const std::string& outPath, const std::string& library) {
  std::string text = ReadFile(jsonPath);
  Json json;
  // parse_error derives from the library's exception class and must be caught first; the other way
  // round, syntax errors would be reported as valid JSON that cannot be read.
  try {
    json = Json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw Failure{jsonPath + " is not valid JSON: " + Cut(e.what())};
  } catch (const nlohmann::json::exception& e) {
    // Valid JSON, such as a number too large for any float.
    throw Failure{jsonPath + " cannot be read: " + Cut(e.what())};
  }
  ph::MyLevelData data;
  try {
    data = FromJson(json);
  } catch (const Failure& failure) {
    // FromJson knows only the member, so the file name is added here, as in "room.json: missing
    // member CameraX".
    throw Failure{jsonPath + ": " + failure.message};
  }
  auto bytes = ph::EncodeRoomSave(data, library);
  if (!bytes) throw Failure{jsonPath + ": " + bytes.error().message};
  // Cleared so that a value left by an earlier call is not given as the reason. If the stream
  // fails without setting errno, the message further down falls back to "write error".
  errno = 0;
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  if (!out) throw Failure{"cannot write " + outPath + ": " + std::strerror(errno)};
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  // Closing flushes what is still buffered, so a full disk may show only now. The stream is
  // therefore tested after the close, not straight after the write.
  out.close();
  if (!out) throw Failure{"cannot write " + outPath + ": " + (errno ? std::strerror(errno) : "write error")};
  return 0;
}

// Wrong usage goes to stderr with status 2, while a requested --help prints the same text to
// stdout with status 0.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      std::cout << kUsage;
      return 0;
    }
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if (!args.empty() && args[0] == "write") {
      std::string library(ph::kRoomSaveLibrary);
      std::vector<std::string> paths;
      // The option may stand before, between or after the two file names, and the last one wins if
      // it is repeated. Any other number of paths than two falls through to Usage.
      for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--library" && i + 1 < args.size()) {
          library = args[++i];
        } else {
          paths.push_back(args[i]);
        }
      }
      if (paths.size() == 2) return Write(paths[0], paths[1], library);
    }
    return Usage();
  } catch (const Failure& failure) {
    std::cerr << "playhouse-save: " << failure.message << '\n';
    return 1;
  }
}
