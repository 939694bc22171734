#include "ui/showcase/style_tab/showcase_template_previews.h"

#include "framework/assets/asset_paths.h"
#include "framework/logging/log.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <map>

namespace vd {
namespace {

constexpr int kPreviewWidth = 480;
constexpr qint64 kMaxPreviewBytes = 16 * 1024 * 1024;

std::optional<QImage> readPreview(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPreviewBytes) return std::nullopt;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || static_cast<qint64>(size.width()) * size.height() > 40'000'000)
        return std::nullopt;
    if (size.width() > kPreviewWidth)
        reader.setScaledSize(QSize(kPreviewWidth, std::max(1, size.height() * kPreviewWidth / size.width())));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

std::map<std::string, QImage>& loaded() {
    static std::map<std::string, QImage> pictures;
    return pictures;
}

}  // namespace

const Provider<ShowcaseTemplatePreviewRender> showcaseTemplatePreviewRenderProvider([](Ref&) {
    return ShowcaseTemplatePreviewRender(
        [](ShowcaseTemplate) -> Task<std::optional<QImage>> { co_return std::optional<QImage>{}; });
});

const Provider<QString> showcaseTemplatePreviewFolderProvider([](Ref&) {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/showcase_templates");
});

bool showcaseTemplatePreviewIdIsSafe(const std::string& id) {
    if (id.empty() || id.size() > 96) return false;
    for (char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Task<std::optional<QImage>> showcaseTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ) {
    if (!showcaseTemplatePreviewIdIsSafe(templ.id)) co_return std::nullopt;
    if (auto found = loaded().find(templ.id); found != loaded().end()) co_return found->second;
    const QString id = QString::fromStdString(templ.id);
    std::optional<QImage> image =
        readPreview(assetPath(QString::fromStdString(showcaseTemplatePreviewAsset(templ.id)).mid(7)));
    const QString folder = providers.read(showcaseTemplatePreviewFolderProvider);
    const QString cached = folder + QLatin1Char('/') + id + QStringLiteral(".jpg");
    if (!image) image = readPreview(cached);
    if (!image) {
        const ShowcaseTemplatePreviewRender render = providers.read(showcaseTemplatePreviewRenderProvider);
        try {
            image = co_await render(templ);
        } catch (const std::exception& error) {
            logWarning("[showcase]", std::string("template preview: ") + error.what());
        }
        if (image && !image->isNull() && QDir().mkpath(folder)) {
            const QImage scaled =
                image->width() > kPreviewWidth ? image->scaledToWidth(kPreviewWidth, Qt::SmoothTransformation) : *image;
            if (!scaled.save(cached, "JPG", 88)) logWarning("[showcase]", "template preview: could not store it");
            image = scaled;
        }
    }
    if (!image || image->isNull()) co_return std::nullopt;
    loaded()[templ.id] = *image;
    co_return image;
}

}  // namespace vd
