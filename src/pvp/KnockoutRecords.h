#pragma once
// The knockout tournament's records, fields named as the server's keys.
#include <cstdint>
#include <string>

#include "engine/base/Time.h"

class KnockoutStageInformation {
public:
    int32_t id = 0, ticket = 0, play_count = 0, win_count = 0;
    engine::time::DateTime join_date;
    int32_t game_state = 0, current_stage = 0, lose_count = 0, use_retry_gem = 0, current_score = 0,
            total_score = 0, remain_buying_ticket = 0, begin_game = 0;
};

class KnockoutStagePlayer {
public:
    int32_t id = 0, player_id = 0, stage = 0, entry_no = 0, entry_id = 0, entry_level = 0;
    std::string entry_name;
    int32_t winner = 0, played = 0, entry_history64 = 0, entry_history32 = 0, entry_history16 = 0,
            entry_history8 = 0, entry_history4 = 0, entry_history2 = 0;
};

class KnockoutStageRank {
public:
    int32_t rank = 0, player_id = 0, player_level = 0;
    std::string player_name;
    int32_t score = 0, rank_max = 0;
    std::string guild_name;
    int32_t play_count = 0, win_count = 0;
};

class KnockoutStageDeck {};
