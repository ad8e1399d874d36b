/*
 * Draws the lower part of a relic's detail view: either the random option lines with a change
 * button, or the pieces of the relic's set with the tiers they light up. BuildSide creates the
 * named objects, FindSide collects them into a Side, and DrawRelic picks the view from the relic's
 * set type and hands the relic to it. The option and set components find their parts by name in
 * Awake, so the names used when building and when looking up must stay the same. Set pieces are
 * pooled objects made from a template registered here, and a click on one opens the detail screen
 * for that piece.
 */
#include "relics/screens/UICom_Relic_Detail.h"

#include <string>

#include "core/ELockType.h"
#include "core/GlobalColors.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quests/ContentsLockData.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "relics/screens/UIPanel_Relic_Option.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using contents_lock::ELockType;
using engine::SceneObject;
using Table_Enums::EOption_Grade;
using Table_Enums::ERelicSetType;

using relic_detail::PlayButtonSound;
using relic_detail::SetText;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextNoOptions = 99104520;
constexpr int32_t kTextCollectionNote = 99104521;
// Both the template's size and the spacing of the pieces in GetDeactivedSetSlot use this, so
// changing it moves the row as well.
constexpr engine::Vec2 kPieceSize{96, 96};
constexpr engine::Color kPlateDark{0.06f, 0.06f, 0.08f, 1};
constexpr engine::Color kPlateLight{0.86f, 0.86f, 0.88f, 1};

// Only IconFrame carries the button. Everything laid over it has its raycast target off, so a
// click anywhere on the piece still reaches the frame. The component goes on last, when the
// children its Awake looks up by path already exist.
void SetSlotTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kPieceSize);
    auto* frame = tp::Picture(&root, "IconFrame", {0.5f, 0.5f, 0.5f, 1}, kPieceSize);
    tp::AddButton(frame);
    SceneObject* f = frame->gameObject();
    tp::Picture(f, "Icon", {1, 1, 1, 1}, {72, 72})->SetRaycastTarget(false);
    tp::Picture(f, "Grade", {1, 1, 1, 1}, {24, 24}, {-34, 34})->SetRaycastTarget(false);
    auto* badge = tp::Picture(f, "Reinforce", {0.1f, 0.1f, 0.1f, 1}, {34, 26}, {30, -34});
    badge->SetRaycastTarget(false);
    tp::Label(badge->gameObject(), "Text", {34, 26}, {}, 18)->SetRaycastTarget(false);
    tp::Picture(f, "Dim", {0, 0, 0, 0.55f}, kPieceSize)->SetRaycastTarget(false);
    root.AddComponent<UICom_Relic_Detail_SetSlot>();
}

// Initialising this constant is what registers the builder. GetDeactivedSetSlot later instantiates
// the template by the same path.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Relic_Detail_SetSlot::kTemplatePath, SetSlotTemplate);

// A kind counts as collected when its key is present; the bool stored with it is not read. Using
// count rather than operator[] keeps the lookup from adding the key to the relic data's own map. A
// null row is simply not collected.
bool InCollection(const _120_relic::Values* row) {
    auto& collection = GameData::Instance().pRelicData().pDicCollection();
    return row && collection.count(row->_key) > 0;
}

}  // namespace

// --- option lines

void UICom_Relic_Detail_Option::Awake() {
    SceneObject* root = gameObject();
    // BuildSide names the labels "Line0" to "Line3" from the same kLines, so a change of the
    // constant reaches both ends.
    for (size_t i = 0; i < kLines; ++i)
        _textOptions[i] = tp::FindComponent<engine::Text>(root, "Line" + std::to_string(i));
    _gbjBtnChangeOption = root->Find("BtnChange");
    _contentsLockData = &GameData::Instance().pContentsLockData();
    tp::SetButtonText(_gbjBtnChangeOption.Get(), TableManager::GetString(kTextChange));
    tp::BindClick(_gbjBtnChangeOption.Get(), [this] { OnBtnChangeOptions(); });
}

// The unlock message is heard only while this view is enabled. An unlock that happens in the
// meantime is still picked up, because Init reads the lock state afresh.
void UICom_Relic_Detail_Option::OnEnable() {
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnUnlockContents);
}

void UICom_Relic_Detail_Option::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Relic_Detail_Option::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// Accepts a null relic: the lines are then blank and the change button does nothing when pressed.
// The relic is kept for OnBtnChangeOptions.
void UICom_Relic_Detail_Option::Init(const std::shared_ptr<RelicInfo>& relic) {
    _relic = relic;
    // Blank all lines first, as a relic with fewer options would otherwise leave the previous
    // relic's text in the rest.
    for (auto& t : _textOptions) SetText(t, std::string());
    if (relic) {
        const auto& options = relic->pOptions();
        // The main option comes first; the lines show the random ones after it.
        for (size_t i = 0; i < kLines && i + 1 < options.size(); ++i)
            SetText(_textOptions[i], RelicManager::GetOptionDesc(options[i + 1]));
    }
    relic_detail::SetActive(_gbjBtnChangeOption,
                            !_contentsLockData->IsLock(ELockType::_relicDetail_changeOption));
}

// Reacts to this one lock type only. The button is just switched on here, since the lines do not
// depend on the lock.
void UICom_Relic_Detail_Option::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (auto* unlock = msg.As<ObserverSystem::Msg::OnUnlockContents>())
        if (unlock->_lockType == ELockType::_relicDetail_changeOption)
            relic_detail::SetActive(_gbjBtnChangeOption, true);
}

void UICom_Relic_Detail_Option::OnBtnChangeOptions() {
    PlayButtonSound();
    if (!_relic) return;
    UIManager* ui = UIManager::Instance();
    // ShowPanel returns a general panel, so the cast doubles as the check that the screen was
    // really opened and is of the expected type.
    if (auto* screen =
            ui ? dynamic_cast<UIPanel_Relic_Option*>(ui->ShowPanel(EUIPanelType::Relic_Option)) : nullptr)
        screen->Init(_relic);
}

// --- set pieces

void UICom_Relic_Detail_SetSlot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _imgIconFrame = tp::FindComponent<engine::Image>(root, "IconFrame");
    _imgIcon = tp::FindComponent<engine::Image>(root, "IconFrame/Icon");
    _imgGrade = tp::FindComponent<engine::Image>(root, "IconFrame/Grade");
    _gbjReinforce = root->Find("IconFrame/Reinforce");
    _textReinforce = tp::FindComponent<engine::Text>(root, "IconFrame/Reinforce/Text");
    _gbjDim = root->Find("IconFrame/Dim");
    tp::BindClick(root->Find("IconFrame"), [this] { OnBtn(); });
}

// Draws what both kinds of piece share. The frame takes the Set grade for every row, with only the
// honor flag varying it, while the small grade picture follows the row's own grade.
void UICom_Relic_Detail_SetSlot::DrawRow(const _120_relic::Values* row) {
    ResourceManager* res = ResourceManager::Instance();
    if (!res) return;
    if (auto* frame = _imgIconFrame.Get())
        frame->SetSprite(res->GetSprite_RelicBox(row->_is_honor == 1, EOption_Grade::Set));
    if (auto* icon = _imgIcon.Get()) icon->SetSprite(res->GetSprite_Relic(row->_key));
    if (auto* grade = _imgGrade.Get()) grade->SetSprite(res->GetSprite_Grade(row->_grade));
}

// Shows a piece the player really has. _relic and _relicTableInfo are never both set: each Init
// clears the other one, and OnBtn relies on that to choose what to open. A null relic, or one
// without a table row, leaves the piece as it was.
void UICom_Relic_Detail_SetSlot::Init(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic || !relic->pTableInfo()) return;
    _relic = relic;
    _relicTableInfo = nullptr;
    _ownerType = EOwnerType::RelicList;
    DrawRow(relic->pTableInfo());
    // Pooled pieces may have been drawn as a silhouette before, so the tint has to be put back to
    // white.
    if (auto* icon = _imgIcon.Get()) icon->SetColor({1, 1, 1, 1});
    // Level 0 hides the badge, levels from 1 up to just below the maximum show the number, and the
    // maximum shows "M".
    const int32_t level = relic->pReinforce();
    relic_detail::SetActive(_gbjReinforce, level >= 1);
    if (level >= 1)
        SetText(_textReinforce, level < GlobalDefines::_relicReinforceMax ? std::to_string(level) : "M");
    relic_detail::SetActive(_gbjDim, false);
}

// Shows a kind by its table row alone, without an owned relic behind it. The owner type is
// remembered because OnBtn passes it on to the detail screen.
void UICom_Relic_Detail_SetSlot::Init(const _120_relic::Values* tableInfo, EOwnerType ownerType) {
    if (!tableInfo) return;
    _relic.reset();
    _relicTableInfo = tableInfo;
    _ownerType = ownerType;
    DrawRow(tableInfo);
    // A silhouette: the kind is known, the piece is not there.
    if (auto* icon = _imgIcon.Get()) icon->SetColor({0, 0, 0, 1});
    relic_detail::SetActive(_gbjReinforce, false);
    // In the relic list a piece drawn from its row is always dimmed, since the set view comes here
    // only when that piece is not equipped. In the collection the cover is lifted once the kind
    // has been obtained.
    relic_detail::SetActive(_gbjDim, ownerType == EOwnerType::RelicList || !InCollection(tableInfo));
}

// The owner type here and that of the detail panel are separate enums, hence the explicit mapping
// instead of a cast.
void UICom_Relic_Detail_SetSlot::OnBtn() {
    PlayButtonSound();
    UIManager* ui = UIManager::Instance();
    auto* detail =
        ui ? dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail)) : nullptr;
    if (!detail) return;
    // Inside the detail screen this re-targets that same screen.
    if (_relic)
        detail->Init(_relic);
    else if (_relicTableInfo)
        detail->Init(_relicTableInfo, _ownerType == EOwnerType::Collection
                                          ? UIPanel_Relic_Detail::EOwnerType::Collection
                                          : UIPanel_Relic_Detail::EOwnerType::RelicList);
}

// --- set view

void UICom_Relic_Detail_Set::Awake() {
    SceneObject* root = gameObject();
    for (size_t i = 0; i < kTiers; ++i) {
        _textSetOptions[i] = tp::FindComponent<engine::Text>(root, "Tier" + std::to_string(i) + "/Text");
        _imgSetOptionPlates[i] = tp::FindComponent<engine::Image>(root, "Tier" + std::to_string(i));
    }
    _rtSetSlotContainer = engine::RectTransform::Of(root->Find("Pieces"));
    _relicData = &GameData::Instance().pRelicData();
}

// For an owned relic only the table row matters here: the pieces and lit tiers are worked out from
// what is equipped, not from this particular relic.
void UICom_Relic_Detail_Set::Init(const std::shared_ptr<RelicInfo>& relic) {
    if (relic && relic->pTableInfo()) Init(relic->pTableInfo(), EOwnerType::RelicList);
}

// Fills the pieces and tier lines for the set that the row belongs to. What lights a tier depends
// on the owner type: equipped pieces for the relic list, obtained kinds for the collection.
void UICom_Relic_Detail_Set::Init(const _120_relic::Values* tableInfo, EOwnerType ownerType) {
    if (!tableInfo) return;
    const auto& setOptions = RelicManager::pSetOptions();
    const auto tiers = setOptions.find(tableInfo->_type);
    // A type without set options returns before anything is touched, so the view keeps its earlier
    // content.
    if (tiers == setOptions.end()) return;
    // All pieces go back to the pool first. GetDeactivedSetSlot recognises a free piece by its
    // being inactive, and takes them in creation order, so the row fills from the left again.
    for (const auto& s : _setSlots)
        if (auto* slot = s.Get()) slot->gameObject()->SetActive(false);
    int32_t lit = 0;
    if (const auto* rows = RelicManager::GetSetList(tableInfo->_type))
        for (const _120_relic::Values* row : *rows) {
            UICom_Relic_Detail_SetSlot* slot = GetDeactivedSetSlot();
            if (!slot) break;
            // Must happen before the next round asks for a piece, or the same one would be handed
            // out twice.
            slot->gameObject()->SetActive(true);
            if (ownerType == EOwnerType::Collection) {
                slot->Init(row, EOwnerType::Collection);
                if (InCollection(row)) ++lit;
            } else if (auto equipped = RelicManager::GetEquip(row->_key)) {
                slot->Init(equipped);
                ++lit;
            } else {
                slot->Init(row, EOwnerType::RelicList);
            }
        }
    // Sets can have fewer than kTiers tiers, and the lines past the last one must not keep text
    // from the set shown before.
    for (auto& t : _textSetOptions) SetText(t, std::string());
    // Tier k is in force from k + 1 pieces on, as the set options are added when equipping.
    for (size_t k = 0; k < kTiers && k < tiers->second.size(); ++k) {
        const auto* row = tiers->second[k];
        auto* text = _textSetOptions[k].Get();
        if (!text || !row) continue;
        text->SetText(
            RelicManager::GetOptionDesc(TableManager::GetString(row->_ex), row->_option_params, false));
        // With two pieces counted, tiers 0 and 1 are lit and tier 2 onwards is not; with none
        // counted, no tier is.
        relic_detail::ColourLine(text, _imgSetOptionPlates[k].Get(), static_cast<int32_t>(k) < lit);
    }
}

// Returns the first inactive piece or makes a new one, which stays inactive until the caller
// switches it on. Null means the container is missing or the template did not yield the component.
// The test reads the piece's own switch, so hiding the whole set view does not make its pieces
// look free.
UICom_Relic_Detail_SetSlot* UICom_Relic_Detail_Set::GetDeactivedSetSlot() {
    for (const auto& s : _setSlots)
        if (auto* slot = s.Get(); slot && !slot->gameObject()->activeSelf()) return slot;
    auto* parent = _rtSetSlotContainer.Get();
    if (!parent) return nullptr;
    SceneObject* made =
        engine::resources::Instantiate(UICom_Relic_Detail_SetSlot::kTemplatePath, parent->gameObject());
    auto* slot = made ? made->GetComponent<UICom_Relic_Detail_SetSlot>() : nullptr;
    if (!slot) {
        // An object without the expected component is of no use to the pool and would otherwise
        // stay in the container.
        if (made) engine::DestroyImmediate(made);
        return nullptr;
    }
    ScriptExtensions::ResetTransformUnder(made, parent->gameObject());
    const auto n = static_cast<float>(_setSlots.size());
    // Each piece gets a fixed place from its index at creation and is never moved again. The step
    // is 96 + 14 = 110, so piece 0 sits at -275, piece 1 at -165 and piece 5 at 275, which centres
    // a row of six.
    engine::RectTransform::Ensure(made)->SetAnchoredPosition({-275 + n * (kPieceSize.x + 14), 0});
    made->SetAsLastSibling();
    made->SetActive(false);
    _setSlots.emplace_back(slot);
    return slot;
}

// --- one side of a detail screen

namespace relic_detail {

// Does nothing if the object is gone or already in the wanted state, so callers can set states
// freely on every redraw.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (auto* p = o.Get(); p && p->activeSelf() != on) p->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (auto* p = t.Get()) p->SetText(text);
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

void ColourLine(engine::Text* text, engine::Image* plate, bool lit) {
    if (text) text->SetColor(lit ? GlobalColors::_greenLight : GlobalColors::_dark);
    // No one backing reads with both colours: the light green sits on dark, the dark on light.
    if (plate) plate->SetColor(lit ? kPlateDark : kPlateLight);
}

UIPanel_Base* ShownPanel(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    UIPanel_Base* panel = ui ? ui->FindPanel(type) : nullptr;
    return panel && panel->IsShow() ? panel : nullptr;
}

void Toast(int32_t text, bool inMiddle) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(text), inMiddle
                                                                  ? UIPanel_SimpleMsg::ShowPosition::Middle
                                                                  : UIPanel_SimpleMsg::ShowPosition::Bottom);
}

// Placeholder, option list, collection note and set view share the same area, and DrawRelic
// decides which of them are seen for an owned relic.
void BuildSide(SceneObject* parent) {
    tp::Rect(parent, "SlotAnchor", {640, 102}, {0, 170});
    tp::Label(parent, "Placeholder", {600, 60}, {0, 40}, 24)
        ->SetText(TableManager::GetString(kTextNoOptions));
    auto* options = tp::Rect(parent, "Options", {640, 260}, {0, -10})->gameObject();
    // The lines step down by 44 from 100: at 100, 56, 12 and -32, which leaves the button its
    // place at -100.
    for (size_t i = 0; i < UICom_Relic_Detail_Option::kLines; ++i)
        tp::Label(options, ("Line" + std::to_string(i)).c_str(), {600, 40},
                  {0, 100 - 44.0f * static_cast<float>(i)}, 22, engine::TextAnchor::MiddleLeft);
    tp::TextButton(options, "BtnChange", {0, -100}, {240, 56});
    // Added after the lines and the button, because the component's Awake finds them by name. The
    // set component below follows the same order.
    options->AddComponent<UICom_Relic_Detail_Option>();
    tp::Label(parent, "CollectionNote", {600, 60}, {0, 40}, 24)
        ->SetText(TableManager::GetString(kTextCollectionNote));
    auto* set = tp::Rect(parent, "Set", {680, 340}, {0, -20})->gameObject();
    tp::Rect(set, "Pieces", {680, 100}, {0, 110});
    for (size_t i = 0; i < UICom_Relic_Detail_Set::kTiers; ++i) {
        // Plates are 34 high and 36 apart, from 40 down to -140 for the sixth. Each label is a
        // child of its plate, matching the "Tier0/Text" path that the set view's Awake looks up.
        auto* plate = tp::Picture(set, ("Tier" + std::to_string(i)).c_str(), kPlateDark, {640, 34},
                                  {0, 40 - 36.0f * static_cast<float>(i)});
        plate->SetRaycastTarget(false);
        tp::Label(plate->gameObject(), "Text", {620, 34}, {}, 20, engine::TextAnchor::MiddleLeft);
    }
    set->AddComponent<UICom_Relic_Detail_Set>();
}

Side FindSide(SceneObject* parent) {
    Side side;
    side.placeholder = parent->Find("Placeholder");
    side.collectionNote = parent->Find("CollectionNote");
    side.options = tp::FindComponent<UICom_Relic_Detail_Option>(parent, "Options");
    side.set = tp::FindComponent<UICom_Relic_Detail_Set>(parent, "Set");
    return side;
}

// Returns null if the anchor, the instance or its component is missing. DrawRelic accepts a null
// slot and then draws the rest of the side without the card.
UICom_Relic_Slot* MakeSlot(SceneObject* parent) {
    SceneObject* anchor = parent->Find("SlotAnchor");
    if (!anchor) return nullptr;
    SceneObject* made = engine::resources::Instantiate(UICom_Relic_Slot::kTemplatePath, anchor);
    if (!made) return nullptr;
    ScriptExtensions::ResetTransformUnder(made, anchor);
    made->SetActive(true);
    return made->GetComponent<UICom_Relic_Slot>();
}

// A relic with a set type shows the set view alone. One without shows the option list, or the
// placeholder instead when its option grade is Normal. Without a relic or its table row, nothing
// is changed.
void DrawRelic(UICom_Relic_Slot* slot, const Side& side, const std::shared_ptr<RelicInfo>& relic) {
    if (!relic || !relic->pTableInfo()) return;
    if (slot) slot->Init_WithDetail(relic);
    SceneObject* options = side.options.Get() ? side.options->gameObject() : nullptr;
    SceneObject* set = side.set.Get() ? side.set->gameObject() : nullptr;
    if (relic->pTableInfo()->_type != ERelicSetType::None) {
        SetActive(side.placeholder, false);
        if (options) options->SetActive(false);
        if (set) set->SetActive(true);
        if (auto* s = side.set.Get()) s->Init(relic);
    } else {
        if (set) set->SetActive(false);
        const bool normal = relic->pOptionGrade() == EOption_Grade::Normal;
        SetActive(side.placeholder, normal);
        if (options) options->SetActive(!normal);
        // Runs for a Normal relic too, although its list is hidden, so the component does not hold
        // on to the relic shown before.
        if (auto* o = side.options.Get()) o->Init(relic);
    }
    SetActive(side.collectionNote, false);
}

}  // namespace relic_detail
