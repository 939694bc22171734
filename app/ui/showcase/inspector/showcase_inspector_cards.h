// The cards this module makes itself: Output (video), Device, Device pose, Camera, Lens and
// Blur region. Each reads the build's Showcase and values and writes through its edit road.
#pragma once

#include "ui/showcase/inspector/showcase_inspector_build.h"

namespace vd {

ShowcaseTabbedCard showcaseVideoCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseDeviceCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcasePoseCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseCameraCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseLensCard(const ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseBlurRegionCard(const ShowcaseInspectorBuild& build);

// The heading that stands before a tab's first Advanced card.
QWidget* makeShowcaseAdvancedHeading(const ShowcaseInspectorBuild& build);
// A small card standing in for cards another module provides.
QWidget* makeShowcasePlaceholderCard(const ShowcaseInspectorBuild& build, const QString& title);

}  // namespace vd
