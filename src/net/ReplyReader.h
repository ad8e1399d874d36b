#pragma once
// The one way a reply is read: strictly, into a record, before anything is applied.
//
// Every getter names the key path and the kinds in its error and throws
// WebClient::ReplyError, which the transport turns into the 99101350 retry box.
// A field is required unless the call gives the value for "absent" (a missing key
// or null); give one only where the endpoint's contract says the key may be absent.
// Integers are range-checked for the type asked for.
//
//     struct Reward { int32_t id; std::vector<Item> items; bool isNew; };
//     AddRequest("/take_reward", fields, [cb](const std::string& body) {
//         const ReplyReader reply = ReplyReader::Parse(body, "/take_reward");
//         if (reply.Status32() != 1) return cb(false);
//         const ReplyReader r = reply.Object("reward");         // required object
//         Reward rec{r.Get<int32_t>("id"),                      // required int32
//                    r.Items("items", [](const ReplyReader& i) { // array of objects
//                        return Item{i.Get<int32_t>("item_id"), i.Get<int64_t>("count")};
//                    }),
//                    r.Get<bool>("is_new", false)};             // may be absent
//         Apply(rec);  // only once everything above has been read
//         cb(true);
//     });
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Time.h"
#include "engine/data/Json.h"

class ReplyReader {
public:
    using Json = engine::json::Json;

    // The reply text as an object; `what` (the endpoint) leads every error.
    static ReplyReader Parse(const std::string& body, std::string what);
    // An object already parsed (kept by copy); refuses anything but an object.
    static ReplyReader Of(Json object, std::string what);

    // "status" as an integer; `absent` when missing, else required.
    int64_t Status(std::optional<int64_t> absent = std::nullopt) const;
    int32_t Status32(std::optional<int32_t> absent = std::nullopt) const;

    bool Has(std::string_view key) const;  // present and not null

    // bool, an integer type, float, double or std::string, of exactly that kind.
    template <class T>
    T Get(std::string_view key) const {
        return As<T>(Required(key), key);
    }
    template <class T>
    T Get(std::string_view key, T absent) const {
        const Json* v = Find(key);
        return v ? As<T>(*v, key) : absent;
    }
    std::string Get(std::string_view key, const char* absent) const {
        return Get<std::string>(key, std::string(absent));
    }

    // Looser kinds some contracts name: a flag is a boolean or a number (non-zero
    // true); text is a string, or a number or boolean written as text.
    bool Flag(std::string_view key) const;
    bool Flag(std::string_view key, bool absent) const;
    std::string Text(std::string_view key) const;
    std::string Text(std::string_view key, std::string absent) const;
    // "yyyy-MM-dd HH:mm:ss" (a "T" in the middle also read).
    engine::time::DateTime Date(std::string_view key) const;
    engine::time::DateTime Date(std::string_view key, engine::time::DateTime absent) const;

    ReplyReader Object(std::string_view key) const;
    std::optional<ReplyReader> OptionalObject(std::string_view key) const;  // absent or null: none

    // An array whose items are objects, each turned into a T by `readOne`.
    template <class ReadOne>
    auto Items(std::string_view key, ReadOne&& readOne) const {
        return ReadItems(Array(key), key, readOne);
    }
    template <class ReadOne>
    auto OptionalItems(std::string_view key, ReadOne&& readOne) const
        -> std::optional<std::vector<std::decay_t<std::invoke_result_t<ReadOne&, const ReplyReader&>>>> {
        if (!Has(key)) return std::nullopt;
        return ReadItems(Array(key), key, readOne);
    }
    // An array of plain values of kind T.
    template <class T>
    std::vector<T> Values(std::string_view key) const {
        const ReplyReader list = Array(key);
        std::vector<T> out;
        for (size_t i = 0; i < list._value->size(); ++i)
            out.push_back(list.As<T>((*list._value)[i], std::to_string(i)));
        return out;
    }

    const Json& Raw() const { return *_value; }
    const std::string& Path() const { return _path; }
    // Throws the reply error for this place: "<path>: <why>".
    [[noreturn]] void Fail(std::string_view why) const;

private:
    ReplyReader(std::shared_ptr<const Json> root, const Json* value, std::string path)
        : _root(std::move(root)), _value(value), _path(std::move(path)) {}
    const Json* Find(std::string_view key) const;
    const Json& Required(std::string_view key) const;
    ReplyReader Array(std::string_view key) const;
    ReplyReader Child(const Json& value, std::string_view name) const;
    std::string Name(std::string_view key) const;

    template <class T>
    T As(const Json& value, std::string_view key) const {
        // The quoted name is made only for the error: most reads succeed.
        auto v = engine::json::As<T>(value, key);
        if (!v) Fail(StripPrefix(engine::json::As<T>(value, Name(key)).error()));
        return std::move(v).value();
    }
    static std::string StripPrefix(const std::string& error);

    template <class ReadOne>
    static auto ReadItems(const ReplyReader& list, std::string_view key, ReadOne& readOne) {
        using T = std::decay_t<std::invoke_result_t<ReadOne&, const ReplyReader&>>;
        std::vector<T> out;
        out.reserve(list._value->size());
        for (size_t i = 0; i < list._value->size(); ++i) {
            const Json& item = (*list._value)[i];
            const std::string name = "[" + std::to_string(i) + "]";
            if (!item.is_object()) list.Fail("item " + name + " must be object, got " + item.type_name());
            out.push_back(readOne(list.Child(item, name)));
        }
        (void)key;
        return out;
    }

    std::shared_ptr<const Json> _root;  // keeps the parsed reply alive for every sub-reader
    const Json* _value = nullptr;
    std::string _path;
};
