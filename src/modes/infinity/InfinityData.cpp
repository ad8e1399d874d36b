#include "modes/infinity/InfinityData.h"

#include "core/Handler.h"
#include "core/Msg.h"

namespace {
int32_t Int(const engine::json::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return it->is_number() ? it->get<int32_t>() : 0;
}
}  // namespace

void InfinityData::Init(const engine::json::Json& json, double remainTimeOfToday) {
    if (!json.is_object()) return;
    _ticket = Int(json, "ticket") + Int(json, "ticket_extra");
    _ticket_extra = Int(json, "ticket_extra");
    _ticket_max = Int(json, "ticket_max");
    _help_remain = Int(json, "help_remain");
    _is_chance_up = Int(json, "is_chance_up") != 0;
    _stage_day = Int(json, "stage_day");
    _stage_best = Int(json, "stage_best");
    _take_day_mission = Int(json, "take_day_mission");
    const int32_t day = Int(json, "cur_day");
    if (day != _cur_day) {
        _cur_day = day;
        _refreshTime = remainTimeOfToday + 60.0;
    } else {
        _refreshTime = 300.0;
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnInitInfinityInfo());
}
