/*
 * Checks how item types and amounts turn into display records (text, icon, scale and flags), how
 * tooltip records are filled, and how a layout helper component places and rounds interface
 * objects. The fixture fills the text, item, ego weapon, ability and skin tables first. The record
 * tests then expect names that can only come through those rows: an item row holds a text key, and
 * the text row under that key holds the visible string. The layout test uses no rows; it builds a
 * small scene under a canvas and runs the helper on it.
 */
#include "core/PSD_Prefab_Helper.h"
#include "core/ResourceManageHelper.h"
#include "core/TimeUtils.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fixtures/CleanWorld.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_119_item.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "tables/_991_text.h"

namespace {

using InGameUtil::ItemInformStr;
using InGameUtil::ResourceManageHelper;
using Table_Enums::EItemType;

class ItemDisplayTest : public testing_support::CleanWorld {
protected:
    // A fatal assertion here leaves only this helper, so SetUp carries on with its next row; the
    // failure is still recorded and the test body is then not run.
    static void AddText(int32_t key, std::string korean) {
        _991_text::Values row;
        row._key = key;
        row._korean = std::move(korean);
        ASSERT_TRUE(_991_text::Add(std::move(row)));
    }

    void SetUp() override {
        CleanWorld::SetUp();
        // Texts in the default language, and a title row for each kind shown below.
        AddText(TimeUtils::kKeyHour, "h");
        AddText(TimeUtils::kKeySecond, "s");
        AddText(777, "text777");
        AddText(888, "text888");
        for (EItemType type :
             {EItemType::Gold, EItemType::Gem, EItemType::gem_cash, EItemType::Random_ego_ticket,
              EItemType::Add_GameSpeedUpTime_Ticket, EItemType::Add_AutoMergeTime_Ticket}) {
            // The enum's number builds every key: kind k gets item row 119000 + k, name key 5000 +
            // k and the text "title" + k, so a test can work out the expected name from the type
            // alone.
            const int32_t kind = static_cast<int32_t>(type);
            _119_item::Values item;
            item._key = 119000 + kind;
            item._type = type;
            item._name = 5000 + kind;
            ASSERT_TRUE(_119_item::Add(std::move(item)));
            AddText(5000 + kind, "title" + std::to_string(kind));
        }
        _103_ego_weapon::Values ego;
        ego._key = 103001;
        ego._name = 6001;
        ASSERT_TRUE(_103_ego_weapon::Add(std::move(ego)));
        // Same "title" + number pattern as the item rows, so DisplayRecords can check the ego
        // weapon's name in the same loop although it comes from another table.
        AddText(6001, "title" + std::to_string(static_cast<int32_t>(EItemType::Weapon_Ego)));
        _139_ability::Values ability;
        ability._key = 53001;
        ability._name = 777;
        // The grade picks the background picture: 2 leads to "2Star_bg_S" in the ability test.
        ability._grade = 2;
        ability._icon = "none";
        ASSERT_TRUE(_139_ability::Add(std::move(ability)));
        _137_Skins::Values skin;
        skin._key = 137001;
        skin._name = 888;
        ASSERT_TRUE(_137_Skins::Add(std::move(skin)));
    }
};

TEST_F(ItemDisplayTest, DisplayRecords) {
    struct Case {
        EItemType type;
        int32_t count;
        const char* countText;
        float scale;
        bool icon;
    };
    // The count is read by type. Gold shows 0 like 1, as "x1"; 12345 gems shorten to "12.3a". For
    // an ego weapon it is the row key, shortened the same way: 103001 is 103.001 thousands, so
    // "103a". For time tickets it is seconds, with the units taken from the "h" and "s" texts.
    const Case cases[] = {
        {EItemType::Gold, 1, "x1", 2, true},
        {EItemType::Gold, 0, "x1", 2, true},
        {EItemType::Gem, 12345, "12.3a", 2, true},
        {EItemType::gem_cash, 2, "2", 2, true},
        {EItemType::Weapon_Ego, 103001, "103a", 1, false},
        {EItemType::Random_ego_ticket, 3, "3", 1, true},
        {EItemType::Add_GameSpeedUpTime_Ticket, 3600, "1 h", 1, true},
        {EItemType::Add_AutoMergeTime_Ticket, 1, "1 s", 1, true},  // a time, not "x1"
    };
    for (const auto& c : cases) {
        const auto record = ResourceManageHelper::GetResourceHelperStr(c.type, c.count);
        EXPECT_EQ(record._countStr, c.countText) << static_cast<int>(c.type);
        EXPECT_EQ(record._localScale, engine::Vec2(c.scale, c.scale)) << static_cast<int>(c.type);
        EXPECT_EQ(record._icon != nullptr, c.icon) << static_cast<int>(c.type);
        EXPECT_EQ(record._name, "title" + std::to_string(static_cast<int>(c.type)));
        EXPECT_TRUE(record._SetNativeSize);
        EXPECT_FALSE(record._FitHeight_32);
        EXPECT_EQ(record._abilityBack, nullptr);
    }
    // The type can also be given as a plain number; 4 must lead to the gold icon.
    EXPECT_EQ(ResourceManageHelper::GetResourceHelperStr(4, 1)._icon->name, "Goods_Gold");
}

TEST_F(ItemDisplayTest, AbilityAndSkinRecordsUseTheirRows) {
    // The second argument is a row key here, not an amount, so the count text stays empty. The
    // name takes two steps: ability row 53001 holds name key 777, whose text is "text777".
    const auto ability = ResourceManageHelper::GetResourceHelperStr(EItemType::Ability_Item, 53001);
    EXPECT_EQ(ability._name, "text777");
    ASSERT_NE(ability._abilityBack, nullptr);
    EXPECT_EQ(ability._abilityBack->name, "2Star_bg_S");
    EXPECT_EQ(ability._countStr, "");
    EXPECT_EQ(ability._localScale, engine::Vec2(1, 1));

    const auto skin = ResourceManageHelper::GetResourceHelperStr(EItemType::Skin_Item, 137001);
    EXPECT_EQ(skin._name, "text888");
    ASSERT_NE(skin._icon, nullptr);
    EXPECT_EQ(skin._icon->name, "Skin_ItemIcon");
    EXPECT_TRUE(skin._FitHeight_32);
    EXPECT_EQ(skin._localScale, engine::Vec2(2, 2));
    EXPECT_EQ(skin._countStr, "");

    // Keys without rows: no name and no ability pictures, nothing thrown.
    const auto lostAbility = ResourceManageHelper::GetResourceHelperStr(EItemType::Ability_Item, 1);
    EXPECT_EQ(lostAbility._name, "");
    EXPECT_EQ(lostAbility._icon, nullptr);
    EXPECT_EQ(lostAbility._abilityBack, nullptr);
    EXPECT_EQ(ResourceManageHelper::GetResourceHelperStr(EItemType::Skin_Item, 5)._name, "");
}

// Each constructor fills its own part and leaves the rest at None, 0 or empty. 5000000000 is above
// the 32-bit limit of 2147483647, so the count has to be kept in 64 bits.
TEST_F(ItemDisplayTest, TooltipRecords) {
    const ItemInformStr described("Blade of Dawn");
    EXPECT_EQ(described.itemType, EItemType::None);
    EXPECT_EQ(described.count, 0);
    EXPECT_EQ(described.desc, "Blade of Dawn");
    const ItemInformStr counted(EItemType::Soul, 5000000000LL);
    EXPECT_EQ(counted.count, 5000000000LL);
    EXPECT_EQ(counted.desc, "");
    const KoreanAndKey pair("확인", 99100001);
    EXPECT_EQ(pair.key, 99100001);
}

TEST_F(ItemDisplayTest, LayoutHelperAlignsAndRounds) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({720, 1280});
    auto* placeholder = engine::SceneObject::Create("Placeholder", canvas);
    placeholder->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 30});
    placeholder->SetPosition({105.625f, 50, 7});
    auto* element = engine::SceneObject::Create("Element", canvas);
    auto* rect = element->AddComponent<engine::RectTransform>();
    // The helper needs an image or a text beside it; the bare object at the end has neither and
    // its run is refused.
    element->AddComponent<engine::Image>();
    element->SetLocalScale({3, 3, 3});
    auto* helper = element->AddComponent<PSD_Prefab_Helper>();
    helper->_Object = placeholder;
    // A successful run removes the helper from its object, after which the raw pointer must not be
    // used; the Ref turns false instead and can still be asked.
    engine::Ref<PSD_Prefab_Helper> helperRef(helper);
    helper->ActiveFunction();
    EXPECT_FALSE(helperRef);
    EXPECT_FALSE(placeholder->activeSelf());
    EXPECT_EQ(rect->sizeDelta(), engine::Vec2(40, 30));
    EXPECT_EQ(rect->pivot(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(element->position(), engine::Vec3(100, 50, 0));
    EXPECT_EQ(element->localScale(), engine::Vec3::one());

    struct Case {
        float scale;
        float after;
    };
    // A scale of 0.95 snaps to 1 while 0.9 and 1.1 stay as they are, so the snapping range ends
    // before a distance of 0.1.
    for (const Case c : {Case{0.95f, 1.0f}, Case{0.9f, 0.9f}, Case{1.1f, 1.1f}}) {
        auto* item = engine::SceneObject::Create("Item", canvas);
        auto* r = item->AddComponent<engine::RectTransform>();
        r->SetSizeDelta({10.5f, 11.5f});
        item->SetLocalPosition({2.5f, -3.5f, 4});
        item->SetLocalScale({c.scale, c.scale, c.scale});
        item->AddComponent<PSD_Prefab_Helper>()->MathfRound();
        EXPECT_EQ(item->localPosition(), engine::Vec3(2, -4, 0));  // halves to even
        // 10.5 goes down to 10 and 11.5 up to 12. The depth above is not rounded but set to 0.
        EXPECT_EQ(r->sizeDelta(), engine::Vec2(10, 12));
        EXPECT_EQ(item->localScale().x, c.after);
        EXPECT_EQ(item->GetComponent<PSD_Prefab_Helper>(), nullptr);
    }

    // Without image or text the helper logs an error and stays on its object, unlike the
    // successful runs above.
    auto* bare = engine::SceneObject::Create("Bare", canvas);
    bare->AddComponent<PSD_Prefab_Helper>()->ActiveFunction();
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "No Img And No Txt!"));
    EXPECT_NE(bare->GetComponent<PSD_Prefab_Helper>(), nullptr);
}

}  // namespace
