#pragma once
// The account boosts: timed switches (auto merge, doubled making, game speed-up,
// auto gold level-up, auto treasure), laboratory and functional shop levels and
// the laboratory shop's products.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Result.h"
#include "tables/_128_shop_Functionality.h"

class ReplyReader;

namespace engine::bson {
class Document;
}
enum class EContentType : int32_t;
enum class EAssetType : int32_t;

class AbilityData {
public:
    static constexpr size_t kContentCount = 8;
    using EShopType = Table_Enums::EShopType;

    AbilityData();
    ~AbilityData();
    // Replies in flight find the record by its address.
    AbilityData(const AbilityData&) = delete;
    AbilityData& operator=(const AbilityData&) = delete;

    void Init();
    // One slow tick of every boost timer, in unscaled real seconds; a tick of 2 s or
    // more uses no auto merge or make x2 time.
    void Tick_Slow(double unscaleDeltaTime);
    void OnPassedTime(int32_t) {}
    void OnChangeContent(EContentType contentType);
    // Reports the auto merge and make x2 time used since the last report, one direct
    // post for both or the one that changed. A sync time moves only once the server
    // took the report, so a failed report is carried by the next one.
    void SyncAutoMergeAndMakeTime();
    // Resumes a saved speed-up that still has time; otherwise the speed-up stays off.
    void OnGameEnter();

    void Save(engine::bson::Document& saveData) const;
    // Every key is optional; a key of the wrong kind refuses the whole save.
    engine::Status Load(const engine::bson::Document& saveData, int32_t version);

    // The shortest make period the laboratory leaves, in seconds: the maker divides by it.
    static constexpr double kMinMakePeriod = 0.5;
    // Gem or obsidian research level; 0 for an unknown key or another asset type.
    int32_t GetLabItemLevel(EAssetType assetType, int32_t key) const;
    // Raise an item one level and apply that level's buff; false for an unknown key or
    // one at its row's maximum level.
    bool AddLabItemLevel(EAssetType assetType, int32_t key);
    // One level of the row's buff on the weapon maker, the board or the lab shop;
    // `level` is the level before the raise.
    void ApplyLabItemBuff(EAssetType assetType, int32_t key, int32_t level);
    // Appends one product of the row with its full buy count (the gem research's new slot).
    void AddLabShopProduct(int32_t shopItemTableKey);
    bool AddShopItemLevel(const _128_shop_Functionality::Values* tableInfo);
    bool AddShopItemLevel(int32_t key);
    int32_t GetShopItemLevel(int32_t key) const;
    // One level's effect, the level itself unchanged.
    void ApplyShopItemBuff(EShopType buffType, const std::array<float, 3>& parameters, int32_t parameter_int);
    void ApplyShopItemBuff(int32_t key);

    class LabShopProduct {
    public:
        LabShopProduct(int32_t index, int32_t key, int32_t buyCount)
            : _index(index), _key(key), _remainCount(buyCount) {}
        int32_t _index = 0;  // the place in the server's list, sent back when buying
        int32_t _key = 0;    // `_114_lab_Shop` key
        int32_t _remainCount = 0;
    };
    // A "lab_shop_item" object: none when its "remain_time" is absent or null.
    struct LabShop {
        std::optional<double> remainTime;
        std::vector<LabShopProduct> products;
    };
    // "remain_time", then "item_0", "item_0_remain", ... up to the first key 0 (at most 50).
    static LabShop ReadLabShop(const ReplyReader& shop);
    // The account's part of the player download: the boost timers of "player_etc",
    // the laboratory and functional shop levels and the laboratory shop.
    struct Record {
        double autoMerge = 0, makeSpeed = 0, autoGold = 0, autoTreasure = 0;
        int32_t gameSpeed = 0;
        struct Level {
            int32_t key = 0, level = 0;
        };
        std::vector<Level> labGem, labObsidian, shopLevels;
        // "lab_shop_item": none when its "remain_time" is absent.
        std::optional<double> labShopRemain;
        std::vector<LabShopProduct> labShopProducts;
    };
    static Record Read(const ReplyReader& reply);
    // The timers as the download sets them (the sync times follow the remaining times).
    void ApplyTimers(const Record& r);
    // Laboratory levels (gem, then obsidian), the laboratory shop, then the shop levels.
    // The shop levels and what they raise start again from their Init values, so a
    // second download replays them instead of adding them twice.
    void ApplyLevels(const Record& r);
    // With a remaining time: that time and the products; without one the list is only emptied.
    void RefreshLabShopProducts(std::optional<double> remainTime, std::vector<LabShopProduct> products);

    double GetAutoMergeRemainTime() const { return _autoMergeRemainTime; }
    void SetAutoMergeRemainTime(double v) { _autoMergeRemainTime = v; }
    double GetAutoMergeSyncTime() const { return _autoMergeSyncTime; }
    void SetAutoMergeSyncTime(double v) { _autoMergeSyncTime = v; }
    double GetMakeSpeed2XRemainTime() const { return _makeSpeed2XRemainTime; }
    void SetMakeSpeed2XRemainTime(double v) { _makeSpeed2XRemainTime = v; }
    double GetMakeSpeed2XSyncTime() const { return _makeSpeed2XSyncTime; }
    void SetMakeSpeed2XSyncTime(double v) { _makeSpeed2XSyncTime = v; }
    double GetAutoGoldLvUpRemainTime() const { return _autoGoldLvUpRemainTime; }
    void SetAutoGoldLvUpRemainTime(double v) { _autoGoldLvUpRemainTime = v; }
    double GetAutoTresureGetRemainTime() const { return _autoTresureGetRemainTime; }
    void SetAutoTresureGetRemainTime(double v) { _autoTresureGetRemainTime = v; }
    double GetGameSpeedUpRemainTime() const { return _gameSpeedUpRemainTime; }
    void SetGameSpeedUpRemainTime(double v) { _gameSpeedUpRemainTime = v; }

    bool GetIsAutoMerge() const { return _isAutoMerge; }
    void SetIsAutoMerge(bool v) { _isAutoMerge = v; }
    bool GetIsMakeSpeed2X() const { return _isMakeSpeed2X; }
    void SetIsMakeSpeed2X(bool v) { _isMakeSpeed2X = v; }
    bool GetIsAutoGoldLvUp() const { return _isAutoGoldLvUp; }
    void SetIsAutoGoldLvUp(bool v) { _isAutoGoldLvUp = v; }
    bool GetIsGameSpeedUp() const { return _isGameSpeedUp; }
    // On with time left; without time, a grant: free while the speed-up guide mission is
    // open, else for a rewarded video. Off returns the game to speed 1.
    void SetActiveGameSpeedUp(bool isActive);
    // A boost grant: free while the guide mission of `missionType` is open (and the guide
    // missions not graduated), else for a rewarded video after a Confirm box with
    // `videoText` (`noVideoText` when none is ready). `grant` runs once it is earned.
    // Whether that grant is free now: the guide mission of `missionType` still open.
    static bool IsGrantFree(int32_t missionType);
    static void AskForGrant(int32_t missionType, int32_t videoText, int32_t noVideoText,
                            std::function<void()> grant);
    // "/add_make_speed_up_time" with one grant of global value 101423's seconds; on success
    // make x2 is on and the seconds are added to its remaining and synced time alike.
    void RequestMakeSpeed2XGrant();
    // The speed-up factor, as the HUD's switch shows it.
    float GetGameSpeedUp() const { return _gameSpeedUp; }

    // Gain rates (0.1 = +10 %) that the functional shop levels add, level by level.
    float GetGoldGetRate() const { return _gold_get_rate; }
    void SetGoldGetRate(float v) { _gold_get_rate = v; }
    float GetSoulGetRate() const { return _soul_get_rate; }
    void SetSoulGetRate(float v) { _soul_get_rate = v; }
    float GetSoulBonusRate() const { return _soul_bonus_rate; }
    void SetSoulBonusRate(float v) { _soul_bonus_rate = v; }
    float GetExhibitionGetRate() const { return _exhibitionGetRate; }
    void SetExhibitionGetRate(float v) { _exhibitionGetRate = v; }
    float GetMineObsidianRate() const { return _mineObsidianRate; }
    float GetMazePointRate() const { return _mazePointRate; }
    // Seconds taken off the mine's and the maze's ticket refill periods.
    int32_t GetMineTicketReduceRate() const { return _mineTicketReduceTime; }
    int32_t GetMazeTicketReduceRate() const { return _mazeTicketReduceRate; }

    // The stage-jump, treasure-box and offline boosts; the setters serve the stage-jump
    // ability buff and tests.
    int32_t GetJump_buffCount() const { return _jump_buffCount; }
    void SetJump_buffCount(int32_t v) { _jump_buffCount = v; }
    int32_t GetJump_step() const { return _jump_step; }
    void SetJump_Setp(int32_t v) { _jump_step = v; }
    float GetJump_chance() const { return _jump_chance; }
    void SetJump_chance(float v) { _jump_chance = v; }
    void SetJump_Chance(float v) { _jump_chance = v; }
    float GetStageJumpChance_1() const { return _stageJumpChance_1; }
    float GetStageJumpChance_5() const { return _stageJumpChance_5; }
    float GetStageJumpChance_10() const { return _stageJumpChance_10; }
    void SetStageJumpChances(float chance1, float chance5, float chance10) {
        _stageJumpChance_1 = chance1;
        _stageJumpChance_5 = chance5;
        _stageJumpChance_10 = chance10;
    }
    float GetTresureBoxChance() const { return _tresureBoxChance; }
    void SetTresureBoxChance(float v) { _tresureBoxChance = v; }
    float GetGoldBoxRate() const { return _goldBoxRate; }
    void SetGoldBoxRate(float v) { _goldBoxRate = v; }
    float GetGoldBoxJackpotChance() const { return _goldBoxJackpotChance; }
    void SetGoldBoxJackpotChance(float v) { _goldBoxJackpotChance = v; }
    float GetBoxAutoGetChance() const { return _boxAutoGetChance; }
    void SetBoxAutoGetChance(float v) { _boxAutoGetChance = v; }
    float GetOfflineStageRate() const { return _offlineStageRate; }
    void SetOfflineStageRate(float v) { _offlineStageRate = v; }

    const std::map<int32_t, int32_t>& pLabLevels_Gem() const { return _labLevelGem; }
    const std::map<int32_t, int32_t>& pLabLevels_Obsidian() const { return _labLevelObsidian; }
    const std::map<int32_t, int32_t>& pShopItemLevels() const { return _shopItemLevels; }
    const std::vector<LabShopProduct>& pLabShop_Products() const { return _labShopProducts; }
    double pLabShopRemainTime() const { return _labShopRemainTime; }
    double GetLabShop_RemainTime() const { return _labShopRemainTime; }
    std::vector<LabShopProduct>& pLabShop_Products() { return _labShopProducts; }
    // A bought product after the server confirmed it: one buy less, its weapon or boost
    // time, and its price taken. False when `index` names no product of the list.
    bool GrantLabShopProduct(int32_t index);
    int32_t GetLabShopSlotCount() const { return _labShopSlotCount; }
    void SetLabShopSlotCount(int32_t v) { _labShopSlotCount = v; }
    const std::array<bool, kContentCount>& pGameAutoSkills() const { return _isGameAutoSkills; }
    std::map<int32_t, bool>& pAutoGoldLvUp_WeaponKey() { return _isAutoGoldlvUp_Weaponkey; }
    // A weapon key's automatic gold level-up switch; a key never asked is entered as on.
    bool GetAutoGoldLvUp_WeaponKey(int32_t weaponKey);
    // Sets the key's switch and its evolution partner's: the key's own `_evolution`, or else the
    // first row that evolves into the key, so a weapon keeps its switch across an evolution.
    void SetAutoGoldLvUp_WeaponKey(int32_t weaponKey, bool isOn);
    // The automatic level-up's cycle: its period and the countdown to the next cycle.
    double GetAutoGoldLvUpRemainTime_2_Max() const { return _autoGoldLvUpRemainTime_2_Max; }
    double GetAutoGoldLvUpRemainTime_2() const { return _autoGoldLvUpRemainTime_2; }
    void SetAutoGoldLvUpRemainTime_2(double v) { _autoGoldLvUpRemainTime_2 = v; }
    // Countdown to the next usage report.
    double GetRemainTime_AutoMergeAndMake2X() const { return _remainTime_AutoMergeAndMake2X; }
    // The automatic-skill option of the current content.
    bool GetIsGameAutoSkill() const { return _isGameAutoSkill; }
    // Stores the option for the current content and as the current one.
    void SetActiveGameAutoSkill(bool isActive);

private:
    void ResetShopEffects();
    void SortLabShopProducts();
    void RunAutoGoldLvUpCycle();
    void RequestGameSpeedUpGrant();
    // Sends one report; the sync times move by what the server took.
    void SendUsageReport(bool merge, bool make);

    float _gold_get_rate = 0, _soul_get_rate = 0, _soul_bonus_rate = 0;
    bool _isAutoMerge = false;
    double _autoMergeRemainTime = 0, _autoMergeSyncTime = 0;
    bool _isMakeSpeed2X = false;
    double _makeSpeed2XRemainTime = 0, _makeSpeed2XSyncTime = 0;
    bool _isAutoGoldLvUp = false;
    std::map<int32_t, bool> _isAutoGoldlvUp_Weaponkey;
    double _autoGoldLvUpRemainTime = 0, _autoGoldLvUpRemainTime_2 = 0, _autoGoldLvUpRemainTime_2_Max = 1;
    double _remainTime_AutoMergeAndMake2X = 60;
    bool _isGameSpeedUp = false;
    float _gameSpeedUp = 1;
    double _gameSpeedUpRemainTime = 0;
    bool _isGameAutoSkill = false;
    std::array<bool, kContentCount> _isGameAutoSkills{};
    std::map<int32_t, int32_t> _labLevelGem, _labLevelObsidian, _shopItemLevels;
    int32_t _labShopSlotCount = 0;
    std::vector<LabShopProduct> _labShopProducts;
    double _labShopRemainTime = 0;
    float _stageJumpChance_1 = 0, _stageJumpChance_5 = 0, _stageJumpChance_10 = 0;
    float _exhibitionGetRate = 0, _tresureBoxChance = 0, _boxAutoGetChance = 0;
    double _autoTresureGetRemainTime = 0;
    float _goldBoxRate = 0, _goldBoxJackpotChance = 0;
    float _mineObsidianRate = 0, _mazePointRate = 0;
    int32_t _mineTicketReduceTime = 0, _mazeTicketReduceRate = 0;
    float _offlineStageRate = 0;
    int32_t _jump_buffCount = 0, _jump_step = 0;
    float _jump_chance = 0;
    // Reported seconds whose reply has not come yet, kept out of the next report.
    double _autoMergeInFlight = 0, _makeSpeed2XInFlight = 0;
    // Replies and grants that arrive after this record is gone change nothing.
    std::shared_ptr<AbilityData*> _self;
};
