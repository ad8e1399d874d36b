#pragma once
// The main guild window's member tab (members in role and level order, the manage button by
// role, last logins on game time) and ranking tab (tied ranks, percentages, the own row).
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "guild/GuildInfo.h"
#include "guild/UICom_Guild_Main_Item.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Guild_ManageMember;

// The tier icon of a player's level against the global values 101657..101661, each / 10.
int32_t GuildTierOf(int32_t level);

class UICom_Guild_Main_Member_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Member_Slot";

    void InIt(std::shared_ptr<GuildMemberInfo> member, bool isMaster, bool isSubMaster, bool mayManage,
              std::function<void(std::shared_ptr<GuildMemberInfo>)> onManage);
    void RefreshTime();
    void OnBtnManage();
    static int32_t GetStageTier(int32_t level) { return GuildTierOf(level); }

    engine::Color _clrMaster{1, 0.85f, 0.3f, 1};
    engine::Ref<engine::Image> _imgJob;
    engine::Ref<engine::Text> _textJob, _textUserLv, _textUserName, _textExp, _textrecentaccess;
    engine::Ref<engine::SceneObject> _gbjManageBtn;
    std::shared_ptr<GuildMemberInfo> _memberinfo;
    std::function<void(std::shared_ptr<GuildMemberInfo>)> _onBtnManage;
    bool _isMaster = false, _isSubMaster = false;

protected:
    void Awake() override;
};

class UICom_Guild_Main_Member : public UICom_Guild_Main_Item {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Main_Member";
    static constexpr float kSlotHeight = 96;

    void Refresh(GuildManager::RefreshType type) override;
    void OnBtnManage(std::shared_ptr<GuildMemberInfo> member);
    void RefreshTime();
    // The slots shown, top first.
    std::vector<UICom_Guild_Main_Member_Slot*> ShownSlots() const;

    engine::Ref<engine::RectTransform> _rtMemberParent;
    std::vector<engine::Ref<UICom_Guild_Main_Member_Slot>> _slots;
    engine::Ref<UICom_Guild_ManageMember> _ManageMember;

protected:
    void Awake() override;

private:
    engine::Routine CoLoginTimer();
};

class UICom_Guild_Main_Ranking_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Ranking_Slot";

    void InIt(const GuildRankingInfo& row, int32_t lastRanking);
    // The share of the ranked guilds at or above the rank, in single precision, to 2 decimals.
    static float Percent(int32_t rank, int32_t lastRanking);

    engine::Ref<engine::Image> _imgAmblum;
    engine::Ref<engine::Text> _textRanking, _textPercent, _textLv, _textName, _textMemberNum, _textExp;

protected:
    void Awake() override;
};

class UICom_Guild_Main_Ranking : public UICom_Guild_Main_Item {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Main_Ranking";
    static constexpr float kSlotHeight = 90;

    void Refresh(GuildManager::RefreshType type) override;
    std::vector<UICom_Guild_Main_Ranking_Slot*> ShownSlots() const;

    engine::Ref<engine::RectTransform> _slotParent;
    engine::Ref<UICom_Guild_Main_Ranking_Slot> _slot_My;
    std::vector<engine::Ref<UICom_Guild_Main_Ranking_Slot>> _slots;

protected:
    void Awake() override;
};
