// The cards of the Showcase inspector, where each one stands (tab, position, under the Advanced
// heading or not) and one placed card as the tab frame receives it.
#pragma once

#include "state/showcase/ui_prefs/showcase_inspector_tab.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace vd {

enum class ShowcaseInspectorCard {
    templates,
    app,
    screen,
    outerScreen,
    video,
    device,
    camera,
    lens,
    blurRegion,
    pose,
    icon,
    look,
    keyLight,
    rimLight,
    fillLight,
    environment,
    backdrop,
    color,
    props,
    podium
};

inline constexpr std::array<ShowcaseInspectorCard, 20> kShowcaseInspectorCards = {
    ShowcaseInspectorCard::templates,   ShowcaseInspectorCard::app,      ShowcaseInspectorCard::screen,
    ShowcaseInspectorCard::outerScreen, ShowcaseInspectorCard::video,    ShowcaseInspectorCard::device,
    ShowcaseInspectorCard::camera,      ShowcaseInspectorCard::lens,     ShowcaseInspectorCard::blurRegion,
    ShowcaseInspectorCard::pose,        ShowcaseInspectorCard::icon,     ShowcaseInspectorCard::look,
    ShowcaseInspectorCard::keyLight,    ShowcaseInspectorCard::rimLight, ShowcaseInspectorCard::fillLight,
    ShowcaseInspectorCard::environment, ShowcaseInspectorCard::backdrop, ShowcaseInspectorCard::color,
    ShowcaseInspectorCard::props,       ShowcaseInspectorCard::podium};

// "keyLight": the stored form of the Advanced-open preference.
std::string_view showcaseInspectorCardName(ShowcaseInspectorCard card);
// Exact names only.
std::optional<ShowcaseInspectorCard> showcaseInspectorCardNamed(std::string_view name);

struct ShowcaseCardPlacement {
    ShowcaseInspectorTab tab = ShowcaseInspectorTab::style;
    int order = 0;
    bool advanced = false;
};

ShowcaseCardPlacement showcaseCardPlacement(ShowcaseInspectorCard card);

// One card placed in a tab; the widget is owned by whoever shows it (the inspector's tab lists).
struct ShowcaseTabbedCard {
    ShowcaseInspectorCard card = ShowcaseInspectorCard::templates;
    ShowcaseInspectorTab tab = ShowcaseInspectorTab::style;
    int order = 0;
    bool advanced = false;
    QWidget* widget = nullptr;
};

// Placed by the table.
ShowcaseTabbedCard showcaseTabbedCard(ShowcaseInspectorCard card, QWidget* widget);

}  // namespace vd
