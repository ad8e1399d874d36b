#pragma once
// The owned normal-weapon count of the main screen against the board maximum: a text and
// one pip per place on the board, filled for each weapon held. A tap shows a detail bubble
// for three seconds. It follows the weapon events only while the main screen is shown.
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}
class WeaponData;

class UICom_Main_WeaponHaveCount : public engine::Component, public ObserverSystem::Listener {
public:
    struct Slot {
        engine::Ref<engine::SceneObject> _gbj;
        engine::Ref<engine::SceneObject> _fill;
    };

    static constexpr const char* kPipTemplatePath = "UIs/Game/Main/WeaponHaveCountPip";
    static void PipTemplate(engine::SceneObject& root);
    // Where pip n sits, in board units.
    static engine::Vec2 PipPosition(int32_t n);

    void Show();
    void Hide();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Refresh();
    void OnClick_WeaponHaveCount();
    bool pIsShown() const { return _isShown; }
    const std::vector<Slot>& pSlots() const { return _slots; }

    engine::Ref<engine::SceneObject> _weapon_count_detail;
    engine::Ref<engine::SceneObject> _source;
    engine::Ref<engine::Text> _weapon_count;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Slot> _slots;
    WeaponData* _weaponData = nullptr;
    engine::tween::Tween _weapon_count_detail_tween;
    bool _hasDetailTween = false;
    bool _isShown = false;
};
