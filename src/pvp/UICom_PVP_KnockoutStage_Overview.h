#pragma once
// The whole bracket of the player's tournament as a two-sided tree: the six rounds, the
// halves of each facing each other and meeting at the final in the middle. It fills every
// reached round from the stored bracket, marks each decided match, names the champion,
// opens the view that starts at a chosen round, centres the player's own match and zooms
// with two fingers. It sends no request.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Layout.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine
class UICom_PVP_KnockoutStage_Item;

class UICom_PVP_KnockoutStage_Overview : public engine::Component {
public:
    // The view object "Overview" of the hub, with its close button "BtnClose".
    static UICom_PVP_KnockoutStage_Overview* Build(engine::SceneObject* parent);

    using Cells = std::vector<engine::Ref<UICom_PVP_KnockoutStage_Item>>;

    void Refresh(bool show_win_effect);
    void ResetAll();
    void OnClick_Round64();
    void OnClick_Round32();
    void OnClick_Round16();
    void OnClick_Round8();
    void OnClick_Round4();
    void OnClick_Round2();
    void PinchScale();

    void UpdateWinLines();
    void Update64();
    void Update32();
    void Update16();
    void Update8();
    void Update4();
    void Update2();
    void UpdateWinner();
    void ShowAllRound64();
    void HidePlayers64();
    void HidePlayers32();
    void HidePlayers16();
    void HidePlayers8();
    void HidePlayers4();
    void UpdateRecttransform();
    void HideAllRoundBtn();
    void FocusPlayerMe(int32_t stage);
    void CenterOnItem(engine::RectTransform* target);
    engine::Vec3 GetWidgetWorldPoint(engine::RectTransform* target) const;
    engine::Vec3 GetWorldPointInWidget(engine::RectTransform* target, engine::Vec3 worldPoint) const;
    void ShowWinEffect() {}

    // The cells of a round of 64, 32, 16, 8, 4 or 2 entries; none for another number.
    const Cells* Round(int32_t entries) const;
    // The round whose view is open: 64 ... 2, or 0 before the first.
    int32_t pOpenView() const { return _open_view; }

    engine::Ref<engine::ScrollRect> _scrollrect;
    Cells _stage_64, _stage_32, _stage_16, _stage_8, _stage_4, _stage_2;
    engine::Ref<engine::GridLayoutGroup> _left_grid_32, _left_grid_16, _left_grid_8, _left_grid_4,
        _left_grid_2;
    engine::Ref<engine::GridLayoutGroup> _right_grid_32, _right_grid_16, _right_grid_8, _right_grid_4,
        _right_grid_2;
    std::array<engine::Ref<engine::SceneObject>, 6> _round_on;

    // A grid's laid-out values, kept from creation.
    struct GridValues {
        engine::RectOffset padding;
        engine::Vec2 cellSize;
        engine::Vec2 spacing;
    };
    // Left and right columns from the outermost (32 entries) inwards (2 entries).
    std::array<GridValues, 5> _left_saved{}, _right_saved{};

    static constexpr engine::Vec2 _size64{4280, 2490};
    static constexpr engine::Vec2 _size32{3540, 1300};
    static constexpr engine::Vec2 _size16{2780, 1024};
    static constexpr engine::Vec2 _size8{2040, 1024};
    static constexpr engine::Vec2 _size4{1300, 1024};
    static constexpr engine::Vec2 _size2{600, 1024};

    // Zoom: no smoothing, and an offset waiting to be applied to the content.
    static constexpr float _dampening = -1;
    static constexpr float kMinScale = 0.4f;
    engine::Vec3 _pending_offset{};

protected:
    void Awake() override;
    void Update() override;

private:
    std::array<engine::GridLayoutGroup*, 5> LeftGrids() const;
    std::array<engine::GridLayoutGroup*, 5> RightGrids() const;
    // Hides the `hidden` outermost columns of each side and gives the others the values
    // of the columns that many places further out, then sizes the content and rebuilds.
    void HideColumns(int32_t hidden, engine::Vec2 size);
    void SetContentSize(engine::Vec2 size);
    void OpenView(int32_t round);
    // Fills round `entries` from the bracket; marks a won match from round `next`.
    void Fill(int32_t entries, int32_t next);
    std::vector<const Cells*> AllRounds() const;

    int32_t _open_view = 0;
};
