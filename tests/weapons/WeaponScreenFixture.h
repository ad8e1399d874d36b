#pragma once
// The weapon screens' world: a phone screen with the panel manager, the bundled tables and
// texts in English, a fresh account, the weapon rules and the game's sounds.
#include <gtest/gtest.h>

#include "../ui/PanelFixture.h"
#include "fixtures/BuiltTableFiles.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponManager.h"

namespace weapon_test {

class WeaponScreenTest : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok());
        TableManager::SetLanguage(ELanguage::English);
        GameData::Instance().Init(true);
        WeaponManager::Initialize();
        PreloadSounds();
    }
};

}  // namespace weapon_test
