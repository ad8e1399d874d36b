#include "battle/Map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "battle/Background.h"
#include "battle/BattleRandom.h"
#include "battle/Character.h"
#include "battle/HeroManager.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "engine/base/Algo.h"
#include "engine/scene/SceneObject.h"
#include "tables/_101_global_value.h"

using Table_Enums::EJobType;

namespace {

constexpr auto* F = &_101_global_value::Value2;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveOnce(std::vector<T*>& list, const void* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The facing filter shared by the nearest-enemy queries.
bool Faces(const Character* c, int32_t key, ETeamType team, engine::Vec3 pos, int32_t direction) {
    if (c->pUniqueKey() == key || c->pTeam() == team) return false;
    const float x = c->pPos().x;
    if (direction > 0 && x < pos.x) return false;
    if (direction < 0 && x > pos.x) return false;
    return true;
}

// The distance between the facing edges; negative when the bodies overlap.
float Gap(const Character* c, float body, engine::Vec3 pos, int32_t direction) {
    return direction >= 1 ? c->pLeft() - (pos.x + body) : (pos.x - body) - c->pRight();
}

bool HasJob(const Character* c, EJobType jobType, bool squireIsKnight) {
    if (jobType == EJobType::None || c->pEntityType() != EEntityType::Hero) return true;
    const EJobType job = static_cast<const Hero*>(c)->pJobType();
    if (job == jobType) return true;
    auto melee = [](EJobType j) { return j == EJobType::Squire || j == EJobType::Knight; };
    return squireIsKnight && melee(job) && melee(jobType);
}

}  // namespace

void Map::Awake() {
    Singleton::Awake();
    _trans = gameObject();
    _portal_x = F(101043);
    _mazeBox_x = F(101135);
    _mine_x = F(101330);
    _infinity_x = F(1011011);
    _pvp_x = 7.2f;
    _top = 0.28f;
    _bottom = 0.11f;
    _entities.reserve(300);
    _characters.reserve(70);
    _heros.reserve(20);
    _monsters.reserve(50);
    _projectiles.reserve(10);
    _portals.reserve(2);
    _mazeBox.reserve(2);
}

// ---- preparing the lane

void Map::PrepareLane() {
    DespawnAll();
    MoveChildrenToScreenOut();
}

void Map::Init(const _105_stage::Values* stageInfo, bool isChangeResource) {
    PrepareLane();
    _right = _portal_x + 0.4f;
    if (!isChangeResource || !stageInfo) return;
    const int32_t index = stageInfo->_bg;
    if (_background) {
        auto* current = _background->GetComponent<Background>();
        if (!current || current->pIndex() != index) {
            ResourceManager::Instance()->DespawnGbj(_background.Get(), 0);
            _background.Reset();
        }
    }
    if (_background) return;
    _background = ResourceManager::Instance()->SpawnBackground(index, _trans);
    if (auto* bg = _background ? _background->GetComponent<Background>() : nullptr) bg->Init(index, _right);
}

void Map::ChangeModeBackground(const std::string& name) {
    if (_background) ResourceManager::Instance()->DespawnGbj(_background.Get(), 0);
    _background = ResourceManager::Instance()->SpawnBackground(name, _trans);
    if (auto* bg = _background ? _background->GetComponent<Background>() : nullptr) bg->Init(-1, _right);
}

void Map::Init_Maze() {
    PrepareLane();
    _right = _mazeBox_x + 0.25f;
    ChangeModeBackground("Maze");
}

void Map::Init_Mine() {
    PrepareLane();
    _right = _mine_x + 1.0f;
    ChangeModeBackground("Mine");
}

void Map::Init_PVP() {
    PrepareLane();
    _right = _pvp_x;
    ChangeModeBackground("PVP");
}

void Map::Init_Infinity() {
    PrepareLane();
    _right = _infinity_x + 1.0f;
    ChangeModeBackground("Infinity");
}

void Map::ChangeWidth(float mapWidth) {
    _right = mapWidth;
    if (auto* bg = _background ? _background->GetComponent<Background>() : nullptr) bg->ChangeWidth(mapWidth);
}

void Map::DespawnAll() {
    const std::vector<Entity*> registered = _entities;
    for (size_t i = registered.size(); i-- > 0;)
        if (registered[i]) registered[i]->Despawn();
}

void Map::MoveChildrenToScreenOut() {
    std::vector<engine::SceneObject*> children;
    for (size_t i = 0; i < _trans->childCount(); ++i) children.push_back(_trans->GetChild(i));
    for (auto* child : children)
        if (child && child != _background.Get()) child->SetPosition({0, -20, 0});
}

// ---- registry

void Map::AddToMap(Entity* entity) {
    if (!entity || entity->pEntityType() == EEntityType::None) return;
    if (std::find(_entities.begin(), _entities.end(), entity) != _entities.end()) return;
    entity->pTrans()->SetParent(_trans, true);
    _entities.push_back(entity);
    switch (entity->pEntityType()) {
        case EEntityType::Hero: {
            auto* hero = static_cast<Hero*>(entity);
            AddOnce<Character>(_characters, hero);
            AddOnce(_heros, hero);
            break;
        }
        case EEntityType::Monster: {
            auto* monster = static_cast<Monster*>(entity);
            AddOnce<Character>(_characters, monster);
            AddOnce(_monsters, monster);
            if (monster->IsPortal()) AddOnce(_portals, monster);
            if (monster->IsMazeBox()) AddOnce(_mazeBox, monster);
            break;
        }
        case EEntityType::Projectile:
            AddOnce(_projectiles, static_cast<Projectile*>(entity));
            break;
        default:
            break;
    }
}

void Map::RemoveFromMap(Entity* entity) {
    if (!entity || entity->pEntityType() == EEntityType::None) return;
    auto it = std::find(_entities.begin(), _entities.end(), entity);
    if (it == _entities.end()) return;
    engine::SceneObject* home = nullptr;
    switch (entity->pEntityType()) {
        case EEntityType::Hero:
            if (auto* m = HeroManager::Instance()) home = m->pTrans();
            break;
        case EEntityType::Monster:
            if (auto* m = MonsterManager::Instance()) home = m->pTrans();
            break;
        case EEntityType::Projectile:
            if (auto* m = ProjectileManager::Instance()) home = m->pTrans();
            break;
        case EEntityType::MapObject:
            if (auto* m = MapObjectManager::Instance()) home = m->pTrans();
            break;
        default:
            break;
    }
    if (home) entity->pTrans()->SetParent(home, true);
    _entities.erase(it);
    switch (entity->pEntityType()) {
        case EEntityType::Hero:
            RemoveOnce(_characters, static_cast<Character*>(entity));
            RemoveOnce(_heros, static_cast<Hero*>(entity));
            break;
        case EEntityType::Monster:
            RemoveOnce(_characters, static_cast<Character*>(entity));
            RemoveOnce(_monsters, static_cast<Monster*>(entity));
            RemoveOnce(_portals, static_cast<Monster*>(entity));
            RemoveOnce(_mazeBox, static_cast<Monster*>(entity));
            break;
        case EEntityType::Projectile:
            RemoveOnce(_projectiles, static_cast<Projectile*>(entity));
            break;
        default:
            break;
    }
}

Character* Map::GetCharacter(int32_t uniqueKey) const {
    for (Character* c : _characters)
        if (c->pUniqueKey() == uniqueKey) return c;
    return nullptr;
}

void Map::RefreshSortingLayerAndOrder() {
    // The comparator never reports equality; the engine's sort is safe with it.
    engine::algo::Sort(_characters,
                       [](const Character* a, const Character* b) { return a->pPos().z > b->pPos().z; });
    for (size_t i = 0; i < _characters.size(); ++i) {
        Character* c = _characters[i];
        if (c->pEntityType() == EEntityType::Monster && static_cast<Monster*>(c)->pIsMine()) continue;
        c->SetSortingOrder(static_cast<int32_t>(i));
    }
}

// ---- targeting

template <bool kSkipDown>
Character* Map::Nearest(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
                        float range) const {
    Character* best = nullptr;
    float bestGap = FLT_MAX;
    for (Character* c : _characters) {
        if (!Faces(c, key, team, pos, direction)) continue;
        if (kSkipDown ? c->IsDown() : c->IsDied()) continue;
        const float gap = Gap(c, body, pos, direction);
        if (gap < range && gap < bestGap) {
            best = c;
            bestGap = gap;
        }
    }
    return best;
}

Character* Map::GetNearestEnemy(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
                                float range) const {
    return Nearest<true>(key, team, body, pos, direction, range);
}

Character* Map::GetNearestEnemy(const Character* r, float range) const {
    return Nearest<true>(r->pUniqueKey(), r->pTeam(), r->pBody(), r->pPos(), r->pDirection(), range);
}

Character* Map::GetNearestEnemy_2(int32_t key, ETeamType team, float body, engine::Vec3 pos,
                                  int32_t direction, float range) const {
    return Nearest<false>(key, team, body, pos, direction, range);
}

Character* Map::GetNearestEnemy_2(const Character* r, float range) const {
    return Nearest<false>(r->pUniqueKey(), r->pTeam(), r->pBody(), r->pPos(), r->pDirection(), range);
}

void Map::GetEnemies(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
                     float range, bool isSort, std::vector<Character*>& out) const {
    out.clear();
    for (Character* c : _characters) {
        if (!Faces(c, key, team, pos, direction) || c->IsDown()) continue;
        const float gap = Gap(c, body, pos, direction);
        if (!(gap < range)) continue;
        if (!isSort) {
            out.push_back(c);
            continue;
        }
        // Before the first one strictly farther: nearest first, equal gaps in scan order. The
        // listed gaps are worked out again rather than kept, so the query needs no list of its own.
        auto at = std::find_if(out.begin(), out.end(), [&](const Character* listed) {
            return Gap(listed, body, pos, direction) > gap;
        });
        out.insert(at, c);
    }
}

std::vector<Character*> Map::GetEnemies(int32_t key, ETeamType team, float body, engine::Vec3 pos,
                                        int32_t direction, float range, bool isSort) const {
    std::vector<Character*> found;
    GetEnemies(key, team, body, pos, direction, range, isSort, found);
    return found;
}

std::vector<Character*> Map::GetEnemies(const Character* r, float range, bool isSort) const {
    return GetEnemies(r->pUniqueKey(), r->pTeam(), r->pBody(), r->pPos(), r->pDirection(), range, isSort);
}

bool Map::IsEnemy(const Character* requester) const {
    for (const Character* c : _characters)
        if (c != requester && !c->IsDown() && c->pTeam() != requester->pTeam()) return true;
    return false;
}

Character* Map::GetAllianceHpLow(ETeamType team) const {
    Character* best = nullptr;
    float bestShare = 0;
    for (Character* c : _characters) {
        if (c->pTeam() != team || c->IsDown()) continue;
        const Status* status = c->pStatus();
        const float share = status ? status->pHpPercent() : 0.0f;
        if (!best || share < bestShare) {
            best = c;
            bestShare = share;
        }
    }
    return best;
}

void Map::GetAlliancesHpLow(ETeamType team, std::vector<Character*>& out) const {
    out.clear();
    for (Character* c : _characters)
        if (c->pTeam() == team && !c->IsDown()) out.push_back(c);
    auto share = [](const Character* c) { return c->pStatus() ? c->pStatus()->pHpPercent() : 0.0f; };
    // The comparator never reports equality; the engine's sort is safe with it.
    engine::algo::Sort(out, [&](const Character* a, const Character* b) { return share(a) < share(b); });
}

std::vector<Character*> Map::GetAlliancesHpLow(ETeamType team) const {
    std::vector<Character*> list;
    GetAlliancesHpLow(team, list);
    return list;
}

void Map::GetCharacters(ETeamType team, EJobType jobType, std::vector<Character*>& out) const {
    out.clear();
    for (Character* c : _characters)
        if (c->pTeam() == team && !c->IsDown() && HasJob(c, jobType, false)) out.push_back(c);
}

std::vector<Character*> Map::GetCharacters(ETeamType team, EJobType jobType) const {
    std::vector<Character*> list;
    GetCharacters(team, jobType, list);
    return list;
}

void Map::GetCharacters(int32_t key, ETeamType team, EJobType jobType, float x, float range,
                        std::vector<Character*>& out) const {
    out.clear();
    for (Character* c : _characters) {
        if (c->pTeam() != team || c->IsDown() || c->pUniqueKey() == key) continue;
        if (std::fabs(x - c->pPos().x) > range || !HasJob(c, jobType, true)) continue;
        out.push_back(c);
    }
}

std::vector<Character*> Map::GetCharacters(int32_t key, ETeamType team, EJobType jobType, float x,
                                           float range) const {
    std::vector<Character*> list;
    GetCharacters(key, team, jobType, x, range, list);
    return list;
}

Character* Map::GetNearestCharacter(int32_t key, ETeamType team, EJobType jobType, float x,
                                    float range) const {
    Character* best = nullptr;
    float bestDistance = FLT_MAX;
    for (Character* c : _characters) {
        if (c->pTeam() != team || c->IsDown() || c->pUniqueKey() == key) continue;
        const float distance = std::fabs(x - c->pPos().x);
        if (distance > range || !HasJob(c, jobType, true)) continue;
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// ---- positions

float Map::GetRandZ() const {
    return BattleRandom::Range(_bottom, _top);
}

engine::Vec3 Map::GetPos_Alliance(int32_t i) const {
    return {-0.3f - 0.2f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_AllianceInMazeEntry(int32_t i) const {
    return {1.5f - 0.2f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_AllianceInMineEntry(int32_t i) const {
    return {1.65f - 0.2f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_AllianceInPVPEntry_Enter(int32_t i) const {
    return {3.0f - 0.22f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_EnemyInPVPEntry_Enter(int32_t i) const {
    return {4.2f + 0.22f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_AllianceInPVPEntry_Game(int32_t i) const {
    return {0.3f - 0.2f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_EnemyInPVPEntry_Game(int32_t i) const {
    return {7.5f + 0.2f * static_cast<float>(i), 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_Enemy() const {
    return {_portal_x, 0, GetRandZ()};
}
engine::Vec3 Map::GetPos_Portal() const {
    return {_portal_x, 0, _top};
}
engine::Vec3 Map::GetPos_MazeBox() const {
    return {_mazeBox_x, 0, _top};
}
engine::Vec3 Map::GetPos_Mine() const {
    return {_mine_x, 0, GetCenterZ()};
}
engine::Vec3 Map::GetPos_TreasureBox() const {
    return {_portal_x + BattleRandom::Range(-2.0f, -0.6f), 0, _top};
}
