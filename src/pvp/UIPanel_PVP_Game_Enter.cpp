/*
 * Builds and runs the league lobby, where the player compares their own card with the enemy's,
 * swaps the enemy, buys tickets and starts a match. Awake binds the widgets and creates weapon
 * slots for both layouts; Init picks the league and does the full refresh. While the lobby is
 * shown, Step compares cached ticket and time values with the game data and rewrites only what
 * changed. Server requests answer through callbacks, and starting or leaving a match is passed on
 * by broadcast.
 */
#include "pvp/UIPanel_PVP_Game_Enter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Num.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UIPanel_PVP_RankInfo.h"
#include "pvp/UIPanel_PVP_RecordInfo.h"
#include "pvp/UIPanel_PVP_RewardInfo.h"
#include "pvp/UIPanel_PVP_RuleInfo.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using league_ui::WholeSeconds;
namespace tween = engine::tween;
using engine::SceneObject;

namespace {

// The index is the tier number, 0 to 3. The names form the object names, such as "LeagueGold" for
// tier 2, in both Lobby and Awake, so the order must match the captions below.
constexpr const char* kTierNames[4] = {"Bronze", "Silver", "Gold", "Master"};
constexpr int32_t kTierCaptions[4] = {captions::kBronze, captions::kSilver, captions::kGoldTier,
                                      captions::kMaster};

// The side becomes part of each child's name, so "My" gives "TextMyRank" and "Enemy" gives
// "TextEnemyRank", as Awake expects. The six rows step down by 38, from the name at 420 to the
// relic count at 230.
void Card(SceneObject* container, const std::string& side, float x) {
    const char* rows[] = {"Name", "Rank", "Rating", "Score", "Soul", "RelicCount"};
    float y = 420;
    for (const char* row : rows) {
        tp::Label(container, "Text" + side + row, {330, 34}, {x, y}, 22);
        y -= 38;
    }
    // Layout 1: one row of six; layout 2: two rows of three.
    auto* one = tp::Rect(container, "Gbj" + side + "WeaponSlotParent_1", {330, 56}, {x, 160});
    auto* two = tp::Rect(container, "Gbj" + side + "WeaponSlotParent_2", {330, 112}, {x, 160});
    // Both layouts are centred on their parent. In the single row, slot 0 sits at -137.5 and slot
    // 5 at 137.5. In the double row, slot 4 falls in column 1 of the lower row, at 0 and -28.
    for (int32_t i = 0; i < UIPanel_PVP_Game_Enter::kSlotCount; ++i) {
        tp::Rect(one->gameObject(), "Slot" + std::to_string(i), {50, 50},
                 {-137.5f + 55.0f * static_cast<float>(i), 0});
        tp::Rect(two->gameObject(), "Slot" + std::to_string(i), {50, 50},
                 {-55.0f + 55.0f * static_cast<float>(i % 3), i < 3 ? 28.0f : -28.0f});
    }
}

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& caption) {
    SceneObject* b = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(b, caption);
    return b;
}

void Lobby(SceneObject& root) {
    auto* container = tp::Rect(&root, "Container", {720, 1280});
    SceneObject* c = container->gameObject();
    tp::Picture(c, "Back", {0.08f, 0.09f, 0.14f, 0.92f}, {700, 1240})->SetRaycastTarget(false);
    for (int32_t t = 0; t < 4; ++t) {
        const float x = -255.0f + 170.0f * static_cast<float>(t);
        auto* box = tp::Rect(c, std::string("League") + kTierNames[t], {160, 90}, {x, 560});
        SceneObject* b = box->gameObject();
        tp::Picture(b, "Current", {0.5f, 0.32f, 0.04f, 1}, {160, 90})->SetRaycastTarget(false);
        tp::Label(b, "Tier", {150, 34}, {0, 20}, 22)->SetText(captions::Text(kTierCaptions[t]));
        tp::Label(b, "UserCount", {150, 34}, {0, -20}, 20);
        // Added last so that it darkens the labels of a tier the player is not in.
        tp::Picture(b, "Disabled", {0, 0, 0, 0.55f}, {160, 90})->SetRaycastTarget(false);
    }
    Card(c, "My", -178);
    Card(c, "Enemy", 178);
    tp::Label(c, "TextVs", {60, 40}, {0, 420}, 26)->SetText("VS");
    tp::Label(c, "TextRewardGem", {200, 36}, {-110, 80}, 22);
    tp::Label(c, "TextRewardHonor", {200, 36}, {110, 80}, 22);
    tp::Label(c, "TextRemainTicket", {440, 36}, {0, 30}, 22);
    tp::Label(c, "TextRemainTime", {440, 36}, {0, -20}, 22);
    SceneObject* enter = Button(c, "BtnEnter", {0, -130}, {300, 100}, "");
    tp::Picture(enter, "EnterText", {1, 1, 1, 0}, {200, 60})->SetRaycastTarget(false);
    Button(c, "BtnChangeEnemy", {-200, -240}, {240, 80}, "");
    tp::Label(c->Find("BtnChangeEnemy"), "TextChangeGem", {220, 70}, {}, 24)
        ->SetColor({0.12f, 0.12f, 0.15f, 1});
    Button(c, "BtnBuyTicket", {200, -240}, {240, 80}, "");
    tp::Label(c->Find("BtnBuyTicket"), "TextBuyTicket", {220, 70}, {}, 22)
        ->SetColor({0.12f, 0.12f, 0.15f, 1});
    const char* infos[] = {"BtnRankInfo", "BtnRecentRecord", "BtnRewardInfo", "BtnLeagueRule"};
    const int32_t infoCaptions[] = {captions::kRank, captions::kRecord, captions::kReward, captions::kRule};
    for (int32_t i = 0; i < 4; ++i)
        Button(c, infos[i], {-255.0f + 170.0f * static_cast<float>(i), -380}, {150, 70},
               captions::Text(infoCaptions[i]));
    Button(c, "BtnExit", {0, -470}, {200, 70}, captions::Text(captions::kExit));

    // The popup hangs from the root and not from the container, so it stays put when the container
    // slides. Its dim picture is left as a raycast target, unlike the lobby's plain backgrounds,
    // so taps beside the box do not reach the buttons below.
    auto* popup = tp::Rect(&root, "BuyTicketPopup", {720, 1280});
    tp::Cover(popup);
    SceneObject* p = popup->gameObject();
    tp::Picture(p, "Dim", {0, 0, 0, 0.6f}, {720, 1280});
    tp::Cover(engine::RectTransform::Of(p->Find("Dim")));
    tp::Picture(p, "Box", {0.15f, 0.16f, 0.22f, 1}, {480, 320});
    tp::Label(p, "TextNeedGem", {400, 60}, {0, 60}, 30);
    Button(p, "BtnConfirm", {-110, -80}, {180, 80}, captions::Text(captions::kOk));
    Button(p, "BtnCancel", {110, -80}, {180, 80}, captions::Text(captions::kCancel));
    root.AddComponent<UIPanel_PVP_Game_Enter>();
}

// Registration happens as a side effect of initialising this constant, before the lobby is first
// requested.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Game_Enter), Lobby);

int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}

void Toast(int32_t key, UIPanel_SimpleMsg::ShowPosition where) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(TableManager::GetString(key), where);
}

}  // namespace

// The container and the league boxes are used without a null check, so their names have to agree
// with those given in Lobby.
void UIPanel_PVP_Game_Enter::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Game_Enter;
    _isFade = false;
    _gameData = &GameData::Instance();
    _weaponData = &_gameData->pWeaponData();
    _pvpData = &_gameData->pPVPData();
    SceneObject* root = gameObject();
    SceneObject* c = root->Find("Container");
    auto text = [c](const std::string& path) { return tp::FindComponent<engine::Text>(c, path); };
    _rtContainer = engine::RectTransform::Of(c);
    for (int32_t t = 0; t < 4; ++t) {
        SceneObject* box = c->Find(std::string("League") + kTierNames[t]);
        // The "Current" object fills two roles: the mark that is switched on for the player's tier
        // and the object whose scale is punched.
        _leagues[static_cast<size_t>(t)] = {box->Find("Current"), box->Find("Disabled"), box->Find("Current"),
                                            tp::FindComponent<engine::Text>(box, "UserCount")};
    }
    _textMyName = text("TextMyName");
    _textMyRank = text("TextMyRank");
    _textMyRating = text("TextMyRating");
    _textMyScore = text("TextMyScore");
    _textMySoul = text("TextMySoul");
    _textMyRelicCount = text("TextMyRelicCount");
    _textEnemyName = text("TextEnemyName");
    _textEnemyRank = text("TextEnemyRank");
    _textEnemyRating = text("TextEnemyRating");
    _textEnemyScore = text("TextEnemyScore");
    _textEnemySoul = text("TextEnemySoul");
    _textEnemyRelicCount = text("TextEnemyRelicCount");
    _gbjMyWeaponSlotParent_1 = c->Find("GbjMyWeaponSlotParent_1");
    _gbjMyWeaponSlotParent_2 = c->Find("GbjMyWeaponSlotParent_2");
    _gbjEnemyWeaponSlotParent_1 = c->Find("GbjEnemyWeaponSlotParent_1");
    _gbjEnemyWeaponSlotParent_2 = c->Find("GbjEnemyWeaponSlotParent_2");
    _textRewardGem = text("TextRewardGem");
    _textRewardHonor = text("TextRewardHonor");
    _textChangeGem = text("BtnChangeEnemy/TextChangeGem");
    _imgEnterText = tp::FindComponent<engine::Image>(c, "BtnEnter/EnterText");
    _textRemainTicket = text("TextRemainTicket");
    _textRemainTime = text("TextRemainTime");
    _gbjBuyTicket = c->Find("BtnBuyTicket");
    _textBuyTicket = text("BtnBuyTicket/TextBuyTicket");
    _gbjBuyTicketPopup = root->Find("BuyTicketPopup");
    _textBuyTicketPopupNeedGem = tp::FindComponent<engine::Text>(root, "BuyTicketPopup/TextNeedGem");

    // Tall screens take the two-row layout.
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    // The floor of 1 keeps the ratio below from dividing by zero.
    const float h = static_cast<float>(std::max(1, engine::Device::ScreenHeight()));
    // A 720 by 1280 screen gives 0.5625 and keeps the single row; 1080 by 2160 gives exactly 0.5
    // and takes two rows.
    _isLayout2 = w / h <= 0.5f;
    SetActive(_gbjMyWeaponSlotParent_1, !_isLayout2);
    SetActive(_gbjEnemyWeaponSlotParent_1, !_isLayout2);
    SetActive(_gbjMyWeaponSlotParent_2, _isLayout2);
    SetActive(_gbjEnemyWeaponSlotParent_2, _isLayout2);
    // This is the resting place that every slide starts from or returns to, so it is read here,
    // before any animation has moved the container.
    if (auto* rt = _rtContainer.Get()) _posContainer = rt->anchoredPosition();

    // Slots are collected in the order of their number, so a position in the list is the equip
    // index.
    auto anchors = [](const engine::Ref<SceneObject>& parent,
                      std::vector<engine::Ref<engine::RectTransform>>& out) {
        for (int32_t i = 0; i < kSlotCount; ++i)
            out.emplace_back(engine::RectTransform::Of(parent->Find("Slot" + std::to_string(i))));
    };
    anchors(_gbjMyWeaponSlotParent_1, _rtMyWeaponSlots_1);
    anchors(_gbjMyWeaponSlotParent_2, _rtMyWeaponSlots_2);
    anchors(_gbjEnemyWeaponSlotParent_1, _rtEnemyWeaponSlots_1);
    anchors(_gbjEnemyWeaponSlotParent_2, _rtEnemyWeaponSlots_2);
    auto widgets = [](const std::vector<engine::Ref<engine::RectTransform>>& at,
                      std::vector<engine::Ref<UICom_WeaponSlot>>& out) {
        for (const auto& anchor : at) {
            SceneObject* made =
                engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, anchor->gameObject());
            auto* slot = made ? made->GetComponent<UICom_WeaponSlot>() : nullptr;
            if (!slot) continue;
            ScriptExtensions::ResetTransformUnder(made, anchor->gameObject());
            // The widget takes the size of its anchor in place of the one from its own template.
            if (auto* rt = slot->pRT()) rt->SetSizeDelta(anchor->sizeDelta());
            made->SetAsLastSibling();
            slot->HideGoldLevel();
            out.emplace_back(slot);
        }
    };
    // Widgets are made for the hidden layout too, which is why the code that fills slots goes
    // through both lists.
    for (size_t i = 0; i < _rtMyWeaponSlots_1.size() && i < _rtMyWeaponSlots_2.size(); ++i) {
        widgets({_rtMyWeaponSlots_1[i]}, _myWeaponSlots_1);
        widgets({_rtMyWeaponSlots_2[i]}, _myWeaponSlots_2);
    }
    for (size_t i = 0; i < _rtEnemyWeaponSlots_1.size() && i < _rtEnemyWeaponSlots_2.size(); ++i) {
        widgets({_rtEnemyWeaponSlots_1[i]}, _enemyWeaponSlots_1);
        widgets({_rtEnemyWeaponSlots_2[i]}, _enemyWeaponSlots_2);
    }

    tp::BindClick(c->Find("BtnExit"), [this] { OnBtnExit(); });
    tp::BindClick(c->Find("BtnEnter"), [this] { OnBtnEnter(); });
    tp::BindClick(c->Find("BtnChangeEnemy"), [this] { OnBtnChangeEnemy(); });
    tp::BindClick(c->Find("BtnBuyTicket"), [this] { OnBtnBuyTicket(); });
    tp::BindClick(c->Find("BtnRankInfo"), [this] { OnBtnRankInfo(); });
    tp::BindClick(c->Find("BtnRecentRecord"), [this] { OnBtnRecentRecord(); });
    tp::BindClick(c->Find("BtnRewardInfo"), [this] { OnBtnRewardInfo(); });
    tp::BindClick(c->Find("BtnLeagueRule"), [this] { OnBtnLeagueRule(); });
    tp::BindClick(root->Find("BuyTicketPopup/BtnConfirm"), [this] { OnBtnBuyTicketConfirm(); });
    tp::BindClick(root->Find("BuyTicketPopup/BtnCancel"), [this] { OnBtnBuyTicketCancel(); });
    SetActive(_gbjBuyTicketPopup, false);
}

// The price key rises as purchases are used up: with 3 left it is 101698, and with 1 left it is
// 101700. A count outside 1 to kBuyLimit gives 0 and reads no table entry.
int64_t UIPanel_PVP_Game_Enter::TicketPrice(int32_t buyTicketRemain) {
    if (buyTicketRemain < 1 || buyTicketRemain > kBuyLimit) return 0;
    return G(101701 - buyTicketRemain);
}

// Each pair holds the gem key and then the honour key of one tier, so tier 1 reads 101647 and
// 101648. Both outputs are cleared first, and an unknown tier therefore yields zeros.
void UIPanel_PVP_Game_Enter::WinReward(int32_t tier, int64_t& gem, int64_t& honor) {
    static constexpr std::array<std::pair<int32_t, int32_t>, 4> kKeys = {
        {{101614, 101615}, {101647, 101648}, {101649, 101650}, {101651, 101652}}};
    gem = honor = 0;
    if (tier < 0 || tier > 3) return;
    gem = G(kKeys[static_cast<size_t>(tier)].first);
    honor = G(kKeys[static_cast<size_t>(tier)].second);
}

// Fills the lobby before moving it, so the data is in place when the slide starts. Without the
// animation the container simply goes to its resting place.
void UIPanel_PVP_Game_Enter::Init(EPVPType type, bool isAnim) {
    _pvpType = type;
    if (type == EPVPType::NormalLeague) Refresh_Nor();
    auto* rt = _rtContainer.Get();
    if (!rt) return;
    // A slide still running would go on moving the container after the position is set, so it is
    // stopped first.
    tween::Kill(rt->gameObject());
    rt->SetAnchoredPosition(_posContainer);
    if (isAnim) {
        rt->SetAnchoredPosition({_posContainer.x, _posContainer.y - kSlide});
        tween::AnchorPosY(rt, _posContainer.y, kSlideSeconds).SetUpdate(true);
    }
}

// Only the normal league has content to refresh; for other types this does nothing.
void UIPanel_PVP_Game_Enter::Refresh() {
    if (_pvpType == EPVPType::NormalLeague) Refresh_Nor();
}

bool UIPanel_PVP_Game_Enter::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (auto* rt = _rtContainer.Get()) {
        tween::Kill(rt->gameObject());
        // Starting a match leaves the container moved down by kSlide, so each opening puts it
        // back.
        rt->SetAnchoredPosition(_posContainer);
    }
    _remainTimeOfWeek = -1;
    _remainTimeOfToday = -1;
    // If a CoEnter was cut off while waiting for its reply, the flag would still be set and the
    // enter button would stay dead.
    _isEntering = false;
    SetActive(_gbjBuyTicketPopup, false);
    Step();
    // Stopping the old routine keeps repeated openings from running several pulses on the same
    // label.
    engine::routine::Stop(_pulse);
    _pulse = engine::StartRoutine(this, CoRemainTimeUpdate(),
                                  {.name = "UIPanel_PVP_Game_Enter.CoRemainTimeUpdate"});
    return true;
}

// Rewrites the whole lobby from the current data: tier boxes, the player's card, the enemy's card,
// rewards, prices and tickets. It can be called again at any time after Awake, since each part is
// set outright and nothing builds on the previous contents.
void UIPanel_PVP_Game_Enter::Refresh_Nor() {
    const PVPData::NorInfo& nor = _pvpData->pNorInfo();
    const int32_t tier = nor.pTier();
    for (int32_t t = 0; t < 4; ++t) {
        auto& box = _leagues[static_cast<size_t>(t)];
        const bool current = t == tier;
        SetActive(box._gbjCurrent, current);
        SetActive(box._gbjDisabled, !current);
        if (current)
            if (auto* anim = box._animCurrent.Get()) {
                tween::Kill(anim);
                // A punch that is stopped halfway leaves the box at an odd scale, so the scale is
                // reset before the next one starts.
                anim->SetLocalScale({1, 1, 1});
                tween::PunchScale(anim, {0.1f, 0.1f, 0}, 0.5f).SetUpdate(true);
            }
    }
    const int32_t counts[4] = {nor.pUserCountTier_0(), nor.pUserCountTier_1(), nor.pUserCountTier_2(),
                               nor.pUserCountTier_3()};
    for (int32_t t = 0; t < 4; ++t)
        SetText(_leagues[static_cast<size_t>(t)]._textUserCount,
                TableManager::GetString(kTextUserCount, counts[t]));

    SetText(_textMyName, _gameData->GetPlayerName());
    SetText(_textMyRating, TableManager::GetString(kTextRating, nor.pRating()));
    SetText(_textMyRank, TableManager::GetString(kTextRank, nor.pRankMy(),
                                                 PVPData::Percentile(nor.pRankMy(), nor.pRankLast())));
    // One count is widened to 64 bits before the addition, so the total number of games cannot
    // overflow.
    SetText(_textMyScore, TableManager::GetString(kTextScore, int64_t{nor.pWin()} + nor.pLose(), nor.pWin(),
                                                  nor.pLose(), PVPData::WinRate(nor.pWin(), nor.pLose())));
    int64_t soul = 0;
    // Only ego weapons count. An empty slot or another kind of weapon fails the cast and adds
    // nothing, and the sum stops at the limit instead of wrapping.
    for (const EquipInfo& equip : _weaponData->pEquips())
        if (auto* ego = dynamic_cast<const WeaponInfo_Ego*>(equip.pWeapon().get()))
            soul = engine::num::SaturatingAdd(soul, ego->GetConsumedSoul());
    SetText(_textMySoul, TableManager::GetString(kTextSoul, Short(soul)));

    // The enemy's percentile is worked out against the same last rank as the player's.
    Init_Enemy(nor.pEnemy().get(), nor.pRankLast());

    const auto& equips = _weaponData->pEquips();
    for (auto* list : {&_myWeaponSlots_1, &_myWeaponSlots_2})
        for (size_t i = 0; i < list->size(); ++i) {
            UICom_WeaponSlot* slot = (*list)[i].Get();
            if (!slot) continue;
            // The player's weapons are matched by their place in the equip list. Slots past the
            // end of a shorter list, or with no weapon, are hidden.
            const auto& weapon = i < equips.size() ? equips[i].pWeapon() : nullptr;
            slot->gameObject()->SetActive(weapon != nullptr);
            if (weapon) slot->Init(weapon, false);
        }

    int64_t gem = 0, honor = 0;
    WinReward(tier, gem, honor);
    SetText(_textRewardGem, Short(gem));
    SetText(_textRewardHonor, Short(honor));
    SetText(_textChangeGem, Short(G(kChangeEnemyPriceKey)));
    if (auto* img = _imgEnterText.Get())
        if (auto* resources = ResourceManager::Instance())
            if (auto sprite = resources->GetSprite_PVP_Enter()) {
                img->SetSprite(sprite);
                // The picture is built fully transparent and turns opaque only once it has a
                // sprite, so a missing sprite does not show as a white block.
                img->SetColor({1, 1, 1, 1});
                img->SetNativeSize();
            }
    // Both writers below read these cached values, so the cache has to be updated before they are
    // called.
    _ticket = _pvpData->pTicket();
    _remainTicketTime = _pvpData->pTicketRemainTime();
    WriteTicketLine();
    WriteBuyTicket();
    SetText(_textMyRelicCount, TableManager::GetString(kTextRelic, RelicManager::GetEquipCount()));
}

// Hides the weapon slots as well as the texts. Init_Enemy then turns on only the slots it fills,
// so no weapon of the previous enemy remains.
void UIPanel_PVP_Game_Enter::ClearEnemy() {
    for (const auto* t : {&_textEnemyName, &_textEnemyRank, &_textEnemyRating, &_textEnemyScore,
                          &_textEnemySoul, &_textEnemyRelicCount})
        SetText(*t, "");
    for (auto* list : {&_enemyWeaponSlots_1, &_enemyWeaponSlots_2})
        for (auto& ref : *list)
            if (auto* slot = ref.Get()) slot->gameObject()->SetActive(false);
}

void UIPanel_PVP_Game_Enter::Init_Enemy(const PVPEnemyInfo* enemy, int32_t rankLast) {
    // Without an enemy its card stays empty rather than reading one that is not there.
    ClearEnemy();
    if (!enemy) return;
    SetText(_textEnemyName, enemy->pName());
    SetText(_textEnemyRating, TableManager::GetString(kTextRating, enemy->pRating()));
    SetText(_textEnemyRank, TableManager::GetString(kTextRank, enemy->pRank(),
                                                    PVPData::Percentile(enemy->pRank(), rankLast)));
    SetText(_textEnemyScore,
            TableManager::GetString(kTextScore, int64_t{enemy->pWin()} + enemy->pLose(), enemy->pWin(),
                                    enemy->pLose(), PVPData::WinRate(enemy->pWin(), enemy->pLose())));
    int64_t soul = 0;
    for (const auto& weapon : enemy->pWeapons())
        if (weapon) soul = engine::num::SaturatingAdd(soul, weapon->GetConsumedSoul());
    SetText(_textEnemySoul, TableManager::GetString(kTextSoul, Short(soul)));
    SetText(_textEnemyRelicCount, TableManager::GetString(kTextRelic, enemy->pRelicCount()));
    for (auto* list : {&_enemyWeaponSlots_1, &_enemyWeaponSlots_2})
        for (const auto& weapon : enemy->pWeapons()) {
            if (!weapon) continue;
            const int32_t at = weapon->pEquipIndex();
            // Enemy weapons carry their own slot number and are not placed by list order. With six
            // slots, 0 to 5 are accepted, and -1 or 6 is passed over.
            if (at < 0 || static_cast<size_t>(at) >= list->size()) continue;
            if (auto* slot = (*list)[static_cast<size_t>(at)].Get()) {
                slot->gameObject()->SetActive(true);
                slot->Init(weapon, false);
            }
        }
}

void UIPanel_PVP_Game_Enter::WriteTicketLine() {
    const int32_t max = _pvpData->pTicketMax();
    // The countdown belongs to the next ticket, so it appears only below the maximum; a count at
    // or above it takes the text without a timer.
    if (_ticket < max)
        SetText(_textRemainTicket,
                TableManager::GetString(kTextTicketTimer, _ticket, max,
                                        TimeUtils::GetRemainTimeString_5(WholeSeconds(_remainTicketTime))));
    else
        SetText(_textRemainTicket, TableManager::GetString(kTextTicketFull, _ticket, max));
}

void UIPanel_PVP_Game_Enter::WriteBuyTicket() {
    const int32_t remain = _pvpData->pBuyTicketRemain();
    // Buying is offered only when no ticket is left and purchases remain. One ticket in hand hides
    // the button even with purchases to spare.
    const bool show = _ticket < 1 && remain >= 1;
    SetActive(_gbjBuyTicket, show);
    if (show) SetText(_textBuyTicket, TableManager::GetString(kTextBuyTicket, remain, kBuyLimit));
}

// Called from Show and then from Update while the lobby is open. Each cached value is compared
// with the game data, so an unchanged label is not written again.
void UIPanel_PVP_Game_Enter::Step() {
    if (_ticket < _pvpData->pTicketMax() && _pvpData->pTicketRemainTime() != _remainTicketTime) {
        _remainTicketTime = _pvpData->pTicketRemainTime();
        WriteTicketLine();
    }
    // This check comes after the timer's, so when a new ticket arrives the line ends up with the
    // new count, and without a timer if the maximum was reached. The buy button depends on the
    // count and is updated with it.
    if (_pvpData->pTicket() != _ticket) {
        _ticket = _pvpData->pTicket();
        WriteTicketLine();
        WriteBuyTicket();
    }
    // One label serves two countdowns. Tiers 0 to 2 show the time left in the day and tier 3 the
    // time left in the season. Both caches are kept up to date whatever the tier, but only one of
    // the two branches writes the text.
    const int32_t tier = _pvpData->pNorInfo().pTier();
    const int32_t r = WholeSeconds(_gameData->pRemainTimeOfToday());
    if (r != _remainTimeOfToday) {
        _remainTimeOfToday = r;
        if (tier <= 2)
            SetText(_textRemainTime,
                    TableManager::GetString(kTextRemainDay, TimeUtils::GetRemainTimeString_8(r)));
    }
    const int32_t w = WholeSeconds(_gameData->pRemainTimeOfWeek());
    if (w != _remainTimeOfWeek) {
        _remainTimeOfWeek = w;
        if (tier == 3)
            SetText(_textRemainTime,
                    TableManager::GetString(kTextRemainSeason, TimeUtils::GetRemainTimeString_6(w)));
    }
}

void UIPanel_PVP_Game_Enter::Update() {
    if (IsShow()) Step();
}

// Makes the time label pulse for tier 3. The scale is reset first, because a pulse stopped midway
// would leave the text enlarged, and lower tiers end there. The tier is read once, so a change
// takes effect at the next Show.
engine::Routine UIPanel_PVP_Game_Enter::CoRemainTimeUpdate() {
    auto* label = _textRemainTime.Get();
    if (!label) co_return;
    SceneObject* o = label->gameObject();
    tween::Kill(o);
    o->SetLocalScale({1, 1, 1});
    if (_pvpData->pNorInfo().pTier() < 3) co_return;
    co_await engine::WaitForSecondsRealtime(1.0);
    while (true) {
        // Two yoyo loops of 0.25 seconds grow the label to 1.1 and bring it back, so each pulse
        // takes half a second out of every 3.
        tween::Scale(o, 1.1f, 0.25f)
            .SetLoops(2, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::OutCubic)
            .SetUpdate(true);
        co_await engine::WaitForSecondsRealtime(3.0);
    }
}

void UIPanel_PVP_Game_Enter::OnBtnExit() {
    Sound();
    // The lobby does not hide itself here; leaving is up to whoever handles the message.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
}

void UIPanel_PVP_Game_Enter::OnBtnEnter() {
    Sound();
    if (_pvpData->pTicket() <= 0) {
        Toast(kTextNoTicket, UIPanel_SimpleMsg::ShowPosition::Bottom);
        return;
    }
    // Nothing goes out until an enemy is held, and one press sends one request.
    if (!_pvpData->pNorInfo().pEnemy() || _isEntering) return;
    engine::StartRoutine(this, CoEnter(), {.name = "UIPanel_PVP_Game_Enter.CoEnter"});
}

// Sends the enter request, waits for the reply, and only on success slides the lobby away and
// hides it. A refusal leaves the lobby as it was, with the button usable again.
engine::Routine UIPanel_PVP_Game_Enter::CoEnter() {
    WebClient* client = WebClient::Instance();
    if (!client) co_return;
    _isEntering = true;
    // The routine and the callback share ownership, so a late reply still has somewhere to write
    // if the routine has ended. The optional tells "no reply yet" apart from a refusal.
    auto result = std::make_shared<std::optional<bool>>();
    client->EnterPvpNor([result](bool ok) { *result = ok; });
    // The bare pointer is good for the whole wait because the routine's own shared pointer keeps
    // the value alive.
    co_await engine::WaitUntil([flag = result.get()] { return flag->has_value(); });
    _isEntering = false;
    if (!**result) co_return;
    if (auto* rt = _rtContainer.Get()) {
        tween::Kill(rt->gameObject());
        tween::AnchorPosY(rt, _posContainer.y - kSlide, kSlideSeconds).SetUpdate(true);
    }
    // The message goes out as the slide begins, so its listeners can start while the lobby is
    // still moving; Hide waits until the slide is over.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnEnterPVP());
    co_await engine::WaitForSecondsRealtime(kSlideSeconds);
    Hide(false);
}

void UIPanel_PVP_Game_Enter::OnBtnChangeEnemy() {
    Sound();
    // Having exactly the price is enough. The check spares a request that the player cannot pay
    // for.
    if (_gameData->GetGem() < G(kChangeEnemyPriceKey)) {
        Toast(kTextNoGem, UIPanel_SimpleMsg::ShowPosition::Bottom);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The reply may come after the lobby is gone, so the callback holds a Ref and checks it
    // instead of capturing the bare pointer.
    engine::Ref<UIPanel_PVP_Game_Enter> self(this);
    client->ChangePvpNorEnemy([self](bool ok) {
        UIPanel_PVP_Game_Enter* lobby = self.Get();
        if (!ok || !lobby) return;
        // The lobby is refreshed before the message is sent, so listeners find the new enemy
        // already on display.
        lobby->Refresh();
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPChangeEnemy());
    });
}

void UIPanel_PVP_Game_Enter::OnBtnBuyTicket() {
    Sound();
    SetActive(_gbjBuyTicketPopup, true);
    // The price is read each time the popup opens because it depends on how many purchases are
    // left.
    SetText(_textBuyTicketPopupNeedGem, Short(TicketPrice(_pvpData->pBuyTicketRemain())));
}

void UIPanel_PVP_Game_Enter::OnBtnBuyTicketConfirm() {
    Sound();
    // Worked out again from the current count rather than taken from the popup's text, and the
    // same amount is then sent with the request.
    const int64_t price = TicketPrice(_pvpData->pBuyTicketRemain());
    if (_gameData->GetGem() < price) {
        Toast(kTextNoGem, UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    engine::Ref<UIPanel_PVP_Game_Enter> self(this);
    client->BuyPvpTicket(price, [self](bool ok) {
        UIPanel_PVP_Game_Enter* lobby = self.Get();
        if (!ok || !lobby) return;
        // The ticket line is not touched here: Step notices the new count and updates both the
        // line and the buy button. After a failed purchase the popup stays open.
        SetActive(lobby->_gbjBuyTicketPopup, false);
        Toast(kTextBought, UIPanel_SimpleMsg::ShowPosition::Bottom);
    });
}

void UIPanel_PVP_Game_Enter::OnBtnBuyTicketCancel() {
    Sound();
    SetActive(_gbjBuyTicketPopup, false);
}

void UIPanel_PVP_Game_Enter::OnBtnRankInfo() {
    Sound();
    if (_pvpType != EPVPType::NormalLeague) return;
    const EPVPType type = _pvpType;
    // Captures only the league type, so it can open the ranking even if the lobby has gone by the
    // time the reply arrives.
    auto open = [type] {
        if (UIManager* ui = UIManager::Instance())
            if (auto* rank = dynamic_cast<UIPanel_PVP_RankInfo*>(ui->ShowPanel(EUIPanelType::PVP_RankInfo)))
                rank->Init(type);
    };
    // Records that are already loaded are shown at once without another request; otherwise the
    // panel opens only after a successful reply.
    if (_pvpData->pNorInfo().pRankRecords()) {
        open();
        return;
    }
    if (WebClient* client = WebClient::Instance())
        client->GetPVPNorRank([open](bool ok) {
            if (ok) open();
        });
}

// The panel has to be shown before Init can be called, since ShowPanel is what returns it. If it
// returns another type the cast gives null and Init is skipped.
void UIPanel_PVP_Game_Enter::OnBtnRecentRecord() {
    Sound();
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_PVP_RecordInfo*>(ui->ShowPanel(EUIPanelType::PVP_RecordInfo)))
            panel->Init(_pvpType);
}

void UIPanel_PVP_Game_Enter::OnBtnRewardInfo() {
    Sound();
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_PVP_RewardInfo*>(ui->ShowPanel(EUIPanelType::PVP_RewardInfo)))
            panel->Init(_pvpType);
}

// The normal league's rules are requested whatever type the lobby was opened with, unlike the
// record and reward buttons, which pass the current type.
void UIPanel_PVP_Game_Enter::OnBtnLeagueRule() {
    Sound();
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_PVP_RuleInfo*>(ui->ShowPanel(EUIPanelType::PVP_RuleInfo)))
            panel->Init(EPVPType::NormalLeague);
}
