#pragma once
// One flying icon of the drop-item collector: shown over a landed drop, it slides to its
// currency's counter (soul: along a random curve, seen only by its trail) and credits the
// amount there. Icons are pooled by the collector; an inactive icon is free. An icon
// hidden before it arrives credits its amount at once, so nothing a drop carried is lost
// and nothing is credited twice.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class TrailRenderer;
struct Sprite;
}  // namespace engine

class UIPanel_DropItemCollector;

class UICom_DropItemCollector_Item : public engine::Component {
public:
    using EItemType = Table_Enums::EItemType;

    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kSoulMinSeconds = 0.3f;
    static constexpr float kSoulMaxSeconds = 1.0f;
    static constexpr float kTrailFadeSeconds = 1.0f;
    // The soul curve's control point lies this far from the start (anchored units).
    static constexpr float kCurveSpreadX = 200.0f;
    static constexpr float kCurveMinY = 50.0f;
    static constexpr float kCurveMaxY = 120.0f;

    // Adds the amount to the balance of its kind and, for gold and soul, to the open sync
    // batch, and reports the earned currency. Kinds outside the five change nothing.
    static void Credit(EItemType itemType, int64_t count);
    // The analytics name of a kind; empty for kinds outside the five.
    static const char* CurrencyName(EItemType itemType);
    // The index into `_sprIcons` of a kind (gold, soul, obsidian, gem, quartz); -1 for others.
    static int32_t IconIndex(EItemType itemType);

    void Show(EItemType itemType, int64_t count, engine::Vec3 startPos, engine::Vec2 target_anchord_position);
    // Credits what it still carries, then frees the icon.
    void Hide();
    void AddAsset();
    engine::Routine CoUpdate(EItemType itemType, engine::Vec2 pos_target);
    engine::Routine CoUpdate_Soul(engine::Vec2 pos_target);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    EItemType pItemType() const { return _itemType; }
    // What it still has to credit.
    int64_t pCount() const { return _count; }
    engine::TrailRenderer* pTrail() const { return _trail_renderer.Get(); }
    engine::Image* pImage() const { return _imgIcon.Get(); }
    // Its collector's pool and place there, told when the icon is freed.
    void SetPoolPlace(UIPanel_DropItemCollector* collector, int32_t pool, int32_t place);

    std::array<std::shared_ptr<const engine::Sprite>, 5> _sprIcons;

protected:
    void Awake() override;
    // Switched off mid-flight (its panel went away): the amount is credited at once.
    void OnDisable() override;

private:
    // Places the icon on screen over a world point of the battle view.
    void PlaceOver(engine::Vec3 worldPos);

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    EItemType _itemType = EItemType::None;
    int64_t _count = 0;
    engine::Ref<engine::TrailRenderer> _trail_renderer;
    engine::Ref<UIPanel_DropItemCollector> _collector;
    int32_t _pool = -1;
    int32_t _place = -1;
};
