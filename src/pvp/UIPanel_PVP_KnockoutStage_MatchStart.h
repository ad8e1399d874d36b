#pragma once
// The three seconds before a tournament match: the player and the opponent slide in with
// their names, tier icons and weapons; then the panel closes itself and runs the action
// its opener set, which starts the fight.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine
class GameData;
class UICom_WeaponSlot;
class WeaponData;

class UIPanel_PVP_KnockoutStage_MatchStart : public UIPanel_Base {
public:
    static constexpr int32_t kSlotCount = 6;
    static constexpr double kShownSeconds = 3.0;
    static constexpr float kSlideSeconds = 0.7f;
    static constexpr float kSoundDelay = 0.4f;
    static constexpr float kMyFromY = 500, kMyToY = -160, kEnemyFromY = -500, kEnemyToY = 160;

    bool Show() override;
    bool Hide(bool immediately = false) override;
    static int32_t GetStageTier(int64_t stage_best);
    std::shared_ptr<const engine::Sprite> GetTierIcon(int32_t v) const;

    engine::Ref<engine::RectTransform> _rt_my, _rt_enemy;
    std::vector<engine::Ref<engine::RectTransform>> _rt_my_anchors, _rt_enemy_anchors;
    std::vector<engine::Ref<UICom_WeaponSlot>> _my_slots, _enemy_slots;
    engine::Ref<engine::Text> _text_my_name, _text_enemy_name;
    engine::Ref<engine::Image> _img_my_tier, _img_enemy_tier;
    std::vector<std::shared_ptr<const engine::Sprite>> _spr_tier;
    std::function<void()> _eventHide;

protected:
    void Awake() override;

private:
    void DestroySlots();

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    engine::tween::Tween _close;
};
