/*
 * Builds the room that gameplay tests run in, and the items, areas and drags they use. SetUp wires
 * camera, background, touch hub, sounds and floor together and runs one frame. Tests then add
 * items and areas, link them with Accept, and play touches through the driver. Sprites and sounds
 * are real files written to the temporary assets folder, and are loaded from there by relative
 * name.
 */
#include "tests/support/RoomFixture.h"

#include "platform/core/Random.h"

namespace ph::test {

std::string RoomFixture::Svg(const std::string& name, int w, int h, bool pivotBottom) {
  std::string file = "sprites/" + name + ".svg";
  files.Write(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                        std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                        "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                        "\" fill=\"#8ac\"/></svg>");
  // The pivot goes in a JSON file beside the image. The returned path is relative to the assets
  // root, as Assets::Sprite is given it.
  files.Write(file + ".json", pivotBottom ? R"({"pivot": [0.5, 0]})" : R"({"pivot": [0.5, 0.5]})");
  return file;
}

SoundClipRef RoomFixture::Sound(const std::string& name, float seconds) {
  files.WriteWav("sounds/" + name, seconds);
  return Assets::Sound("sounds/" + name);
}

void RoomFixture::SetUp() {
  // A fixed seed makes random choices repeat from run to run.
  Random::Seed(7);
  std::string bg = Svg("bg", 2000, 1000, false);

  World& w = d.world;
  camera = w.CreateObject("Main Camera");
  camera->SetPosition({0, 0, -10});
  camera->AddComponent<Camera>()->orthographicSize = 5;
  camera->AddComponent<GameManager>();

  background = w.CreateObject("Background");
  auto* bgView = background->AddComponent<SpriteView>();
  bgView->sprite = Assets::Sprite(bg);
  bgView->sortingOrder = -1000;

  // Built inactive so the hub measures the background only once it is set.
  SceneObject* hub = w.CreateObject("Touch");
  hub->SetActive(false);
  hub->AddComponent<MainScript>()->bgTransform = background;
  mover = hub->AddComponent<ItemMover>();
  hub->SetActive(true);
  camera->AddComponent<CameraController>();

  SceneObject* sm = w.CreateObject("SoundManager");
  sounds = sm->AddComponent<SoundManager>();
  sounds->effectSource = sm->AddComponent<SoundPlayer>();
  sounds->loopSource = sm->AddComponent<SoundPlayer>();
  sounds->loopSource->loop = true;

  floor = w.CreateObject("Floor");
  floor->tag = "Ground";
  floor->SetPosition({0, -2, 0});
  auto* floorShape = floor->AddComponent<HitShape>();
  floorShape->size = {20, 3};
  // The shape's centre is at y = -2 - 1.5 = -3.5 and it is 3 high, so it covers -5 to -2 and its
  // top edge is the floor line.
  floorShape->offset = {0, -1.5f};
  floorShape->isTrigger = true;
  d.Step();
}

SceneObject* RoomFixture::AddItem(const std::string& name, Vec3 pos, int order, Vec2 size) {
  SceneObject* o = d.world.CreateObject(name);
  o->SetPosition(pos);
  auto* v = o->AddComponent<SpriteView>();
  // At 100 pixels per unit the default 0.5 becomes 50 pixels. The file is named after the item, so
  // a second item of the same name overwrites the first one's image.
  v->sprite = Assets::Sprite(Svg(name, int(size.x * 100), int(size.y * 100)));
  v->sortingOrder = order;
  auto* s = o->AddComponent<HitShape>();
  s->size = size;
  // The sprite's pivot is at its bottom centre, so the shape is raised by half its height to cover
  // the picture.
  s->offset = {0, size.y * 0.5f};
  o->AddComponent<Interactable>();
  return o;
}

PlacingObjectData* RoomFixture::AddArea(const std::string& name, Vec3 pos, Vec2 size, int points, float spacing) {
  SceneObject* o = d.world.CreateObject(name);
  // Kept inactive until the points and isAutoGet are in place, so the area first becomes active
  // complete.
  o->SetActive(false);
  o->SetPosition(pos);
  auto* s = o->AddComponent<HitShape>();
  s->size = size;
  s->isTrigger = true;
  for (int i = 0; i < points; ++i) {
    SceneObject* p = d.world.CreateObject(name + " Point " + std::to_string(i), o);
    // Centres the row on the area: three points at spacing 0.5 lie at -0.5, 0 and 0.5, and a
    // single one at 0.
    p->SetLocalPosition({(float(i) - float(points - 1) * 0.5f) * spacing, 0, 0});
  }
  auto* area = o->AddComponent<PlacingObjectData>();
  area->isAutoGet = true;
  o->SetActive(true);
  return area;
}

void RoomFixture::Accept(SceneObject* item, PlacingObjectData* area) {
  // The item must have an Interactable; it is used without a check.
  item->GetComponent<Interactable>()->arrayOfAreasToCollideWith.push_back(area->sceneObject().GetComponent<HitShape>());
}

void RoomFixture::DragItem(Vec3 from, Vec3 to, int moves) {
  // Each touch event gets a frame of its own, so that none is merged with the next. With 6 moves,
  // t goes from 1/6 to 1, so the finger is at the target before it lifts. Screen() is worked out
  // anew for each event, and so follows a camera that pans during the drag. One frame follows the
  // lift; Release() steps a further 0.1 seconds.
  d.TouchDown(Screen(from));
  d.Step();
  for (int i = 1; i <= moves; ++i) {
    float t = float(i) / float(moves);
    d.TouchMove(Screen(Vec3::Lerp(from, to, t)));
    d.Step();
  }
  d.TouchUp(Screen(to));
  d.Step();
}

}  // namespace ph::test
