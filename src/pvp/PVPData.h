#pragma once
// The player's side of the league for the run: tickets and their regeneration, the
// standing with the current enemy, the cached ranking list and the last battle results
// (kept on the device in their own file), the counters of a running match, the season
// reward preview and the knockout shop list.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "pvp/KnockoutRecords.h"

class PVPEnemyInfo;
class ReplyReader;

class PVPData {
public:
    static constexpr int32_t kSlotCount = 6;
    static constexpr size_t kBattleRecordMax = 20;

    struct BattleRecord {
        bool _isWin = false;
        int32_t _rating = 0;
        int32_t _ratingAdd = 0;
        std::string _enemyName;
        int64_t _enemySoul = 0;
        bool operator==(const BattleRecord&) const = default;
    };
    struct RankRecord {
        std::string _name;
        std::string _guildname;
        int32_t _rating = 0, _win = 0, _lose = 0;
    };

    class NorInfo {
    public:
        // Copies the standing of the "pvp_nor" object; the tier counts only when asked.
        void Init(const ReplyReader& json, bool isSetUserCount);
        // A new enemy from the other player's record (refused whole when it cannot be built).
        void InitEnemy(const ReplyReader& jsonOtherPlayer);
        void ClearEnemy() { _enemy.reset(); }
        // One record per entry of the ranking array, alive for the ranking lifetime.
        void SetRankRecords(const engine::json::Json& jarrayRecords);
        void ClearRankRecords() { _rankRecords.reset(); }
        void AddBattleRecord(bool isWin, int32_t rating, int32_t ratingAdd, std::string enemyName,
                             int64_t enemySoul, bool isFirstInsert);
        // In front (dropping the oldest past 20) or at the end (dropping the first past 20).
        void AddBattleRecord(BattleRecord record, bool isFirstInsert);

        int32_t pTier() const { return _tier; }
        void pTier(int32_t v) { _tier = v; }
        int32_t pGroup() const { return _group; }
        void pGroup(int32_t v) { _group = v; }
        int32_t pRating() const { return _rating; }
        void pRating(int32_t v) { _rating = v; }
        int32_t pWin() const { return _win; }
        void pWin(int32_t v) { _win = v; }
        int32_t pLose() const { return _lose; }
        void pLose(int32_t v) { _lose = v; }
        int32_t pRankMy() const { return _rankMy; }
        void pRankMy(int32_t v) { _rankMy = v; }
        int32_t pRankLast() const { return _rankLast; }
        void pRankLast(int32_t v) { _rankLast = v; }
        int32_t pSeasonTier() const { return _seasonTier; }
        void pSeasonTier(int32_t v) { _seasonTier = v; }
        int32_t pSeasonRankMy() const { return _seasonRank; }
        void pSeasonRankMy(int32_t v) { _seasonRank = v; }
        int32_t pSeasonRankLast() const { return _seasonRankLast; }
        void pSeasonRankLast(int32_t v) { _seasonRankLast = v; }
        int32_t pUserCountTier_0() const { return _userCountTier_0; }
        void pUserCountTier_0(int32_t v) { _userCountTier_0 = v; }
        int32_t pUserCountTier_1() const { return _userCountTier_1; }
        void pUserCountTier_1(int32_t v) { _userCountTier_1 = v; }
        int32_t pUserCountTier_2() const { return _userCountTier_2; }
        void pUserCountTier_2(int32_t v) { _userCountTier_2 = v; }
        int32_t pUserCountTier_3() const { return _userCountTier_3; }
        void pUserCountTier_3(int32_t v) { _userCountTier_3 = v; }
        bool pIsTakeAdvancement() const { return _isTakeAdvancement; }
        void pIsTakeAdvancement(bool v) { _isTakeAdvancement = v; }
        bool pIsTakeSeason() const { return _isTakeSeason; }
        void pIsTakeSeason(bool v) { _isTakeSeason = v; }
        const std::shared_ptr<PVPEnemyInfo>& pEnemy() const { return _enemy; }
        const std::optional<std::vector<RankRecord>>& pRankRecords() const { return _rankRecords; }
        const std::vector<BattleRecord>& pBattleRecords() const { return _battleRecords; }
        double pRemoveRankInfo_remainTime() const { return _removeRankInfo_remainTime; }
        void pRemoveRankInfo_remainTime(double v) { _removeRankInfo_remainTime = v; }

        int32_t _tier = 0, _group = 0, _rating = 0, _win = 0, _lose = 0, _rankMy = 0, _rankLast = 0;
        int32_t _seasonTier = 0, _seasonRank = 0, _seasonRankLast = 0;
        int32_t _userCountTier_0 = 0, _userCountTier_1 = 0, _userCountTier_2 = 0, _userCountTier_3 = 0;
        bool _isTakeAdvancement = false, _isTakeSeason = false;
        std::shared_ptr<PVPEnemyInfo> _enemy;
        std::optional<std::vector<RankRecord>> _rankRecords;
        double _removeRankInfo_maxTime = 600;
        double _removeRankInfo_remainTime = 0;
        std::vector<BattleRecord> _battleRecords;
    };

    PVPData();

    // The modes are open from 1800 s to 84600 s left in the server day, both included.
    static constexpr double kOpenFromRemain = 1800.0;
    static constexpr double kOpenUntilRemain = 84600.0;
    static bool IsOpeningHours(double remainTimeOfToday) {
        return remainTimeOfToday >= kOpenFromRemain && remainTimeOfToday <= kOpenUntilRemain;
    }
    // rank ÷ last × 100 in single precision within 0..100; 100 without a ranking.
    static float Percentile(int32_t rank, int32_t rankLast);
    // wins ÷ games × 100; 0 without a game.
    static float WinRate(int32_t win, int32_t lose);

    // The reset at game-data start; the ticket purchases and the standing are kept.
    void Init();
    // The league state arrived: tickets with their catch-up, purchases and standing.
    void Init(const ReplyReader& jsonInfo, const ReplyReader& jsonNorInfo, bool isSetUserCount);
    void OnRecvEnterInfo(int32_t ticket, double ticketRefreshTime, int32_t cryptoKey);
    void OnChangeDay();
    // Unscaled seconds since the last slow tick: one ticket at most, the match clock on
    // game time with one penalty step at most, and the ranking list's lifetime.
    void Tick_Slow(double unscaleDeltaTime);

    void OnStartGame();
    void OnEndGame();
    void AddPlayDamage(int32_t equipIndex, int64_t damage);
    int64_t GetWeaponDamage(int32_t index) const;
    // The slot with the most damage (the lowest of equals) and its damage; 0 and 0 for none.
    void GetWeaponBestInfo(int32_t& outEquipIndex, int64_t& outDamage) const;
    // The season grid: 22 keys a tier, gems of row i at base + i, honour 11 keys on.
    static constexpr int32_t kSeasonRewardBase = 101487;
    static constexpr int32_t kSeasonRewardTierStride = 22;
    static constexpr int32_t kSeasonHonorOffset = 11;
    static constexpr int32_t kSeasonRewardRows = 11;
    static constexpr int32_t kPromotionGemBase = 101635;
    static constexpr int32_t kPromotionHonorBase = 101638;
    // Gems and honour for a promotion into tier 1, 2 or 3; 0 and 0 for another tier.
    static void GetNorPromotionReward(int32_t tier, int64_t& outGem, int64_t& outHonor);
    // Gems and honour the season's end gives for that tier and rank; 0 and 0 without a ranking.
    static void GetNorSeasonReward(int32_t tier, int32_t rankMy, int32_t rankLast, int64_t& outGem,
                                   int64_t& outHonor);

    // The battle records' file: written whole (temporary file and rename); read back with
    // the first 20 records; a damaged file is kept aside and the run goes on without it.
    void Save() const;
    void Load();
    void DelSaveFile();
    static std::string SaveFilePath();

    const std::string& pSaveFilePath() const { return _saveFilePath; }
    void pSaveFilePath(std::string path) { _saveFilePath = std::move(path); }
    bool pIsRecvData() const { return _isRecvData; }
    void pIsRecvData(bool received) { _isRecvData = received; }
    int32_t pTicketMax() const { return _ticketMax; }
    void pTicketMax(int32_t v) { _ticketMax = v; }
    int32_t pTicket() const { return _ticket; }
    void pTicket(int32_t v) { _ticket = v; }
    double pTicketTimeMax() const { return _ticketTimeMax; }
    void pTicketTimeMax(double v) { _ticketTimeMax = v; }
    double pTicketRemainTime() const { return _ticketRemainTime; }
    void pTicketRemainTime(double v) { _ticketRemainTime = v; }
    int32_t pBuyTicketRemain() const { return _buyTicketRemain; }
    void pBuyTicketRemain(int32_t v) { _buyTicketRemain = v; }
    NorInfo& pNorInfo() { return _norInfo; }
    const NorInfo& pNorInfo() const { return _norInfo; }
    int32_t pCryptoKey() const { return _cryptoKey; }
    bool pIsGaming() const { return _isGaming; }
    double pGameTime() const { return _gameTime; }
    int32_t pPenaltyStep() const { return _penaltyStep; }
    int64_t pPlayDamage() const { return _playDamage; }
    std::vector<KnockoutStageShopItem>& pShopItems() { return _shopItems; }
    bool pIsMustRequestShopItems() const { return _isMustRequestShopItems; }
    void pIsMustRequestShopItems(bool v) { _isMustRequestShopItems = v; }

private:
    void ResetMatch();

    std::string _saveFilePath;
    bool _isRecvData = false;
    int32_t _ticketMax = 5;
    int32_t _ticket = 0;
    double _ticketTimeMax = 0;
    double _ticketRemainTime = 0;
    int32_t _buyTicketRemain = 0;
    NorInfo _norInfo;
    int32_t _cryptoKey = 0;
    bool _isGaming = false;
    double _gameTime = 0;
    int32_t _penaltyStep = 0;
    int64_t _playDamage = 0;
    std::array<int64_t, kSlotCount> _playWeaponDamages{};
    std::vector<KnockoutStageShopItem> _shopItems;
    bool _isMustRequestShopItems = false;
};
