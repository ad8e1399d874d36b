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
        if (std::find(_characters.begin(), _characters.end(), entity) == _characters.end()) {
            if (_nextRank > UINT32_MAX - kRankStride) RenumberRanks();
            entity->_laneRank = _nextRank;  // it joins the end of the scan order
            _nextRank += kRankStride;
            _joined.push_back(static_cast<Character*>(entity));
        }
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
    if (Snap* f = SnapOf(entity)) {
        // Its entries are dropped at the next view; until then none of them is read.
        for (int list : {kByLeft, kByRight})
            if (f->at[list] >= 0) {
                _lists[list][static_cast<size_t>(f->at[list])].slot = kNoSlot;
                _goneFrom[list] = std::min(_goneFrom[list], static_cast<size_t>(f->at[list]));
            }
        f->gone = true;
        _gone.push_back(static_cast<uint32_t>(entity->_laneAt[0]));
        _viewStale = true;
    } else if (entity->_laneAt[0] >= 0 || entity->_laneAt[1] >= 0) {
        _viewStale = _viewFull = true;
    }
    entity->_laneAt[0] = entity->_laneAt[1] = -1;
    if (auto it = std::find(_joined.begin(), _joined.end(), entity); it != _joined.end()) _joined.erase(it);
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
// a read; past a budget of moves it sorts afresh. Returns the first place that changed (the
// size: none).
template <class T, class Less, class Whole>
size_t Resort(std::vector<T>& list, Less less, size_t budget, Whole whole) {
    size_t first = list.size();
    for (size_t i = 1; i < list.size(); ++i) {
        if (!less(list[i], list[i - 1])) continue;
        T moving = list[i];
        size_t j = i;
        for (; j > 0 && less(moving, list[j - 1]); --j) {
            list[j] = list[j - 1];
            if (--budget == 0) {
                list[j - 1] = moving;  // every element is in the list again: sort it whole
                whole(list);
                return 0;
            }
        }
        list[j] = moving;
        first = std::min(first, j);
    }
    return first;
}

template <class T, class Less>
size_t Resort(std::vector<T>& list, Less less) {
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
    for (Character* c : _characters) _byDepth.push_back({c->pPos().z, c->_laneRank, c});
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
    PlaceRanks();
    for (size_t i = 0; i < _characters.size(); ++i) {
        Character* c = _byDepth[i].c;
        _characters[i] = c;
        SetRank(c, _byDepth[i].rank);
        const auto order = static_cast<int32_t>(i);
        if (c->pEntityType() == EEntityType::Monster) {
            // A spawn sorts the whole lane again, but moves few: a monster whose visual
            // already draws at its place is left alone.
            if (static_cast<Monster*>(c)->pIsMine() || c->HasSortingOrder(order)) continue;
        }
        c->SetSortingOrder(order);
    }
}

void Map::SetRank(Character* c, uint32_t rank) {
    if (c->_laneRank == rank) return;
    c->_laneRank = rank;
    // The view follows the scan order without reading the fighter again.
    const int32_t s = c->_laneAt[0];
    if (s < 0 || static_cast<size_t>(s) >= _snap.size()) return;
    Snap& f = _snap[static_cast<size_t>(s)];
    if (f.c != c || f.gone) return;
    f.rank = rank;
    _ranksMoved = _viewStale = true;
}

void Map::RenumberRanks() {
    for (size_t i = 0; i < _characters.size(); ++i)
        SetRank(_characters[i], static_cast<uint32_t>(i + 1) * kRankStride);
    _nextRank = static_cast<uint32_t>(_characters.size() + 1) * kRankStride;
    _ranksRenumbered = true;
}

void Map::PlaceRanks() {
    // A fighter keeps its rank if it is below the ranks of all after it: those keep their
    // order, as after a newcomer took its place by depth.
    const size_t n = _byDepth.size();
    _rankKept.assign(n, 0);
    uint32_t later = UINT32_MAX;
    size_t kept = 0;
    for (size_t i = n; i-- > 0;) {
        const uint32_t rank = _byDepth[i].rank;
        _rankKept[i] = rank < later;
        kept += _rankKept[i];
        later = std::min(later, rank);
    }
    // A new draw of depths keeps few: every rank is given afresh, and the view takes the
    // side list straight from the scan order.
    auto renumber = [&] {
        for (size_t i = 0; i < n; ++i) _byDepth[i].rank = static_cast<uint32_t>(i + 1) * kRankStride;
        _nextRank = static_cast<uint32_t>(n + 1) * kRankStride;
        _ranksRenumbered = true;
    };
    if (2 * kept < n) return renumber();
    // The others take ranks spread between their kept neighbours, if there is room for
    // all of them: the runs are looked at before any rank is given.
    uint32_t last = 0;  // the rank of the last in the scan order
    auto walk = [&](bool give) {
        int64_t low = -1;
        for (size_t i = 0; i < n;) {
            if (_rankKept[i]) {
                low = last = _byDepth[i++].rank;
                continue;
            }
            size_t j = i;
            while (j < n && !_rankKept[j]) ++j;
            const auto count = static_cast<int64_t>(j - i);
            const int64_t high = j < n ? _byDepth[j].rank : low + (count + 1) * kRankStride;
            if (high > static_cast<int64_t>(UINT32_MAX) - 2 * kRankStride || high - low - 1 < count)
                return false;
            for (int64_t k = 1; give && k <= count; ++k) {
                last = static_cast<uint32_t>(low + (high - low) * k / (count + 1));
                _byDepth[i + static_cast<size_t>(k - 1)].rank = last;
            }
            i = j;
        }
        return true;
    };
    if (!walk(false)) return renumber();
    walk(true);
    _nextRank = last + kRankStride;
}

// ---- the sorted lists

uint32_t Map::Join(Character* c) const {
    uint32_t slot = 0;
    if (_freeSlots.empty()) {
        slot = static_cast<uint32_t>(_snap.size());
        _snap.emplace_back();
    } else {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Snap& f = _snap[slot];
    f.left = c->pLeft();
    f.right = c->pRight();
    f.x = c->pPos().x;
    f.body = c->pBody();
    f.team = static_cast<int32_t>(c->pTeam());
    f.key = c->pUniqueKey();
    f.rank = c->_laneRank;
    f.at[kByLeft] = f.at[kByRight] = -1;
    f.c = c;
    f.fallen = FallenOf(c);
    f.gone = false;
    c->_laneAt[0] = c->_laneAt[1] = static_cast<int32_t>(slot);
    return slot;
}

void Map::RefreshView() const {
    if (!_viewStale) return;
    _viewStale = false;
    ++_viewGeneration;
    bool fromScan = false;
    if (_viewFull) {
        // Every fighter is read again: the view starts empty and all of them join.
        _viewFull = false;
        for (const SideEntry& e : _bySide)
            if (const Snap& f = _snap[e.slot]; !f.gone) f.c->_laneAt[0] = f.c->_laneAt[1] = -1;
        _snap.clear();
        _freeSlots.clear();
        _gone.clear();
        _lists[kByLeft].clear();
        _lists[kByRight].clear();
        _byKey.clear();
        _bySide.clear();
        _bodies.clear();
        _notNumbers = 0;
        _ranksMoved = false;
        fromScan = true;
        _joined.assign(_characters.begin(), _characters.end());
    }
    // Only those that joined are read; those that stayed are known from their slots.
    _joinedSlots.clear();
    for (Character* c : _joined)
        if (!SnapOf(c)) {
            const uint32_t slot = Join(c);
            _joinedSlots.push_back(slot);
            CountBody(_snap[slot], 1);
        }
    _joined.clear();
    RefreshList(kByLeft);
    RefreshList(kByRight);
    RefreshKeys();
    // Every rank given afresh: the side list follows the scan order in one pass, where
    // re-ranking it entry by entry would move nearly all of them.
    RefreshSides(fromScan || (_ranksMoved && _ranksRenumbered));
    for (uint32_t slot : _gone) {
        CountBody(_snap[slot], -1);
        _snap[slot].c = nullptr;
        _snap[slot].gone = false;
        _freeSlots.push_back(slot);
    }
    _gone.clear();
    _ranksMoved = _ranksRenumbered = false;
    _unsorted = _notNumbers > 0;
    _minBody = _bodies.empty() ? 0 : _bodies.front().first;
    _maxBody = _bodies.empty() ? 0 : _bodies.back().first;
}

bool Map::NotANumber(const Snap& f) {
    return std::isnan(f.left) || std::isnan(f.right) || std::isnan(f.x);
}

void Map::CountBody(const Snap& f, int32_t by) const {
    _notNumbers += by * static_cast<int32_t>(NotANumber(f));
    // A body that is not a number makes its edges none either, and the queries then scan
    // the whole lane, which needs no bounds.
    if (std::isnan(f.body)) return;
    auto it = std::lower_bound(_bodies.begin(), _bodies.end(), f.body,
                               [](const std::pair<float, int32_t>& e, float body) { return e.first < body; });
    if (it == _bodies.end() || it->first != f.body) it = _bodies.insert(it, {f.body, 0});
    it->second += by;
    if (it->second == 0) _bodies.erase(it);
}

namespace {

// Brings a list of the last view up to date: drops the entries of those that left (none
// before `goneFrom`; found by halving when not given) and gives the others their new
// places in the scan order, put in order again with a few moves each unless the caller
// does that later (an edge list settles each side as it is read); then merges in those
// that joined, sorted among themselves, from the back. Returns the first place that
// changed: those before it stand where they stood.
template <class T, class S, class Less, class Gone, class Make>
size_t Renew(std::vector<T>& list, const std::vector<S>& snap, const std::vector<uint32_t>& goneSlots,
             size_t goneFrom, bool ranksMoved, bool resort, Less less, Gone gone,
             const std::vector<uint32_t>& joinedSlots, Make make, std::vector<T>& joined) {
    size_t first = list.size();
    if (goneSlots.empty()) {
        goneFrom = SIZE_MAX;
    } else if (goneFrom == SIZE_MAX) {
        // The list is in the order of what its entries hold, unless the scan order moved.
        goneFrom = ranksMoved ? 0 : list.size();
        if (!ranksMoved)
            for (uint32_t slot : goneSlots) {
                const auto at = std::lower_bound(list.begin(), list.end(), make(snap[slot], slot), less);
                goneFrom = std::min(goneFrom, static_cast<size_t>(at - list.begin()));
            }
    }
    if (goneFrom < list.size()) {
        auto it = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(goneFrom), list.end(), gone);
        first = static_cast<size_t>(it - list.begin());
        list.erase(std::remove_if(it, list.end(), gone), list.end());
    }
    if (ranksMoved)
        for (T& e : list) e.rank = snap[e.slot].rank;
    if (resort) first = std::min(first, Resort(list, less));
    if (joinedSlots.empty()) return std::min(first, list.size());
    joined.clear();
    for (uint32_t slot : joinedSlots) joined.push_back(make(snap[slot], slot));
    std::sort(joined.begin(), joined.end(), less);
    size_t i = list.size(), j = joined.size();
    list.resize(i + j);
    size_t k = list.size();
    while (j > 0) {
        if (i > 0 && less(joined[j - 1], list[i - 1]))
            list[--k] = list[--i];
        else
            list[--k] = joined[--j];
    }
    return std::min(first, k);
}

// Where a search of one side's part of an edge list ends: at the first entry for which
// `below` fails, as std::lower_bound and std::upper_bound find it. Tried first where the
// last search of the side ended, since queries in a row often end at the same place.
template <class It, class Below>
It SearchFrom(It begin, It end, uint32_t& hint, Below below) {
    if (hint <= static_cast<size_t>(end - begin)) {
        const It at = begin + hint;
        if ((at == begin || below(*(at - 1))) && (at == end || !below(*at))) return at;
    }
    const It at = std::partition_point(begin, end, below);
    hint = static_cast<uint32_t>(at - begin);
    return at;
}

// The parts of a list that runs by side first, found by halving.
template <class T, class R, class Moved>
void SidesOf(const std::vector<T>& list, std::vector<R>& sides, Moved moved) {
    sides.clear();
    for (size_t i = 0; i < list.size();) {
        const int32_t team = list[i].team;
        const auto to =
            static_cast<size_t>(std::upper_bound(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(),
                                                 team, [](int32_t t, const T& e) { return t < e.team; }) -
                                list.begin());
        sides.push_back({team, static_cast<uint32_t>(i), static_cast<uint32_t>(to), moved(team)});
        i = to;
    }
}

}  // namespace

// One edge list of the new view. An entry of one that left was marked when it left.
void Map::RefreshList(int list) const {
    auto& entries = _lists[list];
    // A side that moved, or whose places in the scan order did, is put in order when next read.
    // A side whose fighters did not move but whose ranks changed keeps its edges in order:
    // only its runs of equal edges are put in order.
    _teamsMoved.clear();
    _teamsRanked.clear();
    for (const SideRange& side : _listSides[list])
        if (side.moved) (side.ranksOnly ? _teamsRanked : _teamsMoved).push_back(side.team);
    const size_t first = Renew(
        entries, _snap, _gone, _goneFrom[list], _ranksMoved, false,
        [list](const LaneEntry& a, const LaneEntry& b) { return Before(a, b, list); },
        [](const LaneEntry& e) { return e.slot == kNoSlot; }, _joinedSlots,
        [list](const Snap& f, uint32_t slot) {
            return LaneEntry{
                SortKey(list == kByLeft ? f.left : f.right), f.team, f.rank, f.x, slot, f.fallen, f.c};
        },
        _listTry);
    _goneFrom[list] = SIZE_MAX;
    for (size_t i = first; i < entries.size(); ++i) _snap[entries[i].slot].at[list] = static_cast<int32_t>(i);
    auto among = [](const std::vector<int32_t>& teams, int32_t team) {
        return std::find(teams.begin(), teams.end(), team) != teams.end();
    };
    SidesOf(entries, _listSides[list], [&](int32_t team) { return among(_teamsMoved, team); });
    for (SideRange& side : _listSides[list])
        if (!side.moved && (_ranksMoved || among(_teamsRanked, side.team)))
            side.moved = side.ranksOnly = true;
}

void Map::RefreshKeys() const {
    Renew(
        _byKey, _snap, _gone, SIZE_MAX, _ranksMoved, _ranksMoved,
        [](const KeyEntry& a, const KeyEntry& b) { return a.key != b.key ? a.key < b.key : a.rank < b.rank; },
        [this](const KeyEntry& e) { return _snap[e.slot].gone; }, _joinedSlots,
        [](const Snap& f, uint32_t slot) {
            return KeyEntry{f.key, f.rank, slot, f.c};
        },
        _keysTry);
}

// By side in scan order, lowest side first.
void Map::RefreshSides(bool fromScan) const {
    if (fromScan) {
        // `_characters` is the scan order and each of them has its slot by now: counted
        // by side, then placed, in two reads of the lane instead of a sort of it.
        // The sides are few: each is found by a look along them.
        auto sideOf = [this](int32_t team) -> uint32_t& {
            for (auto& [t, count] : _sideCounts)
                if (t == team) return count;
            return _sideCounts.emplace_back(team, 0).second;
        };
        _sideCounts.clear();
        for (const Character* c : _characters) ++sideOf(_snap[static_cast<size_t>(c->_laneAt[0])].team);
        std::sort(_sideCounts.begin(), _sideCounts.end());
        uint32_t from = 0;
        for (auto& [team, count] : _sideCounts) from += std::exchange(count, from);
        _bySide.resize(_characters.size());
        for (Character* c : _characters) {
            const auto slot = static_cast<uint32_t>(c->_laneAt[0]);
            const Snap& f = _snap[slot];
            _bySide[sideOf(f.team)++] = {f.team, f.rank, slot, c};
        }
        SidesOf(_bySide, _sides, [](int32_t) { return false; });
        return;
    }
    Renew(
        _bySide, _snap, _gone, SIZE_MAX, _ranksMoved, _ranksMoved,
        [](const SideEntry& a, const SideEntry& b) {
            return a.team != b.team ? a.team < b.team : a.rank < b.rank;
        },
        [this](const SideEntry& e) { return _snap[e.slot].gone; }, _joinedSlots,
        [](const Snap& f, uint32_t slot) {
            return SideEntry{f.team, f.rank, slot, f.c};
        },
        _sidesTry);
    SidesOf(_bySide, _sides, [](int32_t) { return false; });
}

void Map::SortByRank(std::vector<Character*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Character* a, const Character* b) { return a->_laneRank < b->_laneRank; });
}

Map::Snap* Map::SnapOf(const Entity* fighter) const {
    const int32_t s = fighter->_laneAt[0];
    if (s < 0 || static_cast<size_t>(s) >= _snap.size()) return nullptr;
    Snap& f = _snap[static_cast<size_t>(s)];
    return f.c == fighter && !f.gone ? &f : nullptr;
}

void Map::Moved(Entity* fighter) {
    Snap* f = SnapOf(fighter);
    if (!f) {
        _viewStale = _viewFull = true;  // not one of this lane's: read all afresh
        return;
    }
    // Its slot and its entries take the new edges where they stand, even while the view is
    // stale, so the next view need not read it; its side is put in order when next read:
    // fighters on one edge that step together keep their order, so sorting the side once
    // after all their steps moves none, where a place found at each step passes the whole run.
    _notNumbers -= static_cast<int32_t>(NotANumber(*f));
    f->left = fighter->pLeft();
    f->right = fighter->pRight();
    f->x = fighter->pPos().x;
    _notNumbers += static_cast<int32_t>(NotANumber(*f));
    for (int list : {kByLeft, kByRight}) {
        if (f->at[list] < 0) continue;
        LaneEntry& entry = _lists[list][static_cast<size_t>(f->at[list])];
        const float edge = list == kByLeft ? f->left : f->right;
        _unsorted |= std::isnan(edge) || std::isnan(f->x);
        entry.edge = SortKey(edge);
        entry.x = f->x;
        for (SideRange& side : _listSides[list])
            if (side.team == entry.team) {
                side.moved = true;
                side.ranksOnly = false;
            }
    }
}

void Map::Settle(int list, SideRange& side) const {
    side.moved = false;
    auto& entries = _lists[list];
    if (side.ranksOnly) {
        // The edges are in order: only runs of equal edges may be out of scan order.
        side.ranksOnly = false;
        auto byRank = [list](const LaneEntry& a, const LaneEntry& b) {
            return list == kByLeft ? a.rank < b.rank : a.rank > b.rank;
        };
        for (size_t i = side.from; i < side.to;) {
            size_t end = i + 1;
            while (end < side.to && entries[end].edge == entries[i].edge) ++end;
            const auto from = entries.begin() + static_cast<std::ptrdiff_t>(i);
            const auto to = entries.begin() + static_cast<std::ptrdiff_t>(end);
            if (end - i > 1 && !std::is_sorted(from, to, byRank)) {
                std::sort(from, to, byRank);
                for (size_t p = i; p < end; ++p) _snap[entries[p].slot].at[list] = static_cast<int32_t>(p);
            }
            i = end;
        }
        return;
    }
    // The slots learn their new places once per run of places that moved, not at each
    // move: among equal edges whose ranks all changed, an entry moves many times.
    size_t first = 0, last = 0;
    auto tell = [&] {
        for (size_t i = first; i < last; ++i) _snap[entries[i].slot].at[list] = static_cast<int32_t>(i);
    };
    for (size_t i = side.from + 1; i < side.to; ++i) {
        if (!Before(entries[i], entries[i - 1], list)) continue;
        const LaneEntry moving = entries[i];
        size_t j = i;
        for (; j > side.from && Before(moving, entries[j - 1], list); --j) entries[j] = entries[j - 1];
        entries[j] = moving;
        if (j > last) {
            tell();
            first = j;
        }
        first = std::min(first, j);
        last = i + 1;
    }
    tell();
}

void Map::Restated(Character* fighter) {
    // Kept in the view's slot and entries even while the view is stale: the next view
    // takes it from there for those that stay.
    Snap* f = SnapOf(fighter);
    if (!f) {
        _viewStale = _viewFull = true;
        return;
    }
    f->fallen = FallenOf(fighter);
    for (int list : {kByLeft, kByRight})
        if (f->at[list] >= 0) _lists[list][static_cast<size_t>(f->at[list])].fallen = f->fallen;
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
            if (side.moved) Settle(list, side);
            fn(begin + side.from, begin + side.to, side.hint);
        }
}

template <class Fn>
void Map::ForEachNear(ETeamType team, float lo, float hi, Fn&& fn) const {
    // left = x - body is monotone in x and in body, so these edges bound every x in [lo, hi].
    const float from = lo - _maxBody;
    const float to = hi - _minBody;
    ForEachSide(kByLeft, team, true, [&](auto begin, auto end, uint32_t& hint) {
        auto it = SearchFrom(begin, end, hint, [from](const LaneEntry& e) { return e.edge < from; });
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
    ForEachSide(right ? kByLeft : kByRight, team, false, [&](auto begin, auto end, uint32_t& hint) {
        bool sameSide = false;  // the best so far is of this side, so its edge's others follow it
        if (right) {
            // A fighter in front stands at x >= pos.x, so its left edge is at least pos.x - the widest body.
            const float from = pos.x - _maxBody;
            for (auto it = SearchFrom(begin, end, hint, [from](const LaneEntry& e) { return e.edge < from; });
                 it != end; ++it) {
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
            const float to = pos.x + _maxBody;
            for (auto it = SearchFrom(begin, end, hint, [to](const LaneEntry& e) { return !(to < e.edge); });
                 it != begin;) {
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
        ForEachSide(right ? kByLeft : kByRight, team, false, [&](auto begin, auto end, uint32_t& hint) {
            if (right) {
                const float from = pos.x - _maxBody;
                auto it = SearchFrom(begin, end, hint, [from](const LaneEntry& e) { return e.edge < from; });
                for (; it != end && it->edge - near < range; ++it) take(it->c);
            } else {
                const float to = pos.x + _maxBody;
                auto it = SearchFrom(begin, end, hint, [to](const LaneEntry& e) { return !(to < e.edge); });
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
            if (_bySide[i].c != requester && !_bySide[i].c->IsDown()) return true;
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
            Character* c = _bySide[i].c;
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
            order.entries.push_back({shareOf(_bySide[i].c), static_cast<uint32_t>(i), _bySide[i].c});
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
        if (!_bySide[i].c->IsDown()) out.push_back(_bySide[i].c);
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
        if (!_bySide[i].c->IsDown() && HasJob(_bySide[i].c, jobType, false)) out.push_back(_bySide[i].c);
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
