/*
 * Keeps one thread alive while the component is enabled. Enabling builds it through MakeThread,
 * OnFrame then moves its last point to endingMovingPoint, and disabling destroys it. The first
 * point is placed at startingStaticPoint once, on enabling, and is not driven from here
 * afterwards.
 */
#include "characters/GenerateLineRendererScript.h"

#include "characters/ThreadMaking.h"
#include "characters/ThreadRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(GenerateLineRendererScript, Behaviour, startingStaticPoint, endingMovingPoint, ThreadPrefab,
                    threadMaterial, thread, threadColor, threadWidth, threadUsing, endPoint)
PH_DEFINE_METHODS(GenerateLineRendererScript, PH_METHOD(GenerateLineRendererScript, destroyThread))

// One thread at a time, as for the attachers: nothing would drive the end of an earlier one.
void GenerateLineRendererScript::OnEnabled() {
  destroyThread();
  MadeThread made = MakeThread(sceneObject(), ThreadPrefab.get(), threadMaterial, threadColor, threadWidth,
                               startingStaticPoint.get());
  // All three are null when ThreadPrefab is not set, and endPoint is null too when the copy has no
  // thread points; OnFrame then moves nothing.
  thread = made.thread;
  threadUsing = made.renderer;
  endPoint = made.endPoint;
}

void GenerateLineRendererScript::OnDisabled() { destroyThread(); }

void GenerateLineRendererScript::OnFrame() {
  if (endPoint && endingMovingPoint) endPoint->SetPosition(endingMovingPoint->position());
}

void GenerateLineRendererScript::destroyThread() {
  if (thread) world().Destroy(thread.get());
  thread = nullptr;
}

}  // namespace ph
