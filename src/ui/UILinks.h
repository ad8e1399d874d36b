#pragma once
// What the panels read from layers that are not all there yet: string-table texts,
// sound effects and the notice row. Tests and those layers set the hooks; without a
// hook the panels get the defaults below.
#include <cstdint>
#include <functional>
#include <string>

namespace ui_links {

// The sound effects the framework plays (their numbers in the sound manager).
enum class ESFX : int32_t { BtnCommon = 1, SimpleMsg = 17 };

struct Links {
    std::function<std::string(int32_t key)> getString;
    std::function<void(ESFX key)> playSFX;
    // `_text` of row 1 of the notice table.
    std::function<std::string()> noticeOnlyOneText;
};

// The hooks; a world reset empties them.
Links& Set();

// Without a hook: TableManager::GetString.
std::string GetString(int32_t key);
// Without a hook nothing plays.
void PlaySFX(ESFX key);
// Without a hook empty: the notice table has no text column yet.
std::string NoticeOnlyOneText();

inline constexpr int32_t kStringOk = 99101407;
inline constexpr int32_t kStringCancel = 99101408;

}  // namespace ui_links
