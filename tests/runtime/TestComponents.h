/*
 * Lets tests watch what the engine calls on a component. Lifecycle and pointer hooks write to one
 * journal shared by all Probes, so order across objects can be checked, while contacts stay with
 * the Probe that received them. A hook writes its line before it runs its callback, so whatever
 * the callback sets off is logged after it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph::test {

// Every lifecycle call of every Probe, as "label:Hook".
std::vector<std::string>& Journal();

// Records its lifecycle; can be told to do things from inside a hook.
class Probe : public Behaviour {
  PH_COMPONENT_TYPE(Probe)
 public:
  std::string label;
  Ref<SceneObject> target;
  Ref<HitShape> targetShape;
  std::vector<Ref<SceneObject>> targets;
  int number = 7;
  float speed = 1.5f;

  // These callbacks and the contacts are left out of the field list given to PH_DEFINE_COMPONENT,
  // unlike the members above. An unset callback is skipped.
  std::function<void(Probe&)> onFrame;
  std::function<void(Probe&)> onStart;
  std::function<void(Probe&)> onEnable;
  std::function<void(Probe&)> onDisable;
  std::vector<std::string> contacts;

  // Lines take the label as it is at the call; before a test sets one, the line is just
  // ":Created".
  void OnCreated() override { Journal().push_back(label + ":Created"); }
  void OnEnabled() override {
    Journal().push_back(label + ":Enabled");
    if (onEnable) onEnable(*this);
  }
  void OnStarted() override {
    Journal().push_back(label + ":Started");
    if (onStart) onStart(*this);
  }
  void OnFrame() override {
    Journal().push_back(label + ":Frame");
    if (onFrame) onFrame(*this);
  }
  void OnDisabled() override {
    Journal().push_back(label + ":Disabled");
    if (onDisable) onDisable(*this);
  }
  void OnDestroyed() override { Journal().push_back(label + ":Destroyed"); }
  // Entries name the other object: "+" for a begin, "-" for the end of a trigger. The end of a
  // collision is not recorded.
  void OnCollisionBegin(HitShape& other) override { contacts.push_back("collision+" + other.sceneObject().name); }
  void OnTriggerBegin(HitShape& other) override { contacts.push_back("trigger+" + other.sceneObject().name); }
  void OnTriggerEnd(HitShape& other) override { contacts.push_back("trigger-" + other.sceneObject().name); }
  void OnPointerDown() override { Journal().push_back(label + ":PointerDown"); }
  void OnPointerUp() override { Journal().push_back(label + ":PointerUp"); }
};

// Journal lines that start with `prefix` (a label), in order.
std::vector<std::string> JournalOf(const std::string& label);

}  // namespace ph::test
