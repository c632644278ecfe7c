#pragma once

#include <string>

#include "characters/CharacterManager.h"
#include "progress/CharacterBarController.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {

// The test room with characters built in code: a rig under "SpriteMeshes" (a body, two forearms and two
// hands, each hand with a small area and its grip), two dresses and two trousers, and a 1 × 2 hit shape
// standing on the character's feet.
class CharacterRoom : public RoomFixture {
 protected:
  CharacterManager* AddCharacter(const std::string& name, Vec3 feet);
  // The drawer: a strip 6 × 1 just below the view with `n` standing points 1 unit apart from x = -2.
  CharacterBarController* AddDrawer(int n);
  // Drags a character by its middle, so that its feet land at `feet`.
  void DragCharacter(CharacterManager* c, Vec3 feet);
  SceneObject* Part(CharacterManager* c, const std::string& name);
  int Lowest(CharacterManager* c) { return c->GetLowesetSortingOrder(); }
};

}  // namespace ph::test
