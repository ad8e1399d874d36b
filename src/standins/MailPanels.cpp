#include "standins/MailPanels.h"

#include <string>

#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skins/SkinRecords.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

constexpr engine::Color kBox{0.15f, 0.15f, 0.2f, 1};

void PickerTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBox, {640, 900})->gameObject();
    tp::ScrollList(box, "List", "Keys", kBox, {600, 720}, {0, 60});
    tp::TextButton(box, "BtnClose", {0, -380}, {220, 80});
    root.AddComponent<UIPanel_Weapon_Select>();
}

void RevealTemplate(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    tp::TextButton(&root, "BtnClose", {0, -380}, {220, 80});
    root.AddComponent<UIPanel_Post_Taken_GetEgoEffect>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Weapon_Select),
                                        PickerTemplate) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Post_Taken_GetEgoEffect),
                                        RevealTemplate);

int gSkinShows = 0;
size_t gSkinSize = 0;

}  // namespace

void UIPanel_Weapon_Select::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon_Select;
    _isFade = false;
    tp::SetButtonText(gameObject()->Find("Container/BtnClose"), "X");
    tp::BindClick(gameObject()->Find("Container/BtnClose"), [this] { Answer(0); });
}

void UIPanel_Weapon_Select::Init(const std::vector<int32_t>& keys, std::function<void(int32_t)> onSelect) {
    _keys = keys;
    _onSelect = std::move(onSelect);
    for (auto& b : _buttons)
        if (b) b->SetActive(false);
    SceneObject* list = gameObject()->Find("Container/List/Keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == _buttons.size()) _buttons.emplace_back(tp::TextButton(list, "Key", {0, 0}, {560, 80}));
        SceneObject* b = _buttons[i].Get();
        b->SetName("Key_" + std::to_string(keys[i]));
        b->SetActive(true);
        tp::SetButtonText(b, std::to_string(keys[i]));
        tp::PlaceRow(b, {0, -50 - 90 * static_cast<float>(i)});
        const int32_t key = keys[i];
        tp::BindClick(b, [this, key] { Answer(key); });
    }
}

void UIPanel_Weapon_Select::Answer(int32_t key) {
    auto answer = std::move(_onSelect);
    _onSelect = nullptr;
    if (answer) answer(key);
}

bool UIPanel_Weapon_Select::HideByBackButton() {
    Answer(0);
    Hide(false);
    return true;
}

void UIPanel_Post_Taken_GetEgoEffect::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Post_Taken_GetEgoEffect;
    _isFade = false;
    tp::BindClick(gameObject()->Find("BtnClose"), [this] { HideByBackButton(); });
}

void UIPanel_Post_Taken_GetEgoEffect::Init(const std::vector<MailData::MailItem>&,
                                           const std::vector<std::shared_ptr<WeaponInfo>>& egos) {
    _cards = egos.size();
}

bool UIPanel_Post_Taken_GetEgoEffect::HideByBackButton() {
    Hide(false);
    auto onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose();
    return true;
}

namespace MailStandIn {

void ShowSkinPresentation(const std::vector<SkinData>& records, std::function<void()> onClose) {
    ++gSkinShows;
    gSkinSize = records.size();
    if (onClose) onClose();
}
int SkinPresentationCount() {
    return gSkinShows;
}
size_t SkinPresentationSize() {
    return gSkinSize;
}

}  // namespace MailStandIn
