#pragma once
// The soul level-up row of the weapon detail screen: x1, x10 and x100 buttons with their
// soul costs. Only x1 shows at first; holding it past 0.3 s, or three quick level-ups,
// opens x10 and x100 until 2 s pass without a level-up. x1 levels up on its release.
// The hold, the quick taps and the open row all run on real time.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class ContentsLockData;
class UICom_Event;
class UIShineEffect;
class WeaponInfo;

// One button of the row.
class UICom_Weapon_Detail_SoulLevelUp_Btn : public engine::Component {
public:
    bool _interactable = false;  // the lit state the row last applied
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Image> _imgSoulIcon;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _needSoul;

protected:
    void Awake() override;
};

class UICom_Weapon_Detail_SoulLevelUp : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_SoulLevelUp";
    static constexpr int32_t kTextPassive = 99101914;
    static constexpr int32_t kTextActivated = 99101727;
    static constexpr int32_t kButtonCount = 3;
    static constexpr int32_t kLevels[kButtonCount] = {1, 10, 100};
    // A press on x1 held longer than this opens x10 and x100 instead of levelling up.
    static constexpr float kHoldTime = 0.3f;
    // The open row closes this long after the last level-up.
    static constexpr float kOpenTime = 2.0f;

    std::shared_ptr<const engine::Sprite> _sprBtnGray, _sprBtnMint;
    std::array<std::shared_ptr<const engine::Sprite>, 2> _sprSoulIcons;  // [0] affordable, [1] not
    std::array<engine::Color, 2> _textSoulColor{};                       // [0] affordable, [1] not
    std::array<engine::Ref<UICom_Weapon_Detail_SoulLevelUp_Btn>, kButtonCount> _btns;
    engine::Ref<UICom_Event> _levelUp_1_Event;
    engine::Ref<UIShineEffect> _slot_shiny;
    const ContentsLockData* _contentsLockData = nullptr;
    std::shared_ptr<WeaponInfo> _weapon;
    std::array<int64_t, kButtonCount> _needSoul{};
    bool _isShowLevelBtns = false;
    int32_t _clickCount = 0;
    float _lastClickTime = 0;
    bool _isLevelUpDown = false;
    float _levelUpDownTime = 0;

    // A null or non-ego weapon leaves the row as it is.
    void Init(const std::shared_ptr<WeaponInfo>& weapon);
    void RefreshNeedSoul();
    void RefreshSoulLevelUpBtn();
    void OnBtnLevelUp(int32_t addLevel);
    void OnBtnLevelUp_1() { OnBtnLevelUp(1); }
    void OnBtnLevelUp_10();
    void OnBtnLevelUp_100();
    void OnSoulLevelUp_1_PointerDown(engine::SceneObject* sender, engine::PointerEventData& e);
    void OnSoulLevelUp_1_PointerUp(engine::SceneObject* sender, engine::PointerEventData& e);
    // The topmost UI object under the pointer, or none.
    static engine::SceneObject* Raycast();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Routine CoLevelUpDown();
    engine::SceneObject* LevelUp_1_Object() const;
    void ShowLevelBtns(bool show);
    void SetLit(UICom_Weapon_Detail_SoulLevelUp_Btn& btn, bool lit);
    // Ends the press on x1: disarmed, its back white again.
    void EndPress();
    // Content lock 24: its message and the refusal sound when locked.
    bool RefusedByLock();

    engine::RoutineHandle _levelUpDown;
};
