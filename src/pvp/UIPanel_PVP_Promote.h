#pragma once
// The celebration of a season result or a tier promotion, shown by the league's entry
// after the reward was taken; it only displays the league state.
#include <array>
#include <cstdint>

#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIPanel_PVP_Promote : public UIPanel_Base {
public:
    static constexpr int32_t kTextSeasonRank = 99102089;

    void Show_Season();
    void Show_Advancement();
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::SceneObject> _promote_gbj, _promote_trans;
    engine::Ref<engine::SceneObject> _promote_gbjBronzeToSilver, _promote_gbjSilverToGold,
        _promote_gbjGoldToMaster;
    engine::Ref<engine::Text> _promote_textReardGem, _promote_textReardHonor;
    engine::Ref<engine::SceneObject> _season_gbj, _season_trans, _season_anim;
    engine::Ref<engine::Image> _season_imgMark;
    engine::Ref<engine::Text> _season_textRank, _season_textReardGem, _season_textReardHonor;
    engine::Ref<engine::Text> _texDesc_1;

protected:
    void Awake() override;

private:
    void Appear(bool isSeason);
};
