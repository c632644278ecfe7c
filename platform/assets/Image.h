#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace ph {

// Pixels in memory: 8-bit RGBA, rows from the top. Renderers upload it again whenever `version` changes,
// so code that edits `pixels` calls Touch().
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint64_t version = 1;

  Image() = default;
  Image(int w, int h, Color fill = {0, 0, 0, 0});
  void Touch() { ++version; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
};

}  // namespace ph
