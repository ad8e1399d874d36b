#pragma once
// The quest window: daily, weekly and achievement tabs over the records of QuestData,
// each slot bound to a shared record, claims through the quest requests, and the
// reward popup listing what a take paid.
#include <functional>
#include <memory>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "quests/QuestData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

// What both slot kinds show and do alike: the name, progress and reward, the take and tip
// buttons, and what a take that the server accepted shows.
class UICom_Quest_Slot : public engine::Component {
public:
    virtual void Refresh() = 0;
    virtual void OnBtnTake() = 0;
    virtual void OnBtnShowTip() = 0;

    engine::Ref<engine::Text> _textName, _textProgress, _textRewardCount;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::Image> _imgRewardIcon;
    engine::Ref<engine::SceneObject> _gbjIng, _gbjBtnTake, _gbjBtnTip;
    QuestData* _questData = nullptr;

protected:
    // Finds the common parts; the take button sits under the marker `takeMarker`.
    void FindParts(const char* takeMarker);
    void ShowReward(Table_Enums::EItemType type, int64_t count);
    void ShowTip(Table_Enums::EItemType type);
    // A take paid locally: its sound, the slot (when it still lives), a popup line and the
    // tab's callback.
    static void OnTaken(engine::Ref<UICom_Quest_Slot> slot, Table_Enums::EItemType type, int64_t count);

    std::function<void()> _onTake;
};

// One daily or weekly quest, also the complete-all quest.
class UICom_Quest_Slot_Repeat : public UICom_Quest_Slot {
public:
    // Binds the record; the tab refreshes the slot itself.
    void Init(QuestData::RepeatQuestPtr quest, std::function<void()> onTake);
    void Refresh() override;
    void OnBtnTake() override;
    void OnBtnShowTip() override;
    const QuestData::RepeatQuestPtr& pQuest() const { return _quest; }

    engine::Color _colorSlider[2] = {{1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.3f, 1}};
    engine::Ref<engine::Image> _imgProgress;
    engine::Ref<engine::SceneObject> _gbjDone, _gbjTaken;

protected:
    void Awake() override;

private:
    QuestData::RepeatQuestPtr _quest;
};

class UICom_Quest_Slot_Achievement : public UICom_Quest_Slot {
public:
    // Binds the record and refreshes the slot.
    void Init(QuestData::AchievementPtr achievement, std::function<void()> onTake);
    void Refresh() override;
    void OnBtnTake() override;
    void OnBtnShowTip() override;
    const QuestData::AchievementPtr& pAchievement() const { return _achievement; }

    engine::Ref<engine::SceneObject> _gbjTake, _gbjFinished;

protected:
    void Awake() override;

private:
    QuestData::AchievementPtr _achievement;
};

// The daily or the weekly tab: the complete-all slot, the quest slots and the time left.
class UICom_Quest_Repeat : public engine::Component, public ObserverSystem::Listener {
public:
    void Setup(Table_Enums::EQuestGroup group);
    void Show();
    void Hide();
    void Refresh();
    bool IsShow() const;
    void OnBtnTakeAll();
    void OnTake();
    void SortSlots();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<engine::SceneObject> _rtSlotComplete, _rtSlots;
    engine::Ref<UICom_Quest_Slot_Repeat> _slotComplete;
    std::vector<engine::Ref<UICom_Quest_Slot_Repeat>> _slots;
    engine::Ref<engine::Text> _textRemainTime;
    engine::Ref<engine::SceneObject> _gbjNew, _gbjBtnTakeAll, _gbjBtnTakeAll_Disabled, _gbj;
    QuestData* _questData = nullptr;
    int32_t _remainTime = -1;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The slots follow the records QuestData holds now (a download replaces them).
    void Bind();
    void UpdateButtons();
    void Layout();
    Table_Enums::EQuestGroup _group = Table_Enums::EQuestGroup::Daily;
};

class UICom_Quest_Daily : public UICom_Quest_Repeat {};
class UICom_Quest_Weekly : public UICom_Quest_Repeat {};

class UICom_Quest_Achievement : public engine::Component, public ObserverSystem::Listener {
public:
    void Setup();
    void Show();
    void Hide();
    void Refresh();
    bool IsShow() const;
    void OnBtnTakeAll();
    void OnTake();
    void SortSlots();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<engine::SceneObject> _rtSlots;
    std::vector<engine::Ref<UICom_Quest_Slot_Achievement>> _slots;
    engine::Ref<engine::SceneObject> _gbjNew, _gbjBtnTakeAll, _gbjBtnTakeAll_Disabled, _gbj;
    QuestData* _questData = nullptr;

protected:
    void OnDestroy() override;

private:
    void UpdateButtons();
    void Layout();
};

class UIPanel_Quest : public UIPanel_Base, public ObserverSystem::Listener {
public:
    // The window when it exists and is shown; none otherwise.
    static UIPanel_Quest* Shown();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
    void Refresh();
    void Refresh_Daily();
    void Refresh_Weekly();
    void OnBtnDaily();
    void OnBtnWeekly();
    void OnBtnAchievement();
    // 0 daily, 1 weekly, 2 achievements, -1 none open.
    int32_t GetCurrentTab() const;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<UICom_Quest_Daily> _daily;
    engine::Ref<UICom_Quest_Weekly> _weekly;
    engine::Ref<UICom_Quest_Achievement> _achievement;
    engine::Ref<engine::SceneObject> _gbjNew_Weekly, _gbjNew_Achievement;
    engine::Ref<engine::SceneObject> _gbjBtnDaily, _gbjBtnWeekly, _gbjBtnAchievement, _gbjBtnCancel;
    QuestData* _questData = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowTab(int32_t tab);
};
