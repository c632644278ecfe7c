#pragma once

namespace ph {

// Frame time. Scaled values stop when timeScale is 0; unscaled ones always run.
struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float timeScale = 1;
  double time = 0;          // scaled seconds since the world started
  double unscaledTime = 0;  // real seconds since the world started
  long frameCount = 0;
  float maximumDeltaTime = 1.0f / 3.0f;  // a stall is cut to this
};

}  // namespace ph
