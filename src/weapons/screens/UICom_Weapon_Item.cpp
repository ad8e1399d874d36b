/*
 * Builds and drives one row of the weapon list. Template lays the objects out, Awake finds them
 * again by path and ties the buttons to handlers, and Init binds a weapon and repaints the row, so
 * the same row can be bound again to another weapon. RefreshNeedGold caches the three costs, and
 * LateTick has them compared with the player's gold to set the button looks. A press on x1 is
 * shared by the pointer handlers, the hold routine and OnDisable through _isLevelUpDown: the
 * release buys only if that flag is still set. In disassemble mode the tick has no variable; it is
 * read from which button is active.
 */
#include "weapons/screens/UICom_Weapon_Item.h"

#include <algorithm>
#include <optional>

#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_111_passive_skill.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Event.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/WeaponDetailParts.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EWeaponType;
namespace tp = template_parts;
namespace Msg = ObserverSystem::Msg;

namespace {

// Positions in the row are measured from its centre, so the left edge is at -340, the number kBtnX
// starts from.
constexpr Vec2 kRowSize{680, 160};
constexpr const char* kAtlas = "Atlas/WeaponDetail";
// Object names of the level buttons. Template creates them and Awake looks them up in this order,
// which must match kLevels: index 1 is Btn_10 and buys 10 levels.
constexpr const char* kBtnNames[UICom_Weapon_Item::kButtonCount] = {"Btn_1", "Btn_10", "Btn_100"};
constexpr const char* kBtnTitles[UICom_Weapon_Item::kButtonCount] = {"x1", "x10", "x100"};
// String ids for star grades 1 to 5, read at grade - 1.
constexpr int32_t kTextGrades[5] = {99102393, 99102394, 99102395, 99102396, 99102397};
constexpr float kStarsAfterName = 10;
constexpr float kStarWidth = 18;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kSkillTop{1, 0.49803922f, 0, 1};  // #FF7F00

using tp::AtLeft;

// A left-aligned label that ignores touches, so a tap on the text reaches the button behind it.
engine::Text* RowLabel(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos, int32_t fontSize) {
    auto* text = AtLeft(tp::Label(parent, name, size, {}, fontSize, engine::TextAnchor::MiddleLeft), pos);
    text->SetRaycastTarget(false);
    return text;
}

// The caption also ignores touches, leaving the button's own face to take them.
SceneObject* SmallButton(SceneObject* parent, const char* name, Vec2 pos, Vec2 size,
                         const std::string& caption, engine::Color face) {
    SceneObject* b = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(b, caption);
    if (auto* img = b->GetComponent<engine::Image>()) img->SetColor(face);
    if (auto* text = tp::FindComponent<engine::Text>(b, "Text")) {
        text->SetFontSize(22);
        text->SetRaycastTarget(false);
    }
    return b;
}

// The row's own button is its left part, clear of the controls on the right.
constexpr Vec2 kBtnSize{465, 150};
// Centre of the left button: -340 + 232.5 + 5 = -102.5, so it spans -335 to 130.
constexpr float kBtnX = -340 + kBtnSize.x / 2 + 5;
// Centre of the right-hand controls. At 200 wide they begin at 132, just 2 past the end of the
// row's own button, so widening either one makes them overlap.
constexpr float kSideX = 232;
constexpr Vec2 kSideBtn{200, 46};

// Builds the object tree of a row. The names given here are the paths Awake searches for, so a
// rename or a new parent has to be made in both places.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kRowSize);
    // Top and Bottom have no size; they only mark the row's upper and lower edges, at 80 and -80.
    tp::Rect(&root, "Top", {0, 0}, {0, kRowSize.y / 2});
    tp::Rect(&root, "Bottom", {0, 0}, {0, -kRowSize.y / 2});
    tp::Picture(&root, "Back", tp::SpriteName{kAtlas, "Detail_Back_Ego"}, kRowSize)->SetRaycastTarget(false);
    auto* btn = tp::Picture(&root, "Btn", {0, 0, 0, 0.35f}, kBtnSize, {kBtnX, 0});
    tp::AddButton(btn);
    SceneObject* b = btn->gameObject();

    // The slot comes from its own template and is renamed, since Awake reaches it and the badges
    // added below under Btn/Slot.
    SceneObject* icon = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, b);
    icon->SetName("Slot");
    AtLeft(engine::RectTransform::Ensure(icon), {0, 0});
    tp::Rect(icon, "Shiny", {150, 150})->gameObject()->AddComponent<UIShineEffect>();
    tp::Picture(icon, "Index", tp::SpriteName{kAtlas, "Slot_1"}, {34, 34}, {58, -20})
        ->SetRaycastTarget(false);
    auto* equiped = tp::Picture(icon, "Equiped", {0.08f, 0.08f, 0.1f, 0.95f}, {30, 30}, {-58, -20});
    equiped->SetRaycastTarget(false);
    auto* e = tp::Label(equiped->gameObject(), "Text", {30, 30}, {}, 20);
    e->SetText("E");
    e->SetRaycastTarget(false);
    tp::Picture(icon, "CheckIcon", {0.3f, 0.9f, 0.4f, 1}, {48, 48}, {0, 0})->SetRaycastTarget(false);

    AtLeft(tp::Picture(b, "JobIcon", tp::SpriteName{kAtlas, "Job_1"}, {30, 30}), {158, 48})
        ->SetRaycastTarget(false);
    RowLabel(b, "Name", {150, 36}, {192, 48}, 24);
    // Six stars at a step of 18 give a strip 108 wide, with the last star starting at 90. The
    // strip is moved as a whole when the name's width changes.
    auto* stars = AtLeft(tp::Rect(b, "Stars", {kStarWidth * UICom_Weapon_Item::kStarCount, 22}), {352, 48});
    for (int32_t i = 0; i < UICom_Weapon_Item::kStarCount; ++i)
        AtLeft(tp::Picture(stars->gameObject(), "Star_" + std::to_string(i), tp::SpriteName{kAtlas, "Star"},
                           {16, 16}),
               {kStarWidth * static_cast<float>(i), 0})
            ->SetRaycastTarget(false);
    RowLabel(b, "Grade", {110, 28}, {352, 18}, 20);
    RowLabel(b, "Power", {250, 30}, {160, 10}, 22);
    // The text sits in a holder of its own so that RefreshStatus can hide the whole entry by
    // switching one object.
    SceneObject* skill = AtLeft(tp::Rect(b, "SkillLevel", {180, 30}), {160, -40})->gameObject();
    RowLabel(skill, "Text", {180, 30}, {0, 0}, 20);
    // Locked and Unlocked share one spot; RefreshLocked shows one of them at most.
    tp::Picture(b, "Locked", tp::SpriteName{kAtlas, "Lock_On"}, {32, 32}, {kBtnSize.x / 2 - 24, -50})
        ->SetRaycastTarget(false);
    tp::Picture(b, "Unlocked", tp::SpriteName{kAtlas, "Lock_Off"}, {32, 32}, {kBtnSize.x / 2 - 24, -50})
        ->SetRaycastTarget(false);

    // x1 at the bottom; x10 and x100 come out above it.
    SceneObject* levels = tp::Rect(&root, "LevelBtns", kRowSize)->gameObject();
    for (int32_t i = 0; i < UICom_Weapon_Item::kButtonCount; ++i) {
        // The centres are at -52, 0 and 52, and with a height of 46 that leaves gaps of 6 between
        // the buttons.
        auto* back = tp::Picture(levels, kBtnNames[i], tp::SpriteName{"Atlas/UI", "Btn_Gray"}, kSideBtn,
                                 {kSideX, -52.0f + 52.0f * static_cast<float>(i)});
        SceneObject* lb = back->gameObject();
        lb->AddComponent<engine::Button>()->SetTargetGraphic(back);
        tp::Label(lb, "Title", {60, 40}, {-68, 0}, 22)->SetText(kBtnTitles[i]);
        tp::Picture(lb, "Gold", tp::SpriteName{"Atlas/UI", "Goods_Gold"}, {24, 24}, {-22, 0});
        tp::Label(lb, "NeedGold", {110, 40}, {45, 0}, 20);
        // Made before the loop below, which asks for inactive children too, so this hidden cover
        // also stops taking touches. A child added after that loop would keep its own setting and
        // could block the hold.
        auto* dim = tp::Picture(lb, "Dim", {0, 0, 0, 0.4f}, kSideBtn);
        dim->gameObject()->SetActive(false);
        // The button's own object takes every touch over its face, which the hold relies on.
        for (auto* g : lb->GetComponentsInChildren<engine::Graphic>(true))
            if (g->gameObject() != lb) g->SetRaycastTarget(false);
        // Goes on before the level button component, whose Awake looks it up on this same object.
        lb->AddComponent<UICom_Event>();
        lb->AddComponent<UICom_Weapon_Item_LevelBtn>();
    }

    SceneObject* dis = tp::Rect(&root, "Disassemble", kRowSize)->gameObject();
    // BtnCheck, BtnChecked and BtnLock lie on exactly the same spot, so just one of them may be
    // active at a time; ShowDisassembleBtns and SetChecked see to that.
    SmallButton(dis, "BtnCheck", {kSideX, -40}, {200, 60}, captions::Text(captions::kSelect),
                {0.85f, 0.85f, 0.85f, 1});
    SmallButton(dis, "BtnChecked", {kSideX, -40}, {200, 60}, captions::Text(captions::kSelected),
                {0.55f, 0.9f, 0.6f, 1});
    SmallButton(dis, "BtnLock", {kSideX, -40}, {200, 60}, captions::Text(captions::kEquipped),
                {0.6f, 0.6f, 0.6f, 1});
    // The two buttons for rows of the same weapon share a spot as well, above the first three: 10
    // to 60 against -70 to -10.
    SmallButton(dis, "BtnCheckSame", {kSideX, 35}, {200, 50}, captions::Text(captions::kSamePlus),
                {0.95f, 0.95f, 0.95f, 1});
    SmallButton(dis, "BtnUncheckSame", {kSideX, 35}, {200, 50}, captions::Text(captions::kSameMinus),
                {0.95f, 0.95f, 0.95f, 1});

    tp::Picture(&root, "Tutorial", {1, 0.85f, 0.2f, 0.8f}, {40, 40}, {kSideX + 110, -52})
        ->SetRaycastTarget(false);
    // Added last, when every child that its Awake searches for is in place.
    root.AddComponent<UICom_Weapon_Item>();
}

// The initialiser is what matters here: it registers the template during static initialisation,
// before the row is first asked for by path.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Weapon_Item::kTemplatePath, Template);

// Real time in seconds. Press start, last purchase and both timeouts use this one clock, so their
// values can be compared directly.
float Now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

void Sound(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

// Does nothing for an empty reference or when the state already matches. LateTick runs through
// here again and again, so the check spares needless switching.
void SetActive(const engine::Ref<SceneObject>& ref, bool on) {
    if (SceneObject* o = ref.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

// One text builder for every row.
std::string& Sb() {
    static std::string sb;
    sb.clear();
    return sb;
}

}  // namespace

// Caches the button's parts. The row's Awake reads _event and _gbjDim from here, so this has to
// have run first; with _event still empty the row would bind no press handlers.
void UICom_Weapon_Item_LevelBtn::Awake() {
    SceneObject* o = gameObject();
    _gbj = o;
    _gbjDim = o->Find("Dim");
    _event = o->GetComponent<UICom_Event>();
    _btn = o->GetComponent<engine::Button>();
    _imgBack = o->GetComponent<engine::Image>();
    _imgGold = tp::FindComponent<engine::Image>(o, "Gold");
    _textNeedGold = tp::FindComponent<engine::Text>(o, "NeedGold");
    _graphics.clear();
    _texts.clear();
    for (const char* name : {"Title", "NeedGold"})
        if (auto* t = tp::FindComponent<engine::Text>(o, name)) _texts.emplace_back(t);
    if (auto* g = _imgGold.Get()) _graphics.emplace_back(g);
}

// Loads the sprites, finds the parts by path and binds the input. The badges and buttons that
// depend on a weapon's state start hidden until Init or a mode change shows them.
void UICom_Weapon_Item::Awake() {
    SceneObject* root = gameObject();
    _weaponData = &GameData::Instance().pWeaponData();
    _sprBtnBack = {tp::LoadSprite({"Atlas/UI", "Btn_Mint"}), tp::LoadSprite({"Atlas/UI", "Btn_Gray"})};
    _sprBtnGold = {tp::LoadSprite({"Atlas/UI", "Goods_Gold"}), tp::LoadSprite({"Atlas/UI", "Goods_Gold"})};
    _textbtnLevelUp_GoldColor = {engine::Color{0.04f, 0.04f, 0.05f, 1}, engine::Color{0, 0, 0, 0.5f},
                                 engine::Color{0, 0, 0, 0.3f},          engine::Color{0.92f, 0.92f, 0.92f, 1},
                                 engine::Color{0, 0, 0, 0.5f},          engine::Color{0, 0, 0, 0.3f}};
    _sprBacks = {tp::LoadSprite({kAtlas, "Detail_Back_Ego"}),
                 tp::LoadSprite({kAtlas, "Detail_Back_SuperEgo"})};
    // Sprite names count from 1 and the array from 0: Job_1 lands at index 0, which is why Init
    // reads at job - 1.
    for (size_t i = 0; i < _sprJobIcons.size(); ++i)
        _sprJobIcons[i] = tp::LoadSprite({kAtlas, "Job_" + std::to_string(i + 1)});
    for (size_t i = 0; i < _sprIndices.size(); ++i)
        _sprIndices[i] = tp::LoadSprite({kAtlas, "Slot_" + std::to_string(i + 1)});
    _rtTop = engine::RectTransform::Of(root->Find("Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Bottom"));
    _slot = tp::FindComponent<UICom_WeaponSlot>(root, "Btn/Slot");
    _slotShiny = tp::FindComponent<UIShineEffect>(root, "Btn/Slot/Shiny");
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _textName = tp::FindComponent<engine::Text>(root, "Btn/Name");
    _textGrade = tp::FindComponent<engine::Text>(root, "Btn/Grade");
    _textPower = tp::FindComponent<engine::Text>(root, "Btn/Power");
    _textSkillLevel = tp::FindComponent<engine::Text>(root, "Btn/SkillLevel/Text");
    _gbjSkillLevel = root->Find("Btn/SkillLevel");
    _rtStars = engine::RectTransform::Of(root->Find("Btn/Stars"));
    _gbjStars.clear();
    for (int32_t i = 0; i < kStarCount; ++i)
        _gbjStars.emplace_back(root->Find("Btn/Stars/Star_" + std::to_string(i)));
    _imgJob = tp::FindComponent<engine::Image>(root, "Btn/JobIcon");
    _gbjIndex = root->Find("Btn/Slot/Index");
    _imgIndex = tp::FindComponent<engine::Image>(root, "Slot/Index");
    _gbjEquiped = root->Find("Btn/Slot/Equiped");
    _gbjLocked = root->Find("Btn/Locked");
    _gbjUnlocked = root->Find("Btn/Unlocked");
    _gbjLevelBtns = root->Find("LevelBtns");
    _gbjDisassemble = root->Find("Disassemble");
    _gbjBtnCheck = root->Find("Disassemble/BtnCheck");
    _gbjBtnChecked = root->Find("Disassemble/BtnChecked");
    _gbjBtnLock = root->Find("Disassemble/BtnLock");
    _gbjBtnCheckSame = root->Find("Disassemble/BtnCheckSame");
    _gbjBtnUncheckSame = root->Find("Disassemble/BtnUncheckSame");
    _gbjCheckIcon = root->Find("Btn/Slot/CheckIcon");
    _gbjTutorial = root->Find("Tutorial");
    // Filled in the order of kBtnNames, so one index picks the button, its level count and its
    // cached cost alike.
    for (int32_t i = 0; i < kButtonCount; ++i)
        _levelBtns[static_cast<size_t>(i)] =
            tp::FindComponent<UICom_Weapon_Item_LevelBtn>(root, std::string("LevelBtns/") + kBtnNames[i]);
    _levelup_btn_length = kButtonCount;

    // x1 buys through its release; x10 and x100 by their clicks, dimmed while pressed.
    if (UICom_Weapon_Item_LevelBtn* x1 = _levelBtns[0].Get(); x1 && x1->_event) {
        x1->_event->onPointerDown = [this](SceneObject* o, engine::PointerEventData& e) {
            OnLevelUp_1_PointerDown(o, e);
        };
        x1->_event->onPointerUp = [this](SceneObject* o, engine::PointerEventData& e) {
            OnLevelUp_1_PointerUp(o, e);
        };
    }
    for (int32_t i = 1; i < kButtonCount; ++i) {
        UICom_Weapon_Item_LevelBtn* btn = _levelBtns[static_cast<size_t>(i)].Get();
        if (!btn || !btn->_event) continue;
        // The handlers keep their own copy of the reference to the cover, so they need neither the
        // row nor the button component to do their work.
        engine::Ref<SceneObject> dim = btn->_gbjDim;
        btn->_event->onPointerDown = [dim](SceneObject*, engine::PointerEventData& e) {
            // Only pointer 0 counts, here and for x1, so a second finger neither dims the button
            // nor clears the first one's dimming.
            if (e.pointerId == 0) SetActive(dim, true);
        };
        btn->_event->onPointerUp = [dim](SceneObject*, engine::PointerEventData& e) {
            if (e.pointerId == 0) SetActive(dim, false);
        };
    }
    tp::BindClick(root->Find("LevelBtns/Btn_10"), [this] { OnBtnLevelUp_10(); });
    tp::BindClick(root->Find("LevelBtns/Btn_100"), [this] { OnBtnLevelUp_100(); });
    _gbjBtn = root->Find("Btn");
    tp::BindClick(_gbjBtn.Get(), [this] { OnBtnClick(); });
    tp::BindClick(_gbjBtnCheck.Get(), [this] { OnBtnDisassemble_On(); });
    tp::BindClick(_gbjBtnChecked.Get(), [this] { OnBtnDisassemble_Off(); });
    tp::BindClick(_gbjBtnLock.Get(), [this] { OnBtnDisassemble_Lock(); });
    tp::BindClick(_gbjBtnCheckSame.Get(), [this] { OnBtnCheckSame(); });
    tp::BindClick(_gbjBtnUncheckSame.Get(), [this] { OnBtnUncheckSame(); });

    SetActive(_gbjEquiped, false);
    SetActive(_gbjTutorial, false);
    SetActive(_gbjBtnCheckSame, false);
    SetActive(_gbjBtnUncheckSame, false);
    SetActive(_gbjCheckIcon, false);
    // Stays off until the first successful purchase switches it on.
    if (UIShineEffect* shine = _slotShiny.Get()) shine->gameObject()->SetActive(false);
}

void UICom_Weapon_Item::OnDisable() {
    // A row switched off mid-press (scrolled away, released) must not buy on a later release;
    // its hold routine stops with it, and the late tick takes the pressed look off.
    _levelUpDown = {};
    // The release handler tests this flag, so a release that arrives after the row was switched
    // off buys nothing.
    _isLevelUpDown = false;
}

// The cast lets a const accessor return a transform that the caller may move.
engine::RectTransform* UICom_Weapon_Item::pRT() const {
    return engine::RectTransform::Of(const_cast<UICom_Weapon_Item*>(this)->gameObject());
}

// Binds the row to a weapon and brings it back to the gold button mode. A null weapon is stored
// and the rest is skipped: the picture stays as it was, and LateTick leaves the row alone.
void UICom_Weapon_Item::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    if (UICom_WeaponSlot* slot = _slot.Get()) slot->Init(weapon, false);
    SetActive(_gbjEquiped, weapon->pIsEquip());
    RefreshLocked();
    if (auto* back = _imgBack.Get()) {
        if (weapon->GetWeaponType() == EWeaponType::Ego) back->SetSprite(_sprBacks[0]);
        if (weapon->GetWeaponType() == EWeaponType::SuperEgo) back->SetSprite(_sprBacks[1]);
    }
    RefreshName();
    const auto job = static_cast<int32_t>(weapon->GetJobType());
    // Guards the arrays read at job - 1. A job outside 1 to kJobCount leaves the colour and the
    // job icon untouched.
    const bool knownJob = job >= 1 && job <= UICom_Weapon_Detail_Base::kJobCount;
    const int32_t index = weapon->pEquipIndex();
    SetActive(_gbjIndex, weapon->pIsEquip());
    if (auto* img = _imgIndex.Get(); img && weapon->pIsEquip()) {
        if (knownJob) img->SetColor(UICom_Weapon_Detail_Base::kIndexColors[static_cast<size_t>(job - 1)]);
        if (index >= 0 && index < UICom_Weapon_Detail_Base::kSlotCount)
            img->SetSprite(_sprIndices[static_cast<size_t>(index)]);
    }
    if (auto* img = _imgJob.Get(); img && knownJob)
        img->SetSprite(_sprJobIcons[static_cast<size_t>(job - 1)]);

    for (int32_t i = 0; i < kButtonCount; ++i) {
        UICom_Weapon_Item_LevelBtn* btn = _levelBtns[static_cast<size_t>(i)].Get();
        if (!btn) continue;
        // Only x1 starts visible; x10 and x100 wait for RevealLevelBtns.
        SetActive(btn->_gbj, i == 0);
        SetActive(btn->_gbjDim, false);
        btn->_interactable = true;  // so that SetLook below applies the unaffordable look in full
        SetLook(*btn, false);
        // A balance that gold does not normally hold, so the first comparison below counts as a
        // change and sets the look again.
        _last_gold[static_cast<size_t>(i)] = -1;
    }
    // Comes before RefreshNeedGold, together with the loop above, because that method writes a
    // cost only on buttons that are switched on.
    ShowGoldLevelUpBtns();
    RefreshStatus();
    RefreshNeedGold();
    // What the previous weapon left behind is dropped: revealed buttons, purchases counted so far
    // and a press still held, which could otherwise buy for the new weapon on release.
    _isShowLevelBtns = false;
    _clickCount = 0;
    _lastClickTime = 0;
    _isLevelUpDown = false;
}

// Writes the name, then places the stars right behind it, so it has to run again whenever the name
// or its reinforce mark changes.
void UICom_Weapon_Item::RefreshName() {
    if (!_weapon) return;
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    engine::Text* name = _textName.Get();
    if (name) {
        std::string& sb = Sb();
        sb += _weapon->GetName();
        if (_weapon->GetWeaponType() != EWeaponType::Normal && ego)
            sb += UICom_Weapon_Detail_Base::ReinforceMark(ego->GetReinforce());
        name->SetText(sb);
    }
    if (!ego) return;
    // A name wider than its label counts only as wide as the label. This is measured after
    // SetText, as the width depends on the new text.
    const float w = name ? std::min(name->preferredWidth(), name->rectTransform()->sizeDelta().x) : 0;
    const int32_t grade = ego->GetStarGrade();
    // With the name at 192 and a text 100 wide the stars begin at 302; at the label's full 150
    // they begin at 352, where the template put them.
    const float starsX = (name ? name->rectTransform()->anchoredPosition().x : 0) + w + kStarsAfterName;
    if (auto* stars = _rtStars.Get()) stars->SetAnchoredPosition({starsX, stars->anchoredPosition().y});
    // Grade 3 shows the stars at index 0, 1 and 2 and hides the other three.
    for (size_t i = 0; i < _gbjStars.size(); ++i) SetActive(_gbjStars[i], static_cast<int32_t>(i) < grade);
    if (engine::Text* text = _textGrade.Get()) {
        // A six-star weapon has no grade text of its own: none, rather than the last row's.
        text->SetText(grade >= 1 && grade <= 5 ? TableManager::GetString(kTextGrades[grade - 1])
                                               : std::string());
        // Under the stars: a row of six leaves no room after them.
        if (auto* rt = text->rectTransform()) rt->SetAnchoredPosition({starsX, rt->anchoredPosition().y});
    }
}

void UICom_Weapon_Item::RefreshStatus() {
    if (!_weapon) return;
    // Power is worked out from the status that ShownStatus gives for the weapon, so this line
    // follows whatever that helper chooses to show.
    const int64_t power = WeaponManager::GetAttPower(weapon_detail::ShownStatus(*_weapon));
    if (auto* t = _textPower.Get()) {
        std::string& sb = Sb();
        sb += TableManager::GetString(kTextPower);
        sb += ' ';
        sb += BigIntegerUtils::ConvertToUserAssetString(power, false);
        t->SetText(sb);
    }
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    if (!ego) {
        SetActive(_gbjSkillLevel, false);
        return;
    }
    const int32_t s = ego->GetSkillLevel();
    // Level 0 hides the entry altogether instead of showing a zero.
    SetActive(_gbjSkillLevel, s >= 1);
    if (s < 1) return;
    if (auto* t = _textSkillLevel.Get()) {
        // The number's colour moves from white at level 0 to kSkillTop at level 20. Level 10 gives
        // k = 0.5, so green is about 0.75 and blue 0.5, while red stays at 1.
        const float k = static_cast<float>(s) / 20.0f;
        const engine::Color c{kWhite.r + (kSkillTop.r - kWhite.r) * k,
                              kWhite.g + (kSkillTop.g - kWhite.g) * k,
                              kWhite.b + (kSkillTop.b - kWhite.b) * k, 1};
        std::string& sb = Sb();
        sb += TableManager::GetString(kTextSkillLevel);
        sb += "<color=";
        sb += GlobalColors::ColorToHex(c);
        sb += '>';
        sb += std::to_string(s);
        sb += "</color>";
        t->SetText(sb);
    }
}

// A weapon that is not an Ego one shows neither mark, since both conditions need ego.
void UICom_Weapon_Item::RefreshLocked() {
    const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get());
    SetActive(_gbjLocked, ego && ego->pIsLocked());
    SetActive(_gbjUnlocked, ego && !ego->pIsLocked());
}

void UICom_Weapon_Item::RefreshSlot() {
    if (UICom_WeaponSlot* slot = _slot.Get(); slot && _weapon) slot->Init(_weapon, false);
}

// Recomputes the costs of all three buttons, hidden ones included, because RefreshLevelUpBtn
// compares every one of them. It must run after anything that changes the weapon's level, or the
// looks rest on old costs.
void UICom_Weapon_Item::RefreshNeedGold() {
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const auto at = static_cast<size_t>(i);
        _needGold[at] = WeaponManager::GetGoldLevelUpNeedGold(_weapon.get(), kLevels[i]);
        UICom_Weapon_Item_LevelBtn* btn = _levelBtns[at].Get();
        SceneObject* o = btn ? btn->_gbj.Get() : nullptr;
        // A hidden button gets its cost cached but its text left as it was, so the text has to be
        // written again once the button is shown.
        if (!o || !o->activeSelf()) continue;
        if (auto* text = btn->_textNeedGold.Get())
            text->SetText(BigIntegerUtils::ConvertToUserAssetString(_needGold[at], false));
    }
    RefreshLevelUpBtn();
}

// Applies one look in full: whether the button reacts, its back, the coin and the texts.
// _interactable remembers the result, so RefreshLevelUpBtn can tell when a change is due.
void UICom_Weapon_Item::SetLook(UICom_Weapon_Item_LevelBtn& btn, bool affordable) {
    btn._interactable = affordable;
    if (auto* b = btn._btn.Get()) b->SetInteractable(affordable);
    const size_t look = affordable ? 0 : 1;
    if (auto* back = btn._imgBack.Get()) back->SetSprite(_sprBtnBack[look]);
    if (auto* gold = btn._imgGold.Get()) {
        gold->SetSprite(_sprBtnGold[look]);
        gold->SetColor(affordable ? kWhite : _textbtnLevelUp_GoldColor[3]);
    }
    // Each look owns three colours in a row: affordable starts at index 0, unaffordable at 1 * 3 =
    // 3.
    for (const auto& ref : btn._texts)
        if (engine::Text* t = ref.Get()) t->SetColor(_textbtnLevelUp_GoldColor[look * 3]);
}

void UICom_Weapon_Item::RefreshLevelUpBtn() {
    // Compares the gold with the costs cached at binding; nothing is computed here.
    const int64_t gold = GameData::Instance().GetGold();
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const auto at = static_cast<size_t>(i);
        UICom_Weapon_Item_LevelBtn* btn = _levelBtns[at].Get();
        if (!btn) continue;
        // Gold equal to the cost is enough: at a cost of 500, 500 is affordable and 499 is not.
        if (gold < _needGold[at]) {
            // While the button stays out of reach, the look is set again only when the balance has
            // changed, so a frame with the same gold costs just the comparison.
            if (btn->_interactable || gold != _last_gold[at]) {
                SetLook(*btn, false);
                _last_gold[at] = gold;
            }
        } else if (!btn->_interactable) {
            SetLook(*btn, true);
        }
    }
}

void UICom_Weapon_Item::DoGoldLevelEffect() {
    if (UICom_WeaponSlot* slot = _slot.Get()) {
        // The slot's level is brought up to date first, so the effect plays over the new value.
        slot->RefreshGoldLevel();
        slot->DoGoldLevelEffect();
    }
}

void UICom_Weapon_Item::ShowGoldLevelUpBtns() {
    SetActive(_gbjLevelBtns, true);
    SetActive(_gbjDisassemble, false);
    SetActive(_gbjCheckIcon, false);
}

// Each entry into this mode starts unticked. An equipped weapon gets the lock button, which only
// explains itself with a toast, in place of the one that ticks.
void UICom_Weapon_Item::ShowDisassembleBtns() {
    SetActive(_gbjLevelBtns, false);
    SetActive(_gbjDisassemble, true);
    const bool equipped = _weapon && _weapon->pIsEquip();
    SetActive(_gbjBtnLock, equipped);
    SetActive(_gbjBtnCheck, !equipped);
    SetActive(_gbjBtnChecked, false);
    SetActive(_gbjCheckIcon, false);
    HideSameBtns();
}

// The mode is read from the object itself, so there is no separate flag that could drift away from
// what is on screen.
bool UICom_Weapon_Item::IsShowDisassembleBtns() const {
    const SceneObject* o = _gbjDisassemble.Get();
    return o && o->activeSelf();
}

// Being in disassemble mode is part of the test: BtnChecked keeps its own state when its parent is
// hidden, and would otherwise still count as ticked in gold mode.
bool UICom_Weapon_Item::GetIsDisassembleChecked() const {
    const SceneObject* o = _gbjBtnChecked.Get();
    return IsShowDisassembleBtns() && o && o->activeSelf();
}

void UICom_Weapon_Item::OnBtnClick() {
    // While picking weapons to disassemble, a tap on the row must not open the detail screen.
    if (IsShowDisassembleBtns()) return;
    weapon_detail::Click();
    weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, _weapon, false, false);
}

// The one path for all three buttons. The purchase comes first and may fail; only after a success
// are the slot, name and costs repainted and the purchase counted toward revealing the larger
// steps.
void UICom_Weapon_Item::OnBtnLevelUp(int32_t addLevel) {
    std::optional<std::vector<const _111_passive_skill::Values*>> rows;
    if (!_weapon || !WeaponManager::DoWeaponLevelUp_Gold(_weapon.get(), addLevel, rows, true)) {
        Sound(SoundManager::ESFX::BtnCommon);
        return;
    }
    // The list is optional: it is announced only when the purchase filled it in.
    if (rows) weapon_detail::AnnouncePassives("#ffcc00", kTextPassive, *rows);
    Sound(SoundManager::ESFX::LevelUp);
    if (UIShineEffect* shine = _slotShiny.Get()) {
        // The object is switched on before Play. A shine already running is left to finish, so
        // quick purchases do not restart it each time.
        shine->gameObject()->SetActive(true);
        if (!shine->IsPlaying()) shine->Play();
    }
    RefreshSlot();
    RefreshName();
    RefreshNeedGold();

    // The helper weighs this purchase against the running count and the time of the last one; when
    // it returns true, x10 and x100 come out.
    if (weapon_detail::CountLevelUp(_isShowLevelBtns, _clickCount, _lastClickTime, Now())) RevealLevelBtns();
}

void UICom_Weapon_Item::RevealLevelBtns() {
    _isShowLevelBtns = true;
    // Starts the closing timeout now, so that a hold, which makes no purchase, also gets the full
    // 2 seconds.
    _lastClickTime = Now();
    ShowLevelBtns(true);
    // Needed after ShowLevelBtns: costs are written only on active buttons, so x10 and x100 have
    // had no fresh text until this point.
    RefreshNeedGold();
}

// Starts at index 1, as x1 stays visible in either case.
void UICom_Weapon_Item::ShowLevelBtns(bool show) {
    for (int32_t i = 1; i < kButtonCount; ++i)
        if (UICom_Weapon_Item_LevelBtn* btn = _levelBtns[static_cast<size_t>(i)].Get())
            SetActive(btn->_gbj, show);
}

// Ends a press without buying. The hold routine and the release both finish here; once the flag is
// down, a later release does nothing more than tidy up.
void UICom_Weapon_Item::EndPress() {
    _isLevelUpDown = false;
    if (UICom_Weapon_Item_LevelBtn* x1 = _levelBtns[0].Get()) SetActive(x1->_gbjDim, false);
}

// Nothing is bought yet. The press is marked, its start time noted and the routine started that
// decides between a tap and a hold.
void UICom_Weapon_Item::OnLevelUp_1_PointerDown(SceneObject*, engine::PointerEventData& e) {
    if (e.pointerId != 0) return;
    _isLevelUpDown = true;
    _levelUpDownTime = Now();
    if (UICom_Weapon_Item_LevelBtn* x1 = _levelBtns[0].Get()) SetActive(x1->_gbjDim, true);
    // A routine left from an earlier press is stopped first, so that two never watch the same
    // flag.
    if (_levelUpDown) engine::routine::Stop(_levelUpDown);
    _levelUpDown = StartRoutine(CoLevelUpDown(), {.name = "WeaponItem.Hold"});
}

// Watches the press frame by frame. Sliding off the button cancels it, and staying on past
// kHoldTime reveals x10 and x100. Both ways go through EndPress, so the release that follows does
// not buy.
engine::Routine UICom_Weapon_Item::CoLevelUpDown() {
    const UICom_Weapon_Item_LevelBtn* x1 = _levelBtns[0].Get();
    for (;;) {
        UIManager* ui = UIManager::Instance();
        const auto* hits = ui ? &ui->Raycast() : nullptr;
        SceneObject* over = hits && !hits->empty() ? hits->front().gameObject : nullptr;
        // Compares the topmost hit with the button's own object. This works because Template
        // stopped the button's children from taking touches; a child on top would read as having
        // left the button.
        const bool onButton = over != nullptr && x1 && over == x1->_gbj.Get();
        // A press begun at 5.0 keeps waiting up to and including 5.3; the first frame after that
        // counts as a hold.
        if (onButton && Now() <= _levelUpDownTime + kHoldTime) {
            co_await engine::NextFrame();
            continue;
        }
        if (onButton) RevealLevelBtns();
        EndPress();
        co_return;
    }
}

void UICom_Weapon_Item::OnLevelUp_1_PointerUp(SceneObject*, engine::PointerEventData& e) {
    if (e.pointerId != 0) return;
    // Tested before EndPress clears the flag. It is still set only when the press was neither held
    // too long, nor slid off, nor cut short by the row being switched off.
    if (_isLevelUpDown) OnBtnLevelUp(1);
    EndPress();
    // Stops the routine after a quick tap, when it is still waiting and could otherwise go on to a
    // reveal.
    if (_levelUpDown) engine::routine::Stop(_levelUpDown);
    _levelUpDown = {};
}

// Follows changes in the player's gold made elsewhere, clears a leftover pressed look and closes
// the larger buttons once their time is up. A row without a weapon is skipped.
void UICom_Weapon_Item::LateTick() {
    if (!_weapon) return;
    RefreshLevelUpBtn();
    // OnDisable drops the flag but leaves the cover on, so it is taken off here.
    if (!_isLevelUpDown)
        if (UICom_Weapon_Item_LevelBtn* x1 = _levelBtns[0].Get()) SetActive(x1->_gbjDim, false);
    // With the last purchase at 10.0, the buttons go on the first tick after 12.0. The count is
    // reset too, so it takes a new hold or a new run of purchases to bring them back.
    if (_isShowLevelBtns && Now() > _lastClickTime + kOpenTime) {
        ShowLevelBtns(false);
        _isShowLevelBtns = false;
        _clickCount = 0;
        _lastClickTime = 0;
    }
}

// Swaps the two buttons and the icon on the slot together. GetIsDisassembleChecked reads
// BtnChecked, so a tick must be changed through here to keep all three in step.
void UICom_Weapon_Item::SetChecked(bool checked) {
    SetActive(_gbjBtnChecked, checked);
    SetActive(_gbjBtnCheck, !checked);
    SetActive(_gbjCheckIcon, checked);
}

// The pending timers are stopped as well, so that an old one cannot hide a button that was shown
// again in the meantime.
void UICom_Weapon_Item::HideSameBtns() {
    _tween_disappear_checksame.Kill();
    _tween_disappear_unchecksame.Kill();
    SetActive(_gbjBtnCheckSame, false);
    SetActive(_gbjBtnUncheckSame, false);
}

void UICom_Weapon_Item::OnBtnDisassemble_On() {
    weapon_detail::Click();
    SetChecked(true);
    SetActive(_gbjBtnCheckSame, true);
    SetActive(_gbjBtnUncheckSame, false);
    // Ticking again within the 3 seconds restarts the wait; without this, the earlier timer would
    // hide the button too soon.
    _tween_disappear_checksame.Kill();
    // The timer holds a reference to the button and not the row, and SetActive ignores an empty
    // one, so it does not depend on the row still existing when it fires.
    engine::Ref<SceneObject> btn = _gbjBtnCheckSame;
    _tween_disappear_checksame = engine::tween::DelayedCall(
        kSameBtnTime, [btn] { SetActive(btn, false); }, true);
}

void UICom_Weapon_Item::OnBtnDisassemble_Off() {
    weapon_detail::Click();
    SetChecked(false);
    SetActive(_gbjBtnUncheckSame, true);
    SetActive(_gbjBtnCheckSame, false);
    // Only this button's own timer needs stopping. One pending for the other button finds it
    // hidden already and changes nothing.
    _tween_disappear_unchecksame.Kill();
    engine::Ref<SceneObject> btn = _gbjBtnUncheckSame;
    _tween_disappear_unchecksame = engine::tween::DelayedCall(
        kSameBtnTime, [btn] { SetActive(btn, false); }, true);
}

void UICom_Weapon_Item::OnBtnDisassemble_Lock() {
    weapon_detail::Click();
    weapon_detail::Toast(TableManager::GetString(kTextEquipped));
}

void UICom_Weapon_Item::BroadcastCheckAll(bool check) {
    weapon_detail::Click();
    HideSameBtns();
    // Names this row as the exception, because its own tick was already set by the tap that
    // brought up the button.
    ObserverSystem::Handler::Broadcast(Msg::OnDisassembleCheckAll(_weapon, this, check));
}

// Applies another row's choice to this one and returns whether it was taken. Equipped weapons, the
// sending row, weapons with a different index and locked Ego weapons are left as they are and
// return false.
bool UICom_Weapon_Item::CheckAll(const Msg::OnDisassembleCheckAll& msg) {
    if (!_weapon || !msg._weapon || _weapon->pIsEquip() || msg._except == this) return false;
    if (_weapon->GetIndex() != msg._weapon->GetIndex()) return false;
    if (const WeaponInfo_Ego* ego = weapon_detail::AsEgo(_weapon.get()); ego && ego->pIsLocked())
        return false;
    SetChecked(msg._check);
    if (msg._check)
        if (SceneObject* icon = _gbjCheckIcon.Get()) {
            // Ends a jump still in progress and puts the icon back at zero. The jump below lands
            // where the icon is when it starts, so without this a second tick mid-jump would leave
            // it off its place.
            engine::tween::Kill(icon);
            icon->SetLocalPosition({0, 0, 0});
            engine::tween::LocalJump(icon, icon->localPosition(), 20, 1, 0.5f).SetUpdate(true);
        }
    // The choice for all has just been made, so this row's own offer and its timer go away too.
    HideSameBtns();
    return true;
}

void UICom_Weapon_Item::ShowTutorialGuide(bool isShow) {
    SetActive(_gbjTutorial, isShow);
}
