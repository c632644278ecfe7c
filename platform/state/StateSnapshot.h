#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ph {

class World;

// A JSON picture of the running game, for tests and scripted playthroughs to check where things ended up
// (docs/script-format.md, "State snapshots"): every scene object with its place, parts and components'
// fields, the run-wide statics that show (RunState), the preference values and the data folder's files.
// Objects come in scene order and every object's keys sorted, so equal states give equal text. Reads only:
// nothing is created, not even the data folder.
nlohmann::json StateSnapshot(const World& world);

// Writes the snapshot to `path`, indented; false, with a logged error, when the file cannot be written.
bool WriteStateSnapshot(const World& world, const std::string& path);

}  // namespace ph
