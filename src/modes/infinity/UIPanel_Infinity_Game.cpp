/*
 * Builds and drives what the player sees during an infinity run: the opening banner, two rows of
 * hero slots, the top bar with the boss's health, the bonus choice, the stage-clear notice and the
 * result. Template functions lay out named children and are registered under a panel type; Awake
 * then finds those children by path, so the names must agree on both sides. State is read from the
 * hero, monster and infinity data, and the player's choices leave as ObserverSystem broadcasts.
 * The stage-enter event drops a held skill press and makes the HUD look for a boss. The banner
 * needs Init before Show.
 */
#include "modes/infinity/UIPanel_Infinity_Game.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/Hero.h"
#include "battle/HeroArt.h"
#include "battle/HeroManager.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/infinity/InfinityData.h"
#include "modes/infinity/UICom_Infinity_HUD_WeaponRank.h"
#include "pvp/OtherPlayerInfo.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Event.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace tp = template_parts;
namespace tween = engine::tween;
using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using EType = ObserverSystem::EType;
using Table_Enums::EJobType;
using Table_Enums::EWeaponType;
namespace M = ObserverSystem::Msg;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClearWhite{1, 1, 1, 0};
constexpr Color kEgoBox{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
constexpr Color kHitFlash{0.7f, 0.7f, 0.7f, 1};
constexpr Color kBossHit{0.5f, 0.5f, 0.5f, 1};
// Slots are 108 wide and stand 115 apart, which leaves a gap of 7 between neighbours.
constexpr Vec2 kSlotSize{108, 108};
constexpr float kSlotStep = 115;
constexpr float kOwnRowY = 72;
constexpr float kPartnerRowY = 196;

// A format that fails yields an empty string, so callers can pass the result straight to SetText.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

// Writes only when the text differs, so callers may repeat the same value freely. An empty
// reference is skipped, which lets a panel run with a child missing from its template.
void SetText(const Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get(); t && t->text() != value) t->SetText(value);
}

// Compares with the object's own flag first, so asking for the state it already has causes no
// second activation.
void SetActive(const Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get(); p && p->activeSelf() != active) p->SetActive(active);
}

void SetFill(const Ref<engine::Image>& image, float amount) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(amount);
}

void SetColor(const Ref<engine::Image>& image, Color color) {
    if (engine::Image* i = image.Get()) i->SetColor(color);
}

void SetSprite(const Ref<engine::Image>& image, std::shared_ptr<const engine::Sprite> sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(std::move(sprite));
}

void PlaySfx(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

float Approach(float shown, float target, float step) {
    if (shown < target) return std::min(shown + step, target);
    if (shown > target) return std::max(shown - step, target);
    return shown;
}

// Pops a panel body in from nothing. The running tween is killed before the scale is reset, or a
// reopened panel would have two tweens writing the same scale.
void ScaleIn(const Ref<engine::RectTransform>& rt, float delay) {
    engine::RectTransform* body = rt.Get();
    if (!body) return;
    tween::Kill(body->gameObject());
    body->gameObject()->SetLocalScale({0, 0, 1});
    tween::Scale(body->gameObject(), 1.0f, 0.5f)
        .SetDelay(delay)
        .SetEase(tween::Ease::OutBack)
        .SetUpdate(true);
}

// A picture that lets touches through. Slots and bonus buttons take presses on their root object,
// so the decoration laid over it must not catch them first.
engine::Image* Part(SceneObject* parent, const std::string& name, Color color, Vec2 size, Vec2 pos = {}) {
    auto* image = tp::Picture(parent, name, color, size, pos);
    image->SetRaycastTarget(false);
    return image;
}

// A picture whose visible share is set later through SetFill: a radial sweep for the cooldown, a
// horizontal one for the HP and MP bars.
engine::Image* Filled(SceneObject* parent, const std::string& name, Color color, Vec2 size, Vec2 pos,
                      engine::FillMethod method) {
    auto* image = Part(parent, name, color, size, pos);
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(method);
    return image;
}

// The text counterpart of Part: a label that leaves touches to whatever lies beneath it.
engine::Text* Caption(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos, int32_t fontSize) {
    auto* text = tp::Label(parent, name, size, pos, fontSize);
    text->SetRaycastTarget(false);
    return text;
}

// The 26 by 26 size matches the JobIcon picture in SlotTemplate.
std::shared_ptr<const engine::Sprite> Badge(std::string name) {
    return std::make_shared<const engine::Sprite>(
        engine::Sprite{std::move(name), "InfinityFormation", {26, 26}, {0.9f, 0.9f, 0.9f, 1}});
}

// --- templates

void BeginTemplate(SceneObject& root) {
    // A notice over the fight's first seconds: it takes no touches.
    auto* back = tp::Picture(&root, "Wrapper", {0.1f, 0.1f, 0.14f, 0.92f}, {640, 120}, {0, 240});
    back->SetRaycastTarget(false);
    tp::Label(back->gameObject(), "TextMsg", {600, 90}, {}, 30)->SetRaycastTarget(false);
    root.AddComponent<UIPanel_Infinity_Game_Begin>();
}

// Indexes 0 to 5 form the player's row and 6 and up the partner's row above it. The column is
// index % 6, centred on 0: index 0 lands at x = -287.5, index 5 at 287.5, and index 7 at -172.5 in
// the upper row. The child names are the paths that the slot's Awake looks up.
void SlotTemplate(SceneObject* root, int32_t index) {
    const bool partner = index >= 6;
    const float x = (static_cast<float>(index % 6) - 2.5f) * kSlotStep;
    // The transparent root takes the slot's presses.
    auto* o = tp::Picture(root, "Slot_" + std::to_string(index), {1, 1, 1, 0}, kSlotSize,
                          {x, partner ? kPartnerRowY : kOwnRowY})
                  ->gameObject();
    Part(o, "UnEquip", {0.2f, 0.2f, 0.25f, 0.8f}, {104, 104});
    auto* equip = tp::Rect(o, "Equip", kSlotSize)->gameObject();
    Part(equip, "IconBack_1", {0.2f, 0.22f, 0.28f, 1}, {104, 104});
    // Lies over IconBack_1 and is swept open as the skill recharges, so the ready part covers the
    // darkened box beneath. Icon_2 does the same over Icon_1.
    Filled(equip, "IconBack_2", {0.2f, 0.22f, 0.28f, 1}, {104, 104}, {}, engine::FillMethod::Radial360);
    Part(equip, "IconBack_3", {1, 1, 1, 0}, {104, 104});
    Part(equip, "Icon_1", {1, 1, 1, 1}, {90, 90});
    Filled(equip, "Icon_2", {1, 1, 1, 1}, {90, 90}, {}, engine::FillMethod::Radial360);
    Part(equip, "Icon_4", {1, 1, 1, 0}, {90, 90});
    Part(equip, "JobIcon", {1, 1, 1, 1}, {26, 26}, {-38, 38});
    Part(equip, "IndexBack", {0.08f, 0.08f, 0.1f, 1}, {26, 26}, {-38, 10});
    // Both rows are numbered from 1, so slot 0 and slot 6 both show "1".
    Caption(equip, "Index", {26, 26}, {-38, 10}, 22)->SetText(std::to_string(index % 6 + 1));
    // Shares its place with ReinforceSuper below; the slot's Init switches on at most one of the
    // two.
    auto* normal = Part(equip, "ReinforceNormal", {0.3f, 0.5f, 0.9f, 1}, {32, 24}, {-34, -20})->gameObject();
    Caption(normal, "Num", {32, 24}, {}, 18);
    auto* super = Part(equip, "ReinforceSuper", {0.9f, 0.4f, 0.2f, 1}, {32, 24}, {-34, -20})->gameObject();
    Caption(super, "Num", {32, 24}, {}, 18);
    Part(equip, "SoulBack", {0.08f, 0.08f, 0.1f, 0.9f}, {50, 22}, {30, 14});
    Caption(equip, "LevelSoul", {50, 22}, {30, 14}, 18);
    Part(equip, "HpBack", {0.1f, 0.1f, 0.1f, 1}, {100, 8}, {0, -46});
    Filled(equip, "Hp", {0.9f, 0.25f, 0.25f, 1}, {100, 8}, {0, -46}, engine::FillMethod::Horizontal)
        ->SetSprite(tp::LoadSprite({"Atlas/InGame", "HeroInfo_Hp"}));
    Part(equip, "MpBack", {0.1f, 0.1f, 0.1f, 1}, {100, 6}, {0, -54});
    Filled(equip, "Mp", {0.3f, 0.5f, 1, 1}, {100, 6}, {0, -54}, engine::FillMethod::Horizontal)
        ->SetSprite(tp::LoadSprite({"Atlas/InGame", "HeroInfo_Mp"}));
    // The slot's Awake fetches this component from its own object to hook up the presses, so the
    // two belong on the same root.
    o->AddComponent<UICom_Event>();
    auto* slot = o->AddComponent<UICom_Infinity_Game_Formation_Slot>();
    // The order matters: the slot's Init picks a badge by the job's distance from Squire, so this
    // list has to follow the order of EJobType.
    for (const char* job : {"Job_Squire", "Job_Knight", "Job_Wizard", "Job_Cleric", "Job_Tank"})
        slot->_sprJobs.push_back(Badge(job));
}

// The slots become direct children named Slot_0, Slot_1 and so on, the names by which the
// formation's Awake collects them.
void FormationTemplate(SceneObject& root) {
    for (int32_t i = 0; i < UIPanel_Infinity_Game_Formation::kSlots; ++i) SlotTemplate(&root, i);
    root.AddComponent<UIPanel_Infinity_Game_Formation>();
}

void HudTemplate(SceneObject& root) {
    SceneObject* top =
        tp::Picture(&root, "Top", {0.06f, 0.06f, 0.09f, 0.85f}, {720, 170}, {0, 555})->gameObject();
    tp::Label(top, "TextStage", {300, 40}, {0, 55}, 32);
    tp::Label(top, "TextName_Me", {340, 30}, {-175, 15}, 18);
    tp::Label(top, "TextName_Partner", {340, 30}, {175, 15}, 18);
    tp::Label(top, "TextTeamAttPower", {440, 30}, {0, -20}, 20);
    tp::SetButtonText(tp::TextButton(top, "BtnOption", {-310, 55}, {80, 56}), "=");
    tp::SetButtonText(tp::TextButton(top, "BtnExit", {310, 55}, {80, 56}), "X");
    // Stands exactly where BtnExit stands, as a plain picture with no click bound. ActiveBtnExit
    // swaps the two.
    SceneObject* off =
        Part(top, "BtnExit_Deactived", {0.3f, 0.3f, 0.3f, 1}, {80, 56}, {310, 55})->gameObject();
    Caption(off, "Text", {80, 56}, {}, 24)->SetText("X");

    SceneObject* boss = tp::Rect(&root, "Boss", {440, 60}, {0, 430})->gameObject();
    boss->AddComponent<engine::CanvasGroup>();
    tp::Picture(boss, "Back", {0.08f, 0.08f, 0.1f, 0.85f}, {440, 60})->SetRaycastTarget(false);
    // The boss bar's Awake looks for a child named "Fill" under this slider to colour it on a hit.
    tp::FillBar(tp::Rect(boss, "Slider", {400, 18}, {0, 12})->gameObject(), {0.85f, 0.2f, 0.2f, 1});
    tp::Label(boss, "Text", {420, 26}, {0, -14}, 18);
    boss->AddComponent<UICom_Infinity_Game_HUD_Boss>();

    constexpr float kScale = 0.6f;
    // Below the hero slots, where the merge board stands outside the run.
    SceneObject* rank = tp::Rect(&root, "WeaponRank", {340, 68 * 12}, {-180, -340})->gameObject();
    // The list is laid out at full size, 340 by 816, and shrunk as a whole, so it takes up about
    // 204 by 490 on screen.
    rank->SetLocalScale({kScale, kScale, 1});
    tp::Rect(rank, "Slots", {340, 68 * 12});
    rank->AddComponent<UICom_Infinity_HUD_WeaponRank>();
    root.AddComponent<UIPanel_Infinity_Game_HUD>();
}

void BonusTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {10, 10})->rectTransform());
    SceneObject* body = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {620, 420})->gameObject();
    const char* names[] = {"Hp", "Mp", "Stone"};
    // The buttons sit at x = -195, 0 and 195; at 180 wide they leave gaps of 15. Child names are
    // put together from the same word, giving paths such as "Container/BtnHp/ImgHp" that Awake
    // spells out in full.
    for (int i = 0; i < 3; ++i) {
        auto* button = tp::AddButton(tp::Picture(body, std::string("Btn") + names[i], {0.22f, 0.24f, 0.3f, 1},
                                                 {180, 300}, {static_cast<float>(i - 1) * 195.0f, 0}))
                           ->gameObject();
        Part(button, std::string("Img") + names[i], {1, 1, 1, 1}, {96, 96}, {0, 50});
        Caption(button, std::string("Text") + names[i], {170, 40}, {0, -70}, 24);
    }
    root.AddComponent<UIPanel_Infinity_Game_Bonus>();
}

void StageClearTemplate(SceneObject& root) {
    SceneObject* anim =
        tp::Picture(&root, "Anim", {0.08f, 0.08f, 0.12f, 0.85f}, {560, 150}, {0, 250})->gameObject();
    tp::Label(anim, "TextStage", {520, 60}, {0, 30}, 40);
    tp::Label(anim, "TextClearTime", {520, 40}, {0, -35}, 24);
    root.AddComponent<UIPanel_Infinity_Game_StageClear>();
}

void ResultTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {10, 10})->rectTransform());
    SceneObject* body = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {560, 520})->gameObject();
    float y = 180;
    // Four lines, 70 apart, at y = 180, 110, 40 and -30, which leaves room for the close button at
    // -190. Another line has to fit between them.
    for (const char* line : {"TextStageBest", "TextStagePlay", "TextInfinityStone", "TextInfinityMarble"}) {
        tp::Label(body, line, {480, 44}, {0, y}, 28);
        y -= 70;
    }
    tp::SetButtonText(tp::TextButton(body, "BtnClose", {0, -190}, {200, 70}), captions::kOk);
    root.AddComponent<UIPanel_Infinity_Game_Result>();
}

// The comma expression runs the registrations one after another while the program's globals are
// initialized; the bool exists just to trigger them. The language does not fix the order of such
// initialization across source files, so the calls here must not lean on another file's globals
// being built already.
const bool kRegistered =
    (engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity_Begin),
                                         BeginTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity_Game_Formation),
                                         FormationTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity_Game_HUD),
                                         HudTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity_Game_Bonus),
                                         BonusTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity_Game_StageClear),
                                         StageClearTemplate),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Infinity_Game_Result),
                                         ResultTemplate),
     true);

}  // namespace

// --- start banner

void UIPanel_Infinity_Game_Begin::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_Begin;
    _wrapper = gameObject()->Find("Wrapper");
    _text_msg = tp::FindComponent<engine::Text>(gameObject(), "Wrapper/TextMsg");
    // Starts flat, with no height, so nothing is visible until Show unfolds it.
    if (SceneObject* wrapper = _wrapper.Get()) wrapper->SetLocalScale({1, 0, 1});
}

void UIPanel_Infinity_Game_Begin::Init(const std::string& player_name, int32_t player_level) {
    const std::string level = player_level < 1 ? std::string("??") : std::to_string(player_level);
    const std::string name = player_name.empty() ? std::string("???") : player_name;
    auto text = engine::text::Format("[Lv.{0}] {1}", level, TableManager::GetString(kTextWith, name));
    SetText(_text_msg, text ? *text : std::string("[Lv.??] ???"));
}

std::string UIPanel_Infinity_Game_Begin::pText() const {
    const engine::Text* text = _text_msg.Get();
    return text ? text->text() : std::string();
}

// Refuses to open while no text has been set, which is why Init has to come first. Once open, the
// banner unfolds, holds, folds up and hides itself with no outside call.
bool UIPanel_Infinity_Game_Begin::Show() {
    if (pText().empty()) return false;
    const bool shown = UIPanel_Base::Show();
    SceneObject* wrapper = _wrapper.Get();
    if (!wrapper) return shown;
    // A sequence left from an earlier Show would go on to its callback and hide the banner in the
    // middle of the new run.
    _sequence.Kill();
    wrapper->SetLocalScale({1, 0, 1});
    // The callback runs after the tweens, when the panel may be gone, so it holds a reference that
    // can be tested rather than a bare this.
    Ref<UIPanel_Infinity_Game_Begin> self = this;
    _sequence = tween::NewSequence();
    _sequence.Append(tween::Scale(wrapper, {1, 1, 1}, kOpenSeconds).SetEase(tween::Ease::OutQuad))
        .AppendInterval(kHoldSeconds)
        .Append(tween::Scale(wrapper, {1, 0, 1}, kCloseSeconds).SetEase(tween::Ease::InQuad))
        .AppendCallback([self] {
            if (UIPanel_Infinity_Game_Begin* panel = self.Get()) panel->Hide(false);
        })
        .SetUpdate(true);
    return shown;
}

// --- formation slot

const Color UICom_Infinity_Game_Formation_Slot::_indexColor_Squire{0.93333334f, 0.9647059f, 0.38039216f, 1};
const Color UICom_Infinity_Game_Formation_Slot::_indexColor_Knight{1, 0.4f, 0.38039216f, 1};
const Color UICom_Infinity_Game_Formation_Slot::_indexColor_Wizard{0.3647059f, 0.8666667f, 1, 1};
const Color UICom_Infinity_Game_Formation_Slot::_indexColor_Cleric{0.56078434f, 1, 0.6509804f, 1};
const Color UICom_Infinity_Game_Formation_Slot::_indexColor_Tank{0.6862745f, 0.38039216f, 0.8745098f, 1};

void UICom_Infinity_Game_Formation_Slot::Awake() {
    SceneObject* root = gameObject();
    auto image = [root](const char* path) { return tp::FindComponent<engine::Image>(root, path); };
    auto text = [root](const char* path) { return tp::FindComponent<engine::Text>(root, path); };
    _unEquip = root->Find("UnEquip");
    _equip = root->Find("Equip");
    _equip_jobIcon = image("Equip/JobIcon");
    _equip_iconBack_1 = image("Equip/IconBack_1");
    _equip_iconBack_2 = image("Equip/IconBack_2");
    _equip_iconBack_3 = image("Equip/IconBack_3");
    _equip_icon_1 = image("Equip/Icon_1");
    _equip_icon_2 = image("Equip/Icon_2");
    _equip_icon_4 = image("Equip/Icon_4");
    _equip_index = text("Equip/Index");
    _equip_imgHp = image("Equip/Hp");
    _equip_imgMp = image("Equip/Mp");
    _equip_reinforce_normal = root->Find("Equip/ReinforceNormal");
    _equip_reinforce_normal_num = text("Equip/ReinforceNormal/Num");
    _equip_reinforce_super = root->Find("Equip/ReinforceSuper");
    _equip_reinforce_super_num = text("Equip/ReinforceSuper/Num");
    _equip_level_soul = text("Equip/LevelSoul");
    // Without a UIManager the press handlers are not hooked up: following a held finger depends on
    // its Raycast.
    if (!UIManager::Instance()) return;
    // These two layers start fully transparent; Init gives them sprites but leaves their colour
    // alone.
    SetColor(_equip_iconBack_3, kClearWhite);
    SetColor(_equip_icon_4, kClearWhite);
    if (auto* events = root->GetComponent<UICom_Event>()) {
        Ref<UICom_Infinity_Game_Formation_Slot> self = this;
        // The handlers reach the slot through a reference that is tested on each call, so an event
        // arriving after the slot is destroyed does nothing.
        events->onPointerDown = [self](SceneObject*, engine::PointerEventData& e) {
            if (auto* slot = self.Get()) slot->PointerDown(e.pointerId);
        };
        events->onPointerUp = [self](SceneObject*, engine::PointerEventData& e) {
            if (auto* slot = self.Get()) slot->PointerUp(e.pointerId);
        };
    }
}

// Covers a slot destroyed without Release, so that no event is sent to a dead listener.
void UICom_Infinity_Game_Formation_Slot::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// Finds the slot under the pointer, or null. It checks just the objects that were hit, not their
// parents; that is enough because a slot's inner pictures take no touches and the transparent root
// is what gets hit.
UICom_Infinity_Game_Formation_Slot* UICom_Infinity_Game_Formation_Slot::Raycast() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    for (const engine::RaycastResult& hit : ui->Raycast())
        if (hit.gameObject)
            if (auto* slot = hit.gameObject->GetComponent<UICom_Infinity_Game_Formation_Slot>()) return slot;
    return nullptr;
}

// Binds the slot to a hero, or empties it for null. A new binding also drops a held press, so a
// touch begun on the previous hero cannot cast for the new one. Release undoes the binding and the
// event registration.
void UICom_Infinity_Game_Formation_Slot::Init(Hero* hero) {
    ObserverSystem::Handler::RegListner(this, EType::OnInfinityStageEnter);
    _hero = hero;
    _btnSkillDown = false;
    if (!hero) {
        _weapon.reset();
        SetActive(_unEquip, true);
        SetActive(_equip, false);
        return;
    }
    _weapon = hero->pWeapon();
    SetActive(_unEquip, false);
    SetActive(_equip, true);
    if (!_weapon) return;
    const EJobType job = _weapon->GetJobType();
    // Same order as the badges in _sprJobs: Squire, Knight, Wizard, Cleric, Tank. One index serves
    // both.
    const Color colors[] = {_indexColor_Squire, _indexColor_Knight, _indexColor_Wizard, _indexColor_Cleric,
                            _indexColor_Tank};
    // The range test keeps the subtraction from giving an index outside the colours; the badge
    // list can have a different length and is checked on its own.
    if (job >= EJobType::Squire && job <= EJobType::Tank) {
        const auto i = static_cast<size_t>(job) - static_cast<size_t>(EJobType::Squire);
        if (i < _sprJobs.size()) SetSprite(_equip_jobIcon, _sprJobs[i]);
        if (engine::Text* t = _equip_index.Get()) t->SetColor(colors[i]);
    }
    if (ResourceManager* resources = ResourceManager::Instance()) {
        const bool honor = _weapon->GetIsHonor();
        const EWeaponType type = _weapon->GetWeaponType();
        auto box = resources->GetSprite_WeaponBox(honor, type, job);
        SetSprite(_equip_iconBack_1, box);
        SetSprite(_equip_iconBack_2, resources->GetSprite_FormationWeaponBox(honor, type, job));
        SetSprite(_equip_iconBack_3, box);
        auto picture = resources->GetSprite_Weapon_XL(_weapon->GetKey());
        SetSprite(_equip_icon_1, picture);
        SetSprite(_equip_icon_2, picture);
        SetSprite(_equip_icon_4, picture);
    }
    // The shown values start at the hero's present ones, so a newly bound slot does not slide its
    // bars or flash for a change that happened before.
    if (const Status* status = hero->pStatus()) {
        _hp = status->_hp;
        _hpPercent = status->pHpPercent();
        _mpPercent = status->pMpPercent();
    }
    SetFill(_equip_imgHp, _hpPercent);
    SetFill(_equip_imgMp, _mpPercent);
    for (const Ref<engine::Image>* bar : {&_equip_imgHp, &_equip_imgMp})
        if (engine::Image* image = bar->Get()) {
            // A hit flash may still be running from the hero shown before. It has to be stopped
            // before the colour is set, or it would tint the bar again on its next step.
            tween::Kill(image);
            image->SetColor(kWhite);
        }
    // A normal weapon has no reinforcement or soul badge and shows its number in the Squire
    // colour, overriding the job colour set above.
    if (_weapon->GetWeaponType() == EWeaponType::Normal) {
        SetColor(_equip_iconBack_1, kWhite);
        SetFill(_equip_iconBack_2, 0);
        SetFill(_equip_icon_2, 1);
        if (engine::Text* t = _equip_index.Get()) t->SetColor(_indexColor_Squire);
        SetActive(_equip_reinforce_normal, false);
        SetActive(_equip_reinforce_super, false);
        SetText(_equip_level_soul, "");
    } else {
        // The darkened box is the background against which the sweep of IconBack_2 shows how far
        // the skill has recharged.
        SetColor(_equip_iconBack_1, kEgoBox);
        const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(_weapon.get());
        // A weapon that is not an ego weapon counts as reinforcement 0, which hides both badges.
        const int32_t r = ego ? ego->GetReinforce() : 0;
        // Reinforcement runs through two badges of ten steps. 7 shows "7" and 10 shows "M" on the
        // normal badge; 13 shows "3" and 20 or more shows "M" on the super badge; 0 shows neither.
        SetActive(_equip_reinforce_super, r > 10);
        SetActive(_equip_reinforce_normal, r >= 1 && r <= 10);
        if (r > 10)
            SetText(_equip_reinforce_super_num, r < 20 ? std::to_string(r - 10) : std::string("M"));
        else if (r >= 1)
            SetText(_equip_reinforce_normal_num, r < 10 ? std::to_string(r) : std::string("M"));
        const int32_t soul = ego ? ego->GetLevelSoul() : 0;
        SetText(_equip_level_soul, soul != 0 ? "+" + std::to_string(soul) : std::string());
    }
    _btnSkillDown = false;
}

// Called when the formation hides. The range effect belongs to the hero, so it must be switched
// off while the hero reference still stands; after the reset nothing here could reach it.
void UICom_Infinity_Game_Formation_Slot::Release() {
    ObserverSystem::Handler::RemoveListner(this);
    if (_btnSkillDown)
        if (Hero* hero = _hero.Get()) hero->HideActiveRangeEffect();
    _btnSkillDown = false;
    _hero.Reset();
    _weapon.reset();
}

// Tells whether the slot's hero can cast by touch: it must exist, be spawned and hold a weapon,
// and its job must not be Squire. The cooldown is a separate test in PointerDown.
bool UICom_Infinity_Game_Formation_Slot::IsCastable(const Hero* hero) const {
    return hero && hero->pIsSpawned() && hero->pWeapon() && hero->pWeapon()->GetJobType() != EJobType::Squire;
}

// Starts a cast by touch; the skill itself fires on release. Just pointer 0 counts, so a second
// finger can neither start nor finish a cast. The press is refused while the skill is recharging.
void UICom_Infinity_Game_Formation_Slot::PointerDown(int32_t pointerId) {
    if (pointerId != 0) return;
    Hero* hero = _hero.Get();
    if (!IsCastable(hero) || !hero->pActiveSkillInfo() || hero->pActiveRemainTime() > 0) return;
    _btnSkillDown = true;
    // The range is drawn for skills aimed at enemies. The places that hide it do not repeat this
    // test.
    if (hero->pActiveSkillInfo()->_target == Table_Enums::ETarget_Type::Enys) hero->ShowActiveRangeEffect();
    // Ends the watcher of an earlier press, so that one routine at a time follows the finger.
    StopAllRoutines();
    StartRoutine(CoPointerDown(), {.name = "UICom_Infinity_Game_Formation_Slot.CoPointerDown"});
}

// Watches the finger once a frame for as long as the press stands. It ends quietly when PointerUp,
// OnEvent, Init or Release clears _btnSkillDown, and cancels the press itself when the finger
// leaves this slot, even for a neighbouring one.
engine::Routine UICom_Infinity_Game_Formation_Slot::CoPointerDown() {
    while (_btnSkillDown) {
        if (Raycast() != this) {
            // Slid off the slot: the press is given up.
            _btnSkillDown = false;
            if (Hero* hero = _hero.Get()) hero->HideActiveRangeEffect();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// Casts if the press still stands. Sliding off or entering a new stage has cleared the flag by
// then, so lifting the finger afterwards does nothing.
void UICom_Infinity_Game_Formation_Slot::PointerUp(int32_t pointerId) {
    if (pointerId != 0 || !_btnSkillDown) return;
    Hero* hero = _hero.Get();
    if (!IsCastable(hero)) return;
    // Cleared before the skill runs, so the watching routine ends and whatever the cast sets off
    // finds no press pending.
    _btnSkillDown = false;
    hero->DoSkill(true);
    hero->HideActiveRangeEffect();
}

// A new stage cancels a held press without casting, so a touch begun in one stage does not fire in
// the next.
void UICom_Infinity_Game_Formation_Slot::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type != EType::OnInfinityStageEnter || !_btnSkillDown) return;
    if (Hero* hero = _hero.Get()) hero->HideActiveRangeEffect();
    _btnSkillDown = false;
}

// Brings the slot up to date by polling the hero each frame: the cooldown sweep, the hit flash and
// the two sliding bars. An unspawned hero leaves the slot as last drawn.
void UICom_Infinity_Game_Formation_Slot::Update() {
    Hero* hero = _hero.Get();
    if (!hero || !hero->pIsSpawned()) return;
    const Status* status = hero->pStatus();
    if (!status) return;
    if (_weapon && _weapon->GetJobType() != EJobType::Squire) {
        const _107_skill_level::Values* level = hero->pActiveLevelInfo();
        // The full cooldown after the hero's reduction, which is the base for the sweep. With 10
        // seconds and a reduction of 0.2 it is 8; with 2 seconds left the fill is 1 - 2 / 8 =
        // 0.75. A result of 0 or less skips the sweep and so avoids the division.
        const double cool = level ? static_cast<double>(level->_cool_time) *
                                        (1.0 - static_cast<double>(status->pCoolTimeReduceRate_Cal()))
                                  : 0.0;
        if (cool > 0) {
            const auto fill =
                static_cast<float>(std::clamp(1.0 - hero->pActiveRemainTime() / cool, 0.0, 1.0));
            SetFill(_equip_iconBack_2, fill);
            SetFill(_equip_icon_2, fill);
        }
    }
    // The flash follows a change in either direction, so healing sets it off as well as damage.
    if (status->_hp != _hp) {
        if (engine::Image* bar = _equip_imgHp.Get()) {
            // A flash cut short would leave the bar greyish, and the new one would return to that
            // grey. Starting from white makes the two-way tween end on white.
            bar->SetColor(kWhite);
            tween::Kill(bar);
            tween::ColorTo(bar, kHitFlash, 0.2f).SetLoops(2, tween::LoopType::Yoyo);
        }
        _hp = status->_hp;
    }
    // Scaled by the frame time, so the bars slide at the same speed at any frame rate.
    const float step = kBarSpeed * engine::Time::deltaTime();
    if (_hpPercent != status->pHpPercent()) {
        _hpPercent = Approach(_hpPercent, status->pHpPercent(), step);
        SetFill(_equip_imgHp, _hpPercent);
    }
    if (_mpPercent != status->pMpPercent()) {
        _mpPercent = Approach(_mpPercent, status->pMpPercent(), step);
        SetFill(_equip_imgMp, _mpPercent);
    }
}

// --- formation

void UIPanel_Infinity_Game_Formation::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_Game_Formation;
    _isFade = false;
    // Slots are stored by position, and a slot that is not found still takes its place as an empty
    // reference, so the index keeps matching the equip index.
    for (int32_t i = 0; i < kSlots; ++i)
        _slots.emplace_back(
            tp::FindComponent<UICom_Infinity_Game_Formation_Slot>(gameObject(), "Slot_" + std::to_string(i)));
}

bool UIPanel_Infinity_Game_Formation::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Empties the whole board first, so a place whose slot is not filled below shows no hero from
    // an earlier opening.
    for (const auto& slot : _slots)
        if (auto* s = slot.Get()) s->Init(nullptr);
    HeroManager* heroes = HeroManager::Instance();
    for (int32_t i = 0; i < kSlots && i < static_cast<int32_t>(_slots.size()); ++i) {
        Hero* hero = nullptr;
        if (heroes)
            hero = i < 6 ? heroes->GetPlayer_WithEquipIndex(i) : heroes->GetInfinityPartner_WithEquipIndex(i);
        if (auto* s = _slots[static_cast<size_t>(i)].Get()) s->Init(hero);
    }
    return true;
}

bool UIPanel_Infinity_Game_Formation::Hide(bool immediately) {
    const bool hidden = UIPanel_Base::Hide(immediately);
    // Slots let go of their heroes only if the base really hid the panel; after a refused hide
    // they go on working.
    if (hidden)
        for (const auto& slot : _slots)
            if (auto* s = slot.Get()) s->Release();
    return hidden;
}

// --- boss bar

void UICom_Infinity_Game_HUD_Boss::Awake() {
    _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    _slider = tp::FindComponent<engine::Slider>(gameObject(), "Slider");
    if (engine::Slider* slider = _slider.Get())
        if (SceneObject* fill = slider->gameObject()->Find("Fill"))
            _imgSliderFill = fill->GetComponent<engine::Image>();
    _text = tp::FindComponent<engine::Text>(gameObject(), "Text");
}

void UICom_Infinity_Game_HUD_Boss::Write() {
    if (!_status) return;
    _sb.clear();
    _sb += std::to_string(_hp);
    _sb += " / ";
    _sb += std::to_string(_status->pHpMax_Cal());
    _sb += " (";
    _sb +=
        std::to_string(static_cast<int64_t>(std::floor(static_cast<double>(_status->pHpPercent()) * 100.0)));
    _sb += "%)";
    SetText(_text, _sb);
}

// Looks for a boss on entering a stage and hides the bar if there is none, or if it has no health
// or is already dead. The monster must be in place before the stage-enter event, because the
// search is made once per event.
void UICom_Infinity_Game_HUD_Boss::OnEnterStage() {
    // Update may have switched the bar off after the last boss, so it is switched on again before
    // the search.
    gameObject()->SetActive(true);
    MonsterManager* monsters = MonsterManager::Instance();
    Monster* boss = monsters ? monsters->GetBoss() : nullptr;
    _boss = boss;
    Status* status = boss ? boss->pStatus() : nullptr;
    if (!status || status->_hp == 0 || boss->IsDied()) {
        _status = nullptr;
        gameObject()->SetActive(false);
        return;
    }
    _status = status;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Set to transparent first so that the bar fades in over a second, also when it was fully
        // visible for the previous boss.
        group->SetAlpha(0);
        tween::Fade(group, 1.0f, 1.0f).SetUpdate(true);
    }
    _hp = status->_hp;
    _hpPercent = status->pHpPercent();
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(1);
    Write();
}

void UICom_Infinity_Game_HUD_Boss::Update() {
    Monster* boss = _boss.Get();
    // The boss reference is tested before _status is read, since the status came from that boss.
    // Once the boss is gone the bar turns itself off until the next stage entry.
    if (!boss || !_status) {
        gameObject()->SetActive(false);
        return;
    }
    if (_status->_hp != _hp) {
        _hp = _status->_hp;
        if (engine::Image* fill = _imgSliderFill.Get()) {
            tween::Kill(fill);
            // Jumps to grey and fades back to white, so a rapid run of hits keeps the bar dark
            // until the hits pause.
            fill->SetColor(kBossHit);
            tween::ColorTo(fill, kWhite, 0.2f);
        }
        Write();
    }
    if (_hpPercent != _status->pHpPercent()) {
        // The text above changes at once while the bar slides after it, at 4 full lengths a
        // second: a drop from full to empty takes a quarter of a second.
        _hpPercent = Approach(_hpPercent, _status->pHpPercent(), 4.0f * engine::Time::deltaTime());
        if (engine::Slider* slider = _slider.Get()) slider->SetValue(_hpPercent);
    }
}

// --- HUD

void UIPanel_Infinity_Game_HUD::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_Game_HUD;
    // The slots, the HUD and the later panels turn off _isFade; the start banner leaves it as the
    // base class set it.
    _isFade = false;
    _gameData = &GameData::Instance();
    _infinityData = &_gameData->pInfinityData();
    SceneObject* root = gameObject();
    _textStage = tp::FindComponent<engine::Text>(root, "Top/TextStage");
    _textName_Me = tp::FindComponent<engine::Text>(root, "Top/TextName_Me");
    _textName_Partner = tp::FindComponent<engine::Text>(root, "Top/TextName_Partner");
    _textTeamAttPower = tp::FindComponent<engine::Text>(root, "Top/TextTeamAttPower");
    _gbjBtnExit = root->Find("Top/BtnExit");
    _gbjBtnExit_Deactived = root->Find("Top/BtnExit_Deactived");
    _boss = tp::FindComponent<UICom_Infinity_Game_HUD_Boss>(root, "Boss");
    // Shown by the stage entry when the stage has a boss.
    if (UICom_Infinity_Game_HUD_Boss* boss = _boss.Get()) boss->gameObject()->SetActive(false);
    _weaponRank = tp::FindComponent<UICom_Infinity_HUD_WeaponRank>(root, "WeaponRank");
    tp::BindClick(root->Find("Top/BtnOption"), [this] { OnBtnOption(); });
    tp::BindClick(_gbjBtnExit.Get(), [this] { OnBtnExit(); });
}

void UIPanel_Infinity_Game_HUD::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// Fills in what stays fixed for the run: names, best stages and team power. The stage number is
// handled apart, because it changes while the panel is open.
bool UIPanel_Infinity_Game_HUD::Show() {
    if (!UIPanel_Base::Show()) return false;
    ObserverSystem::Handler::RegListner(this, EType::OnInfinityStageEnter);
    // Forgets the stage last written, so the RefreshStage below writes its text even if the number
    // has not changed since the panel was last open.
    _stage = -1;
    SetText(_textName_Me, Fmt("[Lv.{0}] {1} ({2})", _gameData->GetAccountLevel(), _gameData->GetPlayerName(),
                              TableManager::GetString(kTextStage, _infinityData->GetStage_Best())));
    const auto& partner = _infinityData->pPartner();
    int64_t power = WeaponManager::GetTeamAttPower();
    if (partner) {
        SetText(_textName_Partner, Fmt("[Lv.{0}] {1} ({2})", partner->pLevel(), partner->pName(),
                                       TableManager::GetString(kTextStage, partner->pInfinityBestStage())));
        // Own and partner power are added with a ceiling, so two huge teams show the largest value
        // instead of wrapping to a negative one.
        power = engine::num::SaturatingAdd(power, partner->GetTeamAttPower());
    } else {
        SetText(_textName_Partner, "");
    }
    _sb = TableManager::GetString(kTextTeamAttPower);
    _sb += "   ";
    _sb += BigIntegerUtils::ConvertToUserAssetString(power, false);
    SetText(_textTeamAttPower, _sb);
    RefreshStage();
    if (UICom_Infinity_HUD_WeaponRank* rank = _weaponRank.Get()) rank->Refresh();
    ActiveBtnExit(true);
    return true;
}

// The argument is ignored: the base is told to hide with false whatever the caller asked. The
// listener goes first, so a HUD on its way out no longer reacts to a stage entry.
bool UIPanel_Infinity_Game_HUD::Hide(bool) {
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(false);
}

void UIPanel_Infinity_Game_HUD::ActiveBtnExit(bool isActive) {
    SetActive(_gbjBtnExit, isActive);
    SetActive(_gbjBtnExit_Deactived, !isActive);
}

// Called each frame from Update, so it compares numbers first and looks up and builds the string
// only when the stage has changed.
void UIPanel_Infinity_Game_HUD::RefreshStage() {
    if (_infinityData->GetPlayStage() == _stage) return;
    _stage = _infinityData->GetPlayStage();
    SetText(_textStage, TableManager::GetString(kTextStage, _stage));
}

void UIPanel_Infinity_Game_HUD::Update() {
    RefreshStage();
}

void UIPanel_Infinity_Game_HUD::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg._type == EType::OnInfinityStageEnter)
        if (UICom_Infinity_Game_HUD_Boss* boss = _boss.Get()) boss->OnEnterStage();
}

void UIPanel_Infinity_Game_HUD::OnBtnOption() {
    PlaySfx(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Option);
}

// Pauses the game while the player is asked. The pause has its own owner type, and the answer
// lifts the pause of that same type. The callback captures nothing from the panel, so it still
// works if the HUD is gone by then.
void UIPanel_Infinity_Game_HUD::OnBtnExit() {
    PlaySfx(SoundManager::ESFX::BtnCommon);
    if (TimeScaler* scaler = TimeScaler::Instance())
        scaler->Pause(TimeScaler::EPauseOwnerType::AskInfinityExit);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowMessageBox(TableManager::GetString(kTextExit), EMessageBoxType::ConfirmCancel,
                       [](bool confirmed) {
                           // Runs before the pause is lifted. The Resume that follows is outside
                           // the condition, so the game goes on after a refusal too.
                           if (confirmed) ObserverSystem::Handler::Broadcast(M::OnBtnExitInfinity());
                           if (TimeScaler* scaler = TimeScaler::Instance())
                               scaler->Resume(TimeScaler::EPauseOwnerType::AskInfinityExit);
                       });
}

// --- bonus

int32_t UIPanel_Infinity_Game_Bonus::RollSize(int64_t draw, int64_t chance0, int64_t chance1) {
    if (draw < chance0) return 0;
    if (draw < engine::num::SaturatingAdd(chance0, chance1)) return 1;
    return 2;
}

// The bonus index is 0 for HP, 1 for MP and 2 for stones, the same order as the arrays in Show. An
// index outside the table gives 0, so the button then adds nothing.
int64_t UIPanel_Infinity_Game_Bonus::Amount(int32_t bonus, int32_t size) {
    if (bonus < 0 || bonus > 2 || size < 0 || size > 2) return 0;
    return _101_global_value::Value1(kAmountKeys[static_cast<size_t>(bonus)][static_cast<size_t>(size)]);
}

void UIPanel_Infinity_Game_Bonus::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_Game_Bonus;
    _isFade = false;
    _infinityData = &GameData::Instance().pInfinityData();
    _heroManager = HeroManager::Instance();
    SceneObject* root = gameObject();
    _rtContainer = tp::FindComponent<engine::RectTransform>(root, "Container");
    _imgBonus_Hp = tp::FindComponent<engine::Image>(root, "Container/BtnHp/ImgHp");
    _imgBonus_Mp = tp::FindComponent<engine::Image>(root, "Container/BtnMp/ImgMp");
    _imgBonus_Stone = tp::FindComponent<engine::Image>(root, "Container/BtnStone/ImgStone");
    _textBonus_Hp = tp::FindComponent<engine::Text>(root, "Container/BtnHp/TextHp");
    _textBonus_Mp = tp::FindComponent<engine::Text>(root, "Container/BtnMp/TextMp");
    _textBonus_Stone = tp::FindComponent<engine::Text>(root, "Container/BtnStone/TextStone");
    tp::BindClick(root->Find("Container/BtnHp"), [this] { OnBtnHp(); });
    tp::BindClick(root->Find("Container/BtnMp"), [this] { OnBtnMp(); });
    tp::BindClick(root->Find("Container/BtnStone"), [this] { OnBtnStone(); });
    // Prepares the two effects under the names that OnBtnHp and OnBtnMp play, so the names must
    // stay in step.
    HeroArt::EnsureBurstEffect(std::string("Effects/") + kEffectHp, {0.5f, 1.0f, 0.5f, 1});
    HeroArt::EnsureBurstEffect(std::string("Effects/") + kEffectMp, {0.4f, 0.6f, 1.0f, 1});
}

// Rolls a fresh size for the three bonuses each time it opens and stores it. The buttons read the
// stored size, so the player gets the amount that was shown, not a new roll.
bool UIPanel_Infinity_Game_Bonus::Show() {
    if (!UIPanel_Base::Show()) return false;
    ScaleIn(_rtContainer, 0.5f);
    static constexpr const char* kIcons[3] = {"hp", "mp", "stone"};
    const Ref<engine::Image>* images[3] = {&_imgBonus_Hp, &_imgBonus_Mp, &_imgBonus_Stone};
    const Ref<engine::Text>* texts[3] = {&_textBonus_Hp, &_textBonus_Mp, &_textBonus_Stone};
    int32_t* types[3] = {&_hp_type, &_mp_type, &_stone_type};
    ResourceManager* resources = ResourceManager::Instance();
    // One index runs through the icons, images, texts, types and chance keys, so a bonus moved in
    // one array must move in the others too.
    for (size_t b = 0; b < 3; ++b) {
        const int32_t draw = engine::random::Range(0, kRollRange);
        const int32_t size = RollSize(draw, _101_global_value::Value1(kChanceKeys[b][0]),
                                      _101_global_value::Value1(kChanceKeys[b][1]));
        *types[b] = size;
        if (resources)
            SetSprite(*images[b], resources->GetSprite_InfinityBonusIcon(std::string(kIcons[b]) + "_" +
                                                                         std::to_string(size + 1)));
        const int64_t amount = Amount(static_cast<int32_t>(b), size);
        if (b == 0)
            SetText(*texts[b], Fmt("HP +{0}%", amount));
        else if (b == 1)
            SetText(*texts[b], Fmt("MP +{0}%", amount));
        else
            SetText(*texts[b], TableManager::GetString(kTextStone, amount));
    }
    return true;
}

// The common end of the three buttons. Each applies its bonus before calling this, so whoever
// hears the broadcast finds the new values in place and the panel already told to hide.
void UIPanel_Infinity_Game_Bonus::Pick(ESelectType type) {
    Hide(false);
    ObserverSystem::Handler::Broadcast(M::OnSelectInfinityBonus(type));
}

// Multiplies before dividing, in 128 bits, because a large maximum times the percentage can exceed
// 64 bits even when the result fits. The remainder is dropped: 30 % of 55 is 16. A result beyond
// 64 bits is held at the limit.
int64_t UIPanel_Infinity_Game_Bonus::Share(int64_t maximum, int64_t percent) {
    // Whole hundredths: 30 % of 1000 is 300, where a single-precision rate would give 299.
    const __int128 share = static_cast<__int128>(maximum) * percent / 100;
    if (share > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (share < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(share);
}

// Heals by a share of the maximum, not of what is missing, and stops at the maximum: with 850 of
// 1000, 30 % gives 1150, which is cut to 1000.
void UIPanel_Infinity_Game_Bonus::OnBtnHp() {
    PlaySfx(SoundManager::ESFX::InfinityBonus_HP_MP);
    const int64_t percent = Amount(0, _hp_type);
    if (HeroManager* heroes = HeroManager::Instance())
        for (Hero* hero : heroes->pHeros()) {
            Status* status = hero ? hero->pStatus() : nullptr;
            // The fallen are passed over, so the bonus does not give health back to a dead hero.
            if (!status || hero->IsDied()) continue;
            const int64_t max = status->pHpMax_Cal();
            status->_hp = std::min(engine::num::SaturatingAdd(status->_hp.value(), Share(max, percent)), max);
            hero->ShowEffect(kEffectHp, Table_Enums::ECharBoneType::Bottom, true);
        }
    Pick(ESelectType::HP);
}

// The same steps as for health, with the share taken from each hero's own MP maximum and the value
// written through the status's setter.
void UIPanel_Infinity_Game_Bonus::OnBtnMp() {
    PlaySfx(SoundManager::ESFX::InfinityBonus_HP_MP);
    const int64_t percent = Amount(1, _mp_type);
    if (HeroManager* heroes = HeroManager::Instance())
        for (Hero* hero : heroes->pHeros()) {
            Status* status = hero ? hero->pStatus() : nullptr;
            if (!status || hero->IsDied()) continue;
            const int64_t max = status->pMpMax_Cal();
            status->pMp(std::min(engine::num::SaturatingAdd(status->pMp(), Share(max, percent)), max));
            hero->ShowEffect(kEffectMp, Table_Enums::ECharBoneType::Bottom, true);
        }
    Pick(ESelectType::MP);
}

// Adds to the last stage's stone count in the infinity data and touches no hero. The count is
// written before Pick sends its message, so a listener reading it finds the bonus included.
void UIPanel_Infinity_Game_Bonus::OnBtnStone() {
    const int32_t stones = engine::num::ClampToInt32(Amount(2, _stone_type));
    _infinityData->SetInfinityStone_LastStage(
        engine::num::WrapAdd(_infinityData->GetInfinityStone_LastStage(), stones));
    Pick(ESelectType::InfinityStone);
}

// --- stage clear

void UIPanel_Infinity_Game_StageClear::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_Game_StageClear;
    _isFade = false;
    _anim = gameObject()->Find("Anim");
    _textStage = tp::FindComponent<engine::Text>(gameObject(), "Anim/TextStage");
    _textClearTime = tp::FindComponent<engine::Text>(gameObject(), "Anim/TextClearTime");
}

// Can be called again while the notice is still up: it restarts the animation, the texts and the
// time on screen.
void UIPanel_Infinity_Game_StageClear::Init(int32_t stage, int32_t clearTime) {
    // The earlier timer has to go first, or it would hide the new notice after what was left of
    // the old one's time.
    engine::routine::Stop(_routine);
    // The notice plays from its start again.
    if (SceneObject* anim = _anim.Get()) {
        anim->SetActive(false);
        anim->SetActive(true);
        tween::Kill(anim);
        // The scale is set after the old tween is killed, so nothing overwrites the start size of
        // 0.6 from which the notice grows.
        anim->SetLocalScale({0.6f, 0.6f, 1});
        tween::Scale(anim, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    SetText(_textStage, TableManager::GetString(kTextStage, stage));
    SetText(_textClearTime,
            TableManager::GetString(kTextClearTime, TimeUtils::GetRemainTimeString_9(clearTime)));
    // Kept so that the next Init can stop this timer.
    _routine = StartRoutine(CoUpdate(), {.name = "UIPanel_Infinity_Game_StageClear.CoUpdate"});
}

engine::Routine UIPanel_Infinity_Game_StageClear::CoUpdate() {
    // Waits in real time, so the notice leaves after the same delay even if the game is paused or
    // sped up.
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    Hide(false);
}

// --- result

void UIPanel_Infinity_Game_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Infinity_Game_Result;
    _isFade = false;
    _infinityData = &GameData::Instance().pInfinityData();
    SceneObject* root = gameObject();
    _rtContainer = tp::FindComponent<engine::RectTransform>(root, "Container");
    _textStageBest = tp::FindComponent<engine::Text>(root, "Container/TextStageBest");
    _textStagePlay = tp::FindComponent<engine::Text>(root, "Container/TextStagePlay");
    _textInfinityStone = tp::FindComponent<engine::Text>(root, "Container/TextInfinityStone");
    _textInfinityMarble = tp::FindComponent<engine::Text>(root, "Container/TextInfinityMarble");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
}

// The two added amounts come from the caller, but the stages are read from the infinity data here,
// so the best stage must be updated and the played stage not yet reset when this is called.
void UIPanel_Infinity_Game_Result::Init(int32_t addedInfinityStone, int32_t addedInfinityMarble) {
    ScaleIn(_rtContainer, 0);
    SetText(_textStageBest, TableManager::GetString(kTextStage, _infinityData->GetStage_Best()));
    SetText(_textStagePlay, TableManager::GetString(kTextStage, _infinityData->GetPlayStage()));
    SetText(_textInfinityStone, TableManager::GetString(kTextCount, addedInfinityStone));
    SetText(_textInfinityMarble, TableManager::GetString(kTextCount, addedInfinityMarble));
}

// Announces the close and does not hide the panel itself; what follows is up to the listener of
// the message.
void UIPanel_Infinity_Game_Result::OnBtnClose(bool isSound) {
    if (isSound) PlaySfx(SoundManager::ESFX::BtnCommon);
    ObserverSystem::Handler::Broadcast(M::OnBtnCloseInfinityResult());
}

// The back button takes the same path as the close button, without the click sound, and reports
// the press as handled.
bool UIPanel_Infinity_Game_Result::HideByBackButton() {
    OnBtnClose(false);
    return true;
}
