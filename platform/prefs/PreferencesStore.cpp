#include "platform/prefs/PreferencesStore.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"

namespace ph {

PreferencesStore::PreferencesStore(std::string filePath) : path_(std::move(filePath)) { Load(); }

void PreferencesStore::Load() {
  values_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::ifstream f(path_, std::ios::binary);
  if (!f) {
    LogWarning("Preferences " + path_ + " cannot be read; starting with none");
    return;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  try {
    auto j = nlohmann::json::parse(ss.str());
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    std::map<std::string, int> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& v = it.value();
      if (!v.is_number_integer() || v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX)
        throw std::runtime_error("key '" + it.key() + "' does not hold an integer");
      read[it.key()] = v.get<int>();
    }
    values_ = std::move(read);
  } catch (const std::exception& e) {
    LogWarning("Preferences " + path_ + " are corrupt (" + e.what() + "); starting with none");
    values_.clear();
  }
}

void PreferencesStore::Save() {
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

void PreferencesStore::ResetShared(const std::string& filePath) {
  auto& s = SharedSlot();
  if (filePath.empty())
    s.reset();
  else
    s = std::make_unique<PreferencesStore>(filePath);
}

}  // namespace ph
