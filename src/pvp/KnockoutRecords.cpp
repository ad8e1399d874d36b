/*
 * Turns one server reply object into one plain knockout record. Every Read starts from a default
 * record, copies the listed fields by key and returns the record by value. The macro ties each key
 * to the member of the same name, and the member's type picks the Field overload that reads it.
 */
#include "pvp/KnockoutRecords.h"

#include "net/ReplyReader.h"

namespace {

// The zero date a missing date-time reads as.
constexpr engine::time::DateTime kNoDate{1, 1, 1, 0, 0, 0};

// The overloads take the member by reference, so a member of a new type, such as int64_t, does not
// compile until it gets an overload of its own.
void Field(const ReplyReader& o, const char* key, int32_t& out) {
    out = o.Get<int32_t>(key, 0);
}
void Field(const ReplyReader& o, const char* key, std::string& out) {
    out = o.Text(key, "");
}
void Field(const ReplyReader& o, const char* key, engine::time::DateTime& out) {
    out = o.Date(key, kNoDate);
}

}  // namespace

// The key is the field's own name, written once.
#define KO_FIELD(name) Field(o, #name, r.name)

KnockoutStageInformation KnockoutStageInformation::Read(const ReplyReader& o) {
    KnockoutStageInformation r;
    // Expands to Field(o, "id", r.id). The macro therefore needs locals named o and r, and
    // renaming a member also changes the key that is looked up.
    KO_FIELD(id);
    KO_FIELD(ticket);
    KO_FIELD(play_count);
    KO_FIELD(win_count);
    KO_FIELD(join_date);
    KO_FIELD(game_state);
    KO_FIELD(current_stage);
    KO_FIELD(lose_count);
    KO_FIELD(use_retry_gem);
    KO_FIELD(current_score);
    KO_FIELD(total_score);
    KO_FIELD(remain_buying_ticket);
    KO_FIELD(begin_game);
    return r;
}

KnockoutStagePlayer KnockoutStagePlayer::Read(const ReplyReader& o) {
    KnockoutStagePlayer r;
    KO_FIELD(id);
    KO_FIELD(player_id);
    KO_FIELD(stage);
    KO_FIELD(entry_no);
    KO_FIELD(entry_id);
    KO_FIELD(entry_level);
    KO_FIELD(entry_name);
    KO_FIELD(winner);
    KO_FIELD(played);
    KO_FIELD(entry_history64);
    KO_FIELD(entry_history32);
    KO_FIELD(entry_history16);
    KO_FIELD(entry_history8);
    KO_FIELD(entry_history4);
    KO_FIELD(entry_history2);
    return r;
}

KnockoutStageRank KnockoutStageRank::Read(const ReplyReader& o) {
    KnockoutStageRank r;
    KO_FIELD(rank);
    KO_FIELD(player_id);
    KO_FIELD(player_level);
    KO_FIELD(player_name);
    KO_FIELD(score);
    KO_FIELD(rank_max);
    KO_FIELD(guild_name);
    KO_FIELD(play_count);
    KO_FIELD(win_count);
    return r;
}

KnockoutStageRankLastWeek KnockoutStageRankLastWeek::Read(const ReplyReader& o) {
    KnockoutStageRankLastWeek r;
    KO_FIELD(id);
    KO_FIELD(rank);
    KO_FIELD(player_id);
    KO_FIELD(score);
    KO_FIELD(player_count);
    KO_FIELD(regdate);
    return r;
}

KnockoutStageShopItem KnockoutStageShopItem::Read(const ReplyReader& o) {
    KnockoutStageShopItem r;
    KO_FIELD(id);
    KO_FIELD(player_id);
    KO_FIELD(item_type);
    KO_FIELD(item_count);
    KO_FIELD(need_score);
    KO_FIELD(is_sold_out);
    return r;
}

KnockoutStageDeck KnockoutStageDeck::Read(const ReplyReader& o) {
    KnockoutStageDeck r;
    // An absent key and a sent 0 look the same afterwards.
    KO_FIELD(id);
    KO_FIELD(equip_0);
    KO_FIELD(equip_1);
    KO_FIELD(equip_2);
    KO_FIELD(equip_3);
    KO_FIELD(equip_4);
    KO_FIELD(equip_5);
    return r;
}

#undef KO_FIELD
