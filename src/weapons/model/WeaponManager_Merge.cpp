// Making normal weapons from the stock, and merging two equal board weapons: up to
// index 7 here, index 8 and the ego merges as the server answers.
#include <algorithm>

#include "core/ChanceCalculator.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "guild/ChatClient.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIManager.h"
#include "weapons/board/UICom_QuartzCollector_Item.h"
#include "weapons/board/UIPanel_QuartzCollector.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EQuestType;
using Table_Enums::EWeaponType;

namespace {

constexpr int32_t kTextBoardFullOdd = 99101396;
constexpr int32_t kTextBoardFullEven = 99101397;
constexpr int32_t kTextNoStock = 99101398;
// This index splits the three merge paths: MergeNormal takes pairs below it, MergeLastNor takes
// exactly this index, and MergeEgo takes those above it. Changing it moves all three borders at
// once.
constexpr int32_t kLastNormalIndex = 8;

WeaponData& Data() {
    return GameData::Instance().pWeaponData();
}

void Toast(int32_t text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(text), UIPanel_SimpleMsg::ShowPosition::Bottom,
                               engine::Color{1, 1, 1, 1});
}

// Compares pointers, not keys, and looks only at the board list. A weapon that sits in an equip
// slot but not in that list does not count, so it cannot be used as merge material.
bool OnBoard(const std::shared_ptr<WeaponInfo>& weapon) {
    const auto& list = Data().pWeapons();
    return std::find(list.begin(), list.end(), weapon) != list.end();
}

// Two distinct normal weapons of one key, both on the board.
bool IsMergePair(const std::shared_ptr<WeaponInfo>& m1, const std::shared_ptr<WeaponInfo>& m2) {
    // The null tests must stay in front, since the later terms dereference both pointers. The
    // pointer inequality stops one weapon from being dropped on itself and counted as its own
    // partner.
    return m1 && m2 && m1 != m2 && m1->GetWeaponType() == EWeaponType::Normal &&
           m1->GetKey() == m2->GetKey() && OnBoard(m1) && OnBoard(m2);
}

// Both materials go in one pass, matched by pointer, so other weapons of the same key stay. The
// weapon objects live on for as long as a caller holds them, and the merges rely on that: they
// still read the position of material_1 and broadcast both materials after this call.
void RemoveMaterials(const std::shared_ptr<WeaponInfo>& m1, const std::shared_ptr<WeaponInfo>& m2) {
    m1->pBuffs().Clear();
    m2->pBuffs().Clear();
    auto& list = Data().pWeapons();
    std::erase_if(list, [&](const auto& w) { return w == m1 || w == m2; });
}

// Raises the local balance and logs the gain under the name of the merge that earned it. No quartz
// delta is added to SyncData here.
void EarnQuartz(int64_t q, const char* source) {
    GameData& game = GameData::Instance();
    game.SetQuartz(game.GetQuartz() + q);
    engine::services::Analytics::LogEvent(
        "earn_virtual_currency",
        {{"virtual_currency_name", std::string("Quartz")}, {"value", q}, {"source", std::string(source)}});
}

using ECollectorItemType = UICom_QuartzCollector_Item::ECollectorItemType;

// The gain floats up over the board where the merge happened.
void FlyIn(ECollectorItemType type, int64_t count, engine::Vec2 boardPos) {
    // Display only: the balance has already been raised by the caller, so a missing UI or panel
    // loses the animation and nothing else.
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (auto* collector = dynamic_cast<UIPanel_QuartzCollector*>(ui->GetPanel(EUIPanelType::QuartzCollector)))
        collector->AddItem(static_cast<int32_t>(type), count, boardPos);
}

// Takes the index of the materials, not of the resulting ego weapon. Any index outside 9 to 11
// earns 0 points.
int32_t GuildPoints(int32_t index) {
    switch (index) {
        case 9:
            return GuildManager::Guild_CrystalSwordExp;
        case 10:
            return GuildManager::Guild_LuckyCrystalSwordExp;
        case 11:
            return GuildManager::Guild_GodCrystalSwordExp;
        default:
            return 0;
    }
}

}  // namespace

// Refuses on a full board or an empty stock, then rolls for a level and creates the weapon. Null
// means that nothing was made and that neither the stock nor the sync data changed.
std::shared_ptr<WeaponInfo> WeaponManager::GenerateNormal() {
    WeaponData& data = Data();
    // The full board is tested before the stock, so when both apply the player sees the board
    // message. The counter is held by reference and outlives the call, which makes the two texts
    // alternate: from 0, the first refusal counts 1 and shows the odd text, the second counts 2
    // and shows the even one.
    if (GetNorWeaponCount() >= data.GetHaveMax()) {
        int32_t& overcount = pRequestOvercount();
        ++overcount;
        Toast(overcount % 2 == 1 ? kTextBoardFullOdd : kTextBoardFullEven);
        return nullptr;
    }
    if (data.GetNormalCreateCur() <= 0) {
        Toast(kTextNoStock);
        return nullptr;
    }
    // Higher levels are tried first: the weapon takes the highest level whose roll succeeds.
    int32_t key = GetNorWeaponKey(0);
    // Becomes true on any successful roll, even one at an index outside 1 to 9 that leaves the key
    // and the code at their defaults.
    bool skip = false;
    int32_t code = 0;
    const auto& chances = data.pNormalChances();
    // The test runs before the decrement, so the body sees size - 1 down to 0, the unsigned
    // counter never wraps inside it, and an empty list rolls nothing.
    for (size_t n = chances.size(); n-- > 0;) {
        // A lower level rolls only after all higher ones have failed, so its real chance is its
        // own entry times the failure chances above it. A zero entry is passed over without a
        // roll.
        if (chances[n] == 0 || !ChanceCalculator::IsSuccess(chances[n])) continue;
        const auto i = static_cast<int32_t>(n);
        skip = true;
        if (i >= 1 && i <= 9) {
            key = GetNorWeaponKey(i);
            code = i;
        }
        break;
    }
    auto weapon = CreateNormal(key, true, skip, false);
    // The server counts only what was made.
    if (weapon) {
        data.SetNormalCreateCur(data.GetNormalCreateCur() - 1);
        GameData::Instance().pSyncData().AddNorWeaponChangeValue(code);
    }
    return weapon;
}

// Indices 0 to 8 each have their own row, for example 3 reads key 101049 and 8 reads 101054.
// Indices 9 to 11 share key 101055, and anything else is worth 0.
int64_t WeaponManager::GetMergeQuartz(int32_t norWeaponIndex) {
    int32_t key = 0;
    if (norWeaponIndex >= 0 && norWeaponIndex <= 8)
        key = 101046 + norWeaponIndex;
    else if (norWeaponIndex >= 9 && norWeaponIndex <= 11)
        key = 101055;
    else
        return 0;
    return _101_global_value::Value1(key);
}

// Decides and applies the whole merge at once. Every early return happens before the board, the
// quartz or the sync data is touched, and leaves outWeapon unset, which is how a caller tells that
// nothing was merged.
WeaponManager::MergeResult WeaponManager::MergeNormal(const std::shared_ptr<WeaponInfo>& material_1,
                                                      const std::shared_ptr<WeaponInfo>& material_2) {
    MergeResult out;
    // Index 8 and up are the server's to decide.
    if (!IsMergePair(material_1, material_2)) return out;
    const int32_t i = material_1->GetIndex();
    if (i < 0 || i >= kLastNormalIndex) return out;
    int32_t r = i + 1;
    const auto& doubles = Data().pDoubleMergeChances();
    // An index without an entry in the chance list simply never doubles. As i is at most 7 here,
    // the result index r is at most 9.
    if (static_cast<size_t>(i) < doubles.size()) {
        const float c = doubles[static_cast<size_t>(i)];
        if (c != 0 && ChanceCalculator::IsSuccess(c)) {
            r = i + 2;
            out.isDoubleUp = true;
        }
    }
    // Looked up before any state changes, so a missing row leaves both materials on the board.
    const auto* row = _102_normal_weapon::GetItem(GetNorWeaponKey(r));
    if (!row) {
        engine::log::Error("CreateNormalWeapon, weapon table is null(index = " + std::to_string(r) + ")");
        return out;
    }
    auto weapon = std::make_shared<WeaponInfo_Normal>(row);
    out.outWeapon = weapon;
    // The offsets keep the codes apart: 0 to 9 come from GenerateNormal, 10 to 17 name the
    // material and 21 to 29 the result. A doubled merge of index 3 gives r = 5 and records 13 and
    // 25.
    GameData::Instance().pSyncData().AddNorWeaponChangeValue(10 + i, 20 + r);
    weapon->pPos(material_1->pPos());
    Data().pWeapons().push_back(weapon);
    RemoveMaterials(material_1, material_2);
    int64_t q = 0;
    // A double merge pays for both steps it covers: from 3 to 5 it adds the quartz of index 3 and
    // of index 4. A plain merge adds one term.
    for (int32_t k = i; k < r; ++k) q += GetMergeQuartz(k);
    EarnQuartz(q, "MergeNormal");
    FlyIn(ECollectorItemType::QUARTZ, q, material_1->pPos());
    GameData::Instance().pQuestData().Process(EQuestType::Compose, 1);
    GameData::Instance().pMissionData().AddHardMissionProgress(EQuestType::Compose, 1);
    // Sent last, so observers find the board, the balance and the quests already up to date.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponMerge(weapon, material_1, material_2));
    return out;
}

// Only index 8 is accepted. If the pair, the index or the web client fails the checks, the
// function returns without calling onResult; once the request is sent, the reply handler reports
// success and failure alike.
void WeaponManager::MergeLastNor(const std::shared_ptr<WeaponInfo>& material_1,
                                 const std::shared_ptr<WeaponInfo>& material_2,
                                 std::function<void(std::shared_ptr<WeaponInfo> result)> onResult) {
    if (!IsMergePair(material_1, material_2) || material_1->GetIndex() != kLastNormalIndex) return;
    WebClient* web = WebClient::Instance();
    if (!web) return;
    // The pointers are captured by value, so both materials stay alive until the reply. No sync
    // delta is added on this path, as the server itself made the merge.
    web->MergeLastNorWeapon([material_1, material_2, onResult](bool ok, int32_t n) {
        auto done = [&](std::shared_ptr<WeaponInfo> w) {
            if (onResult) onResult(std::move(w));
        };
        if (!ok) return done(nullptr);
        // The reply's n is the index of the result; it is not derived from the material here.
        const auto* row = _102_normal_weapon::GetItem(GetNorWeaponKey(n));
        if (!row) {
            engine::log::Error("MergeLastNor, weapon table is null(index = " + std::to_string(n) + ")");
            return done(nullptr);
        }
        auto weapon = std::make_shared<WeaponInfo_Normal>(row);
        weapon->pPos(material_1->pPos());
        Data().pWeapons().push_back(weapon);
        RemoveMaterials(material_1, material_2);
        const int64_t q = GetMergeQuartz(kLastNormalIndex);
        EarnQuartz(q, "MergeLastNor");
        FlyIn(ECollectorItemType::QUARTZ, q, material_1->pPos());
        GameData::Instance().pQuestData().Process(EQuestType::Compose, 1);
        GameData::Instance().pMissionData().AddHardMissionProgress(EQuestType::Compose, 1);
        done(weapon);
        ObserverSystem::Handler::Broadcast(
            ObserverSystem::Msg::OnWeaponMerge(weapon, material_1, material_2));
    });
}

void WeaponManager::MergeEgo(
    const std::shared_ptr<WeaponInfo>& material_1, const std::shared_ptr<WeaponInfo>& material_2,
    std::function<void(std::shared_ptr<WeaponInfo> result, bool isFirstObtain, int32_t godstone)> onResult) {
    // The pair check demands the Normal type, so the materials are normal weapons above index 8,
    // and only the result is an ego weapon.
    if (!IsMergePair(material_1, material_2) || material_1->GetIndex() <= kLastNormalIndex) return;
    const int32_t i = material_1->GetIndex();
    WebClient* web = WebClient::Instance();
    if (!web) return;
    web->MergeEgoWeapon(i, [material_1, material_2, onResult, i](bool ok, int32_t key, int64_t id) {
        auto fail = [&] {
            if (onResult) onResult(nullptr, false, 0);
        };
        if (!ok) return fail();
        const auto* row = _103_ego_weapon::GetItem(key);
        if (!row) {
            engine::log::Error("_103_ego_weapon not found(key = " + std::to_string(key) + ")");
            return fail();
        }
        GameData& game = GameData::Instance();
        WeaponData& data = Data();
        // Points for a merge the server made, so a refused one costs nothing.
        game.pGuildData().Func_AddGuildPoint(GuildPoints(i));
        auto weapon =
            std::make_shared<WeaponInfo_Ego>(row, id, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
        // Must be read before the key is entered in the collection, or no weapon would ever count
        // as a first obtain.
        const bool isFirstObtain = !data.pDicCollection().contains(key);
        if (isFirstObtain) data.pDicCollection()[key] = true;
        game.pQuestData().Process(EQuestType::EgoProduction_Count, 1);
        weapon->pPos(material_1->pPos());
        data.pWeapons().push_back(weapon);
        if (weapon->GetStarGrade() == 6) ChatClient::PlayerEvent_ScrollMessage(key);
        RemoveMaterials(material_1, material_2);
        const int64_t q = GetMergeQuartz(i);
        EarnQuartz(q, "MergeEgo");
        // Only a merge of index 11 yields a godstone. The same value decides the balance, the
        // second floating item and what onResult is told.
        const int32_t godstone = i == 11 ? 1 : 0;
        if (godstone) game.SetGodStone(game.GetGodStone() + 1);
        // Side by side when both float up.
        const engine::Vec2 at = material_1->pPos();
        FlyIn(ECollectorItemType::QUARTZ, q, {at.x - 20, at.y - 10});
        if (godstone) FlyIn(ECollectorItemType::GODSHARD, 1, {at.x + 20, at.y + 10});
        game.pQuestData().Process(EQuestType::Compose, 1);
        game.pMissionData().AddHardMissionProgress(EQuestType::Compose, 1);
        game.pMissionData().AddHardMissionProgress(EQuestType::Weapon_Collect, 1);
        // The caller hears of the result before the observers do, as in MergeLastNor.
        if (onResult) onResult(weapon, isFirstObtain, godstone);
        ObserverSystem::Handler::Broadcast(
            ObserverSystem::Msg::OnWeaponMerge(weapon, material_1, material_2));
    });
}
