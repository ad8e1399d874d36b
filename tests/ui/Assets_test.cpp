/*
 * Drives the currency counters and the all-currencies panel through fake game data and a test
 * driver that advances frames. The cases set amounts in GameData, let time pass, then read the
 * texts, colors, tweens and routines that result. Counter cases build a UICom_UserAsset on a bare
 * canvas and wait out its slow refresh, while panel cases open UIPanel_Assets through the UI
 * manager and tap its buttons. GameData and the value tables are shared state, so a case writes
 * the amounts and rows it depends on before it reads a result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/GlobalColors.h"
#include "engine/frame/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "modes/infinity/InfinityData.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_119_item.h"
#include "tables/_128_shop_Functionality.h"
#include "ui/UICom_UserAsset.h"
#include "ui/UIPanel_Assets.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;
namespace tap = engine::ui::test;

// The soul band of the server and the bounds of the tables, as the cases read them.
const std::vector<DBGlobalValue> kSoulBand = {{1, 1000}, {2, 10000}, {3, 100000}, {4, 1000000},
                                              {5, 50},   {6, 40},    {7, 30},     {8, 20}};
// The lowest percent the band may pay. A total soul past the last threshold earns 0 percent, which
// this row lifts to 5.
constexpr int64_t kBandMin = 5;   // 101646
// The highest percent the band may pay. It lies below the 50 percent of the first step in
// kSoulBand, so that step is cut to 45, while the 40, 30 and 20 of the later steps pass unchanged.
constexpr int64_t kBandMax = 45;  // 101644

// Refills the global value table with just the bound rows asked for, so a case can leave either
// bound out. Rows from an earlier call are cleared first. The ASSERTs return from this helper or
// its lambda only, not from the test that called it.
void SetBounds(bool withMin, bool withMax) {
    _101_global_value::Clear();
    // A row of another key keeps the table from loading the bundled one.
    _101_global_value::Values other{};
    other._key = 101002;
    ASSERT_TRUE(_101_global_value::Add(other));
    auto add = [](int32_t key, int64_t value) {
        _101_global_value::Values row{};
        row._key = key;
        row._value1 = value;
        ASSERT_TRUE(_101_global_value::Add(row));
    };
    if (withMin) add(101646, kBandMin);
    if (withMax) add(101644, kBandMax);
}

// Fixture for single counters: a canvas to build them on, the full soul band and both bounds.
// Cases that need other server values or bounds overwrite these afterwards.
class AssetsCounter : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        ASSERT_TRUE(DBGlobalValues::Refill(kSoulBand));
        SetBounds(true, true);
    }

    // Builds a counter for one currency. Set the amount before calling this, because the first
    // refresh has already run when Build returns and a case can read the text at once.
    UICom_UserAsset* Counter(EAssetType type, UICom_UserAsset::Parts parts = {}) {
        return UICom_UserAsset::Build(canvas, "Counter", type, {}, parts);
    }
    static std::string Shown(const UICom_UserAsset* c) { return c->_text->text(); }
    // Counts the change texts in flight. A finished one is switched off and stays in the list for
    // reuse, so the size of _changeTexts tells how many were ever made and this tells how many are
    // rising now.
    static int Rising(const UICom_UserAsset* c) {
        int n = 0;
        for (const auto& t : c->_changeTexts)
            if (t && t->gameObject()->activeSelf()) ++n;
        return n;
    }
    // One axis stands for the whole icon; at rest it reads 1.
    static float IconScale(const UICom_UserAsset* c) { return c->_icon->localScale().x; }
    // Past one slow update.
    void Slow() { driver.RunFor(0.3); }

    SceneObject* canvas = nullptr;
    static GameData& Data() { return GameData::Instance(); }
};

// The first refresh sets a starting point and is not a gain. With 0 the amount equals the value
// the counter starts from, so not even the icon pulse runs; with 500 the icon pulses but no change
// text is made.
TEST_F(AssetsCounter, FirstRefreshShowsTheAmountWithoutChangeText) {
    for (int64_t gold : {int64_t{0}, int64_t{500}}) {
        SCOPED_TRACE(gold);
        Data().SetGold(gold);
        auto* counter = Counter(EAssetType::Gold);
        EXPECT_EQ(Shown(counter), std::to_string(gold));
        // The amount differs from the 0 it starts from, yet no "+500" rises.
        EXPECT_FALSE(counter->_changeTextSource->gameObject()->activeSelf());
        EXPECT_TRUE(counter->_changeTexts.empty());
        EXPECT_EQ(engine::tween::IsTweening(counter->_icon.Get()), gold != 0);
        Slow();
        EXPECT_TRUE(counter->_changeTexts.empty());
        EXPECT_EQ(Shown(counter), std::to_string(gold));
        // Removed at once, so the next amount is tried with a single counter on the canvas.
        engine::DestroyImmediate(counter->gameObject());
    }
}

// A drop is announced by the icon pulse alone; only a gain gets a rising text.
TEST_F(AssetsCounter, DropPulsesAndShowsTheNewAmountWithoutChangeText) {
    engine::Time::SetTimeScale(0);  // a paused game still shows its currencies move
    Data().SetGold(500);
    auto* counter = Counter(EAssetType::Gold);
    // Long enough for the pulse of the first refresh, from 0 to 500, to run out. Otherwise the
    // pulse seen below could be that one and not the answer to the drop.
    driver.RunFor(1.0);
    EXPECT_FLOAT_EQ(IconScale(counter), 1.0f);  // up and back: the pulse ends where it began
    Data().SetGold(300);
    // Long enough for a slow refresh to notice the change, yet short enough to catch the icon
    // still enlarged.
    driver.RunFor(0.3);
    EXPECT_EQ(Shown(counter), "300");
    EXPECT_TRUE(counter->_changeTexts.empty());
    EXPECT_TRUE(engine::tween::IsTweening(counter->_icon.Get()));
    EXPECT_GT(IconScale(counter), 1.0f);
    driver.RunFor(1.0);
    EXPECT_FLOAT_EQ(IconScale(counter), 1.0f);
}

// Follows the pool of change texts: three gains in quick succession grow it to three, and a later
// gain reuses the first one. The texts show the difference from the last refresh, not the new
// amount.
TEST_F(AssetsCounter, RisesTakeFreeChangeTextsAndCopyOnlyWhenAllAreRising) {
    // Time stands still for the game, so the texts can only climb on unscaled time.
    engine::Time::SetTimeScale(0);
    Data().SetGold(100);
    auto* counter = Counter(EAssetType::Gold);
    // The resting place that each climb starts from; a finished text ends 10 units above it.
    const engine::Vec2 start = counter->_changeTextPos;
    // Lets the refresh settle on 100, so that the next gain is measured from there.
    Slow();

    Data().SetGold(150);
    Slow();
    ASSERT_EQ(counter->_changeTexts.size(), 1u);
    engine::Text* first = counter->_changeTexts[0].Get();
    EXPECT_EQ(first->text(), "+50");
    EXPECT_FLOAT_EQ(first->color().a, 1.0f);
    EXPECT_GT(first->rectTransform()->anchoredPosition().y, start.y);  // on its way up

    // The first text is still climbing, so this gain needs a second one.
    Data().SetGold(200);
    Slow();
    ASSERT_EQ(counter->_changeTexts.size(), 2u);
    EXPECT_EQ(Rising(counter), 2);
    // A gain of 12345 - 200 = 12145, shown in the short form as +12.1a, while the counter itself
    // shows the full 12345 as 12.3a.
    Data().SetGold(12345);
    Slow();
    ASSERT_EQ(counter->_changeTexts.size(), 3u);
    EXPECT_EQ(Rising(counter), 3);
    EXPECT_EQ(counter->_changeTexts[1]->text(), "+50");
    EXPECT_EQ(counter->_changeTexts[2]->text(), "+12.1a");
    EXPECT_EQ(Shown(counter), "12.3a");

    // Outlasts the climb of all three. They are switched off but keep their end position, which
    // the reuse below has to reset.
    driver.RunFor(1.2);
    EXPECT_EQ(Rising(counter), 0);
    EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition().y, start.y + 10);

    // A free one is taken again from the start, drawn above its siblings.
    Data().SetGold(12400);
    Slow();
    EXPECT_EQ(counter->_changeTexts.size(), 3u);
    EXPECT_EQ(Rising(counter), 1);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // 12400 - 12345 = 55: the reused text is rewritten and does not keep its old +50.
    EXPECT_EQ(first->text(), "+55");
    EXPECT_EQ(first->gameObject()->GetSiblingIndex(), counter->gameObject()->childCount() - 1);
    // Below the end point again, which shows that the climb restarted and did not stay where the
    // last one stopped.
    EXPECT_LT(first->rectTransform()->anchoredPosition().y, start.y + 10);
}

// Icon and change text are optional parts. Each layout goes through a gain and a drop, since a
// gain uses the change text and both move the icon when there is one.
TEST_F(AssetsCounter, CountersWithoutIconOrChangeTextStillUpdate) {
    for (const UICom_UserAsset::Parts parts :
         {UICom_UserAsset::Parts{false, true}, UICom_UserAsset::Parts{true, false},
          UICom_UserAsset::Parts{false, false}}) {
        SCOPED_TRACE(std::to_string(parts.icon) + std::to_string(parts.changeText));
        Data().SetSoul(10);
        auto* counter = Counter(EAssetType::Soul, parts);
        EXPECT_EQ(counter->_icon.Get() != nullptr, parts.icon);
        // From 10 to 20000 is a gain, so a layout with a change text has exactly one rising, and
        // one without it only changes its amount.
        Data().SetSoul(20000);
        Slow();
        EXPECT_EQ(Shown(counter), "20.0a");
        EXPECT_EQ(Rising(counter), parts.changeText ? 1 : 0);
        if (!parts.changeText) {
            EXPECT_EQ(counter->GetChangeText(), nullptr);
        }
        // The drop takes the path that pulses the icon, here also for layouts that have none.
        Data().SetSoul(5);
        Slow();
        EXPECT_EQ(Shown(counter), "5");
        engine::DestroyImmediate(counter->gameObject());
    }
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

// The refresh runs in a routine owned by the counter's object. It pauses while the object is
// inactive, resumes when it is shown again and ends when the object is destroyed.
TEST_F(AssetsCounter, RefreshFollowsTheCounterThroughHidingAndEndsWithIt) {
    Data().SetGem(1);
    auto* counter = Counter(EAssetType::Gem);
    SceneObject* object = counter->gameObject();
    object->SetActive(false);
    Data().SetGem(2);
    Slow();
    EXPECT_EQ(Shown(counter), "1");  // nothing refreshes out of sight
    object->SetActive(true);
    Slow();
    EXPECT_EQ(Shown(counter), "2");
    // Still one: showing the counter again must not start a second refresh beside the first.
    EXPECT_EQ(engine::routine::CountOwnedBy(object), 1u);

    // The object is gone after the frame, so the count is taken over all routines.
    const size_t running = engine::routine::RunningCount();
    // Destroy takes effect at the end of the frame, so the count is compared after one frame has
    // run.
    engine::Destroy(object);
    driver.RunFrame();
    EXPECT_EQ(engine::routine::RunningCount(), running - 1);
    // A change after the counter is gone: a refresh still alive would now touch a destroyed
    // object.
    Data().SetGem(3);
    Slow();
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

// Gives each currency its own number, 100 for Obsidian up to 116 for GodStone, and reads them back
// through GetAmount. All are written before the first is read, so a setter that overwrites another
// currency's field shows up too.
TEST_F(AssetsCounter, EachKindReadsItsOwnSource) {
    int64_t next = 100;
    struct Kind {
        EAssetType type;
        // A pointer to the setter, which lets one loop write all the currencies.
        void (GameData::*set)(int64_t);
    };
    const Kind kinds[] = {
        {EAssetType::Obsidian, &GameData::SetObsidian},
        {EAssetType::Soul, &GameData::SetSoul},
        {EAssetType::Gem, &GameData::SetGem},
        {EAssetType::Gold, &GameData::SetGold},
        {EAssetType::Quartz, &GameData::SetQuartz},
        {EAssetType::MazePoint, &GameData::SetMazePoint},
        {EAssetType::RelicStone, &GameData::SetRelicStone},
        {EAssetType::WeaponStone_1, &GameData::SetWeaponStone_1},
        {EAssetType::WeaponStone_2, &GameData::SetWeaponStone_2},
        {EAssetType::RelicPoint, &GameData::SetRelicPoint},
        {EAssetType::EgoPiece, &GameData::SetEgoPiece},
        {EAssetType::HonorPoint, &GameData::SetHonorPoint},
        {EAssetType::InfinityStone, &GameData::SetInfinityStone},
        {EAssetType::InfinityMarble, &GameData::SetInfinityMarble},
        {EAssetType::SoulStone_5Grade, &GameData::SetSoulStone_5Grade},
        {EAssetType::SoulStone_6Grade, &GameData::SetSoulStone_6Grade},
        {EAssetType::GodStone, &GameData::SetGodStone},
    };
    for (const Kind& k : kinds) (Data().*k.set)(next++);
    // Counters of other currencies sharing a field would read the same number.
    next = 100;
    for (const Kind& k : kinds) EXPECT_EQ(UICom_UserAsset::GetAmount(k.type), next++) << int(k.type);

    // The dropped infinity amounts live in InfinityData and not directly in GameData, so they are
    // set apart from the table above.
    Data().pInfinityData().SetInfinityStone_Droped(7);
    Data().pInfinityData().SetPlayInfinityMarble(9);
    EXPECT_EQ(UICom_UserAsset::GetAmount(EAssetType::DropedInfinityStone), 7);
    EXPECT_EQ(UICom_UserAsset::GetAmount(EAssetType::DropedInfinityMarble), 9);
    // One kind of relic piece is held, yet the general RelicPiece type still reads 0, as do None,
    // MazeKey and a value outside the enum.
    Data().SetRelicPiece_Magic(5);
    for (auto none :
         {EAssetType::None, EAssetType::MazeKey, EAssetType::RelicPiece, static_cast<EAssetType>(99)})
        EXPECT_EQ(UICom_UserAsset::GetAmount(none), 0) << int(none);
}

// The payout is the dropped soul plus three shares of it: the equipment rate, the boost rate and a
// percent chosen by the total soul. Each share is cut to a whole number on its own. The percent
// comes from the first threshold that lies above the total, and then the bounds of the table
// apply: a total of 500 is below 1000, so 50 percent, lowered to 45.
TEST_F(AssetsCounter, DroppedSoulAddsTheRoundedRatesAndTheTotalSoulBand) {
    struct Case {
        const char* what;
        int64_t dropped, total;
        float equip, boost;
        // Which data exists for the case: the thresholds (ids 1 to 4), their percents (ids 5 to
        // 8), then the minimum and the maximum row.
        bool band, bandPercents, min, max;
        int64_t expected;
    };
    // The largest amount that fits. The bonus on top of it would overflow, so the sum is expected
    // to stop there.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // 0.01 is a single-precision constant: 45 % of 1000 pays 449.
    const Case cases[] = {
        {"below value 1: 50 lowered to the 45 maximum", 1000, 500, 0, 0, true, true, true, true, 1449},
        {"below value 2", 1000, 5000, 0, 0, true, true, true, true, 1399},
        {"below value 3", 1000, 50000, 0, 0, true, true, true, true, 1299},
        {"below value 4", 1000, 999999, 0, 0, true, true, true, true, 1199},
        {"at value 4: 0 raised to the 5 minimum", 1000, 1000000, 0, 0, true, true, true, true, 1049},
        {"above value 4", 1000, 9000000, 0, 0, true, true, true, true, 1049},
        {"rates to two decimals, ties to even", 1000, 9000000, 0.125f, 0.135f, true, true, true, true,
         1000 + 119 + 140 + 49},
        {"nothing dropped", 0, 500, 0.5f, 0.5f, true, true, true, true, 0},
        {"no server values: band 0, then the minimum", 1000, 500, 0, 0, false, false, true, true, 1049},
        {"thresholds without percents", 1000, 500, 0, 0, true, false, true, true, 1049},
        {"no minimum row", 1000, 9000000, 0, 0, true, true, false, true, 1000},
        {"no maximum row: 50 % of 1000 pays 499", 1000, 500, 0, 0, true, true, true, false, 1499},
        {"held at the largest amount", kMax, 9000000, 0, 0, true, true, true, true, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ids up to 4 are thresholds and the later ones percents, so each half can be left out
        // alone. With neither, the refill gets an empty list and must still succeed.
        std::vector<DBGlobalValue> values;
        for (const auto& v : kSoulBand)
            if ((v._id <= 4 && c.band) || (v._id > 4 && c.bandPercents)) values.push_back(v);
        ASSERT_TRUE(DBGlobalValues::Refill(values));
        SetBounds(c.min, c.max);
        EXPECT_EQ(UICom_UserAsset::DropedSoulWithBonus(c.dropped, c.total, c.equip, c.boost), c.expected);
    }
}

// Ties the counter to its real inputs: the boost comes from levels of a shop item, and the band
// from the total soul, with the dropped amount left as it is.
TEST_F(AssetsCounter, DroppedSoulCounterTakesTheBoostOfTheShopLevels) {
    testing_support::LoadBuiltTable<_128_shop_Functionality_Loader>();
    const auto* bonus = _128_shop_Functionality::GetItem(7);
    ASSERT_NE(bonus, nullptr);
    ASSERT_EQ(bonus->_type, Table_Enums::EShopType::SoulBonus);
    AbilityData& ability = Data().pAbilityData();
    ability.Init();
    // Seven levels, each adding the rate in _shop_params[1]. They make up the 70 on 1000 dropped
    // that the counter shows below.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(ability.AddShopItemLevel(7));
    EXPECT_NEAR(ability.GetSoulBonusRate(), 7 * bonus->_shop_params[1], 1e-6);

    Data().SetDropedSoul(1000);
    Data().SetTotalSoul(500);
    auto* counter = Counter(EAssetType::DropedSoul);
    // 1000 dropped, 70 of the boost, 449 of the band.
    EXPECT_EQ(Shown(counter), "1519");
    // Only the total changes. Past the last threshold the band falls to the 5 percent minimum, so
    // 1000 + 70 + 49 = 1119.
    Data().SetTotalSoul(2000000);
    Slow();
    EXPECT_EQ(Shown(counter), "1119");
    EXPECT_EQ(Rising(counter), 0);  // a smaller band is no rise
}

// ---- the assets panel

class AssetsPanel : public PanelTest {
protected:
    // Loads the built texts and tables in English, since the cases compare whole names and
    // sentences. Sounds are preloaded for the case that checks the click.
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        testing_support::LoadBuiltTable<_101_global_value_Loader>();
        testing_support::LoadBuiltTable<_119_item_Loader>();
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
    }

    // Shows the panel and runs some frames, so that the texts and buttons are ready when a case
    // uses them. A case that needs the state at the very moment of showing calls ShowPanel itself.
    UIPanel_Assets* Open() {
        auto* panel = dynamic_cast<UIPanel_Assets*>(Manager().ShowPanel(EUIPanelType::AllAsset));
        EXPECT_NE(panel, nullptr);
        driver.RunFrames(20);
        return panel;
    }
    // Looks the panel up without showing it, so it can also be asked about a hidden panel.
    UIPanel_Assets* Shown() { return Panel<UIPanel_Assets>(EUIPanelType::AllAsset); }
    std::string Amount(size_t row) { return Shown()->_items[row]->_text_amount->text(); }
    engine::Color AmountColor(size_t row) { return Shown()->_items[row]->_text_amount->color(); }
    // Taps an object and gives the click a few frames to arrive. An inactive object fails here by
    // name and does not pass as a tap without effect.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }

    static GameData& Data() { return GameData::Instance(); }
};

// The panel writes amounts in full with thousands separators, and the counters shorten the same
// amounts. Rows are found by position: 0 to 4 follow the names below and 12 is GodStone.
TEST_F(AssetsPanel, RowsShowTheirCurrencyInFullWithTheirNames) {
    Data().SetQuartz(9999);
    Data().SetGold(1234567);
    Data().SetSoul(10000);
    Data().SetGodStone(int64_t{123456789012});
    UIPanel_Assets* panel = Open();
    const std::vector<std::string> names = {"Quartz", "Obsidian", "Soul", "Gem", "Gold"};
    for (size_t row = 0; row < names.size(); ++row)
        EXPECT_EQ(panel->_items[row]->_text_title->text(), names[row]);
    EXPECT_EQ(Amount(0), "9,999");
    EXPECT_EQ(Amount(1), "0");
    EXPECT_EQ(Amount(2), "10,000");
    EXPECT_EQ(Amount(4), "1,234,567");
    EXPECT_EQ(Amount(12), "123,456,789,012");

    // The same amounts on counters take the short form.
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Amounts below 10000 stay whole. From there on three digits are kept and a letter marks each
    // step of a thousand: 10000 is 10.0a, 1234567 is 1.23b and 123456789012 is 123c.
    EXPECT_EQ(UICom_UserAsset::Build(canvas, "Q", EAssetType::Quartz)->_text->text(), "9999");
    EXPECT_EQ(UICom_UserAsset::Build(canvas, "S", EAssetType::Soul)->_text->text(), "10.0a");
    EXPECT_EQ(UICom_UserAsset::Build(canvas, "G", EAssetType::Gold)->_text->text(), "1.23b");
    EXPECT_EQ(UICom_UserAsset::Build(canvas, "X", EAssetType::GodStone)->_text->text(), "123c");

    Data().SetGold(1234568);
    driver.RunFrame();
    EXPECT_EQ(Amount(4), "1,234,568");  // every frame while shown
}

// A row turns white when its amount differs from the one it last wrote, then fades to the default
// color. The comparison outlives hiding, so a second showing flashes only what changed in between.
TEST_F(AssetsPanel, OnlyRowsWhoseAmountChangedFlash) {
    // Compares with a small tolerance, because a color at the end of a fade need not be exact.
    // Alpha is not checked.
    auto expectColor = [this](size_t row, engine::Color want) {
        const engine::Color got = AmountColor(row);
        EXPECT_NEAR(got.r, want.r, 1e-4) << row;
        EXPECT_NEAR(got.g, want.g, 1e-4) << row;
        EXPECT_NEAR(got.b, want.b, 1e-4) << row;
    };
    Data().SetGold(10);
    Data().SetGem(20);
    // No frame runs between this and the color check, so the white must be set while the panel is
    // being shown.
    Manager().ShowPanel(EUIPanelType::AllAsset);
    expectColor(4, engine::Color::white());  // written at show, white at first
    driver.RunFor(1.0);
    EXPECT_NE(AmountColor(4), engine::Color::white());
    // 2.1 seconds in all, after which the fade is over.
    driver.RunFor(1.1);
    expectColor(4, GlobalColors::_default_asset_amount);
    expectColor(3, GlobalColors::_default_asset_amount);

    Shown()->Hide(true);
    // Only gold changes while the panel is hidden; gem keeps its 20 and must not flash.
    Data().SetGold(11);
    Manager().ShowPanel(EUIPanelType::AllAsset);
    expectColor(4, engine::Color::white());
    expectColor(3, GlobalColors::_default_asset_amount);
    EXPECT_EQ(Amount(4), "11");
}

// Each line remembers the whole percent it last wrote and is written again only when that number
// differs. Rates are rounded with ties to even: 0.124 and 0.125 both show 12.
TEST_F(AssetsPanel, RateLinesAreRewrittenOnlyWhenTheirPercentChanges) {
    AbilityData& ability = Data().pAbilityData();
    ability.SetGoldGetRate(0.124f);
    ability.SetSoulGetRate(0.125f);  // 12.5 rounds to the even 12
    ability.SetSoulBonusRate(1.5f);
    UIPanel_Assets* panel = Open();
    EXPECT_EQ(panel->_textGoldGetRate->text(), "Gold gain +12%");
    EXPECT_EQ(panel->_textSoulGetRate->text(), "Soul gain +12%");
    EXPECT_EQ(panel->_textSoulBonusRate->text(), "Soul bonus +150%");
    // The highest reduction comes from `_value2` of 101432.
    EXPECT_EQ(panel->_textGoldLvUpReduceRate->text(), "Gold upgrade cost -0% (max 90%)");

    // A marker text: if the line were written again, the marker would be gone.
    panel->_textGoldGetRate->SetText("unchanged");
    // 12.12 percent still rounds to 12, so the marker has to survive.
    ability.SetGoldGetRate(0.1212f);
    driver.RunFrames(2);
    EXPECT_EQ(panel->_textGoldGetRate->text(), "unchanged");
    // 12.6 percent rounds to 13, so the line is written and the remembered percent moves with it.
    ability.SetGoldGetRate(0.126f);
    driver.RunFrame();
    EXPECT_EQ(panel->_textGoldGetRate->text(), "Gold gain +13%");
    EXPECT_EQ(panel->_goldGetRate, 13);
}

// The help text comes from the item row of the currency: row 2 is Soul, item 119002. It is
// compared with the table and with the literal sentence, so that two equally empty strings cannot
// pass.
TEST_F(AssetsPanel, HelpButtonExplainsItsRow) {
    Open();
    Tap(Shown()->_items[2]->gameObject()->Find("BtnHelp"));
    auto* box = Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox);
    ASSERT_TRUE(box->IsShow());
    ASSERT_EQ(box->Messages().size(), 1u);
    const auto& message = box->Messages()[0];
    EXPECT_EQ(message._msg, TableManager::GetString(_119_item::GetItem(119002)->_ex));
    EXPECT_EQ(message._msg, "Raises soul levels; gathered from fallen monsters.");
    EXPECT_EQ(message._type, EMessageBoxType::OK);
    EXPECT_EQ(message._text_anchor, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(message._box_position, UIPanel_MessageBox::MessageBoxPosition::Middle);
    EXPECT_TRUE(Shown()->IsShow());
}

// Both ways of closing end in a hidden panel. The close button clicks once, and the back key is
// used up by the panel.
TEST_F(AssetsPanel, CloseButtonAndBackKeyHideIt) {
    // Counts the presses of the back key that no panel took.
    int passed = 0;
    const int listener = engine::ui::EventSystem::AddBackListener([&] {
        if (!UIManager::Instance()->HideByBackButton()) ++passed;
    });
    Open();
    Tap(Shown()->gameObject()->Find("Container/BtnClose"));
    EXPECT_FALSE(Shown()->IsShow());
    EXPECT_EQ(Sounds(), (std::vector<int>{static_cast<int>(SoundManager::ESFX::BtnCommon)}));
    // IsShow turns false right after the tap; the object itself is given half a second to go
    // inactive.
    driver.RunFor(0.5);
    EXPECT_FALSE(Shown()->gameObject()->activeSelf());

    Open();
    ASSERT_TRUE(Shown()->IsShow());
    tap::PressBack();
    driver.RunFrames(2);
    EXPECT_FALSE(Shown()->IsShow());
    EXPECT_EQ(passed, 0);  // the panel took the key
    engine::ui::EventSystem::RemoveBackListener(listener);
}

}  // namespace
