/*
 * Drives an X11 desktop by running command-line tools: xdotool finds windows and moves the pointer
 * and keys, and import takes the screenshots. Calls on an object add its origin to window
 * positions, so the origin must still be the window's top-left corner when they run. Pointer calls
 * build one argument list and hand it to a single xdotool process. Keys and text carry no window,
 * so they go wherever the keyboard focus is, which is why waitForFocus comes before typing.
 */
#include "vireldeck_app/end_to_end/window_walk/x_hand_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace vd::test {
namespace {

// Blocks until the program ends. A program that cannot start or runs past 30 seconds gives empty
// output; the exit code is not looked at, so callers see failure only as missing output.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) return {};
    return process.readAllStandardOutput();
}

QByteArray xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

QString number(int value) {
    return QString::number(value);
}

}  // namespace

std::optional<QString> XHand::missingTool() {
    for (const char* tool : {"xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
    return std::nullopt;
}

bool XHand::showsWindow(qint64 pid, const QString& title) {
    // xdotool matches any one of the conditions unless told --all.
    return !xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title})
                .trimmed()
                .isEmpty();
}

std::optional<QString> XHand::waitForWindow(qint64 pid, const QString& title, int capMs) {
    QString found;
    const bool shown = QTest::qWaitFor(
        [&] {
            // xdotool prints one window id per line; the first is taken, and value(0) gives an
            // empty string when there is none, which keeps the wait going.
            found = QString::fromUtf8(
                        xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title}))
                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                        .value(0);
            return !found.isEmpty();
        },
        capMs);
    return shown ? std::optional(found) : std::nullopt;
}

QRect XHand::frameOf(const QString& window) {
    const QString shell =
        QString::fromUtf8(xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}));
    // Reads one NAME=number line, minus sign included, since a window can start left of or above
    // the screen. A name that is not found gives 0.
    auto field = [&shell](const char* name) {
        return QRegularExpression(QString::fromLatin1(name) + QStringLiteral("=(-?\\d+)"))
            .match(shell)
            .captured(1)
            .toInt();
    };
    return {field("X"), field("Y"), field("WIDTH"), field("HEIGHT")};
}

bool XHand::waitForFocus(const QString& window, int capMs) {
    return QTest::qWaitFor(
        [&] { return QString::fromUtf8(xdotool({QStringLiteral("getwindowfocus")}).trimmed()) == window; }, capMs);
}

// Only builds arguments, so that moves can be chained with presses. With the origin at (240, 90),
// the point (1273, 216) becomes "mousemove 1513 306".
QStringList XHand::moveTo(QPoint at) const {
    const QPoint screen = _origin + at;
    return {QStringLiteral("mousemove"), number(screen.x()), number(screen.y())};
}

QStringList XHand::rest() const {
    return moveTo(_rest);
}

void XHand::click(QPoint at) const {
    xdotool(moveTo(at) + QStringList{QStringLiteral("click"), QStringLiteral("1")} + rest());
}

void XHand::doubleClick(QPoint at) const {
    // Two presses well inside the toolkit's double-click interval.
    xdotool(moveTo(at) +
            QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                        QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")} +
            rest());
}

void XHand::drag(QPoint from, QPoint to) const {
    QStringList steps = moveTo(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int kSteps = 8;
    // Multiplying before dividing makes the last step land exactly on `to`: from x 116 to 176,
    // step 2 is at 131 and step 8 at 176.
    for (int i = 1; i <= kSteps; ++i) steps += moveTo(from + (to - from) * i / kSteps);
    xdotool(steps + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")} + rest());
}

void XHand::type(const QString& text) const {
    xdotool({QStringLiteral("type"), text});
}

void XHand::key(const QString& name) const {
    xdotool({QStringLiteral("key"), name});
}

// Covers the whole screen, so window positions need the window's origin added. The fixed format
// gives comparisons one pixel layout; with no output from import the image is null.
QImage XHand::screenshot() {
    return QImage::fromData(run(QStringLiteral("import"),
                                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
                            "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace vd::test
