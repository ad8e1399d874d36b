/*
 * Shows one weapon of the merge board as an icon with badges, a focus frame and a short label, and
 * plays the animations around it. A template builds the slot's tree of named children, Awake finds
 * them again by path, and Init then prepares and hides the slot. Slots are reused, so Activate
 * both shows the new weapon and resets what the last one left behind. The slot also enters its
 * normal index and lock state in a key list that it shares through JoinKeys. The animations act on
 * child objects and not on the root, so pRect stays steady while they run.
 */
#include "weapons/board/UICom_Main_Merge_Slot.h"

#include "core/ResourceManager.h"
#include "core/SelfDeactive.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

using engine::SceneObject;
using engine::Vec3;
using Table_Enums::EJobType;
using Table_Enums::EWeaponType;

namespace tp = template_parts;
namespace tween = engine::tween;
using tween::Ease;

namespace {

constexpr int32_t kEffectPool = 10;
constexpr float kEffectLife = 1.0f;

// Badges and label backgrounds are plain coloured sprites of their own; art may replace them.
std::shared_ptr<const engine::Sprite> Badge(std::string name, engine::Vec2 size, engine::Color color) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(name), "MergeBoard", size, color});
}

// Builds the slot's placeholder tree. The child names are a contract with Awake and Init, which
// look them up by path, such as "Icon/Picture"; a renamed child is simply not found. Every picture
// starts with raycasts off, and ActiveRaycast later switches only the fully transparent
// Background, which covers the whole 90 by 90 slot.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({90, 90});
    auto* background = tp::Picture(&root, "Background", {1, 1, 1, 0}, {90, 90});
    background->SetRaycastTarget(false);
    auto* group = tp::Rect(&root, "Icon", {90, 90})->gameObject();
    tp::Picture(group, "Picture", {1, 1, 1, 1}, {80, 80})->SetRaycastTarget(false);
    tp::Picture(group, "JobIcon", {1, 1, 1, 1}, {28, 28}, {-30, 30})->SetRaycastTarget(false);
    auto* soul = tp::Picture(group, "SoulLvIcon", {0.6f, 0.8f, 1, 1}, {20, 20}, {30, 30});
    soul->SetRaycastTarget(false);
    auto* focus = tp::Picture(&root, "Focus", {1, 1, 1, 0.5f}, {96, 96});
    focus->SetRaycastTarget(false);
    auto* label = tp::Picture(&root, "AbilityEffect", {1, 1, 1, 1}, {140, 32}, {0, 50});
    label->SetRaycastTarget(false);
    tp::Label(label->gameObject(), "Text", {140, 32}, {}, 20)->SetRaycastTarget(false);

    auto* slot = root.AddComponent<UICom_Main_Merge_Slot>();
    // The badge for index i sits at position i, so index 0 shows Lv_1 and index 11 shows Lv_12.
    for (int32_t i = 1; i <= 12; ++i)
        slot->_sprIndices.push_back(Badge("Lv_" + std::to_string(i), {28, 28}, {0.9f, 0.8f, 0.2f, 1}));
    // The order must match the job numbers 0 to 3 that Activate assigns: Knight, Wizard, Cleric,
    // Tank.
    for (const char* job : {"Job_Knight", "Job_Wizard", "Job_Cleric", "Job_Tank"})
        slot->_sprJobs.push_back(Badge(job, {28, 28}, {0.4f, 0.7f, 1, 1}));
    // The order must match the types 0, 1 and 2 of ShowAbilityEffect.
    for (const char* kind : {"Label_SkipStep", "Label_Double", "Label_Bonus"})
        slot->_sprAbilityEffects.push_back(Badge(kind, {140, 32}, {0.2f, 0.2f, 0.3f, 0.9f}));
}

void Standing(SceneObject& root) {
    engine::RectTransform::Ensure(&root);
}

// The value itself is not needed: its initializer registers the templates while the program's
// static objects are set up.
const bool kRegistered = (UICom_Main_Merge_Slot::RegisterEffects(), true);

}  // namespace

// A path that already has a template keeps it, so calling this again changes nothing for the slot
// and the two standing effects.
void UICom_Main_Merge_Slot::RegisterEffects() {
    if (!engine::resources::HasTemplate(kTemplatePath))
        engine::resources::RegisterTemplate(kTemplatePath, Template);
    for (const char* path : {kCrystalEffect, kGodEffect})
        if (!engine::resources::HasTemplate(path)) engine::resources::RegisterTemplate(path, Standing);
    for (const char* path : {kGenFirstEffect, kMergeCompleteEffect, kBlessEffect, kEgoEffect})
        SelfDeactive::RegisterPlaceholderEffect(path, kEffectLife);
}

// One buffer serves all slots. Its text holds only until the next user clears it, so it must be
// cleared before use and not kept across calls.
std::string& UICom_Main_Merge_Slot::_sb() {
    static std::string sb;
    return sb;
}

void UICom_Main_Merge_Slot::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Of(root);
    _gbjIcon = root->Find("Icon");
    _icon = tp::FindComponent<engine::Image>(root, "Icon/Picture");
    _jobIcon = tp::FindComponent<engine::Image>(root, "Icon/JobIcon");
    _soulLvIcon = root->Find("Icon/SoulLvIcon");
    _focus = tp::FindComponent<engine::Image>(root, "Focus");
    _gbjAbilityEffect = root->Find("AbilityEffect");
    _transAbilityEffect = _gbjAbilityEffect;
    _imgAbilityEffect = tp::FindComponent<engine::Image>(root, "AbilityEffect");
    _textAbilityEffect = tp::FindComponent<engine::Text>(root, "AbilityEffect/Text");
}

// Needs Awake to have run, since the hit rectangle is measured from the icon found there; without
// the icon, _rect keeps its earlier value.
void UICom_Main_Merge_Slot::Init() {
    SceneObject* root = gameObject();
    root->SetActive(false);
    _background = tp::FindComponent<engine::Image>(root, "Background");
    if (ResourceManager* resources = ResourceManager::Instance()) {
        // Both standing effects are loaded once under the slot and stay with it; Activate only
        // switches them on or off.
        _gbjBlessEffect = resources->LoadGbj(kCrystalEffect, root);
        _gbjGodEffect = resources->LoadGbj(kGodEffect, root);
    }
    for (auto* effect : {_gbjBlessEffect.Get(), _gbjGodEffect.Get()})
        if (effect) effect->SetActive(false);
    if (auto* icon = _icon.Get()) {
        const engine::Rect r = icon->rectTransform()->rect();
        // Trims 3 units from each side, so an 80 by 80 picture gives a 74 by 74 rectangle and
        // neighbours that barely touch do not count as overlapping.
        _rect = engine::Rect(r.x + 3, r.y + 3, r.width - 6, r.height - 6);
    }
    if (auto* label = _gbjAbilityEffect.Get()) label->SetActive(false);
    if (auto* focus = _focus.Get()) focus->gameObject()->SetActive(false);
}

void UICom_Main_Merge_Slot::Activate(std::shared_ptr<WeaponInfo> weapon) {
    _weapon = std::move(weapon);
    WeaponInfo* w = _weapon.get();
    // Weapons of other types, and no weapon at all, count as -1, which matches no real index. The
    // shared key must change together with the field, or a search through the keys would see the
    // previous weapon.
    _normalIndex = w && w->GetWeaponType() == Table_Enums::EWeaponType::Normal ? w->GetIndex() : -1;
    if (_keys) (*_keys)[_keyAt].normalIndex = _normalIndex;
    // With no weapon, only the weapon and its index are cleared; pictures, lock and focus stay as
    // they were.
    if (!w) return;
    if (auto* icon = _icon.Get()) {
        ResourceManager* resources = ResourceManager::Instance();
        icon->SetSprite(resources ? resources->GetSprite_Weapon(w->GetKey()) : nullptr);
    }
    // Both effects are set on each activation, so a reused slot drops the one its last weapon had.
    if (auto* effect = _gbjBlessEffect.Get()) effect->SetActive(w->GetKey() == 102011);
    if (auto* effect = _gbjGodEffect.Get()) effect->SetActive(w->GetKey() == 102012);
    engine::Image* badge = _jobIcon.Get();
    if (w->GetWeaponType() == EWeaponType::Normal) {
        const int32_t index = w->GetIndex();
        if (badge && index >= 0 && static_cast<size_t>(index) < _sprIndices.size()) {
            badge->SetSprite(_sprIndices[static_cast<size_t>(index)]);
            badge->SetNativeSize();
        }
        if (auto* soul = _soulLvIcon.Get()) soul->SetActive(false);
    } else {
        // Stays -1 for a job without a badge, and the sprite is then left alone.
        int32_t job = -1;
        switch (w->GetJobType()) {
            case EJobType::Knight:
                job = 0;
                break;
            case EJobType::Wizard:
                job = 1;
                break;
            case EJobType::Cleric:
                job = 2;
                break;
            case EJobType::Tank:
                job = 3;
                break;
            default:
                break;
        }
        if (badge && job >= 0 && static_cast<size_t>(job) < _sprJobs.size())
            badge->SetSprite(_sprJobs[static_cast<size_t>(job)]);
        RefreshSoulLvIcon();
        if (badge) badge->SetNativeSize();
    }
    pIsLock(false);
    ActiveRaycast(false);
    SetFocus(false);
}

void UICom_Main_Merge_Slot::JoinKeys(std::shared_ptr<MergeSlotKeys> keys) {
    if (keys == _keys) return;
    // The old entry is emptied, not erased: erasing it would shift the later entries and make the
    // positions other slots hold in _keyAt wrong. Readers of the list must therefore expect null
    // slots.
    if (_keys) (*_keys)[_keyAt].slot = nullptr;
    _keys = std::move(keys);
    if (!_keys) return;
    // Taken before the push, so it is the position of the new entry: with 5 entries present, this
    // slot gets 5. The entry starts with the current index and lock, so a slot may join after it
    // was activated.
    _keyAt = _keys->size();
    _keys->push_back({this, _normalIndex, _isLock});
}

// The key list is shared and can outlive the slot, so its entry must not keep a dangling pointer.
UICom_Main_Merge_Slot::~UICom_Main_Merge_Slot() {
    if (_keys) (*_keys)[_keyAt].slot = nullptr;
}

void UICom_Main_Merge_Slot::ActiveRaycast(bool isActive) {
    if (auto* background = _background.Get()) background->SetRaycastTarget(isActive);
}

void UICom_Main_Merge_Slot::RefreshSoulLvIcon() {
    // The cast gives null for a missing weapon as well as for one of another type, so both hide
    // the icon; an ego weapon shows it from soul level 1.
    const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(_weapon.get());
    if (auto* soul = _soulLvIcon.Get()) soul->SetActive(ego && ego->GetLevelSoul() > 0);
}

void UICom_Main_Merge_Slot::ShowIcon(bool isShow) {
    SceneObject* group = _gbjIcon.Get();
    if (group && group->activeSelf() != isShow) group->SetActive(isShow);
}

void UICom_Main_Merge_Slot::SetFocus(bool isFocus) {
    engine::Image* focus = _focus.Get();
    if (!focus) return;
    SceneObject* o = focus->gameObject();
    if (!isFocus) {
        o->SetActive(false);
        return;
    }
    o->SetActive(true);
    // The pulse loops without end, and switching the focus off only hides the object. The old
    // tweens are therefore killed and scale and colour reset here, or pulses would pile up and
    // start from a half-way state.
    tween::Kill(o);
    tween::Kill(focus);
    o->SetLocalScale(Vec3::one());
    focus->SetColor({1, 1, 1, 0.5f});
    tween::Scale(o, 1.05f, 0.5f).SetEase(Ease::OutCubic).SetLoops(-1, tween::LoopType::Yoyo).SetUpdate(true);
    tween::Fade(focus, 1.0f, 0.5f)
        .SetEase(Ease::OutCubic)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetUpdate(true);
}

void UICom_Main_Merge_Slot::SetFocus_Once() {
    engine::Image* focus = _focus.Get();
    if (!focus) return;
    SceneObject* o = focus->gameObject();
    o->SetActive(true);
    tween::Kill(o);
    tween::Kill(focus);
    o->SetLocalScale(Vec3::one());
    // Grows for 0.25 s and shrinks for 0.25 s, in step with the 0.5 s fade below. The sequence
    // takes the object as its target so that a later Kill on that object finds it. The frame ends
    // active but at scale 0 and transparent, which SetFocus resets.
    tween::NewSequence()
        .Append(tween::Scale(o, 1.2f, 0.25f).SetEase(Ease::OutCubic))
        .Append(tween::Scale(o, 0.0f, 0.25f).SetEase(Ease::InCubic))
        .SetTarget(o)
        .SetUpdate(true);
    focus->SetColor({1, 1, 1, 1});
    tween::Fade(focus, 0.0f, 0.5f).SetEase(Ease::InCubic).SetUpdate(true);
}

void UICom_Main_Merge_Slot::SpawnEffect(const char* path) {
    ResourceManager* resources = ResourceManager::Instance();
    SceneObject* root = gameObject();
    if (!resources) return;
    // Under the slot's parent, so that it stays where it was when the slot is reused.
    if (SceneObject* effect = resources->SpawnGbj(path, root, true, kEffectPool))
        effect->SetParent(root->parent(), true);
}

void UICom_Main_Merge_Slot::PlayGenerationAnim_Normal() {
    const int32_t key = _weapon ? _weapon->GetKey() : 0;
    const std::string preference = kGotWeaponPrefix + std::to_string(key);
    // Each weapon key has its own stored flag, so the first-time effect plays once per key and
    // later ones get the merge effect. The flag is saved at once so that it outlasts the session;
    // a failed save is ignored and does not hold up the animation.
    const bool seen = engine::Preferences::GetInt(preference, 0) == 1;
    if (!seen) {
        engine::Preferences::SetInt(preference, 1);
        (void)engine::Preferences::Save();
    }
    SpawnEffect(seen ? kMergeCompleteEffect : kGenFirstEffect);
    PlayDropAnim();
}

namespace {
// The icon stays invisible for the 0.3 s delay while the spawned effect starts, then grows for 1
// s, 1.3 s in all.
void GrowIn(SceneObject* group) {
    if (!group) return;
    tween::Kill(group);
    group->SetLocalScale({0, 0, 1});
    tween::Scale(group, 1.0f, 1.0f).SetDelay(0.3f).SetEase(Ease::OutBack).SetUpdate(true);
}
}  // namespace

void UICom_Main_Merge_Slot::PlayGenerationAnim_Bless() {
    SpawnEffect(kBlessEffect);
    GrowIn(_gbjIcon.Get());
}

void UICom_Main_Merge_Slot::PlayGenerationAnim_Ego_1() {
    SpawnEffect(kEgoEffect);
    GrowIn(_gbjIcon.Get());
}

void UICom_Main_Merge_Slot::PlayGenerationAnim_Ego_2() {
    SpawnEffect(kMergeCompleteEffect);
}

void UICom_Main_Merge_Slot::PlayDropAnim() {
    SceneObject* group = _gbjIcon.Get();
    if (!group) return;
    tween::Kill(group);
    group->SetLocalPosition({0, 15, 0});
    tween::LocalMoveY(group, 0.0f, 0.2f).SetEase(Ease::InCubic).SetUpdate(true);
}

void UICom_Main_Merge_Slot::PlayShakeAnim() {
    SceneObject* group = _gbjIcon.Get();
    if (!group) return;
    tween::Kill(group);
    tween::ShakePosition(group, 0.2f, {3, 3, 0}, 30, 180.0f, false)
        .SetUpdate(true)
        .OnComplete([g = engine::Ref<SceneObject>(group)] {
            // Puts the icon back at its rest position, since the shake may have cut off a drop
            // half-way. The reference is checked because the icon can be gone by then.
            if (auto* o = g.Get()) o->SetLocalPosition(Vec3::zero());
        });
}

void UICom_Main_Merge_Slot::ShowAbilityEffect(int32_t type) {
    const auto* normal = dynamic_cast<const WeaponInfo_Normal*>(_weapon.get());
    // Only normal weapons get a label, and index 1 gets none.
    if (!normal || !normal->pTableInfo() || normal->pTableInfo()->_index == 1) return;
    SceneObject* label = _gbjAbilityEffect.Get();
    engine::Image* background = _imgAbilityEffect.Get();
    engine::Text* text = _textAbilityEffect.Get();
    if (!label || !background || !text || type < 0 || type > 2) return;
    label->SetActive(true);
    if (static_cast<size_t>(type) < _sprAbilityEffects.size())
        background->SetSprite(_sprAbilityEffects[static_cast<size_t>(type)]);
    background->SetColor({1, 1, 1, 1});
    std::string& sb = _sb();
    sb.clear();
    switch (type) {
        case 0:
            // For type 0 the index comes before the table's text, so a weapon of index 5 reads "5"
            // followed by that text.
            sb += std::to_string(normal->pTableInfo()->_index);
            sb += TableManager::GetString(kTextSkipStep);
            break;
        case 1:
            sb += TableManager::GetString(kTextDoubleMerge);
            break;
        default:
            sb += TableManager::GetString(kTextBonus);
            break;
    }
    text->SetText(sb);
    text->SetColor({1, 1, 1, 1});
    // Must come before the reset: a fade left from an earlier label would make the new one
    // transparent and, on ending, switch it off.
    tween::Kill(label);
    tween::Kill(background);
    tween::Kill(text);
    label->SetLocalScale({0, 0, 1});
    engine::Ref<SceneObject> labelRef(label);
    engine::Ref<engine::Image> bgRef(background);
    engine::Ref<engine::Text> textRef(text);
    tween::Scale(label, 1.0f, 0.5f)
        .SetEase(Ease::InOutBack)
        .SetUpdate(true)
        .OnComplete([labelRef, bgRef, textRef] {
            // The label grows for 0.5 s, holds for 0.3 s and fades for 0.2 s, 1 s in all. Text and
            // background fade equally long, so the end of one is enough to hide the label.
            if (!bgRef || !textRef) return;
            tween::Fade(textRef.Get(), 0.0f, 0.2f).SetDelay(0.3f).SetUpdate(true);
            tween::Fade(bgRef.Get(), 0.0f, 0.2f).SetDelay(0.3f).SetUpdate(true).OnComplete([labelRef] {
                if (auto* o = labelRef.Get()) o->SetActive(false);
            });
        });
}

// The rectangle is in the space of the slot's parent, so only slots under the same parent can be
// compared. With the root at (100, 50) and _rect starting at (-37, -37), it starts at (63, 13).
// The root's scale is not taken into account.
engine::Rect UICom_Main_Merge_Slot::pRect() const {
    const SceneObject* root = gameObject();
    const Vec3 p = root ? root->localPosition() : Vec3::zero();
    return {p.x + _rect.xMin(), p.y + _rect.yMin(), _rect.width, _rect.height};
}
