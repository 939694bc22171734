// Opens the HDRI browser as the floating panel "Environments"; a successful install reports
// the HDRI to the caller and closes the panel.
#pragma once

#include "ui/hdri_browser/hdri_browser_body.h"

#include <functional>

class QWidget;

namespace vd {

class FloatingPanelShell;
class ProviderContainer;

class HdriBrowserPanel {
  public:
    static constexpr const char* kId = "hdri-browser";

    static FloatingPanelShell* show(QWidget* context, ProviderContainer& container,
                                    std::function<void(const InstalledHdri&)> onInstalled);
};

}  // namespace vd
