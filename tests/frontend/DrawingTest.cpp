/*
 * Builds small worlds, draws them off screen and compares single pixels, or the draw list, with
 * what the sorting, masking, tinting and layout rules should give. Most tests add sprites to a
 * PixelScene, render it and read points where a wrong order or shape would show another colour.
 * The usual view is 200 x 100 pixels with 50 pixels to a world unit, so world (x, y) lands at
 * pixel (100 + 50x, 50 - 50y), counted from the top left. The last tests step the world, collect
 * its draw list and hand that to a renderer themselves, to look at commands and texture uploads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/fx/ParticleEffect.h"
#include "platform/render/FrameCollector.h"
#include "platform/render/Overlay.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Ui.h"
#include "tests/frontend/PixelKit.h"

namespace ph::test {

// Draws a full-screen plain rectangle on the overlay pass at a depth.
class TestCover : public Behaviour, public OverlayDrawer {
  PH_COMPONENT_TYPE(TestCover)
 public:
  Color color{0, 0, 0, 1};
  int depth = 0;
  // Counts the calls to OnOverlay, so a test can tell a pass that did not run from one that drew
  // nothing visible.
  int passes = 0;
  void OnOverlay(Overlay& o) override {
    ++passes;
    // The size is read from the overlay on each pass, so the rectangle fills whatever screen is
    // being drawn.
    o.DrawTexture(0, 0, float(o.screenWidth()), float(o.screenHeight()), nullptr, color, depth);
  }
};

namespace {

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

// Gives each test a red and a blue square, one unit wide and so 50 pixels in the usual view, and
// an empty scene. The assets are declared before the scene, so they are made first and outlive it.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Solid("red", "#ff0000");
    assets.Solid("blue", "#0000ff");
  }
  TempAssets assets;
  PixelScene scene;
};

// Two overlapping squares; the colour in the middle tells which one is drawn on top.
struct OrderCase {
  const char* what;
  const char* firstLayer;
  int firstOrder;
  const char* secondLayer;
  int secondOrder;
  Rgb expected;  // first is red, second is blue
};

// Red spans x 75 to 125 and blue, 0.2 units to the right, 85 to 135. Pixel 105 lies in both, so
// its colour is that of the square drawn last.
TEST_F(DrawingTest, TheSpriteOnTopFollowsLayerThenOrderThenSceneOrder) {
  const OrderCase cases[] = {
      {"higher order on top", "Default", 5, "Default", 2, kRed},
      {"lower order below", "Default", 2, "Default", 5, kBlue},
      {"equal orders: later in the scene on top", "Default", 3, "Default", 3, kBlue},
      {"a later layer beats a higher order", "Character_Layer", 0, "Default", 1000, kRed},
      {"Default_Layer is above Default", "Default", 9, "Default_Layer", -9, kBlue},
      {"Drag_Layer above Character_Layer", "Drag_Layer", 0, "Character_Layer", 99, kRed},
      {"orders near 70000 stay apart", "Default", 70000, "Default", 69999, kRed},
      {"negative orders", "Default", -3, "Default", -2, kBlue},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case, or the squares of earlier cases would still be lying in the
    // picture.
    PixelScene s;
    s.AddSprite("first", "sprites/red.svg", {0, 0, 0}, c.firstOrder, c.firstLayer);
    s.AddSprite("second", "sprites/blue.svg", {0.2f, 0, 0}, c.secondOrder, c.secondLayer);
    Rgb got = PixelAt(s.Render(), 105, 50);
    EXPECT_TRUE(Near(got, c.expected)) << c.what << ": got " << Describe(got);
  }
}

// The skinned part goes from one order below the flat sprite to one above it, in the same layer.
// Then the flat sprite changes layer and wins again although its order is lower, so both kinds
// must share one sorting.
TEST_F(DrawingTest, SkinnedPartsSortWithSprites) {
  SpriteView* flat = scene.AddSprite("flat", "sprites/red.svg", {0, 0, 0}, 50, "Character_Layer");
  SceneObject* part = scene.driver.world.CreateObject("arm");
  part->SetPosition({0.2f, 0, 0});
  auto* skinned = part->AddComponent<SkinnedSpriteView>();
  skinned->sprite = Assets::Sprite("sprites/blue.svg");
  skinned->sortingLayerName = "Character_Layer";
  skinned->sortingOrder = 49;
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 105, 50), kRed));
  skinned->sortingOrder = 51;
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 105, 50), kBlue));
  flat->sortingLayerName = "Drag_Layer";
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 105, 50), kRed));
}

TEST_F(DrawingTest, SortingOrdersInTheTensOfThousandsDrawInOrderAcrossManySprites) {
  // Each square one order above the one before, shifted right by one pixel: the rightmost wins everywhere.
  assets.Solid("green", "#00ff00");
  // The last square is centred at 0.38 units, pixel 119, and spans 94 to 144. The points read
  // below, 100 to 116, all lie inside it and under many of the others, so one swapped pair at the
  // top would show red or blue.
  for (int i = 0; i < 40; ++i) {
    bool last = i == 39;
    scene.AddSprite(std::to_string(i), last ? "sprites/green.svg" : (i % 2 ? "sprites/red.svg" : "sprites/blue.svg"),
                    {-0.4f + i * 0.02f, 0, 0}, 69960 + i);
  }
  Image img = scene.Render();
  for (int x = 100; x < 120; x += 4) EXPECT_TRUE(Near(PixelAt(img, x, 50), kGreen)) << "x " << x;
}

TEST_F(DrawingTest, AConfiguredLayerOrderAndUnknownLayersDrawAsDefault) {
  // This list puts UI_Layer below Default, the reverse of what the usual order gives, so blue wins
  // only if the configured order is used.
  scene.driver.world.sortingLayers.SetOrder({"UI_Layer", "Default"});
  scene.AddSprite("first", "sprites/red.svg", {0, 0, 0}, 0, "UI_Layer");
  scene.AddSprite("second", "sprites/blue.svg", {0.2f, 0, 0}, 0, "Default");
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 105, 50), kBlue));

  PixelScene s;  // a world of its own, with the usual order
  s.AddSprite("first", "sprites/red.svg", {0, 0, 0}, 1, "No Such Layer");
  s.AddSprite("second", "sprites/blue.svg", {0.2f, 0, 0}, 0, "Default");
  EXPECT_TRUE(Near(PixelAt(s.Render(), 105, 50), kRed)) << "drawn as Default with order 1";
  // A second frame with the same unknown name: the count below must still be 1, so the warning is
  // not repeated for each frame.
  s.Render();
  EXPECT_EQ(CountContaining(s.driver.log, "Unknown sorting layer 'No Such Layer'"), 1);
}

TEST_F(DrawingTest, FlipMirrorsTheSpriteAndAlphaBlendsIt) {
  assets.Svg("halves",
             "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" height=\"100\" "
             "fill=\"#0000ff\"/>");
  // The picture spans x 75 to 125 with its halves meeting at 100, so pixel 85 reads the left half
  // and 115 the right.
  SpriteView* v = scene.AddSprite("halves", "sprites/halves.svg", {0, 0, 0});
  Image plain = scene.Render();
  EXPECT_TRUE(Near(PixelAt(plain, 85, 50), kRed));
  EXPECT_TRUE(Near(PixelAt(plain, 115, 50), kBlue));
  v->flipX = true;
  Image flipped = scene.Render();
  EXPECT_TRUE(Near(PixelAt(flipped, 85, 50), kBlue)) << Describe(PixelAt(flipped, 85, 50));
  EXPECT_TRUE(Near(PixelAt(flipped, 115, 50), kRed));

  v->flipX = false;
  v->color = {1, 1, 1, 0.5f};
  // Red stays at 255 because both colours have it in full; green and blue come from the white
  // alone, 255 * 0.5, about 128. The tolerance of 4 leaves room for rounding.
  Rgb half = PixelAt(scene.Render(), 85, 50);  // red at half over the white background
  EXPECT_TRUE(Near(half, {255, 128, 128}, 4)) << Describe(half);
  // Tints multiply channel by channel: red (1, 0, 0) times green (0, 1, 0) leaves black.
  v->color = {0, 1, 0, 1};  // the colour tints
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 85, 50), {0, 0, 0}, 4));
}

// Turned sprites take the software renderer's own parallelogram blend: where each half goes, tint and mirror.
TEST_F(DrawingTest, TurnedSpritesLandWhereTheyAreTurned) {
  assets.Svg("halves",
             "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" height=\"100\" "
             "fill=\"#0000ff\"/>");
  SpriteView* v = scene.AddSprite("halves", "sprites/halves.svg", {0, 0, 0});
  struct Case {
    float angle;
    bool flip;
    // Positive angles turn anticlockwise. At 90 degrees the centre of the left half moves from
    // (-0.25, 0) to (0, -0.25) units, which is 12 pixels below the middle: (100, 62).
    Vec2 redAt, blueAt;  // pixels from the top left; the sprite is 50 pixels square round (100, 50)
  } cases[] = {
      {90, false, {100, 62}, {100, 38}},   // the left half turns to the bottom
      {-90, false, {100, 38}, {100, 62}},  // and to the top the other way round
      {180, false, {115, 50}, {85, 50}},   // upside down: halves swap
      {180, true, {85, 50}, {115, 50}},    // mirrored as well: back where they were
      {30, false, {88, 57}, {112, 43}},    // a small turn
      {45, false, {90, 50}, {110, 50}},    // corners up and down
  };
  // One sprite is reused for all cases, so angle and flip are both set each time and nothing
  // carries over from the case before.
  for (const auto& c : cases) {
    v->sceneObject().SetLocalEulerAngles({0, 0, c.angle});
    v->flipX = c.flip;
    Image img = scene.Render();
    Rgb red = PixelAt(img, int(c.redAt.x), int(c.redAt.y)), blue = PixelAt(img, int(c.blueAt.x), int(c.blueAt.y));
    EXPECT_TRUE(Near(red, kRed)) << c.angle << (c.flip ? " flipped" : "") << ": " << Describe(red);
    EXPECT_TRUE(Near(blue, kBlue)) << c.angle << (c.flip ? " flipped" : "") << ": " << Describe(blue);
  }
  // At 45 degrees the square's corners of the screen box stay clear; a tint still multiplies.
  v->flipX = false;
  v->sceneObject().SetLocalEulerAngles({0, 0, 45});
  v->color = {1, 1, 1, 0.5f};
  Image img = scene.Render();
  // The turned square is a diamond that reaches 35 pixels from the centre along each axis. This
  // point is 23 left and 23 up, 46 in sum and so outside the diamond, though still within its
  // bounding box.
  EXPECT_TRUE(Near(PixelAt(img, 77, 27), kWhite)) << Describe(PixelAt(img, 77, 27));
  EXPECT_TRUE(Near(PixelAt(img, 90, 50), {255, 128, 128}, 4)) << Describe(PixelAt(img, 90, 50));
}

// Each case draws one sprite with and without a mask in the scene. With no mask at all, "inside"
// leaves nothing to see and "outside" leaves everything.
TEST_F(DrawingTest, MasksClipOnlyTheSpritesThatInteractWithThem) {
  // The mask covers the left half of the view; the sprite under test covers all of it.
  assets.Solid("wide", "#ff0000", 400, 200);
  struct Case {
    MaskInteraction interaction;
    bool hasMask;
    Rgb left, right;
  } cases[] = {
      {MaskInteraction::None, true, kRed, kRed},
      {MaskInteraction::VisibleInsideMask, true, kRed, kWhite},
      {MaskInteraction::VisibleOutsideMask, true, kWhite, kRed},
      {MaskInteraction::VisibleInsideMask, false, kWhite, kWhite},
      {MaskInteraction::VisibleOutsideMask, false, kRed, kRed},
  };
  for (const auto& c : cases) {
    PixelScene s;
    // The mask square is centred on pixel 50 and spans 25 to 75, so the left point read below is
    // inside it and the right one outside. It is blue, yet no case expects blue: a mask only clips
    // and is not drawn itself.
    if (c.hasMask) s.AddSprite("mask", "sprites/blue.svg", {-1, 0, 0})->isMask = true;
    s.AddSprite("sprite", "sprites/wide.svg", {0, 0, 0})->maskInteraction = c.interaction;
    Image img = s.Render();
    EXPECT_TRUE(Near(PixelAt(img, 50, 50), c.left)) << int(c.interaction) << " left " << Describe(PixelAt(img, 50, 50));
    EXPECT_TRUE(Near(PixelAt(img, 150, 50), c.right))
        << int(c.interaction) << " right " << Describe(PixelAt(img, 150, 50));
  }
}

// Clipping to the mask's bounding box would pass the first check below but not the second, which
// needs the real, turned edges.
TEST_F(DrawingTest, RotatedMasksClipAlongTheirEdges) {
  assets.Solid("wide", "#ff0000", 400, 200);
  SpriteView* mask = scene.AddSprite("mask", "sprites/blue.svg", {0, 0, 0});
  mask->isMask = true;
  mask->sceneObject().SetLocalEulerAngles({0, 0, 45});
  scene.AddSprite("sprite", "sprites/wide.svg", {0, 0, 0})->maskInteraction = MaskInteraction::VisibleInsideMask;
  Image img = scene.Render();
  // A diamond of half-diagonal 0.707 units: its tip reaches 35 pixels right of the centre, its corner box does not.
  EXPECT_TRUE(Near(PixelAt(img, 130, 50), kRed));
  // 22 pixels right and 22 up give 44, more than the diamond's 35, so the sprite must be cut away
  // here.
  EXPECT_TRUE(Near(PixelAt(img, 122, 28), kWhite)) << Describe(PixelAt(img, 122, 28));
}

TEST_F(DrawingTest, NineSliceKeepsItsBordersWhenStretched) {
  // A 100 x 100 picture with a 10-pixel green frame around yellow; border settings beside the file.
  assets.Svg("frame",
             "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/><rect x=\"10\" y=\"10\" width=\"80\" height=\"80\" "
             "fill=\"#ffff00\"/>");
  assets.Write("sprites/frame.svg.json", R"({"border": [10, 10, 10, 10]})");
  SpriteView* v = scene.AddSprite("frame", "sprites/frame.svg", {0, 0, 0});
  v->drawMode = DrawMode::Sliced;
  // The border is 10 of 100 picture pixels, 0.1 units and so 5 pixels on screen. On the left it
  // covers x 25 to 30, which puts 27 in the green and 33 in the yellow.
  v->size = {3, 1};  // 150 x 50 pixels, from x 25 to 175
  Image sliced = scene.Render();
  EXPECT_TRUE(Near(PixelAt(sliced, 27, 50), kGreen)) << "the border stays 5 pixels wide";
  EXPECT_TRUE(Near(PixelAt(sliced, 33, 50), kYellow)) << Describe(PixelAt(sliced, 33, 50));
  EXPECT_TRUE(Near(PixelAt(sliced, 100, 27), kGreen));
  EXPECT_TRUE(Near(PixelAt(sliced, 100, 50), kYellow));

  v->drawMode = DrawMode::Simple;  // stretched whole, the frame grows with it
  // Scaling the whole picture by 3 widens the left border from 5 to 15 pixels, x 25 to 40, so the
  // point that was yellow when sliced is now green.
  v->sceneObject().SetLocalScale({3, 1, 1});
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 33, 50), kGreen));
}

TEST_F(DrawingTest, TheViewIsLetterboxedToTheCameraAspect) {
  PixelScene s;
  // The screen is three times as wide as high while the camera asks for a square, so the view
  // takes x 100 to 200 and leaves a black bar on either side.
  s.driver.world.screen = {300, 100};
  s.camera->forcedAspect = 1;  // a 100 x 100 view in the middle
  s.AddSprite("red", "sprites/red.svg", {0, 0, 0});
  Image img = s.Render();
  EXPECT_TRUE(Near(PixelAt(img, 20, 50), {0, 0, 0})) << "bar";
  EXPECT_TRUE(Near(PixelAt(img, 110, 5), kWhite)) << "camera background";
  EXPECT_TRUE(Near(PixelAt(img, 150, 50), kRed)) << "one unit is 50 pixels: the square spans 125..175";
  EXPECT_TRUE(Near(PixelAt(img, 120, 50), kWhite));
}

// Two sprites share the missing file and the scene is drawn twice, four chances to warn, yet one
// line is expected.
TEST_F(DrawingTest, AMissingSpriteDrawsACheckerAndWarnsOnce) {
  LogCapture log;
  scene.AddSprite("a", "sprites/nothing-here.svg", {-1, 0, 0});
  scene.AddSprite("b", "sprites/nothing-here.svg", {1, 0, 0});
  Image img = scene.Render();
  scene.Render();
  EXPECT_EQ(CountContaining(log, "nothing-here.svg"), 1);
  int magenta = 0, dark = 0;
  // Walks along the middle row of the left square, which spans x 25 to 75, and counts both checker
  // colours. The wide tolerance also takes in pixels blended at the edges of the fields; the
  // counts do not depend on the size of the fields.
  for (int x = 26; x < 74; ++x) {
    Rgb c = PixelAt(img, x, 50);
    magenta += Near(c, {255, 0, 255}, 40);
    dark += Near(c, {32, 32, 32}, 40);
  }
  EXPECT_GT(magenta, 5);
  EXPECT_GT(dark, 5);
}

TEST_F(DrawingTest, ParticlesAndLinesAreDrawnWhereTheyAre) {
  SceneObject* lineObject = scene.driver.world.CreateObject("line");
  auto* line = lineObject->AddComponent<PolyLine>();
  // The line crosses the whole view, x 0 to 200, at pixel row 75. Its colour runs evenly along it:
  // at x 4, 2 percent of the way, red has gone from 255 to about 250 and blue from 0 to about 5.
  line->positions = {{-2, -0.5f, 0}, {2, -0.5f, 0}};
  line->startWidth = line->endWidth = 0.2f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  SceneObject* fx = scene.driver.world.CreateObject("fx");
  fx->SetPosition({1, 0.5f, 0});
  auto* e = fx->AddComponent<ParticleEffect>();
  // One burst with no further emission, no speed and a life far longer than the test keeps all
  // five particles on the emitter at (1, 0.5), pixel (150, 25).
  e->burst = 5;
  e->rate = 0;
  e->speed = 0;
  e->lifetime = 10;
  e->startSize = e->endSize = 0.4f;
  e->startColor = e->endColor = {0, 1, 0, 1};
  e->Play();
  Image img = scene.Render();
  EXPECT_TRUE(Near(PixelAt(img, 4, 75), {250, 0, 5}, 12)) << "start colour " << Describe(PixelAt(img, 4, 75));
  EXPECT_TRUE(Near(PixelAt(img, 196, 75), {5, 0, 250}, 12)) << "end colour";
  EXPECT_TRUE(Near(PixelAt(img, 100, 75), {128, 0, 128}, 12)) << "half way " << Describe(PixelAt(img, 100, 75));
  EXPECT_TRUE(Near(PixelAt(img, 100, 60), kWhite)) << "0.2 units wide";
  Rgb dot = PixelAt(img, 150, 25);
  EXPECT_TRUE(dot.g > 200 && dot.r < 60) << "the particles' centre " << Describe(dot);
}

// Green is called first but has the lower depth, so it must end up on top: depth decides, not the
// order of the calls. The sprite has a very high order in UI_Layer, to show that the overlay
// covers even that.
TEST_F(DrawingTest, TheOverlayPassCoversSceneAndInterfaceLowerDepthOnTop) {
  scene.AddSprite("red", "sprites/red.svg", {0, 0, 0}, 32000, "UI_Layer");
  SceneObject* o = scene.driver.world.CreateObject("covers");
  auto* green = o->AddComponent<TestCover>();
  green->color = {0, 1, 0, 1};
  green->depth = -1000;
  auto* blue = o->AddComponent<TestCover>();
  blue->color = {0, 0, 1, 1};
  blue->depth = 0;  // called after the green one, drawn below it
  Image img = scene.Render();
  EXPECT_TRUE(Near(PixelAt(img, 100, 50), kGreen));
  EXPECT_EQ(green->passes, 1);
  green->color.a = 0.5f;
  // Half green over the opaque blue cover gives about 128 and 127. Any red here would mean that
  // the blue one had not been drawn between green and the sprite.
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 100, 50), {0, 128, 127}, 4));
  // An inactive object gets no overlay pass, so the count stays at 2 while the sprite shows again.
  o->SetActive(false);
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 100, 50), kRed));
  EXPECT_EQ(green->passes, 2);

  o->SetActive(true);
  scene.driver.collectFrames = true;  // headless runs can have the pass every frame
  // Each of the three steps now runs one pass, which takes the count from 2 to 5.
  scene.driver.Step(3);
  EXPECT_EQ(green->passes, 5);
  // Commands are kept in drawing order, so the cover with the lowest depth comes last.
  EXPECT_EQ(scene.driver.frame.commands.back().order, -1000);
}

TEST_F(DrawingTest, TheInterfaceDrawsAboveTheSceneAndDarkensAPressedButton) {
  scene.AddSprite("red", "sprites/red.svg", {0, 0, 0}, 32000, "UI_Layer");
  SceneObject* canvas = scene.driver.world.CreateObject("Canvas");
  auto* c = canvas->AddComponent<UiCanvas>();
  // The reference size equals the view, so one interface unit is one pixel and the button covers x
  // 80 to 120 and y 30 to 70.
  c->referenceWidth = 200;
  c->referenceHeight = 100;
  SceneObject* b = scene.driver.world.CreateObject("Button", canvas);
  b->AddComponent<UiRect>()->size = {40, 40};
  b->AddComponent<UiImage>()->color = {0, 0, 1, 1};
  auto* button = b->AddComponent<UiButton>();
  button->pressedTint = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 100, 50), kBlue));
  scene.driver.TouchDown({100, 50});
  Image held = scene.Render();
  // The pressed tint multiplies the button's colour: blue 255 * 0.5 is about 128. The next point,
  // x 77, is left of the button but still on the red square, which must keep its full colour.
  EXPECT_TRUE(Near(PixelAt(held, 100, 50), {0, 0, 128}, 4)) << Describe(PixelAt(held, 100, 50));
  EXPECT_TRUE(Near(PixelAt(held, 77, 50), kRed)) << "the scene around the button";
  scene.driver.TouchUp({100, 50});
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 100, 50), kBlue));
}

TEST_F(DrawingTest, EachPictureIsRasterisedOncePerScaleAndSharpAtEach) {
  // One renderer is kept for the whole test, because its upload count has to run on from one draw
  // to the next.
  auto target = SdlRenderer::Offscreen(200, 100);
  scene.AddSprite("a", "sprites/red.svg", {-1, 0, 0});
  SpriteView* b = scene.AddSprite("b", "sprites/red.svg", {1, 0, 0});
  DrawList list;
  scene.driver.Step();
  CollectFrame(scene.driver.world, list);
  // Two sprites and two draws share a single texture, so neither a second user of the file nor a
  // second frame uploads it again.
  target->Draw(list);
  target->Draw(list);
  EXPECT_EQ(target->textureUploads(), 1) << "same file, same scale";
  b->sceneObject().SetLocalScale({4, 4, 1});  // drawn 200 pixels wide: rasterised again, larger
  scene.driver.Step();
  CollectFrame(scene.driver.world, list);
  target->Draw(list);
  EXPECT_EQ(target->textureUploads(), 2);
  ASSERT_EQ(list.commands.size(), 3u);  // the background and the two squares
  // The picture is 100 pixels wide and now drawn at 200, a scale of about 2. The small square goes
  // on using the first texture, so only one upload is added. Exactly three commands also show that
  // collecting into a used list replaces its contents.
  EXPECT_GT(list.commands[2].rasterScale, 1.9f);
}

// "late" is created first but has the higher order, so creation order alone would fail the test.
// One sprite is fully transparent and another lies 50 units away in a view 4 units wide; neither
// may leave a command.
TEST_F(DrawingTest, DrawListsComeInDrawingOrderWithTheirSources) {
  SpriteView* late = scene.AddSprite("late", "sprites/red.svg", {0, 0, 0}, 2);
  SpriteView* early = scene.AddSprite("early", "sprites/blue.svg", {0, 0, 0}, 1);
  SpriteView* hidden = scene.AddSprite("hidden", "sprites/blue.svg", {0, 0, 0}, 0);
  hidden->color.a = 0;
  scene.AddSprite("far away", "sprites/blue.svg", {50, 0, 0}, 0);
  RecordingRenderBackend rec;
  scene.driver.Step();
  DrawList list;
  CollectFrame(scene.driver.world, list);
  rec.Draw(list);
  ASSERT_EQ(rec.last.commands.size(), 3u) << "background, early, late; nothing for the invisible ones";
  EXPECT_EQ(rec.last.commands[1].source, early);
  EXPECT_EQ(rec.last.commands[2].source, late);
  // Six vertices: two triangles for the one square.
  EXPECT_EQ(rec.last.commands[2].count, 6u);
}

}  // namespace
}  // namespace ph::test

namespace ph {
using test::TestCover;
// The macro is used in namespace ph while the class lives in ph::test, so the using declaration
// above lets it be named without its namespace.
PH_DEFINE_COMPONENT(TestCover, Behaviour)
}  // namespace ph
