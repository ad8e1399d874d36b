/*
 * Shows what a bulk break-down would give and passes the player's yes or no to a handler. The
 * template lays out one row per entry of kRows, Awake ties each row's label to a member and sets
 * its icon, and Init stores the handler, starts the opening animation and fills in the amounts.
 * The relic screen shows the panel first and then calls Init, which writes to the labels Awake has
 * found.
 */
#include "relics/screens/UIPanel_Relic_AskDisassemble.h"

#include <string>
#include <utility>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIPanel_MessageBox.h"

using engine::SceneObject;
using Table_Enums::EItemType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextAsk = 99104513;
constexpr int32_t kTextConfirm = 99104506;

// The rows top to bottom, as Init takes them.
struct Row {
    const char* name;
    EItemType item;
};
// One table drives both the template and Awake. Its order must match the label array in Awake, or
// an amount would stand beside another kind's icon.
constexpr Row kRows[7] = {{"RelicPoint", EItemType::RelicPoint}, {"Magic", EItemType::Relic_shard1},
                          {"Rare", EItemType::Relic_shard2},     {"Unique", EItemType::Relic_shard3},
                          {"Legend", EItemType::Relic_shard4},   {"Set", EItemType::Relic_shard5},
                          {"SetHonor", EItemType::Relic_shard6}};

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.7f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {560, 700})->gameObject();
    tp::Label(box, "Title", {500, 60}, {0, 300}, 28);
    for (size_t i = 0; i < 7; ++i) {
        // Rows run down 60 units apart: the first at 220, the seventh at 220 - 360 = -140, which
        // leaves room above the buttons at -290.
        const float y = 220 - 60.0f * static_cast<float>(i);
        auto* row = tp::Rect(box, kRows[i].name, {400, 56}, {0, y})->gameObject();
        tp::Picture(row, "Icon", {1, 1, 1, 1}, {48, 48}, {-150, 0})->SetRaycastTarget(false);
        tp::Label(row, "Count", {280, 48}, {50, 0}, 28, engine::TextAnchor::MiddleLeft);
    }
    tp::TextButton(box, "BtnConfirm", {-120, -290}, {200, 70});
    tp::TextButton(box, "BtnCancel", {120, -290}, {200, 70});
    root.AddComponent<UIPanel_Relic_AskDisassemble>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Relic_AskDisassemble), Template);

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

}  // namespace

void UIPanel_Relic_AskDisassemble::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Relic_AskDisassemble;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    // Pointers to the members, so the loop can fill them by row index. Without a ResourceManager
    // the icons get no sprite, but the labels are still found.
    engine::Ref<engine::Text>* texts[7] = {
        &_textRelicPoint,        &_textRelicPiece_Magic, &_textRelicPiece_Rare,    &_textRelicPiece_Unique,
        &_textRelicPiece_Legend, &_textRelicPiece_Set,   &_textRelicPiece_SetHonor};
    ResourceManager* res = ResourceManager::Instance();
    for (size_t i = 0; i < 7; ++i) {
        const std::string path = std::string("Container/") + kRows[i].name;
        *texts[i] = tp::FindComponent<engine::Text>(root, path + "/Count");
        if (auto* icon = tp::FindComponent<engine::Image>(root, path + "/Icon"); icon && res)
            icon->SetSprite(res->GetSprite_ItemType(kRows[i].item));
    }
    if (auto* title = tp::FindComponent<engine::Text>(root, "Container/Title"))
        title->SetText(TableManager::GetString(kTextAsk));
    _gbjBtnConfirm = root->Find("Container/BtnConfirm");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    tp::SetButtonText(_gbjBtnConfirm.Get(), TableManager::GetString(kTextConfirm));
    tp::SetButtonText(_gbjBtnCancel.Get(), TableManager::GetString(UIPanel_MessageBox::kStringCancel));
    tp::BindClick(_gbjBtnConfirm.Get(), [this] { OnBtnConfirm(); });
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(true); });
}

void UIPanel_Relic_AskDisassemble::Init(int64_t addRelicPoint, int64_t addRelicPiece_Magic,
                                        int64_t addRelicPiece_Rare, int64_t addRelicPiece_Unique,
                                        int64_t addRelicPiece_Legend, int64_t addRelicPiece_Set,
                                        int64_t addRelicPiece_Set_Honor,
                                        std::function<void(bool)> onConfirm) {
    // Replaces any earlier handler; Hide does not clear it.
    _onConfirm = std::move(onConfirm);
    if (auto* box = _rtContainer.Get()) {
        SceneObject* o = box->gameObject();
        // A scale animation left from an earlier opening would go on writing the scale, so it is
        // stopped before the box is set to zero size and grown to full.
        tween::Kill(o);
        o->SetLocalScale({0, 0, 1});
        tween::Scale(o, 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    const std::pair<engine::Ref<engine::Text>*, int64_t> amounts[7] = {
        {&_textRelicPoint, addRelicPoint},
        {&_textRelicPiece_Magic, addRelicPiece_Magic},
        {&_textRelicPiece_Rare, addRelicPiece_Rare},
        {&_textRelicPiece_Unique, addRelicPiece_Unique},
        {&_textRelicPiece_Legend, addRelicPiece_Legend},
        {&_textRelicPiece_Set, addRelicPiece_Set},
        {&_textRelicPiece_SetHonor, addRelicPiece_Set_Honor}};
    for (const auto& [text, amount] : amounts)
        if (auto* t = text->Get()) t->SetText(BigIntegerUtils::ConvertToUserAssetString(amount));
}

// Can answer more than once, as the panel stays open; the handler has to turn down repeats, which
// UIPanel_Relic does with its request flag.
void UIPanel_Relic_AskDisassemble::OnBtnConfirm() {
    PlayButtonSound();
    // A copy: the answer may fill the panel again, replacing the handler while it runs.
    if (auto answer = _onConfirm) answer(true);
}

// Closes before answering, so the handler runs with the question already dismissed. An empty
// handler is passed over, since calling one would throw.
void UIPanel_Relic_AskDisassemble::OnBtnCancel(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
    if (auto answer = _onConfirm) answer(false);
}

// Closing this way gives no answer. UIPanel_Relic uses it after a finished break-down, when the
// handler has already been told yes.
bool UIPanel_Relic_AskDisassemble::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

bool UIPanel_Relic_AskDisassemble::HideByBackButton() {
    // The back button counts as a no, only without the click sound.
    OnBtnCancel(false);
    return true;
}
