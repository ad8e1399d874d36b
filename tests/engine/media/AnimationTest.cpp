/*
 * Drives skeletal and clip animation through simulated frames and compares clocks, events and
 * poses with values worked out by hand. A test builds an object with a SkeletonAnimation or
 * Animator, starts an animation on it, then lets the driver advance time; handlers record what
 * fires during those frames. The game's time scale in Time is shared state, so loops that change
 * it put it back to 1 before their next round. Other tests cover ownership: entries, attachments
 * and skeleton data are checked after the object they came from is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/media/Animator.h"
#include "engine/media/Skeleton.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine;
using engine::frame::TestDriver;

class AnimationTest : public testing_support::CleanWorld {
protected:
    // Loads the sample skeleton that the expected numbers in these tests come from: its "attack"
    // runs 1 s with events at 0, 0.3 and 0.6 s, and its "walk" runs 0.8 s. A change to that asset
    // changes the expectations here. EXPECT_TRUE records a failed load but still returns the empty
    // pointer.
    std::shared_ptr<const SkeletonData> Dummy() {
        auto data = resources::Load<SkeletonData>("Spines/Samples/Dummy");
        EXPECT_TRUE(data);
        return data;
    }

    TestDriver driver;
};

// Each event of the manifest fires once, at its time divided by the time scale, however the frames fall.
TEST_F(AnimationTest, SkeletalEventsFireOnceEachAtTheirTimesUnderAnyTimeScale) {
    // One round of the test: how fast time runs, how long a frame is, and which of the two scales
    // carries the factor.
    struct Case {
        float scale;
        float delta;
        bool onEntry;  // the entry's time scale, or the game's
    };
    // The long frames are the hard cases. At scale 2 and delta 0.4 the first frame covers 0.8 s of
    // animation, so the three events fall into it together. At scale 0.5 and delta 5 a single
    // frame covers 2.5 s and runs past the end of the 1 s animation.
    const Case cases[] = {{1.0f, 1.0f / 60.0f, true}, {0.5f, 1.0f / 60.0f, true}, {2.0f, 1.0f / 60.0f, true},
                          {2.0f, 0.4f, true},         {0.5f, 5.0f, true},         {0.5f, 1.0f / 60.0f, false},
                          {2.0f, 1.0f / 60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " delta " << c.delta << " on entry " << c.onEntry);
        auto* anim = SceneObject::Create("Hero")->AddComponent<SkeletonAnimation>(Dummy());
        auto entry = anim->state().SetAnimation(0, "attack", false);
        ASSERT_TRUE(entry);
        if (c.onEntry)
            entry->SetTimeScale(c.scale);
        else
            Time::SetTimeScale(c.scale);
        // Event name with its int value, paired with the end time of the frame it fired in. The
        // int value tells the two "hit" events apart: "hit1" comes at 0.3 s and "hit0" at 0.6 s.
        std::vector<std::pair<std::string, double>> fired;
        double clock = 0.0;
        anim->state().SetEventHandler([&](TrackEntry& e, const EventData& ev) {
            EXPECT_EQ(&e, entry.get());
            fired.emplace_back(ev.name + std::to_string(ev.intValue), clock);
        });
        // Three seconds are enough for the slowest case: at scale 0.5 the animation needs 2 s to
        // finish. The clock is set before the frame runs because the handler reads it during that
        // frame.
        for (double t = 0.0; t < 3.0; t += c.delta) {
            clock = t + c.delta;  // the frame that ends at this time
            driver.RunFrame(c.delta);
        }
        // ASSERT rather than EXPECT, since the lines below index three elements.
        ASSERT_EQ(fired.size(), 3u);
        EXPECT_EQ(fired[0].first, "sound0");
        EXPECT_EQ(fired[1].first, "hit1");
        EXPECT_EQ(fired[2].first, "hit0");
        // Fired in the first frame that reaches the event's scaled time.
        const double times[] = {0.0, 0.3 / c.scale, 0.6 / c.scale};
        for (int i = 0; i < 3; ++i) {
            // An event may be late by less than one frame but never early. With scale 0.5 and 1/60
            // s frames, "hit1" is due at 0.3 / 0.5 = 0.6 s and must be seen before about 0.617 s.
            // The 1e-4 absorbs rounding from the summed float deltas.
            EXPECT_GE(fired[i].second + 1e-4, times[i]) << i;
            EXPECT_LT(fired[i].second, times[i] + c.delta + 1e-4) << i;
        }
        EXPECT_TRUE(entry->isComplete());
        // A non-looping entry holds at the end of its animation, even where the frames carried it
        // to 2.5 s or more.
        EXPECT_FLOAT_EQ(entry->animationTime(), 1.0f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(AnimationTest, LoopingTracksFireEveryLoopAndReplacedEntriesGoQuiet) {
    auto* anim = SceneObject::Create("Hero")->AddComponent<SkeletonAnimation>(Dummy());
    int hits = 0, sounds = 0;
    anim->state().SetEventHandler(
        [&](TrackEntry&, const EventData& e) { ++(e.name == "hit" ? hits : sounds); });
    auto entry = anim->state().SetAnimation(0, "attack", true);
    // Events crossed in earlier loops must not be lost in a long frame. Hits at 0.3 and 0.6 s give
    // 2 × 3 for the full loops plus the one at 3.3 s, so 7; the sound at 0 s fires at 0, 1, 2 and
    // 3 s, so 4.
    driver.RunFrame(3.5f);  // one frame across three and a half loops
    EXPECT_EQ(hits, 7);
    EXPECT_EQ(sounds, 4);
    EXPECT_NEAR(entry->animationTime(), 0.5f, 1e-4f);

    // A handler that switches animation ends the old entry's step at once.
    hits = sounds = 0;
    anim->state().SetEventHandler([&](TrackEntry&, const EventData& e) {
        ++(e.name == "hit" ? hits : sounds);
        anim->state().SetAnimation(0, "idle", true);
    });
    // The old entry goes from 3.5 s towards 4.5 s and would cross hits at 3.6 and 4.3 s. The
    // handler replaces it at the first one, so the second is never reported and the count stays at
    // 1.
    driver.RunFrame(1.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(entry->isActive());
    EXPECT_EQ(anim->state().GetCurrent(0)->animation().name, "idle");
    // A replaced entry that is still held keeps its last track time: further frames no longer
    // advance it.
    float before = entry->trackTime();
    driver.RunFrame(1.0f);
    EXPECT_EQ(entry->trackTime(), before);

    // An unknown animation name gives an empty entry and leaves the current one playing; a
    // negative track is refused as well.
    EXPECT_FALSE(anim->state().SetAnimation(0, "nope", false));
    EXPECT_EQ(anim->state().GetCurrent(0)->animation().name, "idle");
    EXPECT_FALSE(anim->state().SetAnimation(-1, "idle", false));

    // An entry nobody holds any more gives its room to the next: nothing of it carries over.
    anim->state().SetEventHandler(nullptr);
    {
        // The entry gets settings that differ from the defaults (looping, double speed, a handler
        // of its own) so that anything carried over would show in the next one. The inner scope
        // drops the test's hold on it.
        auto walked = anim->state().SetAnimation(0, "attack", true);
        walked->SetTimeScale(2.0f);
        walked->SetEventHandler([&](TrackEntry&, const EventData&) { ++hits; });
        driver.RunFrame(0.3f);
    }
    hits = 0;
    auto next = anim->state().SetAnimation(0, "attack", false);
    EXPECT_TRUE(next->isActive());
    EXPECT_FALSE(next->loop());
    EXPECT_EQ(next->timeScale(), 1.0f);
    EXPECT_EQ(next->trackTime(), 0.0f);
    // Three seconds pass both hits of the new "attack", so a leftover handler would have raised
    // the count.
    driver.RunFrame(3.0f);
    EXPECT_EQ(hits, 0) << "the last entry's own handler went with it";
}

TEST_F(AnimationTest, SkeletonsStopAtTimeScaleZeroAndFollowTheirOwnScale) {
    auto* anim = SceneObject::Create("Hero")->AddComponent<SkeletonAnimation>(Dummy());
    auto entry = anim->state().SetAnimation(0, "walk", true);
    Time::SetTimeScale(0.0f);
    // With the game's scale at 0 the entry must not move, whatever frames run.
    driver.RunFor(1.0, 0.1f);
    EXPECT_EQ(entry->trackTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    anim->SetTimeScale(0.5f);
    anim->state().SetTimeScale(2.0f);
    entry->SetTimeScale(1.5f);
    // The component, state and entry scales multiply: 1 s × 0.5 × 2 × 1.5 = 1.5 s of track time.
    // Track time is not wrapped, while animation time is: 1.5 − 0.8 = 0.7 s into the second loop
    // of "walk".
    driver.RunFor(1.0, 0.1f);
    EXPECT_NEAR(entry->trackTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(entry->animationTime(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(entry->animationEnd(), 0.8f);
}

TEST_F(AnimationTest, BonesFollowTheMirroredSkeletonAndTheObject) {
    auto* object = SceneObject::Create("Hero");
    object->SetLocalPosition({10.0f, 5.0f, 0.0f});
    auto* anim = object->AddComponent<SkeletonAnimation>(Dummy());
    Skeleton& skeleton = anim->skeleton();
    Bone* shot = skeleton.FindBone("shot");
    ASSERT_NE(shot, nullptr);
    // No frame runs anywhere in this test, so bone positions have to be right as soon as the
    // skeleton is built or changed.
    EXPECT_NEAR(shot->worldX(), 0.25f, 1e-5f);
    EXPECT_NEAR(shot->worldY(), 0.35f, 1e-5f);
    skeleton.SetScaleX(-1.0f);
    EXPECT_NEAR(shot->worldX(), -0.25f, 1e-5f);
    EXPECT_NEAR(shot->worldY(), 0.35f, 1e-5f);
    // The skeleton's own coordinates leave the object out; this call adds it: 10 − 0.25 = 9.75 and
    // 5 + 0.35 = 5.35. A bone name that does not exist gives an empty result.
    auto world = anim->BoneWorldPosition("shot");
    ASSERT_TRUE(world);
    EXPECT_NEAR(world->x, 9.75f, 1e-5f);
    EXPECT_NEAR(world->y, 5.35f, 1e-5f);
    EXPECT_FALSE(anim->BoneWorldPosition("tail"));

    // A rotated parent turns its children's offsets.
    skeleton.SetScaleX(1.0f);
    // "shot" sits at (0.2, 0.05) from "body_center", which is at (0.05, 0.3). A quarter turn makes
    // that offset (−0.05, 0.2), so the sums below are 0 and 0.5.
    skeleton.FindBone("body_center")->SetRotation(90.0f);
    EXPECT_NEAR(shot->worldX(), 0.05f - 0.05f, 1e-5f);
    EXPECT_NEAR(shot->worldY(), 0.3f + 0.2f, 1e-5f);

    skeleton.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(skeleton.color().a, 0.25f);
    // Returning to the setup pose undoes both the alpha and the bone rotation set above.
    skeleton.SetToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.alpha(), 1.0f);
    EXPECT_NEAR(shot->worldX(), 0.25f, 1e-5f);
}

// The skeleton lives inside its component: building it again replaces it whole, and a call
// without data leaves the one there.
TEST_F(AnimationTest, ASkeletonBuiltAgainStartsFromItsSetupPose) {
    auto* object = SceneObject::Create("Hero");
    // A component may exist without a skeleton. It then reports itself invalid, and bone lookups
    // give nothing instead of failing.
    auto* empty = object->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty->valid());
    EXPECT_FALSE(empty->BoneWorldPosition("shot"));
    EXPECT_FALSE(empty->Initialize(nullptr));
    EXPECT_FALSE(empty->valid());
    ASSERT_TRUE(empty->Initialize(Dummy()));
    ASSERT_TRUE(empty->valid());
    EXPECT_NEAR(empty->BoneWorldPosition("shot")->x, 0.25f, 1e-5f);

    auto* anim = object->AddComponent<SkeletonAnimation>(Dummy());
    // The mirroring marks this skeleton: −0.25 below shows that the refused call kept it, and
    // +0.25 that the second build replaced it.
    anim->skeleton().SetScaleX(-1.0f);
    EXPECT_FALSE(anim->Initialize(nullptr));
    ASSERT_TRUE(anim->valid());
    EXPECT_NEAR(anim->skeleton().FindBone("shot")->worldX(), -0.25f, 1e-5f);
    ASSERT_TRUE(anim->Initialize(Dummy()));
    // The bone is looked up again because pointers into the earlier skeleton do not survive
    // Initialize.
    Bone* shot = anim->skeleton().FindBone("shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(anim->skeleton().scaleX(), 1.0f);
    EXPECT_NEAR(shot->worldX(), 0.25f, 1e-5f);
    EXPECT_NEAR(shot->worldY(), 0.35f, 1e-5f);
    engine::DestroyImmediate(object);
}

// The state keeps its data for the entries it plays; an entry that someone still holds when
// the state lets go of it keeps its animation alive on its own, and nothing else outlives them.
TEST_F(AnimationTest, AnEntryHeldPastItsStateKeepsItsAnimation) {
    const char* manifest = R"({"skeleton": "Own", "bones": [{"name": "root"}], "animations": [
        {"name": "idle", "duration": 1.0},
        {"name": "attack", "duration": 0.5, "events": [{"name": "hit", "time": 0.25}]}]})";
    // The ways a state can let go of an entry. The last one destroys the object from inside the
    // entry's own event, while the state is still stepping it.
    enum class LetGo { Replaced, Cleared, Rebuilt, Destroyed, DestroyedByItsEvent };
    for (LetGo how :
         {LetGo::Replaced, LetGo::Cleared, LetGo::Rebuilt, LetGo::Destroyed, LetGo::DestroyedByItsEvent}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto made = SkeletonData::FromManifest(manifest);
        ASSERT_TRUE(made);
        std::shared_ptr<const SkeletonData> data = std::move(made).value();
        // The weak pointer watches the data without keeping it alive. Moving the shared pointer
        // into the component leaves the test with no share of its own, so expiry depends on the
        // component and its entries.
        const std::weak_ptr<const SkeletonData> watch = data;
        auto* object = SceneObject::Create("Hero");
        auto* anim = object->AddComponent<SkeletonAnimation>(std::move(data));
        auto held = anim->state().SetAnimation(0, "attack", false);
        ASSERT_TRUE(anim->state().SetAnimation(2, "idle", true));  // held by the state alone
        // Starting track 2 leaves the unused track below it empty.
        EXPECT_FALSE(anim->state().GetCurrent(1));
        driver.RunFrame(0.1f);
        EXPECT_NEAR(anim->state().GetCurrent(2)->trackTime(), 0.1f, 1e-5f);
        switch (how) {
            case LetGo::Replaced:
                anim->state().SetAnimation(0, "idle", true);
                break;
            case LetGo::Cleared:
                anim->state().ClearTrack(0);
                break;
            case LetGo::Rebuilt:
                anim->Initialize(Dummy());
                break;
            case LetGo::Destroyed:
                DestroyImmediate(object);
                break;
            case LetGo::DestroyedByItsEvent:
                anim->state().SetEventHandler(
                    [&](TrackEntry&, const EventData&) { DestroyImmediate(object); });
                // Moves the entry from 0.1 to 0.3 s, across the hit at 0.25 s. The full step
                // already counts when the handler runs, which is why track time is expected to be
                // 0.3 and not 0.25.
                driver.RunFrame(0.2f);
                break;
        }
        EXPECT_FALSE(held->isActive());
        // What the state let go of must live without it.
        if (how == LetGo::Replaced || how == LetGo::Cleared || how == LetGo::Rebuilt)
            DestroyImmediate(object);
        ASSERT_FALSE(watch.expired()) << "the held entry keeps its animation";
        EXPECT_EQ(held->animation().name, "attack");
        EXPECT_FLOAT_EQ(held->animationEnd(), 0.5f);
        EXPECT_NEAR(held->trackTime(), how == LetGo::DestroyedByItsEvent ? 0.3f : 0.1f, 1e-5f);
        // Releasing the last entry must free the data. The "idle" entry on track 2 would still
        // keep it alive had it not gone with its state.
        held.reset();
        EXPECT_TRUE(watch.expired()) << "and nothing else does";
    }
}

TEST_F(AnimationTest, AttachmentsAreCopiedBetweenSkeletons) {
    // Skeletons can be built straight from data, with no component or scene object around them.
    auto weapon = std::make_unique<Skeleton>(Dummy());
    auto hero = std::make_unique<Skeleton>(Dummy());
    Slot* hand = hero->FindSlot("Hand_Front");
    ASSERT_NE(hand, nullptr);
    // The setup pose fills this slot with an attachment that is itself called "empty", so the
    // pointer is not null here.
    EXPECT_EQ(hand->attachment()->name, "empty");

    auto sword = weapon->GetAttachment("Hand_Front", "1002");
    ASSERT_TRUE(sword);
    hand->SetAttachment(sword);
    weapon.reset();  // the attachment outlives the skeleton it came from
    EXPECT_EQ(hand->attachment()->name, "1002");

    // An attachment the data does not know, or a slot that does not exist, is refused, and the
    // hand keeps what it holds.
    EXPECT_FALSE(hero->SetAttachment("Hand_Front", "9999"));
    EXPECT_EQ(hand->attachment()->name, "1002");
    EXPECT_FALSE(hero->SetAttachment("Tail", "1001"));
    EXPECT_TRUE(hero->SetAttachment("Hand_Front", ""));
    EXPECT_FALSE(hand->attachment());
}

TEST_F(AnimationTest, AnimatorPlaysStatesByNameAndCallsItsHandlerAtEventTimes) {
    auto* animator = SceneObject::Create("Chest")->AddComponent<Animator>();
    auto swing = resources::Load<AnimationClip>("Anims/Samples/Swing");
    ASSERT_TRUE(swing);
    // The event sits exactly on the end of a clip that does not loop, so it is lost if the last
    // step stops short of the end or leaves it out.
    auto open = std::make_shared<AnimationClip>(0.5f, false,
                                                std::vector<AnimationEvent>{{0.5f, "OnOpened", 0, 0, ""}});
    EXPECT_TRUE(animator->AddState("Swing", swing));
    // The state has a speed of its own, 2, which multiplies with the animator's speed.
    EXPECT_TRUE(animator->AddState("Open", open, 2.0f));
    EXPECT_FALSE(animator->AddState("Broken", nullptr));
    std::vector<std::string> calls;
    animator->SetEventHandler([&](const AnimationEvent& e) { calls.push_back(e.functionName); });

    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "Missing"));
    EXPECT_TRUE(animator->Play("Swing"));
    // "Swing" lasts 1 s, so 2.1 s give two full loops of three events and the first event of the
    // third loop: seven calls. Normalized time keeps counting loops and reads 2.1.
    driver.RunFor(2.1, 0.1f);
    // OnEnd at the end of a loop and OnBegin at the start of the next are both crossed.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnBegin", "OnSwing", "OnEnd", "OnBegin", "OnSwing", "OnEnd",
                                               "OnBegin"}));
    EXPECT_NEAR(animator->normalizedTime(), 2.1f, 1e-3f);

    calls.clear();
    animator->Play("Open");
    EXPECT_TRUE(animator->IsInState("Open"));
    // The length is the clip's own and is not divided by the state's speed.
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.5f);
    animator->SetSpeed(0.5f);
    driver.RunFor(0.4, 0.1f);
    EXPECT_TRUE(calls.empty());
    driver.RunFor(0.2, 0.1f);  // speed 0.5 × state speed 2: real time
    EXPECT_EQ(calls, std::vector<std::string>{"OnOpened"});
    // Past its end the clip holds at 0.5 s and does not fire the end event again.
    driver.RunFor(1.0, 0.1f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(animator->currentTime(), 0.5f);

    // On real time the clip runs on through a paused game; on game time it holds.
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "real time" : "game time");
        calls.clear();
        animator->SetSpeed(1.0f);
        animator->SetUseUnscaledTime(unscaled);
        // Playing the state again starts it from 0, even though it has already finished. At speed
        // 1 × 2 the 0.5 s clip ends after 0.25 s, well inside the 0.35 s run below.
        animator->Play("Open");
        Time::SetTimeScale(0.0f);
        driver.RunFor(0.35, 0.1f);
        EXPECT_EQ(calls.size(), unscaled ? 1u : 0u);
        Time::SetTimeScale(1.0f);
    }
}

}  // namespace
