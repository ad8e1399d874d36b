/*
 * Builds the result panel and its slots from code templates registered at start-up, and fills the
 * panel from a pool of slots. The caller shows the panel first and adds results after, because
 * Show from hidden switches the whole pool off; Init only writes the two texts. Each add takes the
 * first switched-off slot or makes a new one, places it by its index and stretches the scroll
 * content to reach it. A slot keeps the tip of its last content for a click.
 */
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"

#include <algorithm>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "shop/UICom_Shop_Pages.h"
#include "shop/exchange/ExchangeMotion.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
using Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

// Five columns of 124 around 0: x runs -248, -124, 0, 124, 248. The -248 in ActivateSlot is two
// steps, so it must change with either constant.
constexpr int kPerRow = 5;
constexpr float kStep = 124;
constexpr engine::Color kInk{0.96f, 0.95f, 0.92f, 1};
constexpr engine::Color kBox{0.12f, 0.12f, 0.16f, 1};
// On the light default frame, where counts show.
constexpr engine::Color kCountInk{0.1f, 0.1f, 0.12f, 1};

// The child names "Icon" and "Count" are what the slot's Awake looks up, and the slot component
// goes on last, once those parts exist.
void SlotTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({112, 112});
    auto* back = root.AddComponent<engine::Image>();
    back->SetSprite(tp::LoadSprite({"Atlas/UI", "IconBox_Normal"}));
    tp::AddButton(back);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {72, 72})->SetRaycastTarget(false);
    tp::Label(&root, "Count", {104, 32}, {0, -36}, 22, engine::TextAnchor::LowerRight)->SetColor(kCountInk);
    root.AddComponent<UICom_Shop_Exchange_Taken_Slot>();
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBox, {660, 820})->gameObject();
    tp::Label(box, "Title", {600, 56}, {0, 360}, 32)->SetColor(kInk);
    tp::Label(box, "Desc", {600, 48}, {0, 305}, 24)->SetColor(kInk);
    tp::ScrollList(box, "List", "Slots", kBox, {640, 540}, {0, 0});
    tp::TextButton(box, "BtnCancel", {0, -345}, {220, 72});
    root.AddComponent<UIPanel_Shop_Exchange_Taken>();
}

// Runs during static initialisation. The && registers the panel only if the slot template was
// accepted.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Shop_Exchange_Taken_Slot::kTemplatePath, SlotTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Shop_Exchange_Taken),
                                        Template);

std::string NameOf(int32_t key) {
    return key ? TableManager::GetString(key) : std::string();
}

}  // namespace

void UICom_Shop_Exchange_Taken_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _imgBack = root->GetComponent<engine::Image>();
    // Saved before Init changes the sprite, so that a reused slot can go back from a weapon or
    // relic box to the plain one.
    if (auto* back = _imgBack.Get()) _sprBackDefault = back->sprite();
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textCount = tp::FindComponent<engine::Text>(root, "Count");
    tp::BindClick(root, [this] { OnBtnShowTip(); });
}

void UICom_Shop_Exchange_Taken_Slot::Init(EItemType itemType, int64_t count) {
    _iteminformstr = InGameUtil::ItemInformStr(itemType, count);
    if (auto* back = _imgBack.Get()) back->SetSprite(_sprBackDefault);
    if (auto* icon = _imgIcon.Get())
        icon->SetSprite(ResourceManager::Instance()->GetSprite_ItemType(itemType));
    // A single piece shows no number: 1 or less leaves the label blank, 2 is the first count
    // written. The tip gets the count in either case.
    if (auto* text = _textCount.Get())
        text->SetText(count < 2 ? std::string() : BigIntegerUtils::ConvertToUserAssetString(count));
}

void UICom_Shop_Exchange_Taken_Slot::Init_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego) {
    if (!ego) return;
    ResourceManager* res = ResourceManager::Instance();
    const auto* row = ego->pTableInfo();
    // Without a table row the box falls back to the default and the name to an empty text, while
    // the icon still comes from the weapon's own key.
    if (auto* back = _imgBack.Get())
        back->SetSprite(row ? res->GetSprite_WeaponBox(row->_is_honor == 1, row->_categori, row->_job)
                            : _sprBackDefault);
    if (auto* icon = _imgIcon.Get()) icon->SetSprite(res->GetSprite_Weapon(ego->GetKey()));
    if (auto* text = _textCount.Get()) text->SetText("");
    _iteminformstr = InGameUtil::ItemInformStr(NameOf(row ? row->_name : 0));
}

void UICom_Shop_Exchange_Taken_Slot::Init_Relic(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic) return;
    ResourceManager* res = ResourceManager::Instance();
    const auto* row = relic->pTableInfo();
    if (auto* back = _imgBack.Get())
        back->SetSprite(row ? res->GetSprite_RelicBox(row->_is_honor == 1, relic->pOptionGrade())
                            : _sprBackDefault);
    // Unlike the weapon icon, this one is looked up by the row's key, so a relic without a row
    // gets no sprite.
    if (auto* icon = _imgIcon.Get()) icon->SetSprite(row ? res->GetSprite_Relic(row->_key) : nullptr);
    if (auto* text = _textCount.Get()) text->SetText("");
    _iteminformstr = InGameUtil::ItemInformStr(NameOf(row ? row->_name : 0));
}

void UICom_Shop_Exchange_Taken_Slot::OnBtnShowTip() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowItemInformBox(_iteminformstr);
}

void UIPanel_Shop_Exchange_Taken::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop_Exchange_Taken;
    _isFade = false;
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "Container/Title");
    _textDesc = tp::FindComponent<engine::Text>(root, "Container/Desc");
    _rtSlots = engine::RectTransform::Of(root->Find("Container/List/Slots"));
    SceneObject* close = root->Find("Container/BtnCancel");
    tp::SetButtonText(close, TableManager::GetString(UIPanel_MessageBox::kStringOk));
    tp::BindClick(close, [this] { OnBtnCancel(); });
}

bool UIPanel_Shop_Exchange_Taken::Show() {
    // Must be read before the base call, which makes the panel shown. When it was already open,
    // the results stay and neither sound nor motion is repeated.
    const bool wasShown = IsShow();
    if (!UIPanel_Base::Show()) return false;
    if (wasShown) return true;
    // Slots are switched off, not destroyed, so ActivateSlot can hand them out again from the
    // first.
    for (const auto& slot : _slots)
        if (slot) slot->gameObject()->SetActive(false);
    // ActivateSlot never lowers the height, so without this reset a short result would keep the
    // scroll length of a longer one before it.
    if (auto* list = _rtSlots.Get()) list->SetSizeDelta({list->sizeDelta().x, 0});
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::RewardResult);
    exchange_motion::PopIn(gameObject()->Find("Container"));
    return true;
}

bool UIPanel_Shop_Exchange_Taken::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Shop_Exchange_Taken::OnBtnCancel(bool isSound) {
    if (isSound) shop_pages::PlayButtonSound();
    Hide(false);
}

void UIPanel_Shop_Exchange_Taken::Init(const std::string& strTitle, const std::string& strDesc) {
    if (auto* t = _textTitle.Get()) t->SetText(strTitle);
    if (auto* t = _textDesc.Get()) t->SetText(strDesc);
}

UICom_Shop_Exchange_Taken_Slot* UIPanel_Shop_Exchange_Taken::ActivateSlot() {
    size_t index = 0;
    UICom_Shop_Exchange_Taken_Slot* slot = nullptr;
    for (; index < _slots.size(); ++index)
        if (_slots[index] && !_slots[index]->gameObject()->activeSelf()) {
            slot = _slots[index].Get();
            break;
        }
    SceneObject* parent = _rtSlots ? _rtSlots->gameObject() : gameObject();
    if (!slot) {
        SceneObject* made =
            engine::resources::Instantiate(UICom_Shop_Exchange_Taken_Slot::kTemplatePath, parent);
        slot = made ? made->GetComponent<UICom_Shop_Exchange_Taken_Slot>() : nullptr;
        // Without a slot, the add that asked for it does nothing and the pool is left as it was.
        if (!slot) return nullptr;
        ScriptExtensions::ResetTransformUnder(made, parent);
        index = _slots.size();
        _slots.emplace_back(slot);
    }
    slot->gameObject()->SetActive(true);
    engine::RectTransform::Of(slot->gameObject())->SetAsLastSibling();
    // Index 7 gives column 2, row 1: x = -248 + 248 = 0, y = -8 - 124 = -132, and a content height
    // of at least 124 * 2 + 8 = 256.
    const auto column = static_cast<float>(index % kPerRow), row = static_cast<float>(index / kPerRow);
    tp::PlaceRow(slot->gameObject(), {-248 + kStep * column, -8 - kStep * row});
    if (auto* list = _rtSlots.Get())
        list->SetSizeDelta({list->sizeDelta().x, std::max(list->sizeDelta().y, kStep * (row + 1) + 8)});
    return slot;
}

void UIPanel_Shop_Exchange_Taken::AddItem(EItemType itemType, int64_t count) {
    if (auto* slot = ActivateSlot()) slot->Init(itemType, count);
}

void UIPanel_Shop_Exchange_Taken::AddItem_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego) {
    // Checked before a slot is taken: Init_Ego ignores null, so a reused slot would be switched on
    // showing what it held last time.
    if (!ego) return;
    if (auto* slot = ActivateSlot()) slot->Init_Ego(ego);
}

void UIPanel_Shop_Exchange_Taken::AddItem_Relic(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic) return;
    if (auto* slot = ActivateSlot()) slot->Init_Relic(relic);
}

std::vector<UICom_Shop_Exchange_Taken_Slot*> UIPanel_Shop_Exchange_Taken::ShownSlots() const {
    std::vector<UICom_Shop_Exchange_Taken_Slot*> out;
    // The pool order is the fill order, as ActivateSlot takes the lowest free index.
    for (const auto& slot : _slots)
        if (slot && slot->gameObject()->activeSelf()) out.push_back(slot.Get());
    return out;
}
