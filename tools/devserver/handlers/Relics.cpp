// The relics: "/get_relics" sends the account's relic slot maximum and relics. A
// new account has the slots every player has (global value 101136) and one relic
// of the first kind (120001) equipped, with one random option; "/get_player"
// lists the kinds of the same record as the collection.
#include <algorithm>

#include "FeatureRecords.h"
#include "TableSources.h"

namespace devserver {

namespace {

constexpr std::int64_t kSlotValue = 101136;

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "relic");
    if (!r.contains("relics")) {
        r["slot_max"] = tables::GlobalValue1(kSlotValue).value_or(1);
        r["relics"] = nlohmann::json::array({{{"id", 1},
                                              {"data_key", 120001},
                                              {"option_grade", 1},
                                              {"reinforce", 0},
                                              {"is_broken", false},
                                              {"option_0", 122001},
                                              {"option_1", 0},
                                              {"option_2", 0},
                                              {"option_3", 0},
                                              {"option_4", 0},
                                              {"option_5", 0},
                                              {"is_equiped", true}}});
    }
    return r;
}

Reply GetRelics(Call&, Account& a) {
    nlohmann::json& r = Record(a);
    Json body = Json::object();
    body["status"] = 1;
    body["relic_slot_max"] = r["slot_max"];
    body["relics"] = r["relics"];
    return Reply::Ok(std::move(body));
}

Registration getRelics{"/get_relics", &Authed<&GetRelics>};

}  // namespace

Json RelicCollection(Account& account) {
    Json keys = Json::array();
    for (const auto& relic : Record(account)["relics"]) {
        const auto key = relic.at("data_key");
        const bool listed =
            std::any_of(keys.begin(), keys.end(), [&](const Json& k) { return k["data_key"] == key; });
        if (!listed) keys.push_back({{"data_key", key}});
    }
    return keys;
}

}  // namespace devserver
