// Tutorial progress: each account's six track counters, kept in its "tutorial" record
// ({"main", "ego", "exhibition", "mine", "maze", "relic"}), sent as "player_tutorial".
// A new account starts every track at 0 (and every content locked, ContentsLock.cpp).
//   "/set_tutorial" {type, value, unlock_contents}: type 0 (main) moves one step forward
//     only: 0 -> 2, s -> s + 1 for 2 <= s <= 7, 8 -> -1; types 1 to 5 store only -1.
//     "unlock_contents" is exactly [1] with (0, 8) and empty otherwise; content 1 opens
//     with the store. The value already stored is accepted again and changes nothing, so
//     a client whose answer was lost can send it again. Refused: -124001001, unchanged.
// Control action (POST /__control, with device_id or player_id):
//   tutorial [all=N] [main=N] [ego=N] [exhibition=N] [mine=N] [maze=N] [relic=N]
//     sets the counters (-1 to 8); all=-1 also opens content 1.
#include <string>
#include <vector>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kRefused = -124001001;
constexpr const char* kTracks[] = {"main", "ego", "exhibition", "mine", "maze", "relic"};
constexpr std::int64_t kTrackCount = 6;
constexpr std::int64_t kHudMission = 1;
constexpr std::int64_t kLastMainStep = 8;

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "tutorial");
    for (const char* track : kTracks)
        if (!r.contains(track) || !r[track].is_number_integer()) r[track] = 0;
    return r;
}

// The value a store of this track may bring after `stored`.
std::int64_t NextOf(std::int64_t type, std::int64_t stored) {
    if (type != 0) return -1;
    if (stored == 0 || stored == 1) return 2;
    if (stored >= 2 && stored < kLastMainStep) return stored + 1;
    return -1;
}

Reply Refuse(const std::string& why) {
    Reply r = StatusReply(kRefused);
    r.body["error"] = why;
    return r;
}

Reply SetTutorial(Call& call, Account& a) {
    const auto type = RequestInt(call.request, "type");
    const auto value = RequestInt(call.request, "value");
    const auto list = call.request.find("unlock_contents");
    if (!type || !value || list == call.request.end() || !list->is_array())
        return Refuse("needs \"type\", \"value\" and \"unlock_contents\"");
    if (*type < 0 || *type >= kTrackCount) return Refuse("no track type " + std::to_string(*type));
    std::vector<std::int64_t> unlocks;
    for (const auto& v : *list) {
        const auto id = WholeNumber(v);
        if (!id) return Refuse("\"unlock_contents\" holds whole numbers only");
        unlocks.push_back(*id);
    }
    const char* track = kTracks[*type];
    const std::int64_t stored = Record(a)[track].get<std::int64_t>();
    const bool again = *value == stored;
    if (!again && *value != NextOf(*type, stored))
        return Refuse(std::string(track) + " is at " + std::to_string(stored) + ", not before " +
                      std::to_string(*value));
    const bool opensGuide = *type == 0 && *value == kLastMainStep;
    const std::vector<std::int64_t> expected =
        opensGuide ? std::vector<std::int64_t>{kHudMission} : std::vector<std::int64_t>{};
    if (unlocks != expected) return Refuse("\"unlock_contents\" does not match the step");
    if (again) return StatusReply(1);
    Record(a)[track] = *value;
    if (opensGuide) UnlockContent(a, kHudMission);
    return StatusReply(1);
}

Reply SetControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto all = ControlInt(form, "all", bad);
    std::optional<std::int64_t> each[kTrackCount];
    for (std::int64_t i = 0; i < kTrackCount; ++i) each[i] = ControlInt(form, kTracks[i], bad);
    const auto outside = [](const std::optional<std::int64_t>& v) {
        return v && (*v < -1 || *v > kLastMainStep);
    };
    bool anyOutside = outside(all);
    for (const auto& v : each) anyOutside = anyOutside || outside(v);
    if (bad || anyOutside) return Reply::Error(400, "tutorial counters are whole numbers from -1 to 8");
    nlohmann::json& r = Record(*a);
    for (std::int64_t i = 0; i < kTrackCount; ++i)
        if (auto v = each[i] ? each[i] : all) r[kTracks[i]] = *v;
    if (all && *all == -1) UnlockContent(*a, kHudMission);
    return StatusReply(1);
}

Registration setTutorial{"/set_tutorial", &Authed<&SetTutorial>};
ControlAction tutorial{"tutorial", &SetControl};

}  // namespace

Json TutorialObject(Account& account) {
    Json out = Json::object();
    const nlohmann::json& r = Record(account);
    for (const char* track : kTracks) out[track] = r[track].get<std::int64_t>();
    return out;
}

std::int64_t TutorialCounter(Account& account, const char* track) {
    return Record(account)[track].get<std::int64_t>();
}

}  // namespace devserver
