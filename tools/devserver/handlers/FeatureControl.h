#pragma once
// What the feature handler files share: the clock, and the account a control action names.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <string>

#include "Accounts.h"
#include "engine/net/Form.h"

namespace devserver {

inline std::int64_t NowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The account of the form's "player_id", or none.
inline Account* ControlAccount(State& state, const engine::net::FormFields& form) {
    const std::string* text = engine::net::FindField(form, "player_id");
    if (!text) return nullptr;
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), id);
    if (ec != std::errc() || end != text->data() + text->size()) return nullptr;
    return Accounts::Of(state).ById(id);
}

// The refusal of a control action whose "player_id" names no account.
inline Reply NoSuchAccount(const char* action) {
    return Reply::Error(400, std::string(action) + " needs the \"player_id\" of an account");
}

// The feature records that "/get_player" repeats, read from the same place as their own commands.
bool NewUserEventDone(Account& account);  // Events.cpp
Json LabShopItem(Account& account);       // Lab.cpp: the "lab_shop_item" object
Json RelicCollection(Account& account);   // Relics.cpp: the "collection_relic" array

}  // namespace devserver
