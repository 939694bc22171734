// Says why the Showcase's 3D renderer cannot run; the 2D preview of the editor still works.
#pragma once

#include "services/showcase/renderer/showcase_renderer_availability.h"

#include <QWidget>

namespace vd {

struct TessarynPalette;

class ShowcaseUnavailableCard : public QWidget {
    Q_OBJECT
  public:
    ShowcaseUnavailableCard(ShowcaseUnavailableReason reason, const TessarynPalette& palette,
                            QWidget* parent = nullptr);
};

}  // namespace vd
