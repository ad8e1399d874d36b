#pragma once
// The account-transfer code inside the options: asks the server for a code and
// copies it for the player to keep.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class UICom_Option_Save : public engine::Component {
public:
    // Builds the popup's pieces and the component under `root` (inside the options template).
    static void Build(engine::SceneObject& root);

    static constexpr int32_t kTextNothingToCopy = 100202625;
    static constexpr int32_t kTextCopied = 100002623;

    void Show();
    void OnBtnTake();
    void OnBtnCodeCopy();
    void OnBtnClose();

    engine::Ref<engine::Text> _textCode;

protected:
    void Awake() override;
};
