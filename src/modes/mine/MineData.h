#pragma once
// The mine state the account keeps: tickets, the reached level with its monster's
// hit points, the damage records, the server's two tokens, the run in progress, the
// daily ranking and its reward flag. The server is the authority: its replies replace
// the persistent fields; nothing of the mine is saved locally.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "tables/_124_mine_level.h"

namespace engine::bson {
class Document;
}
class ReplyReader;

// One row of the daily damage ranking.
struct MineRankingInfo {
    int32_t _rank = 0;
    std::string _guildName;
    std::string _userName;
    int64_t _damageDaily = 0;
    int64_t _damageBest = 0;
    int32_t _stageBest = 0;
};

class MineData {
public:
    using MineRankingInfo = ::MineRankingInfo;
    static constexpr int32_t kTicketKey = 101271;
    static constexpr int32_t kRefillKey = 101270;
    static constexpr int32_t kPlayTimeKey = 101329;
    static constexpr size_t kSlots = 6;
    // The ranking holds no more rows than this before the player's own is appended.
    static constexpr size_t kRankingRows = 20;

    // The server's mine info ("mine_info" of "/get_mine", "/enter_mine", "/clear_mine").
    struct Record {
        int32_t cur_day_crypto = 0, ticket = 0, ticket_max = 0, ticket_refresh_time_cycle = 0;
        int32_t mine_data_key = 0;
        int64_t mine_hp = 0, damage_best = 0, damage_day = 0;
        int32_t crypto = 0;
    };
    // Every key is required, and the level key must name a level (a key of 0 is level 1):
    // the reply is refused whole otherwise, so the held level stays.
    static Record Read(const ReplyReader& info);
    // Stores the server's state; `curTicketRefreshTime` is how far the current refill
    // period has run. False (and nothing changed) for a level key without its row.
    bool Init(const Record& r, int32_t curTicketRefreshTime);
    // The table defaults.
    void Init();
    // The ranking reply's rows as they come, with its two ranks.
    void Init_Ranking(std::vector<MineRankingInfo> rows, int32_t lastRanking, int32_t myRanking);
    // Merges the player's current damage into the held ranking.
    void RefreshRank();

    // At most one ticket a tick; the run clock on game time, capped at the limit.
    void Tick_Slow(double unscaleDeltaTime);
    // Seconds until the tickets are full again; 0 above the maximum.
    double GetRemainTimeFullTicket() const;
    void UseTicket();
    void OnChangeDay();
    void OnPassedTime(int32_t) {}
    void Save(engine::bson::Document&) const {}
    engine::Status Load(const engine::bson::Document&, int32_t) { return engine::Ok{}; }

    void OnStartStage();
    void InitPlayTime() { _playTime_Cur = 0; }
    void OnEndStage() { _isPlay = false; }
    void AddPlayDamage(int32_t equipIndex, int64_t damage);
    int64_t GetWeaponDamage(int32_t index) const;

    // The full hit points of a level: its monster's base plus the per-level growth,
    // saturated, rounded down to a multiple of the level (a key below 1 counts as 1); a
    // level without its monster is unbeatable.
    static int64_t LevelHpMax(const _124_mine_level::Values& level);

    bool pIsAskMineInfo() const { return _isAskMineInfo; }
    void pIsAskMineInfo(bool v) { _isAskMineInfo = v; }
    int32_t pDayCrypto() const { return _dayCrypto; }
    int32_t pTicket() const { return _ticket; }
    void pTicket(int32_t v) { _ticket = v; }
    int32_t pTicketMin() const { return _ticketMin; }
    void pTicketMin(int32_t v) { _ticketMin = v; }
    int32_t pTicketMax() const { return _ticketMax; }
    void pTicketMax(int32_t v) { _ticketMax = v; }
    double pTicketRefreshTime() const { return _ticketRefreshTime; }
    double pTicketRefreshTimeMax() const { return _ticketRefreshTimeMax; }
    void pTicketRefreshTime(double v) { _ticketRefreshTime = v; }
    void pTicketRefreshTimeMax(double v) { _ticketRefreshTimeMax = v; }
    const _124_mine_level::Values* pLevel() const { return _level; }
    void pLevel(const _124_mine_level::Values* level) { _level = level; }
    int64_t pLevelHp() const { return _levelHp; }
    int64_t pLevelHpMax() const { return _levelHpMax; }
    int64_t pBestDamage() const { return _bestDamage; }
    void pBestDamage(int64_t v) { _bestDamage = v; }
    int64_t pDayDamage() const { return _dayDamage; }
    void pDayDamage(int64_t v) { _dayDamage = v; }
    int32_t pCrypto() const { return _crypto; }
    bool pIsPlay() const { return _isPlay; }
    double pPlayTime_Cur() const { return _playTime_Cur; }
    double pPlayTime_Max() const { return _playTime_Max; }
    // The level row of the run being fought; its key is the mine level.
    const _124_mine_level::Values* pPlayLevel() const { return _playLevel; }
    void pPlayLevel(const _124_mine_level::Values* level) { _playLevel = level; }
    int64_t pPlayHp() const { return _playHp; }
    void pPlayHp(int64_t v) { _playHp = v; }
    int64_t pPlayHpMax() const { return _playHpMax; }
    void pPlayHpMax(int64_t v) { _playHpMax = v; }
    int64_t pPlayDamage() const { return _playDamage; }
    void pPlayDamage(int64_t v) { _playDamage = v; }
    bool pIsTakenRankingReward() const { return _isTakenRankingReward; }
    void pIsTakenRankingReward(bool taken) { _isTakenRankingReward = taken; }
    // Empty until the first ranking reply, and again after a day change.
    std::vector<MineRankingInfo>& pRankingInfos() { return _rankingInfos; }
    const std::vector<MineRankingInfo>& pRankingInfos() const { return _rankingInfos; }
    int32_t pLastRanking() const { return _lastRanking; }
    int32_t pMyRanking() const { return _myRanking; }
    double pRecvedRankingTime() const { return _recvedRankingTime; }
    void pRecvedRankingTime(double v) { _recvedRankingTime = v; }
    // Whether the held ranking may still be shown without asking the server again.
    bool IsRankingFresh(double remainTimeOfToday) const;

private:
    void SetLevel(const _124_mine_level::Values* level) {
        _level = level;
        _levelHpMax = level ? LevelHpMax(*level) : 0;
        _levelHp = _levelHpMax;
    }
    MineRankingInfo PlayerRow(int32_t rank, const std::string& name) const;

    bool _isAskMineInfo = false;
    int32_t _dayCrypto = 0;
    int32_t _ticket = 0;
    int32_t _ticketMin = 0;
    int32_t _ticketMax = 0;
    double _ticketRefreshTime = 0;
    double _ticketRefreshTimeMax = 0;
    const _124_mine_level::Values* _level = nullptr;  // owned by its table
    int64_t _levelHp = 0;
    int64_t _levelHpMax = 0;
    int64_t _bestDamage = 0;
    int64_t _dayDamage = 0;
    int32_t _crypto = 0;
    bool _isPlay = false;
    double _playTime_Cur = 0;
    double _playTime_Max = 0;
    const _124_mine_level::Values* _playLevel = nullptr;  // owned by its table
    int64_t _playHp = 0;
    int64_t _playHpMax = 0;
    int64_t _playDamage = 0;
    std::array<int64_t, kSlots> _playWeaponDamages{};
    std::vector<MineRankingInfo> _rankingInfos;
    int32_t _lastRanking = 0;
    int32_t _myRanking = 0;
    double _recvedRankingTime = 0;
    bool _isTakenRankingReward = false;
};
