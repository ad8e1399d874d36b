/*
 * Tests the sound manager and the background music rotation on top of it, with bundled clips and
 * simulated time. The manager keeps a list of sources for an effect, registered or given by path,
 * and one source for a music track; a play call picks a source, applies volume and mute from
 * GameOption and starts it. Fades, delays and the rotation advance as the driver runs frames, so
 * state is checked both straight after a call and after enough frames. Both preload calls in SetUp
 * must come before the tests look up sources.
 */
#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"
#include "state/GameOption.h"

namespace {

using EMusic = SoundManager::EMusic;
using ESFX = SoundManager::ESFX;

class SoundManagerTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        sound = SoundManager::Instance();
        sound->Preload_Title();
        sound->Preload();
    }

    // Runs the current track to its end.
    void EndCurrentTrack() {
        // Needs a current track that is not looping. It jumps to 0.05 s before the end and runs
        // 0.2 s, enough to pass it. A failed ASSERT leaves just this helper, and the calling test
        // goes on.
        engine::AudioSource* source = sound->MusicSource(sound->currentMusic());
        ASSERT_NE(source, nullptr);
        source->SetTime(source->clip()->length() - 0.05f);
        driver.RunFor(0.2, 0.1f);
        ASSERT_FALSE(source->isPlaying());
    }

    SoundManager* sound = nullptr;
    engine::frame::TestDriver driver;
};

TEST_F(SoundManagerTest, EveryRegisteredClipIsBundled) {
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, "SoundManager"));
    for (const auto& r : SoundManager::MusicTable())
        EXPECT_NE(sound->MusicSource(static_cast<EMusic>(r.id)), nullptr) << r.name;
    for (const auto& r : SoundManager::SfxTable())
        EXPECT_EQ(sound->SfxSources(static_cast<ESFX>(r.id)).size(), 1u) << r.name;
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(sound->gameObject()->name(), "_SoundManager");
    EXPECT_TRUE(sound->gameObject()->survivesLoad());

    // Registration runs once per guard.
    sound->Preload();
    EXPECT_EQ(sound->SfxSources(ESFX::BtnCommon).size(), 1u);
}

TEST_F(SoundManagerTest, EffectsGrowASourceOnlyWhenAllAreBusy) {
    engine::AudioSource* first = sound->PlaySFX(ESFX::BtnCommon);
    ASSERT_NE(first, nullptr);
    engine::AudioSource* second = sound->PlaySFX(ESFX::BtnCommon);
    EXPECT_NE(second, first);
    EXPECT_EQ(sound->SfxSources(ESFX::BtnCommon).size(), 2u);
    EXPECT_EQ(second->clip(), first->clip());

    driver.RunFor(first->clip()->length() + 0.2, 0.05f);
    EXPECT_EQ(sound->PlaySFX(ESFX::BtnCommon), first);  // both finished: the first again
    EXPECT_EQ(sound->SfxSources(ESFX::BtnCommon).size(), 2u);

    // Volume is the option times the registered rate times the call's rate.
    GameOption::_volume_SFX = 80;
    engine::AudioSource* forge = sound->PlaySFX(ESFX::Generate, 0.0f, 1.2f, 0.5f, true);
    // 80 % from the option * 0.7 registered * 0.5 from the call = 0.28.
    EXPECT_NEAR(forge->volume(), 0.8f * 0.7f * 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(forge->pitch(), 1.2f);
    EXPECT_TRUE(forge->loop());

    engine::AudioSource* delayed = sound->PlaySFX(ESFX::Merge, 0.5f);
    EXPECT_TRUE(delayed->isPlaying());  // waiting counts as playing
    EXPECT_FLOAT_EQ(delayed->time(), 0.0f);
    driver.RunFor(0.7, 0.1f);
    EXPECT_GT(delayed->time(), 0.0f);

    EXPECT_EQ(sound->PlaySFX(ESFX::None), nullptr);
    EXPECT_EQ(sound->PlaySFX(static_cast<ESFX>(999)), nullptr);
    EXPECT_EQ(sound->PlaySFX(static_cast<engine::AudioSource*>(nullptr)), nullptr);
}

// Many effects in one frame take their sources the way a walk from the first free one
// would, whatever stopped, paused, switched off, ended or went away in between.
TEST_F(SoundManagerTest, EffectsTakeTheFirstFreeSourceWhateverChangedBetweenThem) {
    constexpr std::string_view kPath = "SFX/buff/Bomb";
    // The same clip is played through its registered id and through its path, which keep separate
    // source lists; a step works on one of them. An entry can be null once its source is
    // destroyed, so the walks below skip such entries.
    auto sources = [&](bool byPath) {
        return byPath ? sound->PathSources(kPath) : sound->SfxSources(ESFX::Bomb);
    };
    auto firstFree = [](const std::vector<engine::AudioSource*>& list) -> engine::AudioSource* {
        for (engine::AudioSource* s : list)
            if (s && !s->isPlaying()) return s;
        return nullptr;
    };
    // A fixed seed makes a failing step number repeatable. The upper bound of Range is exclusive,
    // as its use with live.size() for an index below shows, so of the 12 values 0 to 6 disturb the
    // state and the other five play an effect.
    engine::random::Generator random(20261229);
    for (int step = 0; step < 3000; ++step) {
        const bool byPath = random.Range(0, 2) == 0;
        const std::vector<engine::AudioSource*> before = sources(byPath);
        std::vector<engine::AudioSource*> live;
        for (engine::AudioSource* s : before)
            if (s) live.push_back(s);
        engine::AudioSource* some =
            live.empty() ? nullptr
                         : live[static_cast<size_t>(random.Range(0, static_cast<int>(live.size())))];
        switch (random.Range(0, 12)) {
            case 0:
                if (some) some->Stop();
                break;
            case 1:
                if (some) some->Pause();
                break;
            case 2:
                if (some) some->UnPause();
                break;
            case 3:
                if (some) some->SetEnabled(!some->enabled());
                break;
            case 4:
                driver.RunFrame(0.05f);
                break;
            case 5:
                // Leaves at least three live sources, so a walk still has several to pass.
                if (some && live.size() > 3) engine::DestroyImmediate(some);
                break;
            case 6:
                GameOption::_mute_sfx = !GameOption::_mute_sfx;
                break;
            default: {
                // The list was copied at the start of this step and nothing has changed since, so
                // the plain walk over it gives the answer the manager must match. While effects
                // are muted a source is handed out but not started, so it stays free for the next
                // call.
                engine::AudioSource* expected = firstFree(before);
                const float delay = random.Range(0, 4) == 0 ? 0.1f : 0.0f;
                engine::AudioSource* got =
                    byPath ? sound->PlaySFX(kPath, delay) : sound->PlaySFX(ESFX::Bomb, delay);
                ASSERT_NE(got, nullptr) << "step " << step;
                if (expected) {
                    ASSERT_EQ(got, expected) << "step " << step;
                    ASSERT_EQ(sources(byPath).size(), before.size()) << "step " << step;
                } else {
                    // With no free source the list grows by exactly one entry, placed at the end,
                    // which keeps the walk order of the older ones.
                    ASSERT_EQ(sources(byPath).size(), before.size() + 1) << "step " << step;
                    ASSERT_EQ(sources(byPath).back(), got) << "step " << step;
                }
            }
        }
    }
    GameOption::_mute_sfx = false;
}

TEST_F(SoundManagerTest, MutesAndPathEffects) {
    GameOption::_mute_sfx = true;
    engine::AudioSource* muted = sound->PlaySFX(ESFX::LevelUp);
    ASSERT_NE(muted, nullptr);
    EXPECT_FALSE(muted->isPlaying());
    GameOption::_mute_sfx = false;

    engine::AudioSource* hit = sound->PlaySFX(std::string_view("SFX/buff/Bomb"));
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit, sound->SfxSources(ESFX::Bomb).front());  // path effects keep their own sources
    engine::AudioSource* registered = sound->PlaySFX(ESFX::Bomb);
    sound->StopAllSfx();
    EXPECT_FALSE(registered->isPlaying());
    EXPECT_TRUE(hit->isPlaying());  // path effects are not stopped

    sound->MuteSfx(true);
    // Muting, like stopping, covers the registered effects and passes over those played by path.
    EXPECT_TRUE(registered->mute());
    EXPECT_FALSE(hit->mute());
    sound->MuteMusic(true);
    EXPECT_TRUE(sound->MusicSource(EMusic::Title)->mute());

    EXPECT_EQ(sound->PlaySFX(std::string_view("SFX/no_such_clip")), nullptr);
    EXPECT_EQ(sound->PlaySFX(std::string_view("SFX/no_such_clip")), nullptr);
    EXPECT_EQ(Log().Count(engine::log::Level::Warning), 2u);  // not cached: each try warns once
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning,
                               "SoundManager, LoadClip : audio clip not found(path = SFX/no_such_clip)"));
}

TEST_F(SoundManagerTest, MusicFadesInAndStops) {
    engine::AudioSource* title = sound->PlayMusic(EMusic::Title);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isPlaying());
    EXPECT_EQ(title->volume(), 0.0f);
    driver.RunFor(0.5, 0.1f);
    // The fade-in takes about a second from volume 0: under way at 0.5 s, complete by 1.2 s.
    EXPECT_GT(title->volume(), 0.05f);
    EXPECT_LT(title->volume(), 0.95f);
    driver.RunFor(0.7, 0.1f);
    EXPECT_FLOAT_EQ(title->volume(), 1.0f);
    EXPECT_TRUE(sound->IsPlayingMusic());

    // Another track fades the first out over a second, then pauses it.
    engine::AudioSource* mine = sound->PlayMusic(EMusic::Mine);
    engine::AudioSource* stage = sound->MusicSource(EMusic::Stage_3);
    EXPECT_NE(mine, stage);
    // Two tracks may use one clip yet keep separate sources, so pausing or seeking one leaves the
    // other where it is.
    EXPECT_EQ(mine->clip(), stage->clip());
    driver.RunFor(0.5, 0.1f);
    EXPECT_TRUE(title->isPlaying());
    EXPECT_LT(title->volume(), 1.0f);
    driver.RunFor(0.7, 0.1f);
    EXPECT_TRUE(title->isPaused());
    EXPECT_EQ(title->volume(), 0.0f);

    // Stopped at once, a track resumes where it stopped; from the start when asked.
    driver.RunFor(2.0, 0.1f);
    sound->StopMusic(0.0f);
    EXPECT_TRUE(mine->isPaused());
    EXPECT_EQ(sound->currentMusic(), EMusic::None);
    EXPECT_FALSE(sound->IsPlayingMusic());
    const float stoppedAt = mine->time();
    // 0.5 + 0.7 + 2.0 s have run since Mine began, so its position is near 3.2 s; a restart would
    // show clearly as 0.
    EXPECT_GT(stoppedAt, 2.0f);
    sound->PlayMusic(EMusic::Mine);
    EXPECT_FLOAT_EQ(mine->time(), stoppedAt);
    sound->StopMusic(0.0f);
    sound->PlayMusic(EMusic::Mine, true, 1.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(mine->time(), 0.0f);
    EXPECT_TRUE(mine->loop());

    EXPECT_EQ(sound->PlayMusic(EMusic::None), nullptr);
    EXPECT_EQ(sound->PlayMusic(static_cast<EMusic>(42)), nullptr);
    EXPECT_EQ(sound->currentMusic(), EMusic::Mine);
}

TEST_F(SoundManagerTest, MusicOptionsAndVolumes) {
    GameOption::_volume_Music = 0;
    GameOption::_mute_music = true;
    engine::AudioSource* pvp = sound->PlayMusic(EMusic::PVP_Enter);
    driver.RunFor(2.0, 0.1f);
    EXPECT_TRUE(pvp->isPlaying());  // volume 0 still plays
    EXPECT_EQ(pvp->volume(), 0.0f);
    EXPECT_TRUE(pvp->mute());

    // The same track again must not be paused by its own fade-out.
    sound->PlayMusic(EMusic::PVP_Enter);
    driver.RunFor(2.0, 0.1f);
    EXPECT_TRUE(pvp->isPlaying());

    GameOption::_volume_Music = 50;
    GameOption::_mute_music = false;
    sound->PlayMusic(EMusic::Infinity_Play, true, 1.5f);
    engine::AudioSource* infinity = sound->MusicSource(EMusic::Infinity_Play);
    driver.RunFor(1.2, 0.1f);
    // 50 % from the option * 1.5 from the caller = 0.75, reached once the fade-in is over.
    EXPECT_FLOAT_EQ(infinity->volume(), 0.75f);  // the caller's rate, not the registered one
    EXPECT_FALSE(infinity->mute());

    sound->SetMusicVolume(EMusic::Infinity_Play, 0.2f, 0.5f, 1.0f);
    driver.RunFor(0.4, 0.1f);
    EXPECT_FLOAT_EQ(infinity->volume(), 0.75f);  // the delay runs first
    // Delay and fade take 1.5 s together; 0.4 + 1.3 = 1.7 s is past both, so the target is reached
    // exactly.
    driver.RunFor(1.3, 0.1f);
    EXPECT_FLOAT_EQ(infinity->volume(), 0.2f);
    // Without a track this sets the music sources directly, even Title, which is not playing. The
    // option call after it goes back to 50 % alone, without the 1.5 asked for when the track was
    // started.
    sound->SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(sound->MusicSource(EMusic::Title)->volume(), 0.3f);
    sound->SetMusicVolume_WithOption();
    EXPECT_FLOAT_EQ(infinity->volume(), 0.5f);
    sound->SetMusicTempo(0.25f);
    EXPECT_FLOAT_EQ(infinity->pitch(), 1.25f);
    GameOption::_volume_SFX = 40;
    sound->SetSFXVolume_WithOption();
    EXPECT_FLOAT_EQ(sound->SfxSources(ESFX::Merge).front()->volume(), 0.4f);
    sound->SetMusicVolume(static_cast<EMusic>(77), 1.0f);  // unregistered: nothing changes
}

// The options as the player stored them, read back at start-up.
TEST_F(SoundManagerTest, StoredPlayerOptionsReachEverySound) {
    using engine::Preferences;
    Preferences::SetInt("MUTE_SFX", 1);
    Preferences::SetInt("MUTE_MUSIC", 1);
    // Stored values take effect when Load copies them into GameOption, so it has to follow the
    // SetInt calls. Switches are stored as 0 or 1, volumes as percent.
    GameOption::Load();
    engine::AudioSource* effect = sound->PlaySFX(ESFX::BtnCommon);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isPlaying());
    engine::AudioSource* music = sound->PlayMusic(EMusic::Title);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->mute());

    Preferences::SetInt("MUTE_SFX", 0);
    Preferences::SetInt("MUTE_MUSIC", 0);
    Preferences::SetInt("VOLUME_SFX", 30);
    Preferences::SetInt("VOLUME_MUSIC", 60);
    GameOption::Load();
    // The options are read again when a play call is made, so the new values reach sources that
    // were made earlier.
    effect = sound->PlaySFX(ESFX::BtnCommon);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FALSE(effect->mute());
    EXPECT_NEAR(effect->volume(), 0.3f * 1.0f, 1e-6);
    music = sound->PlayMusic(EMusic::Mine);
    driver.RunFor(2.0, 0.1f);
    EXPECT_FALSE(music->mute());
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
}

// A world reset puts the options back, even when a test set them by hand.
TEST_F(SoundManagerTest, OptionsSetByHandAreResetWithTheWorld) {
    GameOption::_mute_sfx = true;
    sound->PlaySFX(ESFX::BtnCommon);
    engine::world::Reset();
    EXPECT_FALSE(GameOption::_mute_sfx);
}

class GameBGMManagerTest : public SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        // The component sits on its own object and owns its routines, which lets the tests count
        // them. The sound manager must be ready first, as Play starts tracks through it.
        bgm = engine::SceneObject::Create("Game")->AddComponent<GameBGMManager>();
    }
    GameBGMManager* bgm = nullptr;
};

TEST_F(GameBGMManagerTest, RotationNeverRepeatsATrackInARow) {
    const std::vector<EMusic> list{EMusic::Stage_1, EMusic::Stage_2, EMusic::Stage_3};
    // First pick 0; then draws over count - 1: a draw equal to the last index moves one on.
    engine::random::ForceInts({0, 0, 1, 0, 1});
    bgm->Play(0.0f, list);
    std::vector<EMusic> played{sound->currentMusic()};
    for (int i = 0; i < 4; ++i) {
        driver.RunFor(2.1, 0.1f);
        EndCurrentTrack();
        EXPECT_FALSE(sound->IsPlayingMusic());
        // The rotation leaves a gap of about 3 s after a track ends before it starts the next one.
        driver.RunFor(3.1, 0.1f);
        played.push_back(sound->currentMusic());
    }
    EXPECT_EQ(played, (std::vector<EMusic>{EMusic::Stage_1, EMusic::Stage_2, EMusic::Stage_3, EMusic::Stage_1,
                                           EMusic::Stage_2}));
    EXPECT_TRUE(bgm->IsPlaying());
}

TEST_F(GameBGMManagerTest, OneTrackReplaysAndPlayAgainKeepsOneRotation) {
    bgm->Play(1.0f, {EMusic::Maze_Play});
    EXPECT_EQ(sound->currentMusic(), EMusic::None);  // real-time delay first
    driver.RunFor(1.1, 0.1f);
    EXPECT_EQ(sound->currentMusic(), EMusic::Maze_Play);
    driver.RunFor(2.1, 0.1f);
    EndCurrentTrack();
    // Just short of the 3 s gap, so it is still silent; 0.3 s later the same track starts again,
    // since a list of one has nothing else to offer.
    driver.RunFor(2.8, 0.1f);
    EXPECT_FALSE(sound->IsPlayingMusic());
    driver.RunFor(0.3, 0.1f);
    EXPECT_TRUE(sound->IsPlayingMusic());
    EXPECT_EQ(sound->currentMusic(), EMusic::Maze_Play);

    // Calling Play again replaces the rotation instead of running a second one.
    bgm->Play(0.0f, {EMusic::Stage_1, EMusic::Stage_2});
    bgm->Play(0.0f, {EMusic::Stage_1, EMusic::Stage_2});
    EXPECT_EQ(engine::routine::CountOwnedBy(bgm), 1u);
}

TEST_F(GameBGMManagerTest, EmptyListFadesOutAndClears) {
    bgm->Play(0.0f, {EMusic::Stage_2});
    engine::AudioSource* stage = sound->MusicSource(EMusic::Stage_2);
    driver.RunFor(2.5, 0.1f);
    bgm->Play(0.0f, {});
    EXPECT_FALSE(bgm->IsPlaying());
    // The current track is forgotten at once, while its source fades for about a second more
    // before it is paused.
    EXPECT_EQ(sound->currentMusic(), EMusic::None);
    driver.RunFor(1.2, 0.1f);
    EXPECT_TRUE(stage->isPaused());
    // The old routine ends at its next look at the list.
    driver.RunFor(200.0, 0.5f);
    EXPECT_EQ(engine::routine::CountOwnedBy(bgm), 0u);
    EXPECT_EQ(sound->currentMusic(), EMusic::None);

    bgm->Play(0.0f, {EMusic::Stage_1});
    // Stop ends the routine at once, where the empty list lets it run on until it checks.
    bgm->Stop();
    EXPECT_EQ(engine::routine::CountOwnedBy(bgm), 0u);
    EXPECT_FALSE(bgm->IsPlaying());
}

}  // namespace
