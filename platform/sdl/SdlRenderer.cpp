/*
 * Draws a DrawList through an SDL renderer, either one the caller owns or a software one over its
 * own surface. Draw walks the commands in order, finds a texture for each shape and gathers
 * vertices until the texture, the clip or a text command forces a Flush. A hardware renderer gets
 * the batch as geometry; a software one has it split into rectangles and parallelograms that can
 * be blitted or blended faster. Textures are cached by file, image and text. For its own surface
 * it also keeps premultiplied copies of file pictures, found by texture pointer, so the two caches
 * must be cleared together.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/sdl/SoftwareBlit.h"

namespace ph {

// Runs its body once, so a failed TTF_Init is logged once and not retried. Font then returns null
// because TTF_WasInit stays zero, and shapes are still drawn.
void InitSdlImageAndText() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG);
  if (!TTF_WasInit() && TTF_Init() != 0) LogWarning(std::string("Text drawing unavailable: ") + TTF_GetError());
}

namespace {
constexpr int kMaxTextureSide = 4096;
constexpr long kTextKeepFrames = 120;
constexpr size_t kExactSizesPerFile = 6;

// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

bool ReadFile(const std::string& path, std::string& out) { return ReadWholeFile(path, size_t{64} << 20, out); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  InitSdlImageAndText();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  software_ = software();
}

// The software renderer draws straight into `surface`, so both handles move into the result
// together. The constructor runs before that move and must not rely on ownSurface_. Sizes below 1
// become 1.
std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
  SurfaceHandle surface(
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    LogError(std::string("Off-screen picture not created: ") + SDL_GetError());
    return nullptr;
  }
  RendererHandle r(SDL_CreateSoftwareRenderer(surface.get()));
  if (!r) {
    LogError(std::string("Software renderer not created: ") + SDL_GetError());
    return nullptr;
  }
  auto out = std::make_unique<SdlRenderer>(r.get());
  out->ownSurface_ = std::move(surface);
  out->ownRenderer_ = std::move(r);
  return out;
}

SdlRenderer::~SdlRenderer() {
  // Textures belong to the renderer: they go first.
  premultiplied_.clear();
  files_.clear();
  images_.clear();
  texts_.clear();
  checker_.reset();
  dot_.reset();
  fonts_.clear();
  // Destroyed here by hand so that it goes while ownSurface_, which it draws into, still exists.
  // With a caller's renderer this handle is null and does nothing.
  ownRenderer_.reset();
}

// A failed query counts as not software, which sends Flush down the plain geometry path.
bool SdlRenderer::software() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Takes over `surface` and frees it even when no texture results, so callers must finish with its
// pixels first. Null is accepted and gives null, which lets callers pass on a failed load
// unchecked.
TextureHandle SdlRenderer::Upload(SDL_Surface* surface) {
  if (!surface) return nullptr;
  TextureHandle t(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  ++uploads_;
  return t;
}

SDL_Texture* SdlRenderer::Checker() {
  if (!checker_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    // Two-pixel checks: x 0 and 1 in the top row are dark grey, x 2 and 3 magenta. The pitch is in
    // bytes, hence the division by 4 to step in pixels.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? 0xFFFF00FFu : 0xFF202020u;
    checker_ = Upload(s);
    // Upload chose linear filtering, which would blur the checks when stretched.
    if (checker_) SDL_SetTextureScaleMode(checker_.get(), SDL_ScaleModeNearest);
  }
  return checker_.get();
}

SDL_Texture* SdlRenderer::SoftDot() {
  if (!dot_) {
    const int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres mapped to -1..1, so the dot is symmetric: x = 0 gives -0.984 and x = 63
        // gives 0.984.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = Clamp01(1 - d);
        // Smoothstep flattens the falloff at the centre and the rim: a distance of 0.25 gives
        // 0.75, which becomes 0.84. The colour stays white, so the vertex colour alone decides the
        // tint.
        a = a * a * (3 - 2 * a);
        px[y * (s->pitch / 4) + x] = (Uint32(Byte(a)) << 24) | 0x00FFFFFFu;
      }
    dot_ = Upload(s);
  }
  return dot_.get();
}

// Finds or makes the texture for a file at the wanted scale. The bytes are read on first use and
// kept, so an SVG can be rasterised again at other sizes without touching the disk. A failed read
// or decode is remembered: it is logged once and the file shows the checker from then on.
SDL_Texture* SdlRenderer::FileTexture(const Sprite& s, float rasterScale) {
  auto [it, fresh] = files_.try_emplace(s.file);
  FileEntry& e = it->second;
  if (fresh) {
    e.svg = s.file.size() > 4 && s.file.compare(s.file.size() - 4, 4, ".svg") == 0;
    if (!ReadFile(s.file, e.bytes)) {
      e.failed = true;
      LogWarning("Sprite " + s.file + " could not be read; drawing a placeholder");
    }
  }
  if (e.failed) return Checker();
  if (e.svg && software_ && !e.sizesVary) {
    // Blits without scaling are several times faster in software: pictures drawn at a steady size get one of
    // exactly that size. A picture seen at many sizes (a scale tween) falls back to the scale buckets.
    int w = std::clamp(static_cast<int>(std::lround(s.width * rasterScale)), 1, kMaxTextureSide);
    int h = std::clamp(static_cast<int>(std::lround(s.height * rasterScale)), 1, kMaxTextureSide);
    auto found = e.exact.find({w, h});
    if (found != e.exact.end()) return found->second.get();
    // A file gets up to six exact sizes. A seventh, or a failed rasterisation, falls through to
    // the scale buckets for good.
    if (e.exact.size() < kExactSizesPerFile) {
      SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
      SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
      PremultipliedPicture picture;
      // Must come before Upload, which frees the surface. Without an own surface there is nothing
      // to blend onto, so no copy is made.
      if (surface && ownSurface_) picture = Premultiply(surface);
      TextureHandle t = Upload(surface);
      if (t) {
        SDL_Texture* raw = t.get();
        if (!picture.pixels.empty()) premultiplied_[raw] = std::move(picture);
        e.exact[{w, h}] = std::move(t);
        return raw;
      }
    }
    e.sizesVary = true;
    // The copies are found by texture pointer, so they go before the textures do; a later texture
    // could get the same address and pick up a stale copy.
    for (auto& [size, t] : e.exact) premultiplied_.erase(t.get());
    e.exact.clear();
  }
  int key = 0;
  if (e.svg) {
    // Rasterise at the power of two at or above the drawn scale, so the picture stays sharp.
    float l = std::log2(std::max(rasterScale, 1e-3f));
    // The 0.05 lets a scale just above a power of two keep the smaller raster: 1.03 gives key 0,
    // while 1.5 gives key 1, twice the size. Keys run from -4 to 4, a sixteenth to sixteen times.
    key = std::clamp(static_cast<int>(std::ceil(l - 0.05f)), -4, 4);
    // Steps down until both sides fit: a sprite 1000 wide at key 3 would need 8000 pixels, so it
    // drops to key 2 and 4000.
    while (key > -4 &&
           (s.width * std::ldexp(1.0f, key) > kMaxTextureSide || s.height * std::ldexp(1.0f, key) > kMaxTextureSide))
      --key;
  }
  auto found = e.byScale.find(key);
  if (found != e.byScale.end()) return found->second.get();
  SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
  SDL_Surface* surface = nullptr;
  if (e.svg) {
    int w = std::max(1, static_cast<int>(std::lround(s.width * std::ldexp(1.0f, key))));
    int h = std::max(1, static_cast<int>(std::lround(s.height * std::ldexp(1.0f, key))));
    surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
  } else {
    // Other formats have one raster at their own size and stay at key 0; the 1 closes the stream.
    surface = IMG_Load_RW(rw, 1);
  }
  // Off-screen, turned pictures are blended from our own copy (BlendAffineOnto).
  PremultipliedPicture picture;
  if (surface && ownSurface_) picture = Premultiply(surface);
  TextureHandle t = Upload(surface);
  if (!t) {
    e.failed = true;
    LogWarning("Sprite " + s.file + " could not be decoded (" + IMG_GetError() + "); drawing a placeholder");
    return Checker();
  }
  SDL_Texture* raw = t.get();
  if (!picture.pixels.empty()) premultiplied_[raw] = std::move(picture);
  e.byScale[key] = std::move(t);
  return raw;
}

// Entries are keyed by address, which a new Image may reuse after the old one is gone. The weak
// reference tells the two apart without keeping the picture alive, and a mismatch starts the entry
// afresh.
SDL_Texture* SdlRenderer::ImageTexture(const Sprite& s) {
  const Image* img = s.image.get();
  ImageEntry& e = images_[img];
  if (e.image.expired() || e.image.lock() != s.image) {
    e = ImageEntry{};
    e.image = s.image;
  }
  // A changed version means new pixels in the same Image, so they are uploaded again. A failed
  // upload leaves the texture null and is retried at the next draw.
  if (!e.texture || e.version != img->version) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img->pixels.data()), img->width,
                                                              img->height, 32, img->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Checker();
    // `surface` merely borrows the Image's pixels; the conversion makes a copy that Upload can own
    // and free.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    e.texture = Upload(copy);
    e.version = img->version;
  }
  return e.texture ? e.texture.get() : Checker();
}

// Null stands for a plain coloured shape. A sprite marked as a placeholder shows the checker even
// if it has an image, and an image wins over a file.
SDL_Texture* SdlRenderer::TextureFor(const DrawCommand& c) {
  if (c.sprite) {
    if (c.sprite->placeholder) return Checker();
    if (c.sprite->image) return ImageTexture(*c.sprite);
    if (c.sprite->file.empty()) return Checker();
    return FileTexture(*c.sprite, c.rasterScale);
  }
  return c.builtin == BuiltinTexture::SoftDot ? SoftDot() : nullptr;
}

void SdlRenderer::ApplyClip(const ClipRect& clip) {
  if (!clip.active()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
             static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
  SDL_RenderSetClipRect(renderer_, &r);
}

namespace {
// Used for pixel positions and for texture coordinates alike, so 0.01 is a hundredth of a pixel in
// one case and a hundredth of the texture in the other.
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Two triangles (v0 v1 v2, v0 v2 v3) making an upright rectangle with one colour and upright texture
// coordinates: what a software renderer can blit directly.
bool UprightQuad(const SDL_Vertex* t, int tw, int th, SDL_FRect& dst, float uv[4]) {
  const SDL_Vertex &a = t[0], &b = t[1], &c = t[2], &d = t[5];
  // The six vertices are v0 v1 v2 v0 v2 v3: 3 and 4 must repeat 0 and 2, which leaves 5 as the
  // fourth corner.
  if (!Near(t[3].position.x, a.position.x) || !Near(t[3].position.y, a.position.y) ||
      !Near(t[4].position.x, c.position.x) || !Near(t[4].position.y, c.position.y))
    return false;
  if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, d.color)) return false;
  // The corners may run along x first or along y first. In both cases `a` and `c` are opposite,
  // which is all the rectangle below needs.
  bool horizontalFirst = Near(a.position.y, b.position.y) && Near(b.position.x, c.position.x) &&
                         Near(c.position.y, d.position.y) && Near(d.position.x, a.position.x);
  bool verticalFirst = Near(a.position.x, b.position.x) && Near(b.position.y, c.position.y) &&
                       Near(c.position.x, d.position.x) && Near(d.position.y, a.position.y);
  if (!horizontalFirst && !verticalFirst) return false;
  // Texture coordinates must follow the same axes: u along x, v along y.
  const SDL_Vertex* xs[2] = {&a, horizontalFirst ? &b : &d};
  const SDL_Vertex* ys[2] = {horizontalFirst ? &b : &a, horizontalFirst ? &c : &b};
  if (!Near(xs[0]->tex_coord.y, xs[1]->tex_coord.y) || !Near(ys[0]->tex_coord.x, ys[1]->tex_coord.x)) return false;
  float x0 = a.position.x, x1 = c.position.x, y0 = a.position.y, y1 = c.position.y;
  float u0 = a.tex_coord.x, u1 = c.tex_coord.x, v0 = a.tex_coord.y, v1 = c.tex_coord.y;
  // Positions are put in rising order and the texture coordinates move with them, so a mirrored
  // sprite comes out with u0 > u1 or v0 > v1.
  if (x1 < x0) std::swap(x0, x1), std::swap(u0, u1);
  if (y1 < y0) std::swap(y0, y1), std::swap(v0, v1);
  // Whole pixels, so neighbouring quads (the cells of a nine-slice) meet without a seam.
  x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
  dst = {x0, y0, x1 - x0, y1 - y0};
  // A whole picture within a pixel of its own size is blitted at that size.
  bool whole =
      Near(std::min(u0, u1), 0) && Near(std::max(u0, u1), 1) && Near(std::min(v0, v1), 0) && Near(std::max(v0, v1), 1);
  // Allows for rounding: a picture 101 wide on a quad rounded to 100 is drawn at 101, so it needs
  // no scaling.
  if (whole && std::fabs(dst.w - float(tw)) <= 1.5f) dst.w = float(tw);
  if (whole && std::fabs(dst.h - float(th)) <= 1.5f) dst.h = float(th);
  uv[0] = u0, uv[1] = v0, uv[2] = u1, uv[3] = v1;
  return dst.w > 0 && dst.h > 0;
}

// Two triangles (v0 v1 v2, v0 v2 v3) making a parallelogram of one colour whose texture runs along its
// edges: u along v0 -> v1, v along v0 -> v3. A sprite turned, skewed by its parents or mirrored.
bool ParallelogramQuad(const SDL_Vertex* t, AffineQuad& q) {
  const SDL_Vertex &a = t[0], &b = t[1], &c = t[2], &d = t[5];
  if (!Near(t[3].position.x, a.position.x) || !Near(t[3].position.y, a.position.y) ||
      !Near(t[4].position.x, c.position.x) || !Near(t[4].position.y, c.position.y))
    return false;
  if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, d.color)) return false;
  // The diagonals of a parallelogram share a midpoint, so opposite corners have equal sums: (0,0)
  // (3,4) (-1,7) (-4,3) gives (-1,7) both ways.
  if (!Near(a.position.x + c.position.x, b.position.x + d.position.x) ||
      !Near(a.position.y + c.position.y, b.position.y + d.position.y))
    return false;
  if (!Near(a.tex_coord.y, b.tex_coord.y) || !Near(a.tex_coord.x, d.tex_coord.x) ||
      !Near(c.tex_coord.x, b.tex_coord.x) || !Near(c.tex_coord.y, d.tex_coord.y))
    return false;
  q.originX = a.position.x, q.originY = a.position.y;
  q.edgeSX = b.position.x - a.position.x, q.edgeSY = b.position.y - a.position.y;
  q.edgeTX = d.position.x - a.position.x, q.edgeTY = d.position.y - a.position.y;
  q.u0 = a.tex_coord.x, q.u1 = b.tex_coord.x, q.v0 = a.tex_coord.y, q.v1 = d.tex_coord.y;
  return true;
}
}  // namespace

// Draws and empties the batch, whose vertices must all belong to `texture` and `clip`. In software
// it looks at six vertices at a time, handles the quads it recognises itself and leaves the rest
// to SDL_RenderGeometry, keeping the order of the list so that later shapes still cover earlier
// ones.
void SdlRenderer::Flush(SDL_Texture* texture, const ClipRect& clip) {
  if (batch_.empty()) return;
  ApplyClip(clip);
  if (!software_) {
    SDL_RenderGeometry(renderer_, texture, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    ++drawCalls_;
    batch_.clear();
    return;
  }
  // The software rasteriser shears large textured triangles; upright quads are blitted instead.
  int tw = 1, th = 1;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  auto own = texture ? premultiplied_.find(texture) : premultiplied_.end();
  // Our own blends bypass SDL's clip, so they get the same rectangle explicitly, or the whole
  // surface when no clip is active.
  SDL_Rect clipRect{0, 0, ownSurface_ ? ownSurface_->w : 0, ownSurface_ ? ownSurface_->h : 0};
  if (clip.active())
    clipRect = {static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
  size_t pending = 0;  // start of triangles not yet drawn
  // Starts true because SDL may still hold commands from the clear or an earlier flush.
  bool sdlQueued = true;
  // Draws the unrecognised triangles from `pending` up to `end`. It runs before each recognised
  // quad, or those triangles would land on top of it. If the first group is unknown and the second
  // is a quad, vertices 0 to 5 are drawn at i = 6 and `pending` moves to 12.
  auto drawPending = [&](size_t end) {
    if (end > pending) {
      SDL_RenderGeometry(renderer_, texture, batch_.data() + pending, static_cast<int>(end - pending), nullptr, 0);
      ++drawCalls_;
      sdlQueued = true;
    }
  };
  for (size_t i = 0; i + 6 <= batch_.size(); i += 6) {
    SDL_FRect dst;
    float uv[4];
    if (!UprightQuad(&batch_[i], tw, th, dst, uv)) {
      // SDL fills turned triangles pixel by pixel, many times slower: ours blends them from our copy.
      AffineQuad quad;
      // Skipping without moving `pending` leaves these six vertices for the next drawPending.
      if (own == premultiplied_.end() || !ParallelogramQuad(&batch_[i], quad)) continue;
      drawPending(i);
      pending = i + 6;
      // SDL queues its commands, while our blend writes to the surface at once. Without the flush,
      // earlier shapes would be drawn later and cover this one. A run of own blends needs it just
      // once.
      if (sdlQueued) SDL_RenderFlush(renderer_);
      sdlQueued = false;
      BlendAffineOnto(own->second, ownSurface_.get(), quad, clipRect, batch_[i].color);
      ++drawCalls_;
      continue;
    }
    drawPending(i);
    pending = i + 6;
    const SDL_Color& col = batch_[i].color;
    // The direct blend does not scale, so the quad must have exactly the copy's size and span its
    // full width. A horizontal mirror is passed on as a flag; a vertical one goes through SDL
    // below.
    if (own != premultiplied_.end() && dst.w == float(own->second.width) && dst.h == float(own->second.height) &&
        uv[1] < uv[3] && Near(std::min(uv[0], uv[2]), 0) && Near(std::max(uv[0], uv[2]), 1)) {
      if (sdlQueued) SDL_RenderFlush(renderer_);
      sdlQueued = false;
      BlendOnto(own->second, ownSurface_.get(), static_cast<int>(dst.x), static_cast<int>(dst.y), clipRect, col,
                uv[2] < uv[0]);
      ++drawCalls_;
      continue;
    }
    sdlQueued = true;
    if (!texture) {
      // An opaque fill needs no blending, which the software renderer does slowly pixel by pixel.
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(renderer_, &dst);
      // Blending is the standing mode; left off, a translucent fill after this one would overwrite
      // what is beneath it.
      if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
      int flip = SDL_FLIP_NONE;
      // A source rectangle cannot run backwards, so mirrored coordinates are swapped and the
      // mirroring is asked for as a flip.
      if (uv[2] < uv[0]) std::swap(uv[0], uv[2]), flip |= SDL_FLIP_HORIZONTAL;
      if (uv[3] < uv[1]) std::swap(uv[1], uv[3]), flip |= SDL_FLIP_VERTICAL;
      SDL_Rect src{static_cast<int>(std::lround(uv[0] * tw)), static_cast<int>(std::lround(uv[1] * th)), 0, 0};
      // The width is the difference of two rounded edges, so neighbouring cells share an edge: u
      // from 0.25 to 0.5 of 64 pixels gives x 16 and width 16. At least one pixel is kept for very
      // thin cells.
      src.w = std::max(1, static_cast<int>(std::lround(uv[2] * tw)) - src.x);
      src.h = std::max(1, static_cast<int>(std::lround(uv[3] * th)) - src.y);
      SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(texture, col.a);
      if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
      else
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
    }
    ++drawCalls_;
  }
  // Whatever was not recognised at the end goes out here, including a remainder of fewer than six
  // vertices.
  drawPending(batch_.size());
  batch_.clear();
}

// Fonts are opened once per pixel size. One failure stops further attempts at any size, so the
// warning is not repeated each frame.
TTF_Font* SdlRenderer::Font(int pixels) {
  if (fontFailed_ || !TTF_WasInit()) return nullptr;
  auto it = fonts_.find(pixels);
  if (it != fonts_.end()) return it->second.get();
  FontHandle f(TTF_OpenFont(Assets::FontFile().c_str(), pixels));
  if (!f) {
    fontFailed_ = true;
    LogWarning("Font " + Assets::FontFile() + " could not be opened (" + TTF_GetError() + "); text is not drawn");
    return nullptr;
  }
  TTF_Font* raw = f.get();
  fonts_[pixels] = std::move(f);
  return raw;
}

void SdlRenderer::DrawText(const DrawCommand& c) {
  int px = std::clamp(static_cast<int>(std::lround(c.fontPixels)), 4, 512);
  TTF_Font* font = Font(px);
  if (!font) return;
  int wrap = std::max(0, static_cast<int>(c.box[2]));
  // The key holds what shapes the raster: text, size, wrap width and alignment. Colour is left out
  // because the text is rendered white and tinted when copied, so a colour fade reuses one
  // texture.
  std::string key =
      c.text + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrap) + '\x1f' + std::to_string(c.align);
  TextEntry& e = texts_[key];
  if (!e.texture) {
    TTF_SetFontWrappedAlign(font, c.align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : c.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, c.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!s) {
      // The lookup above created an empty entry; it is removed so that no entry without a texture
      // stays behind.
      texts_.erase(key);
      return;
    }
    e.w = s->w;
    e.h = s->h;
    e.texture = Upload(s);
    if (!e.texture) {
      texts_.erase(key);
      return;
    }
  }
  e.lastUsed = frame_;
  // For a box at x 10, 100 wide, and a raster 40 wide, left gives 10, right 70 and centre 40.
  // Vertically the text is centred.
  float x = c.align < 0 ? c.box[0] : c.align > 0 ? c.box[0] + c.box[2] - e.w : c.box[0] + (c.box[2] - e.w) * 0.5f;
  float y = c.box[1] + (c.box[3] - e.h) * 0.5f;
  SDL_SetTextureColorMod(e.texture.get(), Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
  SDL_SetTextureAlphaMod(e.texture.get(), Byte(c.color.a));
  ApplyClip(c.clip);
  // Whole pixels keep linear filtering from blurring the glyphs.
  SDL_FRect dst{std::round(x), std::round(y), float(e.w), float(e.h)};
  SDL_RenderCopyF(renderer_, e.texture.get(), nullptr, &dst);
  ++drawCalls_;
}

void SdlRenderer::Draw(const DrawList& list) {
  ++frame_;
  drawCalls_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(list.clearColor.r), Byte(list.clearColor.g), Byte(list.clearColor.b),
                         Byte(list.clearColor.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_Texture* batchTexture = nullptr;
  ClipRect batchClip;
  for (const DrawCommand& c : list.commands) {
    if (c.kind == DrawCommand::Kind::Text) {
      // Shapes gathered so far must go out first, or they would cover text that follows them in
      // the list.
      Flush(batchTexture, batchClip);
      DrawText(c);
      continue;
    }
    SDL_Texture* t = TextureFor(c);
    // With textures A, A, B the two A commands go out as one batch when B arrives, and B goes out
    // after the loop. The very first change flushes an empty batch, which does nothing.
    if (t != batchTexture || !(c.clip == batchClip)) {
      Flush(batchTexture, batchClip);
      batchTexture = t;
      batchClip = c.clip;
    }
    for (uint32_t i = c.first; i < c.first + c.count; ++i) {
      const DrawVertex& v = list.vertices[i];
      batch_.push_back({{v.position.x, v.position.y},
                        {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                        {v.uv.x, v.uv.y}});
    }
  }
  Flush(batchTexture, batchClip);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Text last drawn in frame 10 is still kept at the end of frame 130 and dropped at the end of
  // 131.
  for (auto it = texts_.begin(); it != texts_.end();)
    it = frame_ - it->second.lastUsed > kTextKeepFrames ? texts_.erase(it) : std::next(it);
  // Once its Image is gone an entry can no longer be drawn, so its texture is released.
  for (auto it = images_.begin(); it != images_.end();)
    it = it->second.image.expired() ? images_.erase(it) : std::next(it);
}

bool SdlRenderer::ReadPixels(Image& out) const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  // Sized by the renderer's real output and not by what was asked of Offscreen. Rows are packed,
  // hence a pitch of w * 4.
  out = Image(w, h);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) == 0;
}

}  // namespace ph
