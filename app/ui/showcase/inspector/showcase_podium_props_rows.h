// The Objects and Podium controls of the Scene tab: both edit the one props value of the
// Showcase, so switching one off leaves the other's part as it was. Also the labels the inspector
// shows for catalog entries.
#pragma once

#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/timeline/showcase_props.h"
#include "ui/showcase/inspector/showcase_inspector_build.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vd {

// The entry's label for the interface language, else its default label localised.
QString showcaseEntryLabel(const ShowcaseCatalogEntry& entry);

// The podium props entries, by id in plain string order.
std::vector<ShowcaseCatalogEntry> showcasePodiums(const ShowcaseAssetCatalog& catalog);

// What the two header switches make of the props. `seed` is a fresh seed, used only when new
// props are made; none from the podium switch means the switch cannot turn on (no podiums).
std::optional<ShowcaseProps> showcasePodiumSwitched(const std::optional<ShowcaseProps>& props, bool on,
                                                    const std::vector<ShowcaseCatalogEntry>& podiums, int64_t seed);
std::optional<ShowcaseProps> showcasePropsSwitched(const std::optional<ShowcaseProps>& props, bool on, int64_t seed);

// The header switches ("showcase-podium-switch", "showcase-props-switch") and the cards' rows.
QWidget* makeShowcasePodiumSwitch(const ShowcaseInspectorBuild& build);
QWidget* makeShowcasePropsSwitch(const ShowcaseInspectorBuild& build);
std::vector<QWidget*> makeShowcasePodiumRows(const ShowcaseInspectorBuild& build);
std::vector<QWidget*> makeShowcasePropsRows(const ShowcaseInspectorBuild& build);

}  // namespace vd
