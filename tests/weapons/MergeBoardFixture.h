#pragma once
// The main screen's merge board over the scripted server road: bundled tables and texts, a
// fresh account, the panel manager on a phone screen, and the board laid out and set up the
// way the title and the game entry do it. The board's late tick runs every frame, as the
// game states run it. Server merges are answered by the test; progress syncs are accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/frame/Frame.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/MessageCount.h"
#include "net/WebClientTestFixture.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

namespace merge_board_test {

namespace tap = engine::ui::test;
using engine::Vec2;

using Ear = testing_support::MessageCount;

class MergeBoardWorld : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        // With the lookups (skill levels by level) that the boot load builds.
        ASSERT_TRUE(TableManager::LoadBoot().ok());
        Game().Init(true);
        WeaponManager::Initialize();
        Weapons().SetHaveMax(200);
        Weapons().pDoubleMergeChances().assign(8, 0.0f);
        SoundManager::Instance()->Preload();
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                const std::string cmd = Cmd(r);
                if (cmd == "/sync_infos")
                    return engine::net::ScriptedReply::Ok(R"({"status":1,"last_sync_id":0})");
                if (cmd == "/merge_last_nor_weapon" && !lastNorReplies.empty()) {
                    std::string body = lastNorReplies.front();
                    if (lastNorReplies.size() > 1) lastNorReplies.erase(lastNorReplies.begin());
                    return engine::net::ScriptedReply::Ok(body);
                }
                if (cmd == "/merge_ego_weapon" && !egoReply.empty())
                    return engine::net::ScriptedReply::Ok(egoReply);
                return std::nullopt;
            });
        _manager = UIManager::Create();
    }

    static GameData& Game() { return GameData::Instance(); }
    static WeaponData& Weapons() { return GameData::Instance().pWeaponData(); }

    // A normal weapon of that index lying at `pos` on the board.
    static std::shared_ptr<WeaponInfo> Normal(int32_t index, Vec2 pos) {
        auto w = std::make_shared<WeaponInfo_Normal>(index);
        w->pPos(pos);
        Weapons().pWeapons().push_back(w);
        return w;
    }

    // The main screen shown, its board laid out and set up with the weapons placed so far.
    UIPanel_Main* Open() {
        main = dynamic_cast<UIPanel_Main*>(_manager->ShowPanel(EUIPanelType::Main));
        EXPECT_NE(main, nullptr);
        main->InitMergeArea();
        main->Init();
        board = main->_merge.Get();
        _lateTick = std::make_unique<engine::frame::ScopedSystem>(
            "test.mergeBoard.lateTick", engine::frame::Phase::AfterLateUpdate, [this] {
                if (main) main->LateTick();
            });
        driver.RunFrames(2);
        return main;
    }

    UICom_Main_Merge_Slot* SlotOf(const std::shared_ptr<WeaponInfo>& w) const { return board->GetSlot(w); }
    Vec2 PosOf(const std::shared_ptr<WeaponInfo>& w) const {
        UICom_Main_Merge_Slot* slot = SlotOf(w);
        return slot ? slot->gameObject()->localPosition().xy() : Vec2{-9999, -9999};
    }
    // The screen point of a board position.
    Vec2 Screen(Vec2 boardPos) const {
        engine::SceneObject* container = board->_slotContainer.Get();
        return engine::ui::WorldToScreenPoint(engine::ui::CameraFor(container),
                                              container->TransformPoint({boardPos.x, boardPos.y, 0}));
    }
    bool OnBoard(const std::shared_ptr<WeaponInfo>& w) const {
        const auto& list = Weapons().pWeapons();
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    // The board's weapons by key, in list order.
    std::vector<int32_t> Keys() const {
        std::vector<int32_t> keys;
        for (const auto& w : Weapons().pWeapons()) keys.push_back(w->GetKey());
        return keys;
    }
    size_t Sent(const std::string& cmd) const {
        const auto cmds = Cmds();
        return static_cast<size_t>(std::count(cmds.begin(), cmds.end(), cmd));
    }

    // Drags the weapon's slot from where it is to a board position, releasing there.
    void DragTo(const std::shared_ptr<WeaponInfo>& w, Vec2 to, int32_t pointerId = 0) {
        tap::Drag(Screen(PosOf(w)), Screen(to), 6, pointerId);
        driver.RunFrames(9);
    }
    void TapOn(const std::shared_ptr<WeaponInfo>& w, float pressDelta, float releaseDelta) {
        tap::TapScreen(Screen(PosOf(w)));
        driver.RunFrame(pressDelta);
        driver.RunFrame(releaseDelta);
    }

    UIPanel_Main* main = nullptr;
    UICom_Main_Merge* board = nullptr;
    std::vector<std::string> lastNorReplies;  // the last one answers every further request
    std::string egoReply;

private:
    UIManager* _manager = nullptr;
    std::unique_ptr<engine::frame::ScopedSystem> _lateTick;
};

}  // namespace merge_board_test
