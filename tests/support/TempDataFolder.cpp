/*
 * Gives a test its own empty data folder under the system temp path, resetting the shared
 * preferences whenever the override is set or cleared so that values from one folder are not
 * carried into the next.
 */
#include "tests/support/TempDataFolder.h"

#include <unistd.h>

#include <atomic>

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"

namespace ph::test {

TempDataFolder::TempDataFolder(const std::string& name) {
  static std::atomic<int> serial{0};
  // The process id keeps parallel runs apart and the counter keeps folders of one run apart: with
  // id 4242, "data" gives playhouse-data-4242-0, then playhouse-data-4242-1.
  path = std::filesystem::temp_directory_path() /
         ("playhouse-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  DataFolder::SetOverride(path.string());
  PreferencesStore::ResetShared();
}

TempDataFolder::~TempDataFolder() {
  DataFolder::SetOverride("");
  PreferencesStore::ResetShared();
  // With an error_code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void TempDataFolder::Relaunch() const { PreferencesStore::ResetShared(); }

}  // namespace ph::test
