/*
 * Draws a weapon icon with its frame, reinforcement badge, gold and soul levels and an optional
 * dim cover. The template makes the pieces, Awake finds them by name, and Init fills them from a
 * weapon, which the icon then shares. Later changes of the gold level go through RefreshGoldLevel
 * alone, with DoGoldLevelEffect for a pulse on its badge. Weapons that are not WeaponInfo_Ego get
 * the pictures but no badge or level texts.
 */
#include "weapons/screens/UICom_WeaponSlot.h"

#include "core/ResourceManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Awake looks the pieces up by the names used here, so both must change together. None of the
// pictures or labels takes part in hit testing, which leaves taps to whatever holds the icon.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({150, 150});
    tp::Picture(&root, "Back", {0.3f, 0.3f, 0.35f, 1}, {150, 150})->SetRaycastTarget(false);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {120, 120})->SetRaycastTarget(false);
    for (const char* name : {"Reinforce_Normal", "Reinforce_Super"}) {
        auto* badge = tp::Picture(&root, name, {0.08f, 0.08f, 0.1f, 0.9f}, {44, 36}, {-50, 54});
        badge->SetRaycastTarget(false);
        tp::Label(badge->gameObject(), "Text", {44, 36}, {}, 24)->SetRaycastTarget(false);
    }
    auto* gold = tp::Rect(&root, "Level_Gold", {120, 32}, {0, -56});
    // A dark strip under the level, over whatever the picture is.
    tp::Picture(gold->gameObject(), "Back", {0.08f, 0.08f, 0.1f, 0.9f}, {120, 32})->SetRaycastTarget(false);
    tp::Label(gold->gameObject(), "Text", {120, 32}, {}, 22)->SetRaycastTarget(false);
    auto* soul = tp::Picture(&root, "Level_Soul_Back", {0.08f, 0.08f, 0.1f, 0.9f}, {60, 32}, {44, 54});
    soul->SetRaycastTarget(false);
    tp::Label(&root, "Level_Soul", {60, 32}, {44, 54}, 22)->SetRaycastTarget(false);
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {150, 150});
    dim->SetRaycastTarget(false);
    // Stays off until Init is asked for it.
    dim->gameObject()->SetActive(false);
    root.AddComponent<UICom_WeaponSlot>();
}

const bool kRegistered = engine::resources::RegisterTemplate(UICom_WeaponSlot::kTemplatePath, Template);

// Shared by every icon; cleared before each text.
std::string& Sb() {
    // Every call returns this same string, so one text must be handed over before the next is
    // begun. Init keeps to this by finishing the gold level before it starts on the soul level.
    static std::string sb;
    sb.clear();
    return sb;
}

// Gives null for other kinds of weapon and for null itself, so RefreshGoldLevel also works before
// a weapon is set.
const WeaponInfo_Ego* Ego(const WeaponInfo* weapon) {
    return dynamic_cast<const WeaponInfo_Ego*>(weapon);
}

}  // namespace

void UICom_WeaponSlot::Awake() {
    SceneObject* root = gameObject();
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _gbjReinforce_normal = root->Find("Reinforce_Normal");
    _gbjReinforce_super = root->Find("Reinforce_Super");
    _textReinforce_normal = tp::FindComponent<engine::Text>(root, "Reinforce_Normal/Text");
    _textReinforce_super = tp::FindComponent<engine::Text>(root, "Reinforce_Super/Text");
    _rtLevel_Gold = tp::FindComponent<engine::RectTransform>(root, "Level_Gold");
    _textLevel_Gold = tp::FindComponent<engine::Text>(root, "Level_Gold/Text");
    _textLevel_Soul = tp::FindComponent<engine::Text>(root, "Level_Soul");
    _gbjIconDim = root->Find("Dim");
}

engine::RectTransform* UICom_WeaponSlot::pRT() {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// Fills at most one of the two texts: 0 or less gives neither, 7 gives "7" and 10 gives "M" in the
// first, 17 gives "7" and 20 or more gives "M" in the second.
UICom_WeaponSlot::Badge UICom_WeaponSlot::ReinforceBadge(int32_t reinforce) {
    if (reinforce >= 11) return {{}, reinforce <= 19 ? std::to_string(reinforce - 10) : "M"};
    if (reinforce >= 1) return {reinforce <= 9 ? std::to_string(reinforce) : "M", {}};
    return {};
}

// A null weapon leaves the icon as it is, including the weapon held before.
void UICom_WeaponSlot::Init(const std::shared_ptr<WeaponInfo>& weapon, bool isIconDim) {
    if (!weapon) return;
    _weapon = weapon;
    const WeaponInfo_Ego* ego = Ego(weapon.get());
    ResourceManager* resources = ResourceManager::Instance();
    if (auto* back = _imgBack.Get())
        back->SetSprite(resources ? resources->GetSprite_WeaponBox(
                                        weapon->GetIsHonor(), weapon->GetWeaponType(), weapon->GetJobType())
                                  : nullptr);
    if (auto* icon = _imgIcon.Get())
        icon->SetSprite(resources ? resources->GetSprite_Weapon(weapon->GetKey()) : nullptr);

    SceneObject* normal = _gbjReinforce_normal.Get();
    SceneObject* super = _gbjReinforce_super.Get();
    // Handled as a pair: the badges exclude each other, so neither is touched unless both exist.
    if (normal && super) {
        const Badge badge = ReinforceBadge(ego ? ego->GetReinforce() : 0);
        normal->SetActive(!badge.normal.empty());
        super->SetActive(!badge.super.empty());
        if (auto* t = _textReinforce_normal.Get()) t->SetText(badge.normal);
        if (auto* t = _textReinforce_super.Get()) t->SetText(badge.super);
    }
    RefreshGoldLevel();
    if (auto* t = _textLevel_Soul.Get()) {
        const int32_t soul = ego ? ego->GetLevelSoul() : 0;
        // A soul level of 3 reads "+3"; at 0 the text is blanked, so a reused icon does not keep
        // the old one.
        if (soul >= 1) {
            auto& sb = Sb();
            sb += '+';
            sb += std::to_string(soul);
            t->SetText(sb);
        } else {
            t->SetText("");
        }
    }
    if (SceneObject* dim = _gbjIconDim.Get()) dim->SetActive(isIconDim);
    // Returns the badge to normal size in case a pulse left it enlarged.
    if (auto* rt = _rtLevel_Gold.Get()) rt->gameObject()->SetLocalScale({1, 1, 1});
}

// Reads the level from the shared weapon object each time, so a raised level shows without another
// Init. Levels below 1 are shown as an empty text.
void UICom_WeaponSlot::RefreshGoldLevel() {
    engine::Text* t = _textLevel_Gold.Get();
    if (!t) return;
    const WeaponInfo_Ego* ego = Ego(_weapon.get());
    const int32_t gold = ego ? ego->GetLevelGold() : 0;
    if (gold < 1) {
        t->SetText("");
        return;
    }
    auto& sb = Sb();
    sb += "Lv.";
    sb += std::to_string(gold);
    t->SetText(sb);
}

void UICom_WeaponSlot::DoGoldLevelEffect() {
    engine::RectTransform* rt = _rtLevel_Gold.Get();
    if (!rt) return;
    SceneObject* o = rt->gameObject();
    // Starting from normal size and ending the running tween keep quick repeats from adding up or
    // pulling against each other.
    o->SetLocalScale({1, 1, 1});
    tween::Kill(o);
    // The first half of the pulse grows the badge to kPulseScale; the second, started when it
    // completes, brings it back to 1.
    tween::Scale(o, kPulseScale, kPulseHalf)
        .SetEase(tween::Ease::OutCubic)
        .SetUpdate(true)
        .OnComplete([ref = engine::Ref<SceneObject>(o)] {
            // The icon may have been destroyed during the first half, hence the Ref and this test.
            if (SceneObject* badge = ref.Get())
                tween::Scale(badge, 1.0f, kPulseHalf).SetEase(tween::Ease::InCubic).SetUpdate(true);
        });
}

// Hides the text but not the strip behind it. Init and RefreshGoldLevel change the text without
// switching its object on again, so it stays hidden through them.
void UICom_WeaponSlot::HideGoldLevel() {
    if (auto* t = _textLevel_Gold.Get()) t->gameObject()->SetActive(false);
}
