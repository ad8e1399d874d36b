/*
 * Checks how media manifests become clip and skeleton objects, and how faults in them are
 * reported. Good samples are loaded by resource path and their parsed fields compared. Broken
 * manifests go straight to FromManifest, which returns a result holding an error text and needs no
 * file. The last test joins both ways: a bad file on disk makes Load return nothing and log a
 * warning, so callers of Load see no error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/Clips.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine;

class ClipsTest : public testing_support::CleanWorld {};

TEST_F(ClipsTest, BundledSamplesLoadByPath) {
    auto sound = resources::Load<AudioClip>("Sounds/Samples/Blip");
    ASSERT_TRUE(sound);
    EXPECT_FLOAT_EQ(sound->length(), 0.5f);
    // The name is the last part of the path, without its folders.
    EXPECT_EQ(sound->name(), "Blip");

    auto video = resources::Load<VideoClip>("Videos/Samples/Intro");
    ASSERT_TRUE(video);
    EXPECT_FLOAT_EQ(video->length(), 3.0f);

    auto swing = resources::Load<AnimationClip>("Anims/Samples/Swing");
    ASSERT_TRUE(swing);
    EXPECT_TRUE(swing->isLooping());
    // ASSERT guards the indexing below. The events are expected in time order, which code that
    // steps through them can rely on.
    ASSERT_EQ(swing->events().size(), 3u);
    EXPECT_EQ(swing->events()[0].functionName, "OnBegin");  // sorted by time
    EXPECT_EQ(swing->events()[1].intParameter, 1);
    EXPECT_EQ(swing->events()[2].stringParameter, "done");
    EXPECT_FLOAT_EQ(swing->events()[2].floatParameter, 0.5f);

    auto dummy = resources::Load<SkeletonData>("Spines/Samples/Dummy");
    ASSERT_TRUE(dummy);
    EXPECT_EQ(dummy->skeletonName(), "Dummy");
    const SkeletalAnimation* attack = dummy->FindAnimation("attack");
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->events.size(), 3u);
    EXPECT_FLOAT_EQ(attack->events[0].time, 0.0f);
    EXPECT_FLOAT_EQ(attack->events[1].time, 0.3f);
    EXPECT_EQ(attack->events[1].intValue, 1);
    // Animation names are matched with case, so "Attack" does not find "attack".
    EXPECT_EQ(dummy->FindAnimation("Attack"), nullptr);
    // FindBone gives an index into bones(), and a bone stores its parent as such an index too, so
    // the two can be compared directly.
    EXPECT_EQ(dummy->bones()[static_cast<size_t>(dummy->FindBone("shot"))].parent,
              dummy->FindBone("body_center"));
    EXPECT_TRUE(dummy->FindAttachment("Hand_Front", "1001"));
    // Attachments belong to a slot: "1001" exists for "Hand_Front" but not for "Body".
    EXPECT_FALSE(dummy->FindAttachment("Body", "1001"));
    // Good manifests must load without a warning, so a parser that grumbles but still returns data
    // fails here.
    EXPECT_EQ(Log().Count(log::Level::Warning), 0u);
}

TEST_F(ClipsTest, BrokenManifestsAreRefusedWithTheRuleTheyBreak) {
    // The kind picks the parser, and the error is a fragment that the message must contain, not
    // the whole text.
    struct Case {
        const char* kind;
        const char* json;
        const char* error;
    };
    // Apart from the fault under test, a manifest should be well formed, or another rule may
    // answer first. Times are checked against the clip: an event at 2 s in a 1 s clip is refused,
    // and the message names it by index, as in "events[0]". Bones must come after their parent in
    // the list, so the first has none and a later one may name only an earlier one. Nested faults
    // carry the path to them, as in "animations[0]: events[0]".
    const Case cases[] = {
        {"clip", R"({})", "\"length\" is missing"},
        {"clip", R"({"length": 0})", "above 0"},
        {"clip", R"({"length": "2"})", "must be a number"},
        {"clip", R"({"length": 1e9})", "outside"},
        {"clip", R"([1])", "must be a JSON object"},
        {"clip", R"({"length": 1,})", "JSON"},
        {"anim", R"({"length": 1, "events": [{"time": 2, "function": "F"}]})", "events[0]"},
        {"anim", R"({"length": 1, "events": [{"time": 0.5}]})", "\"function\" is missing"},
        {"anim", R"({"length": 1, "loop": 1})", "\"loop\""},
        {"skel", R"({"skeleton": "S", "bones": []})", "root bone"},
        {"skel", R"({"skeleton": "S", "bones": [{"name": "a", "parent": "b"}]})", "has no parent"},
        {"skel", R"({"skeleton": "S", "bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
         "not an earlier bone"},
        {"skel", R"({"skeleton": "S", "bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "is taken"},
        {"skel", R"({"skeleton": "S", "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})",
         "no bone"},
        {"skel",
         R"({"skeleton": "S", "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "z"}]})",
         "not among"},
        {"skel", R"({"skeleton": "S", "bones": [{"name": "a"}], "animations": [{"name": "x", "duration": 1,
                     "events": [{"name": "e", "time": 1.5}]}]})",
         "animations[0]: events[0]"},
        {"skel", R"({"skeleton": "S", "bones": [{"name": "a"}], "animations": [{"name": "x"}]})",
         "\"duration\" is missing"},
        {"skel", R"({"bones": [{"name": "a"}]})", "\"skeleton\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // Wrapped in std::string so that the text is compared; a bare == would compare the two
        // pointers.
        if (std::string(c.kind) == "clip") {
            auto r = AudioClip::FromManifest(c.json);
            // Must stop here on success, because the error text is meant to be read only from a
            // failed result.
            ASSERT_FALSE(r.ok());
            error = r.error();
        } else if (std::string(c.kind) == "anim") {
            auto r = AnimationClip::FromManifest(c.json);
            ASSERT_FALSE(r.ok());
            error = r.error();
        } else {
            auto r = SkeletonData::FromManifest(c.json);
            ASSERT_FALSE(r.ok());
            error = r.error();
        }
        // The full message is printed on failure, which shows which other rule answered instead.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ClipsTest, ABrokenFileLoadsAsNoneWithOneWarning) {
    // The folder has to exist first, since ofstream creates a file but not its directories. The
    // stream on the next line is a temporary that closes at the end of its statement, so the text
    // is on disk before anything is loaded.
    std::filesystem::create_directories(TempDir() / "root/Sounds");
    { std::ofstream(TempDir() / "root/Sounds/Bad.clip.json") << R"({"length": -1})"; }
    resources::SetRoot(TempDir() / "root");
    // The path is given without ".clip.json"; the loader adds the ending itself.
    EXPECT_FALSE(resources::Load<AudioClip>("Sounds/Bad"));
    // Exactly one warning, and it names the path, so that whoever reads the log can find the file.
    EXPECT_EQ(Log().Count(log::Level::Warning), 1u);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "Sounds/Bad"));
}

}  // namespace
