#pragma once
// The reinforce screen (a relic before and after one more level, the costs against what the
// player holds, the chance) and its result screen (a short progress bar, then the success
// view, or the failure view with the repair of the broken relic).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

class GameData;
class RelicInfo;
class UICom_Relic_Slot;
enum class EAssetType : int32_t;

class UIPanel_Relic_Reinforce : public UIPanel_Base {
public:
    static constexpr int32_t kTextChance = 99101595;
    static constexpr int32_t kTextAskSure = 99101593;
    static constexpr int32_t kTextAsk = 99101594;
    static constexpr int32_t kTextNoObsidian = 99101403;
    static constexpr int32_t kTextNoRelicStone = 99101592;
    // The two cards are this much narrower than the card template.
    static constexpr float kSlotNarrower = 24;

    static UIPanel_Relic_Reinforce* Shown();
    // Shows the screen on that relic.
    static UIPanel_Relic_Reinforce* Open(const std::shared_ptr<RelicInfo>& relic);
    // The colour the question gives a chance: light green from 80, red up to 50, else yellow.
    static const std::string& ChanceColor(int32_t percent);

    void Init(const std::shared_ptr<RelicInfo>& relic);
    void Refresh();
    void RefreshMaterial();

    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnReinforce();
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);

    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }
    UICom_Relic_Slot* pSlotBefore() const { return _slot_Before.Get(); }
    UICom_Relic_Slot* pSlotAfter() const { return _slot_After.Get(); }

    engine::Ref<engine::Text> _textRelicPoint, _textRelicStone, _textObsidianCost, _textRelicStoneCost,
        _textChance;
    engine::Ref<engine::SceneObject> _gbjBtnReinforce, _gbjBtnClose;

protected:
    void Awake() override;
    void Update() override;

private:
    void CheckAmounts();

    std::shared_ptr<RelicInfo> _relic;
    int64_t _obsidian = -1;
    int64_t _relicStone = -1;
    int64_t _relicPoint = -1;
    GameData* _gameData = nullptr;
    engine::Ref<UICom_Relic_Slot> _slot_Before, _slot_After;
};

class UIPanel_Relic_Reinforce_Result : public UIPanel_Base {
public:
    static constexpr float kBarSeconds = 3.0f;
    static constexpr double kViewAfter = 3.1;
    static constexpr double kFailPause = 0.1;
    static constexpr int32_t kTextSuccess = 99101596;
    static constexpr int32_t kTextFail = 99101597;
    static constexpr int32_t kTextNoRelicPoint = 99101598;
    static constexpr int32_t kTextRepairAsk = 99101599;
    static constexpr int32_t kTextRepairTitle = 99101600;
    static constexpr int32_t kTextNoGem = 99101463;

    static UIPanel_Relic_Reinforce_Result* Shown();

    void Init(const std::shared_ptr<RelicInfo>& relic, std::function<void()> onClose);
    void Success_Update();
    void Fail_Update();

    bool Hide(bool immediately = false) override;
    // Taken during the progress too, so the key reaches no screen below.
    bool HideByBackButton() override;
    void OnBtnRepair_RelicPoint();
    void OnBtnRepair_Gem();
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);

    // True while the bar runs, before either view shows.
    bool pInProgress() const;
    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }

    engine::Ref<engine::SceneObject> _gbjProgress, _gbjSuccess, _gbjFail, _gbjBtnClose,
        _gbjBtnRepair_RelicPoint, _gbjBtnRepair_Gem, _gbjSuccessTitle;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _imgSuccessIcon, _imgFailIcon;
    engine::Ref<engine::Text> _textSuccessLevel, _textFailLevel, _textRepairRelicPoint, _textRepairGem;

protected:
    void Awake() override;

private:
    engine::Routine Present();
    void Repaired();

    std::shared_ptr<RelicInfo> _relic;
    std::function<void()> _onClose;
    engine::tween::Tween _barTween;
};
