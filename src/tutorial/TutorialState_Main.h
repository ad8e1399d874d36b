#pragma once
// The main track: greeting, the first weapon made and equipped, two more made and merged,
// the merged one equipped, the guide missions. Stored after every step from step 01 on.
#include "tutorial/TutorialState.h"

class WeaponData;
class UICom_Tutorial_Main;

// What the nine steps share: the weapon model, the main holder and the store of type 0.
class TutorialState_Main : public TutorialState {
protected:
    void OnInited() override;
    // The counter matches this step; otherwise back to Idle (and false).
    bool Matches(int32_t step);
    // The overlay shown and the main holder's view of `step`.
    UICom_Tutorial_Main* ShowView(int32_t step, const FSMParams& parameters);
    // Stores `value`; on success the complete event for `eventStep` and `next`.
    void Store(int32_t value, const char* eventStep, ETutorialState next, bool waitFrame = false,
               std::vector<int32_t> unlockContents = {});
    std::function<void()> ClickCallback();
    virtual void OnBtnClick() {}
    size_t BoardCount() const;

    WeaponData* _weaponData = nullptr;
};

class TutorialState_Main_Step_00 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnBtnClick() override;
};

class TutorialState_Main_Step_01 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

class TutorialState_Main_Step_02 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

class TutorialState_Main_Step_03 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnBtnClick() override;
};

class TutorialState_Main_Step_04 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

class TutorialState_Main_Step_05 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

class TutorialState_Main_Step_06 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
};

class TutorialState_Main_Step_07 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;
    void OnBtnClick() override;
};

class TutorialState_Main_Step_08 : public TutorialState_Main {
public:
    void Enter(const FSMParams& parameters) override;

private:
    engine::Routine CoUpdate();
};
