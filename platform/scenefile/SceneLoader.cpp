/*
 * Turns the JSON of a scene into off-stage objects in a World and reports what is wrong with it in
 * one pass. Run builds the templates, then the objects, each tree from its root down; a prefab
 * entry is merged into plain JSON first and then built like the rest. Field loaders hand object
 * paths back through DeferReference, and these are resolved once the last object exists, so a
 * reference may point forward. An error is counted and building goes on, but a single one is
 * enough to discard the whole result. The functions at the bottom wrap this for files, for
 * stage-and-commit use and for a folder of scenes.
 */
#include "platform/scenefile/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

namespace {

using json = nlohmann::json;

// What a file may ask of the loader, and of the runtime's walks over the hierarchy after it.
constexpr int kMaxDepth = 100;                           // levels of children below a root
constexpr size_t kMaxErrors = 50;                        // reported one by one; the rest are counted
// 16 << 20 is 16,777,216 bytes. Prefab files are held to the same limit.
constexpr size_t kMaxSceneFileBytes = size_t{16} << 20;  // far above any scene
// Counted along the chain of prefabs being built at one moment, not over the scene: with 16 open,
// a seventeenth inside them is refused.
constexpr size_t kMaxPrefabNesting = 16;                 // prefabs inside prefabs

// A reference met while loading a field, kept until all objects are built. `assign` stores the
// target in the field and returns false if the object does not have what the field expects.
struct PendingRef {
  std::string path;
  std::string expectedType;
  std::function<bool(Object*)> assign;
  const SceneObject* object;  // where the field is, for the error text
  std::string field;          // "Type.field"
};

// Serves one load: the error count, the prefab cache and the pending references are not reset, so
// each staging makes its own Loader.
class Loader : public FieldLoadContext {
 public:
  Loader(World& w, std::string source) : world_(w), source_(std::move(source)) {}

  World& world() override { return world_; }

  void DeferReference(const std::string& path, const std::string& expectedType,
                      std::function<bool(Object*)> assign) override {
    // The current object and field are copied here because BuildComponent has moved on to others
    // by the time the reference is resolved.
    refs_.push_back({path, expectedType, std::move(assign), whereObject_, whereField_});
  }

  SceneLoadResult Run(const json& scene) {
    SceneLoadResult r;
    if (!scene.is_object()) {
      Error("the scene must be a JSON object");
    } else {
      for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "name" && it.key() != "objects" && it.key() != "templates")
          Error("unknown key '" + Excerpt(it.key()) + "' at the top level");
      // Templates and objects go to separate lists, since a path starting with '@' is looked up
      // among the first and any other path among the second.
      if (scene.contains("templates")) BuildList(scene["templates"], "templates", r.templates);
      if (scene.contains("objects")) BuildList(scene["objects"], "objects", r.roots);
      // Must follow both lists, which collect the prefabs in use, and precede ResolveReferences,
      // so that "@Name" can find a template that came with a prefab.
      BuildPrefabTemplates(r.templates);
      // FindStaged and IsTemplate read the lists through this pointer. It points at a local of
      // Run, so neither may be called before this line or after Run returns.
      staged_ = &r;
      ResolveReferences();
    }
    // With 53 errors, 50 are listed and the last line says "and 3 more errors".
    if (errorCount_ > errors_.size())
      errors_.push_back(source_ + ": and " + std::to_string(errorCount_ - errors_.size()) +
                        (errorCount_ - errors_.size() == 1 ? " more error" : " more errors"));
    r.errors = errors_;
    r.ok = errorCount_ == 0;
    // Success is decided by the count, not by the list. On failure the lists are emptied too, so
    // the caller gets no pointers to discarded objects.
    if (!r.ok) {
      auto all = r.roots;
      all.insert(all.end(), r.templates.begin(), r.templates.end());
      world_.DiscardStaged(all);
      r.roots.clear();
      r.templates.clear();
    }
    return r;
  }

 private:
  void Error(const std::string& text) {
    if (++errorCount_ <= kMaxErrors) errors_.push_back(source_ + ": " + text);
  }

  // The path of an object for an error text, made only when one is written: names are cut short, and
  // so is a deep path, so that no message grows with the file.
  std::string PathText(const SceneObject* o) const {
    std::vector<const std::string*> names;  // the object's first
    for (; o; o = o->parent()) names.push_back(&o->name);
    std::string text = templates_ ? "@" : "";
    for (size_t n = 0; n < names.size(); ++n) {  // from the root down
      // Above eight names the first two and the last four are kept: with ten, n jumps from 2 to 6
      // and names 6 to 9 follow the dots.
      if (names.size() > 8 && n == 2) {
        text += ".../";
        n = names.size() - 4;
      }
      text += Excerpt(*names[names.size() - 1 - n], 40);
      if (n + 1 < names.size()) text += "/";
    }
    return text;
  }
  std::string At(const SceneObject* o) const {
    std::string text = "object '" + PathText(o) + "'";
    // Names the innermost prefab the object was built from, since the mistake may be in that file
    // and not in the scene.
    if (auto it = origin_.find(o); it != origin_.end()) text += " (prefab '" + it->second + "')";
    return text;
  }

  void BuildList(const json& list, const char* key, std::vector<SceneObject*>& out) {
    if (!list.is_array()) {
      Error(std::string("'") + key + "' must be an array, got " + JsonKind(list));
      return;
    }
    // Set before building because error paths, and the root path that BuildPrefab gives to
    // relative references, start with '@' for templates.
    templates_ = std::string(key) == "templates";
    for (const auto& def : list)
      if (SceneObject* o = Build(def, nullptr, 0)) out.push_back(o);
  }

  // Builds one object and everything below it, and returns null if the entry is not an object or
  // its prefab cannot be used. Other mistakes still yield an object, so the rest of the tree is
  // checked in the same run.
  SceneObject* Build(const json& def, SceneObject* parent, int depth) {
    if (!def.is_object()) {
      Error("object below '" + PathText(parent) + "': expected an object, got " + JsonKind(def));
      return nullptr;
    }
    // Comes before the name check because a prefab entry may leave the name to the prefab.
    if (def.contains("prefab")) return BuildPrefab(def, parent, depth);
    std::string name = def.contains("name") && def["name"].is_string() ? def["name"].get<std::string>() : "";
    if (name.empty()) Error("object below '" + PathText(parent) + "': missing string 'name'");
    SceneObject* o = world_.CreateStagedObject(name, parent);
    if (!prefabs_.empty()) origin_[o] = prefabs_.back();
    // nlohmann::json keeps keys sorted, so the order in the file has no effect: "active" is
    // applied first, and "children" are built before "components".
    for (auto it = def.begin(); it != def.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      FieldLoadContext& ctx = *this;
      if (k == "name") {
        continue;
      } else if (k == "tag") {
        if (v.is_string())
          o->tag = v.get<std::string>();
        else
          Error(At(o) + ": 'tag': expected a string, got " + JsonKind(v));
      } else if (k == "layer") {
        // Stays -1 if the number cannot be loaded, which the range test would refuse as well.
        int index = -1;
        if (v.is_string())
          o->layer = world_.physicsLayers.Index(v.get<std::string>());
        else if (LoadInt(v, index).empty() && index >= 0 && index < 32)
          o->layer = index;
        else
          Error(At(o) + ": 'layer': expected a layer name or a number from 0 to 31, got " +
                (v.is_number() ? Excerpt(v.dump()) : JsonKind(v)));
      } else if (k == "active") {
        bool b = true;
        auto e = FieldTraits<bool>::Load(v, b, ctx);
        if (!e.empty()) Error(At(o) + ": 'active': " + e);
        o->SetActive(b);
      } else if (k == "position") {
        Vec3 p;
        auto e = FieldTraits<Vec3>::Load(v, p, ctx);
        if (!e.empty()) Error(At(o) + ": 'position': " + e);
        o->SetLocalPosition(p);
      } else if (k == "rotation") {
        Quat q;
        std::string e;
        // A bare number is a turn about z alone: 90 becomes Quat::Euler(0, 0, 90). Anything else
        // goes to the quaternion loader.
        if (float z = 0; v.is_number()) {
          e = LoadFloat(v, z);
          q = Quat::Euler(0, 0, z);
        } else {
          e = FieldTraits<Quat>::Load(v, q, ctx);
        }
        if (!e.empty()) Error(At(o) + ": 'rotation': " + e);
        o->SetLocalRotation(q);
      } else if (k == "scale") {
        Vec3 s{1, 1, 1};
        std::string e;
        // A bare number scales all three axes alike: 2 gives (2, 2, 2).
        if (float all = 1; v.is_number()) {
          e = LoadFloat(v, all, kFarthestCoordinate);
          s = {all, all, all};
        } else {
          e = FieldTraits<Vec3>::Load(v, s, ctx);
        }
        // Two numbers leave the depth unscaled: [2, 3] gives (2, 3, 1).
        if (v.is_array() && v.size() == 2 && e.empty()) s.z = 1;
        if (!e.empty()) Error(At(o) + ": 'scale': " + e);
        o->SetLocalScale(s);
      } else if (k == "components") {
        if (!v.is_array()) {
          Error(At(o) + ": 'components' must be an array, got " + JsonKind(v));
          continue;
        }
        for (size_t i = 0; i < v.size(); ++i) BuildComponent(*o, v[i], i);
      } else if (k == "children") {
        if (!v.is_array()) {
          Error(At(o) + ": 'children' must be an array, got " + JsonKind(v));
          continue;
        }
        // A root has depth 0, so an object at depth 100 may exist but may not have children. An
        // empty array passes at any depth.
        if (!v.empty() && depth >= kMaxDepth) {
          Error(At(o) + ": children nested more than " + std::to_string(kMaxDepth) + " levels deep");
          continue;
        }
        for (const auto& c : v) Build(c, o, depth + 1);
      } else {
        Error(At(o) + ": unknown key '" + Excerpt(k) + "'");
      }
    }
    return o;
  }

  // Prefabs ---------------------------------------------------------------------------------------------------

  // A prefab file: {"object": {...one object...}, "templates": [...]}, read once per load.
  const json* ReadPrefab(const std::string& file, const std::string& where) {
    // A file that failed before is held as null. It gives null again without a second error, so a
    // bad prefab used many times is reported once.
    if (auto it = prefabFiles_.find(file); it != prefabFiles_.end())
      return it->second.is_object() ? &it->second : nullptr;
    // The entry is made before reading and stays null on each failing return below. References
    // into a std::map survive later insertions, so pointers to this JSON stay good while nested
    // prefabs are read.
    json& j = prefabFiles_[file];
    std::string text, why;
    std::string path = (std::filesystem::path(Assets::Root()) / file).string();
    if (!ReadWholeFile(path, kMaxSceneFileBytes, text, &why)) {
      Error(where + ": prefab '" + Excerpt(file) + "': cannot read " + Excerpt(path) + " (" + why + ")");
      return nullptr;
    }
    json parsed;
    try {
      parsed = json::parse(text);
    } catch (const json::exception& e) {
      Error(where + ": prefab '" + Excerpt(file) + "': unreadable JSON: " + Excerpt(e.what(), 200));
      return nullptr;
    }
    bool ok = parsed.is_object() && parsed.contains("object") && parsed["object"].is_object();
    // The loop runs only when `ok` holds, because key() throws on the iterator of anything but an
    // object.
    for (auto it = parsed.begin(); ok && it != parsed.end(); ++it)
      if (it.key() != "object" && it.key() != "templates") {
        Error(where + ": prefab '" + Excerpt(file) + "': unknown key '" + Excerpt(it.key()) + "' at the top level");
        return nullptr;
      }
    if (!ok) {
      Error(where + ": prefab '" + Excerpt(file) + "': expected {\"object\": {...}, \"templates\": [...]}");
      return nullptr;
    }
    j = std::move(parsed);
    return &j;
  }

  // The prefab's object with the entry's own keys over it: components and children are added after the
  // prefab's, "set" changes fields of components below, and every other key replaces the prefab's.
  SceneObject* BuildPrefab(const json& def, SceneObject* parent, int depth) {
    std::string where = parent ? "object below '" + PathText(parent) + "'" : std::string("top-level object");
    if (!def["prefab"].is_string()) {
      Error(where + ": 'prefab': expected a file name below the assets folder, got " + JsonKind(def["prefab"]));
      return nullptr;
    }
    const std::string file = def["prefab"].get<std::string>();
    // `prefabs_` holds the chain being built, so a file found in it would recurse without end.
    // Using one prefab twice side by side is fine, as the first is popped by then.
    if (std::find(prefabs_.begin(), prefabs_.end(), file) != prefabs_.end() || prefabs_.size() >= kMaxPrefabNesting) {
      Error(where + ": prefab '" + Excerpt(file) + "' includes itself, or prefabs nest too deep");
      return nullptr;
    }
    const json* prefab = ReadPrefab(file, where);
    if (!prefab) return nullptr;
    // A copy, because the cached file must stay as read for the next entry that uses it.
    json merged = (*prefab)["object"];
    for (auto it = def.begin(); it != def.end(); ++it) {
      const std::string& k = it.key();
      if (k == "prefab" || k == "set") continue;
      // Lists are joined only if both sides are arrays. A prefab with two components and an entry
      // with one give three, the entry's last.
      if ((k == "components" || k == "children") && it.value().is_array() && merged.contains(k) &&
          merged[k].is_array()) {
        for (const auto& e : it.value()) merged[k].push_back(e);
      } else {
        merged[k] = it.value();
      }
    }
    // After the merge, so "set" also reaches components and children the entry added, and before
    // RewriteRelative, so a "./" path among the set values is resolved too.
    if (def.contains("set")) ApplySets(merged, def["set"], where + ": prefab '" + Excerpt(file) + "'");
    std::string root;
    // Builds the full path of the prefab's root. Below Level/Enemies a prefab named Bat gets
    // "Level/Enemies/Bat", and "./Wing" in it becomes "Level/Enemies/Bat/Wing".
    for (const SceneObject* o = parent; o; o = o->parent()) root = o->name + "/" + root;
    if (templates_) root = "@" + root;
    root += merged.contains("name") && merged["name"].is_string() ? merged["name"].get<std::string>() : "";
    RewriteRelative(merged, root, true);
    // Only noted here; BuildPrefabTemplates builds them after the scene's lists. The pointer leads
    // into `prefabFiles_`, whose entries must not be changed or erased while the Loader lives.
    if (prefab->contains("templates")) prefabTemplates_.push_back({file, &(*prefab)["templates"]});
    // Pushed for the time of this build, so nested prefabs see the whole chain and new objects get
    // this file as their origin.
    prefabs_.push_back(file);
    SceneObject* o = Build(merged, parent, depth);
    prefabs_.pop_back();
    return o;
  }

  // "set": {"Child/Path": {"Type": {"field": value}}}; "" is the prefab's own object, "Type#1" its second
  // component of that type.
  void ApplySets(json& object, const json& sets, const std::string& where) {
    if (!sets.is_object()) {
      Error(where + ": 'set' must be an object, got " + JsonKind(sets));
      return;
    }
    for (auto it = sets.begin(); it != sets.end(); ++it) {
      json* target = &object;
      // Walks down one name at a time and takes the first child that matches. An empty key yields
      // no names and leaves the target at the prefab's own object.
      std::stringstream names(it.key());
      for (std::string name; target && std::getline(names, name, '/');) {
        if (name.empty() || name == ".") continue;
        json* next = nullptr;
        if (target->contains("children") && (*target)["children"].is_array())
          for (auto& c : (*target)["children"])
            if (c.is_object() && c.value("name", "") == name) {
              next = &c;
              break;
            }
        target = next;
      }
      if (!target || !it.value().is_object()) {
        Error(where + ": 'set': no object '" + Excerpt(it.key()) + "' in the prefab, or its value is not an object");
        continue;
      }
      for (auto t = it.value().begin(); t != it.value().end(); ++t) {
        std::string type = t.key();
        int nth = 0;
        // Without '#' the first component of the type is meant. With "Type#1", nth starts at 1;
        // the first match lowers it to 0 and the second is taken, while other types do not count.
        if (auto hash = type.rfind('#'); hash != std::string::npos) {
          nth = std::atoi(type.c_str() + hash + 1);
          type.resize(hash);
        }
        json* component = nullptr;
        if (target->contains("components") && (*target)["components"].is_array())
          for (auto& c : (*target)["components"])
            if (c.is_object() && c.value("type", "") == type && nth-- == 0) {
              component = &c;
              break;
            }
        if (!component || !t.value().is_object()) {
          Error(where + ": 'set': object '" + Excerpt(it.key()) + "' has no component '" + Excerpt(t.key()) +
                "', or its value is not an object");
          continue;
        }
        // Replaces or adds the field in the JSON without checking it. A name the type does not
        // have is reported later by BuildComponent.
        for (auto f = t.value().begin(); f != t.value().end(); ++f) (*component)[f.key()] = f.value();
      }
    }
  }

  // Inside a prefab "./Child" names an object below the prefab's root and "." the root itself. Prefabs
  // nested in it keep their own "./" for their own root.
  void RewriteRelative(json& j, const std::string& root, bool isObject) {
    // Field types are not known at this point, so every string inside a component that is "." or
    // starts with "./" is taken as a path, whatever field it belongs to.
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      if (s == ".")
        j = root;
      else if (s.rfind("./", 0) == 0)
        j = root + s.substr(1);
    } else if (j.is_array()) {
      for (auto& e : j) RewriteRelative(e, root, false);
    } else if (j.is_object()) {
      // For an object only its components and children are searched, so a name or tag of "."
      // stays. A child that is itself a prefab entry is left out, as BuildPrefab rewrites it for
      // its own root.
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (isObject && it.key() == "children" && it.value().is_array()) {
          for (auto& c : it.value())
            if (c.is_object() && !c.contains("prefab")) RewriteRelative(c, root, true);
        } else if (!isObject || it.key() == "components") {
          RewriteRelative(it.value(), root, false);
        }
      }
    }
  }

  // Templates that came with prefabs, once each; a name that two different prefabs use is an error.
  void BuildPrefabTemplates(std::vector<SceneObject*>& out) {
    std::map<std::string, std::string> from;  // template name -> prefab file
    // The scene's own templates are entered with an empty file name, which the clash message below
    // turns into "by the scene".
    for (SceneObject* t : out) from[t->name] = "";
    bool wasTemplates = templates_;
    templates_ = true;
    for (size_t i = 0; i < prefabTemplates_.size(); ++i) {
      const auto& [file, list] = prefabTemplates_[i];
      if (!list->is_array()) {
        Error("prefab '" + Excerpt(file) + "': 'templates' must be an array, got " + JsonKind(*list));
        continue;
      }
      for (const auto& def : *list) {
        std::string name = def.is_object() ? def.value("name", "") : "";
        if (auto it = from.find(name); it != from.end()) {
          if (it->second != file)
            Error("prefab '" + Excerpt(file) + "': template '" + Excerpt(name) + "' is also defined " +
                  (it->second.empty() ? std::string("by the scene") : "by prefab '" + Excerpt(it->second) + "'"));
          continue;
        }
        from[name] = file;
        prefabs_.push_back(file);
        if (SceneObject* o = Build(def, nullptr, 0)) out.push_back(o);
        prefabs_.pop_back();
      }
    }
    templates_ = wasTemplates;
  }

  void BuildComponent(SceneObject& o, const json& def, size_t index) {
    if (!def.is_object() || !def.contains("type") || !def["type"].is_string()) {
      Error(At(&o) + ": component " + std::to_string(index) + ": expected an object with a string 'type'");
      return;
    }
    const std::string& typeName = def["type"].get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) {
      Error(At(&o) + ": component " + std::to_string(index) + ": unknown component type '" + Excerpt(typeName) + "'");
      return;
    }
    // The component is filled while it stands alone and joins the object at the end, so its fields
    // are loaded before AddComponent sees it.
    auto c = type->create();
    for (auto it = def.begin(); it != def.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type") continue;
      if (k == "enabled") {
        if (!it.value().is_boolean())
          Error(At(&o) + ": " + typeName + ".enabled: expected a boolean, got " + JsonKind(it.value()));
        else
          c->SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = type->FindField(k);
      if (!f) {
        Error(At(&o) + ": " + typeName + "." + Excerpt(k) + ": unknown field");
        continue;
      }
      // Must be set before load, which may call DeferReference and so take both values.
      whereObject_ = &o;
      whereField_ = typeName + "." + k;
      std::string e = f->load(*c, it.value(), *this);
      if (!e.empty()) Error(At(&o) + ": " + whereField_ + ": " + e);
    }
    o.AddComponent(std::move(c));
  }

  // Finds an object by path among the staged ones: "@Bat/Wing" is Wing below the template Bat,
  // "Level/Door" is Door below the root Level. An empty path gives null.
  SceneObject* FindStaged(const std::string& path) {
    if (path.empty()) return nullptr;
    bool tmpl = path[0] == '@';
    std::string p = tmpl ? path.substr(1) : path;
    auto slash = p.find('/');
    std::string first = p.substr(0, slash);
    const auto& list = tmpl ? staged_->templates : staged_->roots;
    for (SceneObject* r : list)
      if (r->name == first) {
        // Roots may share a name. If the rest of the path is not below this one, the search goes
        // on with the next.
        if (slash == std::string::npos) return r;
        if (SceneObject* d = r->FindDescendant(p.substr(slash + 1))) return d;
      }
    return nullptr;
  }

  void ResolveReferences() {
    for (auto& r : refs_) {
      SceneObject* target = FindStaged(r.path);
      // Building is over, so the flag is set anew for each reference to give its error path the
      // right '@' prefix.
      templates_ = r.object && IsTemplate(r.object);
      std::string where = At(r.object) + ": " + r.field;
      if (!target) {
        Error(where + ": no object at '" + Excerpt(r.path) + "'");
        continue;
      }
      // The object exists but the field cannot take it, for example because it lacks a component
      // of the expected type.
      if (!r.assign(target)) Error(where + ": object '" + Excerpt(r.path) + "' has no " + r.expectedType);
    }
  }

  // Objects do not record which list they came from, so this climbs to the root and looks it up
  // among the staged templates.
  bool IsTemplate(const SceneObject* o) const {
    while (o->parent()) o = o->parent();
    return std::find(staged_->templates.begin(), staged_->templates.end(), o) != staged_->templates.end();
  }

  World& world_;
  std::string source_;
  const SceneObject* whereObject_ = nullptr;
  std::string whereField_;
  bool templates_ = false;  // building (or naming) objects under "templates"
  // Goes on counting past the listed errors, so it can exceed errors_.size().
  size_t errorCount_ = 0;
  std::vector<std::string> errors_;
  std::vector<PendingRef> refs_;
  SceneLoadResult* staged_ = nullptr;
  std::map<std::string, json> prefabFiles_;
  std::vector<std::string> prefabs_;  // the prefabs being built, outermost first
  // Objects built outside any prefab have no entry here.
  std::map<const SceneObject*, std::string> origin_;
  std::vector<std::pair<std::string, const json*>> prefabTemplates_;
};

}  // namespace

// `source` is just the label put before each error; for a file it is the path.
SceneLoadResult StageSceneJson(World& world, const nlohmann::json& scene, const std::string& source) {
  Loader loader(world, source);
  return loader.Run(scene);
}

// A file that cannot be read or parsed gives a result with `ok` false, one error and no objects.
SceneLoadResult StageSceneFile(World& world, const std::string& path) {
  SceneLoadResult r;
  std::string text, why;
  if (!ReadWholeFile(path, kMaxSceneFileBytes, text, &why)) {
    r.errors.push_back(path + ": cannot read the file (" + why + ")");
    return r;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    r.errors.push_back(path + ": JSON syntax error: " + Excerpt(e.what(), 200));
    return r;
  } catch (const nlohmann::json::exception& e) {
    // Valid JSON the parser cannot hold, such as a number beyond a double.
    r.errors.push_back(path + ": unreadable JSON: " + Excerpt(e.what(), 200));
    return r;
  }
  text = std::string();
  return StageSceneJson(world, j, path);
}

// Nothing is committed unless the whole scene staged without error, so a bad one adds no objects
// to the world.
bool AddSceneJson(World& world, const nlohmann::json& scene, const std::string& source) {
  auto r = StageSceneJson(world, scene, source);
  for (const auto& e : r.errors) LogError(e);
  if (!r.ok) return false;
  world.CommitStaged(r.roots, r.templates);
  return true;
}

bool AddSceneFile(World& world, const std::string& path) {
  auto r = StageSceneFile(world, path);
  for (const auto& e : r.errors) LogError(e);
  if (!r.ok) return false;
  world.CommitStaged(r.roots, r.templates);
  return true;
}

std::string SceneFolder::PathOf(const std::string& name) const {
  return (std::filesystem::path(folder_) / (name + ".json")).string();
}

// Tests only that the file exists, not that it holds a good scene; mistakes inside show up in
// Stage. With the error_code form, a failing file system query gives false instead of throwing.
bool SceneFolder::Has(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::exists(PathOf(name), ec);
}

// The file is read again on each call, so an edited scene is picked up the next time it is loaded.
StagedScene SceneFolder::Stage(World& world, const std::string& name) { return StageSceneFile(world, PathOf(name)); }

// The world owns the new source, which replaces the one set before.
void UseSceneFolder(World& world, const std::string& folder) {
  world.SetSceneSource(std::make_unique<SceneFolder>(folder));
}

}  // namespace ph
