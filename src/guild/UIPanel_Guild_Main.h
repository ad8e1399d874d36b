/*
 * Declares the window as a set of references into its object tree plus a small state: the guild
 * shown, the open tab and the two cool-down counts. Callers show the window, hand it a guild
 * through InIt, and later call Refresh with the type of what has changed. The GetIf methods derive
 * the player's relation from the stored guild, and the accessors lend out the popups without
 * giving up ownership.
 */
#pragma once
// The main guild window: one guild, the player's own or one opened from the list, with its
// header, the buttons of the player's relation and role with their cool-downs, the
// introduction, four tabs and five popups. The controller redraws it after every reply.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "guild/GuildManager.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class RectTransform;
class Text;
}  // namespace engine

// Names are enough here, because the header handles these types through pointers and references;
// code that uses their members includes their headers.
class GuildData;
class GuildInfo;
class UICom_Guild_Main_Item;
class UICom_Guild_ShowApplyMember;
class UICom_Guild_ChestInform;
class UICom_Guild_ManageMember;
class UICom_Guild_AskLeave;
class UICom_Guild_Rename;

class UIPanel_Guild_Main : public UIPanel_Base {
public:
    // The values from 0 to 3 are indexes into the tab arrays. None marks that no tab has been
    // opened since InIt.
    enum class TabType : int32_t { None = -1, Inform = 0, Member = 1, Ranking = 2, Contents = 3 };
    // Seconds, used for both the apply and the leave countdown.
    static constexpr int32_t kCoolDown = 5;

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    // Call it after Show: the refresh it depends on does not run on an inactive window.
    void InIt(std::shared_ptr<GuildInfo> guild);
    void Refresh(GuildManager::RefreshType type);
    // The information refresh of the window's own guild, run as its routine.
    void GuildManager_CoUpdateInform(const std::shared_ptr<GuildInfo>& guild, bool force,
                                     std::function<void(bool)> callback);
    // Starts the countdown anew at kCoolDown, even when one is already running.
    void StartCoApplyCoolDown();
    void StartCoLeaveCoolDown();
    void OnBtnTab(TabType tab);
    void OnBtn_Inform() { OnBtnTab(TabType::Inform); }
    void OnBtn_Member() { OnBtnTab(TabType::Member); }
    void OnBtn_Ranking() { OnBtnTab(TabType::Ranking); }
    void OnBtn_Contents() { OnBtnTab(TabType::Contents); }
    void OnBtnAutoJoin();
    void OnBtnApply();
    void OnBtnCancelApply();
    void OnBtnLeave();
    void OnBtnAttendance();
    void OnBtnAttendance_CoolTime();
    void OnBtnShowApplyMember();
    void OnBtnGuildChat();
    void OnBtnClose();

    // All four depend on the guild held now and may change after any reply, so ask again and do
    // not keep the answer.
    bool GetIfJoined() const;
    bool GetIfApply() const;
    bool GetIfMaster() const;
    bool GetIfSubMaster() const;

    // This and the next four return null if the popup's template gave no object.
    UICom_Guild_ShowApplyMember* pShowApplyMember() const { return _ShowApplyMember.Get(); }
    UICom_Guild_ChestInform* pChestInform() const { return _ChestInform.Get(); }
    UICom_Guild_ManageMember* pManageMember() const { return _ManageMember.Get(); }
    UICom_Guild_AskLeave* pAskLeave() const { return _AskLeave.Get(); }
    UICom_Guild_Rename* pRename() const { return _Rename.Get(); }
    // Empty until InIt has been called.
    const std::shared_ptr<GuildInfo>& pGuildInfo() const { return _guildinfo; }
    // Changes when the refresh behind a tab click succeeds, so right after the click it still
    // names the old tab.
    TabType pNowTabType() const { return _nowTabType; }
    UICom_Guild_Main_Item* Tab(TabType tab) const;

    engine::Ref<engine::CanvasGroup> _canvasGroupAlphaHelper;
    engine::Ref<engine::Image> _imgAmblum;
    engine::Ref<engine::Text> _textGuildName, _textGuildMaster, _textGuildMemberNumber, _textGuildLv;
    engine::Ref<engine::Slider> _sliderFillGuildExp;
    engine::Ref<engine::Text> _textGuildExp;
    engine::Ref<engine::SceneObject> _gbjGuildExp, _gbjCaculateRewardTex;
    // Indexed by TabType. For each tab exactly one of the two faces is on once a tab has opened:
    // the highlighted one for the open tab, the clickable one for the rest.
    std::array<engine::Ref<engine::SceneObject>, 4> _gbjTabBtns_Active, _gbjTabBtns_Deactived;
    engine::Ref<engine::SceneObject> _gbjAutoJoinBtn, _gbjApplyBtn, _gbjCancelApplyBtn, _gbjApplyBtn_Deactive;
    engine::Ref<engine::Text> _textApplyDelay;
    engine::Ref<engine::SceneObject> _gbjLeaveBtn, _gbjLeaveBtn_Deactive;
    engine::Ref<engine::Text> _textLeaveDelay;
    engine::Ref<engine::SceneObject> _gbjAttendanceParent, _gbjAttendanceBtn, _gbjAttendanceCoolTimeBtn;
    engine::Ref<engine::SceneObject> _gbjShowApplymemberBtn, _gbjShowApplyMemberNew, _gbjGuildRenameBtn;
    engine::Ref<UICom_Guild_ShowApplyMember> _ShowApplyMember;
    engine::Ref<UICom_Guild_ChestInform> _ChestInform;
    engine::Ref<UICom_Guild_ManageMember> _ManageMember;
    engine::Ref<UICom_Guild_AskLeave> _AskLeave;
    engine::Ref<UICom_Guild_Rename> _Rename;
    engine::Ref<engine::Text> _TextQuestionMarkPopUp;
    // The objects that are switched on and off; the references above point to the components on
    // the first five.
    engine::Ref<engine::SceneObject> _gbjShowApplyMember, _gbjChestInform, _gbjManageMember, _gbjRenameGuild,
        _gbjAskLeave, _gbjQuestionMarkPopUp;
    engine::Ref<UICom_Guild_Main_Item> _IntroduceItem;
    // Indexed by TabType; an entry can be empty.
    std::array<engine::Ref<UICom_Guild_Main_Item>, 4> _tabitems;
    TabType _nowTabType = TabType::None;
    // Borrowed from GameData and set in Awake.
    GuildData* _guildData = nullptr;
    std::shared_ptr<GuildInfo> _guildinfo;
    int32_t _ApplyCoolDownCount = 0;
    int32_t _LeaveCoolDownCount = 0;

protected:
    void Awake() override;

private:
    engine::Routine CoApplyCoolDown();
    engine::Routine CoLeaveCoolDown();
    engine::Routine CoAttendanceTimer();
    engine::Routine CoExpTimer();
    // Drops the callback without a call when the window is inactive.
    void RunInform(bool force, std::function<void(bool)> callback);
    // The shown tab's own parts, then the header.
    void RedrawTab(TabType tab);
    void DrawHeader();
    void DrawMemberCount();
    void DrawLevel();
    void DrawButtons();
    void DrawExpBar();
};
