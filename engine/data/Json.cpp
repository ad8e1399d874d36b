#include "engine/data/Json.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace engine::json {
namespace {

// Nesting depth of the text, counted outside strings; stops counting past the limit.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string WithoutPrefix(const char* what) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest is the useful part.
    std::string_view message(what);
    if (!message.empty() && message.front() == '[') {
        const auto close = message.find("] ");
        if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    return std::string(message);
}

template <class J>
Result<J> ParseAs(std::string_view text) {
    if (!text::IsValidUtf8(text)) return Result<J>::Fail("JSON: text is not valid UTF-8");
    if (NestsTooDeep(text)) {
        return Result<J>::Fail("JSON: nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return Result<J>::Fail("JSON: " + WithoutPrefix(e.what()));
    }
}

template <class J>
std::string DumpAs(const J& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::type_error&) {
        log::Warning("JSON: a string holds invalid UTF-8; written with U+FFFD");
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

Result<Json> Parse(std::string_view text) {
    return ParseAs<Json>(text);
}
Result<OrderedJson> ParseOrdered(std::string_view text) {
    return ParseAs<OrderedJson>(text);
}

std::string Dump(const Json& value, int indent) {
    return DumpAs(value, indent);
}
std::string Dump(const OrderedJson& value, int indent) {
    return DumpAs(value, indent);
}

namespace detail {
std::string Quote(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}
}  // namespace detail

}  // namespace engine::json
