/*
 * Builds the battle record panel and its row in code, then fills them from GameData. Both
 * templates are registered during static initialisation, and each builder ends by adding the
 * component whose Awake looks the children up by name, so the names in Row and Panel must match
 * those in Awake. Init needs the references Awake collects and can be called again: it hides the
 * rows, shows one per record and switches the empty marker.
 */
#include "pvp/UIPanel_PVP_RecordInfo.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using league_ui::WholeSeconds;

namespace {

// The columns sit side by side on a row 620 wide with its centre at 0: Result covers -300 to -190,
// Rating -185 to -25 and Enemy -20 to 300. Widening one means moving its neighbour.
void Row(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, 70});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Label(&root, "Result", {110, 40}, {-245, 0}, 24);
    tp::Label(&root, "Rating", {160, 40}, {-105, 0}, 22);
    tp::Label(&root, "Enemy", {320, 40}, {140, 0}, 22);
    root.AddComponent<UICom_PVP_RecordInfo_Item>();
}

void Panel(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {720, 1280})->rectTransform());
    tp::Picture(&root, "Back", {0.12f, 0.13f, 0.19f, 1}, {660, 1100});
    auto* content = tp::ScrollList(&root, "List", "Items", {0.1f, 0.1f, 0.14f, 1}, {640, 880}, {0, 20});
    // This instance is the row that TakeTemplateRows puts into _items when the panel awakes.
    engine::resources::Instantiate(UICom_PVP_RecordInfo_Item::kTemplatePath, content->gameObject());
    tp::Label(&root, "Empty", {500, 50}, {0, 20}, 26)->SetText("-");
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {0, -490}, {200, 70}), captions::kOk);
    root.AddComponent<UIPanel_PVP_RecordInfo>();
}

// The comma operator runs both registrations and yields true for the constant. Panel instantiates
// the row by its path, so the row must be registered before a panel is built.
const bool kRegistered =
    (engine::resources::RegisterTemplate(UICom_PVP_RecordInfo_Item::kTemplatePath, Row),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_RecordInfo), Panel),
     true);

}  // namespace

void UICom_PVP_RecordInfo_Item::Awake() {
    SceneObject* root = gameObject();
    _textResult = tp::FindComponent<engine::Text>(root, "Result");
    _textRating = tp::FindComponent<engine::Text>(root, "Rating");
    _textEnemy = tp::FindComponent<engine::Text>(root, "Enemy");
}

engine::RectTransform* UICom_PVP_RecordInfo_Item::pRT() const {
    return engine::RectTransform::Of(gameObject());
}

void UICom_PVP_RecordInfo_Item::Init(const PVPData::BattleRecord& record) {
    // A rating of 1200 after a gain of 15 reads "1200(+15)".
    SetText(_textResult, TableManager::GetString(record._isWin ? kTextWin : kTextLose));
    // A loss reads "(+-15)": the row's format is kept as players know it.
    SetText(_textRating, std::to_string(record._rating) + "(+" + std::to_string(record._ratingAdd) + ")");
    SetText(_textEnemy, "vs " + record._enemyName + "(" +
                            BigIntegerUtils::ConvertToUserAssetString(record._enemySoul) + ")");
}

void UIPanel_PVP_RecordInfo::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_RecordInfo;
    _isFade = false;
    SceneObject* root = gameObject();
    _itemContainer = root->Find("List/Items");
    _gbjEmpty = root->Find("Empty");
    league_ui::TakeTemplateRows(_itemContainer.Get(), _items);
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

void UIPanel_PVP_RecordInfo::Init(EPVPType pvpType) {
    // Hiding first clears what an earlier call left: after five records and now three, rows 3 and
    // 4 stay hidden.
    league_ui::HideRows(_items);
    // Static, so the reference below never outlives the empty list it may be bound to.
    static const std::vector<PVPData::BattleRecord> kNone;
    const auto& records = pvpType == EPVPType::NormalLeague
                              ? GameData::Instance().pPVPData().pNorInfo().pBattleRecords()
                              : kNone;
    for (size_t i = 0; i < records.size(); ++i)
        if (auto* row = league_ui::ShowRow(_items, _itemContainer.Get(), i)) row->Init(records[i]);
    if (auto* o = _gbjEmpty.Get()) o->SetActive(records.empty());
}

void UIPanel_PVP_RecordInfo::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Closes without the click sound that OnBtnCancel can play.
bool UIPanel_PVP_RecordInfo::HideByBackButton() {
    Hide(false);
    return true;
}
