/*
 * Holds three components and their templates: a row for one passive, the scrolling list that fills
 * such rows, and a slot for one ability. The list's Init counts the passives in the weapon's table
 * row, grows its pool of rows to fit and passes each row its key, place and unlocked state. Each
 * row then sizes itself to its description, and the layout group stacks the results. The ability
 * slot keeps its own weapon and slot number and redraws from them in Refresh, showing its lock,
 * its ability or an empty marker.
 */
#include "weapons/screens/UICom_Weapon_Detail_Passive.h"

#include <cmath>
#include <string>

#include "core/EditorDebug.h"
#include "core/ScriptExtensions.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "relics/UICom_WeaponAbility_Detail.h"
#include "relics/UIPanel_WeaponAbility.h"
#include "relics/WeaponAbilityManager.h"
#include "tables/TableManager.h"
#include "tables/_111_passive_skill.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextPassive = 99101649;
constexpr int32_t kTextUnlockAt = 99101650;
constexpr float kRowWidth = 640;

void ItemTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({kRowWidth, 100});
    tp::AtTop(tp::Label(&root, "Title", {kRowWidth - 20, 36}, {}, 24, engine::TextAnchor::MiddleLeft),
              {0, -22});
    auto* desc = tp::Label(&root, "Desc", {kRowWidth - 20, 40}, {}, 22, engine::TextAnchor::UpperLeft);
    auto* rt = desc->rectTransform();
    // Anchored and pivoted at the top edge, so the text grows downwards from 44 below the top of
    // the row when Init sets its height.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -44});
    root.AddComponent<UICom_Weapon_Detail_Passive_Item>();
}

void ListTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 560});
    auto* view = tp::Picture(&root, "Scroll", {0.12f, 0.12f, 0.15f, 1}, {680, 560});
    view->gameObject()->AddComponent<engine::Mask>();
    auto* content = tp::Rect(view->gameObject(), "Content", {kRowWidth, 0});
    // Pinned to the top of the view, so position zero shows the first row and further rows extend
    // the list downwards. ScrollToFirst relies on this.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(6);
    // The rows set their own heights, so the group must neither resize nor stretch them; it only
    // stacks them 6 apart.
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    // The fitter stretches the content to the height of its rows, which gives the ScrollRect its
    // range. Left at the starting height of 0, the content would have nothing to scroll.
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    root.AddComponent<UICom_Weapon_Detail_Passive>();
}

void AbilityTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({680, 200});
    tp::Picture(&root, "Back", {0.14f, 0.14f, 0.18f, 1}, {680, 200})->SetRaycastTarget(false);
    tp::Rect(&root, "AbilityParent", {600, 120}, {0, 20});
    auto* lock = tp::Picture(&root, "Lock", {0.2f, 0.2f, 0.2f, 0.9f}, {640, 120}, {0, 20});
    lock->SetRaycastTarget(false);
    tp::Label(lock->gameObject(), "Text", {600, 100}, {}, 24);
    tp::Label(&root, "Empty", {600, 100}, {0, 20}, 24)->SetText("-");
    tp::SetButtonText(tp::TextButton(&root, "BtnManage", {0, -70}, {220, 56}), captions::kAbility);
    root.AddComponent<UICom_Weapon_Detail_Ability>();
}

// The registrations are chained with &&, so one that returns false keeps the later ones from
// running.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_Passive_Item::kTemplatePath, ItemTemplate) &&
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_Passive::kTemplatePath, ListTemplate) &&
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_Ability::kTemplatePath, AbilityTemplate);

}  // namespace

// --- passive rows

void UICom_Weapon_Detail_Passive_Item::Awake() {
    _textColors = {engine::Color{1, 1, 1, 1}, engine::Color{0.62f, 0.62f, 0.62f, 1}};
    _title = tp::FindComponent<engine::Text>(gameObject(), "Title");
    _desc = tp::FindComponent<engine::Text>(gameObject(), "Desc");
}

engine::RectTransform* UICom_Weapon_Detail_Passive_Item::pRT() {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// Fills both texts, then fits the row's height to the description. A key without a table row is
// logged and leaves the old texts in place. The title counts from 1 while level counts from 0:
// level 0 is titled 1, and its unlock level is looked up with 0.
void UICom_Weapon_Detail_Passive_Item::Init(int32_t passiveKey, int32_t level, bool isActive) {
    const auto* row = _111_passive_skill::GetItem(passiveKey);
    if (!row) {
        EditorDebug::LogError("_111_passive_skill not found(key = " + std::to_string(passiveKey) + ")");
        return;
    }
    const engine::Color color = _textColors[isActive ? 0 : 1];
    if (engine::Text* t = _title.Get()) {
        t->SetText(TableManager::GetString(kTextPassive) + " " + std::to_string(level + 1) + " " +
                   TableManager::GetString(kTextUnlockAt) + " " +
                   std::to_string(WeaponManager::GetPassiveActiveLevel(level)) + ")");
        t->SetColor(color);
    }
    engine::Text* desc = _desc.Get();
    if (!desc) return;
    desc->SetText(WeaponManager::GetPassiveDesc(row));
    desc->SetColor(color);
    // Rows grow with their description, so the list stacks rows of any height.
    engine::RectTransform* drt = desc->rectTransform();
    // Measured after SetText, so it belongs to the new description. For a height of 60 the row
    // becomes 44 + 60 + 13 = 117 high; fabs is needed because the offset is stored as -44.
    const float height = desc->preferredHeight();
    drt->SetSizeDelta({drt->sizeDelta().x, height});
    engine::RectTransform* rt = pRT();
    rt->SetSizeDelta({rt->sizeDelta().x, std::fabs(drt->anchoredPosition().y) + height + kBottomMargin});
}

// --- passive list

void UICom_Weapon_Detail_Passive::Awake() {
    _rtContent = tp::FindComponent<engine::RectTransform>(gameObject(), "Scroll/Content");
}

// The list ends at the first 0, so {7, 8, 0, 9} counts 2; a list without a 0 ends at its size. A
// missing table row counts as 0 passives, and Init depends on that.
int32_t UICom_Weapon_Detail_Passive::PassiveCount(const WeaponInfo_Ego& ego) {
    const auto* row = ego.pTableInfo();
    if (!row) return 0;
    int32_t n = 0;
    while (n < static_cast<int32_t>(row->_passive.size()) && row->_passive[static_cast<size_t>(n)] != 0) ++n;
    return n;
}

int32_t UICom_Weapon_Detail_Passive::ShownCount() const {
    int32_t n = 0;
    for (const auto& ref : _items)
        if (const auto* item = ref.Get(); item && item->gameObject()->activeSelf()) ++n;
    return n;
}

// Rows are pooled: the vector grows to the largest count seen and is not cut back, so a weapon
// with 3 passives after one with 5 shows rows 0 to 2 and keeps two hidden. _isGold and _isSoul are
// read here, so they have to be set before the call.
void UICom_Weapon_Detail_Passive::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(weapon.get());
    engine::RectTransform* content = _rtContent.Get();
    if (!ego || !content) return;
    const int32_t n = PassiveCount(*ego);
    while (static_cast<int32_t>(_items.size()) < n) {
        SceneObject* made = engine::resources::Instantiate(UICom_Weapon_Detail_Passive_Item::kTemplatePath,
                                                           content->gameObject());
        auto* item = made ? made->GetComponent<UICom_Weapon_Detail_Passive_Item>() : nullptr;
        if (!item) return;
        ScriptExtensions::ResetTransformUnder(made, content->gameObject());
        _items.emplace_back(item);
    }
    // All rows are hidden first, so those beyond n don't keep the previous weapon's passives on
    // screen.
    for (auto& ref : _items)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);
    for (int32_t k = 0; k < n; ++k) {
        auto* item = _items[static_cast<size_t>(k)].Get();
        if (!item) continue;
        item->gameObject()->SetActive(true);
        // pTableInfo needs no null check here: without a table row n is 0 and the loop doesn't
        // run.
        item->Init(ego->pTableInfo()->_passive[static_cast<size_t>(k)], k,
                   WeaponManager::IsActivePassive(ego, _isGold, _isSoul, k));
    }
}

void UICom_Weapon_Detail_Passive::ScrollToFirst() {
    if (engine::RectTransform* content = _rtContent.Get()) content->SetAnchoredPosition({0, 0});
}

// --- ability slots

void UICom_Weapon_Detail_Ability::Awake() {
    SceneObject* root = gameObject();
    _rtAbilityDetailParent = tp::FindComponent<engine::RectTransform>(root, "AbilityParent");
    _gbjLock = root->Find("Lock");
    _textLock = tp::FindComponent<engine::Text>(root, "Lock/Text");
    _gbjEmpty = root->Find("Empty");
    if (engine::RectTransform* parent = _rtAbilityDetailParent.Get()) {
        SceneObject* view =
            engine::resources::Instantiate(UICom_WeaponAbility_Detail::kTemplatePath, parent->gameObject());
        if (view) {
            view->SetActive(true);
            ScriptExtensions::ResetTransformUnder(view, parent->gameObject());
            view->SetAsLastSibling();
            _abilityDetail = view->GetComponent<UICom_WeaponAbility_Detail>();
        }
    }
    tp::BindClick(root->Find("BtnManage"), [this] { OnBtnManage(); });
}

void UICom_Weapon_Detail_Ability::Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot) {
    _ego = ego;
    _abilitySlot = abilitySlot;
    Refresh();
}

// Leaves one of three views showing: lock, ability or empty marker. The lock is tested first and
// returns early, so a locked slot shows its reason even if an ability sits in it.
void UICom_Weapon_Detail_Ability::Refresh() {
    SceneObject* view = _abilityDetail.Get() ? _abilityDetail->gameObject() : nullptr;
    auto show = [](SceneObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    if (WeaponAbilityManager::IsLock(_ego.get(), _abilitySlot)) {
        show(view, false);
        show(_gbjEmpty.Get(), false);
        show(_gbjLock.Get(), true);
        // Slot 1 uses the second lock text, any other slot the first.
        if (engine::Text* t = _textLock.Get())
            t->SetText(TableManager::GetString(kTextLock[_abilitySlot == 1 ? 1 : 0]));
        return;
    }
    const auto ability = _ego ? _ego->GetAbility(_abilitySlot) : nullptr;
    show(view, ability != nullptr);
    if (ability && _abilityDetail.Get()) _abilityDetail->Init(ability);
    show(_gbjEmpty.Get(), ability == nullptr);
    show(_gbjLock.Get(), false);
}

void UICom_Weapon_Detail_Ability::OnBtnManage() {
    weapon_detail::Click();
    UIManager* ui = UIManager::Instance();
    auto* panel =
        ui ? dynamic_cast<UIPanel_WeaponAbility*>(ui->ShowPanel(EUIPanelType::WeaponAbility)) : nullptr;
    // The cast gives null when there is no panel or it has another type, and then nothing is
    // filled in. Otherwise the panel works on the same weapon object and slot number as this view.
    if (panel) panel->Init(_ego, _abilitySlot);
}
