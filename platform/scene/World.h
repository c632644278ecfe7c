#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/Input.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/time/TimedTask.h"

namespace ph {

class Camera;

struct Screen {
  int width = 1280;
  int height = 720;
};

// Builds a scene in code; used for scenes that have no file (tests, benchmarks).
using SceneBuilder = std::function<void(World&)>;

// A scene built off-stage (World::CreateStagedObject): nothing of it runs until World::CommitStaged.
struct StagedScene {
  bool ok = false;
  std::vector<std::string> errors;  // each names the file, the object path and the field
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> templates;
};

// Where the scenes that have no builder come from: the scene files of a folder (platform/scenefile).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Has(const std::string& name) const = 0;
  // Builds the scene off-stage. On any error everything built is discarded and `errors` tells why.
  virtual StagedScene Stage(World& world, const std::string& name) = 0;
};

// A service of a higher folder that lives with one world: physics, tweens, the sound output, pointer
// routing. Each kind is made on first use by World::Module<T>() (T is constructed from the World), runs in
// its phase of every frame, and goes after the world's objects.
class WorldModule {
 public:
  enum class Phase { None, Pointer, Tweens, Physics };
  virtual ~WorldModule() = default;
  virtual Phase phase() const { return Phase::None; }
  virtual void RunPhase() {}
};

// Told when an object that has shapes moves or becomes active (the physics module).
class ShapeTracker {
 public:
  virtual ~ShapeTracker() = default;
  virtual void ShapesMoved(SceneObject& o) = 0;
};

// Owns the scene graph and runs frames. One frame, in order:
//   1. time advances, input takes the events fed since the last frame (afterInput: the interface)
//   2. OnStarted of every component enabled since the last frame
//   3. Phase::Pointer modules: pointer down / up on shapes
//   4. OnFrame of every enabled component, in scene-file order
//   5. timed tasks whose waits are over
//   6. Phase::Tweens modules
//   7. Phase::Physics modules: shapes follow their objects, bodies move, contact callbacks
//   8. end of frame: destroyed objects and components go, a requested scene replaces the current one
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  void MakeCurrent();

  Time time;
  Input input;
  Screen screen;
  TaskScheduler tasks;
  // Run-time tables of this world; they last across its scenes.
  SortingLayers sortingLayers;
  PhysicsLayers physicsLayers;

  // The module of kind T of this world, made now if it has none yet.
  template <class T>
  T& Module();
  void SetShapeTracker(ShapeTracker* tracker) { shapeTracker_ = tracker; }

  // Objects
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // Deep copy of `original` and everything below it. References inside the copied subtree point into the
  // copy; references outside stay. The copy is live at once (its lifecycle runs if it is active).
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  void Destroy(SceneObject* o);           // at the end of the frame
  void Destroy(Component* c);             // at the end of the frame
  void DestroyImmediate(SceneObject* o);  // now; memory is freed at the end of the frame
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(SceneObject* o);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  SceneObject* Find(const std::string& name, bool includeInactive = false) const;
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  SceneObject* FindByPath(const std::string& path) const;  // "Root/Child/Grandchild"
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  // Enabled cameras, in the order they were enabled (Camera::Main picks the main one).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  size_t ObjectCount() const { return objects_.size(); }

  // Frames
  void Step(float realDeltaSeconds);
  bool InFrame() const { return inFrame_; }

  // Scenes
  std::string activeSceneName() const { return sceneName_; }
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Scenes without a builder come from here (none: only built scenes exist).
  void SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
  // Replaces the current scene at the end of this frame (or now, outside a frame). False if unknown.
  bool LoadScene(const std::string& name);
  // Replaces the current scene at the end of the next frame.
  bool LoadSceneAsync(const std::string& name);
  // Builds the named scene now, outside a frame: the usual start of a run or a test.
  bool LoadSceneNow(const std::string& name);
  bool SceneExists(const std::string& name) const;
  Event<const std::string&> sceneLoaded;
  // Raised each frame right after input takes its events, before any behaviour runs (the UI layer uses it).
  Event<> afterInput;

  // Used by the scene loader: objects built off-scene, then committed all at once.
  SceneObject* CreateStagedObject(const std::string& name, SceneObject* parent);
  void CommitStaged(const std::vector<SceneObject*>& roots, const std::vector<SceneObject*>& templates);
  void DiscardStaged(const std::vector<SceneObject*>& roots);
  SceneObject* FindTemplate(const std::string& name) const;
  const std::vector<SceneObject*>& templates() const { return templates_; }

  // Called by components and objects.
  void OnComponentAdded(Component& c);
  void OnComponentEnabledChanged(Component& c);
  void OnActiveChanged(SceneObject& o, bool wasActive);
  void OnParentChanged(SceneObject& o);
  void MarkShapeMoved(SceneObject& o) {
    if (shapeTracker_) shapeTracker_->ShapesMoved(o);
  }
  size_t ComponentCount() const { return updateList_.size(); }

 private:
  friend class SceneObject;
  void Activate(SceneObject& o);
  void Deactivate(SceneObject& o);
  void CreateAndEnable(SceneObject& o);
  void Deliver(Component& c, bool shouldBeEnabled);
  void RunStarts();
  void RunPhase(WorldModule::Phase phase);
  void RunUpdates();
  void EndOfFrame();
  void DestroyNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void FreeDead();
  void ReplaceScene(const std::string& name);
  void RegisterTree(SceneObject& root);
  void Detach(SceneObject& o);
  SceneObject* NewObject(const std::string& name);
  SceneObject* CopyTree(const SceneObject& original, SceneObject* parent, std::map<const Object*, Object*>& map);

  static size_t NextModuleKind();
  void AddModule(size_t kind, std::unique_ptr<WorldModule> module);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> templates_;
  std::vector<Component*> updateList_;
  std::vector<Component*> startQueue_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  bool haveDeadObjects_ = false;
  bool listsNeedCompacting_ = false;
  bool tearingDown_ = false;
  bool inFrame_ = false;
  std::string sceneName_;
  std::unique_ptr<SceneSource> sceneSource_;
  std::map<std::string, SceneBuilder> builtScenes_;
  std::string pendingScene_;
  long pendingSceneFrame_ = -1;
  std::vector<Camera*> cameras_;
  std::vector<std::unique_ptr<WorldModule>> modules_;  // in the order they were made
  std::vector<WorldModule*> moduleOfKind_;             // null for kinds not made here
  ShapeTracker* shapeTracker_ = nullptr;
  struct HoldFree {
    explicit HoldFree(World& w);
    ~HoldFree();
    World& world;
  };
  int holdFree_ = 0;  // > 0: FreeDead waits
};

template <class T>
T& World::Module() {
  static_assert(std::is_base_of_v<WorldModule, T>);
  static const size_t kind = NextModuleKind();
  if (kind >= moduleOfKind_.size() || !moduleOfKind_[kind]) AddModule(kind, std::make_unique<T>(*this));
  return static_cast<T&>(*moduleOfKind_[kind]);
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* r : roots_)
    r->ForEachInHierarchy(
        [&](SceneObject& o) {
          for (T* t : o.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
  return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace ph
