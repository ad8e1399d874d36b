// Progress batches: "/sync_infos" applies batches in sync-id order, each id once.
// Batches the account already has are skipped (a client may send them twice);
// the first new one must be the id the account expects, and the rest must follow
// it without a gap. A request with any bad batch is refused whole, the account kept,
// and the reason logged and sent in "error".
//
// The new batches together are bounded by the window since the account's last accepted
// batch, on the server's clock (handlers/Allowance.h): the stage rises by no more than
// what the clears the window allows can advance and the offline rule's stages, the best
// stage by one a clear, never past the last stage; the dropped soul and the gold gained
// (each batch's "add_gold" plus what its gold levels cost) by what those clears and the
// stages they reach can pay at the account's own rates.
//
// The normal-weapon changes of the new batches are applied to the weapon model in
// order (WeaponModel::ApplyNormalChanges): weapons made from the maker, which can have
// made no more than its stock and what its timer refilled since the last sync (twice as
// fast under make x2), only of the indexes it makes; merges of two equal weapons up to
// index 7 with their quartz, double merges no more often than their chance allows; and
// the board maximum, with the weapons that slot changes since the last batch sent back.
//
// The gold and soul levels of the new batches ([id, levels] pairs and [id, levels,
// soul] triples) go onto the account's ego weapons in order: each id one of its own, each
// new level within the cap of the best stage the batch reaches (account level x 101427).
// Soul levels must have been paid exactly the soul table's difference, out of the held
// soul. Gold levels cost exactly the gold formula's price (nothing lowers it), paid out of
// the batch's own "add_gold", which also carries the gold gained: a batch may lose no
// more gold than that price, and a level whose price passes 64 bits cannot have been
// bought at all.
//
// The gems and obsidian of the boxes a batch opened are credited to the account.
//
// The quest deltas of the new batches ([key, progress] pairs) go to the quest part
// (Quests.cpp): a delta below 0 refuses the request, the rest are bounded by the work
// the batches report and the server saw.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Accounts.h"
#include "Allowance.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Missions.h"
#include "Quests.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

// Refusal codes of "/sync_infos".
constexpr std::int64_t kSyncGap = -101001001;
constexpr std::int64_t kSyncInvalid = -101001002;
constexpr std::int64_t kSyncBlocked = -101001099;

struct Batch {
    std::int64_t syncId = 0;
    std::int64_t addStage = 0;
    std::int64_t addGold = 0;
    std::int64_t addSoul = 0;
    std::vector<std::int32_t> norWeaponChanges;
    std::vector<std::int64_t> goldLevelUps;  // [id, levels] pairs
    std::vector<std::int64_t> soulLevelUps;  // [id, levels, soul] triples
    Json questDaily, questWeekly, questAchievement, hardMission;
    std::vector<std::int64_t> treasureGems, treasureObsidians;
    std::int64_t treasureCount = 0;
    std::int64_t makerStock = 0;
    double makerTimer = 0;
};

bool IsInt(const Json& v, std::int64_t min, std::int64_t max) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(max) && (min <= 0 || u >= static_cast<std::uint64_t>(min));
    }
    if (!v.is_number_integer()) return false;
    auto i = v.get<std::int64_t>();
    return i >= min && i <= max;
}

constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();

// An array of integers in [min, max] whose length is a multiple of `group`.
bool IsIntList(const Json& info, std::string_view key, std::int64_t min, std::int64_t max, size_t group) {
    auto it = info.find(key);
    if (it == info.end() || !it->is_array() || it->size() % group != 0) return false;
    for (const auto& v : *it)
        if (!IsInt(v, min, max)) return false;
    return true;
}

bool Member(const Json& info, std::string_view key, std::int64_t min, std::int64_t max) {
    auto it = info.find(key);
    return it != info.end() && IsInt(*it, min, max);
}

// Item kinds of the stage-box rows whose amounts the client reports.
constexpr std::int64_t kBoxObsidian = 1;
constexpr std::int64_t kBoxGem = 3;

// Whether a box amount of the kind lies in the [_min, _max] range of a stage-box row of
// that kind; the jackpot multiplies only gold, which is not reported per box.
bool IsBoxAmount(std::int64_t kind, std::int64_t amount) {
    for (const auto& row : tables::Rows("_112_stagebox")) {
        if (tables::Int(row, "_asset_type") != kind) continue;
        const std::int64_t lo = tables::Int(row, "_min").value_or(0);
        const std::int64_t hi = tables::Int(row, "_max").value_or(-1);
        if (amount >= lo && amount <= hi) return true;
    }
    return false;
}

// Each opened box reports one amount of its own kind: a gem box a gem amount, an
// obsidian box an obsidian amount, a gold box none. So the amounts never outnumber the
// boxes, and each one must be one that a box of its kind can pay.
bool IsTreasureValid(const Json& info) {
    const auto boxes = info["treasure_count"].get<std::int64_t>();
    const auto& gems = info["treasure_gem"];
    const auto& obsidians = info["treasure_obsidian"];
    if (static_cast<std::int64_t>(gems.size() + obsidians.size()) > boxes) return false;
    for (const auto& v : gems)
        if (!IsBoxAmount(kBoxGem, v.get<std::int64_t>())) return false;
    for (const auto& v : obsidians)
        if (!IsBoxAmount(kBoxObsidian, v.get<std::int64_t>())) return false;
    return true;
}

// Checks one batch as far as the server can: kinds, signs, group sizes and the opened
// boxes' amounts.
std::optional<Batch> ReadBatch(const Json& info) {
    if (!info.is_object()) return std::nullopt;
    if (!Member(info, "sync_id", 0, kI64Max) || !Member(info, "add_stage", 0, kI32Max) ||
        !Member(info, "add_gold", kI64Min, kI64Max) || !Member(info, "add_droped_soul", 0, kI64Max) ||
        !Member(info, "treasure_count", 0, kI32Max))
        return std::nullopt;
    if (!IsIntList(info, "gold_level_up_infos", 0, kI64Max, 2) ||
        !IsIntList(info, "soul_level_up_infos", 0, kI64Max, 3) ||
        !IsIntList(info, "nor_weapon_changes", kI32Min, kI32Max, 1) ||
        !IsIntList(info, "treasure_gem", 0, kI64Max, 1) ||
        !IsIntList(info, "treasure_obsidian", 0, kI64Max, 1))
        return std::nullopt;
    for (const char* key : {"quest_daily", "quest_weekly", "quest_achievement", "hard_mission"})
        if (!IsIntList(info, key, kI32Min, kI32Max, 2)) return std::nullopt;
    if (!IsTreasureValid(info)) return std::nullopt;
    if (!Member(info, "nor_weapon_create_cur", 0, kI32Max)) return std::nullopt;
    auto time = info.find("nor_weapon_time_cur");
    if (time == info.end() || !time->is_number() || time->get<double>() < 0) return std::nullopt;
    Batch b;
    b.syncId = info["sync_id"].get<std::int64_t>();
    b.addStage = info["add_stage"].get<std::int64_t>();
    b.addGold = info["add_gold"].get<std::int64_t>();
    b.addSoul = info["add_droped_soul"].get<std::int64_t>();
    b.norWeaponChanges = info["nor_weapon_changes"].get<std::vector<std::int32_t>>();
    b.goldLevelUps = info["gold_level_up_infos"].get<std::vector<std::int64_t>>();
    b.soulLevelUps = info["soul_level_up_infos"].get<std::vector<std::int64_t>>();
    b.questDaily = info["quest_daily"];
    b.questWeekly = info["quest_weekly"];
    b.questAchievement = info["quest_achievement"];
    b.hardMission = info["hard_mission"];
    b.treasureGems = info["treasure_gem"].get<std::vector<std::int64_t>>();
    b.treasureObsidians = info["treasure_obsidian"].get<std::vector<std::int64_t>>();
    b.treasureCount = info["treasure_count"].get<std::int64_t>();
    b.makerStock = info["nor_weapon_create_cur"].get<std::int64_t>();
    b.makerTimer = time->get<double>();
    return b;
}

// The gold-cost values the client reads: L x (L^E / D + A) + B for the level L bought from.
struct GoldCost {
    std::int64_t exponent = tables::GlobalValue1(101039).value_or(0);
    std::int64_t divisor = tables::GlobalValue1(101040).value_or(0);
    std::int64_t addend = tables::GlobalValue1(101038).value_or(0);
    std::int64_t perLevel = tables::GlobalValue1(101037).value_or(0);
};

// The client's price of one gold level before its reduction; none when it leaves 64 bits
// or there is no divisor.
std::optional<std::int64_t> GoldLevelTerm(std::int64_t level, const GoldCost& c) {
    const auto [exponent, divisor, addend, perLevel] = c;
    if (divisor == 0) return std::nullopt;
    const double power = std::pow(static_cast<double>(level), static_cast<double>(exponent));
    if (!(std::fabs(power) < 9223372036854775808.0)) return std::nullopt;
    const auto p = static_cast<std::int64_t>(power);
    const std::int64_t q = divisor == -1 ? (p == kI64Min ? p : -p) : p / divisor;
    std::int64_t inner = 0, scaled = 0, term = 0;
    if (__builtin_add_overflow(q, addend, &inner) || __builtin_mul_overflow(level, inner, &scaled) ||
        __builtin_add_overflow(scaled, perLevel, &term))
        return std::nullopt;
    return term;
}

// The most gold `levels` gold levels from `from` can have cost: no reduction, and each
// level bought on its own at no less than 1 gold. None when a price passes 64 bits.
std::optional<std::int64_t> GoldLevelsFullPrice(std::int64_t from, std::int64_t levels) {
    const GoldCost cost;
    std::int64_t total = 0;
    for (std::int64_t level = from; level < from + levels; ++level) {
        const auto term = GoldLevelTerm(level, cost);
        if (!term || __builtin_add_overflow(total, std::max<std::int64_t>(*term, 1), &total))
            return std::nullopt;
    }
    return total;
}

// Applies one batch's gold and soul levels to the model, each within `cap`; `fullPrice`
// takes what its gold levels cost without any reduction.
engine::Status ApplyLevelUps(WeaponModel& weapons, const Batch& b, std::int64_t cap,
                             std::int64_t& fullPrice) {
    fullPrice = 0;
    for (size_t i = 0; i + 1 < b.goldLevelUps.size(); i += 2) {
        const std::int64_t id = b.goldLevelUps[i], levels = b.goldLevelUps[i + 1];
        auto from = weapons.AddGoldLevels(id, levels, cap);
        if (!from) return engine::Status::Fail("gold_level_up_infos: " + from.error());
        const auto price = GoldLevelsFullPrice(*from, levels);
        if (!price)
            return engine::Status::Fail("gold_level_up_infos: the price of weapon " + std::to_string(id) +
                                        "'s gold levels from " + std::to_string(*from) + " passes 64 bits");
        fullPrice = fullPrice > kI64Max - *price ? kI64Max : fullPrice + *price;
    }
    if (b.addGold < -fullPrice)
        return engine::Status::Fail("add_gold " + std::to_string(b.addGold) + " spends more than " +
                                    std::to_string(fullPrice) + ", the gold levels' full price");
    for (size_t i = 0; i + 2 < b.soulLevelUps.size(); i += 3)
        if (auto st =
                weapons.AddSoulLevels(b.soulLevelUps[i], b.soulLevelUps[i + 1], b.soulLevelUps[i + 2], cap);
            !st)
            return engine::Status::Fail("soul_level_up_infos: " + st.error());
    return engine::Ok{};
}

std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? kI64Max : kI64Min;
}

// The gems and obsidian of a batch's opened boxes go onto the account.
engine::Status CreditTreasure(WeaponModel& weapons, const Batch& b) {
    for (const auto& [name, amounts] :
         {std::pair{"gem", &b.treasureGems}, std::pair{"obsidian", &b.treasureObsidians}}) {
        std::int64_t held = weapons.Currency(name).value_or(0);
        for (std::int64_t amount : *amounts)
            if (__builtin_add_overflow(held, amount, &held))
                return engine::Status::Fail(std::string("the box ") + name + " would pass its range");
        if (auto st = weapons.SetCurrency(name, held); !st) return st;
    }
    return engine::Ok{};
}

// What the account's accounting period allows with a request's batches in it: the
// clears an honest client could have made since the period began, how far they advance
// and what the stages they reach pay, at the most the account's own rates and chances
// were in the period (what its equipped weapons' passives and abilities and its
// functional-shop levels add; it holds no laboratory levels here).
struct Bound {
    allowance::Period period;  // with the request's claims
    double seconds = 0;
    allowance::Gains gains;
};

Bound BoundOf(const State& state, const Account& account, const WeaponModel& model, std::int64_t stageAfter) {
    constexpr std::int64_t kGoldGetBuff = 31, kSoulGetBuff = 32, kJumpingAbility = 48;
    allowance::Rates rates;
    // The functional shop's kinds: 2, 3, 4 the stage passes, 5 gold, 6 soul.
    rates.gold = 1.0 + model.EquippedPassiveRate(kGoldGetBuff) + ShopFunctionalityRise(account, 5);
    rates.soul = 1.0 + model.EquippedPassiveRate(kSoulGetBuff) + ShopFunctionalityRise(account, 6);
    rates.pass1 = ShopFunctionalityRise(account, 2);
    rates.pass5 = ShopFunctionalityRise(account, 3);
    rates.pass10 = ShopFunctionalityRise(account, 4);
    rates.jump = model.EquippedAbilityValue(kJumpingAbility);
    Bound b;
    b.period = allowance::PeriodOf(state, account, model.stageBest());
    b.period.rates = b.period.rates.Max(rates);
    b.period.stages = SatAdd(b.period.stages, std::max<std::int64_t>(0, stageAfter - account.stage));
    b.period.top = std::max(b.period.top, stageAfter);
    b.seconds = allowance::Seconds(state, b.period);
    b.gains = allowance::Over(b.seconds, b.period.stages, b.period.top, b.period.rates);
    return b;
}

// The period's stages may be what its clears advance and the offline rule's stages, and
// never past the last stage; the best stage rises by one a clear at most (neither a jump
// nor offline play passes it).
engine::Status CheckStage(const Bound& bound, std::int64_t stageAfter) {
    const std::int64_t last = allowance::LastStage();
    if (stageAfter > last)
        return engine::Status::Fail("stage " + std::to_string(stageAfter) + " is past the last stage " +
                                    std::to_string(last));
    const std::string in = " in " + std::to_string(static_cast<std::int64_t>(bound.seconds)) + " s";
    if (bound.period.stages > bound.gains.stages)
        return engine::Status::Fail(std::to_string(bound.period.stages) + " stages" + in + " pass the " +
                                    std::to_string(bound.gains.stages) +
                                    " its clears and time away can advance");
    if (bound.period.top > SatAdd(bound.period.best, bound.gains.clears))
        return engine::Status::Fail("stage " + std::to_string(bound.period.top) + in +
                                    " passes the best stage " + std::to_string(bound.period.best) +
                                    " by more than its " + std::to_string(bound.gains.clears) + " clears");
    return engine::Ok{};
}

// What a batch carries for the quest part: its pairs and the work it reports.
QuestBatch QuestPart(const Batch& b) {
    QuestBatch q{b.questDaily, b.questWeekly, b.questAchievement};
    for (std::int32_t code : b.norWeaponChanges) {
        if (code >= 0 && code < 10) ++q.makes;
        if (code >= 10 && code < 20) ++q.merges;
    }
    q.stages = b.addStage;
    for (size_t i = 1; i < b.goldLevelUps.size(); i += 2)
        q.goldLevels = SatAdd(q.goldLevels, b.goldLevelUps[i]);
    for (size_t i = 1; i < b.soulLevelUps.size(); i += 3)
        q.soulLevels = SatAdd(q.soulLevels, b.soulLevelUps[i]);
    q.boxes = b.treasureCount;
    q.hard = b.hardMission;
    return q;
}

Reply Refuse(std::int64_t code, Account& account, const std::string& why = {}) {
    if (!why.empty())
        engine::log::Info("sync_infos of player " + std::to_string(account.playerId) + " refused: " + why);
    Json body = Json::object();
    body["status"] = code;
    body["expected_sync_id"] = account.nextSyncId;
    if (!why.empty()) body["error"] = why;
    return Reply::Ok(std::move(body));
}

Reply SyncInfos(Call& call, Account& account) {
    // A blocked account keeps nothing it sends.
    if (IsBlocked(account)) return StatusReply(kSyncBlocked);
    auto infos = call.request.find("infos");
    if (infos == call.request.end() || !infos->is_array()) return Refuse(kSyncInvalid, account);

    std::vector<Batch> fresh;
    std::optional<std::int64_t> previous;
    std::int64_t expected = account.nextSyncId;
    for (const auto& info : *infos) {
        auto batch = ReadBatch(info);
        if (!batch) return Refuse(kSyncInvalid, account);
        if (previous && batch->syncId != *previous + 1) return Refuse(kSyncGap, account);
        previous = batch->syncId;
        if (batch->syncId < account.nextSyncId) continue;  // applied before
        if (batch->syncId != expected) return Refuse(kSyncGap, account);
        fresh.push_back(*batch);
        ++expected;
    }

    std::vector<QuestBatch> quests;
    for (const auto& b : fresh) quests.push_back(QuestPart(b));
    if (auto why = QuestDeltaRefusal(quests)) return Refuse(kSyncInvalid, account, *why);
    if (auto why = HardMissionRefusal(account, quests)) return Refuse(kSyncInvalid, account, *why);

    // Gold is spent only after it was gained: the balance never goes below zero.
    std::int64_t gold = account.gold;
    for (const auto& b : fresh) {
        if ((b.addGold > 0 && gold > kI64Max - b.addGold) || gold + b.addGold < 0)
            return Refuse(kSyncInvalid, account,
                          "add_gold " + std::to_string(b.addGold) + " takes the gold out of its range");
        gold += b.addGold;
    }
    // The stage stays an int32 (the player download reads it as one) and the souls an
    // int64; a batch that would carry either past its range is refused as a whole.
    std::int64_t stage = account.stage;
    std::int64_t soul = account.droppedSoul;
    for (const auto& b : fresh) {
        if (b.addStage > kI32Max - stage || b.addSoul > kI64Max - soul)
            return Refuse(kSyncInvalid, account, "the stage or the dropped soul would leave its range");
        stage += b.addStage;
        soul += b.addSoul;
    }
    // What the account's period allows with these batches in it, by the server's clock.
    // The weapons on a copy of the model, kept only when every batch passed.
    WeaponModel weapons = WeaponModel::Of(call.state, account);
    weapons.SetBeginnerMaker(BeginnerMaker(account));
    Bound bound = BoundOf(call.state, account, weapons, stage);
    if (auto st = CheckStage(bound, stage); !st) return Refuse(kSyncInvalid, account, st.error());
    bound.period.soul = SatAdd(bound.period.soul, soul - account.droppedSoul);
    if (bound.period.soul > bound.gains.soul)
        return Refuse(kSyncInvalid, account,
                      std::to_string(bound.period.soul) + " soul dropped in " +
                          std::to_string(static_cast<std::int64_t>(bound.seconds)) + " s passes the " +
                          std::to_string(bound.gains.soul) + " its stages can drop");
    std::int64_t gained = 0;  // gold gained: what the batches add and what their levels cost
    if (!fresh.empty()) {
        std::int64_t units = weapons.MakerUnits();
        // Levels bought in a batch may use the cap of the stages it reached.
        std::int64_t reached = account.stage;
        for (const auto& b : fresh) {
            if (auto st = weapons.ApplyNormalChanges(b.norWeaponChanges, units); !st)
                return Refuse(kSyncInvalid, account,
                              "sync_id " + std::to_string(b.syncId) + ": " + st.error());
            reached += b.addStage;
            const std::int64_t cap = WeaponModel::LevelCapAt(std::max(weapons.stageBest(), reached));
            std::int64_t fullPrice = 0;
            if (auto st = ApplyLevelUps(weapons, b, cap, fullPrice); !st)
                return Refuse(kSyncInvalid, account,
                              "sync_id " + std::to_string(b.syncId) + ": " + st.error());
            // No passive or buff lowers a gold level's price, so the levels cost exactly
            // their full price, and the batch gained its gold and that.
            gained = SatAdd(gained, SatAdd(b.addGold, fullPrice));
            if (auto st = CreditTreasure(weapons, b); !st)
                return Refuse(kSyncInvalid, account,
                              "sync_id " + std::to_string(b.syncId) + ": " + st.error());
        }
        bound.period.gold = SatAdd(bound.period.gold, gained);
        if (bound.period.gold > bound.gains.gold)
            return Refuse(kSyncInvalid, account,
                          std::to_string(bound.period.gold) + " gold gained in " +
                              std::to_string(static_cast<std::int64_t>(bound.seconds)) + " s passes the " +
                              std::to_string(bound.gains.gold) + " its stages can pay");
        weapons.SettleMaker(units, fresh.back().makerStock, fresh.back().makerTimer);
        weapons.BoardCaughtUp();
        // The best stage follows the current one up, and the accumulated count grows by
        // every stage gained.
        const std::int64_t best = std::max(weapons.stageBest(), stage);
        const std::int64_t accum = std::max(SatAdd(weapons.stageAccum(), stage - account.stage), best);
        if (auto st = weapons.SetStage(stage, best, accum); !st)
            return Refuse(kSyncInvalid, account, st.error());
        DiscoverExhibitions(account, account.stage, stage);
        (void)weapons.SetCurrency("gold", gold);
        (void)weapons.SetCurrency("droped_soul", soul);
        weapons.Store(account);
        allowance::Keep(call.state, account, bound.period);
    }
    account.nextSyncId = expected;

    Json body = Json::object();
    body["status"] = 1;
    body["last_sync_id"] = account.nextSyncId - 1;
    // After the stage figures: the record kinds are bounded by the best stage reached.
    ApplyQuestBatches(call.state, account, weapons, quests, body);
    ApplyHardMissionBatches(account, weapons, quests);
    return Reply::Ok(std::move(body));
}

Reply SyncInfo2(Call&, Account&) {
    Json body = Json::object();
    body["status"] = 1;
    return Reply::Ok(std::move(body));
}

// This command's success is 200 (or no status at all).
Reply GetSyncId(Call&, Account& account) {
    Json body = Json::object();
    body["status"] = 200;
    body["sync_id"] = account.nextSyncId;
    return Reply::Ok(std::move(body));
}

Registration syncInfos{"/sync_infos", &Authed<&SyncInfos>};
Registration syncInfo2{"/sync_info_2", &Authed<&SyncInfo2>};
Registration getSyncId{"/get_sync_id", &Authed<&GetSyncId>};

}  // namespace

}  // namespace devserver
