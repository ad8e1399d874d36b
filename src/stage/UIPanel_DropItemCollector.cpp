/*
 * Turns each dropped currency into a flying icon taken from a pool for its kind. AddDropItem maps
 * the kind to a pool and a target rect, draws a free icon and starts it; an icon put away is
 * reported through Freed, which makes its place available again. The icon objects live in _items
 * and the places that may be free in _free, two arrays sharing the same pool index. Awake must
 * have found the rects and filled the pools before drops arrive.
 */
#include "stage/UIPanel_DropItemCollector.h"

#include <algorithm>
#include <functional>

#include "core/ScriptExtensions.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage/UICom_DropItemCollector_Item.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;
using EItemType = Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

// The counters hang from the top edge of the screen, so the targets and the icons are
// anchored there too and their anchored positions compare directly. The targets are the
// panel's own and stand where the battle screen's row of counters is.
constexpr Vec2 kTopCentre = {0.5f, 1.0f};
constexpr Vec2 kTargetSize = {56, 56};
struct Target {
    const char* name;
    Vec2 pos;
};
constexpr Target kTargets[] = {
    {"Gold", {-250, -60}},    {"Soul", {-85, -60}},     {"Gem", {85, -60}},
    {"Obsidian", {250, -60}}, {"Quartz", {-250, -130}},
};

// Both anchors go to one point, so the size delta is the real size and an anchored position is an
// offset from the top centre of the parent. An icon can then fly to a target's anchored position
// with no conversion, as long as both parents cover the same area.
engine::RectTransform* TopAnchored(engine::RectTransform* rt) {
    rt->SetAnchors(kTopCentre, kTopCentre);
    return rt;
}

void Template(SceneObject& root) {
    auto* targets = tp::Rect(&root, "Targets", {0, 0});
    tp::Stretch(targets);
    for (const Target& t : kTargets) {
        auto* rt = TopAnchored(tp::Rect(targets->gameObject(), t.name, kTargetSize));
        rt->SetAnchoredPosition(t.pos);
    }
    tp::Stretch(tp::Rect(&root, "ItemContainer", {0, 0}));
    root.AddComponent<UIPanel_DropItemCollector>();
}

void ItemTemplate(SceneObject& root) {
    auto* rt = TopAnchored(engine::RectTransform::Ensure(&root));
    rt->SetSizeDelta({48, 48});
    // Icons cross the screen above other controls, so neither the group nor the image may catch
    // taps.
    root.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* image = root.AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    // A short pale strip; it lives on real time as the flights do.
    auto* trail = root.AddComponent<engine::TrailRenderer>();
    trail->SetTime(0.35f);
    trail->SetUseUnscaledTime(true);
    trail->SetStartWidth(0.12f);
    trail->SetEndWidth(0.0f);
    trail->SetStartColor({0.75f, 0.9f, 1.0f, 0.9f});
    trail->SetEndColor({0.75f, 0.9f, 1.0f, 0.0f});
    auto* item = root.AddComponent<UICom_DropItemCollector_Item>();
    item->_sprIcons = {tp::LoadSprite({"Atlas/UI", "Goods_Gold"}), tp::LoadSprite({"Atlas/UI", "Goods_Soul"}),
                       tp::LoadSprite({"Atlas/UI", "Goods_Obsidian"}),
                       tp::LoadSprite({"Atlas/UI", "Goods_Gem"}),
                       tp::LoadSprite({"Atlas/UI", "Goods_Garnet"})};
}

// The item template is registered only if the first registration returns true, because of the
// short-circuit. Both have to be in place before Awake, which already creates icons from the
// second one.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::DropItemCollector),
                                        Template) &&
    engine::resources::RegisterTemplate(UIPanel_DropItemCollector::kItemTemplate, ItemTemplate);

}  // namespace

// The result indexes both _items and _free, so it must stay below kPoolCount; a new kind needs a
// case here, one in TargetOf, a target rect and a larger count.
int32_t UIPanel_DropItemCollector::PoolIndex(EItemType itemType) {
    switch (itemType) {
        case EItemType::Gold:
            return 0;
        case EItemType::Gem:
            return 1;
        case EItemType::Obsidian:
            return 2;
        case EItemType::Soul:
            return 3;
        case EItemType::Quartz:
            return 4;
        default:
            return -1;
    }
}

void UIPanel_DropItemCollector::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::DropItemCollector;
    _isFade = false;
    SceneObject* root = gameObject();
    auto rect = [root](const char* path) { return engine::RectTransform::Of(root->Find(path)); };
    _rtGold = rect("Targets/Gold");
    _rtGem = rect("Targets/Gem");
    _rtObsidian = rect("Targets/Obsidian");
    _rtSoul = rect("Targets/Soul");
    _rtQuartz = rect("Targets/Quartz");
    _itemContainer = rect("ItemContainer");
    // Has to follow the lookup of _itemContainer, since CreateItem falls back to the panel's own
    // object as parent when the container is not set.
    PreloadItems();
}

bool UIPanel_DropItemCollector::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Runs only after the base has agreed to show; a refused Show leaves the icons as they are.
    ClearDropItems();
    return true;
}

// Makes 5 pools of 20, so 100 icons exist before the first drop.
void UIPanel_DropItemCollector::PreloadItems() {
    for (int32_t index = 0; index < kPoolCount; ++index)
        for (int32_t n = 0; n < kPreloadCount; ++n) CreateItem(index);
}

engine::RectTransform* UIPanel_DropItemCollector::TargetOf(EItemType itemType) const {
    switch (itemType) {
        case EItemType::Gold:
            return _rtGold.Get();
        case EItemType::Gem:
            return _rtGem.Get();
        case EItemType::Obsidian:
            return _rtObsidian.Get();
        case EItemType::Soul:
            return _rtSoul.Get();
        case EItemType::Quartz:
            return _rtQuartz.Get();
        default:
            return nullptr;
    }
}

// Grows a pool by one inactive icon and returns it, or null for a bad index, a failed instantiate
// or a template without the item component. The new icon is also entered as free, so a caller that
// wants to use it at once must take that entry out again, as GetDeactiveItem does.
UICom_DropItemCollector_Item* UIPanel_DropItemCollector::CreateItem(int32_t index) {
    if (index < 0 || index >= kPoolCount) return nullptr;
    SceneObject* parent = _itemContainer ? _itemContainer->gameObject() : gameObject();
    SceneObject* o = engine::resources::Instantiate(kItemTemplate, parent);
    if (!o) return nullptr;
    o->SetActive(true);
    auto* item = o->GetComponent<UICom_DropItemCollector_Item>();
    if (!item) {
        engine::Destroy(o);
        return nullptr;
    }
    auto& pool = _items[static_cast<size_t>(index)];
    // The place is the icon's position in the vector. Nothing is erased from _items, so a place
    // handed to an icon stays valid for the life of the panel.
    const auto place = static_cast<int32_t>(pool.size());
    pool.emplace_back(item);
    item->SetPoolPlace(this, index, place);
    ScriptExtensions::ResetTransformUnder(o, parent);
    o->SetActive(false);
    Freed(index, place);
    return item;
}

// std::greater makes the front the smallest place: after 7, 2 and 5 are freed, 2 is drawn first.
void UIPanel_DropItemCollector::Freed(int32_t index, int32_t place) {
    if (index < 0 || index >= kPoolCount) return;
    auto& heap = _free[static_cast<size_t>(index)];
    heap.push_back(place);
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

UICom_DropItemCollector_Item* UIPanel_DropItemCollector::GetDeactiveItem(int32_t index) {
    if (index < 0 || index >= kPoolCount) return nullptr;
    const auto& pool = _items[static_cast<size_t>(index)];
    auto& heap = _free[static_cast<size_t>(index)];
    while (!heap.empty()) {
        // The front has to be read before pop_heap, which moves it to the back for pop_back to
        // remove.
        const auto place = static_cast<size_t>(heap.front());
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        heap.pop_back();
        // An entry is only a hint. A place whose icon is destroyed or already active again, for
        // example one entered twice and drawn once, is dropped and the search goes on.
        if (place >= pool.size()) continue;
        if (UICom_DropItemCollector_Item* item = pool[place].Get();
            item && item->pGbj() && !item->pGbj()->activeSelf())
            return item;
    }
    UICom_DropItemCollector_Item* item = CreateItem(index);
    if (item) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());  // its own place, the only one left
        heap.pop_back();
    }
    return item;
}

// A kind without a pool is ignored: no icon and no credit.
void UIPanel_DropItemCollector::AddDropItem(EItemType itemType, int64_t count, engine::Vec3 startPos) {
    const int32_t index = PoolIndex(itemType);
    if (index < 0) return;
    engine::RectTransform* target = TargetOf(itemType);
    // Without a target rect the icon flies to offset zero, the top centre.
    const Vec2 to = target ? target->anchoredPosition() : Vec2{};
    if (UICom_DropItemCollector_Item* item = GetDeactiveItem(index))
        item->Show(itemType, count, startPos, to);
    else
        UICom_DropItemCollector_Item::Credit(itemType, count);  // no icon to fly: nothing is lost
}

void UIPanel_DropItemCollector::ClearDropItems() {
    // Putting icons away during this walk is fine as far as Freed goes, since it changes _free and
    // leaves the vectors in _items alone.
    for (const auto& pool : _items)
        for (const auto& ref : pool)
            if (UICom_DropItemCollector_Item* item = ref.Get();
                item && item->pGbj() && item->pGbj()->activeSelf())
                item->Hide();
}
