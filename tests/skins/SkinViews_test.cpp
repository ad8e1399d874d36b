// The skin views on their own, filled from the player's skins: the detail view's buttons,
// price and option lines, the list item's gauge, the formation slot's look, and the reveal
// of several skins with and without the overview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "engine/base/Num.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shop/UIPanel_Shop.h"
#include "skins/screens/UICom_Shop_SelectedSkin.h"
#include "skins/screens/UICom_Shop_Skin.h"
#include "skins/screens/UICom_Shop_SkinSlot.h"
#include "skins/screens/UICom_Shop_Skin_MyItem.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "tables/_137_Skins_SkinExp_Grade1.h"
#include "weapons/WeaponFixture.h"

namespace {

using engine::SceneObject;
using weapon_test::Game;
using weapon_test::Weapons;

constexpr int32_t kOneStar = 137001;
constexpr int32_t kTwoStar = 137004;
constexpr int32_t kThreeStar = 137007;

class SkinViews : public weapon_test::WeaponScreenWorld {
protected:
    static void Own(int32_t key, int32_t level, int32_t exp = 0, int32_t id = 0) {
        SkinData s;
        s.skin_id = id ? id : static_cast<int32_t>(Game()._skins.size()) + 1;
        s.item_id = key;
        s.skin_level = level;
        s.skin_exp = exp;
        Game()._skins.push_back(s);
    }
    static void Place(int32_t key, int32_t slot) {
        for (const auto& s : Game()._skins)
            if (s.item_id == key) {
                auto ids = Game()._skin_formation.GetIds();
                ids[static_cast<size_t>(slot - 1)] = s.skin_id;
                auto& f = Game()._skin_formation;
                f.slot1_skin_id = ids[0], f.slot2_skin_id = ids[1], f.slot3_skin_id = ids[2];
                f.slot4_skin_id = ids[3], f.slot5_skin_id = ids[4], f.slot6_skin_id = ids[5];
            }
    }
    template <class View>
    View* Make(View* (*build)(SceneObject*)) {
        return build(SceneObject::Create("View"));
    }
    static bool On(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }
    static std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
};

TEST_F(SkinViews, TheDetailViewOffersWhatTheSkinAllows) {
    auto* view = Make(&UICom_Shop_SelectedSkin::Build);
    SetGlobal(1011052, 20, 0);
    Game().SetObsidian(1'000'000);
    Own(kThreeStar, 10, 0);
    Own(kOneStar, 3, 0);
    Own(kTwoStar, 20, 0);
    Place(kTwoStar, 2);

    // An owned three-star skin at level 10: both extra options in force, level-up offered.
    view->Init(_137_Skins::GetItem(kThreeStar), 0);
    EXPECT_TRUE(On(view->_gbjExActives[0]));
    EXPECT_TRUE(On(view->_gbjExActives[1]));
    EXPECT_TRUE(On(view->_btn_install_on));
    EXPECT_FALSE(On(view->_btn_close));

    // A skin not owned, opened right after: no marks, no bonus, no level-up, and the close button.
    view->Init(_137_Skins::GetItem(137008), 0);
    EXPECT_FALSE(On(view->_gbjExActives[0]));
    EXPECT_FALSE(On(view->_gbjExActives[1]));
    EXPECT_FALSE(On(view->_gbjBonusLine));
    EXPECT_FALSE(On(view->_btn_levelup));
    EXPECT_FALSE(On(view->_btn_install_on));
    EXPECT_TRUE(On(view->_btn_close));
    EXPECT_EQ(Shown(view->_textPrice), "NA");

    // The next level's bonus rounded to a whole percent, halves to even, with two zero decimals.
    struct Case {
        float bonus;
        const char* shown;
    };
    for (const Case c : {Case{0.025f, "+2.00%"}, Case{0.035f, "+4.00%"}}) {
        SCOPED_TRACE(c.shown);
        _137_Skins_SkinExp_Grade1::GetItem(1370104)->_hp_bonus = c.bonus;
        view->Init(_137_Skins::GetItem(kOneStar), 0);
        EXPECT_EQ(Shown(view->_textBonus), c.shown);
        EXPECT_EQ(Shown(view->_textPrice), BigIntegerUtils::ConvertToUserAssetString(4000));
    }

    // At the cap: no level-up and no bonus; placed, only the remove button.
    view->Init(_137_Skins::GetItem(kTwoStar), 2);
    EXPECT_FALSE(On(view->_btn_levelup));
    EXPECT_FALSE(On(view->_gbjBonusLine));
    EXPECT_TRUE(On(view->_btn_install_off));
    EXPECT_FALSE(On(view->_btn_install_on));
    EXPECT_FALSE(On(view->_btn_close));
    EXPECT_EQ(Shown(view->_textPrice), "NA");
}

TEST_F(SkinViews, APriceItCannotFindOrAGradeWithoutATableOffersNoLevelUp) {
    auto* view = Make(&UICom_Shop_SelectedSkin::Build);
    Game().SetObsidian(1'000'000);
    // A level whose row is missing from the table: the placeholder price, greyed out.
    Own(kOneStar, 3, 999);
    _137_Skins_SkinExp_Grade1::GetItem(1370103)->_level = 99;
    view->Init(_137_Skins::GetItem(kOneStar), 0);
    EXPECT_TRUE(On(view->_btn_levelup));
    EXPECT_FALSE(view->IsLevelUpInteractable());
    EXPECT_EQ(Shown(view->_textPrice),
              BigIntegerUtils::ConvertToUserAssetString(UICom_Shop_SelectedSkin::kPriceNoRow));

    // A grade with no level table: no price kept from the skin before, no level-up.
    _137_Skins::Values row = *_137_Skins::GetItem(kOneStar);
    row._key = 137990;
    row._star_grade = 4;
    ASSERT_TRUE(_137_Skins::Add(row).ok());
    Own(137990, 3, 999);
    view->Init(_137_Skins::GetItem(137990), 0);
    EXPECT_EQ(view->pNeedObsidian(), 0);
    EXPECT_FALSE(view->IsLevelUpInteractable());
    EXPECT_EQ(Shown(view->_textPrice), "NA");
    int32_t asked = 0;
    view->SetEvents({}, [&](auto*, const SkinData&, int64_t) { ++asked; });
    view->OnClick_LevelUp();
    EXPECT_EQ(asked, 0);
}

TEST_F(SkinViews, TheListItemsGaugeShowsTheWayToTheNextLevel) {
    auto* item =
        Make<UICom_Shop_Skin_MyItem>([](SceneObject* o) { return UICom_Shop_Skin_MyItem::Build(o); });
    struct Case {
        const char* name;
        int32_t level, exp;  // level -1: not owned
        const char* gauge;
        bool blue, yellow;
    };
    const Case cases[] = {
        {"not owned", -1, 0, "", false, false},
        {"on the way", 3, 5, "5 / 25", true, false},
        {"ready", 3, 30, "30 / 25", false, true},
        {"past ten", 12, 500, "MAX", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game()._skins.clear();
        if (c.level >= 0) Own(kOneStar, c.level, c.exp);
        item->Init(_137_Skins::GetItem(kOneStar), {});
        const bool owned = c.level >= 0;
        EXPECT_EQ(On(item->_gbjBlocked), !owned);
        EXPECT_EQ(item->_textGauge->gameObject()->activeSelf(), owned);
        if (owned) {
            EXPECT_EQ(Shown(item->_textGauge), c.gauge);
        }
        EXPECT_EQ(On(item->_gbjArrowBlue), c.blue);
        EXPECT_EQ(On(item->_gbjArrowYellow), c.yellow);
        EXPECT_TRUE(On(item->_stars[0]));
        EXPECT_FALSE(On(item->_stars[1]));
    }
}

TEST_F(SkinViews, AFormationSlotShowsItsSkinOrTheLookOfItsWeaponsJob) {
    auto* slot = Make(&UICom_Shop_SkinSlot::Build);
    // A locked equip slot: the lock, no sign.
    Weapons().pIsEquipLocks()[3] = true;
    slot->Init(3, nullptr, nullptr);
    EXPECT_TRUE(On(slot->_gbjLock));
    EXPECT_FALSE(slot->_imgSign->gameObject()->activeSelf());
    EXPECT_EQ(Shown(slot->_textName), TableManager::GetString(99103291));

    // An empty slot with a Wizard's weapon: the name of the wizard's base look, row 5.
    Ego(weapon_test::kWizardStaff1, 0, 0, 3);
    slot->Init(3, nullptr, nullptr);
    EXPECT_EQ(Shown(slot->_textName), TableManager::GetString(_137_Skins::GetItem(5)->_name));
    EXPECT_FALSE(On(slot->_gbjLock));
    EXPECT_TRUE(slot->_imgSign->gameObject()->activeSelf());
    EXPECT_EQ(UICom_Shop_SkinSlot::BaseSkinKey(Table_Enums::EJobType::None), 3);

    // A placed skin: its level, and the flash of the change.
    Own(kOneStar, 7);
    slot->Init(3, &Game()._skins[0], _137_Skins::GetItem(kOneStar));
    EXPECT_EQ(Shown(slot->_textName), "Lv. 7");
    EXPECT_TRUE(On(slot->_gbjNameWrap));
    EXPECT_TRUE(slot->_imgChangeEffect->gameObject()->activeSelf());
    driver.RunFor(1.2, 0.1f);
    EXPECT_FALSE(slot->_imgChangeEffect->gameObject()->activeSelf());

    // Placing mode: a tap places, otherwise it opens the skin.
    int32_t placed = -1;
    _137_Skins::Values* opened = nullptr;
    slot->SetEventEquip([&](int32_t i) { placed = i; });
    slot->SetEventClick([&](_137_Skins::Values* r) { opened = r; });
    slot->OnClick_Item();
    EXPECT_EQ(opened, _137_Skins::GetItem(kOneStar));
    slot->ShowEquipableEffect(true);
    slot->OnClick_Item();
    EXPECT_EQ(placed, 3);
    slot->ShowEquipableEffect(false);
    EXPECT_FLOAT_EQ(slot->gameObject()->localScale().x, 1);
}

TEST_F(SkinViews, TheRevealShowsEachSkinThenTheFirstThreeTogetherUnlessTold) {
    std::vector<SkinData> five;
    for (int32_t key : {kOneStar, kThreeStar, 137002, kTwoStar, 137003}) {
        SkinData s(key, 0, 0, key == kThreeStar ? 3 : 1, key != kThreeStar);
        five.push_back(s);
    }
    five.push_back(SkinData(999999, 0, 0, 1, true));  // no row: left out
    struct Case {
        const char* name;
        size_t skins;
        bool ignoreAll;
        bool overview;
    };
    for (const Case c : {Case{"a draw of five", 5, false, true}, Case{"the mailbox's two", 2, true, false},
                         Case{"one skin", 1, false, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<SkinData> skins(five.begin(), five.begin() + static_cast<long>(c.skins));
        if (c.skins == 5) skins.push_back(five.back());
        auto* reveal =
            dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(ui->ShowPanel(EUIPanelType::Shop_Skin_GetEffect));
        ASSERT_NE(reveal, nullptr);
        int closed = 0;
        reveal->Init(skins, c.ignoreAll);
        reveal->SetCloseAction([&] { ++closed; });
        ASSERT_EQ(reveal->pEarnedSkins().size(), c.skins);
        for (size_t i = 0; i < c.skins; ++i) {
            driver.RunFor(0.6, 0.05f);
            ASSERT_EQ(reveal->pShowing(), static_cast<int>(i));
            const bool legendary = skins[i].item_id == kThreeStar;
            EXPECT_EQ(On(reveal->_gbjLegend), legendary);
            EXPECT_EQ(On(reveal->_gbjNew), skins[i].is_new);
            const std::string name = TableManager::GetString(_137_Skins::GetItem(skins[i].item_id)->_name);
            EXPECT_EQ(Shown(reveal->_textName), name + " +" + std::to_string(skins[i].earned));
            reveal->OnClick_SingleViewClose();
            driver.RunFor(0.3, 0.05f);
        }
        driver.RunFrames(2);
        EXPECT_EQ(On(reveal->_gbjAll), c.overview);
        if (c.overview) {
            EXPECT_EQ(closed, 0);
            for (size_t p = 0; p < 3; ++p) EXPECT_TRUE(On(reveal->_places[p].gbj));
            EXPECT_EQ(Shown(reveal->_places[1].count), "+3");
            EXPECT_FALSE(On(reveal->_places[1].newMark)) << "owned before";
            EXPECT_TRUE(On(reveal->_places[1].legendMark));
            EXPECT_TRUE(On(reveal->_places[1].stars[0]));
            EXPECT_FALSE(On(reveal->_places[0].stars[0]));
            EXPECT_TRUE(On(reveal->_places[0].stars[2]));
            reveal->OnClick_Close();
        }
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(reveal->IsShow());
        driver.RunFor(0.5, 0.05f);
    }
}

TEST_F(SkinViews, TheTabListsPlacedSkinsFirstAndRebuildsItsListOnlyWhenItChanges) {
    Own(137003, 2);
    Own(kOneStar, 1);
    Place(137003, 2);
    auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
    ASSERT_NE(shop, nullptr);
    shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Skin, false);
    UICom_Shop_Skin* tab = shop->pSkinTab();
    ASSERT_NE(tab, nullptr);
    auto keysIn = [](const engine::Ref<engine::RectTransform>& area) {
        std::vector<int32_t> keys;
        SceneObject* o = area->gameObject();
        for (size_t i = 0; i < o->childCount(); ++i)
            if (auto* item = o->GetChild(i)->GetComponent<UICom_Shop_Skin_MyItem>())
                keys.push_back(item->SkinItemId());
        return keys;
    };
    // Owned skins in their own area, the placed one first; the rest by their order.
    EXPECT_EQ(keysIn(tab->_areaMySkins), (std::vector<int32_t>{137003, kOneStar}));
    EXPECT_EQ(keysIn(tab->_areaUndiscovered),
              (std::vector<int32_t>{137002, kTwoStar, 137005, 137006, kThreeStar, 137008, 137009}));
    EXPECT_EQ(Shown(tab->_textTotalLevel), TableManager::GetString(UICom_Shop_Skin::kTextTotalLevel, 3));

    // The bonus counts up from 0 after a second, each time the tab shows.
    const std::string zero = TableManager::GetString(UICom_Shop_Skin::kTextBonus, 0);
    const std::string full = TableManager::GetString(
        UICom_Shop_Skin::kTextBonus,
        static_cast<int64_t>(engine::num::RoundHalfEven(Game()._skin_bonus_hp_ratio * 100.0f)));
    EXPECT_EQ(Shown(tab->_textBonus), zero);
    driver.RunFor(3.5, 0.1f);
    EXPECT_EQ(Shown(tab->_textBonus), full);
    shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Skin, false);
    EXPECT_EQ(Shown(tab->_textBonus), zero);

    // Nothing changed: the items only refresh; a new skin rebuilds the list.
    const int32_t built = tab->pRebuildCount();
    tab->Refresh(false);
    EXPECT_EQ(tab->pRebuildCount(), built);
    Own(137002, 0);
    tab->Refresh(false);
    EXPECT_EQ(tab->pRebuildCount(), built + 1);
    EXPECT_EQ(keysIn(tab->_areaMySkins), (std::vector<int32_t>{137003, kOneStar, 137002}));

    // An owned skin no longer in use loses its item at the next build, and from then on
    // every refresh builds the list again.
    _137_Skins::GetItem(137002)->_use = 0;
    tab->Refresh(false);
    EXPECT_EQ(tab->pRebuildCount(), built + 1);
    tab->Refresh(true);
    tab->Refresh(false);
    tab->Refresh(false);
    EXPECT_EQ(tab->pRebuildCount(), built + 4);
    EXPECT_EQ(keysIn(tab->_areaMySkins), (std::vector<int32_t>{137003, kOneStar}));
}

}  // namespace
