// The title road drawn by the window backend as a player sees it, in Korean, against
// the devserver: every question answered by mouse clicks at the buttons' places on the
// window. Screenshots of each screen land in <build>/screenshots and are checked by
// content: the title is not blank, the guest button has its picture's colour, the
// terms draw Hangul, and the game scene is reached.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "WindowFixture.h"
#include "app/SceneController.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
#include "core/BuildSettings.h"
#include "engine/base/Text.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "fixtures/DevServer.h"
#include "net/WebClient.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIRoadUI.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

bool Visible(const SceneObject* o) {
    return o != nullptr && o->activeInHierarchy();
}

bool Opaque(UIPanel_Base* panel) {
    engine::CanvasGroup* group = panel->pCanvasGroup();
    return group == nullptr || group->alpha() >= 1.0f;
}

UIPanel_Logo* Title() {
    UIManager* ui = UIManager::Instance();
    auto* logo = ui ? dynamic_cast<UIPanel_Logo*>(ui->FindPanel(EUIPanelType::Logo)) : nullptr;
    return logo != nullptr && logo->IsShow() ? logo : nullptr;
}

// A screen rectangle, in target pixels (y down).
struct PixelRect {
    int x0, y0, x1, y1;
};

PixelRect OnScreen(SceneObject* o, int height, int inset = 0) {
    const auto corners = engine::RectTransform::Of(o)->GetWorldCorners();
    engine::Camera* camera = engine::ui::CameraFor(o);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& c : corners) {
        const Vec2 s = engine::ui::WorldToScreenPoint(camera, c);
        x0 = std::min(x0, s.x);
        x1 = std::max(x1, s.x);
        y0 = std::min(y0, static_cast<float>(height) - s.y);
        y1 = std::max(y1, static_cast<float>(height) - s.y);
    }
    return {static_cast<int>(x0) + inset, static_cast<int>(y0) + inset, static_cast<int>(x1) - inset,
            static_cast<int>(y1) - inset};
}

uint32_t Key(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

// The colour most pixels of the rectangle have, and its share.
std::pair<uint32_t, float> Mode(const engine::render::Pixels& p, const PixelRect& r) {
    std::map<uint32_t, int> counts;
    int total = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++total) ++counts[Key(p.At(x, y))];
    std::pair<uint32_t, int> best{0, 0};
    for (const auto& [k, n] : counts)
        if (n > best.second) best = {k, n};
    return {best.first, total ? static_cast<float>(best.second) / total : 0};
}

// The most common opaque colour of a picture file.
std::optional<uint32_t> PictureColour(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    engine::render::Pixels p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        p.rgba.insert(p.rgba.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return Mode(p, {0, 0, p.width, p.height}).first;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

class WindowTitle : public testing_support::WindowWorld {
protected:
    void SetUp() override {
        WindowWorld::SetUp();
        if (HasFatalFailure()) return;
        engine::Device::SetLanguage(engine::SystemLanguage::Korean);
        auto passphrase = BuildSettings::RequireText(WebClient::kPassphraseSetting);
        auto iv = BuildSettings::RequireText("core.string_cipher.iv");
        ASSERT_TRUE(passphrase && iv);
        ASSERT_TRUE(server.StartWithCipher(*passphrase, *iv, TempDir())) << server.Error();
        // A device that chose its server before: the title waits at the sign-in buttons.
        engine::Preferences::SetInt(Scene_Logo::kSelectedServerKey, 1);
        UIRoadUI::InstallForm();
        Scenes::Register();
        SceneController::LoadScene("1_Logo");
        ASSERT_NE(WebClient::Instance(), nullptr);
        WebClient::Instance()->pChannelUrl(server.BaseUrl());
        const char* bin = std::getenv("CLIENT_BINARY_DIR");
        shots = fs::path(bin ? bin : ".") / "screenshots";
    }

    // Frames with real time between them until `done`; the logos are clicked away.
    bool Run(const std::function<bool()>& done, double seconds = 20) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        int frame = 0;
        while (Clock::now() < deadline) {
            driver.RunFrame();
            if (done()) return true;
            if (Scene_Logo::pStep() == ETitleStep::Logos && ++frame % 10 == 0) ClickScreen({360, 640});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void Click(SceneObject* o) { ClickScreen(engine::ui::test::ScreenPointOf(o)); }

    engine::render::Pixels Shot(const char* name) {
        EXPECT_TRUE(backend->SaveScreenshot(shots / name)) << name;
        return backend->ReadPixels();
    }

    testing_support::DevServer server;
    fs::path shots;
};

TEST_F(WindowTitle, TheTitleRoadDrawsItsScreensAndTakesClicks) {
    // The sign-in buttons, faded in.
    ASSERT_TRUE(Run([] {
        UIPanel_Logo* logo = Title();
        return logo && Opaque(logo) && Visible(logo->_gbjBtnGuestLogin.Get());
    })) << ETitleStepName(Scene_Logo::pStep());
    driver.RunFrames(5);
    UIPanel_Logo* logo = Title();
    SceneObject* guest = logo->_gbjBtnGuestLogin.Get();
    const engine::render::Pixels title = Shot("title.png");

    // Not blank: no colour covers the screen.
    EXPECT_LT(Mode(title, {0, 0, title.width, title.height}).second, 0.9f);
    // The button shows its picture, tinted by its image's colour.
    const auto art = PictureColour(backend->artRoot() / "Sprites/Logo/Logo_Btn_Guest.png");
    ASSERT_TRUE(art) << "no placeholder picture for the guest button";
    const Color tint = guest->GetComponent<engine::Image>()->color();
    const uint32_t expected =
        Key({((*art >> 16) & 0xFF) / 255.0f * tint.r, ((*art >> 8) & 0xFF) / 255.0f * tint.g,
             (*art & 0xFF) / 255.0f * tint.b, 1});
    const auto [seen, share] = Mode(title, OnScreen(guest, title.height, 4));
    EXPECT_TRUE(Near(seen, expected, 6)) << std::hex << seen << " vs " << expected;
    EXPECT_GT(share, 0.5f);

    // The guest sign-in by a click at the button's place in the window.
    Click(guest);
    ASSERT_TRUE(Run([] {
        UIPanel_Logo* l = Title();
        return l && l->_terms && Visible(l->_terms->gameObject());
    })) << ETitleStepName(Scene_Logo::pStep());
    driver.RunFrames(30);
    const engine::render::Pixels terms = Shot("terms.png");
    // The terms are Korean: their texts draw glyphs inside their rectangles.
    int hangulTexts = 0;
    for (engine::Text* text : logo->_terms->gameObject()->GetComponentsInChildren<engine::Text>()) {
        const std::u16string units = engine::text::ToUtf16(text->text());
        const bool hangul =
            std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; });
        if (!hangul || !Visible(text->gameObject())) continue;
        const PixelRect r = OnScreen(text->gameObject(), terms.height);
        const auto [back, share] = Mode(terms, r);
        int glyphs = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                if (!Near(Key(terms.At(x, y)), back, 40)) ++glyphs;
        EXPECT_GT(glyphs, 50) << engine::text::ToUtf8(units.substr(0, 20));
        ++hangulTexts;
    }
    EXPECT_GT(hangulTexts, 0);

    // Agree to each document and give a name, by clicks.
    ASSERT_TRUE(Run(
        [&] {
            UIManager* ui = UIManager::Instance();
            if (ui->FindPanel(EUIPanelType::NameInput) && ui->IsShowPanel(EUIPanelType::NameInput))
                return true;
            static int wait = 0;
            if (++wait % 12 != 0) return false;
            if (UIPanel_Logo* l = Title(); l && l->_terms && Visible(l->_terms->gameObject()))
                for (const auto& mark : l->_terms->_gbjAgrees)
                    if (mark && !mark->activeSelf() && mark->parent()) {
                        Click(mark->parent());
                        break;
                    }
            return false;
        },
        20));
    auto* name = dynamic_cast<UIPanel_NameInput*>(UIManager::Instance()->FindPanel(EUIPanelType::NameInput));
    ASSERT_TRUE(name && name->_inputField);
    ASSERT_TRUE(Run([&] { return Opaque(name); }));
    name->_inputField->SetText("Window");
    Click(name->_gbjBtnConform.Get());
    ASSERT_TRUE(Run([] { return engine::scene::ActiveSceneName() == "2_Game"; }))
        << ETitleStepName(Scene_Logo::pStep());
    driver.RunFrames(30);
    const engine::render::Pixels game = Shot("game.png");
    EXPECT_EQ(game.width, 720);
    EXPECT_EQ(game.height, 1280);
    // The game scene draws its main screen once it shows one.
    UIManager* ui = UIManager::Instance();
    if (ui && ui->FindPanel(EUIPanelType::Main) && ui->IsShowPanel(EUIPanelType::Main)) {
        EXPECT_LT(Mode(game, {0, 0, game.width, game.height}).second, 0.9f);
    }

    // The main screen and the bottom menu as entering the world opens them, then the options
    // screen, reached by a click on the menu's own close-less path: shown, as its buttons do.
    ASSERT_NE(ui, nullptr);
    ui->ShowPanel(EUIPanelType::Main);
    ui->ShowPanel(EUIPanelType::MenuController);
    driver.RunFor(1.0);
    const engine::render::Pixels main = Shot("main.png");
    EXPECT_LT(Mode(main, {0, 0, main.width, main.height}).second, 0.9f);
    ui->ShowPanel(EUIPanelType::Option);
    driver.RunFor(1.0);
    const engine::render::Pixels options = Shot("options.png");
    EXPECT_LT(Mode(options, {0, 0, options.width, options.height}).second, 0.9f);
}

}  // namespace
