/*
 * Turns each skill use into strikes, damage and buffs. AddSkillInfo() freezes the caster's stats
 * in a pooled entry, strikes at once when the row has no delay, and queues what hits remain for
 * LateTick(). Each strike picks its targets, then splits into damage and a buff for each one
 * struck. Damage is broadcast while lists are still being walked, and a listener may start new
 * strikes or clear the queue. The clear counter, the lookups by unique key and the lent target
 * lists exist for that re-entry.
 */
#include "battle/BattleManager.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleRandom.h"
#include "battle/Buff_AB.h"
#include "battle/Character.h"
#include "battle/Hero.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/ProjectileManager.h"
#include "battle/SkillBuffs.h"
#include "battle/Status.h"
#include "core/ArrayPool.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Algo.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

using Table_Enums::EBuffType;
using Table_Enums::ECharBoneType;
using Table_Enums::EEnemyType;
using Table_Enums::EJobType;
using Table_Enums::ETarget_Type;

namespace {

constexpr int32_t kPvpDmgRateKey = 101642;
// Hit() writes up to p[8] for a virus and p[7] for a hell descent, so these two lengths must not
// drop below 9 and 8.
constexpr size_t kVirusParams = 9;
constexpr size_t kHellDescentParams = 8;
constexpr size_t kMarkParams = 5;
// Room for every character the lane holds at its start capacity.
constexpr size_t kTargetListCapacity = 70;

// A chance roll at a resolution of one millionth; 1 or more always succeeds, 0 or less
// (or not a number) never does.
bool Chance(float chance) {
    if (chance >= 1) return true;
    if (!(chance > 0)) return false;
    // A chance of 0.25 becomes a threshold of 250000. Anything under one millionth truncates to 0
    // and cannot succeed.
    return BattleRandom::Range(0, 1000000) < static_cast<int32_t>(chance * 1000000.0f);
}

IngameText::EType TextType(const Character* target, bool isCri) {
    if (target->pTeam() == ETeamType::Enemy)
        return isCri ? IngameText::EType::Enemy_Cri : IngameText::EType::Enemy;
    return isCri ? IngameText::EType::Ally_Cri : IngameText::EType::Ally;
}

// The normal-monster or boss bonus by the struck monster's kind; portals and boxes get none.
float MonsterRate(const Character* target, float norDmgRate, float bossDmgRate) {
    // A hero fails this cast, so blows against heroes get neither bonus.
    const auto* monster = dynamic_cast<const Monster*>(target);
    if (!monster || !monster->pTableInfo()) return 0;
    switch (monster->pTableInfo()->_type) {
        case EEnemyType::Boss:
            return bossDmgRate;
        case EEnemyType::Normal:
            return norDmgRate;
        default:
            return 0;
    }
}

ETeamType Other(ETeamType team) {
    return team == ETeamType::Alliance ? ETeamType::Enemy : ETeamType::Alliance;
}

// The bonus-target, bonus-hit and hard-attack abilities roll only once the hero's remaining
// cool time has run out; a monster keeps none and rolls freely. The caller restarts the
// remaining time from the stat block's cool time when the ability fires.
bool AbilityFires(const Hero* hero, float remainTime, float chance) {
    if (hero && remainTime > 0) return false;
    return Chance(chance);
}

}  // namespace

BattleManager::TargetList::TargetList(BattleManager& owner)
    : _owner(owner),
      _list(owner._targetDepth < owner._targetLists.size() ? owner._targetLists[owner._targetDepth]
                                                           : owner._targetLists.emplace_back()) {
    // Raised only after the initializer has picked a list: the outermost loan takes list 0, and a
    // loan opened while that one is held takes list 1.
    ++_owner._targetDepth;
    if (_list.capacity() < kTargetListCapacity) _list.reserve(kTargetListCapacity);
}

void BattleManager::Awake() {
    Singleton::Awake();
    _gameData = &GameData::Instance();
    _map = Map::Instance();
    _skillInfoPool.Init(kPoolSize);
    _skillInfos.reserve(kPoolSize * 2);
    // Without the row the fights of the league are left unscaled.
    const auto* row = _101_global_value::GetItem(kPvpDmgRateKey);
    _pvpDmgRate = row ? static_cast<double>(row->_value2) : 1.0;
}

Map* BattleManager::GetMap() {
    // Looks again while the held reference is empty, so a map that appears after Awake() is still
    // found. The callers check the result for null.
    if (!_map) _map = Map::Instance();
    return _map.Get();
}

bool BattleManager::IsPVP() const {
    switch (_gameData->pContentType()) {
        case EContentType::PVP_NormalLeague:
        case EContentType::PVP_KnockoutStage:
        case EContentType::PVP_Championship:
            return true;
        default:
            return false;
    }
}

void BattleManager::ToPool(std::unique_ptr<SkillInfo> entry) {
    _skillInfoPool.Push(std::move(entry));
}

void BattleManager::AddSkillInfo(Character* caster, const _106_skill::Values* tableInfo,
                                 const _107_skill_level::Values* levelInfo, bool isDefaultSkill) {
    if (!caster) return engine::log::Warning("caster is null in BattleManager.AddSkillInfo()");
    if (!tableInfo) return engine::log::Warning("skillInfo is null in BattleManager.AddSkillInfo()");
    if (!levelInfo) return engine::log::Warning("levelInfo is null in BattleManager.AddSkillInfo()");
    const Status* status = caster->pStatus();
    if (!status) return;
    Hero* hero = dynamic_cast<Hero*>(caster);

    // Taken only after the checks above, so a refused use costs no pool entry. ToPool() hands
    // entries back as they are, so a field added to SkillInfo needs its own assignment here.
    auto entry = _skillInfoPool.Pop();
    ++_skillUseCount;
    SkillInfo& s = *entry;
    s._tableInfo = tableInfo;
    s._levelInfo = levelInfo;
    s._isDefaultAtt = isDefaultSkill;
    // The key is kept instead of a pointer because later hits may land after the caster has left
    // the lane; each hit looks the caster up again.
    s._casterUniqueKey = caster->pUniqueKey();
    s._team = static_cast<int32_t>(caster->pTeam());
    s._pos = caster->pPos();
    s._body = caster->pBody();
    s._direction = caster->pDirection();
    s._posShot = s._pos + caster->GetBonePos(ECharBoneType::Shot);

    const bool isSkill = tableInfo->_range_type != Table_Enums::Range_Type::Att;
    s._skillRange =
        isSkill ? tableInfo->_skill_range * (1.0f + status->pSkillRangeRate()) : status->pAttRange_Cal();
    // The cap comes after the bonus: a range of 4 with a rate of 0.5 becomes 6, and a maximum of 5
    // cuts it to 5.
    if (s._skillRange > tableInfo->_skill_range_max) s._skillRange = tableInfo->_skill_range_max;

    s._att = status->pAtt_Cal();
    s._def = status->pDef_Cal();
    s._criChance = status->pCriChance_Cal();
    s._criDmgRate = status->pCriDmgRate_Cal();
    s._pieRate = status->pPieRate_Cal();
    s._dmgRate = status->pDmgRate_Cal();
    // Damage rates are summed, not multiplied: 0.2 from the stat block and 0.3 for skills make
    // 0.5, which the damage formula turns into a factor of 1.5.
    if (isSkill) s._dmgRate += status->pSkillDmgRate();
    s._norDmgRate = status->pNorDmgRate();
    s._bossDmgRate = status->pBossDmgRate();

    s._targetCount = levelInfo->_target_count;
    // The count is tested first, so a character without the ability neither rolls nor restarts a
    // cool time.
    if (status->pBonusTargetCount() >= 1 &&
        AbilityFires(hero, hero ? hero->pBonusTargetRemainTime() : 0, status->pBonusTargetChance())) {
        s._targetCount += status->pBonusTargetCount();
        if (hero) hero->pBonusTargetRemainTime(status->pBonusTargetCoolTime());
    }

    s._remainHitCount = levelInfo->_hit_count;
    s._hitInterval = levelInfo->_hit_interval;
    s._remainHitTime = levelInfo->_hit_interval;
    if (status->pBonusHitCount() >= 1 &&
        AbilityFires(hero, hero ? hero->pBonusHitRemainTime() : 0, status->pBonusHitChance())) {
        s._remainHitCount += status->pBonusHitCount();
        if (hero) hero->pBonusHitRemainTime(status->pBonusHitCoolTime());
    }

    // Default attacks only. The bonus goes into the entry's rate, so it raises every hit of this
    // use, not just the first.
    if (!isSkill && status->pHardAttRate() > 0 &&
        AbilityFires(hero, hero ? hero->pHardAttRemainTime() : 0, status->pHardAttChance())) {
        s._dmgRate += status->pHardAttRate();
        if (hero) hero->pHardAttRemainTime(status->pHardAttCoolTime());
    }

    if (status->pAccountLvDmgRate() > 0)
        s._dmgRate += static_cast<float>(_gameData->GetAccountLevel()) * status->pAccountLvDmgRate();
    if (status->pTeamAttPowerDmgRate() > 0)
        s._dmgRate += static_cast<float>(_gameData->GetTeamStatPower()) * status->pTeamAttPowerDmgRate();

    // Only zero or not matters here. With three hits and no delay, one lands now and the others
    // after one and two intervals; otherwise they land after one, two and three intervals.
    if (levelInfo->_hit_delay == 0) {
        // The entry is not in the queue yet, so ClearSkillInfo() cannot reach it. The changed
        // counter is the only sign that it must not be queued.
        const uint64_t clears = _clearCount;
        s._remainHitCount -= 1;
        Hit(&s);
        // A listener of the first hit started a new fight: this use belongs to the old one.
        if (clears != _clearCount) return ToPool(std::move(entry));
    }
    // Also drops a delayed use whose row gives no hits at all, before it can strike.
    if (s._remainHitCount < 1) return ToPool(std::move(entry));
    _skillInfos.push_back(std::move(entry));
}

void BattleManager::LateTick() {
    const float dt = engine::Time::deltaTime();
    const uint64_t clears = _clearCount;
    // Walks from the back, so removing an entry leaves the lower ones in place. Entries that a
    // listener appends lie above the index and wait for the next frame.
    for (auto i = static_cast<int32_t>(_skillInfos.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int32_t>(_skillInfos.size())) continue;
        // The queue holds owning pointers, so this address stays good even if an append during
        // Hit() makes the vector reallocate.
        SkillInfo* s = _skillInfos[static_cast<size_t>(i)].get();
        s->_remainHitTime -= dt;
        if (s->_remainHitTime > 0) continue;
        Hit(s);
        // A damage listener may change the mode, whose entry clears the queue being walked.
        if (clears != _clearCount) return;
        // A listener may have shifted the queue. If this entry was at 4 and entry 1 was removed,
        // it is found again at 3 and the walk goes on with 2.
        if (i >= static_cast<int32_t>(_skillInfos.size()) || _skillInfos[static_cast<size_t>(i)].get() != s) {
            const auto it = std::find_if(_skillInfos.begin(), _skillInfos.end(),
                                         [s](const auto& e) { return e.get() == s; });
            if (it == _skillInfos.end()) continue;  // removed by a listener
            i = static_cast<int32_t>(it - _skillInfos.begin());
        }
        s->_remainHitCount -= 1;
        if (s->_remainHitCount <= 0)
            RemoveSkillInfo(i);
        else
            s->_remainHitTime = s->_hitInterval;  // the overshoot is not carried
    }
}

void BattleManager::ClearSkillInfo() {
    // Counted even when the queue is empty, because AddSkillInfo() may be holding an entry outside
    // it.
    ++_clearCount;
    for (auto& entry : _skillInfos) ToPool(std::move(entry));
    _skillInfos.clear();
}

void BattleManager::RemoveSkillInfo(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_skillInfos.size())) return;
    // Moved out before the erase, which would otherwise destroy the entry instead of letting it
    // return to the pool.
    auto entry = std::move(_skillInfos[static_cast<size_t>(index)]);
    _skillInfos.erase(_skillInfos.begin() + index);
    ToPool(std::move(entry));
}

void BattleManager::Hit(SkillInfo* s) {
    Map* map = GetMap();
    if (!map || !s || !s->_tableInfo) return;
    // The target count becomes the number of projectiles per hit: three targets and two hits spawn
    // six over the whole use. The target kind below is not consulted.
    if (s->_tableInfo->_projectile != 0) {
        // Each projectile finds its own target when it flies.
        if (auto* projectiles = ProjectileManager::Instance())
            for (int32_t i = 0; i < s->_targetCount; ++i) projectiles->Spawn(s, nullptr);
        return;
    }

    const auto team = static_cast<ETeamType>(s->_team);
    const auto count = static_cast<size_t>(std::max(0, s->_targetCount));
    // The strikes below can lead back into this method through a listener. A single shared list
    // would then be refilled while strikeFirst still walks it.
    TargetList lent(*this);
    std::vector<Character*>& list = *lent;
    // The order of the list decides who is struck when there are more candidates than n. SIZE_MAX
    // means everyone on it.
    auto strikeFirst = [&](size_t n) {
        n = std::min(n, list.size());
        for (size_t i = 0; i < n; ++i) Hit(s, list[i]);
    };
    switch (s->_tableInfo->_target) {
        case ETarget_Type::Me: {
            Character* me = map->GetCharacter(s->_casterUniqueKey);
            if (me && !me->IsDown()) Hit(s, me);
            break;
        }
        case ETarget_Type::Enys:
            // Position and direction date from the moment of use, so later hits cover the same
            // area even if the caster has moved on.
            map->GetEnemies(s->_casterUniqueKey, team, s->_body, s->_pos, s->_direction, s->_skillRange, true,
                            list);
            strikeFirst(count);
            break;
        case ETarget_Type::Knight:
            // The job kinds and FrdAll ignore the target count, so bonus targets change nothing
            // for them. EnyAll, in contrast, is limited by it.
            map->GetCharacters(team, EJobType::Knight, list);
            strikeFirst(SIZE_MAX);
            break;
        case ETarget_Type::Wizard:
            map->GetCharacters(team, EJobType::Wizard, list);
            strikeFirst(SIZE_MAX);
            break;
        case ETarget_Type::Cleric:
            map->GetCharacters(team, EJobType::Cleric, list);
            strikeFirst(SIZE_MAX);
            break;
        case ETarget_Type::Tank:
            map->GetCharacters(team, EJobType::Tank, list);
            strikeFirst(SIZE_MAX);
            break;
        case ETarget_Type::FrdAll:
            map->GetCharacters(team, EJobType::None, list);
            strikeFirst(SIZE_MAX);
            break;
        case ETarget_Type::EnyAll:
            map->GetCharacters(Other(team), EJobType::None, list);
            strikeFirst(count);
            break;
        case ETarget_Type::FrdHpLow:
            // A count of exactly one needs no list. A count of zero or less takes the other branch
            // and strikes no one.
            if (s->_targetCount == 1) {
                if (Character* low = map->GetAllianceHpLow(team)) Hit(s, low);
            } else {
                map->GetAlliancesHpLow(team, list);
                strikeFirst(count);
            }
            break;
        default:  // None and the slot kinds strike no one
            break;
    }
}

// Copies all that the damage step reads, so that step does not depend on the pooled entry while
// listeners run.
BattleManager::HitInfo BattleManager::HitInfo::Of(const SkillInfo& s, Character* target) {
    HitInfo hit;
    hit._isDefaultAtt = s._isDefaultAtt;
    hit._casterUniqueKey = s._casterUniqueKey;
    hit._target = target;
    hit._skillInfo = s._tableInfo;
    hit._levelInfo = s._levelInfo;
    hit._att = s._att;
    hit._def = s._def;
    hit._criChance = s._criChance;
    hit._criDmgRate = s._criDmgRate;
    hit._pieRate = s._pieRate;
    hit._dmgRate = s._dmgRate;
    hit._norDmgRate = s._norDmgRate;
    hit._bossDmgRate = s._bossDmgRate;
    return hit;
}

void BattleManager::Hit(SkillInfo* s, Character* target) {
    if (!target || !s || !s->_levelInfo) return;
    const auto* level = s->_levelInfo;
    // A row with neither value only lays its buff. Without this test the minimum of 1 in the
    // damage step would make it hurt as well.
    if (level->_value > 0 || level->_value_2 > 0) {
        HitInfo hit = HitInfo::Of(*s, target);
        Hit(hit);
    }
    if (level->_buff == EBuffType::None) return;
    if (level->_buff != EBuffType::Virus && level->_buff != EBuffType::HellDescent) {
        target->pBuffs()->Add(s->_casterUniqueKey, level->_buff, level->_buff_params, s->_att);
        return;
    }
    // These two carry the caster's snapshot and need the caster still standing.
    Map* map = GetMap();
    Character* caster = map ? map->GetCharacter(s->_casterUniqueKey) : nullptr;
    if (!caster || caster->IsDown()) return;
    const bool isVirus = level->_buff == EBuffType::Virus;
    const size_t length = isVirus ? kVirusParams : kHellDescentParams;
    PooledArray<float> p(length);
    // Cleared first because the row may be shorter than the array, and slots that nothing fills
    // must read as 0.
    std::fill(p.span().begin(), p.span().end(), 0.0f);
    // The row holds fewer entries than the array; copy no more than fits either.
    std::copy_n(level->_buff_params.begin(), std::min(length, level->_buff_params.size()), p.span().begin());
    // Slots are positional. A virus keeps the row's values in 0 to 2 and a hell descent in 0 and
    // 1; whatever the row holds beyond that is overwritten by the snapshot.
    if (isVirus) {
        p[3] = s->_skillRange;
        p[4] = s->_dmgRate;
        p[5] = s->_norDmgRate;
        p[6] = s->_bossDmgRate;
        p[7] = s->_criChance;
        p[8] = s->_criDmgRate;
    } else {
        p[2] = s->_dmgRate;
        p[3] = s->_norDmgRate;
        p[4] = s->_bossDmgRate;
        p[5] = s->_criChance;
        p[6] = s->_criDmgRate;
        p[7] = s->_pieRate;
    }
    target->pBuffs()->Add(s->_casterUniqueKey, level->_buff, p.span(), s->_att);
}

void BattleManager::Hit(const HitInfo& h) {
    Map* map = GetMap();
    Character* target = h._target;
    if (!map || !target || target->IsDown() || !h._skillInfo || !h._levelInfo) return;
    // The numbers come from the snapshot, but the striker's buffs and side are read live, so a hit
    // whose striker has left the lane is dropped.
    Character* striker = map->GetCharacter(h._casterUniqueKey);
    if (!striker) return;
    const Status* ts = target->pStatus();
    if (!ts) return;

    // The attack value wins when both are set; the defence value counts only without it. An attack
    // of 200 with a value of 1.5 gives 300.
    double base = 0;
    if (h._levelInfo->_value > 0)
        base = static_cast<float>(h._att) * h._levelInfo->_value;
    else if (h._levelInfo->_value_2 > 0)
        base = static_cast<float>(h._def) * h._levelInfo->_value_2;

    bool isCri = false;
    if (h._skillInfo->_is_cri) {
        // Resistance is subtracted from the chance: 0.3 against 0.1 leaves 0.2. The critical rate
        // is a whole factor, so 2 doubles the base, and it applies before defence is taken off.
        isCri = Chance(h._criChance - ts->pCriResistant_Cal());
        if (isCri) base *= h._criDmgRate;
    }

    const float rate = h._dmgRate + ts->pDamagedRate() + MonsterRate(target, h._norDmgRate, h._bossDmgRate);
    const auto def = static_cast<float>(ts->pDef_Cal());
    const float defTerm = def - h._pieRate * def;
    // With base 300, defence 100, piercing 0.2, rates totalling 0.5 and resistance 0.1, the
    // defence term is 80 and the damage (300 - 80) * 1.5 * 0.9 = 297.
    double damage = (base - defTerm) * (rate + 1.0f) * (1.0f - ts->pDmgResistant_Cal());
    if (IsPVP()) damage *= _pvpDmgRate;
    // Defence above the base gives a negative result, which this lifts to 1. The immortal check
    // has to follow it, or the minimum would turn its 0 back into 1.
    if (damage < 1) damage = 1;
    if (target->pBuffs()->HasBuff(EBuffType::Buff_Immortal)) damage = 0;

    CharacterBuffs* strikerBuffs = striker->pBuffs();
    if (h._isDefaultAtt) {
        bool first = true;
        for (const auto& buff : strikerBuffs->pBuffs()) {
            auto* smash = dynamic_cast<Buff_AB_Smash*>(buff.get());
            if (!smash || smash->GetIsApplied()) continue;
            if (auto* sound = SoundManager::Instance())
                sound->PlaySFX(SoundManager::ESFX::Ability_active, 0, 1, 1, false, true);
            // Marked as used, so the next hit skips this buff. Several unused ones multiply: rates
            // of 0.5 and 0.2 raise the damage by 1.5 * 1.2 = 1.8.
            smash->SetIsApplied(true);
            damage *= 1.0 + static_cast<double>(smash->GetAttRate());
            if (first) {
                const auto* row = smash->pTableInfo();
                target->ShowEffect(row->_eff_local, row->_eff_local_pos, false);
                first = false;
            }
        }
    }
    // The fraction is cut off, so 297.9 deals 297. This one figure, worked out against the main
    // target, is dealt to every entry of the list below.
    const int64_t dealt = engine::num::TruncToInt64(damage);

    // A local list: a damage listener may queue and strike a hit of its own meanwhile.
    std::array<Character*, kMaxTargets> targets{};
    size_t count = 0;
    targets[count++] = target;
    if (h._isDefaultAtt) {
        for (size_t b = 0; b < strikerBuffs->pBuffs().size(); ++b) {
            Buff* buff = strikerBuffs->pBuffs()[b].get();
            if (auto* twice = dynamic_cast<Buff_AB_Double_Att*>(buff)) {
                // The same target is entered a second time and so takes the full figure twice,
                // with its own text, effect and broadcast.
                if (Chance(twice->GetChance()) && count < targets.size()) targets[count++] = target;
            } else if (auto* multi = dynamic_cast<Buff_AB_Multi_Att*>(buff)) {
                if (!Chance(multi->GetChance())) continue;
                // A caller up the stack may still be walking its own lent list, so the search for
                // neighbours needs another one.
                TargetList lent(*this);
                std::vector<Character*>& near = *lent;
                map->GetCharacters(Other(striker->pTeam()), EJobType::None, near);
                const float x = striker->pPos().x;
                // Nearest to the striker along x, not nearest to the main target.
                engine::algo::Sort(near, [x](const Character* a, const Character* b) {
                    return std::fabs(a->pPos().x - x) < std::fabs(b->pPos().x - x);
                });
                // One more than the count, since the main target is usually among the nearest and
                // is skipped below: a count of 2 looks at three characters. The lower bound of 0
                // keeps a negative count from becoming a huge size_t.
                const size_t n =
                    std::min(near.size(), static_cast<size_t>(std::max(0, multi->GetTargetCount() + 1)));
                for (size_t i = 0; i < n && count < targets.size(); ++i)
                    if (near[i] != target) targets[count++] = near[i];
            }
        }
    }

    const auto* skill = h._skillInfo;
    for (size_t i = 0; i < count; ++i) {
        Character* t = targets[i];
        Status* status = t->pStatus();
        // Read before the blow, so the broadcast can report the health really lost: 500 dealt to a
        // target with 120 left is reported as 500 and 120.
        const int64_t h0 = status ? status->_hp.value() : 0;
        t->Damage(dealt);
        const auto* monster = dynamic_cast<const Monster*>(t);
        if (monster && monster->IsPortal())
            t->ShowText(TextType(t, isCri), dealt, engine::Vec3{0, 0.12f, 0});
        else
            t->ShowText(TextType(t, isCri), dealt, ECharBoneType::Head_Top);
        t->Shake();
        if (monster && monster->pIsMine()) {
            t->ShowEffect("Common/MineHit", ECharBoneType::None, false);
        } else if (!skill->_hit_effect.empty()) {
            // Checked after Damage(), so the blow that kills already shows the killed effect.
            if (t->IsDown())
                t->ShowEffect(skill->_hit_effect_killed, skill->_hit_effect_bone_killed, false);
            else
                t->ShowEffect(skill->_hit_effect, skill->_hit_effect_bone, false);
        }
        if (!skill->_hit_sound.empty())
            if (auto* sound = SoundManager::Instance())
                sound->PlaySFX(skill->_hit_sound, 0, 1, 1, false, true);
        ObserverSystem::Handler::Broadcast(
            ObserverSystem::Msg::OnDamage(h._casterUniqueKey, t, dealt, std::min(dealt, h0)));
    }

    // Thorns and fury answer once per call and only for the main target, however many blows the
    // list held.
    if (auto* thorns = target->pBuffs()->GetBuff<Buff_Thorns>())
        DoThornDamage(target, h._casterUniqueKey, thorns);
    if (auto* fury = target->pBuffs()->GetBuff<Buff_Fury>()) {
        // Looked up afresh, because the broadcasts and the thorns above may have changed who is on
        // the lane. A mark already standing is left as it is.
        Character* attacker = map->GetCharacter(h._casterUniqueKey);
        if (attacker && !attacker->pBuffs()->HasBuff(EBuffType::Buff_Mark)) {
            PooledArray<float> p(kMarkParams);
            std::fill(p.span().begin(), p.span().end(), 0.0f);
            p[0] = 1.0f;  // the landing chance: a fury's mark always lands
            p[1] = fury->pDamagedRate();
            attacker->pBuffs()->Add(target->pUniqueKey(), EBuffType::Buff_Mark, p.span(), 0);
        }
    }
}

// The roles are turned round: caster is the struck owner of the thorns, and the key names the one
// who struck. The damage is applied directly instead of through Hit(), so two thorn owners cannot
// answer each other without end.
void BattleManager::DoThornDamage(Character* caster, int32_t targetUniqueKey, Buff_Thorns* buffThorns) {
    Map* map = GetMap();
    // An owner killed by the blow no longer strikes back.
    if (!map || !caster || !buffThorns || caster->IsDown()) return;
    Character* attacker = map->GetCharacter(targetUniqueKey);
    if (!attacker) return;
    const Status* os = caster->pStatus();
    const Status* as = attacker->pStatus();
    if (!os || !as) return;

    // Built from the owner's current defence, not from a snapshot: 200 at a rate of 0.5 gives 100
    // before the critical roll.
    double base = static_cast<double>(os->pDef_Cal()) * buffThorns->pRate();
    const bool isCri = Chance(os->pCriChance_Cal() - as->pCriResistant_Cal());
    if (isCri) base *= os->pCriDmgRate_Cal();
    const float rate = os->pDmgRate_Cal() + as->pDamagedRate() +
                       MonsterRate(attacker, os->pNorDmgRate(), os->pBossDmgRate());
    const auto def = static_cast<float>(as->pDef_Cal());
    const float defTerm = def - os->pPieRate_Cal() * def;
    double damage = (base - defTerm) * (rate + 1.0f) * (1.0f - as->pDmgResistant_Cal());
    if (IsPVP()) damage *= _pvpDmgRate;
    if (damage < 1) damage = 1;
    int64_t dealt = engine::num::TruncToInt64(damage);
    // Set after the minimum of 1, so an immortal attacker takes nothing, yet the broadcast and the
    // text still go out with 0.
    if (attacker->pBuffs()->HasBuff(EBuffType::Buff_Immortal)) dealt = 0;

    const int64_t h0 = as->_hp;
    attacker->Damage(dealt);
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnDamage(caster->pUniqueKey(), attacker, dealt, std::min(dealt, h0)));
    attacker->ShowText(TextType(attacker, isCri), dealt, ECharBoneType::Head_Top);
    // Trimmed, so a name made only of blanks counts as no effect.
    if (const auto* row = buffThorns->pTableInfo(); !engine::text::Trim(row->_eff_world).empty())
        attacker->ShowEffect(row->_eff_world, row->_eff_world_pos, false);
}
