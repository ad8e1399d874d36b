#pragma once
// Values of the current run: how the player signed in, the chosen server, push
// identity, the channel service's data and the duplicate-login flag.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GenericSingleton.h"
#include "state/ChannelData.h"

enum class ELoginType : int32_t { None = 0, Google = 1, GameCenter = 2, Guest = 3 };
const char* ELoginTypeName(ELoginType type);

class GlobalData : public GenericSingleton<GlobalData> {
public:
    static constexpr const char* kLoginTypeKey = "login_type";

    // Next key handed to a created or reused entity; wraps to 1 past the maximum.
    static inline int32_t _uniqueKey = 1;
    static constexpr int32_t _uniqueKeyMax = 1000000;

    GlobalData();

    ELoginType pLoginType() const { return _loginType; }
    // Reads the preference "login_type" (default None).
    void LoadLoginType();
    // Sets it and writes the preference.
    void SetLoginType(ELoginType type);

    bool IsUse(std::string_view code) const;
    std::optional<std::string> GetConfigValue(std::string_view code) const;

    std::string _push_user_id;
    std::string _push_token;
    bool _push_subscribed = false;
    ELoginType _loginType = ELoginType::None;
    // None until "/servers" answered.
    std::shared_ptr<ChannelData> _channel_data;
    bool _isOverlapMsg = false;
    int32_t _selectedServer = -1;
};
