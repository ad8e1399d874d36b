/*
 * Shows one hero's HP and MP and keeps the bar on the hero's top bone. RegisterTemplate builds the
 * sprites and loads the images, Init binds an instance to a hero and picks the images for its job
 * and slot, and LateTick compares the values shown with those in Status and eases the difference.
 * SkipAnim jumps to the current values instead. The bars share one static sorting counter, which
 * ToFront advances.
 */
#include "battle/HeroInfo.h"

#include <algorithm>
#include <string>

#include "battle/Hero.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "engine/base/World.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "weapons/model/WeaponInfo.h"

using Table_Enums::EJobType;

namespace {
constexpr float kBarHalf = 0.08f;   // the bar is 0.16 wide
constexpr float kFillSpeed = 4.0f;  // fractions per second
const char* const kJobs[HeroInfo::kJobCount] = {"Squire", "Knight", "Wizard", "Cleric", "Tank"};

SpritePtr InGame(const std::string& name) {
    auto* resources = ResourceManager::Instance();
    return resources ? resources->GetSprite_InGame(name) : nullptr;
}

// Clamping makes the shown value land exactly on the target, so the inequality tests in LateTick
// turn false and drawing stops: from 0.50 to 0.45 with a step of 0.07 gives 0.45, not 0.43.
float Toward(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
}  // namespace

void HeroInfo::RegisterTemplate() {
    // The static's initialiser runs once, so the reset hook is registered once however often this
    // is called.
    static const bool reset =
        (engine::world::RegisterReset("HeroInfo._lastSortingOrder", [] { InitSortingOrder(); }), true);
    (void)reset;
    if (engine::resources::HasTemplate(kPath)) return;
    engine::resources::RegisterTemplate(kPath, [](engine::SceneObject& root) {
        auto sprite = [&root](const char* name) {
            return engine::SceneObject::Create(name, &root)->AddComponent<engine::SpriteRenderer>();
        };
        auto* back = sprite("Back");
        auto* index = sprite("Index");
        auto* hp = sprite("Hp");
        auto* mp = sprite("Mp");
        hp->SetSprite(InGame("HeroInfo_Hp"));
        mp->SetSprite(InGame("HeroInfo_Mp"));
        auto* info = root.AddComponent<HeroInfo>();
        // These tables follow the order of kJobs, and Init indexes its own pair by job minus
        // Squire, so the orders have to change together.
        std::shared_ptr<const engine::Sprite>* backs[kJobCount] = {
            &info->_spriteBack_Squire, &info->_spriteBack_Knight, &info->_spriteBack_Wizard,
            &info->_spriteBack_Cleric, &info->_spriteBack_Tank};
        std::vector<std::shared_ptr<const engine::Sprite>>* nums[kJobCount] = {
            &info->_spriteNums_Squire, &info->_spriteNums_Knight, &info->_spriteNums_Wizard,
            &info->_spriteNums_Cleric, &info->_spriteNums_Tank};
        for (int32_t j = 0; j < kJobCount; ++j) {
            const std::string job = kJobs[j];
            *backs[j] = InGame("HeroInfo_Back_" + job);
            for (int32_t slot = 0; slot < kSlotCount; ++slot)
                nums[j]->push_back(InGame("HeroInfo_Num_" + job + "_" + std::to_string(slot + 1)));
        }
        info->_sprBack = back;
        info->_sprIndex = index;
        info->_sprHp = hp;
        info->_sprMp = mp;
        info->_sprites = {back, index, hp, mp};
        info->_sprites_1 = {back};
        info->_sprites_2 = {index, hp, mp};
    });
}

bool HeroInfo::IsNormalWeapon() const {
    const Hero* hero = _hero.Get();
    return hero && hero->pWeapon() && hero->pWeapon()->GetWeaponType() == Table_Enums::EWeaponType::Normal;
}

void HeroInfo::Init(Hero* hero) {
    gameObject()->SetActive(true);
    _hero = hero;
    _status = hero ? hero->pStatusShared() : nullptr;
    // A fade left over from an earlier death would go on lowering the alpha after the SetAlpha(1)
    // below, so the tweens are stopped first.
    for (auto& sprite : _sprites)
        if (sprite) engine::tween::Kill(sprite.Get());
    const EJobType job = hero ? hero->pJobType() : EJobType::None;
    const int32_t j = static_cast<int32_t>(job) - static_cast<int32_t>(EJobType::Squire);
    if (j >= 0 && j < kJobCount) {
        const std::shared_ptr<const engine::Sprite>* backs[kJobCount] = {
            &_spriteBack_Squire, &_spriteBack_Knight, &_spriteBack_Wizard, &_spriteBack_Cleric,
            &_spriteBack_Tank};
        const std::vector<std::shared_ptr<const engine::Sprite>>* nums[kJobCount] = {
            &_spriteNums_Squire, &_spriteNums_Knight, &_spriteNums_Wizard, &_spriteNums_Cleric,
            &_spriteNums_Tank};
        if (auto* back = _sprBack.Get()) back->SetSprite(*backs[j]);
        const int32_t slot = hero->pEquipIndex();
        // A slot outside the job's images leaves the number as it was.
        if (slot >= 0 && static_cast<size_t>(slot) < nums[j]->size())
            if (auto* index = _sprIndex.Get()) index->SetSprite((*nums[j])[static_cast<size_t>(slot)]);
    }
    SetAlpha(1);
    if (auto* hp = _sprHp.Get()) hp->gameObject()->SetLocalPosition({0, 0, 0});
    if (auto* mp = _sprMp.Get()) mp->gameObject()->SetLocalPosition({0, 0, 0});
    // With the current values taken here, the closing LateTick finds no difference and leaves the
    // fills undrawn; SkipAnim, which HeroManager calls after a spawn, writes their scale.
    if (_status) {
        _hp = _status->_hp;
        _hp_percent = _status->pHpPercent();
        _mp_percent = _status->pMpPercent();
    }
    for (auto& sprite : _sprites)
        if (sprite) sprite->SetSortingLayerID(SortingLayers::_heroInfo);
    ToFront();
    // Moves the MP fill 0.16 to the left, one full bar width. LateTick and SkipAnim leave that
    // fill alone for a normal weapon, so it stays there.
    if (IsNormalWeapon())
        if (auto* mp = _sprMp.Get()) mp->gameObject()->SetLocalPosition({-2 * kBarHalf, 0, 0});
    LateTick();
}

void HeroInfo::SkipAnim() {
    if (!_status) return;
    _hp = _status->_hp;
    _hp_percent = _status->pHpPercent();
    _mp_percent = _status->pMpPercent();
    DrawFill(_sprHp.Get(), _hp_percent);
    if (!IsNormalWeapon()) DrawFill(_sprMp.Get(), _mp_percent);
}

void HeroInfo::LateTick() {
    Hero* hero = _hero.Get();
    if (!hero) return;
    gameObject()->SetLocalPosition(hero->GetBonePos(Table_Enums::ECharBoneType::Top));
    if (!_status) return;
    // A change of HP in either direction cancels a running fade and shows the bar in full. At zero
    // a new fade waits 0.5 s and is done after 0.75 s; it has to be started after the Kill and
    // SetAlpha, which would undo it.
    if (_status->_hp != _hp) {
        for (auto& sprite : _sprites)
            if (sprite) engine::tween::Kill(sprite.Get());
        SetAlpha(1);
        if (_status->pHpPercent() == 0.0f)
            for (auto& sprite : _sprites)
                if (sprite) engine::tween::Fade(sprite.Get(), 0.0f, 0.25f).SetDelay(0.5f);
        _hp = _status->_hp;
    }
    // At 60 frames per second this is about 0.067, so a full bar empties in a quarter of a second.
    const float step = kFillSpeed * engine::Time::deltaTime();
    const float hpNow = _status->pHpPercent();
    if (_hp_percent != hpNow) {
        _hp_percent = Toward(_hp_percent, hpNow, step);
        DrawFill(_sprHp.Get(), _hp_percent);
        ToFront();
    }
    if (IsNormalWeapon()) return;
    const float mpNow = _status->pMpPercent();
    if (_mp_percent != mpNow) {
        _mp_percent = Toward(_mp_percent, mpNow, step);
        DrawFill(_sprMp.Get(), _mp_percent);
    }
}

// Scaling shrinks the fill around its centre, so it is also moved left by half the missing width
// to keep its left edge fixed. At p = 0.25 the fill is 0.04 wide and centred on -0.06, so it spans
// -0.08 to -0.04.
void HeroInfo::DrawFill(engine::SpriteRenderer* fill, float p) {
    if (!fill) return;
    fill->gameObject()->SetLocalScale({p, 1, 1});
    fill->gameObject()->SetLocalPosition({(1 - p) * -kBarHalf, 0, 0});
}

// Each call uses up two orders, one for the plate and one for what lies over it: 100 and 101 after
// a reset, then 102 and 103 for the next caller.
void HeroInfo::ToFront() {
    for (auto& sprite : _sprites_1)
        if (sprite) sprite->SetSortingOrder(_lastSortingOrder);
    for (auto& sprite : _sprites_2)
        if (sprite) sprite->SetSortingOrder(_lastSortingOrder + 1);
    _lastSortingOrder += 2;
}

// Uses the same plate-below-fills pairing (order 3 gives 6 and 7) but leaves the counter alone, so
// the next ToFront replaces these values.
void HeroInfo::SetSortingOrder(int32_t order) {
    for (auto& sprite : _sprites_1)
        if (sprite) sprite->SetSortingOrder(2 * order);
    for (auto& sprite : _sprites_2)
        if (sprite) sprite->SetSortingOrder(2 * order + 1);
}

void HeroInfo::SetAlpha(float a) {
    for (auto& sprite : _sprites)
        if (sprite) sprite->SetColor({1, 1, 1, a});
}

void HeroInfo::Hide() {
    gameObject()->SetActive(false);
}
