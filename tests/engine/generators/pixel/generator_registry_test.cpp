// The registry of pixel generators, the worker entry and the bake seam as the raster cache and
// the render filters reach them.
#include "engine/generators/registry/generator_registry.h"
#include "engine/generators/registry/generator_installs.h"
#include "engine/generators/registry/generator_isolate.h"
#include "layers/generator/generator_bake_cancel.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_catalog.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <new>

namespace vd {
namespace {

using test::settle;

// Exercises the generator registry from token lookup through direct runs to the asynchronous bake.
// installGenerators runs before each fixture test, so it has to bear being called repeatedly in
// one process. Direct runs pass a GenContext to runGenerator, while bake tests parse a JSON recipe
// and settle the returned task, where a failure inside the bake comes out as an exception. The
// memory test works in a child process, because it lowers a limit that holds for the whole
// process.
class GeneratorRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { installGenerators(); }
};

TEST_F(GeneratorRegistryTest, TokensMatchExactlyAndLabelsEndInAnEllipsis) {
    EXPECT_EQ(GeneratorRegistry::kindForToken("meshGradient"), GeneratorKind::meshGradient);
    // Matching is on the whole token and minds case: "MeshGradient" differs from the accepted
    // token only in its first letter.
    for (const char* token : {"MeshGradient", "qr", "", "chart", "cornerBlob"})
        EXPECT_FALSE(GeneratorRegistry::kindForToken(token).has_value()) << token;
    // The table stands in enum order, so a kind's number is also its index. A kind added at one
    // position in the enum and at another in the table fails here.
    for (size_t i = 0; i < kGeneratorKindCount; ++i) {
        const GeneratorMeta& meta = GeneratorRegistry::all()[i];
        EXPECT_EQ(static_cast<size_t>(meta.kind), i);
        EXPECT_EQ(generatorKindName(meta.kind), meta.schema()->token());
        // The label has to end in the single character U+2026; three full stops look much the same
        // but do not count.
        EXPECT_TRUE(meta.menuLabel.ends_with("\u2026")) << meta.menuLabel;
        EXPECT_FALSE(meta.menuLabel.ends_with("...")) << meta.menuLabel;
        // The catalog has to answer with the schema the registry entry holds, compared as a
        // pointer and not field by field.
        EXPECT_EQ(GeneratorCatalog::pixelGenerator(meta.schema()->token()), meta.schema());
    }
    EXPECT_EQ(GeneratorRegistry::meta(GeneratorKind::paletteBlocks).title, "Color Blocks");
    EXPECT_EQ(GeneratorRegistry::meta(GeneratorKind::lensFlare).blendMode, BlendMode::plus);
}

TEST_F(GeneratorRegistryTest, AnUnknownParameterSetNamesItsType) {
    // Made on the spot with no fields, this schema still yields valid defaults, so the run can
    // only fail on finding a generator for them.
    const ParamsSchemaPtr stranger = ParamsSchema::make("qr", {});
    try {
        runGenerator(GenContext{4, 4, 0, stranger->defaults()});
        // Reached only when nothing was thrown.
        FAIL() << "ran a generator for an unknown type";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No generator registered for qr");
    }
}

TEST_F(GeneratorRegistryTest, EveryKindDrawsOnePixelAndAnEmptyRaster) {
    for (const GeneratorMeta& meta : GeneratorRegistry::all()) {
        // One RGBA pixel is 1 x 1 x 4 = 4 bytes. With a width of 0 the result is an empty buffer
        // and no exception, although the height is 5.
        EXPECT_EQ(runGenerator(GenContext{1, 1, 3, meta.defaults()}).size(), 4) << meta.schema()->token();
        EXPECT_TRUE(runGenerator(GenContext{0, 5, 3, meta.defaults()}).isEmpty()) << meta.schema()->token();
    }
}

TEST_F(GeneratorRegistryTest, AnEnumerationIndexOutOfRangeFailsTheBake) {
    // Reading a recipe keeps a bad index, so it is the bake that must refuse it. The gradient's
    // last type is 2 (angular), which makes 3 the first index past the end; -1 tries the lower
    // side, and 1e300 a number that no integer type holds.
    for (const char* recipe : {R"({"family":"pixel","token":"gradient","params":{"type":3}})",
                               R"({"family":"pixel","token":"particles","params":{"style":-1}})",
                               R"({"family":"pixel","token":"paletteBlocks","params":{"layout":5}})",
                               R"({"family":"pixel","token":"pattern","params":{"kind":7}})",
                               R"({"family":"pixel","token":"pixelDissolve","params":{"shape":1e300}})"}) {
        EXPECT_THROW(settle(GeneratorBakers::bake(GeneratorRecipe::fromJson(Json::parse(recipe)), {8, 8})),
                     std::out_of_range)
            << recipe;
    }
}

TEST_F(GeneratorRegistryTest, TheBakeSeamClampsTheSizeAndRefusesWhatItCannotDraw) {
    const GeneratorRecipe gradient = GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"gradient"})"));
    // Each side is clamped on its own: 0 and -5 both rise to 1, and further down 20000 falls to
    // 16384 while the 2 beside it stays.
    const QImage image = settle(GeneratorBakers::bake(gradient, {0, -5}));
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    const QImage wide = settle(GeneratorBakers::bake(gradient, {20000, 2}));
    EXPECT_EQ(wide.size(), QSize(16384, 2));
    // An unknown token or family parses without complaint, outside the EXPECT_THROW; the refusal
    // comes with the bake.
    const GeneratorRecipe unknown = GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"plasma"})"));
    EXPECT_THROW(settle(GeneratorBakers::bake(unknown, {4, 4})), std::invalid_argument);
    const GeneratorRecipe foreign = GeneratorRecipe::fromJson(Json::parse(R"({"family":"hologram","token":"x"})"));
    EXPECT_THROW(settle(GeneratorBakers::bake(foreign, {4, 4})), std::invalid_argument);
}

TEST_F(GeneratorRegistryTest, ABakeWhoseFlagIsRaisedStopsAndSaysSo) {
    const GeneratorRecipe mesh = GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"meshGradient"})"));
    const auto flag = std::make_shared<std::atomic<bool>>(false);
    const auto bakeWith = [&] {
        // The scope ends when the lambda returns, before settle waits for the task, so the bake
        // has to pick up the flag during the call itself. Looked up any later, the slot would no
        // longer hold it.
        const AsyncScope<GeneratorBakeFlag> scope(generatorBakeCancelSlot(), flag);
        return GeneratorBakers::bake(mesh, {64, 64});
    };
    EXPECT_EQ(settle(bakeWith()).size(), QSize(64, 64));
    // The same flag and recipe are used again, so the raised flag is the one difference between
    // the bake that finishes and the one that throws.
    flag->store(true);
    EXPECT_THROW(settle(bakeWith()), GeneratorBakeCancelled);
}

// Exits with 3 when the generator throws std::bad_alloc under a 512 MiB address-space cap.
void bakeCloudsUnderAMemoryCap() {
    const rlimit limit{512ull << 20, 512ull << 20};
    // The limit covers the whole process, and lowering the hard value too means an ordinary
    // process cannot raise it again. This function must therefore run only in a child that is
    // about to exit.
    setrlimit(RLIMIT_AS, &limit);
    try {
        // 16384 x 16384 pixels at 4 bytes each come to 1 GiB, twice the cap, so the buffer cannot
        // be allocated.
        runGenerator(GenContext{16384, 16384, 0, GeneratorRegistry::meta(GeneratorKind::clouds).defaults()});
    } catch (const std::bad_alloc&) {
        std::exit(3);
    }
    // A run that finishes exits with 0, which the parent tells apart from the 3 it expects.
    std::exit(0);
}

// The generator's own buffer: a raster the memory cannot hold fails the job with
// std::bad_alloc, which the raster cache logs, and the process carries on.
TEST(GeneratorMemory, AFailedAllocationFailsTheJobNotTheProcess) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators abort on a refused mapping instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizers' allocators abort on a refused mapping instead of throwing";
#endif
#endif
    // A fresh process for the child: a fork would not carry the worker pool's threads along.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(bakeCloudsUnderAMemoryCap(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace vd
