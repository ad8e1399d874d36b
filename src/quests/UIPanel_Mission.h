#pragma once
// The guide mission window: one class at a time, its class-complete mission on top and
// the class's other missions in a pooled list below, each row going to the mission's
// place or taking its reward through the mission requests.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "quests/MissionData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace mission_ui {
// Rows of both mission windows stand this far apart.
constexpr float kRowPitch = 165;
// The scale a reward icon takes for its kind; none leaves the icon's scale as it was.
std::optional<float> RewardIconScale(Table_Enums::EItemType type);
// The kind's sprite at its native size, scaled as above.
void SetRewardIcon(engine::Image* icon, Table_Enums::EItemType type);
// A share for a bar, 0 when there is nothing to divide by.
float Share(int64_t part, int64_t whole);
// "done" or "progress" text of a row, formatted with the progress and the condition.
void ShowRowProgress(engine::Text* text, engine::Slider* slider, int32_t progress, int32_t condition);
// The list's top so that row `first` shows, kept inside the list.
float ScrollTarget(int32_t first, int32_t rows, float viewportHeight);
// The parts every mission row has, found under the row's object.
struct RowParts {
    engine::Ref<engine::Text> _textTitle, _textDesc, _textRewardCount, _textProgress, _textLock;
    engine::Ref<engine::Image> _imgRewardIcon;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::SceneObject> _gbjBtnShortcut, _gbjBtnTakeReward, _gbjBtnTaken, _gbjLock, pGbj;
    engine::Ref<engine::RectTransform> pRT;
    void Find(engine::SceneObject* root);
    // The three buttons as the row's state asks.
    void ShowButtons(bool taken, bool complete);
};
// A new row object of either window under `parent`; only guide rows have a lock cover.
engine::SceneObject* NewRow(engine::SceneObject* parent, const std::string& name, bool withLock);
void PlayClick();
// The shortcut, take and tip buttons of a row.
void BindRowClicks(engine::SceneObject* root, std::function<void()> shortcut, std::function<void()> take,
                   std::function<void()> tip);
// Hangs a row at its place down the list.
void PlaceRow(engine::SceneObject* row, int32_t index);

// What the rows of both windows do alike: their parts, the mission and the two callbacks.
template <class Self, class ItemPtr>
class RowBase : public engine::Component {
public:
    using Callback = std::function<void(Self*)>;
    void Init(ItemPtr item, Callback onBtnShortcut, Callback onBtnTakeReward) {
        _item = std::move(item);
        _onBtnShortcut = std::move(onBtnShortcut);
        _onBtnTakeReward = std::move(onBtnTakeReward);
        static_cast<Self*>(this)->Refresh();
    }
    void OnBtnShortcut() {
        PlayClick();
        if (_onBtnShortcut) _onBtnShortcut(static_cast<Self*>(this));
    }
    void OnBtnTakeReward() {
        PlayClick();
        if (_onBtnTakeReward) _onBtnTakeReward(static_cast<Self*>(this));
    }
    engine::SceneObject* pGbj() const { return _parts.pGbj.Get(); }
    engine::RectTransform* pRT() const { return _parts.pRT.Get(); }
    const ItemPtr& pItem() const { return _item; }

    RowParts _parts;

protected:
    void Awake() override {
        _parts.Find(gameObject());
        BindRowClicks(
            gameObject(), [this] { OnBtnShortcut(); }, [this] { OnBtnTakeReward(); },
            [this] { static_cast<Self*>(this)->OnBtnShowTip(); });
    }

    ItemPtr _item;
    Callback _onBtnShortcut, _onBtnTakeReward;
};

// The first inactive row of the pool, activated, or a new one under the container; rows
// are never destroyed. `index` places it down the list.
template <class Row>
Row* TakeRow(std::vector<engine::Ref<Row>>& pool, engine::SceneObject* container, bool withLock,
             int32_t index) {
    Row* row = nullptr;
    for (auto& r : pool)
        if (r && !r->gameObject()->activeSelf()) {
            row = r.Get();
            break;
        }
    if (!row) {
        engine::SceneObject* o = NewRow(container, "Row", withLock);
        o->SetLocalScale({1, 1, 1});
        row = o->template AddComponent<Row>();
        pool.emplace_back(row);
    }
    row->gameObject()->SetActive(true);
    PlaceRow(row->gameObject(), index);
    return row;
}
// Deactivates every row of the pool.
template <class Row>
void HideRows(std::vector<engine::Ref<Row>>& pool) {
    for (auto& r : pool)
        if (r) r->gameObject()->SetActive(false);
}
// The list's content as tall as its rows.
void SizeList(engine::RectTransform* container, int32_t rows);
}  // namespace mission_ui

class UICom_Mission_Item : public mission_ui::RowBase<UICom_Mission_Item, MissionData::ItemPtr> {
public:
    void Refresh();
    void OnBtnShowTip();
};

// What both mission windows have alike: the list, the graduation button with its hint,
// and the close and back buttons.
class UIPanel_Mission_ListBase : public UIPanel_Base, public ObserverSystem::Listener {
public:
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
    void OnBtnGraduation();

    engine::Ref<engine::RectTransform> _rtScroll, _itemContainer;
    engine::Ref<engine::SceneObject> _gbjGraduationCursor, _gbjBtnGraduation, _gbjBtnCancel;

    // The pieces of a window of that size whose list spans `listSize` at `listPos`.
    static engine::SceneObject* BuildTemplate(engine::SceneObject& root, engine::Vec2 listSize,
                                              engine::Vec2 listPos);

protected:
    // Binds the parts; the graduation button opens the popup of `graduation`.
    void AwakeAs(EUIPanelType type, EUIPanelType graduation);
    void OnDestroy() override;

    MissionData* _missionData = nullptr;

private:
    EUIPanelType _graduation = EUIPanelType::None;
};

class UIPanel_Mission : public UIPanel_Mission_ListBase {
public:
    bool Show() override;
    bool Hide(bool immediately = false) override;
    void OnTabBtn(int32_t selectClass, bool isSound);
    void OnTabBtn_Class_1() { OnTabBtn(1, true); }
    void OnTabBtn_Class_2() { OnTabBtn(2, true); }
    void OnTabBtn_Class_3() { OnTabBtn(3, true); }
    void OnTabBtn_Class_4() { OnTabBtn(4, true); }
    void Refresh();
    void MoveScrollToCurrentItem(bool isAnim);
    void OnBtnShortcut(UICom_Mission_Item* row);
    void OnBtnTakeReward(UICom_Mission_Item* row);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    int32_t pSelectedClass() const { return _selectedClass; }
    bool pIsShowAttendance() const { return _isShowAttendance; }

    std::array<engine::Ref<engine::SceneObject>, 4> _gbjTabBtns, _gbjTabBtns_disabled;
    engine::Ref<UICom_Mission_Item> _completeItem;
    std::vector<engine::Ref<UICom_Mission_Item>> _items;

protected:
    void Awake() override;

private:
    int32_t _selectedClass = 1;
    bool _isShowAttendance = false;
};
