/*
 * Copies the positions of a thread's points into its PolyLine every frame, so the line follows
 * them however they are moved.
 */
#include "characters/ThreadRenderer.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace ph {

PH_DEFINE_COMPONENT(ThreadRenderer, Behaviour, arrayOfThreadPoints, myThreadRenderer, length)

void ThreadRenderer::OnStarted() {
  myThreadRenderer = sceneObject().GetComponent<PolyLine>();
  // The count is fixed here; points added later are not drawn, and the list must not shrink.
  length = static_cast<int>(arrayOfThreadPoints.size());
  if (myThreadRenderer) myThreadRenderer->SetPositionCount(length);
}

void ThreadRenderer::OnFrame() {
  if (!myThreadRenderer) return;
  for (int i = 0; i < length; ++i)
    if (auto& point = arrayOfThreadPoints[static_cast<size_t>(i)]) myThreadRenderer->SetPosition(i, point->position());
}

}  // namespace ph
