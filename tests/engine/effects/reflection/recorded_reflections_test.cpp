// Reflections recorded with a layer's effects and played back on the render executor: the ripple
// program is made ready while the layer records, the reflection is painted where the picture
// plays, and the played picture is the direct paint's, byte for byte.
#include "engine/effects/reflection/reflection_painter.h"

#include "engine/effects/effect_support.h"
#include "engine/effects/recorded_passes_fixture.h"
#include "framework/canvas/picture.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Leaves room below the square, whose bottom edge lies at y 72, for its reflection.
constexpr QSize kWaterCanvas(144, 160);

// Counts reflection paints by the thread they run on, so the test can tell a paint made while
// recording from one made during playback.
class RecordedReflections : public test::RecordedPassesTest {
  protected:
    void SetUp() override {
        RecordedPassesTest::SetUp();
        // Starts from the seams the base SetUp saved, so that call has to come first. Replacing
        // one member keeps the others as they were, and the base TearDown puts the whole set back
        // before the captured this goes away.
        EffectSeams seams = _saved;
        // The preparation itself runs at once, on the recording thread; just the paint it returns
        // is wrapped and counted.
        seams.prepareReflection = [this](const ReflectionEffect& effect) {
            return watched(ReflectionPaint(prepareReflectionEffect(effect)));
        };
        EffectSeams::install(std::move(seams));
    }
};

TEST_F(RecordedReflections, PaintWhereThePicturePlaysAsTheyPaintDirectly) {
    const struct {
        const char* name;
        ReflectionEffect reflection;
    } cases[] = {
        {"mirror", ReflectionEffect{.opacity = 0.8, .gap = 2}},
        {"water", ReflectionEffect{.style = ReflectionStyle::water, .ripple = 5, .wavelength = 16}},
        {"ripple", ReflectionEffect{.length = 1,
                                    .style = ReflectionStyle::ripple,
                                    .ripple = 4,
                                    .wavelength = 12,
                                    .tint = 0xFF2060FFu,
                                    .perspective = 0.4}},
        {"tilted", ReflectionEffect{.style = ReflectionStyle::ripple, .waterline = 0.7, .waterlineAngle = 15}},
    };
    // The drop shadow goes in front of whatever is passed, so square({}) is the same layer with
    // its shadow and without a reflection. That makes the last comparison of the loop depend on
    // the reflection alone.
    const auto square = [](std::vector<LayerEffect> effects) {
        effects.insert(effects.begin(), LayerEffect(DropShadowEffect{}));
        return test::squareWith(std::move(effects), QRectF(40, 16, 64, 56), 0xFF3070E0u, "mirrored");
    };
    for (const auto& [name, reflection] : cases) {
        // The previous case's playback and direct paint leave entries behind, and the check for
        // zero entries after recording needs an empty cache.
        LayerEffectCache::instance().clear();
        const LayerPtr layer = square({reflection});
        PictureRecorder recorder;
        Canvas canvas(recorder);
        const LayerRenderContext context;
        // Set back for each case, because the direct paint below runs on this same thread and may
        // have raised the count.
        _paintedWhileRecording = 0;
        renderWithEffects(canvas, EffectRenderRequest{.layer = *layer, .context = context});
        const Picture picture = recorder.endRecording();
        EXPECT_EQ(_paintedWhileRecording, 0) << name << ": recording paints no reflection";
        EXPECT_EQ(LayerEffectCache::instance().entryCount(), 0u) << name << ": recording paints no pass";
        const QImage played = QCoro::waitFor(picture.toImageAsync(kWaterCanvas.width(), kWaterCanvas.height()));
        EXPECT_GT(LayerEffectCache::instance().entryCount(), 0u) << name << ": the playback kept its passes";
        // Comes after the entry count is checked: a direct paint before it could fill the cache
        // too, and the count would no longer show that playback did.
        const QImage direct = test::renderLayer(*layer, kWaterCanvas);
        test::keepForLook(played, QString("recorded_reflection_%1").arg(name));
        EXPECT_EQ(played, direct) << name << ": the playback paints what a direct paint does";
        EXPECT_NE(direct, test::renderLayer(*square({}), kWaterCanvas)) << name << ": the reflection painted";
    }
}

}  // namespace
}  // namespace vd
