/*
 * Holds the rules of weapon abilities: where one sits, what a level costs, its text and
 * crit-damage bonus, and the draw, level-up, equip and unequip actions. Each action checks its
 * conditions locally, sends a request through WebClient and changes the player's data in the
 * reply, once the server has accepted. Collection and weapon slots share the records, so both see
 * a new level, but the buffs and the cached bonus have to be renewed by hand.
 * OnChangeWeaponAbilities is broadcast after a success, for a draw when its panel closes;
 * Unequip's caller may leave it out.
 */
#include "relics/WeaponAbilityManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "battle/Status.h"
#include "core/Handler.h"
#include "core/HangulHelper.h"
#include "core/Msg.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/World.h"
#include "engine/platform/Analytics.h"
#include "modes/infinity/InfinityData.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "relics/UIPanel_WeaponAbility_Gacha.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/ELanguage.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "tables/_139_ability_exp.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

constexpr int32_t kTextFewStones = 99103363;
constexpr int32_t kTextFewMarbles = 99103364;
constexpr int32_t kTextFewExp = 99103370;
constexpr int32_t kTextFewObsidian = 99101403;
constexpr int32_t kTextLocked = 99103371;
constexpr int32_t kTextMoveAsk = 99103192;

bool& Initialized() {
    // A static inside the function is built on first use, so it does not depend on the
    // initialization order of other source files.
    static engine::world::Resettable<bool> initialized("WeaponAbilityManager");
    return initialized.Get();
}

// The description's one builder, reused by every call.
std::string& Builder() {
    static engine::world::Resettable<std::string> builder("WeaponAbilityManager.desc");
    return builder.Get();
}

GameData& Game() {
    return GameData::Instance();
}

// Without a UI the message goes to the log, so the refusal still leaves a trace.
void Toast(int32_t text, UIPanel_SimpleMsg::ShowPosition position) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(text), position);
    else
        engine::log::Info("WeaponAbilityManager: " + TableManager::GetString(text));
}

void Changed() {
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeWeaponAbilities());
}

// Callers may pass an empty callback. Returning void lets the guards below refuse and leave in one
// statement.
void Call(const WeaponAbilityManager::Done& callback, bool ok) {
    if (callback) callback(ok);
}

// Called from replies the server accepted, so refused attempts are not counted. The "level" logged
// is the player's current stage, not the ability's level.
void LogSpend(const char* currency, int64_t value, const char* source) {
    engine::services::Analytics::LogEvent("spend_virtual_currency",
                                          {{"virtual_currency_name", std::string(currency)},
                                           {"value", value},
                                           {"source", std::string(source)},
                                           {"level", static_cast<int64_t>(Game().GetStageCur())}});
}

// Compares table keys instead of addresses, so a copy matches its original. A missing record or
// row matches nothing, which keeps an empty slot from matching a null ability.
bool SameKey(const WeaponAbilityInfo* a, const WeaponAbilityInfo* b) {
    return a && b && a->pTableInfo() && b->pTableInfo() && a->pTableInfo()->_key == b->pTableInfo()->_key;
}

// The slot of `ego` holding the ability, or -1.
int32_t SlotOf(const WeaponInfo_Ego& ego, const WeaponAbilityInfo* ability) {
    for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot)
        if (SameKey(ego.GetAbility(slot).get(), ability)) return slot;
    return -1;
}

// Every owned ego weapon in search order (equipped by slot, then the board) until `f` is true.
template <class F>
void ForEachEgo(F&& f) {
    // The cast yields null both for an empty place and for a weapon of another kind, so one test
    // skips both. GetEquipInfo stops at the first match, so an equipped weapon is found before one
    // on the board.
    WeaponData& weapons = Game().pWeaponData();
    for (auto& equip : weapons.pEquips())
        if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(equip.pWeapon()))
            if (f(ego)) return;
    for (const auto& weapon : weapons.pWeapons())
        if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon))
            if (f(ego)) return;
}

// Takes a price the server took; a balance spent meanwhile stops at 0.
int64_t Less(int64_t held, int64_t price) {
    // Held 100 and price 30 leave 70; held 20 and price 30 leave 0 instead of -10.
    return std::max<int64_t>(0, engine::num::SaturatingSub(held, price));
}

// The question of moving an ability from its holder, in the language's form.
std::string MoveQuestion(const WeaponInfo_Ego& holder) {
    const std::string name = holder.GetName();
    // Korean attaches a particle whose form depends on the name before it, so the helper supplies
    // it as the second argument.
    if (TableManager::pLanguageType() == ELanguage::Korean)
        return TableManager::GetString(kTextMoveAsk, name, HangulHelper::Instance().GetPostString3(name));
    std::string text = TableManager::GetString(kTextMoveAsk);
    // Other languages have no use for the particle, so its mark is cut out. This happens before
    // the name goes in, so a name that itself contains "{1}" stays whole.
    if (auto at = text.find("{1}"); at != std::string::npos) text.erase(at, 3);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
    return text;
}

}  // namespace

void WeaponAbilityManager::Initialize() {
    Initialized() = true;
}

bool WeaponAbilityManager::pIsInitialized() {
    return Initialized();
}

namespace {
template <class List>
void ApplyAll(const List& weapons) {
    for (const auto& weapon : weapons)
        if (weapon) weapon->pBuffs().Apply_Abuff_OnStageStart();
}
}  // namespace

// In three modes the other participant's weapons are handled first: the infinity partner, the
// knockout competitor or the league enemy. The player's equipped weapons follow in every mode,
// even when that partner or enemy is absent.
void WeaponAbilityManager::Apply_Abuff_OnStageStart() {
    GameData& game = Game();
    switch (game.pContentType()) {
        case EContentType::Infinity:
            if (const auto& partner = game.pInfinityData().pPartner()) ApplyAll(partner->pWeapons());
            break;
        case EContentType::PVP_KnockoutStage:
            ApplyAll(game._knockout_stage_competitor.pWeapons());
            break;
        case EContentType::PVP_NormalLeague:
            if (const auto& enemy = game.pPVPData().pNorInfo().pEnemy()) ApplyAll(enemy->pWeapons());
            break;
        default:
            break;
    }
    for (auto& equip : game.pWeaponData().pEquips())
        if (const auto& weapon = equip.pWeapon()) weapon->pBuffs().Apply_Abuff_OnStageStart();
}

// Whatever cannot take an ability counts as locked: no weapon, a slot out of range, or a weapon
// that is not a SuperEgo. On a SuperEgo, slot 0 is open from the start and slot 1 opens when the
// reinforcement reaches the maximum: were that 20, then 19 would be locked and 20 open.
bool WeaponAbilityManager::IsLock(const WeaponInfo_Ego* ego, int32_t abilitySlot) {
    if (!ego || abilitySlot < 0 || abilitySlot >= WeaponInfo_Ego::kAbilitySlotCount) return true;
    if (ego->GetWeaponType() != Table_Enums::EWeaponType::SuperEgo) return true;
    return abilitySlot == 1 && ego->GetReinforce() < GlobalDefines::_weaponReinforceMax_Super;
}

// ---- where an ability sits

int32_t WeaponAbilityManager::GetEquipState(const WeaponAbilityInfo* ability, const WeaponInfo_Ego* ego) {
    // Returns 1 when the given weapon holds the ability, 0 when another owned ego weapon does and
    // -1 when none does. With a null weapon the answer is 0 or -1.
    if (!ability) return -1;
    if (ego && SlotOf(*ego, ability) >= 0) return 1;
    std::shared_ptr<WeaponInfo_Ego> holder;
    int32_t slot = 0;
    GetEquipInfo(ability, holder, slot);
    return holder ? 0 : -1;
}

// Both outputs are reset first. Callers must test the weapon, not the slot, because slot 0 is a
// valid find and also the value left when nothing is found.
void WeaponAbilityManager::GetEquipInfo(const WeaponAbilityInfo* ability,
                                        std::shared_ptr<WeaponInfo_Ego>& ego, int32_t& abilitySlot) {
    ego = nullptr;
    abilitySlot = 0;
    if (!ability) return;
    ForEachEgo([&](const std::shared_ptr<WeaponInfo_Ego>& weapon) {
        const int32_t slot = SlotOf(*weapon, ability);
        if (slot < 0) return false;
        ego = weapon;
        abilitySlot = slot;
        // True ends the walk, so the first holder in search order is the one reported.
        return true;
    });
}

// ---- lookups

int32_t WeaponAbilityManager::GetExpMax(int32_t grade, int32_t level) {
    return tables::AbilityExpNeed(grade, level);
}

// A record without a table row gives -1, as does the price below. DoLevelUp relies on the negative
// value to refuse, since exp or a balance of 0 would pass a plain comparison with it.
int32_t WeaponAbilityManager::GetExpMax(const WeaponAbilityInfo& ability) {
    return ability.pTableInfo() ? GetExpMax(ability.pTableInfo()->_grade, ability.GetLevel()) : -1;
}

int32_t WeaponAbilityManager::GetNeedObsidianForLevelUp(int32_t grade, int32_t level) {
    return tables::AbilityPrice(grade, level);
}

int32_t WeaponAbilityManager::GetNeedObsidianForLevelUp(const WeaponAbilityInfo& ability) {
    return ability.pTableInfo() ? GetNeedObsidianForLevelUp(ability.pTableInfo()->_grade, ability.GetLevel())
                                : -1;
}

// ---- the crit-damage bonus

float WeaponAbilityManager::GetCriDmgRate() {
    // Adds the bonus up anew from the collection and does not read the value cached in
    // WeaponAbilityData.
    return GetCriDmgRate(Game().pWeaponAbilityData().GetAbilities());
}

// Abilities that are not owned add nothing. Two owned ones with bonuses of 0.05 and 0.10 give
// 0.15. It works on the list it is given, so WeaponAbilityData can call it on its own records
// while loading.
float WeaponAbilityManager::GetCriDmgRate(const std::vector<Ability>& abilities) {
    float rate = 0;
    for (const auto& a : abilities)
        if (a && a->GetIsHave() && a->pTableInfo())
            rate += tables::AbilityCriDamageBonus(a->pTableInfo()->_grade, a->GetLevel());
    return rate;
}

// Has to follow every change of ownership or level, because the cache and each weapon's status
// hold the number itself. It is written to the cache, to each filled equip place and the weapon in
// it, and to the weapons on the board.
void WeaponAbilityManager::ApplyCriDmgRateStat() {
    GameData& game = Game();
    const float rate = GetCriDmgRate();
    game.pWeaponAbilityData().SetCriDmgRate(rate);
    WeaponData& weapons = game.pWeaponData();
    for (auto& equip : weapons.pEquips()) {
        if (!equip.pWeapon()) continue;
        equip.pStatus().pAbilityCriDmgRate(rate);
        equip.pWeapon()->pStatus().pAbilityCriDmgRate(rate);
    }
    for (const auto& weapon : weapons.pWeapons())
        if (weapon) weapon->pStatus().pAbilityCriDmgRate(rate);
}

// ---- description

std::string WeaponAbilityManager::GetDesc(const WeaponAbilityInfo* ability) {
    // The shared buffer is cleared on entry and returned by value, so a caller's text survives the
    // next call. An ability without a row gives an empty text.
    std::string& text = Builder();
    text.clear();
    const auto* row = ability ? ability->pTableInfo() : nullptr;
    if (!row) return text;
    text = TableManager::GetString(row->_ex);
    // Each mark has one digit, hence the limit of ten: a search for "#p1" would also hit the start
    // of "#p10". _params_ratio is read at the same index, so it needs at least as many entries as
    // _buff_params.
    for (size_t i = 0; i < row->_buff_params.size() && i < 10; ++i) {
        const std::string mark = "#p" + std::to_string(i);
        // A text may repeat a mark; up to ten of each are filled.
        for (int32_t n = 0; n < 10; ++n) {
            const size_t at = text.find(mark);
            if (at == std::string::npos) break;
            // With the mark removed, whatever followed it now starts at this position, and the
            // checks below and the final insertion count on that.
            text.erase(at, mark.size());
            // The base plus the level times the ratio: base 10 and ratio 2 at level 5 give 20.
            double value =
                static_cast<double>(row->_buff_params[i]) +
                static_cast<double>(ability->GetLevel()) * static_cast<double>(row->_params_ratio[i]);
            int32_t decimals = 0;
            // An optional "(F0)" to "(F3)" behind the mark sets the decimals and is cut out.
            // Anything else, such as "(F7)", stays in the text and the value gets no decimals. The
            // length test keeps the four characters within the text.
            if (text.size() >= at + 4 && text.compare(at, 2, "(F") == 0 && text[at + 3] == ')' &&
                text[at + 2] >= '0' && text[at + 2] <= '3') {
                decimals = text[at + 2] - '0';
                text.erase(at, 4);
            }
            // A value before a percent sign is a fraction: 0.125 with "(F1)" becomes 12.5. Without
            // decimals it becomes 12, as nearbyint in the default mode rounds a half to the even
            // neighbour.
            if (at < text.size() && text[at] == '%') {
                const double scale = std::pow(10.0, decimals);
                value = std::nearbyint(value * 100 * scale) / scale;
            }
            Utils::StringInsertAtByte(text, at, value, decimals, false);
        }
    }
    return text;
}

// ---- changes

WeaponAbilityManager::Ability WeaponAbilityManager::AddAbility(int32_t key, int32_t level, int32_t addExp,
                                                               bool& isNew) {
    isNew = false;
    WeaponAbilityData& data = Game().pWeaponAbilityData();
    // A key outside the collection gets its row marked as in use, so a later
    // WeaponAbilityData::Init() includes it too.
    if (!data.GetAbility(key)) {
        if (auto* row = _139_ability::GetItem(key)) {
            row->_use = true;
            data.AddAbility(row);
            isNew = true;
        }
    }
    Ability ability = data.GetAbility(key);
    // The key has no table row either; DoGacha skips such a result.
    if (!ability) return nullptr;
    // The given level counts just for an ability not owned so far. Drawing one already held at
    // level 3 with 40 exp, for 10 more, leaves level 3 and raises exp to 50.
    if (!ability->GetIsHave()) {
        isNew = true;
        ability->SetLevel(level);
    }
    ability->SetIsHave(true);
    // The sum is taken in 64 bits and then clamped, so a large gain stops at the 32-bit limit
    // instead of overflowing.
    ability->SetExp(static_cast<int32_t>(std::clamp<int64_t>(int64_t{ability->GetExp()} + addExp,
                                                             std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max())));
    // A first draw adds a new bonus, so the weapons' numbers are renewed at once.
    ApplyCriDmgRateStat();
    return ability;
}

// Type 0 is paid in infinity stones and type 1 in infinity marbles; other values are ignored. A
// balance equal to the price is enough.
void WeaponAbilityManager::DoGacha(int32_t gachaType) {
    if (gachaType != 0 && gachaType != 1) return;
    GameData& game = Game();
    const bool normal = gachaType == 0;
    const int64_t price = _101_global_value::Value1(normal ? kPriceNormal : kPriceMagic);
    const int64_t held = normal ? game.GetInfinityStone() : game.GetInfinityMarble();
    if (held < price)
        return Toast(normal ? kTextFewStones : kTextFewMarbles, UIPanel_SimpleMsg::ShowPosition::Bottom);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The lambda keeps the price that was checked, so the same amount is taken off later, but it
    // reads the balance again because that may have changed while waiting.
    client->AbilityGacha(gachaType, [normal, price](
                                        bool ok, const std::vector<WebClient::AbilityGachaResult>& results) {
        if (!ok) return;
        GameData& game = Game();
        if (normal) {
            game.SetInfinityStone(Less(game.GetInfinityStone(), price));
            LogSpend("InfinityStone", price, "ability_gacha");
        } else {
            game.SetInfinityMarble(Less(game.GetInfinityMarble(), price));
            LogSpend("InfinityMarble", price, "ability_gacha");
        }
        std::vector<UIPanel_WeaponAbility_Gacha::InitSlotInfo> entries;
        for (const auto& r : results) {
            bool isNew = false;
            const Ability ability = AddAbility(r._key, r._level, r._addExp, isNew);
            if (!ability) continue;
            // The copy is made after the exp was added, so the gain is taken off again for the
            // screen to count up from the old value. If one ability comes twice, from 40 with 10
            // each, the entries start at 40 and 50, each going on where the last ended.
            UIPanel_WeaponAbility_Gacha::InitSlotInfo entry{*ability, r._addExp, isNew};
            entry._ability.SetIsHave(true);
            entry._ability.SetExp(ability->GetExp() - r._addExp);
            entries.push_back(std::move(entry));
        }
        UIManager* ui = UIManager::Instance();
        auto* panel =
            ui ? dynamic_cast<UIPanel_WeaponAbility_Gacha*>(ui->ShowPanel(EUIPanelType::WeaponAbility_Gacha))
               : nullptr;
        // The broadcast waits for the panel to close, so other screens do not redraw while the
        // results are still being presented. Without a panel it goes out at once.
        if (panel)
            panel->InIt(std::move(entries), [] { Changed(); });
        else
            Changed();
    });
}

// Exp is checked before obsidian, so a player short of both is told about the exp. Every refusal
// reports false to the callback.
void WeaponAbilityManager::DoLevelUp(const Ability& ability, Done callback) {
    if (!ability) return Call(callback, false);
    const int32_t need = GetExpMax(*ability);
    if (ability->GetExp() < need) {
        Toast(kTextFewExp, UIPanel_SimpleMsg::ShowPosition::Middle);
        return Call(callback, false);
    }
    const int32_t price = GetNeedObsidianForLevelUp(*ability);
    if (Game().GetObsidian() < price) {
        Toast(kTextFewObsidian, UIPanel_SimpleMsg::ShowPosition::Middle);
        return Call(callback, false);
    }
    // A level without a row has need and price -1, and the top level has no next one:
    // neither may rise (the server refuses them too).
    if (need < 0 || price < 0 || ability->GetLevel() >= _101_global_value::Value1(kLevelMax))
        return Call(callback, false);
    WebClient* client = WebClient::Instance();
    if (!client || !ability->pTableInfo()) return Call(callback, false);
    // Need and price belong to the old level and are captured, since computing them after SetLevel
    // would give the next level's. The shared pointer keeps the record alive until the reply.
    client->AbilityLevelUp(ability->pTableInfo()->_key, [ability, need, price, callback](bool ok) {
        if (!ok) return Call(callback, false);
        GameData& game = Game();
        game.SetObsidian(Less(game.GetObsidian(), price));
        LogSpend("Obsidian", price, "ability_level_up");
        ability->SetLevel(ability->GetLevel() + 1);
        // Surplus exp carries over: 130 exp with a need of 100 leaves 30 at the new level.
        ability->SetExp(ability->GetExp() - need);
        std::shared_ptr<WeaponInfo_Ego> holder;
        int32_t slot = 0;
        // Looked up in the reply and not before the request, because the ability may have moved to
        // another weapon meanwhile.
        GetEquipInfo(ability.get(), holder, slot);
        // The buff took its values from the old level.
        if (holder) holder->SetAbility(slot, ability);
        // Comes before the callback and the broadcast, so whatever they redraw sees the new bonus.
        ApplyCriDmgRateStat();
        Call(callback, true);
        Changed();
    });
}

// An ability that no weapon holds is sent straight away. One already held needs the player's
// consent first, and the request then names the old holder and its slot as well.
void WeaponAbilityManager::Equip(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
                                 const Ability& ability, Done callback) {
    if (!ego || !ability || !ability->pTableInfo()) return Call(callback, false);
    if (IsLock(ego.get(), abilitySlot)) return Toast(kTextLocked, UIPanel_SimpleMsg::ShowPosition::Bottom);
    WebClient* client = WebClient::Instance();
    if (!client) return Call(callback, false);
    const int32_t key = ability->pTableInfo()->_key;
    std::shared_ptr<WeaponInfo_Ego> holder;
    int32_t holderSlot = 0;
    GetEquipInfo(ability.get(), holder, holderSlot);
    if (!holder) {
        client->AbilityEquip(*ego, key, abilitySlot, nullptr, 0,
                             [ego, abilitySlot, ability, callback](bool ok) {
                                 if (ok) {
                                     ego->SetAbility(abilitySlot, ability);
                                     Changed();
                                 }
                                 Call(callback, ok);
                             });
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return Call(callback, false);  // nobody to ask
    ui->ShowMessageBox(MoveQuestion(*holder), EMessageBoxType::ConfirmCancel,
                       [ego, abilitySlot, ability, key, holder, holderSlot, callback](bool confirmed) {
                           if (!confirmed) return Call(callback, false);
                           // The question may stay open for a while, so the client is fetched
                           // again instead of being kept from before.
                           WebClient* web = WebClient::Instance();
                           if (!web) return Call(callback, false);
                           web->AbilityEquip(
                               *ego, key, abilitySlot, holder.get(), holderSlot,
                               [ego, abilitySlot, ability, holder, holderSlot, callback](bool ok) {
                                   if (ok) {
                                       // The old place is emptied before the new one is filled, so
                                       // the ability does not sit in two slots. In the reverse
                                       // order, a move onto the very same weapon and slot would
                                       // end with the slot empty.
                                       holder->SetAbility(holderSlot, nullptr);
                                       ego->SetAbility(abilitySlot, ability);
                                       Changed();
                                   }
                                   Call(callback, ok);
                               });
                       });
}

// An empty slot reports false without a request. The slot is cleared in the reply, so a refused
// unequip changes nothing.
void WeaponAbilityManager::Unequip(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
                                   bool isSendObserverMsg, Done callback) {
    if (!ego || !ego->GetAbility(abilitySlot)) return Call(callback, false);
    WebClient* client = WebClient::Instance();
    if (!client) return Call(callback, false);
    client->AbilityUnequip(*ego, abilitySlot, [ego, abilitySlot, isSendObserverMsg, callback](bool ok) {
        if (ok) ego->SetAbility(abilitySlot, nullptr);
        // The callback runs before the broadcast, so a panel that closes itself there is no longer
        // listening when the change goes out.
        Call(callback, ok);
        if (ok && isSendObserverMsg) Changed();
    });
}
