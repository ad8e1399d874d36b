/*
 * Builds the disassemble question in code and runs it. Template lays out the node tree and is
 * registered under the panel type's path; Awake then finds those nodes by the same names and keeps
 * references to the texts and buttons. Init, called for each question, stores the callback, totals
 * the yield through Sum and writes the four lines. The answer leaves through OnBtnConfirm or
 * OnBtnCancel, which both report to that callback.
 */
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"

#include <string>
#include <utility>

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/WeaponPopup.h"

using engine::SceneObject;
using Table_Enums::EItemType;
using Table_Enums::EWeaponType;

namespace tp = template_parts;

namespace {

// The four yield lines: the item, and where its line stands in the popup.
struct Line {
    // Used both as the node name in Template and as a path segment in Awake, so both sides change
    // together.
    const char* name;
    EItemType item;
};
// The order is fixed: Awake ties indices 0 to 3 to the four text fields, and Template stacks the
// rows from top to bottom in this order.
constexpr Line kLines[] = {{"WeaponStone_1", EItemType::WeaponStone_1},
                           {"WeaponStone_2", EItemType::WeaponStone_2},
                           {"SoulStone_5Grade", EItemType::Soulstone_5star},
                           {"SoulStone_6Grade", EItemType::Soulstone_6star}};

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {640, 640})->gameObject();
    tp::Label(box, "Title", {580, 60}, {0, 260}, 34)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_AskDisassemble::kTextTitle);
    tp::Label(box, "Desc", {580, 70}, {0, 185}, 26)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_AskDisassemble::kTextDesc);
    // Rows are 64 high and 76 apart, leaving gaps of 12: they land at 95, 19, -57 and -133, above
    // the buttons at -250. A fifth row would land at -209 and overlap them.
    float y = 95;
    for (const Line& line : kLines) {
        auto* row = tp::Rect(box, line.name, {560, 64}, {0, y})->gameObject();
        tp::Picture(row, "Icon", {1, 1, 1, 1}, {56, 56}, {-245, 0})->SetRaycastTarget(false);
        tp::Label(row, "Title", {250, 56}, {-80, 0}, 26, engine::TextAnchor::MiddleLeft);
        tp::Label(row, "Value", {210, 56}, {165, 0}, 26, engine::TextAnchor::MiddleLeft);
        y -= 76;
    }
    auto* confirm = tp::TextButton(box, "BtnConfirm", {-140, -250}, {240, 84});
    confirm->Find("Text")->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_AskDisassemble::kTextConfirm);
    auto* cancel = tp::TextButton(box, "BtnCancel", {140, -250}, {240, 84});
    cancel->Find("Text")->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_AskDisassemble::kTextCancel);
    // Added once the whole tree stands, so every child exists when Awake looks it up by path.
    root.AddComponent<UIPanel_Weapon_AskDisassemble>();
}

// The initialiser does the work: registration happens during static initialisation, before the
// panel can be asked for by its type.
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Weapon_AskDisassemble), Template);

// Equal bounds collapse to one number: 3 and 3 give ": 3", 3 and 5 give ": 3 ~ 5", and a kind with
// no weapons gives ": 0".
std::string Range(int64_t low, int64_t high) {
    return low == high ? ": " + std::to_string(low)
                       : ": " + std::to_string(low) + " ~ " + std::to_string(high);
}

}  // namespace

// With bounds of 1 and 3, two Ego weapons of grade 5 and one SuperEgo of grade 6 give stone_1 2 to
// 6, stone_2 1 to 3, soul_5 2 and soul_6 2. An empty list gives all zeros.
UIPanel_Weapon_AskDisassemble::Yield UIPanel_Weapon_AskDisassemble::Sum(
    const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons) {
    using engine::num::SaturatingAdd;
    // One pair of bounds serves both stone kinds; the weapon's type decides only which kind it is
    // added to.
    const int64_t low = _101_global_value::Value1(kStoneLowKey);
    const int64_t high = _101_global_value::Value1(kStoneHighKey);
    Yield y;
    for (const auto& w : weapons) {
        if (!w) continue;
        const EWeaponType type = w->GetWeaponType();
        if (type == EWeaponType::Ego) {
            // Saturating sums stop at the limit of int64_t, where a plain signed addition would
            // overflow with undefined behaviour.
            y.stone_1_low = SaturatingAdd(y.stone_1_low, low);
            y.stone_1_high = SaturatingAdd(y.stone_1_high, high);
        } else if (type == EWeaponType::SuperEgo) {
            y.stone_2_low = SaturatingAdd(y.stone_2_low, low);
            y.stone_2_high = SaturatingAdd(y.stone_2_high, high);
        }
        // Souls are counted apart from stones: the type sets how many, the star grade sets which
        // kind, and grades other than 5 and 6 add none.
        const int64_t souls = type == EWeaponType::SuperEgo ? 2 : 1;
        if (w->GetStarGrade() == 5) y.soul_5 = SaturatingAdd(y.soul_5, souls);
        if (w->GetStarGrade() == 6) y.soul_6 = SaturatingAdd(y.soul_6, souls);
    }
    return y;
}

void UIPanel_Weapon_AskDisassemble::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon_AskDisassemble;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    // Builds paths such as "Container/WeaponStone_1/Value", which must match the tree made in
    // Template.
    const auto value = [root](const Line& line) {
        return tp::FindComponent<engine::Text>(root, std::string("Container/") + line.name + "/Value");
    };
    _textWeaponStone_1 = value(kLines[0]);
    _textWeaponStone_2 = value(kLines[1]);
    _textSoulStone_5Grade = value(kLines[2]);
    _textSoulStone_6Grade = value(kLines[3]);
    ResourceManager* resources = ResourceManager::Instance();
    for (const Line& line : kLines) {
        const std::string path = std::string("Container/") + line.name;
        // Without a ResourceManager the sprite is set to null and the rest of the setup still
        // runs.
        if (auto* icon = tp::FindComponent<engine::Image>(root, path + "/Icon"))
            icon->SetSprite(resources ? resources->GetSprite_ItemType(line.item) : nullptr);
        if (auto* title = tp::FindComponent<engine::Text>(root, path + "/Title"))
            title->SetText(TableManager::GetItemTypeTitle(line.item, 0));
    }
    _gbjBtnConfirm = root->Find("Container/BtnConfirm");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    tp::BindClick(_gbjBtnConfirm.Get(), [this] { OnBtnConfirm(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
}

// Relies on Awake having filled the references, since a missing text is skipped silently. All four
// lines are rewritten on every call, so no numbers from an earlier question remain.
void UIPanel_Weapon_AskDisassemble::Init(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                         std::function<void(bool)> onConfirm) {
    // Replaces any earlier callback without calling it.
    _onConfirm = std::move(onConfirm);
    weapon_popup::ScaleIn(_rtContainer.Get());
    const Yield y = Sum(weapons);
    if (auto* t = _textWeaponStone_1.Get()) t->SetText(Range(y.stone_1_low, y.stone_1_high));
    if (auto* t = _textWeaponStone_2.Get()) t->SetText(Range(y.stone_2_low, y.stone_2_high));
    if (auto* t = _textSoulStone_5Grade.Get()) t->SetText(": " + std::to_string(y.soul_5));
    if (auto* t = _textSoulStone_6Grade.Get()) t->SetText(": " + std::to_string(y.soul_6));
}

// Neither hides the popup nor clears the callback, so each press while it is up calls it with true
// again.
void UIPanel_Weapon_AskDisassemble::OnBtnConfirm() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The copy keeps the callback alive should it hide and re-init the popup.
    if (auto confirm = _onConfirm) confirm(true);
}

void UIPanel_Weapon_AskDisassemble::OnBtnCancel(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Hiding comes first, so the callback may open this popup again without that being undone
    // here. The move into a local keeps the function alive during the call, even if Init replaces
    // the member; an empty one is skipped.
    Hide(false);
    if (auto confirm = std::move(_onConfirm)) confirm(false);
}

// Does not touch the callback, so a caller that hides the popup after a confirmed request gets no
// false answer from it.
bool UIPanel_Weapon_AskDisassemble::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

// Goes through the cancel path so the caller still hears false, only without the click sound, and
// returns true whatever Hide returned.
bool UIPanel_Weapon_AskDisassemble::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}
