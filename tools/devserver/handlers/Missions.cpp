// Guide and hard missions. The account's record "missions" keeps the guide missions
// ("guide": {"<key>": {"complete", "taken"}}), the hard missions ("hard": {"<key>":
// {"progress", "taken"}}), both graduations, the beginner maker's flag and the server's
// own counts the hard deltas are bounded by. A guide mission is open when its start
// condition is 0 or that mission's reward is taken; mission 2 is complete from the start
// (the client's rule) and a class-complete mission once every other one of its class is
// taken. Every refusal leaves the account unchanged.
//   "/mission_complete" {mission_id}: an open mission not complete, neither class-complete
//     nor 2, whose task the server can see done: 4 make x2 time, 9 auto merge time; 5, 7, 8
//     a weapon of index 3, 5, 9 or an ego weapon; 6 slot 1 open; 11 an ego weapon, 12 one
//     equipped, 17 three; 15 an ego gold level of the condition, 18 an ego reinforce, 21 an
//     ego soul level; 20 a rebirth; 27 the relic tutorial finished. 13, 14, 16 and 22
//     (screens) are taken as told; 3 and 24 to 26 too, logged, as the server keeps no
//     laboratory, exhibition, mine or maze records for them. Refused: -134001001.
//   "/mission_take_reward" {mission_id, unlock_contents}: complete, open and not taken;
//     "unlock_contents" exactly the content-lock keys the mission opens, in table order;
//     pays the reward and opens those contents. Refused: -134002001.
//   "/mission_hard_take_reward" {mission_id}: before the hard graduation, at its condition
//     and not taken; pays the reward. Refused: -134003001.
//   "/take_mission_graduation" {weapon_data_key}: every guide reward taken, once, one of
//     the four offered weapons; the new ego weapon's "ego_server_id". Refused: -134004001.
//   "/take_mission_hard_graduation" {reward_key}: every hard reward taken (the coupon
//     mission not counted where "use_coupon_aos" is off), once, a _140_hard_mission_Reward
//     key; the new ego weapon's "egoID" and "egoDataKey". Refused: -134005001.
// "/sync_infos" carries hard-mission deltas ("hard_mission" [key, delta] pairs): a key that
// is no hard mission, a delta below 0 or coupon progress without the mission coupon used
// refuse the batch; below the best stage of global value 1011053 or after the hard
// graduation they count nothing; the rest are bounded by the work the batches report and
// the server saw, as quest deltas are, capped at the condition, record kinds at the
// record the server holds.
//
// Control actions (POST /__control, with device_id or player_id):
//   set_guide_missions  [complete_through=N (missions 1..N complete and taken, 0 none)]
//                       [key=K [complete=0|1] [taken=0|1]] [graduation=0|1]
//   set_hard_mission    key=K [progress=N] [taken=0|1] [graduation=0|1]
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Grants.h"
#include "Quests.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"

namespace devserver {

namespace {

constexpr std::int64_t kCompleteRefused = -134001001;
constexpr std::int64_t kTakeRefused = -134002001;
constexpr std::int64_t kHardTakeRefused = -134003001;
constexpr std::int64_t kGraduationRefused = -134004001;
constexpr std::int64_t kHardGraduationRefused = -134005001;

constexpr std::int64_t kAlwaysComplete = 2;
constexpr std::int64_t kClass1Complete = 19, kClass4Complete = 22;
constexpr std::int64_t kHardStageKey = 1011053;
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kGraduationWeapons[] = {103010, 103002, 103017, 103024};

// EQuestType members the hard deltas are bounded by.
enum HardKind : std::int64_t {
    kRelicBest = 14,
    kStageBest = 15,
    kLabProduceMax = 45,
    kWeaponCollect = 46,
    kInfiniteRecord = 47,
    kMineRecord = 48,
    kCouponUse = 50,
    kRelicGacha = 51,
};

Reply Refuse(std::int64_t status, const std::string& why) {
    Reply r = StatusReply(status);
    r.body["error"] = why;
    return r;
}

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "missions");
    for (const char* part : {"guide", "hard"})
        if (!r.contains(part) || !r[part].is_object()) r[part] = nlohmann::json::object();
    return r;
}

const nlohmann::json* RowOf(const char* table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

std::int64_t Column(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

bool Flag(const nlohmann::json& part, std::int64_t key, const char* name) {
    const auto it = part.find(std::to_string(key));
    return it != part.end() && it->is_object() && it->value(name, false);
}

bool IsClassComplete(const nlohmann::json& row) {
    const std::int64_t type = Column(row, "_type");
    return type >= kClass1Complete && type <= kClass4Complete;
}

bool Taken(Account& a, std::int64_t key) {
    return Flag(Record(a)["guide"], key, "taken");
}

bool IsOpen(Account& a, const nlohmann::json& row) {
    const std::int64_t start = Column(row, "_start_condition");
    return start == 0 || Taken(a, start);
}

bool IsComplete(Account& a, const nlohmann::json& row) {
    const std::int64_t key = Column(row, "_key");
    if (key == kAlwaysComplete || Flag(Record(a)["guide"], key, "complete")) return true;
    if (!IsClassComplete(row)) return false;
    for (const auto& other : tables::Rows("_134_guide_mission"))
        if (Column(other, "_class_num") == Column(row, "_class_num") && !IsClassComplete(other) &&
            !Taken(a, Column(other, "_key")))
            return false;
    return true;
}

bool Graduated(Account& a) {
    return Record(a).value("graduation", false);
}
bool HardGraduated(Account& a) {
    return Record(a).value("hard_graduation", false);
}

void SetGuide(Account& a, std::int64_t key, const char* name, bool value) {
    nlohmann::json& entry = Record(a)["guide"][std::to_string(key)];
    if (!entry.is_object()) entry = {{"complete", false}, {"taken", false}};
    entry[name] = value;
}

nlohmann::json& Hard(Account& a, std::int64_t key) {
    nlohmann::json& entry = Record(a)["hard"][std::to_string(key)];
    if (!entry.is_object()) entry = {{"progress", 0}, {"taken", false}};
    return entry;
}

// The content-lock keys a mission's reward opens, in table order.
Json UnlockContentsOf(std::int64_t mission) {
    Json keys = Json::array();
    for (const auto& row : tables::Rows("_135_contents_lock"))
        if (Column(row, "_open_condition") == mission) keys.push_back(Column(row, "_key"));
    return keys;
}

// Whether the board or a slot holds a weapon of `index` or more, or any ego weapon.
bool HoldsIndex(const WeaponModel& m, std::int64_t index) {
    if (!m.egos().empty()) return true;
    for (std::int64_t i = index; i < WeaponModel::kNormalCount; ++i)
        if (m.normals()[static_cast<size_t>(i)] > 0) return true;
    for (std::int32_t s : m.slotNormals())
        if (s >= index) return true;
    return false;
}

template <class F>
bool AnyEgo(const WeaponModel& m, F&& test) {
    return std::any_of(m.egos().begin(), m.egos().end(), test);
}

double Boost(const WeaponModel& m, const char* name) {
    Json boosts = Json::object();
    m.AddBoosts(boosts);
    return boosts.value(name, 0.0);
}

// Whether the server can see the task of a mission done; why not when it cannot.
std::optional<std::string> TaskRefusal(State& state, Account& a, const nlohmann::json& row) {
    const std::int64_t key = Column(row, "_key");
    const WeaponModel m = WeaponModel::Of(state, a);
    const auto need = [](bool done, const char* what) -> std::optional<std::string> {
        if (done) return std::nullopt;
        return std::string("the account shows no ") + what;
    };
    switch (key) {
        case 4:
            return need(Boost(m, "make_speed_up_time") > 0, "make x2 time");
        case 9:
            return need(Boost(m, "auto_merge_time") > 0, "auto merge time");
        case 5:
            return need(HoldsIndex(m, 3), "weapon of index 3 or an ego weapon");
        case 7:
            return need(HoldsIndex(m, 5), "weapon of index 5 or an ego weapon");
        case 8:
            return need(HoldsIndex(m, 9), "weapon of index 9 or an ego weapon");
        case 6:
            return need(m.slotOpen(1), "open slot 1");
        case 11:
            return need(!m.egos().empty(), "ego weapon");
        case 12:
            return need(AnyEgo(m, [](const EgoWeapon& e) { return e.equipIndex >= 0; }),
                        "equipped ego weapon");
        case 17:
            return need(m.egos().size() >= 3, "three ego weapons");
        case 15: {
            const std::int64_t level = Column(row, "_condition");
            return need(AnyEgo(m, [level](const EgoWeapon& e) { return e.goldLevel >= level; }),
                        "ego weapon at the gold level");
        }
        case 18:
            return need(AnyEgo(m, [](const EgoWeapon& e) { return e.reinforce >= 1; }),
                        "reinforced ego weapon");
        case 21:
            return need(AnyEgo(m, [](const EgoWeapon& e) { return e.soulLevel > 0; }), "ego soul level");
        case 20:
            return need(m.rebirthCount() >= 1, "rebirth");
        case 27:
            return need(TutorialCounter(a, "relic") == -1, "finished relic tutorial");
        case 3:
        case 24:
        case 25:
        case 26:
            engine::log::Info("mission_complete of player " + std::to_string(a.playerId) + ": mission " +
                              std::to_string(key) + " taken as told, its record is not kept here");
            return std::nullopt;
        default:
            return std::nullopt;  // 13, 14, 16, 22: what the player looked at
    }
}

std::optional<std::int64_t> MissionId(const Call& call) {
    return RequestInt(call.request, "mission_id");
}

Reply MissionComplete(Call& call, Account& a) {
    const auto key = MissionId(call);
    const nlohmann::json* row = key ? RowOf("_134_guide_mission", *key) : nullptr;
    if (!row) return Refuse(kCompleteRefused, "no guide mission \"mission_id\"");
    if (Graduated(a)) return Refuse(kCompleteRefused, "the guide missions are graduated");
    if (*key == kAlwaysComplete || IsClassComplete(*row))
        return Refuse(kCompleteRefused, "mission " + std::to_string(*key) + " is never reported");
    if (!IsOpen(a, *row)) return Refuse(kCompleteRefused, "mission " + std::to_string(*key) + " is not open");
    if (IsComplete(a, *row))
        return Refuse(kCompleteRefused, "mission " + std::to_string(*key) + " is complete");
    if (auto why = TaskRefusal(call.state, a, *row)) return Refuse(kCompleteRefused, *why);
    SetGuide(a, *key, "complete", true);
    return StatusReply(1);
}

Reply MissionTakeReward(Call& call, Account& a) {
    const auto key = MissionId(call);
    const nlohmann::json* row = key ? RowOf("_134_guide_mission", *key) : nullptr;
    if (!row) return Refuse(kTakeRefused, "no guide mission \"mission_id\"");
    if (Graduated(a)) return Refuse(kTakeRefused, "the guide missions are graduated");
    if (Taken(a, *key)) return Refuse(kTakeRefused, "taken already");
    if (!IsOpen(a, *row) || !IsComplete(a, *row)) return Refuse(kTakeRefused, "not complete");
    const Json unlocks = UnlockContentsOf(*key);
    const auto sent = call.request.find("unlock_contents");
    if (sent == call.request.end() || *sent != unlocks)
        return Refuse(kTakeRefused, "\"unlock_contents\" must be " + unlocks.dump());
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (auto st = GrantReward(model, Column(*row, "_reward_type"), Column(*row, "_reward_count")); !st)
        return Refuse(kTakeRefused, st.error());
    model.Store(a);
    SetGuide(a, *key, "complete", true);
    SetGuide(a, *key, "taken", true);
    for (const auto& content : unlocks) UnlockContent(a, content.get<std::int64_t>());
    return StatusReply(1);
}

Reply MissionHardTakeReward(Call& call, Account& a) {
    const auto key = MissionId(call);
    const nlohmann::json* row = key ? RowOf("_140_hard_mission", *key) : nullptr;
    if (!row) return Refuse(kHardTakeRefused, "no hard mission \"mission_id\"");
    if (HardGraduated(a)) return Refuse(kHardTakeRefused, "the hard missions are graduated");
    nlohmann::json& entry = Hard(a, *key);
    if (entry.value("taken", false)) return Refuse(kHardTakeRefused, "taken already");
    if (entry.value("progress", std::int64_t{0}) < Column(*row, "_condition"))
        return Refuse(kHardTakeRefused, "not at its condition");
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (auto st = GrantReward(model, Column(*row, "_reward_type"), Column(*row, "_reward_count")); !st)
        return Refuse(kHardTakeRefused, st.error());
    model.Store(a);
    entry["taken"] = true;
    return StatusReply(1);
}

// A new ego weapon of the key onto the account; its id.
engine::Result<std::int64_t> GrantEgoOf(Call& call, Account& a, std::int32_t key) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    auto id = model.GrantEgo(EgoGrant{key});
    if (id) model.Store(a);
    return id;
}

Reply TakeMissionGraduation(Call& call, Account& a) {
    const auto key = RequestInt(call.request, "weapon_data_key");
    if (Graduated(a)) return Refuse(kGraduationRefused, "graduated already");
    for (const auto& row : tables::Rows("_134_guide_mission"))
        if (!Taken(a, Column(row, "_key")))
            return Refuse(kGraduationRefused,
                          "mission " + std::to_string(Column(row, "_key")) + " is not taken");
    const auto* offered =
        std::find(std::begin(kGraduationWeapons), std::end(kGraduationWeapons), key.value_or(0));
    if (!key || offered == std::end(kGraduationWeapons))
        return Refuse(kGraduationRefused, "\"weapon_data_key\" is not one of the four offered");
    auto id = GrantEgoOf(call, a, *offered);
    if (!id) return Refuse(kGraduationRefused, id.error());
    Record(a)["graduation"] = true;
    EndBeginnerMaker(a);
    Reply r = StatusReply(1);
    r.body["ego_server_id"] = *id;
    return r;
}

// As the client reads a switch of the configuration: "true" in any letter case.
bool CouponOffered(State& state) {
    std::string value = ChannelConfigValue(state, "use_coupon_aos").value_or("");
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return value == "true";
}

Reply TakeMissionHardGraduation(Call& call, Account& a) {
    const auto key = RequestInt(call.request, "reward_key");
    if (HardGraduated(a)) return Refuse(kHardGraduationRefused, "graduated already");
    const bool coupons = CouponOffered(call.state);
    for (const auto& row : tables::Rows("_140_hard_mission")) {
        if (!coupons && Column(row, "_type") == kCouponUse) continue;
        if (!Hard(a, Column(row, "_key")).value("taken", false))
            return Refuse(kHardGraduationRefused,
                          "hard mission " + std::to_string(Column(row, "_key")) + " is not taken");
    }
    const nlohmann::json* reward = key ? RowOf("_140_hard_mission_Reward", *key) : nullptr;
    if (!reward) return Refuse(kHardGraduationRefused, "no _140_hard_mission_Reward \"reward_key\"");
    const auto weapon = static_cast<std::int32_t>(Column(*reward, "_weapon_key"));
    auto id = GrantEgoOf(call, a, weapon);
    if (!id) return Refuse(kHardGraduationRefused, id.error());
    Record(a)["hard_graduation"] = true;
    Reply r = StatusReply(1);
    r.body["egoID"] = *id;
    r.body["egoDataKey"] = weapon;
    return r;
}

// --- control

// A 0 or 1 field: none when absent; `bad` when anything else.
std::optional<bool> FormFlag(const engine::net::FormFields& form, const char* name, bool& bad) {
    if (!engine::net::FindField(form, name)) return std::nullopt;
    auto flag = ControlFlag(form, name);
    if (!flag) bad = true;
    return flag;
}

Reply SetGuideMissions(State& state, const engine::net::FormFields& form) {
    const std::string action = "set_guide_missions: ";
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto through = ControlInt(form, "complete_through", bad);
    const auto key = ControlInt(form, "key", bad);
    const auto complete = FormFlag(form, "complete", bad);
    const auto taken = FormFlag(form, "taken", bad);
    const auto graduation = FormFlag(form, "graduation", bad);
    const auto missions = static_cast<std::int64_t>(tables::Rows("_134_guide_mission").size());
    if (bad || (!through && !key && !graduation) || (through && (*through < 0 || *through > missions)) ||
        (key && !RowOf("_134_guide_mission", *key)) || ((complete || taken) && !key))
        return Reply::Error(400, action + "needs \"complete_through\" (0 to " + std::to_string(missions) +
                                     "), \"key\" (a guide mission) with \"complete\" or \"taken\" (0 or 1), "
                                     "or \"graduation\" (0 or 1)");
    if (through)
        for (const auto& row : tables::Rows("_134_guide_mission")) {
            const bool done = Column(row, "_key") <= *through;
            SetGuide(*a, Column(row, "_key"), "complete", done);
            SetGuide(*a, Column(row, "_key"), "taken", done);
        }
    if (key && complete) SetGuide(*a, *key, "complete", *complete);
    if (key && taken) SetGuide(*a, *key, "taken", *taken);
    if (graduation) Record(*a)["graduation"] = *graduation;
    return StatusReply(1);
}

Reply SetHardMission(State& state, const engine::net::FormFields& form) {
    const std::string action = "set_hard_mission: ";
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto key = ControlInt(form, "key", bad);
    const auto progress = ControlInt(form, "progress", bad);
    const auto taken = FormFlag(form, "taken", bad);
    const auto graduation = FormFlag(form, "graduation", bad);
    if (bad || (!key && !graduation) || (key && !RowOf("_140_hard_mission", *key)) ||
        (progress && (!key || *progress < 0 || *progress > kI32Max)) || (taken && !key))
        return Reply::Error(400, action +
                                     "needs \"key\" (a hard mission) with \"progress\" (0 to 2147483647) "
                                     "or \"taken\" (0 or 1), or \"graduation\" (0 or 1)");
    if (key && progress) Hard(*a, *key)["progress"] = *progress;
    if (key && taken) Hard(*a, *key)["taken"] = *taken;
    if (graduation) Record(*a)["hard_graduation"] = *graduation;
    return StatusReply(1);
}

Registration missionComplete{"/mission_complete", &Authed<&MissionComplete>};
Registration missionTakeReward{"/mission_take_reward", &Authed<&MissionTakeReward>};
Registration missionHardTakeReward{"/mission_hard_take_reward", &Authed<&MissionHardTakeReward>};
Registration takeMissionGraduation{"/take_mission_graduation", &Authed<&TakeMissionGraduation>};
Registration takeMissionHardGraduation{"/take_mission_hard_graduation", &Authed<&TakeMissionHardGraduation>};
ControlAction guideMissions{"set_guide_missions", &SetGuideMissions};
ControlAction hardMission{"set_hard_mission", &SetHardMission};

// --- the sync's hard-mission deltas

bool MissionCouponUsed(Account& a) {
    const auto code = BuildSettings::Text("quests.mission_coupon");
    if (!code || code->empty()) return false;
    const nlohmann::json& used = FeatureRecord(a, "coupon")["used"];
    if (!used.is_array()) return false;
    return std::any_of(used.begin(), used.end(), [&](const nlohmann::json& c) {
        return c.is_string() && c.get<std::string>() == *code;
    });
}

// The record the server holds for a record kind; none for other kinds.
std::optional<std::int64_t> HeldRecord(const WeaponModel& model, Account& a, std::int64_t type) {
    switch (type) {
        case kStageBest:
            return model.stageBest();
        case kRelicBest: {
            std::int64_t best = 0;
            const nlohmann::json& relics = FeatureRecord(a, "relic")["relics"];
            if (relics.is_array())
                for (const auto& r : relics) best = std::max(best, r.value("reinforce", std::int64_t{0}));
            return best;
        }
        case kMineRecord:
            return std::min(FeatureRecord(a, "mine").value("damage_best", std::int64_t{0}), kI32Max);
        case kInfiniteRecord:
            return InfinityBestStage(a);
        case kLabProduceMax:
            return 0;  // the server keeps no laboratory levels
        default:
            return std::nullopt;
    }
}

// Each batch's pairs summed by key.
std::map<std::int64_t, std::int64_t> HardSums(const std::vector<QuestBatch>& batches) {
    std::map<std::int64_t, std::int64_t> sums;
    for (const auto& b : batches)
        for (size_t i = 0; i + 1 < b.hard.size(); i += 2)
            sums[b.hard[i].get<std::int64_t>()] = engine::num::SaturatingAdd(
                sums[b.hard[i].get<std::int64_t>()], b.hard[i + 1].get<std::int64_t>());
    return sums;
}

}  // namespace

std::optional<std::string> HardMissionRefusal(Account& a, const std::vector<QuestBatch>& batches) {
    for (const auto& b : batches)
        for (size_t i = 0; i + 1 < b.hard.size(); i += 2) {
            const std::int64_t key = b.hard[i].get<std::int64_t>(), delta = b.hard[i + 1].get<std::int64_t>();
            const nlohmann::json* row = RowOf("_140_hard_mission", key);
            if (!row) return "hard_mission: no hard mission " + std::to_string(key);
            if (delta < 0)
                return "hard_mission delta " + std::to_string(delta) + " for " + std::to_string(key) +
                       " is below 0";
            if (delta > 0 && Column(*row, "_type") == kCouponUse && !MissionCouponUsed(a))
                return "hard_mission: coupon progress without the mission coupon used";
        }
    return std::nullopt;
}

void ApplyHardMissionBatches(Account& a, const WeaponModel& model, const std::vector<QuestBatch>& batches) {
    nlohmann::json& r = Record(a);
    QuestWork work;
    work.Add(batches);
    // Every rebirth of the account counts until a batch has been seen, also one made before
    // the first batch that carried hard-mission progress.
    work.TakeServerWork(r, model, 0);
    const auto sums = HardSums(batches);
    std::map<std::int64_t, std::int64_t> claimed;
    for (const auto& [key, sum] : sums)
        if (const nlohmann::json* row = RowOf("_140_hard_mission", key)) {
            std::int64_t& most = claimed[Column(*row, "_type")];
            most = std::max(most, sum);
        }
    work.KeepUnclaimedServerWork(r, claimed);
    const auto gate = tables::GlobalValue1(kHardStageKey);
    if (HardGraduated(a) || !gate || model.stageBest() < *gate) return;
    for (const auto& [key, sum] : sums) {
        const nlohmann::json* row = RowOf("_140_hard_mission", key);
        if (!row) continue;
        const std::int64_t type = Column(*row, "_type");
        nlohmann::json& entry = Hard(a, key);
        if (entry.value("taken", false)) continue;
        std::int64_t delta = sum;
        if (auto most = work.Of(type)) delta = std::min(delta, *most);
        if (type == kWeaponCollect) delta = std::min(delta, work.EgoMergesToClaim());
        if (type == kRelicGacha) delta = std::min(delta, r.value("rare_relics_drawn", std::int64_t{0}));
        std::int64_t cap = Column(*row, "_condition");
        if (auto held = HeldRecord(model, a, type)) cap = std::min(cap, *held);
        const std::int64_t progress = entry.value("progress", std::int64_t{0});
        entry["progress"] = std::clamp<std::int64_t>(engine::num::SaturatingAdd(progress, delta),
                                                     std::min(progress, cap), cap);
    }
    if (r.contains("rare_relics_drawn")) r["rare_relics_drawn"] = 0;
}

void NoteRareRelicsDrawn(Account& a, std::int64_t count) {
    nlohmann::json& r = Record(a);
    r["rare_relics_drawn"] = engine::num::SaturatingAdd(r.value("rare_relics_drawn", std::int64_t{0}),
                                                        std::max<std::int64_t>(0, count));
}

void NoteMissionServerMerge(Account& a) {
    nlohmann::json& r = Record(a);
    r["server_merges"] = r.value("server_merges", std::int64_t{0}) + 1;
}

void AddMissionKeys(State& state, Account& a, Json& body) {
    nlohmann::json& r = Record(a);
    // The client's maker lives for a game scene entered without an ego weapon: each download
    // decides it again, and an ego weapon that comes later (by mail) does not end it.
    r["beginner"] = WeaponModel::Of(state, a).egos().empty() && !Graduated(a);
    Json missions = Json::array();
    for (const auto& row : tables::Rows("_134_guide_mission")) {
        const std::int64_t key = Column(row, "_key");
        const bool complete = Flag(r["guide"], key, "complete"), taken = Flag(r["guide"], key, "taken");
        if (!complete && !taken) continue;
        missions.push_back({{"mission_id", key}, {"is_complete", complete}, {"is_take_reward", taken}});
    }
    Json hard = Json::array();
    for (const auto& row : tables::Rows("_140_hard_mission")) {
        const std::int64_t key = Column(row, "_key");
        const nlohmann::json& e = Hard(a, key);
        hard.push_back({{"mission_id", key},
                        {"progress", e.value("progress", std::int64_t{0})},
                        {"is_take_reward", e.value("taken", false)}});
    }
    body["missions"] = std::move(missions);
    body["mission_hard"] = std::move(hard);
    body["mission_graduation"] = Json{{"is_done", Graduated(a)}};
    body["mission_hard_graduation"] = Json{{"is_done", HardGraduated(a)}};
}

bool GuideMissionDone(Account& a, std::int64_t key) {
    if (Graduated(a)) return true;
    const nlohmann::json* row = RowOf("_134_guide_mission", key);
    return row && IsComplete(a, *row);
}

void EndBeginnerMaker(Account& a) {
    Record(a)["beginner"] = false;
}

bool BeginnerMaker(Account& a) {
    return Record(a).value("beginner", false);
}

}  // namespace devserver
