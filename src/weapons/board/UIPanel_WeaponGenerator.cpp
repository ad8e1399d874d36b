/*
 * Drives the anvil that turns stock into weapons. LateTick copies the timer and stock from
 * WeaponData to the bar and label, then counts down to the next automatic weapon while auto-merge
 * is on. A press and the automatic path both end in the stock Generate, which asks WeaponManager
 * for the weapon and then adds sound, shake, hammer and quest progress. The keyed Generate shares
 * only the shake and hammer. The data pointers are filled by Cache, from Show or from the first
 * LateTick, whichever comes first.
 */
#include "weapons/board/UIPanel_WeaponGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGlow.h"
#include "progression/AbilityData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using ObserverSystem::EType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// No depth component, so the anvil shakes only within the plane of the screen.
constexpr Vec3 kShakeStrength = {3, 3, 0};
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 180;
// Shorter than kAutoInterval, so at the automatic pace one shake can end before the next begins.
constexpr float kShakeStock = 0.1f;
constexpr float kShakeKeyed = 0.2f;
constexpr float kGreatSoundDelay = 0.2f;
// The hammer's flash goes back to its pool once it has played.
constexpr float kHammerSeconds = 0.5f;

// Above the board's right corner, at the end of the main screen's row of switches.
void Template(SceneObject& root) {
    // The object names and nesting here must match the paths that Awake looks up; a renamed part
    // would leave its reference empty.
    auto* body = tp::Rect(&root, "Body", {150, 92}, {270, -65});
    auto* anvil = tp::Picture(body->gameObject(), "Anvil", {"Atlas/UI", "Anvil"}, {120, 52}, {0, 18});
    anvil->gameObject()->AddComponent<engine::UIGlow>();
    tp::AddButton(anvil);
    auto* tweened = tp::Rect(anvil->gameObject(), "AnvilTween", {120, 52});
    tp::Rect(anvil->gameObject(), "EffectParent", {120, 52});
    tweened->gameObject()->AddComponent<engine::ParticleSystem>();
    auto* fire = SceneObject::Create("Fire", body->gameObject());
    fire->AddComponent<engine::AudioSource>();
    auto* bar =
        tp::Picture(body->gameObject(), "ProgressBack", {0.1f, 0.1f, 0.1f, 0.8f}, {130, 12}, {0, -15});
    bar->SetRaycastTarget(false);
    auto* fill = tp::Picture(bar->gameObject(), "Progress", {0.95f, 0.6f, 0.15f, 1}, {130, 12});
    fill->SetRaycastTarget(false);
    // The fill amount set by LateTick only cuts the picture when the image is of the filled type.
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    tp::Label(body->gameObject(), "TextNormalCount", {140, 22}, {0, -34}, 20)->SetRaycastTarget(false);
    root.AddComponent<UIPanel_WeaponGenerator>();
}

void HammerTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({90, 90});
    auto* flash = root.AddComponent<engine::Image>();
    flash->SetColor({1, 0.8f, 0.3f, 0.7f});
    flash->SetRaycastTarget(false);
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponGenerator),
                                        Template) &&
    engine::resources::RegisterTemplate(UIPanel_WeaponGenerator::kHammerEffect, HammerTemplate);

}  // namespace

// A timer at 3 of a period of 12 gives 0.25, while 15 of 12 is clamped to 1 and a negative timer
// to 0. An infinite period with a finite timer gives 0.
float UIPanel_WeaponGenerator::MakeProgress(double timeCur, double timeMax) {
    // A broken timer shows nothing made rather than a bar of NaN.
    if (std::isnan(timeCur) || std::isnan(timeMax)) return 0;
    // No period: every unit is ready at once, as the weapon state refills it.
    if (timeMax <= 0) return 1;
    const double ratio = timeCur / timeMax;
    if (std::isnan(ratio)) return 1;  // both infinite: the timer has reached its period
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

void UIPanel_WeaponGenerator::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponGenerator;
    _isFade = false;
    SceneObject* root = gameObject();
    _anvil = root->Find("Body/Anvil");
    if (auto* anvil = _anvil.Get()) {
        // The rest position is taken before any shake has run; each finished shake puts the anvil
        // back here.
        _anvilPos = anvil->localPosition();
        _isGenerate = anvil->GetComponent<engine::Button>();
        _effect_anvil = anvil->GetComponent<engine::UIGlow>();
    }
    _anvil_tween = root->Find("Body/Anvil/AnvilTween");
    _effectParent = root->Find("Body/Anvil/EffectParent");
    _effect_fireflies = tp::FindComponent<engine::ParticleSystem>(root, "Body/Anvil/AnvilTween");
    _audio_fire = tp::FindComponent<engine::AudioSource>(root, "Body/Fire");
    _textNormalCount = tp::FindComponent<engine::Text>(root, "Body/TextNormalCount");
    _progress = tp::FindComponent<engine::Image>(root, "Body/ProgressBack/Progress");
    if (auto* button = _isGenerate.Get()) button->onClick().AddListener([this] { OnBtnGenerator(); });
    // Fills the pool ahead of time, so the first strikes need not build their hammers during play.
    ResourceManager::Instance()->PreloadGbj(kHammerEffect, kHammerPool);
    // The particles and the fire sound start out stopped, whatever their components do on
    // creation.
    if (auto* fireflies = _effect_fireflies.Get()) fireflies->Stop(true, true);
    if (auto* fire = _audio_fire.Get()) fire->Stop();
    ObserverSystem::Handler::RegListner(this, EType::OnPVPEnter);
    ObserverSystem::Handler::RegListner(this, EType::OnPVPExit);
}

// The handler was given this panel's address in Awake, so the registration has to end with the
// panel.
void UIPanel_WeaponGenerator::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// The three pointers are set together, which is why LateTick needs to test only _weaponData.
void UIPanel_WeaponGenerator::Cache() {
    GameData& game = GameData::Instance();
    _gameData = &game;
    _abilityData = &game.pAbilityData();
    _weaponData = &game.pWeaponData();
}

bool UIPanel_WeaponGenerator::Show() {
    if (!UIPanel_Base::Show()) return false;
    Cache();
    if (_weaponData->GetNormalTimeMax() <= _weaponData->GetNormalTimeCur())
        if (auto* bar = _progress.Get()) bar->SetFillAmount(1);
    // Brings the bar and label up to date at once instead of a frame later. It is a full tick, so
    // it also moves the automatic countdown and may make a weapon.
    LateTick();
    return true;
}

void UIPanel_WeaponGenerator::LateTick() {
    if (!_weaponData) Cache();
    WeaponData& data = *_weaponData;
    if (auto* bar = _progress.Get())
        bar->SetFillAmount(MakeProgress(data.GetNormalTimeCur(), data.GetNormalTimeMax()));
    const int32_t stock = data.GetNormalCreateCur();
    const int32_t stockMax = data.GetNormalCreateMax();
    // The text is rebuilt only on a change. Both remembered counts start at -1, so the first tick
    // writes the label even for a stock of 0.
    if (stock != _normalCountCur || stockMax != _normalCountMax) {
        _normalCountCur = stock;
        _normalCountMax = stockMax;
        _sb.clear();
        _sb += std::to_string(stock);
        _sb += " / ";
        _sb += std::to_string(stockMax);
        if (auto* text = _textNormalCount.Get()) text->SetText(_sb);
    }
    if (!_abilityData->GetIsAutoMerge()) return;
    // Unscaled time keeps the automatic pace the same when the game speed changes or stops.
    _autoRemainTime -= engine::Time::unscaledDeltaTime();
    if (_autoRemainTime >= 0) return;
    // A blocked attempt leaves the countdown running below zero, and it is retried each frame
    // until it passes -1. From 0.3 that takes about 1.3 seconds, then a rest of 2 seconds follows.
    // A place freed before the rest is used on the next frame.
    if (_autoRemainTime < -1) {
        // Blocked for a second: rest before trying again.
        _autoRemainTime = 2;
        return;
    }
    // Returning without resetting the countdown is what lets the blocked time above build up.
    if (WeaponManager::GetNorWeaponCount() >= data.GetHaveMax() || data.GetNormalCreateCur() <= 0) return;
    Generate();
    // Set afresh rather than added to, so a long frame yields one weapon and not a burst to catch
    // up.
    _autoRemainTime = kAutoInterval;
}

void UIPanel_WeaponGenerator::OnBtnGenerator() {
    Generate();
}

std::shared_ptr<WeaponInfo> UIPanel_WeaponGenerator::Generate() {
    auto weapon = WeaponManager::GenerateNormal();
    // With no weapon made there is no sound, no show and no quest progress.
    if (!weapon) return nullptr;
    if (_generate_sound_on) {
        SoundManager* sound = SoundManager::Instance();
        sound->PlaySFX(SoundManager::ESFX::Generate);
        // Any index above 0 adds the second sound, delayed so that it follows the ordinary one.
        if (weapon->GetIndex() > 0) sound->PlaySFX(SoundManager::ESFX::GenerateGreat, kGreatSoundDelay);
    }
    // Only the visual part depends on the panel being active; the sounds above and the quest
    // progress below also happen while it is hidden.
    if (isActiveAndEnabled()) {
        ShakeAnvil(kShakeStock, true);
        SpawnHammer();
    }
    GameData::Instance().pQuestData().Process(Table_Enums::EQuestType::Production, 1);
    GameData::Instance().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Production, 1);
    return weapon;
}

// Sound, quest and mission progress belong to the stock version alone, so callers of this one must
// not expect production to be counted.
std::shared_ptr<WeaponInfo> UIPanel_WeaponGenerator::Generate(int32_t weaponKey) {
    auto weapon = WeaponManager::CreateNormal(weaponKey, true, false, false);
    if (weapon && isActiveAndEnabled()) {
        ShakeAnvil(kShakeKeyed, false);
        SpawnHammer();
    }
    return weapon;
}

// The shake moves the anvil itself, and its completion restores the rest position saved in Awake.
void UIPanel_WeaponGenerator::ShakeAnvil(float duration, bool withGlow) {
    SceneObject* anvil = _anvil.Get();
    if (!anvil) return;
    if (withGlow)
        if (auto* glow = _effect_anvil.Get()) glow->SetFactor(1);
    // Ends a shake still running, so two of them never pull at the same position.
    tween::Kill(anvil);
    // Real time, so a paused game never leaves the anvil off its rest or lit.
    tween::ShakePosition(anvil, duration, kShakeStrength, kShakeVibrato, kShakeRandomness, false)
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<UIPanel_WeaponGenerator>(this), withGlow] {
            // The callback holds a reference instead of a bare pointer, because the panel may be
            // gone by the time the shake ends.
            UIPanel_WeaponGenerator* panel = self.Get();
            if (!panel) return;
            // Sets the exact rest position, so a shake that began off centre cannot make the anvil
            // drift over many strikes.
            if (SceneObject* a = panel->_anvil.Get()) a->SetLocalPosition(panel->_anvilPos);
            if (withGlow)
                if (auto* glow = panel->_effect_anvil.Get()) glow->SetFactor(0);
        });
}

void UIPanel_WeaponGenerator::SpawnHammer() {
    ResourceManager* resources = ResourceManager::Instance();
    // Hammers go under EffectParent, a child of the anvil, so they move along with its shake.
    SceneObject* hammer = resources->SpawnGbj(kHammerEffect, _effectParent.Get(), true, kHammerPool);
    if (!hammer) return;
    // Played out where it struck, then back to the pool; also when the panel hides meanwhile.
    tween::DelayedCall(
        kHammerSeconds,
        [instance = engine::Ref<SceneObject>(hammer)] {
            // The hammer may have been destroyed with its parent during the delay, in which case
            // there is nothing to return.
            if (SceneObject* o = instance.Get()) ResourceManager::Instance()->DespawnGbj(o);
        },
        true);
}

// Affects presses only: the automatic path and direct calls to Generate do not look at the button.
void UIPanel_WeaponGenerator::SetIsGenerate(bool isAble) {
    if (auto* button = _isGenerate.Get()) button->SetInteractable(isAble);
}

void UIPanel_WeaponGenerator::OnFinishAnvilTween() {
    if (SceneObject* o = _anvil_tween.Get()) o->SetLocalScale({1, 1, 1});
}

// Mutes the stock Generate's two sounds between entering and leaving PVP; weapons, shake and quest
// progress go on as before.
void UIPanel_WeaponGenerator::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnPVPEnter:
            _generate_sound_on = false;
            return;
        case EType::OnPVPExit:
            _generate_sound_on = true;
            return;
        default:
            return;
    }
}
