/*
 * Assembles the inspector's card sources by filling in the widgets that the style and screen
 * source cards take from elsewhere. Nothing is shown here: the lambdas run when the cards ask for
 * their widgets, and each call makes a new one.
 */
#include "ui/showcase/screen/showcase_inspector_sources.h"

#include "ui/showcase/backdrop/showcase_wallpaper_picker.h"
#include "ui/showcase/scene_tab/showcase_scene_cards.h"
#include "ui/showcase/screen/showcase_app_name_field.h"
#include "ui/showcase/screen_source/showcase_media_well.h"
#include "ui/showcase/screen_source/showcase_screen_media_commit.h"
#include "ui/showcase/screen_source/showcase_screen_source_card.h"
#include "ui/showcase/style_tab/showcase_style_cards.h"

namespace vd {

ShowcaseInspectorCardSources showcaseInspectorCardSources(ProviderContainer& providers) {
    ShowcaseInspectorCardSources sources;
    // The style cards describe their photo well with their own options, and this adapter turns
    // them into the options of the media well. The lambda keeps a reference to the container, so
    // the container has to outlive the returned sources. The photo's key becomes the object name.
    sources.styleCards =
        showcaseStyleCardsWith([&providers](const ShowcaseBackdropPhotoWellOptions& photo) -> QWidget* {
            ShowcaseMediaWellOptions options;
            options.path = photo.path;
            for (const QString& extension : photo.extensions) options.extensions.insert(extension.toStdString());
            options.onChoose = photo.onChoose;
            options.clickHint = photo.clickHint;
            options.onFile = photo.onFile;
            options.onRefused = showShowcaseNotAPictureNotice;
            options.onRemove = photo.onRemove;
            options.aspectRatio = photo.aspect;
            auto* well = new ShowcaseMediaWell(providers, std::move(options));
            well->setObjectName(photo.key);
            return well;
        });
    sources.sceneCards = showcaseSceneCards;
    ShowcaseScreenSourceCardParts parts;
    parts.appNameField = [](ProviderContainer& container) -> QWidget* { return new ShowcaseAppNameField(container); };
    parts.wallpaperPicker = [](ShowcaseInspectorBuild& build) -> QWidget* {
        return new ShowcaseWallpaperPicker(build.providers());
    };
    // The parts are moved into the card source, so both factories have to be set before this line.
    sources.screenSourceCard = showcaseScreenSourceCardWith(std::move(parts));
    return sources;
}

}  // namespace vd
