#pragma once
// The mine's screens: the lobby stand-in (a plain screen that opens and closes, until the
// mine window is built), the battle HUD with the monster's lives gauge and the weapons'
// damage ranking, and the run's result screen.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/UICom_HUD_HP.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Renderer;
class RectTransform;
class SceneObject;
class Selectable;
class Slider;
class Text;
}  // namespace engine
class GameData;
class MineData;
class WeaponInfo;
class UICom_WeaponSlot;

class UIPanel_Mine : public UIPanel_Base {
public:
    bool HideByBackButton() override;

protected:
    void Awake() override;
};

// The mine monster's bars: one bar per level of its HP, drained on game time.
using UICom_Mine_HUD_HP = UICom_HUD_HP;

class UICom_Mine_HUD_WeaponRank_Item : public engine::Component {
public:
    static constexpr int32_t kTextAttPower = 99101526;
    static constexpr int32_t kTextRankSuffix = 99101527;
    static constexpr int32_t kTextDamage = 99101528;
    static constexpr float kCountUpSeconds = 0.5f;
    static const std::array<engine::Color, 5> _indexColors;
    static const std::array<engine::Color, 4> _rankColors;

    // Builds one item under `parent`.
    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name);
    // The item's layout without its component, for rankings built on this item.
    static engine::SceneObject* AddLayout(engine::SceneObject* parent, const std::string& name);

    void Init(const std::shared_ptr<WeaponInfo>& weapon);
    void InitName();
    virtual void InitStatus();
    void SetDamage(int64_t damage, int64_t damage_total);
    void SetRank(int32_t rank);

    engine::SceneObject* pGbj() const { return gameObject(); }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    int64_t pDamage() const { return _damage; }
    int64_t pDamageShown() const { return _damage_2; }

    engine::Ref<engine::Text> _textRank, _textName, _textAttPower, _textDamge, _textDamgePercent;
    engine::Ref<engine::Slider> _sliderDamageProgress;
    engine::Ref<engine::SceneObject> _gbjIndex;
    engine::Ref<UICom_WeaponSlot> _slot;

protected:
    void Awake() override;

private:
    engine::Routine CoUpdate();
    void Draw();

    std::shared_ptr<WeaponInfo> _weapon;
    int64_t _damage = 0;
    int64_t _damage_2 = 0;
    int64_t _damage_Total = 0;
    double _damage_percent_1 = 0;
    double _damage_percent_2 = 0;
    engine::RoutineHandle _countUp;
};

// The live ranking of the equipped weapons by their damage in the run. The items keep
// their equip-slot places; only their rank follows the sort.
class UICom_Mine_HUD_WeaponRank : public engine::Component {
public:
    void Refresh();
    const std::vector<engine::Ref<UICom_Mine_HUD_WeaponRank_Item>>& pSlots() const { return _slots; }
    // Per frame: redraws and re-ranks only when the run's total changed.
    void Update() override;

protected:
    void Awake() override;

private:
    void InitSlots();

    engine::Ref<engine::RectTransform> _rtSlots;
    std::vector<engine::Ref<UICom_Mine_HUD_WeaponRank_Item>> _slots;
    int64_t _playDamage = 0;
};

class UIPanel_Mine_HUD : public UIPanel_Base {
public:
    static constexpr int32_t kTextTeamAttPower = 99101486;
    static constexpr int32_t kTextRemainTime = 99101544;
    static constexpr int32_t kTextDamageCur = 99101545;
    static constexpr int32_t kTextDamageBest = 99102681;
    static constexpr int32_t kTextExit = 99101546;

    bool Show() override;
    void OnBtnOption();
    void OnBtnExit();

    UICom_Mine_HUD_HP* pHudHp() const { return _hudHp.Get(); }
    UICom_Mine_HUD_WeaponRank* pWeaponRank() const { return _weaponRank.Get(); }

    engine::Ref<engine::Text> _textPlayingTime, _textDamageCur, _textDamageBest, _textTeamAttPower;
    engine::Ref<engine::SceneObject> _gbjMenus;
    // Per frame: rewrites a line only when its value changed.
    void Update() override;

protected:
    void Awake() override;

private:
    void Refresh();

    engine::Ref<UICom_Mine_HUD_HP> _hudHp;
    engine::Ref<UICom_Mine_HUD_WeaponRank> _weaponRank;
    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
    int32_t _remainTime = -1;
    int64_t _damageCur = -1;
    int64_t _damageBest = -1;
    std::string _sb;
};

class UIPanel_Mine_Result : public UIPanel_Base {
public:
    void Init(int64_t beforeBestDamage, int64_t rewardObsidian, int64_t rewardObsidianBonus, bool isAutoHide);
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    bool HideByBackButton() override;
    void OnBtnHelp();

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _textDamageBest, _textDamageCur, _textDamageCur_2, _textDamageOneDay,
        _textReward, _textRewardBonus;
    engine::Ref<engine::Selectable> _btnClose;

protected:
    void Awake() override;

private:
    MineData* _mineData = nullptr;
    bool _isAutoHide = false;
};

// Draws the mine's cover over the mine's sprite, both on the mine's sorting layer.
class SortingLayerController_Mine : public engine::Component {
public:
    engine::Ref<engine::Renderer> _mine, _cover;

protected:
    void Awake() override;
};
