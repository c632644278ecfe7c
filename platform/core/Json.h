#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ph {

// What a JSON value is, for error messages: "a string", "an array", "null", ...
std::string JsonKind(const nlohmann::json& j);

// Numbers as data files may hold them: an integer that fits an int; a number that fits a float and lies within
// `limit` either way. Anything else is refused with the value, cut short, in the error text (else "").
constexpr float kLargestFloat = std::numeric_limits<float>::max();
std::string LoadInt(const nlohmann::json& j, int& out);
std::string LoadFloat(const nlohmann::json& j, float& out, float limit = kLargestFloat);
// An array of minCount to maxCount numbers into `out`; `what` names the expected form ("[x, y]").
std::string LoadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                       float limit = kLargestFloat);

}  // namespace ph
