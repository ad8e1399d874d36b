#pragma once
// A confirmation that shows what an action costs, with one price button per currency.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/EAssetType.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

struct UIPanel_PriceBox_Button {
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::Text> _textPriceTitle;
    engine::Ref<engine::Text> _textPrice;
};

class UIPanel_PriceBox : public UIPanel_Base {
public:
    enum class PriceBoxPosition : int32_t { Top = 0, Middle = 1, Bottom = 2 };
    static constexpr size_t kButtonCount = 15;

    // The button index of a currency; -1 for one without a price button.
    static int32_t ButtonIndex(EAssetType type);
    static int32_t ButtonIndex(Table_Enums::EItemType type);

    // A request made while an earlier one is unanswered answers the earlier one
    // as cancelled first, so no caller waits for ever.
    void Init(const std::string& msg, const std::string& priceTitle, EAssetType priceType, int64_t price,
              PriceBoxPosition position, std::function<void(bool)> onResult);
    void Init(const std::string& msg, const std::string& priceTitle, Table_Enums::EItemType priceType,
              int64_t price, PriceBoxPosition position, std::function<void(bool)> onResult);
    void Init(const std::string& msg, const std::string& priceTitle, int64_t price, PriceBoxPosition position,
              UIPanel_PriceBox_Button* btn, std::function<void(bool)> onResult);

    void OnBtnConfirm();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _textMsg;
    std::array<UIPanel_PriceBox_Button, kButtonCount> _btns;

protected:
    void Awake() override;

private:
    void InitByIndex(const std::string& msg, const std::string& priceTitle, int32_t index, int64_t price,
                     PriceBoxPosition position, std::function<void(bool)> onResult);
    void Answer(bool result);

    std::function<void(bool)> _onResult;
};
