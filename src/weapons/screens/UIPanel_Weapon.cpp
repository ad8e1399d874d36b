/*
 * Shows the player's weapons, except those of type Normal, as a scrolling list of reused rows,
 * with a switch for automatic gold level-ups and a mode for picking weapons to disassemble. Show
 * registers for events and calls Refresh, which binds rows to weapons; while the panel is open,
 * OnEvent either patches single rows or refreshes again. Changes to the row list end in
 * RefreshItemPositions, which sets the scroll height and switches off rows outside the view. Rows
 * move between the used list and the free list, and the disassemble flag decides which weapons are
 * listed, so it must be set before a Refresh.
 */
#include "weapons/screens/UIPanel_Weapon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EditorDebug.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Item.h"
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
using ELockType = ContentsLockData::ELockType;
using ObserverSystem::EType;
using Table_Enums::EWeaponType;
namespace tp = template_parts;
namespace Msg = ObserverSystem::Msg;
namespace tween = engine::tween;

namespace {

constexpr engine::Vec2 kViewSize{680, 900};
constexpr engine::Vec2 kViewPos{0, 10};
// Show registers for these types and OnEvent has a branch for each of them. A new branch there
// gets no messages until its type is added here as well.
constexpr EType kEvents[] = {EType::OnUnlockContents,
                             EType::OnWeaponCreate,
                             EType::OnWeaponMerge,
                             EType::OnChangedWeaponGoldLevel_Auto,
                             EType::OnChangedWeaponGoldLevel,
                             EType::OnChangedWeaponSoulLevel,
                             EType::OnWeaponLocked,
                             EType::OnWeaponReinforce,
                             EType::OnWeaponReinforceTransition,
                             EType::OnWeaponEvolution,
                             EType::OnWeaponSkillReinforce,
                             EType::OnStartStage,
                             EType::OnRebirth,
                             EType::DoWeaponGoldLevelMaxMsg,
                             EType::OnDisassembleCheckAll};

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& caption) {
    SceneObject* b = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(b, caption);
    return b;
}

// The disassemble bar takes the same place as the top bar, as ShowTopBar shows one or the other.
// The help comes after the list so that it is drawn over it, and the panel component is added
// last, when the objects its Awake looks up exist.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0.05f, 0.05f, 0.07f, 1}, {0, 0})->rectTransform());
    SceneObject* top = tp::Rect(&root, "TopBar", {680, 70}, {0, 540})->gameObject();
    SceneObject* autoBtn = Button(top, "BtnAutoLvUp", {-200, 0}, {260, 64}, "");
    tp::Picture(autoBtn, "Icon", tp::SpriteName{"Atlas/UI", "Goods_Gold"}, {40, 40}, {-100, 0})
        ->SetRaycastTarget(false);
    // The second letter tells the looks apart, 'n' in On and 'f' in Off. Both labels share one
    // spot, and RefreshAutoLvUpLook leaves one of them active.
    for (const char* look : {"On", "Off"}) {
        auto* label = tp::Label(autoBtn, look, {120, 40}, {-20, 0}, 24);
        label->SetText(captions::Text(look[1] == 'n' ? captions::kAutoOn : captions::kAutoOff));
        label->SetColor(look[1] == 'n' ? engine::Color{0.9f, 0.6f, 0, 1}
                                       : engine::Color{0.1f, 0.1f, 0.1f, 1});
        label->SetRaycastTarget(false);
    }
    auto* remain = tp::Label(autoBtn, "RemainTime", {100, 40}, {80, 0}, 20);
    remain->SetColor({0.1f, 0.1f, 0.1f, 1});
    remain->SetRaycastTarget(false);
    auto* effect = tp::Label(top, "Effect", {80, 30}, {-60, -10}, 22);
    effect->SetText("+1");
    effect->SetColor({1, 0.85f, 0.2f, 1});
    effect->SetRaycastTarget(false);
    Button(top, "BtnDisassemble", {220, 0}, {220, 64}, captions::Text(captions::kDisassemble));
    SceneObject* bar = tp::Rect(&root, "DisassembleBar", {680, 70}, {0, 540})->gameObject();
    Button(bar, "BtnConfirm", {-120, 0}, {220, 64}, captions::Text(captions::kConfirm));
    Button(bar, "BtnCancel", {120, 0}, {220, 64}, captions::Text(captions::kCancel));
    tp::Label(&root, "MaxLevel", {400, 36}, {0, 482}, 24);
    tp::Rect(&root, "MaxLevel/Shiny", {400, 36})->gameObject()->AddComponent<UIShineEffect>();

    engine::RectTransform* content =
        tp::ScrollList(&root, "Scroll", "Content", {0.1f, 0.1f, 0.12f, 1}, kViewSize, kViewPos);
    // One gap is the height of a list without rows, the same that RefreshItemPositions computes
    // for it.
    content->SetSizeDelta({kViewSize.x, UIPanel_Weapon::_itemGap});
    // The markers hang on the viewport and not on the content, so they stay at its upper and lower
    // edge, 450 above and below the middle, while the rows scroll past. OnChangedScrollValue
    // measures against them.
    SceneObject* view = content->gameObject()->parent();
    tp::Rect(view, "Top", {0, 0}, {0, kViewSize.y / 2});
    tp::Rect(view, "Bottom", {0, 0}, {0, -kViewSize.y / 2});
    tp::Label(&root, "Empty", {600, 60}, {0, 200}, 28)->SetText("-");

    auto* help = tp::Picture(&root, "Help", {0.95f, 0.95f, 0.85f, 1}, {440, 160}, {-100, 420});
    help->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* helpText = tp::Label(help->gameObject(), "Text", {400, 110}, {0, -10}, 22);
    helpText->SetText(captions::Text(captions::kAutoLvUp));
    helpText->SetColor({0.1f, 0.1f, 0.1f, 1});
    helpText->SetRaycastTarget(false);
    Button(help->gameObject(), "BtnClose", {195, 55}, {44, 44}, "X");
    root.AddComponent<UIPanel_Weapon>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Weapon), Template);

void SetActive(const engine::Ref<SceneObject>& ref, bool on) {
    if (SceneObject* o = ref.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

// Does nothing when the state already fits. Scrolling calls this for each row with markers, and
// switching an object that does not change would be wasted work.
void SetActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void UIPanel_Weapon::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon;
    _isFade = false;
    GameData& game = GameData::Instance();
    _weaponData = &game.pWeaponData();
    _abilityData = &game.pAbilityData();
    _contentsLockData = &game.pContentsLockData();
    SceneObject* root = gameObject();
    _scrollRect = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    _rtViewport = engine::RectTransform::Of(root->Find("Scroll"));
    _rtContent = engine::RectTransform::Of(root->Find("Scroll/Content"));
    _rtTop = engine::RectTransform::Of(root->Find("Scroll/Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Scroll/Bottom"));
    _gbjTopBar = root->Find("TopBar");
    _gbjDisassembleBar = root->Find("DisassembleBar");
    _gbjEmpty = root->Find("Empty");
    _textMaxLevel = tp::FindComponent<engine::Text>(root, "MaxLevel");
    _shinyMaxLevel = tp::FindComponent<UIShineEffect>(root, "MaxLevel/Shiny");
    _gbjBtnAutoLvUp = root->Find("TopBar/BtnAutoLvUp");
    _gbjAutoLvUp_On = root->Find("TopBar/BtnAutoLvUp/On");
    _gbjAutoLvUp_Off = root->Find("TopBar/BtnAutoLvUp/Off");
    _textAutoLvUpRemainTime = tp::FindComponent<engine::Text>(root, "TopBar/BtnAutoLvUp/RemainTime");
    _gbjAutoLvUpIcon = root->Find("TopBar/BtnAutoLvUp/Icon");
    _textAutoLvUpEffect = tp::FindComponent<engine::Text>(root, "TopBar/Effect");
    // The place is remembered because the level-up effect moves the text upwards; Show and
    // OnAutoGoldLevel put it back here.
    if (auto* effect = _textAutoLvUpEffect.Get()) _effectStart = effect->rectTransform()->anchoredPosition();
    _gbjHelp = root->Find("Help");
    _helpGroup = tp::FindComponent<engine::CanvasGroup>(root, "Help");
    _gbjBtnDisassemble = root->Find("TopBar/BtnDisassemble");

    tp::BindClick(_gbjBtnAutoLvUp.Get(), [this] { OnBtnAutoLvUp(); });
    tp::BindClick(root->Find("Help/BtnClose"), [this] { OnBtnCloseAutoLvUpHelp(); });
    tp::BindClick(_gbjBtnDisassemble.Get(), [this] { OnBtnDisassemble(); });
    tp::BindClick(root->Find("DisassembleBar/BtnConfirm"), [this] { OnBtnDisassembleConfirm(); });
    tp::BindClick(root->Find("DisassembleBar/BtnCancel"), [this] { OnBtnDisassembleCancel(); });
    if (auto* scroll = _scrollRect.Get())
        scroll->onValueChanged().AddListener([this](engine::Vec2) { OnChangedScrollValue(); });

    // The row height comes from the row's layout: one row is made now and kept free.
    if (auto* content = _rtContent.Get())
        if (SceneObject* made =
                engine::resources::Instantiate(UICom_Weapon_Item::kTemplatePath, content->gameObject()))
            if (auto* item = made->GetComponent<UICom_Weapon_Item>()) {
                // The row is measured and then goes to the free list, where the first AddItem
                // picks it up, so it is not wasted. RefreshItemPositions depends on this height
                // for its steps.
                tp::PlaceRow(made, {0, 0});
                _itemHeight = engine::RectTransform::Ensure(made)->sizeDelta().y;
                made->SetActive(false);
                _items_Deractived.emplace_back(item);
            }
    SetActive(_gbjHelp, false);
}

// When the base refuses to show, nothing is registered or changed. The mode flag and the view
// height are set before Refresh, because the choice of weapons and the scroll limits are worked
// out from them.
bool UIPanel_Weapon::Show() {
    if (!UIPanel_Base::Show()) return false;
    for (EType type : kEvents) ObserverSystem::Handler::RegListner(this, type);
    _isDisassembleMode = false;
    ShowTopBar(true);
    // The locks are read once per showing; an unlock that happens while the panel is open arrives
    // through OnEvent.
    SetActive(_gbjBtnAutoLvUp, !_contentsLockData->IsLock(ELockType::_weapon_autoGoldLvUp));
    SetActive(_gbjBtnDisassemble, !_contentsLockData->IsLock(ELockType::_weapon_disassemble));
    if (auto* view = _rtViewport.Get()) _scrollHeight = view->sizeDelta().y;
    if (UIShineEffect* shine = _shinyMaxLevel.Get()) {
        shine->Stop();
        shine->gameObject()->SetActive(false);
    }
    // A help countdown from the last showing may still be waiting and would otherwise hide a help
    // opened later.
    if (_help) engine::routine::Stop(_help);
    _help = {};
    SetActive(_gbjHelp, false);
    _isAutoLvUpGet = _abilityData->GetIsAutoGoldLvUp();
    // No count of zero or more equals -1, so the call to Update() below writes the time at once
    // and the text does not wait for the next frame.
    _autoLvUpGet_remainTime = -1;
    RefreshAutoLvUpLook();
    if (SceneObject* icon = _gbjAutoLvUpIcon.Get()) {
        tween::Kill(icon);
        icon->SetLocalScale({1, 1, 1});
    }
    // Stops a running level-up effect and makes the text transparent, so that it appears only with
    // the next automatic level-up.
    if (engine::Text* effect = _textAutoLvUpEffect.Get()) {
        tween::Kill(effect);
        tween::Kill(effect->gameObject());
        effect->rectTransform()->SetAnchoredPosition(_effectStart);
        engine::Color c = effect->color();
        c.a = 0;
        effect->SetColor(c);
    }
    Refresh();
    Update();
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetCanvasGroupAlpha(EUIPanelType::Main, 0);
        ui->SetCanvasGroupAlpha(EUIPanelType::Formation, 0);
    }
    return true;
}

// Events are dropped before the rows are released, so no message works on a list being emptied.
// The two panels whose alpha Show set to 0 become visible again here.
bool UIPanel_Weapon::Hide(bool immediately) {
    ObserverSystem::Handler::RemoveListner(this);
    ReleaseAll();
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetCanvasGroupAlpha(EUIPanelType::Main, 1);
        ui->SetCanvasGroupAlpha(EUIPanelType::Formation, 1);
    }
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_Weapon::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Weapon::OnBtnCancel(bool isSound) {
    if (isSound) weapon_detail::Click();
    Hide();
}

// Compares the pointers, so it finds the row of this very object and not that of an equal weapon.
// Rows switched off by scrolling are still in the list and are found too. Null means the weapon
// has no row, such as a locked one in the disassemble mode.
UICom_Weapon_Item* UIPanel_Weapon::FindItem(const std::shared_ptr<WeaponInfo>& weapon) const {
    if (!weapon) return nullptr;
    for (const auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get(); item && item->pWeapon() == weapon) return item;
    return nullptr;
}

// Takes the oldest free row, dropping entries whose object is gone, and makes a new one when none
// is left. The row is appended but not placed: the caller has to run RefreshItemPositions
// afterwards. Returns null when no row can be made.
UICom_Weapon_Item* UIPanel_Weapon::AddItem(const std::shared_ptr<WeaponInfo>& weapon) {
    UICom_Weapon_Item* item = nullptr;
    while (!item && !_items_Deractived.empty()) {
        engine::Ref<UICom_Weapon_Item> reused = _items_Deractived.front();
        _items_Deractived.erase(_items_Deractived.begin());
        if ((item = reused.Get())) {
            item->gameObject()->SetActive(true);
            item->gameObject()->SetAsLastSibling();
        }
    }
    if (!item) {
        auto* content = _rtContent.Get();
        SceneObject* made =
            content ? engine::resources::Instantiate(UICom_Weapon_Item::kTemplatePath, content->gameObject())
                    : nullptr;
        item = made ? made->GetComponent<UICom_Weapon_Item>() : nullptr;
        if (!item) {
            // An instance without the row component is of no use and would stay in the content as
            // a stray object.
            if (made) engine::DestroyImmediate(made);
            return nullptr;
        }
        tp::PlaceRow(made, {0, 0});
        made->SetActive(true);
        made->SetAsLastSibling();
    }
    _items.emplace_back(item);
    BindItem(item, weapon);
    return item;
}

// The item must not be null. The guide state is passed on at each binding because a reused row may
// still show that of an earlier use.
void UIPanel_Weapon::BindItem(UICom_Weapon_Item* item, const std::shared_ptr<WeaponInfo>& weapon) {
    item->Init(weapon);
    // Rows that come while the mode is open take its controls, unchecked.
    if (_isDisassembleMode) item->ShowDisassembleBtns();
    item->ShowTutorialGuide(_isTutorialGuide);
}

void UIPanel_Weapon::ReleaseItem(const std::shared_ptr<WeaponInfo>& weapon) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        UICom_Weapon_Item* item = it->Get();
        if (!item || item->pWeapon() != weapon) continue;
        SetActive(item->gameObject(), false);
        // The entry is copied to the free list before erase() destroys it, and the loop ends at
        // once since the iterator is no longer valid. A weapon without a row changes nothing.
        _items_Deractived.push_back(*it);
        _items.erase(it);
        return;
    }
}

// Entries whose object is gone are not carried over to the free list; clear() drops them.
void UIPanel_Weapon::ReleaseAll() {
    for (auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get()) {
            SetActive(item->gameObject(), false);
            _items_Deractived.push_back(ref);
        }
    _items.clear();
}

void UIPanel_Weapon::ShowEmpty() {
    SetActive(_gbjEmpty, _items.empty());
}

void UIPanel_Weapon::RefreshMaxLevel() {
    if (auto* t = _textMaxLevel.Get())
        t->SetText(TableManager::GetString(kTextMaxLevel, WeaponManager::GetMaxLevel()));
}

void UIPanel_Weapon::Refresh() {
    // The rows in use are bound again where they are and only the surplus is released:
    // switching a row's object off and on is what a rebuild of many rows would spend its
    // time on. The picture is that of releasing all and taking them back in order.
    std::erase_if(_items, [](const engine::Ref<UICom_Weapon_Item>& ref) { return !ref; });
    // Dead entries were dropped just before, so the kept rows can be used below without a check.
    // With 5 rows and 3 listed weapons, 3 are bound again and 2 released; with 7 weapons, 5 are
    // bound again and 2 come from AddItem.
    std::vector<engine::Ref<UICom_Weapon_Item>> kept;
    kept.swap(_items);
    size_t used = 0;
    // Sorting comes before the weapons are read, since the rows are filled in the order of that
    // list.
    WeaponManager::SortWeapons();
    const auto add = [&](const std::shared_ptr<WeaponInfo>& w) {
        if (!IsListed(w)) return;
        if (used < kept.size()) {
            // A kept row may have been switched off by scrolling and is not switched on here; the
            // pass at the end of RefreshItemPositions does that once its new place is known.
            _items.push_back(kept[used++]);
            BindItem(_items.back().Get(), w);
        } else {
            AddItem(w);
        }
    };
    // Equipped weapons head the list. In the disassemble mode they are not offered, so the slots
    // are skipped altogether. An empty slot gives a null weapon, which IsListed turns down.
    if (!_isDisassembleMode)
        for (const EquipInfo& slot : _weaponData->pEquips()) add(slot.pWeapon());
    for (const auto& w : _weaponData->pWeapons()) add(w);
    for (size_t i = used; i < kept.size(); ++i) {
        SetActive(kept[i]->gameObject(), false);
        _items_Deractived.push_back(kept[i]);
    }
    // Runs after the rows are complete, as the empty text and the content height both follow from
    // their number.
    ShowEmpty();
    RefreshMaxLevel();
    RefreshItemPositions();
}

// Stacks the rows downwards with a gap before, between and after them. With a height of 100 and a
// gap of 10, three rows stand at -10, -120 and -230, and the content becomes 340 high. Rows that
// are switched off are placed as well, because their visibility is decided from the new place.
void UIPanel_Weapon::RefreshItemPositions() {
    float y = _itemGap;
    for (auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get()) {
            item->pRT()->SetAnchoredPosition({0, -y});
            y += _itemHeight + _itemGap;
        }
    auto* content = _rtContent.Get();
    if (!content) return;
    content->SetSizeDelta({content->sizeDelta().x, y});
    // A list shorter than the view has nothing to scroll and goes back to its start; that call
    // updates the visible rows too, hence the early return.
    if (_scrollHeight > y) {
        MoveScrollToFirst();
        return;
    }
    // Rows released from the end must not leave the list standing past its last row.
    const float maxOffset = std::max(0.0f, y - _scrollHeight);
    // With a content of 2000 and a view of 900 the limit is 1100, so an offset of 1300 is pulled
    // back to 1100. The movement is stopped first, or its remaining speed would carry the list on
    // from there.
    if (content->anchoredPosition().y > maxOffset) {
        if (auto* scroll = _scrollRect.Get()) scroll->StopMovement();
        content->SetAnchoredPosition({content->anchoredPosition().x, maxOffset});
    }
    OnChangedScrollValue();
}

// Switches off rows that lie wholly outside the view. It works from positions alone, so a row that
// is off can be judged and switched on again. It changes no entry of the row list.
void UIPanel_Weapon::OnChangedScrollValue() {
    const engine::RectTransform* top = _rtTop.Get();
    const engine::RectTransform* bottom = _rtBottom.Get();
    auto* content = _rtContent.Get();
    if (!top || !bottom || !content) return;
    // The viewport's markers brought into the row container's space once; a row's own
    // markers are then placed from their local positions, without a walk up the tree.
    SceneObject* c = content->gameObject();
    const float viewTop = c->InverseTransformPoint(top->gameObject()->position()).y;
    const float viewBottom = c->InverseTransformPoint(bottom->gameObject()->position()).y;
    for (auto& ref : _items) {
        UICom_Weapon_Item* item = ref.Get();
        // A row without its two markers cannot be measured and keeps its present state.
        if (!item || !item->_rtTop || !item->_rtBottom) continue;
        SceneObject* row = item->gameObject();
        const auto inContainer = [row](const engine::RectTransform* marker) {
            const engine::Vec3 p = marker->gameObject()->localPosition();
            // Scale, rotation and position are applied in the order a transform uses. The result
            // is in the container's space only as long as the row is a direct child of the content
            // and the marker a direct child of the row.
            const engine::Vec3 s = row->localScale();
            return (row->localPosition() +
                    row->localRotation() * engine::Vec3{p.x * s.x, p.y * s.y, p.z * s.z})
                .y;
        };
        // y grows upwards. With the view from -200 down to -1100, a row from -50 to -150 is off,
        // since its bottom lies above -200, while one from -150 to -250 stays on. A row that just
        // touches the edge also stays on.
        SetActive(row, !(inContainer(item->_rtBottom.Get()) > viewTop ||
                         inContainer(item->_rtTop.Get()) < viewBottom));
    }
}

// Stops the movement first so that no leftover speed shifts the list again, and updates the
// visible rows itself instead of relying on the scroll event.
void UIPanel_Weapon::MoveScrollToFirst() {
    if (auto* scroll = _scrollRect.Get()) scroll->StopMovement();
    if (auto* content = _rtContent.Get()) content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    OnChangedScrollValue();
}

// Redraws the values of the rows in place. It neither sorts nor adds or removes rows; that takes a
// Refresh.
void UIPanel_Weapon::RefreshStatus() {
    for (auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get()) {
            item->RefreshSlot();
            item->RefreshName();
            item->RefreshStatus();
        }
}

void UIPanel_Weapon::RefreshItemLockeds() {
    for (auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get()) item->RefreshLocked();
}

// Free rows are told as well, and the flag is kept for rows made or bound later, so the guide does
// not depend on which row a weapon gets.
void UIPanel_Weapon::ShowTutorialGuide_Items(bool isShow) {
    _isTutorialGuide = isShow;
    for (const auto* list : {&_items, &_items_Deractived})
        for (const auto& ref : *list)
            if (UICom_Weapon_Item* item = ref.Get()) item->ShowTutorialGuide(isShow);
}

// Compares with the values shown last and touches the texts only on a change, since this runs over
// and over while the time left seldom reaches a new second.
void UIPanel_Weapon::Update() {
    if (!_abilityData) return;
    const bool on = _abilityData->GetIsAutoGoldLvUp();
    if (on != _isAutoLvUpGet) {
        _isAutoLvUpGet = on;
        RefreshAutoLvUpLook();
    }
    const double remain = _abilityData->GetAutoGoldLvUpRemainTime();
    // The clamp comes before the cast because converting a double that does not fit into int32_t
    // is undefined; 9e12 becomes 2000000000. The fraction is cut off, so 3.9 shows as 3, and 0.7
    // becomes 0, which leaves the text blank.
    const auto seconds = static_cast<int32_t>(std::clamp(remain, -1.0, 2.0e9));
    if (seconds != _autoLvUpGet_remainTime) {
        _autoLvUpGet_remainTime = seconds;
        if (auto* t = _textAutoLvUpRemainTime.Get())
            t->SetText(seconds < 1 ? std::string() : TimeUtils::GetRemainTimeString_11(seconds));
    }
}

// Goes through the rows in use, including those switched off by scrolling.
void UIPanel_Weapon::LateUpdate() {
    for (auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get()) item->LateTick();
}

void UIPanel_Weapon::RefreshAutoLvUpLook() {
    SetActive(_gbjAutoLvUp_On, _isAutoLvUpGet);
    SetActive(_gbjAutoLvUp_Off, !_isAutoLvUpGet);
}

// With the function off and less than a second left there is nothing to switch on, so the help
// opens instead. In the other cases the state flips, which means that it can still be switched off
// when the time has run out.
void UIPanel_Weapon::OnBtnAutoLvUp() {
    weapon_detail::Click();
    if (!_abilityData->GetIsAutoGoldLvUp() && _abilityData->GetAutoGoldLvUpRemainTime() < 1) {
        SceneObject* help = _gbjHelp.Get();
        if (!help) return;
        help->SetActive(true);
        tween::Kill(help);
        help->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(help, 1.0f, 0.2f).SetEase(tween::Ease::OutBack).SetUpdate(true);
        // An earlier help may have been cut short while fading, so the alpha is set back to full
        // before this one is shown.
        if (auto* group = _helpGroup.Get()) {
            tween::Kill(group);
            group->SetAlpha(1);
        }
        // Restarts the countdown; the older routine would hide the help that was just opened too
        // early.
        if (_help) engine::routine::Stop(_help);
        _help = StartRoutine(CoHelp(), {.name = "WeaponList.Help"});
        return;
    }
    _abilityData->SetIsAutoGoldLvUp(!_abilityData->GetIsAutoGoldLvUp());
    _abilityData->SetAutoGoldLvUpRemainTime_2(_abilityData->GetAutoGoldLvUpRemainTime_2_Max());
    // The state is read back from the ability data, so the label and the panel opened below follow
    // what was really stored.
    _isAutoLvUpGet = _abilityData->GetIsAutoGoldLvUp();
    RefreshAutoLvUpLook();
    if (_isAutoLvUpGet)
        if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Weapon_AutoGoldLvUpEachSlot);
    Refresh();
}

// Runs on real time, like the fade it starts. The second wait has the length of that fade and must
// change with it, or the help vanishes too soon or lingers unseen. The handle is cleared at the
// end so that nobody stops a finished routine.
engine::Routine UIPanel_Weapon::CoHelp() {
    co_await engine::WaitForSecondsRealtime(kHelpTime);
    if (auto* group = _helpGroup.Get()) tween::Fade(group, 0.0f, 0.5f).SetUpdate(true);
    co_await engine::WaitForSecondsRealtime(0.5);
    SetActive(_gbjHelp, false);
    _help = {};
}

// Stops the countdown along with hiding the help; left running, it would close a help opened again
// shortly after.
void UIPanel_Weapon::OnBtnCloseAutoLvUpHelp() {
    weapon_detail::Click();
    SetActive(_gbjHelp, false);
    if (_help) engine::routine::Stop(_help);
    _help = {};
}

void UIPanel_Weapon::ShowTopBar(bool isTop) {
    SetActive(_gbjTopBar, isTop);
    SetActive(_gbjDisassembleBar, !isTop);
}

// The flag goes first because both the choice of weapons and the controls on the rows are taken
// from it during Refresh. The menu's own close button is hidden for as long as the mode lasts.
void UIPanel_Weapon::OnBtnDisassemble() {
    weapon_detail::Click();
    _isDisassembleMode = true;
    ShowTopBar(false);
    if (UIManager* ui = UIManager::Instance())
        if (auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->FindPanel(EUIPanelType::MenuController)))
            menu->ShowCloseBtn_1(false);
    Refresh();
    MoveScrollToFirst();
}

// Restores the flag and the bars but not the rows. Callers must follow it with a Refresh, which
// brings the equipped and locked weapons back into the list.
void UIPanel_Weapon::LeaveDisassembleMode() {
    _isDisassembleMode = false;
    ShowTopBar(true);
    if (UIManager* ui = UIManager::Instance())
        if (auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->FindPanel(EUIPanelType::MenuController)))
            menu->ShowCloseBtn_1(true);
}

// Collects the checked rows, also those scrolled out of view, and keeps the ego weapons among
// them. With nothing collected it shows a message and stays in the mode.
void UIPanel_Weapon::OnBtnDisassembleConfirm() {
    weapon_detail::Click();
    std::vector<std::shared_ptr<WeaponInfo_Ego>> weapons;
    for (auto& ref : _items)
        if (UICom_Weapon_Item* item = ref.Get(); item && item->GetIsDisassembleChecked())
            if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(item->pWeapon());
                ego && ego->GetWeaponType() != EWeaponType::Normal)
                weapons.push_back(std::move(ego));
    if (weapons.empty()) {
        weapon_detail::Toast(TableManager::GetString(kTextNothingChecked));
        return;
    }
    UIManager* ui = UIManager::Instance();
    auto* ask =
        ui ? dynamic_cast<UIPanel_Weapon_AskDisassemble*>(ui->ShowPanel(EUIPanelType::Weapon_AskDisassemble))
           : nullptr;
    if (!ask) return;
    // The callback holds its own copy of the list, so what is sent is what the player was asked
    // about, even if the rows change meanwhile. The panel is held through a Ref because the answer
    // may come after it is gone.
    ask->Init(weapons, [self = engine::Ref<UIPanel_Weapon>(this), weapons](bool confirmed) {
        WebClient* web = WebClient::Instance();
        if (!confirmed || !web) return;
        web->WeaponDisassemble(weapons, [self](bool ok) {
            UIPanel_Weapon* panel = self.Get();
            // On a failed request the question and the mode both stay, with the rows as they were.
            // After a success the mode is left before the Refresh, so the full list is built.
            if (!ok || !panel) return;
            if (UIManager* manager = UIManager::Instance())
                manager->HidePanel(EUIPanelType::Weapon_AskDisassemble);
            panel->LeaveDisassembleMode();
            panel->Refresh();
            panel->MoveScrollToFirst();
        });
    });
}

void UIPanel_Weapon::OnBtnDisassembleCancel() {
    weapon_detail::Click();
    LeaveDisassembleMode();
    Refresh();
    MoveScrollToFirst();
}

// Updates the single row concerned instead of the whole list. The icon and the text react even if
// the weapon has no row here.
void UIPanel_Weapon::OnAutoGoldLevel(const std::shared_ptr<WeaponInfo>& weapon) {
    if (UICom_Weapon_Item* item = FindItem(weapon)) {
        item->RefreshNeedGold();
        item->DoGoldLevelEffect();
    }
    if (SceneObject* icon = _gbjAutoLvUpIcon.Get()) {
        tween::Kill(icon);
        icon->SetLocalScale({1, 1, 1});
        // The second half of the pulse starts from a callback, by which time the icon may be gone,
        // hence the Ref. The icon grows to 1.1 and returns to 1 in 0.3 seconds altogether.
        engine::Ref<SceneObject> ref(icon);
        tween::Scale(icon, 1.1f, 0.15f).SetEase(tween::Ease::OutCubic).SetUpdate(true).OnComplete([ref] {
            if (SceneObject* o = ref.Get())
                tween::Scale(o, 1.0f, 0.15f).SetEase(tween::Ease::InCubic).SetUpdate(true);
        });
    }
    if (engine::Text* effect = _textAutoLvUpEffect.Get()) {
        // Level-ups can follow each other faster than the effect runs. Stopping it and going back
        // to the start keeps the rise the same each time, from -10 to 10, instead of beginning
        // halfway up.
        tween::Kill(effect);
        tween::Kill(effect->gameObject());
        effect->rectTransform()->SetAnchoredPosition(_effectStart);
        tween::AnchorPosY(effect->rectTransform(), 10, 0.5f).SetUpdate(true);
        tween::Fade(effect, 1.0f, 0.5f).SetUpdate(true);
    }
}

// The one rule for what gets a row, shared by Refresh and by the rows added from events. A weapon
// that is not an ego weapon has no lock to look at, so in the disassemble mode only being equipped
// keeps it out.
bool UIPanel_Weapon::IsListed(const std::shared_ptr<WeaponInfo>& weapon) const {
    if (!weapon || weapon->GetWeaponType() == EWeaponType::Normal) return false;
    // In the disassemble mode equipped and locked weapons stay out.
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(weapon.get());
    return !_isDisassembleMode || !(weapon->pIsEquip() || (ego && ego->pIsLocked()));
}

// The new row goes to the end of the list, outside the sorted order, until the next Refresh. The
// callers update the empty text and the positions.
void UIPanel_Weapon::AddFromEvent(const std::shared_ptr<WeaponInfo>& weapon) {
    if (IsListed(weapon)) AddItem(weapon);
}

// The used-up materials lose their rows, and the changed weapon keeps its row and place and is
// only bound again. The mode's controls are put back after Init, as in BindItem. Placing the rows
// anew closes the gaps left by the materials.
void UIPanel_Weapon::Rebind(const std::shared_ptr<WeaponInfo>& weapon,
                            const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials) {
    for (const auto& material : materials) ReleaseItem(material);
    if (UICom_Weapon_Item* item = FindItem(weapon)) {
        item->Init(weapon);
        if (_isDisassembleMode) item->ShowDisassembleBtns();
    }
    ShowEmpty();
    RefreshItemPositions();
}

// Reached while the panel is shown, as Show registers and Hide removes the listener. The cheapest
// sufficient update is chosen per message: a few texts, single rows, or the whole list.
void UIPanel_Weapon::OnEvent(const Msg::Base& msg) {
    if (const auto* m = msg.As<Msg::OnUnlockContents>()) {
        if (m->_lockType == ELockType::_weapon_disassemble) SetActive(_gbjBtnDisassemble, true);
        if (m->_lockType == ELockType::_weapon_autoGoldLvUp) SetActive(_gbjBtnAutoLvUp, true);
    } else if (msg.As<Msg::OnStartStage>()) {
        RefreshMaxLevel();
    } else if (msg.As<Msg::OnRebirth>() || msg.As<Msg::OnWeaponEvolution>() ||
               msg.As<Msg::OnWeaponReinforceTransition>()) {
        // These messages lead to a full rebuild, which also sorts the weapons again.
        Refresh();
    } else if (const auto* m = msg.As<Msg::OnWeaponCreate>()) {
        AddFromEvent(m->_weapon);
        ShowEmpty();
        RefreshItemPositions();
    } else if (const auto* m = msg.As<Msg::OnWeaponMerge>()) {
        // If all three weapons are listed, 10 rows become 11 and then 9. The empty text and the
        // positions are therefore updated once, after the last change.
        AddFromEvent(m->_result);
        ReleaseItem(m->_material_1);
        ReleaseItem(m->_material_2);
        ShowEmpty();
        RefreshItemPositions();
    } else if (msg.As<Msg::OnChangedWeaponGoldLevel>()) {
        RefreshStatus();
    } else if (msg.As<Msg::OnChangedWeaponSoulLevel>()) {
        RefreshStatus();
        RefreshItemLockeds();
    } else if (msg.As<Msg::OnWeaponLocked>()) {
        RefreshItemLockeds();
    } else if (const auto* m = msg.As<Msg::OnWeaponReinforce>()) {
        Rebind(m->_weapon, m->_materials);
    } else if (const auto* m = msg.As<Msg::OnWeaponSkillReinforce>()) {
        Rebind(m->_weapon, m->_materials);
    } else if (const auto* m = msg.As<Msg::OnChangedWeaponGoldLevel_Auto>()) {
        OnAutoGoldLevel(m->_weapon);
    } else if (msg.As<Msg::DoWeaponGoldLevelMaxMsg>()) {
        weapon_detail::Toast(TableManager::GetString(kTextGoldLevelMax));
    } else if (const auto* m = msg.As<Msg::OnDisassembleCheckAll>()) {
        // Each row decides by itself whether the message concerns it. The count of rows that
        // changed is used for the log line and nothing else.
        int32_t changed = 0;
        for (auto& ref : _items)
            if (UICom_Weapon_Item* item = ref.Get(); item && item->CheckAll(*m)) ++changed;
        EditorDebug::Log("effected_items_count = " + std::to_string(changed));
    }
}
