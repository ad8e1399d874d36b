#pragma once
// The icon of one weapon ability: the back of its grade, the icon, the stars, the level or
// "MAX", the exp bar with its text (or the full mark when the level needs no exp), the mark
// of an ability held by an ego weapon, and what the draw screen plays on it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Button;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
struct Sprite;
}  // namespace engine
class UIShineEffect;
class WeaponAbilityInfo;

class UICom_WeaponAbility_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/WeaponAbility/Slot_WeaponAbility";
    static constexpr const char* kStateExpIdle = "WeaponAbilitySlot_Exp_Idle";
    static constexpr const char* kStateGaugeUp = "WeaponAbilitySlot_Guage_Up";
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    using Tap = std::function<void(UICom_WeaponAbility_Slot&)>;

    std::array<SpritePtr, 3> _sprIconBacks;
    std::array<SpritePtr, 2> _sprExpArrows, _sprExpFills;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Image> _imgBack, _imgIcon;
    bool _isLargeIcon = false;
    std::array<engine::Ref<engine::SceneObject>, 3> _gbjStars;
    engine::Ref<engine::SceneObject> _gbjHave, _gbjNotHave;
    engine::Ref<engine::Text> _textLevel;
    engine::Ref<engine::SceneObject> _gbjExp, _gbjExpFull;
    engine::Ref<engine::Image> _imgExpArrow, _imgExpFill;
    engine::Ref<engine::Slider> _sliderExp;
    engine::Ref<engine::Text> _textExp;
    engine::Ref<engine::SceneObject> _gbjEquip;
    engine::Ref<engine::Animator> _animatorGuageUp;
    engine::Ref<engine::SceneObject> _gbjLevelTool;
    engine::Ref<UIShineEffect> _uiShiny;

    // The button answers only when a tap action is given.
    void Init(const std::shared_ptr<WeaponAbilityInfo>& ability, Tap onTap = nullptr);
    // -1 shows the ability's own exp; the draw screen passes the exp it counts up.
    void Refresh(float exp = -1);
    // -1 none, 0 held by an ego weapon, 1 held by the weapon in question.
    void SetEquipState(int32_t state) { _EquipState = state; }
    int32_t GetEquipState() const { return _EquipState; }
    void OnBtn();

    const std::shared_ptr<WeaponAbilityInfo>& pAbilityInfo() const { return _ability; }
    engine::SceneObject* pGbj() const;
    engine::RectTransform* pRT() const;
    engine::SceneObject* pGbjLevelTool() const { return _gbjLevelTool.Get(); }
    engine::Animator* pAnimatorGuageUp() const { return _animatorGuageUp.Get(); }
    UIShineEffect* pUiShiny() const { return _uiShiny.Get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponAbilityInfo> _ability;
    Tap _onTap;
    int32_t _EquipState = -1;
};
