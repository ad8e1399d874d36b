#pragma once
// The tooltip record and the display record of an item or reward, and the
// builder that fills the display record from the item's kind and count.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "tables/Table_Enums.h"

namespace engine {
struct Sprite;
}

namespace InGameUtil {

struct ItemInformStr {
    Table_Enums::EItemType itemType = Table_Enums::EItemType::None;
    int64_t count = 0;
    std::string desc;

    ItemInformStr() = default;
    ItemInformStr(Table_Enums::EItemType type, int64_t amount, std::string description = {})
        : itemType(type), count(amount), desc(std::move(description)) {}
    explicit ItemInformStr(std::string description) : desc(std::move(description)) {}
};

struct ResourceHelperStr {
    std::string _name;
    std::shared_ptr<const engine::Sprite> _abilityBack;
    std::shared_ptr<const engine::Sprite> _icon;
    engine::Vec2 _localScale{1.0f, 1.0f};
    std::string _countStr;
    bool _SetNativeSize = true;
    bool _FitHeight_32 = false;
};

class ResourceManageHelper {
public:
    // For Ability_Item and Skin_Item the second argument is the row key, else the count.
    // A key without a row gives the record without a name or icon.
    static ResourceHelperStr GetResourceHelperStr(Table_Enums::EItemType type, int32_t countOrKey);
    static ResourceHelperStr GetResourceHelperStr(int32_t type, int32_t countOrKey) {
        return GetResourceHelperStr(static_cast<Table_Enums::EItemType>(type), countOrKey);
    }
};

}  // namespace InGameUtil

// A Korean source text and the string key that replaces it (localization tooling).
struct KoreanAndKey {
    std::string Korean;
    int32_t key = 0;
    KoreanAndKey(std::string korean, int32_t k) : Korean(std::move(korean)), key(k) {}
};
