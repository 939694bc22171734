// The Style tab's own cards: Backdrop (Source, and in the studio mode Color, Library and Photo),
// Look, Templates and, under Advanced, Icon (Slot, Scale, Glow, Opacity). The screen source cards
// of the tab are placed by the inspector itself. Every row writes through the build's edit road.
#pragma once

#include "ui/showcase/inspector/showcase_inspector_build.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vd {

// What the Photo row's picture well is given: its key, the picture, what it accepts and what it
// does. The well itself is the screen source card's media well, handed in by the host.
struct ShowcaseBackdropPhotoWellOptions {
    QString key;
    std::optional<std::string> path;
    QStringList extensions;  // lower case, without dots
    double aspect = 16.0 / 9.0;
    std::function<void()> onChoose;
    // What the empty well says a click does.
    QString clickHint;
    // A dropped or chosen file: used when its extension is accepted, else refused with a notice.
    std::function<void(const std::string& path)> onFile;
    std::function<void()> onRemove;
};
using ShowcaseBackdropPhotoWellFactory = std::function<QWidget*(const ShowcaseBackdropPhotoWellOptions&)>;

// The picture extensions the image service reads, lower case.
QStringList showcaseBackdropPictureExtensions();

// The inspector's styleCards source: `styleCards = showcaseStyleCards`. Without a well factory the
// Photo row shows a plain chooser (the file's name with Choose and Remove).
std::vector<ShowcaseTabbedCard> showcaseStyleCards(ShowcaseInspectorBuild& build);
// The same with the screen source card's media well as the Photo row's well.
std::function<std::vector<ShowcaseTabbedCard>(ShowcaseInspectorBuild&)> showcaseStyleCardsWith(
    ShowcaseBackdropPhotoWellFactory photoWell);

ShowcaseTabbedCard showcaseBackdropCard(const ShowcaseInspectorBuild& build,
                                        const ShowcaseBackdropPhotoWellFactory& photoWell = {});
ShowcaseTabbedCard showcaseLookCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseTemplatesCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseIconCard(const ShowcaseInspectorBuild& build);

}  // namespace vd
