/*
 * Shows a scrolling list of mine rewards in two sections: one row per damage step, then a title
 * and one row per mine level. Awake fills the whole list once from the two tables, and Show and
 * Hide only switch the window on and off, so the rows are not rebuilt on opening. The section
 * order rests on sibling order under the Items object, which ties the template's child order to
 * the steps in Awake. Both sections take their rows from the same pool through TakeItem.
 */
#include "modes/mine/UICom_Mine_RewardDesc.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_124_mine_level.h"
#include "tables/_125_mine_reward.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextTitle = 99101538;
constexpr int32_t kTextLevelTitle = 99101532;
constexpr int32_t kTextOk = 99101407;
constexpr float kRowHeight = 44;

// The row is only a background with two texts, aligned left and right. Awake of the item finds
// them by the names given here.
void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({560, kRowHeight});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Label(&root, "Title", {300, 36}, {-120, 0}, 22, engine::TextAnchor::MiddleLeft);
    tp::Label(&root, "Reward", {200, 36}, {160, 0}, 22, engine::TextAnchor::MiddleRight);
    root.AddComponent<UICom_Mine_RewardDesc_Item>();
}

void Template(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Box", {0.12f, 0.12f, 0.16f, 1}, {620, 900}, {0, 40})->gameObject();
    tp::Label(box, "Title", {560, 50}, {0, 410}, 30)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextTitle);
    // The content object lies at Box/List/Items, the path Awake uses. The rows and the level title
    // have to be direct children of it to be laid out in one column.
    engine::RectTransform* content =
        tp::ScrollList(box, "List", "Items", {0.08f, 0.08f, 0.1f, 1}, {580, 700}, {0, 20});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(4);
    // Rows and title keep their own height of 44, and the layout only stacks them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    // The template row comes first, the level section's title after it.
    engine::resources::Instantiate(UICom_Mine_RewardDesc_Item::kTemplatePath, content->gameObject());
    // Has to stay behind the row instantiated above: Awake examines child 0 for the row component,
    // and with the title in that place it would find none.
    auto* levelTitle = tp::Label(content->gameObject(), "LevelTitle", {560, kRowHeight}, {}, 24);
    levelTitle->SetColor({1, 0.85f, 0.4f, 1});
    levelTitle->gameObject()->AddComponent<UICom_TextSupporter>(kTextLevelTitle);
    SceneObject* close = tp::TextButton(box, "BtnClose", {0, -390}, {220, 70});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    root.AddComponent<UICom_Mine_RewardDesc>();
}

// Registers both templates during static initialisation; the row's path is the one instantiated
// inside Template.
const bool kRegistered =
    (engine::resources::RegisterTemplate(UICom_Mine_RewardDesc_Item::kTemplatePath, ItemTemplate),
     engine::resources::RegisterTemplate(UICom_Mine_RewardDesc::kTemplatePath, Template), true);

std::string Short(int64_t v) {
    return BigIntegerUtils::ConvertToUserAssetString(v);
}

}  // namespace

void UICom_Mine_RewardDesc_Item::Awake() {
    _textTitle = tp::FindComponent<engine::Text>(gameObject(), "Title");
    _textReward = tp::FindComponent<engine::Text>(gameObject(), "Reward");
}

void UICom_Mine_RewardDesc::Awake() {
    SceneObject* root = gameObject();
    _rtItemParent = engine::RectTransform::Of(root->Find("Box/List/Items"));
    _gbjLevelTitle = root->Find("Box/List/Items/LevelTitle");
    // The row built into the template becomes the first entry of the pool instead of a stray blank
    // line. If the list is empty or its first child is not a row, the pool simply starts empty.
    if (auto* parent = _rtItemParent.Get(); parent && parent->gameObject()->childCount() > 0)
        if (auto* source = parent->gameObject()->GetChild(0)->GetComponent<UICom_Mine_RewardDesc_Item>()) {
            _items.emplace_back(source);
            // Inactive until the pool hands it out, so it does not show without texts if neither
            // table has a row.
            source->gameObject()->SetActive(false);
        }
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });

    // One row per damage step, in table order: the damage goes into the title text, the reward to
    // the right.
    for (const auto* row : _125_mine_reward::_list())
        if (UICom_Mine_RewardDesc_Item* item = TakeItem()) {
            if (auto* t = item->_textTitle.Get())
                t->SetText(TableManager::GetString(kTextDamageStep, Short(row->_damage)));
            if (auto* t = item->_textReward.Get()) t->SetText(Short(row->_reward));
        }
    // The title was created with the template, so it sits ahead of damage rows added later. Moving
    // it to the end at this point, between the two loops, puts it below the damage section; moved
    // after the second loop, it would end up below the levels too.
    if (SceneObject* title = _gbjLevelTitle.Get()) title->SetAsLastSibling();
    // The row key doubles as the level number shown, and the reward on the right is the level's
    // obsidian amount.
    for (const auto* row : _124_mine_level::_list())
        if (UICom_Mine_RewardDesc_Item* item = TakeItem()) {
            if (auto* t = item->_textTitle.Get()) t->SetText(TableManager::GetString(kTextLevel, row->_key));
            if (auto* t = item->_textReward.Get()) t->SetText(Short(row->_obsidian));
        }
}

// Passes a null parent on when the list object was not found; both loops in Awake skip a row that
// comes back null.
UICom_Mine_RewardDesc_Item* UICom_Mine_RewardDesc::TakeItem() {
    auto* parent = _rtItemParent.Get();
    return TakePooledRow(_items, parent ? parent->gameObject() : nullptr, true);
}

void UICom_Mine_RewardDesc::Show() {
    gameObject()->SetActive(true);
}

void UICom_Mine_RewardDesc::Hide() {
    gameObject()->SetActive(false);
}

// Closing only deactivates the window, so the filled rows are kept for the next Show.
void UICom_Mine_RewardDesc::OnBtnClose() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide();
}
