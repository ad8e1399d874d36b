#pragma once
// The question before a bulk break-down: the relic points and the six kinds of pieces
// the ticked relics give, zeros included. Confirm answers true and leaves it open until
// the relic screen closes it; cancel closes it and answers false.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UIPanel_Relic_AskDisassemble : public UIPanel_Base {
public:
    void Init(int64_t addRelicPoint, int64_t addRelicPiece_Magic, int64_t addRelicPiece_Rare,
              int64_t addRelicPiece_Unique, int64_t addRelicPiece_Legend, int64_t addRelicPiece_Set,
              int64_t addRelicPiece_Set_Honor, std::function<void(bool)> onConfirm);
    void OnBtnConfirm();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;
    bool Hide(bool immediately = false) override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _textRelicPoint, _textRelicPiece_Magic, _textRelicPiece_Rare,
        _textRelicPiece_Unique, _textRelicPiece_Legend, _textRelicPiece_Set, _textRelicPiece_SetHonor;
    engine::Ref<engine::SceneObject> _gbjBtnConfirm, _gbjBtnCancel;

protected:
    void Awake() override;

private:
    std::function<void(bool)> _onConfirm;
};
