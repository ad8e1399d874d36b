/*
 * Builds the picker and its slot as code-made templates, then runs the choice from tap to answer.
 * Init fills pooled slots and hands each a callback into the panel; a tapped slot passes itself to
 * OnBtnSlotSelect, which moves the mark, stores the key, swaps the confirm button in and opens a
 * preview. Confirm and cancel then answer through the one callback stored by Init. The child names
 * used in the templates must match the paths looked up in the two Awake methods.
 */
#include "weapons/screens/UIPanel_Weapon_Select.h"

#include <memory>
#include <string>

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;

namespace {

constexpr engine::Color kBox{0.15f, 0.15f, 0.2f, 1};
constexpr Vec2 kSlot{580, 120};
constexpr float kSlotStep = 130;

// Does nothing for a null object or one already in the wanted state, so callers can set states
// freely without repeated switches.
void SetActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Decoration only: with raycasts off, a picture lying on a button does not take the touch meant
// for it.
engine::Image* Part(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size,
                    Vec2 pos = {}) {
    auto* image = tp::Picture(parent, name, color, size, pos);
    image->SetRaycastTarget(false);
    return image;
}

void Localised(engine::Text* text, int32_t key) {
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

void SlotTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kSlot);
    // The selected mark and the frame of weapons above five stars are rims round the row.
    Part(&root, "Selected", {1, 0.85f, 0.2f, 1}, kSlot + Vec2{10, 10});
    // Growing the size by 4 leaves a rim of 2 on each side, inside the rim of 5 that the selected
    // mark gets from its 10. Both are made before Btn, which then covers their middle.
    Part(&root, "Frame", {0.85f, 0.35f, 0.15f, 1}, kSlot + Vec2{4, 4});
    auto* back = tp::Picture(&root, "Btn", {0.22f, 0.25f, 0.32f, 1}, kSlot);
    tp::AddButton(back);
    Part(back->gameObject(), "Icon", {1, 1, 1, 1}, {100, 100}, {-230, 0});
    tp::Label(back->gameObject(), "Name", {400, 50}, {50, 20}, 26, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    // Star i sits at -188 + 26 * i, so six stars of width 20 run from -188 to -58 with gaps of 6.
    // Awake finds them again by the same Star_ names.
    auto* stars = tp::Rect(back->gameObject(), "Stars", {400, 24}, {50, -28})->gameObject();
    for (int32_t i = 0; i < UICom_Weapon_Select_Slot::kStarCount; ++i)
        Part(stars, "Star_" + std::to_string(i), {1, 0.82f, 0.25f, 1}, {20, 20},
             {-188 + 26 * static_cast<float>(i), 0});
    // Added after the children, because Awake looks them up by path.
    root.AddComponent<UICom_Weapon_Select_Slot>();
}

void Template(SceneObject& root) {
    // A sheet over the lower half: the preview of the chosen weapon shows above it.
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.25f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBox, {680, 560}, {0, -350})->gameObject();
    Localised(tp::Label(box, "Title", {600, 50}, {0, 245}, 30), UIPanel_Weapon_Select::kTextTitle);
    tp::ScrollList(box, "List", "Slots", {0.08f, 0.08f, 0.1f, 1}, {620, 330}, {0, 45});
    auto* cancel = tp::TextButton(box, "BtnCancel", {-150, -210}, {240, 80});
    Localised(tp::FindComponent<engine::Text>(cancel, "Text"), UIPanel_Weapon_Select::kTextCancel);
    auto* confirm = tp::TextButton(box, "BtnConfirm", {150, -210}, {240, 80});
    Localised(tp::FindComponent<engine::Text>(confirm, "Text"), UIPanel_Weapon_Select::kTextConfirm);
    // A grey twin with the place and size of BtnConfirm. It gets no click handler, and the panel
    // shows one of the two at a time, so confirm can't be pressed before a slot is chosen.
    auto* off = tp::Picture(box, "BtnConfirm_Deactivated", {0.4f, 0.4f, 0.42f, 1}, {240, 80}, {150, -210});
    Localised(tp::Label(off->gameObject(), "Text", {240, 80}, {}, 28), UIPanel_Weapon_Select::kTextConfirm);
    root.AddComponent<UIPanel_Weapon_Select>();
}

// Registration runs as a side effect of initialising this constant. The && means the panel's
// template is registered only if the slot's registration returned true.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Select_Slot::kTemplatePath, SlotTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Weapon_Select), Template);

}  // namespace

// --- one slot

void UICom_Weapon_Select_Slot::Awake() {
    SceneObject* root = gameObject();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Btn/Icon");
    _textName = tp::FindComponent<engine::Text>(root, "Btn/Name");
    for (int32_t i = 0; i < kStarCount; ++i)
        _gbjStars.emplace_back(root->Find("Btn/Stars/Star_" + std::to_string(i)));
    _gbjFrame = root->Find("Frame");
    _gbjSelected = root->Find("Selected");
    tp::BindClick(root->Find("Btn"), [this] { OnBtnSelect(); });
}

// Slots are reused from a pool, so this must set afresh whatever an earlier weapon left behind,
// including the frame and the selected mark.
void UICom_Weapon_Select_Slot::Init(int32_t weaponKey,
                                    std::function<void(UICom_Weapon_Select_Slot*)> onSelect) {
    _weaponKey = weaponKey;
    _onSelect = std::move(onSelect);
    const auto* row = _103_ego_weapon::GetItem(weaponKey);
    if (!row) return;
    if (auto* icon = _imgIcon.Get())
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_Weapon_XL(weaponKey));
    if (auto* name = _textName.Get()) name->SetText(TableManager::GetString(row->_name));
    // A grade of 3 lights stars 0 to 2 and turns 3 to 5 off; a grade above six would light all six
    // and no more.
    for (size_t i = 0; i < _gbjStars.size(); ++i)
        SetActive(_gbjStars[i].Get(), static_cast<int32_t>(i) < row->_star_grade);
    SetActive(_gbjFrame.Get(), row->_star_grade > 5);
    SetActive(_gbjSelected.Get(), false);
}

void UICom_Weapon_Select_Slot::Select(bool selected) {
    SetActive(_gbjSelected.Get(), selected);
}

void UICom_Weapon_Select_Slot::OnBtnSelect() {
    PlayButtonSound();
    if (_onSelect) _onSelect(this);
}

// --- the picker

void UIPanel_Weapon_Select::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon_Select;
    SceneObject* root = gameObject();
    _rtSlots = engine::RectTransform::Of(root->Find("Container/List/Slots"));
    _gbjBtnConfirm = root->Find("Container/BtnConfirm");
    _gbjBtnConfirm_Deactivated = root->Find("Container/BtnConfirm_Deactivated");
    tp::BindClick(_gbjBtnConfirm.Get(), [this] { OnBtnConfirm(); });
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
}

// Starts a new choice: it drops the earlier key and callback and puts the confirm button back to
// its grey twin.
void UIPanel_Weapon_Select::Init(const std::vector<int32_t>& weaponKeys,
                                 std::function<void(int32_t)> onSelect) {
    // Slots from the last call are hidden first, so a shorter list leaves none of the old ones
    // showing.
    for (auto& ref : _slots)
        if (auto* slot = ref.Get()) SetActive(slot->gameObject(), false);
    SceneObject* parent = _rtSlots ? _rtSlots->gameObject() : nullptr;
    for (size_t i = 0; i < weaponKeys.size(); ++i) {
        UICom_Weapon_Select_Slot* slot = TakePooledRow(_slots, parent, true);
        if (!slot) break;
        slot->Init(weaponKeys[i], [this](UICom_Weapon_Select_Slot* s) { OnBtnSlotSelect(s); });
        // Slot 0 has its centre at -10 - 60 = -70 and slot 1 at -200: a top margin of 10, then
        // gaps of 10 between rows of height 120.
        tp::PlaceRow(slot->gameObject(), {0, -10 - kSlot.y / 2 - kSlotStep * static_cast<float>(i)});
    }
    // The height follows the number of keys and the width stays as it is. Three keys give 20 + 390
    // = 410; the third slot ends at -390, which leaves 20 below it.
    if (auto* content = _rtSlots.Get())
        content->SetSizeDelta(
            {content->sizeDelta().x, 20 + kSlotStep * static_cast<float>(weaponKeys.size())});
    _onSelect = std::move(onSelect);
    // 0 stands for no choice, the same value that cancel reports.
    _selectedWeaponKey = 0;
    SetActive(_gbjBtnConfirm.Get(), false);
    SetActive(_gbjBtnConfirm_Deactivated.Get(), true);
}

std::vector<UICom_Weapon_Select_Slot*> UIPanel_Weapon_Select::ShownSlots() const {
    std::vector<UICom_Weapon_Select_Slot*> shown;
    for (const auto& ref : _slots)
        if (auto* slot = ref.Get(); slot && slot->gameObject()->activeSelf()) shown.push_back(slot);
    return shown;
}

void UIPanel_Weapon_Select::OnBtnSlotSelect(UICom_Weapon_Select_Slot* slot) {
    // Clearing every mark before setting one keeps at most one slot marked, without having to
    // remember the last one.
    for (auto& ref : _slots)
        if (auto* s = ref.Get()) s->Select(false);
    if (!slot) return;
    slot->Select(true);
    _selectedWeaponKey = slot->pWeaponKey();
    SetActive(_gbjBtnConfirm.Get(), true);
    SetActive(_gbjBtnConfirm_Deactivated.Get(), false);
    const auto* row = _103_ego_weapon::GetItem(_selectedWeaponKey);
    // The choice already stands at this point; only the preview needs the table row.
    if (!row) return;
    // A preview: no server id, no collection or rate bonuses.
    weapon_detail::OpenDetail(
        EUIPanelType::WeaponDetail_2,
        std::make_shared<WeaponInfo_Ego>(row, 0, ECampType::Player, WeaponInfo_Ego::Bonus{}), true, false);
    // The picker stays in front of its preview, so its slots and buttons keep their touches.
    gameObject()->SetAsLastSibling();
}

void UIPanel_Weapon_Select::OnBtnConfirm() {
    PlayButtonSound();
    if (_onSelect) _onSelect(_selectedWeaponKey);
}

void UIPanel_Weapon_Select::OnBtnCancel(bool isSound) {
    if (isSound) PlayButtonSound();
    // Hiding comes before the answer, so a callback that opens this picker again is not undone by
    // a late Hide.
    Hide(false);
    if (_onSelect) _onSelect(0);
}

// The back button counts as a cancel without the sound, so the caller still gets its 0.
bool UIPanel_Weapon_Select::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// The preview is closed together with the picker, whichever way the picker is hidden, so it is not
// left open by itself.
bool UIPanel_Weapon_Select::Hide(bool immediately) {
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::WeaponDetail_2, immediately);
    return UIPanel_Base::Hide(immediately);
}
