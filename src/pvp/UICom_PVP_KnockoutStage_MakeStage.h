#pragma once
// The hub's view while the player has no tournament: tickets, purchases left today and
// points, the ticket purchase with its popup, and making a tournament for a ticket.
#include <cstdint>
#include <functional>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_MakeStage : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr int32_t kTextTickets = 99103565;
    static constexpr int32_t kTextNoTicket = 99102044;
    static constexpr int32_t kTextNoPurchase = 99101961;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kTextBought = 99101963;
    static constexpr float kJumpPower = 10.0f;
    static constexpr float kJumpSeconds = 0.25f;
    static constexpr float kJumpDelay = 0.5f;
    static constexpr float kHandOverSeconds = 1.0f;

    void Refresh();
    void OnClick_MakeStage();
    void OnClick_ShowBuyTicket();
    void OnClick_CancelBuyTicket();
    void OnClick_BuyTicket();
    void OnClick_OpenShop();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    // The gems the next purchase costs with that many purchases left before it.
    static int64_t TicketPrice(int32_t remainBefore);

    engine::Ref<engine::Text> _text_remain_buying, _text_ticket, _text_point, _text_price;
    engine::Ref<engine::SceneObject> _go_btn_buy_ticket, _go_popup;
    std::function<void()> _eventMakeStageSuccess;
    engine::Vec3 _buy_ticket_rest{};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Jump();
    bool _isMaking = false;
    engine::tween::Tween _jump;
    engine::tween::Tween _handOver;
};
