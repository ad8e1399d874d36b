#pragma once
// The daily attendance panel. A stand-in until attendance is built: it keeps whether
// closing it is to show the new-weapon notice, shows it when it hides, and shows nothing
// of its own.
#include "ui/UIPanel_Base.h"

class UIPanel_Attendance : public UIPanel_Base {
public:
    void Init(bool isShowNoticeNewWeapon) { _isShowNoticeNewWeapon = isShowNoticeNewWeapon; }
    bool pIsShowNoticeNewWeapon() const { return _isShowNoticeNewWeapon; }
    bool Hide(bool immediately = false) override;

protected:
    void Awake() override;

private:
    bool _isShowNoticeNewWeapon = false;
};
