#pragma once
// The reveal of skins just received: one at a time with its stars, name and new badge, then,
// for two or more, the first three together until the player closes it. Its waits run on
// real time, whatever the game speed.
#include <array>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "skins/SkinRecords.h"
#include "tables/_137_Skins.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine

class UIPanel_Shop_Skin_Get_Effect : public UIPanel_Base {
public:
    static constexpr size_t kPlaces = 3;

    // `ignore_show_all` closes after the last skin instead of showing them together.
    void Init(const std::vector<SkinData>& earned_skins, bool ignore_show_all);
    // Run once when the panel next hides.
    void SetCloseAction(std::function<void()> onClose) { _event_close = std::move(onClose); }
    void OnClick_SingleViewClose();
    void ShowResultAll();
    void OnClick_Close();
    void HidePanel();
    bool HideByBackButton() override;

    const std::vector<SkinData>& pEarnedSkins() const { return _earned_skins; }
    // The skin the single view shows; -1 between skins and after the last.
    int pShowing() const { return _showing; }

    struct Place {
        engine::Ref<engine::SceneObject> gbj, skinPos, newMark, legendMark, model;
        engine::Ref<engine::Text> count, name;
        std::array<engine::Ref<engine::SceneObject>, 3> stars;
    };

    engine::Ref<engine::SceneObject> _gbjSingle, _gbjSkinPos, _gbjNew, _gbjLegend, _btnSingleClose;
    std::array<engine::Ref<engine::SceneObject>, 3> _singleStars;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::SceneObject> _gbjAll, _btnAllClose;
    std::array<Place, kPlaces> _places;
    engine::Ref<engine::SceneObject> _gbj_skin;

protected:
    void Awake() override;

private:
    engine::Routine Present(bool ignore_show_all);

    std::vector<SkinData> _earned_skins;
    std::vector<_137_Skins::Values*> _skins;
    bool _is_singleview_done = false;
    int _showing = -1;
    std::function<void()> _event_close;
};
