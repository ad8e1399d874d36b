// The weapons: "/get_weapon" sends the account's normal weapons (a count per normal
// index), its ego weapons with their slots and abilities, and the normal weapons in
// slots. A new account starts with a few normal weapons on the board and the ego
// weapon of its collection (103101) in slot 0 with its first ability (139001).
// A success carries no "status": the client reads one as a failure.
#include "Accounts.h"

namespace devserver {

namespace {

constexpr int kNormalCount = 12;
constexpr int kSlots = 6;

void StartWeapons(nlohmann::json& w) {
    nlohmann::json normal = nlohmann::json::array();
    for (int i = 0; i < kNormalCount; ++i) normal.push_back(i == 0 ? 2 : i == 1 ? 1 : 0);
    w["normal"] = std::move(normal);
    w["ego"] = nlohmann::json::array({{{"weapon_key", 103101},
                                       {"id", 1},
                                       {"reinforce", 0},
                                       {"gold_level", 1},
                                       {"soul_level", 0},
                                       {"consumed_soul", 0},
                                       {"skill_level", 1},
                                       {"equip_index", 0},
                                       {"is_locked", false},
                                       {"ability_data_key_1", 139001},
                                       {"ability_data_key_2", 0}}});
    nlohmann::json equip = nlohmann::json::array();
    for (int i = 0; i < kSlots; ++i) equip.push_back({{"is_equip", false}, {"equip", 0}});
    w["equip"] = std::move(equip);
}

// The keys of normal index i in "normal_weapons".
std::string NormalKey(int i) {
    return i < 10 ? "weapon_" + std::to_string(i) : i == 10 ? "weapon_9_shine" : "weapon_9_god";
}

Reply GetWeapon(Call&, Account& a) {
    nlohmann::json& w = FeatureRecord(a, "weapon");
    if (!w.contains("normal")) StartWeapons(w);
    Json normal = Json::object();
    for (int i = 0; i < kNormalCount; ++i) normal[NormalKey(i)] = w["normal"].at(static_cast<size_t>(i));
    Json equip = Json::object();
    for (int i = 0; i < kSlots; ++i) {
        const auto& slot = w["equip"].at(static_cast<size_t>(i));
        equip["is_equip_" + std::to_string(i)] = slot.at("is_equip");
        equip["equip_" + std::to_string(i)] = slot.at("equip");
    }
    Json body = Json::object();
    body["normal_weapons"] = std::move(normal);
    body["ego_weapons"] = {{"array", w["ego"]}};
    body["weapon_equip"] = std::move(equip);
    return Reply::Ok(std::move(body));
}

Registration getWeapon{"/get_weapon", &Authed<&GetWeapon>};

}  // namespace

}  // namespace devserver
