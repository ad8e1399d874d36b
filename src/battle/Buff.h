#pragma once
// One buff or debuff on a fighter: it changes its owner's stat block or watches the
// battle while it lives, ticks with its owner and takes its change back when removed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/CharacterBuffs.h"
#include "engine/scene/Ref.h"
#include "tables/_109_Buff.h"

namespace engine {
class SceneObject;
}
class Status;

class Buff {
public:
    Buff(Table_Enums::EBuffType kind, CharacterBuffs* owner, int32_t casterUniqueKey);
    virtual ~Buff() = default;
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;

    virtual void Apply() {}
    virtual void CancelApply() {}
    virtual void OnRemoved();
    virtual void OnAdd() {}
    // One frame; true once the buff has ended.
    virtual bool Tick();
    virtual void ShowEffect(bool isAdd);
    virtual void ShowEffect_World(bool isAdd);
    virtual void ShowEffect_Local(bool isAdd);
    virtual void PlaySfx();

    const _109_Buff::Values* pTableInfo() const { return _tableInfo; }
    Table_Enums::EBuffType pType() const { return _tableInfo->_type; }
    float pRemainTime() const { return _remainTime; }
    bool pIsRemoveWhenOwnerDied() const { return _isRemoveWhenOwnerDied; }
    bool pIsBuffIcon() const { return _isShowIcon; }
    bool pIsShowIconWithTime() const { return _isShowIconWithTime; }
    int32_t pCasterUniqueKey() const { return _casterUniqueKey; }
    CharacterBuffs* pOwner() const { return _owner; }
    const std::vector<engine::Ref<engine::SceneObject>>& pEffects() const { return _effects; }

    // 0 means no end.
    void SetTime(float time);
    void AddEffect(engine::SceneObject* effect, bool isFollow);
    void HideEffect();

    static bool IsDebuff(Table_Enums::EBuffType type);
    static bool IsDot(Table_Enums::EBuffType type);
    static bool IsCC(Table_Enums::EBuffType type);
    // Skill rows may carry fewer parameters than a kind reads; the missing ones read 0.
    static float Param(std::span<const float> parameters, size_t index) {
        return index < parameters.size() ? parameters[index] : 0.0f;
    }

protected:
    const _109_Buff::Values* _tableInfo;
    CharacterBuffs* _owner;
    int32_t _casterUniqueKey;
    Status* _status;
    float _remainTime = 0;
    bool _isShowIcon = false;
    bool _isShowIconWithTime = false;
    bool _isRemoveWhenOwnerDied = true;
    std::vector<engine::Ref<engine::SceneObject>> _effects;

private:
    void Spawn(const std::string& path, Table_Enums::ECharBoneType bone, bool isFollow, bool isAdd);
};

class Buff_Creator {
public:
    using Maker = std::function<std::shared_ptr<Buff>(
        std::span<const float> parameters, CharacterBuffs* target, int32_t casterUniqueKey, int64_t att)>;

    // Rolls a debuff's landing, then makes the kind's class; none when resisted, when the
    // kind has no battle class or when the buff table lacks it.
    static std::shared_ptr<Buff> Create(int32_t casterUniqueKey, CharacterBuffs* target,
                                        Table_Enums::EBuffType type, std::span<const float> parameters,
                                        int64_t att);
    // Whether the kind exists as a battle buff.
    static bool IsBattleKind(Table_Enums::EBuffType type);
    // Replaces the class made for a kind (none clears it); every world reset restores the
    // built classes. A battle kind without a class logs a warning and makes nothing.
    static void SetMaker(Table_Enums::EBuffType type, Maker maker);
};
