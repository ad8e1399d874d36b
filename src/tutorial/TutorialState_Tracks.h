#pragma once
// The ego, exhibition, mine, maze and relic tracks: explained once, the first time the
// player reaches each feature, and stored only as finished.
#include "quests/MissionData.h"
#include "tutorial/TutorialState.h"

class UICom_Tutorial_TrackHolder;

// What a feature track's steps share: its holder, its pages and its closing store.
class TutorialState_Track : public TutorialState {
public:
    void Exit() override;

protected:
    virtual UICom_Tutorial_TrackHolder* Holder(UIPanel_Tutorial& panel) const = 0;
    // The overlay shown and page `step`, with the tap handed to OnBtnClick unless `tapless`.
    void ShowPage(int32_t step, bool tapless = false);
    // Moves on within the track: the pages stay for the next step to replace.
    void Advance(ETutorialState next, const FSMParams& parameters = {});
    // The counter matches `step`, or the machine is back in Idle.
    bool Matches(int32_t counter, int32_t step);
    // Stores the track as finished (-1, nothing unlocked), then hides the overlay and goes on.
    void Finish(int32_t type, ETutorialState next, FSMParams parameters = {});
    virtual void OnBtnClick() {}

private:
    bool _keepPages = false;
};

class TutorialState_Ego : public TutorialState_Track {
protected:
    UICom_Tutorial_TrackHolder* Holder(UIPanel_Tutorial& panel) const override;
    bool Matches(int32_t step);
};

class TutorialState_Ego_Step_00 : public TutorialState_Ego {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Ego_Step_01 : public TutorialState_Ego {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Ego_Step_02 : public TutorialState_Ego {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

// A track a guide-mission hint can hand over to: it carries the hint's mission item from
// step to step and, once stored, gives it back to the hint's later state.
class TutorialState_HandedTrack : public TutorialState_Track {
public:
    const MissionData::ItemPtr& pMissionItem() const { return _missionItem; }

protected:
    // Keeps the first parameter as the mission item (none without one).
    void TakeItem(const FSMParams& parameters);
    void AdvanceWithItem(ETutorialState next);
    // Stored: back to `hint` with the item, or to Idle without one.
    void FinishTo(int32_t type, ETutorialState hint);

    MissionData::ItemPtr _missionItem;
};

class TutorialState_Exhibition_Step_00 : public TutorialState_HandedTrack {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    UICom_Tutorial_TrackHolder* Holder(UIPanel_Tutorial& panel) const override;
    void OnBtnClick() override;
};

class TutorialState_Mine : public TutorialState_HandedTrack {
protected:
    UICom_Tutorial_TrackHolder* Holder(UIPanel_Tutorial& panel) const override;
};

class TutorialState_Mine_Step_00 : public TutorialState_Mine {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Mine_Step_01 : public TutorialState_Mine {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Mine_Step_02 : public TutorialState_Mine {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Maze : public TutorialState_HandedTrack {
protected:
    UICom_Tutorial_TrackHolder* Holder(UIPanel_Tutorial& panel) const override;
};

class TutorialState_Maze_Step_00 : public TutorialState_Maze {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

// Its page's own button only turns the page: the in-maze screen shown moves the track on,
// however long that takes.
class TutorialState_Maze_Step_01 : public TutorialState_Maze {
public:
    void Enter(const FSMParams& parameters) override;
    void LateTick() override;
};

class TutorialState_Maze_Step_02 : public TutorialState_Maze {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Relic : public TutorialState_Track {
protected:
    UICom_Tutorial_TrackHolder* Holder(UIPanel_Tutorial& panel) const override;
};

class TutorialState_Relic_Step_00 : public TutorialState_Relic {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Relic_Step_01 : public TutorialState_Relic {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

// No button: the page stays until a relic's detail opens, however long that takes.
class TutorialState_Relic_Step_02 : public TutorialState_Relic {
public:
    void Enter(const FSMParams& parameters) override;
    void LateTick() override;
};

class TutorialState_Relic_Step_03 : public TutorialState_Relic {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};

class TutorialState_Relic_Step_04 : public TutorialState_Relic {
public:
    void Enter(const FSMParams& parameters) override;

protected:
    void OnBtnClick() override;
};
