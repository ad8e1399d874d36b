#pragma once
// The chat window: the world and the guild chat in two tabs, the player's lines and
// private lines, the ticker of notices along its top and the way to the block panel.
// Two instances collect lines from their creation on, each into its own lists:
// UIPanel_Chat (panel type Chat) and UIPanel_Chat_2 (Chat_2).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/routine/Routine.h"
#include "guild/ChatLog.h"
#include "guild/ScrollMsgLog.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class InputField;
class RecyclingListView;
class ScrollRect;
class Text;
}  // namespace engine

// One line of a chat list.
class UICom_ChatItem : public engine::Component {
public:
    static inline const engine::Color kDefaultColor{0.698f, 0.69f, 0.733f, 1};

    void Init(std::shared_ptr<ChatLog> log);
    void Clear();
    void OnClick();

    engine::Ref<engine::Text> _text;
    std::shared_ptr<ChatLog> _log;
    std::function<void(const ChatLog&)> _onClick;

protected:
    void Awake() override;
};

class UIPanel_Chat : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr int32_t _logMax = 512;
    static constexpr float _scroll_duration = 30;
    static constexpr int32_t kMaxUnits = 100;
    // Hidden, a tab keeps what opening would keep anyway, and the ticker its latest notices.
    static constexpr size_t kMaxQueuedNotices = 50;
    static constexpr double kCheckSeconds = 5;
    static constexpr int32_t kSendFailedText = 99101997;

    explicit UIPanel_Chat(EUIPanelType type = EUIPanelType::Chat) : _chatType(type) {}

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnClick_Close(bool isSound);
    void OnBtnNormal();
    void OnBtnGuild();
    void OnBtnTab(ChatType tab);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnClick_OnSubmit();
    void OnClick_OnChatMessageChanged(const std::string& text);
    void OnClick_HideInputField();
    void SetPrivateMessage(const ChatLog& log);
    void OnClick_PrivateMsgCancel();
    void OnClick_ScrollMsg();
    void OnBtnBlockManage();
    void AddChat(std::shared_ptr<ChatLog> log);
    void RefreshBtns();
    bool IsShown() const { return _shown; }

    std::deque<std::shared_ptr<ChatLog>> _chat_log_normal, _chat_log_guild;      // newest first
    std::deque<std::shared_ptr<ChatLog>> _chat_queue_normal, _chat_queue_guild;  // oldest first
    std::deque<std::shared_ptr<ScrollMsgLog>> _scrollmsg_queue;
    std::shared_ptr<ChatLog> _privat_chat_target;
    std::shared_ptr<ScrollMsgLog> _current_chat_target;
    float _panel_height = 0;
    std::string _last_chat_text;
    ChatType _chattype = ChatType::Normal;

    engine::Ref<engine::SceneObject> _btnNormalOn, _btnNormalOff, _btnGuildOn, _btnGuildOff;
    engine::Ref<engine::RecyclingListView> _listNormal, _listGuild;
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _rtContent;
    engine::Ref<engine::RectTransform> _rtInput, _rtSend;
    engine::Ref<engine::SceneObject> _gbjTickerRunning;
    engine::Ref<engine::RectTransform> _rtTicker;
    engine::Ref<engine::Text> _textTicker;
    engine::Ref<engine::SceneObject> _gbjPrivateBar, _gbjPublicBar;
    engine::Ref<engine::Text> _textPrivateTarget;

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    static void Insert(std::deque<std::shared_ptr<ChatLog>>& list, std::shared_ptr<ChatLog> log);
    std::deque<std::shared_ptr<ChatLog>>& Lines(ChatType tab) {
        return tab == ChatType::Guild ? _chat_log_guild : _chat_log_normal;
    }
    engine::RecyclingListView* List(ChatType tab) const;
    void RefreshList(ChatType tab, bool toNewest);
    void AddLine(ChatType tab, std::shared_ptr<ChatLog> log);
    engine::Routine CoCheckConnection();
    engine::Routine CoScrollMessage();

    struct Pending {
        bool toNewest = false;
    };
    std::optional<Pending> _pendingRefresh[2];
    EUIPanelType _chatType;
    bool _shown = false;
    bool _heightTaken = false;
};

class UIPanel_Chat_2 : public UIPanel_Chat {
public:
    UIPanel_Chat_2() : UIPanel_Chat(EUIPanelType::Chat_2) {}
};

// The guild chat is the guild tab of the chat window; this panel has no behaviour of its own.
class UIPanel_Guild_Chat : public UIPanel_Base {};
