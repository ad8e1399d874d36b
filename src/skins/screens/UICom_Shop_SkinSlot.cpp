/*
 * Runs one formation slot: its weapon sign, lock, skin model and caption. Init stores the slot's
 * data, discards the old model and hands over to Refresh, which reads the equipped weapon from
 * GameData and rebuilds what is visible. ShowEquipableEffect switches the equip mode, and that
 * mode decides which of the two callbacks a click reaches.
 */
#include "skins/screens/UICom_Shop_SkinSlot.h"

#include <string>

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skins/screens/SkinScreenParts.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

using engine::SceneObject;
using Table_Enums::EJobType;

namespace tp = template_parts;
namespace ss = skin_screens;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextEmpty = 99103291;

// Sprite names count from 1 while slots count from 0: slot 0 of the "Sword" set uses
// "Sign_Sword_1".
UICom_Shop_SkinSlot::Sprites LoadSigns(const char* set) {
    UICom_Shop_SkinSlot::Sprites out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = tp::LoadSprite({ss::kAtlas, std::string("Sign_") + set + "_" + std::to_string(i + 1)});
    return out;
}

EquipInfo* Equip(int32_t slot) {
    return GameData::Instance().pWeaponData().GetEquip(slot);
}

}  // namespace

UICom_Shop_SkinSlot* UICom_Shop_SkinSlot::Build(SceneObject* root) {
    engine::RectTransform::Ensure(root)->SetSizeDelta(kSize);
    auto* back = root->AddComponent<engine::Image>();
    back->SetColor({0.16f, 0.18f, 0.26f, 1});
    tp::AddButton(back);
    tp::Picture(root, "DisabledBg", {0.08f, 0.08f, 0.1f, 1}, {104, 154})->SetRaycastTarget(false);
    tp::Rect(root, "SkinPos", {90, 112}, {0, 12});
    tp::Picture(root, "NameWrap", {0.05f, 0.05f, 0.08f, 1}, {106, 28}, {0, -62})->SetRaycastTarget(false);
    tp::Label(root, "Name", {104, 26}, {0, -62}, 18)->SetColor({1, 1, 1, 1});
    tp::Picture(root, "Sign", {1, 1, 1, 1}, {34, 34}, {-34, 56})->SetRaycastTarget(false);
    tp::Picture(root, "Lock", {ss::kAtlas, "Skin_Lock"}, {48, 48}, {0, 14})->SetRaycastTarget(false);
    auto* change = tp::Picture(root, "ChangeEffect", {1, 1, 1, 0}, kSize);
    change->SetRaycastTarget(false);
    change->gameObject()->SetActive(false);
    return root->AddComponent<UICom_Shop_SkinSlot>();
}

// Gives the _137_Skins key whose name stands in when a slot has a weapon but no skin. The default
// also covers EJobType::None, so every job yields a key.
int32_t UICom_Shop_SkinSlot::BaseSkinKey(EJobType job) {
    switch (job) {
        case EJobType::Knight:
            return 1;
        case EJobType::Wizard:
            return 5;
        case EJobType::Cleric:
            return 2;
        case EJobType::Tank:
            return 4;
        default:
            return 3;
    }
}

void UICom_Shop_SkinSlot::Awake() {
    SceneObject* root = gameObject();
    _skinPos = root->Find("SkinPos");
    _gbjNameWrap = root->Find("NameWrap");
    _gbjLock = root->Find("Lock");
    _gbjDisabledBg = root->Find("DisabledBg");
    _imgChangeEffect = tp::FindComponent<engine::Image>(root, "ChangeEffect");
    _imgSign = tp::FindComponent<engine::Image>(root, "Sign");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _img_sign_normals = LoadSigns("Normal");
    _img_sign_swords = LoadSigns("Sword");
    _img_sign_staffs = LoadSigns("Staff");
    _img_sign_wands = LoadSigns("Wand");
    _img_sign_tanks = LoadSigns("Tank");
    tp::BindClick(root, [this] { OnClick_Item(); });
}

// slot_no indexes the lock list directly and must be in range; a negative value would turn into a
// huge index through the cast. skin_data may be null and is copied, so it need not outlive the
// call, whereas data is kept as a pointer and must.
void UICom_Shop_SkinSlot::Init(int32_t slot_no, const SkinData* skin_data, _137_Skins::Values* data) {
    const bool locked = GameData::Instance().pWeaponData().pIsEquipLocks()[static_cast<size_t>(slot_no)];
    ss::SetActive(_gbjLock, locked);
    if (auto* sign = _imgSign.Get()) ss::SetActive(sign->gameObject(), !locked);
    // Has to be worked out before _table_data is overwritten below, or the comparison would always
    // find the rows equal.
    const bool changed = data != _table_data;
    _slot_no = slot_no;
    _skin_data = skin_data ? std::optional<SkinData>(*skin_data) : std::nullopt;
    _table_data = data;
    ss::SetActive(_gbjDisabledBg, false);
    // Refresh creates a model only while _gbj_skin is empty, so the old one must be gone before
    // that call, not at some later point.
    if (auto* model = _gbj_skin.Get()) engine::DestroyImmediate(model);
    Refresh(changed);
}

// Leaves the lock as Init set it only when the slot has neither skin nor weapon; either one hides
// it.
void UICom_Shop_SkinSlot::Refresh(bool changed) {
    auto* sign = _imgSign.Get();
    if (sign) ss::SetActive(sign->gameObject(), false);
    EquipInfo* equip = Equip(_slot_no);
    const WeaponInfo* weapon = equip ? equip->pWeapon().get() : nullptr;
    const EJobType job = weapon ? weapon->GetJobType() : EJobType::None;
    if (weapon && sign) {
        // Jobs without a set of their own keep the normal signs. Within a set, the slot number
        // picks the sprite.
        const Sprites* set = &_img_sign_normals;
        switch (job) {
            case EJobType::Knight:
                set = &_img_sign_swords;
                break;
            case EJobType::Wizard:
                set = &_img_sign_staffs;
                break;
            case EJobType::Cleric:
                set = &_img_sign_wands;
                break;
            case EJobType::Tank:
                set = &_img_sign_tanks;
                break;
            default:
                break;
        }
        sign->SetSprite((*set)[static_cast<size_t>(_slot_no)]);
        ss::SetActive(sign->gameObject(), true);
    }
    auto* name = _textName.Get();
    // An empty slot first gets the general "empty" text. If a weapon is equipped, the base skin's
    // name replaces it: a Wizard weapon gives key 5 and so the name in row 5. The text stays
    // visible without NameWrap because Build makes them siblings.
    if (!_table_data) {
        if (name) name->SetText(TableManager::GetString(kTextEmpty));
        ss::SetActive(_gbjDisabledBg, true);
        ss::SetActive(_gbjNameWrap, false);
        if (weapon) {
            if (const auto* base = _137_Skins::GetItem(BaseSkinKey(job), true); base && name)
                name->SetText(ss::Name(*base));
            ss::SetActive(_gbjLock, false);
        }
    } else if (!_gbj_skin) {
        ss::SetActive(_gbjDisabledBg, false);
        // A skin at level 7 reads "Lv. 7"; without skin data the caption is blank.
        if (name) name->SetText(_skin_data ? "Lv. " + std::to_string(_skin_data->skin_level) : std::string());
        ss::SetActive(_gbjNameWrap, true);
        _gbj_skin = ss::ReplaceModel(_skinPos.Get(), *_table_data);
        ss::SetActive(_gbjLock, false);
    }
    // Flashes only when the row differs from the previous one and a model is present, so
    // refreshing the same skin or emptying the slot stays quiet.
    if (auto* effect = _imgChangeEffect.Get(); effect && changed && _gbj_skin) {
        tween::Kill(effect);
        effect->SetColor({1, 1, 1, 1});
        ss::SetActive(effect->gameObject(), true);
        // The callback runs a second later, when the object may be gone, so it captures a Ref
        // instead of a raw pointer.
        engine::Ref<SceneObject> o(effect->gameObject());
        tween::ColorTo(effect, {1, 1, 1, 0}, 1.0f).OnComplete([o] { ss::SetActive(o, false); });
    }
}

// Repeated calls with true are harmless: _pulsing keeps a second endless tween from being started
// on the same object. The loop count of -1 never finishes by itself, so the other branch has to
// kill it and restore the scale to 1.
void UICom_Shop_SkinSlot::ShowEquipableEffect(bool show) {
    SceneObject* root = gameObject();
    if (show) {
        _equip_mode = true;
        if (!_pulsing) {
            _pulsing = true;
            root->SetLocalScale({1.05f, 1.05f, 1});
            tween::Scale(root, 1.0f, 1.0f).SetLoops(-1, tween::LoopType::Restart).SetUpdate(true);
        }
    } else {
        _equip_mode = false;
        root->SetLocalScale({1, 1, 1});
        tween::Kill(root);
        _pulsing = false;
    }
}

// In equip mode the slot number is reported even for an empty slot, since that is a valid target.
// Otherwise the click passes on the skin's row, and an empty slot ignores it.
void UICom_Shop_SkinSlot::OnClick_Item() {
    if (_equip_mode) {
        if (_eventEquip) _eventEquip(_slot_no);
    } else if (_table_data && _eventClick) {
        _eventClick(_table_data);
    }
}
