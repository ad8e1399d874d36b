#include "state/PlayerDownload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "ads/ADManagerWrapper.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "modes/infinity/InfinityData.h"
#include "modes/mine/MineData.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/RelicData.h"
#include "relics/WeaponAbilityData.h"
#include "state/GameData.h"
#include "state/GameDataTables.h"
#include "tables/DBGlobalValues.h"
#include "tutorial/TutorialData.h"
#include "weapons/model/WeaponData.h"

namespace PlayerDownload {

namespace {

using Json = engine::json::Json;
using engine::time::DateTime;

class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) {
    throw Malformed("/get_player: " + what);
}

const Json* Find(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

int64_t ToLong(const Json& v, const char* key, int64_t min, int64_t max) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) Fail(std::string("\"") + key + "\" is out of range");
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < min || i > max) Fail(std::string("\"") + key + "\" is out of range");
        return i;
    }
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        if (!std::isfinite(d) || d < static_cast<double>(min) || d > static_cast<double>(max))
            Fail(std::string("\"") + key + "\" is out of range");
        return static_cast<int64_t>(d);
    }
    Fail(std::string("\"") + key + "\" is not a number");
}

// Readers of a member inside an object: missing reads as 0, false, "" or the
// minimum date; a value of another kind refuses the reply.
int32_t Int(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v ? static_cast<int32_t>(
                   ToLong(*v, key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
             : 0;
}
int64_t Long(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v ? ToLong(*v, key, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()) : 0;
}
double Number(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    if (!v || v->is_null()) return 0;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    Fail(std::string("\"") + key + "\" is not a number");
}
float Float(const Json& o, const char* key) {
    return static_cast<float>(Number(o, key));
}
bool Bool(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    if (!v || v->is_null()) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    Fail(std::string("\"") + key + "\" is not a flag");
}
std::string Text(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    if (!v || v->is_null()) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number() || v->is_boolean()) return v->dump();
    Fail(std::string("\"") + key + "\" is not text");
}
DateTime Date(const Json& o, const char* key) {
    const std::string text = Text(o, key);
    if (text.empty()) return DateTime{1, 1, 1, 0, 0, 0};
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        auto d = engine::time::Parse(text.substr(0, 19), pattern);
        if (d) return *d;
    }
    Fail(std::string("\"") + key + "\" is not a date");
}

const Json& Object(const Json& reply, const char* key) {
    const Json* v = Find(reply, key);
    if (!v) Fail(std::string("missing \"") + key + "\"");
    if (!v->is_object()) Fail(std::string("\"") + key + "\" is not an object");
    return *v;
}
const Json& Array(const Json& reply, const char* key) {
    const Json* v = Find(reply, key);
    if (!v) Fail(std::string("missing \"") + key + "\"");
    if (!v->is_array()) Fail(std::string("\"") + key + "\" is not a list");
    return *v;
}
// The items of a list, each an object.
const Json& Items(const Json& list, const char* key) {
    for (const auto& item : list)
        if (!item.is_object()) Fail(std::string("an item of \"") + key + "\" is not an object");
    return list;
}

struct LevelItem {
    int32_t key = 0, level = 0;
};
std::vector<LevelItem> Levels(const Json& reply, const char* key) {
    std::vector<LevelItem> out;
    for (const auto& item : Items(Array(reply, key), key))
        out.push_back({Int(item, "data_table_id"), Int(item, "current_level")});
    return out;
}

SkinData ReadSkin(const Json& o) {
    SkinData s;
    s.skin_id = Int(o, "skin_id");
    s.player_id = Int(o, "player_id");
    s.item_id = Int(o, "item_id");
    s.skin_level = Int(o, "skin_level");
    s.skin_exp = Int(o, "skin_exp");
    s.earned = Int(o, "earned");
    s.is_new = Bool(o, "is_new");
    return s;
}

KnockoutStagePlayer ReadKnockoutPlayer(const Json& o) {
    KnockoutStagePlayer p;
    p.id = Int(o, "id");
    p.player_id = Int(o, "player_id");
    p.stage = Int(o, "stage");
    p.entry_no = Int(o, "entry_no");
    p.entry_id = Int(o, "entry_id");
    p.entry_level = Int(o, "entry_level");
    p.entry_name = Text(o, "entry_name");
    p.winner = Int(o, "winner");
    p.played = Int(o, "played");
    p.entry_history64 = Int(o, "entry_history64");
    p.entry_history32 = Int(o, "entry_history32");
    p.entry_history16 = Int(o, "entry_history16");
    p.entry_history8 = Int(o, "entry_history8");
    p.entry_history4 = Int(o, "entry_history4");
    p.entry_history2 = Int(o, "entry_history2");
    return p;
}

// Everything the handler applies, converted and checked before any of it is.
struct Record {
    std::vector<DBGlobalValue> globals;
    std::vector<EventInfo> events;
    Json tutorial, contentsLock, contentsLockReward, missions, missionHard, infinity, labShop, ability,
        exhibition, exhibitionSlot;
    bool graduation = false, graduationHard = false;
    bool blocked = false;
    int32_t playerId = 0;
    std::string name;
    bool isFan = false, isReview = false, isTerm = false;
    std::array<double, 7> pensions{};
    std::vector<ShopLimited> limited;
    double adObsidian = 0, adRelicStone = 0, adMazeKey = 0, adMineKey = 0;
    int32_t adInfinityCount = 0;
    std::vector<PurchaseInfo> purchases;
    double remainDay = 0, remainWeek = 0;
    double autoMerge = 0, makeSpeed = 0, autoGold = 0, autoTreasure = 0, gameSpeed = 0;
    bool noAds = false;
    int32_t rebirth = 0, stageCur = 0, stageBest = 0, nextBest = 0, nextAccum = 0;
    int64_t stageAccum = 0;
    std::array<bool, 6> slotOpen{};
    std::array<int64_t, 25> assets{};
    bool takenStageReward = false, takenMineReward = false;
    std::vector<LevelItem> labGem, labObsidian, shopLevels;
    std::vector<int32_t> collectionEgo, collectionRelic;
    std::array<int32_t, 4> collectionLevels{};
    int32_t makerStock = 0, makerPassed = 0;
    double makerTime = 0;
    struct EgoRow {
        int32_t id;
        bool use, isNew;
    };
    std::vector<EgoRow> egoRows;
    struct AbilityRow {
        int32_t id;
        bool use;
        int32_t chances[4];
    };
    std::vector<AbilityRow> abilityRows;
    std::vector<GlobalValueOverride> globalRows;
    struct PackageRow {
        game_tables::EPackageStore store;
        int32_t id, name, order;
    };
    std::vector<PackageRow> packageRows;
    std::optional<std::vector<SkinData>> skins;
    std::optional<PlayerSkinInfo> skinInfo;
    std::optional<SkinFormation> formation;
    std::optional<RouletteData> roulette;
    std::optional<std::vector<ShopPromotion>> promotions;
    std::optional<KnockoutStageInformation> knockoutInfo;
    std::optional<std::vector<KnockoutStagePlayer>> knockoutPlayers;
    std::optional<KnockoutStageRank> knockoutRank;
    std::optional<bool> newUserDone;
};

constexpr const char* kAssetKeys[25] = {"gem",
                                        "obsidian",
                                        "quartz",
                                        "gold",
                                        "soul",
                                        "droped_soul",
                                        "total_soul",
                                        "relic_stone",
                                        "weapon_stone_1",
                                        "weapon_stone_2",
                                        "soul_stone_5star",
                                        "soul_stone_6star",
                                        "god_shard",
                                        "ego_piece",
                                        "relic_point",
                                        "maze_point",
                                        "honor_point",
                                        "infinity_stone",
                                        "infinity_marble",
                                        "relic_piece_magic",
                                        "relic_piece_rare",
                                        "relic_piece_unique",
                                        "relic_piece_legend",
                                        "relic_piece_set",
                                        "relic_piece_set_honor"};
constexpr const char* kPensionKeys[7] = {"remain_pakage_18", "remain_pakage_19", "remain_pakage_20",
                                         "remain_pakage_39", "remain_pakage_40", "remain_pakage_69",
                                         "remain_pakage_70"};

Record Read(const Json& reply, const std::vector<SkinData>& ownedSkins) {
    Record r;
    std::set<int32_t> ids;
    for (const auto& item : Items(Array(reply, "tb_db_global"), "tb_db_global")) {
        DBGlobalValue v;
        v._id = Int(item, "id");
        v._value_1 = Long(item, "value_1");
        if (!ids.insert(v._id).second) Fail("global value " + std::to_string(v._id) + " is repeated");
        r.globals.push_back(v);
    }
    for (const auto& item : Items(Array(reply, "tb_event"), "tb_event")) {
        EventInfo e;
        e._id = Int(item, "id");
        e._type = static_cast<EEventType>(Int(item, "type"));
        e._begin = Date(item, "begin");
        e._end = Date(item, "end");
        e._param_1 = Long(item, "param_1");
        e._param_2 = Long(item, "param_2");
        e._param_3 = Long(item, "param_3");
        e._param_4 = Long(item, "param_4");
        e._param_float_1 = Float(item, "param_float_1");
        e._param_float_2 = Float(item, "param_float_2");
        e._passedTime = Int(item, "passed_time");
        e._remainTime = Int(item, "remain_time");
        r.events.push_back(e);
    }
    const Json& player = Object(reply, "player");
    const Json& etc = Object(reply, "player_etc");
    r.tutorial = Object(reply, "player_tutorial");
    const Json& ad = Object(reply, "player_ad");
    const Json& stage = Object(reply, "stage");
    const Json& slots = Object(reply, "weapon_slot");
    const Json& ranking = Object(reply, "ranking_reward");
    const Json& asset = Object(reply, "asset");
    const Json& pension = Object(reply, "pension");
    const Json& collectionReward = Object(reply, "collection_reward");
    r.graduation = Bool(Object(reply, "mission_graduation"), "is_done");
    r.graduationHard = Bool(Object(reply, "mission_hard_graduation"), "is_done");
    r.infinity = Object(reply, "infinity");
    const Json& collectionEgo = Items(Array(reply, "collection_ego"), "collection_ego");
    const Json& collectionRelic = Items(Array(reply, "collection_relic"), "collection_relic");
    const Json& inapp = Items(Array(reply, "inapp"), "inapp");
    const Json& limited = Items(Array(reply, "pakage_limited"), "pakage_limited");
    r.contentsLock = Items(Array(reply, "contents_lock"), "contents_lock");
    r.contentsLockReward = Items(Array(reply, "contents_lock_reward"), "contents_lock_reward");
    r.missions = Items(Array(reply, "missions"), "missions");
    r.missionHard = Items(Array(reply, "mission_hard"), "mission_hard");
    const Json& globalRows = Items(Array(reply, "tb_global_data"), "tb_global_data");
    const Json& aos = Items(Array(reply, "tb_data_shop_package_aos"), "tb_data_shop_package_aos");
    const Json& ios = Items(Array(reply, "tb_data_shop_package_ios"), "tb_data_shop_package_ios");
    const Json& one = Items(Array(reply, "tb_data_shop_package_one"), "tb_data_shop_package_one");
    const Json& egoRows = Items(Array(reply, "tb_data_weapon_ego"), "tb_data_weapon_ego");
    const Json& abilityRows = Items(Array(reply, "tb_data_ability"), "tb_data_ability");
    r.ability = Items(Array(reply, "ability"), "ability");
    r.labGem = Levels(reply, "lab_level_gem");
    r.labObsidian = Levels(reply, "lab_level_obsidian");
    r.labShop = Object(reply, "lab_shop_item");
    r.shopLevels = Levels(reply, "shop_functionality_level");
    r.exhibition = Items(Array(reply, "exhibition"), "exhibition");
    r.exhibitionSlot = Items(Array(reply, "exhibition_slot"), "exhibition_slot");
    const Json& sync = Object(reply, "sync_info");

    // The contents the features read themselves, converted here once so that a bad
    // value refuses the reply before anything changes.
    for (const char* k : {"main", "ego", "exhibition", "mine", "maze", "relic"}) Int(r.tutorial, k);
    for (const auto& i : r.contentsLock) Int(i, "contents_id"), Bool(i, "is_lock");
    for (const auto& i : r.contentsLockReward) Int(i, "contents_id"), Bool(i, "is_take");
    for (const auto& i : r.missions) Int(i, "mission_id"), Bool(i, "is_complete"), Bool(i, "is_take_reward");
    for (const auto& i : r.missionHard) Int(i, "mission_id"), Int(i, "progress"), Bool(i, "is_take_reward");
    for (const char* k : {"ticket", "ticket_extra", "ticket_max", "help_remain", "is_chance_up", "stage_day",
                          "stage_best", "take_day_mission", "cur_day"})
        Int(r.infinity, k);
    for (const auto& i : r.ability) Int(i, "data_key"), Int(i, "level"), Int(i, "exp");
    for (const auto& i : r.exhibition) Int(i, "data_key"), Bool(i, "is_discover");
    for (const auto& i : r.exhibitionSlot)
        Int(i, "data_key"), Int(i, "slot_index"), Int(i, "weapon_data_key"), Bool(i, "is_taken"),
            Bool(i, "is_lock"), Number(i, "remain");
    if (const Json* remain = Find(r.labShop, "remain_time"); remain && !remain->is_null()) {
        Number(r.labShop, "remain_time");
        for (int i = 0; i < 50; ++i) {
            const std::string key = "item_" + std::to_string(i);
            if (Int(r.labShop, key.c_str()) == 0) break;
            Int(r.labShop, (key + "_remain").c_str());
        }
    }

    r.blocked = Bool(player, "blocked");
    r.playerId = Int(player, "id");
    r.name = Text(player, "player_name");
    r.isFan = Bool(player, "is_fan");
    r.isReview = Bool(player, "is_review");
    r.isTerm = Bool(player, "is_term");
    for (size_t i = 0; i < 7; ++i) r.pensions[i] = Int(pension, kPensionKeys[i]);
    for (const auto& item : limited)
        r.limited.push_back({Text(item, "product_id"), static_cast<double>(Int(item, "begin_time")),
                             static_cast<double>(Int(item, "remain_time"))});
    r.adObsidian = Int(ad, "remain_obsidian_time");
    r.adRelicStone = Int(ad, "remain_relic_stone_time");
    r.adMazeKey = Int(ad, "remain_maze_key_time");
    r.adMineKey = Int(ad, "remain_mine_key_time");
    r.adInfinityCount = Int(ad, "infinity_key_remain");
    for (const auto& item : inapp) r.purchases.push_back({Text(item, "product_id"), Int(item, "buy_count")});
    r.remainDay = Int(etc, "remain_day_time");
    r.remainWeek = Int(etc, "remain_week_time");
    r.autoMerge = Float(etc, "auto_merge_time");
    r.makeSpeed = Float(etc, "make_speed_up_time");
    r.autoGold = Float(etc, "remain_auto_gold_lv_up_time");
    r.autoTreasure = Float(etc, "remain_auto_tresure_get_time");
    r.gameSpeed = Int(etc, "remain_game_speed_up_time");
    r.noAds = Bool(etc, "is_no_ads");
    r.rebirth = Int(stage, "rebirth_count");
    r.stageCur = Int(stage, "stage_current");
    r.stageBest = Int(stage, "stage_best");
    r.stageAccum = Long(stage, "stage_accum");
    r.nextBest = Int(stage, "next_best_stage_reward_id");
    r.nextAccum = Int(stage, "next_accum_stage_reward_id");
    for (size_t i = 1; i < r.slotOpen.size(); ++i)
        r.slotOpen[i] = Bool(slots, ("weapon_slot_" + std::to_string(i)).c_str());
    for (size_t i = 0; i < 25; ++i) r.assets[i] = Long(asset, kAssetKeys[i]);
    r.assets[0] = engine::num::WrapAdd(r.assets[0], Long(asset, "gem_cash"));
    r.takenStageReward = Bool(ranking, "is_take_stage_reward");
    r.takenMineReward = Bool(ranking, "is_take_mine_reward");
    for (const auto& item : collectionEgo) r.collectionEgo.push_back(Int(item, "data_key"));
    for (const auto& item : collectionRelic) r.collectionRelic.push_back(Int(item, "data_key"));
    const char* levelKeys[4] = {"level_knight", "level_wizard", "level_cleric", "level_tank"};
    for (size_t i = 0; i < 4; ++i) r.collectionLevels[i] = Int(collectionReward, levelKeys[i]);
    r.makerStock = Int(sync, "nor_weapon_create_cur");
    r.makerTime = Float(sync, "nor_weapon_time_cur");
    r.makerPassed = Int(sync, "passed_sync_time");
    for (const auto& item : egoRows)
        r.egoRows.push_back({Int(item, "id"), Bool(item, "use"), Bool(item, "new")});
    for (const auto& item : abilityRows)
        r.abilityRows.push_back({Int(item, "id"),
                                 Bool(item, "use"),
                                 {Int(item, "chance_normal"), Int(item, "chance_normal_total"),
                                  Int(item, "chance_magic"), Int(item, "chance_magic_total")}});
    for (const auto& item : globalRows) r.globalRows.push_back({Int(item, "id"), Long(item, "value1")});
    using game_tables::EPackageStore;
    for (auto [list, store] : {std::pair{&aos, EPackageStore::AOS}, std::pair{&ios, EPackageStore::iOS},
                               std::pair{&one, EPackageStore::ONE}})
        for (const auto& item : *list)
            r.packageRows.push_back({store, Int(item, "id"), Int(item, "name"), Int(item, "order")});

    // Optional records: absent or null leaves the account's own.
    auto optionalObject = [&](const char* key) -> const Json* {
        const Json* v = Find(reply, key);
        if (!v || v->is_null()) return nullptr;
        if (!v->is_object()) Fail(std::string("\"") + key + "\" is not an object");
        return v;
    };
    auto optionalList = [&](const char* key) -> const Json* {
        const Json* v = Find(reply, key);
        if (!v || v->is_null()) return nullptr;
        if (!v->is_array()) Fail(std::string("\"") + key + "\" is not a list");
        return &Items(*v, key);
    };
    if (const Json* list = optionalList("myskins")) {
        r.skins.emplace();
        for (const auto& item : *list) r.skins->push_back(ReadSkin(item));
    }
    if (const Json* o = optionalObject("skin_info"))
        r.skinInfo = PlayerSkinInfo{Int(*o, "id"), Int(*o, "free_skin_ticket"), Int(*o, "count_free_gotcha"),
                                    Int(*o, "count_gem_gotcha")};
    if (const Json* o = optionalObject("myskinformation")) {
        SkinFormation f;
        f.id = Int(*o, "id");
        f.slot1_skin_id = Int(*o, "slot1_skin_id");
        f.slot2_skin_id = Int(*o, "slot2_skin_id");
        f.slot3_skin_id = Int(*o, "slot3_skin_id");
        f.slot4_skin_id = Int(*o, "slot4_skin_id");
        f.slot5_skin_id = Int(*o, "slot5_skin_id");
        f.slot6_skin_id = Int(*o, "slot6_skin_id");
        f.Deduplication();
        r.formation = f;
    }
    if (const Json* o = optionalObject("roulette")) {
        RouletteData d;
        d.id = Int(*o, "id");
        d.claim_count = Int(*o, "claim_count");
        d.nexttime = Date(*o, "nexttime");
        d.total_claim_count = Int(*o, "total_claim_count");
        d.remain_nexttime = Number(*o, "remain_nexttime");
        r.roulette = d;
    }
    if (const Json* list = optionalList("tb_shop_promotion")) {
        r.promotions.emplace();
        for (const auto& item : *list)
            r.promotions->push_back({Text(item, "product_id"), static_cast<double>(Int(item, "passed_time")),
                                     static_cast<double>(Int(item, "remain_time")), Date(item, "begin"),
                                     Date(item, "end")});
    }
    if (const Json* o = optionalObject("knockoutstageinfo")) {
        KnockoutStageInformation k;
        k.id = Int(*o, "id");
        k.ticket = Int(*o, "ticket");
        k.play_count = Int(*o, "play_count");
        k.win_count = Int(*o, "win_count");
        k.join_date = Date(*o, "join_date");
        k.game_state = Int(*o, "game_state");
        k.current_stage = Int(*o, "current_stage");
        k.lose_count = Int(*o, "lose_count");
        k.use_retry_gem = Int(*o, "use_retry_gem");
        k.current_score = Int(*o, "current_score");
        k.total_score = Int(*o, "total_score");
        k.remain_buying_ticket = Int(*o, "remain_buying_ticket");
        k.begin_game = Int(*o, "begin_game");
        r.knockoutInfo = k;
    }
    if (const Json* list = optionalList("knockoutstages")) {
        r.knockoutPlayers.emplace();
        for (const auto& item : *list) r.knockoutPlayers->push_back(ReadKnockoutPlayer(item));
    }
    if (const Json* o = optionalObject("knockoutstagerank")) {
        KnockoutStageRank k;
        k.rank = Int(*o, "rank");
        k.player_id = Int(*o, "player_id");
        k.player_level = Int(*o, "player_level");
        k.player_name = Text(*o, "player_name");
        k.score = Int(*o, "score");
        k.rank_max = Int(*o, "rank_max");
        k.guild_name = Text(*o, "guild_name");
        k.play_count = Int(*o, "play_count");
        k.win_count = Int(*o, "win_count");
        r.knockoutRank = k;
    }
    if (Find(reply, "is_event_newuser_done")) r.newUserDone = Bool(reply, "is_event_newuser_done");

    // Every formation slot must name exactly one owned skin.
    const SkinFormation* formation = r.formation ? &*r.formation : nullptr;
    const auto& skins = r.skins ? *r.skins : ownedSkins;
    if (formation) {
        for (int32_t id : formation->GetIds()) {
            if (id == 0) continue;
            const auto n = std::count_if(skins.begin(), skins.end(),
                                         [id](const SkinData& s) { return s.skin_id == id; });
            if (n != 1)
                Fail("formation skin " + std::to_string(id) + " is owned " + std::to_string(n) + " times");
        }
    }
    return r;
}

void ApplyRecord(Record& r, const Callback& callback) {
    GameData& game = GameData::Instance();
    auto refill = DBGlobalValues::Refill(r.globals);
    if (!refill) engine::log::Error(refill.error());
    game._events = std::move(r.events);
    game.pTutorialData().Init(r.tutorial);
    game.pContentsLockData().Init(r.contentsLock, r.contentsLockReward);
    game.pMissionData().Init(r.missions, r.missionHard, r.graduation, r.graduationHard);

    game.SetPlayerID(r.playerId);
    game.SetPlayerName(r.name);
    game.SetIsFan(r.isFan);
    game.pIsReview(r.isReview);
    game.pIsAgreeTerms(r.isTerm);
    game.pPension_pakage18(std::max(0.0, r.pensions[0]));
    game.pPension_pakage19(std::max(0.0, r.pensions[1]));
    game.pPension_pakage20(std::max(0.0, r.pensions[2]));
    game.pPension_pakage39(std::max(0.0, r.pensions[3]));
    game.pPension_pakage40(std::max(0.0, r.pensions[4]));
    game.pPension_pakage69(std::max(0.0, r.pensions[5]));
    game.pPension_pakage70(std::max(0.0, r.pensions[6]));
    game.pShopLimited() = std::move(r.limited);
    game.SetADRewardRemainTime_Obsidian(r.adObsidian);
    game.SetADRewardRemainTime_RelicStone(r.adRelicStone);
    game.SetADRewardRemainTime_MazeKey(r.adMazeKey);
    game.SetADRewardRemainTime_MineKey(r.adMineKey);
    game.SetADRewardRemainCount_InfinityKey(r.adInfinityCount);
    game.pPurchaseInfos() = std::move(r.purchases);
    game.pRemainTimeOfToday(r.remainDay);
    game.pRemainTimeOfWeek(r.remainWeek);
    game.SetADRewardRemainTime_InfinityKey(r.remainDay + 60.0);

    auto& boosts = game.pAbilityData();
    boosts.SetAutoMergeRemainTime(r.autoMerge);
    boosts.SetMakeSpeed2XRemainTime(r.makeSpeed);
    boosts.SetAutoGoldLvUpRemainTime(std::max(0.0, r.autoGold));
    boosts.SetAutoTresureGetRemainTime(std::max(0.0, r.autoTreasure));
    boosts.SetAutoMergeSyncTime(boosts.GetAutoMergeRemainTime());
    boosts.SetMakeSpeed2XSyncTime(boosts.GetMakeSpeed2XRemainTime());
    if (boosts.GetAutoGoldLvUpRemainTime() <= 0) boosts.SetIsAutoGoldLvUp(false);
    boosts.SetGameSpeedUpRemainTime(r.gameSpeed > 0 ? r.gameSpeed : 0);
    game.SetIsNoads(r.noAds);
    if (r.noAds) ADManagerWrapper::ShowBanner(false);

    game.SetRebirthCount(r.rebirth);
    game.SetStageCur(r.stageCur);
    game.SetStageBest(r.stageBest);
    game.SetStageAccum(r.stageAccum);
    game.RefreshAccountLevel();
    game.pNextBestStageRewardID(r.nextBest);
    game.pNextAccumStageRewardID(r.nextAccum);
    auto& locks = game.pWeaponData().pIsEquipLocks();
    for (size_t i = 1; i < locks.size(); ++i) locks[i] = !r.slotOpen[i];

    const auto& a = r.assets;
    game.SetGem(a[0]);
    game.SetObsidian(a[1]);
    game.SetQuartz(a[2]);
    game.SetGold(a[3]);
    game.SetSoul(a[4]);
    game.SetDropedSoul(a[5]);
    game.SetTotalSoul(a[6]);
    game.SetRelicStone(a[7]);
    game.SetWeaponStone_1(a[8]);
    game.SetWeaponStone_2(a[9]);
    game.SetSoulStone_5Grade(a[10]);
    game.SetSoulStone_6Grade(a[11]);
    game.SetGodStone(a[12]);
    game.SetEgoPiece(a[13]);
    game.SetRelicPoint(a[14]);
    game.SetMazePoint(a[15]);
    game.SetHonorPoint(a[16]);
    game.SetInfinityStone(a[17]);
    game.SetInfinityMarble(a[18]);
    game.SetRelicPiece_Magic(a[19]);
    game.SetRelicPiece_Rare(a[20]);
    game.SetRelicPiece_Unique(a[21]);
    game.SetRelicPiece_Legend(a[22]);
    game.SetRelicPiece_Set(a[23]);
    game.SetRelicPiece_Set_Honor(a[24]);

    game.pIsTakenStageRankingReward(r.takenStageReward);
    game.pMineData().pIsTakenRankingReward(r.takenMineReward);
    game.pIsAskTakenRankingReward(game.pRemainTimeOfToday() > 600);
    game.pIsRecvTakenRankingReward(game.pRemainTimeOfToday() > 600);
    game.pIsForceRefreshGuild(game.pRemainTimeOfToday() > 3700);
    if (game.pTresureBoxStage() > game.GetStageCur()) game.pTresureBoxStage(game.GetStageCur());

    for (const auto& item : r.labGem)
        for (int32_t i = 0; i < item.level; ++i) boosts.AddLabItemLevel(EAssetType::Gem, item.key);
    for (const auto& item : r.labObsidian)
        for (int32_t i = 0; i < item.level; ++i) boosts.AddLabItemLevel(EAssetType::Obsidian, item.key);
    boosts.RefreshLabShopProducts(r.labShop);
    for (const auto& item : r.shopLevels)
        for (int32_t i = 0; i < item.level; ++i) boosts.AddShopItemLevel(item.key);
    game.pExhibitionData().Refresh(r.exhibition, r.exhibitionSlot);
    game.pInfinityData().Init(r.infinity, game.pRemainTimeOfToday());

    auto& weapons = game.pWeaponData();
    weapons.pDicCollection().clear();
    for (int32_t key : r.collectionEgo)
        if (!weapons.pDicCollection().emplace(key, true).second)
            engine::log::Info("collection overlaped, key = " + std::to_string(key));
    using Table_Enums::EJobType;
    const EJobType jobs[4] = {EJobType::Knight, EJobType::Wizard, EJobType::Cleric, EJobType::Tank};
    for (size_t i = 0; i < 4; ++i) weapons.pDicCollectionLevel()[jobs[i]] = r.collectionLevels[i];
    game.pRelicData().pDicCollection().clear();
    for (int32_t key : r.collectionRelic) game.pRelicData().pDicCollection().emplace(key, true);

    if (!game.pIsLoaded()) {
        int32_t stock = std::max(0, r.makerStock);
        double time = std::max(0.0, r.makerTime);
        stock = std::min(stock, weapons.GetNormalCreateMax());
        time = std::min(time, weapons.GetNormalTimeMax());
        weapons.SetNormalCreateCur(stock);
        weapons.SetNormalTimeCur(time + r.makerPassed);
    }
    weapons.CatchUpMaker();

    for (const auto& row : r.egoRows) game_tables::EgoWeaponOverride(row.id, row.use, row.isNew);
    for (const auto& row : r.abilityRows) game_tables::AbilityOverride(row.id, row.use, row.chances);
    game.pWeaponAbilityData().Init();
    ApplyGlobalValueOverrides(r.globalRows);
    for (const auto& row : r.packageRows)
        game_tables::PackageOverride(row.store, row.id, row.name, row.order);

    if (r.skins) game._skins = std::move(*r.skins);
    if (r.skinInfo) game._skin_info = *r.skinInfo;
    if (r.formation) game._skin_formation = *r.formation;
    const auto ids = game._skin_formation.GetIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == 0) continue;
        for (const auto& s : game._skins)
            if (s.skin_id == ids[i]) game._skinOptions[i].OnSkinEquip(s.item_id, s.skin_level);
    }
    if (r.roulette) game._roulette = *r.roulette;
    game.pWeaponAbilityData().Init(r.ability);
    if (r.promotions) game._shopPromotions = std::move(*r.promotions);
    if (r.knockoutInfo) game._knockout_stage_info = *r.knockoutInfo;
    if (r.knockoutPlayers) game._knockout_stage_players = std::move(*r.knockoutPlayers);
    if (r.knockoutRank) game._knockout_stage_my_rank = *r.knockoutRank;
    game.pEventNewUser()._isDone = r.newUserDone.value_or(true);
    game.pQuestData().CheckInfinityRecord();
    if (callback) callback(true, r.blocked);
}

}  // namespace

engine::Status Check(const Json& reply) {
    try {
        if (!reply.is_object()) Fail("not an object");
        Read(reply, GameData::Instance()._skins);
        return engine::Ok{};
    } catch (const std::exception& e) {
        return engine::Status::Fail(e.what());
    }
}

void Apply(const std::string& text, const Callback& callback) {
    const Json reply = WebClient::ParseReply(text);
    const auto* status = Find(reply, "status");
    if (!status || !status->is_number()) throw WebClient::ReplyError("/get_player: no status");
    if (ToLong(*status, "status", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()) !=
        1) {
        if (callback) callback(false, false);
        return;
    }
    Record record;
    try {
        record = Read(reply, GameData::Instance()._skins);
    } catch (const Malformed& e) {
        throw WebClient::ReplyError(e.what());
    }
    ApplyRecord(record, callback);
}

}  // namespace PlayerDownload
