/*
 * Keeps typed values in a map that is filled from a JSON file on first use and written back whole
 * by Save. Getters and setters reach the map through Loaded; setters change memory only and mark
 * it dirty. A file that cannot be parsed leaves the map empty, and Save moves that file aside
 * before writing a new one. A world reset drops everything unsaved, and the next use loads again.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int32_t, float, std::string>;

constexpr int kFormat = 1;

struct State {
    bool loaded = false;
    bool damaged = false;  // the file on disk could not be read and is not ours to overwrite
    bool dirty = false;    // changed since the last save
    fs::path file;
    std::string problem;
    // The transparent comparison lets find and count take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
};

// Gives the state without loading it, for the loader itself, the reset and HasUnsavedChanges.
State& Raw() {
    static State state;
    return state;
}

// Expects the shape {"format": 1, "entries": {"volume": {"float": 0.5}}}, where each entry's
// single member names its type. It is all or nothing: the first bad entry fails the whole
// document, so no partial map is returned.
Result<std::map<std::string, Value, std::less<>>> Parse(const std::string& bytes) {
    using R = Result<std::map<std::string, Value, std::less<>>>;
    // With exceptions off, bad input comes back as a discarded value, tested next.
    const Json doc = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return R::Fail("not valid JSON");
    if (!doc.is_object()) return R::Fail("not a JSON object");
    const auto format = doc.find("format");
    // The type is tested before get, which would throw on text.
    if (format == doc.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat)
        return R::Fail("unknown \"format\"");
    const auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) return R::Fail("no \"entries\" object");
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, entry] : entries->items()) {
        const std::string where = "entry '" + key + "'";
        if (!entry.is_object() || entry.size() != 1)
            return R::Fail(where + " must hold one of int, float, string");
        if (const auto v = entry.find("int"); v != entry.end()) {
            if (!v->is_number_integer()) return R::Fail(where + " has a non-integer int");
            // An unsigned number above the signed 64-bit range would wrap in get<int64_t>:
            // 18446744073709551615 would become -1 and pass the range check. Such values are
            // caught before the conversion.
            const bool huge = v->is_number_unsigned() && v->get<uint64_t>() > uint64_t{INT32_MAX};
            const int64_t n = huge ? 0 : v->get<int64_t>();
            if (huge || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                return R::Fail(where + " is outside 32 bits");
            values[key] = static_cast<int32_t>(n);
        } else if (const auto f = entry.find("float"); f != entry.end()) {
            if (f->is_number()) {
                // Any JSON number is taken, so an integer written under "float" loads as well.
                values[key] = static_cast<float>(f->get<double>());
            } else if (f->is_string() && (*f == "nan" || *f == "inf" || *f == "-inf")) {
                // JSON has no notation for these values, so ToJson writes them as text and they
                // are turned back here.
                const auto& t = f->get_ref<const std::string&>();
                values[key] = t == "nan"   ? std::numeric_limits<float>::quiet_NaN()
                              : t == "inf" ? std::numeric_limits<float>::infinity()
                                           : -std::numeric_limits<float>::infinity();
            } else {
                return R::Fail(where + " has a float that is not a number");
            }
        } else if (const auto s = entry.find("string"); s != entry.end()) {
            if (!s->is_string()) return R::Fail(where + " has a string that is not text");
            values[key] = s->get<std::string>();
        } else {
            return R::Fail(where + " must hold one of int, float, string");
        }
    }
    return values;
}

State& Loaded() {
    auto& s = Raw();
    // The flag is set before reading, so a missing or damaged file is not tried again at each
    // access. Only a reset, which clears the flag, leads to another load.
    if (s.loaded) return s;
    world::RegisterReset("engine.platform.preferences", [] { Raw() = State{}; });
    s.loaded = true;
    s.file = world::DataFolder() / "preferences.json";
    // A folder or FIFO at the path counts as a damaged file: kept aside, never waited on.
    auto read = platform::ReadRegularFile(s.file);
    // The read worked but found no file: a normal first start, with no problem recorded.
    if (read && !*read) return s;
    // A failed read is turned into the same kind of result as a failed parse, so both share the
    // handling below. The Parse call inside decltype only names the type and never runs.
    auto parsed = read ? Parse(**read) : decltype(Parse(std::string()))::Fail(read.error());
    if (parsed) {
        s.values = std::move(parsed).value();
        return s;
    }
    s.damaged = true;
    s.problem = parsed.error();
    log::Error("preferences: " + s.file.string() + " is damaged (" + s.problem +
               "); starting without preferences; the next save keeps the damaged file as " + s.file.string() +
               ".damaged");
    return s;
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

// The JSON library throws when it dumps text that is not UTF-8. Refusing it on the way in keeps
// one bad key or value from making Save throw for the whole map.
bool CheckText(std::string_view key, std::string_view value) {
    if (text::IsValidUtf8(key) && text::IsValidUtf8(value)) return true;
    log::Warning("preferences: refused a key or text that is not UTF-8");
    return false;
}

Json ToJson(const Value& value) {
    if (const auto* n = std::get_if<int32_t>(&value)) return Json{{"int", *n}};
    if (const auto* f = std::get_if<float>(&value)) {
        // The library would write NaN and infinities as null, which Parse refuses, so they are
        // stored as text.
        if (std::isnan(*f)) return Json{{"float", "nan"}};
        if (std::isinf(*f)) return Json{{"float", *f > 0 ? "inf" : "-inf"}};
        // Widening to double is exact, so the same float comes back: 0.1f is written as about
        // 0.10000000149 and narrows to 0.1f again.
        return Json{{"float", static_cast<double>(*f)}};
    }
    return Json{{"string", std::get<std::string>(value)}};
}
}  // namespace

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    return Get<int32_t>(key, defaultValue);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

namespace {
void Put(std::string_view key, Value value) {
    auto& s = Loaded();
    // Replaces the old value together with its type, so a key has one type at a time.
    s.values.insert_or_assign(std::string(key), std::move(value));
    // Set even when the new value equals the old one.
    s.dirty = true;
}
}  // namespace

void Preferences::SetInt(std::string_view key, int32_t value) {
    if (CheckText(key, {})) Put(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    if (CheckText(key, {})) Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    if (CheckText(key, value)) Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    return Loaded().values.count(key) != 0;
}

void Preferences::DeleteKey(std::string_view key) {
    auto& s = Loaded();
    // Deleting a key that is not there leaves the dirty flag as it was.
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

void Preferences::DeleteAll() {
    auto& s = Loaded();
    s.values.clear();
    s.dirty = true;
}

bool Preferences::HasUnsavedChanges() {
    // Asks the raw state so that the question alone never reads the file; before a load nothing
    // can have changed.
    return Raw().loaded && Raw().dirty;
}

Status Preferences::Save() {
    auto& s = Loaded();
    if (s.damaged) {
        std::error_code ec;
        // The damaged file may have gone since the load, and then there is nothing to move. The
        // link itself is examined, so a dangling link still counts as present.
        if (fs::symlink_status(s.file, ec).type() != fs::file_type::not_found) {
            if (auto moved = platform::MoveAside(s.file); !moved) {
                log::Error("preferences: " + moved.error() + "; not saved");
                // Returns with both damaged and dirty unchanged, so the old file is not
                // overwritten and a later Save tries the move again.
                return Status::Fail("cannot move the damaged preferences aside: " + moved.error());
            }
        }
        s.damaged = false;
    }
    // Starting from an explicit object makes an empty map write {}; a default Json would write
    // null, which Parse rejects.
    Json entries = Json::object();
    for (const auto& [key, value] : s.values) entries[key] = ToJson(value);
    const Json doc = {{"format", kFormat}, {"entries", std::move(entries)}};
    // Writes even when nothing is dirty. The flag is cleared only on success, so after a failure
    // HasUnsavedChanges still tells of the pending changes.
    Status written = platform::WriteFileAtomically(s.file, doc.dump(2) + "\n");
    if (!written)
        log::Error("preferences: not saved: " + written.error());
    else
        s.dirty = false;
    return written;
}

fs::path Preferences::FilePath() {
    // Asking for the path triggers the load, since that is where the path is set.
    return Loaded().file;
}
const std::string& Preferences::LoadProblem() {
    // Empty when the file was absent or loaded well. A later successful Save does not clear it; it
    // describes the load, not the current file.
    return Loaded().problem;
}

}  // namespace engine
