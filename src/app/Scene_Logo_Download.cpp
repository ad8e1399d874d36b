// The title sequence's downloads: the player and one per feature, each sent again after
// the player's OK until it succeeds.
#include "app/Scene_Logo.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "modes/maze/MazeData.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"

namespace {

constexpr int32_t kTextPlayer = 99101369;
constexpr int32_t kTextMail = 99101370;
constexpr int32_t kTextWeapons = 99101371;
constexpr int32_t kTextRelics = 99101372;
constexpr int32_t kTextLabShop = 99101373;
constexpr int32_t kTextMine = 99101374;
constexpr int32_t kTextMaze = 99101375;
constexpr int32_t kTextMazeShop = 99101376;
constexpr int32_t kTextShopExchange = 99101377;
constexpr int32_t kTextQuest = 99101378;
constexpr double kEventSevenRetrySeconds = 3600.0;

using Done = std::function<void(int32_t result)>;
using Send = std::function<void(Done done)>;

// A boolean completion as a result code: 1 for success.
std::function<void(bool)> AsResult(Done done) {
    // A failure becomes 0, and CoDownload takes anything but 1 as a failure, so these requests are
    // retried like those that report a code.
    return [done = std::move(done)](bool ok) { done(ok ? 1 : 0); };
}

// The table is read inside the returned function, so the lookup happens only when a failure has to
// be shown. The result code is ignored.
std::function<std::string(int32_t)> Text(int32_t key) {
    return [key](int32_t) { return TableManager::GetString(key); };
}

// The step's text followed directly by the result code.
std::function<std::string(int32_t)> TextWithCode(int32_t key) {
    // Nothing separates the text from the code: a text ending in "failed" with result -5 reads
    // "failed-5".
    return [key](int32_t result) { return TableManager::GetString(key) + std::to_string(result); };
}

// One request at a time; a failure waits for the OK of its box before the next try.
engine::Routine CoDownload(Send send, std::function<std::string(int32_t)> failText) {
    // Each pass makes its own flag and result, held jointly by the routine and the completion. An
    // answer that comes after the routine has ended therefore still writes into live memory.
    for (;;) {
        auto done = std::make_shared<bool>(false);
        auto result = std::make_shared<int32_t>(0);
        // A completion that answers inside send is fine too: the flag is already set when the wait
        // below first tests it, and no frame is spent.
        send([done, result](int32_t r) {
            *result = r;
            *done = true;
        });
        while (!*done) co_await engine::NextFrame();
        // Success is the only way out. Result 0 or -3 leads to the box, and its OK leads to
        // another send, with no limit on the number of tries.
        if (*result == 1) co_return;
        *done = false;
        // The same flag now waits for the box, which is why it is cleared just before. Left set,
        // the wait below would fall through and the request would repeat without the player's OK.
        UIManager::Instance()->ShowMessageBox(failText(*result), EMessageBoxType::OK,
                                              [done](bool) { *done = true; });
        while (!*done) co_await engine::NextFrame();
    }
}

WebClient& Client() {
    return *WebClient::Instance();
}

}  // namespace

// CoSync runs this as well, after the player gives up the queued progress, so it must stay usable
// before the other downloads have run.
engine::Routine Scene_Logo::CoGetQuestInfo() {
    engine::Routine step =
        CoDownload([](Done done) { Client().GetQuestInfo(done, false); }, TextWithCode(kTextQuest));
    co_await std::move(step);
}

// The failure text is built here and not read from the tables: result -7 shows "ERROR_CODE = -7".
engine::Routine Scene_Logo::CoGetAttendance() {
    engine::Routine step =
        CoDownload([](Done done) { Client().GetAttendance(true, done); },
                   [](int32_t result) { return "ERROR_CODE = " + std::to_string(result); });
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetPlayerInfo() {
    // The answer may come after the scene has gone. The Ref then yields null and the field write
    // is skipped, while done still runs because it touches only shared flags.
    const engine::Ref<Scene_Logo> self(this);
    engine::Routine step = CoDownload(
        [self](Done done) {
            Client().GetPlayer([self, done](bool success, bool isBlocked) {
                // Being blocked is not a failed download. With success and isBlocked both true,
                // the flag is set and the result is 1, so no box appears and pIsBlocked tells the
                // caller. A failed answer writes false and goes through the retry.
                if (Scene_Logo* scene = self.Get()) scene->_isBlocked = success && isBlocked;
                done(success ? 1 : 0);
            });
        },
        Text(kTextPlayer));
    co_await std::move(step);
}

// The two events are handled one after the other and by different rules: the first gets a single
// try and may fail, the second holds the title until it succeeds.
engine::Routine Scene_Logo::CoGetEventInfo() {
    GameData& game = GameData::Instance();
    // No request goes out when the game data has no such event.
    if (game.GetEvent(EEventType::Seven) != nullptr) {
        auto done = Flag();
        auto ok = Flag();
        Client().GetEventSeven([done, ok](bool success) {
            *ok = success;
            *done = true;
        });
        while (!*done) co_await engine::NextFrame();
        // A failure does not stop the title or show a box from here. The event's remaining time is
        // set to 3600 seconds and the routine goes on.
        if (!*ok) game.pEventSeven_remainTime(kEventSevenRetrySeconds);
    }
    // A player whose new-user event is already done skips the request, and with it the endless
    // retry below.
    if (!game.pEventNewUser()._isDone) {
        // Sent again without a message of its own; its handler already shows one per
        // failure, so each retry waits for that box to be answered rather than spinning.
        for (;;) {
            auto done = Flag();
            auto ok = Flag();
            Client().GetEventNewUser([done, ok](bool success) {
                *ok = success;
                *done = true;
            });
            while (!*done) co_await engine::NextFrame();
            if (*ok) break;
            UIManager* ui = UIManager::Instance();
            while (ui->IsShowPanel(EUIPanelType::MessageBox)) co_await engine::NextFrame();
            // The pause comes on top of the wait for the box. If no box is up, it alone keeps
            // failed requests a second apart, and being real time it does not depend on the game's
            // time scale.
            co_await engine::WaitForSecondsRealtime(1.0);
        }
    }
}

engine::Routine Scene_Logo::CoGetMailInfo() {
    engine::Routine step = CoDownload([](Done done) { Client().GetMail(AsResult(done)); }, Text(kTextMail));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetWeaponInfos() {
    UIManager* ui = UIManager::Instance();
    // The merge area is set up before the weapons are requested, so it is ready by the time their
    // answer arrives. The panel is hidden again at once, and if the cast yields null only this
    // preparation is skipped.
    if (auto* main = dynamic_cast<UIPanel_Main*>(ui->ShowPanel(EUIPanelType::Main))) {
        main->InitMergeArea();
        main->Hide(false);
    }
    engine::Routine step =
        CoDownload([](Done done) { Client().GetWeapons(AsResult(done)); }, Text(kTextWeapons));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetRelicInfos() {
    engine::Routine step =
        CoDownload([](Done done) { Client().GetRelics(AsResult(done)); }, Text(kTextRelics));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoRefreshLabShopItems() {
    // Products already present are kept and no request is sent. Only an empty list is downloaded,
    // with the usual retry until success.
    if (!GameData::Instance().pAbilityData().pLabShop_Products().empty()) co_return;
    engine::Routine step =
        CoDownload([](Done done) { Client().RefreshLabShopItems(true, AsResult(done)); }, Text(kTextLabShop));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetMineInfo() {
    engine::Routine step =
        CoDownload([](Done done) { Client().GetMineInfo(done, false); }, TextWithCode(kTextMine));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetMazeInfo() {
    engine::Routine step = CoDownload([](Done done) { Client().GetMazeInfo(done); }, TextWithCode(kTextMaze));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoRefreshMazeShopItems() {
    // The same rule as for the lab shop: a filled list ends the routine without a request.
    if (!GameData::Instance().pMazeData().pShopItems().empty()) co_return;
    engine::Routine step = CoDownload([](Done done) { Client().RefreshMazeShopItems(true, false, done); },
                                      TextWithCode(kTextMazeShop));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetShopExchangeInfo() {
    engine::Routine step = CoDownload([](Done done) { Client().GetShopExchange(AsResult(done), false); },
                                      Text(kTextShopExchange));
    co_await std::move(step);
}

engine::Routine Scene_Logo::CoGetGuild() {
    engine::Routine step = CoDownload(
        [](Done done) {
            Client().Guild_GetPlayer([done](bool ok) {
                // This runs on a failed answer too, and before done, so the guild id has been
                // handed over by the time CoDownload looks at the result.
                GuildManager::pDirtyPlayerGuildID(GameData::Instance().pGuildData().pPlayerGuildId());
                done(ok ? 1 : 0);
            });
        },
        [](int32_t) { return std::string("ERROR_CODE = GUILD_001"); });
    // The text is fixed and leaves the result out, since the completion can only report 1 or 0
    // here.
    co_await std::move(step);
}
