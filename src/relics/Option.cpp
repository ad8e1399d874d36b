/*
 * Adds an option's parameters to a stat block, or takes them off again. The additive kinds change
 * one or two stats, flat MP moves by a whole amount, and three kinds overwrite their stats. Those
 * three share a list of which option is applied to which block, so that withdrawing one can bring
 * back another. The list stores option addresses, so moving, assigning and destroying an option
 * all keep it in step. A withdrawal works from the current parameters, which must still be those
 * that were applied.
 */
#include "relics/Option.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/Status.h"
#include "engine/base/Num.h"
#include "engine/base/World.h"
#include "state/GameData.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"

namespace {

using EOptionType = Table_Enums::EOptionType;

// Types that set their three stats instead of adding: a withdrawal zeroes them, so the
// options still holding that kind on the block are put back afterwards, in the order they
// were applied (the last one wins, as it did before).
bool Sets(EOptionType type) {
    return type == EOptionType::RangeAtt || type == EOptionType::ManyAtt || type == EOptionType::HardAtt;
}

// Neither pointer owns anything. The block's address is only compared, while the option is read
// again when its values are put back, so an entry must not outlive its option.
struct Holder {
    const Status* status;
    Option* option;
};

// Never destroyed: options that die at exit still leave it.
std::vector<Holder>& Holders() {
    static auto* holders = new engine::world::Resettable<std::vector<Holder>>("Option.holders");
    return holders->Get();
}

// A null status drops the option from each block it was applied to, as its end or reassignment
// needs.
void Unhold(const Status* status, const Option* option) {
    auto& holders = Holders();
    std::erase_if(holders, [&](const Holder& h) {
        return h.option == option && (status == nullptr || h.status == status);
    });
}

// Each additive type's first (and, for the level and team kinds, second) stat.
struct Adds {
    StatFloat Status::*first = nullptr;
    StatFloat Status::*second = nullptr;
};

// LvAtt with 0.1 and 0.02 adds 0.1 to _attRate and 0.02 to _attAccountRate. A kind left to the
// default has no first stat, and ApplyToStatus then adds nothing.
Adds AddsOf(EOptionType type) {
    switch (type) {
        case EOptionType::Hp:
            return {&Status::_hpRate};
        case EOptionType::Ac:
            return {&Status::_defRate};
        case EOptionType::AttSpeed:
            return {&Status::_attSpeedRate};
        case EOptionType::MoveSpeed:
            return {&Status::_moveSpeedRate};
        case EOptionType::CriDam:
            return {&Status::_criDmgRate};
        case EOptionType::Att:
            return {&Status::_attRate};
        case EOptionType::Damage:
            return {&Status::_dmgRate};
        case EOptionType::MonDamage:
            return {&Status::_norDmgRate};
        case EOptionType::BossAtt:
            return {&Status::_bossDmgRate};
        case EOptionType::GoldGet:
            return {&Status::_goldGetRate};
        case EOptionType::SoulGet:
            return {&Status::_soulGetRate};
        case EOptionType::SoulBonus:
            return {&Status::_soulBonusRate};
        case EOptionType::GoldUpCut:
            return {&Status::_goldLvUpReduceRate};
        case EOptionType::CriRes:
            return {&Status::_criResistant};
        case EOptionType::DamRes:
            return {&Status::_dmgResistant};
        case EOptionType::DefCut:
            return {&Status::_pieRate};
        case EOptionType::Cri:
            return {&Status::_criChance};
        case EOptionType::CoolTimeCut:
            return {&Status::_coolTimeReduceRate};
        case EOptionType::SkillDamage:
            return {&Status::_skillDmgRate};
        case EOptionType::LvDamage:
            return {&Status::_dmgRate, &Status::_accountLvDmgRate};
        case EOptionType::LvAtt:
            return {&Status::_attRate, &Status::_attAccountRate};
        case EOptionType::LvHp:
            return {&Status::_hpRate, &Status::_hpAccountRate};
        case EOptionType::LvAc:
            return {&Status::_defRate, &Status::_defAccountRate};
        case EOptionType::TeamDamage:
            return {&Status::_dmgRate, &Status::_teamAttPowerDmgRate};
        default:
            return {};
    }
}

// The first three parameters as they act: two decimals, ties to even.
std::array<float, 3> Rounded(std::span<const float> params) {
    // Parameters the option lacks stay 0. 0.125 becomes 12.5, then 12, and acts as 0.12, while
    // 0.375 acts as 0.38.
    std::array<float, 3> v{};
    for (size_t i = 0; i < v.size() && i < params.size(); ++i)
        v[i] = static_cast<float>(engine::num::RoundHalfEven(static_cast<double>(params[i]) * 100.0) / 100.0);
    return v;
}

// Writes all three stats of the kind, so an all-zero v clears it. The kinds use separate stats,
// and none disturbs another.
void SetKind(Status& s, EOptionType type, const std::array<float, 3>& v) {
    switch (type) {
        case EOptionType::RangeAtt:
            s._bonusTargetChance = v[0];
            s._bonusTargetCount = engine::num::TruncToInt32(v[1]);
            s._bonusTargetCoolTime = v[2];
            break;
        case EOptionType::ManyAtt:
            s._bonusHitChance = v[0];
            s._bonusHitCount = engine::num::TruncToInt32(v[1]);
            s._bonusHitCoolTime = v[2];
            break;
        case EOptionType::HardAtt:
            s._hardAttChance = v[0];
            s._hardAttRate = std::trunc(v[1]);
            s._hardAttCoolTime = v[2];
            break;
        default:
            break;
    }
}

}  // namespace

// The copy gets its own array but no place in the holder list: it has been applied to nothing,
// even when the source has.
Option::Option(const Option& other) : _optionType(other._optionType) {
    if (other._params) {
        _paramCount = other._paramCount;
        _params = ArrayPool<float>::ClaimWithExactLength(_paramCount);
        std::copy_n(other._params.get(), _paramCount, _params.get());
    }
}

Option::Option(Option&& other) noexcept
    : _optionType(other._optionType), _params(std::move(other._params)), _paramCount(other._paramCount) {
    other._optionType = EOptionType::None;
    other._paramCount = 0;
    // The block's holder moves with the option.
    for (Holder& h : Holders())
        if (h.option == &other) h.option = this;
}

Option& Option::operator=(const Option& other) {
    // Init gives the old array back before it copies, so assigning an option to itself would read
    // values already released.
    if (this != &other) Init(other._optionType, other.pParams());
    return *this;
}

Option& Option::operator=(Option&& other) noexcept {
    if (this == &other) return *this;
    ReleaseParams();
    // This option's own entries go before the other's are taken over; left in, they would speak
    // for the new type and values on blocks that never got them.
    Unhold(nullptr, this);
    _optionType = other._optionType;
    _params = std::move(other._params);
    _paramCount = other._paramCount;
    other._optionType = EOptionType::None;
    other._paramCount = 0;
    // Entries are readdressed in place, which keeps their order and so which option wins.
    for (Holder& h : Holders())
        if (h.option == &other) h.option = this;
    return *this;
}

Option::~Option() {
    ReleaseParams();
    Unhold(nullptr, this);
}

void Option::Init(EOptionType optionType, std::span<const float> parameters) {
    Init(optionType, static_cast<int32_t>(parameters.size()));
    std::copy(parameters.begin(), parameters.end(), _params.get());
}

void Option::Init(EOptionType optionType, int32_t parameterCapacity) {
    _optionType = optionType;
    ReleaseParams();
    if (parameterCapacity <= 0) return;
    _paramCount = static_cast<size_t>(parameterCapacity);
    _params = ArrayPool<float>::ClaimWithExactLength(_paramCount);
    std::fill_n(_params.get(), _paramCount, 0.0f);
}

std::vector<float> Option::GetParams_2() const {
    const auto params = pParams();
    return {params.begin(), params.end()};
}

void Option::Release() {
    _optionType = EOptionType::None;
    ReleaseParams();
}

void Option::ReleaseParams() {
    // The pool needs the length the array was claimed with, so the count is zeroed only
    // afterwards.
    ArrayPool<float>::Release(_params, _paramCount);
    _paramCount = 0;
}

void Option::ApplyToStatus(int32_t equipIndex, bool isCancel) {
    EquipInfo* slot = GameData::Instance().pWeaponData().GetEquip(equipIndex);
    if (!slot) return;
    if (!slot->pWeapon()) {
        // The block of an empty slot is rebuilt before its next weapon: this option no
        // longer holds anything there.
        if (isCancel) Forget(&slot->pStatus());
        return;
    }
    ApplyToStatus(slot->pStatus(), isCancel);
}

void Option::Forget(const Status* status) {
    if (Sets(_optionType)) Unhold(status, this);
}

void Option::ApplyToStatus(Status& status, bool isCancel) {
    if (_optionType == EOptionType::None || !_params) return;
    std::array<float, 3> v = Rounded(pParams());

    if (Sets(_optionType)) {
        // Dropping the old entry first keeps one entry per option and block, and applying again
        // moves the option to the end, where it wins.
        Unhold(&status, this);
        if (!isCancel) {
            Holders().push_back({&status, this});
            SetKind(status, _optionType, v);
            return;
        }
        // Zeroed first, in case no holder is left. With 0.1 applied and then 0.2, withdrawing the
        // second brings back 0.1, and withdrawing the first leaves 0.2.
        SetKind(status, _optionType, {});
        for (const Holder& h : Holders())
            if (h.status == &status && h.option->_optionType == _optionType)
                SetKind(status, _optionType, Rounded(h.option->pParams()));
        return;
    }

    if (_optionType == EOptionType::Mp) {
        // One whole amount both ways, so an equip cycle leaves the flat MP where it was.
        const int64_t amount = engine::num::TruncToInt64(std::floor(static_cast<double>(v[0])));
        // 12.75 gives 12 in both directions; negating before the floor would take off 13. The sums
        // stop at the int64 limits instead of wrapping.
        status.pAddMp(isCancel ? engine::num::SaturatingSub(status.pAddMp(), amount)
                               : engine::num::SaturatingAdd(status.pAddMp(), amount));
        // Current MP is only cut to the new maximum, never filled up to it.
        if (status.pMp() > status.pMpMax_Cal()) status.pMp(status.pMpMax_Cal());
        return;
    }

    const Adds adds = AddsOf(_optionType);
    if (!adds.first) return;
    // Negated after rounding, so the amount taken off is the same as the one added.
    if (isCancel) v = {-v[0], -v[1], -v[2]};
    status.*adds.first += v[0];
    if (adds.second) status.*adds.second += v[1];
    if (_optionType == EOptionType::Hp || _optionType == EOptionType::LvHp) {
        // A lower maximum cuts current HP; a higher one heals nothing.
        const int64_t max = status.pHpMax_Cal();
        if (status._hp > max) status._hp = max;
    }
}
