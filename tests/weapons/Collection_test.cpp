// The collection screen played against the devserver over HTTP through its buttons: the ego
// page's counts, dim covers and grid, the job tabs' reward bar and its claims with both
// sides alike after a new login, refused claims, and the relic page's groups.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "battle/Status.h"
#include "battle/UIPanel_HUD.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/RelicServerRoad.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "relics/screens/UICom_Collection_Relic.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_120_relic.h"
#include "tables/_131_book.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_Collection_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UIPanel_Collection.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

namespace {

namespace tap = engine::ui::test;
using Table_Enums::EJobType;
using ELockType = ContentsLockData::ELockType;

// The new account's 103101 and four more Knight weapons; no other job's.
constexpr int32_t kKnightKeys[] = {103101, 103102, 103103, 103104, 103105};
// Seeded as the balance, so every later gem total is this plus the claims: 1000 + 100 + 150 = 1250
// after the two Knight rewards.
constexpr int64_t kStartGems = 1000;

// Each test starts logged in, with five Knight weapons and a known gem balance on the server and
// the same state downloaded to the client. The helpers then work the screen through its buttons
// and read back what it shows.
class CollectionRoad : public testing_support::RelicServerRoadTest {
protected:
    void SetUp() override {
        RelicServerRoadTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LogIn());
        for (int32_t key : kKnightKeys)
            if (key != 103101) {
                ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", std::to_string(key)}}));
            }
        ASSERT_TRUE(
            Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", std::to_string(kStartGems)}}));
        // Comes after the seeding, which changes the server's side; the client learns of the
        // grants and the gems through this download.
        ASSERT_NO_FATAL_FAILURE(Download());
    }

    // The optional tells "no answer yet" from "answered with a failure". The callback writes to a
    // local by reference, so the wait has to end before this returns.
    void Download() {
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        std::optional<bool> relics;
        client->GetRelics([&](bool ok) { relics = ok; });
        ASSERT_TRUE(RunUntil([&] { return relics.has_value(); }));
        ASSERT_TRUE(*relics);
    }

    // The HUD's collection button, as the game shows it.
    void Open() {
        auto* hud = dynamic_cast<UIPanel_HUD*>(ui->ShowPanel(EUIPanelType::HUD));
        ASSERT_NE(hud, nullptr);
        // The button is unlocked before it is pressed, since Press fails on a button that isn't
        // active in the hierarchy.
        Game().pContentsLockData().Unlock(ELockType::_hud_collection);
        driver.RunFrames(3);
        ASSERT_NO_FATAL_FAILURE(Press(hud->_gbjBtnCollection.Get()));
        driver.RunFor(0.5, 0.05f);
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Screen()->IsShow());
    }
    // Checks that the button is showing before tapping it, so a hidden one fails under its own
    // name and not later through a missing effect.
    void Press(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        tap::Tap(button);
        driver.RunFrames(3);
    }
    void Settle() {
        RunUntil([&] { return client->IsAllTaskDone(); });
        driver.RunFrames(3);
    }
    // Null until the collection panel has been created. Ego, Bar and the readers built on them go
    // through this without a check, so they are for use after Open.
    UIPanel_Collection* Screen() {
        return dynamic_cast<UIPanel_Collection*>(ui->FindPanel(EUIPanelType::Collection));
    }
    UICom_Collection_Ego* Ego() { return Screen()->_collection_Ego.Get(); }
    UICom_Collection_Ego_Reward* Bar() { return Ego()->pReward(); }
    std::string Total() { return Ego()->_textTotal->text(); }
    std::string Progress() { return Bar()->_textRewardProgress->text(); }
    float Fill() { return Bar()->_sliderRewardProgress->value(); }
    // The bar has one button object for each state; a claim is open only when the enabled one is
    // on and the disabled one is off.
    bool Claimable() {
        return Bar()->_gbjBtnReward->activeSelf() && !Bar()->_gbjBtnReward_Disabled->activeSelf();
    }
    int32_t Level(EJobType job) { return Game().pWeaponData().pDicCollectionLevel()[job]; }
    // Searches the icons of every job, whichever tab is open, and returns null when no icon has
    // the key.
    UICom_Collection_Ego_Item* Icon(int32_t key) {
        for (const auto& ref : Ego()->pItems())
            if (ref && ref->pTableInfo()->_key == key) return ref.Get();
        return nullptr;
    }
    // The items of the tab, in grid order.
    std::vector<UICom_Collection_Ego_Item*> InTab() {
        // Keeps the order of pItems, which the layout test relies on when it works out a position
        // from an index.
        std::vector<UICom_Collection_Ego_Item*> items;
        for (const auto& ref : Ego()->pItems())
            if (ref && ref->pActive()) items.push_back(ref.Get());
        return items;
    }
    // Gives null both for a popup never created and for one that is hidden, so Claim can wait on
    // it.
    UIPanel_ItemTaken* Taken() {
        auto* p = dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken));
        return p && p->IsShow() ? p : nullptr;
    }
    // Claim through the bar's button; the gems shown in the received-items popup.
    std::string Claim() {
        // The wait ends when the popup shows, and Settle then lets the remaining client tasks
        // finish before the counts are read. Counts of the active slots are joined without a
        // separator, which is why callers search the result for an amount.
        EXPECT_TRUE(Claimable());
        tap::Tap(Bar()->_gbjBtnReward.Get());
        EXPECT_TRUE(RunUntil([&] { return Taken() != nullptr; }));
        Settle();
        UIPanel_ItemTaken* taken = Taken();
        if (!taken) return {};
        std::string shown;
        for (const auto& slot : taken->_slots)
            if (slot && slot->gameObject()->activeSelf()) shown += slot->_textCount->text();
        // The popup has to be gone before the next claim, or that claim's wait would end at once
        // on the old one.
        taken->Hide(true);
        driver.RunFrames(2);
        return shown;
    }
    // EJobType::None counts the rows of every job, matching the first tab; another value counts
    // that job alone. Rows not in use are left out, as they are in the screen's totals.
    static int32_t RowsInUse(EJobType job) {
        int32_t n = 0;
        for (const auto* row : _103_ego_weapon::_list())
            if (row->_use && (job == EJobType::None || row->_job == job)) ++n;
        return n;
    }
};

TEST_F(CollectionRoad, KnightClaimsPayTheRowsGemsRaiseTheLevelAndAgreeWithTheServer) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Screen()->pLastType(), UIPanel_Collection::ETabType::Ego);
    // The first tab covers all jobs together and has no reward of its own, so the bar is off until
    // a job tab is pressed.
    EXPECT_FALSE(Bar()->gameObject()->activeSelf());
    EXPECT_EQ(Total(), "5 / " + std::to_string(RowsInUse(EJobType::None)));
    const std::set<int32_t> owned(std::begin(kKnightKeys), std::end(kKnightKeys));
    for (const auto& ref : Ego()->pItems()) {
        SCOPED_TRACE(ref->pTableInfo()->_key);
        EXPECT_EQ(ref->_gbjDim->activeSelf(), !owned.contains(ref->pTableInfo()->_key));
    }
    // Only the Knight tab has a claim waiting.
    EXPECT_TRUE(Ego()->_gbjNewKnight->activeSelf());
    EXPECT_FALSE(Ego()->_gbjNewWizard->activeSelf());

    ASSERT_NO_FATAL_FAILURE(Press(Ego()->_gbjTabBtns[1].Get()));
    EXPECT_TRUE(Ego()->_gbjTabBtns_Deactive[1]->activeSelf());
    EXPECT_EQ(Total(), "5 / " + std::to_string(RowsInUse(EJobType::Knight)));
    // Five owned against a first threshold of 3 is past the end of the step, and the bar stops at
    // full.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Progress(), "5 / 3");
    EXPECT_EQ(Bar()->_textRewardCount_1->text(), "100");
    EXPECT_TRUE(Claimable());

    // First claim: 100 gems, level 1; the next threshold 5 is met already.
    EXPECT_NE(Claim().find("100"), std::string::npos);
    EXPECT_EQ(Level(EJobType::Knight), 1);
    EXPECT_EQ(Progress(), "5 / 5");
    EXPECT_TRUE(Claimable());
    // The amount is read from the first text while a claim is open and from the second once it is
    // not, as after the next claim.
    EXPECT_EQ(Bar()->_textRewardCount_1->text(), "150");
    // Second: 150 gems, level 2; 5 of 7 reached from 5 is an empty bar, 200 next.
    EXPECT_NE(Claim().find("150"), std::string::npos);
    EXPECT_EQ(Level(EJobType::Knight), 2);
    EXPECT_EQ(Progress(), "5 / 7");
    // The thresholds run 3, 5, 7, so the current step goes from 5 to 7: (5 - 5) / (7 - 5) = 0.
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(Claimable());
    EXPECT_EQ(Bar()->_textRewardCount_2->text(), "200");
    EXPECT_FALSE(Ego()->_gbjNewKnight->activeSelf());
    EXPECT_EQ(Game().GetGem(), kStartGems + 250);
    // Level 2 of the Knight row: 0.01 + 0.005 on every weapon's Knight stat.
    const float bonus = WeaponManager::GetCollectionBonus(EJobType::Knight, 2);
    EXPECT_FLOAT_EQ(bonus, 0.015f);
    // Nothing was downloaded or equipped again since the claims, so the equipped weapons must have
    // taken the bonus from the claims themselves. Empty slots are skipped.
    for (const auto& slot : Game().pWeaponData().pEquips())
        if (slot.pWeapon()) {
            EXPECT_FLOAT_EQ(slot.pWeapon()->pStatus()._collectionStat_DmgRate, bonus);
        }

    // Refused: the Knight claim at level 2 (7 needed) and a job outside Knight..Tank.
    const nlohmann::json before = ServerState();
    for (EJobType job : {EJobType::Knight, EJobType::Squire}) {
        SCOPED_TRACE(static_cast<int>(job));
        std::optional<std::pair<bool, int64_t>> answer;
        client->TakeCollectionReward(job, [&](bool ok, int64_t gems) { answer.emplace(ok, gems); });
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, std::make_pair(false, int64_t{0}));
        EXPECT_EQ(ServerState(), before);
    }
    // One box for each refusal, in the order of the loop: -4 for the threshold not reached, -1 for
    // the job out of range.
    EXPECT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{"ERROR CODE : -4", "ERROR CODE : -1"}));
    EXPECT_EQ(Game().GetGem(), kStartGems + 250);
    EXPECT_EQ(Level(EJobType::Knight), 2);

    // A new login reads the same gems and levels.
    GameData::Instance().Init(true);
    WeaponManager::Initialize();
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetGem(), kStartGems + 250);
    EXPECT_EQ(Level(EJobType::Knight), 2);
    EXPECT_EQ(Level(EJobType::Wizard), 0);
}

TEST_F(CollectionRoad, TabsLayTheGridSevenToARowAndANeverOwnedIconOpensADimmedDetail) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Ego()->_gbjTabBtns[1].Get()));
    const auto items = InTab();
    ASSERT_EQ(static_cast<int32_t>(items.size()), RowsInUse(EJobType::Knight));
    // Index 7 is the first icon of the second row, so the positions below need at least eight
    // icons.
    ASSERT_GE(items.size(), 8u);
    const float w = items[0]->pRT()->sizeDelta().x, h = items[0]->pRT()->sizeDelta().y;
    for (size_t i : {size_t{0}, size_t{6}, size_t{7}}) {
        SCOPED_TRACE(i);
        const float row = static_cast<float>(i / 7);
        // Seven to a row, 6 units apart, with y going down as negative. Index 6 lies at x = 12 + 6
        // * (w + 6) in row 0; index 7 is back at x = 12 with y = -(6 + h + 6).
        EXPECT_EQ(items[i]->pRT()->anchoredPosition(),
                  (engine::Vec2{12 + (w + 6) * static_cast<float>(i % 7), -(6 + row * (h + 6))}));
    }
    // A row begun counts as a whole one: 8 icons give ceil(8 / 7) = 2 rows and a height of 12 + 2
    // * (h + 6).
    const float rows = std::ceil(static_cast<float>(items.size()) / 7);
    EXPECT_FLOAT_EQ(Ego()->_itemContainer->sizeDelta().y, 12 + rows * (h + 6));
    // A job tab hides the other jobs' icons and gives the list its room back.
    for (const auto& ref : Ego()->pItems())
        if (ref->pTableInfo()->_job != EJobType::Knight) {
            EXPECT_FALSE(ref->gameObject()->activeSelf());
        }
    // Read while the Knight tab is still open; the first tab hides the bar, and the list should
    // grow by exactly the bar's height.
    const float withBar = Ego()->_rtScroll->sizeDelta().y;
    ASSERT_NO_FATAL_FAILURE(Press(Ego()->_gbjTabBtns[0].Get()));
    EXPECT_FLOAT_EQ(Ego()->_rtScroll->sizeDelta().y, withBar + Bar()->pHeight());

    // 103106 was never owned: the detail shows it with menus hidden and its icon dimmed.
    ASSERT_NO_FATAL_FAILURE(Press(Ego()->_gbjTabBtns[1].Get()));
    UICom_Collection_Ego_Item* never = Icon(103106);
    ASSERT_NE(never, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(never->_imgBack->gameObject()));
    auto* detail = dynamic_cast<UIPanel_Weapon_Detail*>(ui->FindPanel(EUIPanelType::WeaponDetail));
    ASSERT_TRUE(detail && detail->IsShow());
    // The detail works on a weapon object with this key even though the account holds none.
    EXPECT_EQ(detail->pWeapon()->GetKey(), 103106);
    EXPECT_TRUE(detail->pIsHideMenu());
    EXPECT_FALSE(detail->_menus->activeSelf());
    EXPECT_TRUE(detail->_base->_slot->_gbjIconDim->activeSelf());

    detail->OnBtnClose(false);
    driver.RunFor(0.5, 0.05f);

    // The screen reopens on the tab it was left on.
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjTabRelic.Get()));
    Screen()->OnBtnCancel();
    driver.RunFor(0.5, 0.05f);
    ui->ShowPanel(EUIPanelType::Collection);
    driver.RunFrames(3);
    EXPECT_TRUE(Screen()->_collection_Relic->gameObject()->activeSelf());
    EXPECT_FALSE(Ego()->gameObject()->activeSelf());
}

TEST_F(CollectionRoad, ARewardStepOfNoWidthShowsAFullBar) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Ego()->_gbjTabBtns[1].Get()));
    _131_book::Values* knight = nullptr;
    for (auto* row : _131_book::_list())
        if (row->_key == WeaponManager::GetBookKey(EJobType::Knight)) knight = row;
    ASSERT_NE(knight, nullptr);
    // The next threshold is start + ratio * level, and the step begins at the threshold before it,
    // or at 0 for level 0. With start 3, ratio 0 and level 2 both ends are 3; with start 0 and
    // level 0 both are 0.
    struct Case {
        const char* what;
        int32_t start, ratio, level;
        std::string progress;
    };
    // Reached and next fall together: no division by their difference.
    for (const Case& c :
         {Case{"a ratio of 0", 3, 0, 2, "5 / 3"}, Case{"a first threshold of 0", 0, 2, 0, "5 / 0"}}) {
        SCOPED_TRACE(c.what);
        // The table row and the level are changed in the client only, and Refresh then redraws the
        // bar from them without asking the server.
        knight->_start_condition = c.start;
        knight->_condition_ratio = c.ratio;
        Game().pWeaponData().pDicCollectionLevel()[EJobType::Knight] = c.level;
        Bar()->Refresh();
        EXPECT_FLOAT_EQ(Fill(), 1.0f);
        EXPECT_EQ(Progress(), c.progress);
        EXPECT_TRUE(Claimable());
    }
}

TEST_F(CollectionRoad, RelicGroupsRunFromTheAllSlotsGroupDownAndDimKindsNeverOwned) {
    // 120005 owned once and broken down stays in the collection.
    const int64_t broken = Grant({{"data_key", "120005"}});
    ASSERT_NE(broken, 0);
    // The client has to know the relic before it can be broken down, and the second download below
    // brings in the state after that.
    ASSERT_NO_FATAL_FAILURE(Download());
    std::optional<bool> gone;
    client->DisassembleRelic(broken, [&](bool ok) { gone = ok; });
    ASSERT_TRUE(RunUntil([&] { return gone.has_value(); }));
    ASSERT_TRUE(*gone);
    ASSERT_NO_FATAL_FAILURE(Download());
    // With the relic itself gone, an undimmed icon for its kind can only come from the collection
    // record.
    ASSERT_EQ(Relic(broken), nullptr);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjTabRelic.Get()));
    UICom_Collection_Relic* page = Screen()->_collection_Relic.Get();
    ASSERT_TRUE(page->gameObject()->activeSelf());
    const auto& groups = page->pGroups();
    ASSERT_EQ(groups.size(), 7u);
    // Slot value 6 is the group for all slots and leads; the six single slots follow in rising
    // order.
    const int32_t order[] = {6, 0, 1, 2, 3, 4, 5};
    // Running distance from the top of the page to the next group. If the first group has 8
    // relics, it is 46 + 2 * 88 = 222 high, and the second starts at 12 + 222 + 6 = 240.
    float y = 12;
    for (size_t g = 0; g < groups.size(); ++g) {
        UICom_Collection_Relic_Group* group = groups[g].Get();
        SCOPED_TRACE(group->pSlot());
        EXPECT_EQ(group->pSlot(), order[g]);
        EXPECT_TRUE(group->gameObject()->activeSelf());
        // Counted from the table, so the check holds whatever number of relics a slot has; each
        // comparison adds 0 or 1.
        size_t rows = 0;
        for (const auto* row : _120_relic::_list()) rows += row->_slot == group->pSlot();
        ASSERT_EQ(group->pSlots().size(), rows);
        const float h = 82;
        EXPECT_FLOAT_EQ(group->pRT()->sizeDelta().y, 46 + std::ceil(static_cast<float>(rows) / 7) * (h + 6));
        // The gap of 6 lies between groups, so the first one gets none.
        if (g > 0) y += 6;
        EXPECT_FLOAT_EQ(group->pRT()->anchoredPosition().y, -y);
        y += group->pRT()->sizeDelta().y;
        // Highest sort order first.
        for (size_t i = 1; i < group->pSlots().size(); ++i)
            EXPECT_GE(group->pSlots()[i - 1]->pTableInfo()->_sort_order,
                      group->pSlots()[i]->pTableInfo()->_sort_order);
        for (const auto& item : group->pSlots())
            EXPECT_EQ(item->_gbjDim->activeSelf(),
                      !Relics().pDicCollection().contains(item->pTableInfo()->_key));
    }
    // After the loop y is the bottom edge of the last group, and the page leaves 50 units below
    // it.
    EXPECT_FLOAT_EQ(page->_rtGroups->sizeDelta().y, y + 50);

    // A tap opens the kind's detail in collection mode, without menus.
    UICom_Collection_Relic_Item* item = nullptr;
    for (const auto& g : groups)
        for (const auto& s : g->pSlots())
            if (s->pTableInfo()->_key == 120005) item = s.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->_gbjDim->activeSelf());
    // Below the visible band it is switched off until the page scrolls to it.
    const float itemY = item->pRtTop()->gameObject()->position().y;
    const float windowTop = page->_rtTop->gameObject()->position().y;
    const float windowBottom = page->_rtBottom->gameObject()->position().y;
    // Where the icon lies depends on how many relics the groups above it hold, so the page is
    // scrolled only when the icon starts below the window.
    if (itemY < windowBottom) {
        EXPECT_FALSE(item->gameObject()->activeSelf());
        // Up until its bottom edge is 10 units inside the window (880 units high).
        const float unitsPerWorld = 880 / (windowTop - windowBottom);
        const float itemBottom = item->pRtBottom()->gameObject()->position().y;
        // With a window 8 world units high the rate is 110, so an icon whose bottom edge is 2
        // below the window needs 2 * 110 + 10 = 230. The offset is set, not added, which counts on
        // the page still being at its top.
        page->_rtGroups->SetAnchoredPosition({0, (windowBottom - itemBottom) * unitsPerWorld + 10});
        // Called by hand after moving the page, so the icon is switched on again before Press
        // demands that it is active.
        page->OnChangedScrollValue();
    }
    ASSERT_NO_FATAL_FAILURE(Press(item->_imgBack->gameObject()));
    auto* detail = UIPanel_Relic_Detail::Shown();
    ASSERT_NE(detail, nullptr);
    // Collection mode shows a kind and not a relic the player holds, so there is no relic object
    // behind the panel.
    EXPECT_EQ(detail->pRelic(), nullptr);
    EXPECT_FALSE(detail->_gbjMenu->activeSelf());
}

}  // namespace
