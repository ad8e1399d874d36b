#include "battle/MonsterInfo.h"

#include <algorithm>
#include <cstring>

#include "battle/BattleRandom.h"
#include "battle/Monster.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "engine/base/World.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

namespace {
constexpr float kBarHalf = 0.075f;
constexpr float kFillSpeed = 4.0f;  // fractions per second

// Bit for bit, so that skipping a write leaves exactly what the write would have stored.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

SpritePtr InGame(const char* name) {
    auto* resources = ResourceManager::Instance();
    return resources ? resources->GetSprite_InGame(name) : nullptr;
}
}  // namespace

void MonsterInfo::RegisterTemplate() {
    static const bool reset =
        (engine::world::RegisterReset("MonsterInfo._lastSortingOrder", [] { InitSortingOrder(); }), true);
    (void)reset;
    if (engine::resources::HasTemplate(kPath)) return;
    engine::resources::RegisterTemplate(kPath, [](engine::SceneObject& root) {
        auto* container = engine::SceneObject::Create("Container", &root);
        auto sprite = [container](const char* name, const char* art) {
            auto* s = engine::SceneObject::Create(name, container)->AddComponent<engine::SpriteRenderer>();
            s->SetSprite(InGame(art));
            return s;
        };
        auto* back = sprite("Back", "MonsterInfo_Back");
        auto* hp = sprite("Hp", "MonsterInfo_Hp");
        auto* coolBack = sprite("CoolTimeBack", "MonsterInfo_CoolTimeBack");
        auto* cool = sprite("CoolTime", "MonsterInfo_CoolTime");
        coolBack->gameObject()->SetLocalPosition({0, -0.03f, 0});
        cool->gameObject()->SetLocalPosition({0, -0.03f, 0});
        auto* info = root.AddComponent<MonsterInfo>();
        info->_containerTrans = container;
        info->_sprBack = back;
        info->_sprHp = hp;
        info->_gbjCoolTimeBack = coolBack->gameObject();
        info->_sprCoolTimeBack = coolBack;
        info->_gbjCoolTime = cool->gameObject();
        info->_sprCoolTime = cool;
    });
}

std::array<engine::SpriteRenderer*, 4> MonsterInfo::Sprites() const {
    return {_sprBack.Get(), _sprHp.Get(), _sprCoolTimeBack.Get(), _sprCoolTime.Get()};
}

bool MonsterInfo::HasActive() const {
    return HasActive(_monster.Get());
}

bool MonsterInfo::HasActive(const Monster* monster) {
    return monster && monster->pActiveSkill();
}

float MonsterInfo::ClipOf(double remainTime, int32_t coolTime) {
    if (coolTime <= 0) return 0;  // a cool-down the row leaves at 0 is always ready
    return static_cast<float>(std::clamp(std::max(remainTime, 0.0) / coolTime, 0.0, 1.0));
}

void MonsterInfo::Init(Monster* monster) {
    gameObject()->SetActive(true);
    _isHidden = false;
    // The pool may have moved the bar and its fill since they were last written.
    _isPlaced = false;
    _isClipShown = false;
    _owner = monster;
    _monster = monster;
    _status = monster ? monster->pStatus() : nullptr;
    KillFade();
    for (auto* s : Sprites())
        if (s) s->SetSortingLayerID(SortingLayers::_monsterInfo);
    if (auto* hp = _sprHp.Get()) {
        hp->gameObject()->SetLocalPosition({0, 0, 0});
        hp->gameObject()->SetLocalScale({1, 1, 1});
    }
    const bool active = HasActive();
    if (_gbjCoolTimeBack) _gbjCoolTimeBack->SetActive(active);
    if (_gbjCoolTime) _gbjCoolTime->SetActive(active);
    _coolTimeClip = active ? 1.0f : 0.0f;
    // Without a skill to show, the bar stays hidden until the HP first changes.
    SetAlpha(active ? 1.0f : 0.0f);
    _hp = _status ? _status->_hp.value() : 0;
    _hp_percent = 1;
    engine::SceneObject* container = _containerTrans.Get();
    if (monster && monster->IsPortal()) {
        gameObject()->SetLocalPosition({0.088f, 0.8f, 0});
        if (container) container->SetLocalPosition({0, 0, 0});
    } else if (monster && monster->IsMazeBox()) {
        gameObject()->SetLocalPosition({0, 0.47f, 0});
        if (container) container->SetLocalPosition({0, 0, 0});
    } else if (container) {
        container->SetLocalPosition(
            {BattleRandom::Range(-0.03f, 0.03f), BattleRandom::Range(-0.05f, 0.05f), 0});
    }
    _hideLines.Note(gameObject());
    LateTick();
}

void MonsterInfo::LateTick() {
    if (Monster* monster = _monster.Get()) Follow(monster);
}

void MonsterInfo::LateTick(Monster* caller) {
    if (caller && caller == _owner)
        Follow(caller);
    else
        LateTick();
}

void MonsterInfo::Follow(Monster* monster) {
    // A hidden bar (its monster died) is not drawn, and the next Init sets its place, fill
    // and cool-down anew: it only keeps what outlives it, the draw order counter and the
    // colours and fades of its last change.
    if (!_isHidden && !monster->IsPortal() && !monster->IsMazeBox()) {
        const engine::Vec3 top = monster->GetBonePos(Table_Enums::ECharBoneType::Top);
        if (!_isPlaced || !SameBits(top, _placed)) {
            gameObject()->SetLocalPosition(top);
            _placed = top;
            _isPlaced = true;
        }
    }
    if (!_status) return;
    const bool changed = _status->_hp != _hp;
    // A hidden bar whose HP stands still has nothing to do: its share would go unused.
    if (!changed && _isHidden) return;
    // The monster followed is the bar's own (the caller of the last Init, or the Ref's).
    const bool active = HasActive(monster);
    // A hidden bar without a cool-down starts no fade, so it has no use for the share.
    const float p = !_isHidden || active ? _status->pHpPercent() : 0.0f;
    if (changed) {
        const bool fades = active && (p == 0.0f || p == 1.0f);
        KillFade();
        // The next Init colours a hidden bar anew; only a fade it starts now reads them.
        if (!_isHidden || fades)
            for (auto* s : Sprites())
                if (s) s->SetColor({1, 1, 1, 1});
        if (fades) {
            for (auto* s : Sprites())
                if (s) engine::tween::Fade(s, 0.0f, 0.25f).SetDelay(p == 0.0f ? 0.5f : 1.0f);
            _isFading = true;
        }
        if (auto* back = _sprBack.Get()) back->SetSortingOrder(_lastSortingOrder);
        if (auto* hp = _sprHp.Get()) hp->SetSortingOrder(_lastSortingOrder + 1);
        _lastSortingOrder += 2;
        _hp = _status->_hp;
    }
    if (_isHidden) return;
    if (_hp_percent != p) {
        const float step = kFillSpeed * engine::Time::deltaTime();
        _hp_percent = _hp_percent < p ? std::min(_hp_percent + step, p) : std::max(_hp_percent - step, p);
        if (auto* hp = _sprHp.Get()) {
            hp->gameObject()->SetLocalPosition({(1 - _hp_percent) * -kBarHalf, 0, 0});
            hp->gameObject()->SetLocalScale({_hp_percent, 1, 1});
        }
    }
    if (active)
        _coolTimeClip = ClipOf(monster->pActiveSkillRemainTime(),
                               monster->pTableInfo() ? monster->pTableInfo()->_cooltime : 0);
    if (_isClipShown && SameBits(_clipShown, _coolTimeClip)) return;
    if (auto* cool = _sprCoolTime.Get()) cool->SetClip(_coolTimeClip);
    _clipShown = _coolTimeClip;
    _isClipShown = true;
}

void MonsterInfo::KillFade() {
    if (!_isFading) return;
    for (auto* s : Sprites())
        if (s) engine::tween::Kill(s);
    _isFading = false;
}

void MonsterInfo::SetAlpha(float a) {
    for (auto* s : Sprites())
        if (s) s->SetColor({1, 1, 1, a});
}

void MonsterInfo::Hide() {
    gameObject()->SetActive(false);
    _isHidden = true;
}
