/*
 * Provides the world that damage tests fight in and a journal of the damage they cause. SetUp
 * loads the tables and prepares the lane, the texts and the journal; a test then spawns fighters
 * with exact stats and builds skill rows for them. Nothing in the fixture ticks fighters or the
 * queue until StartTicking is called; from then on each frame does both, and damage messages reach
 * the journal through the observer bus in the order they are sent.
 */
#pragma once
// A lane with the hit queue, fighters made through one helper, skill rows kept by the
// fixture, and frames that tick the fighters and then run the queue as a battle state does.
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleManager.h"
#include "battle/Buff.h"
#include "battle/InGameTextManager.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/Frame.h"
#include "engine/resources/Resources.h"
#include "tables/TableManager.h"
#include "tables/_109_Buff.h"

namespace damage_test {

using Table_Enums::EBuffType;
using Table_Enums::EEnemyType;
using Table_Enums::EJobType;
using Table_Enums::ETarget_Type;

// The defaults keep a hit easy to work out: no attack, defence, critical chance or rate bonuses,
// and full HP of 1000. A test sets just the values it is about.
struct Stats {
    int64_t hp = 1000;
    int64_t hpMax = 1000;
    int64_t mp = 0;
    int64_t mpMax = 0;
    int64_t att = 0;
    int64_t def = 0;
    float criChance = 0;
    float criDmgRate = 2;
    float criResistant = 0;
    float pieRate = 0;
    float dmgRate = 0;
    float dmgResistant = 0;
    float attRange = 10;
    float attSpeed = 1;
};

// job, camp and slot are read for heroes only, and kind for monsters only; on the other sort of
// fighter they have no effect.
struct FighterSpec {
    ETeamType team = ETeamType::Alliance;
    bool isHero = true;
    float x = 0;
    Stats stats{};
    EJobType job = EJobType::Squire;
    ECampType camp = ECampType::Player;
    int32_t slot = -1;  // the camp's slot the hero fills; -1 for none
    EEnemyType kind = EEnemyType::Normal;
};

struct DamageEvent {
    int32_t caster;
    Character* target;
    int64_t damage1;
    int64_t damage2;
};

// Every damage message, in order; an optional reaction runs inside the delivery.
class DamageJournal : public ObserverSystem::Listener {
public:
    void Listen() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnDamage); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        const auto* d = msg.As<ObserverSystem::Msg::OnDamage>();
        if (!d) return;
        // The values are copied out so that they can be read after delivery. The cast to Character
        // is unchecked, so the sender must have put a Character in _target.
        events.push_back(DamageEvent{d->_casterUniqueKey,
                                     const_cast<Character*>(static_cast<const Character*>(d->_target)),
                                     d->_damage_1, d->_damage_2});
        // Runs after the event is stored, so a reaction finds it at the back of events. Damage
        // that the reaction sends itself is recorded behind it.
        if (onDamage) onDamage(*d);
    }
    std::vector<DamageEvent> events;
    std::function<void(const ObserverSystem::Msg::OnDamage&)> onDamage;
};

class DamageWorld : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // Caps wide enough to leave the test's rates alone; league damage at half.
        GlobalFloats({{101137, 2.0f},
                      {101140, 1.0f},
                      {101138, 1.0f},
                      {101139, 1.0f},
                      {101705, 0.1f},
                      {101331, 10.0f},
                      {101642, 0.5f}});
        // Keys go up only for battle kinds, so they have no gaps: the first such kind gets 109900,
        // the next 109901, however many kinds are skipped between them. A kind above 68 gets no
        // row.
        int32_t key = 109900;
        for (int32_t kind = 1; kind <= 68; ++kind) {
            const auto type = static_cast<EBuffType>(kind);
            if (!Buff_Creator::IsBattleKind(type)) continue;
            _109_Buff::Values row{};
            row._key = key++;
            row._table = 109;
            row._type = type;
            ASSERT_TRUE(_109_Buff::Add(row).ok());
        }
        engine::resources::SetRoots({});
        // A failed assertion returns from SetUp at once, leaving texts null and the journal not
        // listening.
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        MakeLane();
        Battle();
        texts = engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
        journal.Listen();  // after the world reset, which empties the bus
    }

    // Builds the fighter first and writes the stats afterwards, so the values in the spec replace
    // those that Init or the table row may have set. A slot of 0 or more must lie within the
    // camp's slots.
    Character* Spawn(const FighterSpec& spec) {
        Character* c = nullptr;
        if (spec.isHero) {
            // A real hero of that job and camp that holds still, so only the test strikes.
            auto* hero = Heroes()->Spawn<Hero>("");
            hero->Init(PlainWeapon(spec.job), spec.camp, false, nullptr);
            hero->ChangeStateToNothing();
            if (auto* slots = Heroes()->GetHeros(spec.camp); slots && spec.slot >= 0)
                (*slots)[static_cast<size_t>(spec.slot)] = hero;
            c = hero;
        } else {
            auto* monster = Monsters()->Spawn<Monster>("");
            monster->pTableInfo(Row(spec.kind));
            c = monster;
        }
        c->pTeam(spec.team);
        c->pBody(0.1f);
        // Alliance faces towards higher x and the other team towards lower x, so allies should be
        // placed left of their foes.
        c->SetDirection(spec.team == ETeamType::Alliance ? 1 : -1);
        c->pPos({spec.x, 0, 0.2f});
        Status* s = c->pStatus();
        s->_hpMax = spec.stats.hpMax;
        s->_hp = spec.stats.hp;
        s->_mpMax = spec.stats.mpMax;
        s->_mp = spec.stats.mp;
        s->_att = spec.stats.att;
        s->_def = spec.stats.def;
        s->pCriChance(spec.stats.criChance);
        s->pCriDmgRate(spec.stats.criDmgRate);
        s->pCriResistant(spec.stats.criResistant);
        s->pPieRate(spec.stats.pieRate);
        s->pDmgRate(spec.stats.dmgRate);
        s->pDmgResistant(spec.stats.dmgResistant);
        s->pAttRange(spec.stats.attRange);
        s->pAttSpeed(spec.stats.attSpeed);
        // A visual to shake.
        c->pGbjResource(engine::SceneObject::Create("Visual", c->gameObject()));
        if (!spec.isHero) {
            // Comes after the HP and the visual are set, so a monster that dies here already has
            // both.
            MakeLane()->AddToMap(c);  // a hero's entry registers it
            // A monster given HP below 0 stands dead on the lane, as a killed one does.
            if (spec.stats.hp < 0) static_cast<Monster*>(c)->DoDie();
        }
        c->ApplyPos();
        return c;
    }
    Character* Ally(float x, Stats stats = {}, EJobType job = EJobType::Squire) {
        return Spawn({.team = ETeamType::Alliance, .isHero = true, .x = x, .stats = stats, .job = job});
    }
    Character* Foe(float x, Stats stats = {}, EEnemyType kind = EEnemyType::Normal) {
        return Spawn({.team = ETeamType::Enemy, .isHero = false, .x = x, .stats = stats, .kind = kind});
    }

    // The reference stays good while more skills are added, because growing a deque at its end
    // does not move its elements. A test can therefore go on editing the row. Keys follow the
    // count, starting at 106001, so each row's key is unique within the test.
    _106_skill::Values& Skill(ETarget_Type target = ETarget_Type::Enys, bool isCri = false,
                              Table_Enums::Range_Type range = Table_Enums::Range_Type::Att) {
        auto& row = _skills.emplace_back();
        row._key = 106000 + static_cast<int32_t>(_skills.size());
        row._target = target;
        row._is_cri = isCri;
        row._range_type = range;
        row._skill_range = 10;
        row._skill_range_max = 100;
        return row;
    }
    _107_skill_level::Values& Level(float value, int32_t hits = 1, float delay = 0, float interval = 0.5f,
                                    int32_t targets = 1) {
        auto& row = _levels.emplace_back();
        row._value = value;
        row._hit_count = hits;
        row._hit_delay = delay;
        row._hit_interval = interval;
        row._target_count = targets;
        return row;
    }

    // Fighters tick before the update, the queue after the late update, on scaled time.
    void StartTicking() {
        _ticks = std::make_unique<engine::frame::ScopedSystem>("test.fighters",
                                                               engine::frame::Phase::BeforeUpdate, [this] {
                                                                   for (auto* e : Heroes()->entities())
                                                                       e->Tick();
                                                                   for (auto* e : Monsters()->entities())
                                                                       e->Tick();
                                                               });
        _late = std::make_unique<engine::frame::ScopedSystem>(
            "test.battle", engine::frame::Phase::AfterLateUpdate, [this] { Battle()->LateTick(); });
    }
    void TearDown() override {
        // The callbacks reach into the managers, so they are removed before the base tears the
        // world down. If StartTicking was never called the pointers are null and reset does
        // nothing.
        _ticks.reset();
        _late.reset();
        BattleWorld::TearDown();
    }

    // Counts active texts only, since the manager's list also holds ones that are not on show.
    int32_t Showing(IngameText::EType type) {
        int32_t n = 0;
        for (auto* t : texts->Texts(type)) n += t->pGbj()->activeSelf() ? 1 : 0;
        return n;
    }

    InGameTextManager* texts = nullptr;
    DamageJournal journal;

private:
    std::deque<_106_skill::Values> _skills;
    std::deque<_107_skill_level::Values> _levels;
    std::unique_ptr<engine::frame::ScopedSystem> _ticks;
    std::unique_ptr<engine::frame::ScopedSystem> _late;
};

}  // namespace damage_test
