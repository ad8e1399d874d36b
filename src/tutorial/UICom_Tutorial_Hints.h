#pragma once
// The step views of the guide-mission hints: plain pages shown and hidden as a whole, the
// finger mark of the merge hint's first page, the merge finger (between the two board
// weapons that can merge), the equip finger (the first ego weapon of the board to an equip
// slot), the skill marks and the mark pages of the reinforce hint, which choose their marks
// by the choice their state passes.
#include <array>
#include <cstdint>

#include "engine/routine/Routine.h"
#include "tutorial/MergePairSearch.h"
#include "tutorial/UICom_Tutorial_Main.h"

class WeaponInfo_Ego;
class UICom_Tutorial_HintHolder;

namespace tutorial_hint {

// Slot n of the equip bar holds a weapon that is not normal.
bool SlotHoldsEgo(const WeaponData& data, size_t slot);
// The choice a mark page of the reinforce hint was given; 0 without one.
int32_t ChoiceOf(const TutorialParams& parameters);
// Lays out the pages of a hint holder ("Mission_1_2" ...) and binds its views.
void BuildHolder(engine::SceneObject* holder, const char* name);
void BindHolder(UICom_Tutorial_HintHolder& holder);

}  // namespace tutorial_hint

// A page shown and hidden as a whole.
class UICom_Tutorial_HintPage : public UICom_Tutorial_StepView {
public:
    void Show(const TutorialParams& parameters) override;
};

// The finger mark that shows 1 s after the page does.
class UICom_Tutorial_Mission_1_4_Step_00 : public UICom_Tutorial_StepView {
public:
    void Show(const TutorialParams& parameters) override;
    engine::Ref<engine::SceneObject> _gbjFinger;

protected:
    void Awake() override;

private:
    engine::Routine CoShowFinger();
};

// Drags between the pair of `FindMergePair`; hides while the board is dragged and enters
// again afterwards.
class UICom_Tutorial_MergeFinger : public UICom_Tutorial_Main_FingerView {
public:
    void Show(const TutorialParams& parameters) override;
    MergePair GetWeapons() const;
    const MergePair& pPair() const { return _pair; }
    bool pIsDrag() const { return _isDrag; }

protected:
    void CheckWeapon() override;

private:
    engine::Routine CoUpdate_Finger_Enter();
    engine::Routine CoUpdate_FingerAnim();
    void Place(const std::shared_ptr<WeaponInfo>& weapon);

    MergePair _pair;
    bool _isDrag = false;
};

class UICom_Tutorial_Mission_1_4_Step_01 : public UICom_Tutorial_MergeFinger {};
class UICom_Tutorial_Mission_2_1_Step_00 : public UICom_Tutorial_MergeFinger {};
class UICom_Tutorial_Mission_2_7_Step_00 : public UICom_Tutorial_MergeFinger {};

// The finger of the equip lessons without their talk: from the first ego weapon of the
// board to the marker over an equip slot.
class UICom_Tutorial_EquipFinger : public UICom_Tutorial_Main_FingerView {
public:
    void Show(const TutorialParams& parameters) override;
    // The first board weapon that is not normal, when it is an ego weapon.
    std::shared_ptr<WeaponInfo_Ego> GetWeapon() const;

protected:
    void CheckWeapon() override;
};

class UICom_Tutorial_Mission_2_2_Step_00 : public UICom_Tutorial_EquipFinger {};
class UICom_Tutorial_Mission_2_3_Step_01 : public UICom_Tutorial_EquipFinger {};

// Marks over equip slots 0 and 1, on the first of them that holds an ego weapon.
class UICom_Tutorial_Mission_2_3_Step_00 : public UICom_Tutorial_StepView {
public:
    void Show(const TutorialParams& parameters) override;
    engine::Ref<engine::SceneObject> _gbjFinger_1, _gbjFinger_2;

protected:
    void Awake() override;
    void Update() override;

private:
    WeaponData* _weaponData = nullptr;
};

// The bob of a mark, restarted when the mark is shown anew.
class UICom_Tutorial_MarkMotion : public engine::Component {
public:
    void Restart();
    int32_t pRestarts() const { return _restarts; }

protected:
    void OnEnable() override;

private:
    void Play();

    engine::Vec2 _home{};
    bool _playing = false;
    int32_t _restarts = 0;
};

// A page of up to three marks, chosen by the state's choice on every call.
class UICom_Tutorial_HintMarks : public UICom_Tutorial_StepView {
public:
    void Show(const TutorialParams& parameters) override;
    engine::Ref<engine::SceneObject> _gbjFinger_1, _gbjFinger_2, _gbjFinger_3;

protected:
    void Awake() override;
    // Which of marks 1 to 3 a choice shows.
    virtual std::array<bool, 3> MarksOf(int32_t choice) const = 0;
    // A mark this choice shows that was hidden.
    virtual void OnNewlyShown(engine::SceneObject* mark, int32_t choice) {
        (void)mark;
        (void)choice;
    }
};

class UICom_Tutorial_Mission_2_8_Step_01 : public UICom_Tutorial_HintMarks {
protected:
    std::array<bool, 3> MarksOf(int32_t choice) const override;
    void OnNewlyShown(engine::SceneObject* mark, int32_t choice) override;
};
class UICom_Tutorial_Mission_2_8_Step_02 : public UICom_Tutorial_HintMarks {
protected:
    std::array<bool, 3> MarksOf(int32_t choice) const override;
};
class UICom_Tutorial_Mission_2_8_Step_03 : public UICom_Tutorial_HintMarks {
protected:
    std::array<bool, 3> MarksOf(int32_t choice) const override;
};
