/*
 * Builds the maze lobby and the reusable ticket view out of registered templates, then keeps them
 * drawn from GameData. The panel creates its rows once in Awake. Show and Refresh redraw
 * everything, while the Update methods compare the live values with cached ones and rewrite a text
 * only when it has changed. Taps go the other way: local checks first, then a WebClient request,
 * and the callback writes the result into GameData or broadcasts the start of the run. Callbacks
 * hold a Ref and test it before touching a view, because the answer comes later than the tap.
 */
#include "modes/maze/UIPanel_Maze_List.h"

#include <string>

#include "ads/RewardVideoFlow.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr const char* kRowTemplate = "UIs/Game/Maze/Item_Maze_List";
// These are keys for TableManager::GetString. The strings that go through Formatted are format
// patterns, so their placeholders have to agree with the arguments passed at the call.
constexpr int32_t kTextMazePoint = 99101518;
constexpr int32_t kTextSoulLevel = 99101487;
constexpr int32_t kTextLocked = 99101491;
constexpr int32_t kTextUnderWay = 99101488;
constexpr int32_t kTextReady = 99101489;
constexpr int32_t kTextWeak = 99101490;
constexpr int32_t kTextNoWeapon = 99101492;
constexpr int32_t kTextNoTicket = 99101493;
constexpr int32_t kTextBuySlot = 99101517;
constexpr int32_t kTextTooFewGems = 99101463;
constexpr int32_t kTextNoCoolDown = 99102444;
// Rows are 170 high, so a step of 190 leaves a gap of 20 between them.
constexpr float kRowStep = 190;
constexpr engine::Color kBack{0.1f, 0.1f, 0.14f, 0.92f};

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}
// Tolerates an empty Ref and leaves an object alone that is already in the wanted state, so
// callers may repeat it freely.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->SetText(s);
}
void SetColor(const engine::Ref<engine::Text>& t, engine::Color c) {
    if (auto* text = t.Get()) text->SetColor(c);
}
// If the table's string can't be formatted with these arguments, the raw pattern is returned, so
// the label still shows something.
template <class... A>
std::string Formatted(int32_t key, const A&... args) {
    const std::string format = TableManager::GetString(key);
    auto text = engine::text::Format(format, args...);
    return text ? *text : format;
}

// The child names are the contract with UICom_Maze_List_Item::Awake, which finds its parts by
// them; rename both together. BtnEnter and Locked share one position because Refresh shows just
// one of them at a time.
void RowTemplate(SceneObject& root) {
    tp::Picture(&root, "Back", {0.24f, 0.24f, 0.3f, 1}, {660, 170});
    tp::Label(&root, "Name", {380, 40}, {-140, 50}, 28, engine::TextAnchor::MiddleLeft);
    tp::Label(&root, "SoulLevel", {380, 34}, {-140, 8}, 22, engine::TextAnchor::MiddleLeft);
    tp::Label(&root, "Desc", {380, 34}, {-140, -40}, 22, engine::TextAnchor::MiddleLeft);
    // Left of the maker's anvil, which the main screen keeps over every panel's right edge.
    tp::TextButton(&root, "BtnEnter", {120, 0}, {150, 90});
    auto* locked = tp::Picture(&root, "Locked", {0.35f, 0.35f, 0.38f, 1}, {150, 90}, {120, 0});
    tp::Label(locked->gameObject(), "Text", {140, 80}, {}, 26)->SetText(captions::Text(captions::kLockCaps));
    root.AddComponent<UICom_Maze_List_Item>();
}

}  // namespace

// The ticket view's pieces under `parent` at `pos`, as the list and the shop build them.
void BuildMazeTicketView(SceneObject* parent, engine::Vec2 pos) {
    // The names given here are looked up by UICom_Maze_Ticket::Awake, and the component is added
    // after the children it searches for. The panels in turn find the whole view by the name
    // "Ticket".
    SceneObject* view = tp::Rect(parent, "Ticket", {660, 80}, pos)->gameObject();
    tp::Picture(view, "Back", {0.18f, 0.18f, 0.24f, 1}, {660, 80});
    tp::Label(view, "RemainCount", {150, 50}, {-250, 0}, 28);
    SceneObject* refresh = tp::Rect(view, "RefreshTime", {140, 50}, {-100, 0})->gameObject();
    tp::Label(refresh, "Text", {140, 50}, {}, 24);
    tp::SetButtonText(tp::TextButton(view, "BtnAdd", {30, 0}, {80, 60}), "+");
    SceneObject* ad = tp::TextButton(view, "BtnADReward", {210, 0}, {220, 60});
    (void)ad;
    view->AddComponent<UICom_Maze_Ticket>();
}

namespace {

void ListTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", kBack, {0, 0})->rectTransform());
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {280, 580}, {100, 70}), "X");
    tp::SetButtonText(tp::TextButton(&root, "BtnShop", {-240, -540}, {200, 80}), captions::kShopCaps);
    // Label and icon are both pivoted on their right edge. DrawMazePoint relies on that when it
    // places the icon by the width of the text.
    auto* point = tp::Label(&root, "MazePoint", {320, 44}, {320, 480}, 26, engine::TextAnchor::MiddleRight);
    point->rectTransform()->SetPivot({1, 0.5f});
    auto* icon = tp::Picture(&root, "MazePointIcon", {0.95f, 0.8f, 0.3f, 1}, {40, 40}, {0, 480});
    icon->rectTransform()->SetPivot({1, 0.5f});
    BuildMazeTicketView(&root, {0, 380});
    tp::Rect(&root, "Items", {660, 600}, {0, 0});
    // A fully transparent picture stretched over the panel, off at first. OnBtnEnter switches it
    // on while a maze is being loaded.
    auto* lock = tp::Picture(&root, "ControlLock", {0, 0, 0, 0}, {0, 0});
    tp::Cover(lock->rectTransform());
    lock->gameObject()->SetActive(false);
    root.AddComponent<UIPanel_Maze_List>();
}

// Initialising this constant registers both templates at program start. The comma operator runs
// the two calls in turn and the final true merely gives the constant a value.
const bool kRegistered =
    (engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Maze_List), ListTemplate),
     engine::resources::RegisterTemplate(kRowTemplate, RowTemplate), true);

}  // namespace

// Expects the text to be right-aligned with its pivot on the right edge, so its left end lies at x
// minus the preferred width. With the text at x 320 and a width of 100, the icon's right edge
// lands at 320 - 100 - 5 = 215. The text has to be set first, since the width is measured from it.
// A null icon still gets the text drawn.
void DrawMazePoint(engine::Text* text, engine::RectTransform* icon, int64_t points) {
    if (!text) return;
    text->SetText(Formatted(kTextMazePoint, points));
    if (!icon) return;
    const engine::RectTransform* rt = text->rectTransform();
    const engine::Vec2 at = icon->anchoredPosition();
    icon->SetAnchoredPosition({rt->anchoredPosition().x - text->preferredWidth() - 5, at.y});
}

// --- ticket view

void UICom_Maze_Ticket::Awake() {
    SceneObject* root = gameObject();
    _textRemainCount = tp::FindComponent<engine::Text>(root, "RemainCount");
    _gbjRefreshTime = root->Find("RefreshTime");
    _textRefreshTime = tp::FindComponent<engine::Text>(root, "RefreshTime/Text");
    _gbjBtnAdd = root->Find("BtnAdd");
    _gbjADReward = root->Find("BtnADReward");
    _textADReward = tp::FindComponent<engine::Text>(root, "BtnADReward/Text");
    tp::BindClick(_gbjBtnAdd.Get(), [this] { OnBtnAdd(); });
    tp::BindClick(_gbjADReward.Get(), [this] { OnBtnADReward(); });
}

void UICom_Maze_Ticket::OnEnable() {
    Refresh();
}

void UICom_Maze_Ticket::Update() {
    // pIsUpdate(false) stops the polling per frame only; Refresh still redraws the view on demand.
    if (_isUpdate) UpdateView();
}

void UICom_Maze_Ticket::Refresh() {
    // Real counts differ from -1, so clearing the caches makes UpdateView write the texts again
    // even if nothing has changed.
    _ticket = _ticketMax = _refreshTime = -1;
    const MazeData& maze = GameData::Instance().pMazeData();
    // The add button is decided here and not in UpdateView, so whatever changes the ticket maximum
    // must call Refresh afterwards. It needs both a maximum below the table's limit and a price
    // for the next slot.
    SetActive(_gbjBtnAdd,
              maze.pTicketMax() < _101_global_value::Value1(kTicketMostKey) && NextSlotPrice(maze));
    UpdateView();
}

void UICom_Maze_Ticket::UpdateView() {
    GameData& game = GameData::Instance();
    const MazeData& maze = game.pMazeData();
    // Count, countdown and video button depend on these two numbers alone, so they are touched
    // only when one of them changes. At 0 / 5 the countdown and the video button both show, at 2 /
    // 5 just the countdown, at 5 / 5 neither.
    if (maze.pTicket() != _ticket || maze.pTicketMax() != _ticketMax) {
        _ticket = maze.pTicket();
        _ticketMax = maze.pTicketMax();
        SetText(_textRemainCount, std::to_string(_ticket) + " / " + std::to_string(_ticketMax));
        SetActive(_gbjRefreshTime, _ticket < _ticketMax);
        SetActive(_gbjADReward, _ticket == 0);
    }
    if (_ticket < _ticketMax) {
        // Cutting the time to a whole number limits the string work: 59.8 and 59.2 both give 59,
        // and the label is written once for the two.
        const int32_t t = engine::num::TruncToInt32(maze.pTicketRefreshTime());
        if (t != _refreshTime) {
            _refreshTime = t;
            SetText(_textRefreshTime, TimeUtils::GetRemainTimeString_4(t));
        }
    }
    // The video's cooldown runs independently of the ticket count, so it has a cache of its own.
    // Anything below 1 counts as over: 0.9 is cut to 0 and shows the fixed text instead of a time.
    const int32_t ad = engine::num::TruncToInt32(game.GetADRewardRemainTime_MazeKey());
    if (ad != _adRewardRemainTime) {
        _adRewardRemainTime = ad;
        SetText(_textADReward,
                ad < 1 ? TableManager::GetString(kTextNoCoolDown) : TimeUtils::GetRemainTimeString_6(ad));
    }
}

std::optional<int64_t> UICom_Maze_Ticket::NextSlotPrice(const MazeData& maze) {
    // The number of slots already bought selects the price row. With a minimum of 5 and a maximum
    // of 7, d is 2 and the key is kSlotPriceKey + 2. Valid offsets run from 0 to kSlotPrices - 1;
    // outside them, or when the row is missing or not positive, there is no price and so no sale.
    const int64_t d = static_cast<int64_t>(maze.pTicketMax()) - maze.pTicketMin();
    if (d < 0 || d >= kSlotPrices) return std::nullopt;
    const auto* row = _101_global_value::GetItem(kSlotPriceKey + static_cast<int32_t>(d));
    if (!row || row->_value1 <= 0) return std::nullopt;
    return static_cast<int64_t>(static_cast<uint32_t>(row->_value1));
}

void UICom_Maze_Ticket::OnBtnAdd() {
    Click();
    const MazeData& maze = GameData::Instance().pMazeData();
    // The same two conditions that show the button are tested again on the tap, as the data may
    // have moved on since the last Refresh.
    if (maze.pTicketMax() >= _101_global_value::Value1(kTicketMostKey)) return;
    // Past the priced slots there is nothing to sell.
    const auto price = NextSlotPrice(maze);
    UIManager* ui = UIManager::Instance();
    if (!price || !ui) return;
    ui->ShowMessageBox(
        Formatted(kTextBuySlot, *price), EMessageBoxType::ConfirmCancel,
        [self = engine::Ref<UICom_Maze_Ticket>(this), price = *price](bool confirmed) {
            if (!confirmed) return;
            GameData& game = GameData::Instance();
            // The balance is read on confirmation and not when the box opens, since it can change
            // while the box is up.
            if (game.GetGem() < price) {
                if (UIManager* ui = UIManager::Instance())
                    ui->ShowSimpleErrorMsg(TableManager::GetString(kTextTooFewGems),
                                           UIPanel_SimpleMsg::ShowPosition::Top);
                return;
            }
            WebClient* client = WebClient::Instance();
            if (!client) return;
            // Gems and tickets change only after the request succeeds; a failed one leaves the
            // local state as it was. These updates don't depend on the view, which is needed just
            // for the final redraw.
            client->AddMazeTicketMax([self, price](bool ok) {
                if (!ok) return;
                GameData& game = GameData::Instance();
                game.SetGem(game.GetGem() - price);
                engine::services::Analytics::LogEvent("spend_virtual_currency",
                                                      {{"virtual_currency_name", std::string("Gem")},
                                                       {"value", price},
                                                       {"source", std::string("AddMazeTicketMax")},
                                                       {"level", static_cast<int64_t>(game.GetStageCur())}});
                MazeData& maze = game.pMazeData();
                // A bought slot comes with a ticket in it: 3 / 5 becomes 4 / 6, so the number of
                // missing tickets stays the same.
                maze.pTicket(maze.pTicket() + 1);
                maze.pTicketMax(maze.pTicketMax() + 1);
                if (auto* view = self.Get()) view->Refresh();
            });
        },
        std::nullopt, std::nullopt, engine::TextAnchor::MiddleCenter, 1.0f);
}

void UICom_Maze_Ticket::OnBtnADReward() {
    RunRewardVideoFlow(MazeTicketVideo([self = engine::Ref<UICom_Maze_Ticket>(this)] {
        if (auto* view = self.Get()) view->Refresh();
    }));
}

// --- row

void UICom_Maze_List_Item::Awake() {
    SceneObject* root = gameObject();
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textSoulLevel = tp::FindComponent<engine::Text>(root, "SoulLevel");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    // Index 0 is the enter button and index 1 the locked plate. Refresh addresses them by these
    // positions.
    _gbjBtnEnters = {engine::Ref<SceneObject>(root->Find("BtnEnter")),
                     engine::Ref<SceneObject>(root->Find("Locked"))};
    _sprBacks = {engine::Color{0.24f, 0.24f, 0.3f, 1}, engine::Color{0.16f, 0.16f, 0.18f, 1}};
    // Refresh picks by index: 0 for the plain description, 1 for too weak, 2 for under way, 3 for
    // the name, 4 for the soul level, 5 for the name and soul level of a locked maze.
    _sprColors = {engine::Color{0.9f, 0.9f, 0.9f, 1},   engine::Color{1, 0.62f, 0.55f, 1},
                  engine::Color{0.5f, 0.9f, 1, 1},      engine::Color{1, 1, 1, 1},
                  engine::Color{0.95f, 0.85f, 0.5f, 1}, engine::Color{0.6f, 0.6f, 0.62f, 1}};
    tp::BindClick(_gbjBtnEnters[0].Get(), [this] { OnBtnEnter(); });
    tp::SetButtonText(_gbjBtnEnters[0].Get(), captions::kEnterCaps);
}

void UICom_Maze_List_Item::Init(std::shared_ptr<MazeData::ItemInfo> mazeItem,
                                std::function<void(UICom_Maze_List_Item*)> onBtnEnter) {
    _mazeitem = std::move(mazeItem);
    _onBtnEnter = std::move(onBtnEnter);
}

void UICom_Maze_List_Item::Refresh() {
    // A row without maze or table data keeps whatever it showed before.
    if (!_mazeitem || !_mazeitem->_tableInfo) return;
    const auto& row = *_mazeitem->_tableInfo;
    const MazeData& maze = GameData::Instance().pMazeData();
    SetText(_textName, TableManager::GetString(row._name));
    SetText(_textSoulLevel, Formatted(kTextSoulLevel, row._soul_lv1, row._soul_lv2));
    // The states are tested in order of precedence: locked, under way, too weak, ready. A maze
    // already begun is therefore shown as under way even if the player's soul level lies below the
    // upper bound.
    const bool locked = maze.IsLock(*_mazeitem);
    if (auto* back = _imgBack.Get()) back->SetColor(_sprBacks[locked ? 1 : 0]);
    SetActive(_gbjBtnEnters[0], !locked);
    SetActive(_gbjBtnEnters[1], locked);
    if (locked) {
        SetText(_textDesc, TableManager::GetString(kTextLocked));
        SetColor(_textName, _sprColors[5]);
        SetColor(_textSoulLevel, _sprColors[5]);
        SetColor(_textDesc, _sprColors[0]);
        return;
    }
    SetColor(_textName, _sprColors[3]);
    SetColor(_textSoulLevel, _sprColors[4]);
    if (_mazeitem->_stageIndex >= 1) {
        SetColor(_textDesc, _sprColors[2]);
        SetText(_textDesc, Formatted(kTextUnderWay, maze.GetStageName(row._key, _mazeitem->_stageIndex)));
    } else if (WeaponManager::GetHighestSoulLevel() < row._soul_lv2) {
        SetColor(_textDesc, _sprColors[1]);
        SetText(_textDesc, TableManager::GetString(kTextWeak));
    } else {
        SetColor(_textDesc, _sprColors[0]);
        SetText(_textDesc, TableManager::GetString(kTextReady));
    }
}

void UICom_Maze_List_Item::OnBtnEnter() {
    Click();
    // The row passes itself, so the panel can read the maze from it; the row knows nothing about
    // tickets or requests.
    if (_onBtnEnter) _onBtnEnter(this);
}

// --- list

void UIPanel_Maze_List::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Maze_List;
    _isFade = false;
    SceneObject* root = gameObject();
    _itemContainer = root->Find("Items");
    _gbjControlLock = root->Find("ControlLock");
    _textMazePoint = tp::FindComponent<engine::Text>(root, "MazePoint");
    _rtMazePoint = engine::Ref<engine::RectTransform>(engine::RectTransform::Of(root->Find("MazePoint")));
    _rtMazePointIcon =
        engine::Ref<engine::RectTransform>(engine::RectTransform::Of(root->Find("MazePointIcon")));
    _ticket = tp::FindComponent<UICom_Maze_Ticket>(root, "Ticket");
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(); });
    tp::BindClick(root->Find("BtnShop"), [this] { OnBtnShop(); });
    const auto& mazes = GameData::Instance().pMazeData().pItems();
    // CreateItem appends the row before returning it, hence the index size() - 1 for its maze. The
    // break is needed because a failed creation may leave _items at the same size, and the loop
    // would then never end.
    while (_items.size() < mazes.size()) {
        UICom_Maze_List_Item* row = CreateItem();
        if (!row) break;
        row->Init(mazes[_items.size() - 1], [this](UICom_Maze_List_Item* item) { OnBtnEnter(item); });
    }
}

UICom_Maze_List_Item* UIPanel_Maze_List::CreateItem() {
    SceneObject* o = engine::resources::Instantiate(kRowTemplate, _itemContainer.Get());
    if (!o) return nullptr;
    o->SetName("Item_" + std::to_string(_items.size()));
    o->SetActive(true);
    auto* rt = engine::RectTransform::Ensure(o);
    rt->SetSizeDelta({660, 170});
    // Taken before the row is appended, size() is the new row's own index: the third row sits at y
    // = -190 * 2 = -380.
    rt->SetAnchoredPosition({0, -kRowStep * static_cast<float>(_items.size())});
    auto* row = o->GetComponent<UICom_Maze_List_Item>();
    _items.emplace_back(row);
    return row;
}

bool UIPanel_Maze_List::Show() {
    if (!UIPanel_Base::Show()) return false;
    // A successful enter leaves the lock on, so it has to be released here when the lobby is
    // opened again.
    SetActive(_gbjControlLock, false);
    Refresh();
    return true;
}

void UIPanel_Maze_List::Refresh() {
    // Invalidates the cached points, so the direct call to Update below draws them at once instead
    // of waiting for the next frame.
    _mazePoint = -1;
    for (auto& item : _items)
        if (auto* row = item.Get()) row->Refresh();
    if (auto* ticket = _ticket.Get()) ticket->Refresh();
    Update();
}

void UIPanel_Maze_List::Update() {
    const int64_t points = GameData::Instance().GetMazePoint();
    if (points == _mazePoint) return;
    _mazePoint = points;
    DrawMazePoint(_textMazePoint.Get(), _rtMazePointIcon.Get(), points);
}

void UIPanel_Maze_List::OnBtnEnter(UICom_Maze_List_Item* item) {
    UIManager* ui = UIManager::Instance();
    if (!item || !item->pMazeitem() || !ui) return;
    // Both refusals come before the lock is set, so these early returns have nothing to undo.
    if (WeaponManager::GetEquipCount() == 0) {
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNoWeapon));
        return;
    }
    if (GameData::Instance().pMazeData().pTicket() <= 0) {
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNoTicket));
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The lock is set after the last early return and before the request, so from here on the
    // callback alone decides whether it is released.
    SetActive(_gbjControlLock, true);
    std::shared_ptr<MazeData::ItemInfo> mazeItem = item->pMazeitem();
    client->GetMazeItem(
        mazeItem, true, [self = engine::Ref<UIPanel_Maze_List>(this), mazeItem](int32_t result) {
            // A result of 1 is the success case. The broadcast uses the captured maze and not the
            // panel, so the run can start even if the list is gone. Any other result gives the
            // controls back.
            if (result == 1) {
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMaze(mazeItem));
                return;
            }
            if (auto* list = self.Get()) SetActive(list->_gbjControlLock, false);
        });
}

void UIPanel_Maze_List::OnBtnShop() {
    Click();
    Hide();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Maze_Shop);
}

// Callers that don't come from a button tap can pass false to close without the click sound.
void UIPanel_Maze_List::OnBtnCancel(bool isSound) {
    if (isSound) Click();
    Hide();
}

bool UIPanel_Maze_List::HideByBackButton() {
    Hide();
    return true;
}
