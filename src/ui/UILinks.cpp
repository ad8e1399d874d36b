/*
 * Each call first looks in one shared set of hooks and otherwise falls back to the default, so a
 * hook set or emptied at run time takes effect from the next call on.
 */
#include "ui/UILinks.h"

#include "engine/base/World.h"
#include "tables/TableManager.h"

namespace ui_links {

Links& Set() {
    static engine::world::Resettable<Links> links("ui_links");
    return links.Get();
}

std::string GetString(int32_t key) {
    if (const auto& fn = Set().getString) return fn(key);
    return TableManager::GetString(key);
}

void PlaySFX(ESFX key) {
    if (const auto& fn = Set().playSFX) {
        fn(key);
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(key);
}

std::string NoticeOnlyOneText() {
    if (const auto& fn = Set().noticeOnlyOneText) return fn();
    return {};
}

}  // namespace ui_links
