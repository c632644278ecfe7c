/*
 * Checks JSON numbers before they are narrowed to int or float, and returns a bad value's
 * description as text, with an empty string for success. A single output is written only after its
 * checks pass. LoadFloats sends each element through LoadFloat and puts the expected form and the
 * element's index before its error.
 */
#include "platform/core/Json.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace ph {

std::string JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

namespace {
// A stream keeps six significant digits and switches to an exponent, so the largest float reads
// 3.40282e+38; std::to_string would spell out every digit.
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

std::string LoadInt(const nlohmann::json& j, int& out) {
  if (!j.is_number_integer()) return "expected an integer, got " + JsonKind(j);
  // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would turn into
  // -1 and seem to fit.
  bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                     : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                           j.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits)
    return "expected an integer from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
           std::to_string(std::numeric_limits<int>::max()) + ", got " + Excerpt(j.dump());
  out = j.get<int>();
  return {};
}

std::string LoadFloat(const nlohmann::json& j, float& out, float limit) {
  if (!j.is_number()) return "expected a number, got " + JsonKind(j);
  double v = j.get<double>();
  // Written as a negation so that NaN, for which <= is false, is refused too.
  if (!(std::fabs(v) <= limit))
    return "expected a number from " + Number(-limit) + " to " + Number(limit) + ", got " + Excerpt(j.dump());
  out = static_cast<float>(v);
  return {};
}

// `out` needs room for maxCount floats. A shorter array leaves the rest of it untouched, and an
// error at element i leaves the elements before it already written.
std::string LoadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                       float limit) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return std::string("expected ") + what + ", got " + JsonKind(j);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      return std::string("expected ") + what + ", element " + std::to_string(i) + " is " + JsonKind(j[i]);
    if (auto e = LoadFloat(j[i], out[i], limit); !e.empty())
      return std::string("expected ") + what + ", element " + std::to_string(i) + ": " + e;
  }
  return {};
}

}  // namespace ph
