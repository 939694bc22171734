// Build-time tool: writes the device-frame mockup picture of every device target into the
// assets folder given as its one argument, redrawing only pictures missing or older than
// the tool itself (whose build holds the drawing and the targets table).
#include "core/constants/device_targets.h"
#include "core/painting/device_mockup_painter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <set>
#include <string>

namespace {

bool upToDate(const QString& path, const QDateTime& toolTime) {
    const QFileInfo file(path);
    return file.exists() && file.lastModified() >= toolTime;
}

bool writeMockup(const vd::DeviceTarget& target, const QString& path) {
    const QImage picture = vd::paintDeviceMockup(target, vd::deviceMockupSize(target));
    if (QDir().mkpath(QFileInfo(path).path()) && picture.save(path, "PNG")) return true;
    std::fprintf(stderr, "mockup_frames: cannot write %s\n", qPrintable(path));
    return false;
}

// Targets that share a picture have the same screen shape; the first one draws it.
bool writeMockups(const QDir& assets, const QDateTime& toolTime) {
    std::set<std::string> seen;
    for (const vd::DeviceTarget& target : vd::DeviceTargets::all()) {
        if (!seen.insert(target.mockupAsset).second) continue;
        const QString path = assets.filePath(QString::fromStdString(target.mockupInAssets()));
        if (!upToDate(path, toolTime) && !writeMockup(target, path)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const QDateTime toolTime = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return writeMockups(QDir(QString::fromLocal8Bit(argv[1])), toolTime) ? 0 : 1;
}
