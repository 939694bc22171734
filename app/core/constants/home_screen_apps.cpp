/*
 * Composes the tiles of the two built-in sets. Functions for the individual motifs combine path
 * builders from home_screen_art with fills into layered art, and the two build functions pair that
 * art with names and plates. Motifs whose colours differ between the sets take them as parameters;
 * the others are drawn alike in both, and only the plate may change. Each set is built on first
 * request and then kept. Elements are listed back to front, so their order within a motif matters.
 */
#include "core/constants/home_screen_apps.h"

#include "core/constants/art_fills.h"
#include "core/constants/home_screen_art.h"

namespace vd {
namespace {

using namespace home_screen_art;
using art::boxArt;
using art::markShape;
using art::radialFill;
using art::shape;
using art::topToBottom;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Fills only the first three fields; the rest keep their defaults, so these tiles have no picture
// and are not blank.
HomeScreenApp app(std::string name, AppPlate plate, LayeredArt art) {
    return HomeScreenApp{std::move(name), std::move(plate), std::move(art)};
}

// The sheen is a translucent white (alpha 0x3D or 0x2B in the top byte) and has to follow the
// bubble to lie over it.
LayeredArt messagesArt(uint32_t bubbleTop, uint32_t bubbleBottom, uint32_t sheen) {
    return boxArt({shape(bubble, topToBottom(bubbleTop, bubbleBottom)), shape(bubbleSheen, SolidFill{sheen})});
}

LayeredArt calendarArt(uint32_t headerTop, uint32_t headerBottom) {
    return boxArt(
        {shape(calHeader, topToBottom(headerTop, headerBottom)), shape(calSeam, SolidFill{0x14000000u}),
         TextElement{weekdayOf, 0.145, 700, kWhite, {50, 13}}, TextElement{dayOf, 0.42, 400, 0xFF26262Bu, {50, 62}}},
        MarkLiveness::daily);
}

ShapeElement petalShape(ArtPathBuilder builder, uint32_t color) {
    // Written out field by field to reach the blend mode. With multiply, the colours darken each
    // other where neighbouring petals overlap instead of the later petal simply covering the
    // earlier one.
    return ShapeElement{builder, SolidFill{color}, std::nullopt, GradientAnchor::shape, false, BlendMode::multiply};
}

LayeredArt photosArt() {
    return boxArt({petalShape(petal<0>, 0xD6F7A31Bu), petalShape(petal<1>, 0xD6F2E11Bu),
                   petalShape(petal<2>, 0xD67FD124u), petalShape(petal<3>, 0xD62BC08Cu),
                   petalShape(petal<4>, 0xD64196E8u), petalShape(petal<5>, 0xD67A6BDCu),
                   petalShape(petal<6>, 0xD6C258D2u), petalShape(petal<7>, 0xD6EC4550u)});
}

LayeredArt cameraArt() {
    // The body must follow the bump: the bump reaches down to y = 34 and the body starts at 30,
    // which hides the bump's lower edge. Ring, glass and highlight are then stacked on one another
    // around the lens.
    return boxArt({shape(cameraBump, SolidFill{0xFFCFCFDAu}), shape(cameraBody, topToBottom(0xFFF8F8FAu, 0xFFB8B8C6u)),
                   shape(cameraLensRing, radialFill(0xFF9A9AA6u, 0xFF3A3A44u, {0.5, 0.5})),
                   shape(cameraGlass, radialFill(0xFF44506Au, 0xFF080910u, {0.36, 0.32})),
                   shape(cameraSpecular, SolidFill{0x5CFFFFFFu}), shape(cameraFlash, SolidFill{0xFFFFE9A8u})});
}

LayeredArt weatherArt() {
    // The cloud is listed last so that it covers the lower right part of the sun.
    return boxArt({shape(weatherRays, SolidFill{0xFFFFD264u}),
                   shape(weatherSun, radialFill(0xFFFFF8DCu, 0xFFFFAE2Eu, {0.4, 0.34})),
                   shape(weatherCloudShade, SolidFill{0xFFA6BDD8u}),
                   shape(weatherCloud, topToBottom(kWhite, 0xFFD8E4F2u))});
}

LayeredArt clockArt() {
    // The hub comes after both hands to cover the point where they cross. The art is live because
    // the hand builders read the time from their context, unlike the rest of the clock.
    return boxArt({shape(clockFace, radialFill(kWhite, 0xFFDFDFE8u, {0.42, 0.34})),
                   shape(clockTicks, SolidFill{0xFF32323Cu}), shape(clockHour, SolidFill{0xFF17171Cu}),
                   shape(clockMinute, SolidFill{0xFF17171Cu}), shape(clockHub, SolidFill{0xFFE8523Fu})},
                  MarkLiveness::live);
}

LayeredArt notesArt(uint32_t lines) {
    return boxArt({shape(noteLines, SolidFill{lines})});
}

LayeredArt settingsArt() {
    return boxArt({shape(gear, topToBottom(kWhite, 0xFFD2D6DDu)), shape(gearRing, SolidFill{0x4DFFFFFFu})});
}

LayeredArt phoneArt() {
    const FillStyle fill = topToBottom(kWhite, 0xFFD9EEDEu);
    // Three overlapping pieces form one handset. They must keep the same fill, or the joins
    // between band and caps would show.
    return boxArt({markShape(handsetBand, fill), markShape(handsetCapA, fill), markShape(handsetCapB, fill)});
}

LayeredArt searchArt(uint32_t glass, uint32_t ringTop, uint32_t ringBottom, uint32_t handle) {
    // The glass has radius 22, between the ring's 19 and 25, so the ring drawn over it hides its
    // edge.
    return boxArt({shape(searchGlass, SolidFill{glass}), shape(searchRing, topToBottom(ringTop, ringBottom)),
                   shape(searchHandle, SolidFill{handle})});
}

LayeredArt mailArt(uint32_t bodyTop, uint32_t bodyBottom, uint32_t flap, uint32_t edge) {
    // The edge runs along the same points as the flap but is stroked, not filled, so it comes last
    // to lie on top of it.
    return boxArt({shape(mailBody, topToBottom(bodyTop, bodyBottom)), shape(mailFlap, SolidFill{flap}),
                   ShapeElement{mailFlapEdge, SolidFill{edge}, StrokeSpec{0.016}}});
}

LayeredArt musicArt(uint32_t notesBottom) {
    return boxArt({shape(musicNotes, topToBottom(kWhite, notesBottom))});
}

LayeredArt mapsArt() {
    // Each road is a wide strip with a narrower white one over it: 9.5 and 5.6 leave a border of
    // 1.95 on either side of road A. Road B follows both strips of road A and therefore crosses
    // over it. The pin and its dot must stay last, above the roads.
    return boxArt(
        {shape(mapLand, SolidFill{0xFFF0E8D8u}), shape(mapPark, topToBottom(0xFFCFEAB8u, 0xFFA6D18Du)),
         shape(mapWater, topToBottom(0xFFBADCF5u, 0xFF83B6E1u)), shape(mapRoadA, SolidFill{0xFFE0D5BDu}),
         shape(mapRoadACore, SolidFill{kWhite}), shape(mapRoadB, SolidFill{0xFFE0D5BDu}),
         shape(mapRoadBCore, SolidFill{kWhite}),
         ShapeElement{mapPin, topToBottom(0xFFFA7A6Au, 0xFFD0332Au), std::nullopt, GradientAnchor::shape, true},
         shape(mapPinDot, SolidFill{kWhite})});
}

LayeredArt filesArt(uint32_t back, uint32_t frontTop, uint32_t frontBottom, uint32_t fold) {
    return boxArt({shape(folderBack, SolidFill{back}), shape(folderFront, topToBottom(frontTop, frontBottom)),
                   shape(folderFold, SolidFill{fold})});
}

// The list position decides the slot, first the grid, then the dock. The Android set uses the same
// names in the same positions, so a change of order here should be matched there if slots are to
// correspond.
HomeScreenAppSet buildIphoneSet() {
    return HomeScreenAppSet{
        {
            app("Messages", GradientPlate{0xFF6FE479u, 0xFF1FBE38u}, messagesArt(kWhite, 0xFFE2F5E7u, 0x3DFFFFFFu)),
            app("Calendar", SolidPlate{0xFFFDFDFDu}, calendarArt(0xFFFF5A51u, 0xFFFF3B30u)),
            app("Photos", SolidPlate{0xFFFDFDFDu}, photosArt()),
            app("Camera", SolidPlate{0xFF2B2B30u}, cameraArt()),
            app("Weather", GradientPlate{0xFF4FADF5u, 0xFF1C63CBu}, weatherArt()),
            app("Clock", SolidPlate{0xFF0C0C0Fu}, clockArt()),
            app("Notes", SplitPlate{0xFFFFD75Eu, 0xFFFFFCF2u, 0.22}, notesArt(0xFF8A7433u)),
            app("Settings", GradientPlate{0xFFBCC1C9u, 0xFF787E88u}, settingsArt()),
        },
        {
            app("Phone", GradientPlate{0xFF56E36Cu, 0xFF17B23Au}, phoneArt()),
            app("Search", SolidPlate{0xFFFDFDFDu}, searchArt(0x292A7BEFu, 0xFF5A98F2u, 0xFF2A7BEFu, 0xFF2A7BEFu)),
            app("Mail", GradientPlate{0xFF4EA5FAu, 0xFF1160DEu},
                mailArt(kWhite, 0xFFE7EFF9u, 0xFFD5E4F6u, 0xFFAFCBEAu)),
            app("Music", GradientPlate{0xFFFC6E86u, 0xFFDE2043u, true}, musicArt(0xFFFFDCE4u)),
            app("Maps", SolidPlate{0xFFEFEAE0u}, mapsArt()),
            app("Files", SolidPlate{0xFFFDFDFDu}, filesArt(0xFF1D54A3u, 0xFF5093F2u, 0xFF2A7BEFu, 0x44FFFFFFu)),
        },
        PlateFinish{0.2, 0.14, 0.4, 0.25}};
}

// Reuses the motif functions of the iPhone set with other colours and mostly plain plates, and
// ends with its own finish values.
HomeScreenAppSet buildAndroidSet() {
    return HomeScreenAppSet{
        {
            app("Messages", SolidPlate{kWhite}, messagesArt(0xFF4A93EEu, 0xFF1A73E8u, 0x2BFFFFFFu)),
            app("Calendar", SolidPlate{kWhite}, calendarArt(0xFF3F89ECu, 0xFF1A73E8u)),
            app("Photos", SolidPlate{kWhite}, photosArt()),
            app("Camera", SolidPlate{kWhite}, cameraArt()),
            app("Weather", GradientPlate{0xFF4C9AF5u, 0xFF1257C4u}, weatherArt()),
            app("Clock", SolidPlate{kWhite}, clockArt()),
            app("Notes", SplitPlate{0xFFF29900u, 0xFFFBBC05u, 0.18}, notesArt(kWhite)),
            app("Settings", SolidPlate{0xFF5C636Bu}, settingsArt()),
        },
        {
            app("Phone", SolidPlate{0xFF34A853u}, phoneArt()),
            app("Search", SolidPlate{kWhite}, searchArt(0x2934A853u, 0xFF61BB79u, 0xFF34A853u, 0xFF34A853u)),
            app("Mail", SolidPlate{kWhite}, mailArt(0xFFF06055u, 0xFFEA4335u, 0xFFC5372Bu, 0xFF9E2B21u)),
            app("Music", GradientPlate{0xFFF2584Bu, 0xFFC5271Bu, true}, musicArt(0xFFFFDBD7u)),
            app("Maps", SolidPlate{0xFFF3EFE6u}, mapsArt()),
            app("Files", SolidPlate{kWhite}, filesArt(0xFFAB8003u, 0xFFFCC832u, 0xFFFBBC05u, 0x55FFFFFFu)),
        },
        PlateFinish{0.07, 0.05, 0.24, 0}};
}

}  // namespace

const HomeScreenAppSet& iphoneHomeScreenApps() {
    // Keeping the set for the whole run does not freeze the clock or the date: the art stores
    // builder functions that receive the current time when they are called, not finished paths.
    static const HomeScreenAppSet set = buildIphoneSet();
    return set;
}

const HomeScreenAppSet& androidHomeScreenApps() {
    // Built separately from the iPhone set, so asking for one does not construct the other.
    static const HomeScreenAppSet set = buildAndroidSet();
    return set;
}

}  // namespace vd
