// Ego weapon growth past gold and soul levels: soul recall, reinforce (awaken for a
// super-ego weapon), reinforce transfer, evolution and skill reinforce. The server decides each one; the
// client checks what it can first, asks, and applies the change only once the server agreed.
#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "guild/ChatClient.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EQuestType;
using Table_Enums::EWeaponType;

namespace {

// The recall price: above this soul level the high price, else the low one.
constexpr int32_t kRecallThresholdKey = 101430;
// These are table keys, not prices: GetRecallSoulNeedGem picks one of them and reads the gem
// amount through Value.
constexpr int32_t kRecallHighPriceKey = 101084;
constexpr int32_t kRecallLowPriceKey = 101431;

// A price that no balance can pay.
constexpr int64_t kUnpayable = std::numeric_limits<int64_t>::max();

// The first key of each transfer block, by source type: gems, obsidian, stones 1 and 2.
struct TransferKeys {
    // Each field is the key for reinforce level 0; the level is added to it to reach the others.
    int32_t gem, obsidian, weaponStone_1, weaponStone_2;
};
// The values follow the field order, which is not ascending key order. Each ego block starts
// twenty keys before the super-ego block of the same currency: for gems, ego level 20 is 101705 +
// 20 = 101725, the key of super-ego level 0.
constexpr TransferKeys kTransferEgo{101705, 101825, 101745, 101785};
constexpr TransferKeys kTransferSuperEgo{101725, 101845, 101765, 101805};

int64_t Value(int32_t key) {
    return _101_global_value::Value1(key);
}

// Weapons of both types are WeaponInfo_Ego objects, so this test is what makes the downcast in
// AsEgo valid.
bool IsEgoType(EWeaponType t) {
    return t == EWeaponType::Ego || t == EWeaponType::SuperEgo;
}

// Gives null both for a null weapon and for one of another type, so callers need a single test.
const WeaponInfo_Ego* AsEgo(const WeaponInfo* w) {
    return w && IsEgoType(w->GetWeaponType()) ? static_cast<const WeaponInfo_Ego*>(w) : nullptr;
}

// Only logs: the balance is changed by the caller, and the value is reported as given.
void SpendEvent(const char* currency, int64_t value, const char* source) {
    engine::services::Analytics::LogEvent(
        "spend_virtual_currency", {{"virtual_currency_name", std::string(currency)},
                                   {"value", value},
                                   {"source", std::string(source)},
                                   {"level", static_cast<int64_t>(GameData::Instance().GetStageCur())}});
}

// The weapon's own block and, while it is equipped, its slot's.
template <class F>
void ForEachBlockOf(WeaponInfo_Ego& weapon, F&& f) {
    // An equipped weapon has two separate blocks. Changing just one would leave the other with the
    // old level until something rebuilds it.
    f(weapon.pStatus());
    if (weapon.pEquipIndex() == -1) return;
    if (EquipInfo* slot = GameData::Instance().pWeaponData().GetEquip(weapon.pEquipIndex()))
        f(slot->pStatus());
}

// Returns void so that a void function or callback can end with "return Refuse(...)". An empty
// onResult is allowed.
void Refuse(const std::function<void(bool)>& onResult, const char* log = nullptr) {
    if (log) engine::log::Info(log);
    if (onResult) onResult(false);
}

// Compares pointers and passes over a weapon that is not on the board, such as an evolution
// material that sits in a slot.
void EraseFromBoard(const std::shared_ptr<WeaponInfo>& weapon) {
    auto& board = GameData::Instance().pWeaponData().pWeapons();
    auto it = std::find(board.begin(), board.end(), weapon);
    if (it != board.end()) board.erase(it);
}

void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Bottom);
}

// Evolution: its two prices, and the texts of its refusals.
constexpr int32_t kEvolutionObsidianKey = 101374;
constexpr int32_t kEvolutionStoneKey = 101375;
constexpr int32_t kTextTooFewStones = 99101402;
constexpr int32_t kTextTooFewObsidian = 99101403;
constexpr int32_t kTextSameKeyEquipped = 99101404;
// The first key of the skill reinforce step prices.
constexpr int32_t kSkillStepKey = 101591;

// --- reinforce

struct ReinforcePlan {
    EWeaponType materialType = EWeaponType::None;
    int32_t after = 0;
};

// The material type and the level the materials lead to.
ReinforcePlan PlanReinforce(EWeaponType type, int32_t before, int64_t count) {
    const int32_t nor = GlobalDefines::_weaponReinforceMax_Nor;
    // The level before the reinforce sets the material type and rate for the whole batch, which is
    // why DoReinforce refuses a batch that would run past the normal maximum.
    const bool super = before >= nor;
    int64_t gain = 0;
    ReinforcePlan plan;
    if (type == EWeaponType::Ego) {
        plan.materialType = EWeaponType::Ego;
        // An ego weapon gains one level per material below the normal maximum and one per two from
        // there on: 5 materials give 5 levels, or 5 / 2 = 2.
        gain = super ? count / 2 : count;
    } else {
        // A super-ego weapon takes ego materials at four per level below the normal maximum, so 3
        // give nothing and 4 give one level. From there on it takes super-ego materials at one per
        // level. A gain of 0 leaves the level unchanged, and DoReinforce refuses that.
        plan.materialType = super ? EWeaponType::SuperEgo : EWeaponType::Ego;
        gain = super ? count : count / 4;
    }
    // Added in 64 bits and then clamped, so a huge count cannot wrap round to a small level that
    // passes the limit checks.
    plan.after = engine::num::ClampToInt32(int64_t{before} + gain);
    return plan;
}

}  // namespace

// --- soul recall

int32_t WeaponManager::GetRecallSoulNeedGem(const WeaponInfo* weapon) {
    const WeaponInfo_Ego* ego = AsEgo(weapon);
    // A result of 0 means "not an ego weapon", not a free recall: RecallSoul refuses such a weapon
    // before it asks for the price.
    if (!ego) return 0;
    const int32_t key =
        ego->GetLevelSoul() > Value(kRecallThresholdKey) ? kRecallHighPriceKey : kRecallLowPriceKey;
    return static_cast<int32_t>(Value(key));
}

void WeaponManager::RecallSoul(const std::shared_ptr<WeaponInfo>& weapon,
                               std::function<void(bool)> onResult) {
    const WeaponInfo_Ego* checked = AsEgo(weapon.get());
    WebClient* web = WebClient::Instance();
    // At soul level 0 there is nothing to recall, so the player is not charged for it.
    if (!checked || checked->GetLevelSoul() == 0 || !web) return Refuse(onResult);
    const int32_t price = GetRecallSoulNeedGem(checked);
    if (GameData::Instance().GetGem() < price) return Refuse(onResult);
    // The cast is valid because AsEgo has checked the type. The shared_ptr keeps the weapon alive
    // until the reply.
    auto ego = std::static_pointer_cast<WeaponInfo_Ego>(weapon);
    // The price is captured, so the reply charges the amount that was checked even if the weapon's
    // soul level changes while waiting.
    web->RecallSoul(ego->GetServerID(), [ego, price, onResult](bool ok) {
        if (!ok) return Refuse(onResult);
        GameData& game = GameData::Instance();
        // The balance is read again because it may have changed since the check; saturating
        // arithmetic stops at the type's limit instead of wrapping.
        game.SetGem(engine::num::SaturatingSub<int64_t>(game.GetGem(), price));
        SpendEvent("Gem", price, "RecallSoul");
        // Must come before SetConsumedSoul(0) below: the refund is the amount recorded on the
        // weapon, and afterwards it would be 0.
        game.SetSoul(engine::num::SaturatingAdd(game.GetSoul(), ego->GetConsumedSoul()));
        // Read before the soul level is cleared, because OnChangedWeaponLevel takes the old total
        // level alongside the already changed weapon.
        const int32_t before = ego->GetTotalLevel();
        ego->SetLevelSoul(0);
        ego->SetConsumedSoul(0);
        ForEachBlockOf(*ego, [&](Status& s) { s.OnChangedWeaponLevel(*ego, before); });
        // The soul passives go; the ability buffs and the gold passives come back.
        WeaponBuffs& buffs = ego->pBuffs();
        buffs.Clear();
        for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot)
            buffs.SetAbilityBuff(slot, ego->GetAbility(slot).get());
        // Starts from level 0 because Clear has removed the passives of every gold level, not just
        // those of the soul levels.
        AddPassiveBuffs(ego.get(), 0, ego->GetLevelGold(), true);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangedWeaponSoulLevel(ego));
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRecallWeaponSoulLevel(ego));
        if (onResult) onResult(true);
    });
}

// --- reinforce and awaken

int64_t WeaponManager::GetReinforceNeedWeaponStone(EWeaponType weaponType, int32_t reinforce) {
    // Prices one step, the one that leaves the given level. The whole level is added to the base
    // in both ranges: an ego weapon at level 3, below the normal maximum, reads key 101344 + 3 =
    // 101347.
    const bool super = reinforce >= GlobalDefines::_weaponReinforceMax_Nor;
    if (weaponType == EWeaponType::Ego) return Value((super ? 101354 : 101344) + reinforce);
    if (weaponType == EWeaponType::SuperEgo) return Value((super ? 101396 : 101386) + reinforce);
    return kUnpayable;
}

int64_t WeaponManager::GetReinforceNeedObsidian(EWeaponType weaponType, int32_t reinforce) {
    // For the same type and range the obsidian key lies ten below the stone key: an ego weapon at
    // level 3, below the normal maximum, reads 101337 here and 101347 for stones.
    const bool super = reinforce >= GlobalDefines::_weaponReinforceMax_Nor;
    if (weaponType == EWeaponType::Ego) return Value((super ? 101344 : 101334) + reinforce);
    if (weaponType == EWeaponType::SuperEgo) return Value((super ? 101386 : 101376) + reinforce);
    return kUnpayable;
}

void WeaponManager::DoReinforce(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                                std::function<void(bool)> onResult) {
    if (materials.empty()) return Refuse(onResult, "DoReinforce Error 0");
    if (!weapon) return Refuse(onResult, "DoReinforce Error 5");
    const EWeaponType type = weapon->GetWeaponType();
    // Any other type has no price: refused before anything is summed.
    if (!IsEgoType(type)) return Refuse(onResult, "DoReinforce_Super Error 4");
    // Two ranges: below the first limit a batch may go up to it, and from it on up to the second.
    // Each range has its own material rate and price keys.
    const int32_t nor = GlobalDefines::_weaponReinforceMax_Nor;
    const int32_t max = GlobalDefines::_weaponReinforceMax_Super;
    const int32_t before = weapon->GetReinforce();
    const ReinforcePlan plan = PlanReinforce(type, before, static_cast<int64_t>(materials.size()));
    const int32_t after = plan.after;
    // Landing exactly on the normal maximum is allowed. For an ego weapon one level below it, one
    // material passes and two are refused.
    if (before < nor && after > nor) return Refuse(onResult, "DoReinforce Error 1");
    if (before >= nor && after > max) return Refuse(onResult, "DoReinforce Error 2");
    for (const auto& m : materials)
        if (!m || m->GetWeaponType() != plan.materialType) return Refuse(onResult, "DoReinforce Error 3");
    // Passing the weapon as the exception keeps it from being one of its own materials. The weapon
    // itself may be equipped; the materials may not.
    if (!GetPlayersWeapon(weapon.get()) || weapon->GetServerID() <= 0 ||
        !AreUnlockedBoardWeapons(materials, weapon.get()))
        return Refuse(onResult, "DoReinforce Error 5");
    // Materials that gain nothing would be consumed for nothing.
    if (after <= before) return Refuse(onResult, "DoReinforce Error 6");

    int64_t needWeaponStone = 0, needObsidian = 0;
    // One price per step, keyed by the level being left: going from 3 to 5 adds the prices of
    // levels 3 and 4. Saturating sums cannot wrap into a small or negative price.
    for (int32_t r = before; r < after; ++r) {
        needWeaponStone = engine::num::SaturatingAdd(needWeaponStone, GetReinforceNeedWeaponStone(type, r));
        needObsidian = engine::num::SaturatingAdd(needObsidian, GetReinforceNeedObsidian(type, r));
    }
    GameData& game = GameData::Instance();
    // A super-ego weapon pays with the second stone and an ego weapon with the first; the reply
    // must charge the same one.
    const int64_t stones = type == EWeaponType::SuperEgo ? game.GetWeaponStone_2() : game.GetWeaponStone_1();
    if (stones < needWeaponStone || game.GetObsidian() < needObsidian) return Refuse(onResult);
    WebClient* web = WebClient::Instance();
    if (!web) return Refuse(onResult);

    // Everything is captured by copy, the material list included, so the weapons stay alive and
    // the reply applies the level and prices worked out here.
    web->WeaponReinforce(weapon, materials, [=](bool ok) {
        if (!ok) return Refuse(onResult);
        GameData& g = GameData::Instance();
        if (type == EWeaponType::SuperEgo)
            g.SetWeaponStone_2(engine::num::SaturatingSub(g.GetWeaponStone_2(), needWeaponStone));
        else
            g.SetWeaponStone_1(engine::num::SaturatingSub(g.GetWeaponStone_1(), needWeaponStone));
        g.SetObsidian(engine::num::SaturatingSub(g.GetObsidian(), needObsidian));
        SpendEvent("Obsidian", needObsidian, "WeaponReinforce");
        weapon->SetReinforce(after);
        ForEachBlockOf(*weapon, [&](Status& s) { s.SetReinforce(type, after); });
        for (const auto& m : materials) EraseFromBoard(m);
        // Progress counts levels gained, not materials used: four ego materials that lift a
        // super-ego weapon by one level count as 1.
        g.pQuestData().Process(EQuestType::Weapon_Up, after - before);
        g.pMissionData().AddHardMissionProgress(EQuestType::Weapon_Up, after - before);
        // Sent once the balances, the level and the board are settled. The materials have left the
        // board, but the captured list keeps them alive for the listeners.
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponReinforce(weapon, materials));
        if (onResult) onResult(true);
    });
}

// --- reinforce transfer

void WeaponManager::GetReinforceTransitionNeedAsset(const WeaponInfo_Ego* source,
                                                    const WeaponInfo_Ego* target, int64_t& needGem,
                                                    int64_t& needObsidian, int64_t& weaponStone_1,
                                                    int64_t& weaponStone_2) {
    // Zeroed first, so a null source or a type other than ego and super-ego leaves four zeros
    // rather than whatever the caller had there.
    needGem = needObsidian = weaponStone_1 = weaponStone_2 = 0;
    if (!source) return;
    const EWeaponType type = source->GetWeaponType();
    if (!IsEgoType(type)) return;
    const TransferKeys& k = type == EWeaponType::Ego ? kTransferEgo : kTransferSuperEgo;
    // What the target's level is worth comes off, level 0 and no target included: the
    // super-ego blocks start at the ego blocks' level-20 values, so their level 0 is not free.
    const int32_t from = source->GetReinforce();
    const int32_t to = target ? target->GetReinforce() : 0;
    // The price is the difference between two table values. For an ego source at 7 and a target at
    // 2, the gems are the value under 101712 less the value under 101707.
    const auto amount = [&](int32_t base) {
        return engine::num::SaturatingSub(Value(base + from), Value(base + to));
    };
    needGem = amount(k.gem);
    needObsidian = amount(k.obsidian);
    weaponStone_1 = amount(k.weaponStone_1);
    weaponStone_2 = amount(k.weaponStone_2);
}

void WeaponManager::DoReinforceTransition(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                          const std::shared_ptr<WeaponInfo_Ego>& target,
                                          std::function<void(bool)> onResult) {
    if (!weapon || !target) return Refuse(onResult);
    // The first weapon gives its reinforce level away and the target receives it.
    const EWeaponType type = weapon->GetWeaponType();
    // A target of another type, or one not below the source, would make the amounts negative
    // and the transfer pay the player.
    if (!IsEgoType(type) || target->GetWeaponType() != type ||
        target->GetReinforce() >= weapon->GetReinforce())
        return Refuse(onResult,
                      "DoReinforceTransition: the target must be of the same type and below the source");
    int64_t needGem = 0, needObsidian = 0, needStone_1 = 0, needStone_2 = 0;
    GetReinforceTransitionNeedAsset(weapon.get(), target.get(), needGem, needObsidian, needStone_1,
                                    needStone_2);
    GameData& game = GameData::Instance();
    // Guards against table values that fall as the level rises: subtracting a negative amount in
    // the reply would raise a balance.
    if (needGem < 0 || needObsidian < 0 || needStone_1 < 0 || needStone_2 < 0) return Refuse(onResult);
    if (game.GetGem() < needGem || game.GetObsidian() < needObsidian ||
        game.GetWeaponStone_1() < needStone_1 || game.GetWeaponStone_2() < needStone_2)
        return Refuse(onResult);
    WebClient* web = WebClient::Instance();
    if (!web) return Refuse(onResult);

    web->WeaponReinforceTransition(weapon, target, [=](bool ok) {
        if (!ok) return Refuse(onResult);
        // The target must copy the level before the source drops to 0. A source at 8 and a target
        // at 3 end at 0 and 8; the 3 is not handed back.
        target->SetReinforce(weapon->GetReinforce());
        weapon->SetReinforce(0);
        // The source also gives up the ability in slot 1; its other ability slots are left as they
        // are.
        weapon->SetAbility(1, nullptr);
        // One captured type serves both weapons because they were checked to be of the same type
        // before the request.
        for (WeaponInfo_Ego* w : {target.get(), weapon.get()})
            ForEachBlockOf(*w, [&](Status& s) { s.SetReinforce(type, w->GetReinforce()); });
        GameData& g = GameData::Instance();
        g.SetGem(engine::num::SaturatingSub(g.GetGem(), needGem));
        g.SetObsidian(engine::num::SaturatingSub(g.GetObsidian(), needObsidian));
        g.SetWeaponStone_1(engine::num::SaturatingSub(g.GetWeaponStone_1(), needStone_1));
        g.SetWeaponStone_2(engine::num::SaturatingSub(g.GetWeaponStone_2(), needStone_2));
        SpendEvent("Gem", needGem, "Reinforce_Transition");
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponReinforceTransition(weapon, target));
        if (onResult) onResult(true);
    });
}

// Tells whether the weapons may be consumed. An empty list passes, so a caller that needs at least
// one must check that itself.
bool WeaponManager::AreUnlockedBoardWeapons(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                            const WeaponInfo* except) {
    const auto& board = GameData::Instance().pWeaponData().pWeapons();
    std::set<const WeaponInfo*> seen;
    for (const auto& w : weapons) {
        // insert reports false for a pointer it has already seen, so the same weapon listed twice
        // cannot count as two materials.
        if (!w || w.get() == except || !seen.insert(w.get()).second) return false;
        if (w->GetServerID() <= 0 || w->pIsLocked() || w->pEquipIndex() != -1) return false;
        if (std::find(board.begin(), board.end(), w) == board.end()) return false;
    }
    return true;
}

// --- evolution

void WeaponManager::DoEvolution(const std::shared_ptr<WeaponInfo_Ego>& material_1,
                                const std::shared_ptr<WeaponInfo_Ego>& material_2,
                                std::function<void(std::shared_ptr<WeaponInfo_Ego>)> onResult) {
    // Holds onResult by reference and so serves the immediate refusals; the reply uses its own
    // copy. The log text is left out where a toast has already told the player.
    const auto refuse = [&onResult](const char* log = nullptr) {
        if (log) engine::log::Info(log);
        if (onResult) onResult(nullptr);
    };
    if (!material_1 || !material_2) return refuse("DoEvolution Error 1");
    if (material_1->GetKey() != material_2->GetKey()) return refuse("DoEvolution Error 2");
    const int32_t max = GlobalDefines::_weaponReinforceMax_Super;
    // Both materials must have reached the super maximum, the highest level DoReinforce lets a
    // weapon reach.
    if (material_1->GetReinforce() < max || material_2->GetReinforce() < max)
        return refuse("DoEvolution Error 3");
    // The server deletes both: the first may sit in a slot, the second must be a board
    // weapon the player may give up, and neither may be the other.
    if (material_1 == material_2 || material_1->GetWeaponType() != EWeaponType::Ego ||
        !GetPlayersWeapon(material_1.get()) || material_1->GetServerID() <= 0 ||
        !AreUnlockedBoardWeapons({material_2}, material_1.get()))
        return refuse("DoEvolution Error 4");
    GameData& game = GameData::Instance();
    const int64_t needWeaponStone = Value(kEvolutionStoneKey);
    const int64_t needObsidian = Value(kEvolutionObsidianKey);
    // Stones are tested first, so a player short of both sees just the stone text.
    if (game.GetWeaponStone_1() < needWeaponStone) {
        Toast(kTextTooFewStones);
        return refuse();
    }
    if (game.GetObsidian() < needObsidian) {
        Toast(kTextTooFewObsidian);
        return refuse();
    }
    WebClient* web = WebClient::Instance();
    if (!web) return refuse();

    // The reply brings the new weapon instead of a flag. Null means failure, and then both
    // materials, the board and the balances stay as they were.
    web->WeaponEvolution(
        material_1->GetServerID(), material_2->GetServerID(), [=](std::shared_ptr<WeaponInfo_Ego> weapon) {
            if (!weapon) {
                engine::log::Error("DoEvolution: the evolution failed");
                if (onResult) onResult(nullptr);
                return;
            }
            GameData& g = GameData::Instance();
            WeaponData& data = g.pWeaponData();
            Attendance& attendance = g.pAttendance();
            if (attendance._specialCount == 0) attendance._specialCount = 1;
            AddPassiveBuffs(weapon.get(), 0, weapon->GetLevelSoul(), true);
            AddPassiveBuffs(weapon.get(), 0, weapon->GetLevelGold(), true);
            // The new weapon goes to the board first, whatever slot its record names.
            weapon->pEquipIndex(-1);
            weapon->pPos(material_1->pPos());
            weapon->pHeroColor(material_1->pHeroColor());
            // Equip accepts a weapon only if it is on the board and in no slot, so this and the
            // index reset above must come before the call at the end.
            data.pWeapons().push_back(weapon);
            if (weapon->GetStarGrade() == 6) ChatClient::PlayerEvent_ScrollMessage(weapon->GetKey());
            // Abilities come from the first material alone. Where it has none, the new weapon
            // keeps what it has in that slot.
            for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot)
                if (auto ability = material_1->GetAbility(slot)) weapon->SetAbility(slot, std::move(ability));
            // Finds nothing when the first material is equipped; in that case ReleaseSlot takes it
            // out further down.
            EraseFromBoard(material_1);
            EraseFromBoard(material_2);
            g.SetWeaponStone_1(engine::num::SaturatingSub(g.GetWeaponStone_1(), needWeaponStone));
            g.SetObsidian(engine::num::SaturatingSub(g.GetObsidian(), needObsidian));
            SpendEvent("WeaponStone", needWeaponStone, "WeaponEvolution");
            SpendEvent("Obsidian", needObsidian, "WeaponEvolution");
            if (!data.pDicCollection().contains(weapon->GetKey()))
                data.pDicCollection()[weapon->GetKey()] = true;

            // Runs once on each way out below, handing over the result before the broadcast. Its
            // copies keep the new weapon and both materials alive until the Equip reply.
            const auto done = [weapon, material_1, material_2, onResult] {
                if (onResult) onResult(weapon);
                ObserverSystem::Handler::Broadcast(
                    ObserverSystem::Msg::OnWeaponEvolution(weapon, material_1, material_2));
            };
            // Read before the material's index is reset to -1, since this is the slot the new
            // weapon should take over.
            const int32_t index = material_1->pEquipIndex();
            EquipInfo* slot = data.GetEquip(index);
            // There is no slot to refill if the material was on the board, or if the slot has come
            // to hold another weapon while waiting.
            if (!slot || slot->pWeapon() != material_1) return done();
            // The slot must be empty before Equip: ApplyEquip puts a weapon it replaces back on
            // the board, which would bring the consumed material back.
            ReleaseSlot(index);
            material_1->pEquipIndex(-1);
            // If another slot already holds a weapon with this key, the new one stays on the
            // board. The released slot then stays empty, and the player gets a message box.
            for (const auto& other : data.pEquips())
                if (other.pWeapon() && other.pWeapon()->GetKey() == weapon->GetKey()) {
                    if (UIManager* ui = UIManager::Instance())
                        ui->ShowMessageBox(TableManager::GetString(kTextSameKeyEquipped));
                    return done();
                }
            // The flag is ignored because the evolution itself has succeeded. If Equip refuses,
            // the new weapon stays on the board and the caller still receives it.
            Equip(index, weapon, [done](bool) { done(); });
        });
}

// --- skill reinforce

int64_t WeaponManager::GetSkillReinforceNeedObsidian(int32_t reinforce) {
    // Keyed by the level being left: the step from 2 to 3 reads key 101591 + 2 = 101593.
    return Value(kSkillStepKey + reinforce);
}

void WeaponManager::DoSkillReinforce(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                     const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                                     std::function<void(bool)> onResult) {
    if (materials.empty()) return Refuse(onResult, "DoReinforce Error 0");
    if (!weapon) return Refuse(onResult, "DoReinforce Error 5");
    const int32_t nor = GlobalDefines::_weaponSkillReinforceMax_Nor;
    const int32_t max = GlobalDefines::_weaponSkillReinforceMax_Super;
    const int32_t before = weapon->GetSkillLevel();
    const auto n = static_cast<int64_t>(materials.size());
    // Below the normal maximum each material gives one level; from there on two are needed per
    // level, so 5 give 2 and a single one gives 0, which is refused below.
    const int32_t after = engine::num::ClampToInt32(int64_t{before} + (before < nor ? n : n / 2));
    // A batch may end on the normal maximum but not beyond it, since the whole batch is counted at
    // the rate of its starting level.
    if (before < nor && after >= nor + 1) return Refuse(onResult, "DoReinforce Error 1");
    if (before >= nor && after >= max + 1) return Refuse(onResult, "DoReinforce Error 2");
    // Materials must share the weapon's group, not its key, and must be of type Ego whatever the
    // type of the weapon being raised.
    for (const auto& m : materials)
        if (!m || m->GetWeaponType() != EWeaponType::Ego || m->GetGroup() != weapon->GetGroup())
            return Refuse(onResult, "DoReinforce Error 3");
    if (!GetPlayersWeapon(weapon.get()) || weapon->GetServerID() <= 0 ||
        !AreUnlockedBoardWeapons(materials, weapon.get()))
        return Refuse(onResult, "DoReinforce Error 5");
    // A material that gains no level would be consumed for nothing.
    if (after <= before) return Refuse(onResult, "DoReinforce Error 6");
    // Adds one price per step: from level 2 to 4 it takes the values under 101593 and 101594.
    int64_t need = 0;
    for (int32_t level = before; level < after; ++level)
        need = engine::num::SaturatingAdd(need, GetSkillReinforceNeedObsidian(level));
    if (GameData::Instance().GetObsidian() < need) return Refuse(onResult);
    WebClient* web = WebClient::Instance();
    if (!web) return Refuse(onResult);

    // The level and price are captured from the checks above, so the reply does not work them out
    // again from a weapon that may have changed.
    web->WeaponSkillReinforce(weapon, materials, [=](bool ok) {
        if (!ok) return Refuse(onResult);
        GameData& g = GameData::Instance();
        g.SetObsidian(engine::num::SaturatingSub(g.GetObsidian(), need));
        SpendEvent("Obsidian", need, "WeaponSkillReinforce");
        weapon->SetSkillLevel(after);
        for (const auto& m : materials) EraseFromBoard(m);
        // An equipped weapon may have a hero in play, who has to be told of the new skill level. A
        // board weapon has none, and a missing manager or hero is passed over.
        if (weapon->pIsEquip())
            if (HeroManager* heroes = HeroManager::Instance())
                if (Hero* hero = heroes->GetPlayer_WithEquipIndex(weapon->pEquipIndex()))
                    hero->RefreshActiveSkillLevel();
        // Counts 1 per successful request however many levels were gained, unlike DoReinforce,
        // which counts levels.
        g.pMissionData().AddHardMissionProgress(EQuestType::Weapon_SkUp, 1);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponSkillReinforce(weapon, materials));
        if (onResult) onResult(true);
    });
}
