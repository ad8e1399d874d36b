/*
 * Lets the player preview a set of weapons and take one as a graduation reward, in two popups that
 * share one base. The base builds and binds the choices, shows the progress and runs the
 * selection; the derived classes supply the progress, the weapon behind a choice and the request
 * that is sent. Show resets the selection, OnBtnSelected previews a weapon and offers the take
 * button if everything is clear, and OnBtnTake sends the choice. The number of choices given to
 * BuildTemplate and AwakeAs has to agree.
 */
#include "quests/UIPanel_Mission_Graduation.h"

#include <string>

#include "battle/ECampType.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "quests/UIPanel_Mission.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_140_hard_mission_Reward.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

// Keys for TableManager::GetString; the progress text is formatted with the progress and its
// maximum.
constexpr int32_t kTextProgress = 99102755;
constexpr int32_t kTextTake = 99104405;

void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get()) p->SetActive(on);
}
void PlayClick() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

}  // namespace

// --- both popups

void UIPanel_Mission_GraduationBase::BuildTemplate(SceneObject& root, int32_t choices) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {660, 760})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {290, 340}, {60, 60}), "X");
    auto* bar = tp::Picture(box, "Bar", {0.1f, 0.1f, 0.1f, 1}, {480, 20}, {0, 280});
    tp::FillBar(bar->gameObject(), {0.3f, 0.8f, 0.3f, 1});
    tp::Label(box, "Progress", {480, 40}, {0, 245}, 24);
    for (int32_t i = 0; i < choices; ++i) {
        const float x = -225.0f + 150.0f * static_cast<float>(i % 4);
        const float y = 120.0f - 220.0f * static_cast<float>(i / 4);
        auto* btn = tp::AddButton(tp::Picture(box, "Choice" + std::to_string(i), {0.25f, 0.25f, 0.32f, 1},
                                              {140, 200}, {x, y}))
                        ->gameObject();
        tp::Picture(btn, "Icon", {1, 1, 1, 1}, {110, 110}, {0, 20});
        tp::Label(btn, "Name", {136, 50}, {0, -70}, 18);
        // Covers the whole button, so it must let touches through or a selected choice could not
        // be tapped again.
        tp::Picture(btn, "Selected", {1, 0.8f, 0.2f, 0.5f}, {140, 200})->SetRaycastTarget(false);
    }
    tp::Picture(box, "Cursor", {1, 0.2f, 0.2f, 1}, {30, 30}, {0, 230});
    tp::SetButtonText(tp::TextButton(box, "BtnTake", {0, -320}, {240, 80}),
                      TableManager::GetString(kTextTake));
    // A plain picture at the take button's place, without a click of its own. Exactly one of the
    // two is active once Show has run.
    auto* off =
        tp::Picture(box, "BtnTakeDisabled", {0.4f, 0.4f, 0.4f, 1}, {240, 80}, {0, -320})->gameObject();
    tp::Label(off, "Text", {240, 80}, {}, 28)->SetText(TableManager::GetString(kTextTake));
}

// Caches the mission data and the parts by their template names. It has to run before a derived
// Awake walks _gbjChoiceBtns, which is filled here.
void UIPanel_Mission_GraduationBase::AwakeAs(EUIPanelType type, int32_t choices) {
    UIPanel_Base::Awake();
    _uipanel_type = type;
    _isFade = false;
    _missionData = &GameData::Instance().pMissionData();
    SceneObject* box = gameObject()->Find("Container");
    _textProgress = tp::FindComponent<engine::Text>(box, "Progress");
    _sliderProgress = tp::FindComponent<engine::Slider>(box, "Bar");
    _gbjBtnTake = box->Find("BtnTake");
    _gbjBtnTake_Disabled = box->Find("BtnTakeDisabled");
    _gbjCursor = box->Find("Cursor");
    for (int32_t i = 0; i < choices; ++i) {
        SceneObject* btn = box->Find("Choice" + std::to_string(i));
        _gbjChoiceBtns.emplace_back(btn);
        // Added together with the button so that position i in both lists stands for choice i;
        // OnBtnSelected compares positions.
        _gbjSelecteds.emplace_back(btn ? btn->Find("Selected") : nullptr);
        tp::BindClick(btn, [this, i] { OnBtnSelected(i); });
    }
    tp::BindClick(_gbjBtnTake.Get(), [this] { OnBtnTake(); });
    tp::BindClick(box->Find("BtnCancel"), [this] { OnBtnCancel(); });
}

// Starts every showing without a selection: the take button is replaced by its grey picture even
// if all missions are clear, until a choice is tapped.
bool UIPanel_Mission_GraduationBase::Show() {
    if (!UIPanel_Base::Show()) return false;
    int32_t progress = 0, max = 0;
    GetProgress(progress, max);
    if (auto* t = _textProgress.Get()) t->SetText(TableManager::GetString(kTextProgress, progress, max));
    if (auto* s = _sliderProgress.Get()) s->SetValue(mission_ui::Share(progress, max));
    SetActive(_gbjBtnTake, false);
    SetActive(_gbjBtnTake_Disabled, true);
    for (auto& m : _gbjSelecteds) SetActive(m, false);
    SetActive(_gbjCursor, false);
    // Called after the cursor is switched off, so that a derived popup can switch it on again.
    OnShown(progress, max);
    _selected = -1;
    // Lets go of the weapon previewed in an earlier showing.
    _preview.reset();
    return true;
}

// A choice can be previewed before the missions are clear; only the take button depends on that.
void UIPanel_Mission_GraduationBase::OnBtnSelected(int32_t index) {
    PlayClick();
    const int32_t key = WeaponKeyOf(index);
    const auto* row = key != 0 ? _103_ego_weapon::GetItem(key) : nullptr;
    // A key of 0 or one without a weapon row ends here after the click sound, leaving the earlier
    // selection and preview as they were.
    if (!row) return;
    _selected = index;
    for (size_t i = 0; i < _gbjSelecteds.size(); ++i)
        SetActive(_gbjSelecteds[i], static_cast<int32_t>(i) == index);
    _preview = std::make_shared<WeaponInfo_Ego>(row, 0, ECampType::Player, WeaponInfo_Ego::Bonus{});
    // A preview only: the detail shows the weapon without its growth menus, and the popup
    // stays in front so its choices and take button keep their taps.
    weapon_detail::OpenDetail(EUIPanelType::WeaponDetail_2, _preview, true, false);
    // Has to follow OpenDetail, since the detail opened later would otherwise lie in front.
    gameObject()->SetAsLastSibling();
    SetActive(_gbjCursor, false);
    // Asked again at each tap, not remembered from Show.
    const bool able = IsAllClear();
    SetActive(_gbjBtnTake, able);
    SetActive(_gbjBtnTake_Disabled, !able);
}

// Without a selection it only clicks. A failed request leaves the popup open with its selection,
// so the player can try again.
void UIPanel_Mission_GraduationBase::OnBtnTake() {
    PlayClick();
    if (_selected < 0) return;
    // The popup may be gone when the reply comes; the Ref then gives null and nothing is closed.
    engine::Ref<UIPanel_Mission_GraduationBase> self(this);
    SendTake(_selected, [self](bool ok) {
        auto* popup = self.Get();
        if (!ok || !popup) return;
        if (UIManager* ui = UIManager::Instance()) {
            // On success the mission window behind the popup closes first, then the weapon detail,
            // and the popup itself last.
            ui->HidePanel(popup->WindowType());
            ui->HidePanel(EUIPanelType::WeaponDetail_2);
        }
        popup->Hide(false);
    });
}

bool UIPanel_Mission_GraduationBase::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// The detail was opened by selecting a choice here, so it closes with the popup instead of staying
// behind alone.
void UIPanel_Mission_GraduationBase::OnBtnCancel(bool isSound) {
    if (isSound) PlayClick();
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::WeaponDetail_2);
    Hide(false);
}

// --- guide graduation

namespace {

// Both constants register a template by being initialised, during static initialisation; their
// values are not read.
const bool kGuideRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Mission_Graduation), [](SceneObject& root) {
        UIPanel_Mission_GraduationBase::BuildTemplate(root, 4);
        root.AddComponent<UIPanel_Mission_Graduation>();
    });

const bool kHardRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Mission_Hard_Graduation), [](SceneObject& root) {
        UIPanel_Mission_GraduationBase::BuildTemplate(root, UIPanel_Mission_Hard_Graduation::kMostChoices);
        root.AddComponent<UIPanel_Mission_Hard_Graduation>();
    });

}  // namespace

// The four weapons are fixed, so their pictures and names are filled in once here and not at each
// showing.
void UIPanel_Mission_Graduation::Awake() {
    AwakeAs(EUIPanelType::Mission_Graduation, 4);
    for (int32_t i = 0; i < 4; ++i) {
        SceneObject* btn = _gbjChoiceBtns[i].Get();
        if (!btn) continue;
        if (auto* icon = tp::FindComponent<engine::Image>(btn, "Icon"); icon && ResourceManager::Instance())
            icon->SetSprite(ResourceManager::Instance()->GetSprite_Weapon_XL(kChoices[i]));
        if (auto* name = tp::FindComponent<engine::Text>(btn, "Name"))
            if (const auto* row = _103_ego_weapon::GetItem(kChoices[i]))
                name->SetText(TableManager::GetString(row->_name));
    }
}

void UIPanel_Mission_Graduation::GetProgress(int32_t& progress, int32_t& max) const {
    _missionData->GetProgress(progress, max);
}

bool UIPanel_Mission_Graduation::IsAllClear() const {
    return _missionData->GetIsAllClear();
}

// An index outside 0 to 3 gives 0, which OnBtnSelected takes as no weapon.
int32_t UIPanel_Mission_Graduation::WeaponKeyOf(int32_t index) const {
    return index >= 0 && index < 4 ? kChoices[index] : 0;
}

// The request carries the weapon's key. Without a WebClient nothing is sent and done is not
// called, so the popup stays open.
void UIPanel_Mission_Graduation::SendTake(int32_t index, std::function<void(bool ok)> done) {
    if (WebClient* web = WebClient::Instance())
        web->TakeMissionGraduation(WeaponKeyOf(index), std::move(done));
}

// The cursor invites a choice once the progress is full; the first valid selection puts it out.
void UIPanel_Mission_Graduation::OnShown(int32_t progress, int32_t max) {
    SetActive(_gbjCursor, progress >= max);
}

// --- hard graduation

namespace {

// The choice rows in file order.
const _140_hard_mission_Reward::Values* HardChoice(size_t index) {
    // Gives null past the end of the list, which lets Awake walk all the buttons even when fewer
    // rewards exist.
    const auto& list = _140_hard_mission_Reward::_list();
    return index < list.size() ? list[index] : nullptr;
}

}  // namespace

void UIPanel_Mission_Hard_Graduation::Awake() {
    AwakeAs(EUIPanelType::Mission_Hard_Graduation, kMostChoices);
    // An entry is added for a missing part too, as null, so that both lists keep the numbering of
    // the buttons.
    for (auto& btn : _gbjChoiceBtns) {
        _imgRewardIcons.emplace_back(btn ? tp::FindComponent<engine::Image>(btn.Get(), "Icon") : nullptr);
        _textRewardNames.emplace_back(btn ? tp::FindComponent<engine::Text>(btn.Get(), "Name") : nullptr);
    }
    for (size_t i = 0; i < _imgRewardIcons.size() && i < _textRewardNames.size(); ++i) {
        const auto* choice = HardChoice(i);
        if (!choice) {
            // Nothing offered here: the button only clicks.
            if (auto* name = _textRewardNames[i].Get()) name->SetText("?");
            continue;
        }
        if (auto* icon = _imgRewardIcons[i].Get(); icon && ResourceManager::Instance())
            icon->SetSprite(ResourceManager::Instance()->GetSprite_Weapon_XL(choice->_weapon_key));
        const auto* row = _103_ego_weapon::GetItem(choice->_weapon_key);
        // A reward whose weapon has no row gets an empty name instead of the template's text.
        if (auto* name = _textRewardNames[i].Get())
            name->SetText(row ? TableManager::GetString(row->_name) : "");
    }
}

void UIPanel_Mission_Hard_Graduation::GetProgress(int32_t& progress, int32_t& max) const {
    _missionData->GetProgress_Hard(progress, max);
}

bool UIPanel_Mission_Hard_Graduation::IsAllClear() const {
    return _missionData->GetIsAllClear_Hard();
}

int32_t UIPanel_Mission_Hard_Graduation::WeaponKeyOf(int32_t index) const {
    // Choice i is the reward row of key i + 1.
    const auto* choice = index >= 0 ? _140_hard_mission_Reward::GetItem(index + 1) : nullptr;
    // 0 marks a choice without a reward row, so tapping it selects nothing.
    return choice ? choice->_weapon_key : 0;
}

// Sends the reward row's key, not the weapon's as the guide popup does: choice 0 is sent as 1.
void UIPanel_Mission_Hard_Graduation::SendTake(int32_t index, std::function<void(bool ok)> done) {
    if (WebClient* web = WebClient::Instance()) web->TakeMissionHardGraduation(index + 1, std::move(done));
}
