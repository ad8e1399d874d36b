#pragma once
// application/x-www-form-urlencoded bodies, shared by the HTTP client and the devserver.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Result.h"

namespace engine::net {

// Fields in the order they were added; a name may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte except ALPHA / DIGIT / "-._*"; space becomes '+'.
std::string UrlEncode(std::string_view text);
Result<std::string> UrlDecode(std::string_view text);

std::string EncodeForm(const FormFields& fields);
// Refuses a malformed escape instead of guessing; an empty body is no fields.
Result<FormFields> DecodeForm(std::string_view body);

// The first value of `name`, or nullptr.
const std::string* FindField(const FormFields& fields, std::string_view name);

}  // namespace engine::net
