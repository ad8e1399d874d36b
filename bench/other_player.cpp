// Another player's line-up from a rich record: six ego weapons with abilities, 300 relics
// (plain pieces of every slot and set pieces), 150 abilities and 80 skins with a full
// formation, parsed and built (target below 2 ms).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "battle/Status.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "net/ReplyReader.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/RelicManager.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_120_relic.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "weapons/model/WeaponManager.h"

namespace {

// RichRecord puts together one player's record from keys of the loaded tables, and the benchmark
// turns its text into an OtherPlayerInfo in every iteration. The tables must be loaded first,
// because the record cycles through their keys with a modulo by the list size, so the relic,
// ability and skin tables each need at least one row. Loading, initialising and building the text
// happen once, outside the timed loop.
nlohmann::json RichRecord() {
    using Json = nlohmann::json;
    std::vector<int32_t> relicKeys, abilityKeys, skinKeys;
    for (const auto* row : _120_relic::_list()) relicKeys.push_back(row->_key);
    for (const auto* row : _139_ability::_list()) abilityKeys.push_back(row->_key);
    for (const auto* row : _137_Skins::_list()) skinKeys.push_back(row->_key);
    Json record = {{"player_info", {{"player_name", "Rich"}, {"player_level", 180}}},
                   {"collection_reward",
                    {{"level_knight", 9}, {"level_wizard", 9}, {"level_cleric", 9}, {"level_tank", 9}}}};
    Json abilities = Json::array();
    for (int32_t i = 0; i < 150; ++i)  // more entries than rows: the rest name no row and are skipped
        abilities.push_back(
            {{"data_key", i < static_cast<int32_t>(abilityKeys.size()) ? abilityKeys[i] : 139900 + i},
             {"level", 10},
             {"exp", 3}});
    record["abilities"] = abilities;
    const int32_t egos[] = {103101, 103201, 103301, 103401, 103106, 103206};
    Json weapons = Json::array();
    // equip_index runs backwards, so the first weapon sits at 5 and the last at 0, and list order
    // differs from equip order. Weapon i takes ability keys i and i + 6, which gives twelve
    // different rows if the table has that many and wraps round otherwise. consumed_soul comes to
    // 1,800,000,000, multiplied as int64_t.
    for (int32_t i = 0; i < 6; ++i)
        weapons.push_back(
            {{"weapon_key", egos[i]},
             {"id", 1 + i},
             {"reinforce", 15},
             {"gold_level", 800},
             {"soul_level", 300},
             {"consumed_soul", int64_t{300} * 300 * 20000},
             {"skill_level", 20},
             {"equip_index", 5 - i},
             {"is_locked", true},
             {"ability_data_key_1", abilityKeys[static_cast<size_t>(i) % abilityKeys.size()]},
             {"ability_data_key_2", abilityKeys[static_cast<size_t>(i + 6) % abilityKeys.size()]}});
    record["weapons"] = weapons;
    Json relics = Json::array();
    // Going round the key list uses every relic row when there are 300 or fewer and repeats rows
    // after that. Ids 1000 to 1299 stay unique even when two relics share a data_key, and
    // reinforce cycles through 0 to 10.
    for (int32_t i = 0; i < 300; ++i)
        relics.push_back({{"data_key", relicKeys[static_cast<size_t>(i) % relicKeys.size()]},
                          {"id", 1000 + i},
                          {"option_grade", 3},
                          {"reinforce", i % 11},
                          {"is_broken", false}});
    record["relics"] = relics;
    Json skins = Json::array();
    // skin_id names the owned skin, 500 to 579, while item_id names its table row and may repeat;
    // skin_level cycles through 1 to 10.
    for (int32_t i = 0; i < 80; ++i)
        skins.push_back({{"skin_id", 500 + i},
                         {"item_id", skinKeys[static_cast<size_t>(i) % skinKeys.size()]},
                         {"skin_level", 1 + i % 10}});
    record["skins"] = skins;
    // Refers to skins by skin_id: 505 to 510 are the entries made at i = 5 to 10. Changing the ids
    // or the count above must keep these six in the list.
    record["skin_formation"] = {{"id", 1},
                                {"slot1_skin_id", 505},
                                {"slot2_skin_id", 506},
                                {"slot3_skin_id", 507},
                                {"slot4_skin_id", 508},
                                {"slot5_skin_id", 509},
                                {"slot6_skin_id", 510}};
    return record;
}

void BM_OtherPlayerBuild_RichRecord(benchmark::State& state) {
    engine::world::Reset();
    engine::log::SetConsoleLevel(engine::log::Level::Exception);
    // Must return here: with empty key lists the modulo in RichRecord would divide by zero.
    if (!TableManager::LoadBoot().ok()) {
        state.SkipWithError(TableManager::LoadFailure().c_str());
        return;
    }
    Status::GetStatics();
    GameData::Instance().Init(true);
    WeaponManager::Initialize();
    WeaponAbilityManager::Initialize();
    RelicManager::Initialize();
    // Serialised once, so the loop pays for parsing the text but not for writing it.
    const std::string body = RichRecord().dump();
    for (auto _ : state) {
        // Built and destroyed within the iteration, so the figure includes the parse, the
        // construction and the clean-up, and nothing carries over to the next round.
        const OtherPlayerInfo snapshot(ReplyReader::Parse(body, "player"), ECampType::PVPEnemy, 0);
        // Asking for the team's power uses the finished line-up, so the work cannot be dropped as
        // unused.
        benchmark::DoNotOptimize(snapshot.GetTeamAttPower());
    }
}
BENCHMARK(BM_OtherPlayerBuild_RichRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
