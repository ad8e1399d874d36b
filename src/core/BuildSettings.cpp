/*
 * Parses the compiled settings text on first use and answers typed lookups from the kept object.
 * After a failed parse that object stays empty, so lookups find nothing and Problem holds the
 * reason.
 */
#include "core/BuildSettings.h"

#include "engine/base/Log.h"
#include "engine/data/Json.h"

namespace BuildSettings {
namespace detail {
std::string_view Source();  // generated from config/settings.json
}

namespace {

struct Loaded {
    engine::json::Json values = engine::json::Json::object();
    std::string problem;
};

// Read once: the settings are part of the program, not state a test changes.
const Loaded& Settings() {
    // A function-local static is initialised once even when several threads arrive together, so a
    // problem is also logged only once.
    static const Loaded loaded = [] {
        Loaded l;
        auto parsed = engine::json::Parse(detail::Source());
        if (!parsed.ok()) {
            l.problem = "build settings: " + parsed.error();
        } else if (!parsed->is_object()) {
            l.problem = "build settings: the file must hold one JSON object";
        } else {
            l.values = std::move(parsed).value();
        }
        if (!l.problem.empty()) engine::log::Error(l.problem);
        return l;
    }();
    return loaded;
}

const engine::json::Json* Find(std::string_view name) {
    const auto& values = Settings().values;
    auto it = values.find(std::string(name));
    // The pointer stays valid for callers because the settings live in a constant static.
    return it == values.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> Text(std::string_view name) {
    const auto* v = Find(name);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<int64_t> Integer(std::string_view name) {
    const auto* v = Find(name);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // Larger unsigned values do not fit the return type: 9223372036854775808 gives none instead of
    // wrapping to a negative number.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return v->get<int64_t>();
}

std::optional<bool> Flag(std::string_view name) {
    const auto* v = Find(name);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

engine::Result<std::string> RequireText(std::string_view name) {
    // Text gives none for both a missing name and another kind, hence the shared message. An empty
    // text counts as present and passes.
    if (auto text = Text(name)) return *std::move(text);
    return engine::Result<std::string>::Fail("build setting '" + std::string(name) +
                                             "' is missing or not a text");
}

const std::string& Problem() {
    return Settings().problem;
}

}  // namespace BuildSettings
