// The world map's accumulated-stage reward widget on a canvas of its own, driven by its
// buttons, and how a paid reward row is credited on the device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "modes/maze/MazeData.h"
#include "progression/AbilityData.h"
#include "stage/UICom_WorldMap_AccumReward.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "ui/PanelFixture.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Table_Enums::EItemType;

// The widget is tested without the world map panel. Its inputs are the next reward's id and the
// accumulated stage count, both kept in GameData; its outputs are which of its parts are active.
class StageRewardsWidget : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        Manager();
        TableEnumData::Init();
        GlobalDefines::_mergeArea = engine::Rect::MinMax(-250, -180, 250, 220);
        Game().Init(true);
        WeaponManager::Initialize();
    }

    // The widget as the world map holds it, opened with the given ladder state.
    UICom_WorldMap_AccumReward* Open(int32_t nextId, int64_t accum) {
        Game().pNextAccumStageRewardID(nextId);
        Game().SetStageAccum(accum);
        engine::SceneObject* o = engine::resources::Instantiate(UICom_WorldMap_AccumReward::kTemplatePath,
                                                                Manager().pRTCanvas_2()->gameObject());
        auto* widget = o ? o->GetComponent<UICom_WorldMap_AccumReward>() : nullptr;
        driver.RunFrame();
        return widget;
    }
    // An object counts as shown only if its parents are active too; an empty reference counts as
    // hidden.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
    static std::vector<bool> Marks(UICom_WorldMap_AccumReward* w) {
        std::vector<bool> shown;
        // The mark's own flag is read here, whether or not a parent is hidden, so both marks can
        // be checked while the widget is collapsed.
        for (const auto& m : w->_gbjNews) shown.push_back(m->activeSelf());
        return shown;
    }
    // Taps the collapsed tab, then waits 0.4 seconds for the slide to end, so that callers may
    // check final positions.
    void Expand(UICom_WorldMap_AccumReward* w) {
        engine::ui::test::Tap(w->_gbjHide.Get());
        driver.RunFrames(2);
        driver.RunFor(0.4);
    }

    static GameData& Game() { return GameData::Instance(); }
};

TEST_F(StageRewardsWidget, ItStartsCollapsedAndExpandsIntoTheNextRewardWithItsProgress) {
    const auto* row = _115_worldmap_stage_reward::GetItem(1);
    ASSERT_NE(row, nullptr);
    // The count equals the condition, the smallest one that earns the reward. The button and both
    // marks must already be on.
    auto* w = Open(1, row->_condition_stage);  // exactly at the condition
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->_gbjHide));
    EXPECT_FALSE(Shown(w->_gbjShow));
    EXPECT_EQ(Marks(w), (std::vector<bool>{true, true}));

    Expand(w);
    ASSERT_TRUE(Shown(w->_gbjShow));
    EXPECT_FALSE(Shown(w->_gbjHide));
    EXPECT_NEAR(w->_rtShow->anchoredPosition().x, w->_posShow.x, 1e-3);
    EXPECT_EQ(w->_textName->text(), TableManager::GetString(row->_name));
    EXPECT_EQ(w->_textNum->text(), "X100");
    EXPECT_EQ(w->_textProgress->text(), "20/20");
    EXPECT_FLOAT_EQ(w->_sliderProgress->value(), 1.0f);  // the first row runs from 0
    EXPECT_TRUE(Shown(w->_gbjBtnReward));
    EXPECT_FALSE(Shown(w->_gbjBtnReward_Disabled));

    // Collapsing slides the tab back to its place.
    engine::ui::test::Tap(w->gameObject()->Find("Show/BtnHide"));
    driver.RunFrames(2);
    // The two halves have swapped after two frames, while the position is checked only after the
    // slide has had its 0.4 seconds.
    EXPECT_TRUE(Shown(w->_gbjHide));
    EXPECT_FALSE(Shown(w->_gbjShow));
    driver.RunFor(0.4);
    EXPECT_NEAR(w->_rtHide->anchoredPosition().x, w->_posHide.x, 1e-3);

    // Reopened expanded, the map shows it collapsed again.
    Expand(w);
    // No frame runs between the two calls and the checks, so the collapse has to happen during the
    // reactivation itself, not in a later update.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(w->_gbjHide));
    EXPECT_FALSE(Shown(w->_gbjShow));
}

TEST_F(StageRewardsWidget, BelowTheConditionTheButtonIsOffUntilTheCountReachesIt) {
    auto* w = Open(2, 30);  // row 2 wants 40, row 1 wanted 20
    ASSERT_NE(w, nullptr);
    Expand(w);
    // The bar covers only the current step, (30 - 20) / (40 - 20) = 0.5, while the text shows the
    // full count of 30 out of 40.
    EXPECT_FLOAT_EQ(w->_sliderProgress->value(), 0.5f);
    EXPECT_EQ(w->_textProgress->text(), "30/40");
    EXPECT_FALSE(Shown(w->_gbjBtnReward));
    EXPECT_TRUE(Shown(w->_gbjBtnReward_Disabled));
    EXPECT_EQ(Marks(w), (std::vector<bool>{false, false}));

    // Only the count in GameData changes and the widget is not called, so it has to notice on its
    // next frame.
    Game().SetStageAccum(40);  // a stage cleared while the map is open
    driver.RunFrame();
    EXPECT_TRUE(Shown(w->_gbjBtnReward));
    EXPECT_EQ(w->_textProgress->text(), "40/40");
    EXPECT_EQ(Marks(w), (std::vector<bool>{true, true}));

    // The map's pulse grows the shown marks and brings them back.
    w->PlayNewIconAnim();
    driver.RunFor(0.2);
    EXPECT_GT(w->_gbjNews[1]->localScale().x, 1.05f);
    driver.RunFor(1.0);
    EXPECT_NEAR(w->_gbjNews[1]->localScale().x, 1.0f, 1e-3);
}

TEST_F(StageRewardsWidget, AfterTheLastRewardTheWidgetStaysHidden) {
    // One past the last key in the table, the id left when the whole ladder has been claimed. The
    // high count makes sure that the missing row hides the widget, not a condition still unmet.
    const int32_t last = _115_worldmap_stage_reward::_list().back()->_key;
    auto* w = Open(last + 1, 100000);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Shown(w->_gbjHide));
    EXPECT_FALSE(Shown(w->_gbjShow));
    // Activating normally shows the collapsed tab, so this checks that it does not bring back a
    // widget with nothing left to offer.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    driver.RunFrame();
    EXPECT_FALSE(Shown(w->_gbjHide));
    EXPECT_FALSE(Shown(w->_gbjShow));
}

TEST_F(StageRewardsWidget, TheBarSpansFromThePreviousConditionAndSurvivesTwoRowsOfOne) {
    struct Case {
        // The bar shows (accum - previous) / (condition - previous), held between 0 and 1. Two
        // rows with the same condition make that divisor 0, so the result then depends only on
        // whether the count has reached the condition.
        int64_t accum, previous, condition;
        float value;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 20, 0},
                                           {10, 0, 20, 0.5f},
                                           {30, 20, 40, 0.5f},
                                           {10, 20, 40, 0},  // below the previous one
                                           {90, 20, 40, 1},
                                           {39, 40, 40, 0},  // two rows with one condition
                                           {40, 40, 40, 1}}) {
        const float v = UICom_WorldMap_AccumReward::Progress(c.accum, c.previous, c.condition);
        // Checked on its own so that a division of zero by zero is reported as such.
        EXPECT_FALSE(std::isnan(v));
        EXPECT_FLOAT_EQ(v, c.value) << c.accum << " of " << c.previous << ".." << c.condition;
    }
}

TEST_F(StageRewardsWidget, APaidRowIsCreditedByItsTypeWhereTheDeviceCanAndSaturates) {
    // Counts the weapons with this key among those the player holds; the sum adds 1 for each
    // match.
    auto board = [](EWeaponKey key) {
        int n = 0;
        for (const auto& wpn : Game().pWeaponData().pWeapons())
            n += wpn->GetKey() == TableEnumData::GetWeaponKey(key);
        return n;
    };
    Game().SetGold(5);
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Gold, 300));
    EXPECT_EQ(Game().GetGold(), 305);
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Soul, 7));
    EXPECT_EQ(Game().GetSoul(), 7);
    // Near the top a credit stops at the largest count, as every other gain does.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // 10 below the limit plus 300 would overflow a signed 64-bit count, which is undefined in C++.
    // The credit has to be limited before the addition, not corrected after it.
    Game().SetGold(kMax - 10);
    Game().SetSoul(kMax - 1);
    Game().SetGem(kMax - 2);
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Gold, 300));
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Soul, 300));
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Gem, 300));
    EXPECT_EQ(Game().GetGold(), kMax);
    EXPECT_EQ(Game().GetSoul(), kMax);
    EXPECT_EQ(Game().GetGem(), kMax);
    // Ordinary amounts again, so that the checks that follow do not run against the limit.
    Game().SetGold(305);
    Game().SetSoul(7);
    Game().SetGem(0);
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Relic_shard5, 4));
    EXPECT_EQ(Game().GetRelicPiece_Set(), 4);
    // Beyond the table's list, what the general reward routine credits.
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::HonorPoint, 9));
    EXPECT_EQ(Game().GetHonorPoint(), 9);
    // Compared with the count before, so it does not matter whether the player already holds such
    // weapons.
    const int before = board(EWeaponKey::Normal_03);
    EXPECT_TRUE(UICom_WorldMap_AccumReward::Credit(EItemType::Weapon_Nor_3, 2));
    EXPECT_EQ(board(EWeaponKey::Normal_03), before + 2);

    // A type that cannot be credited must be refused by both functions, and the refusal must leave
    // the gems as they were.
    const int64_t gems = Game().GetGem();
    EXPECT_FALSE(UICom_WorldMap_AccumReward::IsCreditable(EItemType::Relic));
    EXPECT_FALSE(UICom_WorldMap_AccumReward::Credit(EItemType::Relic, 3));
    EXPECT_EQ(Game().GetGem(), gems);
    // Ties the table to the code: a new reward row with a type the device cannot credit fails here
    // and names its key.
    for (const auto* row : _115_worldmap_stage_reward::_list())
        EXPECT_TRUE(UICom_WorldMap_AccumReward::IsCreditable(row->_reward_type)) << row->_key;
}

// What the general reward routine says it credits is what it does credit.
TEST_F(StageRewardsWidget, TheRewardRoutineNamesExactlyTheTypesItCredits) {
    // Collects the amounts a reward may change as plain numbers, so that one comparison before and
    // after tells whether anything was credited. A new kind of reward needs its amount added here,
    // or crediting it would go unnoticed.
    auto fingerprint = [] {
        std::vector<double> f;
// The currency list calls this macro once per entry, so a currency added there joins the
// fingerprint without a change here.
#define STAGE_REWARDS_TEST_CURRENCY(field, Name) f.push_back(static_cast<double>(Game().Get##Name()));
        GAMEDATA_CURRENCIES(STAGE_REWARDS_TEST_CURRENCY)
#undef STAGE_REWARDS_TEST_CURRENCY
        f.push_back(static_cast<double>(Game().pWeaponData().pWeapons().size()));
        f.push_back(Game().pMazeData().pTicket());
        AbilityData& a = Game().pAbilityData();
        for (double t :
             {a.GetAutoMergeRemainTime(), a.GetMakeSpeed2XRemainTime(), a.GetAutoGoldLvUpRemainTime(),
              a.GetAutoTresureGetRemainTime(), a.GetGameSpeedUpRemainTime()})
            f.push_back(t);
        return f;
    };
    // The loop ends at this named value, so an item type added after it is not covered until the
    // bound is moved.
    for (int32_t t = 0; t <= static_cast<int32_t>(EItemType::Select_5ego_weapon_ticket); ++t) {
        const auto type = static_cast<EItemType>(t);
        // Taken again for each type, because rewards from earlier turns stay credited.
        const auto before = fingerprint();
        Game().TakeReward(type, 1);
        // Fails both ways: for a type that is named but changes nothing, and for one that changes
        // something without being named.
        EXPECT_EQ(GameData::IsTakeRewardType(type), fingerprint() != before) << t;
    }
}

}  // namespace
