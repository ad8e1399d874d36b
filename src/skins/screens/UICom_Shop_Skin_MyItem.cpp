/*
 * Builds and drives one entry of the skin list. Build lays out the pieces by name, Awake finds
 * them again by those names, Init takes a skin's table row and puts up its model, and Refresh
 * looks that row up among the player's skins to choose between the owned and the not owned look.
 * Without a row Refresh does nothing and a click goes nowhere; with one, a click hands the row to
 * the callback given to Init.
 */
#include "skins/screens/UICom_Shop_Skin_MyItem.h"

#include <algorithm>
#include <string>

#include "engine/media/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skins/SkinState.h"
#include "skins/screens/SkinScreenParts.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace ss = skin_screens;

namespace {

constexpr const char* kGray = "GrayEffect";

// A bar piece hung from the bar's left edge, so a horizontal scale shortens it to the right.
engine::Image* BarFill(SceneObject* bar, const std::string& name, engine::Color color) {
    auto* fill = tp::Picture(bar, name, color, {130, 8});
    auto* rt = fill->rectTransform();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    fill->SetRaycastTarget(false);
    return fill;
}

}  // namespace

// Each piece's name is a contract with Awake, which looks it up by the same string, so a rename
// has to be made in both. The component is added last, when the pieces it binds are already there.
UICom_Shop_Skin_MyItem* UICom_Shop_Skin_MyItem::Build(SceneObject* root, bool tappable) {
    engine::RectTransform::Ensure(root)->SetSizeDelta(kSize);
    auto* back = root->AddComponent<engine::Image>();
    back->SetColor({0.14f, 0.16f, 0.22f, 1});
    // Shown inside another view, the item lets taps through to what lies under it.
    if (tappable)
        tp::AddButton(back);
    else
        back->SetRaycastTarget(false);
    tp::Rect(root, "SkinPos", {100, 125}, {0, 12});
    ss::BuildStars(root, {0, 84}, 22);
    // The pictures and labels made here take no raycasts, so a tap on them still counts for the
    // back behind, which carries the button.
    tp::Picture(root, "Equiped", {0.2f, 0.75f, 0.35f, 1}, {20, 20}, {-60, 84})->SetRaycastTarget(false);
    for (auto* label : {tp::Label(root, "Level", {140, 22}, {0, -60}, 18),
                        tp::Label(root, "Gauge", {140, 20}, {0, -79}, 16)}) {
        label->SetColor({1, 1, 1, 1});
        label->SetRaycastTarget(false);
    }
    auto* bar = tp::Picture(root, "Bar", {0.05f, 0.05f, 0.07f, 1}, {130, 8}, {0, -93});
    bar->SetRaycastTarget(false);
    BarFill(bar->gameObject(), "FillNormal", {0.25f, 0.55f, 0.95f, 1});
    auto* full = BarFill(bar->gameObject(), "FillFull", {0.95f, 0.75f, 0.2f, 1});
    full->SetType(engine::ImageType::Filled);
    tp::Picture(root, "ArrowBlue", {0.25f, 0.55f, 0.95f, 1}, {14, 14}, {62, -60})->SetRaycastTarget(false);
    tp::Picture(root, "ArrowYellow", {0.95f, 0.75f, 0.2f, 1}, {14, 14}, {62, -60})->SetRaycastTarget(false);
    auto* gray = tp::Picture(root, kGray, {0, 0, 0, 0.55f}, kSize);
    gray->SetRaycastTarget(false);
    tp::Picture(root, "Blocked", {ss::kAtlas, "Skin_Lock"}, {48, 48}, {0, 12})->SetRaycastTarget(false);
    return root->AddComponent<UICom_Shop_Skin_MyItem>();
}

void UICom_Shop_Skin_MyItem::Awake() {
    SceneObject* root = gameObject();
    _skinPos = root->Find("SkinPos");
    _gbjBlocked = root->Find("Blocked");
    _gbjEquiped = root->Find("Equiped");
    _gbjArrowBlue = root->Find("ArrowBlue");
    _gbjArrowYellow = root->Find("ArrowYellow");
    ss::BindStars(root, "", _stars);
    _textLevel = tp::FindComponent<engine::Text>(root, "Level");
    _textGauge = tp::FindComponent<engine::Text>(root, "Gauge");
    _fillNormal = tp::FindComponent<engine::Image>(root, "Bar/FillNormal");
    _fillFull = tp::FindComponent<engine::Image>(root, "Bar/FillFull");
    tp::BindClick(root, [this] { OnClick_Item(); });
}

// Clears the marks before anything else: below level 10 the owned path of Refresh turns one arrow
// on and leaves the other alone, so a reused item would keep the arrow of its last skin. With null
// data the marks and the level text stay cleared, since Refresh returns at once.
void UICom_Shop_Skin_MyItem::Init(_137_Skins::Values* data, Select eventSelect) {
    if (auto* t = _textLevel.Get()) t->SetText("");
    ss::SetActive(_gbjEquiped, false);
    ss::SetActive(_gbjArrowBlue, false);
    ss::SetActive(_gbjArrowYellow, false);
    ss::SetActive(_gbjBlocked, false);
    // Model and callback change only together with the row, so Init with the row already held
    // spares the model's rebuild and keeps the earlier callback.
    if (data != _data) {
        _data = data;
        _gbj_skin = data ? ss::ReplaceModel(_skinPos.Get(), *data) : nullptr;
        _eventSelect = std::move(eventSelect);
    }
    Refresh();
}

void UICom_Shop_Skin_MyItem::Refresh() {
    if (!_data) return;
    GameData& game = GameData::Instance();
    const SkinData* owned = SkinState::FindOwnedByKey(game, _data->_key);
    const int32_t grade = _data->_star_grade;
    auto* normal = _fillNormal.Get();
    auto* full = _fillFull.Get();
    auto setScale = [](engine::Image* fill, float ratio) {
        if (fill) fill->gameObject()->SetLocalScale({std::clamp(ratio, 0.0f, 1.0f), 1, 1});
    };
    // Speed 1 lets an owned skin's model move and speed 0 freezes one not owned; a model without
    // an animator is left alone.
    auto* animator = _gbj_skin ? _gbj_skin->GetComponent<engine::Animator>() : nullptr;
    if (owned) {
        ss::SetActive(_gbjBlocked, false);
        GrayEffect(false);
        ss::SetActive(_gbjEquiped, _use_equiped_effect && game._skin_formation.IsUsed(_data->_key));
        if (animator) animator->SetSpeed(1);
        if (auto* t = _textLevel.Get()) t->SetText("Lv. " + std::to_string(owned->skin_level));
        // need stays 0 when the level has no row; the text then reads MAX and, as 0 exp is not
        // below 0, the full bar shows. With 30 exp of 120 the text is "30 / 120" and the normal
        // bar scales to 0.25, about 32 of its 130 units.
        int32_t need = 0;
        if (const auto row = tables::SkinLevelRow(grade, owned->skin_level)) need = row->exp_max;
        if (auto* t = _textGauge.Get()) {
            t->SetText(need != 0 ? std::to_string(owned->skin_exp) + " / " + std::to_string(need) : "MAX");
            ss::SetActive(t->gameObject(), true);
        }
        if (owned->skin_exp < need) {
            ss::SetActive(_gbjArrowBlue, true);
            if (full) ss::SetActive(full->gameObject(), false);
            if (normal) ss::SetActive(normal->gameObject(), true);
            setScale(normal, static_cast<float>(owned->skin_exp) / static_cast<float>(need));
        } else {
            if (normal) ss::SetActive(normal->gameObject(), false);
            if (full) {
                ss::SetActive(full->gameObject(), true);
                full->SetFillAmount(1);
            }
            ss::SetActive(_gbjArrowYellow, true);
        }
        // Runs after the branches above and overrides their bars, arrows and text. With 50 exp and
        // 200 in the next row the bar stands at 0.25; without a next row need keeps this level's
        // figure, and a need of 0 fills the bar instead of dividing by zero.
        if (owned->skin_level >= 10) {
            // Past level 10 the gauge shows the way to the next row, and never an arrow.
            if (full) ss::SetActive(full->gameObject(), false);
            if (normal) ss::SetActive(normal->gameObject(), true);
            if (const auto next = tables::SkinLevelRow(grade, owned->skin_level + 1)) need = next->exp_max;
            setScale(normal,
                     need == 0 ? 1.0f : static_cast<float>(owned->skin_exp) / static_cast<float>(need));
            ss::SetActive(_gbjArrowBlue, false);
            ss::SetActive(_gbjArrowYellow, false);
            if (auto* t = _textGauge.Get()) t->SetText("MAX");
        }
    } else {
        ss::SetActive(_gbjBlocked, true);
        GrayEffect(true);
        ss::SetActive(_gbjEquiped, false);
        if (auto* t = _textGauge.Get()) ss::SetActive(t->gameObject(), false);
        if (normal) ss::SetActive(normal->gameObject(), false);
        if (full) ss::SetActive(full->gameObject(), false);
        ss::SetActive(_gbjArrowBlue, false);
        ss::SetActive(_gbjArrowYellow, false);
        if (animator) animator->SetSpeed(0);
    }
    ss::ShowStars(_stars, grade);
}

// Collects the overlays on the first call, hidden ones included, and keeps them. An overlay added
// under the item later is not picked up.
void UICom_Shop_Skin_MyItem::GrayEffect(bool enabled) {
    if (!_grayFound) {
        _grayFound = true;
        for (auto* rt : gameObject()->GetComponentsInChildren<engine::RectTransform>(true))
            if (rt->gameObject()->name() == kGray) _grayEffects.emplace_back(rt->gameObject());
    }
    for (const auto& g : _grayEffects) ss::SetActive(g, enabled);
}

void UICom_Shop_Skin_MyItem::OnClick_Item() {
    if (_eventSelect && _data) _eventSelect(_data);
}
