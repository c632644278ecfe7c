/*
 * Builds characters and the drawer strip in code, for the tests that derive from this fixture. A
 * character, a hand area and the strip are each switched off, given children, components and
 * fields, and then switched on, so whatever runs on activation meets a finished hierarchy.
 * AddCharacter and AddDrawer then step the world once before they return the component.
 */
#include "tests/characters/CharacterRoom.h"

#include "core/PlacingObjectData.h"
#include "platform/assets/Assets.h"

namespace ph::test {

namespace {
SkinnedSpriteView* AddPart(World& w, SceneObject* parent, const std::string& name, Vec3 at, int order,
                           const std::string& sprite) {
  SceneObject* o = w.CreateObject(name, parent);
  o->SetLocalPosition(at);
  auto* v = o->AddComponent<SkinnedSpriteView>();
  v->sprite = Assets::Sprite(sprite);
  v->sortingOrder = order;
  return v;
}

void AddHand(World& w, SceneObject* hand, const std::string& name) {
  SceneObject* area = w.CreateObject(name, hand);
  area->SetActive(false);
  auto* s = area->AddComponent<HitShape>();
  s->shape = ShapeKind::Circle;
  s->radius = 0.15f;
  s->isTrigger = true;
  w.CreateObject(name + " Grip", area);
  area->AddComponent<PlacingObjectData>()->isAutoGet = true;
  area->SetActive(true);
}
}  // namespace

CharacterManager* CharacterRoom::AddCharacter(const std::string& name, Vec3 feet) {
  World& w = d.world;
  std::string part = Svg(name + "_part", 40, 40);
  SceneObject* c = w.CreateObject(name);
  c->SetActive(false);
  c->tag = "Character";
  c->SetPosition(feet);
  auto* shape = c->AddComponent<HitShape>();
  // Offset by half its height, the shape reaches from the feet to 2 above them: feet at y = -3
  // give -3 to -1.
  shape->size = {1, 2};
  shape->offset = {0, 1};

  SceneObject* meshes = w.CreateObject("SpriteMeshes", c);
  SceneObject* body = &AddPart(w, meshes, "Body", {0, 1, 0}, 5, part)->sceneObject();
  for (int i = 0; i < 2; ++i) {
    std::string side = i == 0 ? "Left" : "Right";
    float x = i == 0 ? 0.4f : -0.4f;
    // Each arm piece hangs from the one before, so the offsets add up: 1 + 0.5 - 0.3 - 0.3 puts
    // the hand 0.9 above the feet.
    SceneObject* upper = &AddPart(w, body, side + "Arm_1", {x, 0.5f, 0}, 3, part)->sceneObject();
    SceneObject* fore = &AddPart(w, upper, side + "Arm_2", {0, -0.3f, 0}, 3, part)->sceneObject();
    SceneObject* hand = &AddPart(w, fore, side + "Arm_3", {0, -0.3f, 0}, 4, part)->sceneObject();
    AddHand(w, hand, side + "Hand");
  }
  std::vector<Ref<SceneObject>> dresses, pants;
  for (int i = 0; i < 3; ++i) {
    auto* dress = AddPart(w, body, "Dress_" + std::to_string(i), {0, 0.3f, 0}, 6, part);
    dress->sceneObject().SetActive(i == 0);
    dresses.emplace_back(&dress->sceneObject());
    // Three dresses but two pairs of trousers: the last round stops here.
    if (i == 2) break;
    auto* pant = AddPart(w, body, "Pants_" + std::to_string(i), {0, -0.3f, 0}, 6, part);
    pant->sceneObject().SetActive(i == 1);
    pants.emplace_back(&pant->sceneObject());
  }
  auto* cm = c->AddComponent<CharacterManager>();
  cm->AutoGetParts = true;
  cm->arrayOfDress = dresses;
  cm->arrayOfPants = pants;
  c->SetActive(true);
  d.Step();
  return cm;
}

CharacterBarController* CharacterRoom::AddDrawer(int n) {
  SceneObject* strip = d.world.CreateObject("CharacterBar");
  strip->SetActive(false);
  strip->SetPosition({0, -5.5f, 0});
  strip->AddComponent<SpriteView>()->sprite = Assets::Sprite(Svg("strip", 600, 100, false));
  for (int i = 0; i < n; ++i)
    d.world.CreateObject("Point " + std::to_string(i), strip)->SetLocalPosition({float(i) - 2, 0, 0});
  auto* bar = strip->AddComponent<CharacterBarController>();
  bar->isAutoGetStandingPoints = true;
  strip->SetActive(true);
  d.Step();
  return bar;
}

void CharacterRoom::DragCharacter(CharacterManager* c, Vec3 feet) {
  // Both ends are raised alike, so the feet move as far as the pointer: feet going from (0, -3) to
  // (3, -1) take the pointer from (0, -2) to (3, 0).
  Vec3 grab{0, 1, 0};
  DragItem(c->sceneObject().position() + grab, feet + grab);
}

SceneObject* CharacterRoom::Part(CharacterManager* c, const std::string& name) {
  SceneObject* found = nullptr;
  c->sceneObject().ForEachInHierarchy([&](SceneObject& o) {
    // The walk goes on after a match, but the first one is kept; null means that no object has
    // exactly this name.
    if (!found && o.name == name) found = &o;
  });
  return found;
}

}  // namespace ph::test
