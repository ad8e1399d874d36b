#pragma once
// One floating battle text: a row of number glyphs in the world that springs or drifts
// upward for a moment and then hides itself, free again in its pool. Its manager plays the
// motion frame by frame on game time, from one packed entry per showing text, so a show
// starts no routine and no tween, a busy fight allocates nothing per hit, and a text's
// frame touches its entry and its transform only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class InGameTextManager;

class IngameText : public engine::Component {
public:
    enum class EType : int32_t {
        None = 0,
        Ally = 1,
        Ally_Cri = 2,
        Ally_Dot = 3,
        Enemy = 4,
        Enemy_Cri = 5,
        Enemy_Dot = 6,
        Heal = 7,
    };
    static const char* ETypeName(EType type);
    // The glyph of a character: digits 0-9, units a-f 10-15, anything else 16.
    static int32_t GlyphOf(char c);

    // Set on the template (the builder passes them), before Awake.
    struct Setup {
        std::vector<std::shared_ptr<const engine::Sprite>> sprNums;
        engine::SceneObject* transContainer = nullptr;
        engine::SceneObject* imgNumSorce = nullptr;
        EType effectType = EType::None;
        float spacing = 0;
    };
    explicit IngameText(Setup setup);

    engine::SceneObject* pGbj() const { return _gbj; }
    EType effectType() const { return _effectType; }
    engine::SceneObject* container() const { return _transContainer; }
    size_t GlyphCount() const { return _imgNums.size(); }
    // Its place in the manager's pool of its kind, which it tells when it is hidden.
    void SetPoolPlace(EType kind, int32_t index) {
        _poolKind = kind;
        _poolIndex = index;
    }

    // What a frame of a showing text's motion reads and writes, and nothing else: its manager
    // keeps these packed in show order and walks them once a frame.
    struct Motion {
        engine::SceneObject* trans = nullptr;  // none: the text stopped and left a hole
        float time = 0;
        float startY = 0;
        float targetY = 0;
        float scale_1 = 1;
        float scale_2 = 1;
        uint8_t riseEase = 0;
        bool spring = false;
        bool scaleSettled = false;  // its scale is final for the rest of the motion
        bool fresh = true;          // not stepped yet
    };
    static_assert(sizeof(Motion) == 32, "two showing texts a cache line");
    // One frame of a motion; false once it is over, when the text is to hide.
    static bool StepMotion(Motion& motion, float deltaTime);

    void Show(int64_t number, engine::Vec3 pos);
    // Start the two motions from their first step; the manager plays them from the next
    // frame's Update pass on.
    void CoPlay_Spring(float scale_1, float scale_2);
    void CoPlay_Linear();
    engine::SpriteRenderer* AddNumImg();
    engine::SpriteRenderer* GetNumImg(int32_t index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(Motion& motion);

    EType _poolKind = EType::None;
    int32_t _poolIndex = -1;
    int32_t _motionSlot = -1;  // its handle on its motion in the manager that plays it
    engine::Ref<InGameTextManager> _motionOwner;
    bool _counted = false;  // in its manager's count of showing texts
    engine::SceneObject* _gbj = nullptr;
    engine::SceneObject* _trans = nullptr;

    std::vector<std::shared_ptr<const engine::Sprite>> _sprNums;
    engine::SceneObject* _transContainer = nullptr;
    engine::SceneObject* _imgNumSorce = nullptr;
    EType _effectType = EType::None;
    float _spacing = 0;
    std::vector<engine::SceneObject*> _gbjNums;
    std::vector<engine::SceneObject*> _transNums;
    std::vector<engine::SpriteRenderer*> _imgNums;
    std::vector<float> _fontWidths;
    std::vector<float> _fontHeights;
};
