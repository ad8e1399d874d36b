#include "WeaponModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "State.h"
#include "TableSources.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

using engine::Status;

constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
// Longer than any boost a shop sells; keeps times finite and their sums in range.
constexpr double kMaxSeconds = 10.0 * 365 * 86400;

// The currencies the account itself keeps (other handlers pay with them).
constexpr const char* kGem = "gem";
constexpr const char* kGold = "gold";
constexpr const char* kDropedSoul = "droped_soul";
constexpr const char* kObsidian = "obsidian";

// The first weapons of a new account: a few normal weapons on the board and the ego
// weapon of its collection in slot 0 with its first ability.
constexpr std::int32_t kStartEgoKey = 103101;
constexpr std::int32_t kStartAbility = 139001;

Status Fail(std::string why) {
    return Status::Fail(std::move(why));
}

const nlohmann::json* RowWhere(std::string_view table, const char* column, std::int64_t value) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, column) == value) return &row;
    return nullptr;
}

bool HasNormalRow(std::int32_t index) {
    return index >= 0 && index < WeaponModel::kNormalCount &&
           RowWhere("_102_normal_weapon", "_index", index + 1) != nullptr;
}

const nlohmann::json* EgoRow(std::int32_t key) {
    return RowWhere("_103_ego_weapon", "_key", key);
}

std::int64_t GroupOf(std::int32_t key) {
    const nlohmann::json* row = EgoRow(key);
    return row ? tables::Int(*row, "_group").value_or(0) : 0;
}

std::string NormalKey(int i) {
    return i < 10 ? "weapon_" + std::to_string(i) : i == 10 ? "weapon_9_shine" : "weapon_9_god";
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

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

EgoWeapon ReadEgo(const nlohmann::json& r) {
    EgoWeapon e;
    e.key = r.value("weapon_key", 0);
    e.id = r.value("id", std::int64_t{0});
    e.reinforce = r.value("reinforce", 0);
    e.goldLevel = r.value("gold_level", 0);
    e.soulLevel = r.value("soul_level", 0);
    e.consumedSoul = r.value("consumed_soul", std::int64_t{0});
    e.skillLevel = r.value("skill_level", 0);
    e.equipIndex = r.value("equip_index", -1);
    e.locked = r.value("is_locked", false);
    e.abilities = {r.value("ability_data_key_1", 0), r.value("ability_data_key_2", 0)};
    return e;
}

// The soul a weapon has paid for its soul level: the table's total for that level.
std::optional<std::int64_t> SoulFor(std::int32_t level) {
    if (level == 0) return 0;
    const nlohmann::json* row = RowWhere("_143_NeedSoulForSoulLevel", "_key", level);
    if (!row) return std::nullopt;
    return tables::Int(*row, "_need_soul");
}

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

const std::vector<std::string>& WeaponModel::BoostNames() {
    static const std::vector<std::string> names = {
        "auto_merge_time", "make_speed_up_time", "remain_auto_gold_lv_up_time",
        "remain_auto_tresure_get_time", "remain_game_speed_up_time"};
    return names;
}

WeaponModel WeaponModel::Of(State& state, Account& account) {
    WeaponModel m;
    const nlohmann::json& w = FeatureRecord(account, "weapon");
    m._stageCur = account.stage;
    m._stageBest = account.stage;
    m._stageAccum = account.stage;
    try {
        if (w.contains("normal")) {
            for (int i = 0; i < kNormalCount; ++i)
                m._normal[i] = w.at("normal").at(static_cast<size_t>(i)).get<std::int32_t>();
            for (const auto& r : w.value("ego", nlohmann::json::array())) m._egos.push_back(ReadEgo(r));
        } else {
            StartWeapons(m._normal, m._egos);
        }
        m._slotNormal.fill(-1);
        if (auto it = w.find("equip"); it != w.end())
            for (int i = 0; i < kSlotCount && i < static_cast<int>(it->size()); ++i) {
                const auto& slot = it->at(static_cast<size_t>(i));
                const std::int32_t index = slot.value("equip", 0) + 20;
                if (slot.value("is_equip", false) && HasNormalRow(index)) m._slotNormal[i] = index;
            }
        std::int64_t maxId = 0;
        for (const auto& e : m._egos) maxId = std::max(maxId, e.id);
        m._nextEgoId = std::max(w.value("next_ego_id", std::int64_t{0}), maxId + 1);
        m._slotOpen = {true, true, false, false, false, false};
        if (auto it = w.find("slot_open"); it != w.end())
            for (int i = 1; i < kSlotCount && i < static_cast<int>(it->size()); ++i)
                m._slotOpen[i] = it->at(static_cast<size_t>(i)).get<bool>();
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
        const nlohmann::json maker = w.value("maker", nlohmann::json::object());
        m._makerStock = maker.value("stock", 2);
        m._makerTimer = maker.value("timer", 5.0);
        m._boosts = {{"auto_merge_time", 120.0},
                     {"make_speed_up_time", 60.0},
                     {"remain_auto_gold_lv_up_time", 0.0},
                     {"remain_auto_tresure_get_time", 30.0},
                     {"remain_game_speed_up_time", 0.0}};
        if (auto it = w.find("boosts"); it != w.end())
            for (const auto& [name, seconds] : it->items())
                if (auto known = m._boosts.find(name); known != m._boosts.end())
                    known->second = seconds.get<double>();
        for (const auto& name : CurrencyNames()) m._currencies[name] = 0;
        m._currencies[kObsidian] = 10;
        if (auto it = w.find("asset"); it != w.end())
            for (const auto& [name, value] : it->items())
                if (auto known = m._currencies.find(name); known != m._currencies.end())
                    known->second = value.get<std::int64_t>();
        m._currencies[kGem] = account.gem;
        m._currencies[kGold] = account.gold;
        m._currencies[kDropedSoul] = account.droppedSoul;
        // The stage moves on by sync batches, which raise the current and the
        // accumulated stage alike: the record keeps the best and the distance between them.
        const nlohmann::json stage = w.value("stage", nlohmann::json::object());
        m._stageBest = std::max(stage.value("best", m._stageCur), m._stageCur);
        const std::int64_t over = stage.value("accum_over_cur", std::int64_t{0});
        m._stageAccum = over > kI64Max - m._stageCur ? kI64Max : m._stageCur + over;
        if (auto it = w.find("draw"); it != w.end()) {
            m._draw = it->get<std::uint64_t>();
        } else {
            m._draw = state.seed ^ (static_cast<std::uint64_t>(account.playerId) * 0xD1B54A32D192ED03ull);
        }
    } catch (const nlohmann::json::exception& e) {
        engine::log::Warning("devserver: weapon record of player " + std::to_string(account.playerId) +
                             " unreadable, starting over: " + e.what());
        FeatureRecord(account, "weapon") = nlohmann::json::object();
        return Of(state, account);
    }
    return m;
}

void WeaponModel::Store(Account& account) const {
    nlohmann::json w = nlohmann::json::object();
    w["normal"] = _normal;
    nlohmann::json egos = nlohmann::json::array();
    for (const auto& e : _egos) egos.push_back(EgoRecord<nlohmann::json>(e));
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
    w["maker"] = {{"stock", _makerStock}, {"timer", _makerTimer}};
    w["boosts"] = _boosts;
    nlohmann::json asset = nlohmann::json::object();
    for (const auto& [name, value] : _currencies)
        if (name != kGem && name != kGold && name != kDropedSoul) asset[name] = value;
    w["asset"] = std::move(asset);
    w["stage"] = {{"best", _stageBest}, {"accum_over_cur", _stageAccum - _stageCur}};
    w["draw"] = _draw;
    FeatureRecord(account, "weapon") = std::move(w);
    account.gem = _currencies.at(kGem);
    account.gold = _currencies.at(kGold);
    account.droppedSoul = _currencies.at(kDropedSoul);
    account.stage = _stageCur;
}

bool WeaponModel::SlotTaken(std::int32_t slot) const {
    if (_slotNormal[slot] >= 0) return true;
    return std::any_of(_egos.begin(), _egos.end(), [&](const EgoWeapon& e) { return e.equipIndex == slot; });
}

std::int32_t WeaponModel::BoardNormals(bool god) const {
    std::int32_t n = 0;
    for (int i = 0; i < kNormalCount; ++i)
        if ((i == kGodIndex) == god) n += _normal[i];
    return n;
}

std::int64_t WeaponModel::LevelCap() const {
    const std::int64_t perLevel = tables::GlobalValue1(101076).value_or(0);
    const std::int64_t accountLevel = (perLevel > 0 ? _stageBest / perLevel : 0) + 1;
    const std::int64_t step = std::max<std::int64_t>(tables::GlobalValue1(101427).value_or(0), 0);
    return step > 0 && accountLevel > kI32Max / step ? kI32Max : accountLevel * step;
}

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
    const std::int32_t room = kBoardMax - BoardNormals(god);
    if (room <= 0)
        return Fail("the board already holds " + std::to_string(kBoardMax) +
                    (god ? " god weapons" : " normal weapons"));
    if (count < 1 || count > room)
        return Fail("count must be 1 to " + std::to_string(room) + " (the board holds " +
                    std::to_string(kBoardMax) + (god ? " god weapons)" : " normal weapons)"));
    _normal[index] += count;
    return engine::Ok{};
}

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
    e.consumedSoul = *soul;
    e.skillLevel = g.skillLevel;
    e.equipIndex = g.slot;
    e.locked = g.locked;
    e.abilities = g.abilities;
    _egos.push_back(e);
    if (std::find(_collection.begin(), _collection.end(), g.key) == _collection.end())
        _collection.push_back(g.key);
    return e.id;
}

void WeaponModel::ClearWeapons() {
    _normal.fill(0);
    _slotNormal.fill(-1);
    _egos.clear();  // ids go on counting: none is handed out twice
}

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

Status WeaponModel::SetStage(std::int64_t cur, std::int64_t best, std::int64_t accum) {
    if (cur < 1 || cur > kI32Max || best > kI32Max) return Fail("stages must be 1 to 2147483647");
    if (best < cur) return Fail("the best stage cannot be below the current one");
    if (accum < best) return Fail("the accumulated stage cannot be below the best one");
    _stageCur = cur;
    _stageBest = best;
    _stageAccum = accum;
    return engine::Ok{};
}

Status WeaponModel::SetSlotLock(std::int32_t slot, bool locked) {
    if (slot == 0) return Fail("slot 0 is always open");
    if (slot < 1 || slot >= kSlotCount) return Fail("slots 1 to 5 have locks");
    if (locked && SlotTaken(slot)) return Fail("slot " + std::to_string(slot) + " holds a weapon");
    _slotOpen[slot] = !locked;
    return engine::Ok{};
}

Status WeaponModel::SetMaker(std::optional<std::int64_t> stock, std::optional<double> timer) {
    if (stock) {
        const std::int64_t max = tables::GlobalValue1(101004).value_or(0);
        if (*stock < 0 || *stock > max) return Fail("stock must be 0 to " + std::to_string(max));
    }
    if (timer && !(std::isfinite(*timer) && *timer >= 0 && *timer <= 86400))
        return Fail("timer must be 0 to 86400 seconds");
    if (stock) _makerStock = static_cast<std::int32_t>(*stock);
    if (timer) _makerTimer = *timer;
    return engine::Ok{};
}

Status WeaponModel::SetBoost(std::string_view name, double seconds) {
    auto it = _boosts.find(name);
    if (it == _boosts.end()) return Fail("no boost \"" + std::string(name) + "\"");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds)
        return Fail(std::string(name) + " must be 0 to " +
                    std::to_string(static_cast<std::int64_t>(kMaxSeconds)));
    it->second = seconds;
    return engine::Ok{};
}

std::uint64_t WeaponModel::Draw(std::uint64_t bound) {
    if (bound <= 1) return 0;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
    for (;;) {
        const std::uint64_t v = SplitMix(_draw);
        if (v < limit) return v % bound;
    }
}

Json WeaponModel::GetWeaponReply() const {
    Json normal = Json::object();
    for (int i = 0; i < kNormalCount; ++i) normal[NormalKey(i)] = _normal[i];
    Json egos = Json::array();
    for (const auto& e : _egos) egos.push_back(EgoRecord(e));
    Json equip = Json::object();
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
    for (int i = 1; i < kSlotCount; ++i) slots["weapon_slot_" + std::to_string(i)] = _slotOpen[i];
    return slots;
}

Json WeaponModel::CollectionEgo() const {
    Json list = Json::array();
    for (std::int32_t key : _collection) list.push_back({{"data_key", key}});
    return list;
}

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
    for (const auto& name : CurrencyNames()) asset[name] = _currencies.at(name);
    return asset;
}

Json WeaponModel::StageObject() const {
    Json stage = Json::object();
    stage["rebirth_count"] = 0;
    stage["stage_current"] = _stageCur;
    stage["stage_best"] = _stageBest;
    stage["stage_accum"] = _stageAccum;
    return stage;
}

void WeaponModel::AddBoosts(Json& boosts) const {
    for (const auto& name : BoostNames()) {
        const double seconds = _boosts.at(name);
        if (name == "remain_game_speed_up_time")
            boosts[name] = static_cast<std::int64_t>(seconds);
        else
            boosts[name] = seconds;
    }
}

Json WeaponModel::SyncInfo() const {
    Json info = Json::object();
    info["nor_weapon_create_cur"] = _makerStock;
    info["nor_weapon_time_cur"] = _makerTimer;
    info["passed_sync_time"] = 0;
    return info;
}

}  // namespace devserver
