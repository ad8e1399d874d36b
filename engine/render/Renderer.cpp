/*
 * Tracks awake renderers in one process-wide list and sorts the visible ones into draw order on
 * request. Awake adds a renderer, numbers it and claims its object's renderer slot if that is
 * free; the destructor undoes the listing and the claim. The sprite and line code below answers
 * size, point and width queries from the component's own fields.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SortingLayer.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Renderer*> all;
    uint64_t nextSequence = 1;
};

Registry& Renderers() {
    static Registry registry;
    return registry;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    auto& all = Renderers().all;
    // The index is SIZE_MAX until Awake, so a renderer that never awoke skips this. The last entry
    // fills the gap: destroying A in {A, B, C} leaves {C, B}, with C's index now 0.
    if (_registryIndex < all.size() && all[_registryIndex] == this) {
        all[_registryIndex] = all.back();
        all[_registryIndex]->_registryIndex = _registryIndex;
        all.pop_back();
    }
    // Another renderer on the same object may hold the slot, and then it must stay.
    if (gameObject() && gameObject()->slot(ComponentSlot::Renderer) == this)
        gameObject()->SetSlot(ComponentSlot::Renderer, nullptr);
}

void Renderer::Awake() {
    auto& reg = Renderers();
    _sequence = reg.nextSequence++;
    _registryIndex = reg.all.size();
    reg.all.push_back(this);
    if (!gameObject()->slot(ComponentSlot::Renderer)) gameObject()->SetSlot(ComponentSlot::Renderer, this);
}

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(_sortingLayerID);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    _sortingLayerID = SortingLayer::NameToID(name);
}

Material& Renderer::material() {
    // Later calls return the same copy until SetSharedMaterial clears the flag; the next call then
    // copies again.
    if (!_ownMaterial) {
        auto own = _shared ? std::make_shared<Material>(*_shared) : std::make_shared<Material>();
        own->SetName(own->name() + " (Instance)");
        _shared = std::move(own);
        _ownMaterial = true;
    }
    return *_shared;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _shared;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    _ownMaterial = false;
}

// Layers compare by list position, not id: with layers {Back, Default}, Back can have id 1 yet
// position 0, and draws first. The sequence differs for each awake renderer, so ties never fall
// back on the registry's order, which removals shuffle.
bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) {
    const int32_t la = SortingLayer::GetLayerValueFromID(a._sortingLayerID);
    const int32_t lb = SortingLayer::GetLayerValueFromID(b._sortingLayerID);
    if (la != lb) return la < lb;
    if (a._sortingOrder != b._sortingOrder) return a._sortingOrder < b._sortingOrder;
    return a._sequence < b._sequence;
}

std::vector<Renderer*> Renderer::DrawList() {
    std::vector<Renderer*> out;
    for (Renderer* r : Renderers().all)
        if (r->isVisible()) out.push_back(r);
    std::sort(out.begin(), out.end(),
              [](const Renderer* a, const Renderer* b) { return DrawsBefore(*a, *b); });
    return out;
}

Vec2 SpriteRenderer::size() const {
    if (_drawMode == SpriteDrawMode::Simple) return _sprite ? _sprite->size : Vec2{};
    return _size;
}

Vec3 LineRenderer::GetPosition(size_t index) const {
    if (index >= _points.size()) {
        log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " out of " +
                   std::to_string(_points.size()));
        return {};
    }
    return _points[index];
}

void LineRenderer::SetPosition(size_t index, Vec3 point) {
    if (index >= _points.size()) {
        log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of " +
                   std::to_string(_points.size()));
        return;
    }
    _points[index] = point;
}

// Widths 1 and 3 with multiplier 2 give 4 at t = 0.5.
float LineRenderer::WidthAt(float t) const {
    return math::Lerp(_startWidth, _endWidth, t) * _widthMultiplier;
}

}  // namespace engine
