// The application's pause and the world chat: a pause while a rewarded video is on screen
// (the player is watching, not leaving) keeps client A in its room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ADManagerWrapper.h"
#include "app/AppInitializer.h"
#include "core/EType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "guild/ChatClientA.h"

namespace {

class LinesHeard : public ObserverSystem::Listener {
public:
    LinesHeard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChatMessage); }
    ~LinesHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* line = msg.As<ObserverSystem::Msg::OnChatMessage>())
            lines.push_back(line->_chat_log->msg);
    }
    bool Heard(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class ChatVideoPause : public chat_test::ClientATest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpClientA("chatad-", "Vi"));
        listener = std::make_unique<LinesHeard>();
        world->gameObject()->AddComponent<AppInitializer>();
        ads = world->gameObject()->AddComponent<ADManagerWrapper>();
        ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
    }
    void TearDown() override {
        listener.reset();
        ClientATest::TearDown();
    }

    std::unique_ptr<LinesHeard> listener;
    ADManagerWrapper* ads = nullptr;
};

TEST_F(ChatVideoPause, APauseWhileAVideoShowsKeepsTheWorldChatJoined) {
    world->Connect();
    ASSERT_TRUE(PollUntil({}, [&] { return world->IsJoinRoom(); }));

    // The video's events come 30 frames after it starts; the pause comes before any frame.
    engine::services::Configure("ads.show.rewarded.admob", {engine::services::Outcome::Success, 30, {}});
    ASSERT_TRUE(ads->IsReady());
    ads->Show([](const std::string&, int32_t) {}, "2");
    ASSERT_TRUE(ads->IsShowing());
    engine::Application::RaisePause();
    // A line sent after the pause comes back only to a member of the room: had the pause
    // left, the server would have removed A before it read the line.
    ASSERT_TRUE(world->PlayerEvent_Chat("still watching"));
    EXPECT_TRUE(PollUntil({}, [&] { return listener->Heard("still watching"); }));
    EXPECT_TRUE(world->IsJoinRoom());
}

}  // namespace
