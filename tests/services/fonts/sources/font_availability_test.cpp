#include "services/fonts/sources/font_availability.h"

#include "font_test_files.h"
#include "services/catalog/design_catalog.h"
#include "services/fonts/sources/installed_font_registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

FontFamilyMeta catalogRow(const std::string& family, FontProvider provider) {
    FontFamilyMeta row;
    row.id = family;
    row.family = family;
    row.label = family;
    row.provider = provider;
    row.faces = {FontFaceMeta{}};
    return row;
}

class Availability : public ::testing::Test {
  protected:
    void SetUp() override {
        InstalledFontRegistry::instance().resetForTesting();
        DesignCatalog::resetForTest();
    }
    void TearDown() override {
        InstalledFontRegistry::instance().resetForTesting();
        DesignCatalog::resetForTest();
    }

    // An index of these families, each with one face file (real bytes, so the toolkit takes it).
    void install(const std::vector<std::string>& families) {
        const fs::path files = data() / "fonts" / "files";
        fs::create_directories(files);
        std::string index = "[";
        for (const std::string& family : families) {
            std::ofstream(files / (family + ".ttf"), std::ios::binary) << test::fileBytes(test::kDejaVuSans);
            index += std::string(index.size() > 1 ? "," : "") + R"({"id":")" + family + R"(","family":")" + family +
                     R"(","faces":[{"key":"400","fileName":")" + family + R"(.ttf"}]})";
        }
        std::ofstream(data() / "fonts" / "installed.json") << index + "]";
    }
    fs::path data() const { return fs::path(folder.path().toStdString()); }

    QTemporaryDir folder;
};

TEST_F(Availability, TheFirstSourceThatHoldsTheFamilyAnswers) {
    install({"Shipped Sans", "Own Serif"});
    InstalledFontRegistry::instance().ensureLoaded(data());
    const std::set<std::string> host{"dejavu sans", "own serif"};
    EXPECT_EQ(fontAvailabilityOf("Listed Display", host), FontAvailability::unavailable) << "catalog not loaded";
    Json rows = Json::array();
    for (const FontFamilyMeta& row :
         {catalogRow("Shipped Sans", FontProvider::vendored), catalogRow("Listed Display", FontProvider::google),
          catalogRow("Own Serif", FontProvider::google)})
        rows.push_back(row.toJson());
    const QByteArray fonts =
        QByteArray::fromStdString(Json{{"kind", "fonts"}, {"schemaVersion", 1}, {"items", rows}}.dump());
    DesignCatalog::resetForTest(
        [fonts](const QString& path) { return path == kCatalogFontsAsset ? fonts : QByteArray("{}"); });
    loadDesignCatalogForTest();
    const struct {
        std::string family;
        FontAvailability expected;
    } cases[] = {
        {"", FontAvailability::unavailable},
        {"Shipped Sans", FontAvailability::bundled},  // also installed: shipping wins
        {"own serif", FontAvailability::installed},   // installed ignores letter case, before the host
        {"DEJAVU SANS", FontAvailability::system},
        {"Listed Display", FontAvailability::downloadable},
        {"listed display", FontAvailability::unavailable},  // the catalog matches the name exactly
        {"Nowhere Mono", FontAvailability::unavailable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fontAvailabilityText(fontAvailabilityOf(c.family, host)), fontAvailabilityText(c.expected))
            << "\"" << c.family << "\"";
    EXPECT_EQ(fontAvailabilityText(FontAvailability::downloadable), "FontAvailability.downloadable");
}

TEST_F(Availability, RegisteringInstalledFamiliesTellsTheListenersOnce) {
    InstalledFontRegistry& registry = InstalledFontRegistry::instance();
    int heard = 0;
    const Subscription listening = registry.addListener([&] { ++heard; });
    registry.loadAndRegisterAll(data());
    EXPECT_EQ(heard, 0) << "nothing installed, nothing to redraw";

    registry.resetForTesting();
    install({"Own Serif", "Other Serif"});
    registry.loadAndRegisterAll(data());
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(registry.isLiveInEngine("own serif"));
}

}  // namespace
}  // namespace vd
