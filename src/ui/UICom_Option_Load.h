#pragma once
// Loading another account by its transfer code inside the options; a loaded account
// starts the game over at the title.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Option_Load : public engine::Component {
public:
    // Builds the popup's pieces and the component under `root` (inside the options template).
    static void Build(engine::SceneObject& root);

    static constexpr int32_t kTextLoaded = 100502628;

    void Show();
    void OnChangeCode();
    void OnBtnPaste();
    void OnBtnLoad();
    void OnBtnClose();
    void ShowErrorMsg(const std::string& msg);

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtTextError;
    engine::Ref<engine::Text> _textError;
    std::string _code;

protected:
    void Awake() override;
};
