/*
 * Turns a skill use into a flying shot. Init looks up the projectile row, copies what the flight
 * needs out of the skill info, hangs a pooled effect under the shot and puts it on the map.
 * CoUpdate_Linear then looks for a target afresh each frame, moves the shot and, on arrival,
 * strikes through BattleManager before it despawns. Despawn gives back the effect first, then the
 * entity.
 */
#include "battle/Projectile.h"

#include "battle/Character.h"
#include "battle/Map.h"
#include "battle/ProjectileResource.h"
#include "core/ResourceManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "tables/_106_skill.h"

using Table_Enums::EProjectile_Type;

namespace {
constexpr int32_t kEffectPoolCapacity = 3;
}

void Projectile::OnSpawn() {
    Entity::OnSpawn();
    _map = Map::Instance();
}

void Projectile::Init(const BattleManager::SkillInfo* s, Character* target) {
    const int32_t key = s && s->_tableInfo ? s->_tableInfo->_projectile : 0;
    _projectileInfo = _110_projectile::GetItem(key);
    if (!_projectileInfo) {
        auto text = engine::text::Format(kNotFound, key);
        engine::log::Warning(text ? *text : std::string(kNotFound));
        Despawn();
        return;
    }

    _casterUniqueKey = s->_casterUniqueKey;
    _team = s->_team;
    _body = s->_body;
    _direction = s->_direction;
    _pos = s->_pos;
    _skillRange = s->_skillRange;
    // The target given here lasts only until the first step of the flight, which writes its own
    // choice over it, null included.
    _hitInfo = BattleManager::HitInfo::Of(*s, target);

    _resource = nullptr;
    if (auto* resources = ResourceManager::Instance()) {
        engine::SceneObject* effect =
            resources->SpawnGbj(_projectileInfo->_effect, gameObject(), true, kEffectPoolCapacity);
        if (effect) {
            if (auto* resource = effect->GetComponent<ProjectileResource>()) {
                _resource = resource;
                resource->Init(pUniqueKey(), _direction);
            } else {
                resources->DespawnGbj(effect, 0);  // flies unseen
            }
        }
    }

    pPos(s->_posShot);
    ApplyPos();
    if (_map) _map->AddToMap(this);

    // Curved flight was never given a path of its own; such rows fly straight rather
    // than hang on the lane without ever striking or leaving.
    if (_projectileInfo->_projectile_type == EProjectile_Type::Linear ||
        _projectileInfo->_projectile_type == EProjectile_Type::Curve)
        StartRoutine(CoUpdate_Linear(), {.name = "Projectile.CoUpdate_Linear"});
}

engine::Routine Projectile::CoUpdate_Linear() {
    const float speed = _projectileInfo->_speed;
    // Range counts from _pos, not from where the shot appears: _pos.x 2, range 3 and direction -1
    // end the flight at x = -1.
    const float endX = _pos.x + _skillRange * static_cast<float>(_direction);
    while (true) {
        Character* target = _map ? _map->GetNearestEnemy(_casterUniqueKey, static_cast<ETeamType>(_team),
                                                         _body, _pos, _direction, _skillRange)
                                 : nullptr;
        _hitInfo._target = target;
        float goalX = endX;
        // Flying right, a target at x = 5 with body 0.5 is struck at 4.5; flying left, one at -5
        // is struck at -4.5.
        if (target)
            goalX = _direction < 1 ? target->pPos().x + target->pBody() : target->pPos().x - target->pBody();

        engine::Vec3 pos = pPos();
        pos.x += speed * engine::Time::deltaTime() * static_cast<float>(_direction);
        const bool arrived = _direction < 1 ? pos.x <= goalX : pos.x >= goalX;
        // A long frame can overshoot: from 4.2 a step of 1 gives 5.2, pulled back to a goal of
        // 4.5.
        if (arrived) pos.x = goalX;
        pPos(pos);
        if (!arrived) {
            co_await engine::NextFrame();
            continue;
        }
        if (target) {
            if (auto* battle = BattleManager::Instance()) battle->Hit(_hitInfo);
        }
        Despawn();
        co_return;
    }
}

void Projectile::Despawn() {
    if (auto* resource = _resource.Get()) resource->Despawn();
    // Cleared so that a repeated despawn can't hand back the same effect again.
    _resource = nullptr;
    Entity::Despawn();
}
