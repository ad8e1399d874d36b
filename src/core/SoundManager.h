#pragma once
// Sound effects by id or path and music tracks by id, with fades. Every audio
// source lives on the manager's own object, which survives scene loads; clips
// are loaded once per path below "Sounds/". Volumes and mutes follow the
// player's sound options.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

// The player's sound options, read at each play so a change applies to the next sound.
// The game's options install it at start-up; without it everything plays at full volume.
class ISoundOptions {
public:
    virtual ~ISoundOptions() = default;
    virtual int32_t MusicVolume() const = 0;  // percent
    virtual int32_t SfxVolume() const = 0;    // percent
    virtual bool IsMuteSfx() const = 0;
    virtual bool IsMuteMusic() const = 0;
};

class SoundManager : public engine::Component {
public:
    // Once, at start-up; the options stay the process's.
    static void InstallOptions(const ISoundOptions* options);

    enum class EMusic : int32_t {
        None = 0,
        Title = 1,
        Stage_1 = 2,
        Stage_2 = 3,
        Stage_3 = 4,
        Maze_Enter = 5,
        Maze_Play = 6,
        Mine = 7,
        PVP_Enter = 8,
        PVP_Play = 9,
        Infinity_Enter = 10,
        Infinity_Play = 11,
    };
    enum class ESFX : int32_t {
        None = 0,
        BtnCommon,
        TabToStart,
        DropedSoul,
        GetGold,
        GetGem,
        GetObsidian,
        Generate,
        Generate1,
        Generate2,
        Generate3,
        Generate4,
        GenerateGreat,
        Merge,
        AbilityOnOff,
        ClearStage,
        TreasureBox,
        SimpleMsg,
        LevelUp,
        Weapon_NewItem_1,
        Weapon_NewItem_2,
        Weapon_NewItem_Star,
        Weapon_NewItem_Grade,
        Weapon_NewItem_SSR,
        Weapon_Equip,
        Weapon_Reinforce_Progress_1,
        Weapon_Reinforce_Progress_2,
        Weapon_Reinforce_Success,
        Relic_Reinforce_Progress_1,
        Relic_Reinforce_Progress_2,
        Relic_Reinforce_Success,
        Relic_Reinforce_Fail,
        Relic_Break,
        ReinforceHammer,
        Maze_Stage_Enter_Button,
        Maze_Retreat,
        Content_Success,
        Content_Fail,
        Buy_Button,
        Rebirth,
        GetExhibition,
        GetExhibitionFailed,
        QuestReward,
        GoldBoxJackpot,
        RewardResult,
        LoadingFinish,
        Tutorial_Box,
        Tutorial_Desc,
        PVP_Win,
        PVP_Lose,
        PVP_Promote,
        UnlockContent,
        AllDie,
        Mission_Complete,
        Mission_TakeReward,
        Roulette_spin_ing,
        Roulette_spin_reward,
        InfinityStoneGet,
        InfinityBonus_HP_MP,
        CallBuddy,
        SkinGet,
        SkinResultAll,
        Jumping,
        Ability_active,
        Sacrifice,
        Revival,
        Bomb,
        Refill,
        PVP_Ready,
        PVP_MatchStart,
        PVP_KnockoutStageWin,
    };

    // The registration of a track or an effect: its clip path below "Sounds/" and volume rate.
    struct Registration {
        int32_t id;
        std::string_view name;
        std::string_view path;
        float rate;
    };
    static const std::vector<Registration>& MusicTable();
    static const std::vector<Registration>& SfxTable();
    static std::string_view Name(EMusic music);
    static std::string_view Name(ESFX sfx);

    // The live manager: one found in the loaded scenes, or a new "_SoundManager".
    static SoundManager* Instance();

    void Preload_Title();
    void Preload();
    void AddMusic(EMusic music, std::string_view path, float volumeRate);
    void AddSFX(ESFX sfx, std::string_view path, float volumeRate);
    std::shared_ptr<const engine::AudioClip> LoadClip(std::string_view path);
    engine::AudioSource* LoadAudioSource(std::string_view path);

    engine::AudioSource* PlayMusic(EMusic music, bool loop = true, float volumeRate = 1.0f,
                                   float fadeIn = 1.0f, bool fromStart = false);
    void StopMusic(float fadeOut = 1.0f);
    bool IsPlayingMusic() const;

    // The overlap flag is kept for callers; it changes nothing.
    engine::AudioSource* PlaySFX(ESFX sfx, float delay = 0.0f, float pitch = 1.0f, float volumeRate = 1.0f,
                                 bool loop = false, bool overlap = true);
    engine::AudioSource* PlaySFX(std::string_view path, float delay = 0.0f, float pitch = 1.0f,
                                 float volumeRate = 1.0f, bool loop = false, bool overlap = true);
    engine::AudioSource* PlaySFX(engine::AudioSource* source, float delay = 0.0f, float pitch = 1.0f,
                                 float volumeRate = 1.0f, bool loop = false, bool overlap = true);
    void StopAllSfx();
    void MuteMusic(bool mute);
    void MuteSfx(bool mute);
    void SetMusicVolume_WithOption();
    void SetSFXVolume_WithOption();
    void SetMusicTempo(float ratio);
    void SetMusicVolume(EMusic music, float volume, float delay = 0.0f, float time = 0.0f);
    void SetMusicVolume(float volume, float delay = 0.0f, float time = 0.0f);

    EMusic currentMusic() const { return _currentMusic; }
    // The track's source, or none when it is not registered.
    engine::AudioSource* MusicSource(EMusic music) const;
    // The sources of a registered effect, in the order they were added.
    std::vector<engine::AudioSource*> SfxSources(ESFX sfx) const;
    std::vector<engine::AudioSource*> PathSources(std::string_view path) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::SceneObject> _gbj;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> _pathToClip;
    std::map<EMusic, engine::Ref<engine::AudioSource>> _musics_key;
    // The sources of one effect, and where a walk for a free one may start: every source
    // before `from` was busy when the stop count was `stops`.
    struct SfxPool {
        std::vector<engine::Ref<engine::AudioSource>> sources;
        uint64_t stops = 0;
        size_t from = 0;
        // The first source that is not playing, as a walk from the first finds it; null when
        // all are busy.
        engine::AudioSource* FirstFree();
    };
    std::map<ESFX, SfxPool> _SFXs_key;
    std::map<std::string, SfxPool, std::less<>> _SFXs_path;
    std::map<EMusic, float> _volumeRates_music;
    std::map<ESFX, float> _volumeRates_sfx;
    EMusic _currentMusic = EMusic::None;
    bool _isPreloadTitle = false;
    bool _isPreload = false;
};

// Plays a rotation of tracks: a random one of the list, then after each track has
// ended and 3 s of real time, a different random one.
class GameBGMManager : public Singleton<GameBGMManager> {
public:
    static constexpr std::string_view kRoutineName = "GameBGMManager.CoUpdate";

    void Play(float delay, const std::vector<SoundManager::EMusic>& bgms);
    void Stop();
    bool IsPlaying() const { return _bgms.has_value(); }
    engine::Routine CoUpdate();

    int32_t curBGM() const { return _curBGM; }

protected:
    void Awake() override;

private:
    engine::Ref<SoundManager> _soundManager;
    std::optional<std::vector<SoundManager::EMusic>> _bgms;
    int32_t _curBGM = 0;
    float _delay = 0.0f;
};
