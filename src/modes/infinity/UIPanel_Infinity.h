#pragma once
// The co-op mode's lobby: the ways to find a partner (random matching, a room of one's
// own whose code a friend types, a friend's room joined to play or only to help), the
// tickets with their video, the stones and marbles with the two ability draws they pay
// for, the day missions and the ranking.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class InputField;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

class UICom_WeaponSlot;
class UICom_Infinity_Mission;
class UICom_Infinity_Ranking;

// Shows the start banner with the partner of the coming run, then starts it.
void StartInfinityRun();

class UICom_Infinity_Room_Create : public engine::Component {
public:
    enum class EType : int32_t { Create = 0, Join = 1 };
    using OnBtn = std::function<void(EType, int32_t roomCode)>;

    void Show(OnBtn onBtn);
    void Hide();
    void OnBtnClose();
    void OnBtnCreate();
    void OnBtnJoin();

    engine::Ref<engine::RectTransform> _rtContainer;

protected:
    void Awake() override;

private:
    OnBtn _onBtn;
};

class UICom_Infinity_Room_Join : public engine::Component {
public:
    static constexpr size_t kMinCodeLength = 4;

    void Show();
    void Hide();
    void OnBtnClose();
    void OnBtnConfirm();
    void OnChangeCode(const std::string& text);
    void ShowErrorMsg();
    const std::string& pRoomCode() const { return _roomCode; }

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtTextError;
    engine::Ref<engine::Text> _textError, _textHelp;
    engine::Ref<engine::Toggle> _toggleHelp;

protected:
    void Awake() override;

private:
    void StopErrorTweens();

    engine::Color _textErrorColor{1, 1, 1, 1};
    std::string _roomCode;
};

class UICom_Infinity_Room_WaitPartner : public engine::Component {
public:
    static constexpr float kWaitSeconds = 300;
    static constexpr int32_t kPollStep = 5;

    void Show(int32_t roomCode);
    // Closes the player's room on the server unless a close is under way or was confirmed
    // since the view was last shown.
    void Hide();
    void OnBtnClose();
    void OnBtnChat();
    float pRemainTime() const { return _remainTime; }
    bool pIsRequestingEnter() const { return _isRequestingEnter; }
    bool pIsRequestingClose() const { return _isRequestingClose; }
    int32_t pLastCheckRequestEnterTime() const { return _lastCheckRequestEnterTime; }

    engine::Ref<engine::Text> _textRoomCode, _textRemainTime;

protected:
    void Awake() override;
    void Update() override;

private:
    float _remainTime = 0;
    int32_t _remainTime_2 = -1;
    bool _isRequestingEnter = false;
    bool _isRequestingClose = false;
    int32_t _lastCheckRequestEnterTime = 0;
    bool _isAutoClose = false;
    // After a refused close at the end of the wait, the next try waits a poll step.
    float _autoCloseWait = 0;
};

class UICom_Infinity_Ticket : public engine::Component {
public:
    void Refresh();
    void OnBtnADReward();

    engine::Ref<engine::Text> _textRemainCount;
    engine::Ref<engine::SceneObject> _gbjADReward;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void UpdateView();

    int32_t _ticket = -1, _ticketMax = -1;
};

class UIPanel_Infinity : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t kDailyHelpsKey = 1010954;
    static constexpr int32_t kBox2StageKey = 1011012;
    static constexpr int32_t kBox1PriceKey = 1011015;
    static constexpr int32_t kBox2PriceKey = 1011016;
    static constexpr int32_t kFriendMatchingSwitch = 9;  // server value

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void Refresh();

    void OnBtnCancel(bool isSound = true);
    void OnBtnRandom();
    void OnBtnFriend();
    void OnBtnChat();
    void OnBtnBox_1();
    void OnBtnBox_2();
    void OnBtnGachaPercent();
    void OnBtnRoomCreate(UICom_Infinity_Room_Create::EType type, int32_t roomCode);

    UICom_Infinity_Room_Create* pRoomCreate() const { return _room_Create.Get(); }
    UICom_Infinity_Room_Join* pRoomJoin() const { return _room_Join.Get(); }
    UICom_Infinity_Room_WaitPartner* pRoomWaitPartner() const { return _room_WaitPartner.Get(); }
    UICom_Infinity_Ticket* pTicket() const { return _ticket.Get(); }
    UICom_Infinity_Mission* pMission() const { return _mission.Get(); }
    UICom_Infinity_Ranking* pRanking() const { return _ranking.Get(); }
    const std::vector<engine::Ref<UICom_WeaponSlot>>& pWeaponSlots() const { return _weaponSlots; }

    engine::Ref<engine::Text> _textInfinityStone, _textInfinityMarble, _box_1_textPrice, _box_2_textLock,
        _box_2_textPrice;
    engine::Ref<engine::SceneObject> _box_2_gbjActived, _box_2_gbjDeactived, _gbjBtnFriendMatching;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<UICom_Infinity_Ranking> _ranking;
    engine::Ref<UICom_Infinity_Mission> _mission;
    std::vector<engine::Ref<UICom_WeaponSlot>> _weaponSlots;
    engine::Ref<UICom_Infinity_Room_Create> _room_Create;
    engine::Ref<UICom_Infinity_Room_WaitPartner> _room_WaitPartner;
    engine::Ref<UICom_Infinity_Room_Join> _room_Join;
    engine::Ref<UICom_Infinity_Ticket> _ticket;
    int64_t _infinityStone = -1, _infinityMarble = -1;
};
