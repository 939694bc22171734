/*
 * Turns clicks, picks and drags in the Objects and Podium cards into new versions of the one
 * optional props value in the Showcase settings. Pure functions work out the next value; the
 * widget builders show the present one and wire their handlers to those functions. Most handlers
 * copy the props held when the widget was built, change the copy, wrap it with withProps and pass
 * it to the edit road with a step label. They therefore rely on the widgets being rebuilt after an
 * edit. The colour rows and the Count scrub start from the timeline handed to them at the moment
 * of the change instead.
 */
#include "ui/showcase/inspector/showcase_podium_props_rows.h"

#include "core/l10n/localization_service.h"
#include "core/l10n/localized.h"
#include "framework/canvas/to_qcolor.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/scene/showcase_prop_layout.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/color_picker/property_color.h"
#include "ui/showcase/inspector/showcase_inspector.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"
#include "ui/widgets/tessaryn_buttons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace vd {

QString showcaseEntryLabel(const ShowcaseCatalogEntry& entry) {
    const auto at = entry.labels.find(LocalizationService::languageCode());
    // An empty label counts as missing, so a blank catalog translation falls through to the
    // localised default instead of showing nothing.
    if (at != entry.labels.end() && !at->second.empty()) return QString::fromStdString(at->second);
    return localized(QString::fromStdString(entry.label));
}

std::vector<ShowcaseCatalogEntry> showcasePodiums(const ShowcaseAssetCatalog& catalog) {
    std::vector<ShowcaseCatalogEntry> podiums;
    for (const ShowcaseCatalogEntry& entry : catalog.ofKind(ShowcaseAssetKind::prop))
        if (entry.family == ShowcasePropFamily::podiums) podiums.push_back(entry);
    // The order matters beyond display: showcasePodiumSwitched takes the front entry as the podium
    // a newly switched-on card gets. Ids compare character by character, so "plinth_10" would come
    // before "plinth_2".
    std::sort(podiums.begin(), podiums.end(),
              [](const ShowcaseCatalogEntry& a, const ShowcaseCatalogEntry& b) { return a.id < b.id; });
    return podiums;
}

namespace {

// Looks a preset up by id; an unknown id yields the first preset, so the list must hold at least
// one. The result is a reference into what showcasePropPresets returns, and the callers here use
// it at once to apply a seed.
const ShowcasePropPreset& preset(const std::string& id) {
    for (const ShowcasePropPreset& each : showcasePropPresets())
        if (each.id == id) return each;
    return showcasePropPresets().front();
}

}  // namespace

std::optional<ShowcaseProps> showcasePodiumSwitched(const std::optional<ShowcaseProps>& props, bool on,
                                                    const std::vector<ShowcaseCatalogEntry>& podiums, int64_t seed) {
    if (on) {
        // With no podium to choose, the props go back as they came, so absent props stay absent
        // and the switch has no effect.
        if (podiums.empty()) return props;
        // Existing props keep their objects, finish and tint and merely gain a podium. Without
        // props, the preset supplies the remaining fields, and its count is then set to 0 so that
        // the podium arrives without scattered objects.
        ShowcaseProps base = props ? *props : preset("pastel_shapes").applyTo(seed);
        if (!props) base.count = 0;
        base.podium = podiums.front().id;
        return base;
    }
    if (!props) return props;
    // With no scattered objects, the podium was the last thing the props held, so the whole value
    // goes. Otherwise just the three podium fields are cleared and the objects keep their seed,
    // families and colours.
    if (!props->scatters()) return std::nullopt;
    ShowcaseProps next = *props;
    next.podium.reset();
    next.podiumFinish.reset();
    next.podiumTint.reset();
    return next;
}

std::optional<ShowcaseProps> showcasePropsSwitched(const std::optional<ShowcaseProps>& props, bool on, int64_t seed) {
    if (on) {
        // Absent props become the full preset with the given seed. Props kept alive by a podium
        // are filled in just where they would scatter nothing: a count of 0 becomes 6, and an
        // empty family set becomes shapes.
        if (!props) return preset("pastel_shapes").applyTo(seed);
        ShowcaseProps next = *props;
        if (next.count == 0) next.count = 6;
        if (next.families.empty()) next.families = {ShowcasePropFamily::shapes};
        return next;
    }
    if (!props) return props;
    // Without a podium the whole value is dropped. With one, the count alone goes to 0, which
    // keeps families, seed and colours for the next switch-on but not the number: 9 objects
    // switched off and on again come back as 6.
    if (!props->podium) return std::nullopt;
    ShowcaseProps next = *props;
    next.count = 0;
    return next;
}

namespace {

// Replaces the props as a whole and leaves the other settings as they are; passing no value
// removes the props from the Showcase. The given timeline is not modified, which lets handlers
// share one held snapshot.
ShowcaseTimeline withProps(const ShowcaseTimeline& showcase, const std::optional<ShowcaseProps>& props) {
    ShowcaseSettings settings = showcase.settings;
    settings.props = props;
    return showcaseWithSettings(showcase, settings);
}

// The label has no parent yet; whoever places the returned widget takes it over.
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
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const auto& props = showcase->settings.props;
    const auto road = build.roadHandle();
    // The handler runs long after this call and keeps this raw pointer, so the container must
    // outlive the switch. The timeline is held by shared pointer and stays alive with the handler.
    ProviderContainer* providers = &build.providers();
    auto* toggle = new TessarynSwitch(build.providers(), props && props->podium, [road, showcase, providers](bool on) {
        // The catalog is read at the moment of the tap, so podiums that were loaded after the
        // switch was built are found. No catalog gives an empty list, which showcasePodiumSwitched
        // treats as nothing to switch on.
        const std::optional<ShowcaseAssetCatalog> catalog = providers->read(showcaseLatestCatalogProvider);
        const std::vector<ShowcaseCatalogEntry> podiums =
            catalog ? showcasePodiums(*catalog) : std::vector<ShowcaseCatalogEntry>{};
        // The 1 is a filler: showcasePodiumSwitched reads the seed just when there are no props
        // yet, so a new one is requested in that case alone.
        const int64_t seed = showcase->settings.props ? 1 : ShowcaseInspector::debugNextPropSeed();
        road->change(withProps(*showcase, showcasePodiumSwitched(showcase->settings.props, on, podiums, seed)), "Podium");
    });
    toggle->setObjectName(QStringLiteral("showcase-podium-switch"));
    return toggle;
}

QWidget* makeShowcasePropsSwitch(const ShowcaseInspectorBuild& build) {
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const auto& props = showcase->settings.props;
    const auto road = build.roadHandle();
    // The switch shows whether objects are scattered, not whether props exist: props that hold a
    // podium and a count of 0 leave it off. The seed follows the same rule as in the podium
    // switch, with 1 as an unread filler.
    auto* toggle = new TessarynSwitch(build.providers(), props && props->scatters(), [road, showcase](bool on) {
        const int64_t seed = showcase->settings.props ? 1 : ShowcaseInspector::debugNextPropSeed();
        road->change(withProps(*showcase, showcasePropsSwitched(showcase->settings.props, on, seed)), "Objects");
    });
    toggle->setObjectName(QStringLiteral("showcase-props-switch"));
    return toggle;
}

namespace {

std::string languageCode() {
    return LocalizationService::languageCode();
}

// Treats an empty text like a missing one, so callers can move on to their next fallback with a
// single test.
std::optional<std::string> labelIn(const ShowcaseLabels& labels, const std::string& language) {
    const auto at = labels.find(language);
    if (at == labels.end() || at->second.empty()) return std::nullopt;
    return at->second;
}

// A copy: the catalog read here is a copy that ends with this call.
std::optional<ShowcaseCatalogEntry> podiumEntry(const ShowcaseInspectorBuild& build, const ShowcaseProps& props) {
    if (!props.podium) return std::nullopt;
    const std::optional<ShowcaseAssetCatalog> catalog = build.providers().read(showcaseLatestCatalogProvider);
    if (!catalog) return std::nullopt;
    const ShowcaseCatalogEntry* entry = (*catalog)[*props.podium];
    // The stored id may name something that is no longer a podium, or no prop at all; such an
    // entry is treated like a missing one, and the card then shows its hint instead of rows.
    if (!entry || entry->kind != ShowcaseAssetKind::prop || entry->family != ShowcasePropFamily::podiums)
        return std::nullopt;
    return *entry;
}

// A colour row on the edit road: each solid colour of a picker drag is written live into the
// props of the current Showcase (or of the build when it has none); the drag is one step.
QWidget* colourRow(const ShowcaseInspectorBuild& build, const QString& label, uint32_t shown,
                   std::function<ShowcaseProps(ShowcaseProps, uint32_t)> write, const std::string& commitLabel,
                   const QString& key) {
    auto* holder = new QWidget();
    auto* line = new QVBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // The gesture is tied to the holder, so the holder has to exist before the colour row whose
    // callbacks use the gesture.
    const ShowcaseInspectorBuild::Gesture gesture = build.gesture(holder, commitLabel);
    // Both callbacks need the same flag, and each keeps its own copy of its captures, hence the
    // shared pointer. It makes the gesture start once, on the first solid colour, and end just
    // when it was started.
    auto started = std::make_shared<bool>(false);
    const ShowcaseProps built = build.settings().props.value_or(ShowcaseProps{});
    PropertyRow* row = makePropertyColor(
        build.providers(), label, FillStyle(SolidFill{shown}),
        [gesture, started, write, built](const FillStyle& fill) {
            const SolidFill* solid = fill.solid();
            // A fill that is not a solid colour is passed over. A drag that yields nothing else
            // never starts the gesture, and the commit callback then has nothing to end.
            if (!solid) return;
            if (!*started) {
                *started = true;
                gesture.start();
            }
            const uint32_t colour = solid->color;
            // The edit applies to the timeline passed in at that moment, not to a snapshot, so
            // other props fields keep their current values while the drag runs. The props from
            // build time step in just when that timeline has none.
            gesture.change([write, built, colour](const ShowcaseTimeline& current) {
                return withProps(current, write(current.settings.props.value_or(built), colour));
            });
        },
        [gesture, started](const FillStyle&) {
            if (!*started) return;
            *started = false;
            gesture.end();
        });
    row->setObjectName(key);
    line->addWidget(row);
    return holder;
}

QWidget* switchRow(const ShowcaseInspectorBuild& build, const QString& label, bool value,
                   std::function<void(bool)> onChanged, const QString& key,
                   const std::optional<QString>& tooltip = std::nullopt) {
    auto* toggle = new TessarynSwitch(build.providers(), value, std::move(onChanged));
    toggle->setObjectName(key);
    // The switch stands at the right of the row.
    auto* holder = new QWidget();
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addWidget(toggle);
    return new PropertyRow(build.providers(), label, holder, nullptr, tooltip);
}

}  // namespace

QString showcaseFinishLabel(const std::string& finishId, const ShowcaseCatalogEntry& entry) {
    const auto labels = entry.finishLabels.find(finishId);
    // A catalog entry with neither the interface language nor English falls through to the
    // built-in names. For example, "navy" labelled in French alone gives the localised "Navy" in a
    // German interface.
    if (labels != entry.finishLabels.end()) {
        if (const auto own = labelIn(labels->second, languageCode())) return QString::fromStdString(*own);
        if (const auto english = labelIn(labels->second, "en")) return QString::fromStdString(*english);
    }
    static const std::map<std::string, const char*> builtIn = {
        {"copper", "Copper"}, {"graphite", "Graphite"}, {"navy", "Navy"}, {"sand", "Sand"}, {"silver", "Silver"}};
    const auto at = builtIn.find(finishId);
    // An id outside the table is shown raw, without localisation, since there is no known text to
    // translate.
    return at == builtIn.end() ? QString::fromStdString(finishId) : localized(at->second);
}

// Unlike the device finish, there is no step to the catalog's English label: the id itself is
// turned into the text to localise. "brushed_steel" becomes "brushed steel", then "Brushed steel",
// and that is looked up.
QString showcasePodiumFinishLabel(const ShowcaseCatalogEntry& entry, const std::string& finishId) {
    const auto labels = entry.finishLabels.find(finishId);
    if (labels != entry.finishLabels.end())
        if (const auto own = labelIn(labels->second, languageCode())) return QString::fromStdString(*own);
    QString text = QString::fromStdString(finishId).replace('_', ' ');
    // Indexing the first character needs a non-empty text, so an empty id skips this step.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return localized(text);
}

uint32_t showcasePodiumColour(const ShowcaseCatalogEntry& entry, const ShowcaseProps& props) {
    // In one-colour mode the objects' tint also colours a podium that has no finish chosen for it;
    // choosing a finish takes the podium out of that. The podium's own tint is not considered
    // here, so callers must put podiumTint first.
    if (props.colour == ShowcasePropColour::single && !props.podiumFinish && props.tint) return *props.tint;
    // The finish id resolved from the entry and props is matched against the entry's surfaces, and
    // the colour comes from the node named "Body". If no finish resolves, none matches or the
    // match has no such node, the fixed colour below is used.
    if (const std::optional<std::string> finish = showcasePodiumFinishOf(entry, props))
        for (const ShowcaseFinish& each : entry.finishSurfaces)
            if (each.id == *finish)
                for (const auto& [node, surface] : each.surfaces)
                    if (node == "Body") return surface.color;
    return 0xFFEFEAE2u;
}

int showcasePlacedProps(const std::vector<ShowcasePropInstance>& instances, const ShowcaseProps& props) {
    int placed = static_cast<int>(instances.size());
    // The count is tested first because front() needs a non-empty list. Five instances led by the
    // podium give 4; the same five led by something else give 5.
    if (placed > 0 && props.podium && instances.front().id == *props.podium) --placed;
    return placed;
}

std::vector<QWidget*> makeShowcasePodiumRows(const ShowcaseInspectorBuild& build) {
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const auto& props = showcase->settings.props;
    const std::optional<ShowcaseCatalogEntry> entry = props ? podiumEntry(build, *props) : std::nullopt;
    // The hint stands in for the rows when there are no props, no podium, no catalog yet, or an id
    // that does not lead to a podium.
    if (!props || !entry) return {hint(build, localized("A plinth under the device; the device stands on it"))};
    ProviderContainer& providers = build.providers();
    const auto road = build.roadHandle();
    // A copy, because the handlers below outlive this call and each builds its edit from these
    // values.
    const ShowcaseProps current = *props;
    std::vector<QWidget*> rows;

    const std::optional<ShowcaseAssetCatalog> catalog = providers.read(showcaseLatestCatalogProvider);
    std::vector<TessarynDropdownOption> shapes;
    for (const ShowcaseCatalogEntry& podium : showcasePodiums(*catalog)) {
        TessarynDropdownOption option;
        option.value = QString::fromStdString(podium.id);
        option.label = showcaseEntryLabel(podium);
        shapes.push_back(option);
    }
    auto* shape = new TessarynDropdown(providers, QString::fromStdString(entry->id), shapes,
                                       [road, showcase, current](const QString& id) {
                                           ShowcaseProps next = current;
                                           next.podium = id.toStdString();
                                           // Finishes are listed per podium, so the chosen one is
                                           // dropped with the old shape and the new podium starts
                                           // on Auto. A podium tint is a plain colour and carries
                                           // over.
                                           next.podiumFinish.reset();
                                           road->change(withProps(*showcase, next), "Podium");
                                       });
    shape->setObjectName(QStringLiteral("showcase-props-podium"));
    rows.push_back(new PropertyRow(providers, localized("Shape"), shape));

    std::vector<TessarynDropdownOption> surfaces;
    // The Auto option carries a blank value, which the handler below recognises with isEmpty and
    // turns into no finish at all.
    TessarynDropdownOption automatic;
    automatic.value = QString();
    automatic.label = localized("Auto");
    surfaces.push_back(automatic);
    for (const std::string& finish : entry->finishes) {
        TessarynDropdownOption option;
        option.value = QString::fromStdString(finish);
        option.label = showcasePodiumFinishLabel(*entry, finish);
        surfaces.push_back(option);
    }
    auto* surface = new TessarynDropdown(providers, QString::fromStdString(current.podiumFinish.value_or("")), surfaces,
                                         [road, showcase, current](const QString& id) {
                                             ShowcaseProps next = current;
                                             if (id.isEmpty())
                                                 next.podiumFinish.reset();
                                             else
                                                 next.podiumFinish = id.toStdString();
                                             // Picking a surface, Auto included, also removes the
                                             // tint; left in place, it would go on hiding the
                                             // colour of the surface just picked.
                                             next.podiumTint.reset();
                                             road->change(withProps(*showcase, next), "Podium");
                                         });
    surface->setObjectName(QStringLiteral("showcase-props-podium-finish"));
    rows.push_back(new PropertyRow(providers, localized("Surface"), surface));

    // The row shows the podium's own tint if there is one, else the colour its surface gives.
    // Dragging writes podiumTint alone, so the finish beneath stays stored and comes back when the
    // tint is cleared.
    rows.push_back(colourRow(
        build, localized("Colour"), current.podiumTint.value_or(showcasePodiumColour(*entry, current)),
        [](ShowcaseProps next, uint32_t colour) {
            next.podiumTint = colour;
            return next;
        },
        "Podium", QStringLiteral("showcase-props-podium-colour")));
    // The button exists just while a tint is set, so it appears or goes away when the rows are
    // next built.
    if (current.podiumTint) {
        auto* reset =
            new TessarynSecondaryButton(providers, localized("Use the surface colour"), [road, showcase, current] {
                ShowcaseProps next = current;
                next.podiumTint.reset();
                road->change(withProps(*showcase, next), "Podium");
            });
        reset->setObjectName(QStringLiteral("showcase-props-podium-tint-clear"));
        auto* line = new QWidget();
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        layout->addWidget(reset);
        rows.push_back(line);
    }
    return rows;
}

std::vector<QWidget*> makeShowcasePropsRows(const ShowcaseInspectorBuild& build) {
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const auto& stored = showcase->settings.props;
    if (!stored || !stored->scatters())
        return {hint(build, localized("Stones, shapes, plinths and leaves round the device, placed at random."))};
    ProviderContainer& providers = build.providers();
    const auto road = build.roadHandle();
    const ShowcaseProps props = *stored;
    // Shared by the handlers below, each of which keeps a copy. It writes onto the timeline held
    // at build time, so the props passed in must be complete and not just the changed field.
    const auto commit = [road, showcase](const ShowcaseProps& next, const char* label) {
        road->change(withProps(*showcase, next), label);
    };
    std::vector<QWidget*> rows;

    std::vector<TessarynDropdownOption> presets;
    // Custom is listed just while no preset is in force, as the name for hand-edited props. It
    // describes a state and cannot be applied, so picking it does nothing.
    if (!props.presetId) {
        TessarynDropdownOption custom;
        custom.value = QString();
        custom.label = localized("Custom");
        presets.push_back(custom);
    }
    for (const ShowcasePropPreset& preset : showcasePropPresets()) {
        TessarynDropdownOption option;
        option.value = QString::fromStdString(preset.id);
        option.label = localized(QString::fromStdString(preset.label));
        presets.push_back(option);
    }
    auto* preset = new TessarynDropdown(
        providers, QString::fromStdString(props.presetId.value_or("")), presets, [commit, props](const QString& id) {
            if (id.isEmpty()) return;
            // Applying a preset passes on the seed and the podium's shape, finish and tint, so the
            // podium card is unaffected; the other fields come from the preset.
            for (const ShowcasePropPreset& each : showcasePropPresets())
                if (each.id == id.toStdString())
                    commit(each.applyTo(props.seed, props.podium, props.podiumFinish, props.podiumTint), "Objects");
        });
    preset->setObjectName(QStringLiteral("showcase-props-preset"));
    rows.push_back(new PropertyRow(providers, localized("Preset"), preset));

    struct Family {
        ShowcasePropFamily family;
        const char* label;
        const char* name;
    };
    // The label is the text to localise and the name ends the object name, and the two can differ:
    // Stones has the key "showcase-props-family-rocks".
    static const Family families[] = {{ShowcasePropFamily::shapes, "Shapes", "shapes"},
                                      {ShowcasePropFamily::rocks, "Stones", "rocks"},
                                      {ShowcasePropFamily::podiums, "Plinths", "podiums"},
                                      {ShowcasePropFamily::nature, "Nature", "nature"}};
    for (const Family& family : families) {
        rows.push_back(switchRow(
            build, localized(family.label), props.families.contains(family.family),
            [commit, props, which = family.family](bool on) {
                std::set<ShowcasePropFamily> next = props.families;
                if (on)
                    next.insert(which);
                else
                    next.erase(which);
                // At least one family stays on.
                if (next.empty()) return;
                // A change of families takes the props off their preset, so the dropdown shows
                // Custom on the next build. The explicit asset list is emptied along with it, so
                // it cannot linger from the earlier choice.
                ShowcaseProps changed = props;
                changed.presetId.reset();
                changed.assetIds.clear();
                changed.families = next;
                commit(changed, "Objects");
            },
            QStringLiteral("showcase-props-family-") + QString::fromUtf8(family.name)));
    }

    // Props with split basalt get neither the count, the fit hint nor the float switch; colour and
    // shuffle stay available.
    if (!props.hasSplitBasalt()) {
        rows.push_back(build.scrub(
            localized("Count"), static_cast<double>(props.count),
            [](const ShowcaseTimeline& current, double v) {
                ShowcaseProps next = current.settings.props.value_or(ShowcaseProps{});
                // The scrub delivers fractions and a plain cast would cut them off: 6.7 has to
                // become 7, not 6.
                next.count = static_cast<int64_t>(std::round(v));
                next.presetId.reset();
                next.assetIds.clear();
                return withProps(current, next);
            },
            "Objects", 1, 12));
        if (const std::optional<ShowcaseShot>& shot = providers.read(showcaseShotProvider)) {
            // Compares what the current shot really placed with what was asked for. With a count
            // of 8 and six instances led by the podium, 5 were placed and the hint reads "5 of 8".
            // Without a shot there is nothing to compare and no hint.
            const int placed = showcasePlacedProps(shot->propInstances, props);
            if (placed < props.count) {
                auto* fit = hint(build, localized("%@ of %@ fit round this device",
                                                  {QString::number(placed), QString::number(props.count)}));
                fit->setObjectName(QStringLiteral("showcase-props-fit"));
                rows.push_back(fit);
            }
        }
        rows.push_back(switchRow(
            build, localized("Float"), props.floating,
            [commit, props](bool on) {
                // Unlike the count and the families, floating leaves presetId in place, so the
                // dropdown goes on naming the preset.
                ShowcaseProps next = props;
                next.floating = on;
                commit(next, "Objects");
            },
            QStringLiteral("showcase-props-float"),
            localized("Hanging objects bob and sway; ones on the floor stay put")));
    }

    rows.push_back(
        makePropertySegmented(providers, localized("Colour"), {localized("Mixed"), localized("One")},
                              props.colour == ShowcasePropColour::single ? 1 : 0, [commit, props](int index) {
                                  ShowcaseProps next = props;
                                  next.colour = index == 1 ? ShowcasePropColour::single : ShowcasePropColour::mixed;
                                  next.presetId.reset();
                                  commit(next, "Objects");
                              },
                              {localized("Each object in one of its own finishes"),
                               localized("Every object in one colour")}));
    // The tint counts just in one-colour mode, so its row is left out otherwise. It can also
    // change the podium: showcasePodiumColour uses this tint when no podium finish is chosen.
    if (props.colour == ShowcasePropColour::single)
        rows.push_back(colourRow(
            build, localized("Tint"), props.tint.value_or(0xFFEDE6DAu),
            [](ShowcaseProps next, uint32_t colour) {
                next.tint = colour;
                next.presetId.reset();
                return next;
            },
            "Objects", QStringLiteral("showcase-props-tint")));

    auto* shuffle = new TessarynSecondaryButton(providers, localized("Shuffle"), [road, showcase, props] {
        // Only the seed changes, so preset, count, families and colours survive a shuffle.
        ShowcaseProps next = props;
        next.seed = ShowcaseInspector::debugNextPropSeed();
        road->change(withProps(*showcase, next), "Shuffle objects");
    });
    shuffle->setIcon(inspector_glyphs::shuffle);
    shuffle->setObjectName(QStringLiteral("showcase-props-shuffle"));
    rows.push_back(shuffle);
    return rows;
}

}  // namespace vd
