#pragma once

// What every scene file must satisfy, shared by the scene fuzz target and the replay of its corpus and
// findings in playhouse_tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scenefile/SceneLoader.h"

namespace ph::test {

// Empty when the bytes, as the scene file `file`, were handled soundly: loaded and stepped for two frames,
// or refused whole with short errors that name the file. Crashes, leaks and undefined behaviour are the
// sanitizers' to find.
inline std::string CheckSceneInput(std::span<const std::uint8_t> data, const std::string& file) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  std::string problem;
  // Scenes read and write preferences as they start: a folder of their own, never the player's.
  DataFolder::SetOverride(file + ".data");
  PreferencesStore::ResetShared();
  {
    HeadlessDriver d;  // its log capture keeps the lines off stderr
    bool ok = AddSceneFile(d.world, file);
    if (ok) d.Step(2);
    bool named = false;
    for (const LogLine& line : d.log.Lines()) {
      if (line.level != LogLevel::Error || line.text.rfind(file + ": ", 0) != 0) continue;
      named = true;
      if (line.text.size() > 1000)
        problem = "an error of " + std::to_string(line.text.size()) + " bytes: " + line.text.substr(0, 200);
    }
    if (!ok && !named) problem = "a file was refused without an error naming it";
    if (!ok && d.world.ObjectCount() != 0) problem = "a refused file left objects behind";
  }
  Assets::Clear();  // names from the input would otherwise pile up in the cache
  PreferencesStore::ResetShared();
  DataFolder::SetOverride("");
  std::error_code ec;
  std::filesystem::remove_all(file + ".data", ec);
  return problem;
}

}  // namespace ph::test
