#pragma once
// Event types hash to their integer value through this table.
#include <cstdint>

#include "core/EType.h"
#include "core/EnumDictionary.h"
#include "core/GenericSingleton.h"

namespace ObserverSystem {

class ETypeManager : public GenericSingleton<ETypeManager> {
public:
    ETypeManager();
    // Fails with std::out_of_range for Max and any number outside None..OnGuildMainForceRefresh.
    int32_t AsInt(EType type) const { return _dic.Item(type); }

    Tarnwick::EnumDictionary<EType, int32_t> _dic;
};

class ETypeEqualityComparer {
public:
    bool Equals(EType b1, EType b2) const { return b1 == b2; }
    int32_t GetHashCode(EType bx) const { return ETypeManager::Instance().AsInt(bx); }

    bool operator()(EType b1, EType b2) const { return Equals(b1, b2); }
    size_t operator()(EType bx) const { return static_cast<size_t>(static_cast<uint32_t>(GetHashCode(bx))); }
};

}  // namespace ObserverSystem
