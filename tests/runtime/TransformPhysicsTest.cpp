/*
 * Exercises scene placement, 2D physics queries, contacts and camera conversion in a headless
 * world. Transform and query checks mostly read results straight after a change, because those
 * must be right within the frame. Contacts, falling bodies and out-of-reach messages are checked
 * after d.Step(), which runs the frames that produce them. Expected numbers follow from the box
 * sizes and positions each test sets up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics2D.h"
#include "platform/tween/MotionTween.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

// The tolerance absorbs float rounding from chained rotations and scales. A NaN still fails, since
// it is near nothing.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ReparentingKeepsTheWorldPlacementUnderRotatedAndScaledParents) {
  HeadlessDriver d;
  SceneObject* a = d.world.CreateObject("A");
  a->SetPosition({3, -1, 0});
  a->SetEulerAngles({0, 0, 90});
  a->SetLocalScale({2, 2, 1});
  SceneObject* b = d.world.CreateObject("B");
  b->SetPosition({-2, 5, 0});
  b->SetEulerAngles({0, 0, -30});
  b->SetLocalScale({0.5f, 0.5f, 1});
  SceneObject* item = d.world.CreateObject("Item", a);
  item->SetLocalPosition({1, 0, 0});  // 2 units along A's rotated x: world (3, 1)
  item->SetLocalScale({1, 1, 1});
  ExpectNear(item->position(), {3, 1, 0});
  ExpectNear(item->lossyScale(), {2, 2, 1});

  // Under B the same placement needs other local values: scale 2 / 0.5 = 4, rotation 90 - (-30) =
  // 120, and a position of about (12.66, -1.93).
  item->SetParent(b);  // keeps its world placement
  ExpectNear(item->position(), {3, 1, 0});
  ExpectNear(item->lossyScale(), {2, 2, 1});
  EXPECT_NEAR(item->eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(item->parent(), b);
  EXPECT_EQ(b->GetChild(0), item);

  item->SetParent(a, false);  // keeps its local values
  // The local position carried back to A is the one worked out under B, so this time the item's
  // world place changes.
  ExpectNear(item->localPosition(), b->InverseTransformPoint({3, 1, 0}));

  // With no parent, local and world values are the same, and the item joins the end of the root
  // list.
  item->SetParent(nullptr);
  ExpectNear(item->localPosition(), item->position());
  EXPECT_EQ(d.world.roots().back(), item);
}

TEST(TransformTest, SiblingIndexAndPaths) {
  HeadlessDriver d;
  SceneObject* p = d.world.CreateObject("P");
  SceneObject* c0 = d.world.CreateObject("C0", p);
  SceneObject* c1 = d.world.CreateObject("C1", p);
  SceneObject* c2 = d.world.CreateObject("C2", p);
  // Moving C2 to the front shifts the others up by one, so C1 goes from index 1 to 2.
  c2->SetSiblingIndex(0);
  EXPECT_EQ(p->children(), (std::vector<SceneObject*>{c2, c0, c1}));
  EXPECT_EQ(c1->GetSiblingIndex(), 2);
  EXPECT_EQ(d.world.FindByPath("P/C1"), c1);
  EXPECT_EQ(c1->Path(), "P/C1");
}

TEST(TransformTest, TurningAboutTheVerticalAxisProjectsOntoThePlane) {
  HeadlessDriver d;
  SceneObject* door = d.world.CreateObject("Door");
  auto* s = door->AddComponent<HitShape>();
  s->size = {2, 1};
  door->SetLocalEulerAngles({0, 60, 0});
  EXPECT_NEAR(s->bounds().size.x, 1.0f, 1e-4);  // cos 60 of its width
  // The flattening affects only the shape's outline; the angle still reads back as it was set.
  EXPECT_NEAR(door->localEulerAngles().y, 60, 1e-3);
}

class QueryTest : public ::testing::Test {
 protected:
  // Makes one root object for each shape. No body is added, so what these tests move by hand is a
  // bare shape; a test that wants a falling object adds Body2D itself.
  HitShape* Shape(const std::string& name, Vec3 pos, Vec2 size, bool trigger = false) {
    SceneObject* o = d.world.CreateObject(name);
    o->SetPosition(pos);
    auto* s = o->AddComponent<HitShape>();
    s->size = size;
    s->isTrigger = trigger;
    return s;
  }
  // Keeps the order of the query result, so comparing names also checks the order.
  std::vector<std::string> Names(const std::vector<HitShape*>& v) {
    std::vector<std::string> out;
    for (auto* s : v) out.push_back(s->sceneObject().name);
    return out;
  }
  HeadlessDriver d;
};

TEST_F(QueryTest, OverlapFindsTriggersButNeverDisabledShapesOrInactiveObjects) {
  Shape("Solid", {0, 0, 0}, {1, 1});
  Shape("Trigger", {0.2f, 0, 0}, {1, 1}, true);
  HitShape* off = Shape("Disabled", {0, 0, 0}, {1, 1});
  HitShape* hidden = Shape("Hidden", {0, 0, 0}, {1, 1});
  Shape("Far", {5, 0, 0}, {1, 1});
  off->SetEnabled(false);
  hidden->sceneObject().SetActive(false);
  // The circle spans x 0 to 0.2, inside Solid (-0.5 to 0.5) and Trigger (-0.3 to 0.7), while Far
  // begins at 4.5. Disabled and Hidden also lie under it, so only their state can keep them out.
  EXPECT_EQ(Names(Physics2D::Of(d.world).OverlapCircleAll({0.1f, 0}, 0.1f)),
            (std::vector<std::string>{"Solid", "Trigger"}));
  // Both shapes must come back without being rebuilt or moved, and without a frame in between.
  hidden->sceneObject().SetActive(true);
  off->SetEnabled(true);
  EXPECT_EQ(Physics2D::Of(d.world).OverlapCircleAll({0.1f, 0}, 0.1f).size(), 4u);
}

TEST_F(QueryTest, OverlapHonoursTheLayerMask) {
  HitShape* item = Shape("Item", {0, 0, 0}, {1, 1});
  Shape("Wall", {0, 0, 0}, {1, 1});
  // The layer changes after the shape was added, and the query must go by the new one. Wall lies
  // in the same place, so only the mask can tell them apart.
  item->sceneObject().layer = d.world.physicsLayers.Index("InteractableObject");
  EXPECT_EQ(
      Names(Physics2D::Of(d.world).OverlapCircleAll({0, 0}, 0.1f, d.world.physicsLayers.Mask({"InteractableObject"}))),
      (std::vector<std::string>{"Item"}));
}

TEST_F(QueryTest, QueriesSeeShapesMovedEarlierInTheSameFrame) {
  HitShape* s = Shape("Mover", {0, 0, 0}, {1, 1});
  EXPECT_EQ(Physics2D::Of(d.world).OverlapCircleAll({10, 0}, 0.1f).size(), 0u);
  // There is no Step() between the move and the query, so the query itself has to bring physics up
  // to date with the scene.
  s->sceneObject().SetPosition({10, 0, 0});
  EXPECT_EQ(Physics2D::Of(d.world).OverlapCircleAll({10, 0}, 0.1f).size(), 1u);
  s->sceneObject().SetLocalScale({0, 0, 1});  // scaled to nothing: not there
  EXPECT_EQ(Physics2D::Of(d.world).OverlapCircleAll({10, 0}, 0.1f).size(), 0u);
}

TEST_F(QueryTest, RayReportsEveryShapeNearestFirstIncludingTheOneItStartsIn) {
  Shape("Start", {0, 0, 0}, {1, 1});
  Shape("Floor", {0, -20, 0}, {10, 1});
  Shape("Shelf", {0, -3, 0}, {2, 0.2f}, true);
  Shape("Aside", {4, -3, 0}, {1, 1});
  HitShape* off = Shape("Off", {0, -5, 0}, {1, 1});
  off->SetEnabled(false);
  // The ray runs down x = 0. Aside spans x 3.5 to 4.5 and is missed, and Off lies in the way but
  // is disabled.
  auto hits = Physics2D::Of(d.world).RaycastAll({0, 0}, {0, -1});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.shape->sceneObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"Start", "Shelf", "Floor"}));
  // Shelf's top is at -3 + 0.1 = -2.9, and Floor's at -20 + 0.5 = -19.5.
  EXPECT_NEAR(hits[1].distance, 2.9f, 1e-3);
  EXPECT_NEAR(hits[2].point.y, -19.5f, 1e-3);
  // Five units reach Start and Shelf but stop well short of Floor.
  EXPECT_EQ(Physics2D::Of(d.world).RaycastAll({0, 0}, {0, -1}, 5.0f).size(), 2u);
}

TEST_F(QueryTest, ContactCallbacksForAShapeTheGameMoves) {
  HitShape* tub = Shape("Tub", {0, 0, 0}, {2, 1});
  auto* tubProbe = tub->sceneObject().AddComponent<Probe>();
  HitShape* bottle = Shape("Bottle", {5, 0, 0}, {0.5f, 0.5f});
  auto* bottleProbe = bottle->sceneObject().AddComponent<Probe>();
  HitShape* mess = Shape("Mess", {5, 3, 0}, {1, 1}, true);
  auto* messProbe = mess->sceneObject().AddComponent<Probe>();
  // A frame with everything apart: Tub ends at x = 1 and Bottle begins at 4.75, so no contact may
  // be reported yet.
  d.Step();
  EXPECT_TRUE(tubProbe->contacts.empty());

  // Bottle ends up spanning x 0.25 to 0.75, within Tub. Neither has a Body2D, yet both sides must
  // hear of the contact, and only once although the overlap lasts.
  MotionTween::Move(bottle->sceneObject(), {0.5f, 0, 0}, 0.1f);  // tweened into the tub
  d.Step(10);
  EXPECT_EQ(tubProbe->contacts, (std::vector<std::string>{"collision+Bottle"}));
  EXPECT_EQ(bottleProbe->contacts, (std::vector<std::string>{"collision+Tub"}));

  // Mess spans y 2.5 to 3.5, so Bottle is inside it at y = 3 and clear of it at y = 6. Each place
  // needs its own frame, or the visit would go unseen.
  bottle->sceneObject().SetPosition({5, 3, 0});  // dragged into the trigger
  d.Step();
  bottle->sceneObject().SetPosition({5, 6, 0});  // and out again
  d.Step();
  EXPECT_EQ(messProbe->contacts, (std::vector<std::string>{"trigger+Bottle", "trigger-Bottle"}));
  // Frames without any change must not repeat the callbacks.
  d.Step(3);
  EXPECT_EQ(messProbe->contacts.size(), 2u);
}

TEST_F(QueryTest, DynamicBodyFallsAndFreezes) {
  // Ground's top is at -4.5 and Box's underside starts at -0.5, which leaves 4 units to fall
  // through.
  Shape("Ground", {0, -5, 0}, {20, 1});
  HitShape* box = Shape("Box", {0, 0, 0}, {1, 1});
  auto* body = box->sceneObject().AddComponent<Body2D>();
  d.Step(30);
  float y = box->sceneObject().position().y;
  EXPECT_LT(y, -0.5f);
  body->FreezeAll();
  d.Step(30);
  EXPECT_NEAR(box->sceneObject().position().y, y, 1e-3);
}

// Box2D asserts (and the game aborts) on positions that are no number or lie past float precision; such
// places are kept out of it at every way in.
TEST_F(QueryTest, PlacesOutOfReachNeverReachBox2D) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  Physics2D& physics = Physics2D::Of(d.world);
  HitShape* box = Shape("Box", {0, 0, 0}, {1, 1});
  // Covers infinity, NaN and finite values that are too large, on either axis. 1e7 is an ordinary
  // float, so a test for finite numbers alone would let it through.
  for (Vec2 p : {Vec2{inf, 0}, Vec2{0, -inf}, Vec2{nan, 0}, Vec2{1e38f, 0}, Vec2{0, 1e7f}}) {
    EXPECT_TRUE(physics.RaycastAll(p, {1, 0}).empty());
    EXPECT_TRUE(physics.OverlapPointAll(p).empty());
    EXPECT_TRUE(physics.OverlapCircleAll(p, 0.5f).empty());
  }
  EXPECT_TRUE(physics.RaycastAll({0, 0}, {nan, 1}).empty());
  EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, inf).empty());
  // A ray too short to be a ray once rounded still finds the shape it starts in.
  for (float distance : {1e-30f, 1e-6f})
    EXPECT_EQ(physics.RaycastAll({0.25f, 0}, {1, 0}, distance).size(), 1u) << distance;
  // Floats near 1e6 are 0.0625 apart, so adding 1e-3 changes nothing and the ray's two ends
  // coincide. The call must still return, with no hits.
  EXPECT_TRUE(physics.RaycastAll({1e6f, 0}, {1, 0}, 1e-3f).empty());

  SceneObject& o = box->sceneObject();
  // Each round sends the box away and brings it back, to show that a shape left out of physics
  // returns once its place is usable again.
  for (Vec3 far : {Vec3{inf, 0, 0}, Vec3{nan, nan, 0}, Vec3{3e38f, 0, 0}}) {
    o.SetPosition(far);
    d.Step();
    EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1e6f).size(), 0u) << "out of physics at " << far.x;
    o.SetPosition({0, 0, 0});
    d.Step();
    EXPECT_EQ(physics.OverlapPointAll({0, 0}).size(), 1u) << "back from " << far.x;
  }
  // Counts the log lines so far that contain the text, over the whole test and not just the last
  // frame.
  auto mentions = [&](std::string_view fragment) {
    return std::count_if(d.log.Lines().begin(), d.log.Lines().end(),
                         [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
  };
  EXPECT_EQ(mentions("Box: position (inf, 0) is out of reach; its shape is left out of physics"), 1);
  // One message for each of the three trips, not one for each query or frame.
  EXPECT_EQ(mentions("is out of reach; its shape is left out of physics"), 3);

  o.SetLocalScale({1e30f, 1e30f, 1});  // an outline past any place has no fixture
  d.Step();
  EXPECT_TRUE(physics.OverlapPointAll({0, 0}).empty());
  // Back to a normal size, so the box causes no further messages below.
  o.SetLocalScale({1, 1, 1});

  SceneObject* lost = d.world.CreateObject("Lost");
  // The place is already bad when the body is added, so this tests where a body starts. Each axis
  // is mended by itself: NaN becomes 0, and 1e30 is cut to 1e6.
  lost->SetPosition({nan, 1e30f, 0});
  lost->AddComponent<HitShape>();
  auto* body = lost->AddComponent<Body2D>();
  body->SetVelocity({inf, 0});
  body->SetAngularVelocity(nan);
  body->AddTorqueImpulse(-inf);
  d.Step(3);
  // Zero after three frames shows that the infinite velocity was not taken over.
  EXPECT_EQ(body->velocity(), Vec2(0, 0));
  EXPECT_EQ(mentions("Lost: a body at (nan, 1e+30) is out of reach; it starts at (0, 1e+06)"), 1);
  // One each for the velocity, the angular velocity and the torque impulse.
  EXPECT_EQ(mentions("is out of reach; ignored"), 3);
}

TEST(CameraTest, ScreenAndWorldConvertBothWays) {
  HeadlessDriver d(1.0f / 60, 1600, 900);
  SceneObject* cam = d.world.CreateObject("Main Camera");
  cam->SetPosition({2, 1, -10});
  auto* c = cam->AddComponent<Camera>();
  c->orthographicSize = 2.8125f;
  EXPECT_EQ(Camera::main(), c);
  // Half the height times the aspect ratio: 2.8125 * 1600 / 900 = 5.
  EXPECT_NEAR(c->halfWidth(), 5.0f, 1e-4);
  // The pixel (1600, 900) is the top right corner, as screen y grows upwards: 2 + 5 = 7 and 1 +
  // 2.8125 = 3.8125.
  Vec3 w = c->ScreenToWorldPoint({1600, 900, 0});
  EXPECT_NEAR(w.x, 7, 1e-4);
  EXPECT_NEAR(w.y, 3.8125f, 1e-4);
  Vec3 s = c->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(s.x, 800, 1e-3);
  EXPECT_NEAR(s.y, 450, 1e-3);
}

}  // namespace
}  // namespace ph::test
