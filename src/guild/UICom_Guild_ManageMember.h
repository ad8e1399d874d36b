/*
 * Gives each guild popup and list row an engine component, tied to its layout by a template path.
 * The popups and the applicant slot are handed their data or callbacks through InIt and keep them
 * in public fields, so button handlers that run later can work from the same shared records. Lists
 * are held as vectors of Ref to row components, next to the RectTransform the rows belong under.
 * Rows report back to their popup through stored callbacks rather than through a pointer to it.
 */
#pragma once
// The main guild window's popups: member management by role, the applicants with their
// remaining times, the guild chest of this level and the next, the leave question and the
// rename popup (which has no behaviour).
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "guild/GuildInfo.h"
#include "tables/Table_Enums.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Guild_ManageMember : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_ManageMember";
    void InIt(std::shared_ptr<GuildInfo> guild, std::shared_ptr<GuildMemberInfo> member);
    void OnBtn_Retreat();
    void OnBtn_AppointSubmaster();
    void OnBtn_DismissSubmaster();
    void OnBtn_AppointMaster();
    void Hide();
    // Static, so a tier can be worked out from a level without a popup instance.
    static int32_t GetStageTier(int32_t level);

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textName, _textJob, _textErrorMessage;
    engine::Ref<engine::SceneObject> _gbjRetreatBtn, _gbjAppointSubmasterBtn, _gbjDismissSubmasterBtn,
        _gbjAppointMasterBtn;
    // Shared ownership keeps both records readable while the popup holds them, even if the member
    // has meanwhile left the guild's own list.
    std::shared_ptr<GuildInfo> _guildinfo;
    std::shared_ptr<GuildMemberInfo> _guildMemberInfo;

protected:
    void Awake() override;
};

// The slot decides nothing about an applicant itself: its two callbacks have the same signature as
// OnBtnApply and OnBtnDenied of the list popup, which can therefore be plugged in.
class UICom_Guild_ShowApplyMember_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Apply_Slot";
    using Action = std::function<void(std::shared_ptr<ApplyMemberInfo>)>;

    // Both callbacks have the same type and the denying one comes first, so swapped arguments
    // would still compile.
    void InIt(std::shared_ptr<ApplyMemberInfo> applicant, Action onDenied, Action onAccept);
    // Separate from InIt so that a running countdown can be redrawn without binding the applicant
    // again.
    void RefreshTime();
    void OnBtnAccept();
    void OnBtnDenied();
    static int32_t GetStageTier(int32_t level);

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _texName, _texExp, _texLeftTime;
    std::shared_ptr<ApplyMemberInfo> _applymemberinfo;
    Action _onBtnDenied, _onBtnAccept;

protected:
    void Awake() override;
};

class UICom_Guild_ShowApplyMember : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_ShowApplyMember";
    static constexpr float kSlotHeight = 100;

    void InIt(std::shared_ptr<GuildInfo> guild);
    void Refresh();
    void OnBtnApply(std::shared_ptr<ApplyMemberInfo> applicant);
    void OnBtnDenied(std::shared_ptr<ApplyMemberInfo> applicant);
    void DeleteMemberSlot(const std::shared_ptr<ApplyMemberInfo>& applicant);
    void Hide();
    // The pointers are non-owning: holding one does not keep its slot alive.
    std::vector<UICom_Guild_ShowApplyMember_Slot*> ShownSlots() const;

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rtSlotParent;
    engine::Ref<engine::SceneObject> _gbjIsEmptyTex, _gbjApplyTex;
    std::vector<engine::Ref<UICom_Guild_ShowApplyMember_Slot>> _memberSlots;
    std::shared_ptr<GuildInfo> _guildinfo;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A routine can suspend between updates; it has to be started through the component, as
    // UIPanel_Chat does with StartRoutine.
    engine::Routine CoLeftTime();
    void Layout();
};

class UICom_Guild_ChestInform_RewardItem : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Chest_Reward";

    // dailyCount may be left out for a reward that has no daily amount; it is then 0.
    void InIt(Table_Enums::EItemType type, int32_t count, bool now, int32_t dailyCount = 0);

    engine::Ref<engine::SceneObject> _gbjNow_bg, _gbjNext_bg, _gbjImgAbilityBack, _gbjDaily, _gbjNotSkin,
        _gbjIsSkin;
    engine::Ref<engine::Image> _imgReward, _imgAbilityBack;
    engine::Ref<engine::Text> _textCount, _textDaily;
    engine::Ref<engine::RectTransform> _rtSkinParent;
    engine::Ref<engine::SceneObject> _gbjSkin;
    Table_Enums::EItemType _type = Table_Enums::EItemType::None;

protected:
    void Awake() override;
};

// Has no InIt, so whoever fills the member list sets memberinfo and the texts from outside.
class UICom_Guild_ChestInform_MemberItem : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Chest_Member";

    engine::Ref<engine::Text> _textLevel, _textName, _textExp;
    std::shared_ptr<GuildMemberInfo> memberinfo;

protected:
    void Awake() override;
};

class UICom_Guild_ChestInform : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_ChestInform";
    struct GuildChestReward {
        Table_Enums::EItemType _itemtype = Table_Enums::EItemType::None;
        int32_t _Count = 0;
    };

    void InIt(std::shared_ptr<GuildInfo> guild);
    void Refresh();
    // Takes the level as an argument, so the same call serves the current level and the one after
    // it.
    static std::vector<GuildChestReward> GetGuildChestReward(int32_t level);
    void OnBtnNextLevelReward();
    void Hide();
    // Both reward lists share the single _rewardItems vector, so next tells which of the two is
    // wanted.
    std::vector<UICom_Guild_ChestInform_RewardItem*> ShownRewards(bool next) const;
    std::vector<UICom_Guild_ChestInform_MemberItem*> ShownMembers() const;

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::Text> _textLvNow, _textLvNext;
    engine::Ref<engine::SceneObject> _gbjNextLevelRewardBtn, _gbjNextLevelRewardPanel;
    engine::Ref<engine::RectTransform> _rtRewardItemParent, _rtNextLevelRewardItemParent, _rtMemberItemParent;
    std::vector<engine::Ref<UICom_Guild_ChestInform_RewardItem>> _rewardItems;
    std::vector<engine::Ref<UICom_Guild_ChestInform_MemberItem>> _memberItems;
    std::shared_ptr<GuildInfo> _GuildInfo;

protected:
    void Awake() override;

private:
    UICom_Guild_ChestInform_RewardItem* TakeReward(engine::RectTransform* list);
    static void Lay(engine::RectTransform* list, float step, bool across);
};

class UICom_Guild_AskLeave : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_AskLeave";
    void InIt(std::function<void()> action);
    void OnBtnConform();
    void OnBtnCancel();

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::Text> _textDesc;
    // Empty until an action is set; calling an empty std::function throws, so test it first.
    // Objects the action captures by reference or raw pointer must outlive it.
    std::function<void()> _onBtn;

protected:
    void Awake() override;
};

// Renaming has no behaviour on the client; its button stays hidden.
class UICom_Guild_Rename : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Rename";
};
