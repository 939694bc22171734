// Paints the focus mark: the aperture ring with its knob, the crosshair, and under them the focus
// offset ruler with the depth-of-field bar, the f-stop and offset caption and the Near/Far tags.
#pragma once

#include "services/showcase/camera/showcase_focus_mark.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <optional>

namespace vd {

struct ShowcaseFocusPainter {
    QPointF point;
    double ringRadius = 22;
    double fStop = 4;
    QFont font;  // the surroundings' font; sizes and weights are set here
    std::optional<ShowcaseFocusHandle> dragged{};
    double focusOffsetM = 0;
    bool fine = false;
    std::optional<double> nearOffsetM{};
    std::optional<double> farOffsetM{};
    QString nearTag;
    QString farTag;

    void paint(QPainter& painter) const;
    bool shouldRepaint(const ShowcaseFocusPainter& old) const { return !(*this == old); }
    bool operator==(const ShowcaseFocusPainter&) const = default;

  private:
    void paintRuler(QPainter& painter) const;
};

}  // namespace vd
