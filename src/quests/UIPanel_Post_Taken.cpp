/*
 * Builds and fills a popup that lists received rewards in a five-column grid of reusable slots,
 * then opens follow-up reveals for weapons and skins. Showing it from hidden deactivates the old
 * slots, and each add call then activates or creates the next one and fills in its icon, count and
 * tip text. The reward list passed to Init, and the weapons and skins gathered by the add calls
 * after it, feed the reveals. So the order is show, Init, adds, then reveals: Init empties the
 * gathered lists, and a later show from hidden would clear the slots.
 */
#include "quests/UIPanel_Post_Taken.h"

#include <algorithm>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/screens/UIPanel_Post_Taken_GetEgoEffect.h"

using engine::SceneObject;
using EItemType = Table_Enums::EItemType;
namespace tp = template_parts;

namespace {

constexpr int32_t kTextOk = 99101407;
constexpr int kPerRow = 5;
// Slots are 110 wide, so a step of 120 leaves a gap of 10, and five steps fill the list's width of
// 600.
constexpr float kStep = 120;
constexpr engine::Color kBoxColour{0.15f, 0.15f, 0.2f, 1};

// Awake finds the slot list and the button by the paths Container/List/Slots and
// Container/BtnCancel, so the names given here must match those strings. The panel component goes
// on last, once the children it looks up exist.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBoxColour, {640, 900})->gameObject();
    tp::ScrollList(box, "List", "Slots", kBoxColour, {600, 720}, {0, 60});
    tp::TextButton(box, "BtnCancel", {0, -380}, {220, 80});
    root.AddComponent<UIPanel_Post_Taken>();
}

// Initialising this constant is what registers the template; nothing reads the value afterwards.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Post_Taken), Template);

bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Returns to the sprite's native size first, so the ratio comes from the sprite and not from an
// earlier fit, then scales the width with the height: a 60 by 40 sprite fitted to 20 becomes 30 by
// 20. A height of zero is left alone to avoid dividing by it.
void FitHeight(engine::Image* icon, float height) {
    icon->SetNativeSize();
    const engine::Vec2 size = icon->rectTransform()->sizeDelta();
    if (size.y > 0) icon->rectTransform()->SetSizeDelta({size.x * height / size.y, height});
}

void SetScale(engine::Image* icon, float scale) {
    icon->gameObject()->SetLocalScale({scale, scale, 1});
}

}  // namespace

// Matches on the enum's numeric values, so renumbering the item types changes the scales. Values
// in no range, such as 22, 45 or 49, return nothing; 26 gets 1 although its neighbours 25 and 27
// get 2.
std::optional<float> UICom_Post_Taken_Slot::IconScaleOf(EItemType type) {
    const auto v = static_cast<int32_t>(type);
    if (In(v, 1, 11) || In(v, 23, 25) || In(v, 27, 32) || In(v, 63, 65)) return 2.0f;
    if (In(v, 12, 21) || v == 26 || In(v, 33, 44) || v == 47 || v == 48 || v == 50 || v == 51 || v == 55)
        return 1.0f;
    return std::nullopt;
}

void UICom_Post_Taken_Slot::Init(EItemType itemType, int64_t count) {
    _itemInformStr = InGameUtil::ItemInformStr(itemType, count);
    ResourceManager* res = ResourceManager::Instance();
    // Slots are reused, so the backing may still be on from an ability shown earlier.
    if (auto* back = _gbjImgAbilityBack.Get()) back->SetActive(false);
    engine::Image* icon = _imgIcon.Get();
    engine::Text* text = _textCount.Get();
    // For an ability, count carries the table key and not an amount. It selects both sprites, and
    // the count text is blanked so the key is never shown as a quantity.
    if (itemType == EItemType::Ability_Item) {
        const auto key = static_cast<int32_t>(count);
        if (auto* back = _gbjImgAbilityBack.Get()) back->SetActive(true);
        if (res && _imgAbilityBack) _imgAbilityBack->SetSprite(res->GetSprite_WeaponAbilityBack(key));
        if (icon) {
            if (res) icon->SetSprite(res->GetSprite_WeaponAbility(key));
            icon->SetNativeSize();
            SetScale(icon, 1);
        }
        if (text) text->SetText("");
        return;
    }
    if (icon) {
        if (res) icon->SetSprite(res->GetSprite_ItemType(itemType));
        icon->SetNativeSize();
        if (itemType == EItemType::Skin_ticket) FitHeight(icon, 20);
        // This scale multiplies the size set above it; a type without a scale keeps whatever the
        // icon's object already has.
        if (auto scale = IconScaleOf(itemType)) SetScale(icon, *scale);
    }
    if (!text) return;
    const auto v = static_cast<int32_t>(itemType);
    // For types 40 to 44 the count is a length of time and is formatted as one. For the others a
    // count below 2 shows no text, so a single item has no number.
    if (In(v, 40, 44))
        text->SetText(TimeUtils::GetRemainTimeString_11(count));
    else
        text->SetText(count < 2 ? "" : BigIntegerUtils::ConvertToUserAssetString(count));
}

void UICom_Post_Taken_Slot::Init_Ego(const WeaponInfo& ego) {
    ResourceManager* res = ResourceManager::Instance();
    if (auto* back = _gbjImgAbilityBack.Get()) back->SetActive(false);
    if (engine::Image* icon = _imgIcon.Get()) {
        if (res) icon->SetSprite(res->GetSprite_Weapon(ego.GetKey()));
        icon->SetNativeSize();
        SetScale(icon, 1);
    }
    if (_textCount) _textCount->SetText("");
    _itemInformStr = InGameUtil::ItemInformStr(ego.GetName());
}

// Init sets the sprites but also builds a tip from the key as if it were a count, so the tip must
// be replaced after that call. A key without a table row gets an empty name.
void UICom_Post_Taken_Slot::Init_Ability(int32_t key) {
    Init(EItemType::Ability_Item, key);
    const auto* row = _139_ability::GetItem(key);
    _itemInformStr = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
}

// Every skin shares the one Skin_Item icon, so only the tip tells them apart, through the name
// looked up by key.
void UICom_Post_Taken_Slot::Init_Skin(int32_t key) {
    if (key < 1) return;
    if (auto* back = _gbjImgAbilityBack.Get()) back->SetActive(false);
    if (engine::Image* icon = _imgIcon.Get()) {
        if (ResourceManager* res = ResourceManager::Instance())
            icon->SetSprite(res->GetSprite_ItemType(EItemType::Skin_Item));
        FitHeight(icon, 32);
    }
    if (_textCount) _textCount->SetText("");
    const auto* row = _137_Skins::GetItem(key);
    _itemInformStr = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
}

void UICom_Post_Taken_Slot::OnBtnShowTip() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowItemInformBox(_itemInformStr);
}

void UIPanel_Post_Taken::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Post_Taken;
    _isFade = false;
    _rtSlots = gameObject()->Find("Container/List/Slots");
    SceneObject* cancel = gameObject()->Find("Container/BtnCancel");
    tp::SetButtonText(cancel, TableManager::GetString(kTextOk));
    tp::BindClick(cancel, [this] { OnBtnCancel(); });
}

bool UIPanel_Post_Taken::Show() {
    // Only a show from hidden clears the slots; takes while open are appended.
    const bool wasShown = IsShow();
    if (!UIPanel_Base::Show()) return false;
    if (wasShown) return true;
    for (auto& s : _slots)
        if (s) s->gameObject()->SetActive(false);
    // The height must go back to zero because NextSlot only ever grows it; otherwise a short list
    // would keep the scroll length of a longer one before it.
    if (auto* list = engine::RectTransform::Of(_rtSlots.Get())) list->SetSizeDelta({list->sizeDelta().x, 0});
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::RewardResult);
    if (auto* box = gameObject()->Find("Container")) {
        // A scale tween left from an earlier opening is stopped first, so it can't work against
        // the reset to zero and the new pop-in.
        engine::tween::Kill(box);
        box->SetLocalScale({0, 0, 1});
        engine::tween::Scale(box, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutBack).SetUpdate(true);
    }
    return true;
}

bool UIPanel_Post_Taken::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Post_Taken::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Leaves the slots alone. If the popup stays open across two takes, the earlier slots remain
// visible, while the reveals cover only what is added after the latest call. Calling this after
// the add calls would drop the weapons and skins they stored.
void UIPanel_Post_Taken::Init(const std::vector<MailData::MailItem>& items) {
    _post_items = items;
    _egos.clear();
    _skin_ids.clear();
    _skins.clear();
}

// Takes the first inactive slot, or builds one when all are in use, and returns it active and
// placed for the caller to fill. Slots are never removed from the list, so the index fixes the
// grid position.
UICom_Post_Taken_Slot* UIPanel_Post_Taken::NextSlot() {
    UICom_Post_Taken_Slot* slot = nullptr;
    size_t index = 0;
    for (; index < _slots.size(); ++index)
        if (_slots[index] && !_slots[index]->gameObject()->activeSelf()) {
            slot = _slots[index].Get();
            break;
        }
    if (!slot) {
        auto* o = tp::AddButton(tp::Picture(_rtSlots.Get(), "Slot", {0.25f, 0.25f, 0.3f, 1}, {110, 110}))
                      ->gameObject();
        auto* back = tp::Picture(o, "AbilityBack", {1, 1, 1, 1}, {90, 90});
        auto* icon = tp::Picture(o, "Icon", {1, 1, 1, 1}, {80, 80}, {0, 10});
        auto* text = tp::Label(o, "Count", {110, 30}, {0, -40}, 20);
        slot = o->AddComponent<UICom_Post_Taken_Slot>();
        slot->_gbjImgAbilityBack = back->gameObject();
        slot->_imgAbilityBack = back;
        slot->_imgIcon = icon;
        slot->_textCount = text;
        tp::BindClick(o, [slot] { slot->OnBtnShowTip(); });
        // Read before the append, so it equals the new slot's own position in the list.
        index = _slots.size();
        _slots.emplace_back(slot);
    }
    slot->gameObject()->SetActive(true);
    // Index 7 gives column 2 and row 1, which places the slot at x 0 and y -125 and needs a list
    // height of 240.
    const auto column = static_cast<float>(index % kPerRow), row = static_cast<float>(index / kPerRow);
    tp::PlaceRow(slot->gameObject(), {-240 + kStep * column, -5 - kStep * row});
    if (auto* list = engine::RectTransform::Of(_rtSlots.Get()))
        list->SetSizeDelta({list->sizeDelta().x, std::max(list->sizeDelta().y, kStep * (row + 1))});
    return slot;
}

void UIPanel_Post_Taken::AddItem(EItemType itemType, int64_t count) {
    NextSlot()->Init(itemType, count);
}

// The weapon is kept as well as shown, because the card reveal later reads the stored list and not
// the slots.
void UIPanel_Post_Taken::AddItem_Ego(const std::shared_ptr<WeaponInfo>& ego) {
    if (!ego) return;
    _egos.push_back(ego);
    NextSlot()->Init_Ego(*ego);
}

void UIPanel_Post_Taken::AddItem_Ability(int32_t key) {
    if (key > 0) NextSlot()->Init_Ability(key);
}

void UIPanel_Post_Taken::AddItem_SkinItemId(int32_t key) {
    if (key <= 0) return;
    _skin_ids.push_back(key);
    NextSlot()->Init_Skin(key);
}

void UIPanel_Post_Taken::AddItem_Skin(const SkinData& skin) {
    _skins.push_back(skin);
    NextSlot()->Init_Skin(skin.item_id);
}

// Needs an earlier Init and at least one weapon added since. Otherwise, or if the reveal panel
// can't be opened, it returns without calling callback_close.
void UIPanel_Post_Taken::ShowGetEgoEffect(std::function<void()> callback_close) {
    if (!_post_items || _egos.empty()) return;
    UIManager* ui = UIManager::Instance();
    auto* reveal = ui ? dynamic_cast<UIPanel_Post_Taken_GetEgoEffect*>(
                            ui->ShowPanel(EUIPanelType::Post_Taken_GetEgoEffect))
                      : nullptr;
    if (!reveal) return;
    reveal->_event_close = std::move(callback_close);
    reveal->Init(*_post_items, _egos);
}

namespace {

// The skin reveal, which closes after the last skin; `onClose` runs when it has closed.
void PresentSkins(const std::vector<SkinData>& records, std::function<void()> onClose) {
    UIManager* ui = UIManager::Instance();
    auto* reveal =
        ui ? dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(ui->ShowPanel(EUIPanelType::Shop_Skin_GetEffect))
           : nullptr;
    // With no panel to close, the close action runs at once, so the caller's panel still becomes
    // opaque again and its callback still runs.
    if (!reveal) {
        if (onClose) onClose();
        return;
    }
    reveal->Init(records, true);
    reveal->SetCloseAction(std::move(onClose));
}

}  // namespace

// Makes the popup transparent while the skin reveal is up and restores it on close. Stored ids
// take precedence: full skin records are presented only when no ids were added. With neither, the
// popup is restored at once and callback_close isn't called.
void UIPanel_Post_Taken::ShowGetSkinEffect(std::function<void()> callback_close) {
    engine::CanvasGroup* group = pCanvasGroup();
    if (group) group->SetAlpha(0);
    // Holds a Ref and not a bare pointer, so if the popup is destroyed during the reveal the alpha
    // step is skipped and the callback still runs.
    auto opaque = [ref = engine::Ref<UIPanel_Post_Taken>(this), callback_close] {
        if (ref && ref->pCanvasGroup()) ref->pCanvasGroup()->SetAlpha(1);
        if (callback_close) callback_close();
    };
    if (_skin_ids.empty()) {
        if (_skins.empty()) {
            if (group) group->SetAlpha(1);
            return;
        }
        PresentSkins(_skins, opaque);
        return;
    }
    std::vector<SkinData> records;
    const auto& owned = GameData::Instance()._skins;
    // An id is all that was stored, so a record is built for each one, and a repeated id gives a
    // repeated record. An owned skin shows its current level.
    for (int32_t key : _skin_ids) {
        SkinData r;
        r.item_id = key;
        r.skin_exp = r.earned = 1;
        auto own =
            std::find_if(owned.begin(), owned.end(), [&](const SkinData& s) { return s.item_id == key; });
        if (own != owned.end()) {
            r.skin_level = own->skin_level;
        } else {
            const auto* row = _137_Skins::GetItem(key);
            const int32_t grade = row ? static_cast<int32_t>(row->_star_grade) : 0;
            // An unowned skin takes its level from a global value chosen by star grade: grade 2
            // reads row 1011036. Any other grade, or a missing row, falls back to level 1.
            const int32_t global = grade == 3 ? 1011037 : grade == 2 ? 1011036 : grade == 1 ? 1011035 : 0;
            const auto* value = global ? _101_global_value::GetItem(global) : nullptr;
            r.skin_level = value ? static_cast<int32_t>(value->_value1) : 1;
            r.is_new = true;
        }
        records.push_back(r);
    }
    PresentSkins(records, opaque);
}

// Follows the slot list's order, which is also the grid's reading order, left to right and then
// down.
std::vector<UICom_Post_Taken_Slot*> UIPanel_Post_Taken::ShownSlots() const {
    std::vector<UICom_Post_Taken_Slot*> out;
    for (const auto& s : _slots)
        if (s && s->gameObject()->activeSelf()) out.push_back(s.Get());
    return out;
}
