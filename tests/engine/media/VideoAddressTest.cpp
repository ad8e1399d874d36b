// Videos addressed as packaged files: the address map, the file read and a player
// that prepares before its picture runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame/TestDriver.h"
#include "engine/media/VideoAddress.h"
#include "engine/media/VideoPlayer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine;

// CleanWorld supplies the temporary folder and the captured log that the tests below use.
class VideoAddressTest : public testing_support::CleanWorld {
protected:
    engine::frame::TestDriver driver;
};

// The part after "!/assets/" becomes a path under "Videos/" with its extension dropped, so
// "Samples/Intro.webm" and "Samples/Intro.mp4" lead to the same video.
TEST_F(VideoAddressTest, PackagedAssetsMapOntoTheVideosFolder) {
    // A dot counts as an extension only in the last part, so "dir.v2/Clip" stays whole. No path
    // comes back for an address that climbs with "..", has an empty name, or lacks the "jar:"
    // start or the "!/assets/" mark.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"jar:file:///data/app/base.apk!/assets/GooglePlay_Logo.mp4", "Videos/GooglePlay_Logo"},
        {"jar:file://!/assets/Samples/Intro.webm", "Videos/Samples/Intro"},
        {"jar:file:///pkg!/assets/NoExtension", "Videos/NoExtension"},
        {"jar:file:///pkg!/assets/dir.v2/Clip", "Videos/dir.v2/Clip"},
        {"jar:file:///pkg!/assets/../Secret.mp4", std::nullopt},
        {"jar:file:///pkg!/assets/", std::nullopt},
        {"jar:file:///pkg!/assets/.mp4", std::nullopt},
        {"file:///data/GooglePlay_Logo.mp4", std::nullopt},
        {"jar:file:///pkg/Intro.mp4", std::nullopt},
    };
    for (const auto& [address, path] : cases) EXPECT_EQ(media::VideoPathOf(address), path) << address;
}

TEST_F(VideoAddressTest, AFileRequestIsDoneNextFrameWithAnErrorTextWhenNothingReads) {
    // The sample exists under "Videos/Samples/Intro", "Outro" does not, and the third address is
    // not a packaged file at all.
    auto found = media::LoadFile("jar:file:///pkg!/assets/Samples/Intro.mp4");
    auto missing = media::LoadFile("jar:file:///pkg!/assets/Samples/Outro.mp4");
    auto foreign = media::LoadFile("https://example.invalid/Intro.mp4");
    // Even a request that is bound to fail stays open, with no error text, until a frame has run.
    // Callers can therefore treat the three alike and wait for isDone.
    for (const auto* r : {&found, &missing, &foreign}) {
        EXPECT_FALSE(r->isDone());
        EXPECT_TRUE(r->error().empty());
    }
    driver.RunFrame();
    EXPECT_TRUE(found.isDone());
    EXPECT_EQ(found.error(), "");
    EXPECT_TRUE(missing.isDone());
    // The message repeats the address as the caller gave it, not the mapped path.
    EXPECT_EQ(missing.error(), "cannot read jar:file:///pkg!/assets/Samples/Outro.mp4");
    EXPECT_TRUE(foreign.isDone());
    EXPECT_NE(foreign.error(), "");
}

TEST_F(VideoAddressTest, APlayerGivenAnAddressReportsPlayingOnlyOnceThePictureRuns) {
    auto* player = SceneObject::Create("Video")->AddComponent<VideoPlayer>();
    int ends = 0;
    player->SetEndHandler([&](VideoPlayer&) { ++ends; });
    player->SetUrl("jar:file:///pkg!/assets/Samples/Intro.mp4");
    player->Play();
    // Between Play and the first frame the player is preparing and not yet playing, so code that
    // waits for isPlaying to turn false must check both.
    EXPECT_TRUE(player->isPreparing());
    EXPECT_FALSE(player->isPlaying());
    driver.RunFrame();
    EXPECT_TRUE(player->isPlaying());
    // The frame that finishes the preparation does not advance the picture, so playback starts
    // from 0.
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    EXPECT_FLOAT_EQ(player->length(), 3.0f);
    // A little more than the 3 s length, which leaves room for the frame that crosses the end.
    driver.RunFor(3.05);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);

    // Prepared once, it plays at once from then on; a new address prepares again.
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // Setting an address stops the player and drops the clip at once, before any Play or frame.
    player->SetUrl("jar:file:///pkg!/assets/Samples/Other.mp4");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->clip(), nullptr);
    EXPECT_EQ(ends, 1) << "a new address stops without the end handler";
}

TEST_F(VideoAddressTest, AVideoThatCannotBePreparedNeverPlays) {
    const auto root = TempDir() / "resources";
    std::filesystem::create_directories(root / "Videos");
    // The file is there to be read but holds a length that the manifest rules refuse. The
    // temporary stream closes at the end of the statement, before the folder is put to use.
    std::ofstream(root / "Videos" / "Broken.video.json") << R"({"length": -1})";
    resources::SetRoots({root});

    auto* player = SceneObject::Create("Video")->AddComponent<VideoPlayer>();
    std::vector<std::string> errors;
    // Preparation has already ended when the handler runs, so the player is idle at that point.
    player->SetErrorHandler([&](VideoPlayer& p, const std::string& message) {
        EXPECT_FALSE(p.isPreparing());
        errors.push_back(message);
    });
    // The three ways to fail: a manifest that does not parse into a clip, a file that is absent,
    // and an address that is not packaged.
    for (const char* address : {"jar:file:///pkg!/assets/Broken.mp4", "jar:file:///pkg!/assets/Absent.mp4",
                                "ftp://pkg/Broken.mp4"}) {
        SCOPED_TRACE(address);
        player->SetUrl(address);
        player->Play();
        // More frames than preparation needs, so an error reported again on a later frame would
        // push the counts below above 3.
        driver.RunFrames(3);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->isPreparing());
    }
    EXPECT_EQ(errors.size(), 3u);
    // One warning in the log for each failed address, besides the call to the handler.
    EXPECT_EQ(Log().Count(log::Level::Warning), 3u);
    // A file that reads is no video the player can use: the request sees no fault.
    auto file = media::LoadFile("jar:file:///pkg!/assets/Broken.mp4");
    // The request completes in this frame. It reports whether the file could be read, not whether
    // its content makes a video.
    driver.RunFrame();
    EXPECT_EQ(file.error(), "");
}

}  // namespace
