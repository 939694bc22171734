// A design whose filter has values too costly to run on its whole picture, through the real
// program: the filter runs on a coarser one, and the render's answer and the log say which did.
#include "hostile_project_fixture.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// A namespace of its own: the suite's files are compiled as one.
namespace vd::test::coarser_filters {
namespace {

constexpr int kCoarserCallCapMs = 180000;
constexpr const char* kSaid =
    "Blur Gallery ran at 1/2 of the resolution of its 2464 x 2464 picture: its values cost more than a filter run may "
    "take";

// A 2000-pixel smart object with the Blur Gallery's bokeh at its top in high quality and an iris
// pin's blur of 230: its margins grow the picture to 2464 pixels, some 19 core-seconds at full size.
HostileProject galleryPhoto() {
    HostileProject project = HostileProject::plain();
    project.addEntry("assets/photo.png", greyPng(2000, 2000, true));
    const Json content = layerJson(
        "photo-content", "image", QRectF(0, 0, 2000, 2000),
        {{"assetRef", "assets/photo.png"}, {"sourceWidth", 2000}, {"sourceHeight", 2000}, {"fileName", "photo.png"}});
    const Json gallery = {{"id", "gallery"},
                          {"kind", "filter"},
                          {"specId", "blur_gallery"},
                          {"values",
                           {{"bokeh", 100},
                            {"high_quality", true},
                            {"pins", Json::array({{{"kind", "iris"}, {"blur", 230}}})}}}};
    project.layers().push_back(layerJson("photo", "smartObject", QRectF(0, 0, 1024, 1024),
                                         {{"content", Json::array({content})},
                                          {"contentW", 2000},
                                          {"contentH", 2000},
                                          {"smartFilters", Json::array({gallery})}}));
    return project;
}

TEST(CoarserFilters, TheRenderAndTheLogSayWhichFilterRanCoarser) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    VireldeckProgram program(buildPath(VD_VIRELDECK_BINARY));
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const QString path = program.home() + QStringLiteral("/gallery.vireldeck");
    galleryPhoto().write(path);
    // The Showcase seeded for the start-up project is saved first: opening another one asks that.
    const QJsonObject seeded = program.callTool(QStringLiteral("get_project"), {}, kCoarserCallCapMs);
    if (seeded.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("unsaved")).toBool())
        program.callTool(QStringLiteral("save_project"),
                         {{QStringLiteral("path"), program.home() + QStringLiteral("/seeded.vireldeck")}},
                         kCoarserCallCapMs);
    const QJsonObject opened =
        program.callTool(QStringLiteral("open_project"), {{QStringLiteral("path"), path}}, kCoarserCallCapMs);
    ASSERT_FALSE(opened.value(QStringLiteral("isError")).toBool()) << QJsonDocument(opened).toJson().toStdString();
    const QJsonObject rendered =
        program.callTool(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}},
                         kCoarserCallCapMs);
    ASSERT_FALSE(rendered.isEmpty() || rendered.value(QStringLiteral("isError")).toBool())
        << QJsonDocument(rendered).toJson().toStdString();
    const QJsonArray parts = rendered.value(QStringLiteral("content")).toArray();
    ASSERT_EQ(parts.size(), 2);
    const QJsonObject details =
        QJsonDocument::fromJson(parts[1].toObject().value(QStringLiteral("text")).toString().toUtf8()).object();
    // The layer is named by the id it holds in the open document.
    const QJsonArray warnings = details.value(QStringLiteral("warnings")).toArray();
    ASSERT_EQ(warnings.size(), 1) << QJsonDocument(details).toJson().toStdString();
    const QString warning = warnings[0].toString();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Layer ")) && warning.endsWith(QStringLiteral(": ") + kSaid))
        << warning.toStdString();
    EXPECT_TRUE(program.waitForLog(QByteArray("[filters] ") + kSaid, 10000)) << program.log().right(4000).toStdString();
}

}  // namespace
}  // namespace vd::test::coarser_filters
