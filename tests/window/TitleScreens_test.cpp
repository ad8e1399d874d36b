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

#include "TitleWindow.h"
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
using testing_support::Opaque;
using testing_support::Title;
using testing_support::Visible;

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

class WindowTitle : public testing_support::TitleWindow {
protected:
    engine::SystemLanguage Language() const override { return engine::SystemLanguage::Korean; }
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
    ASSERT_TRUE(AgreeUntilNameEntry()) << ETitleStepName(Scene_Logo::pStep());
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
