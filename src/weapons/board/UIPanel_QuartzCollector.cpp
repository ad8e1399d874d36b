/*
 * Runs a pool of floating labels for collected quartz. At start-up two templates are registered,
 * the panel and the label; Awake finds the container and fills the pool with inactive labels.
 * AddItem takes the first inactive label, or a new one when none is free, and passes it the type,
 * count and start position. A label's active state is the only record of whether it is in use, so
 * hiding a label is what returns it to the pool.
 */
#include "weapons/board/UIPanel_QuartzCollector.h"

#include "core/ScriptExtensions.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "weapons/board/UICom_QuartzCollector_Item.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

// Where the main screen's merge board lies, so a weapon's board position is a label's.
constexpr engine::Vec2 kBoardSize = {680, 360};
constexpr engine::Vec2 kBoardPos = {0, -300};

void Template(SceneObject& root) {
    tp::Rect(&root, "ItemContainer", kBoardSize, kBoardPos);
    root.AddComponent<UIPanel_QuartzCollector>();
}

void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({160, 40});
    // The labels float over the board, so they must let presses through to it.
    root.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* icon = tp::Picture(&root, "Icon", {1, 1, 1, 1}, {36, 36}, {-50, 0});
    icon->SetRaycastTarget(false);
    auto* text = tp::Label(&root, "TextCount", {110, 40}, {25, 0}, 26, engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    auto* item = root.AddComponent<UICom_QuartzCollector_Item>();
    item->_sprQuartz = tp::LoadSprite({"Atlas/UI", "Goods_Garnet"});
    item->_sprGodShard = tp::LoadSprite({"Atlas/UI", "Goods_Weapon_God_Piece_S"});
}

// Runs during static initialization; the label template is registered only if the panel's
// registration succeeded.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::QuartzCollector),
                                        Template) &&
    engine::resources::RegisterTemplate(UIPanel_QuartzCollector::kItemTemplate, ItemTemplate);

}  // namespace

void UIPanel_QuartzCollector::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::QuartzCollector;
    _isFade = false;
    _itemContainer = gameObject()->Find("ItemContainer");
    // Comes after the container lookup, because CreateItem parents the labels to it and falls back
    // to the panel's own object without it.
    PreloadItems();
}

bool UIPanel_QuartzCollector::Show() {
    if (!UIPanel_Base::Show()) return false;
    ClearItems();
    return true;
}

void UIPanel_QuartzCollector::AddItem(int32_t type, int64_t count, engine::Vec2 startPos) {
    if (!IsShow()) return;
    if (UICom_QuartzCollector_Item* item = GetDeactiveItem()) item->Show(type, count, startPos);
}

void UIPanel_QuartzCollector::PreloadItems() {
    for (int32_t n = 0; n < kPreloadCount; ++n) CreateItem();
}

UICom_QuartzCollector_Item* UIPanel_QuartzCollector::CreateItem() {
    SceneObject* parent = _itemContainer.Get() ? _itemContainer.Get() : gameObject();
    SceneObject* o = engine::resources::Instantiate(kItemTemplate, parent);
    if (!o) return nullptr;
    auto* item = o->GetComponent<UICom_QuartzCollector_Item>();
    _items.emplace_back(item);
    ScriptExtensions::ResetTransformUnder(o, parent);
    // Inactive means free: a label left active here would be passed over by GetDeactiveItem.
    o->SetActive(false);
    return item;
}

// With all ten preloaded labels showing, an eleventh gain adds a label that stays in the pool for
// later use.
UICom_QuartzCollector_Item* UIPanel_QuartzCollector::GetDeactiveItem() {
    for (const auto& ref : _items)
        if (UICom_QuartzCollector_Item* item = ref.Get(); item && item->pGbj() && !item->pGbj()->activeSelf())
            return item;
    return CreateItem();
}

void UIPanel_QuartzCollector::ClearItems() {
    for (const auto& ref : _items)
        if (UICom_QuartzCollector_Item* item = ref.Get()) item->Hide();
}
