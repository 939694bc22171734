// Small pictures, pixel reads and the Python reference runner the family suites share.
#pragma once

#include "engine/filters/model/filter_run_context.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace vd::test {

inline const FilterRunContext& noCancel() { return FilterRunContext::never(); }

inline QImage flat(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

// Replaces the rect's pixels by colour, alpha included (painting over would blend).
inline void paintExactly(QImage& image, QRect rect, QColor colour) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, colour);
}

// The premultiplied bytes of pixel (x, y) as r, g, b, a.
inline QRgb rgbaAt(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + x * 4;
    return qRgba(p[0], p[1], p[2], p[3]);
}

inline QByteArray bytesOf(const QImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// The picture's packed bytes through a Python script that reads them from stdin (its arguments:
// width, height, then extra) and writes its answer's bytes; empty where the system Python or a
// module the script imports is missing.
inline QByteArray pythonPeer(const QImage& image, const QString& script, QStringList extra = {}) {
    QProcess python;
    python.start("/usr/bin/python3",
                 QStringList{"-c", script, QString::number(image.width()), QString::number(image.height())} + extra);
    if (!python.waitForStarted(30000)) return {};
    python.write(bytesOf(image));
    python.closeWriteChannel();
    python.waitForFinished(120000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) return {};
    return python.readAllStandardOutput();
}

// ImageMagick's wizard at 40 %, with more of its options applied after; null without ImageMagick.
inline QImage wizardPhoto(const QStringList& more = {}) {
    QTemporaryDir dir;
    const QString path = dir.filePath("wizard.png");
    QProcess::execute("convert", QStringList{"wizard:", "-resize", "40%"} + more + QStringList{path});
    return QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Named pictures of one size in rows of columns, each over a light card when backed (so
// transparent margins show), for a person to look at.
inline QImage contactSheet(const std::vector<std::pair<std::string, QImage>>& samples, int columns, bool backed) {
    const QSize cell = samples.front().second.size();
    const int cellW = cell.width() + 8, cellH = cell.height() + 24;
    QImage sheet(columns * cellW, int((samples.size() + columns - 1) / columns) * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = int(i % columns) * cellW + 4, y = int(i / columns) * cellH + 4;
        if (backed) painter.fillRect(x, y, cell.width(), cell.height(), QColor(200, 200, 200));
        painter.drawImage(x, y, samples[i].second);
        painter.drawText(x, y + cell.height() + 14, QString::fromStdString(samples[i].first));
    }
    return sheet;
}

}  // namespace vd::test
