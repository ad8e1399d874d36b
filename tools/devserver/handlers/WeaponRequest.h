#pragma once
// What the weapon model's commands share: the request's whole-number fields, and a change
// made on a copy of the model that is stored only when every check passed.
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "Accounts.h"
#include "WeaponModel.h"

namespace devserver {

// A whole number that fits 64 bits; none for anything else.
inline std::optional<std::int64_t> WholeNumber(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return value.get<std::int64_t>();
}

// The request's whole-number field; none when absent or not one.
inline std::optional<std::int64_t> RequestInt(const Json& request, const char* name) {
    auto it = request.find(name);
    return it == request.end() ? std::nullopt : WholeNumber(*it);
}

// {"status": 1}, or the refusal's status with its "error".
inline Reply ModelAnswer(const std::optional<WeaponModel::Refusal>& refused) {
    if (!refused) return StatusReply(1);
    Reply r = StatusReply(refused->status);
    r.body["error"] = refused->why;
    return r;
}

// Runs `change` on the account's model and stores it only when nothing was refused;
// `fill` then adds what a success answers with to the reply's body.
template <class F, class Fill>
Reply OnWeaponModel(Call& call, Account& a, F&& change, Fill&& fill) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::optional<WeaponModel::Refusal> refused = change(model);
    if (!refused) model.Store(a);
    Reply reply = ModelAnswer(refused);
    if (!refused) fill(model, reply.body);
    return reply;
}

template <class F>
Reply OnWeaponModel(Call& call, Account& a, F&& change) {
    return OnWeaponModel(call, a, std::forward<F>(change), [](const WeaponModel&, Json&) {});
}

// Runs `change` on copies of the model and of one of the account's feature records, with a
// body that starts as {"status": 1}, and stores both only when nothing was refused.
template <class F>
Reply OnModelAndRecord(Call& call, Account& a, nlohmann::json& record, F&& change) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    nlohmann::json copy = record;
    Json body = Json::object();
    body["status"] = 1;
    if (const std::optional<WeaponModel::Refusal> refused = change(model, copy, body))
        return ModelAnswer(refused);
    model.Store(a);
    record = std::move(copy);
    return Reply::Ok(std::move(body));
}

}  // namespace devserver
