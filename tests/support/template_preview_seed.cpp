#include "support/template_preview_seed.h"

#include "services/showcase/library/showcase_template.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

namespace vd::test {

QString templatePreviewFolder(const QString& cacheHome) {
    return cacheHome + QStringLiteral("/Vireldeck/Vireldeck/showcase_template_previews");
}

void seedTemplatePreviews(const QString& cacheHome) {
    const QString folder = templatePreviewFolder(cacheHome);
    QDir().mkpath(folder);
    QImage picture(480, 270, QImage::Format_RGB32);
    picture.fill(QColor(70, 90, 120));
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        const QString path = folder + QLatin1Char('/') + QString::fromStdString(templ.id) + QStringLiteral(".jpg");
        if (!QFile::exists(path)) picture.save(path, "JPG", 88);
    }
}

}  // namespace vd::test
