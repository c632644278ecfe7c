/*
 * Switches child 0 of this object on or off by scene name, once at start and again after each
 * scene load while the component is enabled. Both paths end in ButtonStatus, but the start path
 * can only show; hiding happens on a scene load.
 */
#include "ads/IconAdSceneHandling.h"

#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"

namespace ph {

PH_ENUM_NAMES(Scenes, {Scenes::MainMenu, "MainMenu"}, {Scenes::Loading, "Loading"}, {Scenes::Popups, "Popups"});
PH_DEFINE_COMPONENT(IconAdSceneHandling, Behaviour, scene)
PH_DEFINE_METHODS(IconAdSceneHandling, PH_METHOD(IconAdSceneHandling, ButtonStatus))

namespace {
bool IsIconScene(const std::string& name) { return name == "1. Main Menu Scene" || name == "LoadingScene"; }
}  // namespace

void IconAdSceneHandling::ButtonStatus(bool IsActive) {
  if (SceneObject* placement = sceneObject().GetChild(0)) placement->SetActive(IsActive);
}

void IconAdSceneHandling::OnStarted() {
  if (IsIconScene(world().activeSceneName()) && scene != Scenes::Popups) ButtonStatus(true);
}

void IconAdSceneHandling::OnEnabled() {
  subscription_ = world().sceneLoaded.Add([this](const std::string& name) { SceneLoaded(name); }, this);
}

void IconAdSceneHandling::OnDisabled() { world().sceneLoaded.Remove(subscription_); }

void IconAdSceneHandling::SceneLoaded(const std::string& name) {
  // Hiding covers a Popups placement too, and nothing in this class shows that one again.
  if (!IsIconScene(name))
    ButtonStatus(false);
  else if (scene != Scenes::Popups)
    ButtonStatus(true);
}

}  // namespace ph
