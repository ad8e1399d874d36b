// The title sequence's questions to the player: the terms, the notice and a new
// player's name.
#include "app/Scene_Logo.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Preferences.h"
#include "net/WebClient.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIPanel_NoticeBox.h"

namespace {

// The local date is turned into Unix time before comparing, so both sides are on the same scale. A
// time equal to now does not count as earlier.
bool EarlierThanNow(const engine::time::DateTime& local) {
    return engine::time::FromLocal(local) < engine::time::NowUnix();
}

}  // namespace

engine::Routine Scene_Logo::CoTerms() {
    GameData& game = GameData::Instance();
    // An agreement already on record skips both the popup and the request.
    if (game.pIsAgreeTerms()) co_return;
    UIManager* ui = UIManager::Instance();
    // The waiting panel is taken down while the player reads and brought back before the request
    // is sent.
    ui->HidePanel(EUIPanelType::Wait_Login);
    auto agreed = Flag();
    if (UIPanel_Logo* panel = TitlePanel()) panel->ShowTerms([agreed] { *agreed = true; });
    while (!*agreed) co_await engine::NextFrame();
    ui->ShowPanel(EUIPanelType::Wait_Login);
    for (;;) {
        auto done = Flag();
        auto result = std::make_shared<int32_t>(0);
        WebClient::Instance()->AgreeTerms([done, result](int32_t status) {
            *result = status;
            *done = true;
        });
        while (!*done) co_await engine::NextFrame();
        // Only status 1 counts as accepted. Any other status is shown with its code and leads to
        // another send after the OK.
        if (*result == 1) co_return;
        // The agreement already given is sent again; the popup does not come back.
        const std::string text = WebClient::kErrorCode + std::to_string(*result);
        co_await CoMessage(text);
    }
}

// Decides whether the notice is due, then shows it and waits until it closes. It only reads the
// stored text and date and never writes them.
engine::Routine Scene_Logo::CoNotice() {
    bool show = true;
    const std::string stored = engine::Preferences::GetString(kNoticeKey);
    const std::string storedDate = engine::Preferences::GetString(kNoticeDateKey);
    // All three conditions must hold before the date matters. A changed notice is shown again even
    // on the day the old one was put away.
    if (engine::Preferences::HasKey(kNoticeKey) && _notice == stored && !storedDate.empty()) {
        // A date that does not read shows the notice.
        if (auto date = engine::time::Parse(storedDate, engine::time::kDateTimePattern)) {
            const auto today = engine::time::NowLocal();
            // The calendar day is compared, not a span of 24 hours: a date stored at 23:59 no
            // longer hides the notice two minutes later.
            if (date->year == today.year && date->month == today.month && date->day == today.day)
                show = false;
        } else {
            engine::log::Warning("title: NOTICE_DATE '" + storedDate + "' is not a date; the notice shows");
        }
    }
    // A notice whose end has passed is skipped, whatever the stored date says.
    if (EarlierThanNow(_notice_to)) co_return;
    if (!show) co_return;
    // A text of nothing but white space counts as no notice.
    if (engine::text::Trim(_notice).empty()) co_return;
    UIManager* ui = UIManager::Instance();
    auto* box = dynamic_cast<UIPanel_NoticeBox*>(ui->ShowPanel(EUIPanelType::NoticeBox));
    if (box == nullptr) co_return;
    box->SetNotice(_notice);
    // The Ref lets the wait end when the box is destroyed as well as when it is hidden. A plain
    // pointer would dangle in the first case.
    const engine::Ref<UIPanel_NoticeBox> shown(box);
    while (shown.Get() != nullptr && shown->IsShow()) co_await engine::NextFrame();
}

engine::Routine Scene_Logo::CoNameInput() {
    GameData& game = GameData::Instance();
    // A player who has a name passes through untouched, so the PVP save file below is deleted only
    // for a nameless one.
    if (!game.GetPlayerName().empty()) co_return;
    if (UIPanel_Logo* panel = TitlePanel()) panel->HideTabToStart();
    game.pPVPData().DelSaveFile();
    UIManager* ui = UIManager::Instance();
    // Each round asks for a name and sends it. A refused name shows the server's message, and
    // after the OK the panel is set up again with an empty field.
    for (;;) {
        auto entered = std::make_shared<std::string>();
        auto done = Flag();
        auto* input = dynamic_cast<UIPanel_NameInput*>(ui->ShowPanel(EUIPanelType::NameInput));
        if (input == nullptr) co_return;
        input->Init(UIPanel_NameInput::EType::New, "", [entered, done](bool, const std::string& name) {
            *entered = name;
            *done = true;
        });
        while (!*done) co_await engine::NextFrame();
        // Sent for each name entered, before the server has answered, so three tries give three
        // events if the token is set.
        if (auto token = BuildSettings::Text("services.attribution.event_name"))
            engine::services::Attribution::TrackEvent(*token);

        *done = false;
        auto success = Flag();
        auto message = std::make_shared<std::string>();
        WebClient::Instance()->SetPlayerName(*entered,
                                             [done, success, message](bool ok, const std::string& text) {
                                                 *success = ok;
                                                 *message = text;
                                                 *done = true;
                                                 // Every answer counts, a refused name too.
                                                 engine::services::Analytics::LogEvent("sign_up");
                                             });
        while (!*done) co_await engine::NextFrame();
        if (*success) {
            // The panel is hidden only on success; after a refusal it stays up behind the message.
            input->Hide(false);
            co_return;
        }
        co_await CoMessage(*message);
    }
}
