/*
 * Holds the two fixed tables of the inspector's cards, their text names and their places in the
 * tabs, and the lookups built on them. Name to card runs the name table backwards over
 * kShowcaseInspectorCards, so a new card needs an entry in the enum, the array and both switches.
 * Nothing here keeps state, and the widgets passed through are neither changed nor owned.
 */
#include "ui/showcase/inspector/showcase_inspector_card.h"

namespace vd {

// The views point to string literals and stay valid for the whole run. Since a name is also the
// stored form, renaming one makes showcaseInspectorCardNamed return none for values saved earlier.
std::string_view showcaseInspectorCardName(ShowcaseInspectorCard card) {
    switch (card) {
        case ShowcaseInspectorCard::templates:
            return "templates";
        case ShowcaseInspectorCard::app:
            return "app";
        case ShowcaseInspectorCard::screen:
            return "screen";
        case ShowcaseInspectorCard::outerScreen:
            return "outerScreen";
        case ShowcaseInspectorCard::video:
            return "video";
        case ShowcaseInspectorCard::device:
            return "device";
        case ShowcaseInspectorCard::camera:
            return "camera";
        case ShowcaseInspectorCard::lens:
            return "lens";
        case ShowcaseInspectorCard::blurRegion:
            return "blurRegion";
        case ShowcaseInspectorCard::pose:
            return "pose";
        case ShowcaseInspectorCard::icon:
            return "icon";
        case ShowcaseInspectorCard::look:
            return "look";
        case ShowcaseInspectorCard::keyLight:
            return "keyLight";
        case ShowcaseInspectorCard::rimLight:
            return "rimLight";
        case ShowcaseInspectorCard::fillLight:
            return "fillLight";
        case ShowcaseInspectorCard::environment:
            return "environment";
        case ShowcaseInspectorCard::backdrop:
            return "backdrop";
        case ShowcaseInspectorCard::color:
            return "color";
        case ShowcaseInspectorCard::props:
            return "props";
        case ShowcaseInspectorCard::podium:
            return "podium";
    }
    // Reached just for a value outside the enum. The switches have no default, which lets
    // compilers warn about a card that was left out.
    return "templates";
}

// Case counts: "keyLight" finds its card, "keylight" gives none. Unknown names do not fall back to
// templates as the name table does.
std::optional<ShowcaseInspectorCard> showcaseInspectorCardNamed(std::string_view name) {
    for (ShowcaseInspectorCard card : kShowcaseInspectorCards)
        if (showcaseInspectorCardName(card) == name) return card;
    return std::nullopt;
}

// `order` counts from 0 within its tab, without gaps or repeats. The scene tab runs environment 0,
// props 1, podium 2, color 3, then the three lights at 4 to 6. Putting a card in between means
// renumbering those after it.
ShowcaseCardPlacement showcaseCardPlacement(ShowcaseInspectorCard card) {
    using T = ShowcaseInspectorTab;
    switch (card) {
        case ShowcaseInspectorCard::templates:
            return {T::style, 5, false};
        case ShowcaseInspectorCard::app:
            return {T::style, 0, false};
        case ShowcaseInspectorCard::screen:
            return {T::style, 2, false};
        case ShowcaseInspectorCard::outerScreen:
            return {T::style, 1, false};
        case ShowcaseInspectorCard::video:
            return {T::video, 0, false};
        case ShowcaseInspectorCard::device:
            return {T::device, 0, false};
        case ShowcaseInspectorCard::camera:
            return {T::camera, 0, false};
        case ShowcaseInspectorCard::lens:
            return {T::camera, 1, false};
        case ShowcaseInspectorCard::blurRegion:
            return {T::camera, 2, false};
        case ShowcaseInspectorCard::pose:
            return {T::device, 1, false};
        case ShowcaseInspectorCard::icon:
            // Advanced cards hold the highest orders of their tab, here and in the scene tab, so
            // the ordinary cards come before them and the Advanced heading can stand between the
            // two groups.
            return {T::style, 6, true};
        case ShowcaseInspectorCard::look:
            return {T::style, 4, false};
        case ShowcaseInspectorCard::keyLight:
            return {T::scene, 4, true};
        case ShowcaseInspectorCard::rimLight:
            return {T::scene, 5, true};
        case ShowcaseInspectorCard::fillLight:
            return {T::scene, 6, true};
        case ShowcaseInspectorCard::environment:
            return {T::scene, 0, false};
        case ShowcaseInspectorCard::backdrop:
            return {T::style, 3, false};
        case ShowcaseInspectorCard::color:
            return {T::scene, 3, false};
        case ShowcaseInspectorCard::props:
            return {T::scene, 1, false};
        case ShowcaseInspectorCard::podium:
            return {T::scene, 2, false};
    }
    // The defaults give the style tab at order 0, the same place as the app card.
    return {};
}

// Copies the placement into the result, so a card with its own frame is placed just like one
// framed by ShowcaseInspectorBuild::card.
ShowcaseTabbedCard showcaseTabbedCard(ShowcaseInspectorCard card, QWidget* widget) {
    const ShowcaseCardPlacement placement = showcaseCardPlacement(card);
    return ShowcaseTabbedCard{card, placement.tab, placement.order, placement.advanced, widget};
}

}  // namespace vd
