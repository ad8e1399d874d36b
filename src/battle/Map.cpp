#include "battle/Map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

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
#include "state/GameData.h"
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

uint8_t FallenOf(const Character* c) {
    return static_cast<uint8_t>((c->IsDown() ? 1 : 0) | (c->IsDied() ? 2 : 0));
}

// Where an edge sorts: a position that is not a number sorts last.
float SortKey(float edge) {
    return std::isnan(edge) ? std::numeric_limits<float>::infinity() : edge;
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
    const std::vector<Entity*> registered = _entities.Items();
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
    if (_entities.Contains(entity)) return;
    entity->pTrans()->SetParent(_trans, true);
    _entities.PushBack(entity);
    if (entity->pEntityType() == EEntityType::Hero || entity->pEntityType() == EEntityType::Monster) {
        if (std::find(_characters.begin(), _characters.end(), entity) == _characters.end())
            entity->_laneRank = _nextRank++;  // it joins the end of the scan order
        _viewStale = true;
    }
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
    if (!_entities.Contains(entity)) return;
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
    _entities.Remove(entity);
    if (entity->_laneAt[0] >= 0 || entity->_laneAt[1] >= 0) _viewStale = true;
    entity->_laneAt[0] = entity->_laneAt[1] = -1;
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
    RefreshView();
    auto it = std::lower_bound(_byKey.begin(), _byKey.end(), uniqueKey,
                               [](const KeyEntry& e, int32_t key) { return e.key < key; });
    if (it == _byKey.end() || it->key != uniqueKey) return nullptr;
    return it->c;
}

namespace {

// Sorts a list that was sorted before its fighters moved, turned or changed places in the
// scan order: an insertion sort passes few others each, so the whole costs little more than
// a read; past a budget of moves it sorts afresh.
template <class T, class Less, class Whole>
bool Resort(std::vector<T>& list, Less less, size_t budget, Whole whole) {
    for (size_t i = 1; i < list.size(); ++i) {
        if (!less(list[i], list[i - 1])) continue;
        T moving = list[i];
        size_t j = i;
        for (; j > 0 && less(moving, list[j - 1]); --j) {
            list[j] = list[j - 1];
            if (--budget == 0) {
                list[j - 1] = moving;  // every element is in the list again: sort it whole
                whole(list);
                return true;
            }
        }
        list[j] = moving;
    }
    return false;
}

template <class T, class Less>
bool Resort(std::vector<T>& list, Less less) {
    return Resort(list, less, 8 * list.size() + 64,
                  [&](std::vector<T>& all) { std::sort(all.begin(), all.end(), less); });
}

// Sorts depths that are all numbers deepest first: counted into as many cells as there
// are depths, between the deepest and the shallowest, then put in order by insertion
// inside the cells; as the depths spread over the lane, each cell holds few.
template <class T>
void SortDeepestFirst(std::vector<T>& list, std::vector<T>& scratch, std::vector<uint32_t>& cells) {
    auto deeper = [](const T& a, const T& b) { return a.z > b.z; };
    const size_t n = list.size();
    if (n < 2) return;
    const auto [shallowest, deepest] =
        std::minmax_element(list.begin(), list.end(), [](const T& a, const T& b) { return a.z < b.z; });
    const float top = deepest->z;
    const float span = top - shallowest->z;
    if (!(span > 0) || !std::isfinite(span)) {
        std::sort(list.begin(), list.end(), deeper);
        return;
    }
    // Deeper never lands in a later cell, so the insertion moves each only within its cell.
    auto cellOf = [&](float z) {
        return std::min(n - 1, static_cast<size_t>((top - z) / span * static_cast<float>(n - 1)));
    };
    cells.assign(n + 1, 0);
    for (const T& e : list) ++cells[cellOf(e.z) + 1];
    for (size_t i = 1; i <= n; ++i) cells[i] += cells[i - 1];
    scratch.resize(n);
    for (const T& e : list) scratch[cells[cellOf(e.z)]++] = e;
    list.swap(scratch);
    Resort(list, deeper);
}

}  // namespace

void Map::RefreshSortingLayerAndOrder() {
    // The engine's sort is safe with any comparator. It sorts the depths read once, beside
    // their fighters: the same comparisons in the same order as on the fighters themselves,
    // so equal depths end where they always did.
    _byDepth.clear();
    for (Character* c : _characters) _byDepth.push_back({c->pPos().z, c});
    auto deeper = [](const DepthEntry& a, const DepthEntry& b) { return a.z > b.z; };
    // Depths that are all numbers and all different have one order only, which any sort
    // finds: the lane as sorted last time, plus a newcomer or two, is sorted by insertion.
    // Equal depths go through the engine's sort, whose order of equals the fights rely on.
    _byDepthTry = _byDepth;
    bool distinct = std::none_of(_byDepthTry.begin(), _byDepthTry.end(),
                                 [](const DepthEntry& e) { return std::isnan(e.z); });
    if (distinct) {
        // Few moves when the fighters kept their depths; a whole new draw of depths is
        // counted into cells instead.
        Resort(_byDepthTry, deeper, 2 * _byDepthTry.size() + 16,
               [this](std::vector<DepthEntry>& all) { SortDeepestFirst(all, _byDepthScratch, _depthCells); });
        for (size_t i = 1; i < _byDepthTry.size() && distinct; ++i)
            distinct = _byDepthTry[i - 1].z != _byDepthTry[i].z;
    }
    if (distinct)
        _byDepth.swap(_byDepthTry);
    else
        engine::algo::Sort(_byDepth, deeper);
    _nextRank = static_cast<uint32_t>(_characters.size());
    _viewStale = true;
    for (size_t i = 0; i < _characters.size(); ++i) {
        Character* c = _byDepth[i].c;
        _characters[i] = c;
        c->_laneRank = static_cast<uint32_t>(i);
        const auto order = static_cast<int32_t>(i);
        if (c->pEntityType() == EEntityType::Monster) {
            // A spawn sorts the whole lane again, but moves few: a monster whose visual
            // already draws at its place is left alone.
            if (static_cast<Monster*>(c)->pIsMine() || c->HasSortingOrder(order)) continue;
        }
        c->SetSortingOrder(order);
    }
}

// ---- the sorted lists

void Map::RefreshView() const {
    if (!_viewStale) return;
    _viewStale = false;
    ++_viewGeneration;
    // The one read of the fighters. A fighter that stood in the last view is found there by
    // its place in that view's scan order; the others join.
    const size_t n = _characters.size();
    _snapWas.swap(_snap);
    _snap.resize(n);
    _rankNow.assign(_snapWas.size(), -1);
    _minBody = _maxBody = 0;
    _unsorted = false;
    for (size_t s = 0; s < n; ++s) {
        Character* c = _characters[s];
        Snap& f = _snap[s];
        f.c = c;
        f.left = c->pLeft();
        f.right = c->pRight();
        f.x = c->pPos().x;
        f.team = static_cast<int32_t>(c->pTeam());
        f.key = c->pUniqueKey();
        const float body = c->pBody();
        _unsorted |= std::isnan(f.left) || std::isnan(f.right) || std::isnan(f.x);
        _minBody = s == 0 ? body : std::min(_minBody, body);
        _maxBody = s == 0 ? body : std::max(_maxBody, body);
        const int32_t was = c->_laneAt[0];
        f.at[kByLeft] = f.at[kByRight] = -1;
        if (was >= 0 && static_cast<size_t>(was) < _snapWas.size() &&
            _snapWas[static_cast<size_t>(was)].c == c) {
            _rankNow[static_cast<size_t>(was)] = static_cast<int32_t>(s);
            f.fallen = _snapWas[static_cast<size_t>(was)].fallen;  // kept current by Restated
        } else {
            f.fallen = FallenOf(c);
        }
    }
    // Whether a fighter joined: none of the last view's places leads to it.
    _stayed.assign(n, 0);
    for (int32_t s : _rankNow)
        if (s >= 0) _stayed[static_cast<size_t>(s)] = 1;
    _keysTry.clear();
    for (const KeyEntry& e : _byKey)
        if (const int32_t s = _rankNow[e.rank]; s >= 0)
            _keysTry.push_back({0, static_cast<uint32_t>(s), e.c});
    for (size_t s = 0; s < n; ++s)
        if (!_stayed[s]) _keysTry.push_back({0, static_cast<uint32_t>(s), _snap[s].c});
    for (KeyEntry& e : _keysTry) e.key = _snap[e.rank].key;
    Resort(_keysTry, [](const KeyEntry& a, const KeyEntry& b) {
        return a.key != b.key ? a.key < b.key : a.rank < b.rank;
    });
    _byKey.swap(_keysTry);
    RefreshList(kByLeft);
    RefreshList(kByRight);
    for (size_t s = 0; s < n; ++s) _snap[s].c->_laneAt[0] = _snap[s].c->_laneAt[1] = static_cast<int32_t>(s);
    // By side in scan order, lowest side first.
    _teams.clear();
    for (const Snap& f : _snap)
        if (std::find(_teams.begin(), _teams.end(), f.team) == _teams.end()) _teams.push_back(f.team);
    std::sort(_teams.begin(), _teams.end());
    _bySide.clear();
    _sides.clear();
    for (int32_t team : _teams) {
        const auto from = static_cast<uint32_t>(_bySide.size());
        for (const Snap& f : _snap)
            if (f.team == team) _bySide.push_back(f.c);
        _sides.push_back({team, from, static_cast<uint32_t>(_bySide.size())});
    }
}

// One edge list of the new view: those that stayed in their last order, then those that
// joined, sorted by side and edge with a few moves each. Equal edges then take the scan
// order by one counting pass, as a re-sort of the scan order would shuffle them.
void Map::RefreshList(int list) const {
    auto& entries = _lists[list];
    const size_t n = _snap.size();
    auto entry = [&](size_t s) {
        const Snap& f = _snap[s];
        return LaneEntry{SortKey(list == kByLeft ? f.left : f.right),
                         f.team,
                         static_cast<uint32_t>(s),
                         f.x,
                         f.c,
                         f.fallen};
    };
    _listTry.clear();
    for (const LaneEntry& e : entries)
        if (const int32_t s = _rankNow[e.rank]; s >= 0) _listTry.push_back(entry(static_cast<size_t>(s)));
    for (size_t s = 0; s < n; ++s)
        if (!_stayed[s]) _listTry.push_back(entry(s));
    auto sameEdge = [](const LaneEntry& a, const LaneEntry& b) {
        return a.team == b.team && a.edge == b.edge;
    };
    const bool resorted = Resort(_listTry, [](const LaneEntry& a, const LaneEntry& b) {
        return a.team != b.team ? a.team < b.team : a.edge < b.edge;
    });
    bool ties = false;
    for (size_t i = 1; i < n && !ties; ++i) ties = sameEdge(_listTry[i - 1], _listTry[i]);
    if (resorted) {
        // Sorted whole: the order of equals is the sort's, so sort them by scan order too.
        std::sort(_listTry.begin(), _listTry.end(),
                  [list](const LaneEntry& a, const LaneEntry& b) { return Before(a, b, list); });
        entries.swap(_listTry);
    } else if (!ties) {
        entries.swap(_listTry);
    } else {
        // Each run of equal edges starts at its first place; its fighters fill it in scan
        // order (backwards for the right edges).
        _runStart.resize(n);
        _runNext.resize(n);
        _placeOf.resize(n);
        for (size_t i = 0; i < n; ++i) {
            _placeOf[_listTry[i].rank] = static_cast<uint32_t>(i);
            _runStart[i] =
                i > 0 && sameEdge(_listTry[i - 1], _listTry[i]) ? _runStart[i - 1] : static_cast<uint32_t>(i);
            _runNext[i] = static_cast<uint32_t>(i);
        }
        entries.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t i = _placeOf[list == kByLeft ? k : n - 1 - k];
            entries[_runNext[_runStart[i]]++] = _listTry[i];
        }
    }
    _listSides[list].clear();
    for (size_t i = 0; i < n; ++i) {
        _snap[entries[i].rank].at[list] = static_cast<int32_t>(i);
        if (i == 0 || entries[i].team != entries[i - 1].team)
            _listSides[list].push_back({entries[i].team, static_cast<uint32_t>(i), 0});
        _listSides[list].back().to = static_cast<uint32_t>(i + 1);
    }
}

void Map::SortByRank(std::vector<Character*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Character* a, const Character* b) { return a->_laneRank < b->_laneRank; });
}

Map::Snap* Map::SnapOf(const Entity* fighter) const {
    const int32_t s = fighter->_laneAt[0];
    if (s < 0 || static_cast<size_t>(s) >= _snap.size() || _snap[static_cast<size_t>(s)].c != fighter)
        return nullptr;
    return &_snap[static_cast<size_t>(s)];
}

void Map::Moved(Entity* fighter) {
    if (_viewStale) return;
    Snap* f = SnapOf(fighter);
    if (!f) {
        _viewStale = true;  // not one of this lane's: sort afresh
        return;
    }
    // Its entries take the new edges where they stand, and its side is put in order when
    // next read: fighters on one edge that step together keep their order, so sorting the
    // side once after all their steps moves none, where a place found at each step passes
    // the whole run.
    for (int list : {kByLeft, kByRight}) {
        LaneEntry& entry = _lists[list][static_cast<size_t>(f->at[list])];
        const float edge = list == kByLeft ? entry.c->pLeft() : entry.c->pRight();
        _unsorted |= std::isnan(edge);
        entry.edge = SortKey(edge);
        entry.x = entry.c->pPos().x;
        for (SideRange& side : _listSides[list])
            if (side.team == entry.team) side.moved = true;
    }
}

void Map::Settle(int list, SideRange& side) const {
    if (!side.moved) return;
    side.moved = false;
    auto& entries = _lists[list];
    for (size_t i = side.from + 1; i < side.to; ++i) {
        if (!Before(entries[i], entries[i - 1], list)) continue;
        const LaneEntry moving = entries[i];
        size_t j = i;
        for (; j > side.from && Before(moving, entries[j - 1], list); --j) {
            entries[j] = entries[j - 1];
            _snap[entries[j].rank].at[list] = static_cast<int32_t>(j);
        }
        entries[j] = moving;
        _snap[moving.rank].at[list] = static_cast<int32_t>(j);
    }
}

void Map::Restated(Character* fighter) {
    // Kept in the last view's reading even while the view is stale: the next view takes it
    // from there for those that stay.
    Snap* f = SnapOf(fighter);
    if (!f) {
        _viewStale = true;
        return;
    }
    f->fallen = FallenOf(fighter);
    if (_viewStale) return;
    for (int list : {kByLeft, kByRight}) _lists[list][static_cast<size_t>(f->at[list])].fallen = f->fallen;
}

std::pair<size_t, size_t> Map::Side(ETeamType team) const {
    RefreshView();
    const auto own = static_cast<int32_t>(team);
    size_t from = 0;
    for (const SideRange& side : _sides) {
        if (side.team == own) return {side.from, side.to};
        if (side.team < own) from = side.to;
    }
    return {from, from};
}

template <class Fn>
void Map::ForEachSide(int list, ETeamType team, bool same, Fn&& fn) const {
    RefreshView();
    const auto begin = _lists[list].begin();
    const auto own = static_cast<int32_t>(team);
    for (SideRange& side : _listSides[list])
        if ((side.team == own) == same) {
            Settle(list, side);
            fn(begin + side.from, begin + side.to);
        }
}

template <class Fn>
void Map::ForEachNear(ETeamType team, float lo, float hi, Fn&& fn) const {
    // left = x - body is monotone in x and in body, so these edges bound every x in [lo, hi].
    const float from = lo - _maxBody;
    const float to = hi - _minBody;
    ForEachSide(kByLeft, team, true, [&](auto begin, auto end) {
        auto it =
            std::lower_bound(begin, end, from, [](const LaneEntry& e, float edge) { return e.edge < edge; });
        for (; it != end && it->edge <= to; ++it) fn(it->c);
    });
}

// ---- targeting

// The old full scan: kept for a facing of 0 (no side is in front), which sorts nothing out.
template <bool kSkipDown>
Character* Map::NearestByScan(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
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

// Reads each other side's list of the edges that face the requester, from the nearest on:
// the gaps only grow along it, so the reading stops at the first one past the best or out
// of range. Of equal gaps the first in scan order wins, as in a scan of the whole lane.
template <bool kSkipDown>
Character* Map::Nearest(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
                        float range) const {
    RefreshView();
    if (direction == 0 || _unsorted) return NearestByScan<kSkipDown>(key, team, body, pos, direction, range);
    const bool right = direction > 0;
    const float near = right ? pos.x + body : pos.x - body;  // as Gap works it out
    Character* best = nullptr;
    float bestGap = FLT_MAX;
    uint32_t bestRank = 0;
    float bestEdge = 0;
    auto visit = [&](const LaneEntry& e) {
        // The gap between the facing edges, as Gap works it out from the fighter.
        const float gap = right ? e.edge - near : near - e.edge;
        if (!(gap < range) || (best && gap > bestGap)) return false;
        // Of another side (its list's part says so); in front; and nearer than the best or
        // as near and earlier: only then is the fighter itself read.
        if (right ? e.x < pos.x : e.x > pos.x) return true;
        if (!(gap < bestGap || (best && gap == bestGap && e.rank < bestRank))) return true;
        Character* c = e.c;
        if (c->pUniqueKey() == key) return true;
        best = c;
        bestGap = gap;
        bestRank = e.rank;
        bestEdge = e.edge;
        return true;
    };
    auto byEdge = [](const LaneEntry& e, float edge) { return e.edge < edge; };
    auto edgeBelow = [](float edge, const LaneEntry& e) { return edge < e.edge; };
    // The fallen are passed without a look: none of them is chosen, and as the gaps only
    // grow along the list, the first one standing after them stops the reading wherever
    // one of them would have.
    const uint8_t fallen = kSkipDown ? kDown : kDied;
    ForEachSide(right ? kByLeft : kByRight, team, false, [&](auto begin, auto end) {
        bool sameSide = false;  // the best so far is of this side, so its edge's others follow it
        if (right) {
            // A fighter in front stands at x >= pos.x, so its left edge is at least pos.x - the widest body.
            for (auto it = std::lower_bound(begin, end, pos.x - _maxBody, byEdge); it != end; ++it) {
                if (it->fallen & fallen) continue;
                if (sameSide && it->edge == bestEdge) {
                    it =
                        std::upper_bound(it, end, bestEdge, edgeBelow) - 1;  // later in scan order: none wins
                    continue;
                }
                const Character* before = best;
                if (!visit(*it)) break;
                sameSide |= best != before;
            }
        } else {
            for (auto it = std::upper_bound(begin, end, pos.x + _maxBody, edgeBelow); it != begin;) {
                --it;
                if (it->fallen & fallen) continue;
                if (sameSide && it->edge == bestEdge) {
                    it = std::lower_bound(begin, it, bestEdge, byEdge);
                    continue;
                }
                const Character* before = best;
                if (!visit(*it)) break;
                sameSide |= best != before;
            }
        }
    });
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
    auto take = [&](Character* c) {
        if (!Faces(c, key, team, pos, direction) || c->IsDown()) return;
        if (Gap(c, body, pos, direction) < range) out.push_back(c);
    };
    RefreshView();
    if (direction == 0 || _unsorted) {
        for (Character* c : _characters) take(c);
    } else {
        const bool right = direction > 0;
        const float near = right ? pos.x + body : pos.x - body;
        ForEachSide(right ? kByLeft : kByRight, team, false, [&](auto begin, auto end) {
            if (right) {
                auto it = std::lower_bound(begin, end, pos.x - _maxBody,
                                           [](const LaneEntry& e, float edge) { return e.edge < edge; });
                for (; it != end && it->edge - near < range; ++it) take(it->c);
            } else {
                auto it = std::upper_bound(begin, end, pos.x + _maxBody,
                                           [](float edge, const LaneEntry& e) { return edge < e.edge; });
                while (it != begin && near - (it - 1)->edge < range) take((--it)->c);
            }
        });
    }
    if (isSort) {
        // Nearest first, equal gaps in scan order.
        std::sort(out.begin(), out.end(), [&](const Character* a, const Character* b) {
            const float ga = Gap(a, body, pos, direction), gb = Gap(b, body, pos, direction);
            return ga != gb ? ga < gb : a->_laneRank < b->_laneRank;
        });
    } else if (direction != 0 && !_unsorted) {
        SortByRank(out);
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
    // Every side but the requester's own.
    const auto [from, to] = Side(requester->pTeam());
    auto any = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            if (_bySide[i] != requester && !_bySide[i]->IsDown()) return true;
        return false;
    };
    return any(0, from) || any(to, _bySide.size());
}

Map::HpOrder& Map::HpOrderOf(ETeamType team) const {
    const auto own = static_cast<int32_t>(team);
    for (HpOrder& order : _hpOrders)
        if (order.team == own) return order;
    HpOrder& order = _hpOrders.emplace_back();
    order.team = own;
    return order;
}

Character* Map::GetAllianceHpLow(ETeamType team) const {
    const auto [from, to] = Side(team);
    auto shareOf = [](const Character* c) {
        const Status* status = c->pStatus();
        return status ? status->pHpPercent() : 0.0f;
    };
    HpOrder& order = HpOrderOf(team);
    const int32_t level = GameData::Instance().GetAccountLevel();
    const bool same =
        order.writes == StatTally::writes && order.view == _viewGeneration && order.accountLevel == level;
    if (!same) {
        // Of the lowest shares the first in scan order.
        order.writes = StatTally::writes;
        order.view = _viewGeneration;
        order.accountLevel = level;
        order.sorted = false;
        order.first = nullptr;
        Character* best = nullptr;
        float bestShare = 0;
        float firstShare = 0;
        for (size_t i = from; i < to; ++i) {
            Character* c = _bySide[i];
            const float share = shareOf(c);
            if (!order.first || share < firstShare) {
                order.first = c;
                firstShare = share;
            }
            if (c->IsDown()) continue;
            if (!best || share < bestShare) {
                best = c;
                bestShare = share;
            }
        }
        return best;
    }
    // The weakest of the whole side, down or not, heads the order: while it stands it is
    // the answer, and the side need not be sorted.
    if (!order.sorted && order.first && !order.first->IsDown()) return order.first;
    if (!order.sorted) {
        // Asked again with nothing changed: worth keeping in order. Shares are never NaN
        // (a block without max HP reads 0), so the order is total.
        order.sorted = true;
        order.entries.clear();
        for (size_t i = from; i < to; ++i)
            order.entries.push_back({shareOf(_bySide[i]), static_cast<uint32_t>(i), _bySide[i]});
        std::sort(order.entries.begin(), order.entries.end(), [](const HpEntry& a, const HpEntry& b) {
            return a.share != b.share ? a.share < b.share : a.at < b.at;
        });
    }
    // Down or not is read afresh: it follows the fighters' states, not their stats.
    for (const HpEntry& e : order.entries)
        if (!e.c->IsDown()) return e.c;
    return nullptr;
}

void Map::GetAlliancesHpLow(ETeamType team, std::vector<Character*>& out) const {
    out.clear();
    const auto [from, to] = Side(team);
    for (size_t i = from; i < to; ++i)
        if (!_bySide[i]->IsDown()) out.push_back(_bySide[i]);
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
    const auto [from, to] = Side(team);
    for (size_t i = from; i < to; ++i)
        if (!_bySide[i]->IsDown() && HasJob(_bySide[i], jobType, false)) out.push_back(_bySide[i]);
}

std::vector<Character*> Map::GetCharacters(ETeamType team, EJobType jobType) const {
    std::vector<Character*> list;
    GetCharacters(team, jobType, list);
    return list;
}

namespace {

// The x window a distance query reads, a little wider than the range so that rounding
// never leaves out one the exact test below takes; none for a range that is not a number.
bool Window(float x, float range, float& lo, float& hi) {
    if (std::isnan(range) || std::isnan(x)) return false;
    const float margin = 1e-4f * (1.0f + std::fabs(x) + std::fabs(range));
    lo = x - range - margin;
    hi = x + range + margin;
    return true;
}

}  // namespace

void Map::GetCharacters(int32_t key, ETeamType team, EJobType jobType, float x, float range,
                        std::vector<Character*>& out) const {
    out.clear();
    auto take = [&](Character* c) {
        if (c->pTeam() != team || c->IsDown() || c->pUniqueKey() == key) return;
        if (std::fabs(x - c->pPos().x) > range || !HasJob(c, jobType, true)) return;
        out.push_back(c);
    };
    float lo = 0, hi = 0;
    RefreshView();
    if (_unsorted || !Window(x, range, lo, hi)) {
        for (Character* c : _characters) take(c);
        return;
    }
    ForEachNear(team, lo, hi, take);
    SortByRank(out);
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
    auto consider = [&](Character* c) {
        if (c->pTeam() != team || c->IsDown() || c->pUniqueKey() == key) return;
        const float distance = std::fabs(x - c->pPos().x);
        if (distance > range || !HasJob(c, jobType, true)) return;
        if (distance < bestDistance || (best && distance == bestDistance && c->_laneRank < best->_laneRank)) {
            best = c;
            bestDistance = distance;
        }
    };
    float lo = 0, hi = 0;
    RefreshView();
    if (_unsorted || !Window(x, range, lo, hi)) {
        for (Character* c : _characters) consider(c);
        return best;
    }
    ForEachNear(team, lo, hi, consider);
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
