#pragma once
// One match of the bracket overview: the odd entrant above (or left), the even one below
// (or right), the win lines leading from the winner towards the next round and, in the
// final, the champion's name. The overview says who plays and who won; the cell only
// draws, and every part it draws is optional.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "pvp/KnockoutRecords.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_Item : public engine::Component {
public:
    // Where a built cell stands: a left column (lines on its right), a right column
    // (lines on its left) or the final between the halves.
    enum class Shape : int32_t { Left, Right, Final };
    // A cell of that shape under `parent`; a column's grid gives it its size.
    static UICom_PVP_KnockoutStage_Item* Build(engine::SceneObject* parent, const std::string& name,
                                               Shape shape);

    void UpdateLines();
    void ResetWinLines();
    void WinOdd();
    void WinEven();
    void InitOdd(const KnockoutStagePlayer& knockoutStagePlayer);
    void InitEven(const KnockoutStagePlayer& knockoutStagePlayer);
    void InitWinner(const KnockoutStagePlayer& knockoutStagePlayer);
    void Reset();
    void ShowFocusEffect() {}

    // Whether a slot holds an entry set since the last reset.
    bool HasOdd() const { return _has_odd; }
    bool HasEven() const { return _has_even; }

    engine::Ref<engine::Text> _text_odd_player_name, _text_even_player_name, _text_winner_player_name;
    engine::Ref<engine::SceneObject> _line_win_center, _line_win_odd, _line_win_even;
    engine::Ref<engine::RectTransform> _line_win_height;
    engine::Ref<engine::RectTransform> _line_win_width;
    engine::Ref<engine::Image> _img_odd;
    engine::Ref<engine::SceneObject> _img_odd_highlight;
    engine::Ref<engine::Image> _uieffect_odd;
    engine::Ref<engine::Image> _img_even;
    engine::Ref<engine::SceneObject> _img_even_highlight;
    engine::Ref<engine::Image> _uieffect_even;
    float _vertical_line_size = 0;
    float _horizontal_line_size = 0;
    bool _is_win_odd = false;
    bool _is_win_even = false;
    KnockoutStagePlayer _odd_knockoutStagePlayer, _even_knockoutStagePlayer, _winner_knockoutStagePlayer;

protected:
    void Awake() override;
    void Start() override;

private:
    bool _has_odd = false;
    bool _has_even = false;
};
