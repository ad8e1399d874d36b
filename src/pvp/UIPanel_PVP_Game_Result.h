#pragma once
// The normal league's result: win or lose art, the league, the rank and the new rating
// with its change, honour and gems with what this match added, and on a win the best
// weapon with its damage. Its tweens run on real time, so the slow motion after the
// match does not slow them; closing it lets the match state go on.
#include <cstdint>
#include <memory>

#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine
class GameData;
class PVPData;
class UICom_WeaponSlot;
class WeaponInfo;

class UIPanel_PVP_Game_Result : public UIPanel_Base {
public:
    static constexpr int32_t kTextLeague = 99101989;
    static constexpr int32_t kTextRank = 99101290;
    static constexpr int32_t kTextRating = 99101993;
    static constexpr int32_t kTextDamage = 99101528;
    static constexpr float kHideSeconds = 0.5f;

    void Init(bool isWin, int32_t addRating, int64_t addHonor, int64_t addGem,
              const std::shared_ptr<WeaponInfo>& weapon, int64_t bestDamage);
    void OnBtnCancel(bool isSound);
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::SceneObject> _gbjWin, _gbjLose;
    engine::Ref<engine::Text> _textLegueName;
    engine::Ref<engine::Text> _textRank, _textRating;
    engine::Ref<engine::Text> _textRewardHonor, _textRewardHonorAdd;
    engine::Ref<engine::Text> _textRewardGem, _textRewardGemAdd;
    engine::Ref<UICom_WeaponSlot> _weaponSlot;
    engine::Ref<engine::Text> _textMVPDamage;

protected:
    void Awake() override;

private:
    engine::Routine CoHide();

    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
};
