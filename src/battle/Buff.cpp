/*
 * Provides the shared behaviour of every buff and the factory that makes them. Create filters the
 * kind, rolls debuffs against their chance, looks up a maker in a table indexed by kind and hands
 * it the parameters. The made buff keeps its table row and its owner's stat block, counts its time
 * down in Tick and collects the effects it has to clean up in OnRemoved. The maker table is filled
 * on first use and refilled on every world reset.
 */
#include "battle/Buff.h"

#include <array>
#include <limits>

#include "battle/BattleRandom.h"
#include "battle/Buff_AB.h"
#include "battle/Character.h"
#include "battle/EffectTimers.h"
#include "battle/HeroArt.h"
#include "battle/SkillBuffs.h"
#include "battle/StatBuffs.h"
#include "battle/VirusBuffs.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "tables/TableManager.h"

using Table_Enums::EBuffType;

// Needs an owner with a fighter behind it, since the stat block is fetched here once and kept. The
// row may come back null; Create checks for that before it calls a maker, and code that builds a
// buff directly must do the same, because pType and the effect methods read the row unchecked.
Buff::Buff(EBuffType kind, CharacterBuffs* owner, int32_t casterUniqueKey)
    : _tableInfo(TableManager::GetBuff(kind)),
      _owner(owner),
      _casterUniqueKey(casterUniqueKey),
      _status(owner->pOwner()->pStatus()) {}

void Buff::SetTime(float time) {
    // The largest float works as endless because a frame's time is far below its precision, so
    // subtracting it in Tick leaves the value unchanged.
    _remainTime = time == 0 ? std::numeric_limits<float>::max() : time;
}

bool Buff::Tick() {
    _remainTime -= engine::Time::deltaTime();
    // Exactly 0 still counts as running: 0.5 s at 0.25 s a frame goes to 0.25, then 0, and ends on
    // the third tick. A buff whose time was never set starts at 0 and ends on its first tick of
    // non-zero length.
    return _remainTime < 0;
}

void Buff::AddEffect(engine::SceneObject* effect, bool isFollow) {
    if (!effect) return;
    // Listed whether it follows or not, so that OnRemoved despawns it either way.
    _effects.emplace_back(effect);
    if (isFollow) effect->SetParent(_owner->pOwner()->gameObject(), true);
}

// Effects with particles are stopped through their particle system and stay active, the others are
// switched off. The list is left as it is, so the effects can still be despawned later; entries
// whose object is gone are skipped.
void Buff::HideEffect() {
    for (auto& effect : _effects) {
        if (!effect) continue;
        if (auto* particles = effect->GetComponent<engine::ParticleSystem>())
            particles->Stop(true);
        else
            effect->SetActive(false);
    }
}

// Kinds that override this call it as well, or their kept effects would stay in the scene. Without
// a resource manager the effects are only hidden and then forgotten.
void Buff::OnRemoved() {
    HideEffect();
    auto* resources = ResourceManager::Instance();
    for (auto& effect : _effects)
        if (effect && resources) resources->DespawnGbj(effect.Get(), 0);
    _effects.clear();
}

namespace {
// How long a one-off effect without particles shows: nothing else tells its end.
constexpr float kShownEffectTime = 1.0f;
}  // namespace

// Shows one effect of the row at a bone; a blank name means the row has none. The art is ensured
// under the "Effects/" prefix before the fighter is asked to show it by its bare name. With isAdd
// the effect lives until the buff is removed, otherwise it gets a despawn timer and the buff
// forgets it.
void Buff::Spawn(const std::string& path, Table_Enums::ECharBoneType bone, bool isFollow, bool isAdd) {
    const auto trimmed = engine::text::Trim(path);
    if (trimmed.empty()) return;
    HeroArt::EnsureBuffEffect("Effects/" + std::string(trimmed));
    auto* effect = _owner->pOwner()->ShowEffect(std::string(trimmed), bone, isFollow);
    if (!effect) return;
    if (isAdd)
        _effects.emplace_back(effect);
    else
        PlayOutDespawn::Arm(effect, kShownEffectTime);  // a one-off show plays out by itself
}

// The world effect stays where it was spawned, while the local one below follows the fighter.
void Buff::ShowEffect_World(bool isAdd) {
    Spawn(_tableInfo->_eff_world, _tableInfo->_eff_world_pos, false, isAdd);
}

void Buff::ShowEffect_Local(bool isAdd) {
    Spawn(_tableInfo->_eff_local, _tableInfo->_eff_local_pos, true, isAdd);
}

void Buff::ShowEffect(bool isAdd) {
    ShowEffect_World(isAdd);
    ShowEffect_Local(isAdd);
}

void Buff::PlaySfx() {
    if (engine::text::Trim(_tableInfo->_sound).empty()) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(_tableInfo->_sound);
}

// Also decides which kinds must roll to land: Create reads parameter 0 of every kind listed here
// as its chance. A kind added to this list therefore needs its chance in that slot, or it will be
// resisted by whatever value stands there.
bool Buff::IsDebuff(EBuffType type) {
    switch (type) {
        case EBuffType::Virus:
        case EBuffType::Buff_Mark:
        case EBuffType::Stun:
        case EBuffType::Debuff_SlowAttSpd:
        case EBuffType::Debuff_AttDown:
        case EBuffType::HellDescent:
            return true;
        default:
            return false;
    }
}

bool Buff::IsDot(EBuffType type) {
    return type == EBuffType::Virus;
}

bool Buff::IsCC(EBuffType type) {
    return type == EBuffType::Stun;
}

namespace {

// Every kind that FillDefaults sets or IsBattleKind accepts must have an enum value below this,
// since both set and Create index the table without a range check.
constexpr size_t kKinds = 69;

using Makers_t = std::array<Buff_Creator::Maker, kKinds>;

template <class T>
Buff_Creator::Maker MakerOf() {
    // The span only borrows the caller's memory, which may be a pooled array that is handed back
    // right after the call, so a kind has to copy the values it needs in its constructor. The
    // attack value is dropped here.
    return [](std::span<const float> parameters, CharacterBuffs* target, int32_t casterUniqueKey, int64_t) {
        return std::make_shared<T>(parameters, target, casterUniqueKey);
    };
}

// The kinds that work from their caster's attack.
template <class T>
Buff_Creator::Maker MakerWithAtt() {
    return [](std::span<const float> parameters, CharacterBuffs* target, int32_t casterUniqueKey,
              int64_t att) { return std::make_shared<T>(parameters, target, casterUniqueKey, att); };
}

void FillDefaults(Makers_t& makers) {
    // Emptying the table first makes a reset also drop makers that SetMaker put on kinds without a
    // default.
    makers.fill(nullptr);
    auto set = [&makers](EBuffType type, Buff_Creator::Maker maker) {
        makers[static_cast<size_t>(type)] = std::move(maker);
    };
    set(EBuffType::Buff_Ac, MakerOf<Buff_Ac>());
    set(EBuffType::Buff_Cri, MakerOf<Buff_Cri>());
    set(EBuffType::Buff_CriResistant, MakerOf<Buff_CriResistant>());
    set(EBuffType::Buff_DamageRes, MakerOf<Buff_DamageRes>());
    set(EBuffType::Buff_DefenceCut, MakerOf<Buff_DefenceCut>());
    set(EBuffType::Buff_MoveSpeed, MakerOf<Buff_MoveSpeed>());
    set(EBuffType::Buff_HpMaxUp, MakerOf<Buff_HpMaxUp>());
    set(EBuffType::Debuff_AttDown, MakerOf<Buff_AttDown>());
    set(EBuffType::Debuff_SlowAttSpd, MakerOf<Buff_SlowAttSpd>());
    set(EBuffType::Stun, MakerOf<Buff_Stun>());
    set(EBuffType::Heal, MakerWithAtt<Buff_Heal>());
    set(EBuffType::Heal_Power, MakerWithAtt<Buff_Heal_Power>());
    set(EBuffType::Heal_Dot, MakerWithAtt<Buff_Heal_Dot>());
    set(EBuffType::Virus, MakerWithAtt<Buff_Virus>());
    set(EBuffType::HellDescent, MakerWithAtt<Buff_HellDescent>());
    set(EBuffType::Buff_Immortal, MakerOf<Buff_Immortal>());
    set(EBuffType::Thorns, MakerOf<Buff_Thorns>());
    set(EBuffType::Buff_Fury, MakerOf<Buff_Fury>());
    set(EBuffType::Buff_Mark, MakerOf<Buff_Mark>());
    set(EBuffType::Buff_AttRateFromStruggle, MakerOf<Buff_AttRateFromStruggle>());
    set(EBuffType::Weapon_Ability_ViolentForce, MakerOf<Buff_AB_ViolentForce>());
    set(EBuffType::Weapon_Ability_AttOn, MakerOf<Buff_AB_AttOn>());
    set(EBuffType::Weapon_Ability_Double_Att, MakerOf<Buff_AB_Double_Att>());
    set(EBuffType::Weapon_Ability_Multi_Att, MakerOf<Buff_AB_Multi_Att>());
    set(EBuffType::Weapon_Ability_Sacrifice, MakerOf<Buff_AB_Sacrifice>());
    set(EBuffType::Weapon_Ability_Struggle, MakerOf<Buff_AB_Struggle>());
    set(EBuffType::Weapon_Ability_Smash, MakerOf<Buff_AB_Smash>());
    set(EBuffType::Weapon_Ability_Revival_Tank, MakerOf<Buff_AB_Revival_Tank>());
    set(EBuffType::Weapon_Ability_Revival_Knight, MakerOf<Buff_AB_Revival_Knight>());
    set(EBuffType::Weapon_Ability_Revival_Magic, MakerOf<Buff_AB_Revival_Magic>());
    set(EBuffType::Weapon_Ability_Revival_Priest, MakerOf<Buff_AB_Revival_Priest>());
    set(EBuffType::Weapon_Ability_Bomb, MakerOf<Buff_AB_Bomb>());
    set(EBuffType::Weapon_Ability_Mp_Refill, MakerOf<Buff_AB_Mp_Refill>());
    set(EBuffType::Weapon_Ability_Hp_Refill, MakerOf<Buff_AB_Hp_Refill>());
}

Makers_t& Makers() {
    // The table must be filled before anyone reads it, so the fill and the reset hook both run
    // inside the initializer of a static, once, on the first call.
    static Makers_t makers;
    static const bool registered =
        (FillDefaults(makers), engine::world::RegisterReset("Buff_Creator", [] { FillDefaults(makers); }),
         true);
    (void)registered;
    return makers;
}

// The landing roll of a debuff, at a resolution of one millionth.
bool Lands(float chance) {
    // Certain and impossible chances return without a draw, so they do not advance the battle's
    // random sequence.
    if (chance >= 1) return true;
    if (!(chance > 0)) return false;  // 0, negative or not a number never lands
    // A chance of 0.25 gives 250000, and the draw runs from 0 to 999999, so 250000 of the million
    // values land. A chance under one millionth truncates to 0 and never lands.
    const auto threshold = static_cast<int32_t>(chance * 1000000.0f);
    return BattleRandom::Range(0, 1000000) < threshold;
}

}  // namespace

// Lists the same kinds as FillDefaults, and a new kind belongs in both: missing here, Create
// returns null silently; missing there, it logs a warning.
bool Buff_Creator::IsBattleKind(EBuffType type) {
    switch (type) {
        case EBuffType::Virus:
        case EBuffType::Heal:
        case EBuffType::Heal_Power:
        case EBuffType::Heal_Dot:
        case EBuffType::Buff_DamageRes:
        case EBuffType::Buff_Ac:
        case EBuffType::Buff_DefenceCut:
        case EBuffType::Thorns:
        case EBuffType::Buff_Fury:
        case EBuffType::Buff_Mark:
        case EBuffType::Buff_Cri:
        case EBuffType::Buff_MoveSpeed:
        case EBuffType::Stun:
        case EBuffType::Debuff_SlowAttSpd:
        case EBuffType::Buff_CriResistant:
        case EBuffType::Buff_HpMaxUp:
        case EBuffType::Debuff_AttDown:
        case EBuffType::HellDescent:
        case EBuffType::Weapon_Ability_ViolentForce:
        case EBuffType::Weapon_Ability_AttOn:
        case EBuffType::Weapon_Ability_Double_Att:
        case EBuffType::Weapon_Ability_Multi_Att:
        case EBuffType::Weapon_Ability_Sacrifice:
        case EBuffType::Weapon_Ability_Struggle:
        case EBuffType::Weapon_Ability_Smash:
        case EBuffType::Weapon_Ability_Revival_Tank:
        case EBuffType::Weapon_Ability_Revival_Knight:
        case EBuffType::Weapon_Ability_Revival_Magic:
        case EBuffType::Weapon_Ability_Revival_Priest:
        case EBuffType::Weapon_Ability_Bomb:
        case EBuffType::Weapon_Ability_Mp_Refill:
        case EBuffType::Weapon_Ability_Hp_Refill:
        case EBuffType::Buff_Immortal:
        case EBuffType::Buff_AttRateFromStruggle:
            return true;
        default:
            return false;
    }
}

void Buff_Creator::SetMaker(EBuffType type, Maker maker) {
    const auto index = static_cast<size_t>(type);
    // A kind outside the table is ignored; a negative value turns into a huge index and is caught
    // by the same test.
    if (index < kKinds) Makers()[index] = std::move(maker);
}

std::shared_ptr<Buff> Buff_Creator::Create(int32_t casterUniqueKey, CharacterBuffs* target, EBuffType type,
                                           std::span<const float> parameters, int64_t att) {
    if (!target || !IsBattleKind(type)) return nullptr;
    // Rolled before the maker and the row are looked up, so a debuff that cannot be made still
    // uses up its draw.
    if (Buff::IsDebuff(type) && !Lands(Buff::Param(parameters, 0))) return nullptr;
    const auto& maker = Makers()[static_cast<size_t>(type)];
    if (!maker) {
        engine::log::Warning("buff kind not available yet: " + std::string(Table_Enums::EnumName(type)));
        return nullptr;
    }
    // The last gate before construction, because the buff's methods read the row without checking
    // it.
    if (!TableManager::GetBuff(type)) return nullptr;
    return maker(parameters, target, casterUniqueKey, att);
}
