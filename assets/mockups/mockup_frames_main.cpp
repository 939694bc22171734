// Build-time tool: writes the device-frame mockup picture of every device target into the
// folder given as its one argument (<assets>/mockups).
#include "core/constants/device_mockup_painter.h"
#include "core/constants/device_targets.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Targets that share a picture have the same screen shape; the first one draws it.
bool writeMockups(const QDir& folder) {
    std::set<std::string> written;
    for (const vd::DeviceTarget& target : vd::DeviceTargets::all()) {
        if (!written.insert(target.mockupAsset).second) continue;
        const QString name = QFileInfo(QString::fromStdString(target.mockupAsset)).fileName();
        const QImage picture = vd::paintDeviceMockup(target, vd::deviceMockupSize(target));
        if (!picture.save(folder.filePath(name), "PNG")) {
            std::fprintf(stderr, "mockup_frames: cannot write %s\n", qPrintable(folder.filePath(name)));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "mockup_frames: cannot create %s\n", argv[1]);
        return 1;
    }
    return writeMockups(folder) ? 0 : 1;
}
