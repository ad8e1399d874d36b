/*
 * Follows a treasure box from the stage start that offers it to the tap or Take call that opens
 * it. The fixture seeds one gold, one obsidian and one gem row, and StartStage forces the row draw
 * and broadcasts the stage message; the manager answers by placing a box or none. Opening a box
 * drops its reward, records the stage and the batch counters, and returns the box to the pool.
 * Because an opened stage gets no second box, tests that open several boxes must advance the stage
 * in between. The tap tests run the same path through the camera and the UI event system.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DropsFixture.h"
#include "battle/MapObjectManager.h"
#include "battle/SortingLayers.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/media/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/AbilityData.h"
#include "tables/_101_global_value.h"
#include "tables/_112_stagebox.h"
#include "ui/TemplateParts.h"

namespace {

using battle_test::DropsWorld;
using EItemType = Table_Enums::EItemType;
namespace tp = template_parts;

constexpr int32_t kGoldRow = 112001, kObsidianRow = 112002, kGemRow = 112003;
// With three rows, a draw of r in [0, 1e8) picks row r / 33333333.
constexpr int64_t kDrawGold = 0, kDrawObsidian = 40000000, kDrawGem = 99999999;

// Collects quest events for as long as it lives. Unregistering in the destructor also covers a
// test that returns early on a failed ASSERT, which would otherwise leave the handler with a
// listener that no longer exists.
class QuestProgress : public ObserverSystem::Listener {
public:
    QuestProgress() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnQuestProcess); }
    ~QuestProgress() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // Other message types fail the cast and are skipped.
        if (const auto* q = msg.As<ObserverSystem::Msg::OnQuestProcess>()) types.push_back(q->_questType);
    }
    std::vector<Table_Enums::EQuestType> types;
};

// The defaults leave no chance to luck: a box is always offered, the jackpot never hits, and the
// box stage of 0 lies below the current stage 10. A test changes only the setting it is about.
class TreasureBoxWorld : public DropsWorld {
protected:
    void SetUp() override {
        DropsWorld::SetUp();
        Row(kGoldRow, EItemType::Gold, 0, 0, 0);
        Row(kObsidianRow, EItemType::Obsidian, 100, 500, 300);
        Row(kGemRow, EItemType::Gem, 5, 5, 600);
        manager = engine::SceneObject::Create("MapObjectManager")->AddComponent<MapObjectManager>();
        Ability().SetTresureBoxChance(1);
        Ability().SetGoldBoxRate(0.5f);
        Ability().SetGoldBoxJackpotChance(0);
        Game().SetMonsterGold(25);
        Game().SetStageCur(10);
        Game().pTresureBoxStage(0);
    }
    // An ASSERT in a helper ends only the helper, not the calling test; the failure is still
    // recorded. The index is derived from the key, so 112001 becomes 1.
    static void Row(int32_t key, EItemType type, int32_t min, int32_t max, int32_t cool) {
        _112_stagebox::Values row{};
        row._key = key;
        row._table = 112;
        row._index = key - 112000;
        row._asset_type = type;
        row._min = min;
        row._max = max;
        row._cooltime = cool;
        ASSERT_TRUE(_112_stagebox::Add(row).ok());
    }
    // The weights go to consecutive keys, so their order is the jackpot grade, starting at 0. A
    // single non-zero weight makes that grade certain.
    static void JackpotWeights(std::initializer_list<int64_t> weights) {
        int32_t key = MapObject_TresureBox::kJackpotFirstKey;
        for (int64_t w : weights) {
            _101_global_value::Values row{};
            row._key = key++;
            row._table = 101;
            row._value1 = w;
            ASSERT_TRUE(_101_global_value::Add(row).ok());
        }
    }
    static AbilityData& Ability() { return Game().pAbilityData(); }

    // The stage start as the stage entry announces it, with the row draw forced.
    MapObject_TresureBox* StartStage(int64_t draw) {
        // Only the row draw is forced. Clearing right after the broadcast keeps a value that was
        // not used, as when no box is offered, from steering later rolls such as the reward
        // amount.
        engine::random::ForceInts({draw});
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
        engine::random::ClearForced();
        return manager->GetTresureBox();
    }
    // Sums counts instead of items, so a reward split over several drops still adds up. Items that
    // are not spawned are skipped, since the list can also hold returned ones.
    int64_t Dropped(EItemType type) const {
        int64_t sum = 0;
        for (DropItem* d : drops->pDropItems())
            if (d->pIsSpawned() && d->pItemType() == type) sum += d->pCount();
        return sum;
    }
    int32_t Key(const MapObject_TresureBox* box) const { return box->pTableInfo()->_key; }

    MapObjectManager* manager = nullptr;
};

// The block applies to the recorded stage alone: 40 offers nothing, while 41 offers a box again.
TEST_F(TreasureBoxWorld, NoSecondBoxAtAStageWhoseBoxWasOpened) {
    Game().SetStageCur(40);
    Game().pTresureBoxStage(40);
    EXPECT_EQ(StartStage(kDrawGold), nullptr);
    Game().SetStageCur(41);
    MapObject_TresureBox* box = StartStage(kDrawGold);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Key(box), kGoldRow);
    EXPECT_EQ(manager->pMapObjects().size(), 1u);
}

TEST_F(TreasureBoxWorld, AFailedChanceOffersNothing) {
    Ability().SetTresureBoxChance(0);
    EXPECT_EQ(StartStage(kDrawGold), nullptr);
    EXPECT_TRUE(manager->pMapObjects().empty());
}

TEST_F(TreasureBoxWorld, ACoolingKindGivesThePlainBoxAndKeepsItsTimer) {
    struct Case {
        const char* name;
        float gemTimer;
        int32_t row;
        float gemTimerAfter;
    };
    // A kind is ready only when its timer is below zero. Exactly 0 still counts as cooling, so a
    // timer that has never ticked yields the gold box too. Falling back leaves the gem timer as it
    // was, and only a gem box that is really offered restarts it at the row's 600.
    const Case cases[] = {
        {"still cooling", 25.0f, kGoldRow, 25.0f},
        {"never ticked", 0.0f, kGoldRow, 0.0f},
        {"cooled down", -0.1f, kGemRow, 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetTreasureBoxRemainTime(EItemType::Gem, c.gemTimer);
        MapObject_TresureBox* box = StartStage(kDrawGem);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Key(box), c.row);
        EXPECT_FLOAT_EQ(manager->GetTreasureBoxRemainTime(EItemType::Gem), c.gemTimerAfter);
        // Despawning removes the box without opening it, so the stage is not recorded and the next
        // case can start stage 10 again.
        box->Despawn();
    }
}

TEST_F(TreasureBoxWorld, TimersRunOnScaledTimeWhileTheManagerTicks) {
    manager->SetTreasureBoxRemainTime(EItemType::Obsidian, 0.05f);
    engine::Time::SetTimeScale(2);
    // The frame supplies the elapsed time and the manager's own tick spends it: 0.05 - 2 * 0.05 =
    // -0.05, just past zero and therefore ready.
    driver.RunFrame(0.05f);
    manager->Tick();
    EXPECT_NEAR(manager->GetTreasureBoxRemainTime(EItemType::Obsidian), -0.05f, 1e-5f);
    MapObject_TresureBox* box = StartStage(kDrawObsidian);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Key(box), kObsidianRow);
    EXPECT_FLOAT_EQ(manager->GetTreasureBoxRemainTime(EItemType::Obsidian), 300.0f);
}

// Type 999 has no cooldown entry, so it can never be ready and the draw falls back to gold. With
// two rows the same high draw lands on the second one.
TEST_F(TreasureBoxWorld, AKindOutsideTheCooldownTableIsNeverOffered) {
    _112_stagebox::Clear();
    Row(kGoldRow, EItemType::Gold, 0, 0, 0);
    Row(112004, static_cast<EItemType>(999), 1, 1, 10);
    MapObject_TresureBox* box = StartStage(kDrawGem);  // the second of two rows
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Key(box), kGoldRow);
}

TEST_F(TreasureBoxWorld, ABoxStandsBeforeThePortalDressedByItsKind) {
    MapObject_TresureBox* box = StartStage(kDrawGold);
    ASSERT_NE(box, nullptr);
    const float portal = 8.0f;
    // The allowed band is 0.6 to 2 units before the portal, here x from 6 to 7.4. The transform
    // must agree with the logical position, because taps are aimed through the transform.
    EXPECT_GE(box->pPos().x, portal - 2.0f);
    EXPECT_LE(box->pPos().x, portal - 0.6f);
    EXPECT_NEAR(box->pTrans()->position().x, box->pPos().x, 1e-5f);
    ASSERT_NE(box->pGbjResource(), nullptr);
    auto* sprite = box->pGbjResource()->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingLayerID(), SortingLayers::_mapObject);
    ASSERT_NE(box->pBoxCollider(), nullptr);
    EXPECT_EQ(box->pBoxCollider()->size().x, 2.0f);
    box->Take();
    // Pooled boxes keep their one collider when they come back.
    bool cameBack = false;
    // Each round needs a new stage, since Take records the current one and blocks a second box
    // there.
    for (int32_t stage = 11; stage <= 16; ++stage) {
        Game().SetStageCur(stage);
        MapObject_TresureBox* next = StartStage(kDrawGold);
        ASSERT_NE(next, nullptr);
        // Without proof that the first box was reused at least once, the collider check would say
        // nothing about pooling. A respawn that added a collider each time would show up here as
        // two.
        cameBack = cameBack || next == box;
        EXPECT_EQ(next->gameObject()->GetComponents<engine::BoxCollider>().size(), 1u);
        next->Take();
    }
    EXPECT_TRUE(cameBack);
}

TEST_F(TreasureBoxWorld, AGoldBoxPaysHalfToEvenTimesTheJackpot) {
    JackpotWeights({0, 0, 0, 1, 0, 0});
    struct Case {
        int64_t monsterGold;
        float jackpotChance;
        int64_t paid;
    };
    // The base is monster gold times the box rate of 0.5, rounded half to even: 12.5 becomes 12
    // and 13.5 becomes 14. The jackpot multiplies the rounded value, 12 * 30 = 360; multiplying
    // first would give 375.
    const Case cases[] = {{25, 0, 12}, {27, 0, 14}, {25, 1, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        Game().SetStageCur(Game().GetStageCur() + 1);
        Game().SetMonsterGold(c.monsterGold);
        Ability().SetGoldBoxJackpotChance(c.jackpotChance);
        // Drops of earlier cases still lie on the lane, so only the difference belongs to this
        // box.
        const int64_t before = Dropped(EItemType::Gold);
        MapObject_TresureBox* box = StartStage(kDrawGold);
        ASSERT_NE(box, nullptr);
        box->Take();
        EXPECT_EQ(Dropped(EItemType::Gold) - before, c.paid);
    }
    // The grade-3 jackpot showed its two effects at the box.
    auto* lane = MakeLane()->pTrans();
    engine::SceneObject* coins = nullptr;
    engine::SceneObject* banner = nullptr;
    for (size_t i = 0; i < lane->childCount(); ++i) {
        auto* child = lane->GetChild(i);
        // Pooled effects stay children of the lane while inactive, so a name match alone could
        // find one that is not showing.
        if (!child->activeSelf()) continue;
        if (child->name().find("Fx_Coins30") != std::string::npos) coins = child;
        if (child->name().find("Lucky_30s") != std::string::npos) banner = child;
    }
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(banner, nullptr);
    auto* animator = banner->GetChild(0)->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("Show"));
    auto* ribbon = banner->GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_EQ(ribbon->sortingLayerID(), SortingLayers::_goldBoxJackpot);
    // They go back to the pool by themselves.
    driver.RunFor(2.5, 0.1f);
    EXPECT_FALSE(coins->activeSelf());
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(TreasureBoxWorld, OpeningRecordsTheBoxAndLeavesTheLane) {
    // Registered before the box is opened, because the event is sent during Take.
    QuestProgress quests;
    Ability().SetGoldBoxJackpotChance(1);  // never rolled for a box that is not gold
    JackpotWeights({1, 1, 1, 1, 1, 1});
    manager->SetTreasureBoxRemainTime(EItemType::Gem, -1);
    MapObject_TresureBox* gem = StartStage(kDrawGem);
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(Key(gem), kGemRow);  // min = max = 5
    gem->Take();
    EXPECT_EQ(Dropped(EItemType::Gem), 5);
    EXPECT_EQ(Game().pTresureBoxStage(), 10);
    EXPECT_EQ(manager->GetTresureBox(), nullptr);
    EXPECT_FALSE(gem->pIsSpawned());
    EXPECT_EQ(gem->pGbjResource(), nullptr);
    // Comparing the whole list also fails on a duplicate event or one of another type.
    EXPECT_EQ(quests.types, (std::vector<Table_Enums::EQuestType>{Table_Enums::EQuestType::Box_Get}));

    Game().SetStageCur(11);
    Ability().SetGoldBoxJackpotChance(0);
    StartStage(kDrawGold)->Take();
    // Every opened box raises the count, but amounts are listed by kind, so the gold box adds
    // nothing to the gem list.
    EXPECT_EQ(Batch()._tresureBoxCount, 2);
    EXPECT_EQ(Batch()._treasureBox_Gem, (std::vector<int64_t>{5}));
    EXPECT_TRUE(Batch()._treasureBox_Obsidian.empty());
    // A second call on an opened box pays nothing more.
    gem->Take();
    // The gem box was opened and despawned above, so Take has to notice that and leave both the
    // counters and the drops alone.
    EXPECT_EQ(Batch()._tresureBoxCount, 2);
    EXPECT_EQ(Dropped(EItemType::Gem), 5);
}

TEST_F(TreasureBoxWorld, AnObsidianBoxPaysWithinItsRange) {
    manager->SetTreasureBoxRemainTime(EItemType::Obsidian, -1);
    MapObject_TresureBox* box = StartStage(kDrawObsidian);
    ASSERT_EQ(Key(box), kObsidianRow);
    box->Take();
    // The amount is random between the row's minimum and maximum, so the test checks the range and
    // then that the recorded amount equals what was dropped.
    ASSERT_EQ(Batch()._treasureBox_Obsidian.size(), 1u);
    const int64_t paid = Batch()._treasureBox_Obsidian[0];
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 500);
    EXPECT_EQ(Dropped(EItemType::Obsidian), paid);
}

// The player's finger, through the engine's input, on the box as the battle camera shows it.
class TreasureBoxTap : public TreasureBoxWorld {
protected:
    // The camera where the party's advance brings it: the box in view.
    void LookAt(MapObject_TresureBox* box) {
        camera->gameObject()->SetPosition({box->pPos().x - CameraManager::_defaultCameraWidth / 2, 0, 0});
    }
    // Moves the camera as a side effect, so the returned point holds only until the camera moves
    // again. It aims a quarter unit above the box's origin, to hit its body and not its foot.
    engine::Vec2 ScreenOf(MapObject_TresureBox* box) {
        LookAt(box);
        const engine::Vec3 s =
            engine::Camera::main()->WorldToScreenPoint(box->pTrans()->position() + engine::Vec3{0, 0.25f, 0});
        return {s.x, s.y};
    }
};

TEST_F(TreasureBoxTap, ATapOnTheBoxOpensIt) {
    MapObject_TresureBox* box = StartStage(kDrawGold);
    ASSERT_NE(box, nullptr);
    // The tap passes through the event system, which needs frames to run before the box reacts.
    engine::ui::test::TapScreen(ScreenOf(box));
    driver.RunFrames(3);
    EXPECT_EQ(manager->GetTresureBox(), nullptr);
    EXPECT_EQ(Batch()._tresureBoxCount, 1);
    EXPECT_EQ(Dropped(EItemType::Gold), 12);
}

TEST_F(TreasureBoxTap, TheHudLeavesTheLaneOpenToTaps) {
    ASSERT_NE(ui->ShowPanel(EUIPanelType::HUD), nullptr);
    driver.RunFrames(2);
    MapObject_TresureBox* box = StartStage(kDrawGold);
    ASSERT_NE(box, nullptr);
    const engine::Vec2 at = ScreenOf(box);
    // Confirms that the point lies on the 720 by 1280 screen, so a failure below means the HUD
    // swallowed the tap and not that the aim was off.
    EXPECT_TRUE(at.x >= 0 && at.x <= 720 && at.y >= 0 && at.y <= 1280) << at.x << "," << at.y;
    engine::ui::test::TapScreen(at);
    driver.RunFrames(3);
    EXPECT_EQ(manager->GetTresureBox(), nullptr);
}

TEST_F(TreasureBoxTap, ATapOnAnInterfaceElementOverTheBoxDoesNot) {
    MapObject_TresureBox* box = StartStage(kDrawGold);
    ASSERT_NE(box, nullptr);
    const engine::Vec2 at = ScreenOf(box);
    // A button of the interface under the finger, as the HUD's are.
    auto* canvas = ui->pRTCanvas_2()->gameObject();
    // At 4000 by 4000 the button is far larger than the screen, so it lies under the finger
    // wherever the box is shown. The interface must take the tap first, leaving the box standing
    // and the count at 0.
    auto* button = tp::AddButton(tp::Picture(canvas, "Button", {1, 1, 1, 1}, {4000, 4000}));
    ASSERT_NE(button, nullptr);
    engine::ui::test::TapScreen(at);
    driver.RunFrames(3);
    EXPECT_EQ(manager->GetTresureBox(), box);
    EXPECT_EQ(Batch()._tresureBoxCount, 0);
}

}  // namespace
