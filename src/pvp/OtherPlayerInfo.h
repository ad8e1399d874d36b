#pragma once
// Another player's read-only line-up, built once from the server's player record: the
// league enemy, the knockout competitor and the co-op partner are all fought as one.
// The build applies, in a fixed order, everything that makes those heroes as strong as
// on the other player's own device; after it nothing changes but the fight's own use
// of the weapons' stat blocks.
//
// A record missing a required member ("collection_reward", "weapons", "abilities",
// "relics", "skins") or holding one of the wrong kind is refused whole: the build
// throws WebClient::ReplyError (the transport's retry box) before anything is kept.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/ECampType.h"
#include "pvp/KnockoutRecords.h"
#include "tables/_137_Skins.h"

class ReplyReader;
class RelicOption;
class WeaponInfo_Ego;

class OtherPlayerInfo {
public:
    static constexpr int32_t kSlotCount = 6;
    // The slot key a relic of every slot carries.
    static constexpr int32_t kAllSlots = 6;
    static constexpr int32_t kDefaultWeaponKey = 103007;

    // An empty snapshot: no name, no weapons, level 0.
    OtherPlayerInfo() = default;
    // The empty snapshot, then Init with the same arguments.
    OtherPlayerInfo(const ReplyReader& jsonOtherPlayer, ECampType campType, int32_t startEquipIndex);
    OtherPlayerInfo(const OtherPlayerInfo&) = default;
    OtherPlayerInfo(OtherPlayerInfo&&) noexcept = default;
    OtherPlayerInfo& operator=(const OtherPlayerInfo&) = default;
    OtherPlayerInfo& operator=(OtherPlayerInfo&&) noexcept = default;
    virtual ~OtherPlayerInfo() = default;

    // Fills the snapshot from the record; run once per object (it appends the weapons).
    virtual void Init(const ReplyReader& jsonOtherPlayer, ECampType campType, int32_t startEquipIndex);

    ECampType pCampType() const { return _campType; }
    const std::string& pName() const { return _name; }
    void pName(std::string name) { _name = std::move(name); }
    int32_t pLevel() const { return _level; }
    void pLevel(int32_t level) { _level = level; }
    int32_t pRelicCount() const { return _relicCount; }
    void pRelicCount(int32_t count) { _relicCount = count; }
    const std::vector<std::shared_ptr<WeaponInfo_Ego>>& pWeapons() const { return _weapons; }
    // Six rows (none for an empty slot) once built; empty in an empty snapshot.
    const std::vector<const _137_Skins::Values*>& pEquipedSkins() const { return _equiped_skins; }
    // The player's knockout ranking row; none in an empty snapshot.
    const std::optional<KnockoutStageRank>& pKnockoutStageMyRank() const { return _knockout_stage_my_rank; }

    // The line-up's power, by the weights the player's own power uses.
    int64_t GetTeamAttPower() const;
    // The soul the line-up's weapons consumed.
    int64_t GetTotalSoul() const;

    // The soul repair of one weapon entry: soul level and consumed soul made consistent
    // with the soul table before the weapon is built.
    static void RepairSoul(int32_t& soulLevel, int64_t& consumedSoul);

    ECampType _campType = ECampType::None;
    std::string _name;
    int32_t _level = 0;
    int32_t _relicCount = 0;
    std::vector<std::shared_ptr<WeaponInfo_Ego>> _weapons;
    std::vector<const _137_Skins::Values*> _equiped_skins;
    std::optional<KnockoutStageRank> _knockout_stage_my_rank;

    // Scratch for the set options of one build: slot 0..6 x set type 0..10.
    using SetOptionTable = std::array<std::array<std::vector<RelicOption>, 11>, 7>;
    static SetOptionTable& _setOptions();
};

// A league enemy: the snapshot and its league standing ("pvp_info").
class PVPEnemyInfo : public OtherPlayerInfo {
public:
    PVPEnemyInfo() = default;
    explicit PVPEnemyInfo(const ReplyReader& jsonOtherPlayer);
    // The base build on an existing object; nothing calls it.
    void InitPvpEnemyInfo(const ReplyReader& jsonOtherPlayer);

    int32_t pRating() const { return _rating; }
    void pRating(int32_t v) { _rating = v; }
    int32_t pWin() const { return _win; }
    void pWin(int32_t v) { _win = v; }
    int32_t pLose() const { return _lose; }
    void pLose(int32_t v) { _lose = v; }
    int32_t pRank() const { return _rank; }
    void pRank(int32_t v) { _rank = v; }

    int32_t _rating = 0, _win = 0, _lose = 0, _rank = 0;
};

// The co-op partner: its weapons carry equip indexes 6..11 beside the player's.
class InfinityPartnerInfo : public OtherPlayerInfo {
public:
    static constexpr int32_t kStartEquipIndex = 6;
    InfinityPartnerInfo() = default;
    // The snapshot plus "player_info"'s "infinity_stage_best" (0 when absent).
    explicit InfinityPartnerInfo(const ReplyReader& jsonOtherPlayer);

    int32_t pInfinityBestStage() const { return _infinityBestStage; }
    void pInfinityBestStage(int32_t v) { _infinityBestStage = v; }

    int32_t _infinityBestStage = 0;
};
