#pragma once
// The relic rules: the table indexes, making relics from server records, the option
// texts, equipping (locally and through the server), the set options, and the hooks
// through which relic options follow weapons in and out of the equip slots.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "relics/RelicInfo.h"
#include "tables/_120_relic.h"
#include "tables/_122_relic_option.h"
#include "tables/_123_relic_set_option.h"

enum class EAssetType : int32_t;

class RelicManager {
public:
    using ERelicSetType = Table_Enums::ERelicSetType;
    using SetRows = std::map<ERelicSetType, std::vector<_123_relic_set_option::Values*>>;

    static constexpr int32_t kTextSlotsFull = 99101384;
    static constexpr int32_t kTextSameKeyEquiped = 99101385;
    static constexpr int32_t kTextRepaired = 99101386;
    static constexpr int32_t kTextDisassembleAsk = 99101387;
    static constexpr int32_t kTextDisassemblePoints = 99101388;
    static constexpr int32_t kTextDisassembleTitle = 99101395;
    // More locks would price from keys beyond the lock blocks, and the screen shows four lines.
    static constexpr int32_t kMostLocks = 3;

    // Once at game initialization: the five table indexes, in file order.
    static void Initialize();
    static bool pIsInitialized();
    // The relic kinds of a set; none for a set without rows.
    static const std::vector<_120_relic::Values*>* GetSetList(ERelicSetType setType);
    // The set-option rows by set type: the n-th row is what the n-th equipped piece adds.
    static const SetRows& pSetOptions();

    // None, with an error log, for a key the relic table lacks. A reinforce level is
    // read within 0..10.
    static std::shared_ptr<RelicInfo> CreateRelic(const RelicInfo::Record& json);
    // Creates the relic, puts it into the list by sort order (highest first, arrival
    // order among equals), equips it when the record says so and records its key.
    static std::shared_ptr<RelicInfo> AddRelic(const RelicInfo::Record& json);
    // Unequips it locally first; the collection keeps its key.
    static void RemoveRelic(const std::shared_ptr<RelicInfo>& relic);
    // Slot, sort order, option grade (descending), reinforce (descending), key.
    static void SortRelics();
    // One growth step of the main option: value + add + (value + add) × reinforce × rate.
    static float GetReinforceValue(float value, float add, float rate, int32_t reinforce);
    // The login download: withdraws and drops the relics held so far, then adds the
    // records, so a second login in one run holds one copy of each.
    static void LoadRelics(int32_t relicSlotMax, const std::vector<RelicInfo::Record>& records);

    // Client-side rolls the server makes for real: a uniform relic kind of the set or
    // plain pool of a drop type, and a random option a plain relic could gain (its grade,
    // option grade and part, no overlap type it already holds). None when there is none.
    static const _120_relic::Values* GetRandom(bool isSet, int32_t dropType);
    static const _122_relic_option::Values* GetRandomOption(const RelicInfo& relic);

    // The description with the parameters put in; "" for an empty option. The placeholders
    // "#option_params[0]" .. "[9]", each optionally followed by "(F0)" .. "(F3)"; a "%"
    // after the number shows the rate times 100. Not re-entrant (one shared builder).
    static std::string GetOptionDesc(const RelicOption& option);
    static std::string GetOptionDesc(std::string_view desc, std::span<const float> parameters,
                                     bool isParamHighlight);

    static bool IsEquiped(int32_t relicKey);
    static std::shared_ptr<RelicInfo> GetEquip(int32_t relicKey);
    static int32_t GetEquipCount();

    // The player's requests: the checks, then the server, then the local change. The
    // callback is called once, and only when a request was sent.
    static void Equip(const std::shared_ptr<RelicInfo>& relic, std::function<void(bool)> callback);
    static void Unequip(const std::shared_ptr<RelicInfo>& relic, std::function<void(bool)> callback);
    // The local change, no request: nothing for a missing row, a broken relic, or one
    // already in (out of) the equipped list.
    static void Equip(const std::shared_ptr<RelicInfo>& relic);
    static void Unequip(const std::shared_ptr<RelicInfo>& relic);
    // Bring the (slot, set) stack to as many rows as pieces of that set are equipped on
    // that slot key, at most one per row.
    static void AddSetOption(int32_t slot, ERelicSetType setType);
    static void RemoveSetOption(int32_t slot, ERelicSetType setType);

    // Every equipped relic's options, then every set option in force (slot keys 0..6, set
    // types in order): on the slot a weapon entered or left, or on every slot with a weapon.
    static void OnEquiped(int32_t equipIndex);
    static void OnUnequiped(int32_t equipIndex);
    static void ApplyAllOptions();
    static void CancelApplyAllOptions();

    // --- improvement (RelicManager_Improve.cpp). Prices are 0 for a missing relic or row.
    static int64_t GetReinforceNeedObsidian(const RelicInfo* relic);
    static int64_t GetReinforceNeedRelicStone(const RelicInfo* relic);
    // The success chance in percent shown for that level; 0 from level 10 on.
    static int32_t GetReinforcePercent(int32_t reinforce);
    static int32_t GetDisassembleRelicPoint(const RelicInfo* relic);
    // The pieces one break-down gives (the same for every relic that gives any).
    static int64_t GetDisassembleRelicPiece();
    // What kind of pieces a break-down of the relic gives (Relic_shard1 .. 6); none for a
    // Normal relic or a missing row.
    static std::optional<Table_Enums::EItemType> GetDisassemblePieceType(const RelicInfo* relic);
    // Adds a break-down's gain to the account: relic points or one kind of pieces.
    static void AddDisassembleGain(Table_Enums::EItemType item, int64_t count);
    // Takes the gems the server took and reports the spending.
    static void PayGems(int64_t price, const char* source);
    static int64_t GetRepairNeedRelicPoint(const RelicInfo* relic);
    static int64_t GetRepairNeedGem(const RelicInfo* relic);
    static int64_t GetOptionChangeNeedObsidian(const RelicInfo* relic, int32_t lockCount);
    static int64_t GetOptionChangeNeedGem(const RelicInfo* relic, int32_t lockCount);

    // One attempt; the callback always comes: (false, false) when refused here or by the
    // server, else (true, whether it succeeded). A failure unequips and breaks the relic.
    static void DoReinforce(const std::shared_ptr<RelicInfo>& relic,
                            std::function<void(bool result, bool isSuccess)> callback);
    // A broken relic for `Gem` or `RelicPoint`; the callback only after a repair, with true.
    static void Repair(const std::shared_ptr<RelicInfo>& relic, EAssetType priceType,
                       std::function<void(bool)> onResult);
    // Re-rolls the random options whose lock (entry k for random option k + 1; a missing
    // entry is unlocked) is off, for `Gem` or `Obsidian`. The callback comes when a request
    // was made, with its result.
    static void ChangeOption(const std::shared_ptr<RelicInfo>& relic, const std::vector<bool>& locks,
                             EAssetType priceType, std::function<void(bool)> callback);
    // Asks first, then breaks the relic down into relic points and pieces.
    static void Disassemble(const std::shared_ptr<RelicInfo>& relic);
};
