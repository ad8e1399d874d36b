#pragma once
// The relic box choice popups: how many boxes to open and, for most boxes, the relic
// slot (0 to 6, 6 leaving the part to the draw) that the purchase names. Each answers
// its caller once per opening through its action, whose first argument tells confirm
// from cancel, and hides in the same step.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace relic_choice {
using Slots = std::array<engine::Ref<engine::SceneObject>, 7>;
inline constexpr int32_t kAnySlot = 6;
// The count after a step of `step` (negative: down), held to 1 below and `countMax` above.
int32_t Step(int32_t count, int32_t step, int32_t countMax);
}  // namespace relic_choice

class UIPanel_Shop_Exchange_AskBuyRelic_1 : public UIPanel_Base {
public:
    void Init(Table_Enums::EOption_Grade optionGrade, std::function<void(bool, int32_t)> onConfirm);
    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnSlot(int32_t slot);
    void OnBtnConfirm();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    int32_t pSelectedSlot() const { return _selectedSlot; }

    engine::Ref<engine::Text> _textTitle;
    relic_choice::Slots _gbjBtnSlots, _gbjBtnSlots_Disabeld;
    engine::Ref<engine::SceneObject> _gbjTextDesc_2, _gbjBtnConfirm, _gbjBtnCancel;
    std::function<void(bool, int32_t)> _onConfirm;
    int32_t _selectedSlot = relic_choice::kAnySlot;

protected:
    void Awake() override;
};

// What the two popups that count boxes share: the count, its buttons and the pieces it costs.
class UIPanel_Shop_Exchange_AskBuyRelic_Count : public UIPanel_Base {
public:
    bool Show() override;
    void OnBtnCount_Left_1() { StepCount(-1); }
    void OnBtnCount_Left_10() { StepCount(-10); }
    void OnBtnCount_Right_1() { StepCount(1); }
    void OnBtnCount_Right_10() { StepCount(10); }
    int32_t pSelectedCount() const { return _selectedCount; }
    int32_t pCountMax() const { return _countMax; }

    engine::Ref<engine::Text> _textTitle_1, _textCount;
    engine::Ref<engine::Image> _imgRelicPieceIcon;
    engine::Ref<engine::Text> _textNeedRelicPiece;
    engine::Ref<engine::SceneObject> _gbjBtnConfirm, _gbjBtnCancel;
    int64_t _needRelicPiece = 0;
    int32_t _selectedCount = 1, _countMax = 0;

protected:
    // Binds the title, the count row and the answer buttons of the template.
    void BindCounts();
    // Starts an opening: the title and piece icon of the box, the count at 1 of what `owned`
    // pieces pay for. A box without a price offers no count and cannot be confirmed.
    void InitCounts(int32_t title, const std::string* colour, const char* pieceIcon, int64_t owned,
                    int64_t needRelicPiece);
    virtual void OnBtnConfirm() = 0;
    virtual void OnBtnCancel(bool isSound) = 0;

private:
    void StepCount(int32_t step);
    void WriteCounts();
};

class UIPanel_Shop_Exchange_AskBuyRelic_2 : public UIPanel_Shop_Exchange_AskBuyRelic_Count {
public:
    void Init(bool isHonor, Table_Enums::EOption_Grade optionGrade, int64_t needRelicPiece,
              std::function<void(bool, int32_t, int32_t)> onConfirm);
    bool HideByBackButton() override;
    void OnBtnSlot(int32_t slot);
    void OnBtnConfirm() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound) override;
    int32_t pSelectedSlot() const { return _selectedSlot; }

    engine::Ref<engine::SceneObject> _gbjTextDesc_3;
    relic_choice::Slots _gbjBtnSlots, _gbjBtnSlots_Disabeld;
    std::function<void(bool, int32_t, int32_t)> _onConfirm;
    int32_t _selectedSlot = relic_choice::kAnySlot;

protected:
    void Awake() override;
};

class UIPanel_Shop_Exchange_AskBuyRelic_3 : public UIPanel_Shop_Exchange_AskBuyRelic_Count {
public:
    void Init(bool isHonor, int64_t needRelicPiece, std::function<void(bool, int32_t)> onConfirm);
    bool HideByBackButton() override;
    void OnBtnConfirm() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound) override;

    std::function<void(bool, int32_t)> _onConfirm;

protected:
    void Awake() override;
};
