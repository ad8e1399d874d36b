// Skins against the devserver over HTTP: the five requests change the client's skins and
// the slot blocks as the server's answers say, a refusal changes nothing, and a new login
// brings both sides to the same skins, tickets, formation and currencies.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/Status.h"
#include "fixtures/WeaponRoad.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

namespace {

constexpr float kNear = 1e-6f;

class SkinRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(RestartOnStateFile(TempDir() / "devserver.db"));
    }
    static GameData& Game() { return GameData::Instance(); }
    static Status& Block(int32_t slot) { return Game().pWeaponData().GetEquip(slot)->pStatus(); }

    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        RunUntil([&] { return result.has_value(); });
        return result;
    }
    std::optional<bool> Place(int32_t skinId, int32_t slot) {
        return Ask([&](auto done) { client->Skin_SetToSkinFormation(skinId, slot, done); });
    }
    std::optional<bool> LevelUp(int32_t skinId) {
        return Ask(
            [&](auto done) { client->Skin_Levelup(skinId, [done](bool ok, const SkinData*) { done(ok); }); });
    }
    std::optional<bool> Draw(int32_t isFree, int32_t useGem, std::vector<SkinData>* got = nullptr) {
        return Ask([&](auto done) {
            client->Skin_Gotcha(isFree, useGem, [done, got](bool ok, const std::vector<SkinData>& skins) {
                if (got) *got = skins;
                done(ok);
            });
        });
    }
    nlohmann::json ServerSkin() { return ServerState()["skin"]; }
    nlohmann::json ServerAsset() { return ServerState()["asset"]; }
    std::vector<int32_t> ClientSlots() const {
        const auto ids = Game()._skin_formation.GetIds();
        return {ids.begin(), ids.end()};
    }
};

TEST_F(SkinRoad, APlacedSkinsOptionsFollowItsSlotAndLevelAndBothSidesAgreeAfterANewLogin) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // 137001: Att 0.02 + 0.002 per level; level 0 needs 10 exp and 1000 obsidian.
    ASSERT_TRUE(Seed({{"action", "grant_skin"}, {"key", "137001"}, {"exp", "10"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "obsidian"}, {"value", "1500"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    ASSERT_TRUE(Game().pWeaponData().GetEquip(0)->pWeapon()) << "the new account's weapon in slot 0";
    ASSERT_EQ(Game()._skins.size(), 1u);
    const int32_t id = Game()._skins[0].skin_id;
    const Status bare = Block(0);

    EXPECT_EQ(Place(id, 1), true);
    EXPECT_EQ(ClientSlots(), (std::vector<int32_t>{id, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.02f, kNear) << "once";
    // A slot outside 1..6 sends nothing and never answers.
    std::optional<bool> none;
    client->Skin_SetToSkinFormation(id, 7, [&](bool ok) { none = ok; });
    EXPECT_TRUE(client->IsAllTaskDone());
    EXPECT_FALSE(none.has_value());

    // The level-up: obsidian on the server, the options and every block's rate on the client.
    EXPECT_EQ(LevelUp(id), true);
    EXPECT_EQ(ServerAsset()["obsidian"], 500);
    EXPECT_EQ(Game()._skins[0].skin_level, 1);
    // 0.022 acts as 0.02 (two decimals), still once.
    EXPECT_NEAR(Game()._skinOptions[0].pOptions()[0].pParams()[0], 0.022f, kNear);
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.02f, kNear);
    const float rate = Game()._skin_bonus_hp_ratio;
    EXPECT_GT(rate, 0.0f);
    // Every block of an occupied slot, and the weapons' own.
    for (const auto& slot : Game().pWeaponData().pEquips()) {
        if (!slot.pWeapon()) continue;
        EXPECT_FLOAT_EQ(slot.pStatus().pSkinAttRate(), rate);
        EXPECT_FLOAT_EQ(slot.pWeapon()->pStatus().pSkinAttRate(), rate);
    }

    // Refused: too little exp now; the client keeps its level, the server its obsidian.
    EXPECT_EQ(LevelUp(id), false);
    EXPECT_EQ(Game()._skins[0].skin_level, 1);
    EXPECT_EQ(ServerAsset()["obsidian"], 500);

    // An excellent draw against the server's gems; the server's ticket count comes back.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "100"}}));
    ASSERT_TRUE(Seed({{"action", "set_skin_tickets"}, {"tickets", "1"}}));
    std::vector<SkinData> got;
    EXPECT_EQ(Draw(0, 1, &got), true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(ServerAsset()["gem"], 0);
    EXPECT_EQ(Draw(1, 0), true);
    EXPECT_EQ(Game()._skin_info.free_skin_ticket, 0);

    // The server empties slot 1: after a new login no option is left on slot 0.
    ASSERT_TRUE(Seed({{"action", "set_skin_formation"}, {"slot1", "0"}}));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    EXPECT_EQ(ClientSlots(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(Block(0)._attRate, bare._attRate, kNear);
    EXPECT_EQ(Game().GetSkinTableDataBySlotNo(0), nullptr);

    // Both sides alike.
    const nlohmann::json server = ServerSkin();
    ASSERT_EQ(Game()._skins.size(), server["myskins"].size());
    for (size_t i = 0; i < Game()._skins.size(); ++i) {
        EXPECT_EQ(Game()._skins[i].skin_id, server["myskins"][i]["skin_id"]);
        EXPECT_EQ(Game()._skins[i].item_id, server["myskins"][i]["item_id"]);
        EXPECT_EQ(Game()._skins[i].skin_level, server["myskins"][i]["skin_level"]);
        EXPECT_EQ(Game()._skins[i].skin_exp, server["myskins"][i]["skin_exp"]);
    }
    EXPECT_EQ(Game()._skin_info.free_skin_ticket, server["skin_info"]["free_skin_ticket"]);
}

TEST_F(SkinRoad, AFormationWithOneSkinInEverySlotLoadsIntoTheFirstOnly) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(Seed({{"action", "grant_skin"}, {"key", "137001"}}));
    const auto id = std::to_string(ServerSkin()["myskins"][0]["skin_id"].get<int32_t>());
    ASSERT_TRUE(Seed({{"action", "set_skin_formation"},
                      {"slot1", id},
                      {"slot2", id},
                      {"slot3", id},
                      {"slot4", id},
                      {"slot5", id},
                      {"slot6", id}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    const int32_t n = std::stoi(id);
    EXPECT_EQ(ClientSlots(), (std::vector<int32_t>{n, 0, 0, 0, 0, 0}));
    std::optional<bool> loaded = Ask([&](auto done) { client->Skin_GetMySkinFormation(done); });
    EXPECT_EQ(loaded, true);
    EXPECT_EQ(ClientSlots(), (std::vector<int32_t>{n, 0, 0, 0, 0, 0}));
}

}  // namespace
