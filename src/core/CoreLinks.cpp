#include "core/CoreLinks.h"

#include "engine/base/World.h"
#include "tables/ItemTexts.h"
#include "tables/TableManager.h"

namespace core_links {
namespace {
Links& Storage() {
    static Links links;
    return links;
}
}  // namespace

Links& Set() {
    engine::world::RegisterReset("core_links", [] { Storage() = Links{}; });
    return Storage();
}

std::string GetString(int32_t key) {
    return Storage().getString ? Storage().getString(key) : TableManager::GetString(key);
}
int32_t Language() {
    return Storage().language ? Storage().language() : static_cast<int32_t>(TableManager::pLanguageType());
}
std::string ItemTypeTitle(Table_Enums::EItemType type, int32_t count) {
    return Storage().itemTypeTitle ? Storage().itemTypeTitle(type, count) : tables::GetItemTypeTitle(type, count);
}
SoundOptions Sound() { return Storage().soundOptions ? Storage().soundOptions() : SoundOptions{}; }

}  // namespace core_links
