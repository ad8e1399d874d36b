#pragma once
// The guild search: a keyword, cleaned as it is typed, handed to the list on confirm.
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class UIPanel_Guild_FindGuild : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void InIt(std::function<void(const std::string&)> onConfirm) { _onBtnconform = std::move(onConfirm); }
    void OnChangeFindString();
    void OnBtnConfirm();
    void OnBtnClose(bool isSound);
    void ShowErrorMsg(const std::string& msg);

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtTextError;
    engine::Ref<engine::Text> _textError;
    engine::Color _textErrorColor = engine::Color::white();
    std::string _findstring;
    std::function<void(const std::string&)> _onBtnconform;

protected:
    void Awake() override;
};
