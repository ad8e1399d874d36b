/*
 * Shows one button per language and, once the player confirms, restarts at the title in the chosen
 * one. A single table drives both the building of the buttons and their click bindings. Show
 * decides which of them are visible, and a press leads through OnBtn to a confirm box whose answer
 * either closes the list or starts the restart.
 */
#include "ui/UICom_Option_Language.h"

#include <string>
#include <utility>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Option.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace {

// The name is used twice: Build gives it to the button object, and Awake finds the button by it
// under "Box/".
struct LanguageButton {
    const char* name;
    const char* caption;
    ELanguage language;
};

// The order here is the order on screen, filled row by row from the left.
constexpr LanguageButton kButtons[] = {
    {"BtnKor", "한국어", ELanguage::Korean},
    {"BtnEng", "English", ELanguage::English},
    {"BtnJap", "日本語", ELanguage::Japanese},
    {"BtnGerman", "Deutsch", ELanguage::German},
    {"BtnCha_s", "简体中文", ELanguage::Chinese_Simplified},
    {"BtnCha_t", "繁體中文", ELanguage::Chinese_Traditional},
    {"BtnVietn", "Tiếng Việt", ELanguage::Vietnamese},
    {"BtnThai", "ไทย", ELanguage::Thai},
    {"BtnRussian", "Русский", ELanguage::Russian},
    {"BtnItalian", "Italiano", ELanguage::Italian},
    {"BtnFrench", "Français", ELanguage::French},
    {"BtnSpanish", "Español", ELanguage::Spanish},
    {"BtnPortuguese", "Português", ELanguage::Portuguese},
};

}  // namespace

void UICom_Option_Language::Build(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {620, 760})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {260, 330}, {80, 80}), "X");
    int32_t i = 0;
    for (const LanguageButton& b : kButtons) {
        // Two columns, with rows 90 apart. Entry 0 lands at (-145, 240), entry 5 at (145, 60) and
        // the last, entry 12, alone on the left at (-145, -300). The division i / 2 must stay an
        // integer one, so that both buttons of a pair get the same height.
        const Vec2 pos{i % 2 == 0 ? -145.0f : 145.0f, 240.0f - static_cast<float>(i / 2) * 90.0f};
        tp::SetButtonText(tp::TextButton(box, b.name, pos, {260, 76}), b.caption);
        ++i;
    }
    root.AddComponent<UICom_Option_Language>();
}

void UICom_Option_Language::Awake() {
    SceneObject* root = gameObject();
    // Only buttons whose visibility Show sets are kept; the others stay as they were built.
    _gbjBtnThai = root->Find("Box/BtnThai");
    _gbjBtnGerman = root->Find("Box/BtnGerman");
    _gbjBtnRussian = root->Find("Box/BtnRussian");
    _gbjBtnItalian = root->Find("Box/BtnItalian");
    _gbjBtnFrench = root->Find("Box/BtnFrench");
    _gbjBtnSpanish = root->Find("Box/BtnSpanish");
    _gbjBtnPortuguese = root->Find("Box/BtnPortuguese");
    for (const LanguageButton& b : kButtons) {
        const ELanguage language = b.language;
        tp::BindClick(root->Find(std::string("Box/") + b.name), [this, language] { OnBtn(language); });
    }
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

void UICom_Option_Language::Show() {
    gameObject()->SetActive(true);
    if (auto* o = _gbjBtnThai.Get()) o->SetActive(true);
    // Read again at each opening, so a changed global value takes effect the next time the list is
    // shown. Positions are fixed in Build, so a hidden button leaves its place empty.
    const std::pair<SceneObject*, int32_t> switched[] = {
        {_gbjBtnGerman.Get(), kGlobalGerman},   {_gbjBtnRussian.Get(), kGlobalRussian},
        {_gbjBtnItalian.Get(), kGlobalItalian}, {_gbjBtnFrench.Get(), kGlobalFrench},
        {_gbjBtnSpanish.Get(), kGlobalSpanish}, {_gbjBtnPortuguese.Get(), kGlobalPortuguese}};
    for (auto [button, id] : switched)
        if (button) button->SetActive(DBGlobalValues::IsOn(id));
}

void UICom_Option_Language::Hide() {
    gameObject()->SetActive(false);
}

void UICom_Option_Language::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide();
}

void UICom_Option_Language::OnBtn(ELanguage languageType) {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Choosing the language already in use just closes the list, with no question and no restart.
    if (languageType == TableManager::pLanguageType()) {
        Hide();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        engine::log::Warning("UICom_Option_Language: no screen to ask on");
        return;
    }
    // The message box may be answered after this popup is gone, so the callback reaches it through
    // a tested Ref.
    engine::Ref<UICom_Option_Language> self(this);
    ui->ShowMessageBox(
        TableManager::GetString(kTextAskChange), EMessageBoxType::ConfirmCancel,
        [self, languageType](bool confirmed) {
            if (!confirmed) {
                if (self) self->Hide();
                return;
            }
            // Saving is handed over as a step of the restart rather than done here. It captures
            // only the language, so it does not depend on this popup still existing.
            UIPanel_Option::RestartAtTitle([languageType] { TableManager::Save_Language(languageType); });
        });
}
