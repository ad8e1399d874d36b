#pragma once
// Founding a guild: a name cleaned as it is typed and checked on confirm, the private and
// automatic-join switches, and the price popup whose confirm asks the controller.
#include <string>

#include "engine/base/Math.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class UIPanel_Guild_MakeGuild : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void SetToggle();
    void OnBtnToggleIsPrivate();
    void OnBtnToggleIsAutoJoin();
    void OnChangeName();
    void OnBtnConfirm();
    void OnBtnConfirmBuy_Confirm();
    void OnBtnConfirmBuy_Cancel();
    void OnBtnClose(bool isSound);
    void ShowErrorMsg(const std::string& msg);

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtTextError;
    engine::Ref<engine::Text> _textError;
    engine::Ref<engine::SceneObject> _gbjToggleIsPrivate, _gbjToggleAutoJoin;
    engine::Ref<engine::Text> _textPrice;
    engine::Ref<engine::SceneObject> _gbjAutoJoinBtn_Active, _gbjAutoJoinBtn_Deactive;
    engine::Ref<engine::SceneObject> _gbjBuyTicketPopUp;
    engine::Ref<engine::Text> _textPricePopUp;
    engine::Color _textErrorColor = engine::Color::white();
    std::string _guildname;
    bool _isprivate = false;
    bool _isautojoin = true;

protected:
    void Awake() override;
};
