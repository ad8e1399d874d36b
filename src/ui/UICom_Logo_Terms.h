#pragma once
// The terms agreement on the title screen: two documents for the Korean, Japanese and
// Chinese builds, three elsewhere. Every document needs its own agree mark; once all
// are on, the title sequence is told and the agreement closes.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class UICom_Logo_Terms : public engine::Component {
public:
    // Builds the agreement's objects under `root` and adds the component.
    static UICom_Logo_Terms* Build(engine::SceneObject& root);

    void Show(std::function<void()> onConfirm);
    void OnBtnAgree_1() { OnBtnAgree(0); }
    void OnBtnAgree_2() { OnBtnAgree(1); }
    void OnBtnAgree_3() { OnBtnAgree(2); }

    engine::Ref<engine::SceneObject> _gbjType_1;
    engine::Ref<engine::SceneObject> _gbjType_2;
    std::vector<engine::Ref<engine::Text>> textTitles;
    std::vector<engine::Ref<engine::SceneObject>> _gbjAgrees_Type_1;
    std::vector<engine::Ref<engine::SceneObject>> _gbjAgrees_Type_2;
    std::vector<engine::Ref<engine::Text>> _textAgrees;
    engine::Ref<engine::Text> _text_type_1_1;
    engine::Ref<engine::Text> _text_type_1_2;
    engine::Ref<engine::Text> _text_type_2_1;
    engine::Ref<engine::Text> _text_type_2_2;
    engine::Ref<engine::Text> _text_type_2_3;
    // The marks of the layout in use.
    std::vector<engine::Ref<engine::SceneObject>> _gbjAgrees;
    std::function<void()> _onConfirm;

protected:
    void Awake() override;

private:
    void OnBtnAgree(size_t index);
};
