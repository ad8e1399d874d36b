#pragma once
// The six-slot formation bar under the battle. A stand-in until the bar is built: it
// keeps what its callers allow (dragging weapons onto the slots, using skills from them,
// showing the gold levels) and shows nothing of its own.
#include "ui/UIPanel_Base.h"

class UIPanel_Formation : public UIPanel_Base {
public:
    void SetDragAble(bool isAble) { _isDragAble = isAble; }
    void SetUseSkillAble(bool isAble) { _isUseSkillAble = isAble; }
    void ShowGoldLevel(bool isShow) { _isShowGoldLevel = isShow; }

    bool pIsDragAble() const { return _isDragAble; }
    bool pIsUseSkillAble() const { return _isUseSkillAble; }
    bool pIsShowGoldLevel() const { return _isShowGoldLevel; }

protected:
    void Awake() override;

private:
    bool _isDragAble = false;
    bool _isUseSkillAble = false;
    bool _isShowGoldLevel = false;
};
