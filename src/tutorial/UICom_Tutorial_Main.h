#pragma once
// The main track's holder and its nine step views: a dim, a talking portrait with a talk
// box, a control lock while the talk enters, the talk-done marker, and on the drag
// lessons a finger that shows the drag. Views present; the step states decide.
#include <functional>
#include <memory>
#include <optional>

#include "engine/routine/Routine.h"
#include "tutorial/UICom_Tutorial_Holders.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

class WeaponData;
class WeaponInfo;
class UICom_Tutorial_Main_Step_04;

// The elements every main view may have; each finds those its layout carries.
class UICom_Tutorial_Main_View : public UICom_Tutorial_StepView {
public:
    void OnBtnClick();

    engine::Ref<engine::CanvasGroup> _csDim;
    engine::Ref<engine::Image> _imgNpc;
    engine::Ref<engine::CanvasGroup> _csTalk;
    engine::Ref<engine::RectTransform> _rtTalk;
    engine::Ref<engine::Text> _textTalk;
    engine::Ref<engine::SceneObject> _gbjTalkDone;
    engine::Ref<engine::SceneObject> _gbjControlLock;
    engine::Ref<engine::CanvasGroup> _cs;
    std::function<void()> _onClick;

protected:
    void Awake() override;
    // A tap: the button sound, then the page turn or the callback.
    virtual void OnTap();

    // Callback (may be absent) and entry kind, as the states pass them.
    static std::function<void()> CallbackAt(const TutorialParams& p, size_t i);
    static int32_t KindAt(const TutorialParams& p, size_t i);

    void SetLock(bool locked);
    void PrepareType1(bool withLock);
    // Portrait, talk box and its slide from (0, 30), together after `delay`.
    void TalkEntrance(float delay = 0);
    void SlideTalk(float delay);
    // Dim, portrait and talk box at once; the talk box slides in after `slideDelay`, or
    // stands at rest without one.
    void Appear(std::optional<float> slideDelay);
    void ShortEntry();
};

// The finger of the drag lessons: from the first board weapon to a target.
class UICom_Tutorial_Main_FingerView : public UICom_Tutorial_Main_View {
public:
    void Show(const TutorialParams& parameters) override;
    // (x + 20, y - (m - 150)) of the weapon's board place; (0, 0) without one.
    static engine::Vec2 GetFingerPos(const WeaponInfo* weapon);
    bool pIsPressed() const { return _pressed; }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }

    engine::Ref<engine::Image> _imgFinger;
    engine::Ref<engine::RectTransform> _rtFinger;
    engine::Ref<engine::RectTransform> _rtFinger_Target;
    std::shared_ptr<const engine::Sprite> _sprFinger_1, _sprFinger_2;
    engine::Vec2 _fingerTargetPos{};

protected:
    void Awake() override;
    void Update() override;
    void SetPose(bool pressed);
    void FingerAlpha(float a);
    // Lays the finger's area over the merge board, so finger places are board places, and
    // the target over the first equip slot.
    void FollowBoard();
    virtual void CheckWeapon();
    engine::Routine CoUpdate_Dim(int32_t kind);
    engine::Routine CoUpdate_Finger_Enter();
    engine::Routine CoUpdate_Finger_1();
    engine::Routine CoUpdate_Finger_2();
    engine::Routine CoUpdate_FingerAnim();

    WeaponData* _weaponData = nullptr;
    std::shared_ptr<WeaponInfo> _weapon;
    bool _pressed = false;
    // The merged weapon's view keeps a visible finger visible when the weapon changes.
    bool _fadeFingerOnEnter = true;
};

class UICom_Tutorial_Main : public UICom_Tutorial_TrackHolder {
public:
    UICom_Tutorial_Main() { _delayedSteps = {0, 3, 7, 8}; }
    UICom_Tutorial_Main_Step_04* pStep_04() const;
};

class UICom_Tutorial_Main_Step_00 : public UICom_Tutorial_Main_View {
public:
    void Show(const TutorialParams& parameters) override;

private:
    engine::Routine CoUpdate_Type1();
    engine::Routine CoUpdate_Type2();
};

class UICom_Tutorial_Main_Step_01 : public UICom_Tutorial_Main_View {
public:
    void Show(const TutorialParams& parameters) override;
};

class UICom_Tutorial_Main_Step_02 : public UICom_Tutorial_Main_FingerView {};

// Timeline B of the talk views of steps 3 and 7.
class UICom_Tutorial_Main_TalkB : public UICom_Tutorial_Main_View {
public:
    void Show(const TutorialParams& parameters) override;

protected:
    engine::Routine CoUpdate_Type1();
    engine::Routine CoUpdate_Type2();
};

class UICom_Tutorial_Main_Step_03 : public UICom_Tutorial_Main_TalkB {
public:
    void Show(const TutorialParams& parameters) override;
    int32_t _step = 0;

protected:
    void OnTap() override;
};

class UICom_Tutorial_Main_Step_04 : public UICom_Tutorial_Main_View {
public:
    void Show(const TutorialParams& parameters) override;
    void Show_OneMore();
    engine::Ref<engine::SceneObject> _gbjOneMore;

protected:
    void Awake() override;
};

// The merge lesson: the finger drags the first board weapon onto the second, and the
// board weapons are pulled into the finger's reach.
class UICom_Tutorial_Main_Step_05 : public UICom_Tutorial_Main_FingerView {
public:
    void Show(const TutorialParams& parameters) override;
    engine::Ref<engine::RectTransform> _rtDim, _rtDim_Start;
    // Pulls every board weapon into the pointing box, announcing each move.
    void PullWeapons();

protected:
    void Update() override {}
    void CheckWeapon() override {}
    engine::Routine CoUpdate_Dim_Type1();
    engine::Routine CoUpdate_Dim_Type2();
    engine::Routine CoUpdate_Finger_Enter5();
    engine::Routine CoUpdate_Finger_1_5();
    engine::Routine CoUpdate_Finger_2_5();
    engine::Routine CoUpdate_FingerAnim5();
};

class UICom_Tutorial_Main_Step_06 : public UICom_Tutorial_Main_FingerView {
public:
    UICom_Tutorial_Main_Step_06() { _fadeFingerOnEnter = false; }
};

class UICom_Tutorial_Main_Step_07 : public UICom_Tutorial_Main_TalkB {};

class UICom_Tutorial_Main_Step_08 : public UICom_Tutorial_Main_View {
public:
    void Show(const TutorialParams& parameters) override;

private:
    engine::Routine CoUpdate_Type1();
    engine::Routine CoUpdate_Type2();
};
