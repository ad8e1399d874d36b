#pragma once
// The mine state the account keeps: tickets, the reached level with its monster's
// hit points, the damage records, the server's two tokens, the ranking and its
// reward flag.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "tables/_124_mine_level.h"

namespace engine::bson {
class Document;
}
class ReplyReader;

class MineData {
public:
    struct MineRankingInfo {
        std::string userName;
    };
    static constexpr int32_t kDefaultTicketMax = 5;
    static constexpr double kDefaultRefillSeconds = 3600.0;

    // The server's mine info ("mine_info" of "/get_mine", "/enter_mine", "/clear_mine").
    struct Record {
        int32_t cur_day_crypto = 0, ticket = 0, ticket_max = 0, ticket_refresh_time_cycle = 0;
        int32_t mine_data_key = 0;
        int64_t mine_hp = 0, damage_best = 0, damage_day = 0;
        int32_t crypto = 0;
    };
    // Every key is required: the reply is refused whole otherwise.
    static Record Read(const ReplyReader& info);
    // Stores the server's state; `curTicketRefreshTime` is how far the current refill
    // period has run. An unknown level key keeps the level and logs it.
    void Init(const Record& r, int32_t curTicketRefreshTime);

    void Init() {
        _isAskMineInfo = false;
        _dayCrypto = 0;
        _ticket = kDefaultTicketMax;
        _ticketMin = kDefaultTicketMax;
        _ticketMax = kDefaultTicketMax;
        _ticketRefreshTime = kDefaultRefillSeconds;
        _ticketRefreshTimeMax = kDefaultRefillSeconds;
        _dayDamage = 0;
    }
    void Tick_Slow(double dt) {
        if (_ticket >= _ticketMax) return;
        _ticketRefreshTime -= dt;
        // A period of 0 from the server must not spin here.
        while (_ticketRefreshTime <= 0 && _ticket < _ticketMax && _ticketRefreshTimeMax > 0) {
            ++_ticket;
            _ticketRefreshTime += _ticketRefreshTimeMax;
        }
    }
    void OnChangeDay() {
        _isAskMineInfo = false;
        _rankingInfos.clear();
        _isTakenRankingReward = true;
    }
    void OnPassedTime(int32_t) {}
    void Save(engine::bson::Document&) const {}
    engine::Status Load(const engine::bson::Document&, int32_t) { return engine::Ok{}; }

    // The full hit points of a level: its monster's base plus the per-level growth,
    // rounded down to a multiple of the level; a level without its monster is unbeatable.
    static int64_t LevelHpMax(const _124_mine_level::Values& level);

    bool pIsAskMineInfo() const { return _isAskMineInfo; }
    void pIsAskMineInfo(bool v) { _isAskMineInfo = v; }
    int32_t pDayCrypto() const { return _dayCrypto; }
    int32_t pTicket() const { return _ticket; }
    void pTicket(int32_t v) { _ticket = v; }
    int32_t pTicketMin() const { return _ticketMin; }
    int32_t pTicketMax() const { return _ticketMax; }
    void pTicketMax(int32_t v) { _ticketMax = v; }
    double pTicketRefreshTime() const { return _ticketRefreshTime; }
    double pTicketRefreshTimeMax() const { return _ticketRefreshTimeMax; }
    void pTicketRefreshTime(double v) { _ticketRefreshTime = v; }
    void pTicketRefreshTimeMax(double v) { _ticketRefreshTimeMax = v; }
    const _124_mine_level::Values* pLevel() const { return _level; }
    int64_t pLevelHp() const { return _levelHp; }
    int64_t pLevelHpMax() const { return _levelHpMax; }
    int64_t pBestDamage() const { return _bestDamage; }
    int64_t pDayDamage() const { return _dayDamage; }
    int32_t pCrypto() const { return _crypto; }
    // The level row of the run being fought; its key is the mine level. A stand-in: the
    // mine run that sets it comes with the mine mode, so until then it is none.
    const _124_mine_level::Values* pPlayLevel() const { return _playLevel; }
    void pPlayLevel(const _124_mine_level::Values* level) { _playLevel = level; }
    bool pIsTakenRankingReward() const { return _isTakenRankingReward; }
    void pIsTakenRankingReward(bool taken) { _isTakenRankingReward = taken; }
    std::vector<MineRankingInfo>& pRankingInfos() { return _rankingInfos; }
    // Seconds of the server day left when the ranking was last received.
    double _recvedRankingTime = 0;
    // Whether the held ranking may still be shown without asking the server again.
    bool IsRankingFresh(double remainTimeOfToday) const;

    bool _isAskMineInfo = false;
    int32_t _dayCrypto = 0;
    int32_t _ticket = kDefaultTicketMax;
    int32_t _ticketMin = kDefaultTicketMax;
    int32_t _ticketMax = kDefaultTicketMax;
    double _ticketRefreshTime = kDefaultRefillSeconds;
    double _ticketRefreshTimeMax = kDefaultRefillSeconds;
    const _124_mine_level::Values* _level = nullptr;  // owned by its table
    int64_t _levelHp = 0;
    int64_t _levelHpMax = 0;
    int64_t _bestDamage = 0;
    int64_t _dayDamage = 0;
    int32_t _crypto = 0;

private:
    void SetLevel(const _124_mine_level::Values* level) {
        _level = level;
        _levelHpMax = level ? LevelHpMax(*level) : 0;
        _levelHp = _levelHpMax;
    }

    bool _isTakenRankingReward = false;
    const _124_mine_level::Values* _playLevel = nullptr;  // owned by its table
    std::vector<MineRankingInfo> _rankingInfos;
};
