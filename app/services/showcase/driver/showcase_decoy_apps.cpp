/*
 * Builds the apps shown around the icon. A style's set is derived from one base set by passing its
 * colours through a pair of functions, one for marks and one for plates, and is then kept for the
 * process. showcaseDecoyAppsWith() starts from that set, ranks the free slots by closeness to the
 * icon, puts the user's pictures in the best ones and fills the rest from the app lists. The
 * remaining functions make the pictures and labels and carry them through a QImage and back.
 */
#include "services/showcase/driver/showcase_decoy_apps.h"

#include "core/constants/showcase_decoy_apps.h"
#include "engine/image/decode/picture_file_decodes.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "services/showcase/timeline/showcase_interpolate.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace vd {
namespace {

using Recolour = uint32_t (*)(uint32_t);

// Takes the top byte from source and the rest from colour: 0x80FF0000 with 0xFF00FF00 gives
// 0x8000FF00. The recolouring functions use it to keep translucent parts translucent.
uint32_t withAlphaOf(uint32_t source, uint32_t colour) {
    return (source & 0xFF000000u) | (colour & 0x00FFFFFFu);
}

// Zero chroma removes the colour while the lightness stays, so contrasts of light and dark in the
// art survive.
uint32_t grey(uint32_t c) {
    const glm::dvec3 lch = toOklch(c);
    return withAlphaOf(c, fromOklch(lch.x, 0, lch.z));
}

// Each mark gets the same lightness, whatever it had before; just a faint tint of its hue is left.
uint32_t lightMark(uint32_t c) {
    const glm::dvec3 lch = toOklch(c);
    return withAlphaOf(c, fromOklch(0.93, std::clamp(lch.y, 0.0, 0.05), lch.z));
}

// Squeezes lightness into a narrow dark band around 0.17: 0 becomes 0.13, 0.5 becomes 0.17 and 1
// becomes 0.21. Lighter plates thus stay slightly lighter than darker ones.
uint32_t darkPlate(uint32_t c) {
    const glm::dvec3 lch = toOklch(c);
    return withAlphaOf(c, fromOklch((lch.x - 0.5) * 0.08 + 0.17, std::clamp(lch.y, 0.0, 0.025), lch.z));
}

AppPlate recolourPlate(const AppPlate& plate, Recolour f) {
    if (const auto* solid = std::get_if<SolidPlate>(&plate)) return SolidPlate{f(solid->color)};
    if (const auto* gradient = std::get_if<GradientPlate>(&plate)) {
        return GradientPlate{f(gradient->top), f(gradient->bottom), gradient->diagonal};
    }
    // The last kind is taken without a test; a new plate kind needs its own branch above, or
    // std::get throws here.
    const auto& split = std::get<SplitPlate>(plate);
    return SplitPlate{f(split.upper), f(split.lower), split.split};
}

FillStyle recolourFill(const FillStyle& fill, Recolour f) {
    if (const SolidFill* solid = fill.solid()) return SolidFill{f(solid->color)};
    // Works on a copy, so the shared base set keeps its colours; stop positions and geometry carry
    // over.
    GradientFill gradient = *fill.gradient();
    for (GradientStop& stop : gradient.stops) stop.color = f(stop.color);
    return gradient;
}

LayeredArt recolourArt(const LayeredArt& art, Recolour f) {
    LayeredArt out{art.size, {}, art.liveness};
    for (const ArtElement& element : art.elements) {
        if (const auto* shape = std::get_if<ShapeElement>(&element)) {
            ShapeElement copy = *shape;
            copy.fill = recolourFill(shape->fill, f);
            out.elements.emplace_back(std::move(copy));
        } else {
            // Whatever is not a shape is taken as text, and std::get throws for any other element
            // kind.
            TextElement copy = std::get<TextElement>(element);
            copy.color = f(copy.color);
            out.elements.emplace_back(std::move(copy));
        }
    }
    return out;
}

HomeScreenAppSet recolour(Recolour mark, Recolour plate) {
    const HomeScreenAppSet& base = showcaseDecoyAppSet();
    HomeScreenAppSet out{{}, {}, base.finish};
    const auto convert = [&](const HomeScreenApp& app) {
        // Names stay the same in each style, which lets showcaseDecoyAppsWith() match dock and
        // grid apps by name.
        return HomeScreenApp{app.name, recolourPlate(app.plate, plate), recolourArt(app.art, mark)};
    };
    for (const HomeScreenApp& app : base.gridApps) out.gridApps.push_back(convert(app));
    for (const HomeScreenApp& app : base.dockApps) out.dockApps.push_back(convert(app));
    return out;
}

HomeScreenAppSet makeSet(ShowcaseDecoyStyle style) {
    switch (style) {
        case ShowcaseDecoyStyle::colourful:
            return showcaseDecoyAppSet();
        case ShowcaseDecoyStyle::monochrome:
            return recolour(grey, grey);
        case ShowcaseDecoyStyle::dark:
            return recolour(lightMark, darkPlate);
        case ShowcaseDecoyStyle::none:
            break;
    }
    // The empty lists make fill() below put blank tiles wherever the user's pictures do not reach.
    return HomeScreenAppSet{{}, {}, showcaseDecoyAppSet().finish};
}

HomeScreenApp userTile(const ShowcaseDecoyPicture& decoy) {
    HomeScreenApp tile = blankHomeScreenApp();
    tile.name = decoy.label;
    tile.image = decoy.picture;
    // The tile starts as a blank one, so the flag has to be cleared along with setting the
    // picture.
    tile.blank = false;
    return tile;
}

}  // namespace

const HomeScreenAppSet& showcaseDecoyAppsFor(ShowcaseDecoyStyle style) {
    // Filled once per style and never changed, so references stay valid.
    static std::mutex guard;
    // Inserting into a std::map leaves its other elements in place, so references given out for
    // one style survive the making of another.
    static std::map<ShowcaseDecoyStyle, HomeScreenAppSet> sets;
    // Held while the set is made too, so two threads asking for a new style at once do not both
    // build it.
    const std::lock_guard lock(guard);
    auto found = sets.find(style);
    if (found == sets.end()) found = sets.emplace(style, makeSet(style)).first;
    return found->second;
}

HomeScreenAppSet showcaseDecoyAppsWith(ShowcaseDecoyStyle style, const AppIconDeviceScene& scene,
                                       const std::vector<ShowcaseDecoyPicture>& decoys,
                                       const std::optional<std::vector<HomeScreenApp>>& dockApps,
                                       const std::optional<std::vector<HomeScreenApp>>& gridApps) {
    const HomeScreenAppSet& base = showcaseDecoyAppsFor(style);
    const std::vector<HomeScreenApp>& dockList = dockApps ? *dockApps : base.dockApps;
    std::vector<HomeScreenApp> gridList;
    if (gridApps) {
        gridList = *gridApps;
    } else if (dockApps) {
        for (const HomeScreenApp& app : base.gridApps) {
            // An app given for the dock is left out of the style's grid, so it does not show
            // twice. A grid list from the caller is used as given, without this check.
            const bool inDock = std::any_of(dockApps->begin(), dockApps->end(),
                                            [&](const HomeScreenApp& d) { return d.name == app.name; });
            if (!inDock) gridList.push_back(app);
        }
    } else {
        gridList = base.gridApps;
    }
    if (decoys.empty()) {
        // Without pictures the lists go back unpadded: no slot is worked out and no blank tile is
        // added.
        if (!dockApps && !gridApps) return base;
        return HomeScreenAppSet{std::move(gridList), dockList, base.finish};
    }

    const int columns = std::max(scene.gridColumns, 0);
    const int dockCount = std::max(scene.dockCount, 0);
    std::vector<int> freeGrid;
    // Two grid rows are numbered through, and the icon can sit in the first. With 4 columns and
    // the icon in column 1, the free slots are 0, 2, 3, 4, 5, 6 and 7. A negative slotColumn
    // leaves all of them free.
    for (int s = 0; s < 2 * columns; ++s) {
        if (scene.slotColumn < 0 || s != scene.slotColumn) freeGrid.push_back(s);
    }
    std::vector<int> freeDock;
    for (int d = 0; d < dockCount; ++d) {
        if (d != scene.dockSlot) freeDock.push_back(d);
    }
    const int iconColumn = scene.slotColumn >= 0 ? scene.slotColumn : 0;
    // With no icon in the dock, distances there are measured from its middle slot.
    const int dockCentre = scene.dockSlot >= 0 ? scene.dockSlot : dockCount / 2;

    struct Candidate {
        bool grid;
        size_t place;  // index among the free slots of its kind
        int score;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < freeGrid.size(); ++i) {
        // The division is sound because freeGrid is empty when columns is 0.
        const int row = freeGrid[i] / columns;
        const int column = freeGrid[i] % columns;
        int score = std::abs(column - iconColumn);
        // The offsets form tiers: icon row from 0, dock from 1000, second row from 2100. With 4
        // columns and the icon in column 1, slot 2 scores 1, slot 3 scores 2 and slot 5, right
        // below the icon, 2100. Without an icon in the grid the first row moves to 2000, behind
        // the dock.
        if (row != 0 || scene.slotColumn < 0) score += 2000 + 100 * row;
        candidates.push_back({true, i, score});
    }
    for (size_t i = 0; i < freeDock.size(); ++i) {
        candidates.push_back({false, i, 1000 + std::abs(freeDock[i] - dockCentre)});
    }
    // A stable sort settles ties by insertion order, so of two slots equally far from the icon the
    // left one is filled first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });

    std::vector<std::optional<HomeScreenApp>> grid(freeGrid.size());
    std::vector<std::optional<HomeScreenApp>> dock(freeDock.size());
    // Pictures are placed in the order given; those beyond the number of free slots are dropped.
    for (size_t i = 0; i < decoys.size() && i < candidates.size(); ++i) {
        auto& places = candidates[i].grid ? grid : dock;
        places[candidates[i].place] = userTile(decoys[i]);
    }
    // An app is used up just by an open place, so a picture pushes the apps along instead of
    // covering one: places (open, X, open) with apps A, B give A, X, B. The result has one tile
    // per free slot, without the icon's own, and surplus apps are dropped.
    const auto fill = [](std::vector<std::optional<HomeScreenApp>>& places, const std::vector<HomeScreenApp>& apps) {
        std::vector<HomeScreenApp> out;
        size_t next = 0;
        for (auto& place : places) {
            if (place) {
                out.push_back(std::move(*place));
            } else {
                out.push_back(next < apps.size() ? apps[next++] : blankHomeScreenApp());
            }
        }
        return out;
    };
    return HomeScreenAppSet{fill(grid, gridList), fill(dock, dockList), base.finish};
}

// "icons/Mail.v2.png" gives "Mail.v2" and ".png" stays ".png". Both kinds of slash separate
// folders, and a path that ends in one gives an empty label.
std::string showcaseDecoyLabel(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

Task<ImagePtr> showcaseDecoyPicture(std::string path) {
    Task<ImagePtr> decoding = PictureFileDecodes::instance().cover(std::move(path),
                                                                   {kShowcaseDecoyPictureEdge, kShowcaseDecoyPictureEdge});
    co_return co_await decoding;
}

QImage showcaseLabelledDecoyImage(const ShowcaseDecoyPicture& decoy) {
    QImage image = decoy.picture;
    // Setting the text detaches this copy from the shared pixels, so the decoy's own picture stays
    // unlabelled. That costs a full pixel copy.
    image.setText(kShowcaseDecoyLabelKey, QString::fromStdString(decoy.label));
    return image;
}

Task<QImage> showcaseLabelledDecoyImageOffThread(ImagePtr picture, std::string label) {
    const Executor onWorker = workerPoolExecutor();
    OffThreadAwaiter<QImage> labelling(onWorker, [picture = std::move(picture), label = std::move(label)] {
        // The picture is dereferenced here, so the caller must rule out the null that
        // showcaseDecoyPicture() can give.
        return showcaseLabelledDecoyImage({label, *picture});
    });
    co_return co_await labelling;
}

// Reverses the labelling. An image without the text key gives an empty label, and the order of the
// images is kept.
std::vector<ShowcaseDecoyPicture> showcaseDecoyPicturesOf(const std::vector<QImage>& images) {
    std::vector<ShowcaseDecoyPicture> out;
    out.reserve(images.size());
    for (const QImage& image : images) out.push_back({image.text(kShowcaseDecoyLabelKey).toStdString(), image});
    return out;
}

}  // namespace vd
