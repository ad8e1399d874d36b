// Other players as the modes that fight them see them: one writer of an account's
// player record (its equipped ego weapons with their ability keys, its equipped relics,
// every ability and skin it holds, its skin formation and collection levels), which the
// league, the knockout and the co-op partner all send.
//
// The bots (OtherPlayers.h) are made from the server's seed when first asked for: bot i
// sits in tier i % 4 and group (i / 4) % 4, and grows with its tier (soul levels with
// their exact soul, reinforce, skill levels, abilities, relics with options and sets,
// skins in a formation, collection levels), times the strength scale. A real account
// sits where its league record ("pvp": "tier", "group", "rating") puts it, else in tier 0
// group 0.
//
// Control actions (POST /__control); a refusal is HTTP 400 and changes nothing:
//   pvp_snapshot (device_id or player_id)  -> {"status": 1, "player": the account's player record}
//   pvp_population [count=0..4096 strength=0.1..10]: makes the bots anew from the seed with
//       that count and scale (both or neither); -> {"status": 1, "count", "strength",
//       "players": [{"player_id", "bot", "name", "tier", "group", "rating"}]} (bots and accounts)
//   pvp_other_player id=ID [account_level=N (1)]  -> {"status": 1, "player": its record,
//       "max_hp", "weapons_max_hp": [..]} (the fight ceiling's figures, soul levels only,
//       Lv options at the given account level)
#include "OtherPlayers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "FightBounds.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

// Builds the record afresh from the account's present state at each call. MakeBot writes the same
// top-level keys for bots, so a key added or renamed here has to change there too, or readers such
// as FightTeamOfRecord meet two shapes.
Json OtherPlayerRecord(State& state, Account& account) {
    const WeaponModel m = WeaponModel::Of(state, account);
    Json record = Json::object();
    // The level is worked out from the best stage through AccountLevelAt; it is not read from a
    // field of the account.
    record["player_info"] = {{"player_name", account.name},
                             {"player_level", WeaponModel::AccountLevelAt(m.stageBest())}};
    record["collection_reward"] = m.CollectionReward();
    Json weapons = Json::array();
    // A negative equipIndex marks a weapon that is not equipped. EgoRecordOf may give nothing for
    // an id, and such a weapon is left out of the array, not sent as null.
    for (const EgoWeapon& e : m.egos())
        if (e.equipIndex >= 0)
            if (auto one = m.EgoRecordOf(e.id)) weapons.push_back(std::move(*one));
    record["weapons"] = std::move(weapons);
    record["abilities"] = m.AbilityCollection();
    // Only what the account wears: the record's relics all apply to its line-up.
    Json relics = Json::array();
    // Held in a named local because the loop below walks a reference into it; calling RelicState
    // inside the loop header would leave that reference dangling.
    const Json relicState = RelicState(account);
    for (const auto& relic : relicState["relics"])
        if (relic.value("is_equiped", false)) relics.push_back(relic);
    record["relics"] = std::move(relics);
    // This is a local value, so its two parts can be moved out into the record without touching
    // what the account holds.
    Json skins = SkinState(account);
    record["skins"] = std::move(skins["myskins"]);
    record["skin_formation"] = std::move(skins["myskinformation"]);
    return record;
}

namespace {

constexpr double kDefaultStrength = 1.0;
constexpr std::int32_t kSoulLevelMost = 500;
constexpr std::int32_t kRelicReinforceMost = 10;
constexpr std::int32_t kSkinLevelMost = 10;
constexpr std::int32_t kBaseRating = 1000;
// Key of the global value that BotRows reads as the cap on bots' ability levels.
constexpr std::int64_t kAbilityLevelMaxValue = 1011051;

// The player part is what the lists and filters use; the record is what is sent for one player.
// MakeBot fills both together, so the name in each agrees.
struct Bot {
    OtherPlayer player;
    Json record;
};

// The count and strength are settings, and the bots are their result. The bots match the settings
// only while `made` is true, so code that changes a setting must clear the flag; Made then
// rebuilds.
struct Population {
    bool made = false;
    std::int32_t count = kDefaultBotCount;
    double strength = kDefaultStrength;
    std::vector<Bot> bots;
};

// One population per State, keyed by its address and created with the defaults on first use. Map
// nodes do not move, so a returned reference stays valid when another State adds its own entry.
Population& PopulationOf(State& state) {
    static std::map<State*, Population> perServer;
    return perServer[&state];
}

// The rows a bot is made of, in file order.
struct Rows {
    std::vector<std::int64_t> egos, abilities, skins;
    // These point into the rows that tables::Rows hands out, so those rows must stay in place for
    // as long as the static Rows in BotRows lives.
    std::vector<const nlohmann::json*> relics, relicOptions;
    std::map<std::int64_t, std::int64_t> needSoul;
    // Starts at 1 and is kept at 1 or more, because Scaled clamps between 1 and this value, and
    // std::clamp needs its lower bound not to exceed its upper.
    std::int64_t abilityLevelMost = 1;
};

// The tables are read once, on the first call, and the result is shared by every bot; later table
// changes are not picked up here. The row order matters, since draws choose by position: moving a
// row can change which bots get it.
const Rows& BotRows() {
    static const Rows rows = [] {
        Rows r;
        for (const auto& row : tables::Rows("_103_ego_weapon"))
            if (row.value("_use", false)) r.egos.push_back(tables::Int(row, "_key").value_or(0));
        for (const auto& row : tables::Rows("_139_ability"))
            if (row.value("_use", false)) r.abilities.push_back(tables::Int(row, "_key").value_or(0));
        // In this table `_use` is read as an integer, where the two tables above read it as a
        // boolean; nlohmann's value() throws on a number when asked for a bool.
        for (const auto& row : tables::Rows("_137_Skins"))
            if (tables::Int(row, "_use").value_or(0) != 0)
                r.skins.push_back(tables::Int(row, "_key").value_or(0));
        for (const auto& row : tables::Rows("_120_relic"))
            if (tables::Int(row, "_is_honor").value_or(0) == 0) r.relics.push_back(&row);
        for (const auto& row : tables::Rows("_122_relic_option")) r.relicOptions.push_back(&row);
        for (const auto& row : tables::Rows("_143_NeedSoulForSoulLevel"))
            r.needSoul[tables::Int(row, "_key").value_or(0)] = tables::Int(row, "_need_soul").value_or(0);
        r.abilityLevelMost =
            std::max<std::int64_t>(1, tables::GlobalValue1(kAbilityLevelMaxValue).value_or(1));
        return r;
    }();
    return rows;
}

// True when the row's column is an array holding the value. A missing column or one that is not an
// array counts as no match, and entries that are not integers are skipped before get could throw
// on them.
bool Lists(const nlohmann::json& row, const char* column, std::int64_t value) {
    const auto it = row.find(column);
    if (it == row.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [value](const auto& v) {
        return v.is_number_integer() && v.template get<std::int64_t>() == value;
    });
}

// Holds one bot's own draw state, so what one bot draws does not depend on how many others were
// made before it.
class BotDraws {
public:
    explicit BotDraws(std::uint64_t state) : _state(state) {}
    // Gives a number from 0 up to but not including the bound. A bound of 1 or less gives 0
    // without calling DrawWith, so it uses up no draw.
    std::int64_t Below(std::int64_t bound) {
        return bound <= 1 ? 0
                          : static_cast<std::int64_t>(
                                WeaponModel::DrawWith(_state, static_cast<std::uint64_t>(bound)));
    }
    // Up to `n` distinct entries of `from`, in drawn order.
    template <class T>
    std::vector<T> Pick(const std::vector<T>& from, std::int64_t n) {
        // Works on a copy and removes each entry once taken, so no position is drawn twice. Asking
        // for more than there is gives the whole list in drawn order: 5 from 3 entries returns 3.
        std::vector<T> pool = from, out;
        while (n-- > 0 && !pool.empty()) {
            const auto at = static_cast<std::size_t>(Below(static_cast<std::int64_t>(pool.size())));
            out.push_back(pool[at]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return out;
    }

private:
    std::uint64_t _state;
};

// Rounds to the nearest whole number, halves away from zero, then clamps. With strength 1.5 a
// value of 5 becomes 7.5 and so 8; with strength 10 a soul level of 224 becomes 2240 and is cut to
// 500.
std::int64_t Scaled(double strength, double value, std::int64_t least, std::int64_t most) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::llround(strength * value)), least, most);
}

// The result depends only on seed, index, strength and the tables. Draws are taken in the order
// written, so adding, removing or moving one changes what the bot draws after it. Strength never
// enters a draw: at another strength the bot keeps its rating, weapons, relics and skins, and only
// the values passed through Scaled differ.
Bot MakeBot(std::uint64_t seed, std::int32_t index, double strength) {
    const Rows& rows = BotRows();
    // The index is raised by one so that bot 0 does not start from the bare seed. The multiplier
    // is odd, so different indexes give different products in wrapping 64-bit arithmetic, and
    // hence different starting states.
    BotDraws draw(seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1)));
    Bot bot;
    OtherPlayer& p = bot.player;
    p.playerId = kFirstBotId + index;
    p.bot = true;
    p.name = "Bot" + std::to_string(index + 1);
    // Tiers cycle fastest, then groups: index 22 gets tier 2, and 22 / 4 = 5 gives group 1.
    // Sixteen bots in a row fill each tier and group pair once.
    p.tier = index % kLeagueTiers;
    p.group = (index / kLeagueTiers) % kLeagueGroups;
    const std::int64_t t = p.tier;
    // Each tier has its own band of 250 points, so bots' ratings never overlap between tiers: tier
    // 2 lies between 1500 and 1749.
    p.rating = kBaseRating + static_cast<std::int32_t>(250 * t + draw.Below(250));

    Json& r = bot.record;
    r = Json::object();
    r["player_info"] = {{"player_name", p.name}, {"player_level", 1 + 20 * t + draw.Below(20)}};
    // Braced lists are evaluated left to right, which fixes the order of these four draws. Tier 0
    // gets levels 0 to 1, tier 3 gets 0 to 10.
    r["collection_reward"] = {{"level_knight", draw.Below(3 * t + 2)},
                              {"level_wizard", draw.Below(3 * t + 2)},
                              {"level_cleric", draw.Below(3 * t + 2)},
                              {"level_tank", draw.Below(3 * t + 2)}};

    // One to four abilities, fewer if the table is short. The keys are kept because the weapons
    // below may only carry abilities that the bot also lists as held.
    const std::vector<std::int64_t> abilityKeys =
        rows.abilities.empty() ? std::vector<std::int64_t>{} : draw.Pick(rows.abilities, 1 + draw.Below(4));
    Json abilities = Json::array();
    for (std::int64_t key : abilityKeys)
        abilities.push_back({{"data_key", key},
                             {"level", Scaled(strength, 1 + 5 * t + draw.Below(5), 1, rows.abilityLevelMost)},
                             {"exp", 0}});
    r["abilities"] = std::move(abilities);

    // Two to four weapons in tier 0, rising to five or six in tier 3, where a drawn seven is cut
    // to six.
    const std::int64_t weaponCount = std::min<std::int64_t>(6, 2 + t + draw.Below(3));
    Json weapons = Json::array();
    std::int64_t index6 = 0;
    for (std::int64_t key : draw.Pick(rows.egos, weaponCount)) {
        // At strength 1, tier 1 draws 65 to 104. The level is then stepped down to the nearest one
        // with a row in needSoul, so that consumed_soul can be that row's exact figure. If even
        // level 1 has no row, both fields are written as 0.
        std::int64_t level = Scaled(strength, 5 + 60 * t + draw.Below(40), 1, kSoulLevelMost);
        while (level > 1 && !rows.needSoul.count(level)) --level;
        const auto need = rows.needSoul.find(level);
        // Gives 0, an empty slot, one time in three, or whenever the bot has no abilities; in that
        // last case no draw is made.
        auto abilityKey = [&] {
            return abilityKeys.empty() || draw.Below(3) == 0
                       ? std::int64_t{0}
                       : abilityKeys[static_cast<std::size_t>(
                             draw.Below(static_cast<std::int64_t>(abilityKeys.size())))];
        };
        // Two separate statements keep the order of the draws fixed. A second key equal to the
        // first is blanked, not drawn again, so a weapon never carries the same ability twice.
        const std::int64_t first = abilityKey();
        std::int64_t second = abilityKey();
        if (second == first) second = 0;
        // The position serves as both equip index and last digit of the id. It stays below 6, so
        // ids made from different player ids cannot collide.
        weapons.push_back(
            {{"weapon_key", key},
             {"id", p.playerId * 10 + index6},
             {"reinforce", Scaled(strength, 4 * t + draw.Below(5), 0, WeaponModel::kReinforceMax)},
             {"gold_level", 0},
             {"soul_level", need == rows.needSoul.end() ? 0 : level},
             {"consumed_soul", need == rows.needSoul.end() ? 0 : need->second},
             {"skill_level", std::min<std::int64_t>(WeaponModel::kSkillLevelMax, 3 * t + draw.Below(4))},
             {"equip_index", index6},
             {"is_locked", false},
             {"ability_data_key_1", first},
             {"ability_data_key_2", second}});
        ++index6;
    }
    r["weapons"] = std::move(weapons);

    // One relic of a kind; the random options of a plain relic drawn as the option change
    // draws them (its grade, option grade and part, no two of one overlap type).
    Json relics = Json::array();
    std::int64_t relicId = 1;
    // From none up to 2 + 2t relics, so at most eight in tier 3; that keeps relicId well within
    // the two digits the id leaves for it.
    for (const nlohmann::json* row : draw.Pick(rows.relics, draw.Below(3 + 2 * t))) {
        const std::int64_t optionGrade = 1 + draw.Below(std::min<std::int64_t>(6, 2 + t));
        Json relic = {{"id", p.playerId * 100 + relicId++},
                      {"data_key", tables::Int(*row, "_key").value_or(0)},
                      {"option_grade", optionGrade},
                      {"reinforce",
                       Scaled(strength, static_cast<double>(draw.Below(3 + 2 * t)), 0, kRelicReinforceMost)},
                      {"is_broken", false}};
        std::vector<std::int64_t> options;
        // Only relics of type 0 get drawn options; others keep six zeros. An option fits when its
        // grade equals the relic's and its lists name both the option grade and the part.
        if (tables::Int(*row, "_type").value_or(0) == 0) {
            const std::int64_t grade = tables::Int(*row, "_grade").value_or(0);
            const std::int64_t part = tables::Int(*row, "_part").value_or(0);
            std::vector<const nlohmann::json*> fit;
            for (const nlohmann::json* o : rows.relicOptions)
                if (tables::Int(*o, "_grade") == grade && Lists(*o, "_option_grade", optionGrade) &&
                    Lists(*o, "_parts", part))
                    fit.push_back(o);
            // An option whose type was already taken is dropped without a replacement, so a relic
            // may end with fewer than were picked: three picks of types 7, 7 and 9 leave two
            // options.
            std::set<std::int64_t> overlap;
            for (const nlohmann::json* o : draw.Pick(fit, 1 + draw.Below(3)))
                if (overlap.insert(tables::Int(*o, "_type").value_or(0)).second)
                    options.push_back(tables::Int(*o, "_key").value_or(0));
        }
        // Six option fields are written whatever was drawn. At most three options exist, so the
        // last three are 0 on a bot.
        for (int i = 0; i < 6; ++i)
            relic["option_" + std::to_string(i)] =
                i < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(i)] : 0;
        // Marked as worn because a record carries only worn relics, as OtherPlayerRecord does for
        // accounts.
        relic["is_equiped"] = true;
        relics.push_back(std::move(relic));
    }
    r["relics"] = std::move(relics);

    // Up to three skins, numbered from 1 within this bot, so 0 stays free to mean an empty
    // formation slot.
    Json skins = Json::array();
    std::int64_t skinId = 1;
    for (std::int64_t item : draw.Pick(rows.skins, draw.Below(4)))
        skins.push_back(
            {{"skin_id", skinId++},
             {"item_id", item},
             {"skin_level", Scaled(strength, static_cast<double>(draw.Below(4 + 2 * t)), 0, kSkinLevelMost)},
             {"skin_exp", 0}});
    // The slots refer to skins by skin_id, not item_id. They are read from the array here, so this
    // has to come before the array is moved into the record.
    Json formation = {{"id", 1}};
    for (int i = 0; i < 6; ++i)
        formation["slot" + std::to_string(i + 1) + "_skin_id"] =
            i < static_cast<int>(skins.size())
                ? skins[static_cast<std::size_t>(i)]["skin_id"].get<std::int64_t>()
                : 0;
    r["skins"] = std::move(skins);
    r["skin_formation"] = std::move(formation);
    return bot;
}

// Makes the bots on the first request and after a settings change; otherwise it returns those
// already there. The seed is read at that moment, so a later change of seed shows only after the
// next rebuild. A count of 0 still sets the flag and leaves an empty list.
Population& Made(State& state) {
    Population& pop = PopulationOf(state);
    if (!pop.made) {
        pop.bots.clear();
        pop.bots.reserve(static_cast<std::size_t>(pop.count));
        for (std::int32_t i = 0; i < pop.count; ++i) pop.bots.push_back(MakeBot(state.seed, i, pop.strength));
        pop.made = true;
    }
    return pop;
}

// Reads an account's league place. Fields missing from the record fall back to tier 0, group 0 and
// rating 1000, and a stored tier or group out of range is pulled to the nearest valid one, so the
// account still turns up in some group.
OtherPlayer PlaceOf(const Account& a) {
    OtherPlayer p;
    p.playerId = a.playerId;
    p.name = a.name;
    p.rating = kBaseRating;
    const auto league = a.features.find("pvp");
    if (league != a.features.end() && league->is_object()) {
        p.tier = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(league->value("tier", std::int64_t{0}), 0, kLeagueTiers - 1));
        p.group = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(league->value("group", std::int64_t{0}), 0, kLeagueGroups - 1));
        p.rating = static_cast<std::int32_t>(league->value("rating", std::int64_t{kBaseRating}));
    }
    return p;
}

Reply Snapshot(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    // Relies on ControlTarget filling `refused` whenever it returns null, since the next line
    // dereferences it.
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    Reply reply = StatusReply(1);
    reply.body["player"] = OtherPlayerRecord(state, *a);
    return reply;
}

// Checks run before the population is touched, so a refused request leaves the bots as they were.
// With neither field given it only reports, making the bots if none exist yet.
Reply PopulationControl(State& state, const engine::net::FormFields& form) {
    const std::string action = "pvp_population";
    bool bad = false;
    const auto count = ControlInt(form, "count", bad);
    const auto strength = ControlNumber(form, "strength", bad);
    if (bad || count.has_value() != strength.has_value())
        return Reply::Error(400, action + ": give both a whole \"count\" and a \"strength\", or neither");
    if (count && (*count < 0 || *count > kMostBots))
        return Reply::Error(400, action + ": the count must be 0 to " + std::to_string(kMostBots));
    if (strength && (*strength < 0.1 || *strength > 10))
        return Reply::Error(400, action + ": the strength must be 0.1 to 10");
    Population& pop = PopulationOf(state);
    if (count) {
        pop.count = static_cast<std::int32_t>(*count);
        pop.strength = *strength;
        // Clearing the flag is enough: the call to Made below rebuilds. This happens even when the
        // given count and strength equal the current ones.
        pop.made = false;
    }
    Reply reply = StatusReply(1);
    reply.body["count"] = Made(state).count;
    reply.body["strength"] = pop.strength;
    Json players = Json::array();
    // The 0 is the id to leave out, so the list holds every bot and account with any other id.
    for (const OtherPlayer& p : OtherPlayers(state, 0))
        players.push_back({{"player_id", p.playerId},
                           {"bot", p.bot},
                           {"name", p.name},
                           {"tier", p.tier},
                           {"group", p.group},
                           {"rating", p.rating}});
    reply.body["players"] = std::move(players);
    return reply;
}

Reply OtherPlayerControl(State& state, const engine::net::FormFields& form) {
    const std::string action = "pvp_other_player";
    bool bad = false;
    const auto id = ControlInt(form, "id", bad);
    const auto level = ControlWhole(form, "account_level", 1, 1, 1'000'000);
    if (bad || !id || !level)
        return Reply::Error(400, action + ": needs a whole \"id\" (and account_level from 1)");
    auto record = OtherPlayerRecordOf(state, *id);
    if (!record) return Reply::Error(400, action + ": no player " + std::to_string(*id));
    // The team is worked out from the record before the record is moved into the reply, which is
    // why "player" is filled in last.
    const FightTeam team = FightTeamOfRecord(*record, {.accountLevel = *level}, 1);
    Reply reply = StatusReply(1);
    reply.body["max_hp"] = team.maxHp;
    Json hp = Json::array();
    for (const FightWeapon& w : team.weapons) hp.push_back(w.maxHp);
    reply.body["weapons_max_hp"] = std::move(hp);
    reply.body["player"] = std::move(*record);
    return reply;
}

// The handlers repeat the last two of these names in their refusal texts, so a renamed action
// needs changing in both places.
ControlAction pvpSnapshot{"pvp_snapshot", &Snapshot};
ControlAction pvpPopulation{"pvp_population", &PopulationControl};
ControlAction pvpOtherPlayer{"pvp_other_player", &OtherPlayerControl};

}  // namespace

// Bots come first, in index order, then accounts in the order of Ids(). The entries are copies, so
// the list stays usable after the bots are rebuilt.
std::vector<OtherPlayer> OtherPlayers(State& state, std::int64_t exceptPlayerId) {
    std::vector<OtherPlayer> out;
    for (const Bot& b : Made(state).bots)
        if (b.player.playerId != exceptPlayerId) out.push_back(b.player);
    const Accounts& accounts = Accounts::Of(state);
    for (std::int64_t id : accounts.Ids())
        if (id != exceptPlayerId)
            if (const Account* a = accounts.Find(id)) out.push_back(PlaceOf(*a));
    return out;
}

// Filters the full list, so accounts without a league record appear under tier 0, group 0. A tier
// or group nobody is in gives an empty list.
std::vector<OtherPlayer> OtherPlayersIn(State& state, std::int32_t tier, std::int32_t group,
                                        std::int64_t exceptPlayerId) {
    std::vector<OtherPlayer> out = OtherPlayers(state, exceptPlayerId);
    std::erase_if(out, [&](const OtherPlayer& p) { return p.tier != tier || p.group != group; });
    return out;
}

// Bots are searched first, so a bot would win over an account with the same id. A bot's record is
// a copy of what was made, while an account's is built anew and shows its present state. An
// unknown id gives nullopt.
std::optional<Json> OtherPlayerRecordOf(State& state, std::int64_t playerId) {
    for (const Bot& b : Made(state).bots)
        if (b.player.playerId == playerId) return b.record;
    if (Account* a = Accounts::Of(state).ById(playerId)) return OtherPlayerRecord(state, *a);
    return std::nullopt;
}

}  // namespace devserver
