#pragma once
// The relic inventory: equipped, stored and broken relics in three tabs, the slot count
// with the offer of one more slot, the relic points and stones, and the bulk break-down
// in which the player ticks relics and breaks them all down in one request.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine

class ContentsLockData;
class GameData;
class RelicData;
class RelicInfo;
class UICom_Relic_Broken;
class UICom_Relic_Inven;
class UICom_Relic_Storage;
class UICom_Relic_Tab;
class UIPanel_Relic_AskDisassemble;

class UIPanel_Relic : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextSlotOffer = 99101583;
    static constexpr int32_t kTextSlotsFull = 99101384;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kTextNothingTicked = 99102701;
    static constexpr int32_t kTextTaken = 99101395;
    static constexpr int32_t kSlotPriceFirst = 101141;
    static constexpr int32_t kSlotPriceStep = 101142;
    static constexpr int32_t kSlotMost = 101143;

    // The screen when it exists and is shown; none otherwise.
    static UIPanel_Relic* Shown();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    void OnBtnInven();
    void OnBtnStorage() { OnBtnStorage(true); }
    void OnBtnStorage(bool isSound);
    void OnBtnBroken() { OnBtnBroken(true); }
    void OnBtnBroken(bool isSound);
    void OnBtnUnityView();
    void OnBtnAddSlot();
    void OnBtnAddSlot2();
    void OnBtnDisassemble();
    void OnBtnDisassembleCancel();
    void OnBtnDisassembleConfirm();
    static int32_t GetDisassembleRelicPoint(const RelicInfo* relic);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    // The price of the next slot.
    int32_t GetSlotPrice() const;
    // The tab shown; none when none is.
    UICom_Relic_Tab* ActiveTab() const;
    // What the ticked relics give: relic points, then the pieces Magic, Rare, Unique,
    // Legend, Set and honor set.
    using Amounts = std::array<int64_t, 7>;
    static Amounts AddUp(const std::vector<std::shared_ptr<RelicInfo>>& relics);
    bool pIsRequesting() const { return _isRequesting; }

    engine::Ref<UICom_Relic_Inven> _inven;
    engine::Ref<UICom_Relic_Storage> _storage;
    engine::Ref<UICom_Relic_Broken> _broken;
    engine::Ref<engine::Text> _textSlotCount, _textRelicPoint, _textRelicStone;
    engine::Ref<engine::SceneObject> _gbjBtnAddSlot, _gbjBtnDisassemble, _gbjDisassembleMenu;
    engine::Ref<engine::SceneObject> _gbjBtnInven, _gbjBtnStorage, _gbjBtnBroken, _gbjBtnUnity, _gbjBtnCancel;
    engine::Ref<engine::SceneObject> _gbjBtnDisassembleConfirm, _gbjBtnDisassembleCancel;
    GameData* _gameData = nullptr;
    RelicData* _relicData = nullptr;
    ContentsLockData* _contentsLockData = nullptr;
    int32_t _relicSlotCur = -1;
    int32_t _relicSlotMax = -1;
    int64_t _relicPoint = -1;
    int64_t _relicStone = -1;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshCounters();
    void ShowTab(int32_t tab);
    void AskForSlot(const std::string& text);
    void OnAnswerDisassemble(bool confirm);
    void OnDisassembled();

    // Between the question and the reply: the ticked relics and what they give.
    std::vector<std::shared_ptr<RelicInfo>> _disassembleRelics;
    Amounts _disassembleAmounts{};
    engine::Ref<UIPanel_Relic_AskDisassemble> _askDisassemble;
    bool _isRequesting = false;
};
