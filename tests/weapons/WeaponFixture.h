#pragma once
// A clean world with the bundled tables and texts, a fresh account and a merge board
// area, and helpers that put weapons on the board and into slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Status.h"
#include "engine/base/Math.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/WeaponClient.h"
#include "relics/WeaponAbilityData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_991_text.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

namespace weapon_test {

inline GameData& Game() {
    return GameData::Instance();
}
inline WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

// Ego weapons of the bundled content used below.
constexpr int32_t kKnightBlade1 = 103101;  // Knight, passives 111007 (FrdAll) and 111008 (Me)
constexpr int32_t kKnightHonor = 103150;   // Knight super-ego
constexpr int32_t kWizardStaff1 = 103201;
constexpr int32_t kTankShield1 = 103401;

class WeaponWorld : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartWeaponModel());
    }

    static void SetGlobal(int32_t key, int64_t value1, float value2) {
        auto* row = _101_global_value::GetItem(key);
        ASSERT_NE(row, nullptr) << key;
        row->_value1 = value1;
        row->_value2 = value2;
    }

    // An ego weapon of the player at these levels; equipped into `slot` when not -1.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key, int32_t gold = 0, int32_t soul = 0,
                                               int32_t slot = -1, int64_t id = 1, int32_t reinforce = 0) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = key;
        r.id = id;
        r.gold_level = gold;
        r.soul_level = soul;
        r.reinforce = reinforce;
        r.equip_index = slot;
        auto weapon = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
        Place(weapon, slot);
        return weapon;
    }
    static std::shared_ptr<WeaponInfo_Normal> Normal(int32_t index, int32_t slot = -1) {
        auto weapon = std::make_shared<WeaponInfo_Normal>(index);
        Place(weapon, slot);
        return weapon;
    }
    static void Place(const std::shared_ptr<WeaponInfo>& weapon, int32_t slot) {
        if (slot < 0) {
            Weapons().pWeapons().push_back(weapon);
            return;
        }
        weapon->pEquipIndex(slot);
        Weapons().pIsEquipLocks()[static_cast<size_t>(slot)] = false;
        Weapons().GetEquip(slot)->pWeapon(weapon);
    }

    // A string-table text of its own for a test.
    static int32_t Text(int32_t key, const std::string& text) {
        _991_text::Values row{};
        row._key = key;
        row._table = 991;
        row._korean = row._english = row._japanese = row._S_Chinese = row._T_Chinese = row._vietnamese =
            row._thai = row._German = row._Russian = row._Italian = row._French = row._Spanish =
                row._Portuguese = text;
        EXPECT_TRUE(_991_text::Add(row).ok()) << key;
        return key;
    }
};

// The same world with English texts and a phone screen with the panel manager, for the
// weapon screens and their sections.
class WeaponScreenWorld : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        ASSERT_TRUE(TableManager::LoadBoot().ok());
        // The boot tables came anew: the ability records take their new rows.
        GameData::Instance().pWeaponAbilityData().Init();
        TableManager::SetLanguage(ELanguage::English);
        engine::Device::SetScreenSize(720, 1280);
        ui = UIManager::Create();
    }

    UIManager* ui = nullptr;
    engine::frame::TestDriver driver;
};

}  // namespace weapon_test
