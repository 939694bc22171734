#include "ui/showcase/inspector/showcase_podium_props_rows.h"

#include "core/l10n/localized.h"
#include "framework/canvas/to_qcolor.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/scene/showcase_prop_layout.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/showcase/inspector/showcase_inspector.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_buttons.h"

#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vd {

QString showcaseEntryLabel(const ShowcaseCatalogEntry& entry) {
    const QString language = QLocale().name().section('_', 0, 0);
    const auto at = entry.labels.find(language.toStdString());
    if (at != entry.labels.end() && !at->second.empty()) return QString::fromStdString(at->second);
    return localized(QString::fromStdString(entry.label));
}

std::vector<ShowcaseCatalogEntry> showcasePodiums(const ShowcaseAssetCatalog& catalog) {
    std::vector<ShowcaseCatalogEntry> podiums;
    for (const ShowcaseCatalogEntry& entry : catalog.ofKind(ShowcaseAssetKind::prop))
        if (entry.family == ShowcasePropFamily::podiums) podiums.push_back(entry);
    std::sort(podiums.begin(), podiums.end(),
              [](const ShowcaseCatalogEntry& a, const ShowcaseCatalogEntry& b) { return a.id < b.id; });
    return podiums;
}

namespace {

const ShowcasePropPreset& preset(const std::string& id) {
    for (const ShowcasePropPreset& each : showcasePropPresets())
        if (each.id == id) return each;
    return showcasePropPresets().front();
}

}  // namespace

std::optional<ShowcaseProps> showcasePodiumSwitched(const std::optional<ShowcaseProps>& props, bool on,
                                                    const std::vector<ShowcaseCatalogEntry>& podiums, int64_t seed) {
    if (on) {
        if (podiums.empty()) return props;
        ShowcaseProps base = props ? *props : preset("pastel_shapes").applyTo(seed);
        if (!props) base.count = 0;
        base.podium = podiums.front().id;
        return base;
    }
    if (!props) return props;
    if (!props->scatters()) return std::nullopt;
    ShowcaseProps next = *props;
    next.podium.reset();
    next.podiumFinish.reset();
    next.podiumTint.reset();
    return next;
}

std::optional<ShowcaseProps> showcasePropsSwitched(const std::optional<ShowcaseProps>& props, bool on, int64_t seed) {
    if (on) {
        if (!props) return preset("pastel_shapes").applyTo(seed);
        ShowcaseProps next = *props;
        if (next.count == 0) next.count = 6;
        if (next.families.empty()) next.families = {ShowcasePropFamily::shapes};
        return next;
    }
    if (!props) return props;
    if (!props->podium) return std::nullopt;
    ShowcaseProps next = *props;
    next.count = 0;
    return next;
}

namespace {

ShowcaseTimeline withProps(const ShowcaseTimeline& showcase, const std::optional<ShowcaseProps>& props) {
    ShowcaseSettings settings = showcase.settings;
    settings.props = props;
    return showcaseWithSettings(showcase, settings);
}

QWidget* hint(const ShowcaseInspectorBuild& build, const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(toQColor(build.palette().textSecondary).name()));
    return label;
}

}  // namespace

QWidget* makeShowcasePodiumSwitch(const ShowcaseInspectorBuild& build) {
    const ShowcaseTimeline showcase = build.showcase();
    const auto& props = showcase.settings.props;
    const auto road = build.roadHandle();
    ProviderContainer* providers = &build.providers();
    auto* toggle = new TessarynSwitch(build.providers(), props && props->podium, [road, showcase, providers](bool on) {
        const std::optional<ShowcaseAssetCatalog> catalog = providers->read(showcaseLatestCatalogProvider);
        const std::vector<ShowcaseCatalogEntry> podiums =
            catalog ? showcasePodiums(*catalog) : std::vector<ShowcaseCatalogEntry>{};
        const int64_t seed = showcase.settings.props ? 1 : ShowcaseInspector::debugNextPropSeed();
        road->change(withProps(showcase, showcasePodiumSwitched(showcase.settings.props, on, podiums, seed)), "Podium");
    });
    toggle->setObjectName(QStringLiteral("showcase-podium-switch"));
    return toggle;
}

QWidget* makeShowcasePropsSwitch(const ShowcaseInspectorBuild& build) {
    const ShowcaseTimeline showcase = build.showcase();
    const auto& props = showcase.settings.props;
    const auto road = build.roadHandle();
    auto* toggle = new TessarynSwitch(build.providers(), props && props->scatters(), [road, showcase](bool on) {
        const int64_t seed = showcase.settings.props ? 1 : ShowcaseInspector::debugNextPropSeed();
        road->change(withProps(showcase, showcasePropsSwitched(showcase.settings.props, on, seed)), "Objects");
    });
    toggle->setObjectName(QStringLiteral("showcase-props-switch"));
    return toggle;
}

std::vector<QWidget*> makeShowcasePodiumRows(const ShowcaseInspectorBuild& build) {
    const auto& props = build.settings().props;
    if (!props || !props->podium) return {hint(build, localized("A plinth under the device; the device stands on it"))};
    return {makePropertyValue(build.providers(), localized("Shape"), QString::fromStdString(*props->podium))};
}

std::vector<QWidget*> makeShowcasePropsRows(const ShowcaseInspectorBuild& build) {
    const ShowcaseTimeline showcase = build.showcase();
    const auto& props = showcase.settings.props;
    if (!props || !props->scatters())
        return {hint(build, localized("Stones, shapes, plinths and leaves round the device, placed at random."))};
    std::vector<QWidget*> rows;
    if (!props->hasSplitBasalt()) {
        rows.push_back(build.scrub(
            localized("Count"), static_cast<double>(props->count),
            [](const ShowcaseTimeline& current, double v) {
                ShowcaseProps next = current.settings.props.value_or(ShowcaseProps{});
                next.count = static_cast<int64_t>(std::round(v));
                next.presetId.reset();
                next.assetIds.clear();
                return withProps(current, next);
            },
            "Objects", 1, 12));
    }
    const auto road = build.roadHandle();
    auto* shuffle = new TessarynSecondaryButton(build.providers(), localized("Shuffle"), [road, showcase] {
        ShowcaseProps next = *showcase.settings.props;
        next.seed = ShowcaseInspector::debugNextPropSeed();
        road->change(withProps(showcase, next), "Shuffle objects");
    });
    shuffle->setObjectName(QStringLiteral("showcase-props-shuffle"));
    rows.push_back(shuffle);
    return rows;
}

}  // namespace vd
