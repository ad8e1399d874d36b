#pragma once
// The block panel of the chat window: the current server's blocked names, one pooled row
// each, a register button through the name popup and a remove button per row.
#include <string>
#include <vector>

#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

// One row of the block panel.
class UICom_Chat_BlockedUser : public engine::Component {
public:
    void Init(const std::string& name, std::function<void(UICom_Chat_BlockedUser&)> onRemove);
    std::string ShownName() const;

    engine::Ref<engine::Text> _textName;
    std::function<void(UICom_Chat_BlockedUser&)> _onRemove;

protected:
    void Awake() override;
};

class UIPanel_Chat_Block : public UIPanel_Base {
public:
    static constexpr float kRowHeight = 70;

    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnRegist();
    void OnBtnCancel();
    void OnRemoveUser(UICom_Chat_BlockedUser& row);
    void RefreshEmpty();
    // The rows shown now, in order.
    std::vector<UICom_Chat_BlockedUser*> ShownRows() const;

    engine::Ref<engine::RectTransform> _rtRows;
    engine::Ref<engine::SceneObject> _gbjEmpty;
    std::vector<engine::Ref<UICom_Chat_BlockedUser>> _rows;

protected:
    void Awake() override;

private:
    UICom_Chat_BlockedUser* AddRow(const std::string& name);
    void Layout();
};
