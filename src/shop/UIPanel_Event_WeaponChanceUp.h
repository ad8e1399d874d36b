#pragma once
// The weapon chance-up event popup. A stand-in until the events are built: a line about
// the running event and a close button; with no such event it hides itself.
#include "ui/UIPanel_Base.h"

class UIPanel_Event_WeaponChanceUp : public UIPanel_Base {
public:
    static constexpr int32_t kTextEvent = 99105207;
    static constexpr int32_t kTextClose = 99105208;

    // `from`: the panel that opened it.
    void Init(EUIPanelType from);
    EUIPanelType pFrom() const { return _from; }
    void OnBtnClose();
    bool HideByBackButton() override;

protected:
    void Awake() override;

private:
    EUIPanelType _from = EUIPanelType::None;
};
