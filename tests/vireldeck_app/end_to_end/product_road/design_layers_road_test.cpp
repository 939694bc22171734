// Designs whose smart objects shape what the icon shows, opened in the real program: text wraps
// around a smart object's outline, cut where its mask hides it; a deformed smart object keeps the
// detail of its content; and every page the program shows gets its before-image for comparisons.
#include "layers/smart_object/smart_object_layer.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "layers/text/text_layer.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "vireldeck_app/end_to_end/product_road/design_road_support.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QDeadlineTimer>
#include <QPainter>

#include <QTest>
#include <algorithm>

namespace vd::test {
namespace {

constexpr int kCompareCapMs = 120000;

// A smart object holding one picture of `size` pixels, placed over bounds.
SmartObjectFields smartObjectOf(const QImage& picture, const QSizeF& size) {
    SmartObjectFields fields;
    fields.source.size = size;
    fields.source.content = {pictureLayer("content", picture, QRectF(QPointF(0, 0), size))};
    fields.sourceId = "content-source";
    return fields;
}

LayerPtr smartObjectLayer(const std::string& id, const QRectF& bounds, SmartObjectFields fields) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = bounds;
    return std::make_shared<SmartObjectLayer>(common, std::move(fields));
}

// Words over the whole icon, flowing around a tall disc held in a smart object on the left;
// `masked` hides the disc's lower half.
EditorDocumentState wrappedDesign(TextWrapMode mode, bool masked) {
    QImage paper(16, 16, QImage::Format_ARGB32);
    paper.fill(Qt::white);
    QImage disc(400, 800, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(30, 90, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0, 0, 400, 800));
    }
    SmartObjectFields fields = smartObjectOf(disc, QSizeF(400, 800));
    TextWrap wrap;
    wrap.mode = mode;
    wrap.offset = 16;
    fields.textWrap = wrap;
    if (masked) {
        QByteArray alpha(400 * 800, '\0');
        std::fill_n(alpha.data(), 400 * 400, char(255));
        fields.mask = LayerMask(alpha, 400, 800, QRectF(0, 0, 400, 800));
    }
    TextLayerFields words;
    words.content = QStringLiteral("flow ").repeated(260).trimmed();
    words.fontSize = 44;
    words.fontWeight = QFont::Bold;
    words.hasFixedWidth = true;
    LayerCommon text;
    text.id = "words";
    text.name = "Words";
    text.bounds = QRectF(0, 0, 1024, 1024);
    EditorDocumentState design;
    design.name = "Wrapped";
    design.canvasSize = QSizeF(1024, 1024);
    design.layers = {pictureLayer("paper", paper, QRectF(0, 0, 1024, 1024)),
                     smartObjectLayer("disc", QRectF(60, 112, 400, 800), std::move(fields)),
                     std::make_shared<TextLayer>(text, words)};
    return design;
}

// Black and white stripes 3 pixels wide on a 1024-pixel picture, held by a smart object that fills
// a design of 256 units: the icon's 1024 pixels show its content one to one. `meshed` lays an
// identity surface mesh over it, which paints it through the deformation raster.
EditorDocumentState stripedDesign(bool meshed) {
    QImage stripes(1024, 1024, QImage::Format_ARGB32);
    for (int x = 0; x < 1024; ++x)
        for (int y = 0; y < 1024; ++y) stripes.setPixel(x, y, (x / 3) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    SmartObjectFields fields = smartObjectOf(stripes, QSizeF(1024, 1024));
    if (meshed)
        fields.surfaceMesh =
            std::make_shared<const SurfaceMeshGrid>(1, 1, std::vector<float>{0, 0, 256, 0, 0, 256, 256, 256});
    EditorDocumentState design;
    design.name = "Striped";
    design.canvasSize = QSizeF(256, 256);
    design.layers = {smartObjectLayer("stripes", QRectF(0, 0, 256, 256), std::move(fields))};
    return design;
}

class DesignLayersRoad : public DesignRoad {
  protected:
    // One close-up still of each design, opened in turn.
    std::vector<QImage> closeUps(std::vector<std::pair<QString, EditorDocumentState>> designs) {
        std::vector<QImage> frames;
        for (auto& [name, design] : designs) {
            const QJsonObject starter = openDesign(name, std::move(design));
            if (starter.isEmpty()) return {};
            const std::vector<QImage> still = closeUpStills(starter, {0});
            if (still.size() != 1) return {};
            frames.push_back(still.front());
        }
        return frames;
    }
};

TEST_F(DesignLayersRoad, TextWrapsAroundASmartObjectsOutlineWhereItsMaskShowsIt) {
    const std::vector<QImage> frames =
        closeUps({{QStringLiteral("box"), wrappedDesign(TextWrapMode::boundingBox, false)},
                  {QStringLiteral("contour"), wrappedDesign(TextWrapMode::contour, false)},
                  {QStringLiteral("masked"), wrappedDesign(TextWrapMode::contour, true)}});
    ASSERT_EQ(frames.size(), 3u);
    keepForLook(frames[0], QStringLiteral("wrap_box"));
    keepForLook(frames[1], QStringLiteral("wrap_contour"));
    keepForLook(frames[2], QStringLiteral("wrap_contour_masked"));
    const int64_t frame = int64_t(frames[0].width()) * frames[0].height();
    // Lines next to the disc's rounded top and bottom reach in closer than its box allows.
    EXPECT_GT(pixelsApart(frames[0], frames[1], 48), frame / 500) << "the contour wrapped as the box";
    // Where the mask hides the disc, lines run across the whole icon.
    EXPECT_GT(pixelsApart(frames[1], frames[2], 48), frame / 50) << "the mask did not reach the outline";
}

TEST_F(DesignLayersRoad, ADeformedSmartObjectKeepsTheDetailOfItsContent) {
    const std::vector<QImage> frames =
        closeUps({{QStringLiteral("flat"), stripedDesign(false)}, {QStringLiteral("meshed"), stripedDesign(true)}});
    ASSERT_EQ(frames.size(), 2u);
    keepForLook(frames[0], QStringLiteral("stripes_flat"));
    keepForLook(frames[1], QStringLiteral("stripes_meshed"));
    const QRect centre = centreOf(frames[0], frames[0].height() / 4);
    const double flat = greySpread(frames[0], centre), meshed = greySpread(frames[1], centre);
    EXPECT_GT(flat, 40) << "the stripes do not show even undeformed";
    EXPECT_GT(meshed, flat * 0.9) << "the deformed stripes came out soft: " << meshed << " against " << flat;
}

TEST_F(DesignLayersRoad, EveryPageShownGetsItsBeforeImage) {
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    EditorDocumentState design;
    design.canvasSize = QSizeF(512, 256);
    design.layers = {pictureLayer("red", red, QRectF(0, 0, 512, 256))};
    // The program logs each before-image it keeps with its size: the page's canvas at scale 1.
    const QByteArray captured("captured at 512x256");
    EXPECT_FALSE(openDesign(QStringLiteral("first"), design).isEmpty());
    ASSERT_TRUE(program.waitForLog(captured, kCompareCapMs)) << program.log().right(4000).toStdString();
    EXPECT_FALSE(openDesign(QStringLiteral("second"), design).isEmpty());
    const QDeadlineTimer cap(kCompareCapMs);
    while (program.log().count(captured) < 2 && !cap.hasExpired()) QTest::qWait(100);
    EXPECT_EQ(program.log().count(captured), 2) << "each page shown gets one before-image";
}

}  // namespace
}  // namespace vd::test
