/*
 * Holds the player's sound, frame rate and notice settings in static fields and moves them to and
 * from Preferences. The sound manager is given an adapter during static initialisation and reads
 * the fields through it at each query. Load, Save and the adapter each call RegisterReset first,
 * so the world knows how to restore the defaults whichever of them runs first. Notices are stored
 * one per key, as Base64 text around a small JSON object.
 */
#include "state/GameOption.h"

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Crypto.h"
#include "engine/platform/Preferences.h"

namespace {

using engine::Preferences;

}  // namespace

namespace {
// The volume, mute and frame rate values repeat the fallbacks in Load; change both together. The
// screen sizes and the win effect flag are not stored by Save, so this is where they return to
// their defaults.
void ResetOptions() {
    GameOption::_volume_Music = 100;
    GameOption::_volume_SFX = 100;
    GameOption::_mute_sfx = false;
    GameOption::_mute_music = false;
    GameOption::_target_fps = 60;
    GameOption::_screen_origin_width = 0;
    GameOption::_screen_origin_height = 0;
    GameOption::_screen_width = 720;
    GameOption::_screen_height = 1280;
    GameOption::_dic_noti.clear();
    GameOption::_knockoutstage_show_win_effect = false;
}
}  // namespace

void GameOption::RegisterReset() {
    // Asked at every sound played: the world keeps a reset for good, so it is given once.
    static const bool registered = (engine::world::RegisterReset("GameOption", ResetOptions), true);
    (void)registered;
}

namespace {

// What the sound manager plays by: the options as they are at each play.
class SoundOptionsOfGame final : public ISoundOptions {
public:
    // The comma operator registers the reset, then yields the field. Reading it at call time means
    // a changed option takes effect without installing the adapter again.
    int32_t MusicVolume() const override { return (GameOption::RegisterReset(), GameOption::_volume_Music); }
    int32_t SfxVolume() const override { return (GameOption::RegisterReset(), GameOption::_volume_SFX); }
    bool IsMuteSfx() const override { return (GameOption::RegisterReset(), GameOption::_mute_sfx); }
    bool IsMuteMusic() const override { return (GameOption::RegisterReset(), GameOption::_mute_music); }
};

const SoundOptionsOfGame kSoundOptions;
// Runs before main as a side effect of initialising the constant. It must stay below
// `kSoundOptions`, since objects in one source file are initialised in order; the manager receives
// a pointer to that static object.
const bool kSoundOptionsInstalled = (SoundManager::InstallOptions(&kSoundOptions), true);

// The three field names and the date format must match what Deserialize reads.
std::string Serialize(const LocalPushMessage& m) {
    auto when = engine::time::Format(m.send_after, "yyyy-MM-dd HH:mm:ss");
    engine::json::OrderedJson j = engine::json::OrderedJson::object();
    j["id"] = m.id;
    j["recipients"] = m.recipients;
    j["send_after"] = when ? *when : std::string();
    return engine::crypto::Base64Encode(j.dump());
}

// All or nothing: bad Base64, bad JSON, a missing or non-string field or an unreadable date gives
// no message, so Load never stores a half-filled one.
std::optional<LocalPushMessage> Deserialize(const std::string& text) {
    auto bytes = engine::crypto::Base64Decode(text);
    if (!bytes) return std::nullopt;
    auto j = engine::json::Parse(engine::crypto::ToText(*bytes));
    if (!j || !j->is_object()) return std::nullopt;
    LocalPushMessage m;
    auto str = [&](const char* key) -> std::optional<std::string> {
        auto it = j->find(key);
        if (it == j->end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto id = str("id");
    auto recipients = str("recipients");
    auto when = str("send_after");
    if (!id || !recipients || !when) return std::nullopt;
    auto date = engine::time::Parse(*when, "yyyy-MM-dd HH:mm:ss");
    if (!date) return std::nullopt;
    m.id = *id;
    m.recipients = *recipients;
    m.send_after = *date;
    return m;
}

}  // namespace

// These names are also the Preferences keys of the notices, so renaming one cuts off whatever is
// stored under the earlier name.
const char* ELocalPushKeyName(ELocalPushKey key) {
    switch (key) {
        case ELocalPushKey::Mine:
            return "Mine";
        case ELocalPushKey::Maze:
            return "Maze";
        case ELocalPushKey::Weapon_Honor:
            return "Weapon_Honor";
        case ELocalPushKey::Relic_Honor:
            return "Relic_Honor";
        case ELocalPushKey::LocalPush_Key_Last:
            return "LocalPush_Key_Last";
    }
    return "?";
}

void GameOption::Load() {
    RegisterReset();
    _volume_Music = Preferences::GetInt("VOLUME_MUSIC", 100);
    // Anything below 1 becomes 0, so a stored -5 loads as silence.
    if (_volume_Music < 1) _volume_Music = 0;
    _volume_SFX = Preferences::GetInt("VOLUME_SFX", 100);
    if (_volume_SFX < 1) _volume_SFX = 0;
    // Only a stored 1 mutes; 0, 2 or a missing entry leaves the sound on.
    _mute_sfx = Preferences::GetInt("MUTE_SFX", 0) == 1;
    _mute_music = Preferences::GetInt("MUTE_MUSIC", 0) == 1;
    _target_fps = Preferences::GetInt("TARGET_FPS", 60);
    // Counts from 0 up to the last marker, so a new key belongs before that marker, without gaps
    // in the numbering, and needs its own name in ELocalPushKeyName.
    for (int32_t i = 0; i < static_cast<int32_t>(ELocalPushKey::LocalPush_Key_Last); ++i) {
        const auto key = static_cast<ELocalPushKey>(i);
        const std::string text = Preferences::GetString(ELocalPushKeyName(key), "");
        if (text.empty()) continue;
        // A slot that does not read back is skipped so that start-up goes on.
        if (auto m = Deserialize(text)) {
            _dic_noti[key] = *m;
        } else {
            engine::log::Warning(std::string("GameOption: the stored notice of ") + ELocalPushKeyName(key) +
                                 " does not read back");
        }
    }
}

void GameOption::Save() {
    RegisterReset();
    Preferences::SetInt("VOLUME_MUSIC", _volume_Music);
    Preferences::SetInt("VOLUME_SFX", _volume_SFX);
    Preferences::SetInt("MUTE_SFX", _mute_sfx ? 1 : 0);
    Preferences::SetInt("MUTE_MUSIC", _mute_music ? 1 : 0);
    Preferences::SetInt("TARGET_FPS", _target_fps);
    for (const auto& [key, message] : _dic_noti)
        Preferences::SetString(ELocalPushKeyName(key), Serialize(message));
    // The setters above report nothing; a failure shows up here and is logged, while the options
    // in memory stay in force.
    auto st = Preferences::Save();
    if (!st) engine::log::Error(st.error());
}
