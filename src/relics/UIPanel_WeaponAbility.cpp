/*
 * Builds and runs the screen that lists the abilities for one slot of an ego weapon. The template
 * made here is registered under the panel's path, and Awake finds its parts by the same object
 * names, so both must change together. Init stores the weapon and slot, then Refresh fills the
 * header and totals and ends in RefreshSlots, which adds views, marks held abilities, sorts them
 * and lays out the grid. While shown, the panel also refreshes on every ability change event. Taps
 * open the popup with the stored weapon and slot.
 */
#include "relics/UIPanel_WeaponAbility.h"

#include <algorithm>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "relics/UICom_WeaponAbility_Equip.h"
#include "relics/UICom_WeaponAbility_Slot.h"
#include "relics/UIPanel_WeaponAbility_Popup.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;
using M = WeaponAbilityManager;

namespace {

constexpr engine::Vec2 kListSize{680, 560};
constexpr engine::Color kDark{0.1f, 0.1f, 0.12f, 1};
constexpr int32_t kTextNormalDraw = 99103167;
constexpr int32_t kTextMagicDraw = 99103299;
constexpr int32_t kTextOdds = 99105204;
constexpr int32_t kTextClose = 99105208;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.1f, 0.1f, 0.13f, 1}, {700, 1160})->gameObject();
    tp::Rect(box, "EquipParent", {680, 300}, {0, 410});
    tp::Label(box, "Owned", {220, 36}, {-225, 235}, 20);
    tp::Label(box, "LevelSum", {220, 36}, {0, 235}, 20);
    tp::Label(box, "CriDmg", {220, 36}, {225, 235}, 20);
    tp::ScrollList(box, "List", "Slots", {0.06f, 0.06f, 0.08f, 1}, kListSize, {0, -65});
    auto* normal =
        tp::TextButton(box, "BtnGachaNormal", {-170, -420}, {300, 90}, engine::TextAnchor::UpperCenter);
    as::Caption(normal, kTextNormalDraw);
    tp::Label(normal, "Price", {280, 40}, {0, -20}, 22)->SetColor(kDark);
    auto* magic =
        tp::TextButton(box, "BtnGachaMagic", {170, -420}, {300, 90}, engine::TextAnchor::UpperCenter);
    as::Caption(magic, kTextMagicDraw);
    tp::Label(magic, "Price", {280, 40}, {0, -20}, 22)->SetColor(kDark);
    as::Caption(tp::TextButton(box, "BtnGachaPercent", {-220, -520}, {200, 60}), kTextOdds);
    as::Caption(tp::TextButton(box, "BtnClose", {220, -520}, {200, 60}), kTextClose);
    // Added after all the children, so Awake finds the whole tree whenever it runs.
    root.AddComponent<UIPanel_WeaponAbility>();
}

// Initialising this constant is what registers the template; its value matters to nothing else,
// and Awake names it only so that it counts as used.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponAbility), Template);

}  // namespace

// Caches the data pointers and looks up the parts. Refresh uses these pointers without a check, so
// it must not run before this.
void UIPanel_WeaponAbility::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponAbility;
    _isFade = false;
    _gameData = &GameData::Instance();
    _weaponData = &_gameData->pWeaponData();
    _abilityData = &_gameData->pWeaponAbilityData();
    SceneObject* root = gameObject();
    if (SceneObject* header =
            as::MakeView(UICom_WeaponAbility_Equip::kTemplatePath, root->Find("Container/EquipParent")))
        _equip = header->GetComponent<UICom_WeaponAbility_Equip>();
    _textOwned = tp::FindComponent<engine::Text>(root, "Container/Owned");
    _textLevelSum = tp::FindComponent<engine::Text>(root, "Container/LevelSum");
    _textCriDmg = tp::FindComponent<engine::Text>(root, "Container/CriDmg");
    _rtSlotParent = engine::RectTransform::Of(root->Find("Container/List/Slots"));
    _textPriceNormal = tp::FindComponent<engine::Text>(root, "Container/BtnGachaNormal/Price");
    _textPriceMagic = tp::FindComponent<engine::Text>(root, "Container/BtnGachaMagic/Price");
    // The prices are set once here; Refresh does not touch them.
    if (auto* t = _textPriceNormal.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(_101_global_value::Value1(M::kPriceNormal)));
    if (auto* t = _textPriceMagic.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(_101_global_value::Value1(M::kPriceMagic)));
    tp::BindClick(root->Find("Container/BtnGachaNormal"), [this] { OnBtnGachaNormal(); });
    tp::BindClick(root->Find("Container/BtnGachaMagic"), [this] { OnBtnGachaMagic(); });
    tp::BindClick(root->Find("Container/BtnGachaPercent"), [this] { OnBtnGachaPercent(); });
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(); });
    MakeMissingSlots();
}

// Can be called again at will: a record whose key is already in _dicSlots is skipped, so only new
// ones get a view. Records without a table row or not in use get none, and a repeated key keeps
// its first view.
void UIPanel_WeaponAbility::MakeMissingSlots() {
    SceneObject* parent = _rtSlotParent.Get() ? _rtSlotParent->gameObject() : nullptr;
    if (!parent || !_abilityData) return;
    for (const auto& ability : _abilityData->GetAbilities()) {
        const auto* row = ability ? ability->pTableInfo() : nullptr;
        if (!row || !row->_use || _dicSlots.count(row->_key)) continue;
        SceneObject* view = as::MakeView(UICom_WeaponAbility_Slot::kTemplatePath, parent);
        auto* slot = view ? view->GetComponent<UICom_WeaponAbility_Slot>() : nullptr;
        if (!slot) continue;
        // The handler captures only the panel, so a tap uses the weapon and slot of that moment,
        // not those set when the view was made.
        slot->Init(ability, [this](UICom_WeaponAbility_Slot& s) { OnTapSlot(s); });
        _slots.emplace_back(slot);
        _dicSlots.emplace(row->_key, slot);
    }
}

void UIPanel_WeaponAbility::Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t slot) {
    _ego = ego;
    _slot = slot;
    Refresh();
}

bool UIPanel_WeaponAbility::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Listens only once the base has really shown the panel; Hide removes the listener again, so a
    // hidden panel does not refresh.
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChangeWeaponAbilities);
    return true;
}

bool UIPanel_WeaponAbility::Hide(bool immediately) {
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(immediately);
}

void UIPanel_WeaponAbility::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnChangeWeaponAbilities>()) Refresh();
}

void UIPanel_WeaponAbility::Refresh() {
    if (auto* header = _equip.Get()) header->Init(_ego, _slot);
    int32_t owned = 0;
    int32_t levels = 0;
    const auto& all = _abilityData->GetAbilities();
    for (const auto& a : all)
        if (a && a->GetIsHave()) {
            ++owned;
            levels += a->GetLevel();
        }
    if (auto* t = _textOwned.Get())
        t->SetText(TableManager::GetString(kTextOwned, owned, static_cast<int32_t>(all.size())));
    if (auto* t = _textLevelSum.Get()) t->SetText(TableManager::GetString(kTextLevelSum, levels));
    // The rate is a fraction and the text takes whole percent: 0.25 becomes 25.
    if (auto* t = _textCriDmg.Get())
        t->SetText(TableManager::GetString(kTextCriDmg,
                                           engine::num::RoundToInt64(double{M::GetCriDmgRate()} * 100)));
    RefreshSlots();
}

// The steps depend on their order: views first, then the marks, then the redraw, then the sort
// that reads the marks, and last the positions that follow the sorted list.
void UIPanel_WeaponAbility::RefreshSlots() {
    MakeMissingSlots();
    // Marks stay on the views between refreshes, so they are cleared first; otherwise an ability
    // taken off a weapon would still count as held.
    for (auto& ref : _slots)
        if (auto* s = ref.Get()) s->SetEquipState(-1);
    // Marks what one weapon holds in its two ability slots. The cast yields null for an empty
    // pointer or another kind of weapon, and an ability without a view is passed over.
    auto mark = [this](const std::shared_ptr<WeaponInfo>& weapon) {
        const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(weapon.get());
        if (!ego) return;
        for (int32_t i = 0; i < 2; ++i)
            if (const auto ability = ego->GetAbility(i); ability && ability->pTableInfo())
                if (auto it = _dicSlots.find(ability->pTableInfo()->_key);
                    it != _dicSlots.end() && it->second)
                    it->second->SetEquipState(0);
    };
    // Equipped weapons and the weapon list are both searched; marking an ability twice gives the
    // same result.
    for (const auto& equip : _weaponData->pEquips()) mark(equip.pWeapon());
    for (const auto& weapon : _weaponData->pWeapons()) mark(weapon);
    for (auto& ref : _slots)
        if (auto* s = ref.Get()) s->Refresh(-1);
    // Held abilities (0) come before the rest (-1), then owned before not owned, then by the
    // table's _order. The stable sort keeps equal entries as they were, so they don't swap places
    // between refreshes. _dicSlots finds views by key and is not affected by the reordering.
    std::stable_sort(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
        if (a->GetEquipState() != b->GetEquipState()) return a->GetEquipState() > b->GetEquipState();
        const bool haveA = a->pAbilityInfo()->GetIsHave(), haveB = b->pAbilityInfo()->GetIsHave();
        if (haveA != haveB) return haveA;
        return a->pAbilityInfo()->pTableInfo()->_order < b->pAbilityInfo()->pTableInfo()->_order;
    });
    for (size_t i = 0; i < _slots.size(); ++i) {
        // Columns are centred on x = 0 and rows run downwards. With 5 columns of 130, index 7 is
        // column 2 of row 1, which gives x = 0 and y = -10 - 130 = -140; column 0 lies at -260 and
        // column 4 at 260.
        const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCell;
        const float y = -10 - static_cast<float>(i / kColumns) * kCell;
        if (auto* s = _slots[i].Get()) {
            // Keeps the order in the hierarchy equal to the sorted order.
            s->pGbj()->SetSiblingIndex(i);
            tp::PlaceRow(s->pGbj(), {x, y});
        }
    }
    if (auto* content = _rtSlotParent.Get()) {
        // Rounds up so that a part-filled row counts: 11 slots give (11 + 4) / 5 = 3 rows and a
        // height of 3 * 130 + 20 = 410. The width is left as it is.
        const size_t rows = (_slots.size() + kColumns - 1) / kColumns;
        content->SetSizeDelta({content->sizeDelta().x, static_cast<float>(rows) * kCell + 20});
    }
}

void UIPanel_WeaponAbility::OnTapSlot(UICom_WeaponAbility_Slot& slot) {
    UIPanel_WeaponAbility_Popup::Open(_ego, _slot, slot.pAbilityInfo());
}

void UIPanel_WeaponAbility::OnBtnClose() {
    as::Click();
    Hide(false);
}

bool UIPanel_WeaponAbility::HideByBackButton() {
    Hide(false);
    return true;
}

// Only starts the draw, 0 for normal and 1 for magic. Nothing is updated here; the list follows
// when the change event reaches OnEvent.
void UIPanel_WeaponAbility::OnBtnGachaNormal() {
    as::Click();
    M::DoGacha(0);
}

void UIPanel_WeaponAbility::OnBtnGachaMagic() {
    as::Click();
    M::DoGacha(1);
}

void UIPanel_WeaponAbility::OnBtnGachaPercent() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::WeaponAbility_GachaPercent);
}
