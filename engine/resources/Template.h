#pragma once
// Scene-object templates: C++ builders registered under resource paths
// ("UIs/…", "Objects/…", "Effects/…"). Instantiating one creates its root object
// (named after the path's last segment) under the parent and lets the builder add
// components and children; the components' creation hooks run during the build.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {
class SceneObject;

class Template : public Asset {
public:
    using Builder = std::function<void(SceneObject& root)>;
    explicit Template(Builder builder) : _builder(std::move(builder)) {}

    // The new root, or none (one error line) when the builder threw; a
    // half-built tree is destroyed at once.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    Builder _builder;
};

namespace resources {

// Registers (or replaces) the template at `path`; refuses (warning, false) a
// malformed path or an empty builder. Registrations survive world resets.
bool RegisterTemplate(std::string_view path, Template::Builder builder);
bool UnregisterTemplate(std::string_view path);
bool HasTemplate(std::string_view path);
// How many templates were unregistered so far: code that registers whatever is missing
// needs no second pass while this stands still.
uint64_t TemplateRemovals();

// The template at `path`, or none and one warning line. Also Load<Template>(path).
std::shared_ptr<Template> LoadTemplate(std::string_view path, Missing missing = Missing::Warn);

// An instance of the template at `path` under `parent`, or none and one log line.
SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);

}  // namespace resources
}  // namespace engine
