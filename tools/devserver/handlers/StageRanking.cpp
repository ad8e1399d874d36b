// The stage ranking: a fixed field of ranked players made from the server's --seed, with
// the player ranked among them by his best stage (a tie keeps the others ahead) and his
// total soul, as the account has them.
//   "/get_stage_ranking": {"rankInfos": the first 20 rows, "lastRanking": the number of
//     ranked players, "myRanking"}; a row without a guild has no "guild_name".
//   "/take_stage_ranking_reward": once per server day, while more than 600 s of it are
//     left, pays the gems and honor points of the player's bracket (global values
//     101443 + b and 101454 + b, as the client previews them). Refusals: -1 taken today,
//     -2 the day's reward has closed, -3 the pay does not fit the account; the account
//     stays as it was.
//   "/get_ranking_reward": whether the day's stage and mine ranking rewards were taken.
// The account's record "stage_ranking" keeps {"taken_day": server day of the last claim}.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kAlreadyTaken = -1;
constexpr std::int64_t kClosed = -2;
constexpr std::int64_t kCannotPay = -3;
constexpr std::int64_t kClosingSeconds = 600;
constexpr std::int32_t kSeededPlayers = 999;
constexpr std::size_t kSentRows = 20;
constexpr std::int64_t kGemKeyFirst = 101443;
constexpr std::int64_t kHonorKeyFirst = 101454;

struct Ranked {
    std::string name;
    std::string guild;  // empty: no guild
    std::int64_t totalSoul = 0;
    std::int64_t bestStage = 0;
};

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The seeded field, best first; the same for every run with the same seed.
const std::vector<Ranked>& SeededField(std::uint64_t seed) {
    static std::uint64_t madeFor = 0;
    static std::vector<Ranked> field;
    if (!field.empty() && madeFor == seed) return field;
    static const char* kSyllables[] = {"ka",  "ron", "mi", "sel", "to",  "var",
                                       "lin", "dor", "a",  "shi", "ber", "no"};
    static const char* kGuilds[] = {"Dawn", "Iron Oath", "Seventh Gate", "Moss"};
    constexpr std::uint64_t kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];
    std::uint64_t draw = seed ^ 0x5747A9E1C3D2B1F0ull;
    field.clear();
    std::int64_t stage = 1200 + static_cast<std::int64_t>(SplitMix(draw) % 300);
    for (std::int32_t i = 0; i < kSeededPlayers; ++i) {
        Ranked r;
        r.name = std::string(kSyllables[SplitMix(draw) % kSyllableCount]) +
                 kSyllables[SplitMix(draw) % kSyllableCount] + std::to_string(i + 1);
        if (SplitMix(draw) % 3 != 0) r.guild = kGuilds[SplitMix(draw) % 4];
        // Every fourth step keeps the stage, so some rows share one.
        if (i > 0 && SplitMix(draw) % 4 != 0) stage -= 1 + static_cast<std::int64_t>(SplitMix(draw) % 2);
        r.bestStage = std::max<std::int64_t>(stage, 1);
        r.totalSoul = r.bestStage * 1000 + static_cast<std::int64_t>(SplitMix(draw) % 1000);
        field.push_back(std::move(r));
    }
    madeFor = seed;
    return field;
}

struct Standing {
    std::vector<Ranked> top;  // the first rows, the player among them when he is there
    std::int32_t myRank = 0;
    std::int32_t lastRank = 0;
};

Standing StandingOf(State& state, Account& a) {
    const WeaponModel model = WeaponModel::Of(state, a);
    Ranked me;
    me.name = a.name;
    me.bestStage = model.stageBest();
    me.totalSoul = model.Currency("total_soul").value_or(0);
    const auto& field = SeededField(state.seed);
    const auto above = std::count_if(field.begin(), field.end(),
                                     [&](const Ranked& r) { return r.bestStage >= me.bestStage; });
    Standing s;
    s.myRank = static_cast<std::int32_t>(above) + 1;
    s.lastRank = static_cast<std::int32_t>(field.size()) + 1;
    for (std::size_t i = 0; s.top.size() < kSentRows && i <= field.size(); ++i) {
        if (static_cast<std::int64_t>(i) == above) s.top.push_back(me);
        if (i < field.size() && s.top.size() < kSentRows) s.top.push_back(field[i]);
    }
    return s;
}

// The bracket of a rank among `last` players, as the client computes it (in float).
std::int32_t Bracket(std::int32_t rank, std::int32_t last) {
    if (rank == 1) return 0;
    if (rank <= 5) return 1;
    if (rank <= 20) return 2;
    const float p = last < 1 ? 100.0f : static_cast<float>(rank) / static_cast<float>(last) * 100.0f;
    constexpr float kPercents[] = {5, 10, 30, 50, 70, 80, 90};
    for (std::int32_t i = 0; i < 7; ++i)
        if (p <= kPercents[i]) return 3 + i;
    return 10;
}

// Adds to a currency of the model; false when it would not fit.
bool Pay(WeaponModel& model, const char* currency, std::int64_t amount) {
    const std::int64_t now = model.Currency(currency).value_or(0);
    if (amount < 0 || amount > std::numeric_limits<std::int64_t>::max() - now) return false;
    return static_cast<bool>(model.SetCurrency(currency, now + amount));
}

nlohmann::json& RecordOf(Account& a) {
    return FeatureRecord(a, "stage_ranking");
}

bool TakenToday(State& state, Account& a) {
    return RecordOf(a).value("taken_day", std::int64_t{-1}) == ServerDay(state);
}

Reply GetStageRanking(Call& call, Account& a) {
    const Standing s = StandingOf(call.state, a);
    Json rows = Json::array();
    for (std::size_t i = 0; i < s.top.size(); ++i) {
        const Ranked& r = s.top[i];
        Json row = Json::object();
        row["ranking"] = static_cast<std::int32_t>(i) + 1;
        row["player_name"] = r.name;
        row["total_soul"] = r.totalSoul;
        row["best_stage"] = r.bestStage;
        if (!r.guild.empty()) row["guild_name"] = r.guild;
        rows.push_back(std::move(row));
    }
    Json body = Json::object();
    body["status"] = 1;
    body["rankInfos"] = std::move(rows);
    body["lastRanking"] = s.lastRank;
    body["myRanking"] = s.myRank;
    return Reply::Ok(std::move(body));
}

Reply TakeStageRankingReward(Call& call, Account& a) {
    if (TakenToday(call.state, a)) return StatusReply(kAlreadyTaken);
    if (RemainOfServerDay(call.state) <= kClosingSeconds) return StatusReply(kClosed);
    const Standing s = StandingOf(call.state, a);
    const std::int32_t b = Bracket(s.myRank, s.lastRank);
    const std::int64_t gem = tables::GlobalValue1(kGemKeyFirst + b).value_or(0);
    const std::int64_t honor = tables::GlobalValue1(kHonorKeyFirst + b).value_or(0);
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (!Pay(model, "gem", gem) || !Pay(model, "honor_point", honor)) return StatusReply(kCannotPay);
    model.Store(a);
    RecordOf(a)["taken_day"] = ServerDay(call.state);
    Json body = Json::object();
    body["status"] = 1;
    body["lastRanking"] = s.lastRank;
    body["myRanking"] = s.myRank;
    body["addGem"] = gem;
    body["addHonor"] = honor;
    return Reply::Ok(std::move(body));
}

Reply GetRankingReward(Call& call, Account& a) {
    Json body = RankingRewardTaken(call.state, a);
    body["status"] = 1;
    return Reply::Ok(std::move(body));
}

Registration getStageRanking{"/get_stage_ranking", &Authed<&GetStageRanking>};
Registration takeStageRankingReward{"/take_stage_ranking_reward", &Authed<&TakeStageRankingReward>};
Registration getRankingReward{"/get_ranking_reward", &Authed<&GetRankingReward>};

}  // namespace

Json RankingRewardTaken(State& state, Account& account) {
    Json taken = Json::object();
    taken["is_take_stage_reward"] = TakenToday(state, account);
    taken["is_take_mine_reward"] = MineRankingRewardTaken(state, account);
    return taken;
}

}  // namespace devserver
