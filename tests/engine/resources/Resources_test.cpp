/*
 * Checks the asset loader end to end: a test writes files into a temporary folder, names it as a
 * root, loads by a path without extension, and then looks at the returned pointer and at the log.
 * The root list, the cache, the registered loaders and the asynchronous delay are shared state
 * behind the free functions of the resources namespace, so the order of write, root, load and
 * unload decides what a call gives. A cached asset hides later changes of its file until it is
 * unloaded or the world is reset. A refused load gives no asset and, unless asked to be quiet, one
 * warning, which is why log counts are checked beside results.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/base/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace fs = std::filesystem;
namespace res = engine::resources;
using engine::log::Level;

// Creates the folders on the way and replaces a file already there. Binary mode keeps zero bytes
// and line ends as given. The stream is a temporary, so it is flushed and closed at the end of the
// statement and a load on the next line sees the whole file.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class ResourcesTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        _root = TempDir() / "root";
        fs::create_directories(_root);
        // From here a path such as "a/b" is looked up in the temporary folder. Tests that need
        // more roots replace this list instead of adding to it.
        res::SetRoot(_root);
    }
    const fs::path& Root() const { return _root; }

private:
    fs::path _root;
};

TEST_F(ResourcesTest, PlainFilesLoadAsTextAndBytesAndAreCached) {
    // The letter h is no hex digit, so it ends the escape before it. A text beginning with a to f
    // would need the literal split in two.
    Write(Root() / "TextAsset/terms_en.txt", "\xEF\xBB\xBFhello");
    // The length is given because the first byte is zero, and a plain C string would end there.
    Write(Root() / "Tables/_105_stage.bytes", std::string("\x00\x01\xFF", 3));

    auto text = res::Load<engine::TextAsset>("TextAsset/terms_en");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->bytes().size(), 8u);  // the byte-order mark stays in the bytes
    EXPECT_EQ(text->name(), "terms_en");
    EXPECT_EQ(text->path(), "TextAsset/terms_en");

    auto table = res::Load<engine::BinaryAsset>("Tables/_105_stage");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ(table->bytes()[2], 0xFF);
    // The path is already cached as a binary asset, yet the same file still loads as text: an
    // asset cached as one type does not block another type.
    EXPECT_TRUE(res::Load<engine::TextAsset>("Tables/_105_stage"));

    // Cached: the same object, even after the file changed.
    Write(Root() / "TextAsset/terms_en.txt", "changed");
    // This compares pointers, not contents, so an equal but newly read asset would fail.
    EXPECT_EQ(res::Load<engine::TextAsset>("TextAsset/terms_en"), text);
    // Drops the cached entry for the path. The local pointer still holds the old object, so the
    // next load has to build a new one to show the new text.
    res::Unload("TextAsset/terms_en");
    EXPECT_EQ(res::Load<engine::TextAsset>("TextAsset/terms_en")->text(), "changed");
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(ResourcesTest, MissingOrMalformedPathGivesNoneAndOneWarning) {
    // This file really exists one level above the root, so "../secret" gives none because of the
    // path rule and not for want of a file. In the same way "a//b" and "./a/b" would reach a/b.txt
    // if they were handed to the file system as they are.
    Write(TempDir() / "secret.txt", "outside the root");
    Write(Root() / "a/b.txt", "inside");
    for (const char* path : {"Sprites/Icons/gold", "../secret", "a/../../secret", "/etc/hostname", "a//b",
                             "a\\b", "a/b/", "./a/b", ""}) {
        Log().Clear();
        EXPECT_FALSE(res::Load<engine::TextAsset>(path)) << path;
        EXPECT_FALSE(res::LoadAny(path)) << path;
        // Two calls were made, Load and LoadAny, and each warns once. The total on the next line
        // shows that nothing was logged at another level.
        EXPECT_EQ(Log().Count(Level::Warning), 2u) << path;
        EXPECT_EQ(Log().Entries().size(), 2u) << path;
    }
    Log().Clear();
    EXPECT_FALSE(res::Load<engine::TextAsset>("nothing/here", res::Missing::Quiet));
    // Exists refuses the same climbing path but answers without a warning, so it can be used to
    // probe.
    EXPECT_FALSE(res::Exists<engine::TextAsset>("../secret"));
    EXPECT_TRUE(res::Exists<engine::TextAsset>("a/b"));
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(ResourcesTest, EarlierRootWinsAndLaterRootFillsIn) {
    const fs::path built = TempDir() / "built";
    Write(built / "Tables/t.bytes", "built");
    Write(Root() / "Tables/t.bytes", "source");
    Write(Root() / "TextAsset/only_source.txt", "source");
    // The order of the list is the order of search. Both roots hold Tables/t, and the first one
    // listed gives "built".
    res::SetRoots({built, Root()});
    EXPECT_EQ(res::Load<engine::TextAsset>("Tables/t")->text(), "built");
    EXPECT_EQ(res::Load<engine::TextAsset>("TextAsset/only_source")->text(), "source");
}

TEST_F(ResourcesTest, AFolderListingNamesEachFileOfTheKindOnceOverAllRoots) {
    const fs::path second = TempDir() / "second";
    Write(Root() / "Tables/_101_a.bytes", "a");
    Write(Root() / "Tables/_102_b.bytes", "b");
    Write(Root() / "Tables/notes.txt", "not a table");
    Write(Root() / "Tables/.bytes", "no name before the extension");
    fs::create_directories(Root() / "Tables/_103_folder.bytes");  // a folder is no file
    // The same file name in two roots is listed once.
    Write(second / "Tables/_102_b.bytes", "b again");
    Write(second / "Tables/_104_c.bytes", "c");
    fs::create_symlink(second / "Tables/_104_c.bytes", Root() / "Tables/_105_link.bytes");
    res::SetRoots({Root(), second});

    // The names come out sorted over all roots together, not root after root: _104_c from the
    // second root stands before _105_link from the first. The link counts because it leads to a
    // regular file.
    EXPECT_EQ(res::ListFiles("Tables", ".bytes"),
              (std::vector<std::string>{"_101_a.bytes", "_102_b.bytes", "_104_c.bytes", "_105_link.bytes"}));
    EXPECT_TRUE(res::ListFiles("Missing", ".bytes").empty());
    EXPECT_TRUE(res::ListFiles("../Tables", ".bytes").empty());  // never outside the roots
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(ResourcesTest, WorldResetForgetsRootAndCache) {
    Write(Root() / "x.txt", "x");
    ASSERT_TRUE(res::Load<engine::TextAsset>("x"));
    // Clears what a test has set up in the loader. The root list goes back to the defaults, not to
    // an empty list.
    engine::world::Reset();
    EXPECT_EQ(res::CachedCount(), 0u);
    EXPECT_EQ(res::Roots(), res::DefaultRoots());
}

TEST_F(ResourcesTest, AsyncLoadCompletesOverFrames) {
    Write(Root() / "Tables/_101_global_value.bytes", "rows");
    // Makes a request take three pumps instead of finishing in the starting call.
    res::SetAsyncFrames(3);
    auto request = res::LoadAsync<engine::TextAsset>("Tables/_101_global_value");
    auto missing = res::LoadAsync<engine::TextAsset>("Tables/_999_none");
    std::vector<float> progress;
    int frames = 0;
    // The limit of 10 ends the loop if a request never completes, so the test fails instead of
    // hanging. Progress is noted before each pump, which gives 0, 1/3 and 2/3; the value 1 is read
    // after the loop.
    while (!request.isDone() && frames < 10) {
        EXPECT_FALSE(request.asset());
        progress.push_back(request.progress());
        res::PumpRequests();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3}));
    EXPECT_EQ(request.progress(), 1.0f);
    ASSERT_TRUE(request.asset());
    EXPECT_EQ(request.asset()->text(), "rows");
    // The absent file was requested next to the other and is served by the same three pumps. It
    // ends as done without an asset, so callers must check asset() and not just isDone().
    EXPECT_TRUE(missing.isDone());
    EXPECT_FALSE(missing.asset());
    EXPECT_EQ(Log().Count(Level::Warning), 1u);
    EXPECT_TRUE(Log().Contains(Level::Warning, "Tables/_999_none"));
    EXPECT_EQ(res::PendingRequests(), 0u);
}

// A load of one kind of file looks for that file only: other kinds of the same
// name are not read, a folder of that name is no file, and later roots still count.
TEST_F(ResourcesTest, ALoadOfOneKindOfFileReadsOnlyThatFile) {
    const fs::path second = TempDir() / "second";
    res::SetRoots({Root(), second});
    Write(Root() / "Tables/t.txt", "text");
    Write(Root() / "Tables/t.bytes", "bytes");
    Write(Root() / "Tables/only.txt", "text");
    fs::create_directories(Root() / "Tables/deeper.bytes");
    Write(second / "Tables/deeper.bytes", "second root");
    Write(second / "Tables/t.bytes", "not the first root");
    auto Bytes = [](const std::shared_ptr<engine::BinaryAsset>& asset) {
        return asset ? std::string(asset->bytes().begin(), asset->bytes().end()) : "<none>";
    };

    EXPECT_EQ(Bytes(res::Load<engine::BinaryAsset>("Tables/t")), "text");  // every kind, in order
    // Without this the text found above would stay cached under the path that the first case uses.
    res::Unload("Tables/t");
    // The first root wins for t.bytes, which both roots hold. In the first root deeper.bytes is a
    // folder, so the search passes over it and finds the file in the second root.
    const struct {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"Tables/t", ".bytes", "bytes"},
        {"Tables/deeper", ".bytes", "second root"},
        {"Tables/only", ".bytes", "<none>"},
        {"Tables/t", ".atlas.json", "<none>"},  // not a kind this type reads
        {"Tables/absent", ".bytes", "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(res::Load<engine::BinaryAsset>(c.path, res::Missing::Quiet, c.extension)), c.expected)
            << c.path << c.extension;
        // Unloading between the two calls makes the asynchronous load find the file by itself
        // instead of taking the result just cached.
        res::Unload(c.path);
        auto request = res::LoadAsync<engine::BinaryAsset>(c.path, res::Missing::Quiet, c.extension);
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(Bytes(request.asset()), c.expected) << c.path << c.extension << " (asynchronous)";
        res::Unload(c.path);
    }
    // A slow medium keeps the kind asked for until the request is served.
    res::SetAsyncFrames(1);
    // If the extension were lost while the request waits, the search over all kinds would find
    // t.txt first and give "text".
    auto slow = res::LoadAsync<engine::BinaryAsset>("Tables/t", res::Missing::Quiet, ".bytes");
    EXPECT_FALSE(slow.isDone());
    res::PumpRequests();
    ASSERT_TRUE(slow.isDone());
    EXPECT_EQ(Bytes(slow.asset()), "bytes");
    EXPECT_EQ(Log().Count(Level::Warning), 0u);
}

TEST_F(ResourcesTest, AsyncLoadOfALocalFileIsDoneInTheStartingCall) {
    // Eight bytes: three before the word, four letters and a closing zero. The zeros at both ends
    // would be lost if the length were taken from a C string.
    const std::string binary("\0\x01\xFFrows\0", 8);
    Write(Root() / "Tables/_101_global_value.bytes", binary);
    Write(Root() / "Tables/_102_empty.bytes", "");
    auto request = res::LoadAsync<engine::BinaryAsset>("Tables/_101_global_value");
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.progress(), 1.0f);
    ASSERT_TRUE(request.asset());
    EXPECT_EQ(std::string(request.asset()->bytes().begin(), request.asset()->bytes().end()), binary);
    auto empty = res::LoadAsync<engine::BinaryAsset>("Tables/_102_empty");
    // An empty file is still a file: the request gives an asset of size 0, which callers can tell
    // from no asset at all.
    ASSERT_TRUE(empty.isDone() && empty.asset());
    EXPECT_EQ(empty.asset()->size(), 0u);

    // An absent file: done at once with none, and quiet when asked.
    auto quiet = res::LoadAsync<engine::BinaryAsset>("Tables/_999_none", res::Missing::Quiet);
    EXPECT_TRUE(quiet.isDone());
    EXPECT_FALSE(quiet.asset());
    EXPECT_EQ(Log().Count(Level::Warning), 0u);
    auto loud = res::LoadAsync<engine::BinaryAsset>("Tables/_999_none");
    EXPECT_TRUE(loud.isDone());
    EXPECT_EQ(Log().Count(Level::Warning), 1u);
    EXPECT_EQ(res::PendingRequests(), 0u);
}

// A file of megabytes (a table file) is read whole into one buffer, which its
// sole owner may take out to work on in place.
TEST_F(ResourcesTest, ALargeBinaryFileIsReadWholeAndItsBytesCanBeTakenOut) {
    // The odd 17 bytes make the size no multiple of a usual block size, so a reader working in
    // blocks has to get a short last part right.
    std::string large(3 * 1024 * 1024 + 17, '\0');
    // The pattern repeats after 251 bytes, a prime, so it does not line up with blocks of a power
    // of two. A block that is lost, doubled or shifted changes the contents.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
    Write(Root() / "Tables/_991_text.bytes", large);
    auto request = res::LoadAsync<engine::BinaryAsset>("Tables/_991_text", res::Missing::Quiet, ".bytes");
    ASSERT_TRUE(request.isDone() && request.asset());
    auto asset = request.asset();
    ASSERT_EQ(asset->size(), large.size());
    EXPECT_EQ(std::string(asset->bytes().begin(), asset->bytes().end()), large);
    // The bytes leave the asset object itself, so whoever else holds this asset finds it empty
    // from now on.
    engine::ByteBuffer taken = asset->TakeBytes();
    EXPECT_EQ(asset->size(), 0u);
    EXPECT_TRUE(asset->bytes().empty());
    EXPECT_EQ(std::string(taken.data(), taken.data() + taken.size()), large);
}

TEST_F(ResourcesTest, AtlasManifestGivesSpritesBySizeAndColour) {
    // Colour and icon may be left out and default to white and false. Six hex digits give an
    // opaque colour, and two more give the alpha: 80 is 128, so Grade_1 has alpha 128/255, about
    // 0.5.
    Write(Root() / "Atlas/UI.atlas.json", R"({
        "atlas": "UI",
        "sprites": [
            {"name": "Goods_Gold", "width": 64, "height": 48, "color": "#FFD700"},
            {"name": "Grade_1", "width": 32.5, "height": 32, "color": "#00000080"},
            {"name": "Plain", "width": 1, "height": 1},
            {"name": "Icon_Option", "width": 96, "height": 96, "icon": true}
        ]})");
    auto atlas = res::Load<engine::SpriteAtlas>("Atlas/UI");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->atlasName(), "UI");
    ASSERT_EQ(atlas->spriteCount(), 4u);
    EXPECT_TRUE(atlas->GetSprite("Icon_Option")->icon);
    EXPECT_FALSE(atlas->GetSprite("Plain")->icon);
    auto gold = atlas->GetSprite("Goods_Gold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->atlas, "UI");
    EXPECT_EQ(gold->size, engine::Vec2(64, 48));
    EXPECT_EQ(gold->color, engine::Color::FromBytes(255, 215, 0));
    // GetSprites keeps the order of the manifest, so index 1 is Grade_1.
    EXPECT_EQ(atlas->GetSprites()[1]->size.x, 32.5f);
    EXPECT_FLOAT_EQ(atlas->GetSprites()[1]->color.a, 128 / 255.0f);
    EXPECT_EQ(atlas->GetSprite("Plain")->color, engine::Color::white());
    EXPECT_FALSE(atlas->GetSprite("Goods_Gem"));
    // A manifest is not a text asset at its path, nor is a text file an atlas.
    EXPECT_FALSE(res::Load<engine::TextAsset>("Atlas/UI", res::Missing::Quiet));
    EXPECT_EQ(res::LoadAny("Atlas/UI"), atlas);
}

TEST_F(ResourcesTest, BadAtlasManifestIsRefusedWithItsReason) {
    // The reason is a part of the expected warning, not the whole of it. A new rule for manifests
    // should get a case here that breaks that rule and keeps the rest valid, or another check may
    // answer first.
    struct Case {
        const char* manifest;
        const char* reason;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"sprites": []})", "\"atlas\""},
        {R"({"atlas": "", "sprites": []})", "\"atlas\""},
        {R"({"atlas": "UI"})", "\"sprites\""},
        {R"({"atlas": "UI", "sprites": [7]})", "sprite 0 must be an object"},
        {R"({"atlas": "UI", "sprites": [{"width": 1, "height": 1}]})", "\"name\""},
        {R"({"atlas": "UI", "sprites": [{"name": "a", "height": 1}]})", "\"width\""},
        {R"({"atlas": "UI", "sprites": [{"name": "a", "width": "9", "height": 1}]})", "\"width\""},
        {R"({"atlas": "UI", "sprites": [{"name": "a", "width": 1, "height": -2}]})",
         "\"height\" must be above 0"},
        {R"({"atlas": "UI", "sprites": [{"name": "a", "width": 1, "height": 1, "color": "gold"}]})",
         "\"color\""},
        {R"({"atlas": "UI", "sprites": [{"name": "a", "width": 1, "height": 1, "icon": "yes"}]})",
         "\"icon\" must be true or false"},
        {R"({"atlas": "UI", "sprites": [{"name": "a", "width": 1, "height": 1},
                                        {"name": "a", "width": 2, "height": 2}]})",
         "sprite 1 repeats the name 'a'"},
    };
    for (const auto& c : cases) {
        // One path serves all cases without an Unload in between. That works because a refused
        // manifest leaves no asset in the cache to answer the next load.
        Write(Root() / "Atlas/Bad.atlas.json", c.manifest);
        Log().Clear();
        EXPECT_FALSE(res::Load<engine::SpriteAtlas>("Atlas/Bad")) << c.manifest;
        ASSERT_EQ(Log().Entries().size(), 1u) << c.manifest;
        EXPECT_EQ(Log().Entries()[0].level, Level::Warning);
        EXPECT_TRUE(Log().Contains(c.reason)) << Log().Entries()[0].message;
        EXPECT_TRUE(Log().Contains("Atlas/Bad")) << Log().Entries()[0].message;
    }
}

// Takes just its length. The name checked below is "hit", so it is filled in by the loading code
// after the loader function returns.
class Clip : public engine::Asset {
public:
    explicit Clip(float length) : length(length) {}
    float length;
};

TEST_F(ResourcesTest, OtherAreasRegisterTheirOwnAssetTypes) {
    // Ties the type to its extensions and to a function that turns the bytes read into an asset.
    // The function may refuse by returning Fail or by throwing; both end as a load without an
    // asset and one warning with the reason. Text that std::stof cannot read throws as well and
    // takes the second way.
    res::RegisterLoader<Clip>("Clip", {".clip.json"},
                              [](const res::Source& source) -> engine::Result<std::shared_ptr<Clip>> {
                                  if (source.bytes == "throw") throw std::runtime_error("loader threw");
                                  if (source.bytes.empty())
                                      return engine::Result<std::shared_ptr<Clip>>::Fail("empty clip");
                                  return std::make_shared<Clip>(std::stof(source.bytes));
                              });
    Write(Root() / "Sounds/SFX/hit.clip.json", "1.5");
    Write(Root() / "Sounds/SFX/empty.clip.json", "");
    Write(Root() / "Sounds/SFX/odd.clip.json", "throw");
    Write(Root() / "Sounds/SFX/hit.txt", "notes");

    auto clip = res::Load<Clip>("Sounds/SFX/hit");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->length, 1.5f);
    EXPECT_EQ(clip->name(), "hit");
    // Two files share this path, and the type asked for picks between them.
    EXPECT_EQ(res::Load<engine::TextAsset>("Sounds/SFX/hit")->text(), "notes");
    // LoadAny gives the clip and not the text asset, although both are loaded by now. It returns
    // the base type, hence the cast before the comparison.
    EXPECT_EQ(std::dynamic_pointer_cast<Clip>(res::LoadAny("Sounds/SFX/hit")), clip);

    EXPECT_FALSE(res::Load<Clip>("Sounds/SFX/empty"));
    EXPECT_FALSE(res::Load<Clip>("Sounds/SFX/odd"));
    EXPECT_EQ(Log().Count(Level::Warning), 2u);
    EXPECT_TRUE(Log().Contains("empty clip"));
    EXPECT_TRUE(Log().Contains("loader threw"));
}

}  // namespace

namespace {
// Every atlas manifest shipped in the source tree loads.
TEST_F(ResourcesTest, BundledAtlasManifestsAllLoad) {
    const fs::path bundled = testing_support::SourceDir() / "resources";
    if (!fs::is_directory(bundled)) GTEST_SKIP() << "no resources/ folder";
    res::SetRoot(bundled);
    for (const auto& entry : fs::recursive_directory_iterator(bundled)) {
        const std::string file = entry.path().lexically_relative(bundled).generic_string();
        const std::string suffix = ".atlas.json";
        // A name no longer than the suffix has nothing left to be a path. Testing this first also
        // keeps the unsigned subtraction in the next condition from wrapping round.
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // Atlas/UI.atlas.json becomes Atlas/UI, the form that Load takes.
        const std::string path = file.substr(0, file.size() - suffix.size());
        EXPECT_TRUE(res::Load<engine::SpriteAtlas>(path)) << path;
    }
    EXPECT_EQ(Log().Entries().size(), 0u);
}
}  // namespace
