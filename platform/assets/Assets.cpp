/*
 * Loads sprites, sounds and animation clips on first request and hands out the same shared object
 * for that name until Clear. Images and sounds are read just far enough to learn their size or
 * length, while a clip's JSON is parsed and checked in full. When a file is absent or unreadable,
 * the result is marked as a placeholder or missing, a warning is logged, and that result is cached
 * too, so later requests do not repeat the warning. Names resolve against one root folder, which
 * FindAssetsFolder can locate from the executable's position and SetRoot puts in force.
 */
#include "platform/assets/Assets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/RunState.h"

namespace ph {

namespace fs = std::filesystem;

namespace {
// The state behind the static methods of Assets. The maps are keyed by the name as requested, not
// by the resolved path, so "a.png" and "./a.png" are two entries.
struct Store {
  std::string root = "assets";
  std::map<std::string, SpriteRef> sprites;
  std::map<std::string, SoundClipRef> sounds;
  std::map<std::string, AnimationClipRef> animations;
};
// Built on the first call, so code that runs during static initialisation can use it whatever the
// order of the source files.
Store& TheStore() {
  static Store s;
  return s;
}

// Reads at most `max` bytes from the start of the file. A shorter file leaves `out` at the length
// really read, and an empty one still returns true, so callers must check the size before
// indexing. False means the file could not be opened.
bool ReadHead(const std::string& path, std::string& out, size_t max) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.resize(max);
  f.read(out.data(), static_cast<std::streamsize>(max));
  out.resize(static_cast<size_t>(f.gcount()));
  return true;
}

// Text without a leading number gives 0, which SvgSize takes as no size.
float SvgLength(const std::string& v) {
  // "120", "120px", "120.5" are pixels; other units are taken as pixels too.
  return std::strtof(v.c_str(), nullptr);
}

// Searches the first svg tag, which must close within `head`. The viewBox replaces both width and
// height when either is absent or not positive. For example, width="120.5" height="80" gives 121
// by 80 after rounding, and viewBox="0 0 64 32" alone gives 64 by 32.
bool SvgSize(const std::string& head, int& w, int& h) {
  std::smatch m;
  std::regex svgTag("<svg[^>]*>");
  if (!std::regex_search(head, m, svgTag)) return false;
  std::string tag = m.str();
  std::smatch a;
  float fw = 0, fh = 0;
  // The white space required before the name keeps attributes such as stroke-width from matching.
  if (std::regex_search(tag, a, std::regex("\\swidth\\s*=\\s*\"([^\"]+)\""))) fw = SvgLength(a[1]);
  if (std::regex_search(tag, a, std::regex("\\sheight\\s*=\\s*\"([^\"]+)\""))) fh = SvgLength(a[1]);
  if ((fw <= 0 || fh <= 0) && std::regex_search(tag, a, std::regex("viewBox\\s*=\\s*\"([^\"]+)\""))) {
    std::istringstream in(a[1].str());
    float x, y, vw, vh;
    if (in >> x >> y >> vw >> vh) {
      fw = vw;
      fh = vh;
    }
  }
  if (fw <= 0 || fh <= 0) return false;
  w = static_cast<int>(fw + 0.5f);
  h = static_cast<int>(fh + 0.5f);
  return true;
}

// A PNG opens with an 8-byte signature and then the IHDR chunk, which holds width and height as
// big-endian numbers at bytes 16 and 20, hence the 24 bytes needed. A dimension too large for int
// turns negative and is refused along with zero.
bool PngSize(const std::string& head, int& w, int& h) {
  if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  auto be32 = [&](size_t o) {
    return (uint32_t(uint8_t(head[o])) << 24) | (uint32_t(uint8_t(head[o + 1])) << 16) |
           (uint32_t(uint8_t(head[o + 2])) << 8) | uint32_t(uint8_t(head[o + 3]));
  };
  w = static_cast<int>(be32(16));
  h = static_cast<int>(be32(20));
  return w > 0 && h > 0;
}

// Starts at the highest byte and shifts towards the lowest: the hex bytes 44 AC 00 00 become
// 0xAC44, which is 44100. There is no bounds check, so the caller must make sure `at + bytes` lies
// inside `b`.
uint64_t LittleEndian(const std::string& b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}

// Seconds of sound in a RIFF WAV file, or -1 when its header cannot be read.
float WavLength(const std::string& path) {
  std::string head;
  if (!ReadHead(path, head, 4096) || head.size() < 12 || head.compare(0, 4, "RIFF") != 0 ||
      head.compare(8, 4, "WAVE") != 0)
    return -1;
  // Set by the "fmt " chunk, which therefore has to come before "data". If it is still zero there,
  // the length cannot be computed and -1 is returned instead of dividing by zero.
  uint64_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= head.size()) {
    std::string id = head.substr(pos, 4);
    uint64_t size = LittleEndian(head, pos + 4, 4);
    // The byte rate sits 8 bytes into the chunk's content, so 16 bytes from the chunk's start.
    if (id == "fmt " && pos + 20 <= head.size()) byteRate = LittleEndian(head, pos + 16, 4);
    if (id == "data") {
      if (byteRate == 0) return -1;
      std::error_code ec;
      uint64_t fileSize = fs::file_size(path, ec);
      if (ec) return -1;
      // The declared size may exceed what the file holds, so it is capped at the bytes that follow
      // the chunk header. With 352800 bytes at 176400 bytes per second the result is 2 seconds.
      uint64_t dataSize = std::min<uint64_t>(size, fileSize > pos + 8 ? fileSize - pos - 8 : 0);
      return static_cast<float>(double(dataSize) / double(byteRate));
    }
    // RIFF pads chunks to an even length: a chunk of size 5 advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  return -1;
}

// Seconds of sound in an Ogg Vorbis file: the last page's granule position over the sample rate, or -1.
float OggLength(const std::string& path) {
  std::string head;
  if (!ReadHead(path, head, 4096) || head.compare(0, 4, "OggS") != 0) return -1;
  // Marks the Vorbis identification header. The sample rate follows the 7-byte marker, a 4-byte
  // version and a 1-byte channel count, hence the offset of 12.
  size_t id = head.find("\x01vorbis");
  if (id == std::string::npos || id + 16 > head.size()) return -1;
  uint64_t rate = LittleEndian(head, id + 12, 4);
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  auto fileSize = static_cast<uint64_t>(f.tellg());
  // An Ogg page is at most 65307 bytes long, so the last 64 KiB are enough to find where the final
  // page starts.
  uint64_t tailSize = std::min<uint64_t>(fileSize, 65536);
  std::string tail(tailSize, '\0');
  f.seekg(static_cast<std::streamoff>(fileSize - tailSize));
  f.read(tail.data(), static_cast<std::streamsize>(tailSize));
  size_t last = tail.rfind("OggS");
  if (rate == 0 || last == std::string::npos || last + 14 > tail.size()) return -1;
  // The granule position is the 8-byte field at offset 6 of the page header and counts samples per
  // channel: 88200 at a rate of 44100 is 2 seconds.
  return static_cast<float>(double(LittleEndian(tail, last + 6, 8)) / double(rate));
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Sprite options live next to the file: "name.svg.json" may give pivot, pixelsPerUnit and border.
void ReadSpriteMeta(const std::string& file, ph::Sprite& s) {
  // Having no settings file is normal and leaves the sprite's defaults without a warning.
  std::ifstream f(file + ".json");
  if (!f) return;
  // Settings are assigned one by one, so an error in a later one leaves the earlier ones in
  // effect.
  try {
    auto j = nlohmann::json::parse(f);
    if (j.contains("pivot")) s.pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
    if (j.contains("pixelsPerUnit")) s.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    if (j.contains("border"))
      for (int i = 0; i < 4; ++i) s.border[i] = j["border"][i].get<float>();
  } catch (const std::exception& e) {
    LogWarning("Sprite settings " + Excerpt(file, 200) + ".json unreadable: " + Excerpt(e.what(), 200));
  }
  if (s.pixelsPerUnit <= 0) s.pixelsPerUnit = 100;
}
}  // namespace

// A new run loads every asset afresh (the assets folder stays as configured).
PH_ON_NEW_RUN(Assets::Clear());

// Cached entries came from the previous folder under the same names, so they must go for the new
// root to take effect.
void Assets::SetRoot(const std::string& folder) {
  TheStore().root = folder;
  Clear();
}
const std::string& Assets::Root() { return TheStore().root; }
std::string Assets::PathOf(const std::string& name) { return (fs::path(TheStore().root) / name).string(); }

// A name ending in ".svg" is measured as SVG and any other as PNG. The settings file is read only
// when a size was found; a placeholder stays at 100 by 100.
SpriteRef Assets::Sprite(const std::string& name) {
  auto& cache = TheStore().sprites;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto s = std::make_shared<ph::Sprite>();
  s->name = name;
  s->file = PathOf(name);
  std::string head;
  bool ok = ReadHead(s->file, head, 8192);
  if (ok) {
    bool isSvg = name.size() > 4 && name.substr(name.size() - 4) == ".svg";
    ok = isSvg ? SvgSize(head, s->width, s->height) : PngSize(head, s->width, s->height);
    if (!ok) LogWarning("Sprite " + Excerpt(s->file, 200) + " has no readable size; drawing a placeholder");
  } else {
    LogWarning("Missing sprite " + Excerpt(s->file, 200) + "; drawing a placeholder");
  }
  if (!ok) {
    s->placeholder = true;
    s->width = s->height = 100;
  } else {
    ReadSpriteMeta(s->file, *s);
  }
  cache[name] = s;
  return s;
}

// The length is worked out here for .wav and .ogg. A file with another extension keeps the clip's
// initial length and is not marked missing.
SoundClipRef Assets::Sound(const std::string& name) {
  auto& cache = TheStore().sounds;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto c = std::make_shared<SoundClip>();
  c->name = name;
  c->file = PathOf(name);
  std::error_code ec;
  if (!fs::is_regular_file(c->file, ec)) {
    c->missing = true;
    LogWarning("Missing sound " + Excerpt(c->file, 200) + "; it stays silent");
  } else if (EndsWith(name, ".wav") || EndsWith(name, ".ogg")) {
    float length = EndsWith(name, ".wav") ? WavLength(c->file) : OggLength(c->file);
    if (length < 0) {
      c->missing = true;
      LogWarning("Sound " + Excerpt(c->file, 200) + " is not a readable " + name.substr(name.size() - 3) +
                 " file; it stays silent");
    } else {
      c->length = length;
    }
  }
  cache[name] = c;
  return c;
}

namespace {
const std::map<std::string, TrackProperty>& PropertyNames() {
  static const std::map<std::string, TrackProperty> m = {
      {"position.x", TrackProperty::PositionX}, {"position.y", TrackProperty::PositionY},
      {"position.z", TrackProperty::PositionZ}, {"rotation.z", TrackProperty::RotationZ},
      {"rotation.y", TrackProperty::RotationY}, {"scale.x", TrackProperty::ScaleX},
      {"scale.y", TrackProperty::ScaleY},       {"scale.z", TrackProperty::ScaleZ},
      {"color.r", TrackProperty::ColorR},       {"color.g", TrackProperty::ColorG},
      {"color.b", TrackProperty::ColorB},       {"color.a", TrackProperty::ColorA},
      {"active", TrackProperty::Active},        {"sprite", TrackProperty::Sprite}};
  return m;
}

// Abandons the parse; Assets::Animation catches the exception and puts its text in the warning.
[[noreturn]] void Broken(const std::string& what) { throw std::runtime_error(what); }

// Makes a misspelt key an error instead of ignoring it. `where` is a prefix such as "track 2: "
// that locates the mistake.
void OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  if (!j.is_object()) Broken(where + "expected an object, got " + JsonKind(j));
  for (const auto& item : j.items())
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return item.key() == k; }))
      Broken(where + "unknown key '" + Excerpt(item.key()) + "'");
}

// LoadFloat reports trouble through its returned text; an empty text means `v` holds the number.
float Number(const nlohmann::json& j, const std::string& where) {
  float v = 0;
  if (auto e = LoadFloat(j, v); !e.empty()) Broken(where + e);
  return v;
}

float Time(const nlohmann::json& j, const std::string& where) {
  float t = Number(j, where);
  if (t < 0) Broken(where + "a time cannot be negative");
  return t;
}

// An absent key counts as an empty list, which makes tracks and events optional. The result may
// refer into `j`, so `j` must outlive it.
const nlohmann::json& Array(const nlohmann::json& j, const char* key, const std::string& where) {
  static const nlohmann::json empty = nlohmann::json::array();
  if (!j.contains(key)) return empty;
  if (!j[key].is_array()) Broken(where + key + ": expected an array, got " + JsonKind(j[key]));
  return j[key];
}

Keyframe ParseKey(const nlohmann::json& k, TrackProperty property, const std::string& where) {
  if (!k.is_array() || k.size() != 2) Broken(where + "expected [time, value]");
  Keyframe key;
  key.time = Time(k[0], where + "time: ");
  const nlohmann::json& v = k[1];
  if (property == TrackProperty::Sprite) {
    if (!v.is_string()) Broken(where + "expected a sprite path, got " + JsonKind(v));
    key.sprite = v.get<std::string>();
  } else if (property == TrackProperty::Active && v.is_boolean()) {
    // A flag may be written as a boolean or a number; true becomes 1, above the 0.5 threshold
    // given for TrackProperty::Active.
    key.value = v.get<bool>() ? 1.0f : 0.0f;
  } else {
    key.value = Number(v, where);
  }
  return key;
}

// Throws at the first error, when `c` may be half filled, so the caller must discard it.
void ParseClip(const nlohmann::json& j, AnimationClip& c) {
  OnlyKeys(j, {"length", "loop", "tracks", "events"}, "");
  if (j.contains("length")) c.length = Time(j["length"], "length: ");
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Broken("loop: expected a boolean, got " + JsonKind(j["loop"]));
    c.loop = j["loop"].get<bool>();
  }
  const auto& tracks = Array(j, "tracks", "");
  for (size_t i = 0; i < tracks.size(); ++i) {
    const auto& t = tracks[i];
    std::string where = "track " + std::to_string(i) + ": ";
    OnlyKeys(t, {"path", "property", "keys"}, where);
    AnimationTrack track;
    if (t.contains("path")) {
      if (!t["path"].is_string()) Broken(where + "path: expected a string, got " + JsonKind(t["path"]));
      track.path = t["path"].get<std::string>();
    }
    if (!t.contains("property") || !t["property"].is_string()) Broken(where + "property: expected a property name");
    std::string property = t["property"].get<std::string>();
    auto it = PropertyNames().find(property);
    if (it == PropertyNames().end()) Broken(where + "unknown property '" + property + "'");
    track.property = it->second;
    const auto& keys = Array(t, "keys", where);
    // Also guarantees that back() below has a key to return.
    if (keys.empty()) Broken(where + "keys: a track needs at least one key");
    for (size_t k = 0; k < keys.size(); ++k)
      track.keys.push_back(ParseKey(keys[k], track.property, where + "key " + std::to_string(k) + ": "));
    // Keys may be listed in any order; those with equal times keep the order of the file.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Stretches the clip to its last key: a length of 1 with a key at 1.5 becomes 1.5. Events do
    // the same below.
    c.length = std::max(c.length, track.keys.back().time);
    c.tracks.push_back(std::move(track));
  }
  const auto& events = Array(j, "events", "");
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    std::string where = "event " + std::to_string(i) + ": ";
    OnlyKeys(e, {"time", "function", "string", "float", "int"}, where);
    AnimationEvent ev;
    if (!e.contains("time")) Broken(where + "time: missing");
    ev.time = Time(e["time"], where + "time: ");
    if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
      Broken(where + "function: expected a function name");
    ev.function = e["function"].get<std::string>();
    if (e.contains("string")) {
      if (!e["string"].is_string()) Broken(where + "string: expected a string, got " + JsonKind(e["string"]));
      ev.stringParameter = e["string"].get<std::string>();
    }
    if (e.contains("float")) ev.floatParameter = Number(e["float"], where + "float: ");
    if (e.contains("int")) {
      if (auto error = LoadInt(e["int"], ev.intParameter); !error.empty()) Broken(where + "int: " + error);
    }
    c.length = std::max(c.length, ev.time);
    c.events.push_back(ev);
  }
  std::stable_sort(c.events.begin(), c.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}
}  // namespace

AnimationClipRef Assets::Animation(const std::string& name) {
  auto& cache = TheStore().animations;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  std::string file = PathOf("animations/" + name + ".json");
  std::ifstream f(file);
  if (!f) {
    c->missing = true;
    LogWarning("Missing animation " + Excerpt(file, 200) + "; the state '" + Excerpt(name) + "' changes nothing");
  } else {
    try {
      ParseClip(nlohmann::json::parse(f), *c);
    } catch (const std::exception& e) {
      *c = AnimationClip{};
      // The reset drops tracks and events read before the error, and the name with them, so the
      // name is set again.
      c->name = name;
      c->missing = true;
      LogWarning("Animation " + Excerpt(file, 200) + " is broken (" + Excerpt(e.what(), 200) + "); the state '" +
                 Excerpt(name) + "' changes nothing");
    }
  }
  cache[name] = c;
  return c;
}

// Objects that callers still hold live on through their references, while the next request for the
// same name loads a new one.
void Assets::Clear() {
  TheStore().sprites.clear();
  TheStore().sounds.clear();
  TheStore().animations.clear();
}

std::string Assets::FontFile() {
  if (const char* env = std::getenv("PLAYHOUSE_FONT"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

namespace {
// The running executable itself, symlinks resolved: a `playhouse` on PATH may be a link to the installed one.
fs::path ExecutablePath(const char* argv0) {
  // On Linux this link names the running binary. The steps after it are fallbacks based on argv0,
  // and an empty path means nothing was found.
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (!argv0 || !*argv0) return {};
  fs::path given(argv0);
  if (given.has_parent_path()) return fs::weakly_canonical(given, ec);
  const char* path = std::getenv("PATH");
  // Tries the PATH entries in order and takes the first that exists: "/usr/local/bin:/usr/bin" is
  // tried left to right. The last entry has no colon after it, so `rest` becomes empty and the
  // loop ends.
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    size_t colon = rest.find(':');
    fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / given;
    if (fs::exists(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return {};
}

// The "scenes" subfolder tells the game's assets from an unrelated folder of the same name. A file
// system error counts as no.
bool HoldsScenes(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "scenes", ec);
}
}  // namespace

std::string FindAssetsFolder(const char* argv0) {
  fs::path exe = ExecutablePath(argv0);
  if (!exe.empty()) {
#ifdef PLAYHOUSE_INSTALLED_ASSETS
    // Installed: PREFIX/bin/playhouse finds PREFIX/share/playhouse, wherever the prefix was moved to.
    fs::path installed = (exe.parent_path() / PLAYHOUSE_INSTALLED_ASSETS).lexically_normal();
    if (HoldsScenes(installed)) return installed.string();
#endif
    // Climbs from the executable's folder: /work/game/bin/playhouse tries /work/game/bin/assets,
    // /work/game/assets and /work/assets. The root is its own parent, which ends the loop before
    // the root is tried.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
      if (HoldsScenes(p / "assets")) return (p / "assets").string();
  }
#ifdef PLAYHOUSE_BUILD_TREE_ASSETS
  if (HoldsScenes(PLAYHOUSE_BUILD_TREE_ASSETS)) return PLAYHOUSE_BUILD_TREE_ASSETS;
#endif
  // Unlike the candidates above, this value and the final default are returned without checking
  // that they hold scenes.
  if (const char* env = std::getenv("PLAYHOUSE_ASSETS"); env && *env) return env;
  return "assets";
}

}  // namespace ph
