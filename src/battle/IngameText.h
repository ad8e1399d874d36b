#pragma once
// One floating battle text: a row of number glyphs in the world that springs or drifts
// upward for a moment and then hides itself, free again in its pool. A text plays its
// motion itself, frame by frame on game time, so a show starts no routine and no tween
// and a busy fight allocates nothing per hit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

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

    void Show(int64_t number, engine::Vec3 pos);
    // Start the two motions from their first step; Update plays them.
    void CoPlay_Spring(float scale_1, float scale_2);
    void CoPlay_Linear();
    engine::SpriteRenderer* AddNumImg();
    engine::SpriteRenderer* GetNumImg(int32_t index);

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // What a frame's Update reads first, together: a busy lane moves a thousand texts a frame.
    enum class EMotion : int32_t { None, Spring, Linear };
    EMotion _motion = EMotion::None;
    float _time = 0;
    float _startY = 0;
    float _targetY = 0;
    float _scale_1 = 1;
    float _scale_2 = 1;
    engine::tween::Ease _riseEase = engine::tween::Ease::OutQuad;
    EType _poolKind = EType::None;
    int32_t _poolIndex = -1;
    bool _counted = false;       // in its manager's count of showing texts
    bool _scaleSettled = false;  // its scale is final for the rest of the motion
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
