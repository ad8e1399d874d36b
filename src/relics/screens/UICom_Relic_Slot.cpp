/*
 * Builds the relic card's object tree in code, registers it as a template, and fills a card from
 * an owned relic or from a bare table row. The names given in Template are the paths Awake
 * searches, so the two must change together. The owned forms go through Take, which stores the
 * relic, then Init_Base, which draws the shared parts; after that they settle which buttons show
 * on the right. The equip, reinforce and repair handlers read the stored relic when clicked and
 * hand the work to RelicManager or a panel.
 */
#include "relics/screens/UICom_Relic_Slot.h"

#include <string>

#include "core/ArrayPool.h"
#include "core/BigIntegerUtils.h"
#include "core/EAssetType.h"
#include "core/GlobalColors.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "relics/screens/UIPanel_Relic_Reinforce.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using Table_Enums::EOption_Grade;
using Table_Enums::ERelicSetType;

namespace tp = template_parts;

namespace {

// The height is the same 102 as UICom_Relic_Group::_slotHeight.
constexpr engine::Vec2 kCardSize{640, 102};
constexpr engine::Vec2 kSideButton{200, 84};
// Centre of the right-hand buttons: 200 wide at 215 they run from 115 to 315, inside the card's
// half width of 320 and clear of Btn, which ends at 95.
constexpr float kSideX = 215;

// The chance caption of every card, rebuilt in place.
std::string& Builder() {
    // One string shared by all cards: a caller must clear it before writing and must not keep the
    // reference, as the next card overwrites the text.
    static std::string sb;
    return sb;
}

// Tests the object's own flag, not whether its parents are active, so a part under a hidden holder
// still gets its state; a missing part is skipped.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get(); p && p->activeSelf() != on) p->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (auto* p = t.Get()) p->SetText(text);
}

// Option grades count from 1, so grade 1 takes entry 0 and grade 6 the set colour. Anything else,
// such as 0 or 7, gives null, which the caller must test.
const engine::Color* GradeColor(int32_t grade) {
    static const engine::Color* colors[] = {
        &GlobalColors::_relicOption_Normal, &GlobalColors::_relicOption_Magic,
        &GlobalColors::_relicOption_Rare,   &GlobalColors::_relicOption_Unique,
        &GlobalColors::_relicOption_Legend, &GlobalColors::_relicOption_Set};
    return grade >= 1 && grade <= 6 ? colors[grade - 1] : nullptr;
}

// Labels lie on top of the card's button, so they ignore raycasts; otherwise they would catch
// clicks meant for it.
engine::Text* CardLabel(SceneObject* parent, const char* name, engine::Vec2 size, engine::Vec2 pos,
                        int32_t fontSize) {
    auto* text = tp::Label(parent, name, size, pos, fontSize, engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    return text;
}

SceneObject* SideButton(SceneObject* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                        int32_t fontSize = 22) {
    SceneObject* button = tp::TextButton(parent, name, pos, size);
    if (auto* caption = tp::FindComponent<engine::Text>(button, "Text")) caption->SetFontSize(fontSize);
    return button;
}

// Every name here is part of a path that Awake looks up; renaming or moving a child means changing
// its path there as well.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kCardSize);
    root.AddComponent<engine::Image>()->SetColor({0.18f, 0.18f, 0.24f, 1});
    // Zero-sized marks at y 51 and -51, the card's upper and lower edges, handed out through
    // pRT_Top and pRT_Bottom.
    tp::Rect(&root, "Top", {0, 0}, {0, kCardSize.y / 2});
    tp::Rect(&root, "Bottom", {0, 0}, {0, -kCardSize.y / 2});

    // The card's own button is its left part, clear of the buttons on the right.
    // Near black, so every option grade's colour reads on it.
    auto* btn = tp::Picture(&root, "Btn", {0.02f, 0.02f, 0.03f, 1}, {410, 96}, {-110, 0});
    tp::AddButton(btn);
    SceneObject* b = btn->gameObject();
    tp::Picture(b, "Frame", {0.5f, 0.5f, 0.5f, 1}, {84, 84}, {-155, 0})->SetRaycastTarget(false);
    tp::Picture(b, "Icon", {1, 1, 1, 1}, {64, 64}, {-155, 0})->SetRaycastTarget(false);
    tp::Picture(b, "Grade", {1, 1, 1, 1}, {26, 26}, {-184, 30})->SetRaycastTarget(false);
    auto* badge = tp::Picture(b, "Badge", {0.1f, 0.1f, 0.1f, 1}, {34, 26}, {-128, -30});
    badge->SetRaycastTarget(false);
    CardLabel(badge->gameObject(), "Text", {34, 26}, {}, 18)->SetAlignment(engine::TextAnchor::MiddleCenter);
    tp::Picture(b, "Equiped", {0.95f, 0.8f, 0.2f, 1}, {16, 16}, {-186, -32})->SetRaycastTarget(false);
    // The two layouts share one area and Init_Base shows one of them. Layout1 gives the name the
    // full width, -95 to 195; Layout2 cuts it to -95 to 95 so that the slot name fits at 99 to
    // 195.
    SceneObject* l1 = tp::Rect(b, "Layout1", {410, 96})->gameObject();
    CardLabel(l1, "Name", {290, 30}, {50, 30}, 22);
    CardLabel(l1, "OptionGrade", {290, 28}, {50, 3}, 24);
    SceneObject* l2 = tp::Rect(b, "Layout2", {410, 96})->gameObject();
    CardLabel(l2, "Name", {190, 30}, {0, 30}, 22);
    CardLabel(l2, "SlotName", {96, 30}, {147, 30}, 18);
    CardLabel(l2, "OptionGrade", {290, 28}, {50, 3}, 24);
    CardLabel(b, "Option", {290, 40}, {50, -27}, 18);

    // Reinforce, BtnEquip, Repair and Check all sit at the same spot, so at most one of them may
    // be active at a time.
    SceneObject* reinforce = tp::Rect(&root, "Reinforce", kSideButton, {kSideX, 0})->gameObject();
    // A dark face: the chance is written in a light colour.
    SceneObject* reinforceButton = SideButton(reinforce, "BtnReinforce", {}, kSideButton, 20);
    reinforceButton->GetComponent<engine::Image>()->SetColor({0.16f, 0.40f, 0.52f, 1});
    tp::FindComponent<engine::Text>(reinforceButton, "Text")->SetColor({1, 1, 1, 1});
    tp::Label(reinforce, "Max", kSideButton, {}, 26)->SetRaycastTarget(false);
    SideButton(&root, "BtnEquip", {kSideX, 0}, kSideButton);
    SceneObject* repair = tp::Rect(&root, "Repair", kSideButton, {kSideX, 0})->gameObject();
    // Two 40-high buttons at 22 and -22 cover 2 to 42 and -42 to -2, together the 84 height of a
    // single side button.
    SideButton(repair, "BtnRepairGem", {0, 22}, {200, 40}, 20);
    SideButton(repair, "BtnRepairRelicPoint", {0, -22}, {200, 40}, 20);
    SceneObject* check = tp::Rect(&root, "Check", kSideButton, {kSideX, 0})->gameObject();
    // These two overlap as well: which of them is active is the card's tick.
    SideButton(check, "BtnSelect", {}, kSideButton);
    SideButton(check, "BtnUnselect", {}, kSideButton);
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.55f}, kCardSize);
    // The cover is as large as the card, so it must let clicks through to the buttons beneath.
    dim->SetRaycastTarget(false);
    // Added after the children, because Awake looks them up by path.
    root.AddComponent<UICom_Relic_Slot>();
}

// Defined for the effect of its initialiser: the template is registered during static
// initialisation, with no explicit call needed.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Relic_Slot::kTemplatePath, Template);

using relic_detail::PlayButtonSound;
using relic_detail::Toast;

}  // namespace

// Finds the parts once and binds the clicks once. Filling the card again adds no listeners; the
// handlers use whatever relic is stored when they run.
void UICom_Relic_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _rtTop = engine::RectTransform::Of(root->Find("Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Bottom"));
    _btn = tp::FindComponent<engine::Button>(root, "Btn");
    _gbjLayout_1 = root->Find("Btn/Layout1");
    _gbjLayout_2 = root->Find("Btn/Layout2");
    _textNames = {tp::FindComponent<engine::Text>(root, "Btn/Layout1/Name"),
                  tp::FindComponent<engine::Text>(root, "Btn/Layout2/Name")};
    _textOptionGrades = {tp::FindComponent<engine::Text>(root, "Btn/Layout1/OptionGrade"),
                         tp::FindComponent<engine::Text>(root, "Btn/Layout2/OptionGrade")};
    _textSlotName = tp::FindComponent<engine::Text>(root, "Btn/Layout2/SlotName");
    _imgFrame = tp::FindComponent<engine::Image>(root, "Btn/Frame");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Btn/Icon");
    _imgGrade = tp::FindComponent<engine::Image>(root, "Btn/Grade");
    _gbjReinforceBadge = root->Find("Btn/Badge");
    _textReinforce = tp::FindComponent<engine::Text>(root, "Btn/Badge/Text");
    _gbjDim = root->Find("Dim");
    _textOption = tp::FindComponent<engine::Text>(root, "Btn/Option");
    _gbjReinforce = root->Find("Reinforce");
    _gbjBtnReinforce = root->Find("Reinforce/BtnReinforce");
    _gbjMax = root->Find("Reinforce/Max");
    _textReinforcePercent = tp::FindComponent<engine::Text>(root, "Reinforce/BtnReinforce/Text");
    _gbjBtnEquip = root->Find("BtnEquip");
    _gbjBtnRepair = root->Find("Repair");
    _gbjBtnRepairGem = root->Find("Repair/BtnRepairGem");
    _gbjBtnRepairRelicPoint = root->Find("Repair/BtnRepairRelicPoint");
    _textRepairGem = tp::FindComponent<engine::Text>(root, "Repair/BtnRepairGem/Text");
    _textRepairRelicPoint = tp::FindComponent<engine::Text>(root, "Repair/BtnRepairRelicPoint/Text");
    _gbjEquips = {root->Find("Btn/Equiped")};
    _gbjCheck = root->Find("Check");
    _gbjBtnSelect = root->Find("Check/BtnSelect");
    _gbjBtnUnselect = root->Find("Check/BtnUnselect");
    if (auto* t = tp::FindComponent<engine::Text>(root, "Reinforce/Max"))
        t->SetText(TableManager::GetString(kTextMax));
    // These captions stay the same for any relic, so they are written here; the chance and the
    // repair prices depend on the relic and are written by Init_WithList.
    tp::SetButtonText(_gbjBtnEquip.Get(), TableManager::GetString(kTextEquip));
    tp::SetButtonText(_gbjBtnSelect.Get(), TableManager::GetString(kTextPick));
    tp::SetButtonText(_gbjBtnUnselect.Get(), TableManager::GetString(kTextPicked));
    if (auto* b = _btn.Get()) b->onClick().AddListener([this] { OnBtn(); });
    tp::BindClick(_gbjBtnReinforce.Get(), [this] { OnBtnReinforce(); });
    tp::BindClick(_gbjBtnEquip.Get(), [this] { OnBtnEquip(); });
    tp::BindClick(_gbjBtnRepairGem.Get(), [this] { OnBtnRepairGem(); });
    tp::BindClick(_gbjBtnRepairRelicPoint.Get(), [this] { OnBtnRepairRelicPoint(); });
    tp::BindClick(_gbjBtnSelect.Get(), [this] { OnBtnDisassemble_On(); });
    tp::BindClick(_gbjBtnUnselect.Get(), [this] { OnBtnDisassemble_Off(); });
    SetActive(_gbjCheck, false);
    SetActive(_gbjBtnUnselect, false);
}

// Checks the table row too, since the callers go on to read it without a test of their own. On
// refusal the relic stored before stays in place.
bool UICom_Relic_Slot::Take(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic || !relic->pTableInfo()) return false;
    _relic = relic;
    return true;
}

// Level 0 hides the badge, levels from 1 up to one below the maximum show the number, and the
// maximum or above shows "M".
void UICom_Relic_Slot::SetBadge(int32_t level) {
    SetActive(_gbjReinforceBadge, level >= 1);
    if (level >= 1)
        SetText(_textReinforce, level < GlobalDefines::_relicReinforceMax ? std::to_string(level) : "M");
}

void UICom_Relic_Slot::Init_Base(EType type) {
    if (!_relic || !_relic->pTableInfo()) return;
    const RelicInfo& relic = *_relic;
    const auto* row = relic.pTableInfo();
    SetActive(_gbjLayout_1, type == EType::_1);
    SetActive(_gbjLayout_2, type == EType::_2);
    // Both layouts get the name and the grade, so these texts do not depend on which layout is
    // showing.
    const std::string name = TableManager::GetString(row->_name);
    for (auto& t : _textNames) SetText(t, name);
    // The bound keeps the id inside the slot names: slot 6 gives 99101575, while 7 would give
    // 99101576, which is already the first option grade name.
    if (type == EType::_2 && row->_slot >= 0 && row->_slot <= 6)
        SetText(_textSlotName, TableManager::GetString(kTextSlotName + row->_slot));
    ResourceManager* res = ResourceManager::Instance();
    if (auto* frame = _imgFrame.Get(); frame && res)
        frame->SetSprite(res->GetSprite_RelicBox(row->_is_honor == 1, relic.pOptionGrade()));
    const auto grade = static_cast<int32_t>(relic.pOptionGrade());
    if (const engine::Color* color = GradeColor(grade)) {
        // Grade 1 reads id 99101576 and grade 6 reads 99101581; the next id belongs to the relic
        // point message, so the range check in GradeColor guards this lookup too.
        const std::string gradeName = TableManager::GetString(kTextOptionGrade + grade - 1);
        for (auto& t : _textOptionGrades)
            if (auto* p = t.Get()) {
                p->SetText(gradeName);
                p->SetColor(*color);
            }
    }
    if (auto* icon = _imgIcon.Get(); icon && res) icon->SetSprite(res->GetSprite_Relic(row->_key));
    // Undoes the green that Init_WithReinforce puts on the badge, in case the same card is filled
    // again.
    if (auto* t = _textReinforce.Get()) t->SetColor({1, 1, 1, 1});
    SetBadge(relic.pReinforce());
    if (auto* g = _imgGrade.Get(); g && res) g->SetSprite(res->GetSprite_Grade(row->_grade));
    // Shows the first option's text alone; a relic without options gets an empty text, which also
    // wipes the previous one.
    SetText(_textOption,
            relic.pOptions().empty() ? std::string() : RelicManager::GetOptionDesc(relic.pOptions()[0]));
    // Init is the one that can turn the cover on, so an owned relic has to turn it off.
    SetActive(_gbjDim, false);
    for (auto& mark : _gbjEquips) SetActive(mark, relic.pIsEquiped());
}

// Writes the texts of the buttons the relic's state calls for, then lets ShowNormalButtons choose
// them. The card ends up outside the break-down mode, unticked.
void UICom_Relic_Slot::Init_WithList(const std::shared_ptr<RelicInfo>& relic) {
    if (!Take(relic)) return;
    Init_Base(EType::_1);
    // The read-only forms switch the card's button off, so a list card must switch it on again.
    if (auto* b = _btn.Get()) b->SetInteractable(true);
    // Equipped is tested before broken, the same order as in ShowNormalButtons, so the texts
    // written belong to the buttons shown.
    if (relic->pIsEquiped()) {
        const int32_t level = relic->pReinforce();
        // At the maximum the Max label replaces the button, so no chance is looked up.
        if (level < GlobalDefines::_relicReinforceMax) {
            std::string& sb = Builder();
            sb.clear();
            sb += TableManager::GetString(kTextChance);
            sb += "\n<color=#ebfbff>";
            sb += std::to_string(RelicManager::GetReinforcePercent(level));
            sb += "%</color>";
            SetText(_textReinforcePercent, sb);
        }
    } else if (relic->pIsBroken()) {
        SetText(_textRepairGem,
                BigIntegerUtils::ConvertToUserAssetString(RelicManager::GetRepairNeedGem(relic.get())));
        SetText(_textRepairRelicPoint, BigIntegerUtils::ConvertToUserAssetString(
                                           RelicManager::GetRepairNeedRelicPoint(relic.get())));
    }
    ShowNormalButtons();
    SetActive(_gbjCheck, false);
    SetActive(_gbjBtnSelect, true);
    SetActive(_gbjBtnUnselect, false);
}

// Hiding the four holders is enough, as their inner buttons disappear with them. Init_Base comes
// first and touches none of these holders.
void UICom_Relic_Slot::ReadOnly(EType type) {
    Init_Base(type);
    if (auto* b = _btn.Get()) b->SetInteractable(false);
    SetActive(_gbjReinforce, false);
    SetActive(_gbjBtnEquip, false);
    SetActive(_gbjBtnRepair, false);
    SetActive(_gbjCheck, false);
}

void UICom_Relic_Slot::Init_WithDetail(const std::shared_ptr<RelicInfo>& relic) {
    if (Take(relic)) ReadOnly(EType::_2);
}

void UICom_Relic_Slot::Init_WithOption(const std::shared_ptr<RelicInfo>& relic) {
    if (Take(relic)) ReadOnly(EType::_2);
}

// With isAfter false this is the plain read-only card. With it true, the main option and the badge
// are then overdrawn as they would be one level higher; the relic itself is not changed.
void UICom_Relic_Slot::Init_WithReinforce(const std::shared_ptr<RelicInfo>& relic, bool isAfter) {
    if (!Take(relic)) return;
    ReadOnly(EType::_2);
    if (!isAfter) return;
    const auto* row = relic->pTableInfo();
    const int32_t next = relic->pReinforce() + 1;
    if (!relic->pOptions().empty()) {
        const RelicOption& main = relic->pOptions().front();
        const auto params = main.pOption().pParams();
        // Works on a copy so that the relic's own parameters keep their values. Just the first one
        // grows with the level; the others are passed on unchanged.
        PooledArray<float> copy(params.size());
        for (size_t i = 0; i < params.size(); ++i) copy[i] = params[i];
        if (copy.size() > 0)
            copy[0] = RelicManager::GetReinforceValue(copy[0], row->_option_add, row->_option_rate, next);
        ChangeDesc(main.pDesc(), copy.span(), true);
    }
    // Has to follow ReadOnly, which draws the current level in white: a relic at level 3 first
    // gets 3, then the badge for 4 in green.
    SetBadge(next);
    if (auto* t = _textReinforce.Get()) t->SetColor(GlobalColors::_greenLight);
}

// Draws a relic kind from its table row, with no owned relic behind it. A null row leaves the card
// untouched.
void UICom_Relic_Slot::Init(const _120_relic::Values* tableInfo, bool isDim) {
    if (!tableInfo) return;
    // Drops any earlier relic, so pRelic gives null and the handlers cannot act on it.
    _relic.reset();
    if (auto* b = _btn.Get()) b->SetInteractable(false);
    SetActive(_gbjReinforce, false);
    SetActive(_gbjBtnEquip, false);
    SetActive(_gbjBtnRepair, false);
    SetActive(_gbjCheck, false);
    SetActive(_gbjLayout_1, false);
    SetActive(_gbjLayout_2, true);
    const std::string name = TableManager::GetString(tableInfo->_name);
    for (auto& t : _textNames) SetText(t, name);
    const bool isSet = tableInfo->_type != ERelicSetType::None;
    for (auto& t : _textOptionGrades)
        if (auto* p = t.Get()) {
            // Offset 5 is grade 6, the set name, as in Init_Base. Other kinds have no rolled
            // option to name, so their label is emptied.
            p->SetText(isSet ? TableManager::GetString(kTextOptionGrade + 5) : std::string());
            if (isSet) p->SetColor(GlobalColors::_relicOption_Set);
        }
    ResourceManager* res = ResourceManager::Instance();
    if (auto* frame = _imgFrame.Get(); frame && res)
        frame->SetSprite(res->GetSprite_RelicBox(tableInfo->_is_honor == 1,
                                                 isSet ? EOption_Grade::Set : EOption_Grade::Normal));
    if (auto* icon = _imgIcon.Get(); icon && res) icon->SetSprite(res->GetSprite_Relic(tableInfo->_key));
    SetActive(_gbjReinforceBadge, false);
    if (auto* g = _imgGrade.Get(); g && res) g->SetSprite(res->GetSprite_Grade(tableInfo->_grade));
    SetActive(_gbjDim, isDim);
    for (auto& mark : _gbjEquips) SetActive(mark, false);
    // The row supplies the base value as the first parameter; the other two are passed as 0.
    PooledArray<float> params(3);
    params[0] = tableInfo->_option_base;
    params[1] = 0;
    params[2] = 0;
    ChangeDesc(TableManager::GetString(tableInfo->_ex), params.span(), false);
}

void UICom_Relic_Slot::ChangeDesc(std::string_view desc, std::span<const float> parameters,
                                  bool isParamHighlight) {
    SetText(_textOption, RelicManager::GetOptionDesc(desc, parameters, isParamHighlight));
}

// Picks one holder from the relic's state: equipped shows Reinforce, broken shows Repair, anything
// else shows BtnEquip. Without a relic all three are hidden.
void UICom_Relic_Slot::ShowNormalButtons() {
    const RelicInfo* relic = _relic.get();
    const bool equipped = relic && relic->pIsEquiped();
    const bool broken = relic && !equipped && relic->pIsBroken();
    SetActive(_gbjReinforce, equipped);
    if (equipped) {
        const bool atMax = relic->pReinforce() >= GlobalDefines::_relicReinforceMax;
        SetActive(_gbjBtnReinforce, !atMax);
        SetActive(_gbjMax, atMax);
    }
    SetActive(_gbjBtnRepair, broken);
    SetActive(_gbjBtnEquip, relic && !equipped && !broken);
}

// Entering the mode clears the tick, so calling this again with true also drops a choice already
// made. Leaving it brings back the buttons for the relic's present state.
void UICom_Relic_Slot::ShowDisassembleBtns(bool isShow) {
    if (isShow) {
        SetActive(_gbjReinforce, false);
        SetActive(_gbjBtnEquip, false);
        SetActive(_gbjBtnRepair, false);
        SetActive(_gbjCheck, true);
        SetActive(_gbjBtnSelect, true);
        SetActive(_gbjBtnUnselect, false);
        return;
    }
    ShowNormalButtons();
    SetActive(_gbjCheck, false);
}

bool UICom_Relic_Slot::GetIsDisassembleChecked() const {
    // Own flags only, which culling leaves alone; a tick left from an earlier mode is not one.
    const auto* check = _gbjCheck.Get();
    const auto* unselect = _gbjBtnUnselect.Get();
    // Both flags are needed: after leaving the mode with a tick, Check is off while BtnUnselect
    // may still be on, and the answer is false.
    return check && unselect && check->activeSelf() && unselect->activeSelf();
}

void UICom_Relic_Slot::OnBtn() {
    // While the tick buttons are up, a click on the card body does nothing, not even a sound.
    if (const auto* check = _gbjCheck.Get(); check && check->activeSelf()) return;
    PlayButtonSound();
    UIManager* ui = UIManager::Instance();
    if (auto* detail =
            ui ? dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail)) : nullptr;
        detail && _relic)
        detail->Init(_relic);
}

void UICom_Relic_Slot::OnBtnReinforce() {
    PlayButtonSound();
    if (_relic) UIPanel_Relic_Reinforce::Open(_relic);
}

// Nothing is redrawn here; the card shows the new state once it is filled again.
void UICom_Relic_Slot::OnBtnEquip() {
    PlayButtonSound();
    RelicManager::Equip(_relic, nullptr);
}

void UICom_Relic_Slot::OnBtnRepairGem() {
    OnBtnRepair(EAssetType::Gem);
}

void UICom_Relic_Slot::OnBtnRepairRelicPoint() {
    OnBtnRepair(EAssetType::RelicPoint);
}

// Compares the balance with the price worked out at the time of the click, not with the caption.
// Having exactly the price is enough: 50 against 50 goes on to Repair, 49 ends in a message.
void UICom_Relic_Slot::OnBtnRepair(EAssetType priceType) {
    PlayButtonSound();
    GameData& game = GameData::Instance();
    if (priceType == EAssetType::RelicPoint) {
        if (game.GetRelicPoint() < RelicManager::GetRepairNeedRelicPoint(_relic.get())) {
            Toast(kTextNoRelicPoint);
            return;
        }
    } else if (priceType == EAssetType::Gem) {
        if (game.GetGem() < RelicManager::GetRepairNeedGem(_relic.get())) {
            Toast(kTextNoGem);
            return;
        }
    } else {
        // Any other asset type ends here without a request.
        return;
    }
    RelicManager::Repair(_relic, priceType, nullptr);
}

// The tick lives in the active flags of the two buttons, with no separate bool, so both must be
// switched together.
void UICom_Relic_Slot::OnBtnDisassemble_On() {
    PlayButtonSound();
    SetActive(_gbjBtnSelect, false);
    SetActive(_gbjBtnUnselect, true);
}

void UICom_Relic_Slot::OnBtnDisassemble_Off() {
    PlayButtonSound();
    SetActive(_gbjBtnSelect, true);
    SetActive(_gbjBtnUnselect, false);
}
