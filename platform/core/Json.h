#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ph {

// What a JSON value is, for error messages: "a string", "an array", "null", ...
std::string JsonKind(const nlohmann::json& j);

}  // namespace ph
