/*
 * Builds the guild window's object tree in code, finds its parts again by name in Awake, and then
 * draws one GuildInfo into them. InIt takes the guild, keeps the body transparent while the
 * information refresh runs, and fills the tabs, header and timers in the reply. RunInform is the
 * common path to that refresh, for opening, tab changes and the applicants popup alike. Refresh
 * sends a RefreshType to the header helpers that match it and then to the tabs. The window must be
 * active before InIt, since RunInform does nothing on an inactive object.
 */
#include "guild/UIPanel_Guild_Main.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "guild/GuildInfo.h"
#include "guild/GuildTyping.h"
#include "guild/GuildWindowParts.h"
#include "guild/UICom_Guild_Main_Inform.h"
#include "guild/UICom_Guild_Main_Member.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
using engine::SceneObject;
using RT = GuildManager::RefreshType;

namespace {

// Keys for the string table, resolved through TableManager::GetString or Toast. The texts of
// kTextRules and kTextExp also take values, so their arguments must keep the order used at the
// calls.
constexpr int32_t kTextRules = 99103657;
constexpr int32_t kTextRules2 = 99103767;
constexpr int32_t kTextExp = 99103699;
constexpr int32_t kTextMembersOnly = 99103633;
constexpr int32_t kTextApplyQuestion = 99103765;
constexpr int32_t kTextApplyConfirm = 99103640;
constexpr int32_t kTextCancel = 99101408;
constexpr int32_t kTextAttendLater = 99103747;

// The order follows TabType 0 to 3, because the same index picks the name, the caption, the two
// button faces and the page. The names also become part of object names: index 2 gives
// "Tab_Ranking" and "TabOn_Ranking", which Awake looks up.
constexpr const char* kTabNames[4] = {"Inform", "Member", "Ranking", "Contents"};
constexpr int32_t kTabCaptions[4] = {captions::kInfo, captions::kMembers, captions::kRanking,
                                     captions::kContents};

// The bottom menu bar stays in sight and answers below the window.
constexpr float kMenuBarHeight = 120;

using guild_ui::PlayBtnCommon;
using guild_ui::SetActive;
using guild_ui::SetText;
using guild_ui::Toast;

// A greyed button face with its count.
void Greyed(SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    // A plain picture with no click handler. The child must be called "Delay", since Awake fetches
    // the countdown text by that path.
    auto* face = tp::Picture(parent, name, {0.4f, 0.4f, 0.42f, 1}, size, pos);
    tp::Label(face->gameObject(), "Delay", size, {}, 30)->SetColor({0.05f, 0.05f, 0.08f, 1});
}

// Builds the whole tree below the root. Awake reaches the children through their names and paths,
// so a child renamed or moved here must be changed there as well.
void Template(SceneObject& root) {
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform();
    tp::Stretch(dim);
    // Raises the lower edge of the dimmed area by 120 units, so the strip of the menu bar is left
    // uncovered.
    dim->SetOffsetMin({0, kMenuBarHeight});
    auto* body = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {690, 1220}, {0, 60})->gameObject();
    // Scales the body with everything in it: the 690 by 1220 box takes up about 635 by 1122.
    // Positions of the children below are in unscaled units.
    body->SetLocalScale({0.92f, 0.92f, 1});
    // InIt uses this group to keep the body transparent until the guild's data has arrived.
    body->AddComponent<engine::CanvasGroup>();
    using A = engine::TextAnchor;
    // Header.
    tp::Picture(body, "Amblum", {"Atlas/UI", guild_typing::EmblemSprite(0)}, {96, 96}, {-280, 530});
    tp::Label(body, "GuildLv", {110, 34}, {-280, 462}, 22);
    tp::Label(body, "GuildName", {300, 46}, {-60, 552}, 32, A::MiddleLeft);
    tp::Label(body, "GuildMaster", {300, 36}, {-60, 508}, 24, A::MiddleLeft);
    tp::Label(body, "GuildMemberNumber", {130, 36}, {165, 552}, 24);
    tp::SetButtonText(tp::TextButton(body, "BtnClose", {300, 560}, {70, 64}), "X");
    tp::SetButtonText(tp::TextButton(body, "BtnGuildChat", {285, 490}, {100, 56}), captions::kChat);
    // The bar, the "GuildExp" text group and the "CaculateRewardTex" label share one place.
    // DrawExpBar shows either the group or the label over the bar, so they must stay aligned.
    auto* bar = tp::Picture(body, "GuildExpBar", {0.08f, 0.08f, 0.1f, 1}, {380, 30}, {-40, 462});
    tp::FillBar(bar->gameObject(), {0.15f, 0.32f, 0.62f, 1});
    auto* expGroup = tp::Rect(body, "GuildExp", {380, 30}, {-40, 462})->gameObject();
    tp::Label(expGroup, "Text", {380, 30}, {}, 20);
    tp::Label(body, "CaculateRewardTex", {380, 30}, {-40, 462}, 20)
        ->SetText(captions::Text(captions::kCalculatingRewards));
    tp::SetButtonText(tp::TextButton(body, "BtnQuestion", {185, 462}, {50, 44}), "?");
    // Action buttons.
    const float y = 400;
    // The three join buttons and the greyed apply face lie on the same spot at x -240. DrawButtons
    // hides them all before it shows the one that fits the player's relation to the guild.
    tp::SetButtonText(tp::TextButton(body, "BtnAutoJoin", {-240, y}, {170, 70}), captions::kJoin);
    tp::SetButtonText(tp::TextButton(body, "BtnApply", {-240, y}, {170, 70}), captions::kApply);
    tp::SetButtonText(tp::TextButton(body, "BtnCancelApply", {-240, y}, {170, 70}), captions::kCancel);
    Greyed(body, "BtnApply_Deactive", {-240, y}, {170, 70});
    tp::SetButtonText(tp::TextButton(body, "BtnLeave", {-60, y}, {170, 70}), captions::kLeaveGuild);
    Greyed(body, "BtnLeave_Deactive", {-60, y}, {170, 70});
    // Both attendance faces sit under one parent, so the parent can be hidden while rewards are
    // calculated without touching the choice between the two.
    auto* attend = tp::Rect(body, "Attendance", {170, 70}, {120, y})->gameObject();
    tp::SetButtonText(tp::TextButton(attend, "BtnAttendance", {}, {170, 70}), captions::kAttend);
    tp::SetButtonText(tp::TextButton(attend, "BtnAttendanceCoolTime", {}, {170, 70}), captions::kAttended);
    auto* apply = tp::TextButton(body, "BtnShowApplyMember", {270, y}, {130, 70});
    tp::SetButtonText(apply, captions::kRequests);
    // The mark lies on top of the button, so it must not catch the taps meant for the button.
    tp::Picture(apply, "New", {1, 0.25f, 0.2f, 1}, {24, 24}, {55, 25})->SetRaycastTarget(false);
    tp::SetButtonText(tp::TextButton(body, "BtnRename", {270, y}, {130, 70}), captions::kRename);
    // Introduction and notice.
    tp::Rect(body, "Introduce", {660, 200}, {0, 250});
    // Tabs.
    for (int i = 0; i < 4; ++i) {
        // Gives the centres -240, -80, 80 and 240: four buttons 150 wide with gaps of 10.
        const float x = -240.0f + 160.0f * static_cast<float>(i);
        tp::SetButtonText(tp::TextButton(body, std::string("Tab_") + kTabNames[i], {x, 110}, {150, 64}),
                          kTabCaptions[i]);
        // The highlighted face of the selected tab, at the same place as the button. OnBtnTab
        // shows one of the two for each tab.
        auto* on = tp::Picture(body, std::string("TabOn_") + kTabNames[i], {0.95f, 0.75f, 0.3f, 1}, {150, 64},
                               {x, 110});
        tp::Label(on->gameObject(), "Text", {150, 64}, {}, 26)->SetColor({0.1f, 0.08f, 0.05f, 1});
        tp::FindComponent<engine::Text>(on->gameObject(), "Text")->SetText(captions::Text(kTabCaptions[i]));
    }
    // An empty holder; Awake creates the four tab pages in it.
    tp::Rect(body, "Tabs", {660, 660}, {0, -250});
    auto* question = tp::Rect(&root, "QuestionMark", {0, 0})->gameObject();
    tp::Cover(tp::Picture(question, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* qbox = tp::Picture(question, "Box", {0.18f, 0.18f, 0.24f, 1}, {600, 520})->gameObject();
    tp::Label(qbox, "Text", {540, 380}, {0, 40}, 24);
    tp::SetButtonText(tp::TextButton(qbox, "BtnClose", {0, -200}, {200, 80}), captions::kOk);
    // The component comes last, after the children that its Awake looks up.
    root.AddComponent<UIPanel_Guild_Main>();
}

// Initialising this constant registers the builder under the path of the window's type, so no
// other code has to call Template by name.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Guild_Main), Template);

}  // namespace

// Collects the references, creates the tab pages and popups, wires them to each other and binds
// the clicks. No guild is known yet at this point, so nothing here may read _guildinfo.
void UIPanel_Guild_Main::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Guild_Main;
    _isFade = false;
    // Points into the GameData singleton; the window does not own it.
    _guildData = &GameData::Instance().pGuildData();
    SceneObject* root = gameObject();
    SceneObject* body = root->Find("Container");
    auto text = [body](std::string_view path) { return tp::FindComponent<engine::Text>(body, path); };
    // The group sits on the body, so the transparency set by InIt covers the header, buttons and
    // tabs but not the popups, which hang under the root.
    _canvasGroupAlphaHelper = body->GetComponent<engine::CanvasGroup>();
    _imgAmblum = tp::FindComponent<engine::Image>(body, "Amblum");
    _textGuildName = text("GuildName");
    _textGuildMaster = text("GuildMaster");
    _textGuildMemberNumber = text("GuildMemberNumber");
    _textGuildLv = text("GuildLv");
    _sliderFillGuildExp = tp::FindComponent<engine::Slider>(body, "GuildExpBar");
    _textGuildExp = text("GuildExp/Text");
    _gbjGuildExp = body->Find("GuildExp");
    _gbjCaculateRewardTex = body->Find("CaculateRewardTex");
    // "Active" is the face that can be clicked, "Deactived" the highlighted one of the tab already
    // open. The names are easy to read the wrong way round.
    for (int i = 0; i < 4; ++i) {
        _gbjTabBtns_Active[i] = body->Find(std::string("Tab_") + kTabNames[i]);
        _gbjTabBtns_Deactived[i] = body->Find(std::string("TabOn_") + kTabNames[i]);
    }
    _gbjAutoJoinBtn = body->Find("BtnAutoJoin");
    _gbjApplyBtn = body->Find("BtnApply");
    _gbjCancelApplyBtn = body->Find("BtnCancelApply");
    _gbjApplyBtn_Deactive = body->Find("BtnApply_Deactive");
    _textApplyDelay = text("BtnApply_Deactive/Delay");
    _gbjLeaveBtn = body->Find("BtnLeave");
    _gbjLeaveBtn_Deactive = body->Find("BtnLeave_Deactive");
    _textLeaveDelay = text("BtnLeave_Deactive/Delay");
    _gbjAttendanceParent = body->Find("Attendance");
    _gbjAttendanceBtn = body->Find("Attendance/BtnAttendance");
    _gbjAttendanceCoolTimeBtn = body->Find("Attendance/BtnAttendanceCoolTime");
    _gbjShowApplymemberBtn = body->Find("BtnShowApplyMember");
    _gbjShowApplyMemberNew = body->Find("BtnShowApplyMember/New");
    _gbjGuildRenameBtn = body->Find("BtnRename");

    // The parts, built on the window's own objects.
    _IntroduceItem =
        engine::resources::Instantiate(UICom_Guild_Main_Introduce::kTemplatePath, body->Find("Introduce"))
            ->GetComponent<UICom_Guild_Main_Item>();
    SceneObject* pages = body->Find("Tabs");
    // Same order as TabType, since the position in this list becomes the index in _tabitems.
    const char* paths[4] = {UICom_Guild_Main_Inform::kTemplatePath, UICom_Guild_Main_Member::kTemplatePath,
                            UICom_Guild_Main_Ranking::kTemplatePath,
                            UICom_Guild_Main_Contents::kTemplatePath};
    for (int i = 0; i < 4; ++i)
        if (SceneObject* tab = engine::resources::Instantiate(paths[i], pages)) {
            // A template that yields no object leaves this slot empty, which is why the loops over
            // _tabitems test each entry before use.
            _tabitems[i] = tab->GetComponent<UICom_Guild_Main_Item>();
            tab->SetActive(false);
        }
    // Popups are created under the root and not under the body, so the body's 0.92 scale does not
    // apply to them.
    SceneObject* popups = root;
    auto popup = [popups](const char* path) { return engine::resources::Instantiate(path, popups); };
    if (SceneObject* o = popup(UICom_Guild_ShowApplyMember::kTemplatePath)) {
        _gbjShowApplyMember = o;
        _ShowApplyMember = o->GetComponent<UICom_Guild_ShowApplyMember>();
    }
    if (SceneObject* o = popup(UICom_Guild_ChestInform::kTemplatePath)) {
        _gbjChestInform = o;
        _ChestInform = o->GetComponent<UICom_Guild_ChestInform>();
    }
    if (SceneObject* o = popup(UICom_Guild_ManageMember::kTemplatePath)) {
        _gbjManageMember = o;
        _ManageMember = o->GetComponent<UICom_Guild_ManageMember>();
    }
    if (SceneObject* o = popup(UICom_Guild_Rename::kTemplatePath)) {
        _gbjRenameGuild = o;
        _Rename = o->GetComponent<UICom_Guild_Rename>();
    }
    if (SceneObject* o = popup(UICom_Guild_AskLeave::kTemplatePath)) {
        _gbjAskLeave = o;
        _AskLeave = o->GetComponent<UICom_Guild_AskLeave>();
    }
    _gbjQuestionMarkPopUp = root->Find("QuestionMark");
    _TextQuestionMarkPopUp = tp::FindComponent<engine::Text>(root, "QuestionMark/Box/Text");
    tp::BindClick(root->Find("QuestionMark/Box/BtnClose"), [this] {
        PlayBtnCommon();
        SetActive(_gbjQuestionMarkPopUp, false);
    });
    // The slots hold the common base type, so the cast finds the concrete page; an empty slot or
    // another type is skipped. This has to follow the creation of the popups, because their
    // references are handed over here.
    if (auto* inform = dynamic_cast<UICom_Guild_Main_Inform*>(_tabitems[0].Get()))
        inform->_ChestInform = _ChestInform;
    if (auto* member = dynamic_cast<UICom_Guild_Main_Member*>(_tabitems[1].Get()))
        member->_ManageMember = _ManageMember;
    // The loop works on copies of the references, which still point to the same objects.
    for (auto& o : {_gbjShowApplyMember, _gbjChestInform, _gbjManageMember, _gbjRenameGuild, _gbjAskLeave,
                    _gbjQuestionMarkPopUp})
        SetActive(o, false);

    // The five guild exp values fill the rules text in this order. The text is set once here and
    // is not touched by Refresh.
    SetText(_TextQuestionMarkPopUp,
            TableManager::GetString(kTextRules, GuildManager::Guild_OnedayLimitExp,
                                    GuildManager::Guild_AttendnaceExp, GuildManager::Guild_CrystalSwordExp,
                                    GuildManager::Guild_LuckyCrystalSwordExp,
                                    GuildManager::Guild_GodCrystalSwordExp) +
                "\n\n" + TableManager::GetString(kTextRules2));
    SetActive(_gbjCaculateRewardTex, false);

    tp::BindClick(body->Find("BtnClose"), [this] { OnBtnClose(); });
    tp::BindClick(body->Find("BtnGuildChat"), [this] { OnBtnGuildChat(); });
    tp::BindClick(body->Find("BtnQuestion"), [this] {
        PlayBtnCommon();
        SetActive(_gbjQuestionMarkPopUp, true);
    });
    tp::BindClick(_gbjAutoJoinBtn.Get(), [this] { OnBtnAutoJoin(); });
    tp::BindClick(_gbjApplyBtn.Get(), [this] { OnBtnApply(); });
    tp::BindClick(_gbjCancelApplyBtn.Get(), [this] { OnBtnCancelApply(); });
    tp::BindClick(_gbjLeaveBtn.Get(), [this] { OnBtnLeave(); });
    tp::BindClick(_gbjAttendanceBtn.Get(), [this] { OnBtnAttendance(); });
    tp::BindClick(_gbjAttendanceCoolTimeBtn.Get(), [this] { OnBtnAttendance_CoolTime(); });
    tp::BindClick(_gbjShowApplymemberBtn.Get(), [this] { OnBtnShowApplyMember(); });
    // The index is captured by value, so each button keeps its own tab. The highlighted faces get
    // no handler: they stand for the tab that is already open.
    for (int i = 0; i < 4; ++i)
        tp::BindClick(_gbjTabBtns_Active[i].Get(), [this, i] { OnBtnTab(static_cast<TabType>(i)); });
    SetActive(_gbjGuildRenameBtn, false);
    // The greyed faces show only while their cool-downs run.
    SetActive(_gbjApplyBtn_Deactive, false);
    SetActive(_gbjLeaveBtn_Deactive, false);
}

// Answers null for None, whose value -1 is no index, and for a tab whose page could not be
// created.
UICom_Guild_Main_Item* UIPanel_Guild_Main::Tab(TabType tab) const {
    const int i = static_cast<int>(tab);
    return i >= 0 && i < 4 ? _tabitems[i].Get() : nullptr;
}

// This and the next three ask guild_relation on each call and store nothing, so the answer follows
// the current _guildinfo. The raw pointer is null before InIt.
bool UIPanel_Guild_Main::GetIfJoined() const {
    return guild_relation::Joined(_guildinfo.get());
}
bool UIPanel_Guild_Main::GetIfApply() const {
    return guild_relation::Applied(_guildinfo.get());
}
bool UIPanel_Guild_Main::GetIfMaster() const {
    return guild_relation::Master(_guildinfo.get());
}
bool UIPanel_Guild_Main::GetIfSubMaster() const {
    return guild_relation::SubMaster(_guildinfo.get());
}

// Closes popups still open from the last time, so the window starts with its own page in front. If
// the base refuses to show, they are left as they are.
bool UIPanel_Guild_Main::Show() {
    if (!UIPanel_Base::Show()) return false;
    for (auto& o : {_gbjShowApplyMember, _gbjChestInform, _gbjManageMember, _gbjRenameGuild, _gbjAskLeave})
        SetActive(o, false);
    return true;
}

// Ends the endless attendance and exp timers and both countdowns too. InIt starts the timers
// again, so showing the window without InIt leaves them stopped.
bool UIPanel_Guild_Main::Hide(bool immediately) {
    // A pending information refresh stops with the rest; its callback never comes.
    StopAllRoutines();
    return UIPanel_Base::Hide(immediately);
}

// One press closes one popup, the first open one in list order; with none of them open it closes
// the window. The answer is true in both cases.
bool UIPanel_Guild_Main::HideByBackButton() {
    for (auto& o : {_gbjShowApplyMember, _gbjChestInform, _gbjManageMember, _gbjRenameGuild, _gbjAskLeave})
        if (auto* p = o.Get(); p && p->activeSelf()) {
            p->SetActive(false);
            return true;
        }
    Hide(true);
    return true;
}

void UIPanel_Guild_Main::OnBtnClose() {
    PlayBtnCommon();
    Hide(true);
}

// On an inactive object this returns without calling the callback, so callers may not rely on the
// callback to finish work they have begun.
void UIPanel_Guild_Main::RunInform(bool force, std::function<void(bool)> callback) {
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(GuildManager::CoUpdateInformation(_guildinfo, force, std::move(callback)),
                 {.name = "inform"});
}

// The guild argument is ignored: the refresh runs for _guildinfo, whichever guild the caller
// passes.
void UIPanel_Guild_Main::GuildManager_CoUpdateInform(const std::shared_ptr<GuildInfo>&, bool force,
                                                     std::function<void(bool)> callback) {
    RunInform(force, std::move(callback));
}

void UIPanel_Guild_Main::InIt(std::shared_ptr<GuildInfo> guild) {
    _guildinfo = std::move(guild);
    // Without this reset, OnBtnTab in the reply would take the same tab for already open and
    // return before drawing the new guild.
    _nowTabType = TabType::None;
    // Hides the body so the previous guild's texts are not seen while the new data is fetched.
    if (auto* group = _canvasGroupAlphaHelper.Get()) group->SetAlpha(0);
    // The callback holds a Ref and tests it before use, because the window may be gone by the time
    // the reply comes.
    RunInform(false, [self = engine::Ref<UIPanel_Guild_Main>(this)](bool ok) {
        if (!self) return;
        if (!ok) {
            if (self->IsShow()) self->Hide(true);
            return;
        }
        // The pages must know the guild before Refresh, which passes its type on to them as well.
        for (auto& tab : self->_tabitems)
            if (auto* t = tab.Get()) t->InIt(self->_guildinfo);
        self->Refresh(RT::MainPanel);
        // Comes after the first drawing, so the body appears already filled.
        if (auto* group = self->_canvasGroupAlphaHelper.Get()) group->SetAlpha(1);
        if (self->_ApplyCoolDownCount > 0 && self->_guildinfo->_joinType != EGuildJoinType::Auto)
            self->StartCoApplyCoolDown();
        if (self->_LeaveCoolDownCount > 0 && self->GetIfJoined()) self->StartCoLeaveCoolDown();
        // InIt can run again while the window is open. Stopping both timers first keeps a second
        // pair from running beside the old one.
        self->StopRoutine("attendance");
        self->StopRoutine("exp");
        self->StartRoutine(self->CoAttendanceTimer(), {.name = "attendance"});
        self->StartRoutine(self->CoExpTimer(), {.name = "exp"});
        // A player outside the guild starts on the member list, the one tab OnBtnTab grants
        // without membership. The call runs another refresh and draws the page in its own reply.
        self->OnBtnTab(self->GetIfJoined() ? TabType::Inform : TabType::Member);
    });
}

// Each type redraws the parts that depend on it. MainPanel and All reach all five; Member redraws
// the count alone, SimpleInfo the level, Button the buttons, and Detail the header, count and
// level. The draw helpers dereference _guildinfo, hence the test around them. The tabs and the
// introduction get the type even when there is no guild.
void UIPanel_Guild_Main::Refresh(RT type) {
    if (_guildinfo) {
        auto in = [type](std::initializer_list<RT> types) {
            return std::find(types.begin(), types.end(), type) != types.end();
        };
        if (in({RT::All, RT::MainPanel, RT::Detail})) DrawHeader();
        if (in({RT::All, RT::MainPanel, RT::Detail, RT::Member})) DrawMemberCount();
        if (in({RT::All, RT::MainPanel, RT::SimpleInfo, RT::Detail})) DrawLevel();
        if (in({RT::All, RT::MainPanel, RT::InformText}))
            if (auto* intro = _IntroduceItem.Get()) intro->InIt(_guildinfo);
        if (in({RT::All, RT::MainPanel, RT::Button})) DrawButtons();
    }
    for (auto& tab : _tabitems)
        if (auto* t = tab.Get()) t->Refresh(type);
    if (auto* intro = _IntroduceItem.Get()) intro->Refresh(type);
}

// The emblem follows the guild's level. A master called Ann at level 12 is written as "[LV.12]
// Ann".
void UIPanel_Guild_Main::DrawHeader() {
    GuildInfo& g = *_guildinfo;
    if (auto* image = _imgAmblum.Get())
        image->SetSprite(tp::LoadSprite(
            {"Atlas/UI", guild_typing::EmblemSprite(guild_typing::EmblemIndex(g.GetLevel()))}));
    SetText(_textGuildName, g._name);
    SetText(_textGuildMaster, "[LV." + std::to_string(g.GetMasterLv()) + "] " + g.GetMasterName());
}

void UIPanel_Guild_Main::DrawMemberCount() {
    SetText(_textGuildMemberNumber, std::to_string(_guildinfo->GetGuildMemberNumber()) + "/" +
                                        std::to_string(GuildManager::GuildMemberMax));
}

void UIPanel_Guild_Main::DrawLevel() {
    GuildInfo& g = *_guildinfo;
    const int32_t level = g.GetLevel();
    // At the highest level, or above it, the number gives way to "Lv.Max".
    SetText(_textGuildLv,
            level < GuildManager::GuildMaxLv ? "Lv. " + std::to_string(level) : std::string("Lv.Max"));
    DrawExpBar();
    const int32_t shown = g.GetShowingExp();
    const int32_t need = g.GetNeedExp();
    // The shown exp is capped at the need: 1200 of 1000 is passed on as 1000 and 1000.
    SetText(_textGuildExp, TableManager::GetString(kTextExp, std::min(shown, need), need));
    // The mark appears when applicants wait and the player may handle them, as master or sub
    // master. It is updated with the level, so a SimpleInfo refresh is enough to bring it up to
    // date.
    SetActive(_gbjShowApplyMemberNew, (GetIfMaster() || GetIfSubMaster()) && !g._applymembers.empty());
}

// Called by DrawLevel and once a second by CoExpTimer, so it makes its own test for a missing
// guild. The two labels are switched before the slider is tested and therefore change even without
// one.
void UIPanel_Guild_Main::DrawExpBar() {
    if (!_guildinfo) return;
    auto* slider = _sliderFillGuildExp.Get();
    const bool calculating = GuildManager::IsRewardCaculating();
    SetActive(_gbjCaculateRewardTex, calculating);
    SetActive(_gbjGuildExp, !calculating);
    if (!slider) return;
    const int32_t need = _guildinfo->GetNeedExp();
    // With 300 of 1200 the bar stands at 0.25; the casts keep this from being an integer division
    // that gives 0. A need of zero or less shows a full bar, which also avoids dividing by zero,
    // and so does a running reward calculation.
    slider->SetValueWithoutNotify(calculating || need <= 0 ? 1.0f
                                                           : static_cast<float>(_guildinfo->GetShowingExp()) /
                                                                 static_cast<float>(need));
}

// Hides the buttons first and then shows those of one case, so nothing remains from an earlier
// relation. Order matters: membership comes before an open application, and that before joining. A
// guild with automatic joining that is full falls through to the apply button.
void UIPanel_Guild_Main::DrawButtons() {
    for (auto& o : {_gbjAutoJoinBtn, _gbjApplyBtn, _gbjCancelApplyBtn, _gbjApplyBtn_Deactive, _gbjLeaveBtn,
                    _gbjAttendanceBtn, _gbjAttendanceCoolTimeBtn, _gbjShowApplymemberBtn, _gbjGuildRenameBtn})
        SetActive(o, false);
    if (GetIfJoined()) {
        SetActive(_gbjLeaveBtn, true);
        // The remaining time must be below zero; exactly zero still counts as waiting. Without
        // guild data the waiting face is shown.
        const bool canAttend = _guildData && _guildData->pRemainAttendanceTime() < 0;
        SetActive(canAttend ? _gbjAttendanceBtn : _gbjAttendanceCoolTimeBtn, true);
        SetActive(_gbjShowApplymemberBtn, GetIfMaster() || GetIfSubMaster());
    } else if (GetIfApply()) {
        SetActive(_gbjCancelApplyBtn, true);
    } else if (_guildinfo->_joinType == EGuildJoinType::Auto &&
               _guildinfo->GetGuildMemberNumber() < GuildManager::GuildMemberMax) {
        SetActive(_gbjAutoJoinBtn, true);
    } else {
        SetActive(_gbjApplyBtn, true);
    }
}

// Switches tabs after a successful refresh, so a refused click leaves the old tab in place and a
// failed refresh closes the window. The tab must be one of the four real ones, since its value
// indexes the arrays directly.
void UIPanel_Guild_Main::OnBtnTab(TabType tab) {
    if (tab == _nowTabType) return;
    PlayBtnCommon();
    // The member list is open to everybody; the other tabs answer an outsider with a toast.
    if (tab != TabType::Member && !GetIfJoined()) {
        Toast(kTextMembersOnly);
        return;
    }
    RunInform(false, [self = engine::Ref<UIPanel_Guild_Main>(this), tab](bool ok) {
        if (!self) return;
        if (!ok) {
            self->Hide(true);
            return;
        }
        self->_nowTabType = tab;
        // Puts all tabs into the unselected state, then selects one, so the tab open before needs
        // no special handling. For Ranking, index 2 ends with its page and highlighted face on and
        // its button off.
        for (int i = 0; i < 4; ++i) {
            SetActive(self->_gbjTabBtns_Active[i], true);
            SetActive(self->_gbjTabBtns_Deactived[i], false);
            if (auto* t = self->_tabitems[i].Get()) t->gameObject()->SetActive(false);
        }
        const int i = static_cast<int>(tab);
        if (auto* t = self->_tabitems[i].Get()) t->gameObject()->SetActive(true);
        SetActive(self->_gbjTabBtns_Active[i], false);
        SetActive(self->_gbjTabBtns_Deactived[i], true);
        self->RedrawTab(tab);
    });
}

// The info page needs two passes, one for its contents and one for its log. None also takes the
// default branch: before the first tab has opened there is no page to draw, and the header is left
// alone.
void UIPanel_Guild_Main::RedrawTab(TabType tab) {
    switch (tab) {
        case TabType::Inform:
            Refresh(RT::Inform);
            Refresh(RT::Log);
            break;
        case TabType::Member:
            Refresh(RT::Member);
            break;
        case TabType::Ranking:
            Refresh(RT::Ranking);
            break;
        default:
            return;  // the contents tab draws nothing
    }
    Refresh(RT::MainPanel);
}

// Stops a running countdown first, so repeated calls start again at 5 and do not count side by
// side. While the window is inactive the count is set but no routine starts.
void UIPanel_Guild_Main::StartCoApplyCoolDown() {
    _ApplyCoolDownCount = kCoolDown;
    StopRoutine("apply");
    if (gameObject()->activeInHierarchy()) StartRoutine(CoApplyCoolDown(), {.name = "apply"});
}

void UIPanel_Guild_Main::StartCoLeaveCoolDown() {
    _LeaveCoolDownCount = kCoolDown;
    StopRoutine("leave");
    if (gameObject()->activeInHierarchy()) StartRoutine(CoLeaveCoolDown(), {.name = "leave"});
}

engine::Routine UIPanel_Guild_Main::CoApplyCoolDown() {
    SetActive(_gbjApplyBtn_Deactive, true);
    SetActive(_gbjCancelApplyBtn, false);
    SetActive(_gbjApplyBtn, false);
    // Shows 5, 4, 3, 2, 1, one second each, and leaves the loop after the 1.
    for (int32_t left = _ApplyCoolDownCount; left > 0; --left) {
        SetText(_textApplyDelay, std::to_string(left));
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    SetActive(_gbjApplyBtn_Deactive, false);
    // The relation is asked after the wait, because a reply may have changed it meanwhile: an
    // applicant gets the cancel button, a member neither of the two.
    const bool member = GetIfJoined();
    SetActive(_gbjApplyBtn, !GetIfApply() && !member);
    SetActive(_gbjCancelApplyBtn, GetIfApply() && !member);
}

engine::Routine UIPanel_Guild_Main::CoLeaveCoolDown() {
    SetActive(_gbjLeaveBtn_Deactive, true);
    SetActive(_gbjLeaveBtn, false);
    for (int32_t left = _LeaveCoolDownCount; left > 0; --left) {
        SetText(_textLeaveDelay, std::to_string(left));
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    SetActive(_gbjLeaveBtn_Deactive, false);
    // Stays hidden if the player has left the guild during the countdown.
    SetActive(_gbjLeaveBtn, GetIfJoined());
}

// Toggles the common parent of the two attendance faces, so the face chosen by DrawButtons
// survives. It waits before its first check and runs until stopped by name or by Hide.
engine::Routine UIPanel_Guild_Main::CoAttendanceTimer() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(1.0);
        SetActive(_gbjAttendanceParent, !GuildManager::IsRewardCaculating());
    }
}

// Draws before it waits, so the bar is right at once, and then follows the start and end of a
// reward calculation within about a second.
engine::Routine UIPanel_Guild_Main::CoExpTimer() {
    for (;;) {
        DrawExpBar();
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// Sends the request without a question, unlike OnBtnApply.
void UIPanel_Guild_Main::OnBtnAutoJoin() {
    PlayBtnCommon();
    GuildManager::Guild_JoinRequest(_guildinfo);
}

void UIPanel_Guild_Main::OnBtnApply() {
    PlayBtnCommon();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The guild is captured when the question opens. If the window has moved on to another guild
    // before the answer, the request still goes to the one asked about.
    ui->ShowMessageBox(
        TableManager::GetString(kTextApplyQuestion), EMessageBoxType::ConfirmCancel,
        [guild = _guildinfo](bool ok) {
            if (ok) GuildManager::Guild_JoinRequest(guild);
        },
        TableManager::GetString(kTextApplyConfirm), TableManager::GetString(kTextCancel));
}

void UIPanel_Guild_Main::OnBtnCancelApply() {
    PlayBtnCommon();
    GuildManager::Guild_JoinRequestCancel(_guildinfo);
}

// The popup receives the action as a callback and decides when to run it. Guild_Leave takes no
// guild, so the one shown here plays no part.
void UIPanel_Guild_Main::OnBtnLeave() {
    PlayBtnCommon();
    if (auto* ask = _AskLeave.Get()) ask->InIt([] { GuildManager::Guild_Leave(); });
}

void UIPanel_Guild_Main::OnBtnAttendance() {
    GuildManager::Guild_Attendance();
}

void UIPanel_Guild_Main::OnBtnAttendance_CoolTime() {
    Toast(kTextAttendLater);
}

// Refreshes first, so the popup lists the current applicants. A failure leaves the window open,
// unlike a failed tab change. The open tab is redrawn afterwards, since the same data feeds it.
void UIPanel_Guild_Main::OnBtnShowApplyMember() {
    PlayBtnCommon();
    RunInform(false, [self = engine::Ref<UIPanel_Guild_Main>(this)](bool ok) {
        if (!self || !ok) return;
        if (auto* o = self->_gbjShowApplyMember.Get()) o->SetActive(true);
        if (auto* apply = self->_ShowApplyMember.Get()) apply->InIt(self->_guildinfo);
        self->RedrawTab(self->_nowTabType);
    });
}

void UIPanel_Guild_Main::OnBtnGuildChat() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Chat_2);
}
