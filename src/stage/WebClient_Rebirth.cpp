// The rebirth's endpoint: the server confirms the rebirth and says how much soul it grants.
#include <cstdint>
#include <functional>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"

// Reports through `callback`: a refused sync and a status other than 1 both end in (false, 0). The
// arguments are captured by value because the request is built inside the sync's continuation, not
// in this method's own body.
void WebClient::Rebirth(uint8_t isDoubleReward, int64_t addSoul, float passiveRate, float abilityRate,
                        float magnetBuffRate, std::function<void(bool ok, int64_t addSoul)> callback) {
    auto failed = [callback](int32_t) {
        if (callback) callback(false, 0);
    };
    SyncInfosFirst(
        [this, isDoubleReward, addSoul, passiveRate, abilityRate, magnetBuffRate, callback]() {
            Json fields = Json::object();
            fields["is_double_reward"] = isDoubleReward;
            fields["add_soul"] = addSoul;
            fields["passive_rate"] = FloatValue(passiveRate);
            fields["ability_rate"] = FloatValue(abilityRate);
            fields["magnet_buff_rate"] = FloatValue(magnetBuffRate);
            AddRequest(
                "/rebirth", std::move(fields),
                [callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/rebirth");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        ShowErrorCode(status);
                        if (callback) callback(false, 0);
                        return;
                    }
                    // The caller gets the server's figure, which may differ from the `addSoul`
                    // that was sent. No soul is credited here, so that is left to the callback.
                    const auto granted = reply.Get<int64_t>("add_soul");
                    // The mission counts a rebirth only once the server has confirmed it, and
                    // before the callback runs, so a callback that reads the missions finds it
                    // included.
                    GameData::Instance().pMissionData().AddHardMissionProgress(
                        Table_Enums::EQuestType::Rebirth_Count, 1);
                    if (callback) callback(true, granted);
                },
                true, true);
        },
        failed);
}
