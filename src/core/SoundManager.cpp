/*
 * Plays music and sound effects through audio sources that all sit on one manager object, and
 * rotates background tracks at random. Preloading turns the two tables into sources: one per music
 * id, and a growing pool per effect id or path. Play calls pick a source, apply the installed
 * options and start it, while tweens on the source handle the fades. At most one track is current,
 * and StopMusic clears it before its fade has ended. GameBGMManager drives the same manager from a
 * routine that polls whether the current track is still playing.
 */
#include "core/SoundManager.h"

#include "core/EditorDebug.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/media/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"

namespace {
// The slot is a reference that can go empty when the manager is destroyed, and a world reset
// clears it too. Its callback is registered once, on first use.
engine::Ref<SoundManager>& InstanceSlot() {
    static engine::Ref<SoundManager> slot;
    static const bool registered =
        (engine::world::RegisterReset("SoundManager.Instance", [] { slot.Reset(); }), true);
    (void)registered;
    return slot;
}

// Linear search that returns a pointer into the table. The tables are static, so the pointer stays
// valid after the call.
const SoundManager::Registration* Find(const std::vector<SoundManager::Registration>& table, int32_t id) {
    for (const auto& r : table)
        if (r.id == id) return &r;
    return nullptr;
}

// Options hold volumes as whole percentages, while sources take fractions: 80 becomes 0.8.
float Percent(int32_t volume) {
    return static_cast<float>(volume) * 0.01f;
}

// Returns the pointer by reference so that InstallOptions can assign through it.
const ISoundOptions*& InstalledOptions() {
    static const ISoundOptions* options = nullptr;
    return options;
}

struct Options {
    int32_t music;
    int32_t sfx;
    bool muteSfx;
    bool muteMusic;
};
// Options are read afresh on each call, so a changed setting counts from the next sound on. With
// none installed, both volumes are 100 and nothing is muted.
Options SoundOptions() {
    const ISoundOptions* o = InstalledOptions();
    if (!o) return {100, 100, false, false};
    return {o->MusicVolume(), o->SfxVolume(), o->IsMuteSfx(), o->IsMuteMusic()};
}
}  // namespace

// The object is not owned: it must outlive its use here or be replaced first. Passing null brings
// the defaults back.
void SoundManager::InstallOptions(const ISoundOptions* options) {
    InstalledOptions() = options;
}

// Each id is cast straight to EMusic, so ids and enum values must agree. Title has to stay first
// because Preload_Title takes the front entry and Preload skips that id. Two entries may name the
// same path, as Stage_3 and Mine do: they get separate sources over one cached clip.
const std::vector<SoundManager::Registration>& SoundManager::MusicTable() {
    static const std::vector<Registration> table{
        {1, "Title", "BGM/Title/A Starry Night", 1.0f},
        {2, "Stage_1", "BGM/Stage/Dawn", 1.0f},
        {3, "Stage_2", "BGM/Stage/lobby3", 1.0f},
        {4, "Stage_3", "BGM/Stage/rpg_10_loop", 1.0f},
        {5, "Maze_Enter", "BGM/Content/caos_ready", 1.0f},
        {6, "Maze_Play", "BGM/Content/caos_bttle", 1.0f},
        {7, "Mine", "BGM/Stage/rpg_10_loop", 1.0f},
        {8, "PVP_Enter", "BGM/arena/pvp_robby", 2.0f},
        {9, "PVP_Play", "BGM/arena/pvp2(finalboss)", 1.0f},
        {10, "Infinity_Enter", "BGM/Infinity/infinity_enter", 1.2f},
        {11, "Infinity_Play", "BGM/Infinity/infinity_play", 1.5f},
    };
    return table;
}

// Ids are cast to ESFX in the same way. The table, not the folder, makes a sound an effect:
// PVP_Ready lies under BGM but follows the effect volume and mute. The last column scales the
// volume of each play.
const std::vector<SoundManager::Registration>& SoundManager::SfxTable() {
    static const std::vector<Registration> table{
        {1, "BtnCommon", "SFX/bt1", 1.0f},
        {2, "TabToStart", "SFX/tab_to_start", 1.0f},
        {3, "DropedSoul", "SFX/drop_soul", 1.0f},
        {4, "GetGold", "SFX/drop_gold", 1.0f},
        {5, "GetGem", "SFX/drop_opsidian", 1.0f},
        {6, "GetObsidian", "SFX/drop_opsidian", 1.0f},
        {7, "Generate", "SFX/forge1", 0.7f},
        {8, "Generate1", "SFX/forge2", 0.7f},
        {9, "Generate2", "SFX/forge3", 0.7f},
        {10, "Generate3", "SFX/forge4", 0.7f},
        {11, "Generate4", "SFX/forge5", 0.7f},
        {12, "GenerateGreat", "SFX/forge_great", 0.7f},
        {13, "Merge", "SFX/merge", 1.0f},
        {14, "AbilityOnOff", "SFX/onoff", 1.0f},
        {15, "ClearStage", "SFX/clear_stage", 1.0f},
        {16, "TreasureBox", "SFX/openbox", 1.0f},
        {17, "SimpleMsg", "SFX/ui_message_box", 1.0f},
        {18, "LevelUp", "SFX/lv_up", 1.0f},
        {19, "Weapon_NewItem_1", "SFX/ego_get1", 1.0f},
        {20, "Weapon_NewItem_2", "SFX/ego_get2", 1.0f},
        {21, "Weapon_NewItem_Star", "SFX/ego_get_star", 1.5f},
        {22, "Weapon_NewItem_Grade", "SFX/ego_get_grade", 1.0f},
        {23, "Weapon_NewItem_SSR", "SFX/ego_get_ssr", 1.0f},
        {24, "Weapon_Equip", "SFX/weapon_eq", 1.0f},
        {25, "Weapon_Reinforce_Progress_1", "SFX/reinforce_progress_weapon1", 1.0f},
        {26, "Weapon_Reinforce_Progress_2", "SFX/reinforce_progress_weapon2", 1.0f},
        {27, "Weapon_Reinforce_Success", "SFX/get", 1.0f},
        {28, "Relic_Reinforce_Progress_1", "SFX/reinforce_progress_equipment1", 1.0f},
        {29, "Relic_Reinforce_Progress_2", "SFX/reinforce_progress_equipment2", 1.0f},
        {30, "Relic_Reinforce_Success", "SFX/relic_o", 1.0f},
        {31, "Relic_Reinforce_Fail", "SFX/relic_x", 1.0f},
        {32, "Relic_Break", "SFX/relic_galgal", 1.0f},
        {33, "ReinforceHammer", "SFX/upgrade_hammer", 1.0f},
        {34, "Maze_Stage_Enter_Button", "SFX/go_bt", 1.0f},
        {35, "Maze_Retreat", "SFX/Maze_Run", 1.0f},
        {36, "Content_Success", "SFX/contents_win", 1.0f},
        {37, "Content_Fail", "SFX/contents_lose", 1.0f},
        {38, "Buy_Button", "SFX/buy", 1.0f},
        {39, "Rebirth", "SFX/rebaith", 1.0f},
        {40, "GetExhibition", "SFX/get", 1.0f},
        {41, "GetExhibitionFailed", "SFX/get_file", 1.0f},
        {42, "QuestReward", "SFX/quest_reward", 1.0f},
        {43, "GoldBoxJackpot", "SFX/boxhit", 1.0f},
        {44, "RewardResult", "SFX/reward_result", 1.0f},
        {45, "LoadingFinish", "SFX/loading_finish", 1.0f},
        {46, "Tutorial_Box", "SFX/tu_ex", 1.0f},
        {47, "Tutorial_Desc", "SFX/tutorial_desc", 1.0f},
        {48, "PVP_Win", "SFX/pvp_win", 1.0f},
        {49, "PVP_Lose", "SFX/pvp_lose", 1.0f},
        {50, "PVP_Promote", "SFX/pvp_grade_up", 1.5f},
        {51, "UnlockContent", "SFX/unlock_content", 1.0f},
        {52, "AllDie", "SFX/die", 1.0f},
        {53, "Mission_Complete", "SFX/tu_guide_complete", 1.0f},
        {54, "Mission_TakeReward", "SFX/tu_guide_result", 1.0f},
        {55, "Roulette_spin_ing", "SFX/roulette_spin_ing", 1.5f},
        {56, "Roulette_spin_reward", "SFX/roulette_spin_reward", 1.0f},
        {57, "InfinityStoneGet", "SFX/infinity_crystal_get", 1.0f},
        {58, "InfinityBonus_HP_MP", "SFX/infinity_bonus_hp_mp", 1.0f},
        {59, "CallBuddy", "SFX/call_buddy", 0.5f},
        {60, "SkinGet", "SFX/skin_get", 1.0f},
        {61, "SkinResultAll", "SFX/skin_get2", 1.0f},
        {62, "Jumping", "SFX/buff/Jumping", 1.0f},
        {63, "Ability_active", "SFX/buff/Ability_active", 1.0f},
        {64, "Sacrifice", "SFX/buff/Sacrifice", 1.0f},
        {65, "Revival", "SFX/buff/Revival", 1.0f},
        {66, "Bomb", "SFX/buff/Bomb", 1.0f},
        {67, "Refill", "SFX/buff/Refill", 1.0f},
        {68, "PVP_Ready", "BGM/Content/pvp_ready", 2.0f},
        {69, "PVP_MatchStart", "SFX/go_bt", 1.0f},
        {70, "PVP_KnockoutStageWin", "SFX/Fanfare_Win", 1.0f},
    };
    return table;
}

// None is answered before the lookup, and an id that is not in the table gives an empty view.
std::string_view SoundManager::Name(EMusic music) {
    if (music == EMusic::None) return "None";
    const auto* r = Find(MusicTable(), static_cast<int32_t>(music));
    return r ? r->name : std::string_view{};
}

std::string_view SoundManager::Name(ESFX sfx) {
    if (sfx == ESFX::None) return "None";
    const auto* r = Find(SfxTable(), static_cast<int32_t>(sfx));
    return r ? r->name : std::string_view{};
}

// Tries three steps in order: the remembered manager, one already placed in a scene, then a new
// object that survives scene loads. The call therefore creates a manager as a side effect when
// none is found.
SoundManager* SoundManager::Instance() {
    auto& slot = InstanceSlot();
    if (slot) return slot.Get();
    for (auto* root : engine::scene::RootObjects()) {
        if (auto* found = root->GetComponentInChildren<SoundManager>()) {
            slot = found;
            return found;
        }
    }
    auto* object = engine::SceneObject::Create("_SoundManager");
    object->DontDestroyOnLoad();
    slot = object->AddComponent<SoundManager>();
    return slot.Get();
}

void SoundManager::Awake() {
    _gbj = gameObject();
    auto& slot = InstanceSlot();
    // The first manager to wake keeps the slot, and a later duplicate does not displace it.
    // Singleton below works the other way round, with the last one created taking over.
    if (!slot) slot = this;
}

void SoundManager::OnDestroy() {
    auto& slot = InstanceSlot();
    // Destroying a duplicate must not unregister the manager in use.
    if (slot.Get() == this) slot.Reset();
}

// Loads the title track by itself so that it can play before the full preload. The flag is set
// before loading, so a failed load is not repeated by a second call.
void SoundManager::Preload_Title() {
    if (_isPreloadTitle) return;
    _isPreloadTitle = true;
    const auto& title = MusicTable().front();
    AddMusic(EMusic::Title, title.path, title.rate);
}

void SoundManager::Preload() {
    if (_isPreload) return;
    // The flag matters most for effects: AddSFX appends a source on each call, so a second pass
    // would double the pools.
    _isPreload = true;
    for (const auto& r : MusicTable())
        if (r.id != static_cast<int32_t>(EMusic::Title)) AddMusic(static_cast<EMusic>(r.id), r.path, r.rate);
    for (const auto& r : SfxTable()) AddSFX(static_cast<ESFX>(r.id), r.path, r.rate);
}

// Clips are cached by path and shared between sources. A failed load is not cached, so the next
// request tries again and warns again. The loader is told to stay quiet because the warning is
// written here.
std::shared_ptr<const engine::AudioClip> SoundManager::LoadClip(std::string_view path) {
    if (auto it = _pathToClip.find(path); it != _pathToClip.end()) return it->second;
    auto clip = engine::resources::Load<engine::AudioClip>("Sounds/" + std::string(path),
                                                           engine::resources::Missing::Quiet);
    if (!clip) {
        engine::log::Warning("SoundManager, LoadClip : audio clip not found(path = " + std::string(path) +
                             ")");
        return nullptr;
    }
    _pathToClip.emplace(std::string(path), clip);
    return clip;
}

// Each call adds another source component to the manager's object, even for a clip that is loaded
// already. Needs Awake to have set _gbj, and otherwise returns null.
engine::AudioSource* SoundManager::LoadAudioSource(std::string_view path) {
    auto clip = LoadClip(path);
    if (!clip || !_gbj) return nullptr;
    auto* source = _gbj->AddComponent<engine::AudioSource>();
    if (source) source->SetClip(std::move(clip));
    return source;
}

// An id that already has a source keeps it and only takes the new rate. When the clip cannot be
// loaded, nothing is recorded, and PlayMusic later reports the id as not found.
void SoundManager::AddMusic(EMusic music, std::string_view path, float volumeRate) {
    if (!_musics_key.count(music)) {
        auto* source = LoadAudioSource(path);
        if (!source) return;
        _musics_key.emplace(music, source);
    }
    _volumeRates_music[music] = volumeRate;
}

void SoundManager::AddSFX(ESFX sfx, std::string_view path, float volumeRate) {
    auto* source = LoadAudioSource(path);
    if (!source) return;
    // New sources go to the end of the pool, which the resume index in FirstFree relies on.
    _SFXs_key[sfx].sources.emplace_back(source);
    _volumeRates_sfx[sfx] = volumeRate;
}

// Null stands both for an id that was never added and for a source that has been destroyed.
engine::AudioSource* SoundManager::MusicSource(EMusic music) const {
    const auto it = _musics_key.find(music);
    return it == _musics_key.end() ? nullptr : it->second.Get();
}

std::vector<engine::AudioSource*> SoundManager::SfxSources(ESFX sfx) const {
    std::vector<engine::AudioSource*> out;
    // A destroyed source appears as a null entry, so the result has the pool's full length.
    if (const auto it = _SFXs_key.find(sfx); it != _SFXs_key.end())
        for (const auto& s : it->second.sources) out.push_back(s.Get());
    return out;
}

std::vector<engine::AudioSource*> SoundManager::PathSources(std::string_view path) const {
    std::vector<engine::AudioSource*> out;
    if (const auto it = _SFXs_path.find(path); it != _SFXs_path.end())
        for (const auto& s : it->second.sources) out.push_back(s.Get());
    return out;
}

engine::AudioSource* SoundManager::PlayMusic(EMusic music, bool loop, float volumeRate, float fadeIn,
                                             bool fromStart) {
    // All checks come before StopMusic, so a call that fails leaves the running track alone.
    if (music == EMusic::None) {
        EditorDebug::LogError("SoundManager, PlayMusic : EMusic not found(key is None)");
        return nullptr;
    }
    const auto it = _musics_key.find(music);
    if (it == _musics_key.end()) {
        EditorDebug::LogError("SoundManager, PlayMusic : EMusic not found(key = " + std::string(Name(music)) +
                              ")");
        return nullptr;
    }
    engine::AudioSource* source = it->second.Get();
    if (!source) {
        EditorDebug::LogError("SoundManager, PlayMusic : audioSource is null");
        return nullptr;
    }
    // Must run before _currentMusic is set: it fades out whatever track is current and then clears
    // that field.
    StopMusic(1.0f);
    // A fade-out still running on this source (the same track played again) would pause it.
    engine::tween::Kill(source);
    _currentMusic = music;
    const auto options = SoundOptions();
    // A muted track is still started, so the mute can be lifted later with the music already
    // running.
    source->SetMute(options.muteMusic);
    source->SetVolume(0.0f);
    source->SetLoop(loop);
    // Stopping rewinds the source. Without it, a track that StopMusic paused goes on from where it
    // was.
    if (fromStart) source->Stop();
    source->Play();
    // A music option of 50 and a rate of 1 give a target of 0.5, reached from 0 over fadeIn
    // seconds. At a target of 0 there is no fade, and the track runs silently but still counts as
    // playing.
    const float target = Percent(options.music) * volumeRate;
    if (target > 0.0f) {
        engine::tween::Kill(source);
        engine::tween::Fade(source, target, fadeIn);
    }
    return source;
}

void SoundManager::StopMusic(float fadeOut) {
    if (_currentMusic == EMusic::None) return;
    const auto it = _musics_key.find(_currentMusic);
    if (it == _musics_key.end()) return;
    // Cleared before the fade starts, so IsPlayingMusic reports false at once and a second stop
    // does nothing.
    _currentMusic = EMusic::None;
    engine::AudioSource* source = it->second.Get();
    if (!source) return;
    if (fadeOut > 0.0f) {
        engine::tween::Kill(source);
        engine::Ref<engine::AudioSource> kept(source);
        // Pausing waits for the end of the fade, and the reference covers a source destroyed in
        // the meantime. Pause and not Stop, so the position is kept for a later resume.
        engine::tween::Fade(source, 0.0f, fadeOut).OnComplete([kept] {
            if (auto* s = kept.Get()) s->Pause();
        });
    } else {
        source->SetVolume(0.0f);
        source->Pause();
    }
}

// Looks at the current track alone. One that is fading out no longer counts, and a track without
// looping turns this false when it ends.
bool SoundManager::IsPlayingMusic() const {
    if (_currentMusic == EMusic::None) return false;
    const auto* source = MusicSource(_currentMusic);
    return source && source->isPlaying();
}

engine::AudioSource* SoundManager::SfxPool::FirstFree() {
    // Sources are only ever added at the end, and one stops playing only through a change
    // the stop count sees: while it stands, those before the last one found are still busy,
    // so a burst of effects in one frame walks the list once, not once per effect.
    const uint64_t now = engine::AudioSource::StopCount();
    // Resumes at the last index found, not after it, because that source may never have been
    // started, for instance while effects are muted. If index 2 was found and nothing has stopped
    // since, the walk begins at 2; after a stop it begins at 0. Destroyed sources are passed over.
    size_t i = stops == now ? from : 0;
    while (i < sources.size() && !(sources[i] && !sources[i]->isPlaying())) ++i;
    stops = now;
    // With no free source this is the pool's size, which is the index of the source the caller
    // then appends.
    from = i;
    return i < sources.size() ? sources[i].Get() : nullptr;
}

engine::AudioSource* SoundManager::PlaySFX(ESFX sfx, float delay, float pitch, float volumeRate, bool loop,
                                           bool overlap) {
    if (sfx == ESFX::None) {
        EditorDebug::LogError("SoundManager, PlaySFX : ESFX not found(key is None)");
        return nullptr;
    }
    const auto it = _SFXs_key.find(sfx);
    if (it == _SFXs_key.end() || it->second.sources.empty()) {
        EditorDebug::LogError("SoundManager, PlaySFX : ESFX not found(key = " + std::string(Name(sfx)) + ")");
        return nullptr;
    }
    // A free source is reused and the pool grows only when all are busy, so it settles at the
    // largest number of sounds played at once.
    engine::AudioSource* chosen = it->second.FirstFree();
    if (!chosen && _gbj) {
        const engine::AudioSource* first = it->second.sources.front().Get();
        chosen = _gbj->AddComponent<engine::AudioSource>();
        // The clip comes from the first source in the pool, so growing needs no load.
        if (chosen && first) chosen->SetClip(first->clip());
        if (chosen) it->second.sources.emplace_back(chosen);
    }
    // Checked with count because indexing a missing id would insert a rate of 0 and silence the
    // effect.
    const float rate = _volumeRates_sfx.count(sfx) ? _volumeRates_sfx[sfx] : 1.0f;
    return PlaySFX(chosen, delay, pitch, rate * volumeRate, loop, overlap);
}

engine::AudioSource* SoundManager::PlaySFX(std::string_view path, float delay, float pitch, float volumeRate,
                                           bool loop, bool overlap) {
    auto it = _SFXs_path.find(path);
    // Paths have pools of their own, apart from the ids, and take no table rate. The pool is
    // filled on first play, so no preload is needed.
    if (it == _SFXs_path.end()) it = _SFXs_path.emplace(std::string(path), SfxPool{}).first;
    engine::AudioSource* chosen = it->second.FirstFree();
    if (!chosen) {
        chosen = LoadAudioSource(path);
        if (!chosen) return nullptr;
        it->second.sources.emplace_back(chosen);
    }
    return PlaySFX(chosen, delay, pitch, volumeRate, loop, overlap);
}

engine::AudioSource* SoundManager::PlaySFX(engine::AudioSource* source, float delay, float pitch,
                                           float volumeRate, bool loop, bool) {
    if (!source) {
        EditorDebug::LogError("SoundManager, PlaySFX : audioSource is null");
        return nullptr;
    }
    const auto options = SoundOptions();
    // While effects are muted the source is returned without being started or changed. It stays
    // free for the next call.
    if (options.muteSfx) return source;
    // A reused source may still carry the flag set by MuteSfx.
    source->SetMute(false);
    // With the option at 50, an effect rate of 0.7 and a call rate of 1, the volume is 0.5 * 0.7 =
    // 0.35.
    source->SetVolume(Percent(options.sfx) * volumeRate);
    source->SetPitch(pitch);
    source->SetLoop(loop);
    if (delay > 0.0f)
        source->PlayDelayed(delay);
    else
        source->Play();
    return source;
}

// Walks the pools kept by id; those kept by path are separate.
void SoundManager::StopAllSfx() {
    for (auto& [id, list] : _SFXs_key)
        for (auto& s : list.sources)
            if (s) s->Stop();
}

// Sets the flag on all tracks, not just the current one. Volume and position are untouched, so
// lifting the mute continues the music in place.
void SoundManager::MuteMusic(bool mute) {
    for (auto& [id, s] : _musics_key)
        if (s) s->SetMute(mute);
}

void SoundManager::MuteSfx(bool mute) {
    for (auto& [id, list] : _SFXs_key)
        for (auto& s : list.sources)
            if (s) s->SetMute(mute);
}

void SoundManager::SetMusicVolume_WithOption() {
    // The option alone is written here, as a fraction: 30 gives 0.3.
    const float volume = Percent(SoundOptions().music);
    for (auto& [id, s] : _musics_key)
        if (s) s->SetVolume(volume);
}

void SoundManager::SetSFXVolume_WithOption() {
    // Holds for a source until it is played again, when PlaySFX writes the volume anew with its
    // rates.
    const float volume = Percent(SoundOptions().sfx);
    for (auto& [id, list] : _SFXs_key)
        for (auto& s : list.sources)
            if (s) s->SetVolume(volume);
}

// The ratio is an offset from normal speed: 0 restores it, and 0.2 sets the pitch to 1.2.
void SoundManager::SetMusicTempo(float ratio) {
    for (auto& [id, s] : _musics_key)
        if (s) s->SetPitch(1.0f + ratio);
}

// The volume is a fraction used as given, without the option. An id that was never added is
// logged, while a source that has been destroyed is skipped silently.
void SoundManager::SetMusicVolume(EMusic music, float volume, float delay, float time) {
    engine::AudioSource* source = MusicSource(music);
    if (!_musics_key.count(music)) {
        EditorDebug::LogError(
            "SoundManager, SetMusicVolume : EMusic not found(key = " + std::string(Name(music)) + ")");
        return;
    }
    if (!source) return;
    // Applies at once only when both times are 0. Otherwise a tween moves the volume from its
    // present value after the delay.
    if (delay == 0.0f && time == 0.0f)
        source->SetVolume(volume);
    else
        engine::tween::Fade(source, volume, time).SetDelay(delay);
}

void SoundManager::SetMusicVolume(float volume, float delay, float time) {
    for (auto& [id, s] : _musics_key) SetMusicVolume(id, volume, delay, time);
}

// ---- GameBGMManager

void GameBGMManager::Awake() {
    // The base call registers the instance, so it must stay in this override.
    Singleton<GameBGMManager>::Awake();
    _soundManager = SoundManager::Instance();
}

void GameBGMManager::Play(float delay, const std::vector<SoundManager::EMusic>& bgms) {
    if (auto* sm = _soundManager.Get()) sm->StopMusic(1.0f);
    // An empty list ends the rotation without stopping the routine directly: CoUpdate finds no
    // list after its next wait and returns.
    if (bgms.empty()) {
        _bgms.reset();
        return;
    }
    _delay = delay;
    // List and delay must be stored before the routine starts, since it reads both.
    _bgms = bgms;
    // One rotation at a time: a second routine would start tracks over the first's.
    StopRoutine(kRoutineName);
    StartRoutine(CoUpdate(), {.name = std::string(kRoutineName)});
}

void GameBGMManager::Stop() {
    // Dropping the list also makes a new CoUpdate return at once, until Play supplies another.
    _bgms.reset();
    if (auto* sm = _soundManager.Get()) sm->StopMusic(1.0f);
    StopRoutine(kRoutineName);
}

engine::Routine GameBGMManager::CoUpdate() {
    if (!_bgms) co_return;
    if (_delay > 0.0f) co_await engine::WaitForSecondsRealtime(_delay);
    // The list can be dropped during any wait, so it is checked again before it is indexed.
    if (!_bgms || _bgms->empty()) co_return;
    // The upper bound is exclusive, so the result is a valid index.
    _curBGM = engine::random::Range(0, static_cast<int32_t>(_bgms->size()));
    for (;;) {
        // Played without looping, since the end of the track is what moves the rotation on. A
        // track paused earlier resumes where it was left.
        if (auto* sm = _soundManager.Get())
            sm->PlayMusic((*_bgms)[static_cast<size_t>(_curBGM)], false, 1.0f, 1.0f, false);
        // Gives the track time to get going before the polling below. A track that could not be
        // played passes through here too, and the rotation moves to another one after both waits.
        co_await engine::WaitForSecondsRealtime(2.0);
        while (_soundManager && _soundManager->IsPlayingMusic()) co_await engine::NextFrame();
        co_await engine::WaitForSecondsRealtime(3.0);
        if (!_bgms || _bgms->empty()) co_return;
        const auto count = static_cast<int32_t>(_bgms->size());
        // The draw leaves out the last index, and a draw equal to the current track moves up by
        // one, so a list of two or more never repeats a track directly. With three tracks and 1
        // just played, a draw of 0 stays 0 and a draw of 1 becomes 2. The wrap to 0 serves a list
        // with a single track.
        int32_t next = engine::random::Range(0, count - 1);
        if (next == _curBGM) next = next + 1 >= count ? 0 : next + 1;
        _curBGM = next;
    }
}
