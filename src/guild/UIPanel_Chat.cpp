/*
 * Builds the chat window's object tree and runs it: tabs for normal and guild lines, a ticker for
 * notices, private messages and the input row. Incoming lines arrive through OnEvent and go to
 * AddLine, which inserts them while the panel is shown and queues them while it is hidden; Show
 * drains those queues. Inserted lines mark their tab in _pendingRefresh, and LateUpdate redraws
 * it. Outgoing text passes through OnClick_OnSubmit, which picks the private target, the guild or
 * the world as receiver. Two routines, started in Show and stopped in Hide, watch the connection
 * and move the ticker.
 */
#include "guild/UIPanel_Chat.h"

#include <algorithm>

#include "core/GlobalColors.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "guild/ChatClient.h"
#include "guild/GuildData.h"
#include "guild/GuildWindowParts.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Lowest height of a row, and the height the row template starts with.
constexpr float kLineHeight = 44;
constexpr int32_t kLineFontSize = 24;
// Room above and below a wrapped line's text.
constexpr float kLinePadding = 10;
// The ticker text travels between these x positions, entering from the right and leaving to the
// left.
constexpr float kTickerFrom = 600;
constexpr float kTickerTo = -600;
constexpr Vec2 kListSize = {640, 580};
constexpr float kInputRowY = -380;
// Used both for the label's width and for measuring; if the two differed, the measured height
// would not match the wrapped text.
constexpr float kLineWidth = kListSize.x - 20;

// Measures a line once and keeps the result in the log, so scrolling does not measure it again. A
// text 30 high gives 30 + 2 * 10 = 50; one 20 high would give 40 and is raised to 44. Zero or less
// means not measured yet, so a log whose msg changes needs fitted_height set back to 0.
float FittedHeight(ChatLog& log) {
    if (log.fitted_height <= 0) {
        const auto m = engine::ui::MeasureText(
            {.text = log.msg, .fontSize = kLineFontSize, .wrap = true, .width = kLineWidth});
        log.fitted_height = std::max(kLineHeight, m.height + 2 * kLinePadding);
    }
    return log.fitted_height;
}

SceneObject* TabButton(SceneObject* parent, const char* name, Vec2 pos, engine::Color color) {
    auto* b = tp::TextButton(parent, name, pos, {200, 70});
    if (auto* image = b->GetComponent<engine::Image>()) image->SetColor(color);
    return b;
}

// Creates one tab's scroll list with recycled rows: the template lambda builds a row, while the
// contents and heights come from the callbacks that Awake sets.
void ChatList(SceneObject* content, const char* name) {
    auto* items = tp::ScrollList(content, name, "Content", {0.05f, 0.05f, 0.08f, 1}, kListSize, {0, 20});
    // ScrollList returns the inner content, but the recycling view belongs on its parent, the
    // object that Awake looks up by the list's name.
    auto* view = items->gameObject()->parent();
    auto* list = view->AddComponent<engine::RecyclingListView>();
    list->AddTemplate(
        [](SceneObject* parent) {
            auto* row = SceneObject::Create("ChatItem", parent);
            engine::RectTransform::Ensure(row)->SetSizeDelta({kListSize.x - 20, kLineHeight});
            auto* text = tp::Label(row, "Text", {kLineWidth, kLineHeight}, {}, kLineFontSize,
                                   engine::TextAnchor::MiddleLeft);
            // The row takes the height its wrapped text needs.
            tp::Stretch(engine::RectTransform::Of(text->gameObject()));
            // The image is fully transparent: it gives the button an area to tap without covering
            // the text.
            tp::AddButton(row->AddComponent<engine::Image>())->SetColor({0, 0, 0, 0});
            // Added after the Text child, which UICom_ChatItem::Awake looks up by that name.
            row->AddComponent<UICom_ChatItem>();
            return row;
        },
        kLineHeight);
}

// Builds the whole window in code for either panel class. Object names here are a contract with
// UIPanel_Chat::Awake, which finds them by path: renaming one here breaks its lookup there. The
// panel component goes on last, when the tree it searches is complete.
template <class Panel>
void Template(SceneObject& root) {
    auto* window =
        tp::Picture(&root, "Window", {0.1f, 0.1f, 0.15f, 0.96f}, {680, 1000}, {0, 60})->gameObject();
    auto* content = tp::Rect(window, "Content", {680, 1000});
    tp::Stretch(content);
    auto* c = content->gameObject();
    auto* ticker = tp::Picture(c, "Ticker", {0.2f, 0.15f, 0.05f, 1}, {640, 56}, {0, 420})->gameObject();
    // Clips the notice to the ticker's frame, since the text is 1200 wide in a frame of 640 and
    // starts and ends well off centre.
    ticker->AddComponent<engine::Mask>();
    // Tappable only while a notice runs: it then carries the notice as its label.
    auto* running = tp::AddButton(tp::Picture(ticker, "Running", {0, 0, 0, 0}, {640, 56}))->gameObject();
    running->SetActive(false);
    tp::Label(running, "Text", {1200, 50}, {kTickerFrom, 0}, 24)->SetColor({1, 0.85f, 0.4f, 1});
    // Each tab has two buttons at the same place, one per state; RefreshBtns shows one of the
    // pair, and just the off button gets a click handler.
    const engine::Color on{0.85f, 0.6f, 0.2f, 1}, off{0.7f, 0.7f, 0.76f, 1};
    TabButton(c, "BtnNormalOn", {-210, 370}, on);
    TabButton(c, "BtnNormalOff", {-210, 370}, off);
    TabButton(c, "BtnGuildOn", {0, 370}, on);
    TabButton(c, "BtnGuildOff", {0, 370}, off);
    tp::TextButton(c, "BtnBlock", {210, 370}, {200, 70});
    ChatList(c, "ListNormal");
    ChatList(c, "ListGuild");
    // Shares its place with PublicBar, so the two must be switched together; SetPrivateMessage and
    // OnClick_PrivateMsgCancel do this.
    auto* bar = tp::Picture(c, "PrivateBar", {0.3f, 0.1f, 0.35f, 1}, {640, 50}, {-0, -300})->gameObject();
    tp::Label(bar, "Text", {500, 44}, {-60, 0}, 24, engine::TextAnchor::MiddleLeft);
    tp::TextButton(bar, "BtnCancel", {260, 0}, {110, 44});
    auto* pub = tp::Picture(c, "PublicBar", {0.15f, 0.15f, 0.2f, 1}, {640, 50}, {0, -300})->gameObject();
    tp::Label(pub, "Text", {620, 44}, {}, 24, engine::TextAnchor::MiddleLeft);
    auto* field = tp::Picture(c, "InputField", {1, 1, 1, 1}, {480, 80}, {-80, kInputRowY});
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    auto* typed = tp::Label(field->gameObject(), "Text", {460, 70}, {}, 26, engine::TextAnchor::MiddleLeft);
    typed->SetColor({0.12f, 0.12f, 0.15f, 1});
    input->SetTextComponent(typed);
    tp::TextButton(c, "BtnSend", {250, kInputRowY}, {140, 80});
    tp::TextButton(c, "BtnClose", {250, 500}, {120, 60});
    root.AddComponent<Panel>();
}

// Registration runs during static initialisation, before any code asks for the panels by path.
// Both panel types use the same tree and differ in the component on the root.
const bool kRegistered = engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Chat),
                                                             Template<UIPanel_Chat>) &&
                         engine::resources::RegisterTemplate(
                             ui_panel_type::TemplatePath(EUIPanelType::Chat_2), Template<UIPanel_Chat_2>);

using guild_ui::Play;

// Strips line breaks from the end and leaves inner ones alone: "a\nb\r\n" becomes "a\nb", and "\n"
// becomes empty.
std::string TrimLineEnds(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

// Builds the local notice for a failed send. It has no client id or player name, so tapping it
// cannot start a private chat: SetPrivateMessage treats it as a cancel.
std::shared_ptr<ChatLog> FailedLine(ChatType tab) {
    return std::make_shared<ChatLog>(tab, "", "", "", TableManager::GetString(UIPanel_Chat::kSendFailedText),
                                     false, false);
}

}  // namespace

// ---- UICom_ChatItem

void UICom_ChatItem::Awake() {
    _text = tp::FindComponent<engine::Text>(gameObject(), "Text");
    tp::BindClick(gameObject(), [this] { OnClick(); });
}

// Rows are recycled, so text and colour are both set again on every call. The first matching
// colour wins: a guild line is orange whatever its flags, and a private line keeps its colour even
// if it is also marked as an error.
void UICom_ChatItem::Init(std::shared_ptr<ChatLog> log) {
    _log = std::move(log);
    auto* text = _text.Get();
    if (!text || !_log) return;
    text->SetText(_log->msg);
    engine::Color color = kDefaultColor;
    if (_log->chat_type == ChatType::Guild)
        color = GlobalColors::_orange;
    else if (_log->is_private)
        color = GlobalColors::_private_chat;
    else if (_log->is_error_msg)
        color = GlobalColors::_red;
    text->SetColor(color);
}

// Dropping the log also makes OnClick do nothing, so an unused row cannot act on the line it
// showed before.
void UICom_ChatItem::Clear() {
    _log.reset();
    if (auto* text = _text.Get()) {
        text->SetText("");
        text->SetColor(kDefaultColor);
    }
}

void UICom_ChatItem::OnClick() {
    if (_log && _onClick) _onClick(*_log);
}

// ---- UIPanel_Chat

void UIPanel_Chat::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = _chatType;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtContent = engine::RectTransform::Of(root->Find("Window/Content"));
    const std::string c = "Window/Content/";
    _btnNormalOn = root->Find(c + "BtnNormalOn");
    _btnNormalOff = root->Find(c + "BtnNormalOff");
    _btnGuildOn = root->Find(c + "BtnGuildOn");
    _btnGuildOff = root->Find(c + "BtnGuildOff");
    _listNormal = tp::FindComponent<engine::RecyclingListView>(root, c + "ListNormal");
    _listGuild = tp::FindComponent<engine::RecyclingListView>(root, c + "ListGuild");
    _inputField = tp::FindComponent<engine::InputField>(root, c + "InputField");
    _rtInput = engine::RectTransform::Of(root->Find(c + "InputField"));
    _rtSend = engine::RectTransform::Of(root->Find(c + "BtnSend"));
    _gbjTickerRunning = root->Find(c + "Ticker/Running");
    _rtTicker = engine::RectTransform::Of(root->Find(c + "Ticker/Running/Text"));
    _textTicker = tp::FindComponent<engine::Text>(root, c + "Ticker/Running/Text");
    _gbjPrivateBar = root->Find(c + "PrivateBar");
    _gbjPublicBar = root->Find(c + "PublicBar");
    _textPrivateTarget = tp::FindComponent<engine::Text>(root, c + "PrivateBar/Text");
    for (const char* name : {"BtnNormalOn", "BtnNormalOff"})
        tp::SetButtonText(root->Find(c + name), captions::kWorld);
    for (const char* name : {"BtnGuildOn", "BtnGuildOff"})
        tp::SetButtonText(root->Find(c + name), captions::kGuild);
    tp::SetButtonText(root->Find(c + "BtnBlock"), captions::kBlock);
    tp::SetButtonText(root->Find(c + "BtnSend"), captions::kSend);
    tp::SetButtonText(root->Find(c + "BtnClose"), "X");
    tp::SetButtonText(root->Find(c + "PrivateBar/BtnCancel"), "X");

    tp::BindClick(_btnNormalOff.Get(), [this] { OnBtnNormal(); });
    tp::BindClick(_btnGuildOff.Get(), [this] { OnBtnGuild(); });
    tp::BindClick(root->Find(c + "BtnBlock"), [this] { OnBtnBlockManage(); });
    tp::BindClick(root->Find(c + "BtnSend"), [this] { OnClick_OnSubmit(); });
    tp::BindClick(root->Find(c + "BtnClose"), [this] { OnClick_Close(true); });
    tp::BindClick(root->Find(c + "PrivateBar/BtnCancel"), [this] { OnClick_PrivateMsgCancel(); });
    tp::BindClick(root->Find(c + "Ticker/Running"), [this] { OnClick_ScrollMsg(); });
    if (auto* input = _inputField.Get()) {
        // The length is not limited here: OnClick_OnSubmit cuts the text to kMaxUnits before
        // sending.
        input->SetCharacterLimit(0);
        input->onValueChanged().AddListener(
            [this](const std::string& text) { OnClick_OnChatMessageChanged(text); });
        // Enter can reach the submit twice, here and through the line break seen by
        // onValueChanged. The second call finds the field already emptied and returns.
        input->onSubmit().AddListener([this](const std::string&) { OnClick_OnSubmit(); });
    }
    for (ChatType tab : {ChatType::Normal, ChatType::Guild})
        if (auto* list = List(tab)) {
            // Index 0 is the newest line: the rows show it last, at the bottom.
            list->SetFillItem([this, tab](SceneObject* item, int32_t row) {
                auto& lines = Lines(tab);
                auto* com = item->GetComponent<UICom_ChatItem>();
                if (!com) return;
                // Set once per row object; it stays right when the row is reused, because OnClick
                // passes whatever log the row holds at that moment.
                if (!com->_onClick) com->_onClick = [this](const ChatLog& log) { SetPrivateMessage(log); };
                // With 3 lines, row 0 shows index 2, the oldest, and row 2 shows index 0. The size
                // callback below must use the same mapping, or rows would get the heights of other
                // lines.
                const int32_t index = static_cast<int32_t>(lines.size()) - 1 - row;
                // The list may ask for a row that the log does not have; it is blanked rather than
                // left with old text.
                if (index < 0 || index >= static_cast<int32_t>(lines.size())) return com->Clear();
                com->Init(lines[static_cast<size_t>(index)]);
            });
            list->SetItemSize([this, tab](int32_t row) {
                auto& lines = Lines(tab);
                const int32_t index = static_cast<int32_t>(lines.size()) - 1 - row;
                if (index < 0 || index >= static_cast<int32_t>(lines.size())) return 0.0f;
                return FittedHeight(*lines[static_cast<size_t>(index)]);
            });
        }
    if (auto* o = _gbjPrivateBar.Get()) o->SetActive(false);
    if (auto* o = _gbjPublicBar.Get()) o->SetActive(true);
    using ObserverSystem::EType;
    for (EType type : {EType::OnChatMessage, EType::OnAddBlockUserInChat, EType::OnRemoveBlockUserInChat,
                       EType::OnChatScrollMessage})
        ObserverSystem::Handler::RegListner(this, type);
    // Brings buttons and lists in line with the starting tab, as the template leaves both states
    // of each tab active.
    RefreshBtns();
}

void UIPanel_Chat::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

// Any tab other than Guild maps to the normal list. The result can be null, which callers check.
engine::RecyclingListView* UIPanel_Chat::List(ChatType tab) const {
    return tab == ChatType::Guild ? _listGuild.Get() : _listNormal.Get();
}

// Puts the newest line at the front. The size is tested before the push, so a log settles at
// _logMax + 1 lines: with _logMax at 3, a fourth line is added freely, and from then on each new
// one first drops the oldest at the back.
void UIPanel_Chat::Insert(std::deque<std::shared_ptr<ChatLog>>& list, std::shared_ptr<ChatLog> log) {
    if (static_cast<int32_t>(list.size()) > _logMax) list.pop_back();
    list.push_front(std::move(log));
}

// Sets the count before refreshing, so the rows are filled from the current log. Movement is
// stopped in either case; with toNewest the view also jumps to position 0, the bottom, where the
// newest line is.
void UIPanel_Chat::RefreshList(ChatType tab, bool toNewest) {
    auto* list = List(tab);
    if (!list) return;
    list->SetDataCount(static_cast<int32_t>(Lines(tab).size()));
    list->RefreshItems();
    if (auto* scroll = list->scrollRect()) {
        scroll->StopMovement();
        if (toNewest) scroll->SetVerticalNormalizedPosition(0);
    }
}

bool UIPanel_Chat::Show() {
    if (!UIPanel_Base::Show()) return false;
    // From here on AddLine inserts directly instead of queueing.
    _shown = true;
    if (!_heightTaken) {
        _heightTaken = true;
        // Taken once, at the first successful show; LateUpdate uses it to turn a share of the
        // screen into panel units.
        if (auto* rt = engine::RectTransform::Of(gameObject()->Find("Window")))
            _panel_height = rt->sizeDelta().y;
    }
    for (ChatType tab : {ChatType::Normal, ChatType::Guild}) {
        auto& queue = tab == ChatType::Guild ? _chat_queue_guild : _chat_queue_normal;
        // The queue runs oldest first, so inserting it in order leaves the newest line at index 0.
        // The moves leave null pointers behind, hence the clear right after.
        for (auto& log : queue) Insert(Lines(tab), std::move(log));
        queue.clear();
        RefreshList(tab, true);
    }
    // Stopping by name first means a repeated Show does not leave two copies of the routine
    // running.
    StopRoutine("chat.check");
    StartRoutine(CoCheckConnection(), {.name = "chat.check"});
    // Notices that came in while the panel was hidden are dropped, unlike chat lines, which are
    // kept.
    _scrollmsg_queue.clear();
    StopRoutine("chat.ticker");
    StartRoutine(CoScrollMessage(), {.name = "chat.ticker"});
    // The main panel is made transparent, not hidden, while chat is open; Hide sets its alpha back
    // to 1.
    if (UIManager* ui = UIManager::Instance()) ui->SetCanvasGroupAlpha(EUIPanelType::Main, 0);
    OnBtnTab(ChatType::Normal);
    return true;
}

bool UIPanel_Chat::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    _shown = false;
    StopRoutine("chat.check");
    StopRoutine("chat.ticker");
    // A stopped ticker routine never reaches its own clean-up, so the current notice and its
    // object are reset here. The private target is not touched and still applies at the next Show.
    _current_chat_target.reset();
    if (auto* o = _gbjTickerRunning.Get()) o->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->SetCanvasGroupAlpha(EUIPanelType::Main, 1);
    return true;
}

// Returns true whether or not the base class agreed to hide.
bool UIPanel_Chat::HideByBackButton() {
    Hide();
    return true;
}

void UIPanel_Chat::OnClick_Close(bool isSound) {
    if (isSound) Play(SoundManager::ESFX::BtnCommon);
    Hide();
}

void UIPanel_Chat::OnBtnNormal() {
    Play(SoundManager::ESFX::AbilityOnOff);
    OnBtnTab(ChatType::Normal);
}

// Without a guild the tap is ignored, with no sound and no change of tab.
void UIPanel_Chat::OnBtnGuild() {
    if (GameData::Instance().pGuildData().pPlayerGuildId() <= 0) return;
    Play(SoundManager::ESFX::AbilityOnOff);
    OnBtnTab(ChatType::Guild);
}

void UIPanel_Chat::OnBtnTab(ChatType tab) {
    _chattype = tab;
    RefreshBtns();
}

// Shows the state that _chattype asks for, then redraws that tab's list at its newest line, so
// changing tabs also ends any scrolling back.
void UIPanel_Chat::RefreshBtns() {
    const bool guild = _chattype == ChatType::Guild;
    auto set = [](const engine::Ref<SceneObject>& o, bool on) {
        if (auto* g = o.Get()) g->SetActive(on);
    };
    set(_btnNormalOn, !guild);
    set(_btnNormalOff, guild);
    set(_btnGuildOn, guild);
    set(_btnGuildOff, !guild);
    if (auto* l = _listNormal.Get()) l->gameObject()->SetActive(!guild);
    if (auto* l = _listGuild.Get()) l->gameObject()->SetActive(guild);
    RefreshList(_chattype, true);
}

void UIPanel_Chat::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (const auto* line = msg.As<ObserverSystem::Msg::OnChatMessage>()) {
        if (line->_chat_log) AddChat(line->_chat_log);
        return;
    }
    if (const auto* notice = msg.As<ObserverSystem::Msg::OnChatScrollMessage>()) {
        if (!notice->_log) return;
        _scrollmsg_queue.push_back(notice->_log);
        // Beyond the limit the oldest waiting notice is lost, not the new one.
        if (_scrollmsg_queue.size() > kMaxQueuedNotices) _scrollmsg_queue.pop_front();
    }
}

void UIPanel_Chat::AddChat(std::shared_ptr<ChatLog> log) {
    // Read before the move: in a single call the argument could be moved from before chat_type is
    // read.
    const ChatType tab = log->chat_type;
    AddLine(tab, std::move(log));
}

void UIPanel_Chat::AddLine(ChatType tab, std::shared_ptr<ChatLog> log) {
    if (!_shown) {
        auto& queue = tab == ChatType::Guild ? _chat_queue_guild : _chat_queue_normal;
        queue.push_back(std::move(log));
        // New lines go to the back here, so the oldest is at the front. The limit equals the one
        // Insert arrives at, so a full queue fits the log.
        if (static_cast<int32_t>(queue.size()) > _logMax + 1) queue.pop_front();
        return;
    }
    Insert(Lines(tab), std::move(log));
    // A burst of lines redraws the list once, after the frame's updates; whether the reader
    // was at the newest end is taken at the first line of the burst.
    auto& pending = _pendingRefresh[static_cast<size_t>(tab)];
    // A list that is missing or has no scroll view counts as being at the newest end. Otherwise a
    // position of 0.02 follows the new line, while 0.4 leaves the reader where they are.
    if (!pending) {
        auto* list = List(tab);
        pending =
            Pending{!list || !list->scrollRect() || list->scrollRect()->verticalNormalizedPosition() < 0.05f};
    }
}

// Cuts, cleans and trims the text, empties the field, then sends to one receiver: the private
// target if set, otherwise the guild or the world by tab. A missing client is treated like a
// failed send and adds the failure line.
void UIPanel_Chat::OnClick_OnSubmit() {
    auto* input = _inputField.Get();
    if (!input || input->text().empty()) return;
    // Cut before cleaning, so removing emoji does not bring text from beyond the limit back in.
    std::string text = engine::text::Left(input->text(), kMaxUnits);
    text = StringUtils::ReplaceCursedText(StringUtils::ClearEmoji(text));
    text = TrimLineEnds(std::move(text));
    input->SetText("");
    // A repeat of the previous text is taken out of the field but not sent: "hi", "hi" sends once,
    // while "hi", "yo", "hi" sends three times.
    if (text == _last_chat_text) return;
    _last_chat_text = text;
    ChatClient* world = ChatClient::Instance();
    // The private target outranks the open tab: even on the guild tab the text goes out as a
    // private message, and its line is added to the normal log. The log runs newest first, so the
    // first usable match is the latest; without one the stored id is used.
    if (_privat_chat_target) {
        // The sender's newest connection id: the line goes where they are now.
        for (const auto& line : _chat_log_normal)
            if (line->player_name == _privat_chat_target->player_name && !line->client_id.empty()) {
                _privat_chat_target = line;
                break;
            }
        if (world && world->PlayerEvent_PrivateChat(_privat_chat_target->client_id, text)) {
            const GameData& game = GameData::Instance();
            const std::string level = std::to_string(game.GetAccountLevel());
            // A private message that was sent adds its own line here, with a text such as "DM
            // [Lv.12] name: hi". The guild and world sends below add a line just on failure.
            AddLine(ChatType::Normal,
                    std::make_shared<ChatLog>(
                        ChatType::Normal, world->GetClientId(), game.GetPlayerName(), level,
                        "DM [Lv." + level + "] " + game.GetPlayerName() + ": " + text, true, false));
        } else {
            AddLine(ChatType::Normal, FailedLine(ChatType::Normal));
        }
        return;
    }
    if (_chattype == ChatType::Guild) {
        GuildChatClient* guild = GuildChatClient::Instance();
        if (!guild || !guild->PlayerEvent_Chat(text)) AddLine(ChatType::Guild, FailedLine(ChatType::Guild));
        return;
    }
    if (!world || !world->PlayerEvent_Chat(text)) AddLine(ChatType::Normal, FailedLine(ChatType::Normal));
}

// Treats a line break at the end as the send key: "hi\n" is submitted, "a\nb" is not. The text is
// cut first, so a break beyond kMaxUnits does not count.
void UIPanel_Chat::OnClick_OnChatMessageChanged(const std::string& text) {
    if (text.empty()) return;
    const std::string cut = engine::text::Left(text, kMaxUnits);
    if (!engine::text::EndsWith(cut, "\n")) return;
    if (TrimLineEnds(cut).empty()) {
        // Clears a field that holds nothing but line breaks, without calling this listener again.
        if (auto* input = _inputField.Get()) input->SetTextWithoutNotify("");
        return;
    }
    OnClick_OnSubmit();
}

void UIPanel_Chat::OnClick_HideInputField() {
    if (auto* input = _inputField.Get()) input->DeactivateInputField();
}

void UIPanel_Chat::SetPrivateMessage(const ChatLog& log) {
    // The reset comes first, so log must not be an object that _privat_chat_target alone keeps
    // alive.
    _privat_chat_target.reset();
    if (log.client_id.empty() || log.player_name.empty()) {
        OnClick_PrivateMsgCancel();
        return;
    }
    if (auto* o = _gbjPrivateBar.Get()) o->SetActive(true);
    if (auto* o = _gbjPublicBar.Get()) o->SetActive(false);
    if (auto* t = _textPrivateTarget.Get()) t->SetText("DM [Lv " + log.player_level + "] " + log.player_name);
    // Stores a copy, so the target stays valid after its line has dropped out of the log.
    _privat_chat_target = std::make_shared<ChatLog>(log);
    if (auto* input = _inputField.Get()) input->ActivateInputField();
}

void UIPanel_Chat::OnClick_PrivateMsgCancel() {
    if (auto* o = _gbjPrivateBar.Get()) o->SetActive(false);
    if (auto* o = _gbjPublicBar.Get()) o->SetActive(true);
    _privat_chat_target.reset();
}

// Answers the sender of the running notice. Between notices _current_chat_target is empty and the
// tap does nothing. The message is left empty because SetPrivateMessage needs just the id, name
// and level.
void UIPanel_Chat::OnClick_ScrollMsg() {
    if (!_current_chat_target) return;
    SetPrivateMessage(ChatLog(ChatType::Normal, _current_chat_target->client_id,
                              _current_chat_target->player_name, _current_chat_target->player_level, "",
                              false, false));
}

void UIPanel_Chat::OnBtnBlockManage() {
    Play(SoundManager::ESFX::BtnCommon);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Chat_Block);
}

// Checks at once on start and then every kCheckSeconds. Failing any one of the three tests causes
// a full disconnect and a new connect. The loop has no exit of its own and ends when Hide stops it
// by name.
engine::Routine UIPanel_Chat::CoCheckConnection() {
    for (;;) {
        ChatClient* world = ChatClient::Instance();
        if (world && (!world->IsConnected() || !world->IsJoinRoom() || !world->IsValid())) {
            world->Disconnect();
            world->Connect();
        }
        co_await engine::WaitForSeconds(kCheckSeconds);
    }
}

// Shows queued notices one at a time. With an empty queue it looks again after 3 seconds, so a new
// notice can wait that long. Real and unscaled time keep the ticker going at its own pace if the
// game's time scale changes.
engine::Routine UIPanel_Chat::CoScrollMessage() {
    while (_rtTicker.Get()) {
        if (_scrollmsg_queue.empty()) {
            co_await engine::WaitForSecondsRealtime(3);
            continue;
        }
        // Kept for as long as the text runs, so that a tap on the ticker can find its sender.
        _current_chat_target = _scrollmsg_queue.front();
        _scrollmsg_queue.pop_front();
        if (auto* o = _gbjTickerRunning.Get()) o->SetActive(true);
        if (auto* t = _textTicker.Get()) t->SetText(_current_chat_target->msg);
        double elapsed = 0;
        while (elapsed < _scroll_duration) {
            // Fetched again each frame, because the object may be gone after the routine has been
            // suspended.
            auto* rt = _rtTicker.Get();
            if (!rt) co_return;
            // If _scroll_duration were 10, then 2.5 seconds in the share is 0.25 and x is 600 -
            // 1200 * 0.25 = 300.
            const float share = static_cast<float>(elapsed / _scroll_duration);
            rt->SetAnchoredPosition(
                {kTickerFrom + (kTickerTo - kTickerFrom) * share, rt->anchoredPosition().y});
            co_await engine::NextFrame();
            elapsed += engine::Time::unscaledDeltaTime();
        }
        // The last frame seldom lands exactly on the duration, so the text is put at its end
        // position here.
        if (auto* rt = _rtTicker.Get()) rt->SetAnchoredPosition({kTickerTo, rt->anchoredPosition().y});
        _current_chat_target.reset();
        if (auto* o = _gbjTickerRunning.Get()) o->SetActive(false);
    }
}

void UIPanel_Chat::LateUpdate() {
    // The enum value doubles as the index, so _pendingRefresh needs a slot for each of the two
    // tabs. Clearing the entry lets the next burst take the reader's position afresh.
    for (ChatType tab : {ChatType::Normal, ChatType::Guild})
        if (auto& pending = _pendingRefresh[static_cast<size_t>(tab)]) {
            RefreshList(tab, pending->toNewest);
            pending.reset();
        }
    // The input row rises above the on-screen keyboard while it is up or the field has
    // the focus (headless and on the desktop the platform reports no keyboard).
    const auto* input = _inputField.Get();
    const float keyboardHeight = static_cast<float>(engine::Device::KeyboardHeight());
    // Prefers the recorded original height and falls back to the device's height; if that is zero
    // too, the share below becomes 0 instead of dividing by zero.
    const float full =
        static_cast<float>(GameOption::_screen_origin_height > 0 ? GameOption::_screen_origin_height
                                                                 : engine::Device::ScreenHeight());
    const float share = full > 0 ? (full - static_cast<float>(engine::Device::VisibleHeight())) / full : 0;
    const bool raised = (input && input->isFocused()) || keyboardHeight > 0;
    // 92 is the resting value and also the floor, so the row never sinks below its template
    // position. With a height of 2000, of which 1200 is visible, the share is 0.4; a panel of 1000
    // gives 400 + 120 = 520, which beats a keyboard height of 300. The row then sits at -380 + 520
    // - 92 = 48.
    const float bottom = raised ? std::max({share * _panel_height + 120, keyboardHeight, 92.0f}) : 92.0f;
    // The field and the send button get the same y and keep their own x, so they move as one row
    // and return to kInputRowY when bottom is 92.
    for (auto* rt : {_rtInput.Get(), _rtSend.Get()})
        if (rt) rt->SetAnchoredPosition({rt->anchoredPosition().x, kInputRowY + bottom - 92});
}
