#pragma once
// The player's device-side options for the whole process: volumes and mutes, the
// target frame rate, the screen sizes and the scheduled local push notices.
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Result.h"
#include "engine/base/Time.h"
#include "engine/data/Json.h"

enum class ELocalPushKey : int32_t {
    Mine = 0,
    Maze = 1,
    Weapon_Honor = 2,
    Relic_Honor = 3,
    LocalPush_Key_Last = 4
};
const char* ELocalPushKeyName(ELocalPushKey key);

struct LocalPushMessage {
    std::string id;
    std::string recipients;
    engine::time::DateTime send_after;  // UTC
    bool operator==(const LocalPushMessage&) const = default;
};

class GameOption {
public:
    GameOption() = delete;

    static inline int32_t _volume_Music = 100;
    static inline int32_t _volume_SFX = 100;
    static inline bool _mute_sfx = false;
    static inline bool _mute_music = false;
    static inline int32_t _target_fps = 60;
    static inline int32_t _screen_origin_width = 0;
    static inline int32_t _screen_origin_height = 0;
    static inline int32_t _screen_width = 720;
    static inline int32_t _screen_height = 1280;
    static inline std::map<ELocalPushKey, LocalPushMessage> _dic_noti;
    static inline bool _knockoutstage_show_win_effect = false;

    static void Load();
    static void Save();
    // Registers the world reset of the options; Load, Save and every reader of the
    // options call it, so a test that sets a field directly is undone too.
    static void RegisterReset();
    // The frame rate to apply: 60 in place of a stored value below 1.
    static int32_t AppliedFrameRate() { return _target_fps < 1 ? 60 : _target_fps; }
};
