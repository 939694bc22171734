// The Objects and Podium controls of the Scene tab: both edit the one props value of the
// Showcase, so switching one off leaves the other's part as it was. Also the labels the inspector
// shows for catalog entries.
#pragma once

#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/scene/showcase_prop_layout.h"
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

// A device finish: the catalog's label for the interface language, else its English one, else a
// built-in name for the common ids, else the id.
QString showcaseFinishLabel(const std::string& finishId, const ShowcaseCatalogEntry& entry);
// A podium finish: the catalog's label for the interface language, else the id with "_" as
// spaces and its first letter upper-cased.
QString showcasePodiumFinishLabel(const ShowcaseCatalogEntry& entry, const std::string& finishId);
// The colour the podium shows when no tint of its own is set.
uint32_t showcasePodiumColour(const ShowcaseCatalogEntry& entry, const ShowcaseProps& props);
// The props placed in a frame, not counting a podium standing first.
int showcasePlacedProps(const std::vector<ShowcasePropInstance>& instances, const ShowcaseProps& props);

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
