#pragma once
// The infinity mode's state: the server's daily info, the ranking, the partner of the
// coming run and the run's own counters (stages, stones, marbles, time, damage per slot).
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ReplyReader;
class InfinityPartnerInfo;

// One row of the infinity ranking.
class InfinityRankingInfo {
public:
    int32_t _rank = 0;
    std::string _guildName;
    std::string _userName;
    int32_t _playerLevel = 0;
    int32_t _stageBest = 0;
};

class InfinityData {
public:
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kPartnerFirstIndex = 6;
    static constexpr double kSameDayRetry = 300.0;
    static constexpr double kRefreshRetry = 3600.0;

    // No refresh until the player download brings the data.
    void Init() { _syncInfoTime = std::numeric_limits<double>::max(); }

    // The server's daily info (the player download's "infinity", "/get_infinity" and the
    // refreshed replies); absent keys read as 0, false or the empty text.
    struct Record {
        int32_t ticket = 0, ticket_extra = 0, ticket_max = 0, help_remain = 0;
        bool is_chance_up = false;
        int32_t stage_day = 0, stage_best = 0, take_day_mission = 0;
        std::string cur_day;
    };
    static Record Read(const ReplyReader& info);
    // Stores the record; a new server day arms the refresh at `remainTimeOfToday` + 60 s,
    // the same day 300 s ahead. Broadcasts Msg.OnInitInfinityInfo.
    void Init(const Record& r, double remainTimeOfToday);
    // The same with the game's remaining time of the day.
    void Init(const ReplyReader& info);

    // Whether the last daily info began a server day (or was the first one held): the
    // same day's info comes again every few minutes, and only a new day is news.
    bool pIsNewDay() const { return _isNewDay; }

    // Replaces the ranking; a row's absent keys read as 0 or the empty text.
    void Init_Ranking(const ReplyReader& rows, int32_t lastRanking, int32_t myRanking);
    void Init_Ranking(std::vector<InfinityRankingInfo> rows, int32_t lastRanking, int32_t myRanking,
                      double remainTimeOfToday);

    void InitPartner(const ReplyReader& partner);
    void ClearPartner() { _partner.reset(); }

    void OnGameStart();
    void OnGameEnd() { _isPlay = false; }

    void AddPlayDamage(bool isPartner, int32_t equipIndex, int64_t damage);
    int64_t GetWeaponDamage(bool isPartner, int32_t equipIndex) const;

    // `timeScale` is the game's current time scale; the stage clock follows it.
    void Tick_Slow(double dt, double timeScale);
    void Tick_Slow(double dt);

    // The stone list expects its open entry, which OnGameStart makes.
    void AddInfinityStone_Stage() { _infinityStone_stages.push_back(0); }
    void SetInfinityStone_LastStage(int32_t v) {
        if (!_infinityStone_stages.empty()) _infinityStone_stages.back() = v;
    }
    int32_t GetInfinityStone_LastStage() const {
        return _infinityStone_stages.empty() ? 0 : _infinityStone_stages.back();
    }
    const std::vector<int32_t>& GetInfinityStone_Stage() const { return _infinityStone_stages; }

    void SetTicket(int32_t v) { _ticket = v; }
    int32_t GetTicket() const { return _ticket; }
    void SetTicketMax(int32_t v) { _ticketMax = v; }
    int32_t GetTicketMax() const { return _ticketMax; }
    void SetTakeDayMission(int32_t v) { _takeDayMission = v; }
    int32_t GetTakeDayMission() const { return _takeDayMission; }
    void SetIsChanceUp(bool v) { _isChanceUp = v; }
    bool GetIsChanceUp() const { return _isChanceUp; }
    void SetHelpRemain(int32_t v) { _helpRemain = v; }
    int32_t GetHelpRemain() const { return _helpRemain; }
    void SetStage_Day(int32_t v) { _stage_day = v; }
    int32_t GetStage_Day() const { return _stage_day; }
    void SetStage_Best(int32_t v) { _stage_best = v; }
    int32_t GetStage_Best() const { return _stage_best; }
    int32_t GetLastRanking() const { return _lastRanking; }
    int32_t GetMyRanking() const { return _myRanking; }
    double GetSyncRankingTime() const { return _syncRankingTime; }
    void SetPlayCrypto(int32_t v) { _playCrypto = v; }
    int32_t GetPlayCrypto() const { return _playCrypto; }
    double GetPlayTime() const { return _playTime; }
    double GetPlayStageTime() const { return _playStageTime; }
    void SetPlayStageTime(float v) { _playStageTime = static_cast<double>(v); }
    void SetPlayStage(int32_t v) { _playStage = v; }
    int32_t GetPlayStage() const { return _playStage; }
    void SetInfinityStone_Droped(int32_t v) { _infinityStone_Droped = v; }
    int32_t GetInfinityStone_Droped() const { return _infinityStone_Droped; }
    void SetPlayInfinityMarble(int32_t v) { _playInfinityMarble = v; }
    int32_t GetPlayInfinityMarble() const { return _playInfinityMarble; }
    int64_t GetPlayDamage() const { return _playDamage; }
    bool pIsPlay() const { return _isPlay; }

    // None until the first "/get_infinity_ranking" reply.
    const std::optional<std::vector<InfinityRankingInfo>>& pRankingInfos() const { return _rankingInfos; }
    const std::shared_ptr<InfinityPartnerInfo>& pPartner() const { return _partner; }

    std::string _strInitedDate;
    bool _isNewDay = false;
    double _syncInfoTime = 0;
    int32_t _ticket = 0;
    int32_t _ticketMax = 0;
    int32_t _takeDayMission = 0;
    bool _isChanceUp = false;
    int32_t _helpRemain = 0;
    int32_t _stage_day = 0;
    int32_t _stage_best = 0;
    std::optional<std::vector<InfinityRankingInfo>> _rankingInfos;
    int32_t _lastRanking = 0;
    int32_t _myRanking = 0;
    double _syncRankingTime = 0;
    std::shared_ptr<InfinityPartnerInfo> _partner;
    int32_t _playCrypto = 0;
    bool _isPlay = false;
    double _playTime = 0;
    double _playStageTime = 0;
    int32_t _playStage = 0;
    int32_t _infinityStone_Droped = 0;
    std::vector<int32_t> _infinityStone_stages;
    int32_t _playInfinityMarble = 0;
    int64_t _playDamage = 0;
    std::array<int64_t, kSlots> _playMyDamages{};
    std::array<int64_t, kSlots> _playPartnersDamages{};
};
