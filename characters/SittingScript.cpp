/*
 * Closes the free seats of a piece of furniture while someone sits on it and opens them again
 * afterwards. OnStarted collects the seats below the piece, and OnFrame picks a check by the
 * piece's tag. Single seats go through sittingArea in one pass, while a sofa works through
 * sofaSittingAreaSet one group per frame. Nothing is remembered about who sits where: it is read
 * from the seats' children each time.
 */
#include "characters/SittingScript.h"

#include "core/PlacingObjectData.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace ph {

PH_DEFINE_COMPONENT(SittingScript, Behaviour, sittingArea, sofaSittingAreaSet, sofaSitting, closeTp, openTp, handle,
                    points, index)

namespace {
// A seat with a point holds its character on that point; one without holds it itself.
bool Occupied(const SceneObject& seat) {
  // A seat tagged hasPoints but without a child counts as free, and a character on any point but
  // the first is not seen.
  if (seat.tag == "hasPoints") return seat.childCount() > 0 && seat.GetChild(0)->childCount() > 0;
  return seat.childCount() > 0;
}

void SetSeatEnabled(SceneObject& seat, bool on) {
  if (auto* shape = seat.GetComponent<HitShape>()) shape->SetEnabled(on);
  if (auto* area = seat.GetComponent<PlacingObjectData>()) area->SetEnabled(on);
}
}  // namespace

void SittingScript::OnStarted() {
  SceneObject& piece = sceneObject();
  piece.ForEachInHierarchy([&](SceneObject& o) {
    if (&o == &piece || !o.GetComponent<PlacingObjectData>()) return;
    if (o.tag != "hasPoints" && o.tag != "hasNoPoints")
      LogWarning(o.Path() +
                 ": a seat of SittingScript is tagged neither \"hasPoints\" nor \"hasNoPoints\"; taken "
                 "as a seat without points");
    sittingArea.emplace_back(&o);
  });
  index = 0;
}

void SittingScript::OnFrame() {
  const std::string& tag = sceneObject().tag;
  if (tag == "stool") {
    SingleSeatCheck();
  } else if (tag == "sofa") {
    SofaCheck();
  } else if (tag == "tp") {
    // Checked only while closeTp is inactive and openTp is active; otherwise the seats keep the
    // state they last had.
    if (closeTp && openTp && !closeTp->activeSelf() && openTp->activeSelf()) SingleSeatCheck();
  } else if (tag == "toiletSeat") {
    auto* shape = handle ? handle->GetComponent<HitShape>() : nullptr;
    if (shape && shape->enabled()) SingleSeatCheck();
  }
}

void SittingScript::SingleSeatCheck() {
  // The first occupied seat is left untouched and the others are switched off. With seats A, B, C
  // and someone on B, A and C are disabled; with nobody seated, taken is null and all three are
  // enabled.
  SceneObject* taken = nullptr;
  for (auto& seat : sittingArea)
    if (seat && Occupied(*seat)) {
      taken = seat.get();
      break;
    }
  for (auto& seat : sittingArea)
    if (seat && seat.get() != taken) SetSeatEnabled(*seat, !taken);
}

void SittingScript::SofaCheck() {
  if (sofaSittingAreaSet.empty()) return;
  if (index < 0 || index >= static_cast<int>(sofaSittingAreaSet.size())) index = 0;
  // One group is handled per frame, so with three groups each is looked at every third frame. A
  // null group is skipped, but index still moves on.
  if (SceneObject* group = sofaSittingAreaSet[static_cast<size_t>(index)].get()) {
    for (SceneObject* seat : group->children()) {
      sofaSitting.emplace_back(seat);
      if (seat->childCount() > 0) points.emplace_back(seat->GetChild(0));
    }
    bool anyTaken = false;
    for (auto& point : points) anyTaken |= point && point->childCount() > 0;
    // Unlike SingleSeatCheck, this also disables the occupied seat.
    for (auto& seat : sofaSitting)
      if (seat) SetSeatEnabled(*seat, !anyTaken);
  }
  // Both lists are scratch space for one group; left filled, they would mix its seats into the
  // next group's check.
  points.clear();
  sofaSitting.clear();
  index = (index + 1) % static_cast<int>(sofaSittingAreaSet.size());
}

}  // namespace ph
