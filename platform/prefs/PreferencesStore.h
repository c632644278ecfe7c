#pragma once

#include <map>
#include <string>

namespace ph {

// Persistent key -> integer store. An absent key reads as 0. Every change is written to the file at once
// (atomically), so nothing is lost when the game stops. A corrupt or unreadable file (one value that is not a
// whole number within int is enough) reads as empty, with a warning; the next write first moves it aside to
// "<file>.bad". A directory or device at the path reads as empty and is never written.
class PreferencesStore {
 public:
  explicit PreferencesStore(std::string filePath);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  const std::string& filePath() const { return path_; }
  const std::map<std::string, int>& values() const { return values_; }
  bool lastWriteOk() const { return lastWriteOk_; }

  // The store of the running game, in the data folder ("preferences.json").
  static PreferencesStore& Shared();
  // The shared store if it has been opened; null otherwise (nothing is created).
  static const PreferencesStore* SharedIfOpen();
  // Points the shared store at another file (tests, --data-dir); reloads it.
  static void ResetShared(const std::string& filePath = "");

 private:
  void Load();
  void Save();
  enum class FileState { Fine, KeepAside, Unusable };
  std::string path_;
  std::map<std::string, int> values_;
  bool lastWriteOk_ = true;
  FileState file_ = FileState::Fine;
};

}  // namespace ph
