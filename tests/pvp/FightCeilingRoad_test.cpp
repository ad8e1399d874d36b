// Honest fights of the battle against the devserver's fight ceiling: the party of stage 1,
// fought at each game speed the account can reach, never deals more than the ceiling
// allows for the real seconds it fought. Every roll of the seeded fight counts alike: the
// ceiling bounds what any roll can deal.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/StageOneFight.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 60 * 30;

struct Boost {
    int32_t shopLevel;  // functional-shop game speed rise
    bool speedUp;       // the game speed-up on
};

class FightCeilingRoad : public testing_support::DevServerRoadTest,
                         public testing::WithParamInterface<Boost> {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
    }
    void TearDown() override {
        fight.Stop();
        DevServerRoadTest::TearDown();
    }
    nlohmann::json Ask(engine::net::FormFields form, const std::string& device = engine::Device::UniqueId()) {
        form.insert(form.begin(), {"device_id", device});
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_TRUE(got && got->status == 200) << (got ? got->body : "no answer");
        return got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    }

    testing_support::StageOneFight fight;
};

// The damage each ego hero dealt, by its entity key (the squire of slot 0 is no ego
// weapon: no mode counts it).
struct Dealt : ObserverSystem::Listener {
    std::map<int32_t, double> byHero;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* hit = msg.As<ObserverSystem::Msg::OnDamage>())
            if (auto it = byHero.find(hit->_casterUniqueKey); it != byHero.end())
                it->second += static_cast<double>(hit->_damage_1);
    }
};

TEST_P(FightCeilingRoad, AnHonestFightStaysUnderTheCeiling) {
    const Boost boost = GetParam();
    // Accounts that hold the party the fight fields, each ego weapon at level 0 with its
    // revival ability: two of one group cannot be worn together, so the fifth weapon is
    // another account's. The ceiling bounds each hero by its own weapon's figure.
    const std::string devices[] = {engine::Device::UniqueId(), engine::Device::UniqueId() + "-fifth"};
    const std::string abilities[] = {"139014", "139015", "139016", "139013", "139014"};
    std::map<int32_t, double> dps;  // weapon key -> its damage per second
    double fastest = 0;
    for (int account = 0; account < 2; ++account) {
        const std::string& device = devices[account];
        ASSERT_FALSE(Ask({{"action", "clear_weapons"}}, device).is_null());
        Ask({{"action", "set_weapon_slots"},
             {"lock_1", "0"},
             {"lock_2", "0"},
             {"lock_3", "0"},
             {"lock_4", "0"},
             {"lock_5", "0"}},
            device);
        for (const char* ability : {"139013", "139014", "139015", "139016"})
            Ask({{"action", "grant_ability"}, {"key", ability}, {"level", "1"}}, device);
        for (int32_t slot = 1; slot < 6; ++slot)
            if ((slot == 5) == (account == 1))
                Ask({{"action", "grant_ego_weapon"},
                     {"key", std::to_string(testing_support::StageOneFight::kEgoKeys[slot - 1])},
                     {"ability_1", abilities[slot - 1]},
                     {"slot", std::to_string(slot)}},
                    device);
        Ask({{"action", "set_shop_level"}, {"key", "1"}, {"level", std::to_string(boost.shopLevel)}}, device);
        const nlohmann::json team = Ask({{"action", "fight_bounds"}, {"gold", "1"}}, device);
        for (const auto& w : team["weapons"])
            dps[w["weapon_key"].get<int32_t>()] = w["damage_per_second"].get<double>();
        fastest = team["game_speed"].get<double>();
    }
    ASSERT_EQ(dps.size(), 5u);
    const double speed = boost.speedUp ? fastest : 1.0;

    // No request from here on: the fight runs on fixed frames alone.
    ASSERT_NO_FATAL_FAILURE(fight.Build(11 + static_cast<uint32_t>(boost.shopLevel)));
    fight.scaler->pDefaultTimeScale(static_cast<float>(speed));
    fight.scaler->Set_AtDefalut();
    Dealt dealt;
    std::map<int32_t, int32_t> weaponOf;  // hero key -> weapon key
    for (const auto& ref : fight.heroes->pPlayers())
        if (ref.Get() && ref->pEquipIndex() >= 1) {
            dealt.byHero[ref->pUniqueKey()] = 0;
            weaponOf[ref->pUniqueKey()] = testing_support::StageOneFight::kEgoKeys[ref->pEquipIndex() - 1];
        }
    ASSERT_EQ(dealt.byHero.size(), 5u);
    ObserverSystem::Handler::RegListner(&dealt, ObserverSystem::EType::OnDamage);
    testing_support::StageOneFight::Start();
    const double gameStart = engine::Time::time();
    for (int i = 0; i < kFrames; ++i) driver.RunFrame(kFrame);
    const double gameTime = engine::Time::time() - gameStart;
    ObserverSystem::Handler::RemoveListner(&dealt);
    fight.Stop();

    const double seconds = kFrames * static_cast<double>(kFrame);
    EXPECT_NEAR(gameTime, seconds * speed, 0.1) << "the fight ran at its game speed";
    double total = 0, most = 0;
    for (const auto& [hero, damage] : dealt.byHero) {
        const double weaponDps = dps.at(weaponOf.at(hero));
        EXPECT_LE(damage, 1.5 * weaponDps * speed * seconds) << "weapon " << weaponOf.at(hero);
        total += damage;
        most += weaponDps;
    }
    ASSERT_GT(total, 0) << "the party fought";
    EXPECT_LE(total, 1.5 * most * fastest * seconds) << "the team at the fastest speed the ceiling allows";
}

INSTANTIATE_TEST_SUITE_P(EveryBoost, FightCeilingRoad,
                         testing::Values(Boost{0, false}, Boost{0, true}, Boost{50, true}));

}  // namespace
