/*
 * Holds the one journal that all Probes append to, and gives the component macro the Probe fields
 * it covers.
 */
#include "tests/runtime/TestComponents.h"

#include "platform/scene/Fields.h"

namespace ph::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

std::vector<std::string> JournalOf(const std::string& label) {
  std::vector<std::string> out;
  // The colon is part of the match, so label "a" skips "ab:Frame" and turns "a:Frame" into
  // "Frame".
  for (const auto& l : Journal())
    if (l.rfind(label + ":", 0) == 0) out.push_back(l.substr(label.size() + 1));
  return out;
}

}  // namespace ph::test

namespace ph {
using test::Probe;
PH_DEFINE_COMPONENT(Probe, Behaviour, label, target, targetShape, targets, number, speed)
}  // namespace ph
