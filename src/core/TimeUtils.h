#pragma once
// Local wall-clock time stamps and remaining-time texts with unit words from the
// string table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Time.h"

class TimeUtils {
public:
    // String keys of the time texts.
    static constexpr int32_t kKeyNoTime = 99101343;
    static constexpr int32_t kKeyDay = 99101344;
    static constexpr int32_t kKeyHour = 99101345;
    static constexpr int32_t kKeyMinute = 99101346;
    static constexpr int32_t kKeySecond = 99101347;
    static constexpr int32_t kKeySuffix = 99101348;

    // Seconds from 1970-01-01 00:00 to the local wall-clock time, without any zone conversion.
    static int32_t GetCurrentTimestamp();
    static int32_t GetTimestamp(const engine::time::DateTime& dateTime);
    static int32_t GetTimestampSubtract(const engine::time::DateTime& a, const engine::time::DateTime& b);

    // Largest unit, then the default suffix unless a switch text is given (it is not written).
    static std::string GetRemainTimeString(int64_t seconds,
                                           std::optional<std::string_view> noSuffix = std::nullopt);
    // The end stamp minus now; the start stamp is not used.
    static std::string GetRemainTimeString(int32_t startStamp, int32_t endStamp);
    static std::string GetRemainTimeString_Simple(int64_t seconds);
    static std::string GetRemainTimeString_2(int32_t seconds);
    static std::string GetRemainTimeString_3(int32_t seconds);
    static std::string GetRemainTimeString_4(int32_t seconds);
    static std::string GetRemainTimeString_5(int32_t seconds);
    static std::string GetRemainTimeString_6(int32_t seconds);
    static std::string GetRemainTimeString_7(int32_t seconds);
    static std::string GetRemainTimeString_8(int32_t seconds);
    static std::string GetRemainTimeString_9(int32_t seconds);
    // Count, a space and the unit: days, hours and minutes only (empty below a minute).
    static std::string GetRemainTimeString_10(int64_t seconds);
    // Count, a space and the unit, down to seconds.
    static std::string GetRemainTimeString_11(int64_t seconds);
};
