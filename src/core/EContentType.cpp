/*
 * Maps a game mode to the spelling of its enumeration member.
 */
#include "core/EContentType.h"

const char* EContentTypeName(EContentType type) {
    switch (type) {
        case EContentType::None:
            return "None";
        case EContentType::Stage:
            return "Stage";
        case EContentType::Maze:
            return "Maze";
        case EContentType::Mine:
            return "Mine";
        case EContentType::PVP_NormalLeague:
            return "PVP_NormalLeague";
        case EContentType::PVP_KnockoutStage:
            return "PVP_KnockoutStage";
        case EContentType::PVP_Championship:
            return "PVP_Championship";
        case EContentType::Infinity:
            return "Infinity";
        case EContentType::Max:
            return "Max";
    }
    // Reached by a number that names no member, such as 9 cast to the type. Like the other results
    // it is a string literal, so callers must not free it.
    return "?";
}
