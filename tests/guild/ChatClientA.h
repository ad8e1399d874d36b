#pragma once
// Client A of the chat suites: a headless client logged in as its own account, with its
// world and guild chat clients aimed at the suite's devserver, in English on server 1.
#include <string>

#include "app/Scene_Logo.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/ChatPeers.h"
#include "guild/BlockedUserInChat.h"
#include "guild/ChatClient.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"

namespace chat_test {

class ClientATest : public testing_support::ChatPeersTest {
protected:
    // `prefix` names the devices, `namePrefix` (two letters) the accounts of this suite.
    void SetUpClientA(const std::string& prefix, const std::string& namePrefix) {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice(prefix));
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        engine::Preferences::SetInt(Scene_Logo::kSelectedServerKey, 1);
        GlobalData::Instance()._selectedServer = 1;
        static int run = 0;
        suffix = std::to_string(++run);
        const std::string name = namePrefix + suffix;
        Account& a = As("A", name);
        auto* app = engine::SceneObject::Create("App");
        app->AddComponent<WebClient>()->pJwtToken(a.token);
        world = app->AddComponent<ChatClient>();
        guild = app->AddComponent<GuildChatClient>();
        GameData& game = GameData::Instance();
        game.SetPlayerName(name);
        game.SetPlayerID(static_cast<int32_t>(a.id));
        game.pBlockedUserInChat().Init();
        // The lobby's address as the channel service lists it, and one without a scheme.
        ChatClient::SetServer("ws://127.0.0.1", std::to_string(server->Port()));
        GuildChatClient::SetServer("127.0.0.1", std::to_string(server->Port()));
        frame = [this] { driver.RunFrame(0.05f); };
    }

    engine::frame::TestDriver driver;
    ChatClient* world = nullptr;
    GuildChatClient* guild = nullptr;
    std::string suffix;  // makes this test's account names unique on the suite's server
};

}  // namespace chat_test
