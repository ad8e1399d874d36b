#pragma once
// The popup after a successful reinforce: a bar fills for 3 s of real time, then the weapon
// shows with its new level; closing it hands back to the screen through a callback, once.
// The skill reinforce result is the same popup with its own line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine
class WeaponInfo_Ego;

class UIPanel_Weapon_Reinforce_Result : public UIPanel_Base {
public:
    static constexpr int32_t kTextReinforce = 99101596;
    static constexpr int32_t kTextClose = 99101407;
    static constexpr float kFillTime = 3.0f;
    static constexpr float kSwitchTime = 3.1f;

    // For a weapon whose level has already been raised; the caller shows the panel first.
    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon, std::function<void()> onClose);
    void OnBtnClose(bool isSound);
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::SceneObject> _progress_gbj;
    engine::Ref<engine::Slider> _progress_slider;
    engine::Ref<engine::SceneObject> _success_gbj;
    engine::Ref<engine::SceneObject> _success_transTitle;
    engine::Ref<engine::Image> _success_imgIcon;
    engine::Ref<engine::SceneObject> _success_gbjEffect;
    engine::Ref<engine::Text> _success_textReinforce;

protected:
    void Awake() override;
    // The new-level line of the success view.
    virtual std::string ResultText(const WeaponInfo_Ego& weapon) const;

private:
    engine::Routine CoPresent();
    void ShowSuccess();

    std::shared_ptr<WeaponInfo_Ego> _weapon;
    std::function<void()> _onClose;
    engine::RoutineHandle _routine;
    engine::tween::Tween _fill;
};

class UIPanel_Weapon_Skill_Reinforce_Result : public UIPanel_Weapon_Reinforce_Result {
public:
    static constexpr int32_t kTextSkillLevel = 99101683;

protected:
    void Awake() override;
    std::string ResultText(const WeaponInfo_Ego& weapon) const override;
};

// Plays the hammer and a fresh burst of sparks at each strike of the reinforce animation.
class ReinforceSound : public engine::Component {
public:
    void OnHammer();
    engine::Ref<engine::ParticleSystem> _ps;
};
