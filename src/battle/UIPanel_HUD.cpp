/*
 * Builds the HUD's object tree in code, registers it as the HUD panel's template, and runs the
 * panel that lives on it. Awake finds the template's objects by path and binds the button clicks,
 * so the names in Template and the paths in Awake have to agree. Show registers the event
 * listeners, applies the content locks and starts a slow routine; Hide stops the routine and
 * unregisters. While shown, data reaches the screen by two ways: Tick polls GameData and
 * MonsterManager, and OnEvent reacts to stage, weapon and unlock messages. Event check dates are
 * kept in Preferences, so a seen event stays seen between runs.
 */
#include "battle/UIPanel_HUD.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "battle/MonsterManager.h"
#include "battle/UICom_HUD_Account.h"
#include "battle/UICom_HUD_AutoSkills.h"
#include "battle/UICom_HUD_FanBuff.h"
#include "battle/UICom_HUD_HP.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "quests/MailData.h"
#include "quests/QuestData.h"
#include "quests/UICom_HUD_Mission.h"
#include "quests/UICom_HUD_MissionHard.h"
#include "quests/UIPanel_Attendance.h"
#include "shop/ShopRecords.h"
#include "shop/UICom_HUD_Pakage.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
using engine::Vec2;
using ELockType = ContentsLockData::ELockType;
using EType = ObserverSystem::EType;
namespace tp = template_parts;

namespace {

constexpr Vec2 kIcon = UIPanel_HUD::kIconSize;
constexpr Vec2 kBadge = {28, 28};
constexpr engine::Color kBadgeColor = {1, 0.25f, 0.2f, 1};

// Show registers the panel for these types and OnEvent has a branch for each of them. A new entry
// needs both: a type missing here is not registered by Show, and one without a branch is ignored.
constexpr EType kEvents[] = {
    EType::OnUnlockContents,     EType::OnChangeStage,          EType::OnRebirth,
    EType::OnWeaponMerge,        EType::OnTakeExhibitionWeapon, EType::OnWeaponEvolution,
    EType::OnTakeCollectionItem, EType::OnTakePostItem};

// ---- template

// An icon button with a "new" badge in its corner and a shine over the icon.
SceneObject* IconButton(SceneObject* parent, const char* name, Vec2 pos, engine::Color color) {
    // The first three characters of the name are cut off to form the sprite name, so the name has
    // to be at least that long and carry a three-letter prefix.
    auto* button = tp::AddButton(tp::Picture(parent, name, color, kIcon, pos))->gameObject();
    // The icon by the button's name: "BtnQuest" shows "HUD_Icon_Quest".
    const std::string icon = std::string("HUD_Icon_") + (name + 3);
    // The icon, like the badge, takes no raycasts, so a tap on it reaches the button beneath.
    tp::Picture(button, "Icon", {"Atlas/UI", icon}, {56, 56})->SetRaycastTarget(false);
    button->Find("Icon")->AddComponent<UIShineEffect>();
    // The badge is 28 wide and centred 30 from the middle, so it spans 16 to 44 and stands 2 past
    // the icon's edge at 42. It starts hidden; the refreshes switch it on.
    auto* badge = tp::Picture(button, "New", kBadgeColor, kBadge, {30, 30});
    badge->SetRaycastTarget(false);
    badge->gameObject()->SetActive(false);
    return button;
}

// Adds every part under the names that Awake looks up later. Positions are offsets from the
// parent's centre with y upwards: a button at -6 in the Left strip, itself at -308, has its centre
// at -314 and its left edge at -356, just inside a 720 wide screen.
void Template(SceneObject& root) {
    // Only the controls take touches: the lane shows (and is tapped) through the rest.
    auto* top = tp::Rect(&root, "Top", {720, 300}, {0, 490});
    auto* stage = tp::Rect(top->gameObject(), "StageInfo", {300, 90}, {0, 100});
    tp::Label(stage->gameObject(), "TextStageCur", {300, 50}, {0, 20}, 36)->SetRaycastTarget(false);
    tp::Label(stage->gameObject(), "TextStageBest", {300, 36}, {0, -24}, 24)->SetRaycastTarget(false);
    stage->gameObject()->AddComponent<UIShineEffect>();

    // Under the stage line, between the assets button and the missions.
    auto* respawn = tp::Rect(top->gameObject(), "RespawnInfo", {180, 40}, {-40, 30})->gameObject();
    auto* bar = tp::Picture(respawn, "Progress", {0.9f, 0.3f, 0.2f, 1}, {130, 14}, {-20, 0});
    bar->SetRaycastTarget(false);
    // The Filled type is what lets Update_Respawn shorten the bar through its fill amount.
    bar->SetType(engine::ImageType::Filled);
    tp::Label(respawn, "TextTime", {50, 30}, {70, 0}, 22)->SetRaycastTarget(false);

    // The nearly transparent picture is the touch area. The two backs lie on top without taking
    // touches, and SetActiveRebirthBtn shows one of them at a time.
    auto* rebirth =
        tp::AddButton(tp::Picture(top->gameObject(), "BtnRebirth", {0, 0, 0, 0.01f}, {160, 70}, {250, 100}))
            ->gameObject();
    // Dark enough that the white caption (grey while off) reads on them.
    tp::Picture(rebirth, "Back_On", {0.78f, 0.38f, 0.05f, 1}, {160, 70})->SetRaycastTarget(false);
    tp::Picture(rebirth, "Back_Off", {0.16f, 0.16f, 0.17f, 1}, {160, 70})->SetRaycastTarget(false);
    tp::Label(rebirth, "Text", {150, 60}, {}, 28)->SetText(captions::Text(captions::kRebirth));
    rebirth->Find("Text")->GetComponent<engine::Text>()->SetRaycastTarget(false);

    // The lane runs from the top row down to the formation bar (screen y 100 to 512), and its
    // fighters stand in the lower half of it, at both edges too (the party walks in from the
    // left, the portal stands at the right). The icons keep to the sky above them: two rows,
    // screen y 106 to 190 and 198 to 282, one icon place (88) apart.
    // Left: the account in the top-left corner; fan buff and attendance under it, the event
    // and the roulette beside attendance.
    auto* left = tp::Rect(&root, "Left", {104, 1280}, {-308, 0})->gameObject();
    UICom_HUD_Account::AddTo(left, "BtnAccount", {52, 588});
    UICom_HUD_FanBuff::AddTo(left, "BtnFan", {-6, 492});
    IconButton(left, "BtnAttendance", {-6, 400}, {0.4f, 0.7f, 0.4f, 1});
    // Starts hidden, since Tick shows it only while an event runs and the account lock is open.
    IconButton(left, "BtnEvent", {82, 400}, {0.9f, 0.7f, 0.2f, 1})->SetActive(false);
    auto* roulette = IconButton(left, "BtnRoulette", {170, 400}, {0.7f, 0.3f, 0.9f, 1});
    // The strip is 26 high and centred 35 below the middle, so it covers the icon's foot from -22
    // to -48 and leaves the rest of the picture visible.
    auto* remains = tp::Picture(roulette, "RemainsBack", {0, 0, 0, 0.6f}, {84, 26}, {0, -35});
    remains->SetRaycastTarget(false);
    tp::Label(remains->gameObject(), "Text", {84, 26}, {}, 18)->SetRaycastTarget(false);
    // The promotions' button under attendance, the one icon place left on that side.
    UICom_HUD_Pakage::AddTo(left, "BtnPakage", {-6, 308});

    // Right: quests and mail on the edge, the missions beside the quests, and the
    // collection, the options and the two switches beside the mail.
    auto* right = tp::Rect(&root, "Right", {104, 1280}, {308, 0})->gameObject();
    IconButton(right, "BtnQuest", {6, 492}, {0.3f, 0.6f, 0.9f, 1});
    IconButton(right, "BtnPost", {6, 400}, {0.9f, 0.9f, 0.9f, 1});
    IconButton(right, "BtnCollection", {-82, 400}, {0.6f, 0.4f, 0.2f, 1});
    tp::AddButton(tp::Picture(right, "BtnOption", {"Atlas/UI", "HUD_Icon_Option"}, kIcon, {-170, 400}));
    UICom_HUD_AutoSkills::AddTo(right, "Switches", {-302, 400});
    tp::AddButton(tp::Picture(right, "BtnMission", {"Atlas/UI", "HUD_Icon_Mission"}, kIcon, {-170, 492}))
        ->gameObject()
        ->AddComponent<UICom_HUD_Mission>();
    tp::AddButton(
        tp::Picture(right, "BtnMissionHard", {"Atlas/UI", "HUD_Icon_MissionHard"}, kIcon, {-82, 492}))
        ->gameObject()
        ->AddComponent<UICom_HUD_MissionHard>();
    // Under the account, left of the respawn line, clear of the best stage.
    tp::AddButton(
        tp::Picture(&root, "BtnUserAssetsAll", {"Atlas/UI", "HUD_Icon_Assets"}, {80, 44}, {-170, 516}));
    // Dark behind its time, which would otherwise stand on whatever floats up the lane.
    auto* pickup = tp::Picture(&root, "AutoTresureGet", {0.08f, 0.08f, 0.1f, 0.85f}, {160, 36}, {-20, 470});
    pickup->SetRaycastTarget(false);
    tp::Label(pickup->gameObject(), "Text", {160, 36}, {}, 22)->SetRaycastTarget(false);
    // Hidden until Tick reads a remaining pickup time of at least one second.
    pickup->gameObject()->SetActive(false);
    // The mine monster's gauge, shown by the mode that fights it.
    UICom_HUD_HP::AddTo(&root, "MineHp", {0, 370});

    // Added last, when the children that Awake looks up are already in the tree.
    root.AddComponent<UIPanel_HUD>();
}

// Kept for its initialiser, which ties Template to the HUD's path. Awake names the constant but
// does not test its value.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::HUD), Template);

// ---- helpers

const char* EventTypeName(EEventType type) {
    // These texts become part of the stored setting keys, so changing one loses the check date
    // already saved under the old text. Types without a case share the key ending in "None".
    switch (type) {
        case EEventType::WeaponChanceUp:
            return "WeaponChanceUp";
        case EEventType::Payment:
            return "Payment";
        case EEventType::Seven:
            return "Seven";
        case EEventType::NewUser:
            return "NewUser";
        default:
            return "None";
    }
}

// 1601-01-01 00:00:00 UTC, the zero of a file time, as local time.
engine::time::DateTime FileTimeZeroLocal() {
    // The result depends on the device's zone: five hours behind UTC it reads 1600-12-31 19:00:00.
    // It serves as a date earlier than the start of any real event.
    return engine::time::ToLocal(engine::time::FromUtc({1601, 1, 1, 0, 0, 0}));
}

// Compares field by field from the year down, so the last second of 31 January comes before the
// first of 1 February although 31 is greater than 1. Equal times are not earlier, which
// RefreshEventBadge relies on. Both times must be in the same zone, as no offset is compared.
bool IsEarlier(const engine::time::DateTime& a, const engine::time::DateTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

// Does nothing for an empty reference or when the state already matches, so Tick can call it on
// every pass without switching objects again.
void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

bool IsActive(const engine::Ref<SceneObject>& object) {
    return object && object->activeSelf();
}

void PlayButtonSound() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Returns null when there is no UIManager, so callers that use the result have to check it.
UIPanel_Base* ShowPanel(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->ShowPanel(type) : nullptr;
}

// Looks the panel up instead of showing it, so closing a panel that is not there has no effect.
void HideIfMade(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance())
        if (UIPanel_Base* panel = ui->FindPanel(type)) panel->Hide(false);
}

bool IsShown(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    UIPanel_Base* panel = ui ? ui->FindPanel(type) : nullptr;
    return panel && panel->gameObject()->activeSelf();
}

}  // namespace

// ---- lifecycle

void UIPanel_HUD::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::HUD;
    _isFade = false;
    SceneObject* root = gameObject();
    // The three helpers below wrap whatever the lookup gives in a Ref. A path that no longer
    // matches the template shows up as an empty reference, which the refreshes test for before
    // use.
    auto obj = [root](const char* path) { return engine::Ref<SceneObject>(root->Find(path)); };
    auto text = [root](const char* path) {
        return engine::Ref<engine::Text>(tp::FindComponent<engine::Text>(root, path));
    };
    auto shine = [root](const char* path) {
        return engine::Ref<UIShineEffect>(tp::FindComponent<UIShineEffect>(root, path));
    };
    _mission = tp::FindComponent<UICom_HUD_Mission>(root, "Right/BtnMission");
    _missionHard = tp::FindComponent<UICom_HUD_MissionHard>(root, "Right/BtnMissionHard");
    _textStageCur = text("Top/StageInfo/TextStageCur");
    _textStageBest = text("Top/StageInfo/TextStageBest");
    // Index 0 is the "on" back and index 1 the "off" one, the same order as _colorRebirthTexts.
    // SetActiveRebirthBtn depends on both arrays agreeing.
    _gbjRebirthBacks = {obj("Top/BtnRebirth/Back_On"), obj("Top/BtnRebirth/Back_Off")};
    _textRebirthText = text("Top/BtnRebirth/Text");
    _gbjRespawnInfo = obj("Top/RespawnInfo");
    _imgRespawnProgress = tp::FindComponent<engine::Image>(root, "Top/RespawnInfo/Progress");
    _textRespawnTime = text("Top/RespawnInfo/TextTime");
    _effect_stage_info = shine("Top/StageInfo");
    _gbjBtnAccount = obj("Left/BtnAccount");
    _gbjBtnFan = obj("Left/BtnFan");
    _gbjBtnAttendance = obj("Left/BtnAttendance");
    _gbjBtnQuest = obj("Right/BtnQuest");
    _gbjBtnPost = obj("Right/BtnPost");
    _gbjBtnCollection = obj("Right/BtnCollection");
    // The two switches are not created in Template itself; they are looked up under the "Switches"
    // object that UICom_HUD_AutoSkills::AddTo adds.
    _gbjBtnGameSpeed = obj("Right/Switches/BtnGameSpeed");
    _gbjBtnAutoSkill = obj("Right/Switches/BtnAutoSkill");
    _gbjAttendanceNew = obj("Left/BtnAttendance/New");
    _shinyAttendanceIcon = shine("Left/BtnAttendance/Icon");
    _gbjQuestNew = obj("Right/BtnQuest/New");
    _shinyQuestIcon = shine("Right/BtnQuest/Icon");
    _gbjCollectionNew = obj("Right/BtnCollection/New");
    _shinyCollectionIcon = shine("Right/BtnCollection/Icon");
    _gbjPostNew = obj("Right/BtnPost/New");
    _shinyPostIcon = shine("Right/BtnPost/Icon");
    _gbjAutoTresureGet = obj("AutoTresureGet");
    _textAutoTresureGetRemainTime = text("AutoTresureGet/Text");
    _gbjBtnEvent = obj("Left/BtnEvent");
    _gbjEventNew = obj("Left/BtnEvent/New");
    _gbjBtnRoulette = obj("Left/BtnRoulette");
    _roulette_remains_bg = obj("Left/BtnRoulette/RemainsBack");
    _text_roulette_remains = text("Left/BtnRoulette/RemainsBack/Text");
    _roulette_new = obj("Left/BtnRoulette/New");

    if (_mission) _mission->gameObject()->SetActive(true);
    if (_missionHard) _missionHard->gameObject()->SetActive(true);
    SetActive(_gbjBtnEvent, false);

    // Calls the overload without arguments, which plays the button sound. Code that opens the
    // rebirth panel itself can pass false to stay silent.
    tp::BindClick(root->Find("Top/BtnRebirth"), [this] { OnBtnRebirth(); });
    tp::BindClick(_gbjBtnAttendance.Get(), [this] { OnBtnAttendance(); });
    tp::BindClick(_gbjBtnQuest.Get(), [this] { OnBtnQuest(); });
    tp::BindClick(_gbjBtnPost.Get(), [this] { OnBtnMail(); });
    tp::BindClick(_gbjBtnCollection.Get(), [this] { OnBtnCollection(); });
    tp::BindClick(root->Find("Right/BtnOption"), [this] { OnBtnOption(); });
    tp::BindClick(_gbjBtnEvent.Get(), [this] { OnBtnEvent(); });
    tp::BindClick(_gbjBtnRoulette.Get(), [this] { OnBtnShowRoulette(); });
    tp::BindClick(root->Find("BtnUserAssetsAll"), [this] { OnToggleUserAssetsAll(); });
}

void UIPanel_HUD::OnDestroy() {
    // Hide unregisters too, but a panel destroyed while still shown has not been through Hide, and
    // the handler would be left with a pointer to a dead listener.
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

bool UIPanel_HUD::Show() {
    // When the base refuses, nothing below runs, so the listeners are not registered and no second
    // CoUpdateSlow is started.
    if (!UIPanel_Base::Show()) return false;
    for (EType type : kEvents) ObserverSystem::Handler::RegListner(this, type);
    if (_mission) _mission->OnShow();
    if (_missionHard) _missionHard->OnShow();
    // Sets each lockable part both ways, so a lock that has closed since the last Show takes
    // effect here. _hud_rebirth is left out on purpose of the list: that button stays visible and
    // OnBtnRebirth answers with a message while locked.
    const ContentsLockData& locks = GameData::Instance().pContentsLockData();
    for (ELockType lock : {ELockType::_hud_account, ELockType::_hud_fan, ELockType::_hud_attendance,
                           ELockType::_hud_quest, ELockType::_hud_post, ELockType::_hud_collection,
                           ELockType::_hud_gameSpeed, ELockType::_hud_autoSkill, ELockType::_hud_respawnInfo})
        SetActiveByLock(lock, !locks.IsLock(lock));
    SetActive(_roulette_new, false);
    SetActive(_roulette_remains_bg, false);
    // Starts in the grey state; whoever decides that a rebirth is possible turns it on through the
    // same method.
    SetActiveRebirthBtn(false);
    Update_Stage(false);
    Update_Collection(false);
    // Fills the display at once, because the routine started next waits before its own first Tick.
    Tick();
    StartRoutine(CoUpdateSlow(), {.name = "CoUpdateSlow", .segment = engine::Segment::SlowUpdate});
    return true;
}

bool UIPanel_HUD::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    // CoUpdateSlow loops without end, so this is what stops the polling while the panel is hidden.
    StopAllRoutines();
    engine::routine::StopByOwner(gameObject());
    ObserverSystem::Handler::RemoveListner(this);
    if (_mission) _mission->OnHide();
    if (_missionHard) _missionHard->OnHide();
    return true;
}

engine::Routine UIPanel_HUD::CoUpdateSlow() {
    for (;;) {
        // Waits first, since Show has just run a Tick. The wait inside the loop also hands control
        // back; without it the loop would hang the game.
        co_await engine::NextFrame();
        Tick();
    }
}

void UIPanel_HUD::SetActiveByLock(ELockType lock, bool isActive) {
    switch (lock) {
        case ELockType::_hud_account:
            SetActive(_gbjBtnAccount, isActive);
            // The roulette has no lock of its own and follows the account's. Tick tests the same
            // lock for the event button.
            SetActive(_gbjBtnRoulette, isActive);
            if (_text_roulette_remains) _text_roulette_remains->gameObject()->SetActive(isActive);
            break;
        case ELockType::_hud_fan:
            SetActive(_gbjBtnFan, isActive);
            break;
        case ELockType::_hud_attendance:
            SetActive(_gbjBtnAttendance, isActive);
            break;
        case ELockType::_hud_quest:
            SetActive(_gbjBtnQuest, isActive);
            break;
        case ELockType::_hud_post:
            SetActive(_gbjBtnPost, isActive);
            break;
        case ELockType::_hud_collection:
            SetActive(_gbjBtnCollection, isActive);
            break;
        case ELockType::_hud_gameSpeed:
            SetActive(_gbjBtnGameSpeed, isActive);
            break;
        case ELockType::_hud_autoSkill:
            SetActive(_gbjBtnAutoSkill, isActive);
            break;
        case ELockType::_hud_respawnInfo:
            SetActive(_gbjRespawnInfo, isActive);
            break;
        default:
            break;
    }
}

// ---- refreshes

void UIPanel_HUD::SetActiveRebirthBtn(bool isActive) {
    SetActive(_gbjRebirthBacks[0], isActive);
    SetActive(_gbjRebirthBacks[1], !isActive);
    if (_textRebirthText) _textRebirthText->SetColor(_colorRebirthTexts[isActive ? 0 : 1]);
}

bool UIPanel_HUD::GetActiveRebirthBtn() const {
    // The back object itself holds the state, so there is no separate flag to keep in step. An
    // empty reference reads as off.
    return IsActive(_gbjRebirthBacks[0]);
}

void UIPanel_HUD::Update_Stage(bool isEffect) {
    const GameData& game = GameData::Instance();
    // The texts are kept in members as well, so pStageText and pBestText give the current lines
    // even if a label is absent.
    _stageText = "STAGE " + std::to_string(game.GetStageCur());
    if (_textStageCur) _textStageCur->SetText(_stageText);
    _bestText = "BEST " + std::to_string(game.GetStageBest());
    if (_textStageBest) _textStageBest->SetText(_bestText);
    // A shine already running is left to finish, so several stage changes in quick succession do
    // not restart it.
    if (isEffect && _effect_stage_info && !_effect_stage_info->IsPlaying()) _effect_stage_info->Play();
}

void UIPanel_HUD::Update_Collection(bool isEffect) {
    UIShineEffect* shine = _shinyCollectionIcon.Get();
    // With no reward to take, both badge and shine go off, whatever isEffect says. With one, the
    // badge shows and isEffect decides between playing the shine and stopping it.
    if (!WeaponManager::IsAbleToTakeRewardCollectionItem()) {
        SetActive(_gbjCollectionNew, false);
        if (shine) shine->Stop();
        return;
    }
    SetActive(_gbjCollectionNew, true);
    if (!shine) return;
    if (isEffect) {
        if (!shine->IsPlaying()) shine->Play();
    } else {
        shine->Stop();
    }
}

void UIPanel_HUD::Update_Respawn() {
    MonsterManager* monsters = MonsterManager::Instance();
    if (!monsters || !_imgRespawnProgress || !_textRespawnTime) return;
    const double max = monsters->pMaxSpawnTime();
    const double remain = monsters->pRemainSpawnTime();
    // No wave time (max 0) shows an empty bar rather than a fill of NaN.
    const double fill = max > 0 ? std::clamp(remain / max, 0.0, 1.0) : 0.0;
    // With a wave time of 20 and 5 left, the fill is 0.25. The clamp keeps a remaining time above
    // the maximum or below zero within the bar.
    _imgRespawnProgress->SetFillAmount(static_cast<float>(fill));
    // Fractions are cut off, so 4.9 shows "4s" and the last second shows "0s" while the bar still
    // has a little left.
    _sb = std::to_string(engine::num::TruncToInt64(remain)) + "s";
    // The text changes about once a second but this runs more often, so an unchanged text is not
    // set again.
    if (_textRespawnTime->text() != _sb) _textRespawnTime->SetText(_sb);
}

void UIPanel_HUD::RefreshBadge(SceneObject* badge, UIShineEffect* shine, bool wanted) {
    // Returning when the state already matches makes the shine play once, on the change from
    // hidden to shown, and not again on each Tick while the reward waits.
    if (!badge || badge->activeSelf() == wanted) return;
    badge->SetActive(wanted);
    if (wanted && shine && !shine->IsPlaying()) shine->Play();
}

void UIPanel_HUD::Tick() {
    GameData& game = GameData::Instance();
    Update_Respawn();
    RefreshBadge(_gbjAttendanceNew.Get(), _shinyAttendanceIcon.Get(), game.IsAbleToTakeAttendance());
    RefreshBadge(_gbjQuestNew.Get(), _shinyQuestIcon.Get(), game.pQuestData().pIsAbleToTakeReward());
    RefreshBadge(_gbjPostNew.Get(), _shinyPostIcon.Get(), !game.pMailData().pMails().empty());

    // Whole seconds are compared so the label is rewritten only when the number changes. The
    // stored value starts at -1, so a first reading of 0 still counts as a change and hides the
    // indicator. A remaining 0.6 becomes 0 and hides it too.
    const int32_t pickup = engine::num::TruncToInt32(game.pAbilityData().GetAutoTresureGetRemainTime());
    if (pickup != _autoTresureGetRemainTime) {
        _autoTresureGetRemainTime = pickup;
        if (pickup >= 1) {
            SetActive(_gbjAutoTresureGet, true);
            if (_textAutoTresureGetRemainTime)
                _textAutoTresureGetRemainTime->SetText(TimeUtils::GetRemainTimeString_11(pickup));
        } else {
            SetActive(_gbjAutoTresureGet, false);
        }
    }

    if (_mission) _mission->Tick();
    if (_missionHard) _missionHard->Tick();

    const bool event = game.IsEvent() && !game.pContentsLockData().IsLock(ELockType::_hud_account);
    // The badge is worked out only when the button appears or disappears, which spares reading the
    // stored dates on every pass.
    if (_gbjBtnEvent && event != _gbjBtnEvent->activeSelf()) {
        _gbjBtnEvent->SetActive(event);
        RefreshEventBadge();
    }

    const RouletteData& roulette = game._roulette;
    const double r = roulette.remain_nexttime;
    const double today = game.pRemainTimeOfToday();
    // True while fewer than ten claims are made and the next one falls before the day ends. With 3
    // claims, 600 seconds to wait and 3600 left today, the label counts down the 600. With 10
    // claims, or a wait of 7200, the other branch counts down to the end of the day.
    if (roulette.claim_count <= 9 && r < today) {
        if (r > 0) {
            SetActive(_roulette_remains_bg, true);
            const int32_t whole = engine::num::TruncToInt32(r);
            if (whole != _remainRouletteTime) {
                _remainRouletteTime = whole;
                if (_text_roulette_remains)
                    _text_roulette_remains->SetText(
                        TimeUtils::GetRemainTimeString_4(engine::num::TruncToInt32(std::ceil(r))));
            }
            SetActive(_roulette_new, false);
        } else {
            // The wait is over: the countdown gives way to the "new" badge.
            SetActive(_roulette_remains_bg, false);
            SetActive(_roulette_new, true);
        }
    } else {
        const int32_t whole = engine::num::TruncToInt32(std::floor(today));
        if (whole != _remainRouletteTime) {
            SetActive(_roulette_remains_bg, true);
            SetActive(_roulette_new, false);
            _remainRouletteTime = whole;
            if (_text_roulette_remains)
                _text_roulette_remains->SetText(
                    TimeUtils::GetRemainTimeString_5(engine::num::TruncToInt32(std::ceil(today))));
        }
    }
}

std::string UIPanel_HUD::EventCheckDateKey(EEventType type) {
    // EEventType::Seven gives "EVENT_CHECK_DATE_Seven". Reading and writing both go through here,
    // so the two cannot drift apart.
    return std::string("EVENT_CHECK_DATE_") + EventTypeName(type);
}

engine::time::DateTime UIPanel_HUD::ReadEventCheckDate(EEventType type) {
    const engine::time::DateTime zero = FileTimeZeroLocal();
    // The fallback is passed as text so that a missing setting takes the same parsing path as a
    // stored one. Only text that fails to parse reaches the warning.
    const std::string fallback = engine::time::ToDateTimeText(zero);
    const std::string stored = engine::Preferences::GetString(EventCheckDateKey(type), fallback);
    auto parsed = engine::time::Parse(stored, engine::time::kDateTimePattern);
    if (!parsed) {
        engine::log::Warning("UIPanel_HUD: unreadable " + EventCheckDateKey(type) + " \"" + stored + "\"");
        return zero;
    }
    return *parsed;
}

void UIPanel_HUD::RefreshEventBadge() {
    for (const EventInfo& e : GameData::Instance()._events) {
        if (!e.IsActive()) continue;
        // The stored date is the start of the event last looked at, not the moment of looking.
        // Equal starts therefore mean seen, and a later run of the same type, with a later start,
        // lights the badge again. One unseen event is enough, so the search ends there.
        if (IsEarlier(ReadEventCheckDate(e._type), e._begin)) {
            SetActive(_gbjEventNew, true);
            return;
        }
    }
    SetActive(_gbjEventNew, false);
}

// ---- events

void UIPanel_HUD::OnEvent(const ObserverSystem::Msg::Base& msg) {
    namespace M = ObserverSystem::Msg;
    if (const auto* unlock = msg.As<M::OnUnlockContents>()) {
        // Only shows: a lock closing again waits for the next Show.
        SetActiveByLock(unlock->_lockType, true);
    } else if (const auto* change = msg.As<M::OnChangeStage>()) {
        // A message whose stage is the same before and after is dropped, so it causes no shine.
        if (change->_stageBefore != change->_stageAfter) Update_Stage(true);
    } else if (msg.As<M::OnRebirth>()) {
        Update_Stage(true);
    } else if (const auto* merge = msg.As<M::OnWeaponMerge>()) {
        // Only a merge that yields a WeaponInfo_Ego refreshes the collection. An empty result
        // fails the cast and is ignored as well.
        if (std::dynamic_pointer_cast<WeaponInfo_Ego>(merge->_result)) Update_Collection(true);
    } else if (msg.As<M::OnWeaponEvolution>() || msg.As<M::OnTakeExhibitionWeapon>() ||
               msg.As<M::OnTakeCollectionItem>() || msg.As<M::OnTakePostItem>()) {
        Update_Collection(true);
    }
}

// ---- buttons

void UIPanel_HUD::OnBtnRebirth(bool isSound) {
    if (isSound) PlayButtonSound();
    if (!GameData::Instance().pContentsLockData().IsLock(ELockType::_hud_rebirth)) {
        ShowPanel(EUIPanelType::Rebirth);
        return;
    }
    // The button is still locked: the reason comes from the table row's message and is shown at
    // the top. Without the row there is nothing to say, so only a warning is logged.
    const auto* row = _135_contents_lock::GetItem(kRebirthLockRow);
    if (!row) {
        engine::log::Warning("UIPanel_HUD: no contents-lock row " + std::to_string(kRebirthLockRow));
        return;
    }
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(row->_message), UIPanel_SimpleMsg::ShowPosition::Top);
}

void UIPanel_HUD::OnBtnAttendance() {
    PlayButtonSound();
    // Opened from the HUD, closing it asks for no new-weapon notice.
    if (auto* attendance = dynamic_cast<UIPanel_Attendance*>(ShowPanel(EUIPanelType::Attendance)))
        attendance->Init(false);
}

void UIPanel_HUD::OnBtnQuest() {
    PlayButtonSound();
    ShowPanel(EUIPanelType::Quest);
}

void UIPanel_HUD::OnBtnMail() {
    PlayButtonSound();
    ShowPanel(EUIPanelType::Post);
}

void UIPanel_HUD::OnBtnCollection() {
    PlayButtonSound();
    // A second press closes the collection and leaves the other panels as they are.
    if (IsShown(EUIPanelType::Collection)) {
        HideIfMade(EUIPanelType::Collection);
        return;
    }
    // Opening it first closes the assets, both detail panels and the menu, so the collection does
    // not share the screen with them.
    HideIfMade(EUIPanelType::AllAsset);
    HideIfMade(EUIPanelType::WeaponDetail);
    HideIfMade(EUIPanelType::Relic_Detail);
    if (UIManager* ui = UIManager::Instance())
        if (auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->FindPanel(EUIPanelType::MenuController)))
            menu->OnBtnClose(false);
    ShowPanel(EUIPanelType::Collection);
}

void UIPanel_HUD::OnBtnOption() {
    PlayButtonSound();
    ShowPanel(EUIPanelType::Option);
}

void UIPanel_HUD::OnBtnEvent() {
    PlayButtonSound();
    ShowPanel(EUIPanelType::Event);
    for (const EventInfo& e : GameData::Instance()._events) {
        if (!e.IsActive()) continue;
        // Saves each active event's own start, the value RefreshEventBadge compares with. Events
        // not active now are skipped, so their badge can still light when they begin.
        engine::Preferences::SetString(EventCheckDateKey(e._type), engine::time::ToDateTimeText(e._begin));
    }
    SetActive(_gbjEventNew, false);
}

void UIPanel_HUD::OnBtnShowRoulette() {
    PlayButtonSound();
    ShowPanel(EUIPanelType::Roulette);
}

void UIPanel_HUD::OnToggleUserAssetsAll() {
    // The panel's shown state decides the direction, so the toggle stays right even when something
    // else has closed the panel, as OnBtnCollection does.
    if (IsShown(EUIPanelType::AllAsset))
        HideIfMade(EUIPanelType::AllAsset);
    else
        ShowPanel(EUIPanelType::AllAsset);
}
