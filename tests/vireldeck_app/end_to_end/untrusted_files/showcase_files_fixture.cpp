#include "vireldeck_app/end_to_end/untrusted_files/showcase_files_fixture.h"

#include "support/file_open_watch.h"
#include "support/test_paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vd::test {
namespace {

// A log line the program writes as it answers: the cap only bounds a wait for one that never comes.
constexpr int kLogCapMs = 60000;
// Of a 1080p still, the share of pixels a screen picture or a backdrop photo of one colour takes
// at the least, and the most a colour gone from both may keep (the icon, reflections).
constexpr double kShownShare = 0.01;
constexpr double kGoneShare = 0.001;

QJsonObject timelineOf(UntrustedRun& run) {
    return run.call(QStringLiteral("get_showcase"))
        .value(QStringLiteral("structuredContent"))
        .toObject()
        .value(QStringLiteral("timeline"))
        .toObject();
}

void setTimeline(UntrustedRun& run, const QJsonObject& timeline, const char* what) {
    run.expectSucceeded(run.call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}),
                        what);
}

void changeSettings(UntrustedRun& run, const std::function<void(QJsonObject&)>& change, const char* what) {
    QJsonObject timeline = timelineOf(run);
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    change(settings);
    timeline[QStringLiteral("settings")] = settings;
    setTimeline(run, timeline, what);
}

QJsonObject renderStill(UntrustedRun& run) {
    return run.call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}});
}

QImage stillOf(const QJsonObject& rendered) {
    const QJsonArray content = rendered.value(QStringLiteral("content")).toArray();
    for (const QJsonValue& part : content)
        if (part.toObject().value(QStringLiteral("type")).toString() == QStringLiteral("image"))
            return QImage::fromData(
                QByteArray::fromBase64(part.toObject().value(QStringLiteral("data")).toString().toLatin1()));
    return {};
}

// The still beside the suite's other pictures, for a person to look at.
void keepStill(const QImage& still, const QString& name) {
    still.save(outputDir(QStringLiteral("vireldeck_app_untrusted_files")) + QLatin1Char('/') + name +
               QStringLiteral(".png"));
}

// The shares of a still's pixels that are plainly red and plainly blue.
struct Shares {
    double red = 0;
    double blue = 0;
};

Shares sharesOf(const QImage& still) {
    const QImage pixels = still.convertToFormat(QImage::Format_RGB32);
    qint64 red = 0;
    qint64 blue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (r > 150 && g < 80 && b < 80) ++red;
            if (b > 150 && r < 80 && g < 80) ++blue;
        }
    }
    const double all = std::max<qint64>(1, qint64(pixels.width()) * pixels.height());
    return {double(red) / all, double(blue) / all};
}

// Written into the file it names, which keeps its inode, as an editor's plain save does.
void writePictureInPlace(const QString& file, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && picture.save(&out, "PNG"));
}

// Shown red and rendered, written again blue in the same file, the same timeline set again and
// rendered: the second still shows blue where the first showed red. Whatever else could hold red
// or blue (the backdrop colour follows the project's icon, the home screen shows it) shows grey.
QJsonObject renderAPictureWrittenAgainInPlace(
    UntrustedRun& run, const char* name,
    const std::function<void(QJsonObject&, const QString& file, const QString& grey)>& show) {
    const QString file = run.path(QStringLiteral("picture.png"));
    const QString grey = run.path(QStringLiteral("grey.png"));
    writePictureInPlace(file, {400, 400}, Qt::red);
    writePictureInPlace(grey, {400, 400}, Qt::gray);
    changeSettings(
        run, [&](QJsonObject& settings) { show(settings, file, grey); }, "showing the picture");
    const QJsonObject first = renderStill(run);
    const QImage red = stillOf(first);
    EXPECT_FALSE(red.isNull()) << dump(first);
    writePictureInPlace(file, {401, 400}, Qt::blue);
    setTimeline(run, timelineOf(run), "the same timeline again");
    const QJsonObject second = renderStill(run);
    const QImage blue = stillOf(second);
    keepStill(red, QString::fromLatin1(name) + QStringLiteral("_before"));
    keepStill(blue, QString::fromLatin1(name) + QStringLiteral("_after"));
    const Shares before = sharesOf(red);
    const Shares after = sharesOf(blue);
    std::printf("%s: red %.4f, blue %.4f before; red %.4f, blue %.4f after\n", name, before.red, before.blue, after.red,
                after.blue);
    EXPECT_GT(before.red, kShownShare);
    EXPECT_GT(after.blue, kShownShare) << "the picture written again is not shown";
    EXPECT_LT(after.red, kGoneShare) << "the picture as it was is still shown";
    return second;
}

QString showcaseFolder(UntrustedRun& run) {
    return run.program().home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/showcase");
}

QString shippedModel(const QString& device) {
    return buildPath(QStringLiteral("assets/appicon_showcase/library/") + device + QStringLiteral(".glb"));
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the program keeps its copy of a shipped device model: named by the id and the first 12
// digits of the model's SHA-256.
QString keptModel(UntrustedRun& run, const QString& device) {
    const QByteArray digest = QCryptographicHash::hash(bytesOf(shippedModel(device)), QCryptographicHash::Sha256);
    return showcaseFolder(run) + QStringLiteral("/models/") + device + QLatin1Char('-') +
           QString::fromLatin1(digest.toHex().left(12)) + QStringLiteral(".glb");
}

// The device the program starts with.
const QString kStartDevice = QStringLiteral("phone_island");

// The scene comes from the shipped model, the log says why no copy is kept, and a still renders.
QJsonObject renderWithNoCopyKept(UntrustedRun& run, const QByteArray& why) {
    VireldeckProgram& program = run.program();
    EXPECT_TRUE(program.waitForLog("the 3D scene is on screen", kLogCapMs)) << program.log().right(3000).toStdString();
    EXPECT_TRUE(program.waitForLog("no copy of the shipped " + kStartDevice.toUtf8() + " is kept (", kLogCapMs))
        << program.log().right(3000).toStdString();
    EXPECT_TRUE(program.log().contains(why)) << program.log().right(3000).toStdString();
    const QJsonObject rendered = renderStill(run);
    EXPECT_FALSE(stillOf(rendered).isNull()) << dump(rendered);
    return rendered;
}

QJsonObject screenPicture(const QString& file) {
    return {{QStringLiteral("mode"), QStringLiteral("picture")}, {QStringLiteral("path"), file}};
}

}  // namespace

QJsonObject renderAScreenPictureWrittenAgainInPlace(UntrustedRun& run) {
    return renderAPictureWrittenAgainInPlace(run, "screen_picture",
                                             [](QJsonObject& settings, const QString& file, const QString& grey) {
                                                 settings[QStringLiteral("screen")] = screenPicture(file);
                                                 settings[QStringLiteral("backdropImage")] = grey;
                                             });
}

QJsonObject renderABackdropPhotoWrittenAgainInPlace(UntrustedRun& run) {
    return renderAPictureWrittenAgainInPlace(run, "backdrop_photo",
                                             [](QJsonObject& settings, const QString& file, const QString& grey) {
                                                 settings[QStringLiteral("screen")] = screenPicture(grey);
                                                 settings[QStringLiteral("backdropImage")] = file;
                                             });
}

// The start device's copy spoiled, no environment copy yet, and no folder of the store takes a
// new file.
void makeTheShowcaseFolderReadOnly(UntrustedRun& run) {
    const QString showcase = showcaseFolder(run);
    QDir().mkpath(showcase + QStringLiteral("/models"));
    QDir().mkpath(showcase + QStringLiteral("/ibl"));
    QFile spoiled(keptModel(run, kStartDevice));
    ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly));
    spoiled.write(QByteArray(bytesOf(shippedModel(kStartDevice)).size(), '\0'));
    spoiled.close();
    for (const QString& folder : {showcase + QStringLiteral("/models"), showcase + QStringLiteral("/ibl"), showcase})
        run.refuseNewFiles(folder);
}

void fillTheShowcaseFolderDisk(UntrustedRun& run) {
    const QString showcase = showcaseFolder(run);
    run.smallFileSystemAt(showcase, 1);
    UntrustedRun::fill(showcase);
}

void putAFileWhereTheModelsFolderGoes(UntrustedRun& run) {
    QDir().mkpath(showcaseFolder(run));
    QFile file(showcaseFolder(run) + QStringLiteral("/models"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
}

QJsonObject renderReadOnlyShowcaseFolder(UntrustedRun& run) {
    return renderWithNoCopyKept(run, "cannot create a folder in " + showcaseFolder(run).toUtf8() + "/models");
}

QJsonObject renderFullShowcaseFolderDisk(UntrustedRun& run) {
    return renderWithNoCopyKept(run, "No space left on device");
}

QJsonObject renderModelsFolderAFile(UntrustedRun& run) {
    return renderWithNoCopyKept(run, "Not a directory");
}

// The user's model holds the very bytes the copy must: followed, the link would pass its check.
QJsonObject switchToADeviceWhoseKeptCopyLinksToAUsersModel(UntrustedRun& run) {
    const QString device = QStringLiteral("tablet_11");
    const QString users = run.path(QStringLiteral("outside/my_model.glb"));
    QDir().mkpath(run.path(QStringLiteral("outside")));
    EXPECT_TRUE(QFile::copy(shippedModel(device), users));
    run.keep(users);
    const QString kept = keptModel(run, device);
    QDir().mkpath(showcaseFolder(run) + QStringLiteral("/models"));
    QFile::remove(kept);
    EXPECT_TRUE(QFile::link(users, kept));
    FileOpenWatch watch(users.toStdString());
    EXPECT_TRUE(watch.watching());
    run.traceOpens();
    changeSettings(
        run, [&](QJsonObject& settings) { settings[QStringLiteral("device")] = device; }, "switching the device");
    const QJsonObject rendered = renderStill(run);
    EXPECT_FALSE(run.openedFiles().contains(users)) << "the program opened " << users.toStdString();
    EXPECT_EQ(watch.opens(), 0) << "the program opened " << users.toStdString();
    struct stat copy {};
    EXPECT_TRUE(::lstat(kept.toLocal8Bit().constData(), &copy) == 0 && S_ISREG(copy.st_mode))
        << kept.toStdString() << " is not a copy of the program's own";
    EXPECT_TRUE(bytesOf(kept) == bytesOf(shippedModel(device)));
    return rendered;
}

}  // namespace vd::test
