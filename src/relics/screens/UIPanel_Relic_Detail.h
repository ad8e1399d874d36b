/*
 * Declares two panels that keep what they show as shared pointers, so a relic stays alive while a
 * panel holds it even if every other owner lets it go. Init hands the relic or relics in, and
 * Refresh, the button handlers and the observer messages then take no relic of their own. Both
 * panels carry the same pair of counters. Scene parts sit behind engine::Ref, whose Get can give
 * null, and are reached through accessors where other code needs them.
 */
#pragma once
// The relic detail screen (one relic with everything the player can do with it, or one
// relic kind without actions) and the compare screen (the equipped relic of a kind next
// to a candidate, swapped with one button).
#include <cstdint>
#include <memory>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "relics/screens/UICom_Relic_Detail.h"
#include "tables/_120_relic.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine

class ContentsLockData;
class GameData;
class RelicData;
class RelicInfo;
class UICom_Relic_Slot;

// The relic point and relic stone counters both screens keep, rewritten only on a change.
struct RelicCounters {
    engine::Ref<engine::Text> textRelicPoint, textRelicStone;
    // No real amount is -1, so the first Refresh writes both texts. Setting a field back to -1
    // forces a rewrite, as the option screen does when it redraws.
    int64_t relicPoint = -1;
    int64_t relicStone = -1;
    // Cheap enough to call on every Update while a panel is shown, as the option screen does.
    void Refresh(const GameData& game);
};

class UIPanel_Relic_Detail : public UIPanel_Base, public ObserverSystem::Listener {
public:
    enum class EOwnerType : int32_t { RelicList = 0, Collection = 1 };
    static constexpr int32_t kTextChance = 99101584;
    static constexpr int32_t kTextRepairAsk = 99101585;
    static constexpr int32_t kTextRepairTitle = 99101586;
    static constexpr int32_t kTextNoRelicPoint = 99101587;
    static constexpr int32_t kTextEnchant = 99101588;
    static constexpr int32_t kTextNoGem = 99101463;

    // The screen when it exists and is shown; none otherwise.
    static UIPanel_Relic_Detail* Shown();

    void Init(const std::shared_ptr<RelicInfo>& relic);
    void Init(const _120_relic::Values* tableInfo, EOwnerType ownerType);
    void Refresh();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void OnBtnEquip();
    void OnBtnUnequip();
    void OnBtnReinforce();
    void OnBtnRepair_Gem();
    void OnBtnRepair_RelicPoint();
    void OnBtnDisassemble();
    void OnBtnEnchant();
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);

    // Gives a reference to the panel's own pointer, which follows whatever the panel holds next
    // and dies with it. A callback that may run later should copy the shared pointer.
    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }
    // Can be null, so test it before use.
    UICom_Relic_Slot* pSlot() const { return _slot.Get(); }
    // The side is held by value, so there is no null case, but the reference is good only as long
    // as the panel lives.
    const relic_detail::Side& pSide() const { return _side; }

    RelicCounters _counters;
    engine::Ref<engine::SceneObject> _gbjMenu, _gbjBtnEquip, _gbjBtnUnequip, _gbjBtnReinforce,
        _gbjBtnRepair_Gem, _gbjBtnRepair_RelicPoint, _gbjBtnDisassemble, _gbjBtnEnchant, _gbjBtnClose;
    engine::Ref<engine::Text> _textReinforcePercent, _textRepairGem, _textRepairRelicPoint;
    GameData* _gameData = nullptr;
    RelicData* _relicData = nullptr;
    ContentsLockData* _contentsLockData = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RelicInfo> _relic;
    engine::Ref<UICom_Relic_Slot> _slot;
    relic_detail::Side _side;
};

class UIPanel_Relic_DetailCompare : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextSwapped = 99101836;

    static UIPanel_Relic_DetailCompare* Shown();

    // Both arguments have the same type, so the compiler does not catch a swapped pair.
    void Init(const std::shared_ptr<RelicInfo>& relic, const std::shared_ptr<RelicInfo>& relic2);
    void Refresh();
    void RefreshSlot1();
    void RefreshSlot2();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnEquip();
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);

    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }
    const std::shared_ptr<RelicInfo>& pRelic2() const { return _relic2; }

    RelicCounters _counters;
    engine::Ref<engine::SceneObject> _gbjBtnEquip, _gbjBtnClose;
    GameData* _gameData = nullptr;
    RelicData* _relicData = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RelicInfo> _relic, _relic2;
    engine::Ref<UICom_Relic_Slot> _slot, _slot2;
    relic_detail::Side _side1, _side2;
};
