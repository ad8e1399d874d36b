/*
 * Runs the mine's lobby window, the overlay seen during a run, the result window and the damage
 * ranking of the equipped weapons. Template functions build the hierarchies by name, and the Awake
 * methods find the parts by those same names. The screens read MineData and GameData, remember the
 * last values drawn and rewrite a text when its value changes. Entering, leaving and closing the
 * result go out as broadcasts for other code to act on. Server answers come back in callbacks that
 * hold the window by Ref, since it may be gone by then.
 */
#include "modes/mine/UIPanel_Mine.h"

#include <algorithm>

#include "ads/RewardVideoFlow.h"
#include "battle/MonsterManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UICom_MineRanking.h"
#include "modes/mine/UICom_Mine_RewardDesc.h"
#include "modes/mine/UICom_Popup_MineRankingReward_Result.h"
#include "modes/mine/UIPanel_Mine_Immediate.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr Vec2 kItemSize{340, 64};
// Step from one row to the next: rows 64 high at a step of 68 leave 4 between neighbours.
constexpr float kItemGap = 68;

std::string Convert(int64_t v, bool plus = false) {
    return BigIntegerUtils::ConvertToUserAssetString(v, plus);
}

// A format that yields no text gives an empty string, so callers can pass the result straight on
// to a label.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

// A missing text is skipped and an equal one is left alone, so code that runs per frame doesn't
// set the same string again and again.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

// Compares with activeSelf first, so asking for the state an object already has does nothing.
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}

void OkBox(const std::string& text) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(text, EMessageBoxType::OK);
}

// Two answers of EnterMine that OnBtnEnter treats alike: the mine info is fetched again and the
// player may retry.
constexpr int32_t kStaleDay = -110002002;
constexpr int32_t kStaleInfo = -110002003;

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Maps channels of 0 to 255 onto 0 to 1 with full opacity: 51 becomes 0.2.
engine::Color Byte(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1};
}

constexpr engine::Color kLobbyBack{0.08f, 0.08f, 0.11f, 1};
constexpr engine::Color kDisabled{0.38f, 0.38f, 0.4f, 1};

// A grey stand-in of a button, labelled as the button it stands for.
SceneObject* DisabledLook(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                          const std::string& label) {
    SceneObject* look = tp::Picture(parent, name, kDisabled, size, pos)->gameObject();
    tp::Label(look, "Text", {size.x - 10, size.y - 10}, {}, 26)->SetText(label);
    return look;
}

// The names given here are looked up in UIPanel_Mine::Awake, nested ones as paths such as
// TicketRefreshTime/Text. Renaming or moving a child here needs the same change there, or its Ref
// stays empty.
void Lobby(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", kLobbyBack, {0, 0})->rectTransform());
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {290, 590}, {100, 70}), "X");

    tp::Picture(&root, "TicketIcon", {"Atlas/UI", "Mine_Key"}, {48, 48}, {-310, 500});
    tp::Label(&root, "TextTicketRemainCount", {110, 44}, {-225, 500}, 28);
    SceneObject* refresh = tp::Rect(&root, "TicketRefreshTime", {110, 44}, {-110, 500})->gameObject();
    tp::Label(refresh, "Text", {110, 44}, {}, 24);
    tp::SetButtonText(tp::TextButton(&root, "BtnAddTicket", {-10, 500}, {70, 60}), "+");
    tp::TextButton(&root, "BtnADReward_MineKey", {170, 500}, {240, 64});

    tp::Label(&root, "TextStageName", {500, 48}, {0, 420}, 32);
    SceneObject* gauge = tp::Rect(&root, "HpGauge", {540, 48}, {0, 360})->gameObject();
    tp::Picture(gauge, "Back", {0.05f, 0.05f, 0.06f, 1}, {444, 44}, {-40, 0})->SetRaycastTarget(false);
    // SliderRemainHp_1 is made first and so lies under SliderRemainHp_2. DrawHpBars gives the back
    // value to the first and the front value to the second, so the next bar shows where the front
    // one has drained.
    tp::FillBar(tp::Rect(gauge, "SliderRemainHp_1", {440, 40}, {-40, 0})->gameObject(), {1, 1, 1, 1});
    tp::FillBar(tp::Rect(gauge, "SliderRemainHp_2", {440, 40}, {-40, 0})->gameObject(), {1, 1, 1, 1});
    tp::Label(gauge, "TextHpGaugeCount", {90, 40}, {230, 0}, 26);

    auto* title =
        tp::Label(&root, "TextClearRewardTitle", {300, 40}, {-300, 290}, 26, engine::TextAnchor::MiddleLeft);
    // With the pivot on the left edge, the title's anchored x is where its text begins. Refresh
    // relies on this when it puts BtnRewardDesc behind the text.
    title->rectTransform()->SetPivot({0, 0.5f});
    tp::SetButtonText(tp::TextButton(&root, "BtnRewardDesc", {40, 290}, {50, 50}), "?");
    tp::Picture(&root, "ObsidianIcon", {"Atlas/UI", "Goods_Obsidian"}, {40, 40}, {140, 290});
    tp::Label(&root, "TextClearReward", {150, 40}, {240, 290}, 26, engine::TextAnchor::MiddleLeft);
    tp::Label(&root, "TextOneDayDamage", {500, 40}, {0, 230}, 26);

    tp::SetButtonText(tp::TextButton(&root, "BtnEnter", {-225, 150}, {200, 90}), captions::kEnterCaps);
    tp::SetButtonText(tp::TextButton(&root, "BtnImmediate", {0, 150}, {200, 90}), captions::kInstantCaps);
    // Lies in the same place as BtnImmediate and has no click bound to it. Show turns on one of
    // the two, depending on whether there is a best damage yet.
    DisabledLook(&root, "BtnImmediate_Disabled", {0, 150}, {200, 90}, captions::Text(captions::kInstantCaps));
    tp::TextButton(&root, "BtnADReward_Obsidian", {225, 150}, {200, 90});
    tp::SetButtonText(tp::TextButton(&root, "BtnUpgradeMine", {-225, 60}, {200, 60}), captions::kUpgradeCaps);

    // The ranking scrolls under the fixed part.
    engine::RectTransform* content =
        tp::ScrollList(&root, "Scroll", "Content", {0.12f, 0.12f, 0.15f, 1}, {660, 560}, {0, -270});
    SceneObject* ranking =
        engine::resources::Instantiate(UICom_MineRanking::kTemplatePath, content->gameObject());
    if (ranking) {
        ranking->SetName("Ranking");
        tp::PlaceRow(ranking, {0, 0});
    }
    if (SceneObject* popup =
            engine::resources::Instantiate(UICom_Popup_MineRankingReward_Result::kTemplatePath, &root))
        popup->SetName("RankingRewardResult");
    if (SceneObject* desc = engine::resources::Instantiate(UICom_Mine_RewardDesc::kTemplatePath, &root))
        desc->SetName("RewardDesc");
    // A fully transparent picture across the window, made after the other children so that it lies
    // above them and catches the taps. OnBtnEnter turns it on while the server is asked.
    auto* lock = tp::Picture(&root, "ControlLock", {0, 0, 0, 0}, {0, 0});
    tp::Cover(lock->rectTransform());
    lock->gameObject()->SetActive(false);
    // Comes last because Awake searches for the children made above, the ranking and the two
    // popups included.
    root.AddComponent<UIPanel_Mine>();
}

void Hud(SceneObject& root) {
    tp::Label(&root, "TextPlayingTime", {400, 40}, {0, 560}, 30);
    tp::Label(&root, "TextDamageCur", {400, 34}, {0, 520}, 26);
    tp::Label(&root, "TextDamageBest", {400, 34}, {0, 486}, 24);
    tp::Label(&root, "TextTeamAttPower", {400, 30}, {0, 452}, 22);
    UICom_HUD_HP::AddTo(&root, "HudHp", {0, 400})->SetActive(true);
    SceneObject* menus = tp::Rect(&root, "Menus", {0, 0})->gameObject();
    tp::SetButtonText(tp::TextButton(menus, "BtnOption", {-250, 560}, {90, 60}), "=");
    tp::SetButtonText(tp::TextButton(menus, "BtnExit", {250, 560}, {90, 60}), "X");
    // Room for six rows: 6 * 68 = 408 high. UICom_Mine_HUD_WeaponRank::Refresh places the rows
    // around its middle.
    SceneObject* rank = tp::Rect(&root, "WeaponRank", {kItemSize.x, kItemGap * 6}, {-170, 60})->gameObject();
    tp::Rect(rank, "Slots", {kItemSize.x, kItemGap * 6});
    rank->AddComponent<UICom_Mine_HUD_WeaponRank>();
    root.AddComponent<UIPanel_Mine_HUD>();
}

void Result(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {10, 10})->rectTransform());
    SceneObject* body = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {560, 620})->gameObject();
    // These names are also the paths Awake reads under Container. The positions run down from 220
    // in steps of 60, so the sixth line sits at -80, above the close button at -250.
    const char* lines[] = {"TextDamageBest",   "TextDamageCur", "TextDamageCur_2",
                           "TextDamageOneDay", "TextReward",    "TextRewardBonus"};
    float y = 220;
    for (const char* line : lines) {
        tp::Label(body, line, {480, 40}, {0, y}, 26);
        y -= 60;
    }
    tp::SetButtonText(tp::TextButton(body, "BtnClose", {0, -250}, {200, 70}), captions::kOk);
    tp::SetButtonText(tp::TextButton(body, "BtnHelp", {230, 260}, {60, 60}), "?");
    if (SceneObject* desc = engine::resources::Instantiate(UICom_Mine_RewardDesc::kTemplatePath, &root))
        desc->SetName("RewardDesc");
    root.AddComponent<UIPanel_Mine_Result>();
}

// The comma operator runs the three registrations in turn while the statics are initialised. The
// closing true gives the constant its value, so what RegisterTemplate returns plays no part.
const bool kRegistered =
    (engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine), Lobby),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine_HUD), Hud),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine_Result), Result),
     true);

}  // namespace

// --- lobby

UIPanel_Mine::HpGauge UIPanel_Mine::GaugeOf(int32_t level, int64_t hp, int64_t hpMax) {
    // Cuts the level's hit points into as many equal bars as the level's number and shows the one
    // being drained. Level 3 with 250 of 300 left has bars of 100: the front one stands at 0.5, a
    // full one lies behind it, and the count reads X3. Level 0 takes hpMax as one bar, which
    // avoids a division by zero.
    constexpr int32_t n = static_cast<int32_t>(kHpSpriteCount);
    constexpr double kLeast = 0.002;
    const int64_t l = level;
    // A level with fewer hit points than its number would leave no bar to draw.
    const int64_t bar = std::max<int64_t>(l != 0 ? hpMax / l : hpMax, 1);
    HpGauge g;
    if (hp > bar) {
        // For level 0 the remainder is -1 % 7 = -1 in C++, which max lifts to 0. The back sprite
        // is the one before the front, and index 0 wraps round to 6, so both stay within the
        // sprite list.
        const int32_t f = std::max((level - 1) % n, 0);
        g.front = f;
        g.back = f == 0 ? n - 1 : f - 1;
        g.backValue = 1;
        // Counting from hp - 1 makes a bar that was just reached read as full. With bars of 100,
        // 200 left gives 199 % 100 + 1 = 100 and X2, where 200 % 100 would give an empty bar.
        const int64_t r = (hp - 1) % bar + 1;
        g.frontValue = r >= bar ? 1.0 : std::max(static_cast<double>(r) / static_cast<double>(bar), kLeast);
        g.count = "X" + std::to_string((hp - 1) / bar + 1);
    } else {
        g.front = 0;
        // On the last bar nothing lies behind and no count is set. Zero hit points draw an empty
        // bar, but anything above zero draws at least 0.002, so a level that still stands doesn't
        // look finished: 1 of 1000 would otherwise be 0.001.
        g.frontValue = hp <= 0 ? 0.0 : std::max(static_cast<double>(hp) / static_cast<double>(bar), kLeast);
        g.backValue = 0;
    }
    return g;
}

// The price rises by a fixed step for each slot already bought, counted as ticketMax - ticketMin.
// With a first price of 100 and a step of 50, a maximum of 5 over a minimum of 3 costs 100 + 50 *
// 2 = 200. The unsigned arithmetic makes an overflow wrap instead of being undefined.
int32_t UIPanel_Mine::SlotPrice(int32_t ticketMax, int32_t ticketMin) {
    const auto first = static_cast<uint32_t>(_101_global_value::Value1(kSlotPriceKey));
    const auto step = static_cast<uint32_t>(_101_global_value::Value1(kSlotStepKey));
    const auto bought = static_cast<uint32_t>(ticketMax) - static_cast<uint32_t>(ticketMin);
    return static_cast<int32_t>(first + step * bought);
}

// Fills the Refs by path and binds the buttons. _gameData and _mineData are raw pointers to the
// shared state, and Show, Refresh and Update use them unchecked, so this has to run before those.
void UIPanel_Mine::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine;
    _isFade = false;
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _gbjTicketRefreshTime = root->Find("TicketRefreshTime");
    _gbjBtnAddTicket = root->Find("BtnAddTicket");
    _gbjControlLock = root->Find("ControlLock");
    _gbjADReward_MineKey = root->Find("BtnADReward_MineKey");
    _gbjBtnImmediate = root->Find("BtnImmediate");
    _gbjBtnImmediate_Disabled = root->Find("BtnImmediate_Disabled");
    _textTicketRemainCount = text("TextTicketRemainCount");
    _textTicketRefreshTime = text("TicketRefreshTime/Text");
    _textHpGaugeCount = text("HpGauge/TextHpGaugeCount");
    _textStageName = text("TextStageName");
    _textClearRewardTitle = text("TextClearRewardTitle");
    _textClearReward = text("TextClearReward");
    _textOneDayDamage = text("TextOneDayDamage");
    _textADReward_Obsidian = text("BtnADReward_Obsidian/Text");
    _textADReward_MineKey = text("BtnADReward_MineKey/Text");
    _sliderRemainHp_1 = tp::FindComponent<engine::Slider>(root, "HpGauge/SliderRemainHp_1");
    _sliderRemainHp_2 = tp::FindComponent<engine::Slider>(root, "HpGauge/SliderRemainHp_2");
    _imgRemainHp_1 = tp::FindComponent<engine::Image>(root, "HpGauge/SliderRemainHp_1/Fill");
    _imgRemainHp_2 = tp::FindComponent<engine::Image>(root, "HpGauge/SliderRemainHp_2/Fill");
    _rtBtnRewardDesc = engine::RectTransform::Of(root->Find("BtnRewardDesc"));
    _rtContent = engine::RectTransform::Of(root->Find("Scroll/Content"));
    _rewardDesc = tp::FindComponent<UICom_Mine_RewardDesc>(root, "RewardDesc");
    _ranking = tp::FindComponent<UICom_MineRanking>(root, "Scroll/Content/Ranking");
    // The popup is a child of the window and not of the ranking, so that it isn't confined to the
    // scroll area. The ranking can't find it below itself and is handed it here.
    if (UICom_MineRanking* ranking = _ranking.Get())
        ranking->SetRewardResult(
            tp::FindComponent<UICom_Popup_MineRankingReward_Result>(root, "RankingRewardResult"));
    if (UICom_Mine_RewardDesc* desc = _rewardDesc.Get()) desc->Hide();

    _hpSprites.clear();
    static constexpr const char* kSprites[kHpSpriteCount] = {
        "Maze_Boss_HP_Bar", "Mine_HP_Bar_2", "Mine_HP_Bar_3", "Mine_HP_Bar_4",
        "Mine_HP_Bar_5",    "Mine_HP_Bar_6", "Mine_HP_Bar_7"};
    ResourceManager* resources = ResourceManager::Instance();
    // Without a ResourceManager the list is still filled, with seven nulls, so the indices from
    // GaugeOf keep their meaning and DrawHpBars sets no sprite.
    for (const char* sprite : kSprites)
        _hpSprites.push_back(resources ? resources->GetSprite_UI(sprite) : nullptr);

    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnClose(true); });
    tp::BindClick(root->Find("BtnEnter"), [this] { OnBtnEnter(); });
    tp::BindClick(_gbjBtnAddTicket.Get(), [this] { OnBtnAddTicket(); });
    tp::BindClick(root->Find("BtnADReward_Obsidian"), [this] { OnBtnADReward_Obsidian(); });
    tp::BindClick(_gbjADReward_MineKey.Get(), [this] { OnBtnADReward_MineKey(); });
    tp::BindClick(_gbjBtnImmediate.Get(), [this] { OnBtnImmediate(); });
    tp::BindClick(root->Find("BtnRewardDesc"), [this] { OnBtnRewardDesc(); });
    tp::BindClick(root->Find("BtnUpgradeMine"), [this] { OnBtnUpgradeMine(); });
}

// Returns false with nothing refreshed when the base doesn't show. Otherwise it draws the current
// state, fits the scroll height to the ranking, lifts the lock that an earlier entry left on and
// lets Update run.
bool UIPanel_Mine::Show() {
    if (!UIPanel_Base::Show()) return false;
    _mineData->RefreshRank();
    Refresh();
    if (UICom_Mine_RewardDesc* desc = _rewardDesc.Get()) desc->Hide();
    if (UICom_MineRanking* ranking = _ranking.Get()) {
        ranking->Init();
        // The list's height follows its rows.
        if (auto* content = _rtContent.Get()) {
            // Never lower than 300, however few rows there are. Rows that take 400 give 290 + 400
            // = 690.
            float height = 300;
            if (auto* items = ranking->_itemsParent.Get()) {
                // Init may have just changed the rows. The layout is rebuilt at once so that
                // rect() below gives their new height and not the one from before.
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(items);
                height = std::max(height, 290 + items->rect().height);
            }
            if (auto* rt = engine::RectTransform::Of(ranking->gameObject()))
                rt->SetSizeDelta({rt->sizeDelta().x, height});
            content->SetSizeDelta({content->sizeDelta().x, height});
        }
    }
    // Back to the top of the list, wherever the last visit left it.
    if (auto* content = _rtContent.Get()) content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    SetActive(_gbjControlLock, false);
    // Refresh has set the remembered values to -1, so the next Update fills the ticket and video
    // texts even if the one called inside Refresh returned at once because this flag was still
    // off.
    _isUpdate = true;
    // The instant button needs an earlier result; until the best damage is above 0 its grey look
    // takes its place.
    const bool record = _mineData->pBestDamage() > 0;
    SetActive(_gbjBtnImmediate, record);
    SetActive(_gbjBtnImmediate_Disabled, !record);
    return true;
}

bool UIPanel_Mine::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

// Closes one layer at a time: an open reward list goes first, and the next press hides the window.
// Both cases return true.
bool UIPanel_Mine::HideByBackButton() {
    if (UICom_Mine_RewardDesc* desc = _rewardDesc.Get(); desc && desc->gameObject()->activeSelf()) {
        desc->Hide();
        return true;
    }
    Hide(false);
    return true;
}

void UIPanel_Mine::OnBtnClose(bool isSound) {
    if (isSound) ClickSound();
    Hide(false);
}

// Redraws the window from MineData. The remembered values go to -1 first, so that the Update at
// the end sees a difference and writes its texts anew. Without a level the level number and its
// obsidian are drawn as 0.
void UIPanel_Mine::Refresh() {
    _ticket = _ticketMax = _ticketRefreshTime = -1;
    _adRewardRemainTime_Obsidian = _adRewardRemainTime_MineKey = -1;
    SetActive(_gbjBtnAddTicket, _mineData->pTicketMax() < _101_global_value::Value1(kSlotMostKey));
    const auto* level = _mineData->pLevel();
    const int32_t l = level ? level->_key : 0;
    SetText(_textStageName, TableManager::GetString(kTextLevelName, l));
    SetText(_textClearRewardTitle, TableManager::GetString(kTextClearRewardTitle, l));
    SetText(_textClearReward, Convert(level ? level->_obsidian : 0));
    SetText(_textOneDayDamage, Convert(_mineData->pDayDamage()));
    DrawHpBars();
    if (engine::RectTransform* button = _rtBtnRewardDesc.Get())
        if (engine::Text* title = _textClearRewardTitle.Get()) {
            // Start of the title plus its width plus 50: a text that begins at -300 and is 200
            // wide puts the button at -50. This has to follow the SetText of the title, because
            // preferredWidth depends on the string.
            const float x = title->rectTransform()->anchoredPosition().x + title->preferredWidth() + 50;
            button->SetAnchoredPosition({x, button->anchoredPosition().y});
        }
    Update();
}

// Turns the numbers of GaugeOf into sprites, slider values and the count. An index outside
// _hpSprites gives a null sprite, and a negative back leaves the former back sprite in place.
void UIPanel_Mine::DrawHpBars() {
    const auto* level = _mineData->pLevel();
    const HpGauge g = GaugeOf(level ? level->_key : 0, _mineData->pLevelHp(), _mineData->pLevelHpMax());
    auto sprite = [this](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < _hpSprites.size() ? _hpSprites[static_cast<size_t>(i)]
                                                                    : nullptr;
    };
    if (engine::Image* front = _imgRemainHp_2.Get()) front->SetSprite(sprite(g.front));
    if (g.back >= 0)
        if (engine::Image* back = _imgRemainHp_1.Get()) back->SetSprite(sprite(g.back));
    if (engine::Slider* back = _sliderRemainHp_1.Get()) back->SetValue(static_cast<float>(g.backValue));
    if (engine::Slider* front = _sliderRemainHp_2.Get()) front->SetValue(static_cast<float>(g.frontValue));
    SetText(_textHpGaugeCount, g.count);
}

// Polls the state and touches a text when the number behind it has changed. The times are cut to
// whole numbers before they are compared, so 12.9 and 12.1 are both 12 and a countdown isn't
// formatted again on each call.
void UIPanel_Mine::Update() {
    if (!_isUpdate) return;
    if (_mineData->pTicket() != _ticket || _mineData->pTicketMax() != _ticketMax) {
        _ticket = _mineData->pTicket();
        _ticketMax = _mineData->pTicketMax();
        SetText(_textTicketRemainCount, std::to_string(_ticket) + "/" + std::to_string(_ticketMax));
        // The countdown to the next ticket shows while the count is below the maximum, and the
        // video for a key is offered when no ticket is left. At 0/5 both are visible, at 3/5 just
        // the countdown.
        SetActive(_gbjTicketRefreshTime, _ticket < _ticketMax);
        SetActive(_gbjADReward_MineKey, _ticket == 0);
    }
    if (_ticket < _ticketMax) {
        const int32_t t = engine::num::TruncToInt32(_mineData->pTicketRefreshTime());
        if (t != _ticketRefreshTime) {
            _ticketRefreshTime = t;
            SetText(_textTicketRefreshTime, TimeUtils::GetRemainTimeString_4(t));
        }
    }
    // Below 1 the button shows its ready text, otherwise the time still to wait. As the value is
    // cut first, 0.9 becomes 0 and already counts as ready.
    const int32_t obsidian = engine::num::TruncToInt32(_gameData->GetADRewardRemainTime_Obsidian());
    if (obsidian != _adRewardRemainTime_Obsidian) {
        _adRewardRemainTime_Obsidian = obsidian;
        SetText(_textADReward_Obsidian, obsidian < 1 ? TableManager::GetString(kTextObsidianReady)
                                                     : TimeUtils::GetRemainTimeString_6(obsidian));
    }
    const int32_t key = engine::num::TruncToInt32(_gameData->GetADRewardRemainTime_MineKey());
    if (key != _adRewardRemainTime_MineKey) {
        _adRewardRemainTime_MineKey = key;
        SetText(_textADReward_MineKey,
                key < 1 ? TableManager::GetString(kTextMineKeyReady) : TimeUtils::GetRemainTimeString_6(key));
    }
}

// hideLock tells whether the caller has turned the control lock on and wants it lifted with the
// answer. It is lifted on success, on failure and when there is no client, since a lock left on
// would block the window. The message appears even if the window has gone; the redraw needs both
// the window and a good answer.
void UIPanel_Mine::FetchMineInfo(bool hideLock) {
    WebClient* client = WebClient::Instance();
    if (!client) {
        if (hideLock) SetActive(_gbjControlLock, false);
        return;
    }
    client->GetMineInfo(
        [self = engine::Ref<UIPanel_Mine>(this), hideLock](int32_t result) {
            UIPanel_Mine* window = self.Get();
            if (window && hideLock) SetActive(window->_gbjControlLock, false);
            OkBox(TableManager::GetString(result == 1 ? kTextInfoRenewed : kTextInfoFailed));
            if (result == 1 && window) window->Refresh();
        },
        true);
}

// The local conditions come first, a weapon, a ticket and then current mine info, so a run that
// fails them sends no EnterMine. The lock goes on just before that request, and while the window
// lives a refused entry takes it off again, either here or through FetchMineInfo.
void UIPanel_Mine::OnBtnEnter() {
    ClickSound();
    UIManager* ui = UIManager::Instance();
    if (WeaponManager::GetEquipCount() == 0) {
        if (ui)
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNoWeapon),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    if (_mineData->pTicket() <= 0) {
        if (ui)
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNoTicket),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    // The day changed since the mine info came: fetched anew, and the player tries again.
    if (!_mineData->pIsAskMineInfo()) {
        // The lock isn't on yet at this point, hence false.
        FetchMineInfo(false);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    SetActive(_gbjControlLock, true);
    client->EnterMine([self = engine::Ref<UIPanel_Mine>(this)](int32_t result) {
        UIPanel_Mine* window = self.Get();
        if (result == 1) {
            // Sent even when the window has gone, because the server has already accepted the
            // entry.
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMine());
            // The run states take over; the lock stays until the next show.
            if (window) window->_isUpdate = false;
            return;
        }
        if (!window) return;
        if (result == kStaleInfo || result == kStaleDay) {
            // The lock stays on through this second request, and FetchMineInfo lifts it when the
            // answer comes.
            window->FetchMineInfo(true);
            return;
        }
        // The endpoint has told the player.
        SetActive(window->_gbjControlLock, false);
    });
}

// Refresh hides the button at the highest maximum, yet the limit is tested again here before a
// price is worked out. That price is captured by the callbacks, so the amount shown, taken and
// logged is the same.
void UIPanel_Mine::OnBtnAddTicket() {
    ClickSound();
    if (_mineData->pTicketMax() >= _101_global_value::Value1(kSlotMostKey)) return;
    const int32_t price = SlotPrice(_mineData->pTicketMax(), _mineData->pTicketMin());
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (_gameData->GetGem() < price) {
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextTooFewGems),
                               UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    ui->ShowMessageBox(TableManager::GetString(kTextBuySlot, price), EMessageBoxType::ConfirmCancel,
                       [self = engine::Ref<UIPanel_Mine>(this), price](bool confirmed) {
                           WebClient* client = WebClient::Instance();
                           if (!confirmed || !client) return;
                           // Nothing changes locally until the server has agreed. The state is
                           // reached through GameData and not through the window, so the purchase
                           // is booked even if the window has gone; self serves just for the
                           // redraw.
                           client->AddMineTicketMax([self, price](bool ok) {
                               if (!ok) return;
                               GameData& game = GameData::Instance();
                               game.SetGem(engine::num::SaturatingSub<int64_t>(game.GetGem(), price));
                               MineData& mine = game.pMineData();
                               // Count and maximum rise together, so the new slot arrives filled:
                               // 2/5 becomes 3/6. The saturating sums stop at the type's limit
                               // instead of overflowing.
                               mine.pTicket(engine::num::SaturatingAdd(mine.pTicket(), 1));
                               mine.pTicketMax(engine::num::SaturatingAdd(mine.pTicketMax(), 1));
                               engine::services::Analytics::LogEvent(
                                   "spend_virtual_currency",
                                   {{"virtual_currency_name", std::string("Gem")},
                                    {"value", static_cast<int64_t>(price)},
                                    {"source", std::string("AddMineTicketMax")},
                                    {"level", static_cast<int64_t>(game.GetStageCur())}});
                               if (UIPanel_Mine* window = self.Get()) window->Refresh();
                           });
                       });
}

void UIPanel_Mine::OnBtnADReward_Obsidian() {
    RunRewardVideoFlow(ObsidianVideo());
}

// The callback handed to the flow redraws the window if it still exists. With a ticket in hand
// again, that redraw also hides this button, which shows at zero tickets.
void UIPanel_Mine::OnBtnADReward_MineKey() {
    RunRewardVideoFlow(MineTicketVideo([self = engine::Ref<UIPanel_Mine>(this)] {
        if (UIPanel_Mine* window = self.Get()) window->Refresh();
    }));
}

void UIPanel_Mine::OnBtnImmediate() {
    ClickSound();
    UIManager* ui = UIManager::Instance();
    // A dynamic_cast of null is null, so a missing UIManager, a panel that wasn't opened and a
    // panel of another type all end in the return below.
    auto* panel =
        ui ? dynamic_cast<UIPanel_Mine_Immediate*>(ui->ShowPanel(EUIPanelType::Mine_Immediate)) : nullptr;
    if (!panel) return;
    // The instant panel may outlive this window, so its callback goes through a Ref and does
    // nothing once the window is gone.
    panel->Init([self = engine::Ref<UIPanel_Mine>(this)] {
        if (UIPanel_Mine* window = self.Get()) window->OnFinishedImmediate();
    });
}

void UIPanel_Mine::OnFinishedImmediate() {
    Refresh();
}

void UIPanel_Mine::OnBtnRewardDesc() {
    ClickSound();
    if (UICom_Mine_RewardDesc* desc = _rewardDesc.Get()) desc->Show();
}

void UIPanel_Mine::OnBtnUpgradeMine() {
    ClickSound();
}

// --- ranking item

const std::array<engine::Color, 5> UICom_Mine_HUD_WeaponRank_Item::_indexColors = {
    Byte(238, 246, 97), Byte(255, 102, 97), Byte(93, 221, 255), Byte(143, 255, 166), Byte(175, 97, 223)};
// Indexed by the rank counted from 0. The fourth colour also serves the ranks below it, through
// the clamp in SetRank.
const std::array<engine::Color, 4> UICom_Mine_HUD_WeaponRank_Item::_rankColors = {
    Byte(244, 199, 18), Byte(70, 199, 236), Byte(207, 155, 155), Byte(136, 136, 136)};

// The component is added after AddLayout has made the children, because its Awake looks them up.
// AddLayout alone gives the same row without its behaviour.
SceneObject* UICom_Mine_HUD_WeaponRank_Item::AddTo(SceneObject* parent, const std::string& name) {
    SceneObject* root = AddLayout(parent, name);
    root->AddComponent<UICom_Mine_HUD_WeaponRank_Item>();
    return root;
}

SceneObject* UICom_Mine_HUD_WeaponRank_Item::AddLayout(SceneObject* parent, const std::string& name) {
    SceneObject* root = tp::Picture(parent, name, {0, 0, 0, 0.5f}, kItemSize)->gameObject();
    SceneObject* icon = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, root);
    icon->SetName("Slot");
    engine::RectTransform::Ensure(icon)->SetAnchoredPosition({-140, 0});
    icon->SetLocalScale({0.4f, 0.4f, 1});
    tp::Label(root, "Rank", {50, 30}, {-150, 18}, 20);
    tp::Label(root, "Name", {230, 26}, {20, 20}, 18, engine::TextAnchor::MiddleLeft);
    tp::Label(root, "AttPower", {230, 22}, {20, 0}, 16, engine::TextAnchor::MiddleLeft);
    tp::Label(root, "Damage", {160, 22}, {-20, -20}, 16, engine::TextAnchor::MiddleLeft);
    tp::Label(root, "Percent", {70, 22}, {130, -20}, 16);
    tp::FillBar(tp::Rect(root, "Progress", {300, 6}, {10, -30})->gameObject(), {1, 0.8f, 0.2f, 1});
    tp::Picture(root, "Index", {1, 1, 1, 1}, {20, 20}, {-110, 20})->SetRaycastTarget(false);
    return root;
}

void UICom_Mine_HUD_WeaponRank_Item::Awake() {
    SceneObject* root = gameObject();
    _textRank = tp::FindComponent<engine::Text>(root, "Rank");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textAttPower = tp::FindComponent<engine::Text>(root, "AttPower");
    _textDamge = tp::FindComponent<engine::Text>(root, "Damage");
    _textDamgePercent = tp::FindComponent<engine::Text>(root, "Percent");
    _sliderDamageProgress = tp::FindComponent<engine::Slider>(root, "Progress");
    _gbjIndex = root->Find("Index");
    _slot = tp::FindComponent<UICom_WeaponSlot>(root, "Slot");
}

// Binds the row to a weapon and clears what an earlier run left in it. A null weapon is stored,
// but the row keeps its old look.
void UICom_Mine_HUD_WeaponRank_Item::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    if (UICom_WeaponSlot* slot = _slot.Get()) slot->Init(weapon, false);
    SetText(_textRank, "");
    InitName();
    InitStatus();
    if (SceneObject* index = _gbjIndex.Get()) {
        index->SetActive(weapon->pIsEquip());
        // Jobs 1 to 5 pick the colours 0 to 4. Any other value leaves the mark in the colour it
        // already has.
        const auto job = static_cast<int32_t>(weapon->GetJobType());
        if (auto* image = index->GetComponent<engine::Image>(); image && job >= 1 && job <= 5)
            image->SetColor(_indexColors[static_cast<size_t>(job - 1)]);
    }
    SetText(_textDamge, "");
    SetText(_textDamgePercent, "");
    if (_sliderDamageProgress) _sliderDamageProgress->SetValue(0);
    // The count-up has to stop before the shown values are cleared, or its next frame would write
    // its own figures over the zeros.
    engine::routine::Stop(_countUp);
    _damage_2 = _damage_Total = 0;
    _damage_percent_1 = _damage_percent_2 = 0;
}

void UICom_Mine_HUD_WeaponRank_Item::InitName() {
    if (!_weapon) return;
    std::string name = _weapon->GetName();
    // Weapons of another type than Normal carry their reinforcement behind the name when they are
    // a WeaponInfo_Ego. 7 gives [+7], 10 gives [M], 13 gives [M+3] and 20 gives [MM]; 0 and values
    // above 20 add nothing.
    if (_weapon->GetWeaponType() != Table_Enums::EWeaponType::Normal)
        if (const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(_weapon.get())) {
            const int32_t r = ego->GetReinforce();
            if (r == 20)
                name += " <color=#f5c813>[MM]</color>";
            else if (r > 10 && r < 20)
                name += " <color=#f5c813>[M+" + std::to_string(r - 10) + "]</color>";
            else if (r == 10)
                name += " [M]";
            else if (r > 0 && r < 10)
                name += " [+" + std::to_string(r) + "]";
        }
    SetText(_textName, name);
}

void UICom_Mine_HUD_WeaponRank_Item::InitStatus() {
    if (!_weapon) return;
    // A weapon in an equip slot is rated by the status of that slot. An index outside the list,
    // such as a negative one, falls back to the weapon's own status.
    const int32_t index = _weapon->pEquipIndex();
    const auto& equips = GameData::Instance().pWeaponData().pEquips();
    const Status& s = index >= 0 && index < static_cast<int32_t>(equips.size())
                          ? equips[static_cast<size_t>(index)].pStatus()
                          : _weapon->pStatus();
    // Attack, defence and maximum hit points are weighted by table values and added up as double.
    // The sum is cut to a whole number just for display, so the fractions of the three parts still
    // count together.
    const double power = static_cast<double>(s.pAtt_Cal()) * _101_global_value::Value2(101030) +
                         static_cast<double>(s.pDef_Cal()) * _101_global_value::Value2(101031) +
                         static_cast<double>(s.pHpMax_Cal()) * _101_global_value::Value2(101032);
    SetText(_textAttPower,
            TableManager::GetString(kTextAttPower) + " " + Convert(engine::num::TruncToInt64(power)));
}

// rank counts from 0 and is shown from 1: rank 0 reads 1 plus the suffix in the first colour,
// while rank 5 reads 6 and is clamped to the fourth colour.
void UICom_Mine_HUD_WeaponRank_Item::SetRank(int32_t rank) {
    if (!_textRank) return;
    SetText(_textRank, std::to_string(rank + 1) + TableManager::GetString(kTextRankSuffix));
    _textRank->SetColor(_rankColors[static_cast<size_t>(std::clamp(rank, 0, 3))]);
}

// Sets the goal of the count-up: 250 of a total of 1000 is a share of 0.25, and a total of 0 gives
// 0 instead of a division by zero. The old routine is stopped first, so two never write the same
// row. The new one starts from _damage_2, the figure on screen, and the number carries on without
// a jump.
void UICom_Mine_HUD_WeaponRank_Item::SetDamage(int64_t damage, int64_t damage_total) {
    _damage = damage;
    _damage_Total = damage_total;
    _damage_percent_1 =
        damage_total == 0 ? 0.0 : static_cast<double>(damage) / static_cast<double>(damage_total);
    engine::routine::Stop(_countUp);
    _countUp = engine::StartRoutine(this, CoUpdate(), {.name = "UICom_Mine_HUD_WeaponRank_Item.CoUpdate"});
}

void UICom_Mine_HUD_WeaponRank_Item::Draw() {
    SetText(_textDamge, TableManager::GetString(kTextDamage) + " " + Convert(_damage_2));
    SetText(_textDamgePercent, Fmt("{0:F1}%", _damage_percent_2 * 100.0));
    if (_sliderDamageProgress) _sliderDamageProgress->SetValue(static_cast<float>(_damage_percent_2));
}

// Moves the shown damage and share in a straight line from their present values to the goal. p is
// twice the elapsed time, so it reaches 1 after half a second: going from 0 to 1000, a quarter of
// a second in shows 500.
engine::Routine UICom_Mine_HUD_WeaponRank_Item::CoUpdate() {
    if (_damage == _damage_2) co_return;
    const int64_t from = _damage_2, gap = _damage - from;
    const double shareFrom = _damage_percent_2, shareGap = _damage_percent_1 - shareFrom;
    double t = 0;
    while (t < kCountUpSeconds) {
        const double p = 2.0 * t;
        _damage_2 = from + engine::num::TruncToInt64(p * static_cast<double>(gap));
        _damage_percent_2 = shareFrom + shareGap * p;
        Draw();
        co_await engine::NextFrame();
        // Unscaled time keeps the count running at the same pace when the game is slowed or
        // paused.
        t += engine::Time::unscaledDeltaTime();
    }
    // Frames don't land exactly on the end of the time span, so the goal itself is written once
    // more after the loop.
    _damage_2 = _damage;
    _damage_percent_2 = _damage_percent_1;
    Draw();
}

// --- ranking

void UICom_Mine_HUD_WeaponRank::Awake() {
    _rtSlots = tp::FindComponent<engine::RectTransform>(gameObject(), "Slots");
    InitSlots();
}

// Makes one row for each equip slot up front; Refresh then reuses these rows and hides the ones it
// doesn't need. If Slots isn't found, the rows go straight under this object.
void UICom_Mine_HUD_WeaponRank::InitSlots() {
    SceneObject* parent = _rtSlots ? _rtSlots->gameObject() : gameObject();
    for (size_t i = 0; i < WeaponData::kEquipCount; ++i) {
        SceneObject* item = UICom_Mine_HUD_WeaponRank_Item::AddTo(parent, "Item_" + std::to_string(i));
        _slots.emplace_back(item->GetComponent<UICom_Mine_HUD_WeaponRank_Item>());
    }
}

// Hides the rows, then hands them out again to the equipped weapons. It is called when the HUD is
// shown, so weapons changed between runs are picked up here.
void UICom_Mine_HUD_WeaponRank::Refresh() {
    for (const auto& slot : _slots)
        if (auto* item = slot.Get()) item->pGbj()->SetActive(false);
    size_t next = 0;
    const auto& equips = GameData::Instance().pWeaponData().pEquips();
    for (const EquipInfo& equip : equips) {
        // next moves on just for slots that hold a weapon, so an empty equip slot leaves no gap
        // between the rows.
        if (!equip.pWeapon() || next >= _slots.size()) continue;
        UICom_Mine_HUD_WeaponRank_Item* item = _slots[next++].Get();
        if (!item) continue;
        // The position is set anew because the sorting in Update may have changed the order of
        // _slots since the last run. next has already moved on, hence next - 1 below: the first
        // row sits at 68 * 2.5 = 170, the second at 102.
        item->pGbj()->SetActive(true);
        // Shown in equip-slot order, top to bottom.
        if (auto* rt = engine::RectTransform::Ensure(item->pGbj()))
            rt->SetAnchoredPosition({0, kItemGap * 2.5f - kItemGap * static_cast<float>(next - 1)});
        item->Init(equip.pWeapon());
    }
    // Matches a run without damage, so Update leaves the rows alone until the total moves away
    // from 0.
    _playDamage = 0;
}

// Does its work when the total damage of the run has changed. Then the active rows get their new
// damage and share, the list is sorted and the ranks are written. The sorting reorders _slots
// alone: the rows stay where Refresh put them and just their rank text changes.
void UICom_Mine_HUD_WeaponRank::Update() {
    const MineData& mine = GameData::Instance().pMineData();
    if (mine.pPlayDamage() == _playDamage) return;
    _playDamage = mine.pPlayDamage();
    for (const auto& slot : _slots) {
        UICom_Mine_HUD_WeaponRank_Item* item = slot.Get();
        if (!item || !item->pGbj()->activeSelf()) continue;
        const int32_t index = item->pWeapon() ? item->pWeapon()->pEquipIndex() : 0;
        item->SetDamage(mine.GetWeaponDamage(index), _playDamage);
    }
    // Active items first, the larger damage first; ties keep no promised order.
    std::stable_sort(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
        const auto* x = a.Get();
        const auto* y = b.Get();
        // A row that is gone or switched off counts as off. Two such rows compare as equal, which
        // keeps the comparison consistent, as std::stable_sort requires.
        const bool xOn = x && x->pGbj()->activeSelf(), yOn = y && y->pGbj()->activeSelf();
        if (xOn != yOn) return xOn;
        return xOn && x->pDamage() > y->pDamage();
    });
    // Thanks to the sorting the active rows fill the front of the list without gaps, so the index
    // is the rank.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (auto* item = _slots[i].Get(); item && item->pGbj()->activeSelf())
            item->SetRank(static_cast<int32_t>(i));
}

// --- HUD

void UIPanel_Mine_HUD::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine_HUD;
    _isFade = false;
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
    SceneObject* root = gameObject();
    _textPlayingTime = tp::FindComponent<engine::Text>(root, "TextPlayingTime");
    _textDamageCur = tp::FindComponent<engine::Text>(root, "TextDamageCur");
    _textDamageBest = tp::FindComponent<engine::Text>(root, "TextDamageBest");
    _textTeamAttPower = tp::FindComponent<engine::Text>(root, "TextTeamAttPower");
    _hudHp = tp::FindComponent<UICom_Mine_HUD_HP>(root, "HudHp");
    _weaponRank = tp::FindComponent<UICom_Mine_HUD_WeaponRank>(root, "WeaponRank");
    _gbjMenus = root->Find("Menus");
    tp::BindClick(root->Find("Menus/BtnOption"), [this] { OnBtnOption(); });
    tp::BindClick(root->Find("Menus/BtnExit"), [this] { OnBtnExit(); });
}

// The remembered values go to -1 so that Refresh writes the texts again for the new run. The
// team's attack power is written here and not in Refresh, so it stays as it was at the start. The
// menus are turned on again because a confirmed exit hides them.
bool UIPanel_Mine_HUD::Show() {
    if (!UIPanel_Base::Show()) return false;
    _remainTime = -1;
    _damageCur = -1;
    _damageBest = -1;
    SetText(_textTeamAttPower,
            TableManager::GetString(kTextTeamAttPower) + "   " + Convert(WeaponManager::GetTeamAttPower()));
    if (UICom_Mine_HUD_HP* hp = _hudHp.Get()) hp->Init();
    Refresh();
    if (UICom_Mine_HUD_WeaponRank* rank = _weaponRank.Get()) rank->Refresh();
    if (SceneObject* menus = _gbjMenus.Get()) menus->SetActive(true);
    return true;
}

void UIPanel_Mine_HUD::Update() {
    Refresh();
}

// Runs on each Update, so a string is built just when its number has moved. The time left is cut
// to a whole number first: 59.8 and 59.1 both count as 59.
void UIPanel_Mine_HUD::Refresh() {
    const int32_t r = engine::num::TruncToInt32(_mineData->pPlayTime_Max() - _mineData->pPlayTime_Cur());
    if (r != _remainTime) {
        _remainTime = r;
        _sb = TableManager::GetString(kTextRemainTime) + "  " + TimeUtils::GetRemainTimeString_9(r);
        SetText(_textPlayingTime, _sb);
    }
    if (_mineData->pPlayDamage() != _damageCur) {
        _damageCur = _mineData->pPlayDamage();
        _sb = TableManager::GetString(kTextDamageCur) + " " + Convert(_damageCur);
        SetText(_textDamageCur, _sb);
    }
    if (_mineData->pBestDamage() != _damageBest) {
        _damageBest = _mineData->pBestDamage();
        SetText(_textDamageBest, TableManager::GetString(kTextDamageBest, Convert(_damageBest)));
    }
}

void UIPanel_Mine_HUD::OnBtnOption() {
    ClickSound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Option);
}

void UIPanel_Mine_HUD::OnBtnExit() {
    ClickSound();
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->Pause(TimeScaler::EPauseOwnerType::MineExit);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Held as a Ref because the answer may come after the HUD has gone; the broadcast below
    // doesn't need it.
    engine::Ref<UIPanel_Mine_HUD> self = this;
    ui->ShowMessageBox(TableManager::GetString(kTextExit), EMessageBoxType::ConfirmCancel,
                       [self](bool confirmed) {
                           // Either answer gives back the pause taken under the same owner, and
                           // does so before the exit is announced, so the listeners don't run
                           // under this pause.
                           if (TimeScaler* scaler = TimeScaler::Instance())
                               scaler->Resume(TimeScaler::EPauseOwnerType::MineExit);
                           if (!confirmed) return;
                           ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnMineExit());
                           // With the menus hidden the exit can't be asked for a second time while
                           // the run is being ended.
                           if (UIPanel_Mine_HUD* hud = self.Get())
                               if (SceneObject* menus = hud->_gbjMenus.Get()) menus->SetActive(false);
                       });
}

// --- result

void UIPanel_Mine_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine_Result;
    _isFade = false;
    _mineData = &GameData::Instance().pMineData();
    SceneObject* root = gameObject();
    _rtContainer = tp::FindComponent<engine::RectTransform>(root, "Container");
    _textDamageBest = tp::FindComponent<engine::Text>(root, "Container/TextDamageBest");
    _textDamageCur = tp::FindComponent<engine::Text>(root, "Container/TextDamageCur");
    _textDamageCur_2 = tp::FindComponent<engine::Text>(root, "Container/TextDamageCur_2");
    _textDamageOneDay = tp::FindComponent<engine::Text>(root, "Container/TextDamageOneDay");
    _textReward = tp::FindComponent<engine::Text>(root, "Container/TextReward");
    _textRewardBonus = tp::FindComponent<engine::Text>(root, "Container/TextRewardBonus");
    _btnClose = tp::FindComponent<engine::Selectable>(root, "Container/BtnClose");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
    tp::BindClick(root->Find("Container/BtnHelp"), [this] { OnBtnHelp(); });
    _popupRewardDesc = tp::FindComponent<UICom_Mine_RewardDesc>(root, "RewardDesc");
    if (UICom_Mine_RewardDesc* desc = _popupRewardDesc.Get()) desc->Hide();
}

// Fills the window for one finished run and has to be called for each, since it also makes the
// close button usable again. The best damage from before the run is passed in, so that the gain is
// measured against the old record even if MineData already holds the new one.
void UIPanel_Mine_Result::Init(int64_t beforeBestDamage, int64_t rewardObsidian, int64_t rewardObsidianBonus,
                               bool isAutoHide) {
    _isAutoHide = isAutoHide;
    if (engine::RectTransform* body = _rtContainer.Get()) {
        // The box starts at zero size and grows to full size from there. Setting it here lets the
        // effect play again when the window is used for another run.
        body->gameObject()->SetLocalScale({0, 0, 1});
        engine::tween::Scale(body->gameObject(), 1.0f, 0.5f)
            .SetEase(engine::tween::Ease::OutBack)
            .SetUpdate(true);
    }
    SetText(_textDamageBest, Convert(beforeBestDamage));
    const int64_t damage = _mineData->pPlayDamage();
    SetText(_textDamageCur, Convert(damage));
    // A run of 1500 against a former best of 1000 shows its gain of 500 in green, while 800 or
    // exactly 1000 shows (-). The saturating difference can't overflow.
    const int64_t d = engine::num::SaturatingSub(damage, beforeBestDamage);
    SetText(_textDamageCur_2,
            d <= 0 ? std::string("(-)") : Fmt("<color=#00FF2AFF>({0})</color>", Convert(d, true)));
    SetText(_textDamageOneDay, Convert(_mineData->pDayDamage()));
    // A bonus of 0 or less clears the text, so a figure from an earlier run doesn't stay behind.
    SetText(_textRewardBonus,
            rewardObsidianBonus <= 0 ? std::string() : Fmt("[{0}]", Convert(rewardObsidianBonus, true)));
    SetText(_textReward, Convert(rewardObsidian));
    if (engine::Selectable* close = _btnClose.Get()) close->SetInteractable(true);
    if (UICom_Mine_RewardDesc* desc = _popupRewardDesc.Get()) desc->Hide();
}

// The button's interactable state doubles as a mark that closing has begun. A second press, or the
// back button after a press, finds it off and returns, so the message goes out once for each Init.
void UIPanel_Mine_Result::OnBtnClose(bool isSound) {
    if (engine::Selectable* close = _btnClose.Get()) {
        if (!close->interactable()) return;
        close->SetInteractable(false);
    }
    if (isSound) ClickSound();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnCloseMineResult());
    // Without _isAutoHide the window stays up after the broadcast, and hiding it is left to
    // others.
    if (_isAutoHide) Hide(false);
}

// Takes the same path as the button, without the click sound, so the close message is sent here
// too and a repeated press has no effect.
bool UIPanel_Mine_Result::HideByBackButton() {
    OnBtnClose(false);
    return true;
}

void UIPanel_Mine_Result::OnBtnHelp() {
    ClickSound();
    if (UICom_Mine_RewardDesc* desc = _popupRewardDesc.Get()) desc->Show();
}

// --- sorting

void SortingLayerController_Mine::Awake() {
    // Both renderers share one sorting layer, and the order within it decides: the cover with 1 is
    // drawn over the mine with 0. An unset renderer is skipped.
    if (engine::Renderer* mine = _mine.Get()) {
        mine->SetSortingLayerID(SortingLayers::_mine);
        mine->SetSortingOrder(0);
    }
    if (engine::Renderer* cover = _cover.Get()) {
        cover->SetSortingLayerID(SortingLayers::_mine);
        cover->SetSortingOrder(1);
    }
}
