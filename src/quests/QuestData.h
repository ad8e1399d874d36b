#pragma once
// The quests' periods and reset timers; the quest feature fills the quests themselves.
#include <cstdint>

class QuestData {
public:
    bool GetIsInit() const { return _isInit; }
    int32_t pDateDailyCrypto() const { return _dateDailyCrypto; }
    int32_t pDateWeeklyCrypto() const { return _dateWeeklyCrypto; }
    void RefreshDaily(int32_t token, int32_t passedSeconds) {
        _dateDailyCrypto = token;
        _remainDaily = 86400.0 - passedSeconds;
    }
    void RefreshWeekly(int32_t token, int32_t passedSeconds) {
        _dateWeeklyCrypto = token;
        _remainWeekly = 604800.0 - passedSeconds;
    }
    void Tick_Slow(double unscaleDeltaTime) {
        _remainDaily -= unscaleDeltaTime;
        _remainWeekly -= unscaleDeltaTime;
    }
    // Lifts the infinity-record achievements to the best infinity stage; the
    // achievements come with the quest feature.
    void CheckInfinityRecord() { ++_infinityRecordChecks; }

    bool _isInit = false;
    int32_t _dateDailyCrypto = 0, _dateWeeklyCrypto = 0;
    double _remainDaily = 0, _remainWeekly = 0;
    int32_t _infinityRecordChecks = 0;
};
