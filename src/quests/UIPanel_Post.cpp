/*
 * Lists the mailbox in reusable rows and takes mails singly or all together. A row only displays
 * its mail, counts down the time left and reports presses; the window looks the mail up again by
 * id and runs the take as a routine. That routine first asks the player to pick a weapon for each
 * ticket that needs it, then sends the request, waits for the reply and fills the result popup.
 * Taking all runs the same routine mail after mail. One flag marks a take in progress and refuses
 * further presses meanwhile.
 */
#include "quests/UIPanel_Post.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/UIPanel_Post_Taken.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_Weapon_Select.h"

using engine::SceneObject;
using EItemType = Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextExpired = 99101557;
constexpr int32_t kTextNothing = 99101558;
constexpr int32_t kTextTakeAll = 99104404;
constexpr int32_t kTextTake = 99104405;
// Also the distance between rows. The row picture is 10 shorter, which leaves the gap between
// them.
constexpr float kRowHeight = 200;
constexpr float kIconStep = 84;
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Color kRowColour{0.22f, 0.22f, 0.28f, 1};
// ResolveText cuts out exactly 6 characters, the length of this marker, so the two must change
// together.
constexpr const char* kMarker = "#text=";

// The two take-all buttons share one spot, and Refresh and OnBtnRemoved show exactly one of them.
// Awake finds the parts by these names.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {680, 1100})->gameObject();
    tp::ScrollList(box, "List", "Items", kBoxColour, {640, 860}, {0, 60});
    tp::TextButton(box, "BtnTakeAll", {-150, -480}, {260, 80});
    tp::TextButton(box, "BtnTakeAll_Disabled", {-150, -480}, {260, 80});
    tp::TextButton(box, "BtnClose", {150, -480}, {220, 80});
    tp::Label(box, "Empty", {600, 60}, {0, 60}, 28);
    root.AddComponent<UIPanel_Post>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Post), Template);

// Both ends belong to the range.
bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Select tickets whose weapon the player picks, and the rows each offers.
bool IsPickedTicket(EItemType type) {
    const auto v = static_cast<int32_t>(type);
    // Note the gap: 58 is not among them. OfferedKeys and HasNoSlot work with the same numbers, so
    // a new picked ticket has to be considered there as well.
    return v == 57 || In(v, 59, 62) || v == 66;
}
// Mails that take-all leaves for a single take.
bool IsSelectMail(const MailData::MailInfo& mail) {
    // One such item is enough to hold back the whole mail.
    return std::any_of(mail._items.begin(), mail._items.end(), [](const MailData::MailItem& i) {
        return i._itemType == EItemType::Select_ego_ticket || IsPickedTicket(i._itemType);
    });
}
// Lists the ego weapons a ticket allows, in table order, by star grade and, for some tickets, by
// job. Ticket 60 offers the grade 6 Knight weapons, 66 offers grade 5 of every job, and 57 offers
// grade 6 of every job.
std::vector<int32_t> OfferedKeys(EItemType type) {
    using J = Table_Enums::EJobType;
    const auto v = static_cast<int32_t>(type);
    const int32_t grade = v == 66 ? 5 : 6;
    const std::optional<J> job = v == 59   ? std::optional<J>(J::Tank)
                                 : v == 60 ? std::optional<J>(J::Knight)
                                 : v == 61 ? std::optional<J>(J::Wizard)
                                 : v == 62 ? std::optional<J>(J::Cleric)
                                           : std::nullopt;
    std::vector<int32_t> keys;
    for (const auto* row : _103_ego_weapon::_list()) {
        if (row->_categori != Table_Enums::EWeaponType::Ego || row->_star_grade != grade) continue;
        // Without a job set, every job passes.
        if (job && row->_job != *job) continue;
        keys.push_back(row->_key);
    }
    return keys;
}
// No slot in the popup: what these became arrives in the reply's lists.
bool HasNoSlot(EItemType type) {
    const auto v = static_cast<int32_t>(type);
    // A type missing here gets a slot of its own, and anything the reply lists for it is added on
    // top, so the popup would show it twice.
    return In(v, 33, 39) || v == 48 || v == 50 || v == 54 || v == 55 || v == 56 || IsPickedTicket(type);
}

}  // namespace

// Turns a text that carries the marker into a table string; a text without it is returned
// untouched. " #text=99101557 " is trimmed, loses the marker and becomes the key 99101557. If what
// remains is not a whole number, it is logged and shown as it is.
std::string UICom_Post_Item::ResolveText(const std::string& sent, const char* errorLog) {
    if (sent.find(kMarker) == std::string::npos) return sent;
    // The marker has visible characters, so a text that gets this far is never all blanks and both
    // positions are valid.
    const auto first = sent.find_first_not_of(" \t\r\n");
    const auto last = sent.find_last_not_of(" \t\r\n");
    std::string rest = sent.substr(first, last - first + 1);
    for (auto at = rest.find(kMarker); at != std::string::npos; at = rest.find(kMarker)) rest.erase(at, 6);
    int32_t key = 0;
    const char* end = rest.data() + rest.size();
    auto [ptr, ec] = std::from_chars(rest.data(), end, key);
    // The parse must use up the whole text: "12ab" stops early, a number too big for int32_t sets
    // an error, and a leading space left behind the marker fails as well.
    if (rest.empty() || ec != std::errc() || ptr != end) {
        engine::log::Warning(std::string(errorLog) + " " + rest);
        return rest;
    }
    return TableManager::GetString(key);
}

// Fills a row that may have shown another mail before, so every cell in use is set again. The mail
// itself is not kept, only its id, a copy of its items and the time left.
void UICom_Post_Item::Init(const MailData::MailInfo& mail, std::function<void(UICom_Post_Item*)> onBtnTake,
                           std::function<void(UICom_Post_Item*)> onBtnRemoved) {
    _onBtnTake = std::move(onBtnTake);
    _onBtnRemoved = std::move(onBtnRemoved);
    _mailID = mail._id;
    if (!mail._items.empty()) _mailItems = mail._items;
    if (_textTitle) _textTitle->SetText(ResolveText(mail._title, "mail title name error"));
    if (_textMsg) _textMsg->SetText(ResolveText(mail._msg, "mail msg name error"));
    ResourceManager* res = ResourceManager::Instance();
    // Each part is switched once to its final state: a part hidden and shown again
    // wakes all it holds, and a window of many rows pays that per row.
    for (size_t i = mail._items.size(); i < _items.size(); ++i)
        if (_items[i]) _items[i]->gameObject()->SetActive(false);
    // Bounded by both lists: items beyond the row's cells are not drawn.
    for (size_t i = 0; i < mail._items.size() && i < _items.size(); ++i) {
        UICom_Post_Item_Item* icon = _items[i].Get();
        if (!icon) continue;
        const auto [type, count] = mail._items[i];
        icon->gameObject()->SetActive(true);
        // Set both ways, since a reused cell may still have the ability background on.
        if (auto* back = icon->_gbjImgAbilityBack.Get()) back->SetActive(type == EItemType::Ability_Item);
        engine::Image* image = icon->_imgIcon.Get();
        // For an ability the count field is no amount: it selects the background and icon sprites,
        // and no number is printed for it below.
        if (type == EItemType::Ability_Item) {
            if (res && icon->_imgAbilityBack)
                icon->_imgAbilityBack->SetSprite(res->GetSprite_WeaponAbilityBack(count));
            if (res && image) image->SetSprite(res->GetSprite_WeaponAbility(count));
            if (image) image->SetNativeSize();
        } else if (image) {
            if (res) image->SetSprite(res->GetSprite_ItemType(type));
            image->SetNativeSize();
            if (type == EItemType::Skin_Item) {
                // Skin sprites are brought to a height of 48 with their proportions kept: 120 by
                // 96 becomes 60 by 48. The test on the height avoids dividing by zero.
                const engine::Vec2 s = image->rectTransform()->sizeDelta();
                if (s.y > 0) image->rectTransform()->SetSizeDelta({s.x * 48 / s.y, 48});
            }
        }
        const auto v = static_cast<int32_t>(type);
        const float scale = In(v, 1, 11) || In(v, 23, 25) || In(v, 27, 32) || In(v, 63, 65) ? 2.0f : 1.0f;
        if (image) image->gameObject()->SetLocalScale({scale, scale, 1});
        std::string text;
        // These types count seconds and are always written as a time. Others get a number only
        // from 2 upwards, and abilities and skins none at all.
        if (In(v, 40, 44))
            text = TimeUtils::GetRemainTimeString_11(count);
        else if (type != EItemType::Ability_Item && type != EItemType::Skin_Item && count >= 2)
            text = BigIntegerUtils::ConvertToUserAssetString(count);
        if (icon->_textCount) icon->_textCount->SetText(text);
    }
    _remainTime = mail._remainTime;
    // The whole second now on display; Update compares against it.
    _remainTime_Int = static_cast<int32_t>(std::floor(_remainTime));
    if (_textRemainTime) _textRemainTime->SetText(TimeUtils::GetRemainTimeString(_remainTime_Int));
}

// Counts down the row's own copy of the time and rewrites the text only when the whole second
// changes. From 61.2, a step of 0.3 gives 60.9, the floor drops from 61 to 60 and the text is set
// once. Below zero the display stays at 0.
void UICom_Post_Item::Update() {
    _remainTime -= static_cast<float>(engine::Time::unscaledDeltaTime());
    const auto whole = static_cast<int32_t>(std::floor(_remainTime));
    if (whole == _remainTime_Int) return;
    _remainTime_Int = whole;
    if (_textRemainTime) _textRemainTime->SetText(TimeUtils::GetRemainTimeString(std::max(0, whole)));
}

void UICom_Post_Item::OnBtnTake() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Expiry is judged by the row's own countdown, and an expired mail is refused here without a
    // request.
    if (_remainTime <= 0) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextExpired),
                                   UIPanel_SimpleMsg::ShowPosition::Middle, {1, 1, 1, 1});
        // The row is hidden before the window is told, because OnBtnRemoved looks for rows that
        // are still active.
        gameObject()->SetActive(false);
        if (_onBtnRemoved) _onBtnRemoved(this);
        return;
    }
    if (_onBtnTake) _onBtnTake(this);
}

void UICom_Post_Item::OnClick_Item(size_t index) {
    // Presses on a cell beyond the mail's items are ignored.
    if (index >= _mailItems.size()) return;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowItemInformBox(
            InGameUtil::ItemInformStr(_mailItems[index]._itemType, _mailItems[index]._itemCount));
}

void UIPanel_Post::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Post;
    _isFade = false;
    _mailData = &GameData::Instance().pMailData();
    SceneObject* box = gameObject()->Find("Container");
    _itemContainer = box->Find("List/Items");
    _gbjBtnTakeAll = box->Find("BtnTakeAll");
    _gbjBtnTakeAll_Disabled = box->Find("BtnTakeAll_Disabled");
    _gbjEmpty = box->Find("Empty");
    if (auto* t = _gbjEmpty->GetComponent<engine::Text>()) t->SetText(TableManager::GetString(kTextNothing));
    // The label starts hidden and is shown only after a take that leaves the mailbox empty.
    _gbjEmpty->SetActive(false);
    tp::SetButtonText(_gbjBtnTakeAll.Get(), TableManager::GetString(kTextTakeAll));
    tp::SetButtonText(_gbjBtnTakeAll_Disabled.Get(), TableManager::GetString(kTextTakeAll));
    tp::SetButtonText(box->Find("BtnClose"), "X");
    tp::BindClick(_gbjBtnTakeAll.Get(), [this] { OnBtnTakeAll(); });
    // The disabled look is wired to the same handler, which answers with a short message when
    // there is nothing to take.
    tp::BindClick(_gbjBtnTakeAll_Disabled.Get(), [this] { OnBtnTakeAll(); });
    tp::BindClick(box->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

bool UIPanel_Post::Show() {
    // Read before the base call, which changes it. Showing a window that is already open therefore
    // does not rebuild its rows.
    const bool wasShown = IsShow();
    if (!UIPanel_Base::Show()) return false;
    if (!wasShown) {
        // A take cut off by closing the window (its routine stopped while the answer was on
        // its way) must not keep every later take refused.
        _taking = false;
        Refresh(true);
    }
    return true;
}

// Closes without the sound and reports the press as handled.
bool UIPanel_Post::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Post::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Builds one row with all its cells and appends it to the pool. Rows are never removed from the
// pool here, so the number of cells is fixed at creation.
UICom_Post_Item* UIPanel_Post::NewRow() {
    auto* o = tp::Picture(_itemContainer.Get(), "Item", kRowColour, {620, kRowHeight - 10})->gameObject();
    auto* row = o->AddComponent<UICom_Post_Item>();
    row->_textTitle = tp::Label(o, "Title", {420, 40}, {-90, 70}, 26, engine::TextAnchor::MiddleLeft);
    row->_textMsg = tp::Label(o, "Msg", {420, 36}, {-90, 30}, 20, engine::TextAnchor::MiddleLeft);
    row->_textRemainTime = tp::Label(o, "RemainTime", {180, 36}, {210, 70}, 20);
    for (size_t i = 0; i < MailData::kMaxItems; ++i) {
        // Cells are 76 wide and 84 apart, so the first three sit at -250, -166 and -82.
        auto* cell = tp::AddButton(tp::Picture(o, "Item" + std::to_string(i), {0.3f, 0.3f, 0.36f, 1},
                                               {76, 76}, {-250 + kIconStep * static_cast<float>(i), -45}))
                         ->gameObject();
        auto* back = tp::Picture(cell, "AbilityBack", {1, 1, 1, 1}, {70, 70});
        auto* icon = tp::Picture(cell, "Icon", {1, 1, 1, 1}, {60, 60});
        auto* item = cell->AddComponent<UICom_Post_Item_Item>();
        item->_gbjImgAbilityBack = back->gameObject();
        item->_imgAbilityBack = back;
        item->_imgIcon = icon;
        item->_textCount = tp::Label(cell, "Count", {80, 24}, {0, -28}, 18);
        // The lambda holds the row and the cell's position, not the item, so it stays right when
        // the row is given another mail.
        tp::BindClick(cell, [row, i] { row->OnClick_Item(i); });
        row->_items.emplace_back(item);
    }
    auto* take = tp::TextButton(o, "BtnTake", {220, -45}, {150, 70});
    tp::SetButtonText(take, TableManager::GetString(kTextTake));
    tp::BindClick(take, [row] { row->OnBtnTake(); });
    _items.emplace_back(row);
    return row;
}

// Matches the rows to the mails that have time left, reusing rows from the front and adding new
// ones as needed. The flag asks for the message box when nothing is left to show; only the opening
// passes true.
void UIPanel_Post::Refresh(bool show_error_message) {
    size_t filled = 0;
    for (const auto& mail : _mailData->pMails()) {
        if (mail->_remainTime <= 0) continue;
        // When the pool runs out, filled equals its size, so the new row lands at exactly this
        // index.
        UICom_Post_Item* row = filled < _items.size() ? _items[filled].Get() : NewRow();
        row->gameObject()->SetActive(true);
        // Rows are placed by their centre, from the top down: -100, -300, -500. Expired mails do
        // not advance the count and leave no gap.
        tp::PlaceRow(row->gameObject(), {0, -kRowHeight / 2 - kRowHeight * static_cast<float>(filled)});
        row->Init(
            *mail, [this](UICom_Post_Item* r) { OnBtnTake(r); },
            [this](UICom_Post_Item* r) { OnBtnRemoved(r); });
        ++filled;
    }
    // Only rows left over are hidden: hiding and showing a kept row again would wake
    // every part of it for nothing.
    for (size_t i = filled; i < _items.size(); ++i)
        if (_items[i]) _items[i]->gameObject()->SetActive(false);
    if (auto* list = engine::RectTransform::Of(_itemContainer.Get()))
        list->SetSizeDelta({list->sizeDelta().x, kRowHeight * static_cast<float>(filled)});
    _gbjBtnTakeAll->SetActive(filled > 0);
    _gbjBtnTakeAll_Disabled->SetActive(filled == 0);
    // The box comes from a routine, after a short wait, so the window is up before it appears.
    if (show_error_message && filled == 0) StartRoutine(CoEmptyMessage(), {.name = "UIPanel_Post.Empty"});
    _gbjEmpty->SetActive(false);
}

engine::Routine UIPanel_Post::CoEmptyMessage() {
    co_await engine::WaitForSecondsRealtime(0.5);
    // The answer may come after the window is gone, so the callback holds a ref and checks it.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(TableManager::GetString(kTextNothing), EMessageBoxType::OK,
                           [ref = engine::Ref<UIPanel_Post>(this)](bool) {
                               if (ref) ref->Hide(false);
                           });
}

// Only the take-all buttons need updating: the row has already hidden itself. The other rows keep
// their places until the next Refresh.
void UIPanel_Post::OnBtnRemoved(UICom_Post_Item*) {
    const bool any = std::any_of(_items.begin(), _items.end(),
                                 [](const auto& r) { return r && r->gameObject()->activeSelf(); });
    _gbjBtnTakeAll->SetActive(any);
    _gbjBtnTakeAll_Disabled->SetActive(!any);
}

void UIPanel_Post::OnBtnTake(UICom_Post_Item* row) {
    if (_taking) return;
    // Looked up by id at the press, since the mailbox may have changed after the row was filled.
    auto mail = _mailData->GetMail(row->pMailID());
    // A reload dropped the row's mail: show the mailbox as it is now.
    if (!mail) {
        Refresh(false);
        return;
    }
    // The row is held by ref because the reply can arrive much later.
    engine::Ref<UICom_Post_Item> ref(row);
    StartRoutine(CoTake(mail,
                        [this, ref](bool ok) {
                            if (!ok) return;
                            // Only this row is hidden. The list is not laid out again, so the rest
                            // do not jump under the player's finger.
                            if (ref) ref->gameObject()->SetActive(false);
                            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakePostItem());
                            _gbjEmpty->SetActive(_mailData->pMails().empty());
                        }),
                 {.name = "UIPanel_Post.Take"});
}

void UIPanel_Post::OnBtnTakeAll() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Tested after the sound, so a refused press still clicks.
    if (_taking) return;
    StartRoutine(CoTakeAll(), {.name = "UIPanel_Post.TakeAll"});
}

// Takes one mail from weapon choice to result popup. Every way out clears the flag first and then
// calls onResult once. CoTakeAll waits for that call, so a new early exit without it would leave
// the walk waiting for good.
engine::Routine UIPanel_Post::CoTake(std::shared_ptr<MailData::MailInfo> mail,
                                     std::function<void(bool)> onResult) {
    _taking = true;
    // Slot i belongs to the mail's item i. Clearing matters because the array is a member and
    // would still hold the choices of the previous take.
    _selectInfos.fill(0);
    UIManager* ui = UIManager::Instance();
    for (size_t i = 0; i < mail->_items.size(); ++i) {
        if (!IsPickedTicket(mail->_items[i]._itemType)) continue;
        auto* picker =
            ui ? dynamic_cast<UIPanel_Weapon_Select*>(ui->ShowPanel(EUIPanelType::Weapon_Select)) : nullptr;
        if (!picker) break;
        auto answer = std::make_shared<std::optional<int32_t>>();
        picker->Init(OfferedKeys(mail->_items[i]._itemType), [answer](int32_t key) { *answer = key; });
        // The wait holds a plain pointer: this frame's `answer` outlives it, and a counted
        // copy inside a co_await's lambda temporary was released twice here (seen by the
        // sanitizer), freeing the answer under the picker's callback.
        const auto* picked = answer.get();
        co_await engine::WaitUntil([picked] { return picked->has_value(); });
        ui->HidePanel(EUIPanelType::Weapon_Select, true);
        // Key 0 means the player picked nothing. The take ends here, before any request is sent,
        // even if earlier tickets in this mail were already chosen.
        if (**answer == 0) {
            _taking = false;
            onResult(false);
            co_return;
        }
        if (i < _selectInfos.size()) _selectInfos[i] = **answer;
    }
    struct Reply {
        bool ok = false;
        std::shared_ptr<MailData::MailInfo> mail;
        MailTake::Result result;
    };
    // Shared with the callback, so the reply has somewhere to land even if this routine has been
    // stopped by then.
    auto reply = std::make_shared<std::optional<Reply>>();
    WebClient* client = WebClient::Instance();
    if (!client) {
        _taking = false;
        onResult(false);
        co_return;
    }
    client->GetMailItem(mail, _selectInfos, [reply](bool ok, auto m, MailTake::Result r) {
        *reply = Reply{ok, std::move(m), std::move(r)};
    });
    const auto* replied = reply.get();  // a plain pointer in the wait, as above
    co_await engine::WaitUntil([replied] { return replied->has_value(); });
    // Cleared before the outcome is looked at, so success and failure both allow the next take.
    _taking = false;
    if (!(*reply)->ok || !(*reply)->mail) {
        onResult(false);
        co_return;
    }
    // Both references point into the reply, which this routine keeps alive to its end.
    const MailData::MailInfo& taken = *(*reply)->mail;
    const MailTake::Result& result = (*reply)->result;
    auto* popup = ui ? dynamic_cast<UIPanel_Post_Taken*>(ui->ShowPanel(EUIPanelType::Post_Taken)) : nullptr;
    if (popup) {
        // Init comes before the slots are added one by one. Items that turn into something else
        // are left out of the loop and appear through the reply's lists further down.
        popup->Init(taken._items);
        for (const auto& item : taken._items) {
            if (!HasNoSlot(item._itemType)) popup->AddItem(item._itemType, item._itemCount);
            if (item._itemType == EItemType::Skin_ticket)
                GameData::Instance()._skin_info.free_skin_ticket += item._itemCount;
        }
        if (!result.egos.empty()) {
            for (const auto& ego : result.egos) popup->AddItem_Ego(ego);
            // The weapon presentation is left out when the mail held a select ticket.
            if (!IsSelectMail(taken)) popup->ShowGetEgoEffect(nullptr);
        }
        for (int32_t key : result.abilities) popup->AddItem_Ability(key);
        for (int32_t key : result.skin_item_ids) popup->AddItem_SkinItemId(key);
        for (const SkinData& s : result.skins) popup->AddItem_Skin(s);
        // One presentation: of the Skin_Item keys when there are any, else of the reply's skins.
        if (!result.skin_item_ids.empty() || !result.skins.empty()) popup->ShowGetSkinEffect(nullptr);
    }
    // Reported even when the popup could not be shown, since the mail has been taken by then.
    onResult(true);
}

// Takes the mails one at a time, each waiting for the one before. Expired mails and those that
// need a choice are passed over, so no weapon picker opens during the walk.
engine::Routine UIPanel_Post::CoTakeAll() {
    bool tried = false;
    // From the last mail to the first: the list shrinks behind the walk.
    for (size_t n = _mailData->pMails().size(); n > 0; --n) {
        // The list can change during each wait, so the index is checked again on every turn. If it
        // drops to 2 entries while n is 4, then 4 and 3 are skipped and the walk goes on at 2.
        if (n > _mailData->pMails().size()) continue;
        // Holds the mail itself, not its place in the list, which may shift before the take ends.
        auto mail = _mailData->pMails()[n - 1];
        if (mail->_remainTime <= 0 || IsSelectMail(*mail)) continue;
        tried = true;
        auto done = std::make_shared<std::optional<bool>>();
        StartRoutine(CoTake(mail, [done](bool ok) { *done = ok; }), {.name = "UIPanel_Post.Take"});
        const auto* taken = done.get();  // a plain pointer in the wait, as in CoTake
        co_await engine::WaitUntil([taken] { return taken->has_value(); });
        // The first failure stops the walk. Mails taken before it stay taken, so the rows are
        // rebuilt to match.
        if (!**done) {
            Refresh(false);
            co_return;
        }
    }
    // Also reached when the mailbox holds only expired mails or ones that need a choice.
    if (!tried) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNothing));
        co_return;
    }
    Refresh(false);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakePostItem());
    // Has to follow Refresh, which hides this label each time.
    _gbjEmpty->SetActive(_mailData->pMails().empty());
}

// Gives plain pointers in pool order, leaving out rows that are hidden after a take or spare.
std::vector<UICom_Post_Item*> UIPanel_Post::ShownRows() const {
    std::vector<UICom_Post_Item*> out;
    for (const auto& r : _items)
        if (r && r->gameObject()->activeSelf()) out.push_back(r.Get());
    return out;
}
