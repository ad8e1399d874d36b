/*
 * Fills a reusable icon slot with an item amount, ego weapon, relic, ability or skin. Awake
 * collects the template's children and the plain box sprite. Init handles item types and resets
 * the parts itself, while the other forms start with BeginSingle and then set what differs. Each
 * form stores an information record that OnBtnShowTip passes to the UI manager. IconScale and
 * CountText are static, so other slots can share the same rules.
 */
#include "ui/UICom_Item_Slot.h"

#include <limits>
#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "skins/SkinRecords.h"
#include "tables/TableManager.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
using Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({120, 120});
    auto* back = root.AddComponent<engine::Image>();
    back->SetSprite(tp::LoadSprite({"Atlas/UI", "IconBox_Normal"}));
    tp::AddButton(back);
    // Created before the icon, so it is drawn behind it, and hidden until an ability is shown.
    tp::Picture(&root, "AbilityBack", {1, 1, 1, 1}, {110, 110})->gameObject()->SetActive(false);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {64, 64});
    tp::Label(&root, "Count", {110, 36}, {0, -38}, 24, engine::TextAnchor::LowerRight);
    tp::Rect(&root, "Shiny", {120, 120})->gameObject()->AddComponent<UIShineEffect>();
    // Comes after the children because Awake finds them by name.
    root.AddComponent<UICom_Item_Slot>();
}

// Registration happens as this constant is initialised at start-up, so no explicit call is needed.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Item_Slot::kTemplatePath, Template);

// Both ends are included, and the test relies on the numeric order of the enum: a type inserted
// between two ends joins that range in IconScale or CountText.
bool Between(EItemType t, EItemType first, EItemType last) {
    const auto v = static_cast<int32_t>(t);
    return v >= static_cast<int32_t>(first) && v <= static_cast<int32_t>(last);
}

// A row key carried in a 64-bit count; one that cannot be a key finds no row.
int32_t AsKey(int64_t count) {
    // A plain cast would wrap: 4294967301 would become 5 and show a different ability. Out of
    // range values become 0 instead.
    if (count < std::numeric_limits<int32_t>::min() || count > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(count);
}

}  // namespace

// The ranges are tested from top to bottom and the first match decides: 2 for the first group, 1
// for the second. A type in neither gets no scale, and SetIcon then leaves the icon's scale as it
// is.
std::optional<float> UICom_Item_Slot::IconScale(EItemType t) {
    if (Between(t, EItemType::Obsidian, EItemType::WeaponStone_2) ||
        Between(t, EItemType::Ego_Piece, EItemType::HonorPoint) ||
        Between(t, EItemType::Relic_shard1, EItemType::Relic_shard6) ||
        Between(t, EItemType::Soulstone_5star, EItemType::God_shard))
        return 2.0f;
    if (Between(t, EItemType::Weapon_Nor_1, EItemType::Weapon_Nor_10) ||
        t == EItemType::Weapon_Nor_10_Shine ||
        Between(t, EItemType::Random_ego_ticket, EItemType::Add_AutoGoldUpTime_Ticket) ||
        t == EItemType::Weapon_Nor_10_God || t == EItemType::Random_new_weapon_ticket ||
        t == EItemType::Random_6ego_weapon_ticket)
        return 1.0f;
    return std::nullopt;
}

std::string UICom_Item_Slot::CountText(EItemType itemType, int64_t count) {
    // This has to come before the check below, since 1 second left is still a time worth showing,
    // while a single ordinary item shows no number.
    if (Between(itemType, EItemType::Add_AutoMergeTime_Ticket, EItemType::Add_AutoGoldUpTime_Ticket))
        return TimeUtils::GetRemainTimeString_11(count);
    if (count < 2) return {};
    return BigIntegerUtils::ConvertToUserAssetString(count);
}

void UICom_Item_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    // A reference set beforehand is kept, and the lookup by name fills in the rest. A child that
    // is not found leaves its reference empty, which is why the methods below check before use.
    if (!_imgBack) _imgBack = root->GetComponent<engine::Image>();
    // Taken once, while the box still has its template sprite. Empty and Init put it back, and
    // Init_Ego and Init_Relic fall back to it when there is no table row.
    if (auto* back = _imgBack.Get(); back && !_spriteBackDefault) _spriteBackDefault = back->sprite();
    if (!_gbjAbilityBack) _gbjAbilityBack = root->Find("AbilityBack");
    if (!_imgAbilityBack) _imgAbilityBack = tp::FindComponent<engine::Image>(root, "AbilityBack");
    if (!_gbjIcon) _gbjIcon = root->Find("Icon");
    if (!_imgIcon) _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    if (!_textCount) _textCount = tp::FindComponent<engine::Text>(root, "Count");
    if (!_effect_shiny) _effect_shiny = tp::FindComponent<UIShineEffect>(root, "Shiny");
    // The template puts the button on the root itself, so the whole box reacts to the tap.
    tp::BindClick(root, [this] { OnBtnShowTip(); });
}

void UICom_Item_Slot::SetIcon(std::shared_ptr<const engine::Sprite> sprite, std::optional<float> scale) {
    auto* icon = _imgIcon.Get();
    if (!icon) return;
    icon->SetSprite(std::move(sprite));
    // Sizes the image to the sprite just set, so swapping these two calls would keep the previous
    // sprite's size. The scale works on top of it: 64 by 64 at 2 appears 128 by 128.
    icon->SetNativeSize();
    if (scale) icon->gameObject()->SetLocalScale({*scale, *scale, *scale});
}

void UICom_Item_Slot::PlayShine() {
    // The effect is optional; a slot without the "Shiny" child still shows its item.
    if (auto* shine = _effect_shiny.Get()) shine->Play();
}

// Hides the icon object instead of clearing its sprite, so the forms that fill the slot later have
// to activate it again.
void UICom_Item_Slot::Empty() {
    if (auto* back = _imgBack.Get()) back->SetSprite(_spriteBackDefault);
    if (auto* o = _gbjAbilityBack.Get()) o->SetActive(false);
    if (auto* o = _gbjIcon.Get()) o->SetActive(false);
    if (auto* text = _textCount.Get()) text->SetText("");
}

void UICom_Item_Slot::Init(EItemType itemType, int64_t count) {
    // Stored ahead of the branch below, so the ability path that returns early has its record too.
    _itemInform = InGameUtil::ItemInformStr(itemType, count);
    if (auto* back = _imgBack.Get()) back->SetSprite(_spriteBackDefault);
    // Clears what an earlier fill may have left: a special box, an ability background, or an icon
    // hidden by Empty.
    if (auto* o = _gbjAbilityBack.Get()) o->SetActive(false);
    if (auto* o = _gbjIcon.Get()) o->SetActive(true);
    ResourceManager* resources = ResourceManager::Instance();

    if (itemType == EItemType::Ability_Item) {
        // Here the count is a key, not an amount. Printing it as a number would mislead, so this
        // branch blanks the count text.
        const int32_t key = AsKey(count);
        if (auto* o = _gbjAbilityBack.Get()) o->SetActive(true);
        if (auto* image = _imgAbilityBack.Get())
            image->SetSprite(resources->GetSprite_WeaponAbilityBack(key));
        SetIcon(resources->GetSprite_WeaponAbility(key), 1.0f);
        if (auto* text = _textCount.Get()) text->SetText("");
        // Leaves before the general path, which would replace the ability's sprite with the item
        // type's and print the key as an amount.
        return;
    }
    SetIcon(resources->GetSprite_ItemType(itemType), IconScale(itemType));
    // An empty text is set as well, which removes the number of an earlier item.
    if (auto* text = _textCount.Get()) text->SetText(CountText(itemType, count));
}

// Does not touch the box sprite; Init_Ego and Init_Relic choose theirs right after this call.
void UICom_Item_Slot::BeginSingle() {
    if (auto* o = _gbjAbilityBack.Get()) o->SetActive(false);
    if (auto* o = _gbjIcon.Get()) o->SetActive(true);
    if (auto* text = _textCount.Get()) text->SetText("");
}

void UICom_Item_Slot::Init_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego) {
    // Checked before BeginSingle, so a null weapon leaves the slot's present content whole.
    if (!ego) return;
    BeginSingle();
    ResourceManager* resources = ResourceManager::Instance();
    const auto* row = ego->pTableInfo();
    if (auto* back = _imgBack.Get())
        back->SetSprite(row ? resources->GetSprite_WeaponBox(row->_is_honor == 1, row->_categori, row->_job)
                            : _spriteBackDefault);
    // Uses the weapon's key directly, so the icon does not depend on the row being found.
    SetIcon(resources->GetSprite_Weapon(ego->GetKey()), 1.0f);
    _itemInform = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
    PlayShine();
}

void UICom_Item_Slot::Init_Relic(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic) return;
    BeginSingle();
    ResourceManager* resources = ResourceManager::Instance();
    const auto* row = relic->pTableInfo();
    if (auto* back = _imgBack.Get())
        back->SetSprite(row ? resources->GetSprite_RelicBox(row->_is_honor == 1, relic->pOptionGrade())
                            : _spriteBackDefault);
    // The sprite key is read from the row, so a missing row gives a null sprite.
    SetIcon(row ? resources->GetSprite_Relic(row->_key) : nullptr, 1.0f);
    _itemInform = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
    PlayShine();
}

void UICom_Item_Slot::Init_Ability(int32_t key) {
    BeginSingle();
    ResourceManager* resources = ResourceManager::Instance();
    // BeginSingle has just hidden the background, so it must be switched on after that call, not
    // before.
    if (auto* o = _gbjAbilityBack.Get()) o->SetActive(true);
    if (auto* image = _imgAbilityBack.Get()) image->SetSprite(resources->GetSprite_WeaponAbilityBack(key));
    SetIcon(resources->GetSprite_WeaponAbility(key), 1.0f);
    // The row supplies just the name. A missing one gives an empty string, and the sprites above
    // are requested by key regardless.
    const auto* row = _139_ability::GetItem(key);
    _itemInform = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
}

void UICom_Item_Slot::Init_Skin(int32_t key) {
    // Tested first, so a key of 0 or less changes nothing in the slot.
    if (key < 1) return;
    BeginSingle();
    if (auto* icon = _imgIcon.Get()) {
        // The same Skin_Item picture serves for all keys; what tells skins apart is the name in
        // the record.
        icon->SetSprite(ResourceManager::Instance()->GetSprite_ItemType(EItemType::Skin_Item));
        // Sized by a fixed height here rather than through SetIcon's native size and scale.
        ScriptExtensions::FitHeight(icon, kSkinIconHeight);
    }
    const auto* row = _137_Skins::GetItem(key);
    _itemInform = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
    PlayShine();
}

void UICom_Item_Slot::Init_Skin(const SkinData* skin_data) {
    // Null is ignored, and the id still has to pass the check for keys below 1 in the other
    // overload.
    if (skin_data) Init_Skin(skin_data->item_id);
}

void UICom_Item_Slot::OnBtnShowTip() {
    // Shows the record of the last fill; when there is no manager, the tap is dropped.
    if (UIManager* manager = UIManager::Instance()) manager->ShowItemInformBox(_itemInform);
}
