/*
 * Sends each read through one shared set of replaceable hooks, falling back to the table layer, or
 * to default options for sound, while a hook is empty.
 */
#include "core/CoreLinks.h"

#include "engine/base/World.h"
#include "tables/ItemTexts.h"
#include "tables/TableManager.h"

namespace core_links {
Links& Set() {
    static engine::world::Resettable<Links> links("core_links");
    return links.Get();
}

std::string GetString(int32_t key) {
    // The hook is looked up on every call, so setting one takes effect at the next read.
    return Set().getString ? Set().getString(key) : TableManager::GetString(key);
}
int32_t Language() {
    return Set().language ? Set().language() : static_cast<int32_t>(TableManager::pLanguageType());
}
std::string ItemTypeTitle(Table_Enums::EItemType type, int32_t count) {
    return Set().itemTypeTitle ? Set().itemTypeTitle(type, count) : tables::GetItemTypeTitle(type, count);
}
SoundOptions Sound() {
    return Set().soundOptions ? Set().soundOptions() : SoundOptions{};
}

}  // namespace core_links
