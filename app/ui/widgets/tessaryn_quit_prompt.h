// The three-way unsaved-changes question: save, discard or cancel.
#pragma once

#include "ui/widgets/overlay_route.h"

#include <QString>

#include <functional>
#include <optional>

namespace vd {

class ProviderContainer;

enum class QuitChoice { save, discard, cancel };

// Not dismissible by the barrier or Escape; the close button answers none, which callers treat
// as cancel.
OverlayRoute* showTessarynQuitPrompt(QWidget* context, ProviderContainer& container, const QString& message,
                                     const QString& title, std::function<void(std::optional<QuitChoice>)> onResult);

}  // namespace vd
