// What the code-symbol tests share: baking a symbol to an image, saving it for a look, and
// reading it back with zbarimg, the scanner peer.
#pragma once

#include "core/theme/app_fonts.h"
#include "engine/generators/code/code_rasterizer.h"
#include "engine/generators/code/code_symbol.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <memory>

namespace vd::test {

inline void loadShippedFonts() {
    static const bool loaded = (loadAppFonts(assetsDir() + "/fonts"), true);
    (void)loaded;
}

inline QImage bake(std::shared_ptr<const CodeSymbol> symbol, QSizeF size, CodeStyleSpec spec = {}) {
    loadShippedFonts();
    Task<QImage> task = CodeRasterizer::rasterize(std::move(symbol), CodeStyle(spec), size);
    return settle(task);
}

// The image saved under the suite's output folder, flattened on white as a printed code is.
inline QString savePng(const QImage& image, const QString& name) {
    const QString path = QDir(outputDir("generators_code")).filePath(name + ".png");
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    flat.save(path);
    return path;
}

// zbarimg's lines ("TYPE:text"), with the UPC-A and ISBN-13 readers switched on.
inline QString scan(const QString& path) {
    QProcess zbar;
    zbar.start("zbarimg", {"-q", "-Supca.enable", "-Sisbn13.enable", path});
    zbar.waitForFinished(60000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace vd::test
