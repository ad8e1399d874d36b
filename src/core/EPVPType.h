#pragma once
// The three arenas of player-versus-player play.
#include <cstdint>

enum class EPVPType : int32_t { NormalLeague = 0, Championship = 1, KnockoutStage = 2 };
