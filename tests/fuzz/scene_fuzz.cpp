// libFuzzer target for the scene loader (see tools/fuzz.sh): the bytes as a scene file, loaded and, when
// they load, stepped for two frames.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/SceneFuzzCheck.h"

namespace {
std::string g_file;
void RemoveFile() { std::remove(g_file.c_str()); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ph::Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  g_file = "/tmp/playhouse-scene-fuzz-" + std::to_string(::getpid()) + ".json";
  std::atexit(RemoveFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = ph::test::CheckSceneInput({data, size}, g_file);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
