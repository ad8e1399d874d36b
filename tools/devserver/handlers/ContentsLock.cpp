// Content locks: each account's lock and reward-taken flag per content, kept in its
// "contents_lock" record ({"<id>": {"lock": bool, "taken": bool}}). A new account has
// contents 1 to 3 locked, content 1 with its reward taken (it opens with the main
// tutorial); a content the record does not name is locked. "/take_contents_lock_reward"
// pays the row's gems of the bundled _135_contents_lock once, for an open content only.
// "/unlock_contents" opens a content that opens by account level (the arena and the
// infinity mode, at global value 101687) once that level is reached, and pays its gems
// with it, once; "/get_player" sends the same flags.
#include <charconv>
#include <string>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kNoContent = -135001001;
constexpr std::int64_t kStillLocked = -135001002;
constexpr std::int64_t kAlreadyTaken = -135001003;
constexpr std::int64_t kNotByLevel = -135001004;
constexpr std::int64_t kLevelNotReached = -135001005;
constexpr std::int64_t kBadRequest = -2;

// The contents that open by account level, and the global value of that level.
constexpr std::int64_t kArena = 36;
constexpr std::int64_t kInfinity = 48;
constexpr std::int64_t kOpenLevelKey = 101687;
constexpr std::int64_t kStagesPerLevelKey = 101076;

nlohmann::json& LocksOf(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "contents_lock");
    if (r.empty()) {
        // Content 1 (the guide missions) opens with the main tutorial's step 07.
        r["1"] = {{"lock", true}, {"taken", true}};
        r["2"] = {{"lock", true}, {"taken", false}};
        r["3"] = {{"lock", true}, {"taken", false}};
    }
    return r;
}

// The content's row of the bundled table, or none.
const nlohmann::json* RowOf(std::int64_t id) {
    for (const auto& row : tables::Rows("_135_contents_lock"))
        if (tables::Int(row, "_key") == id) return &row;
    return nullptr;
}

bool Flag(const nlohmann::json& record, std::int64_t id, const char* flag, bool missing) {
    const auto it = record.find(std::to_string(id));
    return it == record.end() ? missing : it->value(flag, missing);
}

Reply TakeReward(Call& call, Account& a) {
    const auto it = call.request.find("content_id");
    if (it == call.request.end() || !it->is_number_integer()) return StatusReply(kBadRequest);
    const std::int64_t id = it->get<std::int64_t>();
    const nlohmann::json* row = RowOf(id);
    if (!row) return StatusReply(kNoContent);
    nlohmann::json& locks = LocksOf(a);
    if (Flag(locks, id, "lock", true)) return StatusReply(kStillLocked);
    if (Flag(locks, id, "taken", false)) return StatusReply(kAlreadyTaken);
    a.gem += tables::Int(*row, "_gem_count").value_or(0);
    locks[std::to_string(id)]["taken"] = true;
    return StatusReply(1);
}

Reply Unlock(Call& call, Account& a) {
    const auto it = call.request.find("content_id");
    if (it == call.request.end() || !it->is_number_integer()) return StatusReply(kBadRequest);
    const std::int64_t id = it->get<std::int64_t>();
    const nlohmann::json* row = RowOf(id);
    if (!row) return StatusReply(kNoContent);
    // Every other content opens through its mission or tutorial step, never on request.
    if (id != kArena && id != kInfinity) return StatusReply(kNotByLevel);
    nlohmann::json& locks = LocksOf(a);
    if (Flag(locks, id, "taken", false)) return StatusReply(kAlreadyTaken);
    // A content its mission has opened already is paid without the level.
    if (Flag(locks, id, "lock", true)) {
        const WeaponModel model = WeaponModel::Of(call.state, a);
        const std::int64_t perLevel = tables::GlobalValue1(kStagesPerLevelKey).value_or(0);
        const std::int64_t level = (perLevel > 0 ? model.stageBest() / perLevel : 0) + 1;
        const auto open = tables::GlobalValue1(kOpenLevelKey);
        if (!open || level < *open) return StatusReply(kLevelNotReached);
    }
    a.gem += tables::Int(*row, "_gem_count").value_or(0);
    locks[std::to_string(id)] = {{"lock", false}, {"taken", true}};
    return StatusReply(1);
}

// action=contents_lock&content_id=N[&lock=0|1][&taken=0|1] (device_id or player_id):
// sets the flags given of a content of the table; a content new to the record starts
// locked with its reward not taken.
Reply SetLock(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* text = engine::net::FindField(form, "content_id");
    std::int64_t id = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), id).ptr != text->data() + text->size() ||
        !RowOf(id))
        return Reply::Error(400, "contents_lock needs a \"content_id\" of _135_contents_lock");
    nlohmann::json& entry = LocksOf(*a)[std::to_string(id)];
    if (!entry.is_object()) entry = {{"lock", true}, {"taken", false}};
    if (!entry.contains("lock")) entry["lock"] = true;
    if (!entry.contains("taken")) entry["taken"] = false;
    if (auto lock = ControlFlag(form, "lock")) entry["lock"] = *lock;
    if (auto taken = ControlFlag(form, "taken")) entry["taken"] = *taken;
    return StatusReply(1);
}

Registration takeReward{"/take_contents_lock_reward", &Authed<&TakeReward>};
Registration unlock{"/unlock_contents", &Authed<&Unlock>};
ControlAction contentsLock{"contents_lock", &SetLock};

}  // namespace

void UnlockContent(Account& account, std::int64_t id) {
    nlohmann::json& entry = LocksOf(account)[std::to_string(id)];
    const bool taken = entry.is_object() && entry.value("taken", false);
    entry = {{"lock", false}, {"taken", taken}};
}

Json ContentsLockList(Account& account) {
    Json list = Json::array();
    for (const auto& [id, flags] : LocksOf(account).items()) {
        Json entry = Json::object();
        entry["contents_id"] = std::stoll(id);
        entry["is_lock"] = flags.value("lock", true);
        list.push_back(std::move(entry));
    }
    return list;
}

Json ContentsLockRewardList(Account& account) {
    Json list = Json::array();
    for (const auto& [id, flags] : LocksOf(account).items()) {
        if (!flags.value("taken", false)) continue;
        Json entry = Json::object();
        entry["contents_id"] = std::stoll(id);
        entry["is_take"] = true;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace devserver
