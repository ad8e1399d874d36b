/*
 * Turns server replies into the infinity mode's state and keeps the counters of a run. A daily
 * record passes through Read into Init, which stores it, sets the countdown to the next refresh
 * and broadcasts the change; the ranking takes a similar path without a broadcast. OnGameStart
 * resets the run's counters, after which AddPlayDamage and Tick_Slow fill them. Tick_Slow also
 * runs both refresh countdowns, whether or not a run is on, and asks the server again when one
 * drops below zero.
 */
#include "modes/infinity/InfinityData.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "state/GameData.h"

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
    // The two ticket counts are held as one sum, so 3 and 2 give 5, while the maximum is stored as
    // sent; the sum can therefore exceed it.
    _ticket = engine::num::WrapAdd(r.ticket, r.ticket_extra);
    _ticketMax = r.ticket_max;
    _helpRemain = r.help_remain;
    _isChanceUp = r.is_chance_up;
    _stage_day = r.stage_day;
    _stage_best = r.stage_best;
    _takeDayMission = r.take_day_mission;
    // Must be compared before the stored date is overwritten below, or no day would ever count as
    // new.
    _isNewDay = r.cur_day != _strInitedDate;
    if (_isNewDay) {
        _syncInfoTime = remainTimeOfToday + 60.0;
        _strInitedDate = r.cur_day;
    } else {
        _syncInfoTime = kSameDayRetry;
    }
    // Sent last, so that listeners reading this object find the whole new record.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnInitInfinityInfo());
}

void InfinityData::Init(const ReplyReader& info) {
    Init(Read(info), GameData::Instance().pRemainTimeOfToday());
}

void InfinityData::Init_Ranking(const ReplyReader& reply, int32_t lastRanking, int32_t myRanking) {
    auto rows = reply.Items("rankInfos", [](const ReplyReader& row) {
        InfinityRankingInfo info;
        info._rank = row.Get<int32_t>("ranking", 0);
        info._userName = row.Text("player_name", "");
        info._playerLevel = row.Get<int32_t>("player_level", 0);
        info._stageBest = row.Get<int32_t>("stage_best", 0);
        info._guildName = row.Text("guild_name", "");
        return info;
    });
    Init_Ranking(std::move(rows), lastRanking, myRanking, GameData::Instance().pRemainTimeOfToday());
}

void InfinityData::Init_Ranking(std::vector<InfinityRankingInfo> rows, int32_t lastRanking, int32_t myRanking,
                                double remainTimeOfToday) {
    // Filling the optional, even with an empty list, is what lets Tick_Slow start counting down to
    // ranking refreshes.
    _rankingInfos = std::move(rows);
    _lastRanking = lastRanking;
    _myRanking = myRanking;
    // Hours left plus 600 seconds, as the mode has always timed it.
    _syncRankingTime = remainTimeOfToday / 3600.0 + 600.0;
}

void InfinityData::InitPartner(const ReplyReader& partner) {
    _partner = std::make_shared<InfinityPartnerInfo>(partner);
}

void InfinityData::OnGameStart() {
    _isPlay = true;
    _playStage = 1;
    _infinityStone_Droped = 0;
    // Leaves one open entry for stage 1, which SetInfinityStone_LastStage needs to have something
    // to write to.
    _infinityStone_stages.assign(1, 0);
    _playInfinityMarble = 0;
    _playTime = 0;
    _playStageTime = 0;
    _playDamage = 0;
    _playMyDamages.fill(0);
    _playPartnersDamages.fill(0);
}

namespace {

// Partner heroes are numbered from 6, so partner index 8 becomes slot 2; a partner index below 6
// turns negative and fails InRange.
int32_t SlotOf(bool isPartner, int32_t equipIndex) {
    return isPartner ? equipIndex - InfinityData::kPartnerFirstIndex : equipIndex;
}

bool InRange(int32_t slot) {
    return slot >= 0 && slot < InfinityData::kSlots;
}

}  // namespace

void InfinityData::AddPlayDamage(bool isPartner, int32_t equipIndex, int64_t damage) {
    const int32_t slot = SlotOf(isPartner, equipIndex);
    // A hit outside the slots is left out of the total as well as the per-slot counts.
    if (!InRange(slot)) return;
    _playDamage = engine::num::SaturatingAdd(_playDamage, damage);
    auto& side = isPartner ? _playPartnersDamages : _playMyDamages;
    side[static_cast<size_t>(slot)] = engine::num::SaturatingAdd(side[static_cast<size_t>(slot)], damage);
}

int64_t InfinityData::GetWeaponDamage(bool isPartner, int32_t equipIndex) const {
    const int32_t slot = SlotOf(isPartner, equipIndex);
    if (!InRange(slot)) return 0;
    return (isPartner ? _playPartnersDamages : _playMyDamages)[static_cast<size_t>(slot)];
}

void InfinityData::Tick_Slow(double dt) {
    Tick_Slow(dt, static_cast<double>(engine::Time::timeScale()));
}

void InfinityData::Tick_Slow(double dt, double timeScale) {
    if (_isPlay) {
        _playTime += dt;
        // Only the stage clock is scaled: a dt of 0.5 at time scale 2 adds 0.5 to the run and 1.0
        // to the stage.
        _playStageTime += dt * timeScale;
    }
    _syncInfoTime -= dt;
    if (_syncInfoTime < 0) {
        if (WebClient* web = WebClient::Instance()) web->GetInfinity(nullptr);
        // Adding instead of assigning carries the overshoot along: -0.5 becomes 3599.5.
        _syncInfoTime += kRefreshRetry;
    }
    if (!_rankingInfos) return;
    _syncRankingTime -= dt;
    if (_syncRankingTime < 0) {
        if (WebClient* web = WebClient::Instance()) web->GetInfinityRanking(nullptr);
        _syncRankingTime += kRefreshRetry;
    }
}
