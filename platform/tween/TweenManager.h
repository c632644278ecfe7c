/*
 * Keeps the tweens of one world and steps them when the world runs the Tweens phase. MotionTween's
 * functions reach the manager through Of and add shared states to its list, which Update then
 * works through.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

// The running tweens of a world, one of its modules: TweenManager::Of(world).
class TweenManager : public WorldModule {
 public:
  explicit TweenManager(World& world) : time_(world.time) {}
  static TweenManager& Of(World& world) { return world.Module<TweenManager>(); }
  MotionTween Add(std::shared_ptr<TweenState> s);
  void Update();
  size_t Count() const;
  void ForEach(const SceneObject& target, const std::function<void(TweenState&)>& fn);
  void ForEachShared(const SceneObject& target, const std::function<void(const std::shared_ptr<TweenState>&)>& fn);
  void Clear() { tweens_.clear(); }

  Phase phase() const override { return Phase::Tweens; }
  void RunPhase() override { Update(); }

 private:
  // Held by reference, so Update sees the present frame's deltaTime.
  const Time& time_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace ph
