/*
 * Turns a world and the run's data into one JSON object, and can write it to a file. StateSnapshot
 * walks the hierarchy under each root and has Describe turn each object it visits into an entry,
 * then adds the run-wide statics, preferences and data files. Floats are rounded and file paths
 * sorted on the way, so that two snapshots can be compared as text.
 */
#include "platform/state/StateSnapshot.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

namespace fs = std::filesystem;

namespace {

// Places to a hundred-thousandth of a unit (or degree): readable, and still exact enough for any check.
double Rounded(float v) {
  // Widening to double first keeps float noise out: 0.1f widens to about 0.1000000015 and comes
  // out as 0.1. A tiny negative such as -0.000001 rounds to -0.0, which equals 0 and so is
  // replaced by plain 0.
  double r = std::round(double(v) * 1e5) / 1e5;
  return r == 0 ? 0 : r;  // no "-0"
}
nlohmann::json Rounded(Vec3 v) { return {Rounded(v.x), Rounded(v.y), Rounded(v.z)}; }

nlohmann::json Part(const char* type, const std::string& layer, int order) {
  return {{"type", type}, {"sortingLayer", layer}, {"sortingOrder", order}};
}

nlohmann::json Describe(const World& world, const SceneObject& o) {
  nlohmann::json j;
  j["path"] = o.Path();
  j["parent"] = o.parent() ? nlohmann::json(o.parent()->Path()) : nlohmann::json(nullptr);
  j["active"] = o.activeInHierarchy();
  j["activeSelf"] = o.activeSelf();
  j["position"] = Rounded(o.position());
  j["scale"] = Rounded(o.localScale());
  j["rotationZ"] = Rounded(o.eulerAngles().z);
  j["tag"] = o.tag;
  j["layer"] = world.physicsLayers.Name(o.layer);
  nlohmann::json parts = nlohmann::json::array();
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : o.components()) {
    // A destroyed component can still be in the list, so it is skipped here.
    if (c->IsDestroyed()) continue;
    if (auto* v = dynamic_cast<const SpriteView*>(c.get()))
      parts.push_back(Part("SpriteView", v->sortingLayerName, v->sortingOrder));
    else if (auto* v = dynamic_cast<const SkinnedSpriteView*>(c.get()))
      parts.push_back(Part("SkinnedSpriteView", v->sortingLayerName, v->sortingOrder));
    // Sprite views land in both arrays: their sorting data above, their fields here.
    components.push_back(DescribeComponent(*c));
  }
  j["sprites"] = parts;
  j["components"] = components;
  return j;
}

// FNV-1a, 64 bits: tells whether a file changed between two snapshots.
std::string Fingerprint(const fs::path& file) {
  // A file that cannot be opened gives the hash's starting value, the same as an empty file.
  std::ifstream f(file, std::ios::binary);
  uint64_t h = 14695981039346656037ull;
  char buffer[8192];
  // The last block is usually short: read then fails, but gcount still tells how many bytes
  // arrived, and they must be hashed too.
  while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
    for (std::streamsize i = 0; i < f.gcount(); ++i) {
      h ^= static_cast<uint8_t>(buffer[i]);
      // The product wraps modulo 2^64, as the hash needs; unsigned arithmetic makes that well
      // defined.
      h *= 1099511628211ull;
    }
    if (!f) break;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

nlohmann::json DataFiles() {
  nlohmann::json files = nlohmann::json::array();
  std::error_code ec;
  fs::path root = DataFolder::Path();
  if (!fs::is_directory(root, ec)) return files;
  std::vector<fs::path> found;
  // With the error code, a folder that cannot be read ends the walk instead of throwing.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) found.push_back(it->path());
  // Directory iteration has no set order; without the sort, equal folders could give different
  // text.
  std::sort(found.begin(), found.end());
  for (const fs::path& p : found)
    files.push_back({{"name", p.lexically_relative(root).generic_string()},
                     {"bytes", fs::file_size(p, ec)},
                     {"fnv1a", Fingerprint(p)}});
  return files;
}

nlohmann::json Preferences() {
  nlohmann::json prefs = nlohmann::json::object();
  if (const PreferencesStore* shared = PreferencesStore::SharedIfOpen()) {
    for (const auto& [key, value] : shared->values()) prefs[key] = value;
  } else {
    // With no shared store open, the file is loaded into a temporary one, and only if it exists.
    std::error_code ec;
    std::string file = DataFolder::File("preferences.json");
    if (fs::exists(file, ec)) {
      PreferencesStore onDisk(file);
      for (const auto& [key, value] : onDisk.values()) prefs[key] = value;
    }
  }
  return prefs;
}

}  // namespace

nlohmann::json StateSnapshot(const World& world) {
  nlohmann::json j;
  j["scene"] = world.activeSceneName();
  j["frame"] = world.time.frameCount;
  j["time"] = std::round(world.time.time * 1e5) / 1e5;
  nlohmann::json objects = nlohmann::json::array();
  for (SceneObject* root : world.roots())
    root->ForEachInHierarchy([&](SceneObject& o) { objects.push_back(Describe(world, o)); }, true);
  j["objects"] = objects;
  // Indexing creates the "statics" key, and RunState fills the new value in place.
  RunState::Snapshot(j["statics"]);
  j["preferences"] = Preferences();
  j["dataFiles"] = DataFiles();
  return j;
}

bool WriteStateSnapshot(const World& world, const std::string& path) {
  std::string text = StateSnapshot(world).dump(2) + "\n";
  // The code only keeps folder creation from throwing; the write below decides success.
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  std::string error;
  if (!WriteFileAtomically(path, text, &error)) {
    LogError("State " + path + " not written: " + error);
    return false;
  }
  Log("State " + path);
  return true;
}

}  // namespace ph
