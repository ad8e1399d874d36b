#pragma once
// The tournament's full-screen list of pairings: the round now played (after a bracket is
// made, with its opening title, and after each won match), or the player's path through
// the bracket after a won final or a finish. It sends nothing; confirming hands control
// back to the caller through a one-shot action. Every wait and tween runs on real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class Text;
struct Sprite;
}  // namespace engine
class KnockoutStagePlayer;
class UICom_PVP_KnockoutStage_RoundItem;

class UIPanel_PVP_KnockoutStage_Round : public UIPanel_Base {
public:
    static constexpr const char* kRowTemplatePath = "UIs/Game/PVP/KnockoutStage_RoundItem";
    static constexpr float kStep = 0.25f;
    static constexpr float kStepAfterTouch = 0.05f;
    static constexpr int32_t kTextOpening = 99103576;
    static constexpr int32_t kTextVictory = 99103587;
    static constexpr int32_t kTextFinish = 99101977;
    static constexpr float kTitleStartY = -400.0f;
    static constexpr float kTitleEndY = -105.0f;

    void ShowNextGame(bool is_opening);
    void ShowVictoryResult();
    void ShowFinishResult();
    void OnClick_Touch();
    void OnClick_Confirm();
    bool HideByBackButton() override;

    static int32_t GetStageTier(int64_t stage_best);
    std::shared_ptr<const engine::Sprite> GetTierIcon(int32_t v) const;

    // The rows shown now, in list order (the template row not counted).
    std::vector<UICom_PVP_KnockoutStage_RoundItem*> Rows() const;

    engine::Ref<engine::SceneObject> _template_row;
    engine::Ref<engine::ScrollRect> _scrollrect;
    engine::Ref<engine::RectTransform> _content;
    std::vector<std::shared_ptr<const engine::Sprite>> _spr_tier;
    engine::Ref<engine::Text> _text_title;
    engine::Ref<engine::RectTransform> _rt_title;
    engine::Ref<engine::SceneObject> _go_effect;
    engine::Ref<engine::SceneObject> _go_win_images;
    engine::Ref<engine::SceneObject> _go_btn_confirm;
    engine::Ref<engine::SceneObject> _go_btn_congratulation;
    engine::Ref<engine::RectTransform> _my_game;
    std::function<void()> eventConfirm;
    float _animation_duration = kStep;

protected:
    void Awake() override;

private:
    void Clear();
    void Restart(engine::Routine routine, const char* name);
    UICom_PVP_KnockoutStage_RoundItem* PlaceRow(const KnockoutStagePlayer* odd,
                                                const KnockoutStagePlayer* even);
    engine::Routine FollowStep();
    engine::Routine CoNextGameShowAnimation(bool is_opening);
    engine::Routine CoVictoryResultShowAnimation();
    engine::Routine CoFinishResultShowAnimation();
    engine::Routine CoPath(bool isVictory);
    void SetTitle(int32_t key);

    engine::RoutineHandle _routine;
    int32_t _rows = 0;
};
