/*
 * Builds three device entries by hand and a catalog that joins them to one backdrop and five
 * props. Calls return fresh values, so a test can change its copy, as the tall phone and deep
 * laptop cases do, without touching another test. The numbers are part of the contract: expected
 * floor heights, lid angles and finishes in the tests are worked out from them, so a changed size
 * here moves results there.
 */
#include "scene_catalog_fixture.h"

namespace vd::test {

ShowcaseCatalogEntry phoneEntry() {
    ShowcaseCatalogEntry entry;
    entry.id = "phone_island";
    entry.scene = "iphone";
    entry.finishes = {"black", "silver"};
    // The screen's centre at z 0.004 matches the front of the bounds below, so the screen lies on
    // the phone's face.
    entry.screen = ShowcaseScreenGeometry{0.0655, 0.142, {0, 0, 0.004}, {0, 0, 1}, {0, 1, 0}};
    entry.bounds = ShowcaseBounds{{-0.036, -0.074, -0.004}, {0.036, 0.074, 0.004}};
    return entry;
}

ShowcaseCatalogEntry laptopEntry() {
    ShowcaseCatalogEntry entry;
    entry.id = "macbook_pro";
    entry.scene = "mac";
    entry.finishes = {"space", "silver"};
    // The normal leans back about 20 degrees, which fits the lid's rest angle of 110, and the
    // normal and up are perpendicular: 0.34 * 0.94 - 0.94 * 0.34 = 0.
    entry.screen = ShowcaseScreenGeometry{0.3, 0.19, {0, 0.11, -0.1}, {0, 0.34, 0.94}, {0, 0.94, -0.34}};
    entry.bounds = ShowcaseBounds{{-0.155, 0, -0.2}, {0.155, 0.21, 0.11}};
    entry.lidRig = ShowcaseLaptopLid{{0, 0.008, -0.1}, 110, 135};
    return entry;
}

ShowcaseCatalogEntry foldableEntry() {
    ShowcaseCatalogEntry entry;
    entry.id = "phone_duo";
    entry.scene = "duo";
    // The cover screen faces backwards on the half at positive x, the half the fold swings round.
    // The inner screen spans both halves, across the hinge at x 0.
    entry.screen = ShowcaseScreenGeometry{0.064, 0.14, {0.037, 0, -0.004}, {0, 0, -1}, {0, 1, 0}};
    entry.innerScreen = ShowcaseScreenGeometry{0.14, 0.098, {0, 0, 0.004}, {0, 0, 1}, {0, 1, 0}};
    entry.bounds = ShowcaseBounds{{-0.074, -0.075, -0.005}, {0.074, 0.075, 0.005}};
    entry.hinge = ShowcaseHinge{{0, 0, 0}, {0, 1, 0}, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    return entry;
}

std::vector<ShowcaseCatalogEntry> sceneCatalog() {
    std::vector<ShowcaseCatalogEntry> catalog{phoneEntry(), laptopEntry(), foldableEntry()};
    ShowcaseCatalogEntry backdrop;
    backdrop.id = "backdrop_sweep";
    backdrop.kind = ShowcaseAssetKind::backdrop;
    // The box's lowest y, -0.2, is the floor height the tests expect.
    backdrop.bounds = ShowcaseBounds{{-3, -0.2, -2}, {3, 3, 3}};
    catalog.push_back(backdrop);
    const auto prop = [](const char* id, ShowcasePropFamily family, ShowcasePropRest rest, ShowcaseBounds bounds,
                         std::vector<std::string> finishes) {
        ShowcaseCatalogEntry entry;
        entry.id = id;
        entry.kind = ShowcaseAssetKind::prop;
        entry.family = family;
        entry.restsOn = rest;
        entry.bounds = bounds;
        entry.finishes = std::move(finishes);
        return entry;
    };
    catalog.push_back(prop("prop_sphere", ShowcasePropFamily::shapes, ShowcasePropRest::any,
                           {{-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}}, {"matte", "gloss", "chrome"}));
    catalog.push_back(prop("prop_torus", ShowcasePropFamily::shapes, ShowcasePropRest::any,
                           {{-0.5, -0.2, -0.5}, {0.5, 0.2, 0.5}}, {"matte", "gloss"}));
    // Floor props have their lowest y at 0, so their origin is where they touch the ground, while
    // the shapes above are centred on theirs.
    catalog.push_back(prop("prop_pebble_a", ShowcasePropFamily::rocks, ShowcasePropRest::floor,
                           {{-0.3, 0, -0.2}, {0.3, 0.2, 0.2}}, {"granite"}));
    catalog.push_back(prop("prop_split_basalt", ShowcasePropFamily::rocks, ShowcasePropRest::floor,
                           {{-0.4, 0, -0.3}, {0.4, 1.2, 0.3}}, {"basalt", "slate"}));
    catalog.push_back(prop("podium_round", ShowcasePropFamily::podiums, ShowcasePropRest::floor,
                           {{-0.5, 0, -0.5}, {0.5, 0.3, 0.5}}, {"marble", "oak"}));
    return catalog;
}

}  // namespace vd::test
