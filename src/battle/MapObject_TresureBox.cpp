/*
 * Runs a treasure box from its dressing to its payout. Init binds the table row, spawns the visual
 * for its asset kind and puts the box on the map; a click then goes through OnPointerClick to
 * Take, which works out the amount, counts the opening, drops the items and despawns the box. A
 * gold box may also roll a jackpot, whose grade is one index shared by the chances, the
 * multipliers and the two effect path tables.
 */
#include "battle/MapObject_TresureBox.h"

#include <algorithm>
#include <limits>

#include "battle/DropItemManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "battle/TreasureBoxArt.h"
#include "core/ChanceCalculator.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/media/Animator.h"
#include "engine/render/Collider.h"
#include "engine/scene/SceneObject.h"
#include "progression/AbilityData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kCoinPaths[MapObject_TresureBox::kJackpotGrades] = {
    "Effects/Common/Fx_Coins2",  "Effects/Common/Fx_Coins5",  "Effects/Common/Fx_Coins10",
    "Effects/Common/Fx_Coins30", "Effects/Common/Fx_Coins50", "Effects/Common/Fx_Coins100"};
constexpr const char* kBannerPaths[MapObject_TresureBox::kJackpotGrades] = {
    "Effects/Common/Lucky_2s",  "Effects/Common/Lucky_5s",  "Effects/Common/Lucky_10s",
    "Effects/Common/Lucky_30s", "Effects/Common/Lucky_50s", "Effects/Common/Lucky_100s"};

// Guards the indexing of the grade tables, so a grade from outside 0 to 5 gives no path, no effect
// and no multiplier.
bool IsGrade(int32_t grade) {
    return grade >= 0 && grade < MapObject_TresureBox::kJackpotGrades;
}

}  // namespace

const char* MapObject_TresureBox::VisualPath(EItemType assetType) {
    switch (assetType) {
        case EItemType::Obsidian:
            return "Objects/TreasureBoxes/TreasureBox_2";
        case EItemType::Gem:
            return "Objects/TreasureBoxes/TreasureBox_3";
        case EItemType::Gold:
            return "Objects/TreasureBoxes/TreasureBox_1";
        default:
            return nullptr;
    }
}

const char* MapObject_TresureBox::CoinEffectPath(int32_t grade) {
    return IsGrade(grade) ? kCoinPaths[grade] : nullptr;
}

const char* MapObject_TresureBox::BannerEffectPath(int32_t grade) {
    return IsGrade(grade) ? kBannerPaths[grade] : nullptr;
}

// Filled at the first call and again after a world reset has emptied it. The static flag makes the
// reset hook register a single time, however often this is called.
const std::vector<int32_t>& MapObject_TresureBox::JackpotChances() {
    static std::vector<int32_t> chances;
    static const bool registered =
        (engine::world::RegisterReset("MapObject_TresureBox._jackpotChances", [] { chances.clear(); }), true);
    (void)registered;
    if (chances.empty()) {
        for (int32_t i = 0; i < kJackpotGrades; ++i) {
            const auto* row = _101_global_value::GetItem(kJackpotFirstKey + i);
            // A missing row still adds a weight of 0: skipping it would shift the later weights
            // onto the wrong grades. Grade 2, for instance, must stay at index 2, read from key
            // 101438.
            const int64_t w = row ? row->_value1 : 0;
            chances.push_back(
                static_cast<int32_t>(std::clamp<int64_t>(w, 0, std::numeric_limits<int32_t>::max())));
        }
    }
    return chances;
}

void MapObject_TresureBox::Init(const _112_stagebox::Values* treasureBoxInfo) {
    _tableInfo = treasureBoxInfo;
    if (_tableInfo)
        if (const char* path = VisualPath(_tableInfo->_asset_type)) {
            TreasureBoxArt::Register();
            if (auto* resources = ResourceManager::Instance())
                _gbjResource = resources->SpawnGbj(path, gameObject(), true, 1, 0, 0);
        }
    if (engine::SceneObject* visual = _gbjResource.Get())
        Utils::SetSortingLayer(visual, SortingLayers::_mapObject);
    // Added only when the box has none yet, so a pooled box that is dressed again does not gather
    // a second collider.
    if (!_boxCollider) {
        auto* collider = gameObject()->AddComponent<engine::BoxCollider>();
        collider->SetCenter({0, 0.25f, 0});
        collider->SetSize({2, 0.6f, 0});
        _boxCollider = collider;
    }
    if (Map* map = Map::Instance()) map->AddToMap(this);
}

void MapObject_TresureBox::OnPointerClick(engine::PointerEventData&) {
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsOverUI()) return;
    // Tested before the sound as well as inside Take, so a box that is no longer on the lane stays
    // silent.
    if (!_isSpawned) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::TreasureBox);
    Take();
}

void MapObject_TresureBox::Take() {
    if (!_isSpawned || !_tableInfo) return;
    GameData& game = GameData::Instance();
    const AbilityData& ability = game.pAbilityData();
    // Marks the stage as paid, which is what stops MapObjectManager::OnStartStage from offering
    // another box for it.
    game.pTresureBoxStage(game.GetStageCur());

    const EItemType type = _tableInfo->_asset_type;
    int64_t amount = 0;
    if (type == EItemType::Gold) {
        // Gold ignores the row's _min and _max and scales with the monsters' gold. At 100 gold and
        // a rate of 2.5 the box pays 250; a jackpot of grade 2 multiplies that rounded amount by
        // 10, to 2500.
        amount = engine::num::RoundToInt64(static_cast<double>(game.GetMonsterGold()) *
                                           static_cast<double>(ability.GetGoldBoxRate()));
        if (ChanceCalculator::IsSuccess(ability.GetGoldBoxJackpotChance())) {
            if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::GoldBoxJackpot);
            const int32_t grade = ChanceCalculator::Pick(JackpotChances());
            if (IsGrade(grade)) {
                ShowJackpotEffect(grade);
                amount = engine::num::TruncToInt64(static_cast<double>(amount) *
                                                   static_cast<double>(kJackpotMultipliers[grade]));
            }
        }
    } else {
        const int64_t lo = _tableInfo->_min;
        const int64_t hi = _tableInfo->_max;
        // The bound is _max + 1 so that _max itself can be drawn: a row of 3 to 5 asks for
        // Range(3, 6).
        amount = engine::random::Range(lo, hi + 1);
    }

    SyncData& sync = game.pSyncData();
    // The opening is counted for every kind, while only obsidian and gem also add their amount
    // here.
    sync.AddTresureCount();
    if (type == EItemType::Obsidian) sync.AddTreasureBox_Obsidian(amount);
    if (type == EItemType::Gem) sync.AddTreasureBox_Gem(amount);

    if (auto* drops = DropItemManager::Instance()) drops->SpawnItem(type, _pos, amount, true);

    game.pQuestData().Process(Table_Enums::EQuestType::Box_Get, 1);
    game.pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Box_Get, 1);

    // Comes last, after the jackpot effect and the drop have read the box's position.
    Despawn();
}

void MapObject_TresureBox::ShowJackpotEffect(int32_t type) {
    if (!IsGrade(type)) return;
    Map* map = Map::Instance();
    ResourceManager* resources = ResourceManager::Instance();
    if (!map || !resources) return;
    TreasureBoxArt::Register();
    const engine::Vec3 at = gameObject()->position();
    // Both effects hang under the map, not under the box, since Take despawns the box right after
    // they start.
    if (auto* coins = resources->SpawnGbj(kCoinPaths[type], map->pTrans(), true, 1)) {
        coins->SetPosition(at);
        Utils::SetSortingLayer(coins, SortingLayers::_mapObject, 0);
    }
    if (auto* banner = resources->SpawnGbj(kBannerPaths[type], map->pTrans(), true, 1)) {
        banner->SetPosition(at);
        if (banner->childCount() > 0)
            if (auto* animator = banner->GetChild(0)->GetComponent<engine::Animator>())
                animator->Play(animator->currentState().empty() ? TreasureBoxArt::kBannerState
                                                                : animator->currentState(),
                               0.0f);
        Utils::SetSortingLayer(banner, SortingLayers::_goldBoxJackpot, 0);
    }
}
