/*
 * Carries a rewarded-video button from click to reward as a chain of callbacks, and builds the
 * data for five such buttons. RunRewardVideoFlow makes its first checks at once, then moves on
 * only when the player, the server and the video have each answered. A refusal at a later stage
 * ends the chain without telling the caller. The three ticket buttons share TicketVideo, while
 * obsidian and relic stones bring their own reward requests. Texts and amounts are looked up when
 * a maker runs, so the tables must be loaded by then.
 */
#include "ads/RewardVideoFlow.h"

#include <algorithm>
#include <memory>

#include "ads/ADManagerWrapper.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"

namespace {

constexpr int32_t kTextCoolingDown = 99102449;
constexpr int32_t kTextNoVideo = 99101383;
constexpr int32_t kTextConfirmMazeTicket = 99102445;
constexpr int32_t kTextConfirmObsidian = 99102447;
constexpr int32_t kTextConfirmMineTicket = 99102448;
constexpr int32_t kTextConfirmInfinityTicket = 99103052;
constexpr int32_t kTextConfirmRelicStone = 99102399;
// These are keys into the global value table, not amounts; Global turns them into values when a
// button is built.
constexpr int32_t kRelicStonesKey = 101668, kRelicVideosKey = 101669;
constexpr int32_t kObsidianBaseKey = 101671, kObsidianPerLevelKey = 101666, kObsidianMostKey = 101670;
constexpr int32_t kInfinityVideosKey = 1010955;
// Sent to the server as ad_type and handed to the video as text. WebClient_Ads.cpp picks the
// ticket to credit by the same 1, 2 and 4, so both lists must agree.
constexpr int32_t kAdObsidian = 0, kAdMaze = 1, kAdMine = 2, kAdRelicStone = 3, kAdInfinity = 4;

// A missing row reads as 0. For the obsidian cap that means an amount of at most 0, not an
// unlimited one.
int64_t Global(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? row->_value1 : 0;
}

template <class... A>
std::string Formatted(int32_t key, const A&... values) {
    const std::string text = TableManager::GetString(key);
    auto filled = engine::text::Format(text, values...);
    // When the values cannot be filled in, the player sees the raw text rather than an empty box.
    return filled ? *filled : text;
}

RewardVideoButton TicketVideo(int32_t adType, std::function<double()> coolDown, std::string confirm,
                              std::function<void()> after) {
    RewardVideoButton b;
    b.adType = adType;
    b.coolDown = std::move(coolDown);
    b.confirmText = std::move(confirm);
    b.reward = [adType](std::function<void(bool)> done) {
        // Without a client, done is never called, so the button's afterGranted does not run
        // either.
        if (WebClient* client = WebClient::Instance()) client->SetADViewReward(adType, std::move(done));
    };
    b.afterGranted = std::move(after);
    return b;
}

}  // namespace

void RunRewardVideoFlow(const RewardVideoButton& button) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The function is tested before it is called, since calling an empty std::function throws. The
    // infinity ticket button relies on this, as it has no cool-down.
    if (button.coolDown && button.coolDown() > 0) {
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextCoolingDown),
                               UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    ADManagerWrapper* ads = ADManagerWrapper::Instance();
    if (!ads || !ads->IsReady()) {
        ui->ShowMessageBox(TableManager::GetString(kTextNoVideo), EMessageBoxType::OK);
        return;
    }
    // The caller's button may be gone by the time the box, the server or the video answers. Each
    // callback holds this shared copy, which lives until the last of them is released.
    auto flow = std::make_shared<RewardVideoButton>(button);
    ui->ShowMessageBox(flow->confirmText, EMessageBoxType::ConfirmCancel, [flow](bool confirmed) {
        // The client is looked up again here because time has passed since the click.
        WebClient* client = WebClient::Instance();
        if (!confirmed || !client) return;
        client->CanADView(flow->adType, [flow](bool allowed) {
            ADManagerWrapper* ads = ADManagerWrapper::Instance();
            if (!allowed || !ads) return;
            ads->Show(
                [flow](const std::string& name, int32_t amount) {
                    // An empty name or an amount below 1 counts as no reward: ("reward", 1) goes
                    // on to the request, ("", 0) stops here.
                    if (name.empty() || amount <= 0 || !flow->reward) return;
                    flow->reward([flow](bool granted) {
                        if (granted && flow->afterGranted) flow->afterGranted();
                    });
                },
                std::to_string(flow->adType));
        });
    });
}

// Both steps saturate, so a huge level ends at the cap instead of wrapping to a negative amount.
// With a base of 100, 10 per level and a cap of 500, level 20 gives 300, and level 60 gives 700,
// cut to 500.
int64_t ObsidianVideoAmount() {
    const int64_t level = GameData::Instance().GetAccountLevel();
    const int64_t amount = engine::num::SaturatingAdd(
        Global(kObsidianBaseKey), engine::num::SaturatingMul(level, Global(kObsidianPerLevelKey)));
    return std::min(amount, Global(kObsidianMostKey));
}

RewardVideoButton MineTicketVideo(std::function<void()> refreshWindow) {
    // The cool-down is a function so that it is read at the click, while the confirm text is fixed
    // here.
    return TicketVideo(
        kAdMine, [] { return GameData::Instance().GetADRewardRemainTime_MineKey(); },
        TableManager::GetString(kTextConfirmMineTicket), std::move(refreshWindow));
}

RewardVideoButton MazeTicketVideo(std::function<void()> refreshTickets) {
    return TicketVideo(
        kAdMaze, [] { return GameData::Instance().GetADRewardRemainTime_MazeKey(); },
        TableManager::GetString(kTextConfirmMazeTicket), std::move(refreshTickets));
}

RewardVideoButton InfinityTicketVideo(std::function<void()> redrawCounts) {
    return TicketVideo(kAdInfinity, {}, Formatted(kTextConfirmInfinityTicket, Global(kInfinityVideosKey)),
                       std::move(redrawCounts));
}

RewardVideoButton ObsidianVideo() {
    RewardVideoButton b;
    b.adType = kAdObsidian;
    b.coolDown = [] { return GameData::Instance().GetADRewardRemainTime_Obsidian(); };
    b.confirmText = Formatted(kTextConfirmObsidian, ObsidianVideoAmount());
    // The best stage as it was when the button was pressed.
    const int32_t stageBest = GameData::Instance().GetStageBest();
    // Only the best stage goes to the server, not the amount in the confirm text; what gets
    // credited is the figure in the reply.
    b.reward = [stageBest](std::function<void(bool)> done) {
        if (WebClient* client = WebClient::Instance())
            client->SetADViewReward_Obsidian(stageBest, std::move(done));
    };
    return b;
}

RewardVideoButton RelicStoneVideo() {
    RewardVideoButton b;
    b.adType = kAdRelicStone;
    b.coolDown = [] { return GameData::Instance().GetADRewardRemainTime_RelicStone(); };
    b.confirmText = Formatted(kTextConfirmRelicStone, Global(kRelicStonesKey), Global(kRelicVideosKey));
    b.reward = [](std::function<void(bool)> done) {
        if (WebClient* client = WebClient::Instance()) client->SetADViewReward_RelicStone(std::move(done));
    };
    return b;
}
