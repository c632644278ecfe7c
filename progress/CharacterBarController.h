#pragma once

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Ui.h"

namespace ph {

// The character drawer at the bottom of a room, on the strip's object ("CharacterBar", a child of the main
// camera). Its standing points hold the characters that are not in the room, one each as the point's first
// child. The button slides the strip and the camera so that the strip shows under the room; while it is open
// the strip scrolls sideways, characters are dragged out of it, and a character dropped on it takes the
// nearest free point. Every room starts with it closed.
class CharacterBarController : public Behaviour {
  PH_COMPONENT_TYPE(CharacterBarController)
 public:
  static Ref<CharacterBarController> instance;
  bool isAutoGetStandingPoints = false;
  std::vector<Ref<SceneObject>> arrayOfStandingPoints;
  float CharacterScalingUpFactor = 0.7f;
  bool isScrollingOff = false;
  bool isCharacterPanelOpen = false;
  float CharacterScalingDownFactor = 0.1f;
  bool MakeScalingUpFactor_CharacterScale = false;
  Ref<SceneObject> characterPanelTransform;
  Ref<UiButton> characterPanelButton;
  float ButtonYPositionWithHiddenPanel = 0;
  float ButtonYPositionWithShowingPanel = 0;
  Ref<Camera> myCamera;
  Ref<SpriteView> myBarRenderer;
  bool stop = true;
  Vec3 location;
  bool onTouchMove = false;
  float panelHeight = 0;
  float originalPositionY = 0;
  float cameraInitPositionY = 0;
  float minimum_CameraX = 0;
  float maximum_CameraX = 0;
  Vec3 TouchStartingPosition;
  Vec3 currentTouchPosition;
  Vec3 PanelStartingPostion;

  // Index of the standing point nearest to the character, free or not; -1 without points.
  int FindTheNearestChildPoint(const SceneObject& character) const;
  // Index of the free standing point nearest to the character (the lower index on equal distances); -1 when
  // every point holds a character or there are none, so that nobody is put on a taken point.
  int FindTheNearestChild_WithoutParent(const SceneObject& character) const;

  void PanelButtonFunction();
  void OpenPanel();
  void ClosePanel();

  void OnTouchBegin(Vec3 screenPosition);
  void OnTouchMoved();
  void OnTouchEnded();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;

 private:
  void PanelSetup();
  // The strip's own drawn bounds: where a point counts as over the drawer.
  bool WithinStrip(Vec3 p) const;
  void MakeRoomFor(const SceneObject& dragged);
  float lastHalfWidth_ = 0;
};

}  // namespace ph
