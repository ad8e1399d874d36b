/*
 * Converts between BSON bytes and the ordered Document tree, leaving the wire format to libbson
 * and adding checks of its own on length, UTF-8 and depth. Reading goes from Read to ReadElements,
 * which hands each element to ReadValue, which calls ReadElements again for an embedded document
 * or array; Write, WriteDocument, WriteArray and WriteValue mirror that path. The helpers pass
 * errors up as plain text, an empty string meaning success, and Read and Write turn that text into
 * a failed Result. The path and depth go down with every call, so an error can name its element,
 * such as "a.b.0", and recursion stays bounded.
 */
#include "engine/data/Bson.h"

#include <bson/bson.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Text.h"

namespace engine::bson {

const char* TypeName(Type type) {
    switch (type) {
        case Type::Double:
            return "double";
        case Type::String:
            return "string";
        case Type::Document:
            return "document";
        case Type::Array:
            return "array";
        case Type::Binary:
            return "binary";
        case Type::Bool:
            return "boolean";
        case Type::Null:
            return "null";
        case Type::Int32:
            return "int32";
        case Type::Int64:
            return "int64";
    }
    return "unknown";
}

// The table follows the order of the alternatives in Value's variant, not the numbers of Type:
// index 0 is monostate and so Null, index 7 is int32. Change both together, since WriteValue
// dereferences If<T>() on the strength of this answer.
Type Value::type() const {
    static constexpr Type kByIndex[] = {Type::Null,   Type::Double, Type::String, Type::Document, Type::Array,
                                        Type::Binary, Type::Bool,   Type::Int32,  Type::Int64};
    return kByIndex[_v.index()];
}

// A linear scan, as the vector keeps writing order and has no index. The pointer leads into that
// vector, so a later append or Erase can invalidate it.
const Value* Document::Find(std::string_view key) const {
    auto it =
        std::find_if(_elements.begin(), _elements.end(), [&](const Element& e) { return e.first == key; });
    return it == _elements.end() ? nullptr : &it->second;
}

Value* Document::Find(std::string_view key) {
    // as_const picks the const overload; without it this function would call itself without end.
    // The cast only takes off the const added here.
    return const_cast<Value*>(std::as_const(*this).Find(key));
}

Value& Document::Set(std::string_view key, Value value) {
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    // The key is copied, so the caller's view need only last for the call. Growing the vector may
    // move every element, which ends references handed out earlier.
    _elements.emplace_back(std::string(key), std::move(value));
    return _elements.back().second;
}

Value& Document::operator[](std::string_view key) {
    if (Value* existing = Find(key)) return *existing;
    return Set(key, Value());
}

bool Document::Erase(std::string_view key) {
    auto it =
        std::find_if(_elements.begin(), _elements.end(), [&](const Element& e) { return e.first == key; });
    if (it == _elements.end()) return false;
    // Later elements move down one place, so the remaining order is kept but pointers to them no
    // longer match.
    _elements.erase(it);
    return true;
}

// Order and exact type both count: {a: 1, b: 2} differs from {b: 2, a: 1}, and an int32 1 differs
// from an int64 1.
bool Document::operator==(const Document& other) const {
    return _elements == other._elements;
}

namespace detail {
std::string WrongType(std::string_view what, Type wanted, const Value& got) {
    return "BSON: " + std::string(what) + " must be " + TypeName(wanted) + ", got " + TypeName(got.type());
}
}  // namespace detail

namespace {

std::string Child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Where(const std::string& path) {
    return path.empty() ? "the document" : "\"" + path + "\"";
}

// Reads every element of `b`; `add` receives each key and value. Returns an error text or "".
template <class Add>
std::string ReadElements(const bson_t* b, const std::string& path, int depth, Add add);

// `depth` is that of the document holding the element, and `out` is assigned only on success.
std::string ReadValue(bson_iter_t& iter, const std::string& path, int depth, Value& out) {
    switch (bson_iter_type(&iter)) {
        case BSON_TYPE_DOUBLE:
            out = bson_iter_double(&iter);
            return "";
        case BSON_TYPE_UTF8: {
            uint32_t length = 0;
            const char* text = bson_iter_utf8(&iter, &length);
            // The view takes the stored length rather than looking for a terminator, so a string
            // with NUL characters inside keeps its full text.
            std::string_view view(text, length);
            if (!text::IsValidUtf8(view)) return "string at \"" + path + "\" is not valid UTF-8";
            out = std::string(view);
            return "";
        }
        case BSON_TYPE_DOCUMENT:
        case BSON_TYPE_ARRAY: {
            const bool isArray = bson_iter_type(&iter) == BSON_TYPE_ARRAY;
            uint32_t length = 0;
            const uint8_t* data = nullptr;
            if (isArray) {
                bson_iter_array(&iter, &length, &data);
            } else {
                bson_iter_document(&iter, &length, &data);
            }
            // Read starts the root at depth 1, so with a limit of 100 a document at depth 100 is
            // read and one embedded in it is refused, before any recursion into it.
            if (depth + 1 > kMaxDepth)
                return "nesting deeper than " + std::to_string(kMaxDepth) + " at \"" + path + "\"";
            // The child only borrows the parent's bytes, so nothing is copied or destroyed for it.
            bson_t child;
            if (data == nullptr || !bson_init_static(&child, data, length)) {
                return "malformed embedded document at \"" + path + "\"";
            }
            if (isArray) {
                Array array;
                // Array keys are dropped and the stored order decides: elements keyed "5" and "2"
                // become items 0 and 1, and would be written back under those keys.
                auto error = ReadElements(&child, path, depth + 1,
                                          [&](std::string_view, Value v) { array.push_back(std::move(v)); });
                if (!error.empty()) return error;
                out = std::move(array);
            } else {
                Document document;
                auto error = ReadElements(&child, path, depth + 1, [&](std::string_view key, Value v) {
                    // With a repeated key the last value wins at the first one's place: a: 1, b:
                    // 2, a: 3 reads as a: 3, b: 2.
                    document.Set(key, std::move(v));
                });
                if (!error.empty()) return error;
                out = std::move(document);
            }
            return "";
        }
        case BSON_TYPE_BINARY: {
            bson_subtype_t subtype = BSON_SUBTYPE_BINARY;
            uint32_t length = 0;
            const uint8_t* data = nullptr;
            bson_iter_binary(&iter, &subtype, &length, &data);
            Binary binary;
            binary.subtype = static_cast<std::uint8_t>(subtype);
            if (data != nullptr) binary.data.assign(data, data + length);
            out = std::move(binary);
            return "";
        }
        case BSON_TYPE_BOOL:
            out = bson_iter_bool(&iter);
            return "";
        case BSON_TYPE_NULL:
            out = Value();
            return "";
        case BSON_TYPE_INT32:
            out = static_cast<std::int32_t>(bson_iter_int32(&iter));
            return "";
        case BSON_TYPE_INT64:
            out = static_cast<std::int64_t>(bson_iter_int64(&iter));
            return "";
        default: {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(bson_iter_type(&iter)));
            return std::string("unsupported type ") + code + " at \"" + path + "\"";
        }
    }
}

// On an error, elements already passed to `add` stay in the caller's container; the callers here
// throw that container away.
template <class Add>
std::string ReadElements(const bson_t* b, const std::string& path, int depth, Add add) {
    bson_iter_t iter;
    if (!bson_iter_init(&iter, b)) return "malformed document at " + Where(path);
    while (bson_iter_next(&iter)) {
        // The key is a view into the input, so `add` must copy what it keeps, as Document::Set
        // does.
        const std::string_view key(bson_iter_key(&iter), bson_iter_key_len(&iter));
        if (!text::IsValidUtf8(key)) return "a key in " + Where(path) + " is not valid UTF-8";
        const std::string childPath = Child(path, key);
        Value value;
        auto error = ReadValue(iter, childPath, depth, value);
        if (!error.empty()) return error;
        add(key, std::move(value));
    }
    // bson_iter_next returns false both at the end and on damage; only err_off tells them apart.
    // Without this check a damaged document would pass as a shorter one. The offset counts from
    // the start of this document, not of the whole input.
    if (iter.err_off != 0) {
        return "damaged element in " + Where(path) + " at byte " + std::to_string(iter.err_off);
    }
    return "";
}

// Owns a growable document on the stack (bson_t is over-aligned, so no unique_ptr).
struct OwnedBson {
    bson_t doc;
    OwnedBson() { bson_init(&doc); }
    ~OwnedBson() { bson_destroy(&doc); }
    // A copy would share the heap buffer libbson turns to as the document grows, and both
    // destructors would free it.
    OwnedBson(const OwnedBson&) = delete;
    OwnedBson& operator=(const OwnedBson&) = delete;
};

std::string WriteDocument(bson_t* b, const Document& document, const std::string& path, int depth);
std::string WriteArray(bson_t* b, const Array& array, const std::string& path, int depth);

std::string WriteValue(bson_t* b, std::string_view key, const Value& value, const std::string& path,
                       int depth) {
    const char* k = key.data();
    const int kl = static_cast<int>(key.size());
    bool ok = true;
    // Each case dereferences If<T>() unchecked, which holds because type() has just named the
    // stored alternative.
    switch (value.type()) {
        case Type::Double:
            ok = bson_append_double(b, k, kl, *value.If<double>());
            break;
        case Type::String: {
            const std::string& s = *value.If<std::string>();
            if (!text::IsValidUtf8(s)) return "string at \"" + path + "\" is not valid UTF-8";
            // libbson takes the length as an int, so larger sizes are refused before the cast,
            // which could otherwise come out negative.
            if (s.size() > static_cast<size_t>(INT32_MAX - 8))
                return "string at \"" + path + "\" is too long";
            ok = bson_append_utf8(b, k, kl, s.data(), static_cast<int>(s.size()));
            break;
        }
        case Type::Document:
        case Type::Array: {
            if (depth + 1 > kMaxDepth)
                return "nesting deeper than " + std::to_string(kMaxDepth) + " at \"" + path + "\"";
            bson_t child;
            const bool isArray = value.type() == Type::Array;
            ok = isArray ? bson_append_array_begin(b, k, kl, &child)
                         : bson_append_document_begin(b, k, kl, &child);
            if (!ok) break;
            auto error = isArray ? WriteArray(&child, *value.If<Array>(), path, depth + 1)
                                 : WriteDocument(&child, *value.If<Document>(), path, depth + 1);
            // The child is closed before the error is looked at, because the parent must not be
            // left with an open child.
            ok = isArray ? bson_append_array_end(b, &child) : bson_append_document_end(b, &child);
            if (!error.empty()) return error;
            break;
        }
        case Type::Binary: {
            const Binary& bin = *value.If<Binary>();
            // The limit also keeps the cast to 32 bits exact: 5 GiB would otherwise wrap to 1 GiB.
            if (bin.data.size() > static_cast<size_t>(INT32_MAX - 16))
                return "binary at \"" + path + "\" is too long";
            ok = bson_append_binary(b, k, kl, static_cast<bson_subtype_t>(bin.subtype), bin.data.data(),
                                    static_cast<uint32_t>(bin.data.size()));
            break;
        }
        case Type::Bool:
            ok = bson_append_bool(b, k, kl, *value.If<bool>());
            break;
        case Type::Null:
            ok = bson_append_null(b, k, kl);
            break;
        case Type::Int32:
            ok = bson_append_int32(b, k, kl, *value.If<std::int32_t>());
            break;
        case Type::Int64:
            ok = bson_append_int64(b, k, kl, *value.If<std::int64_t>());
            break;
    }
    return ok ? "" : "cannot append \"" + path + "\" (document too large)";
}

std::string WriteDocument(bson_t* b, const Document& document, const std::string& path, int depth) {
    for (const auto& [key, value] : document) {
        const std::string childPath = Child(path, key);
        // BSON ends a key at its first NUL, so such a key would be cut short on the wire.
        if (key.find('\0') != std::string::npos) return "key \"" + childPath + "\" holds a NUL character";
        if (!text::IsValidUtf8(key)) return "a key in " + Where(path) + " is not valid UTF-8";
        auto error = WriteValue(b, key, value, childPath, depth);
        if (!error.empty()) return error;
    }
    return "";
}

// BSON stores an array as a document keyed "0", "1", "2" and so on, so the keys are made from the
// index; they also give error paths such as "items.2".
std::string WriteArray(bson_t* b, const Array& array, const std::string& path, int depth) {
    for (size_t i = 0; i < array.size(); ++i) {
        const std::string key = std::to_string(i);
        auto error = WriteValue(b, key, array[i], Child(path, key), depth);
        if (!error.empty()) return error;
    }
    return "";
}

}  // namespace

Result<Document> Read(std::span<const std::uint8_t> bytes) {
    using R = Result<Document>;
    // The smallest document is a four-byte length and a closing zero byte.
    if (bytes.size() < 5) {
        return R::Fail("BSON: " + std::to_string(bytes.size()) +
                       " bytes is too short for a document (5 at least)");
    }
    // The length is little-endian and put together byte by byte, whatever the host's order: 05 00
    // 00 00 gives 5. Each byte is widened first, so the shift by 24 stays unsigned.
    const std::uint32_t length = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                 (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    if (length < 5 || length > static_cast<std::uint32_t>(INT32_MAX)) {
        return R::Fail("BSON: declared length " + std::to_string(length) + " is not a valid document length");
    }
    if (length > bytes.size()) {
        return R::Fail("BSON: truncated: the document declares " + std::to_string(length) + " bytes, " +
                       std::to_string(bytes.size()) + " present");
    }
    // The earlier checks put this index in range. It looks at the declared end, not the end of
    // `bytes`, since more data may follow.
    if (bytes[length - 1] != 0) return R::Fail("BSON: the document does not end with a zero byte");
    bson_t root;
    // libbson compares the size it is given with the declared length, so `length` is passed and
    // not bytes.size(). `root` borrows the input, while the returned tree owns copies.
    if (!bson_init_static(&root, bytes.data(), length)) return R::Fail("BSON: malformed document");
    Document document;
    auto error =
        ReadElements(&root, "", 1, [&](std::string_view key, Value v) { document.Set(key, std::move(v)); });
    if (!error.empty()) return R::Fail("BSON: " + error);
    return document;
}

Result<std::vector<std::uint8_t>> Write(const Document& document) {
    using R = Result<std::vector<std::uint8_t>>;
    OwnedBson b;
    auto error = WriteDocument(&b.doc, document, "", 1);
    if (!error.empty()) return R::Fail("BSON: " + error);
    const std::uint8_t* data = bson_get_data(&b.doc);
    // The bytes are copied out because libbson's buffer goes when `b` is destroyed on return.
    return std::vector<std::uint8_t>(data, data + b.doc.len);
}

}  // namespace engine::bson
