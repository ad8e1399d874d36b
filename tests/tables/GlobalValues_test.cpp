/*
 * Checks values sent by the server against small hand-made inputs: the id and value store, the
 * language fallback and the overrides of global value rows. The rebirth bonus joins two sources,
 * as server values give the bands and table rows give the bounds. The weapon key registry is
 * tested on its own. The fixture points the resource root at a directory inside the temporary one,
 * so the tests add the rows they need themselves.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"

namespace {

using engine::log::Level;

class GlobalValues : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::resources::SetRoot(TempDir() / "no-resources");
    }
};

TEST_F(GlobalValues, ServerValuesReadZeroWhenNotSent) {
    // Before a download an id reads as 0, the same as an id that a download leaves out.
    EXPECT_EQ(DBGlobalValues::GetValue(12), 0);
    ASSERT_TRUE(DBGlobalValues::Refill(std::vector<DBGlobalValue>{{12, 1}, {10, 2}, {5, -7}}).ok());
    EXPECT_EQ(DBGlobalValues::GetValue(5), -7);
    EXPECT_TRUE(DBGlobalValues::IsOn(12));
    EXPECT_FALSE(DBGlobalValues::IsOn(10));  // only exactly 1 is on
    EXPECT_EQ(DBGlobalValues::GetValue(11), 0);
    EXPECT_FALSE(DBGlobalValues::IsOn(11));

    // A later download replaces the values whole; a repeated id stops it there.
    auto refill = DBGlobalValues::Refill(std::vector<DBGlobalValue>{{1, 100}, {2, 200}, {1, 300}, {3, 400}});
    ASSERT_FALSE(refill.ok());
    EXPECT_NE(refill.error().find("id 1 twice"), std::string::npos);
    // The entries before the repeat stay: ids 1 and 2 are stored, the first value of 1 is kept,
    // and 3 is not reached. The earlier id 12 is gone, although this refill failed.
    EXPECT_EQ(DBGlobalValues::_dic().size(), 2u);
    EXPECT_EQ(DBGlobalValues::GetValue(1), 100);
    EXPECT_EQ(DBGlobalValues::GetValue(12), 0);
}

TEST_F(GlobalValues, LanguagesTheServerDoesNotOfferFallBackToEnglish) {
    // French depends on id 16: other ids do not keep it, and a value of 2 serves as well as 1.
    // Korean and Japanese stay even when nothing was sent.
    const struct {
        ELanguage language;
        std::vector<DBGlobalValue> values;
        ELanguage after;
    } cases[] = {
        {ELanguage::French, {{13, 1}, {14, 1}}, ELanguage::English},  // 16 absent
        {ELanguage::French, {{16, 2}}, ELanguage::French},            // present and not 0
        {ELanguage::French, {{16, 0}}, ELanguage::English},
        {ELanguage::Portuguese, {}, ELanguage::English},
        {ELanguage::German, {{13, 1}}, ELanguage::German},
        {ELanguage::Korean, {}, ELanguage::Korean},
        {ELanguage::Japanese, {}, ELanguage::Japanese},
    };
    for (const auto& c : cases) {
        // The language is set before the refill so that each case starts from its own and not from
        // what the last case left behind.
        TableManager::Save_Language(c.language);
        ASSERT_TRUE(DBGlobalValues::Refill(c.values).ok());
        EXPECT_EQ(TableManager::pLanguageType(), c.after) << static_cast<int>(c.language);
        EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE"), static_cast<int32_t>(c.after));
    }
}

TEST_F(GlobalValues, ServerOverridesOfTheGlobalValueTable) {
    _101_global_value::Values row;
    row._key = 101428;
    row._value1 = 60;
    row._value2 = 1.5f;
    ASSERT_TRUE(_101_global_value::Add(row).ok());
    // An override changes _value1 of an existing row and leaves _value2 alone. One for an unknown
    // key adds no row.
    ApplyGlobalValueOverrides(std::vector<GlobalValueOverride>{{101428, 300}, {424242, 1}});
    EXPECT_EQ(_101_global_value::GetItem(101428)->_value1, 300);
    EXPECT_EQ(_101_global_value::GetItem(101428)->_value2, 1.5f);
    EXPECT_EQ(_101_global_value::GetItem(424242), nullptr);
}

TEST_F(GlobalValues, TieredRebirthBonusByTotalSoul) {
    // Without any server value or bound every total earns nothing.
    EXPECT_EQ(DBGlobalValues::RebirthBonusPercent(0), 0.0f);
    EXPECT_EQ(DBGlobalValues::RebirthBonusPercent(-1),
              0.0f);  // below a missing threshold: its missing percent

    // Ids 1 to 4 are the thresholds and 5 to 8 the percents of the bands below them.
    ASSERT_TRUE(DBGlobalValues::Refill(
                    std::vector<DBGlobalValue>{
                        {1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 50}, {6, 40}, {7, 30}, {8, 20}})
                    .ok());
    EXPECT_EQ(DBGlobalValues::RebirthBonusPercent(99), 50.0f);  // no bounds yet
    // The last threshold is exclusive, so a total of exactly 400 is past all four bands and earns
    // 0.
    EXPECT_EQ(DBGlobalValues::RebirthBonusPercent(400), 0.0f);

    // Row 101646 gives the lower bound, 25, and row 101644 the upper bound, 45.
    for (const auto& [key, value1] : {std::pair{101646, 25}, std::pair{101644, 45}}) {
        _101_global_value::Values row;
        row._key = key;
        row._value1 = value1;
        ASSERT_TRUE(_101_global_value::Add(row).ok());
    }
    const struct {
        int64_t total;
        float percent;
    } cases[] = {
        {INT64_MIN, 45}, {0, 45},         {99, 45},  // band 1 pays 50, above the highest bound
        {100, 40},       {199, 40},                  // exactly a threshold is the next band
        {200, 30},       {300, 25},                  // band 4 pays 20, below the lowest bound
        {400, 25},       {INT64_MAX, 25},            // past threshold 4 the bonus is 0, then raised
    };
    // Bounding comes after the band is chosen: a total of 150 falls in band 2 and keeps its 40,
    // while 50 is cut to 45.
    for (const auto& c : cases) EXPECT_EQ(DBGlobalValues::RebirthBonusPercent(c.total), c.percent) << c.total;
}

TEST_F(GlobalValues, WeaponKeys) {
    TableEnumData::Init();
    EXPECT_EQ(TableEnumData::GetWeaponKey(EWeaponKey::Normal_01), 102001);
    EXPECT_EQ(TableEnumData::GetWeaponKey(EWeaponKey::Normal_10_GOD), 102012);
    EXPECT_EQ(TableEnumData::Instance()._dicWeaponKey.Count(), 12);
    // A second Init reports the repeated keys and leaves the twelve entries as they were.
    TableEnumData::Init();
    EXPECT_TRUE(Log().Contains(Level::Error, "already registered"));
    EXPECT_EQ(TableEnumData::Instance()._dicWeaponKey.Count(), 12);
    // An unregistered key gives 0 and an error in the log.
    EXPECT_EQ(TableEnumData::GetWeaponKey(static_cast<EWeaponKey>(102013)), 0);
    EXPECT_TRUE(Log().Contains(Level::Error, "no weapon key for 102013"));
}

}  // namespace
