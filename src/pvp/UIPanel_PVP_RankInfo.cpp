/*
 * Shows the ranking of the player's normal league group as a scrolling list of rows. The panel's
 * Init is the entry point: it hides the old rows, sets the title and gives a row to the records in
 * GameData, whose position in the list serves as the rank. Row objects are kept in _items and
 * reused, so a row's Init has to overwrite whatever the previous record left. Both Awake methods
 * find their parts by the child names set in the templates.
 */
#include "pvp/UIPanel_PVP_RankInfo.h"

#include <string>

#include "core/ResourceManager.h"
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

// Indexed by the zero-based rank, so the order matters. The strings are passed on as sprite names
// and must keep this exact spelling.
constexpr const char* kMedals[3] = {"Gold_Medal", "Silver_Medal", "Bronz_Medal"};

void Row(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, 84});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    // Shares its centre with the Rank label below; a row shows either the medal or the number.
    tp::Picture(&root, "RankIcon", {1, 1, 1, 1}, {56, 56}, {-272, 0})->SetRaycastTarget(false);
    tp::Label(&root, "Rank", {70, 40}, {-272, 0}, 26);
    tp::Label(&root, "NickName", {250, 34}, {-90, 18}, 22);
    tp::Label(&root, "Guild", {250, 30}, {-90, -20}, 18);
    tp::Label(&root, "Rating", {110, 34}, {110, 0}, 22);
    tp::Label(&root, "Record", {170, 60}, {220, 0}, 18);
    root.AddComponent<UICom_PVP_RankInfo_Item>();
}

void Panel(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {720, 1280})->rectTransform());
    tp::Picture(&root, "Back", {0.12f, 0.13f, 0.19f, 1}, {660, 1100});
    tp::Label(&root, "TextTitle", {560, 50}, {0, 500}, 30);
    auto* content = tp::ScrollList(&root, "List", "Items", {0.1f, 0.1f, 0.14f, 1}, {640, 880}, {0, 0});
    // One row is placed in the list from the start, and the panel's Awake collects it into _items.
    engine::resources::Instantiate(UICom_PVP_RankInfo_Item::kTemplatePath, content->gameObject());
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {0, -490}, {200, 70}), captions::kOk);
    root.AddComponent<UIPanel_PVP_RankInfo>();
}

const bool kRegistered =
    (engine::resources::RegisterTemplate(UICom_PVP_RankInfo_Item::kTemplatePath, Row),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_RankInfo), Panel),
     true);

}  // namespace

void UICom_PVP_RankInfo_Item::Awake() {
    SceneObject* root = gameObject();
    _gbjRankIcon = root->Find("RankIcon");
    _imgRankIcon = tp::FindComponent<engine::Image>(root, "RankIcon");
    _textRank = tp::FindComponent<engine::Text>(root, "Rank");
    _textGuild = tp::FindComponent<engine::Text>(root, "Guild");
    _textNickName = tp::FindComponent<engine::Text>(root, "NickName");
    _textRating = tp::FindComponent<engine::Text>(root, "Rating");
    _textRecord = tp::FindComponent<engine::Text>(root, "Record");
}

// Looked up on each call rather than cached, so it does not depend on Awake having run.
engine::RectTransform* UICom_PVP_RankInfo_Item::pRT() const {
    return engine::RectTransform::Of(gameObject());
}

// The rank counts from zero: 0 shows Gold_Medal, 2 shows Bronz_Medal, and 3 hides the icon and
// prints 4.
void UICom_PVP_RankInfo_Item::Init(int32_t rank, const PVPData::RankRecord& record) {
    const bool medal = rank >= 0 && rank < 3;
    if (auto* o = _gbjRankIcon.Get()) o->SetActive(medal);
    if (medal) {
        if (auto* img = _imgRankIcon.Get())
            if (auto* resources = ResourceManager::Instance())
                img->SetSprite(resources->GetSprite_UI_PVP(kMedals[rank]));
        // Clears the number a reused row may still show from an earlier record.
        SetText(_textRank, "");
    } else {
        // Widened to 64 bits before adding 1, so even the largest int32 rank cannot overflow.
        SetText(_textRank, std::to_string(int64_t{rank} + 1));
    }
    SetText(_textNickName, record._name);
    SetText(_textGuild, record._guildname);
    SetText(_textRating, std::to_string(record._rating));
    // The first argument is the number of games, also summed in 64 bits: 7 wins and 3 losses pass
    // 10, 7 and the win rate.
    SetText(_textRecord, TableManager::GetString(kTextRecord, int64_t{record._win} + record._lose,
                                                 record._win, PVPData::WinRate(record._win, record._lose)));
}

void UIPanel_PVP_RankInfo::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_RankInfo;
    _isFade = false;
    SceneObject* root = gameObject();
    _textTitle = tp::FindComponent<engine::Text>(root, "TextTitle");
    _itemContainer = root->Find("List/Items");
    league_ui::TakeTemplateRows(_itemContainer.Get(), _items);
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

void UIPanel_PVP_RankInfo::Init(EPVPType pvpType) {
    // Done before the type check, so a call for another league type leaves an empty list instead
    // of the previous ranking.
    league_ui::HideRows(_items);
    if (pvpType != EPVPType::NormalLeague) return;
    const PVPData::NorInfo& nor = GameData::Instance().pPVPData().pNorInfo();
    // Tier and group count from zero: tier 2 in group 0 uses the text kTextTitle + 2 with the
    // number 1. A tier outside 0 to 3 would select an unrelated text, so the title is left as it
    // is.
    if (nor.pTier() >= 0 && nor.pTier() <= 3)
        SetText(_textTitle, TableManager::GetString(kTextTitle + nor.pTier(), nor.pGroup() + 1));
    // Without records the title is already updated but the list stays empty.
    if (!nor.pRankRecords()) return;
    const auto& records = *nor.pRankRecords();
    // The records are taken in their stored order without sorting. If no row can be had for one,
    // it is skipped and the later ones keep their ranks.
    for (size_t i = 0; i < records.size(); ++i)
        if (auto* row = league_ui::ShowRow(_items, _itemContainer.Get(), i))
            row->Init(static_cast<int32_t>(i), records[i]);
}

void UIPanel_PVP_RankInfo::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Closes without the button sound that OnBtnCancel can play.
bool UIPanel_PVP_RankInfo::HideByBackButton() {
    Hide(false);
    return true;
}
