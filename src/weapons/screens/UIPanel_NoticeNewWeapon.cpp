/*
 * Announces new ego weapons in a popup with up to four cards, unless the player has asked not to
 * see this set again. Awake picks the table rows once, and the cards and rows are then matched by
 * index in the other methods. Show compares those rows with the keys kept in the preferences and
 * hides the panel if there is nothing left to announce. A tap on a card opens its detail view and
 * lifts the popup; confirming stores the choice if the toggle is on.
 */
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/base/Algo.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shop/ShopRecords.h"
#include "shop/UIPanel_Event.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_NoticeNewWeaponSlot.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EWeaponType;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Cards are 140 wide, so this step leaves 10 between them.
constexpr float kCardStep = 150;

void Localised(engine::Text* text, int32_t key) {
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

void Template(SceneObject& root) {
    // A popup: it takes every touch until it is confirmed.
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {660, 600}, {0, 60})->gameObject();
    Localised(tp::Label(box, "Title", {620, 60}, {0, 240}, 34), UIPanel_NoticeNewWeapon::kTextTitle);

    auto* slots = tp::Rect(box, "Slots", {620, 230}, {0, 50})->gameObject();
    // Subtracting 1.5 centres four cards: they sit at -225, -75, 75 and 225. Another card count
    // would need another middle value.
    for (int32_t i = 0; i < UIPanel_NoticeNewWeapon::kMaxWeapons; ++i) {
        auto* card = tp::Rect(slots, "Slot_" + std::to_string(i), {140, 210},
                              {(static_cast<float>(i) - 1.5f) * kCardStep, 0})
                         ->gameObject();
        UICom_NoticeNewWeaponSlot::AddTo(card);
    }

    // The do-not-show choice: a box, its check, and what it means beside it.
    auto* toggle = tp::Picture(box, "ToggleDontShow", {0, 0, 0, 0}, {420, 56}, {0, -130})->gameObject();
    tp::Picture(toggle, "Box", {0.9f, 0.9f, 0.92f, 1}, {44, 44}, {-180, 0})->SetRaycastTarget(false);
    auto* check = tp::Picture(toggle, "Check", {0.15f, 0.55f, 0.3f, 1}, {28, 28}, {-180, 0});
    check->SetRaycastTarget(false);
    auto* label = tp::Label(toggle, "Label", {340, 56}, {30, 0}, 26, engine::TextAnchor::MiddleLeft);
    Localised(label, UIPanel_NoticeNewWeapon::kTextDontShow);
    auto* t = toggle->AddComponent<engine::Toggle>();
    t->SetTargetGraphic(toggle->GetComponent<engine::Image>());
    // The check is the part tied to the on state; the box behind it stays visible either way.
    t->SetGraphic(check->gameObject());

    auto* event = tp::TextButton(box, "BtnEvent", {-150, -230}, {240, 80});
    Localised(tp::FindComponent<engine::Text>(event, "Text"), UIPanel_NoticeNewWeapon::kTextEvent);
    auto* confirm = tp::TextButton(box, "BtnConfirm", {150, -230}, {240, 80});
    Localised(tp::FindComponent<engine::Text>(confirm, "Text"), UIPanel_NoticeNewWeapon::kTextConfirm);
    root.AddComponent<UIPanel_NoticeNewWeapon>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::NoticeNewWeapon), Template);

void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get(); p && p->activeSelf() != active) p->SetActive(active);
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

}  // namespace

// Numbers a storage place, not a weapon: the value kept under it is a weapon's table key. Changing
// the text would orphan the choices players have already saved.
std::string UIPanel_NoticeNewWeapon::ShownKey(int32_t index) {
    return "Notice_New_Weapon_Key_" + std::to_string(index);
}

void UIPanel_NoticeNewWeapon::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::NoticeNewWeapon;
    _isFade = false;
    SceneObject* root = gameObject();
    _gbjBtnEvent = root->Find("Container/BtnEvent");
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    // A card missing from the layout is left out, so _slots may be shorter than kMaxWeapons and
    // the later loops check both sizes.
    for (int32_t i = 0; i < kMaxWeapons; ++i)
        if (auto* slot = tp::FindComponent<UICom_NoticeNewWeaponSlot>(
                root, "Container/Slots/Slot_" + std::to_string(i)))
            _slots.emplace_back(slot);
    _toggleDontShow = tp::FindComponent<engine::Toggle>(root, "Container/ToggleDontShow");
    tp::BindClick(root->Find("Container/BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(_gbjBtnEvent.Get(), [this] { OnBtnEvent(); });

    // The rows fixed for the panel's life: in book order, the first four in use, new and
    // of the ego kind. Equal book orders keep no particular order.
    std::vector<const _103_ego_weapon::Values*> rows(_103_ego_weapon::_list().begin(),
                                                     _103_ego_weapon::_list().end());
    // Sorts a copy of the pointers, which leaves the table's own order alone.
    engine::algo::Sort(rows, [](const auto* a, const auto* b) { return a->_book_order < b->_book_order; });
    for (const auto* row : rows) {
        // Filtered after sorting, so the limit keeps the lowest book orders among the rows that
        // pass. If orders 2, 3 and 5 exist and 2 is not in use, the cards show 3 and then 5.
        if (!row->_use || !row->_new || row->_categori != EWeaponType::Ego) continue;
        // Raw pointers into the table are kept, so the rows must live as long as the panel.
        _tableInfos.push_back(row);
        if (static_cast<int32_t>(_tableInfos.size()) == kMaxWeapons) break;
    }
    // Starts unticked without calling the toggle's listeners.
    if (auto* toggle = _toggleDontShow.Get()) toggle->SetIsOnWithoutNotify(false);
    // The container's resting place, kept as the fixed base for the lift in OnBtnSlot.
    if (auto* rt = _rtContainer.Get())
        _posContainer = {rt->anchoredPosition().x, rt->anchoredPosition().y, 0};
}

void UIPanel_NoticeNewWeapon::Show(float delay) {
    if (_tableInfos.empty()) {
        Hide(false);
        return;
    }
    std::vector<int32_t> remembered;
    // Must read at least as many places as OnBtnConfirm writes, which is one for each row. A place
    // never written reads as 0.
    for (int32_t i = 0; i < kShownKeyCount; ++i)
        remembered.push_back(engine::Preferences::GetInt(ShownKey(i), 0));
    // One unknown weapon is enough to show the whole set. With 11 and 12 stored and rows 11, 12
    // and 13, all three appear again. The place a key was stored in does not matter, so a changed
    // book order alone does not bring the popup back.
    const bool allRemembered = std::all_of(_tableInfos.begin(), _tableInfos.end(), [&](const auto* row) {
        return std::find(remembered.begin(), remembered.end(), row->_key) != remembered.end();
    });
    if (allRemembered) {
        Hide(false);
        return;
    }
    UIPanel_Base::Show();
    if (auto* rt = _rtContainer.Get()) {
        // Ends an animation still running on the container before its scale is set, so the old one
        // cannot overwrite the new start.
        tween::Kill(rt->gameObject());
        // Shrunk to nothing at once, so the box stays out of sight while the delay runs; OutBack
        // then carries it slightly past full size before it settles.
        rt->gameObject()->SetLocalScale({0, 0, 1});
        tween::Scale(rt->gameObject(), 1.0f, kScaleTime)
            .SetDelay(delay)
            .SetEase(tween::Ease::OutBack)
            .SetUpdate(true);
    }
    // All cards are hidden first, so with two rows the third and fourth stay hidden after the loop
    // below.
    for (auto& slot : _slots) SetActive(engine::Ref<SceneObject>(slot ? slot->gameObject() : nullptr), false);
    for (size_t i = 0; i < _slots.size() && i < _tableInfos.size(); ++i)
        if (auto* slot = _slots[i].Get())
            slot->Init(_tableInfos[i], [this](UICom_NoticeNewWeaponSlot* s) { OnBtnSlot(s); });
    // The event button is offered only while GameData has a WeaponChanceUp event.
    SetActive(_gbjBtnEvent, GameData::Instance().GetEvent(EEventType::WeaponChanceUp) != nullptr);
}

void UIPanel_NoticeNewWeapon::OnBtnSlot(UICom_NoticeNewWeaponSlot* slot) {
    // Clears every card before marking one, so at most one is selected. The finger goes from all
    // of them at the first tap and is not brought back here.
    for (auto& s : _slots)
        if (auto* card = s.Get()) {
            SetActive(engine::Ref<SceneObject>(card->pGbjSelected()), false);
            SetActive(engine::Ref<SceneObject>(card->pGbjFinger()), false);
        }
    // A null slot therefore just clears the selection.
    if (!slot) return;
    SetActive(engine::Ref<SceneObject>(slot->pGbjSelected()), true);
    // The card's weapon in the detail view, as a display weapon without growth menus.
    const _103_ego_weapon::Values* row = nullptr;
    // Finds the row through the card's index, the same pairing that Show used to fill the cards.
    for (size_t i = 0; i < _slots.size() && i < _tableInfos.size(); ++i)
        if (_slots[i].Get() == slot) row = _tableInfos[i];
    if (row)
        weapon_detail::OpenDetail(
            EUIPanelType::WeaponDetail_3,
            std::make_shared<WeaponInfo_Ego>(row, 0, ECampType::Player, WeaponInfo_Ego::Bonus{}), true,
            false);
    // The target is counted from the resting place and not from the current one, so further taps
    // do not push the box higher: from a rest at 60 it always goes to 60 + kRaise.
    if (auto* rt = _rtContainer.Get())
        tween::AnchorPosY(rt, _posContainer.y + kRaise, kScaleTime)
            .SetEase(tween::Ease::OutCubic)
            .SetUpdate(true);
}

void UIPanel_NoticeNewWeapon::OnBtnConfirm() {
    PlayButtonSound();
    // Nothing is written when the toggle is off, so the same weapons are announced again at the
    // next Show.
    if (auto* toggle = _toggleDontShow.Get(); toggle && toggle->isOn()) {
        // Row i goes to place i, replacing an older key there; places past the last row keep what
        // they had.
        for (size_t i = 0; i < _tableInfos.size(); ++i)
            engine::Preferences::SetInt(ShownKey(static_cast<int32_t>(i)), _tableInfos[i]->_key);
        (void)engine::Preferences::Save();
    }
    Close();
    // A card tap may have opened the detail view, so it is put away together with the popup.
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::WeaponDetail_3, false);
}

// Closes without storing the toggle, which only the confirm button does.
bool UIPanel_NoticeNewWeapon::HideByBackButton() {
    Close();
    return true;
}

void UIPanel_NoticeNewWeapon::OnBtnEvent() {
    PlayButtonSound();
    // The cast yields null if no panel came back or it is of another type, and then Init is
    // skipped. The popup is given this panel's type.
    if (UIManager* ui = UIManager::Instance())
        if (auto* popup = dynamic_cast<UIPanel_Event_WeaponChanceUp*>(
                ui->ShowPanel(EUIPanelType::Event_WeaponChanceUp)))
            popup->Init(EUIPanelType::NoticeNewWeapon);
}
