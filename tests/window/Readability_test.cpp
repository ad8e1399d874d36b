// Every screen a player reaches, checked for readability on the draw list: the title road
// played against the devserver through the screens' buttons, then each game screen opened
// as its button opens it. The check runs in English and in Korean with the fonts' own
// measures. A later screen joins by a row in its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WindowFixture.h"
#include "battle/CameraManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/render/Backend.h"
#include "engine/render/window/Readability.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/render/window/WindowBackend.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "guild/BlockedUserInChat.h"
#include "guild/GuildData.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "guild/UIPanel_Chat.h"
#include "guild/UIPanel_Guild_List.h"
#include "guild/UIPanel_Guild_Main.h"
#include "guild/UIPanel_Guild_MakeGuild.h"
#include "modes/infinity/InfinityData.h"
#include "modes/infinity/UIPanel_Infinity.h"
#include "modes/infinity/UIPanel_Infinity_AskBuyBox.h"
#include "modes/infinity/UIPanel_Infinity_Game.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze.h"
#include "modes/maze/UIPanel_Maze_Stage_Result.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UICom_MineRanking.h"
#include "modes/mine/UICom_Popup_MineRankingReward_Result.h"
#include "modes/mine/UIPanel_Mine.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/UIPanel_Laboratory.h"
#include "progression/exhibitions/UIPanel_Exhibition.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "pvp/UICom_PVP_KnockoutStage_Rank.h"
#include "pvp/UICom_PVP_KnockoutStage_Rule.h"
#include "pvp/UIPanel_PVP_Game_Enter.h"
#include "pvp/UIPanel_PVP_Game_HUD.h"
#include "pvp/UIPanel_PVP_Game_Play.h"
#include "pvp/UIPanel_PVP_Game_Result.h"
#include "pvp/UIPanel_PVP_KnockoutStage.h"
#include "pvp/UIPanel_PVP_KnockoutStage_MatchStart.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Result.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_SeasonResult.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shop.h"
#include "pvp/UIPanel_PVP_Promote.h"
#include "pvp/UIPanel_PVP_RankInfo.h"
#include "pvp/UIPanel_PVP_RecordInfo.h"
#include "pvp/UIPanel_PVP_RewardInfo.h"
#include "pvp/UIPanel_PVP_RuleInfo.h"
#include "quests/Attendance.h"
#include "quests/ContentsLockData.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Attendance.h"
#include "quests/UIPanel_ContentUnlockReward.h"
#include "quests/UIPanel_Mission_Reward.h"
#include "quests/UIPanel_Post.h"
#include "quests/UIPanel_Post_Taken.h"
#include "quests/UIPanel_Quest.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "relics/UIPanel_WeaponAbility.h"
#include "relics/UIPanel_WeaponAbility_Gacha.h"
#include "relics/UIPanel_WeaponAbility_LevelUp.h"
#include "relics/UIPanel_WeaponAbility_Popup.h"
#include "relics/WeaponAbilityData.h"
#include "relics/screens/UIPanel_Relic_AskDisassemble.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "relics/screens/UIPanel_Relic_Option.h"
#include "relics/screens/UIPanel_Relic_Reinforce.h"
#include "shop/InAppManager.h"
#include "shop/Panel_Roulette.h"
#include "shop/ShopRecords.h"
#include "shop/UICom_HUD_Pakage.h"
#include "shop/UIPanel_Event.h"
#include "shop/UIPanel_Package_Collection.h"
#include "shop/UIPanel_Shop.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "shop/exchange/UIPanel_Shop_Exchange_AskBuyRelic.h"
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"
#include "skins/screens/UICom_Shop_SelectedSkin.h"
#include "skins/screens/UICom_Shop_Skin.h"
#include "skins/screens/UICom_Shop_SkinLevelUpEffect.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "stage/UICom_StageRanking.h"
#include "stage/UIPanel_OfflinePlay.h"
#include "stage/UIPanel_StageClear.h"
#include "stage/UIPanel_StageJump.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_120_relic.h"
#include "tables/_130_Randombox.h"
#include "tables/_135_contents_lock.h"
#include "tables/_991_text.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Account.h"
#include "ui/UIPanel_EffectGettingAsset.h"
#include "ui/UIPanel_ItemTaken.h"
#include "ui/UIPanel_NoticeBox.h"
#include "ui/UIPanel_SimpleNotice.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_Collection_Ego.h"
#include "weapons/screens/UICom_Weapon_Item.h"
#include "weapons/screens/UIPanel_Collection.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"
#include "weapons/screens/UIPanel_Post_Taken_GetEgoEffect.h"
#include "weapons/screens/UIPanel_Weapon.h"
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_DisassembleResult.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce_Result.h"
#include "weapons/screens/UIPanel_Weapon_Select.h"
#include "weapons/screens/WeaponGrowthScreen.h"

namespace {

using engine::SceneObject;
using testing_support::Panel;
using testing_support::Shown;
using testing_support::Title;
using testing_support::Visible;

// A result view of the account's first relic as the presentation leaves it, without its
// progress.
void ShowReinforceResult(UIManager* ui, bool success) {
    // The relics come from the account as it stands when the row is opened. The first one is used,
    // so the view needs at least one relic, which the guard below checks before front() is called
    // on the list.
    const auto& equips = GameData::Instance().pRelicData().pEquips();
    auto* r =
        dynamic_cast<UIPanel_Relic_Reinforce_Result*>(ui->ShowPanel(EUIPanelType::Relic_Reinforce_Result));
    // A null cast (a panel of another class under that type) or an account with no relic ends
    // here. The panel has already been shown by then, and the row's own close hides it again.
    if (!r || equips.empty()) return;
    // The order matters. Init gives the panel its relic, then the panel's routines are stopped, so
    // that the lines below have the last word on what is on and off instead of a presentation
    // still running.
    r->Init(equips.front(), {});
    r->StopAllRoutines();
    r->_gbjProgress->SetActive(false);
    r->_gbjBtnClose->SetActive(true);
    // One helper serves two rows: "relic reinforce success" passes true and "relic reinforce
    // failure" passes false. Both open the same panel type, so the view is chosen here and not by
    // the type.
    if (success)
        r->Success_Update();
    else
        r->Fail_Update();
}

// The exhibition panel with the first exhibitions open and slots in each state (tries left,
// taken, spent and locked, an ego weapon), on its list (key 0) or on one exhibition.
UIPanel_Exhibition* ShowExhibitions(UIManager* ui, int32_t key) {
    // The best stage is raised to at least 120 and never lowered: 80 becomes 120, 300 stays 300.
    // HideExhibitions does not set it back, so the rows after an exhibition row run with the
    // raised value.
    GameData& game = GameData::Instance();
    game.SetStageBest(std::max(game.GetStageBest(), 120));
    ExhibitionData& data = game.pExhibitionData();
    // The sample is put in once. Several rows call this function, and after the first the slots of
    // exhibition 1 are no longer empty, so the later calls reuse them. The lookup is tested for
    // null before its slots are read.
    if (data.GetExhibition(1) && data.GetExhibition(1)->_slots.empty()) {
        ExhibitionData::Record r;
        // Names the four values a sample slot differs in, so that the list below stays one line a
        // slot. The fields not set here keep what a new Slot holds.
        auto slot = [](int32_t weapon, int32_t remain, bool taken, bool locked) {
            ExhibitionData::Slot s;
            s._weaponKey = weapon;
            s._remainCount = remain;
            s._isTake = taken;
            s._isLock = locked;
            return s;
        };
        // Under 1: 102003 and 102004 still have tries (2 and 1), 102005 has none and is locked,
        // 103101 is taken. Under 2: 102006 is fresh and 102007 has no try left without being
        // locked. So the states named above each have a slot.
        r.slots = {{1, 0, slot(102003, 2, false, false)}, {1, 1, slot(102004, 1, false, false)},
                   {1, 2, slot(102005, 0, false, true)},  {1, 3, slot(103101, 2, true, false)},
                   {2, 0, slot(102006, 2, false, false)}, {2, 1, slot(102007, 0, false, false)}};
        r.exhibitions = {{1, true}};
        data.Refresh(r);
    }
    // The maker's anvil stands above the panel's layer; over the world map, where the panel
    // opens, the main screen is out of sight.
    if (UIPanel_Base* anvil = ui->FindPanel(EUIPanelType::WeaponGenerator))
        anvil->gameObject()->SetActive(false);
    // The records are filled before the panel is shown and Init comes last, so the panel has its
    // data when it is built. The cast may give null; the rows that go on to press something in the
    // panel test the returned pointer first.
    auto* panel = dynamic_cast<UIPanel_Exhibition*>(ui->ShowPanel(EUIPanelType::Exhibition));
    if (panel) panel->Init(data.GetExhibition(key));
    return panel;
}

// The counterpart of ShowExhibitions for the rows' close step. It puts the anvil back on the
// screen for the rows that follow; the sample slots and the raised best stage stay, and the guard
// in ShowExhibitions relies on those slots.
void HideExhibitions(UIManager* ui) {
    ui->HidePanel(EUIPanelType::Exhibition, true);
    if (UIPanel_Base* anvil = ui->FindPanel(EUIPanelType::WeaponGenerator))
        anvil->gameObject()->SetActive(true);
}

using Clock = std::chrono::steady_clock;

// One problem a line, each ended by a newline, for the message of a failed expectation. An empty
// list gives an empty string, so the callers can pass it without looking.
std::string Problems(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

// The game screens of the table are read in parts, each part in a run of its own that
// plays the title road first, so the runs go side by side; the title screens, the main
// screen and the fight are read in the first part.
constexpr size_t kParts = 4;
// The mine window over the game with no ticket left, a record and a day's ranking.
UIPanel_Mine* MineWindow(UIManager* ui) {
    // Fills the mine's data first and opens the window last, so the window opens on the sample.
    // Two rows, "mine result" and "mine run", call it for the data alone and hide the window at
    // once.
    MineData& mine = GameData::Instance().pMineData();
    MineData::Record r;
    // No ticket out of five, since the ticket video and the countdown show in that state. With a
    // ticket in hand those parts of the window would go unread.
    r.ticket = 0;
    r.ticket_max = 5;
    r.ticket_refresh_time_cycle = 3600;
    r.mine_data_key = 3;
    r.mine_hp = 1000000;
    r.damage_best = 1500300;
    r.damage_day = 1500300;
    mine.Init(r, 100);
    std::vector<MineRankingInfo> rows;
    // Six rows whose order agrees with their numbers: the daily damage falls from 8900000 at rank
    // 1 to 8400000 at rank 6. The best stage runs the other way, 40 to 240, so the columns have
    // numbers of two and three digits.
    for (int32_t rank = 1; rank <= 6; ++rank) {
        MineRankingInfo row;
        row._rank = rank;
        row._userName = "Miner" + std::to_string(rank);
        row._guildName = "Deep";
        row._damageDaily = 9000000 - rank * 100000;
        row._damageBest = 12000000;
        row._stageBest = 40 * rank;
        rows.push_back(row);
    }
    mine.Init_Ranking(std::move(rows), 1000, 300);
    // Null when the panel under this type is of another class. The rows that press a button of the
    // window test for it; those that want just the data drop the result.
    return dynamic_cast<UIPanel_Mine*>(ui->ShowPanel(EUIPanelType::Mine));
}

// The panel types a screen of the tables stands for are up, each with its own panel.
void ExpectPanelsOf(const std::string& screen);

// The parameter of one run of the big test: the language it plays in and which share of the table
// it reads. ReadingParts pairs two languages with kParts parts, which makes eight runs.
struct ReadingPart {
    engine::SystemLanguage language;
    size_t part;
};

// Adds an offscreen backend to the title road's fixture and the means to read a screen. Pass and
// Settle let frames go by, Check judges the last one drawn, and `checked` remembers which screens
// are done, which is what lets the title loop move on.
class Readability : public testing_support::TitleRoad, public testing::WithParamInterface<ReadingPart> {
protected:
    // The base comes first, for its world must stand before flags and language are changed. A
    // fatal failure in the base returns from the base alone, so it is asked for here; going on
    // would build a backend over a world half set up.
    void SetUp() override {
        TitleRoad::SetUp();
        if (HasFatalFailure()) return;
        confirmsNotice = false;  // it is read before it is confirmed
        restsOnlyForRequests = true;
        // The language is set before StartTitle is called in the test, so the title's own screens
        // are read in it too and not just the game screens after them.
        engine::Device::SetLanguage(GetParam().language);
        engine::render::WindowOptions options;
        options.window = false;
        options.drawWhenRead = true;  // the checks read the draw list; only the shots need pixels
        auto made = engine::render::WindowBackend::Create(options);
        ASSERT_TRUE(made) << made.error();
        // The raw pointer is taken before the unique owner is moved away, since `made` holds
        // nothing to point at afterwards. The renderer owns the backend from the next line on, and
        // this pointer is good until TearDown replaces it.
        backend = made->get();
        engine::render::SetBackend(std::move(*made));
    }
    void TearDown() override {
        // The reverse of SetUp: the backend goes first, while the world it draws still stands, and
        // the base is torn down after it. From this line `backend` points at an object that has
        // been given up and must not be used.
        engine::render::SetBackend(nullptr);
        TitleRoad::TearDown();
    }

    // What the last frame drew, checked.
    void Check(const std::string& screen) {
        // The name is noted before the screen is judged. The expectations below do not stop the
        // test, so a title screen with problems still counts as done; otherwise the title loop
        // would wait on it until its deadline.
        checked.insert(screen);
        // Kept for a look by eye: <build>/screenshots/readable-<language>-<screen>.png.
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        // Screen names have spaces and are copied so that the file name can have dashes: "league
        // ticket purchase" in Korean becomes readable-ko-league-ticket-purchase.png. The result of
        // the save is dropped on purpose, as a picture that cannot be written is no fault of the
        // screen.
        std::string file = screen;
        std::replace(file.begin(), file.end(), ' ', '-');
        (void)backend->SaveScreenshot(std::filesystem::path(bin ? bin : ".") / "screenshots" /
                                      ("readable-" + Language() + "-" + file + ".png"));
        // The panels are checked before the texts. A row that opened nothing would leave the main
        // screen to be read, which may well be readable, and would pass for the wrong screen.
        ExpectPanelsOf(screen);
        // The check works on the draw list of the last frame, so it sees what was drawn and not
        // what the scene holds now. Anything changed in the scene needs a frame before this call
        // to count.
        const auto problems = engine::render::CheckReadability(backend->lastFrame(), screen);
        EXPECT_TRUE(problems.empty()) << Problems(problems);
        // Asked in Korean alone: in the English run every text of the table reads English, and the
        // check would report screens that are right.
        if (GetParam().language == engine::SystemLanguage::Korean) ExpectNoEnglishText(screen);
    }

    // A text that the text table has in English and says otherwise in Korean was set from
    // a literal and reads English to a Korean player.
    static void ExpectNoEnglishText(const std::string& screen) {
        // Built once, on the first call, and kept for the rest of the process, since the table is
        // walked in full. Rows worded alike in both languages are left out: seeing such a text
        // says nothing about the language it was taken from.
        static const std::set<std::string> english = [] {
            std::set<std::string> texts;
            for (const auto* row : _991_text::_list())
                if (row->_english != row->_korean) texts.insert(row->_english);
            return texts;
        }();
        // Walks the scene from its roots and compares whole texts. A line put together from a
        // table text and a number is not equal to an entry of the set, so it is not reported; a
        // button whose caption is exactly an English entry is.
        for (engine::SceneObject* root : engine::scene::RootObjects())
            for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>())
                EXPECT_FALSE(english.contains(text->text()))
                    << screen << ": " << text->gameObject()->parent()->name() << "/"
                    << text->gameObject()->name() << " reads \"" << text->text() << "\" in English";
    }

    // Frames until `seconds` of the game's time have passed and no request is out: the
    // screen's own tweens run on the frames' time, so a loaded machine that draws fewer
    // frames a second still shows the screen settled, and a quiet one gets there sooner.
    void Settle(double seconds) { Pass(seconds, true); }
    // Frames until `seconds` of the game's time have passed, and no request is out when
    // `quiet`.
    void Pass(double seconds, bool quiet = false) {
        // The end is a point on the engine's own clock and not a count of frames.
        // realtimeSinceStartup does not stand still when a row sets the time scale to 0, as "mine
        // run" does, so that row is waited for like the others.
        const double until = engine::Time::realtimeSinceStartup() + seconds;
        // The answer of Run is dropped: a wait that ends without its condition is no failure by
        // itself, and the check that comes next judges the screen as it then is.
        Run(
            [until, quiet] {
                // Asked anew at each look, as the client may come and go. With no client there can
                // be no request out, so null counts as quiet. Time and quiet must hold at the same
                // look, so a request sent late still holds the screen back.
                const WebClient* web = WebClient::Instance();
                return engine::Time::realtimeSinceStartup() >= until &&
                       (!quiet || !web || web->IsAllTaskDone());
            },
            false, 60);
    }

    // The short name used in the screenshots' file names. Two languages are run, so whatever is
    // not Korean is "en"; a third language would need its own case here or its pictures would
    // overwrite the English ones.
    static std::string Language() {
        return GetParam().language == engine::SystemLanguage::Korean ? "ko" : "en";
    }
    // Part 0 does more than the others: besides its share of the table it reads the title screens,
    // the first notice and the main screen, and it watches the fight.
    static bool FirstPart() { return GetParam().part == 0; }
    // The screens every part passes on its way in are read by the first.
    void ReadInFirstPart(const std::string& screen) {
        // The other parts pass the same screens without reading them, but still note the name.
        // Without that the title loop would keep treating the screen as unread, hold the player
        // there and run into its deadline.
        if (FirstPart())
            Check(screen);
        else
            checked.insert(screen);
    }

    // Not owned: the renderer holds the backend. It is set in SetUp and valid until TearDown, and
    // it is kept in its own type because lastFrame and SaveScreenshot are called on it.
    engine::render::WindowBackend* backend = nullptr;
    // The screens dealt with, not the screens that passed. The title loop asks it to decide
    // whether to wait, and the test asks it afterwards whether a title screen failed to appear.
    std::set<std::string> checked;
};

// A title screen: shown, faded in and still for a few frames.
struct TitleScreen {
    // The name is the key in `checked`, in the frame counts and in the table of panel types, so
    // the three must be spelled alike. `shown` is asked once a frame and must bear the time before
    // its screen exists.
    const char* name;
    std::function<bool()> shown;
};

// Guilds as a player meets them, for the guild windows' rows.
std::shared_ptr<GuildInfo> SampleGuild(int32_t id, const std::string& name, EGuildJoinType type) {
    // The fields the guild rows share. The differing ones are passed in: with Auto, NeedPermission
    // and Private the list shows a row for each way of joining. The player's own guild is built on
    // this and adds its members and texts.
    auto g = std::make_shared<GuildInfo>();
    g->_id = id;
    g->_name = name;
    g->_joinType = type;
    g->_membercount = 12;
    g->_masterplayername = "Mora";
    g->_masterplayerlv = 23;
    g->_exp = 1500;
    return g;
}

// The player's own guild, master of it, read just now so the window asks nothing.
void SampleOwnGuild() {
    // Everything is made anew at each call, because closeGuild wipes it after each guild row. The
    // player's id is used for both the master and the first member, which makes the window show
    // what a master sees.
    GuildData& data = GameData::Instance().pGuildData();
    const int32_t me = GameData::Instance().GetPlayerID();
    // The id 40 is given again below as the player's guild id. The two must agree, or the account
    // would belong to one guild and hold the record of another.
    auto g = SampleGuild(40, "Moss", EGuildJoinType::NeedPermission);
    g->_masterplayerid = me;
    g->_submasterplayerid = 9002;
    g->_box_lv = 2;
    g->_box_exp = 40;
    g->_notice = "Raid at nine";
    g->_introduce = "Friendly and active";
    // Shortens the three members to what differs. The one number goes to the experience and to the
    // chest's experience alike, and `_passedLoginTime` is the same 3600 for the three.
    auto member = [](int32_t id, const std::string& name, int32_t lv, int32_t exp) {
        auto m = std::make_shared<GuildMemberInfo>();
        m->_basicInfo->_id = id;
        m->_basicInfo->_name = name;
        m->_basicInfo->_lv = lv;
        m->_exp = m->_boxExp = exp;
        m->_passedLoginTime = 3600;
        return m;
    };
    // The order is relied on: the row "guild member management" takes index 2, which is Anna. She
    // is neither the master (the player, index 0) nor the second in command (9002, Bert), so there
    // is something to manage.
    g->_guildmembers = {member(me, GameData::Instance().GetPlayerName(), 12, 90),
                        member(9002, "Bert", 30, 60), member(9003, "Anna", 30, 20)};
    // One applicant, so that the list of applicants, opened by its own row from the information
    // tab, has a line to read.
    auto applicant = std::make_shared<ApplyMemberInfo>();
    applicant->_basicInfo->_id = 9004;
    applicant->_basicInfo->_name = "Cleo";
    applicant->_basicInfo->_lv = 8;
    applicant->_exp = 15;
    applicant->_remainTime = 86000;
    g->_applymembers = {applicant};
    // Two kinds of entry, since their texts are made up differently: the founding names one
    // person, the dismissal two.
    g->_logs = {GuildLogInfo(EGuildLogType::Create, "Mora", "", 7200),
                GuildLogInfo(EGuildLogType::Kick, "Dan", "Mora", 60)};
    // Marks the record as just read, so that opening the window does not send for the guild again.
    // An answer from the server would put its own state in place of this one while the screen is
    // being read.
    g->Refresh_RefreshTimeChecker();
    data._playerGuildId = 40;
    data._playerGuild = g;
    // Moss, the sample's own guild, is second, which `_myRanking` repeats; `_lastRanking` is 3, so
    // the standing has changed by one place. Moss and Ashford have the same 1500, so the rows also
    // show a tie.
    data._rankingInfos = {{1, "Oakhall", 20, 9000}, {2, "Moss", 12, 1500}, {3, "Ashford", 8, 1500}};
    data._lastRanking = 3;
    data._myRanking = 2;
}

// Undoes both kinds of guild sample, the player's own guild and the list of guilds to join. The
// requests and the ranking are emptied by name after InIt, so that the next row does not start
// with them.
void ForgetGuilds() {
    GuildData& data = GameData::Instance().pGuildData();
    data.InIt();
    data._join_RequestGuildIds.clear();
    data._rankingInfos.clear();
}

// The co-op lobby with a day half played and a ranking of three above the player.
UIPanel_Infinity* InfinityLobby(UIManager* ui) {
    // The numbers go into the game's data before the panel is opened. Five rows start from this
    // lobby and four of them then press something in it, so each opens it afresh instead of
    // counting on the row before.
    GameData& game = GameData::Instance();
    game.pRemainTimeOfToday(50000);
    game.SetInfinityStone(1234);
    game.SetInfinityMarble(56);
    InfinityData& data = game.pInfinityData();
    data.SetTicket(2);
    data.SetTicketMax(3);
    data.SetHelpRemain(5);
    data.SetStage_Day(40);
    data.SetStage_Best(120);
    data.SetTakeDayMission(1);
    data.Init_Ranking(
        {{1, "Oakhall", "Ravenna", 88, 12345}, {2, "", "Tomasz", 61, 9000}, {3, "Moss", "Ilse", 40, 4100}},
        900, 0, 50000);
    // Null when the panel is not the lobby's class; the rows that press a button afterwards test
    // for it.
    return dynamic_cast<UIPanel_Infinity*>(ui->ShowPanel(EUIPanelType::Infinity));
}

// A league standing with a group ranking and battle records, inside the opening hours.
void LeagueStanding() {
    // Prepares data alone and opens nothing, so the league rows call it first and their panel
    // after it. Nearly everything is set to a fixed value, which makes it harmless to call again
    // for each row.
    GameData& game = GameData::Instance();
    // Read as seconds this leaves 13 h 53 min 20 s of the day and, on the next line, 2 days 7 h 33
    // min 20 s of the week, so the countdowns have hours, minutes and seconds to show.
    game.pRemainTimeOfToday(50000);
    game.pRemainTimeOfWeek(200000);
    PVPData& pvp = game.pPVPData();
    pvp.pTicketMax(5);
    // No ticket is left of five, but ten may still be bought and the next one is on its way. That
    // is the state in which the row "league ticket purchase" has a reason to press the purchase
    // button.
    pvp.pTicket(0);
    pvp.pBuyTicketRemain(10);
    pvp.pTicketRemainTime(1234);
    // A reference: the setters below write into the league data itself. A copy here would leave
    // the panels with an empty standing.
    PVPData::NorInfo& nor = pvp.pNorInfo();
    nor.pTier(1);
    nor.pGroup(3);
    nor.pRating(1240);
    nor.pWin(12);
    nor.pLose(7);
    nor.pRankMy(8);
    nor.pRankLast(50);
    nor.pSeasonTier(1);
    nor.pSeasonRankMy(8);
    nor.pSeasonRankLast(50);
    // The ranking is handed over as JSON, the form SetRankRecords takes. Six rows with ratings
    // 1400, 1380 and so on down to 1300, wins from 20 down to 15 and losses from 5 up to 10, so
    // the order is the same by each of them.
    nlohmann::json ranks = nlohmann::json::array();
    for (int i = 0; i < 6; ++i)
        ranks.push_back({{"player_name", "Player" + std::to_string(i)},
                         {"rating", 1400 - 20 * i},
                         {"win", 20 - i},
                         {"lose", 5 + i},
                         {"guild_name", "Lanterns"}});
    nor.SetRankRecords(ranks);
    // Records are appended, unlike the values above, and this function runs for each league row.
    // Without the test for an empty list the records would grow by four with each call. They
    // alternate between a gain of 20 and a loss of 15.
    if (nor.pBattleRecords().empty())
        for (int i = 0; i < 4; ++i)
            nor.AddBattleRecord(i % 2 == 0, 1200 + i * 20, i % 2 == 0 ? 20 : -15, "Rival", 123456, true);
}

// A tournament in its round of 32 after a won first match, with a full bracket and an
// opponent received; `running` false leaves the player with no tournament.
void KnockoutStanding(bool running) {
    // Builds a whole tournament in the game's data: the state, the 64 entries, the player's rank
    // and the opponent. The knockout rows call it before they open their panel; KnockoutFinished
    // starts from it and plays the rest.
    GameData& game = GameData::Instance();
    game.pRemainTimeOfToday(50000);
    KnockoutStageInformation& info = game._knockout_stage_info;
    // The whole record is reset first. Rows change it after this call, for example "knockout
    // result" sets a loss and the ranking tab sets another total score, and those values must not
    // carry over into the next row.
    info = KnockoutStageInformation{};
    // The two states of the hub: while a tournament runs no ticket is left and the state is 1;
    // without one there are two tickets and the state is 0, which brings up the view that offers
    // to start one.
    info.ticket = running ? 0 : 2;
    info.remain_buying_ticket = 8;
    info.game_state = running ? 1 : 0;
    info.current_stage = 32;
    info.current_score = 1234;
    info.total_score = 4321;
    info.play_count = 1;
    info.win_count = 1;
    const int32_t me = game.GetPlayerID();
    // Cleared and refilled with one entry a slot, 64 in all. Without the clearing a second call
    // would leave 128 entries, and each slot would be there twice.
    game._knockout_stage_players.clear();
    for (int32_t slot = 1; slot <= 64; ++slot) {
        KnockoutStagePlayer p;
        p.player_id = me;
        // Slot 1 is the player, under the player's own id and name. The rivals get ids from 900002
        // to 900064, and their levels rise by 7 a slot, from 24 up to 458.
        p.entry_id = slot == 1 ? me : 900000 + slot;
        p.entry_level = 10 + slot * 7;
        p.entry_name = slot == 1 ? game.GetPlayerName() : "Rival" + std::to_string(slot);
        p.entry_history64 = slot;
        // The odd slot of each pair has won its first match and moves on to the place (slot + 1) /
        // 2: slot 1 to place 1, slot 3 to place 2, slot 63 to place 32. The even slots get 0,
        // which stands for out.
        p.entry_history32 = slot % 2 == 1 ? (slot + 1) / 2 : 0;
        p.entry_no = p.entry_history32;
        game._knockout_stage_players.push_back(p);
    }
    // Taken once the list is full, so that both lists hold the same 64 entries and the bracket has
    // nothing new to tell apart.
    game._knockout_stage_players_latest = game._knockout_stage_players;
    // One rank record is filled and used twice, for the player and, at the end, for the opponent,
    // so both sides of the match start have numbers to show.
    KnockoutStageRank rank;
    rank.rank = 12;
    rank.rank_max = 300;
    rank.score = 2200;
    rank.play_count = 9;
    rank.win_count = 6;
    game._knockout_stage_my_rank = rank;
    OtherPlayerInfo& enemy = game._knockout_stage_competitor;
    // Replaced by a fresh object, so nothing of an opponent from an earlier call is left. Rival3
    // fits the bracket: slot 3 moved to place 2 of the round of 32, and that is the neighbour of
    // the player's place 1.
    enemy = OtherPlayerInfo();
    enemy.pName("Rival3");
    enemy.pLevel(31);
    enemy._knockout_stage_my_rank = rank;
}

// The same bracket played to the end: the odd entry of every pair wins, the player (in
// slot 1) the whole tournament.
void KnockoutFinished() {
    // Starts from the running tournament to get the 64 entries with their first round already
    // decided, then overrides the state: none running and no stage current, as after a final.
    KnockoutStanding(true);
    GameData& game = GameData::Instance();
    game._knockout_stage_info.game_state = 0;
    game._knockout_stage_info.current_stage = 0;
    for (KnockoutStagePlayer& p : game._knockout_stage_players) {
        // The places of the later rounds in playing order, as pointers so that the loop can write
        // them. The first is already filled by KnockoutStanding; each of the other four is worked
        // out from the one before it.
        int32_t* rounds[] = {&p.entry_history32, &p.entry_history16, &p.entry_history8, &p.entry_history4,
                             &p.entry_history2};
        // The same rule as in the first round: an odd place p moves on to (p + 1) / 2, an even one
        // to 0. Slot 5 holds 3, then 2, then 0, and 0 stays 0 since it is even. The loop starts at
        // 1 because it reads the round before.
        for (size_t r = 1; r < 5; ++r) *rounds[r] = *rounds[r - 1] % 2 == 1 ? (*rounds[r - 1] + 1) / 2 : 0;
        // Two entries reach the final: slot 1 at place 1 and slot 33 at place 2 (17, 9, 5, 3, 2).
        // The number is kept for the winner alone, so slot 33 ends with 0 like those who were out
        // sooner.
        p.entry_no = p.entry_history2 == 1 ? 1 : 0;
    }
}

// Maze 1 at stage `s` with four rolled rewards, the second one picked.
std::shared_ptr<MazeItemInfo> MazeAtStage(int32_t s) {
    // Changes the account's own maze record and returns a shared handle to it, so the stage set
    // here stays until the next call sets another. The rows ask for stage 9 (the fight) and stage
    // 1 (the entry and the result).
    MazeData& maze = GameData::Instance().pMazeData();
    // Null is returned when the account has no maze, and again when SetStage refuses the stage. No
    // stage has been built in either case, so `_stage` is not touched.
    if (maze.pItems().empty()) return nullptr;
    std::shared_ptr<MazeItemInfo> item = maze.pItems().front();
    item->_stageIndex = s;
    if (!maze.SetStage(item.get(), {{{8, 1, 0}, {9, 2, 10}, {10, 3, 20}, {11, 1, 1}}})) return nullptr;
    // Set after SetStage, which makes the stage this index belongs to. The index counts from 0, so
    // 1 is the second of the four rewards.
    item->_stage->_rewardIndex = 1;
    return item;
}

// The stage screens the league's arena puts away while its lobby is up, and back: those
// that were up.
void ArenaScreens(UIManager* ui, bool isArena) {
    // Static, because the hiding happens in a row's open step and the showing in its close step.
    // It lists just the panels this function put away, so the two calls must come in pairs within
    // a row.
    static std::vector<EUIPanelType> hidden;
    // The panels come back in the order they were put away. The list is emptied afterwards, so a
    // second call with false shows nothing and a later row starts with a clean list.
    if (!isArena) {
        for (EUIPanelType type : hidden) ui->ShowPanel(type);
        hidden.clear();
        return;
    }
    // A panel that is not up is neither hidden nor noted. Otherwise the way back would open a
    // screen that was not there before. For the same reason a second call with true adds nothing
    // twice.
    for (EUIPanelType type : {EUIPanelType::Main, EUIPanelType::MenuController, EUIPanelType::HUD,
                              EUIPanelType::WeaponGenerator, EUIPanelType::QuartzCollector})
        if (ui->IsShowPanel(type)) {
            ui->HidePanel(type, true);
            hidden.push_back(type);
        }
}

// ---- Every panel type read --------------------------------------------------------------
// Each panel type with its own screen is read by a row of a table here; the rows below open
// the screens the other rows leave out, and the map after them says which row reads each
// type. A type that is missing from the map fails the coverage test below, and a row that
// names a type it does not show fails where it is read.
struct PanelScreen {
    // One row of this list. The name has to match the one kReadBy gives for the panel type. `open`
    // brings the screen up with its sample data, and `close` has to leave the game as it was,
    // since the next row opens on top of what is left.
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
};

// The rows are made here and run later by the test, which appends them to its own table. So the
// functions capture by value: the helpers and locals of this function are gone by the time a row
// is opened.
std::vector<PanelScreen> EveryPanelScreens(UIManager* ui) {
    using Table_Enums::EItemType;
    // For panels that need no data of their own: show it, read it, hide it. The type is copied
    // into both functions, so open and close cannot differ in the panel they mean.
    auto panel = [ui](const char* name, EUIPanelType type) {
        return PanelScreen{name, [ui, type] { ui->ShowPanel(type); },
                           [ui, type] { ui->HidePanel(type, true); }};
    };
    // The time scale the row "mine run" finds on opening and gives back on closing. Its two
    // functions outlive this call, so they share the value through a shared pointer; a captured
    // reference would dangle.
    auto lastScale = std::make_shared<float>(1.0f);
    // The first ego weapon among the equipped slots, looked up when a row is opened and not when
    // the table is made. An empty slot casts to null and is passed over; with no ego weapon at all
    // the result is null.
    auto firstEgo = [] {
        std::shared_ptr<WeaponInfo_Ego> ego;
        for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
            if (!ego) ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon());
        return ego;
    };
    return {
        panel("all stages clear", EUIPanelType::AllStageClear),
        panel("quit question", EUIPanelType::AskEscape),
        panel("review request", EUIPanelType::AskReview),
        panel("advert place", EUIPanelType::Banner),
        panel("player blocked", EUIPanelType::PlayerBlocked),
        panel("speed panel", EUIPanelType::Cheater),
        // The layers: nothing of theirs to read but what they leave of the screen.
        panel("touch lock", EUIPanelType::TouchLock),
        panel("fight touch lock", EUIPanelType::InGameTouchLock),
        panel("black screen", EUIPanelType::ScreenBlack),
        panel("sign-in wait", EUIPanelType::Wait_Login),
        {"wait", [ui] { ui->ShowWait(true, true); }, [ui] { ui->ShowWait(false, false); }},
        // The fade and the gate stay until they are undone the way the game undoes them.
        {"fade", [ui] { ui->FadeOut(0.2f); }, [ui] { ui->FadeIn(0.1f); }},
        {"arena gate", [ui] { ui->PVPGateClose(0.2f); }, [ui] { ui->PVPGateOpen(0.1f); }},
        {"asset flight",
         [ui] {
             // The HUD is looked up before the flight's panel is shown, for the flight is tied to
             // the HUD's rect. Without a HUD, or with a panel of another class, the panel is up
             // but no flight is started.
             UIPanel_Base* hud = ui->FindPanel(EUIPanelType::HUD);
             if (auto* p = dynamic_cast<UIPanel_EffectGettingAsset*>(
                     ui->ShowPanel(EUIPanelType::EffectGettingAsset));
                 p && hud)
                 p->ShowEffectGettingAsset(EItemType::Gold, engine::RectTransform::Of(hud->gameObject()), 5);
         },
         [ui] { ui->HidePanel(EUIPanelType::EffectGettingAsset, true); }},
        // Asleep as the game sleeps: the world's cameras off under the black cover.
        {"sleep mode",
         [ui] {
             // The cameras go off before the cover is shown, and the close step goes the other
             // way: the cover first, then the cameras. Both steps allow for there being no camera
             // manager.
             if (CameraManager* camera = CameraManager::Instance()) camera->SetLowPower(true);
             ui->ShowPanel(EUIPanelType::SleepMode);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::SleepMode, true);
             if (CameraManager* camera = CameraManager::Instance()) camera->SetLowPower(false);
         }},
        panel("make speed balloon", EUIPanelType::MakeSpeedBalloon),
        {"guild chat",
         [ui] {
             // Chat and Chat_2 are two panel types of the same class; this row reads the second
             // with a single message. The message is added after the panel is shown, since it is
             // the panel that holds the lines.
             if (auto* chat = dynamic_cast<UIPanel_Chat*>(ui->ShowPanel(EUIPanelType::Chat_2)))
                 chat->AddChat(std::make_shared<ChatLog>(ChatType::Normal, "g1", "Ari", "12",
                                                         "[Lv.12] Ari: raid at nine", false, false));
         },
         [ui] { ui->HidePanel(EUIPanelType::Chat_2, true); }},
        {"content unlock reward",
         [ui] {
             // The popup is made from a row of the lock table, picked by the enum value that is
             // also the row's key. If the table has no such row the popup is shown without Init,
             // so the pointer is tested along with the panel.
             const auto* row =
                 _135_contents_lock::GetItem(static_cast<int32_t>(ContentsLockData::ELockType::_menu_relic));
             if (auto* popup = dynamic_cast<UIPanel_ContentUnlockReward*>(
                     ui->ShowPanel(EUIPanelType::ContentUnlockReward));
                 popup && row)
                 popup->Init(*row);
         },
         [ui] { ui->HidePanel(EUIPanelType::ContentUnlockReward, true); }},
        {"weapon chance-up event",
         [ui] {
             EventInfo event;
             event._type = EEventType::WeaponChanceUp;
             event._param_1 = 103106;
             event._passedTime = 3600;
             event._remainTime = 86400 * 3;
             event._begin = {2027, 1, 1, 0, 0, 0};
             event._end = {2027, 1, 8, 0, 0, 0};
             // The game's event list is replaced by this one event before the popup opens, so the
             // popup cannot pick up another. The close step empties the list again, or the event
             // would still run in the rows that follow.
             GameData::Instance()._events = {event};
             if (auto* popup = dynamic_cast<UIPanel_Event_WeaponChanceUp*>(
                     ui->ShowPanel(EUIPanelType::Event_WeaponChanceUp)))
                 popup->Init(EUIPanelType::Event);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Event_WeaponChanceUp, true);
             GameData::Instance()._events.clear();
         }},
        {"item information",
         [ui] { ui->ShowItemInformBox(InGameUtil::ItemInformStr(EItemType::Obsidian, 120000)); },
         [ui] { ui->HidePanel(EUIPanelType::ItemInformBox, true); }},
        {"items received",
         [ui] {
             if (auto* taken = dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken))) {
                 // The title comes from the text table, in the language of the run. The close look
                 // at English texts in the Korean run is the reason these rows ask for a key
                 // instead of spelling the words out.
                 taken->Init(TableManager::GetString(99101395), "");
                 taken->AddItem(EItemType::RelicPoint, 1500);
                 // A nine-digit count between two small ones: the widest number has to fit its
                 // line beside the icon just as the short ones do.
                 taken->AddItem(EItemType::Gem, 123456789);
                 taken->AddItem(EItemType::Relic_shard2, 12);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::ItemTaken, true); }},
        {"notice",
         [ui] {
             if (auto* box = dynamic_cast<UIPanel_NoticeBox*>(ui->ShowPanel(EUIPanelType::NoticeBox)))
                 box->SetNotice(TableManager::GetString(99101361));
         },
         [ui] { ui->HidePanel(EUIPanelType::NoticeBox, true); }},
        {"notice once",
         [ui] {
             // The box that shows once is another panel type of the same class as the notice
             // above, with a template of its own to read; hence the second row with the same text.
             if (auto* box = dynamic_cast<UIPanel_NoticeBox*>(ui->ShowPanel(EUIPanelType::NoticeBox_OnlyOne)))
                 box->SetNotice(TableManager::GetString(99101361));
         },
         [ui] { ui->HidePanel(EUIPanelType::NoticeBox_OnlyOne, true); }},
        {"price question",
         [ui] {
             // The answer goes to an empty function, so whichever button is pressed nothing is
             // bought. The row reads the box and closes it from outside, without answering.
             ui->ShowPriceBox(TableManager::GetString(99101361), TableManager::GetString(99102746),
                              EItemType::Gem, 1500, UIPanel_PriceBox::PriceBoxPosition::Middle, [](bool) {});
         },
         [ui] { ui->HidePanel(EUIPanelType::PriceBox, true); }},
        // A toast stays for its four seconds whatever else opens; the next screen is read
        // without it.
        {"toast", [ui] { ui->ShowSimpleErrorMsg(TableManager::GetString(99101463)); },
         [ui] {
             // The toast is not hidden as a panel like the others: its three possible lines are
             // silenced one by one, whichever of them is in use. A missing panel or line is passed
             // over.
             UIPanel_Base* toast = ui->FindPanel(EUIPanelType::SimpleMsg);
             for (const char* at : {"Top", "Middle", "Bottom"})
                 if (SceneObject* line = toast ? toast->gameObject()->Find(at) : nullptr) {
                     // The line may be moved by one tween and faded by another, on its canvas
                     // group. Both are ended before the line is switched off; a tween left running
                     // would go on changing a line that should be still for the next toast.
                     engine::tween::Kill(line);
                     if (auto* group = line->GetComponent<engine::CanvasGroup>()) engine::tween::Kill(group);
                     line->SetActive(false);
                 }
         }},
        {"notice line",
         [ui] {
             if (auto* n = dynamic_cast<UIPanel_SimpleNotice*>(ui->ShowPanel(EUIPanelType::SimpleNotice)))
                 n->Show(TableManager::GetString(99101361));
         },
         [ui] { ui->HidePanel(EUIPanelType::SimpleNotice, true); }},
        {"stage clear",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_StageClear*>(ui->ShowPanel(EUIPanelType::StageClear)))
                 p->Init(95, true, 3, UICom_StageClear_Jumping::EEffectType::Success);
         },
         [ui] { ui->HidePanel(EUIPanelType::StageClear, true); }},
        {"stage jump",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_StageJump*>(ui->ShowPanel(EUIPanelType::StageJump)))
                 p->Init(5);
         },
         [ui] { ui->HidePanel(EUIPanelType::StageJump, true); }},
        {"mine result",
         [ui] {
             // Called for the mine's data. The window itself is hidden again at once, as the
             // result has to be read without it; the result's own numbers are passed to Init.
             MineWindow(ui);
             ui->HidePanel(EUIPanelType::Mine, true);
             if (auto* p = dynamic_cast<UIPanel_Mine_Result*>(ui->ShowPanel(EUIPanelType::Mine_Result)))
                 p->Init(1200000, 4500, 500, false);
         },
         [ui] { ui->HidePanel(EUIPanelType::Mine_Result, true); }},
        // The mine's HUD over a still lane: in the mine nothing hits the party, so no hit
        // numbers rise behind the HUD's lines as the stage's fight would send them.
        {"mine run",
         [ui, scale = lastScale] {
             MineWindow(ui);
             ui->HidePanel(EUIPanelType::Mine, true);
             // The same helper the league rows use: the main screen, the menu, the HUD, the anvil
             // and the collector go, so that the mine's HUD stands alone. The close step calls it
             // with false to bring them back.
             ArenaScreens(ui, true);
             *scale = engine::Time::timeScale();
             // Stops the game's scaled time, so the fight behind the HUD stands still. The wait
             // before the check counts unscaled time and is not held up by it.
             engine::Time::SetTimeScale(0);
             // The numbers already in the air are taken away after time has stopped. Left alone
             // they would hang where they were, as nothing moves or fades them any more, and stand
             // behind the HUD's lines.
             if (InGameTextManager* texts = InGameTextManager::Instance()) texts->Clear();
             ui->ShowPanel(EUIPanelType::Mine_HUD);
         },
         [ui, scale = lastScale] {
             // Undone in turn: the HUD goes, the time scale found on opening is put back, then the
             // stage's screens return. Had the scale stayed 0, the fight would stand still for the
             // rest of the rows.
             ui->HidePanel(EUIPanelType::Mine_HUD, true);
             engine::Time::SetTimeScale(*scale);
             ArenaScreens(ui, false);
         }},
        // The weapon detail's second and third kinds: the display-only view of a reward
        // weapon, and the view a notice opens.
        {"reward weapon detail",
         [firstEgo] { weapon_detail::OpenDetail(EUIPanelType::WeaponDetail_2, firstEgo(), true, false); },
         [ui] { ui->HidePanel(EUIPanelType::WeaponDetail_2, true); }},
        {"notice weapon detail",
         [firstEgo] { weapon_detail::OpenDetail(EUIPanelType::WeaponDetail_3, firstEgo(), true, false); },
         [ui] { ui->HidePanel(EUIPanelType::WeaponDetail_3, true); }},
        {"new weapon reveal",
         [ui, firstEgo] {
             // The weapon is added after the panel is up, because the panel queues what it
             // reveals. The party's own weapon serves as the new one, so the row needs nothing
             // from a draw.
             if (auto* p = dynamic_cast<UIPanel_Weapon_NewItem*>(ui->ShowPanel(EUIPanelType::WeaponNewItem)))
                 p->Add(firstEgo(), 3, true, {});
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponNewItem, true); }},
    };
}

// The screen that reads each panel type; a type up on many screens is named with one.
const std::pair<EUIPanelType, const char*> kReadBy[] = {
    {EUIPanelType::Logo, "title"},
    {EUIPanelType::HUD, "main"},
    {EUIPanelType::Main, "main"},
    {EUIPanelType::Maze_Stage, "maze stage entry"},
    {EUIPanelType::Mine_HUD, "mine run"},
    {EUIPanelType::PVP_Game_HUD, "league match"},
    {EUIPanelType::PVP_Game_Play, "league match"},
    {EUIPanelType::Formation, "main"},
    {EUIPanelType::Infinity_Game_HUD, "infinity HUD and slots"},
    {EUIPanelType::Infinity_Game_Formation, "infinity HUD and slots"},
    {EUIPanelType::PVP_Game_Enter, "league lobby"},
    {EUIPanelType::DropItemCollector, "main"},
    {EUIPanelType::QuartzCollector, "main"},
    {EUIPanelType::MakeSpeedBalloon, "make speed balloon"},
    {EUIPanelType::Chat, "chat"},
    {EUIPanelType::WorldMap, "world map"},
    {EUIPanelType::Weapon, "menu"},
    {EUIPanelType::Laboratory, "laboratory obsidian"},
    {EUIPanelType::Relic, "relics"},
    {EUIPanelType::StageClear, "stage clear"},
    {EUIPanelType::StageJump, "stage jump"},
    {EUIPanelType::Infinity_Game_StageClear, "infinity stage clear"},
    {EUIPanelType::Infinity_Game_Bonus, "infinity bonus"},
    {EUIPanelType::Shop, "shop window"},
    {EUIPanelType::MenuController, "main"},
    {EUIPanelType::Maze_List, "maze list"},
    {EUIPanelType::Maze_Shop, "maze shop"},
    {EUIPanelType::Mine, "mine window"},
    {EUIPanelType::Mine_RankingReward, "mine ranking rewards"},
    {EUIPanelType::Mine_Immediate, "mine instant clear"},
    {EUIPanelType::Exhibition, "exhibition list"},
    {EUIPanelType::PVP_Enter, "league entry"},
    {EUIPanelType::Collection, "collection"},
    {EUIPanelType::AllAsset, "assets"},
    {EUIPanelType::WeaponGenerator, "main"},
    {EUIPanelType::DragIcon, "main"},
    {EUIPanelType::Infinity, "infinity lobby"},
    {EUIPanelType::Relic_Unity, "relic summary"},
    {EUIPanelType::WeaponDetail, "weapon detail"},
    {EUIPanelType::WeaponAbility, "ability list"},
    {EUIPanelType::WeaponAbility_Gacha, "ability draw"},
    {EUIPanelType::WeaponAbilityPopup, "ability popup"},
    {EUIPanelType::WeaponAbilityLevelUp, "ability level-up"},
    {EUIPanelType::Guild_List, "guild list"},
    {EUIPanelType::Guild_Main, "guild information"},
    {EUIPanelType::Guild_MakeGuild, "guild creation"},
    {EUIPanelType::Guild_FindGuild, "guild search"},
    {EUIPanelType::WeaponReinforce, "reinforce"},
    {EUIPanelType::WeaponReinforce_Super, "reinforce in pairs"},
    {EUIPanelType::WeaponReinforce_Awaken, "awaken in fours"},
    {EUIPanelType::WeaponReinforce_Awaken_Super, "awaken super"},
    {EUIPanelType::WeaponReinforce_Transition, "reinforce transfer"},
    {EUIPanelType::WeaponEvolution, "evolution"},
    {EUIPanelType::WeaponReinforce_Result, "reinforce result"},
    {EUIPanelType::WeaponEvolution_Help, "evolution help"},
    {EUIPanelType::WeaponSkillReinforce, "skill reinforce"},
    {EUIPanelType::WeaponSkillReinforce_Super, "skill reinforce in pairs"},
    {EUIPanelType::WeaponSkillReinforce_Result, "skill reinforce result"},
    {EUIPanelType::Relic_Detail, "relic detail"},
    {EUIPanelType::Relic_Detail_Compare, "relic compare"},
    {EUIPanelType::Relic_Reinforce, "relic reinforce"},
    {EUIPanelType::Relic_Reinforce_Result, "relic reinforce success"},
    {EUIPanelType::Relic_Option, "relic options"},
    {EUIPanelType::Exhibition_AskAddSlot, "exhibition add slot"},
    {EUIPanelType::Maze_Stage_Result, "maze stage result"},
    {EUIPanelType::Mine_Result, "mine result"},
    {EUIPanelType::Infinity_Game_Result, "infinity result"},
    {EUIPanelType::PVP_Knockout_stage, "knockout make stage"},
    {EUIPanelType::PVP_RankInfo, "league ranking"},
    {EUIPanelType::PVP_RecordInfo, "league records"},
    {EUIPanelType::PVP_RewardInfo, "league rewards"},
    {EUIPanelType::PVP_RuleInfo, "league rules"},
    {EUIPanelType::PVP_Game_Result, "league match result"},
    {EUIPanelType::PVP_KnockoutStage_Result, "knockout result"},
    {EUIPanelType::PVP_Promote, "league season result"},
    {EUIPanelType::PVP_KnockoutStage_Round, "knockout round list"},
    {EUIPanelType::PVP_KnockoutStage_MatchStart, "knockout match start"},
    {EUIPanelType::PVP_Knockout_Shop, "knockout shop"},
    {EUIPanelType::PVP_KnockoutStage_SeasonResult, "knockout season result"},
    {EUIPanelType::Account, "account"},
    {EUIPanelType::StageRankingReward, "ranking"},
    {EUIPanelType::Package_Collection, "promotions"},
    {EUIPanelType::Rebirth, "rebirth"},
    {EUIPanelType::Quest, "quests daily"},
    {EUIPanelType::Quest_Taken, "quest rewards"},
    {EUIPanelType::Post, "mailbox"},
    {EUIPanelType::Weapon_Select, "weapon picker"},
    {EUIPanelType::Post_Taken, "mail taken"},
    {EUIPanelType::Post_Taken_GetEgoEffect, "ego cards from mail"},
    {EUIPanelType::Option, "options"},
    {EUIPanelType::Mission, "guide missions"},
    {EUIPanelType::Mission_Hard, "hard missions"},
    {EUIPanelType::Relic_AskDisassemble, "relic break-down question"},
    {EUIPanelType::Weapon_AskDisassemble, "disassemble question"},
    {EUIPanelType::Weapon_DisassembleResult, "disassemble result"},
    {EUIPanelType::Shop_Exchange_AskBuyRelic_1, "relic box slot"},
    {EUIPanelType::Shop_Exchange_AskBuyRelic_2, "relic box count and slot"},
    {EUIPanelType::Shop_Exchange_AskBuyRelic_3, "relic box count"},
    {EUIPanelType::Shop_Exchange_Taken, "box result"},
    {EUIPanelType::Shop_Skin_GetEffect, "skin reveal"},
    {EUIPanelType::Infinity_AskBuyBox, "infinity box count"},
    {EUIPanelType::Roulette, "roulette"},
    {EUIPanelType::Attendance, "attendance"},
    {EUIPanelType::Mission_Reward, "mission reward"},
    {EUIPanelType::Mission_Graduation, "guide graduation"},
    {EUIPanelType::Mission_Hard_Graduation, "hard graduation"},
    {EUIPanelType::Mission_Complete, "mission complete"},
    {EUIPanelType::Chat_2, "guild chat"},
    {EUIPanelType::Chat_Block, "chat block list"},
    {EUIPanelType::WeaponDetail_2, "reward weapon detail"},
    {EUIPanelType::ItemTaken, "items received"},
    {EUIPanelType::WeaponNewItem, "new weapon reveal"},
    {EUIPanelType::NameInput, "name"},
    {EUIPanelType::AskReview, "review request"},
    {EUIPanelType::ContentUnlockReward, "content unlock reward"},
    {EUIPanelType::PriceBox, "price question"},
    {EUIPanelType::Tutorial, "tutorial greeting"},
    {EUIPanelType::Shop_PakageDetail, "package detail"},
    {EUIPanelType::Weapon_GachaPercent, "weapon odds"},
    {EUIPanelType::NoticeNewWeapon, "new weapons"},
    {EUIPanelType::WeaponDetail_3, "notice weapon detail"},
    {EUIPanelType::Event, "event list"},
    {EUIPanelType::Event_WeaponChanceUp, "weapon chance-up event"},
    {EUIPanelType::Event_Seven, "seven-day event"},
    {EUIPanelType::Event_Payment, "payment event"},
    {EUIPanelType::Event_NewUser, "new-user event"},
    {EUIPanelType::AllStageClear, "all stages clear"},
    {EUIPanelType::OfflinePlay, "offline reward"},
    {EUIPanelType::MessageBox, "message box"},
    {EUIPanelType::ItemInformBox, "item information"},
    {EUIPanelType::NoticeBox, "notice"},
    {EUIPanelType::NoticeBox_OnlyOne, "notice once"},
    {EUIPanelType::SimpleMsg, "toast"},
    {EUIPanelType::SimpleNotice, "notice line"},
    {EUIPanelType::EffectGettingAsset, "asset flight"},
    {EUIPanelType::ScreenBlack, "black screen"},
    {EUIPanelType::FadeInOut, "fade"},
    {EUIPanelType::PVP_Gate, "arena gate"},
    {EUIPanelType::Infinity_Begin, "infinity banner"},
    {EUIPanelType::AskEscape, "quit question"},
    {EUIPanelType::Wait, "wait"},
    {EUIPanelType::Wait_Login, "sign-in wait"},
    {EUIPanelType::TouchLock, "touch lock"},
    {EUIPanelType::InGameTouchLock, "fight touch lock"},
    {EUIPanelType::PlayerBlocked, "player blocked"},
    {EUIPanelType::Banner, "advert place"},
    {EUIPanelType::SleepMode, "sleep mode"},
    {EUIPanelType::Cheater, "speed panel"},
    {EUIPanelType::Weapon_AutoGoldLvUpEachSlot, "auto gold level-up slots"},
    {EUIPanelType::WeaponAbility_GachaPercent, "ability odds"},
};

// Serves as a reason to read and as a mark: the coverage test looks for this very text in kNotRead
// and demands an empty template path for the types that give it. Types with another reason are not
// held to that.
constexpr const char* kNoTemplate = "no template: no panel is ever made of it";
// The types no row reads, and why.
const std::pair<EUIPanelType, const char*> kNotRead[] = {
    {EUIPanelType::None, kNoTemplate},
    {EUIPanelType::Max, kNoTemplate},
    {EUIPanelType::Separation_1, kNoTemplate},
    {EUIPanelType::Separation_2, kNoTemplate},
    {EUIPanelType::Mine_WeaponRank, kNoTemplate},
    {EUIPanelType::PVP_KnockoutStage_Finish, kNoTemplate},
    {EUIPanelType::WeaponAbility_Information, "no screen of its own: only its template path is named"},
    {EUIPanelType::WeaponAbility_LvUp, "no screen of its own: only its template path is named"},
    {EUIPanelType::LetterBox, "bars only beside a screen of another shape; on the phone's it draws nothing"},
};

// Two passes over the same map. The first makes sure no cover of another row lies over the screen,
// the second that the panels this screen stands for are up. A name that no type gives as its row
// gets the first pass alone.
void ExpectPanelsOf(const std::string& screen) {
    UIManager* ui = UIManager::Instance();
    // A cover an earlier row left up would hide the screen being read, and it would pass.
    for (const auto& [type, row] : kReadBy) {
        // The four full-screen covers. Other panels may stay up behind a screen without harm, but
        // under one of these the draw list would show few or no texts, and no text means no
        // problem found.
        const bool cover = type == EUIPanelType::ScreenBlack || type == EUIPanelType::FadeInOut ||
                           type == EUIPanelType::PVP_Gate || type == EUIPanelType::SleepMode;
        // The lookup is made when the type is a cover and the screen is not that cover's own row.
        // While "fade" is read the fade may be up, yet the arena gate may not. In the other cases
        // the pointer stays null and the expectation holds.
        UIPanel_Base* panel = cover && screen != row && ui ? ui->FindPanel(type) : nullptr;
        EXPECT_FALSE(panel && panel->gameObject()->activeInHierarchy())
            << "screen \"" << screen << "\" is read under " << ui_panel_type::Name(type);
    }
    // The loop goes on after a match, since one screen can stand for several types: "main" is
    // named by the HUD, the menu, the anvil and others, and "league match" by both the board and
    // its HUD.
    for (const auto& [type, row] : kReadBy) {
        if (screen != row) continue;
        UIPanel_Base* panel = ui ? ui->FindPanel(type) : nullptr;
        // An expectation and not an assertion, so a screen that lacks two of its panels reports
        // both. Being found is not enough: the panel must also be active together with its
        // parents.
        EXPECT_TRUE(panel && panel->gameObject()->activeInHierarchy())
            << "screen \"" << screen << "\" does not show " << ui_panel_type::Name(type);
        // A type without a class of its own gets a placeholder panel, which would be up and pass
        // the check above while showing nothing to read. A null panel casts to null and is
        // reported by the line above alone.
        EXPECT_EQ(dynamic_cast<UIPanel_Placeholder*>(panel), nullptr)
            << ui_panel_type::Name(type) << " is a bare panel with nothing of its screen";
    }
}

// Every row the map names is a row of the tables.
void ExpectReadByRowsExist(const std::set<std::string>& names) {
    // Guards the map against a slip in its own strings. If a row were renamed, its type would
    // still be listed and the coverage test content, while the check of its panels would silently
    // no longer take place.
    for (const auto& [type, row] : kReadBy)
        EXPECT_TRUE(names.count(row))
            << ui_panel_type::Name(type) << " is read by \"" << row << "\", which is no row of the tables";
}

// One run in one language: through the title, past the first notice, on to the main screen and, in
// part 0, the fight, then through its share of the table. Each stage builds on the one before, so
// the assertions stand where going on would make no sense.
TEST_P(Readability, EveryScreenOfTheTableReads) {
    // A fatal failure inside StartTitle leaves that function alone. The macro carries it over to
    // this test, which would otherwise wait a minute for a title that never started.
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    // Makes the `shown` function for a part of the logo screen from a pointer to its member. The
    // parts are of different classes, hence `auto`. The title may not be there yet, so the panel
    // and the part are both tested before they are used.
    auto logoPart = [](auto member) {
        return [member] {
            UIPanel_Logo* logo = Title();
            auto* part = logo ? (logo->*member).Get() : nullptr;
            return logo && Opaque(logo) && part && Visible(part->gameObject());
        };
    };
    const TitleScreen titles[] = {
        {"server list", logoPart(&UIPanel_Logo::_channel)},
        {"title",
         [] {
             // The title is recognised by its guest button, not by a part of its own: the buttons
             // are what the player waits for. The logo has to be opaque as well, so a screen still
             // fading in does not count.
             UIPanel_Logo* logo = Title();
             return logo && Opaque(logo) && Visible(logo->_gbjBtnGuestLogin.Get());
         }},
        {"terms", logoPart(&UIPanel_Logo::_terms)},
        {"name",
         [] {
             // The name entry is a panel of its own over the logo, so its own opacity is asked for
             // and not the logo's.
             auto* name = Panel<UIPanel_NameInput>(EUIPanelType::NameInput);
             return Shown(EUIPanelType::NameInput) && name && Opaque(name);
         }},
    };
    // The player waits on each screen until it has been checked.
    std::map<std::string, int> still;
    // Measured on the steady clock and not on the game's time, so that a title that is stuck, and
    // perhaps with it the game's clock, still ends the loop after a minute.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!testing_support::InGameEnter() && Clock::now() < deadline) {
        // One frame first, then the rest, then the look at the screens: each round judges the
        // state that this frame has drawn.
        driver.RunFrame();
        Rest();
        bool waiting = false;
        for (const TitleScreen& s : titles) {
            // The count starts over when the screen is away, so it measures frames without a
            // break. A screen already checked no longer holds the player back, which is how the
            // loop gets past it.
            if (checked.count(s.name) || !s.shown()) {
                still[s.name] = 0;
                continue;
            }
            // Set while a screen is up and unread, and also in the round in which it is read, so
            // the player acts one round later at the earliest. The name is typed when the count is
            // exactly 10, hence once, and has 20 more frames to show before the reading at 30.
            waiting = true;
            // The name entry is read with a name typed in it.
            if (++still[s.name] == 10 && std::string(s.name) == "name")
                engine::ui::test::Type(GetParam().language == engine::SystemLanguage::Korean
                                           ? "\xED\x85\x8C\xEC\x8A\xA4\xED\x84\xB0"
                                           : "Tester");
            // Its own tweens settled: the check sees what a player reads.
            if (still[s.name] >= 30) ReadInFirstPart(s.name);
        }
        if (waiting) continue;
        // A message box is answered before anything else is pressed, as it lies over the buttons.
        // Its text is kept in `boxes` first, for it is gone once the box has been answered.
        if (Box()) {
            boxes.push_back(BoxText());
            ASSERT_NO_FATAL_FAILURE(AnswerBox());
            continue;
        }
        // Nothing to read and nothing to answer: the player presses on. This is what brings up the
        // next title screen.
        Act();
    }
    // The loop also ends at the deadline. This tells the two endings apart and names the step the
    // title was stuck on.
    ASSERT_TRUE(testing_support::InGameEnter()) << ETitleStepName(Scene_Logo::pStep());
    // Catches a title screen that was skipped: the game can be reached without it, and the loop
    // alone would not notice.
    for (const TitleScreen& s : titles) EXPECT_TRUE(checked.count(s.name)) << s.name << " never showed";

    // The game screens, each opened as its button opens it, then closed.
    UIManager* ui = testing_support::Ui();
    ASSERT_NE(ui, nullptr);
    // A new player is greeted by the notice of new weapons: read once it is in, then confirmed.
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::NoticeNewWeapon); }, false, 20));
    auto* notice = testing_support::Panel<UIPanel_NoticeNewWeapon>(EUIPanelType::NoticeNewWeapon);
    ASSERT_NE(notice, nullptr);
    // Two waits, for neither is enough alone. Before the entrance starts nothing is tweening, so
    // the size is awaited first; the size may reach 1 while the tween is still running, so its end
    // is awaited after that.
    ASSERT_TRUE(Run([notice] { return notice->_rtContainer->gameObject()->localScale().x >= 1; }, false, 20));
    ASSERT_TRUE(
        Run([notice] { return !engine::tween::IsTweening(notice->_rtContainer->gameObject()); }, false, 5));
    ReadInFirstPart("new weapons");
    // The confirm button is tapped through the input path instead of hiding the panel, so whatever
    // the button does on confirming is done as well.
    engine::ui::test::Tap(notice->gameObject()->Find("Container/BtnConfirm"));
    ASSERT_TRUE(Run([] { return !Shown(EUIPanelType::NoticeNewWeapon); }, false, 10));
    Settle(0.5);
    // A guide mission done on the way in brings its notice up; the player closes it first.
    auto closeNotice = [ui] {
        // Hides the notice if it happens to be up and does nothing otherwise. It is called again
        // before each row, since a mission can be completed by what an earlier row opened.
        if (ui->IsShowPanel(EUIPanelType::Mission_Complete))
            ui->HidePanel(EUIPanelType::Mission_Complete, true);
    };
    closeNotice();
    Settle(0.5);
    ReadInFirstPart("main");
    // The fight, looked at every half second as the waves come on: what a control hides of
    // the lane shows at some moment.
    if (FirstPart()) {
        // A set, as the same problem is found at many of the looks and should be reported once.
        std::set<std::string> fight;
        size_t mostMonsters = 0, mostColumns = 0;
        // 24 looks half a second apart, 12 seconds of the fight in all. The wait does not ask for
        // the requests to be finished: the fight goes on either way, and waiting for quiet would
        // make the looks uneven.
        for (int i = 0; i < 24; ++i) {
            Pass(0.5);
            if (MonsterManager* monsters = MonsterManager::Instance())
                mostMonsters = std::max(mostMonsters, monsters->pMonsters().size());
            // Where the monsters' pictures stand along the lane on the screen, to 10 pixels.
            std::set<int> columns;
            // Taken anew after each wait, as it has to be the frame just drawn.
            const engine::render::DrawList& frame = backend->lastFrame();
            for (const auto& c : frame.commands) {
                // Keeps the pictures that are skeleton attachments and belong to an object under a
                // Monster. The heroes, the lane and the controls drop out here, and so do a
                // monster's parts that are no attachment.
                if (!c.texture.attachment || !c.source || !c.source->GetComponentInParent<Monster>())
                    continue;
                float lo = 1e9f, hi = -1e9f;
                for (uint32_t v = c.first; v < c.first + c.count; ++v) {
                    lo = std::min(lo, frame.vertices[v].position.x);
                    hi = std::max(hi, frame.vertices[v].position.x);
                }
                // The middle of the picture's leftmost and rightmost corner. Middles off the
                // screen are left out, as a monster not yet in sight says nothing about the row.
                // Dividing the whole number by 10 makes columns: 347.8 falls into 34, as does 341.
                const float centre = (lo + hi) / 2;
                if (centre >= 0 && centre < static_cast<float>(frame.width))
                    columns.insert(static_cast<int>(centre) / 10);
            }
            mostColumns = std::max(mostColumns, columns.size());
            // The ending from the last " by " on is cut off, since it can change from look to look
            // while the problem is the same. A problem without that word is kept whole, because
            // rfind then gives npos.
            for (std::string p : engine::render::CheckReadability(backend->lastFrame(), "fight"))
                fight.insert(p.substr(0, p.rfind(" by ")));
        }
        // After the looks the last frame goes through the usual check too, which also saves its
        // picture.
        Check("fight");
        EXPECT_GE(mostMonsters, 3u) << "the portal and a wave";
        EXPECT_GE(mostColumns, 3u) << "a wave stands in a row along the lane, not on one spot";
        EXPECT_TRUE(fight.empty()) << Problems({fight.begin(), fight.end()});
    }
    // A row of the big table. It has the same three members as PanelScreen, which is how the rows
    // made above are added to it later.
    struct GameScreen {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    // For panels that open without data. The name is left null and has to be filled in by `named`:
    // a row's name is made into a string and looked up, which a null pointer does not allow.
    auto panel = [ui](EUIPanelType type) {
        return GameScreen{nullptr, [ui, type] { ui->ShowPanel(type); },
                          [ui, type] { ui->HidePanel(type, true); }};
    };
    // A step view of the tutorial's main track over the main screen, as its step shows it.
    auto tutorial = [ui](const char* name, int32_t step, TutorialParams params) {
        // The parameters are copied into the function, since it runs after the table has been
        // built. What they hold depends on the step; the talk steps get an empty function where
        // the game would pass its callback.
        return GameScreen{name,
                          [ui, step, params] {
                              auto* overlay =
                                  dynamic_cast<UIPanel_Tutorial*>(ui->ShowPanel(EUIPanelType::Tutorial));
                              if (!overlay || !overlay->pMain()) return;
                              overlay->pMain()->Show_Step(step, params);
                              // Step 4 asks for two weapons, and its second request appears after
                              // the first is met. It is brought up by hand, as nobody makes a
                              // weapon here.
                              if (step == 4) overlay->pMain()->pStep_04()->Show_OneMore();
                          },
                          [ui] { ui->HidePanel(EUIPanelType::Tutorial, true); }};
    };
    // A page of a guide-mission hint over the main screen, as its state shows it.
    auto hint = [ui](const char* name, const char* holder, int32_t step, TutorialParams params) {
        // The holder's name is the path of the hint's object under the tutorial panel. It is
        // captured as a bare pointer, which is fine for the string literals the table passes, as
        // they live as long as the program.
        return GameScreen{name,
                          [ui, holder, step, params] {
                              auto* overlay = ui->ShowPanel(EUIPanelType::Tutorial);
                              engine::SceneObject* o =
                                  overlay ? overlay->gameObject()->Find(holder) : nullptr;
                              // The hint is found by its object's name and then by its component,
                              // so the hints need no accessor of their own in the panel. Each step
                              // of the lookup may come back null.
                              if (auto* h = o ? o->GetComponent<UICom_Tutorial_HintHolder>() : nullptr)
                                  h->Show_Step(step, params);
                          },
                          [ui] { ui->HidePanel(EUIPanelType::Tutorial, true); }};
    };
    // A page of a feature track over the main screen, as its step shows it.
    using TrackOf = UICom_Tutorial_TrackHolder* (*)(const UIPanel_Tutorial&);
    // Shared by the five feature tracks. The track is picked by a plain function pointer, which
    // the lambdas below can turn into because they capture nothing.
    auto trackPage = [ui](const char* name, TrackOf holder, int32_t step) {
        return GameScreen{
            name,
            [ui, holder, step] {
                auto* overlay = dynamic_cast<UIPanel_Tutorial*>(ui->ShowPanel(EUIPanelType::Tutorial));
                UICom_Tutorial_TrackHolder* h = overlay ? holder(*overlay) : nullptr;
                if (!h) return;
                // Shows the page with an empty callback. The loops after it put the page into its
                // final state by hand: the groups fully opaque and the images named "Npc" in their
                // full colour, so the reading does not depend on how far an entrance has come.
                h->Show_Step(step, {std::function<void()>{}});
                // As the talk pages stand once their entrance is over.
                for (auto* group : h->gameObject()->GetComponentsInChildren<engine::CanvasGroup>())
                    group->SetAlpha(1);
                for (auto* npc : h->gameObject()->GetComponentsInChildren<engine::Image>())
                    if (npc->gameObject()->name() == "Npc") npc->SetColor({1, 1, 1, 1});
            },
            [ui] { ui->HidePanel(EUIPanelType::Tutorial, true); }};
    };
    // The return type is written out because each accessor gives its own class. Without it the
    // lambda would return that class and not fit TrackOf, which wants the common base.
    const TrackOf ego = [](const UIPanel_Tutorial& o) -> UICom_Tutorial_TrackHolder* { return o.pEgo(); };
    const TrackOf exhibition = [](const UIPanel_Tutorial& o) -> UICom_Tutorial_TrackHolder* {
        return o.pExhibition();
    };
    const TrackOf relic = [](const UIPanel_Tutorial& o) -> UICom_Tutorial_TrackHolder* { return o.pRelic(); };
    const TrackOf mine = [](const UIPanel_Tutorial& o) -> UICom_Tutorial_TrackHolder* { return o.pMine(); };
    const TrackOf maze = [](const UIPanel_Tutorial& o) -> UICom_Tutorial_TrackHolder* { return o.pMaze(); };
    // The own guild's window on a tab, then a step of its own.
    auto guildTab = [ui](UIPanel_Guild_Main::TabType tab, std::function<void(UIPanel_Guild_Main*)> step) {
        // Gives back the open step alone; the guild rows share closeGuild for the other half.
        // `step` may be null, for the rows that read a tab as it is.
        return [ui, tab, step] {
            SampleOwnGuild();
            auto* main = dynamic_cast<UIPanel_Guild_Main*>(ui->ShowPanel(EUIPanelType::Guild_Main));
            if (!main) return;
            // The guild is handed over before the tab is chosen, as the tab is filled from it, and
            // the row's own step comes last because it opens something over that tab.
            main->InIt(GameData::Instance().pGuildData().pPlayerGuild());
            main->OnBtnTab(tab);
            if (step) step(main);
        };
    };
    // The panel goes before its data. The sample guild must not stay behind: later rows open
    // windows for a player without one.
    auto closeGuild = [ui] {
        ui->HidePanel(EUIPanelType::Guild_Main, true);
        ForgetGuilds();
    };
    // Takes the row by value and hands it back with its name, so that a plain panel needs a single
    // line in the table.
    auto named = [](const char* name, GameScreen s) {
        s.name = name;
        return s;
    };
    // The shop open on its skin tab, then one of the tab's own steps; closing undoes them all.
    auto skinRow = [ui](const char* name, std::function<void(UICom_Shop_Skin*)> step) {
        // Finds the tab afresh through the shop at each use, as the close step runs long after the
        // open step. FindPanel is used here and not ShowPanel, so that looking for the tab does
        // not open the shop.
        auto tab = [ui]() -> UICom_Shop_Skin* {
            auto* shop = dynamic_cast<UIPanel_Shop*>(ui->FindPanel(EUIPanelType::Shop));
            return shop ? shop->pSkinTab() : nullptr;
        };
        return GameScreen{name,
                          [ui, tab, step] {
                              // The shop is shown and its skin tab chosen before the step runs,
                              // since the steps press buttons that belong to this tab.
                              if (auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop)))
                                  shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Skin, false);
                              if (UICom_Shop_Skin* t = tab()) step(t);
                          },
                          [ui, tab] {
                              // Closes whatever a step may have opened, without asking which row
                              // it was. The popups belong to the shop and would be there again
                              // when the next row opens it, so this comes before the shop is
                              // hidden.
                              if (UICom_Shop_Skin* t = tab()) {
                                  t->OnClick_Cancel_Equip(false);
                                  t->OnClick_Close_SelectPositionPopup();
                                  t->OnClick_Gotcha_WinningTable_Hide();
                                  t->OnClick_Gotcha_PopupClose();
                                  if (auto* effect = t->_skin_level_up_effect.Get())
                                      effect->gameObject()->SetActive(false);
                              }
                              ui->HidePanel(EUIPanelType::Shop, true);
                          }};
    };
    // The shop open on its asset tab, on one of the tab's sub-tabs.
    auto assetRow = [ui](const char* name, UICom_Shop_Asset::ETabBtnType tab) {
        return GameScreen{name,
                          [ui, tab] {
                              auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
                              if (!shop) return;
                              // The page is chosen first and its sub-tab after it. The page is
                              // looked up in between by its class, and without one the shop is
                              // read as it stands.
                              shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Asset, false);
                              if (auto* page = shop->GetShopItem<UICom_Shop_Asset>())
                                  page->OnSelectTabBtn(tab);
                          },
                          [ui] { ui->HidePanel(EUIPanelType::Shop, true); }};
    };
    // The shop open on a sub-tab of its package page, the store's catalogue known, every
    // offer window open and a pension running.
    auto packageRow = [ui](const char* name, UICom_Shop_Pakage::ETabBtnType tab) {
        return GameScreen{
            name,
            [ui, tab] {
                // The catalogue and the offers are there before the shop opens, so that the cards
                // are built with prices and countdowns. 90000 is 25 hours and 86400 * 3 three
                // days, both read as seconds.
                InAppManager::FillCatalogue();
                GameData& game = GameData::Instance();
                for (const char* id : {"package_5_aos", "package_6_aos", "package_10_aos", "package_12_aos"})
                    game.pShopLimited().push_back(ShopLimited{id, 0, 90000});
                game.pPension_pakage19(86400 * 3);
                auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
                if (!shop) return;
                shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Pakage, false);
                if (auto* page = shop->GetShopItem<UICom_Shop_Pakage>()) page->OnTabBtn(tab, false);
            },
            [ui] {
                // The offers and the pension are taken back, as they are part of the account and
                // would change what the later shop rows show. The catalogue stays filled.
                GameData::Instance().pShopLimited().clear();
                GameData::Instance().pPension_pakage19(0);
                ui->HidePanel(EUIPanelType::Shop, true);
            }};
    };
    // The shop open on a sub-tab of its exchange page, then one of the page's own steps.
    auto exchangeRow = [ui](const char* name, UICom_Shop_Exchange::ETabBtnType tab,
                            std::function<void(UICom_Shop_Exchange*)> step) {
        // As for the skin tab: the page is looked up again by both steps, and null stands for no
        // shop or no such page.
        auto page = [ui]() -> UICom_Shop_Exchange* {
            auto* shop = dynamic_cast<UIPanel_Shop*>(ui->FindPanel(EUIPanelType::Shop));
            return shop ? shop->GetShopItem<UICom_Shop_Exchange>() : nullptr;
        };
        return GameScreen{name,
                          [ui, page, tab, step] {
                              if (auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop)))
                                  shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Exchange, false);
                              if (UICom_Shop_Exchange* p = page()) {
                                  p->OnTabBtn(tab, false);
                                  step(p);
                              }
                          },
                          [ui, page] {
                              // The help lies over the page and would still be open for the next
                              // exchange row. It is switched off whether or not this row opened
                              // it.
                              if (UICom_Shop_Exchange* p = page()) p->_gbjHelpContainer->SetActive(false);
                              ui->HidePanel(EUIPanelType::Shop, true);
                          }};
    };
    auto exchangeHelp = [](Table_Enums::ERandomBoxType type) {
        return [type](UICom_Shop_Exchange* p) {
            // Takes the first table row of the wanted type and stops there. With no such row
            // nothing is opened.
            for (const auto* row : _130_Randombox::_list())
                if (row->_type == type) return p->OnHelp(row);
        };
    };
    using ExchangeTab = UICom_Shop_Exchange::ETabBtnType;
    // The first ego weapon in the party's slots, or null. It is asked for when a row is opened, so
    // it is the weapon equipped at that moment.
    auto partyEgo = [] {
        std::shared_ptr<WeaponInfo_Ego> ego;
        for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
            if (!ego) ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon());
        return ego;
    };
    // The growth screens share one way in, which gets the panel type and the weapon, so a row is a
    // name and a type.
    auto growth = [ui, partyEgo](const char* name, EUIPanelType type) {
        return GameScreen{name, [type, partyEgo] { growth_screen::Open(type, partyEgo()); },
                          [ui, type] { ui->HidePanel(type, true); }};
    };
    // The rows run in this order, and their place also decides which part reads them. Each row has
    // to stand by itself, because the row above it is read in another run.
    const GameScreen screens[] = {
        named("options", panel(EUIPanelType::Option)),
        named("assets", panel(EUIPanelType::AllAsset)),
        // The first screen behind the bottom menu.
        named("menu", panel(EUIPanelType::Weapon)),
        // The weapon list with its first row's x10 and x100 buttons out.
        {"weapon list",
         [ui] {
             // The buttons belong to the first item of the list, so the row needs the list to have
             // one; the check keeps front() off an empty list.
             if (auto* list = dynamic_cast<UIPanel_Weapon*>(ui->ShowPanel(EUIPanelType::Weapon));
                 list && !list->pItems().empty())
                 list->pItems().front()->RevealLevelBtns();
         },
         [ui] { ui->HidePanel(EUIPanelType::Weapon, true); }},
        named("account", panel(EUIPanelType::Account)),
        // The stage ranking's reward table, opened from the account screen's ranking.
        {"ranking",
         [ui] {
             if (auto* account = dynamic_cast<UIPanel_Account*>(ui->ShowPanel(EUIPanelType::Account)))
                 if (account->_stageRanking) account->_stageRanking->OnBtnRewardInfo();
         },
         [ui] {
             // Two panels are up by now. The table that lies on top goes first, then the account
             // screen under it.
             ui->HidePanel(EUIPanelType::StageRankingReward, true);
             ui->HidePanel(EUIPanelType::Account, true);
         }},
        named("world map", panel(EUIPanelType::WorldMap)),
        named("rebirth", panel(EUIPanelType::Rebirth)),
        {"offline reward",
         [ui] {
             if (auto* offline = dynamic_cast<UIPanel_OfflinePlay*>(ui->ShowPanel(EUIPanelType::OfflinePlay)))
                 offline->Init(3725, 3, 7, 12345, false);
         },
         [ui] { ui->HidePanel(EUIPanelType::OfflinePlay, true); }},
        // The quest window on each tab, as the HUD's quest button and the tab buttons open it.
        named("quests daily", panel(EUIPanelType::Quest)),
        {"quests weekly",
         [ui] {
             // The tab is reached by a tap on its button and not by a call, so the button's own
             // place and handler are part of what is tried.
             if (auto* quests = dynamic_cast<UIPanel_Quest*>(ui->ShowPanel(EUIPanelType::Quest)))
                 engine::ui::test::Tap(quests->_gbjBtnWeekly.Get());
         },
         [ui] { ui->HidePanel(EUIPanelType::Quest, true); }},
        {"quests achievements",
         [ui] {
             if (auto* quests = dynamic_cast<UIPanel_Quest*>(ui->ShowPanel(EUIPanelType::Quest)))
                 engine::ui::test::Tap(quests->_gbjBtnAchievement.Get());
         },
         [ui] { ui->HidePanel(EUIPanelType::Quest, true); }},
        // The reward popup over the window, with a line of a large count.
        {"quest rewards",
         [ui] {
             // The quest window is shown first so that the popup lies over it. The reading then
             // covers the popup's lines against the window that shines through behind them.
             ui->ShowPanel(EUIPanelType::Quest);
             if (auto* taken = dynamic_cast<UIPanel_Quest_Taken*>(ui->ShowPanel(EUIPanelType::Quest_Taken))) {
                 taken->AddItem(Table_Enums::EItemType::Gold, 1000);
                 taken->AddItem(Table_Enums::EItemType::Gem, 123456789);
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Quest_Taken, true);
             ui->HidePanel(EUIPanelType::Quest, true);
         }},
        // The mission windows as the HUD's buttons open them, and their popups over them.
        named("guide missions", panel(EUIPanelType::Mission)),
        {"mission reward",
         [ui] {
             ui->ShowPanel(EUIPanelType::Mission);
             if (auto* reward =
                     dynamic_cast<UIPanel_Mission_Reward*>(ui->ShowPanel(EUIPanelType::Mission_Reward)))
                 reward->Init(Table_Enums::EItemType::Gem, 123456789, nullptr);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Mission_Reward, true);
             ui->HidePanel(EUIPanelType::Mission, true);
         }},
        named("mission complete", panel(EUIPanelType::Mission_Complete)),
        named("guide graduation", panel(EUIPanelType::Mission_Graduation)),
        named("hard missions", panel(EUIPanelType::Mission_Hard)),
        named("hard graduation", panel(EUIPanelType::Mission_Hard_Graduation)),
        // The mailbox with a mail of several rewards, and the taken-items popup over it.
        {"mailbox",
         [ui] {
             // The mail goes in as the text of a server reply and through the reply reader, so the
             // fields are named as they come over the wire. The raw string is in two pieces that
             // the language joins; the three rewards differ by the endings _2 and _3.
             GameData::Instance().pMailData().Init(ReplyReader::Parse(
                 R"({"mails":[{"id":1,"title":"#text=99101555","msg":"#text=99102524","remain":90000,)"
                 R"("item_id":4,"item_count":3000,"item_id_2":33,"item_count_2":1,"item_id_3":53,"item_count_3":139002}]})",
                 "mails"));
             ui->ShowPanel(EUIPanelType::Post);
         },
         [ui] { ui->HidePanel(EUIPanelType::Post, true); }},
        {"mail taken",
         [ui] {
             // Gold, a ticket with a time as its count, and an ability go in by different calls or
             // counts, so the popup has more than one kind of line.
             if (auto* taken = dynamic_cast<UIPanel_Post_Taken*>(ui->ShowPanel(EUIPanelType::Post_Taken))) {
                 taken->AddItem(Table_Enums::EItemType::Gold, 1000);
                 taken->AddItem(Table_Enums::EItemType::Add_AutoMergeTime_Ticket, 3600);
                 taken->AddItem_Ability(139002);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Post_Taken, true); }},
        // Attendance with reached, taken and ahead rows, and the event windows over
        // records of every row kind.
        {"attendance",
         [ui] {
             // A reference into the account's data, filled before the window opens. 3725, read as
             // seconds, is 1 h 2 min 5 s, so none of the three parts of the countdown is zero.
             Attendance& a = GameData::Instance().pAttendance();
             a._dayCount = 3;
             a._dayReward = 1;
             a._comboCount = 12;
             a._remainTime = 3725;
             if (auto* w = dynamic_cast<UIPanel_Attendance*>(ui->ShowPanel(EUIPanelType::Attendance)))
                 w->Init(false);
         },
         [ui] { ui->HidePanel(EUIPanelType::Attendance, true); }},
        named("event list", panel(EUIPanelType::Event)),
        {"seven-day event",
         [ui] {
             // A new record each time, handed over before the panel is shown. The days bring 1000
             // gold up to 6000, and day 7 brings 7000 gems, so the last row differs in kind as
             // well.
             auto seven = std::make_shared<Event_Seven>();
             seven->_day_count = 3;
             seven->_reward_index = 1;
             for (int32_t d = 1; d <= 7; ++d)
                 seven->_rewards.push_back(
                     {d, d == 7 ? Table_Enums::EItemType::Gem : Table_Enums::EItemType::Gold, 1000 * d});
             GameData::Instance().pEventSeven(seven);
             ui->ShowPanel(EUIPanelType::Event_Seven);
         },
         [ui] { ui->HidePanel(EUIPanelType::Event_Seven, true); }},
        {"new-user event",
         [ui] {
             // Unlike the seven-day event this record is changed in place, so its rewards are
             // emptied before the three days are added. Otherwise a second opening would show each
             // day twice.
             Event_NewUser& e = GameData::Instance().pEventNewUser();
             e._day_count = 2;
             e._reward_index = 1;
             e._rewards.clear();
             for (int32_t d = 1; d <= 3; ++d)
                 e._rewards.push_back({d,
                                       {{Table_Enums::EItemType::Gem, 100 * d},
                                        {Table_Enums::EItemType::Obsidian, 10 * d},
                                        {Table_Enums::EItemType::None, 0}}});
             ui->ShowPanel(EUIPanelType::Event_NewUser);
         },
         [ui] { ui->HidePanel(EUIPanelType::Event_NewUser, true); }},
        {"payment event",
         [ui] {
             // The rows stand at 30, 60 and 90 against 90 points, so the last one is exactly at
             // the player's count. Each has two goods and an empty third place.
             auto payment = std::make_shared<Event_Payment>();
             payment->_point = 90;
             for (int32_t i = 1; i <= 3; ++i)
                 payment->_rewards.push_back({30 * i, {3, 4, 0}, {100 * i, 10000 * i, 0}});
             GameData::Instance().pEventPayment(payment);
             ui->ShowPanel(EUIPanelType::Event_Payment);
         },
         [ui] { ui->HidePanel(EUIPanelType::Event_Payment, true); }},
        // The disassembly's question for the party's ego weapon, and a result of every kind.
        {"disassemble question",
         [ui] {
             // Gathers the party's ego weapons; empty slots and weapons of another kind cast to
             // null and are left out. The answer goes to an empty function, so nothing is taken
             // apart.
             std::vector<std::shared_ptr<WeaponInfo_Ego>> weapons;
             for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
                 if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon()))
                     weapons.push_back(ego);
             if (auto* ask = dynamic_cast<UIPanel_Weapon_AskDisassemble*>(
                     ui->ShowPanel(EUIPanelType::Weapon_AskDisassemble)))
                 ask->Init(weapons, [](bool) {});
         },
         [ui] { ui->HidePanel(EUIPanelType::Weapon_AskDisassemble, true); }},
        {"disassemble result",
         [ui] {
             using Lucky = UICom_Weapon_DisassembleResult_Slot::ELuckyType;
             using Table_Enums::EItemType;
             if (auto* result = dynamic_cast<UIPanel_Weapon_DisassembleResult*>(
                     ui->ShowPanel(EUIPanelType::Weapon_DisassembleResult))) {
                 // The same stone is added twice with different luck, then another one and a
                 // soulstone without luck, which brings up the marks side by side.
                 result->AddItem(EItemType::WeaponStone_1, 3, Lucky::Jackpot);
                 result->AddItem(EItemType::WeaponStone_1, 1, Lucky::Normal);
                 result->AddItem(EItemType::WeaponStone_2, 2, Lucky::Greate);
                 result->AddItem(EItemType::Soulstone_5star, 2, Lucky::None);
                 // Called once, after the last item: the total is worked out from what has been
                 // added, so an earlier call would miss the rest.
                 result->UpdateTotalCount();
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Weapon_DisassembleResult, true); }},
        // The detail screen on the party's ego weapon, on its stats tab and its gold passives.
        {"weapon detail",
         [ui] {
             for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
                 if (slot.pWeapon()) {
                     // The first slot with a weapon is enough, hence the break. Without it the
                     // detail would be opened again for each weapon of the party.
                     weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, slot.pWeapon(), false, false);
                     break;
                 }
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponDetail, true); }},
        {"weapon detail passives",
         [ui] {
             for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
                 if (slot.pWeapon()) {
                     // OpenDetail hands back the screen, on which the passive tab is then chosen.
                     // A null result leaves the row without that step.
                     if (auto* d = weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, slot.pWeapon(),
                                                             false, false))
                         d->OnBtnPassiveGold();
                     break;
                 }
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponDetail, true); }},
        // The growth screens on the party's ego weapon, and the two result popups.
        growth("reinforce", EUIPanelType::WeaponReinforce),
        growth("reinforce in pairs", EUIPanelType::WeaponReinforce_Super),
        growth("awaken in fours", EUIPanelType::WeaponReinforce_Awaken),
        growth("awaken super", EUIPanelType::WeaponReinforce_Awaken_Super),
        growth("reinforce transfer", EUIPanelType::WeaponReinforce_Transition),
        growth("evolution", EUIPanelType::WeaponEvolution),
        growth("evolution help", EUIPanelType::WeaponEvolution_Help),
        growth("skill reinforce", EUIPanelType::WeaponSkillReinforce),
        growth("skill reinforce in pairs", EUIPanelType::WeaponSkillReinforce_Super),
        {"reinforce result",
         [ui, partyEgo] {
             if (auto* r = dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(
                     ui->ShowPanel(EUIPanelType::WeaponReinforce_Result)))
                 r->Init(partyEgo(), {});
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponReinforce_Result, true); }},
        {"skill reinforce result",
         [ui, partyEgo] {
             // The same class as the result above under another panel type, with its own template;
             // the row differs in the type alone.
             if (auto* r = dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(
                     ui->ShowPanel(EUIPanelType::WeaponSkillReinforce_Result)))
                 r->Init(partyEgo(), {});
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponSkillReinforce_Result, true); }},
        named("auto gold level-up slots", panel(EUIPanelType::Weapon_AutoGoldLvUpEachSlot)),
        named("relics", panel(EUIPanelType::Relic)),
        {"relic break-down question",
         [ui] {
             if (auto* ask = dynamic_cast<UIPanel_Relic_AskDisassemble*>(
                     ui->ShowPanel(EUIPanelType::Relic_AskDisassemble)))
                 ask->Init(12345, 0, 30, 0, 0, 0, 10, {});
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_AskDisassemble, true); }},
        // The detail screen on the account's first relic, on a set kind, and the compare screen.
        {"relic detail",
         [ui] {
             const auto& equips = GameData::Instance().pRelicData().pEquips();
             if (auto* d = dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail));
                 d && !equips.empty())
                 d->Init(equips.front());
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Detail, true); }},
        {"relic set kind",
         [ui] {
             // Opened on a row of the relic table instead of a relic of the account, so the screen
             // shows the kind as the list does, and the row does not depend on what the player
             // owns.
             if (auto* d = dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail)))
                 d->Init(_120_relic::GetItem(120101), UIPanel_Relic_Detail::EOwnerType::RelicList);
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Detail, true); }},
        {"relic compare",
         [ui] {
             // The first relic stands on both sides, so one relic in the account is enough. The
             // row reads the layout of the two columns, for which the sides need not differ.
             const auto& equips = GameData::Instance().pRelicData().pEquips();
             if (auto* c = dynamic_cast<UIPanel_Relic_DetailCompare*>(
                     ui->ShowPanel(EUIPanelType::Relic_Detail_Compare));
                 c && !equips.empty())
                 c->Init(equips.front(), equips.front());
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Detail_Compare, true); }},
        // The reinforce screen, both views of its result, the option change and the summary.
        {"relic reinforce",
         [ui] {
             const auto& equips = GameData::Instance().pRelicData().pEquips();
             if (!equips.empty()) UIPanel_Relic_Reinforce::Open(equips.front());
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Reinforce, true); }},
        {"relic reinforce success", [ui] { ShowReinforceResult(ui, true); },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Reinforce_Result, true); }},
        {"relic reinforce failure", [ui] { ShowReinforceResult(ui, false); },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Reinforce_Result, true); }},
        {"relic options",
         [ui] {
             const auto& equips = GameData::Instance().pRelicData().pEquips();
             if (auto* o = dynamic_cast<UIPanel_Relic_Option*>(ui->ShowPanel(EUIPanelType::Relic_Option));
                 o && !equips.empty())
                 o->Init(equips.front());
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Option, true); }},
        named("relic summary", panel(EUIPanelType::Relic_Unity)),
        // The shop's skin tab, its popups and its views, and the reveal of a draw.
        named("shop window", panel(EUIPanelType::Shop)),
        {"package detail",
         [ui] {
             if (auto* p =
                     dynamic_cast<UIPanel_Shop_PakageDetail*>(ui->ShowPanel(EUIPanelType::Shop_PakageDetail)))
                 if (const auto* row = _129_market_shop_Package_AOS::GetItem(6)) p->Init_AOS(*row);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_PakageDetail, true); }},
        {"gem detail",
         [ui] {
             // The same panel as the row above, filled from the cash table instead of the package
             // table, so its other layout is read too.
             if (auto* p =
                     dynamic_cast<UIPanel_Shop_PakageDetail*>(ui->ShowPanel(EUIPanelType::Shop_PakageDetail)))
                 if (const auto* row = _129_market_shop_Cash_AOS::GetItem(2)) p->Init_AOS(*row);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_PakageDetail, true); }},
        assetRow("asset gems", UICom_Shop_Asset::ETabBtnType::Gem),
        assetRow("asset items", UICom_Shop_Asset::ETabBtnType::Item),
        assetRow("asset obsidian", UICom_Shop_Asset::ETabBtnType::Obsidian),
        assetRow("asset draws", UICom_Shop_Asset::ETabBtnType::Gacha),
        packageRow("packages convenience", UICom_Shop_Pakage::ETabBtnType::Convenience),
        packageRow("packages fixed", UICom_Shop_Pakage::ETabBtnType::Fixed),
        packageRow("packages value", UICom_Shop_Pakage::ETabBtnType::Coast),
        packageRow("packages limited", UICom_Shop_Pakage::ETabBtnType::Limited),
        packageRow("packages promotion", UICom_Shop_Pakage::ETabBtnType::Promotion),
        {"functional tab",
         [ui] {
             if (auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop)))
                 shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Functional, false);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop, true); }},
        // The promotions' popup with the densest cards first; it keeps the cards it made.
        {"promotions",
         [ui] {
             // The catalogue comes first, as the cards take their prices from it. The promotions
             // are emptied before four are added, so the popup's cards are these and their order
             // is this one.
             InAppManager::FillCatalogue();
             auto& promotions = GameData::Instance()._shopPromotions;
             promotions.clear();
             for (const char* id :
                  {"promo_goods_8_aos", "promo_mixed_aos", "promo_daily_pair_aos", "promo_flash_aos"})
                 promotions.push_back(ShopPromotion{id, 10, 86400, {}, {}});
             // The flash offer is the one of the four that also needs an entry among the limited
             // offers, with its own time left of 3600.
             GameData::Instance().pShopLimited().push_back(ShopLimited{"promo_flash_aos", 0, 3600});
             ui->ShowPanel(EUIPanelType::Package_Collection);
         },
         [ui] {
             GameData::Instance()._shopPromotions.clear();
             GameData::Instance().pShopLimited().clear();
             ui->HidePanel(EUIPanelType::Package_Collection, true);
         }},
        // The HUD's package button with its mark, as a running promotion shows it.
        {"hud package",
         [ui] {
             // No panel is opened: the button belongs to the HUD, which is up all along. It is
             // found by its path under the HUD and switched on together with its mark.
             UIPanel_Base* hud = ui->FindPanel(EUIPanelType::HUD);
             engine::SceneObject* holder = hud ? hud->gameObject()->Find("Left/BtnPakage") : nullptr;
             if (auto* button = holder ? holder->GetComponent<UICom_HUD_Pakage>() : nullptr) {
                 button->_gbjBtn->SetActive(true);
                 button->_gbjNew->SetActive(true);
             }
         },
         [ui] {
             // Looked up again, since the pointers of the open step are not kept. Switching the
             // button off puts the HUD back for the rows that follow.
             UIPanel_Base* hud = ui->FindPanel(EUIPanelType::HUD);
             engine::SceneObject* holder = hud ? hud->gameObject()->Find("Left/BtnPakage") : nullptr;
             if (auto* button = holder ? holder->GetComponent<UICom_HUD_Pakage>() : nullptr)
                 button->_gbjBtn->SetActive(false);
         }},
        skinRow("skin tab", [](UICom_Shop_Skin*) {}),
        skinRow("skin detail",
                [](UICom_Shop_Skin* tab) { tab->OnClick_Select(_137_Skins::GetItem(137007), false); }),
        skinRow("skin placing",
                [](UICom_Shop_Skin* tab) {
                    // The skin is selected before it is equipped, as a player does it. Equipping
                    // leads to the question where to place it, and that is the view this row
                    // reads; its answer is undone by the close step of skinRow.
                    tab->OnClick_Select(_137_Skins::GetItem(137001), false);
                    tab->OnClick_Equip(_137_Skins::GetItem(137001), true, 0);
                }),
        skinRow("skin draw", [](UICom_Shop_Skin* tab) { tab->OnClick_Gotcha_Excellent(); }),
        skinRow("skin odds",
                [](UICom_Shop_Skin* tab) {
                    // The odds are a table over the draw's popup, so the popup is opened first.
                    // The close step takes both down, the table first.
                    tab->OnClick_Gotcha_Normal();
                    tab->OnClick_Gotcha_WinningTable_Show();
                }),
        skinRow("skin level-up",
                [](UICom_Shop_Skin* tab) {
                    if (auto* effect = tab->_skin_level_up_effect.Get()) {
                        // Filled before it is switched on, so the effect starts with its skin and
                        // level in place.
                        effect->Init_LevelUp(_137_Skins::GetItem(137004), SkinData(137004, 5, 0, 0, false));
                        effect->gameObject()->SetActive(true);
                    }
                }),
        {"skin reveal",
         [ui] {
             if (auto* reveal = dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(
                     ui->ShowPanel(EUIPanelType::Shop_Skin_GetEffect)))
                 reveal->Init({SkinData(137007, 0, 0, 1, true)}, false);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Skin_GetEffect, true); }},
        {"skin reveal overview",
         [ui] {
             if (auto* reveal = dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(
                     ui->ShowPanel(EUIPanelType::Shop_Skin_GetEffect))) {
                 reveal->Init({SkinData(137001, 0, 0, 1, true), SkinData(137004, 0, 0, 3, false),
                               SkinData(137007, 0, 0, 1, true)},
                              false);
                 // Skips the reveal of the three skins one after another and goes straight to the
                 // page that shows them together, which is the page this row is for.
                 reveal->ShowResultAll();
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Skin_GetEffect, true); }},
        // The exchange page's sub-tabs and help pages, its relic box popups and its result panel.
        exchangeRow("exchange honor", ExchangeTab::Honor, [](UICom_Shop_Exchange*) {}),
        exchangeRow("exchange relic", ExchangeTab::Relic, [](UICom_Shop_Exchange*) {}),
        exchangeRow("exchange weapon", ExchangeTab::Weapon, [](UICom_Shop_Exchange*) {}),
        exchangeRow("exchange soul", ExchangeTab::Soul, [](UICom_Shop_Exchange*) {}),
        exchangeRow("exchange pouch help", ExchangeTab::Relic,
                    exchangeHelp(Table_Enums::ERandomBoxType::Relic_Piece_5)),
        exchangeRow("exchange relic help", ExchangeTab::Relic,
                    exchangeHelp(Table_Enums::ERandomBoxType::Relic_Rare)),
        exchangeRow("exchange sword help", ExchangeTab::Weapon,
                    exchangeHelp(Table_Enums::ERandomBoxType::CrystalSword_1)),
        exchangeRow("exchange honor box help", ExchangeTab::Honor,
                    exchangeHelp(Table_Enums::ERandomBoxType::Honor_Total)),
        {"relic box count and slot",
         [ui] {
             GameData::Instance().SetRelicPiece_Rare(1234);
             if (auto* p = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_2*>(
                     ui->ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_2)))
                 p->Init(false, Table_Enums::EOption_Grade::Rare, 170, nullptr);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Exchange_AskBuyRelic_2, true); }},
        {"relic box count",
         [ui] {
             GameData::Instance().SetRelicPiece_Set(99);
             if (auto* p = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_3*>(
                     ui->ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_3)))
                 p->Init(false, 10, nullptr);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Exchange_AskBuyRelic_3, true); }},
        {"relic box slot",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_1*>(
                     ui->ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_1)))
                 p->Init(Table_Enums::EOption_Grade::Magic, nullptr);
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Exchange_AskBuyRelic_1, true); }},
        {"box result",
         [ui, partyEgo] {
             if (auto* p = dynamic_cast<UIPanel_Shop_Exchange_Taken*>(
                     ui->ShowPanel(EUIPanelType::Shop_Exchange_Taken))) {
                 p->Init(TableManager::GetString(99101618), TableManager::GetString(99102363));
                 p->AddItem(Table_Enums::EItemType::Obsidian, 120000);
                 p->AddItem(Table_Enums::EItemType::RelicStone, 1);
                 // Weapons and relics have their own calls because they are shown with more than
                 // an icon and a count. With the two stacked goods above, the panel has each kind
                 // of card it can be given here.
                 p->AddItem_Ego(partyEgo());
                 // A relic that has its picture.
                 for (const auto* row : _120_relic::_list())
                     if (ResourceManager::Instance()->GetSprite_Relic(row->_key)) {
                         // The relic is built by hand from a table row, since the account need not
                         // own one. The loop stops at the first row whose picture can be found, so
                         // the card is not read with an empty frame.
                         auto relic = std::make_shared<RelicInfo>();
                         relic->pTableInfo(row);
                         relic->pOptionGrade(Table_Enums::EOption_Grade::Unique);
                         p->AddItem_Relic(relic);
                         break;
                     }
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Exchange_Taken, true); }},
        // The wheel as the server's state opens it, and its reward popup.
        {"roulette", [ui] { ui->ShowPanel(EUIPanelType::Roulette); },
         [ui] { ui->HidePanel(EUIPanelType::Roulette, true); }},
        {"roulette reward",
         [ui] {
             if (auto* wheel = dynamic_cast<Panel_Roulette*>(ui->ShowPanel(EUIPanelType::Roulette))) {
                 // The count and the popup are set directly, without a spin, as a spin would ask
                 // the server and land where it likes. The count is digits alone, so it needs no
                 // entry of the text table.
                 if (wheel->_reward_item_count) wheel->_reward_item_count->SetText("5,000");
                 if (wheel->_popup_reward) wheel->_popup_reward->SetActive(true);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Roulette, true); }},
        {"message box", [ui] { ui->ShowMessageBox(TableManager::GetString(99101361)); },
         [ui] { ui->HidePanel(EUIPanelType::MessageBox, true); }},
        {"message box with two answers",
         [ui] { ui->ShowMessageBox(TableManager::GetString(99101361), EMessageBoxType::ConfirmCancel); },
         [ui] { ui->HidePanel(EUIPanelType::MessageBox, true); }},
        {"exhibition list", [ui] { ShowExhibitions(ui, 0); }, [ui] { HideExhibitions(ui); }},
        {"exhibition slots", [ui] { ShowExhibitions(ui, 1); }, [ui] { HideExhibitions(ui); }},
        {"exhibition take percents",
         [ui] {
             if (auto* p = ShowExhibitions(ui, 0)) p->_takePercent->Show();
         },
         [ui] { HideExhibitions(ui); }},
        {"exhibition appear percents",
         [ui] {
             // Pressed on the page of one exhibition, which is why this row opens with key 1. The
             // percents of the row above are opened from the list, key 0.
             if (auto* p = ShowExhibitions(ui, 1)) p->_one->OnBtnHelp();
         },
         [ui] { HideExhibitions(ui); }},
        {"exhibition add slot",
         [ui] {
             if (auto* p = ShowExhibitions(ui, 1)) p->_one->OnBtnAddSlot();
         },
         [ui] {
             // The question lies over the exhibition and is a panel of its own, so it is hidden
             // first; hiding the exhibition alone would leave it up.
             ui->HidePanel(EUIPanelType::Exhibition_AskAddSlot, true);
             HideExhibitions(ui);
         }},
        tutorial("tutorial greeting", 0, {std::function<void()>{}, int32_t{2}}),
        tutorial("tutorial make a weapon", 1, {}),
        tutorial("tutorial equip", 2, {int32_t{2}}),
        tutorial("tutorial merge talk", 3, {std::function<void()>{}, int32_t{2}}),
        tutorial("tutorial make two", 4, {}),
        tutorial("tutorial merge", 5, {int32_t{2}}),
        tutorial("tutorial equip the merged weapon", 6, {int32_t{2}}),
        tutorial("tutorial guide missions talk", 7, {std::function<void()>{}, int32_t{2}}),
        tutorial("tutorial guide mission button", 8, {int32_t{2}}),
        trackPage("tutorial ego greeting", ego, 0),
        trackPage("tutorial ego explanation", ego, 1),
        trackPage("tutorial ego closing", ego, 2),
        trackPage("tutorial exhibition", exhibition, 0),
        trackPage("tutorial relic screen", relic, 0),
        trackPage("tutorial relics add up", relic, 1),
        trackPage("tutorial tap a relic", relic, 2),
        trackPage("tutorial relic detail", relic, 3),
        trackPage("tutorial relic level", relic, 4),
        trackPage("tutorial mine greeting", mine, 0),
        trackPage("tutorial mine fight", mine, 1),
        trackPage("tutorial mine rewards", mine, 2),
        trackPage("tutorial maze greeting", maze, 0),
        trackPage("tutorial maze list", maze, 1),
        trackPage("tutorial maze inside", maze, 2),
        // The laboratory's three pages as its tabs open them.
        named("laboratory obsidian", panel(EUIPanelType::Laboratory)),
        {"laboratory gem",
         [ui] {
             // The tab is unlocked before the laboratory opens, for a new player has not reached
             // it yet and the press on a locked tab would not lead to the page. The lock is not
             // put back.
             GameData::Instance().pContentsLockData().Unlock(ContentsLockData::ELockType::_lab_tabGem);
             if (auto* lab = dynamic_cast<UIPanel_Laboratory*>(ui->ShowPanel(EUIPanelType::Laboratory)))
                 lab->OnBtnGem();
         },
         [ui] { ui->HidePanel(EUIPanelType::Laboratory, true); }},
        {"laboratory shop",
         [ui] {
             GameData::Instance().pContentsLockData().Unlock(ContentsLockData::ELockType::_lab_tabShop);
             // The goods are put in before the page is opened, so that the page finds them and a
             // time left, and has something to lay out.
             GameData::Instance().pAbilityData().RefreshLabShopProducts(
                 3725.0, {{0, 114301, 3}, {1, 114302, 0}, {2, 114303, 2}});
             if (auto* lab = dynamic_cast<UIPanel_Laboratory*>(ui->ShowPanel(EUIPanelType::Laboratory)))
                 lab->OnBtnShop(false);
         },
         [ui] { ui->HidePanel(EUIPanelType::Laboratory, true); }},
        hint("hint laboratory", "Mission_1_2", 0, {}),
        hint("hint double make speed", "Mission_1_3", 0, {}),
        hint("hint make a pair", "Mission_1_4", 0, {}),
        hint("hint equip slot price", "Mission_1_5", 1, {}),
        hint("hint auto merge", "Mission_1_8", 0, {}),
        hint("hint equip an ego weapon", "Mission_2_2", 0, {}),
        hint("hint skill", "Mission_2_3", 0, {}),
        hint("hint speed-up", "Mission_2_4", 0, {}),
        hint("hint gold level", "Mission_2_5", 1, {}),
        hint("hint weapon detail", "Mission_2_6", 1, {}),
        hint("hint reinforce list", "Mission_2_8", 1, {int32_t{2}}),
        hint("hint reinforce detail", "Mission_2_8", 2, {int32_t{1}}),
        hint("hint reinforce material", "Mission_2_8", 3, {int32_t{2}}),
        hint("hint mine on the world map", "Mission_4_2", 0, {}),
        hint("hint mine button", "Mission_4_2", 1, {}),
        hint("hint mine run", "Mission_4_2", 2, {}),
        hint("hint maze on the world map", "Mission_4_3", 0, {}),
        hint("hint maze button", "Mission_4_3", 1, {}),
        hint("hint choose a maze", "Mission_4_3", 2, {}),
        hint("hint maze reward", "Mission_4_3", 3, {}),
        hint("hint maze enter", "Mission_4_3", 4, {}),
        hint("hint relic button", "Mission_4_4", 0, {}),
        hint("hint rebirth button", "Mission_3_1", 0, {}),
        hint("hint rebirth choice", "Mission_3_1", 1, {}),
        hint("hint soul level list", "Mission_3_2", 0, {}),
        hint("hint soul level weapon", "Mission_3_2", 1, {}),
        hint("hint soul level up", "Mission_3_2", 2, {}),
        hint("hint soul passive list", "Mission_3_3", 2, {}),
        hint("hint exhibition on the world map", "Mission_4_1", 0, {}),
        hint("hint exhibition take", "Mission_4_1", 2, {}),
        // The collection on its ego page, on a job's tab with its reward bar, and on the relics.
        named("collection", panel(EUIPanelType::Collection)),
        {"collection knight",
         [ui] {
             if (auto* c = dynamic_cast<UIPanel_Collection*>(ui->ShowPanel(EUIPanelType::Collection)))
                 if (c->_collection_Ego) c->_collection_Ego->SelectTab(Table_Enums::EJobType::Knight);
         },
         [ui] { ui->HidePanel(EUIPanelType::Collection, true); }},
        {"collection relics",
         [ui] {
             if (auto* c = dynamic_cast<UIPanel_Collection*>(ui->ShowPanel(EUIPanelType::Collection)))
                 c->SelectTab(UIPanel_Collection::ETabType::Relic);
         },
         [ui] {
             // The chosen tab is set back to the ego page while the panel is still up, so that
             // this row leaves the collection as it found it. The panel is looked up again, as the
             // open step keeps no pointer.
             if (auto* c = dynamic_cast<UIPanel_Collection*>(ui->FindPanel(EUIPanelType::Collection)))
                 c->SelectTab(UIPanel_Collection::ETabType::Ego);
             ui->HidePanel(EUIPanelType::Collection, true);
         }},
        named("weapon odds", panel(EUIPanelType::Weapon_GachaPercent)),
        {"weapon picker",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_Weapon_Select*>(ui->ShowPanel(EUIPanelType::Weapon_Select)))
                 p->Init({103101, 103106, 103150}, [](int32_t) {});
         },
         [ui] { ui->HidePanel(EUIPanelType::Weapon_Select, true); }},
        {"ego cards from mail",
         [ui] {
             if (auto* r = dynamic_cast<UIPanel_Post_Taken_GetEgoEffect*>(
                     ui->ShowPanel(EUIPanelType::Post_Taken_GetEgoEffect))) {
                 std::vector<std::shared_ptr<WeaponInfo>> egos;
                 // Three weapons for the three tickets handed over with them: Init gets two lists
                 // of the same length, one mail item a weapon.
                 for (int32_t key : {103101, 103205, 103106})
                     egos.push_back(std::make_shared<WeaponInfo_Ego>(
                         _103_ego_weapon::GetItem(key), 0, ECampType::Player, WeaponInfo_Ego::Bonus{}));
                 r->Init(std::vector<MailData::MailItem>(3, {Table_Enums::EItemType::Random_ego_ticket, 1}),
                         egos);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Post_Taken_GetEgoEffect, true); }},
        // The abilities of the party's first ego weapon's first slot, from its list.
        {"ability list",
         [ui, partyEgo] {
             if (auto* list =
                     dynamic_cast<UIPanel_WeaponAbility*>(ui->ShowPanel(EUIPanelType::WeaponAbility)))
                 list->Init(partyEgo(), 0);
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponAbility, true); }},
        {"ability popup",
         [partyEgo] {
             // Opened by the popup's own function, which also shows the panel. The ability is the
             // first in the account's list, so the list must not be empty.
             UIPanel_WeaponAbility_Popup::Open(
                 partyEgo(), 0, GameData::Instance().pWeaponAbilityData().GetAbilities().front());
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponAbilityPopup, true); }},
        {"ability level-up",
         [ui] {
             if (auto* up = dynamic_cast<UIPanel_WeaponAbility_LevelUp*>(
                     ui->ShowPanel(EUIPanelType::WeaponAbilityLevelUp)))
                 up->Init(GameData::Instance().pWeaponAbilityData().GetAbilities().front());
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponAbilityLevelUp, true); }},
        // The draw's first result counting, past the box.
        {"ability draw",
         [ui] {
             if (auto* draw = dynamic_cast<UIPanel_WeaponAbility_Gacha*>(
                     ui->ShowPanel(EUIPanelType::WeaponAbility_Gacha))) {
                 // A copy of the first ability, so that marking it as owned for the show leaves
                 // the account's own entry as it was. The copy is then used for both results, one
                 // of 3 and one of 1.
                 WeaponAbilityInfo copy(*GameData::Instance().pWeaponAbilityData().GetAbilities().front());
                 copy.SetIsHave(true);
                 draw->InIt({{copy, 3, true}, {copy, 1, false}}, nullptr);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponAbility_Gacha, true); }},
        named("ability odds", panel(EUIPanelType::WeaponAbility_GachaPercent)),
        {"chat",
         [ui] {
             if (auto* chat = dynamic_cast<UIPanel_Chat*>(ui->ShowPanel(EUIPanelType::Chat))) {
                 chat->AddChat(std::make_shared<ChatLog>(ChatType::Normal, "c1", "Ari", "12",
                                                         "[Lv.12] Ari: hello", false, false));
                 // The second message has its private flag set, so the chat shows both styles of
                 // line. The first is an ordinary message to all.
                 chat->AddChat(std::make_shared<ChatLog>(ChatType::Normal, "c2", "Bo", "3",
                                                         "DM [Lv.3] Bo: psst", true, false));
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Chat, true); }},
        {"guild list",
         [ui] {
             // The list is fed by hand: two guilds to discover and one already asked to join. The
             // id 33 is entered among the requests too, so the guild and the request belong
             // together. ForgetGuilds empties this again on closing.
             GuildData& data = GameData::Instance().pGuildData();
             data._discoverGuildLists = {SampleGuild(31, "Oakhall", EGuildJoinType::Auto),
                                         SampleGuild(32, "Ashford", EGuildJoinType::NeedPermission)};
             data._joinRequestGuildLIsts = {SampleGuild(33, "Elmwood", EGuildJoinType::Private)};
             data._join_RequestGuildIds = {33};
             data._guildExp = 120;
             if (auto* list = dynamic_cast<UIPanel_Guild_List*>(ui->ShowPanel(EUIPanelType::Guild_List))) {
                 list->PIsGetRequestJoing(true);
                 list->InIt();
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Guild_List, true);
             ForgetGuilds();
         }},
        named("guild search", panel(EUIPanelType::Guild_FindGuild)),
        named("guild creation", panel(EUIPanelType::Guild_MakeGuild)),
        {"guild creation price",
         [ui] {
             if (auto* make =
                     dynamic_cast<UIPanel_Guild_MakeGuild*>(ui->ShowPanel(EUIPanelType::Guild_MakeGuild)))
                 make->_gbjBuyTicketPopUp->SetActive(true);
         },
         [ui] { ui->HidePanel(EUIPanelType::Guild_MakeGuild, true); }},
        // The player's own guild on each tab and with each popup.
        {"guild information", guildTab(UIPanel_Guild_Main::TabType::Inform, nullptr), closeGuild},
        {"guild members", guildTab(UIPanel_Guild_Main::TabType::Member, nullptr), closeGuild},
        {"guild ranking", guildTab(UIPanel_Guild_Main::TabType::Ranking, nullptr), closeGuild},
        {"guild applicants",
         guildTab(UIPanel_Guild_Main::TabType::Inform,
                  [](UIPanel_Guild_Main* main) {
                      // The view is switched on before it is filled. It is part of the guild
                      // window and not a panel, so it goes away with the window when closeGuild
                      // hides it.
                      main->_gbjShowApplyMember->SetActive(true);
                      main->pShowApplyMember()->InIt(main->pGuildInfo());
                  }),
         closeGuild},
        {"guild chest",
         guildTab(UIPanel_Guild_Main::TabType::Inform,
                  [](UIPanel_Guild_Main* main) { main->pChestInform()->InIt(main->pGuildInfo()); }),
         closeGuild},
        {"guild member management",
         guildTab(UIPanel_Guild_Main::TabType::Member,
                  [](UIPanel_Guild_Main* main) {
                      main->_gbjManageMember->SetActive(true);
                      // Index 2 is the third sample member, Anna. The index must stay within the
                      // list SampleOwnGuild makes, which has three entries.
                      main->pManageMember()->InIt(main->pGuildInfo(), main->pGuildInfo()->_guildmembers[2]);
                  }),
         closeGuild},
        {"guild leave",
         guildTab(UIPanel_Guild_Main::TabType::Inform,
                  [](UIPanel_Guild_Main* main) { main->pAskLeave()->InIt([] {}); }),
         closeGuild},
        {"chat block list",
         [ui] {
             // The name is blocked for this row and freed by the close step under the same
             // spelling. Otherwise the chat rows after it would run with a blocked user.
             GameData::Instance().pBlockedUserInChat().AddBlockedUser("Mallory");
             ui->ShowPanel(EUIPanelType::Chat_Block);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Chat_Block, true);
             GameData::Instance().pBlockedUserInChat().RemoveBlockedUser("Mallory");
         }},
        // The league's entry, lobby and information panels, with a standing to show.
        {"league entry",
         [ui] {
             LeagueStanding();
             ui->ShowPanel(EUIPanelType::PVP_Enter);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_Enter, true); }},
        {"league lobby",
         [ui] {
             // Data, then the stage's screens away, then the lobby, then its Init. The close step
             // hides the lobby before the screens come back, so the two are not on the screen
             // together.
             LeagueStanding();
             ArenaScreens(ui, true);
             if (auto* lobby =
                     dynamic_cast<UIPanel_PVP_Game_Enter*>(ui->ShowPanel(EUIPanelType::PVP_Game_Enter)))
                 lobby->Init(EPVPType::NormalLeague, false);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Game_Enter, true);
             ArenaScreens(ui, false);
         }},
        {"league ticket purchase",
         [ui] {
             LeagueStanding();
             ArenaScreens(ui, true);
             if (auto* lobby =
                     dynamic_cast<UIPanel_PVP_Game_Enter*>(ui->ShowPanel(EUIPanelType::PVP_Game_Enter))) {
                 lobby->Init(EPVPType::NormalLeague, false);
                 // The purchase is a view of the lobby and needs the lobby set up first, hence the
                 // call after Init. It is hidden along with the lobby.
                 lobby->OnBtnBuyTicket();
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Game_Enter, true);
             ArenaScreens(ui, false);
         }},
        {"league season result",
         [ui] {
             LeagueStanding();
             if (auto* p = dynamic_cast<UIPanel_PVP_Promote*>(ui->ShowPanel(EUIPanelType::PVP_Promote)))
                 p->Show_Season();
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_Promote, true); }},
        {"league promotion",
         [ui] {
             LeagueStanding();
             if (auto* p = dynamic_cast<UIPanel_PVP_Promote*>(ui->ShowPanel(EUIPanelType::PVP_Promote)))
                 p->Show_Advancement();
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_Promote, true); }},
        {"league ranking",
         [ui] {
             LeagueStanding();
             if (auto* p = dynamic_cast<UIPanel_PVP_RankInfo*>(ui->ShowPanel(EUIPanelType::PVP_RankInfo)))
                 p->Init(EPVPType::NormalLeague);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_RankInfo, true); }},
        {"league records",
         [ui] {
             LeagueStanding();
             if (auto* p = dynamic_cast<UIPanel_PVP_RecordInfo*>(ui->ShowPanel(EUIPanelType::PVP_RecordInfo)))
                 p->Init(EPVPType::NormalLeague);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_RecordInfo, true); }},
        {"league rewards",
         [ui] {
             LeagueStanding();
             if (auto* p = dynamic_cast<UIPanel_PVP_RewardInfo*>(ui->ShowPanel(EUIPanelType::PVP_RewardInfo)))
                 p->Init(EPVPType::NormalLeague);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_RewardInfo, true); }},
        // A match: the battle HUD with a penalty announced over the damage board, and the result.
        {"league match",
         [ui] {
             LeagueStanding();
             ArenaScreens(ui, true);
             if (auto* play =
                     dynamic_cast<UIPanel_PVP_Game_Play*>(ui->ShowPanel(EUIPanelType::PVP_Game_Play)))
                 play->Init(EPVPType::NormalLeague);
             // The HUD is shown after the board and so lies over it. Init and OnEnterGame come
             // before the penalty, since the announcement is made over a match that has begun.
             if (auto* hud = dynamic_cast<UIPanel_PVP_Game_HUD*>(ui->ShowPanel(EUIPanelType::PVP_Game_HUD))) {
                 hud->Init(EPVPType::NormalLeague);
                 hud->OnEnterGame();
                 // The announcement is a routine that runs on the HUD over the following frames.
                 // The wait before the check gives it the time to appear, and the screen is read
                 // while it is up.
                 engine::StartRoutine(hud,
                                      hud->CoShowGbjPenaltyPopup(UIPanel_PVP_Game_HUD::PenaltyTimeLine(3),
                                                                 UIPanel_PVP_Game_HUD::PenaltyEffectLine(3)));
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Game_HUD, true);
             ui->HidePanel(EUIPanelType::PVP_Game_Play, true);
             ArenaScreens(ui, false);
         }},
        {"league match result",
         [ui] {
             LeagueStanding();
             ArenaScreens(ui, true);
             if (auto* result =
                     dynamic_cast<UIPanel_PVP_Game_Result*>(ui->ShowPanel(EUIPanelType::PVP_Game_Result)))
                 result->Init(true, 20, 30, 40, GameData::Instance().pWeaponData().GetEquip(0)->pWeapon(),
                              123456);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Game_Result, true);
             ArenaScreens(ui, false);
         }},
        {"league rules",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_PVP_RuleInfo*>(ui->ShowPanel(EUIPanelType::PVP_RuleInfo)))
                 p->Init(EPVPType::NormalLeague);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_RuleInfo, true); }},
        // The tournament's hub in both its views, its round list, match start and result.
        {"knockout make stage",
         [ui] {
             // With no tournament running the hub opens on the view that starts one. The next row
             // passes true and gets the other view from the same panel.
             KnockoutStanding(false);
             ArenaScreens(ui, true);
             ui->ShowPanel(EUIPanelType::PVP_Knockout_stage);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        {"knockout current stage",
         [ui] {
             KnockoutStanding(true);
             ArenaScreens(ui, true);
             ui->ShowPanel(EUIPanelType::PVP_Knockout_stage);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        {"knockout round list",
         [ui] {
             KnockoutStanding(true);
             if (auto* p = dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
                     ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round)))
                 p->ShowNextGame(false);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_KnockoutStage_Round, true); }},
        {"knockout finish path",
         [ui] {
             KnockoutStanding(true);
             // The same panel as the row above in its other view: there the next match is shown,
             // here the path up to the player's finish.
             if (auto* p = dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
                     ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round)))
                 p->ShowFinishResult();
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_KnockoutStage_Round, true); }},
        {"knockout match start",
         [ui] {
             KnockoutStanding(true);
             ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_MatchStart);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_KnockoutStage_MatchStart, true); }},
        {"knockout result",
         [ui] {
             KnockoutStanding(true);
             // Set after KnockoutStanding, which resets the whole record and would wipe it. For
             // the same reason it need not be taken back: the next knockout row starts from a
             // reset record.
             GameData::Instance()._knockout_stage_info.lose_count = 1;
             if (auto* p = dynamic_cast<UIPanel_PVP_KnockoutStage_Result*>(
                     ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Result)))
                 p->Init(false, nullptr, 0);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_KnockoutStage_Result, true); }},
        // The bracket overview after the first win (the round-of-32 view on the player's
        // match) and after the final (the final alone with its champion).
        {"knockout overview",
         [ui] {
             KnockoutStanding(true);
             ArenaScreens(ui, true);
             if (auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(
                     ui->ShowPanel(EUIPanelType::PVP_Knockout_stage)))
                 hub->OnClick_Show_Overview();
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        {"knockout overview final",
         [ui] {
             // The hub is the same as in the row above, and so is the button; just the state of
             // the bracket differs. That is what makes the overview show the final instead of the
             // round of 32.
             KnockoutFinished();
             ArenaScreens(ui, true);
             if (auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(
                     ui->ShowPanel(EUIPanelType::PVP_Knockout_stage)))
                 hub->OnClick_Show_Overview();
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        // The maze lobby with its ticket view, and its shop with four goods, one sold.
        named("maze list", panel(EUIPanelType::Maze_List)),
        {"maze shop",
         [ui] {
             MazeData::ShopRecord shop;
             shop.remain_time = 5000;
             shop.items = {{0, 126001, false}, {1, 126002, true}, {2, 126003, false}, {3, 126005, false}};
             // The goods are handed over before the shop is shown, so the shop builds its cards
             // from this record.
             GameData::Instance().pMazeData().RefreshMazeShopProducts(shop);
             ui->ShowPanel(EUIPanelType::Maze_Shop);
         },
         [ui] { ui->HidePanel(EUIPanelType::Maze_Shop, true); }},
        // The mine window with no ticket left (the ticket video and the countdown show), a
        // record for the instant clear and a ranking, then each of its popups over it.
        {"mine window", [ui] { MineWindow(ui); }, [ui] { ui->HidePanel(EUIPanelType::Mine, true); }},
        {"mine reward description",
         [ui] {
             if (UIPanel_Mine* window = MineWindow(ui)) window->OnBtnRewardDesc();
         },
         [ui] { ui->HidePanel(EUIPanelType::Mine, true); }},
        {"mine instant clear",
         [ui] {
             if (UIPanel_Mine* window = MineWindow(ui)) window->OnBtnImmediate();
         },
         [ui] {
             // The popup is a panel of its own and is hidden before the window beneath it. The
             // rows whose popup is part of the window hide the window alone.
             ui->HidePanel(EUIPanelType::Mine_Immediate, true);
             ui->HidePanel(EUIPanelType::Mine, true);
         }},
        {"mine ranking reward result",
         [ui] {
             // The popup hangs two steps below the window, under the ranking. Each step may be
             // missing, so each is tested before the next is taken.
             if (UIPanel_Mine* window = MineWindow(ui))
                 if (auto* popup = window->_ranking ? window->_ranking->_rewardResult.Get() : nullptr)
                     popup->Show(1000, 300, 520, 260);
         },
         [ui] { ui->HidePanel(EUIPanelType::Mine, true); }},
        named("mine ranking rewards", panel(EUIPanelType::Mine_RankingReward)),
        // The co-op lobby with a ranking, then each of its three views over it, and the box count.
        {"infinity lobby", [ui] { InfinityLobby(ui); },
         [ui] { ui->HidePanel(EUIPanelType::Infinity, true); }},
        {"infinity room create",
         [ui] {
             if (auto* lobby = InfinityLobby(ui)) lobby->OnBtnFriend();
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity, true); }},
        {"infinity room join",
         [ui] {
             // The same view serves both sides: with Join and 0 it asks for a room number, with
             // Create and a number, as in the next row, it shows that number and waits.
             if (auto* lobby = InfinityLobby(ui))
                 lobby->OnBtnRoomCreate(UICom_Infinity_Room_Create::EType::Join, 0);
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity, true); }},
        {"infinity wait for a partner",
         [ui] {
             if (auto* lobby = InfinityLobby(ui))
                 lobby->OnBtnRoomCreate(UICom_Infinity_Room_Create::EType::Create, 483920);
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity, true); }},
        {"infinity box count",
         [ui] {
             // Set before the box opens, as the player's stones limit the count it offers. It
             // replaces the 1234 that InfinityLobby puts in.
             GameData::Instance().SetInfinityStone(2500);
             if (auto* box = dynamic_cast<UIPanel_Infinity_AskBuyBox*>(
                     ui->ShowPanel(EUIPanelType::Infinity_AskBuyBox)))
                 box->Init(TableManager::GetString(99101691), 100, {});
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity_AskBuyBox, true); }},
        // The co-op run's screens: its HUD over the twelve hero slots, the banner, the bonus
        // choice, the stage-clear notice and the result.
        {"infinity HUD and slots",
         [ui] {
             ui->ShowPanel(EUIPanelType::Infinity_Game_HUD);
             ui->ShowPanel(EUIPanelType::Infinity_Game_Formation);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Infinity_Game_HUD, true);
             ui->HidePanel(EUIPanelType::Infinity_Game_Formation, true);
         }},
        {"infinity banner",
         [ui] {
             // GetPanel and not ShowPanel: the banner is filled by Init first and then brings
             // itself up through Show, which also starts its entrance.
             auto* begin =
                 dynamic_cast<UIPanel_Infinity_Game_Begin*>(ui->GetPanel(EUIPanelType::Infinity_Begin));
             if (!begin) return;
             begin->Init("Partner", 12);
             begin->Show();
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity_Begin, true); }},
        // In the run the maker's anvil is out of sight, as it is here.
        {"infinity bonus",
         [ui] {
             if (UIPanel_Base* anvil = ui->FindPanel(EUIPanelType::WeaponGenerator))
                 anvil->gameObject()->SetActive(false);
             ui->ShowPanel(EUIPanelType::Infinity_Game_Bonus);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Infinity_Game_Bonus, true);
             // Switched on again by the same lookup that hid it. The anvil is part of the main
             // screen, and the rows that follow would be read without it.
             if (UIPanel_Base* anvil = ui->FindPanel(EUIPanelType::WeaponGenerator))
                 anvil->gameObject()->SetActive(true);
         }},
        {"infinity stage clear",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_Infinity_Game_StageClear*>(
                     ui->ShowPanel(EUIPanelType::Infinity_Game_StageClear)))
                 p->Init(3, 75);
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity_Game_StageClear, true); }},
        {"infinity result",
         [ui] {
             if (auto* p = dynamic_cast<UIPanel_Infinity_Game_Result*>(
                     ui->ShowPanel(EUIPanelType::Infinity_Game_Result)))
                 p->Init(5, 2);
         },
         [ui] { ui->HidePanel(EUIPanelType::Infinity_Game_Result, true); }},
        // Inside a maze: the fight's view with the boss gauge and the minimap, and a won
        // stage's result with its reward.
        {"maze stage play",
         [ui] {
             // The maze puts the stage's screens away, as the league's arena does.
             ArenaScreens(ui, true);
             // Init takes the stage and OnEnterStage turns the panel to the fight. The entry row
             // below uses the same panel with OnWaitingEnterStage and stops one step sooner.
             if (auto* p = dynamic_cast<UIPanel_Maze_Stage*>(ui->ShowPanel(EUIPanelType::Maze_Stage))) {
                 p->Init(MazeAtStage(9));
                 p->OnEnterStage();
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Maze_Stage, true);
             ArenaScreens(ui, false);
         }},
        {"maze stage entry",
         [ui] {
             ArenaScreens(ui, true);
             // The party's slots are shown along with the stage's entry. ArenaScreens does not
             // deal with them, so they are asked for by name; they belong to the main screen too
             // and are left up on closing.
             ui->ShowPanel(EUIPanelType::Formation);
             if (auto* p = dynamic_cast<UIPanel_Maze_Stage*>(ui->ShowPanel(EUIPanelType::Maze_Stage))) {
                 p->Init(MazeAtStage(1));
                 p->OnWaitingEnterStage();
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::Maze_Stage, true);
             ArenaScreens(ui, false);
         }},
        {"maze stage result",
         [ui] {
             if (auto* p =
                     dynamic_cast<UIPanel_Maze_Stage_Result*>(ui->ShowPanel(EUIPanelType::Maze_Stage_Result)))
                 p->Init(MazeAtStage(1), true, 75, 20, 5, 1234);
         },
         [ui] { ui->HidePanel(EUIPanelType::Maze_Stage_Result, true); }},
        // The tournament's shop with four offers (a weapon, one sold), a finished week's
        // popup, and the hub's ranking (twenty rows), reward and rule tabs.
        {"knockout shop",
         [ui] {
             KnockoutStanding(true);
             auto& offers = GameData::Instance().pPVPData().pShopItems();
             // The list belongs to the league's data and is emptied before the four are added, so
             // the shop shows these and nothing from before.
             offers.clear();
             // One line an offer: item type, count, price in score and whether it is sold. The
             // last line has the 1, so the fourth offer is the one sold; the ids are counted from
             // 1.
             const int32_t goods[4][4] = {
                 {3, 50, 1200, 0}, {9, 20, 800, 0}, {16, 1, 300, 0}, {11, 2, 1500, 1}};
             for (int32_t i = 0; i < 4; ++i) {
                 KnockoutStageShopItem o;
                 o.id = i + 1;
                 o.item_type = goods[i][0];
                 o.item_count = goods[i][1];
                 o.need_score = goods[i][2];
                 o.is_sold_out = goods[i][3];
                 offers.push_back(o);
             }
             ArenaScreens(ui, true);
             ui->ShowPanel(EUIPanelType::PVP_Knockout_Shop);
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_Shop, true);
             ArenaScreens(ui, false);
         }},
        {"knockout season result",
         [ui] {
             // The week's record is a local value passed to the popup, so no game data is changed
             // and the close step has nothing to take back.
             KnockoutStageRankLastWeek week;
             week.rank = 21;
             week.player_count = 429;
             if (auto* p = dynamic_cast<UIPanel_PVP_KnockoutStage_SeasonResult*>(
                     ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_SeasonResult)))
                 p->Show_Season(week);
         },
         [ui] { ui->HidePanel(EUIPanelType::PVP_KnockoutStage_SeasonResult, true); }},
        {"knockout ranking tab",
         [this, ui] {
             KnockoutStanding(true);
             ArenaScreens(ui, true);
             auto* hub =
                 dynamic_cast<UIPanel_PVP_KnockoutStage*>(ui->ShowPanel(EUIPanelType::PVP_Knockout_stage));
             if (!hub) return;
             hub->OnClick_ShowRank();
             // The server's answer first, then a full week's list in its place.
             Run([] { return WebClient::Instance()->IsAllTaskDone(); }, false, 5);
             // Done after the wait: an answer arriving later would replace the list made here, and
             // the tab would be read with whatever the server had.
             GameData& game = GameData::Instance();
             game._knockout_stage_top_rankers.clear();
             for (int32_t i = 1; i <= 20; ++i) {
                 KnockoutStageRank r;
                 r.rank = i;
                 // The player is put in at rank 4, among rivals, so the list has a row of the
                 // player's own to mark. The scores fall by 12345 a rank, from 1987655 at the top
                 // to 1753100 at rank 20.
                 r.player_id = i == 4 ? game.GetPlayerID() : 700000 + i;
                 r.player_level = 100 + i;
                 r.player_name = i == 4 ? game.GetPlayerName() : "Rival" + std::to_string(i);
                 r.guild_name = "Guild" + std::to_string(i);
                 r.score = 2'000'000 - i * 12'345;
                 game._knockout_stage_top_rankers.push_back(r);
             }
             // The player's own line is made to agree with the list: 2000000 - 4 * 12345 is
             // 1950620, the score of rank 4 above. Two different numbers for one player would be a
             // wrong screen to read.
             game._knockout_stage_info.total_score = 2'000'000 - 4 * 12'345;
             game._knockout_stage_my_rank.rank = 4;
             game._knockout_stage_my_rank.rank_max = 300;
             // The rows are built again from the list as it is now. They were last built from the
             // server's answer, so without this call the new list would not be seen.
             if (auto* tab = hub->_go_rank->GetComponent<UICom_PVP_KnockoutStage_Rank>())
                 tab->SetRankerItems();
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        {"knockout reward tab",
         [ui] {
             KnockoutStanding(true);
             // Set after KnockoutStanding, which sets the time left of the day but not of the
             // week. It comes to three days and 500 seconds, so the countdown shows days.
             GameData::Instance().pRemainTimeOfWeek(3 * 86400 + 500);
             ArenaScreens(ui, true);
             if (auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(
                     ui->ShowPanel(EUIPanelType::PVP_Knockout_stage)))
                 hub->OnClick_ShowReward();
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        {"knockout rule battle page",
         [ui] {
             KnockoutStanding(true);
             ArenaScreens(ui, true);
             if (auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(
                     ui->ShowPanel(EUIPanelType::PVP_Knockout_stage))) {
                 // The rules come up first and their page is chosen after that, through the
                 // component on the rules' object. The next row does the same and picks the other
                 // page.
                 hub->OnClick_ShowRules();
                 if (auto* rule = hub->_go_rules->GetComponent<UICom_PVP_KnockoutStage_Rule>())
                     rule->OnClick_Show_BattleInfo();
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
        {"knockout rule game page",
         [ui] {
             KnockoutStanding(true);
             ArenaScreens(ui, true);
             if (auto* hub = dynamic_cast<UIPanel_PVP_KnockoutStage*>(
                     ui->ShowPanel(EUIPanelType::PVP_Knockout_stage))) {
                 hub->OnClick_ShowRules();
                 if (auto* rule = hub->_go_rules->GetComponent<UICom_PVP_KnockoutStage_Rule>())
                     rule->OnClick_Show_GameInfo();
             }
         },
         [ui] {
             ui->HidePanel(EUIPanelType::PVP_Knockout_stage, true);
             ArenaScreens(ui, false);
         }},
    };
    // Copied into a vector so that the rows of EveryPanelScreens can follow. From here on the
    // place in this joined list counts, not the place in either table.
    std::vector<GameScreen> all(std::begin(screens), std::end(screens));
    for (const PanelScreen& s : EveryPanelScreens(ui)) all.push_back({s.name, s.open, s.close});
    // Every fourth row, beginning at the part's own number: part 1 reads rows 1, 5, 9 and so on.
    // Together the four parts read each row once. A row put in the middle moves those after it to
    // another part.
    for (size_t i = GetParam().part; i < all.size(); i += kParts) {
        const GameScreen& s = all[i];
        SCOPED_TRACE(s.name);
        // Closed before the row is opened and not after it was read, so a notice that came up
        // during the last wait does not lie over this screen.
        closeNotice();
        s.open();
        Settle(1.5);  // past the screens' own entrance
        Check(s.name);
        s.close();
        // Half a second for what the close step set going, such as the fade and the gate opening
        // again, so the next row starts on the plain game.
        Settle(0.5);
    }
    // The screens that are no rows of the tables are added by hand. The names of the whole list go
    // in, not just those this part has read, since the map covers all parts.
    std::set<std::string> names = {"new weapons", "main", "fight"};
    for (const TitleScreen& t : titles) names.insert(t.name);
    for (const GameScreen& s : all) names.insert(s.name);
    ExpectReadByRowsExist(names);
}

// The cross product in a fixed order: the four English parts, then the four Korean ones. Raising
// kParts is enough to spread the table over more runs.
std::vector<ReadingPart> ReadingParts() {
    std::vector<ReadingPart> parts;
    for (auto language : {engine::SystemLanguage::English, engine::SystemLanguage::Korean})
        for (size_t part = 0; part < kParts; ++part) parts.push_back({language, part});
    return parts;
}

// Names the runs, for example Korean_Part3, in place of a bare number. The names must differ from
// one another and consist of letters, digits and underscores, as GoogleTest asks.
INSTANTIATE_TEST_SUITE_P(Languages, Readability, testing::ValuesIn(ReadingParts()), [](const auto& info) {
    return std::string(info.param.language == engine::SystemLanguage::Korean ? "Korean" : "English") +
           "_Part" + std::to_string(info.param.part);
});

// Every panel type is read by a row or says why it is not read.
TEST(ReadabilityCoverage, EveryPanelTypeIsReadOrSaysWhyNot) {
    // Goes through the registry of panel types and not through the two maps, so a type just added
    // to the registry fails here until someone gives it a row or a reason.
    for (const ui_panel_type::Info& info : ui_panel_type::All()) {
        int listed = 0;
        // A comparison counts as 1 or 0, so this adds up the entries of both maps. Exactly 1 is
        // wanted: 0 means forgotten, 2 means listed twice in one map or once in each.
        for (const auto& [type, row] : kReadBy) listed += type == info.type;
        for (const auto& [type, why] : kNotRead) listed += type == info.type;
        EXPECT_EQ(listed, 1) << info.name << (listed == 0 ? " has no readability row" : " is listed twice");
    }
    for (const auto& [type, why] : kNotRead) {
        // Compared as text. The claim is then put to the test: a type said to have no template
        // must have an empty template path, so the excuse fails as soon as the type gets a screen.
        if (std::string(why) == kNoTemplate) {
            EXPECT_TRUE(ui_panel_type::TemplatePath(type).empty())
                << ui_panel_type::Name(type) << " has a template";
        }
    }
}

// The check itself: a white text on a white box fails with the screen, the text and both colours.
class ReadabilityCheck : public testing_support::WindowWorld {};

// Builds small scenes and changes one thing at a time, drawing a frame after each change, because
// the check reads the last frame drawn. The scenes share one canvas, so what belongs to a finished
// case is put right or hidden before the next.
TEST_F(ReadabilityCheck, WhiteOnWhiteFailsNamingTheScreenTheTextAndTheColours) {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
    auto* box = SceneObject::Create("Box", canvas);
    box->AddComponent<engine::Image>()->SetColor(engine::Color::white());
    engine::RectTransform::Of(box)->SetSizeDelta({600, 100});
    // The label is a child of the box and so is drawn over it. The box is therefore the background
    // the text is measured against.
    auto* label = SceneObject::Create("Label", box);
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Hidden");
    text->SetFontSize(20);
    text->SetColor(engine::Color::FromBytes(250, 250, 250, 255));
    engine::RectTransform::Of(label)->SetSizeDelta({400, 100});
    driver.RunFrame();
    auto problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    // An assertion, since the lines below index the first problem and an empty list has none.
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_NE(problems[0].find("screen \"sample\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"Hidden\""), std::string::npos) << problems[0];
    // The colours are named in hexadecimal: 250 is FA and the white of the box FF. Text and
    // background are both given, in this order.
    EXPECT_NE(problems[0].find("#FAFAFA on #FFFFFF"), std::string::npos) << problems[0];

    // Dark ink reads; a large text needs less; a text wider than its rect does not fit.
    text->SetColor(engine::Color::FromBytes(40, 40, 40, 255));
    driver.RunFrame();
    EXPECT_TRUE(engine::render::CheckReadability(backend->lastFrame(), "sample").empty());
    // The same grey is tried at two sizes, 20 and 30. It is reported at the first and passes at
    // the second, so its contrast lies between what the check asks of small and of large text.
    text->SetColor(engine::Color::FromBytes(128, 128, 128, 255));  // 3.9:1 on white
    driver.RunFrame();
    EXPECT_EQ(engine::render::CheckReadability(backend->lastFrame(), "sample").size(), 1u);
    text->SetFontSize(30);
    driver.RunFrame();
    EXPECT_TRUE(engine::render::CheckReadability(backend->lastFrame(), "sample").empty());
    // Back to the dark ink, so that contrast is out of the question and the one problem expected
    // below can come from the width alone.
    text->SetColor(engine::Color::FromBytes(40, 40, 40, 255));
    text->SetText("Much too long for it");
    // With Overflow the line runs on past its rect instead of breaking into a second one. The rect
    // is narrowed from 400 to 150 in the next line to make sure that it does.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    engine::RectTransform::Of(label)->SetSizeDelta({150, 100});
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_NE(problems[0].find("runs out of its rect"), std::string::npos) << problems[0];

    // Two buttons side by side may touch, not overlap; a button needs a label or an icon.
    text->SetText("Fits");
    auto* a = SceneObject::Create("A", canvas);
    a->AddComponent<engine::Image>();
    a->AddComponent<engine::Button>();
    engine::RectTransform::Of(a)->SetSizeDelta({200, 80});
    engine::RectTransform::Of(a)->SetAnchoredPosition({0, -300});
    auto* b = SceneObject::Create("B", canvas);
    b->AddComponent<engine::Image>();
    b->AddComponent<engine::Button>();
    engine::RectTransform::Of(b)->SetSizeDelta({200, 80});
    // Both buttons are 200 wide and at the same height. A, in the middle, reaches from -100 to
    // 100, and B, centred on 150, from 50 to 250, so they share a strip of 50.
    engine::RectTransform::Of(b)->SetAnchoredPosition({150, -300});
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    // Joined into one string and searched, for there are several problems here and their order
    // does not matter: the overlap, and buttons that have a picture but neither label nor icon.
    const std::string all = Problems(problems);
    EXPECT_NE(all.find("controls Canvas/A and Canvas/B overlap"), std::string::npos) << all;
    EXPECT_NE(all.find("button Canvas/B shows neither a label nor an icon"), std::string::npos) << all;

    // A row below the screen runs off it, unless a mask clips it away as a scrolled list does.
    a->SetActive(false);
    b->SetActive(false);
    auto* list = SceneObject::Create("List", canvas);
    list->AddComponent<engine::Image>()->SetColor(engine::Color::white());
    engine::RectTransform::Of(list)->SetSizeDelta({600, 200});
    auto* row = SceneObject::Create("Row", list);
    auto* rowText = row->AddComponent<engine::Text>();
    rowText->SetText("Far below");
    rowText->SetFontSize(20);
    rowText->SetColor(engine::Color::white());  // readable on the nothing off the screen
    engine::RectTransform::Of(row)->SetSizeDelta({400, 100});
    // Far below its parent, which is itself in the middle of the canvas, so the row is off the
    // screen altogether and not just across its edge.
    engine::RectTransform::Of(row)->SetAnchoredPosition({0, -2000});
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_NE(problems[0].find("\"Far below\" (Canvas/List/Row) runs off the screen"), std::string::npos)
        << problems[0];
    // The mask goes on the list, the row's parent, and nothing else changes. The same row as
    // before is now no problem, which shows that it is the clipping that counts and not the place.
    list->AddComponent<engine::Mask>();
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    EXPECT_TRUE(problems.empty()) << Problems(problems);
}

}  // namespace
