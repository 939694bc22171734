// Renders kept for a person to look at (VD_KEEP_RENDER): every device of the catalog in a wide
// shot on its set, and a photo and a colour backdrop seen from a camera turned 50 degrees either
// way and straight on, where the sweep ends beside the frame.
#include "support/keep_for_look.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace vd::test {
namespace {

QJsonObject stillKey(int tMs, const QJsonObject& value) {
    return {{QStringLiteral("t"), tMs}, {QStringLiteral("v"), value}};
}

// `timeline` with one still camera and no device motion, focus blur off.
QJsonObject stillShot(QJsonObject timeline, double yaw, double pitch, double distance, const QString& anchor) {
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("camera"), QStringLiteral("orbit"));
    settings.insert(QStringLiteral("blurMode"), QStringLiteral("off"));
    timeline.insert(QStringLiteral("settings"), settings);
    const QJsonObject orbit{{QStringLiteral("anchor"), anchor},   {QStringLiteral("yaw"), yaw},
                            {QStringLiteral("pitch"), pitch},     {QStringLiteral("distance"), distance},
                            {QStringLiteral("focal"), 50}};
    QJsonObject tracks = timeline.value(QStringLiteral("tracks")).toObject();
    tracks.insert(QStringLiteral("orbit"), QJsonArray{stillKey(0, orbit)});
    tracks.remove(QStringLiteral("device"));
    tracks.remove(QStringLiteral("fold"));
    timeline.insert(QStringLiteral("tracks"), tracks);
    return timeline;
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

TEST_F(ProductRoad, EveryDeviceAndBothBackdropKindsRenderForALook) {
    const QJsonObject showcase = newProjectShowcase(3);
    const QJsonObject starter = showcase.value(QStringLiteral("timeline")).toObject();
    QStringList devices;
    for (const QJsonValue& device : showcase[QStringLiteral("vocabulary")][QStringLiteral("devices")].toArray())
        devices.append(device[QStringLiteral("id")].toString());
    ASSERT_GE(devices.size(), 7);

    QJsonArray calls;
    QStringList names;
    const auto render = [&](const QJsonObject& timeline, const QString& name) {
        calls.append(call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}));
        calls.append(call(QStringLiteral("render_appicon_showcase"),
                          {{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("timeMs"), 0}}));
        names.append(name);
    };
    for (const QString& device : devices)
        render(stillShot(onDevice(starter, device), 24, -8, 1.4, QStringLiteral("deviceCenter")),
               QStringLiteral("wide_") + device);

    const QString photo = savedPhoto(program.home());
    for (const bool withPhoto : {true, false}) {
        QJsonObject backdrop = starter;
        QJsonObject settings = backdrop.value(QStringLiteral("settings")).toObject();
        if (withPhoto) settings.insert(QStringLiteral("backdropImage"), photo);
        backdrop.insert(QStringLiteral("settings"), settings);
        for (const int yaw : {-50, 0, 50})
            render(stillShot(backdrop, yaw, -14, 0.3, QStringLiteral("iconDock")),
                   QStringLiteral("backdrop_%1_yaw_%2").arg(withPhoto ? "photo" : "colour").arg(yaw));
    }

    const QJsonArray results = client(calls);
    ASSERT_EQ(results.size(), calls.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        answerOf(results[2 * i]);
        const QImage frame = frameOf(results[2 * i + 1]);
        ASSERT_FALSE(frame.isNull());
        keepForLook(frame, names[i]);
        EXPECT_EQ(std::min(frame.width(), frame.height()), 1080);
        EXPECT_GT(greyLevels(frame), 60) << "a flat frame: no device on the set";
    }
}

}  // namespace
}  // namespace vd::test
