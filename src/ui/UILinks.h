#pragma once
// What the panels take from other layers: string-table texts, sound effects and the
// notice row. Tests set the hooks to watch or stand in; without a hook the panels use
// the defaults below.
#include <cstdint>
#include <functional>
#include <string>

#include "core/SoundManager.h"

namespace ui_links {

using ESFX = SoundManager::ESFX;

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
// Without a hook: SoundManager::PlaySFX.
void PlaySFX(ESFX key);
// Without a hook empty: the notice table has no text column yet.
std::string NoticeOnlyOneText();

inline constexpr int32_t kStringOk = 99101407;
inline constexpr int32_t kStringCancel = 99101408;

}  // namespace ui_links
