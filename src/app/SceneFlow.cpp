/*
 * Records why the game goes back to the title, resets the account state to suit the reason and
 * loads the title scene. ReturnToTitle writes the record before it resets or loads, so the title
 * can read it and tell a repeated return from a first. The record is one static object that
 * outlives scene changes and is emptied by the world reset.
 */
#include "app/SceneFlow.h"

#include <map>
#include <string>

#include "app/SceneController.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "guild/ChatClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"

const char* ToString(EReturnToTitle reason) {
    switch (reason) {
        case EReturnToTitle::DuplicateLogin:
            return "DuplicateLogin";
        case EReturnToTitle::Maintenance:
            return "Maintenance";
        case EReturnToTitle::VersionTooOld:
            return "VersionTooOld";
        case EReturnToTitle::BlockedAccount:
            return "BlockedAccount";
    }
    return "?";
}

namespace SceneFlow {

namespace {
struct Returns {
    std::optional<TitleReturn> last;
    std::map<EReturnToTitle, int32_t> counts;
};
// The static `registered` makes the reset hook register once, on first use. The hook assigns over
// the same object, so a reference from LastReturn stays valid and then reads as empty.
Returns& Record() {
    static Returns returns;
    static const bool registered = [] {
        engine::world::RegisterReset("app.SceneFlow", [] { returns = Returns{}; });
        return true;
    }();
    (void)registered;
    return returns;
}
}  // namespace

const std::optional<TitleReturn>& LastReturn() {
    return Record().last;
}

int32_t ReturnCount(EReturnToTitle reason) {
    const auto& counts = Record().counts;
    const auto it = counts.find(reason);
    // Uses find, not operator[], so asking about a reason adds no entry; one that was never
    // recorded counts 0.
    return it == counts.end() ? 0 : it->second;
}

void ReturnToTitle(EReturnToTitle reason, std::string cause) {
    engine::log::Info(std::string("back to the title: ") + ToString(reason) +
                      (cause.empty() ? "" : " (" + cause + ")"));
    Returns& returns = Record();
    ++returns.counts[reason];
    returns.last = TitleReturn{reason, std::move(cause)};
    auto& game = GameData::Instance();
    switch (reason) {
        case EReturnToTitle::DuplicateLogin:
            // Left for the title sequence, which shows the duplicate-login message and clears the
            // flag.
            GlobalData::Instance()._isOverlapMsg = true;
            game.Init(true);
            game.DelSaveFile();
            break;
        case EReturnToTitle::Maintenance:
            game.Init(true);
            break;
        case EReturnToTitle::VersionTooOld:
            game.Init(false);
            break;
        case EReturnToTitle::BlockedAccount:
            game.Init(true);
            GlobalData::Instance().SetLoginType(ELoginType::None);
            ChatClient::PlayerEvent_Leave();
            break;
    }
    SceneController::LoadScene("1_Logo");
}

}  // namespace SceneFlow
