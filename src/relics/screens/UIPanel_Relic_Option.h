#pragma once
// The option change screen: a relic's random options one per line, each line lockable so
// that it keeps its option, re-rolled for obsidian or gems at a price set by the locks.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GameData;
class RelicInfo;
class UICom_Relic_Slot;
enum class EAssetType : int32_t;

// One line: locked exactly while its unlock button shows.
struct UICom_Relic_Option_Item {
    engine::Ref<engine::SceneObject> _gbj, _btnLock, _btnUnlock;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Image> _imgPlate;
};

// Room for a later feature: no state, no behaviour.
class UICom_Relic_Option_Value : public engine::Component {};

class UIPanel_Relic_Option : public UIPanel_Base {
public:
    // As many lines as a relic carries random options, so every one has a lock flag.
    static constexpr size_t kLines = 4;
    static constexpr int32_t kTextLastFree = 99101589;
    static constexpr int32_t kTextGemAsk = 99101590;
    static constexpr int32_t kTextGemTitle = 99101591;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kTextNoObsidian = 99101403;

    static UIPanel_Relic_Option* Shown();

    void Init(const std::shared_ptr<RelicInfo>& relic);
    void Refresh(bool isUnlockAll);
    int32_t LockCount() const;

    bool HideByBackButton() override;
    void OnBtnLock_1() { OnBtnLock(0); }
    void OnBtnLock_2() { OnBtnLock(1); }
    void OnBtnLock_3() { OnBtnLock(2); }
    void OnBtnLock_4() { OnBtnLock(3); }
    void OnBtnUnlock_1() { OnBtnUnlock(0); }
    void OnBtnUnlock_2() { OnBtnUnlock(1); }
    void OnBtnUnlock_3() { OnBtnUnlock(2); }
    void OnBtnUnlock_4() { OnBtnUnlock(3); }
    void OnBtnLock(size_t line);
    void OnBtnUnlock(size_t line);
    void OnBtnChange_Obsidian();
    void OnBtnChange_Gem();
    void OnBtnChange(EAssetType priceType);
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);

    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }
    UICom_Relic_Slot* pSlot() const { return _slot.Get(); }

    std::array<UICom_Relic_Option_Item, kLines> _items;
    engine::Ref<engine::Text> _textObsidian, _textGem;
    RelicCounters _counters;
    engine::Ref<engine::SceneObject> _gbjBtnChange_Obsidian, _gbjBtnChange_Gem, _gbjBtnClose;

protected:
    void Awake() override;
    void Update() override;

private:
    // The lines that hold a random option.
    size_t UsedLines() const;
    void WritePrices();
    void Send(EAssetType priceType);

    std::shared_ptr<RelicInfo> _relic;
    GameData* _gameData = nullptr;
    engine::Ref<UICom_Relic_Slot> _slot;
};
