#pragma once
// One floating label of the quartz collector: a plus sign and the amount with the
// currency's icon, rising 30 units in a second of real time and then hidden. Labels are
// pooled by the collector; an inactive label is free.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Text;
struct Sprite;
}  // namespace engine

class UICom_QuartzCollector_Item : public engine::Component {
public:
    enum class ECollectorItemType : int32_t { QUARTZ = 0, GODSHARD = 1 };

    static constexpr float kStartRise = 40;
    static constexpr float kRise = 30;
    static constexpr float kSeconds = 1;

    void Show(int32_t type, int64_t count, engine::Vec2 startPos);
    void Hide();
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::CanvasGroup> _cg;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textCount;
    std::shared_ptr<const engine::Sprite> _sprQuartz, _sprGodShard;
    engine::Color _clrQuartz = engine::Color::white();
    engine::Color _clrGodShard = engine::Color::white();
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    static std::string _sb;

protected:
    void Awake() override;

private:
    engine::Routine CoHide();
};
