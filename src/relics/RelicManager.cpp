/*
 * Keeps the relics' option effects in step with what is equipped. Initialize groups the table rows
 * for lookup; CreateRelic turns a server record into a relic, and AddRelic or LoadRelics puts it
 * in the store. Equipping comes in two forms: the callback overloads check, ask the server and
 * wait, then call the plain ones, which change the flag, the list and the stats. Set options
 * follow from a count of the equip list, so that list has to change before the stacks are synced.
 * The hooks at the end walk the options in force for the weapon code.
 */
#include "relics/RelicManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/ChanceCalculator.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/Utils.h"
#include "engine/base/Algo.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/World.h"
#include "net/WebClient.h"
#include "relics/RelicData.h"
#include "relics/screens/UIPanel_Relic.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"

namespace {

using ERelicSetType = Table_Enums::ERelicSetType;
using RelicPtr = std::shared_ptr<RelicInfo>;

// The row pointers belong to the tables; only the grouping is kept here. A relic row sits in one
// of the two drop-type maps, and a set piece also in relics_set.
struct Indexes {
    bool initialized = false;
    std::map<int32_t, std::vector<_120_relic::Values*>> relics_dropType_nor;
    std::map<int32_t, std::vector<_120_relic::Values*>> relics_dropType_set;
    std::map<ERelicSetType, std::vector<_120_relic::Values*>> relics_set;
    std::map<int32_t, std::vector<_122_relic_option::Values*>> options_grade;
    RelicManager::SetRows setOptions;
    std::string sb;  // the option text builder
};

Indexes& Idx() {
    static engine::world::Resettable<Indexes> indexes("RelicManager");
    return indexes.Get();
}

RelicData& Data() {
    return GameData::Instance().pRelicData();
}

// Before the first relic of a lower sort order, else at the end.
void InsertBySortOrder(std::vector<RelicPtr>& list, RelicPtr relic) {
    // Equal orders keep arrival order: a 5 put into 9, 5, 2 lands between the 5 and the 2. The
    // list must already run from high to low.
    const int32_t order = relic->pTableInfo()->_sort_order;
    auto at = std::find_if(list.begin(), list.end(),
                           [order](const auto& r) { return r->pTableInfo()->_sort_order < order; });
    list.insert(at, std::move(relic));
}

// The walk of every hook: the equipped relics' options in list and option order, then the
// set options by slot key and set type.
template <class F>
void ForEachOption(F&& f) {
    // The order decides which of two options wins where a kind overwrites stats instead of adding.
    // The loops hold live iterators, so f must not equip, unequip or resize a stack.
    RelicData& data = Data();
    for (const RelicPtr& relic : data.pEquips())
        for (RelicOption& option : relic->pOptions()) f(option);
    for (auto& [slot, sets] : data.pSetOptions())
        for (auto& [type, list] : sets)
            for (RelicOption& option : list) f(option);
}

void ApplyOptions(RelicInfo& relic, bool isCancel) {
    for (RelicOption& option : relic.pOptions()) option.Apply(isCancel);
}

void Toast(int32_t text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(text), UIPanel_SimpleMsg::ShowPosition::Bottom);
    else
        engine::log::Info("RelicManager: " + TableManager::GetString(text));
}

bool Usable(const RelicPtr& relic) {
    return relic && relic->pTableInfo() && !relic->pIsBroken();
}

// A reply may come after a new download replaced the list; a relic no longer held stays out.
bool Held(const RelicPtr& relic) {
    // Compares pointers, not server ids: the same relic loaded again is a new object and does not
    // count as held.
    const auto& relics = Data().pRelics();
    return std::find(relics.begin(), relics.end(), relic) != relics.end();
}

// The (slot, set) stack follows the count of pieces equipped on that slot key, so a
// piece beyond the rows adds nothing and unequipping it leaves the right tier.
void SyncSetStack(int32_t slot, ERelicSetType setType, bool adding) {
    // Callers change the equip list first, because the pieces are counted from it. With two rows,
    // a third piece leaves want at 2; taking one of the three off keeps 2, and the next brings it
    // to 1.
    if (setType == ERelicSetType::None) return;
    std::vector<RelicOption>* found = nullptr;
    auto& sets = Data().pSetOptions();
    if (auto slotIt = sets.find(slot); slotIt != sets.end())
        if (auto listIt = slotIt->second.find(setType); listIt != slotIt->second.end())
            found = &listIt->second;
    // Stacks are made by RelicData::Init and never here, so an unknown slot key or set type is
    // logged and gets no options.
    if (!found) {
        engine::log::Info("RelicManager: no set-option list for slot " + std::to_string(slot) + ", set " +
                          std::to_string(static_cast<int32_t>(setType)));
        return;
    }
    std::vector<RelicOption>& list = *found;
    const auto rowsIt = Idx().setOptions.find(setType);
    const size_t rows = rowsIt == Idx().setOptions.end() ? 0 : rowsIt->second.size();
    size_t pieces = 0;
    for (const RelicPtr& r : Data().pEquips())
        if (r->pIsEquiped() && r->pTableInfo()->_slot == slot && r->pTableInfo()->_type == setType) ++pieces;
    const size_t want = std::min(pieces, rows);
    if (adding && list.size() >= want)
        engine::log::Info("RelicManager: every set option of set " +
                          std::to_string(static_cast<int32_t>(setType)) + " is already in force");
    while (list.size() > want) {
        // Withdrawn before it is removed, because destroying an Option leaves the stat block as it
        // is.
        list.back().CancelApply();
        list.pop_back();
    }
    while (list.size() < want) {
        // The list's size is the index of the next row, so the first piece brings row 0. rowsIt is
        // valid here: want is above 0 only when the set has rows.
        list.emplace_back(slot, rowsIt->second[list.size()]);
        list.back().Apply();
    }
}

const std::array<std::string, 10>& Placeholders() {
    static const std::array<std::string, 10> names = [] {
        std::array<std::string, 10> n;
        for (size_t i = 0; i < n.size(); ++i) n[i] = "#option_params[" + std::to_string(i) + "]";
        return n;
    }();
    return names;
}

}  // namespace

// --- indexes

void RelicManager::Initialize() {
    Indexes& idx = Idx();
    // Starting from empty keeps a second call from listing each row twice.
    idx = Indexes{};
    for (_120_relic::Values* row : _120_relic::_list()) {
        if (row->_type == ERelicSetType::None) {
            idx.relics_dropType_nor[row->_drop_type].push_back(row);
        } else {
            idx.relics_dropType_set[row->_drop_type].push_back(row);
            idx.relics_set[row->_type].push_back(row);
        }
    }
    for (_122_relic_option::Values* row : _122_relic_option::_list())
        idx.options_grade[row->_grade].push_back(row);
    // Table order matters: SyncSetStack takes the rows as tiers in this order.
    for (_123_relic_set_option::Values* row : _123_relic_set_option::_list())
        idx.setOptions[row->_type].push_back(row);
    idx.initialized = true;
}

bool RelicManager::pIsInitialized() {
    return Idx().initialized;
}

const std::vector<_120_relic::Values*>* RelicManager::GetSetList(ERelicSetType setType) {
    const auto& sets = Idx().relics_set;
    auto it = sets.find(setType);
    return it == sets.end() ? nullptr : &it->second;
}

const RelicManager::SetRows& RelicManager::pSetOptions() {
    return Idx().setOptions;
}

// --- relics

float RelicManager::GetReinforceValue(float value, float add, float rate, int32_t reinforce) {
    const float raised = value + add;
    return raised + (raised * static_cast<float>(reinforce)) * rate;
}

// Only builds the object: is_equiped is left to the caller, and nothing is stored or applied. Null
// comes back just for a key without a table row, and LoadRelics relies on that.
RelicPtr RelicManager::CreateRelic(const RelicInfo::Record& json) {
    const auto* row = _120_relic::GetItem(json.data_key);
    if (!row) {
        engine::log::Error(
            "RelicManager.CreateRelic: _120_relic not found(key = " + std::to_string(json.data_key) + ")");
        return nullptr;
    }
    auto relic = std::make_shared<RelicInfo>();
    relic->pServerID(json.id);
    relic->pTableInfo(row);
    relic->pOptionGrade(static_cast<Table_Enums::EOption_Grade>(json.option_grade));
    // The level comes from a reply: the growth walk below runs once per level.
    relic->pReinforce(std::clamp(json.reinforce, 0, GlobalDefines::_relicReinforceMax));
    relic->pIsBroken(json.is_broken);

    // Each level starts from the result of the one before, so growth compounds: base 100, add 10
    // and rate 0.1 give 110 + 110 * 1 * 0.1 = 121 at level 1 and 131 + 131 * 2 * 0.1 = 157.2 at
    // level 2.
    float main = row->_option_base;
    for (int32_t i = 1; i <= relic->pReinforce(); ++i)
        main = GetReinforceValue(main, row->_option_add, row->_option_rate, i);
    auto& options = relic->pOptions();
    options.reserve(1 + json.option.size());
    options.emplace_back(row->_slot, row->_option, main, TableManager::GetString(row->_ex));
    for (int32_t key : json.option) {
        // 0 marks an empty line. An unknown key costs only its own line, and later options move
        // up, so a position in the list is no option number.
        if (key == 0) continue;
        const auto* option = _122_relic_option::GetItem(key);
        if (!option) {
            engine::log::Error(
                "RelicManager.CreateRelic: _122_relic_option not found(key = " + std::to_string(key) + ")");
            continue;
        }
        options.emplace_back(row->_slot, option);
    }
    return relic;
}

RelicPtr RelicManager::AddRelic(const RelicInfo::Record& json) {
    RelicPtr relic = CreateRelic(json);
    if (!relic) return nullptr;
    RelicData& data = Data();
    InsertBySortOrder(data.pRelics(), relic);
    // The plain overload: the record already has this relic as equipped, so neither the slot limit
    // nor a request comes in.
    if (json.is_equiped) Equip(relic);
    data.pDicCollection().emplace(relic->pTableInfo()->_key, true);
    return relic;
}

void RelicManager::RemoveRelic(const RelicPtr& relic) {
    if (!relic) return;
    if (relic->pIsEquiped()) Unequip(relic);
    auto& relics = Data().pRelics();
    if (auto it = std::find(relics.begin(), relics.end(), relic); it != relics.end()) relics.erase(it);
}

void RelicManager::SortRelics() {
    // Slot and sort order rise, then grade and level fall, and the key settles the rest: within
    // one slot and order, grade 3 at level 1 comes before grade 2 at level 9.
    engine::algo::Sort(Data().pRelics(), [](const RelicPtr& a, const RelicPtr& b) {
        const auto& ra = *a->pTableInfo();
        const auto& rb = *b->pTableInfo();
        if (ra._slot != rb._slot) return ra._slot < rb._slot;
        if (ra._sort_order != rb._sort_order) return ra._sort_order < rb._sort_order;
        if (a->pOptionGrade() != b->pOptionGrade()) return a->pOptionGrade() > b->pOptionGrade();
        if (a->pReinforce() != b->pReinforce()) return a->pReinforce() > b->pReinforce();
        return ra._key < rb._key;
    });
}

void RelicManager::LoadRelics(int32_t relicSlotMax, const std::vector<RelicInfo::Record>& records) {
    RelicData& data = Data();
    // A second download in one run (a new login) replaces what the first one brought.
    CancelApplyAllOptions();
    // Cleared only now, because the withdrawal walks the equip list and the stacks. The stacks are
    // emptied but their keys stay, as SyncSetStack needs them.
    data.pEquips().clear();
    data.pRelics().clear();
    for (auto& [slot, sets] : data.pSetOptions())
        for (auto& [type, list] : sets) list.clear();
    data.pRelicSlotMax(relicSlotMax);
    // As AddRelic one by one, without its insertion walk: a stable sort by sort order
    // leaves the same list, then the marked relics are equipped in arrival order.
    std::vector<RelicPtr>& relics = data.pRelics();
    relics.reserve(records.size());
    for (const auto& record : records)
        if (RelicPtr relic = CreateRelic(record)) relics.push_back(std::move(relic));
    // Keeps the download's order, which the sort below destroys and the equip loop needs.
    std::vector<RelicPtr> arrival = relics;
    std::stable_sort(relics.begin(), relics.end(), [](const RelicPtr& a, const RelicPtr& b) {
        return a->pTableInfo()->_sort_order > b->pTableInfo()->_sort_order;
    });
    size_t at = 0;
    for (const auto& record : records) {
        // The same test that makes CreateRelic return null, so the index stays in step: for a
        // known, an unknown and a known key, the third record takes arrival[1].
        if (!_120_relic::GetItem(record.data_key)) continue;
        const RelicPtr& relic = arrival[at++];
        if (record.is_equiped) Equip(relic);
        data.pDicCollection().emplace(relic->pTableInfo()->_key, true);
    }
}

const _120_relic::Values* RelicManager::GetRandom(bool isSet, int32_t dropType) {
    const auto& pools = isSet ? Idx().relics_dropType_set : Idx().relics_dropType_nor;
    auto it = pools.find(dropType);
    if (it == pools.end() || it->second.empty()) return nullptr;
    return it->second[static_cast<size_t>(ChanceCalculator::Pick(static_cast<int32_t>(it->second.size())))];
}

const _122_relic_option::Values* RelicManager::GetRandomOption(const RelicInfo& relic) {
    constexpr int32_t kMostDraws = 100;
    const auto* row = relic.pTableInfo();
    if (!row || row->_type != ERelicSetType::None) return nullptr;
    auto grade = Idx().options_grade.find(row->_grade);
    if (grade == Idx().options_grade.end()) return nullptr;
    std::vector<const _122_relic_option::Values*> candidates;
    for (const auto* option : grade->second) {
        const auto& grades = option->_option_grade;
        const auto& parts = option->_parts;
        if (std::find(grades.begin(), grades.end(), relic.pOptionGrade()) != grades.end() &&
            std::find(parts.begin(), parts.end(), row->_part) != parts.end())
            candidates.push_back(option);
    }
    if (candidates.empty()) return nullptr;
    const auto held = [&relic](int32_t overlap) {
        const auto& options = relic.pOptions();
        return std::any_of(options.begin(), options.end(),
                           [overlap](const RelicOption& o) { return o.pOverlapType() == overlap; });
    };
    // Draws may repeat, and the limit ends the search when every candidate's type is already on
    // the relic. Null can also mean that the draws kept missing a free one.
    for (int32_t draw = 0; draw < kMostDraws; ++draw) {
        const auto* option =
            candidates[static_cast<size_t>(ChanceCalculator::Pick(static_cast<int32_t>(candidates.size())))];
        if (!held(option->_type)) return option;
    }
    return nullptr;
}

// --- texts

std::string RelicManager::GetOptionDesc(const RelicOption& option) {
    if (option.pOption().GetOptionType() == Table_Enums::EOptionType::None) return "";
    return GetOptionDesc(option.pDesc(), option.pOption().pParams(), false);
}

std::string RelicManager::GetOptionDesc(std::string_view desc, std::span<const float> parameters,
                                        bool isParamHighlight) {
    // One buffer serves every call, so desc must not point into it and calls must not overlap; the
    // return makes a copy.
    std::string& sb = Idx().sb;
    sb.assign(desc);
    const auto& names = Placeholders();
    const size_t count = std::min(parameters.size(), names.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = names[i];
        const size_t at = sb.find(name);
        if (at == std::string::npos) continue;
        // Every copy of the placeholder goes, but the value is inserted only where the first one
        // stood.
        for (size_t p = at; p != std::string::npos; p = sb.find(name, p)) sb.erase(p, name.size());
        int32_t decimals = 0;
        // A mark such as (F1) right behind the placeholder sets the decimals, from 0 to 3; without
        // it there are none.
        if (sb.size() - at >= 4 && sb[at] == '(' && sb[at + 1] == 'F' && sb[at + 2] >= '0' &&
            sb[at + 2] <= '3' && sb[at + 3] == ')') {
            decimals = sb[at + 2] - '0';
            sb.erase(at, 4);
        }
        double value = static_cast<double>(parameters[i]);
        // A percent sign next in the text turns a fraction into a percentage and stays in place.
        // 0.125 with (F1) becomes 125 after scaling, then 12.5; without a mark it rounds from 12.5
        // to 12.
        if (at < sb.size() && sb[at] == '%') {
            double scale = 1.0;
            for (int32_t d = 0; d < decimals; ++d) scale *= 10.0;
            value = engine::num::RoundHalfEven(value * 100.0 * scale) / scale;
        }
        Utils::StringInsertAtByte(sb, at, value, decimals, isParamHighlight);
    }
    return sb;
}

// --- queries

bool RelicManager::IsEquiped(int32_t relicKey) {
    return GetEquip(relicKey) != nullptr;
}

RelicPtr RelicManager::GetEquip(int32_t relicKey) {
    // Matches the table key, not the server id, so another relic of the same kind is found too.
    for (const RelicPtr& relic : Data().pEquips())
        if (relic->pTableInfo() && relic->pTableInfo()->_key == relicKey) return relic;
    return nullptr;
}

int32_t RelicManager::GetEquipCount() {
    const auto& equips = Data().pEquips();
    return static_cast<int32_t>(
        std::count_if(equips.begin(), equips.end(), [](const RelicPtr& r) { return r->pIsEquiped(); }));
}

// --- equipping

void RelicManager::Equip(const RelicPtr& relic) {
    // Takes effect at once, with no slot limit and no request. Flag and list come before
    // AddSetOption, which counts them, and the broadcast comes last so that listeners find the
    // list and stacks up to date.
    if (!Usable(relic) || relic->pIsEquiped()) return;
    relic->pIsEquiped(true);
    InsertBySortOrder(Data().pEquips(), relic);
    ApplyOptions(*relic, false);
    const auto* row = relic->pTableInfo();
    if (row->_type != ERelicSetType::None) AddSetOption(row->_slot, row->_type);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicEquip(relic));
}

void RelicManager::Unequip(const RelicPtr& relic) {
    // The argument must not refer to an element of the equip list itself: the erase shifts the
    // elements while relic is still used below. As in Equip, flag and list change before the set
    // stack is synced.
    if (!Usable(relic) || !relic->pIsEquiped()) return;
    relic->pIsEquiped(false);
    auto& equips = Data().pEquips();
    if (auto it = std::find(equips.begin(), equips.end(), relic); it != equips.end()) equips.erase(it);
    ApplyOptions(*relic, true);
    const auto* row = relic->pTableInfo();
    if (row->_type != ERelicSetType::None) RemoveSetOption(row->_slot, row->_type);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicUnequip(relic));
}

void RelicManager::Equip(const RelicPtr& relic, std::function<void(bool)> callback) {
    // A refusal here or below, or a missing web client, returns without calling callback.
    if (!Usable(relic) || relic->pIsEquiped()) return;
    const auto* row = relic->pTableInfo();
    if (RelicPtr same = GetEquip(row->_key)) {
        Toast(kTextSameKeyEquiped);
        // The compare screen shows the two side by side and swaps them.
        if (row->_type == ERelicSetType::None)
            if (UIManager* ui = UIManager::Instance())
                if (auto* compare = dynamic_cast<UIPanel_Relic_DetailCompare*>(
                        ui->ShowPanel(EUIPanelType::Relic_Detail_Compare)))
                    compare->Init(same, relic);
        return;
    }
    if (static_cast<int32_t>(Data().pEquips().size()) >= Data().pRelicSlotMax()) {
        // On the relic screen the refusal comes with the offer of one more slot.
        if (UIPanel_Relic* screen = UIPanel_Relic::Shown())
            screen->OnBtnAddSlot2();
        else
            Toast(kTextSlotsFull);
        return;
    }
    WebClient* web = WebClient::Instance();
    if (!web) return;
    // The closure keeps the relic alive until the reply. The plain Equip checks again, so a relic
    // broken or equipped meanwhile is left as it is, and callback gets the server's answer either
    // way.
    web->EquipRelic(relic->pServerID(), [relic, callback = std::move(callback)](bool ok) {
        if (ok && Held(relic)) Equip(relic);
        if (callback) callback(ok);
    });
}

void RelicManager::Unequip(const RelicPtr& relic, std::function<void(bool)> callback) {
    if (!Usable(relic) || !relic->pIsEquiped()) return;
    WebClient* web = WebClient::Instance();
    if (!web) return;
    web->UnequipRelic(relic->pServerID(), [relic, callback = std::move(callback)](bool ok) {
        if (ok && Held(relic)) Unequip(relic);
        if (callback) callback(ok);
    });
}

// Adding and removing run the same sync; the flag only decides whether a full stack is logged. The
// equip list must already be changed.
void RelicManager::AddSetOption(int32_t slot, ERelicSetType setType) {
    SyncSetStack(slot, setType, true);
}

void RelicManager::RemoveSetOption(int32_t slot, ERelicSetType setType) {
    SyncSetStack(slot, setType, false);
}

// --- the weapon code's hooks

void RelicManager::OnEquiped(int32_t equipIndex) {
    ForEachOption([equipIndex](RelicOption& o) { o.OnEquip(equipIndex); });
}

void RelicManager::OnUnequiped(int32_t equipIndex) {
    ForEachOption([equipIndex](RelicOption& o) { o.OnUnequip(equipIndex); });
}

// Keeps no note of what is already applied, so each call has to be matched by a
// CancelApplyAllOptions before the next.
void RelicManager::ApplyAllOptions() {
    ForEachOption([](RelicOption& o) { o.Apply(false); });
}

void RelicManager::CancelApplyAllOptions() {
    // Lists, flags and stacks stay, so ApplyAllOptions can put everything back.
    ForEachOption([](RelicOption& o) { o.Apply(true); });
}
