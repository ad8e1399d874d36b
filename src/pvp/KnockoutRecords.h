#pragma once
// The knockout tournament's records, fields named as the server's keys. Each is read by
// field name from a reply object: a key the reply lacks leaves 0, "" or the zero date,
// a key of another kind refuses the whole reply (ReplyReader's error).
#include <cstdint>
#include <string>

#include "engine/base/Time.h"

class ReplyReader;

class KnockoutStageInformation {
public:
    int32_t id = 0, ticket = 0, play_count = 0, win_count = 0;
    engine::time::DateTime join_date{1, 1, 1, 0, 0, 0};
    int32_t game_state = 0, current_stage = 0, lose_count = 0, use_retry_gem = 0, current_score = 0,
            total_score = 0, remain_buying_ticket = 0, begin_game = 0;
    static KnockoutStageInformation Read(const ReplyReader& o);
};

class KnockoutStagePlayer {
public:
    int32_t id = 0, player_id = 0, stage = 0, entry_no = 0, entry_id = 0, entry_level = 0;
    std::string entry_name;
    int32_t winner = 0, played = 0, entry_history64 = 0, entry_history32 = 0, entry_history16 = 0,
            entry_history8 = 0, entry_history4 = 0, entry_history2 = 0;
    static KnockoutStagePlayer Read(const ReplyReader& o);
};

class KnockoutStageRank {
public:
    int32_t rank = 0, player_id = 0, player_level = 0;
    std::string player_name;
    int32_t score = 0, rank_max = 0;
    std::string guild_name;
    int32_t play_count = 0, win_count = 0;
    static KnockoutStageRank Read(const ReplyReader& o);
};

class KnockoutStageRankLastWeek {
public:
    int32_t id = 0, rank = 0, player_id = 0, score = 0, player_count = 0;
    engine::time::DateTime regdate{1, 1, 1, 0, 0, 0};
    static KnockoutStageRankLastWeek Read(const ReplyReader& o);
};

class KnockoutStageShopItem {
public:
    int32_t id = 0, player_id = 0, item_type = 0, item_count = 0, need_score = 0, is_sold_out = 0;
    static KnockoutStageShopItem Read(const ReplyReader& o);
};

class KnockoutStageDeck {
public:
    int32_t id = 0, equip_0 = 0, equip_1 = 0, equip_2 = 0, equip_3 = 0, equip_4 = 0, equip_5 = 0;
    static KnockoutStageDeck Read(const ReplyReader& o);
};
