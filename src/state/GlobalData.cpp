/*
 * Keeps the sign-in type in step with the preferences and answers channel switches and
 * configuration values by forwarding to the channel data, which is empty until it arrives.
 */
#include "state/GlobalData.h"

#include "engine/base/World.h"
#include "engine/platform/Preferences.h"

const char* ELoginTypeName(ELoginType type) {
    switch (type) {
        case ELoginType::None:
            return "None";
        case ELoginType::Google:
            return "Google";
        case ELoginType::GameCenter:
            return "GameCenter";
        case ELoginType::Guest:
            return "Guest";
    }
    return "?";
}

GlobalData::GlobalData() {
    // The counter is static and not part of the object, so a registered world reset puts it back
    // to 1.
    engine::world::RegisterReset("GlobalData._uniqueKey", [] { _uniqueKey = 1; });
}

void GlobalData::LoadLoginType() {
    _loginType = static_cast<ELoginType>(engine::Preferences::GetInt(kLoginTypeKey, 0));
}

void GlobalData::SetLoginType(ELoginType type) {
    _loginType = type;
    engine::Preferences::SetInt(kLoginTypeKey, static_cast<int32_t>(type));
}

bool GlobalData::IsUse(std::string_view code) const {
    // Without channel data every switch reads as off.
    return _channel_data && _channel_data->IsUse(code);
}

std::optional<std::string> GlobalData::GetConfigValue(std::string_view code) const {
    if (!_channel_data) return std::nullopt;
    return _channel_data->GetConfigValue(code);
}
