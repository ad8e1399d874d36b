#pragma once
// What the growth screens share: the pooled material list, the registered-material places of
// the grouped screens, the cost line, the toasts and questions, and the pieces of their
// layouts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/EUIPanelType.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Material.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine
class UICom_Weapon_Reinforce_Slot;
class UIPanel_Base;
class WeaponInfo;
class WeaponInfo_Ego;

// One registered-material place: its icon, a line shown while it is taken, and a cover over
// a pick of a group already complete.
struct UIPanel_Weapon_Reinforce_Awaken_Registed {
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::SceneObject> _gbjLine;
    engine::Ref<engine::SceneObject> _gbjCover;
    engine::Ref<UICom_Weapon_Reinforce_Material> _slot;
};

namespace growth_screen {

using Ego = std::shared_ptr<WeaponInfo_Ego>;
using Rows = std::vector<engine::Ref<UICom_Weapon_Reinforce_Material>>;
using Places = std::vector<UIPanel_Weapon_Reinforce_Awaken_Registed>;

// Hides every row, then fills the first hidden ones (making more under `container` when
// none is left) with the board weapons `offer` accepts, selectable. Returns how many.
size_t RefillRows(Rows& rows, engine::RectTransform* container,
                  const std::function<bool(const WeaponInfo_Ego&)>& offer,
                  const UICom_Weapon_Reinforce_Material::OnSelect& onSelect);
// One more selectable row at the end of the shown ones.
void AddRow(Rows& rows, engine::RectTransform* container, const Ego& weapon,
            const UICom_Weapon_Reinforce_Material::OnSelect& onSelect);
// The weapons of the shown, selected rows in row order.
std::vector<Ego> SelectedWeapons(const Rows& rows);
// The list back at its start.
void ScrollToStart(engine::RectTransform* container);

// A tap in a grouped screen: the row's weapon leaves `picks` and, when the row is a list row
// now selected, joins at the end. Past `most` picks the tap is undone and false returned.
bool Pick(std::vector<Ego>& picks, UICom_Weapon_Reinforce_Material* row, bool isListRow, size_t most);
// The places show the newest picks, one group's worth, with their lines; the places of the
// group already complete are covered while a newer one is incomplete.
void ShowPlaces(Places& places, const std::vector<Ego>& picks);
// The places emptied, their lines and covers hidden.
void ClearPlaces(Places& places);
bool IsPlaceRow(const Places& places, const UICom_Weapon_Reinforce_Material* row);

// Picks that make whole groups of `g` (at least one).
inline bool PicksUsable(size_t picks, int32_t g) {
    return picks > 0 && g > 0 && picks % static_cast<size_t>(g) == 0;
}
// Shows the result popup of that type for the weapon; `onClose` runs once when it closes.
void ShowResult(EUIPanelType type, const Ego& weapon, std::function<void()> onClose);

// "{0} / 0" with no need, else the holding in `shortColour` when below the need, green when
// not, over the need.
std::string CostLine(int64_t holding, int64_t need, const std::string& shortColour);

void Click();
void Toast(int32_t key);
void Ask(int32_t key, std::function<void()> onConfirm);
void Tell(int32_t key);
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on);

// Shows the growth screen of that type and opens it on the weapon (none for the evolution
// help); the screen, or none when the weapon does not fit it.
UIPanel_Base* Open(EUIPanelType type, const std::shared_ptr<WeaponInfo>& weapon);

// ---- layout pieces, 720 × 1280
void Background(engine::SceneObject* root, const std::string& title);
// A weapon card made under its place.
UICom_Weapon_Reinforce_Slot* Card(engine::RectTransform* place);
engine::SceneObject* Arrow(engine::SceneObject* root, const std::string& name, engine::Vec2 pos, bool lit);
// A scrolling grid of rows; returns its content.
engine::RectTransform* MaterialList(engine::SceneObject* root, engine::Vec2 size, engine::Vec2 pos);
// `count` places in a row at height `y`, each an icon with a line under it and a cover.
void PlaceSlots(engine::SceneObject* root, int count, float y);
Places BindPlaces(engine::SceneObject* root, int count);
engine::SceneObject* Button(engine::SceneObject* root, const std::string& name, engine::Vec2 pos,
                            engine::Vec2 size, const std::string& caption);
// A caption over a cost line named `name`.
void CostRow(engine::SceneObject* root, const std::string& name, const std::string& caption, engine::Vec2 pos,
             float width = 320);

}  // namespace growth_screen
