#pragma once
// Watches the open guide missions while the player has not graduated: one completion
// checker a mission on the manager's own object, and the beginner weapon maker beside
// them. It goes, with all of them, within a second of the graduation.
#include <cstdint>
#include <map>

#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "quests/MissionData.h"

class MissionManager : public Singleton<MissionManager> {
public:
    // Attaches the checker of a mission that has just opened, unless one of its class is there.
    void OnMissionOpend(const MissionData::ItemPtr& item);

    // A checker's report of its finished mission. A refusal puts `before` back and attaches
    // the checker again; any other failure sends the report again. Either waits 5 s first,
    // doubling up to 5 min a mission, so a state the server disagrees with cannot spin.
    static void ReportComplete(const MissionData::ItemPtr& item, int32_t before);
    // The statuses with which the server refuses a report (the mission not open, not done).
    static constexpr int32_t kCompleteRefused = -134001001;
    static constexpr double kRetryFirstSeconds = 5.0;
    static constexpr double kRetryMostSeconds = 300.0;

    engine::SceneObject* pGbj() const { return _gbj; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine GraduationWatch();
    engine::Routine Retry(MissionData::ItemPtr item, int32_t before, bool refused, double wait);
    void Answered(const MissionData::ItemPtr& item, int32_t before, int32_t status);

    engine::SceneObject* _gbj = nullptr;
    MissionData* _missionData = nullptr;
    std::map<int32_t, double> _retryDelay;  // the next wait of a mission whose report failed
};
