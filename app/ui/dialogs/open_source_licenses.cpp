/*
 * Holds the fixed tables of components and trademark notices, and reads a licence text from disk
 * on request. Both tables are function-local statics, built on the first call and kept for the
 * rest of the run, so the returned spans stay valid without a copy. An entry carries the path of
 * its text, not the text itself, and loadText opens the file anew on every call.
 */
#include "ui/dialogs/open_source_licenses.h"

#include <QDir>
#include <QFile>

#include <array>

namespace vd {

QString OpenSourceLicense::loadText(const QString& assetsDir) const {
    // The path is resolved against the given folder: with assetsDir "assets", the glm entry reads
    // assets/licenses/glm-MIT.txt.
    QFile file(QDir(assetsDir).filePath(textAsset));
    // A file that opens but holds nothing also gives an empty string, so the caller cannot tell
    // the two cases apart.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

std::span<const OpenSourceLicense> openSourceLicenses() {
    // The fields are filled by position: name, license, usage, textAsset. The array size has to
    // change with the list: a sixteenth entry would not compile, while removing one without
    // lowering the size would leave an entry of empty strings at the end.
    static const std::array<OpenSourceLicense, 15> table = {{
        {QStringLiteral("Qt"), QStringLiteral("LGPL-3.0-only"), QStringLiteral("The user interface toolkit"),
         QStringLiteral("licenses/qt-LGPL-3.0.txt")},
        {QStringLiteral("Filament"), QStringLiteral("Apache-2.0"),
         QStringLiteral("The 3D renderer of the device scenes"), QStringLiteral("licenses/filament-Apache-2.0.txt")},
        {QStringLiteral("FFmpeg"), QStringLiteral("GPL-2.0-or-later"),
         QStringLiteral("Video decoding and encoding (built with GPL components)"),
         QStringLiteral("licenses/ffmpeg-GPL-2.0.txt")},
        {QStringLiteral("x264"), QStringLiteral("GPL-2.0-or-later"), QStringLiteral("H.264 video encoding of exports"),
         QStringLiteral("licenses/x264-GPL-2.0.txt")},
        {QStringLiteral("LibRaw"), QStringLiteral("LGPL-2.1-only"), QStringLiteral("Reading camera RAW photos"),
         QStringLiteral("licenses/libraw-LGPL-2.1.txt")},
        {QStringLiteral("Tesseract"), QStringLiteral("Apache-2.0"), QStringLiteral("Recognising text in images"),
         QStringLiteral("licenses/tesseract-Apache-2.0.txt")},
        {QStringLiteral("zxing-cpp"), QStringLiteral("Apache-2.0"), QStringLiteral("Reading QR codes and barcodes"),
         QStringLiteral("licenses/zxing-cpp-Apache-2.0.txt")},
        {QStringLiteral("libqrencode"), QStringLiteral("LGPL-2.1-or-later"), QStringLiteral("Making QR codes"),
         QStringLiteral("licenses/libqrencode-LGPL-2.1.txt")},
        {QStringLiteral("QCoro"), QStringLiteral("MIT"), QStringLiteral("Coroutines over Qt's asynchronous types"),
         QStringLiteral("licenses/qcoro-MIT.txt")},
        {QStringLiteral("nlohmann::json"), QStringLiteral("MIT"), QStringLiteral("Reading and writing JSON"),
         QStringLiteral("licenses/nlohmann-json-MIT.txt")},
        {QStringLiteral("glm"), QStringLiteral("MIT"), QStringLiteral("Vector and matrix maths"),
         QStringLiteral("licenses/glm-MIT.txt")},
        {QStringLiteral("libzip"), QStringLiteral("BSD-3-Clause"),
         QStringLiteral("Reading and writing project archives"), QStringLiteral("licenses/libzip-BSD-3-Clause.txt")},
        {QStringLiteral("Phosphor Icons"), QStringLiteral("MIT"), QStringLiteral("UI icon fonts"),
         QStringLiteral("licenses/phosphor-MIT.txt")},
        {QStringLiteral("Cal Sans"), QStringLiteral("OFL-1.1"), QStringLiteral("The brand typeface"),
         QStringLiteral("licenses/cal-sans-OFL.txt")},
        {QStringLiteral("DM Mono"), QStringLiteral("OFL-1.1"), QStringLiteral("The monospaced face of code texts"),
         QStringLiteral("licenses/dm-mono-OFL.txt")},
    }};
    return table;
}

std::span<const QString> trademarkNotices() {
    // The size has to grow together with the list here too.
    static const std::array<QString, 1> notices = {
        QStringLiteral("QR Code is a registered trademark of DENSO WAVE INCORPORATED.")};
    return notices;
}

}  // namespace vd
