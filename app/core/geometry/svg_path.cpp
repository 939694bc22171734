/*
 * Reads SVG path data by running its tokens through a small state machine, and scales the result
 * into a rectangle. The parser picks a command, reads its numbers and appends to the path, until
 * the tokens end or a command fails. The current point, the contour's start, the previous command
 * and the last control point carry over from one command to the next. Commands read all their
 * numbers before touching the path, so a truncated one adds nothing.
 */
#include "core/geometry/svg_path.h"

#include "core/geometry/svg_arc.h"
#include "core/geometry/svg_path_tokens.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace vd {
namespace {

using svg_detail::SvgToken;

class SvgPathParser {
  public:
    explicit SvgPathParser(std::vector<SvgToken> tokens) : _tokens(std::move(tokens)) {
        _path.setFillRule(Qt::OddEvenFill);
    }

    QPainterPath run() {
        while (_index < _tokens.size()) {
            const std::optional<char> command = nextCommand();
            if (!command || !execute(*command)) break;
            // Updated only after execute, because the smooth commands look here for the command
            // before their own.
            _previous = *command;
        }
        return _path;
    }

  private:
    // The letter at the index, or the command a bare number repeats; none when a number
    // follows a close.
    std::optional<char> nextCommand() {
        // A letter is consumed, while a bare number stays in place for the command it repeats. In
        // "M 0 0 10 0 10 10" the second pair runs as L after M, and the third as L after L.
        if (_tokens[_index].isLetter()) return _tokens[_index++].letter;
        switch (_previous) {
            case 0:
                return 'L';
            case 'M':
                return 'L';
            case 'm':
                return 'l';
            case 'Z':
            case 'z':
                // A repeated close would consume no token, and the loop in run would never
                // advance.
                return std::nullopt;
            default:
                return _previous;
        }
    }

    // Leaves the index alone on failure, so a letter is not swallowed as a number.
    bool readNumber(double& value) {
        if (_index >= _tokens.size() || _tokens[_index].isLetter()) return false;
        value = _tokens[_index++].number;
        return true;
    }

    bool readPoint(QPointF& point, QPointF base) {
        double x = 0, y = 0;
        if (!readNumber(x) || !readNumber(y)) return false;
        point = QPointF(x, y) + base;
        return true;
    }

    // Mirrors a control through the joint so the curve goes on in the same direction: (8,0) about
    // (10,5) gives (12,10).
    static QPointF reflect(QPointF control, QPointF about) { return 2 * about - control; }

    bool execute(char command) {
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // Taken once per command, so both controls and the end of a relative curve are measured
        // from where the curve starts, not from one another.
        const QPointF base = relative ? _current : QPointF();
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M':
                return moveTo(base);
            case 'L':
                return lineTo(base);
            case 'H':
                // Gets the flag rather than the base, since the coordinate not given comes from
                // the current point even in the absolute form.
                return horizontal(relative);
            case 'V':
                return vertical(relative);
            case 'C':
                return cubic(base);
            case 'S':
                return smoothCubic(base);
            case 'Q':
                return quad(base);
            case 'T':
                return smoothQuad(base);
            case 'A':
                return arc(base);
            case 'Z':
                return close();
            default:
                return false;
        }
    }

    bool moveTo(QPointF base) {
        QPointF p;
        if (!readPoint(p, base)) return false;
        _path.moveTo(p);
        // The start is remembered for close, which returns the current point there: after "M 10 10
        // l 5 0 z", a following "l 0 5" ends at (10,15).
        _current = _start = p;
        forgetControls();
        return true;
    }

    bool lineTo(QPointF base) {
        QPointF p;
        if (!readPoint(p, base)) return false;
        lineToPoint(p);
        return true;
    }

    bool horizontal(bool relative) {
        double x = 0;
        if (!readNumber(x)) return false;
        lineToPoint({relative ? x + _current.x() : x, _current.y()});
        return true;
    }

    bool vertical(bool relative) {
        double y = 0;
        if (!readNumber(y)) return false;
        lineToPoint({_current.x(), relative ? y + _current.y() : y});
        return true;
    }

    bool cubic(QPointF base) {
        QPointF c1, c2, end;
        if (!readPoint(c1, base) || !readPoint(c2, base) || !readPoint(end, base)) return false;
        cubicToPoint(c1, c2, end);
        return true;
    }

    bool smoothCubic(QPointF base) {
        // Without a preceding cubic command the first control falls on the current point. Both
        // this and the control are settled before cubicToPoint replaces the remembered one.
        const bool follows = std::string_view("CcSs").find(_previous) != std::string_view::npos && _lastCubic;
        const QPointF c1 = follows ? reflect(*_lastCubic, _current) : _current;
        QPointF c2, end;
        if (!readPoint(c2, base) || !readPoint(end, base)) return false;
        cubicToPoint(c1, c2, end);
        return true;
    }

    bool quad(QPointF base) {
        QPointF control, end;
        if (!readPoint(control, base) || !readPoint(end, base)) return false;
        quadToPoint(control, end);
        return true;
    }

    bool smoothQuad(QPointF base) {
        const bool follows = std::string_view("QqTt").find(_previous) != std::string_view::npos && _lastQuad;
        // The computed control is remembered in its turn, so a run of T commands keeps
        // alternating: "Q 5 10 10 0 T 20 0" uses (15,-10), and a further T would reflect that.
        const QPointF control = follows ? reflect(*_lastQuad, _current) : _current;
        QPointF end;
        if (!readPoint(end, base)) return false;
        quadToPoint(control, end);
        return true;
    }

    bool arc(QPointF base) {
        svg_detail::SvgArc shape;
        double large = 0, sweep = 0;
        QPointF end;
        if (!readNumber(shape.rx) || !readNumber(shape.ry) || !readNumber(shape.rotationDegrees) ||
            !readNumber(large) || !readNumber(sweep) || !readPoint(end, base)) {
            return false;
        }
        // Any non-zero number counts as a set flag.
        shape.largeArc = large != 0;
        shape.sweep = sweep != 0;
        svg_detail::appendSvgArc(_path, _current, end, shape);
        // Takes the end as written, not the path's last point, so rounding in the arc does not
        // build up in later relative commands.
        _current = end;
        forgetControls();
        return true;
    }

    bool close() {
        _path.closeSubpath();
        _current = _start;
        forgetControls();
        return true;
    }

    void lineToPoint(QPointF p) {
        _path.lineTo(p);
        _current = p;
        forgetControls();
    }

    // Keeps the second control for a following S and drops the quadratic one, so at most one of
    // the two is set at a time.
    void cubicToPoint(QPointF c1, QPointF c2, QPointF end) {
        _path.cubicTo(c1, c2, end);
        _current = end;
        _lastCubic = c2;
        _lastQuad.reset();
    }

    void quadToPoint(QPointF control, QPointF end) {
        _path.quadTo(control, end);
        _current = end;
        _lastQuad = control;
        _lastCubic.reset();
    }

    // Called after moves, lines, arcs and closes, which leave no control to reflect.
    void forgetControls() {
        _lastCubic.reset();
        _lastQuad.reset();
    }

    std::vector<SvgToken> _tokens;
    size_t _index = 0;
    QPainterPath _path;
    QPointF _current;
    QPointF _start;
    char _previous = 0;
    std::optional<QPointF> _lastCubic;
    std::optional<QPointF> _lastQuad;
};

}  // namespace

QPainterPath parseSvgPath(std::string_view text) {
    return SvgPathParser(svg_detail::tokenizeSvgPath(text)).run();
}

std::optional<QTransform> svgFitTransform(QSizeF viewBox, const QRectF& rect) {
    // Written as a negated test so that NaN sizes are refused too, before the divisions.
    if (!(viewBox.width() > 0 && viewBox.height() > 0)) return std::nullopt;
    // The smaller ratio makes the whole box fit, and the spare room is halved on the other axis:
    // 10 by 10 in a 100 by 50 rectangle at the origin gives s = 5, tx = 25, ty = 0.
    const double s = std::min(rect.width() / viewBox.width(), rect.height() / viewBox.height());
    const double tx = rect.left() + (rect.width() - viewBox.width() * s) / 2;
    const double ty = rect.top() + (rect.height() - viewBox.height() * s) / 2;
    return QTransform(s, 0, 0, s, tx, ty);
}

QPainterPath fitSvgPath(const QPainterPath& path, QSizeF viewBox, const QRectF& rect) {
    const std::optional<QTransform> transform = svgFitTransform(viewBox, rect);
    return transform ? transform->map(path) : path;
}

}  // namespace vd
