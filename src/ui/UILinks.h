#pragma once
// What the panels read from the layers above the UI framework: string-table texts,
// sound effects, server switches and the notice row. Those layers set the hooks when
// they start; until a hook is set the panels get the defaults below.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui_links {

// The sound effects the framework plays (their numbers in the sound manager).
enum class ESFX : int32_t { BtnCommon = 1, SimpleMsg = 17 };

struct Links {
    std::function<std::string(int32_t key)> getString;
    std::function<void(ESFX key)> playSFX;
    std::function<std::optional<int64_t>(int32_t id)> globalValue;
    // `_text` of row 1 of the notice table.
    std::function<std::string()> noticeOnlyOneText;
};

// The hooks; a world reset empties them.
Links& Set();

// The string-table text; without a hook the texts of the default button labels
// ("OK", "Cancel") and empty text for every other key.
std::string GetString(int32_t key);
void PlaySFX(ESFX key);
// A server global value by id; none while unknown.
std::optional<int64_t> GlobalValue(int32_t id);
std::string NoticeOnlyOneText();

inline constexpr int32_t kStringOk = 99101407;
inline constexpr int32_t kStringCancel = 99101408;

}  // namespace ui_links
