#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph::test {
namespace {

// Refs compare with plain pointers either way round and in the standard algorithms; clang is checked on this
// file too (ctest Clang.RefComparisons), as it once found these comparisons ambiguous where GCC did not.
TEST(RefTest, ComparesWithPointersEitherWayAndReadsEmptyOnceItsTargetGoes) {
  World world;
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B");
  const SceneObject* constA = a;
  std::vector<Ref<SceneObject>> list = {a, b, a};
  EXPECT_EQ(std::count(list.begin(), list.end(), a), 2);
  EXPECT_EQ(std::find(list.begin(), list.end(), b) - list.begin(), 1);
  const Ref<SceneObject>& first = list[0];
  EXPECT_TRUE(first == a && a == first && first == constA && constA == first);
  EXPECT_TRUE(first != b && b != first && first == list[2] && first != list[1]);
  EXPECT_FALSE(first == nullptr);

  world.DestroyImmediate(a);
  EXPECT_TRUE(first == nullptr);
  EXPECT_EQ(std::count(list.begin(), list.end(), nullptr), 2);
}

}  // namespace
}  // namespace ph::test
