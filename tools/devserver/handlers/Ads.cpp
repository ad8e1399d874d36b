// Rewarded videos, as a game server learns of them from the ad networks:
//   "/__ad_notify" (plain form: report, signature): a network's signed completion report
//   {network, account_id, custom_data, view_id, reward, amount, completed_at}. Checked
//   against the ad key, the account, the view ledger (each view once) and the custom
//   data (an ad type "0".."4" or "speed_up"); kept as an unused completion of that type
//   for ten minutes on the server's day clock.
//   "/can_ad_view" {ad_type}: the type's cool-down is over (0 obsidian, 1 maze key, 2 mine
//   key, 3 relic stone), or for 4 infinity videos are left today (global value 1010955);
//   gives a permit for the type, good for ten minutes.
//   "/set_ad_view_reward" {ad_type 1, 2, 4}, "/set_ad_view_reward_obsidian" (0),
//   "/set_ad_view_reward_relic_stone" (3): an unused permit of the type and an unused
//   completion of the type received after it; both are used up, the reward is granted
//   once and the cool-down starts. Obsidian is min(g(101671) + account level x
//   g(101666), g(101670)) with the level from the server's best stage ("stage_best" is
//   not read); relic stones g(101668), at most g(101669) videos a day.
// A refusal is a status other than 1 and changes nothing.
#include <algorithm>
#include <charconv>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Store.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadShape = -2;
constexpr std::int64_t kRefused = -1;
constexpr std::int64_t kValidFor = 600;     // a permit's and a completion's life
constexpr std::int64_t kKeyCoolDown = 600;  // the maze and mine keys' cool-down
constexpr std::int64_t kObsidianCoolDown = 101665, kRelicCoolDown = 101667;
constexpr std::int64_t kRelicStones = 101668, kRelicVideosPerDay = 101669;
constexpr std::int64_t kObsidianMost = 101670, kObsidianBase = 101671, kObsidianPerLevel = 101666;
constexpr std::int64_t kInfinityVideosPerDay = 1010955;
constexpr const char* kSpeedUp = "speed_up";

std::int64_t Global(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

// "views" (the ledger), "completions" and "permits" [{type, at, seq, used}] with "seq"
// their order of arrival, "cool" {type: until}, "day", "infinity_left", "relic_today".
nlohmann::json& AdsOf(State& state, Account& a) {
    nlohmann::json& r = FeatureRecord(a, "ads");
    for (const char* list : {"views", "completions", "permits"})
        if (!r.contains(list) || !r[list].is_array()) r[list] = nlohmann::json::array();
    if (!r.contains("cool") || !r["cool"].is_object()) r["cool"] = nlohmann::json::object();
    const std::int64_t today = ServerDay(state);
    if (r.value("day", std::int64_t{-1}) != today) {
        r["day"] = today;
        r["infinity_left"] = Global(kInfinityVideosPerDay);
        r["relic_today"] = 0;
    }
    // Old completions and permits are of no use any more.
    const std::int64_t now = DayClockSeconds(state);
    for (const char* list : {"completions", "permits"})
        std::erase_if(r[list].get_ref<nlohmann::json::array_t&>(), [&](const nlohmann::json& e) {
            return e.value("used", false) || now - e.value("at", std::int64_t{0}) >= kValidFor;
        });
    return r;
}

std::int64_t CoolLeft(State& state, nlohmann::json& r, std::int64_t type) {
    return std::max<std::int64_t>(
        0, r["cool"].value(std::to_string(type), std::int64_t{0}) - DayClockSeconds(state));
}

void StartCoolDown(State& state, nlohmann::json& r, std::int64_t type, std::int64_t seconds) {
    r["cool"][std::to_string(type)] = DayClockSeconds(state) + seconds;
}

// The unused entry of `list` for the type that came after entry `after`; none when absent.
nlohmann::json* Unused(nlohmann::json& r, const char* list, const std::string& type, std::int64_t after) {
    for (auto& e : r[list])
        if (e.value("type", std::string()) == type && !e.value("used", false) &&
            e.value("seq", std::int64_t{0}) > after)
            return &e;
    return nullptr;
}

void Append(State& state, nlohmann::json& r, const char* list, const std::string& type) {
    const std::int64_t seq = r.value("seq", std::int64_t{0}) + 1;
    r["seq"] = seq;
    r[list].push_back({{"type", type}, {"at", DayClockSeconds(state)}, {"seq", seq}, {"used", false}});
}

Reply Refuse(std::int64_t status, const std::string& why) {
    Reply r = StatusReply(status);
    r.body["error"] = why;
    return r;
}

Reply RefuseNotice(const std::string& why) {
    engine::log::Warning("/__ad_notify refused: " + why);
    return Refuse(kRefused, why);
}

bool IsAdType(const std::string& data) {
    return data.size() == 1 && data[0] >= '0' && data[0] <= '4';
}

std::optional<std::int64_t> AccountId(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return id;
}

Reply AdNotify(Call& call) {
    static const std::string key = BuildSettings::Text(engine::services::kAdKeySetting).value_or("");
    const std::string* report = engine::net::FindField(call.form, "report");
    const std::string* signature = engine::net::FindField(call.form, "signature");
    if (call.method != "POST" || !report || !signature)
        return RefuseNotice("needs a posted report and signature");
    if (!engine::services::IsReceiptSignature(*signature, key, *report)) return RefuseNotice("bad signature");
    const auto fields = nlohmann::json::parse(*report, nullptr, false);
    if (!fields.is_object()) return RefuseNotice("the report is no JSON object");
    const auto view = fields.find("view_id"), data = fields.find("custom_data"),
               account = fields.find("account_id");
    if (view == fields.end() || !view->is_string() || view->get_ref<const std::string&>().empty() ||
        data == fields.end() || !data->is_string() || account == fields.end())
        return RefuseNotice("the report lacks view_id, custom_data or account_id");
    const auto playerId = AccountId(*account);
    Account* a = playerId ? Accounts::Of(call.state).ById(*playerId) : nullptr;
    if (!a) return RefuseNotice("no such account");
    const std::string& type = data->get_ref<const std::string&>();
    if (!IsAdType(type) && type != kSpeedUp) return RefuseNotice("custom data " + type + " names no video");
    nlohmann::json& r = AdsOf(call.state, *a);
    for (const auto& v : r["views"])
        if (v == *view) return RefuseNotice("view " + view->get<std::string>() + " was reported");
    r["views"].push_back(*view);
    Append(call.state, r, "completions", type);
    return StatusReply(1);
}

std::optional<std::int64_t> AdTypeOf(const Call& call) {
    auto it = call.request.find("ad_type");
    if (it == call.request.end() || !it->is_number_integer()) return std::nullopt;
    const auto type = it->get<std::int64_t>();
    if (type < 0 || type > 4) return std::nullopt;
    return type;
}

Reply CanAdView(Call& call, Account& a) {
    const auto type = AdTypeOf(call);
    if (!type) return StatusReply(kBadShape);
    nlohmann::json& r = AdsOf(call.state, a);
    if (*type == 4) {
        if (r.value("infinity_left", std::int64_t{0}) <= 0)
            return Refuse(kRefused, "no infinity video is left today");
    } else if (CoolLeft(call.state, r, *type) > 0) {
        return Refuse(kRefused, "the video still cools down");
    } else if (*type == 3 && r.value("relic_today", std::int64_t{0}) >= Global(kRelicVideosPerDay)) {
        return Refuse(kRefused, "no relic-stone video is left today");
    }
    const std::string t = std::to_string(*type);
    std::erase_if(r["permits"].get_ref<nlohmann::json::array_t&>(),
                  [&](const nlohmann::json& p) { return p.value("type", std::string()) == t; });
    Append(call.state, r, "permits", t);
    return StatusReply(1);
}

// The permit of the type and a completion after it, both used up; none changes anything
// when either is missing.
std::optional<std::string> TakeView(nlohmann::json& r, std::int64_t type) {
    const std::string t = std::to_string(type);
    nlohmann::json* permit = Unused(r, "permits", t, 0);
    if (!permit) return "no permit for a video of type " + t;
    nlohmann::json* view = Unused(r, "completions", t, permit->value("seq", std::int64_t{0}));
    if (!view) return "no watched video of type " + t + " since the permit";
    (*permit)["used"] = true;
    (*view)["used"] = true;
    return std::nullopt;
}

Reply SetAdViewReward(Call& call, Account& a) {
    const auto type = AdTypeOf(call);
    if (!type || (*type != 1 && *type != 2 && *type != 4)) return StatusReply(kBadShape);
    nlohmann::json& r = AdsOf(call.state, a);
    if (*type == 4 && r.value("infinity_left", std::int64_t{0}) <= 0)
        return Refuse(kRefused, "no infinity video is left today");
    if (auto why = TakeView(r, *type)) return Refuse(kRefused, *why);
    if (*type == 2) {
        AddMineTicket(call.state, a);
        StartCoolDown(call.state, r, 2, kKeyCoolDown);
    } else if (*type == 1) {
        AddMazeTicket(a);
        StartCoolDown(call.state, r, 1, kKeyCoolDown);
    } else {
        AddInfinityTicket(call.state, a);
        r["infinity_left"] = r["infinity_left"].get<std::int64_t>() - 1;
    }
    Reply reply = StatusReply(1);
    reply.body["maze_key_refresh_time"] = CoolLeft(call.state, r, 1);
    reply.body["mine_key_refresh_time"] = CoolLeft(call.state, r, 2);
    reply.body["infinity_key_refresh_time"] = RemainOfServerDay(call.state);
    reply.body["infinity_key_remain"] = r["infinity_left"];
    return reply;
}

// Adds `amount` of an asset through the weapon model; false when it refuses.
bool AddAsset(State& state, Account& a, const char* asset, std::int64_t amount) {
    WeaponModel model = WeaponModel::Of(state, a);
    const std::int64_t before = model.Currency(asset).value_or(0);
    if (!model.SetCurrency(asset, before + amount)) return false;
    model.Store(a);
    return true;
}

Reply SetAdViewRewardObsidian(Call& call, Account& a) {
    nlohmann::json& r = AdsOf(call.state, a);
    const std::int64_t level = WeaponModel::AccountLevelAt(WeaponModel::Of(call.state, a).stageBest());
    const std::int64_t amount =
        std::min(Global(kObsidianBase) + level * Global(kObsidianPerLevel), Global(kObsidianMost));
    nlohmann::json saved = r;
    if (auto why = TakeView(r, 0)) return Refuse(kRefused, *why);
    if (!AddAsset(call.state, a, "obsidian", amount)) {
        r = std::move(saved);
        return Refuse(kRefused, "the obsidian cannot be added");
    }
    StartCoolDown(call.state, r, 0, Global(kObsidianCoolDown));
    Reply reply = StatusReply(1);
    reply.body["reward_obsidian"] = amount;
    return reply;
}

Reply SetAdViewRewardRelicStone(Call& call, Account& a) {
    nlohmann::json& r = AdsOf(call.state, a);
    if (r.value("relic_today", std::int64_t{0}) >= Global(kRelicVideosPerDay))
        return Refuse(kRefused, "no relic-stone video is left today");
    nlohmann::json saved = r;
    if (auto why = TakeView(r, 3)) return Refuse(kRefused, *why);
    const std::int64_t amount = Global(kRelicStones);
    if (!AddAsset(call.state, a, "relic_stone", amount)) {
        r = std::move(saved);
        return Refuse(kRefused, "the relic stones cannot be added");
    }
    r["relic_today"] = r["relic_today"].get<std::int64_t>() + 1;
    StartCoolDown(call.state, r, 3, Global(kRelicCoolDown));
    Reply reply = StatusReply(1);
    reply.body["reward_relic_stone"] = amount;
    return reply;
}

Registration adNotify{Registration::Plain{}, std::string(engine::services::kAdNotifyPath), &AdNotify};
Registration canAdView{"/can_ad_view", &Authed<&CanAdView>};
Registration setAdViewReward{"/set_ad_view_reward", &Authed<&SetAdViewReward>};
Registration setAdViewRewardObsidian{"/set_ad_view_reward_obsidian", &Authed<&SetAdViewRewardObsidian>};
Registration setAdViewRewardRelicStone{"/set_ad_view_reward_relic_stone",
                                       &Authed<&SetAdViewRewardRelicStone>};

}  // namespace

Json PlayerAdState(State& state, Account& account) {
    nlohmann::json& r = AdsOf(state, account);
    return Json{{"remain_obsidian_time", CoolLeft(state, r, 0)},
                {"remain_relic_stone_time", CoolLeft(state, r, 3)},
                {"remain_maze_key_time", CoolLeft(state, r, 1)},
                {"remain_mine_key_time", CoolLeft(state, r, 2)},
                {"infinity_key_remain", r["infinity_left"]}};
}

bool TakeSpeedUpView(State& state, Account& account) {
    nlohmann::json& r = AdsOf(state, account);
    nlohmann::json* view = Unused(r, "completions", kSpeedUp, 0);
    if (!view) return false;
    (*view)["used"] = true;
    return true;
}

}  // namespace devserver
