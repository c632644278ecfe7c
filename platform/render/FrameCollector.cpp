/*
 * Turns the state of a world into a flat list of triangle and text commands in painting order.
 * CollectFrame runs its passes over one SceneCollector: background, scene, interface, overlay and,
 * on request, debug; they append to the same list, so a later pass paints over an earlier one. The
 * scene pass first walks the objects to gather items, polygons and masks, and only then sorts and
 * emits, so a mask works wherever it stands in the scene. The overlay and debug passes use what
 * that walk gathered and must come after it. CollectCamera runs just background and scene, for a
 * given camera and size.
 */
#include "platform/render/FrameCollector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/render/Drawable.h"
#include "platform/render/Overlay.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

namespace ph {

// A null source finds the commands made without a component, such as the background and the
// overlay pieces.
std::vector<size_t> DrawList::CommandsOf(const Component* c) const {
  std::vector<size_t> out;
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].source == c) out.push_back(i);
  return out;
}

// Listeners append their markers to the vector they are handed; Debug invokes the event once per
// frame it draws.
Event<World&, std::vector<DebugMarker>&>& DebugMarkerSources() {
  static Event<World&, std::vector<DebugMarker>&> e;
  return e;
}

namespace {

// World to target pixels for one camera view.
struct ViewMap {
  float x = 0, y = 0, w = 0, h = 0;  // target pixels, origin top left
  Vec2 center;
  float halfW = 1, halfH = 1;

  // Scales the offset from the centre to -1..1, then to pixels, turning y over. In an 800x600 view
  // at 0,0 with halfH 5, the centre lands on (400, 300) and a point 5 units above it on y = 0.
  Vec2 ToTarget(Vec3 p) const {
    return {x + ((p.x - center.x) / halfW + 1) * 0.5f * w, y + (1 - ((p.y - center.y) / halfH + 1) * 0.5f) * h};
  }
  // Holds for both axes, because MakeView derives halfW from the view's aspect. 600 pixels over a
  // halfH of 5 give 60 pixels per unit.
  float PixelsPerUnit() const { return h / (2 * halfH); }
  ClipRect Clip() const { return {x, y, w, h}; }
};

ViewMap MakeView(const Camera& cam, int tw, int th) {
  ViewMap v;
  float bx, by;
  cam.ViewRectIn(float(tw), float(th), bx, by, v.w, v.h);
  v.x = bx;
  // The camera's rectangle is measured from the bottom, targets from the top: with th 600, by 50
  // and a height of 400, the view starts at y = 150.
  v.y = float(th) - (by + v.h);
  Vec3 c = cam.sceneObject().position();
  v.center = c.xy();
  // The lower limit keeps ToTarget and PixelsPerUnit from dividing by zero.
  v.halfH = std::max(cam.orthographicSize, 1e-6f);
  v.halfW = v.h > 0 ? v.halfH * v.w / v.h : v.halfH;
  return v;
}

// A convex polygon of the frame, before clipping and triangulation.
struct Poly {
  // Cutting a convex polygon with a line adds at most one vertex, so a quad cut by the four edges
  // of one mask has at most 8. Add silently drops vertices beyond the limit.
  static constexpr int kMax = 16;
  DrawVertex v[kMax];
  int n = 0;
  void Add(const DrawVertex& d) {
    if (n < kMax) v[n++] = d;
  }
};

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return {{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
          {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t},
          Color::Lerp(a.color, b.color, t)};
}

// Twice the signed area of the triangle a, b, p: zero on the line through a and b, with opposite
// signs on its two sides.
float Side(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Keeps the part of `in` where sign * Side(a, b, p) >= 0.
void ClipHalfPlane(const Poly& in, Vec2 a, Vec2 b, float sign, Poly& out) {
  out.n = 0;
  for (int i = 0; i < in.n; ++i) {
    const DrawVertex& p = in.v[i];
    const DrawVertex& q = in.v[(i + 1) % in.n];
    // Walks the edges p to q and keeps the vertices on the wanted side, plus the point where an
    // edge crosses the line. With dp = 3 and dq = -1 the crossing lies at 3 / 4 of the edge. The
    // divisor cannot be zero, since a crossing is only computed when one distance is negative and
    // the other is not.
    float dp = sign * Side(a, b, p.position), dq = sign * Side(a, b, q.position);
    if (dp >= 0) out.Add(p);
    if ((dp >= 0) != (dq >= 0)) out.Add(Lerp(p, q, dp / (dp - dq)));
  }
  // A polygon that only touches the line leaves a point or an edge, which counts as empty.
  if (out.n < 3) out.n = 0;
}

// A mask's outline in target pixels, counter-clockwise or clockwise as `sign` says.
struct MaskShape {
  Vec2 p[4];
  float sign = 1;
};

// Cuts with the four edges in turn, each on the result of the last; what survives lies inside all
// of them. Works for a convex outline only.
void Intersect(const Poly& in, const MaskShape& m, Poly& out) {
  Poly a = in, b;
  for (int e = 0; e < 4 && a.n; ++e) {
    ClipHalfPlane(a, m.p[e], m.p[(e + 1) % 4], m.sign, b);
    a = b;
  }
  out = a;
}

// The parts of `in` outside the mask, as disjoint convex pieces.
void Subtract(const Poly& in, const MaskShape& m, std::vector<Poly>& pieces) {
  // Each edge splits off what lies beyond it as a finished piece and passes the remainder on, so
  // pieces cannot overlap. What is left after the fourth edge is inside the mask and is dropped.
  // One polygon gives at most four pieces.
  Poly rest = in, outside, inside;
  for (int e = 0; e < 4 && rest.n; ++e) {
    ClipHalfPlane(rest, m.p[e], m.p[(e + 1) % 4], -m.sign, outside);
    if (outside.n) pieces.push_back(outside);
    ClipHalfPlane(rest, m.p[e], m.p[(e + 1) % 4], m.sign, inside);
    rest = inside;
  }
}

// One sortable entry of the scene pass. Its polygons are the polyCount entries of polys_ from
// firstPoly, which must therefore lie next to each other.
struct Item {
  int layer = 0;
  int order = 0;
  uint32_t seq = 0;
  uint32_t firstPoly = 0, polyCount = 0;
  MaskInteraction mask = MaskInteraction::None;
  DrawCommand cmd;
};

}  // namespace

// Gathers one frame; Drawables reach it through their SceneCanvas.
class SceneCollector {
 public:
  SceneCollector(World& world, DrawList& out) : world_(world), out_(out) {}

  // Without a view only the overlay drawers are gathered.
  void Scene(const ViewMap* view, bool wantOverlay, bool wantShapes) {
    if (view) view_ = *view;
    sceneVisible_ = view != nullptr;
    wantOverlay_ = wantOverlay;
    // Shape outlines and sprite badges are placed through view_, so they need a view.
    wantShapes_ = wantShapes && view;
    for (SceneObject* r : world_.roots()) r->ForEachInHierarchy([this](SceneObject& o) { Visit(o); }, false);
    EmitScene();
  }

  void Interface();
  void OverlayPass();
  void Debug();
  // Goes straight to the output instead of becoming an item, so it must be called before Scene to
  // lie under the sprites.
  void Background(const ViewMap& view, Color c) {
    Poly p = Rect(view.x, view.y, view.w, view.h, c);
    EmitPoly(p, MakeCommand(nullptr, BuiltinTexture::White, 1, nullptr), true);
  }

 private:
  void Visit(SceneObject& o);
  void AddSprite(const Component& c, const SpriteRef& s, Color color, bool flip, bool sliced, Vec2 size,
                 const std::string& layer, int order, MaskInteraction mask);
  friend class SceneCanvas;
  void EmitScene();
  void EmitPoly(const Poly& p, DrawCommand cmd, bool asNew);
  // The reference is good only until the next item is added, as items_ may then move. firstPoly
  // assumes that the item's polygons are pushed afterwards; AddSprite, which pushes them before,
  // sets it again.
  Item& NewItem(const Component& c, const std::string& layer, int order) {
    items_.emplace_back();
    Item& it = items_.back();
    it.layer = world_.sortingLayers.IndexOf(layer);
    it.order = order;
    // Rises with each item, which makes scene order the last sorting key.
    it.seq = static_cast<uint32_t>(items_.size());
    it.firstPoly = static_cast<uint32_t>(polys_.size());
    it.cmd.source = &c;
    it.cmd.layer = it.layer;
    it.cmd.order = order;
    return it;
  }
  static DrawCommand MakeCommand(SpriteRef s, BuiltinTexture b, float scale, const Component* src) {
    DrawCommand c;
    c.sprite = std::move(s);
    c.builtin = b;
    c.rasterScale = scale;
    c.source = src;
    return c;
  }
  // Corners run from the top left through top right and bottom right to bottom left; the texture
  // coordinates follow the same order.
  static Poly Rect(float x, float y, float w, float h, Color c, float u0 = 0, float v0 = 0, float u1 = 1,
                   float v1 = 1) {
    Poly p;
    p.Add({{x, y}, {u0, v0}, c});
    p.Add({{x + w, y}, {u1, v0}, c});
    p.Add({{x + w, y + h}, {u1, v1}, c});
    p.Add({{x, y + h}, {u0, v1}, c});
    return p;
  }
  void Segment(Vec2 a, Vec2 b, float width, Color c, const Component* src);

  World& world_;
  DrawList& out_;
  ViewMap view_;
  bool wantOverlay_ = false, wantShapes_ = false, sceneVisible_ = true;
  std::vector<Item> items_;
  std::vector<Poly> polys_;
  std::vector<MaskShape> masks_;
  std::vector<OverlayDrawer*> drawers_;
  std::vector<const HitShape*> shapes_;
  std::vector<const SpriteView*> sprites_;
  // An index rather than a pointer, because items_ can reallocate while pieces are added.
  size_t piece_ = 0;  // the item a Drawable is filling
};

Vec2 SceneCanvas::ToTarget(Vec3 world) const { return collector_.view_.ToTarget(world); }
float SceneCanvas::PixelsPerUnit() const { return collector_.view_.PixelsPerUnit(); }

// The item keeps the default mask interaction, so masks do not cut what a Drawable draws.
void SceneCanvas::BeginPiece(const std::string& sortingLayerName, int sortingOrder, const SpriteRef& sprite,
                             BuiltinTexture texture, float rasterScale) {
  SceneCollector& c = collector_;
  Item& it = c.NewItem(source_, sortingLayerName, sortingOrder);
  it.cmd.sprite = sprite;
  it.cmd.builtin = texture;
  it.cmd.rasterScale = rasterScale;
  c.piece_ = c.items_.size() - 1;
}

void SceneCanvas::AddPolygon(std::initializer_list<DrawVertex> vertices) {
  SceneCollector& c = collector_;
  // Comparing the source catches a Drawable that adds polygons before its own BeginPiece; they
  // would otherwise join the piece of an earlier component.
  assert(!c.items_.empty() && c.items_[c.piece_].cmd.source == &source_ && "BeginPiece first");
  Poly p;
  for (const DrawVertex& v : vertices) p.Add(v);
  if (p.n < 3) return;
  c.polys_.push_back(p);
  ++c.items_[c.piece_].polyCount;
}

void SceneCanvas::AddRect(float x, float y, float w, float h, Color color) {
  Poly r = SceneCollector::Rect(x, y, w, h, color);
  AddPolygon({r.v[0], r.v[1], r.v[2], r.v[3]});
}

// Sorts each enabled component into the list that a later step reads. The built-in kinds are
// matched by exact type, before the casts for Drawable and OverlayDrawer are tried.
void SceneCollector::Visit(SceneObject& o) {
  for (const auto& cp : o.components()) {
    Component* c = cp.get();
    if (!c->IsActiveAndEnabled()) continue;
    const TypeInfo* t = &c->Type();
    if (!sceneVisible_) {
      if (auto* d = wantOverlay_ ? dynamic_cast<OverlayDrawer*>(c) : nullptr) drawers_.push_back(d);
    } else if (t == &SpriteView::StaticType()) {
      auto* v = static_cast<SpriteView*>(c);
      // AddSprite reads the sprite without a check, so a view without one has to stop here.
      if (!v->sprite) continue;
      if (wantShapes_) sprites_.push_back(v);
      // A mask contributes only its outline: the transformed corners are stored and the sprite
      // itself is not drawn.
      if (v->isMask) {
        Vec2 mn, mx;
        v->LocalRect(mn, mx);
        const Mat4& m = o.localToWorld();
        MaskShape s;
        s.p[0] = view_.ToTarget(m.MultiplyPoint({mn.x, mn.y, 0}));
        s.p[1] = view_.ToTarget(m.MultiplyPoint({mx.x, mn.y, 0}));
        s.p[2] = view_.ToTarget(m.MultiplyPoint({mx.x, mx.y, 0}));
        s.p[3] = view_.ToTarget(m.MultiplyPoint({mn.x, mx.y, 0}));
        // Turning y over or mirroring the object reverses the winding, so it is measured here. An
        // upright mask with corners (0,100), (100,100), (100,0) gives -10000 and thus sign -1,
        // which makes sign * Side positive inside.
        s.sign = Side(s.p[0], s.p[1], s.p[2]) >= 0 ? 1.0f : -1.0f;
        masks_.push_back(s);
        continue;
      }
      AddSprite(*v, v->sprite, v->color, v->flipX, v->drawMode == DrawMode::Sliced, v->size, v->sortingLayerName,
                v->sortingOrder, v->maskInteraction);
    } else if (t == &SkinnedSpriteView::StaticType()) {
      auto* v = static_cast<SkinnedSpriteView*>(c);
      if (v->sprite)
        AddSprite(*v, v->sprite, v->color, false, false, {}, v->sortingLayerName, v->sortingOrder,
                  MaskInteraction::None);
    } else if (t == &HitShape::StaticType()) {
      if (wantShapes_) shapes_.push_back(static_cast<HitShape*>(c));
    } else if (auto* d = dynamic_cast<const Drawable*>(c)) {
      SceneCanvas canvas(*this, *c);
      d->Draw(canvas);
    } else if (wantOverlay_) {
      if (auto* d = dynamic_cast<OverlayDrawer*>(c)) drawers_.push_back(d);
    }
  }
}

// Builds the sprite's quads in local space, maps them to the target and adds an item if they reach
// the view. The sprite must not be null.
void SceneCollector::AddSprite(const Component& c, const SpriteRef& s, Color color, bool flip, bool sliced, Vec2 size,
                               const std::string& layer, int order, MaskInteraction mask) {
  if (color.a <= 0) return;
  const Mat4& m = c.sceneObject().localToWorld();
  Vec3 ax = m.MultiplyVector({1, 0, 0}), ay = m.MultiplyVector({0, 1, 0});
  float objScale = std::max(ax.xy().Length(), ay.xy().Length());
  // Target pixels per sprite pixel, taken from the axis that is stretched more. At 60 pixels per
  // unit, an object scale of 2 and 100 sprite pixels per unit this is 1.2. An object scaled to
  // nothing gives 0 and is skipped.
  float raster = view_.PixelsPerUnit() * objScale / s->pixelsPerUnit;
  if (raster <= 0) return;

  // Local rectangles with their texture coordinates (v from the top of the picture).
  struct Cell {
    float x0, y0, x1, y1, u0, v0, u1, v1;
  };
  Cell cells[9];
  int nCells = 0;
  Vec2 full = s->WorldSize();
  bool nine = sliced && (s->border[0] > 0 || s->border[1] > 0 || s->border[2] > 0 || s->border[3] > 0);
  // A sliced sprite with no positive size falls back to its natural size.
  Vec2 drawn = sliced && (size.x > 0 || size.y > 0) ? size : full;
  // Puts the pivot at the local origin: a pivot of 0.5 on a width of 4 starts at -2.
  float left = -s->pivot.x * drawn.x, bottom = -s->pivot.y * drawn.y;
  if (!nine) {
    cells[nCells++] = {left, bottom, left + drawn.x, bottom + drawn.y, 0, 1, 1, 0};
  } else {
    float ppu = s->pixelsPerUnit;
    // Borders are stored as left, bottom, right, top in sprite pixels and become world units here:
    // 20 pixels at 100 per unit are 0.2.
    float bl = s->border[0] / ppu, bb = s->border[1] / ppu, br = s->border[2] / ppu, bt = s->border[3] / ppu;
    // Borders shrink together when the drawn size is smaller than both of them.
    if (bl + br > drawn.x && bl + br > 0) {
      // Two borders of 2 units in a width of 1 give k = 0.25, so each becomes 0.5 and nothing
      // remains for the middle.
      float k = drawn.x / (bl + br);
      bl *= k;
      br *= k;
    }
    if (bb + bt > drawn.y && bb + bt > 0) {
      float k = drawn.y / (bb + bt);
      bb *= k;
      bt *= k;
    }
    // Four cut lines per axis make a 3 by 3 grid in which only the middle column and row stretch.
    // The texture cuts stay at the full border even when the drawn border was shrunk. In vs, 1 is
    // the bottom of the picture. Cells without area, from a zero border or a squeezed middle, are
    // left out below.
    float xs[4] = {left, left + bl, left + drawn.x - br, left + drawn.x};
    float ys[4] = {bottom, bottom + bb, bottom + drawn.y - bt, bottom + drawn.y};
    float us[4] = {0, s->border[0] / float(s->width), 1 - s->border[2] / float(s->width), 1};
    float vs[4] = {1, 1 - s->border[1] / float(s->height), s->border[3] / float(s->height), 0};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          cells[nCells++] = {xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]};
  }

  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  size_t firstPoly = polys_.size();
  for (int k = 0; k < nCells; ++k) {
    const Cell& e = cells[k];
    Poly p;
    const float lx[4] = {e.x0, e.x1, e.x1, e.x0}, ly[4] = {e.y0, e.y0, e.y1, e.y1};
    const float lu[4] = {e.u0, e.u1, e.u1, e.u0}, lv[4] = {e.v0, e.v0, e.v1, e.v1};
    for (int i = 0; i < 4; ++i) {
      // Mirrors about the pivot; the texture coordinates stay with their corners, so the picture
      // turns over as well.
      float x = flip ? -lx[i] : lx[i];
      Vec2 t = view_.ToTarget(m.MultiplyPoint({x, ly[i], 0}));
      minX = std::min(minX, t.x), maxX = std::max(maxX, t.x);
      minY = std::min(minY, t.y), maxY = std::max(maxY, t.y);
      p.Add({t, {lu[i], lv[i]}, color});
    }
    polys_.push_back(p);
  }
  // Nothing of the sprite reaches the view. Its polygons are taken back so that none stay in
  // polys_ without an item.
  if (maxX < view_.x || minX > view_.x + view_.w || maxY < view_.y || minY > view_.y + view_.h) {
    polys_.resize(firstPoly);
    return;
  }
  Item& it = NewItem(c, layer, order);
  it.firstPoly = static_cast<uint32_t>(firstPoly);
  it.polyCount = static_cast<uint32_t>(polys_.size() - firstPoly);
  it.mask = mask;
  it.cmd.sprite = s;
  it.cmd.rasterScale = raster;
}

// Splits the polygon into a fan around its first vertex: 4 corners give 2 triangles, or 6
// vertices. With asNew false, cmd is ignored and the triangles join the last command, so there
// must be one.
void SceneCollector::EmitPoly(const Poly& p, DrawCommand cmd, bool asNew) {
  if (p.n < 3) return;
  if (asNew) {
    cmd.first = static_cast<uint32_t>(out_.vertices.size());
    cmd.count = 0;
    out_.commands.push_back(std::move(cmd));
  }
  DrawCommand& c = out_.commands.back();
  for (int i = 1; i + 1 < p.n; ++i) {
    out_.vertices.push_back(p.v[0]);
    out_.vertices.push_back(p.v[i]);
    out_.vertices.push_back(p.v[i + 1]);
  }
  // Right only while the last command's vertices are the end of the list, which is why an older
  // command cannot be extended.
  c.count = static_cast<uint32_t>(out_.vertices.size()) - c.first;
}

void SceneCollector::EmitScene() {
  // Integer keys only: orders in the tens of thousands must not lose precision.
  std::vector<uint32_t> idx(items_.size());
  for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // No two items share a seq, so the order is fully determined and an unstable sort is enough.
  std::sort(idx.begin(), idx.end(), [this](uint32_t a, uint32_t b) {
    const Item &x = items_[a], &y = items_[b];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    return x.seq < y.seq;
  });
  std::vector<Poly> pieces;
  for (uint32_t i : idx) {
    Item& it = items_[i];
    // Moves the command out of the item, so the items can be emitted only once.
    DrawCommand cmd = std::move(it.cmd);
    cmd.clip = view_.Clip();
    cmd.first = static_cast<uint32_t>(out_.vertices.size());
    // Added without vertices; the EmitPoly calls below extend it, so one item stays one command
    // however many pieces masking makes.
    out_.commands.push_back(std::move(cmd));
    for (uint32_t k = 0; k < it.polyCount; ++k) {
      const Poly& p = polys_[it.firstPoly + k];
      if (it.mask == MaskInteraction::None) {
        EmitPoly(p, {}, false);
      } else if (it.mask == MaskInteraction::VisibleInsideMask) {
        // Each mask contributes its own part of the polygon; in a scene without masks nothing is
        // drawn.
        for (const MaskShape& m : masks_) {
          Poly part;
          Intersect(p, m, part);
          EmitPoly(part, {}, false);
        }
      } else {
        // Starts with the whole polygon and lets each mask cut the pieces the previous ones left.
        // Without masks the polygon is drawn whole.
        pieces.assign(1, p);
        for (const MaskShape& m : masks_) {
          std::vector<Poly> next;
          for (const Poly& q : pieces) Subtract(q, m, next);
          pieces = std::move(next);
        }
        for (const Poly& q : pieces) EmitPoly(q, {}, false);
      }
    }
    // An item hidden completely by masking added no vertices, so its command can be removed
    // without leaving a gap.
    if (out_.commands.back().count == 0) out_.commands.pop_back();
  }
}

namespace {
const char* kAlignNames[] = {"left", "center", "right"};
}  // namespace

// Emits images and text as the walk meets them, canvas after canvas, so painting follows the
// hierarchy. These commands are not sorted afterwards; their layer only records the canvas order.
void SceneCollector::Interface() {
  std::vector<UiCanvas*> canvases = RootCanvasesInOrder(world_);
  float sh = float(world_.screen.height);
  for (UiCanvas* canvas : canvases) {
    float k = canvas->scale();
    canvas->sceneObject().ForEachInHierarchy(
        [&](SceneObject& o) {
          UiRect* rect = o.GetComponent<UiRect>();
          if (!rect) return;
          float x, y, w, h;
          rect->ScreenRect(x, y, w, h);
          // From y up to y down: on a screen 600 high, a rectangle at y = 50 with height 100
          // starts at 450.
          y = sh - (y + h);
          for (const auto& cp : o.components()) {
            if (!cp->IsActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<UiImage*>(cp.get())) {
              Color c = img->color;
              if (auto* b = o.GetComponent<UiButton>(); b && b->isPressed() && b->IsActiveAndEnabled())
                c = {c.r * b->pressedTint.r, c.g * b->pressedTint.g, c.b * b->pressedTint.b, c.a * b->pressedTint.a};
              if (c.a <= 0) continue;
              float dx = x, dy = y, dw = w, dh = h;
              if (img->preserveAspect && img->sprite && img->sprite->width > 0 && img->sprite->height > 0) {
                float a = float(img->sprite->width) / float(img->sprite->height);
                // Fits the picture into the rectangle and centres it. A 200x100 picture in a
                // 100x100 box keeps the width, gets height 50 and moves down by 25.
                if (dw / std::max(dh, 1e-6f) > a) {
                  dw = dh * a;
                  dx = x + (w - dw) * 0.5f;
                } else {
                  dh = dw / a;
                  dy = y + (h - dh) * 0.5f;
                }
              }
              float u1 = 1;
              // Cuts the quad and its texture at the same fraction, so a partly filled bar is
              // cropped, not squeezed. An empty one is skipped, which also keeps u1 from being
              // zero in the division below.
              if (img->fill == UiFill::Horizontal) {
                u1 = Clamp01(img->fillAmount);
                dw *= u1;
                if (dw <= 0) continue;
              }
              // Dividing by u1 gives the scale of the uncropped picture: 50 pixels drawn at a fill
              // of 0.25 from a sprite 100 wide is 2.
              float raster = img->sprite ? dw / (u1 * float(std::max(img->sprite->width, 1))) : 1;
              DrawCommand cmd = MakeCommand(img->sprite, BuiltinTexture::White, raster, img);
              cmd.layer = canvas->sortingOrder;
              Poly quad = Rect(dx, dy, dw, dh, c, 0, 0, u1, 1);
              if (float degrees = rect->ScreenAngle(); std::fmod(degrees, 360.0f) != 0) {
                // Counter-clockwise on the screen, whose y runs down here.
                float a = degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
                // Turns about the centre of the whole rectangle, not of the fitted or cropped
                // quad, so a partly filled bar stays in line with its frame. At 90 degrees a point
                // 10 to the right of the centre moves to 10 above it.
                float cx = x + w * 0.5f, cy = y + h * 0.5f;
                for (int i = 0; i < quad.n; ++i) {
                  Vec2 d = quad.v[i].position - Vec2{cx, cy};
                  quad.v[i].position = {cx + d.x * cs + d.y * sn, cy - d.x * sn + d.y * cs};
                }
              }
              EmitPoly(quad, std::move(cmd), true);
            } else if (auto* txt = dynamic_cast<UiText*>(cp.get())) {
              if (txt->text.empty() || txt->color.a <= 0) continue;
              DrawCommand cmd;
              cmd.kind = DrawCommand::Kind::Text;
              cmd.text = txt->text;
              cmd.fontPixels = txt->fontSize * k;
              // Names other than left and right are centred.
              cmd.align = txt->alignment == kAlignNames[0] ? -1 : txt->alignment == kAlignNames[2] ? 1 : 0;
              cmd.box[0] = x, cmd.box[1] = y, cmd.box[2] = w, cmd.box[3] = h;
              cmd.color = txt->color;
              cmd.source = txt;
              cmd.layer = canvas->sortingOrder;
              cmd.first = static_cast<uint32_t>(out_.vertices.size());
              out_.commands.push_back(std::move(cmd));
            }
          }
        },
        false);
  }
}

// The drawers fill one shared overlay in the order the walk found them, and their pieces are
// sorted together.
void SceneCollector::OverlayPass() {
  Overlay overlay(world_.screen.width, world_.screen.height);
  for (OverlayDrawer* d : drawers_) d->OnOverlay(overlay);
  std::vector<const Overlay::Item*> items;
  for (const auto& i : overlay.items()) items.push_back(&i);
  // Larger depths are painted first, so the smallest ends up on top. The stable sort keeps pieces
  // of equal depth in the order they were added.
  std::stable_sort(items.begin(), items.end(),
                   [](const Overlay::Item* a, const Overlay::Item* b) { return a->depth > b->depth; });
  for (const Overlay::Item* i : items) {
    if (i->color.a <= 0) continue;
    float raster = i->sprite ? i->w / float(std::max(i->sprite->width, 1)) : 1;
    DrawCommand cmd = MakeCommand(i->sprite, BuiltinTexture::White, raster, nullptr);
    cmd.order = i->depth;
    EmitPoly(Rect(i->x, i->y, i->w, i->h, i->color), std::move(cmd), true);
  }
}

void SceneCollector::Segment(Vec2 a, Vec2 b, float width, Color c, const Component* src) {
  Vec2 d = b - a;
  float len = d.Length();
  // Two equal points have no direction, and the next line would divide by zero.
  if (len <= 0) return;
  // Half the width, at right angles to the line: from (0,0) to (10,0) with width 2 it is (0,1).
  Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
  Poly p;
  p.Add({a + n, {0, 0}, c});
  p.Add({b + n, {1, 0}, c});
  p.Add({b - n, {1, 1}, c});
  p.Add({a - n, {0, 1}, c});
  // Consecutive untextured segments of one source share a command, so an outline is one command
  // instead of one per edge. Colour is stored per vertex, so it need not match.
  bool same = !out_.commands.empty() && out_.commands.back().source == src &&
              out_.commands.back().kind == DrawCommand::Kind::Triangles && !out_.commands.back().sprite;
  EmitPoly(p, MakeCommand(nullptr, BuiltinTexture::White, 1, src), !same);
}

void SceneCollector::Debug() {
  const Color solid{0.1f, 0.9f, 0.3f, 0.9f}, trigger{1, 0.85f, 0.1f, 0.9f};
  for (const HitShape* s : shapes_) {
    const Mat4& m = s->sceneObject().localToWorld();
    std::vector<Vec2> outline;
    Vec2 o = s->offset;
    if (s->shape == ShapeKind::Box) {
      Vec2 h = s->size * 0.5f;
      for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) outline.push_back(o + c);
    } else if (s->shape == ShapeKind::Circle) {
      // 24 points, 15 degrees apart. They go through the object's matrix below, so an unevenly
      // scaled circle shows as an ellipse.
      for (int i = 0; i < 24; ++i) {
        float a = float(i) / 24 * 2 * kPi;
        outline.push_back(o + Vec2{std::cos(a) * s->radius, std::sin(a) * s->radius});
      }
    } else {
      for (Vec2 p : s->points) outline.push_back(o + p);
    }
    for (Vec2& p : outline) p = view_.ToTarget(m.MultiplyPoint({p.x, p.y, 0}));
    // The modulo joins the last point to the first, which closes the outline; a single point draws
    // nothing.
    for (size_t i = 0; i < outline.size() && outline.size() > 1; ++i)
      Segment(outline[i], outline[(i + 1) % outline.size()], 2, s->isTrigger ? trigger : solid, s);
  }
  std::vector<DebugMarker> markers;
  DebugMarkerSources().Invoke(world_, markers);
  for (const DebugMarker& mk : markers) {
    Vec2 p = view_.ToTarget(mk.position);
    Segment(p + Vec2{-6, -6}, p + Vec2{6, 6}, 2, mk.color, nullptr);
    Segment(p + Vec2{-6, 6}, p + Vec2{6, -6}, 2, mk.color, nullptr);
    if (!mk.label.empty()) {
      DrawCommand cmd;
      cmd.kind = DrawCommand::Kind::Text;
      cmd.text = mk.label;
      cmd.fontPixels = 13;
      cmd.align = -1;
      cmd.box[0] = p.x + 8, cmd.box[1] = p.y - 8, cmd.box[2] = 200, cmd.box[3] = 16;
      cmd.color = mk.color;
      out_.commands.push_back(std::move(cmd));
    }
  }
  for (const SpriteView* v : sprites_) {
    // Masks are gathered with the other sprites but are never painted, so they get no number.
    if (v->isMask) continue;
    Bounds b = v->bounds();
    Vec2 p = view_.ToTarget({b.center.x, b.max().y, 0});
    // A dark plate under the number keeps it readable on any picture.
    float w = 8.0f * float(std::to_string(v->sortingOrder).size()) + 8;
    EmitPoly(Rect(p.x - w * 0.5f, p.y, w, 16, {0.1f, 0.1f, 0.15f, 0.7f}),
             MakeCommand(nullptr, BuiltinTexture::White, 1, v), true);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = std::to_string(v->sortingOrder);
    cmd.fontPixels = 13;
    // Centred on the same x as the plate and equally high, so the default centre alignment puts
    // the number in its middle.
    cmd.box[0] = p.x - 40, cmd.box[1] = p.y, cmd.box[2] = 80, cmd.box[3] = 16;
    cmd.color = {1, 1, 1, 1};
    cmd.source = v;
    out_.commands.push_back(std::move(cmd));
  }
}

void CollectFrame(World& world, DrawList& out, const FrameOptions& options) {
  out.Clear();
  out.width = world.screen.width;
  out.height = world.screen.height;
  // Shows wherever the camera's view does not cover the target, since the background fills only
  // the view.
  out.clearColor = {0, 0, 0, 1};
  SceneCollector c(world, out);
  if (Camera* cam = Camera::Main(world)) {
    ViewMap view = MakeView(*cam, out.width, out.height);
    c.Background(view, cam->backgroundColor);
    c.Scene(&view, true, options.debugOverlay);
  } else {
    // Without a main camera the interface and the overlay are still drawn.
    c.Scene(nullptr, true, false);
  }
  c.Interface();
  c.OverlayPass();
  if (options.debugOverlay) c.Debug();
}

// Uses the given size instead of the world's screen, so a camera can be drawn at another
// resolution. Interface, overlay and debug shapes are left out.
void CollectCamera(World& world, const Camera& camera, int width, int height, DrawList& out) {
  out.Clear();
  out.width = width;
  out.height = height;
  // Unlike in CollectFrame, the area outside the view takes the camera's own colour.
  out.clearColor = camera.backgroundColor;
  SceneCollector c(world, out);
  ViewMap view = MakeView(camera, width, height);
  c.Background(view, camera.backgroundColor);
  c.Scene(&view, false, false);
}

}  // namespace ph
