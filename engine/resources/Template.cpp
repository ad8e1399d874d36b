/*
 * Keeps a process-wide table of templates by resource path and builds scene objects from them.
 * Instantiating by path finds the template, creates a root object and hands it to the template's
 * builder. A path with no template, or a builder that fails, gives null and a log line.
 */
#include "engine/resources/Template.h"

#include <exception>
#include <map>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// Created on first use, so registering during static initialisation works too. The transparent
// std::less<> lets find and count take a string_view without building a string.
std::map<std::string, std::shared_ptr<Template>, std::less<>>& Templates() {
    static std::map<std::string, std::shared_ptr<Template>, std::less<>> templates;
    return templates;
}
uint64_t removals = 0;
}  // namespace

SceneObject* Template::Instantiate(SceneObject* parent) const {
    SceneObject* root = SceneObject::Create(name().empty() ? "Template" : name(), parent);
    // The builder may destroy the root. The Ref then tests false, where the raw pointer would
    // dangle.
    Ref<SceneObject> kept(root);
    std::string failure;
    try {
        _builder(*root);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown failure";
    }
    if (failure.empty() && kept) return kept.Get();
    if (failure.empty()) failure = "the builder destroyed the root";
    // A half-built root is destroyed at once, so it does not stay behind under the parent.
    if (SceneObject* half = kept.Get()) DestroyImmediate(half);
    log::Error("resources: template '" + path() + "' failed to build: " + failure);
    return nullptr;
}

namespace resources {

bool RegisterTemplate(std::string_view path, Template::Builder builder) {
    if (!IsValidPath(path) || !builder) {
        log::Warning("resources: refused a template at '" + std::string(path) + "'");
        return false;
    }
    auto made = std::make_shared<Template>(std::move(builder));
    made->SetPath(std::string(path));
    // Registering a path again replaces its template and leaves the removal count alone.
    Templates().insert_or_assign(std::string(path), std::move(made));
    return true;
}

bool UnregisterTemplate(std::string_view path) {
    auto& all = Templates();
    const auto it = all.find(path);
    if (it == all.end()) return false;
    all.erase(it);
    ++removals;
    return true;
}

uint64_t TemplateRemovals() {
    return removals;
}

bool HasTemplate(std::string_view path) {
    return Templates().count(path) != 0;
}

std::shared_ptr<Template> LoadTemplate(std::string_view path, Missing missing) {
    const auto& all = Templates();
    if (const auto it = all.find(path); it != all.end()) return it->second;
    if (missing == Missing::Warn) log::Warning("resources: no Template at '" + std::string(path) + "'");
    return nullptr;
}

// `found` shares ownership during the build, so the template outlives its entry even if the
// builder unregisters this path.
SceneObject* Instantiate(std::string_view path, SceneObject* parent) {
    const auto found = LoadTemplate(path);
    return found ? found->Instantiate(parent) : nullptr;
}

}  // namespace resources
}  // namespace engine
