// The relic rules on a full party: the login download of 1,000 relics (six of them
// equipped set pieces), withdrawing and re-applying every option of ten equipped relics
// around a stat rebuild, the option texts, and re-initialising an option on a warm pool.
// The "allocs" counter of the last two must stay 0. Then the relic screen: one tab's redraw
// with 1,000 relics in it (target below 4 ms) and one scroll step's culling over its
// 1,000 cards (target below 0.1 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "TableRows.h"
#include "engine/base/World.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "net/ReplyReader.h"
#include "relics/Option.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Group.h"
#include "relics/screens/UIPanel_Relic.h"
#include "state/GameData.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_991_text.h"
#include "ui/EUIPanelType.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"

using bench_support::gAllocations;
using bench_support::Text;
using Table_Enums::EOptionType;
using Table_Enums::ERelicSetType;

namespace {

constexpr int32_t kPlainKinds = 14;    // 130001.., slots 0..6 twice
constexpr int32_t kSetPiece = 130101;  // six pieces of one set, slot 6
constexpr int32_t kOptionKeys = 6;     // 131001.., the last one setting its stats

void Build(int32_t slotMax) {
    engine::world::Reset();
    Text(133001, "HP +#option_params[0](F1)%");
    Text(133002, "Attack +#option_params[0](F1)%");
    Text(133003, "Set bonus: HP +#option_params[0](F1)%");
    Text(133004, "Old relic");
    for (int32_t i = 0; i < kPlainKinds + 6; ++i) {
        const bool set = i >= kPlainKinds;
        _120_relic::Values row{};
        row._key = set ? kSetPiece + (i - kPlainKinds) : 130001 + i;
        row._slot = set ? 6 : i % 7;
        row._sort_order = row._key;
        row._type = set ? ERelicSetType::Cloud_Set : ERelicSetType::None;
        row._option = static_cast<EOptionType>(1 + i % 9);
        row._ex = 133001;
        row._name = 133004;
        row._option_base = 0.02f;
        row._option_add = 0.005f;
        row._option_rate = 0.01f;
        (void)_120_relic::Add(row);
    }
    for (int32_t i = 0; i < kOptionKeys; ++i) {
        _122_relic_option::Values row{};
        row._key = 131001 + i;
        row._type = i;
        row._ex = 133002;
        row._option = i + 1 == kOptionKeys ? EOptionType::HardAtt : static_cast<EOptionType>(1 + i);
        row._option_params = {0.01f * static_cast<float>(i + 1), 2, 3};
        (void)_122_relic_option::Add(row);
    }
    for (int32_t i = 0; i < 6; ++i) {
        _123_relic_set_option::Values row{};
        row._key = 132001 + i;
        row._type = ERelicSetType::Cloud_Set;
        row._ex = 133003;
        row._option = i % 2 ? EOptionType::Hp : EOptionType::Att;
        row._option_params = {0.01f * static_cast<float>(i + 1), 0, 0, 0, 0};
        (void)_123_relic_set_option::Add(row);
    }
    _102_normal_weapon::Values weapon{};
    weapon._key = 1029001;
    weapon._index = 1;
    weapon._hp = 100;
    (void)_102_normal_weapon::Add(weapon);

    GameData& game = GameData::Instance();
    game.pRelicData().Init();
    game.pRelicData().pRelicSlotMax(slotMax);
    RelicManager::Initialize();
    WeaponData& weapons = game.pWeaponData();
    for (int32_t slot = 0; slot < WeaponData::kEquipCount; ++slot) {
        auto w = std::make_shared<WeaponInfo_Normal>(_102_normal_weapon::GetItem(1029001));
        w->pEquipIndex(slot);
        weapons.GetEquip(slot)->pWeapon(w);
    }
}

std::string RelicsReply(int32_t count, int32_t equippedSetPieces) {
    std::string body = R"({"status":1,"relic_slot_max":6,"relics":[)";
    for (int32_t i = 0; i < count; ++i) {
        const bool piece = i < equippedSetPieces;
        const int32_t key = piece ? kSetPiece + i : 130001 + i % kPlainKinds;
        if (i) body += ',';
        body += R"({"id":)" + std::to_string(i + 1) + R"(,"data_key":)" + std::to_string(key) +
                R"(,"option_grade":3,"reinforce":)" + std::to_string(i % 11) + R"(,"is_broken":false)";
        for (int32_t o = 0; o < 6; ++o)
            body +=
                ",\"option_" + std::to_string(o) + "\":" + std::to_string(piece ? 0 : 131001 + (i + o) % 6);
        body += std::string(R"(,"is_equiped":)") + (piece ? "true" : "false") + "}";
    }
    return body + "]}";
}

// What the "/get_relics" reply handler does with the reply.
void ApplyRelicsReply(const ReplyReader& reply) {
    if (reply.Status32() != 1) return;
    const auto slotMax = reply.Get<int32_t>("relic_slot_max");
    RelicManager::LoadRelics(slotMax, reply.Items("relics", &RelicData::ReadRelic));
}

// The reply handler's own work on the parsed reply: reading the records and replacing
// the relics (the target), and the same with the shared JSON parse of the 200 KB body.
void BM_GetRelics_1000With6SetPieces(benchmark::State& state) {
    Build(6);
    const std::string body = RelicsReply(1000, 6);
    const ReplyReader reply = ReplyReader::Parse(body, "/get_relics");
    for (auto _ : state) ApplyRelicsReply(reply);
    state.counters["equipped"] = static_cast<double>(RelicManager::GetEquipCount());
    engine::world::Reset();
}
BENCHMARK(BM_GetRelics_1000With6SetPieces)->Unit(benchmark::kMillisecond);

void BM_GetRelics_1000With6SetPieces_WithParse(benchmark::State& state) {
    Build(6);
    const std::string body = RelicsReply(1000, 6);
    for (auto _ : state) ApplyRelicsReply(ReplyReader::Parse(body, "/get_relics"));
    engine::world::Reset();
}
BENCHMARK(BM_GetRelics_1000With6SetPieces_WithParse)->Unit(benchmark::kMillisecond);

void BM_CancelAndApplyAll_10RelicsOf7Options(benchmark::State& state) {
    Build(10);
    for (int32_t i = 0; i < 10; ++i) {
        RelicInfo::Record r;
        r.id = i + 1;
        r.data_key = 130001 + i;
        r.option = {131001, 131002, 131003, 131004, 131005, 131006};
        r.is_equiped = true;
        RelicManager::AddRelic(r);
    }
    // Once around first, so every list has reached its size.
    RelicManager::CancelApplyAllOptions();
    RelicManager::ApplyAllOptions();
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        RelicManager::CancelApplyAllOptions();
        RelicManager::ApplyAllOptions();
    }
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before);
    state.counters["equipped"] = static_cast<double>(RelicManager::GetEquipCount());
    engine::world::Reset();
}
BENCHMARK(BM_CancelAndApplyAll_10RelicsOf7Options)->Unit(benchmark::kMicrosecond);

void BM_GetOptionDesc_1000Texts(benchmark::State& state) {
    Build(6);
    const char* descs[] = {
        "HP +#option_params[0](F1)%", "체력 +#option_params[0](F1)% / #option_params[1]초",
        "Chance #option_params[0](F2)%, #option_params[1] targets, #option_params[2](F1) s"};
    std::vector<RelicOption> options;
    for (int32_t i = 0; i < 1000; ++i) {
        const float params[] = {0.001f * static_cast<float>(i), 2.0f + static_cast<float>(i % 5), 1.5f};
        options.emplace_back(0, EOptionType::Att, std::span<const float>(params), descs[i % 3]);
    }
    size_t length = 0;
    for (auto _ : state)
        for (const RelicOption& o : options) length += RelicManager::GetOptionDesc(o).size();
    benchmark::DoNotOptimize(length);
    engine::world::Reset();
}
BENCHMARK(BM_GetOptionDesc_1000Texts)->Unit(benchmark::kMicrosecond);

void BM_OptionInit_WarmPool(benchmark::State& state) {
    engine::world::Reset();
    Option three, five;
    const float params3[] = {0.1f, 0.2f, 0.3f};
    const float params5[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    // One round first: the pool then holds an array of each length.
    for (int round = 0; round < 2; ++round) {
        three.Init(EOptionType::Hp, params3);
        five.Init(EOptionType::Att, params5);
    }
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        three.Init(EOptionType::Att, params3);
        five.Init(EOptionType::Hp, params5);
        three.Init(EOptionType::Mp, 3);
        benchmark::DoNotOptimize(three.pParams().data());
    }
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before);
}
BENCHMARK(BM_OptionInit_WarmPool)->Unit(benchmark::kNanosecond);

}  // namespace

// The relic screen on 1,000 stored relics: its storage tab, shown once, so every card exists.
UICom_Relic_Groups* StorageWith1000() {
    Build(6);
    // The screen's own texts, so no look-up misses.
    for (int32_t key : {99101921, 99104504, 99104508, 99104509, 99104512}) Text(key, "Text");
    for (int32_t k = 0; k < 7; ++k) {
        Text(99101433 + k, "Group");
        Text(99101569 + k, "Part");
        if (k < 6) Text(99101576 + k, "Grade");
    }
    ApplyRelicsReply(ReplyReader::Parse(RelicsReply(1000, 0), "/get_relics"));
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* made =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Relic), canvas);
    auto* screen = made ? made->GetComponent<UIPanel_Relic>() : nullptr;
    if (!screen) return nullptr;
    made->SetActive(true);
    screen->OnBtnStorage(false);
    return screen->_storage->pGroups();
}

void BM_RelicTabRedraw_1000Relics(benchmark::State& state) {
    UICom_Relic_Groups* list = StorageWith1000();
    if (!list) {
        state.SkipWithError("no relic screen");
        return;
    }
    for (auto _ : state) list->Refresh();
    size_t cards = 0;
    for (const auto& g : list->pGroups()) cards += g->pSlots().size();
    state.counters["cards"] = static_cast<double>(cards);
    engine::world::Reset();
}
BENCHMARK(BM_RelicTabRedraw_1000Relics)->Unit(benchmark::kMillisecond);

// A scroll step: the content moves by one card and every card's markers are compared.
void BM_RelicCulling_1000Cards(benchmark::State& state) {
    UICom_Relic_Groups* list = StorageWith1000();
    if (!list) {
        state.SkipWithError("no relic screen");
        return;
    }
    engine::RectTransform* content = list->pRTGroups();
    float y = 0;
    for (auto _ : state) {
        y = y >= 100000 ? 0 : y + 106;
        content->SetAnchoredPosition({0, y});
        list->OnChangedScrollValue();
    }
    engine::world::Reset();
}
BENCHMARK(BM_RelicCulling_1000Cards)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
