// The equip-slot operations: each asks the server first and changes the board, the slots,
// their blocks and the heroes only after its success.
#include <algorithm>
#include <limits>

#include "app/Scene_Game.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/WebClient.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EJobType;
using Table_Enums::EWeaponType;

namespace {

// Keys into the string table, resolved by Toast: the first for Equip when another slot holds the
// same group, the second for Unequip when fewer than two slots are filled.
constexpr int32_t kTextSameGroup = 99101399;
constexpr int32_t kTextLastWeapon = 99101400;
// What the stage entry leaves in the block of a slot that has held no hero this stage.
constexpr int64_t kFreshSlot = std::numeric_limits<int64_t>::max();
// The gem price of slots 1..5.
constexpr int32_t kSlotPriceKeys[WeaponData::kEquipCount] = {0, 101025, 101026, 101027, 101028, 102118};

WeaponData& Data() {
    return GameData::Instance().pWeaponData();
}

// The range test runs before the lock lookup, so a negative or too large index is refused instead
// of reading outside the lock array. Equip, Unequip and EquipSwap depend on it before a slot is
// dereferenced.
bool ValidUnlocked(int32_t index) {
    return index >= 0 && index < WeaponData::kEquipCount &&
           !Data().pIsEquipLocks()[static_cast<size_t>(index)];
}

// Without a UIManager the text is dropped, and the caller's refusal goes through all the same.
void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Bottom);
}

// Finds the hero by slot index, not by weapon, so the answer depends on where the call stands
// among index changes. Callers test the result for null.
Hero* PlayerHero(int32_t index) {
    HeroManager* heroes = HeroManager::Instance();
    return heroes ? heroes->GetPlayer_WithEquipIndex(index) : nullptr;
}

bool IsStagePlaying() {
    const Scene_Game* scene = Scene_Game::Find();
    return scene && scene->IsStagePlaying();
}

// Matches by pointer identity, so another weapon with the same key stays. A weapon that is not in
// the list changes nothing.
void EraseFromBoard(const std::shared_ptr<WeaponInfo>& weapon) {
    auto& list = Data().pWeapons();
    auto it = std::find(list.begin(), list.end(), weapon);
    if (it != list.end()) list.erase(it);
}

// Visits what the slots hold at the moment of the call. Whether an arriving or leaving weapon is
// included depends on calling this before or after the slot's pWeapon is set.
template <class F>
void ForEachEquipped(F&& f) {
    for (auto& slot : Data().pEquips())
        if (slot.pWeapon()) f(*slot.pWeapon());
}

// The slot's block built anew from the weapon, as the stats refresh builds it.
void InitSlotStatus(Status& status, WeaponInfo& weapon) {
    const WeaponInfo_Ego::Bonus b = WeaponInfo_Ego::PlayerBonus();
    // The type decides which cast is valid. A normal weapon is built from its table row without
    // level or reinforce; any other type is treated as an ego weapon.
    if (weapon.GetWeaponType() == EWeaponType::Normal) {
        status.Init_NorWeapon(static_cast<WeaponInfo_Normal&>(weapon).pTableInfo());
        // The collection bonus and the skin rate reach every block, a normal weapon's too.
        status._collectionStat_DmgRate = WeaponManager::GetCollectionBonus(EJobType::Knight, b.level_knight);
        status._collectionStat_AttRate = WeaponManager::GetCollectionBonus(EJobType::Wizard, b.level_wizard);
        status._collectionStat_HpRate = WeaponManager::GetCollectionBonus(EJobType::Cleric, b.level_cleric);
        status._collectionStat_DefRate = WeaponManager::GetCollectionBonus(EJobType::Tank, b.level_tank);
        status.pSkinAttRate(b.skinRate);
        return;
    }
    auto& ego = static_cast<WeaponInfo_Ego&>(weapon);
    status.Init_EgoWeapon(ego.pTableInfo(), ego.GetTotalLevel(), ego.GetReinforce(), b.level_knight,
                          b.level_wizard, b.level_cleric, b.level_tank, b.abilityCriDmgRate, b.skinRate);
}

// The reply half of Equip: the server has put the weapon into the slot.
void ApplyEquip(int32_t index, const std::shared_ptr<WeaponInfo>& weapon) {
    GameData& game = GameData::Instance();
    EquipInfo& slot = *Data().GetEquip(index);
    Status& status = slot.pStatus();
    // Taken before InitSlotStatus rebuilds the block, because the new hero's HP and MP are limited
    // by these values further down.
    const int64_t hpBefore = status._hp;
    const int64_t mpBefore = status.pMp();
    const float hpPercentBefore = status.pHpPercent();
    const float mpPercentBefore = status.pMpPercent();

    // Keeps the replaced weapon alive once the slot lets go of it, for the message at the end.
    // Null when the slot was empty.
    const std::shared_ptr<WeaponInfo> old = slot.pWeapon();
    if (old) {
        Data().pWeapons().push_back(old);
        // Runs while the slot still holds the old weapon, so that weapon's own buffs are told as
        // well as those of the others.
        ForEachEquipped([&](WeaponInfo& w) { w.pBuffs().OnUnequip(old.get(), index); });
        old->pEquipIndex(-1);
        old->pPos(weapon->pPos());  // the two trade places
    }
    weapon->pEquipIndex(index);
    weapon->pHeroColor(WeaponManager::GetRandomHeroColor(weapon->GetJobType()));
    // With the slot assignment below, this keeps the weapon in one place: on the board or in a
    // slot, not both.
    EraseFromBoard(weapon);
    slot.pWeapon(weapon);

    // The rebuild comes first, so the buff, relic and skin steps below act on the new weapon's
    // block rather than on stats about to be replaced.
    InitSlotStatus(status, *weapon);
    if (IsStagePlaying())
        if (HeroManager* heroes = HeroManager::Instance()) heroes->SpawnPlayers(index, true, true);
    // Runs after the slot assignment, so the new weapon's own buffs hear of its arrival too.
    ForEachEquipped([&](WeaponInfo& w) { w.pBuffs().OnEquip(weapon.get(), index); });
    RelicManager::OnEquiped(index);
    game._skinOptions[static_cast<size_t>(index)].OnWeaponEquip();

    // Looked up after SpawnPlayers, so during a stage this is the new hero. It can be null, hence
    // the tests below.
    Hero* hero = PlayerHero(index);
    // A new hero never starts above the old one's HP and HP share: no heal by swapping in.
    if (hpBefore != kFreshSlot || mpBefore != kFreshSlot) {
        // Example: the old hero had 300 of 1000 HP, a share of 0.3. With a new maximum of 500, min
        // gives 300, a share of 0.6, so HP is cut to 0.3 * 500 = 150. With a new maximum of 2000,
        // 300 is a share of 0.15 and stays.
        status._hp = std::min(hpBefore, status.pHpMax_Cal());
        status.pMp(std::min(mpBefore, status.pMpMax_Cal()));
        if (status.pHpPercent() > hpPercentBefore)
            status._hp = engine::num::TruncToInt64(static_cast<double>(hpPercentBefore) *
                                                   static_cast<double>(status.pHpMax_Cal()));
        if (status.pMpPercent() > mpPercentBefore)
            status.pMp(engine::num::TruncToInt64(static_cast<double>(mpPercentBefore) *
                                                 static_cast<double>(status.pMpMax_Cal())));
        // A slot whose hero was at 0 HP gets a dead hero again, so changing the weapon does not
        // revive it.
        if (hpBefore <= 0 && hero) hero->DoDie(false, false);
    }
    if (hero) {
        hero->ChangeCoolTimeToMax();
        if (HeroInfo* info = hero->pHeroInfo()) info->SkipAnim();
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponEquip(index, weapon, old));
}

void ApplyUnequip(int32_t index, engine::Vec2 pos) {
    const std::shared_ptr<WeaponInfo> weapon = Data().GetEquip(index)->pWeapon();
    Data().pWeapons().push_back(weapon);
    // ReleaseSlot clears the slot but leaves the weapon's own index and the board alone; the lines
    // around it take care of those.
    WeaponManager::ReleaseSlot(index);
    weapon->pEquipIndex(-1);
    weapon->pPos(pos);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponUnequip(index, weapon));
}

void ApplySwap(int32_t index_1, int32_t index_2) {
    GameData& game = GameData::Instance();
    EquipInfo& a = *Data().GetEquip(index_1);
    EquipInfo& b = *Data().GetEquip(index_2);
    // Noted before the options come off and go on again, and written back at the end, so those
    // steps cannot shift the current HP and MP.
    const int64_t hpA = a.pStatus()._hp, mpA = a.pStatus().pMp();
    const int64_t hpB = b.pStatus()._hp, mpB = b.pStatus().pMp();
    auto& skins = game._skinOptions;
    // The options come off while each slot still has its old weapon and block. Taken off after the
    // exchange, they would be removed from the wrong block.
    RelicManager::OnUnequiped(index_1);
    RelicManager::OnUnequiped(index_2);
    skins[static_cast<size_t>(index_1)].OnWeaponUnequip();
    skins[static_cast<size_t>(index_2)].OnWeaponUnequip();

    // Both heroes are looked up before any index changes. After the next two lines each weapon
    // names the other slot, and the lookup would give the other hero.
    Hero* heroA = a.pWeapon() ? PlayerHero(a.pWeapon()->pEquipIndex()) : nullptr;
    Hero* heroB = b.pWeapon() ? PlayerHero(b.pWeapon()->pEquipIndex()) : nullptr;
    // One slot may be empty: its null weapon crosses over like a real one, and the swap becomes a
    // move.
    if (a.pWeapon()) a.pWeapon()->pEquipIndex(index_2);
    if (b.pWeapon()) b.pWeapon()->pEquipIndex(index_1);
    // A block stays with its weapon and hero.
    std::shared_ptr<WeaponInfo> weaponA = a.pWeapon();
    a.pWeapon(b.pWeapon());
    b.pWeapon(std::move(weaponA));
    std::shared_ptr<Status> statusA = a.pStatusShared();
    a.pStatus(b.pStatusShared());
    b.pStatus(std::move(statusA));
    if (heroA) {
        heroA->pEquipIndex(index_2);
        if (HeroInfo* info = heroA->pHeroInfo()) info->Init(heroA);
    }
    if (heroB) {
        heroB->pEquipIndex(index_1);
        if (HeroInfo* info = heroB->pHeroInfo()) info->Init(heroB);
    }
    if (HeroManager* heroes = HeroManager::Instance()) heroes->SwapPlayers(index_1, index_2);

    // The options follow the slot index, not the weapon.
    RelicManager::OnEquiped(index_1);
    RelicManager::OnEquiped(index_2);
    skins[static_cast<size_t>(index_1)].OnWeaponEquip();
    skins[static_cast<size_t>(index_2)].OnWeaponEquip();
    // a now holds the block that came from b, so hpB returns to its own block. With slot 1 at 300
    // HP and slot 3 at 800, slot 1 ends at 800 and slot 3 at 300.
    a.pStatus()._hp = hpB;
    a.pStatus().pMp(mpB);
    b.pStatus()._hp = hpA;
    b.pStatus().pMp(mpA);
    for (EquipInfo* slot : {&a, &b}) {
        Status& s = slot->pStatus();
        // The block now carries another slot's options, so its maximum may be lower than before. A
        // value still at kFreshSlot comes out as the full maximum.
        s._hp = std::min(s._hp.value(), s.pHpMax_Cal());
        s.pMp(std::min(s.pMp(), s.pMpMax_Cal()));
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnEquipWeaponSwap(index_1, index_2));
}

}  // namespace

// Does nothing for an empty slot. It touches neither the board nor the weapon's own index, so the
// caller must settle both: ApplyUnequip returns the weapon to the board, while DoEvolution has the
// weapon consumed.
void WeaponManager::ReleaseSlot(int32_t index) {
    EquipInfo* slot = Data().GetEquip(index);
    if (!slot || !slot->pWeapon()) return;
    const std::shared_ptr<WeaponInfo> weapon = slot->pWeapon();
    ForEachEquipped([&](WeaponInfo& w) { w.pBuffs().OnUnequip(weapon.get(), index); });
    slot->pWeapon(nullptr);
    RelicManager::OnUnequiped(index);
    GameData::Instance()._skinOptions[static_cast<size_t>(index)].OnWeaponUnequip();
    // The slot's block keeps its HP and MP for a weapon equipped later this stage.
    if (Hero* hero = PlayerHero(index)) {
        hero->ShowEffect("Sample/HeroDespawn", Table_Enums::ECharBoneType::Body_Center, false);
        hero->Despawn();
    }
}

void WeaponManager::Equip(int32_t index, const std::shared_ptr<WeaponInfo>& weapon,
                          std::function<void(bool)> onResult) {
    // Holds onResult by reference, so it serves the immediate refusals; the server reply carries
    // its own copy.
    auto result = [&onResult](bool ok) {
        if (onResult) onResult(ok);
    };
    if (!weapon || !ValidUnlocked(index)) return result(false);
    // Only a board weapon goes in: one already in a slot, or one the player does not
    // hold, would stand in two places.
    const auto& board = Data().pWeapons();
    if (weapon->pIsEquip() || std::find(board.begin(), board.end(), weapon) == board.end()) {
        engine::log::Warning("WeaponManager::Equip, the weapon is not on the board (key = " +
                             std::to_string(weapon->GetKey()) + ")");
        return result(false);
    }
    const bool isNormal = weapon->GetWeaponType() == EWeaponType::Normal;
    if (!isNormal) {
        for (const auto& slot : Data().pEquips()) {
            // The target slot is left out because its weapon is about to be replaced, so a weapon
            // of the same group may take over that slot.
            if (slot.pIndex() == index || !slot.pWeapon()) continue;
            if (slot.pWeapon()->GetGroup() == weapon->GetGroup()) {
                Toast(kTextSameGroup);
                return result(false);
            }
        }
    }
    // One of the two ids is real and the other is -1: a normal weapon is named by its index, an
    // ego weapon by its server ID.
    const int32_t norIndex = isNormal ? weapon->GetIndex() : -1;
    const int64_t egoID = isNormal ? -1 : static_cast<const WeaponInfo_Ego&>(*weapon).GetServerID();
    WebClient* client = WebClient::Instance();
    if (!client) return result(false);
    // The captured shared_ptr keeps the weapon alive until the reply; nothing changes locally
    // before that.
    client->EquipWeapon(index, norIndex, egoID, [index, weapon, onResult](bool ok) {
        if (ok) ApplyEquip(index, weapon);
        if (onResult) onResult(ok);
    });
}

void WeaponManager::Unequip(int32_t index, engine::Vec2 pos, std::function<void(bool)> onResult) {
    auto result = [&onResult](bool ok) {
        if (onResult) onResult(ok);
    };
    if (!ValidUnlocked(index) || !Data().GetEquip(index)->pWeapon()) return result(false);
    if (GetEquipCount() < 2) {
        Toast(kTextLastWeapon);
        return result(false);
    }
    WebClient* client = WebClient::Instance();
    if (!client) return result(false);
    client->UnequipWeapon(index, [index, pos, onResult](bool ok) {
        // Requests go one at a time, but the slot is looked at again all the same.
        if (ok && !Data().GetEquip(index)->pWeapon()) {
            engine::log::Error("WeaponManager::Unequip, slot " + std::to_string(index) +
                               " emptied meanwhile");
            // Handled like a server refusal from here on: ApplyUnequip, which dereferences the
            // slot's weapon, is skipped and the caller gets false.
            ok = false;
        }
        if (ok) ApplyUnequip(index, pos);
        if (onResult) onResult(ok);
    });
}

void WeaponManager::EquipSwap(int32_t index_1, int32_t index_2, std::function<void(bool)> onResult) {
    if (!ValidUnlocked(index_1) || !ValidUnlocked(index_2)) {
        if (onResult) onResult(false);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) {
        if (onResult) onResult(false);
        return;
    }
    client->SwapWeapon(index_1, index_2, [index_1, index_2, onResult](bool ok) {
        if (ok) ApplySwap(index_1, index_2);
        if (onResult) onResult(ok);
    });
}

// Sends no request itself, so it must be called after the server has accepted the purchase.
bool WeaponManager::ActivateSlot(int32_t index) {
    if (index < 0 || index >= WeaponData::kEquipCount) return false;
    auto& locks = Data().pIsEquipLocks();
    // An open slot is never bought twice.
    if (!locks[static_cast<size_t>(index)]) return false;
    GameData& game = GameData::Instance();
    // Key 0 marks a slot without a price: index 0 costs 0, while index 1 costs the value under
    // 101025.
    const int32_t priceKey = kSlotPriceKeys[index];
    const int64_t price = priceKey ? static_cast<int32_t>(_101_global_value::Value1(priceKey)) : 0;
    // The server has taken the price already: the slot opens even when the gems shown
    // here fall short, and they stop at 0.
    game.SetGem(std::max<int64_t>(0, game.GetGem() - price));
    // The full price is logged even when the balance was cut at 0: with 300 gems and a price of
    // 500, the player ends at 0 and the event says 500.
    engine::services::Analytics::LogEvent("spend_virtual_currency",
                                          {{"virtual_currency_name", std::string("Gem")},
                                           {"value", price},
                                           {"source", std::string("ActivateSlot")},
                                           {"level", static_cast<int64_t>(game.GetStageCur())}});
    locks[static_cast<size_t>(index)] = false;
    // Sent after the lock is cleared, so a listener that reads the locks already finds the slot
    // open.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponSlotActivated(index));
    return true;
}
