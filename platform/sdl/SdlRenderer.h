#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets/Image.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SoftwareBlit.h"

namespace ph {

// Draws draw lists with an SDL renderer. Sprite files are read once; SVGs are rasterised at the power-of-two
// scale nearest above the drawn size and kept per scale (the software renderer keeps a few exact drawn sizes
// too, since it blits unscaled pictures fastest), PNGs are decoded once. Consecutive triangles with
// the same texture and clip go to the renderer in one call. Text uses SDL_ttf with DejaVu Sans (or
// $PLAYHOUSE_FONT). Missing or broken files draw a magenta checker with one warning each.
class SdlRenderer : public RenderBackend {
 public:
  // Draws with `renderer` (not owned) into its current target.
  explicit SdlRenderer(SDL_Renderer* renderer);
  // A software renderer drawing into a picture in memory; needs no display.
  static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
  ~SdlRenderer() override;

  void Draw(const DrawList& list) override;
  // The pixels of the target as drawn so far.
  bool ReadPixels(Image& out) const;
  SDL_Renderer* renderer() const { return renderer_; }
  bool software() const;

  int textureUploads() const { return uploads_; }  // rasterisations and uploads so far
  int drawCalls() const { return drawCalls_; }     // geometry calls of the last frame

 private:
  struct FileEntry {
    std::string bytes;
    bool svg = false;
    bool failed = false;
    std::map<int, TextureHandle> byScale;                // SVG: by power-of-two exponent; PNG: key 0
    std::map<std::pair<int, int>, TextureHandle> exact;  // software rendering: SVG by drawn pixel size
    bool sizesVary = false;
  };
  struct ImageEntry {
    std::weak_ptr<Image> image;
    uint64_t version = 0;
    TextureHandle texture;
  };
  struct TextEntry {
    TextureHandle texture;
    int w = 0, h = 0;
    long lastUsed = 0;
  };

  SDL_Texture* TextureFor(const DrawCommand& c);
  SDL_Texture* FileTexture(const Sprite& s, float rasterScale);
  SDL_Texture* ImageTexture(const Sprite& s);
  SDL_Texture* Checker();
  SDL_Texture* SoftDot();
  TextureHandle Upload(SDL_Surface* surface);
  void DrawText(const DrawCommand& c);
  TTF_Font* Font(int pixels);
  void Flush(SDL_Texture* texture, const ClipRect& clip);
  void ApplyClip(const ClipRect& clip);

  SDL_Renderer* renderer_;
  SurfaceHandle ownSurface_;
  RendererHandle ownRenderer_;
  std::unordered_map<std::string, FileEntry> files_;
  std::unordered_map<const Image*, ImageEntry> images_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::map<int, FontHandle> fonts_;
  std::unordered_map<SDL_Texture*, PremultipliedPicture> premultiplied_;  // off-screen: blitted by BlendOnto
  TextureHandle checker_, dot_;
  std::vector<SDL_Vertex> batch_;
  bool fontFailed_ = false;
  bool software_ = false;
  long frame_ = 0;
  int uploads_ = 0;
  int drawCalls_ = 0;
};

// SDL_image and SDL_ttf ready for use; safe to call more than once.
void InitSdlImageAndText();

}  // namespace ph
