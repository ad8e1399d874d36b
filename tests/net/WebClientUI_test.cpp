// The retry box and the wait panel through the real panel manager.
#include "engine/frame/TestDriver.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"
#include "net/WebClient.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIRoadUI.h"

using engine::net::ScriptedReply;

class WebClientUITest : public testing_support::CleanWorld {};

// Runs the client against the real UI manager instead of the recording port. AddRequest with both
// flags set shows the wait panel at once, before another frame has run.
TEST_F(WebClientUITest, CheckInternetIsOneMessageBoxWhoseOkSendsAgain) {
    engine::Device::SetScreenSize(720, 1280);
    UIManager* ui = UIManager::Create();
    UIRoadUI::InstallForm();
    auto& http = engine::net::InstallScriptedHttp();
    auto* object = engine::SceneObject::Create("WebClient");
    WebClient* client = object->AddComponent<WebClient>();
    client->SetApiUrl("http://api.test");
    engine::frame::TestDriver driver;
    driver.RunFrame();

    int handled = 0;
    client->AddRequest(
        "/a", std::nullopt, [&](const std::string&) { ++handled; }, true, true);
    EXPECT_TRUE(ui->GetPanel(EUIPanelType::Wait)->IsShow());
    // Four dropped replies use up the sends; the fifth attempt opens the box, so the count stays
    // at 4 through the remaining frames.
    for (int i = 0; i < 4; ++i) http.Script(ScriptedReply::Dropped());
    driver.RunFrames(10);
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Messages().size(), 1u);
    EXPECT_EQ(box->Messages()[0]._msg, "check internet.");
    EXPECT_EQ(http.Sent().size(), 4u);

    http.Script(ScriptedReply::Ok(R"({"status":1})"));
    // Confirming sends the request again: 4 + 1 = 5 sends, and the handler runs for the first time
    // because none of the dropped replies reached it.
    box->OnBtnConfirm(false);
    driver.RunFrames(3);
    EXPECT_EQ(http.Sent().size(), 5u);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(box->Messages().empty());
}
