/*
 * Builds the formation bar's template and keeps its slots in step with the weapon data. Awake
 * finds the slots by name and gives them their indices; Show registers for events and redraws the
 * bar, which also picks up changes made while it was hidden. Events then lead to a full redraw, a
 * lock check or a single slot's update, depending on what changed. The drag, skill and gold-level
 * switches are separate: they are stored on the panel and passed straight to the slots.
 */
#include "weapons/board/UIPanel_Formation.h"

#include <string>

#include "core/Msg.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"
#include "ui/UIShineEffect.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"

using engine::SceneObject;
using engine::Vec2;
using ObserverSystem::EType;
using Slot = UICom_Formation_Slot;

namespace tp = template_parts;
namespace Msg = ObserverSystem::Msg;

namespace {

// Between the lane and the count line over the board; a dragged icon rises into it.
constexpr float kBarY = 72;
constexpr float kSlotStep = 115;
constexpr Vec2 kSlotSize = {108, 108};

std::shared_ptr<const engine::Sprite> Badge(std::string name, Vec2 size, engine::Color color) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(name), "Formation", size, color});
}

// Parts are pictures that let presses through, so those over a slot do not take them from the
// slot's root. Captions do the same for text.
engine::Image* Part(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size,
                    Vec2 pos = {}) {
    auto* image = tp::Picture(parent, name, color, size, pos);
    image->SetRaycastTarget(false);
    return image;
}

engine::Image* Filled(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size, Vec2 pos,
                      engine::FillMethod method) {
    auto* image = Part(parent, name, color, size, pos);
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(method);
    return image;
}

engine::Text* Caption(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos, int32_t fontSize) {
    auto* text = tp::Label(parent, name, size, pos, fontSize);
    text->SetRaycastTarget(false);
    return text;
}

// Builds one slot with its lock, purchase, empty and equipped views as sibling objects, later ones
// added over earlier ones. Subtracting 2.5 centres six slots on x 0: index 0 lands at -287.5 and
// index 5 at 287.5, with 7 units between boxes 108 wide.
void SlotTemplate(SceneObject* root, int32_t index) {
    // The transparent root takes the slot's presses and drags.
    auto* o = tp::Picture(root, UIPanel_Formation::kSlotNames[index], {1, 1, 1, 0}, kSlotSize,
                          {(static_cast<float>(index) - 2.5f) * kSlotStep, kBarY})
                  ->gameObject();

    auto* lock = Part(o, "Lock", {0.1f, 0.1f, 0.12f, 0.9f}, {104, 104})->gameObject();
    Caption(lock, "NeedStage", {100, 70}, {}, 22);

    // Made with Picture and not Part, because Part turns raycasts off and the button has to
    // receive presses.
    auto* buy = tp::AddButton(tp::Picture(o, "ActiveBtn", {0.25f, 0.45f, 0.3f, 1}, {104, 104}))->gameObject();
    Part(buy, "Gem", {1, 1, 1, 1}, {30, 30}, {-28, -28})
        ->SetSprite(tp::LoadSprite({"Atlas/UI", "Goods_Gem"}));
    Caption(buy, "NeedGem", {70, 30}, {14, -28}, 22);

    // Shares the slot's centre with the lock and the purchase button, so it is a sibling of theirs
    // and not a child of Equip.
    Part(o, "UnEquip", {0.2f, 0.2f, 0.25f, 0.8f}, {104, 104});

    auto* equip = tp::Rect(o, "Equip", kSlotSize)->gameObject();
    // Dark behind the icon, so the slot's number and level read on it.
    Part(equip, "IconBack_1", {0.2f, 0.22f, 0.28f, 1}, {104, 104});
    // The second back and the second icon are radial fills laid exactly over the first ones, so a
    // partial fill shows the picture beneath in the rest of the circle.
    Filled(equip, "IconBack_2", {0.2f, 0.22f, 0.28f, 1}, {104, 104}, {}, engine::FillMethod::Radial360);
    Part(equip, "IconBack_3", {1, 1, 1, 0}, {104, 104});
    Part(equip, "Icon_1", {1, 1, 1, 1}, {90, 90});
    Filled(equip, "Icon_2", {1, 1, 1, 1}, {90, 90}, {}, engine::FillMethod::Radial360);
    Part(equip, "Icon_4", {1, 1, 1, 0}, {90, 90});
    Part(equip, "JobIcon", {1, 1, 1, 1}, {26, 26}, {-38, 38});
    // The slot's number in its job's colour, on a dark patch whatever the box's colour, under
    // the job badge and clear of the weapon picture's own index in its top-right corner.
    Part(equip, "IndexBack", {0.08f, 0.08f, 0.1f, 1}, {26, 26}, {-38, 10});
    Caption(equip, "IndexNum", {26, 26}, {-38, 10}, 22)->SetText(std::to_string(index + 1));
    auto* reinforce = Part(equip, "Reinforce", {0.3f, 0.5f, 0.9f, 1}, {32, 24}, {-34, -20})->gameObject();
    Caption(reinforce, "Text", {32, 24}, {}, 18);
    auto* super = Part(equip, "ReinforceSuper", {0.9f, 0.4f, 0.2f, 1}, {32, 24}, {-34, -20})->gameObject();
    Caption(super, "Text", {32, 24}, {}, 18);
    auto* gold = tp::Rect(equip, "LevelGold", {80, 22}, {10, -28})->gameObject();
    // A dark strip under the level, over whatever the weapon's picture is.
    tp::Picture(gold, "Back", {0.08f, 0.08f, 0.1f, 0.9f}, {80, 22})->SetRaycastTarget(false);
    Caption(gold, "Text", {80, 22}, {}, 18);
    Caption(equip, "LevelSoul", {50, 22}, {30, 14}, 18);
    Part(equip, "HpBack", {0.1f, 0.1f, 0.1f, 1}, {100, 8}, {0, -46});
    // The bars' colours are their pictures': the slot tints them white, flashing on a change.
    Filled(equip, "Hp", {0.9f, 0.25f, 0.25f, 1}, {100, 8}, {0, -46}, engine::FillMethod::Horizontal)
        ->SetSprite(tp::LoadSprite({"Atlas/InGame", "HeroInfo_Hp"}));
    Part(equip, "MpBack", {0.1f, 0.1f, 0.1f, 1}, {100, 6}, {0, -54});
    Filled(equip, "Mp", {0.3f, 0.5f, 1, 1}, {100, 6}, {0, -54}, engine::FillMethod::Horizontal)
        ->SetSprite(tp::LoadSprite({"Atlas/InGame", "HeroInfo_Mp"}));
    equip->AddComponent<UIShineEffect>();

    auto* slot = o->AddComponent<Slot>();
    // The order fixes the index of each badge in _sprJobs, so a job added in the middle would
    // shift those after it.
    for (const char* job : {"Job_Squire", "Job_Knight", "Job_Wizard", "Job_Cleric", "Job_Tank"})
        slot->_sprJobs.push_back(Badge(job, {26, 26}, {0.9f, 0.9f, 0.9f, 1}));
}

// The panel component goes on after the slots, so they exist by the time its Awake looks them up
// by name.
void Template(SceneObject& root) {
    for (int32_t i = 0; i < GlobalDefines::_equipMax; ++i) SlotTemplate(&root, i);
    root.AddComponent<UIPanel_Formation>();
}

// Registration runs during static initialisation, under the path derived from the panel type, so
// no explicit call is needed.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Formation), Template);

}  // namespace

WeaponData& UIPanel_Formation::Weapons() {
    return GameData::Instance().pWeaponData();
}

void UIPanel_Formation::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Formation;
    _isFade = false;
    // A slot that is not found leaves a null entry; GetSlot then returns null for it and the loops
    // over the slots skip it.
    for (int32_t i = 0; i < GlobalDefines::_equipMax; ++i) {
        SceneObject* o = gameObject()->Find(kSlotNames[i]);
        Slot* slot = o ? o->GetComponent<Slot>() : nullptr;
        _slots[static_cast<size_t>(i)] = slot;
        // The slot learns its index here, which must match its place in _slots, as the weapon data
        // is read by the same index.
        if (slot) slot->Init(i);
    }
}

void UIPanel_Formation::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// Returns null for an index outside 0 to _equipMax - 1 as well as for a missing slot, so callers
// can pass an event's index unchecked but must test the result.
UICom_Formation_Slot* UIPanel_Formation::GetSlot(int32_t index) const {
    if (index < 0 || index >= GlobalDefines::_equipMax) return nullptr;
    return _slots[static_cast<size_t>(index)].Get();
}

bool UIPanel_Formation::Show() {
    const bool shown = UIPanel_Base::Show();
    for (EType type : {EType::OnChangeStage, EType::OnWeaponSlotActivated, EType::OnWeaponEquip,
                       EType::OnWeaponUnequip, EType::OnEquipWeaponSwap})
        ObserverSystem::Handler::RegListner(this, type);
    // Nothing is heard while the panel is hidden, so the slots are brought up to date once here.
    Update_Slots();
    return shown;
}

bool UIPanel_Formation::Hide(bool immediately) {
    const bool hidden = UIPanel_Base::Hide(immediately);
    ObserverSystem::Handler::RemoveListner(this);
    return hidden;
}

// Equipping, unequipping and swapping redraw the whole bar, since a swap touches more than one
// slot. A purchase changes just the slot it names, and a stage change can only turn locks into
// purchase buttons.
void UIPanel_Formation::OnEvent(const Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnWeaponEquip:
        case EType::OnWeaponUnequip:
        case EType::OnEquipWeaponSwap:
            Update_Slots();
            return;
        case EType::OnWeaponSlotActivated:
            if (const auto* m = msg.As<Msg::OnWeaponSlotActivated>()) OnOnWeaponSlotActivated(m->_index);
            return;
        case EType::OnChangeStage:
            Update_Slots_Lock();
            return;
        default:
            return;
    }
}

// Chooses one of four views per slot. An open slot shows its weapon, or the empty view when there
// is no equip entry or the entry has no weapon. A closed slot compares the best stage with its
// unlock stage: if that were 50, a best of 49 shows the lock with 50 on it, and a best of 50 shows
// the purchase button.
void UIPanel_Formation::Update_Slots() {
    WeaponData& weapons = Weapons();
    const int32_t best = GameData::Instance().GetStageBest();
    for (int32_t i = 0; i < GlobalDefines::_equipMax; ++i) {
        Slot* slot = GetSlot(i);
        if (!slot) continue;
        if (!weapons.pIsEquipLocks()[static_cast<size_t>(i)]) {
            const EquipInfo* equip = weapons.GetEquip(i);
            if (equip && equip->pWeapon())
                slot->SetEquip(equip->pWeapon());
            else
                slot->SetUnEquip();
            continue;
        }
        const int32_t stage = Slot::GetUnlockStage(i);
        if (best < stage)
            slot->SetLock(stage);
        else
            slot->SetActivateBtn();
    }
}

// Looks only at slots now showing the lock, so equipped, empty and purchasable ones are left as
// they are. Reaching exactly the unlock stage is enough, the same limit as in Update_Slots.
void UIPanel_Formation::Update_Slots_Lock() {
    const int32_t best = GameData::Instance().GetStageBest();
    for (int32_t i = 0; i < GlobalDefines::_equipMax; ++i)
        if (Slot* slot = GetSlot(i);
            slot && slot->pType() == Slot::EType::Lock && best >= Slot::GetUnlockStage(i))
            slot->SetActivateBtn();
}

// A slot just purchased holds no weapon yet, so it goes straight to the empty view without reading
// the weapon data.
void UIPanel_Formation::OnOnWeaponSlotActivated(int32_t index) {
    if (Slot* slot = GetSlot(index)) slot->SetUnEquip();
}

// The panel keeps its own copy of the flag for pIsDragAble, so the value must be changed here and
// not on single slots, or the two would differ. The skill and gold-level switches follow the same
// pattern.
void UIPanel_Formation::SetDragAble(bool isAble) {
    _isDragAble = isAble;
    for (const auto& ref : _slots)
        if (Slot* slot = ref.Get()) slot->pIsDragAble(isAble);
}

void UIPanel_Formation::SetUseSkillAble(bool isAble) {
    _isUseSkillAble = isAble;
    for (const auto& ref : _slots)
        if (Slot* slot = ref.Get()) slot->pIsUseSkill(isAble);
}

void UIPanel_Formation::SetStageUse() {
    SetDragAble(true);
    SetUseSkillAble(true);
    ShowGoldLevel(true);
}

void UIPanel_Formation::ShowGoldLevel(bool isShow) {
    _isShowGoldLevel = isShow;
    for (const auto& ref : _slots)
        if (Slot* slot = ref.Get()) slot->ShowGoldLevel(isShow);
}
