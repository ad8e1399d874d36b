#include "modes/mine/MineData.h"

#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "net/ReplyReader.h"
#include "tables/_104_enemy.h"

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

int64_t MineData::LevelHpMax(const _124_mine_level::Values& level) {
    const int64_t l = level._key < 1 ? 1 : level._key;
    int64_t h = std::numeric_limits<int64_t>::max();
    if (const auto* enemy = _104_enemy::GetItem(level._enemy))
        h = engine::num::WrapAdd<int64_t>(enemy->_hp, engine::num::WrapMul<int64_t>(enemy->_hp_ratio, l - 1));
    return h / l * l;
}

void MineData::Init(const Record& r, int32_t curTicketRefreshTime) {
    _dayCrypto = r.cur_day_crypto;
    _ticket = r.ticket;
    _ticketMax = r.ticket_max;
    _ticketRefreshTime = static_cast<double>(r.ticket_refresh_time_cycle) - curTicketRefreshTime;
    _ticketRefreshTimeMax = r.ticket_refresh_time_cycle;

    const int32_t key = r.mine_data_key == 0 ? 1 : r.mine_data_key;
    if (const auto* level = _124_mine_level::GetItem(key))
        SetLevel(level);
    else
        engine::log::Error("_124_mine_level not found, key = " + std::to_string(key));
    _levelHp = r.mine_hp == 0 ? _levelHpMax : r.mine_hp;
    _bestDamage = r.damage_best;
    _dayDamage = r.damage_day;
    _crypto = r.crypto;
    _isAskMineInfo = true;
}
