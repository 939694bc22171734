#include "state/showcase/edit_scope/showcase_icon_picture.h"

#include "services/export/showcase/showcase_own_icon.h"
#include "state/studio/appicon_studio_controller.h"

namespace vd {
namespace {

Task<QImage> renderIconPicture(ProviderContainer* providers, ShowcaseMissingIcon onMissing, int sizePx) {
    const AppIconStudioState& studio = providers->read(appIconStudioProvider);
    const std::optional<std::string> own = studio.showcase ? studio.showcase->settings.iconImage : std::nullopt;
    if (own && !own->empty()) {
        const ShowcaseOwnIconLoad load = providers->read(showcaseOwnIconLoadProvider);
        Task<std::optional<QImage>> loading = load(QString::fromStdString(*own), sizePx);
        std::optional<QImage> picture = co_await loading;
        if (picture && !picture->isNull()) co_return std::move(*picture);
        if (onMissing) onMissing(*own);
    }
    const ShowcaseIconRender render = providers->read(showcaseIconRenderProvider);
    QImage design = co_await render(sizePx);
    co_return design;
}

}  // namespace

const Provider<ShowcaseOwnIconLoad> showcaseOwnIconLoadProvider([](Ref&) {
    return ShowcaseOwnIconLoad([](const QString& path, int sizePx) { return loadShowcaseOwnIcon(path, sizePx); });
});

ShowcaseIconRender showcaseIconPictureRender(ProviderContainer& providers, ShowcaseMissingIcon onMissing) {
    ProviderContainer* container = &providers;
    return ShowcaseIconRender(
        [container, onMissing](int sizePx) { return renderIconPicture(container, onMissing, sizePx); });
}

}  // namespace vd
