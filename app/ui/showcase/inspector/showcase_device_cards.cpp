/*
 * Builds two inspector cards, one for the device's settings and one for its pose track, as lists
 * of rows made anew from the Showcase that the build holds. A picked value goes out in one
 * `change` call on the edit road, while a drag runs through a start, live changes and an end. The
 * callbacks live on in the rows after the build is gone, so they capture the road, the held
 * Showcase or plain copies, but not the build.
 */
#include "core/l10n/localized.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/library/showcase_template.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_panel_layout.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "ui/showcase/inspector/showcase_fold_spring.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace vd {

namespace {

// The fold row: the drag snaps near shut and near fully open, springing into and out of a snap
// (see ShowcaseFoldSpring); the one "Fold" step is recorded when the spring has landed.
QWidget* foldRow(const ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const bool laptop = build.isLaptop();
    // The same upper end limits the scrub range and is passed to the spring as its `maxAngle`, so
    // the widest angle that can be dragged to is also the one that counts as fully open. The
    // device is read without a check, so a caller must have one.
    const double open = laptop ? build.device()->lidRig->maxAngle : 180.0;
    // The callbacks hold the road weakly and lock it on each use. One that runs after the road is
    // gone, such as the `destroyed` handler, then does nothing.
    const std::weak_ptr<ShowcaseInspectorEditRoad> weak = build.roadHandle();
    ProviderContainer* container = &providers;
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("showcase-fold-row"));

    // True from the start of a drag to its end. It sits on the heap because three callbacks share
    // it after this function has returned.
    auto active = std::make_shared<bool>(false);
    ScrubInputOptions options;
    options.label = localized("Fold");
    options.value = build.foldAngleAt(build.showcase(), static_cast<double>(build.t()));
    options.range = ScrubRange{0.0, open, 1.0};
    options.unit = QStringLiteral("°");
    options.onChangeStart = [weak, active] {
        if (const auto road = weak.lock()) {
            *active = true;
            road->foldSpring().start();
        }
    };
    options.onChanged = [weak, container, open](double v) {
        // The snap preference is read at each move instead of being captured, so the drag follows
        // the current setting.
        if (const auto road = weak.lock())
            road->foldSpring().changed(v, open, container->read(showcaseFoldSnapProvider));
    };
    // Clearing the flag keeps the `destroyed` handler below from ending the same drag a second
    // time.
    options.onChangeEnd = [weak, active](double) {
        *active = false;
        if (const auto road = weak.lock()) road->foldSpring().end();
    };
    PropertyRow* scrub =
        makePropertyScrub(providers, std::move(options), nullptr,
                          laptop ? std::nullopt : std::optional<QString>(localized("0 is closed, 180 open flat")));
    scrub->setObjectName(QStringLiteral("showcase-fold-angle"));
    // The spring writes angles of its own, for example while it runs to a snap, and needs the
    // input to show them. It keeps only a guarded pointer, so the input may be destroyed first.
    if (const auto road = weak.lock()) road->foldSpring().setShownIn(scrub->findChild<ScrubInput*>());
    // Gone in the middle of a drag: the drag ends as if released.
    QObject::connect(holder, &QObject::destroyed, [weak, active] {
        // Rows are also destroyed by ordinary rebuilds, and with no drag running there is no step
        // to end.
        if (!*active) return;
        *active = false;
        if (const auto road = weak.lock()) road->foldSpring().end();
    });

    auto* snap =
        new PropertyToggleButton(providers, inspector_glyphs::frameCorners, providers.read(showcaseFoldSnapProvider),
                                 laptop ? localized("Snap shut and open") : localized("Snap shut and open flat"),
                                 [container](bool on) { container->notifier(showcaseFoldSnapProvider).setValue(on); });
    snap->setObjectName(QStringLiteral("showcase-fold-snap"));

    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(scrub, 1);
    line->addWidget(snap);
    line->addWidget(build.diamond(ShowcaseTrackId::fold));
    return holder;
}

}  // namespace

ShowcaseTabbedCard showcaseDeviceCard(const ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    // The callbacks share this snapshot and keep it alive. A picked model, fold view or finish is
    // applied to the Showcase as it was when the card was built, whereas the slider and scrub
    // callbacks are handed the current one.
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const auto road = build.roadHandle();
    std::vector<QWidget*> rows;

    const std::optional<ShowcaseAssetCatalog> catalog = providers.read(showcaseLatestCatalogProvider);
    std::vector<TessarynDropdownOption> options;
    // Without a catalog the dropdown has no options, and the device scales below are looked up in
    // an empty list.
    std::vector<ShowcaseCatalogEntry> devices =
        catalog ? catalog->devicesForEdition() : std::vector<ShowcaseCatalogEntry>{};
    for (const ShowcaseCatalogEntry& device : devices) {
        TessarynDropdownOption option;
        option.value = QString::fromStdString(device.id);
        option.label = showcaseEntryLabel(device);
        options.push_back(option);
    }
    auto* model = new TessarynDropdown(
        providers, QString::fromStdString(showcase->settings.deviceId), options,
        [road, showcase,
         entries = catalog ? catalog->entries() : std::vector<ShowcaseCatalogEntry>{}](const QString& value) {
            const std::string id = value.toStdString();
            ShowcaseSettings settings = showcase->settings;
            settings.deviceId = id;
            // Finishes are listed per device, so an id picked for the old model need not exist on
            // the new one. With none set, the Finish row selects its first segment.
            settings.finishId.reset();
            ShowcaseTimeline next = showcaseWithSettings(*showcase, settings);
            const std::string& was = showcase->settings.deviceId;
            if (id != was && (id == "macbook_pro" || was == "macbook_pro")) {
                // Keep the device the same size in frame: orbit distances follow the device's size.
                const double ratio =
                    showcaseTemplateDeviceScale(entries, id) / showcaseTemplateDeviceScale(entries, was);
                // If the old device has scale 1 and the new one 2, the ratio is 2 and a key at 0.5
                // m moves to 1.0 m. Switching back gives 0.5 and returns it to 0.5 m. Changes
                // between two models that are not the laptop leave the distances alone.
                for (auto& key : next.orbit) key.value.distanceM *= ratio;
            }
            road->change(next, "Device");
        });
    model->setObjectName(QStringLiteral("showcase-device-model"));
    rows.push_back(new PropertyRow(providers, localized("Model"), model));

    // When the device is not known, the card keeps just the Model row, so that another one can
    // still be picked.
    if (build.device()) {
        const ShowcaseCatalogEntry& entry = *build.device();
        if (entry.hinge || entry.lidRig) rows.push_back(foldRow(build));
        if (entry.lidRig) {
            auto* holder = new QWidget();
            auto* line = new QVBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            // All three slider callbacks copy this one gesture, so start, change and end belong to
            // the same drag. It is made with the holder, which therefore has to exist first.
            const ShowcaseInspectorBuild::Gesture gesture = build.gesture(holder, "Keyboard Backlight");
            PropertySliderOptions backlight;
            backlight.label = localized("Keyboard Backlight");
            // The setting is a fraction and the slider shows percent: 0.35 appears as 35, and a
            // drag to 40 writes 0.4.
            backlight.value = showcase->settings.keyboardBacklight * 100.0;
            backlight.max = 100;
            backlight.unit = QStringLiteral("%");
            backlight.onChangeStart = [gesture](double) { gesture.start(); };
            backlight.onChanged = [gesture](double v) {
                gesture.change([v](const ShowcaseTimeline& current) {
                    ShowcaseSettingsChange change;
                    change.keyboardBacklight = v / 100.0;
                    return showcaseWithSettings(current, current.settings.copyWith(change));
                });
            };
            backlight.onChangeEnd = [gesture](double) { gesture.end(); };
            PropertyRow* slider = makePropertySliderRow(providers, std::move(backlight));
            slider->setObjectName(QStringLiteral("showcase-keyboard-backlight"));
            line->addWidget(slider);
            rows.push_back(holder);
        }
        if (entry.hinge) {
            PropertyRow* view = makePropertySegmented(
                providers, localized("Fold view"), {localized("On screen"), localized("Through")},
                showcase->settings.foldThroughGlass ? 1 : 0, [road, showcase](int index) {
                    ShowcaseSettingsChange change;
                    // Index 1 is "Through", matching the selected index passed above. Reordering
                    // the labels means changing both places, and the tooltips too.
                    change.foldThroughGlass = index == 1;
                    road->change(showcaseWithSettings(*showcase, showcase->settings.copyWith(change)), "Fold view");
                },
                {localized("The screens fold with the glass, as on the phone"),
                 localized("A window behind the glass, seen from the camera")});
            view->setObjectName(QStringLiteral("showcase-fold-through-glass"));
            rows.push_back(view);
        }
        if (!entry.finishes.empty()) {
            QStringList labels;
            // Stays 0 when no finish is set or the set one is not in the list, so the first
            // segment is then shown as selected.
            int selected = 0;
            for (size_t i = 0; i < entry.finishes.size(); ++i) {
                labels << showcaseFinishLabel(entry.finishes[i], entry);
                if (showcase->settings.finishId == entry.finishes[i]) selected = static_cast<int>(i);
            }
            rows.push_back(makePropertySegmented(
                providers, localized("Finish"), labels, selected,
                [road, showcase, finishes = entry.finishes](int index) {
                    ShowcaseSettingsChange change;
                    // The index refers to the copied list from which the labels were made, so both
                    // have the same order. An index outside it throws.
                    change.finishId = finishes.at(static_cast<size_t>(index));
                    road->change(showcaseWithSettings(*showcase, showcase->settings.copyWith(change)), "Finish");
                }));
        }
    }
    return build.card(localized("Device"), inspector_glyphs::deviceMobile, rows, ShowcaseInspectorCard::device);
}

ShowcaseTabbedCard showcasePoseCard(const ShowcaseInspectorBuild& build) {
    // `range` and the scrub's limits are in the shown unit; `scale` turns a stored value into a
    // shown one.
    struct Field {
        const char* label;
        double ShowcasePoseKey::*member;
        const char* unit;
        double range;
        double scale;
    };
    static const Field fields[] = {
        {"Yaw", &ShowcasePoseKey::yawDeg, "°", 180, 1},   {"Pitch", &ShowcasePoseKey::pitchDeg, "°", 90, 1},
        {"Roll", &ShowcasePoseKey::rollDeg, "°", 180, 1}, {"X", &ShowcasePoseKey::x, "cm", 100, 100},
        {"Y", &ShowcasePoseKey::y, "cm", 100, 100},       {"Z", &ShowcasePoseKey::z, "cm", 100, 100},
    };
    const auto road = build.roadHandle();
    std::vector<QWidget*> rows;
    for (const Field& field : fields) {
        const bool fine = field.scale != 1;
        ShowcaseScrubRow row;
        row.label = localized(field.label);
        // A stored x of 0.25 is shown as 25 cm, and `write` divides by the same scale, so 25 goes
        // back as 0.25. Angles have scale 1 and pass unchanged.
        row.value = build.pose().*field.member * field.scale;
        row.write = [road, member = field.member, scale = field.scale](const ShowcaseTimeline& current, double v) {
            // A key holds the whole pose, so the pose at the road's time is sampled first and one
            // member replaced. The other five keep the values they have at that moment.
            ShowcasePoseKey pose = ShowcasePoseKey::sample(current.device, static_cast<double>(road->at()));
            pose.*member = v / scale;
            return road->writeTrack(current, ShowcaseTrackId::device, pose);
        };
        row.commitLabel = "Device pose";
        row.min = -field.range;
        row.max = field.range;
        // Centimetres move in halves and need the one decimal to show them; degrees move in whole
        // steps.
        row.step = fine ? 0.5 : 1;
        row.decimals = fine ? 1 : 0;
        row.unit = QString::fromUtf8(field.unit);
        // Made from the untranslated label, so "Yaw" gives `showcase-pose-yaw` in every language.
        row.objectName = QStringLiteral("showcase-pose-") + QString::fromUtf8(field.label).toLower();
        rows.push_back(build.scrub(row));
    }
    return build.card(localized("Device pose"), inspector_glyphs::cube, rows, ShowcaseInspectorCard::pose,
                      ShowcaseTrackId::device);
}

}  // namespace vd
