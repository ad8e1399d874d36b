#pragma once
// The group's ranking list and the player's recent battles, opened from the league lobby.
// Both keep their row template as row 0 and make further rows as copies on demand; rows
// are reused and never destroyed, surplus rows are hidden.
#include <cstdint>
#include <vector>

#include "core/EPVPType.h"
#include "engine/scene/Component.h"
#include "pvp/PVPData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_PVP_RankInfo_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/PVP/RankInfo_Item";
    static constexpr int32_t kTextRecord = 99101975;

    // Place 0 is the first.
    void Init(int32_t rank, const PVPData::RankRecord& record);
    engine::SceneObject* pGbj() const { return gameObject(); }
    engine::RectTransform* pRT() const;

    engine::Ref<engine::SceneObject> _gbjRankIcon;
    engine::Ref<engine::Image> _imgRankIcon;
    engine::Ref<engine::Text> _textRank, _textGuild, _textNickName, _textRating, _textRecord;

protected:
    void Awake() override;
};

class UIPanel_PVP_RankInfo : public UIPanel_Base {
public:
    static constexpr int32_t kTextTitle = 99102111;  // + tier

    void Init(EPVPType pvpType);
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    const std::vector<engine::Ref<UICom_PVP_RankInfo_Item>>& pItems() const { return _items; }

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::SceneObject> _itemContainer;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<UICom_PVP_RankInfo_Item>> _items;
};
