#pragma once
// Shown for the whole match: the team power, the damage board with one row per equipped
// weapon ranked by the damage it dealt in this match, and the give-up button.
#include <cstdint>
#include <vector>

#include "core/EPVPType.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine
class GameData;
class PVPData;
class UICom_PVP_Game_Play_Item;
class WeaponData;

class UIPanel_PVP_Game_Play : public UIPanel_Base {
public:
    static constexpr int32_t kTextTeamPower = 99101486;
    static constexpr int32_t kTextGiveUp = 99102077;

    void Init(EPVPType mode);
    void Refresh();
    void OnBtnExit();
    bool Show() override;

    engine::Ref<engine::Text> _textTeamAttPower;
    engine::Ref<engine::RectTransform> _rtSlots;
    engine::Ref<engine::SceneObject> _gbjMenus;
    // One row per equip slot; sorted by damage during a match.
    std::vector<engine::Ref<UICom_PVP_Game_Play_Item>> _slots;

    int64_t pPlayDamage() const { return _playDamage; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Step();

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    PVPData* _pvpData = nullptr;
    int64_t _playDamage = 0;
};
