#pragma once
// One stat option: a type and its parameters, added to a stat block or withdrawn from
// it. Relic and skin options hold it; other players' snapshots apply their set options
// through it. The parameter arrays come from a pool kept by exact length, so a warm
// re-Init allocates nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ArrayPool.h"
#include "tables/Table_Enums.h"

class Status;

class Option {
public:
    using EOptionType = Table_Enums::EOptionType;

    Option() = default;
    Option(const Option& other);
    Option(Option&& other) noexcept;
    Option& operator=(const Option& other);
    Option& operator=(Option&& other) noexcept;
    // Gives the array back; an option that dies while applied stops being one of its
    // block's holders (the block keeps what it was given).
    virtual ~Option();

    void Init(EOptionType optionType, std::span<const float> parameters);
    void Init(EOptionType optionType, const std::vector<float>& parameters) {
        Init(optionType, std::span<const float>(parameters));
    }
    // `parameterCapacity` zeros; the caller writes them through pParams.
    void Init(EOptionType optionType, int32_t parameterCapacity);

    EOptionType GetOptionType() const { return _optionType; }
    // The array itself (empty before Init and after a release).
    std::span<float> pParams() { return {_params.get(), _params ? _paramCount : 0}; }
    std::span<const float> pParams() const { return {_params.get(), _params ? _paramCount : 0}; }
    std::vector<float> GetParams_2() const;

    void Release();
    void ReleaseParams();

    // On the block of the player's equip slot 0..5, only while that slot holds a weapon.
    void ApplyToStatus(int32_t equipIndex, bool isCancel);
    void ApplyToStatus(Status& status, bool isCancel);

private:
    void Forget(const Status* status);

    EOptionType _optionType = EOptionType::None;
    ArrayPool<float>::Array _params;
    std::size_t _paramCount = 0;
};
