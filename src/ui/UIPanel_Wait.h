#pragma once
// The layer shown while a server request is in flight. Its spinner appears only when
// the wait lasts longer than 0.3 s of real time.
#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Animator;
}

class UIPanel_Wait : public UIPanel_Base {
public:
    static constexpr double kIconDelaySeconds = 0.3;

    bool Show() override;
    bool Hide(bool immediately = false) override;
    void ShowIcon();

    bool IsIconShown() const;
    bool IsIconPending() const { return _iconRoutine.IsRunning(); }

    engine::Ref<engine::SceneObject> _icon;
    engine::Ref<engine::Animator> _anim;

protected:
    void Awake() override;

private:
    engine::Routine ShowIconLater();
    bool _isShowIcon = false;
    engine::RoutineHandle _iconRoutine;
};

// The wait layer of the title and sign-in sequence.
class UIPanel_Wait_Login : public UIPanel_Base {
public:
    bool Show() override;

    engine::Ref<engine::Animator> _anim;

protected:
    void Awake() override;
};
