/*
 * Keeps a world's scene objects, components and modules, and drives them from creation to release.
 * New objects either go live at once or are staged without callbacks and later committed, copied
 * into the scene or discarded. Activation flags decide which components get OnCreated and
 * OnEnabled through Deliver, which also fills the start queue that Step drains ahead of the frame
 * updates. Destruction has two stages: callbacks and unlinking first, then FreeDead releases the
 * memory once no frame or HoldFree guard may still hold raw pointers. Scene replacement builds on
 * the same pieces, so the flags inFrame_, holdFree_ and tearingDown_ must be right before objects
 * are destroyed.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/scene/Fields.h"

namespace ph {

namespace {
// Claimed by the first World constructed while it is null; Step points it at the stepping world
// for the length of a frame.
World* g_current = nullptr;
}
PH_ON_NEW_RUN(g_current = nullptr);

World::World() : tasks(time) {
  if (!g_current) g_current = this;
}

World::~World() {
  // Destroy everything with its callbacks so behaviours can let go of what they hold.
  inFrame_ = false;
  // Detach returns at once while this is set, so DestroyNow leaves roots_ and templates_ unchanged
  // under the two range loops below.
  tearingDown_ = true;  // no need to unlink each root from the lists one by one
  {
    HoldFree hold(*this);  // what a behaviour destroys as it goes is freed once every root has been walked
    for (SceneObject* r : roots_) DestroyNow(*r);
    for (SceneObject* t : templates_) DestroyNow(*t);
  }
  roots_.clear();
  templates_.clear();
  tasks.Clear();
  FreeDead();
  // What is still here was not reached through roots_ or templates_, for example a staged tree
  // that was not committed. It is unregistered without lifecycle callbacks.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->Unregister();
    o->Unregister();
  }
  objects_.clear();
  // Modules go last, the latest first: they may refer to those made before them.
  shapeTracker_ = nullptr;
  while (!modules_.empty()) modules_.pop_back();
  // Holds raw pointers into modules_, which are dangling once the modules are popped.
  moduleOfKind_.clear();
  if (g_current == this) g_current = nullptr;
}

World* World::current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// The counter is shared by all worlds, so a kind number means the same slot in each of them. The
// first call returns 0, the next 1.
size_t World::NextModuleKind() {
  static size_t next = 0;
  return next++;
}

// modules_ owns the module and fixes the phase order; moduleOfKind_ is a lookup by kind. Adding
// kind 3 to an empty table grows it to four slots, with 0 to 2 left null. A kind may be added once
// per world.
void World::AddModule(size_t kind, std::unique_ptr<WorldModule> module) {
  if (kind >= moduleOfKind_.size()) moduleOfKind_.resize(kind + 1, nullptr);
  assert(!moduleOfKind_[kind]);
  // Must be read before the move below, which leaves the unique_ptr empty.
  moduleOfKind_[kind] = module.get();
  modules_.push_back(std::move(module));
}

void World::RunPhase(WorldModule::Phase phase) {
  // Index loop: a module may be made during another's phase.
  for (size_t i = 0; i < modules_.size(); ++i)
    if (modules_[i]->phase() == phase) modules_[i]->RunPhase();
}

// Adding a listed camera again changes nothing, so the list keeps first-added order without
// duplicates.
void World::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void World::RemoveCamera(Camera* c) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

SceneObject* World::NewObject(const std::string& name) {
  // SceneObject's constructor is private with World as a friend, so std::make_unique could not
  // call it.
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
  SceneObject* o = objects_.back().get();
  o->name = name;
  return o;
}

// The object is live on return, with no Activate call, since it has no components to call back
// yet. Under a parent it takes over the parent's scene and template flags: below a template it is
// a template too, and stays inactive.
SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
  SceneObject* o = NewObject(name);
  o->inScene_ = true;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->inScene_ = parent->inScene_;
    o->isTemplate_ = parent->isTemplate_;
  } else {
    roots_.push_back(o);
  }
  o->activeInHierarchy_ = o->inScene_ && o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
  return o;
}

// inScene_ stays false, so OnComponentAdded returns early and no callbacks run while the tree is
// being built. A staged root is not in roots_ either; the caller must commit or discard it.
SceneObject* World::CreateStagedObject(const std::string& name, SceneObject* parent) {
  SceneObject* o = NewObject(name);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  return o;
}

void World::RegisterTree(SceneObject& root) {
  root.ForEachInHierarchy(
      [&](SceneObject& o) {
        o.inScene_ = true;
        o.isTemplate_ = false;
        // The inUpdateList_ flag keeps a component from being listed twice, which would run its
        // OnFrame twice a frame.
        for (auto& c : o.components_)
          if (!c->inUpdateList_) {
            c->inUpdateList_ = true;
            updateList_.push_back(c.get());
          }
      },
      true);
}

void World::CommitStaged(const std::vector<SceneObject*>& roots, const std::vector<SceneObject*>& tmpl) {
  HoldFree hold(*this);
  for (SceneObject* t : tmpl) {
    t->ForEachInHierarchy([](SceneObject& o) { o.isTemplate_ = true; }, true);
    templates_.push_back(t);
  }
  // All roots are registered before the first is activated, so a callback that searches the scene
  // can already reach the roots after its own.
  for (SceneObject* r : roots) {
    RegisterTree(*r);
    roots_.push_back(r);
  }
  for (SceneObject* r : roots) Activate(*r);
}

// Drops trees that did not go live. Their components had no OnCreated, so no OnDisabled or
// OnDestroyed is sent.
void World::DiscardStaged(const std::vector<SceneObject*>& roots) {
  for (SceneObject* r : roots) {
    r->ForEachInHierarchy(
        [](SceneObject& o) {
          for (auto& c : o.components_) c->Unregister();
          o.Unregister();
          o.destroyQueued_ = true;
        },
        true);
  }
  haveDeadObjects_ = true;
  if (!inFrame_) FreeDead();
}

SceneObject* World::FindTemplate(const std::string& name) const {
  for (SceneObject* t : templates_)
    if (t->name == name && t->IsAlive()) return t;
  return nullptr;
}

// Lifecycle ---------------------------------------------------------------------------------------------

void World::Deliver(Component& c, bool shouldBeEnabled) {
  // enabledDelivered_ records what the component was last told, so asking for the same state twice
  // sends nothing. Callers can therefore pass the wanted state without checking the present one.
  if (c.destroyed_) return;
  if (shouldBeEnabled && !c.enabledDelivered_) {
    // Set before the callback, so that a component disabling itself inside OnEnabled re-enters
    // here and gets its OnDisabled.
    c.enabledDelivered_ = true;
    c.OnEnabled();
    // The flag is read again because OnEnabled may have cleared it; such a component is not queued
    // until it is next enabled.
    if (!c.started_ && !c.startQueued_ && c.enabledDelivered_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
  } else if (!shouldBeEnabled && c.enabledDelivered_) {
    c.enabledDelivered_ = false;
    c.OnDisabled();
  }
}

void World::CreateAndEnable(SceneObject& o) {
  // Index loop: callbacks may add components to this object.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->destroyed_) continue;
    if (!o.activeInHierarchy_) return;
    // OnCreated runs once in a component's life. When its object is switched off and on again,
    // only the enable and disable callbacks repeat.
    if (!c->created_) {
      c->created_ = true;
      c->OnCreated();
    }
    // OnCreated may have deactivated this object, in which case neither this component nor the
    // later ones may be enabled.
    if (!o.activeInHierarchy_) return;
    Deliver(*c, c->enabled_);
  }
}

void World::Activate(SceneObject& root) {
  HoldFree hold(*this);
  // Recompute the flags first so callbacks see a consistent hierarchy, then call depth first.
  std::vector<SceneObject*> newlyActive;
  root.ForEachInHierarchy(
      [&](SceneObject& o) {
        // The walk visits a parent before its children, so the parent's flag is already up to
        // date. With an active root, a child whose activeSelf_ is false and a grandchild whose own
        // is true, the results are true, false, false, and only the root can be listed.
        bool now = o.inScene_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        if (now && !o.activeInHierarchy_) newlyActive.push_back(&o);
        o.activeInHierarchy_ = now;
      },
      true);
  // An earlier callback may have destroyed or deactivated an object further down the list, so each
  // one is tested again. The hold above keeps its memory valid for that test.
  for (SceneObject* o : newlyActive)
    if (o->IsAlive() && o->activeInHierarchy_) {
      CreateAndEnable(*o);
      if (!o->shapes_.empty()) MarkShapeMoved(*o);
    }
}

void World::Deactivate(SceneObject& root) {
  std::vector<SceneObject*> newlyInactive;
  root.ForEachInHierarchy(
      [&](SceneObject& o) {
        bool now = o.inScene_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        if (!now && o.activeInHierarchy_) newlyInactive.push_back(&o);
        o.activeInHierarchy_ = now;
      },
      true);
  for (SceneObject* o : newlyInactive)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // enabled_ itself is untouched, so a later Activate sends OnEnabled again to the components
      // that were enabled before.
      Deliver(*c, false);
      tasks.StopAll(c);  // tasks end when their object goes inactive
    }
}

void World::OnActiveChanged(SceneObject& o, bool wasActive) {
  (void)wasActive;
  // Staged and template objects only record activeSelf_; it takes effect when the tree is
  // registered and activated.
  if (!o.inScene_) return;
  if (o.activeSelf_)
    Activate(o);
  else
    Deactivate(o);
}

void World::OnParentChanged(SceneObject& o) {
  if (!o.inScene_) return;
  // Judged by the new parent. Moving between two active parents changes no flags in the subtree
  // and so sends no callbacks.
  bool should = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
  if (should)
    Activate(o);
  else
    Deactivate(o);
}

void World::OnComponentAdded(Component& c) {
  SceneObject& o = c.sceneObject();
  // Off-scene components are listed later by RegisterTree and get OnCreated through Activate.
  if (!o.inScene_) return;
  // Listed even while the object is inactive; RunUpdates passes over it until it has been enabled
  // and started.
  c.inUpdateList_ = true;
  updateList_.push_back(&c);
  if (o.activeInHierarchy_) {
    c.created_ = true;
    c.OnCreated();
    if (o.activeInHierarchy_) Deliver(c, c.enabled_);
  }
}

void World::OnComponentEnabledChanged(Component& c) {
  SceneObject& o = c.sceneObject();
  // Before OnCreated the change stays in enabled_ alone, and CreateAndEnable reads it when the
  // object first becomes active.
  if (!o.inScene_ || !c.created_) return;
  Deliver(c, c.enabled_ && o.activeInHierarchy_);
}

// Destruction ---------------------------------------------------------------------------------------------

void World::Destroy(SceneObject* o) {
  if (!o || !o->IsAlive() || o->destroyQueued_) return;
  if (!inFrame_) {
    DestroyImmediate(o);
    return;
  }
  // Marks the object as queued, so a second Destroy in the same frame does not add it again.
  o->destroyQueued_ = true;
  destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  if (!inFrame_) {
    DestroyImmediate(c);
    return;
  }
  // The same component can be queued twice; EndOfFrame skips the second entry because the
  // component is no longer alive.
  componentDestroyQueue_.push_back(c);
}

// Callbacks and unlinking happen now, even in a frame. Only the memory waits, until EndOfFrame or
// the last HoldFree.
void World::DestroyImmediate(SceneObject* o) {
  if (!o || !o->IsAlive()) return;
  DestroyNow(*o);
  if (!inFrame_ && holdFree_ == 0) FreeDead();
}

void World::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_) return;
  DestroyComponentNow(*c);
  if (!inFrame_ && holdFree_ == 0) FreeDead();
}

// Objects destroyed while a tree is being activated (a singleton removing its second copy in OnCreated, say)
// keep their memory until the walk over that tree is over.
World::HoldFree::HoldFree(World& w) : world(w) { ++world.holdFree_; }
// Guards nest, and only the outermost one frees. CommitStaged raises the count to 1 and its
// Activate to 2; leaving Activate brings it back to 1 and frees nothing, leaving CommitStaged
// brings it to 0. Within a frame the freeing is left to EndOfFrame.
World::HoldFree::~HoldFree() {
  if (--world.holdFree_ == 0 && !world.inFrame_) world.FreeDead();
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  // Has to come before destroyed_ is set, as Deliver ignores destroyed components and OnDisabled
  // would be lost.
  Deliver(c, false);
  if (c.created_) c.OnDestroyed();
  c.destroyed_ = true;
  tasks.StopAll(&c);
  c.Unregister();
  SceneObject& o = c.sceneObject();
  for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
    if (it->get() == &c) {
      // Ownership moves to deadComponents_ because updateList_ and startQueue_ may still hold the
      // raw pointer until FreeDead compacts them.
      deadComponents_.push_back(std::move(*it));
      o.components_.erase(it);
      break;
    }
  listsNeedCompacting_ = true;
}

// Works in passes over the whole subtree: OnDisabled for all, then OnDestroyed for all, and only
// then unlinking. A behaviour's OnDestroyed can thus still reach its parent, children and sibling
// components.
void World::DestroyNow(SceneObject& root) {
  if (!root.IsAlive()) return;
  // Callbacks first, for the whole subtree, while it is still intact.
  std::vector<SceneObject*> all;
  root.ForEachInHierarchy([&](SceneObject& o) { all.push_back(&o); }, true);
  for (SceneObject* o : all) {
    for (size_t i = 0; i < o->components_.size(); ++i) Deliver(*o->components_[i], false);
    o->activeInHierarchy_ = false;
  }
  for (SceneObject* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Components whose object was not active long enough to get OnCreated get no OnDestroyed
      // either.
      if (c.created_ && !c.destroyed_) c.OnDestroyed();
      c.destroyed_ = true;
      tasks.StopAll(&c);
      c.Unregister();
    }
  listsNeedCompacting_ = true;
  // Only the top is unlinked. The objects below keep their links to each other and are released
  // together with it.
  Detach(root);
  for (SceneObject* o : all) {
    o->Unregister();
    o->destroyQueued_ = true;
  }
  haveDeadObjects_ = true;
}

void World::Detach(SceneObject& o) {
  if (tearingDown_) return;
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
    o.parent_ = nullptr;
  } else {
    // A parentless object may be in either list; erasing from the one that lacks it does nothing.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
    templates_.erase(std::remove(templates_.begin(), templates_.end(), &o), templates_.end());
  }
}

void World::FreeDead() {
  // Destroyed components leave the lists before their memory goes.
  if (listsNeedCompacting_) {
    // The test reads the component itself, so compacting after the release would read freed
    // memory.
    auto dead = [](Component* c) { return c->destroyed_; };
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), dead), updateList_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
    listsNeedCompacting_ = false;
  }
  deadComponents_.clear();
  if (haveDeadObjects_) {
    // Destroying an object also frees the components it still owns, which is how those marked by
    // DestroyNow go.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); }),
                   objects_.end());
    haveDeadObjects_ = false;
  }
}

void World::DontDestroyOnLoad(SceneObject* o) {
  if (!o || !o->IsAlive()) return;
  // ReplaceScene looks at persistent_ on roots only, so the flag on a child would not save it from
  // its parent's destruction. Its own descendants survive along with it.
  if (o->parent_) o->SetParent(nullptr, true);
  o->persistent_ = true;
}

// Copies ----------------------------------------------------------------------------------------------------

SceneObject* World::CopyTree(const SceneObject& src, SceneObject* parent, std::map<const Object*, Object*>& map) {
  // First half of a copy: builds the staged tree and notes in the map which new object stands for
  // which old one. Component fields wait for Instantiate, since they may point at parts not copied
  // yet.
  SceneObject* o = CreateStagedObject(src.name, parent);
  o->tag = src.tag;
  o->layer = src.layer;
  o->activeSelf_ = src.activeSelf_;
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  map[&src] = o;
  for (const auto& c : src.components_) {
    // A type without a create function cannot be copied, so it gets no map entry and references to
    // it keep pointing at the original.
    if (c->destroyed_ || !c->Type().create) continue;
    auto copy = c->Type().create();
    copy->enabled_ = c->enabled_;
    map[c.get()] = copy.get();
    o->AttachComponent(std::move(copy));
  }
  for (const SceneObject* child : src.children_) CopyTree(*child, o, map);
  return o;
}

// References within the copied tree are redirected to the copy; others stay. If a component on A
// points to A's child B and to an outside object C, the copy points to the new B and to the same
// C.
SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  std::map<const Object*, Object*> map;
  SceneObject* copy = CopyTree(original, nullptr, map);
  RemapFn remap = [&map](Object* p) -> Object* {
    auto it = map.find(p);
    // Null is not a key in the map, so a null reference comes back as null.
    return it == map.end() ? p : it->second;
  };
  for (const auto& [from, to] : map) {
    auto* sc = dynamic_cast<const Component*>(from);
    if (!sc) continue;
    auto* dc = static_cast<Component*>(to);
    sc->Type().ForEachField([&](const FieldInfo& f) { f.copy(*sc, *dc, remap); });
  }
  if (parent) {
    copy->parent_ = parent;
    parent->children_.push_back(copy);
  }
  // With no parent or a live one the copy joins the scene and gets its callbacks. Under a template
  // or staged parent it only becomes part of that tree, marked as a template and without
  // callbacks.
  if (!parent || parent->inScene_) {
    RegisterTree(*copy);
    if (!parent) roots_.push_back(copy);
    // The tree was built without a parent, so world matrices must be worked out anew under the
    // real one.
    copy->MarkTransformDirty();
    Activate(*copy);
  } else {
    copy->ForEachInHierarchy([](SceneObject& o) { o.isTemplate_ = true; }, true);
  }
  return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  SceneObject* copy = Instantiate(original, parent);
  // Set after parenting, so that the world position and rotation account for the parent's
  // transform.
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  return copy;
}

// Lookup ------------------------------------------------------------------------------------------------------

SceneObject* World::Find(const std::string& name, bool includeInactive) const {
  SceneObject* found = nullptr;
  for (SceneObject* r : roots_) {
    r->ForEachInHierarchy(
        [&](SceneObject& o) {
          // The walk cannot be stopped midway, so the test on found keeps the first match in
          // depth-first order.
          if (!found && o.name == name) found = &o;
        },
        includeInactive);
    if (found) break;
  }
  return found;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : roots_)
    r->ForEachInHierarchy(
        [&](SceneObject& o) {
          if (o.tag == tag) out.push_back(&o);
        },
        false);
  return out;
}

SceneObject* World::FindByPath(const std::string& path) const {
  auto slash = path.find('/');
  // "A/B/C" gives "A" here and "B/C" for the search below the root. Without a slash, find returns
  // npos and the whole path is the root's name. Several roots may share a name; each is tried
  // until one has the rest of the path.
  std::string first = path.substr(0, slash);
  for (SceneObject* r : roots_)
    if (r->name == first) {
      if (slash == std::string::npos) return r;
      if (SceneObject* d = r->FindDescendant(path.substr(slash + 1))) return d;
    }
  return nullptr;
}

// Frames ------------------------------------------------------------------------------------------------------

void World::RunStarts() {
  // Starting may enable more components; they start in the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared even when the start is skipped. A component disabled before its turn can then be
    // queued again by Deliver when it is next enabled.
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_ || !c->enabledDelivered_) continue;
    c->started_ = true;
    c->OnStarted();
  }
  startQueue_.clear();
}

void World::RunUpdates() {
  const size_t n = updateList_.size();  // components added now wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // Destroyed components remain listed until FreeDead, hence the check. One enabled during this
    // pass has not started yet and waits for the next RunStarts.
    if (!c->enabledDelivered_ || !c->started_ || c->destroyed_) continue;
    c->OnFrame();
  }
}

void World::Step(float realDeltaSeconds) {
  World* previous = g_current;
  g_current = this;
  inFrame_ = true;
  // Limits a long pause and rules out negative steps. With a maximum of 0.1, a step of 0.5 counts
  // as 0.1, and at a time scale of 0.5 deltaTime becomes 0.05. The unscaled clock uses the clamped
  // value too.
  float real = std::clamp(realDeltaSeconds, 0.0f, time.maximumDeltaTime);
  time.unscaledDeltaTime = real;
  time.deltaTime = real * time.timeScale;
  time.unscaledTime += real;
  time.time += time.deltaTime;
  ++time.frameCount;

  input.NewFrame();
  afterInput.Invoke();
  // Starts come before pointer handling and updates, so a component enabled between frames is
  // started before its first OnFrame.
  RunStarts();
  RunPhase(WorldModule::Phase::Pointer);
  RunUpdates();
  tasks.RunDue();
  RunPhase(WorldModule::Phase::Tweens);
  RunPhase(WorldModule::Phase::Physics);
  EndOfFrame();
  inFrame_ = false;
  // Gives the slot back to the world that was current before, which matters when one world is
  // stepped from within another. If there was none, this world stays current.
  g_current = previous ? previous : this;
}

void World::EndOfFrame() {
  // Destroys may queue further destroys from OnDestroyed; run until none are left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The batch is moved out because OnDestroyed may push onto the member queue, which would
    // invalidate the loop's iterators. An object whose parent went earlier in the batch is skipped
    // by the IsAlive test, its memory being held until FreeDead.
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (SceneObject* o : objs)
      if (o->IsAlive()) DestroyNow(*o);
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps)
      if (c->IsAlive()) DestroyComponentNow(*c);
  }
  FreeDead();
  if (!pendingScene_.empty() && time.frameCount >= pendingSceneFrame_) {
    // Taken out and cleared before the swap, so a scene load requested by the incoming scene's
    // callbacks is kept for a later frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    ReplaceScene(name);
  }
}

// Scenes --------------------------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) { builtScenes_[name] = std::move(builder); }

bool World::SceneExists(const std::string& name) const {
  return builtScenes_.count(name) || (sceneSource_ && sceneSource_->Has(name));
}

bool World::LoadScene(const std::string& name) {
  if (!SceneExists(name)) {
    LogError("Scene '" + name + "' does not exist");
    return false;
  }
  if (!inFrame_) {
    ReplaceScene(name);
    return true;
  }
  // Within a frame the swap waits for EndOfFrame of this same frame, when running behaviours are
  // done. A later request replaces the name.
  pendingScene_ = name;
  pendingSceneFrame_ = time.frameCount;
  return true;
}

bool World::LoadSceneAsync(const std::string& name) {
  if (!SceneExists(name)) {
    LogError("Scene '" + name + "' does not exist");
    return false;
  }
  // Done at the end of the frame after the one it was asked in (between frames: the coming one). A request while
  // one is pending names the scene but keeps the earlier time: asking again every frame must not put it off.
  long frame = (inFrame_ ? time.frameCount : time.frameCount + 1) + 1;
  // Asked in frame 10, the swap is due at the end of frame 11. Asked again in frame 11, the new
  // time would be 12, which is not earlier, so 11 stands.
  if (pendingScene_.empty() || frame < pendingSceneFrame_) pendingSceneFrame_ = frame;
  pendingScene_ = name;
  return true;
}

bool World::LoadSceneNow(const std::string& name) {
  if (!SceneExists(name)) {
    LogError("Scene '" + name + "' does not exist");
    return false;
  }
  ReplaceScene(name);
  return sceneName_ == name;
}

void World::ReplaceScene(const std::string& name) {
  // Build the new scene off-stage first: a broken file leaves the current scene running.
  StagedScene staged;
  // A scene registered with a builder wins over one of the same name from sceneSource_. It is not
  // staged; its builder runs after the old scene has gone.
  auto b = builtScenes_.find(name);
  if (b == builtScenes_.end()) {
    if (sceneSource_) staged = sceneSource_->Stage(*this, name);
    if (!staged.ok) {
      for (const auto& e : staged.errors) LogError(e);
      LogError("Scene '" + name + "' was not loaded; the current scene stays");
      return;
    }
  }
  bool wasInFrame = inFrame_;
  // Makes Destroy calls from the outgoing scene's callbacks act at once instead of landing in the
  // end-of-frame queues.
  inFrame_ = false;
  {
    // A behaviour going with the scene may destroy other objects as it goes (its thread, its copies): they
    // must not be freed while the old scene's roots are still being walked.
    HoldFree hold(*this);
    // Iterates over a copy, because DestroyNow erases each root from roots_ through Detach.
    auto roots = roots_;
    for (SceneObject* r : roots)
      if (r->IsAlive() && !r->persistent_) DestroyNow(*r);
    auto tmpl = templates_;
    for (SceneObject* t : tmpl) DestroyNow(*t);
    templates_.clear();
  }
  FreeDead();
  // Set before the new scene is built, so its callbacks already see the new name.
  sceneName_ = name;
  // A scene left paused (a pop-up set the time scale to 0) must not arrive frozen.
  time.timeScale = 1;
  if (b != builtScenes_.end()) {
    b->second(*this);
  } else {
    CommitStaged(staged.roots, staged.templates);
  }
  // Restored before the event, so listeners that destroy or load something get the same rules as
  // the caller's surroundings: queued in a frame, immediate outside one.
  inFrame_ = wasInFrame;
  sceneLoaded.Invoke(name);
}

}  // namespace ph
