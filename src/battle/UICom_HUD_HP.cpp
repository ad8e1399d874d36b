/*
 * Draws the mine monster's HP as a stack of equal bars, of which the front slider shows the
 * current one and the back slider the one beneath. Each OnDamage event stores the true HP in _hp
 * at once, while Update lets the shown value _hpFloat fall towards it and redraws through
 * Refresh_Hp. Init fills the gauge from the first monster; a hit on a different mine monster
 * switches the gauge to that one. SetUp has to run before any drawing or fall speed, as both
 * depend on the size of one bar.
 */
#include "battle/UICom_HUD_HP.h"

#include <algorithm>

#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/mine/MineData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Each second the shown HP closes at least this share of the gap, and of one bar.
constexpr double kFallRate = 1.3;
constexpr engine::Color kFlash = {0.5f, 0.5f, 0.5f, 1};
constexpr float kFlashSeconds = 0.2f;

engine::Slider* Bar(SceneObject* parent, const char* name, Vec2 size) {
    return tp::FillBar(tp::Rect(parent, name, size)->gameObject(), {1, 1, 1, 1});
}

void SetFill(const engine::Ref<engine::Slider>& slider, float value) {
    if (slider) slider->SetValue(value);
}

}  // namespace

SceneObject* UICom_HUD_HP::AddTo(SceneObject* parent, const std::string& name, Vec2 pos) {
    auto* gauge = tp::Picture(parent, name, {0, 0, 0, 0.6f}, {520, 64}, pos);
    gauge->SetRaycastTarget(false);
    SceneObject* root = gauge->gameObject();
    tp::Label(root, "Name", {300, 30}, {-100, 44}, 24, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    // Back is created before Front, so that the front bar covers it and the next bar shows only
    // where the front one has emptied.
    Bar(root, "Back", {500, 44});
    Bar(root, "Front", {500, 44});
    tp::Label(root, "Count", {100, 40}, {200, 0}, 26)->SetRaycastTarget(false);
    root->AddComponent<UICom_HUD_HP>();
    // Left inactive: damage events are listened to only between OnEnable and OnDisable, so the
    // gauge has to be activated first.
    root->SetActive(false);
    return root;
}

void UICom_HUD_HP::Awake() {
    SceneObject* root = gameObject();
    _name = tp::FindComponent<engine::Text>(root, "Name");
    _sliderRemainHp_1 = tp::FindComponent<engine::Slider>(root, "Back");
    _imgRemainHp_1 = tp::FindComponent<engine::Image>(root, "Back/Fill");
    _sliderRemainHp_2 = tp::FindComponent<engine::Slider>(root, "Front");
    _imgRemainHp_2 = tp::FindComponent<engine::Image>(root, "Front/Fill");
    _textHpGaugeCount = tp::FindComponent<engine::Text>(root, "Count");
    _hpSprites.clear();
    ResourceManager* resources = ResourceManager::Instance();
    // A slot is pushed even without a resource manager, keeping the list's positions in line with
    // kSpriteNames.
    for (const char* sprite : kSpriteNames)
        _hpSprites.push_back(resources ? resources->GetSprite_UI(sprite) : nullptr);
}

void UICom_HUD_HP::OnEnable() {
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnDamage);
}

void UICom_HUD_HP::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_HUD_HP::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_HUD_HP::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (const auto* damage = msg.As<ObserverSystem::Msg::OnDamage>()) OnDamage(damage->_target);
}

int32_t UICom_HUD_HP::Level() const {
    const auto* level = GameData::Instance().pMineData().pPlayLevel();
    // Without a current level this is 0, which the name shows as "Lv.0" and SetUp treats as a
    // single bar.
    return level ? level->_key : 0;
}

void UICom_HUD_HP::SetUp(int64_t hpMax) {
    _hpMax = hpMax;
    // A level below 1 would divide by zero: the whole HP is then one bar. A maximum below
    // the level leaves bars of 1 HP rather than of none.
    const int32_t bars = std::max(Level(), 1);
    // The level is the number of bars: 1000 HP at level 10 makes bars of 100, and 5 HP at level 10
    // makes bars of 1.
    _hpMaxOfOneLife = std::max<int64_t>(_hpMax / bars, 1);
}

void UICom_HUD_HP::SetName() {
    if (!_name) return;
    _sb = "Lv." + std::to_string(Level()) + " " + TableManager::GetString(kNameText);
    _name->SetText(_sb);
}

void UICom_HUD_HP::SetFallSpeed() {
    const double gap = (_hpFloat - static_cast<double>(_hp)) * kFallRate;
    // The speed is set once per hit and stays constant during the fall. With bars of 100, a drop
    // from 1000 to 400 runs at 780 a second and takes about 0.77 s; a drop of 10 would get 13, so
    // the floor of 130 applies and it ends in under 0.1 s.
    _hpFallSpeed = std::max(gap, static_cast<double>(_hpMaxOfOneLife) * kFallRate);
}

void UICom_HUD_HP::OnDamage(const Character* target) {
    const auto* monster = dynamic_cast<const Monster*>(target);
    // Hits on other characters are ignored; the cast also turns a null target into null.
    if (!monster || !monster->pIsMine()) return;
    const Status* status = monster->pStatus();
    if (!status) return;
    engine::Image* front = Front();
    // A monster not shown yet resets the gauge. The shown value starts at the maximum rather than
    // the current HP, so the first hit is still seen falling: with 950 of 1000 left, it draws 1000
    // and Update brings it down to 950.
    if (monster != _mine.Get()) {
        SetName();
        _mine = const_cast<Monster*>(monster);  // a Ref holds a mutable target; never written
        if (front) tween::Kill(front);
        _hp = status->_hp;
        SetUp(status->pHpMax_Cal());
        _hpFloat = static_cast<double>(_hpMax);
        SetFallSpeed();
        Refresh_Hp(_hpMax);
        return;
    }
    _hp = status->_hp;
    SetFallSpeed();
    if (!front) return;
    // The running flash is ended before the colour is set; otherwise it would go on overwriting
    // the new one.
    tween::Kill(front);
    front->SetColor(kFlash);
    tween::ColorTo(front, engine::Color::white(), kFlashSeconds);
}

void UICom_HUD_HP::Update() {
    if (_hpFloat <= static_cast<double>(_hp)) return;
    // Clamped to the true HP, so a long frame cannot carry the bar past it and the last redraw
    // lands on the exact value.
    _hpFloat = std::max(_hpFloat - _hpFallSpeed * engine::Time::deltaTime(), static_cast<double>(_hp));
    Refresh_Hp(static_cast<int64_t>(_hpFloat));
}

void UICom_HUD_HP::Refresh_Hp(int64_t hp) {
    const int64_t life = _hpMaxOfOneLife;  // at least 1
    auto sprite = [this](size_t i) { return i < _hpSprites.size() ? _hpSprites[i] : nullptr; };
    engine::Image* front = Front();
    if (hp > life) {
        // Subtracting 1 makes an exact multiple count as a full bar rather than an empty one above
        // it. With bars of 100, HP 300 gives index 2, a full front and "X3"; HP 301 gives index 3,
        // a sliver and "X4". The modulo reuses the sprites when there are more bars than pictures.
        const auto i = static_cast<size_t>(((hp - 1) / life) % static_cast<int64_t>(kSpriteCount));
        if (front) front->SetSprite(sprite(i));
        // The bar beneath takes the previous sprite, wrapping from the first to the last so that
        // it matches what the front shows once this bar is used up.
        if (_imgRemainHp_1) _imgRemainHp_1->SetSprite(sprite(i == 0 ? kSpriteCount - 1 : i - 1));
        SetFill(_sliderRemainHp_1, 1);
        const int64_t within = (hp - 1) % life + 1;
        const float part = static_cast<float>(static_cast<double>(within) / static_cast<double>(life));
        // Whatever is left of a bar shows at least kMinFill, so a nearly spent bar does not look
        // empty.
        SetFill(_sliderRemainHp_2, within >= life ? 1.0f : std::max(part, kMinFill));
        _sb = "X" + std::to_string((hp - 1) / life + 1);
    } else {
        // On the last bar nothing lies beneath, so the back is emptied and the count cleared. Only
        // HP of 0 or less draws an empty front.
        if (front) front->SetSprite(sprite(0));
        const float part = static_cast<float>(static_cast<double>(hp) / static_cast<double>(life));
        SetFill(_sliderRemainHp_2, hp <= 0 ? 0.0f : std::max(part, kMinFill));
        SetFill(_sliderRemainHp_1, 0);
        _sb.clear();
    }
    // Update redraws every frame during a fall, but the count changes only from bar to bar, so
    // equal text is not set again.
    if (_textHpGaugeCount && _textHpGaugeCount->text() != _sb) _textHpGaugeCount->SetText(_sb);
}

void UICom_HUD_HP::Init() {
    MonsterManager* monsters = MonsterManager::Instance();
    // With no monster, or none with a status, the gauge keeps what it showed.
    if (!monsters || monsters->pMonsters().empty()) return;
    Monster* first = monsters->pMonsters().front();
    const Status* status = first ? first->pStatus() : nullptr;
    if (!status) return;
    _mine = first;
    _hp = status->_hp;
    SetUp(status->pHpMax_Cal());
    // Starts at the current HP, unlike the switch in OnDamage, so opening the gauge plays no fall.
    // Since _mine is set too, the next hit on this monster falls from here.
    _hpFloat = static_cast<double>(_hp);
    SetName();
    Refresh_Hp(_hp);
}
