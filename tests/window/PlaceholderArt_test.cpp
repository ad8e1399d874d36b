// The placeholder art the build draws: a picture for every sprite the atlases name
// and every skeleton attachment, coloured by the name's group, and replaced by a real
// picture placed in an earlier resource root.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "WindowFixture.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

// The most common colour of a picture (0xRRGGBB), or none when it does not load.
std::optional<uint32_t> Colour(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::map<uint32_t, int> counts;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) == 0xFF) ++counts[row[x] & 0xFFFFFF];
    }
    SDL_FreeSurface(s);
    std::pair<uint32_t, int> best{0, 0};
    for (const auto& [k, n] : counts)
        if (n > best.second) best = {k, n};
    return best.first;
}

class WindowArt : public testing_support::WindowWorld {};

TEST_F(WindowArt, EverySpriteAndAttachmentHasAPicture) {
    const fs::path art = backend->artRoot();
    ASSERT_TRUE(fs::is_directory(art)) << art;
    const fs::path resources = testing_support::SourceDir() / "resources";
    int sprites = 0;
    for (const auto& e : fs::directory_iterator(resources / "Atlas")) {
        std::ifstream in(e.path());
        const auto doc = nlohmann::json::parse(in);
        for (const auto& s : doc["sprites"]) {
            const fs::path picture =
                art / "Sprites" / doc["atlas"].get<std::string>() / (s["name"].get<std::string>() + ".png");
            EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
            ++sprites;
        }
    }
    EXPECT_GT(sprites, 200);
    for (const auto& e : fs::recursive_directory_iterator(resources / "Spines")) {
        if (!e.path().string().ends_with(".skel.json")) continue;
        std::ifstream in(e.path());
        const auto doc = nlohmann::json::parse(in);
        for (const auto& slot : doc["slots"])
            for (const auto& a : slot["attachments"]) {
                if (a == "empty") continue;
                EXPECT_TRUE(fs::is_regular_file(art / "Spines" / doc["skeleton"].get<std::string>() /
                                                (a.get<std::string>() + ".png")))
                    << a;
            }
    }
}

TEST_F(WindowArt, ColoursFollowTheNamesGroup) {
    const fs::path art = backend->artRoot();
    auto colour = [&](const char* path) {
        auto c = Colour(art / path);
        EXPECT_TRUE(c) << path;
        return c.value_or(0);
    };
    // Currencies share one colour; weapons take theirs from their grade (102001 and
    // 102002 are of grade 1, 102005 of grade 3).
    EXPECT_EQ(colour("Sprites/UI/Goods_Gold.png"), colour("Sprites/UI/Goods_Gem.png"));
    EXPECT_EQ(colour("Sprites/Weapons/102001.png"), colour("Sprites/Weapons/102002.png"));
    EXPECT_NE(colour("Sprites/Weapons/102001.png"), colour("Sprites/Weapons/102005.png"));
    EXPECT_NE(colour("Sprites/UI/Goods_Gold.png"), colour("Sprites/UI/IconBox_Normal.png"));
    EXPECT_NE(colour("Sprites/UI/Grade_1.png"), colour("Sprites/UI/Grade_3.png"));
}

// The share of a picture's opaque pixels that have its most common colour.
float Share(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) == 0xFF) ++counts[row[x] & 0xFFFFFF], ++opaque;
    }
    SDL_FreeSurface(s);
    int best = 0;
    for (const auto& [k, n] : counts) best = std::max(best, n);
    return opaque ? static_cast<float>(best) / static_cast<float>(opaque) : 0;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(WindowArt, BoxesAreTheirManifestColourWithoutWordsAndIconsAreToldApart) {
    const fs::path art = backend->artRoot();
    // A box, a frame and a button of the manifests: their own colour over nearly all of
    // them (a thin rim aside), since the screens' texts are judged against it; no label.
    const struct {
        const char* path;
        uint32_t manifest;
    } boxes[] = {{"Sprites/Logo/Logo_Channel_Box.png", 0x2E3440},
                 {"Sprites/Logo/Logo_Terms_Doc.png", 0xECEFF4},
                 {"Sprites/Logo/Logo_Terms_Agree.png", 0x5E81AC}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.path);
        EXPECT_EQ(Colour(art / b.path).value_or(0), b.manifest);
        EXPECT_GT(Share(art / b.path), 0.85f);
    }
    // An icon the manifest marks carries its words: less of its own colour.
    EXPECT_LT(Share(art / "Sprites/Logo/Logo_Btn_Guest.png"),
              Share(art / "Sprites/Logo/Logo_Terms_Agree.png"));
    // Weapons of one grade share its colour and differ by their index; the in-game
    // font's glyphs differ by their character.
    EXPECT_NE(Bytes(art / "Sprites/Weapons/102001.png"), Bytes(art / "Sprites/Weapons/102002.png"));
    EXPECT_NE(Bytes(art / "Sprites/InGameTexts/Damage_Ally_7.png"),
              Bytes(art / "Sprites/InGameTexts/Damage_Ally_8.png"));
    EXPECT_LT(Share(art / "Sprites/InGameTexts/Damage_Ally_7.png"), 0.99f) << "no character drawn";
}

TEST_F(WindowArt, ARealPictureInAnEarlierRootReplacesThePlaceholder) {
    // A magenta picture for the guest button, in a root searched before the art.
    const fs::path root = TempDir() / "real";
    fs::create_directories(root / "Sprites/Logo");
    SDL_Surface* magenta = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(magenta, nullptr, 0xFFFF00FF);
    ASSERT_EQ(IMG_SavePNG(magenta, (root / "Sprites/Logo/Logo_Btn_Guest.png").c_str()), 0);
    SDL_FreeSurface(magenta);
    auto roots = engine::resources::Roots();
    roots.insert(roots.begin(), root);
    engine::resources::SetRoots(roots);

    auto atlas = engine::resources::Load<engine::SpriteAtlas>("Atlas/Logo");
    ASSERT_TRUE(atlas);
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto* guest = engine::SceneObject::Create("Guest", canvas);
    guest->AddComponent<engine::Image>()->SetSprite(atlas->GetSprite("Logo_Btn_Guest"));
    auto* google = engine::SceneObject::Create("Google", canvas);
    google->AddComponent<engine::Image>()->SetSprite(atlas->GetSprite("Logo_Btn_Google"));
    engine::RectTransform::Of(guest)->SetAnchoredPosition({0, 200});
    engine::RectTransform::Of(google)->SetAnchoredPosition({0, -200});
    const engine::render::Pixels frame = Frame();
    EXPECT_TRUE(Close(At(frame, engine::ui::test::ScreenPointOf(guest)), {1, 0, 1, 1}));
    // The others keep their placeholders.
    const auto placeholder = Colour(backend->artRoot() / "Sprites/Logo/Logo_Btn_Google.png");
    ASSERT_TRUE(placeholder);
    const engine::Color seen = At(frame, engine::ui::test::ScreenPointOf(google) + engine::Vec2{0, -30});
    EXPECT_TRUE(Close(seen, engine::Color::FromBytes(static_cast<uint8_t>(*placeholder >> 16),
                                                     static_cast<uint8_t>(*placeholder >> 8),
                                                     static_cast<uint8_t>(*placeholder))));
}

}  // namespace
