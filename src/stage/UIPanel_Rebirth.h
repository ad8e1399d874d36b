#pragma once
// The rebirth screen: what the dropped soul turns into (its three bonuses and the total,
// counted up), and the normal and the gem-paid doubled rebirth. The game stands still
// while it is open; any way of closing it lets the game go on.
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}
class GameData;

class UIPanel_Rebirth : public UIPanel_Base {
public:
    static constexpr int32_t kTextPassiveTitle = 99101562;
    static constexpr int32_t kTextAbilityTitle = 99101563;
    static constexpr int32_t kTextTierTitle = 99101564;
    static constexpr int32_t kTextStageTooLow = 99101565;
    static constexpr int32_t kTextAsk1X = 99101566;
    static constexpr int32_t kTextAsk2X = 99101567;
    static constexpr int32_t kTextPrice2X = 99101568;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kLowestStageKey = 102089;

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    void OnBtnHelp();
    void OnBtnCloseHelp();
    void OnBtnRebirth_1X();
    void OnBtnRebirth_2X();

    int64_t pSoulTotal() const { return _soulTotal; }
    int64_t pMagnetBuffRate() const { return _magnetBuffRate; }
    float pPassiveRate() const { return _passiveRate; }
    float pAbilityRate() const { return _abilityRate; }

    engine::Ref<engine::Text> _textSoul_Stage;
    engine::Ref<engine::Text> _textSoul_Passive_Title, _textSoul_Passive_Value;
    engine::Ref<engine::Text> _textSoul_Ability_Title, _textSoul_Ability_Value;
    engine::Ref<engine::Text> _textSoul_MagnetBuff_Title, _textSoul_MagnetBuff_Value;
    engine::Ref<engine::Text> _textSoul_Total;
    engine::Ref<engine::Text> _textGemFor2X;
    engine::Ref<engine::SceneObject> _gbjHelp;

protected:
    void Awake() override;

private:
    // Fills the soul lines from the balances now; whether the total changed.
    bool RefreshSoul();
    engine::Routine CoUpdateTotalSoul();
    void StartCounter();
    bool IsStageTooLow() const;
    // Credits what is still on its way to the balances, so the soul asked for is the
    // soul the server holds once the deltas are flushed.
    void SettlePending();
    void SendRebirth(bool isDouble, int64_t price);

    GameData* _gameData = nullptr;
    float _passiveRate = 0;
    float _abilityRate = 0;
    int64_t _magnetBuffRate = 0;
    int64_t _soulTotal = 0;
    bool _isRequesting = false;
    engine::RoutineHandle _counter;
};
