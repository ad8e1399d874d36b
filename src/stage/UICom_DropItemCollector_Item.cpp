/*
 * Flies a pooled icon from a drop to its counter and pays the amount it carries. Show loads the
 * icon and starts one of two routines, CoUpdate for a straight slide or CoUpdate_Soul for a curve
 * with a trail, and both end in Hide, which gives the icon back to the collector. The unpaid
 * amount sits in _count; arrival, Hide and OnDisable all pay through AddAsset, which empties it
 * first, so whichever comes first pays and the rest find 0.
 */
#include "stage/UICom_DropItemCollector_Item.h"

#include <string>

#include "battle/BattleRandom.h"
#include "battle/CameraManager.h"
#include "core/Utils.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "ui/UIManager.h"

namespace tween = engine::tween;
using EItemType = Table_Enums::EItemType;

const char* UICom_DropItemCollector_Item::CurrencyName(EItemType itemType) {
    switch (itemType) {
        case EItemType::Gold:
            return "Gold";
        case EItemType::Soul:
            return "Soul";
        case EItemType::Obsidian:
            return "Obsidian";
        case EItemType::Gem:
            return "Gem";
        case EItemType::Quartz:
            return "Quartz";
        default:
            return "";
    }
}

// The numbers are places in _sprIcons, so the order here and the order in which that array is
// filled must match.
int32_t UICom_DropItemCollector_Item::IconIndex(EItemType itemType) {
    switch (itemType) {
        case EItemType::Gold:
            return 0;
        case EItemType::Soul:
            return 1;
        case EItemType::Obsidian:
            return 2;
        case EItemType::Gem:
            return 3;
        case EItemType::Quartz:
            return 4;
        default:
            return -1;
    }
}

// Gives the balance its new value and reports the gain. A count of 0 leaves at once, without even
// an analytics event; sums stop at the 64-bit limit instead of wrapping.
void UICom_DropItemCollector_Item::Credit(EItemType itemType, int64_t count) {
    if (count == 0) return;
    GameData& game = GameData::Instance();
    using engine::num::SaturatingAdd;
    switch (itemType) {
        case EItemType::Gold:
            game.SetGold(SaturatingAdd(game.GetGold(), count));
            game.pSyncData().AddGold(count);
            break;
        case EItemType::Soul:
            // Soul gathered in battle waits in its own balance until the rebirth pays it.
            game.SetDropedSoul(SaturatingAdd(game.GetDropedSoul(), count));
            game.pSyncData().AddDropedSoul(count);
            break;
        case EItemType::Obsidian:
            // A treasure box records its obsidian and gems for the server when it is taken.
            game.SetObsidian(SaturatingAdd(game.GetObsidian(), count));
            break;
        case EItemType::Gem:
            game.SetGem(SaturatingAdd(game.GetGem(), count));
            break;
        case EItemType::Quartz:
            game.SetQuartz(SaturatingAdd(game.GetQuartz(), count));
            break;
        default:
            break;
    }
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string(CurrencyName(itemType))},
                                           {"value", count},
                                           {"source", std::string("dropitem")}});
}

// Looks the components up once for all later flights, and switches the trail off because only soul
// uses it.
void UICom_DropItemCollector_Item::Awake() {
    engine::SceneObject* o = gameObject();
    _gbj = o;
    _rt = engine::RectTransform::Of(o);
    _imgIcon = o->GetComponent<engine::Image>();
    _trail_renderer = o->GetComponent<engine::TrailRenderer>();
    if (auto* trail = _trail_renderer.Get()) trail->SetEnabled(false);
}

// On the way through Hide the amount is already paid when the object goes inactive, so this adds
// nothing then; it matters when something else switches the icon off.
void UICom_DropItemCollector_Item::OnDisable() {
    AddAsset();
}

// Expects a free icon: the count is overwritten, so an amount still unpaid from an earlier flight
// would be lost.
void UICom_DropItemCollector_Item::Show(EItemType itemType, int64_t count, engine::Vec3 startPos,
                                        engine::Vec2 target_anchord_position) {
    engine::Image* image = _imgIcon.Get();
    // A reused icon of the same kind keeps its sprite. The image is also switched back on only
    // here, which is enough because only a soul flight switches it off, and the next soul flight
    // does not show it either.
    if (itemType != _itemType) {
        _itemType = itemType;
        if (image) {
            const int32_t index = IconIndex(itemType);
            image->SetSprite(index >= 0 ? _sprIcons[static_cast<size_t>(index)] : nullptr);
            image->SetNativeSize();
            image->SetEnabled(true);
        }
    }
    _count = count;
    if (engine::SceneObject* o = _gbj.Get()) o->SetActive(true);
    // Undoes the zero alpha that a soul flight leaves on the image.
    if (image) image->SetColor(engine::Color::white());
    if (auto* trail = _trail_renderer.Get()) trail->SetEnabled(false);
    PlaceOver(startPos);

    // An icon that cannot fly (its panel is not up) credits at once.
    if (!isActiveAndEnabled()) {
        // Hide pays the amount, switches the object off again and reports the place as free, so no
        // routine is needed.
        Hide();
        return;
    }
    if (itemType == EItemType::Soul) {
        StartRoutine(CoUpdate_Soul(target_anchord_position), {.name = "DropItemCollector_Item.Soul"});
    } else {
        StartRoutine(CoUpdate(itemType, target_anchord_position), {.name = "DropItemCollector_Item.Fly"});
    }
}

// Goes through viewport coordinates, which mean the same screen spot for both cameras: battle
// world to viewport, then viewport to UI world. Without either camera the icon stays where it was,
// and the flight and payment still go on.
void UICom_DropItemCollector_Item::PlaceOver(engine::Vec3 worldPos) {
    engine::SceneObject* o = _gbj.Get();
    if (!o) return;
    engine::Camera* battle = CameraManager::Instance() ? CameraManager::Instance()->pMainCamera() : nullptr;
    if (!battle) battle = engine::Camera::main();
    UIManager* ui = UIManager::Instance();
    engine::Camera* uiCamera = ui ? ui->pUICamera() : nullptr;
    if (!battle || !uiCamera) return;
    const engine::Vec3 viewport = battle->WorldToViewportPoint(worldPos);
    const engine::Vec3 world = uiCamera->ViewportToWorldPoint(viewport);
    o->SetPosition({world.x, world.y, 0});
    engine::Vec3 local = o->localPosition();
    // The depth is cleared again in local space, since the parent may itself sit away from z 0.
    local.z = 0;
    o->SetLocalPosition(local);
}

engine::Routine UICom_DropItemCollector_Item::CoUpdate(EItemType itemType, engine::Vec2 pos_target) {
    (void)itemType;
    if (engine::RectTransform* rt = _rt.Get())
        tween::AnchorPos(rt, pos_target, kFlightSeconds).SetUpdate(true);
    // Waits in real time for as long as the slide lasts, so the amount is paid as the icon lands,
    // even while game time stands still.
    co_await engine::WaitForSecondsRealtime(kFlightSeconds);
    AddAsset();
    Hide();
}

engine::Routine UICom_DropItemCollector_Item::CoUpdate_Soul(engine::Vec2 pos_target) {
    engine::RectTransform* rt = _rt.Get();
    if (engine::Image* image = _imgIcon.Get()) image->SetColor({1, 1, 1, 0});
    if (auto* trail = _trail_renderer.Get()) {
        // Cleared after the icon was moved to its start, or the trail could draw a streak from
        // where the last flight ended.
        trail->SetEnabled(true);
        trail->Clear();
    }
    // Without a rect the curve is not drawn, but the timing and the payment stay the same.
    const engine::Vec2 start = rt ? rt->anchoredPosition() : engine::Vec2{};
    // The curve bends through a point up to 200 to either side of the start and 50 to 120 above
    // it, so souls dropped together fan out.
    const engine::Vec2 control = start + engine::Vec2{BattleRandom::Range(-kCurveSpreadX, kCurveSpreadX),
                                                      BattleRandom::Range(kCurveMinY, kCurveMaxY)};
    const float duration = BattleRandom::Range(kSoulMinSeconds, kSoulMaxSeconds);
    float elapsed = 0;
    while (elapsed < duration) {
        if (rt) rt->SetAnchoredPosition(Utils::Bezier3(start, control, pos_target, elapsed / duration));
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    // The loop ends before its fraction reaches 1, so the end point is set explicitly.
    if (rt) rt->SetAnchoredPosition(pos_target);
    if (engine::Image* image = _imgIcon.Get()) image->SetEnabled(false);
    // Paid on arrival, before the trail has faded; the icon stays taken for that last second, and
    // Hide then finds nothing left to pay.
    AddAsset();
    co_await engine::WaitForSecondsRealtime(kTrailFadeSeconds);  // the trail fades out on its own
    Hide();
}

void UICom_DropItemCollector_Item::AddAsset() {
    if (_count == 0) return;
    // Cleared before crediting, so no path credits it twice.
    const int64_t count = _count;
    _count = 0;
    Credit(_itemType, count);
}

// Pays before checking whether the icon is active, so an amount is not lost on an inactive one.
// The check then keeps a second call from reporting the same place as free twice.
void UICom_DropItemCollector_Item::Hide() {
    engine::SceneObject* o = _gbj.Get();
    AddAsset();
    if (!o || !o->activeSelf()) return;
    // Flight routine and slide are both stopped, or they would go on moving the icon after it is
    // handed out again.
    StopAllRoutines();
    if (engine::RectTransform* rt = _rt.Get()) tween::Kill(rt->gameObject());
    // Switched off before the collector is told, so the icon it gets back is already inactive.
    o->SetActive(false);
    if (UIPanel_DropItemCollector* collector = _collector.Get()) collector->Freed(_pool, _place);
}

// Both numbers are handed back unchanged in Freed, so they must stay those under which the
// collector stores this icon.
void UICom_DropItemCollector_Item::SetPoolPlace(UIPanel_DropItemCollector* collector, int32_t pool,
                                                int32_t place) {
    _collector = collector;
    _pool = pool;
    _place = place;
}
