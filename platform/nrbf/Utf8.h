#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ph::nrbf {

// Length of the well-formed UTF-8 sequence starting at s[0] (decoded into
// *code), or 0 when it is malformed, overlong, a surrogate or truncated.
inline std::size_t DecodeUtf8(const unsigned char* s, std::size_t available, char32_t* code) {
  if (available == 0) return 0;
  unsigned char lead = s[0];
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (available < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (s[i] & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

// Offset of the first malformed byte, or text.size() when all is well formed.
inline std::size_t FindInvalidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t code;
    std::size_t length = DecodeUtf8(s + i, text.size() - i, &code);
    if (length == 0) return i;
    i += length;
  }
  return text.size();
}

inline bool IsValidUtf8(std::string_view text) { return FindInvalidUtf8(text) == text.size(); }

}  // namespace ph::nrbf
