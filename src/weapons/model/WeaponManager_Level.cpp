// Gold and soul levels of ego weapons. Both are decided and paid here at once; the server
// learns of them from the sync deltas of the open batch, which a later flush sends.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_143_NeedSoulForSoulLevel.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EQuestType;
using Table_Enums::EWeaponType;

namespace {

constexpr int32_t kTextMaxLevel = 99101401;
// A price that no balance can pay: a cost past 64 bits or a missing soul row.
constexpr int64_t kUnpayable = std::numeric_limits<int64_t>::max();

using Buffs = std::optional<std::vector<const _111_passive_skill::Values*>>;

WeaponInfo_Ego* AsEgo(const WeaponInfo* w) {
    if (!w) return nullptr;
    const EWeaponType type = w->GetWeaponType();
    if (type != EWeaponType::Ego && type != EWeaponType::SuperEgo) return nullptr;
    return const_cast<WeaponInfo_Ego*>(static_cast<const WeaponInfo_Ego*>(w));
}

void ToastMaxLevel() {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextMaxLevel),
                               UIPanel_SimpleMsg::ShowPosition::Bottom);
}

// One level's price before the reduction: L × (L^E / D + A) + B. None when it leaves
// 64 bits or the table gives no divisor.
std::optional<int64_t> GoldLevelTerm(int64_t level, const std::array<int64_t, 4>& v) {
    const int64_t exponent = v[0], divisor = v[1], addend = v[2], perLevel = v[3];
    if (divisor == 0) return std::nullopt;
    const double power = std::pow(static_cast<double>(level), static_cast<double>(exponent));
    // The double is exact up to 2^53 only, but the cut at 2^63 is what matters here.
    if (!(std::fabs(power) < 9223372036854775808.0)) return std::nullopt;
    const int64_t q = engine::num::DivOr(static_cast<int64_t>(power), divisor, int64_t{0});
    const auto inner = engine::num::CheckedAdd(q, addend);
    if (!inner) return std::nullopt;
    const auto scaled = engine::num::CheckedMul(level, *inner);
    if (!scaled) return std::nullopt;
    return engine::num::CheckedAdd(*scaled, perLevel);
}

enum class ELevel { Gold, Soul };

bool DoLevelUp(ELevel kind, WeaponInfo* weapon, int32_t addLevel, Buffs& buffs, bool isShowMsg) {
    buffs.reset();
    WeaponInfo_Ego* ego = AsEgo(weapon);
    if (!ego || !ego->pTableInfo()) return false;
    // No level bought for a price, and never a level taken away.
    if (addLevel <= 0) return false;
    // Anything but the player's own weapon has no server id the server knows, and a batch
    // it refuses loses every other delta with it.
    const std::shared_ptr<WeaponInfo> owned = WeaponManager::GetPlayersWeapon(weapon);
    if (ego->GetServerID() <= 0 || !owned) {
        engine::log::Warning("level-up of a weapon the player does not own (server id " +
                             std::to_string(ego->GetServerID()) + ") refused");
        return false;
    }
    const bool gold = kind == ELevel::Gold;
    const int32_t cap = WeaponManager::GetMaxLevel();
    const int32_t level = gold ? ego->GetLevelGold() : ego->GetLevelSoul();
    if (level >= cap) {
        if (isShowMsg) ToastMaxLevel();
        return false;
    }
    int32_t n = addLevel;
    if (int64_t{level} + n > cap) {
        n = cap - level;
        if (isShowMsg) ToastMaxLevel();
    }

    GameData& game = GameData::Instance();
    const int64_t cost =
        gold ? WeaponManager::GetGoldLevelUpNeedGold(ego, n) : WeaponManager::GetSoulLevelUpNeedSoul(ego, n);
    const int64_t held = gold ? game.GetGold() : game.GetSoul();
    if (cost == kUnpayable || held < cost) return false;

    const int32_t stage = game.GetStageCur();
    if (gold) {
        game.SetGold(engine::num::SaturatingSub(held, cost));
        engine::services::Analytics::LogEvent("spend_virtual_currency",
                                              {{"virtual_currency_name", std::string("Gold")},
                                               {"value", cost},
                                               {"source", std::string("DoWeaponLevelUp_Gold")},
                                               {"level", static_cast<int64_t>(stage)}});
    } else {
        game.SetSoul(engine::num::SaturatingSub(held, cost));
    }

    const int32_t before = ego->GetTotalLevel();
    const int32_t newLevel = level + n;
    if (gold) {
        ego->SetLevelGold(newLevel);
    } else {
        ego->SetLevelSoul(newLevel);
        ego->SetConsumedSoul(engine::num::SaturatingAdd(ego->GetConsumedSoul(), cost));
    }
    ego->pStatus().OnChangedWeaponLevel(*ego, before);
    const int32_t index = ego->pEquipIndex();
    if (index != -1) {
        if (EquipInfo* slot = game.pWeaponData().GetEquip(index)) {
            Status& status = slot->pStatus();
            status.OnChangedWeaponLevel(*ego, before);
            // A dead hero stays dead while its maximum grows.
            HeroManager* heroes = HeroManager::Instance();
            Hero* hero = heroes ? heroes->GetPlayer_WithEquipIndex(index) : nullptr;
            if (hero && hero->IsDied()) status._hp = 0;
        }
    }

    SyncData& sync = game.pSyncData();
    if (gold) {
        sync.AddGold(-cost);
        sync.AddGoldLevelUpInfo(ego->GetServerID(), n);
    } else {
        sync.AddSoulLevelUpInfo(ego->GetServerID(), n, cost);
    }

    buffs = WeaponManager::AddPassiveBuffs(ego, level + 1, newLevel, true);
    const EQuestType quest = gold ? EQuestType::GLv_Up : EQuestType::SLv_Up;
    game.pQuestData().Process(quest, n);
    game.pMissionData().AddHardMissionProgress(quest, n);

    if (gold)
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangedWeaponGoldLevel(owned));
    else
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangedWeaponSoulLevel(owned));
    return true;
}

}  // namespace

std::shared_ptr<WeaponInfo> WeaponManager::GetPlayersWeapon(const WeaponInfo* weapon) {
    WeaponData& data = GameData::Instance().pWeaponData();
    for (const auto& w : data.pWeapons())
        if (w.get() == weapon) return w;
    for (const auto& slot : data.pEquips())
        if (slot.pWeapon().get() == weapon) return slot.pWeapon();
    return nullptr;
}

int64_t WeaponManager::GetGoldLevelUpNeedGold(const WeaponInfo* weapon, int32_t addLevel) {
    const WeaponInfo_Ego* ego = AsEgo(weapon);
    if (!ego) return 0;
    const std::array<int64_t, 4> values = pGoldLevelUpValues();
    const int64_t from = ego->GetLevelGold();
    int64_t sum = 0;
    // A price past 64 bits stays unpayable whatever the reduction: wrapped, it read as 1 gold.
    for (int64_t level = from; level < from + addLevel; ++level) {
        const auto term = GoldLevelTerm(level, values);
        const auto next = term ? engine::num::CheckedAdd(sum, *term) : std::nullopt;
        if (!next) return kUnpayable;
        sum = *next;
    }
    const double rate = static_cast<double>(GetGoldLvUpReduceRate());
    const int64_t cut = engine::num::TruncToInt64(static_cast<double>(sum) * rate);
    const int64_t need = engine::num::SaturatingSub(sum, cut);
    return need <= 0 ? 1 : need;
}

int64_t WeaponManager::GetSoulLevelUpNeedSoul(const WeaponInfo* weapon, int32_t addLevel) {
    const WeaponInfo_Ego* ego = AsEgo(weapon);
    if (!ego) return 0;
    return tables::SoulNeed(ego->GetLevelSoul(), addLevel);
}

bool WeaponManager::DoWeaponLevelUp_Gold(WeaponInfo* weapon, int32_t addLevel, Buffs& buffs, bool isShowMsg) {
    return DoLevelUp(ELevel::Gold, weapon, addLevel, buffs, isShowMsg);
}

bool WeaponManager::DoWeaponLevelUp_Soul(WeaponInfo* weapon, int32_t addLevel, Buffs& buffs) {
    return DoLevelUp(ELevel::Soul, weapon, addLevel, buffs, true);
}
