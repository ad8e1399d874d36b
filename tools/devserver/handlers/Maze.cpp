// The maze, as a game server keeps it; values from the bundled tables:
//   "/get_maze": the account's maze record, made on first use (tickets and the cap of global
//   value 101121, a refill every 101120 seconds less the account's MazeTimeMinus boosts,
//   no maze cleared, the shop empty until its first refresh).
//   "/get_maze_item" {maze_data_id, stage_index}: an open maze (key at most cleared + 1) at
//   its current stage. The stage's four rewards (slot i of kind 8 + i: a relic, relic
//   stones, weapon stones, second weapon stones, grade 1-3, amounts from the maze row's
//   arrays by grade) are rolled once and held under a "maze_item_id": asking again
//   answers the same roll. An attempt left open (the player left during its fight, which
//   reports nothing) is closed here.
//   "/enter_maze": takes a ticket and opens an attempt on the last asked roll at the
//   server's time, with a new "crypto"; an attempt left open is closed first.
//   "/clear_maze": the attempt's crypto, item and stage; "reward_index" 0-2 (a boss stage
//   grants all four); "stage_remain_time" -1 only on a cleared maze (a sweep), else at
//   most g(101128) less the fight ceiling's shortest win over the stage's monsters
//   (`_104_enemy` HP at `_monlv`), and the game time it implies at most the account's
//   fastest game speed x the real seconds since the entry + 2. Granted: the picked
//   stones, a relic rolled here from `_reward_relic` (`_boss_relic` on a boss stage) at
//   the reward's grade, and maze points:
//     point_base   = `_point`
//     point_bonus  = floor(`_point` x (`_bonus` - 1) x remain / g(101128)), 0 for a sweep
//     point_bonus2 = floor(`_point` x the account's MazeGetAdd boost)
//   ("maze_point_rate" is not read). "next_stage_index" is the next stage, or 0 when the
//   maze is finished (cleared key raised, taken rewards cleared). The same report again
//   answers the first reply and grants nothing.
//   "/fail_maze": closes the attempt; stage and roll stay. "/retreat_maze" {maze_data_id}:
//   stage 0, taken rewards cleared, stage 0 rolled anew.
//   "/add_maze_ticket_max": a maximum below g(101124), d = maximum - g(101121) at most 14,
//   for g(1011067 + d) gems; one ticket and one slot more.
//   "/refresh_maze_shop_items" {is_free}: new goods (four of _126_maze_shop's rows), free
//   only while the list has at most 1 s of its 6 h left, else g(101418) gems.
//   "/buy_maze_shop_item" {maze_shop_item_index}: a listed unsold slot for `_price` maze
//   points; grants `_goods_count` of `_goods_type` and marks it sold.
// A refusal is a status other than 1 and changes nothing.
// Control (device_id or player_id; a refusal is HTTP 400 and changes nothing):
//   maze_shop state=empty|stocked [remain=seconds of lifetime, 0..21600]
//   maze [cleared=0..maze count] [ticket=0..] [ticket_max=g(101121)..g(101124)]
//        [stage=N (with maze=key): the maze's current stage]
//     -> {"status": 1, "record": the maze record, "stage_floor": the shortest win in game
//         seconds over the asked maze's current stage (with maze=key)}
//   maze_state maze=key [cleared=0..maze count] [stage=N] [ticket=0..]
//        [roll=g0,g1,g2,g3: the current stage's four rewards held at these grades 1-3]
//     -> as "maze"; a held roll is what the next "/get_maze_item" of that stage answers
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "FightBounds.h"
#include "Grants.h"
#include "TableSources.h"
#include "Tickets.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kTicketKey = 101121, kRefillKey = 101120, kTicketMostKey = 101124;
constexpr std::int64_t kSlotPriceKey = 1011067, kSlotPrices = 15;
constexpr std::int64_t kStageTimeKey = 101128, kRefreshPriceKey = 101418;
constexpr std::int64_t kMazeTimeMinus = 16, kMazeGetAdd = 14;
constexpr std::int64_t kShopLifetime = 6 * 3600;
constexpr std::size_t kSlots = 7;
constexpr std::size_t kOffered = 4;
constexpr double kTimeMargin = 2.0;
constexpr std::int64_t kRelicType = 8;

constexpr std::int64_t kBadRequest = -2;
constexpr std::int64_t kRefused = -1;
constexpr std::int64_t kRefreshNotEnoughGem = -119007001;
constexpr std::int64_t kRefreshNotFreeYet = -119007002;

std::int64_t Global(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

const nlohmann::json* MazeRow(std::int64_t key) {
    return tables::RowWhere("_117_contents_maze", "_key", key);
}

// The stage rows of a maze, in file order.
std::vector<const nlohmann::json*> StagesOf(std::int64_t mazeKey) {
    std::vector<const nlohmann::json*> out;
    for (const auto& row : tables::Rows("_118_contents_maze_stage"))
        if (tables::Int(row, "_base") == mazeKey) out.push_back(&row);
    return out;
}

std::int64_t RefillPeriod(const Account& a) {
    return std::max<std::int64_t>(1, Global(kRefillKey) - ShopFunctionalityIntRise(a, kMazeTimeMinus));
}

// The record: "ticket", "ticket_max", "bought", "cycle", "refill_at", "crypto",
// "clear_item_data_id", "items" (the progress rows as sent), "held" {maze key: {id,
// stage, rewards}}, "asked" (the maze of the last roll asked), "attempt", "next_item_id",
// "draw", "last_clear" {request, reply}, "shop" {"until", "goods", "soldout"}, "rolls".
nlohmann::json& MazeOf(Account& a, std::int64_t now) {
    nlohmann::json& m = FeatureRecord(a, "maze");
    if (!m.contains("ticket")) {
        m = {{"ticket", Global(kTicketKey)},
             {"ticket_max", Global(kTicketKey)},
             {"cycle", RefillPeriod(a)},
             {"refill_at", now},
             {"crypto", a.playerId % 7919 + 1},
             {"clear_item_data_id", 0},
             {"items", nlohmann::json::array()},
             {"shop", nullptr},
             {"rolls", 0}};
    }
    if (!m.contains("held") || !m["held"].is_object()) m["held"] = nlohmann::json::object();
    if (!m.contains("next_item_id")) m["next_item_id"] = 1;
    if (!m.contains("draw")) m["draw"] = static_cast<std::uint64_t>(a.playerId) * 2654435761u + 17;
    RefillTickets(m, now);
    // The period follows the account's boosts.
    m["cycle"] = RefillPeriod(a);
    return m;
}

std::uint64_t Draw(nlohmann::json& m, std::uint64_t bound) {
    auto state = m["draw"].get<std::uint64_t>();
    const std::uint64_t v = WeaponModel::DrawWith(state, bound);
    m["draw"] = state;
    return v;
}

// An index into `weights` drawn by weight; 0 when all are 0.
std::size_t DrawWeighted(nlohmann::json& m, const nlohmann::json& weights) {
    std::uint64_t total = 0;
    for (const auto& w : weights)
        total += static_cast<std::uint64_t>(std::max<std::int64_t>(0, w.get<std::int64_t>()));
    if (total == 0) return 0;
    std::uint64_t roll = Draw(m, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const auto w = static_cast<std::uint64_t>(std::max<std::int64_t>(0, weights[i].get<std::int64_t>()));
        if (roll < w) return i;
        roll -= w;
    }
    return 0;
}

nlohmann::json* Progress(nlohmann::json& m, std::int64_t mazeKey) {
    for (auto& p : m["items"])
        if (p.value("maze_data_key", std::int64_t{0}) == mazeKey) return &p;
    return nullptr;
}

nlohmann::json& ProgressOrNew(nlohmann::json& m, std::int64_t mazeKey) {
    if (nlohmann::json* p = Progress(m, mazeKey)) return *p;
    nlohmann::json p = {{"maze_data_key", mazeKey}, {"cur_stage", 0}};
    for (int i = 0; i < 5; ++i) {
        p["reward_type_" + std::to_string(i)] = 0;
        p["reward_grade_" + std::to_string(i)] = 0;
    }
    m["items"].push_back(std::move(p));
    return m["items"].back();
}

std::int64_t CurrentStage(nlohmann::json& m, std::int64_t mazeKey) {
    const nlohmann::json* p = Progress(m, mazeKey);
    return p ? p->value("cur_stage", std::int64_t{0}) : 0;
}

void ClearTaken(nlohmann::json& progress) {
    for (int i = 0; i < 5; ++i) {
        progress["reward_type_" + std::to_string(i)] = 0;
        progress["reward_grade_" + std::to_string(i)] = 0;
    }
}

bool IsOpen(const nlohmann::json& m, std::int64_t mazeKey) {
    return MazeRow(mazeKey) && mazeKey <= m["clear_item_data_id"].get<std::int64_t>() + 1;
}

// The four rewards of a stage: slot i of kind 8 + i at a drawn grade 1-3.
nlohmann::json RollRewards(nlohmann::json& m, const nlohmann::json& maze) {
    static constexpr const char* kAmounts[4] = {nullptr, "_reward_relic_stone", "_reward_weapon_stone",
                                                "_reward_weapon_stone2"};
    nlohmann::json rewards = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) {
        const auto grade = static_cast<std::int64_t>(Draw(m, 3)) + 1;
        std::int64_t amount = 0;
        if (kAmounts[i]) {
            const auto it = maze.find(kAmounts[i]);
            if (it != maze.end() && it->is_array() && static_cast<std::int64_t>(it->size()) >= grade)
                amount = (*it)[static_cast<std::size_t>(grade - 1)].get<std::int64_t>();
        }
        rewards.push_back({{"type", kRelicType + i}, {"grade", grade}, {"param", amount}});
    }
    return rewards;
}

nlohmann::json& Hold(nlohmann::json& m, std::int64_t mazeKey, std::int64_t stage) {
    const nlohmann::json& maze = *MazeRow(mazeKey);
    const std::int64_t id = m["next_item_id"].get<std::int64_t>();
    m["next_item_id"] = id + 1;
    nlohmann::json& held = m["held"][std::to_string(mazeKey)];
    held = {{"id", id}, {"stage", stage}, {"rewards", RollRewards(m, maze)}};
    return held;
}

Json StageReply(const nlohmann::json& held) {
    Json stage = Json::object();
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = held["rewards"][i];
        const std::string n = "reward_" + std::to_string(i);
        stage[n + "_item_type"] = r["type"];
        stage[n + "_option_grade"] = r["grade"];
        stage[n + "_param"] = r["param"];
    }
    return stage;
}

Json InfoReply(const nlohmann::json& m) {
    Json info = Json::object();
    PutTicketInfo(info, m);
    info["crypto"] = m["crypto"];
    info["clear_item_data_id"] = m["clear_item_data_id"];
    return info;
}

// The shortest game time the account's team needs for the stage's monsters.
double StageFloor(State& state, Account& a, const nlohmann::json& stage) {
    const FightTeam team = FightTeamOf(state, a, {.countGoldLevel = true});
    const std::int64_t level = tables::Int(stage, "_monlv").value_or(0);
    double hp = 0;
    const auto mons = stage.find("_mon");
    const auto counts = stage.find("_mon_count");
    if (mons != stage.end() && counts != stage.end() && mons->is_array() && counts->is_array())
        for (std::size_t i = 0; i < mons->size() && i < counts->size(); ++i) {
            const nlohmann::json* row =
                tables::RowWhere("_104_enemy", "_key", (*mons)[i].get<std::int64_t>());
            if (!row) continue;
            const double one =
                static_cast<double>(tables::Int(*row, "_hp").value_or(0)) +
                static_cast<double>(level) * static_cast<double>(tables::Int(*row, "_hp_ratio").value_or(0));
            hp += one * static_cast<double>((*counts)[i].get<std::int64_t>());
        }
    if (hp <= 0) return 0;
    if (team.damagePerSecond <= 0) return std::numeric_limits<double>::infinity();
    return hp / (kFightSlack * team.damagePerSecond);
}

Reply Refuse(std::int64_t status, std::string why) {
    Reply r = StatusReply(status);
    r.body["error"] = std::move(why);
    return r;
}

// A new list, the goods turned by one place on every roll so that a refresh shows a change.
void Stock(nlohmann::json& m, std::int64_t now, std::int64_t lifetime = kShopLifetime) {
    const auto& rows = tables::Rows("_126_maze_shop");
    const auto rolls = m["rolls"].get<std::int64_t>();
    nlohmann::json goods = nlohmann::json::array();
    nlohmann::json soldout = nlohmann::json::array();
    for (std::size_t i = 0; i < kOffered && i < rows.size(); ++i) {
        goods.push_back(
            tables::Int(rows[(static_cast<std::size_t>(rolls) + i) % rows.size()], "_key").value_or(0));
        soldout.push_back(false);
    }
    m["shop"] = {{"until", now + lifetime}, {"goods", goods}, {"soldout", soldout}};
    m["rolls"] = rolls + 1;
}

// A free refresh: the list is gone or has at most a second left.
bool ShopIsStale(const nlohmann::json& m, std::int64_t now) {
    const auto& shop = m["shop"];
    return shop.is_null() || shop["goods"].empty() || shop["until"].get<std::int64_t>() - now <= 1;
}

Json ShopReply(const nlohmann::json& m, std::int64_t now) {
    Json out = Json::object();
    const auto& shop = m["shop"];
    if (shop.is_null()) {
        out["remain_time"] = nullptr;
        return out;
    }
    out["remain_time"] = std::max<std::int64_t>(0, shop["until"].get<std::int64_t>() - now);
    for (std::size_t i = 0; i < kSlots; ++i) {
        const std::string slot = "item_" + std::to_string(i);
        const bool has = i < shop["goods"].size();
        out[slot] = has ? shop["goods"][i].get<std::int32_t>() : 0;
        out[slot + "_soldout"] = has && shop["soldout"][i].get<bool>();
    }
    return out;
}

Reply GetMaze(Call&, Account& a) {
    const std::int64_t now = engine::time::NowUnix();
    const nlohmann::json& m = MazeOf(a, now);
    Json body = Json::object();
    body["status"] = 1;
    body["maze_info"] = InfoReply(m);
    body["maze_items"] = m["items"];
    body["cur_ticket_refresh_time"] = TicketRefreshTime(m, now);
    body["maze_shop"] = ShopReply(m, now);
    return Reply::Ok(std::move(body));
}

Reply GetMazeItem(Call& call, Account& a) {
    const auto key = RequestInt(call.request, "maze_data_id");
    const auto stage = RequestInt(call.request, "stage_index");
    if (!key || !stage) return Refuse(kBadRequest, "needs \"maze_data_id\" and \"stage_index\"");
    nlohmann::json& m = MazeOf(a, engine::time::NowUnix());
    if (!IsOpen(m, *key)) return Refuse(kRefused, "maze " + std::to_string(*key) + " is not open");
    if (*stage != CurrentStage(m, *key)) return Refuse(kRefused, "not the maze's current stage");
    if (*stage < 0 || *stage >= static_cast<std::int64_t>(StagesOf(*key).size()))
        return Refuse(kRefused, "no such stage");
    const std::string name = std::to_string(*key);
    nlohmann::json* held = m["held"].contains(name) ? &m["held"][name] : nullptr;
    if (!held || (*held)["stage"].get<std::int64_t>() != *stage) held = &Hold(m, *key, *stage);
    m["asked"] = *key;
    // An attempt the player left during its fight (the client sends nothing then) ends here.
    m.erase("attempt");
    Reply reply = StatusReply(1);
    reply.body["maze_item_id"] = (*held)["id"];
    reply.body["maze_stage"] = StageReply(*held);
    return reply;
}

Reply EnterMaze(Call& call, Account& a) {
    const std::int64_t now = engine::time::NowUnix();
    nlohmann::json& m = MazeOf(a, now);
    if (m["ticket"].get<std::int64_t>() < 1) return Refuse(kRefused, "no maze ticket");
    if (!m.contains("asked")) return Refuse(kRefused, "no stage was rolled");
    const std::string name = std::to_string(m["asked"].get<std::int64_t>());
    if (!m["held"].contains(name)) return Refuse(kRefused, "no stage was rolled");
    const nlohmann::json& held = m["held"][name];
    // An attempt left open (the player left during a stage) ends here.
    m["attempt"] = {
        {"maze", m["asked"]}, {"id", held["id"]}, {"stage", held["stage"]}, {"at", DayClockNow(call.state)}};
    m["ticket"] = m["ticket"].get<std::int64_t>() - 1;
    m["crypto"] = static_cast<std::int64_t>(Draw(m, 900000)) + 100000;
    Reply reply = StatusReply(1);
    reply.body["maze_info"] = InfoReply(m);
    reply.body["cur_ticket_refresh_time"] = TicketRefreshTime(m, now);
    return reply;
}

// The stone of a reward, or a relic rolled here.
engine::Status GrantOne(Account& a, WeaponModel& model, nlohmann::json& m, const nlohmann::json& maze,
                        bool boss, const nlohmann::json& reward, Json& relic) {
    const auto type = reward["type"].get<std::int64_t>();
    if (type != kRelicType) return GrantReward(model, type, reward["param"].get<std::int64_t>());
    const auto keys = maze.find(boss ? "_boss_relic" : "_reward_relic");
    const auto chances = maze.find(boss ? "_boss_relic_chance" : "_reward_relic_chance");
    if (keys == maze.end() || !keys->is_array() || keys->empty()) return engine::Ok{};
    std::size_t pick = chances != maze.end() && chances->is_array() ? DrawWeighted(m, *chances) : 0;
    if (pick >= keys->size()) pick = 0;
    relic = AddNewRelic(a, (*keys)[pick].get<std::int64_t>(), reward["grade"].get<std::int64_t>());
    return engine::Ok{};
}

Reply ClearMaze(Call& call, Account& a) {
    static constexpr const char* kFields[] = {"maze_item_id", "maze_data_id",      "stage_index",
                                              "reward_index", "stage_remain_time", "crypto"};
    Json asked = Json::object();
    for (const char* f : kFields) {
        const auto v = RequestInt(call.request, f);
        if (!v) return Refuse(kBadRequest, std::string("needs \"") + f + "\", a whole number");
        asked[f] = *v;
    }
    nlohmann::json& m = MazeOf(a, engine::time::NowUnix());
    if (m.contains("last_clear") && m["last_clear"]["request"] == nlohmann::json(asked))
        return Reply::Ok(m["last_clear"]["reply"]);

    const nlohmann::json& attempt = m.contains("attempt") ? m["attempt"] : nlohmann::json();
    if (!attempt.is_object()) return Refuse(kRefused, "no maze stage was entered");
    const auto key = asked["maze_data_id"].get<std::int64_t>();
    const auto stageIndex = asked["stage_index"].get<std::int64_t>();
    if (nlohmann::json(asked["crypto"]) != m["crypto"]) return Refuse(kRefused, "another run's crypto");
    if (nlohmann::json(asked["maze_item_id"]) != attempt["id"] || key != attempt["maze"].get<std::int64_t>())
        return Refuse(kRefused, "not the entered maze item");
    if (stageIndex != attempt["stage"].get<std::int64_t>() || stageIndex != CurrentStage(m, key))
        return Refuse(kRefused, "not the maze's current stage");
    const auto pick = asked["reward_index"].get<std::int64_t>();
    if (pick < 0 || pick > 2) return Refuse(kRefused, "\"reward_index\" must be 0 to 2");
    const auto stages = StagesOf(key);
    const nlohmann::json* maze = MazeRow(key);
    if (!maze || stageIndex < 0 || stageIndex >= static_cast<std::int64_t>(stages.size()))
        return Refuse(kRefused, "no such stage");
    const nlohmann::json& stage = *stages[static_cast<std::size_t>(stageIndex)];
    const bool cleared = key <= m["clear_item_data_id"].get<std::int64_t>();
    const auto remain = asked["stage_remain_time"].get<std::int64_t>();
    const std::int64_t limit = Global(kStageTimeKey);
    if (remain == -1) {
        if (!cleared) return Refuse(kRefused, "a sweep needs a cleared maze");
    } else {
        if (remain < 0 ||
            static_cast<double>(remain) > static_cast<double>(limit) - StageFloor(call.state, a, stage))
            return Refuse(kRefused, "more time left than the team could have");
        const double played = static_cast<double>(limit - remain);
        const double real = DayClockNow(call.state) - attempt["at"].get<double>();
        if (played > FastestGameSpeed(a) * std::max(0.0, real) + kTimeMargin)
            return Refuse(kRefused, "more game time than passed since the entry");
    }

    const std::string name = std::to_string(key);
    if (!m["held"].contains(name) || m["held"][name]["id"] != attempt["id"])
        return Refuse(kRefused, "the entered roll is gone");
    const nlohmann::json held = m["held"][name];
    const bool boss = tables::Int(stage, "_boss").value_or(0) != 0;
    // A refusal after this point puts the record and the relics back as they were.
    const nlohmann::json savedMaze = m;
    const bool hadRelics = a.features.contains("relic");
    const nlohmann::json savedRelics = hadRelics ? a.features["relic"] : nlohmann::json();
    const auto undo = [&](const char* why) {
        m = savedMaze;
        if (hadRelics)
            a.features["relic"] = savedRelics;
        else
            a.features.erase("relic");
        return Refuse(kRefused, why);
    };
    WeaponModel model = WeaponModel::Of(call.state, a);
    Json relic = nullptr;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!boss && static_cast<std::int64_t>(i) != pick) continue;
        if (!GrantOne(a, model, m, *maze, boss, held["rewards"][i], relic))
            return undo("the rewards cannot be granted");
    }
    const std::int64_t point = tables::Int(stage, "_point").value_or(0);
    const double bonusRate = stage.value("_bonus", 1.0) - 1.0;
    const std::int64_t base = point;
    const std::int64_t bonus =
        remain < 0 || limit <= 0
            ? 0
            : static_cast<std::int64_t>(std::floor(static_cast<double>(point) * bonusRate *
                                                   static_cast<double>(remain) / static_cast<double>(limit)));
    const std::int64_t bonus2 = static_cast<std::int64_t>(
        std::floor(static_cast<double>(point) * ShopFunctionalityRise(a, kMazeGetAdd)));
    const std::int64_t points = model.Currency("maze_point").value_or(0);
    if (!model.SetCurrency("maze_point", points + base + std::max<std::int64_t>(0, bonus) +
                                             std::max<std::int64_t>(0, bonus2)))
        return undo("the maze points cannot be added");
    model.Store(a);

    nlohmann::json& progress = ProgressOrNew(m, key);
    if (stageIndex < 5) {
        const auto& taken = held["rewards"][static_cast<std::size_t>(pick)];
        progress["reward_type_" + std::to_string(stageIndex)] = taken["type"];
        progress["reward_grade_" + std::to_string(stageIndex)] = taken["grade"];
    }
    std::int64_t next = stageIndex + 1;
    if (next >= static_cast<std::int64_t>(stages.size())) {
        next = 0;
        m["clear_item_data_id"] = std::max(m["clear_item_data_id"].get<std::int64_t>(), key);
        ClearTaken(progress);
    }
    progress["cur_stage"] = next;
    m["held"].erase(std::to_string(key));
    m.erase("attempt");

    Json body = Json::object();
    body["status"] = 1;
    body["relic"] = relic;
    body["next_stage_index"] = next;
    body["stage_remain_time"] = remain;
    body["point_base"] = base;
    body["point_bonus"] = std::max<std::int64_t>(0, bonus);
    body["point_bonus2"] = std::max<std::int64_t>(0, bonus2);
    m["last_clear"] = {{"request", asked}, {"reply", body}};
    return Reply::Ok(std::move(body));
}

Reply FailMaze(Call&, Account& a) {
    MazeOf(a, engine::time::NowUnix()).erase("attempt");
    return StatusReply(1);
}

Reply RetreatMaze(Call& call, Account& a) {
    const auto key = RequestInt(call.request, "maze_data_id");
    if (!key) return Refuse(kBadRequest, "needs \"maze_data_id\"");
    nlohmann::json& m = MazeOf(a, engine::time::NowUnix());
    if (!IsOpen(m, *key)) return Refuse(kRefused, "maze " + std::to_string(*key) + " is not open");
    nlohmann::json& progress = ProgressOrNew(m, *key);
    progress["cur_stage"] = 0;
    ClearTaken(progress);
    if (m.contains("attempt") && m["attempt"]["maze"].get<std::int64_t>() == *key) m.erase("attempt");
    const nlohmann::json& held = Hold(m, *key, 0);
    m["asked"] = *key;
    Reply reply = StatusReply(1);
    reply.body["maze_stage"] = StageReply(held);
    return reply;
}

Reply AddMazeTicketMax(Call& call, Account& a) {
    nlohmann::json& m = MazeOf(a, engine::time::NowUnix());
    const auto max = m["ticket_max"].get<std::int64_t>();
    const std::int64_t d = max - Global(kTicketKey);
    if (max >= Global(kTicketMostKey)) return Refuse(kRefused, "the ticket maximum is at its top");
    if (d < 0 || d >= kSlotPrices) return Refuse(kRefused, "no price for another slot");
    const std::int64_t price = Global(kSlotPriceKey + d);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t gem = model.Currency("gem").value_or(0);
    if (price <= 0 || gem < price) return Refuse(kRefused, "not enough gems");
    if (!model.SetCurrency("gem", gem - price)) return Refuse(kRefused, "the gems cannot be taken");
    model.Store(a);
    m["ticket_max"] = max + 1;
    m["ticket"] = m["ticket"].get<std::int64_t>() + 1;
    return StatusReply(1);
}

Reply RefreshShop(Call& call, Account& a) {
    auto it = call.request.find("is_free");
    if (it == call.request.end() || !it->is_number_integer()) return StatusReply(kBadRequest);
    const auto isFree = it->get<std::int64_t>();
    if (isFree != 0 && isFree != 1) return StatusReply(kBadRequest);
    const std::int64_t now = engine::time::NowUnix();
    nlohmann::json& m = MazeOf(a, now);
    if (isFree == 1) {
        if (!ShopIsStale(m, now)) return StatusReply(kRefreshNotFreeYet);
    } else {
        const std::int64_t price = Global(kRefreshPriceKey);
        if (a.gem < price) return StatusReply(kRefreshNotEnoughGem);
        a.gem -= price;
    }
    Stock(m, now);
    Json body = Json::object();
    body["status"] = 1;
    body["maze_shop_item"] = ShopReply(m, now);
    return Reply::Ok(std::move(body));
}

Reply BuyShopItem(Call& call, Account& a) {
    const auto slot = RequestInt(call.request, "maze_shop_item_index");
    if (!slot) return Refuse(kBadRequest, "needs \"maze_shop_item_index\"");
    nlohmann::json& m = MazeOf(a, engine::time::NowUnix());
    nlohmann::json& shop = m["shop"];
    if (shop.is_null() || *slot < 0 || *slot >= static_cast<std::int64_t>(shop["goods"].size()))
        return Refuse(kRefused, "no such slot");
    const auto i = static_cast<std::size_t>(*slot);
    if (shop["soldout"][i].get<bool>()) return Refuse(kRefused, "sold out");
    const nlohmann::json* row =
        tables::RowWhere("_126_maze_shop", "_key", shop["goods"][i].get<std::int64_t>());
    if (!row) return Refuse(kRefused, "no such goods");
    const std::int64_t price = tables::Int(*row, "_price").value_or(0);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t points = model.Currency("maze_point").value_or(0);
    if (points < price) return Refuse(kRefused, "not enough maze points");
    if (!model.SetCurrency("maze_point", points - price))
        return Refuse(kRefused, "the points cannot be taken");
    const std::int64_t type = tables::Int(*row, "_goods_type").value_or(0);
    const std::int64_t count = tables::Int(*row, "_goods_count").value_or(0);
    if (!GrantReward(model, type, count)) return Refuse(kRefused, "the goods cannot be granted");
    model.Store(a);
    shop["soldout"][i] = true;
    return StatusReply(1);
}

Reply ShopControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* what = engine::net::FindField(form, "state");
    const auto remain = ControlWhole(form, "remain", kShopLifetime, 0, kShopLifetime);
    if (!remain) return Reply::Error(400, "maze_shop: remain must be 0 to 21600");
    const std::int64_t now = engine::time::NowUnix();
    if (what && *what == "empty") {
        MazeOf(*a, now)["shop"] = nullptr;
    } else if (what && *what == "stocked") {
        Stock(MazeOf(*a, now), now, *remain);
    } else {
        return Reply::Error(400, "maze_shop needs state=empty or state=stocked");
    }
    return StatusReply(1);
}

Reply MazeControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto refuse = [](const std::string& why) { return Reply::Error(400, "maze: " + why); };
    const auto mazes = static_cast<std::int64_t>(tables::Rows("_117_contents_maze").size());
    const auto cleared = ControlWhole(form, "cleared", -1, -1, mazes);
    const auto ticket = ControlWhole(form, "ticket", -1, -1, 1000);
    const auto max = ControlWhole(form, "ticket_max", -1, -1, Global(kTicketMostKey));
    const auto key = ControlWhole(form, "maze", 0, 0, mazes);
    const auto stage = ControlWhole(form, "stage", -1, -1, 1000);
    if (!cleared || !ticket || !max || !key || !stage) return refuse("a value is out of range");
    if (*max != -1 && *max < Global(kTicketKey)) return refuse("ticket_max below the base");
    if (*stage != -1 && (*key == 0 || *stage >= static_cast<std::int64_t>(StagesOf(*key).size())))
        return refuse("stage needs maze=key and a stage of it");
    nlohmann::json& m = MazeOf(*a, engine::time::NowUnix());
    if (*cleared != -1) m["clear_item_data_id"] = *cleared;
    if (*ticket != -1) m["ticket"] = *ticket;
    if (*max != -1) m["ticket_max"] = *max;
    if (*stage != -1) {
        ProgressOrNew(m, *key)["cur_stage"] = *stage;
        m["held"].erase(std::to_string(*key));
    }
    Reply reply = StatusReply(1);
    reply.body["record"] = m;
    if (*key != 0) {
        const auto stages = StagesOf(*key);
        const auto at = CurrentStage(m, *key);
        if (at >= 0 && at < static_cast<std::int64_t>(stages.size()))
            reply.body["stage_floor"] = StageFloor(state, *a, *stages[static_cast<std::size_t>(at)]);
    }
    return reply;
}

// The fixtures' way to a maze: "maze" with the current stage's roll held at given grades.
Reply MazeStateControl(State& state, const engine::net::FormFields& form) {
    const std::string* key = engine::net::FindField(form, "maze");
    if (!key || key->empty()) return Reply::Error(400, "maze_state: needs maze=key");
    std::vector<std::int64_t> grades;
    if (const std::string* roll = engine::net::FindField(form, "roll")) {
        std::size_t at = 0;
        while (at <= roll->size() && grades.size() < 5) {
            const std::size_t comma = std::min(roll->find(',', at), roll->size());
            const std::string part = roll->substr(at, comma - at);
            if (part.size() != 1 || part[0] < '1' || part[0] > '3')
                return Reply::Error(400, "maze_state: roll needs four grades 1 to 3");
            grades.push_back(part[0] - '0');
            at = comma + 1;
        }
        if (grades.size() != 4) return Reply::Error(400, "maze_state: roll needs four grades 1 to 3");
    }
    Reply reply = MazeControl(state, form);
    if (reply.status != 200 || grades.empty()) return reply;
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& m = MazeOf(*a, engine::time::NowUnix());
    const std::int64_t mazeKey = std::stoll(*key);
    if (!MazeRow(mazeKey)) return Reply::Error(400, "maze_state: no such maze");
    nlohmann::json& held = Hold(m, mazeKey, CurrentStage(m, mazeKey));
    static constexpr const char* kAmounts[4] = {nullptr, "_reward_relic_stone", "_reward_weapon_stone",
                                                "_reward_weapon_stone2"};
    const nlohmann::json& maze = *MazeRow(mazeKey);
    for (std::size_t i = 0; i < 4; ++i) {
        nlohmann::json& r = held["rewards"][i];
        r["grade"] = grades[i];
        std::int64_t amount = 0;
        if (kAmounts[i]) {
            const auto it = maze.find(kAmounts[i]);
            if (it != maze.end() && it->is_array() && static_cast<std::int64_t>(it->size()) >= grades[i])
                amount = (*it)[static_cast<std::size_t>(grades[i] - 1)].get<std::int64_t>();
        }
        r["param"] = amount;
    }
    reply.body["record"] = m;
    return reply;
}

Registration getMaze{"/get_maze", &Authed<&GetMaze>};
Registration getMazeItem{"/get_maze_item", &Authed<&GetMazeItem>};
Registration enterMaze{"/enter_maze", &Authed<&EnterMaze>};
Registration clearMaze{"/clear_maze", &Authed<&ClearMaze>};
Registration failMaze{"/fail_maze", &Authed<&FailMaze>};
Registration retreatMaze{"/retreat_maze", &Authed<&RetreatMaze>};
Registration addMazeTicketMax{"/add_maze_ticket_max", &Authed<&AddMazeTicketMax>};
Registration refreshShop{"/refresh_maze_shop_items", &Authed<&RefreshShop>};
Registration buyShopItem{"/buy_maze_shop_item", &Authed<&BuyShopItem>};
ControlAction mazeShop{"maze_shop", &ShopControl};
ControlAction maze{"maze", &MazeControl};
ControlAction mazeState{"maze_state", &MazeStateControl};

}  // namespace

void AddMazeTicket(Account& account) {
    nlohmann::json& m = MazeOf(account, engine::time::NowUnix());
    m["ticket"] = m["ticket"].get<std::int64_t>() + 1;
}

}  // namespace devserver
