/*
 * Builds the two exhibition dialogs from code and runs them. Static initialisation registers
 * builders that lay out named objects and end by adding the panel component; each Awake then finds
 * those objects by the same names, attaches the views and binds the clicks. Show starts listening
 * for game events and Hide stops it, while Init chooses between the list and a single exhibition.
 * That choice, kept in _isShowList, decides whether closing the single view leads back to the list
 * or hides the panel. A slot purchase runs from the add-slot dialog through the web client and
 * returns as an event that refreshes the list.
 */
#include "progression/exhibitions/UIPanel_Exhibition.h"

#include <string>

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using EType = ObserverSystem::EType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextPanelTitle = 99101468;
// The message takes the exhibition's opening stage as its argument.
constexpr int32_t kTextNotOpen = 99101469;
constexpr int32_t kTextTooFewGems = 99101463;
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Color kPopupColour{0.12f, 0.12f, 0.16f, 1};
// Show registers for exactly these types, and OnEvent has a case for each. A new event has to be
// added in both places, or it is either not delivered or falls into the default case.
constexpr EType kHeard[] = {EType::OnChangeStage, EType::OnTakeExhibitionWeapon, EType::OnAddExhibitionSlot};

void ButtonSound() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SoundManager::ESFX::BtnCommon);
}

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& caption) {
    SceneObject* b = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(b, caption);
    return b;
}

// Text that ignores raycasts, so a touch on it is not caught by the label itself.
engine::Text* Line(SceneObject* parent, const std::string& name, engine::Vec2 pos,
                   engine::Vec2 size = {520, 36}) {
    auto* t = tp::Label(parent, name, size, pos, 24);
    t->SetRaycastTarget(false);
    return t;
}

// A popup over the whole panel: a dim that takes the touches and a box with a close button.
SceneObject* Popup(SceneObject& root, const std::string& name, engine::Vec2 box) {
    auto* dim = tp::Picture(&root, name, {0, 0, 0, 0.6f}, {0, 0});
    tp::Cover(dim->rectTransform());
    auto* panel = tp::Picture(dim->gameObject(), "Box", kPopupColour, box)->gameObject();
    // Sits 55 above the lower edge, measured from the centre: a box 760 high gives -380 + 55 =
    // -325.
    Button(panel, "BtnClose", {0, -box.y / 2 + 55}, {200, 70}, "X");
    // The dim is returned, not the box, so switching the result off hides the whole popup. Callers
    // reach the content through "Box".
    return dim->gameObject();
}

// Appends ten refs and sets the ego one, so it is meant to run once per view. Lines are 42 apart:
// from a top of 260 the tenth stands at 260 - 378 = -118 and the ego line at -160.
void PercentLines(SceneObject* box, std::vector<engine::Ref<engine::Text>>& normals,
                  engine::Ref<engine::Text>& ego, float top) {
    for (int k = 0; k < 10; ++k)
        normals.emplace_back(
            Line(box, "Take_" + std::to_string(k + 1), {0, top - 42 * static_cast<float>(k)}));
    ego = Line(box, "TakeEgo", {0, top - 42 * 10});
}

// The object names are a contract with UIPanel_Exhibition::Awake, which looks up these paths;
// renaming one here means renaming it there. The panel component is added last, when all the
// children it searches for exist.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {700, 1200})->gameObject();
    tp::Label(box, "Title", {500, 50}, {0, 560}, 32)->SetRaycastTarget(false);
    Button(box, "BtnClose", {290, 560}, {90, 70}, "X");

    auto* list = tp::Rect(box, "List", {700, 1100}, {0, -40})->gameObject();
    Line(list, "Title", {0, 480}, {600, 40});
    tp::ScrollList(list, "Rows", "Items", kBoxColour, {690, 800}, {0, 30});
    Button(list, "BtnRefresh", {-220, -450}, {200, 80}, captions::Text(captions::kRefresh));
    // Same place, size and caption as BtnRefresh. Awake hands both objects to the list view but
    // binds a click to the enabled one alone. The single view has the same pair.
    Button(list, "BtnRefresh_Disabled", {-220, -450}, {200, 80}, captions::Text(captions::kRefresh));
    Button(list, "BtnAllTake", {0, -450}, {200, 80}, captions::Text(captions::kTakeAll));
    Button(list, "BtnHelp", {220, -450}, {200, 80}, "?");

    auto* one = tp::Rect(box, "One", {700, 1100}, {0, -40})->gameObject();
    Line(one, "Title", {-100, 480}, {400, 40});
    Line(one, "SlotTitle", {170, 480}, {200, 40});
    tp::ScrollList(one, "Slots", "Items", kBoxColour, {690, 800}, {0, 30});
    Button(one, "BtnAddSlot", {-250, -450}, {170, 80}, "+");
    Button(one, "BtnRefresh", {-70, -450}, {170, 80}, captions::Text(captions::kRefresh));
    Button(one, "BtnRefresh_Disabled", {-70, -450}, {170, 80}, captions::Text(captions::kRefresh));
    Button(one, "BtnHelp", {100, -450}, {120, 80}, "?");
    Button(one, "BtnClose", {250, -450}, {130, 80}, captions::Text(captions::kBack));

    // The popups hang off the root rather than the Container, so switching the list or the single
    // view on and off does not affect them. Their text lines and items are not laid out here;
    // Awake adds the percent lines.
    SceneObject* takeAll = Popup(root, "TakeAll", {660, 760});
    auto* items = tp::Rect(takeAll->Find("Box"), "Items", {640, 560}, {0, 60});
    (void)items;
    SceneObject* takePercent = Popup(root, "TakePercent", {600, 640});
    SceneObject* appear = Popup(root, "AppearPercent", {600, 1000});
    (void)takePercent;
    (void)appear;
    root.AddComponent<UIPanel_Exhibition>();
}

void AskTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {560, 420})->gameObject();
    Line(box, "Before", {-120, 110}, {180, 50});
    Line(box, "Arrow", {0, 110}, {60, 50});
    Line(box, "After", {120, 110}, {180, 50});
    // Marker below the "After" count, shown by Init when the slot on offer is the last one.
    tp::Picture(box, "Last", {0.9f, 0.7f, 0.2f, 1}, {160, 36}, {120, 60})->SetRaycastTarget(false);
    Line(box, "Price", {0, 10}, {300, 50});
    Button(box, "BtnConfirm", {-120, -140}, {200, 80}, captions::Text(captions::kOk));
    Button(box, "BtnClose", {120, -140}, {200, 80}, "X");
    root.AddComponent<UIPanel_Exhibition_AskAddSlot>();
}

// The glow a free try leaves on its slot: one when the try is sent, one when its outcome shows.
engine::Template::Builder StandEffect(engine::Color colour) {
    // The colour is captured by value because the builder runs after StandEffect has returned. The
    // glow ignores raycasts so that it does not take touches meant for the slot.
    return [colour](SceneObject& root) {
        tp::Picture(&root, "Glow", colour, {240, 240}, {0, 80})->SetRaycastTarget(false);
    };
}

// The constant exists for its initialiser, which does the registering. The && chain stops at the
// first registration that returns false, leaving the later ones undone.
const bool kRegistered =
    engine::resources::RegisterTemplate("Effects/Common/DisplayStand_Get",
                                        StandEffect({1, 1, 0.7f, 0.25f})) &&
    engine::resources::RegisterTemplate("Effects/Common/DisplayStand_Finish",
                                        StandEffect({1, 0.9f, 0.5f, 0.2f})) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Exhibition), Template) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Exhibition_AskAddSlot),
                                        AskTemplate);

}  // namespace

// The popup views are created before the single view and the list, because those two are given
// pointers to them. Click handlers capture the view pointers directly, which relies on views and
// buttons living under the same panel root.
void UIPanel_Exhibition::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Exhibition;
    _isFade = false;
    SceneObject& root = *gameObject();
    SceneObject* box = root.Find("Container");
    _textTitle = tp::FindComponent<engine::Text>(box, "Title");
    tp::BindClick(box->Find("BtnClose"), [this] { OnBtnClose(); });

    SceneObject* takeAll = root.Find("TakeAll");
    auto* takeAllView = takeAll->AddComponent<UICom_Exhibitions_TakeAll>();
    takeAllView->_itemContainer = takeAll->Find("Box/Items");
    tp::BindClick(takeAll->Find("Box/BtnClose"), [takeAllView] { takeAllView->OnBtnClose(); });
    _takeAll = takeAllView;

    SceneObject* takePercent = root.Find("TakePercent");
    auto* takePercentView = takePercent->AddComponent<UICom_Exhibitions_TakePercent>();
    PercentLines(takePercent->Find("Box"), takePercentView->_textNormals, takePercentView->_textEgo, 260);
    tp::BindClick(takePercent->Find("Box/BtnClose"), [takePercentView] { takePercentView->OnBtnClose(); });
    _takePercent = takePercentView;

    SceneObject* appear = root.Find("AppearPercent");
    auto* appearView = appear->AddComponent<UICom_Exhibitions_AppearPercent>();
    SceneObject* appearBox = appear->Find("Box");
    // The five lines run from 450 down to 450 - 168 = 282 and the ego line is at 240, which leaves
    // a gap before the take percents that start at 170.
    for (int j = 0; j < 5; ++j)
        appearView->_textAppears.emplace_back(
            Line(appearBox, "Appear_" + std::to_string(j + 1), {0, 450 - 42 * static_cast<float>(j)}));
    appearView->_textAppearEgo = Line(appearBox, "AppearEgo", {0, 450 - 42 * 5});
    PercentLines(appearBox, appearView->_textNormals, appearView->_textEgo, 170);
    tp::BindClick(appearBox->Find("BtnClose"), [appearView] { appearView->OnBtnClose(); });
    _appearPercent = appearView;

    SceneObject* one = box->Find("One");
    auto* oneView = one->AddComponent<UICom_Exhibitions_One>();
    oneView->_appearPercent = appearView;
    oneView->_textTitle = tp::FindComponent<engine::Text>(one, "Title");
    oneView->_textSlotTitle = tp::FindComponent<engine::Text>(one, "SlotTitle");
    oneView->_gbjBtnAddSlot = one->Find("BtnAddSlot");
    oneView->_slotContainer = one->Find("Slots/Items");
    oneView->_gbjBtnRefresh = one->Find("BtnRefresh");
    oneView->_gbjBtnRefresh_Disabled = one->Find("BtnRefresh_Disabled");
    // _isShowList is read when the view closes, not when this is bound, since Init sets it anew
    // for each opening.
    oneView->_onClosed = [this] {
        if (_isShowList) {
            if (_textTitle) _textTitle->SetText(TableManager::GetString(kTextPanelTitle));
        } else {
            Hide(false);
        }
    };
    tp::BindClick(one->Find("BtnAddSlot"), [oneView] { oneView->OnBtnAddSlot(); });
    tp::BindClick(one->Find("BtnRefresh"), [oneView] { oneView->OnBtnRefresh(); });
    tp::BindClick(one->Find("BtnHelp"), [oneView] { oneView->OnBtnHelp(); });
    tp::BindClick(one->Find("BtnClose"), [oneView] { oneView->OnBtnClose(); });
    _one = oneView;

    SceneObject* list = box->Find("List");
    auto* listView = list->AddComponent<UICom_Exhibitions_List>();
    listView->_textTitle = tp::FindComponent<engine::Text>(list, "Title");
    listView->_takePercent = takePercentView;
    listView->_takeAll = takeAllView;
    listView->_rowContainer = list->Find("Rows/Items");
    listView->_gbjBtnRefresh = list->Find("BtnRefresh");
    listView->_gbjBtnRefresh_Disabled = list->Find("BtnRefresh_Disabled");
    // A row goes straight to ShowOne instead of Init, so _isShowList stays true and the list stays
    // active beneath the single view, ready to return to.
    listView->_onOpen = [this](ExhibitionData::ExhibitionInfo* e) { ShowOne(e); };
    tp::BindClick(list->Find("BtnRefresh"), [listView] { listView->OnBtnRefresh(); });
    tp::BindClick(list->Find("BtnAllTake"), [listView] { listView->OnBtnAllTake(); });
    tp::BindClick(list->Find("BtnHelp"), [listView] { listView->OnBtnHelp(); });
    // Called once the list's refs and its open callback are in place.
    listView->Init();
    _list = listView;

    // Hidden at the end, after the lookups and bindings. The list is left active; Init decides
    // later whether it stays so.
    for (SceneObject* popup : {takeAll, takePercent, appear}) popup->SetActive(false);
    one->SetActive(false);
}

// Hide also removes the listener, but a panel can be destroyed while still shown; the observer
// system would then keep a pointer to a dead object.
void UIPanel_Exhibition::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    UIPanel_Base::OnDestroy();
}

// When the base refuses to show, no listener is registered and the popups are left as they are.
bool UIPanel_Exhibition::Show() {
    if (!UIPanel_Base::Show()) return false;
    for (EType type : kHeard) ObserverSystem::Handler::RegListner(this, type);
    // The casts to Component give three different view types one common type for the loop.
    // Switching them off here keeps a popup left open at the last hiding from reappearing.
    for (auto* popup : {static_cast<engine::Component*>(_takeAll.Get()),
                        static_cast<engine::Component*>(_takePercent.Get()),
                        static_cast<engine::Component*>(_appearPercent.Get())})
        if (popup) popup->gameObject()->SetActive(false);
    return true;
}

// Listening stops before the base hides, so a hidden panel does no refresh work on events.
bool UIPanel_Exhibition::Hide(bool immediately) {
    ObserverSystem::Handler::RemoveListner(this);
    return UIPanel_Base::Hide(immediately);
}

void UIPanel_Exhibition::ShowOne(ExhibitionData::ExhibitionInfo* exhibition) {
    if (!_one) return;
    _one->gameObject()->SetActive(true);
    _one->Init(exhibition);
}

// Expects Awake to have run, as it fills _list and _one. Each branch settles which of the two
// views is active.
void UIPanel_Exhibition::Init(ExhibitionData::ExhibitionInfo* exhibition) {
    if (!exhibition) {
        _isShowList = true;
        if (_textTitle) _textTitle->SetText(TableManager::GetString(kTextPanelTitle));
        _list->gameObject()->SetActive(true);
        // The single view gets its OnClose before it is switched off, the same order as in
        // OnBtnClose.
        _one->OnClose();
        _one->gameObject()->SetActive(false);
        _list->Refresh();
        return;
    }
    // Opening stage not reached: the player gets the message and the panel hides instead of
    // showing an exhibition that cannot be used.
    if (!ExhibitionData::IsOpen(*exhibition)) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNotOpen, exhibition->Row()->_open_stage),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        Hide(false);
        return;
    }
    // With this false, both the panel's close button and the single view's own closing hide the
    // whole panel, as there is no list to go back to.
    _isShowList = false;
    if (_textTitle) _textTitle->SetText(TableManager::GetString(exhibition->Row()->_name));
    _list->gameObject()->SetActive(false);
    ShowOne(exhibition);
}

// Asks the list object itself, not _isShowList. It is also true while the single view lies over
// the list, so this and IsShowListDetail can both hold.
bool UIPanel_Exhibition::IsShowList() const {
    return _list && _list->gameObject()->activeSelf();
}

bool UIPanel_Exhibition::IsShowListDetail() const {
    return _one && _one->gameObject()->activeSelf();
}

// Steps back one level when the single view was opened from the list, restoring the panel title;
// in the other cases the panel hides.
void UIPanel_Exhibition::OnBtnClose(bool isSound) {
    if (isSound) ButtonSound();
    if (IsShowListDetail() && _isShowList) {
        _one->OnClose();
        _one->gameObject()->SetActive(false);
        if (_textTitle) _textTitle->SetText(TableManager::GetString(kTextPanelTitle));
        return;
    }
    Hide(false);
}

// One press closes at most one popup, tried in the order of this list. With none open it acts like
// the close button, without the sound. It returns true either way, reporting the press as handled.
bool UIPanel_Exhibition::HideByBackButton() {
    for (auto* popup : {static_cast<engine::Component*>(_takeAll.Get()),
                        static_cast<engine::Component*>(_takePercent.Get()),
                        static_cast<engine::Component*>(_appearPercent.Get())})
        if (popup && popup->gameObject()->activeSelf()) {
            popup->gameObject()->SetActive(false);
            return true;
        }
    OnBtnClose(false);
    return true;
}

void UIPanel_Exhibition::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnTakeExhibitionWeapon:
        case EType::OnAddExhibitionSlot:
            // The list is refreshed only while active; Init refreshes it anyway when it is next
            // shown.
            if (IsShowList()) _list->Refresh();
            return;
        case EType::OnChangeStage:
            if (const auto* m = msg.As<ObserverSystem::Msg::OnChangeStage>()) {
                if (IsShowList())
                    _list->OnChangeStage(m->_stageBefore, m->_stageAfter);
                else if (IsShowListDetail())
                    _one->OnChangeStage(m->_stageBefore, m->_stageAfter);
            }
            return;
        default:
            return;
    }
}

// --- the add-slot dialog

void UIPanel_Exhibition_AskAddSlot::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Exhibition_AskAddSlot;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _textBefore = tp::FindComponent<engine::Text>(box, "Before");
    _textAfter = tp::FindComponent<engine::Text>(box, "After");
    _textPrice = tp::FindComponent<engine::Text>(box, "Price");
    // The arrow is the one fixed text, so it is set once; the counts and the price are filled by
    // Init.
    if (auto* arrow = tp::FindComponent<engine::Text>(box, "Arrow")) arrow->SetText(">");
    _gbjLast = box->Find("Last");
    tp::BindClick(box->Find("BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(box->Find("BtnClose"), [this] { OnBtnClose(true); });
}

// The exhibition and callback are stored before the checks. For a null exhibition or one with no
// slot left to buy, the texts keep their former content, and OnBtnConfirm turns the press down by
// the same two tests.
void UIPanel_Exhibition_AskAddSlot::Init(ExhibitionData::ExhibitionInfo* exhibition,
                                         std::function<void()> onConfirm) {
    _exhibition = exhibition;
    _onConfirm = std::move(onConfirm);
    if (!exhibition) return;
    const auto count = static_cast<int32_t>(exhibition->_slots.size());
    const int32_t max = ExhibitionData::SlotMax();
    if (count >= max) return;
    if (_textBefore) _textBefore->SetText(std::to_string(count));
    // With a maximum of 5, for example, 3 slots show "3" and "4"; 4 slots show "4", an empty
    // "After" and the marker in its place.
    const bool last = count + 1 >= max;
    if (_textAfter) _textAfter->SetText(last ? "" : std::to_string(count + 1));
    if (auto* o = _gbjLast.Get()) o->SetActive(last);
    if (_textPrice)
        _textPrice->SetText(std::to_string(ExhibitionData::AddSlotPrice(count, exhibition->Row()->_volume)));
}

// Count, limit and price are worked out again at the press, since the slots may have changed after
// Init showed them. The price depends on the current count, before the new slot is added.
void UIPanel_Exhibition_AskAddSlot::OnBtnConfirm() {
    ButtonSound();
    if (!_exhibition) return;
    const auto count = static_cast<int32_t>(_exhibition->_slots.size());
    if (count >= ExhibitionData::SlotMax()) return;
    const int64_t price = ExhibitionData::AddSlotPrice(count, _exhibition->Row()->_volume);
    GameData& game = GameData::Instance();
    // A check against the local count only; no gems are taken until the server has answered with
    // success.
    if (game.GetGem() < price) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextTooFewGems),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The reply may come after the dialog is gone, so a Ref is captured in place of this and
    // tested on arrival. The price is captured too, so the amount spent is the one checked here
    // even if the slot count has since grown.
    client->AddExhibitionSlot(
        _exhibition->_key, [ref = engine::Ref<UIPanel_Exhibition_AskAddSlot>(this), price](bool ok) {
            UIPanel_Exhibition_AskAddSlot* self = ref.Get();
            // After a failed request the gems, the callback and the open dialog stay as they were,
            // so the player can try again.
            if (!ok || !self) return;
            exhibition_views::SpendGems(price, "AddExhibitionSlot");
            // Moved to a local because Hide clears the member, and because the callback must stay
            // alive if it re-initialises or hides this dialog while running. The member is then
            // nulled explicitly, as a moved-from std::function has no specified content.
            auto confirm = std::move(self->_onConfirm);
            self->_onConfirm = nullptr;
            // Empty if the dialog was hidden while the request was under way.
            if (confirm) confirm();
            self->Hide(false);
            // Sent last, when the callback has run and the dialog is closed.
            // UIPanel_Exhibition::OnEvent answers it by refreshing an active list.
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnAddExhibitionSlot());
        });
}

void UIPanel_Exhibition_AskAddSlot::OnBtnClose(bool isSound) {
    if (isSound) ButtonSound();
    Hide(false);
}

// Dropping the callback releases whatever it captured and keeps one opening's callback from firing
// in a later one.
bool UIPanel_Exhibition_AskAddSlot::Hide(bool immediately) {
    _onConfirm = nullptr;
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_Exhibition_AskAddSlot::HideByBackButton() {
    OnBtnClose(false);
    return true;
}
