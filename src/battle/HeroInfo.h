#pragma once
// The small HP/MP bar over a hero's head: a back plate by job, the slot number, and the
// two fills, which ease towards the current values. Bars take fresh sorting orders from
// one counter so the bar that changed last is drawn on top.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Hero;
class Status;

namespace engine {
class SpriteRenderer;
}

class HeroInfo : public engine::Component {
public:
    static constexpr const char* kPath = "Objects/EntityInfo/HeroInfo";
    static constexpr int32_t kJobCount = 5;  // Squire, Knight, Wizard, Cleric, Tank
    static constexpr int32_t kSlotCount = 6;
    // Registers the bar template once (it survives world resets).
    static void RegisterTemplate();
    static void InitSortingOrder() { _lastSortingOrder = 100; }
    static int32_t pLastSortingOrder() { return _lastSortingOrder; }

    void Init(Hero* hero);
    void SkipAnim();
    void LateTick();
    void SetSortingOrder(int32_t order);
    void SetAlpha(float a);
    void Hide();
    engine::SceneObject* pGbj() const { return gameObject(); }
    float pHpPercent() const { return _hp_percent; }
    float pMpPercent() const { return _mp_percent; }

    static inline int32_t _lastSortingOrder = 100;
    std::shared_ptr<const engine::Sprite> _spriteBack_Squire, _spriteBack_Knight, _spriteBack_Wizard,
        _spriteBack_Cleric, _spriteBack_Tank;
    std::vector<std::shared_ptr<const engine::Sprite>> _spriteNums_Squire, _spriteNums_Knight,
        _spriteNums_Wizard, _spriteNums_Cleric, _spriteNums_Tank;
    engine::Ref<engine::SpriteRenderer> _sprBack, _sprIndex, _sprHp, _sprMp;
    std::vector<engine::Ref<engine::SpriteRenderer>> _sprites, _sprites_1, _sprites_2;

private:
    void DrawFill(engine::SpriteRenderer* fill, float p);
    void ToFront();
    bool IsNormalWeapon() const;

    engine::Ref<Hero> _hero;
    std::shared_ptr<Status> _status;
    int64_t _hp = -1;
    float _hp_percent = -1;
    float _mp_percent = -1;
};
