#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

namespace ph::nrbf {

struct ReadLimits {
  // Records written inside other records (inline structs, arrays as members).
  std::uint32_t maxDepth = 64;
  // Array elements over the whole stream; null groups can declare many
  // elements in a few bytes, so this is what bounds memory for them.
  std::uint64_t maxElements = std::uint64_t{1} << 22;
};

// One record as read, for tools and tests that look at a stream's layout.
struct RecordTrace {
  std::size_t offset = 0;
  RecordType type = RecordType::MessageEnd;
  std::int32_t id = 0;  // object or library id; 0 for records without one
};

// Decodes a whole stream, header to MessageEnd. Errors name the byte offset.
// With a trace, every record read is appended to it in stream order.
Result<Graph> Decode(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {},
                     std::vector<RecordTrace>* trace = nullptr);

}  // namespace ph::nrbf
