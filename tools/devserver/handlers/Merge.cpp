// The merges the server decides, drawn from the account's seeded generator:
//   "/merge_last_nor_weapon": two of normal index 8 into Normal_10, or its shine form one
//     time in ten, with the quartz of global value 101054; {"status": 1,
//     "nor_weapon_index": result}. Without two of index 8: {"status": -1, "error"}.
//   "/merge_ego_weapon" {"nor_weapon_index": 9..11}: two of that index into an ego weapon
//     drawn among the ego rows in use by the grade weights of the source (or, for index
//     11 during the account's chance-up event, by the event's shares), with a new id, in
//     the collection, the quartz of 101055 and a god stone for index 11. A success has no
//     "status": {"ego_weapon_key", "ego_id"}. Refusals: {"status": -1} when the two
//     materials are not there, {"status": -2} when this merge cannot be made (an index
//     outside 9..11, nothing to draw, the account full of ego weapons), with "error".
// Both refuse without changing the account.
//
// Control actions (POST /__control):
//   weapon_clock    advance=seconds stops the maker's clock and moves it on; run=1 lets it run
//   set_chance_up   (device_id or player_id) featured=K extra=N five=W six=W, or off=1
#include <charconv>
#include <cmath>
#include <limits>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Quests.h"
#include "State.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

using engine::net::FormFields;

Reply Refused(std::int64_t status, const std::string& why) {
    Reply r = StatusReply(status);
    r.body["error"] = why;
    return r;
}

Reply MergeLastNormal(Call& call, Account& a) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    auto result = model.MergeLastNormal();
    if (!result) return Refused(-1, result.error());
    model.Store(a);
    NoteServerMerge(a);
    Json body = Json::object();
    body["status"] = 1;
    body["nor_weapon_index"] = *result;
    return Reply::Ok(std::move(body));
}

Reply MergeEgo(Call& call, Account& a) {
    auto it = call.request.find("nor_weapon_index");
    if (it == call.request.end() || !it->is_number_integer())
        return Refused(-2, "needs \"nor_weapon_index\" (9 to 11)");
    const std::int64_t index = it->get<std::int64_t>();
    WeaponModel model = WeaponModel::Of(call.state, a);
    EgoMergeRefusal refusal;
    auto made = index >= 0 && index <= std::numeric_limits<std::int32_t>::max()
                    ? model.MergeEgo(static_cast<std::int32_t>(index), refusal)
                    : model.MergeEgo(-1, refusal);
    if (!made) return Refused(refusal.status, refusal.why);
    model.Store(a);
    EndBeginnerMaker(a);
    AddGuildMergePoints(call.state, a, static_cast<std::int32_t>(index));
    Json body = Json::object();
    body["ego_weapon_key"] = made->key;
    body["ego_id"] = made->id;
    return Reply::Ok(std::move(body));
}

std::optional<double> Number(const FormFields& form, const char* name, bool& bad) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

Reply WeaponClock(State& state, const FormFields& form) {
    bool bad = false;
    const auto advance = Number(form, "advance", bad);
    if (engine::net::FindField(form, "run")) {
        state.stoppedClock.reset();
        return StatusReply(1);
    }
    // A day at most per step: enough for any maker, and far inside a double's precision.
    if (bad || !advance || !(*advance >= 0 && *advance <= 86400))
        return Reply::Error(400, "weapon_clock: needs \"advance\" (0 to 86400 seconds) or \"run\"");
    // Stopped on a whole second, so the steps a test adds are exact.
    const double now = state.stoppedClock ? *state.stoppedClock : std::floor(state.MakerNow());
    state.stoppedClock = now + *advance;
    return StatusReply(1);
}

Reply SetChanceUp(State& state, const FormFields& form) {
    const std::string action = "set_chance_up: ";
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    WeaponModel model = WeaponModel::Of(state, *a);
    if (engine::net::FindField(form, "off")) {
        model.SetChanceUp(std::nullopt);
        model.Store(*a);
        return StatusReply(1);
    }
    // Bounds that keep every share and its sum far inside 64 bits.
    constexpr std::int64_t kMost = 1'000'000'000;
    ChanceUp event;
    for (auto [name, out] : {std::pair<const char*, std::int64_t*>{"extra", &event.extra},
                             {"five", &event.five},
                             {"six", &event.six}}) {
        const std::string* text = engine::net::FindField(form, name);
        std::int64_t value = 0;
        if (text) {
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
            if (text->empty() || ec != std::errc() || end != text->data() + text->size() || value < 0 ||
                value > kMost)
                return Reply::Error(400, action + "\"" + name + "\" must be 0 to 1000000000");
        }
        *out = value;
    }
    const std::string* featured = engine::net::FindField(form, "featured");
    std::int32_t key = 0;
    const auto parsed = featured ? std::from_chars(featured->data(), featured->data() + featured->size(), key)
                                 : std::from_chars_result{nullptr, std::errc::invalid_argument};
    if (!featured || featured->empty() || parsed.ec != std::errc() ||
        parsed.ptr != featured->data() + featured->size())
        return Reply::Error(400, action + "needs \"featured\" (a six-star ego key), or \"off\"");
    event.featured = key;
    model.SetChanceUp(event);
    model.Store(*a);
    return StatusReply(1);
}

Registration mergeLast{"/merge_last_nor_weapon", &Authed<&MergeLastNormal>};
Registration mergeEgo{"/merge_ego_weapon", &Authed<&MergeEgo>};
ControlAction weaponClock{"weapon_clock", &WeaponClock};
ControlAction chanceUp{"set_chance_up", &SetChanceUp};

}  // namespace

}  // namespace devserver
