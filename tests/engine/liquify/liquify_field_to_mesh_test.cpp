// The older liquify field turned into today's mesh: where the field moves vertices, by how much,
// and how a field that cannot convert fails.
#include "engine/liquify/liquify_field_to_mesh.h"

#include "core/json/layer_read_error.h"

#include <QtEndian>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <vector>

namespace vd {
namespace {

// Checks the conversion of a coarse grid of (dx, dy) samples, stored as raw float bytes beside a
// JSON description, into a dense mesh of displaced vertices. The sampler is first held against
// values worked out by hand, and then serves as the reference for each vertex of a converted mesh.
// The failure cases start from a valid description or field and spoil one thing at a time, so the
// exception type can be tied to that change.
QByteArray littleEndian(const std::vector<float>& values) {
    // The bytes may start uninitialised because the loop overwrites each of them, four per float.
    // The bit pattern is kept and only the byte order is fixed: 1.0f becomes 00 00 80 3F on any
    // host.
    QByteArray bytes(qsizetype(values.size() * 4), Qt::Uninitialized);
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(std::bit_cast<quint32>(values[i]), reinterpret_cast<uchar*>(bytes.data()) + 4 * i);
    return bytes;
}

// Samples (dx, dy) of cells (0,0), (1,0), (0,1), (1,1): their mean is (6, 1).
const std::vector<float> kField{4, 0, 8, 2, 0, -4, 12, 6};

// Entries in extra replace the defaults of the same name, so a case states just what it changes.
// Without extra the description is valid for the 2 x 2 field above.
Json fieldJson(Json extra = Json::object()) {
    Json json = Json::parse(R"({"assetRef":"liquify/L1.field","gridW":2,"gridH":2,"anchorRect":[0,0,100,100]})");
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

// Two cells over 100 units are 50 wide, with centres at 25 and 75. At (50, 25) the result is
// halfway between (4, 0) and (8, 2), which is (6, 1). Beyond the centres the border sample is not
// extended: x = 25 moves by 4 while x = 24.9 does not move.
TEST(LiquifyFieldToMesh, BilinearSampleMovesOnlyBetweenTheCellCentres) {
    const QRectF anchor(0, 0, 100, 100);
    struct Case {
        double x, y;
        QPointF expected;
    };
    const Case cases[] = {
        {50, 50, {6, 1}},     // the mean of the four samples
        {25, 25, {4, 0}},     // a cell centre takes its own sample
        {75, 75, {12, 6}},
        {75, 25, {8, 2}},
        {50, 25, {6, 1}},     // halfway along the top row
        {24.9, 50, {0, 0}},   // within half a cell of the border
        {50, 75.1, {0, 0}},
        {-10, 50, {0, 0}},    // outside
        {150, 150, {0, 0}},
    };
    for (const Case& c : cases) {
        const QPointF moved = LiquifyFieldToMesh::bilinearSample(kField, 2, 2, anchor, c.x, c.y);
        EXPECT_NEAR(moved.x(), c.expected.x(), 1e-9) << c.x << ", " << c.y;
        EXPECT_NEAR(moved.y(), c.expected.y(), 1e-9) << c.x << ", " << c.y;
    }
    // An anchor with no width or a negative height has no cells to interpolate between, so the
    // answer is a zero displacement.
    EXPECT_EQ(LiquifyFieldToMesh::bilinearSample(kField, 2, 2, QRectF(0, 0, 0, 100), 50, 50), QPointF());
    EXPECT_EQ(LiquifyFieldToMesh::bilinearSample(kField, 2, 2, QRectF(0, 0, 100, -5), 50, 50), QPointF());
}

TEST(LiquifyFieldToMesh, TheMeshKeepsItsGridAndMovesOnlyTheFieldsInterior) {
    // Interpolating a field of ones gives 1 wherever the field applies, so the face delta shows
    // directly which vertices it reached.
    const std::vector<float> face{1, 1, 1, 1, 1, 1, 1, 1};
    const LiquifyMesh mesh =
        LiquifyFieldToMesh::fromFieldJson(fieldJson({{"isEnabled", false}}), littleEndian(face), littleEndian(kField));
    // The mesh takes the fixed identity grid, whatever grid the field came with; here that was 2 x
    // 2.
    EXPECT_EQ(mesh.gridW(), LiquifyMesh::kIdentityGrid);
    EXPECT_EQ(mesh.gridH(), LiquifyMesh::kIdentityGrid);
    EXPECT_EQ(mesh.anchorRect(), QRectF(0, 0, 100, 100));
    EXPECT_FALSE(mesh.isEnabled());
    ASSERT_TRUE(mesh.faceDelta());

    const std::vector<float>& rest = mesh.vertexRest();
    const std::vector<float>& moved = mesh.vertexDisplaced();
    int inside = 0;
    // Vertices are stored as x, y pairs, hence the step of two.
    for (size_t i = 0; i < rest.size(); i += 2) {
        const double x = rest[i], y = rest[i + 1];
        const QPointF expected = LiquifyFieldToMesh::bilinearSample(kField, 2, 2, mesh.anchorRect(), x, y);
        // The displacement was added to a float position and rounded there, so subtracting the
        // rest position gives it back only approximately.
        ASSERT_NEAR(moved[i] - rest[i], expected.x(), 1e-4) << i;
        ASSERT_NEAR(moved[i + 1] - rest[i + 1], expected.y(), 1e-4) << i;
        const bool interior = x >= 25 && x <= 75 && y >= 25 && y <= 75;
        if (!interior) {
            // Outside the cell centres the comparison is exact: these vertices must keep their
            // rest position bit for bit.
            ASSERT_EQ(moved[i], rest[i]) << x << ", " << y;
            ASSERT_EQ(moved[i + 1], rest[i + 1]) << x << ", " << y;
            ASSERT_EQ((*mesh.faceDelta())[i], 0.0f);
        } else {
            ++inside;
            ASSERT_NEAR((*mesh.faceDelta())[i], 1.0, 1e-6);
        }
    }
    // Makes sure the interior branch really ran for a large number of vertices, so the checks
    // above cannot pass on border vertices alone.
    EXPECT_GT(inside, 100 * 100);
    // The four vertices around the centre straddle it evenly: their mean displacement is the mean sample.
    const int c = LiquifyMesh::kIdentityGrid / 2;
    double dx = 0, dy = 0;
    for (const int row : {c - 1, c})
        for (const int column : {c - 1, c}) {
            // Vertices are stored row by row, two floats each. For points placed evenly around the
            // centre, the slopes of a bilinear surface cancel, so the mean of the four equals the
            // value at the centre.
            const size_t i = (size_t(row) * LiquifyMesh::kIdentityGrid + column) * 2;
            dx += (moved[i] - rest[i]) / 4;
            dy += (moved[i + 1] - rest[i + 1]) / 4;
        }
    EXPECT_NEAR(dx, 6, 1e-4);
    EXPECT_NEAR(dy, 1, 1e-4);
}

TEST(LiquifyFieldToMesh, AFieldThatCannotConvertFailsWithItsError) {
    const QByteArray field = littleEndian(kField);
    // A 2 x 2 field needs 4 samples of 8 bytes, 32 in all; this one has 24 and is one sample
    // short.
    EXPECT_THROW(LiquifyFieldToMesh::fromFieldJson(fieldJson(), std::nullopt, field.left(3 * 8)), LayerIndexError);
    // The optional face field is held to the same length as the main one, even when the main one
    // is complete.
    EXPECT_THROW(LiquifyFieldToMesh::fromFieldJson(fieldJson(), field.left(8), field), LayerIndexError);
    struct Case {
        Json extra;
        bool typeError;  // else a range error
    };
    // A value of the wrong JSON kind, a fraction or a null is a type error. A value of the right
    // kind that is out of bounds, such as a grid of 0 or 70000 or a rectangle of three numbers, is
    // a range error.
    const Case cases[] = {
        {{{"gridW", "2"}}, true},           {{{"gridW", 2.5}}, true},           {{{"gridH", nullptr}}, true},
        {{{"anchorRect", "0,0,1,1"}}, true}, {{{"anchorRect", {0, 0, "w", 1}}}, true},
        {{{"isEnabled", "yes"}}, true},     {{{"gridW", 0}}, false},            {{{"gridH", -2}}, false},
        {{{"gridW", 70000}}, false},        {{{"anchorRect", {0, 0, 1}}}, false},
    };
    for (const Case& c : cases) {
        try {
            LiquifyFieldToMesh::fromFieldJson(fieldJson(c.extra), std::nullopt, field);
            // Reached only if the conversion returned instead of throwing.
            ADD_FAILURE() << c.extra.dump() << " converted";
        } catch (const LayerTypeError&) {
            EXPECT_TRUE(c.typeError) << c.extra.dump();
        } catch (const LayerIndexError&) {
            EXPECT_FALSE(c.typeError) << c.extra.dump();
        }
    }
    Json missing = fieldJson();
    // An absent entry counts as one of the wrong type, not as one out of range.
    missing.erase("anchorRect");
    EXPECT_THROW(LiquifyFieldToMesh::fromFieldJson(missing, std::nullopt, field), LayerTypeError);
    // A sample that is not a number would move vertices nowhere.
    std::vector<float> broken = kField;
    // Index 6 is the dx of cell (1,1), so the length stays right and only the content is bad. That
    // is reported as a third kind of error.
    broken[6] = std::nanf("");
    EXPECT_THROW(LiquifyFieldToMesh::fromFieldJson(fieldJson(), std::nullopt, littleEndian(broken)),
                 LayerArgumentError);
    // A larger field than the grid needs reads its first samples.
    EXPECT_NO_THROW(LiquifyFieldToMesh::fromFieldJson(fieldJson(), std::nullopt, field + field));
}

}  // namespace
}  // namespace vd
