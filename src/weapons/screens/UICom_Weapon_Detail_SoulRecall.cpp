/*
 * Builds the recall popup's object tree in code, registers that builder under kTemplatePath, and
 * drives the popup. Awake finds the parts by the names the template gave them, so a renamed part
 * has to change in both places. Init fills the texts for one weapon and stores it, and
 * OnBtnConfirm later hands that stored weapon to WeaponManager. Both ways out deactivate the
 * object and do not destroy it.
 */
#include "weapons/screens/UICom_Weapon_Detail_SoulRecall.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

// The component is added last, once the children that Awake looks up by name exist.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, 460});
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    tp::Picture(&root, "Back", {0.16f, 0.17f, 0.2f, 1}, {620, 460});
    tp::Label(&root, "Desc", {560, 200}, {0, 80}, 26);
    auto* pay = tp::TextButton(&root, "BtnPay", {0, -140}, {260, 90});
    tp::Picture(pay, "Gem", tp::SpriteName{"Atlas/UI", "Goods_Gem"}, {40, 40}, {-80, 0})
        ->SetRaycastTarget(false);
    // Moved 20 to the right to leave room for the gem, which spans -100 to -60 in the 260 wide
    // button.
    tp::FindComponent<engine::Text>(pay, "Text")->rectTransform()->SetAnchoredPosition({20, 0});
    // Same place and size as BtnPay, so at most one of the two should be active.
    tp::TextButton(&root, "BtnFree", {0, -140}, {260, 90})->SetActive(false);
    tp::TextButton(&root, "BtnClose", {260, 180}, {70, 70});
    tp::SetButtonText(root.Find("BtnClose"), "X");
    root.AddComponent<UICom_Weapon_Detail_SoulRecall>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Weapon_Detail_SoulRecall::kTemplatePath, Template);

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

}  // namespace

void UICom_Weapon_Detail_SoulRecall::Awake() {
    SceneObject* root = gameObject();
    _gbjBtn_Pay = root->Find("BtnPay");
    _gbjBtn_Free = root->Find("BtnFree");
    _textDesc = tp::FindComponent<engine::Text>(root, "Desc");
    _textNeedGem = tp::FindComponent<engine::Text>(root, "BtnPay/Text");
    tp::BindClick(_gbjBtn_Pay.Get(), [this] { OnBtnConfirm(); });
    tp::BindClick(_gbjBtn_Free.Get(), [this] { OnBtnConfirm(); });
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnClose(); });
}

void UICom_Weapon_Detail_SoulRecall::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    // A null weapon counts as None, so the single test below turns away both null and other types,
    // before _weapon or a text is touched.
    const auto type = weapon ? weapon->GetWeaponType() : Table_Enums::EWeaponType::None;
    if (type != Table_Enums::EWeaponType::Ego && type != Table_Enums::EWeaponType::SuperEgo) return;
    _weapon = weapon;
    if (SceneObject* pay = _gbjBtn_Pay.Get()) pay->SetActive(true);
    if (SceneObject* free = _gbjBtn_Free.Get()) free->SetActive(false);
    // The type test above is what makes this unchecked downcast valid.
    const auto& ego = static_cast<const WeaponInfo_Ego&>(*weapon);
    if (engine::Text* desc = _textDesc.Get())
        desc->SetText(TableManager::GetString(
            kTextDesc, BigIntegerUtils::ConvertToUserAssetString(ego.GetConsumedSoul(), false),
            static_cast<int32_t>(_101_global_value::Value1(kPriceShownKey))));
    if (engine::Text* gem = _textNeedGem.Get())
        gem->SetText(std::to_string(WeaponManager::GetRecallSoulNeedGem(&ego)));
}

void UICom_Weapon_Detail_SoulRecall::OnBtnConfirm() {
    PlayButtonSound();
    WeaponManager::RecallSoul(_weapon, nullptr);
    gameObject()->SetActive(false);
}

void UICom_Weapon_Detail_SoulRecall::OnBtnClose() {
    PlayButtonSound();
    gameObject()->SetActive(false);
}
