#pragma once
// The mine state the account keeps: tickets, the ranking and its reward flag.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine::bson {
class Document;
}

class MineData {
public:
    struct MineRankingInfo {
        std::string userName;
    };
    static constexpr int32_t kDefaultTicketMax = 5;
    static constexpr double kDefaultRefillSeconds = 3600.0;

    void Init() {
        _ticket = kDefaultTicketMax;
        _ticketMax = kDefaultTicketMax;
        _ticketRefillTime = kDefaultRefillSeconds;
        _level = 1;
        _isRecvInfo = false;
    }
    void Tick_Slow(double dt) {
        if (_ticket >= _ticketMax) return;
        _ticketRefillTime -= dt;
        while (_ticketRefillTime <= 0 && _ticket < _ticketMax) {
            ++_ticket;
            _ticketRefillTime += kDefaultRefillSeconds;
        }
    }
    void OnChangeDay() {
        _isRecvInfo = false;
        _rankingInfos.clear();
        _isTakenRankingReward = true;
    }
    void OnPassedTime(int32_t) {}
    void Save(engine::bson::Document&) const {}
    engine::Status Load(const engine::bson::Document&, int32_t) { return engine::Ok{}; }

    bool pIsTakenRankingReward() const { return _isTakenRankingReward; }
    void pIsTakenRankingReward(bool taken) { _isTakenRankingReward = taken; }
    int64_t pBestDamage() const { return _bestDamage; }
    std::vector<MineRankingInfo>& pRankingInfos() { return _rankingInfos; }

    int32_t _ticket = kDefaultTicketMax;
    int32_t _ticketMax = kDefaultTicketMax;
    double _ticketRefillTime = kDefaultRefillSeconds;
    int32_t _level = 1;
    bool _isRecvInfo = false;

private:
    bool _isTakenRankingReward = false;
    int64_t _bestDamage = 0;
    std::vector<MineRankingInfo> _rankingInfos;
};
