// The weapon ability screens played through their buttons against the devserver over real
// HTTP, from the weapon detail's Ability tab: the list and its header, the sort, the popup's
// equip and move, the level-up screen up to the top level, the draw presentation and the odds,
// and a new login agreeing with what the screens did.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/HangulHelper.h"
#include "engine/base/Num.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "relics/AbilityRoadFixture.h"
#include "relics/UICom_WeaponAbility_Detail.h"
#include "relics/UICom_WeaponAbility_Equip.h"
#include "relics/UICom_WeaponAbility_Gacha_Item.h"
#include "relics/UICom_WeaponAbility_Slot.h"
#include "relics/UIPanel_WeaponAbility.h"
#include "relics/UIPanel_WeaponAbility_CachaPercent.h"
#include "relics/UIPanel_WeaponAbility_LevelUp.h"
#include "relics/UIPanel_WeaponAbility_Popup.h"
#include "tables/TableManager.h"
#include "tables/_991_text.h"
#include "ui/UIShineEffect.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UICom_Weapon_Detail_Passive.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

namespace {

using namespace ability_road;
constexpr int32_t kTeamKnight1 = 139002;  // grade 2 at level 1: a need of 10
constexpr int32_t kJumping29 = 139004;    // one level below the top
constexpr int32_t kNotOwned = 139003;

class AbilityScreens : public AbilityRoad {
protected:
    void SeedAbilities() override {
        const struct {
            int32_t key, level, exp;
        } held[] = {{kTeamKnight1, 1, 12}, {kJumping29, 29, 100}, {kAttOn, 2, 100}};
        for (const auto& h : held)
            ASSERT_TRUE(Seed({{"action", "grant_ability"},
                              {"key", std::to_string(h.key)},
                              {"level", std::to_string(h.level)},
                              {"exp", std::to_string(h.exp)}}));
    }
    template <class T>
    T* Shown(EUIPanelType type) {
        auto* p = dynamic_cast<T*>(ui->FindPanel(type));
        return p && p->IsShow() ? p : nullptr;
    }
    static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }

    // The detail of the weapon, its Ability tab, then the manage button of the slot.
    UIPanel_WeaponAbility* OpenList(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t slot) {
        auto* detail = weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, ego, false, false);
        EXPECT_NE(detail, nullptr);
        if (!detail) return nullptr;
        Press(detail->_tabBtns[static_cast<size_t>(UIPanel_Weapon_Detail::ETabType::Ability)].Get());
        auto& view = slot == 0 ? detail->_ability_1 : detail->_ability_2;
        Press(view->gameObject()->Find("BtnManage"));
        return Shown<UIPanel_WeaponAbility>(EUIPanelType::WeaponAbility);
    }
    static UICom_WeaponAbility_Slot* ViewOf(UIPanel_WeaponAbility& list, int32_t key) {
        auto it = list._dicSlots.find(key);
        return it == list._dicSlots.end() ? nullptr : it->second.Get();
    }
    static std::vector<int32_t> Order(const UIPanel_WeaponAbility& list) {
        std::vector<int32_t> keys;
        for (const auto& s : list._slots) keys.push_back(s->pAbilityInfo()->pTableInfo()->_key);
        return keys;
    }
    UIPanel_WeaponAbility_Popup* TapView(UIPanel_WeaponAbility& list, int32_t key) {
        UICom_WeaponAbility_Slot* view = ViewOf(list, key);
        EXPECT_NE(view, nullptr) << key;
        if (!view) return nullptr;
        // Scrolled to first, as a player would.
        list._rtSlotParent->SetAnchoredPosition({0, -view->pRT()->anchoredPosition().y - 10});
        Press(view->_btn->gameObject());
        return Shown<UIPanel_WeaponAbility_Popup>(EUIPanelType::WeaponAbilityPopup);
    }
};

TEST_F(AbilityScreens, TheListPopupAndLevelUpScreenDriveTheServerAndANewLoginAgrees) {
    auto super20 = Ego(kSuper20);
    ASSERT_TRUE(super20);
    UIPanel_WeaponAbility* list = OpenList(super20, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->pEgo(), super20);
    EXPECT_EQ(list->pSlot(), 0);

    // The header: the weapon, its mark and badge, and the empty slot.
    UICom_WeaponAbility_Equip& header = *list->_equip;
    EXPECT_EQ(TextOf(header._textName), super20->GetName() + " <color=#f5c813>[MM]</color>");
    EXPECT_TRUE(On(header._gbjEquiped));
    EXPECT_TRUE(On(header._gbjIndex));
    EXPECT_TRUE(On(header._gbjEmpty));
    EXPECT_FALSE(On(header._gbjLock));

    // The counts over the collection: a new account also holds 139001 at level 1.
    EXPECT_EQ(TextOf(list->_textOwned), TableManager::GetString(99103185, 4, kAbilityCount));
    EXPECT_EQ(TextOf(list->_textLevelSum), TableManager::GetString(99103186, 1 + 1 + 29 + 2));
    EXPECT_EQ(TextOf(list->_textCriDmg),
              TableManager::GetString(99103187, engine::num::RoundToInt64(double{M::GetCriDmgRate()} * 100)));

    // Exp 12 over a need of 10: a full bar on the second sprites, and the text as it is.
    UICom_WeaponAbility_Slot& knight = *ViewOf(*list, kTeamKnight1);
    EXPECT_EQ(TextOf(knight._textExp), "12/10");
    EXPECT_FLOAT_EQ(knight._sliderExp->value(), 1.0f);
    EXPECT_EQ(knight._imgExpFill->sprite(), knight._sprExpFills[1]);
    EXPECT_EQ(knight._imgExpArrow->sprite(), knight._sprExpArrows[1]);

    // Owned first, each group by display order.
    std::vector<int32_t> expected = {139001, kTeamKnight1, kJumping29, kAttOn};
    for (int32_t k = 0; k < kAbilityCount; ++k)
        if (std::find(expected.begin(), expected.end(), 139001 + k) == expected.end())
            expected.push_back(139001 + k);
    EXPECT_EQ(Order(*list), expected);

    // A not-owned ability offers only close.
    UIPanel_WeaponAbility_Popup* popup = TapView(*list, kNotOwned);
    ASSERT_NE(popup, nullptr);
    for (auto* b : {&popup->_gbjBtnEquip, &popup->_gbjBtnUnequip, &popup->_gbjBtnLevelUp,
                    &popup->_gbjBtnLevelUp_Disabled})
        EXPECT_FALSE(On(*b));
    ASSERT_TRUE(On(popup->_gbjBtnClose));
    Press(popup->_gbjBtnClose.Get());
    EXPECT_FALSE(popup->IsShow());

    // Equip: both sides hold it, the popup closes and the held one sorts first.
    popup = TapView(*list, kAttOn);
    ASSERT_TRUE(popup && On(popup->_gbjBtnEquip));
    EXPECT_FALSE(On(popup->_gbjBtnClose));
    Press(popup->_gbjBtnEquip.Get());
    ASSERT_TRUE(RunUntil([&] { return !popup->IsShow(); }));
    EXPECT_EQ(super20->GetAbility(0), Ability(kAttOn));
    EXPECT_EQ(ServerSlots(super20->GetServerID()), std::make_pair(kAttOn, 0));
    EXPECT_EQ(Order(*list).front(), kAttOn);
    EXPECT_EQ(ViewOf(*list, kAttOn)->GetEquipState(), 0);
    EXPECT_TRUE(On(ViewOf(*list, kAttOn)->_gbjEquip));
    EXPECT_TRUE(On(header._detail->_slot->_gbjEquip)) << "the header shows it held";

    // The same ability for slot 1 asks, naming the holder with its Korean particle, and moves it.
    ASSERT_TRUE(list->HideByBackButton());
    list = OpenList(super20, 1);
    ASSERT_NE(list, nullptr);
    popup = TapView(*list, kAttOn);
    ASSERT_TRUE(popup && On(popup->_gbjBtnEquip)) << "slot 1 does not hold it";
    TableManager::SetLanguage(ELanguage::Korean);
    Press(popup->_gbjBtnEquip.Get());
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
    ASSERT_TRUE(box && box->IsShow());
    const std::string name = super20->GetName();
    EXPECT_EQ(box->_label->text(),
              TableManager::GetString(99103192, name, HangulHelper::Instance().GetPostString3(name)));
    TableManager::SetLanguage(ELanguage::English);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(RunUntil([&] { return !popup->IsShow(); }));
    EXPECT_EQ(ServerSlots(super20->GetServerID()), std::make_pair(0, kAttOn));
    EXPECT_EQ(super20->GetAbility(0), nullptr);
    EXPECT_EQ(super20->GetAbility(1), Ability(kAttOn));

    ASSERT_TRUE(RunUntil([&] { return !ui->IsShowPanel(EUIPanelType::MessageBox); })) << "the box has gone";

    // Level-up: the texts, the price against the balance, and the price taken on both sides.
    popup = TapView(*list, kTeamKnight1);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(On(popup->_gbjBtnLevelUp)) << popup->pAbility()->GetExp();
    EXPECT_FALSE(On(popup->_gbjBtnLevelUp_Disabled));
    const M::Ability knightAbility = Ability(kTeamKnight1);
    const int32_t price = M::GetNeedObsidianForLevelUp(*knightAbility);
    EXPECT_EQ(TextOf(popup->_textObsidians[0]), BigIntegerUtils::ConvertToUserAssetString(price));
    // A description that marks its value, as a server's text may.
    _991_text::Values marked{};
    marked._key = 990139002;
    marked._table = 991;
    marked._korean = marked._english = "Bond <color=orange>#p0</color>";
    ASSERT_TRUE(_991_text::Add(marked).ok());
    _139_ability::Values& knightRow = *_139_ability::GetItem(kTeamKnight1);
    const int32_t bundledEx = knightRow._ex;
    knightRow._ex = marked._key;
    Press(popup->_gbjBtnLevelUp.Get());
    auto* levelUp = Shown<UIPanel_WeaponAbility_LevelUp>(EUIPanelType::WeaponAbilityLevelUp);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_NE(TextOf(levelUp->_textDescBefore).find("<color=orange>"), std::string::npos);
    EXPECT_EQ(TextOf(levelUp->_textDescAfter).find("<color=orange>"), std::string::npos);
    EXPECT_EQ(TextOf(levelUp->_textDescAfter).rfind("Bond <color=#37ff6a>", 0), 0u)
        << "the next level in green";
    knightRow._ex = bundledEx;
    levelUp->Refresh();
    const std::string abilityName = TableManager::GetString(knightAbility->pTableInfo()->_name);
    EXPECT_EQ(TextOf(levelUp->_textNameBefore), abilityName + " Lv.1");
    EXPECT_EQ(TextOf(levelUp->_textNameAfter), abilityName + " Lv.2");
    WeaponAbilityInfo next(*knightAbility);
    next.SetLevel(2);
    EXPECT_EQ(TextOf(levelUp->_textDescAfter), M::GetDesc(&next));
    EXPECT_EQ(TextOf(levelUp->_textCriDmg), "+ 2%") << "the next row's grade-2 bonus";
    const int64_t obsidian = Game().GetObsidian();
    EXPECT_EQ(TextOf(levelUp->_textObsidian),
              "<color=#3DE51CFF>" + BigIntegerUtils::ConvertToUserAssetString(obsidian) + "</color> / " +
                  BigIntegerUtils::ConvertToUserAssetString(price));
    // Short of obsidian: red, and only the disabled button.
    Game().SetObsidian(price - 1);
    levelUp->Refresh();
    EXPECT_EQ(TextOf(levelUp->_textObsidian).rfind("<color=#E02d0AFF>", 0), 0u);
    EXPECT_FALSE(On(levelUp->_gbjBtnLevelUp));
    EXPECT_TRUE(On(levelUp->_gbjBtnLevelUp_Disabled));
    Game().SetObsidian(obsidian);
    levelUp->Refresh();
    Press(levelUp->_gbjBtnLevelUp.Get());
    ASSERT_TRUE(RunUntil([&] { return knightAbility->GetLevel() == 2; }));
    EXPECT_EQ(Game().GetObsidian(), obsidian - price);
    EXPECT_EQ(ServerAsset("obsidian"), obsidian - price);
    EXPECT_EQ(ServerAbilities().at(kTeamKnight1), std::make_pair(2, 2));
    EXPECT_GE(levelUp->_slot->pUiShiny()->PlayCount(), 1);
    EXPECT_TRUE(levelUp->IsShow()) << "below the top it stays";
    EXPECT_EQ(TextOf(levelUp->_textNameBefore), abilityName + " Lv.2");
    EXPECT_EQ(TextOf(popup->_detail->_textName), abilityName + " Lv.2") << "the popup under it follows";
    ASSERT_TRUE(levelUp->HideByBackButton());
    ASSERT_TRUE(popup->HideByBackButton());

    // The top level: the screen hides, the popup offers no level-up, the slot reads MAX in gold.
    popup = TapView(*list, kJumping29);
    ASSERT_TRUE(popup && On(popup->_gbjBtnLevelUp));
    Press(popup->_gbjBtnLevelUp.Get());
    levelUp = Shown<UIPanel_WeaponAbility_LevelUp>(EUIPanelType::WeaponAbilityLevelUp);
    ASSERT_NE(levelUp, nullptr);
    Press(levelUp->_gbjBtnLevelUp.Get());
    ASSERT_TRUE(RunUntil([&] { return !levelUp->IsShow(); }));
    EXPECT_EQ(Ability(kJumping29)->GetLevel(), 30);
    EXPECT_FALSE(On(popup->_gbjBtnLevelUp) || On(popup->_gbjBtnLevelUp_Disabled));
    UICom_WeaponAbility_Slot& top = *ViewOf(*list, kJumping29);
    EXPECT_EQ(TextOf(top._textLevel), "MAX");
    EXPECT_EQ(top._textLevel->color(), (engine::Color{0.9843137f, 0.73333335f, 0.2509804f, 1}));
    ASSERT_TRUE(popup->HideByBackButton());

    // A new login: slots, levels and currencies as the server has them.
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    super20 = Ego(kSuper20);
    ASSERT_TRUE(super20);
    EXPECT_EQ(ClientAbilities(), ServerAbilities());
    EXPECT_EQ(ServerSlots(super20->GetServerID()), std::make_pair(0, kAttOn));
    EXPECT_EQ(super20->GetAbility(1), Ability(kAttOn));
    EXPECT_EQ(Game().GetObsidian(), ServerAsset("obsidian"));
    EXPECT_EQ(Game().GetInfinityStone(), ServerAsset("infinity_stone"));
}

TEST_F(AbilityScreens, ThePlainEgosSecondSlotShowsItsLock) {
    UIPanel_WeaponAbility* list = OpenList(Ego(kPlainEgo), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(On(list->_equip->_gbjLock));
    EXPECT_EQ(TextOf(list->_equip->_textLock), TableManager::GetString(99103297));
    EXPECT_FALSE(On(list->_equip->_gbjEmpty));
    EXPECT_FALSE(On(list->_equip->_gbjEquiped)) << "a board weapon";
}

TEST_F(AbilityScreens, TheDrawPresentsEachResultAndItsSummaryThenTheListRefreshes) {
    UIPanel_WeaponAbility* list = OpenList(Ego(kSuper20), 0);
    ASSERT_NE(list, nullptr);
    engine::SceneObject* normal = list->gameObject()->Find("Container/BtnGachaNormal");
    Press(normal);
    UIPanel_WeaponAbility_Gacha* gacha = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] { return (gacha = Shown<UIPanel_WeaponAbility_Gacha>(EUIPanelType::WeaponAbility_Gacha)); }));
    EXPECT_EQ(Game().GetInfinityStone(), 100);
    ASSERT_EQ(gacha->pEntries().size(), 3u);
    engine::SceneObject* finish = gacha->gameObject()->Find("BtnFinish");

    // The box: the finish button does nothing while it is up.
    ASSERT_TRUE(On(gacha->_gbjGachaBox));
    Press(finish);
    EXPECT_EQ(gacha->pProgress(), 0);
    EXPECT_FALSE(On(engine::Ref<engine::SceneObject>(gacha->_item->gameObject())));
    driver.RunFor(gacha->BoxLength(), 0.02f);
    EXPECT_FALSE(On(gacha->_gbjGachaBox));

    // The first result large, counting; Finish completes it and moves on at once.
    UICom_WeaponAbility_Gacha_Item& large = *gacha->_item;
    ASSERT_TRUE(RunUntil([&] { return large.gameObject()->activeInHierarchy(); }));
    const auto& first = gacha->pEntries()[0];
    EXPECT_EQ(large.pAbility()->pTableInfo(), first._ability.pTableInfo());
    driver.RunFor(0.36, 1.0f / 60);  // past the pop, into the count
    const auto counted = large.pAbility();
    ASSERT_FALSE(large.IsFinished()) << "counting";
    Press(finish);
    EXPECT_EQ(gacha->pProgress(), 1);
    EXPECT_EQ(counted->GetExp(), first._ability.GetExp() + first._addExp) << "completed";
    EXPECT_EQ(large.pAbility()->pTableInfo(), gacha->pEntries()[1]._ability.pTableInfo()) << "the next one";

    // The next one advances by itself a second after its count, and the pending advance of the
    // first one skips nothing.
    driver.RunFor(0.4 + first._addExp / UICom_WeaponAbility_Gacha_Item::kExpPerSecond + 0.7, 0.02f);
    EXPECT_EQ(gacha->pProgress(), 1);
    ASSERT_TRUE(RunUntil([&] { return gacha->pProgress() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return gacha->pProgress() == 3; }));

    // The summary: the small views at their final exp, then confirm.
    ASSERT_TRUE(RunUntil([&] { return On(gacha->_gjbBtnConform); }));
    EXPECT_FALSE(large.gameObject()->activeInHierarchy());
    for (size_t j = 0; j < 3; ++j) {
        UICom_WeaponAbility_Gacha_Item* small = gacha->_uiSlots[j]._item.Get();
        ASSERT_TRUE(small && small->gameObject()->activeInHierarchy());
        const auto& entry = gacha->pEntries()[j];
        EXPECT_TRUE(small->IsFinished());
        EXPECT_EQ(small->pAbility()->GetExp(), entry._ability.GetExp() + entry._addExp);
        EXPECT_EQ(TextOf(small->_texNum), "X " + std::to_string(entry._addExp));
    }
    for (size_t j = 3; j < UIPanel_WeaponAbility_Gacha::kPlaces; ++j)
        EXPECT_FALSE(On(gacha->_uiSlots[j]._gbj));
    int32_t owned = 0;
    for (const auto& a : Game().pWeaponAbilityData().GetAbilities()) owned += a->GetIsHave();
    Press(gacha->_gjbBtnConform.Get());
    EXPECT_FALSE(gacha->IsShow());
    EXPECT_EQ(TextOf(list->_textOwned), TableManager::GetString(99103185, owned, kAbilityCount))
        << "the list refreshed on the change";
    EXPECT_EQ(ClientAbilities(), ServerAbilities());
}

TEST_F(AbilityScreens, TheOddsOfEachTabAddUpAndSkipRowsNotDrawn) {
    UIPanel_WeaponAbility* list = OpenList(Ego(kSuper20), 0);
    ASSERT_NE(list, nullptr);
    Press(list->gameObject()->Find("Container/BtnGachaPercent"));
    auto* odds = Shown<UIPanel_WeaponAbility_CachaPercent>(EUIPanelType::WeaponAbility_GachaPercent);
    ASSERT_NE(odds, nullptr);
    EXPECT_EQ(odds->pTab(), 0);
    auto sum = [&] {
        double total = 0;
        for (const auto& row : odds->ShownRows()) total += std::stod(row.percent);
        return total;
    };
    for (int32_t tab : {0, 1}) {
        SCOPED_TRACE(tab);
        if (tab == 1) Press(odds->_gbjTabBtns[1].Get());
        EXPECT_EQ(odds->pTab(), tab);
        const auto rows = odds->ShownRows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(kAbilityCount));
        EXPECT_NEAR(sum(), 100.0, 0.02);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto* row = _139_ability::_list()[i];
            EXPECT_EQ(rows[i].name,
                      TableManager::GetString(99103295, row->_grade, TableManager::GetString(row->_name)));
            EXPECT_EQ(rows[i].yellow, row->_grade == 3) << row->_key;
        }
    }
    // A row not in use and a row of no chance are left out; a total of nothing shows nothing.
    auto* unused = _139_ability::GetItem(139001);
    auto* noChance = _139_ability::GetItem(139002);
    unused->_use = false;
    const int32_t chance = noChance->_chance_magic;
    noChance->_chance_magic = 0;
    odds->Refresh(1);
    EXPECT_EQ(odds->ShownRows().size(), static_cast<size_t>(kAbilityCount - 2));
    auto* last = _139_ability::_list().back();
    const int32_t total = last->_chance_magic_total;
    last->_chance_magic_total = 0;
    odds->Refresh(1);
    for (const auto& row : odds->ShownRows()) EXPECT_EQ(row.percent, "0.000%");
    last->_chance_magic_total = total;
    noChance->_chance_magic = chance;
    unused->_use = true;
}

TEST_F(AbilityScreens, AnAbilitySwitchedOnLaterGetsItsViewInTheList) {
    // The client's own rows with one switched off, as a server may send them.
    auto* late = _139_ability::GetItem(139022);
    late->_use = false;
    WeaponAbilityData& data = Game().pWeaponAbilityData();
    WeaponAbilityData::Record owned;
    for (const auto& [key, held] : ClientAbilities()) owned.push_back({key, held.first, held.second});
    data.Init();
    data.Init(owned);
    UIPanel_WeaponAbility* list = OpenList(Ego(kSuper20), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->_slots.size(), static_cast<size_t>(kAbilityCount - 1));
    EXPECT_EQ(ViewOf(*list, 139022), nullptr);

    // The next download switches it on; the list's next refresh makes its view.
    ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    ASSERT_TRUE(late->_use);
    list->Init(Ego(kSuper20), 0);
    EXPECT_EQ(list->_slots.size(), static_cast<size_t>(kAbilityCount));
    ASSERT_NE(ViewOf(*list, 139022), nullptr);
    EXPECT_EQ(ViewOf(*list, 139022)->pAbilityInfo(), data.GetAbility(139022));
    EXPECT_EQ(Order(*list).back(), 139022);
    EXPECT_NE(TapView(*list, 139022), nullptr);
}

}  // namespace
