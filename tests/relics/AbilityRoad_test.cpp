// The weapon abilities against the devserver over real HTTP: a draw paid on both sides,
// equipping and moving an ability, the locked slots, a level-up rebuilding the holder's
// buff, the team and stage-jump kinds through the slots, forged requests refused with the
// account unchanged, and a new login leaving both sides alike.
#include <gtest/gtest.h>

#include "relics/AbilityRoadFixture.h"

namespace {

using namespace ability_road;

TEST_F(AbilityRoad, DrawEquipMoveAndLevelUpAgreeWithTheServerAcrossANewLogin) {
    auto super20 = Ego(kSuper20), super19 = Ego(kSuper19), plain = Ego(kPlainEgo);
    ASSERT_TRUE(super20 && super19 && plain);
    ASSERT_EQ(ClientAbilities(), ServerAbilities());

    // The draw: the price on both sides and the same results.
    const Held before = ClientAbilities();
    M::DoGacha(0);
    ASSERT_TRUE(RunUntil([&] { return Game().GetInfinityStone() == 100; }));
    Settle();
    EXPECT_EQ(ServerAsset("infinity_stone"), 100);
    const Held drawn = ClientAbilities();
    EXPECT_EQ(drawn, ServerAbilities());
    int32_t gained = 0;
    for (const auto& [key, held] : drawn) {
        EXPECT_EQ(held.first, before.at(key).first) << "a duplicate keeps its level: " << key;
        gained += held.second - before.at(key).second;
    }
    EXPECT_EQ(gained, 3) << "three results of one exp each";
    auto* gacha =
        dynamic_cast<UIPanel_WeaponAbility_Gacha*>(ui->FindPanel(EUIPanelType::WeaponAbility_Gacha));
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->pEntries().size(), 3u);
    const float rate = M::GetCriDmgRate();
    EXPECT_GT(rate, 0);
    for (const auto& w : {super20, super19, plain}) EXPECT_FLOAT_EQ(w->pStatus().pAbilityCriDmgRate(), rate);
    for (int32_t i : {0, 1})
        EXPECT_FLOAT_EQ(Game().pWeaponData().GetEquip(i)->pStatus().pAbilityCriDmgRate(), rate);
    gacha->Hide(true);

    // Equip into the first weapon's slot 1, then move it to the other weapon's slot 0.
    EXPECT_EQ(Ask([&](auto done) { M::Equip(super20, 1, Ability(kAttOn), done); }), true);
    EXPECT_EQ(ServerSlots(super20->GetServerID()), std::make_pair(0, kAttOn));
    std::optional<bool> moved;
    M::Equip(super19, 0, Ability(kAttOn), [&](bool ok) { moved = ok; });
    driver.RunFrames(3);
    EXPECT_TRUE(client->IsAllTaskDone()) << "asks before sending";
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(RunUntil([&] { return moved.has_value(); }));
    EXPECT_TRUE(*moved);
    EXPECT_EQ(super20->GetAbility(1), nullptr);
    EXPECT_EQ(super19->GetAbility(0), Ability(kAttOn));
    EXPECT_EQ(ServerSlots(super20->GetServerID()), std::make_pair(0, 0));
    EXPECT_EQ(ServerSlots(super19->GetServerID()), std::make_pair(kAttOn, 0));

    // The plain Ego refuses both slots and sends nothing.
    for (int32_t slot : {0, 1}) {
        std::optional<bool> result;
        M::Equip(plain, slot, Ability(kJumping), [&](bool ok) { result = ok; });
        EXPECT_TRUE(client->IsAllTaskDone());
        driver.RunFrames(3);
        EXPECT_FALSE(result.has_value()) << "no callback for a locked slot";
    }

    // A level-up takes the level row's obsidian on both sides and rebuilds the holder's buff.
    const M::Ability attOn = Ability(kAttOn);
    const int32_t price = M::GetNeedObsidianForLevelUp(*attOn);
    const int32_t need = M::GetExpMax(*attOn);
    const int32_t expBefore = attOn->GetExp();
    const int64_t obsidian = Game().GetObsidian();
    EXPECT_EQ(Ask([&](auto done) { M::DoLevelUp(attOn, done); }), true);
    EXPECT_EQ(attOn->GetLevel(), 3);
    EXPECT_EQ(attOn->GetExp(), expBefore - need);
    EXPECT_EQ(Game().GetObsidian(), obsidian - price);
    EXPECT_EQ(ServerAsset("obsidian"), obsidian - price);
    EXPECT_EQ(ServerAbilities().at(kAttOn), std::make_pair(3, expBefore - need));
    ASSERT_FALSE(BuffParameters(*super19, 0).empty());
    EXPECT_FLOAT_EQ(BuffParameters(*super19, 0)[0], V0(kAttOn, 3));

    // Forged requests: each refused, the account as it was.
    ASSERT_TRUE(Seed({{"action", "grant_ability"}, {"key", "139001"}, {"level", "30"}, {"exp", "1000"}}));
    const nlohmann::json kept = ServerState();
    EXPECT_EQ(Ask([&](auto done) { client->AbilityLevelUp(139001, done); }), false) << "at the top level";
    EXPECT_EQ(Ask([&](auto done) { client->AbilityEquip(*super19, kJumping, 1, nullptr, 0, done); }), false)
        << "slot 1 below reinforce 20";
    EXPECT_EQ(Ask([&](auto done) { client->AbilityEquip(*super20, kAttOn, 0, super20.get(), 1, done); }),
              false)
        << "the wrong holder named";
    EXPECT_EQ(Ask([&](auto done) { client->AbilityEquip(*super20, kAttOn, 0, nullptr, 0, done); }), false)
        << "no holder named while one holds it";
    CloseBoxes();
    const nlohmann::json after = ServerState();
    EXPECT_EQ(after["ability"], kept["ability"]);
    EXPECT_EQ(after["asset"], kept["asset"]);
    EXPECT_EQ(after["ego_weapons"], kept["ego_weapons"]);

    // A new login: both sides alike, and a level-up still reaches the slot's buff.
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    super19 = Ego(kSuper19);
    ASSERT_TRUE(super19);
    EXPECT_EQ(ClientAbilities(), ServerAbilities());
    EXPECT_EQ(Game().GetInfinityStone(), ServerAsset("infinity_stone"));
    EXPECT_EQ(Game().GetObsidian(), ServerAsset("obsidian"));
    ASSERT_NE(super19->GetAbility(0), nullptr);
    EXPECT_EQ(super19->GetAbility(0), Ability(kAttOn)) << "the slot holds the collection's record";
    EXPECT_EQ(Ask([&](auto done) { M::DoLevelUp(Ability(kAttOn), done); }), true);
    EXPECT_FLOAT_EQ(BuffParameters(*super19, 0)[0], V0(kAttOn, 4));

    // The client does not offer a level-up at the top level either.
    const int64_t obsidianNow = Game().GetObsidian();
    EXPECT_EQ(Ask([&](auto done) { M::DoLevelUp(Ability(139001), done); }), false);
    EXPECT_TRUE(client->IsAllTaskDone());
    EXPECT_EQ(Game().GetObsidian(), obsidianNow);
}

TEST_F(AbilityRoad, JumpingAndTeamKnightFollowTheSlotsThroughTheServer) {
    ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", std::to_string(kSuperThird)}, {"slot", "2"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    auto super20 = Ego(kSuper20), super19 = Ego(kSuper19), third = Ego(kSuperThird);
    ASSERT_TRUE(super20 && super19 && third);
    AbilityData& jump = Game().pAbilityData();

    EXPECT_EQ(Ask([&](auto done) { M::Equip(super20, 0, Ability(kJumping), done); }), true);
    EXPECT_EQ(jump.GetJump_buffCount(), 1);
    EXPECT_FLOAT_EQ(jump.GetJump_chance(), V0(kJumping, 2));
    jump.SetJump_Setp(3);
    EXPECT_EQ(Ask([&](auto done) { M::Unequip(super20, 0, true, done); }), true);
    EXPECT_EQ(jump.GetJump_buffCount(), 0);
    EXPECT_FLOAT_EQ(jump.GetJump_chance(), 0);
    EXPECT_EQ(jump.GetJump_step(), 0);
    EXPECT_EQ(ServerSlots(super20->GetServerID()), std::make_pair(0, 0));

    std::array<float, 3> before{};
    for (int32_t i = 0; i < 3; ++i)
        before[static_cast<size_t>(i)] = Game().pWeaponData().GetEquip(i)->pStatus().pAttRate();
    EXPECT_EQ(Ask([&](auto done) { M::Equip(super20, 0, Ability(kTeamKnight), done); }), true);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Game().pWeaponData().GetEquip(i)->pStatus().pAttRate() - before[static_cast<size_t>(i)],
                    3 * V0(kTeamKnight, 2), 1e-5)
            << "knight slot " << i;
    std::optional<bool> out;
    WeaponManager::Unequip(2, {0, 0}, [&](bool ok) { out = ok; });
    ASSERT_TRUE(RunUntil([&] { return out.has_value(); }));
    ASSERT_TRUE(*out);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_NEAR(Game().pWeaponData().GetEquip(i)->pStatus().pAttRate() - before[static_cast<size_t>(i)],
                    2 * V0(kTeamKnight, 2), 1e-5)
            << "knight slot " << i;
}

}  // namespace
