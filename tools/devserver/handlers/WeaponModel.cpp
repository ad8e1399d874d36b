/*
 * Keeps an account's weapons, currencies, boosts, stage and weapon maker as one value that is
 * loaded, changed and written back. Of builds it from the "weapon" record and the account's own
 * fields, the other methods check and change that copy, and Store writes the whole of it back. A
 * method can refuse after part of its changes is made, so a model that refused leaves the account
 * as it was only while it is not stored. Maker and boost reports are checked against the clock
 * time read in Of. Random draws advance a state kept in the record, so they too go on only through
 * Store.
 */
#include "WeaponModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Allowance.h"
#include "State.h"
#include "TableSources.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

using engine::Result;
using engine::Status;

// Both limits are 64-bit, so counts can be compared and clamped in 64 bits before they are
// narrowed to a 32-bit member.
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
// Longer than any boost a shop sells; keeps times finite and their sums in range.
constexpr double kMaxSeconds = 10.0 * 365 * 86400;

// The currencies the account itself keeps (other handlers pay with them).
constexpr const char* kGem = "gem";
constexpr const char* kGold = "gold";
constexpr const char* kDropedSoul = "droped_soul";
constexpr const char* kObsidian = "obsidian";
constexpr const char* kQuartz = "quartz";
constexpr const char* kGodShard = "god_shard";
// A key of the boosts, not of the currencies: MakerCreditNow reads its seconds to run the maker's
// timer at double speed.
constexpr const char* kMakeSpeed = "make_speed_up_time";

// The maker's stock maximum and period; the seconds of one make x2 grant.
constexpr std::int64_t kMakerMaxValue = 101004;
// The period is read from the second value of its global row, the stock maximum from the first.
constexpr std::int64_t kMakerPeriodValue = 101005;
constexpr std::int64_t kMakeSpeedGrantValue = 101423;
// Seconds of one speed-up grant. GrantGameSpeedUp accepts this amount and no other.
constexpr std::int64_t kGameSpeedGrantValue = 101422;
// Unlike the other boosts, this one is kept by its expiry time, and its seconds are worked out
// again from that on each load.
constexpr const char* kGameSpeed = "remain_game_speed_up_time";
// Float rounding on the client's side of a report.
constexpr double kReportSlack = 1;

// The highest normal index the client merges on its own, and the last normal weapon.
constexpr std::int32_t kClientMergeMax = 7;
// Two of this index merge through MergeLastNormal, where the server draws the result. A client
// batch therefore ends at index 7, whose merge gives this one.
constexpr std::int32_t kLastNormal = 8;
// The last normal merge gives Normal_10, or its shine form one time in ten.
constexpr std::uint64_t kShineOneIn = 10;
// Usable rows of any other category get grade -1 in DrawEgoKey, so the draw by star grade cannot
// give them.
constexpr std::int64_t kEgoCategory = 2;

// The first weapons of a new account: a few normal weapons on the board and the ego
// weapon of its collection in slot 0 with its first ability.
constexpr std::int32_t kStartEgoKey = 103101;
// Of also starts a new account with this ability held at level 1. Without that,
// EquippedAbilityValue would count nothing for the first weapon.
constexpr std::int32_t kStartAbility = 139001;
// The highest ability level.
constexpr std::int64_t kAbilityLevelMaxValue = 1011051;

Status Fail(std::string why) {
    return Status::Fail(std::move(why));
}

using tables::RowWhere;

// The table counts from 1 and the model from 0, so index 0 is looked up as row 1. The range check
// also makes the index fit to use on the board's array, which GrantNormal and its like rely on.
bool HasNormalRow(std::int32_t index) {
    return index >= 0 && index < WeaponModel::kNormalCount &&
           RowWhere("_102_normal_weapon", "_index", index + 1) != nullptr;
}

// Null when the table has no such weapon; callers check before they read a column.
const nlohmann::json* EgoRow(std::int32_t key) {
    return RowWhere("_103_ego_weapon", "_key", key);
}

// Whether any of the row's draw chances ("_chance...") is above 0. A row with none, such
// as a weapon that only a mission hands out, never comes out of a draw.
bool HasDrawChance(const nlohmann::json& row) {
    for (const auto& item : row.items())
        if (item.key().starts_with("_chance") && item.value().is_number() && item.value().get<double>() > 0)
            return true;
    return false;
}

// Gives 0 when the weapon or its group is missing. GrantEgo compares groups for equality, so two
// weapons that both come out as 0 count as one group there.
std::int64_t GroupOf(std::int32_t key) {
    const nlohmann::json* row = EgoRow(key);
    return row ? tables::Int(*row, "_group").value_or(0) : 0;
}

// Quartz of one level step from normal index k, as the client reads it.
std::int64_t MergeQuartz(std::int32_t k) {
    // Each normal index has its own value: index 0 reads 101046 and index 8 reads 101054. The
    // three ego merges, 9 to 11, share 101055.
    if (k >= 0 && k <= kLastNormal) return tables::GlobalValue1(101046 + k).value_or(0);
    if (k >= 9 && k <= 11) return tables::GlobalValue1(101055).value_or(0);
    return 0;
}

// The grade weights of the ego merge of normal index 9, 10 and 11 (six per source).
std::int64_t GradeWeightBase(std::int32_t index) {
    // The weight of star grade s is at this base + s - 1, so grade 3 of index 9 is read from
    // 1010869. Any index other than 9 and 10 takes the last base, which is why MergeEgo checks for
    // 9 to 11 before it draws.
    return index == 9 ? 1010867 : index == 10 ? 1010877 : 1010887;
}

// Indices 0 to 9 name themselves, 10 is the shine form of 9, and whatever is above becomes the god
// key. Two indices past 10 would therefore write the same member.
std::string NormalKey(int i) {
    return i < 10 ? "weapon_" + std::to_string(i) : i == 10 ? "weapon_9_shine" : "weapon_9_god";
}

// One step of the SplitMix64 generator: the state moves on by a fixed amount and a mixed copy of
// it is returned. The caller's state is changed, and the same state gives the same number again.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// JsonT is the reply type by default and nlohmann::json for the stored record. The names must
// match those ReadEgo knows, because a member it does not recognise is skipped on load and the
// weapon would lose that value.
template <class JsonT = Json>
JsonT EgoRecord(const EgoWeapon& e) {
    JsonT r = JsonT::object();
    r["weapon_key"] = e.key;
    r["id"] = e.id;
    r["reinforce"] = e.reinforce;
    r["gold_level"] = e.goldLevel;
    r["soul_level"] = e.soulLevel;
    r["consumed_soul"] = e.consumedSoul;
    r["skill_level"] = e.skillLevel;
    r["equip_index"] = e.equipIndex;
    r["is_locked"] = e.locked;
    r["ability_data_key_1"] = e.abilities[0];
    r["ability_data_key_2"] = e.abilities[1];
    return r;
}

// One pass over the record's members: the model reads (and Store compares) every ego
// weapon of the account on each request, and ten look-ups by name apiece cost more
// than the checks of a batch.
EgoWeapon ReadEgo(const nlohmann::json& r) {
    // The library's own exception type is thrown so that Of's catch handles a non-object like a
    // member of the wrong type, by starting the record over.
    if (!r.is_object())
        throw nlohmann::json::type_error::create(306, "an ego weapon is not an object", nullptr);
    EgoWeapon e;
    // Unknown names are passed over and missing ones leave the member as EgoWeapon initialises it,
    // so older and shorter records still load. A known name with a value of the wrong kind throws.
    for (auto it = r.begin(); it != r.end(); ++it) {
        const std::string_view name = it.key();
        const nlohmann::json& v = it.value();
        if (name == "weapon_key")
            e.key = v.get<std::int32_t>();
        else if (name == "id")
            e.id = v.get<std::int64_t>();
        else if (name == "reinforce")
            e.reinforce = v.get<std::int32_t>();
        else if (name == "gold_level")
            e.goldLevel = v.get<std::int32_t>();
        else if (name == "soul_level")
            e.soulLevel = v.get<std::int32_t>();
        else if (name == "consumed_soul")
            e.consumedSoul = v.get<std::int64_t>();
        else if (name == "skill_level")
            e.skillLevel = v.get<std::int32_t>();
        else if (name == "equip_index")
            e.equipIndex = v.get<std::int32_t>();
        else if (name == "is_locked")
            e.locked = v.get<bool>();
        else if (name == "ability_data_key_1")
            e.abilities[0] = v.get<std::int32_t>();
        else if (name == "ability_data_key_2")
            e.abilities[1] = v.get<std::int32_t>();
    }
    return e;
}

// The soul a weapon has paid for its soul level: the table's total for that level.
std::optional<std::int64_t> SoulFor(std::int32_t level) {
    // Level 0 costs nothing and needs no row. For other levels an empty result means the table has
    // no total, and the callers refuse the change rather than count it as free.
    if (level == 0) return 0;
    const nlohmann::json* row = RowWhere("_143_NeedSoulForSoulLevel", "_key", level);
    if (!row) return std::nullopt;
    return tables::Int(*row, "_need_soul");
}

// The state of a record that holds no "normal" member: two weapons of index 0, one of index 1, and
// the ego weapon with id 1. Of works out the next id afterwards, which makes it 2 here.
void StartWeapons(std::array<std::int32_t, WeaponModel::kNormalCount>& normal, std::vector<EgoWeapon>& egos) {
    normal.fill(0);
    normal[0] = 2;
    normal[1] = 1;
    EgoWeapon first;
    first.key = kStartEgoKey;
    first.id = 1;
    first.goldLevel = 1;
    first.skillLevel = 1;
    first.equipIndex = 0;
    first.abilities = {kStartAbility, 0};
    egos = {first};
}

}  // namespace

// The list decides which currencies a model has as well as what Asset sends. Of starts each name
// at 0 and ignores stored names outside the list, so taking a name out loses its stored amount at
// the next Store.
const std::vector<std::string>& WeaponModel::CurrencyNames() {
    static const std::vector<std::string> names = {"gem",
                                                   "gem_cash",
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
    return names;
}

// AddBoosts looks each of these up with at(), which throws on a missing key, so a name added here
// also needs a starting value in Of.
const std::vector<std::string>& WeaponModel::BoostNames() {
    static const std::vector<std::string> names = {
        "auto_merge_time", "make_speed_up_time", "remain_auto_gold_lv_up_time",
        "remain_auto_tresure_get_time", "remain_game_speed_up_time"};
    return names;
}

// Reads the best stage straight from the record, without building a model. The stored best can lag
// behind the account's stage, which other code raises, so the larger one counts: a stored 500 with
// the account at 520 gives 520. A missing or unreadable best gives the account's stage.
std::int64_t WeaponModel::StageBestOf(const Account& account) {
    const nlohmann::json& w = FeatureRecordOf(account, "weapon");
    const auto stage = w.find("stage");
    if (stage == w.end() || !stage->is_object()) return account.stage;
    const auto best = stage->find("best");
    return best != stage->end() && best->is_number_integer()
               ? std::max(best->get<std::int64_t>(), account.stage)
               : account.stage;
}

// Each stored member replaces a default, so a record from before a member existed still loads.
// Order matters in places: ids follow the ego weapons, the speed-up's seconds follow the clock,
// and the account's own currencies follow the stored ones. Missing members are fine, but one of
// the wrong type throws and ends in the catch below.
WeaponModel WeaponModel::Of(State& state, Account& account) {
    WeaponModel m;
    const nlohmann::json& w = FeatureRecord(account, "weapon");
    m._stageCur = account.stage;
    m._lab = LabRises(account);
    m._stageBest = account.stage;
    m._stageAccum = account.stage;
    try {
        // Store writes "normal" every time, so a record without it has not been stored by this
        // model and gets the starting weapons.
        if (w.contains("normal")) {
            for (int i = 0; i < kNormalCount; ++i)
                m._normal[i] = w.at("normal").at(static_cast<size_t>(i)).get<std::int32_t>();
            // By reference: a long ego list copied on every request costs more than the checks.
            if (auto egos = w.find("ego"); egos != w.end()) {
                if (egos->is_array()) m._egos.reserve(egos->size());
                for (const auto& r : *egos) m._egos.push_back(ReadEgo(r));
            }
        } else {
            StartWeapons(m._normal, m._egos);
        }
        m._slotNormal.fill(-1);
        if (auto it = w.find("equip"); it != w.end())
            for (int i = 0; i < kSlotCount && i < static_cast<int>(it->size()); ++i) {
                const auto& slot = it->at(static_cast<size_t>(i));
                // A slot stores its index less 20, so index 3 is kept as -17 and read back as 3.
                // An index the table does not know leaves the slot empty.
                const std::int32_t index = slot.value("equip", 0) + 20;
                if (slot.value("is_equip", false) && HasNormalRow(index)) m._slotNormal[i] = index;
            }
        // New ids start above both the stored counter and the highest id in use. Ids 1 and 7
        // without a counter give 8; a counter of 12 gives 12, so ids of weapons that are gone are
        // not handed out again.
        std::int64_t maxId = 0;
        for (const auto& e : m._egos) maxId = std::max(maxId, e.id);
        m._nextEgoId = std::max(w.value("next_ego_id", std::int64_t{0}), maxId + 1);
        // Slots 0 and 1 begin open. The loop below starts at 1, so a stored list cannot close slot
        // 0.
        m._slotOpen = {true, true, false, false, false, false};
        if (auto it = w.find("slot_open"); it != w.end())
            for (int i = 1; i < kSlotCount && i < static_cast<int>(it->size()); ++i)
                m._slotOpen[i] = it->at(static_cast<size_t>(i)).get<bool>();
        // A record without a collection gets one from the weapons held, each key once however many
        // copies there are.
        if (auto it = w.find("collection"); it != w.end()) {
            m._collection = it->get<std::vector<std::int32_t>>();
        } else {
            for (const auto& e : m._egos)
                if (std::find(m._collection.begin(), m._collection.end(), e.key) == m._collection.end())
                    m._collection.push_back(e.key);
        }
        if (auto it = w.find("collection_level"); it != w.end())
            for (int i = 0; i < 4 && i < static_cast<int>(it->size()); ++i)
                m._collectionLevel[i] = it->at(static_cast<size_t>(i)).get<std::int32_t>();
        // The maker is kept twice. "stock" and "timer" are the client's own report, sent back by
        // SyncInfo; the credit pair is the server's count, from which the next batch is checked. A
        // record without credit starts it from the report.
        const nlohmann::json maker = w.value("maker", nlohmann::json::object());
        m._makerStock = maker.value("stock", 2);
        m._makerTimer = maker.value("timer", 5.0);
        m._creditStock = maker.value("credit_stock", m._makerStock);
        m._creditTimer = maker.value("credit_timer", m._makerTimer);
        // A maker never stored has run since the account's first login.
        m._now = state.MakerNow();
        m._sessionAt = account.loginAt;
        m._session = allowance::SessionOf(account);
        // With no first login known either, the maker starts at now and has no elapsed time to its
        // credit.
        m._makerAt =
            maker.value("at", account.firstLogin > 0 ? static_cast<double>(account.firstLogin) : m._now);
        // The four numbers belong together: at() throws when one is missing, and the whole record
        // then starts over.
        if (auto it = w.find("chance_up"); it != w.end() && it->is_object())
            m._chanceUp =
                ChanceUp{it->at("featured").get<std::int32_t>(), it->at("extra").get<std::int64_t>(),
                         it->at("five").get<std::int64_t>(), it->at("six").get<std::int64_t>()};
        // These entries also fix the set of boosts: stored names that are not among them are
        // skipped below.
        m._boosts = {{"auto_merge_time", 120.0},
                     {"make_speed_up_time", 60.0},
                     {"remain_auto_gold_lv_up_time", 0.0},
                     {"remain_auto_tresure_get_time", 30.0},
                     {"remain_game_speed_up_time", 0.0}};
        if (auto it = w.find("boost_periods"); it != w.end() && it->is_object())
            for (const auto& [name, p] : it->items())
                m._boostPeriods[name] = {p.value("since", 0.0), p.value("used", 0.0),
                                         p.value("session", std::uint64_t{0})};
        if (auto it = w.find("boosts"); it != w.end())
            for (const auto& [name, seconds] : it->items())
                if (auto known = m._boosts.find(name); known != m._boosts.end())
                    known->second = seconds.get<double>();
        // The speed-up's seconds left follow from its expiry; a record from before the
        // expiry was kept starts its stored seconds now.
        m._gameSpeedUpUntil = w.contains("game_speed_up_until")
                                  ? w.at("game_speed_up_until").get<double>()
                                  : m._now + std::max(0.0, m._boosts.at(kGameSpeed));
        // An expiry of 1000 at time 940 leaves 60 seconds, and a past expiry leaves 0.
        m._boosts[kGameSpeed] = std::max(0.0, m._gameSpeedUpUntil - m._now);
        // Starting amounts come first, then the stored ones over them. Obsidian's 10 therefore
        // counts only until the record holds an amount of its own.
        for (const auto& name : CurrencyNames()) m._currencies[name] = 0;
        m._currencies[kObsidian] = 10;
        if (auto it = w.find("asset"); it != w.end())
            for (const auto& [name, value] : it->items())
                if (auto known = m._currencies.find(name); known != m._currencies.end())
                    known->second = value.get<std::int64_t>();
        // These three must come last: the account's fields are the ones other handlers change, so
        // they win over anything under the same name in the record.
        m._currencies[kGem] = account.gem;
        m._currencies[kGold] = account.gold;
        m._currencies[kDropedSoul] = account.droppedSoul;
        // The stage moves on by sync batches, which raise the current and the
        // accumulated stage alike: the record keeps the best and the distance between them.
        const nlohmann::json stage = w.value("stage", nlohmann::json::object());
        m._stageBest = std::max(stage.value("best", m._stageCur), m._stageCur);
        // The accumulated stage is rebuilt from the distance: 40 over a current stage that has
        // since gone from 100 to 110 gives 150. The sum stops at the 64-bit maximum instead of
        // overflowing.
        const std::int64_t over = stage.value("accum_over_cur", std::int64_t{0});
        m._stageAccum = over > kI64Max - m._stageCur ? kI64Max : m._stageCur + over;
        m._rebirthCount = stage.value("rebirth_count", 0);
        m._boardLeeway = w.value("board_leeway", 0);
        // A new account holds the ability its first weapon carries.
        m._abilityLevels = {{kStartAbility, HeldAbility{1, 0}}};
        if (auto it = w.find("abilities"); it != w.end() && it->is_array()) {
            // A stored list replaces the starting ability even when it is empty, so an account can
            // hold no ability at all.
            m._abilityLevels.clear();
            // [key, level] or, since abilities gain exp, [key, level, exp].
            for (const auto& a : *it)
                m._abilityLevels[a.at(0).get<std::int32_t>()] = {
                    a.at(1).get<std::int32_t>(), a.size() > 2 ? a.at(2).get<std::int32_t>() : 0};
        }
        m._abilityDraws = w.value("ability_draws", 1);
        // Each array has one count per index the client merges, 0 to 7. A stored array of another
        // length is ignored, since its entries could not be matched to the indices.
        for (auto [name, counts] : {std::pair{"merges", &m._merges}, std::pair{"doubles", &m._doubles}})
            if (auto it = w.find(name); it != w.end() && it->is_array() && it->size() == counts->size())
                *counts = it->get<std::array<std::int64_t, 8>>();
        if (auto it = w.find("draw"); it != w.end()) {
            m._draw = it->get<std::uint64_t>();
        } else {
            // Mixing in the player id gives accounts of one server seed different sequences. Once
            // stored, the state itself is read back and the seed no longer matters.
            m._draw = state.seed ^ (static_cast<std::uint64_t>(account.playerId) * 0xD1B54A32D192ED03ull);
        }
    } catch (const nlohmann::json::exception& e) {
        engine::log::Warning("devserver: weapon record of player " + std::to_string(account.playerId) +
                             " unreadable, starting over: " + e.what());
        // Emptying the record ends the recursion, as the second pass finds no stored member to
        // misread. The weapons and the currencies of the record are lost; gem, gold, dropped soul
        // and the stage live in the account and stay.
        FeatureRecord(account, "weapon") = nlohmann::json::object();
        return Of(state, account);
    }
    return m;
}

// Builds the record anew, so a member that is not written here is gone afterwards, and a new field
// needs its line both here and in Of. The account's gem, gold, dropped soul and stage are
// overwritten with the model's values, which means a change made to them directly between Of and
// Store is lost.
void WeaponModel::Store(Account& account) const {
    nlohmann::json& record = FeatureRecord(account, "weapon");
    nlohmann::json w = nlohmann::json::object();
    w["normal"] = _normal;
    // A change touches a few of a long list of ego weapons: the stored records are kept
    // and only those that differ are written again.
    nlohmann::json egos = nlohmann::json::array();
    // The old list is moved out only when it has as many weapons as the model. Otherwise `egos`
    // stays empty and the loop writes each one. Moving is fine because the whole record is
    // replaced at the end.
    if (auto it = record.find("ego"); it != record.end() && it->is_array() && it->size() == _egos.size())
        egos = std::move(*it);
    for (size_t i = 0; i < _egos.size(); ++i) {
        // Comparing the parsed weapon rather than its JSON leaves an equal record untouched, and a
        // changed or shifted one is rewritten in place.
        if (i < egos.size() && ReadEgo(egos[i]) == _egos[i]) continue;
        if (i < egos.size())
            egos[i] = EgoRecord<nlohmann::json>(_egos[i]);
        else
            egos.push_back(EgoRecord<nlohmann::json>(_egos[i]));
    }
    w["ego"] = std::move(egos);
    nlohmann::json equip = nlohmann::json::array();
    for (int i = 0; i < kSlotCount; ++i)
        equip.push_back(
            {{"is_equip", _slotNormal[i] >= 0}, {"equip", _slotNormal[i] >= 0 ? _slotNormal[i] - 20 : 0}});
    w["equip"] = std::move(equip);
    w["next_ego_id"] = _nextEgoId;
    w["slot_open"] = _slotOpen;
    w["collection"] = _collection;
    w["collection_level"] = _collectionLevel;
    w["maker"] = {{"stock", _makerStock},
                  {"timer", _makerTimer},
                  {"at", _makerAt},
                  {"credit_stock", _creditStock},
                  {"credit_timer", _creditTimer}};
    if (_chanceUp)
        w["chance_up"] = {{"featured", _chanceUp->featured},
                          {"extra", _chanceUp->extra},
                          {"five", _chanceUp->five},
                          {"six", _chanceUp->six}};
    w["boosts"] = _boosts;
    w["game_speed_up_until"] = _gameSpeedUpUntil;
    Json periods = Json::object();
    for (const auto& [name, p] : _boostPeriods)
        periods[name] = {{"since", p.since}, {"used", p.used}, {"session", p.session}};
    w["boost_periods"] = std::move(periods);
    nlohmann::json asset = nlohmann::json::object();
    // The three currencies the account keeps are left out, so there is one stored amount for each.
    for (const auto& [name, value] : _currencies)
        if (name != kGem && name != kGold && name != kDropedSoul) asset[name] = value;
    w["asset"] = std::move(asset);
    // StartOver lowers the current stage but not the accumulated one, so the distance grows: stage
    // 300 with 300 accumulated is stored as 299 over after a restart at 1.
    w["stage"] = {
        {"best", _stageBest}, {"accum_over_cur", _stageAccum - _stageCur}, {"rebirth_count", _rebirthCount}};
    w["draw"] = _draw;
    w["merges"] = _merges;
    w["doubles"] = _doubles;
    w["board_leeway"] = _boardLeeway;
    w["abilities"] = nlohmann::json::array();
    for (const auto& [key, held] : _abilityLevels) w["abilities"].push_back({key, held.level, held.exp});
    w["ability_draws"] = _abilityDraws;
    record = std::move(w);
    account.gem = _currencies.at(kGem);
    account.gold = _currencies.at(kGold);
    account.droppedSoul = _currencies.at(kDropedSoul);
    account.stage = _stageCur;
}

// A slot can be filled from two sides: a normal weapon in _slotNormal, or an ego weapon whose
// equipIndex names it. The slot is used as an array index unchecked, so callers test its range
// first.
bool WeaponModel::SlotTaken(std::int32_t slot) const {
    if (_slotNormal[slot] >= 0) return true;
    return std::any_of(_egos.begin(), _egos.end(), [&](const EgoWeapon& e) { return e.equipIndex == slot; });
}

// Counts either the god weapons or the rest, because each kind has the full board limit to itself.
// Weapons in slots are not on the board and do not count.
std::int32_t WeaponModel::BoardNormals(bool god) const {
    std::int32_t n = 0;
    for (int i = 0; i < kNormalCount; ++i)
        if ((i == kGodIndex) == god) n += _normal[i];
    return n;
}

std::int64_t WeaponModel::LevelCap() const {
    return LevelCapAt(_stageBest);
}

// Levels start at 1 and rise by one for each full step of stages: with 100 stages a level, a best
// stage of 250 gives level 3. Without a positive table value the level stays 1.
std::int64_t WeaponModel::AccountLevelAt(std::int64_t best) {
    const std::int64_t perLevel = tables::GlobalValue1(101076).value_or(0);
    return (perLevel > 0 ? best / perLevel : 0) + 1;
}

// The cap is the account level times the table's step: level 3 with a step of 50 gives 150.
// Dividing before multiplying keeps the product from overflowing, and anything above the 32-bit
// maximum becomes that maximum. A missing or negative step gives a cap of 0.
std::int64_t WeaponModel::LevelCapAt(std::int64_t best) {
    const std::int64_t accountLevel = AccountLevelAt(best);
    const std::int64_t step = std::max<std::int64_t>(tables::GlobalValue1(101427).value_or(0), 0);
    return step > 0 && accountLevel > kI32Max / step ? kI32Max : accountLevel * step;
}

// Null for an unknown id. The pointer goes into _egos, so it must not be kept over a GrantEgo,
// which may move the list, or over ClearWeapons.
EgoWeapon* WeaponModel::FindEgo(std::int64_t id) {
    for (auto& e : _egos)
        if (e.id == id) return &e;
    return nullptr;
}

// Returns the gold level from before the gain. No gold is taken here, so paying for the levels is
// left to the caller.
engine::Result<std::int32_t> WeaponModel::AddGoldLevels(std::int64_t id, std::int64_t levels,
                                                        std::int64_t cap) {
    using R = engine::Result<std::int32_t>;
    EgoWeapon* e = FindEgo(id);
    if (!e) return R::Fail("the account has no ego weapon of id " + std::to_string(id));
    if (levels < 1) return R::Fail("a gold level-up of weapon " + std::to_string(id) + " without a level");
    // Comparing with the room left avoids a sum that could overflow. At level 90 with a cap of
    // 100, 10 levels pass and 11 are refused; a weapon already above the cap gains nothing. The
    // narrowing below relies on a cap within 32 bits.
    if (levels > cap - e->goldLevel)
        return R::Fail("weapon " + std::to_string(id) + " at gold level " + std::to_string(e->goldLevel) +
                       " cannot gain " + std::to_string(levels) + " (the cap is " + std::to_string(cap) +
                       ")");
    const std::int32_t before = e->goldLevel;
    e->goldLevel = static_cast<std::int32_t>(before + levels);
    return before;
}

// Adds up the passive skills of one buff type over the ego weapons in slots. A weapon or skill
// with missing or malformed table data adds nothing instead of failing the whole sum.
double WeaponModel::EquippedPassiveRate(std::int64_t buffType) const {
    constexpr std::int64_t kTargetMe = 1;
    double total = 0;
    for (const auto& e : _egos) {
        if (e.equipIndex < 0) continue;
        const nlohmann::json* row = EgoRow(e.key);
        if (!row) continue;
        const auto passives = row->find("_passive");
        if (passives == row->end() || !passives->is_array()) continue;
        for (const auto& key : *passives) {
            // A key of 0 is an unused place in the weapon's list of passives.
            if (!key.is_number_integer() || key.get<std::int64_t>() == 0) continue;
            const nlohmann::json* p = RowWhere("_111_passive_skill", "_key", key.get<std::int64_t>());
            if (!p || tables::Int(*p, "_buff") != buffType) continue;
            const auto params = p->find("_buff_params");
            if (params == p->end() || !params->is_array() || params->empty() || !(*params)[0].is_number())
                continue;
            // A passive that targets its owner counts once and any other counts for all six slots:
            // a first parameter of 0.1 adds 0.2 in the first case and 1.2 in the second. Negative
            // parameters count as 0.
            const double reach = tables::Int(*p, "_target") == kTargetMe ? 1.0 : kSlotCount;
            total += 2.0 * reach * std::max(0.0, (*params)[0].get<double>());
        }
    }
    return total;
}

Json WeaponModel::AbilityCollection() const {
    Json list = Json::array();
    for (const auto& [key, held] : _abilityLevels)
        list.push_back({{"data_key", key}, {"level", held.level}, {"exp", held.exp}});
    return list;
}

// Sets the level and exp outright, also for an ability already held. When the table lacks the
// highest level, the limit is 0 and every grant is refused.
Status WeaponModel::GrantAbility(std::int32_t key, std::int32_t level, std::int32_t exp) {
    if (!RowWhere("_139_ability", "_key", key)) return Fail("no ability " + std::to_string(key));
    const std::int64_t most = tables::GlobalValue1(kAbilityLevelMaxValue).value_or(0);
    if (level < 1 || level > most) return Fail("level must be 1 to " + std::to_string(most));
    if (exp < 0) return Fail("exp must be from 0");
    _abilityLevels[key] = {level, exp};
    return engine::Ok{};
}

// A held ability keeps its level and only gains exp; a new one starts at the given level, at least
// 1, with the exp on top of 0. Held at level 5 with 30 exp, a call with level 1 and 20 exp leaves
// level 5 and 50 exp. The key is not looked up in the table here.
void WeaponModel::HoldAbility(std::int32_t key, std::int64_t level, std::int32_t addExp) {
    const auto clamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(level, 1, std::numeric_limits<std::int32_t>::max()));
    auto [it, added] = _abilityLevels.emplace(key, HeldAbility{clamped, 0});
    it->second.exp = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{it->second.exp} + addExp, std::numeric_limits<std::int32_t>::max()));
}

// Like the passives, only weapons in slots count, but here the value also depends on the level the
// account holds the ability at.
double WeaponModel::EquippedAbilityValue(std::int64_t buffType) const {
    double total = 0;
    for (const auto& e : _egos) {
        if (e.equipIndex < 0) continue;
        for (std::int32_t key : e.abilities) {
            // An ability the account does not hold gives its weapon nothing, on the client too.
            const auto held = _abilityLevels.find(key);
            if (held == _abilityLevels.end()) continue;
            const nlohmann::json* row = RowWhere("_139_ability", "_key", key);
            if (!row || tables::Int(*row, "_buff") != buffType) continue;
            const auto param = [row](const char* column) {
                const auto it = row->find(column);
                return it != row->end() && it->is_array() && !it->empty() && (*it)[0].is_number()
                           ? (*it)[0].get<double>()
                           : 0.0;
            };
            // The first parameter grows by the ratio for each level: 5 with a ratio of 0.5 at
            // level 4 gives 7. A missing column counts as 0, and a negative result adds nothing.
            total += std::max(0.0, param("_buff_params") + held->second.level * param("_params_ratio"));
        }
    }
    return total;
}

// Every check stands before the first change, so a refusal leaves both the weapon and the soul as
// they were. `soul` is the price the client worked out and must equal the server's exactly.
Status WeaponModel::AddSoulLevels(std::int64_t id, std::int64_t levels, std::int64_t soul, std::int64_t cap) {
    EgoWeapon* e = FindEgo(id);
    if (!e) return Fail("the account has no ego weapon of id " + std::to_string(id));
    if (levels < 1) return Fail("a soul level-up of weapon " + std::to_string(id) + " without a level");
    if (levels > cap - e->soulLevel)
        return Fail("weapon " + std::to_string(id) + " at soul level " + std::to_string(e->soulLevel) +
                    " cannot gain " + std::to_string(levels) + " (the cap is " + std::to_string(cap) + ")");
    const auto target = static_cast<std::int32_t>(e->soulLevel + levels);
    const auto from = SoulFor(e->soulLevel);
    const auto to = SoulFor(target);
    if (!from || !to) return Fail("no soul cost for soul level " + std::to_string(target));
    // The table holds totals from level 0 on, so the price is their difference: with 300 at level
    // 10 and 420 at level 12, the two levels cost 120.
    const std::int64_t price = *to - *from;
    if (soul != price)
        return Fail("soul levels " + std::to_string(e->soulLevel) + " to " + std::to_string(target) +
                    " cost " + std::to_string(price) + ", not " + std::to_string(soul));
    std::int64_t& held = _currencies.at("soul");
    if (held < price)
        return Fail("soul levels of weapon " + std::to_string(id) + " cost " + std::to_string(price) +
                    ", the account holds " + std::to_string(held));
    held -= price;
    e->soulLevel = target;
    // Grows by the same price, so it stays in step with the table's total that GrantEgo started it
    // from. It stops at the 64-bit maximum.
    e->consumedSoul = e->consumedSoul > kI64Max - price ? kI64Max : e->consumedSoul + price;
    return engine::Ok{};
}

// With a slot, one weapon goes straight into it and the board's count and limit play no part.
// Without a slot, the weapons go onto the board, as far as it has room for their kind.
Status WeaponModel::GrantNormal(std::int32_t index, std::int32_t count, std::optional<std::int32_t> slot) {
    if (!HasNormalRow(index)) return Fail("no normal weapon of index " + std::to_string(index));
    if (slot) {
        if (count != 1) return Fail("a slot holds one weapon");
        if (*slot < 0 || *slot >= kSlotCount) return Fail("slot must be 0 to 5");
        if (!_slotOpen[*slot]) return Fail("slot " + std::to_string(*slot) + " is locked");
        if (SlotTaken(*slot)) return Fail("slot " + std::to_string(*slot) + " holds a weapon");
        _slotNormal[*slot] = index;
        return engine::Ok{};
    }
    const bool god = index == kGodIndex;
    // This can be below 0, because GrantNormalReward adds weapons without looking at the board's
    // limit.
    const std::int32_t room = BoardMax() - BoardNormals(god);
    if (room <= 0)
        return Fail("the board already holds " + std::to_string(BoardMax()) +
                    (god ? " god weapons" : " normal weapons"));
    if (count < 1 || count > room)
        return Fail("count must be 1 to " + std::to_string(room) + " (the board holds " +
                    std::to_string(BoardMax()) + (god ? " god weapons)" : " normal weapons)"));
    _normal[index] += count;
    return engine::Ok{};
}

// Rewards may go past BoardMax; only the range of the 32-bit count stops them. A count of 0 is
// accepted and changes nothing.
Status WeaponModel::GrantNormalReward(std::int32_t index, std::int64_t count) {
    if (!HasNormalRow(index)) return Fail("no normal weapon of index " + std::to_string(index));
    if (count < 0 || count > std::numeric_limits<std::int32_t>::max() - _normal[index])
        return Fail("the reward's weapons would pass the board's count");
    _normal[index] += static_cast<std::int32_t>(count);
    return engine::Ok{};
}

// All checks come before the id is taken, so a refused grant uses up no id and changes nothing. A
// weapon for a slot must find it open and empty, with no other weapon of its group in any slot;
// slot -1 skips these checks. Returns the new weapon's id.
engine::Result<std::int64_t> WeaponModel::GrantEgo(const EgoGrant& g) {
    using R = engine::Result<std::int64_t>;
    if (!EgoRow(g.key)) return R::Fail("no ego weapon " + std::to_string(g.key));
    if (_egos.size() >= kEgoMax)
        return R::Fail("the account holds " + std::to_string(kEgoMax) + " ego weapons");
    if (g.reinforce < 0 || g.reinforce > kReinforceMax) return R::Fail("reinforce must be 0 to 20");
    if (g.skillLevel < 0 || g.skillLevel > kSkillLevelMax) return R::Fail("skill_level must be 0 to 20");
    const std::int64_t cap = LevelCap();
    if (g.goldLevel < 0 || g.goldLevel > cap || g.soulLevel < 0 || g.soulLevel > cap)
        return R::Fail("gold_level and soul_level must be 0 to " + std::to_string(cap) +
                       " (the cap at best stage " + std::to_string(_stageBest) + ")");
    auto soul = SoulFor(g.soulLevel);
    if (!soul) return R::Fail("no soul cost for soul_level " + std::to_string(g.soulLevel));
    for (std::int32_t a : g.abilities)
        if (a != 0 && !RowWhere("_139_ability", "_key", a)) return R::Fail("no ability " + std::to_string(a));
    // Two empty places, both 0, are allowed; the same real ability twice is not.
    if (g.abilities[0] != 0 && g.abilities[0] == g.abilities[1])
        return R::Fail("the two abilities are the same");
    if (g.slot != -1) {
        if (g.slot < 0 || g.slot >= kSlotCount) return R::Fail("slot must be -1 to 5");
        if (!_slotOpen[g.slot]) return R::Fail("slot " + std::to_string(g.slot) + " is locked");
        if (SlotTaken(g.slot)) return R::Fail("slot " + std::to_string(g.slot) + " holds a weapon");
        const std::int64_t group = GroupOf(g.key);
        for (const auto& e : _egos)
            if (e.equipIndex >= 0 && GroupOf(e.key) == group)
                return R::Fail("a weapon of group " + std::to_string(group) + " is in slot " +
                               std::to_string(e.equipIndex));
    }
    EgoWeapon e;
    e.key = g.key;
    e.id = _nextEgoId++;
    e.reinforce = g.reinforce;
    e.goldLevel = g.goldLevel;
    e.soulLevel = g.soulLevel;
    // The weapon is recorded as having paid the table's total for its soul level, although the
    // grant takes no soul from the account.
    e.consumedSoul = *soul;
    e.skillLevel = g.skillLevel;
    e.equipIndex = g.slot;
    e.locked = g.locked;
    e.abilities = g.abilities;
    _egos.push_back(e);
    // The collection lists each key once and is not shortened when a single weapon goes;
    // ClearWeapons empties it only on request.
    if (std::find(_collection.begin(), _collection.end(), g.key) == _collection.end())
        _collection.push_back(g.key);
    return e.id;
}

std::optional<Json> WeaponModel::EgoRecordOf(std::int64_t id) const {
    for (const auto& e : _egos)
        if (e.id == id) return EgoRecord<Json>(e);
    return std::nullopt;
}

void WeaponModel::ClearWeapons(bool collection) {
    _normal.fill(0);
    _slotNormal.fill(-1);
    _egos.clear();  // ids go on counting: none is handed out twice
    if (collection) _collection.clear();
}

// Replaces the amount instead of adding to it. For gem, gold and dropped soul the new amount
// reaches the account's own fields at Store.
Status WeaponModel::SetCurrency(std::string_view name, std::int64_t value) {
    auto it = _currencies.find(name);
    if (it == _currencies.end()) return Fail("no currency \"" + std::string(name) + "\"");
    if (value < 0) return Fail("a currency cannot be below 0");
    it->second = value;
    return engine::Ok{};
}

std::optional<std::int64_t> WeaponModel::Currency(std::string_view name) const {
    auto it = _currencies.find(name);
    if (it == _currencies.end()) return std::nullopt;
    return it->second;
}

// Keeps 1 <= current <= best <= accumulated, so the distance between accumulated and current that
// Store writes is not negative. Only the first two are held to 32 bits.
Status WeaponModel::SetStage(std::int64_t cur, std::int64_t best, std::int64_t accum) {
    if (cur < 1 || cur > kI32Max || best > kI32Max) return Fail("stages must be 1 to 2147483647");
    if (best < cur) return Fail("the best stage cannot be below the current one");
    if (accum < best) return Fail("the accumulated stage cannot be below the best one");
    _stageCur = cur;
    _stageBest = best;
    _stageAccum = accum;
    return engine::Ok{};
}

// The best and accumulated stages stay, and with them the level cap, which follows the best stage.
// Weapons, soul levels and the other currencies are kept too; only the gold levels go back to 0.
// The rebirth count stops at its maximum.
void WeaponModel::StartOver() {
    _stageCur = 1;
    _currencies[kGold] = 0;
    _currencies[kDropedSoul] = 0;
    for (auto& e : _egos) e.goldLevel = 0;
    if (_rebirthCount < std::numeric_limits<std::int32_t>::max()) ++_rebirthCount;
}

// The range is checked before SlotTaken uses the slot as an index. A slot with a weapon cannot be
// locked, so no weapon ends up behind a lock this way; unlocking an open slot is harmless.
Status WeaponModel::SetSlotLock(std::int32_t slot, bool locked) {
    if (slot == 0) return Fail("slot 0 is always open");
    if (slot < 1 || slot >= kSlotCount) return Fail("slots 1 to 5 have locks");
    if (locked && SlotTaken(slot)) return Fail("slot " + std::to_string(slot) + " holds a weapon");
    _slotOpen[slot] = !locked;
    return engine::Ok{};
}

// Both values are checked before either is written, and one that is not given keeps its present
// value. The credit is set to the same numbers and the clock restarts at now, so time that ran
// before the call does not refill the maker on top.
Status WeaponModel::SetMaker(std::optional<std::int64_t> stock, std::optional<double> timer) {
    if (stock) {
        const std::int64_t max = MakerMax();
        if (*stock < 0 || *stock > max) return Fail("stock must be 0 to " + std::to_string(max));
    }
    if (timer && !(std::isfinite(*timer) && *timer >= 0 && *timer <= 86400))
        return Fail("timer must be 0 to 86400 seconds");
    if (stock) _makerStock = static_cast<std::int32_t>(*stock);
    if (timer) _makerTimer = *timer;
    _creditStock = _makerStock;
    _creditTimer = _makerTimer;
    _makerAt = _now;
    return engine::Ok{};
}

// Replaces the seconds left, where GrantBoost adds to them. The period starts over at now with
// nothing used, so use reported earlier is not held against the new time.
Status WeaponModel::SetBoost(std::string_view name, double seconds) {
    auto it = _boosts.find(name);
    if (it == _boosts.end()) return Fail("no boost \"" + std::string(name) + "\"");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds)
        return Fail(std::string(name) + " must be 0 to " +
                    std::to_string(static_cast<std::int64_t>(kMaxSeconds)));
    it->second = seconds;
    _boostPeriods[std::string(name)] = {_now, 0, _session};  // the time was given now
    if (name == kGameSpeed) _gameSpeedUpUntil = _now + seconds;
    return engine::Ok{};
}

// Only a far-off expiry is refused. A past one is accepted and simply leaves 0 seconds.
Status WeaponModel::SetGameSpeedUpExpiry(double until) {
    if (!std::isfinite(until) || until - _now > kMaxSeconds)
        return Fail("the speed-up expiry must be within " +
                    std::to_string(static_cast<std::int64_t>(kMaxSeconds)) + " seconds of now");
    _gameSpeedUpUntil = until;
    _boosts[kGameSpeed] = std::max(0.0, until - _now);
    return engine::Ok{};
}

Status WeaponModel::GrantGameSpeedUp(double addTime) {
    const auto grant = tables::GlobalValue1(kGameSpeedGrantValue);
    if (!grant) return Fail("no speed-up grant in the tables");
    // The client reads the value as a 32-bit integer.
    const auto seconds = static_cast<double>(static_cast<std::int32_t>(*grant));
    if (addTime != seconds)
        return Fail("a speed-up grant is " + std::to_string(static_cast<std::int64_t>(seconds)) + " seconds");
    // The remaining time is taken from the expiry and may be up to the report slack of one second.
    // SetBoost then replaces it, so the rest is not added to the new grant.
    if (_gameSpeedUpUntil - _now > kReportSlack) return Fail("speed-up granted while time remains");
    return SetBoost(kGameSpeed, seconds);
}

// Adds to the time left and keeps the period of use running, so seconds already reported still
// count against it.
Status WeaponModel::GrantBoost(std::string_view name, double seconds) {
    auto it = _boosts.find(name);
    if (it == _boosts.end()) return Fail("no boost \"" + std::string(name) + "\"");
    if (!std::isfinite(seconds) || seconds < 0 || it->second + seconds > kMaxSeconds)
        return Fail(std::string(name) + " would pass " +
                    std::to_string(static_cast<std::int64_t>(kMaxSeconds)));
    if (name == kGameSpeed) {
        // An expired speed-up is extended from now, not from its old expiry: until 900 at time
        // 1000 with 60 seconds gives 1060, where a plain sum would give 960 and no time at all.
        _gameSpeedUpUntil = std::max(_gameSpeedUpUntil, _now) + seconds;
        it->second = _gameSpeedUpUntil - _now;
    } else {
        it->second += seconds;
    }
    return engine::Ok{};
}

// Advances the stored state, so the next draw differs, also in a later request once the model has
// been stored.
std::uint64_t WeaponModel::Draw(std::uint64_t bound) {
    return DrawWith(_draw, bound);
}

std::uint64_t WeaponModel::DrawWith(std::uint64_t& state, std::uint64_t bound) {
    // A bound of 0 or 1 has just one answer, and the state does not move for it.
    if (bound <= 1) return 0;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    // For a bound of 10 the limit is 18446744073709551610, a multiple of 10. The six values from
    // there up would favour the low results, so they are thrown away and drawn again.
    for (;;) {
        const std::uint64_t v = SplitMix(state);
        if (v < limit) return v % bound;
    }
}

bool WeaponModel::HasNoWeapons() const {
    return BoardNormals(false) + BoardNormals(true) == 0 && _egos.empty() &&
           std::all_of(_slotNormal.begin(), _slotNormal.end(), [](std::int32_t i) { return i < 0; });
}

// The range is tested by subtraction before the sum is made, so a refusal leaves the quartz as it
// was.
Status WeaponModel::AddQuartz(std::int64_t amount) {
    std::int64_t& quartz = _currencies.at(kQuartz);
    if (amount > kI64Max - quartz) return Fail("the quartz would pass its range");
    quartz += amount;
    return engine::Ok{};
}

// The laboratory's cut shortens the table's period, but not below kMinMakePeriod. A base already
// at or under that minimum is returned as it is, not raised to it. A missing table value gives 0,
// and the callers treat a period of 0 as one that refills nothing.
double WeaponModel::MakerPeriod() const {
    const double base = tables::GlobalValue2(kMakerPeriodValue).value_or(0);
    if (_lab.periodCut <= 0 || base <= kMinMakePeriod) return base;
    return std::max(kMinMakePeriod, base - _lab.periodCut);
}

std::int32_t WeaponModel::MakerMax() const {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(tables::GlobalValue1(kMakerMaxValue).value_or(0) + _lab.stock, 0, kI32Max));
}

std::int32_t WeaponModel::BoardMax() const {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{kBoardMax} + _lab.board, 0, kI32Max));
}

// Both stocks rise together: raising only the reported one would let the next batch be refused for
// weapons the client was given. The sum is made in 64 bits and may pass MakerMax.
void WeaponModel::AddMakerStock(std::int32_t count) {
    if (count <= 0) return;
    _makerStock =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{_makerStock} + count, kI32Max));
    _creditStock =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{_creditStock} + count, kI32Max));
}

// Works out what the maker can have ready now, from the credit stored at _makerAt. Leaving the
// margin aside, a period of 5, a credit timer of 3 and 10 seconds elapsed with 4 of them boosted
// give 3 + 14 = 17: three refills and 2 seconds left over. The stock is not cut to MakerMax here;
// SettleMaker does that.
WeaponModel::MakerCredit WeaponModel::MakerCreditNow() const {
    const double period = MakerPeriod();
    // A clock that reads earlier than the stored time counts as no time passed.
    const double elapsed = std::max(0.0, _now - _makerAt);
    // Under make x2 the timer runs twice as fast, for as long as the boost lasts; the
    // clock's margin covers the timing of the client's flushes.
    const double run =
        (elapsed + std::min(elapsed, std::max(0.0, _boosts.at(kMakeSpeed)))) * allowance::kTimingMargin;
    // A full stock holds its timer at the period: the first make is refilled at once.
    const double credit = _creditTimer + run;
    double refills = period > 0 ? std::floor(credit / period) : 0;
    // A very short period could give a count that does not fit 64 bits, and converting such a
    // double would be undefined.
    refills = std::min(refills, 1e12);
    return {_creditStock + static_cast<std::int64_t>(refills), period > 0 ? credit - refills * period : 0.0};
}

std::int64_t WeaponModel::MakerUnits() const {
    return MakerCreditNow().units;
}

namespace {

// The maker makes index 0, or an index i of 1 to 6 whose chance (global value 101005 + i,
// and what the laboratory adds) the client rolls; an index without a chance is never made.
bool MakerCanMake(std::int32_t code, const LabRise& lab) {
    if (code == 0) return true;
    return code >= 1 && code <= 6 &&
           tables::GlobalValue2(101005 + code).value_or(0) + lab.normalChances[static_cast<size_t>(code)] > 0;
}

// The account's own chance that a merge of index i steps up twice: the table's (global
// value 101012 + i) and what its laboratory's double-merge levels add.
double DoubleMergeChance(std::int32_t index, const LabRise& lab) {
    // The check also keeps the index inside the laboratory's array, which is read without one.
    if (index < 0 || index > kClientMergeMax) return 0;
    return std::clamp(
        tables::GlobalValue2(101012 + index).value_or(0) + lab.doubleMergeChances[static_cast<size_t>(index)],
        0.0, 1.0);
}

}  // namespace

// Replays a batch in order on the board: 0 to 9 is a make, 10 to 17 a merge, 20 to 29 a merge's
// result. With two weapons of index 0, the codes 10 and 21 turn them into one of index 1, while 10
// and 22 make it one of index 2. Each make takes one from `units`, which the caller sees. On
// failure, the codes before the failing one stay applied in the model.
Status WeaponModel::ApplyNormalChanges(const std::vector<std::int32_t>& codes, std::int64_t& units) {
    // A merge's result code follows its merge code at once (the client appends both together).
    std::optional<std::int32_t> mergedBefore;
    // The beginner maker's two weapons right after the merge that earned them.
    std::int32_t bonusIndex = -1;
    int bonusLeft = 0;
    for (size_t n = 0; n < codes.size(); ++n) {
        const std::int32_t code = codes[n];
        const std::string at =
            "nor_weapon_changes[" + std::to_string(n) + "] = " + std::to_string(code) + ": ";
        // The merge is remembered for exactly one code: 10, 0, 21 fails at 21 because the make
        // stands between. A merge with no result code after it is accepted as a plain one.
        const std::optional<std::int32_t> pair = mergedBefore;
        mergedBefore.reset();
        // These weapons take no unit and skip the checks on the maker and the board. After a
        // result of 26 that earns the bonus, the next two codes may each be 6; any other code ends
        // the bonus, and a third 6 is judged as an ordinary make.
        if (bonusLeft > 0 && code == bonusIndex) {
            --bonusLeft;
            ++_normal[code];
            continue;
        }
        bonusLeft = 0;
        if (code >= 0 && code <= 9) {
            if (!MakerCanMake(code, _lab))
                return Fail(at + "the maker cannot make index " + std::to_string(code));
            if (units <= 0)
                return Fail(at + "more weapons made than the maker had ready (stock " +
                            std::to_string(_creditStock) + ", timer " + std::to_string(_creditTimer) +
                            " s, " + std::to_string(std::max(0.0, _now - _makerAt)) +
                            " s since it was stored)");
            // Only makes are held to the board's limit, as a merge takes two weapons and returns
            // one. The leeway lets a board already over its limit by weapons from a slot go on
            // making.
            if (BoardNormals(false) >= BoardMax() + _boardLeeway)
                return Fail(at + "the board already holds " + std::to_string(BoardNormals(false)) +
                            " normal weapons (" + std::to_string(BoardMax()) + " and " +
                            std::to_string(_boardLeeway) + " back from a slot)");
            if (!HasNormalRow(code)) return Fail(at + "no normal weapon of index " + std::to_string(code));
            --units;
            ++_normal[code];
        } else if (code >= 10 && code < 20) {
            const std::int32_t i = code - 10;
            if (i > kClientMergeMax)
                return Fail(at + "index " + std::to_string(i) + " is merged by the server, not in a batch");
            if (_normal[i] < 2)
                return Fail(at + "a merge of index " + std::to_string(i) + " needs two, the board holds " +
                            std::to_string(_normal[i]));
            // The merge is applied in full here as a single step up; a result code of one step
            // only confirms it.
            _normal[i] -= 2;
            ++_normal[i + 1];
            if (auto st = AddQuartz(MergeQuartz(i)); !st) return Fail(at + st.error());
            // Counted before its result code is read, so the bound on double merges already
            // includes this merge.
            ++_merges[i];
            mergedBefore = i;
        } else if (code >= 20 && code < 30) {
            const std::int32_t r = code - 20;
            if (!pair) return Fail(at + "a merge result without its merge right before it");
            if (r != *pair + 1 && r != *pair + 2)
                return Fail(at + "a merge of index " + std::to_string(*pair) + " gives index " +
                            std::to_string(*pair + 1) + " or " + std::to_string(*pair + 2));
            // A double merge: the result of the merge steps up once more.
            if (r == *pair + 2) {
                if (!HasNormalRow(r)) return Fail(at + "no normal weapon of index " + std::to_string(r));
                // The client rolls the double merge and reports its outcome (the request
                // has no room for a roll of the server's), so a roll of its own would refuse
                // honest merges: the count is bounded by what the account's chance can give
                // over the merges the server has seen instead.
                const std::int64_t most =
                    allowance::MostSuccesses(DoubleMergeChance(*pair, _lab), _merges[*pair]);
                if (_doubles[*pair] + 1 > most)
                    return Fail(at + "a double merge of index " + std::to_string(*pair) + " past the " +
                                std::to_string(most) + " its chance gives in " +
                                std::to_string(_merges[*pair]) + " merges");
                ++_doubles[*pair];
                // The merge code has already put index r - 1 on the board, so this weapon is
                // raised once more. Codes 13 and 25 leave one of index 5 in place of the one of
                // index 4, with the quartz of steps 3 and 4 paid.
                --_normal[r - 1];
                ++_normal[r];
                if (auto st = AddQuartz(MergeQuartz(r - 1)); !st) return Fail(at + st.error());
            }
            // Asked only now because the answer depends on the board with the new weapon on it,
            // after a double merge as well.
            bonusIndex = BeginnerBonusIndex(r);
            bonusLeft = bonusIndex >= 0 ? 2 : 0;
        } else {
            return Fail(at + "no such normal-weapon change (0-9 made, 10-17 merged, 20-29 merge result)");
        }
    }
    return engine::Ok{};
}

// Returns the merge's index when the bonus is due and -1 when not. It is due for results 6 to 8
// when the new weapon is the only one of its index and no normal weapon, on the board or in a
// slot, is higher. With a single 7 just made and an 8 in a slot, there is no bonus.
std::int32_t WeaponModel::BeginnerBonusIndex(std::int32_t result) const {
    constexpr std::int32_t kFirst = 6, kLast = 8;
    if (!_beginnerMaker || result < kFirst || result > kLast) return -1;
    std::int32_t highest = -1, same = 0;
    for (std::int32_t i = 0; i < kNormalCount; ++i) {
        if (_normal[i] > 0) highest = i;
        if (i == result) same += _normal[i];
    }
    for (std::int32_t s : _slotNormal) {
        highest = std::max(highest, s);
        if (s == result) ++same;
    }
    // Ego weapons have grades too, and the client counts every kind.
    for (const auto& e : _egos)
        for (const auto& row : tables::Rows("_103_ego_weapon"))
            if (tables::Int(row, "_key") == e.key && tables::Int(row, "_index").value_or(0) - 1 == result)
                ++same;
    return highest == result && same == 1 ? result : -1;
}

// Settles the maker after a batch, where `units` is what was ready less what was made. The
// client's stock and timer are cut to what those units allow, and the server's credit is then
// worked out apart from them. Of the report, only a stock up to the units left is kept: 15
// reported with 12 left is stored as 12.
void WeaponModel::SettleMaker(std::int64_t units, std::int64_t stock, double timer) {
    const double period = std::max(MakerPeriod(), 0.0);
    const std::int64_t most = std::max<std::int64_t>(0, std::min<std::int64_t>(units, MakerMax()));
    _makerStock = static_cast<std::int32_t>(std::clamp<std::int64_t>(stock, 0, most));
    // A client back from a long time away holds more than a period on its timer and turns
    // it into stock one frame at a time: the timer is kept, but never past the weapons
    // that are left of `units`.
    const double left = static_cast<double>(std::max<std::int64_t>(0, units - _makerStock));
    // With 12 units, a stock of 10 and a period of 5, two weapons may still sit on the timer, so
    // it may read up to 15 seconds. The timer may always reach one full period, and one that is
    // not a finite number becomes 0.
    const double timerMax = std::max(period, std::min(left + 1.0, 1e12) * period);
    _makerTimer = std::isfinite(timer) ? std::clamp(timer, 0.0, timerMax) : 0.0;
    // What the server's own clock says the maker holds, for the next check: the client
    // reports its maker as it was when the batch was made, a little before it arrived,
    // and the time between would otherwise be lost to it.
    // A client whose stock is below its maximum turns a long timer into stock a frame at a
    // time, so what is left over the maximum stays on the timer rather than being lost.
    const MakerCredit credit = MakerCreditNow();
    // The credit must be read above, before the fields it comes from are overwritten here. With a
    // maximum of 30, a period of 5, 34 units and 2 seconds of remainder, the stock becomes 30 and
    // the timer 2 + 4 * 5 = 22.
    const std::int64_t unused = std::max<std::int64_t>(0, units);
    _creditStock = static_cast<std::int32_t>(std::min<std::int64_t>(unused, MakerMax()));
    const double over = static_cast<double>(std::min<std::int64_t>(unused - _creditStock, 1'000'000'000));
    _creditTimer = std::max(0.0, credit.timer) + over * period;
    // A full stock holds at least one period, so the first make after this is refilled at once.
    if (unused >= MakerMax()) _creditTimer = std::max(_creditTimer, period);
    _makerAt = _now;
}

// An account with nothing on the board, in a slot or among its ego weapons has nothing to merge,
// so its maker is filled. The credit is filled as well, or the next batch would be checked against
// the old count.
void WeaponModel::FillMakerIfNoWeapons() {
    if (!HasNoWeapons()) return;
    _makerStock = MakerMax();
    _makerTimer = std::max(MakerPeriod(), 0.0);
    _creditStock = _makerStock;
    _creditTimer = _makerTimer;
    _makerAt = _now;
}

// Merges two of index 8, the step the client leaves to the server. Returns the index that came
// out, 9 or 10.
Result<std::int32_t> WeaponModel::MergeLastNormal() {
    using R = Result<std::int32_t>;
    if (_normal[kLastNormal] < 2)
        return R::Fail("a merge of index 8 needs two, the board holds " +
                       std::to_string(_normal[kLastNormal]));
    // One draw in ten, the value 0, gives index 10. The table row is checked before the two
    // weapons are taken, so a missing row costs no materials.
    const std::int32_t result = Draw(kShineOneIn) == 0 ? 10 : 9;
    if (!HasNormalRow(result)) return R::Fail("no normal weapon of index " + std::to_string(result));
    _normal[kLastNormal] -= 2;
    ++_normal[result];
    if (auto st = AddQuartz(MergeQuartz(kLastNormal)); !st) return R::Fail(st.error());
    return result;
}

// Draws the key of an ego weapon for a merge of this index, or nothing when no row can come out.
// Rows must be in use, have some draw chance and a valid key. With the chance-up event, index 11
// weighs every row against the others; otherwise a star grade is drawn first and then one of its
// rows.
std::optional<std::int32_t> WeaponModel::DrawEgoKey(std::int32_t index) {
    struct Row {
        std::int32_t key;
        std::int64_t grade;
        std::int64_t weight;  // the event's share
    };
    std::vector<Row> rows;
    for (const auto& row : tables::Rows("_103_ego_weapon")) {
        if (tables::Int(row, "_use").value_or(0) == 0 || !HasDrawChance(row)) continue;
        const auto key = tables::Int(row, "_key");
        if (!key || *key <= 0 || *key > kI32Max) continue;
        const bool ego = tables::Int(row, "_categori").value_or(0) == kEgoCategory;
        const std::int64_t grade = tables::Int(row, "_star_grade").value_or(0);
        // The grade -1 keeps a weapon of another category out of the draw by grade, but it still
        // takes part in the event's draw with its own weight.
        rows.push_back({static_cast<std::int32_t>(*key), ego ? grade : -1,
                        std::max<std::int64_t>(0, tables::Int(row, "_chance_god").value_or(0))});
    }
    const auto count = [&](std::int64_t grade) {
        return std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.grade == grade; });
    };
    if (index == 11 && _chanceUp) {
        // The chance-up event shares its five- and six-star weights among those rows, the
        // featured weapon with its extra shares; other rows keep their table share.
        const std::int64_t c5 = count(5);
        // The featured weapon's extra shares are added to the divisor so the total stays the same.
        // With four six-star rows, 2 extra shares and a weight of 600, a share is 600 / 6 = 100:
        // the featured row gets 300 and the other three 100 each. The division drops any
        // remainder.
        const std::int64_t c6 = count(6) + _chanceUp->extra;
        std::int64_t total = 0;
        for (auto& r : rows) {
            if (r.grade == 5) r.weight = c5 > 0 ? _chanceUp->five / c5 : 0;
            if (r.grade == 6) {
                r.weight = c6 > 0 ? _chanceUp->six / c6 : 0;
                if (r.key == _chanceUp->featured) r.weight *= _chanceUp->extra + 1;
            }
            total += r.weight;
        }
        if (total <= 0) return std::nullopt;
        // The number lies below the total, so taking off one row's weight after another ends
        // inside exactly one row. Rows of weight 0 are passed over.
        std::int64_t pick = static_cast<std::int64_t>(Draw(static_cast<std::uint64_t>(total)));
        for (const auto& r : rows) {
            if (pick < r.weight) return r.key;
            pick -= r.weight;
        }
        return std::nullopt;
    }
    // A grade by its weight among the grades that have rows, then one of its rows.
    std::array<std::int64_t, 7> weights{};
    std::int64_t total = 0;
    for (std::int64_t s = 1; s <= 6; ++s) {
        const std::int64_t w =
            std::max<std::int64_t>(0, tables::GlobalValue1(GradeWeightBase(index) + s - 1).value_or(0));
        // A grade without rows gets weight 0, so it cannot be drawn and the others share the whole
        // range. Otherwise the draw could land on a grade with nothing to give.
        weights[s] = count(s) > 0 ? w : 0;
        total += weights[s];
    }
    if (total <= 0) return std::nullopt;
    std::int64_t pick = static_cast<std::int64_t>(Draw(static_cast<std::uint64_t>(total)));
    // Walks up the grades, taking off each weight passed. With weights 70, 20 and 10, a pick of 75
    // leaves 5 after grade 1, which is below 20, so grade 2 is drawn. Element 0 of the array is
    // not used, as grades start at 1.
    std::int64_t grade = 1;
    while (grade < 6 && pick >= weights[grade]) pick -= weights[grade++];
    std::vector<std::int32_t> keys;
    for (const auto& r : rows)
        if (r.grade == grade) keys.push_back(r.key);
    if (keys.empty()) return std::nullopt;
    // Rows of the grade are equally likely. Their chance columns only decided whether they could
    // be drawn at all.
    return keys[Draw(keys.size())];
}

// Merges two weapons of index 9 to 11 into a drawn ego weapon. `refusal` is written only when
// nothing is returned. The index must be checked first, as it selects both the board's entry and
// the weights.
std::optional<EgoMade> WeaponModel::MergeEgo(std::int32_t index, EgoMergeRefusal& refusal) {
    // -1: the materials are not there; -2: this merge cannot be made.
    const auto refuse = [&](std::int64_t status, std::string why) {
        refusal = {status, std::move(why)};
        return std::nullopt;
    };
    if (index < 9 || index > 11) return refuse(-2, "nor_weapon_index must be 9 to 11");
    if (_normal[index] < 2)
        return refuse(-1, "a merge of index " + std::to_string(index) + " needs two, the board holds " +
                              std::to_string(_normal[index]));
    // The key is drawn before the materials are taken, so an empty draw leaves the board alone.
    const auto key = DrawEgoKey(index);
    if (!key) return refuse(-2, "no ego weapon can be drawn for index " + std::to_string(index));
    _normal[index] -= 2;
    EgoGrant grant;
    grant.key = *key;
    auto id = GrantEgo(grant);
    if (!id) return refuse(-2, id.error());
    if (auto st = AddQuartz(MergeQuartz(index)); !st) return refuse(-2, st.error());
    // A god merge also pays one god shard, on top of the quartz of every ego merge.
    if (index == kGodIndex) {
        std::int64_t& shards = _currencies.at(kGodShard);
        if (shards == kI64Max) return refuse(-2, "the god stones would pass their range");
        ++shards;
    }
    return EgoMade{*key, *id};
}

// Takes the change in a boost's seconds as the client reports it. Above the slack of 1 it is a
// grant, below 0 it is time used, and anything between counts as no change. Use is bounded twice,
// by the seconds held and by the server's clock.
Status WeaponModel::ReportBoost(std::string_view name, double add, bool mayGrant) {
    auto it = _boosts.find(name);
    if (it == _boosts.end()) return Fail("no boost \"" + std::string(name) + "\"");
    if (!std::isfinite(add)) return Fail(std::string(name) + ": the time must be a finite number");
    double& seconds = it->second;
    // A boost's time runs out no faster than the server's clock: its period (since the
    // session began, or since the time was granted or set) can have used no more than
    // its seconds, and the reports of the period sum what was used.
    BoostPeriod& period = PeriodOfBoost(name);
    // The most the boost can have run in this period, with the clock's margin added; a period that
    // starts after now gives 0.
    const double runnable = std::max(0.0, _now - period.since) * allowance::kTimingMargin;
    if (add > kReportSlack) {
        // Time only falls by reports; the one rise is the make x2 grant of exactly one
        // period, asked for once the time can have run out.
        const double grant =
            static_cast<double>(static_cast<float>(tables::GlobalValue1(kMakeSpeedGrantValue).value_or(0)));
        if (!mayGrant) return Fail(std::string(name) + ": more time than the account was granted");
        if (add != grant)
            return Fail(std::string(name) + ": a grant is " +
                        std::to_string(static_cast<std::int64_t>(grant)) + " seconds");
        // A grant needs enough clock time for the rest to have run out. With 60 seconds left and
        // 10 used, 70 runnable seconds are enough, while 50 leave room for only 40 more and the
        // grant is refused.
        if (seconds > runnable - period.used + kReportSlack)
            return Fail(std::string(name) + ": granted while time remains");
        seconds = add;
        period = {_now, 0, _session};
        return engine::Ok{};
    }
    // Use may pass the seconds held by up to the slack; the result is then kept at 0 below.
    if (seconds + add < -kReportSlack)
        return Fail(std::string(name) + ": more time used than the account has");
    // Use arrives as a negative number, so subtracting it adds up. With 100 seconds held and none
    // used yet, a report of -30 leaves 70 and needs at least 29 runnable seconds.
    const double used = period.used - std::min(add, 0.0);
    if (used > runnable + kReportSlack)
        return Fail(std::string(name) + ": " + std::to_string(static_cast<std::int64_t>(used)) +
                    " seconds used in " + std::to_string(static_cast<std::int64_t>(runnable)) +
                    " of the server's");
    seconds = std::max(0.0, seconds + std::min(add, 0.0));
    period.used = used;
    return engine::Ok{};
}

// Creates the period on first use. One from another session starts over at this session's login
// with nothing used, while one begun by SetBoost or a grant in this session carries its number and
// is kept.
WeaponModel::BoostPeriod& WeaponModel::PeriodOfBoost(std::string_view name) {
    auto it = _boostPeriods.find(name);
    if (it == _boostPeriods.end()) it = _boostPeriods.emplace(std::string(name), BoostPeriod{}).first;
    // The client counts its use from the download of a new session.
    if (it->second.session != _session) it->second = {static_cast<double>(_sessionAt), 0, _session};
    return it->second;
}

Json WeaponModel::EventList() const {
    // Fills in every member, so both events have the same shape; the parameters that matter are
    // set afterwards.
    const auto event = [](std::int32_t id, std::int32_t type) {
        Json e = Json::object();
        e["id"] = id;
        e["type"] = type;
        e["begin"] = "2026-01-01 00:00:00";
        e["end"] = "2099-12-31 23:59:59";
        e["param_1"] = 0;
        e["param_2"] = 0;
        e["param_3"] = 0;
        e["param_4"] = 0;
        e["param_float_1"] = 0.0;
        e["param_float_2"] = 0.0;
        e["passed_time"] = 3600;
        e["remain_time"] = 86400 * 30;
        return e;
    };
    // Every account has a running payment event, which no weapon rule reads.
    Json payment = event(1, 2);
    payment["param_1"] = 2;
    payment["param_float_1"] = 1.5;
    Json list = Json::array({std::move(payment)});
    // Without a chance-up event the payment event is sent alone. With one, its parameters are the
    // same four numbers DrawEgoKey weighs the rows by, so what is announced and what is drawn
    // agree.
    if (!_chanceUp) return list;
    Json chanceUp = event(2, 1);  // the weapon chance-up
    chanceUp["param_1"] = _chanceUp->featured;
    chanceUp["param_2"] = _chanceUp->extra;
    chanceUp["param_3"] = _chanceUp->five;
    chanceUp["param_4"] = _chanceUp->six;
    list.push_back(std::move(chanceUp));
    return list;
}

Json WeaponModel::GetWeaponReply() const {
    Json normal = Json::object();
    for (int i = 0; i < kNormalCount; ++i) normal[NormalKey(i)] = _normal[i];
    Json egos = Json::array();
    for (const auto& e : _egos) egos.push_back(EgoRecord(e));
    Json equip = Json::object();
    // Only normal weapons show here. A slot with an ego weapon reads as empty, and that weapon's
    // own "equip_index" names the slot.
    for (int i = 0; i < kSlotCount; ++i) {
        // A normal weapon in a slot travels as its index - 20.
        equip["is_equip_" + std::to_string(i)] = _slotNormal[i] >= 0;
        equip["equip_" + std::to_string(i)] = _slotNormal[i] >= 0 ? _slotNormal[i] - 20 : 0;
    }
    Json body = Json::object();
    body["normal_weapons"] = std::move(normal);
    body["ego_weapons"] = {{"array", std::move(egos)}};
    body["weapon_equip"] = std::move(equip);
    return body;
}

Json WeaponModel::WeaponSlots() const {
    Json slots = Json::object();
    // Slot 0 is left out, as it has no lock.
    for (int i = 1; i < kSlotCount; ++i) slots["weapon_slot_" + std::to_string(i)] = _slotOpen[i];
    return slots;
}

Json WeaponModel::CollectionEgo() const {
    Json list = Json::array();
    for (std::int32_t key : _collection) list.push_back({{"data_key", key}});
    return list;
}

// The position in the stored list decides which level is which, so changing this order would swap
// the levels of accounts already stored.
Json WeaponModel::CollectionReward() const {
    Json levels = Json::object();
    levels["level_knight"] = _collectionLevel[0];
    levels["level_wizard"] = _collectionLevel[1];
    levels["level_cleric"] = _collectionLevel[2];
    levels["level_tank"] = _collectionLevel[3];
    return levels;
}

Json WeaponModel::Asset() const {
    Json asset = Json::object();
    // The at() relies on Of having started every listed name, and throws if one is missing.
    for (const auto& name : CurrencyNames()) asset[name] = _currencies.at(name);
    return asset;
}

Json WeaponModel::StageObject() const {
    Json stage = Json::object();
    stage["rebirth_count"] = _rebirthCount;
    stage["stage_current"] = _stageCur;
    stage["stage_best"] = _stageBest;
    stage["stage_accum"] = _stageAccum;
    return stage;
}

void WeaponModel::AddBoosts(Json& boosts) const {
    for (const auto& name : BoostNames()) {
        const double seconds = _boosts.at(name);
        // Whole seconds, the nearest to what the expiry leaves.
        if (name == "remain_game_speed_up_time")
            boosts[name] = std::llround(seconds);
        else
            boosts[name] = seconds;
    }
}

// Sends the reported stock and timer, not the server's credit. Both were last set together with
// _makerAt, so the passed time, in whole seconds and at least 0, counts from the same moment.
Json WeaponModel::SyncInfo() const {
    Json info = Json::object();
    info["nor_weapon_create_cur"] = _makerStock;
    info["nor_weapon_time_cur"] = _makerTimer;
    // The maker ran on since they were stored; a client without a save refills by it.
    info["passed_sync_time"] = static_cast<std::int64_t>(std::floor(std::max(0.0, _now - _makerAt)));
    return info;
}

}  // namespace devserver
