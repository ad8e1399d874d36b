/*
 * Builds and runs the popup listing a package's contents, along with the product line that shows
 * one reward. The popup's InIt takes a Package_Rewards, switches off the lines of the previous
 * package, then takes lines from the pool for the goods and after them the daily rewards, spread
 * over two rows. Each line turns a reward key and count into icon, name and amount through the
 * resource helper, and keeps both for the item box opened by a tap. Lines outlive a single
 * package, so a line's InIt has to set or hide each part anew. The foot buttons lead to the odds
 * and event panels.
 */
#include "shop/UIPanel_Shop_PakageDetail.h"

#include <algorithm>

#include "core/ResourceManageHelper.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_137_Skins.h"
#include "ui/EUIPanelType.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_Weapon_GachaPercent.h"

using engine::SceneObject;
using Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

constexpr engine::Vec2 kLine{110, 140};
// A single row sits at -283, midway between the two positions used for a pair: (-188 - 378) / 2 =
// -283. Moving one of the three calls for moving the others.
constexpr engine::Vec2 kRow0Single{0, -283}, kRow0Double{0, -188};
constexpr engine::Vec2 kRow1{0, -378};
// Five lines of 110 with four gaps of 10 take 590, which fits the 650 wide box.
constexpr size_t kPerRow = 5;
constexpr engine::Color kBoxColour{0.16f, 0.17f, 0.22f, 1};
constexpr engine::Color kLineColour{0.27f, 0.29f, 0.36f, 1};

void Sound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// The names here are the ones the line's Awake searches for. Only Back is meant to take taps, so
// the pictures laid over it have their raycasts turned off.
void LineTemplate(SceneObject& root) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(kLine);
    auto* back = tp::AddButton(tp::Picture(&root, "Back", kLineColour, kLine));
    SceneObject* b = back->gameObject();
    tp::Picture(b, "AbilityBack", engine::Color{0.4f, 0.3f, 0.5f, 1}, {80, 80}, {0, 18})
        ->SetRaycastTarget(false);
    auto* normal = tp::Rect(b, "Normal", {80, 80}, {0, 18});
    tp::Picture(normal->gameObject(), "Icon", engine::Color{1, 1, 1, 1}, {64, 64})->SetRaycastTarget(false);
    // An empty holder: the model of a skin reward is loaded under SkinParent, while other rewards
    // use the Normal icon in the same place.
    tp::Rect(b, "Skin", {80, 80}, {0, 18});
    tp::Rect(b->Find("Skin"), "SkinParent", {80, 80});
    // A dark strip under the amount, which sits over large icons.
    tp::Picture(b, "CountBack", engine::Color{0.08f, 0.08f, 0.1f, 1}, {104, 30}, {0, -46})
        ->SetRaycastTarget(false);
    tp::Label(b, "Count", {104, 30}, {0, -46}, 20)->SetColor({1, 1, 1, 1});
    // Dark behind the name too, which the promotion cards show over the icon's foot.
    auto* name = tp::Picture(b, "Name", engine::Color{0.08f, 0.08f, 0.1f, 1}, {104, 26}, {0, -22});
    name->SetRaycastTarget(false);
    tp::Label(name->gameObject(), "Text", {104, 26}, {}, 16)->SetColor({0.9f, 0.9f, 0.92f, 1});
    auto* daily = tp::Picture(b, "Daily", engine::Color{0.65f, 0.12f, 0.1f, 1}, {76, 26}, {0, 60});
    daily->SetRaycastTarget(false);
    tp::Label(daily->gameObject(), "Text", {76, 26}, {}, 16)->SetColor({1, 1, 1, 1});
    // Added after the children, which Awake uses without checking most of them for null.
    root.AddComponent<UICom_Package_Product_Item>();
}

// Makes one centred row. The layout group may place the lines but not resize them, so each keeps
// its own size, and a row with fewer than five stays in the middle.
void Row(SceneObject* box, const char* name, engine::Vec2 at) {
    auto* row = tp::AtTop(tp::Rect(box, name, {kLine.x * kPerRow + 10 * (kPerRow - 1), kLine.y}), at);
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetSpacing(10);
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Container", kBoxColour, {650, 684})->gameObject();
    tp::AtTop(tp::Label(box, "Name", {440, 50}, {}, 30), {0, -50})->SetColor({1, 1, 1, 1});
    SceneObject* point =
        tp::AtTop(tp::Picture(box, "Point", engine::Color{0.95f, 0.75f, 0.2f, 1}, {110, 36}), {-250, -50})
            ->gameObject();
    tp::Label(point, "Text", {110, 36}, {}, 20)->SetColor({0.12f, 0.1f, 0.05f, 1});
    SceneObject* close = tp::AtTop(tp::TextButton(box, "BtnClose", {}, {60, 60}), {270, -45});
    tp::SetButtonText(close, "X");
    Row(box, "Row_0", kRow0Single);
    Row(box, "Row_1", kRow1);
    for (int i = 0; i < 2; ++i)
        tp::AtTop(tp::Label(box, "Desc_" + std::to_string(i), {580, 36}, {}, 22),
                  {0, -480.0f - 40.0f * static_cast<float>(i)})
            ->SetColor({0.9f, 0.9f, 0.92f, 1});
    // The shortcuts sit at the box's foot, whatever its height.
    auto* foot = tp::Rect(box, "Foot", {600, 70});
    // Both anchors are at the bottom centre, so the foot stays 60 above the lower edge when InIt
    // changes the box's height.
    foot->SetAnchorMin({0.5f, 0});
    foot->SetAnchorMax({0.5f, 0});
    foot->SetAnchoredPosition({0, 60});
    tp::TextButton(foot->gameObject(), "BtnGaghaPercent", {-140, 0}, {200, 64});
    tp::TextButton(foot->gameObject(), "BtnEvent", {140, 0}, {200, 64});
    root.AddComponent<UIPanel_Shop_PakageDetail>();
}

// Initialised at program start to register both templates. The && means the popup's template is
// registered only if the line's was accepted.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Package_Product_Item::kTemplatePath, LineTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Shop_PakageDetail),
                                        Template);

void SetShown(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// An event that isn't found counts as not running.
bool EventRuns(EEventType type) {
    const EventInfo* e = GameData::Instance().GetEvent(type);
    return e && e->IsActive();
}

}  // namespace

// ---- product line

void UICom_Package_Product_Item::Awake() {
    SceneObject* b = gameObject()->Find("Back");
    _imgBack = b->GetComponent<engine::Image>();
    _rtBack = b->GetComponent<engine::RectTransform>();
    _gbjBtn = b;
    _gbjAbilityBack = b->Find("AbilityBack");
    _imgAbilityBack = _gbjAbilityBack->GetComponent<engine::Image>();
    _gbjNormalIcon = b->Find("Normal");
    _imgIcon = tp::FindComponent<engine::Image>(b, "Normal/Icon");
    _rtIcon = tp::FindComponent<engine::RectTransform>(b, "Normal/Icon");
    _gbjSkin = b->Find("Skin");
    _rtSkinParent = tp::FindComponent<engine::RectTransform>(b, "Skin/SkinParent");
    _textCount = tp::FindComponent<engine::Text>(b, "Count");
    _gbjName = b->Find("Name");
    _textName = tp::FindComponent<engine::Text>(b, "Name/Text");
    _gbjDaily = b->Find("Daily");
    _textDaily = tp::FindComponent<engine::Text>(b, "Daily/Text");
    // The whole back is the button; what a tap shows is decided by the last InIt.
    tp::BindClick(b, [this] { OnBtn(); });
}

engine::RectTransform* UICom_Package_Product_Item::pRT() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// Sets the line up for one reward and may be called again on the same line. For a skin reward
// rewardCount is not an amount but the key of the skin's row. A null back keeps the present
// sprite, and days of zero or less hide the daily strip.
void UICom_Package_Product_Item::InIt(int32_t rewardKey, int32_t rewardCount,
                                      std::shared_ptr<const engine::Sprite> back, bool nativeSize,
                                      int32_t days, bool buttonEnabled, bool nameText) {
    // The former model goes back to the resource manager and the reference is cleared first;
    // otherwise a reused line would still carry the old skin under its new reward.
    if (SceneObject* model = _skinModel.Get()) {
        if (ResourceManager* res = ResourceManager::Instance()) res->DespawnGbj(model);
        _skinModel.Reset();
    }
    _item_key = static_cast<EItemType>(rewardKey);
    _item_count = rewardCount;
    const auto record = InGameUtil::ResourceManageHelper::GetResourceHelperStr(_item_key, rewardCount);
    const bool skin = _item_key == EItemType::Skin_Item;
    SetShown(_gbjNormalIcon.Get(), !skin);
    SetShown(_gbjSkin.Get(), skin);
    // A skin without a table row, or with no resource manager, simply shows an empty holder.
    if (skin)
        if (const auto* row = _137_Skins::GetItem(rewardCount, true))
            if (ResourceManager* res = ResourceManager::Instance())
                if (auto* parent = _rtSkinParent.Get())
                    _skinModel = res->LoadGbj(row->_skin_ui_path2, parent->gameObject());
    if (auto* img = _imgBack.Get()) {
        if (back) img->SetSprite(back);
        // Native size needs a sprite to take it from. A back that is only a coloured picture keeps
        // the size the template gave it.
        if (nativeSize && img->sprite()) {
            img->SetNativeSize();
            _rtBack->SetAnchoredPosition({0, 0});
        }
    }
    if (auto* text = _textName.Get()) text->SetText(record._name);
    SetShown(_gbjName.Get(), nameText);
    if (auto* b = _gbjBtn.Get() ? _gbjBtn->GetComponent<engine::Selectable>() : nullptr)
        b->SetInteractable(buttonEnabled);
    // Hidden when the reward has no such sprite, so one left from an earlier reward can't show
    // through.
    SetShown(_gbjAbilityBack.Get(), record._abilityBack != nullptr);
    if (record._abilityBack) _imgAbilityBack->SetSprite(record._abilityBack);
    if (auto* icon = _imgIcon.Get()) {
        // Set even when the record has no icon, so the previous reward's picture doesn't stay.
        icon->SetSprite(record._icon);
        if (record._SetNativeSize && record._icon) icon->SetNativeSize();
        // Comes after the native size, so when a record asks for both, the fitting to 32 has the
        // last word.
        if (record._FitHeight_32) ScriptExtensions::FitHeight(icon, 32);
        // Applied on every call, which clears the scale of an earlier reward.
        icon->gameObject()->SetLocalScale({record._localScale.x, record._localScale.y, 1});
    }
    if (auto* text = _textCount.Get()) text->SetText(record._countStr);
    SetShown(_gbjDaily.Get(), days > 0);
    if (days > 0)
        if (auto* text = _textDaily.Get()) text->SetText(TableManager::GetString(kTextDays, days));
}

void UICom_Package_Product_Item::OnBtn() {
    // Passes on the key and count as stored, so for a skin the count is again the skin's row key.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowItemInformBox(InGameUtil::ItemInformStr(_item_key, static_cast<int64_t>(_item_count)));
}

// ---- popup

void UIPanel_Shop_PakageDetail::Awake() {
    // Looks up the template's parts by name and sets the texts that don't depend on the package;
    // everything else waits for InIt.
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop_PakageDetail;
    _isFade = false;
    SceneObject* box = gameObject()->Find("Container");
    _rtContianer = box->GetComponent<engine::RectTransform>();
    _textName = tp::FindComponent<engine::Text>(box, "Name");
    _gbjPoint = box->Find("Point");
    _textPoint = tp::FindComponent<engine::Text>(box, "Point/Text");
    _rtItemParent[0] = tp::FindComponent<engine::RectTransform>(box, "Row_0");
    _rtItemParent[1] = tp::FindComponent<engine::RectTransform>(box, "Row_1");
    _gbjTextDesc_0 = box->Find("Desc_0");
    _gbjTextDesc_1 = box->Find("Desc_1");
    _textDesc_0 = _gbjTextDesc_0->GetComponent<engine::Text>();
    _textDesc_1 = _gbjTextDesc_1->GetComponent<engine::Text>();
    _gbjGaghaPercent = box->Find("Foot/BtnGaghaPercent");
    _gbjBtnEvent = box->Find("Foot/BtnEvent");
    _gbjBtnClose = box->Find("BtnClose");
    _sprPItemBack = nullptr;  // the lines keep their own face
    tp::SetButtonText(_gbjGaghaPercent.Get(), TableManager::GetString(99105204));
    tp::SetButtonText(_gbjBtnEvent.Get(), TableManager::GetString(99104603));
    tp::BindClick(_gbjGaghaPercent.Get(), [this] { OnBtnGaghaPercent(); });
    tp::BindClick(_gbjBtnEvent.Get(), [this] { OnBtnEvent(); });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnCancel(); });
}

// Takes a line from the pool for the given row. A line that came from the other row is moved over
// and put last, so the lines in a row stand in the order they were asked for. With a null row the
// line stays where it is.
UICom_Package_Product_Item* UIPanel_Shop_PakageDetail::GetProductItem(engine::RectTransform* row) {
    SceneObject* parent = row ? row->gameObject() : nullptr;
    UICom_Package_Product_Item* item = TakePooledRow(_ProductItems, parent, true);
    // A free line goes to the row asked for, or a skipped daily entry leaves lines in the
    // wrong row.
    if (item && parent && item->gameObject()->parent() != parent)
        ScriptExtensions::ResetTransformUnder(item->gameObject(), parent),
            item->gameObject()->SetAsLastSibling();
    return item;
}

// Fills the popup for one package and can be called again for another. It frees the old lines,
// sets the buttons and heading, places the rewards, and sizes the box last, since that depends on
// the number of lines.
void UIPanel_Shop_PakageDetail::InIt(const Package_Rewards& r) {
    // Lines are switched off, not destroyed, so that the pool can hand them out again below.
    for (auto& line : _ProductItems)
        if (line) line->gameObject()->SetActive(false);
    if (r._show_gagha_type != EItemType::None) {
        SetShown(_gbjGaghaPercent.Get(), true);
        // Kept for OnBtnGaghaPercent. Without a type the old value stays, but the button that
        // reads it is hidden.
        _gaghaType = r._show_gagha_type;
    } else {
        SetShown(_gbjGaghaPercent.Get(), false);
    }
    // The payment event is enough for any package; the weapon chance event counts only for a
    // package showing Weapon_Nor_10_God.
    SetShown(_gbjBtnEvent.Get(),
             (r._show_gagha_type == EItemType::Weapon_Nor_10_God && EventRuns(EEventType::WeaponChanceUp)) ||
                 EventRuns(EEventType::Payment));
    if (auto* text = _textName.Get()) text->SetText(TableManager::GetString(r._name));
    // The point tag and its text belong to the payment event and are left out when it isn't
    // running.
    const bool payment = EventRuns(EEventType::Payment);
    SetShown(_gbjPoint.Get(), payment);
    if (payment)
        if (auto* text = _textPoint.Get()) text->SetText("+ " + std::to_string(r._point));

    const auto pairs = r.GoodsPairs();
    const size_t shownDaily = r.DailyShown();
    const size_t lines = pairs.size() + shownDaily;
    if (auto* row0 = _rtItemParent[0].Get()) {
        // Set on each call because the previous package may have needed the other layout. Four
        // goods and one daily reward make 5 lines and keep the single position; a sixth line moves
        // the row up to make room.
        tp::AtTop(row0->gameObject(), lines <= kPerRow ? kRow0Single : kRow0Double);
    }
    // The first five goods go to the upper row and the rest to the lower: of seven, indexes 0 to 4
    // and then 5 and 6. Days of -1 keep the daily strip hidden.
    for (size_t k = 0; k < pairs.size(); ++k)
        if (auto* line = GetProductItem(_rtItemParent[k < kPerRow ? 0 : 1].Get()))
            line->InIt(static_cast<int32_t>(pairs[k].first), pairs[k].second, _sprPItemBack, true, -1, true,
                       false);
    // Daily rewards continue the count after the goods: with four goods, entry 0 has position 4
    // and goes to the upper row, entry 1 has position 5 and goes to the lower. A type of zero or
    // less gets no line.
    for (size_t j = 0; j < r._daily_type.size(); ++j) {
        if (r._daily_type[j] <= 0) continue;
        if (auto* line = GetProductItem(_rtItemParent[pairs.size() + j > kPerRow - 1 ? 1 : 0].Get()))
            line->InIt(r._daily_type[j], r.DailyCount(j), _sprPItemBack, true, r.DailyDays(j), true, false);
    }
    // An id of 0 means no text. The first description alone makes the box 100 taller; the second
    // has no say in its size.
    const int32_t desc0 = r.AddDesc(0), desc1 = r.AddDesc(1);
    engine::Vec2 size = desc0 != 0 ? engine::Vec2{650, 784} : engine::Vec2{650, 684};
    // Replaces the size chosen above, so it must come after it: a lone reward without a first
    // description gets the small box.
    if (lines == 1 && desc0 == 0) size = {500, 650};
    if (auto* box = _rtContianer.Get()) box->SetSizeDelta(size);
    SetShown(_gbjTextDesc_0.Get(), desc0 != 0);
    if (desc0 != 0) _textDesc_0->SetText(TableManager::GetString(desc0));
    SetShown(_gbjTextDesc_1.Get(), desc1 != 0);
    if (desc1 != 0) _textDesc_1->SetText(TableManager::GetString(desc1));
}

// Returns the active lines in pool order, which need not be their order on screen. It reads each
// line's own active flag, so the popup itself may be hidden.
std::vector<UICom_Package_Product_Item*> UIPanel_Shop_PakageDetail::ShownItems() const {
    std::vector<UICom_Package_Product_Item*> shown;
    for (const auto& line : _ProductItems)
        if (line && line->gameObject()->activeSelf()) shown.push_back(line.Get());
    return shown;
}

void UIPanel_Shop_PakageDetail::OnBtnGaghaPercent() {
    Sound();
    UIManager* ui = UIManager::Instance();
    // Null-safe until the odds screen can be shown.
    if (auto* odds =
            ui ? dynamic_cast<UIPanel_Weapon_GachaPercent*>(ui->ShowPanel(EUIPanelType::Weapon_GachaPercent))
               : nullptr)
        odds->OnTabBtn(_gaghaType, false);
}

void UIPanel_Shop_PakageDetail::OnBtnEvent() {
    Sound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Event);
}

void UIPanel_Shop_PakageDetail::OnBtnCancel() {
    OnBtnCancel(true);
}

void UIPanel_Shop_PakageDetail::OnBtnCancel(bool isSound) {
    if (isSound) Sound();
    Hide(false);
}

// Closes without the button sound and reports the key as handled, whatever Hide returns.
bool UIPanel_Shop_PakageDetail::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}
