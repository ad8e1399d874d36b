#pragma once
// One row of the weapon list: the icon, name with reinforce mark, stars and grade, job,
// equip badge, lock marks, power and skill level, and either the gold level buttons or the
// disassemble controls. x1 buys on its release; a hold past 0.3 s, or three quick purchases,
// reveals x10 and x100 until 2 s pass without one. Every timing runs on real time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace ObserverSystem::Msg {
class OnDisassembleCheckAll;
}
class UICom_Event;
class UICom_WeaponSlot;
class UIShineEffect;
class WeaponData;
class WeaponInfo;

// One gold level button: x1 at index 0, x10 at 1, x100 at 2.
class UICom_Weapon_Item_LevelBtn : public engine::Component {
public:
    bool _interactable = false;
    engine::Ref<engine::SceneObject> _gbj, _gbjDim;
    engine::Ref<UICom_Event> _event;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Image> _imgBack, _imgGold, _imgTitle;
    engine::Ref<engine::Text> _textNeedGold;
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    std::vector<engine::Ref<engine::Text>> _texts;

protected:
    void Awake() override;
};

class UICom_Weapon_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Weapon_Item";
    static constexpr int32_t kButtonCount = 3;
    static constexpr int32_t kLevels[kButtonCount] = {1, 10, 100};
    static constexpr float kHoldTime = 0.3f;
    static constexpr float kOpenTime = 2.0f;
    static constexpr float kSameBtnTime = 3.0f;
    static constexpr int32_t kTextPassive = 99101913;
    static constexpr int32_t kTextPower = 99101526;
    static constexpr int32_t kTextSkillLevel = 99101652;
    static constexpr int32_t kTextEquipped = 99102697;
    static constexpr int32_t kStarCount = 6;

    // Sprites and colours of the two looks: [0] affordable, [1] not; colours 0..2 and 3..5.
    std::array<std::shared_ptr<const engine::Sprite>, 2> _sprBtnBack, _sprBtnTitle, _sprBtnGold;
    std::array<engine::Color, 6> _textbtnLevelUp_GoldColor{};
    std::array<std::shared_ptr<const engine::Sprite>, 2> _sprBacks;     // [0] Ego, [1] SuperEgo
    std::array<std::shared_ptr<const engine::Sprite>, 5> _sprJobIcons;  // by job - 1
    std::array<std::shared_ptr<const engine::Sprite>, 6> _sprIndices;   // by equip slot

    engine::Ref<engine::RectTransform> _rtTop, _rtBottom;
    engine::Ref<UICom_WeaponSlot> _slot;
    engine::Ref<UIShineEffect> _slotShiny;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::SceneObject> _gbjBtn;  // the row's own button
    engine::Ref<engine::Text> _textName, _textGrade, _textPower, _textSkillLevel;
    engine::Ref<engine::RectTransform> _rtStars;
    std::vector<engine::Ref<engine::SceneObject>> _gbjStars;
    engine::Ref<engine::Image> _imgJob, _imgIndex;
    engine::Ref<engine::SceneObject> _gbjIndex, _gbjEquiped, _gbjLocked, _gbjUnlocked, _gbjSkillLevel;
    engine::Ref<engine::SceneObject> _gbjLevelBtns, _gbjDisassemble;
    engine::Ref<engine::SceneObject> _gbjBtnCheck, _gbjBtnChecked, _gbjBtnLock, _gbjBtnCheckSame,
        _gbjBtnUncheckSame, _gbjCheckIcon, _gbjTutorial;
    std::array<engine::Ref<UICom_Weapon_Item_LevelBtn>, kButtonCount> _levelBtns;

    std::array<int64_t, kButtonCount> _needGold{};
    std::array<int64_t, kButtonCount> _last_gold{};
    bool _isShowLevelBtns = false;
    int32_t _clickCount = 0;
    float _lastClickTime = 0;
    bool _isLevelUpDown = false;
    float _levelUpDownTime = 0;
    int32_t _levelup_btn_length = 0;

    void Init(const std::shared_ptr<WeaponInfo>& weapon);
    void RefreshName();
    void RefreshStatus();
    void RefreshLocked();
    void RefreshSlot();
    void RefreshNeedGold();
    void RefreshLevelUpBtn();
    void DoGoldLevelEffect();
    void ShowGoldLevelUpBtns();
    void ShowDisassembleBtns();
    bool GetIsDisassembleChecked() const;
    bool IsShowDisassembleBtns() const;
    void OnBtnClick();
    void OnBtnLevelUp(int32_t addLevel);
    void OnBtnLevelUp_1() { OnBtnLevelUp(1); }
    void OnBtnLevelUp_10() { OnBtnLevelUp(10); }
    void OnBtnLevelUp_100() { OnBtnLevelUp(100); }
    void OnLevelUp_1_PointerDown(engine::SceneObject* sender, engine::PointerEventData& e);
    void OnLevelUp_1_PointerUp(engine::SceneObject* sender, engine::PointerEventData& e);
    void OnBtnDisassemble_On();
    void OnBtnDisassemble_Off();
    void OnBtnDisassemble_Lock();
    void OnBtnCheckSame() { BroadcastCheckAll(true); }
    void OnBtnUncheckSame() { BroadcastCheckAll(false); }
    bool CheckAll(const ObserverSystem::Msg::OnDisassembleCheckAll& msg);
    // Every frame, on or off, from the list.
    void LateTick();
    void ShowTutorialGuide(bool isShow);
    // x10 and x100 out, as a hold or three quick purchases bring them.
    void RevealLevelBtns();

    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    engine::RectTransform* pRT() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine CoLevelUpDown();
    void ShowLevelBtns(bool show);
    void SetLook(UICom_Weapon_Item_LevelBtn& btn, bool affordable);
    void EndPress();
    void SetChecked(bool checked);
    void HideSameBtns();
    void BroadcastCheckAll(bool check);

    std::shared_ptr<WeaponInfo> _weapon;
    WeaponData* _weaponData = nullptr;
    engine::RoutineHandle _levelUpDown;
    engine::tween::Tween _tween_disappear_checksame, _tween_disappear_unchecksame;
};
