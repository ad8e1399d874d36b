#include "ui/UILinks.h"

#include "engine/base/World.h"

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
    if (key == kStringOk) return "OK";
    if (key == kStringCancel) return "Cancel";
    return {};
}

void PlaySFX(ESFX key) {
    if (const auto& fn = Set().playSFX) fn(key);
}

std::optional<int64_t> GlobalValue(int32_t id) {
    if (const auto& fn = Set().globalValue) return fn(id);
    return std::nullopt;
}

std::string NoticeOnlyOneText() {
    if (const auto& fn = Set().noticeOnlyOneText) return fn();
    return {};
}

}  // namespace ui_links
