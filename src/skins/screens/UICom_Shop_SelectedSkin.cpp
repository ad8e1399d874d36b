/*
 * Shows one skin in a popup and turns taps on its buttons into calls to the tab. Build makes the
 * pieces and adds the component, Awake finds them by path and binds the clicks, and Init fills
 * everything for one row. Init stores the row, a copy of the owned record, the slot and the price,
 * and the click handlers later pass these stored values to the callbacks from SetEvents. The view
 * sends no request itself, so Init has to run again after a level, the formation or the obsidian
 * amount has changed.
 */
#include "skins/screens/UICom_Shop_SelectedSkin.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "engine/base/Num.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "skins/SkinState.h"
#include "skins/screens/SkinScreenParts.h"
#include "skins/screens/UICom_Shop_Skin_MyItem.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using Table_Enums::EOptionType;

namespace tp = template_parts;
namespace ss = skin_screens;

namespace {

// These are keys, not values: kLevelCap is looked up in _101_global_value, the other two in the
// string table.
constexpr int32_t kLevelCap = 1011052;
constexpr int32_t kTextPlace = 99104504;
constexpr int32_t kTextRemove = 99104516;
using skin_screens::kWhite;

bool GradeHasTable(int32_t grade) {
    return grade >= 1 && grade <= 3;
}

std::string OptionText(EOptionType type, float value) {
    const float params[1] = {value};
    return TableManager::GetOptionTypeText(type, params);
}

// A line of the view: a dark row with its text, and an active mark over it that repeats the
// text brightly once the option is in force.
void ExtraRow(SceneObject* box, const std::string& name, float y) {
    auto* row = tp::Picture(box, name, {0.1f, 0.1f, 0.14f, 1}, {540, 40}, {0, y});
    row->SetRaycastTarget(false);
    tp::Label(row->gameObject(), "Text1", {520, 36}, {}, 22)->SetColor({0.75f, 0.75f, 0.8f, 1});
    auto* active = tp::Picture(row->gameObject(), "Active", {0.12f, 0.4f, 0.22f, 1}, {540, 40});
    active->SetRaycastTarget(false);
    tp::Label(active->gameObject(), "Text2", {520, 36}, {}, 22)->SetColor(kWhite);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->SetText(s);
}

}  // namespace

UICom_Shop_SelectedSkin* UICom_Shop_SelectedSkin::Build(SceneObject* root) {
    engine::RectTransform::Ensure(root)->SetSizeDelta({720, 1280});
    auto* dim = tp::Picture(root, "Dim", {0, 0, 0, 0.75f}, {0, 0});
    tp::Cover(dim->rectTransform());
    dim->gameObject()->AddComponent<engine::Button>();
    auto* box = tp::Picture(root, "Box", {0.2f, 0.22f, 0.3f, 1}, {600, 820}, {0, 20})->gameObject();
    tp::Label(box, "Name", {440, 50}, {0, 360}, 30)->SetColor(kWhite);
    tp::AddButton(tp::Picture(box, "BtnClose", {"Atlas/UI", "Btn_Close"}, {64, 64}, {255, 360}));
    UICom_Shop_Skin_MyItem::Build(
        tp::Rect(box, "Item", UICom_Shop_Skin_MyItem::kSize, {0, 215})->gameObject(), false);
    tp::Label(box, "MainStat", {540, 40}, {0, 80}, 24)->SetColor(kWhite);
    auto* bonus = tp::Picture(box, "BonusLine", {0.1f, 0.1f, 0.14f, 1}, {540, 40}, {0, 30});
    bonus->SetRaycastTarget(false);
    tp::Label(bonus->gameObject(), "Text", {520, 36}, {}, 22)->SetColor({0.55f, 0.95f, 0.6f, 1});
    ExtraRow(box, "Ex1", -20);
    ExtraRow(box, "Ex2", -70);
    // Both buttons share one place because Init leaves at most one of them active.
    for (const char* name : {"BtnInstallOn", "BtnInstallOff"})
        tp::TextButton(box, name, {-140, -330}, {240, 80});
    tp::TextButton(box, "BtnLevelUp", {140, -330}, {240, 80});
    // Added after the pieces, since Awake looks them up by the names given above; a piece renamed
    // here must be renamed there too.
    return root->AddComponent<UICom_Shop_SelectedSkin>();
}

void UICom_Shop_SelectedSkin::Awake() {
    SceneObject* root = gameObject();
    _textName = tp::FindComponent<engine::Text>(root, "Box/Name");
    _textMainStat = tp::FindComponent<engine::Text>(root, "Box/MainStat");
    _textBonus = tp::FindComponent<engine::Text>(root, "Box/BonusLine/Text");
    _gbjBonusLine = root->Find("Box/BonusLine");
    for (size_t i = 0; i < 2; ++i) {
        const std::string row = "Box/Ex" + std::to_string(i + 1);
        _gbjExWraps[i] = root->Find(row);
        _gbjExActives[i] = root->Find(row + "/Active");
        _textEx1[i] = tp::FindComponent<engine::Text>(root, row + "/Text1");
        _textEx2[i] = tp::FindComponent<engine::Text>(root, row + "/Active/Text2");
    }
    _item = tp::FindComponent<UICom_Shop_Skin_MyItem>(root, "Box/Item");
    _btn_install_on = root->Find("Box/BtnInstallOn");
    _btn_install_off = root->Find("Box/BtnInstallOff");
    _btn_levelup = root->Find("Box/BtnLevelUp");
    _btn_close = root->Find("Box/BtnClose");
    _textPrice = tp::FindComponent<engine::Text>(root, "Box/BtnLevelUp/Text");
    tp::SetButtonText(_btn_install_on.Get(), TableManager::GetString(kTextPlace));
    tp::SetButtonText(_btn_install_off.Get(), TableManager::GetString(kTextRemove));
    tp::BindClick(_btn_install_on.Get(), [this] { OnClick_Install_On(); });
    tp::BindClick(_btn_install_off.Get(), [this] { OnClick_Install_Off(); });
    tp::BindClick(_btn_levelup.Get(), [this] { OnClick_LevelUp(); });
    tp::BindClick(_btn_close.Get(), [this] { OnClick_Hide(); });
    tp::BindClick(root->Find("Dim"), [this] {
        if (_onBackdrop) _onBackdrop();
    });
}

bool UICom_Shop_SelectedSkin::IsLevelUpInteractable() const {
    const auto* b = _btn_levelup ? _btn_levelup->GetComponent<engine::Button>() : nullptr;
    return b && b->interactable();
}

// Keeps the button's state and its look together: disabled means not interactable, the picture at
// half brightness and the labels at half alpha.
void UICom_Shop_SelectedSkin::SetLevelUpLook(bool enabled) {
    SceneObject* button = _btn_levelup.Get();
    if (!button) return;
    if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(enabled);
    const float shade = enabled ? 1.0f : 0.5f;
    if (auto* picture = button->GetComponent<engine::Image>()) picture->SetColor({shade, shade, shade, 1});
    for (auto* text : button->GetComponentsInChildren<engine::Text>(true))
        text->SetAlpha(enabled ? 1.0f : 0.5f);
}

// The buttons are put into their off state first, so the branches below only have to switch on
// what the row allows. A null row returns right after that and leaves the old texts standing.
void UICom_Shop_SelectedSkin::Init(_137_Skins::Values* selected_skin_data, int32_t slot_no) {
    ss::SetActive(_btn_install_on, false);
    ss::SetActive(_btn_install_off, false);
    if (auto* b = _btn_levelup ? _btn_levelup->GetComponent<engine::Button>() : nullptr)
        b->SetInteractable(false);
    ss::SetActive(_btn_close, false);
    _slot_no = slot_no;
    _data = selected_skin_data;
    if (!_data) return;
    const _137_Skins::Values& row = *_data;

    // Type None means the skin has no such extra, and its whole line is hidden. Otherwise the dark
    // and the bright label get the same text, so switching the Active piece alone changes the
    // look.
    const std::pair<EOptionType, float> extras[2] = {{row._EXopt1_type, row._EXopt1_base},
                                                     {row._EXopt2_type, row._EXopt2_base}};
    for (size_t i = 0; i < 2; ++i) {
        const bool has = extras[i].first != EOptionType::None;
        if (has) {
            const std::string text = OptionText(extras[i].first, extras[i].second);
            SetText(_textEx1[i], text);
            SetText(_textEx2[i], text);
        }
        ss::SetActive(_gbjExWraps[i], has);
    }
    // Stays on the button unless the level-up branch below writes a real price.
    SetText(_textPrice, "NA");
    if (auto* item = _item.Get()) item->Init(_data, nullptr);
    SetText(_textName, ss::Name(row));

    GameData& game = GameData::Instance();
    const SkinData* owned = SkinState::FindOwnedByKey(game, row._key);
    // A copy rather than the pointer, because OnClick_LevelUp uses it after this call has ended,
    // when the owned records may have changed.
    _my_skin_data = owned ? std::optional<SkinData>(*owned) : std::nullopt;
    const int32_t grade = row._star_grade;
    const int64_t cap = _101_global_value::Value1(kLevelCap);
    const bool placed = game._skin_formation.IsUsed(row._key);
    if (owned) {
        const int32_t level = owned->skin_level;
        // The bonus is that of the next level; without a row for it the line reads +0.00%. It is
        // rounded to a whole percent with halves going to even: 0.125 becomes 12.5, then 12, and
        // shows as +12.00%.
        float bonus = 0;
        if (const auto next = tables::SkinLevelRow(grade, level + 1)) bonus = next->hp_bonus;
        const int32_t shown = static_cast<int32_t>(engine::num::RoundHalfEven(bonus * 100.0f));
        SetText(_textBonus, ss::Fmt("+{0:0.00}%", shown));
        ss::SetActive(_gbjBonusLine, true);
        ss::SetActive(_btn_install_off, placed);
        ss::SetActive(_btn_install_on, !placed);
        // A grade without a level table has no price and no level-up, the server refusing it.
        _need_obsidian = 0;
        // A grade that has a table but no row for the current level gets kPriceNoRow as its price.
        if (GradeHasTable(grade)) {
            const auto current = tables::SkinLevelRow(grade, level);
            _need_obsidian = current ? current->obsidian_cost : kPriceNoRow;
        }
        // When no further level is possible the main option shows its present value with MAX, the
        // price stays "NA" and the button stays disabled from the top of Init.
        if (tables::SkinCanLevelUp(grade, level)) {
            SetText(_textPrice, BigIntegerUtils::ConvertToUserAssetString(_need_obsidian));
            SetText(_textMainStat,
                    ss::Fmt("{0} ▶ {1}", ss::MainOptionText(row, level), ss::MainOptionText(row, level + 1)));
            SetLevelUpLook(game.Skin_CanLevelUp(row) && game.GetObsidian() >= _need_obsidian);
        } else {
            SetText(_textMainStat, ss::Fmt("{0} MAX", ss::MainOptionText(row, level)));
        }
        // Both marks are cleared first because the view is reused and may still show those of the
        // skin before.
        ss::SetActive(_gbjExActives[0], false);
        ss::SetActive(_gbjExActives[1], false);
        // The first extra lights up from level 5 for grades 2 and 3, the second from level 10 for
        // grade 3 alone. Grade 3 at level 7 lights just the first, and grade 1 lights none.
        if (grade == 2 || grade == 3) ss::SetActive(_gbjExActives[0], level >= 5);
        if (grade == 3) ss::SetActive(_gbjExActives[1], level >= 10);
    } else {
        _need_obsidian = 0;
        SetText(_textMainStat, OptionText(row._mainopt_type, row._mainopt_base));
        ss::SetActive(_gbjBonusLine, false);
        ss::SetActive(_gbjExActives[0], false);
        ss::SetActive(_gbjExActives[1], false);
    }
    // Set outside the branches as well, so a skin in the formation gets its remove button even
    // when no owned record was found.
    ss::SetActive(_btn_install_off, placed);
    // This cap is checked apart from SkinCanLevelUp: a skin below it whose grade allows no further
    // level keeps a visible but disabled button.
    const bool belowCap = owned && owned->skin_level < cap;
    ss::SetActive(_btn_levelup, belowCap);
    if (owned && !belowCap) ss::SetActive(_gbjBonusLine, false);
    // An owned skin has exactly one of the two place buttons active, so BtnClose stays hidden and
    // the backdrop closes the view. An unowned skin outside the formation has neither and gets
    // BtnClose.
    const bool anyPlaceButton = _btn_install_on->activeSelf() || _btn_install_off->activeSelf();
    if (!anyPlaceButton && !IsLevelUpInteractable()) ss::SetActive(_btn_close, true);
}

void UICom_Shop_SelectedSkin::OnClick_Install_On() {
    if (!_btn_install_on || !_btn_install_on->activeInHierarchy()) return;
    // Slot 0 is passed because no slot is chosen yet; the tab lets the player pick one afterwards.
    if (_event_use) _event_use(_data, true, 0);
}

void UICom_Shop_SelectedSkin::OnClick_Install_Off() {
    if (!_btn_install_off || !_btn_install_off->activeInHierarchy()) return;
    if (_event_use) _event_use(_data, false, _slot_no);
}

void UICom_Shop_SelectedSkin::OnClick_LevelUp() {
    if (!IsLevelUpInteractable() || !_event_level_up || !_data || !_my_skin_data) return;
    GameData& game = GameData::Instance();
    // The button was enabled from the amount held at Init, so the amount is compared again at the
    // tap.
    if (game.GetObsidian() < _need_obsidian) {
        ss::Toast(kTextNoObsidian);
        return;
    }
    if (game.Skin_CanLevelUp(*_data)) _event_level_up(_data, *_my_skin_data, _need_obsidian);
}

// Hides the view without telling the tab, which keeps its selected row; a tap on the backdrop goes
// through _onBackdrop instead.
void UICom_Shop_SelectedSkin::OnClick_Hide() {
    ss::PlayButtonSound();
    gameObject()->SetActive(false);
}
