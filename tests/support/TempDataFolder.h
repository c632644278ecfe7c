#pragma once

#include <filesystem>
#include <string>

namespace ph::test {

// A throwaway data folder (preferences, room saves) that the game uses while this lives. Keep it across two
// drivers to play a restart: the preferences are read again from the same files.
class TempDataFolder {
 public:
  explicit TempDataFolder(const std::string& name = "data");
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  // The shared preferences read again from the folder, as a new launch reads them.
  void Relaunch() const;

  std::filesystem::path path;
};

}  // namespace ph::test
