// The growth rules over the scripted transport, where the server's answer is whatever the
// test says: the reinforce and skill reinforce gains and their limits, the step prices, the
// statuses of equipped weapons, how the growth request reads a reply, and the evolution and
// disassembly replies that must be refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/WeaponClient.h"
#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_101_global_value.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"

namespace {

using EgoPtr = std::shared_ptr<WeaponInfo_Ego>;
using Table_Enums::EWeaponType;

// The second ego key is not just another ego key: kEgoOther is taken as skill material for kEgo,
// while 103203 is refused there as being of another group. kSuperEgo gives six-star soul stones on
// disassembly, unlike the five-star super-ego key 103155 used further down.
constexpr int32_t kEgo = 103201, kEgoOther = 103202, kSuperEgo = 103150, kSuperEgoOther = 103250;

// Builds weapons straight into the game data, starts a growth operation, runs frames until the
// answer is in, then compares weapon, board, slots, balances, log and sent requests. A reply
// queued with http->Script answers the next request in place of the responder set in SetUp.
class GrowthRules : public testing_support::WeaponClientTest {
protected:
    // The base set-up has to run first, since the responder is installed on the transport it
    // leaves ready.
    void SetUp() override {
        WeaponClientTest::SetUp();
        // Every request is agreed to unless a test scripts otherwise.
        http->SetResponder([](const engine::net::HttpRequest&) {
            return engine::net::ScriptedReply::Ok(R"({"status": 1})");
        });
        // The balances live in a singleton, so they are set anew for each test. They are not
        // refilled between the rows of a table: the accepted rows of one test pay from the same
        // purse, and together they must fit in it. Tests that check a payment either count from
        // 100'000, take the balance before the call, or set their own.
        Game().SetWeaponStone_1(100'000);
        Game().SetWeaponStone_2(100'000);
        Game().SetObsidian(100'000);
        Game().SetGem(100'000);
    }
    static GameData& Game() { return GameData::Instance(); }

    // A weapon of the player's with that server id, on the board or in `slot`.
    EgoPtr Ego(int32_t key, int32_t reinforce = 0, int32_t slot = -1) {
        // Fields not set here keep the record's defaults, so a weapon starts unlocked and with
        // skill level 0.
        WeaponInfo_Ego::Record r;
        r.weapon_key = key;
        r.id = nextId++;
        r.reinforce = reinforce;
        r.equip_index = slot;
        auto weapon = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
        WeaponData& data = Game().pWeaponData();
        // A weapon goes either to the board or into a slot, never both. An equipped one is
        // therefore missing from pWeapons(), which is what makes it unfit as a material.
        if (slot < 0) {
            data.pWeapons().push_back(weapon);
        } else {
            data.pIsEquipLocks()[static_cast<size_t>(slot)] = false;
            data.GetEquip(slot)->pWeapon(weapon);
            // The slot has a status of its own beside the weapon's. It is filled with the starting
            // level here, so a test that raises the weapon can tell a rebuilt slot from one left
            // at the old rate.
            data.GetEquip(slot)->pStatus().SetReinforce(weapon->GetWeaponType(), reinforce);
        }
        return weapon;
    }
    // The weapons come in the order of their server ids, which lets a test check the order of the
    // materials in the request.
    std::vector<EgoPtr> Egos(int32_t key, int n) {
        std::vector<EgoPtr> list;
        for (int i = 0; i < n; ++i) list.push_back(Ego(key));
        return list;
    }
    // The operation's answer once the frames have run; none when it never came.
    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        // An empty result means the callback never came, which a plain bool could not tell from a
        // refusal. The callback holds references to these locals, so the answer has to arrive
        // within the frames run below and not after this method returns.
        std::optional<bool> result;
        int calls = 0;
        start([&](bool ok) {
            ++calls;
            result = ok;
        });
        Frames(20);
        // A second answer fails the test here, even if it says the same as the first.
        EXPECT_LE(calls, 1);
        return result;
    }
    // The expected rate comes from a fresh Status given only the type and level. Being the result
    // of the same calculation, it can be compared with exact equality, and the tests need no
    // change when the rates are retuned.
    static double RateOf(EWeaponType type, int32_t level) {
        Status s;
        s.SetReinforce(type, level);
        return s._reinforceRate;
    }

    // Counts up so that no two weapons of a test share a server id. The scripted evolution replies
    // use id 99, which the counter does not reach in those tests.
    int64_t nextId = 10;
};

// Below 10 an ego weapon gains one level per material, from 10 on one per two: 8 with two gives
// 10, 18 with four gives 20, 12 with three gives 13. One call may not cross 10 (8 + 3 = 11, Error
// 1) nor pass 20 (18 + 3 = 21, Error 2). A super-ego weapon below 10 takes ego materials at a
// worse rate, seven for one level and three for none; at 12 it takes super-ego ones, one level
// each.
TEST_F(GrowthRules, TheGainFollowsTheTypeTheLevelAndTheCountWithinItsLimits) {
    const struct {
        const char* what;
        int32_t key, before, materialKey, count;
        int32_t after;    // -1: refused
        const char* log;  // the refusal's line, if any
    } cases[] = {
        {"ego 8 with two", kEgo, 8, kEgoOther, 2, 10, nullptr},
        {"ego 8 with three", kEgo, 8, kEgoOther, 3, -1, "DoReinforce Error 1"},
        {"ego 18 with four", kEgo, 18, kEgoOther, 4, 20, nullptr},
        {"ego 18 with six", kEgo, 18, kEgoOther, 6, -1, "DoReinforce Error 2"},
        {"ego 12 with three", kEgo, 12, kEgoOther, 3, 13, nullptr},
        {"ego with a super-ego material", kEgo, 3, kSuperEgoOther, 1, -1, "DoReinforce Error 3"},
        {"super-ego 5 with seven", kSuperEgo, 5, kEgo, 7, 6, nullptr},
        {"super-ego 5 with three gains nothing", kSuperEgo, 5, kEgo, 3, -1, "DoReinforce Error 6"},
        {"super-ego 12 with an ego material", kSuperEgo, 12, kEgo, 1, -1, "DoReinforce Error 3"},
        {"super-ego 12 with two", kSuperEgo, 12, kSuperEgoOther, 2, 14, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EgoPtr weapon = Ego(c.key, c.before);
        const std::vector<EgoPtr> materials = Egos(c.materialKey, c.count);
        // Counted per row because requests of accepted rows add up. The log is cleared for the
        // like reason: a line left by an earlier row would satisfy this one's check.
        const size_t sent = SentCount();
        Log().Clear();
        const auto result = Ask([&](auto cb) { WeaponManager::DoReinforce(weapon, materials, cb); });
        ASSERT_TRUE(result.has_value());
        // A refusal is decided before anything is sent, so the request count stays put. The row's
        // log line is passed on as it is, so a row with after = -1 must name one.
        if (c.after < 0) {
            EXPECT_FALSE(*result);
            EXPECT_EQ(SentCount(), sent);
            EXPECT_TRUE(Log().Contains(c.log));
            EXPECT_EQ(weapon->GetReinforce(), c.before);
            continue;
        }
        EXPECT_TRUE(*result);
        EXPECT_EQ(weapon->GetReinforce(), c.after);
        // The weapon's own status has to be rebuilt with the level, or it would go on fighting at
        // the old rate.
        EXPECT_EQ(weapon->pStatus()._reinforceRate, RateOf(weapon->GetWeaponType(), c.after));
        const auto& board = Game().pWeaponData().pWeapons();
        // All materials leave the board, also one that bought nothing, such as the third in 12
        // with three. They are looked up one by one because the board still holds the materials of
        // refused rows, so its size proves little.
        for (const auto& m : materials) EXPECT_EQ(std::find(board.begin(), board.end(), m), board.end());
    }
}

// Going from 12 to 14 takes two steps, priced by the level each starts from: 12 and 13, not 14. A
// super-ego weapon pays them in the second kind of stone, and the first must stay untouched.
TEST_F(GrowthRules, TheRequestNamesTheWeaponAndItsMaterialsInOrderAndTheRightStonesArePaid) {
    const EgoPtr weapon = Ego(kSuperEgo, 12);
    const std::vector<EgoPtr> materials = Egos(kSuperEgoOther, 2);
    const int64_t stones = WeaponManager::GetReinforceNeedWeaponStone(EWeaponType::SuperEgo, 12) +
                           WeaponManager::GetReinforceNeedWeaponStone(EWeaponType::SuperEgo, 13);
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::DoReinforce(weapon, materials, cb); }),
              std::optional<bool>(true));
    ASSERT_EQ(SentCount(), 1u);
    const auto body = Opened(Sent(0));
    EXPECT_EQ(body["cmd"], "/weapon_reinforce");
    EXPECT_EQ(body["ego_id"], weapon->GetServerID());
    EXPECT_EQ(body["materials"],
              (engine::json::OrderedJson{materials[0]->GetServerID(), materials[1]->GetServerID()}));
    EXPECT_EQ(Game().GetWeaponStone_2(), 100'000 - stones);
    EXPECT_EQ(Game().GetWeaponStone_1(), 100'000);
}

TEST_F(GrowthRules, EachStepHasItsOwnPriceAndOtherTypesHaveNone) {
    using V = _101_global_value;
    // The keys run on within ten levels but not across 10, where another block begins. Ego stones
    // start at 101344, so level 9 is 101353; going on by simple addition, level 10 would land on
    // 101354, which is the obsidian price of that step. The right stone row is 101364. The rows at
    // 9 and 10 guard this edge.
    const struct {
        EWeaponType type;
        int32_t from;
        int64_t stone, obsidian;
    } cases[] = {
        {EWeaponType::Ego, 0, V::Value1(101344), V::Value1(101334)},
        {EWeaponType::Ego, 9, V::Value1(101353), V::Value1(101343)},
        {EWeaponType::Ego, 10, V::Value1(101364), V::Value1(101354)},
        {EWeaponType::Ego, 19, V::Value1(101373), V::Value1(101363)},
        {EWeaponType::SuperEgo, 0, V::Value1(101386), V::Value1(101376)},
        {EWeaponType::SuperEgo, 10, V::Value1(101406), V::Value1(101396)},
        {EWeaponType::SuperEgo, 19, V::Value1(101415), V::Value1(101405)},
        {EWeaponType::Normal, 0, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()},
    };
    // The largest int64_t stands for no price, as no balance can exceed it. Adding two such values
    // would overflow, so the type has to be checked before the steps are summed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " from " + std::to_string(c.from));
        EXPECT_EQ(WeaponManager::GetReinforceNeedWeaponStone(c.type, c.from), c.stone);
        EXPECT_EQ(WeaponManager::GetReinforceNeedObsidian(c.type, c.from), c.obsidian);
    }
    // A weapon of no ego type is refused before any price is summed.
    auto rowless = std::make_shared<WeaponInfo_Ego>(nullptr, 5, ECampType::Player, WeaponInfo_Ego::Bonus{});
    Game().pWeaponData().pWeapons().push_back(rowless);
    EXPECT_EQ(Ask([&](auto cb) { WeaponManager::DoReinforce(rowless, Egos(kEgo, 1), cb); }),
              std::optional<bool>(false));
    EXPECT_TRUE(Log().Contains("DoReinforce_Super Error 4"));
    EXPECT_EQ(SentCount(), 0u);
}

TEST_F(GrowthRules, EquippedWeaponsCarryTheNewRatesIntoTheirSlots) {
    // Starts in slot 1 at level 8; two materials bring it to 10, and the slot's status must show
    // that rate as well as the weapon's.
    const EgoPtr weapon = Ego(kEgo, 8, 1);
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::DoReinforce(weapon, Egos(kEgoOther, 2), cb); }),
              std::optional<bool>(true));
    EXPECT_EQ(Game().pWeaponData().GetEquip(1)->pStatus()._reinforceRate, RateOf(EWeaponType::Ego, 10));

    // A transfer between two equipped weapons rebuilds both slots.
    const EgoPtr lower = Ego(kEgoOther, 3, 2);
    // The first weapon gives its level and the second receives it: 10 and 3 become 0 and 10. The
    // level moves and is not swapped, so the receiver's old 3 is gone.
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::DoReinforceTransition(weapon, lower, cb); }),
              std::optional<bool>(true));
    EXPECT_EQ(Game().pWeaponData().GetEquip(2)->pStatus()._reinforceRate, RateOf(EWeaponType::Ego, 10));
    EXPECT_EQ(Game().pWeaponData().GetEquip(1)->pStatus()._reinforceRate, RateOf(EWeaponType::Ego, 0));
    EXPECT_EQ(lower->pStatus()._reinforceRate, RateOf(EWeaponType::Ego, 10));
}

// Only a status of 1 that the endpoint can read counts as success. Another status opens a box with
// its code, whereas a reply with no status, no JSON or an unreadable field fails without one.
TEST_F(GrowthRules, AGrowthReplyIsReadWholeBeforeItsWorkAndEachPathAnswersOnce) {
    using Reply = engine::net::ScriptedReply;
    const struct {
        const char* what;
        std::optional<Reply> reply;  // none: the responder's status 1
        bool readThrows;
        bool ok;
        std::vector<std::string> boxes;
    } cases[] = {
        {"status 1", std::nullopt, false, true, {}},
        {"another status", Reply::Ok(R"({"status": -5})"), false, false, {"ERROR CODE : -5"}},
        {"no status", Reply::Ok(R"({"result": 1})"), false, false, {}},
        {"no JSON", Reply::Ok("<html>"), false, false, {}},
        {"a status-1 reply the endpoint cannot read", std::nullopt, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With nothing scripted, the request falls to the responder and its bare status 1.
        if (c.reply) http->Script(*c.reply);
        // The box opened by the second row would otherwise still be listed in the rows after it.
        boxes.clear();
        int applied = 0;
        // Reading and applying are two stages: read takes what it needs from the reply and returns
        // the work to do. If reading throws, as it does here on the absent "ego" field, no work
        // exists yet and so nothing is half applied.
        WebClient::GrowthReply read = [&](const ReplyReader& reply) -> std::function<void()> {
            if (c.readThrows) reply.Get<int64_t>("ego");
            return [&] { ++applied; };
        };
        const auto result = Ask([&](auto cb) { client->GrowthRequest("/weapon_evolution", {}, read, cb); });
        EXPECT_EQ(result, std::optional<bool>(c.ok));
        EXPECT_EQ(applied, c.ok ? 1 : 0);
        EXPECT_EQ(roadUI.BoxTexts(), c.boxes);
    }
}

// The rule is that of the ego reinforce gain: one level per material up to 10, then one per two,
// so 10 with three gives 11 and 10 with one gives nothing. 7 + 4 crosses 10 (Error 1), and 18 with
// six would make 21 (Error 2). Materials must also be of the weapon's own type and group (Error
// 3).
TEST_F(GrowthRules, TheSkillGainFollowsTheLevelAndTheCountWithinItsLimits) {
    using V = _101_global_value;
    const struct {
        const char* what;
        int32_t before, materialKey, count;
        int32_t after;    // -1: refused
        const char* log;  // the refusal's line
    } cases[] = {
        {"7 with three", 7, kEgoOther, 3, 10, nullptr},
        {"7 with four", 7, kEgoOther, 4, -1, "DoReinforce Error 1"},
        {"10 with three", 10, kEgoOther, 3, 11, nullptr},
        {"10 with one gains nothing", 10, kEgoOther, 1, -1, "DoReinforce Error 6"},
        {"18 with six", 18, kEgoOther, 6, -1, "DoReinforce Error 2"},
        {"18 with four", 18, kEgoOther, 4, 20, nullptr},
        {"a super-ego material", 3, kSuperEgoOther, 1, -1, "DoReinforce Error 3"},
        {"an ego material of another group", 3, 103203, 1, -1, "DoReinforce Error 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EgoPtr weapon = Ego(kEgo);
        weapon->SetSkillLevel(c.before);
        const std::vector<EgoPtr> materials = Egos(c.materialKey, c.count);
        const size_t sent = SentCount();
        // Accepted rows lower the obsidian, so the price is measured from the balance just before
        // the call.
        const int64_t obsidian = Game().GetObsidian();
        Log().Clear();
        const auto result = Ask([&](auto cb) { WeaponManager::DoSkillReinforce(weapon, materials, cb); });
        ASSERT_TRUE(result.has_value());
        const auto& board = Game().pWeaponData().pWeapons();
        if (c.after < 0) {
            EXPECT_FALSE(*result);
            EXPECT_EQ(SentCount(), sent);
            EXPECT_TRUE(Log().Contains(c.log));
            EXPECT_EQ(weapon->GetSkillLevel(), c.before);
            // A refused call must leave the materials on the board, including those that would
            // have been valid.
            for (const auto& m : materials) EXPECT_NE(std::find(board.begin(), board.end(), m), board.end());
            continue;
        }
        EXPECT_TRUE(*result);
        EXPECT_EQ(weapon->GetSkillLevel(), c.after);
        int64_t price = 0;
        // Steps are priced by their starting level: 7 to 10 sums rows 101598, 101599 and 101600.
        // Unlike the reinforce prices, these keys run straight through 10, which the two checks
        // after the loop pin down on either side of it.
        for (int32_t l = c.before; l < c.after; ++l) price += V::Value1(101591 + l);
        EXPECT_EQ(Game().GetObsidian(), obsidian - price);
        for (const auto& m : materials) EXPECT_EQ(std::find(board.begin(), board.end(), m), board.end());
    }
    EXPECT_EQ(WeaponManager::GetSkillReinforceNeedObsidian(9), V::Value1(101600));
    EXPECT_EQ(WeaponManager::GetSkillReinforceNeedObsidian(10), V::Value1(101601));
}

TEST_F(GrowthRules, AnEvolutionOrDisassemblyReplyThatDoesNotCheckOutChangesNothing) {
    using Reply = engine::net::ScriptedReply;
    // A complete ego record, so that a row using it can fail only through the part of the reply it
    // spoils.
    const std::string ego =
        R"({"weapon_key": 103155, "id": 99, "reinforce": 0, "gold_level": 0, "soul_level": 0, "consumed_soul": 0,)"
        R"( "skill_level": 1, "equip_index": -1, "is_locked": false, "ability_data_key_1": 0, "ability_data_key_2": 0})";
    // The ability keys are wanted beside the ego as well as inside it: a reply whose outer pair
    // lacks the second is refused although the ego record has both.
    const auto evolution = [&](const std::string& egoPart, const std::string& abilities) {
        return R"({"status": 1, "ego": )" + egoPart + ", " + abilities + "}";
    };
    const std::string keys = R"("ability_data_key_1": 0, "ability_data_key_2": 0)";
    const std::string reward = R"({"luckyType": 2, "stone_1": 2, "stone_2": 0})";
    const auto disassembly = [](const std::string& rewards, const std::string& soul_5) {
        return R"({"status": 1, "rewards": )" + rewards + R"(, "add_soul_stone_5star": )" + soul_5 +
               R"(, "add_soul_stone_6star": 0})";
    };
    const struct {
        const char* what;
        bool evolve;
        std::string body;
    } cases[] = {
        {"no ego", true, R"({"status": 1, "ability_data_key_1": 0, "ability_data_key_2": 0})"},
        {"an ego of no row", true,
         evolution(R"({"weapon_key": 5, "id": 99, "reinforce": 0, "gold_level": 0,)"
                   R"( "soul_level": 0, "consumed_soul": 0, "skill_level": 1,)"
                   R"( "equip_index": -1, "is_locked": false,)"
                   R"( "ability_data_key_1": 0, "ability_data_key_2": 0})",
                   keys)},
        {"an ego without an id", true, evolution(R"({"weapon_key": 103155})", keys)},
        {"no ability keys", true, evolution(ego, R"("ability_data_key_1": 0)")},
        {"a rewards list that is no list", false, disassembly(R"({"luckyType": 1})", "1")},
        {"a reward without stone 2", false, disassembly(R"([{"luckyType": 1, "stone_1": 1}])", "1")},
        {"a luck past Jackpot", false, disassembly(R"([{"luckyType": 4, "stone_1": 1, "stone_2": 0}])", "1")},
        {"a negative stone count", false,
         disassembly(R"([{"luckyType": 1, "stone_1": -1, "stone_2": 0}])", "1")},
        {"a soul stone count that is text", false, disassembly("[" + reward + "]", R"("1")")},
        {"a negative soul stone count", false, disassembly("[" + reward + "]", "-1")},
    };
    // Small round balances make the sums at the end easy to follow, and those sums also show that
    // the refused rows took nothing.
    Game().SetWeaponStone_1(500);
    Game().SetObsidian(500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EgoPtr a = Ego(103105, 20), b = Ego(103105, 20);
        // Taken after the two weapons are made and before the request. Refused rows leave their
        // weapons behind, so the board grows by two with each row and has no fixed size to compare
        // with.
        const size_t boardSize = Game().pWeaponData().pWeapons().size();
        const std::vector<int64_t> held = {Game().GetWeaponStone_1(), Game().GetObsidian(),
                                           Game().GetSoulStone_5Grade()};
        http->Script(Reply::Ok(c.body));
        int calls = 0;
        // Starts as true so that a callback that never comes fails the check below instead of
        // passing for a refusal.
        bool ok = true;
        // Evolution answers with the new weapon or null, disassembly with a bool; both are brought
        // down to one flag so the rows share their checks.
        if (c.evolve) {
            WeaponManager::DoEvolution(a, b, [&](EgoPtr w) {
                ++calls;
                ok = w != nullptr;
            });
        } else {
            client->WeaponDisassemble({a, b}, [&](bool r) {
                ++calls;
                ok = r;
            });
        }
        Frames(20);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Game().pWeaponData().pWeapons().size(), boardSize);
        EXPECT_EQ((std::vector<int64_t>{Game().GetWeaponStone_1(), Game().GetObsidian(),
                                        Game().GetSoulStone_5Grade()}),
                  held);
    }
    // The same replies whole go through: the evolution's weapon comes to the board at -1
    // whatever slot the record names.
    const EgoPtr a = Ego(103105, 20), b = Ego(103105, 20);
    http->Script(Reply::Ok(evolution(
        R"({"weapon_key": 103155, "id": 99, "reinforce": 0, "gold_level": 0, "soul_level": 0, "consumed_soul": 0,)"
        R"( "skill_level": 1, "equip_index": 4, "is_locked": false, "ability_data_key_1": 0, "ability_data_key_2": 0})",
        keys)));
    // The record names slot 4 this time, so the -1 checked below cannot simply have been copied
    // from the reply.
    EgoPtr made;
    WeaponManager::DoEvolution(a, b, [&](EgoPtr w) { made = w; });
    Frames(20);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->pEquipIndex(), -1);
    // Evolution costs 100 stones, taken once the reply has been accepted: 500 - 100 = 400.
    EXPECT_EQ(Game().GetWeaponStone_1(), 400);
    const EgoPtr c = Ego(103105), d = Ego(103205);
    // Two weapons, two rewards: the stones of both are added, 400 + 2 + 3 = 405.
    http->Script(
        Reply::Ok(disassembly("[" + reward + R"(, {"luckyType": 3, "stone_1": 3, "stone_2": 0}])", "2")));
    std::optional<bool> taken;
    client->WeaponDisassemble({c, d}, [&](bool r) { taken = r; });
    Frames(20);
    EXPECT_EQ(taken, std::optional<bool>(true));
    EXPECT_EQ(Game().GetWeaponStone_1(), 405);
    const auto& board = Game().pWeaponData().pWeapons();
    EXPECT_EQ(std::find(board.begin(), board.end(), c), board.end());
    EXPECT_EQ(std::find(board.begin(), board.end(), d), board.end());
}

// Each list breaks one condition and is otherwise acceptable: a locked weapon, one in a slot, the
// same weapon counted twice, and the weapon being raised itself. All end in Error 5 with nothing
// sent, so the check must come before the request.
TEST_F(GrowthRules, SkillMaterialsMustBeUnlockedBoardWeaponsOtherThanTheWeapon) {
    const EgoPtr weapon = Ego(kEgo);
    const EgoPtr locked = Ego(kEgoOther);
    locked->pIsLocked(true);
    const EgoPtr equipped = Ego(kEgoOther, 0, 2);
    const EgoPtr free = Ego(kEgoOther);
    const std::vector<std::vector<EgoPtr>> lists = {{locked}, {equipped}, {free, free}, {weapon}};
    for (const auto& list : lists) {
        // The lists share one log line, so without clearing it the first refusal would vouch for
        // the rest.
        Log().Clear();
        EXPECT_EQ(Ask([&](auto cb) { WeaponManager::DoSkillReinforce(weapon, list, cb); }),
                  std::optional<bool>(false));
        EXPECT_TRUE(Log().Contains("DoReinforce Error 5"));
    }
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(weapon->GetSkillLevel(), 0);
}

TEST_F(GrowthRules, AnEvolvedWeaponOfAKeyAlreadyInASlotStaysOnTheBoard) {
    // The first material is in slot 1, which the evolution frees, and the reply's weapon has the
    // key of the one in slot 3. It must not follow its material into the freed slot, as that key
    // would then be equipped twice.
    const EgoPtr material_1 = Ego(103105, 20, 1), material_2 = Ego(103105, 20);
    const EgoPtr sameKey = Ego(103155, 0, 3);
    http->Script(engine::net::ScriptedReply::Ok(
        R"({"status": 1, "ego": {"weapon_key": 103155, "id": 99, "reinforce": 0, "gold_level": 0,)"
        R"( "soul_level": 0, "consumed_soul": 0, "skill_level": 1, "equip_index": -1, "is_locked": false,)"
        R"( "ability_data_key_1": 0, "ability_data_key_2": 0}, "ability_data_key_1": 0, "ability_data_key_2": 0})"));
    // Collecting the answers shows both that there was exactly one and that it carried a weapon.
    std::vector<EgoPtr> results;
    WeaponManager::DoEvolution(material_1, material_2, [&](EgoPtr w) { results.push_back(w); });
    Frames(20);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_NE(results[0], nullptr);
    const auto& board = Game().pWeaponData().pWeapons();
    EXPECT_NE(std::find(board.begin(), board.end(), results[0]), board.end());
    EXPECT_EQ(results[0]->pEquipIndex(), -1);
    EXPECT_EQ(Game().pWeaponData().GetEquip(1)->pWeapon(), nullptr) << "the first material's slot is let go";
    EXPECT_EQ(Game().pWeaponData().GetEquip(3)->pWeapon(), sameKey);
    // A weapon put into the freed slot would show as a second request; the evolution itself must
    // be all that was sent.
    ASSERT_EQ(SentCount(), 1u) << "no equip request";
    EXPECT_EQ(Opened(Sent(0))["cmd"], "/weapon_evolution");
}

TEST_F(GrowthRules, TheDisassemblyQuestionSumsEachWeaponsRangeAndSoulStones) {
    using V = _101_global_value;
    const int64_t low = V::Value1(101684), high = V::Value1(101686);
    using Ask = UIPanel_Weapon_AskDisassemble;
    // In this test Ask names the panel and hides the fixture's method. Ego weapons yield the first
    // kind of stone, so three give three times the range and nothing of the second kind, plus one
    // five-star soul stone each.
    const Ask::Yield egos = Ask::Sum({Ego(103105), Ego(103205), Ego(103305)});
    EXPECT_EQ((std::vector<int64_t>{egos.stone_1_low, egos.stone_1_high, egos.stone_2_low, egos.stone_2_high,
                                    egos.soul_5, egos.soul_6}),
              (std::vector<int64_t>{3 * low, 3 * high, 0, 0, 3, 0}));
    // A super-ego weapon has the same range in the second kind of stone, and its soul stones count
    // as six-star.
    const Ask::Yield six = Ask::Sum({Ego(kSuperEgo)});
    EXPECT_EQ((std::vector<int64_t>{six.stone_1_low, six.stone_1_high, six.stone_2_low, six.stone_2_high,
                                    six.soul_5, six.soul_6}),
              (std::vector<int64_t>{0, 0, low, high, 0, 2}));
    // A mixed pair keeps the two kinds of stone apart, one range in each. Both five-star soul
    // stones come from 103155, so 103101 adds none: not every ego weapon gives one.
    const Ask::Yield five = Ask::Sum({Ego(103155), Ego(103101)});
    EXPECT_EQ(five.soul_5, 2) << "a five-star super-ego weapon gives two";
    EXPECT_EQ(five.stone_1_low, low);
    EXPECT_EQ(five.stone_2_high, high);
}

}  // namespace
