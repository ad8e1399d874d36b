#pragma once
// The relic page of the collection screen: every relic kind of the table as an icon, in
// one group per relic slot value (all six slots first), dimmed while the kind was never
// owned. The icons are built once from the table; only the dim covers change.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_120_relic.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class UICom_Collection_Relic_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Collection/Item_Collection_Relic";

    void Init(const _120_relic::Values* tableInfo);
    void Refresh();
    void OnBtn();

    const _120_relic::Values* pTableInfo() const { return _tableInfo; }
    engine::RectTransform* pRtTop() const { return _rtTop.Get(); }
    engine::RectTransform* pRtBottom() const { return _rtBottom.Get(); }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::RectTransform> _rtTop, _rtBottom;
    engine::Ref<engine::Image> _imgBack, _imgIcon, _imgGrade;
    engine::Ref<engine::SceneObject> _gbjDim;

protected:
    void Awake() override;

private:
    // The relic data's own map, which keeps filling as kinds are obtained.
    static std::map<int32_t, bool>* _dicCollection;
    const _120_relic::Values* _tableInfo = nullptr;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
};

class UICom_Collection_Relic_Group : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Collection/Group_Collection_Relic";
    static constexpr int32_t kTextTitle = 99101433;  // + slot value
    static constexpr float _slotTitleHeight = 40;
    static constexpr float _slotLeft = 12;
    static constexpr float _slotGap = 6;
    static constexpr int32_t kColumns = 7;

    void Init(const std::vector<const _120_relic::Values*>& tableInfos, int32_t slot,
              engine::RectTransform* rtTop, engine::RectTransform* rtBottom);
    void Refresh();
    void OnChangedScrollValue();

    int32_t pSlot() const { return _slot; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    const std::vector<engine::Ref<UICom_Collection_Relic_Item>>& pSlots() const { return _slots; }

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::RectTransform> _rtSlots;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<UICom_Collection_Relic_Item>> _slots;
    int32_t _slot = -1;
    engine::Ref<engine::RectTransform> _rtTop, _rtBottom;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
};

class UICom_Collection_Relic : public engine::Component {
public:
    static constexpr float _groupTop = 12;
    static constexpr float _groupBottom = 50;
    static constexpr float _groupGap = 6;

    void Show();
    void Hide();
    void Refresh();
    void MoveScrollToFirst();
    void OnChangedScrollValue();

    const std::vector<engine::Ref<UICom_Collection_Relic_Group>>& pGroups() const { return _groups; }

    engine::Ref<engine::RectTransform> _rtTop, _rtBottom, _rtGroups;
    engine::Ref<engine::ScrollRect> _scroll;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<UICom_Collection_Relic_Group>> _groups;
};
