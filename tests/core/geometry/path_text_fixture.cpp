#include "path_text_fixture.h"

#include <cmath>
#include <sstream>

namespace vd::test {
namespace {

std::string number(double value) {
    double rounded = std::round(value * 1000) / 1000;
    if (rounded == 0) rounded = 0;  // no "-0"
    std::ostringstream out;
    out << rounded;
    return out.str();
}

std::string point(const QPainterPath::Element& e) {
    return number(e.x) + "," + number(e.y);
}

}  // namespace

std::string pathText(const QPainterPath& path) {
    std::string text;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!text.empty()) text += " ";
        if (e.isMoveTo()) {
            text += "M" + point(e);
        } else if (e.isLineTo()) {
            text += "L" + point(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            text += "C" + point(e) + " " + point(path.elementAt(i + 1)) + " " + point(path.elementAt(i + 2));
            i += 2;
        }
    }
    return text;
}

}  // namespace vd::test
