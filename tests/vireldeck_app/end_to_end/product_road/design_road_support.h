// What the design roads share: designs built here and saved as project files for the program to
// open, pictures as image layers, a still close-up on the dock's icon, and a look at a frame.
#pragma once

#include "layers/document/editor_document_state.h"
#include "layers/image/image_layer.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "support/image_bytes.h"
#include "support/pixels_apart.h"
#include "support/settle_task.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QDeadlineTimer>
#include <QTest>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>

namespace vd::test {

// The project file of a design, written into the program's home.
inline QString savedDesign(const QString& home, const QString& name, EditorDocumentState design) {
    const TessarynProjectService service;
    Task<VireldeckEncoded> encoding =
        encodeVireldeck(Json::object(), std::move(design), VireldeckMediaRule({}), service);
    const VireldeckEncoded encoded = settle(encoding);
    const QString path = home + QLatin1Char('/') + name + QStringLiteral(".vireldeck");
    std::ofstream(path.toStdString(), std::ios::binary) << vireldeckPackageBytes(encoded);
    return path;
}

// The picture as an image layer stretched over bounds.
inline LayerPtr pictureLayer(const std::string& id, const QImage& picture, const QRectF& bounds) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = bounds;
    ImageLayerFields fields;
    fields.sourceWidth = picture.width();
    fields.sourceHeight = picture.height();
    fields.fileName = id + ".png";
    return std::make_shared<ImageLayer>(common, pngOf(picture), fields);
}

// The starter's settings with one still shot close on the dock's icon, enlarged and sharp: what
// differs between two of its frames is the icon.
inline QJsonObject stillCloseUp(const QJsonObject& starter, int durationMs, int fps) {
    QJsonObject settings = starter.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("duration"), durationMs);
    settings.insert(QStringLiteral("fps"), fps);
    settings.insert(QStringLiteral("blurMode"), QStringLiteral("off"));
    settings.remove(QStringLiteral("template"));
    const auto still = [](const QJsonObject& value) {
        return QJsonArray{QJsonObject{
            {QStringLiteral("t"), 0}, {QStringLiteral("e"), QStringLiteral("ease")}, {QStringLiteral("v"), value}}};
    };
    QJsonObject tracks = starter.value(QStringLiteral("tracks")).toObject();
    tracks.insert(QStringLiteral("orbit"), still({{QStringLiteral("anchor"), QStringLiteral("icon.dock")},
                                                  {QStringLiteral("distance"), 0.22},
                                                  {QStringLiteral("focal"), 70},
                                                  {QStringLiteral("pitch"), -8},
                                                  {QStringLiteral("yaw"), 8}}));
    tracks.insert(QStringLiteral("icon"),
                  still({{QStringLiteral("slot"), QStringLiteral("dock")}, {QStringLiteral("scale"), 2.5}}));
    tracks.insert(QStringLiteral("lens"), still({{QStringLiteral("fStop"), 16}, {QStringLiteral("focusOffset"), 0}}));
    return {{QStringLiteral("settings"), settings}, {QStringLiteral("tracks"), tracks}, {QStringLiteral("v"), 1}};
}

// The centred square of side `side`.
inline QRect centreOf(const QImage& frame, int side) {
    return QRect((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
}

// The standard deviation of the grey levels inside `area`: how much detail it shows.
inline double greySpread(const QImage& frame, const QRect& area) {
    double sum = 0, squares = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double grey = qGray(frame.pixel(x, y));
            sum += grey;
            squares += grey * grey;
        }
    const double count = double(area.width()) * area.height();
    return std::sqrt(std::max(0.0, squares / count - (sum / count) * (sum / count)));
}

// The product road over designs made here, one opened after another in the same program.
class DesignRoad : public ProductRoad {
  protected:
    // Opens the design's project file and answers the starter Showcase the window seeds for it
    // once it has drawn the design's icon: only then do renders show this design and keep the
    // timeline set next. Empty when a client run failed or no starter came.
    QJsonObject openDesign(const QString& name, EditorDocumentState design) {
        const QString path = savedDesign(program.home(), name, std::move(design));
        // The Showcase made for the design before makes it unsaved, which opening refuses.
        QJsonArray calls;
        if (std::exchange(_designOpen, true)) calls.append(call(QStringLiteral("save_project")));
        calls.append(call(QStringLiteral("open_project"), {{QStringLiteral("path"), path}}));
        const QJsonArray opened = client(calls);
        if (opened.size() != calls.size()) return {};
        for (const QJsonValue& answer : opened) answerOf(answer);
        const QDeadlineTimer cap(kStarterCapMs);
        QJsonObject timeline;
        while (timeline.isEmpty() && !cap.hasExpired()) {
            const QJsonArray read = client({call(QStringLiteral("get_showcase"))});
            if (read.size() != 1) return {};
            timeline = answerOf(read[0]).value(QStringLiteral("timeline")).toObject();
        }
        EXPECT_FALSE(timeline.isEmpty()) << "the window seeded no Showcase for " << name.toStdString();
        return timeline;
    }

    // The open design's close-up stills at each moment, in order; the timeline lasts a second.
    // The first moment is rendered until two renders agree: the icon a render shows is the one the
    // window last drew, and pictures that land after the design opened draw it again.
    std::vector<QImage> closeUpStills(const QJsonObject& starter, const std::vector<int>& moments) {
        const QJsonArray set = client({call(QStringLiteral("set_showcase_timeline"),
                                            {{QStringLiteral("timeline"), stillCloseUp(starter, 1000, 30)}})});
        if (set.size() != 1) return {};
        answerOf(set[0]);
        std::vector<QImage> stills;
        for (const int ms : moments) {
            QImage still = stillAt(ms);
            for (int again = 0; stills.empty() && again < kSettleRenders && !still.isNull(); ++again) {
                QTest::qWait(kSettlePauseMs);
                QImage next = stillAt(ms);
                if (pixelsApart(still, next, 8) == 0) break;
                still = std::move(next);
            }
            if (still.isNull()) return {};
            stills.push_back(std::move(still));
        }
        return stills;
    }

  private:
    QImage stillAt(int ms) {
        const QJsonArray rendered =
            client({call(QStringLiteral("render_appicon_showcase"),
                         {{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("timeMs"), ms}})});
        return rendered.size() == 1 ? frameOf(rendered[0]) : QImage();
    }

    // The window seeds an opened project's starter once its icon is drawn.
    static constexpr int kStarterCapMs = 60000;
    static constexpr int kSettleRenders = 6;
    static constexpr int kSettlePauseMs = 1500;
    bool _designOpen = false;
};

}  // namespace vd::test
