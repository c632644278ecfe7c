/*
 * Keeps a Box2D world in step with scene objects and answers overlap, ray and contact questions
 * from it. Shapes that are added, moved or changed wait in a dirty list, which is worked off
 * before a query or a step: fixtures are rebuilt if scale, skew, geometry or body changed, then
 * the Box2D body is placed. A step syncs, simulates, writes body poses back to the objects, syncs
 * again, then compares overlaps of the moved shapes with their known partners and calls the
 * components. A shape hangs on the Body2D of its object if that has a Box2D body, otherwise on a
 * static body of its own.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

// World -------------------------------------------------------------------------------------------------------

namespace {
// Stands in for an infinite ray length, because Box2D needs a finite end point.
constexpr float kLongRay = 100000.0f;
HitShape* ShapeOf(b2Fixture* f) { return reinterpret_cast<HitShape*>(f->GetUserData().pointer); }
// Bit n of the mask stands for layer n: mask 8 (binary 1000) accepts layer 3, since 8 >> 3 is 1,
// and rejects layer 2.
bool LayerIn(const HitShape& s, int mask) { return (mask >> s.sceneObject().layer) & 1; }
}  // namespace

struct PhysicsImpl {
  b2World world{b2Vec2(0, -9.81f)};
  // Shapes waiting for SyncShape. The queued_ flag of a shape prevents double entries and marks
  // stale ones: an entry whose shape has queued_ off is skipped.
  std::vector<Ref<HitShape>> dirty;
  size_t shapeCount = 0;
  // Shapes synced since the last contact pass, whether by a step or by a query in between; Step
  // checks their contacts.
  std::vector<Ref<HitShape>> movedThisStep;
  struct ContactEvent {
    // References and not bare pointers, because a callback for one event may destroy a shape that
    // a later event names.
    Ref<HitShape> a, b;
    bool trigger;
    bool begin;
  };
  std::vector<ContactEvent> events;
  std::vector<Body2D*> bodies;

  void Rebuild(HitShape& s);
  void SyncShape(HitShape& s);
  void SyncAll();
  void DestroyFixtures(HitShape& s);
  void UpdateContacts(HitShape& s);
  void EndContacts(HitShape& s);
  std::vector<HitShape*> Touching(HitShape& s);
};

// Must run while body_ is still the body that owns the fixtures, so callers change or clear body_
// afterwards.
void PhysicsImpl::DestroyFixtures(HitShape& s) {
  for (b2Fixture* f : s.fixtures_)
    if (s.body_) s.body_->DestroyFixture(f);
  s.fixtures_.clear();
}

namespace {
// One convex piece of a shape's outline in body space.
struct Piece {
  bool circle = false;
  b2Vec2 centre{0, 0};
  float radius = 0;
  std::vector<b2Vec2> points;
};

// Both limits are needed: a box of 0.01 by 5 has an area of 0.05, well above 1e-4, but with
// Box2D's default slop of 0.005 its width is under 4 * 0.005 = 0.02, so it is refused.
bool Usable(const std::vector<b2Vec2>& pts) {
  // Degenerate outlines (a shape scaled to nothing) have no fixture and are never found; neither have
  // outlines scaled past any place in the game, whose area Box2D cannot compute.
  if (pts.size() < 3) return false;
  for (const b2Vec2& p : pts)
    if (!IsUsablePoint(Vec2{p.x, p.y})) return false;
  // The shoelace sum is twice the signed area: the corners (0,0), (1,0), (1,1), (0,1) add up to 2,
  // an area of 1. The sign depends on the winding, which a mirrored scale reverses, hence the fabs
  // below.
  float area = 0;
  b2AABB box{pts[0], pts[0]};
  for (size_t i = 0; i < pts.size(); ++i) {
    const b2Vec2& p = pts[i];
    const b2Vec2& q = pts[(i + 1) % pts.size()];
    area += p.x * q.y - q.x * p.y;
    box.lowerBound = b2Min(box.lowerBound, p);
    box.upperBound = b2Max(box.upperBound, p);
  }
  b2Vec2 extent = box.upperBound - box.lowerBound;
  return std::fabs(area) * 0.5f >= 1e-4f && extent.x >= 4 * b2_linearSlop && extent.y >= 4 * b2_linearSlop;
}

// L is a 2x2 matrix stored by columns: (L[0], L[1]) is where the x axis goes and (L[2], L[3]) the
// y axis. Pieces that are not usable are dropped, so the result may be empty.
std::vector<Piece> Outline(const HitShape& s, const float L[4]) {
  auto tf = [&](Vec2 p) { return b2Vec2(L[0] * p.x + L[2] * p.y, L[1] * p.x + L[3] * p.y); };
  std::vector<Piece> out;
  auto polygon = [&](std::vector<b2Vec2> pts) {
    if (!Usable(pts)) return;
    Piece piece;
    piece.points = std::move(pts);
    out.push_back(std::move(piece));
  };
  if (s.shape == ShapeKind::Circle) {
    // Box2D has no ellipses, so the larger axis scale sets the radius: radius 0.5 under a scale of
    // 2 by 3 becomes 1.5.
    float sx = std::sqrt(L[0] * L[0] + L[1] * L[1]);
    float sy = std::sqrt(L[2] * L[2] + L[3] * L[3]);
    float r = s.radius * std::max(sx, sy);
    b2Vec2 centre = tf(s.offset);
    if (r > 1e-5f && r <= kFarthestCoordinate && IsUsablePoint(Vec2{centre.x, centre.y})) {
      Piece piece;
      piece.circle = true;
      piece.centre = centre;
      piece.radius = r;
      out.push_back(piece);
    }
  } else if (s.shape == ShapeKind::Box) {
    Vec2 h{s.size.x * 0.5f, s.size.y * 0.5f};
    polygon({tf({s.offset.x - h.x, s.offset.y - h.y}), tf({s.offset.x + h.x, s.offset.y - h.y}),
             tf({s.offset.x + h.x, s.offset.y + h.y}), tf({s.offset.x - h.x, s.offset.y + h.y})});
  } else {
    std::vector<b2Vec2> pts;
    for (Vec2 p : s.points) pts.push_back(tf({p.x + s.offset.x, p.y + s.offset.y}));
    if (pts.size() <= b2_maxPolygonVertices) {
      polygon(pts);
    } else {
      // More corners than one Box2D polygon can hold: a fan of triangles around the average
      // corner, one per edge, so 10 corners give up to 10 pieces.
      b2Vec2 centre(0, 0);
      for (auto& p : pts) centre += p;
      centre *= 1.0f / static_cast<float>(pts.size());
      for (size_t i = 0; i < pts.size(); ++i) polygon({centre, pts[i], pts[(i + 1) % pts.size()]});
    }
  }
  return out;
}

// Splits the matrix into a rotation and what is left of it. For an object turned by 90 degrees and
// scaled 2 by 3, the x axis is (0, 2) and the y axis (-3, 0); the angle comes out as 90 degrees
// and L as (2, 0, 0, 3), the bare scale.
void ShapeTransform(const Mat4& m, float& angle, float L[4]) {
  angle = std::atan2(m.m[1], m.m[0]);
  // With the x axis scaled to nothing the angle has to come from the y axis, which a rotation
  // sends to (-sin, cos).
  if (m.m[0] == 0 && m.m[1] == 0) angle = std::atan2(-m.m[4], m.m[5]);
  float c = std::cos(-angle), sn = std::sin(-angle);
  // L = R(-angle) * the projected linear part: the body carries the angle, the fixtures the rest.
  L[0] = c * m.m[0] - sn * m.m[1];
  L[1] = sn * m.m[0] + c * m.m[1];
  L[2] = c * m.m[4] - sn * m.m[5];
  L[3] = sn * m.m[4] + c * m.m[5];
}

// Whether Box2D may be given this transform: a position within the game's reach and a real angle.
bool UsableTransform(const Mat4& m) {
  return IsUsablePoint(Vec2{m.m[12], m.m[13]}) && std::isfinite(std::atan2(m.m[1], m.m[0])) && std::isfinite(m.m[4]) &&
         std::isfinite(m.m[5]);
}
}  // namespace

// Builds the fixtures for the shape's current scale and skew; the body carries position and angle. When
// only the size changed, the existing fixtures are reshaped in place.
void PhysicsImpl::Rebuild(HitShape& s) {
  SceneObject& o = s.sceneObject();
  Body2D* rb = o.body2D_;
  b2Body* body = rb && rb->body_ ? rb->body_ : nullptr;
  if (!body) {
    if (!s.ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;  // moved only by its object; never simulated
      s.ownBody_ = world.CreateBody(&def);
    }
    body = s.ownBody_;
  }
  // The fixtures go before body_ is overwritten, since they can be destroyed only through their
  // old body. A static body of the shape's own is dropped once a Body2D takes over.
  if (body != s.body_) {
    DestroyFixtures(s);
    if (s.ownBody_ && body != s.ownBody_) {
      world.DestroyBody(s.ownBody_);
      s.ownBody_ = nullptr;
    }
    s.body_ = body;
  }

  float angle;
  ShapeTransform(o.localToWorld(), angle, s.linear_);
  std::vector<Piece> pieces = Outline(s, s.linear_);

  // Reshaping in place relies on fixtures_ being in the same order as the pieces. Dirty geometry
  // always takes the other branch, because the sensor flag is given to a fixture when it is
  // created.
  bool sameKinds = !s.geometryDirty_ && pieces.size() == s.fixtures_.size();
  for (size_t i = 0; sameKinds && i < pieces.size(); ++i) {
    b2Shape::Type t = s.fixtures_[i]->GetType();
    sameKinds = pieces[i].circle ? t == b2Shape::e_circle : t == b2Shape::e_polygon;
  }
  if (sameKinds) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      // Writing into the shape does not tell Box2D's broad phase; the SetTransform that SyncShape
      // calls right after Rebuild does.
      b2Shape* shape = s.fixtures_[i]->GetShape();
      if (pieces[i].circle) {
        auto* c = static_cast<b2CircleShape*>(shape);
        c->m_p = pieces[i].centre;
        c->m_radius = pieces[i].radius;
      } else {
        static_cast<b2PolygonShape*>(shape)->Set(pieces[i].points.data(), static_cast<int32>(pieces[i].points.size()));
      }
    }
    // CreateFixture updates the mass by itself, but an edit in place does not, and with density 1
    // the mass follows the area.
    if (body->GetType() == b2_dynamicBody) body->ResetMassData();
  } else {
    DestroyFixtures(s);
    b2FixtureDef fd;
    fd.isSensor = s.isTrigger;
    fd.density = 1;
    // ShapeOf reads this back, so the fixtures must be gone before the shape is.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    for (const Piece& piece : pieces) {
      // These can be locals because CreateFixture copies the shape it is given.
      b2CircleShape circle;
      b2PolygonShape poly;
      if (piece.circle) {
        circle.m_p = piece.centre;
        circle.m_radius = piece.radius;
        fd.shape = &circle;
      } else {
        poly.Set(piece.points.data(), static_cast<int32>(piece.points.size()));
        fd.shape = &poly;
      }
      s.fixtures_.push_back(body->CreateFixture(&fd));
    }
  }
  // Cleared even if no piece was usable, so a shape scaled to nothing is not rebuilt at each move,
  // only when its scale or skew changes.
  s.geometryDirty_ = false;
}

// Brings one shape's fixtures and body in line with its object and notes it for the next contact
// pass.
void PhysicsImpl::SyncShape(HitShape& s) {
  // Cleared ahead of the early returns: MarkMoved passes over queued shapes, so one that is out of
  // reach could otherwise never be queued again.
  s.queued_ = false;
  if (!s.inWorld_) return;
  SceneObject& o = s.sceneObject();
  const Mat4& m = o.localToWorld();
  if (!UsableTransform(m)) {
    // Moved out of reach (or to no number at all): the shape leaves Box2D until its object comes back.
    if (!s.outOfReach_)
      LogWarning(o.Path() + ": position " + ToString(Vec2{m.m[12], m.m[13]}) +
                 " is out of reach; its shape is left out of physics until it comes back");
    // Keeps the warning to one per departure; it is reset when the transform is usable again.
    s.outOfReach_ = true;
    DestroyFixtures(s);
    // Without this a shape that comes back with the same scale would skip Rebuild and stay without
    // fixtures.
    s.geometryDirty_ = true;
    return;
  }
  s.outOfReach_ = false;
  float angle, L[4];
  ShapeTransform(m, angle, L);
  // Turning an object leaves L the same but for rounding, which the tolerance absorbs, so rotation
  // alone does not cause a rebuild.
  bool linearChanged = false;
  for (int i = 0; i < 4; ++i)
    if (std::fabs(L[i] - s.linear_[i]) > 1e-6f) linearChanged = true;
  Body2D* rb = o.body2D_;
  b2Body* wanted = rb && rb->body_ ? rb->body_ : s.ownBody_;
  if (s.geometryDirty_ || linearChanged || !s.body_ || wanted != s.body_) Rebuild(s);
  // Has to follow Rebuild, which may have replaced body_. It also refreshes the broad-phase boxes
  // of fixtures reshaped in place; without it queries would look in the old area.
  if (s.body_) s.body_->SetTransform(b2Vec2(m.m[12], m.m[13]), angle);
  if (!s.movedThisStep_) {
    s.movedThisStep_ = true;
    movedThisStep.push_back(&s);
  }
}

void PhysicsImpl::SyncAll() {
  // A shape that was removed and added again can be listed twice; the first entry clears queued_
  // and the second is passed over.
  for (size_t i = 0; i < dirty.size(); ++i)
    if (HitShape* s = dirty[i].get(); s && s->queued_) SyncShape(*s);
  dirty.clear();
}

// Finds the shapes that overlap s now: the broad phase proposes fixtures by bounding box, then
// b2TestOverlap decides on the real outlines. Needs synced shapes, as it reads the Box2D
// transforms.
std::vector<HitShape*> PhysicsImpl::Touching(HitShape& s) {
  std::vector<HitShape*> out;
  if (s.fixtures_.empty()) return out;
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } q;
  // Circles and polygons have a single child, so index 0 covers the whole fixture.
  for (b2Fixture* f : s.fixtures_) world.QueryAABB(&q, f->GetAABB(0));
  for (b2Fixture* other : q.found) {
    HitShape* o = ShapeOf(other);
    // A shape made of several pieces turns up once per piece but is reported once.
    if (o == &s || std::find(out.begin(), out.end(), o) != out.end()) continue;
    SceneObject& a = s.sceneObject();
    SceneObject& b = o->sceneObject();
    // Shapes of one object, or of an object and its ancestor, do not count as touching, so the
    // parts of a compound object raise no contacts among themselves.
    if (&a == &b || a.IsChildOf(&b) || b.IsChildOf(&a)) continue;
    for (b2Fixture* mine : s.fixtures_) {
      if (b2TestOverlap(mine->GetShape(), 0, other->GetShape(), 0, s.body_->GetTransform(), o->body_->GetTransform())) {
        out.push_back(o);
        break;
      }
    }
  }
  // The broad phase returns fixtures in no useful order; sorting keeps the order of contact events
  // repeatable.
  std::sort(out.begin(), out.end(), [](HitShape* x, HitShape* y) { return x->order() < y->order(); });
  return out;
}

namespace {
// Fills the gap with the last element, so the order of the list is not kept. A shape that is not
// in the list is ignored.
void Unlink(std::vector<HitShape*>& v, HitShape* s) {
  auto it = std::find(v.begin(), v.end(), s);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}
}  // namespace

// Turns the difference between the present overlaps and partners_ into begin and end events. The
// partner lists are kept symmetric: if A and B both moved into each other, A's pass links both and
// records one event, and B's pass finds A already there and records none.
void PhysicsImpl::UpdateContacts(HitShape& s) {
  auto now = Touching(s);
  for (HitShape* o : now)
    if (std::find(s.partners_.begin(), s.partners_.end(), o) == s.partners_.end()) {
      s.partners_.push_back(o);
      o->partners_.push_back(&s);
      events.push_back({&s, o, s.isTrigger || o->isTrigger, true});
    }
  for (size_t i = 0; i < s.partners_.size();) {
    HitShape* o = s.partners_[i];
    if (std::find(now.begin(), now.end(), o) == now.end()) {
      // The last partner moves into slot i, so i stays put to test it next: [X, Y, Z] without X
      // becomes [Z, Y], and Z is checked at 0.
      s.partners_[i] = s.partners_.back();
      s.partners_.pop_back();
      Unlink(o->partners_, &s);
      events.push_back({&s, o, s.isTrigger || o->isTrigger, false});
    } else {
      ++i;
    }
  }
}

// Records the end of all contacts of a shape that leaves the world. The events wait for the next
// delivery in Step and are dropped there if either shape is gone by then.
void PhysicsImpl::EndContacts(HitShape& s) {
  for (HitShape* o : s.partners_) {
    Unlink(o->partners_, &s);
    events.push_back({&s, o, s.isTrigger || o->isTrigger, false});
  }
  s.partners_.clear();
}

// As the world's shape tracker this object hears of moved objects through ShapesMoved, which leads
// to MarkMoved.
Physics2D::Physics2D(World& world) : world_(world), impl_(std::make_unique<PhysicsImpl>()) {
  world.SetShapeTracker(this);
}
// Defined here because the unique_ptr needs the complete PhysicsImpl to delete it.
Physics2D::~Physics2D() = default;

// Creates nothing in Box2D yet; the first sync does, so several changes before it cost one build.
void Physics2D::Add(HitShape& s) {
  if (s.inWorld_) return;
  s.inWorld_ = true;
  s.geometryDirty_ = true;
  ++impl_->shapeCount;
  if (!s.queued_) {
    s.queued_ = true;
    impl_->dirty.push_back(&s);
  }
}

// Takes effect at once, unlike Add, so that no fixture keeps pointing at the shape. On a Body2D
// only the fixtures go and the body stays.
void Physics2D::Remove(HitShape& s) {
  if (!s.inWorld_) return;
  s.inWorld_ = false;
  impl_->DestroyFixtures(s);
  if (s.ownBody_) {
    impl_->world.DestroyBody(s.ownBody_);
    s.ownBody_ = nullptr;
  }
  s.body_ = nullptr;
  --impl_->shapeCount;
  s.queued_ = false;  // its entries in the dirty and moved lists are skipped
  s.movedThisStep_ = false;
  impl_->EndContacts(s);
}

// Only queues, so an object moved many times between two syncs is synced once.
void Physics2D::MarkMoved(SceneObject& o) {
  for (HitShape* s : o.shapes_)
    if (s->inWorld_ && !s->queued_) {
      s->queued_ = true;
      impl_->dirty.push_back(s);
    }
}

// Called after a Body2D has come or gone. The shapes let go of their body here, and the next sync
// attaches them to the one that now applies.
void Physics2D::BodyChanged(SceneObject& o) {
  for (HitShape* s : o.shapes_)
    if (s->inWorld_) {
      impl_->DestroyFixtures(*s);
      s->body_ = nullptr;
      s->geometryDirty_ = true;
      if (!s->queued_) {
        s->queued_ = true;
        impl_->dirty.push_back(s);
      }
    }
}

void Physics2D::Sync() { impl_->SyncAll(); }
size_t Physics2D::ShapeCount() const { return impl_->shapeCount; }

std::vector<HitShape*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int mask) {
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!IsUsablePoint(center) || !(radius <= kFarthestCoordinate)) return {};
  // A negative radius acts as 0, which the test circle below raises to 1e-6.
  radius = std::max(radius, 0.0f);
  Sync();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } q;
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  impl_->world.QueryAABB(&q, box);
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-6f);
  b2Transform xf;
  xf.Set(b2Vec2(center.x, center.y), 0);
  std::vector<HitShape*> out;
  for (b2Fixture* f : q.found) {
    HitShape* s = ShapeOf(f);
    if (!LayerIn(*s, mask) || std::find(out.begin(), out.end(), s) != out.end()) continue;
    // Fixtures are not filtered by sensor flag, so trigger shapes are found as well.
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.push_back(s);
  }
  std::sort(out.begin(), out.end(), [](HitShape* a, HitShape* b) { return a->order() < b->order(); });
  return out;
}

std::vector<HitShape*> Physics2D::OverlapPointAll(Vec2 p, int mask) {
  if (!IsUsablePoint(p)) return {};
  Sync();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } q;
  b2AABB box;
  // The small box only serves to pick candidates; TestPoint makes the exact decision.
  box.lowerBound = b2Vec2(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound = b2Vec2(p.x + 1e-4f, p.y + 1e-4f);
  impl_->world.QueryAABB(&q, box);
  std::vector<HitShape*> out;
  for (b2Fixture* f : q.found) {
    HitShape* s = ShapeOf(f);
    if (!LayerIn(*s, mask) || std::find(out.begin(), out.end(), s) != out.end()) continue;
    if (f->TestPoint(b2Vec2(p.x, p.y))) out.push_back(s);
  }
  std::sort(out.begin(), out.end(), [](HitShape* a, HitShape* b) { return a->order() < b->order(); });
  return out;
}

std::vector<RaycastHit> Physics2D::RaycastAll(Vec2 origin, Vec2 dir, float distance, int mask) {
  std::vector<RaycastHit> out;
  float len = dir.Length();
  // The negated test catches a NaN length as well as a zero one.
  if (!IsUsablePoint(origin) || !(len > 0) || !std::isfinite(len)) return out;
  // With a unit direction, distance is in world units however long dir was.
  Vec2 d = dir * (1.0f / len);
  if (!std::isfinite(distance) || distance > kLongRay) distance = kLongRay;
  // Shapes the ray starts in count as hit at its origin.
  for (HitShape* s : OverlapPointAll(origin, mask)) out.push_back({s, origin, 0});
  struct Cast : b2RayCastCallback {
    // Nearest fraction per shape, as a ray can hit several pieces of one shape.
    std::map<HitShape*, float> best;
    int mask;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
      HitShape* s = ShapeOf(f);
      // To Box2D, -1 means ignore this fixture and go on, while the 1 below goes on without
      // shortening the ray, so shapes behind the first hit are reported too.
      if (!LayerIn(*s, mask)) return -1;
      auto it = best.find(s);
      if (it == best.end() || fraction < it->second) best[s] = fraction;
      return 1;
    }
  } cast;
  cast.mask = mask;
  b2Vec2 from(origin.x, origin.y), to(origin.x + d.x * distance, origin.y + d.y * distance);
  // Box2D needs a ray of some length once rounded to floats; a shorter one only finds what it starts in.
  if (distance > 0 && (to - from).LengthSquared() > 0.0f) impl_->world.RayCast(&cast, from, to);
  for (const auto& hit : cast.best) {
    HitShape* s = hit.first;
    // A ray that starts in one piece of a shape can still enter another piece of it; the hit at
    // distance 0 stands.
    if (std::any_of(out.begin(), out.end(), [s](const RaycastHit& h) { return h.shape == s; })) continue;
    // The fraction runs along the whole ray: 0.25 of a ray of length 8 is a hit at 2.
    float dist = hit.second * distance;
    out.push_back({s, origin + d * dist, dist});
  }
  // The map is ordered by address, which differs between runs, so ties need the shape order.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.shape->order() < b.shape->order();
  });
  return out;
}

void Physics2D::Step(float dt) {
  PhysicsImpl& p = *impl_;
  // Objects moved by other code since the last sync must reach Box2D before it simulates, or it
  // would start from old poses.
  p.SyncAll();
  // Box2D's own step also clears its broad-phase move buffer, which otherwise keeps growing.
  if (dt > 0) {
    // A gravity that is not finite is passed over and the last good one stays in force.
    if (std::isfinite(gravity.x) && std::isfinite(gravity.y)) p.world.SetGravity(b2Vec2(gravity.x, gravity.y));
    struct Saved {
      Body2D* body;
      b2Vec2 pos;
      float angle;
    };
    // Poses from before the step, used to undo motion on frozen axes and to tell which bodies
    // moved.
    std::vector<Saved> saved;
    for (Body2D* b : p.bodies)
      if (b->body_) saved.push_back({b, b->body_->GetPosition(), b->body_->GetAngle()});
    p.world.Step(dt, 8, 3);
    for (const Saved& s : saved) {
      Body2D* b = s.body;
      if (b->bodyType == BodyType::Static) continue;
      b2Vec2 pos = b->body_->GetPosition();
      float angle = b->body_->GetAngle();
      // Box2D cannot lock a single axis, so the step runs freely and the frozen part is put back:
      // with X frozen, a body going from (2, 5) to (2.3, 4.9) ends at (2, 4.9) with no X velocity.
      if (b->freezePositionX) pos.x = s.pos.x;
      if (b->freezePositionY) pos.y = s.pos.y;
      if (b->freezeRotation) angle = s.angle;
      b2Vec2 v = b->body_->GetLinearVelocity();
      if (b->freezePositionX) v.x = 0;
      if (b->freezePositionY) v.y = 0;
      b->body_->SetLinearVelocity(v);
      // A resting body leaves its object untouched, so its shapes are not queued for nothing.
      if (pos == s.pos && angle == s.angle) continue;
      b->body_->SetTransform(pos, angle);
      SceneObject& o = b->sceneObject();
      Vec3 wp = o.position();
      // The simulation is flat, so the object keeps its own z.
      o.SetPosition({pos.x, pos.y, wp.z});
      if (angle != s.angle) {
        Vec3 e = o.eulerAngles();
        o.SetEulerAngles({e.x, e.y, angle * kRadToDeg});
      }
    }
    // Shapes queued by the write-back are synced now, so that the contact pass sees the poses
    // after the step.
    p.SyncAll();
  }
  // Taken out of the member first: shapes synced by queries inside the callbacks below belong to
  // the next step.
  auto moved = std::move(p.movedThisStep);
  p.movedThisStep.clear();
  for (auto& r : moved)
    if (HitShape* s = r.get(); s && s->movedThisStep_) {
      s->movedThisStep_ = false;
      if (s->inWorld_) p.UpdateContacts(*s);
    }

  // Callbacks may disable shapes, which records new events; those go into the emptied list for the
  // next step and do not disturb the loop over this one.
  auto events = std::move(p.events);
  p.events.clear();
  auto deliver = [](HitShape* self, HitShape* other, bool trigger, bool begin) {
    SceneObject& o = self->sceneObject();
    Ref<HitShape> otherRef(other);
    // Size and element are read anew each time, since a callback may change the component list,
    // and otherRef is tested again because a callback may have destroyed the other shape. The end
    // of a contact without a trigger calls nothing.
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      if (!c->IsActiveAndEnabled() || !otherRef) continue;
      if (trigger)
        begin ? c->OnTriggerBegin(*other) : c->OnTriggerEnd(*other);
      else if (begin)
        c->OnCollisionBegin(*other);
    }
  };
  for (auto& e : events) {
    if (e.a && e.b) deliver(e.a.get(), e.b.get(), e.trigger, e.begin);
    // Tested again, because the first delivery may have destroyed either shape.
    if (e.a && e.b) deliver(e.b.get(), e.a.get(), e.trigger, e.begin);
  }
}

// HitShape -----------------------------------------------------------------------------------------------------

namespace {
// Numbers shapes as they are constructed, starting at 1.
uint64_t g_shapeOrder = 0;
}

PH_ENUM_NAMES(ShapeKind, {ShapeKind::Box, "Box"}, {ShapeKind::Circle, "Circle"}, {ShapeKind::Polygon, "Polygon"});
PH_ENUM_NAMES(BodyType, {BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"},
              {BodyType::Static, "Static"});

PH_DEFINE_COMPONENT(HitShape, Component, shape, offset, size, radius, points, isTrigger)

HitShape::HitShape() : order_(++g_shapeOrder) {}

// The entry in shapes_ is what lets MarkMoved and BodyChanged reach the shape while it is enabled.
void HitShape::OnEnabled() {
  sceneObject().shapes_.push_back(this);
  Physics2D::Of(world()).Add(*this);
}

void HitShape::OnDisabled() {
  auto& v = sceneObject().shapes_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  Physics2D::Of(world()).Remove(*this);
}

// To be called after a change to the shape's own fields; a sync cannot notice such a change from
// the object's transform. The object's other shapes are queued too but not rebuilt for it.
void HitShape::MarkShapeChanged() {
  geometryDirty_ = true;
  Physics2D::Of(world()).MarkMoved(sceneObject());
}

// Worked out from the fields and the object's transform without Box2D, so it needs no sync and
// also works for a disabled shape.
Bounds HitShape::bounds() const {
  const SceneObject& o = sceneObject();
  if (shape == ShapeKind::Circle) {
    Vec3 c = o.TransformPoint({offset.x, offset.y, 0});
    Vec3 s = o.lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {c, {2 * r, 2 * r, 0}};
  }
  std::vector<Vec2> pts;
  if (shape == ShapeKind::Box) {
    Vec2 h{size.x * 0.5f, size.y * 0.5f};
    pts = {{offset.x - h.x, offset.y - h.y},
           {offset.x + h.x, offset.y + h.y},
           {offset.x + h.x, offset.y - h.y},
           {offset.x - h.x, offset.y + h.y}};
  } else {
    for (Vec2 p : points) pts.push_back({p.x + offset.x, p.y + offset.y});
  }
  // A polygon without points gets a box of no size at its object's position.
  if (pts.empty()) return {o.position(), {0, 0, 0}};
  Vec3 a = o.TransformPoint({pts[0].x, pts[0].y, 0}), b = a;
  // Any corner can be the outermost once the object is turned: a unit square at 45 degrees is
  // about 1.41 wide.
  for (Vec2 p : pts) {
    Vec3 w = o.TransformPoint({p.x, p.y, 0});
    a = {std::min(a.x, w.x), std::min(a.y, w.y), std::min(a.z, w.z)};
    b = {std::max(b.x, w.x), std::max(b.y, w.y), std::max(b.z, w.z)};
  }
  return Bounds::FromMinMax(a, b);
}

bool HitShape::OverlapPoint(Vec2 p) const {
  if (!inWorld_) return false;
  // Asks for all layers, so the answer does not depend on the layer of the object.
  auto hits = Physics2D::Of(world()).OverlapPointAll(p, PhysicsLayers::kAll);
  return std::find(hits.begin(), hits.end(), this) != hits.end();
}

// Body2D -------------------------------------------------------------------------------------------------------

PH_DEFINE_COMPONENT(Body2D, Component, bodyType, gravityScale, freezePositionX, freezePositionY, freezeRotation)

void Body2D::OnEnabled() {
  PhysicsImpl& p = *Physics2D::Of(world()).impl_;
  b2BodyDef def;
  def.type = bodyType == BodyType::Dynamic     ? b2_dynamicBody
             : bodyType == BodyType::Kinematic ? b2_kinematicBody
                                               : b2_staticBody;
  const Mat4& m = sceneObject().localToWorld();
  if (UsableTransform(m)) {
    def.position = b2Vec2(m.m[12], m.m[13]);
    def.angle = std::atan2(m.m[1], m.m[0]);
  } else {
    // Its shapes stay out of physics while the object is out of reach; the body waits at the nearest place.
    def.position = b2Vec2(ClampCoordinate(m.m[12]), ClampCoordinate(m.m[13]));
    LogWarning(sceneObject().Path() + ": a body at " + ToString(Vec2{m.m[12], m.m[13]}) +
               " is out of reach; it starts at " + ToString(Vec2{def.position.x, def.position.y}));
  }
  body_ = p.world.CreateBody(&def);
  p.bodies.push_back(this);
  // The first enabled body on an object carries its shapes; a further one does not replace it.
  if (!sceneObject().body2D_) sceneObject().body2D_ = this;
  ApplySettings();
  // Velocities set while there was no Box2D body, or saved by OnDisabled, take effect here.
  body_->SetAngularVelocity(pendingAngular_);
  body_->SetLinearVelocity(b2Vec2(pendingVelocity_.x, pendingVelocity_.y));
  Physics2D::Of(world()).BodyChanged(sceneObject());
}

void Body2D::OnDisabled() {
  PhysicsImpl& p = *Physics2D::Of(world()).impl_;
  if (!body_) return;
  pendingAngular_ = body_->GetAngularVelocity();
  b2Vec2 v = body_->GetLinearVelocity();
  pendingVelocity_ = {v.x, v.y};
  if (sceneObject().body2D_ == this) sceneObject().body2D_ = nullptr;
  // Shapes leave the body before it goes.
  for (HitShape* s : sceneObject().shapes_)
    if (s->body_ == body_) {
      // Destroying a Box2D body frees its fixtures too, which would leave dead pointers in
      // fixtures_.
      p.DestroyFixtures(*s);
      s->body_ = nullptr;
    }
  p.world.DestroyBody(body_);
  body_ = nullptr;
  p.bodies.erase(std::remove(p.bodies.begin(), p.bodies.end(), this), p.bodies.end());
  // With body2D_ cleared above, the next sync puts the shapes on static bodies of their own.
  Physics2D::Of(world()).BodyChanged(sceneObject());
}

// Copies the fields to Box2D, which does not see later edits until this runs again. Step reads the
// freeze flags and the static type straight from the fields.
void Body2D::ApplySettings() {
  if (!body_) return;
  b2BodyType type = bodyType == BodyType::Dynamic     ? b2_dynamicBody
                    : bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
  if (body_->GetType() != type) body_->SetType(type);
  body_->SetGravityScale(gravityScale);
  body_->SetFixedRotation(freezeRotation);
  if (freezePositionX && freezePositionY) body_->SetLinearVelocity(b2Vec2(0, 0));
  if (freezeRotation) body_->SetAngularVelocity(0);
}

// Box2D and the pending value use radians, callers use degrees.
float Body2D::angularVelocity() const { return (body_ ? body_->GetAngularVelocity() : pendingAngular_) * kRadToDeg; }

namespace {
// Refuses NaN, infinite and too large values, so the caller keeps its former one.
bool UsableSpeed(float v, const SceneObject& o, const char* what) {
  if (std::isfinite(v) && std::fabs(v) <= kFarthestCoordinate) return true;
  LogWarning(o.Path() + ": " + what + " " + ToString(v) + " is out of reach; ignored");
  return false;
}
}  // namespace

void Body2D::SetAngularVelocity(float deg) {
  if (!UsableSpeed(deg, sceneObject(), "angular velocity")) return;
  pendingAngular_ = deg * kDegToRad;
  if (body_) body_->SetAngularVelocity(pendingAngular_);
}

Vec2 Body2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Body2D::SetVelocity(Vec2 v) {
  // Both axes are checked before anything is stored, so a bad y does not leave a new x behind.
  if (!UsableSpeed(v.x, sceneObject(), "velocity") || !UsableSpeed(v.y, sceneObject(), "velocity")) return;
  pendingVelocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Body2D::AddTorqueImpulse(float torque) {
  if (!UsableSpeed(torque, sceneObject(), "torque")) return;
  // Scaled like the angular velocity: with a rotational inertia of 1, an impulse of 90 adds 90
  // degrees per second. Without a Box2D body the impulse is lost, not kept for later.
  if (body_ && bodyType == BodyType::Dynamic) body_->ApplyAngularImpulse(torque * kDegToRad, true);
}

}  // namespace ph
