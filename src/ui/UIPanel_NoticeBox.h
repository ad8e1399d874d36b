#pragma once
// The start-of-game notice, with a toggle that hides that notice for the rest of the
// day, and the one-time notice.
#include <string>

#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

class UIPanel_NoticeBox : public UIPanel_Base {
public:
    bool Show() override;
    void SetNotice(const std::string& notice);
    // With the toggle on, remembers the notice and when it was hidden.
    void OnBtnConfirm();
    bool HideByBackButton() override;

    engine::Ref<engine::Text> _msg;
    engine::Ref<engine::Toggle> _toggleDontShow;

protected:
    void Awake() override;

private:
    std::string _notice;
};

class UIPanel_NoticeBox_OnlyOne : public UIPanel_Base {
public:
    bool Show() override;
    void OnBtnConfirm();

    engine::Ref<engine::Text> _msg;

protected:
    void Awake() override;
};
