#pragma once
// The small bar over a monster: its HP fill, which eases towards the real share, and
// for a monster with an active skill the skill's cool-down. Bars take fresh sorting
// orders from one counter so the bar that changed last is drawn on top.
#include <array>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TreeLines.h"

class Monster;
class Status;

namespace engine {
class SpriteRenderer;
class SceneObject;
}  // namespace engine

class MonsterInfo : public engine::Component {
public:
    static constexpr const char* kPath = "Objects/EntityInfo/MonsterInfo";
    // Registers the bar template once (it survives world resets).
    static void RegisterTemplate();
    static void InitSortingOrder() { _lastSortingOrder = 0; }

    void Init(Monster* monster);
    void LateTick();
    // The frame's upkeep called by a live monster: its own bar needs no look-up of it.
    void LateTick(Monster* caller);
    void SetAlpha(float a);
    void Hide();
    // Asks for what Hide reads, ahead of a burst of deaths reaching this bar.
    void PrefetchHide() const { _hideLines.Prefetch(2); }
    engine::SceneObject* pGbj() const { return gameObject(); }
    float pHpPercent() const { return _hp_percent; }
    // The share of the cool-down fill hidden: 0 shows it whole (the skill is ready).
    float pCoolTimeClip() const { return _coolTimeClip; }

    // The clip share of a remaining time; a cool-down of 0 or less shows the fill whole.
    static float ClipOf(double remainTime, int32_t coolTime);

private:
    std::array<engine::SpriteRenderer*, 4> Sprites() const;
    // Whether the bar's monster has an active skill (the caller's own, when it passes itself).
    bool HasActive() const;
    static bool HasActive(const Monster* monster);
    // Stops the bar's fade, if one was started (a kill walks every running tween).
    void KillFade();

    void Follow(Monster* monster);

    // What a frame reads of a bar, together on the line after the component's own: the
    // monster it follows, the HP last seen, the fill, and the place and clip last written, so
    // that what stands still is not rewritten.
    alignas(64) Monster* _owner = nullptr;  // the monster of the last Init, compared, never followed
    Status* _status = nullptr;
    int64_t _hp = -1;
    float _hp_percent = -1;
    float _coolTimeClip = 0;
    float _clipShown = 0;
    engine::Vec3 _placed;
    bool _isPlaced = false;     // _placed is where the bar stands
    bool _isClipShown = false;  // _clipShown is the fill's clip
    bool _isFading = false;
    bool _isHidden = false;  // since Hide, until the next Init
    engine::Ref<Monster> _monster;
    engine::TreeLines<12> _hideLines;  // the bar, its container and its four sprites

public:
    static inline int32_t _lastSortingOrder = 0;
    engine::Ref<engine::SceneObject> _containerTrans;
    engine::Ref<engine::SpriteRenderer> _sprBack, _sprHp;
    engine::Ref<engine::SceneObject> _gbjCoolTimeBack;
    engine::Ref<engine::SpriteRenderer> _sprCoolTimeBack;
    engine::Ref<engine::SceneObject> _gbjCoolTime;
    engine::Ref<engine::SpriteRenderer> _sprCoolTime;
};
