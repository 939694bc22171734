/*
 * Builds the inspector's camera, lens and blur region cards from the timeline and the sampled
 * values held by the build object. Each card collects its rows and passes them to the build's card
 * method with its track. Edits take two paths: scrub rows get a write function that maps the
 * current timeline and a value to a new timeline, while tiles, segments and the clear button
 * compute a new timeline from the held one and commit it through the edit road. Lens and blur
 * scrubs share helpers that sample the key at the road's time, change one field and write the key
 * back.
 */
#include "core/l10n/localized.h"
#include "framework/canvas/to_qcolor.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/inspector/showcase_source_tiles.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_buttons.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <variant>

namespace vd {

namespace {

using CameraChange = std::function<ShowcasePendingCamera(const ShowcasePendingCamera&)>;

// A camera scrub: every update of one drag changes the same held base camera.
template <typename Key>
QWidget* cameraScrub(const ShowcaseInspectorBuild& build, const char* label, double Key::*field, double value,
                     double min, double max, double scale, const char* unit, const QString& key) {
    // Held weakly, so a row's write function does not keep the edit road alive. Once the road is
    // gone, the write returns the timeline unchanged.
    const std::weak_ptr<ShowcaseInspectorEditRoad> weak = build.roadHandle();
    ShowcaseScrubRow row;
    row.label = localized(label);
    // The row works in shown units and the key in stored ones. With a scale of 100, a distance of
    // 0.35 m shows as 35 cm, and scrubbing to 40 stores 0.40. The min and max arguments are
    // therefore in shown units too.
    row.value = value * scale;
    row.write = [weak, field, scale](const ShowcaseTimeline& current, double v) {
        const auto road = weak.lock();
        if (!road) return current;
        return road->writeCamera(current, [field, scale, v](const ShowcasePendingCamera& base) {
            // The base camera may hold the other kind of key by the time of the write; it is then
            // returned as it is, since the field does not exist there.
            if (const Key* held = std::get_if<Key>(&base)) {
                Key next = *held;
                next.*field = v / scale;
                return ShowcasePendingCamera(next);
            }
            return base;
        });
    };
    row.commitLabel = "Camera";
    row.min = min;
    row.max = max;
    row.unit = QString::fromUtf8(unit);
    row.objectName = key;
    return build.scrub(row);
}

QWidget* anchorTiles(const ShowcaseInspectorBuild& build, const ShowcaseOrbitKey& orbit) {
    const TessarynPalette& palette = build.palette();
    const QColor dim = toQColor(palette.textFaint);
    struct Anchor {
        ShowcaseAnchor anchor;
        const char* label;
        const char* tooltip;
    };
    // The static table holds plain source strings, and translation happens in the loop below each
    // time the tiles are built.
    static const Anchor anchors[] = {
        {ShowcaseAnchor::iconDock, "Dock", "The camera turns about your icon in the dock"},
        {ShowcaseAnchor::iconGrid, "Home", "The camera turns about your icon on the home screen"},
        {ShowcaseAnchor::deviceCenter, "Device", "The camera turns about the middle of the device"},
        {ShowcaseAnchor::deviceScreen, "Screen", "The camera turns about the middle of the screen"},
    };
    std::vector<ShowcaseSourceTile<ShowcaseAnchor>> tiles;
    for (const Anchor& a : anchors) {
        ShowcaseSourceTile<ShowcaseAnchor> tile{a.anchor, localized(a.label)};
        // The glyph is painted after this function has returned, so the anchor and the dim colour
        // are captured by value and not through the palette reference.
        tile.glyph = [anchor = a.anchor, dim](QPainter& painter, const QRectF& box, const QColor& colour) {
            paintShowcaseAnchor(painter, box, anchor, colour, dim);
        };
        tile.tooltip = localized(a.tooltip);
        tiles.push_back(tile);
    }
    const auto road = build.roadHandle();
    // The press handler below shares ownership of this timeline and of the road, so both are still
    // there when a tile is pressed. The edit starts from the timeline held when the tiles were
    // built.
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    ShowcaseSourceTileRow* row = makeShowcaseSourceTiles<ShowcaseAnchor>(
        build.providers(), 84, tiles, orbit.anchor, [](const ShowcaseAnchor& a) { return showcaseAnchorText(a); },
        [road, showcase](const ShowcaseAnchor& anchor) {
            const ShowcaseTimeline next = road->writeCamera(*showcase, [anchor](const ShowcasePendingCamera& base) {
                // Only the anchor changes; angles, distance, pan and focal length are copied from
                // the base key. A base that is not an orbit key passes through untouched.
                if (const auto* held = std::get_if<ShowcaseOrbitKey>(&base)) {
                    ShowcaseOrbitKey key = *held;
                    key.anchor = anchor;
                    return ShowcasePendingCamera(key);
                }
                return base;
            });
            road->change(next, "Camera");
        });
    row->setObjectName(QStringLiteral("showcase-anchor"));
    auto* group = new QWidget();
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PropertyGroupLabel(build.providers(), localized("Anchor")));
    column->addWidget(row);
    return group;
}

// Sampling first means the written key carries the full lens at the road's time: changing the
// f-stop leaves the focus offset and focus point at the values they had there. The edit callback
// runs before this returns, so it may capture the caller's locals by reference.
ShowcaseTimeline withLens(const ShowcaseInspectorEditRoad& road, const ShowcaseTimeline& current,
                          const std::function<void(ShowcaseLensKey&)>& edit) {
    ShowcaseLensKey lens = ShowcaseLensKey::sample(current.lens, static_cast<double>(road.at()));
    edit(lens);
    return road.writeTrack(current, ShowcaseTrackId::lens, lens);
}

// Same pattern as withLens, for the blur track: the fields the edit does not touch keep the values
// sampled at the road's time.
ShowcaseTimeline withBlur(const ShowcaseInspectorEditRoad& road, const ShowcaseTimeline& current,
                          const std::function<void(ShowcaseBlurKey&)>& edit) {
    ShowcaseBlurKey blur = ShowcaseBlurKey::sample(current.blur, static_cast<double>(road.at()));
    edit(blur);
    return road.writeTrack(current, ShowcaseTrackId::blur, blur);
}

}  // namespace

// The Mode row is present for both kinds of camera, and the rows after it depend on which key the
// build's camera holds. The orbit camera adds the anchor tiles and seven scrubs, the free camera
// two.
ShowcaseTabbedCard showcaseCameraCard(const ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const auto road = build.roadHandle();
    ProviderContainer* container = &providers;
    std::vector<QWidget*> rows;
    PropertyRow* mode = makePropertySegmented(
        providers, localized("Mode"), {localized("Orbit"), localized("Free")},
        showcase->settings.cameraMode == ShowcaseCameraMode::free ? 1 : 0, [road, showcase, container](int index) {
            // The mode change needs the stage. Without one the press does nothing, and the pending
            // camera is kept as well because it is cleared only after this check.
            const std::optional<ShowcaseStage> stage = container->read(showcaseStageProvider);
            if (!stage) return;
            container->notifier(showcaseWorkspaceProvider).clearPendingCamera();
            // Index 1 is the second label above, "Free"; reordering the labels means changing this
            // test and the selected index with it.
            const ShowcaseCameraMode next = index == 1 ? ShowcaseCameraMode::free : ShowcaseCameraMode::orbit;
            road->change(showcaseWithCameraMode(*showcase, next, *stage), "Camera mode");
        });
    mode->setObjectName(QStringLiteral("showcase-camera-mode"));
    rows.push_back(mode);

    // Branches on the type of the key and not on the mode setting, so the rows match the fields
    // that can really be read.
    if (const auto* orbit = std::get_if<ShowcaseOrbitKey>(&build.camera())) {
        rows.push_back(anchorTiles(build, *orbit));
        using K = ShowcaseOrbitKey;
        rows.push_back(
            cameraScrub<K>(build, "Yaw", &K::yawDeg, orbit->yawDeg, -180, 180, 1, "°", "showcase-camera-yaw"));
        // The range ends one degree short of straight up and straight down.
        rows.push_back(
            cameraScrub<K>(build, "Pitch", &K::pitchDeg, orbit->pitchDeg, -89, 89, 1, "°", "showcase-camera-pitch"));
        rows.push_back(
            cameraScrub<K>(build, "Roll", &K::rollDeg, orbit->rollDeg, -180, 180, 1, "°", "showcase-camera-roll"));
        // Stored in metres and shown in centimetres: 3 to 1000 stands for 0.03 to 10 m, and a
        // stored 2.5 shows as 250.
        rows.push_back(cameraScrub<K>(build, "Distance", &K::distanceM, orbit->distanceM, 3, 1000, 100, "cm",
                                      "showcase-camera-distance"));
        // Stored as a fraction, so the range of -200 to 200 % is -2 to 2 in the key.
        rows.push_back(
            cameraScrub<K>(build, "Pan X", &K::panX, orbit->panX, -200, 200, 100, "%", "showcase-camera-pan-x"));
        rows.push_back(
            cameraScrub<K>(build, "Pan Y", &K::panY, orbit->panY, -200, 200, 100, "%", "showcase-camera-pan-y"));
        rows.push_back(
            cameraScrub<K>(build, "Focal", &K::focalMm, orbit->focalMm, 10, 300, 1, "mm", "showcase-camera-focal"));
    } else if (const auto* free = std::get_if<ShowcaseFreeKey>(&build.camera())) {
        using K = ShowcaseFreeKey;
        // Reuses the object names of the orbit rows; the two branches exclude each other, so a
        // card never holds both.
        rows.push_back(
            cameraScrub<K>(build, "Roll", &K::rollDeg, free->rollDeg, -180, 180, 1, "°", "showcase-camera-roll"));
        rows.push_back(
            cameraScrub<K>(build, "Focal", &K::focalMm, free->focalMm, 10, 300, 1, "mm", "showcase-camera-focal"));
    }
    return build.card(localized("Camera"), inspector_glyphs::camera, rows, ShowcaseInspectorCard::camera,
                      ShowcaseTrackId::camera);
}

// The f-stop row is there in every blur mode, while the focus rows are added only when the camera
// focus does the blurring.
ShowcaseTabbedCard showcaseLensCard(const ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const ShowcaseBlurMode blurMode = showcase->settings.blurMode;
    const auto road = build.roadHandle();
    const std::weak_ptr<ShowcaseInspectorEditRoad> weak = road;
    std::vector<QWidget*> rows;

    // The order must match the Off, Region, Focus labels below, since the position is the segment
    // index in both directions. Being static, the table can be read by the press handler without a
    // capture after this function has returned.
    static const ShowcaseBlurMode modes[] = {ShowcaseBlurMode::off, ShowcaseBlurMode::region, ShowcaseBlurMode::focus};
    const int selected = static_cast<int>(std::find(std::begin(modes), std::end(modes), blurMode) - std::begin(modes));
    PropertyRow* blur = makePropertySegmented(
        providers, localized("Blur"), {localized("Off"), localized("Region"), localized("Focus")}, selected,
        [road, showcase](int index) {
            ShowcaseSettingsChange change;
            // The clamp keeps the array read in range: an index of -1 is taken as 0 and 3 as 2.
            change.blurMode = modes[std::clamp(index, 0, 2)];
            road->change(showcaseWithSettings(*showcase, showcase->settings.copyWith(change)), "Blur mode");
        },
        {localized("Nothing is blurred"), localized("A circle you draw on the frame stays sharp, the rest blurs"),
         localized("The camera focus blurs what is nearer or farther")});
    blur->setObjectName(QStringLiteral("showcase-blur-mode"));
    rows.push_back(blur);

    ShowcaseScrubRow fStop;
    fStop.label = localized("f-stop");
    fStop.value = build.lens().fStop;
    // Starts from the timeline passed in and not from the one held at build time, so successive
    // updates of a scrub can build on each other.
    fStop.write = [weak](const ShowcaseTimeline& current, double v) {
        const auto held = weak.lock();
        return held ? withLens(*held, current, [v](ShowcaseLensKey& lens) { lens.fStop = v; }) : current;
    };
    fStop.commitLabel = "Depth of field";
    fStop.min = 1.4;
    fStop.max = 22;
    fStop.step = 0.1;
    fStop.decimals = 1;
    // The row edits the same field in every mode; only the explanation changes, because outside
    // focus mode the f-stop is described by its effect on exposure.
    fStop.tooltip = blurMode == ShowcaseBlurMode::focus ? localized("Depth of field - a lower f-stop blurs more")
                                                        : localized("Exposure - a lower f-stop is brighter");
    fStop.objectName = QStringLiteral("showcase-lens-fstop");
    rows.push_back(build.scrub(fStop));

    if (blurMode == ShowcaseBlurMode::focus) {
        ShowcaseScrubRow focus;
        focus.label = localized("Focus");
        // Stored in metres and shown in millimetres: an offset of 0.025 shows as 25, and the
        // limits of -500 and 500 mm are half a metre either way.
        focus.value = build.lens().focusOffsetM * 1000.0;
        focus.write = [weak](const ShowcaseTimeline& current, double v) {
            const auto held = weak.lock();
            return held ? withLens(*held, current, [v](ShowcaseLensKey& lens) { lens.focusOffsetM = v / 1000.0; })
                        : current;
        };
        focus.commitLabel = "Focus";
        focus.min = -500;
        focus.max = 500;
        focus.step = 0.1;
        focus.decimals = 1;
        focus.unit = QStringLiteral("mm");
        focus.tooltip = localized("Focus distance past the subject");
        focus.objectName = QStringLiteral("showcase-lens-focus");
        rows.push_back(build.scrub(focus));

        const bool hasPoint = build.lens().focusPoint.has_value();
        auto* text = new QLabel(hasPoint ? localized("A point on the device") : localized("Subject"));
        text->setObjectName(QStringLiteral("showcase-focus-on"));
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        // Stays null while the focus is on the subject, so the row is then made without a clear
        // button.
        QWidget* clear = nullptr;
        if (hasPoint) {
            clear = new TessarynToolbarIconButton(
                providers, glyphs::close, localized("Focus on the subject again"), [road, showcase] {
                    // The time is read once at the press and used both to sample and to write, so
                    // the key lands exactly where its values were taken. Only the focus point is
                    // removed; the f-stop and offset are written back as sampled.
                    const int64_t t = road->at();
                    ShowcaseLensKey lens = ShowcaseLensKey::sample(showcase->lens, static_cast<double>(t));
                    lens.focusPoint.reset();
                    road->change(showcaseWriteTrackValue(*showcase, ShowcaseTrackId::lens, t, lens), "Focus");
                });
            clear->setObjectName(QStringLiteral("showcase-focus-point-clear"));
        }
        rows.push_back(new PropertyRow(providers, localized("Focus on"), text, clear));
    }
    return build.card(localized("Lens"), inspector_glyphs::aperture, rows, ShowcaseInspectorCard::lens,
                      ShowcaseTrackId::lens);
}

// Describes its three sliders in a table, each entry pairing the shown percentage with the
// function that turns it back into the stored value, so both conversions of an entry must be
// changed together.
ShowcaseTabbedCard showcaseBlurRegionCard(const ShowcaseInspectorBuild& build) {
    const std::weak_ptr<ShowcaseInspectorEditRoad> weak = build.roadHandle();
    const ShowcaseBlurKey& shown = build.blur();
    struct Field {
        const char* label;
        double value;  // as shown
        double min, max;
        std::function<void(ShowcaseBlurKey&, double)> set;
        const char* tooltip;
        const char* key;
    };
    // Strength is a share of 0.05: a stored 0.02 shows as 0.02 / 0.05 * 100 = 40 %, and 40 writes
    // 0.02 again. Size and feather are plain fractions, so a radius of 0.3 shows as 30 %. Values
    // are read through accessors but written to the raw fields.
    const Field fields[] = {
        {"Strength", shown.strength() / 0.05 * 100, 0, 100,
         [](ShowcaseBlurKey& key, double v) { key.rawStrength = v / 100 * 0.05; },
         "How much the area outside the circle blurs", "showcase-blur-strength"},
        {"Size", shown.radius() * 100, 2, 150, [](ShowcaseBlurKey& key, double v) { key.rawRadius = v / 100; },
         "The sharp circle, against the short side of the frame", "showcase-blur-size"},
        {"Feather", shown.feather() * 100, 0, 100, [](ShowcaseBlurKey& key, double v) { key.rawFeather = v / 100; },
         "How softly the sharp circle fades into the blur", "showcase-blur-feather"},
    };
    std::vector<QWidget*> rows;
    for (const Field& field : fields) {
        ShowcaseScrubRow row;
        row.label = localized(field.label);
        row.value = field.value;
        // The setter is copied into the closure because the table is a local that is gone when the
        // row is used. The inner lambda may refer to that copy, as withBlur calls it before
        // returning.
        row.write = [weak, set = field.set](const ShowcaseTimeline& current, double v) {
            const auto held = weak.lock();
            return held ? withBlur(*held, current, [&set, v](ShowcaseBlurKey& key) { set(key, v); }) : current;
        };
        row.commitLabel = "Blur region";
        row.min = field.min;
        row.max = field.max;
        row.unit = QStringLiteral("%");
        row.tooltip = localized(field.tooltip);
        row.objectName = QString::fromUtf8(field.key);
        rows.push_back(build.scrub(row));
    }
    return build.card(localized("Blur region"), inspector_glyphs::dropHalf, rows, ShowcaseInspectorCard::blurRegion,
                      ShowcaseTrackId::blur);
}

}  // namespace vd
