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
#include "engine/render/Backend.h"
#include "engine/render/window/Readability.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/render/window/WindowBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "net/ReplyReader.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Post.h"
#include "quests/UIPanel_Post_Taken.h"
#include "quests/UIPanel_Quest.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "stage/UICom_StageRanking.h"
#include "stage/UIPanel_OfflinePlay.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Account.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"
#include "weapons/screens/UIPanel_Weapon_DisassembleResult.h"

namespace {

using engine::SceneObject;
using testing_support::Panel;
using testing_support::Shown;
using testing_support::Title;
using testing_support::Visible;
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
    Idle(2);
    Check("main");
    struct GameScreen {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    auto panel = [ui](EUIPanelType type) {
        return GameScreen{nullptr, [ui, type] { ui->ShowPanel(type); },
                          [ui, type] { ui->HidePanel(type, true); }};
    };
    auto named = [](const char* name, GameScreen s) {
        s.name = name;
        return s;
    };
    const GameScreen screens[] = {
        named("options", panel(EUIPanelType::Option)),
        named("assets", panel(EUIPanelType::AllAsset)),
        // The first screen behind the bottom menu.
        named("menu", panel(EUIPanelType::Weapon)),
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
        {"message box", [ui] { ui->ShowMessageBox(TableManager::GetString(99101361)); },
         [ui] { ui->HidePanel(EUIPanelType::MessageBox, true); }},
        {"message box with two answers",
         [ui] { ui->ShowMessageBox(TableManager::GetString(99101361), EMessageBoxType::ConfirmCancel); },
         [ui] { ui->HidePanel(EUIPanelType::MessageBox, true); }},
    };
    for (const GameScreen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        Idle(4);  // past the screens' own entrance
        Check(s.name);
        s.close();
        Idle(0.5);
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
