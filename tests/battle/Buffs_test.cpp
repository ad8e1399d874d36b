/*
 * Checks how a character's buff container adds, finds, ticks and removes buffs, with one test
 * class made for several buff kinds. Each such buff adds 10 to its owner's pAddMp and writes to a
 * journal when it is removed, so the stat tells how many are acting and the journal tells the
 * order in which they left. SetUp registers effect templates, table rows and makers, loads the
 * tables, and only then creates the hero whose container is tested. Tests that need buffs to run
 * out hold the guard from Ticking() while the driver advances frames. The last cases cover pooled
 * effects and the once-per-fight flags, which are static and kept per class and camp.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleRandom.h"
#include "battle/Buff.h"
#include "battle/Buff_AB.h"
#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tables/TableManager.h"

namespace {

using Table_Enums::EBuffType;
using Table_Enums::ECharBoneType;

// What the test kinds did, in order, across all containers.
std::vector<std::string>* gJournal = nullptr;

// A kind that puts +10 MP regeneration on its owner for parameters[1] seconds, and can be
// told to do something re-entrant in its tick.
class TestBuff : public Buff {
public:
    // The duration is parameters[1], and a duration of 0 never runs out. Apply() runs here, so the
    // +10 is in force as soon as the object exists, even if it never enters the list.
    TestBuff(EBuffType kind, std::span<const float> parameters, CharacterBuffs* target, int32_t caster)
        : Buff(kind, target, caster) {
        SetTime(Param(parameters, 1));
        Apply();
    }
    // Nothing records whether the bonus is in force, so each Apply() must be matched by exactly
    // one CancelApply(). One call too many shows up as a stat that is off by 10.
    void Apply() override { _status->pAddMp(_status->pAddMp() + 10); }
    void CancelApply() override { _status->pAddMp(_status->pAddMp() - 10); }
    // The container must take a buff off its list before calling this. The suffix marks a buff
    // that GetBuff() still returns, and since the journals expected below hold plain names, a
    // wrong order fails the comparison.
    void OnRemoved() override {
        if (gJournal)
            gJournal->push_back(
                "removed " + name +
                (pOwner()->HasBuff(pType()) && pOwner()->GetBuff(pType()) == this ? " (still listed)" : ""));
        CancelApply();
        Buff::OnRemoved();
    }
    // endNow is read after onTick has run, so the container has to keep this object alive even
    // when the callback clears the whole list.
    bool Tick() override {
        const bool ended = Buff::Tick();
        if (onTick) onTick();
        return ended || endNow;
    }

    std::string name;
    // Makes the next tick report the buff as ended, whatever its duration.
    bool endNow = false;
    // Runs inside the container's own tick loop, which is what lets a test change the list in the
    // middle of the walk.
    std::function<void()> onTick;
};

class BattleBuffTest : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // Buffs reach the journal through a global because they are built by makers that know
        // nothing of the fixture.
        gJournal = &journal;
        // Empty objects are enough where only parent and active state are checked. The table rows
        // name them without the leading "Effects/".
        engine::resources::RegisterTemplate("Effects/Test/World", [](engine::SceneObject&) {});
        engine::resources::RegisterTemplate("Effects/Test/Local", [](engine::SceneObject&) {});
        // Particle effects: one that plays 2.5 s once, one that loops 1 s cycles.
        engine::resources::RegisterTemplate("Effects/Test/Long", [](engine::SceneObject& root) {
            engine::ParticleSystem::Settings once;
            once.duration = 2.5f;
            once.loop = false;
            once.startLifetime = 0.5f;
            root.AddComponent<engine::ParticleSystem>(once);
        });
        engine::resources::RegisterTemplate("Effects/Test/Loop", [](engine::SceneObject& root) {
            engine::ParticleSystem::Settings loop;
            loop.duration = 1.0f;
            loop.startLifetime = 0.3f;
            root.AddComponent<engine::ParticleSystem>(loop);
        });
        for (auto kind : {EBuffType::Buff_Ac, EBuffType::Stun, EBuffType::Virus, EBuffType::Buff_Mark,
                          EBuffType::Heal, EBuffType::Heal_Power}) {
            // Heal gets both effect paths, Heal_Power the particle pair, and Buff_Mark a world
            // path with a blank local one. The remaining kinds have no effects and a key of 100
            // times their enum value.
            if (kind == EBuffType::Heal)
                Row(kind, 300, "Test/World", "Test/Local");
            else if (kind == EBuffType::Heal_Power)
                Row(kind, 1400, "Test/Long", "Test/Loop");
            else if (kind == EBuffType::Buff_Mark)
                Row(kind, 1200, "Test/World", "  ");
            else
                Row(kind, static_cast<int32_t>(kind) * 100);
            // The kind is captured by value because the maker is called long after this loop has
            // ended.
            Buff_Creator::SetMaker(
                kind, [kind](std::span<const float> p, CharacterBuffs* target, int32_t caster, int64_t) {
                    return std::make_shared<TestBuff>(kind, p, target, caster);
                });
        }
        // Only the rows above: no bundled tables.
        engine::resources::SetRoots({});
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        hero = HeroAt(0.0f);
        buffs = hero->pBuffs();
    }
    void TearDown() override {
        // Cleared before the base teardown, so that a buff removed during it does not write to the
        // journal.
        gJournal = nullptr;
        BattleWorld::TearDown();
    }
    static void Row(EBuffType kind, int32_t key, std::string world = "", std::string local = "") {
        _109_Buff::Values row{};
        row._key = key;
        row._table = 109;
        row._type = kind;
        row._eff_world = std::move(world);
        row._eff_local = std::move(local);
        row._eff_local_pos = ECharBoneType::None;
        ASSERT_TRUE(_109_Buff::Add(row).ok());
    }
    // The cast holds because every kind that gets through here has a maker building a TestBuff. A
    // refused buff comes back as null. 7 is the caster's key, checked below.
    TestBuff* Add(EBuffType kind, std::vector<float> parameters, const std::string& name = "") {
        auto* buff = static_cast<TestBuff*>(buffs->Add(7, kind, parameters, 100));
        if (buff) buff->name = name;
        return buff;
    }
    // Ticks the container once per frame, as the character does.
    std::unique_ptr<engine::frame::ScopedSystem> Ticking() {
        return std::make_unique<engine::frame::ScopedSystem>("test.buffs", engine::frame::Phase::BeforeUpdate,
                                                             [this] { buffs->Tick(); });
    }

    std::vector<std::string> journal;
    Hero* hero = nullptr;
    CharacterBuffs* buffs = nullptr;
};

TEST_F(BattleBuffTest, AddRefusesKindsThatMakeNoBuffAndLeavesTheListAlone) {
    // One accepted buff comes first, so the refusals can be checked against a list of 1 and a stat
    // of 10.
    ASSERT_NE(Add(EBuffType::Buff_Ac, {0, 5}), nullptr);
    EXPECT_EQ(Add(EBuffType::None, {1, 5}), nullptr);
    EXPECT_EQ(Add(EBuffType::Weapon_Att, {1, 5}), nullptr);  // a plain stat, never a battle buff
    EXPECT_EQ(Add(EBuffType::Buff_Cri, {1, 5}), nullptr);    // a battle kind whose class is not there
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "Buff_Cri"));
    Buff_Creator::SetMaker(EBuffType::Buff_Fury,
                           [](std::span<const float> p, CharacterBuffs* t, int32_t c, int64_t) {
                               return std::make_shared<TestBuff>(EBuffType::Buff_Fury, p, t, c);
                           });
    // A maker alone is not enough; the kind also needs its table row.
    EXPECT_EQ(Add(EBuffType::Buff_Fury, {1, 5}), nullptr);  // no buff-table row
    ASSERT_EQ(buffs->pBuffs().size(), 1u);
    // A TestBuff adds its 10 in the constructor, so a refused one that had been built and dropped
    // would have left 20 here.
    EXPECT_EQ(hero->pStatus()->pAddMp(), 10);
    EXPECT_EQ(buffs->pBuffs()[0]->pCasterUniqueKey(), 7);
    EXPECT_EQ(buffs->pBuffs()[0]->pTableInfo()->_key, 800);
    EXPECT_TRUE(buffs->pBuffs()[0]->pIsRemoveWhenOwnerDied());
    EXPECT_FALSE(buffs->pBuffs()[0]->pIsBuffIcon());
}

TEST_F(BattleBuffTest, OnlyDebuffsRollToLandAndMissingParametersReadZero) {
    // A fixed seed makes the rolls, and so the counts, repeat from run to run.
    BattleRandom::Seed(11);
    struct Case {
        EBuffType kind;
        std::vector<float> parameters;
        int expectedOf400;
        int tolerance;
    };
    // The first parameter is a debuff's chance to land: 0.25 of 400 tries is 100. The spread at
    // that chance is about 8.7, so a tolerance of 30 is some three and a half times that. Chances
    // at or beyond 0 and 1 are certain and get no tolerance.
    const Case cases[] = {
        {EBuffType::Stun, {1.0f, 0}, 400, 0},
        {EBuffType::Stun, {2.5f, 0}, 400, 0},
        {EBuffType::Stun, {0.0f, 0}, 0, 0},
        {EBuffType::Stun, {-1.0f, 0}, 0, 0},
        {EBuffType::Stun, {0.25f, 0}, 100, 30},
        {EBuffType::Buff_Mark, {0.75f, 0}, 300, 30},
        {EBuffType::Stun, {}, 0, 0},              // an empty skill row: chance 0
        {EBuffType::Buff_Ac, {0.0f, 0}, 400, 0},  // not a debuff: parameters[0] is no chance
        {EBuffType::Buff_Ac, {}, 400, 0},
    };
    for (const auto& c : cases) {
        int landed = 0;
        for (int i = 0; i < 400; ++i) {
            if (Add(c.kind, c.parameters)) ++landed;
            buffs->Clear();
        }
        EXPECT_NEAR(landed, c.expectedOf400, c.tolerance)
            << Table_Enums::EnumName(c.kind) << " with " << c.parameters.size() << " parameters";
    }
    // 400 rounds per case of adding and clearing must cancel out exactly; a refused debuff that
    // left its bonus behind would show here.
    EXPECT_EQ(hero->pStatus()->pAddMp(), 0);
}

TEST_F(BattleBuffTest, TimedBuffsRunOnScaledGameTime) {
    auto ticking = Ticking();
    auto* twoSeconds = Add(EBuffType::Buff_Ac, {0, 2.0f}, "two");
    auto* endless = Add(EBuffType::Heal, {0, 0.0f}, "endless");
    ASSERT_TRUE(twoSeconds && endless);

    // At scale 0 the driver's 5 seconds add no game time, so even the 2 second buff is still
    // there.
    engine::Time::SetTimeScale(0);
    driver.RunFor(5.0, 0.1f);
    EXPECT_EQ(buffs->pBuffs().size(), 2u);

    // At scale 2, 0.9 driver seconds make 1.8 of game time and the next 0.2 bring it to 2.2, so
    // the buff ends between the two checks.
    engine::Time::SetTimeScale(2);
    driver.RunFor(0.9, 0.1f);  // 1.8 s of game time
    EXPECT_TRUE(buffs->HasBuff(EBuffType::Buff_Ac));
    driver.RunFor(0.2, 0.1f);  // past 2 s
    EXPECT_FALSE(buffs->HasBuff(EBuffType::Buff_Ac));
    EXPECT_EQ(journal, std::vector<std::string>{"removed two"});

    // The buff added with a duration of 0 has to outlast any stretch of time.
    driver.RunFor(1000.0, 1.0f);
    ASSERT_EQ(buffs->pBuffs().size(), 1u);
    EXPECT_EQ(buffs->pBuffs()[0].get(), endless);
    EXPECT_EQ(hero->pStatus()->pAddMp(), 10);
}

TEST_F(BattleBuffTest, TwoBuffsOfOneKindBothActAndEndOnTheirOwn) {
    auto ticking = Ticking();
    auto* older = Add(EBuffType::Buff_Ac, {0, 1.0f}, "older");
    driver.RunFor(0.5, 0.1f);
    // The older buff ends at 1.0 s and this one at 1.5 s. The checks fall at 0.5, 1.1 and 1.7 s,
    // which see both, only the newer, and none.
    auto* newer = Add(EBuffType::Buff_Ac, {0, 1.0f}, "newer");
    // With two of a kind, the lookup gives the one added first.
    EXPECT_EQ(buffs->GetBuff(EBuffType::Buff_Ac), older);
    EXPECT_EQ(hero->pStatus()->pAddMp(), 20);
    driver.RunFor(0.6, 0.1f);
    EXPECT_EQ(buffs->GetBuff(EBuffType::Buff_Ac), newer);
    EXPECT_EQ(hero->pStatus()->pAddMp(), 10);
    driver.RunFor(0.6, 0.1f);
    EXPECT_TRUE(buffs->pBuffs().empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"removed older", "removed newer"}));
}

TEST_F(BattleBuffTest, LookupsAndRemovalsSelectByKindKeyAndClass) {
    // On an empty list the lookups answer false, null or 0 and the removals do nothing.
    EXPECT_FALSE(buffs->HasBuff(EBuffType::Buff_Ac));
    EXPECT_FALSE(buffs->HasDebuff());
    EXPECT_EQ(buffs->GetDeBuffInRandom(), nullptr);
    EXPECT_EQ(buffs->GetDotBuffCount(), 0);
    buffs->Remove_DebuffInRandom();
    buffs->Remove(0);

    Add(EBuffType::Buff_Ac, {0, 0}, "ac");
    Add(EBuffType::Virus, {1, 0}, "virus1");
    Add(EBuffType::Stun, {1, 0}, "stun");
    Add(EBuffType::Virus, {1, 0}, "virus2");
    Add(EBuffType::Heal, {0, 0}, "heal");
    EXPECT_TRUE(buffs->HasDebuff());
    EXPECT_TRUE(buffs->HasControlCC());
    // Only the two Virus buffs count as damage over time; Stun is a debuff but not one of them.
    EXPECT_EQ(buffs->GetDotBuffCount(), 2);
    EXPECT_EQ(buffs->GetBuffs<TestBuff>().size(), 5u);
    EXPECT_EQ(buffs->GetBuff<TestBuff>(), buffs->pBuffs()[0].get());

    // With five buffs the valid indices are 0 to 4, so 5 and -1 fall just outside on either side
    // and must be ignored.
    buffs->Remove(5);
    buffs->Remove(-1);
    // Names the same container as its target but is never added to it, so removing it by pointer
    // must find nothing. Its constructor has still added 10 to the hero.
    TestBuff stranger(EBuffType::Heal, {}, buffs, 0);
    buffs->Remove(&stranger);
    EXPECT_EQ(buffs->pBuffs().size(), 5u);

    buffs->Remove_Dot();  // last to first, and out of the list before withdrawing
    buffs->Remove_WithKey(static_cast<int32_t>(EBuffType::Heal) * 100);
    EXPECT_EQ(journal, (std::vector<std::string>{"removed virus2", "removed virus1", "removed heal"}));
    buffs->Remove_Debuffs();
    EXPECT_FALSE(buffs->HasControlCC());
    buffs->Remove_WithType(EBuffType::Buff_Ac);
    EXPECT_TRUE(buffs->pBuffs().empty());
    EXPECT_EQ(hero->pStatus()->pAddMp(), 10);  // only the stranger, never listed, still acts
}

TEST_F(BattleBuffTest, RandomDebuffChoicesPickOnlyDebuffs) {
    BattleRandom::Seed(3);
    Add(EBuffType::Buff_Ac, {0, 0}, "ac");
    Add(EBuffType::Stun, {1, 0}, "stun");
    Add(EBuffType::Heal, {0, 0}, "heal");
    Add(EBuffType::Buff_Mark, {1, 0}, "mark");
    std::set<Buff*> picked;
    // Two of the four buffs are debuffs. Fifty picks make it practically certain that both turn
    // up, so a set of exactly 2 shows that neither is left out.
    for (int i = 0; i < 50; ++i) {
        auto* debuff = buffs->GetDeBuffInRandom();
        ASSERT_NE(debuff, nullptr);
        EXPECT_TRUE(Buff::IsDebuff(debuff->pType()));
        picked.insert(debuff);
    }
    EXPECT_EQ(picked.size(), 2u);
    buffs->Remove_DebuffInRandom();
    buffs->Remove_DebuffInRandom();
    // The third call finds no debuff left and must not take one of the two ordinary buffs instead.
    buffs->Remove_DebuffInRandom();
    EXPECT_FALSE(buffs->HasDebuff());
    EXPECT_EQ(buffs->pBuffs().size(), 2u);
}

TEST_F(BattleBuffTest, ClearAndOwnerDeathEmptyTheListLastToFirst) {
    Add(EBuffType::Buff_Ac, {0, 0}, "a");
    Add(EBuffType::Heal, {0, 0}, "b");
    buffs->OnOwnerDied();
    EXPECT_EQ(journal, (std::vector<std::string>{"removed b", "removed a"}));
    Add(EBuffType::Buff_Ac, {0, 0}, "c");
    // Withdraws the bonuses while the buffs stay listed, and Apply() puts them back. The two must
    // come in pairs, or the Clear() below would not end at 0.
    buffs->CancelApply();
    EXPECT_EQ(hero->pStatus()->pAddMp(), 0);
    buffs->Apply();
    EXPECT_EQ(hero->pStatus()->pAddMp(), 10);
    buffs->Clear();
    EXPECT_TRUE(buffs->pBuffs().empty());
    EXPECT_EQ(hero->pStatus()->pAddMp(), 0);
}

TEST_F(BattleBuffTest, ATickThatKillsTheOwnerWhoseDeathClearsTheListStopsWithoutRemovingTwice) {
    auto ticking = Ticking();
    Add(EBuffType::Buff_Ac, {0, 0}, "first");
    auto* dot = Add(EBuffType::Virus, {1, 0}, "dot");
    Add(EBuffType::Heal, {0, 0}, "last");
    // This buff asks to be ended by the same tick that clears the list. The container has to
    // notice that it is already gone: a second removal would add a journal line and take another
    // 10 from the stat.
    dot->endNow = true;
    dot->onTick = [this] {
        hero->pStatus()->_hp = -1;
        buffs->Clear();  // the death state's clear
    };
    driver.RunFrame();
    EXPECT_TRUE(buffs->pBuffs().empty());
    EXPECT_EQ(journal, (std::vector<std::string>{"removed last", "removed dot", "removed first"}));
    // Later frames must find nothing left to remove.
    driver.RunFrames(3);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(BattleBuffTest, AnEndingTickThatRemovesAnOlderBuffTakesItselfOutNotItsNeighbour) {
    auto ticking = Ticking();
    auto* older = Add(EBuffType::Buff_Ac, {0, 0}, "older");
    auto* replacing = Add(EBuffType::Heal, {0, 0}, "replacing");
    Add(EBuffType::Stun, {1, 0}, "newest");
    replacing->endNow = true;
    // Removing the older buff moves this one from index 1 to 0 and the newest from 2 to 1. Ending
    // it by the index it had before its tick would take out the Stun instead.
    replacing->onTick = [this, older] { buffs->Remove(older); };
    driver.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"removed older", "removed replacing"}));
    ASSERT_EQ(buffs->pBuffs().size(), 1u);
    EXPECT_EQ(buffs->pBuffs()[0]->pType(), EBuffType::Stun);
}

TEST_F(BattleBuffTest, EffectsAreKeptOnlyWhenAddedAndGoBackToThePoolOnRemoval) {
    auto* both = Add(EBuffType::Heal, {0, 0});
    auto* worldOnly = Add(EBuffType::Buff_Mark, {1, 0});  // its local path is blank
    both->ShowEffect(false);
    EXPECT_TRUE(both->pEffects().empty());
    both->ShowEffect(true);
    worldOnly->ShowEffect(true);
    ASSERT_EQ(both->pEffects().size(), 2u);
    ASSERT_EQ(worldOnly->pEffects().size(), 1u);
    // Taken before the removal, because the buff itself may not exist afterwards while its pooled
    // objects do.
    engine::SceneObject* world = both->pEffects()[0].Get();
    engine::SceneObject* local = both->pEffects()[1].Get();
    // The world effect stays apart from the hero and the local one hangs on it, in that order in
    // the list.
    EXPECT_NE(world->parent(), hero->gameObject());
    EXPECT_EQ(local->parent(), hero->gameObject());

    buffs->Remove(both);
    EXPECT_FALSE(world->activeSelf());
    EXPECT_FALSE(local->activeSelf());
    EXPECT_EQ(world->parent(), ResourceManager::Instance()->pTrans());
    EXPECT_EQ(worldOnly->pEffects().size(), 1u);
    // A blank path means no effect, and must not be reported as one that could not be found.
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, "NoEffect"));
}

TEST_F(BattleBuffTest, OneOffEffectsPlayOutBeforeGoingBackToThePool) {
    auto* heal = Add(EBuffType::Heal_Power, {0, 0});
    auto* pool = ResourceManager::Instance()->pTrans();
    // The particle effect under `parent` that loops or not.
    auto shown = [](engine::SceneObject* parent, bool looping) {
        // A null parent skips the loop and gives null. Inactive copies are passed over, since an
        // object that has finished may still be in place.
        for (size_t i = 0; parent && i < parent->childCount(); ++i) {
            auto* o = parent->GetChild(i);
            auto* p = o->GetComponent<engine::ParticleSystem>();
            if (p && o->activeSelf() && p->loop() == looping) return o;
        }
        // The cast gives the lambda the same return type on both paths.
        return static_cast<engine::SceneObject*>(nullptr);
    };
    heal->ShowEffect(false);
    EXPECT_TRUE(heal->pEffects().empty());
    engine::SceneObject* once = shown(Map::Instance()->pTrans(), false);  // left where the owner stands
    engine::SceneObject* loop = shown(hero->gameObject(), true);          // follows the owner
    ASSERT_TRUE(once && loop);
    // The looping effect needs its 1.0 s cycle plus 0.3 s for its last particles, 1.3 in all, so
    // it is gone at 1.5. The other plays 2.5 s plus 0.5 s of particles, so it is still up here and
    // gone at 3.1.
    driver.RunFor(1.5, 0.05f);
    EXPECT_TRUE(once->activeSelf()) << "a 2.5 s effect is not cut at 1 s";
    EXPECT_FALSE(loop->activeSelf()) << "a looping effect shows one cycle, then its particles die away";
    EXPECT_EQ(loop->parent(), pool);
    driver.RunFor(1.6, 0.05f);
    EXPECT_FALSE(once->activeSelf()) << "back once its particles are gone";
    EXPECT_EQ(once->parent(), pool);

    // A pooled copy kept by an added buff stays until the buff goes.
    heal->ShowEffect(true);
    ASSERT_EQ(heal->pEffects().size(), 2u);
    // 4 seconds is longer than either effect lasts on its own, so only being held by the buff
    // keeps both active.
    driver.RunFor(4.0, 0.05f);
    EXPECT_TRUE(heal->pEffects()[0]->activeSelf());
    EXPECT_TRUE(heal->pEffects()[1]->activeSelf());
    buffs->Remove(heal);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, "NoEffect"));
}

TEST_F(BattleBuffTest, OncePerFightFlagsArePerClassAndCampAndReArmedAtEachFight) {
    const ECampType camps[] = {ECampType::Player, ECampType::InfinityPartner, ECampType::PVPEnemy};
    for (auto camp : camps) EXPECT_FALSE(Buff_AB_Revival_Tank::GetIsAbleToRevive(camp));  // before any fight
    EXPECT_FALSE(Buff_AB_Bomb::_isAbleToBomb()[static_cast<size_t>(ECampType::Player)]);

    Buff_AB_Revival_Tank::InitIsAbleToRevive();
    Buff_AB_Bomb::InitIsAbleToBomb();
    for (auto camp : camps) EXPECT_TRUE(Buff_AB_Revival_Tank::GetIsAbleToRevive(camp));
    // Arming one class leaves the others alone: Knight and Sacrifice were not initialised and
    // still answer false.
    EXPECT_FALSE(Buff_AB_Revival_Knight::GetIsAbleToRevive(ECampType::Player));
    EXPECT_FALSE(Buff_AB_Sacrifice::_isAbleToSacrifice()[static_cast<size_t>(ECampType::Player)]);

    // Spending the flag for one camp must not spend it for another.
    Buff_AB_Revival_Tank::SetIsAbleToRevive(ECampType::Player, false);
    EXPECT_FALSE(Buff_AB_Revival_Tank::GetIsAbleToRevive(ECampType::Player));
    EXPECT_TRUE(Buff_AB_Revival_Tank::GetIsAbleToRevive(ECampType::PVPEnemy));
    // Not a camp: answers false and changes nothing.
    Buff_AB_Revival_Tank::SetIsAbleToRevive(ECampType::None, true);
    Buff_AB_Revival_Tank::SetIsAbleToRevive(ECampType::Max, true);
    EXPECT_FALSE(Buff_AB_Revival_Tank::GetIsAbleToRevive(ECampType::None));
    EXPECT_FALSE(Buff_AB_Revival_Tank::GetIsAbleToRevive(ECampType::Max));
    EXPECT_FALSE(Buff_AB_Revival_Tank::GetIsAbleToRevive(static_cast<ECampType>(-1)));

    // The accessor hands out the live array, so this write is what the next Init call has to undo.
    Buff_AB_Bomb::_isAbleToBomb()[static_cast<size_t>(ECampType::Player)] = false;  // gone off
    Buff_AB_Revival_Tank::InitIsAbleToRevive();
    Buff_AB_Bomb::InitIsAbleToBomb();  // the next fight
    EXPECT_TRUE(Buff_AB_Revival_Tank::GetIsAbleToRevive(ECampType::Player));
    EXPECT_TRUE(Buff_AB_Bomb::_isAbleToBomb()[static_cast<size_t>(ECampType::Player)]);
}

}  // namespace
