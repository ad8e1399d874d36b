/*
 * Shows an item's name and description in its own box when both texts exist, and passes a single
 * text to the common message box instead. The InIt that takes an item record gathers the two texts
 * and picks the way; the one that takes a string closes this panel and opens the message box.
 * Since InIt may hide the panel, a Show after it would bring the box back.
 */
#include "ui/UIPanel_ItemInformBox.h"

#include <limits>

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_119_item.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIContainer.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using Table_Enums::EItemType;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextOk = 99101407;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.5f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {600, 420})->gameObject();
    // The base's Hide(false) finds this container and lets it animate the box out; Hide(true)
    // skips it.
    box->AddComponent<UIContainer>();
    tp::Label(box, "Name", {560, 60}, {0, 150}, 34);
    tp::Label(box, "Desc", {560, 180}, {0, 20}, 28, engine::TextAnchor::UpperCenter);
    auto* close = tp::TextButton(box, "BtnClose", {0, -150}, {220, 84});
    close->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    root.AddComponent<UIPanel_ItemInformBox>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::ItemInformBox), Template);

// The kinds whose count is the key of the thing they stand for.
bool CountIsKey(EItemType t) {
    return t == EItemType::Weapon_Ego || t == EItemType::Ability_Item || t == EItemType::Skin_Item;
}

}  // namespace

void UIPanel_ItemInformBox::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::ItemInformBox;
    _isFade = false;
    SceneObject* root = gameObject();
    _textName = tp::FindComponent<engine::Text>(root, "Container/Name");
    _textDesc = tp::FindComponent<engine::Text>(root, "Container/Desc");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
}

void UIPanel_ItemInformBox::InIt(const InGameUtil::ItemInformStr& _info, bool /*ShowCount*/) {
    // A ready description wins over the item type, which is then not read.
    if (!_info.desc.empty()) {
        InIt(_info.desc);
        return;
    }
    // With neither a text nor a kind there is nothing to tell, so the box goes away.
    if (_info.itemType == EItemType::None) {
        Hide(true);
        return;
    }
    const int32_t kind = static_cast<int32_t>(_info.itemType);
    const auto* row = _119_item::GetItem(kItemKeyBase + kind);
    std::string desc = row ? TableManager::GetString(row->_ex) : std::string();
    std::string name;
    if (CountIsKey(_info.itemType)) {
        // The count can be wider than the key: 3000000000 does not fit a signed 32-bit value and
        // would turn into another key, so 0 is passed.
        const bool fits = _info.count >= std::numeric_limits<int32_t>::min() &&
                          _info.count <= std::numeric_limits<int32_t>::max();
        name = TableManager::GetItemTypeTitle(_info.itemType, fits ? static_cast<int32_t>(_info.count) : 0);
        // With the description cleared, a title that was found goes to the message box below.
        desc.clear();
    } else if (row) {
        name = TableManager::GetString(row->_name);
    }

    // For the other kinds, a missing table row leaves both texts empty and takes the last branch,
    // as two full texts do; the labels are then blank.
    if (name.empty() && !desc.empty()) {
        InIt(desc);
    } else if (!name.empty() && desc.empty()) {
        InIt(name);
    } else {
        if (auto* t = _textName.Get()) t->SetText(name);
        if (auto* t = _textDesc.Get()) t->SetText(desc);
    }
}

void UIPanel_ItemInformBox::InIt(const std::string& desc) {
    // Immediate, with no container animation, so this box is closed before the message box opens.
    Hide(true);
    if (UIManager* manager = UIManager::Instance())
        manager->ShowMessageBox(desc, EMessageBoxType::OK, {}, std::nullopt, std::nullopt,
                                engine::TextAnchor::MiddleCenter, 1.0f,
                                UIPanel_MessageBox::MessageBoxPosition::Middle);
}

void UIPanel_ItemInformBox::OnBtnClose(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Silent, unlike the close button, and true so that the key goes no further.
bool UIPanel_ItemInformBox::HideByBackButton() {
    Hide(false);
    return true;
}
