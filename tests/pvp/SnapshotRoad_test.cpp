// One account's line-up two ways over real HTTP: as its own client builds its team from
// its downloads, and as another player's client builds it from the server's record of
// it. Every fight against another player is fought against the second; the two must
// be the same team.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "battle/Status.h"
#include "fixtures/WeaponRoad.h"
#include "net/ReplyReader.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "tables/_128_shop_Functionality.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

// Keeps one account on a running devserver and reads it from both ends: as the client's own game
// data and through the server's control actions.
class SnapshotRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        RelicManager::Initialize();
    }
    // A control action's answer: HTTP status and body.
    std::pair<int, nlohmann::json> Control(const testing_support::DevServer& at,
                                           engine::net::FormFields form) {
        // Empty until the callback runs, so the wait below can tell "no answer yet" from an answer
        // with an empty body.
        std::optional<engine::net::HttpResponse> got;
        engine::net::Http().Send(at.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) { got = res; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        // Without an answer in time the status is 0 and the body null. Callers that expect 200 or
        // 400 then fail on the status.
        if (!got) return {0, nlohmann::json()};
        // Parsing without exceptions: a body that is not JSON becomes a discarded value, and the
        // caller's status check can still report it.
        return {got->status, nlohmann::json::parse(got->body, nullptr, false)};
    }
    // The same on this device's account; fails the test on anything but HTTP 200.
    nlohmann::json Ask(engine::net::FormFields form) {
        // The control action finds the account by this field, so callers pass only the fields of
        // the action itself.
        form.insert(form.begin(), {"device_id", engine::Device::UniqueId()});
        auto [status, body] = Control(server, std::move(form));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return the body.
        EXPECT_EQ(status, 200) << body.dump();
        return body;
    }
    // Adds no device id and takes the server as an argument, for actions that concern a server's
    // whole population or one of several servers started by a test.
    nlohmann::json AskAt(const testing_support::DevServer& at, engine::net::FormFields form) {
        auto [status, body] = Control(at, std::move(form));
        EXPECT_EQ(status, 200) << body.dump();
        return body;
    }
    // The account's own client: logged in, its downloads and relics read, its team built.
    void BuildOwnTeam() {
        // A fatal failure in a helper returns from that helper only; the wrapper ends this
        // function too, so no team is built on a failed login.
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GameData::Instance().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        // Three states: still waiting, answered with success, answered with failure. The wait ends
        // on either answer and the next assertion separates them.
        std::optional<bool> relics;
        client->GetRelics([&](bool ok) { relics = ok; });
        ASSERT_TRUE(RunUntil([&] { return relics.has_value(); }));
        ASSERT_TRUE(*relics);
        // Last, because the stats have to be worked out again once both the weapons and the relics
        // have arrived.
        WeaponManager::RefreshAll(true);
    }
    // A line-up with everything that changes a block: soul levels and reinforce, an
    // ability, collection levels, relics of one slot, of every slot and of a set, and a
    // levelled skin in the formation. `goldLevel` on every weapon (a snapshot counts soul only).
    void SeedLineUp(int32_t goldLevel = 0) {
        // Cleared first, so the three weapons granted below are the whole line-up.
        EXPECT_TRUE(Seed({{"action", "clear_weapons"}}));
        EXPECT_TRUE(Seed({{"action", "set_stage"}, {"cur", "60"}, {"best", "60"}}));
        EXPECT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}, {"lock_2", "0"}}));
        // The ability is granted before the weapon that names it in "ability_1".
        EXPECT_TRUE(Seed({{"action", "grant_ability"}, {"key", "139001"}, {"level", "3"}}));
        EXPECT_TRUE(Seed({{"action", "grant_ego_weapon"},
                          {"key", "103101"},
                          {"soul_level", "20"},
                          {"gold_level", std::to_string(goldLevel)},
                          {"reinforce", "3"},
                          {"ability_1", "139001"},
                          {"slot", "0"}}));
        EXPECT_TRUE(Seed({{"action", "grant_ego_weapon"},
                          {"key", "103201"},
                          {"soul_level", "5"},
                          {"gold_level", std::to_string(goldLevel)},
                          {"slot", "1"}}));
        // A weapon without soul, gold or ability, so the comparison also covers a block raised by
        // nothing of its own.
        EXPECT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", "103401"}, {"slot", "2"}}));
        // Five worn relics. Together with the unworn one below, the account holds more relics than
        // the snapshot may count.
        for (const char* key : {"120001", "120007", "120011", "120101", "120102"})
            Ask({{"action", "grant_relic"}, {"data_key", key}, {"equipped", "1"}});
        Ask({{"action", "grant_relic"}, {"data_key", "120002"}});  // held, not worn
        // A reply without an id gives 0, which the check below catches. The formation takes this
        // id of the owned skin, not the table key 137001.
        const int64_t skin =
            Ask({{"action", "grant_skin"}, {"key", "137001"}, {"level", "4"}}).value("id", int64_t{0});
        EXPECT_GT(skin, 0);
        EXPECT_TRUE(Seed({{"action", "set_skin_formation"}, {"slot1", std::to_string(skin)}}));
    }
};

TEST_F(SnapshotRoad, AnAccountsOwnTeamAndItsSnapshotAreTheSameTeam) {
    ASSERT_NO_FATAL_FAILURE(SeedLineUp());

    // The account's own client.
    ASSERT_NO_FATAL_FAILURE(BuildOwnTeam());

    // Another client's build of the server's record of the same account.
    const nlohmann::json answer = Ask({{"action", "pvp_snapshot"}});
    // Checked before the member is read: on a const JSON object, reading an absent key with [] is
    // undefined.
    ASSERT_TRUE(answer.contains("player")) << answer.dump();
    const OtherPlayerInfo snapshot(ReplyReader::Of(answer["player"], "player"), ECampType::PVPEnemy, 0);
    EXPECT_EQ(snapshot.pRelicCount(), RelicManager::GetEquipCount()) << "only the worn relics";
    // The account's own inventory is larger than the snapshot's count, so the unworn relic did
    // reach the client and its absence from the snapshot is a real difference.
    EXPECT_GT(static_cast<int32_t>(GameData::Instance().pRelicData().pRelics().size()),
              snapshot.pRelicCount());
    ASSERT_EQ(snapshot.pWeapons().size(), 3u);
    WeaponData& own = GameData::Instance().pWeaponData();
    for (int32_t i = 0; i < 3; ++i) {
        // With a start index of 0 the snapshot's place i and the account's equip slot i are the
        // same weapon.
        const Status& mine = own.GetEquip(i)->pStatus();
        const Status& theirs = snapshot.pWeapons()[static_cast<size_t>(i)]->pStatus();
        // Health, attack and defence are whole numbers and have to agree exactly. The rates below
        // are floats, where EXPECT_FLOAT_EQ accepts a few units in the last place.
        EXPECT_EQ(theirs.pHpMax_Cal(), mine.pHpMax_Cal()) << "slot " << i;
        EXPECT_EQ(theirs.pAtt_Cal(), mine.pAtt_Cal()) << "slot " << i;
        EXPECT_EQ(theirs.pDef_Cal(), mine.pDef_Cal()) << "slot " << i;
        EXPECT_FLOAT_EQ(theirs.pCriDmgRate_Cal(), mine.pCriDmgRate_Cal()) << "slot " << i;
        EXPECT_FLOAT_EQ(theirs.pAttSpeed_Cal(), mine.pAttSpeed_Cal()) << "slot " << i;
        EXPECT_FLOAT_EQ(theirs.pDmgRate_Cal(), mine.pDmgRate_Cal()) << "slot " << i;
    }
    EXPECT_EQ(snapshot.GetTeamAttPower(), WeaponManager::GetTeamAttPower());
    ASSERT_NE(snapshot.pEquipedSkins()[0], nullptr);
    EXPECT_EQ(snapshot.pEquipedSkins()[0]->_key, 137001);
}

// The devserver's fight ceiling builds the same teams by its own stat rule: the one the
// account's own client fights with (gold and soul levels) and the one another player's
// client builds from the server's record (soul levels only).
TEST_F(SnapshotRoad, TheFightCeilingCountsTheTeamsTheClientsBuild) {
    // Gold level 12 goes to the first two weapons; the third has none.
    ASSERT_NO_FATAL_FAILURE(SeedLineUp(12));
    ASSERT_NO_FATAL_FAILURE(BuildOwnTeam());

    // "gold" asks for the team as its owner fights with it. The same action without it, below,
    // counts soul levels only, as the snapshot does.
    const nlohmann::json own = Ask({{"action", "fight_bounds"}, {"gold", "1"}});
    const nlohmann::json record = Ask({{"action", "pvp_snapshot"}});
    const nlohmann::json theirs = Ask({{"action", "fight_bounds"}});
    ASSERT_TRUE(record.contains("player")) << record.dump();
    const OtherPlayerInfo snapshot(ReplyReader::Of(record["player"], "player"), ECampType::PVPEnemy, 0);
    // The counts are asserted before the loop, which indexes both replies and the snapshot by the
    // same i.
    ASSERT_EQ(own["weapons"].size(), 3u) << own.dump();
    ASSERT_EQ(theirs["weapons"].size(), snapshot.pWeapons().size()) << theirs.dump();

    WeaponData& mine = GameData::Instance().pWeaponData();
    int64_t ownTotal = 0, snapshotTotal = 0;
    for (size_t i = 0; i < 3; ++i) {
        const Status& ownBlock = mine.GetEquip(static_cast<int32_t>(i))->pStatus();
        const nlohmann::json& ownBound = own["weapons"][i];
        EXPECT_EQ(ownBound["max_hp"].get<int64_t>(), ownBlock.pHpMax_Cal()) << "own slot " << i;
        EXPECT_EQ(ownBound["att"].get<int64_t>(), ownBlock.pAtt_Cal()) << "own slot " << i;
        // The totals are added up from the client's own blocks, so the check of "max_hp" after the
        // loop does not lean on the server's figures for the single weapons.
        ownTotal += ownBlock.pHpMax_Cal();

        const Status& block = snapshot.pWeapons()[i]->pStatus();
        const nlohmann::json& bound = theirs["weapons"][i];
        EXPECT_EQ(bound["max_hp"].get<int64_t>(), block.pHpMax_Cal()) << "snapshot slot " << i;
        EXPECT_EQ(bound["att"].get<int64_t>(), block.pAtt_Cal()) << "snapshot slot " << i;
        EXPECT_FLOAT_EQ(bound["att_speed"].get<float>(), block.pAttSpeed_Cal()) << "snapshot slot " << i;
        EXPECT_FLOAT_EQ(bound["cri_dmg_rate"].get<float>(), block.pCriDmgRate_Cal()) << "snapshot slot " << i;
        snapshotTotal += block.pHpMax_Cal();
    }
    EXPECT_EQ(own["max_hp"].get<int64_t>(), ownTotal);
    EXPECT_EQ(theirs["max_hp"].get<int64_t>(), snapshotTotal);
    // Without this the test would also pass if the gold level had no effect on either side.
    EXPECT_GT(ownTotal, snapshotTotal) << "the gold levels count for the own team only";
}

// A line-up without a weapon fights as the default weapon, which still takes the slot-0
// and every-slot relics, the first formation slot's skin (here one with both extra
// options) and the record's collection and rates; the ceiling counts it alike.
TEST_F(SnapshotRoad, AnEmptyLineUpIsCountedAsItsDefaultWeapon) {
    ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
    // Reinforced to 4, so the two stat rules also have to agree on what reinforcement adds to a
    // relic.
    for (const char* key : {"120011", "120017", "120101"})
        Ask({{"action", "grant_relic"}, {"data_key", key}, {"reinforce", "4"}, {"equipped", "1"}});
    const int64_t skin =
        Ask({{"action", "grant_skin"}, {"key", "137007"}, {"level", "10"}}).value("id", int64_t{0});
    ASSERT_GT(skin, 0);
    ASSERT_TRUE(Seed({{"action", "set_skin_formation"}, {"slot1", std::to_string(skin)}}));
    // The account owns an ability here, but no weapon is left to carry it.
    ASSERT_TRUE(Seed({{"action", "grant_ability"}, {"key", "139001"}, {"level", "5"}}));

    const nlohmann::json record = Ask({{"action", "pvp_snapshot"}});
    ASSERT_TRUE(record.contains("player")) << record.dump();
    // The record really lists no weapon, so the one found in the snapshot below was supplied by
    // the build.
    ASSERT_TRUE(record["player"]["weapons"].empty());
    const OtherPlayerInfo snapshot(ReplyReader::Of(record["player"], "player"), ECampType::PVPEnemy, 0);
    ASSERT_EQ(snapshot.pWeapons().size(), 1u);
    const Status& block = snapshot.pWeapons()[0]->pStatus();
    const nlohmann::json bounds = Ask({{"action", "fight_bounds"}});
    ASSERT_EQ(bounds["weapons"].size(), 1u) << bounds.dump();
    EXPECT_EQ(bounds["weapons"][0]["weapon_key"], OtherPlayerInfo::kDefaultWeaponKey);
    // With a single weapon, the team's maximum health has to equal that weapon's own.
    EXPECT_EQ(bounds["max_hp"].get<int64_t>(), block.pHpMax_Cal());
    EXPECT_EQ(bounds["weapons"][0]["att"].get<int64_t>(), block.pAtt_Cal());
    EXPECT_FLOAT_EQ(bounds["weapons"][0]["cri_dmg_rate"].get<float>(), block.pCriDmgRate_Cal());
}

// The bots sit in every group of every tier, each a record the client builds whole, and
// the devserver's stat rule gives each the team HP the client's build of it has.
TEST_F(SnapshotRoad, EveryBotIsATeamTheClientAndTheCeilingCountAlike) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "1"}, {"best", "1"}}));
    const nlohmann::json population = AskAt(server, {{"action", "pvp_population"}});
    // The maps get a key only when a bot is counted, so a group or tier without bots shows up as a
    // missing entry in the size check.
    std::map<std::pair<int, int>, int> perGroup;
    std::map<int, int> perTier;
    std::map<int, int64_t> firstOfTier;
    bool sawAccount = false;
    for (const auto& p : population["players"]) {
        if (!p["bot"].get<bool>()) {
            // Accounts are left out of the bot counts; one with a name is enough to show that the
            // population lists them too.
            sawAccount = sawAccount || p["name"].is_string();
            continue;
        }
        ++perGroup[{p["tier"].get<int>(), p["group"].get<int>()}];
        ++perTier[p["tier"].get<int>()];
        // emplace does nothing when the key exists, so the first bot listed in a tier stays its
        // sample.
        firstOfTier.emplace(p["tier"].get<int>(), p["player_id"].get<int64_t>());
    }
    EXPECT_TRUE(sawAccount) << "real accounts are chosen like bots";
    EXPECT_EQ(perGroup.size(), 16u) << "four groups in each of four tiers";
    // 64 in a tier is an average of 16 for each of its four groups.
    for (const auto& [tier, n] : perTier) EXPECT_GE(n, 64) << "a full bracket in tier " << tier;

    // One bot of each tier is fetched and built; the rest are covered by the counts above.
    for (const auto& [tier, id] : firstOfTier) {
        const nlohmann::json answer =
            AskAt(server, {{"action", "pvp_other_player"},
                           {"id", std::to_string(id)},
                           {"account_level", std::to_string(GameData::Instance().GetAccountLevel())}});
        ASSERT_TRUE(answer.contains("player")) << answer.dump();
        const nlohmann::json& record = answer["player"];
        const OtherPlayerInfo bot(ReplyReader::Of(record, "player"), ECampType::PVPEnemy, 0);
        // The build gives an empty record a default weapon and cuts a long one to six. Equal sizes
        // therefore mean that the bot's record needed neither.
        ASSERT_EQ(bot.pWeapons().size(), record["weapons"].size()) << "tier " << tier;
        ASSERT_LE(bot.pWeapons().size(), 6u);
        ASSERT_EQ(answer["weapons_max_hp"].size(), bot.pWeapons().size());
        int64_t total = 0;
        for (size_t i = 0; i < bot.pWeapons().size(); ++i) {
            const WeaponInfo_Ego& w = *bot.pWeapons()[i];
            EXPECT_EQ(answer["weapons_max_hp"][i].get<int64_t>(), w.pStatus().pHpMax_Cal())
                << "tier " << tier << " weapon " << i;
            // The repair would change the soul of an entry that is short, or over by more than a
            // tenth, so an unchanged value means the bot was made to match the cost table.
            EXPECT_EQ(w.GetConsumedSoul(), record["weapons"][i]["consumed_soul"].get<int64_t>())
                << "the soul repair finds nothing to mend";
            total += w.pStatus().pHpMax_Cal();
        }
        EXPECT_EQ(answer["max_hp"].get<int64_t>(), total) << "tier " << tier;
        // The record's relics are all counted as worn, so a bot carries no spare ones.
        EXPECT_EQ(bot.pRelicCount(), static_cast<int32_t>(record["relics"].size()));
    }
}

TEST_F(SnapshotRoad, ThePopulationFollowsTheSeedAndTheStrengthScale) {
    // Sends the population request, then fetches the record of each bot in the reply. An entry
    // pairs the list row, [0], with the full record, [1], so comparing two results covers both and
    // their order.
    auto bots = [&](const testing_support::DevServer& at, engine::net::FormFields form) {
        nlohmann::json players = AskAt(at, std::move(form))["players"], out = nlohmann::json::array();
        for (const auto& p : players)
            if (p["bot"].get<bool>()) {
                // Asked of the same server right after the population request, since a player id
                // belongs to the population that server holds at that moment.
                const nlohmann::json one = AskAt(at, {{"action", "pvp_other_player"},
                                                      {"id", std::to_string(p["player_id"].get<int64_t>())}});
                out.push_back({p, one["player"]});
            }
        return out;
    };
    const engine::net::FormFields few{{"action", "pvp_population"}, {"count", "12"}, {"strength", "1"}};
    // Servers of the test's own, because the bots depend on the seed given at the start and the
    // fixture's server should keep its population.
    testing_support::DevServer first, second, other;
    ASSERT_TRUE(first.Start({"--seed", "77"})) << first.Error();
    ASSERT_TRUE(second.Start({"--seed", "77"})) << second.Error();
    ASSERT_TRUE(other.Start({"--seed", "78"})) << other.Error();
    const nlohmann::json made = bots(first, few);
    ASSERT_EQ(made.size(), 12u);
    EXPECT_EQ(bots(second, few), made) << "the same seed, the same bots";
    // The counterpart to the check above: equal results for a different seed would mean that the
    // seed is ignored.
    EXPECT_NE(bots(other, few), made);

    // Stronger bots: the same draws scaled up, never weaker.
    const nlohmann::json strong =
        bots(first, {{"action", "pvp_population"}, {"count", "12"}, {"strength", "3"}});
    // Still 12 and not 24: the request replaces the earlier population instead of adding to it.
    ASSERT_EQ(strong.size(), 12u);
    // Soul levels are summed over the whole population, so the check asks that the total rises and
    // not that each weapon gains.
    int64_t soul = 0, strongSoul = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        for (const auto& w : made[i][1]["weapons"]) soul += w["soul_level"].get<int64_t>();
        for (const auto& w : strong[i][1]["weapons"]) strongSoul += w["soul_level"].get<int64_t>();
    }
    EXPECT_GT(strongSoul, soul);

    // Count is tried beyond its upper end and below zero, strength at 0 and left out beside a
    // count, then a count that is no number, and last an id this server refuses.
    for (const engine::net::FormFields& bad :
         {engine::net::FormFields{{"action", "pvp_population"}, {"count", "4097"}, {"strength", "1"}},
          engine::net::FormFields{{"action", "pvp_population"}, {"count", "-1"}, {"strength", "1"}},
          engine::net::FormFields{{"action", "pvp_population"}, {"count", "10"}, {"strength", "0"}},
          engine::net::FormFields{{"action", "pvp_population"}, {"count", "10"}},
          engine::net::FormFields{{"action", "pvp_population"}, {"count", "x"}, {"strength", "1"}},
          engine::net::FormFields{{"action", "pvp_other_player"}, {"id", "1"}}}) {
        // Control and not AskAt, which would fail the test on a status other than 200.
        auto [status, body] = Control(first, bad);
        EXPECT_EQ(status, 400) << body.dump();
    }
    // Without a count and strength the action just reports the present population. That is the
    // strength-3 one, the last accepted request before the refusals.
    EXPECT_EQ(bots(first, {{"action", "pvp_population"}}), strong) << "a refusal changes nothing";
}

// Without a precision, to_chars writes the shortest text that reads back as the same double.
// std::to_string stops at six decimals and would erase the single-step difference the win check
// depends on. The shortest form of a double fits well within 64 characters.
std::string Exactly(double v) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// At every game speed the account can reach, a damage claim up to the ceiling passes and
// the first whole point above it is refused; a win takes at least the enemy's HP at the
// ceiling's pace, and a moment less is refused.
TEST_F(SnapshotRoad, TheCeilingTakesEveryHonestClaimAndRefusesTheFirstForgedStep) {
    ASSERT_NO_FATAL_FAILURE(SeedLineUp(12));
    // The enemy is the account's own snapshot, counted without gold, while the attacking team
    // below is asked for with it.
    const int64_t enemyHp = Ask({{"action", "fight_bounds"}})["max_hp"].get<int64_t>();
    ASSERT_GT(enemyHp, 0);
    const auto* speedRow = _101_global_value::GetItem(101421);
    const auto* shopRow = _128_shop_Functionality::GetItem(1);
    // Confirms that shop row 1 is the one for game speed before its maximum level and its
    // parameter are used in the expected speed.
    ASSERT_TRUE(speedRow && shopRow && shopRow->_type == Table_Enums::EShopType::FastRatio);
    constexpr double kSeconds = 45;
    // No purchases, a level in between and the row's maximum, so the speed formula is tested at
    // both ends of its range.
    for (const int32_t level : {0, 25, shopRow->_max_lv}) {
        SCOPED_TRACE("shop level " + std::to_string(level));
        // Set before the bounds are asked for, because the game speed in the reply depends on this
        // level.
        Ask({{"action", "set_shop_level"}, {"key", "1"}, {"level", std::to_string(level)}});
        const nlohmann::json team = Ask({{"action", "fight_bounds"}, {"gold", "1"}, {"pvp", "1"}});
        const double d = team["damage_per_second"].get<double>();
        const double s = team["game_speed"].get<double>();
        ASSERT_GT(d, 0);
        // The speed is a base plus a fixed gain for each level and is not allowed below 1. With a
        // base of 1 and a gain of 0.02, level 25 would give 1.5; a base of 0.8 at level 0 would be
        // raised to 1.
        EXPECT_NEAR(s,
                    std::max(1.0, static_cast<double>(speedRow->_value2) +
                                      level * static_cast<double>(shopRow->_shop_params[1])),
                    1e-6);

        // The ceiling allows one and a half times the team's damage at the current speed. With 100
        // damage a second at speed 1, 45 seconds allow 1.5 * 100 * 45 = 6750.
        const double most = 1.5 * d * s * kSeconds;
        auto claim = [&](double damage) {
            return Ask({{"action", "fight_bounds"},
                        {"gold", "1"},
                        {"pvp", "1"},
                        {"damage", Exactly(damage)},
                        {"seconds", Exactly(kSeconds)}});
        };
        // Claims are tried in whole points: a ceiling of 6750.4 accepts 6750 and refuses 6751.
        const nlohmann::json atMost = claim(std::floor(most));
        // The tolerance is relative and tiny, enough for the two sides to round their products
        // differently but far below one point of damage.
        EXPECT_NEAR(atMost["most_damage"].get<double>(), most, most * 1e-12);
        EXPECT_TRUE(atMost["damage_fits"].get<bool>());
        EXPECT_FALSE(claim(std::floor(most) + 1)["damage_fits"].get<bool>());
        // A negative claim lies under the ceiling, so it needs a refusal of its own.
        EXPECT_FALSE(claim(-1)["damage_fits"].get<bool>());

        auto win = [&](double seconds) {
            return Ask({{"action", "fight_bounds"},
                        {"gold", "1"},
                        {"pvp", "1"},
                        {"enemy_hp", std::to_string(enemyHp)},
                        {"seconds", Exactly(seconds)}});
        };
        // The one second sent here is only there to get an answer; the shortest win follows from
        // the enemy's health and the team's pace.
        const double shortest = win(1)["shortest_win"].get<double>();
        // The damage formula solved for time: 6750 health against 100 damage a second at speed 1
        // gives 6750 / 150 = 45 seconds.
        EXPECT_NEAR(shortest, static_cast<double>(enemyHp) / (1.5 * d * s), shortest * 1e-12);
        EXPECT_TRUE(win(shortest)["win_fits"].get<bool>());
        // nextafter gives the closest double below the limit, so the border is tested to the last
        // bit. This works only because Exactly carries both values over unchanged.
        EXPECT_FALSE(win(std::nextafter(shortest, 0.0))["win_fits"].get<bool>());
    }
    // Damage without the seconds it took, damage that is no number, and a gold flag other than the
    // "1" used above.
    for (const engine::net::FormFields& bad :
         {engine::net::FormFields{{"action", "fight_bounds"}, {"damage", "10"}},
          engine::net::FormFields{{"action", "fight_bounds"}, {"damage", "x"}, {"seconds", "1"}},
          engine::net::FormFields{{"action", "fight_bounds"}, {"gold", "2"}}}) {
        // A copy, because the listed forms are const. The device id is added by hand as Ask does
        // it, since Ask itself would fail on the expected 400.
        engine::net::FormFields form = bad;
        form.insert(form.begin(), {"device_id", engine::Device::UniqueId()});
        auto [status, body] = Control(server, form);
        EXPECT_EQ(status, 400) << body.dump();
    }
}

}  // namespace
