/*
 * Builds the title screen in code and switches its parts on and off for whoever drives it.
 * Template creates the parts, Awake collects them by name, and Show resets the screen to its
 * loading state: one title, an empty bar, one random runner, no buttons. From there SetPercent
 * moves the bar, and the other Show and Hide methods bring up the later steps. The player's
 * choices leave through _onBtnLogin, _onTabToStart and the callbacks given to ShowChannel and
 * ShowTerms.
 */
#include "ui/UIPanel_Logo.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace {

// Counts the runner pictures the template makes. Awake collects whatever children it finds, so
// nothing else has to match this number.
constexpr int kCharacterCount = 3;

constexpr std::string_view kAtlas = "Atlas/Logo";

engine::Image* PictureButton(SceneObject* parent, const std::string& name, std::string_view sprite, Vec2 size,
                             Vec2 pos) {
    return tp::AddButton(tp::Picture(parent, name, {kAtlas, sprite}, size, pos));
}

void Template(SceneObject& root) {
    // The background sizes itself every frame to cover the panel.
    tp::Picture(&root, "Back", {kAtlas, "Logo_Back"}, {720, 1280});
    // The object's name also picks its sprite: "Title_Kor" shows "Logo_Title_Kor". All four titles
    // share one place, and Show leaves a single one on.
    for (const char* title : {"Title_Kor", "Title_Eng", "Title_Cha_S", "Title_Cha_T"})
        tp::Picture(&root, title, {kAtlas, std::string("Logo_") + title}, {560, 300}, {0, 330});

    auto* progress = tp::Rect(&root, "Progress", {600, 120}, {0, -420})->gameObject();
    tp::Picture(progress, "ProgressBack", {kAtlas, "Logo_Progress_Back"}, {600, 24});
    auto* fill = tp::Rect(progress, "Fill", {600, 24})->gameObject();
    auto* bar = tp::Picture(fill, "Bar", {kAtlas, "Logo_Progress_Fill"}, {0, 24})->rectTransform();
    // Both anchors sit on the left edge, so the size delta's x is the bar's width itself, and with
    // the pivot on the left the bar grows to the right.
    bar->SetAnchors({0, 0.5f}, {0, 0.5f});
    bar->SetPivot({0, 0.5f});
    bar->SetAnchoredPosition({0, 0});
    auto* character = tp::Rect(fill, "Character", {80, 80});
    character->SetAnchors({0, 0.5f}, {0, 0.5f});
    // The runner has the bar's left anchor but is centred on its own x, so giving it the bar's
    // width as its position puts it right at the bar's tip.
    character->SetPivot({0.5f, 0});
    // Half the bar's height of 24, so the runner's feet stand on the bar's top edge.
    character->SetAnchoredPosition({0, 12});
    for (int i = 1; i <= kCharacterCount; ++i)
        tp::Picture(character->gameObject(), "Character_" + std::to_string(i),
                    {kAtlas, "Logo_Runner_" + std::to_string(i)}, {80, 80});

    PictureButton(&root, "BtnGoogleLogin", "Logo_Btn_Google", {420, 96}, {0, -250});
    PictureButton(&root, "BtnGameCenterLogin", "Logo_Btn_GameCenter", {420, 96}, {0, -360});
    PictureButton(&root, "BtnGuestLogin", "Logo_Btn_Guest", {420, 96}, {0, -470});

    // A tap anywhere starts the game.
    auto* tab = PictureButton(&root, "TabToStart", "Logo_TabToStart_Area", {0, 0}, {});
    // Replaces the zero size given above with the whole panel, which is what makes a tap anywhere
    // count.
    tp::Stretch(tab->rectTransform());
    tp::Picture(tab->gameObject(), "Label", {kAtlas, "Logo_TabToStart"}, {360, 60}, {0, -450});

    // Why the tables could not be loaded, in place of the bar.
    auto* failure = tp::Rect(&root, "LoadFailure", {640, 200}, {0, -420})->gameObject();
    failure->AddComponent<engine::Text>()->SetAlignment(engine::TextAnchor::MiddleCenter);
    failure->SetActive(false);

    auto* channel = engine::resources::Instantiate(UICom_Logo_Channel::kTemplatePath, &root);
    // Awake looks this up as "Com_Logo_Channel". Nothing renames it here, so the name has to come
    // from its own template.
    if (channel) channel->SetActive(false);
    auto* terms = SceneObject::Create("Terms", &root);
    UICom_Logo_Terms::Build(*terms);
    terms->SetActive(false);
    // Added last, so that the parts exist when Awake looks for them.
    root.AddComponent<UIPanel_Logo>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Logo), Template);

}  // namespace

void UIPanel_Logo::ShowLoadFailure(const std::string& text) {
    // The bar goes off even if there is no label to take its place.
    if (SceneObject* progress = _gbjProgress.Get()) progress->SetActive(false);
    SceneObject* failure = gameObject()->Find("LoadFailure");
    if (failure == nullptr) return;
    failure->SetActive(true);
    if (auto* label = failure->GetComponent<engine::Text>()) label->SetText(text);
}

void UIPanel_Logo::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Logo;
    _isFade = false;
    auto* root = gameObject();
    _gbjTitle_Kor = root->Find("Title_Kor");
    _gbjTitle_Eng = root->Find("Title_Eng");
    _gbjTitle_Cha_S = root->Find("Title_Cha_S");
    _gbjTitle_Cha_T = root->Find("Title_Cha_T");
    _gbjProgress = root->Find("Progress");
    _rtProgress = engine::RectTransform::Of(root->Find("Progress/Fill/Bar"));
    _rtFill = engine::RectTransform::Of(root->Find("Progress/Fill"));
    auto image = [root](std::string_view path) { return tp::FindComponent<engine::Image>(root, path); };
    _imgBack = image("Back");
    _imgProgressBack = image("Progress/ProgressBack");
    _imgFill = image("Progress/Fill/Bar");
    _rtCharacter = engine::RectTransform::Of(root->Find("Progress/Fill/Character"));
    // Every child of "Character" counts as a runner, so anything else put under it would join the
    // random pick in Show.
    if (auto* character = _rtCharacter.Get())
        for (size_t i = 0; i < character->gameObject()->childCount(); ++i)
            _characters.emplace_back(character->gameObject()->GetChild(i));
    _gbjBtnGoogleLogin = root->Find("BtnGoogleLogin");
    _gbjBtnGameCenterLogin = root->Find("BtnGameCenterLogin");
    _gbjBtnGuestLogin = root->Find("BtnGuestLogin");
    _gbjTabToStart = root->Find("TabToStart");
    if (SceneObject* o = root->Find("Com_Logo_Channel")) _channel = o->GetComponent<UICom_Logo_Channel>();
    if (SceneObject* o = root->Find("Terms")) _terms = o->GetComponent<UICom_Logo_Terms>();
    tp::BindClick(_gbjBtnGoogleLogin.Get(), [this] { OnBtnGoogleLogin(); });
    tp::BindClick(_gbjBtnGameCenterLogin.Get(), [this] { OnBtnGameCenterLogin(); });
    tp::BindClick(_gbjBtnGuestLogin.Get(), [this] { OnBtnGuestLogin(); });
    tp::BindClick(_gbjTabToStart.Get(), [this] { OnBtnTabToStart(); });
}

bool UIPanel_Logo::Show() {
    if (!UIPanel_Base::Show()) return false;

    SceneObject* titles[4] = {_gbjTitle_Kor.Get(), _gbjTitle_Eng.Get(), _gbjTitle_Cha_S.Get(),
                              _gbjTitle_Cha_T.Get()};
    // All the titles go off first, since the language may have changed since the last showing.
    for (auto* title : titles)
        if (title) title->SetActive(false);
    // English stands in for every language without a title of its own.
    SceneObject* title = _gbjTitle_Eng.Get();
    switch (TableManager::pLanguageType()) {
        case ELanguage::Chinese_Traditional:
            title = _gbjTitle_Cha_T.Get();
            break;
        case ELanguage::Chinese_Simplified:
            title = _gbjTitle_Cha_S.Get();
            break;
        case ELanguage::Korean:
            title = _gbjTitle_Kor.Get();
            break;
        default:
            break;
    }
    if (title) title->SetActive(true);

    if (auto* terms = _terms.Get()) terms->gameObject()->SetActive(false);
    if (auto* o = _gbjProgress.Get()) o->SetActive(true);
    if (auto* img = _imgProgressBack.Get()) img->SetColor(engine::Color::white());
    if (auto* img = _imgFill.Get()) img->SetColor(engine::Color::white());
    HideTabToStart();
    // Only the width is reset. It stays 0 until the first SetPercent, which gives at least
    // kMinBarWidth.
    if (auto* rt = _rtProgress.Get()) rt->SetSizeDelta({0, rt->sizeDelta().y});
    for (auto& character : _characters)
        if (character) character->SetActive(false);
    // With no runners there is nothing to pick, and the index below would be out of range.
    if (!_characters.empty()) {
        const auto pick = engine::random::Range(0, static_cast<int32_t>(_characters.size()));
        if (auto* character = _characters[static_cast<size_t>(pick)].Get()) character->SetActive(true);
    }
    HideLoginButtons();
    HideChannel();
    return true;
}

void UIPanel_Logo::Update() {
    auto* back = _imgBack.Get();
    UIManager* manager = UIManager::Instance();
    if (!back || !back->sprite() || !manager) return;
    // Goes back to the sprite's own size each frame, so the factor is worked out from that and not
    // from the size set in the last frame.
    back->SetNativeSize();
    const Vec2 size = back->rectTransform()->sizeDelta();
    if (size.x <= 0 || size.y <= 0) return;
    const Vec2 panel = manager->pPanelSize();
    // The larger factor covers the panel and lets the other side run over. A 720 by 1280 picture
    // on a 720 by 1560 panel gives 1 and 1.21875, so it becomes 877.5 by 1560.
    const float factor = std::max(panel.x / size.x, panel.y / size.y);
    back->rectTransform()->SetSizeDelta({size.x * factor, size.y * factor});
}

void UIPanel_Logo::SetPercent(float percent, const std::string&) {
    auto* fill = _rtFill.Get();
    if (!fill) return;
    const float width = fill->rect().width;
    // The percent is a fraction from 0 to 1, and anything outside is clamped. In a fill 600 wide,
    // 0 gives 50, 0.5 gives 325 and 1 gives 600.
    const float x = kMinBarWidth + (width - kMinBarWidth) * std::clamp(percent, 0.0f, 1.0f);
    if (auto* rt = _rtProgress.Get()) rt->SetSizeDelta({x, rt->sizeDelta().y});
    if (auto* rt = _rtCharacter.Get()) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

// The finishing sound plays on every call, even when the bar is already off.
void UIPanel_Logo::HideLoadingInfo() {
    if (auto* o = _gbjProgress.Get()) o->SetActive(false);
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::LoadingFinish);
}

void UIPanel_Logo::ShowGoogleLogin() {
    if (auto* o = _gbjBtnGoogleLogin.Get()) o->SetActive(true);
}
void UIPanel_Logo::ShowGameCenterLogin() {
    if (auto* o = _gbjBtnGameCenterLogin.Get()) o->SetActive(true);
}
void UIPanel_Logo::ShowGuestLogin() {
    if (auto* o = _gbjBtnGuestLogin.Get()) o->SetActive(true);
}

void UIPanel_Logo::HideLoginButtons() {
    for (auto* o : {_gbjBtnGoogleLogin.Get(), _gbjBtnGameCenterLogin.Get(), _gbjBtnGuestLogin.Get()})
        if (o) o->SetActive(false);
}

void UIPanel_Logo::OnBtnLogin(ELoginType type) {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The buttons go before the callback runs, so a second tap cannot start another login, and a
    // callback that shows them again is not undone.
    HideLoginButtons();
    // Calls a copy, since the callback may replace _onBtnLogin while it runs. Unlike _onTabToStart
    // it stays set, so a later login can use it again.
    if (auto onLogin = _onBtnLogin) onLogin(type);
}

void UIPanel_Logo::ShowTabToStart() {
    if (auto* o = _gbjTabToStart.Get()) o->SetActive(true);
}
void UIPanel_Logo::HideTabToStart() {
    if (auto* o = _gbjTabToStart.Get()) o->SetActive(false);
}

// The prompt is not hidden here. Further taps find no callback and do nothing until a new one is
// set.
void UIPanel_Logo::OnBtnTabToStart() {
    // Used once: cleared before the call, which may set the next one.
    auto onStart = std::exchange(_onTabToStart, nullptr);
    if (onStart) onStart();
}

// If the server list is not there, the callback is dropped and never called, so a caller waiting
// for it would wait on.
void UIPanel_Logo::ShowChannel(std::function<void(int32_t)> onSelect) {
    if (auto* channel = _channel.Get()) channel->Show(std::move(onSelect));
}
void UIPanel_Logo::HideChannel() {
    if (auto* channel = _channel.Get()) channel->Hide();
}
// As with the server list, the callback is lost when there is no terms window to take it.
void UIPanel_Logo::ShowTerms(std::function<void()> onConfirm) {
    if (auto* terms = _terms.Get()) terms->Show(std::move(onConfirm));
}
