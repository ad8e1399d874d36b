#pragma once
// The formation bar over the bundled stage-1 party (a squire in slot 0 and five ego weapons),
// every slot bought, the bar shown the way the game entry shows it with its three switches
// on. Nothing in it reaches a server: the slot operations that do are played on the road.
#include <gtest/gtest.h>

#include <string>

#include "core/Handler.h"
#include "core/SoundManager.h"
#include "engine/frame/TestDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/MessageCount.h"
#include "fixtures/StageOneFight.h"
#include "fixtures/TitleRoad.h"
#include "quests/MissionData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_PriceBox.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

namespace formation_test {

namespace tap = engine::ui::test;
using engine::Vec2;

using Ear = testing_support::MessageCount;

class FormationWorld : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        ASSERT_NO_FATAL_FAILURE(fight.Build(5));
        SoundManager::Instance()->Preload();
        // Skills fire only when the test presses them.
        Game().pAbilityData().SetActiveGameAutoSkill(false);
        Game().SetStageBest(40);
        Weapons().pIsEquipLocks().fill(false);
    }

    static GameData& Game() { return GameData::Instance(); }
    static WeaponData& Weapons() { return GameData::Instance().pWeaponData(); }
    static MissionData& Missions() { return GameData::Instance().pMissionData(); }

    // The bar shown as the game entry shows it, faded in.
    UIPanel_Formation* Open() {
        bar = dynamic_cast<UIPanel_Formation*>(fight.ui->ShowPanel(EUIPanelType::Formation));
        EXPECT_NE(bar, nullptr);
        bar->SetDragAble(true);
        bar->SetUseSkillAble(true);
        bar->ShowGoldLevel(true);
        driver.RunFrames(2);
        return bar;
    }
    UICom_Formation_Slot* Slot(int32_t i) const { return bar->GetSlot(i); }
    Hero* HeroIn(int32_t i) const { return fight.heroes->GetPlayer_WithEquipIndex(i); }
    static Vec2 At(UICom_Formation_Slot* slot) { return tap::ScreenPointOf(slot->gameObject()); }

    // The toast at the bottom of the screen, or empty.
    std::string Toast() const {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(fight.ui->GetPanel(EUIPanelType::SimpleMsg));
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    static std::string Text(int32_t key) { return TableManager::GetString(key); }

    testing_support::StageOneFight fight;
    engine::frame::TestDriver driver;
    UIPanel_Formation* bar = nullptr;
};

// The bar in the game scene of a new account, played over the devserver on 127.0.0.1.
class FormationRoad : public testing_support::TitleRoad {
protected:
    void SetUp() override {
        TitleRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(Fresh("formation-road"));
    }

    // The title as a new (or returning) player, then the main screen and the bar settled.
    void EnterGame() {
        engine::random::Seed(11);
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(testing_support::InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([this] { return Board() && Board()->pIsMergeAreaReady() && Bar(); }));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        Idle(0.3);
    }
    // Sends the batch, lets `meanwhile` change the account on the server, and starts again.
    void Restart(const std::function<void()>& meanwhile = {}) {
        ASSERT_NO_FATAL_FAILURE(Quit(meanwhile));
        ASSERT_NO_FATAL_FAILURE(EnterGame());
    }

    static UIPanel_Formation* Bar() {
        return testing_support::Shown(EUIPanelType::Formation)
                   ? testing_support::Panel<UIPanel_Formation>(EUIPanelType::Formation)
                   : nullptr;
    }
    static UICom_Formation_Slot* Slot(int32_t i) { return Bar()->GetSlot(i); }
    static WeaponData& Weapons() { return GameData::Instance().pWeaponData(); }
    static std::shared_ptr<WeaponInfo> Equipped(int32_t i) { return Weapons().GetEquip(i)->pWeapon(); }
    static bool OnBoard(const std::shared_ptr<WeaponInfo>& w) {
        const auto& list = Weapons().pWeapons();
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    // The screen point of a board position.
    static Vec2 Screen(Vec2 board) {
        engine::SceneObject* container = Board()->_slotContainer.Get();
        return engine::ui::WorldToScreenPoint(engine::ui::CameraFor(container),
                                              container->TransformPoint({board.x, board.y, 0}));
    }
    static Vec2 Screen(UICom_Formation_Slot* slot) { return tap::ScreenPointOf(slot->gameObject()); }
    static Vec2 Screen(const std::shared_ptr<WeaponInfo>& w) {
        return Screen(Board()->GetSlot(w)->gameObject()->localPosition().xy());
    }
    // The fight goes on meanwhile: a stage-clear popup covers the screen for a moment,
    // and the player waits for it to go before touching anything.
    void WaitForTheField() {
        ASSERT_TRUE(Run([] {
            return !testing_support::Shown(EUIPanelType::StageClear) &&
                   !testing_support::Shown(EUIPanelType::StageJump);
        }));
    }
    // A finger from `from` to `to` over several frames, lifted there.
    void Drag(Vec2 from, Vec2 to) {
        ASSERT_NO_FATAL_FAILURE(WaitForTheField());
        tap::Drag(from, to, 8, 0);
        driver.RunFrames(11);
    }
    void Tap(engine::SceneObject* button) {
        ASSERT_NO_FATAL_FAILURE(WaitForTheField());
        tap::Tap(button);
        driver.RunFrames(2);
    }
    // The toast at the bottom of the screen, or empty.
    static std::string Toast() {
        auto* toasts = testing_support::Panel<UIPanel_SimpleMsg>(EUIPanelType::SimpleMsg);
        if (!toasts) return {};
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    static UIPanel_PriceBox* PriceBox() {
        auto* box = testing_support::Panel<UIPanel_PriceBox>(EUIPanelType::PriceBox);
        return box && box->IsShow() ? box : nullptr;
    }
};

}  // namespace formation_test
