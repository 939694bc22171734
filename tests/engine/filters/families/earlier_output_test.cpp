// Filters made faster draw the picture they drew before: each run on one photograph stays within
// one level of the output its earlier program drew, stored beside this suite.
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "support/settle_task.h"
#include "support/test_paths.h"
#include "every_family.h"

#include <QDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vd {
namespace {

struct EarlierRun {
    const char* name;  // the reference's file name, without ".png"
    const char* spec;
    Json values;
    // Values that may stray further than one level, per thousand: a run that tests a colour
    // against a threshold or ends a stroke at a rounded step flips a few pixels' choices when its
    // arithmetic is reordered. 0 for every kernel without such a decision.
    int straysPerThousand = 0;
};

std::ostream& operator<<(std::ostream& out, const EarlierRun& run) {
    return out << run.name << " " << run.values.dump();
}

const EarlierRun kRuns[] = {
    {"sharpen", "sharpen_basic", Json::object()},
    {"sharpen_more", "sharpen_more", Json::object()},
    {"sharpen_edges", "sharpen_edges", Json::object()},
    {"blur", "blur", Json::object()},
    {"blur_more", "blur_more", Json::object()},
    {"motion_blur", "motion_blur", Json::object()},
    {"motion_blur_long", "motion_blur", {{"angle", 30}, {"distance", 60}}},
    {"maximum", "maximum", Json::object()},
    {"maximum_round", "maximum", {{"radius", 6}, {"preserve", "roundness"}}},
    {"minimum_square", "minimum", {{"radius", 5.5}, {"preserve", "squareness"}}},
    {"median", "median", Json::object()},
    {"median_wide", "median", {{"radius", 10}}},
    {"twirl", "twirl", Json::object()},
    {"pinch", "pinch", Json::object()},
    {"spherize", "spherize", Json::object()},
    {"zigzag", "zigzag", Json::object()},
    {"polar_coordinates", "polar_coordinates", Json::object()},
    {"radial_blur", "radial_blur", Json::object()},
    {"radial_blur_zoom", "radial_blur", {{"method", "zoom"}, {"quality", "best"}, {"amount", 40}}},
    {"smart_blur", "smart_blur", Json::object(), 1},
    {"smart_sharpen_lens", "smart_sharpen", {{"remove", "lens"}}, 1},
    {"oil_paint", "oil_paint", Json::object(), 1},
    {"reduce_noise", "reduce_noise", Json::object()},
    {"pointillize", "pointillize", Json::object()},
    {"color_halftone", "color_halftone", Json::object()},
    {"clouds", "clouds", Json::object()},
    {"difference_clouds", "difference_clouds", Json::object()},
};

QString referencePath(const QString& name) {
    return test::sourcePath(VD_TEST_SOURCE_DIR "/earlier_output/" + name + ".png");
}

FilterValues earlierValues(const FilterSpec& spec, const Json& wire) {
    const WireResult read = valuesFromWire(spec, wire);
    if (const auto* problem = std::get_if<WireError>(&read)) throw std::invalid_argument(problem->message);
    return std::get<WireOk>(read).values;
}

FilterInput photoInput(const QImage& image) {
    FilterInput input;
    input.image = image;
    input.scale = 1;
    input.sourceRect = QRectF(0, 0, image.width(), image.height());
    input.frame = input.sourceRect;
    input.visibleRect = input.frame;
    input.contentOrigin = input.frame.topLeft();
    return input;
}

class EarlierOutputTest : public ::testing::TestWithParam<EarlierRun> {
  protected:
    static void SetUpTestSuite() { test::bindEveryFamily(); }
};

TEST_P(EarlierOutputTest, DrawsWithinOneLevelOfItsEarlierOutput) {
    const QImage photo = QImage(referencePath("photo")).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_FALSE(photo.isNull());
    const FilterSpec& spec = *filterSpecById(GetParam().spec);
    const QImage drawn = test::settle(spec.run(photoInput(photo), earlierValues(spec, GetParam().values),
                                               FilterRunContext::never()))
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QString name = QString::fromUtf8(GetParam().name);
    const QImage earlier = QImage(referencePath(name)).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const bool same = [&] {
        if (earlier.size() != drawn.size()) return false;
        int apart = 0, strays = 0, worst = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const uchar* a = drawn.constScanLine(y);
            const uchar* b = earlier.constScanLine(y);
            for (int i = 0; i < drawn.width() * 4; ++i) {
                const int d = std::abs(int(a[i]) - int(b[i]));
                worst = std::max(worst, d);
                apart += d > 0;
                strays += d > 1;
            }
        }
        const int allowed = int(std::int64_t(drawn.width()) * drawn.height() * 4 * GetParam().straysPerThousand / 1000);
        EXPECT_LE(strays, allowed) << apart << " values differ, by up to " << worst << " levels";
        return strays <= allowed;
    }();
    if (!same) drawn.save(QDir(test::outputDir("earlier_output")).filePath(name + ".png"));
    EXPECT_TRUE(same) << "drawn: " << test::outputDir("earlier_output").toStdString() << "/" << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Filters, EarlierOutputTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<EarlierRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vd
