/*
 * Takes one patch through planting, watering and growing. A contact starts Plant or Water; each
 * runs a tween to the patch, a timed task there and a tween home, ending in BagBack or BucketBack.
 * Those set soilOccupied and cultivatingSoil, which decide what the patch accepts next, while
 * busy_ shuts out other bags and buckets from the contact to the return. Once cultivatingSoil is
 * set, OnFrame calls Grow each frame, and fillAmount drives the bar and the plant's looks until
 * Ripen sets plantGrown.
 */
#include "activities/SoilHandler.h"

#include "activities/CultivationScript.h"
#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(SoilHandler, Behaviour, plant, barImage, diffAmount, maxAmount, waterShowerSound, soilOccupied,
                    cultivatingSoil, plantGrown, seed, doOnce, doOnce1, doOnce2, doOnce3, fillAmount)

namespace {
// Where the bags and the bucket go back to: the potting table's first place and the bucket's spot.
constexpr Vec3 kBagHome{7.56f, -0.36f, 0};
constexpr Vec3 kBucketHome{6.56f, -3.5f, 0};

void SetShapeEnabled(SceneObject* o, bool on) {
  if (auto* s = o ? o->GetComponent<HitShape>() : nullptr) s->SetEnabled(on);
}

void SetMinScaling(float s) {
  if (ItemMover::instance) ItemMover::instance->minScaling = s;
}

void EnablePanning(World& world) {
  if (Camera* cam = Camera::Main(world))
    if (auto* cc = cam->sceneObject().GetComponent<CameraController>()) cc->SetEnabled(true);
}

CultivationScript* Garden(World& world) {
  Camera* cam = Camera::Main(world);
  return cam ? cam->sceneObject().GetComponent<CultivationScript>() : nullptr;
}

void DropWhereItIs(SceneObject& item) {
  if (auto* i = item.GetComponent<Interactable>()) i->InteractedWith();
}

// A missing plant or look is passed over, so a plant with fewer looks still goes through all the
// stages.
void ShowLook(SceneObject* plant, int child, bool shown) {
  if (SceneObject* look = plant ? plant->GetChild(child) : nullptr) look->SetActive(shown);
}

// Every child of child `first` / child `second` of the plant (its leaves, its blossoms, its vegetables).
std::vector<SceneObject*> PartsOf(SceneObject* plant, int first, int second) {
  SceneObject* look = plant ? plant->GetChild(first) : nullptr;
  SceneObject* holder = look ? look->GetChild(second) : nullptr;
  return holder ? holder->children() : std::vector<SceneObject*>{};
}

void ScaleParts(const std::vector<SceneObject*>& parts, float to) {
  for (SceneObject* p : parts) MotionTween::Scale(*p, to, GameManager::gameSpeed);
}

// The vegetables on the points of the full look (child 0 of each point).
std::vector<SceneObject*> VegetablesOf(SceneObject* plant) {
  // Points without a child are left out, so callers can use each entry without a null test.
  std::vector<SceneObject*> out;
  for (SceneObject* point : PartsOf(plant, 3, 1))
    if (SceneObject* v = point->GetChild(0)) out.push_back(v);
  return out;
}
}  // namespace

void SoilHandler::OnStarted() { fillAmount = 0; }

// Child 0 of the patch carries the shape that holds the falling seed. It is on from the bag's
// arrival until BagBack has made the seed static.
void SoilHandler::SetCatcher(bool on) { SetShapeEnabled(sceneObject().GetChild(0), on); }

void SoilHandler::SetBar(float fraction) {
  SceneObject* fill = barImage ? barImage->GetChild(0) : nullptr;
  if (!fill) return;
  // Growth can step past the end of the bar; a value such as 1.02 is shown as full.
  float f = Clamp01(fraction);
  if (auto* image = fill->GetComponent<UiImage>()) {
    image->fillAmount = f;
  } else {
    // A sprite with its pivot on its left edge, stretched to the fraction.
    Vec3 s = fill->localScale();
    fill->SetLocalScale({f, s.y, s.z});
  }
}

void SoilHandler::OnCollisionBegin(HitShape& other) {
  SceneObject& o = other.sceneObject();
  if (o.tag == "seedBag") {
    Log("Collided With " + sceneObject().name);
    // A second bag while the first is still on its way would sow the patch twice.
    if (soilOccupied || busy_) return;
    Plant(o);
  } else if (o.tag == "waterBucket") {
    // Water needs a seeded patch that is not growing yet. Nothing in this class clears
    // cultivatingSoil, so a patch is watered once.
    if (!soilOccupied || cultivatingSoil || busy_) return;
    Water(o);
  }
}

// Planting ------------------------------------------------------------------------------------------------

void SoilHandler::Plant(SceneObject& bag) {
  // Set before anything moves, because further contacts can arrive during the flight. BagBack
  // clears it.
  busy_ = true;
  ItemMover::LetGoOf(bag);
  MotionTween::KillAll(bag);  // a bag dropped above the patch may still be falling
  SetShapeEnabled(&bag, false);
  SetMinScaling(1);
  bag.SetLocalScale({1, 1, 1});
  Vec3 soil = sceneObject().position();
  float speed = GameManager::gameSpeed;
  Ref<SoilHandler> self(this);
  Ref<SceneObject> b(&bag);
  // The bag stops up and to the left of the patch: for a patch at (2, -1) that is (1.1, 0.6). The
  // catcher goes on before the bag tips, so it is ready when PutSeed lets the seed fall.
  MotionTween::Move(bag, {soil.x - 0.9f, soil.y + 1.6f, 0}, speed).OnComplete([self, b, speed] {
    if (!self || !b) return;
    self->SetCatcher(true);
    MotionTween::Rotate(*b, {0, 0, -130}, speed).OnComplete([self, b] {
      if (self && b) self->StartTask(self->PutSeed(b));
    });
  });
}

// Runs once the bag is tipped. The seed is detached before the bag turns back, otherwise it would
// swing and fly home with it. If the bag holds no seed, the trip home still runs, so BagBack is
// reached and frees the patch for the next step.
TimedTask SoilHandler::PutSeed(Ref<SceneObject> bag) {
  co_await WaitSeconds(1);
  if (!bag) co_return;
  SceneObject* holder = CultivationScript::SeedHolder(bag.get());
  seed = holder ? holder->GetChild(0) : nullptr;
  if (seed) {
    seed->SetParent(nullptr, true);
    // It falls onto the patch, where the catcher holds it.
    if (auto* body = seed->GetComponent<Body2D>()) {
      body->bodyType = BodyType::Dynamic;
      body->ApplySettings();
    }
    // The seed is drawn one above the soil: soil at order 3 gives a seed at 4. Without a sprite on
    // the patch the base is 0.
    int soilOrder = 0;
    if (auto* v = sceneObject().GetComponent<SpriteView>()) soilOrder = v->sortingOrder;
    for (const SpritePart& part : SpritePartsOf(*seed)) {
      *part.sortingLayerName = "Default";
      *part.sortingOrder = soilOrder + 1;
    }
  }
  float speed = GameManager::gameSpeed;
  Ref<SoilHandler> self(this);
  MotionTween::Rotate(*bag, {0, 0, 0}, speed).OnComplete([self, bag, speed] {
    if (!self || !bag) return;
    SetSortingLayer(*bag, "Drag_Layer");
    MotionTween::Move(*bag, kBagHome, speed).OnComplete([self, bag] {
      if (self && bag) self->BagBack(*bag);
    });
  });
}

void SoilHandler::BagBack(SceneObject& bag) {
  soilOccupied = true;
  busy_ = false;
  EnablePanning(world());
  if (seed)
    if (auto* body = seed->GetComponent<Body2D>()) {
      // The seed must stop being dynamic before the catcher goes off below, or it would fall
      // through the patch.
      body->bodyType = BodyType::Static;
      body->ApplySettings();
    }
  SetCatcher(false);
  if (CultivationScript* garden = Garden(world())) {
    garden->GenerateSeeds();
    if (plant) garden->GenerateVegetables(*plant, bag);
  } else {
    LogError(sceneObject().Path() + ": no CultivationScript on the main camera");
  }
  SetSortingLayer(bag, "Default_Layer");
  // The drop runs other code that could destroy the bag, so a Ref is tested before the bag is
  // touched again.
  Ref<SceneObject> b(&bag);
  DropWhereItIs(bag);
  if (!b) return;
  if (auto* view = bag.GetComponent<SpriteView>()) view->sortingOrder = 16;
  // The shape comes back on after the drop, when soilOccupied is already set, so this patch no
  // longer takes a bag.
  SetShapeEnabled(&bag, true);
  SetMinScaling(0.6f);
}

// Watering ------------------------------------------------------------------------------------------------

void SoilHandler::Water(SceneObject& bucket) {
  busy_ = true;
  // As with the bag, the drag and any running tween are ended first, so that nothing else moves
  // the bucket during the flight.
  ItemMover::LetGoOf(bucket);
  MotionTween::KillAll(bucket);
  SetShapeEnabled(&bucket, false);
  SetMinScaling(1);
  sceneObject().SetLocalScale({1, 1, 1});
  bucket.SetLocalScale({1, 1, 1});
  Vec3 soil = sceneObject().position();
  float speed = GameManager::gameSpeed;
  Ref<SoilHandler> self(this);
  Ref<SceneObject> b(&bucket);
  // For a patch at (2, -1) the bucket pours from (0.8, 0.2), tilted by 45 degrees. The particles
  // start when the tilt is complete.
  MotionTween::Move(bucket, {soil.x - 1.2f, soil.y + 1.2f, 0}, speed).OnComplete([self, b, speed] {
    if (!self || !b) return;
    MotionTween::Rotate(*b, {0, 0, -45}, speed).OnComplete([self, b] {
      if (!self || !b) return;
      for (ParticleEffect* p : b->GetComponentsInChildren<ParticleEffect>(true)) p->Play();
      self->StartTask(self->PourWater(b));
    });
  });
}

// The water runs for 3 seconds, with its sound during the last 2, and the bucket waits 1 more
// second before it turns back. The loop is stopped before the bucket is tested, so the sound ends
// even if the bucket has gone.
TimedTask SoilHandler::PourWater(Ref<SceneObject> bucket) {
  co_await WaitSeconds(1);
  if (SoundManager::instance) SoundManager::instance->PlayLoop(waterShowerSound);
  co_await WaitSeconds(2);
  if (SoundManager::instance) SoundManager::instance->StopLoop();
  if (bucket)
    for (ParticleEffect* p : bucket->GetComponentsInChildren<ParticleEffect>(true)) p->Stop();
  co_await WaitSeconds(1);
  if (!bucket) co_return;
  float speed = GameManager::gameSpeed;
  Ref<SoilHandler> self(this);
  MotionTween::Rotate(*bucket, {0, 0, 0}, speed).OnComplete([self, bucket, speed] {
    if (!self || !bucket) return;
    MotionTween::Move(*bucket, kBucketHome, speed).OnComplete([self, bucket] {
      if (self && bucket) self->BucketBack(*bucket);
    });
  });
}

void SoilHandler::BucketBack(SceneObject& bucket) {
  // From the next OnFrame on the plant grows. The seed is destroyed here because the plant's own
  // looks take over from it.
  cultivatingSoil = true;
  busy_ = false;
  if (seed) world().Destroy(seed.get());
  EnablePanning(world());
  SetSortingLayer(bucket, "Default_Layer");
  Ref<SceneObject> b(&bucket);
  DropWhereItIs(bucket);
  if (!b) return;
  SetShapeEnabled(&bucket, true);
  SetMinScaling(0.6f);
}

// Growing -------------------------------------------------------------------------------------------------

void SoilHandler::OnFrame() {
  if (cultivatingSoil && !plantGrown) Grow();
}

void SoilHandler::Grow() {
  fillAmount += diffAmount;
  SetBar(fillAmount);
  float a = maxAmount / 7;
  auto in = [this](float lo, float hi) { return lo <= fillAmount && fillAmount < hi; };
  SceneObject* p = plant.get();
  // The window can last several frames. Setting the same look active again changes nothing, so
  // these first two stages need no flag.
  if (in(a, a + 0.01f)) {
    ShowLook(p, 0, true);
  } else if (in(2 * a, 2 * a + 0.01f)) {
    ShowLook(p, 0, false);
    ShowLook(p, 1, true);
  } else if (in(3 * a, 3 * a + 0.01f)) {
    // Without the flag each frame inside the window would start the scale tweens anew.
    if (!doOnce) {
      doOnce = true;
      ShowLook(p, 0, false);
      ShowLook(p, 1, false);
      ShowLook(p, 2, true);
      ScaleParts(PartsOf(p, 2, 0), 1);
    }
  } else if (in(4 * a, 4 * a + 0.01f)) {
    doOnce = false;
    if (!doOnce1) {
      doOnce1 = true;
      ShowLook(p, 0, false);
      ShowLook(p, 1, false);
      ShowLook(p, 2, false);
      ShowLook(p, 3, true);
      ScaleParts(PartsOf(p, 3, 0), 1);
    }
  } else if (in(5 * a, 6 * a + 0.01f)) {
    doOnce1 = true;
    if (!doOnce2) {
      doOnce2 = true;
      // The parts that grew in the stage before shrink away while the vegetables grow in their
      // place. This window spans a whole seventh, and doOnce2 limits the tweens to its first
      // frame.
      ScaleParts(PartsOf(p, 3, 0), 0);
      ScaleParts(VegetablesOf(p), 1);
    }
  } else if (in(6 * a + 0.01f, 7 * a + 0.01f)) {
    doOnce2 = true;
    if (!doOnce3) {
      doOnce3 = true;
      // Each vegetable has two sprites, child 0 and child 1. Fading one out while the other fades
      // in changes its look without swapping objects.
      for (SceneObject* v : VegetablesOf(p)) {
        SceneObject* unripe = v->GetChild(0);
        SceneObject* ripe = v->GetChild(1);
        if (auto* s = unripe ? unripe->GetComponent<SpriteView>() : nullptr)
          MotionTween::Fade(*s, 0, GameManager::gameSpeed);
        if (auto* s = ripe ? ripe->GetComponent<SpriteView>() : nullptr)
          MotionTween::Fade(*s, 1, GameManager::gameSpeed);
      }
    }
  } else if (fillAmount >= maxAmount) {
    // Reached when fillAmount has left the last window, which ends 0.01 past maxAmount, so the
    // colour change has been started by then.
    Ripen();
  }
}

void SoilHandler::Ripen() {
  fillAmount = 0;
  doOnce1 = false;
  SetBar(0);
  // Stops OnFrame from calling Grow, so the reset fillAmount does not start a second round.
  plantGrown = true;
  CultivationScript* garden = Garden(world());
  for (SceneObject* v : VegetablesOf(plant.get())) {
    SceneObject* ripe = v->GetChild(1);
    auto* item = ripe ? ripe->GetComponent<Interactable>() : nullptr;
    if (!item) continue;
    if (garden) {
      auto& areas = item->arrayOfAreasToCollideWith;
      // The template may have fewer places than the garden has areas.
      if (areas.size() < garden->areasToCollideWith.size()) areas.resize(garden->areasToCollideWith.size());
      // The garden's areas replace the first places and any further ones stay: with 5 places and 3
      // areas, places 0 to 2 are overwritten, 3 and 4 are kept.
      for (size_t k = 0; k < garden->areasToCollideWith.size(); ++k) areas[k] = garden->areasToCollideWith[k];
    }
    item->SetEnabled(true);
    item->isAllowToDrag = true;
    item->initAllowToDrag = true;  // sent home by a drop, a picked vegetable stays one to pick
  }
}

}  // namespace ph
