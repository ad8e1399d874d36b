/*
 * Checks the helpers in Utils: string encryption, number insertion into text, string and bit
 * rotation, scene object search and creation, sorting layers, typed preference text and Bezier
 * curves. Most tests use a fixture with a frame driver, while the Bezier test needs no world and
 * is a plain TEST. Records for the preference tests reach the serializer through PreferenceRecord
 * specializations, which supply a type name and both JSON conversions. Those sit between two
 * unnamed namespaces, so the file closes and reopens its own.
 */
#include <cmath>
#include <limits>

#include "core/BuildSettings.h"
#include "core/ParticleSystemRenderer.h"
#include "core/Utils.h"
#include "engine/data/Crypto.h"
#include "engine/frame/TestDriver.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

// Known answers from the openssl command line: des-ede-cbc (two keys) and
// des-ede3-cbc (three keys) with the IV setting "Qm7rT2xK".
constexpr std::string_view kKey16 = "vN4pL8sWc2RgY6hZ";
// A 24-byte key holds three DES keys and a 16-byte key holds two, with the first used again as the
// third. The first 16 bytes here equal kKey16, so the two forms differ in the last DES key alone.
constexpr std::string_view kKey24 = "vN4pL8sWc2RgY6hZaB3dE5fG";

class UtilsTest : public testing_support::CleanWorld {
protected:
    // Steps frames on request; the CreateGameObj test runs one before it checks that the old
    // object is gone.
    engine::frame::TestDriver driver;
};

TEST_F(UtilsTest, CipherKnownAnswers) {
    // The expected ciphers hold for this IV alone, so a different setting stops the test here
    // instead of failing every row.
    ASSERT_EQ(BuildSettings::Text("core.string_cipher.iv"), "Qm7rT2xK");
    struct Case {
        std::string_view key;
        std::string_view plain;
        std::string_view base64;
    };
    // Padding fills the text up to whole 8-byte blocks before Base64: the 23-byte login text
    // becomes 24 bytes and 32 characters, and "abc" becomes 8 bytes and 12 characters. The Korean
    // text is taken as UTF-8, so it counts 11 bytes and fills two blocks.
    const Case cases[] = {
        {kKey16, R"({"cmd":"/login","id":7})", "Rh88lQKP4whaYqAR/Sp2nyUm8p3LlcDj"},
        {kKey16, "", "/67K+JdOVXs="},  // one block of padding
        {kKey16, "한글 text", "j+EQN53tEEZfuJpqAeI2Pg=="},
        {kKey24, "abc", "wCFW0I9w8l8="},
    };
    for (const auto& c : cases) {
        auto cipher = Utils::Encrypt(c.plain, c.key);
        ASSERT_TRUE(cipher) << cipher.error();
        EXPECT_EQ(*cipher, c.base64) << c.plain;
        auto plain = Utils::Decrypt(c.base64, c.key);
        ASSERT_TRUE(plain) << plain.error();
        EXPECT_EQ(*plain, c.plain);
    }
    // The IV is fixed, so equal text under an equal key gives equal output; a random IV would
    // break this and the known answers.
    EXPECT_EQ(*Utils::Encrypt("same", kKey16), *Utils::Encrypt("same", kKey16));
}

TEST_F(UtilsTest, CipherReportsItsFailures) {
    struct Case {
        std::string_view key;
        const char* why;
    };
    // The first two keys, 5 and 17 bytes long, fail on length. The last two have 16 bytes, pass
    // that check and are refused for what they contain.
    const Case cases[] = {
        {"short", "16 or 24"},
        {"vN4pL8sWc2RgY6hZx", "16 or 24"},
        {"AAAAAAAAAAAAAAAA", ""},                          // K1 = K2 collapses to single DES
        {"\x01\x01\x01\x01\x01\x01\x01\x01zzzzzzzz", ""},  // a weak DES key
    };
    for (const auto& c : cases) {
        auto result = Utils::Encrypt("text", c.key);
        ASSERT_FALSE(result) << c.key;
        EXPECT_NE(result.error().find(c.why), std::string::npos) << result.error();
        EXPECT_EQ(result.error().find(std::string(c.key)), std::string::npos);  // never the key
    }
    EXPECT_FALSE(
        Log().Contains(engine::log::Level::Error, ""));  // the encrypt path logs to the debug log only

    EXPECT_FALSE(Utils::Decrypt("not base64!", kKey16));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "Utils.Decrypt"));
    // This key is kKey16 with its halves swapped. A wrong key usually shows up as bad padding, but
    // garbage can end in a byte that looks like valid padding, so a success is accepted as long as
    // the text differs.
    auto wrongKey = Utils::Decrypt("Rh88lQKP4whaYqAR/Sp2nyUm8p3LlcDj", "c2RgY6hZvN4pL8sW");
    EXPECT_TRUE(!wrongKey || *wrongKey != R"({"cmd":"/login","id":7})");
}

TEST_F(UtilsTest, StringInsert) {
    struct Case {
        double value;
        int32_t decimals;
        bool highlight;
        std::string out;
    };
    const std::string green = "<color=#3DE51CFF>";
    // With no decimals the value is truncated, so 12.7 gives 12, but with decimals it is rounded,
    // so 1.96 gives 2.0. 0.125, 0.375 and -3.25 are exact in binary and therefore true ties. A
    // negative count of decimals inserts nothing. In the 10000.5 row the value fits 64 bits, but
    // scaled by 10^15 it is about 1.0e19, above the signed limit of about 9.2e18.
    const Case cases[] = {
        {12.34, 2, false, "A[12.34]"},
        {1.96, 1, false, "A[2.0]"},
        {12.7, 0, false, "A[12]"},
        {-12.7, 0, false, "A[-12]"},
        {0.125, 2, false, "A[0.12]"},  // ties to the even digit
        {0.375, 2, false, "A[0.38]"},
        {-3.25, 1, false, "A[-3.2]"},
        {7, -3, false, "A[]"},
        {5, 0, true, "A[<color=#3DE51CFF>5</color>]"},
        {-0.4, 0, false, "A[0]"},
        {-0.001, 2, false, "A[0.00]"},  // no minus on a zero
        // Past the 64-bit range the digits are still exact.
        {1e20, 0, false, "A[100000000000000000000]"},
        {-18446744073709551616.0, 0, false, "A[-18446744073709551616]"},
        {1.5e19, 2, false, "A[15000000000000000000.00]"},
        {0x1p70, 1, false, "A[1180591620717411303424.0]"},
        {10000.5, 15, false, "A[10000.500000000000000]"},  // in range, but not once scaled
        {std::numeric_limits<double>::infinity(), 0, false, "A[Infinity]"},
        {std::nan(""), 2, false, "A[NaN]"},
    };
    for (const auto& c : cases) {
        // Position 2 lies between the brackets, so the closing one shows that the text after the
        // insertion survives.
        std::string builder = "A[]";
        Utils::StringInsert(builder, 2, c.value, c.decimals, c.highlight);
        EXPECT_EQ(builder, c.out) << c.value << " " << c.decimals;
    }
    // The emoji is a surrogate pair, so position 2 is just behind it, although it takes four bytes
    // in UTF-8.
    std::string wide = "😀%";
    Utils::StringInsert(wide, 2, 9, 0, false);  // positions count UTF-16 units
    EXPECT_EQ(wide, "😀9%");
}

TEST_F(UtilsTest, TextAndBitHelpers) {
    // The shift is a rotation to the left: the first two characters move to the end. It counts
    // characters, not bytes, as the Korean row shows, where each letter takes three bytes.
    EXPECT_EQ(Utils::StringShift("abcde", 2), "cdeab");
    EXPECT_EQ(Utils::StringShift("abc", 3), "abc");
    EXPECT_EQ(Utils::StringShift("abc", 0), "abc");
    EXPECT_EQ(Utils::StringShift("가나다", 1), "나다가");
    EXPECT_EQ(Utils::StringSwap("abc", 0, 2), "cba");
    // Index 3 is one past the end. An index out of range on either side leaves the text as it was.
    EXPECT_EQ(Utils::StringSwap("abc", 0, 3), "abc");
    EXPECT_EQ(Utils::StringSwap("abc", -1, 1), "abc");
    EXPECT_EQ(Utils::StringSwap("abc", 1, 1), "abc");
    // Both shifts are rotations. The top bit of 0x80000001 comes back in at bit 0, next to the old
    // bit 0 now at bit 1, which gives 3.
    EXPECT_EQ(Utils::UnsignedLeftShift(0x80000001u, 1), 3u);
    // The count is taken modulo 32, so 33 acts as 1 and 32 as 0. A plain C++ shift of a 32-bit
    // value by 32 or more is undefined.
    EXPECT_EQ(Utils::UnsignedLeftShift(0x80000001u, 33), 3u);
    EXPECT_EQ(Utils::UnsignedRightShift(3u, 1), 0x80000001u);
    EXPECT_EQ(Utils::UnsignedLeftShift(0x12345678u, 32), 0x12345678u);
    const std::vector<uint8_t> a{1, 2, 3}, b{1, 2, 3}, c{1, 2}, d{1, 2, 4};
    EXPECT_TRUE(Utils::CompareBytes(a, b));
    EXPECT_FALSE(Utils::CompareBytes(a, c));
    EXPECT_FALSE(Utils::CompareBytes(a, d));
}

TEST_F(UtilsTest, FindChildByNameIsBreadthFirstFromTheParent) {
    auto* root = engine::SceneObject::Create("X");
    auto* a = engine::SceneObject::Create("A", root);
    // This match sits three levels down in the first branch, where a depth-first search would find
    // it first. The other two sit at level two, under B and C.
    auto* deep = engine::SceneObject::Create("Target", engine::SceneObject::Create("A1", a));
    auto* b = engine::SceneObject::Create("B", root);
    auto* shallow = engine::SceneObject::Create("Target", b);
    auto* later = engine::SceneObject::Create("Target", engine::SceneObject::Create("C", root));
    // The search tests the starting object itself before its children.
    EXPECT_EQ(Utils::FindChildByName(root, "X"), root);
    EXPECT_EQ(Utils::FindChildByName(root, "Target"), shallow);  // shallower than `deep`
    EXPECT_NE(Utils::FindChildByName(root, "Target"), later);    // same depth, reached later
    EXPECT_EQ(Utils::FindChildByName(root, "target"), nullptr);
    EXPECT_EQ(Utils::FindChildByName(nullptr, "X"), nullptr);
    (void)deep;
}

TEST_F(UtilsTest, CreateGameObjClearsADescendantButNeverTheParent) {
    auto* parent = engine::SceneObject::Create("Slot");
    parent->SetLocalPosition({5, 0, 0});
    // The old object shares its name with the parent and sits two levels below it, so the clearing
    // has to look deeper than direct children and still spare the parent.
    auto* old = engine::SceneObject::Create("Slot", engine::SceneObject::Create("Inner", parent));
    engine::Ref<engine::SceneObject> parentRef(parent), oldRef(old);

    auto* made = Utils::CreateGameObj("Slot", parent, true);
    driver.RunFrame();
    ASSERT_TRUE(parentRef);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(made->parent(), parent);
    // The new object stays at world x 0 while its parent stands at 5, so its local x is 0 - 5 =
    // -5.
    EXPECT_EQ(made->position().x, 0.0f);  // world placement kept under the moved parent
    EXPECT_EQ(made->localPosition().x, -5.0f);

    auto* renderer = Utils::CreateGameObjWithComponent<engine::SpriteRenderer>("Icon", parent);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->gameObject()->name(), "Icon");
}

// Records the calls it gets. SetLayer has no order to record and stores -1, which tells its
// entries from those of Set.
class FakeController : public ISortingLayerController {
public:
    void Set(int32_t layer, int32_t order) override { calls.push_back({layer, order}); }
    void SetLayer(int32_t layer) override { calls.push_back({layer, -1}); }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

TEST_F(UtilsTest, SortingLayersTakeTheRenderersOnce) {
    auto* effect = engine::SceneObject::Create("Effect");
    auto* sprite = effect->AddComponent<engine::SpriteRenderer>();
    auto* hidden = engine::SceneObject::Create("Hidden", effect);
    hidden->SetActive(false);
    auto* particles = hidden->AddComponent<ParticleSystemRenderer>();

    Utils::SetSortingLayer(effect, 3, 7);
    EXPECT_EQ(sprite->sortingLayerID(), 3);
    EXPECT_EQ(sprite->sortingOrder(), 7);
    EXPECT_EQ(particles->sortingOrder(), 7);  // inactive ones too

    // Added after the first call with an order, so the renderers taken then do not include it and
    // its order stays 0 below.
    auto* added = engine::SceneObject::Create("Added", effect)->AddComponent<engine::SpriteRenderer>();
    Utils::SetSortingLayer(effect, 4, 9);
    EXPECT_EQ(sprite->sortingOrder(), 9);
    EXPECT_EQ(added->sortingOrder(), 0);  // not in the entry taken at the first call
    Utils::SetSortingLayer(effect, 5);    // the layer-only form keeps no cache
    EXPECT_EQ(added->sortingLayerID(), 5);

    auto* hero = engine::SceneObject::Create("Hero");
    auto* controller = hero->AddComponent<FakeController>();
    hero->AddComponent<engine::SpriteRenderer>();
    Utils::SetSortingLayer(hero, 2, 1);
    Utils::SetSortingLayer(hero, 2);
    // With a controller on the object, both forms are passed to it: the first entry comes from
    // Set, the second from SetLayer.
    EXPECT_EQ(controller->calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {2, -1}}));
    Utils::SetSortingLayer(nullptr, 1, 1);
}

struct PushNote {
    std::string title;
    int32_t seconds = 0;
};
struct OtherRecord {
    int32_t value = 0;
};

}  // namespace

// A specialization has to stand in a namespace that encloses the primary template, so it cannot be
// written inside the unnamed namespace where PushNote lives.
template <>
struct PreferenceRecord<PushNote> {
    static constexpr std::string_view kTypeName = "PushNote";
    static engine::json::Json ToJson(const PushNote& n) {
        return {{"title", n.title}, {"seconds", n.seconds}};
    }
    static engine::Result<PushNote> FromJson(const engine::json::Json& j) {
        // The checks run left to right and stop at the first failure, so a field is read only once
        // it is known to exist. A fractional number of seconds is refused too.
        if (!j.is_object() || !j.contains("title") || !j["title"].is_string() || !j.contains("seconds") ||
            !j["seconds"].is_number_integer())
            return engine::Result<PushNote>::Fail("PushNote: needs title and seconds");
        return PushNote{j["title"].get<std::string>(), j["seconds"].get<int32_t>()};
    }
};
template <>
struct PreferenceRecord<OtherRecord> {
    static constexpr std::string_view kTypeName = "OtherRecord";
    static engine::json::Json ToJson(const OtherRecord& r) { return {{"value", r.value}}; }
    static engine::Result<OtherRecord> FromJson(const engine::json::Json& j) {
        return OtherRecord{j.value("value", 0)};
    }
};

namespace {

TEST_F(UtilsTest, PreferenceTextIsTypedAndChecked) {
    const std::string text = Utils::ObjectToStringSerialize(PushNote{"Chest ready 🎁", 3600});
    auto back = Utils::Deserialize<PushNote>(text);
    ASSERT_TRUE(back) << back.error();
    // The result wraps an optional: a call can succeed and still hold no value, so both layers are
    // checked before the record is read.
    ASSERT_TRUE(back->has_value());
    EXPECT_EQ((*back)->title, "Chest ready 🎁");
    EXPECT_EQ((*back)->seconds, 3600);

    auto empty = Utils::Deserialize<PushNote>("");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->has_value());

    auto otherType = Utils::Deserialize<OtherRecord>(text);
    // The text carries the name of the type it was written from, and reading it as another type
    // fails with that stored name in the error.
    ASSERT_FALSE(otherType);
    EXPECT_NE(otherType.error().find("PushNote"), std::string::npos);
    // Three stages of bad input: text that is not Base64, then valid Base64 whose type is a
    // number, then the right type name with a title that FromJson refuses.
    EXPECT_FALSE(Utils::Deserialize<PushNote>("@@@"));
    EXPECT_FALSE(
        Utils::Deserialize<PushNote>(engine::crypto::Base64Encode(std::string_view("{\"type\":1}"))));
    EXPECT_FALSE(Utils::Deserialize<PushNote>(
        engine::crypto::Base64Encode(std::string_view(R"({"type":"PushNote","value":{"title":5}})"))));
}

TEST(UtilsBezier, CurvesAndPaths) {
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y =
    // 0.5 * 2 = 1.
    const engine::Vec2 mid = Utils::Bezier3({0, 0}, {1, 2}, {2, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);
    EXPECT_EQ(Utils::Bezier3({0, 0}, {1, 2}, {2, 0}, 1.0f), engine::Vec2(2, 0));

    Utils::BezierPath path(10);
    // Neighbouring segments share a control point, so seven points make two cubic segments: 0 to 3
    // and 3 to 6. The requested 10 points are split into 5 for each.
    path.CreateCurve({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 0}});
    EXPECT_EQ(path.segments, 2);
    ASSERT_EQ(path.pathPoints.size(), 11u);  // t = 0 once more, then 5 points per segment
    EXPECT_EQ(path.pathPoints[0], engine::Vec3(0, 0, 0));
    EXPECT_EQ(path.pathPoints[6], engine::Vec3(3, 0, 0));  // the second segment starts at its p0
    path.DeletePath();
    EXPECT_TRUE(path.pathPoints.empty());
    // A count of 1 is raised to 4.
    EXPECT_EQ(Utils::BezierPath(1).pointCount, 4);
}

}  // namespace
