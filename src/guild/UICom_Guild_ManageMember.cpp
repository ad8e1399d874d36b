/*
 * Builds the guild window's popups in code and drives them: managing a member, answering join
 * requests, showing the chest's rewards and members, and confirming a leave. Each template
 * function lays out named children and adds the component last; that component's Awake then finds
 * the children by the same path strings, so a name has to change in both places. A caller hands
 * data in through InIt, which fills texts and shows or hides parts. Button handlers pass decisions
 * on to GuildManager or to a stored callback. List rows are pooled: a refresh hides them, takes
 * them again for the current data and then lays out the active ones in child order.
 */
#include "guild/UICom_Guild_ManageMember.h"

#include <algorithm>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "guild/GuildWindowParts.h"
#include "guild/UICom_Guild_Main_Member.h"
#include "guild/UIPanel_Guild_Main.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_137_Skins.h"
#include "tables/_144_guild_Box.h"
#include "ui/Captions.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
using engine::SceneObject;

namespace {

constexpr int32_t kTextMaster = 99103630;
constexpr int32_t kTextSubMaster = 99103707;
constexpr int32_t kTextMember = 99103631;
constexpr int32_t kTextKick = 99103738;
constexpr int32_t kTextReplaceSubMaster = 99103739;
constexpr int32_t kTextHandOver = 99103751;
constexpr int32_t kTextOk = 99101407;
constexpr int32_t kTextCancel = 99101408;
constexpr int32_t kTextApplicantExp = 99103660;
constexpr int32_t kTextChestLv = 99103701;
constexpr int32_t kTextDaily = 99103496;
constexpr int32_t kTextLeave = 99103659;
// Unlike the keys above it, this one is not a text key: it is looked up in the global value table,
// and the number found is put into the leave question.
constexpr int32_t kLeaveHoursKey = 1011121;

using guild_ui::Play;
using guild_ui::SetActive;
using guild_ui::SetText;

// Shows a confirm/cancel box and runs onConfirm on a confirm. Cancelling does nothing, and without
// a UIManager nothing is asked and onConfirm is not run, so callers must not count on it having
// happened.
void Ask(int32_t key, std::function<void()> onConfirm) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->ShowMessageBox(
        TableManager::GetString(key), EMessageBoxType::ConfirmCancel,
        [onConfirm = std::move(onConfirm)](bool ok) {
            if (ok && onConfirm) onConfirm();
        },
        TableManager::GetString(kTextOk), TableManager::GetString(kTextCancel));
}

// The sprite name ends in the tier, not the level: a level that GuildTierOf puts in tier 3 gives
// "Guild_Tier_3".
std::string TierSprite(int32_t level) {
    return "Guild_Tier_" + std::to_string(GuildTierOf(level));
}

// A popup: a dim that takes every touch, a box, a title and a close button "Box/BtnClose".
SceneObject* Popup(SceneObject& root, engine::Vec2 size, const std::string& title) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Box", {0.18f, 0.18f, 0.24f, 1}, size)->gameObject();
    // Title and close button are placed from the box size so that they keep to the top edge. For a
    // 560 x 460 box the title is 420 wide at y 190 and the button's centre is at (235, 190).
    tp::Label(box, "Title", {size.x - 140, 56}, {0, size.y / 2 - 40}, 30)->SetText(title);
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {size.x / 2 - 45, size.y / 2 - 40}, {70, 60}), "X");
    return box;
}

// Collects the Row components under parent in child order, which is also the order the layouts use
// from top to bottom or left to right. It tests activeSelf of the child alone, so rows in a closed
// panel still count as shown, while a row switched off on its own drops out. A null parent gives
// an empty list.
template <class Row>
std::vector<Row*> ShownUnder(const engine::RectTransform* parent) {
    std::vector<Row*> out;
    if (!parent) return out;
    for (size_t i = 0; i < parent->gameObject()->childCount(); ++i)
        if (SceneObject* child = parent->gameObject()->GetChild(i); child && child->activeSelf())
            if (auto* row = child->GetComponent<Row>()) out.push_back(row);
    return out;
}

// The four action buttons share two places: expel and dismiss both sit at (-130, -20), appoint
// submaster and hand over both at (130, -20). This works because InIt never shows both buttons of
// a pair together.
void ManageTemplate(SceneObject& root) {
    auto* box = Popup(root, {560, 460}, "Manage member");
    tp::Picture(box, "Icon", {"Atlas/UI", "Guild_Tier_0"}, {64, 64}, {-200, 110});
    tp::Label(box, "Name", {300, 44}, {10, 126}, 28, engine::TextAnchor::MiddleLeft);
    tp::Label(box, "Job", {300, 36}, {10, 86}, 24, engine::TextAnchor::MiddleLeft);
    tp::SetButtonText(tp::TextButton(box, "BtnRetreat", {-130, -20}, {230, 76}), captions::kExpel);
    tp::SetButtonText(tp::TextButton(box, "BtnAppointSubmaster", {130, -20}, {230, 76}),
                      captions::kSubMaster);
    tp::SetButtonText(tp::TextButton(box, "BtnDismissSubmaster", {-130, -20}, {230, 76}), captions::kDismiss);
    tp::SetButtonText(tp::TextButton(box, "BtnAppointMaster", {130, -20}, {230, 76}), captions::kHandOver);
    tp::Label(box, "ErrorMessage", {500, 40}, {0, -140}, 22)->SetColor({1, 0.3f, 0.3f, 1});
    // The component goes on after the children, so that they all exist by the time its Awake looks
    // them up. The other templates keep the same order.
    root.AddComponent<UICom_Guild_ManageMember>();
}

void ApplySlotTemplate(SceneObject& root) {
    // The row is 6 units lower than the step that Layout uses, which leaves a gap of 6 between
    // neighbouring rows.
    engine::RectTransform::Ensure(&root)->SetSizeDelta({580, UICom_Guild_ShowApplyMember::kSlotHeight - 6});
    root.AddComponent<engine::Image>()->SetColor({0.24f, 0.24f, 0.3f, 1});
    using A = engine::TextAnchor;
    tp::Picture(&root, "Icon", {"Atlas/UI", "Guild_Tier_0"}, {56, 56}, {-250, 0});
    tp::Label(&root, "Name", {220, 40}, {-90, 20}, 24, A::MiddleLeft);
    tp::Label(&root, "Exp", {220, 34}, {-90, -20}, 20, A::MiddleLeft);
    tp::Label(&root, "LeftTime", {110, 34}, {80, 0}, 20);
    tp::SetButtonText(tp::TextButton(&root, "BtnDenied", {170, 0}, {76, 60}), captions::kNo);
    tp::SetButtonText(tp::TextButton(&root, "BtnAccept", {250, 0}, {76, 60}), captions::kYes);
    root.AddComponent<UICom_Guild_ShowApplyMember_Slot>();
}

void ApplyTemplate(SceneObject& root) {
    auto* box = Popup(root, {620, 820}, "Join requests");
    // The two names become the path "Box/Slots/Content" that Awake looks up; rows are placed under
    // Content, whose height Layout sets.
    tp::ScrollList(box, "Slots", "Content", {0.1f, 0.1f, 0.14f, 1}, {600, 620}, {0, -20});
    tp::Label(box, "IsEmptyTex", {540, 60}, {0, -20}, 26)->SetText(captions::Text(captions::kNoRequests));
    tp::Label(box, "ApplyTex", {540, 50}, {0, -370}, 22)->SetText(captions::Text(captions::kJoinAtOnce));
    root.AddComponent<UICom_Guild_ShowApplyMember>();
}

void RewardTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({110, 130});
    // Both backgrounds fill the same 110 x 130 area, and InIt leaves one of them on. NotSkin and
    // IsSkin are a pair of the same kind: a flat icon or a holder for a skin's model.
    tp::Picture(&root, "Now_bg", {0.3f, 0.28f, 0.2f, 1}, {110, 130})->SetRaycastTarget(false);
    tp::Picture(&root, "Next_bg", {0.2f, 0.26f, 0.34f, 1}, {110, 130})->SetRaycastTarget(false);
    auto* plain = tp::Rect(&root, "NotSkin", {110, 130})->gameObject();
    tp::Picture(plain, "AbilityBack", {0.4f, 0.3f, 0.6f, 1}, {80, 80}, {0, 15})->SetRaycastTarget(false);
    tp::Picture(plain, "Reward", {1, 1, 1, 1}, {64, 64}, {0, 15})->SetRaycastTarget(false);
    tp::Rect(&root, "IsSkin", {110, 130});
    tp::Rect(root.Find("IsSkin"), "SkinParent", {100, 100}, {0, 15});
    // Dark under the count, whatever the icon's size.
    tp::Picture(&root, "CountBack", {0.05f, 0.05f, 0.08f, 0.9f}, {110, 34}, {0, -46})
        ->SetRaycastTarget(false);
    tp::Label(&root, "Count", {110, 34}, {0, -46}, 22);
    auto* daily = tp::Picture(&root, "Daily", {0.8f, 0.2f, 0.2f, 1}, {100, 28}, {0, 52});
    tp::Label(daily->gameObject(), "Text", {100, 28}, {}, 18);
    root.AddComponent<UICom_Guild_ChestInform_RewardItem>();
}

void ChestMemberTemplate(SceneObject& root) {
    // At 56 high, against the step of 60 that Refresh passes to Lay, the rows stand 4 units apart.
    engine::RectTransform::Ensure(&root)->SetSizeDelta({560, 56});
    root.AddComponent<engine::Image>()->SetColor({0.24f, 0.24f, 0.3f, 1});
    using A = engine::TextAnchor;
    tp::Label(&root, "Level", {100, 44}, {-220, 0}, 22);
    tp::Label(&root, "Name", {260, 44}, {-20, 0}, 24, A::MiddleLeft);
    tp::Label(&root, "Exp", {140, 44}, {200, 0}, 22);
    root.AddComponent<UICom_Guild_ChestInform_MemberItem>();
}

void ChestTemplate(SceneObject& root) {
    auto* box = Popup(root, {640, 1000}, "Guild chest");
    tp::Label(box, "LvNow", {300, 40}, {-140, 400}, 26, engine::TextAnchor::MiddleLeft);
    // Rewards are centred in this strip at a step of 116. Five of them, each 110 wide, span 4 *
    // 116 + 110 = 574 of the 600 units; a sixth would reach beyond it.
    tp::Rect(box, "Rewards", {600, 140}, {0, 300});
    tp::SetButtonText(tp::TextButton(box, "BtnNextLevelReward", {200, 400}, {200, 56}), captions::kNextLevel);
    tp::ScrollList(box, "Members", "Content", {0.1f, 0.1f, 0.14f, 1}, {600, 600}, {0, -110});
    // The next level's panel hangs on the root beside the main box and has its own dim and close
    // button, so it can be opened and closed while the chest popup stays up. It starts hidden.
    auto* next = tp::Rect(&root, "NextLevel", {0, 0})->gameObject();
    tp::Cover(tp::Picture(next, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* nbox = tp::Picture(next, "Box", {0.2f, 0.2f, 0.27f, 1}, {620, 320})->gameObject();
    tp::Label(nbox, "LvNext", {400, 44}, {0, 110}, 28);
    tp::Rect(nbox, "Rewards", {600, 140}, {0, -10});
    tp::SetButtonText(tp::TextButton(nbox, "BtnClose", {0, -120}, {180, 64}), captions::kOk);
    next->SetActive(false);
    root.AddComponent<UICom_Guild_ChestInform>();
}

void AskLeaveTemplate(SceneObject& root) {
    auto* box = Popup(root, {560, 400}, "Leave guild");
    // Left blank here: Awake writes the text, since it contains a number from the global value
    // table.
    tp::Label(box, "Desc", {500, 150}, {0, 30}, 24);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {-125, -120}, {210, 76}), captions::kCancel);
    tp::SetButtonText(tp::TextButton(box, "BtnConform", {125, -120}, {210, 76}), captions::kLeaveGuild);
    root.AddComponent<UICom_Guild_AskLeave>();
}

void RenameTemplate(SceneObject& root) {
    Popup(root, {560, 300}, "Rename guild");
    root.AddComponent<UICom_Guild_Rename>();
}

// Registration runs as this constant is initialised at program start. The && chain stops at the
// first call that returns false, so the templates after it would then not be registered.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Guild_ManageMember::kTemplatePath, ManageTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_ShowApplyMember_Slot::kTemplatePath, ApplySlotTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_ShowApplyMember::kTemplatePath, ApplyTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_ChestInform_RewardItem::kTemplatePath, RewardTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_ChestInform_MemberItem::kTemplatePath,
                                        ChestMemberTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_ChestInform::kTemplatePath, ChestTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_AskLeave::kTemplatePath, AskLeaveTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Rename::kTemplatePath, RenameTemplate);

// The main window made already, to redraw it when a popup closes; never made from here,
// since the window's own creation closes its popups.
UIPanel_Guild_Main* Window() {
    // Null when there is no UIManager, when the panel has not been made, or when the panel found
    // is of another type, so callers must check the result.
    UIManager* ui = UIManager::Instance();
    return ui ? dynamic_cast<UIPanel_Guild_Main*>(ui->FindPanel(EUIPanelType::Guild_Main)) : nullptr;
}

// Expects the "Box/BtnClose" that Popup creates. The sound is played first, then the popup's own
// close action runs.
void BindClose(SceneObject* root, std::function<void()> close) {
    tp::BindClick(root->Find("Box/BtnClose"), [close = std::move(close)] {
        Play(SoundManager::ESFX::BtnCommon);
        close();
    });
}

}  // namespace

// ---- member management

int32_t UICom_Guild_ManageMember::GetStageTier(int32_t level) {
    return GuildTierOf(level);
}

void UICom_Guild_ManageMember::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _imgIcon = tp::FindComponent<engine::Image>(root, "Box/Icon");
    _textName = text("Box/Name");
    _textJob = text("Box/Job");
    _textErrorMessage = text("Box/ErrorMessage");
    _gbjRetreatBtn = root->Find("Box/BtnRetreat");
    _gbjAppointSubmasterBtn = root->Find("Box/BtnAppointSubmaster");
    _gbjDismissSubmasterBtn = root->Find("Box/BtnDismissSubmaster");
    _gbjAppointMasterBtn = root->Find("Box/BtnAppointMaster");
    // The handlers capture this and read the member at the time of the click, so binding them once
    // is enough however often InIt changes the member.
    tp::BindClick(_gbjRetreatBtn.Get(), [this] { OnBtn_Retreat(); });
    tp::BindClick(_gbjAppointSubmasterBtn.Get(), [this] { OnBtn_AppointSubmaster(); });
    tp::BindClick(_gbjDismissSubmasterBtn.Get(), [this] { OnBtn_DismissSubmaster(); });
    tp::BindClick(_gbjAppointMasterBtn.Get(), [this] { OnBtn_AppointMaster(); });
    BindClose(root, [this] { Hide(); });
}

void UICom_Guild_ManageMember::Hide() {
    gameObject()->SetActive(false);
}

// Fills the popup for one member of a guild, without switching the popup on. If either pointer is
// null it returns early, and the texts and buttons stay as they were. A member given here must
// have its _basicInfo set, since it is read without a check.
void UICom_Guild_ManageMember::InIt(std::shared_ptr<GuildInfo> guild,
                                    std::shared_ptr<GuildMemberInfo> member) {
    _guildinfo = std::move(guild);
    _guildMemberInfo = std::move(member);
    if (!_guildinfo || !_guildMemberInfo) return;
    const BasicMemberInfo& basic = *_guildMemberInfo->_basicInfo;
    if (auto* image = _imgIcon.Get()) image->SetSprite(tp::LoadSprite({"Atlas/UI", TierSprite(basic._lv)}));
    SetText(_textName, "[Lv." + std::to_string(basic._lv) + "] " + basic._name);
    // The role comes from comparing the player id with the guild's two role ids, and the master
    // test wins when the job text is chosen.
    const bool isMaster = basic._id == _guildinfo->_masterplayerid;
    const bool isSub = basic._id == _guildinfo->_submasterplayerid;
    SetText(_textJob, TableManager::GetString(isMaster ? kTextMaster : isSub ? kTextSubMaster : kTextMember));
    // All four buttons are hidden first because the popup is reused and may still show the last
    // member's pair. The list holds copies of the Refs, but these refer to the same objects, so
    // hiding through a copy works.
    for (auto& o : {_gbjRetreatBtn, _gbjAppointSubmasterBtn, _gbjDismissSubmasterBtn, _gbjAppointMasterBtn})
        SetActive(o, false);
    if (isSub) {
        SetActive(_gbjDismissSubmasterBtn, true);
        SetActive(_gbjAppointMasterBtn, true);
    } else {
        // This hangs on who is looking, not on who is shown: the guild's submaster gets no appoint
        // button. With _submasterplayerid 7, player 7 sees expel alone, while player 3 sees expel
        // and appoint.
        SetActive(_gbjRetreatBtn, true);
        SetActive(_gbjAppointSubmasterBtn,
                  GameData::Instance().GetPlayerID() != _guildinfo->_submasterplayerid);
    }
    SetText(_textErrorMessage, "");
}

void UICom_Guild_ManageMember::OnBtn_Retreat() {
    Play(SoundManager::ESFX::BtnCommon);
    // The lambda holds its own shared pointer to the member. The answer therefore applies to the
    // member shown when the question was asked, even if InIt has put another one in the popup
    // since. The other questions here do the same.
    Ask(kTextKick, [member = _guildMemberInfo] { GuildManager::Guild_KickMember(member); });
}

void UICom_Guild_ManageMember::OnBtn_AppointSubmaster() {
    Play(SoundManager::ESFX::UnlockContent);
    if (!_guildinfo) return;
    // An id below 1 counts as no submaster. With 0 the appointment is sent at once, as nobody
    // loses the role; with 42 the player is asked first, because player 42 would be replaced.
    if (_guildinfo->_submasterplayerid < 1) {
        GuildManager::Guild_HireSubmaster(_guildMemberInfo);
        return;
    }
    Ask(kTextReplaceSubMaster, [member = _guildMemberInfo] { GuildManager::Guild_HireSubmaster(member); });
}

void UICom_Guild_ManageMember::OnBtn_DismissSubmaster() {
    Play(SoundManager::ESFX::BtnCommon);
    GuildManager::Guild_FireSubmaster(_guildMemberInfo);
}

void UICom_Guild_ManageMember::OnBtn_AppointMaster() {
    Play(SoundManager::ESFX::BtnCommon);
    Ask(kTextHandOver, [member = _guildMemberInfo] { GuildManager::Guild_ChangeMaster(member); });
}

// ---- applicants

int32_t UICom_Guild_ShowApplyMember_Slot::GetStageTier(int32_t level) {
    return GuildTierOf(level);
}

void UICom_Guild_ShowApplyMember_Slot::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _texName = text("Name");
    _texExp = text("Exp");
    _texLeftTime = text("LeftTime");
    tp::BindClick(root->Find("BtnAccept"), [this] { OnBtnAccept(); });
    tp::BindClick(root->Find("BtnDenied"), [this] { OnBtnDenied(); });
}

void UICom_Guild_ShowApplyMember_Slot::InIt(std::shared_ptr<ApplyMemberInfo> applicant, Action onDenied,
                                            Action onAccept) {
    // The applicant is stored before RefreshTime below, which reads it from the member. Both the
    // applicant and its _basicInfo must be non-null here. Both callbacks are replaced as well,
    // since a pooled row may have served another applicant before.
    _applymemberinfo = std::move(applicant);
    const BasicMemberInfo& basic = *_applymemberinfo->_basicInfo;
    if (auto* image = _imgIcon.Get()) image->SetSprite(tp::LoadSprite({"Atlas/UI", TierSprite(basic._lv)}));
    SetText(_texName, "[Lv." + std::to_string(basic._lv) + "] " + basic._name);
    RefreshTime();
    SetText(_texExp, TableManager::GetString(kTextApplicantExp, _applymemberinfo->_exp));
    _onBtnDenied = std::move(onDenied);
    _onBtnAccept = std::move(onAccept);
}

void UICom_Guild_ShowApplyMember_Slot::RefreshTime() {
    if (!_applymemberinfo) return;
    // Halves go to the even second, so 59.5 and 60.5 both show as 60 seconds. The text is made
    // from whole seconds, and _remainTime itself is not changed.
    const auto seconds = static_cast<int64_t>(engine::num::RoundHalfEven(_applymemberinfo->_remainTime));
    SetText(_texLeftTime, TimeUtils::GetRemainTimeString(seconds));
}

void UICom_Guild_ShowApplyMember_Slot::OnBtnAccept() {
    Play(SoundManager::ESFX::SimpleMsg);
    // The row does not hide itself. It only reports its applicant to the list, which sends the
    // request to GuildManager.
    if (_applymemberinfo && _onBtnAccept) _onBtnAccept(_applymemberinfo);
}

void UICom_Guild_ShowApplyMember_Slot::OnBtnDenied() {
    Play(SoundManager::ESFX::BtnCommon);
    if (_applymemberinfo && _onBtnDenied) _onBtnDenied(_applymemberinfo);
}

void UICom_Guild_ShowApplyMember::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rtSlotParent = engine::RectTransform::Of(root->Find("Box/Slots/Content"));
    _gbjIsEmptyTex = root->Find("Box/IsEmptyTex");
    _gbjApplyTex = root->Find("Box/ApplyTex");
    BindClose(root, [this] { Hide(); });
}

void UICom_Guild_ShowApplyMember::OnEnable() {
    // Clears the line that OnBtnApply switched on, so that it does not carry over to the next time
    // the popup opens.
    SetActive(_gbjApplyTex, false);
}

void UICom_Guild_ShowApplyMember::OnDisable() {
    // Requests answered here may have changed the member list, so closing redraws the main
    // window's member part. The check on the hierarchy skips this when the window itself is hidden
    // or going away.
    if (UIPanel_Guild_Main* main = Window(); main && main->gameObject()->activeInHierarchy())
        main->Refresh(GuildManager::RefreshType::Member);
}

void UICom_Guild_ShowApplyMember::Hide() {
    gameObject()->SetActive(false);
}

void UICom_Guild_ShowApplyMember::InIt(std::shared_ptr<GuildInfo> guild) {
    _guildinfo = std::move(guild);
    Refresh();
    // The old countdown is stopped before a new one starts. Otherwise, calling InIt twice would
    // leave two loops running, and TimePass_RequestJoin would be called twice a second. The new
    // loop starts only while the popup is active in the hierarchy.
    StopAllRoutines();
    if (gameObject()->activeInHierarchy()) StartRoutine(CoLeftTime(), {.name = "left"});
}

std::vector<UICom_Guild_ShowApplyMember_Slot*> UICom_Guild_ShowApplyMember::ShownSlots() const {
    return ShownUnder<UICom_Guild_ShowApplyMember_Slot>(_rtSlotParent.Get());
}

// Stacks the shown rows without gaps for hidden ones and makes the content as high as the rows
// together. Three rows go to 0, -kSlotHeight and -2 * kSlotHeight, and the content becomes 3 *
// kSlotHeight high; with no rows it becomes 0.
void UICom_Guild_ShowApplyMember::Layout() {
    float y = 0;
    for (auto* slot : ShownSlots()) {
        tp::PlaceRow(slot->gameObject(), {0, -y});
        y += kSlotHeight;
    }
    if (auto* content = _rtSlotParent.Get()) content->SetSizeDelta({content->sizeDelta().x, y});
}

void UICom_Guild_ShowApplyMember::Refresh() {
    // Every row is hidden before any is taken, so that applicants no longer in the list do not
    // stay on view. This comes before the guild check, which means a null guild leaves no rows
    // showing.
    for (auto& s : _memberSlots)
        if (auto* slot = s.Get()) slot->gameObject()->SetActive(false);
    if (!_guildinfo) return;
    SceneObject* parent = _rtSlotParent.Get() ? _rtSlotParent->gameObject() : nullptr;
    for (const auto& applicant : _guildinfo->_applymembers)
        if (auto* slot = TakePooledRow(_memberSlots, parent, true))
            slot->InIt(
                applicant, [this](std::shared_ptr<ApplyMemberInfo> a) { OnBtnDenied(std::move(a)); },
                [this](std::shared_ptr<ApplyMemberInfo> a) { OnBtnApply(std::move(a)); });
    Layout();
    SetActive(_gbjIsEmptyTex, _guildinfo->_applymembers.empty());
}

void UICom_Guild_ShowApplyMember::OnBtnApply(std::shared_ptr<ApplyMemberInfo> applicant) {
    SetActive(_gbjApplyTex, true);
    // Only the request is sent here. The row stays until DeleteMemberSlot hides it or a Refresh
    // rebuilds the list.
    GuildManager::Guild_JoinRequestMember_Accept(applicant);
}

void UICom_Guild_ShowApplyMember::OnBtnDenied(std::shared_ptr<ApplyMemberInfo> applicant) {
    GuildManager::Guild_JoinRequestMember_Deny(applicant);
}

// Hides the row of one applicant and closes the gap without rebuilding the list. The match is on
// the shared pointer, not on the player id, so the caller must pass the same object that the row
// was given.
void UICom_Guild_ShowApplyMember::DeleteMemberSlot(const std::shared_ptr<ApplyMemberInfo>& applicant) {
    for (auto* slot : ShownSlots())
        if (slot->_applymemberinfo == applicant) {
            slot->gameObject()->SetActive(false);
            break;
        }
    Layout();
    // The empty text goes by the guild's list, not by the rows left. The applicant has to be out
    // of _applymembers before this call for the text to appear after the last row goes.
    SetActive(_gbjIsEmptyTex, !_guildinfo || _guildinfo->_applymembers.empty());
}

engine::Routine UICom_Guild_ShowApplyMember::CoLeftTime() {
    for (;;) {
        // Waits first, because InIt has just drawn the times. Each second the guild's join
        // requests are moved on before the texts are redrawn, so that the rows show the new
        // values. Without a guild the loop idles; it ends when the routine is stopped.
        co_await engine::WaitForSeconds(1.0);
        if (!_guildinfo) continue;
        _guildinfo->TimePass_RequestJoin();
        for (auto* slot : ShownSlots()) slot->RefreshTime();
    }
}

// ---- chest

void UICom_Guild_ChestInform_RewardItem::Awake() {
    SceneObject* root = gameObject();
    _gbjNow_bg = root->Find("Now_bg");
    _gbjNext_bg = root->Find("Next_bg");
    _gbjNotSkin = root->Find("NotSkin");
    _gbjIsSkin = root->Find("IsSkin");
    _gbjImgAbilityBack = root->Find("NotSkin/AbilityBack");
    _imgAbilityBack = tp::FindComponent<engine::Image>(root, "NotSkin/AbilityBack");
    _imgReward = tp::FindComponent<engine::Image>(root, "NotSkin/Reward");
    _rtSkinParent = engine::RectTransform::Of(root->Find("IsSkin/SkinParent"));
    _textCount = tp::FindComponent<engine::Text>(root, "Count");
    _gbjDaily = root->Find("Daily");
    _textDaily = tp::FindComponent<engine::Text>(root, "Daily/Text");
}

void UICom_Guild_ChestInform_RewardItem::InIt(Table_Enums::EItemType type, int32_t count, bool now,
                                              int32_t dailyCount) {
    // A reward item is reused, so the model from its last use is given back first; otherwise two
    // models could sit in the same holder. The reference is cleared in either case.
    if (SceneObject* skin = _gbjSkin.Get())
        if (ResourceManager* resources = ResourceManager::Instance()) resources->DespawnGbj(skin);
    _gbjSkin.Reset();
    _type = type;
    SetActive(_gbjNow_bg, now);
    SetActive(_gbjNext_bg, !now);
    const InGameUtil::ResourceHelperStr record =
        InGameUtil::ResourceManageHelper::GetResourceHelperStr(type, count);
    const bool isSkin = type == Table_Enums::EItemType::Skin_Item;
    SetActive(_gbjNotSkin, !isSkin);
    SetActive(_gbjIsSkin, isSkin);
    if (isSkin) {
        // For a skin, count is the key of its row in the skin table, not an amount: count 12 means
        // skin row 12. If the row is missing an error is logged and the holder stays empty, while
        // the rest of the item is still filled in.
        const auto* row = _137_Skins::GetItem(count, false);
        if (!row)
            engine::log::Error("Guild chest: no skin row " + std::to_string(count) + " for its model");
        else if (ResourceManager* resources = ResourceManager::Instance(); resources && _rtSkinParent)
            _gbjSkin = resources->LoadGbj(row->_skin_ui_path2, _rtSkinParent->gameObject());
    }
    SetActive(_gbjImgAbilityBack, record._abilityBack != nullptr);
    if (auto* back = _imgAbilityBack.Get(); back && record._abilityBack) back->SetSprite(record._abilityBack);
    if (auto* icon = _imgReward.Get()) {
        icon->SetSprite(record._icon);
        // Native size has to be set before the height fit below, which scales from the current
        // size. An icon of 100 x 50 becomes 64 x 32, keeping its shape. The test for a height
        // above 0 prevents a division by zero.
        if (record._SetNativeSize) icon->SetNativeSize();
        if (record._FitHeight_32) {
            auto* rt = icon->rectTransform();
            const engine::Vec2 size = rt->sizeDelta();
            if (size.y > 0) rt->SetSizeDelta({size.x * 32 / size.y, 32});
        }
        icon->gameObject()->SetLocalScale({record._localScale.x, record._localScale.y, 1});
    }
    SetText(_textCount, record._countStr);
    // A daily count of 0 or less hides the badge, and its old text is left unchanged because
    // nobody sees it.
    SetActive(_gbjDaily, dailyCount > 0);
    if (dailyCount > 0) SetText(_textDaily, TableManager::GetString(kTextDaily, dailyCount));
}

void UICom_Guild_ChestInform_MemberItem::Awake() {
    SceneObject* root = gameObject();
    _textLevel = tp::FindComponent<engine::Text>(root, "Level");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textExp = tp::FindComponent<engine::Text>(root, "Exp");
}

void UICom_Guild_ChestInform::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _textLvNow = tp::FindComponent<engine::Text>(root, "Box/LvNow");
    _textLvNext = tp::FindComponent<engine::Text>(root, "NextLevel/Box/LvNext");
    _gbjNextLevelRewardBtn = root->Find("Box/BtnNextLevelReward");
    _gbjNextLevelRewardPanel = root->Find("NextLevel");
    _rtRewardItemParent = engine::RectTransform::Of(root->Find("Box/Rewards"));
    _rtNextLevelRewardItemParent = engine::RectTransform::Of(root->Find("NextLevel/Box/Rewards"));
    _rtMemberItemParent = engine::RectTransform::Of(root->Find("Box/Members/Content"));
    tp::BindClick(_gbjNextLevelRewardBtn.Get(), [this] { OnBtnNextLevelReward(); });
    tp::BindClick(root->Find("NextLevel/Box/BtnClose"),
                  [this] { SetActive(_gbjNextLevelRewardPanel, false); });
    BindClose(root, [this] { Hide(); });
}

void UICom_Guild_ChestInform::Hide() {
    gameObject()->SetActive(false);
}

void UICom_Guild_ChestInform::InIt(std::shared_ptr<GuildInfo> guild) {
    _GuildInfo = std::move(guild);
    gameObject()->SetActive(true);
    SetActive(_gbjNextLevelRewardBtn, true);
    // Hide switches off the root alone, so a next-level panel left open would come back with the
    // popup unless it were closed here.
    SetActive(_gbjNextLevelRewardPanel, false);
    Refresh();
}

std::vector<UICom_Guild_ChestInform::GuildChestReward> UICom_Guild_ChestInform::GetGuildChestReward(
    int32_t level) {
    std::vector<GuildChestReward> out;
    // The table's type number is cast without a range check, so the numbers in the table must
    // agree with EItemType.
    for (const auto& r : tables::GuildChestRewards(level))
        out.push_back({static_cast<Table_Enums::EItemType>(r.type), r.count});
    return out;
}

void UICom_Guild_ChestInform::OnBtnNextLevelReward() {
    Play(SoundManager::ESFX::AbilityOnOff);
    SetActive(_gbjNextLevelRewardPanel, true);
}

// One pool serves both reward lists. The first inactive item is switched on and moved under the
// list asked for, so an item may change lists from one refresh to the next. Callers must therefore
// hide all items before taking any, as Refresh does.
UICom_Guild_ChestInform_RewardItem* UICom_Guild_ChestInform::TakeReward(engine::RectTransform* list) {
    if (!list) return nullptr;
    for (auto& ref : _rewardItems)
        if (auto* item = ref.Get(); item && !item->gameObject()->activeSelf()) {
            item->gameObject()->SetActive(true);
            item->gameObject()->SetParent(list->gameObject(), false);
            // Lay follows child order, so a reused item goes to the end to keep the rewards in
            // table order.
            item->gameObject()->SetAsLastSibling();
            return item;
        }
    // No pooled item is free at this point. The empty local list gives TakePooledRow nothing to
    // reuse, so the new item is made under the right list, and it is then added to the shared
    // pool.
    std::vector<engine::Ref<UICom_Guild_ChestInform_RewardItem>> made;
    auto* item = TakePooledRow(made, list->gameObject(), true);
    if (item) _rewardItems.push_back(item);
    return item;
}

// Places the active children of a list at an even step, either as a row centred on 0 or as a
// column going down from the top. Only the column resizes the list to its content.
void UICom_Guild_ChestInform::Lay(engine::RectTransform* list, float step, bool across) {
    if (!list) return;
    std::vector<SceneObject*> shown;
    for (size_t i = 0; i < list->gameObject()->childCount(); ++i)
        if (SceneObject* child = list->gameObject()->GetChild(i); child && child->activeSelf())
            shown.push_back(child);
    // Half the total span to the left of the centre: with a step of 116, three items stand at
    // -116, 0 and 116, and two at -58 and 58. With no items the value goes unused, since the loop
    // does not run.
    const float start = -step * static_cast<float>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (across)
            engine::RectTransform::Of(shown[i])->SetAnchoredPosition(
                {start + step * static_cast<float>(i), 0});
        else
            tp::PlaceRow(shown[i], {0, -step * static_cast<float>(i)});
    }
    if (!across) list->SetSizeDelta({list->sizeDelta().x, step * static_cast<float>(shown.size())});
}

void UICom_Guild_ChestInform::Refresh() {
    if (!_GuildInfo) return;
    const int32_t c = _GuildInfo->_box_lv;
    SetText(_textLvNow, TableManager::GetString(kTextChestLv, c));
    SetText(_textLvNext, TableManager::GetString(kTextChestLv, c + 1));
    // Reward items must be inactive before the loops below, because TakeReward reuses only
    // inactive ones. It also clears rewards and members that no longer apply.
    for (auto& ref : _rewardItems)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);
    for (auto& ref : _memberItems)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);
    for (const auto& reward : GetGuildChestReward(c))
        if (auto* item = TakeReward(_rtRewardItemParent.Get()))
            item->InIt(reward._itemtype, reward._Count, true);
    // Below GuildMaxLv the second list gets the rewards of level c + 1. At the top level none are
    // taken, so that list stays empty, and the button that opens it is hidden.
    if (c < GuildManager::GuildMaxLv) {
        SetActive(_gbjNextLevelRewardBtn, true);
        for (const auto& reward : GetGuildChestReward(c + 1))
            if (auto* item = TakeReward(_rtNextLevelRewardItemParent.Get()))
                item->InIt(reward._itemtype, reward._Count, false);
    } else {
        SetActive(_gbjNextLevelRewardBtn, false);
    }
    Lay(_rtRewardItemParent.Get(), 116, true);
    Lay(_rtNextLevelRewardItemParent.Get(), 116, true);
    SceneObject* parent = _rtMemberItemParent.Get() ? _rtMemberItemParent->gameObject() : nullptr;
    std::vector<UICom_Guild_ChestInform_MemberItem*> items;
    for (const auto& member : _GuildInfo->_guildmembers) {
        auto* item = TakePooledRow(_memberItems, parent, false);
        // Without a row there is nothing to fill, so the loop ends; the members already placed are
        // still sorted and laid out.
        if (!item) break;
        item->memberinfo = member;
        SetText(item->_textLevel, "Lv." + std::to_string(member->_basicInfo->_lv));
        SetText(item->_textName, member->_basicInfo->_name);
        SetText(item->_textExp, BigIntegerUtils::ConvertToUserAssetString(member->_boxExp));
        items.push_back(item);
    }
    // By guild exp, highest first: the chest exp shown does not order them.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        const int32_t x = a->memberinfo ? a->memberinfo->_exp : 0;
        const int32_t y = b->memberinfo ? b->memberinfo->_exp : 0;
        return x > y;
    });
    // Sorting changed only the local vector, while Lay reads the child order, so moving each row
    // to the end in turn carries the order over. Members A, B and C with 10, 50 and 50 exp end up
    // as B, C, A: the sort is stable, so equal exp keeps the guild list's order.
    for (auto* item : items) item->gameObject()->SetAsLastSibling();
    Lay(_rtMemberItemParent.Get(), 60, false);
}

std::vector<UICom_Guild_ChestInform_RewardItem*> UICom_Guild_ChestInform::ShownRewards(bool next) const {
    return ShownUnder<UICom_Guild_ChestInform_RewardItem>(next ? _rtNextLevelRewardItemParent.Get()
                                                               : _rtRewardItemParent.Get());
}

std::vector<UICom_Guild_ChestInform_MemberItem*> UICom_Guild_ChestInform::ShownMembers() const {
    return ShownUnder<UICom_Guild_ChestInform_MemberItem>(_rtMemberItemParent.Get());
}

// ---- leaving

void UICom_Guild_AskLeave::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _textDesc = tp::FindComponent<engine::Text>(root, "Box/Desc");
    // The text is made once, when the popup is created, with the hours read from the global value
    // table at that moment.
    SetText(_textDesc,
            TableManager::GetString(kTextLeave, std::to_string(_101_global_value::Value1(kLeaveHoursKey))));
    tp::BindClick(root->Find("Box/BtnConform"), [this] { OnBtnConform(); });
    tp::BindClick(root->Find("Box/BtnCancel"), [this] { OnBtnCancel(); });
    BindClose(root, [this] { gameObject()->SetActive(false); });
}

void UICom_Guild_AskLeave::InIt(std::function<void()> action) {
    _onBtn = std::move(action);
    gameObject()->SetActive(true);
}

void UICom_Guild_AskLeave::OnBtnConform() {
    Play(SoundManager::ESFX::BtnCommon);
    // The action is copied before it runs, so it stays alive even if it calls InIt and replaces
    // _onBtn meanwhile. An empty action is skipped and the popup just closes.
    if (auto action = _onBtn) action();
    gameObject()->SetActive(false);
}

void UICom_Guild_AskLeave::OnBtnCancel() {
    Play(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}
