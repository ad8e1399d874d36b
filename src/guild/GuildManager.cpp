/*
 * Runs the player's guild actions: opens the right guild window, sends requests through WebClient
 * and turns the status that comes back into toasts, redraws and closed windows. Status 1 is
 * success; refusals are negative codes made of request number and reason, and a code that no
 * branch names changes nothing here. Refusals that show the client out of date lead to a fresh
 * read of the player record or the shown guild before the screens follow. Replies come later, so
 * callbacks look panels up again rather than keep pointers. The chat room follows the player's
 * guild id through DirtyCheck_GuildChatting.
 */
#include "guild/GuildManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/base/World.h"
#include "guild/ChatClient.h"
#include "guild/GuildData.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "guild/UIPanel_Guild_FindGuild.h"
#include "guild/UIPanel_Guild_List.h"
#include "guild/UIPanel_Guild_Main.h"
#include "guild/UIPanel_Guild_MakeGuild.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kNegativeGuildId = "Error Code : GuildData is Negative Vl";
constexpr int32_t kTextTooFewGems = 99101463;
constexpr int32_t kTextJoined = 99103643;
constexpr int32_t kTextApplied = 99103644;
constexpr int32_t kTextApplicationCancelled = 99103645;
constexpr int32_t kTextInAGuild = 99103646;
constexpr int32_t kTextGuildGone = 99103647;
constexpr int32_t kTextAlreadyInAGuild = 99103740;
constexpr int32_t kTextNoLongerInTheGuild = 99103743;
constexpr int32_t kTextAttended = 99103746;
constexpr int32_t kTextAttendLater = 99103747;
constexpr int32_t kTextCannotApplyYet = 99103748;
constexpr int32_t kTextApplicantGone = 99103651;
constexpr int32_t kTextGuildFull = 99103652;
constexpr int32_t kTextPermissionChanged = 99103653;
constexpr int32_t kTextMembersChanged = 99103719;

using RT = GuildManager::RefreshType;

int32_t Code(int32_t request, int32_t reason) {
    // Request 8 with reason 2 gives -123008002. Three digits are left for the reason, so it must
    // stay below 1000 or it would run into the next request's codes.
    return -(123000000 + 1000 * request + reason);
}

void Toast(const std::string& text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(text, UIPanel_SimpleMsg::ShowPosition::Middle);
}

void Hide(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsShowPanel(type)) ui->HidePanel(type, true);
}

GuildData& Model() {
    return GameData::Instance().pGuildData();
}

template <class T>
T* PanelAs(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    // Null when there is no UI, no such panel or a panel of another class, so callers must test
    // the result. Whether the panel is visible is not asked; ShownMain adds that.
    return ui ? dynamic_cast<T*>(ui->GetPanel(type)) : nullptr;
}

// The main window, when it is up: the redraws and refreshes of the replies go to it.
UIPanel_Guild_Main* ShownMain() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->IsShowPanel(EUIPanelType::Guild_Main)) return nullptr;
    return GuildManager::_uIPanel_Guild_Main();
}

void Redraw(std::initializer_list<RT> types) {
    // With the main window down this does nothing, so reply handlers need no test of their own.
    // The types are drawn in the order given.
    if (UIPanel_Guild_Main* main = ShownMain())
        for (RT type : types) main->Refresh(type);
}

// The main window reads its guild again, forced; `then` hears the answer.
void MainRefresh(std::function<void(bool)> then) {
    // `then` is handed to the window, so with the window down it is never called. What must happen
    // in either case belongs outside it, like the chat check in Guild_JoinRequest.
    if (UIPanel_Guild_Main* main = ShownMain())
        main->GuildManager_CoUpdateInform(main->pGuildInfo(), true, std::move(then));
}

void HideView(engine::SceneObject* view) {
    if (view) view->SetActive(false);
}

void HideApplicantView() {
    if (auto* view = GuildManager::_uICom_Guild_ShowApplyMember()) HideView(view->gameObject());
}

void HideManageView() {
    if (auto* view = GuildManager::_uICom_Guild_ManageMember()) HideView(view->gameObject());
}

void RefreshListItems() {
    if (auto* list = GuildManager::_uIPanel_Guild_List()) list->RefreshItems();
}

void ClearList() {
    // Without the panel the model's discover and request lists are emptied directly, so rows from
    // before the change do not linger.
    if (auto* list = GuildManager::_uIPanel_Guild_List())
        list->ClearList();
    else
        Model()._discoverGuildLists.clear(), Model()._joinRequestGuildLIsts.clear();
}

// The officers' view of the guild changed under them: read again, then redraw.
void PermissionRefresh(bool applicantView) {
    MainRefresh([applicantView](bool ok) {
        // A failed read leaves the screens as they were: the new rights are not known yet, so
        // there is nothing new to draw.
        if (!ok) return;
        Toast(TableManager::GetString(kTextPermissionChanged));
        if (applicantView) HideApplicantView();
        Redraw({RT::Inform, RT::InformText, RT::Member, RT::MainPanel});
    });
}

void MemberRefresh() {
    MainRefresh([](bool ok) {
        if (!ok) return;
        Toast(TableManager::GetString(kTextMembersChanged));
        HideManageView();
        Redraw({RT::Member, RT::SimpleInfo});
    });
}

// The player is no longer in the guild: the record again, then the screens close. With
// `whatever` they close also when the record cannot be had.
void MembershipCheck(bool chat, bool whatever, bool applicantView = false) {
    // Comes before the new record is asked for, because the reply can replace the guild id that
    // the list panel is given here.
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsShowPanel(EUIPanelType::Guild_List))
        if (auto* list = GuildManager::_uIPanel_Guild_List()) list->GetDetailCheck(Model().pPlayerGuildId());
    GuildManager::ForceRefreshGetPlayer([chat, whatever, applicantView](bool ok) {
        // `whatever` lets the closing go on after a failed read, as Guild_Leave wants; the other
        // callers then leave the windows up.
        if (!ok && !whatever) return;
        Toast(TableManager::GetString(kTextNoLongerInTheGuild));
        if (applicantView) HideApplicantView();
        Hide(EUIPanelType::Guild_Main);
        Hide(EUIPanelType::Guild_List);
        ClearList();
        if (chat) GuildManager::DirtyCheck_GuildChatting();
    });
}

bool& Initialized() {
    static engine::world::Resettable<bool> initialized("GuildManager");
    return initialized.Get();
}

int32_t& DirtyPlayerGuildId() {
    static int32_t id = 0;
    // The initializer of a static runs once, so the reset hook is registered on the first call and
    // not again, however many calls follow. The hook puts the id back to 0.
    static const bool registered = [] {
        engine::world::RegisterReset("guild.GuildManager", [] { id = 0; });
        return true;
    }();
    (void)registered;
    return id;
}

}  // namespace

void GuildManager::Initialize() {
    Initialized() = true;
    // Taken over from the model so that the first chat check does not take the current guild for a
    // change.
    DirtyPlayerGuildId() = GameData::Instance().pGuildData().pPlayerGuildId();
    auto setting = [](int32_t key) { return static_cast<int32_t>(_101_global_value::Value1(key)); };
    GuildMaxLv = setting(1011111);
    GuildMemberMax = setting(1011112);
    GuildMakePrice = setting(1011113);
    Guild_CrystalSwordExp = setting(1011117);
    Guild_LuckyCrystalSwordExp = setting(1011118);
    Guild_GodCrystalSwordExp = setting(1011119);
    Guild_AttendnaceExp = setting(1011120);
    Guild_OnedayLimitExp = setting(1011127);
}

void GuildManager::SomeThingWrong() {
    if (UIManager* ui = UIManager::Instance()) {
        if (ui->IsShowPanel(EUIPanelType::Guild_List)) {
            ui->HidePanel(EUIPanelType::Guild_List, true);
            if (auto* list = _uIPanel_Guild_List()) list->PIsGetRequestJoing(false);
        }
        Hide(EUIPanelType::Guild_Main);
    }
    // The windows go first, so that neither is up while the model is reset under it.
    GameData::Instance().pGuildData().SomeThingWrong();
}

UIPanel_Guild_List* GuildManager::_uIPanel_Guild_List() {
    return PanelAs<UIPanel_Guild_List>(EUIPanelType::Guild_List);
}
UIPanel_Guild_Main* GuildManager::_uIPanel_Guild_Main() {
    return PanelAs<UIPanel_Guild_Main>(EUIPanelType::Guild_Main);
}
UIPanel_Guild_MakeGuild* GuildManager::_uIPanel_Guild_MakeGuild() {
    return PanelAs<UIPanel_Guild_MakeGuild>(EUIPanelType::Guild_MakeGuild);
}
UIPanel_Guild_FindGuild* GuildManager::_uIPanel_Guild_FindGuild() {
    return PanelAs<UIPanel_Guild_FindGuild>(EUIPanelType::Guild_FindGuild);
}
UICom_Guild_ShowApplyMember* GuildManager::_uICom_Guild_ShowApplyMember() {
    // The sub-views are reached through the main window, so without that window the answer is
    // null, here and in the getters below.
    auto* main = _uIPanel_Guild_Main();
    return main ? main->pShowApplyMember() : nullptr;
}
UICom_Guild_ManageMember* GuildManager::_uICom_Guild_ManageMember() {
    auto* main = _uIPanel_Guild_Main();
    return main ? main->pManageMember() : nullptr;
}
UICom_Guild_ChestInform* GuildManager::_uICom_Guild_ChestInform() {
    auto* main = _uIPanel_Guild_Main();
    return main ? main->pChestInform() : nullptr;
}
UICom_Guild_AskLeave* GuildManager::uICom_Guild_AskLeave() {
    auto* main = _uIPanel_Guild_Main();
    return main ? main->pAskLeave() : nullptr;
}
UICom_Guild_Rename* GuildManager::uICom_Guild_Rename() {
    auto* main = _uIPanel_Guild_Main();
    return main ? main->pRename() : nullptr;
}

bool GuildManager::pIsInitialized() {
    return Initialized();
}

void GuildManager::ForceRefreshGetPlayer(std::function<void(bool)> callback) {
    // The count restarts at the asking, not at the answer, so opening the guild screen again
    // meanwhile does not send a second unforced request.
    GameData::Instance().pGuildData().RefreshGuildPlayerRefreshTime();
    WebClient* client = WebClient::Instance();
    // Without a client the callback is not called, so it must not hold work that has to happen.
    if (!client) return;
    client->Guild_GetPlayer([callback = std::move(callback)](bool ok) {
        if (callback) callback(ok);
    });
}

void GuildManager::ForceGuildRefresh() {
    ForceRefreshGetPlayer([](bool ok) {
        if (!ok) return;
        // The fresh record decides. With the main window up and a guild loaded, that window reads
        // again and redraws. With the window up and id 0 the player has no guild, so it closes. A
        // positive id whose guild is not loaded changes nothing here.
        const auto& own = Model().pPlayerGuild();
        UIPanel_Guild_Main* main = ShownMain();
        if (!main) {
            // The next opening reads it again.
            if (own) own->MakeForceRefresh_RefreshTimeChecker();
        } else if (own) {
            MainRefresh([](bool) { Redraw({RT::All}); });
        } else if (Model().pPlayerGuildId() == 0) {
            Hide(EUIPanelType::Guild_Main);
        }
    });
}

bool GuildManager::IsRewardCaculating() {
    const auto left = static_cast<float>(GameData::Instance().pRemainTimeOfToday());
    const auto f = static_cast<int64_t>(std::floor(left));
    // The fraction is dropped first: 609.9 seconds left count as 609 and are inside, 610 is
    // outside. At the other end 82740.5 counts as 82740 and is outside, 82741 is inside.
    return f < 610 || f > 82740;
}

void GuildManager::DirtyCheck_GuildChatting() {
    const int32_t id = GameData::Instance().pGuildData().pPlayerGuildId();
    // The id of the last check is kept, so the room changes once per change of guild. Going from
    // guild 5 to none (0) and later to guild 7 gives two changes.
    if (DirtyPlayerGuildId() == id) return;
    if (GuildChatClient* chat = GuildChatClient::Instance()) chat->ChangeRoom();
    DirtyPlayerGuildId() = id;
}

void GuildManager::SetByGuildID() {
    GuildData& guild = GameData::Instance().pGuildData();
    const int32_t id = guild.pPlayerGuildId();
    // A negative id is neither a guild nor the lack of one, so a box is shown and no window opens.
    if (id < 0) {
        RoadUI::ShowMessageBox(kNegativeGuildId);
        return;
    }
    // The record can bring an id before the guild object exists. The model has to provide one
    // first, because the main window is opened on pPlayerGuild() just below.
    if (id > 0 && !guild.pPlayerGuild()) guild.Set_PlayerGuildOnlyID();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (id > 0) {
        ui->ShowPanel(EUIPanelType::Guild_Main);
        if (auto* main = _uIPanel_Guild_Main()) main->InIt(guild.pPlayerGuild());
        return;
    }
    ui->ShowPanel(EUIPanelType::Guild_List);
    if (auto* list = _uIPanel_Guild_List()) list->InIt();
}

void GuildManager::Guild_Open(bool forcerefresh, bool DeActivePanels) {
    if (UIManager* ui = UIManager::Instance(); ui && DeActivePanels)
        for (auto type : {EUIPanelType::Guild_List, EUIPanelType::Guild_MakeGuild,
                          EUIPanelType::Guild_FindGuild, EUIPanelType::Guild_Main})
            ui->HidePanel(type, true);
    // GuildData starts this count at 300, so the first opening asks the server; later ones within
    // 300 seconds of a read use the model as it is.
    if (forcerefresh ||
        GameData::Instance().pGuildData().pGuildPlayerRefreshTime() >= GuildData::GUILD_PLAYER_REFRESH_TIME) {
        // A failed request has shown its box; the screens stay as they are.
        ForceRefreshGetPlayer([](bool ok) {
            if (!ok) return;
            SetByGuildID();
            DirtyCheck_GuildChatting();
        });
        return;
    }
    SetByGuildID();
}

int32_t GuildManager::pDirtyPlayerGuildID() {
    return DirtyPlayerGuildId();
}

void GuildManager::pDirtyPlayerGuildID(int32_t id) {
    DirtyPlayerGuildId() = id;
}

EGuildJoinType GuildManager::JoinTypeOf(bool isprivate, bool isautojoin) {
    // Private wins over auto join: with both flags set the result is Private. NeedPermission is
    // what remains when neither is set.
    return isprivate    ? EGuildJoinType::Private
           : isautojoin ? EGuildJoinType::Auto
                        : EGuildJoinType::NeedPermission;
}

void GuildManager::Guild_Create(bool _isprivate, bool _isautojoin, const std::string& _guildname) {
    // A local check that spares a request; a balance equal to the price passes.
    if (GameData::Instance().GetGem() < GuildMakePrice) {
        Toast(TableManager::GetString(kTextTooFewGems));
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->Guild_Create(JoinTypeOf(_isprivate, _isautojoin), _guildname, [](int32_t status) {
        if (status == 1) {
            Hide(EUIPanelType::Guild_List);
            Hide(EUIPanelType::Guild_MakeGuild);
            if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Guild_Main);
            if (auto* main = _uIPanel_Guild_Main()) main->InIt(Model().pPlayerGuild());
            DirtyCheck_GuildChatting();
        } else if (status == Code(8, 2)) {
            RoadUI::ShowMessageBox(TableManager::GetString(kTextAlreadyInAGuild));
            // The server knows of a guild that the client did not, so all guild windows close and
            // the right one opens on a forced read.
            Guild_Open(true, true);
        }
    });
}

void GuildManager::Guild_JoinRequest(const std::shared_ptr<GuildInfo>& _guildinfo) {
    WebClient* client = WebClient::Instance();
    if (!client || !_guildinfo) return;
    client->Guild_JoinReqeust(_guildinfo, [guild = _guildinfo](int32_t status) {
        // 1 means the player is in the guild now, 2 that the application was taken and is pending.
        // Only the first can change the player's guild id, so only it checks the chat room.
        if (status == 1) {
            Toast(TableManager::GetString(kTextJoined));
            MainRefresh([](bool ok) {
                if (!ok) return;
                RefreshListItems();
                Hide(EUIPanelType::Guild_List);
                Redraw({RT::All});
                if (UIPanel_Guild_Main* main = ShownMain()) main->StartCoLeaveCoolDown();
            });
            // Outside the callback, because the chat room has to follow even when the main window
            // is down or its read fails.
            DirtyCheck_GuildChatting();
        } else if (status == 2) {
            Toast(TableManager::GetString(kTextApplied));
            Redraw({RT::Button});
            if (UIPanel_Guild_Main* main = ShownMain()) main->StartCoApplyCoolDown();
            RefreshListItems();
        } else if (status == Code(9, 1)) {
            Toast(TableManager::GetString(kTextCannotApplyYet));
        } else if (status == Code(9, 2)) {
            Toast(TableManager::GetString(kTextInAGuild));
            // The guild on show is read again for its members; when that fails the window closes
            // rather than keep showing old ones.
            MainRefresh([](bool ok) {
                if (ok)
                    Redraw({RT::Member});
                else
                    Hide(EUIPanelType::Guild_Main);
            });
        } else if (status == Code(9, 3)) {
            // Applied already: the server says so, the model catches up quietly.
            Model().Func_JoinRequestGuild(guild);
            Redraw({RT::Button});
        } else if (status == Code(9, 4)) {
            Toast(TableManager::GetString(kTextGuildGone));
            Guild_Open(true, true);
        }
    });
}

void GuildManager::Guild_JoinRequestCancel(const std::shared_ptr<GuildInfo>& _guildinfo) {
    WebClient* client = WebClient::Instance();
    if (!client || !_guildinfo) return;
    client->Guild_JoinReqeustCancel(_guildinfo, [guild = _guildinfo](int32_t status) {
        if (status == 1) {
            Toast(TableManager::GetString(kTextApplicationCancelled));
            Redraw({RT::Button});
            if (UIPanel_Guild_Main* main = ShownMain()) main->StartCoApplyCoolDown();
            RefreshListItems();
        } else if (status == Code(10, 1)) {
            // The refusal alone does not say what became of the application, so the player record
            // is read again. A positive id means the player is in a guild, and that guild opens;
            // otherwise the application is dropped from the model.
            ForceRefreshGetPlayer([guild](bool ok) {
                if (!ok) {
                    Hide(EUIPanelType::Guild_Main);
                    return;
                }
                DirtyCheck_GuildChatting();
                if (Model().pPlayerGuildId() > 0) {
                    Toast(TableManager::GetString(kTextGuildGone));
                    SetByGuildID();
                } else {
                    Toast(TableManager::GetString(kTextApplicationCancelled));
                    Model().Func_CancelJoinRequestGuild(guild);
                    Redraw({RT::Button});
                }
            });
        }
    });
}

void GuildManager::Guild_Leave() {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->Guild_Leave([](int32_t status) {
        if (status == 1) {
            Hide(EUIPanelType::Guild_Main);
            Hide(EUIPanelType::Guild_List);
            ClearList();
            DirtyCheck_GuildChatting();
        } else if (status == Code(15, 1)) {
            // The player may be out already, so the windows close even if the record cannot be
            // read.
            MembershipCheck(true, true);
        }
    });
}

void GuildManager::Guild_Attendance() {
    // The time left runs down in GuildData::Tick_Slow and must have passed 0; exactly 0 still
    // counts as too early.
    if (Model().pRemainAttendanceTime() >= 0) {
        Toast(TableManager::GetString(kTextAttendLater));
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->Guild_Attend([](int32_t status) {
        if (status == 1) {
            Toast(TableManager::GetString(kTextAttended, Guild_AttendnaceExp));
            Redraw({RT::MainPanel, RT::Inform, RT::Button});
        } else if (status == Code(20, 2))
            MembershipCheck(true, false);
    });
}

engine::Routine GuildManager::CoUpdateInformation(std::shared_ptr<GuildInfo> _guildinfo, bool ForceRefresh,
                                                  std::function<void(bool)> callback) {
    // The references stay valid across the waits, because a coroutine keeps its by-value
    // parameters in its own frame. Turning those parameters into references would break this.
    auto report = [&callback](bool ok) {
        if (callback) callback(ok);
    };
    if (!_guildinfo || (!ForceRefresh && !_guildinfo->HaveToRefresh())) {
        // A guild that is still fresh counts as success without a request; a null one counts as
        // failure.
        report(_guildinfo != nullptr);
        co_return;
    }
    // Stamped before asking, so a failed refresh is not repeated within 300 s unforced.
    _guildinfo->Refresh_RefreshTimeChecker();
    WebClient* client = WebClient::Instance();
    if (!client) {
        report(false);
        co_return;
    }
    using Send = std::function<void(WebClient::GuildRead)>;
    // Queued as functions, not sent here: the loop below sends each one after the one before has
    // answered, so the first failure stops the rest.
    std::vector<Send> reads = {
        [&](WebClient::GuildRead done) { client->Guild_GetDetail(_guildinfo, std::move(done)); },
        [&](WebClient::GuildRead done) { client->Guild_GetMember(_guildinfo, std::move(done)); }};
    // A guild seen from outside loads detail and members only.
    if (_guildinfo->GetIfJoined()) {
        reads.push_back(
            [&](WebClient::GuildRead done) { client->Guild_GetLog(_guildinfo, std::move(done)); });
        reads.push_back(
            [&](WebClient::GuildRead done) { client->Guild_GetSimple(_guildinfo, std::move(done)); });
        reads.push_back(
            [&](WebClient::GuildRead done) { client->Guild_GetRanking(_guildinfo->_id, std::move(done)); });
        reads.push_back(
            [&](WebClient::GuildRead done) { client->Guild_GetRequestJoin(_guildinfo, std::move(done)); });
    }
    for (const Send& read : reads) {
        // Held by shared pointer, because an answer can come after the routine has ended and must
        // still have somewhere to write. The optional tells "no answer yet" from an answer of
        // false.
        auto got = std::make_shared<std::optional<bool>>();
        read([got](bool ok) { *got = ok; });
        while (!got->has_value()) co_await engine::NextFrame();
        if (!**got) {
            report(false);
            co_return;
        }
    }
    report(true);
}

namespace {

void DeleteSlot(const std::shared_ptr<ApplyMemberInfo>& info) {
    if (auto* view = GuildManager::_uICom_Guild_ShowApplyMember()) view->DeleteMemberSlot(info);
}

// The applicant can no longer join: out of the model and out of the applicant view.
void ApplicantGone(const std::shared_ptr<ApplyMemberInfo>& info, bool quietly) {
    if (!quietly) Toast(TableManager::GetString(kTextApplicantGone));
    // A vanished applicant leaves the model the same way as a denied one. The slot in the view is
    // a separate step, done when that view exists.
    Model().Func_JoinRequestDenied(info);
    DeleteSlot(info);
}

bool Among(int32_t status, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), status) != codes.end();
}

void Send(const std::function<void(WebClient&, WebClient::GuildAction)>& send, WebClient::GuildAction react) {
    // Without a client the action is dropped and `react` is not called, so nothing on screen
    // changes.
    if (WebClient* client = WebClient::Instance()) send(*client, std::move(react));
}

// The member management view's successes: the view closes, the members are drawn again.
void Managed(std::initializer_list<RT> redraw) {
    HideManageView();
    Redraw(redraw);
}

}  // namespace

void GuildManager::Guild_JoinRequestMember_Accept(const std::shared_ptr<ApplyMemberInfo>& _info) {
    if (!_info) return;
    // _info is captured by value, so the shared pointer keeps the applicant alive until the
    // answer, even if the list is read again meanwhile.
    Send([_info](WebClient& c,
                 WebClient::GuildAction done) { c.Guild_JoinReqeustMember_Accept(_info, std::move(done)); },
         [_info](int32_t status) {
             if (status == 1) {
                 DeleteSlot(_info);
                 Redraw({RT::MainPanel});
             } else if (Among(status, {Code(11, 1), Code(11, 7)})) {
                 // Reasons 1 and 7 are handled as the player being out of the guild; the chat room
                 // is checked and the applicant view closes too.
                 MembershipCheck(true, false, true);
             } else if (Among(status, {Code(11, 4), Code(11, 5), Code(11, 6)})) {
                 ApplicantGone(_info, false);
             } else if (status == Code(11, 3)) {
                 // The guild is read first and the message follows, so the member list drawn with
                 // it is the one that left no room.
                 MainRefresh([](bool ok) {
                     if (!ok) return;
                     Toast(TableManager::GetString(kTextGuildFull));
                     HideApplicantView();
                     Redraw({RT::Member});
                 });
             } else if (status == Code(11, 2)) {
                 PermissionRefresh(true);
             }
         });
}

void GuildManager::Guild_JoinRequestMember_Deny(const std::shared_ptr<ApplyMemberInfo>& _info) {
    if (!_info) return;
    Send([_info](WebClient& c,
                 WebClient::GuildAction done) { c.Guild_JoinReqeustMember_Deny(_info, std::move(done)); },
         [_info](int32_t status) {
             if (status == 1) {
                 DeleteSlot(_info);
                 Redraw({RT::MainPanel});
             } else if (Among(status, {Code(23, 1), Code(23, 7)})) {
                 MembershipCheck(true, false, true);
             } else if (Among(status, {Code(23, 4), Code(23, 5)})) {
                 // Quietly: the applicant was to go anyway, so the entry disappears without the
                 // toast that Guild_JoinRequestMember_Accept shows.
                 ApplicantGone(_info, true);
             } else if (status == Code(23, 2)) {
                 PermissionRefresh(true);
             }
         });
}

void GuildManager::Guild_KickMember(const std::shared_ptr<GuildMemberInfo>& _info) {
    if (!_info) return;
    Send([_info](WebClient& c, WebClient::GuildAction done) { c.Guild_KickMember(_info, std::move(done)); },
         [](int32_t status) {
             // Each refusal is answered by what is out of date: reason 5 the player's rights, 3
             // the member list, 2 the membership itself.
             if (status == 1)
                 Managed({RT::Member, RT::SimpleInfo});
             else if (status == Code(16, 5))
                 PermissionRefresh(true);
             else if (status == Code(16, 3))
                 MemberRefresh();
             else if (status == Code(16, 2))
                 MembershipCheck(false, false);
         });
}

void GuildManager::Guild_HireSubmaster(const std::shared_ptr<GuildMemberInfo>& _info) {
    if (!_info) return;
    Send([_info](WebClient& c,
                 WebClient::GuildAction done) { c.Guild_ChangeSubMaster(_info, std::move(done)); },
         [](int32_t status) {
             if (status == 1)
                 Managed({RT::Member, RT::SimpleInfo});
             else if (status == Code(21, 4))
                 MemberRefresh();
         });
}

void GuildManager::Guild_FireSubmaster(const std::shared_ptr<GuildMemberInfo>&) {
    // The request names no member, which is why there is no null test here.
    Send([](WebClient& c, WebClient::GuildAction done) { c.Guild_FireSubMaster(std::move(done)); },
         [](int32_t status) {
             if (status == 1)
                 Managed({RT::Member, RT::SimpleInfo});
             else if (status == Code(24, 4))
                 MemberRefresh();
         });
}

void GuildManager::Guild_ChangeMaster(const std::shared_ptr<GuildMemberInfo>& _info) {
    if (!_info) return;
    Send([_info](WebClient& c, WebClient::GuildAction done) { c.Guild_ChangeMaster(_info, std::move(done)); },
         [](int32_t status) {
             if (status == 1)
                 Managed({RT::Member, RT::MainPanel, RT::SimpleInfo});
             else if (Among(status, {Code(25, 4), Code(25, 5)}))
                 MemberRefresh();
         });
}

void GuildManager::Guild_ChangeJoinType(bool isprivate, bool isautojoin) {
    const EGuildJoinType type = JoinTypeOf(isprivate, isautojoin);
    Send([type](WebClient& c, WebClient::GuildAction done) { c.Guild_ChangeJoinType(type, std::move(done)); },
         [](int32_t status) {
             if (status == 1)
                 Redraw({RT::Inform});
             else if (status == Code(17, 4))
                 PermissionRefresh(false);
             else if (Among(status, {Code(17, 2), Code(17, 3)}))
                 MembershipCheck(false, false);
         });
}

namespace {

// The introduction and the notice answer alike, each with its request's number.
WebClient::GuildAction TextReaction(int32_t request) {
    // The number is captured by value, since this function returns before the answer comes. For
    // request 18 a refusal with reason 3 is -123018003.
    return [request](int32_t status) {
        if (status == 1)
            Redraw({RT::InformText});
        else if (status == Code(request, 3))
            PermissionRefresh(true);
        else if (Among(status, {Code(request, 1), Code(request, 2)}))
            MembershipCheck(false, false);
    };
}

}  // namespace

void GuildManager::Guild_ChangeIntroduce(const std::string& strIntroduce) {
    Send(
        [strIntroduce](WebClient& c, WebClient::GuildAction done) {
            c.Guild_ChangeIntroduce(strIntroduce, std::move(done));
        },
        TextReaction(18));
}

void GuildManager::Guild_ChangeNotice(const std::string& strNotice) {
    // The number given to TextReaction must belong to the request sent, 19 here and 18 for the
    // introduction; swapped, the refusals would match no branch.
    Send([strNotice](WebClient& c,
                     WebClient::GuildAction done) { c.Guild_ChangeNotice(strNotice, std::move(done)); },
         TextReaction(19));
}
