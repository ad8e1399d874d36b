#pragma once
// MessagePack through nlohmann, with maps in insertion order.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Result.h"
#include "engine/data/Json.h"

namespace engine::msgpack {

std::vector<std::uint8_t> Encode(const json::OrderedJson& value);

// Exactly one value: truncated or malformed input, trailing bytes, map keys that
// are not strings, invalid UTF-8 in strings and nesting deeper than
// json::kMaxDepth are refused.
Result<json::OrderedJson> Decode(std::span<const std::uint8_t> bytes);

}  // namespace engine::msgpack
