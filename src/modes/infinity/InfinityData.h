#pragma once
// The infinity mode's tickets, day and best stages, and the timer of its next refresh.
#include <cstdint>
#include <limits>
#include <memory>

#include <optional>
#include <string>
#include <vector>

class ReplyReader;
class OtherPlayerInfo;

class InfinityData {
public:
    // No refresh until the player download brings the data.
    void Init() {
        _refreshTime = std::numeric_limits<double>::max();
        _rankingInfos.reset();
    }
    // The server's daily info (the player download's "infinity", later "/get_infinity");
    // absent keys read as 0, false or the empty text.
    struct Record {
        int32_t ticket = 0, ticket_extra = 0, ticket_max = 0, help_remain = 0;
        bool is_chance_up = false;
        int32_t stage_day = 0, stage_best = 0, take_day_mission = 0;
        std::string cur_day;
    };
    static Record Read(const ReplyReader& info);
    // Stores the record; a new server day arms the refresh at `remainTimeOfToday` + 60 s.
    void Init(const Record& r, double remainTimeOfToday);
    void Tick_Slow(double dt) {
        if (_refreshTime == std::numeric_limits<double>::max()) return;
        _refreshTime -= dt;
        if (_refreshTime < 0) _refreshTime = 300.0;
    }
    int32_t GetInfinityStone_Droped() const { return _stoneDroped; }
    int32_t GetPlayInfinityMarble() const { return _marblePlayed; }

    int32_t _ticket = 0, _ticket_extra = 0, _ticket_max = 0, _help_remain = 0;
    bool _is_chance_up = false;
    int32_t _stage_day = 0, _stage_best = 0, _take_day_mission = 0;
    std::string _strInitedDate;  // the server day of the last load
    double _refreshTime = std::numeric_limits<double>::max();
    int32_t _stoneDroped = 0, _marblePlayed = 0;
    // The co-op partner's snapshot; none until the infinity mode finds a partner.
    std::shared_ptr<OtherPlayerInfo> _partner;
    // One row of the infinity ranking; the lobby that shows more of it comes with the mode.
    struct RankingInfo {
        int32_t rank = 0;
        std::string name;
    };
    // None until the first "/get_infinity_ranking" reply.
    const std::optional<std::vector<RankingInfo>>& pRankingInfos() const { return _rankingInfos; }
    void pRankingInfos(std::vector<RankingInfo> rows) { _rankingInfos = std::move(rows); }
    std::optional<std::vector<RankingInfo>> _rankingInfos;
    const std::shared_ptr<OtherPlayerInfo>& pPartner() const { return _partner; }
};
