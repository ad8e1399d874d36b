#pragma once
// The collection screen: a container of two pages, the ego weapons and the relics, with
// a tab each. It reopens on the tab it was left on.
#include <cstdint>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

class UICom_Collection_Ego;
class UICom_Collection_Relic;

class UIPanel_Collection : public UIPanel_Base {
public:
    enum class ETabType : int32_t { Ego = 0, Relic = 1 };
    static constexpr int32_t kTextTitle = 99105201;
    static constexpr int32_t kTextEgo = 99250022;
    static constexpr int32_t kTextRelic = 99250008;
    static constexpr int32_t kTextClose = 99105208;

    void SelectTab(ETabType tabType);
    void OnTabBtnEgo();
    void OnTabBtnRelic();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    bool Show() override;
    bool HideByBackButton() override;

    ETabType pLastType() const { return _last_type; }

    ETabType _last_type = ETabType::Ego;
    engine::Ref<UICom_Collection_Ego> _collection_Ego;
    engine::Ref<UICom_Collection_Relic> _collection_Relic;
    engine::Ref<engine::SceneObject> _gbjTabEgo, _gbjTabEgo_Selected, _gbjTabRelic, _gbjTabRelic_Selected;

protected:
    void Awake() override;
};
