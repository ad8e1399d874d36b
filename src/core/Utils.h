#pragma once
// General helpers: the request string cipher, scene-object creation and search,
// sorting layers, number insertion into description texts, text and bit helpers,
// Bezier curves and a typed text form for values kept in the preferences.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/data/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

// What a component that sorts its own drawing (a character's parts) offers;
// the sorting-layer helper hands layers to it instead of walking the renderers.
class ISortingLayerController : public engine::Component {
public:
    virtual void Set(int32_t sortingLayerID, int32_t sortingOrder) = 0;
    virtual void SetLayer(int32_t sortingLayerID) = 0;
};

// The typed text form of a value: a type opts in by naming itself and saying how
// it is written and read. Only such types can be read back, nothing else.
template <class T>
struct PreferenceRecord;  // static constexpr std::string_view kTypeName; ToJson(const T&); FromJson(json) ->
                          // Result<T>

class Utils {
public:
    // ---- the string cipher: two-key (16-byte) or three-key (24-byte) triple DES,
    // CBC, PKCS7, the fixed IV setting "core.string_cipher.iv"; Base64 of the bytes.
    // Short keys, weak keys and a missing IV fail with the reason (never the key).
    static engine::Result<std::string> Encrypt(std::string_view plain, std::string_view keyText);
    // Failures also go to the error log.
    static engine::Result<std::string> Decrypt(std::string_view base64, std::string_view keyText);

    // Inserts the value's text at `position` (UTF-16 units): truncated with 0 decimals,
    // rounded half to even with more, nothing with fewer; green-tagged with `highlight`.
    static void StringInsert(std::string& builder, int32_t position, double value, int32_t decimals,
                             bool highlight);
    // The same at a byte offset that starts a character (the end at most), with no
    // UTF-16 round trip: for formatters that find their place by byte.
    static void StringInsertAtByte(std::string& builder, size_t byteOffset, double value, int32_t decimals,
                                   bool highlight);

    // Layer and order on everything the object draws. The renderers of an object
    // without a controller are taken once and kept.
    static void SetSortingLayer(engine::SceneObject* object, int32_t sortingLayerID, int32_t sortingOrder);
    static void SetSortingLayer(engine::SceneObject* object, int32_t sortingLayerID);

    // A new empty object under the parent, keeping world placement. With `clear`, a
    // descendant of that name is destroyed first (never the parent itself).
    static engine::SceneObject* CreateGameObj(std::string_view name, engine::SceneObject* parent,
                                              bool clearSameName = false);
    template <class T>
    static T* CreateGameObjWithComponent(std::string_view name, engine::SceneObject* parent) {
        engine::SceneObject* made = CreateGameObj(name, parent, false);
        return made ? made->AddComponent<T>() : nullptr;
    }
    // Breadth first, starting with the parent itself; exact names.
    static engine::SceneObject* FindChildByName(engine::SceneObject* parent, std::string_view name);

    // In UTF-16 units.
    static std::string StringShift(std::string_view text, int32_t count);
    static std::string StringSwap(std::string_view text, int32_t index1, int32_t index2);
    static uint32_t UnsignedLeftShift(uint32_t value, int32_t shift);
    static uint32_t UnsignedRightShift(uint32_t value, int32_t shift);
    static bool CompareBytes(std::span<const uint8_t> a, std::span<const uint8_t> b);

    static engine::Vec2 Bezier3(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, float mu);

    class BezierPath {
    public:
        std::vector<engine::Vec3> pathPoints;
        int32_t segments = 0;
        int32_t pointCount = 100;

        BezierPath() = default;
        explicit BezierPath(int32_t points) : pointCount(points < 4 ? 4 : points) {}
        static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                                 engine::Vec3 p3);
        void CreateCurve(const std::vector<engine::Vec3>& controlPoints);
        void DeletePath() { pathPoints.clear(); }
    };

    // Base64 of the value's typed form; reading checks the type and gives none
    // for a missing or empty text.
    template <class T>
    static std::string ObjectToStringSerialize(const T& value) {
        return Base64(ObjectToByteArraySerialize(value));
    }
    template <class T>
    static std::vector<uint8_t> ObjectToByteArraySerialize(const T& value) {
        engine::json::OrderedJson doc;
        doc["type"] = std::string(PreferenceRecord<T>::kTypeName);
        doc["value"] = PreferenceRecord<T>::ToJson(value);
        const std::string text = engine::json::Dump(doc);
        return {text.begin(), text.end()};
    }
    template <class T>
    static engine::Result<std::optional<T>> Deserialize(std::string_view base64) {
        if (base64.empty()) return std::optional<T>{};
        auto bytes = FromBase64(base64);
        if (!bytes) return engine::Result<std::optional<T>>::Fail(bytes.error());
        return Deserialize<T>(std::span<const uint8_t>(*bytes));
    }
    template <class T>
    static engine::Result<std::optional<T>> Deserialize(std::span<const uint8_t> bytes) {
        using R = engine::Result<std::optional<T>>;
        auto value = TypedValue(bytes, PreferenceRecord<T>::kTypeName);
        if (!value) return R::Fail(value.error());
        auto read = PreferenceRecord<T>::FromJson(*value);
        if (!read) return R::Fail(read.error());
        return std::optional<T>(std::move(read).value());
    }

    static std::vector<int32_t> Convert(const std::vector<int32_t>& list) { return list; }
    template <class T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }

private:
    static std::string Base64(const std::vector<uint8_t>& bytes);
    static engine::Result<std::vector<uint8_t>> FromBase64(std::string_view text);
    // The "value" of a typed form whose "type" is `typeName`.
    static engine::Result<engine::json::Json> TypedValue(std::span<const uint8_t> bytes,
                                                         std::string_view typeName);
};
