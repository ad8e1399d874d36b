// Content locks: the flags and their announcement, and the unlock reward claimed from
// the bottom menu against the devserver over real HTTP.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/DevServerRoad.h"
#include "quests/ContentsLockData.h"
#include "quests/UIPanel_ContentUnlockReward.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"

namespace {

using ELockType = ContentsLockData::ELockType;

// Two fixtures share the work. One drives a bare ContentsLockData over two built tables while Ear
// records the unlock messages; the other logs a client in to a devserver and claims rewards there.
// On that road the server's flags and the client's copy are separate: SetLock changes the
// server's, and the client sees the change only after the next Download. A claim goes either
// through a tap on the bottom bar or straight through the client's request, and the tests then
// compare gems, flags, panels and error boxes.
class Ear : public ObserverSystem::Listener {
public:
    // Registering on construction means that only unlocks after this point are heard.
    Ear() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnUnlockContents); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // The constructor registers for this one event type, so the message is taken as that type
        // without looking at its kind.
        heard.push_back(msg.As<ObserverSystem::Msg::OnUnlockContents>()->_lockType);
    }
    // Kept in order of arrival with repeats, so a lock announced twice shows as two entries.
    std::vector<ELockType> heard;
};

class ContentLockData : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        using namespace testing_support;
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_135_contents_lock_Loader>());
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_101_global_value_Loader>());
        // Both tables are in place before Init; the second also supplies the stages per level and
        // the level that opens the arena.
        locks.Init();
    }
    // The level cannot be set directly, so it is reached through the best stage: with 10 in row
    // 101076, level 3 would need stage (3 - 1) * 10 = 20, and level 1 is stage 0.
    void SetAccountLevel(int64_t level) {
        GameData& game = GameData::Instance();
        game.SetStageBest(static_cast<int32_t>((level - 1) * _101_global_value::GetItem(101076)->_value1));
        game.RefreshAccountLevel();
        // Checks that the game's own derivation agrees with the sum above, or the lock checks that
        // follow would run at another level than they name.
        ASSERT_EQ(game.GetAccountLevel(), level);
    }
    ContentsLockData locks;
};

TEST_F(ContentLockData, UnlockAnnouncesEveryTimeAndTheArenaOpensByLevel) {
    EXPECT_TRUE(locks.IsLock(ELockType::_menu_shop));
    EXPECT_FALSE(locks.IsTaken(ELockType::_menu_shop));
    EXPECT_FALSE(locks.IsLock(static_cast<ELockType>(45)));  // no row: never locked
    Ear ear;
    locks.Unlock(ELockType::_menu_shop);
    locks.Unlock(ELockType::_menu_shop);
    EXPECT_FALSE(locks.IsLock(ELockType::_menu_shop));
    // The second Unlock finds the lock already open and is still announced.
    EXPECT_EQ(ear.heard, (std::vector<ELockType>{ELockType::_menu_shop, ELockType::_menu_shop}));

    // Read from the table rather than written here, so the boundary follows the data.
    const int64_t level = _101_global_value::GetItem(101687)->_value1;
    // No Unlock is called for these two. The same object answers differently as the account level
    // moves from one below the threshold to the threshold itself, so the lock is worked out from
    // the level when asked.
    for (ELockType key : {ELockType::_world_arena, ELockType::_world_infinity}) {
        SetAccountLevel(level - 1);
        EXPECT_TRUE(locks.IsLock(key));
        SetAccountLevel(level);
        EXPECT_FALSE(locks.IsLock(key));
    }
    EXPECT_TRUE(locks.IsLock(ELockType::_world_maze));  // the level opens only those two
}

class ContentLockRewardRoad : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        TableManager::SetLanguage(ELanguage::English);
        engine::Device::SetScreenSize(720, 1280);
        ui = UIManager::Create();
        SoundManager::Instance()->Preload();
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }

    // The client's account as the server has it now.
    void Download() {
        GameData::Instance().Init(true);
        // Stays empty until the callback runs, which lets the first check below catch a missing
        // answer and the second a failed one.
        std::optional<bool> done;
        client->GetPlayer([&](bool ok, bool) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    // Changes the account of this device on the server only. The flags are texts: lock "0" is
    // open, and taken "1" means the reward has been paid.
    bool SetLock(int id, const char* lock, const char* taken) {
        return Control({{"action", "contents_lock"},
                        {"device_id", engine::Device::UniqueId()},
                        {"content_id", std::to_string(id)},
                        {"lock", lock},
                        {"taken", taken}});
    }
    // A claim straight through the client: its answer, or none.
    std::optional<bool> Claim(int id) {
        std::optional<bool> ok;
        client->TakeContentsLockReward(id, [&](bool b) { ok = b; });
        // The result of the wait is not checked here: with no answer in 1.5 s the optional stays
        // empty, and a comparison with false then fails, so silence cannot pass for a refusal.
        RunUntil([&] { return ok.has_value(); }, std::chrono::milliseconds(1500));
        return ok;
    }
    int64_t Gems() { return GameData::Instance().GetGem(); }

    UIManager* ui = nullptr;
};

TEST_F(ContentLockRewardRoad, TheRewardIconPaysOnceAndShowsThePopupAndTheButton) {
    ASSERT_TRUE(SetLock(15, "0", "0"));  // the weapon menu: open, reward waiting
    ASSERT_NO_FATAL_FAILURE(Download());
    const int64_t before = Gems();
    const auto* row = _135_contents_lock::GetItem(15);
    ASSERT_NE(row, nullptr);
    // A reward of zero would let the gem checks below pass without any payment.
    ASSERT_GT(row->_gem_count, 0);

    auto* bar = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
    ASSERT_NE(bar, nullptr);
    driver.RunFrames(2);
    // Open but not yet taken: the reward icon stands where the menu button will be, and the claim
    // swaps the two.
    ASSERT_TRUE(bar->_gbjLockReward_Weapon->activeSelf());
    ASSERT_FALSE(bar->_gbjBtn_Weapon->activeSelf());
    engine::ui::test::Tap(bar->_gbjLockReward_Weapon.Get());
    // The answer comes over HTTP some frames after the tap, so the button's appearance is awaited
    // before anything else is read.
    ASSERT_TRUE(RunUntil([&] { return bar->_gbjBtn_Weapon->activeSelf(); }));

    EXPECT_EQ(Gems(), before + row->_gem_count);
    EXPECT_FALSE(bar->_gbjLockReward_Weapon->activeSelf());
    EXPECT_TRUE(GameData::Instance().pContentsLockData().IsTaken(ELockType::_menu_weapon));
    auto* popup =
        dynamic_cast<UIPanel_ContentUnlockReward*>(ui->FindPanel(EUIPanelType::ContentUnlockReward));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->_textTitle->text(), TableManager::GetString(row->_open_name));
    EXPECT_EQ(popup->_textDesc->text(), TableManager::GetString(row->_open_ex));
    EXPECT_EQ(popup->_textGemCount->text(), std::to_string(row->_gem_count));
    driver.RunFor(0.6);
    engine::ui::test::Tap(popup->_gbjBtnCancel.Get());
    driver.RunFrames(3);
    EXPECT_FALSE(popup->IsShow());

    // A second claim is refused and changes nothing, here or on the server.
    EXPECT_EQ(Claim(15), false);
    EXPECT_EQ(roadUI.BoxTexts().back(), "ERROR CODE : -135001003");
    // Taken before the download, so the comparison after it sets the client's own sum against the
    // server's: both must have paid exactly once.
    const int64_t after = Gems();
    EXPECT_EQ(after, before + row->_gem_count);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Gems(), after);
    EXPECT_TRUE(GameData::Instance().pContentsLockData().IsTaken(ELockType::_menu_weapon));
}

TEST_F(ContentLockRewardRoad, ARefusedClaimLeavesTheRewardIcon) {
    ASSERT_TRUE(SetLock(19, "0", "0"));
    // Downloading between the two settings leaves the client with taken "0" while the server holds
    // "1". The icon is therefore still offered, and only the server can refuse the claim.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(SetLock(19, "0", "1"));  // taken meanwhile, on another device
    const int64_t before = Gems();
    auto* bar = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
    ASSERT_NE(bar, nullptr);
    driver.RunFrames(2);
    // Emptied so that the wait below ends on this claim's box and not on an earlier one.
    roadUI.boxes.clear();
    engine::ui::test::Tap(bar->_gbjLockReward_Shop.Get());
    ASSERT_TRUE(RunUntil([&] { return !roadUI.boxes.empty(); }));
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -135001003"});
    // A few more frames after the refusal give a wrongly swapped icon or an opened popup time to
    // show.
    driver.RunFrames(3);
    EXPECT_TRUE(bar->_gbjLockReward_Shop->activeSelf());
    EXPECT_FALSE(bar->_gbjBtn_Shop->activeSelf());
    EXPECT_EQ(Gems(), before);
    EXPECT_FALSE(GameData::Instance().pContentsLockData().IsTaken(ELockType::_menu_shop));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::ContentUnlockReward));
}

TEST_F(ContentLockRewardRoad, LockedOrUnknownContentsAreRefused) {
    ASSERT_NO_FATAL_FAILURE(Download());
    const int64_t before = Gems();
    roadUI.boxes.clear();

    // Still locked on the server.
    EXPECT_EQ(Claim(16), false);
    // A row the client has and the server's table lacks.
    _135_contents_lock::Values extra{};
    // The local row gets the claim past the client's own lookup, so the refusal for 45 has to come
    // from the server; 46, without a row, stops at that lookup.
    extra._key = 45;
    extra._gem_count = 500;
    ASSERT_TRUE(_135_contents_lock::Add(extra));
    EXPECT_EQ(Claim(45), false);
    EXPECT_EQ(roadUI.BoxTexts(),
              (std::vector<std::string>{"ERROR CODE : -135001002", "ERROR CODE : -135001001"}));
    // No row here: nothing is sent and the caller hears a refusal.
    EXPECT_EQ(Claim(46), false);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_135_contents_lock not found(key = 46)"));
    // Still the two boxes of 16 and 45: the refusal of 46 is logged and handed to the caller, but
    // shows no box.
    EXPECT_EQ(roadUI.boxes.size(), 2u);

    // Fetches the account again, so the gems compared are the server's and not merely a client
    // total left untouched.
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Gems(), before);
    EXPECT_FALSE(GameData::Instance().pContentsLockData().IsTaken(ELockType::_menu_lab));
    // The new account's defaults: every content locked, the first (which the tutorial
    // opens) already paid.
    const ContentsLockData& locks = GameData::Instance().pContentsLockData();
    EXPECT_TRUE(locks.IsLock(ELockType::_hud_mission));
    EXPECT_TRUE(locks.IsTaken(ELockType::_hud_mission));
    EXPECT_TRUE(locks.IsLock(ELockType::_hud_account));
    EXPECT_TRUE(locks.IsLock(ELockType::_hud_fan));
}

}  // namespace
