// Device-side options in the preferences.
#include "state/GameOption.h"
#include "engine/platform/Preferences.h"
#include "fixtures/CleanWorld.h"

using engine::Preferences;

// Each test drives the static GameOption fields against the key-value Preferences store: it seeds
// keys, calls Load or Save, then checks the other side. Since both are process-wide state, the
// fixture supplies only the clean world they start from.
class GameOptionTest : public testing_support::CleanWorld {};

TEST_F(GameOptionTest, DefaultsWithNothingStored) {
    GameOption::Load();
    EXPECT_EQ(GameOption::_volume_Music, 100);
    EXPECT_EQ(GameOption::_volume_SFX, 100);
    EXPECT_FALSE(GameOption::_mute_sfx);
    EXPECT_FALSE(GameOption::_mute_music);
    EXPECT_EQ(GameOption::_target_fps, 60);
    EXPECT_TRUE(GameOption::_dic_noti.empty());
}

TEST_F(GameOptionTest, StoredValuesReadByTheirRules) {
    struct Case {
        int32_t music, sfx, muteSfx, muteMusic, fps;
        int32_t wantMusic, wantSfx;
        bool wantMuteSfx, wantMuteMusic;
        int32_t wantApplied;
    };
    // Columns run in stored order, then the expected ones. A negative volume reads as 0, so -5
    // gives 0, and only an exact 1 mutes, so 2 and 3 read as false. A stored rate of 0 stays 0 in
    // _target_fps, while AppliedFrameRate turns it into 60.
    for (const Case& c :
         {Case{-5, 0, 2, 1, 0, 0, 0, false, true, 60}, Case{1, 55, 1, 0, 120, 1, 55, true, false, 120},
          Case{0, -1, 0, 3, 30, 0, 0, false, false, 30}}) {
        Preferences::SetInt("VOLUME_MUSIC", c.music);
        Preferences::SetInt("VOLUME_SFX", c.sfx);
        Preferences::SetInt("MUTE_SFX", c.muteSfx);
        Preferences::SetInt("MUTE_MUSIC", c.muteMusic);
        Preferences::SetInt("TARGET_FPS", c.fps);
        GameOption::Load();
        EXPECT_EQ(GameOption::_volume_Music, c.wantMusic) << c.music;
        EXPECT_EQ(GameOption::_volume_SFX, c.wantSfx) << c.sfx;
        EXPECT_EQ(GameOption::_mute_sfx, c.wantMuteSfx) << c.muteSfx;
        EXPECT_EQ(GameOption::_mute_music, c.wantMuteMusic) << c.muteMusic;
        EXPECT_EQ(GameOption::_target_fps, c.fps);
        EXPECT_EQ(GameOption::AppliedFrameRate(), c.wantApplied);
    }
}

TEST_F(GameOptionTest, NoticesRoundTripAndUntouchedSlotsKeepTheirText) {
    Preferences::SetString("Maze", "kept as it was");
    GameOption::_mute_sfx = true;
    GameOption::_target_fps = 30;
    GameOption::_dic_noti[ELocalPushKey::Mine] =
        LocalPushMessage{"n-1", "player-7", {2026, 12, 26, 9, 30, 0}};
    GameOption::Save();
    // The -1 default tells a missing key from a stored 0, so an unmuted flag is shown to be
    // written out as 0.
    EXPECT_EQ(Preferences::GetInt("MUTE_SFX", -1), 1);
    EXPECT_EQ(Preferences::GetInt("MUTE_MUSIC", -1), 0);
    EXPECT_EQ(Preferences::GetInt("TARGET_FPS", -1), 30);
    EXPECT_EQ(Preferences::GetString("Maze"), "kept as it was");
    EXPECT_FALSE(Preferences::HasKey("Weapon_Honor"));

    // Without this clear the notice set above would still be in the map, and the check would pass
    // even if Load read nothing.
    GameOption::_dic_noti.clear();
    GameOption::Load();
    ASSERT_EQ(GameOption::_dic_noti.count(ELocalPushKey::Mine), 1u);
    EXPECT_EQ(GameOption::_dic_noti[ELocalPushKey::Mine],
              (LocalPushMessage{"n-1", "player-7", {2026, 12, 26, 9, 30, 0}}));
    // "Maze" holds text that is no notice: skipped with a warning, start-up goes on.
    EXPECT_EQ(GameOption::_dic_noti.count(ELocalPushKey::Maze), 0u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "Maze"));
}
