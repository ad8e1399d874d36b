#pragma once
// The mine monster's layered HP gauge: its HP is cut into one bar per mine level, each
// bar in its own colour over the colour of the next one down, with the count of bars
// left. The first hit on a monster shows it full and lets it fall to the real HP; later
// hits flash the front bar. It hears hits only while active.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
struct Sprite;
}  // namespace engine
class Character;
class Monster;

class UICom_HUD_HP : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr int32_t kNameText = 99101525;
    static constexpr size_t kSpriteCount = 7;
    static constexpr const char* kSpriteNames[kSpriteCount] = {
        "Maze_Boss_HP_Bar", "Mine_HP_Bar_2", "Mine_HP_Bar_3", "Mine_HP_Bar_4",
        "Mine_HP_Bar_5",    "Mine_HP_Bar_6", "Mine_HP_Bar_7"};
    // The thinnest sliver a bar with any HP left shows.
    static constexpr float kMinFill = 0.002f;

    // Builds the gauge under `parent`, inactive until its mode shows it.
    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos);

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnDamage(const Character* target);
    void Refresh_Hp(int64_t hp);
    void Init();

    int64_t pHp() const { return _hp; }
    int64_t pHpMax() const { return _hpMax; }
    double pHpFloat() const { return _hpFloat; }
    int64_t pHpMaxOfOneLife() const { return _hpMaxOfOneLife; }

    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Slider> _sliderRemainHp_1;
    engine::Ref<engine::Image> _imgRemainHp_1;
    engine::Ref<engine::Slider> _sliderRemainHp_2;
    engine::Ref<engine::Image> _imgRemainHp_2;
    engine::Ref<engine::Text> _textHpGaugeCount;
    std::vector<std::shared_ptr<const engine::Sprite>> _hpSprites;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The mine level being fought and the HP of one of its bars; both at least 1, so a
    // level of 0 or a maximum below the level still draws.
    int32_t Level() const;
    void SetUp(int64_t hpMax);
    void SetName();
    void SetFallSpeed();
    engine::Image* Front() const { return _imgRemainHp_2.Get(); }

    engine::Ref<Monster> _mine;  // only read
    int64_t _hp = 0;
    int64_t _hpMax = 0;
    double _hpFloat = 0;
    int64_t _hpMaxOfOneLife = 1;
    double _hpFallSpeed = 0;
    std::string _sb;
};
