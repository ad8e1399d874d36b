#pragma once
// A clean world with the bundled tables and texts, a phone screen with the panel manager,
// the time scaler, the drop collector over a lane with its camera, and a server client over
// the scripted transport that answers "/sync_infos" and "/rebirth" as told.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/CameraManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/data/Json.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace rebirth_test {

namespace tap = engine::ui::test;

// The values the devserver sends: soul thresholds 1e5, 1e6, 1e7, 1e8 paying 10 to 40 %.
inline std::vector<DBGlobalValue> ServerTiers() {
    return {{1, 100000}, {2, 1000000}, {3, 10000000}, {4, 100000000}, {5, 10}, {6, 20}, {7, 30}, {8, 40}};
}

class RebirthWorld : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        TableManager::SetLanguage(ELanguage::English);
        engine::Device::SetScreenSize(720, 1280);
        SortingLayers::Initialize();
        GameData::Instance().Init(true);
        WeaponManager::Initialize();
        ASSERT_TRUE(DBGlobalValues::Refill(ServerTiers()).ok());
        scaler = engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        SoundManager::Instance()->Preload();
        engine::SceneObject::Create("Map")->AddComponent<Map>();
        ResourceManager::Instance();
        engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
        ui = UIManager::Create();
        collector = dynamic_cast<UIPanel_DropItemCollector*>(ui->ShowPanel(EUIPanelType::DropItemCollector));
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                const auto body = Opened(r);
                const std::string cmd = body.value("cmd", std::string());
                requests.push_back(body);
                if (cmd == "/sync_infos") {
                    int64_t last = 0;
                    for (const auto& info : body["infos"]) last = info["sync_id"].get<int64_t>();
                    return engine::net::ScriptedReply::Ok(
                        syncReply.empty() ? R"({"status":1,"last_sync_id":)" + std::to_string(last) + "}"
                                          : syncReply);
                }
                if (cmd == "/rebirth") return engine::net::ScriptedReply::Ok(rebirthReply);
                return engine::net::ScriptedReply::Ok(R"({"status":1})");
            });
    }

    static GameData& Game() { return GameData::Instance(); }

    static void SetGlobal(int32_t key, int64_t value1) {
        auto* row = _101_global_value::GetItem(key);
        ASSERT_NE(row, nullptr) << key;
        row->_value1 = value1;
    }

    // An ego weapon of the bundled content at a gold level, on the board or in a slot.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t goldLevel, int32_t slot, int64_t id) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = 103101;
        r.id = id;
        r.gold_level = goldLevel;
        r.equip_index = slot;
        auto weapon = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
        WeaponData& data = Game().pWeaponData();
        if (slot < 0) {
            data.pWeapons().push_back(weapon);
        } else {
            weapon->pEquipIndex(slot);
            data.pIsEquipLocks()[static_cast<size_t>(slot)] = false;
            data.GetEquip(slot)->pWeapon(weapon);
        }
        return weapon;
    }

    void Tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // Real time for popups to come and go (a box animates out before it fades) and for
    // answers to come back.
    void Settle(double seconds = 1.0) { driver.RunFor(seconds, 0.05f); }

    // The toast shown in the middle of the screen, or "" when none shows.
    std::string Toast() {
        auto* toast = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
        if (!toast) return "";
        const auto& item = toast->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)];
        return item._gbj && item._gbj->activeSelf() && item._text ? item._text->text() : "";
    }

    std::vector<std::string> SentCmds() const {
        std::vector<std::string> out;
        for (const auto& r : requests) out.push_back(r.value("cmd", std::string()));
        return out;
    }
    const engine::json::OrderedJson* LastRebirth() const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->value("cmd", std::string()) == "/rebirth") return &*it;
        return nullptr;
    }

    TimeScaler* scaler = nullptr;
    UIManager* ui = nullptr;
    UIPanel_DropItemCollector* collector = nullptr;
    std::vector<engine::json::OrderedJson> requests;
    std::string syncReply;
    std::string rebirthReply = R"({"status":1,"add_soul":0})";
};

// Hears the rebirth the screen asks for.
class RebirthListener : public ObserverSystem::Listener {
public:
    RebirthListener() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::DoRebirth); }
    ~RebirthListener() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* m = msg.As<ObserverSystem::Msg::DoRebirth>())
            heard.push_back({m->needGemFor2X, m->_soulTotal});
    }
    std::vector<std::pair<int64_t, int64_t>> heard;
};

}  // namespace rebirth_test
