// The fixture project smart_filters.vireldeck: one smart object whose content is a photograph,
// carrying Maximum, Offset, HSB/HSL, High Pass, Clouds, Lens Flare, Find Edges, Emboss, Oil Paint,
// Mosaic, Crystallize, Color Halftone, Gaussian Blur, Motion Blur, Median, Unsharp Mask, Twirl, a
// Displace with its map picture (displace_map.png) and an iris + tilt-shift Blur Gallery as
// smart-filter entries.
// Set VD_WRITE_FILTER_FIXTURE to rewrite it from what this test builds.
#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/maps/filter_map_store.h"
#include "engine/filters/model/blur_pin.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "engine/filters/wire/stored_filter_values.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "services/project/filter_map_store_install.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/project/smart_filter_maps.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vd {
namespace {

// Points at the copy beside the test source. The rewriting branch below writes to this same path,
// so it replaces the file later runs read.
std::string fixturePath() {
    return test::sourcePath(VD_TEST_SOURCE_DIR "/smart_filters.vireldeck").toStdString();
}
std::string displaceMapPath() {
    return test::sourcePath(VD_TEST_SOURCE_DIR "/displace_map.png").toStdString();
}
// The SHA-1 of displace_map.png, the name the archive gives its picture.
const std::string kMapDigest = "afc95f912de9ecb40675bd8278f164ce426ed963";

// The pins as the wire holds them, iris first and tilt second. The order matters, because the
// stored list is later compared element by element.
Json galleryPins() {
    const BlurPin iris = BlurPin::defaultOf(BlurPinKind::iris).withValue("x", 0.35).withValue("blur", 12.0);
    const BlurPin tilt =
        BlurPin::defaultOf(BlurPinKind::tilt).withValue("y", 0.7).withValue("angle", 10.0).withValue("blur", 8.0);
    return Json::array({iris.toWire(), tilt.toWire()});
}

// The entries in paint order: filter id and the values that differ from its defaults.
const std::vector<std::pair<std::string, Json>>& expectedEntries() {
    // Built on the first call and shared from then on. The same table feeds fixtureDocument, which
    // writes the file, and the checks that read it back, so a changed entry needs the fixture to
    // be rewritten before the tests agree again.
    static const std::vector<std::pair<std::string, Json>> entries = {
        {"maximum", Json{{"radius", 3}, {"preserve", "roundness"}}},
        {"offset", Json{{"horizontal", 40}, {"vertical", -25}, {"undefined", "wrap_around"}}},
        {"hsb_hsl", Json{{"input", "rgb"}, {"row_order", "hsl"}}},
        {"high_pass", Json{{"radius", 6}}},
        {"clouds", Json{{"seed", 7}, {"foreground", "#1E3A5F"}, {"background", "#F4E9D8"}}},
        {"lens_flare", Json{{"center", {{"x", 0.3}, {"y", 0.35}}}, {"brightness", 140}, {"color", "#FFF0D0"}}},
        {"find_edges", Json::object()},
        {"emboss", Json{{"angle", -45}, {"height", 5}, {"amount", 150}}},
        {"oil_paint", Json{{"stylization", 4}, {"bristle", 7.5}, {"angle", 30}}},
        {"mosaic", Json{{"cell", 12}}},
        {"crystallize", Json{{"cell", 14}, {"seed", 42}}},
        {"color_halftone", Json{{"max_radius", 6}, {"angle_r", 15}}},
        {"gaussian_blur", Json{{"radius", 4}}},
        {"motion_blur", Json{{"angle", 30}, {"distance", 20}}},
        {"median", Json{{"radius", 3}}},
        {"sharpen", Json{{"amount", 150}, {"radius", 2}}},
        {"twirl", Json{{"angle", 120}}},
        {"displace", Json{{"map", kMapDigest}, {"horizontal_scale", 20}, {"vertical_scale", 20}}},
        {"blur_gallery", Json{{"pins", galleryPins()}, {"noise_amount", 20}}},
    };
    return entries;
}

// The values as stored: the declaration's defaults with the changes, in canonical wire form.
Json storedValues(const std::string& id, const Json& changes) {
    // Starts from the complete defaults, so an entry in the table needs to name only what differs.
    Json wire = valuesToWire(*filterSpecById(id), filterSpecById(id)->defaults());
    // Each change replaces a whole value and is not merged into it: a given center needs both x
    // and y, and pins replaces the default list entirely.
    for (const auto& [key, value] : changes.items()) wire[key] = value;
    // Running the map through the checker brings the expected side into the form the writer
    // produces, so comparisons with stored entries do not trip over notation. The predicate
    // accepts the one digest that the displace entry uses.
    const std::optional<Json> checked =
        checkStoredFilterValues(id, wire, [](std::string_view digest) { return digest == kMapDigest; });
    // A mistake in the table stops the test with the filter's name instead of leaving an entry
    // with no values.
    if (!checked) throw std::runtime_error("the fixture's values for " + id + " do not check");
    return *checked;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends, which matters
    // for archives and pictures.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// ImageMagick's built-in photograph of a rose, enlarged, as a JPEG.
QByteArray rosePhoto() {
    // The folder disappears with this object, so the picture is read into memory before the
    // function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("rose.jpg");
    // execute waits for the program and gives its exit code, or a negative number when it did not
    // start or crashed, so anything but 0 counts as failure. ImageMagick is needed only when the
    // fixture is rewritten; ordinary runs take the photograph from the stored file.
    if (QProcess::execute("convert", {"rose:", "-resize", "400%", "-quality", "90", path}) != 0)
        throw std::runtime_error("ImageMagick could not make the photograph");
    return QByteArray::fromStdString(readFile(path.toStdString()));
}

EditorDocumentState fixtureDocument() {
    const QByteArray jpeg = rosePhoto();
    // Decoded only to learn the size. The layer receives the JPEG bytes themselves, so the file
    // holds the photograph without a second encoding.
    const QImage decoded = QImage::fromData(jpeg);
    ImageLayerFields imageFields;
    imageFields.sourceWidth = decoded.width();
    imageFields.sourceHeight = decoded.height();
    imageFields.fileName = "rose.jpg";
    LayerCommon photoCommon;
    photoCommon.id = "photo";
    photoCommon.name = "Rose";
    photoCommon.bounds = QRectF(0, 0, decoded.width(), decoded.height());
    SmartObjectFields fields;
    fields.source.size = QSizeF(decoded.width(), decoded.height());
    fields.source.content = {std::make_shared<ImageLayer>(photoCommon, jpeg, imageFields)};
    fields.sourceId = "rose-source";
    int index = 0;
    for (const auto& [id, changes] : expectedEntries()) {
        SmartFilterEntry entry;
        entry.kind = SmartFilterKind::filter;
        // The number is raised before it is used, so the ids run from filter-1 in paint order.
        entry.id = "filter-" + std::to_string(++index);
        entry.specId = id;
        entry.values = storedValues(id, changes);
        // The picture is attached under the same digest that the entry's map value names. The two
        // must agree, since the digest is the link between the values and the picture.
        if (id == "displace")
            entry.maps[kMapDigest] =
                std::make_shared<const QByteArray>(QByteArray::fromStdString(readFile(displaceMapPath())));
        fields.smartFilters.push_back(entry);
    }
    LayerCommon smartCommon;
    smartCommon.id = "smart";
    smartCommon.name = "Filtered rose";
    // An offset of 20 here and 40 added to the canvas below leave a border of 20 on each side.
    smartCommon.bounds = QRectF(20, 20, decoded.width(), decoded.height());
    EditorDocumentState document;
    document.name = "Smart filters";
    document.canvasSize = QSizeF(decoded.width() + 40, decoded.height() + 40);
    document.layers = {std::make_shared<SmartObjectLayer>(smartCommon, fields)};
    return document;
}

// The checker, the map hooks and the map store belong to the whole process, not to one test. They
// are therefore put in place before anything is opened and cleared afterwards, so that other tests
// do not inherit them.
class SmartFilterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        setSmartFilterValuesChecker(checkStoredFilterValues);
        installFilterMapStore();
    }
    void TearDown() override {
        setSmartFilterValuesChecker({});
        setSmartFilterMapHooks({});
        FilterMapStore::instance().resetForTesting();
    }

    VireldeckOpen open(std::string bytes) {
        // The opens within a test share one media folder and one service, and the folder is
        // removed together with the fixture.
        return test::settle(decodeVireldeck(std::move(bytes), media.path().toStdString(), service));
    }

    TessarynProjectService service;
    QTemporaryDir media;
};

// Used on the opened fixture and again on its saved copy. A fatal assertion in here ends this
// helper, not the test that called it.
void expectTheEntries(const EditorDocumentState& document) {
    ASSERT_EQ(document.layers.size(), 1u);
    // The cast gives null for a layer of another type, which the next assertion reports before the
    // pointer is used.
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(document.layers.front().get());
    ASSERT_NE(smart, nullptr);
    ASSERT_EQ(smart->fields().source.content.size(), 1u);
    EXPECT_NE(dynamic_cast<const ImageLayer*>(smart->fields().source.content.front().get()), nullptr);
    const auto& entries = smart->fields().smartFilters;
    // The counts must match before the loop, which uses one index for both lists.
    ASSERT_EQ(entries.size(), expectedEntries().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].specId);
        EXPECT_EQ(entries[i].kind, SmartFilterKind::filter);
        EXPECT_EQ(entries[i].specId, expectedEntries()[i].first);
        EXPECT_EQ(entries[i].values, storedValues(expectedEntries()[i].first, expectedEntries()[i].second));
    }
}

// The saved file read by unzip and jq: every entry in order with its filter and stored values.
void expectJqSeesTheEntries(const std::string& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.vireldeck");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // shell finds a complete file.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // The saved file is an archive holding project.tessaryn, itself an archive with manifest.json
    // inside. jq walks the manifest at any depth, keeps the objects that have a specId and prints
    // one array of [specId, values] pairs, so the check does not depend on where entries sit in
    // the manifest.
    shell.start("bash", {"-c",
                         "unzip -q saved.vireldeck project.tessaryn && unzip -p project.tessaryn manifest.json"
                         " | jq -c '[.. | objects | select(has(\"specId\")) | [.specId, .values]]'"});
    ASSERT_TRUE(shell.waitForFinished(60000));
    if (shell.exitCode() != 0) GTEST_SKIP() << "unzip or jq is missing: " << shell.readAllStandardError().toStdString();
    const Json seen = Json::parse(shell.readAllStandardOutput().toStdString());
    // jq visits an array from front to back, so the pairs arrive in stored order and can be
    // compared by index.
    ASSERT_EQ(seen.size(), expectedEntries().size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i][0], expectedEntries()[i].first);
        EXPECT_EQ(seen[i][1], storedValues(expectedEntries()[i].first, expectedEntries()[i].second));
    }
}

// The saved project's archive still carries the displacement map's picture under its digest.
void expectUnzipListsTheMap(const std::string& bytes) {
    QTemporaryDir dir;
    std::ofstream(dir.filePath("saved.vireldeck").toStdString(), std::ios::binary) << bytes;
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // Only the inner archive is unpacked; its content is listed, and the map's entry is then found
    // by name in that listing.
    shell.start("bash", {"-c", "unzip -q saved.vireldeck project.tessaryn && unzip -l project.tessaryn"});
    ASSERT_TRUE(shell.waitForFinished(60000));
    if (shell.exitCode() != 0) GTEST_SKIP() << "unzip is missing: " << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(
        shell.readAllStandardOutput().contains(QByteArray::fromStdString("assets/filtermap_" + kMapDigest + ".png")));
}

TEST_F(SmartFilterFixture, OpensWithEveryEntryAndSavesThemBack) {
    // Rewriting comes before opening, so a run with the variable set goes on to test the file it
    // has just written.
    if (qEnvironmentVariableIsSet("VD_WRITE_FILTER_FIXTURE")) {
        const VireldeckEncoded encoded =
            test::settle(encodeVireldeck(Json::object(), fixtureDocument(), VireldeckMediaRule({}), service));
        std::ofstream(fixturePath(), std::ios::binary) << vireldeckPackageBytes(encoded);
    }
    const VireldeckOpen opened = open(readFile(fixturePath()));
    expectTheEntries(opened.document);
    // Saves the document exactly as it was opened, with the icon data that came along with it.
    const VireldeckEncoded saved =
        test::settle(encodeVireldeck(opened.appIconMeta, opened.document, VireldeckMediaRule({}), service));
    const std::string savedBytes = vireldeckPackageBytes(saved);
    // The saved bytes are opened again by our own reader first, then by outside tools. The second
    // step matters because a writer and reader sharing one mistake would still agree with each
    // other.
    expectTheEntries(open(savedBytes).document);
    expectJqSeesTheEntries(savedBytes);
    expectUnzipListsTheMap(savedBytes);
}

TEST(StoredFilterValues, KeepOnlyDeclaredFiltersWithValuesThatCheck) {
    // Filter ids are matched with their case: gaussian_blur is declared, this spelling is not.
    EXPECT_FALSE(checkStoredFilterValues("Gaussian_Blur", Json::object(), {}));
    EXPECT_FALSE(checkStoredFilterValues("maximum", Json{{"radius", 0.05}}, {}));
    EXPECT_FALSE(checkStoredFilterValues("offset", Json{{"undefined", "smear"}}, {}));
    // The map names only radius, yet the result also carries preserve with its default, so a
    // stored entry does not depend on defaults being filled in later.
    const std::optional<Json> kept = checkStoredFilterValues("maximum", Json{{"radius", 2}}, {});
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["radius"], 2);
    EXPECT_EQ((*kept)["preserve"], "roundness");  // written out in full
}

// Each stored entry run alone on the smart object's photograph through its binding, side by side
// in a sheet written where VD_FIXTURE_SHEET points.
TEST_F(SmartFilterFixture, EachEntryRunsOnThePhotograph) {
    // The loop below looks runs up by filter id, so the programs and the bindings of each group
    // used in the fixture are registered before it.
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    bindOtherFilterRuns();
    bindRenderFilterRuns();
    bindStylizeFilterRuns();
    bindPixelateFilterRuns();
    bindBlurFilterRuns();
    bindNoiseFilterRuns();
    bindSharpenFilterRuns();
    bindDistortFilterRuns();
    bindBlurGalleryRun();
    const VireldeckOpen opened = open(readFile(fixturePath()));
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(opened.document.layers.front().get());
    ASSERT_NE(smart, nullptr);
    const auto* photo = dynamic_cast<const ImageLayer*>(smart->fields().source.content.front().get());
    ASSERT_NE(photo, nullptr);
    FilterInput input;
    // A fixed pixel format gives the runs the same layout whatever format the JPEG decodes to, and
    // later lets results be compared with the input.
    input.image = QImage::fromData(photo->sourceBytes()).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    input.scale = 1;
    // At scale 1, with all three rectangles equal to the picture, source units and image pixels
    // coincide and there is no margin around the content.
    input.sourceRect = QRectF(QPointF(0, 0), input.image.size());
    input.frame = input.sourceRect;
    input.visibleRect = input.sourceRect;
    // The untouched photograph comes first, as the reference in the sheet.
    std::vector<std::pair<QString, QImage>> samples{{"photograph", input.image}};
    for (const SmartFilterEntry& entry : smart->fields().smartFilters) {
        SCOPED_TRACE(entry.specId);
        // The stored JSON goes through the same reader as the codec tests use, so a run receives
        // typed values with the angles already folded.
        const WireResult decoded = valuesFromWire(*filterSpecById(entry.specId), entry.values);
        ASSERT_TRUE(std::holds_alternative<WireOk>(decoded));
        const QImage out = test::settle(
            FilterRunBindings::find(entry.specId)(input, std::get<WireOk>(decoded).values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), input.image.size());
        // Catches a run that hands its input back. The values in the table therefore have to
        // change this photograph visibly.
        EXPECT_NE(out, input.image);
        samples.emplace_back(QString::fromStdString(entry.specId), out);
    }
    // The checks are done by now; without a target the sheet is not built.
    const QString target = qEnvironmentVariable("VD_FIXTURE_SHEET");
    if (target.isEmpty()) return;
    const QSize size = input.image.size();
    // Each sample takes the picture's width plus 8, and the 24 extra rows hold 4 above the picture
    // and the caption below it. For a picture 280 wide, the second sample starts at 1 * 288 + 4 =
    // 292.
    QImage sheet(int(samples.size()) * (size.width() + 8), size.height() + 24, QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = int(i) * (size.width() + 8) + 4;
        painter.drawImage(x, 4, samples[i].second);
        painter.drawText(x, size.height() + 18, samples[i].first);
    }
    // The painter is ended before saving, so that all drawing has reached the sheet.
    painter.end();
    EXPECT_TRUE(sheet.save(target));
}

}  // namespace
}  // namespace vd
