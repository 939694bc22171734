/*
 * Checks how user patterns are named, stored and collected from layers, and how a picture is
 * turned into a tile that repeats without a seam. A pattern is known by the digest of its bytes:
 * adding bytes to the store returns a reference, "user:" followed by that digest, and either form
 * finds the bytes again. Collecting from a layer tree yields a set of such references, and
 * trimming the store takes the names to keep in either form. The tile tests compare the fast
 * routine byte for byte with a slow one written here from the definition.
 */
#include "engine/patterns/named_user_patterns.h"
#include "engine/patterns/pattern_ref.h"
#include "engine/patterns/seamless_tile.h"
#include "engine/patterns/user_pattern_store.h"
#include "engine/project_archive/archive_side_entries.h"
#include "layers/group/group_layer.h"
#include "layers/smart_object/smart_object_layer.h"

#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <random>

namespace vd {
namespace {

// Has the form of a digest but belongs to no bytes added in these tests, so it also serves as a
// name the store does not know.
const std::string kSha(64, 'a');

// Each refused text breaks the form in one way: upper-case digits, one digit short, a trailing
// space, a capital in the prefix, a letter that is not hexadecimal at the full length, and an
// ordinary asset path.
TEST(UserPatternRef, AcceptsOnlyTheExactForm) {
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {"user:" + kSha, true},
        {"user:" + std::string(64, 'A'), false},
        {"user:" + std::string(63, 'a'), false},
        {"user:" + kSha + " ", false},
        {"User:" + kSha, false},
        {"user:" + std::string(63, 'a') + "g", false},
        {"patterns/wood.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isUserPatternRef(c.text), c.accepted) << c.text;
    EXPECT_EQ(userPatternSha("user:" + kSha), kSha);
    EXPECT_EQ(userPatternEntryName(kSha), "patterns/" + kSha + ".png");
}

TEST(SharedUserPatternStore, AnswersByDigestOrReferenceAndRefusesOtherNames) {
    SharedUserPatternStore store;
    const std::string ref = store.add("png bytes");
    const std::string sha = userPatternSha(ref);
    EXPECT_EQ(sha, sha256HexOf("png bytes"));
    EXPECT_EQ(store.bytesFor(ref), "png bytes");
    EXPECT_EQ(store.bytesFor(sha), "png bytes");
    EXPECT_FALSE(store.bytesFor("user:" + kSha));
    // put gives no error for a name that is not 64 lower-case hexadecimal digits; the lookups
    // below simply find nothing under it.
    store.put("../x", "bad");
    store.put(std::string(64, 'F'), "bad");
    EXPECT_FALSE(store.bytesFor("../x"));
    EXPECT_FALSE(store.bytesFor(std::string(64, 'F')));
}

// Global because Qt's message handler is a plain function pointer, so the lambda installed below
// cannot capture a local list.
std::vector<std::string> g_logged;

TEST(SharedUserPatternStore, OpeningKeepsOnlyEntriesWhoseBytesMatchTheirName) {
    SharedUserPatternStore store;
    const std::string good = "a picture";
    const std::string goodSha = sha256HexOf(good);
    const std::string tamperedSha = sha256HexOf("what it was");
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { g_logged.push_back(text.toStdString()); });
    // Each entry pairs bytes with the digest they were saved under. A mismatch skips that entry
    // and logs one line, without stopping the restore or losing the good entry.
    restoreUserPatterns({{good, goodSha}, {"what it became", tamperedSha}}, store);
    // Put back before the first ASSERT, which returns from the test when it fails and would leave
    // the handler installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(store.bytesFor(goodSha), good);
    EXPECT_FALSE(store.bytesFor(tamperedSha));
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_EQ(g_logged[0], "[patterns] skipped " + tamperedSha + ": bytes do not match the name");
}

// keepOnly returns the references it dropped. Patterns added since the last documentOpened are
// kept even when not named, because the document that uses them may still be loading.
TEST(SharedUserPatternStore, KeepsOnlyTheNamedPatternsAndThoseAProjectBeingReadPut) {
    SharedUserPatternStore store;
    const std::string first = store.add("first");
    const std::string second = store.add("second");
    const std::string third = store.add("third");
    // Trimming twice shows that a trim does not end this protection by itself; documentOpened
    // does.
    for (int trim = 0; trim < 2; ++trim)
        EXPECT_TRUE(store.keepOnly({}).empty()) << "no document has opened since: a project being read brought them";
    store.documentOpened();
    // Added after documentOpened, so the next trim keeps it unnamed, while third, added before, is
    // dropped.
    const std::string opening = store.add("being read");
    // By reference or by digest.
    EXPECT_EQ(store.keepOnly({first, userPatternSha(second)}), std::vector<std::string>{third});
    EXPECT_EQ(store.bytesFor(first), "first");
    EXPECT_EQ(store.bytesFor(second), "second");
    EXPECT_FALSE(store.bytesFor(third));
    EXPECT_EQ(store.bytesFor(opening), "being read");
    // From here "being read" has lost its protection too, so naming first alone drops both others.
    // They are compared as a set because their order is not part of the check.
    store.documentOpened();
    const std::vector<std::string> dropped = store.keepOnly({first});
    EXPECT_EQ(std::set<std::string>(dropped.begin(), dropped.end()), (std::set<std::string>{second, opening}));
    EXPECT_EQ(store.bytesFor(first), "first");
    EXPECT_FALSE(store.bytesFor(opening));
}

// A group without children, so the effects and material given here are all it can contribute to a
// search for patterns.
LayerPtr leaf(const std::string& id, std::vector<LayerEffect> effects, std::optional<LayerMaterial> material) {
    LayerCommon common;
    common.id = id;
    common.effects = std::move(effects);
    common.material = std::move(material);
    return std::make_shared<GroupLayer>(common, std::vector<LayerPtr>{});
}

LayerEffect bevelPressing(const std::string& pattern) {
    BevelEmbossEffect bevel;
    bevel.texture = BevelTexture{.pattern = pattern};
    return bevel;
}

TEST(NamedUserPatterns, AreTheBevelTexturesAndTextureMaterialsOfEveryLayerHoweverNested) {
    // Sixty-four equal digits make a well-formed reference, and the digit tells in a failure which
    // place was missed.
    const auto ref = [](char digit) { return "user:" + std::string(64, digit); };
    TextureMaterial texture;
    texture.textureAssetPath = ref('1');
    texture.normalPath = ref('2');
    texture.armPath = "materials/wood_arm.png";
    TextureMaterial shipped;
    shipped.textureAssetPath = "materials/wood.png";
    // A shipped main texture must not end the search of a material: its other paths can still name
    // a user pattern.
    shipped.armPath = ref('3');
    SmartObjectFields smart;
    // Layers inside a smart object hang off its source, not off a group's children, so the walk
    // has to follow both. This one lies two levels down, in a smart object within a group.
    smart.source.content = {leaf("inside", {bevelPressing(ref('4'))}, std::nullopt)};
    LayerCommon smartCommon;
    smartCommon.id = "smart";
    const std::vector<LayerPtr> inGroup{leaf("textured", {}, texture),
                                        std::make_shared<SmartObjectLayer>(smartCommon, smart)};
    LayerCommon groupCommon;
    groupCommon.id = "group";
    const std::vector<LayerPtr> layers{
        leaf("plain", {bevelPressing("patterns/linen.png"), ColorOverlayEffect{}}, shipped),
        std::make_shared<GroupLayer>(groupCommon, inGroup), leaf("again", {bevelPressing(ref('1'))}, std::nullopt)};
    std::set<std::string> refs;
    addUserPatternsNamedBy(layers, refs);
    // Reference 1 is named by a material and by a bevel but appears once, and the shipped paths
    // are left out.
    EXPECT_EQ(refs, (std::set<std::string>{ref('1'), ref('2'), ref('3'), ref('4')}));
}

std::vector<std::uint8_t> randomPicture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (auto& byte : rgba) byte = static_cast<std::uint8_t>(random() & 255);
    return rgba;
}

// Points at the four RGBA bytes of a pixel inside the vector, with no bounds check; valid while
// the vector lives and is not resized.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
}

// Straight from the definition, one pixel at a time.
std::vector<std::uint8_t> seamlessByDefinition(const std::vector<std::uint8_t>& rgba, int w, int h) {
    // Eases from 0 to 1 with a flat slope at both ends, so the blend starts and stops without a
    // visible crease.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    // The blend band is a quarter of the side, at least one pixel and at most half. Both sides
    // must be 2 or more, since clamp needs its lower bound not to exceed its upper one.
    const double bx = std::clamp(0.25 * w, 1.0, w / 2.0);
    const double by = std::clamp(0.25 * h, 1.0, h / 2.0);
    std::vector<std::uint8_t> out(rgba.size());
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const double ty = std::clamp(std::min(i, h - 1 - i) / by, 0.0, 1.0);
            const double tx = std::clamp(std::min(j, w - 1 - j) / bx, 0.0, 1.0);
            // 0 on the border, 1 past the band on both axes. With w = 8 the band is 2, so columns
            // 0, 1 and 2 get 0, 0.5 and 1.
            const double weight = smooth(tx) * smooth(ty);
            const std::uint8_t* own = pixel(rgba, w, j, i);
            // The partner lies half the picture away on both axes, wrapping round. With w = 8,
            // column 7 takes column 3 and column 0 takes column 4: neighbours in the source, so
            // repeated tiles join.
            const std::uint8_t* partner = pixel(rgba, w, (j + w / 2) % w, (i + h / 2) % h);
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(i) * w + j) * 4 + c] =
                    static_cast<std::uint8_t>(std::round(own[c] * weight + partner[c] * (1 - weight)));
        }
    return out;
}

TEST(SeamlessTile, BorderPixelsTakeTheirPartnerAndInnerOnesKeepTheirOwn) {
    const auto source = randomPicture(4, 4, 1);
    const auto tile = makeSeamlessRgba(source, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // At 4 x 4 the band is one pixel, so weights are exactly 0 or 1 and each pixel is a
            // plain copy.
            const bool border = x == 0 || y == 0 || x == 3 || y == 3;
            const std::uint8_t* expected = border ? pixel(source, 4, (x + 2) % 4, (y + 2) % 4) : pixel(source, 4, x, y);
            EXPECT_TRUE(std::equal(expected, expected + 4, pixel(tile, 4, x, y))) << x << "," << y;
        }
    // With a height of 2 both rows are border, so the weight is 0 throughout and every pixel comes
    // from its partner in the other row.
    const auto flat = randomPicture(8, 2, 2);
    EXPECT_EQ(makeSeamlessRgba(flat, 8, 2), seamlessByDefinition(flat, 8, 2));
    const auto tileOfFlat = makeSeamlessRgba(flat, 8, 2);
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(
            std::equal(pixel(flat, 8, (x + 4) % 8, 1), pixel(flat, 8, (x + 4) % 8, 1) + 4, pixel(tileOfFlat, 8, x, 0)));
}

TEST(SeamlessTile, MatchesTheDefinitionAtOddSizesAndLargeOnes) {
    // Odd sides have no exact half, 2 x 2 is the smallest size the definition takes, and the last
    // size is large enough to test more than a few short rows.
    for (const auto& [w, h] : {std::pair{37, 23}, std::pair{3, 5}, std::pair{2, 2}, std::pair{513, 300}}) {
        const auto source = randomPicture(w, h, static_cast<unsigned>(w * h));
        EXPECT_EQ(makeSeamlessRgba(source, w, h), seamlessByDefinition(source, w, h)) << w << "x" << h;
    }
}

TEST(SeamlessTile, ASideOfOneComesBackUnchangedAndAWrongLengthIsRefused) {
    const auto line = randomPicture(5, 1, 3);
    EXPECT_EQ(makeSeamlessRgba(line, 5, 1), line);
    EXPECT_EQ(makeSeamlessRgba(line, 1, 5), line);
    // Five pixels are 20 bytes, while 4 x 1 needs 16. An empty picture of 0 x 0 has the right
    // length and is accepted.
    EXPECT_THROW(makeSeamlessRgba(line, 4, 1), std::invalid_argument);
    EXPECT_TRUE(makeSeamlessRgba({}, 0, 0).empty());
}

}  // namespace
}  // namespace vd
