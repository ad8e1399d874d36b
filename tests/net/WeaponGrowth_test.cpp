// Soul recall, reinforce, reinforce transfer, evolution, skill reinforce and disassembly
// played against the devserver over HTTP: what each one takes and gives on both sides, the
// refusals the client makes before it asks, each request the server refuses, and the soul
// widgets, the disassembly popups and the weapon lock driven through their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Format.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/MessageCount.h"
#include "fixtures/WeaponRoad.h"
#include "quests/Attendance.h"
#include "quests/ContentsLockData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_111_passive_skill.h"
#include "tables/_135_contents_lock.h"
#include "tables/_139_ability.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulLevelUp.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulRecall.h"
#include "weapons/screens/UICom_Weapon_Detail_Stats.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_DisassembleResult.h"
#include "weapons/screens/UIPanel_Weapon_Evolution.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce_Result.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce_Transition.h"
#include "weapons/screens/UIPanel_Weapon_Skill_Reinforce.h"

namespace {

using EgoPtr = std::shared_ptr<WeaponInfo_Ego>;
using Egos = std::vector<EgoPtr>;
using ObserverSystem::EType;

// The new account's weapon is id 1; every grant takes the next id.
constexpr int64_t kFirstGrant = 2;

// Base of the suites below. Grant() and SetCurrency() change the devserver's account and the
// client learns of it through Download(), so a test seeds first and downloads next. An operation
// then runs through Ask() or ExpectRefusedLocally(), and a second Download() replaces the client's
// view with what the server kept. Look weapons up again with EgoOf() after a download instead of
// judging by earlier pointers.
class WeaponGrowthRoad : public testing_support::WeaponRoadTest {
protected:
    static GameData& Game() { return GameData::Instance(); }

    // Logs in (again) and downloads the account: what the server keeps, on this side.
    void Download() {
        // The order matters: the login supplies loginSyncId, ClearInfos() starts an empty batch
        // under that id, and only then is the account fetched. Changes a test left in the old
        // batch are thus dropped and not sent along later.
        ASSERT_NO_FATAL_FAILURE(LogIn());
        Game().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        WeaponManager::RefreshAll(true);
    }
    void Grant(const std::string& key, engine::net::FormFields more = {}) {
        // The action and key go in front of the optional fields. The new weapon exists on the
        // server alone until the next Download(), and its id follows from the order of the grants,
        // so inserting a grant shifts the ids of those after it.
        more.insert(more.begin(), {{"action", "grant_ego_weapon"}, {"key", key}});
        ASSERT_TRUE(Seed(std::move(more)));
    }
    void SetCurrency(const std::string& name, int64_t value) {
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", name}, {"value", std::to_string(value)}}));
    }
    // Looks on the board first and then in the equip slots, so nullptr means the player holds no
    // such Ego weapon in either place. A null pointer in a slot casts to null and is passed over.
    static EgoPtr EgoOf(int64_t id) {
        WeaponData& data = Game().pWeaponData();
        for (const auto& w : data.pWeapons())
            if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(w); ego && ego->GetServerID() == id)
                return ego;
        for (const auto& slot : data.pEquips())
            if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon());
                ego && ego->GetServerID() == id)
                return ego;
        return nullptr;
    }

    // An operation's callback: how often and what it was told; frames run on until the
    // first answer and a little past it, so a second one would show.
    struct Answers {
        int calls = 0;
        bool last = false;
    };
    template <class Start>
    Answers Ask(Start&& start) {
        // Shared with the callback, so a second answer that arrives after this function has
        // returned still writes to a living object.
        auto answers = std::make_shared<Answers>();
        start([answers](bool ok) {
            ++answers->calls;
            answers->last = ok;
        });
        EXPECT_TRUE(RunUntil([&] { return answers->calls > 0; }));
        for (int i = 0; i < 10; ++i) driver.RunFrame();
        // Returns a copy of the counts as they stand now. Callers check calls == 1 as well as
        // last, since last alone would hide a repeated answer.
        return *answers;
    }
    // Refused on this side: false once at once, and nothing went to the server.
    template <class Start>
    void ExpectRefusedLocally(Start&& start) {
        driver.RunFrames(3);  // the last answered request leaves the queue
        ASSERT_TRUE(client->pRequests().empty());
        // The recorded waits are emptied first, so one found after the five frames below belongs
        // to this call. Together with the empty queue this catches a request sent at once and one
        // sent a little later.
        roadUI.waits.clear();
        int calls = 0;
        // Starts as true so that a callback that is not run cannot look like a refusal.
        bool ok = true;
        start([&](bool r) {
            ++calls;
            ok = r;
        });
        // Checked before another frame runs: a local refusal has to call back from inside start()
        // itself.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(client->pRequests().empty());
        driver.RunFrames(5);
        EXPECT_TRUE(roadUI.waits.empty()) << "a request was sent";
    }

    struct Balances {
        // The order is part of the contract: Held() and the tests fill this struct by position,
        // for instance {930, 930, 930, 930, soul}.
        int64_t gem, obsidian, stone_1, stone_2, soul;
        bool operator==(const Balances&) const = default;
    };
    static Balances Held() {
        GameData& g = Game();
        return {g.GetGem(), g.GetObsidian(), g.GetWeaponStone_1(), g.GetWeaponStone_2(), g.GetSoul()};
    }
    // Text of the toast at the bottom position, or an empty string when the manager, the panel or
    // a visible item is missing. Comparing it with a non-empty message therefore also proves that
    // the toast is up.
    static std::string Toast() {
        UIManager* manager = UIManager::Instance();
        auto* toasts =
            manager ? dynamic_cast<UIPanel_SimpleMsg*>(manager->FindPanel(EUIPanelType::SimpleMsg)) : nullptr;
        if (!toasts) return {};
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
};

// ---------------------------------------------------------------- reinforce

TEST_F(WeaponGrowthRoad, AReinforceIsPaidOnBothSidesAndItsMaterialsAreGoneForGood) {
    // 1000 of each currency is far above the price, so a refusal in this test cannot come from a
    // lack of money.
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    Grant("103201", {{"reinforce", "8"}});                              // 2
    for (const char* key : {"103202", "103203", "103204"}) Grant(key);  // 3, 4, 5
    Grant("103150", {{"reinforce", "5"}});                              // 6, a super-ego weapon
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr weapon = EgoOf(kFirstGrant);
    ASSERT_NE(weapon, nullptr);
    // Two materials take the weapon from 8 to exactly 10, the highest level this kind of step may
    // reach.
    const Egos materials = {EgoOf(3), EgoOf(4)};
    const Balances before = Held();

    // A third material would pass 10 from below; the super-ego weapon below 10 gains
    // nothing from three: both refused here, nothing sent.
    ExpectRefusedLocally([&](auto cb) {
        WeaponManager::DoReinforce(weapon, {EgoOf(3), EgoOf(4), EgoOf(5)}, cb);
    });
    EXPECT_TRUE(Log().Contains("DoReinforce Error 1"));
    ExpectRefusedLocally([&](auto cb) {
        // A super-ego weapon takes four materials for one level, so three would be spent for
        // nothing.
        WeaponManager::DoReinforce(EgoOf(6), {EgoOf(3), EgoOf(4), EgoOf(5)}, cb);
    });
    EXPECT_EQ(weapon->GetReinforce(), 8);
    EXPECT_EQ(Held(), before);

    // Created after the refused attempts, so its count covers the paid reinforce alone.
    testing_support::MessageLog events{EType::OnWeaponReinforce};
    const Answers answers = Ask([&](auto cb) { WeaponManager::DoReinforce(weapon, materials, cb); });
    EXPECT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    EXPECT_EQ(events.heard.size(), 1u);
    EXPECT_EQ(weapon->GetReinforce(), 10);
    // 101352 + 101353 weapon stones and 101342 + 101343 obsidian.
    EXPECT_EQ(Game().GetWeaponStone_1(), before.stone_1 - 190);
    // The step from 8 to 9 costs 90 and the one from 9 to 10 costs 100, which makes 190 of each
    // currency.
    EXPECT_EQ(Game().GetObsidian(), before.obsidian - 190);
    EXPECT_EQ(EgoOf(3), nullptr);
    EXPECT_EQ(EgoOf(4), nullptr);
    // A status built from scratch for an Ego weapon at 10. Equal rates show that the weapon's own
    // status was recalculated and that not just its level number moved.
    Status fresh;
    fresh.SetReinforce(Table_Enums::EWeaponType::Ego, 10);
    EXPECT_EQ(weapon->pStatus()._reinforceRate, fresh._reinforceRate);

    // What the server keeps, after a new login.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NE(EgoOf(kFirstGrant), nullptr);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetReinforce(), 10);
    EXPECT_EQ(EgoOf(3), nullptr);
    EXPECT_EQ(EgoOf(4), nullptr);
    // The third weapon took part only in the refused attempts, so it has to survive on the server.
    EXPECT_NE(EgoOf(5), nullptr);
    EXPECT_EQ(Game().GetWeaponStone_1(), before.stone_1 - 190);
    EXPECT_EQ(Game().GetObsidian(), before.obsidian - 190);
}

TEST_F(WeaponGrowthRoad, MaterialsMustBeDistinctUnlockedBoardWeaponsOfThePlayers) {
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    // At level 2 two materials would give 4, well below 10, so the level limit cannot be what
    // refuses the lists below.
    Grant("103201", {{"reinforce", "2"}});  // 2
    Grant("103202");                        // 3
    Grant("103203", {{"locked", "1"}});     // 4
    // Slot 1 has to be opened before the next grant can place a weapon in it.
    ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}}));
    Grant("103301", {{"slot", "1"}});  // 5, equipped
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr weapon = EgoOf(kFirstGrant);
    ASSERT_NE(weapon, nullptr);
    // A display weapon: the row of a real one, but no id the server knows.
    auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103204), 0, ECampType::Player,
                                                    WeaponInfo_Ego::Bonus{});
    // Apart from the empty list, each case joins the usable weapon 3 with one that breaks a rule,
    // or names 3 twice. The refusal must cover the whole list, so weapon 3 has to be there
    // afterwards.
    const struct {
        const char* what;
        Egos materials;
    } cases[] = {
        {"the weapon itself", {weapon, EgoOf(3)}},   {"one material twice", {EgoOf(3), EgoOf(3)}},
        {"a locked material", {EgoOf(3), EgoOf(4)}}, {"an equipped material", {EgoOf(3), EgoOf(5)}},
        {"a display weapon", {EgoOf(3), display}},   {"no material", {}},
    };
    const Balances before = Held();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefusedLocally([&](auto cb) { WeaponManager::DoReinforce(weapon, c.materials, cb); });
        EXPECT_EQ(weapon->GetReinforce(), 2);
        EXPECT_NE(EgoOf(3), nullptr);
    }
    EXPECT_EQ(Held(), before);
}

// ---------------------------------------------------------------- soul recall

TEST_F(WeaponGrowthRoad, ARecallCostsItsGemsAndGivesBackTheSoulAndTheBuffsOfTheGoldLevel) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "100"}, {"best", "100"}}));  // the cap is 110
    // 300 gems pay for exactly the two recalls below, 100 and then 200, which leaves 0 for the
    // third attempt at the end.
    SetCurrency("gem", 300);
    SetCurrency("soul", 5);
    // Soul levels 100 and 101 stand on either side of the price step: 100 still pays the lower
    // price and 101 the higher one.
    Grant("103150", {{"soul_level", "100"}, {"gold_level", "1"}});  // 2
    Grant("103250", {{"soul_level", "101"}});                       // 3
    Grant("103201");                                                // 4
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr at100 = EgoOf(kFirstGrant);
    const EgoPtr at101 = EgoOf(3);
    ASSERT_TRUE(at100 && at101);
    // An ability with a buff of its own in slot 0 (the account's one ability has none).
    at100->SetAbility(0, std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(139005), 1));
    ASSERT_NE(at100->pBuffs().pAbuffs()[0], nullptr);
    // Counts the passives of the soul and the gold level together. The recall must bring the
    // number down, but not remove the ability buff, which is kept in a separate list.
    const size_t soulAndGoldPassives = at100->pBuffs().pBuffs().size();

    // No soul level to recall: refused here.
    ExpectRefusedLocally([&](auto cb) { WeaponManager::RecallSoul(EgoOf(4), cb); });

    testing_support::MessageLog events{EType::OnChangedWeaponSoulLevel, EType::OnRecallWeaponSoulLevel};
    Answers answers = Ask([&](auto cb) { WeaponManager::RecallSoul(at100, cb); });
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    // The comparison covers the order too: the general level change is announced before the
    // recall.
    EXPECT_EQ(events.heard,
              (std::vector<EType>{EType::OnChangedWeaponSoulLevel, EType::OnRecallWeaponSoulLevel}));
    EXPECT_EQ(Game().GetGem(), 300 - 100);  // 101431 at the threshold 101430 itself
    // The refunds in these tests fit 20'000 times the level squared: 100 gives 200'000'000, 101
    // gives 204'020'000, and the level 3 of the recall popup gives 180'000.
    EXPECT_EQ(Game().GetSoul(), 5 + 200'000'000);
    EXPECT_EQ(at100->GetLevelSoul(), 0);
    EXPECT_EQ(at100->GetConsumedSoul(), 0);
    EXPECT_NE(at100->pBuffs().pAbuffs()[0], nullptr) << "the ability buff is back";
    // Kept for the comparison after the download, where the weapon built from the server's data
    // must arrive at the same number.
    const size_t goldPassives = at100->pBuffs().pBuffs().size();
    EXPECT_LT(goldPassives, soulAndGoldPassives) << "the soul passives are gone";

    answers = Ask([&](auto cb) { WeaponManager::RecallSoul(at101, cb); });
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    EXPECT_EQ(Game().GetGem(), 300 - 100 - 200);  // 101084 above it
    EXPECT_EQ(Game().GetSoul(), 5 + 200'000'000 + 204'020'000);
    // Now no gem is left for another one.
    ASSERT_NO_FATAL_FAILURE(Grant("103202", {{"soul_level", "1"}}));  // 5

    // The server agrees, and its weapon builds the same passives.
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetGem(), 0);
    EXPECT_EQ(Game().GetSoul(), 5 + 200'000'000 + 204'020'000);
    ASSERT_NE(EgoOf(kFirstGrant), nullptr);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetLevelSoul(), 0);
    EXPECT_EQ(EgoOf(kFirstGrant)->pBuffs().pBuffs().size(), goldPassives);
    // Weapon 5 has a soul level to recall, so with the balance at 0 the missing gems are what
    // refuses it.
    ExpectRefusedLocally([&](auto cb) { WeaponManager::RecallSoul(EgoOf(5), cb); });
}

// ---------------------------------------------------------------- reinforce transfer

TEST_F(WeaponGrowthRoad, ATransferMovesTheLevelForItsFourPricesOnBothSides) {
    // Equal starting amounts let one number, 930, stand for each of the four currencies after the
    // transfer.
    for (const char* c : {"gem", "obsidian", "weapon_stone_1", "weapon_stone_2"}) SetCurrency(c, 1000);
    // The account owns ability 139001 only.
    Grant("103301", {{"reinforce", "12"}, {"ability_2", "139001"}});  // 2
    Grant("103302", {{"reinforce", "5"}});                            // 3
    Grant("103250", {{"reinforce", "1"}});                            // 4
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr source = EgoOf(kFirstGrant), target = EgoOf(3);
    ASSERT_TRUE(source && target);
    ASSERT_NE(source->GetAbility(1), nullptr);

    int64_t gem = 0, obsidian = 0, stone_1 = 0, stone_2 = 0;
    // The four results come back through the reference arguments in the order gem, obsidian,
    // stone_1, stone_2. The target starts at 5, so 7 levels at 10 each make 70.
    WeaponManager::GetReinforceTransitionNeedAsset(source.get(), target.get(), gem, obsidian, stone_1,
                                                   stone_2);
    EXPECT_EQ((std::vector<int64_t>{gem, obsidian, stone_1, stone_2}),
              (std::vector<int64_t>{70, 70, 70, 70}));
    // No target yet: the full amounts of level 12, as for a target at 0.
    WeaponManager::GetReinforceTransitionNeedAsset(source.get(), nullptr, gem, obsidian, stone_1, stone_2);
    EXPECT_EQ((std::vector<int64_t>{gem, obsidian, stone_1, stone_2}),
              (std::vector<int64_t>{120, 120, 120, 120}));

    // Onto nothing, another type or a weapon not below: refused here.
    ExpectRefusedLocally([&](auto cb) { WeaponManager::DoReinforceTransition(source, nullptr, cb); });
    // Weapon 4 stands at 1, below the source, so its type is the one thing against it. The next
    // line swaps source and target, which would move level 5 onto level 12.
    ExpectRefusedLocally([&](auto cb) { WeaponManager::DoReinforceTransition(source, EgoOf(4), cb); });
    ExpectRefusedLocally([&](auto cb) { WeaponManager::DoReinforceTransition(target, source, cb); });

    testing_support::MessageLog events{EType::OnWeaponReinforceTransition};
    const Answers answers = Ask([&](auto cb) { WeaponManager::DoReinforceTransition(source, target, cb); });
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    EXPECT_EQ(events.heard.size(), 1u);
    // 1000 less 70 in each of the four. Soul has no part in the price and is expected unchanged.
    const Balances after{930, 930, 930, 930, Game().GetSoul()};
    EXPECT_EQ(Held(), after);
    EXPECT_EQ(target->GetReinforce(), 12);
    EXPECT_EQ(source->GetReinforce(), 0);
    // The source drops to 0 and loses the ability in its second slot. Its buff must go with it, or
    // the weapon would keep an effect it no longer owns.
    EXPECT_EQ(source->GetAbility(1), nullptr);
    EXPECT_EQ(source->pBuffs().pAbuffs()[1], nullptr);

    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Held(), after);
    EXPECT_EQ(EgoOf(3)->GetReinforce(), 12);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetReinforce(), 0);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetAbility(1), nullptr);
}

// ---------------------------------------------------------------- refusals by the server

TEST_F(WeaponGrowthRoad, ARequestTheServerRefusesChangesNothingAndAnswersFalseOnce) {
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "100"}, {"best", "100"}}));
    for (const char* c : {"gem", "obsidian", "weapon_stone_1", "weapon_stone_2"}) SetCurrency(c, 1000);
    // One weapon serves the whole table: its soul level gives the recall something to do, and its
    // level 8 can take one material or move onto the weapon at 3.
    Grant("103201", {{"reinforce", "8"}, {"soul_level", "5"}});  // 2
    Grant("103202");                                             // 3
    Grant("103203", {{"reinforce", "3"}});                       // 4
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr weapon = EgoOf(kFirstGrant), material = EgoOf(3), lower = EgoOf(4);
    ASSERT_TRUE(weapon && material && lower);
    const Balances before = Held();

    using Start = std::function<void(std::function<void(bool)>)>;
    // One row per failure: cmd is the request that fails, mode is the kind of failure, start is
    // the operation, and box is the last message box expected. An empty box means that no message
    // box may appear.
    const struct {
        const char* what;
        const char* cmd;
        const char* mode;
        Start start;
        std::optional<std::string> box;
    } cases[] = {
        {"recall, an error status", "/recall_soul", "game_status",
         [&](auto cb) { WeaponManager::RecallSoul(weapon, cb); }, "ERROR CODE : -9"},
        {"reinforce, an error status", "/weapon_reinforce", "game_status",
         [&](auto cb) { WeaponManager::DoReinforce(weapon, {material}, cb); }, "ERROR CODE : -9"},
        {"transfer, an error status", "/weapon_reinforce_transition", "game_status",
         [&](auto cb) { WeaponManager::DoReinforceTransition(weapon, lower, cb); }, "ERROR CODE : -9"},
        {"reinforce, a reply that is no JSON", "/weapon_reinforce", "non_json",
         [&](auto cb) { WeaponManager::DoReinforce(weapon, {material}, cb); }, std::nullopt},
        {"transfer, the flush refused", "/sync_infos", "game_status",
         [&](auto cb) { WeaponManager::DoReinforceTransition(weapon, lower, cb); },
         TableManager::GetString(WebClient::kTextSyncFailedFirst) + " (-9)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a count of 1 the failure is used up by one request, so each row arms its own and
        // the later ones start from a working server.
        ASSERT_TRUE(
            Seed({{"action", "fail"}, {"key", c.cmd}, {"mode", c.mode}, {"status", "-9"}, {"count", "1"}}));
        // Something for the flush to send, which a refused batch keeps.
        Game().pSyncData().AddDropedSoul(1);
        roadUI.boxes.clear();
        const Answers answers = Ask(c.start);
        EXPECT_EQ(answers.calls, 1);
        EXPECT_FALSE(answers.last);
        // A refused flush also shows its own resend notice first.
        const std::vector<std::string> boxes = roadUI.BoxTexts();
        if (c.box) {
            // Checked before back() is read, which is undefined on an empty vector.
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), *c.box);
        } else {
            EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
        }
        // Still equal to before although a dropped soul was recorded above: that entry belongs to
        // the batch and does not show in GetSoul().
        EXPECT_EQ(Held(), before);
        EXPECT_EQ(weapon->GetReinforce(), 8);
        EXPECT_EQ(weapon->GetLevelSoul(), 5);
        EXPECT_EQ(lower->GetReinforce(), 3);
        EXPECT_NE(EgoOf(3), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(Download());
    // Compares with the server's copy once the whole table has run, so a row that changed the
    // server while the client stayed the same is noticed here.
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetReinforce(), 8);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetLevelSoul(), 5);
    EXPECT_EQ(EgoOf(4)->GetReinforce(), 3);
    EXPECT_NE(EgoOf(3), nullptr);
}

// ---------------------------------------------------------------- the soul widgets

class SoulWidgets : public WeaponGrowthRoad {
protected:
    // Builds the account, then a soul level row on the second canvas bound to a weapon at soul
    // level 3. The tests below count from that 3, and the soul balance is large enough for the
    // hundred levels one of them buys.
    void SetUp() override {
        WeaponGrowthRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "100"}, {"best", "100"}}));
        SetCurrency("soul", 1'000'000'000);
        SetCurrency("gem", 1000);
        Grant("103201", {{"soul_level", "3"}});  // 2
        ASSERT_NO_FATAL_FAILURE(Download());
        weapon = EgoOf(kFirstGrant);
        ASSERT_NE(weapon, nullptr);
        driver.RunFor(1.0);  // a while after start-up, as a player comes to the screen
        // Cleared on the client, after the download, so the tests start with the row usable.
        // Lock() flips the same entry.
        Game().pContentsLockData()._dicLock[ContentsLockData::ELockType::_weaponDetail_soulLvUp] = false;
        engine::SceneObject* o = engine::resources::Instantiate(
            UICom_Weapon_Detail_SoulLevelUp::kTemplatePath, ui->pRTCanvas_2()->gameObject());
        ASSERT_NE(o, nullptr);
        row = o->GetComponent<UICom_Weapon_Detail_SoulLevelUp>();
        row->Init(weapon);
        driver.RunFrame();
    }
    // Index 0 is x1, 1 is x10 and 2 is x100. The row counts as open when both larger buttons are
    // active.
    engine::SceneObject* Button(int i) { return row->_btns[static_cast<size_t>(i)]->_gbj.Get(); }
    bool Open() { return Button(1)->activeSelf() && Button(2)->activeSelf(); }
    // A press on x1 held for `seconds`, then lifted where it was.
    void Hold(double seconds) {
        // The position is taken before the press and used again for the release, so the gesture
        // ends on the point where it began even if the row opens meanwhile.
        const engine::Vec2 at = engine::ui::test::ScreenPointOf(Button(0));
        engine::ui::test::Press(at);
        driver.RunFrame();  // the press lands
        driver.RunFor(seconds);
        engine::ui::test::Release(at);
        driver.RunFrame();
    }
    void Lock(bool locked) {
        Game().pContentsLockData()._dicLock[ContentsLockData::ELockType::_weaponDetail_soulLvUp] = locked;
    }
    std::string LockMessage() { return TableManager::GetString(_135_contents_lock::GetItem(24)->_message); }

    EgoPtr weapon;
    UICom_Weapon_Detail_SoulLevelUp* row = nullptr;
};

TEST_F(SoulWidgets, AShortPressBuysOneLevelAndALongOneOpensTheRowInstead) {
    ASSERT_FALSE(Open());
    // The price shown beside x1 is the one for a single level of this weapon.
    EXPECT_EQ(row->_needSoul[0], WeaponManager::GetSoulLevelUpNeedSoul(weapon.get(), 1));

    // 0.1 s counts as a tap and buys a level, while the 0.31 s further down counts as a hold, so
    // the limit lies between the two.
    Hold(0.1);
    EXPECT_EQ(weapon->GetLevelSoul(), 4);
    EXPECT_FALSE(Open());

    driver.RunFor(1.0);  // no quick tap
    Hold(0.31);
    EXPECT_EQ(weapon->GetLevelSoul(), 4) << "a hold buys nothing";
    EXPECT_TRUE(Open());
    // The pressed state has to be cleared by the release, even though this press bought nothing.
    EXPECT_FALSE(row->_isLevelUpDown);

    // x10 from the open row, then it closes 2 s after the last level-up.
    engine::ui::test::Tap(Button(1));
    driver.RunFrames(2);
    // 4 and 10 more: the hold before it added nothing.
    EXPECT_EQ(weapon->GetLevelSoul(), 14);
    driver.RunFor(1.9);
    EXPECT_TRUE(Open());
    driver.RunFor(0.2);
    EXPECT_FALSE(Open());
}

TEST_F(SoulWidgets, ThreeQuickLevelUpsOpenTheRowUntilTwoSecondsPass) {
    for (int i = 0; i < 3; ++i) {
        // Runs before the first, second and third tap, so it shows that none, one or two quick
        // level-ups leave the row shut.
        EXPECT_FALSE(Open()) << i;
        Hold(0.1);
        // The short pause keeps the taps close enough to count as one run. The test above waits a
        // whole second to break such a run.
        driver.RunFor(0.2);
    }
    EXPECT_EQ(weapon->GetLevelSoul(), 6);
    EXPECT_TRUE(Open());
    // With the 0.2 s at the end of the loop this is about 1.7 s after the last level-up, and the
    // 0.5 s below brings it to about 2.2 s, past the limit.
    driver.RunFor(1.5);
    EXPECT_TRUE(Open());
    driver.RunFor(0.5);
    EXPECT_FALSE(Open());
    // The count starts over when the row closes, so the next single tap does not open it at once.
    EXPECT_EQ(row->_clickCount, 0);
}

TEST_F(SoulWidgets, ALevelUpAnnouncesEachPassiveItUnlocksTwoSecondsApart) {
    // Builds the toast the way the widget is expected to: a coloured title, the passive's
    // description and a closing word. A failed format gives an empty string, which cannot match
    // the visible toast.
    const auto announced = [](int32_t passive) {
        auto text =
            engine::text::Format("<color=#00ccff>{0}</color> {1} {2}", TableManager::GetString(99101914),
                                 WeaponManager::GetPassiveDesc(_111_passive_skill::GetItem(passive)),
                                 TableManager::GetString(99101727));
        return text ? *text : std::string();
    };
    Hold(0.31);
    ASSERT_TRUE(Open());
    // x100 from soul level 3 passes the unlock levels 10 and 20 of its two passives.
    engine::ui::test::Tap(Button(2));
    driver.RunFrames(3);
    ASSERT_EQ(weapon->GetLevelSoul(), 103);
    // Both passives unlock in the same purchase, but the toast shows one at a time: the first at
    // once, still there after 1.8 s, and the second by 2.1 s.
    EXPECT_EQ(Toast(), announced(111010));
    driver.RunFor(1.8);
    EXPECT_EQ(Toast(), announced(111010));
    driver.RunFor(0.3);
    EXPECT_EQ(Toast(), announced(111011));
}

TEST_F(SoulWidgets, TheContentLockHoldsForTheReleaseTheHoldAndTheBiggerButtons) {
    Lock(true);
    // The tap is refused when it is released and the toast gives the reason. The hold after it
    // checks the other path, which would otherwise open the row.
    Hold(0.1);
    EXPECT_EQ(weapon->GetLevelSoul(), 3);
    EXPECT_EQ(Toast(), LockMessage());
    Hold(0.31);
    EXPECT_EQ(weapon->GetLevelSoul(), 3);
    EXPECT_FALSE(Open()) << "a hold does not open the row while locked";

    // Opened before the lock came: x10 and x100 keep to it.
    Lock(false);
    Hold(0.31);
    ASSERT_TRUE(Open());
    Lock(true);
    for (int i : {1, 2}) {
        engine::ui::test::Tap(Button(i));
        driver.RunFrames(2);
        // Tested inside the loop so that a level bought by x10 is told apart from one bought by
        // x100.
        EXPECT_EQ(weapon->GetLevelSoul(), 3) << i;
    }
    EXPECT_EQ(Toast(), LockMessage());
}

TEST_F(SoulWidgets, TheRecallPopupShowsThePriceAndRecallsThroughTheServer) {
    engine::SceneObject* o = engine::resources::Instantiate(UICom_Weapon_Detail_SoulRecall::kTemplatePath,
                                                            ui->pRTCanvas_2()->gameObject());
    ASSERT_NE(o, nullptr);
    auto* popup = o->GetComponent<UICom_Weapon_Detail_SoulRecall>();
    popup->Init(weapon);
    driver.RunFrame();
    // Soul level 3 lies below the price step at 100, so the lower price applies.
    EXPECT_EQ(popup->_textNeedGem->text(), "100");
    EXPECT_EQ(popup->_textDesc->text(),
              TableManager::GetString(UICom_Weapon_Detail_SoulRecall::kTextDesc,
                                      BigIntegerUtils::ConvertToUserAssetString(180'000, false), 200));
    // Read just before paying, since the refund is checked as a difference to whatever is held
    // now.
    const int64_t soul = Game().GetSoul();

    engine::ui::test::Tap(popup->_gbjBtn_Pay.Get());
    driver.RunFrames(2);
    EXPECT_FALSE(o->activeSelf()) << "the popup closes before the answer";
    // The popup is gone by now, so the weapon's own soul level is what tells that the answer has
    // arrived.
    ASSERT_TRUE(RunUntil([&] { return weapon->GetLevelSoul() == 0; }));
    EXPECT_EQ(Game().GetSoul(), soul + 180'000);
    EXPECT_EQ(Game().GetGem(), 900);
}

// ---------------------------------------------------------------- evolution

TEST_F(WeaponGrowthRoad, AnEvolvedWeaponStandsWhereTheFirstMaterialStoodWithItsAbilities) {
    // Exactly the price of one evolution, so both balances must end at 0.
    SetCurrency("weapon_stone_1", 100);
    SetCurrency("obsidian", 100);
    // The account owns ability 139001 only.
    Grant("103205", {{"reinforce", "20"}, {"ability_1", "139001"}});  // 2
    Grant("103205", {{"reinforce", "20"}});                           // 3
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr material_1 = EgoOf(kFirstGrant), material_2 = EgoOf(3);
    ASSERT_TRUE(material_1 && material_2);
    // Position and hero colour are given values on the client that the new weapon could hardly
    // have by chance. Finding them on it shows that they were taken over from the first material.
    material_1->pPos({40, 50});
    material_1->pHeroColor(3);

    // The same weapon twice, or a locked second one: refused here.
    const auto evolve = [&](EgoPtr a, EgoPtr b) {
        // DoEvolution() answers with a weapon where the other operations answer with a bool. This
        // wraps it so that null becomes false and the shared refusal helper can be used.
        return [a, b](auto cb) { WeaponManager::DoEvolution(a, b, [cb](EgoPtr w) { cb(w != nullptr); }); };
    };
    ExpectRefusedLocally(evolve(material_1, material_1));
    // Locked on the client alone and unlocked again below, before the real evolution. No request
    // is involved in either change.
    material_2->pIsLocked(true);
    ExpectRefusedLocally(evolve(material_1, material_2));
    material_2->pIsLocked(false);

    testing_support::MessageLog events{EType::OnWeaponEvolution};
    EgoPtr weapon;
    const Answers answers = Ask([&](auto cb) {
        WeaponManager::DoEvolution(material_1, material_2, [&weapon, cb](EgoPtr w) {
            // Stored before the answer is passed on, so the weapon is set by the time Ask() sees
            // the first call and returns.
            weapon = w;
            cb(w != nullptr);
        });
    });
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(events.heard.size(), 1u);
    EXPECT_EQ(weapon->GetKey(), 103255);
    EXPECT_EQ(weapon->pPos(), (engine::Vec2{40, 50}));
    EXPECT_EQ(weapon->pHeroColor(), 3);
    EXPECT_EQ(weapon->pEquipIndex(), -1);
    ASSERT_NE(weapon->GetAbility(0), nullptr);
    // Compares pointers: the new weapon holds the very ability object of the first material. After
    // the download the objects are new, so the check there goes by the key 139001.
    EXPECT_EQ(weapon->GetAbility(0), material_1->GetAbility(0));
    EXPECT_EQ(weapon->GetAbility(1), nullptr);
    EXPECT_EQ(EgoOf(kFirstGrant), nullptr);
    EXPECT_EQ(EgoOf(3), nullptr);
    EXPECT_EQ(Game().GetWeaponStone_1(), 0);
    EXPECT_EQ(Game().GetObsidian(), 0);
    EXPECT_EQ(Game().pAttendance()._specialCount, 1) << "the first evolution counts";

    ASSERT_NO_FATAL_FAILURE(Download());
    // The id comes from the weapon the client built out of the reply. Finding it after a login
    // shows that both sides agree on it.
    const EgoPtr kept = EgoOf(weapon->GetServerID());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetKey(), 103255);
    ASSERT_NE(kept->GetAbility(0), nullptr);
    EXPECT_EQ(kept->GetAbility(0)->pTableInfo()->_key, 139001);
    EXPECT_TRUE(Game().pWeaponData().pDicCollection().contains(103255));
    EXPECT_EQ(Game().GetWeaponStone_1(), 0);
    EXPECT_EQ(Game().GetObsidian(), 0);
}

// ---------------------------------------------------------------- disassembly

class DisassemblePopups : public WeaponGrowthRoad {
protected:
    // Three five-star weapons form the list to be taken apart, and a locked fourth serves the
    // refusal test. The currencies start at 10 so that gains are read as differences and not from
    // zero.
    void SetUp() override {
        WeaponGrowthRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        for (const char* c : {"weapon_stone_1", "weapon_stone_2", "soul_stone_5star", "obsidian"})
            SetCurrency(c, 10);
        for (const char* key : {"103105", "103205", "103305"}) Grant(key);  // 2, 3, 4: five-star Ego
        Grant("103101", {{"locked", "1"}});                                 // 5
        ASSERT_NO_FATAL_FAILURE(Download());
        driver.RunFor(1.0);
        weapons = {EgoOf(2), EgoOf(3), EgoOf(4)};
        for (const auto& w : weapons) ASSERT_NE(w, nullptr);
    }
    UIPanel_Weapon_AskDisassemble* AskPanel() {
        return dynamic_cast<UIPanel_Weapon_AskDisassemble*>(
            ui->FindPanel(EUIPanelType::Weapon_AskDisassemble));
    }
    UIPanel_Weapon_DisassembleResult* Result() {
        return dynamic_cast<UIPanel_Weapon_DisassembleResult*>(
            ui->FindPanel(EUIPanelType::Weapon_DisassembleResult));
    }
    // The weapon list's part: the question, and the request on its confirmation, which hides
    // the question only once the server agreed.
    void AskToDisassemble() {
        // Two records are kept apart: answers holds what the player chose in the question, replies
        // holds what came back from the request. A confirmed question with a failed request
        // therefore shows as true in one and false in the other.
        auto* ask =
            dynamic_cast<UIPanel_Weapon_AskDisassemble*>(ui->ShowPanel(EUIPanelType::Weapon_AskDisassemble));
        ASSERT_NE(ask, nullptr);
        ask->Init(weapons, [this](bool confirmed) {
            answers.push_back(confirmed);
            if (!confirmed) return;
            WebClient::Instance()->WeaponDisassemble(weapons, [this](bool ok) {
                replies.push_back(ok);
                if (ok) ui->HidePanel(EUIPanelType::Weapon_AskDisassemble);
            });
        });
        // Gives the popup time to settle before a test taps its buttons.
        driver.RunFor(0.6);
    }
    bool Up(UIPanel_Base* panel) { return panel && panel->gameObject()->activeSelf(); }
    // Every weapon of the player's with its growth, and the balances the growth pays with.
    using Holding = std::tuple<int64_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    // Sorted by server id first, since the board and a fresh download may list the same weapons in
    // a different order. Board and equip slots are both read, so a weapon that moved between them
    // shows through its equip index.
    static std::vector<Holding> Holdings() {
        std::vector<Holding> all;
        auto add = [&](const std::shared_ptr<WeaponInfo>& w) {
            if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(w))
                all.emplace_back(e->GetServerID(), e->GetKey(), e->GetReinforce(), e->GetLevelGold(),
                                 e->GetLevelSoul(), e->GetSkillLevel(), e->pEquipIndex());
        };
        for (const auto& w : Game().pWeaponData().pWeapons()) add(w);
        for (const auto& slot : Game().pWeaponData().pEquips()) add(slot.pWeapon());
        std::sort(all.begin(), all.end());
        return all;
    }
    static std::vector<int64_t> Stones() {
        GameData& g = Game();
        // Tests read this list by index: 0 and 1 are the weapon stones, 2 and 3 the five and six
        // star soul stones, 4 is obsidian.
        return {g.GetWeaponStone_1(), g.GetWeaponStone_2(), g.GetSoulStone_5Grade(), g.GetSoulStone_6Grade(),
                g.GetObsidian()};
    }

    Egos weapons;
    std::vector<bool> answers, replies;
};

TEST_F(DisassemblePopups, TheQuestionShowsTheYieldAndTheResultWhatTheServerDrew) {
    ASSERT_NO_FATAL_FAILURE(AskToDisassemble());
    UIPanel_Weapon_AskDisassemble* ask = AskPanel();
    ASSERT_TRUE(Up(ask));
    // Global values 101684 and 101686 are 1 and 3 per weapon.
    EXPECT_EQ(ask->_textWeaponStone_1->text(), ": 3 ~ 9");
    EXPECT_EQ(ask->_textWeaponStone_2->text(), ": 0");
    // One soul stone for each of the three weapons. It is a fixed number, while the weapon stones
    // are shown as a range because they are drawn later.
    EXPECT_EQ(ask->_textSoulStone_5Grade->text(), ": 3");
    EXPECT_EQ(ask->_textSoulStone_6Grade->text(), ": 0");
    const std::vector<int64_t> before = Stones();

    testing_support::MessageLog events{EType::OnWeaponDisassemble};
    engine::ui::test::Tap(ask->_gbjBtnConfirm.Get());
    ASSERT_TRUE(RunUntil([&] { return !replies.empty(); }));
    driver.RunFor(0.6);
    // The question was answered once. Its popup closes through the reply handler and must not
    // report a second choice on the way.
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(replies, std::vector<bool>{true});
    EXPECT_FALSE(Up(ask)) << "hidden once the server agreed";
    UIPanel_Weapon_DisassembleResult* result = Result();
    ASSERT_TRUE(Up(result));
    EXPECT_EQ(events.heard.size(), 1u);

    // Three stone slots, each within 1..3 with the mark of its third, then the soul stones
    // first in the list (the larger item type).
    std::vector<UICom_Weapon_DisassembleResult_Slot*> shown;
    // Slots are kept for reuse, so the list may hold hidden ones and just the active ones count as
    // shown.
    for (auto& ref : result->_slots)
        if (auto* slot = ref.Get(); slot && slot->gameObject()->activeSelf()) shown.push_back(slot);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]->pItemType(), Table_Enums::EItemType::Soulstone_5star);
    EXPECT_EQ(shown[0]->_textCount->text(), "3");
    // The soul stones are not drawn by luck, so none of the three marks may show on their slot.
    EXPECT_FALSE(shown[0]->_gbj_Normal->activeSelf() || shown[0]->_gbj_Greate->activeSelf() ||
                 shown[0]->_gbj_Jackpot->activeSelf());
    // The server draws the amounts, so the test cannot know them beforehand. It adds up what the
    // slots show and then requires the same sum in the total line and in the balance.
    int64_t drawn = 0;
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->pItemType(), Table_Enums::EItemType::WeaponStone_1);
        const int64_t count = std::stoll(shown[i]->_textCount->text());
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 3);
        drawn += count;
        using Lucky = UICom_Weapon_DisassembleResult_Slot::ELuckyType;
        // The mark's number equals the amount drawn, which works here because the amounts run from
        // 1 to 3. The three lines below require the matching picture and no other.
        EXPECT_EQ(static_cast<int64_t>(shown[i]->pLuckyType()), count);
        EXPECT_EQ(shown[i]->_gbj_Normal->activeSelf(), shown[i]->pLuckyType() == Lucky::Normal);
        EXPECT_EQ(shown[i]->_gbj_Greate->activeSelf(), shown[i]->pLuckyType() == Lucky::Greate);
        EXPECT_EQ(shown[i]->_gbj_Jackpot->activeSelf(), shown[i]->pLuckyType() == Lucky::Jackpot);
    }
    const std::string totals =
        TableManager::GetItemTypeTitle(Table_Enums::EItemType::Soulstone_5star, 3) + " : 3\n" +
        TableManager::GetItemTypeTitle(Table_Enums::EItemType::WeaponStone_1, static_cast<int32_t>(drawn)) +
        " : " + std::to_string(drawn);
    EXPECT_EQ(result->_total_result->text(), totals);
    // Only entries 0 and 2 may move, by the drawn stones and the three soul stones. Obsidian is
    // neither paid nor gained.
    EXPECT_EQ(Stones(),
              (std::vector<int64_t>{before[0] + drawn, before[1], before[2] + 3, before[3], before[4]}));
    for (int64_t id : {2, 3, 4}) EXPECT_EQ(EgoOf(id), nullptr) << id;

    // A slot's tip opens on a tap; the close button hides the popup.
    engine::ui::test::Tap(shown[0]->gameObject());
    driver.RunFrames(2);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::ItemInformBox));
    ui->HidePanel(EUIPanelType::ItemInformBox, true);
    engine::ui::test::Tap(result->_gbjBtnClose.Get());
    driver.RunFor(0.5);
    EXPECT_FALSE(Up(result));

    // After a new login both sides hold the same; the login starts from an empty board.
    const std::vector<Holding> held = Holdings();
    const std::vector<int64_t> stones = Stones();
    Game().pWeaponData().pWeapons().clear();
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Holdings(), held);
    EXPECT_EQ(Stones(), stones);
}

TEST_F(DisassemblePopups, AFailedReplyLeavesTheQuestionUpAndEveryWeaponInPlace) {
    ASSERT_TRUE(Seed({{"action", "fail"},
                      {"key", "/weapon_disassemble"},
                      {"mode", "game_status"},
                      {"status", "-9"},
                      {"count", "1"}}));
    ASSERT_NO_FATAL_FAILURE(AskToDisassemble());
    const std::vector<int64_t> before = Stones();
    engine::ui::test::Tap(AskPanel()->_gbjBtnConfirm.Get());
    ASSERT_TRUE(RunUntil([&] { return !replies.empty(); }));
    driver.RunFor(0.6);
    EXPECT_EQ(replies, std::vector<bool>{false});
    // The reply handler hides the question on success alone, so a refusal leaves the player where
    // he can try again or cancel.
    EXPECT_TRUE(Up(AskPanel()));
    EXPECT_FALSE(Up(Result()));
    EXPECT_EQ(Stones(), before);
    for (int64_t id : {2, 3, 4}) EXPECT_NE(EgoOf(id), nullptr) << id;

    // Cancelled by the back button: hidden, and the answer is no.
    EXPECT_TRUE(AskPanel()->HideByBackButton());
    driver.RunFor(0.5);
    EXPECT_FALSE(Up(AskPanel()));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Asks the server as well: a failed reply must not mean that the weapons were destroyed there.
    ASSERT_NO_FATAL_FAILURE(Download());
    for (int64_t id : {2, 3, 4}) EXPECT_NE(EgoOf(id), nullptr) << id;
    EXPECT_EQ(Stones(), before);
}

TEST_F(DisassemblePopups, AListTheServerWouldDestroyWronglyIsNotSent) {
    const EgoPtr locked = EgoOf(5);
    ASSERT_NE(locked, nullptr);
    EgoPtr equipped;
    // The account's own first weapon sits in a slot, so the test needs no extra grant for an
    // equipped one.
    for (const auto& slot : Game().pWeaponData().pEquips())
        if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon())) equipped = e;
    ASSERT_NE(equipped, nullptr);
    auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103105), 0, ECampType::Player,
                                                    WeaponInfo_Ego::Bonus{});
    // Except for the empty list, each row pairs a weapon that could be taken apart with one that
    // may not be, or names it twice. The whole list has to be held back, so the first weapon must
    // still exist after each row.
    const struct {
        const char* what;
        Egos list;
    } cases[] = {
        {"an equipped weapon", {weapons[0], equipped}},
        {"a locked weapon", {weapons[0], locked}},
        {"a weapon twice", {weapons[0], weapons[0]}},
        {"a display weapon", {weapons[0], display}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefusedLocally([&](auto cb) { WebClient::Instance()->WeaponDisassemble(c.list, cb); });
        EXPECT_NE(EgoOf(2), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_NE(EgoOf(5), nullptr);
    EXPECT_NE(EgoOf(2), nullptr);
}

TEST_F(DisassemblePopups, ResultSlotsGoLargestTypeFirstAndKeepTheirOrderWithinAType) {
    using Lucky = UICom_Weapon_DisassembleResult_Slot::ELuckyType;
    using Table_Enums::EItemType;
    // Reads the visible slots in display order as pairs of type and text, so one comparison covers
    // sorting, amounts and the number of slots.
    const auto shown = [this] {
        std::vector<std::pair<EItemType, std::string>> rows;
        for (auto& ref : Result()->_slots)
            if (auto* slot = ref.Get(); slot && slot->gameObject()->activeSelf())
                rows.emplace_back(slot->pItemType(), slot->_textCount->text());
        return rows;
    };
    auto* result = dynamic_cast<UIPanel_Weapon_DisassembleResult*>(
        ui->ShowPanel(EUIPanelType::Weapon_DisassembleResult));
    ASSERT_NE(result, nullptr);
    // Added from the smallest type to the largest, the reverse of the order expected on screen.
    // The two entries of the same type, 3 and then 1, must not be swapped or joined.
    result->AddItem(EItemType::WeaponStone_1, 3, Lucky::Jackpot);
    result->AddItem(EItemType::WeaponStone_1, 1, Lucky::Normal);
    result->AddItem(EItemType::WeaponStone_2, 2, Lucky::Normal);
    result->AddItem(EItemType::Soulstone_5star, 4, Lucky::None);
    // The total line is written by this call and must follow the last AddItem(). It sums by type,
    // so the slots 3 and 1 become one line with 4.
    result->UpdateTotalCount();
    using Rows = std::vector<std::pair<EItemType, std::string>>;
    EXPECT_EQ(shown(), (Rows{{EItemType::Soulstone_5star, "4"},
                             {EItemType::WeaponStone_2, "2"},
                             {EItemType::WeaponStone_1, "3"},
                             {EItemType::WeaponStone_1, "1"}}));
    const std::string title_1 = TableManager::GetItemTypeTitle(EItemType::WeaponStone_1, 4);
    EXPECT_EQ(result->_total_result->text(),
              TableManager::GetItemTypeTitle(EItemType::Soulstone_5star, 4) + " : 4\n" +
                  TableManager::GetItemTypeTitle(EItemType::WeaponStone_2, 2) + " : 2\n" + title_1 + " : 4");

    // A new showing starts empty and reuses the slots; one type keeps the order it came in.
    ui->HidePanel(EUIPanelType::Weapon_DisassembleResult, true);
    // The same panel object comes back, so anything left from the first showing would still be in
    // it.
    ASSERT_EQ(ui->ShowPanel(EUIPanelType::Weapon_DisassembleResult), result);
    EXPECT_TRUE(shown().empty());
    // The amounts are neither rising nor falling, so any sorting by amount within a type would
    // show. They add up to 5 + 7 + 6 + 8 = 26.
    for (const char* count : {"5", "7", "6", "8"})
        result->AddItem(EItemType::WeaponStone_1, std::stoll(count), Lucky::Greate);
    result->UpdateTotalCount();
    EXPECT_EQ(shown(), (Rows{{EItemType::WeaponStone_1, "5"},
                             {EItemType::WeaponStone_1, "7"},
                             {EItemType::WeaponStone_1, "6"},
                             {EItemType::WeaponStone_1, "8"}}));
    EXPECT_EQ(result->_slots.size(), 4u) << "no slot made while hidden ones were left";
    EXPECT_EQ(result->_total_result->text(),
              TableManager::GetItemTypeTitle(EItemType::WeaponStone_1, 26) + " : 26");
}

}  // namespace

// ---------------------------------------------------------------- the weapon lock

class WeaponLockRoad : public WeaponGrowthRoad {
protected:
    // Two plain weapons at reinforce 0: one gets locked, and the other is the weapon to be
    // reinforced with it or the one whose lock is refused.
    void SetUp() override {
        WeaponGrowthRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        SetCurrency("weapon_stone_1", 1000);
        SetCurrency("obsidian", 1000);
        Grant("103201");  // 2
        Grant("103202");  // 3
        ASSERT_NO_FATAL_FAILURE(Download());
    }
    // Opens the weapon's detail screen and returns its base part, or nullptr if the screen did not
    // open. The frame in between lets the lock buttons take their state.
    UICom_Weapon_Detail_Base* DetailOf(const EgoPtr& weapon) {
        auto* detail = weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, weapon, false, false);
        driver.RunFrame();
        return detail ? detail->_base.Get() : nullptr;
    }
    void TapAndWait(engine::SceneObject* button) {
        // Emptied before the tap so that a recorded wait proves this tap sent something. An empty
        // queue alone could also mean that nothing was sent at all.
        roadUI.waits.clear();
        engine::ui::test::Tap(button);
        driver.RunFrames(3);
        EXPECT_FALSE(roadUI.waits.empty()) << "a request went out";
        ASSERT_TRUE(RunUntil([&] { return client->pRequests().empty(); }));
        driver.RunFrames(3);
    }
};

TEST_F(WeaponLockRoad, TheToggleLocksOnTheServerWhichThenRefusesTheWeaponAsAMaterial) {
    const EgoPtr locked = EgoOf(kFirstGrant);
    UICom_Weapon_Detail_Base* base = DetailOf(locked);
    ASSERT_NE(base, nullptr);
    // Uses activeInHierarchy and not activeSelf, so a button under a hidden parent does not pass
    // as visible.
    ASSERT_TRUE(base->_gbjUnlocked->activeInHierarchy());
    testing_support::MessageLog events{EType::OnWeaponLocked};
    ASSERT_NO_FATAL_FAILURE(TapAndWait(base->_gbjUnlocked.Get()));
    EXPECT_TRUE(locked->pIsLocked());
    EXPECT_TRUE(base->_gbjLocked->activeInHierarchy());
    EXPECT_FALSE(base->_gbjUnlocked->activeInHierarchy());
    EXPECT_EQ(events.heard.size(), 1u);

    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NE(EgoOf(kFirstGrant), nullptr);
    EXPECT_TRUE(EgoOf(kFirstGrant)->pIsLocked()) << "the server keeps it";

    // A forged reinforce naming the locked weapon as its material: refused, nothing changes.
    const Balances before = Held();
    const Answers answers =
        Ask([&](auto cb) { client->WeaponReinforce(EgoOf(3), {EgoOf(kFirstGrant)}, cb); });
    EXPECT_EQ(answers.calls, 1);
    EXPECT_FALSE(answers.last);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_NE(EgoOf(kFirstGrant), nullptr);
    // Weapon 3 stays at 0 and the balances are unchanged, so the server refused before it took any
    // payment.
    EXPECT_EQ(EgoOf(3)->GetReinforce(), 0);
    EXPECT_EQ(Held(), before);

    // And unlocked again.
    base = DetailOf(EgoOf(kFirstGrant));
    // The detail screen was opened again for the downloaded weapon, so the tap acts on the object
    // that EgoOf() returns now.
    ASSERT_NO_FATAL_FAILURE(TapAndWait(base->_gbjLocked.Get()));
    EXPECT_FALSE(EgoOf(kFirstGrant)->pIsLocked());
    EXPECT_TRUE(base->_gbjUnlocked->activeInHierarchy());
}

TEST_F(WeaponLockRoad, ARefusedLockShowsItsCodeAndKeepsTheUnlockedForm) {
    // Arms one failing reply with status 7, and the message box must then show that same number.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/weapon_lock"},
                         {"mode", "game_status"},
                         {"status", "7"},
                         {"count", "1"}}));
    const EgoPtr weapon = EgoOf(3);
    UICom_Weapon_Detail_Base* base = DetailOf(weapon);
    ASSERT_NO_FATAL_FAILURE(TapAndWait(base->_gbjUnlocked.Get()));
    const std::vector<std::string> boxes = roadUI.BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "ERROR CODE : 7");
    // Neither the flag nor the buttons may change ahead of the reply, or a refused lock would look
    // locked until the next login.
    EXPECT_FALSE(weapon->pIsLocked());
    EXPECT_TRUE(base->_gbjUnlocked->activeInHierarchy());
    EXPECT_FALSE(base->_gbjLocked->activeInHierarchy());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_FALSE(EgoOf(3)->pIsLocked());

    // A display weapon offers no lock and sends nothing.
    auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103204), 0, ECampType::Player,
                                                    WeaponInfo_Ego::Bonus{});
    base = DetailOf(display);
    EXPECT_FALSE(base->_gbjUnlocked->activeInHierarchy());
    EXPECT_FALSE(base->_gbjLocked->activeInHierarchy());
    // Counts answers, because here the callback is not run at all. That differs from the refused
    // operations above, which answer false once.
    int calls = 0;
    client->WeaponLock(display, true, [&](bool) { ++calls; });
    driver.RunFrames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(client->pRequests().empty());
}

// ---------------------------------------------------------------- the growth screens

namespace {

using Row = UICom_Weapon_Reinforce_Material;
// Colours of a cost line: green when the held amount covers the need, kShort when it is below it.
// Green also marks a level that a preview promises.
const std::string kGreen = GlobalColors::_hex_greenLight;
const std::string kShort = "#E02d0AFF";

// The growth screens as a player meets them: the detail screen's buttons open them, rows,
// buttons and the question's answers are tapped, and the devserver pays and keeps.
class GrowthScreens : public WeaponGrowthRoad {
protected:
    void SetUp() override {
        WeaponGrowthRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
    }
    // A test may stop the game clock and leave early on a failed assertion. The time scale is
    // shared by the whole program, so it is put back here for the tests that follow.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WeaponGrowthRoad::TearDown();
    }
    // Called by each test after its own grants, not from SetUp(), since the download has to
    // include them. The two content locks are opened on the client after that.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(Download());
        for (auto lock : {ContentsLockData::ELockType::_weaponDetail_reinforce,
                          ContentsLockData::ELockType::_weaponDetail_skillLvUp})
            Game().pContentsLockData()._dicLock[lock] = false;
        driver.RunFor(1.0);
    }
    // What the weapon list does for a tapped weapon.
    UIPanel_Weapon_Detail* Detail(const EgoPtr& weapon) {
        auto* detail = weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, weapon, false, false);
        driver.RunFrames(2);
        return detail;
    }
    void Tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        // Stops on a hidden button, which a tap would miss without a word and leave the test to
        // fail somewhere later.
        ASSERT_TRUE(o->activeInHierarchy());
        engine::ui::test::Tap(o);
        driver.RunFrames(2);  // the press, then the release
    }
    template <class Panel>
    Panel* Press(const engine::Ref<engine::SceneObject>& button, EUIPanelType type) {
        // Looks for the panel after the tap and returns nullptr if it is missing or not shown, so
        // callers assert on the result before using it.
        Tap(button.Get());
        driver.RunFrames(2);
        auto* panel = dynamic_cast<Panel*>(ui->FindPanel(type));
        return panel && panel->IsShow() ? panel : nullptr;
    }
    static std::vector<Row*> Shown(const growth_screen::Rows& rows) {
        std::vector<Row*> shown;
        for (const auto& ref : rows)
            if (Row* row = ref.Get(); row && row->gameObject()->activeSelf()) shown.push_back(row);
        return shown;
    }
    // The rows' weapons by server id.
    static std::vector<int64_t> Ids(const std::vector<Row*>& rows) {
        std::vector<int64_t> ids;
        // 0 stands for a row without a weapon, and also for a weapon the server has not numbered,
        // such as a display one.
        for (Row* r : rows) ids.push_back(r->pWeapon() ? r->pWeapon()->GetServerID() : 0);
        return ids;
    }
    // The weapon each place shows (0 for an empty one) and which places are covered.
    static std::vector<int64_t> PlaceIds(const growth_screen::Places& places) {
        std::vector<int64_t> ids;
        for (const auto& p : places) {
            Row* r = p._slot.Get();
            ids.push_back(r && r->gameObject()->activeSelf() && r->pWeapon() ? r->pWeapon()->GetServerID()
                                                                             : 0);
        }
        return ids;
    }
    static std::vector<bool> Covers(const growth_screen::Places& places) {
        std::vector<bool> covered;
        // A covered place shows a pick of a group that is already complete while a newer group is
        // still being filled.
        for (const auto& p : places) covered.push_back(p._gbjCover->activeSelf());
        return covered;
    }
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        // Null unless the popup is shown with a message in it, so a test can use it to prove that
        // no question was asked.
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    std::string BoxText() {
        UIPanel_MessageBox* box = Box();
        return box ? box->Messages().front()._msg : std::string();
    }
    void Answer(bool confirm) {
        UIPanel_MessageBox* box = Box();
        ASSERT_NE(box, nullptr);
        // Lets the popup finish opening before the tap.
        driver.RunFor(0.5);
        // The box has two layouts for agreeing: if its OK button is visible that one is tapped,
        // otherwise the confirm button next to cancel.
        Tap(confirm ? (box->_btnOK->activeInHierarchy() ? box->_btnOK.Get() : box->_btnConfirm.Get())
                    : box->_btnCancel.Get());
    }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
    static std::string Shows(int64_t v) { return BigIntegerUtils::ConvertToUserAssetString(v, false); }
    static std::string Cost(int64_t held, int64_t need, const std::string& colour) {
        // The colour wraps the held amount alone: "<color=...>held</color> / need". Before
        // anything is picked the screens show plain text without a colour, so this helper does not
        // fit there.
        return "<color=" + colour + ">" + Shows(held) + "</color> / " + Shows(need);
    }
    static std::string Name(const EgoPtr& w, const std::string& mark) { return w->GetName() + mark; }
    static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
    template <class Card>
    static bool On(const engine::Ref<Card>& c) {
        return c && c->gameObject()->activeSelf();
    }
};

}  // namespace

TEST_F(GrowthScreens, TheReinforceScreenPreviewsEachPickPaysAndShowsItsResultOnRealTime) {
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    Grant("103201", {{"reinforce", "8"}});                              // 2
    for (const char* key : {"103202", "103203", "103204"}) Grant(key);  // 3, 4, 5
    Grant("103205", {{"locked", "1"}});                                 // 6
    Grant("103150");                                                    // 7, a super-ego weapon
    ASSERT_NO_FATAL_FAILURE(Start());
    const EgoPtr weapon = EgoOf(kFirstGrant);
    auto* screen =
        Press<UIPanel_Weapon_Reinforce>(Detail(weapon)->_gbjBtnReinforce, EUIPanelType::WeaponReinforce);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->pWeapon(), weapon);
    driver.RunFrame();

    // Neither the weapon, a locked one nor a super-ego one is offered.
    const std::vector<Row*> rows = Shown(screen->_materials);
    // Sorted because this test is about which weapons are offered and not about their order on
    // screen.
    std::vector<int64_t> ids = Ids(rows);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 4, 5}));
    EXPECT_FALSE(On(screen->_weaponMaterialEmptyMsg));
    EXPECT_EQ(Text(screen->_textNeedWeaponStone), Shows(1000) + " / 0");
    EXPECT_EQ(Text(screen->_textNeedObsidian), Shows(1000) + " / 0");
    EXPECT_FALSE(On(screen->_slot_After));
    EXPECT_TRUE(On(screen->_gbjArrow_1));

    const struct {
        int64_t need;
        const char* mark;
    } steps[] = {{90, "+9"}, {190, "+10"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(Tap(rows[static_cast<size_t>(i)]->pGbj()));
        EXPECT_EQ(screen->GetSelectedWeaponCount(), i + 1);
        ASSERT_TRUE(On(screen->_slot_After));
        EXPECT_EQ(Text(screen->_slot_After->_textName),
                  Name(weapon, " <color=" + kGreen + ">" + steps[i].mark + "</color>"));
        // The text carries the number of levels gained, which equals the number of picks while one
        // material makes one level.
        EXPECT_EQ(Text(screen->_textDesc), TableManager::GetString(99101678, i + 1, kGreen));
        EXPECT_EQ(Text(screen->_textNeedWeaponStone), Cost(1000, steps[i].need, kGreen));
        EXPECT_EQ(Text(screen->_textNeedObsidian), Cost(1000, steps[i].need, kGreen));
        EXPECT_TRUE(On(screen->_gbjArrow_2));
        EXPECT_FALSE(On(screen->_gbjArrow_1));
    }
    ASSERT_NO_FATAL_FAILURE(Tap(rows[2]->pGbj()));
    EXPECT_FALSE(rows[2]->pIsSelected()) << "past 10 the tap is undone";
    EXPECT_EQ(Toast(), TableManager::GetString(99101677));
    // The third tap would make 11. It must leave the first two picks in place.
    EXPECT_EQ(screen->GetSelectedWeaponCount(), 2);

    // Obsidian spent or gained elsewhere shows within a frame, short exactly below the need.
    for (const auto& [held, colour] : {std::pair{int64_t{189}, kShort}, std::pair{int64_t{190}, kGreen},
                                       std::pair{int64_t{1000}, kGreen}}) {
        // Changed on the client alone, without a message to the screen. The last value, 1000, is
        // also what the server holds, so the payment below starts from equal amounts.
        Game().SetObsidian(held);
        driver.RunFrame();
        EXPECT_EQ(Text(screen->_textNeedObsidian), Cost(held, 190, colour)) << held;
    }

    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101676));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    auto* result =
        dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(ui->FindPanel(EUIPanelType::WeaponReinforce_Result));
    ASSERT_TRUE(RunUntil([&] { return result && result->IsShow(); }));
    ASSERT_TRUE(result = dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(
                    ui->FindPanel(EUIPanelType::WeaponReinforce_Result)));
    // The level is already raised when the result screen opens; what follows is show and not a
    // wait for the server.
    EXPECT_EQ(weapon->GetReinforce(), 10);

    // The game stands still, and back does nothing until 3.1 s of real time went by.
    engine::Time::SetTimeScale(0);
    // 2.9 s stays below the 3.1 s limit, and the 0.3 s below passes it. With the time scale at 0
    // the success part can appear only if the screen counts real time.
    driver.RunFor(2.9);
    // True although the panel stays open: it takes the button press so that the press does not
    // close something behind it.
    EXPECT_TRUE(ui->HideByBackButton()) << "consumed";
    driver.RunFrame();
    EXPECT_TRUE(result->IsShow());
    EXPECT_FALSE(On(result->_success_gbj));
    driver.RunFor(0.3);
    ASSERT_TRUE(On(result->_success_gbj));
    EXPECT_FALSE(On(result->_progress_gbj));
    EXPECT_EQ(Text(result->_success_textReinforce), TableManager::GetString(99101596, 10));
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(ui->HideByBackButton());
    driver.RunFor(1.0);
    EXPECT_FALSE(result->IsShow());
    EXPECT_FALSE(screen->IsShow()) << "10 closes the screen";

    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NE(EgoOf(kFirstGrant), nullptr);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetReinforce(), 10);
    // 1000 less the 190 shown in the preview, so the price on screen and the price the server took
    // are the same.
    EXPECT_EQ(Game().GetWeaponStone_1(), 810);
    EXPECT_EQ(Game().GetObsidian(), 810);
    EXPECT_EQ(EgoOf(rows[0]->pWeapon()->GetServerID()), nullptr);
    EXPECT_EQ(EgoOf(rows[1]->pWeapon()->GetServerID()), nullptr);
    EXPECT_NE(EgoOf(rows[2]->pWeapon()->GetServerID()), nullptr);
}

TEST_F(GrowthScreens, BelowTheClosingLevelTheScreenOpensAgainWithoutTheSpentMaterial) {
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    // One material lifts 7 to 8, short of the 10 at which the screen closes itself.
    Grant("103201", {{"reinforce", "7"}});                    // 2
    for (const char* key : {"103202", "103203"}) Grant(key);  // 3, 4
    ASSERT_NO_FATAL_FAILURE(Start());
    const EgoPtr weapon = EgoOf(kFirstGrant);
    auto* screen =
        Press<UIPanel_Weapon_Reinforce>(Detail(weapon)->_gbjBtnReinforce, EUIPanelType::WeaponReinforce);
    ASSERT_NE(screen, nullptr);
    std::vector<Row*> rows = Shown(screen->_materials);
    ASSERT_EQ(rows.size(), 2u);
    // The id is noted before paying, because the screen fills its rows anew and rows[0] may then
    // stand for another weapon.
    const int64_t spent = rows[0]->pWeapon()->GetServerID();
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->pGbj()));
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::WeaponReinforce_Result); }));
    // Longer than the 3.1 s of the progress part, after which the close button below can be
    // tapped.
    driver.RunFor(3.5);
    auto* result =
        dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(ui->FindPanel(EUIPanelType::WeaponReinforce_Result));
    ASSERT_NO_FATAL_FAILURE(Tap(result->gameObject()->Find("Success/BtnClose")));
    driver.RunFor(1.0);
    EXPECT_TRUE(screen->IsShow()) << "8 is below 10";
    EXPECT_EQ(weapon->GetReinforce(), 8);
    rows = Shown(screen->_materials);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_NE(Ids(rows).front(), spent);
    // The old pick must not be carried over, or the next press would name a material that no
    // longer exists.
    EXPECT_EQ(screen->GetSelectedWeaponCount(), 0);
    EXPECT_FALSE(On(screen->_slot_After));
    EXPECT_EQ(Text(screen->_slot_Before->_textName), Name(weapon, " +8"));
}

TEST_F(GrowthScreens, TheSuperScreenTakesPairsShowsTheNewestInItsPlacesAndSendsOneRequest) {
    SetCurrency("weapon_stone_1", 100000);
    SetCurrency("obsidian", 100000);
    Grant("103201", {{"reinforce", "19"}});                                                 // 2
    Grant("103202", {{"reinforce", "10"}});                                                 // 3
    for (const char* key : {"103203", "103204", "103205", "103203", "103204"}) Grant(key);  // 4 .. 8
    ASSERT_NO_FATAL_FAILURE(Start());
    UIPanel_Weapon_Detail* detail = Detail(EgoOf(2));
    auto* screen = Press<UIPanel_Weapon_Reinforce_Super>(detail->_gbjBtnReinforce_Super,
                                                         EUIPanelType::WeaponReinforce_Super);
    ASSERT_NE(screen, nullptr);
    std::vector<Row*> rows = Shown(screen->_materials);
    ASSERT_EQ(rows.size(), 6u);  // the other weapon at 10 too

    // At 19 two picks make the last level; a third passes 20.
    ASSERT_NO_FATAL_FAILURE(Tap(rows[1]->pGbj()));
    // One pick is half a pair. The press is answered by a toast and no question opens, so nothing
    // can be paid for an incomplete pair.
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101679));
    EXPECT_EQ(Box(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(rows[2]->pGbj()));
    ASSERT_TRUE(On(screen->_slot_After));
    EXPECT_EQ(Text(screen->_slot_After->_textName), Name(EgoOf(2), " <color=" + kGreen + ">+20</color>"));
    ASSERT_NO_FATAL_FAILURE(Tap(rows[3]->pGbj()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101677));
    EXPECT_FALSE(rows[3]->pIsSelected());
    EXPECT_EQ(screen->_registeds.size(), 2u);
    // Leaves with two picks still registered, which sets up the later check that a new opening
    // begins without them.
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnCancel.Get()));
    driver.RunFrames(2);

    // At 10: three picks preview one level while the second pair is open.
    const EgoPtr weapon = EgoOf(3);
    detail = Detail(weapon);
    screen = Press<UIPanel_Weapon_Reinforce_Super>(detail->_gbjBtnReinforce_Super,
                                                   EUIPanelType::WeaponReinforce_Super);
    ASSERT_NE(screen, nullptr);
    rows = Shown(screen->_materials);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(screen->_registeds.empty()) << "a new opening starts without picks";
    // Noted now, because the rows' weapons are spent later and the test still has to ask for them
    // by id.
    const std::vector<int64_t> ids = Ids(rows);
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Tap(rows[static_cast<size_t>(i)]->pGbj()));
    // Three picks are one whole pair and one over, so the preview goes from 10 to 11 and the text
    // asks for the missing one.
    EXPECT_EQ(Text(screen->_slot_After->_textName), Name(weapon, " <color=" + kGreen + ">+11</color>"));
    EXPECT_EQ(Text(screen->_textDesc), TableManager::GetString(99101672, GlobalColors::_hex_red));
    EXPECT_TRUE(On(screen->_gbjArrow_1));
    // Picks go round the two places: the first and third fall on place 0, the second on place 1,
    // and each place shows its newest. Place 1 is covered because the second pick belongs to the
    // finished pair.
    EXPECT_EQ(PlaceIds(screen->_conRegisteds), (std::vector<int64_t>{ids[2], ids[1]}));
    EXPECT_EQ(Covers(screen->_conRegisteds), (std::vector<bool>{false, true}));
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101679));

    // A fresh merge result of the material type joins the list; at reinforce 0 it fits.
    const int64_t stone = Game().GetWeaponStone_1();
    auto merged = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103205), 0, ECampType::Player,
                                                   WeaponInfo_Ego::Bonus{});
    // The message alone puts the weapon in the list. It has no server id, so the test checks its
    // row and does not pick it.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponMerge(merged, nullptr, nullptr));
    EXPECT_EQ(Shown(screen->_materials).size(), 7u);

    // The fourth pick completes the second pair; confirming twice, tapping and pressing again
    // while the answer is out send one request for exactly these four.
    ASSERT_NO_FATAL_FAILURE(Tap(rows[3]->pGbj()));
    EXPECT_EQ(Covers(screen->_conRegisteds), (std::vector<bool>{false, false}));
    EXPECT_EQ(Text(screen->_textDesc), TableManager::GetString(99101678, 2, kGreen));
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    UIPanel_MessageBox* box = Box();
    ASSERT_NE(box, nullptr);
    driver.RunFor(0.5);
    // The answer takes a while, so the taps below land while it is out.
    ASSERT_TRUE(Seed({{"action", "fail"},
                      {"key", "/weapon_reinforce"},
                      {"mode", "delay"},
                      {"ms", "1500"},
                      {"count", "1"}}));
    // The pointer is kept so that both taps hit the same button even if the first one closes the
    // box.
    engine::SceneObject* confirm = box->_btnConfirm.Get();
    engine::ui::test::Tap(confirm);
    engine::ui::test::Tap(confirm);
    driver.RunFrames(4);
    ASSERT_TRUE(screen->pIsRequest());
    // Uses the plain tap and not the fixture's Tap(), which runs frames after each one: both taps
    // are queued together and land while the answer is delayed.
    engine::ui::test::Tap(rows[4]->pGbj());
    engine::ui::test::Tap(screen->_gbjBtnReinforce.Get());
    driver.RunFrames(4);
    EXPECT_FALSE(rows[4]->pIsSelected()) << "no pick while the request is out";
    EXPECT_EQ(Box(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::WeaponReinforce_Result); }));
    EXPECT_EQ(weapon->GetReinforce(), 12);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EgoOf(ids[static_cast<size_t>(i)]), nullptr) << i;
    EXPECT_NE(EgoOf(ids[4]), nullptr);
    const int64_t paid = stone - Game().GetWeaponStone_1();
    // From 10 to 12 the cost is the price at level 10 plus the price at level 11. A request sent
    // twice would take more than that.
    EXPECT_EQ(paid, WeaponManager::GetReinforceNeedWeaponStone(Table_Enums::EWeaponType::Ego, 10) +
                        WeaponManager::GetReinforceNeedWeaponStone(Table_Enums::EWeaponType::Ego, 11));

    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(EgoOf(3)->GetReinforce(), 12);
    EXPECT_EQ(Game().GetWeaponStone_1(), stone - paid);
    EXPECT_NE(EgoOf(ids[4]), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EgoOf(ids[static_cast<size_t>(i)]), nullptr) << i;
}

TEST_F(GrowthScreens, TheAwakenScreenHoldsFourPicksAPlaceAndCoversTheCompleteGroup) {
    SetCurrency("weapon_stone_2", 100000);
    SetCurrency("obsidian", 100000);
    Grant("103150", {{"reinforce", "3"}});                           // 2
    // The keys alternate, so the eight materials are separate weapons of two kinds with the ids 3
    // to 10.
    for (int i = 0; i < 8; ++i) Grant(i % 2 ? "103202" : "103201");  // 3 .. 10
    ASSERT_NO_FATAL_FAILURE(Start());
    const EgoPtr weapon = EgoOf(2);
    auto* screen = Press<UIPanel_Weapon_Reinforce_Awaken>(Detail(weapon)->_gbjBtnReinforce,
                                                          EUIPanelType::WeaponReinforce_Awaken);
    ASSERT_NE(screen, nullptr);
    const std::vector<Row*> rows = Shown(screen->_materials);
    ASSERT_EQ(rows.size(), 8u);
    const std::vector<int64_t> p = Ids(rows);  // p[i] is pick i + 1
    for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(Tap(rows[static_cast<size_t>(i)]->pGbj()));
    // Four picks make a group, and the fifth starts the next one at place 0, over the first pick.
    // Places 1 to 3 still show picks two to four under a cover, and the preview counts the one
    // whole group: 3 to 4.
    EXPECT_EQ(PlaceIds(screen->_conRegisteds), (std::vector<int64_t>{p[4], p[1], p[2], p[3]}));
    EXPECT_EQ(Covers(screen->_conRegisteds), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(Text(screen->_slot_After->_textName), Name(weapon, " <color=" + kGreen + ">+4</color>"));
    for (int i = 5; i < 8; ++i) ASSERT_NO_FATAL_FAILURE(Tap(rows[static_cast<size_t>(i)]->pGbj()));
    EXPECT_EQ(PlaceIds(screen->_conRegisteds), (std::vector<int64_t>{p[4], p[5], p[6], p[7]}));
    EXPECT_EQ(Covers(screen->_conRegisteds), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Text(screen->_slot_After->_textName), Name(weapon, " <color=" + kGreen + ">+5</color>"));
    EXPECT_EQ(Text(screen->_textDesc), TableManager::GetString(99101678, 2, kGreen));

    // Unpicking the sixth takes it out where it stands; the newest remaining fill the places.
    ASSERT_NO_FATAL_FAILURE(Tap(rows[5]->pGbj()));
    EXPECT_EQ(screen->_registeds.size(), 7u);
    // Seven remain and close up, so the old seventh and eighth move to places 1 and 2. Place 3
    // falls back to the fourth pick, covered again, and the preview returns from 5 to 4.
    EXPECT_EQ(PlaceIds(screen->_conRegisteds), (std::vector<int64_t>{p[4], p[6], p[7], p[3]}));
    EXPECT_EQ(Covers(screen->_conRegisteds), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Text(screen->_slot_After->_textName), Name(weapon, " <color=" + kGreen + ">+4</color>"));
}

TEST_F(GrowthScreens, TheTransferListsEquippedCandidatesFirstAndOpensTheTargetWhenDone) {
    for (const char* c : {"gem", "obsidian", "weapon_stone_1", "weapon_stone_2"}) SetCurrency(c, 100000);
    Grant("103201", {{"reinforce", "20"}});  // 2
    ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}}));
    Grant("103202", {{"reinforce", "5"}, {"slot", "1"}});    // 3, equipped
    Grant("103203", {{"reinforce", "3"}, {"locked", "1"}});  // 4, locked: still a candidate
    Grant("103204", {{"reinforce", "20"}});                  // 5, not below the source
    Grant("103150");                                         // 6, another type
    ASSERT_NO_FATAL_FAILURE(Start());
    const EgoPtr source = EgoOf(2), target = EgoOf(3);
    UIPanel_Weapon_Detail* detail = Detail(source);
    auto* screen = Press<UIPanel_Weapon_Reinforce_Transition>(detail->_gbjBtnReinforceTransition,
                                                              EUIPanelType::WeaponReinforce_Transition);
    ASSERT_NE(screen, nullptr);
    driver.RunFrame();
    // The account's first weapon stands in slot 0, the candidate at 5 in slot 1.
    std::vector<Row*> rows = Shown(screen->_materials);
    // The row order is the point here, so the ids are not sorted: the equipped weapons come first
    // by slot and the board weapon last. Weapons 5 and 6 are absent because of their level and
    // their type.
    ASSERT_EQ(Ids(rows), (std::vector<int64_t>{1, 3, 4}));
    // Drops the account's first weapon from the local list, so rows[0] is weapon 3 and rows[1] is
    // weapon 4 below.
    rows.erase(rows.begin());
    EXPECT_FALSE(On(screen->_gbjBtnTransition));
    EXPECT_TRUE(On(screen->_gbjBtnTransition_Deactived));

    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->pGbj()));
    // The preview covers both sides: the source falls to 0 in red and the target takes its 20 in
    // green.
    EXPECT_EQ(Text(screen->_slot_Weapon->_textName),
              Name(source, " <color=" + GlobalColors::_hex_red + ">+0</color>"));
    ASSERT_TRUE(On(screen->_slot_Target));
    EXPECT_EQ(Text(screen->_slot_Target->_textName), Name(target, " <color=" + kGreen + ">+20</color>"));
    EXPECT_TRUE(On(screen->_gbjArrow_2));
    int64_t gem = 0, obsidian = 0, stone_1 = 0, stone_2 = 0;
    WeaponManager::GetReinforceTransitionNeedAsset(source.get(), target.get(), gem, obsidian, stone_1,
                                                   stone_2);
    ASSERT_GT(gem, 0);
    EXPECT_EQ(Text(screen->_textNeedGem), Cost(100000, gem, kGreen));
    // Picking the other candidate unpicks the first.
    ASSERT_NO_FATAL_FAILURE(Tap(rows[1]->pGbj()));
    EXPECT_FALSE(rows[0]->pIsSelected());
    EXPECT_EQ(screen->_slot_Target->pWeapon(), EgoOf(4));
    // Goes back to weapon 3, which also shows that a candidate can be picked again after it was
    // replaced.
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->pGbj()));

    const Balances before = Held();
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnTransition.Get()));
    EXPECT_EQ(BoxText(), TableManager::GetString(99103094));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(RunUntil([&] { return !screen->IsShow(); }));
    driver.RunFor(0.5);
    // The detail screen below was opened for the source and now has to show the weapon that holds
    // the level.
    EXPECT_EQ(detail->pWeapon(), target);
    EXPECT_TRUE(detail->IsShow());
    EXPECT_EQ(BoxText(), TableManager::GetString(99103095));
    EXPECT_EQ(source->GetReinforce(), 0);
    EXPECT_EQ(target->GetReinforce(), 20);

    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(EgoOf(2)->GetReinforce(), 0);
    EXPECT_EQ(EgoOf(3)->GetReinforce(), 20);
    // The four prices were asked for before the transfer, when the target was still at 5. Asked
    // for now they would be different, since the levels have moved.
    EXPECT_EQ(Held(), (Balances{before.gem - gem, before.obsidian - obsidian, before.stone_1 - stone_1,
                                before.stone_2 - stone_2, before.soul}));
}

TEST_F(GrowthScreens, TheEvolutionScreenPreviewsTheResultAndClosesWithTheReveal) {
    SetCurrency("weapon_stone_1", 100000);
    SetCurrency("obsidian", 100000);
    // The gold level 5 and soul level 3 are there for the preview, which must carry them over to
    // the new weapon.
    Grant("103205", {{"reinforce", "20"}, {"gold_level", "5"}, {"soul_level", "3"}});  // 2
    Grant("103205", {{"reinforce", "20"}});                                            // 3
    Grant("103205", {{"reinforce", "20"}});                                            // 4
    Grant("103205", {{"reinforce", "19"}});                                            // 5, not yet
    Grant("103205", {{"reinforce", "20"}, {"locked", "1"}});                           // 6, locked
    ASSERT_NO_FATAL_FAILURE(Start());
    const EgoPtr weapon = EgoOf(2);
    auto* screen =
        Press<UIPanel_Weapon_Evolution>(Detail(weapon)->_gbjBtnEvolution, EUIPanelType::WeaponEvolution);
    ASSERT_NE(screen, nullptr);
    driver.RunFrame();
    const std::vector<Row*> rows = Shown(screen->_materials);
    std::vector<int64_t> ids = Ids(rows);
    std::sort(ids.begin(), ids.end());
    // Weapon 2 itself, the one at 19 and the locked one are left out, so two twins remain.
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 4}));
    EXPECT_FALSE(On(screen->_gbjMaterialHelp));
    EXPECT_EQ(Text(screen->_textNeedObsidian), Shows(100000) + " / 0");

    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnEvolution.Get()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101664));
    EXPECT_EQ(Box(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->pGbj()));
    ASSERT_TRUE(On(screen->_slot_Result));
    const auto& result = screen->_slot_Result->pWeapon();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetKey(), 103255);
    // The preview is a display weapon built by the client, so it has no server id yet.
    EXPECT_EQ(result->GetServerID(), 0);
    EXPECT_EQ(Text(screen->_slot_Result->_textName), result->GetName()) << "no mark at 0";
    EXPECT_EQ(Text(screen->_slot_Result->_view._textLevel_Gold), "Lv.5");
    EXPECT_EQ(Text(screen->_slot_Result->_view._textLevel_Soul), "+3");
    // The new weapon starts at reinforce 0, so neither form of the reinforce mark may show
    // although both materials stand at 20.
    EXPECT_FALSE(On(screen->_slot_Result->_view._gbjReinforce_normal));
    EXPECT_FALSE(On(screen->_slot_Result->_view._gbjReinforce_super));
    EXPECT_TRUE(On(screen->_gbjPlus_2));
    EXPECT_TRUE(On(screen->_gbjArrow_2));
    EXPECT_EQ(Text(screen->_textNeedObsidian),
              Cost(100000, _101_global_value::Value1(UIPanel_Weapon_Evolution::kNeedObsidian), kGreen));
    ASSERT_NO_FATAL_FAILURE(Tap(rows[1]->pGbj()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101666));
    // Unlike the transfer screen, a second pick does not replace the first: it is undone with a
    // toast, and the earlier one stays.
    EXPECT_FALSE(rows[1]->pIsSelected());

    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnEvolution.Get()));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101665));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    auto* reveal = dynamic_cast<UIPanel_Weapon_NewItem*>(ui->FindPanel(EUIPanelType::WeaponNewItem));
    ASSERT_TRUE(RunUntil([&] {
        // Looked up again on each frame, since the panel may not exist yet when the wait begins,
        // and then checked for an item before it is used.
        reveal = dynamic_cast<UIPanel_Weapon_NewItem*>(ui->FindPanel(EUIPanelType::WeaponNewItem));
        return reveal && reveal->IsShow() && reveal->pItem();
    }));
    EXPECT_EQ(reveal->pItem()->_weapon->GetKey(), 103255);
    EXPECT_EQ(reveal->pItem()->_godStone, 0);
    EXPECT_FALSE(reveal->pItem()->_isShowDetailBtn);
    EXPECT_TRUE(screen->IsShow()) << "under the reveal until it closes";
    // Lets the reveal play out before it is closed, and the evolution screen closes with it.
    driver.RunFor(8.0);
    reveal->OnBtnClose();
    driver.RunFor(1.0);
    EXPECT_FALSE(screen->IsShow());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(EgoOf(2), nullptr);
    // The rows are not in a fixed order, so either twin may have been the one that was picked.
    EXPECT_TRUE(EgoOf(3) == nullptr || EgoOf(4) == nullptr) << "one twin was the second material";
}

TEST_F(GrowthScreens, AMergedTwinAtTwentyJoinsTheEvolutionListAndHidesTheHint) {
    Grant("103205", {{"reinforce", "20"}});  // 2
    Grant("103205", {{"reinforce", "19"}});  // 3
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* screen =
        Press<UIPanel_Weapon_Evolution>(Detail(EgoOf(2))->_gbjBtnEvolution, EUIPanelType::WeaponEvolution);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->_materials).empty());
    EXPECT_TRUE(On(screen->_gbjMaterialHelp));
    // The same weapon is announced at 19 and at 20. The first must change nothing; the second adds
    // a row and takes the hint away. Both twins are made on the client, and the server is not
    // asked.
    for (int32_t reinforce : {19, 20}) {
        auto made = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103205), 0, ECampType::Player,
                                                     WeaponInfo_Ego::Bonus{});
        made->SetReinforce(reinforce);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponMerge(made, nullptr, nullptr));
        EXPECT_EQ(Shown(screen->_materials).size(), reinforce == 20 ? 1u : 0u) << reinforce;
        EXPECT_EQ(On(screen->_gbjMaterialHelp), reinforce != 20) << reinforce;
    }
}

TEST_F(GrowthScreens, TheSuperSkillScreenTakesPairsUpToTwentyAndClosesWithItsResult) {
    SetCurrency("obsidian", 100000);
    ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}}));
    // At 19 one pair is enough for the top level, so a single request covers both the limit and
    // the closing of the screen.
    Grant("103201", {{"skill_level", "19"}, {"slot", "1"}});            // 2, equipped
    for (const char* key : {"103202", "103201", "103202"}) Grant(key);  // 3, 4, 5: its group
    Grant("103251");                                                    // 6, super-ego of the group
    Grant("103203");                                                    // 7, another group
    Grant("103202", {{"locked", "1"}});                                 // 8
    ASSERT_NO_FATAL_FAILURE(Start());
    const EgoPtr weapon = EgoOf(2);
    UIPanel_Weapon_Detail* detail = Detail(weapon);
    auto* screen = Press<UIPanel_Weapon_Skill_Reinforce_Super>(detail->_activeSkill->_gbjBtnSkillLevelUp,
                                                               EUIPanelType::WeaponSkillReinforce_Super);
    ASSERT_NE(screen, nullptr);
    driver.RunFrame();
    const std::vector<Row*> rows = Shown(screen->_materials);
    std::vector<int64_t> ids = Ids(rows);
    std::sort(ids.begin(), ids.end());
    // Left out are the super-ego weapon, the one of another group and the locked one. Two
    // different keys are accepted, so the group decides and not the key.
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 4, 5}));
    const std::string nextInOrange = Text(screen->_slotAfter->_textName);
    EXPECT_NE(nextInOrange.find(GlobalColors::_hex_orange), std::string::npos);
    EXPECT_EQ(Text(screen->_textNeedObsidian), Shows(100000) + " / 0");

    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->pGbj()));
    // Half a pair again: the press gives a toast and asks nothing.
    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101679));
    ASSERT_NO_FATAL_FAILURE(Tap(rows[1]->pGbj()));
    // The label prints the level stored in the skill's own row for step 20, so it is looked up
    // here and not assumed to be 20.
    const auto* level20 = TableManager::GetSkillLevel(weapon->pTableInfo()->_active, 20);
    ASSERT_NE(level20, nullptr);
    EXPECT_NE(Text(screen->_slotAfter->_textName)
                  .find("<color=" + kGreen + ">Lv." + std::to_string(level20->_active_Lv)),
              std::string::npos);
    EXPECT_TRUE(On(screen->_gbjArrow_2));
    // The price is asked for by the level the weapon has now, 19, and is kept because that level
    // changes with the payment.
    const int64_t need = WeaponManager::GetSkillReinforceNeedObsidian(19);
    EXPECT_EQ(Text(screen->_textNeedObsidian), Cost(100000, need, kGreen));
    ASSERT_NO_FATAL_FAILURE(Tap(rows[2]->pGbj()));
    EXPECT_EQ(Toast(), TableManager::GetString(99101684));
    // The third pick would begin a pair beyond 20, so the tap is undone while the first two remain
    // for the request below.
    EXPECT_FALSE(rows[2]->pIsSelected());

    ASSERT_NO_FATAL_FAILURE(Tap(screen->_gbjBtnReinforce.Get()));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101682));
    ASSERT_NO_FATAL_FAILURE(Answer(true));
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::WeaponSkillReinforce_Result); }));
    auto* result = dynamic_cast<UIPanel_Weapon_Skill_Reinforce_Result*>(
        ui->FindPanel(EUIPanelType::WeaponSkillReinforce_Result));
    ASSERT_NE(result, nullptr);
    driver.RunFor(3.2);
    ASSERT_TRUE(On(result->_success_gbj));
    EXPECT_EQ(Text(result->_success_textReinforce), TableManager::GetString(99101683, 20));
    ASSERT_NO_FATAL_FAILURE(Tap(result->gameObject()->Find("Success/BtnClose")));
    driver.RunFor(1.0);
    EXPECT_FALSE(result->IsShow());
    EXPECT_FALSE(screen->IsShow()) << "20 closes the screen";
    EXPECT_EQ(weapon->GetSkillLevel(), 20);

    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(EgoOf(2)->GetSkillLevel(), 20);
    // Read after a new login, so it confirms that the server took the price shown on screen, and
    // took it once.
    EXPECT_EQ(Game().GetObsidian(), 100000 - need);
    EXPECT_EQ(EgoOf(ids[0]) == nullptr, true);
}
