// Gold and soul levels bought on the client: their prices, what a purchase changes (the
// balance, the levels and the blocks, the batch, the passives, quests and analytics), the
// cap with its toast, the refusals that change nothing, and prices past 64 bits.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "battle/Hero.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "fixtures/StageOneFight.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/TableManager.h"
#include "tables/_111_passive_skill.h"
#include "tables/_140_hard_mission.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace {

using namespace weapon_test;
using Table_Enums::EQuestType;
using Buffs = std::optional<std::vector<const _111_passive_skill::Values*>>;
using Ints = std::vector<int64_t>;

// The price that means "cannot be bought", given for a sum past 64 bits or a missing table row. A
// balance can hold the same number, so comparing price and balance is not enough to refuse it.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr int32_t kMaxLevelText = 99101401;
// 103101's passives: 111007 unlocks at level 10, 111008 at 20.
constexpr int32_t kPassiveAt10 = 111007;
constexpr int32_t kPassiveAt20 = 111008;
constexpr int32_t kAchGoldLevels = 127021;
constexpr int32_t kAchSoulLevels = 127022;

// Hears one kind of message and keeps the weapons it carried.
class WeaponEar : public ObserverSystem::Listener {
public:
    // The handler is given this object's address, so the destructor has to take it out again
    // before the address goes stale.
    explicit WeaponEar(ObserverSystem::EType type) { ObserverSystem::Handler::RegListner(this, type); }
    ~WeaponEar() override { ObserverSystem::Handler::RemoveListner(this); }
    // Both message kinds are understood here, but an ear registers for one of them, so gold and
    // soul messages do not mix in one list.
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* m = msg.As<ObserverSystem::Msg::OnChangedWeaponGoldLevel>())
            heard.push_back(m->_weapon);
        if (const auto* m = msg.As<ObserverSystem::Msg::OnChangedWeaponSoulLevel>())
            heard.push_back(m->_weapon);
    }
    std::vector<std::shared_ptr<WeaponInfo>> heard;
};

class WeaponLevelsWorld : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        SoundManager::Instance()->Preload();
        ui = UIManager::Create();
        Game().pSyncData().Init(&Game());
        // Both achievements start at progress 0, so a later reading is the number of levels bought
        // in the test.
        Game().pQuestData().Init({}, {}, {}, {{kAchGoldLevels, 0, 0}, {kAchSoulLevels, 0, 0}});
        ASSERT_NO_FATAL_FAILURE(SetCap(100));
    }

    // The cap is the account level (best stage / 10 + 1) times 10.
    static void SetCap(int32_t cap) {
        // The cap formula solved for the best stage: cap 100 gives stage 90, and 90 / 10 + 1 = 10,
        // times 10, is 100 again. This works for multiples of ten; the assertion catches other
        // values. An ASSERT leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        Game().SetStageBest((cap / 10 - 1) * 10);
        Game().RefreshAccountLevel();
        ASSERT_EQ(WeaponManager::GetMaxLevel(), cap);
    }
    // Changing the rows is not enough: WeaponManager keeps the four cost values itself and takes
    // new ones in RefreshGlobalValues.
    static void SetGoldCostValues(int64_t exponent, int64_t divisor, int64_t addend, int64_t perLevel) {
        SetGlobal(101039, exponent, 0);
        SetGlobal(101040, divisor, 0);
        SetGlobal(101038, addend, 0);
        SetGlobal(101037, perLevel, 0);
        WeaponManager::RefreshGlobalValues();
    }

    UIPanel_SimpleMsg_Item& ToastItem() {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(ui->GetPanel(EUIPanelType::SimpleMsg));
        return toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)];
    }
    // An item that does not exist yet and one that is hidden both read as an empty string, meaning
    // no toast is showing.
    std::string Toast() {
        auto& item = ToastItem();
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    // A shown toast would still be there at the next check, so tests clear it between two
    // purchases to know which one raised it.
    void ClearToast() {
        if (auto* o = ToastItem()._gbj.Get()) o->SetActive(false);
    }

    static SyncInfo& Batch() { return *Game().pSyncData().GetLastSyncInfo(); }
    // Gives -1 for an achievement that is not loaded, which keeps it apart from one with no
    // progress.
    static int32_t Achievement(int32_t key) {
        for (const auto& a : Game().pQuestData().pAchievements())
            if (a->_tableInfo && a->_tableInfo->_key == key) return a->_progress;
        return -1;
    }
    // The first table row of the type decides; -1 means that there is no such row or no mission
    // item for it.
    static int32_t HardMission(EQuestType type) {
        for (const auto* row : _140_hard_mission::_list())
            if (row->_type == type) {
                const auto& items = Game().pMissionData().pDicHardItem();
                const auto it = items.find(row->_key);
                return it == items.end() ? -1 : it->second->_progress;
            }
        return -1;
    }
    // An absent result and an empty one both give an empty list, so tests of a refusal look at
    // has_value() instead.
    static std::vector<int32_t> Keys(const Buffs& buffs) {
        std::vector<int32_t> keys;
        if (buffs)
            for (const auto* row : *buffs) keys.push_back(row->_key);
        return keys;
    }
    // Counts over the whole event list, so tests compare with a count taken beforehand.
    static size_t SpendEvents() {
        size_t n = 0;
        for (const auto& e : engine::services::Analytics::Events()) n += e.name == "spend_virtual_currency";
        return n;
    }

    UIManager* ui = nullptr;
};

TEST_F(WeaponLevelsWorld, TheGoldPriceFollowsTheFormulaItsReductionAndItsFloorOfOne) {
    // The bundled values: L x (L^2 / 100 + 10) + 10 for the level L bought from.
    ASSERT_EQ(WeaponManager::pGoldLevelUpValues(), (std::array<int64_t, 4>{2, 100, 10, 10}));
    auto weapon = Ego(kKnightBlade1, 1, 0, 0, 41);
    auto level0 = Ego(kKnightBlade1, 0, 0, -1, 42);
    auto high = Ego(kKnightBlade1, 1009, 0, -1, 43);
    WeaponManager::RefreshAll(true);
    // The reduction rate is written into the slot's status after RefreshAll, so that the rebuild
    // cannot replace it.
    Status& slot = Weapons().GetEquip(0)->pStatus();
    struct Case {
        const char* what;
        const WeaponInfo* weapon;
        int32_t levels;
        float reduceRate;
        int64_t price;
    };
    auto normal = Normal(0);
    // The division is on integers: for levels 1 to 9, L^2 / 100 is 0, which makes 10 x 45 + 90 =
    // 540, and level 10 adds 120, so ten levels cost 660. The limit of 0.9 as a float lies just
    // below 0.9, so 660 times it is about 593.99998 and is cut to 593, leaving 67. An empty
    // purchase still meets the floor of 1, while a normal weapon or none gives 0.
    const Case cases[] = {
        {"level 0 to 1", level0.get(), 1, 0, 10},
        // Levels 1..9 cost 10L + 10 each, level 10 costs 10 x 11 + 10.
        {"ten levels from 1", weapon.get(), 10, 0, 540 + 120},
        {"the last level below the 1010 cap", high.get(), 1, 0, 1009 * (1018081 / 100 + 10) + 10},
        {"a quarter off", weapon.get(), 10, 0.25f, 660 - 165},
        {"more than the 0.9 the table allows", weapon.get(), 10, 1.5f, 660 - 593},
        {"no level", weapon.get(), 0, 0, 1},
        {"fewer than none", weapon.get(), -3, 0, 1},
        {"a normal weapon", normal.get(), 10, 0, 0},
        {"no weapon", nullptr, 10, 0, 0},
    };
    for (const Case& c : cases) {
        slot._goldLvUpReduceRate = c.reduceRate;
        EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(c.weapon, c.levels), c.price) << c.what;
    }
    // With a reduction of 1 or more every purchase costs exactly 1.
    SetGlobal(101432, 0, 1.0f);
    // Row 101432 is the limit on the reduction and is followed here without RefreshGlobalValues:
    // under the old 0.9 the ten levels would cost 67, not 1. The second weapon lies on the board,
    // yet the rate of slot 0 reduces its price too.
    slot._goldLvUpReduceRate = 1.0f;
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(weapon.get(), 10), 1);
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(high.get(), 1), 1);
    // From level 0 to the cap in one go stays far inside 64 bits.
    slot._goldLvUpReduceRate = 0;
    // The 1010 levels add up to about 2.6 billion, which is already more than a signed 32-bit
    // number holds.
    const int64_t all = WeaponManager::GetGoldLevelUpNeedGold(level0.get(), 1010);
    EXPECT_GT(all, 2'000'000'000);
    EXPECT_LT(all, int64_t{1} << 40);
}

TEST_F(WeaponLevelsWorld, GoldPricesPastSixtyFourBitsAreNeverPayableWhateverTheReduction) {
    // Exponent 10: 64^10 = 2^60 is exact, 65 x 65^10 / 10 still fits, 66 x 66^10 / 10 does not,
    // and 79^10 alone leaves 64 bits.
    SetGoldCostValues(10, 10, 10, 10);
    auto at = [](int32_t gold, int64_t id) { return Ego(kKnightBlade1, gold, 0, -1, id); };
    auto w64 = at(64, 1), w65 = at(65, 2), w66 = at(66, 3), w79 = at(79, 4);
    // 2^60 / 10 + 10 = 115292150460684707, times 64 plus 10 gives this number, which is below the
    // 64-bit limit of about 9.22 x 10^18.
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(w64.get(), 1), 7378697629483821258);
    EXPECT_LT(WeaponManager::GetGoldLevelUpNeedGold(w65.get(), 1), kNever);
    // Level 64 costs about 7.38 x 10^18 and level 65 about 8.75 x 10^18. Each fits, but together
    // they pass the limit, so the running sum needs its own overflow check besides those on the
    // power and the product.
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(w64.get(), 2), kNever) << "the sum of two that fit";
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(w66.get(), 1), kNever) << "the level's product";
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(w79.get(), 1), kNever) << "the power itself";
    auto slotted = Ego(kKnightBlade1, 79, 0, 0, 5);
    WeaponManager::RefreshAll(true);
    // Nine tenths off the largest number would leave about 9.2 x 10^17, a price this balance could
    // pay, so the reduction must not be applied to a price that overflowed.
    Weapons().GetEquip(0)->pStatus()._goldLvUpReduceRate = 0.9f;
    EXPECT_EQ(WeaponManager::GetGoldLevelUpNeedGold(slotted.get(), 1), kNever);

    // Even the largest balance buys none of them, and nothing is queued.
    Game().SetGold(kNever);
    Buffs buffs;
    // Balance and price are the same number here, so a plain "enough gold" test would pass; the
    // refusal has to come from the price being kNever.
    for (auto* w : {w66.get(), w79.get(), slotted.get()}) {
        EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(w, 1, buffs, true));
        EXPECT_FALSE(buffs.has_value());
    }
    EXPECT_EQ(Game().GetGold(), kNever);
    EXPECT_EQ(w79->GetLevelGold(), 79);
    EXPECT_FALSE(Game().pSyncData().IsChaned());
}

TEST_F(WeaponLevelsWorld, SoulPricesAreTheTableDifferenceAndAMissingRowIsNeverPayable) {
    // Row L holds 20,000 x L^2 and stops at 500.
    auto zero = Ego(kKnightBlade1, 0, 0, -1, 1);
    auto ten = Ego(kKnightBlade1, 0, 10, -1, 2);
    auto last = Ego(kKnightBlade1, 0, 495, -1, 3);
    auto normal = Normal(0);
    // The price is the target level's row less the current level's: 20,000 x 100 for level 10,
    // less nothing for level 0.
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(zero.get(), 10), 2'000'000);
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(ten.get(), 10), 8'000'000 - 2'000'000);
    // Buying no soul level costs 0; the floor of 1 belongs to the gold price.
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(ten.get(), 0), 0);
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(last.get(), 5),
              5'000'000'000 - int64_t{20'000} * 495 * 495);
    // The target would be level 505, past the last row. Taking the missing row as 0 would give a
    // negative price, so it becomes kNever.
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(last.get(), 10), kNever);
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(normal.get(), 10), 0);
    EXPECT_EQ(WeaponManager::GetSoulLevelUpNeedSoul(nullptr, 10), 0);

    // A missing target row refuses the purchase even with every soul there is.
    ASSERT_NO_FATAL_FAILURE(SetCap(510));
    // The cap of 510 lies above the target 505, so the purchase is neither clipped nor stopped by
    // the cap and has to fail on the missing row.
    Game().SetSoul(kNever);
    Buffs buffs;
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Soul(last.get(), 10, buffs));
    EXPECT_EQ(Game().GetSoul(), kNever);
    EXPECT_EQ(last->GetLevelSoul(), 495);
    EXPECT_FALSE(Game().pSyncData().IsChaned());
}

TEST_F(WeaponLevelsWorld, TenGoldLevelsPayRebaseTheBlocksQueueTheDeltasAndUnlockTheirPassive) {
    auto weapon = Ego(kKnightBlade1, 1, 0, 0, 41);
    Ego(kWizardStaff1, 0, 0, 1, 42);
    WeaponManager::RefreshAll(true);
    Game().SetGold(10'000);
    // The current stage turns up again as the "level" parameter of the analytics event below.
    Game().SetStageCur(37);
    const int64_t powerBefore = WeaponManager::GetTeamAttPower();
    const size_t spendsBefore = SpendEvents();
    WeaponEar ear(ObserverSystem::EType::OnChangedWeaponGoldLevel);

    Buffs buffs;
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 10, buffs, true));
    EXPECT_EQ(Game().GetGold(), 10'000 - 660);
    EXPECT_EQ(weapon->GetLevelGold(), 11);
    // Going from 1 to 11 passes level 10 but not 20, so one passive is reported.
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{kPassiveAt10}));
    // The batch holds the server id followed by the number of levels added, not the level reached.
    EXPECT_EQ(Batch()._goldLevelUpInfos, (Ints{41, 10}));
    EXPECT_EQ(Batch()._addGold, -660);
    EXPECT_TRUE(Batch()._soulLevelUpInfos.empty());
    ASSERT_EQ(ear.heard.size(), 1u);
    // The purchase was given a raw pointer, yet listeners receive the shared weapon that owns it.
    EXPECT_EQ(ear.heard[0], weapon);
    EXPECT_EQ(Achievement(kAchGoldLevels), 10);
    EXPECT_EQ(HardMission(EQuestType::GLv_Up), 10);
    ASSERT_EQ(SpendEvents(), spendsBefore + 1);
    const auto& spend = engine::services::Analytics::Events().back();
    EXPECT_EQ(spend.params,
              (std::vector<engine::services::AnalyticsParam>{{"virtual_currency_name", std::string("Gold")},
                                                             {"value", int64_t{660}},
                                                             {"source", std::string("DoWeaponLevelUp_Gold")},
                                                             {"level", int64_t{37}}}));

    // The power rose by the levels and their passive, exactly as a rebuild of every block finds it.
    const int64_t powerAfter = WeaponManager::GetTeamAttPower();
    EXPECT_GT(powerAfter, powerBefore);
    // These are copies, not references, because the rebuild below writes to the originals; the
    // loop then compares each copy with its rebuilt original. A difference would mean that the
    // purchase and RefreshAll work out the blocks differently.
    const Status slot = Weapons().GetEquip(0)->pStatus();
    const Status own = weapon->pStatus();
    WeaponManager::RefreshAll(true);
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), powerAfter);
    for (const Status* s : {&slot, &own}) {
        const Status& rebuilt = s == &slot ? Weapons().GetEquip(0)->pStatus() : weapon->pStatus();
        EXPECT_EQ(s->pAtt_Cal(), rebuilt.pAtt_Cal());
        EXPECT_EQ(s->pDef_Cal(), rebuilt.pDef_Cal());
        EXPECT_EQ(s->pHpMax_Cal(), rebuilt.pHpMax_Cal());
    }

    // More levels of the same weapon add up in the same pair.
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 1, buffs, false));
    EXPECT_EQ(Batch()._goldLevelUpInfos, (Ints{41, 11}));
    // The step from 11 to 12 costs 11 x (121 / 100 + 10) + 10 = 131, so the batch stands at -791.
    EXPECT_EQ(Batch()._addGold, -660 - (11 * (1 + 10) + 10));
}

TEST_F(WeaponLevelsWorld, TheCapClipsAPurchaseWithItsToastAndRefusesAtTheCap) {
    auto weapon = Ego(kKnightBlade1, 95, 0, -1, 41);
    // Without a reduction levels 95 to 99 cost 9510, 9802, 10098, 10398 and 10702, together 50510.
    const int64_t fiveLevels = WeaponManager::GetGoldLevelUpNeedGold(weapon.get(), 5);
    ASSERT_LT(fiveLevels, WeaponManager::GetGoldLevelUpNeedGold(weapon.get(), 10));
    WeaponEar ear(ObserverSystem::EType::OnChangedWeaponGoldLevel);
    Buffs buffs;

    // Clipped but short of gold: the toast, and nothing else.
    Game().SetGold(fiveLevels - 1);
    // Clipping comes before the balance is checked, so the player sees the cap toast even though
    // the purchase then fails for want of gold.
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 10, buffs, true));
    EXPECT_EQ(Toast(), TableManager::GetString(kMaxLevelText));
    EXPECT_EQ(weapon->GetLevelGold(), 95);
    EXPECT_FALSE(Game().pSyncData().IsChaned());

    // x10 at 95 of 100 buys five levels at the five-level price, with the toast.
    ClearToast();
    Game().SetGold(fiveLevels + 7);
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 10, buffs, true));
    EXPECT_EQ(Toast(), TableManager::GetString(kMaxLevelText));
    EXPECT_EQ(weapon->GetLevelGold(), 100);
    EXPECT_EQ(Game().GetGold(), 7);
    EXPECT_EQ(Batch()._goldLevelUpInfos, (Ints{41, 5}));
    // Levels 96 to 100 unlock nothing of this weapon, whose two passives came at 10 and 20.
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{}));
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0], weapon);

    // At the cap: refused, with the toast only when asked for.
    Game().SetGold(1'000'000'000);
    // The large balance rules out a lack of gold as the reason. The toast is cleared in each
    // round, or the text of an earlier purchase would be read.
    for (bool isShowMsg : {false, true}) {
        ClearToast();
        EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 1, buffs, isShowMsg));
        EXPECT_FALSE(buffs.has_value());
        EXPECT_EQ(Toast(), isShowMsg ? TableManager::GetString(kMaxLevelText) : "");
    }
    EXPECT_EQ(Game().GetGold(), 1'000'000'000);
    EXPECT_EQ(ear.heard.size(), 1u);

    // Soul levels always toast, at the cap and clipped.
    auto soul = Ego(kKnightBlade1, 0, 98, -1, 42);
    // Soul is plentiful, so the cap alone limits the purchase: from 98 two of the ten levels are
    // left. The soul call has no flag for the toast.
    Game().SetSoul(kNever - 1);
    ClearToast();
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Soul(soul.get(), 10, buffs));
    EXPECT_EQ(soul->GetLevelSoul(), 100);
    EXPECT_EQ(Toast(), TableManager::GetString(kMaxLevelText));
    ClearToast();
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Soul(soul.get(), 1, buffs));
    EXPECT_EQ(Toast(), TableManager::GetString(kMaxLevelText));
}

TEST_F(WeaponLevelsWorld, AtTheCapOfTheLastStageTheBundledPriceIsPaidInFullNeverOneGold) {
    ASSERT_NO_FATAL_FAILURE(SetCap(1010));
    auto weapon = Ego(kKnightBlade1, 1009, 0, -1, 41);
    // 1009 x (10180 + 10) + 10 = 10,281,720, one level's price with the bundled values.
    const int64_t price = 1009 * (1018081 / 100 + 10) + 10;
    ASSERT_EQ(WeaponManager::GetGoldLevelUpNeedGold(weapon.get(), 1), price);
    Buffs buffs;
    Game().SetGold(price - 1);
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 1, buffs, true));
    EXPECT_EQ(Game().GetGold(), price - 1);
    EXPECT_EQ(weapon->GetLevelGold(), 1009);
    // x100 is clipped to the one level left.
    Game().SetGold(price);
    // The price is taken after clipping; for the hundred levels asked for, this balance would fall
    // far short.
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 100, buffs, true));
    EXPECT_EQ(Game().GetGold(), 0);
    EXPECT_EQ(weapon->GetLevelGold(), 1010);
    EXPECT_EQ(Batch()._addGold, -price);
    Game().SetGold(price);
    // At the cap no level is left to buy, and the price of no level is 1. The refusal must
    // therefore come before any payment, or this call would take one gold and give nothing.
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 1, buffs, true));
    EXPECT_EQ(Game().GetGold(), price);
}

TEST_F(WeaponLevelsWorld, PurchasesTheServerCouldNotTakeChangeNothing) {
    auto owned = Ego(kKnightBlade1, 5, 5, -1, 41);
    // A display weapon (server id 0) lying where the player's would, and a weapon of
    // another player's snapshot that is none of the player's.
    auto display = std::make_shared<WeaponInfo_Ego>(owned->pTableInfo(), 0, ECampType::Player,
                                                    WeaponInfo_Ego::PlayerBonus());
    // The display weapon is put among the player's own, so its place in the list must not be
    // enough; its server id of 0 is what sets it apart from the owned one.
    Weapons().pWeapons().push_back(display);
    auto stranger = std::make_shared<WeaponInfo_Ego>(owned->pTableInfo(), 77, ECampType::PVPEnemy,
                                                     WeaponInfo_Ego::PlayerBonus());
    auto normal = Normal(3);
    Game().SetGold(1'000'000);
    Game().SetSoul(1'000'000'000);
    WeaponEar ear(ObserverSystem::EType::OnChangedWeaponGoldLevel);
    WeaponEar soulEar(ObserverSystem::EType::OnChangedWeaponSoulLevel);
    struct Case {
        const char* what;
        WeaponInfo* weapon;
        int32_t levels;
    };
    const Case cases[] = {
        {"no weapon", nullptr, 1},
        {"a normal weapon", normal.get(), 1},
        {"a display weapon", display.get(), 1},
        {"another player's weapon", stranger.get(), 1},
        {"no level", owned.get(), 0},
        {"levels taken away", owned.get(), -3},
    };
    for (const Case& c : cases) {
        // The result starts out engaged with an empty list, so has_value() being false afterwards
        // proves that a refusal resets it and leaves no earlier passives for the caller to show.
        Buffs buffs = Buffs{std::vector<const _111_passive_skill::Values*>{}};
        EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(c.weapon, c.levels, buffs, true)) << c.what;
        EXPECT_FALSE(buffs.has_value()) << c.what;
        EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Soul(c.weapon, c.levels, buffs)) << c.what;
    }
    // Short by one: no toast, no change.
    const int64_t price = WeaponManager::GetGoldLevelUpNeedGold(owned.get(), 10);
    // Ten levels from 5 cost 400 for levels 5 to 9 and 710 for 10 to 14, 1110 in all, so the
    // balance is 1109.
    Game().SetGold(price - 1);
    Buffs buffs;
    ClearToast();
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Gold(owned.get(), 10, buffs, true));
    Game().SetSoul(WeaponManager::GetSoulLevelUpNeedSoul(owned.get(), 10) - 1);
    EXPECT_FALSE(WeaponManager::DoWeaponLevelUp_Soul(owned.get(), 10, buffs));
    // 5 plus 10 stays below the cap of 100, so nothing was clipped, and a mere lack of gold or
    // soul shows no toast.
    EXPECT_EQ(Toast(), "");

    EXPECT_EQ(Game().GetGold(), price - 1);
    // The owned weapon keeps the 5 and 5 it was made with; the other two were made without levels
    // and stay at 0.
    for (const auto& w : {owned, display, stranger}) {
        EXPECT_EQ(w->GetLevelGold(), w == owned ? 5 : 0);
        EXPECT_EQ(w->GetLevelSoul(), w == owned ? 5 : 0);
    }
    EXPECT_FALSE(Game().pSyncData().IsChaned());
    EXPECT_TRUE(ear.heard.empty());
    EXPECT_TRUE(soulEar.heard.empty());
    EXPECT_EQ(Achievement(kAchGoldLevels), 0);
}

TEST_F(WeaponLevelsWorld, SoulLevelsPayTheTableDifferenceAndUnlockPassivesTheGoldLevelUnlockedToo) {
    auto weapon = Ego(kKnightBlade1, 0, 0, 2, 9);
    WeaponManager::RefreshAll(true);
    Game().SetGold(1'000'000);
    Game().SetSoul(9'000'000);
    const size_t spendsBefore = SpendEvents();
    WeaponEar ear(ObserverSystem::EType::OnChangedWeaponSoulLevel);
    Buffs buffs;

    // Gold first: its level 10 unlocks the first passive.
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 10, buffs, true));
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{kPassiveAt10}));
    const int64_t gold = Game().GetGold();
    // Copies of the batch's values, so that the soul purchases can be shown to leave the gold
    // entries alone.
    const Ints goldPairs = Batch()._goldLevelUpInfos;
    const int64_t batchGold = Batch()._addGold;

    // The soul level reaches 10 as well: the same passive comes again.
    const int64_t powerOnce = WeaponManager::GetTeamAttPower();
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Soul(weapon.get(), 10, buffs));
    // Gold and soul levels unlock passives separately: level 10 on either side reports 111007, and
    // the team's power rises again below.
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{kPassiveAt10}));
    EXPECT_EQ(weapon->GetLevelSoul(), 10);
    EXPECT_EQ(weapon->GetConsumedSoul(), 2'000'000);
    EXPECT_EQ(Game().GetSoul(), 7'000'000);
    // Soul entries are triples of server id, levels added and souls paid, where the gold entries
    // are pairs.
    EXPECT_EQ(Batch()._soulLevelUpInfos, (Ints{9, 10, 2'000'000}));
    EXPECT_GT(WeaponManager::GetTeamAttPower(), powerOnce);
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0], weapon);
    EXPECT_EQ(Achievement(kAchSoulLevels), 10);
    EXPECT_EQ(HardMission(EQuestType::SLv_Up), 10);

    // Ten more to 20 cost rows 20 less 10 and unlock the second passive only.
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Soul(weapon.get(), 10, buffs));
    EXPECT_EQ(Keys(buffs), (std::vector<int32_t>{kPassiveAt20}));
    // 9,000,000 less 2,000,000 for the first ten levels and 6,000,000 for the next ten. The
    // consumed soul equals the table row of the level reached, 8,000,000 at 20.
    EXPECT_EQ(Game().GetSoul(), 1'000'000);
    EXPECT_EQ(weapon->GetConsumedSoul(), 8'000'000);
    // The second purchase adds to the triple already there, in levels and in souls.
    EXPECT_EQ(Batch()._soulLevelUpInfos, (Ints{9, 20, 8'000'000}));

    // Soul is paid from soul alone: the gold, its deltas and the analytics stay as the gold level left them.
    EXPECT_EQ(Game().GetGold(), gold);
    EXPECT_EQ(Batch()._goldLevelUpInfos, goldPairs);
    EXPECT_EQ(Batch()._addGold, batchGold);
    // The one new event is from the gold purchase; neither soul purchase reports a spend.
    EXPECT_EQ(SpendEvents(), spendsBefore + 1);

    // The blocks agree with a rebuild of every block.
    const int64_t power = WeaponManager::GetTeamAttPower();
    WeaponManager::RefreshAll(true);
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), power);
}

// A fight's dead hero stays dead while its weapon's level raises its maximum.
class WeaponLevelsFight : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        // The boot tables were read again: the missions rebuild on their new rows.
        Game().pMissionData().Init();
        ASSERT_NO_FATAL_FAILURE(fight.Build(3));
        // Best stage 90 gives account level 10 and a cap of 100, well above the six levels bought
        // in the fight.
        Game().SetStageBest(90);
        Game().RefreshAccountLevel();
    }
    void TearDown() override {
        // The fight stands on the world, so it is stopped before the world is taken down.
        fight.Stop();
        WeaponWorld::TearDown();
    }
    testing_support::StageOneFight fight;
};

TEST_F(WeaponLevelsFight, LevellingADeadHerosWeaponLeavesItsHitPointsAtZero) {
    // Slot 1's weapon as the download gives it, with its server id.
    EquipInfo* slot = Weapons().GetEquip(1);
    // The fight's own weapon is replaced by one with the same table row and a server id, because a
    // weapon with id 0 is refused at purchase.
    auto weapon =
        std::make_shared<WeaponInfo_Ego>(static_cast<WeaponInfo_Ego&>(*slot->pWeapon()).pTableInfo(), 51,
                                         ECampType::Player, WeaponInfo_Ego::Bonus{});
    // The weapon's slot index and the slot's weapon are set separately and must agree.
    weapon->pEquipIndex(1);
    slot->pWeapon(weapon);
    Hero* hero = fight.heroes->GetPlayer_WithEquipIndex(1);
    ASSERT_NE(hero, nullptr);
    // Hero and slot share one status object, so hit points changed through the slot are the hero's
    // own.
    ASSERT_EQ(hero->pStatus(), &slot->pStatus());
    Game().SetGold(1'000'000);
    Buffs buffs;

    // A living hero gains the new hit points at once.
    const int64_t hp = slot->pStatus()._hp;
    const int64_t max = slot->pStatus().pHpMax_Cal();
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 1, buffs, false));
    EXPECT_GT(slot->pStatus().pHpMax_Cal(), max);
    // The current hit points rise by just the gain in the maximum, so damage already taken stays
    // and the hero is not healed in full.
    EXPECT_EQ(slot->pStatus()._hp, hp + slot->pStatus().pHpMax_Cal() - max);

    // Hit points go to 0 before DoDie, giving the state of a fallen hero. Adding the gain as for a
    // living one would lift them above 0 while the hero still counts as dead.
    slot->pStatus()._hp = 0;
    hero->DoDie(false, false);
    ASSERT_TRUE(hero->IsDied());
    const int64_t deadMax = slot->pStatus().pHpMax_Cal();
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 5, buffs, false));
    EXPECT_GT(slot->pStatus().pHpMax_Cal(), deadMax);
    EXPECT_EQ(slot->pStatus()._hp, 0);
    EXPECT_TRUE(hero->IsDied());
}

}  // namespace
