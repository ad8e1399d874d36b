/*
 * Builds and runs the popup that presents a raised weapon in two views, a filling progress bar and
 * then a success card. Init stores the weapon and the close callback, resets both views and starts
 * the CoPresent coroutine, which fills the bar, waits on unscaled time and hands over to
 * ShowSuccess. Closing by the button or the back button ends in Hide, which runs the stored
 * callback before the base class hides the panel. The skill variant shares this path and replaces
 * its panel type and its result line.
 */
#include "weapons/screens/UIPanel_Weapon_Reinforce_Result.h"

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "weapons/model/WeaponInfo_Ego.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// One builder serves both popups, with Panel deciding which component goes on the root. The child
// names are a contract with Awake, which finds them by paths such as "Success/Icon", so a rename
// here has to be made there too.
template <class Panel>
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    SceneObject* progress = tp::Rect(&root, "Progress", {600, 300})->gameObject();
    tp::Picture(progress, "Hammer", {0.55f, 0.55f, 0.6f, 1}, {160, 160}, {0, 60})->SetRaycastTarget(false);
    SceneObject* sparks = SceneObject::Create("Sparks", progress);
    sparks->AddComponent<engine::ParticleSystem>();
    // The sound component sits on the progress object and needs _ps set by hand, because OnHammer
    // restarts the sparks through that reference.
    auto* hammer = progress->AddComponent<ReinforceSound>();
    hammer->_ps = sparks->GetComponent<engine::ParticleSystem>();
    auto* bar = tp::Picture(progress, "Bar", {0.2f, 0.2f, 0.25f, 1}, {500, 32}, {0, -80});
    bar->SetRaycastTarget(false);
    tp::FillBar(bar->gameObject(), {0.95f, 0.7f, 0.2f, 1});

    SceneObject* success = tp::Rect(&root, "Success", {640, 760})->gameObject();
    tp::Picture(success, "Back", {0.15f, 0.15f, 0.2f, 1}, {640, 760})->SetRaycastTarget(false);
    auto* title = tp::Label(success, "Title", {580, 70}, {0, 300}, 40);
    title->SetText(captions::Text(captions::kSuccessCaps));
    title->SetColor({1, 0.85f, 0.3f, 1});
    SceneObject* effect = SceneObject::Create("Effect", success);
    engine::RectTransform::Ensure(effect)->SetAnchoredPosition({0, 80});
    effect->AddComponent<engine::ParticleSystem>();
    tp::Picture(success, "Icon", {1, 1, 1, 1}, {240, 240}, {0, 80})->SetRaycastTarget(false);
    tp::Label(success, "Reinforce", {580, 60}, {0, -120}, 30);
    SceneObject* close = tp::TextButton(success, "BtnClose", {0, -300}, {220, 80});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(UIPanel_Weapon_Reinforce_Result::kTextClose);
    root.AddComponent<Panel>();
}

// The initialiser does the registering during static initialisation. Because of the &&, the skill
// popup is registered only if the first call returns true.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponReinforce_Result),
                                        Template<UIPanel_Weapon_Reinforce_Result>) &&
    engine::resources::RegisterTemplate(
        ui_panel_type::TemplatePath(EUIPanelType::WeaponSkillReinforce_Result),
        Template<UIPanel_Weapon_Skill_Reinforce_Result>);

// Does nothing when the reference has no object, so a template without one of these parts does not
// stop the presentation.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.Get()) p->SetActive(on);
}

void Play(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

}  // namespace

// Resolves each part by its path under the root and binds the close button with its click sound
// on.
void UIPanel_Weapon_Reinforce_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponReinforce_Result;
    _isFade = false;
    SceneObject* root = gameObject();
    _progress_gbj = root->Find("Progress");
    _progress_slider = tp::FindComponent<engine::Slider>(root, "Progress/Bar");
    _success_gbj = root->Find("Success");
    _success_transTitle = root->Find("Success/Title");
    _success_imgIcon = tp::FindComponent<engine::Image>(root, "Success/Icon");
    _success_gbjEffect = root->Find("Success/Effect");
    _success_textReinforce = tp::FindComponent<engine::Text>(root, "Success/Reinforce");
    tp::BindClick(root->Find("Success/BtnClose"), [this] { OnBtnClose(true); });
    // Both views start hidden, and nothing shows until Init starts the routine.
    SetActive(_progress_gbj, false);
    SetActive(_success_gbj, false);
}

// The type is set after the base Awake, which would otherwise overwrite it with the plain
// reinforce type.
void UIPanel_Weapon_Skill_Reinforce_Result::Awake() {
    UIPanel_Weapon_Reinforce_Result::Awake();
    _uipanel_type = EUIPanelType::WeaponSkillReinforce_Result;
}

// Reads the level from the weapon as it is now, which is why the level must already be raised when
// the success view opens.
std::string UIPanel_Weapon_Reinforce_Result::ResultText(const WeaponInfo_Ego& weapon) const {
    return TableManager::GetString(kTextReinforce, weapon.GetReinforce());
}

std::string UIPanel_Weapon_Skill_Reinforce_Result::ResultText(const WeaponInfo_Ego& weapon) const {
    return TableManager::GetString(kTextSkillLevel, weapon.GetSkillLevel());
}

// Can be called again while a presentation is running, since it hides both views and ends the old
// routine and tween before starting new ones.
void UIPanel_Weapon_Reinforce_Result::Init(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                           std::function<void()> onClose) {
    if (!weapon) {
        Hide();
        return;
    }
    _weapon = weapon;
    _onClose = std::move(onClose);
    SetActive(_progress_gbj, false);
    SetActive(_success_gbj, false);
    // Without this stop, a second Init at 2 s would leave the old routine to switch to the success
    // view 1.1 s into the new bar.
    engine::routine::Stop(_routine);
    _fill.Kill();
    _routine = StartRoutine(CoPresent(), {.name = "UIPanel_Weapon_Reinforce_Result.Present"});
}

engine::Routine UIPanel_Weapon_Reinforce_Result::CoPresent() {
    SetActive(_progress_gbj, true);
    if (auto* slider = _progress_slider.Get()) {
        slider->SetValue(0);
        _fill = tween::Value(slider, 1.0f, kFillTime).SetUpdate(true);
    }
    // Adds up unscaled frame times until 3.1 s, about 186 frames at 60 per second. The bar needs
    // 3.0 s, so it stands full for a moment before the switch.
    float elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
        if (elapsed >= kSwitchTime) break;
    }
    _fill.Kill();
    SetActive(_progress_gbj, false);
    ShowSuccess();
}

// Each part is optional: a missing title, icon or effect skips its own animation and the rest
// still runs.
void UIPanel_Weapon_Reinforce_Result::ShowSuccess() {
    SetActive(_success_gbj, true);
    if (SceneObject* title = _success_transTitle.Get()) {
        // Ends a scale tween left from an earlier showing, so that two tweens do not drive the
        // same title. The title then unfolds from zero height.
        tween::Kill(title);
        title->SetLocalScale({1, 0, 1});
        tween::Scale(title, engine::Vec3{1, 1, 1}, 1.0f).SetEase(tween::Ease::OutBounce).SetUpdate(true);
    }
    engine::Image* icon = _success_imgIcon.Get();
    if (icon) {
        ResourceManager* resources = ResourceManager::Instance();
        icon->SetSprite(resources && _weapon ? resources->GetSprite_Weapon(_weapon->GetKey()) : nullptr);
    }
    if (SceneObject* effect = _success_gbjEffect.Get()) {
        effect->SetActive(true);
        if (auto* ps = effect->GetComponent<engine::ParticleSystem>()) ps->Play();
        // The icon pops up from zero scale only when the effect object exists as well; otherwise
        // it keeps the scale it has.
        if (icon) {
            SceneObject* o = icon->gameObject();
            tween::Kill(o);
            o->SetLocalScale({0, 0, 1});
            tween::Scale(o, 1.0f, 1.0f).SetEase(tween::Ease::OutBack).SetUpdate(true);
        }
    }
    Play(SoundManager::ESFX::Weapon_Reinforce_Success);
    if (auto* t = _success_textReinforce.Get()) t->SetText(_weapon ? ResultText(*_weapon) : std::string());
}

void UIPanel_Weapon_Reinforce_Result::OnBtnClose(bool isSound) {
    if (isSound) Play(SoundManager::ESFX::BtnCommon);
    Hide();
}

bool UIPanel_Weapon_Reinforce_Result::Hide(bool immediately) {
    // Taken out first, so a callback that hides again cannot run it twice.
    if (std::function<void()> onClose = std::exchange(_onClose, nullptr)) onClose();
    return UIPanel_Base::Hide(immediately);
}

// Closes only once the success view is active. During the fill the press still returns true but
// hides nothing, so the presentation cannot be skipped this way.
bool UIPanel_Weapon_Reinforce_Result::HideByBackButton() {
    SceneObject* success = _success_gbj.Get();
    if (success && success->activeSelf()) Hide();
    return true;
}

void ReinforceSound::OnHammer() {
    Play(SoundManager::ESFX::ReinforceHammer);
    if (auto* ps = _ps.Get()) {
        // Stopping first makes a strike that lands while the last sparks still play start them
        // over.
        ps->Stop(true, true);
        ps->Play();
    }
}
