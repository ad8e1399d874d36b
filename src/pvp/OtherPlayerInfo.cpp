/*
 * Builds another player's line-up, with final stats, from a server reply. Parse reads the reply
 * first; Init then makes the abilities and weapons, keeps at most six, computes their status
 * blocks and adds passive buffs, relic options and skin options on top, in that order. The later
 * stages write into the Status of the weapons, so the blocks have to exist before them. The team
 * totals are summed from the finished weapons. PVPEnemyInfo and InfinityPartnerInfo reuse the
 * build with their own camp and first equip index, then read a few extra fields.
 */
#include "pvp/OtherPlayerInfo.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/Status.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "net/ReplyReader.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "relics/RelicOption.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "skins/SkinOption.h"
#include "skins/SkinState.h"
#include "state/GameData.h"
#include "tables/_139_ability.h"
#include "tables/_143_NeedSoulForSoulLevel.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using Weapon = std::shared_ptr<WeaponInfo_Ego>;

constexpr int32_t kHeroColorCount = 6;
constexpr int32_t kSetTypeCount = 11;

// A member that is absent or of another kind counts as absent.
std::optional<ReplyReader> OptionalObjectOfKind(const ReplyReader& json, const char* key) {
    // Presence is tested first, so the raw member is looked up only when it exists. A number or an
    // array under the key gives nullopt.
    if (!json.Has(key) || !json.Raw()[key].is_object()) return std::nullopt;
    return json.Object(key);
}

struct OwnedAbility {
    int32_t data_key = 0, level = 0, exp = 0;
};

// Everything the build reads, read before anything is kept.
struct Parsed {
    std::optional<ReplyReader> playerInfo;
    std::array<int32_t, 4> collection{};  // knight, wizard, cleric, tank
    std::vector<WeaponInfo_Ego::Record> weapons;
    std::vector<OwnedAbility> abilities;
    std::vector<RelicInfo::Record> relics;
    std::vector<SkinData> skins;
    std::optional<SkinFormation> formation;
    std::optional<KnockoutStageRank> rank;
};

// Touches no member of the object being built.
Parsed Parse(const ReplyReader& json) {
    Parsed p;
    p.playerInfo = OptionalObjectOfKind(json, "player_info");
    if (p.playerInfo) {
        // Read now so a wrong kind refuses the record before anything is built.
        p.playerInfo->Text("player_name", "");
        p.playerInfo->Get<int32_t>("player_level", 0);
    }
    const ReplyReader collection = json.Object("collection_reward");
    p.collection = {collection.Get<int32_t>("level_knight", 0), collection.Get<int32_t>("level_wizard", 0),
                    collection.Get<int32_t>("level_cleric", 0), collection.Get<int32_t>("level_tank", 0)};
    p.weapons = json.Items("weapons", [](const ReplyReader& e) { return WeaponInfo_Ego::Read(e, true); });
    p.abilities = json.Items("abilities", [](const ReplyReader& e) {
        return OwnedAbility{e.Get<int32_t>("data_key", 0), e.Get<int32_t>("level", 0),
                            e.Get<int32_t>("exp", 0)};
    });
    p.relics = json.Items("relics", RelicData::ReadRelic);
    p.skins = json.Items("skins", [](const ReplyReader& e) {
        const SkinData read = SkinState::ReadSkin(e);
        // Only these three fields are carried over; the others keep the defaults of SkinData.
        SkinData s;
        s.skin_id = read.skin_id;
        s.item_id = read.item_id;
        s.skin_level = read.skin_level;
        return s;
    });
    if (auto f = OptionalObjectOfKind(json, "skin_formation")) p.formation = SkinState::ReadFormation(*f);
    if (auto r = OptionalObjectOfKind(json, "knockout_stage_rank")) p.rank = KnockoutStageRank::Read(*r);
    return p;
}

int32_t RandomHeroColor() {
    return engine::random::Range(0, kHeroColorCount);
}

int64_t NeedSoul(int32_t level, bool& found) {
    const auto* row = _143_NeedSoulForSoulLevel::GetItem(level);
    // Tells a level without a row apart from a row whose need is 0, since both return 0.
    found = row != nullptr;
    return row ? row->_need_soul : 0;
}

}  // namespace

OtherPlayerInfo::SetOptionTable& OtherPlayerInfo::_setOptions() {
    // Created on first use and shared by all instances, so it is scratch space for one build at a
    // time. Init empties it before and after use.
    static auto* table = new engine::world::Resettable<SetOptionTable>("OtherPlayerInfo._setOptions");
    return table->Get();
}

OtherPlayerInfo::OtherPlayerInfo(const ReplyReader& jsonOtherPlayer, ECampType campType,
                                 int32_t startEquipIndex) {
    Init(jsonOtherPlayer, campType, startEquipIndex);
}

// Makes the soul level and the consumed soul agree. With a need of 1000 the slack is 100: 900 to
// 1100 is left alone, 1101 is cut to 1000 at the same level, and 899 lowers the level.
void OtherPlayerInfo::RepairSoul(int32_t& soulLevel, int64_t& consumedSoul) {
    const int32_t level = soulLevel;
    const int64_t consumed = consumedSoul;
    // Level 0 and below needs no soul and is left as it came.
    if (level < 1) return;
    bool found = false;
    const int64_t need = NeedSoul(level, found);
    if (!found) {
        soulLevel = 0;
        consumedSoul = 0;
        return;
    }
    // The slack is a tenth of the need, rounded up in single precision.
    const int64_t slack = engine::num::TruncToInt64(std::ceil(static_cast<float>(need) * 0.1f));
    // The saturating sum keeps the upper bound from overflowing for a very large need.
    if (consumed > engine::num::SaturatingAdd(need, slack)) {
        consumedSoul = need;
        return;
    }
    if (consumed >= engine::num::SaturatingSub(need, slack)) return;
    // The fallback is set before the search, so both values stay 0 when no halved level fits.
    soulLevel = 0;
    consumedSoul = 0;
    // Too little soul for the level: the highest halving the soul did pay for. A halved
    // level without a row pays for nothing and the halving goes on.
    for (int32_t l = level; l >= 101;) {
        // Level 450 tries 225, 112 and 56, then stops because 56 is below 101. A level of 100 or
        // less is never halved and drops to 0. The soul must be strictly greater than the lower
        // need, and the surplus is discarded.
        l /= 2;
        const int64_t lower = NeedSoul(l, found);
        if (found && lower < consumed) {
            soulLevel = l;
            consumedSoul = lower;
            return;
        }
    }
}

void OtherPlayerInfo::Init(const ReplyReader& json, ECampType campType, int32_t startEquipIndex) {
    // If reading refuses the reply, the members still hold what they held before.
    Parsed p = Parse(json);

    _campType = campType;
    if (p.playerInfo) {
        _name = p.playerInfo->Text("player_name", "");
        _level = p.playerInfo->Get<int32_t>("player_level", 0);
    } else {
        _name.clear();
        // A missing player_info gives level 1, whereas a present one without player_level gives 0.
        _level = 1;
    }
    const auto [knight, wizard, cleric, tank] = p.collection;
    // Counts the skins the player owns, not just the equipped ones.
    const float skinHpRate = GameData::GetSkin_CalculatedBonusHpRate(p.skins);

    std::vector<WeaponAbilityManager::Ability> abilities;
    std::map<int32_t, WeaponAbilityManager::Ability> abilityByKey;
    for (const OwnedAbility& a : p.abilities) {
        const auto* row = _139_ability::GetItem(a.data_key);
        // An ability whose key has no table row is dropped and cannot be equipped below.
        if (!row) continue;
        auto ability = std::make_shared<WeaponAbilityInfo>(row, a.level);
        ability->SetExp(a.exp);
        abilities.push_back(ability);
        // With a repeated key the last ability wins here, while the list above keeps both and so
        // both enter the critical damage rate.
        abilityByKey[row->_key] = ability;
    }
    const float critDmgRate = WeaponAbilityManager::GetCriDmgRate(abilities);
    const WeaponInfo_Ego::Bonus bonus{knight, wizard, cleric, tank, critDmgRate, skinHpRate};

    // The weapons of the record, each after its soul repair, with its two abilities.
    std::vector<Weapon> built;
    // Taken by value because the repair changes it, and the weapon must be constructed from the
    // repaired numbers.
    for (WeaponInfo_Ego::Record record : p.weapons) {
        RepairSoul(record.soul_level, record.consumed_soul);
        auto weapon = std::make_shared<WeaponInfo_Ego>(record, campType, bonus);
        weapon->pHeroColor(RandomHeroColor());
        for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot) {
            const int32_t key = record.ability_data_key[static_cast<size_t>(slot)];
            // Key 0 marks an empty ability slot. A key the player has no ability for also leaves
            // the slot unset.
            if (key == 0) continue;
            if (auto it = abilityByKey.find(key); it != abilityByKey.end())
                weapon->SetAbility(slot, it->second);
        }
        built.push_back(std::move(weapon));
    }
    // The equip index orders the line-up; the six lowest take the six slots.
    std::stable_sort(built.begin(), built.end(),
                     [](const Weapon& a, const Weapon& b) { return a->pEquipIndex() < b->pEquipIndex(); });
    // Eight weapons leave the first six, and the other two are logged. Weapons with equal equip
    // indexes keep their order from the record.
    if (built.size() > static_cast<size_t>(kSlotCount)) {
        for (size_t i = kSlotCount; i < built.size(); ++i)
            engine::log::Warning("OtherPlayerInfo: more than six weapons; equip index " +
                                 std::to_string(built[i]->pEquipIndex()) + " left out");
        built.resize(kSlotCount);
    }
    // The default weapon added below is not counted, so an empty record gets no passive buffs.
    const size_t recordWeapons = built.size();
    for (auto& w : built) _weapons.push_back(std::move(w));
    if (_weapons.empty()) {
        if (const auto* row = _103_ego_weapon::GetItem(kDefaultWeaponKey)) {
            auto weapon = std::make_shared<WeaponInfo_Ego>(row, 0, campType, WeaponInfo_Ego::Bonus{});
            weapon->pHeroColor(RandomHeroColor());
            _weapons.push_back(std::move(weapon));
        } else {
            engine::log::Error("OtherPlayerInfo: _103_ego_weapon not found(key = " +
                               std::to_string(kDefaultWeaponKey) + "); an empty line-up");
        }
    }

    // Final blocks by the player's own rule, at the soul level alone.
    for (size_t i = 0; i < _weapons.size(); ++i) {
        WeaponInfo_Ego& w = *_weapons[i];
        // Indexes are renumbered without gaps: with a start of 6, weapons at 2, 5 and 9 become 6,
        // 7 and 8.
        w.pEquipIndex(startEquipIndex + static_cast<int32_t>(i));
        WeaponManager::InitEgoBlock(w.pStatus(), w, false, bonus);
    }
    // A separate loop, because a weapon's buffs are applied across the line-up and need every
    // block to be computed already.
    for (size_t i = 0; i < recordWeapons; ++i) {
        WeaponInfo_Ego* w = _weapons[i].get();
        WeaponManager::AddPassiveBuffs(w, 0, w->GetLevelSoul(), false);
        w->pBuffs().ApplyToTargets(_weapons);
    }

    // Status by slot, counted from 0 whatever the start index is. A slot without a weapon stays
    // null.
    std::array<Status*, kSlotCount> slots{};
    for (const Weapon& w : _weapons) {
        const int32_t slot = w->pEquipIndex() - startEquipIndex;
        if (slot >= 0 && slot < kSlotCount) slots[static_cast<size_t>(slot)] = &w->pStatus();
    }
    // kAllSlots reaches every weapon; an option for an empty or invalid slot has no effect.
    auto addTo = [&](int32_t slot, Option& option) {
        if (slot == kAllSlots) {
            for (const Weapon& w : _weapons) option.ApplyToStatus(w->pStatus(), false);
        } else if (slot >= 0 && slot < kSlotCount && slots[static_cast<size_t>(slot)]) {
            option.ApplyToStatus(*slots[static_cast<size_t>(slot)], false);
        }
    };

    SetOptionTable& setOptions = _setOptions();
    for (auto& sets : setOptions)
        for (auto& list : sets) list.clear();
    // Counts the records, including those that yield no relic below.
    _relicCount = static_cast<int32_t>(p.relics.size());
    for (const RelicInfo::Record& record : p.relics) {
        const std::shared_ptr<RelicInfo> relic = RelicManager::CreateRelic(record);
        if (!relic) continue;
        const auto* row = relic->pTableInfo();
        const int32_t slot = row->_slot;
        // The relic's own options apply before the set is examined, so a relic outside any set
        // still gives them.
        for (RelicOption& option : relic->pOptions()) addTo(slot, option.pOption());
        const auto set = row->_type;
        const auto setIndex = static_cast<int32_t>(set);
        if (set == Table_Enums::ERelicSetType::None || slot < 0 || slot > kAllSlots || setIndex < 0 ||
            setIndex >= kSetTypeCount)
            continue;
        auto& list = setOptions[static_cast<size_t>(slot)][static_cast<size_t>(setIndex)];
        const auto rows = RelicManager::pSetOptions().find(set);
        // The k-th piece of one set on one slot grants the set's k-th row, if there is one.
        if (rows == RelicManager::pSetOptions().end() || rows->second.size() <= list.size()) continue;
        // The list's length is the number of rows granted so far. In a set with two rows the first
        // piece takes row 0, the second row 1, and a third is stopped by the size check above.
        list.emplace_back(slot, rows->second[list.size()]);
        addTo(slot, list.back().pOption());
    }
    // Read by nothing outside the build: no option outlives it in the table.
    for (auto& sets : setOptions)
        for (auto& list : sets) list.clear();

    // Always six entries, all null when the reply has no formation.
    _equiped_skins.assign(kSlotCount, nullptr);
    if (p.formation) {
        // Has to precede GetIds, so that the slots are filled from the deduplicated formation.
        p.formation->Deduplication();
        const auto ids = p.formation->GetIds();
        for (int32_t i = 0; i < kSlotCount; ++i) {
            const int32_t id = ids[static_cast<size_t>(i)];
            if (id == 0) continue;
            const auto owned = std::find_if(p.skins.begin(), p.skins.end(),
                                            [id](const SkinData& s) { return s.skin_id == id; });
            // A slot naming a skin the record does not hold stays empty.
            if (owned == p.skins.end()) continue;
            const auto* row = _137_Skins::GetItem(owned->item_id);
            if (!row) continue;
            // Recorded even when the slot has no weapon; in that case only the option's effect is
            // left out.
            _equiped_skins[static_cast<size_t>(i)] = row;
            SkinOption option(campType, i);
            option.OnSkinEquip(owned->item_id, owned->skin_level);
            if (Status* status = slots[static_cast<size_t>(i)]) option.Apply(status);
        }
    }
    // Without a rank in the reply a default record replaces the old one.
    _knockout_stage_my_rank = p.rank ? *p.rank : KnockoutStageRank{};
}

int64_t OtherPlayerInfo::GetTeamAttPower() const {
    int64_t total = 0;
    // Uses the final status, so buffs, relics and skins are already in the block that is measured.
    for (const Weapon& w : _weapons)
        if (w) total = engine::num::SaturatingAdd(total, WeaponManager::GetAttPower(w->pStatus()));
    return total;
}

int64_t OtherPlayerInfo::GetTotalSoul() const {
    int64_t total = 0;
    // Sums the soul after RepairSoul, which can be less than the reply stated.
    for (const Weapon& w : _weapons)
        if (w) total = engine::num::SaturatingAdd(total, w->GetConsumedSoul());
    return total;
}

PVPEnemyInfo::PVPEnemyInfo(const ReplyReader& json) : OtherPlayerInfo(json, ECampType::PVPEnemy, 0) {
    // The line-up is already complete here, as the base constructor runs first.
    const ReplyReader info = json.Object("pvp_info");
    _rating = info.Get<int32_t>("rating", 0);
    _win = info.Get<int32_t>("win", 0);
    _lose = info.Get<int32_t>("lose", 0);
    _rank = info.Get<int32_t>("rank", 0);
}

void PVPEnemyInfo::InitPvpEnemyInfo(const ReplyReader& json) {
    OtherPlayerInfo::Init(json, ECampType::PVPEnemy, 0);
}

InfinityPartnerInfo::InfinityPartnerInfo(const ReplyReader& json)
    : OtherPlayerInfo(json, ECampType::InfinityPartner, kStartEquipIndex) {
    // Reads player_info again for a field the shared build does not keep. Without the object the
    // best stage stays at its initial value.
    if (auto info = json.OptionalObject("player_info"))
        _infinityBestStage = info->Get<int32_t>("infinity_stage_best", 0);
}
