#pragma once
// The guild controller: the guild settings of the global value table, opening the guild
// screens and resetting the model when it finds itself inconsistent. It checks no role:
// the server decides who may do what.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "guild/GuildInfo.h"

class UIPanel_Guild_List;
class UIPanel_Guild_Main;
class UIPanel_Guild_MakeGuild;
class UIPanel_Guild_FindGuild;
class UICom_Guild_ShowApplyMember;
class UICom_Guild_ManageMember;
class UICom_Guild_ChestInform;
class UICom_Guild_AskLeave;
class UICom_Guild_Rename;

class GuildManager {
public:
    // The part of the main guild window a redraw covers.
    enum class RefreshType : int32_t {
        All = 0,
        MainPanel = 1,
        SimpleInfo = 2,
        Detail = 3,
        Button = 4,
        InformText = 5,
        Inform = 6,
        Log = 7,
        Member = 8,
        Ranking = 9,
        Contents = 10,
    };

    GuildManager() = delete;
    // The guild windows by their panel types; null when the registered panel is of another class.
    static UIPanel_Guild_List* _uIPanel_Guild_List();
    static UIPanel_Guild_Main* _uIPanel_Guild_Main();
    static UIPanel_Guild_MakeGuild* _uIPanel_Guild_MakeGuild();
    static UIPanel_Guild_FindGuild* _uIPanel_Guild_FindGuild();
    // The main window's popups, null without the window.
    static UICom_Guild_ShowApplyMember* _uICom_Guild_ShowApplyMember();
    static UICom_Guild_ManageMember* _uICom_Guild_ManageMember();
    static UICom_Guild_ChestInform* _uICom_Guild_ChestInform();
    static UICom_Guild_AskLeave* uICom_Guild_AskLeave();
    static UICom_Guild_Rename* uICom_Guild_Rename();
    // Once at game initialization: the guild chat's guild id and the eight settings.
    static void Initialize();
    // The model found the player's guild missing where it needs it: closes the guild
    // list and main windows and resets the model.
    static void SomeThingWrong();
    static bool pIsInitialized();

    // Opens the guild screens; DeActivePanels first hides those that are open. The player's
    // guild record is asked again first when its timer has run 300 s or when forced, and
    // the screens open only once it came; otherwise they open from the stored guild id.
    static void Guild_Open(bool forcerefresh, bool DeActivePanels);
    // The window that fits the guild id: the guild's own with one (a record knowing only
    // its id when none is loaded), the list without; a negative id only says so.
    static void SetByGuildID();
    // Restarts the record timer and asks the player's guild record.
    static void ForceRefreshGetPlayer(std::function<void(bool ok)> callback);

    // Once a server day, after the reward calculation: the record again, and the player's
    // guild marked to be read again when its window next opens.
    static void ForceGuildRefresh();
    // The server is working out the day's guild rewards: the day's floor of seconds left is
    // below 610 or above 82740.
    static bool IsRewardCaculating();
    // The guild chat follows the player's guild: a changed id is taken as the room's. The
    // room change itself is the chat client's.
    static void DirtyCheck_GuildChatting();

    // The information refresh of one guild, run by the window showing it: nothing when its
    // stamp is 300 s old or less and not forced; else stamped first, then detail and members,
    // and for the player's own guild also log, summary, ranking and applicants, each after
    // the last reply; the first false ends it with false.
    static engine::Routine CoUpdateInformation(std::shared_ptr<GuildInfo> _guildinfo, bool ForceRefresh,
                                               std::function<void(bool ok)> callback);

    // The join type of the two switches: Private, else Auto, else NeedPermission.
    static EGuildJoinType JoinTypeOf(bool isprivate, bool isautojoin);

    // The player's actions and the controller's answer to each reply. The guild list and
    // main windows' own steps of those answers belong to those windows.
    // Too few gems: toast 99101463 and nothing sent. The name comes checked by its window.
    static void Guild_Create(bool _isprivate, bool _isautojoin, const std::string& _guildname);
    static void Guild_JoinRequest(const std::shared_ptr<GuildInfo>& _guildinfo);
    static void Guild_JoinRequestCancel(const std::shared_ptr<GuildInfo>& _guildinfo);
    static void Guild_Leave();
    // Still waiting (the wait 0 or more): toast 99103747 and nothing sent.
    static void Guild_Attendance();
    // The officers' and the master's actions. Their answers here are the lost membership
    // and the applicant gone; the refreshes of permissions and members run in the main window.
    static void Guild_JoinRequestMember_Accept(const std::shared_ptr<ApplyMemberInfo>& _info);
    static void Guild_JoinRequestMember_Deny(const std::shared_ptr<ApplyMemberInfo>& _info);
    static void Guild_KickMember(const std::shared_ptr<GuildMemberInfo>& _info);
    static void Guild_HireSubmaster(const std::shared_ptr<GuildMemberInfo>& _info);
    // The member is not sent: a guild has one sub-master.
    static void Guild_FireSubmaster(const std::shared_ptr<GuildMemberInfo>& _info);
    static void Guild_ChangeMaster(const std::shared_ptr<GuildMemberInfo>& _info);
    static void Guild_ChangeJoinType(bool isprivate, bool isautojoin);
    static void Guild_ChangeIntroduce(const std::string& strIntroduce);
    static void Guild_ChangeNotice(const std::string& strNotice);

    // The guild id the guild chat room was last set for; a new value tells the chat
    // client that the player's guild changed.
    static int32_t pDirtyPlayerGuildID();
    // Settings, each the first value of its global value row (read by Initialize).
    static inline int32_t GuildMaxLv = 0;      // 1011111
    static inline int32_t GuildMemberMax = 0;  // 1011112
    static inline int32_t GuildMakePrice = 0;  // 1011113, gems
    // Guild points per ego merge of normal index 9, 10, 11 (1011117-1011119).
    static inline int32_t Guild_CrystalSwordExp = 0;
    static inline int32_t Guild_LuckyCrystalSwordExp = 0;
    static inline int32_t Guild_GodCrystalSwordExp = 0;
    static inline int32_t Guild_AttendnaceExp = 0;   // 1011120
    static inline int32_t Guild_OnedayLimitExp = 0;  // 1011127, merge points a server day
    static void pDirtyPlayerGuildID(int32_t id);
};
