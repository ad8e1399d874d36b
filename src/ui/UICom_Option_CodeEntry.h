#pragma once
// What the coupon and the account-load popups share: a code field, an error line under
// it that pops in, and a close button, in a box over a dim.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Option_CodeEntry : public engine::Component {
public:
    void OnBtnClose();
    void ShowErrorMsg(const std::string& msg);

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtTextError;
    engine::Ref<engine::Text> _textError;

protected:
    // The dim, the box with its close button, the field and the error line; returns the box.
    static engine::SceneObject* BuildEntry(engine::SceneObject& root);
    // Finds the pieces and binds the close button and the field's changes.
    void BindEntry(std::function<void()> onTyped);
    // Activates the popup with an empty field and error line and the field focused.
    void ShowEntry();
};
