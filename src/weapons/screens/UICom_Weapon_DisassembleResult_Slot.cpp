/*
 * Builds and fills one slot of the disassemble result: an item icon, its count and a mark for the
 * luck of the draw. The template creates the parts, Awake collects them and remembers the default
 * background, and Init sets the slot up for one item. Init also prepares the tip text that a tap
 * on the slot shows later. Init can run again on the same slot, since it resets what the previous
 * item left behind.
 */
#include "weapons/screens/UICom_Weapon_DisassembleResult_Slot.h"

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({120, 120});
    auto* back = root.AddComponent<engine::Image>();
    back->SetSprite(tp::LoadSprite({"Atlas/UI", "IconBox_Normal"}));
    // The button sits on the root's own image. The icon, count strip and marks take no raycasts,
    // so a tap on them reaches the slot.
    tp::AddButton(back);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {64, 64})->SetRaycastTarget(false);
    // The count on a dark strip of its own, so it reads over any icon.
    tp::Picture(&root, "CountBack", {0.08f, 0.08f, 0.1f, 0.9f}, {112, 34}, {0, -39})->SetRaycastTarget(false);
    tp::Label(&root, "Count", {110, 34}, {0, -39}, 24, engine::TextAnchor::MiddleRight);
    // The luck marks sit on the slot's top edge.
    const struct {
        const char* name;
        engine::Color color;
    } marks[] = {
        {"Normal", {0.55f, 0.8f, 1, 1}}, {"Greate", {0.75f, 0.45f, 1, 1}}, {"Jackpot", {1, 0.8f, 0.2f, 1}}};
    // The three marks share one place and size and start out active; Init is what reduces them to
    // one or none.
    for (const auto& m : marks)
        tp::Picture(&root, m.name, m.color, {110, 14}, {0, 53})->SetRaycastTarget(false);
    root.AddComponent<UICom_Weapon_DisassembleResult_Slot>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_DisassembleResult_Slot::kTemplatePath, Template);

// A mark that was not found is skipped.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get()) p->SetActive(active);
}

}  // namespace

void UICom_Weapon_DisassembleResult_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    // Here and below, a reference that is already set is kept, and only empty ones are looked up
    // by template name.
    if (!_imgBack) _imgBack = root->GetComponent<engine::Image>();
    // Has to come after _imgBack is resolved and before the first Init, which writes this sprite
    // back to the background.
    if (auto* back = _imgBack.Get(); back && !_sprBackDefault) _sprBackDefault = back->sprite();
    if (!_imgIcon) _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    if (!_textCount) _textCount = tp::FindComponent<engine::Text>(root, "Count");
    if (!_gbj_Normal) _gbj_Normal = root->Find("Normal");
    if (!_gbj_Greate) _gbj_Greate = root->Find("Greate");
    if (!_gbj_Jackpot) _gbj_Jackpot = root->Find("Jackpot");
    tp::BindClick(root, [this] { OnBtnShowTip(); });
}

void UICom_Weapon_DisassembleResult_Slot::Init(EItemType itemType, int64_t count, ELuckyType luckyType) {
    _itemType = itemType;
    _luckyType = luckyType;
    if (auto* back = _imgBack.Get()) back->SetSprite(_sprBackDefault);
    if (auto* icon = _imgIcon.Get()) {
        ResourceManager* resources = ResourceManager::Instance();
        icon->SetSprite(resources ? resources->GetSprite_ItemType(itemType) : nullptr);
        // Takes the size from the sprite just set, so it must follow SetSprite; it replaces the
        // template's 64 x 64.
        icon->SetNativeSize();
    }
    if (auto* text = _textCount.Get()) text->SetText(BigIntegerUtils::ConvertToUserAssetString(count, false));
    // All marks go off first, so a reused slot does not keep the last item's mark. The switch then
    // lights one, or none for ELuckyType::None.
    SetActive(_gbj_Normal, false);
    SetActive(_gbj_Greate, false);
    SetActive(_gbj_Jackpot, false);
    switch (luckyType) {
        case ELuckyType::Jackpot:
            SetActive(_gbj_Jackpot, true);
            break;
        case ELuckyType::Greate:
            SetActive(_gbj_Greate, true);
            break;
        case ELuckyType::Normal:
            SetActive(_gbj_Normal, true);
            break;
        case ELuckyType::None:
            break;
    }
    // Built here from the same type and count as the icon and number, so the tip matches what the
    // slot shows.
    _iteminform = InGameUtil::ItemInformStr(itemType, count);
}

void UICom_Weapon_DisassembleResult_Slot::OnBtnShowTip() {
    // A slot without an item type has nothing to explain, so the tap is ignored.
    if (_itemType == EItemType::None) return;
    if (UIManager* manager = UIManager::Instance()) manager->ShowItemInformBox(_iteminform);
}
