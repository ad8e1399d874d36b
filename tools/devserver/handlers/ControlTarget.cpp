#include "ControlTarget.h"

#include <charconv>

namespace devserver {

Account* ControlTarget(State& state, const engine::net::FormFields& form, std::optional<Reply>& refused) {
    Accounts& accounts = Accounts::Of(state);
    if (const std::string* device = engine::net::FindField(form, "device_id"); device && !device->empty())
        return &accounts.ForDevice(*device);
    if (const std::string* id = engine::net::FindField(form, "player_id")) {
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(id->data(), id->data() + id->size(), value);
        if (ec == std::errc() && end == id->data() + id->size())
            if (Account* a = accounts.ById(value)) return a;
        refused = Reply::Error(400, "no account with player_id " + *id);
        return nullptr;
    }
    refused = Reply::Error(400, "needs \"device_id\" or \"player_id\"");
    return nullptr;
}

std::optional<bool> ControlFlag(const engine::net::FormFields& form, const char* name) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    if (*text == "1") return true;
    if (*text == "0") return false;
    return std::nullopt;
}

bool IsBlocked(Account& account) {
    return FeatureRecord(account, "player").value("blocked", false);
}

}  // namespace devserver
