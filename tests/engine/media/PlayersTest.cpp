/*
 * Runs audio sources, video players and particle systems through simulated frames and checks when
 * they start, stop and report. Audio and video keep running at time scale 0, while particles stand
 * still there unless they are set to unscaled time or moved by hand. Frames are 0.05 or 0.1 s
 * long, so the checks sit a little before and after a limit or allow about one frame of slack.
 * Time's scale is shared by the players, and tests set it before the frames it should affect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine;
using engine::frame::TestDriver;

class PlayersTest : public testing_support::CleanWorld {
protected:
    // Runs until `done` or `limit` seconds; returns the unscaled time taken.
    template <class Done>
    double RunUntil(Done done, double limit = 10.0, float delta = 0.05f) {
        // The condition is checked before a frame, so the result is 0 when it already holds and
        // otherwise overshoots by less than one frame. Callers allow 0.06 for the 0.05 s step. The
        // sum uses the requested delta, which the time scale does not touch.
        double t = 0.0;
        while (!done() && t < limit) {
            driver.RunFrame(delta);
            t += delta;
        }
        return t;
    }

    TestDriver driver;
};

TEST_F(PlayersTest, AudioStopsPlayingAtTheClipLengthAlsoAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        auto* source = SceneObject::Create("Audio")->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>(1.0f));
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // The 1 s clip is still playing at 0.9 s and over by 1.1 s. When it ends by itself its
        // time goes back to 0 instead of staying at the length.
        driver.RunFor(0.9, 0.1f);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
        driver.RunFor(0.2, 0.1f);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
    }
}

TEST_F(PlayersTest, AudioLoopsPausesDelaysAndFollowsPitch) {
    auto* object = SceneObject::Create("Audio");
    auto* source = object->AddComponent<AudioSource>();
    source->Play();  // no clip: nothing
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(std::make_shared<AudioClip>(1.0f));

    source->SetLoop(true);
    source->Play();
    // Two and a half passes over a 1 s clip leave the position at 0.5 s.
    driver.RunFor(2.5, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);

    // A paused source reports that it is not playing but keeps its position, so the next Play goes
    // on from 0.5 s. Stop is what rewinds to 0.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    driver.RunFor(1.0, 0.1f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->Play();  // resumes
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(source->time(), 0.0f);

    source->SetLoop(false);
    source->SetPitch(2.0f);
    // The source counts as playing during the delay, although its position has not moved. The
    // slack of 0.01 covers rounding where the delay ends.
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    driver.RunFor(0.5, 0.1f);
    EXPECT_LT(source->time(), 0.01f);
    // Time is measured from the end of the delay: 1 s of sound at pitch 2 takes 0.5 s.
    double took = RunUntil([&] { return !source->isPlaying(); });
    EXPECT_NEAR(took, 0.5, 0.06);  // twice as fast

    source->SetLoop(true);
    source->Play();
    // Deactivating the object stops the sound at once, without a frame. Play on a disabled source
    // does nothing but log a warning.
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "disabled"));
    // Volume is held to an upper limit of 1.
    source->SetVolume(3.0f);
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(PlayersTest, VideoEndsAfterItsLengthOrWhenSkipped) {
    auto* player = SceneObject::Create("Video")->AddComponent<VideoPlayer>();
    int ends = 0;
    // The playing flag is already cleared when the handler runs, so a handler sees a finished
    // player.
    player->SetEndHandler([&](VideoPlayer& p) {
        ++ends;
        EXPECT_FALSE(p.isPlaying());
    });
    player->SetClip(std::make_shared<VideoClip>(2.0f));
    Time::SetTimeScale(0.0f);
    player->Play();
    double took = RunUntil([&] { return !player->isPlaying(); });
    EXPECT_NEAR(took, 2.0, 0.06);
    EXPECT_EQ(ends, 1);

    player->Play();
    driver.RunFor(0.5, 0.1f);
    // Skipping counts as reaching the end: the handler runs and the time jumps to the full length.
    player->Skip();
    EXPECT_EQ(ends, 2);
    EXPECT_DOUBLE_EQ(player->time(), 2.0);
    player->Skip();  // not playing: nothing
    player->Play();
    // Stop is the silent way out. The 3 s that follow exceed the 2 s clip, so a player that went
    // on would raise the count.
    player->Stop();
    driver.RunFor(3.0, 0.1f);
    EXPECT_EQ(ends, 2);
}

TEST_F(PlayersTest, ParticlesLiveOnAfterEmittingUntilTheirLifetimeEnds) {
    // Emits for 1 s, and a particle lives 0.5 s, so the last ones are gone by 1.5 s. The checks at
    // 1.2 and 1.6 s fall on either side of that.
    ParticleSystem::Settings once;
    once.duration = 1.0f;
    once.loop = false;
    once.startLifetime = 0.5f;
    auto* root = SceneObject::Create("Effect");
    auto* ps = root->AddComponent<ParticleSystem>(once);
    auto* child = SceneObject::Create("Sparks", root)->AddComponent<ParticleSystem>(once);
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    // A renderer comes with each system although the test adds none.
    EXPECT_EQ(root->GetComponentsInChildren<ParticleSystemRenderer>().size(), 2u);
    driver.RunFor(1.2, 0.1f);
    EXPECT_FALSE(ps->isEmitting());
    // With false the question is about this system alone; without an argument it takes in the
    // children too.
    EXPECT_TRUE(ps->IsAlive(false));
    driver.RunFor(0.4, 0.1f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(child->isStopped());

    // With false the child stays stopped. The plain Play below then starts the child as well.
    ps->Play(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    ps->Play();
    driver.RunFor(0.3, 0.1f);
    // Stop ends the emission and lets the particles out there live on. The second argument in the
    // later call removes them too, so nothing is alive straight away.
    ps->Stop(false);
    EXPECT_TRUE(ps->IsAlive(false));  // its particles fade out
    EXPECT_TRUE(child->isPlaying());
    ps->Stop(true, true);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_TRUE(child->isPaused());
    driver.RunFor(0.5, 0.1f);
    // Pause came before any frame after Play, so the time is still 0 in spite of the 0.5 s run.
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Clear removes particles but does not stop the system, which still counts as alive because it
    // emits.
    ps->Clear();
    EXPECT_TRUE(ps->IsAlive());  // still emitting
    ps->SetStartColor(Color::red());
    EXPECT_EQ(ps->startColor(), Color::red());
}

TEST_F(PlayersTest, AResumedOrRestartedSystemMovesOnAfterAPauseOrALongStop) {
    // Each system rests first (paused, or stopped with its particles gone), for many frames;
    // then it is started again, or stopped while its particles are still out, and the frames
    // that follow must move it on.
    ParticleSystem::Settings once;
    once.duration = 1.0f;
    once.loop = false;
    once.startLifetime = 0.5f;
    struct Case {
        const char* name;
        bool pause;  // rest paused; else stopped with nothing out
        // A plain function pointer, so the lambdas in the table cannot capture; they get the
        // system as their argument.
        void (*wake)(ParticleSystem*);
        float time;  // the system's time 0.3 s after the wake
        bool playing, alive;
        bool aliveLater;  // and 0.7 s after it
    };
    // Times count from the wake: the resumed system has 0.2 s from before its pause plus 0.3 s, so
    // 0.5; the simulated one has 0.1 + 0.3 = 0.4. The stopped one stays at 0.2 while its particles
    // age: they are still out after 0.3 s, and gone after 0.7 s because they live 0.5 s.
    const Case cases[] = {
        {"resumed after a pause", true, [](ParticleSystem* p) { p->Play(); }, 0.5f, true, true, true},
        {"played after a stop", false, [](ParticleSystem* p) { p->Play(); }, 0.3f, true, true, true},
        {"simulated from the start", false, [](ParticleSystem* p) { p->Simulate(0.1f); }, 0.4f, true, true,
         true},
        {"played and stopped with particles out", false,
         [](ParticleSystem* p) {
             p->Play();
             p->Simulate(0.2f, true, false);
             p->Stop();
         },
         0.2f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ps = SceneObject::Create("Effect")->AddComponent<ParticleSystem>(once);
        driver.RunFor(0.2, 0.1f);
        if (c.pause) {
            ps->Pause();
        } else {
            ps->Stop(true, true);
        }
        // The rest is longer than the 1.5 s a system and its particles can last, so if it were
        // counted on waking, the system would be finished at once.
        driver.RunFor(2.0, 0.1f);
        c.wake(ps);
        driver.RunFor(0.3, 0.1f);
        EXPECT_NEAR(ps->time(), c.time, 1e-4f);
        EXPECT_EQ(ps->isPlaying(), c.playing);
        EXPECT_EQ(ps->IsAlive(), c.alive);
        driver.RunFor(0.4, 0.1f);
        EXPECT_EQ(ps->IsAlive(), c.aliveLater);
    }
}

TEST_F(PlayersTest, ParticlesMoveByHandWhileScaledTimeStands) {
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.loop = false;
    s.startLifetime = 0.2f;
    auto* ps = SceneObject::Create("Effect")->AddComponent<ParticleSystem>(s);
    Time::SetTimeScale(0.0f);
    driver.RunFor(1.0, 0.1f);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    // Simulate moves the system without frames, so it works at time scale 0. The last argument
    // says whether to start over; with false the steps add up to 0.5 s.
    for (int i = 0; i < 5; ++i) ps->Simulate(0.1f, false, false);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-5f);
    EXPECT_TRUE(ps->isPlaying());
    // Reaches 1.1 s, past the 1 s of emission, but particles born near the end live until about
    // 1.2 s. The next step goes to 1.25 s and outlasts them.
    ps->Simulate(0.6f, false, false);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    ps->Simulate(0.15f, false, false);
    EXPECT_FALSE(ps->IsAlive());
    ps->Simulate(0.25f, true, true);  // restart
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.25f, 1e-5f);

    Time::SetTimeScale(1.0f);
    ps->SetUseUnscaledTime(true);
    Time::SetTimeScale(0.0f);
    // Goes on from the 0.25 s of the restart: 0.25 + 0.5 = 0.75. No frame ran while the scale was
    // back at 1, so the movement comes from unscaled time alone.
    driver.RunFor(0.5, 0.1f);
    EXPECT_NEAR(ps->time(), 0.75f, 1e-4f);
}

}  // namespace
