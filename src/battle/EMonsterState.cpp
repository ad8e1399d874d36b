/*
 * Maps a monster state to its member name as a string literal that the caller must not free.
 */
#include "battle/EMonsterState.h"

const char* EnumName(EMonsterState state) {
    switch (state) {
        case EMonsterState::Enter:
            return "Enter";
        case EMonsterState::Nothing:
            return "Nothing";
        case EMonsterState::Idle:
            return "Idle";
        case EMonsterState::Move:
            return "Move";
        case EMonsterState::Skill:
            return "Skill";
        case EMonsterState::ControlCC:
            return "ControlCC";
        case EMonsterState::Die:
            return "Die";
        case EMonsterState::Portal_Spawn:
            return "Portal_Spawn";
    }
    // Reached just by a value outside the enumerators, such as 8 cast to the enum.
    return "EMonsterState(?)";
}
