/*
 * Drives one slot of the equip bar: the face it shows, the weapon and hero figures on it, and the
 * presses and drags made on it. The face setters record their choice in _type, and Update
 * refreshes an equipped slot unless a preview is showing. A drag previews the slot as empty and
 * moves a shared icon; its end asks WeaponManager for the move, and CancelPreview restores the
 * slot if that fails. A press is watched by a routine and fires the hero's skill on release. Init
 * supplies the index used for hero lookups, prices and equip calls.
 */
#include "weapons/board/UICom_Formation_Slot.h"

#include <algorithm>
#include <limits>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_DragIcon.h"
#include "ui/UIPanel_Main.h"
#include "ui/UIShineEffect.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using Bus = ObserverSystem::EType;
using Table_Enums::EJobType;
using Table_Enums::EWeaponType;
using ESFX = SoundManager::ESFX;

namespace tp = template_parts;
namespace tween = engine::tween;
namespace Msg = ObserverSystem::Msg;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClearWhite{1, 1, 1, 0};
constexpr Color kEgoBox{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
constexpr Color kHitFlash{0.7f, 0.7f, 0.7f, 1};
// Bar fill per second: a full bar runs empty in a quarter of a second.
constexpr float kBarSpeed = 4.0f;

void SetActive(const Ref<SceneObject>& o, bool active) {
    // Update_Equip comes here every frame for a normal weapon, so an unchanged state is filtered
    // out before SetActive.
    if (SceneObject* p = o.Get(); p && p->activeSelf() != active) p->SetActive(active);
}

template <class T>
void SetText(const Ref<T>& text, const std::string& value) {
    if (T* t = text.Get()) t->SetText(value);
}

void SetFill(const Ref<engine::Image>& image, float amount) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(amount);
}

void SetColor(const Ref<engine::Image>& image, Color color) {
    if (engine::Image* i = image.Get()) i->SetColor(color);
}

void SetSprite(const Ref<engine::Image>& image, std::shared_ptr<const engine::Sprite> sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(std::move(sprite));
}

void PlaySfx(ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Bottom);
}

// Table values are 64 bits wide and saturate instead of wrapping: 3000000000 becomes 2147483647,
// not a negative price or stage.
int32_t GlobalInt(int32_t key) {
    const int64_t v = _101_global_value::Value1(key);
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Color IndexColor(EJobType job) {
    switch (job) {
        case EJobType::Knight:
            return UICom_Formation_Slot::_indexColor_Knight;
        case EJobType::Wizard:
            return UICom_Formation_Slot::_indexColor_Wizard;
        case EJobType::Cleric:
            return UICom_Formation_Slot::_indexColor_Cleric;
        case EJobType::Tank:
            return UICom_Formation_Slot::_indexColor_Tank;
        default:
            return UICom_Formation_Slot::_indexColor_Squire;
    }
}

bool IsNormal(const WeaponInfo* w) {
    return w && w->GetWeaponType() == EWeaponType::Normal;
}

// One step of a shown bar value towards its target, landing on it exactly.
float Approach(float shown, float target, float step) {
    // From 0.50 towards 0.56 with a step of 0.08 the result is 0.56, not 0.58, so a bar does not
    // swing around its target.
    if (shown < target) return std::min(shown + step, target);
    if (shown > target) return std::max(shown - step, target);
    return shown;
}

// Looked up anew on each call, so no pointer to the board is kept. Any missing link gives null,
// which the callers have to test.
UICom_Main_Merge* Board() {
    UIManager* ui = UIManager::Instance();
    auto* main = ui ? dynamic_cast<UIPanel_Main*>(ui->FindPanel(EUIPanelType::Main)) : nullptr;
    return main ? main->_merge.Get() : nullptr;
}

}  // namespace

// ---- set-up

int32_t UICom_Formation_Slot::GetUnlockStage(int32_t index) {
    // Slot 0 has no unlock stage. An index outside the bar also gives 0, and the test must come
    // before the index picks a key.
    if (index <= 0 || index >= GlobalDefines::_equipMax) return 0;
    return GlobalInt(kUnlockStageKeys[index]);
}

int32_t UICom_Formation_Slot::GetPrice(int32_t index) {
    if (index <= 0 || index >= GlobalDefines::_equipMax) return 0;
    return GlobalInt(kPriceKeys[index]);
}

void UICom_Formation_Slot::Awake() {
    SceneObject* root = gameObject();
    auto image = [root](const char* path) { return tp::FindComponent<engine::Image>(root, path); };
    auto text = [root](const char* path) { return tp::FindComponent<engine::Text>(root, path); };
    _lock = root->Find("Lock");
    _lock_needStage = text("Lock/NeedStage");
    _activeBtn = root->Find("ActiveBtn");
    _activeBtn_needGem = text("ActiveBtn/NeedGem");
    // The button holds a Ref instead of a plain pointer, so a click that arrives after the slot is
    // destroyed does nothing.
    tp::BindClick(_activeBtn.Get(), [self = Ref<UICom_Formation_Slot>(this)] {
        if (self) self->OnBtnActivate();
    });
    _unEquip = root->Find("UnEquip");
    _equip = root->Find("Equip");
    _equip_iconBack_1 = image("Equip/IconBack_1");
    _equip_iconBack_2 = image("Equip/IconBack_2");
    _equip_iconBack_3 = image("Equip/IconBack_3");
    _equip_icon_1 = image("Equip/Icon_1");
    _equip_icon_2 = image("Equip/Icon_2");
    _equip_icon_4 = image("Equip/Icon_4");
    _equip_jobIcon = image("Equip/JobIcon");
    _equip_indexNum = text("Equip/IndexNum");
    _equip_reinforce = root->Find("Equip/Reinforce");
    _equip_reinforce_text = text("Equip/Reinforce/Text");
    _equip_reinforce_super = root->Find("Equip/ReinforceSuper");
    _equip_reinforce_super_text = text("Equip/ReinforceSuper/Text");
    _equip_levelGold = root->Find("Equip/LevelGold");
    _equip_levelGold_text = text("Equip/LevelGold/Text");
    _equip_levelSoul_text = text("Equip/LevelSoul");
    _equip_hp = image("Equip/Hp");
    _equip_mp = image("Equip/Mp");
    _equip_shine = tp::FindComponent<UIShineEffect>(root, "Equip");
    // No face shows until one of the setters picks it.
    for (const Ref<SceneObject>* part : {&_lock, &_activeBtn, &_unEquip, &_equip}) SetActive(*part, false);
    TakeDragIcon();
    // These two images are only the equip flash. They stay transparent until EquipWeapon lights
    // them and fades them out again.
    SetColor(_equip_iconBack_3, kClearWhite);
    SetColor(_equip_icon_4, kClearWhite);
}

void UICom_Formation_Slot::TakeDragIcon() {
    // The icon belongs to the drag panel and is only borrowed. If the panel could not be had in
    // Awake, ShowDragIcon tries again through this method.
    if (_gbjDragIcon) return;
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_DragIcon*>(ui->GetPanel(EUIPanelType::DragIcon))) {
            _gbjDragIcon = panel->pGbjIcon();
            _rtDragIcon = panel->pRTIcon();
            _imgDragIcon = panel->pImgIcon();
        }
}

void UICom_Formation_Slot::Init(int32_t index) {
    // Init may be called again to change the index; the listeners and the camera are taken only
    // the first time.
    if (!_isInit) {
        _isInit = true;
        for (Bus type : {Bus::OnEndStage, Bus::OnStartStage, Bus::OnHeroSpawn})
            ObserverSystem::Handler::RegListner(this, type);
        if (UIManager* ui = UIManager::Instance()) _uiCamera = ui->pUICamera();
    }
    _index = index;
}

void UICom_Formation_Slot::OnDisable() {
    // A drag or a press cut short by the bar going away leaves nothing behind.
    if (_isDrag) {
        // With the flag cleared, an OnEndDrag that still arrives returns at once and moves no
        // weapon.
        _isDrag = false;
        ShowDragIcon(false);
        CancelPreview();
    }
    if (_btnSkillDown) {
        if (Hero* hero = SlotHero()) hero->HideActiveRangeEffect();
        ReleaseSkillPress();
    }
}

void UICom_Formation_Slot::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// The hero standing for this slot's index, or null when there is none. Callers must expect null.
Hero* UICom_Formation_Slot::SlotHero() const {
    HeroManager* heroes = HeroManager::Instance();
    return heroes ? heroes->GetPlayer_WithEquipIndex(_index) : nullptr;
}

// Goes by the weapon's own equip index, not this slot's, because a previewed weapon may sit in
// another slot. A negative index means it is not equipped and has no hero.
Hero* UICom_Formation_Slot::HeroOf(const std::shared_ptr<WeaponInfo>& weapon) const {
    HeroManager* heroes = HeroManager::Instance();
    if (!heroes || !weapon || weapon->pEquipIndex() < 0) return nullptr;
    return heroes->GetPlayer_WithEquipIndex(weapon->pEquipIndex());
}

// ---- faces

void UICom_Formation_Slot::SetUnEquip() {
    // _weapon keeps its old value here. The other methods look at _type before they use it, so
    // both must be read together.
    _type = EType::UnEquip;
    SetActive(_lock, false);
    SetActive(_activeBtn, false);
    SetActive(_equip, false);
    SetActive(_unEquip, true);
    _isPreview = false;
}

void UICom_Formation_Slot::SetLock(int32_t needStage) {
    _type = EType::Lock;
    SetActive(_activeBtn, false);
    SetActive(_equip, false);
    SetActive(_unEquip, false);
    SetActive(_lock, true);
    SetText(_lock_needStage, std::to_string(needStage) + "\nSTAGE");
    _isPreview = false;
}

void UICom_Formation_Slot::SetActivateBtn() {
    _type = EType::ActiveBtn;
    SetActive(_lock, false);
    SetActive(_equip, false);
    SetActive(_unEquip, false);
    SetActive(_activeBtn, true);
    _needGem = GetPrice(_index);
    SetText(_activeBtn_needGem, std::to_string(_needGem));
    _isPreview = false;
}

// The weapon must not be null; callers check first. Only pictures and the number's colour change
// here, while levels, fills and bars are left to the callers.
void UICom_Formation_Slot::ShowWeapon(const std::shared_ptr<WeaponInfo>& weapon) {
    const EJobType job = weapon->GetJobType();
    // Squire maps to sprite 0. A job below Squire would wrap to a huge number, so the index is
    // used only inside the range test that follows.
    const auto jobIndex = static_cast<size_t>(job) - static_cast<size_t>(EJobType::Squire);
    if (job >= EJobType::Squire && job <= EJobType::Tank) {
        if (jobIndex < _sprJobs.size()) SetSprite(_equip_jobIcon, _sprJobs[jobIndex]);
        if (auto* t = _equip_indexNum.Get()) t->SetColor(IndexColor(job));
    }
    if (ResourceManager* resources = ResourceManager::Instance()) {
        const bool honor = weapon->GetIsHonor();
        const EWeaponType type = weapon->GetWeaponType();
        auto box = resources->GetSprite_WeaponBox(honor, type, job);
        SetSprite(_equip_iconBack_1, box);
        // The flash images get the same pictures as the visible ones, so the flash of a later
        // equip matches the weapon shown.
        SetSprite(_equip_iconBack_3, box);
        SetSprite(_equip_iconBack_2, resources->GetSprite_FormationWeaponBox(honor, type, job));
        auto picture = resources->GetSprite_Weapon_XL(weapon->GetKey());
        SetSprite(_equip_icon_1, picture);
        SetSprite(_equip_icon_2, picture);
        SetSprite(_equip_icon_4, picture);
    }
}

// Puts the bars straight on the hero's values instead of letting them slide there. Without a hero
// or status they keep what they show.
void UICom_Formation_Slot::SnapBars(Hero* hero) {
    Status* status = hero ? hero->pStatus() : nullptr;
    if (!status) return;
    // Stored along with the fills; otherwise the next Update_Equip would take the difference for a
    // hit and flash the bar.
    _hp = status->_hp;
    _hpPercent = status->pHpPercent();
    _mpPercent = status->pMpPercent();
    for (const Ref<engine::Image>* bar : {&_equip_hp, &_equip_mp})
        if (engine::Image* image = bar->Get()) {
            // A hit flash still running would overwrite the white set next, so it is ended first.
            tween::Kill(image);
            image->SetColor(kWhite);
        }
    SetFill(_equip_hp, _hpPercent);
    SetFill(_equip_mp, _mpPercent);
}

void UICom_Formation_Slot::SetEquip(const std::shared_ptr<WeaponInfo>& weapon) {
    if (!weapon) {
        SetUnEquip();
        return;
    }
    _type = EType::Equip;
    _weapon = weapon;
    // -1 stands for nothing shown yet. Update_Equip then writes the figures again even if the new
    // weapon has the same levels as the last one.
    _reinforce = _levelGold = _levelSoul = -1;
    SetActive(_lock, false);
    SetActive(_activeBtn, false);
    SetActive(_unEquip, false);
    SetActive(_equip, true);
    ShowWeapon(weapon);
    SnapBars(SlotHero());

    if (IsNormal(weapon.get())) {
        auto* normal = dynamic_cast<WeaponInfo_Normal*>(weapon.get());
        // The type value alone is not enough: the object must also be of the normal class and have
        // its table row. If not, the slot falls back to the empty face.
        if (!normal || !normal->pTableInfo()) {
            engine::log::Error("UICom_Formation_Slot::SetEquip, _weaponNormal.pTableInfo error");
            SetUnEquip();
            return;
        }
        SetColor(_equip_iconBack_1, kWhite);
        // A normal weapon shows no cooldown, so both fills are set once here and Update_Equip
        // leaves them alone.
        SetFill(_equip_iconBack_2, 0);
        SetFill(_equip_icon_2, 1);
        // Must follow ShowWeapon, which has just coloured the number by job; a normal weapon uses
        // the Squire colour whatever its job.
        if (auto* t = _equip_indexNum.Get()) t->SetColor(_indexColor_Squire);
        SetActive(_equip_reinforce, false);
        SetActive(_equip_reinforce_super, false);
        SetText(_equip_levelSoul_text, "");
    } else {
        SetColor(_equip_iconBack_1, kEgoBox);
        auto* ego = dynamic_cast<WeaponInfo_Ego*>(weapon.get());
        if (!ego || !ego->pTableInfo()) {
            engine::log::Error("UICom_Formation_Slot::SetEquip, _weaponEgo.pTableInfo error");
            SetUnEquip();
            return;
        }
    }
    _isPreview = false;
    // A press begun on the previous weapon must not fire the skill of the new one when the finger
    // lifts.
    ReleaseSkillPress();
    // Fills in the figures now, so that the slot does not show the old ones until the next Update.
    Update_Equip(weapon);
}

// ---- per frame

void UICom_Formation_Slot::Update() {
    // A preview may show another weapon or an empty slot; refreshing from _weapon would write the
    // equipped weapon's figures over it.
    if (_type == EType::Equip && !_isPreview) Update_Equip(_weapon);
}

// Brings the figures, cooldown and bars up to date for the given weapon. Ego levels are compared
// with the last shown values, so their texts are rebuilt only on a change. Update calls it each
// frame for the equipped weapon, Preview once for the previewed one.
void UICom_Formation_Slot::Update_Equip(const std::shared_ptr<WeaponInfo>& weapon) {
    if (!weapon) return;
    Hero* hero = HeroOf(weapon);
    Status* status = hero ? hero->pStatus() : nullptr;
    if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(weapon.get()); ego && !IsNormal(ego)) {
        if (const int32_t r = ego->GetReinforce(); r != _reinforce) {
            _reinforce = r;
            // At most one badge shows. Reinforce 0 shows none, the normal maximum shows M on the
            // normal badge, one more shows 1 on the super badge, and the super maximum shows M
            // there.
            const bool super = r > GlobalDefines::_weaponReinforceMax_Nor;
            SetActive(_equip_reinforce_super, super);
            SetActive(_equip_reinforce, !super && r >= 1);
            if (super)
                SetText(_equip_reinforce_super_text,
                        r >= GlobalDefines::_weaponReinforceMax_Super
                            ? std::string("M")
                            : std::to_string(r - GlobalDefines::_weaponReinforceMax_Nor));
            else if (r >= 1)
                SetText(_equip_reinforce_text,
                        r >= GlobalDefines::_weaponReinforceMax_Nor ? std::string("M") : std::to_string(r));
        }
        if (const int32_t gold = ego->GetLevelGold(); gold != _levelGold) {
            _levelGold = gold;
            SetText(_equip_levelGold_text, gold == 0 ? std::string() : "Lv." + std::to_string(gold));
        }
        if (const int32_t soul = ego->GetLevelSoul(); soul != _levelSoul) {
            _levelSoul = soul;
            SetText(_equip_levelSoul_text, soul == 0 ? std::string() : "+" + std::to_string(soul));
        }
        if (hero && hero->pJobType() != EJobType::Squire) {
            float cool = 0;
            // The reduction shortens the whole cooldown: 10 seconds at a rate of 0.2 become 8.
            // With 2 seconds remaining the fill is 1 - 2 / 8 = 0.75.
            if (const auto* level = hero->pActiveLevelInfo(); level && status)
                cool = level->_cool_time * (1.0f - status->pCoolTimeReduceRate_Cal());
            // Without a known cooldown the fills stay as they are, and the division by zero is
            // avoided.
            if (cool > 0) {
                const float fill =
                    std::clamp(1.0f - static_cast<float>(hero->pActiveRemainTime()) / cool, 0.0f, 1.0f);
                SetFill(_equip_iconBack_2, fill);
                SetFill(_equip_icon_2, fill);
            }
        }
    } else {
        SetActive(_equip_reinforce, false);
        SetActive(_equip_reinforce_super, false);
        SetText(_equip_levelGold_text, "");
        SetText(_equip_levelSoul_text, "");
    }
    // The weapon's figures above need no hero, but the bars do; without one they keep their last
    // fill.
    if (!status) return;
    if (status->_hp != _hp) {
        if (engine::Image* bar = _equip_hp.Get()) {
            // Any change of hp flashes the bar, a gain as well as a loss. The flash runs to grey
            // and back to its starting colour, so it must start from white: begun in the middle of
            // another flash, it would end grey.
            bar->SetColor(kWhite);
            tween::Kill(bar);
            tween::ColorTo(bar, kHitFlash, 0.2f).SetLoops(2, tween::LoopType::Yoyo);
        }
        _hp = status->_hp;
    }
    // At 0.02 seconds a frame the step is 0.08, so a drop from 1.0 to 0.8 takes three frames.
    const float step = kBarSpeed * engine::Time::deltaTime();
    _hpPercent = Approach(_hpPercent, status->pHpPercent(), step);
    _mpPercent = Approach(_mpPercent, status->pMpPercent(), step);
    SetFill(_equip_hp, _hpPercent);
    SetFill(_equip_mp, _mpPercent);
}

void UICom_Formation_Slot::ShowGoldLevel(bool isShow) {
    SetActive(_equip_levelGold, isShow);
}

// ---- preview

void UICom_Formation_Slot::Preview(const std::shared_ptr<WeaponInfo>& weapon) {
    // Locked slots and slots still to be bought take no weapon, so they show no preview.
    if (_type != EType::UnEquip && _type != EType::Equip) return;
    // No weapon previews the slot as empty, which is how OnDrag shows that its weapon has been
    // lifted out. _type and _weapon stay untouched for CancelPreview.
    if (!weapon) {
        SetActive(_equip, false);
        SetActive(_unEquip, true);
        _isPreview = true;
        return;
    }
    const bool wasEmpty = _type == EType::UnEquip;
    SetActive(_unEquip, false);
    SetActive(_equip, true);
    // An empty slot may still hold the fills of an earlier weapon, so they are cleared. An
    // equipped slot keeps its bars as the starting point.
    if (wasEmpty) {
        SetFill(_equip_hp, 0);
        SetFill(_equip_mp, 0);
    }
    ShowWeapon(weapon);
    if (wasEmpty) {
        SetFill(_equip_iconBack_2, 0);
        SetFill(_equip_icon_2, 1);
    }
    SetColor(_equip_iconBack_1, kWhite);
    if (IsNormal(weapon.get())) SetFill(_equip_iconBack_2, 0);
    _reinforce = _levelGold = _levelSoul = -1;
    // Called by hand once, because Update skips the slot as long as _isPreview is set.
    Update_Equip(weapon);
    _isPreview = true;
}

// Rebuilds the face from _type and _weapon, which a preview does not change. It can be called with
// no preview showing, as it then sets the same face again.
void UICom_Formation_Slot::CancelPreview() {
    if (_type == EType::UnEquip) {
        SetActive(_equip, false);
        SetActive(_unEquip, true);
    } else if (_type == EType::Equip) {
        SetActive(_unEquip, false);
        SetActive(_equip, true);
        if (_weapon) {
            ShowWeapon(_weapon);
            const bool normal = IsNormal(_weapon.get());
            SetColor(_equip_iconBack_1, normal ? kWhite : kEgoBox);
            if (normal) {
                SetFill(_equip_iconBack_2, 0);
                // ShowWeapon has coloured the number by job again, so the normal weapon's colour
                // is put back as in SetEquip.
                if (auto* t = _equip_indexNum.Get()) t->SetColor(_indexColor_Squire);
            }
        }
        // The texts may still show the previewed weapon's levels; the next Update writes the right
        // ones.
        _reinforce = _levelGold = _levelSoul = -1;
    } else {
        return;
    }
    _isPreview = false;
}

// ---- equip from the board

void UICom_Formation_Slot::EquipWeapon(const std::shared_ptr<WeaponInfo>& weapon,
                                       std::function<void(bool)> onResult) {
    // The answer may come after the slot is gone. Then the visual part is skipped, but onResult is
    // still told.
    Ref<UICom_Formation_Slot> self(this);
    WeaponManager::Equip(_index, weapon, [self, onResult = std::move(onResult)](bool ok) {
        UICom_Formation_Slot* slot = self.Get();
        if (!ok) {
            if (slot) slot->CancelPreview();
            if (onResult) onResult(false);
            return;
        }
        if (slot) {
            if (engine::Image* flash = slot->_equip_icon_4.Get()) {
                SceneObject* o = flash->gameObject();
                // The scale runs on the object and the fade on the image, so each is ended
                // separately. The scale is then reset, since an effect cut short may have left the
                // icon enlarged.
                tween::Kill(o);
                tween::Kill(flash);
                o->SetLocalScale(Vec3::one());
                // Growing, holding and shrinking take 0.75 seconds together. The fade below starts
                // at 1.0 and ends at 1.3 seconds, so the icon is back at its size before it
                // disappears.
                tween::NewSequence()
                    .Append(tween::Scale(o, 2.0f, 0.25f).SetEase(tween::Ease::OutQuad))
                    .AppendInterval(0.25f)
                    .Append(tween::Scale(o, 1.0f, 0.25f).SetEase(tween::Ease::OutBounce))
                    .SetUpdate(true)
                    .SetTarget(o);
                flash->SetColor(kWhite);
                tween::Fade(flash, 0.0f, 0.3f).SetDelay(1.0f).SetUpdate(true);
            }
            if (engine::Image* back = slot->_equip_iconBack_3.Get()) {
                tween::Kill(back);
                back->SetColor(kWhite);
                tween::Fade(back, 0.0f, 0.3f).SetUpdate(true);
            }
            // Moved behind its siblings in order, so the icon draws over the neighbouring slots
            // while it is twice its size.
            slot->gameObject()->SetAsLastSibling();
            if (UIShineEffect* shine = slot->_equip_shine.Get(); shine && !shine->IsPlaying()) shine->Play();
            PlaySfx(ESFX::Weapon_Equip);
        }
        if (onResult) onResult(true);
    });
}

// ---- buying

void UICom_Formation_Slot::OnBtnActivate() {
    PlaySfx(ESFX::BtnCommon);
    GameData& game = GameData::Instance();
    const MissionData& missions = game.pMissionData();
    // The slots with index 0 and 1 are free of this condition. From index 2 on, the guide mission
    // must be complete or the whole guide graduated.
    if (_index >= 2 && !missions.pIsGraduation() && !missions.GetIsComplete(kGuideMissionForSlots)) {
        Toast(kTextNeedMission);
        return;
    }
    const int32_t price = GetPrice(_index);
    if (game.GetGem() < price) {
        Toast(kTextNoGem);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The callbacks carry only the index, not the slot, so they still work if the slot is
    // destroyed while the price box or the request is open.
    const int32_t index = _index;
    ui->ShowPriceBox(TableManager::GetString(kTextPriceMsg), TableManager::GetString(kTextPriceTitle),
                     EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Middle, [index](bool ok) {
                         WebClient* web = WebClient::Instance();
                         if (!ok || !web) return;
                         web->ActivateWeaponSlot(index, [index](bool done) {
                             // The slot opens locally only after the request has reported success;
                             // a refusal leaves everything as it was.
                             if (done) WeaponManager::ActivateSlot(index);
                         });
                     });
}

// ---- pointer

UICom_Formation_Slot* UICom_Formation_Slot::Raycast() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    // A hit is usually a child image, so each one is followed up through its parents. Hits that
    // belong to no slot are passed over, and the first slot found wins.
    for (const auto& hit : ui->Raycast())
        for (SceneObject* o = hit.gameObject; o; o = o->parent())
            if (auto* slot = o->GetComponent<UICom_Formation_Slot>()) return slot;
    return nullptr;
}

// Can be called with no press running. It does not hide the range effect: OnDisable, OnPointerUp
// and the end of a stage do that themselves.
void UICom_Formation_Slot::ReleaseSkillPress() {
    _btnSkillDown = false;
    if (_skillPress) engine::routine::Stop(_skillPress);
    _skillPress = {};
}

engine::Routine UICom_Formation_Slot::CoWatchSkillPress() {
    while (_btnSkillDown) {
        co_await engine::NextFrame();
        // The press may have been released during the wait, so the flag is read again before the
        // raycast.
        if (!_btnSkillDown) co_return;
        if (Raycast() != this) {
            // Slid off: the press is dropped and the skill does not fire on release.
            _btnSkillDown = false;
            if (Hero* hero = SlotHero()) hero->HideActiveRangeEffect();
            co_return;
        }
    }
}

void UICom_Formation_Slot::OnPointerDown(engine::PointerEventData& e) {
    // Only pointer 0 counts, so a second finger can neither start a press nor end one.
    if (e.pointerId != 0 || !_isUseSkill || _type != EType::Equip) return;
    Hero* hero = SlotHero();
    // With the cooldown still running no press begins, and the release that follows then does
    // nothing.
    if (!hero || !hero->pActiveSkillInfo() || hero->pActiveRemainTime() > 0) return;
    // Ends a watcher left from an earlier press, so that no two run on the same flag.
    ReleaseSkillPress();
    _btnSkillDown = true;
    if (hero->pActiveSkillInfo()->_target == Table_Enums::ETarget_Type::Enys) hero->ShowActiveRangeEffect();
    _skillPress = StartRoutine(CoWatchSkillPress(), {.name = "skillPress"});
}

void UICom_Formation_Slot::OnPointerUp(engine::PointerEventData& e) {
    // The flag is still set only if the finger stayed on the slot: CoWatchSkillPress clears it
    // when the finger slides off.
    if (e.pointerId != 0 || !_btnSkillDown) return;
    Hero* hero = SlotHero();
    if (_type == EType::Equip && hero) hero->HideActiveRangeEffect();
    ReleaseSkillPress();
    if (hero) hero->DoSkill(true);
    if (!GameData::Instance().pMissionData().pIsGraduation())
        ObserverSystem::Handler::Broadcast(Msg::OnCharacterSkill());
}

// Converts the pointer's screen position into the slot container's local space, the space in which
// the merge area is compared. On false, board is not written and must not be used.
bool UICom_Formation_Slot::PointerOnBoard(const engine::PointerEventData& e, Vec2& board) const {
    UICom_Main_Merge* merge = Board();
    SceneObject* container = merge ? merge->_slotContainer.Get() : nullptr;
    const auto* rt = engine::RectTransform::Of(container);
    if (!rt) return false;
    Vec3 world;
    if (!engine::ui::ScreenPointToWorldPointInRectangle(rt, e.position, engine::ui::CameraFor(container),
                                                        world))
        return false;
    board = container->InverseTransformPoint(world).xy();
    return true;
}

void UICom_Formation_Slot::PlaceDragIcon(Vec2 board) {
    SceneObject* icon = _gbjDragIcon.Get();
    UICom_Main_Merge* merge = Board();
    SceneObject* container = merge ? merge->_slotContainer.Get() : nullptr;
    if (!icon || !container) return;
    icon->SetPosition(container->TransformPoint({board.x, board.y, 0}));
    // The icon hangs under another parent than the board, so the world position can leave it a
    // depth of its own; it is set flat again.
    Vec3 local = icon->localPosition();
    local.z = 0;
    icon->SetLocalPosition(local);
    // OnEndDrag decides by this position, which OnDrag has already clamped, and not by the raw
    // pointer.
    _dragPos = board;
}

void UICom_Formation_Slot::ShowDragIcon(bool isShow) {
    if (isShow) {
        TakeDragIcon();
        // The icon's panel draws above every screen; it takes no touches.
        if (UIManager* ui = UIManager::Instance(); ui && !ui->IsShowPanel(EUIPanelType::DragIcon))
            ui->ShowPanel(EUIPanelType::DragIcon);
    }
    SetActive(_gbjDragIcon, isShow);
}

void UICom_Formation_Slot::OnDrag(engine::PointerEventData& e) {
    if (e.pointerId != 0 || !_isDragAble || _type != EType::Equip) return;
    Vec2 pos;
    if (!PointerOnBoard(e, pos)) return;
    const engine::Rect area = GlobalDefines::_mergeArea;
    if (!_isDrag) {
        UICom_Formation_Slot* over = Raycast();
        // Moving about on the own slot is no drag yet. It starts once the finger is below the top
        // edge of the merge area or over another slot: with the edge at 300, a point at 320 on the
        // own slot does nothing.
        if (pos.y >= area.yMax() && (!over || over == this)) return;
        _isDrag = true;
        if (!_isPreview) {
            ShowDragIcon(true);
            if (auto* img = _imgDragIcon.Get(); img && _weapon)
                if (ResourceManager* resources = ResourceManager::Instance())
                    img->SetSprite(resources->GetSprite_Weapon_XL(_weapon->GetKey()));
            // Must come after the icon has taken its picture and shows the slot as empty while the
            // weapon is in the air.
            Preview(nullptr);
        }
    }
    // The weapon may only be put down inside the merge area, so both axes are held to it;
    // above the board the icon may rise as far as the bar.
    pos.x = std::clamp(pos.x, area.xMin(), area.xMax());
    pos.y = std::clamp(pos.y, area.yMin(), area.yMax() + _dragY_Top);
    PlaceDragIcon(pos);
    if (auto* img = _imgDragIcon.Get()) {
        // The size is reset on every move before it may be doubled. Without that, each event above
        // the board would double it again: 100, 200, 400.
        img->SetNativeSize();
        if (pos.y > area.yMax())
            if (auto* rt = _rtDragIcon.Get()) rt->SetSizeDelta(rt->sizeDelta() * 2.0f);
    }
}

void UICom_Formation_Slot::OnEndDrag(engine::PointerEventData& e) {
    if (e.pointerId != 0 || !_isDrag) return;
    _isDrag = false;
    SceneObject* icon = _gbjDragIcon.Get();
    if (!icon || !icon->activeSelf()) return;
    ShowDragIcon(false);
    Ref<UICom_Formation_Slot> self(this);
    // Only a refused move is undone here. After a successful one the preview is left to whatever
    // sets the slot's new face.
    auto restore = [self](bool ok) {
        if (!ok)
            if (UICom_Formation_Slot* slot = self.Get()) slot->CancelPreview();
    };
    // The board is tested first, then another slot under the finger; a drop anywhere else puts the
    // weapon back. A position exactly on the top edge does not count as the board.
    if (_dragPos.y < GlobalDefines::_mergeArea.yMax()) {
        WeaponManager::Unequip(_index, _dragPos, restore);
        return;
    }
    if (UICom_Formation_Slot* other = Raycast(); other && other != this) {
        WeaponManager::EquipSwap(_index, other->pIndex(), restore);
        return;
    }
    CancelPreview();
}

// ---- events

void UICom_Formation_Slot::OnEvent(const Msg::Base& msg) {
    switch (msg._type) {
        case Bus::OnStartStage:
            // The bars jump to the new stage's values, with no slide or hit flash from the last
            // one.
            SnapBars(SlotHero());
            return;
        case Bus::OnHeroSpawn:
            // The event comes for any hero, so the bars are set only if it is the one in this
            // slot.
            if (const auto* m = msg.As<Msg::OnHeroSpawn>())
                if (Hero* hero = SlotHero(); hero && m->_hero == hero) SnapBars(hero);
            return;
        case Bus::OnEndStage:
            // A press held when the stage ends is dropped, and lifting the finger afterwards fires
            // no skill.
            if (_btnSkillDown) {
                if (Hero* hero = SlotHero()) hero->HideActiveRangeEffect();
                ReleaseSkillPress();
            }
            return;
        default:
            return;
    }
}
