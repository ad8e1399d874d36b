// Landed drops become icons on screen that fly to their counters and credit the account
// when they arrive; an icon cleared on the way credits at once, and never twice.
#include <algorithm>
#include <vector>

#include "DropsFixture.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using EItemType = Table_Enums::EItemType;
using Item = UICom_DropItemCollector_Item;

// Works on the panel, balances and sync batch of the drops fixture. Flights advance only when the
// driver runs frames, so a balance can be checked before and after the arrival.
class BattleDropCollector : public battle_test::DropsWorld {
protected:
    // A landed piece at the lane's middle.
    void Land(EItemType type, int64_t count) { collector->AddDropItem(type, count, {1.8f, 0.5f, 0}); }

    // Returns the first active icon of the kind's pool, or null when none is in the air. With
    // several in flight it says nothing about the others.
    Item* FlyingIcon(EItemType type) const {
        for (const auto& ref : collector->Pool(UIPanel_DropItemCollector::PoolIndex(type)))
            if (ref && ref->pGbj()->activeSelf()) return ref.Get();
        return nullptr;
    }

    // Counts over the whole event log, so compare it with a count taken earlier in the same test.
    static size_t EarnedEvents() {
        const auto& events = engine::services::Analytics::Events();
        return static_cast<size_t>(std::count_if(
            events.begin(), events.end(), [](const auto& e) { return e.name == "earn_virtual_currency"; }));
    }
};

TEST_F(BattleDropCollector, EachKindFliesToItsCounterAndCreditsItsBalanceOnArrival) {
    struct Case {
        EItemType type;
        int64_t (GameData::*balance)() const;
        // Only gold also goes into the batch's _addGold; the other three kinds must leave that sum
        // as it was.
        bool synced;
        const char* name;
    };
    const Case cases[] = {{EItemType::Gold, &GameData::GetGold, true, "Gold"},
                          {EItemType::Gem, &GameData::GetGem, false, "Gem"},
                          {EItemType::Obsidian, &GameData::GetObsidian, false, "Obsidian"},
                          {EItemType::Quartz, &GameData::GetQuartz, false, "Quartz"}};
    for (const auto& c : cases) {
        const int64_t goldBatch = Batch()._addGold;
        Land(c.type, 250);
        Item* icon = FlyingIcon(c.type);
        ASSERT_NE(icon, nullptr) << c.name;
        EXPECT_EQ(icon->pImage()->sprite(), icon->_sprIcons[static_cast<size_t>(Item::IconIndex(c.type))]);
        EXPECT_EQ((Game().*c.balance)(), 0) << c.name;
        // The flight takes about 0.3 s: at 0.25 nothing is credited yet, and at 0.35 the full 250
        // is.
        driver.RunFor(0.25);
        EXPECT_EQ((Game().*c.balance)(), 0) << c.name;
        driver.RunFor(0.1);
        EXPECT_EQ((Game().*c.balance)(), 250) << c.name;
        EXPECT_EQ(Batch()._addGold, goldBatch + (c.synced ? 250 : 0)) << c.name;
        EXPECT_FALSE(icon->pGbj()->activeSelf()) << "free again";
        const auto& last = engine::services::Analytics::Events().back();
        EXPECT_EQ(last.name, "earn_virtual_currency");
        EXPECT_EQ(last.params[0].value, (std::variant<std::string, int64_t, double>{std::string(c.name)}));
        EXPECT_EQ(last.params[1].value, (std::variant<std::string, int64_t, double>{int64_t{250}}));
        EXPECT_EQ(last.params[2].value,
                  (std::variant<std::string, int64_t, double>{std::string("dropitem")}));
    }
    EXPECT_EQ(Batch()._addDropedSoul, 0);
    EXPECT_EQ(Batch()._treasureBox_Gem.size(), 0u) << "a box records its gems itself";
}

TEST_F(BattleDropCollector, AStraightIconEndsOnItsTarget) {
    Land(EItemType::Gold, 5);
    Item* icon = FlyingIcon(EItemType::Gold);
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 start = icon->pRT()->anchoredPosition();
    const engine::Vec2 target = collector->TargetOf(EItemType::Gold)->anchoredPosition();
    EXPECT_GT((start - target).magnitude(), 100.0f) << "starts over the lane, not at the counter";
    // Stops just short of the arrival, because the position is to be read while the icon is still
    // flying.
    driver.RunFor(0.29);
    EXPECT_LT((icon->pRT()->anchoredPosition() - target).magnitude(), 5.0f);
}

TEST_F(BattleDropCollector, SoulTakesACurveWithATrailAndCreditsTheDroppedSoul) {
    Land(EItemType::Soul, 40);
    Item* icon = FlyingIcon(EItemType::Soul);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pImage()->color().a, 0.0f) << "only the trail is seen";
    double creditedAt = -1;
    size_t longestStrip = 0;
    // The frame limit ends the loop even if the icon is never hidden; the check after it then
    // fails instead of the test hanging.
    for (int f = 0; f < 150 && icon->pGbj()->activeSelf(); ++f) {
        driver.RunFrame();
        // The strip grows and shrinks during the flight, so the longest one seen is kept.
        longestStrip = std::max(longestStrip, icon->pTrail()->drawnPointCount());
        // Takes the first frame that shows the credit. The icon stays active for another second,
        // so arrival and hiding are two separate moments.
        if (creditedAt < 0 && Game().GetDropedSoul() == 40) creditedAt = engine::Time::unscaledTime();
    }
    EXPECT_GE(longestStrip, 3u);
    EXPECT_GE(creditedAt, 0.3 - 1e-6);
    EXPECT_LE(creditedAt, 1.0 + 1.0 / 30);
    EXPECT_EQ(Game().GetSoul(), 0) << "the banked soul waits for the rebirth";
    EXPECT_EQ(Batch()._addDropedSoul, 40);
    EXPECT_FALSE(icon->pGbj()->activeSelf());
    EXPECT_NEAR(engine::Time::unscaledTime() - creditedAt, 1.0, 1.0 / 30) << "hidden a second after";
}

TEST_F(BattleDropCollector, FlightsRunOnRealTimeAlsoWhileTheGameIsPaused) {
    // With the scale at 0 game time stands still, so an icon moved by it would never arrive.
    engine::Time::SetTimeScale(0);
    Land(EItemType::Gold, 30);
    driver.RunFor(0.35);
    EXPECT_EQ(Game().GetGold(), 30);
}

TEST_F(BattleDropCollector, NothingIsCreditedOrReportedForNothing) {
    const size_t before = EarnedEvents();
    Land(EItemType::Gold, 0);
    EXPECT_NE(FlyingIcon(EItemType::Gold), nullptr) << "it still flies";
    Land(EItemType::MazeKey, 3);  // not a collected kind: no icon at all
    driver.RunFor(0.5);
    EXPECT_EQ(Game().GetGold(), 0);
    EXPECT_EQ(EarnedEvents(), before);
    EXPECT_EQ(Batch()._addGold, 0);
}

TEST_F(BattleDropCollector, ClearedIconsCreditWhatTheyCarryOnce) {
    Land(EItemType::Gold, 70);
    Land(EItemType::Soul, 20);
    Land(EItemType::Gem, 3);
    // Well short of the 0.3 s flight, so all three icons still carry their amounts when they are
    // cleared.
    driver.RunFor(0.1);
    collector->ClearDropItems();  // a mode is entered while they fly
    EXPECT_EQ(Game().GetGold(), 70);
    EXPECT_EQ(Batch()._addGold, 70);
    EXPECT_EQ(Game().GetDropedSoul(), 20);
    EXPECT_EQ(Batch()._addDropedSoul, 20);
    EXPECT_EQ(Game().GetGem(), 3);
    for (auto type : {EItemType::Gold, EItemType::Soul, EItemType::Gem}) EXPECT_EQ(FlyingIcon(type), nullptr);
    const size_t events = EarnedEvents();
    // Long enough for the old flights to have ended. Neither a leftover arrival nor the second
    // clear may credit or report the same amount again.
    driver.RunFor(2);
    collector->ClearDropItems();
    EXPECT_EQ(Game().GetGold(), 70);
    EXPECT_EQ(Batch()._addGold, 70);
    EXPECT_EQ(Game().GetDropedSoul(), 20);
    EXPECT_EQ(EarnedEvents(), events);
}

TEST_F(BattleDropCollector, APanelThatIsNotUpCreditsAtOnce) {
    ui->HidePanel(EUIPanelType::DropItemCollector, true);
    // With the panel hidden no icon could fly, so the amount goes straight to the balance. Showing
    // the panel again must not replay it.
    Land(EItemType::Gold, 12);
    EXPECT_EQ(Game().GetGold(), 12);
    EXPECT_EQ(FlyingIcon(EItemType::Gold), nullptr);
    ui->ShowPanel(EUIPanelType::DropItemCollector);
    driver.RunFor(1);
    EXPECT_EQ(Game().GetGold(), 12);

    // Gone mid-flight: what the icons carried is credited, and they are free once it is back.
    Land(EItemType::Gold, 5);
    Land(EItemType::Soul, 9);
    driver.RunFor(0.1);
    ui->HidePanel(EUIPanelType::DropItemCollector, true);
    // The 12 from before plus the 5 that were in the air; the soul adds its 9 in the same way.
    EXPECT_EQ(Game().GetGold(), 17);
    EXPECT_EQ(Game().GetDropedSoul(), 9);
    ui->ShowPanel(EUIPanelType::DropItemCollector);
    EXPECT_EQ(FlyingIcon(EItemType::Gold), nullptr);
    EXPECT_EQ(FlyingIcon(EItemType::Soul), nullptr);
    driver.RunFor(2);
    EXPECT_EQ(Game().GetGold(), 17);
    EXPECT_EQ(Batch()._addGold, 17);
    EXPECT_EQ(Batch()._addDropedSoul, 9);
}

TEST_F(BattleDropCollector, EachKindHasAPoolThatGrowsForABurstAndReusesFreeIcons) {
    for (int32_t index = 0; index < UIPanel_DropItemCollector::kPoolCount; ++index)
        EXPECT_EQ(collector->Pool(index).size(), 20u);
    // One more than the 20 icons a pool starts with. None has arrived yet, so the last one needs a
    // new icon, and only the gold pool grows.
    for (int i = 0; i < 21; ++i) Land(EItemType::Gold, 1);
    const auto& gold = collector->Pool(UIPanel_DropItemCollector::PoolIndex(EItemType::Gold));
    EXPECT_EQ(gold.size(), 21u);
    EXPECT_EQ(collector->Pool(UIPanel_DropItemCollector::PoolIndex(EItemType::Gem)).size(), 20u);
    driver.RunFor(0.35);
    EXPECT_EQ(Game().GetGold(), 21);
    // All 21 are free again, so this landing takes the first of them and the pool stays at 21.
    Land(EItemType::Gold, 1);
    EXPECT_TRUE(gold.front()->pGbj()->activeSelf()) << "the first free icon";
    EXPECT_EQ(gold.front()->pImage()->sprite(), gold.front()->_sprIcons[0])
        << "the same kind keeps its image";
    EXPECT_EQ(gold.size(), 21u);
}

TEST_F(BattleDropCollector, DropsFindAPanelMadeAfterThem) {
    // A Ref tests as empty once its object is destroyed, which is how the check below knows that
    // the old panel is really gone. The frame in between lets the destruction finish.
    engine::Ref<UIPanel_DropItemCollector> old = collector;
    ui->DestroyPanel(EUIPanelType::DropItemCollector);
    driver.RunFrame();
    ASSERT_FALSE(old);
    ui->ShowPanel(EUIPanelType::DropItemCollector);  // a new panel; the drops knew the old one
    Kill(EItemType::Gem, 6);
    // Gives the dropped pieces time to land while their icons are still flying. The 6 gems arrive
    // as two icons, and the next 0.3 s completes both flights.
    driver.RunFor(0.8);
    auto* fresh = dynamic_cast<UIPanel_DropItemCollector*>(ui->FindPanel(EUIPanelType::DropItemCollector));
    ASSERT_NE(fresh, nullptr);
    int flying = 0;
    for (const auto& ref : fresh->Pool(UIPanel_DropItemCollector::PoolIndex(EItemType::Gem)))
        if (ref && ref->pGbj()->activeSelf()) ++flying;
    EXPECT_EQ(flying, 2);
    driver.RunFor(0.3);
    EXPECT_EQ(Game().GetGem(), 6);
}

}  // namespace
