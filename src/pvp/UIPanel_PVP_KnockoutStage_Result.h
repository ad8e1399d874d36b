#pragma once
// The outcome of a tournament match once the server took it: after a win the round's
// title and the points it earned counting into the total, with the best weapon and its
// damage; after a loss the round's title, and retry and finish after the first loss.
// Closing hands control back to the match states.
#include <cstdint>
#include <memory>

#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
class UICom_WeaponSlot;
class WeaponInfo;

class UIPanel_PVP_KnockoutStage_Result : public UIPanel_Base {
public:
    static constexpr int32_t kTextDamage = 99101528;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kRetryPriceKey = 1011083;

    void Init(bool isWin, const std::shared_ptr<WeaponInfo>& weapon, int64_t bestDamage);
    void OnBtnCancel(bool isSound);
    void OnClick_Retry();
    void OnClick_FinishGame();
    bool HideByBackButton() override;

    // The round value and title key of a win that reached `newStage`.
    static int64_t WinRoundValue(int32_t newStage);
    static int32_t WinTitleKey(int32_t newStage);
    // The title key of a loss in `stage`; 0 keeps the title as it was.
    static int32_t LoseTitleKey(int32_t stage);

    engine::Ref<engine::RectTransform> _rt_container;
    engine::Ref<engine::CanvasGroup> _canvas_group;
    engine::Ref<engine::SceneObject> _go_win, _go_win_dim, _go_lose, _go_lose_dim;
    engine::Ref<engine::Text> _text_stage_title, _text_total_score, _text_current_score, _text_earn_score,
        _text_best_damage, _text_retry_gem;
    engine::Ref<UICom_WeaponSlot> _weapon_slot;
    engine::Ref<engine::SceneObject> _go_btn_close, _go_btn_retry, _go_btn_finish;

protected:
    void Awake() override;

private:
    engine::Routine CoHide();
    bool _isFinishing = false;
};
