#pragma once
// The player's account as the client knows it, and the owner of every feature's
// data object. Accessors are plain loads and stores: callers broadcast and record
// their own sync deltas.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "core/EAssetType.h"
#include "core/EContentType.h"
#include "core/GenericSingleton.h"

#include "engine/base/Time.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/OtherPlayerInfo.h"
#include "shop/ShopRecords.h"
#include "skins/SkinRecords.h"
#include "state/GameData_Crypto.h"
#include "tables/Table_Enums.h"
#include "tables/_137_Skins.h"

// One row of the stage ranking.
struct StageRankingInfo {
    int32_t _rank = 0;
    std::string _guildName;
    std::string _userName;
    int64_t _totalSoul = 0;
    int32_t _bestStage = 0;
};

// clang-format off
#define GAMEDATA_CURRENCIES(X)                                                                          \
    X(_obsidian, Obsidian) X(_soul, Soul) X(_dropedSoul, DropedSoul) X(_totalSoul, TotalSoul) X(_gem, Gem) \
    X(_gold, Gold) X(_quartz, Quartz) X(_relicStone, RelicStone) X(_weaponStone_1, WeaponStone_1)         \
    X(_weaponStone_2, WeaponStone_2) X(_egoPiece, EgoPiece) X(_relicPoint, RelicPoint)                    \
    X(_mazePoint, MazePoint) X(_honorPoint, HonorPoint) X(_infinityStone, InfinityStone)                  \
    X(_infinityMarble, InfinityMarble) X(_relicPiece_Magic, RelicPiece_Magic)                             \
    X(_relicPiece_Rare, RelicPiece_Rare) X(_relicPiece_Unique, RelicPiece_Unique)                         \
    X(_relicPiece_Legend, RelicPiece_Legend) X(_relicPiece_Set, RelicPiece_Set)                           \
    X(_relicPiece_Set_Honor, RelicPiece_Set_Honor) X(_SoulStone_5Grade, SoulStone_5Grade)                 \
    X(_SoulStone_6Grade, SoulStone_6Grade) X(_GodStone, GodStone)
// clang-format on

#define GAMEDATA_PENSIONS(X) X(18) X(19) X(20) X(39) X(40) X(69) X(70)

// Accessors and fields of the two lists, expanded inside GameData.
#define GAMEDATA_CURRENCY_ACCESSORS(field, Name) \
    int64_t Get##Name() const {                  \
        return field;                            \
    }                                            \
    void Set##Name(int64_t value) {              \
        field = value;                           \
    }
#define GAMEDATA_PENSION_ACCESSORS(n)   \
    double pPension_pakage##n() const { \
        return _pension_pakage##n;      \
    }                                   \
    void pPension_pakage##n(double v) { \
        _pension_pakage##n = v;         \
    }
#define GAMEDATA_CURRENCY_FIELD(field, Name) int64_t field = 0;
#define GAMEDATA_PENSION_FIELD(n) double _pension_pakage##n = 0;

// The feature data objects, created by the constructor and never null after it.
class TutorialData;
class SyncData;
class QuestData;
class AbilityData;
class WeaponData;
class WeaponAbilityData;
class RelicData;
class ExhibitionData;
class MazeData;
class MineData;
class PVPData;
class MailData;
class ContentsLockData;
class MissionData;
class InfinityData;
class GuildData;
class BlockedUserInChat;
class Attendance;

class GameData : public GenericSingleton<GameData> {
public:
    GameData();
    ~GameData();

    // ---- reset and ticks
    // Resets the feature data and the caches; without `isForce` only the first call
    // acts. A forced call on a running account also starts the account over (see
    // the .cpp for why).
    void Init(bool isForce = false);
    void RefreshAccountLevel();
    void SetContentType(EContentType contentType);
    int32_t GetLastStage() const;
    bool IsAbleToTakeShopExchangeFreeItem(std::span<const ERandomBoxType> types) const;
    bool IsAbleToTakeAttendance() const;
    void Tick();
    void Tick_Slow();
    void Tick_Date(double unscaledDeltaTime);
    void Tick_Sec1() {}
    void Tick_Min1() {}
    void LateTick() {}
    void OnPassedTime(int32_t) {}

    // ---- reward granting (the server already holds the result)
    void TakeReward(Table_Enums::EItemType type, int64_t count);
    // A reward the server has already granted on its side (quests, mail): as TakeReward, and
    // gold too, which TakeReward leaves to the sync, so both sides agree.
    void TakeGrantedReward(Table_Enums::EItemType type, int64_t count);
    // Whether TakeReward credits anything for the type.
    static bool IsTakeRewardType(Table_Enums::EItemType type);

    // ---- local save file
    void InitFilePath();
    void Load();
    bool Load(const std::optional<std::vector<uint8_t>>& data);
    // The same from the decrypted file: the BSON document and every feature's load.
    bool LoadDocument(std::span<const uint8_t> plain);
    std::optional<std::vector<uint8_t>> GetSaveData();
    bool Save();
    void DelSaveFile();
    // Moves a save file that Load refused out of the next save's way (see Load).
    void KeepRefusedSave(const std::string& why);
    bool pIsLoaded() const { return _isLoaded; }
    bool pIsAbleToSave() const { return _isAbleToSave; }
    const std::filesystem::path& pSaveFilePath() const { return _saveFilePath; }
    void pSaveFilePath(std::filesystem::path path) { _saveFilePath = std::move(path); }
    const std::filesystem::path& pSaveFileOldName() const { return _saveFileOldName; }
    static constexpr int32_t _saveVersion = 1;

    // ---- identity and flags
    static int32_t GetGameVersion() { return 40; }
    int32_t GetPlayerID() const { return _playerID; }
    // The player download names the player; only then may a reset account save again.
    void SetPlayerID(int32_t id) {
        _playerID = id;
        _isResetPending = false;
    }
    // An Init reset the account and no player download has named a player since.
    bool pIsResetPending() const { return _isResetPending; }
    const std::string& GetPlayerName() const { return _playerName; }
    void SetPlayerName(std::string name) { _playerName = std::move(name); }
    const std::string& GetSaveCode() const { return _saveCode; }
    void SetSaveCode(std::string code) { _saveCode = std::move(code); }
    int32_t GetAccountLevel() const { return _accountLevel; }
    int32_t GetRebirthCount() const { return _rebirthCount; }
    void SetRebirthCount(int32_t v) { _rebirthCount = v; }
    int64_t GetTeamStatPower() const { return _teamStatPower; }
    void SetTeamStatPower(int64_t v) { _teamStatPower = v; }
    bool GetIsNoads() const { return _isNoAds; }
    void SetIsNoads(bool v) { _isNoAds = v; }
    bool GetIsFan() const { return _isFan; }
    void SetIsFan(bool v) { _isFan = v; }
    bool pIsAgreeTerms() const { return _isAgreeTerms; }
    void pIsAgreeTerms(bool v) { _isAgreeTerms = v; }
    bool pIsReview() const { return _isReview; }
    void pIsReview(bool v) { _isReview = v; }
    const engine::time::DateTime& pFirstLogin() const { return _firstLogin; }
    void pFirstLogin(const engine::time::DateTime& when) { _firstLogin = when; }
    double pPassedTime() const { return _passedTime; }
    void pPassedTime(double v) { _passedTime = v; }
    double pPlayTime() const { return _playTime; }
    void pPlayTime(double v) { _playTime = v; }
    double pOfflinePlayTime() const { return _offlinePlayTime; }
    void pOfflinePlayTime(double v) { _offlinePlayTime = v; }
    bool pIsForceRefreshGuild() const { return _isForceRefreshGuild; }
    void pIsForceRefreshGuild(bool v) { _isForceRefreshGuild = v; }

    // ---- currencies
    GAMEDATA_CURRENCIES(GAMEDATA_CURRENCY_ACCESSORS);

    // ---- stage progress
    int32_t GetStageCur() const { return _stageCur; }
    void SetStageCur(int32_t v) { _stageCur = v; }
    int32_t GetCurStage() const { return _stageCur; }
    void SetCurStage(int32_t v) { _stageCur = v; }
    int32_t GetStageBest() const { return _stageBest; }
    void SetStageBest(int32_t v) { _stageBest = v; }
    int64_t GetStageAccum() const { return _stageAccum; }
    void SetStageAccum(int64_t v) { _stageAccum = v; }
    bool pIsStageFinish() const { return _isStageFinish; }
    void pIsStageFinish(bool v) { _isStageFinish = v; }
    int32_t pNextBestStageRewardID() const { return _nextBestStageRewardID; }
    void pNextBestStageRewardID(int32_t v) { _nextBestStageRewardID = v; }
    int32_t pNextAccumStageRewardID() const { return _nextAccumStageRewardID; }
    void pNextAccumStageRewardID(int32_t v) { _nextAccumStageRewardID = v; }
    int64_t GetMonsterGold() const { return _monsterGold; }
    void SetMonsterGold(int64_t v) { _monsterGold = v; }
    int32_t pTresureBoxStage() const { return _tresureBoxStage; }
    void pTresureBoxStage(int32_t v) { _tresureBoxStage = v; }
    EContentType pContentType() const { return _contentType; }

    // ---- timers
    GAMEDATA_PENSIONS(GAMEDATA_PENSION_ACCESSORS);
    double GetADRewardRemainTime_Obsidian() const { return _adRewardRemainTime_Obsidian; }
    void SetADRewardRemainTime_Obsidian(double v) { _adRewardRemainTime_Obsidian = v; }
    double GetADRewardRemainTime_RelicStone() const { return _adRewardRemainTime_RelicStone; }
    void SetADRewardRemainTime_RelicStone(double v) { _adRewardRemainTime_RelicStone = v; }
    double GetADRewardRemainTime_MazeKey() const { return _adRewardRemainTime_MazeKey; }
    void SetADRewardRemainTime_MazeKey(double v) { _adRewardRemainTime_MazeKey = v; }
    double GetADRewardRemainTime_MineKey() const { return _adRewardRemainTime_MineKey; }
    void SetADRewardRemainTime_MineKey(double v) { _adRewardRemainTime_MineKey = v; }
    double GetADRewardRemainTime_InfinityKey() const { return _adRewardRemainTime_InfinityKey; }
    void SetADRewardRemainTime_InfinityKey(double v) { _adRewardRemainTime_InfinityKey = v; }
    int32_t GetADRewardRemainCount_InfinityKey() const { return _adRewardRemainCount_InfinityKey; }
    void SetADRewardRemainCount_InfinityKey(int32_t v) { _adRewardRemainCount_InfinityKey = v; }
    double pShopExchangeRemainTime_HonorFreeBox() const { return _shopExchangeRemainTime_HonorFreeBox; }
    void pShopExchangeRemainTime_HonorFreeBox(double v) { _shopExchangeRemainTime_HonorFreeBox = v; }
    double pShopExchangeRemainTime_CrystalSword_1() const { return _shopExchangeRemainTime_CrystalSword_1; }
    void pShopExchangeRemainTime_CrystalSword_1(double v) { _shopExchangeRemainTime_CrystalSword_1 = v; }
    void InitShopPakageOrderRemainTime() { _shopPakageOrderRemainTime = 600.0; }
    double GetShopPakageOrderRemainTime() const { return _shopPakageOrderRemainTime; }
    double pRemainTimeOfToday() const { return _remainTimeOfToday; }
    void pRemainTimeOfToday(double v) { _remainTimeOfToday = v; }
    double pRemainTimeOfWeek() const { return _remainTimeOfWeek; }
    void pRemainTimeOfWeek(double v) { _remainTimeOfWeek = v; }
    double pEventSeven_remainTime() const { return _eventSeven_remainTime; }
    void pEventSeven_remainTime(double v) { _eventSeven_remainTime = v; }
    bool pIsEventSeven_request() const { return _isEventSeven_request; }
    void pIsEventSeven_request(bool v) { _isEventSeven_request = v; }
    double pRemainTime_SyncInfo2() const { return _remainTime_SyncInfo2; }

    // ---- records and queries
    bool IsEvent() const;
    EventInfo* GetEvent(EEventType type);
    PurchaseInfo* GetPurchaseInfo(const std::string& product_id);
    ShopLimited* GetShopLimited(const std::string& productID);
    _137_Skins::Values* GetSkinTableDataBySlotNo(int32_t slot_no) const;
    static float GetSkin_CalculatedBonusHpRate(const std::vector<SkinData>& skins);
    void Skin_CalculateBonusHpRate() { _skin_bonus_hp_ratio = GetSkin_CalculatedBonusHpRate(_skins); }
    bool Skin_CanLevelUp(const _137_Skins::Values& data) const;

    std::shared_ptr<Event_Payment> pEventPayment() const { return _eventPayment; }
    void pEventPayment(std::shared_ptr<Event_Payment> v) { _eventPayment = std::move(v); }
    std::shared_ptr<Event_Seven> pEventSeven() const { return _eventSeven; }
    void pEventSeven(std::shared_ptr<Event_Seven> v) { _eventSeven = std::move(v); }
    Event_NewUser& pEventNewUser() { return _eventNewUser; }
    std::vector<PurchaseInfo>& pPurchaseInfos() { return _purchaseInfos; }
    Attendance& pAttendance();
    std::vector<ShopLimited>& pShopLimited() { return _shopLimited; }

    // ---- stage ranking (stage/StageRanking.cpp)
    // The cached ranking: none until the first download, then possibly empty.
    const std::optional<std::vector<StageRankingInfo>>& pStageRanking() const { return _stageRanking; }
    int32_t pStageLastRanking() const { return _stageLastRanking; }
    int32_t pStageMyRanking() const { return _stageMyRanking; }
    double pRecvedStageRankingTime() const { return _recvedStageRankingTime; }
    void pRecvedStageRankingTime(double v) { _recvedStageRankingTime = v; }
    bool pIsTakenStageRankingReward() const { return _isTakenStageRankingReward; }
    void pIsTakenStageRankingReward(bool v) { _isTakenStageRankingReward = v; }
    bool pIsAskTakenRankingReward() const { return _isAskTakenRankingReward; }
    void pIsAskTakenRankingReward(bool v) { _isAskTakenRankingReward = v; }
    bool pIsRecvTakenRankingReward() const { return _isRecvTakenRankingReward; }
    void pIsRecvTakenRankingReward(bool v) { _isRecvTakenRankingReward = v; }
    // Replaces the cache with a downloaded ranking; throws the reply error for a row it
    // cannot read, leaving the cache as it was.
    void Init_StageRanking(const nlohmann::json& jsonRankingInfos, int32_t lastRanking, int32_t myRanking);
    // Merges the player's own progress into the cache.
    void RefreshStageRank();
    // Copies the player's total soul into his own row (after a rebirth).
    void RefreshStageRankTotalSoul();
    // Gives the first row under the player's old name the new one (after a name change).
    void RenameInStageRanking(const std::string& previousName, const std::string& newName);
    // The 0 to 5 tier of the best stage.
    int32_t GetStageTier() const;
    // The day's reward may be claimed now: its state is known, it is not taken and more
    // than 600 whole seconds of the server day remain.
    bool IsAbleToTakeStageRankingReward() const;
    // A failed ask of the day's reward state: asked again after a pause.
    void OnAskTakenRankingRewardFailed();

    // ---- feature data objects
    TutorialData& pTutorialData();
    SyncData& pSyncData();
    QuestData& pQuestData();
    AbilityData& pAbilityData();
    WeaponData& pWeaponData();
    WeaponAbilityData& pWeaponAbilityData();
    RelicData& pRelicData();
    ExhibitionData& pExhibitionData();
    MazeData& pMazeData();
    MineData& pMineData();
    PVPData& pPVPData();
    MailData& pMailData();
    ContentsLockData& pContentsLockData();
    MissionData& pMissionData();
    InfinityData& pInfinityData();
    GuildData& pGuildData();
    BlockedUserInChat& pBlockedUserInChat();

    bool pIsInit() const { return _isInit; }

    // Public records, as the features write them directly.
    std::vector<EventInfo> _events;
    std::vector<ShopPromotion> _shopPromotions;
    std::shared_ptr<ShopAssetItemInfo> _shopAssetItemInfo;
    RouletteData _roulette;
    PlayerSkinInfo _skin_info;
    SkinFormation _skin_formation;
    std::vector<SkinData> _skins;
    float _skin_bonus_hp_ratio = 0;
    std::array<SkinOption, 6> _skinOptions{};
    KnockoutStageInformation _knockout_stage_info;
    KnockoutStageInformation _knockout_stage_info_latest;
    KnockoutStageDeck _knockout_stage_deck;
    std::vector<KnockoutStagePlayer> _knockout_stage_players;
    std::vector<KnockoutStagePlayer> _knockout_stage_players_latest;
    KnockoutStageRank _knockout_stage_my_rank;
    std::vector<KnockoutStageRank> _knockout_stage_top_rankers;
    OtherPlayerInfo _knockout_stage_competitor;

private:
    friend class GameDataAccess;
    void ResetAccount();

    int32_t _playerID = -1;
    std::string _playerName;
    std::string _saveCode;
    int32_t _accountLevel = 0;
    int32_t _rebirthCount = 0;
    int64_t _teamStatPower = 0;
    bool _isNoAds = false, _isFan = false, _isAgreeTerms = false, _isReview = false;
    engine::time::DateTime _firstLogin;
    double _passedTime = 0, _playTime = 0, _offlinePlayTime = 0;
    bool _isForceRefreshGuild = false;

    GAMEDATA_CURRENCIES(GAMEDATA_CURRENCY_FIELD);

    int32_t _stageCur = 1, _stageBest = 1;
    int64_t _stageAccum = 1;
    bool _isStageFinish = false;
    int32_t _nextBestStageRewardID = 1, _nextAccumStageRewardID = 0;
    int64_t _monsterGold = 0;
    int32_t _tresureBoxStage = 0;
    EContentType _contentType = EContentType::None;

    GAMEDATA_PENSIONS(GAMEDATA_PENSION_FIELD);
    double _adRewardRemainTime_Obsidian = 0, _adRewardRemainTime_RelicStone = 0,
           _adRewardRemainTime_MazeKey = 0, _adRewardRemainTime_MineKey = 0,
           _adRewardRemainTime_InfinityKey = 0;
    int32_t _adRewardRemainCount_InfinityKey = 0;
    double _shopExchangeRemainTime_HonorFreeBox = 0, _shopExchangeRemainTime_CrystalSword_1 = 0;
    double _shopPakageOrderRemainTime = 0;
    double _remainTimeOfToday = 0, _remainTimeOfWeek = 0;
    double _eventSeven_remainTime = 0;
    bool _isEventSeven_request = false;
    double _remainTime_SyncInfo2 = 300.0;

    std::shared_ptr<Event_Payment> _eventPayment;
    std::shared_ptr<Event_Seven> _eventSeven;
    Event_NewUser _eventNewUser;
    std::vector<PurchaseInfo> _purchaseInfos;
    std::unique_ptr<Attendance> _attendance;
    std::vector<ShopLimited> _shopLimited;

    std::optional<std::vector<StageRankingInfo>> _stageRanking;
    int32_t _stageLastRanking = 0, _stageMyRanking = 0;
    double _recvedStageRankingTime = 0;
    bool _isTakenStageRankingReward = false, _isAskTakenRankingReward = false,
         _isRecvTakenRankingReward = false;
    // Seconds before a failed ask of the day's reward state is sent again.
    double _askRankingRewardRetry = 0;

    std::unique_ptr<TutorialData> _tutorialData;
    std::unique_ptr<SyncData> _syncData;
    std::unique_ptr<QuestData> _questData;
    std::unique_ptr<AbilityData> _abilityData;
    std::unique_ptr<WeaponData> _weaponData;
    std::unique_ptr<WeaponAbilityData> _weaponAbilityData;
    std::unique_ptr<RelicData> _relicData;
    std::unique_ptr<ExhibitionData> _exhibitionData;
    std::unique_ptr<MazeData> _mazeData;
    std::unique_ptr<MineData> _mineData;
    std::unique_ptr<PVPData> _pvpData;
    std::unique_ptr<MailData> _mailData;
    std::unique_ptr<ContentsLockData> _contentsLockData;
    std::unique_ptr<MissionData> _missionData;
    std::unique_ptr<InfinityData> _infinityData;
    std::unique_ptr<GuildData> _guildData;
    std::unique_ptr<BlockedUserInChat> _blockedUserInChat;

    GameData_Crypto _crypto;
    std::filesystem::path _saveFilePath;
    std::filesystem::path _saveFileOldName;
    bool _isAbleToSave = false;
    bool _isLoaded = false;
    bool _isInit = false;
    bool _isResetPending = false;
    float _saveTime = 0;
    double _realtimeSinceStartup = 0, _realtimeSinceStartup_ForSlow = 0;
};
