/*
 * Builds and runs three popups that ask for a relic slot, a count, or both, before pieces are
 * spent. The templates lay out named children, and each panel's Awake finds those children by path
 * and binds their clicks, so the names in both places must agree. The caller then runs Init, which
 * stores its callback, picks title and piece icon, and resets the choice. Slot and step buttons
 * change that choice, and confirm or cancel hides the popup and passes the result to the callback.
 * The two counted popups share their count, price and limit handling through a common base.
 */
#include "shop/exchange/UIPanel_Shop_Exchange_AskBuyRelic.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "core/GlobalColors.h"
#include "core/ResourceManager.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shop/UICom_Shop_Pages.h"
#include "shop/exchange/ExchangeMotion.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIPanel_MessageBox.h"

using engine::SceneObject;
using Table_Enums::EOption_Grade;
namespace tp = template_parts;

namespace relic_choice {

// Moves a count by a signed step and stops it at the bound it moves towards: 1 on the way down,
// countMax on the way up. From 5, a step of -10 gives 1, and a step of +10 with countMax 12 gives
// 12.
int32_t Step(int32_t count, int32_t step, int32_t countMax) {
    // Added in 64 bits, because a count near the int32 limit plus 10 would overflow before the
    // bound is applied.
    const int64_t next = static_cast<int64_t>(count) + step;
    return static_cast<int32_t>(step < 0 ? std::max<int64_t>(next, 1) : std::min<int64_t>(next, countMax));
}

}  // namespace relic_choice

namespace {

// Text keys for the fixed captions. They are looked up while a template is built, unlike the
// title, which Init chooses.
constexpr int32_t kTextCount = 99296723;
constexpr int32_t kTextSlot = 99296724;
constexpr int32_t kTextAnySlot = 99296725;
constexpr int32_t kTextPieces = 99296726;
constexpr int32_t kTextAnySlotDesc = 99296730;
constexpr engine::Color kInk{0.96f, 0.95f, 0.92f, 1};
constexpr engine::Color kChosen{0.95f, 0.75f, 0.2f, 1};
constexpr engine::Color kChosenInk{0.12f, 0.1f, 0.05f, 1};

// What a box asks of the popup: its title, the colour of its grade, the pieces that pay for it.
struct Box {
    int32_t title = 0;  // 0: the title is left as it is
    // Points at one of the GlobalColors strings and is not owned. Null keeps the title from being
    // written.
    const std::string* colour = nullptr;
    // Sprite name for the piece picture. Null leaves the picture as it is.
    const char* pieceIcon = nullptr;
    int64_t owned = 0;
};

// Reads the owned pieces at the moment of the call, so a Box is a snapshot and is built again for
// each Init.
Box BoxOf(EOption_Grade grade) {
    const GameData& g = GameData::Instance();
    switch (grade) {
        case EOption_Grade::Magic:
            return {99101627, &GlobalColors::_hex_relicOption_Magic, "Goods_Revelry_Piece_1",
                    g.GetRelicPiece_Magic()};
        case EOption_Grade::Rare:
            return {99101628, &GlobalColors::_hex_relicOption_Rare, "Goods_Revelry_Piece_2",
                    g.GetRelicPiece_Rare()};
        case EOption_Grade::Unique:
            return {99101629, &GlobalColors::_hex_relicOption_Unique, "Goods_Revelry_Piece_3",
                    g.GetRelicPiece_Unique()};
        case EOption_Grade::Legend:
            return {99101630, &GlobalColors::_hex_relicOption_Legend, "Goods_Revelry_Piece_4",
                    g.GetRelicPiece_Legend()};
        default:
            // Other grades yield an empty Box: no title, no icon and 0 owned, so ShowTitle and
            // ShowPieceIcon do nothing with it.
            return {};
    }
}

// Shares its colour with SetBox but has its own title, icon and piece balance, so the two must not
// be swapped.
Box HonorSetBox() {
    return {99101631, &GlobalColors::_hex_relicOption_Set, "Goods_Revelry_Piece_6",
            GameData::Instance().GetRelicPiece_Set_Honor()};
}

Box SetBox() {
    return {99101632, &GlobalColors::_hex_relicOption_Set, "Goods_Revelry_Piece_5",
            GameData::Instance().GetRelicPiece_Set()};
}

void ShowTitle(engine::Text* title, const Box& box) {
    // Title key and colour are needed together, since the colour is passed along as an argument of
    // the text.
    if (title && box.title && box.colour) title->SetText(TableManager::GetString(box.title, *box.colour));
}

void ShowPieceIcon(engine::Image* icon, const Box& box) {
    if (!icon || !box.pieceIcon) return;
    // Without a ResourceManager instance the icon keeps its current sprite.
    if (ResourceManager* res = ResourceManager::Instance()) icon->SetSprite(res->GetSprite_UI(box.pieceIcon));
}

// The count as the pieces allow it. A box without a price allows none: dividing by it
// would be undefined, so the popup offers 0 and cannot confirm.
int32_t CountMax(int64_t owned, int64_t need) {
    if (need <= 0) return 0;
    // Whole purchases only: 47 pieces at a price of 10 allow 4. The clamp turns a negative balance
    // into 0 and keeps the quotient inside int32 before the cast.
    return static_cast<int32_t>(std::clamp<int64_t>(owned / need, 0, std::numeric_limits<int32_t>::max()));
}

void SetInteractable(SceneObject* button, bool on) {
    // A missing button, or one without a Selectable, is passed over silently.
    if (auto* b = button ? button->GetComponent<engine::Selectable>() : nullptr) b->SetInteractable(on);
}

// Each slot has a plain button and a highlighted twin in the same place, and exactly one of the
// pair is active. The chosen slot shows its twin, which has no click handler, so it can't be
// chosen twice in a row. The description appears only for the any-slot choice.
void ChooseSlot(relic_choice::Slots& buttons, relic_choice::Slots& twins, SceneObject* desc, int32_t slot) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (auto* o = buttons[i].Get()) o->SetActive(static_cast<int32_t>(i) != slot);
        if (auto* o = twins[i].Get()) o->SetActive(static_cast<int32_t>(i) == slot);
    }
    if (desc) desc->SetActive(slot == relic_choice::kAnySlot);
}

engine::Text* Label(SceneObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 pos,
                    int32_t fontSize, int32_t key = 0) {
    auto* text = tp::Label(parent, name, size, pos, fontSize);
    text->SetColor(kInk);
    // Key 0 creates the label without text, for those filled in later, such as the title and the
    // count.
    if (key) text->SetText(TableManager::GetString(key));
    return text;
}

float SlotX(size_t i) {
    // Six numbered slots sit 76 apart, from -250 to 130; at 68 wide they leave gaps of 8. The
    // seventh, wider button has its own place at 230.
    return i < 6 ? -250.0f + 76.0f * static_cast<float>(i) : 230.0f;
}

// Lays out the seven slots under names ending in their index, which BindSlots uses to find them.
// Button and twin both start active; ChooseSlot, run from Init, settles which one shows.
void SlotRow(SceneObject* box, float y) {
    Label(box, "SlotLabel", {200, 36}, {-200, y + 58}, 22, kTextSlot);
    for (size_t i = 0; i < 7; ++i) {
        const engine::Vec2 at{SlotX(i), y};
        const engine::Vec2 size{i < 6 ? 68.0f : 120.0f, 64};
        // Captions count from 1 while slots count from 0: the button reading "3" reports slot 2.
        const std::string caption = i < 6 ? std::to_string(i + 1) : TableManager::GetString(kTextAnySlot);
        SceneObject* btn = tp::TextButton(box, "Slot_" + std::to_string(i), at, size);
        tp::SetButtonText(btn, caption);
        // Matches the twin's font size, so the caption doesn't change size when the slot is
        // chosen.
        if (auto* t = tp::FindComponent<engine::Text>(btn, "Text")) t->SetFontSize(20);
        auto* twin = tp::Picture(box, "SlotChosen_" + std::to_string(i), kChosen, size, at);
        tp::Label(twin->gameObject(), "Text", size, {}, 20)->SetColor(kChosenInk);
        tp::FindComponent<engine::Text>(twin->gameObject(), "Text")->SetText(caption);
    }
    Label(box, "Desc", {560, 40}, {0, y - 60}, 20, kTextAnySlotDesc);
}

void CountRows(SceneObject* box, float y) {
    Label(box, "CountLabel", {200, 36}, {-200, y + 58}, 22, kTextCount);
    // The names complete "BtnCount_", giving for example "BtnCount_Left_10", which BindCounts
    // looks up. The step itself is not stored here; it belongs to the click handler.
    const std::pair<const char*, float> steps[4] = {
        {"Left_10", -230}, {"Left_1", -130}, {"Right_1", 130}, {"Right_10", 230}};
    const char* captions[4] = {"-10", "-1", "+1", "+10"};
    for (size_t i = 0; i < 4; ++i) {
        SceneObject* btn =
            tp::TextButton(box, std::string("BtnCount_") + steps[i].first, {steps[i].second, y}, {84, 60});
        tp::SetButtonText(btn, captions[i]);
    }
    Label(box, "Count", {150, 56}, {0, y}, 28);
    Label(box, "PiecesLabel", {200, 36}, {-150, y - 70}, 22, kTextPieces);
    // The picture is decoration, so it is taken out of pointer hit tests.
    tp::Picture(box, "PieceIcon", {1, 1, 1, 1}, {44, 44}, {-20, y - 70})->SetRaycastTarget(false);
    Label(box, "NeedRelicPiece", {200, 44}, {110, y - 70}, 24);
}

// The popup's frame: a dim cover, the box with its title and the two answer buttons.
SceneObject* Frame(SceneObject& root, float height) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    // Dark enough for the grades' title colours to read on it.
    auto* box = tp::Picture(&root, "Container", {0.07f, 0.07f, 0.09f, 1}, {640, height})->gameObject();
    // Title and answer buttons are placed from the box's edges, so they follow its height: at 460
    // the title sits at 180 and the buttons at -170.
    Label(box, "Title", {560, 56}, {0, height / 2 - 50}, 30);
    tp::TextButton(box, "BtnConfirm", {-130, -height / 2 + 60}, {220, 72});
    tp::TextButton(box, "BtnCancel", {130, -height / 2 + 60}, {220, 72});
    return box;
}

// The panel component is added after the children, because its Awake searches for them by path.
void Template_1(SceneObject& root) {
    SceneObject* box = Frame(root, 460);
    SlotRow(box, 20);
    root.AddComponent<UIPanel_Shop_Exchange_AskBuyRelic_1>();
}

void Template_2(SceneObject& root) {
    SceneObject* box = Frame(root, 760);
    // The count block reaches down to 130 and the slot label starts at 18, so the two rows stay
    // apart in the 760 high box.
    CountRows(box, 200);
    SlotRow(box, -40);
    root.AddComponent<UIPanel_Shop_Exchange_AskBuyRelic_2>();
}

void Template_3(SceneObject& root) {
    SceneObject* box = Frame(root, 520);
    CountRows(box, 60);
    root.AddComponent<UIPanel_Shop_Exchange_AskBuyRelic_3>();
}

// Registration happens as a side effect of initialising this constant. The && chain stops at the
// first call that returns false, leaving the later templates unregistered.
const bool kRegistered =
    engine::resources::RegisterTemplate(
        ui_panel_type::TemplatePath(EUIPanelType::Shop_Exchange_AskBuyRelic_1), Template_1) &&
    engine::resources::RegisterTemplate(
        ui_panel_type::TemplatePath(EUIPanelType::Shop_Exchange_AskBuyRelic_2), Template_2) &&
    engine::resources::RegisterTemplate(
        ui_panel_type::TemplatePath(EUIPanelType::Shop_Exchange_AskBuyRelic_3), Template_3);

// Binds what every popup has: the answer buttons with their captions.
void BindAnswers(SceneObject* root, engine::Ref<SceneObject>& confirm, engine::Ref<SceneObject>& cancel,
                 std::function<void()> onConfirm, std::function<void()> onCancel) {
    confirm = root->Find("Container/BtnConfirm");
    cancel = root->Find("Container/BtnCancel");
    // The templates create both buttons without captions; they borrow the message box's texts, so
    // the answers read the same there and here.
    tp::SetButtonText(confirm.Get(), TableManager::GetString(UIPanel_MessageBox::kStringOk));
    tp::SetButtonText(cancel.Get(), TableManager::GetString(UIPanel_MessageBox::kStringCancel));
    tp::BindClick(confirm.Get(), std::move(onConfirm));
    tp::BindClick(cancel.Get(), std::move(onCancel));
}

// A template because the two panels with slots each hold their own arrays and have no slot base in
// common. It reaches for the members by name, so both panels must keep the same names.
template <class Panel>
void BindSlots(Panel* panel, SceneObject* root) {
    for (size_t i = 0; i < 7; ++i) {
        panel->_gbjBtnSlots[i] = root->Find("Container/Slot_" + std::to_string(i));
        panel->_gbjBtnSlots_Disabeld[i] = root->Find("Container/SlotChosen_" + std::to_string(i));
        // The handler keeps a raw panel pointer; the button is a child of the panel's own object.
        // The index is captured by value, so each button reports its own slot.
        tp::BindClick(panel->_gbjBtnSlots[i].Get(),
                      [panel, i] { panel->OnBtnSlot(static_cast<int32_t>(i)); });
    }
}

}  // namespace

// ---------------------------------------------------------------- slot only

void UIPanel_Shop_Exchange_AskBuyRelic_1::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop_Exchange_AskBuyRelic_1;
    _isFade = false;
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Container/Title");
    _gbjTextDesc_2 = root->Find("Container/Desc");
    BindSlots(this, root);
    BindAnswers(
        root, _gbjBtnConfirm, _gbjBtnCancel, [this] { OnBtnConfirm(); }, [this] { OnBtnCancel(); });
}

bool UIPanel_Shop_Exchange_AskBuyRelic_1::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Only the box is animated; the dim cover behind it is left out.
    exchange_motion::PopIn(gameObject()->Find("Container"));
    return true;
}

// Needed before each opening, because answering empties the callback. A callback still waiting
// from an earlier Init is replaced without being called.
void UIPanel_Shop_Exchange_AskBuyRelic_1::Init(EOption_Grade optionGrade,
                                               std::function<void(bool, int32_t)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    if (optionGrade == EOption_Grade::Magic || optionGrade == EOption_Grade::Rare)
        ShowTitle(_textTitle.Get(), BoxOf(optionGrade));
    // The choice returns to any slot, so one made in an earlier opening is not carried over.
    _selectedSlot = relic_choice::kAnySlot;
    ChooseSlot(_gbjBtnSlots, _gbjBtnSlots_Disabeld, _gbjTextDesc_2.Get(), _selectedSlot);
}

void UIPanel_Shop_Exchange_AskBuyRelic_1::OnBtnSlot(int32_t slot) {
    shop_pages::PlayButtonSound();
    _selectedSlot = slot;
    ChooseSlot(_gbjBtnSlots, _gbjBtnSlots_Disabeld, _gbjTextDesc_2.Get(), slot);
}

void UIPanel_Shop_Exchange_AskBuyRelic_1::OnBtnConfirm() {
    shop_pages::PlayButtonSound();
    // Taken out first: one answer per opening, even if the answer opens the popup again.
    auto answer = std::exchange(_onConfirm, nullptr);
    // Hidden before the answer runs; otherwise an answer that reopens this popup would have it
    // closed again straight away.
    Hide(false);
    if (answer) answer(true, _selectedSlot);
}

void UIPanel_Shop_Exchange_AskBuyRelic_1::OnBtnCancel(bool isSound) {
    if (isSound) shop_pages::PlayButtonSound();
    auto answer = std::exchange(_onConfirm, nullptr);
    Hide(false);
    // The 0 is only a filler. It is also the index of the first slot, so a receiver must test the
    // flag before using the slot.
    if (answer) answer(false, 0);
}

// The back button counts as a cancel without the click sound, so the caller still gets its answer.
bool UIPanel_Shop_Exchange_AskBuyRelic_1::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// ---------------------------------------------------------------- the counted popups

bool UIPanel_Shop_Exchange_AskBuyRelic_Count::Show() {
    if (!UIPanel_Base::Show()) return false;
    exchange_motion::PopIn(gameObject()->Find("Container"));
    return true;
}

// Called from the Awake of both counted panels. The answer clicks bound here end in the derived
// panel's own OnBtnConfirm and OnBtnCancel, as their callbacks take different arguments.
void UIPanel_Shop_Exchange_AskBuyRelic_Count::BindCounts() {
    SceneObject* root = gameObject();
    _textTitle_1 = tp::FindComponent<engine::Text>(root, "Container/Title");
    _textCount = tp::FindComponent<engine::Text>(root, "Container/Count");
    _imgRelicPieceIcon = tp::FindComponent<engine::Image>(root, "Container/PieceIcon");
    _textNeedRelicPiece = tp::FindComponent<engine::Text>(root, "Container/NeedRelicPiece");
    tp::BindClick(root->Find("Container/BtnCount_Left_10"), [this] { OnBtnCount_Left_10(); });
    tp::BindClick(root->Find("Container/BtnCount_Left_1"), [this] { OnBtnCount_Left_1(); });
    tp::BindClick(root->Find("Container/BtnCount_Right_1"), [this] { OnBtnCount_Right_1(); });
    tp::BindClick(root->Find("Container/BtnCount_Right_10"), [this] { OnBtnCount_Right_10(); });
    BindAnswers(
        root, _gbjBtnConfirm, _gbjBtnCancel, [this] { OnBtnConfirm(); }, [this] { OnBtnCancel(true); });
}

// Sets up the shared count state from the price and the owned pieces. With 47 pieces and a price
// of 10, the count text starts as "1 / 4". Price and limit are stored before WriteCounts, which
// reads both.
void UIPanel_Shop_Exchange_AskBuyRelic_Count::InitCounts(int32_t title, const std::string* colour,
                                                         const char* pieceIcon, int64_t owned,
                                                         int64_t needRelicPiece) {
    ShowTitle(_textTitle_1.Get(), {title, colour, pieceIcon, owned});
    ShowPieceIcon(_imgRelicPieceIcon.Get(), {title, colour, pieceIcon, owned});
    _needRelicPiece = needRelicPiece;
    _countMax = CountMax(owned, needRelicPiece);
    _selectedCount = needRelicPiece > 0 ? 1 : 0;
    // Set on each Init in both directions, so a panel disabled by a box without a price works
    // again for the next one.
    SetInteractable(_gbjBtnConfirm.Get(), needRelicPiece > 0);
    WriteCounts();
}

void UIPanel_Shop_Exchange_AskBuyRelic_Count::StepCount(int32_t step) {
    shop_pages::PlayButtonSound();
    // Without a price the count stays at 0, since stepping down would otherwise raise it to 1.
    if (_needRelicPiece > 0) _selectedCount = relic_choice::Step(_selectedCount, step, _countMax);
    WriteCounts();
}

void UIPanel_Shop_Exchange_AskBuyRelic_Count::WriteCounts() {
    if (auto* count = _textCount.Get())
        count->SetText(std::to_string(_selectedCount) + " / " + std::to_string(_countMax));
    if (auto* pieces = _textNeedRelicPiece.Get()) {
        // The count is at most owned ÷ need, so the product stays within 64 bits.
        pieces->SetText(std::to_string(_needRelicPiece * _selectedCount) + " / " +
                        std::to_string(_needRelicPiece));
    }
}

// ---------------------------------------------------------------- count and slot

void UIPanel_Shop_Exchange_AskBuyRelic_2::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop_Exchange_AskBuyRelic_2;
    _isFade = false;
    _gbjTextDesc_3 = gameObject()->Find("Container/Desc");
    BindSlots(this, gameObject());
    // Binds the count row and the answer buttons; without this call confirm and cancel would do
    // nothing.
    BindCounts();
}

void UIPanel_Shop_Exchange_AskBuyRelic_2::Init(bool isHonor, EOption_Grade optionGrade,
                                               int64_t needRelicPiece,
                                               std::function<void(bool, int32_t, int32_t)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    // For an honor box the grade is ignored: title, icon and balance come from the honor set.
    const Box box = isHonor ? HonorSetBox() : BoxOf(optionGrade);
    InitCounts(box.title, box.colour, box.pieceIcon, box.owned, needRelicPiece);
    _selectedSlot = relic_choice::kAnySlot;
    ChooseSlot(_gbjBtnSlots, _gbjBtnSlots_Disabeld, _gbjTextDesc_3.Get(), _selectedSlot);
}

void UIPanel_Shop_Exchange_AskBuyRelic_2::OnBtnSlot(int32_t slot) {
    shop_pages::PlayButtonSound();
    _selectedSlot = slot;
    ChooseSlot(_gbjBtnSlots, _gbjBtnSlots_Disabeld, _gbjTextDesc_3.Get(), slot);
}

void UIPanel_Shop_Exchange_AskBuyRelic_2::OnBtnConfirm() {
    shop_pages::PlayButtonSound();
    auto answer = std::exchange(_onConfirm, nullptr);
    Hide(false);
    // The count goes first and the slot second. Both are int32, so the compiler would not notice
    // them being swapped.
    if (answer) answer(true, _selectedCount, _selectedSlot);
}

void UIPanel_Shop_Exchange_AskBuyRelic_2::OnBtnCancel(bool isSound) {
    if (isSound) shop_pages::PlayButtonSound();
    auto answer = std::exchange(_onConfirm, nullptr);
    Hide(false);
    if (answer) answer(false, 0, 0);
}

bool UIPanel_Shop_Exchange_AskBuyRelic_2::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// ---------------------------------------------------------------- count only

void UIPanel_Shop_Exchange_AskBuyRelic_3::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop_Exchange_AskBuyRelic_3;
    _isFade = false;
    BindCounts();
}

void UIPanel_Shop_Exchange_AskBuyRelic_3::Init(bool isHonor, int64_t needRelicPiece,
                                               std::function<void(bool, int32_t)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    // Both choices are set boxes, so no grade is passed in; the flag decides which piece balance
    // limits the count.
    const Box box = isHonor ? HonorSetBox() : SetBox();
    InitCounts(box.title, box.colour, box.pieceIcon, box.owned, needRelicPiece);
}

void UIPanel_Shop_Exchange_AskBuyRelic_3::OnBtnConfirm() {
    shop_pages::PlayButtonSound();
    auto answer = std::exchange(_onConfirm, nullptr);
    Hide(false);
    if (answer) answer(true, _selectedCount);
}

void UIPanel_Shop_Exchange_AskBuyRelic_3::OnBtnCancel(bool isSound) {
    if (isSound) shop_pages::PlayButtonSound();
    // Emptying the member before the call means a second click, or a back press after an answer,
    // finds nothing to call.
    auto answer = std::exchange(_onConfirm, nullptr);
    Hide(false);
    if (answer) answer(false, 0);
}

// Goes through the cancel path rather than hiding directly, so the callback receives false and is
// released.
bool UIPanel_Shop_Exchange_AskBuyRelic_3::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}
