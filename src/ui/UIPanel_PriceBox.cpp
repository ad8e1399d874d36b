/*
 * Sets up a price confirmation and passes the player's choice back through one stored callback.
 * The two currency overloads of Init turn a currency into a button index, hide all the price
 * buttons and hand over to the last Init, which cancels an unanswered request, places the
 * container, fills the chosen button and stores the new callback. Confirm, cancel and the back
 * button all end in Answer, which empties that slot before calling. Init relies on the references
 * that Awake collects and does not show the panel itself.
 */
#include "ui/UIPanel_PriceBox.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace tween = engine::tween;
using Table_Enums::EItemType;

// The index is both the slot in _btns and the number in the child's name: Gem gives 2, so its
// button is "Container/Btns/Price_2". A new currency needs a case here, a child with that number
// and a larger kButtonCount, because InitByIndex uses the index without an upper bound check.
int32_t UIPanel_PriceBox::ButtonIndex(EAssetType type) {
    switch (type) {
        case EAssetType::Obsidian:
            return 0;
        case EAssetType::Soul:
            return 1;
        case EAssetType::Gem:
            return 2;
        case EAssetType::Gold:
            return 3;
        case EAssetType::Quartz:
            return 4;
        case EAssetType::RelicPoint:
            return 5;
        case EAssetType::RelicStone:
            return 6;
        case EAssetType::MazePoint:
            return 7;
        case EAssetType::WeaponStone_1:
            return 8;
        case EAssetType::WeaponStone_2:
            return 9;
        case EAssetType::EgoPiece:
            return 10;
        case EAssetType::HonorPoint:
            return 11;
        case EAssetType::GodStone:
            return 12;
        case EAssetType::SoulStone_5Grade:
            return 13;
        case EAssetType::SoulStone_6Grade:
            return 14;
        default:
            return -1;
    }
}

// Must give the same index as the EAssetType table, since both pick from the same buttons. The
// names differ in places: EgoPiece and Ego_Piece share 10, GodStone and God_shard share 12.
int32_t UIPanel_PriceBox::ButtonIndex(EItemType type) {
    switch (type) {
        case EItemType::Obsidian:
            return 0;
        case EItemType::Soul:
            return 1;
        case EItemType::Gem:
            return 2;
        case EItemType::Gold:
            return 3;
        case EItemType::Quartz:
            return 4;
        case EItemType::RelicPoint:
            return 5;
        case EItemType::RelicStone:
            return 6;
        case EItemType::MazePoint:
            return 7;
        case EItemType::WeaponStone_1:
            return 8;
        case EItemType::WeaponStone_2:
            return 9;
        case EItemType::Ego_Piece:
            return 10;
        case EItemType::HonorPoint:
            return 11;
        case EItemType::God_shard:
            return 12;
        case EItemType::Soulstone_5star:
            return 13;
        case EItemType::Soulstone_6star:
            return 14;
        default:
            return -1;
    }
}

// Looks up only the references that are not set yet, so ones assigned beforehand are kept.
void UIPanel_PriceBox::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PriceBox;
    _isFade = false;
    auto* root = gameObject();
    if (!_rtContainer) _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    if (!_textMsg)
        if (auto* o = root->Find("Container/Msg")) _textMsg = o->GetComponent<engine::Text>();
    for (size_t i = 0; i < _btns.size(); ++i) {
        auto& b = _btns[i];
        if (!b._gbj) b._gbj = root->Find("Container/Btns/Price_" + std::to_string(i));
        auto* gbj = b._gbj.Get();
        // A missing child leaves its slot empty; Init checks each reference before using it.
        if (!gbj) continue;
        if (!b._textPriceTitle)
            if (auto* o = gbj->Find("Title")) b._textPriceTitle = o->GetComponent<engine::Text>();
        if (!b._textPrice)
            if (auto* o = gbj->Find("Price")) b._textPrice = o->GetComponent<engine::Text>();
        // Whichever currency a button stands for, a click on it means yes; the index decides only
        // which button is shown.
        if (auto* button = gbj->GetComponent<engine::Button>())
            button->onClick().AddListener([this] { OnBtnConfirm(); });
    }
    if (auto* cancel = root->Find("Container/BtnCancel"))
        if (auto* button = cancel->GetComponent<engine::Button>())
            button->onClick().AddListener([this] { OnBtnCancel(); });
}

void UIPanel_PriceBox::Init(const std::string& msg, const std::string& priceTitle, EAssetType priceType,
                            int64_t price, PriceBoxPosition position, std::function<void(bool)> onResult) {
    const int32_t index = ButtonIndex(priceType);
    // A currency without a button is logged but not refused: the message and the callback are
    // still set, just with no price on show.
    if (index < 0)
        engine::log::Error("UIPanel_PriceBox.Init : no price button for asset type " +
                           std::to_string(static_cast<int32_t>(priceType)));
    InitByIndex(msg, priceTitle, index, price, position, std::move(onResult));
}

void UIPanel_PriceBox::Init(const std::string& msg, const std::string& priceTitle, EItemType priceType,
                            int64_t price, PriceBoxPosition position, std::function<void(bool)> onResult) {
    const int32_t index = ButtonIndex(priceType);
    if (index < 0)
        engine::log::Error("UIPanel_PriceBox.Init : no price button for item type " +
                           std::to_string(static_cast<int32_t>(priceType)));
    InitByIndex(msg, priceTitle, index, price, position, std::move(onResult));
}

void UIPanel_PriceBox::InitByIndex(const std::string& msg, const std::string& priceTitle, int32_t index,
                                   int64_t price, PriceBoxPosition position,
                                   std::function<void(bool)> onResult) {
    // The box is reused, so the button of the last request may still be on. This has to come
    // before Init, which turns the chosen one on.
    for (auto& b : _btns)
        if (auto* gbj = b._gbj.Get()) gbj->SetActive(false);
    UIPanel_PriceBox_Button* btn = index >= 0 ? &_btns[static_cast<size_t>(index)] : nullptr;
    Init(msg, priceTitle, price, position, btn, std::move(onResult));
}

void UIPanel_PriceBox::Init(const std::string& msg, const std::string& priceTitle, int64_t price,
                            PriceBoxPosition position, UIPanel_PriceBox_Button* btn,
                            std::function<void(bool)> onResult) {
    // The earlier request is answered before the box is reused; its answer may itself
    // open a price box, which is answered the same way.
    while (_onResult) {
        // Emptied before the call, so that a box opened by the answer can store its own callback.
        // Say A is pending when B arrives: A gets false; if its handler opens C, the loop runs
        // again and C gets false; only then is B stored.
        auto earlier = std::move(_onResult);
        _onResult = nullptr;
        earlier(false);
    }
    if (auto* rt = _rtContainer.Get()) {
        const int32_t p = static_cast<int32_t>(position);
        // Anything but 0 and 2 lands in the centre.
        rt->SetAnchoredPosition(p == 0   ? engine::Vec2{0, 250}
                                : p == 2 ? engine::Vec2{0, -250}
                                         : engine::Vec2{0, 0});
        // A pop-up still running from the last request would go on driving the scale, so it is
        // stopped before the scale restarts from zero.
        tween::Kill(rt->gameObject());
        rt->gameObject()->SetLocalScale({0, 0, 0});
        tween::Scale(rt->gameObject(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* text = _textMsg.Get()) text->SetText(msg);
    // Null when the currency has no button.
    if (btn) {
        if (auto* gbj = btn->_gbj.Get()) gbj->SetActive(true);
        if (auto* t = btn->_textPriceTitle.Get()) t->SetText(priceTitle);
        if (auto* t = btn->_textPrice.Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(price));
    }
    // Stored last: any earlier, the loop above would take this request for an unanswered one and
    // cancel it.
    _onResult = std::move(onResult);
}

void UIPanel_PriceBox::Answer(bool result) {
    // Answered once: a later request must not answer this one again.
    auto action = std::move(_onResult);
    // The slot is cleared before the call because the callback may open a new price box. Its Init
    // then finds nothing pending and its own callback is not wiped afterwards. A second click
    // finds the slot empty and calls nothing.
    _onResult = nullptr;
    if (action) action(result);
}

void UIPanel_PriceBox::OnBtnConfirm() {
    Answer(true);
    Hide(false);
}

void UIPanel_PriceBox::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Answer(false);
    Hide(false);
}

// Counts as a cancel, without the click sound, so the caller gets its false; hiding alone would
// leave the callback pending until the next Init.
bool UIPanel_PriceBox::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}
