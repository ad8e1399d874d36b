#include "app/SceneFlow.h"

#include <string>

#include "app/SceneController.h"
#include "engine/base/Log.h"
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

void ReturnToTitle(EReturnToTitle reason) {
    engine::log::Info(std::string("back to the title: ") + ToString(reason));
    auto& game = GameData::Instance();
    switch (reason) {
        case EReturnToTitle::DuplicateLogin:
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
