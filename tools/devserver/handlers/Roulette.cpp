// The daily wheel, kept in the account's "roulette" record: the day's spins (cleared at the
// server-day roll), all spins, the time of the next spin and the gift of the last spin
// until it is sent. Times are on the server day's clock, which "server_day" may stop.
//   "/roulette_get_info"   -> "roulette" {id, claim_count, nexttime, total_claim_count,
//       remain_nexttime (seconds; 0 or less: a spin is ready)}
//   "/roulette_claim_gift" -> "claim_data" {roulette_id, item_id, item_count, claim_count,
//       remain_nexttime}: refused (-2) while the wait runs, (-3) after the day's 10 spins.
//       Draws among the `_136_Roulette` rows of the day's spin number by `_weight_total`
//       with the account's generator; the gift waits for "/roulette_get_gift".
//   "/roulette_get_gift" {view_ad "0"}: mails the waiting gift (-4 without one). "1" is
//       refused (-1): a video the server cannot see is no proof.
// A gift left waiting (the window closed before its reward was asked for) is mailed at
// the next state or spin, so no spin is lost. A refusal changes nothing.
// The wait between spins is the setting "devserver.roulette_wait_seconds" (300).
// Control (POST /__control, device_id or player_id): "roulette" [claim_count=N (0..10)]
//   [wait=S (seconds until the next spin, may be negative)].
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "core/BuildSettings.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kDailySpins = 10;
constexpr std::int64_t kDefaultWait = 300;
constexpr std::int64_t kBadRequest = -1;
constexpr std::int64_t kWaiting = -2;
constexpr std::int64_t kNoSpinsLeft = -3;
constexpr std::int64_t kNoGift = -4;

using Refusal = WeaponModel::Refusal;

std::int64_t Now(State& state) {
    return ServerDay(state) * kDay + (kDay - RemainOfServerDay(state));
}

std::int64_t Wait() {
    return BuildSettings::Integer("devserver.roulette_wait_seconds").value_or(kDefaultWait);
}

// The record with every field, its day's count cleared when the server day rolled.
nlohmann::json& Record(State& state, Account& a) {
    nlohmann::json& r = FeatureRecord(a, "roulette");
    for (const char* key : {"claim_count", "total_claim_count", "next_at", "day"})
        if (!r.contains(key) || !r[key].is_number_integer()) r[key] = 0;
    if (!r.contains("gift")) r["gift"] = nullptr;
    const std::int64_t today = ServerDay(state);
    if (r["day"].get<std::int64_t>() != today) {
        r["day"] = today;
        r["claim_count"] = 0;
    }
    return r;
}

Json StateOf(State& state, Account& a, const nlohmann::json& r) {
    const std::int64_t next = r["next_at"].get<std::int64_t>();
    return {{"id", a.playerId},
            {"claim_count", r["claim_count"]},
            {"nexttime", engine::time::ToDateTimeText(engine::time::ToUtc(next))},
            {"total_claim_count", r["total_claim_count"]},
            {"remain_nexttime", next - Now(state)}};
}

// The waiting gift into the mailbox; false when there was none.
bool MailGift(State& state, Account& a, nlohmann::json& r) {
    if (!r["gift"].is_object()) return false;
    const nlohmann::json gift = r["gift"];
    r["gift"] = nullptr;
    AddMail(state, a, "#text=99102524", "#text=99102524",
            {{gift.value("item_id", std::int32_t{0}), gift.value("item_count", std::int64_t{0})}});
    return true;
}

Reply Answer(Json body) {
    body["status"] = 1;
    return Reply::Ok(std::move(body));
}

Reply Refused(const Refusal& refusal) {
    return ModelAnswer(refusal);
}

Reply GetInfo(Call& call, Account& a) {
    nlohmann::json& r = Record(call.state, a);
    MailGift(call.state, a, r);
    Json body = Json::object();
    body["roulette"] = StateOf(call.state, a, r);
    return Answer(std::move(body));
}

Reply ClaimGift(Call& call, Account& a) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    nlohmann::json r = Record(call.state, a);
    const std::int64_t now = Now(call.state);
    const std::int64_t count = r["claim_count"].get<std::int64_t>();
    if (count >= kDailySpins) return Refused({kNoSpinsLeft, "the day's spins are used"});
    if (r["next_at"].get<std::int64_t>() > now)
        return Refused({kWaiting, "the next spin is in " +
                                      std::to_string(r["next_at"].get<std::int64_t>() - now) + " s"});
    std::vector<std::pair<const nlohmann::json*, std::uint64_t>> rows;
    std::uint64_t total = 0;
    for (const auto& row : tables::Rows("_136_Roulette")) {
        const std::int64_t w = tables::Int(row, "_weight_total").value_or(0);
        if (tables::Int(row, "_claim_count") != count || w <= 0) continue;
        rows.emplace_back(&row, static_cast<std::uint64_t>(w));
        total += static_cast<std::uint64_t>(w);
    }
    if (rows.empty()) return Refused({kNoSpinsLeft, "no cell for spin " + std::to_string(count + 1)});
    std::uint64_t roll = model.Draw(total);
    const nlohmann::json* won = rows.back().first;
    for (const auto& [row, w] : rows) {
        if (roll < w) {
            won = row;
            break;
        }
        roll -= w;
    }
    const std::int64_t key = tables::Int(*won, "_key").value_or(0);
    const std::int64_t type = tables::Int(*won, "_type").value_or(0);
    const std::int64_t amount = tables::Int(*won, "_item_count").value_or(0);
    const std::int64_t wait = Wait();

    // Checks passed: the account changes from here.
    model.Store(a);
    nlohmann::json& stored = Record(call.state, a);
    MailGift(call.state, a, stored);
    stored["claim_count"] = count + 1;
    stored["total_claim_count"] = stored["total_claim_count"].get<std::int64_t>() + 1;
    stored["next_at"] = now + wait;
    stored["gift"] = {{"roulette_id", key}, {"item_id", type}, {"item_count", amount}};
    Json body = Json::object();
    body["claim_data"] = {{"roulette_id", key},
                          {"item_id", type},
                          {"item_count", amount},
                          {"claim_count", count + 1},
                          {"remain_nexttime", wait}};
    return Answer(std::move(body));
}

Reply GetGift(Call& call, Account& a) {
    const auto it = call.request.find("view_ad");
    if (it == call.request.end() || !it->is_string() || (*it != "0" && *it != "1"))
        return Refused({kBadRequest, "needs \"view_ad\", \"0\" or \"1\""});
    if (*it == "1") return Refused({kBadRequest, "a reward for a video needs the video's proof"});
    nlohmann::json& r = Record(call.state, a);
    if (!MailGift(call.state, a, r)) return Refused({kNoGift, "no gift waits"});
    return Answer(Json::object());
}

Reply RouletteControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    bool bad = false;
    const auto count = ControlInt(form, "claim_count", bad);
    const auto wait = ControlInt(form, "wait", bad);
    if (bad || (count && (*count < 0 || *count > kDailySpins)))
        return Reply::Error(400, "roulette: claim_count 0 to 10, wait in whole seconds");
    nlohmann::json& r = Record(state, *a);
    if (count) r["claim_count"] = *count;
    if (wait) r["next_at"] = Now(state) + *wait;
    Json body = Json::object();
    body["roulette"] = StateOf(state, *a, r);
    return Answer(std::move(body));
}

Registration getInfo{"/roulette_get_info", &Authed<&GetInfo>};
Registration claimGift{"/roulette_claim_gift", &Authed<&ClaimGift>};
Registration getGift{"/roulette_get_gift", &Authed<&GetGift>};
ControlAction rouletteControl{"roulette", &RouletteControl};

}  // namespace

Json RouletteState(State& state, Account& account) {
    return StateOf(state, account, Record(state, account));
}

}  // namespace devserver
