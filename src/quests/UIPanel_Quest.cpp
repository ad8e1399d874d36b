/*
 * Builds the quest window in code and drives its three tabs: daily and weekly repeat quests, and
 * achievements. Template creates the object tree by name, and the Awake methods find the parts
 * again by those same names, so a name changed on one side must change on the other. A click on a
 * slot or take-all button asks WebClient first; after a result of 1 the reward is taken in
 * QuestData, the rows are redrawn and the Quest_Taken popup lists the items. The tabs listen for
 * progress events between Show and Hide, while the panel listens for a refresh of the quest data.
 * QuestData, reached through GameData, is the state they all share; the slots hold pointers to its
 * records.
 */
#include "quests/UIPanel_Quest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Algo.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using EQuestGroup = Table_Enums::EQuestGroup;
using EQuestType = Table_Enums::EQuestType;
using EItemType = Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

// Ids handed to TableManager::GetString. The remaining-time text takes the formatted time as its
// argument.
constexpr int32_t kTextRemainTime = 99101560;
constexpr int32_t kTextNothingToTake = 99101561;
constexpr int32_t kTextNothingToTakeAchievement = 99101559;
constexpr int32_t kTextDaily = 99104401;
constexpr int32_t kTextWeekly = 99104402;
constexpr int32_t kTextAchievement = 99104403;
constexpr int32_t kTextTakeAll = 99104404;
constexpr int32_t kTextTake = 99104405;
constexpr int32_t kTextDone = 99104406;
constexpr int32_t kTextInProgress = 99104407;
// Distance from one row to the next. Slots are 100 high, so 10 is left as a gap.
constexpr float kSlotHeight = 110;
// Both the side of the tip button and the longest side a reward icon may have on screen.
constexpr float kRewardIconBox = 64;
constexpr engine::Color kSlotColour{0.22f, 0.22f, 0.28f, 1};
constexpr engine::Color kTabColour{0.12f, 0.12f, 0.16f, 1};

// A range test on the enum's numbers: it holds as long as the Weapon_Nor values stay contiguous,
// with 1 lowest and 10 highest.
bool IsNormalWeaponType(EItemType type) {
    const auto v = static_cast<int32_t>(type);
    return v >= static_cast<int32_t>(EItemType::Weapon_Nor_1) &&
           v <= static_cast<int32_t>(EItemType::Weapon_Nor_10);
}

// A share for a bar, 0 when there is nothing to divide by.
float Share(int64_t part, int64_t whole) {
    if (whole <= 0) return 0;
    // Divides as double so large 64-bit counts keep their precision until the final narrowing. 30
    // of 120 gives 0.25; 150 of 120 is held at 1, and a negative part at 0.
    return std::clamp(static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)), 0.0f, 1.0f);
}

// An empty reference is skipped, so callers can pass parts that were not found.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get()) p->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (auto* p = t.Get()) p->SetText(text);
}

// The sprite has to be set before the size is chosen, because the native size comes from the
// sprite.
void SetRewardIcon(engine::Image* icon, EItemType type) {
    if (!icon) return;
    if (ResourceManager* res = ResourceManager::Instance())
        icon->SetSprite(res->GetSprite_ItemType_Large(type));
    if (IsNormalWeaponType(type)) {
        // Normal weapons get a fixed size in place of their sprite's own.
        icon->rectTransform()->SetSizeDelta({100, 100});
    } else {
        icon->SetNativeSize();
    }
    // Whatever its size, the icon is shown within its box on the slot.
    const engine::Vec2 size = icon->rectTransform()->sizeDelta();
    const float longest = std::max(size.x, size.y);
    // Shrinks but never enlarges. A 100 x 100 weapon icon is scaled by 64 / 100 = 0.64 to fill the
    // box; a 48 x 48 one keeps scale 1. One factor for both axes keeps the proportions.
    const float scale = longest > kRewardIconBox ? kRewardIconBox / longest : 1.0f;
    icon->gameObject()->SetLocalScale({scale, scale, 1});
}

// Returns the slider and hands the fill image out through fillOut, which is looked up by name
// after FillBar has built it.
engine::Slider* Bar(SceneObject* parent, engine::Vec2 size, engine::Vec2 pos, engine::Image*& fillOut) {
    auto* back = tp::Picture(parent, "Bar", {0.1f, 0.1f, 0.1f, 1}, size, pos);
    auto* slider = tp::FillBar(back->gameObject(), {1, 1, 1, 1});
    fillOut = tp::FindComponent<engine::Image>(back->gameObject(), "Fill");
    return slider;
}

// The common parts of both slot kinds. The reward icon is the tip button's face; its
// count sits below it.
SceneObject* SlotBase(SceneObject* parent, const char* name) {
    // The child names given here are the paths that FindParts looks up.
    auto* slot = tp::Picture(parent, name, kSlotColour, {640, 100})->gameObject();
    tp::Label(slot, "Name", {300, 36}, {-130, 26}, 24, engine::TextAnchor::MiddleLeft);
    tp::Label(slot, "Progress", {300, 30}, {-130, -30}, 20, engine::TextAnchor::MiddleLeft);
    auto* tip =
        tp::AddButton(tp::Picture(slot, "BtnTip", kSlotColour, {kRewardIconBox, kRewardIconBox}, {90, 12}));
    tp::Picture(tip->gameObject(), "RewardIcon", {1, 1, 1, 1}, {kRewardIconBox, kRewardIconBox});
    tp::Label(slot, "RewardCount", {120, 24}, {90, -36}, 20);
    return slot;
}

// Puts three markers on the same spot; a slot's Refresh shows one of them at a time. The take
// button is a child of the done marker, so showing or hiding that marker carries the button with
// it.
void SlotMarkers(SceneObject* slot, const char* done, const char* finished) {
    tp::Label(slot, "Ing", {120, 60}, {250, 0}, 22)->SetText(TableManager::GetString(kTextInProgress));
    auto* doneObject = tp::Rect(slot, done, {140, 70}, {250, 0})->gameObject();
    tp::SetButtonText(tp::TextButton(doneObject, "BtnTake", {0, 0}, {140, 70}),
                      TableManager::GetString(kTextTake));
    tp::Label(slot, finished, {120, 60}, {250, 0}, 22)->SetText(TableManager::GetString(kTextDone));
}

}  // namespace

// --- both slots

void UICom_Quest_Slot::FindParts(const char* takeMarker) {
    // Shared first step of both Awake methods. takeMarker is the name of the object that holds
    // BtnTake, "Done" on repeat slots and "Take" on achievement slots, matching what SlotMarkers
    // was given.
    SceneObject* root = gameObject();
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textProgress = tp::FindComponent<engine::Text>(root, "Progress");
    _textRewardCount = tp::FindComponent<engine::Text>(root, "RewardCount");
    _sliderProgress = tp::FindComponent<engine::Slider>(root, "Bar");
    _imgRewardIcon = tp::FindComponent<engine::Image>(root, "BtnTip/RewardIcon");
    _gbjIng = root->Find("Ing");
    _gbjBtnTake = root->Find(std::string(takeMarker) + "/BtnTake");
    _gbjBtnTip = root->Find("BtnTip");
    // The handlers are called through this, so each slot kind runs its own OnBtnTake and
    // OnBtnShowTip.
    tp::BindClick(_gbjBtnTake.Get(), [this] { OnBtnTake(); });
    tp::BindClick(_gbjBtnTip.Get(), [this] { OnBtnShowTip(); });
    _questData = &GameData::Instance().pQuestData();
}

void UICom_Quest_Slot::ShowReward(EItemType type, int64_t count) {
    SetRewardIcon(_imgRewardIcon.Get(), type);
    // A single normal weapon shows no number: a weapon count of 1 gives blank text, 3 gives "3".
    // Other types show their count even when it is 1.
    SetText(_textRewardCount, IsNormalWeaponType(type) && count <= 1 ? std::string() : std::to_string(count));
}

void UICom_Quest_Slot::ShowTip(EItemType type) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetItemTypeDesc(type));
}

// Last step of a single claim, run once QuestData has already taken the reward. The slot may be
// gone when the answer arrives, so it is tested at each use; sound and popup do not depend on it.
void UICom_Quest_Slot::OnTaken(engine::Ref<UICom_Quest_Slot> slot, EItemType type, int64_t count) {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::QuestReward);
    if (auto* s = slot.Get()) s->Refresh();
    if (UIManager* ui = UIManager::Instance())
        if (auto* popup = dynamic_cast<UIPanel_Quest_Taken*>(ui->ShowPanel(EUIPanelType::Quest_Taken)))
            popup->AddItem(type, count);
    // Comes last so that the tab's buttons are worked out from the record as it stands after the
    // claim.
    if (auto* s = slot.Get(); s && s->_onTake) s->_onTake();
}

// --- repeat slot

void UICom_Quest_Slot_Repeat::Awake() {
    FindParts("Done");
    SceneObject* root = gameObject();
    _imgProgress = tp::FindComponent<engine::Image>(root, "Bar/Fill");
    _gbjDone = root->Find("Done");
    _gbjTaken = root->Find("Taken");
}

// Stores without drawing; the tab calls Refresh after it has sorted the rows. A null quest is
// allowed and marks a spare slot, on which Refresh does nothing.
void UICom_Quest_Slot_Repeat::Init(QuestData::RepeatQuestPtr quest, std::function<void()> onTake) {
    _quest = std::move(quest);
    _onTake = std::move(onTake);
}

void UICom_Quest_Slot_Repeat::Refresh() {
    if (!_quest || !_quest->_tableInfo) return;
    const auto& row = *_quest->_tableInfo;
    SetText(_textName, TableManager::GetString(row._name));
    int64_t progress = _quest->_progress, target = row._condition;
    // The complete-all quests have no progress of their own to show: theirs is the number of
    // finished quests in the group, asked from QuestData.
    const bool complete = row._type == EQuestType::Daily_Complete || row._type == EQuestType::Weekly_Complete;
    if (complete) {
        int32_t done = 0, count = 0;
        _questData->GetPercenRepeatCompleteProgress(
            row._type == EQuestType::Daily_Complete ? EQuestGroup::Daily : EQuestGroup::Weekly, done, count);
        progress = done;
        target = count;
        // No ordinary quest: 0 %, never a division by zero.
        const int64_t percent = count > 0 ? int64_t{done} * 100 / count : 0;
        // The text shows a whole percentage out of 100, while the bar below uses the raw counts.
        // With 3 of 8 done the text gets 37, since the integer division drops the rest, and the
        // bar 0.375.
        SetText(_textProgress, TableManager::GetString(row._ex, percent, 100));
    } else {
        SetText(_textProgress, TableManager::GetString(row._ex, _quest->_progress, row._condition));
    }
    if (auto* s = _sliderProgress.Get()) s->SetValue(Share(progress, target));
    // Colour 0 belongs to the complete-all slot, colour 1 to ordinary quests.
    if (auto* fill = _imgProgress.Get()) fill->SetColor(_colorSlider[complete ? 0 : 1]);
    // The three markers exclude each other: below the target it is in progress; at or above it,
    // taken or ready to take, depending on _isTaken.
    const bool ing = progress < target;
    SetActive(_gbjIng, ing);
    SetActive(_gbjTaken, !ing && _quest->_isTaken);
    SetActive(_gbjDone, !ing && !_quest->_isTaken);
    ShowReward(row._reward_type, row._reward_count);
}

void UICom_Quest_Slot_Repeat::OnBtnTake() {
    // Checked before the request, so a click on a quest that cannot be claimed sends nothing.
    if (!_quest || !_questData->IsAbleToTakeReward(*_quest)) return;
    WebClient* web = WebClient::Instance();
    if (!web) return;
    engine::Ref<UICom_Quest_Slot_Repeat> self(this);
    // The callback keeps its own copy of the quest pointer. If the slot is bound to another quest
    // before the answer comes, the reward still goes to the quest that was asked for.
    auto quest = _quest;
    web->CompleteQuest_Repeat(quest->_tableInfo->_group, {quest}, [self, quest](int32_t result) {
        // The local record changes after the server has agreed, and TakeReward can still refuse;
        // in either case of refusal no sound, popup or redraw follows.
        if (result != 1 || !GameData::Instance().pQuestData().TakeReward(*quest)) return;
        OnTaken(self, quest->_tableInfo->_reward_type, quest->_tableInfo->_reward_count);
    });
}

void UICom_Quest_Slot_Repeat::OnBtnShowTip() {
    if (_quest) ShowTip(_quest->_tableInfo->_reward_type);
}

// --- achievement slot

void UICom_Quest_Slot_Achievement::Awake() {
    FindParts("Take");
    SceneObject* root = gameObject();
    _gbjTake = root->Find("Take");
    _gbjFinished = root->Find("Finished");
}

// Draws at once, unlike the repeat slot's Init, because the achievement tab does not refresh its
// slots separately after binding them.
void UICom_Quest_Slot_Achievement::Init(QuestData::AchievementPtr achievement, std::function<void()> onTake) {
    _achievement = std::move(achievement);
    _onTake = std::move(onTake);
    Refresh();
}

void UICom_Quest_Slot_Achievement::Refresh() {
    if (!_achievement || !_achievement->_tableInfo) return;
    const auto& a = *_achievement;
    const auto& row = *a._tableInfo;
    const bool finished = a.IsFinish();
    // The level on display is the one after the last taken, or the last taken itself once
    // finished. With _takenLevel 2 it is 3 while unfinished and 2 when finished.
    const int64_t level = int64_t{a._takenLevel} + (finished ? 0 : 1);
    const std::string name = TableManager::GetString(row._name);
    // Names with a {0} placeholder get the level counted from 1, so level 3 is shown as 4. Other
    // names are used as they are.
    SetText(_textName,
            name.find("{0}") != std::string::npos ? TableManager::GetString(row._name, level + 1) : name);
    const int64_t target = a.GetCondition();
    SetText(_textProgress, TableManager::GetString(row._ex, a._progress, target));
    // The bar covers the stretch from the previous target to the current one, not from zero. With
    // low 50, target 100 and progress 70 it shows 20 / 50 = 0.4. Level 0 has no previous target
    // and starts from 0.
    const int64_t low = level >= 1 ? a.TargetOf(level - 1) : 0;
    // A ratio of 0 leaves no way between two targets: the bar shows 0.
    if (auto* s = _sliderProgress.Get())
        s->SetValue(Share(engine::num::SaturatingSub<int64_t>(a._progress, low),
                          engine::num::SaturatingSub<int64_t>(target, low)));
    // Finished goes before progress, so a finished achievement never shows its take button, and
    // exactly one marker is on.
    SetActive(_gbjFinished, finished);
    SetActive(_gbjIng, !finished && a._progress < target);
    SetActive(_gbjTake, !finished && a._progress >= target);
    // The reward grows by the ratio with each level: a count of 100 and a ratio of 50 give 250 at
    // level 3. The saturating calls stop at the limit of the type instead of overflowing.
    ShowReward(row._reward_type,
               engine::num::SaturatingAdd<int64_t>(
                   row._reward_count, engine::num::SaturatingMul<int64_t>(level, row._reward_ratio)));
}

void UICom_Quest_Slot_Achievement::OnBtnTake() {
    if (!_achievement || !_questData->IsAbleToTakeReward(*_achievement)) return;
    WebClient* web = WebClient::Instance();
    if (!web) return;
    engine::Ref<UICom_Quest_Slot_Achievement> self(this);
    auto achievement = _achievement;
    // As on the repeat slot, the callback holds the achievement itself and a reference to the
    // slot, so a rebound or vanished slot does not change which record is claimed.
    web->CompleteQuest_Achievement(*achievement, [self, achievement](int32_t result) {
        if (result != 1) return;
        EItemType type{};
        int64_t count = 0;
        // TakeReward fills in type and count, since the amount depends on the level being taken.
        if (!GameData::Instance().pQuestData().TakeReward(*achievement, type, count)) return;
        OnTaken(self, type, count);
    });
}

void UICom_Quest_Slot_Achievement::OnBtnShowTip() {
    if (_achievement) ShowTip(_achievement->_tableInfo->_reward_type);
}

// --- repeat tab

namespace {

// The component is added after the children, so the parts its Awake looks up are there.
UICom_Quest_Slot_Repeat* NewRepeatSlot(SceneObject* parent) {
    SceneObject* slot = SlotBase(parent, "Slot");
    engine::Image* fill = nullptr;
    Bar(slot, {300, 14}, {-130, -6}, fill);
    SlotMarkers(slot, "Done", "Taken");
    return slot->AddComponent<UICom_Quest_Slot_Repeat>();
}

UICom_Quest_Slot_Achievement* NewAchievementSlot(SceneObject* parent) {
    SceneObject* slot = SlotBase(parent, "Slot");
    engine::Image* fill = nullptr;
    Bar(slot, {300, 14}, {-130, -6}, fill);
    SlotMarkers(slot, "Take", "Finished");
    return slot->AddComponent<UICom_Quest_Slot_Achievement>();
}

// The slots in their order down the list, which is as tall as the shown ones.
void LayoutSlots(auto& slots, SceneObject* list) {
    // Counts shown rows apart from the index: hidden slots keep a sibling place but take no space.
    // Three shown slots land at 0, -110 and -220, and the list becomes 330 high for scrolling.
    int32_t row = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        auto* slot = slots[i].Get();
        if (!slot) continue;
        slot->gameObject()->SetSiblingIndex(static_cast<int32_t>(i));
        if (!slot->gameObject()->activeSelf()) continue;
        tp::PlaceRow(slot->gameObject(), {0, -kSlotHeight * static_cast<float>(row++)});
    }
    if (auto* rt = list ? engine::RectTransform::Of(list) : nullptr)
        rt->SetSizeDelta({rt->sizeDelta().x, kSlotHeight * static_cast<float>(row)});
}

}  // namespace

// Needs _rtSlots and _rtSlotComplete to be set already, because Bind creates slots under them.
void UICom_Quest_Repeat::Setup(EQuestGroup group) {
    _group = group;
    _questData = &GameData::Instance().pQuestData();
    Bind();
}

// Ties slots to the current quest records. Slots are reused and added when there are too few;
// surplus ones are not destroyed but given a null quest and hidden.
void UICom_Quest_Repeat::Bind() {
    auto onTake = [this] { OnTake(); };
    if (!_slotComplete) _slotComplete = NewRepeatSlot(_rtSlotComplete.Get());
    _slotComplete->Init(_questData->GetRepeatQuestComplete(_group), onTake);
    // A group without a complete-all quest leaves this slot hidden.
    _slotComplete->gameObject()->SetActive(static_cast<bool>(_slotComplete->pQuest()));
    const auto* quests = _questData->GetRepeatQuests(_group);
    const size_t count = quests ? quests->size() : 0;
    while (_slots.size() < count) _slots.emplace_back(NewRepeatSlot(_rtSlots.Get()));
    for (size_t i = 0; i < _slots.size(); ++i) {
        auto* slot = _slots[i].Get();
        if (!slot) continue;
        slot->Init(i < count ? (*quests)[i] : nullptr, onTake);
        slot->gameObject()->SetActive(i < count);
    }
}

// Progress events are received while the tab is shown; the Refresh here catches up on what changed
// while it was hidden.
void UICom_Quest_Repeat::Show() {
    if (_gbj) _gbj->SetActive(true);
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnQuestProcess);
    Refresh();
}

void UICom_Quest_Repeat::Hide() {
    if (_gbj) _gbj->SetActive(false);
    ObserverSystem::Handler::RemoveListner(this);
}

bool UICom_Quest_Repeat::IsShow() const {
    return _gbj && _gbj->activeSelf();
}

void UICom_Quest_Repeat::Refresh() {
    // A download replaced the records: the slots take the new ones.
    const auto* quests = _questData->GetRepeatQuests(_group);
    // Compares pointers, not contents: progress changes inside the same records need no new
    // binding, but replaced records do.
    bool same = _slotComplete && _slotComplete->pQuest() == _questData->GetRepeatQuestComplete(_group);
    size_t bound = 0;
    for (const auto& s : _slots)
        if (s && s->pQuest()) {
            ++bound;
            same = same && quests && std::find(quests->begin(), quests->end(), s->pQuest()) != quests->end();
        }
    // The count catches what the search cannot: with 3 bound slots all found in a list of 4, a
    // quest was added and has no slot yet.
    if (!same || bound != (quests ? quests->size() : 0)) Bind();
    // The order matters: Bind may change which slots are on, sorting uses that, and Layout places
    // the rows in the sorted order.
    SortSlots();
    Layout();
    if (_slotComplete) _slotComplete->Refresh();
    for (auto& s : _slots)
        if (s) s->Refresh();
    UpdateButtons();
}

// Puts ready-to-take quests first, then those in progress, then taken ones, with hidden or unbound
// slots at the end. Within each of these groups the table's _order decides.
void UICom_Quest_Repeat::SortSlots() {
    QuestData* data = _questData;
    engine::algo::Sort(_slots, [data](const engine::Ref<UICom_Quest_Slot_Repeat>& ra,
                                      const engine::Ref<UICom_Quest_Slot_Repeat>& rb) {
        auto* a = ra.Get();
        auto* b = rb.Get();
        const bool aOn = a && a->gameObject()->activeSelf() && a->pQuest();
        const bool bOn = b && b->gameObject()->activeSelf() && b->pQuest();
        if (aOn != bOn) return aOn;
        // Two unused slots count as equal. A sort needs this consistency, and it also keeps the
        // lines below from reading a null quest.
        if (!aOn) return false;
        const auto& qa = *a->pQuest();
        const auto& qb = *b->pQuest();
        if (qa._isTaken != qb._isTaken) return !qa._isTaken;
        if (!qa._isTaken) {
            const bool da = qa._progress >= qa._tableInfo->_condition;
            const bool db = qb._progress >= qb._tableInfo->_condition;
            if (da != db) return da;
        }
        (void)data;
        return qa._tableInfo->_order < qb._tableInfo->_order;
    });
}

void UICom_Quest_Repeat::Layout() {
    LayoutSlots(_slots, _rtSlots.Get());
}

void UICom_Quest_Repeat::OnEvent(const ObserverSystem::Msg::Base& msg) {
    const auto* m = dynamic_cast<const ObserverSystem::Msg::OnQuestProcess*>(&msg);
    if (!m) return;
    // Redraws the first shown row of the reported type and stops there. Rows are not sorted again
    // here; a quest that has just become ready moves up at the next Refresh.
    for (auto& s : _slots)
        if (s && s->gameObject()->activeSelf() && s->pQuest() &&
            s->pQuest()->_tableInfo->_type == m->_questType) {
            s->Refresh();
            break;
        }
    // The complete-all slot counts the other quests, so it is redrawn whatever type was reported.
    if (_slotComplete) _slotComplete->Refresh();
    UpdateButtons();
}

void UICom_Quest_Repeat::UpdateButtons() {
    const bool able = _questData->IsAbleToTakeReward(_group);
    // The mark and the take-all button follow the same answer; the grey look stands in for the
    // button when there is nothing to take.
    SetActive(_gbjNew, able);
    SetActive(_gbjBtnTakeAll, able);
    SetActive(_gbjBtnTakeAll_Disabled, !able);
}

void UICom_Quest_Repeat::OnTake() {
    UpdateButtons();
}

// Rewrites the countdown when the whole second changes, not on each call. _questData is null until
// Setup has run.
void UICom_Quest_Repeat::Update() {
    if (!_questData) return;
    const double remain =
        _group == EQuestGroup::Daily ? _questData->pRemainTime_Daily() : _questData->pRemainTime_weekly();
    // A remainder of 59.9 shows as 59. The clamp comes before the cast because converting a double
    // outside the int32_t range is undefined.
    const auto seconds = static_cast<int32_t>(std::clamp(std::floor(remain), -2147483648.0, 2147483647.0));
    if (seconds == _remainTime) return;
    _remainTime = seconds;
    SetText(_textRemainTime,
            TableManager::GetString(kTextRemainTime, TimeUtils::GetRemainTimeString_3(seconds)));
}

void UICom_Quest_Repeat::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Quest_Repeat::OnBtnTakeAll() {
    // Collects from the list rows; the complete-all slot is claimed through its own button.
    std::vector<QuestData::RepeatQuestPtr> quests;
    for (auto& s : _slots)
        if (s && s->gameObject()->activeSelf() && s->pQuest() && _questData->IsAbleToTakeReward(*s->pQuest()))
            quests.push_back(s->pQuest());
    if (quests.empty()) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNothingToTake),
                                   UIPanel_SimpleMsg::ShowPosition::Middle, {1, 1, 1, 1});
        return;
    }
    WebClient* web = WebClient::Instance();
    if (!web) return;
    engine::Ref<UICom_Quest_Repeat> self(this);
    // The callback keeps the list that was sent, to compare it with the rows once the answer is
    // in.
    web->CompleteQuest_Repeat(_group, quests, [self, quests](int32_t result) {
        auto* tab = self.Get();
        if (result != 1 || !tab) return;
        UIPanel_Quest_Taken* popup = nullptr;
        // Opened once before the loop so that all rewards gather in one popup. If it cannot be
        // shown, the rewards are still taken.
        if (UIManager* ui = UIManager::Instance())
            popup = dynamic_cast<UIPanel_Quest_Taken*>(ui->ShowPanel(EUIPanelType::Quest_Taken));
        for (auto& s : tab->_slots) {
            if (!s || !s->pQuest() || !s->gameObject()->activeSelf()) continue;
            // A quest done while the answer was on its way was not claimed.
            if (std::find(quests.begin(), quests.end(), s->pQuest()) == quests.end()) continue;
            if (!tab->_questData->TakeReward(*s->pQuest())) continue;
            s->Refresh();
            if (popup)
                popup->AddItem(s->pQuest()->_tableInfo->_reward_type, s->pQuest()->_tableInfo->_reward_count);
        }
        // What came while the answer was on its way is still to be taken.
        tab->UpdateButtons();
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::QuestReward);
    });
}

// --- achievement tab

void UICom_Quest_Achievement::Setup() {
    _questData = &GameData::Instance().pQuestData();
}

void UICom_Quest_Achievement::Show() {
    if (_gbj) _gbj->SetActive(true);
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnQuestProcess);
    Refresh();
}

void UICom_Quest_Achievement::Hide() {
    if (_gbj) _gbj->SetActive(false);
    ObserverSystem::Handler::RemoveListner(this);
}

bool UICom_Quest_Achievement::IsShow() const {
    return _gbj && _gbj->activeSelf();
}

void UICom_Quest_Achievement::Refresh() {
    // Hiding every slot first marks them all as free; the loop below hands them out again and
    // builds a new one when none is left.
    for (auto& s : _slots)
        if (s) s->gameObject()->SetActive(false);
    for (const auto& achievement : _questData->pAchievements()) {
        UICom_Quest_Slot_Achievement* slot = nullptr;
        for (auto& s : _slots)
            if (s && !s->gameObject()->activeSelf()) {
                slot = s.Get();
                break;
            }
        if (!slot) {
            slot = NewAchievementSlot(_rtSlots.Get());
            _slots.emplace_back(slot);
        }
        // Being active is what marks a slot as used. Without this the search would give the same
        // slot to the next achievement.
        slot->gameObject()->SetActive(true);
        slot->Init(achievement, [this] { OnTake(); });
    }
    SortSlots();
    Layout();
    UpdateButtons();
}

// Same scheme as the repeat tab: claimable first, then unfinished, then finished, then unused
// slots. _order settles the rest.
void UICom_Quest_Achievement::SortSlots() {
    QuestData* data = _questData;
    engine::algo::Sort(_slots, [data](const engine::Ref<UICom_Quest_Slot_Achievement>& ra,
                                      const engine::Ref<UICom_Quest_Slot_Achievement>& rb) {
        auto* a = ra.Get();
        auto* b = rb.Get();
        const bool aOn = a && a->gameObject()->activeSelf() && a->pAchievement();
        const bool bOn = b && b->gameObject()->activeSelf() && b->pAchievement();
        if (aOn != bOn) return aOn;
        if (!aOn) return false;
        const auto& qa = *a->pAchievement();
        const auto& qb = *b->pAchievement();
        if (qa.IsFinish() != qb.IsFinish()) return !qa.IsFinish();
        if (!qa.IsFinish()) {
            // Asks QuestData whether the current level can be claimed instead of comparing
            // progress here.
            const bool ta = data->IsAbleToTakeReward(qa), tb = data->IsAbleToTakeReward(qb);
            if (ta != tb) return ta;
        }
        return qa._tableInfo->_order < qb._tableInfo->_order;
    });
}

void UICom_Quest_Achievement::Layout() {
    LayoutSlots(_slots, _rtSlots.Get());
}

void UICom_Quest_Achievement::OnEvent(const ObserverSystem::Msg::Base& msg) {
    const auto* m = dynamic_cast<const ObserverSystem::Msg::OnQuestProcess*>(&msg);
    if (!m) return;
    // Like the repeat tab, updates one matching row in place and leaves the order alone.
    for (auto& s : _slots)
        if (s && s->gameObject()->activeSelf() && s->pAchievement() &&
            s->pAchievement()->_tableInfo->_type == m->_questType) {
            s->Refresh();
            break;
        }
    UpdateButtons();
}

void UICom_Quest_Achievement::UpdateButtons() {
    const bool able = _questData->IsAbleToTakeReward(EQuestGroup::Achievement);
    SetActive(_gbjNew, able);
    SetActive(_gbjBtnTakeAll, able);
    SetActive(_gbjBtnTakeAll_Disabled, !able);
}

void UICom_Quest_Achievement::OnTake() {
    UpdateButtons();
}

void UICom_Quest_Achievement::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Quest_Achievement::OnBtnTakeAll() {
    std::vector<QuestData::AchievementPtr> achievements;
    for (auto& s : _slots)
        if (s && s->gameObject()->activeSelf() && s->pAchievement() &&
            _questData->IsAbleToTakeReward(*s->pAchievement()))
            achievements.push_back(s->pAchievement());
    if (achievements.empty()) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNothingToTakeAchievement),
                                   UIPanel_SimpleMsg::ShowPosition::Middle, {1, 1, 1, 1});
        return;
    }
    WebClient* web = WebClient::Instance();
    if (!web) return;
    engine::Ref<UICom_Quest_Achievement> self(this);
    web->CompleteQuest_Achievements(
        achievements, [self](int32_t result, const std::map<int32_t, int32_t>& levelsByKey) {
            auto* tab = self.Get();
            if (result != 1 || !tab) return;
            SoundManager::Instance()->PlaySFX(SoundManager::ESFX::QuestReward);
            UIPanel_Quest_Taken* popup = nullptr;
            if (UIManager* ui = UIManager::Instance())
                popup = dynamic_cast<UIPanel_Quest_Taken*>(ui->ShowPanel(EUIPanelType::Quest_Taken));
            for (auto& s : tab->_slots) {
                if (!s || !s->pAchievement() || !s->gameObject()->activeSelf()) continue;
                // The answer maps an achievement's key to the number of levels granted;
                // achievements missing from it are left as they are.
                const auto granted = levelsByKey.find(s->pAchievement()->_tableInfo->_key);
                if (granted == levelsByKey.end()) continue;
                EItemType type{};
                int64_t count = 0;
                // Takes one level per pass, because each has its own reward. A grant of 3 adds up
                // to three popup entries, and the loop ends early if TakeReward refuses.
                for (int32_t taken = 0;
                     taken < granted->second && tab->_questData->TakeReward(*s->pAchievement(), type, count);
                     ++taken) {
                    s->Refresh();
                    if (popup) popup->AddItem(type, count);
                }
            }
            // What came while the answer was on its way is still to be taken.
            tab->UpdateButtons();
        });
}

// --- the window

namespace {

// A tab of 660 x 980: over the list, the time left and the complete-all slot of a repeat
// tab; under it, the take-all button or its disabled look.
SceneObject* TabObject(SceneObject* box, const char* name, bool repeat) {
    auto* tab = tp::Rect(box, name, {660, 980}, {0, -40})->gameObject();
    if (repeat) {
        tp::Label(tab, "RemainTime", {400, 40}, {0, 450}, 22);
        tp::Rect(tab, "Complete", {640, 100}, {0, 370});
    }
    // The list fills the space between top and bottom. A repeat tab gets 305 + 395 = 700 high,
    // centred at -45; the achievement tab, with nothing above its list, gets 865, centred at 37.5.
    const float top = repeat ? 305.0f : 470.0f, bottom = -395.0f;
    tp::ScrollList(tab, "List", "Slots", kTabColour, {640, top - bottom}, {0, (top + bottom) / 2});
    tp::TextButton(tab, "BtnTakeAll", {0, -440}, {240, 70});
    // Lies exactly where the take-all button is; UpdateButtons shows one or the other.
    auto* disabled = tp::Picture(tab, "BtnTakeAllDisabled", {0.4f, 0.4f, 0.4f, 1}, {240, 70}, {0, -440});
    tp::Label(disabled->gameObject(), "Text", {240, 70}, {}, 28)
        ->SetText(TableManager::GetString(kTextTakeAll));
    tp::Picture(tab, "New", {1, 0.2f, 0.2f, 1}, {20, 20}, {120, -410});
    return tab;
}

// Builds the whole window under root. The daily button has no new mark beside it, as the window
// opens on that tab.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kTabColour, {680, 1140})->gameObject();
    tp::TextButton(box, "BtnDaily", {-220, 520}, {200, 70});
    tp::TextButton(box, "BtnWeekly", {0, 520}, {200, 70});
    tp::TextButton(box, "BtnAchievement", {220, 520}, {200, 70});
    tp::Picture(box, "NewWeekly", {1, 0.2f, 0.2f, 1}, {20, 20}, {90, 545});
    tp::Picture(box, "NewAchievement", {1, 0.2f, 0.2f, 1}, {20, 20}, {310, 545});
    tp::TextButton(box, "BtnCancel", {300, 600}, {70, 70});
    TabObject(box, "Daily", true)->AddComponent<UICom_Quest_Daily>();
    TabObject(box, "Weekly", true)->AddComponent<UICom_Quest_Weekly>();
    TabObject(box, "Achievement", false)->AddComponent<UICom_Quest_Achievement>();
    // Added last, when the tabs and buttons that the panel's Awake looks up exist.
    root.AddComponent<UIPanel_Quest>();
}

// The variable is there for its initialiser, which registers the template under the panel's path
// during static initialisation.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Quest), Template);

// A template because the repeat and achievement tabs are wired through fields and an OnBtnTakeAll
// of the same names. The parts must be named as in TabObject.
template <class Tab>
void WireTab(Tab* tab) {
    SceneObject* o = tab->gameObject();
    tab->_gbj = o;
    tab->_rtSlots = o->Find("List/Slots");
    tab->_gbjNew = o->Find("New");
    tab->_gbjBtnTakeAll = o->Find("BtnTakeAll");
    tab->_gbjBtnTakeAll_Disabled = o->Find("BtnTakeAllDisabled");
    tp::SetButtonText(tab->_gbjBtnTakeAll.Get(), TableManager::GetString(kTextTakeAll));
    tp::BindClick(tab->_gbjBtnTakeAll.Get(), [tab] {
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
        tab->OnBtnTakeAll();
    });
}

}  // namespace

// Gives the panel if it exists and is showing, otherwise null, so callers must test the result.
UIPanel_Quest* UIPanel_Quest::Shown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    auto* panel = dynamic_cast<UIPanel_Quest*>(ui->GetPanel(EUIPanelType::Quest));
    return panel && panel->IsShow() ? panel : nullptr;
}

void UIPanel_Quest::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Quest;
    _isFade = false;
    _questData = &GameData::Instance().pQuestData();
    SceneObject* root = gameObject();
    _daily = tp::FindComponent<UICom_Quest_Daily>(root, "Container/Daily");
    _weekly = tp::FindComponent<UICom_Quest_Weekly>(root, "Container/Weekly");
    _achievement = tp::FindComponent<UICom_Quest_Achievement>(root, "Container/Achievement");
    _gbjNew_Weekly = root->Find("Container/NewWeekly");
    _gbjNew_Achievement = root->Find("Container/NewAchievement");
    _gbjBtnDaily = root->Find("Container/BtnDaily");
    _gbjBtnWeekly = root->Find("Container/BtnWeekly");
    _gbjBtnAchievement = root->Find("Container/BtnAchievement");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    tp::SetButtonText(_gbjBtnDaily.Get(), TableManager::GetString(kTextDaily));
    tp::SetButtonText(_gbjBtnWeekly.Get(), TableManager::GetString(kTextWeekly));
    tp::SetButtonText(_gbjBtnAchievement.Get(), TableManager::GetString(kTextAchievement));
    tp::SetButtonText(_gbjBtnCancel.Get(), "X");
    tp::BindClick(_gbjBtnDaily.Get(), [this] { OnBtnDaily(); });
    tp::BindClick(_gbjBtnWeekly.Get(), [this] { OnBtnWeekly(); });
    tp::BindClick(_gbjBtnAchievement.Get(), [this] { OnBtnAchievement(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(); });
    // Both tabs are cast to their common base so that one loop can wire them.
    for (UICom_Quest_Repeat* tab :
         {static_cast<UICom_Quest_Repeat*>(_daily.Get()), static_cast<UICom_Quest_Repeat*>(_weekly.Get())}) {
        if (!tab) continue;
        WireTab(tab);
        tab->_rtSlotComplete = tab->gameObject()->Find("Complete");
        tab->_textRemainTime = tp::FindComponent<engine::Text>(tab->gameObject(), "RemainTime");
    }
    if (auto* a = _achievement.Get()) WireTab(a);
    // Setup follows the wiring, since a repeat tab creates its slots straight away under the
    // objects found above.
    if (auto* d = _daily.Get()) d->Setup(EQuestGroup::Daily);
    if (auto* w = _weekly.Get()) w->Setup(EQuestGroup::Weekly);
    if (auto* a = _achievement.Get()) a->Setup();
}

void UIPanel_Quest::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

bool UIPanel_Quest::Show() {
    if (!UIPanel_Base::Show()) return false;
    // -1 matches no tab, so all are hidden before Refresh opens the daily one. If the base class
    // declines to show, nothing here runs.
    ShowTab(-1);
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnQuestRefreshed);
    Refresh();
    return true;
}

bool UIPanel_Quest::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

// Closes like the cancel button but without its click sound, and returns true in every case.
bool UIPanel_Quest::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Quest::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Tabs are numbered 0 daily, 1 weekly, 2 achievement; any other number hides them all. Choosing
// the tab already open runs its Show again and so refreshes it.
void UIPanel_Quest::ShowTab(int32_t tab) {
    if (auto* d = _daily.Get()) tab == 0 ? d->Show() : d->Hide();
    if (auto* w = _weekly.Get()) tab == 1 ? w->Show() : w->Hide();
    if (auto* a = _achievement.Get()) tab == 2 ? a->Show() : a->Hide();
}

// Returns to the daily tab whichever one was open, then sets the marks on the other two tab
// buttons.
void UIPanel_Quest::Refresh() {
    ShowTab(0);
    SetActive(_gbjNew_Weekly, _questData->IsAbleToTakeReward(EQuestGroup::Weekly));
    SetActive(_gbjNew_Achievement, _questData->IsAbleToTakeReward(EQuestGroup::Achievement));
}

// A hidden tab is skipped because its Show refreshes it anyway.
void UIPanel_Quest::Refresh_Daily() {
    if (auto* d = _daily.Get(); d && d->IsShow()) d->Refresh();
}

void UIPanel_Quest::Refresh_Weekly() {
    if (auto* w = _weekly.Get(); w && w->IsShow()) w->Refresh();
}

void UIPanel_Quest::OnBtnDaily() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowTab(0);
}

void UIPanel_Quest::OnBtnWeekly() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowTab(1);
}

void UIPanel_Quest::OnBtnAchievement() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowTab(2);
}

// Uses the numbering of ShowTab, with -1 when no tab is shown.
int32_t UIPanel_Quest::GetCurrentTab() const {
    if (_daily && _daily->IsShow()) return 0;
    if (_weekly && _weekly->IsShow()) return 1;
    if (_achievement && _achievement->IsShow()) return 2;
    return -1;
}

// Reloaded quest data arrives here; going through Refresh shows the daily tab, which binds its
// slots to the new records.
void UIPanel_Quest::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (dynamic_cast<const ObserverSystem::Msg::OnQuestRefreshed*>(&msg)) Refresh();
}
