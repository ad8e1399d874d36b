#pragma once
// The lockable contents and buttons, shared by the content locks and the event bus.
#include <cstdint>

namespace contents_lock {

// The numbers are the keys of the content-lock table.
enum class ELockType : int32_t {
    NONE = 0,
    _hud_mission = 1,
    _hud_account = 2,
    _hud_fan = 3,
    _hud_attendance = 4,
    _hud_quest = 5,
    _hud_post = 6,
    _hud_collection = 7,
    _hud_rebirth = 8,
    _hud_gameSpeed = 9,
    _hud_autoSkill = 10,
    _hud_package = 11,
    _merge_weaponSort = 12,
    _merge_autoMerge = 13,
    _merge_createSpeed = 14,
    _menu_weapon = 15,
    _menu_lab = 16,
    _menu_relic = 17,
    _menu_worldMap = 18,
    _menu_shop = 19,
    _weapon_autoGoldLvUp = 20,
    _weapon_disassemble = 21,
    _weaponDetail_skillLvUp = 22,
    _weaponDetail_recallSoul = 23,
    _weaponDetail_soulLvUp = 24,
    _weaponDetail_awaken = 25,
    _weaponDetail_reinforce = 26,
    _lab_tabGem = 27,
    _lab_tabShop = 28,
    _relic_allDisassemble = 29,
    _relicDetail_changeOption = 30,
    _relicDetail_disassemble = 31,
    _relicDetail_reinforce = 32,
    _world_maze = 33,
    _world_mine = 34,
    _world_exhibition = 35,
    _world_arena = 36,
    _world_exhibition_2 = 37,
    _world_mazeKey = 38,
    _world_mineKey = 39,
    _hud_respawnInfo = 47,
    _world_infinity = 48,
    _menu_guild = 49,
    MAX = 50,
};

}  // namespace contents_lock
