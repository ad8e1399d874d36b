/*
 * Converts a save between ordered JSON and BSON, recursing through arrays and nested objects in
 * both directions. BSON stores integers in two widths, so FromJson picks the width by size unless
 * the key is listed in wideKeys, which forces 64 bits. A value that cannot be carried over stops
 * the conversion, and its error is passed up unchanged to the caller.
 */
#include "state/SaveDocument.h"

#include <limits>

namespace save_document {

namespace bson = engine::bson;
using engine::json::OrderedJson;

namespace {

using WideKeys = std::set<std::string, std::less<>>;

engine::Result<bson::Document> DocumentFrom(const OrderedJson& object, const WideKeys& wideKeys);

// wide tells that the enclosing key is listed in wideKeys. Without it 5 becomes an int32 and
// 3000000000 an int64; with it both become int64, so a field's width does not change with its
// value.
engine::Result<bson::Value> ValueFrom(const OrderedJson& j, const WideKeys& wideKeys, bool wide) {
    if (j.is_null()) return bson::Value{};
    if (j.is_boolean()) return bson::Value(j.get<bool>());
    // Comes before the signed test because is_number_integer is also true for unsigned numbers;
    // reading one above the int64 maximum as signed would change its value, whereas here it fails.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (!wide && u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return bson::Value(static_cast<int32_t>(u));
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return bson::Value(static_cast<int64_t>(u));
        return engine::Result<bson::Value>::Fail("save: a number is too large");
    }
    if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (!wide && i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
            return bson::Value(static_cast<int32_t>(i));
        return bson::Value(i);
    }
    if (j.is_number_float()) return bson::Value(j.get<double>());
    if (j.is_string()) return bson::Value(j.get<std::string>());
    if (j.is_array()) {
        bson::Array list;
        for (const auto& e : j) {
            // Elements inherit the array's width; the members of an object do not, since
            // DocumentFrom looks up each key afresh.
            auto v = ValueFrom(e, wideKeys, wide);
            if (!v) return v;
            list.push_back(std::move(v).value());
        }
        return bson::Value(std::move(list));
    }
    if (j.is_object()) {
        auto d = DocumentFrom(j, wideKeys);
        if (!d) return engine::Result<bson::Value>::Fail(d.error());
        return bson::Value(std::move(d).value());
    }
    return engine::Result<bson::Value>::Fail("save: a value of no BSON kind");
}

engine::Result<bson::Document> DocumentFrom(const OrderedJson& object, const WideKeys& wideKeys) {
    if (!object.is_object()) return engine::Result<bson::Document>::Fail("save: not an object");
    bson::Document doc;
    for (const auto& [key, value] : object.items()) {
        // The lookup is by bare key name, so a listed key is wide at whatever depth it occurs.
        auto v = ValueFrom(value, wideKeys, wideKeys.find(key) != wideKeys.end());
        if (!v) return engine::Result<bson::Document>::Fail(v.error());
        doc.Set(key, std::move(v).value());
    }
    return doc;
}

engine::Result<OrderedJson> JsonFrom(const bson::Value& v) {
    if (v.IsNull()) return OrderedJson(nullptr);
    if (const auto* b = v.If<bool>()) return OrderedJson(*b);
    if (const auto* i = v.If<int32_t>()) return OrderedJson(*i);
    if (const auto* l = v.If<int64_t>()) return OrderedJson(*l);
    if (const auto* d = v.If<double>()) return OrderedJson(*d);
    if (const auto* s = v.If<std::string>()) return OrderedJson(*s);
    if (const auto* a = v.If<bson::Array>()) {
        OrderedJson list = OrderedJson::array();
        for (const auto& e : *a) {
            auto j = JsonFrom(e);
            if (!j) return j;
            list.push_back(std::move(j).value());
        }
        return list;
    }
    if (const auto* doc = v.If<bson::Document>()) return ToJson(*doc);
    return engine::Result<OrderedJson>::Fail("save: binary data where a value was expected");
}

}  // namespace

engine::Result<bson::Document> FromJson(const OrderedJson& object, const WideKeys& wideKeys) {
    return DocumentFrom(object, wideKeys);
}

engine::Result<OrderedJson> ToJson(const bson::Document& document) {
    // Starts as an object so that an empty document gives {} and not null.
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : document) {
        auto j = JsonFrom(value);
        if (!j) return j;
        out[key] = std::move(j).value();
    }
    return out;
}

}  // namespace save_document
