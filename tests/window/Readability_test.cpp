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
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "WindowFixture.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "engine/frame/Time.h"
#include "engine/render/Backend.h"
#include "engine/render/window/Readability.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/render/window/WindowBackend.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Mission_Reward.h"
#include "quests/UIPanel_Post.h"
#include "quests/UIPanel_Post_Taken.h"
#include "quests/UIPanel_Quest.h"
#include "shop/Panel_Roulette.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "relics/RelicData.h"
#include "relics/screens/UIPanel_Relic_AskDisassemble.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "relics/screens/UIPanel_Relic_Option.h"
#include "relics/screens/UIPanel_Relic_Reinforce.h"
#include "shop/UIPanel_Shop.h"
#include "skins/screens/UICom_Shop_SelectedSkin.h"
#include "skins/screens/UICom_Shop_Skin.h"
#include "skins/screens/UICom_Shop_SkinLevelUpEffect.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "stage/UICom_StageRanking.h"
#include "stage/UIPanel_OfflinePlay.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_120_relic.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Account.h"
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
    const auto& equips = GameData::Instance().pRelicData().pEquips();
    auto* r =
        dynamic_cast<UIPanel_Relic_Reinforce_Result*>(ui->ShowPanel(EUIPanelType::Relic_Reinforce_Result));
    if (!r || equips.empty()) return;
    r->Init(equips.front(), {});
    r->StopAllRoutines();
    r->_gbjProgress->SetActive(false);
    r->_gbjBtnClose->SetActive(true);
    if (success)
        r->Success_Update();
    else
        r->Fail_Update();
}

using Clock = std::chrono::steady_clock;

std::string Problems(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

class Readability : public testing_support::TitleRoad,
                    public testing::WithParamInterface<engine::SystemLanguage> {
protected:
    void SetUp() override {
        TitleRoad::SetUp();
        if (HasFatalFailure()) return;
        confirmsNotice = false;  // it is read before it is confirmed
        engine::Device::SetLanguage(GetParam());
        engine::render::WindowOptions options;
        options.window = false;
        auto made = engine::render::WindowBackend::Create(options);
        ASSERT_TRUE(made) << made.error();
        backend = made->get();
        engine::render::SetBackend(std::move(*made));
    }
    void TearDown() override {
        engine::render::SetBackend(nullptr);
        TitleRoad::TearDown();
    }

    // What the last frame drew, checked.
    void Check(const std::string& screen) {
        checked.insert(screen);
        // Kept for a look by eye: <build>/screenshots/readable-<language>-<screen>.png.
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        std::string file = screen;
        std::replace(file.begin(), file.end(), ' ', '-');
        (void)backend->SaveScreenshot(std::filesystem::path(bin ? bin : ".") / "screenshots" /
                                      ("readable-" + Language() + "-" + file + ".png"));
        const auto problems = engine::render::CheckReadability(backend->lastFrame(), screen);
        EXPECT_TRUE(problems.empty()) << Problems(problems);
    }

    // Frames until `seconds` of the game's time have passed and no request is out: the
    // screen's own tweens run on the frames' time, so a loaded machine that draws fewer
    // frames a second still shows the screen settled, and a quiet one gets there sooner.
    void Settle(double seconds) {
        const double until = engine::Time::realtimeSinceStartup() + seconds;
        Run(
            [until] {
                const WebClient* web = WebClient::Instance();
                return engine::Time::realtimeSinceStartup() >= until && (!web || web->IsAllTaskDone());
            },
            false, 60);
    }

    static std::string Language() { return GetParam() == engine::SystemLanguage::Korean ? "ko" : "en"; }

    engine::render::WindowBackend* backend = nullptr;
    std::set<std::string> checked;
};

// A title screen: shown, faded in and still for a few frames.
struct TitleScreen {
    const char* name;
    std::function<bool()> shown;
};

TEST_P(Readability, EveryScreenOfTheTableReads) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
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
             UIPanel_Logo* logo = Title();
             return logo && Opaque(logo) && Visible(logo->_gbjBtnGuestLogin.Get());
         }},
        {"terms", logoPart(&UIPanel_Logo::_terms)},
        {"name",
         [] {
             auto* name = Panel<UIPanel_NameInput>(EUIPanelType::NameInput);
             return Shown(EUIPanelType::NameInput) && name && Opaque(name);
         }},
    };
    // The player waits on each screen until it has been checked.
    std::map<std::string, int> still;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!testing_support::InGameEnter() && Clock::now() < deadline) {
        driver.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bool waiting = false;
        for (const TitleScreen& s : titles) {
            if (checked.count(s.name) || !s.shown()) {
                still[s.name] = 0;
                continue;
            }
            waiting = true;
            // The name entry is read with a name typed in it.
            if (++still[s.name] == 10 && std::string(s.name) == "name")
                engine::ui::test::Type(GetParam() == engine::SystemLanguage::Korean
                                           ? "\xED\x85\x8C\xEC\x8A\xA4\xED\x84\xB0"
                                           : "Tester");
            // Its own tweens settled: the check sees what a player reads.
            if (still[s.name] >= 30) Check(s.name);
        }
        if (waiting) continue;
        if (Box()) {
            boxes.push_back(BoxText());
            ASSERT_NO_FATAL_FAILURE(AnswerBox());
            continue;
        }
        Act();
    }
    ASSERT_TRUE(testing_support::InGameEnter()) << ETitleStepName(Scene_Logo::pStep());
    for (const TitleScreen& s : titles) EXPECT_TRUE(checked.count(s.name)) << s.name << " never showed";

    // The game screens, each opened as its button opens it, then closed.
    UIManager* ui = testing_support::Ui();
    ASSERT_NE(ui, nullptr);
    // A new player is greeted by the notice of new weapons: read once it is in, then confirmed.
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::NoticeNewWeapon); }, false, 20));
    auto* notice = testing_support::Panel<UIPanel_NoticeNewWeapon>(EUIPanelType::NoticeNewWeapon);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(Run([notice] { return notice->_rtContainer->gameObject()->localScale().x >= 1; }, false, 20));
    ASSERT_TRUE(
        Run([notice] { return !engine::tween::IsTweening(notice->_rtContainer->gameObject()); }, false, 5));
    Check("new weapons");
    engine::ui::test::Tap(notice->gameObject()->Find("Container/BtnConfirm"));
    ASSERT_TRUE(Run([] { return !Shown(EUIPanelType::NoticeNewWeapon); }, false, 10));
    Settle(0.5);
    // A guide mission done on the way in brings its notice up; the player closes it first.
    auto closeNotice = [ui] {
        if (ui->IsShowPanel(EUIPanelType::Mission_Complete))
            ui->HidePanel(EUIPanelType::Mission_Complete, true);
    };
    closeNotice();
    Settle(0.5);
    Check("main");
    // The fight, looked at every half second as the waves come on: what a control hides of
    // the lane shows at some moment.
    {
        std::set<std::string> fight;
        size_t mostMonsters = 0, mostColumns = 0;
        for (int i = 0; i < 24; ++i) {
            Idle(0.5);
            if (MonsterManager* monsters = MonsterManager::Instance())
                mostMonsters = std::max(mostMonsters, monsters->pMonsters().size());
            // Where the monsters' pictures stand along the lane on the screen, to 10 pixels.
            std::set<int> columns;
            const engine::render::DrawList& frame = backend->lastFrame();
            for (const auto& c : frame.commands) {
                if (!c.texture.attachment || !c.source || !c.source->GetComponentInParent<Monster>())
                    continue;
                float lo = 1e9f, hi = -1e9f;
                for (uint32_t v = c.first; v < c.first + c.count; ++v) {
                    lo = std::min(lo, frame.vertices[v].position.x);
                    hi = std::max(hi, frame.vertices[v].position.x);
                }
                const float centre = (lo + hi) / 2;
                if (centre >= 0 && centre < static_cast<float>(frame.width))
                    columns.insert(static_cast<int>(centre) / 10);
            }
            mostColumns = std::max(mostColumns, columns.size());
            for (std::string p : engine::render::CheckReadability(backend->lastFrame(), "fight"))
                fight.insert(p.substr(0, p.rfind(" by ")));
        }
        Check("fight");
        EXPECT_GE(mostMonsters, 3u) << "the portal and a wave";
        EXPECT_GE(mostColumns, 3u) << "a wave stands in a row along the lane, not on one spot";
        EXPECT_TRUE(fight.empty()) << Problems({fight.begin(), fight.end()});
    }
    struct GameScreen {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    auto panel = [ui](EUIPanelType type) {
        return GameScreen{nullptr, [ui, type] { ui->ShowPanel(type); },
                          [ui, type] { ui->HidePanel(type, true); }};
    };
    // A step view of the tutorial's main track over the main screen, as its step shows it.
    auto tutorial = [ui](const char* name, int32_t step, TutorialParams params) {
        return GameScreen{name,
                          [ui, step, params] {
                              auto* overlay =
                                  dynamic_cast<UIPanel_Tutorial*>(ui->ShowPanel(EUIPanelType::Tutorial));
                              if (!overlay || !overlay->pMain()) return;
                              overlay->pMain()->Show_Step(step, params);
                              if (step == 4) overlay->pMain()->pStep_04()->Show_OneMore();
                          },
                          [ui] { ui->HidePanel(EUIPanelType::Tutorial, true); }};
    };
    auto named = [](const char* name, GameScreen s) {
        s.name = name;
        return s;
    };
    // The shop open on its skin tab, then one of the tab's own steps; closing undoes them all.
    auto skinRow = [ui](const char* name, std::function<void(UICom_Shop_Skin*)> step) {
        auto tab = [ui]() -> UICom_Shop_Skin* {
            auto* shop = dynamic_cast<UIPanel_Shop*>(ui->FindPanel(EUIPanelType::Shop));
            return shop ? shop->pSkinTab() : nullptr;
        };
        return GameScreen{name,
                          [ui, tab, step] {
                              ui->ShowPanel(EUIPanelType::Shop);
                              if (UICom_Shop_Skin* t = tab()) step(t);
                          },
                          [ui, tab] {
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
    auto partyEgo = [] {
        std::shared_ptr<WeaponInfo_Ego> ego;
        for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
            if (!ego) ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon());
        return ego;
    };
    auto growth = [ui, partyEgo](const char* name, EUIPanelType type) {
        return GameScreen{name, [type, partyEgo] { growth_screen::Open(type, partyEgo()); },
                          [ui, type] { ui->HidePanel(type, true); }};
    };
    const GameScreen screens[] = {
        named("options", panel(EUIPanelType::Option)),
        named("assets", panel(EUIPanelType::AllAsset)),
        // The first screen behind the bottom menu.
        named("menu", panel(EUIPanelType::Weapon)),
        // The weapon list with its first row's x10 and x100 buttons out.
        {"weapon list",
         [ui] {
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
             GameData::Instance().pMailData().Init(ReplyReader::Parse(
                 R"({"mails":[{"id":1,"title":"#text=99101555","msg":"#text=99102524","remain":90000,)"
                 R"("item_id":4,"item_count":3000,"item_id_2":33,"item_count_2":1,"item_id_3":53,"item_count_3":139002}]})",
                 "mails"));
             ui->ShowPanel(EUIPanelType::Post);
         },
         [ui] { ui->HidePanel(EUIPanelType::Post, true); }},
        {"mail taken",
         [ui] {
             if (auto* taken = dynamic_cast<UIPanel_Post_Taken*>(ui->ShowPanel(EUIPanelType::Post_Taken))) {
                 taken->AddItem(Table_Enums::EItemType::Gold, 1000);
                 taken->AddItem(Table_Enums::EItemType::Add_AutoMergeTime_Ticket, 3600);
                 taken->AddItem_Ability(139002);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Post_Taken, true); }},
        // The disassembly's question for the party's ego weapon, and a result of every kind.
        {"disassemble question",
         [ui] {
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
                 result->AddItem(EItemType::WeaponStone_1, 3, Lucky::Jackpot);
                 result->AddItem(EItemType::WeaponStone_1, 1, Lucky::Normal);
                 result->AddItem(EItemType::WeaponStone_2, 2, Lucky::Greate);
                 result->AddItem(EItemType::Soulstone_5star, 2, Lucky::None);
                 result->UpdateTotalCount();
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Weapon_DisassembleResult, true); }},
        // The detail screen on the party's ego weapon, on its stats tab and its gold passives.
        {"weapon detail",
         [ui] {
             for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
                 if (slot.pWeapon()) {
                     weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, slot.pWeapon(), false, false);
                     break;
                 }
         },
         [ui] { ui->HidePanel(EUIPanelType::WeaponDetail, true); }},
        {"weapon detail passives",
         [ui] {
             for (const auto& slot : GameData::Instance().pWeaponData().pEquips())
                 if (slot.pWeapon()) {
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
             if (auto* d = dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail)))
                 d->Init(_120_relic::GetItem(120101), UIPanel_Relic_Detail::EOwnerType::RelicList);
         },
         [ui] { ui->HidePanel(EUIPanelType::Relic_Detail, true); }},
        {"relic compare",
         [ui] {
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
        named("skin tab", panel(EUIPanelType::Shop)),
        skinRow("skin detail",
                [](UICom_Shop_Skin* tab) { tab->OnClick_Select(_137_Skins::GetItem(137007), false); }),
        skinRow("skin placing",
                [](UICom_Shop_Skin* tab) {
                    tab->OnClick_Select(_137_Skins::GetItem(137001), false);
                    tab->OnClick_Equip(_137_Skins::GetItem(137001), true, 0);
                }),
        skinRow("skin draw", [](UICom_Shop_Skin* tab) { tab->OnClick_Gotcha_Excellent(); }),
        skinRow("skin odds",
                [](UICom_Shop_Skin* tab) {
                    tab->OnClick_Gotcha_Normal();
                    tab->OnClick_Gotcha_WinningTable_Show();
                }),
        skinRow("skin level-up",
                [](UICom_Shop_Skin* tab) {
                    if (auto* effect = tab->_skin_level_up_effect.Get()) {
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
                 reveal->ShowResultAll();
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Shop_Skin_GetEffect, true); }},
        // The wheel as the server's state opens it, and its reward popup.
        {"roulette", [ui] { ui->ShowPanel(EUIPanelType::Roulette); },
         [ui] { ui->HidePanel(EUIPanelType::Roulette, true); }},
        {"roulette reward",
         [ui] {
             if (auto* wheel = dynamic_cast<Panel_Roulette*>(ui->ShowPanel(EUIPanelType::Roulette))) {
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
        tutorial("tutorial greeting", 0, {std::function<void()>{}, int32_t{2}}),
        tutorial("tutorial make a weapon", 1, {}),
        tutorial("tutorial equip", 2, {int32_t{2}}),
        tutorial("tutorial merge talk", 3, {std::function<void()>{}, int32_t{2}}),
        tutorial("tutorial make two", 4, {}),
        tutorial("tutorial merge", 5, {int32_t{2}}),
        tutorial("tutorial equip the merged weapon", 6, {int32_t{2}}),
        tutorial("tutorial guide missions talk", 7, {std::function<void()>{}, int32_t{2}}),
        tutorial("tutorial guide mission button", 8, {int32_t{2}}),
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
                 for (int32_t key : {103101, 103205, 103106})
                     egos.push_back(std::make_shared<WeaponInfo_Ego>(
                         _103_ego_weapon::GetItem(key), 0, ECampType::Player, WeaponInfo_Ego::Bonus{}));
                 r->Init(std::vector<MailData::MailItem>(3, {Table_Enums::EItemType::Random_ego_ticket, 1}),
                         egos);
             }
         },
         [ui] { ui->HidePanel(EUIPanelType::Post_Taken_GetEgoEffect, true); }},
    };
    for (const GameScreen& s : screens) {
        SCOPED_TRACE(s.name);
        closeNotice();
        s.open();
        Settle(1.5);  // past the screens' own entrance
        Check(s.name);
        s.close();
        Settle(0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Readability,
                         testing::Values(engine::SystemLanguage::English, engine::SystemLanguage::Korean),
                         [](const auto& info) {
                             return info.param == engine::SystemLanguage::Korean ? std::string("Korean")
                                                                                 : std::string("English");
                         });

// The check itself: a white text on a white box fails with the screen, the text and both colours.
class ReadabilityCheck : public testing_support::WindowWorld {};

TEST_F(ReadabilityCheck, WhiteOnWhiteFailsNamingTheScreenTheTextAndTheColours) {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
    auto* box = SceneObject::Create("Box", canvas);
    box->AddComponent<engine::Image>()->SetColor(engine::Color::white());
    engine::RectTransform::Of(box)->SetSizeDelta({600, 100});
    auto* label = SceneObject::Create("Label", box);
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Hidden");
    text->SetFontSize(20);
    text->SetColor(engine::Color::FromBytes(250, 250, 250, 255));
    engine::RectTransform::Of(label)->SetSizeDelta({400, 100});
    driver.RunFrame();
    auto problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_NE(problems[0].find("screen \"sample\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"Hidden\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("#FAFAFA on #FFFFFF"), std::string::npos) << problems[0];

    // Dark ink reads; a large text needs less; a text wider than its rect does not fit.
    text->SetColor(engine::Color::FromBytes(40, 40, 40, 255));
    driver.RunFrame();
    EXPECT_TRUE(engine::render::CheckReadability(backend->lastFrame(), "sample").empty());
    text->SetColor(engine::Color::FromBytes(128, 128, 128, 255));  // 3.9:1 on white
    driver.RunFrame();
    EXPECT_EQ(engine::render::CheckReadability(backend->lastFrame(), "sample").size(), 1u);
    text->SetFontSize(30);
    driver.RunFrame();
    EXPECT_TRUE(engine::render::CheckReadability(backend->lastFrame(), "sample").empty());
    text->SetColor(engine::Color::FromBytes(40, 40, 40, 255));
    text->SetText("Much too long for it");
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
    engine::RectTransform::Of(b)->SetAnchoredPosition({150, -300});
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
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
    engine::RectTransform::Of(row)->SetAnchoredPosition({0, -2000});
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    ASSERT_EQ(problems.size(), 1u) << Problems(problems);
    EXPECT_NE(problems[0].find("\"Far below\" (Canvas/List/Row) runs off the screen"), std::string::npos)
        << problems[0];
    list->AddComponent<engine::Mask>();
    driver.RunFrame();
    problems = engine::render::CheckReadability(backend->lastFrame(), "sample");
    EXPECT_TRUE(problems.empty()) << Problems(problems);
}

}  // namespace
