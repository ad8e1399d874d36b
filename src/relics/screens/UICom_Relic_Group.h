#pragma once
// The relic lists of the relic screen: one foldable group of cards per relic slot value,
// the scrolling list of the seven groups for one kind of list, and the three tabs that
// each hold one list (equipped, stored and broken relics).
#include <cstdint>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine

class RelicData;
class RelicInfo;
class UICom_Relic_Slot;

class UICom_Relic_Group : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Relic/Group_Relic";
    enum class EType : int32_t { None = 0, Inven = 1, Storage = 2, Broken = 3 };

    static constexpr int32_t kTextTitle = 99101433;  // + slot value
    static constexpr float _slotTitleHeight = 38;
    static constexpr float _slotHeight = 102;
    static constexpr float _slotGap = 4;

    // Whether the relic belongs in a list of that kind.
    static bool IsOfType(const RelicInfo& relic, EType type);

    void Init(EType type, int32_t slot, engine::RectTransform* rtTop, engine::RectTransform* rtBottom);
    // Sorts the relic list, then draws.
    void Refresh();
    // Draws from the relic list as it is now, in its order.
    void Draw();
    UICom_Relic_Slot* AddItem();
    void ClearSlots();
    void ShowDisassembleBtns(bool isShow, bool isRefresh);
    void OnBtnFold();
    void OnChangedScrollValue();

    const std::vector<engine::Ref<UICom_Relic_Slot>>& pSlots() const { return _slots; }
    int32_t pSlot() const { return _slot; }
    bool pFolded() const { return _folded; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::RectTransform> _rtSlots;
    engine::Ref<engine::SceneObject> _gbjBtnFold;
    engine::Ref<engine::RectTransform> _rtArrow;
    engine::Ref<engine::SceneObject> _gbjArrowEffect;
    bool _folded = false;

protected:
    void Awake() override;

private:
    void SetArrow();

    RelicData* _relicData = nullptr;
    std::vector<engine::Ref<UICom_Relic_Slot>> _slots;
    std::vector<engine::Ref<UICom_Relic_Slot>> _slots_Deractived;
    EType _type = EType::None;
    int32_t _slot = -1;
    bool _isShowDisassembleBtns = false;
    engine::Ref<engine::RectTransform> _rtTop, _rtBottom;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
};

class UICom_Relic_Groups : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr float _groupTop = 4;
    static constexpr float _groupBottom = 16;
    static constexpr float _groupGap = 16;
    // The groups top to bottom: the one for all six slots first.
    static constexpr int32_t kGroupSlots[7] = {6, 0, 1, 2, 3, 4, 5};

    // Fixes the kind of list and makes the seven groups; once.
    void Setup(UICom_Relic_Group::EType type);
    void Refresh();
    int32_t GetRelicCount(int32_t slot) const;
    void MoveScrollToFirst();
    void OnChangedScrollValue();
    void ShowDisassembleBtns(bool isShow, bool isRefresh);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    const std::vector<engine::Ref<UICom_Relic_Group>>& pGroups() const { return _groups; }
    UICom_Relic_Group::EType pType() const { return _type; }
    engine::RectTransform* pRTGroups() const { return _rtGroups.Get(); }
    engine::ScrollRect* pScroll() const { return _scroll.Get(); }

    engine::Ref<engine::RectTransform> _rtTop, _rtBottom, _rtGroups;
    engine::Ref<engine::SceneObject> _gbjEmpty;
    engine::Ref<engine::ScrollRect> _scroll;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    UICom_Relic_Group::EType _type = UICom_Relic_Group::EType::None;
    RelicData* _relicData = nullptr;
    std::vector<engine::Ref<UICom_Relic_Group>> _groups;
};

// The common members of the three tabs.
class UICom_Relic_Tab : public engine::Component {
public:
    void Show();
    void Hide();
    void ShowDisassembleBtns(bool isShow, bool isRefresh);
    UICom_Relic_Groups* pGroups() const { return _groups.Get(); }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    bool IsShow() const;

    engine::Ref<UICom_Relic_Groups> _groups;
    engine::Ref<engine::SceneObject> _gbj;

protected:
    void Awake() override;
};

class UICom_Relic_Inven : public UICom_Relic_Tab {};
class UICom_Relic_Storage : public UICom_Relic_Tab {};
class UICom_Relic_Broken : public UICom_Relic_Tab {};
