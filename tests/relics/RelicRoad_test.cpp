// Relics against the devserver over HTTP: the login download into the equip slots' stat
// blocks, the player's equip requests with their refusals on the client, the set options
// and a slot-6 relic as weapons come and go, and both sides agreeing after a new login.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "fixtures/SlotBlocks.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

namespace {

using Table_Enums::ERelicSetType;
using RelicPtr = std::shared_ptr<RelicInfo>;

constexpr float kNear = 1e-6f;

// The account every test starts from: the new account's ego weapon in slot 0, a normal
// weapon in slot 2, slot 3 open and empty with a normal weapon on the board; relic 1 is
// the new account's 120001 (slot 0, HP 0.02 and option 122001, HP 0.01), equipped.
constexpr int64_t kMarked = 1;
enum : int64_t { kA = 2, kA2, kCloudHat, kCloudArmor, kCloudHat2, kEarring, kGloves, kBoots };

struct Heard : ObserverSystem::Listener {
    Heard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnRelicEquip); }
    ~Heard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& m) override {
        if (auto* e = m.As<ObserverSystem::Msg::OnRelicEquip>()) equipped.push_back(e->_relic->pServerID());
    }
    std::vector<int64_t> equipped;
};

class RelicRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(RestartOnStateFile(StatePath()));
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        RelicManager::Initialize();
    }
    void LogInAndSeed() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_2", "0"}, {"lock_3", "0"}}));
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "3"}, {"slot", "2"}}));
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "3"}}));
        // Every slot bought, so six relics fit.
        ASSERT_TRUE(Seed({{"action", "set_relic_slot_max"}, {"slot_max", "6"}}));
        for (const char* key :
             {"120011", "120011", "120101", "120102", "120101", "120007", "120003", "120004"})
            ASSERT_TRUE(Seed({{"action", "grant_relic"}, {"data_key", key}, {"options", "122002"}}));
    }
    std::filesystem::path StatePath() const { return TempDir() / "devserver.db"; }

    // The title's downloads: player, weapons, relics.
    void Download() {
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        std::optional<bool> relics;
        client->GetRelics([&](bool ok) { relics = ok; });
        ASSERT_TRUE(RunUntil([&] { return relics.has_value(); }));
        ASSERT_TRUE(*relics);
    }

    static RelicData& Relics() { return GameData::Instance().pRelicData(); }
    static WeaponData& Weapons() { return GameData::Instance().pWeaponData(); }
    static Status& Block(int32_t slot) { return Weapons().GetEquip(slot)->pStatus(); }
    static RelicPtr Relic(int64_t id) {
        for (const auto& r : Relics().pRelics())
            if (r->pServerID() == id) return r;
        return nullptr;
    }
    static size_t CloudRows() { return Relics().pSetOptions()[6][ERelicSetType::Cloud_Set].size(); }

    // The server's relic record of this device's account.
    nlohmann::json ServerRelics() const {
        const auto doc = devserver::ReadStateDocument(StatePath());
        if (!doc) return {};
        for (const auto& a : (*doc)["accounts"]["accounts"])
            if (a.value("deviceId", "") == engine::Device::UniqueId()) return a["features"]["relic"];
        return {};
    }
    bool ServerEquipped(int64_t id) const {
        const nlohmann::json relics = ServerRelics()["relics"];
        for (const auto& r : relics)
            if (r["id"] == id) return r["is_equiped"].get<bool>();
        return false;
    }

    // A request of the relic rules, run until its answer; none when nothing was sent.
    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        RunUntil([&] { return result.has_value(); });
        return result;
    }
    std::optional<bool> Equip(int64_t id) {
        return Ask([&](auto done) { RelicManager::Equip(Relic(id), done); });
    }
    std::optional<bool> Unequip(int64_t id) {
        return Ask([&](auto done) { RelicManager::Unequip(Relic(id), done); });
    }
    // A refused request sends nothing: the queue stays empty and no answer ever comes.
    bool SendsNothing(int64_t id, bool equip = true) {
        std::optional<bool> result;
        if (equip)
            RelicManager::Equip(Relic(id), [&](bool ok) { result = ok; });
        else
            RelicManager::Unequip(Relic(id), [&](bool ok) { result = ok; });
        const bool idle = client->IsAllTaskDone();
        RunUntil([&] { return result.has_value(); }, std::chrono::milliseconds(300));
        return idle && !result;
    }
    static void ExpectBlocksEqual(const std::vector<Status>& before, const std::string& what) {
        testing_support::ExpectSlotBlocks(before, what);
    }
    static std::vector<Status> Blocks() { return testing_support::SlotBlocks(); }
};

TEST_F(RelicRoad, LoginEquipsTheMarkedRelicOnceAndANewLoginLeavesBothSidesAlike) {
    ASSERT_NO_FATAL_FAILURE(LogInAndSeed());
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    const std::vector<Status> bare = Blocks();
    Heard heard;
    std::optional<bool> relics;
    client->GetRelics([&](bool ok) { relics = ok; });
    ASSERT_TRUE(RunUntil([&] { return relics.has_value(); }));
    ASSERT_TRUE(*relics);

    ASSERT_EQ(Relics().pEquips().size(), 1u);
    EXPECT_EQ(Relics().pEquips()[0]->pServerID(), kMarked);
    EXPECT_EQ(heard.equipped, (std::vector<int64_t>{kMarked}));
    EXPECT_NEAR(Block(0)._hpRate - bare[0]._hpRate, 0.03f, kNear) << "main option and random option, once";
    EXPECT_NEAR(Block(2)._hpRate, bare[2]._hpRate, kNear) << "a slot-0 relic leaves slot 2 alone";

    const std::vector<Status> loaded = Blocks();
    RelicManager::CancelApplyAllOptions();
    ExpectBlocksEqual(bare, "withdrawn");
    RelicManager::ApplyAllOptions();
    ExpectBlocksEqual(loaded, "withdrawn and applied again");

    // A second login in the same run.
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Download());
    ExpectBlocksEqual(loaded, "after the second login");
    std::set<int64_t> ids;
    for (const auto& r : Relics().pRelics()) EXPECT_TRUE(ids.insert(r->pServerID()).second) << r->pServerID();
    EXPECT_EQ(Relics().pEquips().size(), 1u);

    // The client holds what the server keeps, relic by relic, and the same book.
    const nlohmann::json server = ServerRelics();
    ASSERT_EQ(Relics().pRelics().size(), server["relics"].size());
    for (const auto& s : server["relics"]) {
        SCOPED_TRACE(s.dump());
        const RelicPtr c = Relic(s["id"].get<int64_t>());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->pTableInfo()->_key, s["data_key"]);
        EXPECT_EQ(static_cast<int32_t>(c->pOptionGrade()), s["option_grade"]);
        EXPECT_EQ(c->pReinforce(), s["reinforce"]);
        EXPECT_EQ(c->pIsBroken(), s["is_broken"]);
        EXPECT_EQ(c->pIsEquiped(), s["is_equiped"]);
    }
    std::set<int32_t> book;
    for (const auto& [key, owned] : Relics().pDicCollection()) book.insert(key);
    EXPECT_EQ(book, (server["collection"].get<std::set<int32_t>>()));
}

TEST_F(RelicRoad, EquipRequestsGoToTheServerAndTheClientRefusesDuplicatesAndFullSlots) {
    ASSERT_NO_FATAL_FAILURE(LogInAndSeed());
    ASSERT_NO_FATAL_FAILURE(Download());
    const Status slot0 = Block(0);
    EXPECT_EQ(Equip(kA), true);
    EXPECT_TRUE(ServerEquipped(kA));
    EXPECT_TRUE(Relic(kA)->pIsEquiped());
    // 120011: HP 0.04 with option 122002, defence 0.01.
    EXPECT_NEAR(Block(0)._hpRate - slot0._hpRate, 0.04f, kNear);
    EXPECT_NEAR(Block(0)._defRate - slot0._defRate, 0.01f, kNear);

    EXPECT_TRUE(SendsNothing(kA2));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(RelicManager::kTextSameKeyEquiped));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Relic_Detail_Compare)) << "the compare panel is asked for";
    ui->GetPanel(EUIPanelType::Relic_Detail_Compare)->Hide(true);
    EXPECT_FALSE(ServerEquipped(kA2));

    // A set piece of an equipped kind: the toast, no compare panel.
    ASSERT_EQ(Equip(kCloudHat), true);
    EXPECT_TRUE(SendsNothing(kCloudHat2));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Relic_Detail_Compare));

    for (int64_t id : {kCloudArmor, kEarring, kGloves}) ASSERT_EQ(Equip(id), true) << id;
    ASSERT_EQ(RelicManager::GetEquipCount(), Relics().pRelicSlotMax());
    EXPECT_TRUE(SendsNothing(kBoots));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(RelicManager::kTextSlotsFull));
    EXPECT_FALSE(ServerEquipped(kBoots));

    const Status full = Block(0);
    EXPECT_EQ(Unequip(kA), true);
    EXPECT_FALSE(ServerEquipped(kA));
    EXPECT_NEAR(full._hpRate - Block(0)._hpRate, 0.04f, kNear);
    EXPECT_NEAR(full._defRate - Block(0)._defRate, 0.01f, kNear) << "its random option left with it";
    EXPECT_TRUE(SendsNothing(kA, false)) << "an unequipped relic sends nothing";
}

TEST_F(RelicRoad, SetPiecesGiveTheirRowsOnEverySlotAndASlotSixRelicFollowsWeaponsIn) {
    ASSERT_NO_FATAL_FAILURE(LogInAndSeed());
    ASSERT_NO_FATAL_FAILURE(Download());
    const std::vector<Status> before = Blocks();
    ASSERT_EQ(Equip(kCloudHat), true);
    ASSERT_EQ(Equip(kCloudArmor), true);
    // Rows 123001 (attack 0.01) and 123002 (HP 0.02) on the shared slot key 6, so on the
    // blocks of slots 0 and 2; the pieces' main options (HP 0.1, defence 0.1) too.
    EXPECT_EQ(CloudRows(), 2u);
    for (int32_t slot : {0, 2}) {
        SCOPED_TRACE(slot);
        EXPECT_NEAR(Block(slot)._attRate - before[slot]._attRate, 0.01f, kNear);
        EXPECT_NEAR(Block(slot)._hpRate - before[slot]._hpRate, 0.12f, kNear);
    }
    for (int64_t off : {kCloudHat, kCloudArmor}) {
        SCOPED_TRACE(off);
        ASSERT_EQ(Unequip(off), true);
        EXPECT_EQ(CloudRows(), 1u) << "only the first row is left";
        EXPECT_NEAR(Block(0)._attRate - before[0]._attRate, 0.01f, kNear);
        ASSERT_EQ(Equip(off), true);
        EXPECT_EQ(CloudRows(), 2u);
    }

    // 120007 (slot 6, damage 0.02) while slot 3 stands empty: slots 0 and 2 only.
    const std::vector<Status> withSets = Blocks();
    ASSERT_EQ(Equip(kEarring), true);
    for (int32_t slot = 0; slot < WeaponData::kEquipCount; ++slot) {
        const float expected = slot == 0 || slot == 2 ? 0.02f : 0.0f;
        EXPECT_NEAR(Block(slot)._dmgRate - withSets[slot]._dmgRate, expected, kNear) << slot;
    }
    // The board's normal weapon goes into slot 3 and gets what slot 2's twin has.
    std::shared_ptr<WeaponInfo> board;
    for (const auto& w : Weapons().pWeapons())
        if (w->GetWeaponType() == Table_Enums::EWeaponType::Normal) board = w;
    ASSERT_TRUE(board);
    EXPECT_EQ(Ask([&](auto done) { WeaponManager::Equip(3, board, done); }), true);
    ASSERT_EQ(Weapons().GetEquip(3)->pWeapon(), board);
    EXPECT_NEAR(Block(3)._dmgRate, Block(2)._dmgRate, kNear);
    EXPECT_NEAR(Block(3)._attRate, Block(2)._attRate, kNear);
    EXPECT_NEAR(Block(3)._hpRate, Block(2)._hpRate, kNear);
    EXPECT_GT(Block(3)._dmgRate, 0.0f);
}

TEST_F(RelicRoad, TheBookKeepsAKindNoLongerHeld) {
    // A stored account whose only relic is 120001 but which once owned 120047 too.
    const nlohmann::json relic = {{"slot_max", 6},
                                  {"next_id", 3},
                                  {"collection", {120001, 120047}},
                                  {"relics",
                                   {{{"id", 1},
                                     {"data_key", 120001},
                                     {"option_grade", 1},
                                     {"reinforce", 0},
                                     {"is_broken", false},
                                     {"option_0", 0},
                                     {"option_1", 0},
                                     {"option_2", 0},
                                     {"option_3", 0},
                                     {"option_4", 0},
                                     {"option_5", 0},
                                     {"is_equiped", false}}}}};
    ASSERT_NO_FATAL_FAILURE(RestartOnStateFile(StatePath(), nlohmann::json{{"relic", relic}}));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Relics().pRelics().size(), 1u);
    EXPECT_EQ(Relics().pDicCollection().count(120047), 1u);
    EXPECT_EQ(Relics().pDicCollection().size(), 2u);
}

}  // namespace
