// The title sequence's server choice, sign-in, login and the sending of the progress
// left on the device.
#include <algorithm>

#include "app/Logo_GoogleLogin.h"
#include "app/SceneController.h"
#include "app/Scene_Logo.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Preferences.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"

namespace {

constexpr int32_t kTextLoginFailed = 99101365;
constexpr int32_t kTextQueueInconsistent = 99101367;
constexpr int32_t kTextQueueSendFailed = 99101368;

// When the setting yields no token, no event is sent.
void TrackAttribution(std::string_view setting) {
    if (auto token = BuildSettings::Text(setting)) engine::services::Attribution::TrackEvent(*token);
}

}  // namespace

// Starts the sign-in early and returns without waiting; CoLogin later waits for _isLoginDone. It
// has to run before CoLogin, because on a new scene nothing else sets that flag and the first wait
// there would never end.
void Scene_Logo::CoPreLogin() {
    _isLoginDone = false;
    _isLoginSuccess = false;
    if (GlobalData::Instance().pLoginType() != ELoginType::Google) {
        // Done without success means that no sign-in took place. CoLogin then goes on with the
        // guest login or shows the login buttons.
        _isLoginDone = true;
        return;
    }
    if (auto* adapter = gameObject()->GetComponent<Logo_GoogleLogin>()) {
        adapter->Init([self = engine::Ref<Scene_Logo>(this)](bool success) {
            if (Scene_Logo* scene = self.Get()) {
                scene->_isLoginDone = true;
                scene->_isLoginSuccess = success;
            }
        });
    } else {
        // Without the adapter nobody would answer, so the flag is set here to let CoLogin pass.
        // Success stays false, which makes CoLogin drop the Google type.
        _isLoginDone = true;
    }
}

engine::Routine Scene_Logo::CoSelectServer() {
    auto& global = GlobalData::Instance();
    WebClient* client = WebClient::Instance();
    // With nothing stored the value is 0, and it goes through the same check as a stored id:
    // SelectServer decides whether it can be used or the player has to choose.
    global._selectedServer = engine::Preferences::GetInt(kSelectedServerKey, 0);
    if (client->SelectServer(global._selectedServer)) {
        engine::log::Info("title: server " + std::to_string(global._selectedServer) + " (stored)");
        co_return;
    }
    auto done = Flag();
    if (UIPanel_Logo* panel = TitlePanel()) {
        panel->ShowChannel([done](int32_t server) {
            // Only the first accepted choice counts. A refused server leaves the flag unset, so
            // the list stays up and the player can pick another, and later presses are ignored.
            if (*done || !WebClient::Instance()->SelectServer(server)) return;
            GlobalData::Instance()._selectedServer = server;
            // Keeping the id lets the next run of the title skip the list. CoLogin deletes the key
            // again when the login fails.
            engine::Preferences::SetInt(kSelectedServerKey, server);
            *done = true;
        });
    }
    while (!*done) co_await engine::NextFrame();
    if (UIPanel_Logo* panel = TitlePanel()) panel->HideChannel();
    engine::log::Info("title: server " + std::to_string(global._selectedServer));
}

// Works in two stages that share _isLoginDone and _isLoginSuccess: first a sign-in or the guest
// choice, then the login at the server. The flags are cleared between the stages, so the second
// wait cannot take the first stage's answer for its own.
engine::Routine Scene_Logo::CoLogin() {
    auto& global = GlobalData::Instance();
    UIManager* ui = UIManager::Instance();
    while (!_isLoginDone) co_await engine::NextFrame();
    // A failed sign-in falls back to None, so the loop below shows the buttons instead of trying
    // Google again. Guest is kept: it has no sign-in, so its success flag is false here even when
    // all is well.
    if (!_isLoginSuccess && global.pLoginType() != ELoginType::Guest) global.SetLoginType(ELoginType::None);
    ui->HidePanel(EUIPanelType::Wait_Login);

    const engine::Ref<Scene_Logo> self(this);
    for (;;) {
        // The sign-in begun by CoPreLogin succeeded, so no choice is needed.
        if (_isLoginSuccess) break;
        if (global.pLoginType() == ELoginType::Google) {
            // Cleared before Init, so an answer given during the call is not overwritten.
            _isLoginDone = _isLoginSuccess = false;
            if (auto* adapter = gameObject()->GetComponent<Logo_GoogleLogin>()) {
                adapter->Init([self](bool success) {
                    if (Scene_Logo* scene = self.Get()) {
                        scene->_isLoginDone = true;
                        scene->_isLoginSuccess = success;
                    }
                });
            } else {
                _isLoginDone = true;
            }
            while (!_isLoginDone) co_await engine::NextFrame();
            if (_isLoginSuccess) break;
            // The pass goes on to the buttons below. A player who picks Google and fails goes
            // round the loop once: the type is set to Google, Init fails, the type returns to None
            // and the buttons appear again.
            global.SetLoginType(ELoginType::None);
        }
        if (global.pLoginType() == ELoginType::Guest) break;

        // None stands for no answer yet. The choice is shared with the panel's handler, which can
        // outlive this pass of the loop.
        auto chosen = std::make_shared<ELoginType>(ELoginType::None);
        if (UIPanel_Logo* panel = TitlePanel()) {
            panel->ShowGoogleLogin();
            panel->ShowGuestLogin();
            panel->_onBtnLogin = [chosen](ELoginType type) { *chosen = type; };
        }
        while (*chosen == ELoginType::None) co_await engine::NextFrame();
        global.SetLoginType(*chosen);
        // A guest goes straight to the server login. A Google choice starts the next pass, where
        // the sign-in runs.
        if (*chosen == ELoginType::Guest) break;
    }

    ui->ShowPanel(EUIPanelType::Wait_Login);
    // From here on the flags speak of the server's answer and no longer of the sign-in.
    _isLoginDone = _isLoginSuccess = false;
    WebClient::Instance()->Login([self](bool ok, int64_t syncID, int32_t playTime, int32_t passedTime) {
        Scene_Logo* scene = self.Get();
        if (scene == nullptr) return;
        scene->_isLoginDone = true;
        scene->_isLoginSuccess = ok;
        // The id is stored whatever the outcome, but it is used only after a successful login. It
        // is the lowest batch id the server still expects, and CoSync measures the queue against
        // it.
        scene->_sync_id = syncID;
        GameData::Instance().pPlayTime(playTime);
        GameData::Instance().pOfflinePlayTime(passedTime);
    });
    while (!_isLoginDone) co_await engine::NextFrame();

    if (_isLoginSuccess) {
        // With _sync_id 12 and batches 10, 11 and 12 held, only 12 stays.
        GameData::Instance().pSyncData().RemoveBelow(_sync_id);
        TrackAttribution("services.attribution.event_login");
        engine::services::Analytics::LogEvent("login");
        co_return;
    }

    ui->HidePanel(EUIPanelType::Wait_Login);
    // The wait at the end of the routine does not look at this flag; the scene change made in the
    // box's handler is what ends it.
    _isLoginDone = false;
    ui->ShowMessageBox(TableManager::GetString(kTextLoginFailed), EMessageBoxType::OK, [self](bool) {
        if (Scene_Logo* scene = self.Get()) scene->_isLoginDone = true;
        // The login type and the stored server are both cleared before the reload, so the next
        // title asks for both again rather than repeating the failed combination.
        GlobalData::Instance().SetLoginType(ELoginType::None);
        engine::Preferences::DeleteKey(kSelectedServerKey);
        (void)engine::Preferences::Save();
        SceneController::LoadScene("1_Logo");
    });
    // The reload ends this routine with the scene.
    for (;;) co_await engine::NextFrame();
}

engine::Routine Scene_Logo::CoSync() {
    UIManager* ui = UIManager::Instance();
    SyncData& sync = GameData::Instance().pSyncData();
    // The save file may have brought back batches the server has applied.
    const bool held = std::any_of(sync.pSyncInfos().begin(), sync.pSyncInfos().end(),
                                  [this](const SyncInfo& s) { return s._syncID >= _sync_id; });
    // held has to be worked out before this call, while the queue shows what was really kept. With
    // _sync_id 12, batches 10 and 11 give held = false; 10 to 12 give true.
    sync.RemoveBelow(_sync_id);  // an emptied queue gets a fresh open batch
    if (!sync.IsContinuousFrom(_sync_id)) {
        const std::string text = TableManager::GetString(kTextQueueInconsistent);
        co_await CoMessage(text);
        // Clearing waits for the OK. The new queue starts at the server's id, so it is continuous
        // again.
        sync.ClearInfos(_sync_id);
        co_return;
    }
    // Only a fresh open batch: nothing to send. Whatever else is held goes to the sync,
    // which itself answers at once when no batch has changed.
    if (!held) co_return;

    for (;;) {
        auto done = Flag();
        auto result = std::make_shared<int32_t>(0);
        WebClient::Instance()->SyncInfos(
            [done, result](int32_t r) {
                *result = r;
                *done = true;
            },
            false);
        while (!*done) co_await engine::NextFrame();
        engine::log::Info("title: sync " + std::to_string(*result));
        // The routine ends without a box and without clearing the queue. The caller learns of the
        // block from _isBlocked.
        if (*result == kSyncBlocked) {
            _isBlocked = true;
            co_return;
        }
        // The queue decides, not the result code: once no batch is marked as changed, the routine
        // ends whatever other code came back.
        if (!sync.IsChaned()) co_return;

        auto answered = Flag();
        auto confirm = std::make_shared<bool>(false);
        ui->ShowMessageBox(TableManager::GetString(kTextQueueSendFailed), EMessageBoxType::ConfirmCancel,
                           [answered, confirm](bool ok) {
                               *confirm = ok;
                               *answered = true;
                           });
        while (!*answered) co_await engine::NextFrame();
        // Confirm sends the same queue again, as often as the player likes. Cancel falls through
        // to the clearing below.
        if (*confirm) continue;
        // Dropped: a fresh batch keeps the rest of the session's progress recorded.
        sync.ClearInfos(_sync_id);
        // This download repeats until it succeeds, so the sync ends only once the quest answer is
        // in.
        co_await CoGetQuestInfo();
        co_return;
    }
}
