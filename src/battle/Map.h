#pragma once
// The battle lane of every mode: its extent and anchors, the registry of what stands on
// it, the targeting queries of fighters, hits, buffs and projectiles, the start
// positions of each mode and the background swaps.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleEnums.h"
#include "battle/Entity.h"
#include "battle/PlacedList.h"
#include "core/Singleton.h"
#include "engine/base/Math.h"
#include "tables/Table_Enums.h"
#include "tables/_105_stage.h"

class Entity;
class Character;
class Hero;
class Monster;
class Projectile;

class Map : public Singleton<Map> {
public:
    engine::SceneObject* pTrans() const { return _trans; }
    engine::SceneObject* pBackground() const { return _background.Get(); }
    const std::vector<Entity*>& pEntities() const { return _entities.Items(); }
    const std::vector<Character*>& pCharacters() const { return _characters; }
    const std::vector<Hero*>& pHeros() const { return _heros; }
    const std::vector<Monster*>& pMonsters() const { return _monsters; }
    const std::vector<Projectile*>& pProjectiles() const { return _projectiles; }
    const std::vector<Monster*>& pPortals() const { return _portals; }
    const std::vector<Monster*>& pMazeBox() const { return _mazeBox; }
    float pTop() const { return _top; }
    float pRight() const { return _right; }
    float pBottom() const { return _bottom; }
    float pPortalX() const { return _portal_x; }
    float pMazeBoxX() const { return _mazeBox_x; }
    float pMineX() const { return _mine_x; }
    float pPVPX() const { return _pvp_x; }
    float pInfinityX() const { return _infinity_x; }

    void Init(const _105_stage::Values* stageInfo, bool isChangeResource);
    void Init_Maze();
    void Init_Mine();
    void Init_PVP();
    void Init_Infinity();
    void ChangeWidth(float mapWidth);
    void DespawnAll();
    void MoveChildrenToScreenOut();

    void AddToMap(Entity* entity);
    void RemoveFromMap(Entity* entity);
    // A fighter on the lane moved along it: its places in the sorted lists follow.
    void Moved(Entity* fighter);
    // A fighter's side, body or key changed: every fighter is read again before the next query.
    void Invalidate() { _viewStale = _viewFull = true; }
    // A fighter's state changed, so it may have gone down or come back.
    void Restated(Character* fighter);
    Character* GetCharacter(int32_t uniqueKey) const;
    void RefreshSortingLayerAndOrder();

    Character* GetNearestEnemy(int32_t requesterUniqueKey, ETeamType team, float body, engine::Vec3 pos,
                               int32_t direction, float range) const;
    Character* GetNearestEnemy(const Character* requester, float range) const;
    Character* GetNearestEnemy_2(int32_t requesterUniqueKey, ETeamType team, float body, engine::Vec3 pos,
                                 int32_t direction, float range) const;
    Character* GetNearestEnemy_2(const Character* requester, float range) const;
    // The list queries come in two forms: one fills the caller's list (emptied first), so a
    // caller that keeps its list allocates nothing once it is warm, as every hit does; the
    // other returns a new list.
    void GetEnemies(int32_t requesterUniqueKey, ETeamType team, float body, engine::Vec3 pos,
                    int32_t direction, float range, bool isSort, std::vector<Character*>& out) const;
    std::vector<Character*> GetEnemies(int32_t requesterUniqueKey, ETeamType team, float body,
                                       engine::Vec3 pos, int32_t direction, float range, bool isSort) const;
    std::vector<Character*> GetEnemies(const Character* requester, float range, bool isSort) const;
    bool IsEnemy(const Character* requester) const;
    Character* GetAllianceHpLow(ETeamType team) const;
    void GetAlliancesHpLow(ETeamType team, std::vector<Character*>& out) const;
    std::vector<Character*> GetAlliancesHpLow(ETeamType team) const;
    void GetCharacters(ETeamType team, Table_Enums::EJobType jobType, std::vector<Character*>& out) const;
    std::vector<Character*> GetCharacters(ETeamType team, Table_Enums::EJobType jobType) const;
    void GetCharacters(int32_t requesterUniqueKey, ETeamType team, Table_Enums::EJobType jobType, float x,
                       float range, std::vector<Character*>& out) const;
    std::vector<Character*> GetCharacters(int32_t requesterUniqueKey, ETeamType team,
                                          Table_Enums::EJobType jobType, float x, float range) const;
    Character* GetNearestCharacter(int32_t requesterUniqueKey, ETeamType team, Table_Enums::EJobType jobType,
                                   float x, float range) const;

    engine::Vec3 GetPos_Alliance(int32_t index) const;
    engine::Vec3 GetPos_AllianceInMazeEntry(int32_t index) const;
    engine::Vec3 GetPos_AllianceInMineEntry(int32_t index) const;
    engine::Vec3 GetPos_AllianceInPVPEntry_Enter(int32_t index) const;
    engine::Vec3 GetPos_EnemyInPVPEntry_Enter(int32_t index) const;
    engine::Vec3 GetPos_AllianceInPVPEntry_Game(int32_t index) const;
    engine::Vec3 GetPos_EnemyInPVPEntry_Game(int32_t index) const;
    engine::Vec3 GetPos_Enemy() const;
    engine::Vec3 GetPos_Portal() const;
    engine::Vec3 GetPos_MazeBox() const;
    engine::Vec3 GetPos_Mine() const;
    engine::Vec3 GetPos_TreasureBox() const;
    float GetCenterZ() const { return (_bottom + _top) / 2.0f; }
    float GetRandZ() const;

protected:
    void Awake() override;

private:
    // The fighters in sorted lists, so that a query reads only those near its answer:
    //  - by side, then left edge (then scan order), for queries facing right; by side, then
    //    right edge (then scan order backwards), for queries facing left, read from the end.
    //    Kept in order as fighters move.
    //  - by side, then scan order; and by unique key, then scan order.
    // The scan order is that of `_characters`, which every query of old read in full and
    // whose first pick among equals each still makes; a fighter's `_laneRank` follows it.
    // Each fighter of the view has a slot in `_snap` that holds what the lists were made of,
    // kept current as it moves and changes state, so that a new view reads only those that
    // joined and drops those that left; a change of side, body or key reads all afresh.
    // Whether the fighter is down and died, as its state says: kept with its entries, so
    // that the fighters a query passes over are not read one by one.
    enum Fallen : uint8_t { kDown = 1, kDied = 2 };
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    struct LaneEntry {
        float edge;
        int32_t team;
        uint32_t rank;  // the fighter's place in the scan order
        float x;
        uint32_t slot;  // kNoSlot: it left the lane
        uint8_t fallen;
        Character* c;
    };
    // One fighter as the view holds it: its slot stays while it stands on the lane, so
    // that its `_laneAt` is written once when it joins.
    struct Snap {
        float left;
        float right;
        float x;
        float body;
        int32_t team;
        int32_t key;
        uint32_t rank;
        int32_t at[2];  // its places in the edge lists
        Character* c;   // none: a free slot
        uint8_t fallen;
        bool gone;  // it left the lane since the view was made
    };
    struct SideRange {
        int32_t team;
        uint32_t from;
        uint32_t to;
        bool moved = false;      // of an edge list: one of the side has moved since it was last in order
        bool ranksOnly = false;  // its edges are in order: only the ranks of equal edges may not be
        uint32_t hint = 0;       // of an edge list: where the last search of the side ended
    };
    struct KeyEntry {
        int32_t key;
        uint32_t rank;
        uint32_t slot;
        Character* c;
    };
    struct SideEntry {
        int32_t team;
        uint32_t rank;
        uint32_t slot;
        Character* c;
    };
    enum LaneList : int { kByLeft = 0, kByRight = 1 };
    void RefreshView() const;
    // Reads a fighter that joins the view into a free slot.
    uint32_t Join(Character* c) const;
    void RefreshList(int list) const;
    void RefreshKeys() const;
    // From the scan order in one pass when every rank or every fighter is new.
    void RefreshSides(bool fromScan) const;
    // Counts a fighter of the view in (by 1) or out (by -1) of the bodies and of those with
    // a position that is not a number.
    void CountBody(const Snap& f, int32_t by) const;
    static bool NotANumber(const Snap& f);
    // Puts one side of an edge list in order again after its fighters moved.
    void Settle(int list, SideRange& side) const;
    // The fighter as the view holds it, if it stands in the view (its `_laneAt` is its slot).
    Snap* SnapOf(const Entity* fighter) const;
    static bool Before(const LaneEntry& a, const LaneEntry& b, int list) {
        if (a.team != b.team) return a.team < b.team;
        if (a.edge != b.edge) return a.edge < b.edge;
        return list == kByLeft ? a.rank < b.rank : a.rank > b.rank;
    }
    template <bool kSkipDown>
    Character* Nearest(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
                       float range) const;
    template <bool kSkipDown>
    Character* NearestByScan(int32_t key, ETeamType team, float body, engine::Vec3 pos, int32_t direction,
                             float range) const;
    // Calls `fn(begin, end, hint)` with the part of an edge list that holds each side that
    // is `team` (same) or is not (!same), and where the last search of that part ended.
    template <class Fn>
    void ForEachSide(int list, ETeamType team, bool same, Fn&& fn) const;
    // Calls `fn` for each fighter of `team` whose x may lie within [lo, hi], in no set order.
    template <class Fn>
    void ForEachNear(ETeamType team, float lo, float hi, Fn&& fn) const;
    // Where the fighters of one side stand in `_bySide`: [first, second).
    std::pair<size_t, size_t> Side(ETeamType team) const;
    static void SortByRank(std::vector<Character*>& list);

    // Gives each fighter a rank that follows the scan order, the depth order just sorted.
    void PlaceRanks();
    void RenumberRanks();
    inline void SetRank(Character* c, uint32_t rank);

    void PrepareLane();
    void ChangeModeBackground(const std::string& name);

    engine::SceneObject* _trans = nullptr;
    engine::Ref<engine::SceneObject> _background;
    PlacedList<Entity> _entities{&Entity::_mapPlace};
    std::vector<Character*> _characters;
    std::vector<Hero*> _heros;
    std::vector<Monster*> _monsters;
    std::vector<Projectile*> _projectiles;
    std::vector<Monster*> _portals;
    std::vector<Monster*> _mazeBox;
    float _right = 0;
    float _top = 0.28f;
    float _bottom = 0.11f;
    float _portal_x = 0;
    float _mazeBox_x = 0;
    float _mine_x = 0;
    float _pvp_x = 7.2f;
    float _infinity_x = 0;

    // One side's fighters by HP share, equal shares in scan order: the weakest is the
    // first of it that is not down. It holds while no stat of any block has been written
    // (see StatTally), the lane's lists are those it was taken from and the account level
    // is the same; a side is first read in full at each change and sorted when asked again.
    struct HpEntry {
        float share;
        uint32_t at;
        Character* c;
    };
    struct HpOrder {
        int32_t team = 0;
        uint64_t writes = 0;
        uint64_t view = 0;
        int32_t accountLevel = 0;
        bool sorted = false;
        Character* first = nullptr;  // the first of the order: of the lowest shares, first in scan order
        std::vector<HpEntry> entries;
    };
    HpOrder& HpOrderOf(ETeamType team) const;

    struct DepthEntry {
        float z;
        uint32_t rank;  // its rank before the depths are sorted
        Character* c;
    };
    std::vector<DepthEntry> _byDepth;  // kept for their room
    std::vector<DepthEntry> _byDepthTry;
    std::vector<DepthEntry> _byDepthScratch;
    std::vector<uint32_t> _depthCells;
    mutable std::vector<HpOrder> _hpOrders;
    // Moves on whenever the lists are made again.
    mutable uint64_t _viewGeneration = 1;
    mutable std::vector<LaneEntry> _lists[2];
    mutable std::vector<SideRange> _listSides[2];
    mutable std::vector<SideEntry> _bySide;
    mutable std::vector<SideRange> _sides;
    mutable std::vector<KeyEntry> _byKey;
    mutable std::vector<Snap> _snap;
    mutable std::vector<uint32_t> _freeSlots;
    // What changed since the view was made: fighters that joined the lane, slots of those
    // that left, and whether the scan order moved under those that stayed.
    mutable std::vector<Character*> _joined;
    mutable std::vector<uint32_t> _gone;
    // The first entry of one that left, in each edge list.
    mutable size_t _goneFrom[2] = {SIZE_MAX, SIZE_MAX};
    mutable bool _ranksMoved = false;
    // Every rank was given afresh since the view was made.
    mutable bool _ranksRenumbered = false;
    mutable std::vector<std::pair<int32_t, uint32_t>> _sideCounts;
    // Every fighter is read afresh at the next view.
    mutable bool _viewFull = true;
    // Room for the rebuilds, kept between views.
    mutable std::vector<uint32_t> _joinedSlots;
    mutable std::vector<LaneEntry> _listTry;
    mutable std::vector<KeyEntry> _keysTry;
    mutable std::vector<SideEntry> _sidesTry;
    mutable std::vector<int32_t> _teamsMoved;
    mutable std::vector<int32_t> _teamsRanked;
    // The bodies of the view, each with how many have it, smallest first; and how many have
    // a position that is not a number.
    mutable std::vector<std::pair<float, int32_t>> _bodies;
    mutable int32_t _notNumbers = 0;
    mutable float _minBody = 0;
    mutable float _maxBody = 0;
    mutable bool _viewStale = true;
    // A position or body that is not a number: the queries scan the whole lane instead.
    mutable bool _unsorted = false;
    // Ranks leave room between them, so that a newcomer takes one between its neighbours in
    // the scan order and those that stay keep theirs, and with them their entries' order.
    static constexpr uint32_t kRankStride = 1024;
    uint32_t _nextRank = 0;
    std::vector<uint8_t> _rankKept;
};
