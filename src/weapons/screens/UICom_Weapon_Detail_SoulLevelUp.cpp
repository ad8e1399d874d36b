/*
 * Runs the soul level-up buttons x1, x10 and x100 for one weapon. x1 works through pointer events:
 * a press starts the CoLevelUpDown routine, a short press levels up on release, and a long one
 * opens x10 and x100 instead. Level-ups from the three buttons meet in OnBtnLevelUp, which also
 * opens the row when CountLevelUp says so. RefreshNeedSoul caches the costs in _needSoul;
 * LateUpdate compares them with the player's soul and closes the row when its time is up. Until
 * Init has accepted a weapon, no level-up is made and LateUpdate does nothing.
 */
#include "weapons/screens/UICom_Weapon_Detail_SoulLevelUp.h"

#include <optional>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_111_passive_skill.h"
#include "tables/_135_contents_lock.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Event.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
using ELockType = ContentsLockData::ELockType;
using ESFX = SoundManager::ESFX;

namespace tp = template_parts;

namespace {

constexpr const char* kBtnNames[UICom_Weapon_Detail_SoulLevelUp::kButtonCount] = {"Btn_1", "Btn_10",
                                                                                  "Btn_100"};
constexpr const char* kBtnTitles[UICom_Weapon_Detail_SoulLevelUp::kButtonCount] = {"x1", "x10", "x100"};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kPressed{0.5f, 0.5f, 0.5f, 1};

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({660, 110});
    for (int32_t i = 0; i < UICom_Weapon_Detail_SoulLevelUp::kButtonCount; ++i) {
        auto* back = tp::Picture(&root, kBtnNames[i], tp::SpriteName{"Atlas/UI", "Btn_Gray"}, {200, 90},
                                 {-220.0f + 220.0f * static_cast<float>(i), 0});
        SceneObject* b = back->gameObject();
        b->AddComponent<engine::Button>()->SetTargetGraphic(back);
        // Icon and texts ignore raycasts so that the front hit over a button is the button itself.
        // CoLevelUpDown compares that hit with the x1 object and would otherwise take a pointer on
        // the label for one that has left.
        tp::Picture(b, "Icon", tp::SpriteName{"Atlas/UI", "Goods_Soul_Gray"}, {36, 36}, {-70, -18})
            ->SetRaycastTarget(false);
        tp::Label(b, "Title", {180, 40}, {0, 20}, 26)->SetText(kBtnTitles[i]);
        tp::Label(b, "NeedSoul", {130, 36}, {20, -18}, 22);
        for (auto* text :
             {tp::FindComponent<engine::Text>(b, "Title"), tp::FindComponent<engine::Text>(b, "NeedSoul")})
            text->SetRaycastTarget(false);
        b->AddComponent<UICom_Weapon_Detail_SoulLevelUp_Btn>();
    }
    root.Find(kBtnNames[0])->AddComponent<UICom_Event>();
    tp::Rect(&root, "Shiny", {120, 120}, {-400, 0})->gameObject()->AddComponent<UIShineEffect>();
    root.AddComponent<UICom_Weapon_Detail_SoulLevelUp>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_SoulLevelUp::kTemplatePath, Template);

// Real time, so the hold and the open row keep running while game time is scaled or stopped.
float Now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

void Sound(ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

void Toast(const std::string& text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(text, UIPanel_SimpleMsg::ShowPosition::Bottom);
}

}  // namespace

void UICom_Weapon_Detail_SoulLevelUp_Btn::Awake() {
    SceneObject* o = gameObject();
    _gbj = o;
    _btn = o->GetComponent<engine::Button>();
    _imgBack = o->GetComponent<engine::Image>();
    _imgSoulIcon = tp::FindComponent<engine::Image>(o, "Icon");
    _title = tp::FindComponent<engine::Text>(o, "Title");
    _needSoul = tp::FindComponent<engine::Text>(o, "NeedSoul");
}

void UICom_Weapon_Detail_SoulLevelUp::Awake() {
    SceneObject* root = gameObject();
    _sprBtnGray = tp::LoadSprite({"Atlas/UI", "Btn_Gray"});
    _sprBtnMint = tp::LoadSprite({"Atlas/UI", "Btn_Mint"});
    _sprSoulIcons = {tp::LoadSprite({"Atlas/UI", "Goods_Soul"}),
                     tp::LoadSprite({"Atlas/UI", "Goods_Soul_Gray"})};
    _textSoulColor = {engine::Color{1, 1, 1, 1}, engine::Color{0.92f, 0.92f, 0.92f, 1}};
    for (int32_t i = 0; i < kButtonCount; ++i)
        _btns[static_cast<size_t>(i)] =
            tp::FindComponent<UICom_Weapon_Detail_SoulLevelUp_Btn>(root, kBtnNames[i]);
    _slot_shiny = tp::FindComponent<UIShineEffect>(root, "Shiny");
    _contentsLockData = &GameData::Instance().pContentsLockData();
    _levelUp_1_Event = tp::FindComponent<UICom_Event>(root, kBtnNames[0]);
    if (UICom_Event* relay = _levelUp_1_Event.Get()) {
        relay->onPointerDown = [this](SceneObject* o, engine::PointerEventData& e) {
            OnSoulLevelUp_1_PointerDown(o, e);
        };
        relay->onPointerUp = [this](SceneObject* o, engine::PointerEventData& e) {
            OnSoulLevelUp_1_PointerUp(o, e);
        };
    }
    // x1 levels up through its release; x10 and x100 by their clicks.
    tp::BindClick(root->Find(kBtnNames[1]), [this] { OnBtnLevelUp_10(); });
    tp::BindClick(root->Find(kBtnNames[2]), [this] { OnBtnLevelUp_100(); });
}

// Accepts only Ego and SuperEgo weapons; with anything else the previous weapon and look stay. An
// accepted weapon starts with x1 alone showing, no press under way and no clicks counted.
void UICom_Weapon_Detail_SoulLevelUp::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    if (!weapon) return;
    const auto type = weapon->GetWeaponType();
    if (type != Table_Enums::EWeaponType::Ego && type != Table_Enums::EWeaponType::SuperEgo) return;
    _weapon = weapon;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[static_cast<size_t>(i)].Get();
        if (!btn) continue;
        if (SceneObject* o = btn->_gbj.Get()) o->SetActive(i == 0);
        btn->_interactable = true;  // so that SetLit below applies the unlit look in full
        SetLit(*btn, false);
        if (auto* back = btn->_imgBack.Get()) back->SetColor(kWhite);
    }
    // Runs after the loop because only active buttons get a cost text, and after _weapon is set
    // because the costs are worked out from it.
    RefreshNeedSoul();
    _isShowLevelBtns = false;
    _clickCount = 0;
    _lastClickTime = 0;
    _isLevelUpDown = false;
}

// Works out the costs of all three buttons, hidden ones included, but writes text only on those
// showing. A button that is switched on later therefore needs another call to get its text. Ends
// by relighting the buttons, since new costs can change what is affordable.
void UICom_Weapon_Detail_SoulLevelUp::RefreshNeedSoul() {
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const auto at = static_cast<size_t>(i);
        _needSoul[at] = WeaponManager::GetSoulLevelUpNeedSoul(_weapon.get(), kLevels[i]);
        UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[at].Get();
        SceneObject* o = btn ? btn->_gbj.Get() : nullptr;
        if (!o || !o->activeSelf()) continue;
        if (auto* text = btn->_needSoul.Get())
            text->SetText(BigIntegerUtils::ConvertToUserAssetString(_needSoul[at], false));
    }
    RefreshSoulLevelUpBtn();
}

// _interactable mirrors the look applied last, so the repeated calls from LateUpdate return at
// once when nothing changed. A look changed elsewhere without updating that flag may not be
// corrected by the next call.
void UICom_Weapon_Detail_SoulLevelUp::SetLit(UICom_Weapon_Detail_SoulLevelUp_Btn& btn, bool lit) {
    if (btn._interactable == lit) return;
    btn._interactable = lit;
    if (auto* b = btn._btn.Get()) b->SetInteractable(lit);
    if (auto* back = btn._imgBack.Get()) back->SetSprite(lit ? _sprBtnMint : _sprBtnGray);
    const size_t look = lit ? 0 : 1;
    if (auto* icon = btn._imgSoulIcon.Get()) icon->SetSprite(_sprSoulIcons[look]);
    for (auto* text : {btn._title.Get(), btn._needSoul.Get()})
        if (text) text->SetColor(_textSoulColor[look]);
}

// Having exactly the cost is enough: with 500 soul and costs of 100, 500 and 900, x1 and x10 light
// up and x100 stays grey.
void UICom_Weapon_Detail_SoulLevelUp::RefreshSoulLevelUpBtn() {
    const int64_t soul = GameData::Instance().GetSoul();
    for (int32_t i = 0; i < kButtonCount; ++i)
        if (UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[static_cast<size_t>(i)].Get())
            SetLit(*btn, soul >= _needSoul[static_cast<size_t>(i)]);
}

void UICom_Weapon_Detail_SoulLevelUp::ShowLevelBtns(bool show) {
    for (int32_t i = 1; i < kButtonCount; ++i)
        if (UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[static_cast<size_t>(i)].Get())
            if (SceneObject* o = btn->_gbj.Get()) o->SetActive(show);
}

// Besides answering, this plays a sound and shows the lock's message, so it belongs where the
// player has just tried to level up. Without lock data nothing is refused.
bool UICom_Weapon_Detail_SoulLevelUp::RefusedByLock() {
    if (!_contentsLockData || !_contentsLockData->IsLock(ELockType::_weaponDetail_soulLvUp)) return false;
    Sound(ESFX::BtnCommon);
    if (const auto* row =
            _135_contents_lock::GetItem(static_cast<int32_t>(ELockType::_weaponDetail_soulLvUp)))
        Toast(TableManager::GetString(row->_message));
    return true;
}

void UICom_Weapon_Detail_SoulLevelUp::OnBtnLevelUp_10() {
    // The x10 and x100 clicks keep to the lock as x1 does.
    if (!RefusedByLock()) OnBtnLevelUp(10);
}

void UICom_Weapon_Detail_SoulLevelUp::OnBtnLevelUp_100() {
    if (!RefusedByLock()) OnBtnLevelUp(100);
}

// When there is no weapon or DoWeaponLevelUp_Soul refuses, only the plain button sound plays and
// nothing is redrawn. On success the costs are refreshed first, then the row may open, then the
// shine plays.
void UICom_Weapon_Detail_SoulLevelUp::OnBtnLevelUp(int32_t addLevel) {
    std::optional<std::vector<const _111_passive_skill::Values*>> rows;
    if (!_weapon || !WeaponManager::DoWeaponLevelUp_Soul(_weapon.get(), addLevel, rows)) {
        Sound(ESFX::BtnCommon);
        return;
    }
    Sound(ESFX::LevelUp);
    if (rows) weapon_detail::AnnouncePassives("#00ccff", kTextPassive, *rows);
    RefreshNeedSoul();
    if (weapon_detail::CountLevelUp(_isShowLevelBtns, _clickCount, _lastClickTime, Now())) {
        _isShowLevelBtns = true;
        ShowLevelBtns(true);
        // The texts of x10 and x100 were skipped while the buttons were hidden, so they are
        // written now.
        RefreshNeedSoul();
    }
    if (UIShineEffect* shine = _slot_shiny.Get()) {
        shine->gameObject()->SetActive(true);
        if (!shine->IsPlaying()) shine->Play();
    }
}

SceneObject* UICom_Weapon_Detail_SoulLevelUp::Raycast() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    const auto& hits = ui->Raycast();
    return hits.empty() ? nullptr : hits.front().gameObject;
}

SceneObject* UICom_Weapon_Detail_SoulLevelUp::LevelUp_1_Object() const {
    const UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[0].Get();
    return btn ? btn->_gbj.Get() : nullptr;
}

// Leaves the routine alone because CoLevelUpDown calls this from inside itself;
// OnSoulLevelUp_1_PointerUp stops it separately.
void UICom_Weapon_Detail_SoulLevelUp::EndPress() {
    _isLevelUpDown = false;
    if (const UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[0].Get())
        if (auto* back = btn->_imgBack.Get()) back->SetColor(kWhite);
}

void UICom_Weapon_Detail_SoulLevelUp::OnSoulLevelUp_1_PointerDown(SceneObject*, engine::PointerEventData& e) {
    // Only pointer 0 counts, so a second finger can't restart the hold.
    if (e.pointerId != 0) return;
    _isLevelUpDown = true;
    _levelUpDownTime = Now();
    if (const UICom_Weapon_Detail_SoulLevelUp_Btn* btn = _btns[0].Get())
        if (auto* back = btn->_imgBack.Get()) back->SetColor(kPressed);
    // An older hold routine left running could end the new press early.
    if (_levelUpDown) engine::routine::Stop(_levelUpDown);
    _levelUpDown = StartRoutine(CoLevelUpDown(), {.name = "SoulLevelUp.Hold"});
}

// Checks the press once a frame until the pointer leaves x1 or kHoldTime has passed. Both ways out
// call EndPress, which clears _isLevelUpDown, so the release that follows doesn't level up. Only a
// full hold with the content unlocked opens the row; sliding off just cancels the press.
engine::Routine UICom_Weapon_Detail_SoulLevelUp::CoLevelUpDown() {
    for (;;) {
        SceneObject* over = Raycast();
        const bool onButton = over != nullptr && over == LevelUp_1_Object();
        if (onButton && Now() <= _levelUpDownTime + kHoldTime) {
            co_await engine::NextFrame();
            continue;
        }
        // Held long enough: the row opens instead of a level-up, unless the content is locked.
        const bool locked = _contentsLockData && _contentsLockData->IsLock(ELockType::_weaponDetail_soulLvUp);
        if (onButton && !locked) {
            // The open time counts from here; with an old value LateUpdate could close the row at
            // once.
            _lastClickTime = Now();
            _isShowLevelBtns = true;
            ShowLevelBtns(true);
            RefreshNeedSoul();
        }
        EndPress();
        co_return;
    }
}

void UICom_Weapon_Detail_SoulLevelUp::OnSoulLevelUp_1_PointerUp(SceneObject*, engine::PointerEventData& e) {
    if (RefusedByLock()) return;
    if (e.pointerId != 0) return;
    // Still set only if the routine hasn't ended the press, as with a short tap. It must be read
    // before EndPress clears it.
    if (_isLevelUpDown) OnBtnLevelUp(1);
    EndPress();
    if (_levelUpDown) engine::routine::Stop(_levelUpDown);
    _levelUpDown = {};
}

void UICom_Weapon_Detail_SoulLevelUp::LateUpdate() {
    if (!_weapon) return;
    // Relights each frame because the soul amount can change without this component being told.
    RefreshSoulLevelUpBtn();
    // Closing also clears the click count and time, so earlier quick level-ups don't count towards
    // the next opening.
    if (_isShowLevelBtns && Now() > _lastClickTime + kOpenTime) {
        _isShowLevelBtns = false;
        _clickCount = 0;
        _lastClickTime = 0;
        ShowLevelBtns(false);
    }
}
