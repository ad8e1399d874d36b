// Soul recall, reinforce and reinforce transfer played against the devserver over HTTP:
// what each one takes and gives on both sides, the refusals the client makes before it
// asks, each request the server refuses, and the soul widgets driven through their buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Format.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/WeaponRoad.h"
#include "quests/ContentsLockData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_111_passive_skill.h"
#include "tables/_135_contents_lock.h"
#include "tables/_139_ability.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulLevelUp.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulRecall.h"

namespace {

using EgoPtr = std::shared_ptr<WeaponInfo_Ego>;
using Egos = std::vector<EgoPtr>;
using ObserverSystem::EType;

// The new account's weapon is id 1; every grant takes the next id.
constexpr int64_t kFirstGrant = 2;

// Every event of these types, in order.
class EventLog : public ObserverSystem::Listener {
public:
    explicit EventLog(std::initializer_list<EType> types) {
        for (EType t : types) ObserverSystem::Handler::RegListner(this, t);
    }
    ~EventLog() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override { heard.push_back(msg._type); }
    std::vector<EType> heard;
};

class WeaponGrowthRoad : public testing_support::WeaponRoadTest {
protected:
    static GameData& Game() { return GameData::Instance(); }

    // Logs in (again) and downloads the account: what the server keeps, on this side.
    void Download() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        Game().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        WeaponManager::RefreshAll(true);
    }
    void Grant(const std::string& key, engine::net::FormFields more = {}) {
        more.insert(more.begin(), {{"action", "grant_ego_weapon"}, {"key", key}});
        ASSERT_TRUE(Seed(std::move(more)));
    }
    void SetCurrency(const std::string& name, int64_t value) {
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", name}, {"value", std::to_string(value)}}));
    }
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
        auto answers = std::make_shared<Answers>();
        start([answers](bool ok) {
            ++answers->calls;
            answers->last = ok;
        });
        EXPECT_TRUE(RunUntil([&] { return answers->calls > 0; }));
        for (int i = 0; i < 10; ++i) driver.RunFrame();
        return *answers;
    }
    // Refused on this side: false once at once, and nothing went to the server.
    template <class Start>
    void ExpectRefusedLocally(Start&& start) {
        driver.RunFrames(3);  // the last answered request leaves the queue
        ASSERT_TRUE(client->pRequests().empty());
        roadUI.waits.clear();
        int calls = 0;
        bool ok = true;
        start([&](bool r) {
            ++calls;
            ok = r;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(client->pRequests().empty());
        driver.RunFrames(5);
        EXPECT_TRUE(roadUI.waits.empty()) << "a request was sent";
    }

    struct Balances {
        int64_t gem, obsidian, stone_1, stone_2, soul;
        bool operator==(const Balances&) const = default;
    };
    static Balances Held() {
        GameData& g = Game();
        return {g.GetGem(), g.GetObsidian(), g.GetWeaponStone_1(), g.GetWeaponStone_2(), g.GetSoul()};
    }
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
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    Grant("103201", {{"reinforce", "8"}});                              // 2
    for (const char* key : {"103202", "103203", "103204"}) Grant(key);  // 3, 4, 5
    Grant("103150", {{"reinforce", "5"}});                              // 6, a super-ego weapon
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr weapon = EgoOf(kFirstGrant);
    ASSERT_NE(weapon, nullptr);
    const Egos materials = {EgoOf(3), EgoOf(4)};
    const Balances before = Held();

    // A third material would pass 10 from below; the super-ego weapon below 10 gains
    // nothing from three: both refused here, nothing sent.
    ExpectRefusedLocally([&](auto cb) {
        WeaponManager::DoReinforce(weapon, {EgoOf(3), EgoOf(4), EgoOf(5)}, cb);
    });
    EXPECT_TRUE(Log().Contains("DoReinforce Error 1"));
    ExpectRefusedLocally([&](auto cb) {
        WeaponManager::DoReinforce(EgoOf(6), {EgoOf(3), EgoOf(4), EgoOf(5)}, cb);
    });
    EXPECT_EQ(weapon->GetReinforce(), 8);
    EXPECT_EQ(Held(), before);

    EventLog events{EType::OnWeaponReinforce};
    const Answers answers = Ask([&](auto cb) { WeaponManager::DoReinforce(weapon, materials, cb); });
    EXPECT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    EXPECT_EQ(events.heard.size(), 1u);
    EXPECT_EQ(weapon->GetReinforce(), 10);
    // 101352 + 101353 weapon stones and 101342 + 101343 obsidian.
    EXPECT_EQ(Game().GetWeaponStone_1(), before.stone_1 - 190);
    EXPECT_EQ(Game().GetObsidian(), before.obsidian - 190);
    EXPECT_EQ(EgoOf(3), nullptr);
    EXPECT_EQ(EgoOf(4), nullptr);
    Status fresh;
    fresh.SetReinforce(Table_Enums::EWeaponType::Ego, 10);
    EXPECT_EQ(weapon->pStatus()._reinforceRate, fresh._reinforceRate);

    // What the server keeps, after a new login.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NE(EgoOf(kFirstGrant), nullptr);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetReinforce(), 10);
    EXPECT_EQ(EgoOf(3), nullptr);
    EXPECT_EQ(EgoOf(4), nullptr);
    EXPECT_NE(EgoOf(5), nullptr);
    EXPECT_EQ(Game().GetWeaponStone_1(), before.stone_1 - 190);
    EXPECT_EQ(Game().GetObsidian(), before.obsidian - 190);
}

TEST_F(WeaponGrowthRoad, MaterialsMustBeDistinctUnlockedBoardWeaponsOfThePlayers) {
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    Grant("103201", {{"reinforce", "2"}});  // 2
    Grant("103202");                        // 3
    Grant("103203", {{"locked", "1"}});     // 4
    ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}}));
    Grant("103301", {{"slot", "1"}});  // 5, equipped
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr weapon = EgoOf(kFirstGrant);
    ASSERT_NE(weapon, nullptr);
    // A display weapon: the row of a real one, but no id the server knows.
    auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103204), 0, ECampType::Player,
                                                    WeaponInfo_Ego::Bonus{});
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
    SetCurrency("gem", 300);
    SetCurrency("soul", 5);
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
    const size_t soulAndGoldPassives = at100->pBuffs().pBuffs().size();

    // No soul level to recall: refused here.
    ExpectRefusedLocally([&](auto cb) { WeaponManager::RecallSoul(EgoOf(4), cb); });

    EventLog events{EType::OnChangedWeaponSoulLevel, EType::OnRecallWeaponSoulLevel};
    Answers answers = Ask([&](auto cb) { WeaponManager::RecallSoul(at100, cb); });
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    EXPECT_EQ(events.heard,
              (std::vector<EType>{EType::OnChangedWeaponSoulLevel, EType::OnRecallWeaponSoulLevel}));
    EXPECT_EQ(Game().GetGem(), 300 - 100);  // 101431 at the threshold 101430 itself
    EXPECT_EQ(Game().GetSoul(), 5 + 200'000'000);
    EXPECT_EQ(at100->GetLevelSoul(), 0);
    EXPECT_EQ(at100->GetConsumedSoul(), 0);
    EXPECT_NE(at100->pBuffs().pAbuffs()[0], nullptr) << "the ability buff is back";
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
    ExpectRefusedLocally([&](auto cb) { WeaponManager::RecallSoul(EgoOf(5), cb); });
}

// ---------------------------------------------------------------- reinforce transfer

TEST_F(WeaponGrowthRoad, ATransferMovesTheLevelForItsFourPricesOnBothSides) {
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
    ExpectRefusedLocally([&](auto cb) { WeaponManager::DoReinforceTransition(source, EgoOf(4), cb); });
    ExpectRefusedLocally([&](auto cb) { WeaponManager::DoReinforceTransition(target, source, cb); });

    EventLog events{EType::OnWeaponReinforceTransition};
    const Answers answers = Ask([&](auto cb) { WeaponManager::DoReinforceTransition(source, target, cb); });
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.last);
    EXPECT_EQ(events.heard.size(), 1u);
    const Balances after{930, 930, 930, 930, Game().GetSoul()};
    EXPECT_EQ(Held(), after);
    EXPECT_EQ(target->GetReinforce(), 12);
    EXPECT_EQ(source->GetReinforce(), 0);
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
    Grant("103201", {{"reinforce", "8"}, {"soul_level", "5"}});  // 2
    Grant("103202");                                             // 3
    Grant("103203", {{"reinforce", "3"}});                       // 4
    ASSERT_NO_FATAL_FAILURE(Download());
    const EgoPtr weapon = EgoOf(kFirstGrant), material = EgoOf(3), lower = EgoOf(4);
    ASSERT_TRUE(weapon && material && lower);
    const Balances before = Held();

    using Start = std::function<void(std::function<void(bool)>)>;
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
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), *c.box);
        } else {
            EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
        }
        EXPECT_EQ(Held(), before);
        EXPECT_EQ(weapon->GetReinforce(), 8);
        EXPECT_EQ(weapon->GetLevelSoul(), 5);
        EXPECT_EQ(lower->GetReinforce(), 3);
        EXPECT_NE(EgoOf(3), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetReinforce(), 8);
    EXPECT_EQ(EgoOf(kFirstGrant)->GetLevelSoul(), 5);
    EXPECT_EQ(EgoOf(4)->GetReinforce(), 3);
    EXPECT_NE(EgoOf(3), nullptr);
}

// ---------------------------------------------------------------- the soul widgets

class SoulWidgets : public WeaponGrowthRoad {
protected:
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
        Game().pContentsLockData()._dicLock[ContentsLockData::ELockType::_weaponDetail_soulLvUp] = false;
        engine::SceneObject* o = engine::resources::Instantiate(
            UICom_Weapon_Detail_SoulLevelUp::kTemplatePath, ui->pRTCanvas_2()->gameObject());
        ASSERT_NE(o, nullptr);
        row = o->GetComponent<UICom_Weapon_Detail_SoulLevelUp>();
        row->Init(weapon);
        driver.RunFrame();
    }
    engine::SceneObject* Button(int i) { return row->_btns[static_cast<size_t>(i)]->_gbj.Get(); }
    bool Open() { return Button(1)->activeSelf() && Button(2)->activeSelf(); }
    // A press on x1 held for `seconds`, then lifted where it was.
    void Hold(double seconds) {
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
    EXPECT_EQ(row->_needSoul[0], WeaponManager::GetSoulLevelUpNeedSoul(weapon.get(), 1));

    Hold(0.1);
    EXPECT_EQ(weapon->GetLevelSoul(), 4);
    EXPECT_FALSE(Open());

    driver.RunFor(1.0);  // no quick tap
    Hold(0.31);
    EXPECT_EQ(weapon->GetLevelSoul(), 4) << "a hold buys nothing";
    EXPECT_TRUE(Open());
    EXPECT_FALSE(row->_isLevelUpDown);

    // x10 from the open row, then it closes 2 s after the last level-up.
    engine::ui::test::Tap(Button(1));
    driver.RunFrames(2);
    EXPECT_EQ(weapon->GetLevelSoul(), 14);
    driver.RunFor(1.9);
    EXPECT_TRUE(Open());
    driver.RunFor(0.2);
    EXPECT_FALSE(Open());
}

TEST_F(SoulWidgets, ThreeQuickLevelUpsOpenTheRowUntilTwoSecondsPass) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Open()) << i;
        Hold(0.1);
        driver.RunFor(0.2);
    }
    EXPECT_EQ(weapon->GetLevelSoul(), 6);
    EXPECT_TRUE(Open());
    driver.RunFor(1.5);
    EXPECT_TRUE(Open());
    driver.RunFor(0.5);
    EXPECT_FALSE(Open());
    EXPECT_EQ(row->_clickCount, 0);
}

TEST_F(SoulWidgets, ALevelUpAnnouncesEachPassiveItUnlocksTwoSecondsApart) {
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
    EXPECT_EQ(Toast(), announced(111010));
    driver.RunFor(1.8);
    EXPECT_EQ(Toast(), announced(111010));
    driver.RunFor(0.3);
    EXPECT_EQ(Toast(), announced(111011));
}

TEST_F(SoulWidgets, TheContentLockHoldsForTheReleaseTheHoldAndTheBiggerButtons) {
    Lock(true);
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
    EXPECT_EQ(popup->_textNeedGem->text(), "100");
    EXPECT_EQ(popup->_textDesc->text(),
              TableManager::GetString(UICom_Weapon_Detail_SoulRecall::kTextDesc,
                                      BigIntegerUtils::ConvertToUserAssetString(180'000, false), 200));
    const int64_t soul = Game().GetSoul();

    engine::ui::test::Tap(popup->_gbjBtn_Pay.Get());
    driver.RunFrames(2);
    EXPECT_FALSE(o->activeSelf()) << "the popup closes before the answer";
    ASSERT_TRUE(RunUntil([&] { return weapon->GetLevelSoul() == 0; }));
    EXPECT_EQ(Game().GetSoul(), soul + 180'000);
    EXPECT_EQ(Game().GetGem(), 900);
}

}  // namespace
