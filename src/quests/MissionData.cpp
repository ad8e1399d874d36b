#include "quests/MissionData.h"

#include "net/ReplyReader.h"

MissionData::Record MissionData::Read(const ReplyReader& reply) {
    Record r;
    r.items = reply.Items("missions", [](const ReplyReader& i) {
        return std::pair{i.Get<int32_t>("mission_id", 0),
                         Item{i.Flag("is_complete", false), i.Flag("is_take_reward", false)}};
    });
    r.hardItems = reply.Items("mission_hard", [](const ReplyReader& i) {
        return std::pair{i.Get<int32_t>("mission_id", 0),
                         HardItem{i.Get<int32_t>("progress", 0), i.Flag("is_take_reward", false)}};
    });
    r.isGraduation = reply.Object("mission_graduation").Flag("is_done", false);
    r.isGraduation_Hard = reply.Object("mission_hard_graduation").Flag("is_done", false);
    return r;
}

void MissionData::Apply(const Record& r) {
    Init();
    for (const auto& [id, item] : r.items) _items[id] = item;
    for (const auto& [id, item] : r.hardItems) _hardItems[id] = item;
    _isGraduation = r.isGraduation;
    _isGraduation_Hard = r.isGraduation_Hard;
}
