#pragma once
// The odds of the two ability draws, a tab each: every ability in use with a chance, by
// display order, as its share of the draw's total. The server rolls; this only displays.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

class UIPanel_WeaponAbility_CachaPercent : public UIPanel_Base {
public:
    static constexpr int32_t kTabCount = 2;
    static constexpr int32_t kTextRow = 99103295;

    engine::Ref<engine::SceneObject> _gbjPercent;
    engine::Ref<engine::RectTransform> _rtPercentParent;
    std::vector<engine::Ref<engine::SceneObject>> _gbjPercents;
    std::array<engine::Ref<engine::SceneObject>, kTabCount> _gbjTabBtns, _gbjTabBtns_Deactived;

    bool Show() override;
    // 0: the normal draw; 1: the magic draw.
    void OnTabBtn(int32_t index, bool isSound);
    void Refresh(int32_t index);
    void OnBtnCancel();
    bool HideByBackButton() override;
    int32_t pTab() const { return _tab; }

    // A shown row: its name and percent texts, and whether it is in the grade-3 colour.
    struct Shown {
        std::string name, percent;
        bool yellow = false;
    };
    std::vector<Shown> ShownRows() const;

protected:
    void Awake() override;

private:
    int32_t _tab = 0;
};
