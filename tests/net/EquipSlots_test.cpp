// The equip slots against the devserver over HTTP: the server's own checks, each refusal
// leaving the account as it was, what a later login downloads; then the party in stage
// play through the title, equipping, replacing, unequipping and buying slots on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Scene_Game.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "fixtures/DevServerApi.h"
#include "fixtures/TitleRoad.h"
#include "fixtures/Toast.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------- the server's checks

class EquipSlotsServer : public testing_support::DevServerApiTest {
protected:
    // Leaves slot 0 with ego weapon 1, slot 1 open and empty, and three weapons on the board:
    // normal 3 and two ego ones, one sharing slot 0's group and one not.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpDevice("equip-"));
        // Slot 0: ego weapon 1 (103101, group 21) of the new account; slot 1 opened, empty.
        MustControl("set_weapon_slots", {{"lock_1", "0"}});
        MustControl("grant_normal_weapon", {{"index", "3"}});
        sameGroup = Grant("103102");   // group 21
        otherGroup = Grant("103201");  // group 31
    }
    // Returns the id the server gave the weapon, or 0 if the reply has none. Slot -1 leaves the
    // weapon on the board.
    std::int64_t Grant(const std::string& key, const std::string& slot = "-1") {
        auto [status, body] = Control("grant_ego_weapon", {{"key", key}, {"slot", slot}});
        EXPECT_EQ(status, 200) << body.dump();
        return body.value("id", std::int64_t{0});
    }
    // What the account holds of the slots, the board and the gems.
    Json Held() {
        // Joins the weapons with the slot locks and the currencies, so one comparison catches a
        // refusal that moved a weapon, opened a slot or took a payment. Mission progress is not
        // part of it.
        Json held = Weapons();
        const Json player = Player();
        held["weapon_slot"] = player["weapon_slot"];
        held["asset"] = player["asset"];
        return held;
    }
    // Takes the fields by value, so adding cmd does not alter the caller's table of cases.
    Json Call(const std::string& cmd, Json fields) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    // Gives -1 for an owned weapon on the board and -99 for one the account does not hold, so a
    // lost weapon cannot pass for an unequipped one.
    static int EgoSlot(const Json& weapons, std::int64_t id) {
        for (const auto& e : weapons["ego_weapons"]["array"])
            if (e["id"] == id) return e["equip_index"].get<int>();
        return -99;
    }

    std::int64_t sameGroup = 0, otherGroup = 0;
};

TEST_F(EquipSlotsServer, EveryRefusalLeavesTheAccountAsItWas) {
    // Set before the snapshot, so it is part of the state compared. With no gems at all, the
    // activation cases also show that the other reasons for refusal are reported ahead of the
    // price.
    MustControl("set_currency", {{"currency", "gem"}, {"value", "0"}});
    const Json before = Held();
    struct Case {
        const char* what;
        const char* cmd;
        Json fields;
        int status;
    } cases[] = {
        {"equip: no fields", "/equip_weapon", Json::object(), -1},
        {"equip: slot out of range",
         "/equip_weapon",
         {{"equip_index", 6}, {"nor_index", 3}, {"ego_id", -1}},
         -1},
        {"equip: locked slot", "/equip_weapon", {{"equip_index", 2}, {"nor_index", 3}, {"ego_id", -1}}, -2},
        {"equip: both kinds", "/equip_weapon", {{"equip_index", 1}, {"nor_index", 3}, {"ego_id", 2}}, -1},
        {"equip: neither kind", "/equip_weapon", {{"equip_index", 1}, {"nor_index", -1}, {"ego_id", -1}}, -1},
        {"equip: no such normal on the board",
         "/equip_weapon",
         {{"equip_index", 1}, {"nor_index", 5}, {"ego_id", -1}},
         -3},
        {"equip: an ego weapon not owned",
         "/equip_weapon",
         {{"equip_index", 1}, {"nor_index", -1}, {"ego_id", 999}},
         -3},
        {"equip: an ego weapon already in a slot",
         "/equip_weapon",
         {{"equip_index", 1}, {"nor_index", -1}, {"ego_id", 1}},
         -3},
        {"equip: slot 0's group into slot 1",
         "/equip_weapon",
         {{"equip_index", 1}, {"nor_index", -1}, {"ego_id", sameGroup}},
         -4},
        {"unequip: an empty slot", "/unequip_weapon", {{"equip_index", 1}}, -3},
        {"unequip: the last weapon", "/unequip_weapon", {{"equip_index", 0}}, -5},
        {"swap: a locked slot", "/swap_weapon", {{"equip_index_1", 0}, {"equip_index_2", 3}}, -2},
        {"swap: a slot with itself", "/swap_weapon", {{"equip_index_1", 1}, {"equip_index_2", 1}}, -1},
        {"activate: slot 0", "/activate_weapon_slot", {{"weapon_slot_index", 0}}, -1},
        {"activate: an open slot", "/activate_weapon_slot", {{"weapon_slot_index", 1}}, -2},
        {"activate: slot 2 before guide mission 10", "/activate_weapon_slot", {{"weapon_slot_index", 2}}, -8},
        {"activate: slot 5 below its stage", "/activate_weapon_slot", {{"weapon_slot_index", 5}}, -7},
    };
    // As no case may change the account, they all start from the same state and can be reordered
    // or extended freely. A new case needs a request that is refused in that state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json reply = Call(c.cmd, c.fields);
        // A reply without a status reads as 0, which no case expects, so it fails instead of
        // slipping through.
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_EQ(Held(), before);
    }
    // Guide mission 10 done: slot 2's turn comes, and with no gems it is refused for them.
    MustControl("set_guide_missions", {{"complete_through", "10"}});
    // The same request as in the table, now with the mission done: the answer moves from -8 to -6,
    // the next check in line.
    EXPECT_EQ(Call("/activate_weapon_slot", {{"weapon_slot_index", 2}}).value("status", 0), -6);
    // The old snapshot still applies, because completing missions changes nothing that Held
    // collects.
    EXPECT_EQ(Held(), before);
}

TEST_F(EquipSlotsServer, SlotsMoveWeaponsBetweenBoardAndSlotsAndALaterLoginSeesThem) {
    // The unused kind is passed as -1. Giving both kinds or neither is refused, as the table of
    // cases above shows.
    const auto equip = [&](int slot, int nor, std::int64_t ego) {
        return Call("/equip_weapon", {{"equip_index", slot}, {"nor_index", nor}, {"ego_id", ego}})
            .value("status", 0);
    };
    ASSERT_EQ(equip(1, 3, -1), 1);
    Json w = Weapons();
    EXPECT_EQ(w["weapon_equip"]["is_equip_1"], true);
    // A slot stores a normal weapon as its index less 20, so index 3 is kept as -17. The board's
    // count for it falls from 1 to 0 at the same time.
    EXPECT_EQ(w["weapon_equip"]["equip_1"], 3 - 20);
    EXPECT_EQ(w["normal_weapons"]["weapon_3"], 0);

    // An ego weapon over it: the normal one goes back to the board.
    ASSERT_EQ(equip(1, -1, otherGroup), 1);
    w = Weapons();
    // The flag speaks for normal weapons alone: it is false here although the slot is taken, since
    // an ego weapon records its slot in its own equip_index.
    EXPECT_EQ(w["weapon_equip"]["is_equip_1"], false);
    EXPECT_EQ(w["normal_weapons"]["weapon_3"], 1);
    EXPECT_EQ(EgoSlot(w, otherGroup), 1);
    // The same group may replace itself in its own slot.
    ASSERT_EQ(equip(0, -1, sameGroup), 1);
    EXPECT_EQ(EgoSlot(Weapons(), 1), -1);
    EXPECT_EQ(EgoSlot(Weapons(), sameGroup), 0);

    // After the swap slot 0 holds otherGroup and slot 1 sameGroup. Emptying slot 0 is then
    // allowed, because slot 1 still has a weapon.
    ASSERT_EQ(Call("/swap_weapon", {{"equip_index_1", 0}, {"equip_index_2", 1}}).value("status", 0), 1);
    ASSERT_EQ(Call("/unequip_weapon", {{"equip_index", 0}}).value("status", 0), 1);
    const Json after = Weapons();
    EXPECT_EQ(EgoSlot(after, otherGroup), -1);
    EXPECT_EQ(EgoSlot(after, sameGroup), 1);

    // The new session must return what was read before it, which shows that the slots belong to
    // the account and not to the session.
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(Weapons(), after) << "a new session downloads the same slots";
}

TEST_F(EquipSlotsServer, ABoughtSlotCostsItsGemsAndOpensForGood) {
    // SetUp opened slot 1, so it has to be locked again before it can be bought.
    MustControl("set_weapon_slots", {{"lock_1", "1"}});
    // With the free gems at 0 the price must come from gem_cash: 3 less one gem for slot 1 and one
    // for slot 3 leaves 1.
    MustControl("set_currency", {{"currency", "gem"}, {"value", "0"}});
    MustControl("set_currency", {{"currency", "gem_cash"}, {"value", "3"}});
    // Graduation stands in for completing the guide missions one by one, without which a later
    // slot is refused with -8.
    MustControl("set_guide_missions", {{"graduation", "1"}});
    // Slot 2 is left out, which shows that slot 3 can be bought without it.
    for (int slot : {1, 3}) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(Call("/activate_weapon_slot", {{"weapon_slot_index", slot}}).value("status", 0), 1);
        EXPECT_EQ(Player()["weapon_slot"]["weapon_slot_" + std::to_string(slot)], true);
    }
    // Slots 1 and 3 cost 101025 and 101027, one gem each, paid from the paid gems.
    EXPECT_EQ(Player()["asset"]["gem_cash"], 1);
    EXPECT_EQ(Player()["mission_graduation"]["is_done"], true);
    // The reply to the purchase is not the whole proof: the new slot must also accept a weapon,
    // here normal 3 from SetUp.
    EXPECT_EQ(
        Call("/equip_weapon", {{"equip_index", 3}, {"nor_index", 3}, {"ego_id", -1}}).value("status", 0), 1);
}

// ---------------------------------------------------------------- the party in stage play

using namespace testing_support;

class EquipSlotsRoad : public TitleRoad {
protected:
    // Needs an account with a weapon in a slot, since the stage does not start without one. The
    // test with empty slots goes through these steps itself.
    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(
            Run([] { return Scene_Game::Find() && Scene_Game::Find()->IsStagePlaying(); }, false, 10));
    }
    static WeaponData& Weapons() { return GameData::Instance().pWeaponData(); }
    static Hero* HeroOf(int32_t slot) {
        HeroManager* heroes = HeroManager::Instance();
        return heroes ? heroes->GetPlayer_WithEquipIndex(slot) : nullptr;
    }
    // Searches the board only, so an equipped weapon gives null. Among several with one key the
    // first is returned.
    std::shared_ptr<WeaponInfo> OnBoard(int32_t key) const {
        for (const auto& w : Weapons().pWeapons())
            if (w->GetKey() == key) return w;
        return nullptr;
    }
    // A slot operation run until the server's answer came back.
    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        // Stays empty if no answer came, so callers compare with std::optional<bool>(true) or
        // (false) and a missing answer matches neither.
        std::optional<bool> result;
        // The caller's lambda receives the callback and starts the operation, which lets one
        // helper serve both WeaponManager and WebClient calls.
        start([&result](bool ok) { result = ok; });
        Run([&] { return result.has_value(); });
        return result;
    }
    std::string Toast() const { return BottomToast(); }
    // The server's stored form, with other field names than the replies used in EquipSlotsServer:
    // equip and slot_open are arrays by slot, normal holds counts by index.
    Json ServerWeapons() const { return ServerAccount()["features"]["weapon"]; }
};

TEST_F(EquipSlotsRoad, WeaponsOnEmptySlotsSpawnTheirHeroesAndTheLastOneStays) {
    // An account whose slots are empty, slot 1 opened: two of normal index 0 on the board.
    ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
    ASSERT_NO_FATAL_FAILURE(Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}})));
    ASSERT_NO_FATAL_FAILURE(Control("grant_normal_weapon", ThisDevice({{"index", "0"}, {"count", "2"}})));
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
    Idle(0.5);
    // The game waits for a first weapon before any stage.
    ASSERT_TRUE(InGameEnter());
    ASSERT_EQ(WeaponManager::GetTeamAttPower(), 0);
    ASSERT_EQ(Weapons().pWeapons().size(), 2u);
    // Held as shared pointers because equipping takes the weapons off the board list. Both have
    // index 0, so the checks below tell them apart by pointer, not by key.
    const auto first = Weapons().pWeapons()[0];
    const auto second = Weapons().pWeapons()[1];
    ASSERT_EQ(first->GetIndex(), 0);

    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::Equip(0, first, cb); }), std::optional<bool>(true));
    // Kept as the mark that the second weapon's power has to exceed.
    const int64_t power = WeaponManager::GetTeamAttPower();
    EXPECT_GT(power, 0);
    ASSERT_TRUE(Run([] { return Scene_Game::Find()->IsStagePlaying(); }, false, 10));
    ASSERT_NE(HeroOf(0), nullptr);
    EXPECT_EQ(HeroOf(0)->pWeapon(), first);

    // In play: slot 1 has held no hero this stage, so its hero comes at full HP.
    ASSERT_EQ(HeroOf(1), nullptr);
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::Equip(1, second, cb); }), std::optional<bool>(true));
    Hero* hero = HeroOf(1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->pWeapon(), second);
    EXPECT_EQ(hero->pStatus()->_hp, hero->pStatus()->pHpMax_Cal());
    EXPECT_GT(WeaponManager::GetTeamAttPower(), power);
    EXPECT_EQ(ServerWeapons()["equip"][1]["is_equip"], true);
    // Both copies are in slots now, so the board's count for index 0 has gone from 2 to 0.
    EXPECT_EQ(ServerWeapons()["normal"][0], 0);

    // A swap moves each hero with its weapon and its wounds.
    Hero* firstHero = HeroOf(0);
    // Wounds one of the two heroes, so after the swap it can be seen whether the HP went along or
    // stayed with the slot.
    hero->pStatus()->_hp = hero->pStatus()->pHpMax_Cal() / 3;
    const int64_t wounded = hero->pStatus()->_hp;
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::EquipSwap(0, 1, cb); }), std::optional<bool>(true));
    EXPECT_EQ(HeroOf(0), hero);
    EXPECT_EQ(HeroOf(1), firstHero);
    EXPECT_EQ(hero->pEquipIndex(), 0);
    // The Status block belongs to the slot, not to the hero. After the swap the hero must point at
    // slot 0's block, and its HP must have been carried into that block.
    EXPECT_EQ(hero->pStatus(), &Weapons().GetEquip(0)->pStatus());
    EXPECT_EQ(hero->pStatus()->_hp, wounded);
    EXPECT_EQ(Weapons().GetEquip(0)->pWeapon(), second);

    // The position says where the weapon is to lie on the board, and it is checked below on the
    // weapon itself.
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::Unequip(0, {30, 40}, cb); }), std::optional<bool>(true));
    EXPECT_EQ(HeroOf(0), nullptr);
    EXPECT_EQ(second->pPos(), (engine::Vec2{30, 40}));
    EXPECT_EQ(ServerWeapons()["equip"][0]["is_equip"], false);
    EXPECT_EQ(ServerWeapons()["normal"][0], 1);

    // Slot 1 holds the last weapon. The callback gives false with a message, and weapon, hero and
    // server all have to stay as they were.
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::Unequip(1, {0, 0}, cb); }), std::optional<bool>(false));
    EXPECT_EQ(Toast(), TableManager::GetString(99101400));
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon(), first);
    EXPECT_EQ(HeroOf(1), firstHero);
    EXPECT_EQ(ServerWeapons()["equip"][1]["is_equip"], true);
}

TEST_F(EquipSlotsRoad, AnEgoWeaponTakesOverTheWoundsOfTheHeroItReplaces) {
    // Slot 0 holds the new account's ego weapon; slot 1, opened, a normal one, so the party lives on.
    ASSERT_NO_FATAL_FAILURE(Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}})));
    ASSERT_NO_FATAL_FAILURE(Control("grant_ego_weapon", ThisDevice({{"key", "103203"}})));
    ASSERT_NO_FATAL_FAILURE(Control("grant_normal_weapon", ThisDevice({{"index", "2"}, {"slot", "1"}})));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    Hero* hero = HeroOf(0);
    ASSERT_NE(hero, nullptr);
    const std::shared_ptr<WeaponInfo> old = Weapons().GetEquip(0)->pWeapon();
    const auto incoming = OnBoard(103203);
    ASSERT_NE(incoming, nullptr);
    // Read before the equip, because the old weapon is expected to take over this very place.
    const engine::Vec2 where = incoming->pPos();
    Status* status = hero->pStatus();
    // Half HP gives a share that neither a full heal nor a death could be mistaken for.
    status->_hp = status->pHpMax_Cal() / 2;
    const float percent = status->pHpPercent();

    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::Equip(0, incoming, cb); }), std::optional<bool>(true));
    ASSERT_EQ(HeroOf(0), hero) << "the slot's hero is re-armed";
    EXPECT_EQ(hero->pWeapon(), incoming);
    // An upper bound and not an equality, since HP counts whole points under a new maximum: half
    // of 101 would be 50 points, or 49.5 percent.
    EXPECT_LE(hero->pStatus()->pHpPercent(), percent);
    EXPECT_GT(hero->pStatus()->_hp, 0);
    EXPECT_EQ(old->pEquipIndex(), -1);
    EXPECT_EQ(old->pPos(), where) << "the old weapon lies where the new one was";
    // Searched by pointer, so the old weapon itself must be back in the list, not another one with
    // the same key.
    const auto& list = Weapons().pWeapons();
    EXPECT_NE(std::find(list.begin(), list.end(), old), list.end());
    const Json server = ServerWeapons();
    // Covers all ego weapons of the account: 103203 in slot 0 and the rest at -1, so the server
    // has not left the old one in a slot too.
    for (const auto& e : server["ego"])
        EXPECT_EQ(e["equip_index"], e["weapon_key"] == 103203 ? 0 : -1) << e.dump();

    // A dead hero stays dead through a change of weapon.
    hero->pStatus()->_hp = 0;
    hero->DoDie(false, false);
    ASSERT_EQ(Ask([&](auto cb) { WeaponManager::Equip(0, old, cb); }), std::optional<bool>(true));
    ASSERT_NE(HeroOf(0), nullptr);
    // Block and hero are both checked: HP refilled by the new weapon or a cleared death state
    // would each bring the hero back.
    EXPECT_EQ(HeroOf(0)->pStatus()->_hp, 0);
    EXPECT_TRUE(HeroOf(0)->IsDied());
}

TEST_F(EquipSlotsRoad, ASlotIsPaidOnBothSidesAndTheLaterOnesWaitForTheGuideMissions) {
    ASSERT_NO_FATAL_FAILURE(Control("set_weapon_slots", ThisDevice({{"lock_1", "1"}})));
    ASSERT_NO_FATAL_FAILURE(Control("set_currency", ThisDevice({{"currency", "gem"}, {"value", "5"}})));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    GameData& game = GameData::Instance();
    ASSERT_EQ(game.GetGem(), 5);
    ASSERT_TRUE(Weapons().pIsEquipLocks()[1]);

    // Buying takes two steps: the request to the server, then ActivateSlot on the client once the
    // server has agreed. The checks below look at the state after both.
    ASSERT_EQ(Ask([](auto cb) { WebClient::Instance()->ActivateWeaponSlot(1, cb); }),
              std::optional<bool>(true));
    ASSERT_TRUE(WeaponManager::ActivateSlot(1));
    // The price is read from the table, so the test follows a changed value. At a price of 1, 5
    // gems become 4.
    const int64_t price = _101_global_value::GetItem(101025)->_value1;
    EXPECT_EQ(game.GetGem(), 5 - price);
    EXPECT_FALSE(Weapons().pIsEquipLocks()[1]);
    EXPECT_EQ(ServerAccount().value("gem", -1), 5 - price);
    EXPECT_EQ(ServerWeapons()["slot_open"][1], true);

    // Slot 3 before guide mission 10: the server refuses and nothing is paid.
    std::optional<bool> refused;
    // Not run through Ask: the refusal opens a box that has to be answered, and Ask would wait for
    // the callback without doing so.
    WebClient::Instance()->ActivateWeaponSlot(3, [&](bool ok) { refused = ok; });
    ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -8");
    AnswerBox();
    ASSERT_TRUE(Run([&] { return refused.has_value(); }));
    EXPECT_FALSE(*refused);
    EXPECT_TRUE(Weapons().pIsEquipLocks()[3]);
    // Still short by the first slot's price alone, so the refused request has cost nothing.
    EXPECT_EQ(ServerAccount().value("gem", -1), 5 - price);

    // Changes the account on the server while the game is running. The next request succeeds
    // without a new login.
    ASSERT_NO_FATAL_FAILURE(Control("set_guide_missions", ThisDevice({{"complete_through", "10"}})));
    ASSERT_EQ(Ask([](auto cb) { WebClient::Instance()->ActivateWeaponSlot(3, cb); }),
              std::optional<bool>(true));
    ASSERT_TRUE(WeaponManager::ActivateSlot(3));
    EXPECT_EQ(ServerWeapons()["slot_open"][3], true);
    // Compares the two balances with each other, so client and server must have charged the same
    // for slot 3 whatever its price is.
    EXPECT_EQ(game.GetGem(), ServerAccount().value("gem", -1));
}

}  // namespace
