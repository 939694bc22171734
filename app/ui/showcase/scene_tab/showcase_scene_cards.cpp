/*
 * Builds the cards of the scene tab: environment, objects, podium, colour, key light, rim light
 * and fill light. Each row turns a control's value into new settings, and the edit road or a
 * gesture carries them into the Showcase. Scrubs and colour pickers work on the settings handed to
 * them at that moment, while dropdowns, segments and switches start from the timeline held when
 * the card was built. Picking an environment from the library takes a longer path: a coroutine
 * prepares it, with the shared preparing flag raised, and then applies it to the timeline as it
 * stands by then.
 */
#include "ui/showcase/scene_tab/showcase_scene_cards.h"

#include "core/l10n/localized.h"
#include "framework/logging/log.h"
#include "core/fill/fill_style.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/environments/environment_providers.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/color_picker/property_color.h"
#include "ui/hdri_browser/hdri_browser_body.h"
#include "ui/hdri_browser/hdri_browser_panel.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"
#include "ui/showcase/scene_tab/showcase_environment_tile.h"
#include "ui/showcase/scene_tab/showcase_scene_settings.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <array>
#include <memory>
#include <utility>

namespace vd {
namespace {

// Set once the library panel was opened: its listing then exists, and the tile may show
// thumbnails from it without ever starting a listing request of its own.
bool& libraryListingOpened() {
    // One flag for the whole process. The browse callback of environmentTile raises it and nothing
    // lowers it again, so it outlasts rebuilds of the inspector.
    static bool opened = false;
    return opened;
}

using SettingsWrite = std::function<ShowcaseSettings(const ShowcaseSettings&, double)>;

// A row's write as a Showcase write: the settings replaced, nothing else.
std::function<ShowcaseTimeline(const ShowcaseTimeline&, double)> settingsWrite(SettingsWrite write) {
    // Passes the settings of the timeline it is given to the inner write, not a copy from build
    // time, so successive scrub steps add up.
    return [write = std::move(write)](const ShowcaseTimeline& timeline, double v) {
        return showcaseWithSettings(timeline, write(timeline.settings, v));
    };
}

// A scrub row with a stable object name, so the row can be found across rebuilds.
QWidget* namedScrub(ShowcaseInspectorBuild& build, const QString& name, const QString& label, double value,
                    std::function<ShowcaseTimeline(const ShowcaseTimeline&, double)> write,
                    const std::string& commitLabel, double min, double max, double step, int decimals,
                    const QString& unit, const std::optional<QString>& tooltip = std::nullopt) {
    QWidget* row = build.scrub(label, value, std::move(write), commitLabel, min, max, step, decimals, unit, tooltip);
    row->setObjectName(name);
    return row;
}

// "Strength" → "strength", "Elevation" → "elevation".
QString rowName(const QString& prefix, const char* label) {
    // Takes the untranslated label, so the object name is the same in every language: "Angle"
    // under "showcase-key-light-" becomes "showcase-key-light-angle".
    return prefix + QString::fromUtf8(label).toLower();
}

ShowcaseTimeline withSettings(const ShowcaseTimeline& timeline, const ShowcaseSettings& settings) {
    return showcaseWithSettings(timeline, settings);
}

std::vector<ShowcasePolyHavenEnvRecord> preparedRecords(ProviderContainer& providers) {
    // Null as long as the provider has no value; callers then get an empty list and go on without
    // prepared environments.
    const auto* records = providers.read(showcasePolyHavenEnvsProvider).valueOrNull();
    return records ? *records : std::vector<ShowcasePolyHavenEnvRecord>{};
}

// Gives no picture, and so leaves the tile its gradient, when the environment has no asset id, the
// library was not opened yet, the listing has no value, or the asset has no thumbnail address.
std::optional<QString> thumbnailFor(ProviderContainer& providers, const std::optional<ShowcaseCatalogEntry>& entry,
                                    const std::string& environmentId) {
    const std::optional<std::string> assetId = showcaseEnvironmentAssetId(entry, environmentId);
    // This test has to stay ahead of the provider read below, because the read itself could start
    // the listing request.
    if (!assetId || !libraryListingOpened()) return std::nullopt;
    const auto* listing = providers.read(polyHavenHdrisProvider).valueOrNull();
    if (!listing) return std::nullopt;
    for (const PolyHavenAsset& asset : *listing)
        if (asset.id == *assetId && !asset.thumbnailUrl.empty()) return QString::fromStdString(asset.thumbnailUrl);
    return std::nullopt;
}

// Prepares a picked library asset and then selects it. The asset is taken by value and the road
// weakly, so a long preparation neither depends on the panel's data nor keeps a closed inspector's
// road alive. The container is a plain pointer and must still exist when the preparation ends,
// even if it has been disposed by then.
Task<void> useEnvironment(ProviderContainer* providers, std::weak_ptr<ShowcaseInspectorEditRoad> road,
                          PolyHavenAsset asset) {
    // The caller's references may be gone at the first suspension: everything used later is owned.
    providers->notifier(showcaseEnvironmentPreparingProvider).set(true);
    const std::string environmentId = showcasePolyHavenEnvId(asset.id);
    // The shared pointer keeps the store alive across the suspension below.
    const std::shared_ptr<ShowcasePolyHavenEnvStore> store = providers->read(showcasePolyHavenEnvStoreProvider);
    ShowcaseEnvResult result;
    // An exception is logged and leaves `result` as constructed, so the code carries on to lower
    // the flag and to the ready() check instead of leaving the coroutine here.
    try {
        QFuture<ShowcaseEnvResult> preparing = store->ensure(environmentId, asset);
        result = co_await preparing;
    } catch (const std::exception& error) {
        logWarning("[showcase]", std::string("preparing an environment failed: ").append(error.what()));
    }
    const std::shared_ptr<ShowcaseInspectorEditRoad> live = road.lock();
    // Tested before the notifier is touched, since a disposed container can no longer be used to
    // lower the flag.
    if (providers->isDisposed()) co_return;
    // Cleared also when the inspector has gone, so the next one does not stay busy for ever.
    providers->notifier(showcaseEnvironmentPreparingProvider).set(false);
    if (!live) co_return;
    // The notice comes after the check for a live road, so a failure is not announced once the
    // inspector has gone.
    if (!result.ready()) {
        showTessarynNotice(localized("Could not prepare %@.", {QString::fromStdString(asset.name)}), NoticeKind::error);
        co_return;
    }
    // Makes the provider load its records again, so that the new environment can turn up in the
    // scene list and give the tile its name and key colour.
    providers->invalidate(showcasePolyHavenEnvsProvider);
    // Read only now, after the wait, so edits made while the environment was being prepared are
    // kept and just the environment id changes.
    if (const std::optional<ShowcaseTimeline> current = live->current()) {
        ShowcaseSettings settings = current->settings;
        settings.environmentId = environmentId;
        live->change(withSettings(*current, settings), localized("Environment").toStdString());
    }
}

// Builds the tile and the callback that opens the library. The callback holds the container and
// the road but not this build object, which it may outlive.
QWidget* environmentTile(ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const std::string& id = build.settings().environmentId;
    const std::vector<ShowcasePolyHavenEnvRecord> records = preparedRecords(providers);
    const std::optional<ShowcaseCatalogEntry>& entry = build.environment();
    ProviderContainer* container = &providers;
    std::weak_ptr<ShowcaseInspectorEditRoad> road = build.roadHandle();
    // The callback is needed to construct the tile, yet it also needs the tile to find its window.
    // This shared, initially empty pointer solves that: it is filled once the tile exists, and
    // turns null again when the tile is destroyed.
    auto context = std::make_shared<QPointer<QWidget>>();
    // The tile is rebuilt with the inspector; the panel's answer goes to the road, not the tile.
    auto browse = [container, road, context] {
        // Raised before the panel is shown, so a tile rebuilt from here on may look for its
        // thumbnail in the listing.
        libraryListingOpened() = true;
        QWidget* anchor = *context ? (*context)->window() : nullptr;
        // The answer may arrive after the tile has been rebuilt, so the inner callback captures no
        // widget. The task is discarded because useEnvironment reports its own failure.
        HdriBrowserPanel::show(anchor, *container, [container, road](const InstalledHdri& installed) {
            static_cast<void>(useEnvironment(container, road, installed.asset));
        });
    };
    auto* tile = new ShowcaseEnvironmentTile(providers, showcaseEnvironmentName(entry, id, records),
                                             showcaseEnvironmentKeyColor(entry, id, records),
                                             thumbnailFor(providers, entry, id), browse);
    *context = tile;
    return tile;
}

}  // namespace

Task<void> showcaseUseEnvironment(ProviderContainer& providers, std::weak_ptr<ShowcaseInspectorEditRoad> road,
                                  PolyHavenAsset asset) {
    // This function is no coroutine itself: it passes the container's address on and moves the
    // other arguments into the coroutine's parameters.
    return useEnvironment(&providers, std::move(road), std::move(asset));
}

// Combines the scene dropdown, the picture tile and three scrubs. All of them commit under the one
// label "Environment".
ShowcaseTabbedCard showcaseEnvironmentCard(ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const ShowcaseSettings& settings = build.settings();
    const std::string label = localized("Environment").toStdString();
    std::vector<QWidget*> rows;

    std::vector<TessarynDropdownOption> options;
    const std::optional<ShowcaseAssetCatalog>& catalog = providers.read(showcaseLatestCatalogProvider);
    // Without a loaded catalog the options come from the prepared records and the current id
    // alone. The current id is passed in along with them, as the dropdown below uses it as its
    // selected value.
    for (const ShowcaseEnvironmentOption& option :
         showcaseEnvironmentOptions(catalog ? catalog->entries() : std::vector<ShowcaseCatalogEntry>{},
                                    preparedRecords(providers), settings.environmentId)) {
        TessarynDropdownOption made;
        made.value = QString::fromStdString(option.value);
        made.label = option.label;
        options.push_back(std::move(made));
    }
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    auto road = build.roadHandle();
    // The option value is the environment id itself, so the chosen text goes into the settings
    // unchanged. The id is the one setting that differs from the held timeline.
    auto* scene = new TessarynDropdown(providers, QString::fromStdString(settings.environmentId), std::move(options),
                                       [road, showcase, label](const QString& value) {
                                           ShowcaseSettings next = showcase->settings;
                                           next.environmentId = value.toStdString();
                                           road->change(withSettings(*showcase, next), label);
                                       });
    scene->setObjectName(QStringLiteral("showcase-environment-scene"));
    rows.push_back(new PropertyRow(providers, localized("Scene"), scene));
    rows.push_back(environmentTile(build));

    // Stored as a factor and shown in percent: 1.5 appears as 150, and dragging to the upper end
    // of 400 stores 4.0.
    rows.push_back(namedScrub(build, QStringLiteral("showcase-environment-intensity"), localized("Intensity"),
                              settings.environmentIntensity * 100,
                              settingsWrite([](const ShowcaseSettings& s, double v) {
                                  return s.copyWith(ShowcaseSettingsChange{.environmentIntensity = v / 100});
                              }),
                              label, 0, 400, 1, 0, QStringLiteral("%")));
    // Stored in degrees just as shown, so this row needs no conversion.
    rows.push_back(namedScrub(build, QStringLiteral("showcase-environment-rotation"), localized("Rotation"),
                              settings.environmentRotationDeg, settingsWrite([](const ShowcaseSettings& s, double v) {
                                  ShowcaseSettings next = s;
                                  next.environmentRotationDeg = v;
                                  return next;
                              }),
                              label, -180, 180, 1, 0, QStringLiteral("\u00b0")));
    rows.push_back(
        namedScrub(build, QStringLiteral("showcase-environment-ambient"), localized("Ambient"),
                   showcaseAmbientPercent(settings), settingsWrite([](const ShowcaseSettings& s, double v) {
                       // The percentage is stored as a share, 40 as 0.4. Unlike the two rows
                       // above, the result passes through `lit` before it is written.
                       return ShowcaseInspectorBuild::lit(s.copyWith(ShowcaseSettingsChange{.envFill = v / 100}));
                   }),
                   label, 0, 100, 1, 0, QStringLiteral("%"), localized("The environment's share of the light")));
    return build.card(localized("Environment"), inspector_glyphs::mountains, rows, ShowcaseInspectorCard::environment);
}

// Shows only the source choice while the scene provides the light. The scrubs and the colour row
// appear once the settings hold a light of their own, because the absence of that value is what
// "Scene" means.
ShowcaseTabbedCard showcaseKeyLightCard(ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const std::string label = localized("Light").toStdString();
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    // A copy, because the segment callback below uses it later to derive the custom light.
    const std::optional<ShowcaseCatalogEntry> environment = build.environment();
    auto road = build.roadHandle();
    std::vector<QWidget*> rows;
    rows.push_back(makePropertySegmented(
        providers, localized("Source"), {localized("Scene"), localized("Custom")}, showcase->settings.light ? 1 : 0,
        [road, showcase, environment, label](int index) {
            // Switching to "Custom" derives a light from the held settings and the environment;
            // switching to "Scene" passes no light, which removes the custom one.
            const std::optional<ShowcaseLightSetting> light =
                index == 1 ? std::optional(showcaseCustomKeyLight(showcase->settings, environment)) : std::nullopt;
            road->change(withSettings(*showcase, showcasePutKeyLight(showcase->settings, light)), label);
        }));
    if (showcase->settings.light) {
        // Supplies the values the rows show at first, and stands in for the light in a write whose
        // settings no longer hold one.
        const ShowcaseLightSetting built = *showcase->settings.light;
        // Each change starts from the live light, so one drag builds on itself.
        const auto lightWrite = [built](std::function<ShowcaseLightSetting(const ShowcaseLightSetting&, double)> set) {
            // The row's setter changes one property of that light, and showcasePutKeyLight places
            // the whole light back into the settings.
            return settingsWrite([built, set = std::move(set)](const ShowcaseSettings& s, double v) {
                return showcasePutKeyLight(s, set(s.light ? *s.light : built, v));
            });
        };
        // One entry for each scrub, in display order. The label has two uses, as translation key
        // and as source of the object name, so renaming one changes both. Each setter names its
        // property by position in showcaseLightWith, and std::nullopt stands for the properties it
        // does not set.
        const struct {
            const char* label;
            double shown;
            double min, max, step;
            int decimals;
            const char* unit;
            std::function<ShowcaseLightSetting(const ShowcaseLightSetting&, double)> set;
        } scrubs[] = {
            {"Angle", built.yawDeg, -180, 180, 1, 0, "\u00b0",
             [](const ShowcaseLightSetting& l, double v) { return showcaseLightWith(l, v); }},
            {"Elevation", built.elevationDeg, 5, 90, 1, 0, "\u00b0",
             [](const ShowcaseLightSetting& l, double v) { return showcaseLightWith(l, std::nullopt, v); }},
            {"Strength", built.intensity / 1000, 0, 200, 0.5, 1, "k lx",
             [](const ShowcaseLightSetting& l, double v) {
                 // The row shows thousands: a stored 50000 appears as 50, and a drag to 50.5
                 // stores 50500.
                 return showcaseLightWith(l, std::nullopt, std::nullopt, v * 1000);
             }},
            {"Softness", built.softness, 0.25, 20, 0.25, 2, "",
             [](const ShowcaseLightSetting& l, double v) {
                 return showcaseLightWith(l, std::nullopt, std::nullopt, std::nullopt, v);
             }},
        };
        for (const auto& s : scrubs)
            rows.push_back(namedScrub(build, rowName(QStringLiteral("showcase-key-light-"), s.label),
                                      localized(QString::fromUtf8(s.label)), s.shown, lightWrite(s.set), label, s.min,
                                      s.max, s.step, s.decimals, QString::fromUtf8(s.unit)));
        // The picker's callbacks need the gesture, but the gesture can be made only from the
        // finished row. A shared empty one is captured first and assigned after the row exists,
        // before the user can reach it.
        auto gesture = std::make_shared<ShowcaseInspectorBuild::Gesture>();
        PropertyRow* colour = makePropertyColor(
            providers, localized("Color"), FillStyle(SolidFill{built.color}),
            [gesture, built](const FillStyle& fill) {
                // The picker hands over a general fill; a light takes a single colour, so any
                // other kind of fill is ignored.
                const SolidFill* solid = fill.solid();
                if (!solid) return;
                // Called ahead of each change because the picker offers just two callbacks here,
                // one for a change and one for the end, and none for the beginning.
                gesture->start();
                gesture->change([&](const ShowcaseTimeline& t) {
                    // Taken from the timeline in the gesture, so an angle or strength changed
                    // since the card was built is kept.
                    const ShowcaseLightSetting light = t.settings.light ? *t.settings.light : built;
                    return withSettings(
                        t,
                        showcasePutKeyLight(t.settings, showcaseLightWith(light, std::nullopt, std::nullopt,
                                                                          std::nullopt, std::nullopt, solid->color)));
                });
            },
            [gesture](const FillStyle&) { gesture->end(); });
        *gesture = build.gesture(colour, label);
        rows.push_back(colour);
    }
    return build.card(localized("Key light"), inspector_glyphs::sun, rows, ShowcaseInspectorCard::keyLight);
}

// Serves both spot lights, which differ in title, object names, default values and the settings
// field they live in. `rim` selects the rim light, otherwise the fill light, and has to be passed
// on to every helper that writes, or the edit would land on the other light.
ShowcaseTabbedCard showcaseSpotLightCard(ShowcaseInspectorBuild& build, bool rim) {
    ProviderContainer& providers = build.providers();
    const QString title = rim ? localized("Rim light") : localized("Fill light");
    const std::string label = title.toStdString();
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const std::optional<ShowcaseSpotLight> spot = rim ? showcase->settings.rimLight : showcase->settings.fillLight;
    auto road = build.roadHandle();
    // A light that is off is stored as no value at all. Switching on therefore starts from the
    // defaults for this kind of light, not from the values it had before it was switched off.
    auto* toggle = new TessarynSwitch(providers, spot.has_value(), [road, showcase, rim, label](bool on) {
        const std::optional<ShowcaseSpotLight> light = on ? std::optional(showcaseDefaultSpot(rim)) : std::nullopt;
        road->change(withSettings(*showcase, showcasePutSpot(showcase->settings, light, rim)), label);
    });
    toggle->setObjectName(rim ? QStringLiteral("showcase-rim-switch") : QStringLiteral("showcase-fill-switch"));

    std::vector<QWidget*> rows;
    // With the light off the card has no rows but still carries its switch, so the light can be
    // turned on again.
    if (spot) {
        const ShowcaseSpotLight built = *spot;
        const auto spotWrite = [built, rim](std::function<ShowcaseSpotLight(ShowcaseSpotLight, double)> set) {
            return settingsWrite([built, rim, set = std::move(set)](const ShowcaseSettings& s, double v) {
                // Both branches name members of `s`, so the reference binds to the stored light
                // without a copy. If the light has been removed meanwhile, the values from build
                // time are used.
                const std::optional<ShowcaseSpotLight>& live = rim ? s.rimLight : s.fillLight;
                return showcasePutSpot(s, set(live ? *live : built, v), rim);
            });
        };
        // The same scheme as the key light's table, but the setters take the light by value,
        // change one field of that copy and return it. The lower end of "Elevation" is negative
        // here, so a spot can sit below the horizontal, which the key light's range of 5 to 90
        // does not allow.
        const struct {
            const char* label;
            double shown;
            double min, max, step;
            int decimals;
            const char* unit;
            std::function<ShowcaseSpotLight(ShowcaseSpotLight, double)> set;
        } scrubs[] = {
            {"Angle", built.yawDeg, -180, 180, 1, 0, "\u00b0",
             [](ShowcaseSpotLight l, double v) {
                 l.yawDeg = v;
                 return l;
             }},
            {"Elevation", built.elevationDeg, -80, 85, 1, 0, "\u00b0",
             [](ShowcaseSpotLight l, double v) {
                 l.elevationDeg = v;
                 return l;
             }},
            {"Distance", built.distanceM, 0.3, 5, 0.05, 2, "m",
             [](ShowcaseSpotLight l, double v) {
                 l.distanceM = v;
                 return l;
             }},
            {"Strength", built.intensity / 1000, 0, 2000, 5, 0, "k lm",
             [](ShowcaseSpotLight l, double v) {
                 // Shown in thousands: a stored 250000 appears as 250, and one step of 5 adds
                 // 5000.
                 l.intensity = v * 1000;
                 return l;
             }},
            {"Cone", built.coneDeg, 5, 80, 1, 0, "\u00b0",
             [](ShowcaseSpotLight l, double v) {
                 l.coneDeg = v;
                 return l;
             }},
        };
        // The setters are copied into the write callbacks, so those do not depend on the local
        // table once the card is built.
        for (const auto& s : scrubs)
            rows.push_back(namedScrub(
                build,
                rowName(rim ? QStringLiteral("showcase-rim-light-") : QStringLiteral("showcase-fill-light-"), s.label),
                localized(QString::fromUtf8(s.label)), s.shown, spotWrite(s.set), label, s.min, s.max, s.step,
                s.decimals, QString::fromUtf8(s.unit)));
        // Captured empty and assigned after the row exists, for the same reason as in the key
        // light card.
        auto gesture = std::make_shared<ShowcaseInspectorBuild::Gesture>();
        PropertyRow* colour = makePropertyColor(
            providers, localized("Color"), FillStyle(SolidFill{built.color}),
            [gesture, built, rim](const FillStyle& fill) {
                const SolidFill* solid = fill.solid();
                if (!solid) return;
                gesture->start();
                gesture->change([&](const ShowcaseTimeline& t) {
                    const std::optional<ShowcaseSpotLight>& live = rim ? t.settings.rimLight : t.settings.fillLight;
                    // A copy of the live light with just its colour replaced; the other fields
                    // keep what the timeline in the gesture holds.
                    ShowcaseSpotLight light = live ? *live : built;
                    light.color = solid->color;
                    return withSettings(t, showcasePutSpot(t.settings, light, rim));
                });
            },
            [gesture](const FillStyle&) { gesture->end(); });
        *gesture = build.gesture(colour, label);
        rows.push_back(colour);
    }
    return build.card(title, inspector_glyphs::lightbulb, rows,
                      rim ? ShowcaseInspectorCard::rimLight : ShowcaseInspectorCard::fillLight, std::nullopt, toggle);
}

// The grade is optional in the settings. A missing one is shown with the default values of
// ShowcaseGrade, and the first edit stores a grade through showcaseStoreGrade.
ShowcaseTabbedCard showcaseColorCard(ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const std::string label = localized("Color").toStdString();
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const ShowcaseGrade grade = showcase->settings.grade.value_or(ShowcaseGrade{});
    auto road = build.roadHandle();
    std::vector<QWidget*> rows;

    // Static, so the dropdown callback can use the table after this function has returned. The
    // position in the table is the option's value, but the settings store the enumerator, so the
    // entries can be reordered without changing saved Showcases.
    static const std::array<std::pair<ShowcaseToneMapper, const char*>, 5> kToneMappers = {
        {{ShowcaseToneMapper::linear, "Linear"},
         {ShowcaseToneMapper::filmic, "Filmic"},
         {ShowcaseToneMapper::aces, "ACES"},
         {ShowcaseToneMapper::agx, "AgX"},
         {ShowcaseToneMapper::pbrNeutral, "Neutral"}}};
    std::vector<TessarynDropdownOption> options;
    // Stays empty if the grade's tone mapper is not in the table, and then no option matches the
    // selection.
    QString current;
    for (size_t i = 0; i < kToneMappers.size(); ++i) {
        TessarynDropdownOption option;
        option.value = QString::number(i);
        option.label = localized(QString::fromUtf8(kToneMappers[i].second));
        if (kToneMappers[i].first == grade.toneMapper) current = option.value;
        options.push_back(std::move(option));
    }
    auto* tone = new TessarynDropdown(
        providers, current, std::move(options), [road, showcase, grade, label](const QString& value) {
            // Turns the option value back into a table position: "2" selects ACES. The bound check
            // keeps a larger number from reading past the table.
            const size_t index = value.toULongLong();
            if (index >= kToneMappers.size()) return;
            // Starts from the grade copied at build time, so the other grade values go into the
            // new one along with the chosen tone mapper.
            ShowcaseGrade next = grade;
            next.toneMapper = kToneMappers[index].first;
            road->change(withSettings(*showcase, showcaseStoreGrade(showcase->settings, next)), label);
        });
    tone->setObjectName(QStringLiteral("showcase-grade-tone"));
    rows.push_back(new PropertyRow(providers, localized("Tone"), tone));

    using Field = double ShowcaseGrade::*;
    // Pointers to members let one callback serve all eight rows. `factor` is the ratio of shown to
    // stored value: a contrast of 1.1 is shown as 110, and its limits of 60 and 140 mean 0.6 and
    // 1.4. Exposure has factor 1 because it is shown as stored.
    const struct {
        const char* label;
        Field field;
        double factor;
        double min, max, step;
        int decimals;
        const char* unit;
    } scrubs[] = {
        {"Exposure", &ShowcaseGrade::exposureEv, 1, -1.5, 1.5, 0.1, 1, "EV"},
        {"Contrast", &ShowcaseGrade::contrast, 100, 60, 140, 1, 0, "%"},
        {"Saturation", &ShowcaseGrade::saturation, 100, 30, 150, 1, 0, "%"},
        {"Temperature", &ShowcaseGrade::temperature, 100, -100, 100, 1, 0, ""},
        {"Tint", &ShowcaseGrade::tint, 100, -100, 100, 1, 0, ""},
        {"Shadows", &ShowcaseGrade::shadows, 100, -50, 50, 1, 0, ""},
        {"Highlights", &ShowcaseGrade::highlights, 100, -50, 50, 1, 0, ""},
        {"Vignette", &ShowcaseGrade::vignette, 100, 0, 100, 1, 0, "%"},
    };
    for (const auto& s : scrubs) {
        // Copied into locals for the capture, because `s` refers to a table that is gone when the
        // function returns, while the write runs on later drags.
        const Field field = s.field;
        const double factor = s.factor;
        rows.push_back(namedScrub(build, rowName(QStringLiteral("showcase-grade-"), s.label),
                                  localized(QString::fromUtf8(s.label)), grade.*field * factor,
                                  settingsWrite([field, factor](const ShowcaseSettings& settings, double v) {
                                      // Takes the grade from the settings passed in, not the one
                                      // copied above, so a drag keeps what other rows have changed
                                      // since the card was built.
                                      ShowcaseGrade next = settings.grade.value_or(ShowcaseGrade{});
                                      next.*field = v / factor;
                                      return showcaseStoreGrade(settings, next);
                                  }),
                                  label, s.min, s.max, s.step, s.decimals, QString::fromUtf8(s.unit)));
    }
    return build.card(localized("Color"), inspector_glyphs::palette, rows, ShowcaseInspectorCard::color);
}

// The order here is the order of the returned cards, with the rim light ahead of the fill light.
// The rows and switches of the objects and podium cards come from their own helpers; the other
// five cards are built by the functions above.
std::vector<ShowcaseTabbedCard> showcaseSceneCards(ShowcaseInspectorBuild& build) {
    std::vector<ShowcaseTabbedCard> cards;
    cards.push_back(showcaseEnvironmentCard(build));
    cards.push_back(build.card(localized("Objects"), inspector_glyphs::shapes, makeShowcasePropsRows(build),
                               ShowcaseInspectorCard::props, std::nullopt, makeShowcasePropsSwitch(build)));
    cards.push_back(build.card(localized("Podium"), inspector_glyphs::cylinder, makeShowcasePodiumRows(build),
                               ShowcaseInspectorCard::podium, std::nullopt, makeShowcasePodiumSwitch(build)));
    cards.push_back(showcaseColorCard(build));
    cards.push_back(showcaseKeyLightCard(build));
    cards.push_back(showcaseSpotLightCard(build, true));
    cards.push_back(showcaseSpotLightCard(build, false));
    return cards;
}

}  // namespace vd
