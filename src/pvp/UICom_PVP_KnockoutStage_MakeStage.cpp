/*
 * Shows ticket, purchase and point counts from the knockout record in GameData and turns the
 * buttons into server requests. Refresh reads that shared record but nothing here polls it, so the
 * texts change when an update event reaches the enabled view or when Refresh is called. Callbacks
 * that need the view hold a Ref to it, because it can be gone when the reply comes. A tournament
 * made with success opens the round panel and, after a delay, runs _eventMakeStageSuccess.
 */
#include "pvp/UICom_PVP_KnockoutStage_MakeStage.h"

#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
namespace tween = engine::tween;
namespace ko = knockout_ui;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Sound;

void UICom_PVP_KnockoutStage_MakeStage::Awake() {
    engine::SceneObject* root = gameObject();
    auto text = [root](const char* path) { return tp::FindComponent<engine::Text>(root, path); };
    _text_remain_buying = text("TextRemainBuying");
    _text_ticket = text("TextTicket");
    _text_point = text("TextPoint");
    _text_price = text("BuyPopup/TextPrice");
    _go_btn_buy_ticket = root->Find("BtnBuyTicket");
    _go_popup = root->Find("BuyPopup");
    // Taken before a jump can move the button; Jump and OnDisable both put it back here.
    if (auto* b = _go_btn_buy_ticket.Get()) _buy_ticket_rest = b->localPosition();
    SetActive(_go_popup, false);
    tp::BindClick(root->Find("BtnMake"), [this] { OnClick_MakeStage(); });
    tp::BindClick(_go_btn_buy_ticket.Get(), [this] { OnClick_ShowBuyTicket(); });
    tp::BindClick(root->Find("BtnShop"), [this] { OnClick_OpenShop(); });
    tp::BindClick(root->Find("BuyPopup/BtnConfirm"), [this] { OnClick_BuyTicket(); });
    tp::BindClick(root->Find("BuyPopup/BtnCancel"), [this] { OnClick_CancelBuyTicket(); });
}

void UICom_PVP_KnockoutStage_MakeStage::OnEnable() {
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnPVPKnockoutStageUpdate);
}

void UICom_PVP_KnockoutStage_MakeStage::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this);
    // Closed here so that the popup does not stand open when the view is enabled again.
    SetActive(_go_popup, false);
    // A jump stopped halfway leaves the button where it rests.
    if (_jump.IsActive()) {
        _jump.Kill();
        if (auto* b = _go_btn_buy_ticket.Get()) b->SetLocalPosition(_buy_ticket_rest);
    }
}

void UICom_PVP_KnockoutStage_MakeStage::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == ObserverSystem::EType::OnPVPKnockoutStageUpdate) Refresh();
}

// The day's last purchase has its own price: with 3 left it is the value under 1011057, with 1
// left the one under 1011058.
int64_t UICom_PVP_KnockoutStage_MakeStage::TicketPrice(int32_t remainBefore) {
    return remainBefore == 1 ? ko::G(1011058) : ko::G(1011057);
}

void UICom_PVP_KnockoutStage_MakeStage::Refresh() {
    GameData& game = GameData::Instance();
    const KnockoutStageInformation& info = game._knockout_stage_info;
    SetActive(_go_btn_buy_ticket, info.ticket == 0);
    if (info.remain_buying_ticket >= 1) {
        SetText(_text_remain_buying, ko::Fmt("{0} / {1}", info.remain_buying_ticket, ko::G(1011056)));
    } else {
        // Rounded down and kept from going below zero. The text holds the time as of this refresh
        // and does not count down by itself.
        const int64_t left = static_cast<int64_t>(std::max(0.0, std::floor(game.pRemainTimeOfToday())));
        SetText(_text_remain_buying, ko::Fmt("{0} / {1} ({2})", info.remain_buying_ticket, ko::G(1011056),
                                             TimeUtils::GetRemainTimeString_11(left)));
    }
    SetText(_text_ticket, TableManager::GetString(kTextTickets, info.ticket, ko::G(1011054)));
    SetText(_text_point, BigIntegerUtils::ConvertToUserAssetString(info.current_score));
}

void UICom_PVP_KnockoutStage_MakeStage::Jump() {
    auto* button = _go_btn_buy_ticket.Get();
    // A second jump is refused while one is waiting or running, since it would take a point in
    // mid-air as its start and its end.
    if (!button || _jump.IsActive()) return;
    engine::Ref<engine::SceneObject> ref(button);
    const engine::Vec3 rest = _buy_ticket_rest;
    // Holds a Ref and a copy of the position instead of the view, so it can run after the button
    // or the view is gone.
    auto back = [ref, rest] {
        if (auto* b = ref.Get()) b->SetLocalPosition(rest);
    };
    _jump = tween::LocalJump(button, button->localPosition(), kJumpPower, 1, kJumpSeconds)
                .SetDelay(kJumpDelay)
                .SetUpdate(true)
                .OnComplete(back);
}

void UICom_PVP_KnockoutStage_MakeStage::OnClick_MakeStage() {
    GameData& game = GameData::Instance();
    const KnockoutStageInformation& info = game._knockout_stage_info;
    // _isMaking keeps a second press from sending another request before the first is answered.
    if (info.game_state == 1 || _isMaking) return;
    if (info.ticket <= 0) {
        ko::Toast(kTextNoTicket);
        Jump();
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // Raised only after the client is known to exist, because only the reply lowers it again.
    _isMaking = true;
    engine::Ref<UICom_PVP_KnockoutStage_MakeStage> self(this);
    client->KnockoutStage_Make_Game([self](bool ok) {
        UICom_PVP_KnockoutStage_MakeStage* view = self.Get();
        // Lowered on failure too, so that the player can try again. The steps after a success run
        // even without the view, up to the hand-over.
        if (view) view->_isMaking = false;
        if (!ok) return;
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::PVP_Ready);
        GameOption::_knockoutstage_show_win_effect = false;
        if (UIManager* ui = UIManager::Instance())
            if (auto* round = dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
                    ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round)))
                round->ShowNextGame(true);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
        if (!view || !view->_eventMakeStageSuccess) return;
        // A hand-over still waiting is dropped, so that two of them cannot both run the action.
        view->_handOver.Kill();
        view->_handOver = tween::DelayedCall(
            kHandOverSeconds,
            [self] {
                // The action is copied before the call, so it stays alive even if it replaces
                // _eventMakeStageSuccess or destroys the view.
                if (auto* v = self.Get())
                    if (auto action = v->_eventMakeStageSuccess) action();
            },
            true);
    });
}

void UICom_PVP_KnockoutStage_MakeStage::OnClick_ShowBuyTicket() {
    Sound();
    const KnockoutStageInformation& info = GameData::Instance()._knockout_stage_info;
    if (info.remain_buying_ticket < 1) {
        ko::Toast(kTextNoPurchase);
        return;
    }
    SetActive(_go_popup, true);
    SetText(_text_price, ko::Fmt("{0}", TicketPrice(info.remain_buying_ticket)));
}

void UICom_PVP_KnockoutStage_MakeStage::OnClick_CancelBuyTicket() {
    Sound();
    SetActive(_go_popup, false);
}

void UICom_PVP_KnockoutStage_MakeStage::OnClick_BuyTicket() {
    Sound();
    SetActive(_go_popup, false);
    GameData& game = GameData::Instance();
    // The price is worked out again from the current count, which may have changed since the popup
    // opened.
    if (game.GetGem() < TicketPrice(game._knockout_stage_info.remain_buying_ticket)) {
        ko::Toast(kTextNoGem);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    engine::Ref<UICom_PVP_KnockoutStage_MakeStage> self(this);
    client->KnockoutStage_Buy_Ticket([self](bool ok) {
        if (!ok) return;
        GameData& g = GameData::Instance();
        // The reply's count is after the purchase: none left means it was the day's last.
        const int64_t price =
            g._knockout_stage_info.remain_buying_ticket < 1 ? ko::G(1011058) : ko::G(1011057);
        // With 2 purchases before, the reply leaves 1 and the regular price is taken; with 1
        // before, it leaves 0 and the last price is taken. TicketPrice expects the count before
        // the purchase, so passing it the reply's count would charge the last price one purchase
        // early.
        g.SetGem(g.GetGem() - price);
        ko::Toast(kTextBought);
        // The gems are already taken at this point, whether or not the view still exists; only the
        // redraw needs it.
        if (auto* view = self.Get()) view->Refresh();
    });
}

void UICom_PVP_KnockoutStage_MakeStage::OnClick_OpenShop() {
    Sound();
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->PvpKnockoutStage_Shop_Get([](bool ok) {
        if (!ok) return;
        if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::PVP_Knockout_Shop);
    });
}
