#pragma once
// The infinity mode's tickets, day and best stages, and the timer of its next refresh.
#include <cstdint>
#include <limits>

#include "engine/data/Json.h"

class InfinityData {
public:
    // No refresh until the player download brings the data.
    void Init() { _refreshTime = std::numeric_limits<double>::max(); }
    // Reads the server's record; `remainTimeOfToday` arms the refresh on a new day.
    void Init(const engine::json::Json& json, double remainTimeOfToday);
    void Tick_Slow(double dt) {
        if (_refreshTime == std::numeric_limits<double>::max()) return;
        _refreshTime -= dt;
        if (_refreshTime < 0) _refreshTime = 300.0;
    }
    int32_t GetInfinityStone_Droped() const { return _stoneDroped; }
    int32_t GetPlayInfinityMarble() const { return _marblePlayed; }

    int32_t _ticket = 0, _ticket_extra = 0, _ticket_max = 0, _help_remain = 0;
    bool _is_chance_up = false;
    int32_t _stage_day = 0, _stage_best = 0, _take_day_mission = 0, _cur_day = 0;
    double _refreshTime = std::numeric_limits<double>::max();
    int32_t _stoneDroped = 0, _marblePlayed = 0;
};
