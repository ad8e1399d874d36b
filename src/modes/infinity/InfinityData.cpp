#include "modes/infinity/InfinityData.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Num.h"
#include "net/ReplyReader.h"

InfinityData::Record InfinityData::Read(const ReplyReader& info) {
    Record r;
    r.ticket = info.Get<int32_t>("ticket", 0);
    r.ticket_extra = info.Get<int32_t>("ticket_extra", 0);
    r.ticket_max = info.Get<int32_t>("ticket_max", 0);
    r.help_remain = info.Get<int32_t>("help_remain", 0);
    r.is_chance_up = info.Flag("is_chance_up", false);
    r.stage_day = info.Get<int32_t>("stage_day", 0);
    r.stage_best = info.Get<int32_t>("stage_best", 0);
    r.take_day_mission = info.Get<int32_t>("take_day_mission", 0);
    r.cur_day = info.Get("cur_day", "");
    return r;
}

void InfinityData::Init(const Record& r, double remainTimeOfToday) {
    _ticket = engine::num::WrapAdd(r.ticket, r.ticket_extra);
    _ticket_extra = r.ticket_extra;
    _ticket_max = r.ticket_max;
    _help_remain = r.help_remain;
    _is_chance_up = r.is_chance_up;
    _stage_day = r.stage_day;
    _stage_best = r.stage_best;
    _take_day_mission = r.take_day_mission;
    if (r.cur_day != _strInitedDate) {
        _strInitedDate = r.cur_day;
        _refreshTime = remainTimeOfToday + 60.0;
    } else {
        _refreshTime = 300.0;
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnInitInfinityInfo());
}
