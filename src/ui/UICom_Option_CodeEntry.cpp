/*
 * Supplies the common part of popups with a code field: building the objects, binding them, and
 * showing errors. A derived class calls BuildEntry while its objects are made, BindEntry once they
 * exist, and ShowEntry at each opening. The object names set in BuildEntry are the paths BindEntry
 * looks up, so the two have to change together.
 */
#include "ui/UICom_Option_CodeEntry.h"

#include <utility>

#include "core/SoundManager.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

SceneObject* UICom_Option_CodeEntry::BuildEntry(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Raised so the keyboard leaves the field in sight.
    auto* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {620, 420}, {0, 180})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {260, 160}, {80, 80}), "X");
    auto* field = tp::Picture(box, "InputField", {1, 1, 1, 1}, {480, 80}, {0, 50});
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    input->SetTextComponent(tp::Label(field->gameObject(), "Text", {460, 70}, {}, 30));
    input->SetPlaceholder(tp::Label(field->gameObject(), "Placeholder", {460, 70}, {}, 30)->gameObject());
    tp::Label(box, "TextError", {560, 50}, {0, -30}, 24)->SetColor({1, 0.3f, 0.3f, 1});
    return box;
}

// The callback takes no text; whoever passes it reads the field itself. Without a field it is
// dropped.
void UICom_Option_CodeEntry::BindEntry(std::function<void()> onTyped) {
    SceneObject* root = gameObject();
    if (SceneObject* o = root->Find("Box/InputField")) _inputField = o->GetComponent<engine::InputField>();
    _rtTextError = engine::RectTransform::Of(root->Find("Box/TextError"));
    _textError = tp::FindComponent<engine::Text>(root, "Box/TextError");
    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([typed = std::move(onTyped)](const std::string&) { typed(); });
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

void UICom_Option_CodeEntry::ShowEntry() {
    gameObject()->SetActive(true);
    // A popup closed while its error line was still growing would otherwise reopen with the line
    // at a partial scale.
    if (auto* rt = _rtTextError.Get()) {
        tween::Kill(rt->gameObject());
        rt->gameObject()->SetLocalScale({1, 1, 1});
    }
    if (auto* text = _textError.Get()) text->SetText("");
    if (auto* input = _inputField.Get()) {
        // Clearing this way does not run the typed callback, so a derived class has to reset its
        // own copy of the text.
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
}

void UICom_Option_CodeEntry::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}

void UICom_Option_CodeEntry::ShowErrorMsg(const std::string& msg) {
    if (auto* rt = _rtTextError.Get()) {
        SceneObject* line = rt->gameObject();
        // Ends the pop of a previous message, so that two tweens never work on the same scale.
        // Each message then starts at half size and overshoots slightly before it settles at 1.
        tween::Kill(line);
        line->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(line, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* text = _textError.Get()) text->SetText(msg);
}
