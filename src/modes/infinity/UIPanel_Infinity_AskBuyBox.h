#pragma once
// A count dialog for buying several boxes at a price in infinity stones: the chosen
// number moves by 1 or 10 between 1 and what the stones pay for.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UIPanel_Infinity_AskBuyBox : public UIPanel_Base {
public:
    using OnConfirm = std::function<void(bool confirmed, int32_t count)>;

    // False, opening nothing, for a price of 0 or less: the maximum count divides by it.
    bool Init(const std::string& strTitle, int64_t needInfinityStone, OnConfirm onConfirm);
    bool HideByBackButton() override;
    void OnBtnConfirm();
    void OnBtnCancel();
    void OnBtnCount_Left_1() { Step(-1); }
    void OnBtnCount_Left_10() { Step(-10); }
    void OnBtnCount_Right_1() { Step(1); }
    void OnBtnCount_Right_10() { Step(10); }
    int32_t pSelectedCount() const { return _selectedCount; }
    int32_t pCountMax() const { return _countMax; }

    engine::Ref<engine::Text> _textTitle, _textCount, _textNeedInfinityStone;

protected:
    void Awake() override;

private:
    void Step(int32_t by);
    void Redraw();
    void Answer(bool confirmed, int32_t count);

    OnConfirm _onConfirm;
    int64_t _needInfinityStone = 0;
    int32_t _selectedCount = 1;
    int32_t _countMax = 0;
};
