#pragma once
// The completion checkers of the guide missions, one class a mission key (named after its
// class and task). A checker tests the game when attached, then listens to the bus or looks
// every frame; once its task is done it sets the progress, reports the mission, shows the
// mission-complete notice and goes. Rewards are taken in the mission window.
#include <cstdint>
#include <memory>

#include "core/Handler.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "quests/MissionData.h"
#include "ui/EUIPanelType.h"

class GameData;
class AbilityData;
class WeaponData;
class WeaponInfo;
class MineData;
class MazeData;
class TutorialData;

// The plain checker (the class-complete missions and mission 2): it completes nothing of
// its own; the others derive from it.
class MissionClearChecker : public engine::Component {
public:
    // The attach test: true while the checker goes on watching.
    virtual bool Init(const MissionData::ItemPtr& item);
    const MissionData::ItemPtr& pMissionItem() const { return _missionItem; }
    // The checker of a key on `object`, unless one of its class is there; none for a key
    // without one.
    static MissionClearChecker* Attach(engine::SceneObject& object, int32_t key);

    // Panels under which the mission-complete notice waits.
    static bool IsNoticeBlocked();

protected:
    void Awake() override;
    void Update() override;

    // Every-frame tests: run once by the subclass's Init, then every frame while watching.
    virtual void FrameTest() {}
    void WatchEveryFrame() {
        _everyFrame = true;
        FrameTest();
    }

    void Finish(int32_t progress, bool balloon = false);
    void FinishAfterPanel(EUIPanelType panel, int32_t progress);
    void FinishByNotice();
    void StartNotice();
    // Sets the progress and reports it.
    void Report(int32_t progress);
    bool IsDoneOrTaken() const { return _missionItem->pIsComplete() || _missionItem->_isTakeReward; }
    void Done() {
        _everyFrame = false;
        _finished = true;
    }

    // Board and equipped weapons.
    template <class F>
    bool AnyWeapon(F&& test) const;
    int32_t CountNotNormal() const;
    static bool IsNormal(const WeaponInfo& weapon);
    static void ShowPanel(EUIPanelType type);
    static bool IsShown(EUIPanelType type);

    GameData* _gameData = nullptr;
    AbilityData* _abilityData = nullptr;
    WeaponData* _weaponData = nullptr;
    MineData* _mineData = nullptr;
    MazeData* _mazeData = nullptr;
    TutorialData* _tutorialData = nullptr;
    MissionData::ItemPtr _missionItem;
    bool _everyFrame = false;
    bool _finished = false;

private:
    engine::Routine CoNotice();
    engine::Routine CoAfterPanel(EUIPanelType panel, int32_t progress);
};

// A checker that listens to the bus; it leaves the bus when it goes.
class MissionClearChecker_Listening : public MissionClearChecker, public ObserverSystem::Listener {
protected:
    void Listen(ObserverSystem::EType type) { ObserverSystem::Handler::RegListner(this, type); }
    void OnDestroy() override { ObserverSystem::Handler::RemoveListner(this); }
};

// A checker that looks every frame (after its own preparation at attach).
class MissionClearChecker_EveryFrame : public MissionClearChecker {
public:
    bool Init(const MissionData::ItemPtr& item) override;

protected:
    virtual void Prepare() {}
};

// 3: a laboratory research at its level.
class MissionClearChecker_1_2 : public MissionClearChecker_EveryFrame {
public:
    int32_t _labTableKey = 0;

protected:
    void Prepare() override;
    void FrameTest() override;
};

// 4: make x2 on.
class MissionClearChecker_1_3 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 5, 7, 8: a weapon of an index (or any ego weapon), held or merged.
class MissionClearChecker_MergeIndex : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

protected:
    explicit MissionClearChecker_MergeIndex(int32_t index) : _index(index) {}

private:
    int32_t _index;
};
class MissionClearChecker_1_4 : public MissionClearChecker_MergeIndex {
public:
    MissionClearChecker_1_4() : MissionClearChecker_MergeIndex(3) {}
};
class MissionClearChecker_1_6 : public MissionClearChecker_MergeIndex {
public:
    MissionClearChecker_1_6() : MissionClearChecker_MergeIndex(5) {}
};
class MissionClearChecker_1_7 : public MissionClearChecker_MergeIndex {
public:
    MissionClearChecker_1_7() : MissionClearChecker_MergeIndex(9) {}
};

// 6: the second equip slot open.
class MissionClearChecker_1_5 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

// 9: auto merge on.
class MissionClearChecker_1_8 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 11: an ego weapon owned (a merge makes one).
class MissionClearChecker_2_1 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

// 12: an ego weapon equipped.
class MissionClearChecker_2_2 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

// 13: an active skill used (the heroes' cool times start at 0).
class MissionClearChecker_2_3 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

// 14: game speed-up on.
class MissionClearChecker_2_4 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 15: an ego weapon's gold level.
class MissionClearChecker_2_5 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 16: the weapon detail screen shown.
class MissionClearChecker_2_6 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 17: three ego weapons owned.
class MissionClearChecker_2_7 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

private:
    bool Count();
};

// 18: an ego weapon reinforced.
class MissionClearChecker_2_8 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 20: a rebirth.
class MissionClearChecker_3_1 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

// 21: an ego weapon's soul level.
class MissionClearChecker_3_2 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 22: the soul passives of the weapon detail screen shown.
class MissionClearChecker_3_3 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};

// 24: an exhibition weapon taken.
class MissionClearChecker_4_1 : public MissionClearChecker_Listening {
public:
    bool Init(const MissionData::ItemPtr& item) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

// 25 and 26: a mine run (a maze stage) played; done at once when one was before.
class MissionClearChecker_ResultWatch : public MissionClearChecker {
public:
    bool Init(const MissionData::ItemPtr& item) override;

protected:
    explicit MissionClearChecker_ResultWatch(EUIPanelType result) : _result(result) {}
    virtual bool PlayedBefore() const = 0;

private:
    engine::Routine CoWatch();
    EUIPanelType _result;
};
class MissionClearChecker_4_2 : public MissionClearChecker_ResultWatch {
public:
    MissionClearChecker_4_2() : MissionClearChecker_ResultWatch(EUIPanelType::Mine_Result) {}

protected:
    bool PlayedBefore() const override;
};
class MissionClearChecker_4_3 : public MissionClearChecker_ResultWatch {
public:
    MissionClearChecker_4_3() : MissionClearChecker_ResultWatch(EUIPanelType::Maze_Stage_Result) {}

protected:
    bool PlayedBefore() const override;
};

// 27: the relic track of the tutorial finished.
class MissionClearChecker_4_4 : public MissionClearChecker_EveryFrame {
protected:
    void FrameTest() override;
};
