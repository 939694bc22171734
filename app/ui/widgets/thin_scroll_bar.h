// The slim scroll bar in the theme's colours that the Showcase's panels use, in place of the
// toolkit's default bar, which is drawn light whatever the theme.
#pragma once

class QScrollBar;

namespace vd {

class ProviderContainer;
struct TessarynPalette;

// Styles the bar alone: a style sheet on its scroll area would repaint the area's background too.
void styleThinScrollBar(QScrollBar& bar, const TessarynPalette& palette);
// The same in the active theme, following every change of it while the bar lives.
void followThinScrollBar(QScrollBar& bar, ProviderContainer& container);

}  // namespace vd
