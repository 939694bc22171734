// Whether the canvas scrolls through all pages or shows the active page alone; read once from
// the stored preference.
#pragma once

#include "framework/lifetime/alive_token.h"
#include "framework/providers/providers.h"

#include <string>

namespace vd {

enum class CanvasDisplayMode { scrollAllPages, singlePage };

// "CanvasDisplayMode.singlePage".
std::string toString(CanvasDisplayMode mode);

class CanvasDisplayModeNotifier : public Notifier<CanvasDisplayMode> {
  public:
    static constexpr const char* preferenceKey = "tessaryn_canvas_single_page";

    // scrollAllPages at once; the stored flag is read without waiting and applied when this
    // holder is still the live one (a missing key keeps the mode).
    CanvasDisplayMode build(Ref& ref) override;

  private:
    AliveFlag _alive;
};

extern const NotifierProvider<CanvasDisplayModeNotifier> canvasDisplayModeProvider;

}  // namespace vd
