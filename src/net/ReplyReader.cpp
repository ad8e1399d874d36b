/*
 * Turns a reply into typed values, or into a ReplyError that starts with the path of the place.
 * Parse and Of make the root reader, which owns the parsed JSON; Child gives each sub-reader a
 * share in that ownership and a pointer into the same tree, so it may outlive its parent.
 */
#include "net/ReplyReader.h"

#include "net/WebClient.h"

using engine::json::Json;

namespace {

constexpr engine::time::DateTime kNoDate{1, 1, 1, 0, 0, 0};

}  // namespace

ReplyReader ReplyReader::Parse(const std::string& body, std::string what) {
    try {
        // `what` is copied here rather than moved, because the handler below still needs it.
        return Of(WebClient::ParseReply(body), what);
    } catch (const WebClient::ReplyError& e) {
        throw WebClient::ReplyError(what + ": " + e.what());
    }
}

ReplyReader ReplyReader::Of(Json object, std::string what) {
    // The tree lives on the heap, so the raw pointer stays valid when a reader is copied or moved.
    auto root = std::make_shared<const Json>(std::move(object));
    ReplyReader r(root, root.get(), std::move(what));
    if (!root->is_object()) r.Fail(std::string("must be object, got ") + root->type_name());
    return r;
}

// A null status counts as missing: it gives `absent`, or the error when there is none.
int64_t ReplyReader::Status(std::optional<int64_t> absent) const {
    if (!Has("status")) {
        if (absent) return *absent;
        Fail("missing \"status\"");
    }
    return Get<int64_t>("status");
}

int32_t ReplyReader::Status32(std::optional<int32_t> absent) const {
    if (!Has("status")) {
        if (absent) return *absent;
        Fail("missing \"status\"");
    }
    return Get<int32_t>("status");
}

bool ReplyReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

const Json* ReplyReader::Find(std::string_view key) const {
    auto it = _value->find(key);
    if (it == _value->end() || it->is_null()) return nullptr;
    return &*it;
}

// Null gets through here, so a required object that is null fails on its kind ("must be object,
// got null") and not as missing.
const Json& ReplyReader::Required(std::string_view key) const {
    auto it = _value->find(key);
    if (it == _value->end()) Fail("missing " + Name(key));
    return *it;
}

std::string ReplyReader::Name(std::string_view key) const {
    return "\"" + std::string(key) + "\"";
}

// Fail puts the path in front, so the JSON layer's own prefix is cut: "JSON: bad" becomes "bad".
// Other texts stay as they are.
std::string ReplyReader::StripPrefix(const std::string& error) {
    constexpr std::string_view kPrefix = "JSON: ";
    return error.rfind(kPrefix, 0) == 0 ? error.substr(kPrefix.size()) : error;
}

void ReplyReader::Fail(std::string_view why) const {
    throw WebClient::ReplyError(_path + ": " + std::string(why));
}

// An index is joined without a dot: item 2 under the key items of "/x" has the path /x."items"[2].
// The name must not be empty, since its first character is read, and callers check the value's
// kind beforehand.
ReplyReader ReplyReader::Child(const Json& value, std::string_view name) const {
    return ReplyReader(_root, &value, _path + (name.front() == '[' ? "" : ".") + std::string(name));
}

ReplyReader ReplyReader::Object(std::string_view key) const {
    const Json& v = Required(key);
    if (!v.is_object()) Fail(Name(key) + " must be object, got " + v.type_name());
    return Child(v, Name(key));
}

std::optional<ReplyReader> ReplyReader::OptionalObject(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Object(key);
}

ReplyReader ReplyReader::Array(std::string_view key) const {
    const Json& v = Required(key);
    if (!v.is_array()) Fail(Name(key) + " must be array, got " + v.type_name());
    return Child(v, Name(key));
}

// Numbers are compared as double, so 0.5 is true and 0.0 is false.
bool ReplyReader::Flag(std::string_view key) const {
    const Json& v = Required(key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    Fail(Name(key) + " must be boolean or number, got " + v.type_name());
}

bool ReplyReader::Flag(std::string_view key, bool absent) const {
    return Has(key) ? Flag(key) : absent;
}

// The number 12 gives "12" and the boolean true gives "true"; null, arrays and objects throw.
std::string ReplyReader::Text(std::string_view key) const {
    const Json& v = Required(key);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() || v.is_boolean()) return v.dump();
    Fail(Name(key) + " must be text, got " + v.type_name());
}

std::string ReplyReader::Text(std::string_view key, std::string absent) const {
    return Has(key) ? Text(key) : absent;
}

// Both patterns are 19 characters long and anything after that is cut off, so a trailing ".123" or
// "Z" is ignored and no zone is applied.
engine::time::DateTime ReplyReader::Date(std::string_view key) const {
    const std::string text = Get<std::string>(key);
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        auto d = engine::time::Parse(std::string_view(text).substr(0, 19), pattern);
        if (d) return *d;
    }
    Fail(Name(key) + " = \"" + text + "\" is not a date");
}

// Missing or null gives `absent`, but an empty text gives kNoDate whatever `absent` is. Any other
// text must parse, or this throws.
engine::time::DateTime ReplyReader::Date(std::string_view key, engine::time::DateTime absent) const {
    if (!Has(key)) return absent;
    // An empty text is the server's way of writing "no date".
    if (const Json& v = Required(key); v.is_string() && v.get_ref<const std::string&>().empty())
        return kNoDate;
    return Date(key);
}
