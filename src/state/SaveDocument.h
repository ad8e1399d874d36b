#pragma once
// JSON trees in and out of the save file's BSON: integers that fit 32 bits are
// stored as int32, larger ones as int64, fractions as double. Members named in
// `wideKeys` (at any depth, their lists too) are 64-bit members: their integers are
// always stored as int64. Reading takes either kind.
#include <set>
#include <string>

#include "engine/base/Result.h"
#include "engine/data/Bson.h"
#include "engine/data/Json.h"

namespace save_document {

engine::Result<engine::bson::Document> FromJson(const engine::json::OrderedJson& object,
                                                const std::set<std::string, std::less<>>& wideKeys = {});
engine::Result<engine::json::OrderedJson> ToJson(const engine::bson::Document& document);

}  // namespace save_document
