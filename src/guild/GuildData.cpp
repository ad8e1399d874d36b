#include "guild/GuildData.h"

#include "net/ReplyReader.h"
#include "net/RoadUI.h"

GuildData::PlayerRecord GuildData::Read_Player(const ReplyReader& g, const ReplyReader& reply,
                                               const char* requestsKey) {
    PlayerRecord r;
    r.guild_id = g.Get<int32_t>("guild_id", 0);
    r.guild_name = g.Text("guild_name", "");
    r.guild_exp = g.Get<int32_t>("guild_exp", 0);
    r.guild_box_exp_day = g.Get<int32_t>("guild_box_exp_day", 0);
    r.guild_box_exp = g.Get<int32_t>("guild_box_exp", 0);
    r.passed_login_time = g.Get<int32_t>("passed_login_time", 0);
    r.remain_attendance_time = g.Get<int32_t>("remain_attendance_time", 0);
    r.joinRequestGuildIds =
        reply.Items(requestsKey, [](const ReplyReader& item) { return item.Get<int32_t>("guild_id", 0); });
    return r;
}

void GuildData::InIt_Player(const PlayerRecord& r) {
    _playerGuildId = r.guild_id;
    _playerGuildName = r.guild_name;
    _guildExp = r.guild_exp;
    _onedayGuildExp = r.guild_box_exp_day;
    _guildboxexp = r.guild_box_exp;
    _passedLoginTime = r.passed_login_time;
    _remainAttendanceTime = r.remain_attendance_time;
    _join_RequestGuildIds = r.joinRequestGuildIds;
    if (_playerGuildId < 0) RoadUI::ShowMessageBox(kNegativeGuildId);
}
