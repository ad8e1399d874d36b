/*
 * Shared working parts of the weapon growth screens, from opening a screen to building its layout.
 * Open shows the panel and hands it the weapon, and RefillRows fills a material list from the
 * board. Picks can be read from the rows by SelectedWeapons, or kept in order by Pick, whose list
 * ShowPlaces draws. Rows, places and picks belong to the caller, as nothing is stored here.
 * PlaceSlots and BindPlaces find each other's objects by name.
 */
#include "weapons/screens/WeaponGrowthScreen.h"

#include <algorithm>

#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "core/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"
#include "weapons/screens/UIPanel_Weapon_Evolution.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce_Result.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce_Transition.h"
#include "weapons/screens/UIPanel_Weapon_Skill_Reinforce.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace growth_screen {

namespace {

UICom_Weapon_Reinforce_Material* TakeRow(Rows& rows, engine::RectTransform* container) {
    return TakePooledRow(rows, container ? container->gameObject() : nullptr, true);
}

}  // namespace

size_t RefillRows(Rows& rows, engine::RectTransform* container,
                  const std::function<bool(const WeaponInfo_Ego&)>& offer,
                  const UICom_Weapon_Reinforce_Material::OnSelect& onSelect) {
    // Rows are hidden rather than destroyed so the pool can hand them out again. A row that stays
    // hidden may still be marked selected, which is why SelectedWeapons also tests activeSelf.
    for (auto& ref : rows)
        if (auto* row = ref.Get()) row->gameObject()->SetActive(false);
    size_t filled = 0;
    // A copy: nothing here changes the board, but a row's Init must not see it move.
    const auto board = GameData::Instance().pWeaponData().pWeapons();
    for (const auto& w : board) {
        auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(w);
        if (!ego || !offer(*ego)) continue;
        AddRow(rows, container, ego, onSelect);
        ++filled;
    }
    return filled;
}

void AddRow(Rows& rows, engine::RectTransform* container, const Ego& weapon,
            const UICom_Weapon_Reinforce_Material::OnSelect& onSelect) {
    if (UICom_Weapon_Reinforce_Material* row = TakeRow(rows, container)) row->Init(weapon, onSelect);
}

std::vector<Ego> SelectedWeapons(const Rows& rows) {
    std::vector<Ego> picked;
    for (const auto& ref : rows)
        if (auto* row = ref.Get();
            row && row->gameObject()->activeSelf() && row->pIsSelected() && row->pWeapon())
            picked.push_back(row->pWeapon());
    return picked;
}

void ScrollToStart(engine::RectTransform* container) {
    if (container) container->SetAnchoredPosition({container->anchoredPosition().x, 0});
}

// The weapon is first taken out whatever the tap was, so it can be in `picks` only once, and a
// deselect or a tap on a place row ends there. With `most` 2 and picks A, B, selecting C makes
// three, so C's row is deselected, C leaves again and A, B stay in order. `row` must not be null.
bool Pick(std::vector<Ego>& picks, UICom_Weapon_Reinforce_Material* row, bool isListRow, size_t most) {
    const Ego& weapon = row->pWeapon();
    if (auto it = std::find(picks.begin(), picks.end(), weapon); it != picks.end()) picks.erase(it);
    if (isListRow && row->pIsSelected() && weapon) picks.push_back(weapon);
    if (picks.size() <= most) return true;
    row->CancelSelect();
    // Searched again rather than popping the last, which stays right even if the weapon is already
    // gone.
    if (auto it = std::find(picks.begin(), picks.end(), weapon); it != picks.end()) picks.erase(it);
    return false;
}

// Pick i goes to place i % g, so places are reused as groups fill. With two places and three
// picks, pick 2 takes place 0 and pick 1 stays in place 1; r is 1, so place 1 is covered as part
// of the complete pair. With two picks r is 0 and nothing is covered.
void ShowPlaces(Places& places, const std::vector<Ego>& picks) {
    const auto g = static_cast<int64_t>(places.size());
    if (g == 0) return;
    for (auto& p : places)
        if (auto* slot = p._slot.Get()) slot->Init(nullptr);
    const auto n = static_cast<int64_t>(picks.size());
    // Walking back from the newest and stopping after g picks fills a place at most once. The
    // signed index lets an empty list start at -1 and skip the loop.
    for (int64_t i = n - 1; i >= 0 && i >= n - g; --i) {
        auto& place = places[static_cast<size_t>(i % g)];
        if (auto* slot = place._slot.Get()) {
            slot->gameObject()->SetActive(true);
            slot->Init(picks[static_cast<size_t>(i)]);
        }
    }
    const int64_t r = n % g;
    for (int64_t p = 0; p < g; ++p) {
        SetActive(places[static_cast<size_t>(p)]._gbjLine, n > p);
        SetActive(places[static_cast<size_t>(p)]._gbjCover, n >= g && r != 0 && p >= r);
    }
}

void ClearPlaces(Places& places) {
    for (auto& p : places) {
        if (auto* slot = p._slot.Get()) slot->Init(nullptr);
        SetActive(p._gbjLine, false);
        SetActive(p._gbjCover, false);
    }
}

bool IsPlaceRow(const Places& places, const UICom_Weapon_Reinforce_Material* row) {
    return std::any_of(places.begin(), places.end(), [row](const auto& p) { return p._slot.Get() == row; });
}

void ShowResult(EUIPanelType type, const Ego& weapon, std::function<void()> onClose) {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager, or when the panel is of another class, `onClose` is dropped and does
    // not run.
    if (auto* result = ui ? dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(ui->ShowPanel(type)) : nullptr)
        result->Init(weapon, std::move(onClose));
}

std::string CostLine(int64_t holding, int64_t need, const std::string& shortColour) {
    const std::string h = BigIntegerUtils::ConvertToUserAssetString(holding, false);
    if (need <= 0) return h + " / 0";
    // Holding exactly the need counts as enough: 200 of 200 is green, 199 takes `shortColour`. The
    // comparison uses the raw amounts, not the formatted ones.
    return "<color=" + (holding < need ? shortColour : GlobalColors::_hex_greenLight) + ">" + h +
           "</color> / " + BigIntegerUtils::ConvertToUserAssetString(need, false);
}

UIPanel_Base* Open(EUIPanelType type, const std::shared_ptr<WeaponInfo>& weapon) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon);
    // The panel is shown first and then given its weapon. A weapon that is not an ego weapon is
    // turned away before ShowPanel, so no screen comes up without one; the help screen takes no
    // weapon and skips that test. The normal and super kinds of a screen go through one cast and
    // differ by the type asked for.
    switch (type) {
        case EUIPanelType::WeaponReinforce:
        case EUIPanelType::WeaponReinforce_Super:
        case EUIPanelType::WeaponReinforce_Awaken:
        case EUIPanelType::WeaponReinforce_Awaken_Super: {
            if (!ego) return nullptr;
            auto* panel = dynamic_cast<UIPanel_Weapon_Reinforce*>(ui->ShowPanel(type));
            if (panel) panel->Init(ego);
            return panel;
        }
        case EUIPanelType::WeaponReinforce_Transition: {
            if (!ego) return nullptr;
            auto* panel = dynamic_cast<UIPanel_Weapon_Reinforce_Transition*>(ui->ShowPanel(type));
            if (panel) panel->Init(ego);
            return panel;
        }
        case EUIPanelType::WeaponEvolution: {
            if (!ego) return nullptr;
            auto* panel = dynamic_cast<UIPanel_Weapon_Evolution*>(ui->ShowPanel(type));
            if (panel) panel->Init(ego);
            return panel;
        }
        case EUIPanelType::WeaponEvolution_Help:
            return ui->ShowPanel(type);
        case EUIPanelType::WeaponSkillReinforce:
        case EUIPanelType::WeaponSkillReinforce_Super: {
            if (!ego) return nullptr;
            auto* panel = dynamic_cast<UIPanel_Weapon_Skill_Reinforce*>(ui->ShowPanel(type));
            if (panel) panel->Init(ego);
            return panel;
        }
        default:
            return nullptr;
    }
}

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Bottom);
}

void Ask(int32_t key, std::function<void()> onConfirm) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // `onConfirm` moves into the box's callback, as the answer can come after this call has
    // returned. Cancel runs nothing.
    ui->ShowMessageBox(
        TableManager::GetString(key), EMessageBoxType::ConfirmCancel,
        [onConfirm = std::move(onConfirm)](bool ok) {
            if (ok && onConfirm) onConfirm();
        },
        std::nullopt, std::nullopt, engine::TextAnchor::MiddleCenter, 1.0f,
        UIPanel_MessageBox::MessageBoxPosition::Middle);
}

void Tell(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(TableManager::GetString(key), EMessageBoxType::OK, {}, std::nullopt, std::nullopt,
                           engine::TextAnchor::MiddleCenter, 1.0f,
                           UIPanel_MessageBox::MessageBoxPosition::Middle);
}

void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.Get()) p->SetActive(on);
}

void Background(SceneObject* root, const std::string& title) {
    tp::Picture(root, "Back", {0.08f, 0.08f, 0.1f, 1}, {720, 1280});
    tp::Label(root, "Title", {600, 60}, {0, 590}, 34)->SetText(title);
}

UICom_Weapon_Reinforce_Slot* Card(engine::RectTransform* place) {
    if (!place) return nullptr;
    SceneObject* made =
        engine::resources::Instantiate(UICom_Weapon_Reinforce_Slot::kTemplatePath, place->gameObject());
    if (!made) return nullptr;
    ScriptExtensions::ResetTransformUnder(made, place->gameObject());
    return made->GetComponent<UICom_Weapon_Reinforce_Slot>();
}

SceneObject* Arrow(SceneObject* root, const std::string& name, engine::Vec2 pos, bool lit) {
    auto* arrow = tp::Picture(
        root, name, lit ? engine::Color{0.25f, 0.9f, 0.2f, 1} : engine::Color{0.45f, 0.45f, 0.5f, 1},
        {44, 44}, pos);
    // The arrow is decoration and must not take taps from what lies under it.
    arrow->SetRaycastTarget(false);
    return arrow->gameObject();
}

engine::RectTransform* MaterialList(SceneObject* root, engine::Vec2 size, engine::Vec2 pos) {
    auto* content = tp::ScrollList(root, "List", "Content", {0.12f, 0.12f, 0.15f, 1}, size, pos);
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({120, 120});
    grid->SetSpacing({12, 12});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Five 120 cells with four 12 gaps make a row 648 wide, which fits the 720 layout.
    grid->SetConstraintCount(5);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Lets the content grow with its rows; without it the scroll range would not follow the number
    // of materials.
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    tp::Label(root, "EmptyMsg", {600, 60}, pos, 26)->SetText("-");
    return content;
}

// The row is centred on x 0: two places stand at -70 and 70, three at -140, 0 and 140. The names
// count from 1 and BindPlaces looks up the same ones, so both must change together and get the
// same count.
void PlaceSlots(SceneObject* root, int count, float y) {
    const float step = 140;
    const float left = -step * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 at{left + step * static_cast<float>(i), y};
        const std::string name = "Registed_" + std::to_string(i + 1);
        tp::Picture(root, name, {0.16f, 0.16f, 0.2f, 1}, {124, 124}, at)->SetRaycastTarget(false);
        tp::Picture(root, name + "_Line", {0.95f, 0.7f, 0.2f, 1}, {120, 6}, {at.x, y - 68})
            ->SetRaycastTarget(false);
        // A tap on a covered pick still has to reach the icon below.
        tp::Picture(root, name + "_Cover", {0, 0, 0, 0.6f}, {124, 124}, at)->SetRaycastTarget(false);
    }
}

Places BindPlaces(SceneObject* root, int count) {
    Places places(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = "Registed_" + std::to_string(i + 1);
        auto& p = places[static_cast<size_t>(i)];
        p._rt = tp::FindComponent<engine::RectTransform>(root, name);
        p._gbjLine = root->Find(name + "_Line");
        p._gbjCover = root->Find(name + "_Cover");
        // A place that was not found keeps an empty `_slot`, which ShowPlaces and ClearPlaces pass
        // over.
        if (auto* rt = p._rt.Get())
            if (SceneObject* made = engine::resources::Instantiate(
                    UICom_Weapon_Reinforce_Material::kTemplatePath, rt->gameObject())) {
                ScriptExtensions::ResetTransformUnder(made, rt->gameObject());
                p._slot = made->GetComponent<UICom_Weapon_Reinforce_Material>();
            }
        // The cover lies over the icon.
        if (SceneObject* cover = p._gbjCover.Get()) cover->SetAsLastSibling();
    }
    // PlaceSlots builds lines and covers without hiding them, so they are cleared before the first
    // pick.
    ClearPlaces(places);
    return places;
}

SceneObject* Button(SceneObject* root, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& caption) {
    SceneObject* b = tp::TextButton(root, name, pos, size);
    tp::SetButtonText(b, caption);
    return b;
}

void CostRow(SceneObject* root, const std::string& name, const std::string& caption, engine::Vec2 pos,
             float width) {
    tp::Label(root, name + "_Caption", {width, 30}, {pos.x, pos.y + 30}, 20)->SetText(caption);
    // The cost line is left without text here; the screen has to fill it.
    tp::Label(root, name, {width, 36}, pos, 26);
}

}  // namespace growth_screen
