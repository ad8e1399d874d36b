// The odds display against the devserver over HTTP, through its tab buttons: the weights of
// the global values spread over the weapons of a grade, the fixed six-star ticket, and the
// god merge's shares during a weapon chance-up event, with the divisions an event can leave
// without anything to divide by.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "fixtures/WeaponRoad.h"
#include "shop/ShopRecords.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "weapons/screens/UIPanel_Weapon_GachaPercent.h"

namespace {

namespace tap = engine::ui::test;
using Table_Enums::EWeaponType;
using Rows = std::vector<std::pair<std::string, std::string>>;

class WeaponOdds : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }
    void Download() {
        std::optional<bool> player;
        client->GetPlayer([&](bool ok, bool) { player = ok; });
        ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
        ASSERT_TRUE(*player);
    }
    UIPanel_Weapon_GachaPercent* Odds() {
        return dynamic_cast<UIPanel_Weapon_GachaPercent*>(ui->FindPanel(EUIPanelType::Weapon_GachaPercent));
    }
    void Open() {
        ui->ShowPanel(EUIPanelType::Weapon_GachaPercent);
        driver.RunFor(0.5, 0.05f);
        ASSERT_TRUE(Odds() && Odds()->IsShow());
    }
    Rows Tab(int32_t tab) {
        // A selected tab's button is hidden: another tab first.
        if (!Odds()->_gbjTabBtns[tab]->activeSelf()) Tab((tab + 1) % UIPanel_Weapon_GachaPercent::kTabCount);
        engine::SceneObject* button = Odds()->_gbjTabBtns[tab].Get();
        EXPECT_TRUE(button->activeInHierarchy()) << tab;
        tap::Tap(button);
        driver.RunFrames(3);
        EXPECT_TRUE(Odds()->_gbjTabBtns_Deactived[tab]->activeSelf());
        Rows rows;
        for (const auto& r : Odds()->ShownRows()) rows.emplace_back(r.name, r.percent);
        return rows;
    }
    // The shown rows of the weapons of a category and grade.
    static Rows Of(const Rows& shown, EWeaponType category, int32_t grade) {
        Rows out;
        for (const auto& r : shown)
            for (const auto* row : _103_ego_weapon::_list())
                if (row->_use && row->_categori == category && row->_star_grade == grade &&
                    TableManager::GetString(row->_name) == r.first)
                    out.push_back(r);
        return out;
    }
    // The rows in use of a category and grade, in book order, each at `percent`.
    static Rows Expected(EWeaponType category, int32_t grade, const std::string& percent) {
        std::vector<const _103_ego_weapon::Values*> rows;
        for (const auto* row : _103_ego_weapon::_list())
            if (row->_use && row->_categori == category && row->_star_grade == grade) rows.push_back(row);
        std::stable_sort(rows.begin(), rows.end(),
                         [](auto* a, auto* b) { return a->_book_order < b->_book_order; });
        Rows out;
        for (const auto* row : rows) out.emplace_back(TableManager::GetString(row->_name), percent);
        return out;
    }
    static std::string Name(int32_t key) {
        return TableManager::GetString(_103_ego_weapon::GetItem(key)->_name);
    }
};

TEST_F(WeaponOdds, EachTabSpreadsItsGradeWeightsAndTheGodTabFollowsARunningEvent) {
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    // Opened on the first tab: 4000 of one star over the four one-star Ego rows, and so on.
    Rows first;
    for (const auto& r : Odds()->ShownRows()) first.emplace_back(r.name, r.percent);
    const Rows tab0 = Tab(0);
    EXPECT_EQ(first, tab0);
    EXPECT_EQ(Of(tab0, EWeaponType::Ego, 1), Expected(EWeaponType::Ego, 1, "10.000%"));
    // 1800 of three stars over the eight three-star Ego rows; no SuperEgo row.
    EXPECT_EQ(Of(tab0, EWeaponType::Ego, 3), Expected(EWeaponType::Ego, 3, "2.250%"));
    EXPECT_TRUE(Of(tab0, EWeaponType::SuperEgo, 1).empty());
    EXPECT_EQ(Tab(5), Expected(EWeaponType::SuperEgo, 6, "25.000%"));
    EXPECT_EQ(Tab(7), Expected(EWeaponType::Ego, 6, "25.000%"));
    // Without an event the god merge reads its globals: no one-star weight, 1000 for two stars.
    const Rows god = Tab(2);
    ASSERT_FALSE(god.empty());
    EXPECT_TRUE(Of(god, EWeaponType::Ego, 1).empty());
    EXPECT_EQ(Of(god, EWeaponType::Ego, 2), Expected(EWeaponType::Ego, 2, "2.500%"));

    // A running chance-up: the featured weapon takes three shares of 6000 over 4 + 2.
    ASSERT_TRUE(Seed({{"action", "set_chance_up"},
                      {"featured", "103106"},
                      {"extra", "2"},
                      {"five", "4000"},
                      {"six", "6000"}}));
    Odds()->OnBtnCancel();
    driver.RunFor(0.5, 0.05f);
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    Rows expected = Expected(EWeaponType::Ego, 5, "10.000%");
    for (const auto& row : Expected(EWeaponType::Ego, 6, "10.000%"))
        expected.emplace_back(row.first, row.first == Name(103106) ? "30.000%" : "10.000%");
    Rows shown = Tab(2);
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(WeaponOdds, EventSharesWithNothingToDivideByListNoRowsOfThatGrade) {
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        const char* what;
        int64_t extra, five, six;
        Rows expected;
    };
    const std::string featured = Name(103106);
    Rows zeroSum = Expected(EWeaponType::Ego, 5, "0.000%");
    for (const auto& row : Expected(EWeaponType::Ego, 6, "0.000%")) zeroSum.push_back(row);
    const std::vector<Case> cases = {
        // Four six-star rows and minus four extra shares: no six-star row.
        {"no six-star shares", -4, 4000, 6000, Expected(EWeaponType::Ego, 5, "25.000%")},
        // Shares that add up to nothing show every row at 0.
        {"a sum of nothing", 0, 4000, -4000, zeroSum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventInfo event;
        event._type = EEventType::WeaponChanceUp;
        event._param_1 = 103106;
        event._param_2 = c.extra;
        event._param_3 = c.five;
        event._param_4 = c.six;
        GameData::Instance()._events = {event};
        ASSERT_NE(GameData::Instance().GetEvent(EEventType::WeaponChanceUp), nullptr);
        Rows shown = Tab(2);
        Rows expected = c.expected;
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
