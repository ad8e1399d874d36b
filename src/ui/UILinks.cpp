#include "ui/UILinks.h"

#include "engine/base/World.h"
#include "tables/TableManager.h"

namespace ui_links {

Links& Set() {
    static Links links;
    static const bool registered = [] {
        engine::world::RegisterReset("ui_links", [] { links = Links{}; });
        return true;
    }();
    (void)registered;
    return links;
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
