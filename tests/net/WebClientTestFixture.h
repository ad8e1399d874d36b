/*
 * Builds the world in which a WebClient runs without a network: scripted replies go in, and sent
 * requests, boxes and wait-panel calls come out for a test to read. SetUp installs the HTTP double
 * and the recording screen port before the client is created, then runs one frame so that the
 * queue is live when the test body starts. A test queues requests, scripts replies, advances with
 * Frames and reads the results through Sent, Cmds, boxes and waits. The client and Opened share
 * kKey, so Opened can decrypt what the client sealed.
 */
#pragma once
// A WebClient over the scripted transport, with what the road shows recorded through a
// fake screen port: wait-panel calls, message boxes (press their button with Press) and
// notices. Texts come from the built string table (Text(key)).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "engine/data/Json.h"
#include "engine/frame/TestDriver.h"
#include "engine/net/Form.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/RecordingRoadUI.h"
#include "net/WebClient.h"
#include "tables/TableManager.h"

namespace testing_support {

class WebClientTest : public CleanWorld {
protected:
    static constexpr const char* kKey = "UnitTestKey16abc";
    static constexpr const char* kApi = "http://api.test";

    using Box = RecordingRoadUI::Box;

    static std::string Text(int32_t key) { return TableManager::GetString(key); }

    void SetUp() override {
        CleanWorld::SetUp();
        http = &engine::net::InstallScriptedHttp();
        LoadBuiltTexts();
        roadUI.Install();
        for (const char* scene : {"1_Logo", "2_Game"}) engine::scene::RegisterScene(scene, [] {});
        auto* object = engine::SceneObject::Create("WebClient");
        // The duplicate-login path changes to the 1_Logo scene, and the client must survive that
        // for its queue to go on.
        object->DontDestroyOnLoad();
        client = object->AddComponent<WebClient>();
        client->SetApiUrl(kApi);
        client->pEncryptKey(kKey);
        driver.RunFrame();  // Start: the queue routine runs from here on
    }

    void Frames(int n = 1) { driver.RunFrames(n); }

    // The decrypted "request" field of a sent request.
    static engine::json::OrderedJson Opened(const engine::net::HttpRequest& request) {
        // A request that lacks the field, or fails to decrypt or parse, is reported as a test
        // failure and yields an empty JSON value.
        const std::string* sealed = engine::net::FindField(request.form, "request");
        if (!sealed) {
            ADD_FAILURE() << "no \"request\" field";
            return {};
        }
        auto plain = Utils::Decrypt(*sealed, kKey);
        if (!plain) {
            ADD_FAILURE() << plain.error();
            return {};
        }
        auto json = engine::json::ParseOrdered(*plain);
        if (!json) {
            ADD_FAILURE() << json.error();
            return {};
        }
        return *json;
    }
    static std::string Cmd(const engine::net::HttpRequest& request) {
        return Opened(request).value("cmd", std::string());
    }
    const engine::net::HttpRequest& Sent(size_t i) const { return http->Sent().at(i); }
    size_t SentCount() const { return http->Sent().size(); }
    std::vector<std::string> Cmds() const {
        std::vector<std::string> out;
        for (const auto& r : http->Sent()) out.push_back(Cmd(r));
        return out;
    }
    static std::optional<std::string> Header(const engine::net::HttpRequest& r, std::string_view name) {
        if (const std::string* v = engine::net::FirstHeaderValue(r.headers, name)) return *v;
        return std::nullopt;
    }

    // Presses the button of the last box still open.
    void Press() {
        ASSERT_FALSE(boxes.empty());
        // Copied and removed before the call, because the button's action may record a new box in
        // the same vector.
        Box box = boxes.back();
        boxes.pop_back();
        if (box.onOk) box.onOk();
    }

    engine::frame::TestDriver driver;
    engine::net::ScriptedHttp* http = nullptr;
    WebClient* client = nullptr;
    RecordingRoadUI roadUI;
    // These three refer into roadUI, so they are declared after it: members are initialised in
    // declaration order.
    std::vector<std::pair<bool, bool>>& waits = roadUI.waits;
    std::vector<Box>& boxes = roadUI.boxes;
    std::vector<std::string>& notices = roadUI.notices;
};

}  // namespace testing_support
