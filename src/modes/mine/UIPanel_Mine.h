#pragma once
// The mine's screens: the lobby with tickets, the reached level's lives gauge, the videos,
// the slot purchase and the daily ranking; the battle HUD with the monster's lives gauge
// and the weapons' damage ranking; and the run's result screen.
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
struct Sprite;
class Text;
}  // namespace engine
class GameData;
class MineData;
class WeaponInfo;
class UICom_WeaponSlot;

class UICom_MineRanking;
class UICom_Mine_RewardDesc;

class UIPanel_Mine : public UIPanel_Base {
public:
    static constexpr int32_t kTextLevelName = 99101536;
    static constexpr int32_t kTextClearRewardTitle = 99101537;
    static constexpr int32_t kTextNoWeapon = 99101539;
    static constexpr int32_t kTextNoTicket = 99101540;
    static constexpr int32_t kTextInfoRenewed = 99101541;
    static constexpr int32_t kTextInfoFailed = 99101542;
    static constexpr int32_t kTextTooFewGems = 99101463;
    static constexpr int32_t kTextBuySlot = 99101543;
    static constexpr int32_t kTextMineKeyReady = 99102444;
    static constexpr int32_t kTextObsidianReady = 99102446;
    static constexpr int32_t kSlotMostKey = 101274;
    static constexpr int32_t kSlotPriceKey = 101272;
    static constexpr int32_t kSlotStepKey = 101273;
    static constexpr size_t kHpSpriteCount = 7;

    // What the two bars show of a level's monster: the pictures (-1 leaves the back
    // bar's as it is), the fill of each and the count of bars left.
    struct HpGauge {
        int32_t front = 0, back = -1;
        double frontValue = 0, backValue = 0;
        std::string count;
    };
    // One bar holds the full hit points divided by the level, at least 1.
    static HpGauge GaugeOf(int32_t level, int64_t hp, int64_t hpMax);
    // The gems the next ticket slot costs.
    static int32_t SlotPrice(int32_t ticketMax, int32_t ticketMin);

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void Refresh();
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    void OnBtnEnter();
    void OnBtnAddTicket();
    void OnBtnADReward_Obsidian();
    void OnBtnADReward_MineKey();
    void OnBtnImmediate();
    void OnFinishedImmediate();
    void OnBtnRewardDesc();
    void OnBtnUpgradeMine();
    bool pIsUpdate() const { return _isUpdate; }

    engine::Ref<engine::SceneObject> _gbjTicketRefreshTime, _gbjBtnAddTicket, _gbjControlLock,
        _gbjADReward_MineKey, _gbjBtnImmediate, _gbjBtnImmediate_Disabled;
    engine::Ref<engine::Text> _textTicketRemainCount, _textTicketRefreshTime, _textHpGaugeCount,
        _textStageName, _textClearRewardTitle, _textClearReward, _textOneDayDamage, _textADReward_Obsidian,
        _textADReward_MineKey;
    engine::Ref<engine::Slider> _sliderRemainHp_1, _sliderRemainHp_2;
    engine::Ref<engine::Image> _imgRemainHp_1, _imgRemainHp_2;
    engine::Ref<engine::RectTransform> _rtBtnRewardDesc, _rtContent;
    engine::Ref<UICom_Mine_RewardDesc> _rewardDesc;
    engine::Ref<UICom_MineRanking> _ranking;
    std::vector<std::shared_ptr<const engine::Sprite>> _hpSprites;

protected:
    void Awake() override;
    // The tickets, the refill countdown and the two videos' texts.
    void Update() override;

private:
    void DrawHpBars();
    void FetchMineInfo(bool hideLock);

    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
    int32_t _ticket = -1;
    int32_t _ticketMax = -1;
    int32_t _ticketRefreshTime = -1;
    bool _isUpdate = false;
    int32_t _adRewardRemainTime_Obsidian = -1;
    int32_t _adRewardRemainTime_MineKey = -1;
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
    engine::Ref<UICom_Mine_RewardDesc> _popupRewardDesc;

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
