/*
 * Ciphers text to Base64 and back, writes numbers into texts, hands sorting layers to renderers,
 * searches and creates scene objects, and evaluates Bezier curves. Encrypt and Decrypt check the
 * key length and the IV setting before they touch the payload, and return the reason as a failed
 * result. Both number inserters share one formatter and differ in how they find the place. The
 * layer call that also takes an order keeps renderers in a cache, which a registered world reset
 * empties.
 */
#include "core/Utils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "core/BuildSettings.h"
#include "core/EditorDebug.h"
#include "core/GlobalColors.h"
#include "core/ParticleSystemRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/data/Crypto.h"
#include "engine/render/Renderer.h"

namespace {
namespace crypto = engine::crypto;
namespace text = engine::text;

constexpr std::string_view kIvSetting = "core.string_cipher.iv";

// The IV is read from the settings on each call. CBC mixes it into the first block, so it must be
// exactly one triple DES block long, 8 bytes.
engine::Result<std::string> CipherIv() {
    auto iv = BuildSettings::RequireText(kIvSetting);
    if (!iv) return iv;
    if (iv->size() != 8)
        return engine::Result<std::string>::Fail(std::string(kIvSetting) + " must be 8 bytes");
    return iv;
}

engine::Result<std::string> CheckKeyLength(std::string_view key) {
    if (key.size() != 16 && key.size() != 24)
        return engine::Result<std::string>::Fail("the key text must be 16 or 24 bytes");
    return std::string();
}

// One cache entry of SetSortingLayer: what the object drew when it was first seen.
struct SortingEntry {
    engine::Ref<engine::SceneObject> object;
    std::vector<engine::Ref<engine::Renderer>> renders;
    std::vector<engine::Ref<ParticleSystemRenderer>> particles;
};

// The comma expression makes the registration part of a static's initialiser, so it runs once, on
// the first call.
std::unordered_map<const engine::SceneObject*, SortingEntry>& SortingCache() {
    static std::unordered_map<const engine::SceneObject*, SortingEntry> cache;
    static const bool registered =
        (engine::world::RegisterReset("Utils.SortingCache", [] { cache.clear(); }), true);
    (void)registered;
    return cache;
}

// A lane re-sort gives most renderers the layer they had: those stay unwritten.
void Apply(engine::Renderer& r, int32_t layer, int32_t order) {
    if (r.sortingLayerID() != layer) r.SetSortingLayerID(layer);
    if (r.sortingOrder() != order) r.SetSortingOrder(order);
}

// The exact decimal digits of a whole number held in a double, without a sign.
// Doubles past 2^63 are whole too, so no 64-bit integer is in the way.
std::string WholeDigits(double whole) {
    // The largest double has 309 digits before the point, so 320 leaves room for them and the
    // terminator.
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(whole));
    return buffer;
}

std::string NumberText(double value, int32_t decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (decimals == 0) {
        const double whole = std::trunc(value);
        // The sign is taken after truncation, so -0.7 gives 0 and not -0.
        return (whole < 0 ? "-" : "") + WholeDigits(whole);
    }
    const int32_t places = decimals > 15 ? 15 : decimals;
    const std::string zeros(static_cast<size_t>(places), '0');
    // From 2^53 on every double is whole: the fraction is all zeros, and scaling
    // could overflow.
    if (std::fabs(value) >= 0x1p53) return (value < 0 ? "-" : "") + WholeDigits(value) + "." + zeros;
    double scale = 1.0;
    for (int32_t i = 0; i < places; ++i) scale *= 10.0;
    const double scaled = engine::num::RoundHalfEven(value * scale);
    std::string digits = WholeDigits(scaled);
    // At least one digit must stand before the point: 5 with two places becomes 005, then 0.05.
    if (digits.size() <= static_cast<size_t>(places))
        digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(places), ".");
    return (scaled < 0 ? "-" : "") + digits;
}
}  // namespace

engine::Result<std::string> Utils::Encrypt(std::string_view plain, std::string_view keyText) {
    using R = engine::Result<std::string>;
    auto fail = [](const std::string& why) {
        EditorDebug::LogError(why + "\n\n");
        return R::Fail("Utils.Encrypt: " + why);
    };
    if (auto length = CheckKeyLength(keyText); !length) return fail(length.error());
    auto iv = CipherIv();
    if (!iv) return fail(iv.error());
    auto bytes =
        crypto::TripleDesCbcEncrypt(crypto::AsBytes(keyText), crypto::AsBytes(*iv), crypto::AsBytes(plain));
    if (!bytes) return fail(bytes.error());
    return crypto::Base64Encode(std::span<const uint8_t>(*bytes));
}

// Runs Encrypt backwards: Base64 first, then the cipher, so it needs the same key text and the
// same IV setting that made the text.
engine::Result<std::string> Utils::Decrypt(std::string_view base64, std::string_view keyText) {
    using R = engine::Result<std::string>;
    auto fail = [](const std::string& why) {
        engine::log::Error("Utils.Decrypt: " + why);
        return R::Fail("Utils.Decrypt: " + why);
    };
    if (auto length = CheckKeyLength(keyText); !length) return fail(length.error());
    auto iv = CipherIv();
    if (!iv) return fail(iv.error());
    auto cipher = crypto::Base64Decode(base64);
    if (!cipher) return fail(cipher.error());
    auto plain = crypto::TripleDesCbcDecrypt(crypto::AsBytes(keyText), crypto::AsBytes(*iv),
                                             std::span<const uint8_t>(*cipher));
    if (!plain) return fail(plain.error());
    std::string out = crypto::ToText(std::span<const uint8_t>(*plain));
    // A stored text that is not UTF-8 still comes back as text: U+FFFD for each bad byte.
    if (!text::IsValidUtf8(out)) out = text::ToUtf8(text::ToUtf16(out));
    return out;
}

namespace {
std::string InsertedNumber(double value, int32_t decimals, bool highlight) {
    std::string piece = NumberText(value, decimals);
    if (highlight) piece = "<color=" + GlobalColors::_hex_greenLight + ">" + piece + "</color>";
    return piece;
}
}  // namespace

// With negative decimals the text stays as it is. Otherwise it is rebuilt from the part before
// position, the number and the rest, both cut in UTF-16 units: 7 put at 2 in abcd gives ab7cd.
void Utils::StringInsert(std::string& builder, int32_t position, double value, int32_t decimals,
                         bool highlight) {
    if (decimals < 0) return;
    const std::string piece = InsertedNumber(value, decimals, highlight);
    builder = text::Substring(builder, 0, position) + piece + text::Substring(builder, position);
}

void Utils::StringInsertAtByte(std::string& builder, size_t byteOffset, double value, int32_t decimals,
                               bool highlight) {
    if (decimals < 0) return;
    builder.insert(std::min(byteOffset, builder.size()), InsertedNumber(value, decimals, highlight));
}

// An object without a controller is walked on the first call; later calls reuse the entry and skip
// refs whose target is gone. An object with a controller gets no entry, so it is asked anew each
// time.
void Utils::SetSortingLayer(engine::SceneObject* object, int32_t layer, int32_t order) {
    if (!object) return;
    auto& cache = SortingCache();
    auto it = cache.find(object);
    // An entry left by a destroyed object at the same address is stale.
    if (it != cache.end() && !it->second.object) {
        cache.erase(it);
        it = cache.end();
    }
    if (it == cache.end()) {
        if (auto* controller = object->GetComponent<ISortingLayerController>()) {
            controller->Set(layer, order);
            return;
        }
        SortingEntry entry;
        entry.object = object;
        for (auto* r : object->GetComponentsInChildren<engine::Renderer>(true)) entry.renders.emplace_back(r);
        for (auto* p : object->GetComponentsInChildren<ParticleSystemRenderer>(true))
            entry.particles.emplace_back(p);
        it = cache.emplace(object, std::move(entry)).first;
    }
    for (const auto& r : it->second.renders)
        if (r) Apply(*r, layer, order);
    for (const auto& p : it->second.particles)
        if (p) Apply(*p, layer, order);
}

// Leaves the sorting order alone and neither reads nor fills the cache.
void Utils::SetSortingLayer(engine::SceneObject* object, int32_t layer) {
    if (!object) return;
    if (auto* controller = object->GetComponent<ISortingLayerController>()) {
        controller->SetLayer(layer);
        return;
    }
    for (auto* r : object->GetComponentsInChildren<engine::Renderer>(true)) r->SetSortingLayerID(layer);
    for (auto* p : object->GetComponentsInChildren<ParticleSystemRenderer>(true)) p->SetSortingLayerID(layer);
}

// The queue gives the match nearest the parent, and on one level the one reached first in child
// order. A null parent or no match gives null.
engine::SceneObject* Utils::FindChildByName(engine::SceneObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    std::deque<engine::SceneObject*> queue{parent};
    while (!queue.empty()) {
        engine::SceneObject* next = queue.front();
        queue.pop_front();
        if (next->name() == name) return next;
        for (size_t i = 0; i < next->childCount(); ++i) queue.push_back(next->GetChild(i));
    }
    return nullptr;
}

engine::SceneObject* Utils::CreateGameObj(std::string_view name, engine::SceneObject* parent,
                                          bool clearSameName) {
    if (clearSameName && parent) {
        // The search of FindChildByName without the parent itself: destroying the
        // parent would take the new object with it.
        std::deque<engine::SceneObject*> queue;
        for (size_t i = 0; i < parent->childCount(); ++i) queue.push_back(parent->GetChild(i));
        while (!queue.empty()) {
            engine::SceneObject* next = queue.front();
            queue.pop_front();
            if (next->name() == name) {
                // Only the first match goes, and leaving at once keeps the walk off the children
                // of the destroyed object.
                engine::Destroy(next);
                break;
            }
            for (size_t i = 0; i < next->childCount(); ++i) queue.push_back(next->GetChild(i));
        }
    }
    engine::SceneObject* made = engine::SceneObject::Create(std::string(name));
    if (parent) made->SetParent(parent, true);
    return made;
}

// Moves the first count units to the end: abcde by 2 gives cdeab. A negative count, or one not
// below the length, returns the text as it was.
std::string Utils::StringShift(std::string_view s, int32_t count) {
    if (count < 0 || count >= text::Length(s)) return std::string(s);
    return text::Substring(s, count) + text::Substring(s, 0, count);
}

std::string Utils::StringSwap(std::string_view s, int32_t i1, int32_t i2) {
    std::u16string units = text::ToUtf16(s);
    const auto length = static_cast<int32_t>(units.size());
    if (i1 < 0 || i2 < 0 || i1 >= length || i2 >= length) return std::string(s);
    std::swap(units[static_cast<size_t>(i1)], units[static_cast<size_t>(i2)]);
    return text::ToUtf8(units);
}

// Rotates: bits pushed out at the top come back at the bottom, so 0x80000001 by 1 gives
// 0x00000003. The mask keeps the count in 0 to 31, which makes 33 act as 1 and -1 as 31.
uint32_t Utils::UnsignedLeftShift(uint32_t value, int32_t shift) {
    return std::rotl(value, shift & 31);
}
uint32_t Utils::UnsignedRightShift(uint32_t value, int32_t shift) {
    return std::rotr(value, shift & 31);
}

bool Utils::CompareBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The three weights add up to 1; at mu 0.5 they are 0.25, 0.5 and 0.25. mu is not clamped, so
// values outside 0 to 1 run past the end points.
engine::Vec2 Utils::Bezier3(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, float mu) {
    const float rest = 1.0f - mu;
    return p1 * (rest * rest) + p2 * (2.0f * rest * mu) + p3 * (mu * mu);
}

engine::Vec3 Utils::BezierPath::CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                     engine::Vec3 p2, engine::Vec3 p3) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// Appends to pathPoints, so DeletePath has to come first when a new curve is to replace the old
// one.
void Utils::BezierPath::CreateCurve(const std::vector<engine::Vec3>& controlPoints) {
    const auto count = static_cast<int32_t>(controlPoints.size());
    segments = count / 3;
    // Neighbouring pieces share a control point: seven points give pieces 0 to 3 and 3 to 6. Fewer
    // than four add no path points.
    for (int32_t s = 0; s < count - 3; s += 3) {
        const auto& p0 = controlPoints[static_cast<size_t>(s)];
        const auto& p1 = controlPoints[static_cast<size_t>(s + 1)];
        const auto& p2 = controlPoints[static_cast<size_t>(s + 2)];
        const auto& p3 = controlPoints[static_cast<size_t>(s + 3)];
        if (s == 0) pathPoints.push_back(CalculateBezierPoint(0.0f, p0, p1, p2, p3));
        // The loop body needs four or more control points, so segments is at least 1 here. With
        // 100 points and two segments, n is 50.
        const int32_t n = pointCount / segments;
        for (int32_t i = 0; i < n; ++i)
            pathPoints.push_back(
                CalculateBezierPoint(static_cast<float>(i) / static_cast<float>(n), p0, p1, p2, p3));
    }
}

std::string Utils::Base64(const std::vector<uint8_t>& bytes) {
    return crypto::Base64Encode(std::span<const uint8_t>(bytes));
}

engine::Result<std::vector<uint8_t>> Utils::FromBase64(std::string_view t) {
    return crypto::Base64Decode(t);
}

// Both members must be there and the type must match before the value is handed out, so FromJson
// of one record does not get a value written under another type name. The messages name
// Utils.Deserialize because its templates pass them on.
engine::Result<engine::json::Json> Utils::TypedValue(std::span<const uint8_t> bytes,
                                                     std::string_view typeName) {
    using R = engine::Result<engine::json::Json>;
    auto doc = engine::json::Parse(crypto::ToText(bytes));
    if (!doc) return R::Fail("Utils.Deserialize: " + doc.error());
    if (!doc->is_object()) return R::Fail("Utils.Deserialize: not a typed value");
    const auto type = doc->find("type");
    const auto value = doc->find("value");
    if (type == doc->end() || !type->is_string() || value == doc->end())
        return R::Fail("Utils.Deserialize: not a typed value");
    if (type->get<std::string>() != typeName)
        return R::Fail("Utils.Deserialize: holds " + type->get<std::string>() + ", not " +
                       std::string(typeName));
    return *value;
}
