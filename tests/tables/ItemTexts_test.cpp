/*
 * Checks how option values and item kinds become display texts. The fixture fills the text, item
 * and global value tables with a few English rows, and the functions under test look up their
 * texts there. Most cases fix the exact output, including the empty text that stands for a missing
 * row or an option without a description.
 */
#include "tables/ItemTexts.h"

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_119_item.h"
#include "tables/_137_Skins.h"
#include "tables/_991_text.h"

namespace {

using Table_Enums::EItemType;
using Table_Enums::EOptionType;

class ItemTexts : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::resources::SetRoot(TempDir() / "no-resources");
        TableManager::SetLanguage(ELanguage::English);
        Text(99102925, "crit res {0}% / {1}%");
        Text(99102929, "mana {0}");
        Text(99103131, "lv att {0}% {1}%");
        Text(99102914, "hp {0}%");
        Text(1, "Gold");
        Text(2, "Gold desc");
        Text(3, "Stone 5");
        Text(4, "Knight ticket");
        Text(5, "Skin A");
        // Supplies the second number of the CriRes text, which takes one value from the caller and
        // 0.345 from this row.
        _101_global_value::Values g;
        g._key = 101140;
        g._value2 = 0.345f;
        ASSERT_TRUE(_101_global_value::Add(g).ok());
        Item(4, 1, 2);
        // Name and description share text 3, so an empty name for this kind cannot come from a
        // missing text.
        Item(63, 3, 3);
        Item(60, 4, 4);
    }
    static void Text(int32_t key, const std::string& english) {
        _991_text::Values row;
        row._key = key;
        row._english = english;
        ASSERT_TRUE(_991_text::Add(row).ok());
    }
    static void Item(int32_t kind, int32_t name, int32_t ex) {
        _119_item::Values row;
        row._key = 119000 + kind;
        row._type = static_cast<EItemType>(kind);
        row._name = name;
        row._ex = ex;
        ASSERT_TRUE(_119_item::Add(row).ok());
    }
};

TEST_F(ItemTexts, OptionTextsRoundHalvesToEven) {
    const float criRes[] = {0.125f};
    // 12.5 and 34.5 both lie halfway and go to the even neighbours, 12 and 34.
    EXPECT_EQ(tables::GetOptionTypeText(EOptionType::CriRes, criRes), "crit res 12% / 34%");
    const float mana[] = {35.5f};
    EXPECT_EQ(tables::GetOptionTypeText(EOptionType::Mp, mana), "mana 36");
    const float mana2[] = {36.5f};
    // 36.5 goes down to 36 and 35.5 goes up to 36, which tells this rounding from plain half-up.
    EXPECT_EQ(tables::GetOptionTypeText(EOptionType::Mp, mana2), "mana 36");
    const float lv[] = {0.015f, 0.025f};
    EXPECT_EQ(tables::GetOptionTypeText(EOptionType::LvAtt, lv), "lv att 2% 2%");
    const float hp[] = {0.5f};
    EXPECT_EQ(tables::GetOptionTypeText(EOptionType::Hp, hp), "hp 50%");
    // These options give an empty text even though a value is passed, and so does a number outside
    // the named options.
    for (auto none : {EOptionType::HpRegen, EOptionType::MpRegen, EOptionType::RangeAtt, EOptionType::None,
                      EOptionType::TeamDamage, static_cast<EOptionType>(-4)})
        EXPECT_EQ(tables::GetOptionTypeText(none, hp), "") << static_cast<int>(none);
    // A missing value counts as 0 and is not an error.
    EXPECT_EQ(tables::GetOptionTypeText(EOptionType::Hp, {}), "hp 0%");
}

TEST_F(ItemTexts, ItemNamesDescriptionsAndTitles) {
    EXPECT_EQ(tables::GetItemTypeName(EItemType::Gold), "Gold");
    EXPECT_EQ(tables::GetItemTypeDesc(EItemType::Gold), "Gold desc");
    // The row has a name key, yet this kind shows its text only as a description.
    EXPECT_EQ(tables::GetItemTypeName(EItemType::Soulstone_5star), "");
    EXPECT_EQ(tables::GetItemTypeDesc(EItemType::Soulstone_5star), "Stone 5");
    EXPECT_EQ(tables::GetItemTypeDesc(static_cast<EItemType>(60)), "");  // has a row, still empty
    EXPECT_EQ(tables::GetItemTypeName(EItemType::None), "");
    // For gold the second argument has no effect on the title.
    EXPECT_EQ(tables::GetItemTypeTitle(EItemType::Gold, 12345), "Gold");
    EXPECT_EQ(tables::GetItemTypeTitle(EItemType::Gem, 1), "");  // no row of that kind
    _137_Skins::Values skin;
    skin._key = 7;
    skin._name = 5;
    ASSERT_TRUE(_137_Skins::Add(skin).ok());
    // For a skin the second argument is the skin's key, and the title is the name from that row;
    // an unknown skin gives an empty title.
    EXPECT_EQ(tables::GetItemTypeTitle(EItemType::Skin_Item, 7), "Skin A");
    EXPECT_EQ(tables::GetItemTypeTitle(EItemType::Skin_Item, 8), "");
}

}  // namespace
