// The quartz a merge yields floats up over the board from where the merge happened and
// is gone a second later; the labels are pooled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/platform/Device.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "net/WebClientTestFixture.h"
#include "ui/UIManager.h"
#include "weapons/board/UICom_QuartzCollector_Item.h"
#include "weapons/board/UIPanel_QuartzCollector.h"

namespace {

using namespace weapon_test;
using engine::Vec2;
using engine::net::ScriptedReply;
using Kind = UICom_QuartzCollector_Item::ECollectorItemType;

// Twenty steps make up a second, the life of a label.
constexpr float kFrame = 0.05f;

// Holds copies, so a snapshot keeps its values after the label moves on, finishes or is taken for
// another gain.
struct Shown {
    Vec2 pos;
    std::string text;
    std::string icon;
};

// The labels showing now, in pool order.
std::vector<Shown> Labels(UIPanel_QuartzCollector* panel) {
    std::vector<Shown> out;
    // Inactive labels are skipped, so a position in the result equals the position in the pool
    // only while no earlier label is idle. A label without a sprite gives an empty icon name.
    for (const auto& ref : panel->_items) {
        UICom_QuartzCollector_Item* item = ref.Get();
        if (!item || !item->pGbj()->activeSelf()) continue;
        const auto& sprite = item->_imgIcon->sprite();
        out.push_back(
            {item->pRT()->anchoredPosition(), item->_textCount->text(), sprite ? sprite->name : ""});
    }
    return out;
}

// Runs merges that are settled locally, without a server reply, on the world that WeaponWorld sets
// up.
class QuartzCollectorBoard : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        manager = UIManager::Create();
        // With each of the eight chances at 0, luck plays no part in which weapon a merge gives.
        Weapons().pDoubleMergeChances().assign(8, 0.0f);
    }
    UIPanel_QuartzCollector* Collector() {
        return dynamic_cast<UIPanel_QuartzCollector*>(manager->GetPanel(EUIPanelType::QuartzCollector));
    }

    engine::frame::TestDriver driver;
    UIManager* manager = nullptr;
};

TEST_F(QuartzCollectorBoard, AMergeFloatsItsQuartzUpFromTheFirstWeaponAndClearsAfterASecond) {
    // The collector has to be showing before the merge, since a hidden one takes no label.
    manager->ShowPanel(EUIPanelType::QuartzCollector);
    auto a = Normal(2), b = Normal(2);
    // The two positions differ in both coordinates, so the check below can tell the first weapon's
    // place from the second's or from a point between them: (120, -60) raised by 40 gives (120,
    // -20).
    a->pPos({120, -60});
    b->pPos({-40, 30});
    ASSERT_TRUE(WeaponManager::MergeNormal(a, b).outWeapon);
    // The quartz depends on the index of the two weapons that were merged, here 2, and not on the
    // weapon that comes out.
    const std::string gain = "+" + std::to_string(WeaponManager::GetMergeQuartz(2));
    auto shown = Labels(Collector());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pos, (Vec2{120, -20})) << "it starts 40 above the merge";
    EXPECT_EQ(shown[0].text, gain);
    EXPECT_EQ(shown[0].icon, "Goods_Garnet");

    engine::Time::SetTimeScale(0);  // real time: the game's pause holds nothing
    // The label climbs from -20 to 10, so halfway through its life it must lie strictly between
    // the two, with x unchanged.
    driver.RunFor(0.5, kFrame);
    shown = Labels(Collector());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GT(shown[0].pos.y, -20);
    EXPECT_LT(shown[0].pos.y, 10);
    EXPECT_EQ(shown[0].pos.x, 120);
    // About 0.95 s have now passed. A steady climb of 30 over one second would stand near 8.5,
    // outside the tolerance of 1, so the label has to cover most of its way early. The last 0.1 s
    // carry it past the full second, and it is gone.
    driver.RunFor(0.45, kFrame);
    ASSERT_EQ(Labels(Collector()).size(), 1u);
    EXPECT_NEAR(Labels(Collector())[0].pos.y, 10, 1.0f) << "30 higher at the end";
    driver.RunFor(0.1, kFrame);
    EXPECT_TRUE(Labels(Collector()).empty());
    // The finished label went back to the pool, which still has the ten it began with.
    EXPECT_EQ(Collector()->_items.size(), 10u);
}

TEST_F(QuartzCollectorBoard, AHiddenCollectorShowsNothingAndTakesNoLabel) {
    Collector();  // made hidden, as before the board first shows
    auto a = Normal(0), b = Normal(0);
    ASSERT_TRUE(WeaponManager::MergeNormal(a, b).outWeapon);
    EXPECT_TRUE(Labels(Collector()).empty());
    EXPECT_EQ(Collector()->_items.size(), 10u);
    // The total equals this one gain, so the check also relies on the world starting without
    // quartz.
    EXPECT_EQ(Game().GetQuartz(), WeaponManager::GetMergeQuartz(0)) << "the quartz is paid all the same";
}

TEST_F(QuartzCollectorBoard, ThePoolGrowsOnlyWhenEveryLabelIsBusyAndReusesFinishedOnes) {
    UIPanel_QuartzCollector* panel = Collector();
    manager->ShowPanel(EUIPanelType::QuartzCollector);
    // No frame runs between the calls, so no label can finish: the first ten take the whole pool
    // and the eleventh has to be made.
    for (int n = 0; n < 11; ++n) panel->AddItem(static_cast<int32_t>(Kind::QUARTZ), 1234, {0, 0});
    EXPECT_EQ(panel->_items.size(), 11u);
    EXPECT_EQ(Labels(panel).size(), 11u);
    EXPECT_EQ(Labels(panel)[10].text, "+1234") << "no grouping";

    driver.RunFor(1.1, kFrame);
    EXPECT_TRUE(Labels(panel).empty());
    // The pointer is kept to prove that the very same label is used again, not merely that the
    // pool stayed at eleven.
    auto* first = panel->_items[0].Get();
    panel->AddItem(static_cast<int32_t>(Kind::GODSHARD), 1, {5, 5});
    EXPECT_EQ(panel->_items.size(), 11u);
    EXPECT_TRUE(first->pGbj()->activeSelf()) << "the first finished label is taken again";
    EXPECT_EQ(Labels(panel)[0].icon, "Goods_Weapon_God_Piece_S");
    // Position 0 is busy with the shard, so this takes position 1, which last showed quartz in the
    // loop above. That is why the expected icon is Goods_Garnet.
    panel->AddItem(7, 3, {0, 0});
    EXPECT_EQ(Labels(panel)[1].icon, "Goods_Garnet") << "an unknown kind keeps the label's last icon";

    // Two labels are still busy here and no frame runs before the next check, so they cannot have
    // vanished by running out of time.
    manager->HidePanel(EUIPanelType::QuartzCollector, true);
    manager->ShowPanel(EUIPanelType::QuartzCollector);
    EXPECT_TRUE(Labels(panel).empty()) << "showing the collector clears it";
}

// A label of a reply handled inside a frame has risen a little by the frame's end.
void ExpectRising(const Shown& shown, Vec2 start) {
    EXPECT_EQ(shown.pos.x, start.x);
    // The margin of 5 is small beside the full climb of 30, so a label that started at a wrong
    // height still fails.
    EXPECT_GE(shown.pos.y, start.y);
    EXPECT_LT(shown.pos.y, start.y + 5);
}

// Runs merges that wait for a server reply, with the replies scripted. It does not derive from
// WeaponWorld, so SetUp prepares the tables, the game and the weapons itself, tables first.
class QuartzCollectorServerMerge : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        // A fatal failure inside a called function ends only that function. The macro makes SetUp
        // stop as well, so the game is not initialised on tables that failed to load.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        engine::Device::SetScreenSize(720, 1280);
        GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
        Game().Init(true);
        WeaponManager::Initialize();
        manager = UIManager::Create();
        roadUI.Install();  // the boxes stay recorded
        manager->ShowPanel(EUIPanelType::QuartzCollector);
    }
    // The weapon is placed in the player's list as well as returned, so the list and the test
    // share ownership.
    static std::shared_ptr<WeaponInfo_Normal> Normal(int32_t index, Vec2 pos) {
        auto w = std::make_shared<WeaponInfo_Normal>(index);
        w->pPos(pos);
        Weapons().pWeapons().push_back(w);
        return w;
    }
    UIPanel_QuartzCollector* Collector() {
        return dynamic_cast<UIPanel_QuartzCollector*>(manager->GetPanel(EUIPanelType::QuartzCollector));
    }
    UIManager* manager = nullptr;
};

TEST_F(QuartzCollectorServerMerge, AGodMergeFloatsQuartzAndAShardSideBySide) {
    auto a = Normal(11, {100, 50}), b = Normal(11, {0, 0});
    http->Script(ScriptedReply::Ok(R"({"ego_weapon_key":103101,"ego_id":77})"));
    // The optional tells "no answer yet", which is empty, from "answered without a weapon", which
    // holds a null pointer. The callback writes to it by reference.
    std::optional<std::shared_ptr<WeaponInfo>> got;
    WeaponManager::MergeEgo(a, b, [&](std::shared_ptr<WeaponInfo> w, bool, int32_t) { got = w; });
    // Frames run until the callback has answered, with a limit of 20 so that a lost reply fails
    // the test instead of hanging it.
    for (int i = 0; i < 20 && !got; ++i) Frames(1);
    ASSERT_TRUE(got && *got);
    const auto shown = Labels(Collector());
    ASSERT_EQ(shown.size(), 2u);
    // Both labels are placed from the first weapon at (100, 50): quartz 20 to the left and 30 up,
    // at (80, 80), and the shard 20 to the right and 50 up, at (120, 100).
    ExpectRising(shown[0], {80, 80});
    EXPECT_EQ(shown[0].text, "+" + std::to_string(WeaponManager::GetMergeQuartz(11)));
    EXPECT_EQ(shown[0].icon, "Goods_Garnet");
    ExpectRising(shown[1], {120, 100});
    EXPECT_EQ(shown[1].text, "+1");
    EXPECT_EQ(shown[1].icon, "Goods_Weapon_God_Piece_S");
}

TEST_F(QuartzCollectorServerMerge, ARefusedServerMergeFloatsNothing) {
    auto a = Normal(8, {10, 10}), b = Normal(8, {0, 0});
    http->Script(ScriptedReply::Ok(R"({"status":0})"));
    std::optional<std::shared_ptr<WeaponInfo>> got;
    WeaponManager::MergeLastNor(a, b, [&](std::shared_ptr<WeaponInfo> w) { got = w; });
    for (int i = 0; i < 20 && !got; ++i) Frames(1);
    // A refusal still has to answer: the callback runs and hands over a null weapon.
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, nullptr);
    EXPECT_TRUE(Labels(Collector()).empty());

    http->Script(ScriptedReply::Ok(R"({"status":1,"nor_weapon_index":9})"));
    // Without the reset the loop would end at once on the earlier null answer. The same two
    // weapons are used again, so the refusal must have left them fit to merge.
    got.reset();
    WeaponManager::MergeLastNor(a, b, [&](std::shared_ptr<WeaponInfo> w) { got = w; });
    for (int i = 0; i < 20 && !got; ++i) Frames(1);
    ASSERT_TRUE(got && *got);
    const auto shown = Labels(Collector());
    ASSERT_EQ(shown.size(), 1u);
    // A merge that yields quartz alone starts its label 40 above the first weapon, (10, 10) to
    // (10, 50), as a local merge does.
    ExpectRising(shown[0], {10, 50});
    EXPECT_EQ(shown[0].text, "+" + std::to_string(WeaponManager::GetMergeQuartz(8)));
}

}  // namespace
