#pragma once
// JSON trees in and out of the save file's BSON: integers that fit 32 bits are
// stored as int32, larger ones as int64, fractions as double.
#include "engine/base/Result.h"
#include "engine/data/Bson.h"
#include "engine/data/Json.h"

namespace save_document {

engine::Result<engine::bson::Document> FromJson(const engine::json::OrderedJson& object);
engine::Result<engine::json::OrderedJson> ToJson(const engine::bson::Document& document);

}  // namespace save_document
