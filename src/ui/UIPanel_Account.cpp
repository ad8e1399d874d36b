/*
 * Builds the account screen in code and keeps it filled. Template is registered under the Account
 * path during static initialisation and lays the objects out by name; Awake later finds them by
 * the same names, so a rename has to be made on both sides. Show paints the whole screen, after
 * which Update rewrites the play time and, when the best stage moves, the stage, tier and ranking.
 * Claiming a reward and changing the name go through WebClient; each has a flag that admits one
 * request at a time and a callback that reaches the panel through a Ref.
 */
#include "ui/UIPanel_Account.h"

#include <string>
#include <string_view>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Time.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/mine/MineData.h"
#include "net/WebClient.h"
#include "pvp/PVPData.h"
#include "stage/UICom_Popup_StageRankingReward_Result.h"
#include "stage/UICom_StageRanking.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_113_account_lever.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_NameInput.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace {

constexpr int32_t kTextNextLevel = 99101413;
constexpr int32_t kTextCreated = 99101414;
constexpr int32_t kTextRebirths = 99101415;
constexpr int32_t kTextRewardTitle = 99101416;
constexpr int32_t kTextNameChanged = 99102189;
constexpr int32_t kTextTitle = 99102902;
// Shared by the rename and the claim button, so another id here changes both captions.
constexpr int32_t kTextOk = 99101407;
// Weapon sprites are forced into a square of this side, while the obsidian and gem icons take
// their sprite's own size.
constexpr float kWeaponIconSide = 30;

// The values index _btnRewards, which Awake fills in this same order.
enum RewardState : size_t { kClaim = 0, kNotYet = 1, kAllClaimed = 2 };

// ---- template

using template_parts::AtTop;

// A line of the account block, read from its left edge.
engine::Text* Line(SceneObject* parent, const std::string& name, float y, int32_t size = 24) {
    auto* text = tp::Label(parent, name, {400, 36}, {}, size, engine::TextAnchor::MiddleLeft);
    auto* rt = text->rectTransform();
    // With the pivot on the left edge, the x of -140 is where the text starts, however wide the
    // box is.
    rt->SetPivot({0, 0.5f});
    AtTop(text, {-140, y});
    return text;
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Container", {0.12f, 0.13f, 0.18f, 1}, {680, 1220})->gameObject();
    tp::Label(box, "Title", {400, 60}, {0, 570}, 32)
        ->gameObject()
        ->AddComponent<UICom_TextSupporter>(kTextTitle);
    tp::AddButton(tp::Picture(box, "BtnClose", {"Atlas/UI", "Btn_Close"}, {80, 80}, {290, 570}));

    auto* content = tp::ScrollList(box, "Viewport", "Content", {0.1f, 0.1f, 0.14f, 1}, {640, 1080}, {0, -40});
    // The content is 2800 high inside a view of 1080, which leaves 1720 to scroll.
    content->SetSizeDelta({640, 2800});

    SceneObject* c = content->gameObject();
    AtTop(tp::Picture(c, "Tier", {1, 1, 1, 1}, {96, 96}), {-240, -90});
    Line(c, "UserName", -40, 30);
    Line(c, "UserLevel", -80);
    Line(c, "NextState", -116);
    Line(c, "CreateDate", -152);
    Line(c, "PlayTime", -188);
    Line(c, "BestStage", -224);
    Line(c, "RebirthCount", -260);
    Line(c, "SoulTotal", -296);
    Line(c, "MineBestDamage", -332);
    SceneObject* rename = AtTop(tp::TextButton(c, "BtnChangeName", {}, {160, 64}), {230, -40});
    rename->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);

    // The reward line: its icon and name are placed after the title's text when drawn.
    auto* title = tp::Label(c, "RewardTitle", {300, 40}, {}, 26, engine::TextAnchor::MiddleLeft);
    // Update_Reward takes the title's x as the start of its text and adds the preferred width to
    // find the end, which holds only with a left pivot.
    title->rectTransform()->SetPivot({0, 0.5f});
    AtTop(title, {-300, -420});
    AtTop(tp::Picture(c, "RewardIcon", {1, 1, 1, 1}, {30, 30}), {-100, -420});
    auto* name = tp::Label(c, "RewardName", {240, 40}, {}, 24, engine::TextAnchor::MiddleLeft);
    name->rectTransform()->SetPivot({0, 0.5f});
    AtTop(name, {-60, -420});
    SceneObject* claim = AtTop(tp::TextButton(c, "BtnReward", {}, {160, 64}), {230, -420});
    claim->Find("Text")->AddComponent<UICom_TextSupporter>(kTextOk);
    // This picture and the next share the claim button's place and take no click; Update_Reward
    // leaves one of the three active.
    AtTop(tp::Picture(c, "BtnReward_NotYet", {0.4f, 0.4f, 0.4f, 1}, {160, 64}), {230, -420});
    AtTop(tp::Picture(c, "BtnReward_AllClaimed", {0.25f, 0.35f, 0.25f, 1}, {160, 64}), {230, -420});

    if (SceneObject* ranking = engine::resources::Instantiate(UICom_StageRanking::kTemplatePath, c)) {
        auto* rt = engine::RectTransform::Ensure(ranking);
        // Anchor and pivot both sit at the top centre, so the ranking hangs down from -480, below
        // the reward line, whatever its height.
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, -480});
    }
    // Over everything and outside the scrolled list, so the list never clips it.
    engine::resources::Instantiate(UICom_Popup_StageRankingReward_Result::kTemplatePath, &root);
    // Added last, when the children that Awake looks up by name are in place.
    root.AddComponent<UIPanel_Account>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Account), Template);

// The creation date as the device writes a short date.
std::string ShortDate(const engine::time::DateTime& when) {
    // Languages not listed below keep this day-first pattern. The fifth of March starts 05/03
    // here, 03/05 in English and 05.03 in German, and ends in 03-05 in Korean.
    std::string_view pattern = "dd/MM/yyyy";
    switch (engine::Device::Language()) {
        case engine::SystemLanguage::Korean:
        case engine::SystemLanguage::Japanese:
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional:
            pattern = "yyyy-MM-dd";
            break;
        case engine::SystemLanguage::English:
        // An unknown language reads as English, not as the default above.
        case engine::SystemLanguage::Unknown:
            pattern = "MM/dd/yyyy";
            break;
        case engine::SystemLanguage::German:
        case engine::SystemLanguage::Russian:
        case engine::SystemLanguage::Polish:
        case engine::SystemLanguage::Turkish:
            pattern = "dd.MM.yyyy";
            break;
        default:
            break;
    }
    // A failed format gives an empty date, not an error.
    auto text = engine::time::Format(when, pattern);
    return text ? *text : std::string();
}

std::string PlayTimeText(double playTime) {
    // The fraction is dropped first, so 59.2 and 59.9 give the same text and RefreshEveryFrame has
    // nothing to write between them.
    return TimeUtils::GetRemainTimeString(engine::num::TruncToInt64(playTime), std::string_view());
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    // A text that was not found, or is gone by now, is skipped, so one absent line does not stop
    // the others from being filled.
    if (auto* t = ref.Get()) t->SetText(text);
}

}  // namespace

void UIPanel_Account::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Account;
    _isFade = false;
    // Show, Update and the refresh methods use this pointer without a check, so Awake has to run
    // before them.
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    const std::string content = "Container/Viewport/Content/";
    auto text = [&](std::string_view name) {
        return tp::FindComponent<engine::Text>(root, content + std::string(name));
    };
    // The index is the tier itself: StageTier_0 to StageTier_5, matching the range test in
    // RefreshEveryFrame.
    for (int32_t tier = 0; tier < kTierCount; ++tier)
        _spriteTiers[static_cast<size_t>(tier)] =
            tp::LoadSprite({"Atlas/Account", "StageTier_" + std::to_string(tier)});
    _imgTier = tp::FindComponent<engine::Image>(root, content + "Tier");
    _textUserName = text("UserName");
    _textUserLevel = text("UserLevel");
    _textNextState = text("NextState");
    _textCreateDate = text("CreateDate");
    _textPlayTime = text("PlayTime");
    _textBestStage = text("BestStage");
    _textRebirthCount = text("RebirthCount");
    _textSoulTotal = text("SoulTotal");
    _textMineBestDamage = text("MineBestDamage");
    _sprObsidian = tp::LoadSprite({"Atlas/UI", "Goods_Obsidian"});
    _sprGem = tp::LoadSprite({"Atlas/UI", "Goods_Gem"});
    _textRewardTitle = text("RewardTitle");
    _textRewardName = text("RewardName");
    _imgRewardIcon = tp::FindComponent<engine::Image>(root, content + "RewardIcon");
    _btnRewards = {engine::Ref<SceneObject>(root->Find(content + "BtnReward")),
                   engine::Ref<SceneObject>(root->Find(content + "BtnReward_NotYet")),
                   engine::Ref<SceneObject>(root->Find(content + "BtnReward_AllClaimed"))};
    _rtContent = engine::RectTransform::Of(root->Find("Container/Viewport/Content"));
    // This name and the popup's below are not set in Template, which only instantiates their
    // templates by path. The popup is looked up from the root because it hangs outside the
    // scrolled content.
    _stageRanking = tp::FindComponent<UICom_StageRanking>(root, content + "Com_StageRanking");
    if (auto* ranking = _stageRanking.Get())
        ranking->SetRewardResult(tp::FindComponent<UICom_Popup_StageRankingReward_Result>(
            root, "Com_Popup_StageRankingReward_Result"));

    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnCancel(true); });
    tp::BindClick(root->Find(content + "BtnChangeName"), [this] { OnBtnChangeName(); });
    tp::BindClick(_btnRewards[kClaim].Get(), [this] { OnBtnReward(); });
}

bool UIPanel_Account::Show() {
    if (!UIPanel_Base::Show()) return false;
    _gameData->RefreshStageRank();
    Update_Account();
    Update_Reward();
    // Paints the best stage and tier, which Update_Account leaves out. On a first showing this can
    // call the ranking's Refresh before the Init below.
    RefreshEveryFrame();
    if (auto* ranking = _stageRanking.Get()) ranking->Init();
    // Each showing starts at the top of the list; the horizontal position is kept.
    if (auto* rt = _rtContent.Get()) rt->SetAnchoredPosition({rt->anchoredPosition().x, 0});
    return true;
}

void UIPanel_Account::Update() {
    RefreshEveryFrame();
}

bool UIPanel_Account::HideByBackButton() {
    Hide(false);
    // True reports the back key as taken, whatever Hide returned.
    return true;
}

void UIPanel_Account::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Fills the lines that do not need watching from frame to frame. A name change does not come back
// through here: OnNameChanged sets the name text itself.
void UIPanel_Account::Update_Account() {
    GameData& game = *_gameData;
    SetText(_textUserName, game.GetPlayerName());
    const int32_t level = game.GetAccountLevel();
    auto levelText = engine::text::Format("[Lv. {0}]", level);
    SetText(_textUserLevel, levelText ? *levelText : std::string());
    // The best stage at which the next level begins, as 32-bit arithmetic gives it.
    const auto perLevel = static_cast<int32_t>(_101_global_value::Value1(kStagesPerLevelKey));
    // With 50 stages per level, level 3 shows 150. WrapMul keeps an oversized product defined,
    // where overflow in a plain int32_t multiplication would be undefined behaviour.
    SetText(_textNextState, TableManager::GetString(kTextNextLevel, engine::num::WrapMul(perLevel, level)));
    // The play time inside this line is a snapshot taken at this call; the separate play time text
    // is the one that keeps running.
    SetText(_textCreateDate, TableManager::GetString(kTextCreated, ShortDate(game.pFirstLogin()),
                                                     TimeUtils::GetRemainTimeString_10(
                                                         engine::num::TruncToInt32(game.pPlayTime()))));
    SetText(_textPlayTime, PlayTimeText(game.pPlayTime()));
    SetText(_textRebirthCount, TableManager::GetString(kTextRebirths, game.GetRebirthCount()));
    SetText(_textSoulTotal, BigIntegerUtils::ConvertToUserAssetString(game.GetTotalSoul(), false));
    SetText(_textMineBestDamage,
            BigIntegerUtils::ConvertToUserAssetString(game.pMineData().pBestDamage(), false));
}

// Works in three stages, each reached only if the one before finds a change: the play time is
// compared on every call, the best stage against _bestStage, the tier against _stageTier. Both
// fields start at -1, so a first real value of 0 or more counts as a change and gets painted.
void UIPanel_Account::RefreshEveryFrame() {
    if (auto* t = _textPlayTime.Get()) {
        std::string shown = PlayTimeText(_gameData->pPlayTime());
        if (shown != t->text()) t->SetText(std::move(shown));
    }
    const int32_t best = _gameData->GetStageBest();
    if (best == _bestStage) return;
    _bestStage = best;
    // Groups thousands: 12345 gives 12,345, and 0 still shows as 0.
    auto bestText = engine::text::Format("{0:#,##0}", best);
    SetText(_textBestStage, bestText ? *bestText : std::string());
    // Asked for before the ranking redraws and the tier is read, so that both follow the new best
    // stage.
    _gameData->RefreshStageRank();
    if (auto* ranking = _stageRanking.Get()) ranking->Refresh();

    const int32_t tier = _gameData->GetStageTier();
    if (tier == _stageTier) return;
    _stageTier = tier;
    auto* image = _imgTier.Get();
    if (!image) return;
    // A tier outside 0 to 5 leaves the sprite as it was.
    if (tier >= 0 && tier < kTierCount) image->SetSprite(_spriteTiers[static_cast<size_t>(tier)]);
    image->SetNativeSize();
}

// The ladder id doubles as the account level the reward needs. If the last id is 100, a next id of
// 40 shows as not yet at level 39 and as claimable at level 40, while a next id of 101 falls back
// to row 100 and shows as all claimed.
void UIPanel_Account::Update_Reward() {
    int32_t id = _gameData->pNextBestStageRewardID();
    const int64_t last = _101_global_value::Value1(kLastRewardKey);
    bool allClaimed = false;
    if (id > last) {
        id = static_cast<int32_t>(last);
        allClaimed = true;
    }
    const auto* row = _113_account_lever::GetItem(id);
    // Without a row the title, icon, name and buttons all stay as last drawn.
    if (!row) {
        engine::log::Error("_113_account_lever not found (key = " + std::to_string(id));
        return;
    }
    auto* title = _textRewardTitle.Get();
    auto* icon = _imgRewardIcon.Get();
    auto* name = _textRewardName.Get();
    if (title) title->SetText(TableManager::GetString(kTextRewardTitle, id));
    const Vec2 titlePos = title ? title->rectTransform()->anchoredPosition() : Vec2{};
    // Measured after SetText, since the preferred width belongs to the text just set.
    const float titleWidth = title ? title->preferredWidth() : 0;

    // The icon sits after the title's text and the name after the icon.
    auto place = [&](float iconGap, float nameGap, const std::string& nameText) {
        // With the title at x -300 and 120 wide, a weapon icon goes to -300 + 120 + 19 = -161 and
        // the name to -161 + 30 - 9 = -140.
        if (icon) icon->rectTransform()->SetAnchoredPosition({titlePos.x + titleWidth + iconGap, titlePos.y});
        if (!name) return;
        name->SetText(nameText);
        const Vec2 iconPos = icon ? icon->rectTransform()->anchoredPosition() : titlePos;
        // The icon's width is read here, so its sprite and size have to be set before place is
        // called, as both branches below do.
        const float iconWidth = icon ? icon->rectTransform()->sizeDelta().x : 0;
        name->rectTransform()->SetAnchoredPosition({iconPos.x + iconWidth + nameGap, iconPos.y});
    };
    // A row shows one reward: the weapon wins over obsidian, and obsidian over gems.
    if (row->_weapon != 0) {
        if (icon) {
            ResourceManager* resources = ResourceManager::Instance();
            icon->SetSprite(resources ? resources->GetSprite_Weapon(row->_weapon) : nullptr);
            icon->rectTransform()->SetSizeDelta({kWeaponIconSide, kWeaponIconSide});
        }
        const auto* weapon = _102_normal_weapon::GetItem(row->_weapon);
        // A weapon id without a table row shows as empty brackets.
        const std::string weaponName = weapon ? TableManager::GetString(weapon->_name) : std::string();
        place(19, -9, "[" + weaponName + "]");
    } else if (row->_obsidian != 0 || row->_gem != 0) {
        const bool obsidian = row->_obsidian != 0;
        if (icon) {
            icon->SetSprite(obsidian ? _sprObsidian : _sprGem);
            icon->SetNativeSize();
        }
        auto amount = engine::text::Format("X {0}", obsidian ? row->_obsidian : row->_gem);
        place(13, -2, amount ? *amount : std::string());
    }

    // All three go off first, so one state remains whatever was shown before.
    for (auto& button : _btnRewards)
        if (auto* o = button.Get()) o->SetActive(false);
    RewardState shown = kClaim;
    // Tested before the level: the id was set back to the last one, which the player's level may
    // well satisfy, and the level test alone would then offer a claim.
    if (allClaimed)
        shown = kAllClaimed;
    else if (_gameData->GetAccountLevel() < id)
        shown = kNotYet;
    if (auto* o = _btnRewards[shown].Get()) o->SetActive(true);
}

void UIPanel_Account::OnBtnReward() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::QuestReward);
    WebClient* web = WebClient::Instance();
    // One claim at a time: a second tap while the first is on its way would be refused.
    if (!web || _isClaiming) return;
    _isClaiming = true;
    // The panel may be gone when the answer comes, hence the Ref and not a bare this. The result
    // is ignored because Update_Reward redraws from GameData either way. The flag is cleared
    // nowhere else, so the claim button depends on this callback being called after a failure too.
    web->TakeBestStageReward([self = engine::Ref<UIPanel_Account>(this)](bool) {
        if (!self) return;
        self->_isClaiming = false;
        self->Update_Reward();
    });
}

void UIPanel_Account::OnBtnChangeName() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    UIManager* ui = UIManager::Instance();
    // The cast gives null both for no panel and for a panel of another type, and either ends the
    // rename here.
    auto* popup = ui ? dynamic_cast<UIPanel_NameInput*>(ui->ShowPanel(EUIPanelType::NameInput)) : nullptr;
    if (!popup) return;
    popup->Init(UIPanel_NameInput::EType::Change, _gameData->GetPlayerName(),
                [self = engine::Ref<UIPanel_Account>(this)](bool confirmed, const std::string& name) {
                    if (!confirmed || !self) return;
                    WebClient* web = WebClient::Instance();
                    // The popup stays up while the change is on its way; a second confirmation
                    // then would pay the price once more.
                    if (!web || self->_isChangingName) return;
                    self->_isChangingName = true;
                    // The name is captured by copy, as the reference passed in need not outlive
                    // this call. The old name comes with the answer and is what the ranking rows
                    // are searched by.
                    web->ChangePlayerName(name, [self, name](bool ok, const std::string& previous) {
                        if (!self) return;
                        self->_isChangingName = false;
                        // After a refusal nothing here closes the popup, so the player can try
                        // another name.
                        if (ok) self->OnNameChanged(previous, name);
                    });
                });
}

void UIPanel_Account::RenameInRankings(const std::string& previousName, const std::string& newName) {
    GameData& game = GameData::Instance();
    game.RenameInStageRanking(previousName, newName);
    for (auto& row : game.pMineData().pRankingInfos())
        if (row._userName == previousName) {
            row._userName = newName;
            break;
        }
    PVPData& pvp = game.pPVPData();
    // Leaves the whole method, which works because the league comes last; a ranking added below
    // this line would be skipped too.
    if (!pvp.pIsRecvData()) return;
    // Bound by reference, so the cached rows are changed and not a copy of them.
    if (auto& league = pvp.pNorInfo()._rankRecords)
        for (auto& row : *league)
            if (row._name == previousName) {
                row._name = newName;
                break;
            }
}

// Runs after the server has accepted the name. The broadcast comes last, so a listener that reads
// the rankings finds the new name there.
void UIPanel_Account::OnNameChanged(const std::string& previousName, const std::string& newName) {
    RenameInRankings(previousName, newName);
    SetText(_textUserName, newName);
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNameChanged),
                               UIPanel_SimpleMsg::ShowPosition::Middle);
        ui->HidePanel(EUIPanelType::NameInput);
    }
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeName());
}
