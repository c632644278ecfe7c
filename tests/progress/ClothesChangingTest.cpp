/*
 * Builds a wardrobe, two lists of garments and two interface buttons from JSON, then taps the
 * buttons and checks which garments are left active. A tap runs the button's onClickCalls, which
 * pass 0 for back or 1 for forward to buttonPressed, and the wardrobe moves both lists by one
 * child. The lists differ in length and in starting child, so each needs its own position and its
 * own wrap.
 */
#include "platform/ui/Ui.h"
#include "progress/ClothesChangingScipt.h"
#include "tests/activities/ActivityRoom.h"

namespace ph::test {
namespace {

// Previous and next buttons on the interface, stepping three shirts and two pairs of trousers together.
class ClothesChangingTest : public ActivityRoom {
 protected:
  void SetUp() override {
    ActivityRoom::SetUp();
    Build(nlohmann::json::parse(R"([
      {"name": "Wardrobe", "components": [{"type": "ClothesChangingScipt", "clothesParentList": ["Shirts", "Trousers"]}]},
      {"name": "Shirts", "children": [{"name": "Red", "active": false}, {"name": "Green"}, {"name": "Blue", "active": false}]},
      {"name": "Trousers", "children": [{"name": "Short"}, {"name": "Long", "active": false}]},
      {"name": "Buttons", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "Previous", "position": [-200, 0], "components": [{"type": "UiRect", "size": [100, 100]},
          {"type": "UiImage"}, {"type": "UiButton", "onClickCalls": [
            {"target": "Wardrobe", "component": "ClothesChangingScipt", "method": "buttonPressed", "argument": 0}]}]},
        {"name": "Next", "position": [200, 0], "components": [{"type": "UiRect", "size": [100, 100]},
          {"type": "UiImage"}, {"type": "UiButton", "onClickCalls": [
            {"target": "Wardrobe", "component": "ClothesChangingScipt", "method": "buttonPressed", "argument": 1}]}]}]}
    ])"));
    d.Step();
    wardrobe = Get<ClothesChangingScipt>("Wardrobe");
  }
  // The tap lands on the middle of the drawn rectangle, corner plus half the size, so the press
  // has to travel through the button's click calls.
  void Click(const std::string& button) {
    float x, y, w, h;
    Get<UiRect>("Buttons/" + button)->ScreenRect(x, y, w, h);
    d.Tap({x + w / 2, y + h / 2});
  }
  // Joins the active children with "+", so a garment left on by mistake gives "Red+Blue" and fails
  // against a single name; no active child gives an empty string.
  std::string Shown(const std::string& parent) const {
    std::string shown;
    for (SceneObject* c : Find(parent)->children())
      if (c->activeSelf()) shown += (shown.empty() ? "" : "+") + c->name;
    return shown;
  }

  ClothesChangingScipt* wardrobe = nullptr;
};

TEST_F(ClothesChangingTest, TheButtonsStepEveryListTogetherAndWrapBothWays) {
  EXPECT_EQ(wardrobe->maxCountOfEachList, (std::vector<int>{3, 2}));
  EXPECT_EQ(wardrobe->startingPointOfEachList, (std::vector<int>{1, 0}));
  // Shirts go from index 1 to 2 and trousers from 0 to 1.
  Click("Next");
  EXPECT_EQ(Shown("Shirts"), "Blue");
  EXPECT_EQ(Shown("Trousers"), "Long");
  // Both lists are at their last child here, so 2 of three and 1 of two both wrap to 0.
  Click("Next");
  EXPECT_EQ(Shown("Shirts"), "Red") << "from the last to the first";
  EXPECT_EQ(Shown("Trousers"), "Short");
  Click("Previous");
  EXPECT_EQ(Shown("Shirts"), "Blue") << "from the first to the last";
  EXPECT_EQ(Shown("Trousers"), "Long");
  // Neither button sends a 2, hence the direct call.
  wardrobe->buttonPressed(2);
  EXPECT_EQ(Shown("Shirts"), "Blue") << "no such direction";
}

}  // namespace
}  // namespace ph::test
