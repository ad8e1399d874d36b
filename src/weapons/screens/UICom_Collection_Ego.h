/*
 * Three scene components divide the work: the page owns the tabs and the grid, an icon holds one
 * weapon row, and the bar holds the job it reports on. Their references are filled in Awake, so
 * the other calls rely on Awake having run and test for empty references. The page steers the
 * other two through their public calls, while the bar asks the page's static count for its
 * progress.
 */
#pragma once
// The ego weapon page of the collection screen: every ego weapon in use as an icon, dimmed
// until the player has owned it once, a count per job tab and, on a job's tab, the reward
// bar whose claims give gems and raise the job's collection level.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "tables/_103_ego_weapon.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine

// Has two separate states: the flag set by pActive says whether the icon belongs to the current
// tab, and the scene object's own state says whether it is inside the scroll window.
class UICom_Collection_Ego_Item : public engine::Component {
public:
    // The template is registered and instantiated under this same path.
    static constexpr const char* kTemplatePath = "UIs/Game/Collection/Item_Collection_Ego";

    void Init(const _103_ego_weapon::Values* row);
    // The dim cover: shown while the key was never owned.
    void Refresh();
    void OnBtn();

    // Only reads or sets the flag; the page decides when the scene object is shown.
    bool pActive() const { return _active; }
    void pActive(bool active) { _active = active; }
    // An icon lacking either edge marker is passed over by the culling and keeps its present
    // visibility.
    engine::RectTransform* pRtTop() const { return _rtTop.Get(); }
    engine::RectTransform* pRtBottom() const { return _rtBottom.Get(); }
    const _103_ego_weapon::Values* pTableInfo() const { return _tableInfo; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::RectTransform> _rtTop, _rtBottom;
    engine::Ref<engine::Image> _imgBack, _imgIcon;
    engine::Ref<engine::SceneObject> _gbjDim;

protected:
    void Awake() override;

private:
    bool IsOwned() const;

    // Points at the row given to Init; null until then.
    const _103_ego_weapon::Values* _tableInfo = nullptr;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    bool _active = true;
};

// Show picks the job and refreshes; Refresh alone redraws for the job already picked.
class UICom_Collection_Ego_Reward : public engine::Component {
public:
    // The stat titles of Knight, Wizard, Cleric and Tank.
    static constexpr int32_t kTextStatTitle_Knight = 99101429;
    // The heading of the popup that lists the claimed gems.
    static constexpr int32_t kTextRewardTitle = 99101428;
    static constexpr int32_t kTextClaim = 99105203;

    void Show(Table_Enums::EJobType jobType);
    void Hide();
    void Refresh();
    void OnBtnReward();
    float pHeight() const;
    Table_Enums::EJobType pJobType() const { return _jobType; }

    engine::Ref<engine::Text> _textStatTitle, _textStatDesc, _textRewardDesc, _textRewardProgress;
    // Both get the same gem amount, since either the enabled or the disabled button is on screen,
    // not both.
    engine::Ref<engine::Text> _textRewardCount_1, _textRewardCount_2;
    engine::Ref<engine::Slider> _sliderRewardProgress;
    engine::Ref<engine::SceneObject> _gbjBtnReward, _gbjBtnReward_Disabled;

protected:
    void Awake() override;

private:
    std::map<int32_t, bool>* _dicCollection = nullptr;
    // Null until Awake; points into the shared weapon data, which the bar does not own.
    std::map<Table_Enums::EJobType, int32_t>* _dicCollectionLevel = nullptr;
    Table_Enums::EJobType _jobType = Table_Enums::EJobType::None;
};

class UICom_Collection_Ego : public engine::Component, public ObserverSystem::Listener {
public:
    // Sizes the tab arrays and the job list; another tab also needs its own click binding and
    // total.
    static constexpr int32_t kTabCount = 5;
    static constexpr int32_t kTextAll = 99105202;
    // Seven columns take 12 + 7 * 82 + 6 * 6 = 622 units of width.
    static constexpr int32_t kColumns = 7;
    static constexpr float _itemLeft = 12;
    // Also the space above the first row.
    static constexpr float _itemGap = 6;

    void Show();
    void Hide();
    void SelectTab(Table_Enums::EJobType tabType);
    void OnTabBtn_All();
    void OnTabBtn_Knight();
    void OnTabBtn_Wizard();
    void OnTabBtn_Cleric();
    void OnTabBtn_Tank();
    void Refresh();
    void Refresh_NewIcons();
    // Static, so that the bar can count without holding the page.
    static int32_t GetEgoCount(Table_Enums::EJobType jobType);
    void OnChangedScrollValue();
    void MoveScrollToFirst();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    const std::vector<engine::Ref<UICom_Collection_Ego_Item>>& pItems() const { return _items; }
    UICom_Collection_Ego_Reward* pReward() const { return _reward.Get(); }

    // Despite its name, _gbjTabBtns_Deactive holds what is shown for the selected tab, in place of
    // its button.
    std::array<engine::Ref<engine::SceneObject>, kTabCount> _gbjTabBtns, _gbjTabBtns_Deactive;
    engine::Ref<engine::SceneObject> _gbjNewKnight, _gbjNewWizard, _gbjNewCleric, _gbjNewTank;
    engine::Ref<engine::Text> _textTotal;
    engine::Ref<engine::RectTransform> _rtScroll, _rtScrollTop, _rtScrollBottom, _rtScrollHeight;
    engine::Ref<engine::RectTransform> _itemContainer;
    engine::Ref<UICom_Collection_Ego_Reward> _reward;
    engine::Ref<engine::ScrollRect> _scroll;
    // The list's placement with the bar visible; the All tab's larger one is derived from it.
    engine::Vec2 _scrollAnchoredPos{}, _scrollSizeDelta{};
    // Numbers of icons made, not of weapons owned.
    int32_t _egoTotal = 0, _egoTotal_Knight = 0, _egoTotal_Wizard = 0, _egoTotal_Cleric = 0,
            _egoTotal_Tank = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Filled once in Awake, in book order; the layout depends on that order.
    std::vector<engine::Ref<UICom_Collection_Ego_Item>> _items;
};
