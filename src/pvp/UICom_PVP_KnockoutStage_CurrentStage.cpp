/*
 * Fills the tournament hub from GameData and sends the player's choices to the server. Awake finds
 * the labels and buttons and builds weapon slots for two layouts, one of which is active. While
 * enabled, the view listens for the knockout update event and answers it with Refresh, which
 * rewrites both sides, picks the buttons and ends in UpdateCurrentStageInfo. FindMatch decides
 * whether there is an opponent, and the enemy's texts, the enemy's weapons and the buttons all
 * depend on it. Battle, retry and finish share _isSending, so one of them at a time can be waiting
 * for an answer.
 */
#include "pvp/UICom_PVP_KnockoutStage_CurrentStage.h"

#include <algorithm>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UICom_PVP_KnockoutStage_EachInfo.h"
#include "pvp/UIPanel_PVP_KnockoutStage_MatchStart.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shop.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
namespace tween = engine::tween;
namespace ko = knockout_ui;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Sound;

namespace {

std::string Name(int32_t level, const std::string& name) {
    return ko::Fmt("[Lv.{0}] {1}", level, name);
}

// The player's entry and the one it meets in the round being played; either may be none
// when the server's bracket breaks its rules (no own entry, or no one in the other slot).
struct Match {
    // Both point into the bracket passed to FindMatch, so a Match must not outlive that vector or
    // a change to it.
    const KnockoutStagePlayer* me = nullptr;
    const KnockoutStagePlayer* opponent = nullptr;
};

// Runs over the bracket twice: first for the player's own entry, then for the neighbour in its
// pair. A missing entry leaves the pointer null, and callers test opponent before offering a
// match.
Match FindMatch(const std::vector<KnockoutStagePlayer>& bracket, int32_t playerId) {
    Match m;
    int32_t mine = 0;
    for (const auto& p : bracket)
        if (p.entry_id == playerId) {
            // Two entries of the player's: no match can be told.
            if (m.me) return {};
            m.me = &p;
        }
    if (!m.me) return m;
    mine = m.me->entry_no;
    // Slots count from 1; a lower number has no pair, so just the own entry is returned.
    if (mine < 1) return m;
    // Pairs are 1-2, 3-4, 5-6 and so on: slot 5 meets 6, and slot 6 meets 5.
    const int32_t other = mine % 2 != 0 ? mine + 1 : mine - 1;
    for (const auto& p : bracket)
        if (&p != m.me && p.entry_no == other) {
            // Two entries in one slot: the opponent is not known.
            if (m.opponent) return {m.me, nullptr};
            m.opponent = &p;
        }
    return m;
}

}  // namespace

void UICom_PVP_KnockoutStage_CurrentStage::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](const std::string& path) { return tp::FindComponent<engine::Text>(root, path); };
    // Both sides use the same child names apart from the prefix, so a label added to one side in
    // the scene is needed on the other as well.
    for (auto [side, prefix] : {std::pair{&_my, "My"}, std::pair{&_enemy, "Enemy"}}) {
        const std::string p = prefix;
        side->_text_name = text("Text" + p + "Name");
        side->_text_rank = text("Text" + p + "Rank");
        side->_text_rating = text("Text" + p + "Rating");
        side->_text_record = text("Text" + p + "Record");
        side->_text_soul = text("Text" + p + "Soul");
        side->_text_relic = text("Text" + p + "Relic");
        side->_go_layout_1 = root->Find("Gbj" + p + "WeaponSlotParent_1");
        side->_go_layout_2 = root->Find("Gbj" + p + "WeaponSlotParent_2");
    }
    _text_retry_price = text("BtnRetry/TextPrice");
    _text_current_point = text("TextCurrentPoint");
    _go_btn_battle = root->Find("BtnBattle");
    _go_btn_retry = root->Find("BtnRetry");
    _go_btn_finish = root->Find("BtnFinish");
    // A round without its cell keeps an empty reference, which the loops over _rounds skip.
    for (size_t i = 0; i < _rounds.size(); ++i)
        if (SceneObject* cell = root->Find("Round" + std::to_string(i)))
            _rounds[i] = cell->GetComponent<UICom_PVP_KnockoutStage_EachInfo>();

    const float w = static_cast<float>(engine::Device::ScreenWidth());
    // The height is at least 1, so the ratio below cannot divide by zero.
    const float h = static_cast<float>(std::max(1, engine::Device::ScreenHeight()));
    // Decided once, in Awake. A 1080 by 1920 screen gives 0.5625 and takes layout 1; 1080 by 2400
    // gives 0.45 and takes layout 2.
    _isLayout1 = w / h > 0.5f;
    SetText(_text_retry_price, std::to_string(ko::G(kRetryPriceKey)));
    for (Side* side : {&_my, &_enemy}) {
        SetActive(side->_go_layout_1, _isLayout1);
        SetActive(side->_go_layout_2, !_isLayout1);
        SceneObject* one = side->_go_layout_1.Get();
        SceneObject* two = side->_go_layout_2.Get();
        if (!one || !two) continue;
        // Slots are made for the hidden layout too, up to the smaller child count, so InitWeapons
        // can fill both lists alike.
        const size_t n = std::min(one->childCount(), two->childCount());
        for (size_t i = 0; i < n; ++i)
            for (auto [parent, list] : {std::pair{one, &side->_slots_1}, std::pair{two, &side->_slots_2}}) {
                SceneObject* anchor = parent->GetChild(i);
                SceneObject* made = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, anchor);
                auto* slot = made ? made->GetComponent<UICom_WeaponSlot>() : nullptr;
                if (!slot) continue;
                slot->HideGoldLevel();
                ScriptExtensions::ResetTransformUnder(made, anchor);
                if (auto* rt = slot->pRT())
                    if (auto* a = engine::RectTransform::Of(anchor)) rt->SetSizeDelta(a->sizeDelta());
                made->SetAsLastSibling();
                // The place in this list is later matched with the equip index, so the slots have
                // to be added in child order.
                list->emplace_back(slot);
            }
    }
    tp::BindClick(_go_btn_battle.Get(), [this] { OnClick_Play_KnockoutStage(); });
    tp::BindClick(_go_btn_retry.Get(), [this] { OnClick_Retry(); });
    tp::BindClick(_go_btn_finish.Get(), [this] { OnClick_FinishGame(); });
    tp::BindClick(root->Find("BtnShop"), [this] { OnClick_OpenShop(); });
}

void UICom_PVP_KnockoutStage_CurrentStage::OnEnable() {
    // This registers without filling the view, so its contents wait for a call to Refresh or for
    // the next update event.
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnPVPKnockoutStageUpdate);
}

void UICom_PVP_KnockoutStage_CurrentStage::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_PVP_KnockoutStage_CurrentStage::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == ObserverSystem::EType::OnPVPKnockoutStageUpdate) Refresh();
}

// The points of the rounds lie under consecutive keys, so index 2 reads 1011061; the account level
// bonus is then added.
int32_t UICom_PVP_KnockoutStage_CurrentStage::RoundPoints(int32_t index, int32_t accountLevel) {
    const int32_t bonus = static_cast<int32_t>(ko::LevelBonus(accountLevel));
    return engine::num::WrapAdd(bonus, static_cast<int32_t>(ko::G(1011059 + index)));
}

std::string UICom_PVP_KnockoutStage_CurrentStage::RankText(int32_t rank, int32_t rankMax) {
    if (rank < 1) return "-";
    return TableManager::GetString(kTextRank, rank, PVPData::Percentile(rank, rankMax));
}

std::string UICom_PVP_KnockoutStage_CurrentStage::RecordText(int32_t playCount, int32_t winCount) {
    // Besides showing a dash, this keeps the rate below from dividing by zero. With 8 games and 6
    // wins the text gets 8, 6, 2 losses and a rate of 75.
    if (playCount < 1) return "-";
    const float rate = static_cast<float>(winCount) / static_cast<float>(playCount) * 100.0f;
    return TableManager::GetString(kTextRecord, playCount, winCount,
                                   engine::num::WrapSub(playCount, winCount), rate);
}

void UICom_PVP_KnockoutStage_CurrentStage::Refresh() {
    if (WebClient* client = WebClient::Instance()) client->SyncInfos(nullptr, false);
    GameData& game = GameData::Instance();
    for (size_t i = 0; i < _rounds.size(); ++i)
        if (auto* cell = _rounds[i].Get())
            cell->SetEarnPoints(RoundPoints(static_cast<int32_t>(i), game.GetAccountLevel()));
    // All three start hidden and are turned on again further down, so a state that offers no match
    // leaves none of them to press.
    SetActive(_go_btn_battle, false);
    SetActive(_go_btn_retry, false);
    SetActive(_go_btn_finish, false);

    const KnockoutStageInformation& info = game._knockout_stage_info;
    const Match match = FindMatch(game._knockout_stage_players, game.GetPlayerID());
    const KnockoutStageRank& rank = game._knockout_stage_my_rank;
    SetText(_my._text_name, Name(game.GetAccountLevel(), game.GetPlayerName()));
    SetText(_my._text_rating, TableManager::GetString(kTextRating, info.total_score));
    SetText(_my._text_rank, RankText(rank.rank, rank.rank_max));
    SetText(_my._text_record, RecordText(info.play_count, info.win_count));
    int64_t soul = 0;
    // The cast gives null for an empty slot or a weapon that is not an ego one, and such a slot
    // adds nothing. The sum stops at the limit of int64_t instead of wrapping to a negative
    // number.
    for (const EquipInfo& equip : game.pWeaponData().pEquips())
        if (auto* ego = dynamic_cast<const WeaponInfo_Ego*>(equip.pWeapon().get()))
            soul = engine::num::SaturatingAdd(soul, ego->GetConsumedSoul());
    SetText(_my._text_soul,
            TableManager::GetString(kTextSoul, BigIntegerUtils::ConvertToUserAssetString(soul)));
    SetText(_my._text_relic, TableManager::GetString(kTextRelic, RelicManager::GetEquipCount()));
    Init_Enemy();
    InitWeapons();
    // A received opponent carries its tournament rank; without one (or without its entry)
    // no match is offered.
    const bool received = game._knockout_stage_competitor.pKnockoutStageMyRank().has_value();
    if (match.opponent && received && info.game_state != 0) {
        // After one loss with no retry bought, the player chooses between retry and finish. With
        // lose_count 1 and use_retry_gem 1, or with no loss, the battle button appears instead.
        const bool choice = info.lose_count == 1 && info.use_retry_gem == 0;
        SetActive(_go_btn_retry, choice);
        SetActive(_go_btn_finish, choice);
        SetActive(_go_btn_battle, !choice);
    }
    UpdateCurrentStageInfo();
}

// The texts are blanked first, so an early return cannot leave the previous opponent's data on
// screen. The return has the same conditions as `shown` in InitWeapons; keep the two in step, or
// names and weapons could disagree.
void UICom_PVP_KnockoutStage_CurrentStage::Init_Enemy() {
    for (const auto* t : {&_enemy._text_name, &_enemy._text_rank, &_enemy._text_rating, &_enemy._text_record,
                          &_enemy._text_soul, &_enemy._text_relic})
        SetText(*t, "");
    GameData& game = GameData::Instance();
    const OtherPlayerInfo& enemy = game._knockout_stage_competitor;
    const auto& rank = enemy.pKnockoutStageMyRank();
    if (!rank || !FindMatch(game._knockout_stage_players, game.GetPlayerID()).opponent) return;
    SetText(_enemy._text_name, Name(enemy.pLevel(), enemy.pName()));
    SetText(_enemy._text_rating, TableManager::GetString(kTextRating, rank->score));
    SetText(_enemy._text_rank, RankText(rank->rank, rank->rank_max));
    SetText(_enemy._text_record, RecordText(rank->play_count, rank->win_count));
    int64_t soul = 0;
    // Entries of this list may be null and are passed over.
    for (const auto& weapon : enemy.pWeapons())
        if (weapon) soul = engine::num::SaturatingAdd(soul, weapon->GetConsumedSoul());
    SetText(_enemy._text_soul,
            TableManager::GetString(kTextSoul, BigIntegerUtils::ConvertToUserAssetString(soul)));
    SetText(_enemy._text_relic, TableManager::GetString(kTextRelic, enemy.pRelicCount()));
}

// The two sides are matched differently: the player's weapons go by their position in the equip
// list, the opponent's by the equip index each weapon carries.
void UICom_PVP_KnockoutStage_CurrentStage::InitWeapons() {
    GameData& game = GameData::Instance();
    const auto& equips = game.pWeaponData().pEquips();
    for (auto* list : {&_my._slots_1, &_my._slots_2})
        for (size_t i = 0; i < list->size(); ++i)
            if (UICom_WeaponSlot* slot = (*list)[i].Get()) {
                // The conditional yields a temporary smart pointer, and binding it to the
                // reference keeps it alive through the loop body. Slots beyond the end of the
                // equip list get null and are hidden.
                const auto& weapon = i < equips.size() ? equips[i].pWeapon() : nullptr;
                slot->gameObject()->SetActive(weapon != nullptr);
                if (weapon) slot->Init(weapon, false);
            }
    const OtherPlayerInfo& enemy = game._knockout_stage_competitor;
    const bool shown = enemy.pKnockoutStageMyRank().has_value() &&
                       FindMatch(game._knockout_stage_players, game.GetPlayerID()).opponent;
    for (auto* list : {&_enemy._slots_1, &_enemy._slots_2}) {
        // The loop below touches just the slots that have a weapon, so the slots are hidden
        // beforehand to clear those of an earlier opponent.
        for (auto& ref : *list)
            if (auto* slot = ref.Get()) slot->gameObject()->SetActive(false);
        if (!shown) continue;
        for (const auto& weapon : enemy.pWeapons()) {
            if (!weapon) continue;
            const int32_t at = weapon->pEquipIndex();
            // An index below 0 or past the last slot is skipped. The sign is tested first because
            // -1 cast to size_t would become a huge number.
            if (at < 0 || static_cast<size_t>(at) >= list->size()) continue;
            if (auto* slot = (*list)[static_cast<size_t>(at)].Get()) {
                slot->gameObject()->SetActive(true);
                slot->Init(weapon, false);
            }
        }
    }
}

void UICom_PVP_KnockoutStage_CurrentStage::UpdateCurrentStageInfo() {
    const KnockoutStageInformation& info = GameData::Instance()._knockout_stage_info;
    for (auto& ref : _rounds)
        if (auto* cell = ref.Get()) cell->TurnOff();
    // The cells are turned off first, so at most one stays lit; a negative index means no round to
    // light.
    if (const int32_t index = ko::RoundIndex(info.current_stage); index >= 0)
        if (auto* cell = _rounds[static_cast<size_t>(index)].Get()) cell->TurnOn();
    const int64_t now = info.current_score;
    // An unchanged score returns before the Kill below, so a repeated Refresh does not cut short a
    // count already under way.
    if (now == _current_score) return;
    auto* text = _text_current_point.Get();
    // A _current_score of -1 means that nothing has been shown yet. The first score and any drop
    // are written at once; a rise, say from 1200 to 1500, goes on to the count below.
    if (_current_score == -1 || now < _current_score) {
        _current_score = now;
        if (text) {
            // A count still running would write over the new text, so it is ended first.
            tween::Kill(text);
            text->SetText(ko::Fmt("{0:N0}", now));
        }
        return;
    }
    const int64_t from = _current_score;
    // The new score is stored before the count begins, so the next call compares with the target
    // and not with the number on screen.
    _current_score = now;
    if (!text) return;
    tween::Kill(text);
    ko::Count(text, from, now, kPointsSeconds, kPointsDelay,
              [](int64_t v) { return BigIntegerUtils::ConvertToUserAssetString(v); });
}

void UICom_PVP_KnockoutStage_CurrentStage::ShowMatchStart() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* start = dynamic_cast<UIPanel_PVP_KnockoutStage_MatchStart*>(
            ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_MatchStart)))
        start->_eventHide = [] { ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnEnterPVP()); };
}

// Begin-game is sent with its completion: only a game the server began can be reported,
// so the match starts on its answer and a refusal leaves the player here with its box.
void UICom_PVP_KnockoutStage_CurrentStage::OnClick_Play_KnockoutStage() {
    Sound();
    WebClient* client = WebClient::Instance();
    if (!client || _isSending) return;
    _isSending = true;
    // The answer may arrive after this view is destroyed, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<UICom_PVP_KnockoutStage_CurrentStage> self(this);
    client->KnockoutStage_Begin_Game([self](bool ok) {
        UICom_PVP_KnockoutStage_CurrentStage* view = self.Get();
        if (view) view->_isSending = false;
        if (ok && view) view->ShowMatchStart();
    });
}

void UICom_PVP_KnockoutStage_CurrentStage::OnClick_Retry() {
    Sound();
    // Reads the same key as the price label set in Awake, and a lack of gems ends here before any
    // request is sent.
    if (GameData::Instance().GetGem() < ko::G(kRetryPriceKey)) {
        ko::Toast(kTextNoGem);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client || _isSending) return;
    _isSending = true;
    engine::Ref<UICom_PVP_KnockoutStage_CurrentStage> self(this);
    client->KnockoutStage_Retry([self, client](bool ok) {
        UICom_PVP_KnockoutStage_CurrentStage* view = self.Get();
        // Begin-game is sent only if the retry was accepted and the view still exists. _isSending
        // is released here on a refusal; otherwise it stays set through the second request.
        if (!ok || !view) {
            if (view) view->_isSending = false;
            return;
        }
        client->KnockoutStage_Begin_Game([self](bool begun) {
            UICom_PVP_KnockoutStage_CurrentStage* v = self.Get();
            if (v) v->_isSending = false;
            if (begun && v) v->ShowMatchStart();
        });
    });
}

void UICom_PVP_KnockoutStage_CurrentStage::OnClick_FinishGame() {
    Sound();
    WebClient* client = WebClient::Instance();
    if (!client || _isSending) return;
    _isSending = true;
    engine::Ref<UICom_PVP_KnockoutStage_CurrentStage> self(this);
    client->KnockoutStage_Finish([self](bool ok) {
        if (auto* view = self.Get()) view->_isSending = false;
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        // The touch lock is hidden before the result is looked at, so a refused finish gives the
        // screen back as well.
        ui->HidePanel(EUIPanelType::TouchLock);
        // A refused finish ended nothing: the player stays in the hub with the box.
        if (!ok) return;
        // This part does not need the view: the result panel opens after an accepted finish even
        // if the hub has gone, and confirming it broadcasts the exit.
        if (auto* round = dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
                ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round))) {
            round->ShowFinishResult();
            round->eventConfirm = [] {
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
            };
        }
    });
}

// The shop takes no part in _isSending, so it can be opened while a battle, retry or finish
// request is waiting. The panel is shown after the server's answer, and a refusal opens nothing.
void UICom_PVP_KnockoutStage_CurrentStage::OnClick_OpenShop() {
    Sound();
    WebClient* client = WebClient::Instance();
    if (!client) return;
    engine::Ref<UICom_PVP_KnockoutStage_CurrentStage> self(this);
    client->PvpKnockoutStage_Shop_Get([self](bool ok) {
        if (!ok) return;
        UIManager* ui = UIManager::Instance();
        auto* shop =
            ui ? dynamic_cast<UIPanel_PVP_KnockoutStage_Shop*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_Shop))
               : nullptr;
        if (!shop) return;
        // Closing the shop updates just the round cells and the points, not the whole view. A
        // score that has dropped is written at once.
        shop->_eventHide = [self] {
            if (auto* view = self.Get()) view->UpdateCurrentStageInfo();
        };
    });
}
