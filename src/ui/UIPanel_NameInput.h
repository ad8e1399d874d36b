#pragma once
// The name entry popup: the first name at the end of the login, a name change for
// gems and a name for the chat block list. It checks the name here and hands it to
// the caller, who sends it and closes the popup when the server has answered.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class UIPanel_NameInput : public UIPanel_Base {
public:
    enum class EType : int32_t { New = 0, Change = 1, Regist = 2 };

    static constexpr int32_t kMinNameLength = 2;
    static constexpr int32_t kMaxNameLength = 8;
    // `_value1` of this global value is the gem price of a name change.
    static constexpr int32_t kChangePriceKey = 101442;

    bool Show() override;
    // The caller shows the panel first. The callback hears (false, "") on cancel and
    // (true, name) for a name that passed the checks.
    void Init(EType type, const std::string& defaultName,
              std::function<void(bool, const std::string&)> onConfirm);
    bool HideByBackButton() override;
    void OnBtnClose(bool isSound);
    void OnChangeName();
    void OnBtnConfirm();
    void ShowErrorMsg(const std::string& msg);

    // The gem price of a change; 0 when the table has no such row.
    static int64_t ChangePrice();

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtTextError;
    engine::Ref<engine::Text> _textError;
    engine::Ref<engine::SceneObject> _gbjBtnConform;
    engine::Ref<engine::SceneObject> _gbjBtnChange;
    engine::Ref<engine::SceneObject> _gbjBtnRegist;
    engine::Ref<engine::SceneObject> _gbjBtnCancel;
    engine::Ref<engine::Text> _textNeedGem;
    std::string _userName;
    engine::Color _textErrorColor = engine::Color::white();
    EType _type = EType::New;
    std::function<void(bool, const std::string&)> _onConfirm;
    engine::Vec2 _posContainer;

protected:
    void Awake() override;

private:
    void StopErrorTweens();
};
