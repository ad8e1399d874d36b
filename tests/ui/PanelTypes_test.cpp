/*
 * Pins down the table behind the panel types: numbers, names, canvas layers, template paths and
 * the overlay set. The first suite reads the table alone and needs no world. The second builds the
 * manager and creates a panel for every path, which ties the table to the registered templates.
 * Adding or moving a type changes several of the fixed numbers and lists here, and they have to be
 * updated together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PanelFixture.h"
#include "engine/resources/Template.h"
#include "tables/DBGlobalValues.h"
#include "ui/EUIPanelType.h"
#include "ui/UIPanelTemplates.h"

namespace {

using panels_test::PanelTest;
namespace pt = ui_panel_type;

TEST(PanelTypes, EveryMemberIsListedInNumberOrderWithItsName) {
    auto all = pt::All();
    // Numbers 0 to 158 with Max included make 159 entries.
    ASSERT_EQ(all.size(), 159u);
    EXPECT_EQ(pt::Name(EUIPanelType::Max), "Max");
    EXPECT_EQ(static_cast<int>(EUIPanelType::Max), 158);
    EXPECT_EQ(pt::Name(EUIPanelType::PVP_Knockout_stage), "PVP_Knockout_stage");
    // A number without an entry is printed as digits, so a log line can name it all the same.
    EXPECT_EQ(pt::Name(static_cast<EUIPanelType>(500)), "500");
    // Negative numbers give null as well and do not index the table.
    EXPECT_EQ(pt::Find(static_cast<EUIPanelType>(-1)), nullptr);
    // A set drops duplicates, so the same count of 159 proves that no name appears twice.
    std::set<std::string> names;
    for (const auto& info : all) names.insert(info.name);
    EXPECT_EQ(names.size(), 159u);
}

// The two separators already belong to the layer they open: Separation_1 is in 2 and Separation_2
// in 3.
TEST(PanelTypes, NumbersFixTheCanvasLayer) {
    const std::pair<EUIPanelType, int> cases[] = {
        {EUIPanelType::Logo, 1},         {EUIPanelType::DropItemCollector, 1},
        {EUIPanelType::Separation_1, 2}, {EUIPanelType::WeaponGenerator, 2},
        {EUIPanelType::Separation_2, 3}, {EUIPanelType::DragIcon, 3},
        {EUIPanelType::LetterBox, 3},
    };
    for (auto [type, layer] : cases) EXPECT_EQ(pt::CanvasLayer(type), layer) << pt::Name(type);
}

// Paths cannot be derived from the member names. AllAsset, for example, lives under Panel_Assets,
// and Weapon_GachaPercent is spelled with a C in its path. An empty path means that there is no
// panel to create.
TEST(PanelTypes, TemplatePathsUseTheGivenNames) {
    const std::pair<EUIPanelType, const char*> cases[] = {
        {EUIPanelType::Logo, "UIs/Logo/Panel_Logo"},
        {EUIPanelType::MessageBox, "UIs/Common/Panel_MessageBox"},
        {EUIPanelType::ItemTaken, "UIs/Game/Common/Panel_ItemTaken"},
        {EUIPanelType::AllAsset, "UIs/Game/HUD/Panel_Assets"},
        {EUIPanelType::PVP_Knockout_stage, "UIs/Game/PVP/Panel_PVP_KnockoutStage"},
        {EUIPanelType::PVP_Knockout_Shop, "UIs/Game/PVP/Panel_PVP_KnockoutStage_Shop"},
        {EUIPanelType::Infinity_Begin, "UIs/Game/Infinity/Panel_Infinity_Game_Begin"},
        {EUIPanelType::Weapon_GachaPercent, "UIs/Game/Weapon/Panel_Weapon_CachaPercent"},
        {EUIPanelType::WeaponAbility_GachaPercent, "UIs/Game/WeaponAbility/Panel_WeaponAbility_CachaPercent"},
        {EUIPanelType::Relic_Detail_Compare, "UIs/Game/Relic/Panel_Relic_DetailCompare"},
        {EUIPanelType::Shop_Skin_GetEffect, "UIs/Game/Shop/Panel_Shop_Skin_Get_Effect"},
        {EUIPanelType::Package_Collection, "UIs/Game/Pakage_Buy/Panel_Package_Collection"},
        {EUIPanelType::Event_NewUser, "UIs/Game/Event/Panel_Event_New_User"},
        {EUIPanelType::ContentUnlockReward, "UIs/Game/Mission/Panel_ContentUnlockReward"},
        {EUIPanelType::None, ""},
        {EUIPanelType::Mine_WeaponRank, ""},
        {EUIPanelType::Separation_2, ""},
        {EUIPanelType::PVP_KnockoutStage_Finish, ""},
        {EUIPanelType::Max, ""},
    };
    for (auto [type, path] : cases) EXPECT_EQ(pt::TemplatePath(type), path) << pt::Name(type);
    size_t withPath = 0;
    // Adds 1 for each entry whose path is not empty: 159 less the seven without one makes 152. The
    // roulette has none in the table because its path is chosen when asked for.
    for (const auto& info : pt::All()) withPath += info.path[0] != '\0';
    EXPECT_EQ(withPath, 152u);  // all but the six without a panel and the roulette
}

// Overlays are what IsTop looks past. The comparison works both ways, so a type missing from the
// set fails just like one too many.
TEST(PanelTypes, TheOverlaySetIsExactlyTheListedTypes) {
    const std::set<EUIPanelType> expected = {
        EUIPanelType::InGameTouchLock,
        EUIPanelType::Separation_1,
        EUIPanelType::QuartzCollector,
        EUIPanelType::MakeSpeedBalloon,
        EUIPanelType::StageClear,
        EUIPanelType::StageJump,
        EUIPanelType::MenuController,
        EUIPanelType::WeaponGenerator,
        EUIPanelType::Separation_2,
        EUIPanelType::DragIcon,
        EUIPanelType::Tutorial,
        EUIPanelType::Wait_Login,
        EUIPanelType::NoticeBox,
        EUIPanelType::NoticeBox_OnlyOne,
        EUIPanelType::SimpleMsg,
        EUIPanelType::SimpleNotice,
        EUIPanelType::ScreenBlack,
        EUIPanelType::FadeInOut,
        EUIPanelType::Wait,
        EUIPanelType::TouchLock,
        EUIPanelType::Banner,
        EUIPanelType::Cheater,
        EUIPanelType::LetterBox,
    };
    std::set<EUIPanelType> actual;
    for (const auto& info : pt::All())
        if (pt::IsOverlay(info.type)) actual.insert(info.type);
    EXPECT_EQ(actual, expected);
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F in the same suite.
class PanelTemplates : public PanelTest {};

// Every type with a path gets its own screen, except the two weapon-ability types that have
// none and get the bare panel.
TEST_F(PanelTemplates, EveryPathResolvesToAPanelOfItsType) {
    Manager();
    std::set<EUIPanelType> bare;
    for (const auto& info : pt::All()) {
        // Asking the manager for these would log errors and spoil the count at the end.
        if (info.path[0] == '\0') continue;
        // Fatal, since GetPanel could not succeed without the template.
        ASSERT_TRUE(engine::resources::HasTemplate(info.path)) << info.path;
        UIPanel_Base* panel = Manager().GetPanel(info.type);
        ASSERT_NE(panel, nullptr) << info.name;
        EXPECT_EQ(panel->pType(), info.type) << info.name;
        // The bare panel is recognised by its class, and the set is compared once after the loop.
        if (dynamic_cast<UIPanel_Placeholder*>(panel)) bare.insert(info.type);
        // Fails for a panel that is active right after creation, unless it is one of the two
        // standing ones.
        EXPECT_FALSE(panel->gameObject()->activeSelf() && info.type != EUIPanelType::LetterBox &&
                     info.type != EUIPanelType::SimpleMsg)
            << info.name << " is created inactive";
    }
    EXPECT_EQ(bare, (std::set<EUIPanelType>{EUIPanelType::WeaponAbility_Information,
                                            EUIPanelType::WeaponAbility_LvUp}));
    EXPECT_EQ(Log().Count(engine::log::Level::Error), 0u);
}

TEST_F(PanelTemplates, TheRouletteFollowsTheServerSwitch) {
    EXPECT_EQ(pt::TemplatePath(EUIPanelType::Roulette), pt::kRouletteOldPath);  // not sent: 0
    // Value 10 is the switch: 1 selects the new path, while 0 or no value at all selects the old
    // one. The path is worked out at each call, so a refill takes effect at once.
    const DBGlobalValue on[] = {{10, 1}};
    ASSERT_TRUE(DBGlobalValues::Refill(on).ok());
    EXPECT_EQ(pt::TemplatePath(EUIPanelType::Roulette), pt::kRoulettePath);
    const DBGlobalValue off[] = {{10, 0}};
    ASSERT_TRUE(DBGlobalValues::Refill(off).ok());
    EXPECT_EQ(pt::TemplatePath(EUIPanelType::Roulette), pt::kRouletteOldPath);
    // The switch is off again by now, so this panel comes from the old path; its type is the same
    // either way.
    ASSERT_NE(Manager().GetPanel(EUIPanelType::Roulette), nullptr);
    EXPECT_EQ(Manager().GetPanel(EUIPanelType::Roulette)->pType(), EUIPanelType::Roulette);
}

TEST_F(PanelTemplates, ATemplateRegisteredByItsScreenIsKept) {
    const std::string path = pt::TemplatePath(EUIPanelType::Quest);
    // Registered before the first Manager() call, so building the manager must leave it in place.
    engine::resources::RegisterTemplate(path, [](engine::SceneObject& root) {
        engine::SceneObject::Create("OwnContent", &root);
        root.AddComponent<UIPanel_Placeholder>(EUIPanelType::Quest);
    });
    UIPanel_Base* quest = Manager().GetPanel(EUIPanelType::Quest);
    ASSERT_NE(quest, nullptr);
    EXPECT_NE(quest->gameObject()->Find("OwnContent"), nullptr);
    // Templates outlive the test. The own one has to go first, because a registered template is
    // kept and the placeholder could not replace it.
    engine::resources::UnregisterTemplate(path);
    ui_templates::RegisterPanelTemplates();  // the placeholder comes back for other tests
}

}  // namespace
