// The gallery: a fixed set of scenes rendered by the real program through its MCP tools, each
// compared with its reference picture kept beside this file (gallery/<name>.png, the 1080p frame
// scaled down by area to 240 × 135), so that a change moving any picture fails until its
// reference moves in the same commit, saying why. To renew the references from this build:
//   VD_UPDATE_REFERENCES=1 ctest --test-dir build -R 'ProductRoad.TheGalleryMatchesItsReferences'
// (VD_KEEP_RENDER=<folder> also keeps the full frames there to look at). A failing scene leaves
// its picture and a difference map in the build tree's test output folder.
#include "support/keep_for_look.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace vd::test {
namespace {

constexpr QSize kReferenceSize(240, 135);
// How far a scene may drift from its reference, measured on the scaled picture by each pixel's
// largest channel difference (0..255). Runs of one build on software GL (llvmpipe) came out
// identical here, alone, beside other builds, and with two rasterizer threads and 128-bit vectors;
// the caps leave room for another machine's GL, whose antialiased edges the scaling mostly
// averages away. The smallest change worth seeing stays well beyond them: the whole picture
// moved by one pixel (eight at 1080p) gives a mean of 1.3 and 1.2 % of pixels beyond 32 in the
// emptiest scene (a phone in a wide shot), another podium under the same tablet 1.8 and 2.2 %.
constexpr double kMeanCap = 1.0;
constexpr int kPixelLevel = 32;
constexpr double kPixelShareCap = 0.002;
constexpr int kRenderCapMs = 120000;

const QString kGalleryPhone = QStringLiteral("phone_island");

QString referenceDir() {
    return sourcePath(QStringLiteral(VD_TEST_SOURCE_DIR "/gallery"));
}

QJsonObject stillKey(int tMs, const QJsonObject& value) {
    return {{QStringLiteral("t"), tMs}, {QStringLiteral("v"), value}};
}

QJsonObject withSettings(QJsonObject timeline, const QJsonObject& changes) {
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) settings.insert(it.key(), it.value());
    timeline.insert(QStringLiteral("settings"), settings);
    return timeline;
}

// `timeline` seen by one still orbit camera, focus blur off; its device and fold keys stay.
QJsonObject stillCamera(QJsonObject timeline, double yaw, double pitch, double distance, const QString& anchor) {
    timeline = withSettings(timeline, {{QStringLiteral("camera"), QStringLiteral("orbit")},
                                       {QStringLiteral("blurMode"), QStringLiteral("off")}});
    const QJsonObject orbit{{QStringLiteral("anchor"), anchor},
                            {QStringLiteral("yaw"), yaw},
                            {QStringLiteral("pitch"), pitch},
                            {QStringLiteral("distance"), distance},
                            {QStringLiteral("focal"), 50}};
    QJsonObject tracks = timeline.value(QStringLiteral("tracks")).toObject();
    tracks.insert(QStringLiteral("orbit"), QJsonArray{stillKey(0, orbit)});
    timeline.insert(QStringLiteral("tracks"), tracks);
    return timeline;
}

// `timeline` with the device held at its first key (its rest pose, as the template fitted it) and
// a laptop's lid at its rest angle.
QJsonObject atRest(QJsonObject timeline) {
    QJsonObject tracks = timeline.value(QStringLiteral("tracks")).toObject();
    const QJsonArray device = tracks.value(QStringLiteral("device")).toArray();
    if (!device.isEmpty())
        tracks.insert(QStringLiteral("device"), QJsonArray{stillKey(0, device[0][QStringLiteral("v")].toObject())});
    tracks.remove(QStringLiteral("fold"));
    timeline.insert(QStringLiteral("tracks"), tracks);
    return timeline;
}

QJsonObject wide(const QJsonObject& timeline) {
    return stillCamera(timeline, 24, -8, 1.4, QStringLiteral("deviceCenter"));
}

// A photograph-like picture: a sky gradient over hills, with a grid that shows where it lies.
QString savedPhoto(const QString& home) {
    QImage photo(1600, 900, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 900);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(240, 200, 150));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 110, 70));
    painter.drawEllipse(QRectF(-300, 560, 1200, 700));
    painter.setBrush(QColor(40, 90, 60));
    painter.drawEllipse(QRectF(700, 600, 1300, 600));
    painter.setPen(QPen(QColor(255, 255, 255, 120), 3));
    for (int x = 0; x <= 1600; x += 100) painter.drawLine(x, 0, x, 900);
    for (int y = 0; y <= 900; y += 100) painter.drawLine(0, y, 1600, y);
    painter.end();
    const QString path = home + QStringLiteral("/backdrop photo.png");
    photo.save(path);
    return path;
}

// How many grey levels the frame spans.
int greyLevels(const QImage& frame) {
    int low = 255, high = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const int grey = qGray(frame.pixel(x, y));
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
    return high - low;
}

struct Difference {
    double mean = 0;   // of each pixel's largest channel difference
    double share = 0;  // of pixels differing by more than kPixelLevel
    int largest = 0;
    QImage map;  // that difference, brightened, for a person to look at
};

Difference differenceOf(const QImage& picture, const QImage& reference) {
    Difference d;
    d.map = QImage(picture.size(), QImage::Format_RGB32);
    double sum = 0;
    int over = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            sum += most;
            over += most > kPixelLevel;
            d.largest = std::max(d.largest, most);
            const int shown = std::min(255, most * 8);
            d.map.setPixel(x, y, qRgb(shown, shown, shown));
        }
    const double count = double(picture.width()) * picture.height();
    d.mean = sum / count;
    d.share = over / count;
    return d;
}

// The largest drift seen over the set, said once at the end so that a run shows its margin.
struct Drift {
    double mean = 0;
    QString meanScene;
    double share = 0;
    QString shareScene;
    int largest = 0;

    void take(const Difference& d, const QString& name) {
        if (d.mean >= mean) {
            mean = d.mean;
            meanScene = name;
        }
        if (d.share >= share) {
            share = d.share;
            shareScene = name;
        }
        largest = std::max(largest, d.largest);
    }
};

// Compares the scaled frame with its reference, or renews the reference when asked to.
void checkAgainstReference(const QImage& picture, const QString& name, bool renew, Drift& drift) {
    const QString path = referenceDir() + QStringLiteral("/") + name + QStringLiteral(".png");
    if (renew) {
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        return;
    }
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << "no reference " << path.toStdString()
                                     << "; renew the references with VD_UPDATE_REFERENCES=1";
    ASSERT_EQ(reference.size(), picture.size()) << path.toStdString();
    const Difference d = differenceOf(picture, reference);
    drift.take(d, name);
    const bool within = d.mean <= kMeanCap && d.share <= kPixelShareCap;
    if (!within) {
        const QString out = outputDir(QStringLiteral("product_road_gallery"));
        picture.save(out + QStringLiteral("/") + name + QStringLiteral(".png"));
        d.map.save(out + QStringLiteral("/") + name + QStringLiteral("_difference.png"));
    }
    EXPECT_TRUE(within) << name.toStdString() << " moved from its reference: mean difference " << d.mean << " (cap "
                        << kMeanCap << "), " << d.share * 100 << "% of pixels beyond " << kPixelLevel << " (cap "
                        << kPixelShareCap * 100 << "%), largest " << d.largest
                        << "; if it moved on purpose, renew it with VD_UPDATE_REFERENCES=1 and say why in the commit";
}

// The template each device's gallery pose comes from: Float where the device takes it, the lid
// reveal on the laptop no general move fits.
QString galleryTemplateOf(const QString& device) {
    return device == QStringLiteral("macbook_pro") ? QStringLiteral("macbook_lid_reveal") : QStringLiteral("float");
}

// A moment inside the move: Float's dip, 4 mm down and turned, where a device resting on the floor
// reaches into it; the lid half open.
int galleryMomentOf(const QString& device) {
    return device == QStringLiteral("macbook_pro") ? 3400 : 6000;
}

TEST_F(ProductRoad, TheGalleryMatchesItsReferences) {
    const bool renew = qEnvironmentVariableIntValue("VD_UPDATE_REFERENCES") == 1;
    const QJsonObject showcase = newProjectShowcase(3);
    const QJsonObject starter = showcase.value(QStringLiteral("timeline")).toObject();
    QStringList devices;
    for (const QJsonValue& device : showcase[QStringLiteral("vocabulary")][QStringLiteral("devices")].toArray())
        devices.append(device[QStringLiteral("id")].toString());
    QStringList environments;
    for (const QJsonValue& environment :
         showcase[QStringLiteral("vocabulary")][QStringLiteral("environments")].toArray())
        environments.append(environment[QStringLiteral("id")].toString());
    QStringList podiums;
    for (const QJsonValue& podium :
         showcase[QStringLiteral("vocabulary")][QStringLiteral("props")][QStringLiteral("podiums")].toArray())
        podiums.append(podium.toString());
    ASSERT_GE(devices.size(), 7);
    ASSERT_GE(environments.size(), 3);
    ASSERT_GE(podiums.size(), 3);

    // Each device fitted by a template as a user fits it, which also places it at rest.
    QJsonArray fitting;
    for (const QString& device : devices) {
        fitting.append(
            call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), onDevice(starter, device)}}));
        fitting.append(call(QStringLiteral("apply_showcase_template"),
                            {{QStringLiteral("templateId"), galleryTemplateOf(device)}}));
    }
    const QJsonArray fitted = client(fitting);
    ASSERT_EQ(fitted.size(), fitting.size());
    QMap<QString, QJsonObject> fittedOn;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        answerOf(fitted[2 * i]);
        fittedOn.insert(devices[i], answerOf(fitted[2 * i + 1]).value(QStringLiteral("timeline")).toObject());
    }

    QJsonArray calls;
    QStringList names;
    const auto render = [&](const QJsonObject& timeline, int timeMs, const QString& name) {
        calls.append(call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}));
        calls.append(call(QStringLiteral("render_appicon_showcase"),
                          {{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("timeMs"), timeMs}},
                          kRenderCapMs));
        names.append(name);
    };
    for (const QString& device : devices) {
        render(wide(atRest(fittedOn[device])), 0, QStringLiteral("rest_") + device);
        render(wide(fittedOn[device]), galleryMomentOf(device),
               QStringLiteral("pose_%1_%2").arg(device, galleryTemplateOf(device)));
    }
    for (const QString& device : {QStringLiteral("tablet_11"), QStringLiteral("tablet_13"), kGalleryPhone}) {
        ASSERT_TRUE(devices.contains(device)) << device.toStdString();
        for (const QString& podium : podiums) {
            if (device == kGalleryPhone && podium != podiums.front()) continue;
            const QJsonObject props{{QStringLiteral("count"), 0}, {QStringLiteral("podium"), podium}};
            render(stillCamera(withSettings(atRest(fittedOn[device]), {{QStringLiteral("props"), props}}), 20, -10, 1.5,
                               QStringLiteral("deviceCenter")),
                   0, QStringLiteral("podium_%1_%2").arg(device, podium));
        }
    }
    for (const QString& environment : environments)
        render(wide(withSettings(atRest(fittedOn[kGalleryPhone]),
                                 {{QStringLiteral("environment"), environment},
                                  {QStringLiteral("backdropMode"), QStringLiteral("environment")}})),
               0, QStringLiteral("environment_") + environment);
    const QString photo = savedPhoto(program.home());
    for (const bool withPhoto : {true, false}) {
        const QJsonObject backdrop =
            withPhoto ? withSettings(starter, {{QStringLiteral("backdropImage"), photo}}) : starter;
        for (const int yaw : {-50, 0, 50})
            render(atRest(stillCamera(backdrop, yaw, -14, 0.3, QStringLiteral("iconDock"))), 0,
                   QStringLiteral("backdrop_%1_yaw_%2").arg(withPhoto ? "photo" : "colour").arg(yaw));
    }
    // The starter's push-in: its start (and end), half way in, and closest.
    for (const int timeMs : {0, 2000, 4000}) render(starter, timeMs, QStringLiteral("starter_%1ms").arg(timeMs));

    const QJsonArray results = client(calls);
    ASSERT_EQ(results.size(), calls.size());
    Drift drift;
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        answerOf(results[2 * i]);
        const QImage frame = frameOf(results[2 * i + 1]);
        ASSERT_FALSE(frame.isNull());
        keepForLook(frame, names[i]);
        ASSERT_EQ(frame.size(), QSize(1920, 1080));
        EXPECT_GT(greyLevels(frame), 60) << "a flat frame: no device on the set";
        checkAgainstReference(frame.scaled(kReferenceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), names[i],
                              renew, drift);
    }
    if (!renew)
        std::cout << "gallery: " << names.size() << " scenes; largest mean difference " << drift.mean << " ("
                  << drift.meanScene.toStdString() << "), largest share beyond " << kPixelLevel << " "
                  << drift.share * 100 << "% (" << drift.shareScene.toStdString() << "), largest pixel difference "
                  << drift.largest << "\n";

    // Every reference kept belongs to a scene of the set: a scene dropped takes its picture along.
    const QStringList kept = QDir(referenceDir()).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& file : kept) {
        if (names.contains(QFileInfo(file).completeBaseName())) continue;
        if (renew)
            QFile::remove(referenceDir() + QStringLiteral("/") + file);
        else
            ADD_FAILURE() << "gallery/" << file.toStdString() << " belongs to no scene";
    }
}

}  // namespace
}  // namespace vd::test
