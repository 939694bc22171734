#include "services/catalog/design_catalog.h"

#include "framework/logging/log_capture.h"
#include "services/catalog/catalog_file.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace vd {
namespace {

class DesignCatalogLoad : public testing::Test {
  protected:
    void SetUp() override { qputenv("VIRELDECK_ASSETS_DIR", test::assetsDir().toUtf8()); }
    void TearDown() override {
        DesignCatalog::resetForTest();
        qunsetenv("VIRELDECK_ASSETS_DIR");
    }
};

// Reads the shipped files, counting the reads of each; `missing` is unreadable.
struct CountingReader {
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<std::map<QString, int>> reads = std::make_shared<std::map<QString, int>>();
    QString missing;

    QByteArray operator()(const QString& path) const {
        {
            const std::lock_guard guard(*lock);
            ++(*reads)[path];
        }
        if (path == missing) throw std::runtime_error("No such file or directory");
        QFile file(QDir(test::assetsDir()).filePath(path));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("unreadable");
        return file.readAll();
    }
};

TEST_F(DesignCatalogLoad, TwoCallsReadEachFileOnce) {
    const CountingReader reader;
    DesignCatalog::resetForTest(reader);
    EXPECT_FALSE(DesignCatalog::isLoaded());
    Task<void> first = DesignCatalog::ensureLoaded();
    Task<void> second = DesignCatalog::ensureLoaded();
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(DesignCatalog::ensureLoaded());
    EXPECT_TRUE(DesignCatalog::isLoaded());
    EXPECT_EQ(reader.reads->size(), 6u);
    for (const auto& [path, count] : *reader.reads) EXPECT_EQ(count, 1) << path.toStdString();
}

TEST_F(DesignCatalogLoad, AMissingPalettesFileEmptiesOnlyThePalettes) {
    CountingReader reader;
    reader.missing = QString::fromLatin1(kCatalogPalettesAsset);
    DesignCatalog::resetForTest(reader);
    LogCapture log;
    loadDesignCatalogForTest();
    EXPECT_TRUE(DesignCatalog::palettes().empty());
    EXPECT_EQ(DesignCatalog::paletteById("iris-night"), nullptr);
    EXPECT_FALSE(DesignCatalog::fonts().empty());
    EXPECT_FALSE(DesignCatalog::typographyRecipes().empty());
    EXPECT_FALSE(DesignCatalog::textStyles().empty());
    EXPECT_FALSE(DesignCatalog::fontSets().empty());
    EXPECT_FALSE(DesignCatalog::styleCombos().empty());
    EXPECT_TRUE(
        log.contains("Design catalog: assets/catalog/palettes.json could not be read: No such file or directory"));
}

// Every shipped row is usable, and what the application reads is what jq reads.
TEST_F(DesignCatalogLoad, TheShippedCatalogLoadsWithoutDroppingARow) {
    LogCapture log;
    DesignCatalog::resetForTest();
    loadDesignCatalogForTest();
    EXPECT_FALSE(log.contains("malformed row(s)"));
    EXPECT_FALSE(log.contains("text style"));
    const std::map<std::string, size_t> loaded{
        {"fonts.json", DesignCatalog::fonts().size()},
        {"typography_recipes.json", DesignCatalog::typographyRecipes().size()},
        {"palettes.json", DesignCatalog::palettes().size()},
        {"text_styles.json", DesignCatalog::textStyles().size()},
        {"font_sets.json", DesignCatalog::fontSets().size()},
        {"style_combos.json", DesignCatalog::styleCombos().size()},
    };
    for (const auto& [file, count] : loaded) {
        SCOPED_TRACE(file);
        QProcess jq;
        jq.start(QStringLiteral("jq"),
                 {QStringLiteral("-e"), QStringLiteral(".items | length"),
                  test::sourcePath(QStringLiteral(VD_CATALOG_SOURCE_DIR "/") + QString::fromStdString(file))});
        ASSERT_TRUE(jq.waitForFinished(30000));
        ASSERT_EQ(jq.exitCode(), 0) << jq.readAllStandardError().toStdString();
        EXPECT_EQ(jq.readAllStandardOutput().trimmed().toULongLong(), count);
        EXPECT_GE(count, 4u);
    }
    // Only Cal Sans ships with the application.
    for (const FontFamilyMeta& font : DesignCatalog::fonts())
        EXPECT_EQ(font.provider == FontProvider::vendored, font.family == "Cal Sans") << font.id;
    EXPECT_EQ(DesignCatalog::fontById("cal-sans")->family, "Cal Sans");
    EXPECT_EQ(DesignCatalog::bundledSeed().palettes.size(), DesignCatalog::palettes().size());
    // Writing a shipped row and reading it back changes nothing.
    for (const PaletteRecipe& palette : DesignCatalog::palettes())
        EXPECT_EQ(PaletteRecipe::fromJson(palette.toJson()), palette);
    for (const TypographyRecipe& recipe : DesignCatalog::typographyRecipes())
        EXPECT_EQ(TypographyRecipe::fromJson(recipe.toJson()), recipe);
    for (const StyleComboRecipe& combo : DesignCatalog::styleCombos())
        EXPECT_EQ(StyleComboRecipe::fromJson(combo.toJson()), combo);
}

}  // namespace
}  // namespace vd
