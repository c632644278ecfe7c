#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"

namespace ph {

class Component;

// What a frame draws, in drawing order, ready for a backend. Coordinates are target pixels with the origin
// at the top left and y down; texture coordinates run 0..1 from the top left of the picture.
struct DrawVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Textures every backend provides besides sprites.
enum class BuiltinTexture { White, SoftDot };

struct ClipRect {
  float x = 0, y = 0, w = -1, h = -1;  // a negative width: no clipping
  bool active() const { return w >= 0; }
  bool operator==(const ClipRect&) const = default;
};

struct DrawCommand {
  enum class Kind { Triangles, Text };
  Kind kind = Kind::Triangles;

  // Triangles: `count` vertices from `first`, three per triangle, textured by `sprite` or `builtin`.
  SpriteRef sprite;  // a placeholder sprite draws a checker
  BuiltinTexture builtin = BuiltinTexture::White;
  float rasterScale = 1;  // target pixels per sprite pixel, so vector art is rasterised at the drawn size
  uint32_t first = 0, count = 0;

  // Text: one line (or wrapped lines) in `box`, aligned -1 left, 0 centre, 1 right, centred vertically.
  std::string text;
  float fontPixels = 0;
  int align = 0;
  float box[4] = {0, 0, 0, 0};  // x, y, w, h
  Color color;

  ClipRect clip;
  // Where it came from, for tests and the debug overlay.
  const Component* source = nullptr;
  int layer = 0;
  int order = 0;
};

struct DrawList {
  int width = 0, height = 0;
  Color clearColor{0, 0, 0, 1};
  std::vector<DrawVertex> vertices;
  std::vector<DrawCommand> commands;

  void Clear() {
    vertices.clear();
    commands.clear();
  }
  // Commands whose source is `c`, in drawing order (indices into `commands`).
  std::vector<size_t> CommandsOf(const Component* c) const;
};

// Turns draw lists into pixels. Draw is called once per frame on the frame-loop thread.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const DrawList& list) = 0;
};

// Keeps the last list drawn, for tests.
class RecordingRenderBackend : public RenderBackend {
 public:
  void Draw(const DrawList& list) override {
    last = list;
    ++frames;
  }
  DrawList last;
  int frames = 0;
};

}  // namespace ph
