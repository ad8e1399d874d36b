// The weapon list at 28, 100, 500 and 1,000 ego rows (six of them equipped): rebuilding every
// row, one scroll step's switching of rows on and off, and one frame of every row's late
// tick, which compares the gold with the cached costs and must not allocate (the "allocs"
// counter stays 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "TableRows.h"
#include "engine/base/World.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_991_text.h"
#include "ui/EUIPanelType.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Item.h"
#include "weapons/screens/UIPanel_Weapon.h"

using bench_support::gAllocations;
using bench_support::Global;
using bench_support::Text;

namespace {

// The list's screen with `rows` ego weapons, six of them equipped, shown once.
UIPanel_Weapon* ListWith(int32_t rows) {
    engine::world::Reset();
    for (int32_t k = 0; k < 20; ++k) Global(101056 + k, 10 * (k + 1), 0);
    for (int32_t key : {101030, 101031, 101032}) Global(key, 1, 1.0f);
    Global(101674, 100, 0);
    Global(101432, 0, 0.9f);
    for (int32_t key : {99101526, 99101652, 99101660, 99102393, 99102394, 99102395}) Text(key, "Text");
    Text(99231101, "A sword");
    _103_ego_weapon::Values ego{};
    ego._key = 103101;
    ego._name = 99231101;
    ego._index = 9;
    ego._star_grade = 3;
    ego._categori = Table_Enums::EWeaponType::Ego;
    ego._job = Table_Enums::EJobType::Knight;
    ego._attack = 100;
    ego._ac = 20;
    ego._hp = 500;
    (void)_103_ego_weapon::Add(ego);
    GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
    GameData& game = GameData::Instance();
    game.Init(true);
    WeaponManager::Initialize();
    game.SetGold(1'000'000);
    WeaponData& data = game.pWeaponData();
    auto make = [](int64_t id, int32_t slot) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = 103101;
        r.id = id;
        r.gold_level = 1 + static_cast<int32_t>(id % 300);
        r.reinforce = static_cast<int32_t>(id % 21);
        r.skill_level = static_cast<int32_t>(id % 5);
        r.equip_index = slot;
        return std::make_shared<WeaponInfo_Ego>(r);
    };
    for (int32_t slot = 0; slot < 6; ++slot) data.GetEquip(slot)->pWeapon(make(slot + 1, slot));
    for (int32_t i = 6; i < rows; ++i) data.pWeapons().push_back(make(100 + i, -1));
    WeaponManager::RefreshAll(true);

    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* made =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Weapon), canvas);
    auto* list = made ? made->GetComponent<UIPanel_Weapon>() : nullptr;
    if (!list) return nullptr;
    list->Show();
    return list;
}

void BM_WeaponListRefresh(benchmark::State& state) {
    UIPanel_Weapon* list = ListWith(static_cast<int32_t>(state.range(0)));
    if (!list) {
        state.SkipWithError("no weapon list");
        return;
    }
    for (auto _ : state) list->Refresh();
    state.counters["rows"] = static_cast<double>(list->pItems().size());
    engine::world::Reset();
}
BENCHMARK(BM_WeaponListRefresh)->Arg(28)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// A scroll step: the content moves by one row and every row's markers are compared.
void BM_WeaponListScrollStep(benchmark::State& state) {
    UIPanel_Weapon* list = ListWith(static_cast<int32_t>(state.range(0)));
    if (!list) {
        state.SkipWithError("no weapon list");
        return;
    }
    engine::RectTransform* content = list->_rtContent.Get();
    const float step = list->pItemHeight() + UIPanel_Weapon::_itemGap;
    const float end = content->sizeDelta().y;
    float y = 0;
    for (auto _ : state) {
        y = y + step >= end ? 0 : y + step;
        content->SetAnchoredPosition({0, y});
        list->OnChangedScrollValue();
    }
    engine::world::Reset();
}
BENCHMARK(BM_WeaponListScrollStep)->Arg(28)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of every row's late tick, with the gold moving across a cost now and then.
void BM_WeaponListLateTick(benchmark::State& state) {
    UIPanel_Weapon* list = ListWith(static_cast<int32_t>(state.range(0)));
    if (!list) {
        state.SkipWithError("no weapon list");
        return;
    }
    GameData& game = GameData::Instance();
    for (const auto& ref : list->pItems()) ref->LateTick();
    const int64_t before = gAllocations.load();
    int64_t frame = 0;
    for (auto _ : state) {
        game.SetGold(++frame % 64 == 0 ? 10 : 1'000'000);
        for (const auto& ref : list->pItems()) ref->LateTick();
    }
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before);
    engine::world::Reset();
}
BENCHMARK(BM_WeaponListLateTick)->Arg(28)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
