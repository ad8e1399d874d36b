#pragma once
// The item information box: an item's name and description. A single text (a name or a
// description alone, or the name of a weapon, relic, ability or skin) goes to a message box
// instead, and the box hides at once.
#include <string>

#include "core/ResourceManageHelper.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UIPanel_ItemInformBox : public UIPanel_Base {
public:
    // The string-table rows of item kinds are this plus the kind.
    static constexpr int32_t kItemKeyBase = 119000;

    // ShowCount changes nothing.
    void InIt(const InGameUtil::ItemInformStr& _info, bool ShowCount = false);
    void InIt(const std::string& desc);
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    bool HideByBackButton() override;

    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::Text> _textDesc;

protected:
    void Awake() override;
};
