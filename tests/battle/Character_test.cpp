/*
 * Exercises one monster's animations, bone offsets, regeneration, debuff icons, effects, shadow
 * and texts against a small skeleton written in the source. The fixture registers in-memory
 * templates, spawns the visual from one of them and hands it and its animator to the monster. Each
 * test then changes the monster, lets frames pass, calls its ticks by hand where they matter, and
 * reads the outcome from the scene, the log or the monster itself.
 */
#include <cmath>
#include <functional>
#include <string>

#include "BattleFixture.h"
#include "battle/InGameTextManager.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "fixtures/BuiltTableFiles.h"

namespace {

namespace res = engine::resources;
using Table_Enums::ECharBoneType;

// These offsets feed the numbers expected further down: top at (0.1, 0.7) and head_top at (0.05,
// 0.6), both under a root at the origin. Moving a bone means changing those numbers too. No bone
// answers to Shot, and a zero-offset check relies on that.
constexpr const char* kSkeleton = R"({
  "skeleton": "Fighter",
  "bones": [
    {"name": "root"},
    {"name": "top", "parent": "root", "x": 0.1, "y": 0.7},
    {"name": "head_top", "parent": "root", "x": 0.05, "y": 0.6}
  ],
  "slots": [],
  "animations": [
    {"name": "idle", "duration": 1.0}, {"name": "walk", "duration": 0.8}, {"name": "down", "duration": 0.5},
    {"name": "freeze", "duration": 0.5}, {"name": "skill31", "duration": 0.6}, {"name": "skill_1", "duration": 1.2}
  ]
})";

class BattleCharacter : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        res::RegisterTemplate("Objects/Test/Fighter", [](engine::SceneObject& root) {
            auto data = engine::SkeletonData::FromManifest(kSkeleton);
            root.AddComponent<engine::SkeletonAnimation>(*data);
            engine::SceneObject::Create("Body", &root)->AddComponent<engine::SpriteRenderer>();
        });
        res::RegisterTemplate("Objects/Test/Icon",
                              [](engine::SceneObject& root) { root.AddComponent<engine::SpriteRenderer>(); });
        res::RegisterTemplate("Effects/Test/Hit", [](engine::SceneObject&) {});
        MakeLane();
        monster = MonsterAt(2.0f, 0.2f);
        auto* visual =
            ResourceManager::Instance()->SpawnGbj("Objects/Test/Fighter", monster->gameObject(), true);
        // The visual and its animator are handed over separately, so a test can take the animator
        // away with pAnimator(nullptr) and keep the visual.
        monster->pGbjResource(visual);
        monster->pAnimator(visual->GetComponent<engine::SkeletonAnimation>());
    }
    void TearDown() override {
        // Each path registered in SetUp is taken out here, before the base world goes. A new
        // template needs its path in this list as well.
        for (const char* path : {"Objects/Test/Fighter", "Objects/Test/Icon", "Effects/Test/Hit"})
            res::UnregisterTemplate(path);
        BattleWorld::TearDown();
    }
    // Reads track 0 of the animator itself, not the type the monster remembers, so the two can be
    // checked separately. An empty track gives an empty string.
    std::string Playing() const {
        auto entry = monster->pAnimator()->state().GetCurrent(0);
        return entry ? entry->animation().name : "";
    }

    Monster* monster = nullptr;
};

// PlayAnim returns the new track entry when it starts something and null when it does not.
// Unforced, a request for the type already current is ignored; forced, it starts again from time
// 0.
TEST_F(BattleCharacter, AnimationsPlayOncePerRequestUnlessForced) {
    struct Case {
        ECharacterAnimType type;
        const char* name;
        bool loop;
    };
    // Most types map to a fixed name, such as Die to down and Run to skill31; Skill plays the name
    // the caller passes, which the other types ignore.
    const Case cases[] = {
        {ECharacterAnimType::Idle, "idle", true},   {ECharacterAnimType::Walk, "walk", true},
        {ECharacterAnimType::Die, "down", false},   {ECharacterAnimType::Freeze, "freeze", false},
        {ECharacterAnimType::Run, "skill31", true}, {ECharacterAnimType::Skill, "skill_1", false}};
    for (const auto& c : cases) {
        auto entry = monster->PlayAnim(c.type, true, "skill_1");
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(Playing(), c.name);
        EXPECT_EQ(entry->loop(), c.loop) << c.name;
        EXPECT_EQ(monster->pCurAnimType(), c.type);
    }
    // The loop ended on Skill, so this unforced request does change the animation. The frames
    // after it move the track time off 0; otherwise a restart would look the same as an ignored
    // request.
    monster->PlayAnim(ECharacterAnimType::Walk, false);
    driver.RunFrames(3);
    const float played = monster->pAnimator()->state().GetCurrent(0)->trackTime();
    EXPECT_EQ(monster->PlayAnim(ECharacterAnimType::Walk, false), nullptr);
    EXPECT_FLOAT_EQ(monster->pAnimator()->state().GetCurrent(0)->trackTime(), played);
    auto restarted = monster->PlayAnim(ECharacterAnimType::Walk, true);
    ASSERT_NE(restarted, nullptr);
    EXPECT_FLOAT_EQ(restarted->trackTime(), 0);
    // None plays nothing; without an animator nothing plays either.
    EXPECT_EQ(monster->PlayAnim(ECharacterAnimType::None, true), nullptr);
    monster->pAnimator(nullptr);
    EXPECT_EQ(monster->PlayAnim(ECharacterAnimType::Idle, true), nullptr);
    // The type was Walk before the last call, so Idle shows that a request is recorded even when
    // no animator can play it.
    EXPECT_EQ(monster->pCurAnimType(), ECharacterAnimType::Idle);
}

TEST_F(BattleCharacter, BoneOffsetsFollowTheMirroredSkeleton) {
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Top).x, 0.1f);
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Top).y, 0.7f);
    monster->SetDirection(-1);
    EXPECT_EQ(monster->pDirection(), -1);
    EXPECT_FLOAT_EQ(monster->pAnimator()->skeleton().scaleX(), -1);
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Top).x, -0.1f);
    // No bone, no such bone type, no animator: the zero offset.
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Shot).y, 0);
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::None).y, 0);
    monster->pAnimator(nullptr);
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Top).y, 0);
    monster->SetDirection(1);  // nothing to mirror
    EXPECT_EQ(monster->pDirection(), 1);
}

// Bone positions are kept between reads: every change of the skeleton, of its data or of
// the animator must show in the next read, as a fresh look-up by name sees it.
TEST_F(BattleCharacter, BoneReadsFollowEveryChangeOfTheSkeleton) {
    // Differs from the fixture's skeleton where it counts: top sits at (-0.3, 1.4) and head_top is
    // absent, so an offset left over from the old data would show in either read.
    constexpr const char* kOther = R"({
      "skeleton": "Other",
      "bones": [{"name": "root"}, {"name": "top", "parent": "root", "x": -0.3, "y": 1.4}],
      "slots": [], "animations": [{"name": "idle", "duration": 1.0}]
    })";
    auto other = engine::SkeletonData::FromManifest(kOther);
    ASSERT_TRUE(other);
    auto* spare = engine::SceneObject::Create("Spare")->AddComponent<engine::SkeletonAnimation>(*other);
    engine::SkeletonAnimation* own = monster->pAnimator();
    // Looks the bone up anew at each use, because Initialize rebuilds the skeleton and a pointer
    // taken earlier could belong to the old one.
    auto bone = [](engine::SkeletonAnimation* a, const char* name) { return a->skeleton().FindBone(name); };
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The order counts, as each case starts from the state the previous one left. The pose changes
    // act on the first data and are undone by the setup pose before the data is swapped.
    const Case cases[] = {
        {"mirrored", [&] { monster->SetDirection(-1); }},
        {"mirrored to the same side again", [&] { monster->SetDirection(-1); }},
        {"the top bone moved", [&] { bone(own, "top")->SetPosition(0.2f, 0.9f); }},
        {"the root turned", [&] { bone(own, "root")->SetRotation(90); }},
        {"the root scaled", [&] { bone(own, "root")->SetScale(2, 0.5f); }},
        {"stretched upwards", [&] { own->skeleton().SetScaleY(3); }},
        {"back to the setup pose", [&] { own->skeleton().SetToSetupPose(); }},
        {"rebuilt from other data", [&] { own->Initialize(*other); }},
        {"mirrored on the other data", [&] { monster->SetDirection(1); }},
        {"mirrored back on it", [&] { monster->SetDirection(-1); }},
        {"rebuilt from the same data", [&] { own->Initialize(*other); }},
        {"another animator", [&] { monster->pAnimator(spare); }},
        {"the first animator again", [&] { monster->pAnimator(own); }},
    };
    for (const Case& c : cases) {
        // These reads fill whatever the monster keeps, so a change that went unnoticed would give
        // the old offset in the reads after it.
        for (auto type : {ECharBoneType::Top, ECharBoneType::Head_Top}) (void)monster->GetBonePos(type);
        c.apply();
        for (auto type : {ECharBoneType::Top, ECharBoneType::Head_Top}) {
            const engine::Vec3 kept = monster->GetBonePos(type);
            const engine::Vec3 fresh = Character::GetBonePos(monster->pAnimator(), type);
            EXPECT_EQ(kept.x, fresh.x) << c.change << ", bone " << Character::BoneName(type);
            EXPECT_EQ(kept.y, fresh.y) << c.change << ", bone " << Character::BoneName(type);
        }
    }
    // The other data has no head_top: the zero offset, and its own top.
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Head_Top).y, 0);
    // The first animator is back but still on the other data, hence 1.4 and not 0.7; mirroring
    // touches only x.
    EXPECT_FLOAT_EQ(monster->GetBonePos(ECharBoneType::Top).y, 1.4f);
}

// At 0.5 HP a second, 1.9 seconds gather 0.95 and add nothing; 0.2 more make 1.05, which gives one
// point and carries 0.05 onwards.
TEST_F(BattleCharacter, RegenerationCarriesFractionsAndStopsAtTheMax) {
    Status* s = monster->pStatus();
    // Steps frame and tick together at 60 a second. Adding 0.5 before the cast rounds to the
    // nearest frame, so 1.9 seconds are 114 frames.
    auto run = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
            driver.RunFrame(1.0f / 60);
            monster->Tick();  // the managers tick their characters; here the test does
        }
    };
    s->_hpMax = 100;
    s->_hp = 90;
    s->pHpRegen(0.5f);
    run(1.9);
    EXPECT_EQ(s->_hp, 90);
    run(0.2);
    EXPECT_EQ(s->_hp, 91);
    run(2.0);
    EXPECT_EQ(s->_hp, 92);
    // At full HP regeneration stops and its carry is dropped: one short again, a second
    // is not enough.
    s->_hp = 100;
    // If the carry kept growing at full HP, these 1.5 seconds would add 0.75, and the 0.5 of the
    // following second would then restore the missing point.
    run(1.5);
    s->_hp = 99;
    run(1.0);
    EXPECT_EQ(s->_hp, 99);

    s->_mpMax = 10;
    s->_mp = 9;
    s->pMpRegen(3);
    run(1.0);
    EXPECT_EQ(s->_mp, 10);
    run(1.0);
    EXPECT_EQ(s->_mp, 10);
    s->_mp = 0;
    monster->pIsPauseRegen(true);
    run(1.0);
    EXPECT_EQ(s->_mp, 0);
    // The attack countdown runs on scaled time also while regeneration is paused.
    monster->pAttRemainTime(2);
    engine::Time::SetTimeScale(2);
    driver.RunFrame(0.25f);
    monster->Tick();
    EXPECT_FLOAT_EQ(monster->pAttRemainTime(), 1.5f);
}

// Rows hold two icons, 0.1 to either side of the bone's x, and each row stands 0.1 above the last.
// The second icon therefore moves the first from x 0.1 to 0.0, and the third stands alone at x
// 0.1, height 0.9, until the fourth pushes it left.
TEST_F(BattleCharacter, DebuffIconsStandInPairsWithALoneTopIconCentred) {
    auto* marks = monster->pDebuffMarks();
    const float x = 0.1f, y = 0.8f;  // top bone + 0.1
    auto at = [](engine::SceneObject* icon) { return icon->localPosition(); };
    auto* a = marks->Add("Objects/Test/Icon");
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(at(a).x, x, 1e-5);
    auto* b = marks->Add("Objects/Test/Icon");
    auto* c = marks->Add("Objects/Test/Icon");
    EXPECT_NEAR(at(a).x, x - 0.1f, 1e-5);
    EXPECT_NEAR(at(b).x, x + 0.1f, 1e-5);
    EXPECT_NEAR(at(b).y, y, 1e-5);
    EXPECT_NEAR(at(c).x, x, 1e-5);
    EXPECT_NEAR(at(c).y, y + 0.1f, 1e-5);
    auto* d = marks->Add("Objects/Test/Icon");
    EXPECT_NEAR(at(c).x, x - 0.1f, 1e-5);
    EXPECT_NEAR(at(d).x, x + 0.1f, 1e-5);
    EXPECT_NEAR(at(d).y, y + 0.1f, 1e-5);
    EXPECT_EQ(a->GetComponent<engine::SpriteRenderer>()->sortingLayerID(), SortingLayers::_debuffMark);
    // Removing one leaves the others where they stand.
    marks->Remove(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_NEAR(at(c).x, x - 0.1f, 1e-5);
    EXPECT_EQ(marks->icons().size(), 3u);
    EXPECT_EQ(marks->Add("Objects/Test/Missing"), nullptr);
    marks->Clear();
    EXPECT_TRUE(marks->icons().empty());
    EXPECT_FALSE(a->activeSelf());
}

// The last argument chooses between an effect left on the lane and one that follows. Only the
// follower is kept in localEffects, and its new position shows after LateTick, which is why the
// test calls that after moving the monster.
TEST_F(BattleCharacter, EffectsStayWhereShownOrFollowAndGoAtDespawn) {
    auto* left = monster->ShowEffect("Test/Hit", ECharBoneType::Top, false);
    auto* follow = monster->ShowEffect("Test/Hit", ECharBoneType::None, true);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(left->parent(), MakeLane()->gameObject());
    EXPECT_NEAR(left->position().x, 2.1f, 1e-5);
    EXPECT_NEAR(left->position().y, 0.2f + 0.7f, 1e-5);
    monster->pPos({3.0f, 0, 0.2f});
    monster->LateTick();
    EXPECT_NEAR(left->position().x, 2.1f, 1e-5);
    EXPECT_NEAR(follow->position().x, 3.0f, 1e-5);
    EXPECT_EQ(monster->localEffects().size(), 1u);
    EXPECT_EQ(monster->ShowEffect("", ECharBoneType::Top, false), nullptr);
    EXPECT_EQ(monster->ShowEffect("Test/Nope", ECharBoneType::Top, false), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "NoEffect Effects/Test/Nope"));

    // A follower switched off elsewhere leaves the list at the next tick.
    auto* gone = monster->ShowEffect("Test/Hit", ECharBoneType::None, true);
    gone->SetActive(false);
    monster->Tick();
    EXPECT_EQ(monster->localEffects().size(), 1u);

    // Fetched before Despawn, which clears the monster's pointer while the object itself stays
    // active for a while.
    engine::SceneObject* visual = monster->pGbjResource();
    monster->Despawn();
    EXPECT_FALSE(follow->activeSelf());
    EXPECT_TRUE(monster->localEffects().empty());
    EXPECT_EQ(monster->pGbjResource(), nullptr);
    EXPECT_EQ(monster->pCurAnimType(), ECharacterAnimType::None);
    // The visual goes back to the pool a second later, so a death animation can finish.
    EXPECT_TRUE(visual->activeSelf());
    driver.RunFor(1.1, 0.1f);
    EXPECT_FALSE(visual->activeSelf());
}

// Unlike the visual, the shadow is switched off within Despawn, with no delay. Its object is
// fetched beforehand because pShadow() is null afterwards.
TEST_F(BattleCharacter, TheShadowComesFromTheCommonObjects) {
    monster->LoadShadow("Shadow", {0.0f, -0.05f, 0});
    ASSERT_NE(monster->pShadow(), nullptr);
    EXPECT_FLOAT_EQ(monster->pShadow()->color().a, 0.6f);
    EXPECT_EQ(monster->pShadow()->sortingLayerID(), SortingLayers::_shadow);
    EXPECT_NE(monster->pShadow()->sprite(), nullptr);
    engine::SceneObject* shadow = monster->pShadow()->gameObject();
    EXPECT_FLOAT_EQ(shadow->localPosition().y, -0.05f);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, ""));
    monster->Despawn();
    EXPECT_FALSE(shadow->activeSelf());  // at once
    EXPECT_EQ(monster->pShadow(), nullptr);
}

TEST_F(BattleCharacter, TheBundledMonstersShadowPathLoads) {
    testing_support::LoadBuiltTable<_104_enemy_Loader>();
    // Loads the rows' shadows one after another on the same monster, with no despawn between them;
    // rows without a path are skipped.
    for (const auto* row : _104_enemy::_list()) {
        if (row->_shadow.empty()) continue;
        monster->LoadShadow(std::string(row->_shadow), {0, 0, 0});
        EXPECT_NE(monster->pShadow(), nullptr) << row->_key << " " << std::string(row->_shadow);
    }
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, ""));
}

TEST_F(BattleCharacter, SortingShakeAndTexts) {
    monster->SetSortingOrder(4);
    auto* body = monster->pGbjResource()->Find("Body")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(body->sortingLayerID(), SortingLayers::_character);
    EXPECT_EQ(body->sortingOrder(), 4);
    EXPECT_EQ(monster->pSortingOrder(), 4);

    // The shake moves the visual's local x and leaves y alone. It must end at exactly 0, or
    // repeated shakes would push the visual off its monster.
    monster->Shake();
    driver.RunFrames(3);
    EXPECT_NE(monster->pGbjResource()->localPosition().x, 0.0f);
    EXPECT_EQ(monster->pGbjResource()->localPosition().y, 0.0f);
    driver.RunFor(0.3, 0.05f);
    EXPECT_EQ(monster->pGbjResource()->localPosition().x, 0.0f);

    // ShowText is not given a manager and has to find this one, so it is created first.
    auto* texts = engine::SceneObject::Create("Texts")->AddComponent<InGameTextManager>();
    monster->ShowText(IngameText::EType::Enemy, 120, ECharBoneType::Head_Top);
    IngameText* shown = nullptr;
    for (auto* t : texts->Texts(IngameText::EType::Enemy))
        if (t->pGbj()->activeSelf()) shown = t;
    ASSERT_NE(shown, nullptr);
    // Expected at 2.0 plus head_top's 0.05 in x, and at 0.2 + 0.6 + 0.2 = 1.0 in height. The
    // tolerance leaves room for a shift of up to 0.05 on each axis.
    EXPECT_NEAR(shown->pGbj()->position().x, 2.0f + 0.05f, 0.051f);
    EXPECT_NEAR(shown->pGbj()->position().y, 0.2f + 0.6f + 0.2f, 0.051f);
}

}  // namespace
