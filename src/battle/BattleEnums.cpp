/*
 * Turns the battle enums into fixed text, one switch per enum. The returned pointers are string
 * literals, so callers keep them as long as they like and never free them.
 */
#include "battle/BattleEnums.h"

const char* EEntityTypeName(EEntityType type) {
    switch (type) {
        case EEntityType::None:
            return "None";
        case EEntityType::Hero:
            return "Hero";
        case EEntityType::Monster:
            return "Monster";
        case EEntityType::Projectile:
            return "Projectile";
        case EEntityType::MapObject:
            return "MapObject";
        case EEntityType::DropItem:
            return "DropItem";
    }
    // Reached only by a number cast to the enum that matches no enumerator. With no default case
    // in the switch, a compiler can warn when a new enumerator lacks its name.
    return "EEntityType(?)";
}

const char* ETeamTypeName(ETeamType type) {
    switch (type) {
        case ETeamType::Alliance:
            return "Alliance";
        case ETeamType::Enemy:
            return "Enemy";
    }
    return "ETeamType(?)";
}

const char* ECampTypeName(ECampType type) {
    switch (type) {
        case ECampType::None:
            return "None";
        case ECampType::Player:
            return "Player";
        case ECampType::InfinityPartner:
            return "InfinityPartner";
        case ECampType::PVPEnemy:
            return "PVPEnemy";
        // Max gets a name like the other values, so only a value without a case falls through to
        // the text with the question mark.
        case ECampType::Max:
            return "Max";
    }
    return "ECampType(?)";
}

const char* ECharacterAnimTypeName(ECharacterAnimType type) {
    switch (type) {
        case ECharacterAnimType::None:
            return "None";
        case ECharacterAnimType::Freeze:
            return "Freeze";
        case ECharacterAnimType::Idle:
            return "Idle";
        case ECharacterAnimType::Walk:
            return "Walk";
        case ECharacterAnimType::Skill:
            return "Skill";
        case ECharacterAnimType::Die:
            return "Die";
        case ECharacterAnimType::Run:
            return "Run";
    }
    return "ECharacterAnimType(?)";
}
