/*
 * Declares the row component, which turns one battle record into three texts, and the panel that
 * owns the list of rows and decides how many are shown.
 */
#pragma once
// The player's last battles, newest first, or the empty marker.
#include <cstdint>
#include <vector>

#include "core/EPVPType.h"
#include "engine/scene/Component.h"
#include "pvp/PVPData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UICom_PVP_RecordInfo_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/PVP/RecordInfo_Item";
    static constexpr int32_t kTextWin = 99102054;
    static constexpr int32_t kTextLose = 99102055;

    // Rewrites all three texts, so a reused row keeps nothing of the record it showed before.
    void Init(const PVPData::BattleRecord& record);
    engine::SceneObject* pGbj() const { return gameObject(); }
    engine::RectTransform* pRT() const;

    engine::Ref<engine::Text> _textResult, _textRating, _textEnemy;

protected:
    void Awake() override;
};

class UIPanel_PVP_RecordInfo : public UIPanel_Base {
public:
    // Only the normal league has records here; another type gives an empty list and the empty
    // marker.
    void Init(EPVPType pvpType);
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    const std::vector<engine::Ref<UICom_PVP_RecordInfo_Item>>& pItems() const { return _items; }

    engine::Ref<engine::SceneObject> _itemContainer;
    engine::Ref<engine::SceneObject> _gbjEmpty;

protected:
    void Awake() override;

private:
    // Grows to the longest list shown so far; hidden rows stay in it, so its size is not the
    // number of records.
    std::vector<engine::Ref<UICom_PVP_RecordInfo_Item>> _items;
};
