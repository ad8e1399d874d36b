#pragma once
// The hub's view while a tournament runs: the player against the round's opponent with
// both sides' standing and weapons, the points of each round, the current points and the
// buttons to fight, retry for gems, finish or shop.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine
class KnockoutStagePlayer;
class UICom_PVP_KnockoutStage_EachInfo;
class UICom_WeaponSlot;

class UICom_PVP_KnockoutStage_CurrentStage : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr int32_t kSlotCount = 6;
    static constexpr int32_t kTextRank = 99101290;
    static constexpr int32_t kTextRating = 99101291;
    static constexpr int32_t kTextRecord = 99101300;
    static constexpr int32_t kTextSoul = 99101293;
    static constexpr int32_t kTextRelic = 99102060;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kRetryPriceKey = 1011083;
    static constexpr float kPointsDelay = 2.0f;
    static constexpr float kPointsSeconds = 1.0f;

    void Refresh();
    void Init_Enemy();
    void InitWeapons();
    void UpdateCurrentStageInfo();
    void OnClick_Play_KnockoutStage();
    void OnClick_Retry();
    void OnClick_FinishGame();
    void OnClick_OpenShop();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    // The points a win of round `index` (0 for the round of 64) shows, by account level.
    static int32_t RoundPoints(int32_t index, int32_t accountLevel);
    // "-" below rank 1, else the rank with the top percentage clamped to 0..100.
    static std::string RankText(int32_t rank, int32_t rankMax);
    static std::string RecordText(int32_t playCount, int32_t winCount);

    struct Side {
        engine::Ref<engine::Text> _text_name, _text_rank, _text_rating, _text_record, _text_soul, _text_relic;
        engine::Ref<engine::SceneObject> _go_layout_1, _go_layout_2;
        std::vector<engine::Ref<UICom_WeaponSlot>> _slots_1, _slots_2;
    };
    Side _my, _enemy;
    bool _isLayout1 = true;
    engine::Ref<engine::Text> _text_retry_price, _text_current_point;
    engine::Ref<engine::SceneObject> _go_btn_battle, _go_btn_retry, _go_btn_finish;
    std::array<engine::Ref<UICom_PVP_KnockoutStage_EachInfo>, 6> _rounds;
    int64_t _current_score = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowMatchStart();
    bool _isSending = false;
};
