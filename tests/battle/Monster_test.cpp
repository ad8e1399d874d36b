// Monsters as the bundled content makes them: every enemy key's art against what the
// states play, every kind with its bar, and what damage does to each.
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "MonsterFixture.h"
#include "battle/MonsterArt.h"
#include "battle/MonsterInfo.h"
#include "battle/MonsterStates.h"
#include "core/ResourceManager.h"
#include "engine/base/Log.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "tables/_104_enemy.h"
#include "tables/_106_skill.h"

namespace monster_test {
namespace {

using Table_Enums::EEnemyType;

// Adds nothing to MonsterWorld; it only gives the tests below a suite name of their own.
class MonsterKinds : public MonsterWorld {};

// The names come from the skeleton's data, not from what is playing, so they include animations
// that have not been started.
std::set<std::string> AnimationsOf(const engine::SkeletonAnimation* anim) {
    std::set<std::string> names;
    for (const auto& a : anim->skeleton().data().animations()) names.insert(a.name);
    return names;
}

TEST_F(MonsterKinds, EveryEnemyKeyHasABodyWithTheAnimationsItsStatesPlay) {
    // The shared art is registered once, and each enemy's own inside the loop, before its body is
    // spawned by path.
    MonsterArt::Register();
    auto* holder = engine::SceneObject::Create("Holder");
    size_t checked = 0;
    for (const auto* row : _104_enemy::_list()) {
        SCOPED_TRACE(row->_key);
        MonsterArt::RegisterMonster(row->_key);
        auto* body = ResourceManager::Instance()->SpawnGbj(MonsterArt::BodyPath(row->_key), holder, true, 1);
        ASSERT_NE(body, nullptr);
        auto* anim = body->GetComponentInChildren<engine::SkeletonAnimation>(true);
        ASSERT_TRUE(anim && anim->valid());
        const auto& data = anim->skeleton().data();
        // FindBone gives a negative index for a name it does not know, so 0 and above means that
        // the bone is there.
        for (const char* bone : {"bottom", "body_center", "top", "hit", "shot"})
            EXPECT_GE(data.FindBone(bone), 0) << bone;
        const auto names = AnimationsOf(anim);
        // What a body needs depends on the states its kind goes through. Portals and maze boxes
        // are passed over by control effects and do not walk, so they need neither "freeze" nor
        // "walk"; the other kinds need both.
        switch (row->_type) {
            case EEnemyType::Portal:
                EXPECT_TRUE(names.count("idle") && names.count("skill3"));
                break;
            case EEnemyType::MazeBox:
                EXPECT_TRUE(names.count("idle") && names.count("down"));
                break;
            default: {
                for (const char* n : {"idle", "walk", "down", "freeze"}) EXPECT_TRUE(names.count(n)) << n;
                for (int32_t key : {row->_att_skill, row->_active}) {
                    // A key of 0 means that the row has no such skill, which is normal for an
                    // enemy without an active one.
                    if (key == 0) continue;
                    const auto* skill = _106_skill::GetItem(key);
                    ASSERT_NE(skill, nullptr) << key;
                    const auto* a = data.FindAnimation(std::string(skill->_animation));
                    ASSERT_NE(a, nullptr) << skill->_animation;
                    // A skill does its damage through the events of its animation, so one without
                    // events would play and hurt nobody. Each event must also lie strictly before
                    // the end: one at 0.8 s in an animation of 0.8 s fails.
                    EXPECT_FALSE(a->events.empty()) << "a skill animation that never hits";
                    for (const auto& e : a->events) EXPECT_LT(e.time, a->duration);
                }
            }
        }
        ++checked;
    }
    // Without a lower bound an empty table would skip the loop and pass.
    EXPECT_GE(checked, 40u);
    // The mine block: a shake holder, inside it the pivot with the block's skeleton.
    auto* mine = ResourceManager::Instance()->SpawnGbj(Monster::kMinePath, holder, true, 1);
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->childCount(), 1u);
    auto* shake = mine->GetChild(0);
    ASSERT_EQ(shake->childCount(), 1u);
    auto* anim = shake->GetChild(0)->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(anim && anim->valid());
    EXPECT_TRUE(AnimationsOf(anim).count("idle"));
}

TEST_F(MonsterKinds, EachKindStandsWithItsBar) {
    Monster* normal = At(104001, 4.0f);
    Monster* boss = At(104101, 5.0f, true);
    Monsters()->Spawn_Portal(ETeamType::Enemy, 5000, 10, -1);
    // The portal goes to the front of the list, and so does the mine block spawned further down.
    // Each is therefore read straight after its own spawn.
    Monster* portal = Monsters()->pMonsters().front();
    Monster* box = Monsters()->Spawn_MazeBox({static_cast<int32_t>(EItemType::Gold), 0, 300});
    Monsters()->Spawn_Mine(104901, 3, 800, 1000, {5, 0, 0.2f}, true);
    Monster* mine = Monsters()->pMonsters().front();
    ASSERT_TRUE(normal && boss && portal && box && mine);
    EXPECT_TRUE(portal->IsPortal());
    EXPECT_TRUE(box->IsMazeBox());
    EXPECT_TRUE(mine->pIsMine());
    EXPECT_TRUE(boss->pIsBoss());

    // Stats from the row and the level; the portal's from its spawn.
    EXPECT_EQ(normal->pStatus()->_hp, 60);
    // The portal's HP and defence are the 5000 and 10 passed to its spawn. The box has a single
    // point of HP, and the mine block starts with 800 of its 1000.
    EXPECT_EQ(portal->pStatus()->pHpMax_Cal(), 5000);
    EXPECT_EQ(portal->pStatus()->pDef_Cal(), 10);
    EXPECT_EQ(box->pStatus()->pHpMax_Cal(), 1);
    EXPECT_EQ(mine->pStatus()->_hp, 800);
    EXPECT_FLOAT_EQ(normal->pBody(), 0.5f);
    EXPECT_FLOAT_EQ(boss->pBody(), 0.9f);

    // Bars: a boss with an active skill shows its cool-down; a plain monster shows
    // nothing until its HP first changes; the mine block has none.
    ASSERT_NE(normal->pMonsterInfo(), nullptr);
    ASSERT_NE(boss->pMonsterInfo(), nullptr);
    EXPECT_EQ(mine->pMonsterInfo(), nullptr);
    // A plain monster's bar is hidden by its alpha and not by switching the object off. The boss
    // has an active skill to show, so its bar is visible from the start.
    EXPECT_FLOAT_EQ(normal->pMonsterInfo()->_sprHp->color().a, 0.0f);
    EXPECT_FALSE(normal->pMonsterInfo()->_gbjCoolTime->activeSelf());
    EXPECT_FLOAT_EQ(boss->pMonsterInfo()->_sprHp->color().a, 1.0f);
    EXPECT_TRUE(boss->pMonsterInfo()->_gbjCoolTime->activeSelf());
    const engine::Vec3 portalBar = portal->pMonsterInfo()->gameObject()->localPosition();
    EXPECT_NEAR(portalBar.x, 0.088f, 1e-5);
    EXPECT_NEAR(portalBar.y, 0.8f, 1e-5);
    EXPECT_NEAR(box->pMonsterInfo()->gameObject()->localPosition().y, 0.47f, 1e-5);
    // The sprites hang from the bar's inner container: a small offset of each monster's own,
    // none for a portal or a maze box.
    auto container = [](Monster* m) { return m->pMonsterInfo()->_containerTrans->localPosition(); };
    const engine::Vec3 a = container(normal), b = container(boss);
    // The offsets may agree in one direction, so it is enough that either x or y differs.
    EXPECT_TRUE(a.x != b.x || a.y != b.y);
    for (const engine::Vec3 o : {a, b}) {
        EXPECT_LE(std::abs(o.x), 0.03f);
        EXPECT_LE(std::abs(o.y), 0.05f);
    }
    for (Monster* m : {portal, box}) {
        const engine::Vec3 o = container(m);
        EXPECT_TRUE(o.x == 0 && o.y == 0 && o.z == 0);
        MonsterInfo* info = m->pMonsterInfo();
        // All four sprites must hang from the container itself, because an offset given to it has
        // to move them as one.
        for (const engine::SpriteRenderer* s : {info->_sprBack.Get(), info->_sprHp.Get(),
                                                info->_sprCoolTimeBack.Get(), info->_sprCoolTime.Get()})
            EXPECT_TRUE(s && s->gameObject()->parent() == info->_containerTrans.Get());
    }

    // The mine block's pivot shows the HP left: 0.8 of the way from -0.3 to 0.77.
    ASSERT_NE(mine->pTransMinePivot(), nullptr);
    // 800 of 1000 HP is a share of 0.8, and the way from -0.3 to 0.77 is 1.07 long, so the pivot
    // stands at -0.3 + 0.856 = 0.556.
    EXPECT_NEAR(mine->pTransMinePivot()->localPosition().y, -0.3f + 0.8f * 1.07f, 1e-4);

    RunFor(0.1f);
    normal->Damage(10);
    // The fill moves to its new share over some frames. After half a second it must have arrived
    // at 50 / 60, about 0.833 of the full width.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(normal->pMonsterInfo()->_sprHp->color().a, 1.0f) << "shown once hurt";
    EXPECT_NEAR(normal->pMonsterInfo()->pHpPercent(), 50.0f / 60.0f, 1e-4);
    EXPECT_NEAR(normal->pMonsterInfo()->_sprHp->gameObject()->localScale().x, 50.0f / 60.0f, 1e-4);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

// A dead monster's bar stops following and filling once hidden; the pool hands it out
// again, and it must come back whole at its new monster, while the death still gave it
// the draw order the next change counts on.
TEST_F(MonsterKinds, ABarHiddenAtADeathComesBackWholeAtTheNextMonster) {
    struct Case {
        int32_t key;
        bool showsCoolTime;
    };
    // The first key has no active skill, so its bar starts invisible; the second has one and shows
    // the cool-down. At is called without the boss flag here, so the difference comes from the key
    // alone.
    for (const Case& c : {Case{104001, false}, Case{104101, true}}) {
        SCOPED_TRACE(c.key);
        // Every bar of the pool goes through a death half-way down its fill.
        std::vector<Monster*> dead;
        // Twelve monsters, 0.3 apart from 2.0 to 5.3, hold twelve bars at the same time, so the
        // bar handed out later is one that has been through a death.
        for (int i = 0; i < 12; ++i) dead.push_back(At(c.key, 2.0f + 0.3f * static_cast<float>(i)));
        for (Monster* m : dead) ASSERT_NE(m, nullptr);
        for (Monster* m : dead) m->Damage(m->pStatus()->_hp / 2);
        // Long enough for the fill to start moving and too short for it to arrive, so each death
        // catches its bar in between.
        RunFor(0.1f);
        for (Monster* m : dead) {
            // The counter is shared by all bars and moves on by 2 at a change of HP, so it is read
            // directly before the death. Starting from 10 it must end at 12, with the HP sprite
            // drawn at 11.
            const int32_t before = MonsterInfo::_lastSortingOrder;
            MonsterInfo* info = m->pMonsterInfo();
            m->DoDie();
            RunFor(1.0f / 60.0f);
            EXPECT_FALSE(info->gameObject()->activeSelf());
            EXPECT_EQ(MonsterInfo::_lastSortingOrder, before + 2) << "the death is a change of HP";
            EXPECT_EQ(info->_sprHp->sortingOrder(), before + 1);
            // Whatever else moves a pooled bar or its fill, the next monster's bar shows its own.
            info->gameObject()->SetLocalPosition({9, 9, 0});
            info->_sprCoolTime->SetClip(0.3f);
        }
        // At most 600 frames, ten seconds, for the bodies to leave. The bound turns a monster that
        // stays into a failed check instead of an endless loop.
        for (int i = 0; i < 600 && Monsters()->pMonsters().size() > 0; ++i) RunFor(1.0f / 60.0f);
        ASSERT_TRUE(Monsters()->pMonsters().empty());

        Monster* next = At(c.key, 6.0f);
        ASSERT_NE(next, nullptr);
        RunFor(0.2f);
        MonsterInfo* info = next->pMonsterInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->gameObject()->activeInHierarchy());
        // The last owner of the bar died at half its HP with the fill still moving. The new
        // monster is unhurt, so its fill must be at full width and in its home position at once,
        // without easing up from the old share.
        EXPECT_FLOAT_EQ(info->pHpPercent(), 1.0f);
        EXPECT_FLOAT_EQ(info->_sprHp->gameObject()->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(info->_sprHp->gameObject()->localPosition().x, 0.0f);
        // The bar was left at (9, 9) above, so it can only match the top bone if its place was
        // written again for the new monster.
        const engine::Vec3 top = next->GetBonePos(Table_Enums::ECharBoneType::Top);
        const engine::Vec3 at = info->gameObject()->localPosition();
        EXPECT_FLOAT_EQ(at.x, top.x);
        EXPECT_FLOAT_EQ(at.y, top.y);
        EXPECT_EQ(info->_gbjCoolTime->activeSelf(), c.showsCoolTime);
        EXPECT_FLOAT_EQ(info->_sprCoolTime->clip(), info->pCoolTimeClip());
        // Whatever the death left on them, all four sprites take their colour anew.
        for (const engine::SpriteRenderer* s : {info->_sprBack.Get(), info->_sprHp.Get(),
                                                info->_sprCoolTimeBack.Get(), info->_sprCoolTime.Get()}) {
            ASSERT_NE(s, nullptr);
            const engine::Color colour = s->color();
            EXPECT_FLOAT_EQ(colour.r, 1.0f);
            EXPECT_FLOAT_EQ(colour.g, 1.0f);
            EXPECT_FLOAT_EQ(colour.b, 1.0f);
            // An unhurt plain monster's bar must be invisible again, although the death had made
            // it visible. One with a cool-down to show is opaque from the start.
            EXPECT_FLOAT_EQ(colour.a, c.showsCoolTime ? 1.0f : 0.0f);
        }
        next->DoDie();
        // The second key starts on an empty lane, with no monster of the first pass still holding
        // a bar.
        for (int i = 0; i < 600 && Monsters()->pMonsters().size() > 0; ++i) RunFor(1.0f / 60.0f);
    }
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

// A bar writes its place and its cool-down only when they change: whatever moves the
// monster's top bone, its HP or its cool-down shows on the bar in the same frame.
TEST_F(MonsterKinds, ABarFollowsItsMonsterThroughEveryChange) {
    Monster* boss = At(104101, 4.0f, true);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->pActiveSkill(), nullptr);
    RunFor(0.2f);
    MonsterInfo* info = boss->pMonsterInfo();
    ASSERT_NE(info, nullptr);
    engine::SkeletonAnimation* animator = boss->pAnimator();
    ASSERT_TRUE(animator && animator->valid());
    // The bone is taken from the live skeleton, so a case below can move it without the monster or
    // its bar being told.
    engine::Bone* top = animator->skeleton().FindBone("top");
    ASSERT_NE(top, nullptr);
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The cases build on each other and their order matters: the bone stays moved while the boss
    // is mirrored back, and healing only makes the fill rise because the boss was hurt before it.
    const Case cases[] = {
        {"nothing", [] {}},
        {"mirrored", [&] { boss->SetDirection(1); }},
        {"its top bone moved", [&] { top->SetPosition(top->x() + 0.25f, top->y() - 0.1f); }},
        {"mirrored back", [&] { boss->SetDirection(-1); }},
        {"hurt", [&] { boss->Damage(boss->pStatus()->_hp / 3); }},
        {"healed", [&] { boss->pStatus()->_hp = boss->pStatus()->pHpMax_Cal(); }},
        {"its cool-down restarted", [&] { boss->pActiveSkillRemainTime(boss->pTableInfo()->_cooltime); }},
        {"its cool-down over", [&] { boss->pActiveSkillRemainTime(0); }},
    };
    for (const Case& c : cases) {
        c.apply();
        // The first frame shows that a change arrives at once. The other nineteen, a third of a
        // second in all, cover the fill on its way and the cool-down as it runs.
        for (int frame = 0; frame < 20; ++frame) {
            RunFor(1.0f / 60.0f);
            // The wanted place is worked out from the animator each frame, not taken from the bar.
            // The comparison is exact, because the bar has to copy the position and may not ease
            // towards it.
            const engine::Vec3 want = Character::GetBonePos(animator, Table_Enums::ECharBoneType::Top);
            const engine::Vec3 at = info->gameObject()->localPosition();
            ASSERT_EQ(at.x, want.x) << c.change << ", frame " << frame;
            ASSERT_EQ(at.y, want.y) << c.change << ", frame " << frame;
            // The expected clip is computed from the time left in this very frame, so a bar that
            // wrote its cool-down a frame late would fail.
            const float clip =
                MonsterInfo::ClipOf(boss->pActiveSkillRemainTime(), boss->pTableInfo()->_cooltime);
            ASSERT_FLOAT_EQ(info->_sprCoolTime->clip(), clip) << c.change << ", frame " << frame;
            ASSERT_FLOAT_EQ(info->_sprHp->gameObject()->localScale().x, info->pHpPercent())
                << c.change << ", frame " << frame;
        }
    }
    // Two more cases of 20 frames follow the healing, so the fill has had a full second to climb
    // back.
    EXPECT_FLOAT_EQ(info->pHpPercent(), 1.0f) << "the fill has come back up";
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

TEST_F(MonsterKinds, HpAtExactlyZeroStandsAndTheNextPointKills) {
    Monster* m = At(104001, 4.0f);
    ASSERT_NE(m, nullptr);
    // Takes exactly the 60 HP the monster has. Death needs damage beyond zero, so it stands at 0
    // until the next point, and its HP is then held at 0 and does not become -1.
    m->Damage(60);
    EXPECT_EQ(m->pStatus()->_hp, 0);
    EXPECT_FALSE(m->IsDied());
    m->Damage(1);
    EXPECT_TRUE(m->IsDied());
    EXPECT_EQ(m->pStatus()->_hp, 0);
    m->DoDie();  // already dead: nothing changes
    EXPECT_EQ(m->GetCurrentStateID(), EMonsterState::Die);

    Monster* guarded = At(104001, 4.5f);
    // The flag turns the whole blow away: 1000 against 60 HP changes nothing, and it does not
    // merely prevent the death.
    guarded->pIsNoDamage(true);
    guarded->Damage(1000);
    EXPECT_EQ(guarded->pStatus()->_hp, 60);
    EXPECT_FALSE(guarded->IsDied());
}

TEST_F(MonsterKinds, TheMineBlockSinksAsItLosesHp) {
    Monsters()->Spawn_Mine(104901, 0, 1000, 1000, {5, 0, 0.2f}, true);
    Monster* mine = Monsters()->pMonsters().front();
    // A full block has its pivot at the upper end, 0.77. Losing all 1000 HP brings it to the lower
    // end, -0.3, and as its HP is then exactly 0 the block is still alive.
    EXPECT_NEAR(mine->pTransMinePivot()->localPosition().y, 0.77f, 1e-5);
    mine->Damage(1000);
    RunFor(0.2f);
    EXPECT_NEAR(mine->pTransMinePivot()->localPosition().y, -0.3f, 1e-4);
    EXPECT_FALSE(mine->IsDied());
}

TEST_F(MonsterKinds, ControlEffectsPassOverPortalsAndBoxes) {
    Monsters()->Spawn_Portal(ETeamType::Enemy, 100, 0, -1);
    Monster* portal = Monsters()->pMonsters().front();
    Monster* box = Monsters()->Spawn_MazeBox({static_cast<int32_t>(EItemType::Gold), 0, 1});
    Monster* normal = At(104001, 4.0f);
    for (Monster* m : {portal, box}) {
        m->ControlCC();
        // No frame has run since the spawns, so all three are still arriving. Staying in Enter
        // shows that the call did nothing here, while the same call takes the normal monster out
        // of its arrival.
        EXPECT_EQ(m->GetCurrentStateID(), EMonsterState::Enter);
    }
    normal->ControlCC();  // no control buff on it: straight back to Idle
    EXPECT_EQ(normal->GetCurrentStateID(), EMonsterState::Idle);
}

TEST_F(MonsterKinds, AKeyWithoutAnEnemyRowLeavesAtOnce) {
    // The failed spawn gives null and an error in the log. Nothing may stay behind in the
    // manager's list or the lane's, or a wave would wait for a monster that cannot die.
    EXPECT_EQ(Monsters()->Spawn(104777, 0, false, 0), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_104_enemy not found(key = 104777)"));
    EXPECT_TRUE(Monsters()->pMonsters().empty());
    EXPECT_TRUE(Monsters()->IsAllDie());
    EXPECT_TRUE(MakeLane()->pMonsters().empty());
}

// ClipOf is static and needs no world, hence a plain TEST. 6 of 12 s gives 0.5; -1 and 20 are held
// to 0 and 1. A cool-down of 0 or -3 gives 0, so there is no division by it.
TEST(MonsterBar, TheCoolDownShareIsGuardedAndHeldToItsRange) {
    struct Case {
        double remain;
        int32_t coolTime;
        float clip;
    } const cases[] = {{6, 12, 0.5f}, {-1, 12, 0}, {20, 12, 1}, {5, 0, 0}, {5, -3, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MonsterInfo::ClipOf(c.remain, c.coolTime), c.clip);
}

}  // namespace
}  // namespace monster_test
