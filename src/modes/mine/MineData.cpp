/*
 * Keeps the player's mine progress, tickets, the values of the current run and the daily ranking
 * list. Init without arguments sets defaults from the tables, and Init with a Record then lays the
 * server's numbers over them. A run works on copies: OnStartStage takes level and HP from the
 * stored progress, and hits change only the play values. Tick_Slow drives two separate clocks, the
 * ticket refill and the run time. RefreshRank merges the player's own damage into the ranking
 * rows.
 */
#include "modes/mine/MineData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "guild/GuildData.h"
#include "net/ReplyReader.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"

namespace num = engine::num;

// Only unpacks the reply; a level key or HP of 0 is given its meaning later in Init.
MineData::Record MineData::Read(const ReplyReader& info) {
    Record r;
    r.cur_day_crypto = info.Get<int32_t>("cur_day_crypto");
    r.ticket = info.Get<int32_t>("ticket");
    r.ticket_max = info.Get<int32_t>("ticket_max");
    r.ticket_refresh_time_cycle = info.Get<int32_t>("ticket_refresh_time_cycle");
    r.mine_data_key = info.Get<int32_t>("mine_data_key");
    r.mine_hp = info.Get<int64_t>("mine_hp");
    r.damage_best = info.Get<int64_t>("damage_best");
    r.damage_day = info.Get<int64_t>("damage_day");
    r.crypto = info.Get<int32_t>("crypto");
    return r;
}

// HP grows linearly with the level and is then rounded down to a multiple of it. With base 100,
// ratio 7 and level 4 the sum is 100 + 21 = 121, and 121 / 4 * 4 gives 120. Keys below 1 count as
// 1, which also keeps the division from hitting zero. An unknown enemy starts from the int64_t
// maximum.
int64_t MineData::LevelHpMax(const _124_mine_level::Values& level) {
    const int64_t l = std::max<int64_t>(level._key, 1);
    int64_t h = std::numeric_limits<int64_t>::max();
    if (const auto* enemy = _104_enemy::GetItem(level._enemy))
        h = num::SaturatingAdd<int64_t>(enemy->_hp, num::SaturatingMul<int64_t>(enemy->_hp_ratio, l - 1));
    return h / l * l;
}

// The level is looked up before any member is written, so a record with an unknown key returns
// false and leaves the old data whole. Key 0 stands for level 1.
bool MineData::Init(const Record& r, int32_t curTicketRefreshTime) {
    const int32_t key = r.mine_data_key == 0 ? 1 : r.mine_data_key;
    const auto* level = _124_mine_level::GetItem(key);
    if (!level) {
        engine::log::Error("_124_mine_level not found, key = " + std::to_string(key));
        return false;
    }
    _dayCrypto = r.cur_day_crypto;
    _ticket = r.ticket;
    _ticketMax = r.ticket_max;
    // The argument is the time already spent on the current ticket: a cycle of 1800 with 300
    // passed leaves 1500.
    _ticketRefreshTime = static_cast<double>(r.ticket_refresh_time_cycle) - curTicketRefreshTime;
    _ticketRefreshTimeMax = r.ticket_refresh_time_cycle;
    SetLevel(level);
    // A stored HP of 0 means an untouched mine at full HP. SetLevel has to come first, since
    // _levelHpMax belongs to the new level.
    _levelHp = r.mine_hp == 0 ? _levelHpMax : r.mine_hp;
    _bestDamage = r.damage_best;
    _dayDamage = r.damage_day;
    _crypto = r.crypto;
    // Last of the merges, because it compares the ranking rows with the best and daily damage set
    // just above.
    RefreshRank();
    _isAskMineInfo = true;
    return true;
}

// Tickets start full, so no countdown is set here; UseTicket starts one when the first ticket is
// spent.
void MineData::Init() {
    _isAskMineInfo = false;
    _dayCrypto = 0;
    const auto tickets = static_cast<int32_t>(_101_global_value::Value1(kTicketKey));
    _ticket = _ticketMin = _ticketMax = tickets;
    const auto refill = static_cast<int32_t>(_101_global_value::Value1(kRefillKey));
    _ticketRefreshTimeMax =
        static_cast<double>(refill) - GameData::Instance().pAbilityData().GetMineTicketReduceRate();
    _playTime_Max = static_cast<int32_t>(_101_global_value::Value1(kPlayTimeKey));
    _dayDamage = 0;
    SetLevel(_124_mine_level::GetItem(1));
    _playHp = _playHpMax = _playDamage = 0;
    _playWeaponDamages.fill(0);
    _rankingInfos.clear();
    _lastRanking = _myRanking = 0;
    _recvedRankingTime = 0;
    _isTakenRankingReward = false;
}

// Tickets refill on plain dt, while the run clock follows the game's time scale, so a sped-up
// fight uses up its time faster.
void MineData::Tick_Slow(double dt) {
    if (_ticket < _ticketMax) {
        _ticketRefreshTime -= dt;
        if (_ticketRefreshTime < 0) {
            ++_ticket;
            // Adding the period instead of assigning it keeps the overshoot: at -0.2 with a period
            // of 600 the next countdown starts at 599.8. One call grants at most one ticket.
            _ticketRefreshTime += _ticketRefreshTimeMax;
        }
    }
    if (_isPlay) {
        _playTime_Cur += dt * static_cast<double>(engine::Time::timeScale());
        if (_playTime_Cur > _playTime_Max) _playTime_Cur = _playTime_Max;
    }
}

double MineData::GetRemainTimeFullTicket() const {
    if (_ticket > _ticketMax) return 0;
    // The ticket in progress needs only its remaining time, each further one a full period. With 1
    // of 3 tickets, a period of 600 and 200 left, that is 1 * 600 + 200 = 800.
    return static_cast<double>(_ticketMax - _ticket - 1) * _ticketRefreshTimeMax + _ticketRefreshTime;
}

void MineData::UseTicket() {
    if (_ticket == 0) return;
    // A countdown starts only when leaving the full count; below it the running one goes on, so
    // spending another ticket loses no progress.
    if (_ticket == _ticketMax) _ticketRefreshTime = _ticketRefreshTimeMax;
    --_ticket;
}

void MineData::OnChangeDay() {
    _isAskMineInfo = false;
    _rankingInfos.clear();
    _isTakenRankingReward = true;
}

// Later hits and level changes touch only these play copies, so the stored level and HP stay as
// they were when the run began.
void MineData::OnStartStage() {
    _isPlay = true;
    _playTime_Cur = 0;
    _playLevel = _level;
    _playHp = _levelHp;
    _playHpMax = _levelHpMax;
    _playDamage = 0;
    _playWeaponDamages.fill(0);
}

// An equip index outside the slots is dropped before the total is touched, so the total and the
// slot values always grow together.
void MineData::AddPlayDamage(int32_t equipIndex, int64_t damage) {
    if (equipIndex < 0 || equipIndex >= static_cast<int32_t>(kSlots)) return;
    _playDamage = num::SaturatingAdd(_playDamage, damage);
    auto& slot = _playWeaponDamages[static_cast<size_t>(equipIndex)];
    slot = num::SaturatingAdd(slot, damage);
}

int64_t MineData::GetWeaponDamage(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(kSlots)) return 0;
    return _playWeaponDamages[static_cast<size_t>(index)];
}

// Rows are stored as received; the player's own damage is merged in by the next RefreshRank. The
// time kept is what remained of the day, not a time stamp.
void MineData::Init_Ranking(std::vector<MineRankingInfo> rows, int32_t lastRanking, int32_t myRanking) {
    _rankingInfos = std::move(rows);
    _lastRanking = lastRanking;
    _myRanking = myRanking;
    _recvedRankingTime = GameData::Instance().pRemainTimeOfToday();
}

MineRankingInfo MineData::PlayerRow(int32_t rank, const std::string& name) const {
    MineRankingInfo row;
    row._rank = rank;
    row._userName = name;
    row._damageDaily = _dayDamage;
    row._damageBest = _bestDamage;
    row._guildName = GameData::Instance().pGuildData().GetPlayerGuildName();
    return row;
}

// Finds the player's place by daily damage. With rows of 500, 300 and the player's old 100, a new
// 400 is inserted at rank 2, the 300 moves to rank 3 and the old row is erased.
void MineData::RefreshRank() {
    if (_rankingInfos.empty()) return;
    const std::string name = GameData::Instance().GetPlayerName();
    // Rows of one rank keep their list order.
    std::stable_sort(_rankingInfos.begin(), _rankingInfos.end(),
                     [](const MineRankingInfo& a, const MineRankingInfo& b) { return a._rank < b._rank; });
    for (size_t i = 0; i < _rankingInfos.size(); ++i) {
        MineRankingInfo& row = _rankingInfos[i];
        // Reaching the own row first means nobody above was beaten, so the rank stays and only the
        // damages are raised.
        if (row._userName == name) {
            row._damageBest = std::max(row._damageBest, _bestDamage);
            row._damageDaily = std::max(row._damageDaily, _dayDamage);
            break;
        }
        // A tie does not overtake: equal daily damage stays behind the row already there.
        if (_dayDamage > row._damageDaily) {
            _myRanking = row._rank;
            // The insert invalidates row, so its rank is read beforehand and the loop ends without
            // using it again.
            _rankingInfos.insert(_rankingInfos.begin() + static_cast<std::ptrdiff_t>(i),
                                 PlayerRow(row._rank, name));
            for (size_t j = i + 1; j < _rankingInfos.size(); ++j) {
                if (_rankingInfos[j]._userName == name) {
                    _rankingInfos.erase(_rankingInfos.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
                // Only rows between the new and the old place move down; those below the old row
                // keep their rank.
                _rankingInfos[j]._rank = num::SaturatingAdd(_rankingInfos[j]._rank, 1);
            }
            break;
        }
    }
    // A player who beat nobody and is not listed is added one rank below the last row, but only
    // while the list has room.
    if (_rankingInfos.size() >= kRankingRows) return;
    for (const MineRankingInfo& row : _rankingInfos)
        if (row._userName == name) return;
    const int32_t rank = num::SaturatingAdd(_rankingInfos.back()._rank, 1);
    _rankingInfos.push_back(PlayerRow(rank, name));
    _myRanking = rank;
}
