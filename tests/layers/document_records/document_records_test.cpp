/*
 * Feeds small JSON literals to the readers of the records stored with a document and compares both
 * the values read and the JSON written back. The readers are lenient: bad entries are dropped or
 * replaced by defaults, and the last test runs them over a list of hostile values to hold them to
 * never throwing. Written JSON is mostly compared as dumped text, so key order, number form and
 * omitted defaults are all part of what is checked. Alpha channels take a longer path: their
 * pixels leave as PNG assets beside the JSON and come back through a callback that looks them up
 * by name. One of those tests starts Python, so it needs an interpreter to run.
 */
#include "framework/logging/log_capture.h"
#include "layers/mask/mask_codec.h"
#include "layers/document_records/alpha_channel.h"
#include "layers/document_records/cmyk_profile_ref.h"
#include "layers/document_records/document_metadata.h"
#include "layers/document_records/export_slice.h"
#include "layers/document_records/guide.h"
#include "layers/document_records/page_lock.h"
#include "layers/document_records/page_transition.h"
#include "layers/document_records/work_path.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Malformed text throws here, so a typo in a literal shows up as an exception and not as a
// reader's result.
Json parse(const char* text) {
    return Json::parse(text);
}

TEST(GuideJson, ReadsOnlyWellFormedGuides) {
    // Only a, d and e survive. The others fail on an empty id, a fractional frame and an axis in
    // the wrong case; a null frame counts as absent.
    const auto guides = guidesFromJson(parse(R"([
        {"id": "a", "axis": "vertical", "position": 12},
        {"id": "", "axis": "vertical", "position": 1},
        {"id": "b", "axis": "vertical", "position": 1, "frame": 1.5},
        {"id": "c", "axis": "Horizontal", "position": 1},
        {"id": "d", "axis": "horizontal", "position": 2.5, "frame": 2},
        {"id": "e", "axis": "horizontal", "position": 3, "frame": null}
    ])"));
    ASSERT_EQ(guides.size(), 3u);
    EXPECT_EQ(guides[0], (Guide{"a", GuideAxis::vertical, 12.0, std::nullopt}));
    EXPECT_EQ(guides[1].frameIndex, 2);
    // Positions are held as doubles, so 12 is written back as 12.0, and a guide without a frame
    // omits the key.
    EXPECT_EQ(guides[1].toJson().dump(), R"({"id":"d","axis":"horizontal","position":2.5,"frame":2})");
    EXPECT_EQ(guides[0].toJson().dump(), R"({"id":"a","axis":"vertical","position":12.0})");
    // A lone object is not taken as a list of one.
    EXPECT_TRUE(guidesFromJson(parse(R"({"id": "a"})")).empty());
}

TEST(ExportSliceJson, DropsRepeatedIdsAndBadRectangles) {
    // The first slice with an id wins. A width of 0 drops the slice, and so does a coordinate
    // given as text, even one that looks like a number.
    const auto slices = exportSlicesFromJson(parse(R"([
        {"id": "s", "name": "First", "x": 1, "y": 2, "w": 3, "h": 4},
        {"id": "s", "name": "Second", "x": 0, "y": 0, "w": 3, "h": 4},
        {"id": "t", "name": "Flat", "x": 0, "y": 0, "w": 0, "h": 4},
        {"id": "u", "name": "Text", "x": "0", "y": 0, "w": 1, "h": 4}
    ])"));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].name, "First");
    EXPECT_EQ(slices[0].rect, QRectF(1, 2, 3, 4));
    EXPECT_EQ(slices[0].toJson().dump(), R"({"id":"s","name":"First","x":1.0,"y":2.0,"w":3.0,"h":4.0})");
}

TEST(WorkPathJson, OneAnchorSubpathsReadAsNoPath) {
    // A path needs at least one subpath with two anchors, since a single point makes no line.
    EXPECT_FALSE(WorkPath::fromJson(parse(R"({"subpaths": [{"anchors": [{"x": 1, "y": 2}], "closed": false}]})")));
    const Json two = parse(R"({"subpaths": [
        {"anchors": [{"x": 1, "y": 2}, {"x": 3, "y": 4}], "closed": false}, 7,
        {"anchors": [{"x": 1, "y": 2}], "closed": false}]})");
    // The stray 7 is skipped. The one-anchor subpath is kept because another subpath has two
    // anchors, so the size is 2 and not 1.
    const auto path = WorkPath::fromJson(two);
    ASSERT_TRUE(path);
    ASSERT_EQ(path->subpaths.size(), 2u);
    // Writing keeps the one-anchor subpath too.
    EXPECT_EQ(path->toJson()["subpaths"].size(), 2u);
}

TEST(PageTransitionJson, ReadsLenientlyAndClamps) {
    // 10000 ms is cut to the ceiling of 2000, an unknown direction becomes left, and a missing
    // colour reads as opaque white.
    const auto slide = PageTransition::fromJson(parse(R"({"kind": "slide", "ms": 10000, "dir": "sideways"})"));
    EXPECT_EQ(slide, (PageTransition{TransitionKind::slide, 2000, TransitionDirection::left, 0xFFFFFFFF}));

    // A missing duration reads as 500 and is still written out, but a dissolve writes neither
    // direction nor colour.
    const auto dissolve = PageTransition::fromJson(parse(R"({"kind": "dissolve"})"));
    EXPECT_EQ(dissolve.kind, TransitionKind::dissolve);
    EXPECT_EQ(dissolve.ms, 500);
    EXPECT_EQ(dissolve.toJson()->dump(), R"({"kind":"dissolve","ms":500})");

    // Kind none discards the duration beside it, so the result equals a default transition. A kind
    // in the wrong case ends the same way.
    EXPECT_EQ(PageTransition::fromJson(parse(R"({"kind": "none", "ms": 900})")), PageTransition{});
    EXPECT_EQ(PageTransition::fromJson(parse(R"({"kind": "Slide"})")), PageTransition{});
    // The limit has to apply before the value becomes an integer, because converting a double as
    // large as 1e300 to int is undefined. The floor is 200, which 10.4 is raised to.
    EXPECT_EQ(PageTransition::fromJson(parse(R"({"kind": "fadeColor", "ms": 1e300})")).ms, 2000);
    EXPECT_EQ(PageTransition::fromJson(parse(R"({"kind": "fadeColor", "ms": 10.4})")).ms, 200);
    // A transition of kind none is written as no JSON at all, so callers must check the result
    // before using it.
    EXPECT_FALSE(PageTransition{}.toJson());
}

TEST(PageTransitionJson, ColourIsWrittenAsRgbaHexAndReadBack) {
    const PageTransition wipe{TransitionKind::colorWipe, 700, TransitionDirection::up, 0xFF102030};
    // Memory holds alpha first and the file holds it last: 0xFF102030 becomes #102030FF.
    const Json json = *wipe.toJson();
    EXPECT_EQ(json.dump(), R"({"kind":"colorWipe","ms":700,"dir":"up","color":"#102030FF"})");
    EXPECT_EQ(PageTransition::fromJson(json), wipe);

    const PageTransition fade{TransitionKind::fadeColor, 700, TransitionDirection::left, 0xFFFFFFFF};
    // White is what a missing colour reads as, so leaving it out loses nothing.
    EXPECT_FALSE(fade.toJson()->contains("color"));
    EXPECT_FALSE(fade.toJson()->contains("dir"));

    // Spaces are trimmed and the leading # is optional. #abc doubles each digit to AABBCC with
    // full alpha, while 80112233 has alpha 33 at the end, which moves to the front as 0x33801122.
    // A wrong length or a non-hex digit falls back to white.
    const struct {
        const char* text;
        uint32_t argb;
    } colours[] = {{" #abc ", 0xFFAABBCC}, {"80112233", 0x33801122}, {"#12345", 0xFFFFFFFF}, {"#GG0000", 0xFFFFFFFF}};
    for (const auto& colour : colours) {
        Json map = {{"kind", "fadeColor"}, {"color", colour.text}};
        EXPECT_EQ(PageTransition::fromJson(map).color, colour.argb) << colour.text;
    }
    // Unlike the JSON, the text form prints the colour with alpha first.
    EXPECT_EQ(wipe.toString(), "PageTransition(TransitionKind.colorWipe, 700ms, TransitionDirection.up, 0xff102030)");
}

TEST(DocumentMetadataJson, NormalisesAndClamps) {
    // Keywords are trimmed before they are compared, so " sun " and "sun" become one, while "Sun"
    // stays apart by its case. The empty string and the number are dropped, 7.6 is clamped to 5,
    // and the text "yes" does not count as true.
    const auto metadata = DocumentMetadata::fromManifestJson(
        parse(R"({"title": "T", "keywords": [" sun ", "sun", "", 3, "Sun"], "rating": 7.6, "stripLocation": "yes"})"),
        QByteArray("exif"));
    EXPECT_EQ(metadata.title, "T");
    EXPECT_EQ(metadata.keywords, (std::vector<std::string>{"sun", "Sun"}));
    EXPECT_EQ(metadata.rating, 5);
    EXPECT_FALSE(metadata.stripLocation);
    EXPECT_EQ(metadata.exifBlob, QByteArray("exif"));
    // The EXIF bytes arrive as a separate argument and are not part of the manifest, nor is a
    // stripLocation of false.
    EXPECT_EQ(metadata.toManifestJson().dump(), R"({"title":"T","keywords":["sun","Sun"],"rating":5})");

    EXPECT_EQ(DocumentMetadata{}.toManifestJson().dump(), "{}");
    EXPECT_EQ(DocumentMetadata::fromManifestJson(parse(R"({"rating": -3})"), std::nullopt).rating, 0);
    // The EXIF block takes part in equality and hash by content.
    auto other = metadata;
    // A fresh array with the same bytes, so equality cannot rest on both sides sharing one buffer.
    other.exifBlob = QByteArray("exif");
    EXPECT_EQ(other, metadata);
    EXPECT_EQ(other.hash(), metadata.hash());
    other.exifBlob.reset();
    EXPECT_NE(other, metadata);
}

TEST(CmykAndColourMode, ReadLeniently) {
    EXPECT_EQ(CmykProfileRef::fromJson(parse(R"({"id": "p", "description": "Coated", "intent": "perceptual"})")),
              (CmykProfileRef{"p", "Coated", CmykIntent::perceptual}));
    // An unknown intent falls back to relative colorimetric and keeps the profile. An empty
    // description alone is accepted too; with an empty id as well, there is no profile.
    EXPECT_EQ(CmykProfileRef::fromJson(parse(R"({"id": "p", "description": "", "intent": "x"})"))->intent,
              CmykIntent::relativeColorimetric);
    EXPECT_FALSE(CmykProfileRef::fromJson(parse(R"({"id": "", "description": ""})")));
    EXPECT_EQ(documentColorModeFromJson("cmyk"), DocumentColorMode::cmyk);
    EXPECT_EQ(documentColorModeFromJson("CMYK"), DocumentColorMode::rgb);
}

TEST(PageLockTokens, OnlyExactTokensLock) {
    // The unlocked state has no token, and on reading, a null or a token in the wrong case gives
    // that state back.
    EXPECT_FALSE(PageLockCodec::token(PageLock::none));
    EXPECT_EQ(PageLockCodec::token(PageLock::all), "all");
    EXPECT_EQ(pageLockFromToken("content"), PageLock::content);
    EXPECT_EQ(pageLockFromToken("all"), PageLock::all);
    EXPECT_EQ(pageLockFromToken("ALL"), PageLock::none);
    EXPECT_EQ(pageLockFromToken(Json()), PageLock::none);
}

TEST(AlphaChannelArchive, RoundTripsThroughGreyPngEntries) {
    // Six distinct values from 0 to 200. The last two, 160 and 200, lie above 127 and would show a
    // mix-up of signed and unsigned bytes.
    QByteArray plane(6, '\0');
    for (int i = 0; i < 6; ++i) plane[i] = static_cast<char>(i * 40);
    glm::dmat4 placement{1.0};
    // Column 3, row 0 lands at index 3 * 4 + 0 = 12 of the flat list, where the JSON is checked
    // below.
    placement[3][0] = 5;  // a translation, stored column by column
    const auto channel =
        std::make_shared<const AlphaChannel>("a1", "Sky", LayerMask(plane, 3, 2, QRectF(0, 0, 3, 2)), placement);
    const auto archive = alphaChannelsToArchive("page-1", {channel});
    ASSERT_EQ(archive.assets.count("channels/page-1/a1.png"), 1u);
    const Json json = archive.json.at(0);
    EXPECT_EQ(json["placement"][12], 5.0);
    EXPECT_EQ(json["asset"], "channels/page-1/a1.png");

    // Python reads the PNG header: 3x2, bit depth 8, colour type 0 (grey).
    const QByteArray png = archive.assets.at("channels/page-1/a1.png");
    // After the 8-byte signature and the 8 bytes of chunk length and type, the header data starts
    // at byte 16: two big-endian 32-bit sizes, then depth and colour type, 10 bytes in all.
    EXPECT_EQ(test::runPython("import sys,struct\nd=sys.stdin.buffer.read()\n"
                              "w,h,b,c=struct.unpack('>IIBB',d[16:26])\nprint(w,h,b,c)",
                              png.toStdString()),
              "3 2 8 0\n");

    // Stands in for the archive: an unknown name gives nullopt, which the reader takes as a
    // missing asset.
    const auto read = alphaChannelsFromJson(Json::array({json}), [&](const std::string& name) {
        return archive.assets.count(name) ? std::optional<QByteArray>(archive.assets.at(name)) : std::nullopt;
    });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->mask().alpha(), plane);
    EXPECT_EQ(read[0]->placement(), placement);
    EXPECT_EQ(read[0]->toString(), "AlphaChannel(a1, Sky, 3x2)");
}

TEST(AlphaChannelArchive, DropsUnreadableChannels) {
    const QByteArray png = MaskCodec::encodePng(LayerMask(QByteArray(4, '\x7f'), 2, 2, QRectF(0, 0, 2, 2)));
    const auto reader = [&](const std::string& name) {
        return name == "there" ? std::optional<QByteArray>(png) : std::nullopt;
    };
    // One capture serves the whole test, so each case has its own id to keep its message apart
    // from the others.
    LogCapture log;
    Json nine = {
        {"id", "n"}, {"name", "N"}, {"asset", "there"}, {"placement", Json::array({1, 0, 0, 0, 1, 0, 0, 0, 1})}};
    // A 3 x 3 matrix of nine numbers is not accepted as a placement, and this drop leaves no log
    // line.
    EXPECT_TRUE(alphaChannelsFromJson(Json::array({nine}), reader).empty());
    EXPECT_FALSE(log.contains("Alpha channel n dropped"));

    // The placement is empty too, yet the log names the missing asset, so the asset is looked up
    // before the placement is judged. The bare 4 beside it is passed over.
    Json missing = {{"id", "m"}, {"name", "M"}, {"asset", "gone"}, {"placement", Json::array()}};
    EXPECT_TRUE(alphaChannelsFromJson(Json::array({missing, 4}), reader).empty());
    EXPECT_TRUE(log.contains("Alpha channel m dropped - missing gone"));

    Json badName = nine;
    badName["id"] = "b";
    badName["name"] = 3;
    // Sixteen numbers with ones at 0, 5, 10 and 15 form the identity matrix. With a valid asset
    // and placement, the numeric name is the only thing left to refuse.
    badName["placement"] = Json::array();
    for (int i = 0; i < 16; ++i) badName["placement"].push_back(i == 0 || i == 5 || i == 10 || i == 15 ? 1 : 0);
    EXPECT_TRUE(alphaChannelsFromJson(Json::array({badName}), reader).empty());
    EXPECT_TRUE(log.contains("Alpha channel b dropped - "));
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// Manifest members come from files on disk: every reader must shrug off any JSON value.
TEST(DocumentRecordReaders, NeverThrowOnHostileValues) {
    const char* values[] = {
        "null",
        "true",
        "-1",
        "1e308",
        "\"x\"",
        "[]",
        "{}",
        "[null, 1, \"a\", [], {}]",
        R"({"id": 1, "axis": [], "position": "1", "frame": {}})",
        R"({"id": "a", "name": 2, "x": 1e308, "y": -1e308, "w": 1e308, "h": 1e308})",
        R"({"kind": "slide", "ms": -1e308, "dir": 4, "color": "#"})",
        R"({"kind": "colorWipe", "ms": 1e20, "color": "zzzzzzzz"})",
        R"({"subpaths": [{"anchors": "no"}, {"anchors": [{"x": "1"}]}, null]})",
        R"({"title": 1, "keywords": {"a": 1}, "rating": -1e308, "stripLocation": 1})",
        R"({"rating": 1e308})",
        R"([{"id": "c", "name": "n", "asset": 5, "placement": [1]}, {"asset": "a", "placement": "x"}])",
    };
    // Finds something for any name, but never an image, so a lookup cannot fail and any decoding
    // meets junk bytes.
    const auto noAssets = [](const std::string&) { return std::optional<QByteArray>(QByteArray("not a png")); };
    for (const char* text : values) {
        const Json value = Json::parse(text);
        // The results are thrown away, since only an exception counts here; the text after the
        // macro tells which value caused it.
        EXPECT_NO_THROW({
            guidesFromJson(value);
            Guide::fromJson(value);
            exportSlicesFromJson(value);
            WorkPath::fromJson(value);
            PageTransition::fromJson(value);
            DocumentMetadata::fromManifestJson(value, std::nullopt);
            CmykProfileRef::fromJson(value);
            documentColorModeFromJson(value);
            pageLockFromToken(value);
            alphaChannelsFromJson(value, noAssets);
        }) << text;
    }
    // Not throwing is not enough for a huge rating: it must also clamp to 5.
    EXPECT_EQ(DocumentMetadata::fromManifestJson(Json::parse(R"({"rating": 1e308})"), std::nullopt).rating, 5);
}

}  // namespace
}  // namespace vd
