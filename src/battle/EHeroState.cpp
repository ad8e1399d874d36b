/*
 * Maps a hero state to its member name by a switch that has a case for each enumerator and no
 * default. The names are string literals, so the caller frees nothing.
 */
#include "battle/EHeroState.h"

const char* EnumName(EHeroState state) {
    switch (state) {
        case EHeroState::Enter:
            return "Enter";
        case EHeroState::Nothing:
            return "Nothing";
        case EHeroState::Changing:
            return "Changing";
        case EHeroState::Idle:
            return "Idle";
        case EHeroState::Move:
            return "Move";
        case EHeroState::Skill:
            return "Skill";
        case EHeroState::ControlCC:
            return "ControlCC";
        case EHeroState::Escape:
            return "Escape";
        case EHeroState::Die:
            return "Die";
        case EHeroState::Revive:
            return "Revive";
        case EHeroState::Run:
            return "Run";
        case EHeroState::Forward:
            return "Forward";
        case EHeroState::Retreat:
            return "Retreat";
    }
    // Reached just by a number that no enumerator has, such as 13 cast to the enum.
    return "EHeroState(?)";
}
