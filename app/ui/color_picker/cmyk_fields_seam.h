// Where the CMYK fields join the picker's solid mode. They need the active document's colour
// mode and a profile transform, which the image colour subsystem owns; until it supplies a
// builder, the row is absent, as it is for every RGB document.
#pragma once

#include "framework/providers/providers.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace vd {

class ProviderContainer;

// The row the picker holds and keeps told of its colour.
class CmykFieldsRow : public QWidget {
  public:
    using QWidget::QWidget;
    virtual void setColor(uint32_t color) = 0;
};

// Builds the row for the colour (null when the document is not in CMYK mode); the row reports an
// entered colour through onColor and brings its own gap below.
using CmykFieldsBuilder = std::function<CmykFieldsRow*(ProviderContainer& container, uint32_t color,
                                                       std::function<void(uint32_t)> onColor)>;

extern const Provider<CmykFieldsBuilder> cmykFieldsBuilderProvider;

}  // namespace vd
