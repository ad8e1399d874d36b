/*
 * Runs the skin tab of the shop: six formation slots, the list of owned and undiscovered skins,
 * the detail view, placing, level-ups and two kinds of draw. Template builds the objects, Awake
 * binds them by path, and OnShown and Refresh fill them from GameData. Requests go through
 * WebClient, and their callbacks hold an engine::Ref to the tab because it may be gone when the
 * reply comes. Placing takes several steps joined by _selected_skin_data: OnClick_Select sets it,
 * OnClick_Equip opens the choice of a slot, and ProcessEquip sends the request.
 */
#include "skins/screens/UICom_Shop_Skin.h"

#include <algorithm>
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "skins/SkinOdds.h"
#include "skins/SkinState.h"
#include "skins/screens/SkinScreenParts.h"
#include "skins/screens/UICom_Shop_SelectedSkin.h"
#include "skins/screens/UICom_Shop_SkinLevelUpEffect.h"
#include "skins/screens/UICom_Shop_SkinSlot.h"
#include "skins/screens/UICom_Shop_Skin_MyItem.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace ss = skin_screens;
namespace tween = engine::tween;

namespace {

using skin_screens::kWhite;
constexpr engine::Color kBonusColor{0.55f, 0.95f, 0.6f, 1};
// Three whole rows of items, so none stands half out of the list at rest.
constexpr Vec2 kListSize{700, 648};
constexpr float kListY = -59;
constexpr int kColumns = 4;
constexpr float kCellGap = 16;
constexpr float kAreaGap = 12;

// The tab's counters, left to right; the first and the fourth are shown.
struct Counter {
    // The amount is a plain function pointer, which the lambdas below can fill because they
    // capture nothing.
    const char* icon;
    int64_t (*amount)(const GameData&);
};
// The index ties several things together: entry i belongs to the object "Counter<i>", to
// _textCounters[i] and to _shownAmounts[i]. Reordering the entries also changes which ones OnShown
// switches on by its indices 0 and 3.
const Counter kCounterKinds[UICom_Shop_Skin::kCounters] = {
    {"Goods_Gem", [](const GameData& g) { return g.GetGem(); }},
    {"Goods_Skin_Ticket",
     [](const GameData& g) { return static_cast<int64_t>(g._skin_info.free_skin_ticket); }},
    {"Goods_Gold", [](const GameData& g) { return g.GetGold(); }},
    {"Goods_Obsidian", [](const GameData& g) { return g.GetObsidian(); }},
};

int64_t GV(int32_t key) {
    return _101_global_value::Value1(key);
}

// Returns the inner box and not the popup, so what callers add lies under "<name>/Box", as the
// paths in Awake expect.
SceneObject* Popup(SceneObject* root, const std::string& name, Vec2 size, Vec2 pos = {0, 0}) {
    auto* popup = tp::Rect(root, name, {720, 1280})->gameObject();
    auto* dim = tp::Picture(popup, "Dim", {0, 0, 0, 0.75f}, {0, 0});
    tp::Cover(dim->rectTransform());
    return tp::Picture(popup, "Box", {0.2f, 0.22f, 0.3f, 1}, size, pos)->gameObject();
}

SceneObject* CloseButton(SceneObject* parent, Vec2 pos) {
    auto* close = tp::AddButton(tp::Picture(parent, "BtnClose", {"Atlas/UI", "Btn_Close"}, {64, 64}, pos));
    return close->gameObject();
}

// A draw button: its caption above, its price below.
void DrawButton(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    auto* face = tp::AddButton(tp::Picture(parent, name, {0.16f, 0.4f, 0.52f, 1}, size, pos))->gameObject();
    tp::Label(face, "Caption", {size.x - 16, 40}, {0, 22}, 26)->SetColor(kWhite);
    tp::Label(face, "Price", {size.x - 16, 34}, {0, -24}, 24)->SetColor({1, 0.9f, 0.55f, 1});
}

void OddsPopup(SceneObject* root, const std::string& name) {
    SceneObject* box = Popup(root, name, {620, 900}, {0, 20});
    tp::Label(box, "Title", {440, 50}, {0, 400}, 30)->SetColor(kWhite);
    CloseButton(box, {270, 400});
    tp::TextButton(box, "BtnNormal", {-150, 330}, {260, 64});
    tp::TextButton(box, "BtnExcellent", {150, 330}, {260, 64});
    tp::ScrollList(box, "List", "Content", {0.1f, 0.1f, 0.14f, 1}, {580, 640}, {0, -40});
}

// The object names given here are a contract with Awake, which finds each piece by its path; a
// name changed on one side only leaves a ref empty.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({720, 1280});
    tp::Label(&root, "Title", {300, 50}, {-190, 530}, 30)->SetColor(kWhite);
    for (size_t i = 0; i < UICom_Shop_Skin::kCounters; ++i) {
        // The last three counters share the place at 240, which works because OnShown shows just
        // one of them.
        const float x = i == 0 ? 80.0f : 240.0f;
        auto* counter =
            tp::Picture(&root, "Counter" + std::to_string(i), {0.1f, 0.1f, 0.14f, 1}, {150, 44}, {x, 530});
        counter->SetRaycastTarget(false);
        tp::Picture(counter->gameObject(), "Icon", {"Atlas/UI", kCounterKinds[i].icon}, {36, 36}, {-52, 0})
            ->SetRaycastTarget(false);
        tp::Label(counter->gameObject(), "Text", {100, 40}, {20, 0}, 22)->SetColor(kWhite);
    }
    tp::Label(&root, "Bonus", {320, 40}, {-170, 470}, 26)->SetColor(kBonusColor);
    tp::Label(&root, "TotalLevel", {320, 40}, {170, 470}, 26)->SetColor(kWhite);
    auto* slots = tp::Rect(&root, "Slots", {700, 160}, {0, 355})->gameObject();
    for (int i = 0; i < 6; ++i) {
        // The six slots stand 115 apart from -287.5 to 287.5, which centres the row.
        auto* slot = tp::Rect(slots, "Slot" + std::to_string(i + 1), UICom_Shop_SkinSlot::kSize,
                              {-287.5f + 115.0f * static_cast<float>(i), 0})
                         ->gameObject();
        UICom_Shop_SkinSlot::Build(slot);
    }
    auto* content = tp::ScrollList(&root, "List", "Content", {0.08f, 0.08f, 0.1f, 1}, kListSize, {0, kListY});
    for (const char* area : {"MySkins", "Undiscovered"}) {
        // The areas start with no height and hang from the top edge, so LayoutList can stack them
        // downward once it knows how many items each one holds.
        auto* rt = tp::Rect(content->gameObject(), area, {kListSize.x, 0});
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->SetPivot({0.5f, 1});
    }
    DrawButton(&root, "BtnGotchaNormal", {-170, -445}, {320, 110});
    DrawButton(&root, "BtnGotchaExcellent", {170, -445}, {320, 110});

    // The placing popup covers the list and leaves the slots free to be tapped.
    auto* equip = tp::Picture(&root, "EquipPopup", {0.12f, 0.14f, 0.2f, 0.97f}, kListSize, {0, kListY});
    UICom_Shop_Skin_MyItem::Build(
        tp::Rect(equip->gameObject(), "Item", UICom_Shop_Skin_MyItem::kSize, {0, 80})->gameObject(), false);
    tp::TextButton(equip->gameObject(), "BtnCancel", {0, -150}, {240, 80});

    SceneObject* gotcha = Popup(&root, "GotchaPopup", {580, 560});
    tp::Label(gotcha, "Title", {420, 50}, {0, 230}, 30)->SetColor(kWhite);
    CloseButton(gotcha, {245, 230});
    tp::AddButton(tp::Picture(gotcha, "BtnOdds", {"Atlas/UI", "Btn_Help"}, {60, 60}, {-245, 230}));
    auto* desc = tp::Label(gotcha, "Desc", {520, 160}, {0, 60}, 24);
    desc->SetColor(kWhite);
    // The two run buttons lie on the same spot; the openers of this popup show the one and hide
    // the other.
    DrawButton(gotcha, "BtnRunNormal", {0, -170}, {340, 120});
    DrawButton(gotcha, "BtnRunExcellent", {0, -170}, {340, 120});

    OddsPopup(&root, "OddsNormal");
    OddsPopup(&root, "OddsExcellent");
    UICom_Shop_SelectedSkin::Build(tp::Rect(&root, "Selected", {720, 1280})->gameObject());
    UICom_Shop_SkinLevelUpEffect::Build(tp::Rect(&root, "LevelUpEffect", {720, 1280})->gameObject());
    // Added last, so every piece exists by the time Awake searches for it.
    root.AddComponent<UICom_Shop_Skin>();
}

// Initialising this constant is what registers Template under the tab's path; nothing in this file
// calls Template directly.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Shop_Skin::kTemplatePath, Template);

engine::Text* TextAt(SceneObject* root, const std::string& path) {
    return tp::FindComponent<engine::Text>(root, path);
}

}  // namespace

void UICom_Shop_Skin::Awake() {
    SceneObject* root = gameObject();
    _textTitle = TextAt(root, "Title");
    _textBonus = TextAt(root, "Bonus");
    _textTotalLevel = TextAt(root, "TotalLevel");
    for (size_t i = 0; i < kCounters; ++i) {
        _gbjCounters[i] = root->Find("Counter" + std::to_string(i));
        _textCounters[i] = TextAt(root, "Counter" + std::to_string(i) + "/Text");
    }
    _scroll = tp::FindComponent<engine::ScrollRect>(root, "List");
    _content = engine::RectTransform::Of(root->Find("List/Content"));
    _areaMySkins = engine::RectTransform::Of(root->Find("List/Content/MySkins"));
    _areaUndiscovered = engine::RectTransform::Of(root->Find("List/Content/Undiscovered"));
    for (size_t i = 0; i < 6; ++i) {
        // Slot objects are named from 1 while the array counts from 0, so _my_skin_slots[0] is
        // "Slot1".
        _my_skin_slots[i] =
            tp::FindComponent<UICom_Shop_SkinSlot>(root, "Slots/Slot" + std::to_string(i + 1));
        // A slot reports a tap in one of two ways: with its row, which opens the detail view, or
        // with its index, which completes a placing. The index counts from 0, and ProcessEquip
        // turns it into a slot number.
        if (auto* slot = _my_skin_slots[i].Get()) {
            slot->SetEventClick([this](_137_Skins::Values* row) { OnClick_Select(row); });
            slot->SetEventEquip([this](int32_t index) { ProcessEquip(index); });
        }
    }
    _selected = tp::FindComponent<UICom_Shop_SelectedSkin>(root, "Selected");
    if (auto* view = _selected.Get()) {
        // The detail view only reports what was pressed; the requests and the popups that follow
        // are handled here.
        view->SetEvents(
            [this](_137_Skins::Values* row, bool on, int32_t slot) { OnClick_Equip(row, on, slot); },
            [this](_137_Skins::Values* row, const SkinData& skin, int64_t price) {
                OnClick_LevelUp(row, skin, price);
            });
        view->SetBackdropAction([this] { OnClick_Close_SelectPositionPopup(); });
    }
    _gbjEquipPopup = root->Find("EquipPopup");
    _equip_wait = tp::FindComponent<UICom_Shop_Skin_MyItem>(root, "EquipPopup/Item");
    _btnEquipCancel = root->Find("EquipPopup/BtnCancel");
    tp::SetButtonText(_btnEquipCancel.Get(), TableManager::GetString(99101408));
    tp::BindClick(_btnEquipCancel.Get(), [this] { OnClick_Cancel_Equip(true); });

    _gbjGotchaPopup = root->Find("GotchaPopup");
    _textGotchaTitle = TextAt(root, "GotchaPopup/Box/Title");
    _textGotchaDesc = TextAt(root, "GotchaPopup/Box/Desc");
    _btnRunNormal = root->Find("GotchaPopup/Box/BtnRunNormal");
    _btnRunExcellent = root->Find("GotchaPopup/Box/BtnRunExcellent");
    _btnGotchaOdds = root->Find("GotchaPopup/Box/BtnOdds");
    _btnGotchaClose = root->Find("GotchaPopup/Box/BtnClose");
    _textPopupTickets = TextAt(root, "GotchaPopup/Box/BtnRunNormal/Price");
    _textPopupPrice = TextAt(root, "GotchaPopup/Box/BtnRunExcellent/Price");
    _btnGotchaNormal = root->Find("BtnGotchaNormal");
    _btnGotchaExcellent = root->Find("BtnGotchaExcellent");
    _textBtnTickets = TextAt(root, "BtnGotchaNormal/Price");
    _textBtnPrice = TextAt(root, "BtnGotchaExcellent/Price");
    for (const char* path : {"BtnGotchaNormal/Caption", "GotchaPopup/Box/BtnRunNormal/Caption"})
        if (auto* t = TextAt(root, path)) t->SetText(TableManager::GetString(kTextNormal));
    for (const char* path : {"BtnGotchaExcellent/Caption", "GotchaPopup/Box/BtnRunExcellent/Caption"})
        if (auto* t = TextAt(root, path)) t->SetText(TableManager::GetString(kTextExcellent));
    tp::BindClick(_btnGotchaNormal.Get(), [this] { OnClick_Gotcha_Normal(); });
    tp::BindClick(_btnGotchaExcellent.Get(), [this] { OnClick_Gotcha_Excellent(); });
    tp::BindClick(_btnRunNormal.Get(), [this] { OnClick_Gotcha_Popup_RunNormal(); });
    tp::BindClick(_btnRunExcellent.Get(), [this] { OnClick_Gotcha_Popup_RunExcellent(); });
    tp::BindClick(_btnGotchaOdds.Get(), [this] { OnClick_Gotcha_WinningTable_Show(); });
    tp::BindClick(_btnGotchaClose.Get(), [this] { OnClick_Gotcha_PopupClose(); });

    // Index 0 is the normal draw and 1 the excellent one, in _gbjOddsPopups and _oddsContents
    // alike; BuildOdds and the show handlers rely on this order.
    const char* odds[2] = {"OddsNormal", "OddsExcellent"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string box = std::string(odds[i]) + "/Box";
        _gbjOddsPopups[i] = root->Find(odds[i]);
        _oddsContents[i] = engine::RectTransform::Of(root->Find(box + "/List/Content"));
        if (auto* t = TextAt(root, box + "/Title"))
            t->SetText(TableManager::GetString(i == 0 ? kTextNormal : kTextExcellent));
        // Both odds popups carry both switch buttons, so the player can go from either table to
        // the other.
        SceneObject* toNormal = root->Find(box + "/BtnNormal");
        SceneObject* toExcellent = root->Find(box + "/BtnExcellent");
        tp::SetButtonText(toNormal, TableManager::GetString(kTextNormal));
        tp::SetButtonText(toExcellent, TableManager::GetString(kTextExcellent));
        tp::BindClick(toNormal, [this] { OnClick_Gotcha_WinningTable_Show_Normal(); });
        tp::BindClick(toExcellent, [this] { OnClick_Gotcha_WinningTable_Show_Excellent(); });
        tp::BindClick(root->Find(box + "/BtnClose"), [this] { OnClick_Gotcha_WinningTable_Hide(); });
    }
    _skin_level_up_effect = tp::FindComponent<UICom_Shop_SkinLevelUpEffect>(root, "LevelUpEffect");

    // All popups are hidden at the end, when their pieces are bound, so the tab opens with the
    // slots and the list alone.
    if (auto* view = _selected.Get()) ss::SetActive(view->gameObject(), false);
    ss::SetActive(_gbjEquipPopup, false);
    ss::SetActive(_gbjGotchaPopup, false);
    if (auto* effect = _skin_level_up_effect.Get()) ss::SetActive(effect->gameObject(), false);
    for (const auto& popup : _gbjOddsPopups) ss::SetActive(popup, false);
}

void UICom_Shop_Skin::OnEnable() {
    OnShown();
}

// Brings the tab to its opening state each time it is enabled. The resets of _shownAmounts and
// _bonus_ratio have to come before RefreshCounters and Refresh, which compare against them.
void UICom_Shop_Skin::OnShown() {
    if (auto* t = _textTitle.Get()) t->SetText(TableManager::GetString(kTextTitle));
    for (const auto& c : _gbjCounters) ss::SetActive(c, false);
    ss::SetActive(_gbjCounters[0], true);
    ss::SetActive(_gbjCounters[3], true);
    // No counter text is taken as current: even an amount of 0 differs from -1 and is written.
    _shownAmounts.fill(-1);
    RefreshCounters();
    // BuildOdds adds labels without removing old ones, so a second run would double every line.
    if (!init) {
        init = true;
        BuildOdds();
    }
    // Makes the stored ratio differ from the real one, so that the bonus counts up anew whenever
    // the tab is shown.
    _bonus_ratio = -1;
    Refresh(true);
}

// Amounts and scroll position are polled here, so code that changes GameData does not have to tell
// the counters.
void UICom_Shop_Skin::Update() {
    RefreshCounters();
    ShowItemsInView();
}

// Keeps active just the items that touch the visible part of the list. It works from the positions
// LayoutList has set, so it must not run before the layout on a new list.
void UICom_Shop_Skin::ShowItemsInView() {
    auto* content = _content.Get();
    if (!content) return;
    // The band of the content the list shows, measured down from the content's top.
    const float from = content->anchoredPosition().y;
    const float to = from + kListSize.y;
    for (const auto& ref : _list_skin_items) {
        auto* item = ref.Get();
        if (!item) continue;
        SceneObject* o = item->gameObject();
        const auto* area = engine::RectTransform::Of(o->parent());
        const auto* rt = engine::RectTransform::Of(o);
        if (!area || !rt) continue;
        // Positions run negative downward and items have their pivot at the top, so the negated
        // sum is the distance of the item's upper edge from the content's top. An area at -400
        // with an item at -8 gives 408.
        const float top = -area->anchoredPosition().y - rt->anchoredPosition().y;
        // An item that merely touches the edge of the band counts as outside. With the list at
        // rest the band is 0 to 648, so an item whose top is at 700 stays off until the content
        // has moved by more than 52.
        const bool inView = top < to && top + UICom_Shop_Skin_MyItem::kSize.y > from;
        if (o->activeSelf() != inView) o->SetActive(inView);
    }
}

void UICom_Shop_Skin::RefreshCounters() {
    const GameData& game = GameData::Instance();
    for (size_t i = 0; i < kCounters; ++i) {
        // Hidden counters are skipped, and their stored amount stays at -1.
        if (!_gbjCounters[i] || !_gbjCounters[i]->activeSelf()) continue;
        const int64_t amount = kCounterKinds[i].amount(game);
        // This runs on every update, so the text is formatted and set only when the amount has
        // changed.
        if (amount == _shownAmounts[i]) continue;
        _shownAmounts[i] = amount;
        if (auto* t = _textCounters[i].Get()) t->SetText(ss::Fmt("{0:N0}", amount));
    }
}

void UICom_Shop_Skin::BuildOdds() {
    for (size_t i = 0; i < 2; ++i) {
        auto* content = _oddsContents[i].Get();
        if (!content) continue;
        float y = 0;
        // The argument picks the table: index 1 asks for the excellent draw's lines, index 0 for
        // the normal ones.
        for (const SkinOdds::Line& line : SkinOdds::Lines(i == 1)) {
            auto* text = tp::Label(content->gameObject(), "Line", {540, 44}, {}, 24);
            text->SetColor(kWhite);
            text->SetText(TableManager::GetString(kTextOddsLine, line.row->_star_grade,
                                                  ss::Fmt("{0} - {1}%", ss::Name(*line.row), line.percent)));
            // Lines are 44 high and placed 48 apart, and the content grows to the sum, so 10 lines
            // make it 480 high.
            tp::PlaceRow(text->gameObject(), {0, -y});
            y += 48;
        }
        content->SetSizeDelta({content->sizeDelta().x, y});
    }
}

// Redraws everything that depends on GameData. With force the items are always built anew; without
// it that happens only when the listed or the owned skins differ from the last build, and
// otherwise the existing items refresh themselves.
void UICom_Shop_Skin::Refresh(bool force) {
    GameData& game = GameData::Instance();
    int32_t totalLevel = 0;
    for (const auto& s : game._skins) totalLevel += s.skin_level;
    if (auto* t = _textTotalLevel.Get()) t->SetText(TableManager::GetString(kTextTotalLevel, totalLevel));

    game.Skin_CalculateBonusHpRate();
    // The count-up starts only for a changed ratio, so a refresh after placing a skin does not
    // replay it needlessly.
    if (game._skin_bonus_hp_ratio != _bonus_ratio) {
        _bonus_ratio = game._skin_bonus_hp_ratio;
        CountUpBonus(_bonus_ratio);
    }

    const auto ids = game._skin_formation.GetIds();
    for (size_t i = 0; i < 6; ++i) {
        auto* slot = _my_skin_slots[i].Get();
        if (!slot) continue;
        // Skin and row are handed over together or not at all: an id with no owned record, or a
        // record with no table row, leaves the slot empty.
        const SkinData* skin = SkinState::FindOwned(game, ids[i]);
        _137_Skins::Values* row = skin ? _137_Skins::GetItem(skin->item_id) : nullptr;
        if (skin && row)
            slot->Init(static_cast<int32_t>(i), skin, row);
        else
            slot->Init(static_cast<int32_t>(i), nullptr, nullptr);
    }

    std::vector<_137_Skins::Values*> candidates;
    for (auto* row : _137_Skins::_list())
        if (SkinState::FindOwnedByKey(game, row->_key) || SkinOdds::IsOnSale(*row)) candidates.push_back(row);
    // Equal sizes can hide a swap, so the loops below also look for a listed row that is no
    // candidate any more and for an owned key that is gone. If one skin leaves the sale as another
    // enters, the count stays the same and the first loop notices it.
    bool rebuild =
        force || candidates.size() != _copiedList.size() || _own_skins.size() != game._skins.size();
    for (auto* row : _copiedList)
        if (!rebuild && std::find(candidates.begin(), candidates.end(), row) == candidates.end())
            rebuild = true;
    for (int32_t key : _own_skins)
        if (!rebuild && !SkinState::FindOwnedByKey(game, key)) rebuild = true;
    if (rebuild) {
        RebuildList(candidates);
    } else {
        for (const auto& item : _list_skin_items)
            if (auto* i = item.Get()) i->Refresh();
    }
    // The order matters, since ShowItemsInView reads the positions that LayoutList writes.
    LayoutList();
    ShowItemsInView();

    // Every refresh also closes the draw popup, and its description is emptied below until one of
    // the openers sets it again.
    ss::SetActive(_gbjGotchaPopup, false);
    // Held tickets come first, then the number a draw needs. The same string goes to the button on
    // the tab and to the one in the popup, so the two cannot differ.
    const std::string tickets =
        ss::Fmt("{0:N0}/{1:N0}", game._skin_info.free_skin_ticket, GV(kTicketsPerDraw));
    const std::string price = ss::Fmt("{0:N0}", GV(kGemsPerDraw));
    for (auto* t : {_textPopupTickets.Get(), _textBtnTickets.Get()})
        if (t) t->SetText(tickets);
    for (auto* t : {_textPopupPrice.Get(), _textBtnPrice.Get()})
        if (t) t->SetText(price);
    if (auto* t = _textGotchaDesc.Get()) t->SetText("");
}

// Throws the items away and builds them again from the candidates. It sets their sibling order but
// no positions, so LayoutList has to follow.
void UICom_Shop_Skin::RebuildList(const std::vector<_137_Skins::Values*>& candidates) {
    ++_rebuilds;
    // The old items must be gone at once, because LayoutList counts the children of each area and
    // would otherwise leave room for them.
    for (const auto& item : _list_skin_items)
        if (auto* i = item.Get()) engine::DestroyImmediate(i->gameObject());
    _list_skin_items.clear();
    _own_skins.clear();
    // The copy also holds rows that get no item because of _use, since Refresh compares it with
    // the unfiltered candidates.
    _copiedList = candidates;
    // The sort is stable, so rows with an equal _order keep the sequence of the table.
    std::stable_sort(_copiedList.begin(), _copiedList.end(),
                     [](const auto* a, const auto* b) { return a->_order < b->_order; });
    GameData& game = GameData::Instance();
    for (auto* row : _copiedList) {
        if (row->_use != 1) continue;
        const bool owned = SkinState::FindOwnedByKey(game, row->_key) != nullptr;
        auto* area = (owned ? _areaMySkins : _areaUndiscovered).Get();
        if (!area) continue;
        auto* o = SceneObject::Create("Item_" + std::to_string(row->_key), area->gameObject());
        UICom_Shop_Skin_MyItem* item = UICom_Shop_Skin_MyItem::Build(o);
        // Records the skins shown as owned in this build, against which Refresh later checks for
        // losses.
        if (owned) _own_skins.push_back(row->_key);
        item->Init(row, [this](_137_Skins::Values* r) { OnClick_Select(r); });
        _list_skin_items.emplace_back(item);
    }
    // Moves placed skins to the front of their area. Going backward keeps their order among
    // themselves: with A, B, C, D and B and D placed, D moves first, giving D, A, B, C, and then
    // B, giving B, D, A, C.
    for (auto it = _list_skin_items.rbegin(); it != _list_skin_items.rend(); ++it)
        if (auto* item = it->Get(); item && game._skin_formation.IsUsed(item->SkinItemId()))
            item->gameObject()->SetAsFirstSibling();
}

// Places items in a grid by their child index, so the sibling order set in RebuildList decides who
// stands where, and stacks the two areas. Finally the content takes the total height, which sets
// how far the list can scroll.
void UICom_Shop_Skin::LayoutList() {
    float top = 0;
    for (auto* area : {_areaMySkins.Get(), _areaUndiscovered.Get()}) {
        if (!area) continue;
        SceneObject* o = area->gameObject();
        const size_t n = o->childCount();
        // Rounds up to whole rows: 4 items take (4 + 3) / 4 = 1 row, 5 items take 2, and none take
        // 0.
        const size_t rows = (n + kColumns - 1) / kColumns;
        const Vec2 cell = UICom_Shop_Skin_MyItem::kSize;
        for (size_t i = 0; i < n; ++i) {
            auto* rt = engine::RectTransform::Of(o->GetChild(i));
            if (!rt) continue;
            // Index 5 lands in column 1 of row 1, both counted from 0.
            const float col = static_cast<float>(i % kColumns);
            const float row = static_cast<float>(i / kColumns);
            rt->SetAnchors({0.5f, 1}, {0.5f, 1});
            rt->SetPivot({0.5f, 1});
            // The width covers four cells and the three gaps between them, and half of it is taken
            // off below to centre the grid. Half a gap lies above the first row, the other half
            // ends up below the last one.
            const float width = kColumns * cell.x + (kColumns - 1) * kCellGap;
            rt->SetAnchoredPosition({-width / 2 + cell.x / 2 + col * (cell.x + kCellGap),
                                     -kCellGap / 2 - row * (cell.y + kCellGap)});
        }
        const float height = rows == 0 ? 0 : static_cast<float>(rows) * (cell.y + kCellGap);
        area->SetSizeDelta({kListSize.x, height});
        area->SetAnchoredPosition({0, -top});
        // An empty area adds neither height nor a gap, so the other one moves up to the top.
        top += height + (height > 0 ? kAreaGap : 0);
    }
    if (auto* content = _content.Get()) content->SetSizeDelta({kListSize.x, top});
}

// Counts the bonus text from 0 up to the ratio in 2 seconds after a delay of 1 second, then
// flashes it white.
void UICom_Shop_Skin::CountUpBonus(float to) {
    auto* text = _textBonus.Get();
    if (!text) return;
    // Both the count and the fade of an earlier run may still be going and would write to the same
    // text. The colour is set back because a fade stopped midway leaves a mixed tint.
    _bonusCount.Kill();
    tween::Kill(text);
    text->SetColor(kBonusColor);
    auto show = [](engine::Text* t, float value) {
        // The ratio becomes a whole percent with halves going to even, so 0.125 is 12.5 and shows
        // 12.
        const auto percent = static_cast<int64_t>(engine::num::RoundHalfEven(value * 100.0f));
        t->SetText(TableManager::GetString(kTextBonus, percent));
    };
    // Fills the time of the delay, in which the old number would otherwise still stand.
    show(text, 0);
    engine::Ref<engine::Text> ref(text);
    // The running value is shared between the getter and the setter and must outlive this call,
    // hence the shared pointer. The text is held by a ref, as it may be destroyed while the tween
    // runs.
    auto value = std::make_shared<float>(0.0f);
    _bonusCount = tween::To<float>([value] { return *value; },
                                   [value, ref, show](float v) {
                                       *value = v;
                                       if (auto* t = ref.Get()) show(t, v);
                                   },
                                   to, 2.0f)
                      .SetDelay(1.0f)
                      .SetEase(tween::Ease::OutSine)
                      .SetUpdate(true)
                      .OnComplete([ref, to, show] {
                          auto* t = ref.Get();
                          if (!t) return;
                          // This is the bonus colour set at the start; the text turns white and
                          // fades back to it within a second.
                          const engine::Color before = t->color();
                          t->SetColor(kWhite);
                          tween::ColorTo(t, before, 1.0f).SetUpdate(true);
                          show(t, to);
                      });
}

// Opens the detail view for a row. The level-up reply calls it without sound to show the new
// level, as no button was pressed then.
void UICom_Shop_Skin::OnClick_Select(_137_Skins::Values* row, bool isSound) {
    if (isSound) ss::PlayButtonSound();
    if (!row) return;
    _selected_skin_data = row;
    auto* view = _selected.Get();
    if (!view) return;
    // The slot number is handed over so that the view can give it back when the player removes the
    // skin.
    view->Init(row, GameData::Instance()._skin_formation.GetSlotNo(row->_key));
    ss::SetActive(view->gameObject(), true);
}

// Closing through the backdrop also drops the selection, so a late equip or level-up call finds
// none and stops.
void UICom_Shop_Skin::OnClick_Close_SelectPositionPopup() {
    ss::PlayButtonSound();
    _selected_skin_data = nullptr;
    if (auto* view = _selected.Get()) ss::SetActive(view->gameObject(), false);
}

// Placing and removing part ways here. Placing only opens the choice of a slot and sends nothing
// yet; removing knows its slot and sends the request at once.
void UICom_Shop_Skin::OnClick_Equip(_137_Skins::Values* row, bool install_on, int32_t slot_no) {
    ss::PlaySound(SoundManager::ESFX::AbilityOnOff);
    if (!_selected_skin_data) return;
    auto* view = _selected.Get();
    if (install_on) {
        ss::SetActive(_gbjEquipPopup, true);
        // The view is hidden directly and not through OnClick_Close_SelectPositionPopup, which
        // would clear the selection that ProcessEquip needs.
        if (view) ss::SetActive(view->gameObject(), false);
        if (auto* item = _equip_wait.Get()) item->Init(row, nullptr);
        for (const auto& slot : _my_skin_slots)
            if (auto* s = slot.Get()) s->ShowEquipableEffect(true);
        if (auto* scroll = _scroll.Get()) {
            // The scroll runs on for half a second, so both tween functions check the ref before
            // they touch the list.
            engine::Ref<engine::ScrollRect> ref(scroll);
            tween::To<float>([ref] { return ref ? ref->verticalNormalizedPosition() : 1.0f; },
                             [ref](float v) {
                                 if (ref) ref->SetVerticalNormalizedPosition(v);
                             },
                             1.0f, 0.5f)
                .SetEase(tween::Ease::OutQuad)
                .SetTarget(scroll);
        }
        return;
    }
    // Slot numbers count from 1 to 6 here; anything else, such as 0, sends no request.
    if (slot_no < 1 || slot_no > 6) return;
    ss::SetActive(_gbjEquipPopup, false);
    if (view) ss::SetActive(view->gameObject(), false);
    WebClient* client = WebClient::Instance();
    if (!client) return;
    engine::Ref<UICom_Shop_Skin> self(this);
    // A refused removal has changed nothing: no notice, no new look; the tab shows it as it is.
    client->Skin_SetToSkinFormation(0, slot_no, [self, slot_no](bool ok) {
        // The notice goes out even if the tab is gone by now, as it concerns listeners elsewhere;
        // a null row in it means the slot is empty.
        if (ok) {
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeHeroSkin(nullptr, slot_no));
            ss::Toast(kTextRemoved);
        }
        if (auto* tab = self.Get()) tab->Refresh(false);
    });
}

// Second half of placing, started by a tap on a slot. The popup and the slot effects are cleared
// before the checks, so they go away even when no request can be sent.
void UICom_Shop_Skin::ProcessEquip(int32_t slot_no) {
    if (!_selected_skin_data) return;
    OnClick_Cancel_Equip(false);
    GameData& game = GameData::Instance();
    const SkinData* owned = SkinState::FindOwnedByKey(game, _selected_skin_data->_key);
    WebClient* client = WebClient::Instance();
    if (!owned || !client) return;
    engine::Ref<UICom_Shop_Skin> self(this);
    // Row and slot are copied for the callback, because the player may select another skin before
    // the reply arrives.
    _137_Skins::Values* row = _selected_skin_data;
    // The slot view counts from 0, the request and the notice from 1: index 0 is slot 1.
    const int32_t slot = slot_no + 1;
    client->Skin_SetToSkinFormation(owned->skin_id, slot, [self, row, slot](bool ok) {
        if (ok) ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeHeroSkin(row, slot));
        // Forced, because a new placing changes neither the candidates nor the owned skins, and
        // only a rebuild moves the placed skin to the front.
        if (auto* tab = self.Get()) tab->Refresh(true);
    });
}

// Also ends a placing that went through, which is why ProcessEquip calls it without the button
// sound.
void UICom_Shop_Skin::OnClick_Cancel_Equip(bool isSound) {
    if (isSound) ss::PlayButtonSound();
    for (const auto& slot : _my_skin_slots)
        if (auto* s = slot.Get()) s->ShowEquipableEffect(false);
    ss::SetActive(_gbjEquipPopup, false);
}

void UICom_Shop_Skin::OnClick_LevelUp(_137_Skins::Values* row, const SkinData& my_skin_data,
                                      int64_t need_obsidian) {
    ss::PlayButtonSound();
    if (!_selected_skin_data) return;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    engine::Ref<UICom_Shop_Skin> self(this);
    // The reference points at the detail view's own record, which the next Init replaces, so the
    // callback keeps a copy.
    const SkinData before = my_skin_data;
    client->Skin_Levelup(my_skin_data.skin_id,
                         [self, row, before, need_obsidian](bool ok, const SkinData* skin) {
                             auto* tab = self.Get();
                             if (!ok || !tab) return;
                             ss::PlaySound(SoundManager::ESFX::Weapon_NewItem_Grade);
                             GameData& game = GameData::Instance();
                             // The amount is lowered before the view is opened again below, since
                             // its Init compares it with the next price. With 500 held and a price
                             // of 300, the next level is judged against 200.
                             game.SetObsidian(game.GetObsidian() - need_obsidian);
                             if (auto* effect = tab->_skin_level_up_effect.Get()) {
                                 // The effect is given the record from the reply, or the one from
                                 // before the request when the reply carries none.
                                 effect->Init_LevelUp(row, skin ? *skin : before);
                                 ss::SetActive(effect->gameObject(), true);
                             }
                             tab->Refresh(false);
                             // Refresh does not touch the detail view, so it is filled again here
                             // with the new level and price.
                             tab->OnClick_Select(row, false);
                         });
}

// Sets up the popup shared by both draws. Which run button is active is also what
// OnClick_Gotcha_WinningTable_Show later reads to pick the odds.
void UICom_Shop_Skin::OnClick_Gotcha_Normal() {
    ss::PlayButtonSound();
    if (auto* t = _textGotchaTitle.Get()) t->SetText(TableManager::GetString(kTextNormal));
    if (auto* t = _textGotchaDesc.Get()) t->SetText(TableManager::GetString(kTextNormalDesc));
    ss::SetActive(_btnRunNormal, true);
    ss::SetActive(_btnRunExcellent, false);
    ss::SetActive(_gbjGotchaPopup, true);
}

void UICom_Shop_Skin::OnClick_Gotcha_Excellent() {
    ss::PlayButtonSound();
    if (auto* t = _textGotchaTitle.Get()) t->SetText(TableManager::GetString(kTextExcellent));
    if (auto* t = _textGotchaDesc.Get()) t->SetText(TableManager::GetString(kTextExcellentDesc));
    ss::SetActive(_btnRunNormal, false);
    ss::SetActive(_btnRunExcellent, true);
    ss::SetActive(_gbjGotchaPopup, true);
}

void UICom_Shop_Skin::OnClick_Gotcha_PopupClose() {
    ss::PlayButtonSound();
    ss::SetActive(_gbjGotchaPopup, false);
}

void UICom_Shop_Skin::OnClick_Gotcha_Popup_RunNormal() {
    ss::PlayButtonSound();
    // Checked at the tap and not when the popup opens, so the answer goes by the tickets held at
    // this moment.
    if (GameData::Instance()._skin_info.free_skin_ticket < GV(kTicketsPerDraw)) {
        ss::Toast(kTextTooFew);
        return;
    }
    Draw(false);
}

void UICom_Shop_Skin::OnClick_Gotcha_Popup_RunExcellent() {
    ss::PlayButtonSound();
    // A gem count equal to the price is enough; only less than that gives the toast.
    if (GameData::Instance().GetGem() < GV(kGemsPerDraw)) {
        ss::Toast(kTextTooFew);
        return;
    }
    Draw(true);
}

// Sends one draw of either kind and shows what came out. On a failed reply the popup stays open
// and no amount is touched.
void UICom_Shop_Skin::Draw(bool excellent) {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    engine::Ref<UICom_Shop_Skin> self(this);
    // Exactly one of the first two arguments is 1, which picks the kind of draw.
    client->Skin_Gotcha(excellent ? 0 : 1, excellent ? 1 : 0,
                        [self, excellent](bool ok, const std::vector<SkinData>& skins) {
                            if (!ok) {
                                engine::log::Info("Error...");
                                return;
                            }
                            auto* tab = self.Get();
                            // Only this step needs the tab itself; the reveal and the gem amount
                            // are handled even if it is gone.
                            if (tab) ss::SetActive(tab->_gbjGotchaPopup, false);
                            UIManager* ui = UIManager::Instance();
                            auto* reveal = ui ? dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(
                                                    ui->ShowPanel(EUIPanelType::Shop_Skin_GetEffect))
                                              : nullptr;
                            if (reveal) {
                                reveal->Init(skins, false);
                                // The list is rebuilt when the reveal closes. The ref is checked
                                // again then, as the tab may have gone in the meantime.
                                reveal->SetCloseAction([self] {
                                    if (auto* t = self.Get()) t->Refresh(true);
                                });
                            }
                            if (excellent) {
                                GameData& game = GameData::Instance();
                                // Takes off the same price that the run button compared with; the
                                // gem counter follows on the tab's next update.
                                game.SetGem(game.GetGem() - GV(kGemsPerDraw));
                            }
                        });
}

void UICom_Shop_Skin::OnClick_Gotcha_WinningTable_Show() {
    ss::PlayButtonSound();
    // The popup shows one run button at a time, so the normal one being active tells that the
    // normal draw is open.
    const bool normal = _btnRunNormal && _btnRunNormal->activeSelf();
    ss::SetActive(_gbjOddsPopups[0], normal);
    ss::SetActive(_gbjOddsPopups[1], !normal);
}

void UICom_Shop_Skin::OnClick_Gotcha_WinningTable_Show_Normal() {
    ss::PlayButtonSound();
    ss::SetActive(_gbjOddsPopups[0], true);
    ss::SetActive(_gbjOddsPopups[1], false);
}

void UICom_Shop_Skin::OnClick_Gotcha_WinningTable_Show_Excellent() {
    ss::PlayButtonSound();
    ss::SetActive(_gbjOddsPopups[0], false);
    ss::SetActive(_gbjOddsPopups[1], true);
}

// Hides both tables without asking which one is open; the draw popup underneath keeps its state.
void UICom_Shop_Skin::OnClick_Gotcha_WinningTable_Hide() {
    ss::PlayButtonSound();
    ss::SetActive(_gbjOddsPopups[0], false);
    ss::SetActive(_gbjOddsPopups[1], false);
}
