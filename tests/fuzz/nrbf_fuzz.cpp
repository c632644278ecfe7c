// libFuzzer target for the room save reader (see tools/fuzz-nrbf.sh).

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem = ph::test::CheckNrbfInput({data, size});
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
