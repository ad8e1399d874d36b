#include "shop/UIPanel_Shop.h"

#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skins/screens/SkinScreenParts.h"
#include "skins/screens/UICom_Shop_Skin.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;

namespace {

// The anvil stays drawn over every screen; the shop covers the whole screen and hides it,
// as it fades the main screen, so it takes no taps meant for the shop.
void ShowAnvil(bool show) {
    UIManager* ui = UIManager::Instance();
    UIPanel_Base* anvil = ui ? ui->FindPanel(EUIPanelType::WeaponGenerator) : nullptr;
    if (auto* group = anvil ? anvil->pCanvasGroup() : nullptr) {
        group->SetAlpha(show ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(show);
    }
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Back", {0.05f, 0.05f, 0.07f, 1}, {0, 0})->rectTransform());
    tp::TextButton(&root, "BtnSkin", {-250, 600}, {200, 60});
    tp::AddButton(tp::Picture(&root, "BtnClose", {"Atlas/UI", "Btn_Close"}, {64, 64}, {310, 600}));
    engine::resources::Instantiate(UICom_Shop_Skin::kTemplatePath, &root)->SetName("Skin");
    root.AddComponent<UIPanel_Shop>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Shop), Template);

}  // namespace

UIPanel_Shop* UIPanel_Shop::Shown() {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<UIPanel_Shop*>(ui->FindPanel(EUIPanelType::Shop)) : nullptr;
    return panel && panel->IsShow() ? panel : nullptr;
}

void UIPanel_Shop::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Shop;
    _isFade = false;
    SceneObject* root = gameObject();
    _skinTab = tp::FindComponent<UICom_Shop_Skin>(root, "Skin");
    _gbjBtnSkin = root->Find("BtnSkin");
    _gbjBtnClose = root->Find("BtnClose");
    tp::SetButtonText(_gbjBtnSkin.Get(), TableManager::GetString(kTextSkin));
    tp::BindClick(_gbjBtnSkin.Get(), [this] {
        skin_screens::PlayButtonSound();
        ShowTab(ETab::Skin);
    });
    tp::BindClick(_gbjBtnClose.Get(), [this] { OnBtnClose(); });
    // Hidden until the window shows it, so showing it runs its shown handling.
    if (auto* tab = _skinTab.Get()) tab->gameObject()->SetActive(false);
}

bool UIPanel_Shop::Show() {
    if (!UIPanel_Base::Show()) return false;
    ShowTab(ETab::Skin);
    if (UIManager* ui = UIManager::Instance()) ui->SetCanvasGroupAlpha(EUIPanelType::Main, 0);
    ShowAnvil(false);
    return true;
}

bool UIPanel_Shop::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    if (auto* tab = _skinTab.Get()) tab->gameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->SetCanvasGroupAlpha(EUIPanelType::Main, 1);
    ShowAnvil(true);
    return true;
}

void UIPanel_Shop::ShowTab(ETab tab) {
    auto* page = _skinTab.Get();
    if (!page) return;
    SceneObject* o = page->gameObject();
    // Showing the page again runs its shown handling again.
    if (tab == ETab::Skin && o->activeSelf()) o->SetActive(false);
    o->SetActive(true);
}

void UIPanel_Shop::OnBtnClose() {
    skin_screens::PlayButtonSound();
    Hide(false);
}
