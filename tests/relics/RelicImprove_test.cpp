// Relic improvement played against the devserver over HTTP through the relic rules:
// reinforce with its forced outcomes (a failure breaks and unequips on both sides), repair
// into a free slot or none, the option re-roll with locks, single and bulk break-downs,
// bought slots, refusals on the client and the server, and both sides alike after a login.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/EAssetType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/RelicServerRoad.h"
#include "fixtures/SlotBlocks.h"
#include "fixtures/WeaponRoad.h"
#include "quests/MissionData.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/SyncData.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponData.h"

namespace {

using ObserverSystem::EType;
using Table_Enums::EOptionType;
using Table_Enums::ERelicSetType;
using RelicPtr = std::shared_ptr<RelicInfo>;

// Tolerance for option values and block rates. The smallest change checked with it is a block step
// of 0.01, so a step that is missing or applied twice still fails.
constexpr float kNear = 1e-6f;
// The new account's relic: 120001 (slot 0, grade 1, option grade Normal, HP 0.02), equipped.
constexpr int64_t kFirst = 1;
// Keys into the hard-mission map that Hard() reads. The tests expect the first to follow a
// successful reinforce and the others to count relics broken down, repairs and option changes.
constexpr int32_t kHardBest = 140014, kHardDismantle = 140042, kHardRestore = 140043, kHardChange = 140044;

// Records the events of the chosen types for as long as it is in scope. It registers its own
// address on construction and removes it on destruction. The order in types is the order of
// arrival, which some tests compare exactly.
struct Heard : ObserverSystem::Listener {
    explicit Heard(std::initializer_list<EType> types) {
        for (EType t : types) ObserverSystem::Handler::RegListner(this, t);
    }
    ~Heard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& m) override {
        types.push_back(m._type);
        // As() yields null for the other event types, so outcomes grows by one entry for each
        // reinforce event and its size also shows how often the event was sent.
        if (auto* e = m.As<ObserverSystem::Msg::OnRelicReinforce>()) outcomes.push_back(e->_isSuccess);
    }
    int Count(EType t) const { return static_cast<int>(std::count(types.begin(), types.end(), t)); }
    std::vector<EType> types;
    std::vector<bool> outcomes;
};

// Fixture for playing relic rules against a seeded account. A test grants relics on the server,
// calls Download() to bring them to the client, acts, then compares the two sides. A grant made
// after the download would be unknown to the client.
class RelicImprove : public testing_support::RelicServerRoadTest {
protected:
    void SetUp() override {
        RelicServerRoadTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so without this
        // check the seeding below would run on a road that did not come up.
        if (HasFatalFailure()) return;
        // Hard missions count from best stage 50.
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "50"}, {"best", "50"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        // A weapon in every slot the tests read, so options land on the blocks.
        ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_2", "0"}}));
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "3"}, {"slot", "2"}}));
        // Written to the server. The client's own balances are read after a Download(), which is
        // why the tests take Held() only after one.
        for (const char* name : {"obsidian", "relic_stone", "gem", "relic_point"}) SetCurrency(name, 10000);
    }

    static Status& Block(int32_t slot) { return testing_support::SlotBlock(slot); }
    static std::vector<Status> Blocks() { return testing_support::SlotBlocks(); }
    static void ExpectBlocks(const std::vector<Status>& want, const std::string& what) {
        testing_support::ExpectSlotBlocks(want, what);
    }
    // Progress of one hard mission on the client. A mission with no entry reads as 0, so a test
    // can expect 0 before anything has counted.
    static int32_t Hard(int32_t key) {
        const auto& items = Game().pMissionData().pDicHardItem();
        const auto it = items.find(key);
        return it == items.end() ? 0 : it->second->_progress;
    }

    void SetCurrency(const std::string& name, int64_t value) {
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", name}, {"value", std::to_string(value)}}));
    }
    // Fixes on the server how a reinforce turns out, where the chance would otherwise decide. It
    // is called after the download and before the reinforce it is meant for.
    void Force(const char* outcome) {
        ASSERT_TRUE(Seed({{"action", "force_relic_reinforce"}, {"outcome", outcome}}));
    }

    // A login and the title's three downloads.
    void Download() {
        // Relics are looked up again by id after this step instead of being kept from before it,
        // so that a check reads what the server sent and not an object from the earlier session.
        ASSERT_NO_FATAL_FAILURE(LogIn());
        Game().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        // Empty means no answer yet, which keeps a slow download apart from one that answered
        // false.
        std::optional<bool> relics;
        client->GetRelics([&](bool ok) { relics = ok; });
        ASSERT_TRUE(RunUntil([&] { return relics.has_value(); }));
        ASSERT_TRUE(*relics);
    }

    // The currencies relic operations pay with or credit. Tests copy the balances, change just the
    // fields that should move and compare the whole, so a charge to a wrong currency fails too.
    struct Balances {
        int64_t obsidian, stones, gem, points, legend;
        bool operator==(const Balances&) const = default;
    };
    static Balances Held() {
        GameData& g = Game();
        return {g.GetObsidian(), g.GetRelicStone(), g.GetGem(), g.GetRelicPoint(), g.GetRelicPiece_Legend()};
    }
    // The server keeps gems in two amounts, gem and gem_cash, while the client shows one number,
    // so they are added before comparing.
    Balances ServerHeld() {
        const nlohmann::json a = Server()["asset"];
        const auto v = [&a](const char* name) { return a[name].get<int64_t>(); };
        // Filled by position: this order must stay that of the members of Balances and of Held(),
        // or amounts of different currencies would be compared.
        return {v("obsidian"), v("relic_stone"), v("gem") + v("gem_cash"), v("relic_point"),
                v("relic_piece_legend")};
    }
    // The relics, the balances and the book of this side and the server's, alike.
    void ExpectBothSidesAlike() {
        const nlohmann::json s = Server();
        EXPECT_EQ(Held(), ServerHeld());
        EXPECT_EQ(Relics().pRelicSlotMax(), s["relic"]["relic_slot_max"]);
        // Fatal on purpose: the loop walks the server's relics and finds each by id on the client,
        // so equal counts are what rule out an extra relic on the client.
        ASSERT_EQ(Relics().pRelics().size(), s["relic"]["relics"].size());
        for (const auto& r : s["relic"]["relics"]) {
            SCOPED_TRACE(r.dump());
            const RelicPtr c = Relic(r["id"].get<int64_t>());
            ASSERT_TRUE(c);
            EXPECT_EQ(c->pTableInfo()->_key, r["data_key"]);
            EXPECT_EQ(c->pReinforce(), r["reinforce"]);
            EXPECT_EQ(c->pIsBroken(), r["is_broken"]);
            EXPECT_EQ(c->pIsEquiped(), r["is_equiped"]);
            std::vector<EOptionType> server;
            // A key of 0 is an empty place and is skipped. Keys 122041, 0, 122043 would give a
            // list of two, in place order.
            for (int k = 0; k < RelicInfo::kRandomOptionCount; ++k)
                if (const int32_t key = r["option_" + std::to_string(k)]; key != 0)
                    server.push_back(_122_relic_option::GetItem(key)->_option);
            // Index 0 on the client is the main option, which comes from the relic's own row, so
            // the random ones start at 1. The comparison is by option type, not by row key.
            std::vector<EOptionType> held;
            for (size_t i = 1; i < c->pOptions().size(); ++i)
                held.push_back(c->pOptions()[i].pOption().GetOptionType());
            EXPECT_EQ(held, server);
        }
        // Compared as sets of keys, so the order in which the two sides list the book does not
        // matter.
        std::set<int32_t> book;
        for (const auto& [key, owned] : Relics().pDicCollection()) book.insert(key);
        std::set<int32_t> serverBook;
        for (const auto& e : s["relic"]["collection_relic"]) serverBook.insert(e["data_key"].get<int32_t>());
        EXPECT_EQ(book, serverBook);
    }

    // An operation's callback: how often and what it was told; frames run on past the
    // first answer, so a second one would show.
    struct Answers {
        int calls = 0;
        bool result = false, outcome = false;
    };
    // Starts an operation, runs frames until it answers or five seconds pass, and returns a copy
    // of what was heard. A timeout is no failure here: calls stays 0, and the caller checks the
    // number it expects.
    template <class Start>
    Answers Ask(Start&& start) {
        // Shared with the callback, so an answer that comes after this function has returned still
        // writes to live memory.
        auto answers = std::make_shared<Answers>();
        start(answers);
        RunUntil([&] { return answers->calls > 0; }, std::chrono::seconds(5));
        for (int i = 0; i < 10; ++i) driver.RunFrame();
        return *answers;
    }
    // The two flags differ: result says the request was carried out, outcome says the relic gained
    // a level. A reinforce that breaks the relic gives true and false, a refused one false and
    // false.
    Answers Reinforce(const RelicPtr& relic) {
        return Ask([&](auto a) {
            RelicManager::DoReinforce(relic, [a](bool result, bool outcome) {
                ++a->calls;
                a->result = result;
                a->outcome = outcome;
            });
        });
    }
    // Callback for operations that answer with one flag; outcome keeps its false. Handing the same
    // Answers to several operations adds their calls together.
    static std::function<void(bool)> Counting(const std::shared_ptr<Answers>& a) {
        return [a](bool ok) {
            ++a->calls;
            a->result = ok;
        };
    }
    // Runs three frames so that finished requests can leave the queue, then tells whether it is
    // empty. Tests call it before proving that nothing is sent, or an earlier request could be
    // taken for a new one.
    bool QueueIdle() {
        driver.RunFrames(3);
        return client->pRequests().empty();
    }
};

// ---------------------------------------------------------------- reinforce

TEST_F(RelicImprove, AForcedSuccessPaysOnBothSidesAndGrowsAnEquippedMainOptionOnce) {
    ASSERT_NO_FATAL_FAILURE(Download());
    const RelicPtr relic = Relic(kFirst);
    ASSERT_TRUE(relic && relic->pIsEquiped());
    // Level 0, grade 1, Normal: GV 101144 + 101160 + 101154 of each, 100 + 170 + 110.
    EXPECT_EQ(RelicManager::GetReinforceNeedObsidian(relic.get()), 380);
    EXPECT_EQ(RelicManager::GetReinforceNeedRelicStone(relic.get()), 380);
    EXPECT_EQ(RelicManager::GetReinforcePercent(0), 100);
    const Balances before = Held();
    // Taken before the reinforce, because the block also carries what the weapon and other sources
    // give; the test checks the difference and not the total.
    const float hp = Block(0)._hpRate;
    Heard heard{EType::OnRelicReinforce};
    // The event list keeps what was logged earlier, so the count below starts at this index.
    const size_t logged = engine::services::Analytics::Events().size();
    ASSERT_NO_FATAL_FAILURE(Force("success"));

    const Answers answers = Reinforce(relic);
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.result);
    EXPECT_TRUE(answers.outcome);
    EXPECT_EQ(relic->pReinforce(), 1);
    Balances paid = before;
    paid.obsidian -= 380;
    paid.stones -= 380;
    EXPECT_EQ(Held(), paid);
    EXPECT_EQ(ServerHeld(), paid);
    EXPECT_EQ(ServerRelic(kFirst)["reinforce"], 1);
    // 0.02 grows to (0.02 + 0.005) x 1.01 = 0.02525, which acts as 0.03: one step up, once.
    EXPECT_NEAR(relic->pOptions()[0].pOption().pParams()[0], 0.02525f, kNear);
    EXPECT_NEAR(Block(0)._hpRate - hp, 0.01f, kNear);
    EXPECT_EQ(heard.outcomes, (std::vector<bool>{true}));
    EXPECT_EQ(Hard(kHardBest), 1);
    int spends = 0;
    const auto& events = engine::services::Analytics::Events();
    for (size_t i = logged; i < events.size(); ++i)
        if (events[i].name == "spend_virtual_currency") ++spends;
    EXPECT_EQ(spends, 2) << "obsidian and relic stones";

    // The new login builds the relic from the server's data and level, which shows that the grown
    // value is worked out again and not just left over from the reinforce.
    ASSERT_NO_FATAL_FAILURE(Download());
    ExpectBothSidesAlike();
    EXPECT_NEAR(Relic(kFirst)->pOptions()[0].pOption().pParams()[0], 0.02525f, kNear) << "read at level 1";
}

// Follows one achievement from the client's queued progress to the server and back. Each step
// flushes the queue first and then asks for the quests, since the number checked is the one the
// server returns.
TEST_F(RelicImprove, TheBestReinforceAchievementRisesWithTheReinforceAndTheServerBoundsItByItsBest) {
    constexpr int32_t kBestQuest = 127027;  // Relic_BestUpValue
    ASSERT_NO_FATAL_FAILURE(Download());
    const auto quests = [&] {
        std::optional<int32_t> status;
        client->GetQuestInfo([&](int32_t s) { status = s; }, false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status, 1);
        for (const auto& a : Game().pQuestData().pAchievements())
            if (a->_tableInfo->_key == kBestQuest) return a->_progress;
        // A missing achievement gives -1, which none of the checks accept, so it cannot pass for a
        // progress of 0.
        return -1;
    };
    // Sends the queued progress and waits for the answer; 1 is the result expected of an accepted
    // batch.
    const auto flush = [&] {
        std::optional<int32_t> result;
        client->SyncInfos([&](int32_t r) { result = r; }, false);
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result, 1);
    };
    ASSERT_EQ(quests(), 0);
    ASSERT_NO_FATAL_FAILURE(Force("success"));
    ASSERT_TRUE(Reinforce(Relic(kFirst)).outcome);
    ASSERT_NO_FATAL_FAILURE(flush());
    EXPECT_EQ(quests(), 1);
    // A batch that claims more than any relic reached is held to the best.
    Game().pSyncData().AddQuestProgress(Table_Enums::EQuestGroup::Achievement, kBestQuest, 5);
    // The best relic stands at level 1, so the claim of 5 is accepted as a request but the
    // progress read back stays 1.
    ASSERT_NO_FATAL_FAILURE(flush());
    EXPECT_EQ(quests(), 1);
}

// The relic is equipped through the rules first, so that its options and its set row are really
// applied and the failure has something to withdraw.
TEST_F(RelicImprove, AForcedFailureBreaksAnEquippedSetRelicOnBothSidesAndStillPays) {
    const int64_t set =
        Grant({{"data_key", "120101"}, {"option_grade", "6"}, {"reinforce", "3"}, {"options", "122041"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // The blocks without this relic. After the break they must match this snapshot exactly, which
    // catches an option left behind as well as one withdrawn twice.
    const std::vector<Status> bare = Blocks();
    const RelicPtr relic = Relic(set);
    ASSERT_TRUE(relic);
    const Answers equipped = Ask([&](auto a) { RelicManager::Equip(relic, Counting(a)); });
    ASSERT_TRUE(equipped.result);
    // The set row has to be present here, or finding it empty after the break would prove nothing.
    ASSERT_EQ(Relics().pSetOptions()[6][ERelicSetType::Cloud_Set].size(), 1u);
    // Level 3, grade 5, Set: GV 101147 + 101164 + 101159, and 101173 + 101190 + 101185.
    const int64_t obsidian = RelicManager::GetReinforceNeedObsidian(relic.get());
    const int64_t stones = RelicManager::GetReinforceNeedRelicStone(relic.get());
    EXPECT_EQ(obsidian, 40 + 210 + 100);
    EXPECT_EQ(stones, 40 + 210 + 100);
    const Balances before = Held();
    Heard heard{EType::OnRelicReinforce, EType::OnRelicUnequip};
    ASSERT_NO_FATAL_FAILURE(Force("fail"));

    const Answers answers = Reinforce(relic);
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.result);
    EXPECT_FALSE(answers.outcome);
    EXPECT_TRUE(relic->pIsBroken());
    EXPECT_FALSE(relic->pIsEquiped());
    // A failure costs the relic its slot and its use but not its level, which stays 3 here and on
    // the server.
    EXPECT_EQ(relic->pReinforce(), 3);
    EXPECT_TRUE(Relics().pSetOptions()[6][ERelicSetType::Cloud_Set].empty());
    ExpectBlocks(bare, "options and set row withdrawn");
    // The order matters to listeners: the relic is already out of its slot when the reinforce is
    // reported.
    EXPECT_EQ(heard.types, (std::vector<EType>{EType::OnRelicUnequip, EType::OnRelicReinforce}));
    Balances paid = before;
    paid.obsidian -= obsidian;
    paid.stones -= stones;
    EXPECT_EQ(Held(), paid);
    EXPECT_EQ(ServerHeld(), paid);
    const nlohmann::json held = ServerRelic(set);
    EXPECT_TRUE(held["is_broken"].get<bool>());
    EXPECT_FALSE(held["is_equiped"].get<bool>());
    EXPECT_EQ(held["reinforce"], 3);
    // The mission stays at 0 although the relic is at level 3, because a failed attempt does not
    // report a level.
    EXPECT_EQ(Hard(kHardBest), 0);

    ASSERT_NO_FATAL_FAILURE(Download());
    ExpectBothSidesAlike();
}

// Three relics, each with its own obstacle: one at level 10, one broken, and one whose price is a
// single stone more than the client holds. The caller still gets one answer for each, false and
// false.
TEST_F(RelicImprove, ReinforcesTheClientCannotPayOrMakeSendNothing) {
    const int64_t top = Grant({{"data_key", "120002"}, {"reinforce", "10"}});
    const int64_t broken = Grant({{"data_key", "120003"}, {"broken", "1"}});
    const int64_t dear = Grant({{"data_key", "120004"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // Changes the client's balance alone. The server still has 10000 stones, so it is the client's
    // own check that stops the third relic.
    Game().SetRelicStone(RelicManager::GetReinforceNeedRelicStone(Relic(dear).get()) - 1);
    const Balances before = Held();
    for (int64_t id : {top, broken, dear}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(QueueIdle());
        // Cleared for each relic, so that an entry found afterwards can only come from this
        // attempt.
        roadUI.waits.clear();
        const Answers answers = Reinforce(Relic(id));
        EXPECT_EQ(answers.calls, 1);
        EXPECT_FALSE(answers.result);
        EXPECT_FALSE(answers.outcome);
        EXPECT_TRUE(roadUI.waits.empty()) << "a request was sent";
    }
    EXPECT_EQ(Held(), before);
    // Level 10 has no further step, so its chance is 0, where level 0 gives 100.
    EXPECT_EQ(RelicManager::GetReinforcePercent(10), 0);
    // No relic, no price; a Normal relic's change without locks is its grade block alone.
    for (int64_t price :
         {RelicManager::GetReinforceNeedObsidian(nullptr), RelicManager::GetRepairNeedGem(nullptr),
          RelicManager::GetOptionChangeNeedGem(nullptr, 1),
          int64_t{RelicManager::GetDisassembleRelicPoint(nullptr)}})
        EXPECT_EQ(price, 0);
    EXPECT_EQ(RelicManager::GetOptionChangeNeedObsidian(Relic(kFirst).get(), 0), 100) << "GV 101289";
    // A reinforce of a relic that is not equipped leaves the blocks as they were.
    const std::vector<Status> blocks = Blocks();
    ASSERT_NO_FATAL_FAILURE(Force("success"));
    // Back to the 10000 the server has held all along, since nothing was sent above; the same
    // relic that was one stone short can now be reinforced.
    Game().SetRelicStone(10000);
    ASSERT_TRUE(Reinforce(Relic(dear)).outcome);
    EXPECT_EQ(Relic(dear)->pReinforce(), 1);
    ExpectBlocks(blocks, "a stored relic reinforced");
    Game().SetRelicStone(before.stones);
    EXPECT_EQ(Relic(top)->pReinforce(), 10);
}

// ---------------------------------------------------------------- repair

TEST_F(RelicImprove, ARepairEquipsAgainWhereASlotIsFreeAndNotWhereTheSlotsAreFull) {
    const int64_t free =
        Grant({{"data_key", "120041"}, {"option_grade", "5"}, {"reinforce", "2"}, {"broken", "1"}});
    const int64_t full = Grant({{"data_key", "120042"}, {"option_grade", "5"}, {"broken", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    const RelicPtr relic = Relic(free);
    // Grade 5, level 2, Legend: GV 101220 + 101228 + 101241 relic points.
    EXPECT_EQ(RelicManager::GetRepairNeedRelicPoint(relic.get()), 60 + 30 + 160);
    EXPECT_EQ(RelicManager::GetRepairNeedGem(relic.get()), 60 + 30 + 160);
    const Balances before = Held();
    const float hp = Block(0)._hpRate;
    Heard heard{EType::OnRelicRepair};

    const Answers answers =
        Ask([&](auto a) { RelicManager::Repair(relic, EAssetType::RelicPoint, Counting(a)); });
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.result);
    EXPECT_FALSE(relic->pIsBroken());
    EXPECT_TRUE(relic->pIsEquiped()) << "a free slot and no relic of its kind equipped";
    // Checks the direction only: the repaired relic's options act on the block again as part of
    // equipping it.
    EXPECT_GT(Block(0)._hpRate, hp);
    Balances paid = before;
    // The gem price is also 250, so comparing all balances shows that the points were taken and
    // the gems left alone.
    paid.points -= 250;
    EXPECT_EQ(Held(), paid);
    EXPECT_EQ(ServerHeld(), paid);
    EXPECT_TRUE(ServerRelic(free)["is_equiped"].get<bool>());
    EXPECT_EQ(Hard(kHardRestore), 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->_label->text(), TableManager::GetString(RelicManager::kTextRepaired));
    // The caller has been answered and the relic is whole already, but the event waits for the
    // player to close the box.
    EXPECT_EQ(heard.Count(EType::OnRelicRepair), 0) << "not before the box closes";
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    EXPECT_EQ(heard.Count(EType::OnRelicRepair), 1);

    // Every slot taken: whole again, but left out.
    const int64_t equipped = RelicManager::GetEquipCount();
    // Setting the limit to the number already equipped leaves no free slot, whatever that number
    // is. The download then brings the limit to the client.
    ASSERT_TRUE(Seed({{"action", "set_relic_slot_max"}, {"slot_max", std::to_string(equipped)}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    const Answers again =
        Ask([&](auto a) { RelicManager::Repair(Relic(full), EAssetType::Gem, Counting(a)); });
    EXPECT_TRUE(again.result);
    EXPECT_FALSE(Relic(full)->pIsBroken());
    EXPECT_FALSE(Relic(full)->pIsEquiped());
    EXPECT_FALSE(ServerRelic(full)["is_equiped"].get<bool>());
    EXPECT_FALSE(ServerRelic(full)["is_broken"].get<bool>());
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));

    // A whole relic, or too few gems: nothing is sent and nobody is called.
    Game().SetGem(0);
    for (int64_t id : {kFirst, free}) {
        ASSERT_TRUE(QueueIdle());
        // Marked broken on the client alone, so that the empty gem balance is what refuses it: the
        // price is 60 + 30 + 160 = 250 against 0. The flag is put back below, as the server has
        // the relic whole.
        if (id == free) Relic(free)->pIsBroken(true);
        auto calls = std::make_shared<Answers>();
        RelicManager::Repair(Relic(id), EAssetType::Gem, Counting(calls));
        EXPECT_TRUE(client->pRequests().empty());
        EXPECT_EQ(calls->calls, 0);
        if (id == free) Relic(free)->pIsBroken(false);
    }
    // Also brings back the server's gems in place of the 0 set on the client, without which the
    // balances could not agree.
    ASSERT_NO_FATAL_FAILURE(Download());
    ExpectBothSidesAlike();
}

// ---------------------------------------------------------------- option change

TEST_F(RelicImprove, LockedOptionsStayAndOnlyTheUnlockedOnesAreDrawnAgainOnBothSides) {
    // Three random options, numbered differently in three places: the second is locks[1],
    // pOptions()[2] on the client, where 0 is the main option, and option_1 on the server.
    const int64_t id = Grant({{"data_key", "120041"},
                              {"option_grade", "5"},
                              {"equipped", "1"},
                              {"options", "122041,122042,122043"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    const RelicPtr relic = Relic(id);
    ASSERT_TRUE(relic && relic->pIsEquiped());
    // o = Legend, n = 2, g = 5: GV 101278 + 101284 + 101305 + 2 x 101307.
    EXPECT_EQ(RelicManager::GetOptionChangeNeedObsidian(relic.get(), 2), 60 + 30 + 10 + 2 * 10);
    EXPECT_EQ(RelicManager::GetOptionChangeNeedGem(relic.get(), 2), 100 + 60 + 10 + 2 * 10);
    // First and third locked, the second open. Two locks enter the price as 2 x 10, which makes it
    // 60 + 30 + 10 + 20 = 120 obsidian a change.
    const std::vector<bool> locks{true, false, true};
    const EOptionType first = relic->pOptions()[1].pOption().GetOptionType();
    const EOptionType third = relic->pOptions()[3].pOption().GetOptionType();
    Heard heard{EType::OnRelicOptionChange};
    int changes = 0;
    // A draw may give the same option back; the next one gives another.
    while (relic->pOptions()[2].pOption().GetOptionType() == EOptionType::Ac && changes < 5) {
        const Balances before = Held();
        const Answers answers =
            Ask([&](auto a) { RelicManager::ChangeOption(relic, locks, EAssetType::Obsidian, Counting(a)); });
        ASSERT_TRUE(answers.result);
        ++changes;
        Balances paid = before;
        paid.obsidian -= 120;
        EXPECT_EQ(Held(), paid);
        EXPECT_EQ(ServerHeld(), paid);
    }
    // Reached after at most five paid draws. If all of them gave the old type back, the test stops
    // here, since the checks below need a real change.
    ASSERT_NE(relic->pOptions()[2].pOption().GetOptionType(), EOptionType::Ac);
    EXPECT_EQ(relic->pOptions()[1].pOption().GetOptionType(), first);
    EXPECT_EQ(relic->pOptions()[3].pOption().GetOptionType(), third);
    const nlohmann::json server = ServerRelic(id);
    EXPECT_EQ(server["option_0"], 122041);
    EXPECT_EQ(server["option_2"], 122043);
    EXPECT_EQ(_122_relic_option::GetItem(server["option_1"])->_option,
              relic->pOptions()[2].pOption().GetOptionType());
    EXPECT_EQ(heard.Count(EType::OnRelicOptionChange), changes);
    EXPECT_EQ(Hard(kHardChange), changes);

    // Every option withdrawn leaves the blocks bare: the replaced one went with its change.
    const std::vector<Status> applied = Blocks();
    // Withdrawing everything exposes residue: had the change left the old option applied, these
    // blocks would keep its value and differ from those of a fresh download withdrawn in the same
    // way.
    RelicManager::CancelApplyAllOptions();
    const std::vector<Status> withdrawn = Blocks();
    // Applied again before the download, so the login starts with the options in force as they are
    // in play.
    RelicManager::ApplyAllOptions();
    ASSERT_NO_FATAL_FAILURE(Download());
    RelicManager::CancelApplyAllOptions();
    ExpectBlocks(withdrawn, "a fresh download withdrawn");
    RelicManager::ApplyAllOptions();
    ExpectBlocks(applied, "a fresh download");

    // A lock list shorter than the options: the rest are unlocked; four locks are refused here.
    const RelicPtr fresh = Relic(id);
    const Answers gem =
        Ask([&](auto a) { RelicManager::ChangeOption(fresh, {true}, EAssetType::Gem, Counting(a)); });
    EXPECT_TRUE(gem.result);
    // The single lock covers the first option. The second and third have no entry and may be drawn
    // again, so they are not compared.
    EXPECT_EQ(fresh->pOptions()[1].pOption().GetOptionType(), first);
    ASSERT_TRUE(QueueIdle());
    auto refused = std::make_shared<Answers>();
    RelicManager::ChangeOption(fresh, {true, true, true, true}, EAssetType::Gem, Counting(refused));
    // Shares its counter with the call above, so the 0 below covers both refusals: too many locks,
    // and a currency the change does not take.
    RelicManager::ChangeOption(fresh, {false}, EAssetType::Quartz, Counting(refused));
    EXPECT_TRUE(client->pRequests().empty());
    EXPECT_EQ(refused->calls, 0);
    ExpectBothSidesAlike();
}

// ---------------------------------------------------------------- break-downs

TEST_F(RelicImprove, ABreakDownAsksThenCreditsBothSidesAndTheBookKeepsTheKind) {
    const int64_t id = Grant({{"data_key", "120041"}, {"option_grade", "5"}, {"equipped", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    const std::vector<Status> with = Blocks();
    const RelicPtr relic = Relic(id);
    EXPECT_EQ(RelicManager::GetDisassembleRelicPoint(relic.get()), 150);
    const Balances before = Held();
    Heard heard{EType::OnRelicDisassemble, EType::OnRelicUnequip};

    RelicManager::Disassemble(relic);
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(Box()->_label->text().find(TableManager::GetString(99101392, 1)), std::string::npos);
    // Declining must leave the very same object in the client's list, with no request queued.
    ASSERT_NO_FATAL_FAILURE(AnswerBox(false));
    EXPECT_TRUE(QueueIdle());
    EXPECT_EQ(Relic(id), relic) << "cancelled";

    RelicManager::Disassemble(relic);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    // This operation takes no callback, so the relic leaving the client's list is the sign that
    // the server's answer has been handled.
    ASSERT_TRUE(RunUntil([&] { return Relic(id) == nullptr; }));
    Balances credited = before;
    credited.points += 150;
    credited.legend += 1;
    EXPECT_EQ(Held(), credited);
    EXPECT_EQ(ServerHeld(), credited);
    EXPECT_TRUE(ServerRelic(id).is_null());
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::ItemTaken));
    // An equipped relic is unequipped before it is reported as broken down, so its options are off
    // the block by the time the second event arrives.
    EXPECT_EQ(heard.types, (std::vector<EType>{EType::OnRelicUnequip, EType::OnRelicDisassemble}));
    EXPECT_EQ(Hard(kHardDismantle), 1);
    EXPECT_LT(Block(0)._hpRate, with[0]._hpRate) << "its options left the block";

    ASSERT_NO_FATAL_FAILURE(Download());
    // The book lists kinds once held, so the entry outlives the relic itself.
    EXPECT_EQ(Relics().pDicCollection().count(120041), 1u);
    ExpectBothSidesAlike();
}

TEST_F(RelicImprove, ABulkBreakDownOfFiveCountsFiveOnceAndTheServerCreditsTheSum) {
    std::vector<int64_t> ids;
    for (const char* key : {"120002", "120003", "120004", "120005", "120006"})
        ids.push_back(Grant({{"data_key", key}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    std::vector<RelicPtr> relics;
    for (int64_t id : ids) relics.push_back(Relic(id));
    const int64_t points = Server()["asset"]["relic_point"];

    // Goes straight to the client's request with the whole list, so no box asks first and a single
    // answer covers all five relics.
    const Answers answers = Ask([&](auto a) { client->DisassembleRelics(relics, Counting(a)); });
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.result);
    // The mission counts relics, not requests: one request for five adds 5.
    EXPECT_EQ(Hard(kHardDismantle), 5);
    // Grade 1, Normal: GV 101206 relic points each and no pieces.
    EXPECT_EQ(Server()["asset"]["relic_point"], points + 5 * 20);
    for (int64_t id : ids) EXPECT_TRUE(ServerRelic(id).is_null()) << id;

    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Relics().pDicCollection().count(120006), 1u);
    ExpectBothSidesAlike();
}

// ---------------------------------------------------------------- refusals

TEST_F(RelicImprove, AFlushedRequestRefusedOnceChangesNothingAndAnswersFalseOnce) {
    // A broken relic for the repair and one with options for the change, so that each command
    // passes the client's own checks and it is the server's answer that refuses it.
    const int64_t broken = Grant({{"data_key", "120041"}, {"option_grade", "5"}, {"broken", "1"}});
    const int64_t rolled =
        Grant({{"data_key", "120042"}, {"option_grade", "5"}, {"options", "122041,122042"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // The server's whole relic record, compared after each case, so a refusal that altered another
    // relic, the slot limit or the book would show as well.
    const nlohmann::json before = Server()["relic"];
    const Balances held = Held();
    using Start = std::function<void(std::shared_ptr<Answers>)>;
    // A repair tells its caller of a success only.
    const struct {
        const char* cmd;
        Start start;
        // Answers expected after a refusal. The repair overrides this with 0, so its case waits
        // out the full time in Ask() before going on.
        int calls = 1;
    } cases[] = {
        {"/relic_reinforce",
         [&](auto a) {
             RelicManager::DoReinforce(Relic(kFirst), [a](bool r, bool) {
                 ++a->calls;
                 a->result = r;
             });
         }},
        {"/repair_relic", [&](auto a) { RelicManager::Repair(Relic(broken), EAssetType::Gem, Counting(a)); },
         0},
        {"/change_relic_option",
         [&](auto a) {
             RelicManager::ChangeOption(Relic(rolled), {true}, EAssetType::Obsidian, Counting(a));
         }},
        {"/add_relic_max", [&](auto a) { client->AddRelicMax(Counting(a)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        // Arms one failure for the command under test: its next request is answered with status
        // -9. With a count of 1 the download at the end is not affected.
        ASSERT_TRUE(Seed(
            {{"action", "fail"}, {"key", c.cmd}, {"mode", "game_status"}, {"status", "-9"}, {"count", "1"}}));
        roadUI.boxes.clear();
        const Answers answers = Ask(c.start);
        EXPECT_EQ(answers.calls, c.calls);
        EXPECT_FALSE(answers.result);
        ASSERT_FALSE(roadUI.BoxTexts().empty());
        EXPECT_EQ(roadUI.BoxTexts().back(), "ERROR CODE : -9");
        EXPECT_EQ(Held(), held);
        EXPECT_EQ(Server()["relic"], before);
    }
    EXPECT_TRUE(Relic(broken)->pIsBroken());
    EXPECT_EQ(Relic(kFirst)->pReinforce(), 0);
    ASSERT_NO_FATAL_FAILURE(Download());
    // Balances are checked again after a login, which shows that the server took no payment for
    // the refused requests either.
    EXPECT_EQ(Held(), held);
    ExpectBothSidesAlike();
}

// ---------------------------------------------------------------- slots

TEST_F(RelicImprove, SlotsCostMoreEachTimeUntilTheLastOne) {
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Relics().pRelicSlotMax(), 3);
    // Set on the server after the download, so the client still shows its earlier gems; the checks
    // below therefore read the server's balance.
    SetCurrency("gem", 1000);
    int64_t gems = 1000;
    // Three purchases take the limit from 3 to 6 and the gems from 1000 to 900, 750 and 550.
    for (int64_t price : {100, 150, 200}) {
        SCOPED_TRACE(price);
        const Answers answers = Ask([&](auto a) { client->AddRelicMax(Counting(a)); });
        EXPECT_TRUE(answers.result);
        gems -= price;
        EXPECT_EQ(Server()["asset"]["gem"], gems);
    }
    EXPECT_EQ(Server()["relic"]["relic_slot_max"], 6);
    roadUI.boxes.clear();
    // A fourth purchase is refused at the limit of 6 with the 550 gems untouched, and its caller
    // is still answered once.
    const Answers refused = Ask([&](auto a) { client->AddRelicMax(Counting(a)); });
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(Server()["asset"]["gem"], gems);
    EXPECT_EQ(Server()["relic"]["relic_slot_max"], 6);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Relics().pRelicSlotMax(), 6);
    ExpectBothSidesAlike();
}

}  // namespace
