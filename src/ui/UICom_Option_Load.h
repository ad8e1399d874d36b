#pragma once
// Loading another account by its transfer code inside the options; a loaded account
// starts the game over at the title.
#include <string>

#include "ui/UICom_Option_CodeEntry.h"

namespace engine {
class SceneObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Option_Load : public UICom_Option_CodeEntry {
public:
    // Builds the popup's pieces and the component under `root` (inside the options template).
    static void Build(engine::SceneObject& root);

    static constexpr int32_t kTextLoaded = 100502628;

    void Show();
    void OnChangeCode();
    void OnBtnPaste();
    void OnBtnLoad();

    std::string _code;

protected:
    void Awake() override;
};
