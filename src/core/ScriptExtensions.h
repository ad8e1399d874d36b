#pragma once
// Small helpers on engine objects: placing and resetting transforms, canvas
// positions, layers, UI and skeleton materials, fill flashes, text parsing, and
// records as name/text maps.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Utils.h"
#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/base/Time.h"

namespace engine {
class Camera;
class Canvas;
class Component;
class Image;
class RectTransform;
class SceneObject;
class SkeletonAnimation;
}  // namespace engine

class ScriptExtensions {
public:
    static void ResetTransform(engine::SceneObject* object);
    // ResetTransform, then the rectangle's edges on its parent's edges.
    static void ResetRectTransform(engine::RectTransform* rect);
    static void ResetTransformUnder(engine::SceneObject* object, engine::SceneObject* parent);
    static void ResetTransformUnder(engine::Component* component, engine::SceneObject* parent);
    static void ResetRectTransformUnder(engine::RectTransform* rect, engine::RectTransform* parent);
    // The other's world placement, under its own parent.
    static void CopyTransform(engine::SceneObject* object, engine::SceneObject* other);
    // The UI rectangle of the object; none for none and for a plain transform.
    static engine::RectTransform* RectTransform(engine::SceneObject* object);
    static engine::RectTransform* RectTransform(engine::Component* component);
    // Native size scaled to the height, keeping the aspect; nothing without a rectangle.
    static void FitHeight(engine::Image* image, float height);

    // Canvas units from the canvas centre (z = 0). No camera: the main camera.
    static engine::Vec3 WorldToCanvasPosition(engine::Canvas* canvas, engine::Vec3 world,
                                              engine::Camera* camera = nullptr);
    static engine::Vec3 ViewportToCanvasPosition(engine::Canvas* canvas, engine::Vec3 viewport);
    static engine::Vec3 ScreenToCanvasPosition(engine::Canvas* canvas, engine::Vec3 screen);

    static void ChangeLayersRecursively(engine::SceneObject* object, int32_t layer);
    // The built-in layer names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI");
    // another name writes a warning and changes nothing.
    static void ChangeLayersRecursively(engine::SceneObject* object, std::string_view layerName);

    // Active images below the component's object draw with "UI/Fast-Default": one
    // shared material copy per main texture (the sprite's atlas headless).
    static void SetShader_UIFastDefault(engine::Component* component);
    // The skeleton's renderer draws through a new copy of its material with the shader.
    static void ChangeShader(engine::SkeletonAnimation* skeleton, std::string_view shader);
    // Tweens "_FillPhase" of the skeleton's renderer from start to end in scaled time,
    // then writes the finish value; nothing without a renderer.
    static void ChangeFillPhase(engine::SkeletonAnimation* skeleton, float start, float end, float finish,
                                float duration);

    static std::string& Clear(std::string& builder) {
        builder.clear();
        return builder;
    }

    // 0 or false when the text does not parse.
    static int32_t AsInt(std::string_view text);
    static int64_t AsInt64(std::string_view text);
    static float AsFloat(std::string_view text);
    static bool AsBoolean(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" or "yyyy/MM/dd HH:mm:ss"; an error for anything else.
    static engine::Result<engine::time::DateTime> AsDateTime(std::string_view text);

    // Each field of a record type (one that has a PreferenceRecord) as text; a
    // missing value (null) stays missing.
    template <class T>
    static std::map<std::string, std::optional<std::string>> AsDictionary(const T& value) {
        std::map<std::string, std::optional<std::string>> out;
        const engine::json::Json doc = PreferenceRecord<T>::ToJson(value);
        for (const auto& [name, field] : doc.items()) {
            if (field.is_null())
                out.emplace(name, std::nullopt);
            else
                out.emplace(name, field.is_string() ? field.template get<std::string>() : field.dump());
        }
        return out;
    }
    // A new record with each named field set from its text; a name that is no field is an error.
    template <class T>
    static engine::Result<T> ToObject(const std::map<std::string, std::string>& fields) {
        engine::json::Json doc = PreferenceRecord<T>::ToJson(T{});
        for (const auto& [name, text] : fields) {
            if (!doc.contains(name)) return engine::Result<T>::Fail("no field '" + name + "'");
            auto& field = doc[name];
            if (field.is_string()) {
                field = text;
            } else {
                auto parsed = engine::json::Parse(text);
                if (!parsed) return engine::Result<T>::Fail("field '" + name + "': " + parsed.error());
                field = std::move(parsed).value();
            }
        }
        return PreferenceRecord<T>::FromJson(doc);
    }

    // Material cache of SetShader_UIFastDefault, for tests.
    static size_t FastMaterialCount();
};

class FindChildRecursion {
public:
    // Depth first with direct children (or a "/" path) first at each level; never the parent.
    static engine::SceneObject* Find(engine::SceneObject* parent, std::string_view name);
};
