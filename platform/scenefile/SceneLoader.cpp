#include "platform/scenefile/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

namespace {

using json = nlohmann::json;

struct PendingRef {
  std::string path;
  std::string expectedType;
  std::function<bool(Object*)> assign;
  std::string where;  // "object 'A/B': Type.field"
};

class Loader : public FieldLoadContext {
 public:
  Loader(World& w, std::string source) : world_(w), source_(std::move(source)) {}

  World& world() override { return world_; }

  void DeferReference(const std::string& path, const std::string& expectedType,
                      std::function<bool(Object*)> assign) override {
    refs_.push_back({path, expectedType, std::move(assign), where_});
  }

  SceneLoadResult Run(const json& scene) {
    SceneLoadResult r;
    if (!scene.is_object()) {
      Error("the scene must be a JSON object");
    } else {
      for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "name" && it.key() != "objects" && it.key() != "templates")
          Error("unknown key '" + it.key() + "' at the top level");
      if (scene.contains("templates")) BuildList(scene["templates"], "templates", "@", r.templates);
      if (scene.contains("objects")) BuildList(scene["objects"], "objects", "", r.roots);
      staged_ = &r;
      ResolveReferences();
    }
    r.errors = errors_;
    r.ok = errors_.empty();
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
  void Error(const std::string& text) { errors_.push_back(source_ + ": " + text); }

  void BuildList(const json& list, const char* key, const std::string& prefix, std::vector<SceneObject*>& out) {
    if (!list.is_array()) {
      Error(std::string("'") + key + "' must be an array, got " + JsonKind(list));
      return;
    }
    for (const auto& def : list)
      if (SceneObject* o = Build(def, nullptr, prefix)) out.push_back(o);
  }

  SceneObject* Build(const json& def, SceneObject* parent, const std::string& parentPath) {
    if (!def.is_object()) {
      Error("object below '" + parentPath + "': expected an object, got " + JsonKind(def));
      return nullptr;
    }
    std::string name = def.contains("name") && def["name"].is_string() ? def["name"].get<std::string>() : "";
    std::string path = parentPath.empty() || parentPath == "@" ? parentPath + name : parentPath + "/" + name;
    if (name.empty()) Error("object below '" + parentPath + "': missing string 'name'");
    SceneObject* o = world_.CreateStagedObject(name, parent);
    std::string at = "object '" + path + "'";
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
          Error(at + ": 'tag': expected a string, got " + JsonKind(v));
      } else if (k == "layer") {
        if (v.is_string())
          o->layer = world_.physicsLayers.Index(v.get<std::string>());
        else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32)
          o->layer = v.get<int>();
        else
          Error(at + ": 'layer': expected a layer name, got " + JsonKind(v));
      } else if (k == "active") {
        bool b = true;
        auto e = FieldTraits<bool>::Load(v, b, ctx);
        if (!e.empty()) Error(at + ": 'active': " + e);
        o->SetActive(b);
      } else if (k == "position") {
        Vec3 p;
        auto e = FieldTraits<Vec3>::Load(v, p, ctx);
        if (!e.empty()) Error(at + ": 'position': " + e);
        o->SetLocalPosition(p);
      } else if (k == "rotation") {
        Quat q;
        std::string e;
        if (v.is_number())
          q = Quat::Euler(0, 0, v.get<float>());
        else
          e = FieldTraits<Quat>::Load(v, q, ctx);
        if (!e.empty()) Error(at + ": 'rotation': " + e);
        o->SetLocalRotation(q);
      } else if (k == "scale") {
        Vec3 s{1, 1, 1};
        std::string e;
        if (v.is_number())
          s = {v.get<float>(), v.get<float>(), v.get<float>()};
        else
          e = FieldTraits<Vec3>::Load(v, s, ctx);
        if (v.is_array() && v.size() == 2 && e.empty()) s.z = 1;
        if (!e.empty()) Error(at + ": 'scale': " + e);
        o->SetLocalScale(s);
      } else if (k == "components") {
        if (!v.is_array()) {
          Error(at + ": 'components' must be an array, got " + JsonKind(v));
          continue;
        }
        for (size_t i = 0; i < v.size(); ++i) BuildComponent(*o, v[i], at, i);
      } else if (k == "children") {
        if (!v.is_array()) {
          Error(at + ": 'children' must be an array, got " + JsonKind(v));
          continue;
        }
        for (const auto& c : v) Build(c, o, path);
      } else {
        Error(at + ": unknown key '" + k + "'");
      }
    }
    return o;
  }

  void BuildComponent(SceneObject& o, const json& def, const std::string& at, size_t index) {
    std::string where = at + ": component " + std::to_string(index);
    if (!def.is_object() || !def.contains("type") || !def["type"].is_string()) {
      Error(where + ": expected an object with a string 'type'");
      return;
    }
    std::string typeName = def["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) {
      Error(where + ": unknown component type '" + typeName + "'");
      return;
    }
    auto c = type->create();
    for (auto it = def.begin(); it != def.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type") continue;
      if (k == "enabled") {
        if (!it.value().is_boolean())
          Error(at + ": " + typeName + ".enabled: expected a boolean, got " + JsonKind(it.value()));
        else
          c->SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = type->FindField(k);
      if (!f) {
        Error(at + ": " + typeName + "." + k + ": unknown field");
        continue;
      }
      where_ = at + ": " + typeName + "." + k;
      std::string e = f->load(*c, it.value(), *this);
      if (!e.empty()) Error(where_ + ": " + e);
    }
    o.AddComponent(std::move(c));
  }

  SceneObject* FindStaged(const std::string& path) {
    if (path.empty()) return nullptr;
    bool tmpl = path[0] == '@';
    std::string p = tmpl ? path.substr(1) : path;
    auto slash = p.find('/');
    std::string first = p.substr(0, slash);
    const auto& list = tmpl ? staged_->templates : staged_->roots;
    for (SceneObject* r : list)
      if (r->name == first) {
        if (slash == std::string::npos) return r;
        if (SceneObject* d = r->FindDescendant(p.substr(slash + 1))) return d;
      }
    return nullptr;
  }

  void ResolveReferences() {
    for (auto& r : refs_) {
      SceneObject* target = FindStaged(r.path);
      if (!target) {
        Error(r.where + ": no object at '" + r.path + "'");
        continue;
      }
      if (!r.assign(target)) Error(r.where + ": object '" + r.path + "' has no " + r.expectedType);
    }
  }

  World& world_;
  std::string source_;
  std::string where_;
  std::vector<std::string> errors_;
  std::vector<PendingRef> refs_;
  SceneLoadResult* staged_ = nullptr;
};

}  // namespace

SceneLoadResult StageSceneJson(World& world, const nlohmann::json& scene, const std::string& source) {
  Loader loader(world, source);
  return loader.Run(scene);
}

SceneLoadResult StageSceneFile(World& world, const std::string& path) {
  std::ifstream f(path);
  if (!f) {
    SceneLoadResult r;
    r.errors.push_back(path + ": cannot open the file");
    return r;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(f);
  } catch (const nlohmann::json::parse_error& e) {
    SceneLoadResult r;
    r.errors.push_back(path + ": JSON syntax error: " + e.what());
    return r;
  }
  return StageSceneJson(world, j, path);
}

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

bool SceneFolder::Has(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::exists(PathOf(name), ec);
}

StagedScene SceneFolder::Stage(World& world, const std::string& name) { return StageSceneFile(world, PathOf(name)); }

void UseSceneFolder(World& world, const std::string& folder) {
  world.SetSceneSource(std::make_unique<SceneFolder>(folder));
}

}  // namespace ph
