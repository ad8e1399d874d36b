/*
 * Lays out and runs the mode selection screen. The template builds three cards and the panel over
 * them; each Awake binds widgets by name, and the panel's Show then calls Init on each card. From
 * there the parts keep themselves current: the panel and the normal card poll GameData in Update,
 * and the tournament card polls its ticket count from a routine. Entering a mode is announced by a
 * broadcast, so this code does not open the next screen itself.
 */
#include "pvp/UIPanel_PVP_Enter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/PVPData.h"
#include "shop/UIPanel_Shop.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using league_ui::WholeSeconds;

namespace {

constexpr engine::Vec2 kCard{660, 400};

void CardBase(SceneObject* card) {
    tp::Picture(card, "Back", {0.16f, 0.18f, 0.26f, 1}, kCard)->SetRaycastTarget(false);
    tp::Picture(card, "Title", {1, 1, 1, 0}, {560, 96}, {0, 150})->SetRaycastTarget(false);
    tp::Picture(card, "Desc", {1, 1, 1, 0}, {560, 160}, {0, 30})->SetRaycastTarget(false);
}

SceneObject* EnterButton(SceneObject* card) {
    SceneObject* b = tp::TextButton(card, "BtnEnter", {200, -165}, {220, 56});
    tp::SetButtonText(b, captions::kEnter);
    return b;
}

// Child names are the contract with the Awake methods, which look the widgets up by these paths.
// The cards get their components before the root gets the panel, because the panel's Awake finds
// the cards by component type.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.85f}, {720, 1280})->rectTransform());
    tp::Label(&root, "TextHonorPoint", {300, 44}, {180, 610}, 26);
    tp::SetButtonText(tp::TextButton(&root, "BtnCancel", {-280, 610}, {120, 56}), "X");
    tp::SetButtonText(tp::TextButton(&root, "BtnShop", {-60, 610}, {200, 56}), captions::kShop);

    SceneObject* nor = tp::Rect(&root, "Normal", kCard, {0, 385})->gameObject();
    CardBase(nor);
    tp::Picture(nor, "TierMark", {1, 1, 1, 1}, {90, 90}, {270, 30})->SetRaycastTarget(false);
    tp::Label(nor, "Group", {180, 34}, {-230, -75}, 22);
    SceneObject* rank = tp::Rect(nor, "Rank", {420, 34}, {95, -75})->gameObject();
    tp::Label(rank, "TextRank", {200, 34}, {-110, 0}, 22);
    tp::Label(rank, "TextRankPercent", {210, 34}, {105, 0}, 22);
    tp::Label(nor, "RewardGem", {300, 32}, {-160, -108}, 22);
    tp::Label(nor, "RewardHonor", {300, 32}, {160, -108}, 22);
    tp::Label(nor, "RemainTimeOfWeek", {320, 30}, {-160, -138}, 18);
    tp::Label(nor, "RemainTimeOfToday", {320, 30}, {160, -138}, 18);
    tp::Label(nor, "Ticket", {300, 36}, {-150, -168}, 22);
    EnterButton(nor);

    SceneObject* one = tp::Rect(&root, "OneOnOne", kCard, {0, -20})->gameObject();
    CardBase(one);

    SceneObject* tour = tp::Rect(&root, "Tournament", kCard, {0, -425})->gameObject();
    CardBase(tour);
    tp::Label(tour, "SeasonRemains", {620, 30}, {0, -78}, 20);
    SceneObject* stage = tp::Rect(tour, "CurrentStage", {620, 34}, {0, -115})->gameObject();
    tp::Label(stage, "Text", {620, 34}, {}, 22);
    tp::Label(tour, "Ticket", {300, 36}, {-150, -168}, 22);
    EnterButton(tour);
    // The overlay shows the tournament is off; the button under it still takes its tap.
    tp::Picture(tour, "Disable", {0, 0, 0, 0.6f}, kCard)->SetRaycastTarget(false);

    nor->AddComponent<UICom_PVP_Enter_Nor>();
    one->AddComponent<UICom_PVP_Enter_One>();
    tour->AddComponent<UICom_PVP_Enter_Tour>();
    root.AddComponent<UIPanel_PVP_Enter>();
}

// The constant exists for its side effect: the template is registered during static
// initialisation, before a panel of this type is asked for.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Enter), Template);

// The two references are set even when there is no ResourceManager; only the sprites are left out
// then.
void Banner(SceneObject* card, EPVPType type, engine::Ref<engine::Image>& title,
            engine::Ref<engine::Image>& desc) {
    title = tp::FindComponent<engine::Image>(card, "Title");
    desc = tp::FindComponent<engine::Image>(card, "Desc");
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) return;
    if (auto* img = title.Get()) {
        img->SetSprite(resources->GetSprite_PVP_BannerTitle(type));
        // The native size comes from the sprite, so it has to be applied after the sprite is set.
        img->SetNativeSize();
    }
    if (auto* img = desc.Get()) {
        img->SetSprite(resources->GetSprite_PVP_BannerDesc(type));
        img->SetNativeSize();
    }
}

void ShowClosed() {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(TableManager::GetString(UIPanel_PVP_Enter::kTextClosed));
}

// Tickets and cap, with the time to the next one while below the cap.
std::string TicketLine(int32_t ticket, int64_t max, int32_t seconds) {
    std::string line = std::to_string(ticket) + " / " + std::to_string(max);
    // The comparison is strict: 3 of 5 gets the time in brackets, while 5 of 5 or 6 of 5 shows the
    // two numbers alone.
    if (ticket < max) line += " (" + TimeUtils::GetRemainTimeString_3(seconds) + ")";
    return line;
}

// A switch value of 1 shows the lines to everyone. With any other value, 0 included, they appear
// only on a tester channel, and missing channel data counts as no tester.
bool KnockoutLinesShown() {
    const int64_t value = DBGlobalValues::GetValue(UICom_PVP_Enter_Tour::kSwitchId);
    if (value == 1) return true;
    const auto& channel = GlobalData::Instance()._channel_data;
    return channel && channel->IsTester_InChannel();
}

}  // namespace

// --- the normal league card

void UICom_PVP_Enter_Nor::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    Banner(root, EPVPType::NormalLeague, _imgTitle, _imgDesc);
    _imgTierMark = tp::FindComponent<engine::Image>(root, "TierMark");
    _textGroup = text("Group");
    _gbjRank = root->Find("Rank");
    _textRank = text("Rank/TextRank");
    _textRankPercent = text("Rank/TextRankPercent");
    _textRewardGem = text("RewardGem");
    _textRewardHonor = text("RewardHonor");
    _textRemainTimeOfWeek = text("RemainTimeOfWeek");
    _textRemainTimeOfToday = text("RemainTimeOfToday");
    _textTicket = text("Ticket");
    tp::BindClick(root->Find("BtnEnter"), [this] { OnBtnEnter(); });
}

// Clearing the two cached times makes Update write both labels, and calling it here fills them
// without waiting for the next frame.
void UICom_PVP_Enter_Nor::Init() {
    Refresh();
    _remainTimeOfToday = -1;
    _remainTimeOfWeek = -1;
    Update();
}

void UICom_PVP_Enter_Nor::Refresh() {
    const PVPData::NorInfo& nor = GameData::Instance().pPVPData().pNorInfo();
    if (auto* img = _imgTierMark.Get())
        if (auto* resources = ResourceManager::Instance())
            img->SetSprite(resources->GetSprite_PVP_TierMark(nor.pTier()));
    int64_t gem = 0, honor = 0;
    PVPData::GetNorSeasonReward(nor.pTier(), nor.pRankMy(), nor.pRankLast(), gem, honor);
    SetText(_textRewardGem, BigIntegerUtils::ConvertToUserAssetString(gem));
    SetText(_textRewardHonor, BigIntegerUtils::ConvertToUserAssetString(honor));
    // Groups count from 0 in the data and from 1 on screen, so group 0 is shown as 1.
    SetText(_textGroup, TableManager::GetString(kTextGroup, nor.pGroup() + 1));
    // A last rank below 1 means there is no ranking to show. Leaving here also keeps a last rank
    // of zero out of the percentile below.
    if (nor.pRankLast() < 1) {
        SetActive(_gbjRank, false);
        return;
    }
    SetActive(_gbjRank, true);
    SetText(_textRank, TableManager::GetString(kTextRank, nor.pRankMy()));
    SetText(_textRankPercent,
            TableManager::GetString(kTextRankPercent, PVPData::Percentile(nor.pRankMy(), nor.pRankLast())));
}

void UICom_PVP_Enter_Nor::Update() {
    GameData& game = GameData::Instance();
    const PVPData& pvp = game.pPVPData();
    const int32_t t = WholeSeconds(game.pRemainTimeOfToday());
    // The label is rewritten only when the whole second changes. Tiers 0 to 2 show the time left
    // today; tier 3 gets an empty text.
    if (t != _remainTimeOfToday) {
        _remainTimeOfToday = t;
        SetText(_textRemainTimeOfToday,
                pvp.pNorInfo().pTier() < 3
                    ? TableManager::GetString(kTextRemainToday, TimeUtils::GetRemainTimeString_8(t))
                    : std::string());
    }
    const int32_t w = WholeSeconds(game.pRemainTimeOfWeek());
    if (w != _remainTimeOfWeek) {
        _remainTimeOfWeek = w;
        SetText(_textRemainTimeOfWeek,
                TableManager::GetString(kTextRemainWeek, TimeUtils::GetRemainTimeString_6(w)));
    }
    _ticket = pvp.pTicket();
    _remainTicketTime = pvp.pTicketRemainTime();
    SetText(_textTicket, TicketLine(_ticket, pvp.pTicketMax(), WholeSeconds(_remainTicketTime)));
}

// Outside opening hours the press ends in a message. With an enemy already held the league is
// entered at once; otherwise one is requested first, and only result 1 leads on to the league.
void UICom_PVP_Enter_Nor::OnBtnEnter() {
    Sound();
    GameData& game = GameData::Instance();
    if (!PVPData::IsOpeningHours(game.pRemainTimeOfToday())) {
        ShowClosed();
        return;
    }
    if (game.pPVPData().pNorInfo().pEnemy()) {
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_PVP_NormalLeague());
        return;
    }
    // The callback captures nothing of the card, so it can still run after the card is gone.
    if (WebClient* client = WebClient::Instance())
        client->GetPvpNorEnemy(true, [](int32_t result) {
            if (result == 1)
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_PVP_NormalLeague());
        });
}

// --- the championship banner

void UICom_PVP_Enter_One::Awake() {
    Banner(gameObject(), EPVPType::Championship, _imgTitle, _imgDesc);
}

// --- the knockout card

void UICom_PVP_Enter_Tour::Awake() {
    SceneObject* root = gameObject();
    Banner(root, EPVPType::KnockoutStage, _imgTitle, _imgDesc);
    _disable = root->Find("Disable");
    _go_current_stage = root->Find("CurrentStage");
    _text_current_stage = tp::FindComponent<engine::Text>(root, "CurrentStage/Text");
    _text_ticket = tp::FindComponent<engine::Text>(root, "Ticket");
    _text_season_remains = tp::FindComponent<engine::Text>(root, "SeasonRemains");
    // Init returns before writing this line when the knockout lines are hidden, so it is blanked
    // here.
    SetText(_text_season_remains, "");
    tp::BindClick(root->Find("BtnEnter"), [this] { OnClick_Enter(); });
}

void UICom_PVP_Enter_Tour::Init() {
    // The overlay depends on the switch alone. On a tester channel with the switch at 0, the lines
    // are filled in under it.
    SetActive(_disable, DBGlobalValues::GetValue(kSwitchId) == 0);
    if (!KnockoutLinesShown()) {
        SetText(_text_ticket, "");
        SetText(_text_current_stage, "");
        SetActive(_go_current_stage, false);
        return;
    }
    GameData& game = GameData::Instance();
    // This points at the live record inside GameData, so the routine sees new values without
    // another Init. The card does not own it.
    _knockout_stage_info = &game._knockout_stage_info;
    SetText(_text_season_remains,
            TableManager::GetString(
                kTextSeason, TimeUtils::GetRemainTimeString_11(WholeSeconds(game.pRemainTimeOfWeek()))));
    UpdateTicket();
    UpdateCurrentStage();
    // Init runs on every Show, so the previous routine is stopped first; otherwise each visit
    // would add another poller.
    engine::routine::Stop(_ticketUpdate);
    _ticketUpdate = engine::StartRoutine(this, CoTicket(), {.name = "UICom_PVP_Enter_Tour.UpdateTicket"});
}

// Init has just written the ticket line, so the first check waits 5 seconds; after that the count
// is checked once a second. The loop has no exit of its own and ends only when the routine is
// stopped.
engine::Routine UICom_PVP_Enter_Tour::CoTicket() {
    co_await engine::WaitForSecondsRealtime(5.0);
    while (true) {
        UpdateTicket();
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

void UICom_PVP_Enter_Tour::UpdateTicket() {
    // The cache starts at -1, so a first count of 0 still counts as a change and is written.
    if (!_knockout_stage_info || _knockout_stage_info->ticket == _ticket) return;
    _ticket = _knockout_stage_info->ticket;
    // The time in brackets is what is left of today, whereas the normal card shows the ticket's
    // own remaining time.
    SetText(_text_ticket, TicketLine(_ticket, _101_global_value::Value1(kTicketMaxKey),
                                     WholeSeconds(GameData::Instance().pRemainTimeOfToday())));
}

// The keys have to be listed because they do not run evenly: stage 8 maps to 99103557 and stage 4
// to 99103559. A stage outside the list, such as 3, gives 0. Stage 0 has a text only while a
// ticket is held.
int32_t UICom_PVP_Enter_Tour::StageText(int32_t currentStage, int32_t ticket) {
    switch (currentStage) {
        case 64:
            return 99103554;
        case 32:
            return 99103555;
        case 16:
            return 99103556;
        case 8:
            return 99103557;
        case 4:
            return 99103559;
        case 2:
            return 99103560;
        case 0:
            return ticket >= 1 ? kTextCanMake : 0;
        default:
            return 0;
    }
}

void UICom_PVP_Enter_Tour::UpdateCurrentStage() {
    if (!_knockout_stage_info) return;
    const KnockoutStageInformation& info = *_knockout_stage_info;
    // State 0 goes by the ticket count alone and passes by the stage cache, so the line is worked
    // out afresh on each call.
    if (info.game_state == 0) {
        SetActive(_go_current_stage, info.ticket >= 1);
        if (info.ticket >= 1) SetText(_text_current_stage, TableManager::GetString(kTextCanMake));
        return;
    }
    if (info.current_stage == _current_stage) return;
    _current_stage = info.current_stage;
    // Hiding first means that a stage without a text leaves the line hidden instead of showing the
    // previous stage.
    SetActive(_go_current_stage, false);
    if (const int32_t key = StageText(info.current_stage, info.ticket)) {
        SetText(_text_current_stage, TableManager::GetString(key));
        SetActive(_go_current_stage, true);
    }
}

void UICom_PVP_Enter_Tour::OnClick_Enter() {
    Sound();
    // The overlay lets taps through, so the switch has to be checked here as well; without this a
    // disabled tournament could be entered.
    if (DBGlobalValues::GetValue(kSwitchId) == 0) return;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The tournament is entered only after its information has arrived. A failed request shows a
    // message and leaves the player on this screen.
    client->KnockoutStage_Get_Info([](bool ok) {
        if (ok) {
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_PVP_KnockoutStage());
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnPVPKnockoutStageUpdate());
            return;
        }
        if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(kTextFailed));
    });
}

// --- the screen

void UIPanel_PVP_Enter::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Enter;
    _isFade = false;
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
    SceneObject* root = gameObject();
    _textHonorPoint = tp::FindComponent<engine::Text>(root, "TextHonorPoint");
    _normal = tp::FindComponent<UICom_PVP_Enter_Nor>(root, "Normal");
    _oneOnOne = tp::FindComponent<UICom_PVP_Enter_One>(root, "OneOnOne");
    _tournament = tp::FindComponent<UICom_PVP_Enter_Tour>(root, "Tournament");
    tp::BindClick(root->Find("BtnCancel"), [this] { OnBtnCancel(); });
    tp::BindClick(root->Find("BtnShop"), [this] { OnBtnGoToShop(); });
}

// Each card is initialised again on every opening, so standings and tickets are fresh. Step may
// hide the panel again at once if the league is closed, and Show still returns true in that case.
bool UIPanel_PVP_Enter::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::TouchLock);
    if (auto* c = _normal.Get()) c->Init();
    if (auto* c = _oneOnOne.Get()) c->Init();
    if (auto* c = _tournament.Get()) c->Init();
    _honorPoint = -1;
    Step();
    return true;
}

// Checks the opening hours before anything else, so a panel left open into closing time reports it
// and hides. Update calls this only while the panel is shown, which keeps the message from
// repeating once it is hidden.
void UIPanel_PVP_Enter::Step() {
    if (!PVPData::IsOpeningHours(_gameData->pRemainTimeOfToday())) {
        ShowClosed();
        _pvpData->pIsRecvData(false);
        Hide(false);
        return;
    }
    const int64_t honor = _gameData->GetHonorPoint();
    if (honor == _honorPoint) return;
    _honorPoint = honor;
    SetText(_textHonorPoint, BigIntegerUtils::ConvertToUserAssetString(honor));
}

void UIPanel_PVP_Enter::Update() {
    if (IsShow()) Step();
}

void UIPanel_PVP_Enter::OnBtnCancel() {
    Sound();
    Hide(false);
}

bool UIPanel_PVP_Enter::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_PVP_Enter::OnBtnGoToShop() {
    Sound();
    if (UIManager* ui = UIManager::Instance()) {
        // The menu opens the shop first, and only then is the shop panel looked up and moved to
        // its exchange tab. Either cast gives null for a panel of another type, and that step is
        // then skipped.
        if (auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->GetPanel(EUIPanelType::MenuController)))
            menu->OnBtn(EUIPanelType::Shop, false);
        if (auto* shop = dynamic_cast<UIPanel_Shop*>(ui->FindPanel(EUIPanelType::Shop)))
            shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Exchange, false);
    }
    Hide(false);
}
