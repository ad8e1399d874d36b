// The rebirth screen as a player uses it: what the soul turns into, the two rebirth
// buttons with their refusals, and the game's pause while it is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RebirthFixture.h"
#include "battle/Status.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "progression/AbilityData.h"
#include "stage/UIPanel_Rebirth.h"
#include "state/SyncData.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_PriceBox.h"

namespace {

using rebirth_test::RebirthListener;
namespace tap = engine::ui::test;
using Owner = TimeScaler::EPauseOwnerType;

// Runs the screen against the replies set in rebirthReply and syncReply, and reads back what it
// sent from requests. The fixture adds no stage machine, so an accepted rebirth is seen as a
// message and the account's stage stays as it was.
class RebirthPanel : public rebirth_test::RebirthWorld {
protected:
    void SetUp() override {
        RebirthWorld::SetUp();
        // Stage 120 is above the lowest rebirth stage of 100, and at one gem a stage it also makes
        // the doubled price 120.
        Game().SetStageCur(120);
        Game().SetStageBest(150);
    }

    // A function that returns a value cannot use ASSERT, so a missing panel is recorded here and
    // handed on as null. One frame runs before callers read the texts.
    UIPanel_Rebirth* Open() {
        auto* panel = dynamic_cast<UIPanel_Rebirth*>(ui->ShowPanel(EUIPanelType::Rebirth));
        EXPECT_NE(panel, nullptr);
        driver.RunFrames(1);
        return panel;
    }
    // Finds the panel without showing it, so tests can also ask a closed screen whether it is
    // shown.
    UIPanel_Rebirth* Screen() { return dynamic_cast<UIPanel_Rebirth*>(ui->FindPanel(EUIPanelType::Rebirth)); }
    engine::SceneObject* Button(const char* name) { return Screen()->gameObject()->Find(name); }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }

    UIPanel_MessageBox* Box() {
        return dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
    }
    bool BoxOpen() { return Box() && !Box()->Messages().empty(); }
    UIPanel_PriceBox* PriceBox() {
        return dynamic_cast<UIPanel_PriceBox*>(ui->FindPanel(EUIPanelType::PriceBox));
    }
    bool PriceBoxOpen() { return PriceBox() && PriceBox()->IsShow(); }
    // Needs an existing price box, so tests assert PriceBoxOpen first. The button's place in the
    // array comes from ButtonIndex, not from a fixed number.
    engine::SceneObject* GemButton() {
        return PriceBox()
            ->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem))]
            ._gbj.Get();
    }

    // 1X through its confirmation box.
    void Rebirth1X() {
        Tap(Button("Container/Btn1X"));
        Settle();
        // A failed ASSERT leaves this helper alone; the failure is recorded and the calling test
        // goes on with its next line.
        ASSERT_TRUE(BoxOpen());
        Tap(Box()->_btnConfirm.Get());
        Settle();
    }
};

// Each bonus is taken from the 1000 dropped soul, not from a running sum, and cut on its own: 1000
// + 200 + 119 + 99 = 1418.
TEST_F(RebirthPanel, ThePreviewShowsTheDroppedSoulItsThreeBonusesAndCountsUpToTheTotal) {
    Game().SetDropedSoul(1000);
    Game().SetTotalSoul(0);
    Game().pAbilityData().SetSoulBonusRate(0.125f);  // 12.5 % rounds to 12 % (ties to even)
    rebirth_test::RebirthWorld::Ego(10, 0, 1);
    Game().pWeaponData().pEquips()[0].pStatus().pSoulBonusRate(0.2f);

    UIPanel_Rebirth* panel = Open();
    EXPECT_EQ(Text(panel->_textSoul_Stage), "1000");
    EXPECT_EQ(Text(panel->_textSoul_Passive_Title), "Passive bonus 20%");
    EXPECT_EQ(Text(panel->_textSoul_Passive_Value), "+200");
    EXPECT_EQ(Text(panel->_textSoul_Ability_Title), "Account bonus 12%");
    // 0.12 as a float is a hair below it: the soul is cut, never rounded.
    EXPECT_EQ(Text(panel->_textSoul_Ability_Value), "+119");
    EXPECT_EQ(Text(panel->_textSoul_MagnetBuff_Title), "Tier bonus 10%");
    EXPECT_EQ(Text(panel->_textSoul_MagnetBuff_Value), "+99");
    EXPECT_EQ(panel->pSoulTotal(), 1418);

    EXPECT_EQ(Text(panel->_textSoul_Total), "0");
    // By these waits the counter still reads 0 at 0.9 s, stands between the two ends at 1.9 s and
    // has arrived by 7.9 s.
    Settle(0.9);
    EXPECT_EQ(Text(panel->_textSoul_Total), "0");  // it waits a second first
    Settle(1.0);
    EXPECT_NE(Text(panel->_textSoul_Total), "0");
    EXPECT_NE(Text(panel->_textSoul_Total), "1,418");
    Settle(6.0);
    EXPECT_EQ(Text(panel->_textSoul_Total), "1,418");

    // Nothing dropped pays nothing, and the counter stays at 0.
    Tap(Button("Container/BtnCancel"));
    Game().SetDropedSoul(0);
    panel = Open();
    Settle(3.0);
    EXPECT_EQ(panel->pSoulTotal(), 0);
    EXPECT_EQ(Text(panel->_textSoul_Total), "0");
}

// Values 1 to 4 are the thresholds and 5 to 8 the percentages of the tiers: with a total soul of
// 0, below value 1, value 5 pays. In the fifth case that is 80, lowered to 50. In the sixth, value
// 3 is missing, so the 30 in value 5 is not paid and the lowest bound of 5 applies.
TEST_F(RebirthPanel, TheTierFollowsTheTotalSoulWithinItsBounds) {
    Game().SetDropedSoul(1000);
    const struct {
        int64_t totalSoul;
        std::vector<DBGlobalValue> values;
        std::string title;
        std::string soul;
    } cases[] = {
        {0, rebirth_test::ServerTiers(), "Tier bonus 10%", "+99"},
        {999999, rebirth_test::ServerTiers(), "Tier bonus 20%", "+199"},
        {50000000, rebirth_test::ServerTiers(), "Tier bonus 40%", "+399"},
        // From threshold 4 on no tier pays; the lowest bound (5 %) raises it.
        {100000000, rebirth_test::ServerTiers(), "Tier bonus 5%", "+49"},
        // Above the highest bound (50 %) it is lowered to it.
        {0, {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 80}, {6, 1}, {7, 1}, {8, 1}}, "Tier bonus 50%", "+499"},
        // A list without all eight values pays no tier: only the lowest bound.
        {0,
         {{1, 100000}, {2, 1000000}, {4, 100000000}, {5, 30}, {6, 30}, {7, 30}, {8, 30}},
         "Tier bonus 5%",
         "+49"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " at " + std::to_string(c.totalSoul));
        ASSERT_TRUE(DBGlobalValues::Refill(c.values).ok());
        Game().SetTotalSoul(c.totalSoul);
        UIPanel_Rebirth* panel = Open();
        EXPECT_EQ(Text(panel->_textSoul_MagnetBuff_Title), c.title);
        EXPECT_EQ(Text(panel->_textSoul_MagnetBuff_Value), c.soul);
        Tap(Button("Container/BtnCancel"));
    }
}

TEST_F(RebirthPanel, BelowTheRebirthStageBothButtonsOnlyToast) {
    Game().SetStageCur(99);  // the bundled lowest rebirth stage is 100
    // Far more gems than the price cap of 5000, so the refusal can only be about the stage.
    Game().SetGem(100000);
    Open();
    for (const char* button : {"Container/Btn1X", "Container/Btn2X"}) {
        Tap(Button(button));
        EXPECT_EQ(Toast(), "Reach stage 100 to rebirth.") << button;
        EXPECT_FALSE(BoxOpen()) << button;
        EXPECT_FALSE(PriceBoxOpen()) << button;
    }
    Settle();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(Screen()->IsShow());
}

TEST_F(RebirthPanel, TheDoubledPriceFollowsTheStageStopsAtItsCapAndNeverWrapsBelowZero) {
    const struct {
        int32_t stage;
        int64_t gemsPerStage;
        std::string price;
    } cases[] = {
        {120, 1, "120"},
        {6000, 1, "5000"},  // the cap
        // 100 x 30,000,000 leaves 32 bits and would wrap to a negative price, which every
        // balance pays: counted in 64 bits it is above the cap.
        {100, 30000000, "5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // Sets the gems asked per stage. 6000 x 1 is cut to 5000, and 100 x 30,000,000 =
        // 3,000,000,000 would read as -1,294,967,296 in 32 bits.
        SetGlobal(101087, c.gemsPerStage);
        Game().SetStageCur(c.stage);
        // With no gems a positive price is refused, while a price below zero would be let through
        // here.
        Game().SetGem(0);
        UIPanel_Rebirth* panel = Open();
        EXPECT_EQ(Text(panel->_textGemFor2X), c.price);
        Tap(Button("Container/Btn2X"));
        EXPECT_EQ(Toast(), "Not enough gems.");
        EXPECT_FALSE(PriceBoxOpen());

        // A balance of exactly the price is enough.
        Game().SetGem(std::stoll(c.price));
        Tap(Button("Container/Btn2X"));
        Settle();
        ASSERT_TRUE(PriceBoxOpen());
        EXPECT_EQ(PriceBox()
                      ->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem))]
                      ._textPrice->text(),
                  c.price);
        PriceBox()->OnBtnCancel(false);
        Tap(Button("Container/BtnCancel"));
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(RebirthPanel, TheGameStandsStillWhileItIsOpenAndGoesOnHoweverItCloses) {
    const int back =
        engine::ui::EventSystem::AddBackListener([] { UIManager::Instance()->HideByBackButton(); });

    Open();
    EXPECT_TRUE(scaler->GetIsPause(Owner::AskRebirth));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    tap::PressBack();
    driver.RunFrames(2);
    EXPECT_FALSE(Screen()->IsShow());
    EXPECT_FALSE(scaler->GetIsPause(Owner::AskRebirth));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Open();
    EXPECT_TRUE(scaler->GetIsPause(Owner::AskRebirth));
    Tap(Button("Container/BtnCancel"));
    EXPECT_FALSE(scaler->GetIsPause(Owner::AskRebirth));

    // A refused rebirth keeps it open and the game still.
    rebirthReply = R"({"status":-106001001})";
    Open();
    Rebirth1X();
    EXPECT_TRUE(Screen()->IsShow());
    EXPECT_TRUE(scaler->GetIsPause(Owner::AskRebirth));
    EXPECT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{"ERROR CODE : -106001001"}));

    // Listens from here on, so the single message counted belongs to the accepted rebirth. The
    // screen is still open from the refusal, which is why it is not opened again.
    RebirthListener listener;
    rebirthReply = R"({"status":1,"add_soul":0})";
    Rebirth1X();
    EXPECT_FALSE(Screen()->IsShow());
    EXPECT_FALSE(scaler->GetIsPause(Owner::AskRebirth));
    EXPECT_EQ(listener.heard.size(), 1u);
    engine::ui::EventSystem::RemoveBackListener(back);
}

// With no passive or ability bonus the screen's figure is 1000 + 99 = 1099. The reply grants 1098,
// and that difference of one tells the figure passed on from the figure sent.
TEST_F(RebirthPanel, ConfirmedRebirthsSendTheScreensFiguresAndAskForTheStateWithTheServersSoul) {
    Game().SetDropedSoul(1000);
    Game().SetGem(500);
    RebirthListener listener;

    rebirthReply = R"({"status":1,"add_soul":1098})";
    Open();
    Rebirth1X();
    const auto* sent = LastRebirth();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ((*sent)["is_double_reward"], 0);
    EXPECT_EQ((*sent)["add_soul"], 1099);
    EXPECT_EQ((*sent)["passive_rate"], 0.0);
    EXPECT_EQ((*sent)["ability_rate"], 0.0);
    EXPECT_FLOAT_EQ((*sent)["magnet_buff_rate"].get<float>(), 0.1f);
    // The state banks what the server granted, not what the screen showed.
    ASSERT_EQ(listener.heard.size(), 1u);
    // The pair is the gem price and the soul: a 1X rebirth costs 0, the doubled one below costs
    // the stage's 120.
    EXPECT_EQ(listener.heard[0], (std::pair<int64_t, int64_t>{0, 1098}));

    rebirthReply = R"({"status":1,"add_soul":2198})";
    Open();
    Tap(Button("Container/Btn2X"));

    Settle();
    ASSERT_TRUE(PriceBoxOpen());
    Tap(GemButton());
    Settle();
    sent = LastRebirth();
    EXPECT_EQ((*sent)["is_double_reward"], 1);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[1], (std::pair<int64_t, int64_t>{120, 2198}));
    EXPECT_FALSE(Screen()->IsShow());
}

TEST_F(RebirthPanel, SoulStillFlyingIsCreditedAndSentBeforeTheRebirthIsAsked) {
    Game().SetDropedSoul(1000);
    engine::random::ForceFloats({0.0f, 60.0f, 1.0f});  // the curve's bend, then a flight of 1 s
    collector->AddDropItem(Table_Enums::EItemType::Soul, 200, {1.0f, 0.3f, 0.2f});
    Open();
    EXPECT_EQ(Screen()->pSoulTotal(), 1099);

    Tap(Button("Container/Btn1X"));
    // A quarter of a second opens the box yet is shorter than the flight of 1 s, so the soul is
    // still in the air.
    Settle(0.25);
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(Game().GetDropedSoul(), 1000);  // still on its way
    Tap(Box()->_btnConfirm.Get());
    Settle();
    EXPECT_EQ(Game().GetDropedSoul(), 1200);
    ASSERT_EQ(SentCmds(), (std::vector<std::string>{"/sync_infos", "/rebirth"}));
    // The 1000 was set on the account directly and did not enter the batch, so only the 200 that
    // landed is sent.
    EXPECT_EQ(requests[0]["infos"].back()["add_droped_soul"], 200);
    // Worked out anew after the landing: 1200 plus a tier bonus cut to 119, not the 1099 shown at
    // opening.
    EXPECT_EQ((*LastRebirth())["add_soul"], 1319);
}

TEST_F(RebirthPanel, AFailedFlushSendsNoRebirthAndLeavesTheScreenOpen) {
    Game().SetDropedSoul(1000);
    // Puts soul into the batch, so that there is something to flush and the failing reply is met.
    Game().pSyncData().AddDropedSoul(1000);
    syncReply = R"({"status":-101001001})";
    Open();
    Rebirth1X();
    EXPECT_EQ(SentCmds(), (std::vector<std::string>{"/sync_infos"}));
    EXPECT_TRUE(Screen()->IsShow());
    const auto texts = roadUI.BoxTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        TableManager::GetString(WebClient::kTextSyncFailedFirst) + " (-101001001)"),
              texts.end());
}

}  // namespace
