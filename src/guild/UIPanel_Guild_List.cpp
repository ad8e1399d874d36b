/*
 * Shows guilds to join, with the player's own applications first, and leads to searching,
 * refreshing, creating and a guild's details. InIt starts a routine that requests the lists still
 * empty in GuildData, after which InItGuildList builds pooled rows from them. Search and refresh
 * replace that routine by a direct request but end in the same rebuild. The field findstring
 * steers both steps: blank means a random list with the applications above it, otherwise the
 * search result stands alone. A failed list request closes the window.
 */
#include "guild/UIPanel_Guild_List.h"

#include <algorithm>
#include <optional>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/base/Text.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "guild/GuildInfo.h"
#include "guild/GuildManager.h"
#include "guild/GuildTyping.h"
#include "guild/GuildWindowParts.h"
#include "guild/UIPanel_Guild_FindGuild.h"
#include "guild/UIPanel_Guild_Main.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
using engine::SceneObject;

namespace {

constexpr int32_t kTextOwnExp = 99103660;
constexpr int32_t kTextAuto = 99103626;
constexpr int32_t kTextNeedPermission = 99103627;
constexpr int32_t kTextApplied = 99103628;
constexpr int32_t kTextFull = 99103629;
// The countdown cuts this to whole seconds, so 3.5 would still count 3, 2, 1.
constexpr float kCoolDownSeconds = 3;

// The bottom menu bar stays in sight and answers below the window.
constexpr float kMenuBarHeight = 120;

using guild_ui::PlayBtnCommon;
using guild_ui::SetText;

void RowTemplate(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    // The 8 units taken off become the gap between rows, since Layout advances by the full
    // kRowHeight.
    rt->SetSizeDelta({600, UIPanel_Guild_List::kRowHeight - 8});
    auto* back = root.AddComponent<engine::Image>();
    back->SetColor({0.22f, 0.22f, 0.28f, 1});
    tp::AddButton(back);
    // The pictures and labels let clicks through, so a press anywhere on the row reaches the back
    // image, which carries the button. The emblem set here is a first one; Refresh picks it by
    // guild level.
    tp::Picture(&root, "Amblum", {"Atlas/UI", guild_typing::EmblemSprite(0)}, {84, 84}, {-245, 0})
        ->SetRaycastTarget(false);
    using A = engine::TextAnchor;
    tp::Label(&root, "Lv", {100, 36}, {-245, -40}, 20)->SetRaycastTarget(false);
    tp::Label(&root, "Name", {250, 44}, {-55, 26}, 28, A::MiddleLeft)->SetRaycastTarget(false);
    tp::Label(&root, "MasterName", {250, 36}, {-55, -26}, 22, A::MiddleLeft)->SetRaycastTarget(false);
    tp::Label(&root, "MemberNumber", {170, 36}, {195, 26}, 22)->SetRaycastTarget(false);
    tp::Label(&root, "State", {170, 36}, {195, -26}, 22)->SetRaycastTarget(false);
    root.AddComponent<UICom_Guild_List_Item>();
}

void Template(SceneObject& root) {
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform();
    tp::Stretch(dim);
    // Lifts the lower edge of the dimmed area, so it does not cover the menu bar or catch its
    // clicks.
    dim->SetOffsetMin({0, kMenuBarHeight});
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {660, 1080}, {0, 40})->gameObject();
    tp::Label(box, "Title", {400, 60}, {0, 490}, 34)->SetText(captions::Text(captions::kGuilds));
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {280, 490}, {80, 70}), "X");
    tp::Label(box, "HaveExpText", {440, 44}, {-50, 420}, 24, engine::TextAnchor::MiddleLeft);
    tp::SetButtonText(tp::TextButton(box, "BtnInform", {270, 420}, {70, 54}), "?");
    tp::ScrollList(box, "GuildList", "Content", {0.08f, 0.08f, 0.12f, 1}, {620, 760}, {0, 10});
    tp::Label(box, "EmptyText", {560, 60}, {0, 10}, 26)->SetText(captions::Text(captions::kNoGuildFound));
    tp::SetButtonText(tp::TextButton(box, "BtnFind", {-210, -450}, {190, 84}), captions::kSearch);
    tp::SetButtonText(tp::TextButton(box, "BtnRefresh", {0, -450}, {190, 84}), captions::kRefresh);
    // Has the place and size of BtnRefresh and stands in for it during the cool-down; it starts
    // hidden, and CoRefreshCoolDown shows one of the two at a time.
    auto* cool = tp::Picture(box, "BtnRefresh_CoolDown", {0.4f, 0.4f, 0.42f, 1}, {190, 84}, {0, -450});
    tp::Label(cool->gameObject(), "Count", {190, 84}, {}, 34)->SetColor({0.05f, 0.05f, 0.08f, 1});
    cool->gameObject()->SetActive(false);
    tp::SetButtonText(tp::TextButton(box, "BtnMake", {210, -450}, {190, 84}), captions::kCreate);
    root.AddComponent<UIPanel_Guild_List>();
}

// The row template is registered only if the window's own registration returned true.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Guild_List), Template) &&
    engine::resources::RegisterTemplate(UICom_Guild_List_Item::kTemplatePath, RowTemplate);

}  // namespace

// ---- row

void UICom_Guild_List_Item::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _imgAmblum = tp::FindComponent<engine::Image>(root, "Amblum");
    _textLv = text("Lv");
    _textName = text("Name");
    _textMasterName = text("MasterName");
    _textguildMemberNumber = text("MemberNumber");
    _textguildState = text("State");
    tp::BindClick(root, [this] { OnBtn_Click(); });
}

void UICom_Guild_List_Item::InIt(std::shared_ptr<GuildInfo> guild,
                                 std::function<void(std::shared_ptr<GuildInfo>)> onClick) {
    _guildinfo = std::move(guild);
    // A reused row drops its old handler before it is redrawn, and gets the new one once it shows
    // the new guild.
    _onBtnClick = nullptr;
    Refresh();
    _onBtnClick = std::move(onClick);
}

// Reads everything afresh from the shared GuildInfo, so a change made to that object appears after
// the next call. A row without a guild is left as it is.
void UICom_Guild_List_Item::Refresh() {
    GuildInfo* g = _guildinfo.get();
    if (!g) return;
    const int32_t level = g->GetLevel();
    if (auto* image = _imgAmblum.Get())
        image->SetSprite(
            tp::LoadSprite({"Atlas/UI", guild_typing::EmblemSprite(guild_typing::EmblemIndex(level))}));
    SetText(_textLv, "Lv." + std::to_string(level));
    SetText(_textName, g->_name);
    SetText(_textMasterName, "[Lv." + std::to_string(g->GetMasterLv()) + "] " + g->GetMasterName());
    const int32_t count = g->GetGuildMemberNumber();
    const bool full = count >= GuildManager::GuildMemberMax;
    if (auto* t = _textguildMemberNumber.Get()) {
        t->SetText("( " + std::to_string(count) + " / " + std::to_string(GuildManager::GuildMemberMax) +
                   " )");
        t->SetColor(full ? _MaxColor : _NormalColor);
    }
    int32_t state = 0;
    // The order of the tests is the priority: a full guild shows as full even if the player has
    // applied to it, and an application hides the join type.
    if (full)
        state = kTextFull;
    else if (g->GetIfApply())
        state = kTextApplied;
    else if (g->_joinType == EGuildJoinType::NeedPermission || g->_joinType == EGuildJoinType::Private)
        state = kTextNeedPermission;
    else if (g->_joinType == EGuildJoinType::Auto)
        state = kTextAuto;
    if (state != 0) SetText(_textguildState, TableManager::GetString(state));
}

void UICom_Guild_List_Item::OnBtn_Click() {
    if (_guildinfo && _onBtnClick) _onBtnClick(_guildinfo);
}

// ---- list

void UIPanel_Guild_List::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Guild_List;
    _isFade = false;
    _guildData = &GameData::Instance().pGuildData();
    SceneObject* root = gameObject();
    _rtItemParent = engine::RectTransform::Of(root->Find("Container/GuildList/Content"));
    _gbjInformBtn = root->Find("Container/BtnInform");
    _gbjHaveExpText = root->Find("Container/HaveExpText");
    _textHaveExp = tp::FindComponent<engine::Text>(root, "Container/HaveExpText");
    _gbjBtnRefresh = root->Find("Container/BtnRefresh");
    _gbjBtnRefresh_CoolDown = root->Find("Container/BtnRefresh_CoolDown");
    _textRefreshCoolDown = tp::FindComponent<engine::Text>(root, "Container/BtnRefresh_CoolDown/Count");
    _gbjIsEmptyText = root->Find("Container/EmptyText");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
    tp::BindClick(root->Find("Container/BtnInform"), [] { PlayBtnCommon(); });
    tp::BindClick(root->Find("Container/BtnFind"), [this] { OnBtn_FindGuild(); });
    tp::BindClick(_gbjBtnRefresh.Get(), [this] { OnBtn_Refresh(); });
    tp::BindClick(root->Find("Container/BtnMake"), [this] { OnBtn_MakeGuild(); });
}

bool UIPanel_Guild_List::HideByBackButton() {
    OnBtnClose(false);
    return true;
}

void UIPanel_Guild_List::OnBtnClose(bool isSound) {
    if (isSound) PlayBtnCommon();
    Hide(true);
}

// Goes through the manager if it counts this panel as shown, and otherwise hides the panel
// directly.
void UIPanel_Guild_List::HideSelf() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsShowPanel(_uipanel_type))
        ui->HidePanel(_uipanel_type, true);
    else
        Hide(true);
}

// Dropping the search word makes the applications appear again. Rows left from an earlier opening
// are redrawn at once, before the routine has its answers.
void UIPanel_Guild_List::InIt() {
    findstring.clear();
    RefreshPlayerExp();
    RefreshItems();
    // Ends a load still waiting from an earlier call, so that two of them do not build the list
    // one after the other.
    StopRoutine("load");
    StartRoutine(CoInIt(), {.name = "load"});
}

void UIPanel_Guild_List::RefreshPlayerExp() {
    const int32_t exp = _guildData ? _guildData->pGuildExp() : 0;
    // The amount and its info button are shown only for a positive amount; without guild data it
    // counts as zero.
    for (auto* o : {_gbjInformBtn.Get(), _gbjHaveExpText.Get()})
        if (o) o->SetActive(exp > 0);
    SetText(_textHaveExp,
            TableManager::GetString(kTextOwnExp, BigIntegerUtils::ConvertToUserAssetString(exp)));
}

void UIPanel_Guild_List::RefreshItems() {
    for (auto& row : _items)
        if (auto* r = row.Get()) r->Refresh();
}

// Empties both lists and resets the request flag together, so the next CoInIt asks for the lists
// again. With the flag left set, the applications would not be requested.
void UIPanel_Guild_List::ClearList() {
    Isgetrequestjoing = false;
    if (!_guildData) return;
    _guildData->_discoverGuildLists.clear();
    _guildData->_joinRequestGuildLIsts.clear();
}

engine::Routine UIPanel_Guild_List::CoInIt() {
    WebClient* client = WebClient::Instance();
    if (!_guildData || !client) co_return;
    // An empty list alone does not prove that nothing was asked, as the player may have no
    // applications. The flag keeps such a player from causing the same request at each opening.
    if (_guildData->pJoin_RequestGuildLists().empty() && !Isgetrequestjoing) {
        Isgetrequestjoing = true;
        // The request takes exactly five ids and unused places stay 0: pending ids 7 and 9 are
        // sent as 7, 9, 0, 0, 0. Ids beyond the fifth are not sent.
        std::array<int32_t, 5> ids{};
        const auto& pending = _guildData->pJoin_RequestGuildIds();
        for (size_t i = 0; i < ids.size() && i < pending.size(); ++i) ids[i] = pending[i];
        // Has three states: no value while waiting, then true or false. It is shared with the
        // callback, so an answer arriving after this routine was stopped still writes to live
        // memory.
        auto got = std::make_shared<std::optional<bool>>();
        client->Guild_GetSelectList(ids[0], ids[1], ids[2], ids[3], ids[4], [got](bool ok) { *got = ok; });
        while (!got->has_value()) co_await engine::NextFrame();
        if (!**got) {
            HideSelf();
            co_return;
        }
    }
    // A list already filled is used again without a request, and if the applications are there
    // too, the rows are built without waiting.
    if (_guildData->pDiscoverGuildLists().empty()) {
        auto got = std::make_shared<std::optional<bool>>();
        client->Guild_GetRandomList([got](bool ok) { *got = ok; });
        while (!got->has_value()) co_await engine::NextFrame();
        if (!**got) {
            HideSelf();
            co_return;
        }
    }
    if (_RefreshCoolDownCount > 0) StartRefreshCoolDown();
    InItGuildList();
}

void UIPanel_Guild_List::StartRefreshCoolDown() {
    // Stops the running count first; two of them would write to the same label, and the earlier
    // one would bring the button back too soon.
    StopRoutine("cooldown");
    StartRoutine(CoRefreshCoolDown(), {.name = "cooldown"});
}

engine::Routine UIPanel_Guild_List::CoRefreshCoolDown() {
    if (auto* o = _gbjBtnRefresh.Get()) o->SetActive(false);
    if (auto* o = _gbjBtnRefresh_CoolDown.Get()) o->SetActive(true);
    // Shows 3, 2 and 1 for a second each, and the button returns when the loop ends.
    for (int32_t left = static_cast<int32_t>(kCoolDownSeconds); left > 0; --left) {
        SetText(_textRefreshCoolDown, std::to_string(left));
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    if (auto* o = _gbjBtnRefresh.Get()) o->SetActive(true);
    if (auto* o = _gbjBtnRefresh_CoolDown.Get()) o->SetActive(false);
}

void UIPanel_Guild_List::RefreshGuildList() {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The answer may come after the window is gone, so the callback holds a Ref and checks it
    // instead of using a bare this.
    auto done = [self = engine::Ref<UIPanel_Guild_List>(this)](bool ok) {
        if (!self) return;
        if (ok)
            self->InItGuildList();
        else
            self->HideSelf();
    };
    // Trimming only decides which request is made: a word of mere spaces gets the random list,
    // while a real one is sent untrimmed.
    if (engine::text::Trim(findstring).empty())
        client->Guild_GetRandomList(std::move(done));
    else
        client->Guild_GetSeachList(findstring, std::move(done));
}

void UIPanel_Guild_List::AddRow(const std::shared_ptr<GuildInfo>& guild) {
    SceneObject* parent = _rtItemParent.Get() ? _rtItemParent->gameObject() : nullptr;
    if (auto* row = TakePooledRow(_items, parent, true))
        row->InIt(guild, [this](std::shared_ptr<GuildInfo> g) { OnBtnClickGuild(std::move(g)); });
}

// Rebuilds the rows from the lists in GuildData; it requests nothing, so the lists have to be
// filled before the call.
void UIPanel_Guild_List::InItGuildList() {
    for (auto& row : _items)
        if (auto* r = row.Get()) r->gameObject()->SetActive(false);
    if (_guildData) {
        // Applications are added first and so stand at the top. During a search they are left out,
        // as they need not match the word.
        if (engine::text::Trim(findstring).empty())
            for (const auto& g : _guildData->pJoin_RequestGuildLists()) AddRow(g);
        for (const auto& g : _guildData->pDiscoverGuildLists()) AddRow(g);
    }
    Layout();
    // Scrolls back to the top; a position kept from a longer list could lie beyond the end of a
    // shorter one.
    if (auto* content = _rtItemParent.Get()) content->SetAnchoredPosition({0, 0});
    RefreshItems();
    if (auto* o = _gbjIsEmptyText.Get()) o->SetActive(ShownRows().empty());
}

void UIPanel_Guild_List::Layout() {
    float y = 0;
    for (auto* row : ShownRows()) {
        tp::PlaceRow(row->gameObject(), {0, -y});
        y += kRowHeight;
    }
    // The content height is the number of shown rows times kRowHeight, so hidden rows leave no
    // space at the end; the width is kept.
    if (auto* content = _rtItemParent.Get()) content->SetSizeDelta({content->sizeDelta().x, y});
}

// Walks the children of the content, not _items, so the result follows the sibling order. It is a
// separate list of pointers, which lets callers hide rows while looping over it.
std::vector<UICom_Guild_List_Item*> UIPanel_Guild_List::ShownRows() const {
    std::vector<UICom_Guild_List_Item*> out;
    if (auto* content = _rtItemParent.Get())
        for (size_t i = 0; i < content->gameObject()->childCount(); ++i)
            if (SceneObject* child = content->gameObject()->GetChild(i); child && child->activeSelf())
                if (auto* row = child->GetComponent<UICom_Guild_List_Item>()) out.push_back(row);
    return out;
}

// Requests the details of one guild again for each shown row that holds it; a guild found in both
// lists has two rows and so causes two requests.
void UIPanel_Guild_List::GetDetailCheck(int32_t guildId) {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    for (auto* row : ShownRows()) {
        if (!row->_guildinfo || row->_guildinfo->_id != guildId) continue;
        // Marked for a forced refresh before the request, which is given this same GuildInfo.
        row->_guildinfo->MakeForceRefresh_RefreshTimeChecker();
        client->Guild_GetDetail(row->_guildinfo,
                                [self = engine::Ref<UIPanel_Guild_List>(this),
                                 item = engine::Ref<UICom_Guild_List_Item>(row), guildId](bool ok) {
                                    if (ok) {
                                        // Redraws whatever guild the row holds by now, so a row
                                        // reused in the meantime does not go back to the old one.
                                        if (item) item->Refresh();
                                    } else if (self) {
                                        // Works by id and not by row for the same reason: the row
                                        // may show another guild when the failure arrives.
                                        self->RemoveGuildItem(guildId);
                                    }
                                });
    }
}

void UIPanel_Guild_List::RemoveGuildItem(int32_t guildId) {
    if (_guildData) {
        // Removes the first match from a list and does nothing if there is none. Rows hold their
        // own shared pointer, so the guild's id can still be compared below.
        auto drop = [guildId](std::vector<std::shared_ptr<GuildInfo>>& list) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [guildId](const auto& g) { return g->_id == guildId; });
            if (it != list.end()) list.erase(it);
        };
        drop(_guildData->_discoverGuildLists);
        drop(_guildData->_joinRequestGuildLIsts);
    }
    // Hides both rows of a guild that was in both lists. They stay in the pool, and Layout then
    // moves the remaining rows up.
    for (auto* row : ShownRows())
        if (row->_guildinfo && row->_guildinfo->_id == guildId) row->gameObject()->SetActive(false);
    Layout();
}

void UIPanel_Guild_List::OnBtnClickGuild(std::shared_ptr<GuildInfo> guild) {
    PlayBtnCommon();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The details window is shown first and then given the guild; if the panel is missing or of
    // another type, nothing more happens.
    if (auto* main = dynamic_cast<UIPanel_Guild_Main*>(ui->ShowPanel(EUIPanelType::Guild_Main)))
        main->InIt(std::move(guild));
}

void UIPanel_Guild_List::OnBtn_FindGuild() {
    PlayBtnCommon();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    auto* find = dynamic_cast<UIPanel_Guild_FindGuild*>(ui->ShowPanel(EUIPanelType::Guild_FindGuild));
    if (!find) return;
    find->InIt([self = engine::Ref<UIPanel_Guild_List>(this)](const std::string& keyword) {
        if (!self) return;
        // Stored before RefreshGuildList, which picks its request by this field, and the rebuild
        // reads it again to leave out the applications.
        self->findstring = keyword;
        if (!engine::text::Trim(keyword).empty()) self->RefreshGuildList();
    });
}

void UIPanel_Guild_List::OnBtn_Refresh() {
    PlayBtnCommon();
    _RefreshCoolDownCount = 5;
    StartRefreshCoolDown();
    // Has to come before the request: with the old word still set, refreshing would repeat the
    // last search instead of fetching a random list.
    findstring.clear();
    RefreshGuildList();
}

void UIPanel_Guild_List::OnBtn_MakeGuild() {
    PlayBtnCommon();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Guild_MakeGuild);
}
