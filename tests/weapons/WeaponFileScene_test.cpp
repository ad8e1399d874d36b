// The game scene writes the weapon file when the application goes to the background.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppInitializer.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scenes.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Application.h"
#include "fixtures/CleanWorld.h"
#include "state/GameData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

class WeaponModelFileScene : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(WeaponModelFileScene, GoingToTheBackgroundWritesPositionsAndColoursThatTheNextRunReads) {
    Scenes::Register();
    SceneController::LoadScene("2_Game");
    ASSERT_NE(Scene_Game::Find(), nullptr);
    // Start-up is spread over frames, so up to 600 of them are stepped here, and the assertion
    // after the loop turns a start that did not finish into a clear failure.
    for (int i = 0; i < 600 && !AppInitializer::Instance().pIsGameInitialized(); ++i) driver.RunFrame();
    ASSERT_TRUE(AppInitializer::Instance().pIsGameInitialized());

    GameData& game = GameData::Instance();
    WeaponData& weapons = game.pWeaponData();
    auto normal = std::make_shared<WeaponInfo_Normal>(3);
    ASSERT_TRUE(normal->pTableInfo());
    // Index 3 is the weapon with table key 102004, under which its position is looked up at the
    // end.
    normal->pPos({12.5f, -40});
    weapons.pWeapons().push_back(normal);
    auto equipped = std::make_shared<WeaponInfo_Normal>(1);
    equipped->pEquipIndex(0);
    equipped->pHeroColor(3);
    weapons.GetEquip(0)->pWeapon(equipped);
    // A file left on disk would satisfy the later check without any write, so it goes first.
    std::filesystem::remove(weapons.pSaveFilePath());

    engine::Application::RaisePause();
    // The first pause comes before SetPlayerID and must leave no file; the second differs by the
    // player id, so the id is what allows the write.
    EXPECT_FALSE(std::filesystem::exists(weapons.pSaveFilePath())) << "no player yet, no file";
    engine::Application::RaiseResume();
    game.SetPlayerID(1001);
    engine::Application::RaisePause();
    ASSERT_TRUE(std::filesystem::exists(weapons.pSaveFilePath()));
    engine::Application::RaiseResume();

    // The next run reads them back before its weapon download.
    weapons.Init();
    weapons.LoadWeapons();
    ASSERT_TRUE(weapons.pWeaponPositions().has_value());
    // The positions are grouped by table key, one point for each such weapon on the board, hence a
    // list of one.
    const auto& points = weapons.pWeaponPositions()->at(102004);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (engine::Vec2{12.5f, -40}));
    EXPECT_EQ(weapons.pEquipHeroColor()[0], 3);
}

}  // namespace
