#pragma once
// The account's weapons and what they are paid with, as one model: normal weapons as
// counts per normal index (board) and per slot, ego weapons as records with ids that
// are never reused, the six slots with their locks, the ego collection with its
// levels, every currency, the maker's stock and timer, the boost times, the stage and
// the account's seeded draws. Checked against the bundled tables; a change is made on
// a copy and stored only when every check passed, so a refusal leaves the account as
// it was.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts.h"
#include "FeatureRecords.h"
#include "engine/base/Result.h"

namespace devserver {

struct EgoWeapon {
    std::int32_t key = 0;
    std::int64_t id = 0;
    std::int32_t reinforce = 0;
    std::int32_t goldLevel = 0;
    std::int32_t soulLevel = 0;
    std::int64_t consumedSoul = 0;
    std::int32_t skillLevel = 0;
    std::int32_t equipIndex = -1;  // -1: on the board
    bool locked = false;
    std::array<std::int32_t, 2> abilities{};  // _139_ability keys, 0 for none
    bool operator==(const EgoWeapon&) const = default;
};

// What a new ego weapon is given with; the id comes from the model.
struct EgoGrant {
    std::int32_t key = 0;
    std::int32_t goldLevel = 0;
    std::int32_t soulLevel = 0;
    std::int32_t reinforce = 0;
    std::int32_t skillLevel = 0;
    std::array<std::int32_t, 2> abilities{};
    std::int32_t slot = -1;
    bool locked = false;
};

// A weapon chance-up event of the account: the god merge draws by its shares.
struct ChanceUp {
    std::int32_t featured = 0;  // the featured six-star key
    std::int64_t extra = 0;     // the featured weapon's extra shares
    std::int64_t five = 0;      // total weight of the five-star grade
    std::int64_t six = 0;       // total weight of the six-star grade
};

// The ego weapon a merge made.
struct EgoMade {
    std::int32_t key = 0;
    std::int64_t id = 0;
};

// A refused ego merge: the reply's status and the reason.
struct EgoMergeRefusal {
    std::int64_t status = 0;
    std::string why;
};

class WeaponModel {
public:
    static constexpr int kNormalCount = 12;
    static constexpr int kSlotCount = 6;
    static constexpr int kGodIndex = 11;  // Normal_10_GOD: left out of the board count
    // The board maximum the player download overrides global value 101002 with.
    static constexpr std::int32_t kBoardMax = 11;
    static constexpr std::int32_t kReinforceMax = 20;
    static constexpr std::int32_t kSkillLevelMax = 20;
    static constexpr std::size_t kEgoMax = 1000;

    // The account's model; a new account's defaults where its record has none.
    static WeaponModel Of(State& state, Account& account);
    // Writes the model back into the account.
    void Store(Account& account) const;

    // Changes; each checks everything first and changes nothing when it refuses.
    engine::Status GrantNormal(std::int32_t index, std::int32_t count, std::optional<std::int32_t> slot);
    // A reward's weapons onto the board, past its maximum as the client's grant does.
    engine::Status GrantNormalReward(std::int32_t index, std::int64_t count);
    engine::Result<std::int64_t> GrantEgo(const EgoGrant& grant);
    // With `collection`, the ego collection empties too: the next ego is a first one.
    void ClearWeapons(bool collection = false);
    // Only the normal weapons on the board: slots, ego weapons and the collection stay.
    void ClearBoard() { _normal.fill(0); }
    // An "asset" key of the player download ("gem", "gem_cash", "obsidian", ...).
    engine::Status SetCurrency(std::string_view name, std::int64_t value);
    std::optional<std::int64_t> Currency(std::string_view name) const;
    engine::Status SetStage(std::int64_t cur, std::int64_t best, std::int64_t accum);
    // A rebirth's reset of the run: stage 1 (the best and accumulated stages stay), no
    // gold and no dropped soul, every ego weapon at gold level 0, one rebirth more.
    void StartOver();
    std::int32_t rebirthCount() const { return _rebirthCount; }
    engine::Status SetSlotLock(std::int32_t slot, bool locked);
    engine::Status SetMaker(std::optional<std::int64_t> stock, std::optional<double> timer);
    // A "player_etc" boost key ("auto_merge_time", ...), in seconds.
    engine::Status SetBoost(std::string_view name, double seconds);
    // The game speed-up runs out on the server's clock, on or off: it is kept as an
    // expiry (Unix seconds of the maker's clock).
    double GameSpeedUpExpiry() const { return _gameSpeedUpUntil; }
    engine::Status SetGameSpeedUpExpiry(double until);
    // "/add_game_speed_up_time": one grant of exactly global value 101422's seconds, asked
    // for only once the time ran out (a second's slack).
    engine::Status GrantGameSpeedUp(double addTime);
    // `seconds` more on a boost, as a purchase grants it: the time already used since the
    // last report stays the account's to report.
    engine::Status GrantBoost(std::string_view name, double seconds);

    // A draw of [0, bound) from the account's generator (bound > 0).
    std::uint64_t Draw(std::uint64_t bound);
    // The same from a generator of another feature's own, so its draws leave the weapons' alone.
    static std::uint64_t DrawWith(std::uint64_t& state, std::uint64_t bound);

    // The maker: its period (seconds) and stock maximum from the tables and the
    // account's laboratory levels; the period never below the client's floor.
    static constexpr double kMinMakePeriod = 0.5;
    double MakerPeriod() const;
    std::int32_t MakerMax() const;
    // The board maximum with the laboratory's rise.
    std::int32_t BoardMax() const;
    // A make-stock research level fills the stock by what it adds.
    void AddMakerStock(std::int32_t count);
    // The most weapons the maker can have made by now since its state was stored.
    std::int64_t MakerUnits() const;
    // The same, with the seconds its timer holds toward the next one.
    struct MakerCredit {
        std::int64_t units = 0;
        double timer = 0;
    };
    MakerCredit MakerCreditNow() const;
    // Applies one batch's normal-weapon change codes, each make taking one of `units`.
    engine::Status ApplyNormalChanges(const std::vector<std::int32_t>& codes, std::int64_t& units);
    // The batches after a slot change have been applied: see `_boardLeeway`.
    void BoardCaughtUp() { _boardLeeway = 0; }
    // Stores the maker as the client reports it, never above what is left of `units`.
    void SettleMaker(std::int64_t units, std::int64_t stock, double timer);
    // The client fills the maker of an account that has no weapon at all; so does the server.
    void FillMakerIfNoWeapons();
    // Two of normal index 8 into the drawn result; its normal index.
    engine::Result<std::int32_t> MergeLastNormal();
    // Two of normal index 9, 10 or 11 into a drawn ego weapon.
    std::optional<EgoMade> MergeEgo(std::int32_t index, EgoMergeRefusal& refusal);
    // The equip slots (defined in Equip.cpp); a refusal carries the reply's status.
    struct SlotRefusal {
        std::int64_t status = 0;
        std::string why;
    };
    // Exactly one of a board normal index or an unequipped ego id (the other -1) into an
    // open slot; the slot's weapon goes back to the board.
    std::optional<SlotRefusal> EquipSlot(std::int64_t slot, std::int64_t norIndex, std::int64_t egoId);
    std::optional<SlotRefusal> UnequipSlot(std::int64_t slot);
    std::optional<SlotRefusal> SwapSlots(std::int64_t slot_1, std::int64_t slot_2);
    // Buys a locked slot with gems; `guideDone`: guide mission 10 done or graduated.
    std::optional<SlotRefusal> ActivateSlot(std::int64_t slot, bool guideDone);
    // Any change's refusal, with the reply's status.
    using Refusal = SlotRefusal;
    // Gems from the free ones first, then the paid ones; false (nothing taken) when the two
    // together are fewer.
    bool TakeGems(std::int64_t price);
    // Weapon growth (defined in Growth.cpp).
    std::optional<Refusal> RecallSoul(std::int64_t egoId);
    std::optional<Refusal> Reinforce(std::int64_t egoId, const std::vector<std::int64_t>& materials);
    std::optional<Refusal> ReinforceTransition(std::int64_t sourceId, std::int64_t targetId);
    // Two ego weapons of one key at 20 into the row's evolved weapon; `made` its new id.
    std::optional<Refusal> Evolve(std::int64_t material_1, std::int64_t material_2, std::int64_t& made);
    std::optional<Refusal> SkillReinforce(std::int64_t egoId, const std::vector<std::int64_t>& materials);
    // One drawn reward per weapon, and the soul stones of their grades.
    struct DisassembleReward {
        std::int32_t luckyType = 0;
        std::int64_t stone_1 = 0, stone_2 = 0;
    };
    struct Disassembled {
        std::vector<DisassembleReward> rewards;
        std::int64_t soulStone_5 = 0, soulStone_6 = 0;
    };
    std::optional<Refusal> Disassemble(const std::vector<std::int64_t>& ids,
                                       const std::vector<std::int64_t>& keys, Disassembled& out);
    // The next collection reward of a job (EJobType 2..5): its gems and one level more
    // (defined in Collection.cpp).
    std::optional<Refusal> TakeCollectionReward(std::int64_t jobType);
    // Locks or unlocks an owned ego weapon, equipped or not.
    std::optional<Refusal> Lock(std::int64_t egoId, bool locked);
    // The ego weapon's record as "/get_weapon" lists it; none when the account has no such id.
    std::optional<Json> EgoRecordOf(std::int64_t id) const;
    // A boost-time report: `add` seconds (negative: used); only the make x2 report may grant.
    engine::Status ReportBoost(std::string_view name, double add, bool mayGrant);
    void SetChanceUp(std::optional<ChanceUp> event) { _chanceUp = event; }
    const std::optional<ChanceUp>& chanceUp() const { return _chanceUp; }
    Json EventList() const;  // "tb_event"

    // The replies' parts.
    Json GetWeaponReply() const;  // "normal_weapons", "ego_weapons", "weapon_equip"
    Json WeaponSlots() const;     // "weapon_slot"
    Json CollectionEgo() const;   // "collection_ego"
    Json CollectionReward() const;
    Json Asset() const;
    Json StageObject() const;               // "stage" but its reward ids
    void AddBoosts(Json& playerEtc) const;  // the boost keys of "player_etc"
    Json SyncInfo() const;                  // "sync_info"

    // Read access.
    const std::array<std::int32_t, kNormalCount>& normals() const { return _normal; }
    const std::vector<EgoWeapon>& egos() const { return _egos; }
    const std::array<std::int32_t, kSlotCount>& slotNormals() const { return _slotNormal; }
    bool slotOpen(std::int32_t slot) const { return slot >= 0 && slot < kSlotCount && _slotOpen[slot]; }
    // The beginner maker: a merge that makes the highest and only weapon of index 6 to 8
    // may be followed by two more of that index, made by no maker (Missions.cpp).
    void SetBeginnerMaker(bool on) { _beginnerMaker = on; }
    std::int64_t stageBest() const { return _stageBest; }
    std::int64_t stageAccum() const { return _stageAccum; }
    // The most the passives of the equipped ego weapons can add to one rate (a
    // `_111_passive_skill` buff type): each applies once along the gold level and once
    // along the soul level, to its own slot or to every slot it may reach.
    double EquippedPassiveRate(std::int64_t buffType) const;
    // What the abilities of the equipped ego weapons of one `_139_ability` buff type give:
    // the sum of their first value at the level the account holds each ability at.
    double EquippedAbilityValue(std::int64_t buffType) const;
    // "ability" of the player download: the abilities the account holds, with their levels.
    Json AbilityCollection() const;
    // An ability into the account's collection at `level` with `exp`, or those set.
    engine::Status GrantAbility(std::int32_t key, std::int32_t level, std::int32_t exp = 0);
    // A granted ability, as the client adds it: a new one at `level` with `addExp`, a held
    // one keeps its level and gains `addExp`.
    void HoldAbility(std::int32_t key, std::int64_t level, std::int32_t addExp = 1);
    // The weapon abilities (Abilities.cpp): the draw, slot changes and level-up.
    struct AbilityDrawn {
        std::int32_t key = 0, level = 0, addExp = 0;
    };
    // The draw screen shows at most this many results.
    static constexpr std::int32_t kAbilityDrawPlaces = 10;
    engine::Status SetAbilityDraws(std::int64_t count);
    std::optional<Refusal> AbilityGacha(std::int64_t type, std::vector<AbilityDrawn>& drawn);
    std::optional<Refusal> AbilityEquip(std::int64_t egoId, std::int64_t slot, std::int64_t key,
                                        std::int64_t unequipEgoId, std::int64_t unequipSlot);
    std::optional<Refusal> AbilityUnequip(std::int64_t egoId, std::int64_t slot);
    std::optional<Refusal> AbilityLevelUp(std::int64_t key);
    // The cap of gold and soul levels at the current best stage, and at any best stage.
    std::int64_t LevelCap() const;
    static std::int64_t LevelCapAt(std::int64_t best);
    // The account level: best stage / global value 101076 + 1.
    static std::int64_t AccountLevelAt(std::int64_t best);
    // The best stage of another player's account, read without touching it.
    static std::int64_t StageBestOf(const Account& account);

    // Gold and soul levels a sync batch reports for the ego weapon `id`, the new level
    // within `cap`. Gold gives the level the weapon had before (its price is the batch's
    // to check). Soul must be the table's price of those levels from the held "soul",
    // which pays it; the weapon keeps it as its consumed soul.
    engine::Result<std::int32_t> AddGoldLevels(std::int64_t id, std::int64_t levels, std::int64_t cap);
    engine::Status AddSoulLevels(std::int64_t id, std::int64_t levels, std::int64_t soul, std::int64_t cap);

    static const std::vector<std::string>& CurrencyNames();
    static const std::vector<std::string>& BoostNames();

private:
    EgoWeapon* FindEgo(std::int64_t id);
    // The materials a growth step deletes: each named once, owned, on the board, unlocked and
    // not the weapon `egoId`; `fits` gives the refusal of a kind the step does not take.
    std::optional<Refusal> CheckMaterials(
        std::int64_t egoId, const std::vector<std::int64_t>& materials,
        const std::function<std::optional<std::string>(const EgoWeapon&)>& fits);
    void DeleteEgos(const std::vector<std::int64_t>& ids);
    bool SlotTaken(std::int32_t slot) const;
    // A normal weapon in the slot goes back to the board (Equip.cpp); whether there was one.
    bool ReturnSlotNormal(std::int32_t slot);
    bool HasNoWeapons() const;
    engine::Status AddQuartz(std::int64_t amount);
    std::optional<std::int32_t> DrawEgoKey(std::int32_t index);
    std::int32_t BoardNormals(bool god) const;

    LabRise _lab;  // not stored: the account's laboratory record holds it
    std::array<std::int32_t, kNormalCount> _normal{};
    std::array<std::int32_t, kSlotCount> _slotNormal{};  // normal index in the slot, -1 for none
    std::vector<EgoWeapon> _egos;
    std::int64_t _nextEgoId = 1;
    std::array<bool, kSlotCount> _slotOpen{};
    std::vector<std::int32_t> _collection;
    std::array<std::int32_t, 4> _collectionLevel{};  // knight, wizard, cleric, tank
    struct HeldAbility {
        std::int32_t level = 1;
        std::int32_t exp = 0;
    };
    std::map<std::int32_t, HeldAbility> _abilityLevels;  // the abilities held, by key
    std::int32_t _abilityDraws = 1;                      // results of one ability draw
    std::int32_t _makerStock = 0;
    double _makerTimer = 0;
    double _makerAt = 0;  // when the maker's stock and timer were stored (MakerNow)
    // The maker as the server's clock has it at `_makerAt` (the stock and timer above are
    // the client's, for its download): what the next batch's makes are checked against.
    std::int32_t _creditStock = 0;
    double _creditTimer = 0;
    double _now = 0;
    std::optional<ChanceUp> _chanceUp;
    std::map<std::string, double, std::less<>> _boosts;
    double _gameSpeedUpUntil = 0;
    // Each boost's accounting: since when its time may have run, and what the reports
    // of that stretch used; a new session starts a new one.
    struct BoostPeriod {
        double since = 0;
        double used = 0;
        std::uint64_t session = 0;
    };
    BoostPeriod& PeriodOfBoost(std::string_view name);
    std::map<std::string, BoostPeriod, std::less<>> _boostPeriods;
    std::int64_t _sessionAt = 0;  // when the account's session began
    std::uint64_t _session = 0;
    std::map<std::string, std::int64_t, std::less<>> _currencies;
    std::int64_t _stageCur = 1;
    std::int64_t _stageBest = 1;
    std::int64_t _stageAccum = 1;
    std::int32_t _rebirthCount = 0;
    std::uint64_t _draw = 0;
    // Normal weapons that slot changes sent back to the board since the last batch. The
    // client moves them onto its board when the answer comes, after the makes and merges
    // it made meanwhile, which the next batch reports: the server has them on its board
    // first, so that batch's makes may find the board this much fuller than the client did.
    std::int32_t _boardLeeway = 0;
    // Merges of each client-merged index, and how many of them stepped up twice.
    std::array<std::int64_t, 8> _merges{};
    std::array<std::int64_t, 8> _doubles{};
    bool _beginnerMaker = false;  // not stored: the account's mission record holds it
    // The index of the weapons a beginner merge may add, or -1.
    std::int32_t BeginnerBonusIndex(std::int32_t result) const;
};

}  // namespace devserver
