/*
 * Shows one received thing in a slot and opens its information on a tap. The template builds the
 * children by name, Awake finds them and remembers the plain box sprite, and the Init forms then
 * fill box, icon, count and the information record. A slot can be filled again, so each form that
 * goes ahead overwrites all four. Scales and count texts come largely from UICom_Item_Slot, so a
 * change there shows here too.
 */
#include "ui/UICom_ItemTaken_Slot.h"

#include <string>
#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Item_Slot.h"
#include "ui/UIManager.h"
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
    // The 64 by 64 size lasts until SetIcon gives the image its sprite's native size.
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {64, 64});
    // The count on a dark strip of its own, so it reads over any icon and any box.
    tp::Picture(&root, "CountBack", {0.08f, 0.08f, 0.1f, 0.9f}, {112, 34}, {0, -39})->SetRaycastTarget(false);
    tp::Label(&root, "Count", {110, 34}, {0, -39}, 24, engine::TextAnchor::MiddleRight);
    // Added after the children, which Awake looks up by name.
    root.AddComponent<UICom_ItemTaken_Slot>();
}

const bool kRegistered = engine::resources::RegisterTemplate(UICom_ItemTaken_Slot::kTemplatePath, Template);

}  // namespace

std::optional<float> UICom_ItemTaken_Slot::IconScale(EItemType t) {
    // The general icon's table, except the crystal and the orb, which grow here, and the
    // soul stones and god shards, which keep.
    switch (t) {
        case EItemType::Infinite_crystal:
        case EItemType::Ability_orb:
            return 2.0f;
        case EItemType::Soulstone_5star:
        case EItemType::Soulstone_6star:
        case EItemType::God_shard:
            // Soulstone_5star and God_shard are the ends of a range that the general table scales
            // to 2, so these cases must be caught before the default.
            return std::nullopt;
        default:
            return UICom_Item_Slot::IconScale(t);
    }
}

void UICom_ItemTaken_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    // References that are already set are kept; the lookup fills in the empty ones.
    if (!_imgBack) _imgBack = root->GetComponent<engine::Image>();
    // The default must be taken before an Init form changes the box, or an ego's or relic's box
    // would be restored as the plain one.
    if (auto* back = _imgBack.Get(); back && !_sprBackDefault) _sprBackDefault = back->sprite();
    if (!_imgIcon) _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    if (!_textCount) _textCount = tp::FindComponent<engine::Text>(root, "Count");
    tp::BindClick(root, [this] { OnBtnShowTip(); });
}

void UICom_ItemTaken_Slot::SetIcon(std::shared_ptr<const engine::Sprite> sprite, std::optional<float> scale) {
    auto* icon = _imgIcon.Get();
    if (!icon) return;
    icon->SetSprite(std::move(sprite));
    // Native size comes from the sprite, so it has to follow SetSprite. The scale then multiplies
    // it: a 40 by 40 sprite at 2 appears 80 by 80.
    icon->SetNativeSize();
    // With no scale given, the icon stays at whatever the previous fill left.
    if (scale) icon->gameObject()->SetLocalScale({*scale, *scale, *scale});
}

void UICom_ItemTaken_Slot::SetCount(const std::string& text) {
    if (auto* count = _textCount.Get()) count->SetText(text);
    // No strip under no count.
    if (SceneObject* back = gameObject()->Find("CountBack")) back->SetActive(!text.empty());
}

void UICom_ItemTaken_Slot::Init(EItemType itemType, int64_t count) {
    // Undoes the special box an earlier ego or relic may have left.
    if (auto* back = _imgBack.Get()) back->SetSprite(_sprBackDefault);
    SetIcon(ResourceManager::Instance()->GetSprite_ItemType(itemType), IconScale(itemType));
    // A count of 1 gives an empty text for ordinary items, which also hides the strip. The timed
    // tickets get a time text at any count.
    SetCount(UICom_Item_Slot::CountText(itemType, count));
    _itemInform = InGameUtil::ItemInformStr(itemType, count);
}

void UICom_ItemTaken_Slot::InitKey(const char* spriteName, int64_t count) {
    if (auto* back = _imgBack.Get()) back->SetSprite(_sprBackDefault);
    SetIcon(ResourceManager::Instance()->GetSprite_UI(spriteName), 2.0f);
    // The same rule as for ordinary items: 1 shows nothing, 2 is the first number shown.
    SetCount(count < 2 ? std::string() : BigIntegerUtils::ConvertToUserAssetString(count));
    // A default record replaces the one from an earlier fill, so a tap does not describe the
    // previous item.
    _itemInform = InGameUtil::ItemInformStr();
}

void UICom_ItemTaken_Slot::Init_MineKey(int64_t count) {
    InitKey(kSpriteMineKey, count);
}

void UICom_ItemTaken_Slot::Init_InfinityKey(int64_t count) {
    InitKey(kSpriteInfinityKey, count);
}

void UICom_ItemTaken_Slot::Init_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego) {
    // Returning here leaves the slot showing what it had before.
    if (!ego) return;
    ResourceManager* resources = ResourceManager::Instance();
    const auto* row = ego->pTableInfo();
    if (auto* back = _imgBack.Get())
        back->SetSprite(row ? resources->GetSprite_WeaponBox(row->_is_honor == 1, row->_categori, row->_job)
                            : _sprBackDefault);
    // The icon goes by the weapon's own key, so it is requested even when the table row is
    // missing; box and name then fall back to the default sprite and an empty string.
    SetIcon(resources->GetSprite_Weapon(ego->GetKey()), 1.0f);
    SetCount("");
    _itemInform = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
}

void UICom_ItemTaken_Slot::Init_Relic(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic) return;
    ResourceManager* resources = ResourceManager::Instance();
    const auto* row = relic->pTableInfo();
    if (auto* back = _imgBack.Get())
        back->SetSprite(row ? resources->GetSprite_RelicBox(row->_is_honor == 1, relic->pOptionGrade())
                            : _sprBackDefault);
    // Unlike an ego, a relic takes its icon key from the table row, so without a row the sprite is
    // null.
    SetIcon(row ? resources->GetSprite_Relic(row->_key) : nullptr, 1.0f);
    SetCount("");
    _itemInform = InGameUtil::ItemInformStr(row ? TableManager::GetString(row->_name) : std::string());
}

void UICom_ItemTaken_Slot::OnBtnShowTip() {
    // The record was stored by the last Init form, so a tap needs no knowledge of which kind of
    // thing is shown. Without a manager the tap does nothing.
    if (UIManager* manager = UIManager::Instance()) manager->ShowItemInformBox(_itemInform);
}
