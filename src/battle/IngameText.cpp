/*
 * Lays a number out as a row of glyph sprites and describes how the row rises and scales. Show
 * activates the text, places it, fills the glyphs and picks a spring or a plain drift, which Play
 * hands to the manager as a Motion. The manager calls StepMotion frame by frame until it returns
 * false, then hides the object. OnDisable undoes what showing set up: the motion, the count and
 * the taken place in the pool.
 */
#include "battle/IngameText.h"

#include <iterator>

#include "battle/BattleRandom.h"
#include "battle/InGameTextManager.h"
#include "battle/SortingLayers.h"
#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"

namespace tween = engine::tween;

namespace {
constexpr int32_t kOtherGlyph = 16;
// A sprite 40 pixels wide takes 0.4 world units.
constexpr float kPixelsToWorld = 0.01f;

// The spring: the rise lasts the whole motion, the scale swings through four steps.
constexpr float kSpringTime = 2.0f;
struct ScaleStep {
    float end;  // seconds into the motion
    float length;
    engine::tween::Ease ease;
};
// StepMotion takes the first step whose end lies after the current time, so the steps must stay
// sorted and each must begin where the last one ended. Its peaks array needs one value per step,
// in this order.
constexpr ScaleStep kSpringSteps[] = {
    {0.25f, 0.25f, engine::tween::Ease::OutQuart},  // 0 to the first peak
    {0.5f, 0.25f, engine::tween::Ease::InQuart},    // back to 1
    {0.7f, 0.2f, engine::tween::Ease::OutQuart},    // to the second peak
    {0.9f, 0.2f, engine::tween::Ease::InQuart},     // back to 1, held to the end
};
constexpr float kLinearTime = 1.5f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

const char* IngameText::ETypeName(EType type) {
    switch (type) {
        case EType::None:
            return "None";
        case EType::Ally:
            return "Ally";
        case EType::Ally_Cri:
            return "Ally_Cri";
        case EType::Ally_Dot:
            return "Ally_Dot";
        case EType::Enemy:
            return "Enemy";
        case EType::Enemy_Cri:
            return "Enemy_Cri";
        case EType::Enemy_Dot:
            return "Enemy_Dot";
        case EType::Heal:
            return "Heal";
    }
    return "EType(?)";
}

// Upper-case letters do not count as units: 'b' gives 11, 'B' gives 16.
int32_t IngameText::GlyphOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return 10 + (c - 'a');
    return kOtherGlyph;
}

IngameText::IngameText(Setup setup)
    : _sprNums(std::move(setup.sprNums)),
      _transContainer(setup.transContainer),
      _imgNumSorce(setup.imgNumSorce),
      _effectType(setup.effectType),
      _spacing(setup.spacing) {}

void IngameText::Awake() {
    _gbj = gameObject();
    _trans = gameObject();
    // A missing sprite still adds a 0, which keeps the widths and heights on the same indexes as
    // _sprNums.
    for (const auto& sprite : _sprNums) {
        _fontWidths.push_back(sprite ? sprite->size.x * kPixelsToWorld : 0.0f);
        _fontHeights.push_back(sprite ? sprite->size.y * kPixelsToWorld : 0.0f);
    }
    if (!_imgNumSorce) return;
    _imgNumSorce->SetActive(false);
    auto* renderer = _imgNumSorce->GetComponent<engine::SpriteRenderer>();
    if (renderer) renderer->SetSortingLayerID(SortingLayers::_inGameText);
    // The template doubles as glyph 0. The three lists grow together, so one index reaches a
    // glyph's object, transform and renderer.
    _gbjNums.push_back(_imgNumSorce);
    _transNums.push_back(_imgNumSorce);
    _imgNums.push_back(renderer);
    for (int i = 0; i < 5; ++i) AddNumImg();
}

void IngameText::OnEnable() {
    // A text without a pool place is not counted. _counted pairs each +1 with a single -1, even if
    // no manager was there when the text was enabled.
    if (_poolIndex < 0 || _counted) return;
    if (auto* manager = InGameTextManager::Instance()) {
        manager->Counted(_poolKind, +1);
        _counted = true;
    }
}

void IngameText::OnDisable() {
    // Hidden by its motion or by a clear: the motion stops with it, and a reused text never
    // inherits a half-finished motion or tween.
    if (auto* owner = _motionOwner.Get()) owner->StopMotion(_motionSlot);
    auto* manager = InGameTextManager::Instance();
    if (_counted) {
        _counted = false;
        if (manager) manager->Counted(_poolKind, -1);
    }
    // Does not depend on _counted: a pooled text that was never counted must still give its place
    // back. GetText passes over a place told twice.
    if (_poolIndex >= 0 && manager) manager->Freed(_poolKind, _poolIndex);
    if (_trans) tween::Kill(_trans);
    for (auto* img : _imgNums)
        if (img) tween::Kill(img);
}

engine::SpriteRenderer* IngameText::AddNumImg() {
    if (!_imgNumSorce || !_transContainer) return nullptr;
    // A plain copy of the glyph template: a new object with the same renderer settings.
    auto* glyph = engine::SceneObject::Create(_imgNumSorce->name(), _transContainer);
    glyph->SetLocalPosition(_imgNumSorce->localPosition());
    glyph->SetLocalScale(_imgNumSorce->localScale());
    auto* renderer = glyph->AddComponent<engine::SpriteRenderer>();
    if (auto* source = _imgNumSorce->GetComponent<engine::SpriteRenderer>()) {
        renderer->SetSprite(source->sprite());
        renderer->SetColor(source->color());
        renderer->SetSortingLayerID(source->sortingLayerID());
        renderer->SetSortingOrder(source->sortingOrder());
    }
    glyph->SetActive(false);
    _gbjNums.push_back(glyph);
    _transNums.push_back(glyph);
    _imgNums.push_back(renderer);
    return renderer;
}

engine::SpriteRenderer* IngameText::GetNumImg(int32_t index) {
    // Grows the row on demand: index 7 with six glyphs adds two. A failed add ends the loop, which
    // would otherwise never finish.
    while (static_cast<int32_t>(_imgNums.size()) <= index)
        if (!AddNumImg()) return nullptr;
    return _imgNums[static_cast<size_t>(index)];
}

void IngameText::Show(int64_t number, engine::Vec3 pos) {
    if (_effectType == EType::None) {
        ResourceManager::Instance()->DespawnGbj(_gbj, 0);
        // GetText has already taken this place out of the heap, and a text that was never
        // activated gets no OnDisable to return it.
        if (_poolIndex >= 0 && !_gbj->activeSelf())  // still free: its place goes back
            if (auto* manager = InGameTextManager::Instance()) manager->Freed(_poolKind, _poolIndex);
        return;
    }
    _gbj->SetActive(true);
    const float dx = BattleRandom::Range(-0.05f, 0.05f);
    const float dy = BattleRandom::Range(-0.05f, 0.05f);
    _trans->SetPosition({pos.x + dx, pos.y + dy, pos.z});
    // Clears the last number's glyphs; after five characters, a two-character number would
    // otherwise keep three old ones.
    for (auto* glyph : _gbjNums) glyph->SetActive(false);

    const std::string text = BigIntegerUtils::ConvertToUserAssetString(number, false);
    float cursor = 0, offset = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t k = GlyphOf(text[i]);
        auto* img = GetNumImg(static_cast<int32_t>(i));
        if (!img) break;
        // A glyph index beyond the sprite list gets no sprite and zero width, so the text goes on
        // without it.
        const bool known = static_cast<size_t>(k) < _sprNums.size();
        img->SetSprite(known ? _sprNums[static_cast<size_t>(k)] : nullptr);
        img->SetColor(engine::Color::white());
        img->SetSortingLayerID(SortingLayers::_inGameText);
        _gbjNums[i]->SetActive(true);
        const float w = known ? _fontWidths[static_cast<size_t>(k)] : 0.0f;
        const float h = known ? _fontHeights[static_cast<size_t>(k)] : 0.0f;
        // cursor runs along the row's right edge, and offset collects the shift that pulls the row
        // back over the origin. With spacing 0 and two glyphs 0.4 wide, the centres are 0.2 and
        // 0.6 and offset ends at -0.4, the middle of the row. Later glyphs add half of _spacing
        // before them.
        const float a = i == 0 ? w / 2 : (w + _spacing) / 2;
        cursor += a;
        _transNums[i]->SetLocalPosition({cursor, h / 2, 0});
        offset -= a;
        cursor += w / 2;
    }
    if (_transContainer) _transContainer->SetLocalPosition({offset, _transContainer->localPosition().y, 0});

    switch (_effectType) {
        case EType::Ally:
        case EType::Enemy:
            CoPlay_Spring(1.35f, 1.1f);
            break;
        case EType::Ally_Cri:
        case EType::Enemy_Cri:
            CoPlay_Spring(1.5f, 1.15f);
            break;
        default:
            CoPlay_Linear();
            break;
    }
}

void IngameText::CoPlay_Spring(float scale_1, float scale_2) {
    Motion motion;
    motion.spring = true;
    motion.scale_1 = scale_1;
    motion.scale_2 = scale_2;
    // Read from the transform, so Show has to place the text before it starts a motion.
    motion.startY = _trans->position().y;
    motion.targetY = motion.startY + BattleRandom::Range(0.0f, 0.4f);
    // The rise keeps the tweens' default easing.
    motion.riseEase = static_cast<uint8_t>(tween::Main().DefaultEase());
    // The first step comes in a later pass; until then the text must not appear at the scale it
    // had before.
    _trans->SetLocalScale({0, 0, 0});
    Play(motion);
}

void IngameText::CoPlay_Linear() {
    Motion motion;
    // StepMotion leaves the scale of a settled motion alone, so the 1 written below lasts for the
    // whole drift.
    motion.scaleSettled = true;
    _trans->SetLocalScale({1, 1, 1});
    motion.startY = _trans->position().y;
    motion.targetY = motion.startY + BattleRandom::Range(0.0f, 0.1f);
    motion.riseEase = static_cast<uint8_t>(tween::Main().DefaultEase());
    Play(motion);
}

void IngameText::Play(Motion& motion) {
    // The manager treats an entry without trans as a hole and would never step it.
    motion.trans = _trans;
    // Without a manager nothing plays it: the text stays where it was shown.
    auto* manager = InGameTextManager::Instance();
    if (!manager) return;
    if (_motionOwner.Get() != manager) {  // a handle is good in the manager that gave it only
        if (auto* owner = _motionOwner.Get()) owner->StopMotion(_motionSlot);
        _motionOwner = manager;
        _motionSlot = -1;
    }
    // The slot goes by reference: the first play writes the handle into it, and later plays reuse
    // it.
    manager->PlayMotion(_motionSlot, motion);
}

bool IngameText::StepMotion(Motion& m, float deltaTime) {
    m.time += deltaTime;  // game time: held at time scale 0
    const float length = m.spring ? kSpringTime : kLinearTime;
    // Returns before moving anything, so the text hides from its last stepped position, and one
    // very long frame can end a motion outright.
    if (m.time >= length) return false;
    engine::SceneObject* trans = m.trans;
    engine::Vec3 pos = trans->position();
    pos.y = Lerp(m.startY, m.targetY, tween::Evaluate(static_cast<tween::Ease>(m.riseEase), m.time / length));
    trans->SetPosition(pos);
    if (m.scaleSettled) return true;
    // Stands when no step matches, from 0.9 seconds on. The frame that crosses that point
    // therefore writes exactly 1 before scaleSettled stops further writes.
    float scale = 1;
    float from = 0;
    const float peaks[] = {m.scale_1, 1, m.scale_2, 1};
    for (size_t i = 0; i < std::size(kSpringSteps); ++i) {
        const ScaleStep& step = kSpringSteps[i];
        if (m.time < step.end) {
            // The share of the step already played. A critical hit at 0.6 seconds is in the third
            // step: t = 1 - 0.1 / 0.2 = 0.5, OutQuart gives 0.9375, and the scale between 1 and
            // 1.15 is about 1.14.
            const float t = 1 - (step.end - m.time) / step.length;
            scale = Lerp(from, peaks[i], tween::Evaluate(step.ease, t));
            break;
        }
        from = peaks[i];
    }
    // Past the last step the scale holds at 1: written once, then left alone.
    if (m.time >= std::end(kSpringSteps)[-1].end) m.scaleSettled = true;
    trans->SetLocalScale({scale, scale, scale});
    return true;
}
