/*
 * Holds integer settings in a map and mirrors them to one JSON object on disk. The constructor
 * loads the file and records in file_ what a later write may do to it; a change to the map then
 * rewrites the whole file through Save. One shared instance sits in a slot that is filled on first
 * use and can be swapped or emptied.
 */
#include "platform/prefs/PreferencesStore.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/prefs/DataFolder.h"

namespace ph {

PreferencesStore::PreferencesStore(std::string filePath) : path_(std::move(filePath)) { Load(); }

namespace {
constexpr size_t kMaxPreferencesBytes = size_t{1} << 20;  // a few hundred keys take a few KiB
}

// All or nothing: entries go into a local map first, so one bad value leaves no half-read
// settings. A missing file is normal and leaves the state Fine.
void PreferencesStore::Load() {
  values_.clear();
  file_ = FileState::Fine;
  std::error_code ec;
  auto status = std::filesystem::status(path_, ec);
  if (!std::filesystem::exists(status)) return;
  if (!std::filesystem::is_regular_file(status)) {
    // Never replaced: a directory or a device there is not ours to overwrite.
    file_ = FileState::Unusable;
    LogWarning("Preferences " + path_ + " is " +
               (std::filesystem::is_directory(status) ? "a directory" : "not a regular file") +
               "; starting with none, and nothing is saved there");
    return;
  }
  std::string text, why;
  try {
    if (!ReadWholeFile(path_, kMaxPreferencesBytes, text, &why)) throw std::runtime_error(why);
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    std::map<std::string, int> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& v = it.value();
      // Unsigned is tested first because the JSON library counts unsigned numbers as integers too:
      // 18446744073709551615 read as signed 64-bit would become -1 and pass the range test. 1.0 is
      // a float and does not fit.
      bool fits = v.is_number_unsigned()  ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                  : v.is_number_integer() ? v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX
                                          : false;
      if (!fits)
        throw std::runtime_error("key '" + Excerpt(it.key()) + "' holds " + Excerpt(v.dump()) +
                                 ", not a whole number from " + std::to_string(INT_MIN) + " to " +
                                 std::to_string(INT_MAX));
      read[it.key()] = v.get<int>();
    }
    values_ = std::move(read);
  } catch (const std::exception& e) {
    // Loading only marks the file; the move waits for the next Save, so reading alone changes
    // nothing on disk.
    file_ = FileState::KeepAside;
    LogWarning("Preferences " + path_ + " are corrupt (" + Excerpt(e.what(), 200) +
               "); starting with none, and the file is kept as " + path_ + ".bad when they change");
    values_.clear();
  }
}

void PreferencesStore::Save() {
  if (file_ == FileState::Unusable) {
    lastWriteOk_ = false;
    LogError("Preferences not saved: " + path_ + " is not a regular file");
    return;
  }
  if (file_ == FileState::KeepAside) {
    // What could not be read may still matter to someone: it goes beside, not away.
    std::string aside = path_ + ".bad";
    // The move comes before the write, which would otherwise replace the unread content. If it
    // fails, the state stays KeepAside and the next change tries again.
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
      lastWriteOk_ = false;
      LogError("Preferences not saved: " + path_ + " cannot be kept as " + aside + ": " + std::strerror(errno));
      return;
    }
    LogWarning("Preferences " + path_ + " that could not be read are kept as " + aside);
    // Left at KeepAside, the next save would move the good settings aside as well.
    file_ = FileState::Fine;
  }
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::error_code ec;
  auto dir = std::filesystem::path(path_).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string err;
  lastWriteOk_ = WriteFileAtomically(path_, j.dump(2) + "\n", &err);
  if (!lastWriteOk_) LogError("Preferences not saved: " + err);
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PreferencesStore::SetInt(const std::string& key, int value) {
  auto it = values_.find(key);
  // An absent key is stored even when the value is 0, so that HasKey turns true; only an equal
  // stored value skips the write.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Save();
}

bool PreferencesStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferencesStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

namespace {
std::unique_ptr<PreferencesStore>& SharedSlot() {
  static std::unique_ptr<PreferencesStore> s;
  return s;
}
}  // namespace

PreferencesStore& PreferencesStore::Shared() {
  auto& s = SharedSlot();
  if (!s) {
    std::string dir = DataFolder::Ensure();
    s = std::make_unique<PreferencesStore>(
        (std::filesystem::path(dir.empty() ? "." : dir) / "preferences.json").string());
  }
  return *s;
}

const PreferencesStore* PreferencesStore::SharedIfOpen() { return SharedSlot().get(); }

// Destroys the previous store, so a reference from Shared must not be kept across this call. After
// an empty path the next Shared opens the data folder's file again.
void PreferencesStore::ResetShared(const std::string& filePath) {
  auto& s = SharedSlot();
  if (filePath.empty())
    s.reset();
  else
    s = std::make_unique<PreferencesStore>(filePath);
}

}  // namespace ph
